/*
 * Turns the back end's JSON for the detailed sales report into a SalesReportAnswer, tolerating
 * missing or oddly typed parts. Lookups go through salesAnswerAt, which answers a JSON null
 * instead of throwing, and the number and name readers are handed that null like any other value.
 * Single objects that are missing leave their defaults in place, while list rows are kept, marked
 * or counted one by one.
 */
#include "reports/services/sales_report_answer.h"

#include "documents/report_figures.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/date_service.h"

#include <nlohmann/json.hpp>

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// Returns a reference into object, or to one shared static null, so object must outlive the
// result; a temporary would leave it dangling. Anything but an object reads as having no keys.
const Json& salesAnswerAt(const Json& object, const char* key) {
    static const Json none;
    if (!object.is_object()) return none;
    const auto it = object.find(key);
    return it == object.end() ? none : *it;
}

// An object, or none (an empty list stands for an empty map on some back ends).
const Json* salesAnswerObject(const Json& object, const char* key) {
    const Json& v = salesAnswerAt(object, key);
    return v.is_object() ? &v : nullptr;
}

}  // namespace

// Text is taken out first because dump would keep its JSON quotes; an empty text stays empty and
// does not become "Unknown". Other values go through dump, so 42 becomes "42".
QString SalesReportAnswer::nameOf(const Json& value) {
    if (value.is_null()) return QStringLiteral("Unknown");
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

QString SalesReportAnswer::unreadableRowText() { return QStringLiteral("This row could not be read"); }

SalesReportAnswer SalesReportAnswer::fromJson(const Json& data) {
    SalesReportAnswer a;
    if (const Json* s = salesAnswerObject(data, "summary")) {
        a.summary.totalSales = ReportFigures::parseDouble(salesAnswerAt(*s, "total_sales"));
        a.summary.totalOrders = ReportFigures::parseInt(salesAnswerAt(*s, "total_orders"));
        a.summary.successfulOrders = ReportFigures::parseInt(salesAnswerAt(*s, "successful_orders"));
        a.summary.failedOrders = ReportFigures::parseInt(salesAnswerAt(*s, "failed_orders"));
        a.summary.averageOrderValue = ReportFigures::parseDouble(salesAnswerAt(*s, "average_order_value"));
    }
    if (const Json* b = salesAnswerObject(data, "best_performer"))
        a.bestPerformer = BestPerformer{nameOf(salesAnswerAt(*b, "employee_name")),
                                        ReportFigures::parseDouble(salesAnswerAt(*b, "total_sales"))};
    if (const Json* m = salesAnswerObject(data, "most_bought_product"))
        a.mostBoughtProduct = MostBoughtProduct{nameOf(salesAnswerAt(*m, "product_name")),
                                                ReportFigures::parseInt(salesAnswerAt(*m, "quantity_sold"))};
    AnswerReader::forEachRow(salesAnswerAt(data, "daily_sales"), [&a](const Json& d) {
        const Json& date = salesAnswerAt(d, "date");
        // A row that is no object gives a null date here, so it ends in the same count as a row
        // whose date does not parse.
        const auto when = date.is_string() ? DateService::parseToLocal(QString::fromStdString(date.get<std::string>()))
                                           : std::nullopt;
        // A day that does not read is never drawn as another day.
        if (!d.is_object() || !when) return void(++a.unreadableDays);
        a.dailySales.append({*when, ReportFigures::parseDouble(salesAnswerAt(d, "total"))});
    });
    AnswerReader::forEachRow(salesAnswerAt(data, "top_products"), [&a](const Json& p) {
        // The non-empty last field is what makes readable() false; good rows pass an empty one.
        if (!p.is_object()) return a.topProducts.append({unreadableRowText(), 0, 0, QStringLiteral("not an object")});
        a.topProducts.append({nameOf(salesAnswerAt(p, "product_name")), ReportFigures::parseInt(salesAnswerAt(p, "quantity_sold")),
                              ReportFigures::parseDouble(salesAnswerAt(p, "total_revenue")), QString()});
    });
    AnswerReader::forEachRow(salesAnswerAt(data, "sales_by_employee"), [&a](const Json& e) {
        if (!e.is_object()) return a.salesByEmployee.append({unreadableRowText(), 0, 0, QStringLiteral("not an object")});
        // The amount comes before the count here, the reverse of TopProduct; the values go in by
        // position, so they must follow the struct.
        a.salesByEmployee.append({nameOf(salesAnswerAt(e, "employee_name")),
                                  ReportFigures::parseDouble(salesAnswerAt(e, "total_sales")),
                                  ReportFigures::parseInt(salesAnswerAt(e, "order_count")), QString()});
    });
    return a;
}

}  // namespace app
