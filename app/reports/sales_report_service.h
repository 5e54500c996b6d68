#pragma once
// The sales report's two back-end calls and its labels: the detailed report
// for a filter, the employees for the sales-person choice, the range each
// report period stands for (on an injectable clock) and the one-line
// summaries of the chosen statuses and sources. Stateless. Both calls tell
// a failure from an empty answer.

#include "reports/services/sales_report_filter.h"

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace app {

class BusinessUser;

struct SalesReportFetch {
    bool failed = false;
    QString error;  // the failure's text
    // The object under "data"; none without a business. An empty answer is
    // an empty object.
    std::shared_ptr<const nlohmann::ordered_json> report;
};

struct EmployeesFetch {
    bool failed = false;
    QString error;
    QList<std::shared_ptr<const BusinessUser>> employees;
};

class SalesReportService {
public:
    using Clock = std::function<QDateTime()>;

    static ReportDateRange getDateRangeFromPreset(DateRangePreset preset);
    static QString getDatePresetName(DateRangePreset preset);
    static QString getOrderStatusName(OrderStatusFilter status);
    static QString getOrderSourceName(OrderSource source);
    static QString getSortByName(ReportSortBy sort);
    static QString getOrderStatusesSummary(const OrderedSet<OrderStatusFilter>& statuses);
    static QString getOrderSourcesSummary(const OrderedSet<OrderSource>& sources);

    // "business_id=7&start_date=...": values percent-encoded as URI components.
    static QString encodeQuery(const QueryPairs& query);

    // GET "reports/sales/detailed?" + the encoded filter. Without a business
    // no request is made and no report is given.
    static void fetchSalesReport(QObject* context, std::optional<int64_t> businessId, const SalesReportFilter& filter,
                                 std::function<void(const SalesReportFetch&)> done);
    // POST "business_users/list" (employee mode, 100 a page, first page only).
    static void fetchEmployees(QObject* context, std::optional<int64_t> businessId,
                               std::function<void(const EmployeesFetch&)> done);

    // The present local time; tests fix it.
    static void setClock(Clock clock);
    static QDateTime now();
};

}  // namespace app
