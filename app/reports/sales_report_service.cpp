/*
 * Turns the sales report's filter choices into date ranges, labels and requests, and turns the
 * answers into fetch results. The date ranges read the time through now(), which uses a
 * replaceable clock and falls back to the system's. The filter's pairs pass through encodeQuery()
 * into the report's address. Both fetches hand their outcome to a callback: a failure carries its
 * text, and a call without a business answers at once with a default result.
 */
#include "reports/sales_report_service.h"

#include "business_user/business_user.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QStringList>
#include <QUrl>

namespace app {

namespace {

// The clock lives inside the function, so it exists whenever it is first asked for, whatever the
// order in which other statics are set up. It starts empty, which means the system clock.
SalesReportService::Clock& salesReportClock() {
    static SalesReportService::Clock clock;
    return clock;
}

// Presets step by calendar days in local time: a day the clocks change is
// 23 or 25 hours long.
QDateTime salesReportMidnight(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

}  // namespace

// The clock is shared by the whole program, so a test that sets one should end by passing an empty
// Clock, which brings the system time back.
void SalesReportService::setClock(Clock clock) { salesReportClock() = std::move(clock); }

QDateTime SalesReportService::now() {
    return salesReportClock() ? salesReportClock()() : QDateTime::currentDateTime();
}

// The clock is read once, so both ends of a range belong to the same moment even around midnight.
// Periods still running end at now; finished ones end at 23:59:59 of their last day. On Wednesday
// 15 May at 14:30, thisWeek starts on Monday 13 May, lastWeek runs from 6 May to 12 May, and
// lastMonth from 1 April to 30 April.
ReportDateRange SalesReportService::getDateRangeFromPreset(DateRangePreset preset) {
    const QDateTime now = SalesReportService::now();
    const QDate day = now.date();
    const QDateTime today = salesReportMidnight(day);
    const int weekday = day.dayOfWeek();  // Monday 1 ... Sunday 7
    // Weeks start on Monday. On a Sunday, day 7, this goes back six days, so Sunday closes its
    // week and does not open a new one.
    const QDate monday = day.addDays(-(weekday - 1));
    const QDateTime firstOfMonth(QDate(day.year(), day.month(), 1), QTime(0, 0));
    switch (preset) {
        case DateRangePreset::today: return {today, now};
        case DateRangePreset::yesterday: {
            const QDate yesterday = day.addDays(-1);
            return {salesReportMidnight(yesterday), QDateTime(yesterday, QTime(23, 59, 59))};
        }
        case DateRangePreset::thisWeek: return {salesReportMidnight(monday), now};
        case DateRangePreset::lastWeek:
            return {salesReportMidnight(monday.addDays(-7)), QDateTime(monday.addDays(-1), QTime(23, 59, 59))};
        case DateRangePreset::thisMonth: return {firstOfMonth, now};
        case DateRangePreset::lastMonth: {
            // Stepping back from the 1st never meets a missing day, as 31 March would in February,
            // and from January it lands on 1 December of the year before.
            const QDate previous = firstOfMonth.date().addMonths(-1);
            // One second before this month's first midnight is the last day of the previous month,
            // whether that has 28 or 31 days.
            return {QDateTime(previous, QTime(0, 0)), firstOfMonth.addSecs(-1)};
        }
        // The start keeps the present time of day: at 14:30 on 15 May the range opens at 14:30 on
        // 15 April, not at midnight.
        case DateRangePreset::last30Days: return {now.addDays(-30), now};
        case DateRangePreset::last90Days: return {now.addDays(-90), now};
        case DateRangePreset::thisYear:
            return {QDateTime(QDate(now.date().year(), 1, 1), QTime(0, 0)), now};
        // A custom period has no dates of its own here, so it gets the same range as the last 30
        // days.
        case DateRangePreset::custom: return {now.addDays(-30), now};
    }
    // Reached only by a value outside the enumerators; the switch has no default, which lets a
    // compiler warn when a new preset is left out.
    return {today, now};
}

QString SalesReportService::getDatePresetName(DateRangePreset preset) {
    const auto& t = translation();
    switch (preset) {
        case DateRangePreset::today: return t.today();
        case DateRangePreset::yesterday: return t.yesterday();
        case DateRangePreset::thisWeek: return t.thisWeek();
        case DateRangePreset::lastWeek: return t.lastWeek();
        case DateRangePreset::thisMonth: return t.thisMonth();
        case DateRangePreset::lastMonth: return t.lastMonth();
        case DateRangePreset::last30Days: return t.last30Days();
        case DateRangePreset::last90Days: return t.last90Days();
        case DateRangePreset::thisYear: return t.thisYear();
        case DateRangePreset::custom: return t.customRange();
    }
    return {};
}

QString SalesReportService::getOrderStatusName(OrderStatusFilter status) {
    const auto& t = translation();
    switch (status) {
        case OrderStatusFilter::pending: return t.pendingOrders();
        case OrderStatusFilter::accepted: return t.acceptedOrders();
        case OrderStatusFilter::processing: return t.processingOrders();
        case OrderStatusFilter::deliveryAssigned: return t.deliveryAssignedOrders();
        case OrderStatusFilter::delivering: return t.deliveringOrders();
        case OrderStatusFilter::completed: return t.completedOrders();
        case OrderStatusFilter::failed: return t.failedOrders();
        case OrderStatusFilter::scheduled: return t.scheduledOrders();
        // The same English text in every language.
        case OrderStatusFilter::ongoing: return QStringLiteral("Ongoing");
    }
    return {};
}

QString SalesReportService::getOrderSourceName(OrderSource source) {
    const auto& t = translation();
    switch (source) {
        case OrderSource::walkIn: return t.walkInOrders();
        case OrderSource::walletCustomers: return t.walletCustomerOrders();
        // These two read the same English text in every language.
        case OrderSource::cash: return QStringLiteral("Cash");
        case OrderSource::bank: return t.bankOrders();
        case OrderSource::mobileMoney: return QStringLiteral("Mobile Money");
        case OrderSource::externalPayment: return t.externalPaymentOrders();
        case OrderSource::customerApp: return t.customerAppOrders();
        case OrderSource::website: return t.websiteOrders();
    }
    return {};
}

QString SalesReportService::getSortByName(ReportSortBy sort) {
    const auto& t = translation();
    switch (sort) {
        case ReportSortBy::date: return t.datePeriod();
        case ReportSortBy::orderTotal: return t.orderTotal();
        case ReportSortBy::mostProductsBought: return t.mostProductsBought();
    }
    return {};
}

QString SalesReportService::getOrderStatusesSummary(const OrderedSet<OrderStatusFilter>& statuses) {
    if (statuses.size() >= 7) return translation().allStatuses();
    if (statuses.size() == 1) return getOrderStatusName(statuses.values().first());
    // This count is English in every language, and an empty set reads "0 statuses".
    return QString::number(statuses.size()) + QStringLiteral(" statuses");
}

QString SalesReportService::getOrderSourcesSummary(const OrderedSet<OrderSource>& sources) {
    if (sources.size() == SalesReportFilter::kAllSources) return translation().allOrders();
    if (sources.size() == 1) return getOrderSourceName(sources.values().first());
    return QString::number(sources.size()) + QStringLiteral(" sources");
}

// Values are encoded so that a space becomes %20 and an "&" becomes %26 and cannot start a new
// pair. The characters listed as exceptions stay as they are. Keys are written unencoded, so they
// must be plain names.
QString SalesReportService::encodeQuery(const QueryPairs& query) {
    QStringList pairs;
    for (const auto& [key, value] : query)
        pairs << key + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArrayLiteral("!~*'()")));
    return pairs.join(QLatin1Char('&'));
}

void SalesReportService::fetchSalesReport(QObject* context, std::optional<int64_t> businessId,
                                          const SalesReportFilter& filter,
                                          std::function<void(const SalesReportFetch&)> done) {
    // Without a business, `done` runs before this method returns, with failed false and a null
    // report. The caller must test the report before reading it, as a false `failed` alone does
    // not promise one.
    if (!businessId) {
        done({});
        return;
    }
    const QString path = QStringLiteral("reports/sales/detailed?") + encodeQuery(filter.toQueryParams(*businessId));
    ApiService(context).get(path, [done](const ApiResponse& r) {
        SalesReportFetch out;
        // The report is the object under "data"; a missing or null "data"
        // is an answer that was not read, never an empty report. An empty
        // list there is an empty map (an empty report).
        const AnswerReader read = AnswerReader::record(r, "data");
        if (!read.ok()) {
            out.failed = true;
            out.error = read.errorText();
            qDebug().noquote() << QStringLiteral("Error fetching sales report: ") + out.error;
            done(out);
            return;
        }
        // The reader ends with this callback, so the report is put in a shared object that the
        // receiver can keep.
        out.report = std::make_shared<const nlohmann::ordered_json>(read.value());
        done(out);
    });
}

void SalesReportService::fetchEmployees(QObject* context, std::optional<int64_t> businessId,
                                        std::function<void(const EmployeesFetch&)> done) {
    // This result has failed false and no employees, the same as for a business whose list is
    // empty; a caller that must tell them apart has to check the id itself.
    if (!businessId) {
        done({});
        return;
    }
    // The business id is sent as text, not as a number.
    nlohmann::ordered_json body{{"business_id", std::to_string(*businessId)}, {"employee_mode", true}, {"per_page", 100}};
    ApiService(context).post(QStringLiteral("business_users/list"), body, [done](const ApiResponse& r) {
        EmployeesFetch out;
        // The people are the list under "data"; any other answer is an
        // error to show, never an empty staff.
        const AnswerReader read = AnswerReader::list(r, "data");
        if (!read.ok()) {
            out.failed = true;
            out.error = read.errorText();
            qDebug().noquote() << QStringLiteral("Error fetching employees: ") + out.error;
            done(out);
            return;
        }
        // One unreadable row does not fail the fetch: it is logged and skipped. With 20 rows and
        // one of them bad, the caller gets 19 employees and no error.
        for (const auto& row : readRows<BusinessUser>(read.value())) {
            if (row.readable()) out.employees << std::make_shared<const BusinessUser>(*row.record);
            else qDebug().noquote() << QStringLiteral("Error fetching employees: ") + row.unreadable;
        }
        done(out);
    });
}

}  // namespace app
