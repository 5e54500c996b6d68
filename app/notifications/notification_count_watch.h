#pragma once
// The unread count of the signed-in user, shared by every bell of the
// program: one watch of the cloud document "notifications_count/<user id>"
// however many bells are on screen, so twenty stacked pages make one request
// per poll. The watch starts with the first bell of a user, follows a bell of
// another user (a new sign-in), and ends with the last bell (which the
// sign-in guard removes at sign-out). Only the back end writes the document.

#include <nlohmann/json_fwd.hpp>

#include <QHash>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace app {

class CloudDocuments;
class CloudSubscription;

class NotificationCountWatch : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultPollInterval{20000};

    static NotificationCountWatch& instance();

    // The poll of the document; tests shorten it. Applies to watches
    // started afterwards.
    static void setPollInterval(std::chrono::milliseconds interval);
    static std::chrono::milliseconds pollInterval();
    // The store watched (tests); the application's when none is set.
    void setDocuments(CloudDocuments* documents);

    // Keeps the watch of `userId` running while the handle lives.
    [[nodiscard]] std::shared_ptr<void> attach(const QString& userId);

    // The user watched now ("" when none), the bells attached, and the
    // interval of the running watch (0 when none runs).
    QString watchedUser() const { return userId_; }
    int attachedCount() const;
    int runningInterval() const { return runningInterval_; }
    // Watches started since the program began (tests).
    int watchesStarted() const { return watchesStarted_; }

    // The latest count; none before the first answer or after a failed one.
    std::optional<qint64> count() const { return count_; }

    // Reads the document once now (after a mark call), so the bells need not
    // wait for the next poll. Nothing happens while no bell is attached.
    void refreshNow();

    // The count a document answer holds: "count" of its data, 0 when the
    // document, the field or its value is missing.
    static qint64 countOf(const nlohmann::ordered_json& document);

Q_SIGNALS:
    void countChanged();

private:
    explicit NotificationCountWatch(QObject* parent = nullptr);
    void detach(const QString& userId);
    void start(const QString& userId);
    void stop();
    void apply(quint64 generation, bool ok, std::optional<qint64> value);
    CloudDocuments* documents() const;

    QString userId_;
    QHash<QString, int> attached_;  // bells by user
    int runningInterval_ = 0;
    int watchesStarted_ = 0;
    quint64 generation_ = 0;
    std::unique_ptr<CloudSubscription> subscription_;
    std::optional<qint64> count_;
    CloudDocuments* documents_ = nullptr;
};

}  // namespace app
