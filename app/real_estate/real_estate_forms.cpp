/*
 * Carries a landlord form from a stored record to typed text, through the checks, to the JSON that
 * is sent. `startFrom` fills the fields, the error methods test one field each, and `body` builds
 * the request. `body` does no checking of its own: an amount that cannot be read goes out as 0, so
 * the error methods have to pass first. Nothing is kept between calls; everything travels in the
 * input structs.
 */
#include "real_estate/real_estate_forms.h"

#include "real_estate/models/real_estate_reading.h"
#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/support/text_service.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

#include <cmath>

namespace app::real_estate {

namespace {

// Text of spaces alone counts as empty, matching the trimming done when the bodies are built, so a
// name that passes here is never sent blank.
std::optional<QString> formRequired(const QString& text, const char* message) {
    if (text.trimmed().isEmpty()) return QString::fromLatin1(message);
    return std::nullopt;
}

// A field left blank is sent as JSON null rather than as an empty text.
Json formTextOrNull(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() ? Json() : Json(t.toStdString());
}

// Accepts an optional sign and digits only: " 12 " gives 12, while "12.5", "12a" and an empty text
// give nothing.
std::optional<int64_t> formWhole(const QString& text) {
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d+$"));
    const QString t = text.trimmed();
    if (!whole.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    // The pattern sets no limit on length, so a number too big for 64 bits is caught here by `ok`.
    return ok ? std::optional<int64_t>(v) : std::nullopt;
}

}  // namespace

// Keeps only the value and drops the reason for a refusal; `amountProblem` is the call that gives
// the reason. The rules here are not those of the field's own check, which may be narrower.
std::optional<double> typedAmount(const QString& text) {
    AmountRules any = AmountRules::quantity(3);
    return readAmount(text, any).value;
}

std::optional<QString> amountProblem(const QString& text, const AmountRules& rules) {
    const AmountReading r = readAmount(text, rules);
    return r.ok() ? std::nullopt : std::optional<QString>(r.problem);
}

// ---- property ----

PropertyInput PropertyForm::startFrom(const std::optional<PropertyModel>& p) {
    PropertyInput in;
    // Without a record the form starts empty, with no type chosen.
    if (!p) return in;
    in.name = p->name.value_or(QString());
    in.address = p->address.value_or(QString());
    in.description = p->description.value_or(QString());
    in.type = p->type;
    return in;
}

std::optional<QString> PropertyForm::nameError(const PropertyInput& in) {
    return formRequired(in.name, "Property name is required");
}

std::optional<QString> PropertyForm::typeError(const PropertyInput& in) {
    if (!in.type || in.type->isEmpty()) return QStringLiteral("Property type is required");
    return std::nullopt;
}

Json PropertyForm::body(const PropertyInput& in, std::optional<int64_t> businessId) {
    return Json{{"business_id", jsonOf(businessId)},
                {"name", in.name.trimmed().toStdString()},
                {"type", jsonOf(in.type)},
                {"address", formTextOrNull(in.address)},
                {"description", formTextOrNull(in.description)}};
}

// ---- unit ----

UnitInput UnitForm::startFrom(const std::optional<PropertyUnitModel>& u) {
    UnitInput in;
    if (!u) return in;
    in.name = u->name.value_or(QString());
    in.description = u->description.value_or(QString());
    // Fixed notation with no decimals keeps a large rent from showing an exponent: 1500000.0
    // starts as "1500000". An absent or non-finite rent leaves the field empty.
    if (u->defaultRent && std::isfinite(*u->defaultRent)) in.rent = QString::number(std::round(*u->defaultRent), 'f', 0);
    in.status = u->status;
    return in;
}

std::optional<QString> UnitForm::nameError(const UnitInput& in) { return formRequired(in.name, "Unit name is required"); }

std::optional<QString> UnitForm::rentError(const UnitInput& in) {
    return amountProblem(in.rent, AmountRules::money().named(QStringLiteral("The rent")).optional());
}

Json UnitForm::body(const UnitInput& in, bool editing, std::optional<int64_t> propertyId) {
    Json b{{"name", in.name.trimmed().toStdString()},
           {"default_rent", typedAmount(in.rent).value_or(0.0)},
           {"description", formTextOrNull(in.description)}};
    // The parent property is set only on creation; an edit leaves the key out. The status goes the
    // other way and is sent only by an edit, when one is chosen.
    if (!editing) b["property_id"] = jsonOf(propertyId);
    else if (in.status && !in.status->isEmpty()) b["status"] = in.status->toStdString();
    return b;
}

// ---- tenancy ----

std::optional<QString> TenancyForm::unitError(const TenancyInput& in) { return formRequired(in.unitId, "Unit ID is required"); }

std::optional<QString> TenancyForm::tenantError(const TenancyInput& in) {
    return formRequired(in.tenantId, "Tenant user ID is required");
}

std::optional<QString> TenancyForm::rentError(const TenancyInput& in) {
    // The empty case is answered first so that it gets its own message; the amount rules then
    // judge only text that holds something. The deposit has no such step because it may be left
    // empty.
    if (auto e = formRequired(in.rent, "Monthly rent is required")) return e;
    return amountProblem(in.rent, AmountRules::money().named(QStringLiteral("The rent")));
}

std::optional<QString> TenancyForm::depositError(const TenancyInput& in) {
    return amountProblem(in.deposit, AmountRules::money().named(QStringLiteral("The deposit")).optional());
}

Json TenancyForm::body(const TenancyInput& in) {
    // Payment day falls back to 1 when the text is no whole number: "5" gives 5, while "" and
    // "abc" give 1.
    const auto day = formWhole(in.paymentDay);
    // Dates go out as ISO text, such as "2024-03-05", and an open-ended tenancy sends null for
    // "end_date".
    return Json{{"property_unit_id", jsonOf(formWhole(in.unitId))},
                {"user_id", jsonOf(formWhole(in.tenantId))},
                {"start_date", in.startDate.toString(Qt::ISODate).toStdString()},
                {"end_date", in.endDate ? Json(in.endDate->toString(Qt::ISODate).toStdString()) : Json()},
                {"agreed_rent", typedAmount(in.rent).value_or(0.0)},
                {"payment_day", day ? *day : int64_t(1)},
                {"deposit_amount", typedAmount(in.deposit).value_or(0.0)},
                {"enforce_payment_before_service", in.enforcePayment},
                {"notes", formTextOrNull(in.notes)}};
}

QDate TenancyForm::firstDate() { return QDate(2020, 1, 1); }

// Today is passed in, so the result depends on the argument alone. A day missing from the target
// year moves back: 29 February 2024 gives 28 February 2034.
QDate TenancyForm::lastDate(const QDate& today) { return today.addYears(10); }

// ---- payment ----

QString PaymentForm::slugOf(PaymentMethodChoice m) {
    switch (m) {
    case PaymentMethodChoice::externalPayment: return QStringLiteral("external_payment");
    case PaymentMethodChoice::cash: return QStringLiteral("cash");
    case PaymentMethodChoice::mobileMoney: return QStringLiteral("mobile_money");
    }
    // Reached only by a value outside the enum, as each named choice returns above.
    return {};
}

QString PaymentForm::labelOf(PaymentMethodChoice m) {
    switch (m) {
    case PaymentMethodChoice::externalPayment: return QStringLiteral("External Payment");
    case PaymentMethodChoice::cash: return QStringLiteral("Cash");
    case PaymentMethodChoice::mobileMoney: return QStringLiteral("Mobile Money");
    }
    return {};
}

std::optional<QString> PaymentForm::amountError(const PaymentInput& in) {
    if (auto e = formRequired(in.amount, "Amount is required")) return e;
    // Unlike the rent, the amount is held to the rules of the payment's own currency and must be
    // positive. `saying` replaces the standard sentences with this form's two.
    return amountProblem(in.amount, AmountRules::money(in.currencyCode).positive().saying(QStringLiteral("Amount is required"),
                                                                                         QStringLiteral("Enter a valid amount")));
}

std::optional<QString> PaymentForm::phoneError(const PaymentInput& in) {
    if (in.method != PaymentMethodChoice::mobileMoney) return std::nullopt;
    const QString t = in.phone.trimmed();
    if (t.isEmpty()) return QStringLiteral("Phone number is required for mobile money");
    // The length counts each character left after trimming, so a number typed with its calling
    // code, such as 256 and nine more digits, is refused. The code is added from `callingCode` in
    // `body`.
    if (t.size() != 9 && t.size() != 10) return QStringLiteral("Please enter a valid phone number");
    return std::nullopt;
}

Json PaymentForm::body(const PaymentInput& in) {
    Json b{{"tenancy_invoice_id", in.invoiceId},
           {"payment_method_slug", slugOf(in.method).toStdString()},
           {"amount", typedAmount(in.amount).value_or(0.0)}};
    // Only the chosen method's extra key is sent: a phone for mobile money, a reference for an
    // external payment, neither for cash. Text left over from another method is thus ignored.
    if (in.method == PaymentMethodChoice::mobileMoney)
        b["payer_phone"] = jsonOf(TextService().preparePhoneNumber(in.phone, in.callingCode));
    else if (in.method == PaymentMethodChoice::externalPayment)
        b["reference"] = formTextOrNull(in.reference);
    return b;
}

QString PaymentForm::amountStart(std::optional<double> balance) {
    // No known balance leaves the field empty rather than proposing 0. A balance of 1500.4 starts
    // as "1500".
    if (!balance || !std::isfinite(*balance)) return {};
    return QString::number(std::round(*balance), 'f', 0);
}

QString PaymentForm::balanceLine(double balance) { return QStringLiteral("Balance: ") + wholeMoney(balance); }

bool PaymentForm::recorded(const ApiResponse& response) {
    // Leaves the judgement to ActionKey under this endpoint's name; an outcome other than `made`
    // counts as not recorded.
    return ActionKey::read(QStringLiteral("tenancy-invoices/initiate-payment"), response).outcome == ActionKey::Outcome::made;
}

}  // namespace app::real_estate
