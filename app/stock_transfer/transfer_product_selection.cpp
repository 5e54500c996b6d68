/*
 * Turns price listings into transfer lines, keeps one line for each listing id, and checks typed
 * or picked amounts before they become JSON. A line enters through add, is changed through the
 * pointer that line returns, and leaves through setLines and toTransferPayload. The quantity alone
 * decides whether a line is set, so code that fills batches must also store their total there.
 * pickBatches and newBatch hold no state and give either JSON or a message to show.
 */
#include "stock_transfer/transfer_product_selection.h"
#include "services_and_utils/amount_input.h"

#include "business_price/business_price.h"
#include "products/product_model.h"
#include "services_and_utils/number_text.h"

#include <cmath>

namespace app {

using Json = nlohmann::ordered_json;

std::optional<AvailableTransferProduct> AvailableTransferProduct::fromBusinessPrice(const BusinessPrice& listing) {
    if (!listing.id) return std::nullopt;
    AvailableTransferProduct p;
    p.businessPriceId = *listing.id;
    p.productId = listing.productId;
    if (listing.product) p.productName = listing.product->name;
    if (listing.photo) p.images = QStringList{*listing.photo};
    p.availableQuantity = listing.quantity;
    p.usesBatchTracking = listing.useBatchTracking;
    return p;
}

Json TransferProductSelection::toTransferPayload(bool fromSupplier) const {
    Json o = Json::object();
    o["product_id"] = product.productId ? Json(*product.productId) : Json(nullptr);
    o["uses_batch_tracking"] = product.usesBatchTracking ? Json(*product.usesBatchTracking) : Json(nullptr);
    // A line sends its batches or its quantity, not both: batches of 5 and 3 go out as two
    // objects, without the total of 8.
    if (product.batchTracked()) {
        Json list = Json::array();
        for (const Json& b : batches) list.push_back(b);
        o["batches"] = list;
    } else {
        o["quantity"] = quantity;
    }
    o["business_price_id"] = product.businessPriceId;
    // The back end reads the sending branch's listing under this key; the
    // code is identified in the sending branch, so it is the same listing.
    if (!fromSupplier) o["sender_business_price_id"] = product.businessPriceId;
    return o;
}

QString TransferProductSelection::statusText() const {
    if (!isSet()) return QStringLiteral("Tap to set quantity");
    if (!batches.empty()) {
        const int n = int(batches.size());
        return QString::number(n) + QStringLiteral(" batch") + (n >= 2 ? QStringLiteral("es") : QString()) +
               QStringLiteral(" - Qty: ") + realToText(quantity);
    }
    return QStringLiteral("Qty: ") + realToText(quantity);
}

double TransferProductSelection::batchTotal(const std::vector<Json>& batches) {
    double sum = 0;
    // An entry whose "quantity" is missing or not a number adds nothing to the sum.
    for (const Json& b : batches)
        if (auto it = b.find("quantity"); it != b.end() && it->is_number()) sum += it->get<double>();
    return sum;
}

int TransferSelection::index(int64_t id) const {
    for (int i = 0; i < lines_.size(); ++i)
        if (lines_[i].product.businessPriceId == id) return i;
    return -1;
}

// The pointer leads into lines_, so it must not be kept across add or remove, which can move the
// elements. An unknown id gives null.
TransferProductSelection* TransferSelection::line(int64_t id) {
    const int i = index(id);
    return i < 0 ? nullptr : &lines_[i];
}

bool TransferSelection::add(const AvailableTransferProduct& product) {
    if (contains(product.businessPriceId)) return false;
    TransferProductSelection s;
    s.product = product;
    lines_.append(s);
    return true;
}

void TransferSelection::remove(int64_t id) {
    const int i = index(id);
    if (i >= 0) lines_.removeAt(i);
}

QList<TransferProductSelection> TransferSelection::setLines() const {
    QList<TransferProductSelection> out;
    for (const auto& l : lines_)
        if (l.isSet()) out << l;
    return out;
}

namespace transfer_input {

std::optional<double> readQuantity(const QString& text) {
    // As the one amount field reads it: "1,500" is 1500, "1e3" no number.
    return readAmount(text, AmountRules::quantity(3).signedAmount()).value;
}

PickResult pickBatches(const QList<AvailableTransferBatch>& batches, const QHash<int64_t, double>& values) {
    std::vector<Json> out;
    for (const AvailableTransferBatch& b : batches) {
        if (!b.id) continue;
        // A batch absent from values reads as 0 and is passed over like one left empty. The test
        // is written as !(v > 0) so that NaN fails it too.
        const double v = values.value(*b.id, 0);
        if (!(v > 0) || !std::isfinite(v)) continue;
        // One batch over its limit refuses the whole pick, including those already accepted: 6.5
        // typed against 5 remaining returns "...: max 5.0". A batch with no known remainder has no
        // upper limit here.
        if (b.quantityRemaining && v > *b.quantityRemaining)
            return b.batchNumber.value_or(QStringLiteral("Unknown Batch")) + QStringLiteral(": max ") +
                   realToText(*b.quantityRemaining);
        Json o = Json::object();
        o["inventory_batch_id"] = *b.id;
        o["quantity"] = v;
        out.push_back(o);
    }
    return out;
}

NewBatchResult newBatch(const NewBatchInput& in) {
    const QString number = in.batchNumber.trimmed();
    // Unreadable text becomes 0, so it meets the same refusal as an empty or zero quantity.
    const double quantity = readQuantity(in.quantity).value_or(0);
    if (number.isEmpty() || !(quantity > 0)) return QStringLiteral("Please fill in batch number and quantity");
    Json o = Json::object();
    o["batch_number"] = number.toStdString();
    o["quantity"] = quantity;
    if (in.expiryDate) o["expiry_date"] = in.expiryDate->toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    if (in.manufactureDate) o["manufacture_date"] = in.manufactureDate->toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    // The cost is optional: text that gives no number leaves the key out and the batch is still
    // made.
    if (auto cost = readQuantity(in.costPrice)) o["cost_price"] = *cost;
    return o;
}

DateBounds expiryBounds(const QDate& today) { return {today, today.addDays(365), today.addDays(3650)}; }

DateBounds manufactureBounds(const QDate& today) { return {QDate(2000, 1, 1), today, today}; }

}  // namespace transfer_input

}  // namespace app
