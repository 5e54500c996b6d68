#pragma once
// The vocabulary of the report filters: the ten report periods, the order
// statuses, sources and sort orders with their wire values, and the sales
// report filter that the filter page returns and the results, printout and
// file read. The filter is made once and never changed.

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class BusinessUser;

enum class DateRangePreset { today, yesterday, thisWeek, lastWeek, thisMonth, lastMonth, last30Days, last90Days, thisYear, custom };
enum class OrderStatusFilter { pending, accepted, processing, deliveryAssigned, delivering, completed, failed, scheduled, ongoing };
enum class OrderSource { walkIn, walletCustomers, cash, bank, mobileMoney, externalPayment, customerApp, website };
enum class ReportSortBy { date, orderTotal, mostProductsBought };

struct ReportDateRange {
    QDateTime start;
    QDateTime end;
    bool operator==(const ReportDateRange& o) const { return start == o.start && end == o.end; }
};

// A set that keeps the order its members were added in.
template <class T>
class OrderedSet {
public:
    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> items) {
        for (T t : items) insert(t);
    }
    bool insert(T value) {
        if (items_.contains(value)) return false;
        items_.append(value);
        return true;
    }
    bool remove(T value) { return items_.removeOne(value); }
    bool contains(T value) const { return items_.contains(value); }
    int size() const { return int(items_.size()); }
    bool isEmpty() const { return items_.isEmpty(); }
    const QList<T>& values() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    bool operator==(const OrderedSet& o) const { return items_ == o.items_; }

private:
    QList<T> items_;
};

using QueryPairs = QList<QPair<QString, QString>>;

struct SalesReportFilter {
    OrderedSet<OrderSource> orderSources;
    OrderedSet<OrderStatusFilter> orderStatuses;
    ReportDateRange dateRange;
    std::shared_ptr<const BusinessUser> staffMember;
    std::optional<int64_t> customerUserId;
    std::optional<double> orderTotalMin;
    std::optional<double> orderTotalMax;
    ReportSortBy sortOrder = ReportSortBy::date;

    static constexpr int kAllSources = 8;
    static constexpr int kAllStatuses = 9;

    // The report query in its order, values as text (not yet encoded).
    QueryPairs toQueryParams(int64_t businessId) const;
    // The orders list's body for the same filter: the report query less
    // "sort_by", plus "status" "all" and "app_mode" "business"; business
    // id, member and customer ids as text, the bounds as real numbers' text.
    nlohmann::ordered_json toOrdersQuery(std::optional<int64_t> businessId) const;
    // The chosen lists as the back end takes them: "cash,bank".
    QString sourcesWire() const;
    QString statusesWire() const;
};

QString orderStatusWire(OrderStatusFilter status);
QString orderSourceWire(OrderSource source);
// "order_total", "products_count"; empty for date.
QString sortByWire(ReportSortBy sort);
QList<DateRangePreset> allDatePresets();
QList<OrderStatusFilter> allOrderStatuses();
QList<OrderSource> allOrderSources();

}  // namespace app

Q_DECLARE_METATYPE(app::SalesReportFilter)
