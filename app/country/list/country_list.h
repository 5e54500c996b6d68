#pragma once
// The built-in list of the world's countries: name, two-letter ISO code,
// flag and E.164 calling code. Phone helpers search it; the country picker
// shows it.

#include <QList>
#include <QString>

#include <optional>

namespace app {

struct Country {
    QString name;         // English name, "Uganda"
    QString countryCode;  // ISO 3166-1 alpha-2, "UG"
    QString phoneCode;    // calling code in digits without "+", "256"
    QString flagEmoji;    // "🇺🇬"
};

class CountryList {
public:
    // Every country with a calling code, sorted by name.
    static const QList<Country>& all();
    static std::optional<Country> byCountryCode(const QString& isoCode);
    // The country of a calling code: the main region of a code that several
    // share ("1" the United States, "7" Russia, "44" the United Kingdom).
    static std::optional<Country> byPhoneCode(const QString& phoneCode);
    // The longest calling code that begins `digits` (digits only, no "+"),
    // with its country and the digits after it; none when no code matches
    // or nothing follows it.
    struct PhoneSplit {
        Country country;
        QString localNumber;
    };
    static std::optional<PhoneSplit> splitPhoneDigits(const QString& digits);
    // A stored international number ("+" and digits, spaces allowed) split
    // for display by its longest dialling prefix: the shared code "1" goes
    // to the country of the number's area code ("+1876…" Jamaica, "+1416…"
    // Canada), else the longest calling code as splitPhoneDigits. The local
    // part keeps the digits after the calling code; none without a "+".
    static std::optional<PhoneSplit> splitInternational(const QString& number);
    // Uganda, "UG", "256": where phone inputs start.
    static Country defaultSelectedCountry();
    // The two regional-indicator characters of a two-letter code (each the
    // letter's code plus 127397); empty for anything else.
    static QString flagEmoji(const QString& isoCode);
};

}  // namespace app
