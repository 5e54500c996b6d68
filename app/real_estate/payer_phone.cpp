/*
 * Splits a stored phone number into a country and the local part, settling calling codes that
 * several countries share through a fixed table before asking the country list.
 */
#include "real_estate/payer_phone.h"

#include "services_and_utils/support/text_service.h"

namespace app::real_estate {

std::optional<Country> countryOfCallingCode(const QString& code) {
    // The main country of calling codes shared by several (as the numbering
    // plans name them); any other code has one country.
    static const QList<QPair<QString, QString>> kMain{
        {"1", "US"},   {"7", "RU"},   {"39", "IT"},  {"44", "GB"},  {"47", "NO"},  {"61", "AU"},
        {"212", "MA"}, {"262", "RE"}, {"290", "SH"}, {"358", "FI"}, {"590", "GP"}, {"599", "CW"}};
    for (const auto& [calling, iso] : kMain)
        if (calling == code)
            if (auto c = CountryList::byCountryCode(iso)) return c;
    return CountryList::byPhoneCode(code);
}

PayerPhone splitPayerPhone(const QString& stored, const Country& fallback) {
    const QString t = stored.trimmed();
    if (t.startsWith(QLatin1Char('+'))) {
        if (const auto parts = TextService().splitByCallingCode(t)) {
            const QString prefix = QStringLiteral("+") + parts->countryCode;
            // "+447700900123" gives the prefix "+44" and the local part "7700900123". A bare "+44"
            // has no local part and goes to the fallback, which keeps the stored text untrimmed.
            if (t.startsWith(prefix) && t.size() > prefix.size())
                if (auto c = countryOfCallingCode(parts->countryCode)) return {*c, t.mid(prefix.size())};
        }
    }
    return {fallback, stored};
}

}  // namespace app::real_estate
