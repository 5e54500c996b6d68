/*
 * Builds the request paths for a day's report and for the quick summary, sends them through
 * ApiService and hands the caller either a result or an error text. A full report is unwrapped
 * from its envelope, then read section by section into the model, with the smaller parsers called
 * from parseEODReportData. The quick summary skips the model and is passed on as JSON. Preferences
 * travel as one JSON string under a single PrefsService key. The replaceable clock is the only
 * state held here, and it decides which day the quick summary asks for.
 */
#include "end_of_day_report/eod_report_service.h"

#include "end_of_day_report/eod_json_reading.h"
#include "services_and_utils/answer_reader.h"
#include "services_and_utils/api_service.h"
#include "services_and_utils/prefs_service.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>

#include <algorithm>

namespace app {

using namespace eodjson;

namespace eod_report_service_cpp {

// Built on first use and returned by reference, so setClock can replace what now() reads. It
// starts as an empty function, which now() takes to mean the system clock.
std::function<QDateTime()>& clock() {
    static std::function<QDateTime()> c;
    return c;
}

// Gives only the names, for debug output: an object with "summary" and "top_staff" gives
// "[summary, top_staff]", and anything that is not an object gives "[]".
QString keysOf(const Json& o) {
    QStringList keys;
    if (o.is_object())
        for (const auto& [k, v] : o.items()) keys << QString::fromStdString(k);
    return QLatin1Char('[') + keys.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Back ends write an empty map as []: such a value reads as the key missing.
const Json* objectOrNone(const Json& o, const char* key) {
    // An empty array counts as missing, but any other value that is not an object is an error:
    // "expenses": [] gives nullptr, while "expenses": [1] throws ReadError.
    const Json* v = present(o, key);
    if (!v) return nullptr;
    if (v->is_array() && v->empty()) return nullptr;
    if (!v->is_object()) throw ReadError{QStringLiteral("\"%1\" is not an object").arg(QLatin1String(key))};
    return v;
}

// Runs `f` on the event loop, skipped once the context is gone.
void later(QObject* context, std::function<void()> f) {
    // Without a context there is nothing to queue on, so `f` runs before this function returns.
    // With one, it runs only after control is back in the event loop.
    if (!context) {
        f();
        return;
    }
    QMetaObject::invokeMethod(context, std::move(f), Qt::QueuedConnection);
}

}  // namespace eod_report_service_cpp

using namespace eod_report_service_cpp;

EODReportService& EODReportService::instance() {
    static EODReportService service;
    return service;
}

void EODReportService::setClock(std::function<QDateTime()> c) { clock() = std::move(c); }

// The first call fetches the stored function, the second one runs it.
QDateTime EODReportService::now() { return clock() ? clock()() : QDateTime::currentDateTime(); }

// Returns a copy, and never fails: {"data": {"summary": {}}} gives the inner object, while
// {"data": []} gives the whole body, because that "data" is not an object.
Json EODReportService::unwrapReport(const Json& body) {
    if (!body.is_object()) return Json::object();
    const auto it = body.find("data");
    if (it != body.end() && it->is_object()) return *it;
    return body;
}

std::optional<EODMarginAnalysis> EODReportService::parseMarginAnalysis(const Json& object, QString* error) {
    return guardedRead<EODMarginAnalysis>(object, error, "the margin analysis", [&] {
        EODMarginAnalysis m;
        m.totalRevenue = realOf(object, {"total_revenue"});
        m.totalCost = realOf(object, {"total_cost"});
        m.grossProfit = realOf(object, {"gross_profit"});
        m.marginPercentage = realOf(object, {"margin_percentage"});
        // Only a JSON true counts; a missing key, 1 or "true" gives false. The type is tested
        // first because get<bool>() throws on a value that is not a boolean.
        const Json* has = present(object, "has_cost_price_data");
        m.hasCostPriceData = has && has->is_boolean() && has->get<bool>();
        // A missing or non-array list leaves productMargins as it was built, while the entries of
        // a real list each go through requireObject before their fields are read.
        if (const Json* list = present(object, "product_margins"); list && list->is_array())
            for (const Json& e : *list) {
                requireObject(e, "a product margin");
                EODProductMargin pm;
                // Without a name in the entry, the default from EODProductMargin stays.
                pm.productName = textOf(e, {"product_name"}).value_or(pm.productName);
                pm.profit = realOf(e, {"profit"});
                pm.marginPercentage = realOf(e, {"margin_percentage"});
                m.productMargins.append(pm);
            }
        return m;
    });
}

std::optional<EODStockTransfersSummary> EODReportService::parseStockTransfers(const Json& object, QString* error) {
    return guardedRead<EODStockTransfersSummary>(object, error, "the stock transfers", [&] {
        EODStockTransfersSummary s;
        s.incomingCount = wholeOf(object, {"incoming_count"});
        s.outgoingCount = wholeOf(object, {"outgoing_count"});
        s.incomingValue = realOf(object, {"incoming_value"});
        s.outgoingValue = realOf(object, {"outgoing_value"});
        s.recent = listOf<StockTransfer>(object, "recent");
        return s;
    });
}

std::optional<EODReportData> EODReportService::parseEODReportData(const Json& report, const QDateTime& date, QString* error) {
    return guardedRead<EODReportData>(report, error, "the report", [&] {
        qDebug().noquote() << "EOD Report data keys: " + keysOf(report);
        EODReportData d;
        // With no "summary" section, the report object itself is read as the summary, so figures
        // may also stand at the top level.
        const Json* summary = objectOrNone(report, "summary");
        if (summary) qDebug().noquote() << "EOD Summary keys: " + keysOf(*summary);
        QString why;
        d.summary = orRaise(EODSummaryStats::fromJson(summary ? *summary : report, &why), why);
        d.topProducts = listOf<EODTopProduct>(report, "top_products");
        d.topStaff = listOf<EODTopStaff>(report, "top_staff");
        if (const Json* e = objectOrNone(report, "expenses")) d.expenses = orRaise(EODExpensesSummary::fromJson(*e, &why), why);
        if (const Json* s = objectOrNone(report, "stock_transfers")) d.stockTransfers = orRaise(parseStockTransfers(*s, &why), why);
        // A "pending_orders" value that is not an array is passed over, unlike "expenses" or
        // "stock_transfers", where objectOrNone throws on a wrong type.
        if (const Json* orders = present(report, "pending_orders"); orders && orders->is_array())
            for (const Json& o : *orders) {
                requireObject(o, "a pending order");
                d.pendingOrders.append(orRaise(OrderModel::fromJson(o, &why), why));
            }
        // A margin analysis in the report wins. Without one (an empty array included), it is
        // worked out from the top products if at least one has cost data; otherwise the field
        // keeps its default. This has to come after topProducts is filled.
        if (const Json* m = objectOrNone(report, "margin_analysis")) {
            d.marginAnalysis = orRaise(parseMarginAnalysis(*m, &why), why);
        } else if (std::any_of(d.topProducts.begin(), d.topProducts.end(), [](const EODTopProduct& p) { return p.hasCostData(); })) {
            d.marginAnalysis = EODMarginAnalysis::calculate(d.topProducts);
        }
        // A value of another type is ignored here rather than raised as an error.
        if (const Json* c = present(report, "custom_orders"); c && c->is_object())
            d.customOrders = orRaise(EODCustomOrdersSummary::fromJson(*c, &why), why);
        // The day is the one the caller asked for, not one read from the answer.
        d.selectedDate = date;
        return d;
    });
}

void EODReportService::fetchEODReport(QObject* context, std::optional<int64_t> businessId, const QDateTime& date,
                                      std::function<void(const EODReportFetch&)> done) {
    if (!businessId) {
        // Goes through later(), so a caller with a context hears of the failure after this
        // function has returned, as it would with a real request.
        later(context, [done] { done({nullptr, QStringLiteral("no business is open")}); });
        return;
    }
    // Only the calendar day is sent; the time of day in `date` has no effect.
    const QString path = QStringLiteral("reports/end_of_day?business_id=") + QString::number(*businessId) +
                         QStringLiteral("&date=") + date.date().toString(QStringLiteral("yyyy-MM-dd"));
    // `done` and `date` are captured by value, since the answer may arrive after this function's
    // own variables are gone.
    ApiService(context).get(path, [done, date](const ApiResponse& r) {
        if (!r.succeeded() || !r.hasData()) {
            done({nullptr, AnswerReader::record(r).errorText()});
            return;
        }
        QString why;
        auto data = parseEODReportData(unwrapReport(r.data()), date, &why);
        if (!data) {
            qDebug().noquote() << "EODReportService.fetchEODReport error: " + why;
            done({nullptr, why});
            return;
        }
        // Moved into a shared const object, so copies of the result share one report that their
        // holders cannot change.
        done({std::make_shared<const EODReportData>(std::move(*data)), QString()});
    });
}

void EODReportService::fetchQuickSummary(QObject* context, std::optional<int64_t> businessId,
                                         std::function<void(const EODSummaryFetch&)> done) {
    if (!businessId) {
        later(context, [done] { done({nullptr, QStringLiteral("no business is open")}); });
        return;
    }
    // The day comes from now(), so a clock set with setClock also changes this request.
    const QString path = QStringLiteral("reports/end_of_day/summary?business_id=") + QString::number(*businessId) +
                         QStringLiteral("&date=") + now().date().toString(QStringLiteral("yyyy-MM-dd"));
    ApiService(context).get(path, [done](const ApiResponse& r) {
        const AnswerReader read = AnswerReader::record(r);
        if (!read.ok()) {
            done({nullptr, read.errorText()});
            return;
        }
        const Json& body = read.value();
        // A missing or empty-array "data" falls back to the whole body, and an object is used
        // itself. Anything else is an error: {"data": "x"} fails here, although unwrapReport would
        // return the body for it.
        const Json* data = present(body, "data");
        if (data && data->is_array() && data->empty()) data = nullptr;
        if (data && !data->is_object()) {
            qDebug().noquote() << "fetchQuickSummary error: \"data\" is not an object";
            done({nullptr, QStringLiteral("\"data\" is not an object")});
            return;
        }
        // The JSON is copied because `data` and `body` do not outlive this lambda.
        done({std::make_shared<const Json>(data ? *data : body), QString()});
    });
}

EODReportPreferences EODReportService::loadPreferences() {
    if (!PrefsService::instance()) {
        qDebug().noquote() << QStringLiteral("loadPreferences error: ") + QLatin1String(PrefsService::kNotInitialized);
        return {};
    }
    const auto text = PrefsService::getString(QLatin1String(kPreferencesKey));
    if (!text || text->isEmpty()) return {};
    // The last argument turns exceptions off, so bad text yields a discarded value instead of a
    // throw. `why` starts with the message for that case, and fromJson is given it to report its
    // own.
    const Json j = Json::parse(text->toStdString(), nullptr, false);
    QString why = QStringLiteral("the stored text is not JSON");
    if (!j.is_discarded())
        if (auto p = EODReportPreferences::fromJson(j, &why)) return *p;
    qDebug().noquote() << "loadPreferences error: " + why;
    return {};
}

void EODReportService::savePreferences(const EODReportPreferences& preferences,
                                       std::function<void(bool ok, const QString& error)> done) {
    // The text is made before the store is called, so later changes to the caller's preferences do
    // not reach this write.
    const QString text = QString::fromStdString(preferences.toJson().dump());
    PrefsService::setString(QLatin1String(kPreferencesKey), text, [done](bool ok, const QString& error) {
        if (!ok) qDebug().noquote() << "savePreferences error: " + error;
        // `done` is empty by default, and calling an empty std::function would throw.
        if (done) done(ok, error);
    });
}

}  // namespace app
