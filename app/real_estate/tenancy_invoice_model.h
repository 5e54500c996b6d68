/*
 * Holds the invoice as a tree of small records: invoice to tenancy, tenancy to unit and user, unit
 * to property, and invoice to payments with their methods. Each `fromJson` fills one level and
 * calls the next. An empty optional or null pointer means the value was not given, so readers test
 * before use. Nested records are shared and const: copying an invoice copies pointers, and no copy
 * can alter another's details. The classes stand leaf first because none is declared ahead.
 */
#pragma once
// A tenancy invoice (one rent period) with the tenancy it bills and the
// payments recorded against it.

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class InvoiceProperty {
public:
    std::optional<int64_t> id;
    std::optional<QString> name;
    static std::optional<InvoiceProperty> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
};

// The unit being let; `property` is null when the answer does not nest one.
class InvoicePropertyUnit {
public:
    std::optional<int64_t> id;
    std::optional<QString> name;
    std::shared_ptr<const InvoiceProperty> property;
    static std::optional<InvoicePropertyUnit> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
};

class InvoiceTenantUser {
public:
    std::optional<int64_t> id;
    std::optional<QString> name;
    std::optional<QString> phoneNumber;
    static std::optional<InvoiceTenantUser> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
};

// Only what an invoice shows of its tenancy. The full record, with dates and deposit, is read by
// `TenancyModel`.
class InvoiceTenancy {
public:
    std::optional<int64_t> id;
    std::shared_ptr<const InvoicePropertyUnit> propertyUnit;
    std::shared_ptr<const InvoiceTenantUser> user;
    static std::optional<InvoiceTenancy> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
};

class InvoicePaymentMethod {
public:
    std::optional<int64_t> id;
    std::optional<QString> name;
    std::optional<QString> slug;
    static std::optional<InvoicePaymentMethod> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
};

class InvoicePayment {
public:
    std::optional<int64_t> id;
    std::optional<double> amount;
    std::optional<QString> status;
    std::optional<QString> paymentReference;
    std::optional<QString> payerName;
    // A copy made while parsing, so it stays valid after the answer it came from is gone.
    std::shared_ptr<const nlohmann::ordered_json> metadata;  // only an object
    std::shared_ptr<const InvoicePaymentMethod> paymentMethod;
    std::optional<QString> createdAt;
    static std::optional<InvoicePayment> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // The metadata's "reference" when it is a text.
    std::optional<QString> metadataReference() const;
};

class TenancyInvoiceModel {
public:
    std::optional<int64_t> id;
    std::optional<double> amount;
    std::optional<double> amountPaid;
    // The three dates are kept as the text received, without checking that they are dates.
    std::optional<QString> periodStart;
    std::optional<QString> periodEnd;
    std::optional<QString> dueDate;
    // The back end's raw value; `canRecordPayment` compares this, not the label.
    std::optional<QString> status;
    std::optional<double> remainingBalance;
    std::shared_ptr<const InvoiceTenancy> tenancy;
    // nullopt when no payments were sent, an empty list when there are none.
    std::optional<QList<InvoicePayment>> payments;

    static std::optional<TenancyInvoiceModel> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    QString statusLabel() const;
    static QString statusLabelOf(const std::optional<QString>& status);
    QString tenantName() const;  // "Unknown Tenant" without one
    QString placeLine() const;   // property " - " unit
    std::optional<QString> tenantPhone() const;
    // Whether a payment may still be recorded: not "paid" and something left.
    bool canRecordPayment() const;
};

}  // namespace app
