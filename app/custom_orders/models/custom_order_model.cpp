/*
 * Reads a custom order from JSON, works out the figures and texts shown for it, and builds the
 * bodies of the requests that list, create, change or delete orders. fromAnswer unwraps a body and
 * hands it to fromJson, which also notes the money figures that were sent but unreadable; the
 * figure methods later use that note to choose between none and 0. The request methods are static
 * and touch no order object: they post a body and pass the callback on, so reading the answer is
 * left to the caller.
 */
#include "custom_orders/models/custom_order_model.h"

#include "services_and_utils/money_text.h"

#include "business/business.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/permission_checker.h"
#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/support/text_service.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace app {

std::optional<CustomOrderModel> CustomOrderModel::fromJson(const Json& json, QString* error) {
    if (!json.is_object()) {
        if (error) *error = QStringLiteral("Failed to create CustomOrderModel from JSON: not an object");
        return std::nullopt;
    }
    RecordReader r(json);
    CustomOrderModel o;
    o.id = r.whole("id");
    o.name = r.text("name");
    o.description = r.text("description");
    o.totalWorth = r.real("total_worth");
    // A missing status becomes empty text, which toJson leaves out and which the label and colour
    // tables show as ongoing.
    o.status = r.text("status").value_or(QString());
    o.businessId = r.whole("business_id");
    o.currencyId = r.whole("currency_id");
    o.currency = nestedRecord<CurrencyModel>(r, "currency");
    o.creator = nestedRecord<UserModel>(r, "creator");
    // The date rule: a value that is no date is none.
    if (r.has("created_at")) {
        const QString t = textForm(r.value("created_at"));
        // The parse is only a test here. The text itself is kept, and createdAtTime parses it
        // again with the same arguments, so the two calls must stay alike.
        if (isoDateTime(t, true)) o.createdAt = t;
    }
    o.totalExpenses = r.real("total_expenses");
    o.totalPaymentsReceived = r.real("total_payments_received");
    o.profitOrLoss = r.real("profit_or_loss");
    // A figure that was left out and one that does not read both end up as none in their fields.
    // The key's name is noted for the second case, since the fields alone can no longer tell them
    // apart.
    for (const char* key : {"total_expenses", "total_payments_received", "profit_or_loss"})
        if (r.has(key) && !r.real(key)) o.unreadableFigures << QString::fromLatin1(key);
    o.expensesCount = r.whole("expenses_count");
    o.paymentsCount = r.whole("payments_count");
    o.filesCount = r.whole("files_count");
    // The reader is asked once, after the last field, so a new field has to be read above this
    // test for its errors to count.
    if (!r.ok()) {
        if (error) *error = QStringLiteral("Failed to create CustomOrderModel from JSON: ") + r.error();
        return std::nullopt;
    }
    return o;
}

namespace {

// The key must be spelled as in the list fromJson checks. With another spelling the lookup finds
// nothing and an unreadable figure would show as 0.
std::optional<double> figureOrZero(const CustomOrderModel& o, const std::optional<double>& figure, const char* key) {
    if (figure) return figure;
    if (o.unreadableFigures.contains(QLatin1String(key))) return std::nullopt;
    return 0.0;
}

}  // namespace

std::optional<double> CustomOrderModel::receivedFigure() const {
    return figureOrZero(*this, totalPaymentsReceived, "total_payments_received");
}

std::optional<double> CustomOrderModel::expensesFigure() const { return figureOrZero(*this, totalExpenses, "total_expenses"); }

// The figure sent wins over the sum. Without one, received 500 and expenses 200 give 300, and
// expenses 200 with nothing said about payments give -200, because a figure left out counts as 0.
// An unreadable profit is not replaced by the sum, as that would hide the bad value.
std::optional<double> CustomOrderModel::resultFigure() const {
    if (profitOrLoss) return profitOrLoss;
    if (unreadableFigures.contains(QLatin1String("profit_or_loss"))) return std::nullopt;
    const auto received = receivedFigure();
    const auto expenses = expensesFigure();
    if (!received || !expenses) return std::nullopt;
    return *received - *expenses;
}

std::optional<CustomOrderModel> CustomOrderModel::fromAnswer(const Json& body, QString* error) {
    // For a body that is no object, end() is only a placeholder; the next line tests is_object
    // again before it looks at the iterator. A null "data" falls back to the whole body, but a
    // "data" of another kind, such as a list, goes to fromJson and fails there.
    const auto it = body.is_object() ? body.find("data") : body.end();
    if (body.is_object() && it != body.end() && !it->is_null()) return fromJson(*it, error);
    return fromJson(body, error);
}

Json CustomOrderModel::toJson() const {
    Json j = Json::object();
    putIfSet(j, "id", id);
    putIfSet(j, "business_id", businessId);
    putIfSet(j, "name", name);
    putIfSet(j, "description", description);
    putIfSet(j, "total_worth", totalWorth);
    if (!status.isEmpty()) j["status"] = status.toStdString();
    putIfSet(j, "currency_id", currencyId);
    return j;
}

std::optional<QDateTime> CustomOrderModel::createdAtTime() const {
    if (!createdAt) return std::nullopt;
    return isoDateTime(*createdAt, true);
}

// This table and statusColorOf test the same two words and let the rest fall through to ongoing,
// so a new status needs a branch in both.
QString CustomOrderModel::statusLabel(const QString& status) {
    const auto& t = translation();
    if (status == QLatin1String("completed")) return t.completed();
    if (status == QLatin1String("failed")) return t.customOrderStatusFailed();
    return t.customOrderStatusOngoing();
}

QString CustomOrderModel::getStatusLabel() const { return statusLabel(status); }

QColor CustomOrderModel::statusColorOf(const QString& status) {
    if (status == QLatin1String("completed")) return QColor(0x4C, 0xAF, 0x50);
    if (status == QLatin1String("failed")) return QColor(0xF4, 0x43, 0x36);
    return QColor(0xFF, 0x98, 0x00);
}

QString customOrderMoney(const QString& code, double amount) {
    return MoneyText::of(amount, code, MoneyText::Format{0, true, false});
}

QString customOrderRounded(const QString& code, double amount) { return MoneyText::of(amount, code); }

QString CustomOrderModel::currencySymbol(const Business* business) const { return MoneyText::symbol(currency.get(), business); }

QString CustomOrderModel::currencyCode(const Business* business) const { return MoneyText::currency(currency.get(), business); }

// The order's worth and profit carry its currency's symbol, the shop's when
// the order names none, and the shilling sign when neither has a currency.
QString CustomOrderModel::amountSymbol(const Business* business) const {
    const QString symbol = currencySymbol(business);
    return symbol.isEmpty() ? QStringLiteral("USh") : symbol;  // rules: allow fixed-currency - the custom orders' own sign when neither the order nor the shop has a currency
}

QString CustomOrderModel::getFormattedTotalWorth(const Business* business) const {
    if (!totalWorth) return QStringLiteral("-");
    return customOrderMoney(amountSymbol(business), *totalWorth);
}

QString CustomOrderModel::getFormattedAmount(double amount, const Business* business) const {
    return customOrderMoney(amountSymbol(business), amount);
}

// The null test has to stand first, since the module test goes through the pointer. With no
// business open the answer is no, whatever rights are held.
bool CustomOrderModel::mayManage(const Business* business, const PermissionChecker& acting) {
    return business && business->hasModule(QStringLiteral("custom_orders")) &&
           acting.holdsRight(QStringLiteral("can_manage_custom_orders"));
}

QString CustomOrderModel::deniedText() { return QStringLiteral("You don't have permission to manage custom orders"); }

// Optional values that are not set leave their keys out of the body instead of sending null, and
// an empty picture list leaves out "file_urls" in the same way.
Json CustomOrderModel::createBody(int64_t businessId, const QString& name, const std::optional<QString>& description,
                                  const std::optional<double>& totalWorth, const std::optional<int64_t>& currencyId,
                                  const QStringList& fileUrls) {
    Json body{{"business_id", businessId}, {"name", name.toStdString()}};
    putIfSet(body, "description", description);
    putIfSet(body, "total_worth", totalWorth);
    putIfSet(body, "currency_id", currencyId);
    if (!fileUrls.isEmpty()) {
        Json urls = Json::array();
        for (const QString& u : fileUrls) urls.push_back(u.toStdString());
        body["file_urls"] = urls;
    }
    return body;
}

void CustomOrderModel::create(QObject* context, int64_t businessId, const QString& name, const std::optional<QString>& description,
                              const std::optional<double>& totalWorth, const std::optional<int64_t>& currencyId,
                              const QStringList& fileUrls, ActionKey& key, Done done, const QStringList& picked) {
    // Two bodies are built: the first is the one sent, the second only serves the key. They differ
    // just in the picture list, and are equal when picked is empty.
    ActionKey::post(context, QStringLiteral("custom_orders/create"),
                    createBody(businessId, name, description, totalWorth, currencyId, fileUrls),
                    createBody(businessId, name, description, totalWorth, currencyId, picked.isEmpty() ? fileUrls : picked),
                    key, std::move(done));
}

// Description and worth have three states: key left out for unchanged, null for emptied, a value
// for replaced. The clear flag is tested first, so it wins when a value is set as well. Clearing
// the worth of order 7 in business 3 gives id 7, business_id 3 and total_worth null.
Json CustomOrderModel::updateBody(int64_t businessId, int64_t orderId, const Changes& c) {
    Json body{{"id", orderId}, {"business_id", businessId}};
    putIfSet(body, "name", c.name);
    if (c.clearDescription) body["description"] = nullptr;
    else putIfSet(body, "description", c.description);
    if (c.clearTotalWorth) body["total_worth"] = nullptr;
    else putIfSet(body, "total_worth", c.totalWorth);
    putIfSet(body, "status", c.status);
    return body;
}

// An empty change set is posted too, as a body with just the two ids, so a caller that wants to
// avoid that tests Changes::empty first, as the edit form does.
void CustomOrderModel::update(QObject* context, int64_t businessId, int64_t orderId, const Changes& changes, Done done) {
    ApiService(context).post(QStringLiteral("custom_orders/update"), updateBody(businessId, orderId, changes), std::move(done));
}

void CustomOrderModel::remove(QObject* context, int64_t businessId, int64_t orderId, Done done) {
    ApiService(context).post(QStringLiteral("custom_orders/delete"), Json{{"id", orderId}, {"business_id", businessId}},
                             std::move(done));
}

void CustomOrderModel::show(QObject* context, int64_t businessId, int64_t orderId, Done done) {
    ApiService(context).post(QStringLiteral("custom_orders/show"), Json{{"id", orderId}, {"business_id", businessId}},
                             std::move(done));
}

void CustomOrderModel::fetchCustomOrders(QObject* context, int64_t businessId, std::function<void(const ApiResponse&)> done, int page,
                                         const QString& search) {
    Json body{{"business_id", businessId}, {"status", "ongoing"}, {"per_page", kPageSize}, {"page", page}};
    // A search of blanks alone counts as no search, and the key is left out.
    if (!search.trimmed().isEmpty()) body["search"] = search.trimmed().toStdString();
    ApiService(context).post(QStringLiteral("custom_orders/list"), body, std::move(done));
}

}  // namespace app
