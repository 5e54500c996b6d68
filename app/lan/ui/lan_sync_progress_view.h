#pragma once
// Runs one full cloud sync of a business as soon as it opens and follows it:
// the phase, the push of the kind under way, and the counts at the end; a
// run can be cancelled (after a confirmation) or, when it failed, retried.
// Opened while the business's sync already runs, it says so and starts none.

#include "lan/sync/cloud_sync_service.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <optional>

class QDialog;
class QVBoxLayout;

namespace app {

class LanSyncProgressView : public QWidget {
    Q_OBJECT
public:
    explicit LanSyncProgressView(int64_t businessId, QWidget* parent = nullptr);
    ~LanSyncProgressView() override;

    static QString entityTypeName(const QString& type);

    void startSync();
    QDialog* showCancelConfirmation();

    CloudSyncService* service() const { return service_; }
    bool isSyncing() const { return syncing_; }
    // The steps of the run so far, in order (what each status named).
    const QStringList& steps() const { return steps_; }
    bool isComplete() const { return complete_; }
    // The indices of the steps marked failed.
    const QSet<int>& failedSteps() const { return failedSteps_; }

private:
    void redraw();
    void onStatus(const CloudSyncStatus& status);
    static bool ranBeside(const CloudSyncStatus& status);
    void waitForTheRunningSync();

    int64_t businessId_;
    CloudSyncService* service_;
    std::optional<CloudSyncStatus> status_;
    std::optional<LanSyncProgress> progress_;
    QStringList steps_;
    QList<CloudSyncPhase> stepPhases_;
    QSet<int> failedSteps_;
    bool syncing_ = false;
    bool complete_ = false;
    QVBoxLayout* body_ = nullptr;
    QPointer<QWidget> content_;
};

}  // namespace app
