#pragma once
// Works through the serving till's queue of what the paired tills made, for
// one business: kind after kind in dependency order, each item handed to
// the caller's push with up to three attempts (pauses of 1 s, then 2 s),
// marked synced or failed, with progress as it goes. One run per business
// for the whole process, whichever manager asks; a row that cannot be read
// is marked failed with its reason and the run goes on.
//
// A run needs a sign-in and pushes only the items of that account (or of
// none). Each item is claimed just before its push, so one deleted or taken
// meanwhile is never sent. Only a refusal by the back end counts as an
// attempt; no answer, a time-out or a 401 puts the item back as it was and
// ends the run, which then reports that it is waiting.

#include <nlohmann/json.hpp>

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace app {

class DatabaseHelper;

struct LanSyncResult {
    bool success = false;
    QString message;
    int processed = 0;
    int succeeded = 0;
    int failed = 0;
    // The back end could not be reached (or the sign-in is gone): what is
    // left waits for a later run.
    bool waiting = false;
    // Why the back end refused each item it refused for good, one line each.
    QStringList refusals{};
    // Of the waits, one where the back end gave no answer at all.
    bool unanswered = false;
    QString toString() const;
};

struct LanSyncProgress {
    QString entityType;
    int total = 0;
    int synced = 0;
    int failed = 0;
    bool operator==(const LanSyncProgress& o) const {
        return entityType == o.entityType && total == o.total && synced == o.synced && failed == o.failed;
    }
};

class SyncQueueManager : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    using Progress = std::function<void(const LanSyncProgress&)>;
    // accepted: the back end has it; refused: the back end said no (an
    // attempt); wait: no answer, a time-out, 5xx, 401, 408 or 429.
    enum class Outcome { accepted, refused, wait };
    // What a push tells of its item: the outcome and, for a refusal, why.
    class Pushed {
    public:
        explicit Pushed(std::function<void(Outcome, const QString&)> f) : f_(std::move(f)) {}
        void operator()(Outcome outcome, const QString& reason = QString()) const { f_(outcome, reason); }

    private:
        std::function<void(Outcome, const QString&)> f_;
    };
    using Push = std::function<void(const QString& kind, const Json& data, Pushed pushed)>;
    using Done = std::function<void(const LanSyncResult&)>;
    using Pause = std::function<void(std::chrono::milliseconds, std::function<void()>)>;

    static const QStringList& entityKinds();  // in push order
    // Refused this many times by the back end, an item is failed for good:
    // never sent again nor counted as owed.
    static constexpr int kMaxAttempts = 3;

    explicit SyncQueueManager(int64_t businessId, QObject* parent = nullptr);
    SyncQueueManager(int64_t businessId, DatabaseHelper& db, QObject* parent = nullptr);
    ~SyncQueueManager() override;

    int64_t businessId() const { return businessId_; }
    bool isProcessing() const { return processing_; }
    // Whether any manager runs the business's queue now.
    static bool isBusinessProcessing(int64_t businessId);

    void processQueue(Progress progress, Push push, Done done);
    void cancelSync();

    std::vector<Json> getPendingItems(const QString& kind);
    // Kind -> waiting items, kinds without any left out.
    std::vector<std::pair<QString, int>> getPendingSummary();

    void dispose();

    // Tests: the wait between attempts.
    void setPause(Pause pause) { pause_ = std::move(pause); }
    // The signed-in account (default: the application's sign-in).
    void setSignedInUser(std::function<std::optional<int64_t>()> user) { signedInUser_ = std::move(user); }

private:
    struct Run;
    void nextKind(std::shared_ptr<Run> run);
    void nextItem(std::shared_ptr<Run> run);
    void attempt(std::shared_ptr<Run> run, std::chrono::milliseconds pause);
    void settleItem(std::shared_ptr<Run> run, Outcome outcome, const QString& reason = QString());
    void finish(std::shared_ptr<Run> run);

    int64_t businessId_;
    DatabaseHelper& db_;
    bool processing_ = false;
    bool cancelRequested_ = false;
    bool disposed_ = false;
    Pause pause_;
    std::function<std::optional<int64_t>()> signedInUser_;
};

}  // namespace app
