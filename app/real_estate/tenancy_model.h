#pragma once
// A unit let to a tenant, with the let unit, its property and the tenant as
// the back end nests them, and (for a single tenancy) its invoices.

#include "real_estate/tenancy_invoice_model.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class PropertyUnitParent {
public:
    std::optional<int64_t> id;
    std::optional<QString> name;
    static std::optional<PropertyUnitParent> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
};

class TenancyPropertyUnit {
public:
    std::optional<int64_t> id;
    std::optional<QString> name;
    std::shared_ptr<const PropertyUnitParent> property;
    static std::optional<TenancyPropertyUnit> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
};

class TenantUser {
public:
    std::optional<int64_t> id;
    std::optional<QString> name;
    static std::optional<TenantUser> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
};

class TenancyModel {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> propertyUnitId;
    std::optional<int64_t> userId;
    std::optional<QString> startDate;
    std::optional<QString> endDate;
    std::optional<double> agreedRent;
    std::optional<int64_t> paymentDay;
    std::optional<double> depositAmount;
    std::optional<QString> nextPaymentDate;
    bool enforcePaymentBeforeService = false;
    std::optional<QString> status;
    std::optional<QString> notes;
    std::optional<double> outstandingBalance;
    std::shared_ptr<const TenancyPropertyUnit> propertyUnit;
    std::shared_ptr<const TenantUser> user;
    std::optional<QList<TenancyInvoiceModel>> tenancyInvoices;

    static std::optional<TenancyModel> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    QString statusLabel() const;
    static QString statusLabelOf(const std::optional<QString>& status);
    // The nine keys of a tenancy's create body; no id and no status.
    nlohmann::ordered_json toJson() const;
    // "Unknown Tenant" without a tenant name.
    QString tenantName() const;
    // Property name, " - ", unit name (each empty when absent).
    QString placeLine() const;
};

}  // namespace app
