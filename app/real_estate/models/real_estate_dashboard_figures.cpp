/*
 * Reads a loosely typed JSON summary into plain figures and words two of them as percentages.
 * read() picks the object that holds the figures and walks its blocks through figMember(), which
 * answers null for whatever is missing, so no step needs its own check. Amounts then go through
 * parseDouble() and texts through figText(), and a partial answer still gives a complete struct.
 */
#include "real_estate/models/real_estate_dashboard_figures.h"

#include "real_estate/models/real_estate_reading.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/utils.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// Returns a reference into `o`, or to one shared null value, so lookups can be chained through
// missing blocks. The result must not outlive the JSON it came from.
const Json& figMember(const Json& o, const char* key) {
    static const Json none;
    if (!o.is_object()) return none;
    const auto it = o.find(key);
    return it == o.end() ? none : *it;
}

// Values other than text are written as JSON: the number 12 becomes "12", and a missing value
// becomes an empty text.
QString figText(const Json& v) {
    if (v.is_null()) return {};
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    return QString::fromStdString(v.dump());
}

QString figShare(int64_t part, int64_t total, const char* word) {
    // Avoids dividing by zero; the word is left out too.
    if (total < 1) return QStringLiteral("0%");
    // 7 of 9 units is 77.8, shown as "78%". Each share is rounded by itself with halves going up,
    // so 1 and 7 of 8 show as 13% and 88%, which add up to 101.
    const double share = std::round(double(part) * 100.0 / double(total));
    return QString::number(share, 'f', 0) + QStringLiteral("% ") + QLatin1String(word);
}

}  // namespace

double RealEstateDashboardFigures::parseDouble(const Json& v) {
    if (v.is_null()) return 0;
    if (v.is_number()) return v.get<double>();
    bool ok = false;
    const double d = figText(v).trimmed().toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
}

QString RealEstateDashboardFigures::formatCurrency(double amount) { return real_estate::wholeMoney(amount); }

RealEstateDashboardFigures RealEstateDashboardFigures::read(const Json& body) {
    const Json& data = figMember(body, "data");
    // A "data" that is null counts as absent. One of another kind, such as [], is still taken as
    // the root, and then the amounts are 0 and the list is empty.
    const Json& root = data.is_null() ? body : data;
    const Utils u;
    RealEstateDashboardFigures f;
    const Json& p = figMember(root, "properties");
    f.properties = u.convertInt(figMember(p, "total"));
    f.unitsTotal = u.convertInt(figMember(p, "units_total"));
    f.unitsOccupied = u.convertInt(figMember(p, "units_occupied"));
    f.unitsVacant = u.convertInt(figMember(p, "units_vacant"));
    const Json& m = figMember(root, "current_month");
    f.paidCount = u.convertInt(figMember(m, "paid_count"));
    f.unpaidCount = u.convertInt(figMember(m, "unpaid_count"));
    f.partiallyPaidCount = u.convertInt(figMember(m, "partially_paid_count"));
    f.paidAmount = parseDouble(figMember(m, "paid_amount"));
    f.unpaidAmount = parseDouble(figMember(m, "unpaid_amount"));
    f.partiallyPaidAmount = parseDouble(figMember(m, "partially_paid_amount"));
    f.totalOutstandingDebt = parseDouble(figMember(root, "total_outstanding_debt"));
    const Json& overdue = figMember(root, "overdue_tenants");
    if (overdue.is_array())
        for (const Json& item : overdue) {
            OverdueTenantLine l;
            l.tenantName = figText(figMember(item, "tenant_name"));
            l.tenantPhone = figText(figMember(item, "tenant_phone"));
            l.propertyName = figText(figMember(item, "property_name"));
            l.unitName = figText(figMember(item, "unit_name"));
            l.agreedRent = parseDouble(figMember(item, "agreed_rent"));
            l.outstandingBalance = parseDouble(figMember(item, "outstanding_balance"));
            f.overdueTenants.append(l);
        }
    return f;
}

QString RealEstateDashboardFigures::occupancyLine() const { return figShare(unitsOccupied, unitsTotal, "occupancy"); }
QString RealEstateDashboardFigures::availableLine() const { return figShare(unitsVacant, unitsTotal, "available"); }

}  // namespace app
