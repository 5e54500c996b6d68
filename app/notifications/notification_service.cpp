/*
 * Posts the two marking requests and gives both the same reply handler. The handler first
 * refreshes the shared unread count on success, then decides whether the caller's Done may still
 * run, so failed replies reach Done too.
 */
#include "notifications/notification_service.h"

#include "notifications/notification_count_watch.h"
#include "services_and_utils/api_service.h"

#include <nlohmann/json.hpp>

#include <QPointer>

namespace app {

namespace {
// The count is read again even when the screen that asked has gone.
ApiService::Callback afterMark(QObject* context, NotificationService::Done done) {
    // A null context means Done runs regardless; hadContext tells that case from a context
    // destroyed since, as the guard is null in both.
    return [guard = QPointer<QObject>(context), hadContext = context != nullptr, done = std::move(done)](const ApiResponse& r) {
        if (r.succeeded()) NotificationCountWatch::instance().refreshNow();
        if (hadContext && !guard) return;
        if (done) done(r);
    };
}
}  // namespace

void NotificationService::markAllAsRead(QObject* context, Done done) {
    ApiService().post(QStringLiteral("notifications/mark_all_as_read"), nlohmann::ordered_json::object(),
                      afterMark(context, std::move(done)));
}

void NotificationService::markAsSeen(const QString& notificationId, QObject* context, Done done) {
    nlohmann::ordered_json body{{"notification_id", notificationId.toStdString()}};
    ApiService().post(QStringLiteral("notifications/mark_as_seen"), body, afterMark(context, std::move(done)));
}

}  // namespace app
