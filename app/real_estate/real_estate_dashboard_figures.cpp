/*
 * Turns the back end's dashboard answer into plain figures, and words two of them as share lines.
 * `read` walks the JSON through `member`, which answers a missing key or a wrong container with a
 * null, and `parseDouble` turns that null into 0. A partial answer therefore still fills the
 * record with what it holds. `occupancyLine` and `availableLine` work later from the stored unit
 * counts alone.
 */
#include "real_estate/real_estate_dashboard_figures.h"

#include "real_estate/real_estate_reading.h"
#include "services_and_utils/lenient_json.h"
#include "services_and_utils/utils.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// Returns a reference into `o`, or to one shared static null, so nothing is copied and the result
// is good only while `o` lives. A null is no object either, so lookups can be chained through
// absent levels.
const Json& member(const Json& o, const char* key) {
    static const Json none;
    if (!o.is_object()) return none;
    const auto it = o.find(key);
    return it == o.end() ? none : *it;
}

QString anyText(const Json& v) {
    if (v.is_null()) return {};
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    return QString::fromStdString(v.dump());
}

// Rounds to a whole percent: 7 of 8 is 87.5, shown as "88% occupancy". The early return for a
// total below 1 keeps the division from zero.
QString shareLine(int64_t part, int64_t total, const char* word) {
    if (total < 1) return QStringLiteral("0%");
    const double share = std::round(double(part) * 100.0 / double(total));
    return QString::number(share, 'f', 0) + QStringLiteral("% ") + QLatin1String(word);
}

}  // namespace

double RealEstateDashboardFigures::parseDouble(const Json& v) {
    if (v.is_null()) return 0;
    if (v.is_number()) return v.get<double>();
    bool ok = false;
    const double d = anyText(v).trimmed().toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
}

QString RealEstateDashboardFigures::formatCurrency(double amount) { return real_estate::wholeMoney(amount); }

RealEstateDashboardFigures RealEstateDashboardFigures::read(const Json& body) {
    const Json& data = member(body, "data");
    // Reads both shapes: figures wrapped in "data", or at the top level when "data" is absent or
    // null.
    const Json& root = data.is_null() ? body : data;
    const Utils u;
    RealEstateDashboardFigures f;
    const Json& p = member(root, "properties");
    f.properties = u.convertInt(member(p, "total"));
    f.unitsTotal = u.convertInt(member(p, "units_total"));
    f.unitsOccupied = u.convertInt(member(p, "units_occupied"));
    f.unitsVacant = u.convertInt(member(p, "units_vacant"));
    const Json& m = member(root, "current_month");
    f.paidCount = u.convertInt(member(m, "paid_count"));
    f.unpaidCount = u.convertInt(member(m, "unpaid_count"));
    f.partiallyPaidCount = u.convertInt(member(m, "partially_paid_count"));
    f.paidAmount = parseDouble(member(m, "paid_amount"));
    f.unpaidAmount = parseDouble(member(m, "unpaid_amount"));
    f.partiallyPaidAmount = parseDouble(member(m, "partially_paid_amount"));
    f.totalOutstandingDebt = parseDouble(member(root, "total_outstanding_debt"));
    const Json& overdue = member(root, "overdue_tenants");
    // Anything but an array leaves the list empty. An item that is no object still adds a line,
    // with empty texts and zero amounts.
    if (overdue.is_array())
        for (const Json& item : overdue) {
            OverdueTenantLine l;
            l.tenantName = anyText(member(item, "tenant_name"));
            l.tenantPhone = anyText(member(item, "tenant_phone"));
            l.propertyName = anyText(member(item, "property_name"));
            l.unitName = anyText(member(item, "unit_name"));
            l.agreedRent = parseDouble(member(item, "agreed_rent"));
            l.outstandingBalance = parseDouble(member(item, "outstanding_balance"));
            f.overdueTenants.append(l);
        }
    return f;
}

QString RealEstateDashboardFigures::occupancyLine() const { return shareLine(unitsOccupied, unitsTotal, "occupancy"); }
QString RealEstateDashboardFigures::availableLine() const { return shareLine(unitsVacant, unitsTotal, "available"); }

}  // namespace app
