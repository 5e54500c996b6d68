#pragma once
// One download of a business's selling data into the local database: price
// listings, categories with their links, payment methods, one member's held
// receipts and the business's members. Each phase fetches before it writes,
// so a failed request leaves the cache of that phase as it was.

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace app {

class DownloadService : public QObject {
    Q_OBJECT
public:
    // Phase key ("prices", "catalogs", "payment_methods", "held_receipts",
    // "customers", "complete"), fraction 0..1, text for a user.
    using ProgressCallback = std::function<void(const QString& phase, double fraction, const QString& message)>;
    using ErrorCallback = std::function<void(const QString& message)>;
    using Done = std::function<void(bool ok)>;

    explicit DownloadService(QObject* parent = nullptr);

    // Set before a download starts; both may stay empty.
    ProgressCallback onProgress;
    ErrorCallback onError;

    // true when every phase succeeded; false when one failed (onError is
    // told), the download was cancelled (nothing is told) or it broke.
    // memberId: the signed-in user's membership, for the held receipts.
    void downloadAllDataForBusiness(int64_t businessId, int64_t memberId, Done done);

    // The running download stops at its next check (before each page and
    // after each phase) and answers false.
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }

private:
    using PhaseDone = std::function<void(bool ok)>;
    struct Page;

    void runPhase(size_t index, Done done);
    struct PricesRun;
    void downloadPrices(PhaseDone done);
    void requestPricesPages(std::shared_ptr<PricesRun> run);
    void fetchPricesPage(std::shared_ptr<PricesRun> run, int page);
    struct ReadOutcome;
    void takePricesPage(std::shared_ptr<PricesRun> run, int page, ReadOutcome outcome);
    void failPricesAt(std::shared_ptr<PricesRun> run, int page);
    void writePricesPages(std::shared_ptr<PricesRun> run);
    void settlePrices(std::shared_ptr<PricesRun> run);
    void downloadBatches(PhaseDone done);
    void downloadCatalogs(PhaseDone done);
    void downloadPaymentMethods(PhaseDone done);
    void downloadHeldReceipts(PhaseDone done);
    void heldReceiptsPage(std::shared_ptr<Page> state, PhaseDone done);
    void downloadCustomers(PhaseDone done);
    void customersPage(std::shared_ptr<Page> state, PhaseDone done);
    void report(const QString& phase, double fraction, const QString& message);

    // The batch-tracked listings this download stored without batches
    // (ascending ids): the batches step asks for theirs.
    std::vector<int64_t> wantBatches_;
    // Every listing this download stored (ascending ids).
    std::vector<int64_t> listed_;
    int64_t businessId_ = 0;
    int64_t memberId_ = 0;
    bool cancelled_ = false;
};

}  // namespace app
