#pragma once
// A stored payer number split for the phone field: the country of its
// longest matching calling code and the rest of the number. A calling code
// that several countries share goes to its main country (44 is the United
// Kingdom, 1 the United States). The stored number itself is never rebuilt.

#include "country/list/country_list.h"

#include <QString>

namespace app::real_estate {

struct PayerPhone {
    Country country;
    QString localNumber;
};

// Without "+", or with no known calling code: the whole number and the
// given country.
PayerPhone splitPayerPhone(const QString& stored, const Country& fallback);
// The country shown for a calling code.
std::optional<Country> countryOfCallingCode(const QString& code);

}  // namespace app::real_estate
