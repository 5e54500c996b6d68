#pragma once
// The landlord's summary answer read for the dashboard's four blocks: the
// figures live under "data" when present, else at the top level; whole
// numbers and amounts that cannot be read count as 0.

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>

#include <cstdint>

namespace app {

struct OverdueTenantLine {
    QString tenantName, tenantPhone, propertyName, unitName;
    double agreedRent = 0, outstandingBalance = 0;
};

struct RealEstateDashboardFigures {
    int64_t properties = 0, unitsTotal = 0, unitsOccupied = 0, unitsVacant = 0;
    int64_t paidCount = 0, unpaidCount = 0, partiallyPaidCount = 0;
    double paidAmount = 0, unpaidAmount = 0, partiallyPaidAmount = 0;
    double totalOutstandingDebt = 0;
    QList<OverdueTenantLine> overdueTenants;

    static RealEstateDashboardFigures read(const nlohmann::ordered_json& body);
    // Any value as an amount: absent 0, a number as it is, a text parsed.
    static double parseDouble(const nlohmann::ordered_json& value);
    // "#,###": the nearest whole number with commas.
    static QString formatCurrency(double amount);
    // "78% occupancy" / "22% available"; "0%" without units.
    QString occupancyLine() const;
    QString availableLine() const;
};

}  // namespace app
