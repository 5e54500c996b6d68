/*
 * Translates the sales report filter into two requests, a list of query pairs for the report and a
 * JSON body for the orders list, so that both select by the same conditions. Each choice becomes
 * its wire word through a switch, and the chosen sources and statuses are joined with commas in
 * the order they were added. A set that holds all its values is left out of the request, as is a
 * bound, member or customer that is not set. A condition added to one builder needs adding to the
 * other too.
 */
#include "reports/services/sales_report_filter.h"

#include "business_user/business_user.h"
#include "documents/report_figures.h"
#include "services_and_utils/support/number_text.h"

#include <nlohmann/json.hpp>

#include <QStringList>

namespace app {

QString orderStatusWire(OrderStatusFilter status) {
    switch (status) {
        case OrderStatusFilter::pending: return QStringLiteral("pending");
        case OrderStatusFilter::accepted: return QStringLiteral("accepted");
        case OrderStatusFilter::processing: return QStringLiteral("processing");
        case OrderStatusFilter::deliveryAssigned: return QStringLiteral("delivery_assigned");
        case OrderStatusFilter::delivering: return QStringLiteral("delivering");
        case OrderStatusFilter::completed: return QStringLiteral("completed");
        case OrderStatusFilter::failed: return QStringLiteral("failed");
        case OrderStatusFilter::scheduled: return QStringLiteral("scheduled");
        case OrderStatusFilter::ongoing: return QStringLiteral("ongoing");
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new status has no case.
    return {};
}

// The words are written out, not derived from the enumerator names: walletCustomers, for one, goes
// out as "entity_wallet".
QString orderSourceWire(OrderSource source) {
    switch (source) {
        case OrderSource::walkIn: return QStringLiteral("walk_in");
        case OrderSource::walletCustomers: return QStringLiteral("entity_wallet");
        case OrderSource::cash: return QStringLiteral("cash");
        case OrderSource::bank: return QStringLiteral("bank");
        case OrderSource::mobileMoney: return QStringLiteral("mobile_money");
        case OrderSource::externalPayment: return QStringLiteral("external_payment");
        case OrderSource::customerApp: return QStringLiteral("customer_app");
        case OrderSource::website: return QStringLiteral("website");
    }
    return {};
}

QString sortByWire(ReportSortBy sort) {
    switch (sort) {
        // Date order has no wire word; the empty text makes toQueryParams leave "sort_by" out.
        case ReportSortBy::date: return {};
        case ReportSortBy::orderTotal: return QStringLiteral("order_total");
        case ReportSortBy::mostProductsBought: return QStringLiteral("products_count");
    }
    return {};
}

QList<DateRangePreset> allDatePresets() {
    QList<DateRangePreset> out;
    // Counts from 0 up to custom, so custom must stay last and the enumerators must keep their
    // implicit values; a preset added after custom would be missing from the list.
    for (int i = 0; i <= int(DateRangePreset::custom); ++i) out << DateRangePreset(i);
    return out;
}

QList<OrderStatusFilter> allOrderStatuses() {
    QList<OrderStatusFilter> out;
    for (int i = 0; i <= int(OrderStatusFilter::ongoing); ++i) out << OrderStatusFilter(i);
    return out;
}

QList<OrderSource> allOrderSources() {
    QList<OrderSource> out;
    for (int i = 0; i <= int(OrderSource::website); ++i) out << OrderSource(i);
    return out;
}

QString SalesReportFilter::sourcesWire() const {
    QStringList parts;
    for (OrderSource s : orderSources) parts << orderSourceWire(s);
    return parts.join(QLatin1Char(','));
}

QString SalesReportFilter::statusesWire() const {
    QStringList parts;
    for (OrderStatusFilter s : orderStatuses) parts << orderStatusWire(s);
    return parts.join(QLatin1Char(','));
}

QueryPairs SalesReportFilter::toQueryParams(int64_t businessId) const {
    QueryPairs q;
    q.append({QStringLiteral("business_id"), QString::number(businessId)});
    q.append({QStringLiteral("start_date"), ReportFigures::isoDay(dateRange.start)});
    q.append({QStringLiteral("end_date"), ReportFigures::isoDay(dateRange.end)});
    // All eight sources chosen means no restriction, so the key is left out. The count stands for
    // the whole enum: with a ninth source and kAllSources still 8, picking eight of the nine would
    // drop the condition.
    if (orderSources.size() < kAllSources) q.append({QStringLiteral("order_source"), sourcesWire()});
    if (orderStatuses.size() < kAllStatuses) q.append({QStringLiteral("order_status"), statusesWire()});
    if (staffMember && staffMember->userId)
        q.append({QStringLiteral("created_by_user_id"), QString::number(*staffMember->userId)});
    if (customerUserId) q.append({QStringLiteral("customer_id"), QString::number(*customerUserId)});
    // Presence decides, not the value, so a minimum of 0 is still sent.
    if (orderTotalMin) q.append({QStringLiteral("min_order_total"), realToText(*orderTotalMin)});
    if (orderTotalMax) q.append({QStringLiteral("max_order_total"), realToText(*orderTotalMax)});
    const QString sort = sortByWire(sortOrder);
    if (!sort.isEmpty()) q.append({QStringLiteral("sort_by"), sort});
    return q;
}

nlohmann::ordered_json SalesReportFilter::toOrdersQuery(std::optional<int64_t> businessId) const {
    nlohmann::ordered_json q = nlohmann::ordered_json::object();
    // Without a business the key stays and holds JSON null, whereas toQueryParams cannot be called
    // without an id.
    q["business_id"] = businessId ? nlohmann::ordered_json(std::to_string(*businessId)) : nlohmann::ordered_json();
    q["status"] = "all";
    q["app_mode"] = "business";
    q["start_date"] = ReportFigures::isoDay(dateRange.start).toStdString();
    q["end_date"] = ReportFigures::isoDay(dateRange.end).toStdString();
    if (orderSources.size() < kAllSources) q["order_source"] = sourcesWire().toStdString();
    if (orderStatuses.size() < kAllStatuses) q["order_status"] = statusesWire().toStdString();
    if (staffMember && staffMember->userId) q["created_by_user_id"] = std::to_string(*staffMember->userId);
    if (customerUserId) q["customer_id"] = std::to_string(*customerUserId);
    if (orderTotalMin) q["min_order_total"] = realToText(*orderTotalMin).toStdString();
    if (orderTotalMax) q["max_order_total"] = realToText(*orderTotalMax).toStdString();
    return q;
}

}  // namespace app
