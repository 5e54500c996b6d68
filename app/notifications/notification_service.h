#pragma once
// The two marking calls of the notification screens. The requests name no
// business: the back end picks the notifications by the signed-in account.
// After a successful mark the shared unread count is read at once instead of
// waiting for its next poll.

#include "services_and_utils/support/api_response.h"

#include <QString>

#include <functional>

class QObject;

namespace app {

class NotificationService {
public:
    using Done = std::function<void(const ApiResponse&)>;
    // POST "notifications/mark_all_as_read" with {}.
    static void markAllAsRead(QObject* context, Done done);
    // POST "notifications/mark_as_seen" with {"notification_id": id}.
    static void markAsSeen(const QString& notificationId, QObject* context, Done done);
};

}  // namespace app
