#pragma once
// The lines of a stock receipt: the listing offered for transfer, the
// quantity or batches chosen for it, and its JSON form in the "products" of
// "stock_transfers/quick_receive". Also the checks the batch dialogs make,
// kept here so they are tested without a window.

#include "stock_transfer/models/stock_transfer.h"

#include <nlohmann/json.hpp>

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

namespace app {

class BusinessPrice;

class AvailableTransferProduct {
public:
    int64_t businessPriceId = 0;
    std::optional<int64_t> productId;
    std::optional<QString> productName;
    std::optional<QStringList> images;
    std::optional<double> availableQuantity;
    std::optional<bool> usesBatchTracking;

    // None for a listing without an id.
    static std::optional<AvailableTransferProduct> fromBusinessPrice(const BusinessPrice& listing);
    bool batchTracked() const { return usesBatchTracking.value_or(false); }
};

class TransferProductSelection {
public:
    AvailableTransferProduct product;
    double quantity = 0;
    std::vector<nlohmann::ordered_json> batches;

    bool isSet() const { return quantity > 0; }
    nlohmann::ordered_json toTransferPayload(bool fromSupplier) const;
    // "2 batches - Qty: 8.0", "Qty: 4.0"; "Tap to set quantity" when not set.
    QString statusText() const;
    // The sum of the batches' "quantity".
    static double batchTotal(const std::vector<nlohmann::ordered_json>& batches);
};

// Lines keyed by listing id, in the order they were added.
class TransferSelection {
public:
    bool contains(int64_t id) const { return index(id) >= 0; }
    TransferProductSelection* line(int64_t id);
    // Adds the line at the end; false when one for the listing is there.
    bool add(const AvailableTransferProduct& product);
    void remove(int64_t id);
    const QList<TransferProductSelection>& lines() const { return lines_; }
    QList<TransferProductSelection> setLines() const;
    int setCount() const { return int(setLines().size()); }
    bool isEmpty() const { return lines_.isEmpty(); }

private:
    int index(int64_t id) const;
    QList<TransferProductSelection> lines_;
};

namespace transfer_input {
// A quantity typed by a person: a finite number, else none ("inf", "nan",
// empty and letters are refused).
std::optional<double> readQuantity(const QString& text);

// The picked batches, or the error toast that keeps the picker open.
using PickResult = std::variant<std::vector<nlohmann::ordered_json>, QString>;
PickResult pickBatches(const QList<AvailableTransferBatch>& batches, const QHash<int64_t, double>& values);

struct NewBatchInput {
    QString batchNumber;
    QString quantity;
    QString costPrice;
    std::optional<QDate> expiryDate;
    std::optional<QDate> manufactureDate;
};
using NewBatchResult = std::variant<nlohmann::ordered_json, QString>;
NewBatchResult newBatch(const NewBatchInput& in);

// The dates a person may pick, from today in local time.
struct DateBounds {
    QDate first, initial, last;
};
DateBounds expiryBounds(const QDate& today);
DateBounds manufactureBounds(const QDate& today);
}  // namespace transfer_input

}  // namespace app
