/*
 * Holds the values behind a procurement form and turns them into the JSON bodies for creating or
 * updating a document, driven by a Config that lists the kind's own fields. startFrom() reads a
 * stored document into start_ and keeps the raw rate and dates beside it; updateBody() compares
 * the present values with these to decide what to send, what to clear and what to return as it was
 * stored. check() has to pass before a body is built, because a rate that does not read is left
 * out without a word.
 */
#include "procurement/widgets/generic_procurement_form.h"

#include "services_and_utils/support/date_service.h"
#include "services_and_utils/support/lenient_json.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace app {

namespace generic_procurement_form_cpp {

using Json = GenericProcurementForm::Json;

// A missing text and an empty one both come back as an empty string, so the form does not tell
// them apart.
QString textOf(const Json& document, const char* key) {
    const auto t = lenient::optTextAt(document, key);
    return t ? *t : QString();
}

// A stored number as the rate field shows it.
QString rateText(const Json& v) {
    // Integers are tested first because is_number() is true for them as well. 3700 shows as "3700"
    // and 3700.5 as "3700.5", the 'f' format keeping large rates out of exponent notation. A rate
    // stored as text is shown exactly as it is, and null gives an empty field.
    if (v.is_number_integer()) return QString::number(v.get<int64_t>());
    if (v.is_number()) return QString::number(v.get<double>(), 'f', QLocale::FloatingPointShortest);
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    return QString();
}

}  // namespace generic_procurement_form_cpp

using namespace generic_procurement_form_cpp;

// Compares what would be sent, so blanks around a text do not count as a change. customerName is
// left out, as the id alone identifies the customer.
bool GenericProcurementForm::Values::operator==(const Values& o) const {
    return customerId == o.customerId && currency == o.currency && exchangeRate.trimmed() == o.exchangeRate.trimmed() &&
           notes.trimmed() == o.notes.trimmed() && customerNote.trimmed() == o.customerNote.trimmed() &&
           dates == o.dates && [&] {
               // Both directions are needed because a key missing on one side reads as empty. A
               // "reason" of "" equals no "reason" at all, while a filled key found just in `o` is
               // caught by the second loop.
               for (auto it = texts.begin(); it != texts.end(); ++it)
                   if (it.value().trimmed() != o.texts.value(it.key()).trimmed()) return false;
               for (auto it = o.texts.begin(); it != o.texts.end(); ++it)
                   if (it.value().trimmed() != texts.value(it.key()).trimmed()) return false;
               return true;
           }();
}

GenericProcurementForm::Config GenericProcurementForm::callOff() {
    Config c;
    c.title = QStringLiteral("Call-Off");
    c.kind = ProcurementDocType::callOff;
    c.hasCurrency = true;
    // Each key is used both to read the stored document and to write the body, so changing one
    // changes what is sent. The first flag marks a date, which is kept in `dates` and not in
    // `texts`.
    c.fields = {{"release_date", "Release Date", true, false},
                {"deadline", "Deadline", true, false},
                {"parent_contract_reference", "Contract Reference", false, false},
                {"call_off_number", "Call-Off Number", false, false}};
    c.detailPage = QStringLiteral("CallOffDetailView");
    return c;
}

GenericProcurementForm::Config GenericProcurementForm::creditNote() {
    Config c;
    c.title = QStringLiteral("Credit Note");
    c.kind = ProcurementDocType::creditNote;
    c.hasCurrency = true;
    c.fields = {{"issue_date", "Issue Date", true, false}, {"reason", "Reason", false, true}};
    c.detailPage = QStringLiteral("CreditNoteDetailView");
    return c;
}

GenericProcurementForm::Config GenericProcurementForm::salesReturn() {
    Config c;
    c.title = QStringLiteral("Sales Return");
    c.kind = ProcurementDocType::salesReturn;
    // Without a currency, the currency and the rate are neither read, checked nor sent.
    c.hasCurrency = false;
    c.fields = {{"return_date", "Return Date", true, false}, {"reason", "Reason", false, true}};
    c.detailPage = QStringLiteral("SalesReturnDetailView");
    return c;
}

// A new form starts with an empty text for each text field. Dates get no entry, because a date
// that is not set is one that is absent from the map.
GenericProcurementForm::GenericProcurementForm(Config config) : c_(std::move(config)) {
    for (const GenericFormField& f : c_.fields)
        if (!f.isDate) start_.texts.insert(f.key, QString());
}

std::optional<QDate> GenericProcurementForm::storedDate(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    return DateService::calendarDate(QString::fromStdString(value.get<std::string>()));
}

// Replaces the starting point as a whole. The raw values are reset first, so nothing from an
// earlier document can slip into a later update, and anything but an object gives a blank form.
void GenericProcurementForm::startFrom(const Json& document) {
    Values v;
    for (const GenericFormField& f : c_.fields)
        if (!f.isDate) v.texts.insert(f.key, QString());
    storedDates_.clear();
    storedRate_ = nullptr;
    if (document.is_object()) {
        v.customerId = lenient::optIntAt(document, "customer_id");
        const Json& customer = lenient::at(document, "customer");
        if (customer.is_object()) {
            v.customerName = textOf(customer, "name");
            // The nested customer's id is a fallback for a document that has no readable
            // "customer_id" of its own.
            if (!v.customerId) v.customerId = lenient::optIntAt(customer, "id");
        }
        if (c_.hasCurrency) {
            v.currency = textOf(document, "currency");
            storedRate_ = lenient::at(document, "exchange_rate_to_ugx");
            v.exchangeRate = rateText(storedRate_);
        }
        v.notes = textOf(document, "notes");
        v.customerNote = textOf(document, "customer_note");
        for (const GenericFormField& f : c_.fields) {
            const std::string key = f.key.toStdString();
            if (f.isDate) {
                const Json& raw = lenient::at(document, key.c_str());
                // The parsed day and the raw value are stored as a pair, which updateBody() counts
                // on. A stored date that does not read appears as unset, and an update leaves its
                // key out unless a date is picked.
                if (const auto d = storedDate(raw)) {
                    v.dates.insert(f.key, *d);
                    storedDates_.insert(f.key, raw);
                }
            } else {
                v.texts.insert(f.key, textOf(document, key.c_str()));
            }
        }
    }
    start_ = v;
}

// One set of rules for both check() and rateOf(), so a rate that passes the check is also one that
// can be read for the body.
AmountRules GenericProcurementForm::rateRules() {
    return AmountRules::quantity(6).named(QStringLiteral("The exchange rate")).optional();
}

std::optional<double> GenericProcurementForm::rateOf(const QString& typed) { return readAmount(typed, rateRules()).value; }

// A rate still equal to the one shown at the start passes even if it would not read, since
// updateBody() returns the stored value untouched. A person can thus save other changes to a
// document with an odd stored rate; a newly typed "abc" is refused.
std::optional<QString> GenericProcurementForm::check(const Values& v, bool hasCurrency, const QString& shownRate) {
    const QString rate = v.exchangeRate.trimmed();
    if (!hasCurrency || rate.isEmpty() || rate == shownRate.trimmed()) return std::nullopt;
    if (!readAmount(rate, rateRules()).ok()) return QStringLiteral("Enter a valid exchange rate");
    return std::nullopt;
}

// Empty fields are left out here, as a new document has nothing to clear. "business_id" is the
// exception: it is there in every case, as null when unknown.
GenericProcurementForm::Json GenericProcurementForm::createBody(std::optional<int64_t> businessId, const Values& v,
                                                                const Json& items) const {
    Json b = Json::object();
    b["business_id"] = businessId ? Json(*businessId) : Json(nullptr);
    if (v.customerId) b["customer_id"] = *v.customerId;
    if (c_.hasCurrency) {
        if (!v.currency.isEmpty()) b["currency"] = v.currency.toStdString();
        // A rate that does not read was refused by check(): it never goes as null.
        if (const auto rate = rateOf(v.exchangeRate)) b["exchange_rate_to_ugx"] = *rate;
    }
    if (!v.notes.trimmed().isEmpty()) b["notes"] = v.notes.trimmed().toStdString();
    if (!v.customerNote.trimmed().isEmpty()) b["customer_note"] = v.customerNote.trimmed().toStdString();
    if (items.is_array() && !items.empty()) b["items"] = items;
    for (const GenericFormField& f : c_.fields) {
        const std::string key = f.key.toStdString();
        if (f.isDate) {
            if (v.dates.contains(f.key)) b[key] = dateText(v.dates.value(f.key)).toStdString();
        } else if (const QString t = v.texts.value(f.key).trimmed(); !t.isEmpty()) {
            b[key] = t.toStdString();
        }
    }
    return b;
}

// Gives nothing when neither values nor items changed, so the caller can skip the request. After
// any change the body carries all filled fields, not just the changed ones.
std::optional<GenericProcurementForm::Json> GenericProcurementForm::updateBody(std::optional<int64_t> businessId,
                                                                               const Values& v, const Json& items,
                                                                               bool itemsChanged) const {
    if (v == start_ && !itemsChanged) return std::nullopt;
    const Values& s = start_;
    Json b = Json::object();
    b["business_id"] = businessId ? Json(*businessId) : Json(nullptr);
    if (v.customerId) b["customer_id"] = *v.customerId;
    else if (s.customerId) b["customer_id"] = nullptr;
    // A filled value goes; one the person emptied goes as null.
    auto put = [&b](const char* key, const QString& now, const QString& then) {
        // For instance, "paid" goes as "paid" whatever was there before, an emptied "paid" goes as
        // null, and a field empty both before and now is left out.
        if (!now.isEmpty()) b[key] = now.toStdString();
        else if (!then.isEmpty()) b[key] = nullptr;
    };
    if (c_.hasCurrency) {
        put("currency", v.currency, s.currency);
        const QString rate = v.exchangeRate.trimmed();
        // Comparing the text and returning storedRate_ keeps the stored type and digits: a rate
        // stored as the string "3700.50" goes back as that string and not as the number 3700.5.
        if (rate == s.exchangeRate.trimmed() && !rate.isEmpty()) {
            b["exchange_rate_to_ugx"] = storedRate_;  // untouched: as stored
        } else if (!rate.isEmpty()) {
            if (const auto r = rateOf(rate)) b["exchange_rate_to_ugx"] = *r;
        } else if (!s.exchangeRate.trimmed().isEmpty()) {
            b["exchange_rate_to_ugx"] = nullptr;
        }
    }
    put("notes", v.notes.trimmed(), s.notes.trimmed());
    put("customer_note", v.customerNote.trimmed(), s.customerNote.trimmed());
    // Here an empty list must be sent, because it says that the last item was removed;
    // createBody() leaves an empty list out.
    if (itemsChanged) b["items"] = items.is_array() ? items : Json::array();
    for (const GenericFormField& f : c_.fields) {
        const std::string key = f.key.toStdString();
        if (f.isDate) {
            // Four cases: the same day returns the raw stored value, so a time part in it is not
            // lost; a new or changed day goes as text; a cleared day goes as null; a day that was
            // never set is left out.
            const bool has = v.dates.contains(f.key);
            if (has && s.dates.contains(f.key) && v.dates.value(f.key) == s.dates.value(f.key))
                b[key] = storedDates_.value(f.key);  // untouched: the stored value itself
            else if (has)
                b[key] = dateText(v.dates.value(f.key)).toStdString();
            else if (s.dates.contains(f.key))
                b[key] = nullptr;
        } else {
            put(key.c_str(), v.texts.value(f.key).trimmed(), s.texts.value(f.key).trimmed());
        }
    }
    return b;
}

// Reads the id as a whole number or as text, so 42 and " 42 " both give 42. Text such as "42a", a
// number too large for 64 bits in text form, a fraction or null gives none.
std::optional<int64_t> GenericProcurementForm::createdId(const Json& body) {
    if (!body.is_object()) return std::nullopt;
    const auto it = body.find("id");
    if (it == body.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_string()) {
        bool ok = false;
        const qlonglong n = QString::fromStdString(it->get<std::string>()).trimmed().toLongLong(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}

}  // namespace app
