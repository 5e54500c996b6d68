/*
 * Turns a stored customer into editable values and the edited values back into the body of a save,
 * without touching any widget. startFrom makes the starting form; phoneError and body then compare
 * the edited form with that start, so the caller has to keep an unedited copy of it. The texts sit
 * in one map under their wire keys, while type, currency and the phone countries are separate
 * members. The phone strings as stored travel inside the starting form, which lets an unedited
 * number go back unaltered.
 */
#include "procurement/customers/procurement_customer_form.h"

#include "services_and_utils/support/text_service.h"

namespace app {

namespace procurement_customer_form_cpp {

// Finds the record's member for a wire key through a table of member pointers, which lets
// startFrom fill the texts in one loop. The result points into c and is valid only while c lives.
// An unknown key gives null and startFrom then leaves that text empty, so a new text field needs
// an entry here as well as in textKeys.
const std::optional<QString>* storedText(const ProcurementCustomer& c, const QString& key) {
    static const QList<std::pair<const char*, std::optional<QString> ProcurementCustomer::*>> members = {
        {"name", &ProcurementCustomer::name},
        {"contact_person", &ProcurementCustomer::contactPerson},
        {"email", &ProcurementCustomer::email},
        {"phone_number", &ProcurementCustomer::phoneNumber},
        {"email_2", &ProcurementCustomer::email2},
        {"phone_number_2", &ProcurementCustomer::phoneNumber2},
        {"billing_address", &ProcurementCustomer::billingAddress},
        {"shipping_address", &ProcurementCustomer::shippingAddress},
        {"tax_id", &ProcurementCustomer::taxId},
        {"payment_terms", &ProcurementCustomer::paymentTerms},
        {"bank_name", &ProcurementCustomer::bankName},
        {"account_name", &ProcurementCustomer::accountName},
        {"account_number", &ProcurementCustomer::accountNumber},
        {"swift_code", &ProcurementCustomer::swiftCode},
        {"notes", &ProcurementCustomer::notes},
    };
    for (const auto& [name, member] : members)
        if (key == QLatin1String(name)) return &(c.*member);
    return nullptr;
}

}  // namespace procurement_customer_form_cpp

using namespace procurement_customer_form_cpp;

// startFrom and sameAs both walk this list, so a key missing from it would not be filled from the
// record, and a change to it would go unnoticed.
const QStringList& ProcurementCustomerForm::textKeys() {
    static const QStringList keys = {"name",           "contact_person",   "email",        "phone_number",
                                     "email_2",        "phone_number_2",   "billing_address", "shipping_address",
                                     "tax_id",         "payment_terms",    "bank_name",    "account_name",
                                     "account_number", "swift_code",       "notes"};
    return keys;
}

// A "+" number that matches no dialling prefix falls through to the last line and is shown whole,
// its plus sign included.
ProcurementCustomerForm::PhoneParts ProcurementCustomerForm::splitStored(const QString& stored) {
    const Country uganda = CountryList::defaultSelectedCountry();
    if (stored.isEmpty()) return {uganda, QString()};
    if (stored.startsWith(QLatin1Char('+')))
        if (const auto split = CountryList::splitInternational(stored)) return {split->country, split->localNumber};
    return {uganda, stored};
}

ProcurementCustomerForm ProcurementCustomerForm::startFrom(const std::optional<ProcurementCustomer>& customer) {
    ProcurementCustomerForm f;
    for (const QString& key : textKeys()) f.texts.insert(key, QString());
    if (!customer) return f;
    // The phones are copied whole here and replaced by their local parts further down.
    for (const QString& key : textKeys())
        if (const auto* v = storedText(*customer, key); v && *v) f.texts[key] = **v;
    if (customer->type && !customer->type->isEmpty()) f.type = *customer->type;
    if (customer->defaultCurrency && !customer->defaultCurrency->isEmpty()) f.currency = customer->defaultCurrency;
    f.storedPhone1_ = customer->phoneNumber.value_or(QString());
    f.storedPhone2_ = customer->phoneNumber2.value_or(QString());
    const auto p1 = splitStored(f.storedPhone1_);
    const auto p2 = splitStored(f.storedPhone2_);
    f.phoneCountry = p1.country;
    f.texts[QStringLiteral("phone_number")] = p1.field;
    f.phone2Country = p2.country;
    f.texts[QStringLiteral("phone_number_2")] = p2.field;
    return f;
}

std::optional<QString> ProcurementCustomerForm::nameError() const {
    if (text(QStringLiteral("name")).trimmed().isEmpty()) return QStringLiteral("Name is required");
    return std::nullopt;
}

// Compares with the starting form, not with the stored string, because the start already holds the
// number split. The text must match exactly, so an added space counts as a change. With no stored
// number the answer is false, which sends a new customer's phones through the normal check and
// formatting.
bool ProcurementCustomerForm::phoneUntouched(const ProcurementCustomerForm& start, int which) const {
    const QString key = which == 1 ? QStringLiteral("phone_number") : QStringLiteral("phone_number_2");
    const Country& now = which == 1 ? phoneCountry : phone2Country;
    const Country& then = which == 1 ? start.phoneCountry : start.phone2Country;
    return !start.storedPhone(which).isEmpty() && text(key) == start.text(key) && now.countryCode == then.countryCode;
}

std::optional<QString> ProcurementCustomerForm::phoneError(const ProcurementCustomerForm& start) const {
    // Counts the characters left after trimming: 700123456 has nine and 0700123456 has ten, so
    // both pass. An empty field passes because a phone is optional.
    const auto wrong = [this, &start](int which) {
        if (phoneUntouched(start, which)) return false;
        const QString t = text(which == 1 ? QStringLiteral("phone_number") : QStringLiteral("phone_number_2")).trimmed();
        return !t.isEmpty() && t.size() != 9 && t.size() != 10;
    };
    if (wrong(1)) return QStringLiteral("Please enter a valid phone number");
    if (wrong(2)) return QStringLiteral("Please enter a valid phone number 2");
    return std::nullopt;
}

// ordered_json keeps keys in the order they are inserted, so the sequence of calls below is the
// order in the body. Of stored, only its presence matters here; the earlier values are read from
// start.
ProcurementCustomerForm::Json ProcurementCustomerForm::body(std::optional<int64_t> businessId,
                                                            const ProcurementCustomerForm& start,
                                                            const std::optional<ProcurementCustomer>& stored) const {
    const bool edit = stored.has_value();
    Json b = Json::object();
    b["business_id"] = businessId ? Json(*businessId) : Json(nullptr);
    b["name"] = text(QStringLiteral("name")).trimmed().toStdString();
    b["type"] = type.toStdString();
    // A filled value goes trimmed; one emptied in an edit goes as null.
    auto put = [&](const char* key, const QString& value, bool wasSet) {
        if (!value.isEmpty()) b[key] = value.toStdString();
        else if (edit && wasSet) b[key] = nullptr;
    };
    auto textKey = [&](const char* key) {
        const QString k = QLatin1String(key);
        put(key, text(k).trimmed(), !start.text(k).trimmed().isEmpty());
    };
    auto phone = [&](const char* key, int which) {
        const QString k = QLatin1String(key);
        if (phoneUntouched(start, which)) {
            b[key] = start.storedPhone(which).toStdString();  // as stored, never rewritten
            return;
        }
        const Country& c = which == 1 ? phoneCountry : phone2Country;
        const auto full = TextService().preparePhoneNumber(text(k), c.phoneCode);
        // A missing result is treated like an emptied field: null in an edit that had a number,
        // otherwise the key is left out.
        put(key, full.value_or(QString()), !start.storedPhone(which).isEmpty() || !start.text(k).trimmed().isEmpty());
    };
    textKey("email");
    phone("phone_number", 1);
    textKey("contact_person");
    textKey("billing_address");
    textKey("shipping_address");
    textKey("tax_id");
    put("default_currency", currency.value_or(QString()).trimmed(), start.currency && !start.currency->isEmpty());
    textKey("payment_terms");
    textKey("bank_name");
    textKey("account_name");
    textKey("account_number");
    textKey("swift_code");
    phone("phone_number_2", 2);
    textKey("email_2");
    textKey("notes");
    return b;
}

// Texts are compared untrimmed, so a trailing space counts as a change. An unset currency equals
// an empty one, and countries are compared by code.
bool ProcurementCustomerForm::sameAs(const ProcurementCustomerForm& o) const {
    for (const QString& key : textKeys())
        if (text(key) != o.text(key)) return false;
    return type == o.type && currency.value_or(QString()) == o.currency.value_or(QString()) &&
           phoneCountry.countryCode == o.phoneCountry.countryCode &&
           phone2Country.countryCode == o.phone2Country.countryCode;
}

}  // namespace app
