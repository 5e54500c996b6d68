/*
 * Keeps one polling watch of a user's count document and shares its result with all attached
 * bells. Each attach adds to a per-user tally and returns a handle whose release takes it off
 * again; these two decide when start and stop run. Answers from polls and from refreshNow meet in
 * apply, which drops those of an earlier watch by its generation number and signals only real
 * changes.
 */
#include "notifications/notification_count_watch.h"

#include "services_and_utils/cloud/cloud_documents.h"
#include "services_and_utils/cloud/cloud_reply.h"
#include "services_and_utils/support/lenient_json.h"

#include <nlohmann/json.hpp>

#include <QPointer>

namespace app {

namespace {
std::chrono::milliseconds gInterval = NotificationCountWatch::kDefaultPollInterval;

QString documentPath(const QString& userId) { return QStringLiteral("notifications_count/") + userId; }
}  // namespace

NotificationCountWatch::NotificationCountWatch(QObject* parent) : QObject(parent) {}

NotificationCountWatch& NotificationCountWatch::instance() {
    // Held by pointer and never deleted, so no destructor runs at exit while handles may still be
    // released.
    static auto* watch = new NotificationCountWatch;
    return *watch;
}

void NotificationCountWatch::setPollInterval(std::chrono::milliseconds interval) {
    // Zero or a negative interval falls back to the default of 20000 ms.
    gInterval = interval.count() > 0 ? interval : kDefaultPollInterval;
}

std::chrono::milliseconds NotificationCountWatch::pollInterval() { return gInterval; }

void NotificationCountWatch::setDocuments(CloudDocuments* documents) { documents_ = documents; }

CloudDocuments* NotificationCountWatch::documents() const { return documents_ ? documents_ : CloudDocuments::instance(); }

int NotificationCountWatch::attachedCount() const {
    int n = 0;
    for (int c : attached_) n += c;
    return n;
}

// The returned handle points at nothing and so tests false even when valid, yet its deleter runs
// when the last copy goes. An empty user id gives a handle without a deleter, and nothing is
// counted.
std::shared_ptr<void> NotificationCountWatch::attach(const QString& userId) {
    if (userId.isEmpty()) return nullptr;
    ++attached_[userId];
    // The newest sign-in is the one to follow.
    if (userId != userId_ || !subscription_) start(userId);
    QPointer<NotificationCountWatch> self(this);
    return std::shared_ptr<void>(nullptr, [self, userId](void*) {
        if (self) self->detach(userId);
    });
}

// Only the last bell of the watched user changes the watch. With two bells for A and one for B, B
// being watched, releasing B's bell starts A's watch again; releasing one of A's only lowers its
// tally.
void NotificationCountWatch::detach(const QString& userId) {
    auto it = attached_.find(userId);
    if (it == attached_.end()) return;
    if (--it.value() <= 0) attached_.erase(it);
    if (userId != userId_ || attached_.contains(userId)) return;
    if (attached_.isEmpty()) return stop();
    start(attached_.begin().key());
}

// {"data": {"count": 5}} gives 5 and {"data": {}} gives 0. A failed request never gets here, so 0
// stays distinct from "not known".
qint64 NotificationCountWatch::countOf(const nlohmann::ordered_json& document) {
    if (!document.is_object()) return 0;
    const auto data = document.find("data");
    if (data == document.end() || !data->is_object()) return 0;
    const auto count = data->find("count");
    if (count == data->end() || count->is_null()) return 0;
    return lenient::toInt(*count);
}

void NotificationCountWatch::start(const QString& userId) {
    // Clears userId_, so the argument must not be a reference to that member.
    stop();
    userId_ = userId;
    // Taken before the watch begins, so even an answer arriving at once carries the current
    // number.
    const quint64 generation = ++generation_;
    runningInterval_ = int(gInterval.count());
    ++watchesStarted_;
    QPointer<NotificationCountWatch> self(this);
    subscription_ = documents()->watchDocument(
        documentPath(userId),
        [self, generation](const CloudReply& reply) {
            if (!self) return;
            self->apply(generation, reply.ok(), reply.ok() ? std::optional<qint64>(countOf(reply.value())) : std::nullopt);
        },
        runningInterval_);
}

void NotificationCountWatch::stop() {
    // Raised before cancelling, so an answer already on its way no longer matches and is dropped.
    ++generation_;
    if (subscription_) subscription_->cancel();
    subscription_.reset();
    userId_.clear();
    runningInterval_ = 0;
    // The old user's number is removed at once, and the bells are told only if there was one.
    if (count_) {
        count_.reset();
        Q_EMIT countChanged();
    }
}

void NotificationCountWatch::refreshNow() {
    if (!subscription_ || userId_.isEmpty()) return;
    // Uses the running watch's number without raising it, so polling goes on and both kinds of
    // answer stay valid.
    const quint64 generation = generation_;
    QPointer<NotificationCountWatch> self(this);
    documents()->get(documentPath(userId_), [self, generation](const CloudReply& reply) {
        if (!self) return;
        self->apply(generation, reply.ok(), reply.ok() ? std::optional<qint64>(countOf(reply.value())) : std::nullopt);
    });
}

void NotificationCountWatch::apply(quint64 generation, bool ok, std::optional<qint64> value) {
    // An answer for a user no longer watched is dropped.
    if (generation != generation_) return;
    // A failed answer clears the count. Answers of 3, 3 and a failure signal twice: once for 3 and
    // once for the loss.
    const std::optional<qint64> next = ok ? value : std::nullopt;
    if (next == count_) return;
    count_ = next;
    Q_EMIT countChanged();
}

}  // namespace app
