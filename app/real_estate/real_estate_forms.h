#pragma once
// The request bodies and input checks of the landlord forms (property, unit,
// tenancy, payment), kept free of widgets so each rule is checked without a
// window. A check gives the message shown under its field, or nothing.

#include "country/list/country_list.h"
#include "services_and_utils/amount_input.h"
#include "real_estate/property_model.h"

#include <nlohmann/json_fwd.hpp>

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class ApiResponse;

namespace real_estate {

// An amount typed by a person, read by the one amount field's rules
// ("500,000" is 500000); nullopt for empty or refused text.
std::optional<double> typedAmount(const QString& text);
// The sentence under a typed amount's field, or none.
std::optional<QString> amountProblem(const QString& text, const AmountRules& rules);

struct PropertyInput {
    QString name, address, description;
    std::optional<QString> type;
};

struct PropertyForm {
    static PropertyInput startFrom(const std::optional<PropertyModel>& property);
    static std::optional<QString> nameError(const PropertyInput& in);
    static std::optional<QString> typeError(const PropertyInput& in);
    // "business_id", "name", "type", "address", "description".
    static nlohmann::ordered_json body(const PropertyInput& in, std::optional<int64_t> businessId);
};

struct UnitInput {
    QString name, rent, description;
    std::optional<QString> status;
};

struct UnitForm {
    static UnitInput startFrom(const std::optional<PropertyUnitModel>& unit);
    static std::optional<QString> nameError(const UnitInput& in);
    // Empty is no rent (0); text that is not a number is refused.
    static std::optional<QString> rentError(const UnitInput& in);
    // Create: "name", "default_rent", "description", "property_id"; edit:
    // the first three and "status" when one is chosen.
    static nlohmann::ordered_json body(const UnitInput& in, bool editing, std::optional<int64_t> propertyId);
};

struct TenancyInput {
    QString unitId, tenantId, rent, paymentDay = QStringLiteral("1"), deposit, notes;
    QDate startDate;
    std::optional<QDate> endDate;
    bool enforcePayment = false;
};

struct TenancyForm {
    static std::optional<QString> unitError(const TenancyInput& in);
    static std::optional<QString> tenantError(const TenancyInput& in);
    static std::optional<QString> rentError(const TenancyInput& in);
    static std::optional<QString> depositError(const TenancyInput& in);
    // The nine keys of TenancyModel::toJson.
    static nlohmann::ordered_json body(const TenancyInput& in);
    // The dates a person may pick: 1 January 2020 to ten years after today.
    static QDate firstDate();
    static QDate lastDate(const QDate& today);
};

enum class PaymentMethodChoice { externalPayment, cash, mobileMoney };

struct PaymentInput {
    int64_t invoiceId = 0;
    PaymentMethodChoice method = PaymentMethodChoice::externalPayment;
    QString amount, phone, reference;
    QString callingCode = QStringLiteral("256");
    QString currencyCode;  // the business's; its decimals bound the amount
};

struct PaymentForm {
    static QString slugOf(PaymentMethodChoice method);
    static QString labelOf(PaymentMethodChoice method);
    static std::optional<QString> amountError(const PaymentInput& in);
    // The toast that stops a mobile-money payment, or nothing.
    static std::optional<QString> phoneError(const PaymentInput& in);
    static nlohmann::ordered_json body(const PaymentInput& in);
    // The amount field's start text and the header's balance line.
    static QString amountStart(std::optional<double> balance);
    static QString balanceLine(double balance);
    // A 200 or 201 counts only when it carries the payment with its id.
    static bool recorded(const ApiResponse& response);
};

}  // namespace real_estate
}  // namespace app
