#pragma once
// The transfer screens' one road to the back end: a transfer in full, its
// approval, rejection and cancellation, the stock-in receipt, and what the
// stock-in screens offer for choice. Every call is a POST that always goes
// to the cloud; none throws: a failed request comes back as its response,
// none or an empty list. The paged list goes through PaginateLaravel.

#include "stock_transfer/models/stock_transfer.h"
#include "services_and_utils/support/answer_reader.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace app {

class ActionKey;

class ApiResponse;

class StockTransferService {
public:
    using Json = nlohmann::ordered_json;
    using Done = std::function<void(const ApiResponse&)>;

    static constexpr const char* kListPath = "stock_transfers/list";
    static constexpr const char* kDetailsPath = "stock_transfers/details";
    static constexpr const char* kApprovePath = "stock_transfers/approve";
    static constexpr const char* kRejectPath = "stock_transfers/reject";
    static constexpr const char* kCancelPath = "stock_transfers/cancel";
    static constexpr const char* kQuickReceivePath = "stock_transfers/quick_receive";
    static constexpr const char* kAvailableBatchesPath = "stock_transfers/available_batches";
    static constexpr const char* kSuppliersPath = "stock_transfers/suppliers";
    static constexpr const char* kFranchisePath = "stock_transfers/franchise_businesses";
    static constexpr const char* kRight = "can_manage_stock_transfers";
    static constexpr int kPageSize = 16;

    static StockTransferService& instance();

    // Answers reach `done` only while `context` (when given) lives.
    // The transfer read, or the answer's error (a 404 alone is not found).
    void getTransferDetails(QObject* context, int64_t transferId, std::function<void(const ReadRecord<StockTransfer>&)> done);
    void approveTransfer(QObject* context, int64_t transferId, std::optional<int64_t> posOperatorId, Done done);
    void rejectTransfer(QObject* context, int64_t transferId, const QString& reason, Done done);
    void cancelTransfer(QObject* context, int64_t transferId, Done done);
    // Sent under `key`, which belongs to `context`: a resend of the same
    // receipt after a lost answer is received once.
    void quickReceive(QObject* context, const std::optional<QString>& notes, const Json& products,
                      int64_t recipientBusinessId, std::optional<int64_t> senderId, const QString& senderType,
                      ActionKey& key, Done done);
    // The batches read, and the text to show when the read failed (empty
    // when it was read): a failed read is never an empty list.
    using BatchesDone = std::function<void(QList<AvailableTransferBatch>, QString)>;
    void getAvailableBatches(QObject* context, int64_t businessPriceId, BatchesDone done);
    // The parties read, and the text to show beside Retry when the read
    // failed (empty when it was read).
    using PartiesDone = std::function<void(std::vector<Json>, QString)>;
    void getSuppliers(QObject* context, int64_t businessId, PartiesDone done);
    void getFranchiseBusinesses(QObject* context, int64_t businessId, PartiesDone done);

    // The bodies, keys in the order the back end reads them.
    static Json approveBody(int64_t transferId, std::optional<int64_t> posOperatorId);
    static Json rejectBody(int64_t transferId, const QString& reason);
    static Json idBody(int64_t transferId);
    static Json quickReceiveBody(const std::optional<QString>& notes, const Json& products, int64_t recipientBusinessId,
                                 std::optional<int64_t> senderId, const QString& senderType);

    // The readings of the answers, for the calls and their tests.
    static ReadRecord<StockTransfer> readDetails(const ApiResponse& r);
    static QList<AvailableTransferBatch> readBatches(const ApiResponse& r);
    static QString batchesError(const ApiResponse& r);
    static std::vector<Json> readParties(const ApiResponse& r);
    static QString partiesError(const ApiResponse& r);

    // A write answered 200; the receipt also on 201 (an accepted creation).
    static bool succeeded(const ApiResponse& r);
    static bool received(const ApiResponse& r);
    // The answer's "error" text, else what the answer says (its message,
    // or words for no answer), else `fallback`.
    static QString failureText(const ApiResponse& r, const QString& fallback);

private:
    StockTransferService() = default;
};

}  // namespace app
