/*
 * Converts held receipts between JSON and HeldReceipt, and posts their creation and deletion.
 * Reading is tolerant: fromJson starts from a default receipt and fills in what it finds, handing
 * each line to HeldReceiptProduct, and fromOfflineEntry runs it first, then corrects the ids and
 * lines for an entry kept locally. toJson writes keys that fromJson can read back, while create
 * sends a separate body whose lines come ready-made from the caller.
 */
#include "checkout/held_receipt.h"

#include "business_user/business_user.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/lenient_json.h"

namespace app {

namespace {
using HeldJson = nlohmann::ordered_json;
// An absent value becomes an explicit null, so its key still appears in the object.
HeldJson heldOpt(const std::optional<int64_t>& v) { return v ? HeldJson(*v) : HeldJson(nullptr); }
HeldJson heldOptText(const std::optional<QString>& v) { return v ? HeldJson(v->toStdString()) : HeldJson(nullptr); }

// Appends without clearing the lines already there, and passes over entries that are not objects.
void readHeldLines(HeldReceipt& r, const HeldJson& list) {
    if (!list.is_array()) return;
    for (const HeldJson& line : list)
        if (line.is_object()) r.products.append(HeldReceiptProduct::fromJson(line));
}
}  // namespace

HeldReceipt HeldReceipt::fromJson(const HeldJson& json) {
    HeldReceipt r;
    if (!json.is_object()) return r;
    r.id = lenient::optIntAt(json, "id");
    r.businessId = lenient::optIntAt(json, "business_id");
    r.businessUserId = lenient::optIntAt(json, "business_user_id");
    // businessUserId is read on its own, so it can be set while businessUser stays null because
    // the member was not embedded or could not be read.
    if (const auto& m = lenient::at(json, "business_user"); m.is_object())
        if (auto member = BusinessUser::fromJson(m)) r.businessUser = std::make_shared<const BusinessUser>(*member);
    r.currencyId = lenient::optIntAt(json, "currency_id");
    // The nested currency's code wins. The flat "currency_code" is the fallback and the only form
    // toJson writes, so a receipt read back from toJson gets its code there.
    const auto& currency = lenient::at(json, "currency");
    if (currency.is_object() && lenient::optTextAt(currency, "code")) r.currencyCode = lenient::textAt(currency, "code");
    else r.currencyCode = lenient::textAt(json, "currency_code");
    r.grandTotal = lenient::doubleAt(json, "grand_total");
    r.note = lenient::textAt(json, "note");
    readHeldLines(r, lenient::at(json, "held_receipt_products"));
    r.createdAt = lenient::optTextAt(json, "created_at");
    r.updatedAt = lenient::optTextAt(json, "updated_at");
    r.saleId = lenient::textAt(json, "sale_id");
    return r;
}

HeldReceipt HeldReceipt::fromOfflineEntry(const HeldJson& entry) {
    HeldReceipt r = fromJson(entry);
    // Must run before id is overwritten: an entry with "id" 50 and "local_id" 3 ends with serverId
    // 50 and id 3.
    r.serverId = r.id;
    r.id = lenient::optIntAt(entry, "local_id");
    if (entry.is_object() && lenient::at(entry, "products").is_array()) {
        // fromJson may already have filled the lines from "held_receipt_products"; without this
        // the two lists would be joined. An empty "products" array also wins and leaves no lines.
        r.products.clear();
        readHeldLines(r, lenient::at(entry, "products"));
    }
    return r;
}

HeldJson HeldReceipt::toJson() const {
    HeldJson j;
    j["id"] = heldOpt(id);
    j["business_id"] = heldOpt(businessId);
    j["business_user_id"] = heldOpt(businessUserId);
    j["currency_id"] = heldOpt(currencyId);
    HeldJson lines = HeldJson::array();
    for (const HeldReceiptProduct& p : products) lines.push_back(p.toJson());
    j["held_receipt_products"] = lines;
    j["grand_total"] = grandTotal;
    j["currency_code"] = currencyCode.toStdString();
    j["note"] = note.toStdString();
    j["created_at"] = heldOptText(createdAt);
    j["updated_at"] = heldOptText(updatedAt);
    if (!saleId.isEmpty()) j["sale_id"] = saleId.toStdString();
    return j;
}

void HeldReceipt::create(QObject* context, int64_t businessId, int64_t businessUserId, int64_t currencyId,
                         double grandTotal, const HeldJson& products, std::optional<QString> note,
                         const QString& saleId, ActionKey& key, std::function<void(const ApiResponse&)> done) {
    HeldJson body;
    body["business_id"] = businessId;
    body["business_user_id"] = businessUserId;
    body["products"] = products;
    body["grand_total"] = grandTotal;
    body["currency_id"] = currencyId;
    body["note"] = heldOptText(note);
    // The sale it parks: bringing it back goes on with that sale.
    if (!saleId.isEmpty()) body["sale_id"] = saleId.toStdString();
    ActionKey::post(context, QStringLiteral("held_receipts/create"), body, key, std::move(done));
}

void HeldReceipt::remove(QObject* context, int64_t id, std::function<void(const ApiResponse&)> done) {
    ApiService(context).post(QStringLiteral("held_receipts/delete"), HeldJson{{"id", id}}, std::move(done));
}

}  // namespace app
