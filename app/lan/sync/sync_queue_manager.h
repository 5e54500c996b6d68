#pragma once
// Works through the serving till's queue of what the paired tills made, for
// one business: kind after kind in dependency order, each item handed to
// the caller's push with up to three attempts (pauses of 1 s, then 2 s),
// marked synced or failed, with progress as it goes. One run per business
// for the whole process, whichever manager asks; a row that cannot be read
// is marked failed with its reason and the run goes on.

#include <nlohmann/json.hpp>

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace app {

class DatabaseHelper;

struct LanSyncResult {
    bool success = false;
    QString message;
    int processed = 0;
    int succeeded = 0;
    int failed = 0;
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
    // Answers through the callback whether the entity reached the back end.
    using Push = std::function<void(const QString& kind, const Json& data, std::function<void(bool)> pushed)>;
    using Done = std::function<void(const LanSyncResult&)>;
    using Pause = std::function<void(std::chrono::milliseconds, std::function<void()>)>;

    static const QStringList& entityKinds();  // in push order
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

private:
    struct Run;
    void nextKind(std::shared_ptr<Run> run);
    void nextItem(std::shared_ptr<Run> run);
    void attempt(std::shared_ptr<Run> run, std::chrono::milliseconds pause);
    void settleItem(std::shared_ptr<Run> run, bool pushed);
    void finish(std::shared_ptr<Run> run);

    int64_t businessId_;
    DatabaseHelper& db_;
    bool processing_ = false;
    bool cancelRequested_ = false;
    bool disposed_ = false;
    Pause pause_;
};

}  // namespace app
