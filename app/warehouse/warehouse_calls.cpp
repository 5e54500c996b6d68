/*
 * Builds the request bodies for warehouse items and stock, checks typed quantities, reads the
 * answers and finds one item by walking the paged list. The body builders send nothing themselves;
 * post() and postKeyed() do the sending. Typed quantities are read under the rules of
 * storageQuantityRules(), so the check and the figure follow one reading. fetchItem() starts a
 * Search, which askPage() carries from page to page until the item turns up, a request fails or
 * the paging ends.
 */
#include "warehouse/warehouse_calls.h"

#include "pagination/page_loop_end.h"
#include "services_and_utils/amount_input.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/lenient_json.h"

#include <nlohmann/json.hpp>

#include <QPointer>

#include <cmath>
#include <memory>

namespace app::warehouse_calls {

namespace warehouse_calls_cpp {
Json idOrNull(const std::optional<int64_t>& v) { return v ? Json(*v) : Json(nullptr); }

// Holds the fields that createBody() and updateBody() share. The operator parameters are copied in
// last, so one that bears the name of a field above replaces it.
Json itemHead(const ItemInput& in) {
    Json b = Json::object();
    b["business_id"] = idOrNull(in.businessId);
    b["name"] = in.name.trimmed().toStdString();
    b["unit"] = in.unit.toStdString();
    const QString description = in.description.trimmed();
    b["description"] = description.isEmpty() ? Json(nullptr) : Json(description.toStdString());
    b["provided_photo"] = in.providedPhoto ? Json(in.providedPhoto->toStdString()) : Json(nullptr);
    if (in.operatorParams && in.operatorParams->is_object())
        for (auto it = in.operatorParams->begin(); it != in.operatorParams->end(); ++it) b[it.key()] = it.value();
    return b;
}

std::optional<double> number(const QString& text) { return readAmount(text, storageQuantityRules().optional()).value; }

}  // namespace warehouse_calls_cpp

using namespace warehouse_calls_cpp;

// An initial quantity that is zero or does not read leaves the key out altogether, rather than
// sending 0 or null.
Json createBody(const ItemInput& in) {
    Json b = itemHead(in);
    if (auto q = number(in.initialQuantity); q && *q > 0) b["initial_quantity"] = *q;
    return b;
}

// An untouched photo leaves the key out, while a photo changed to none is sent as null, so the two
// cases stay distinct. The id is written after the operator parameters and cannot be replaced by
// them.
Json updateBody(const ItemInput& in) {
    Json b = itemHead(in);
    if (!in.photoChanged) b.erase("provided_photo");
    b["id"] = idOrNull(in.id);
    return b;
}

// Texts are normalised as in itemHead(), so a space added after the name is no change, and a blank
// description equals a stored item without one.
bool changesAnything(const ItemInput& in, const WarehouseItem& stored) {
    const QString description = in.description.trimmed();
    const std::optional<QString> described = description.isEmpty() ? std::nullopt : std::optional<QString>(description);
    return in.photoChanged || in.name.trimmed() != stored.name || std::optional<QString>(in.unit) != stored.unit ||
           described != stored.description;
}

Json deleteBody(std::optional<int64_t> businessId, std::optional<int64_t> id) {
    Json b = Json::object();
    b["business_id"] = idOrNull(businessId);
    b["id"] = idOrNull(id);
    return b;
}

// The direction travels in the type alone and the quantity goes out as given: removing 2 sends 2
// with the decrement type, not -2.
Json storageUpdateBody(std::optional<int64_t> businessId, const WarehouseItem& item, StorageUpdateType type,
                       double quantity, const QString& notes, const Json* operatorParams) {
    Json b = Json::object();
    b["business_id"] = idOrNull(businessId);
    b["warehouse_item_id"] = idOrNull(item.id);
    b["type"] = storage_update_type::wireName(type).toStdString();
    b["quantity"] = quantity;
    const QString n = notes.trimmed();
    b["notes"] = n.isEmpty() ? Json(nullptr) : Json(n.toStdString());
    if (operatorParams && operatorParams->is_object())
        for (auto it = operatorParams->begin(); it != operatorParams->end(); ++it) b[it.key()] = it.value();
    return b;
}

AmountRules storageQuantityRules() {
    return AmountRules::quantity(3).positive().saying(QStringLiteral("Please enter quantity"),
                                                      QStringLiteral("Please enter a valid quantity"));
}

std::optional<double> typedQuantity(const QString& text) { return readAmount(text, storageQuantityRules()).value; }

// A reading problem is reported before the stock limit, which concerns removals only. With 5 in
// stock, removing 5 passes and removing 6 is refused.
std::optional<QString> quantityProblem(const QString& text, StorageUpdateType type, const WarehouseItem& item) {
    const AmountReading r = readAmount(text, storageQuantityRules());
    if (!r.ok()) return r.problem;
    const double q = r.value.value_or(0);
    if (type == StorageUpdateType::decrement && q > item.quantity)
        return QStringLiteral("Cannot remove more than available (") + item.getFormattedQuantity() + QStringLiteral(")");
    return std::nullopt;
}

bool saved(const ApiResponse& r) { return r.created(); }

bool deleted(const ApiResponse& r) { return r.deleted(); }

QString saveFailureText(const ApiResponse& r) { return r.messageToShow(QStringLiteral("Something went wrong")); }

// A text that the answer gives under "error" wins over the general message.
QString storageFailureText(const ApiResponse& r) {
    if (auto e = AnswerReader::failureSaid(r, "error")) return *e;
    return r.messageToShow(QStringLiteral("Something went wrong"));
}

// The figure is accepted as a number or as a string. An empty result means that the new quantity
// is unknown, not that it is zero.
std::optional<double> newQuantityOf(const ApiResponse& r) {
    const AnswerReader read = AnswerReader::createdRecord(r);
    if (!read.ok()) return std::nullopt;
    const Json& v = lenient::at(read.value(), "new_quantity");
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return number(QString::fromStdString(v.get<std::string>()));
    return std::nullopt;
}

void post(QObject* context, const char* path, const Json& body, std::function<void(const ApiResponse&)> done) {
    ApiService(context).post(QString::fromLatin1(path), body, std::move(done));
}

void postKeyed(QObject* context, const char* path, const Json& body, ActionKey& key,
               std::function<void(const ApiResponse&)> done) {
    ActionKey::post(context, QString::fromLatin1(path), body, key, std::move(done));
}

}  // namespace app::warehouse_calls

namespace app::warehouse_calls {

namespace warehouse_calls_cpp {
// The state of one search, shared by its successive requests. A null QPointer may mean that no
// context was given or that it was destroyed since; hadContext tells the two apart.
struct Search {
    QPointer<QObject> context;
    bool hadContext = false;
    std::optional<int64_t> businessId;
    int64_t id = 0;
    int page = 1;
    PageLoopEnd end{100};
    std::function<void(std::optional<WarehouseItem>, bool)> done;
};

// The next page is asked for only from the answer to the last, so an item on page 2 takes two
// requests. The callback's shared_ptr keeps the Search alive in between.
void askPage(std::shared_ptr<Search> s) {
    constexpr int kPer = 100;
    Json body = Json::object();
    body["page"] = s->page;
    body["per_page"] = kPer;
    body["business_id"] = idOrNull(s->businessId);
    ApiService(s->context).post(QString::fromLatin1(kListPath), body, [s](const ApiResponse& r) {
        if (s->hadContext && !s->context) return;
        // The list bare or under "data"; a failure is never "not found".
        const Json& d = r.data();
        const AnswerReader answer = d.is_object() ? AnswerReader::list(r, "data") : AnswerReader::list(r);
        if (!answer.ok()) return s->done(std::nullopt, true);
        const Json& items = answer.value();
        for (const Json& j : items) {
            if (!j.is_object()) continue;  // a row that does not read is not the one asked for
            WarehouseItem w = WarehouseItem::fromJson(j);
            if (w.id && *w.id == s->id) return s->done(w, false);
        }
        const Json& meta = lenient::at(d, "meta");
        const auto verdict = s->end.afterPage(s->page, int64_t(items.size()), lenient::optIntAt(meta, "last_page"),
                                              lenient::optIntAt(meta, "total"), QByteArray::fromStdString(items.dump()),
                                              lenient::optIntAt(meta, "per_page"));
        // Paging that ends without a match counts as not found, so the failure flag is false here.
        if (verdict != PageLoopEnd::Verdict::More) return s->done(std::nullopt, false);
        ++s->page;
        askPage(s);
    });
}
}  // namespace warehouse_calls_cpp

// The callback gets the item and false, nothing and true after a failure, or nothing and false
// when the search ends without a match. It is not called if a given context is destroyed first.
void fetchItem(QObject* context, std::optional<int64_t> businessId, int64_t id,
               std::function<void(std::optional<WarehouseItem>, bool)> done) {
    auto s = std::make_shared<warehouse_calls_cpp::Search>();
    s->context = context;
    s->hadContext = context != nullptr;
    s->businessId = businessId;
    s->id = id;
    s->done = std::move(done);
    warehouse_calls_cpp::askPage(s);
}

}  // namespace app::warehouse_calls
