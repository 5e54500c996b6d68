#pragma once
// What the procurement customer form decides without a window: its starting
// values from the stored customer (phones split by their longest dialling
// prefix), the checks, and the body of the save. An edit starts from the
// record: an emptied field goes as null, an untouched stored phone goes back
// exactly as stored, and a save that changes nothing sends nothing.

#include "country/list/country_list.h"
#include "procurement/models/procurement_customer.h"

#include <nlohmann/json.hpp>

#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace app {

class ProcurementCustomerForm {
public:
    using Json = nlohmann::ordered_json;

    // The fifteen text fields by wire key, in the form's order. The two
    // phones hold the national part shown beside their country.
    static const QStringList& textKeys();

    QMap<QString, QString> texts;
    QString type = QStringLiteral("business");
    std::optional<QString> currency;
    Country phoneCountry = CountryList::defaultSelectedCountry();
    Country phone2Country = CountryList::defaultSelectedCountry();

    QString text(const QString& key) const { return texts.value(key); }

    // Empty for a new customer; the record's values for an edit.
    static ProcurementCustomerForm startFrom(const std::optional<ProcurementCustomer>& customer);

    // A stored number for display: a "+" number by its longest dialling
    // prefix; anything else whole beside Uganda; empty: "" and Uganda.
    struct PhoneParts {
        Country country;
        QString field;
    };
    static PhoneParts splitStored(const QString& stored);

    // "Name is required" under the name.
    std::optional<QString> nameError() const;
    // The toast that stops the save ("Please enter a valid phone number",
    // "... number 2"); an untouched stored phone is never refused.
    std::optional<QString> phoneError(const ProcurementCustomerForm& start) const;

    // The save's body, keys in the back end's order. Without `stored` (a new
    // customer) only filled values go; with it, a value emptied since the
    // start goes as null. An untouched phone goes as stored.
    Json body(std::optional<int64_t> businessId, const ProcurementCustomerForm& start,
              const std::optional<ProcurementCustomer>& stored) const;
    // Nothing the person can see differs from the start.
    bool sameAs(const ProcurementCustomerForm& other) const;

private:
    bool phoneUntouched(const ProcurementCustomerForm& start, int which) const;
    QString storedPhone(int which) const { return which == 1 ? storedPhone1_ : storedPhone2_; }
    QString storedPhone1_, storedPhone2_;  // as the record holds them
};

}  // namespace app
