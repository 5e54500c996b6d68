/*
 * Turns the supplier editor's raw text into checked values and a save body. An edit starts in
 * forSupplier, which fills the inputs and remembers what the phone and country were filled with.
 * The editor then overwrites the editable fields, asks the error methods, and builds the body
 * last. Checks and body share their helpers, dayRules for the day counts and phoneUntouched for
 * the phone, so both judge the same text in the same way.
 */
#include "suppliers/supplier_form.h"

#include "services_and_utils/amount_input.h"

#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/support/text_service.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

namespace app {

namespace supplier_form_cpp {
Json trimmedOrNull(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() ? Json(nullptr) : jsonOf(t);
}
// Shared by dayError and wholeOrNull, so a day count is checked and sent under one set of rules.
AmountRules dayRules(const QString& what) { return AmountRules::count().named(what).optional(); }
// Read by the one amount reading; a count that does not read is refused
// before the body, so null means an empty field.
Json wholeOrNull(const QString& text, const QString& what) {
    const auto v = readAmount(text, dayRules(what)).value;
    return v ? Json(int64_t(*v)) : Json(nullptr);
}
std::optional<QString> dayError(const QString& text, const QString& what) {
    const AmountReading r = readAmount(text, dayRules(what));
    return r.ok() ? std::nullopt : std::optional<QString>(r.problem);
}
}  // namespace supplier_form_cpp

std::optional<QString> SupplierForm::manufacturingDaysError() const {
    return supplier_form_cpp::dayError(manufacturingDays, QStringLiteral("The manufacturing days"));
}

std::optional<QString> SupplierForm::shippingDaysError() const {
    return supplier_form_cpp::dayError(shippingDays, QStringLiteral("The shipping days"));
}

SupplierForm SupplierForm::forSupplier(const SupplierModel& s) {
    SupplierForm f;
    f.name = s.name;
    f.contactPerson = s.contactPerson.value_or(QString());
    f.email = s.email.value_or(QString());
    f.storedEmail = s.email;
    f.address = s.address.value_or(QString());
    f.mailingAddress = s.mailingAddress.value_or(QString());
    f.shippingAddress = s.shippingAddress.value_or(QString());
    f.taxId = s.taxId.value_or(QString());
    f.paymentTerms = s.paymentTerms.value_or(QString());
    f.manufacturingDays = s.usualManufacturingDays ? QString::number(*s.usualManufacturingDays) : QString();
    f.shippingDays = s.usualShippingDays ? QString::number(*s.usualShippingDays) : QString();
    f.defaultCurrency = s.defaultCurrency;
    f.storedPhone = s.phone;
    f.phone = s.phone.value_or(QString());
    if (s.phone) {
        const TextService text;
        // The input changes only when the phone splits and its calling code is in the country
        // list. Given a split into 255 and 712345678, the input shows 712345678 and the country
        // follows 255; otherwise the full stored text and the default country stay.
        if (const auto split = text.parseInternationalPhoneNumber(*s.phone))
            if (const auto country = CountryList::byPhoneCode(split->countryCode)) {
                f.phone = split->localNumber;
                f.country = *country;
            }
    }
    // Taken after the split, because phoneUntouched compares against what the input really shows.
    // Taken before it, a split phone would count as changed the moment the form opens.
    f.phoneAsFilled = f.phone;
    f.countryAsFilled = f.country.phoneCode;
    return f;
}

std::optional<QString> SupplierForm::nameError() const {
    if (name.trimmed().isEmpty()) return QStringLiteral("Supplier name is required");
    return std::nullopt;
}

std::optional<QString> SupplierForm::phoneError() const {
    const QString t = phone.trimmed();
    // An untouched stored phone skips the length check, so a record whose phone has another length
    // can still be saved.
    if (t.isEmpty() || phoneUntouched()) return std::nullopt;
    if (t.size() != 9 && t.size() != 10) return QStringLiteral("Please enter a valid phone number");
    return std::nullopt;
}

bool SupplierForm::isValidEmail(const QString& email) {
    // "-" last in the class, so it is a character and not a range.
    static const QRegularExpression pattern(QStringLiteral("^[\\w.-]+@([\\w-]+\\.)+[\\w-]{2,4}$"));
    return pattern.match(email).hasMatch();
}

std::optional<QString> SupplierForm::emailError() const {
    if (email.isEmpty() || isValidEmail(email) || (storedEmail && email == *storedEmail)) return std::nullopt;
    return QStringLiteral("Please enter a valid email");
}

bool SupplierForm::phoneUntouched() const {
    return storedPhone && phone == phoneAsFilled && country.phoneCode == countryAsFilled;
}

std::optional<QString> SupplierForm::phoneToSend() const {
    // Blank is tested before untouched, so clearing the input sends null and not the stored phone.
    if (phone.trimmed().isEmpty()) return std::nullopt;
    if (phoneUntouched()) return storedPhone;
    return TextService().preparePhoneNumber(phone.trimmed(), country.phoneCode);
}

// Blank texts go out as null under their key instead of being left out, so a field cleared during
// an edit still appears in the body.
Json SupplierForm::body(std::optional<int64_t> businessId, std::optional<int64_t> supplierId) const {
    using namespace supplier_form_cpp;
    Json b = Json::object();
    b["business_id"] = jsonOf(businessId);
    b["name"] = jsonOf(name.trimmed());
    b["contact_person"] = trimmedOrNull(contactPerson);
    b["phone"] = jsonOf(phoneToSend());
    b["email"] = trimmedOrNull(email);
    b["address"] = trimmedOrNull(address);
    b["mailing_address"] = trimmedOrNull(mailingAddress);
    b["shipping_address"] = trimmedOrNull(shippingAddress);
    b["tax_id"] = trimmedOrNull(taxId);
    b["default_currency"] =
        defaultCurrency && !defaultCurrency->isEmpty() ? jsonOf(*defaultCurrency) : Json(nullptr);
    b["payment_terms"] = trimmedOrNull(paymentTerms);
    b["usual_manufacturing_days"] = wholeOrNull(manufacturingDays, QStringLiteral("The manufacturing days"));
    b["usual_shipping_days"] = wholeOrNull(shippingDays, QStringLiteral("The shipping days"));
    // Left out for a new supplier, not sent as null.
    if (supplierId) b["id"] = *supplierId;
    return b;
}

}  // namespace app
