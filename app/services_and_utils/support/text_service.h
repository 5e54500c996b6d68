#pragma once
// Phone numbers, thousands separators, user names and capitalisation, treated
// the same way everywhere. Stateless: create where used.

#include "country/list/country_list.h"

#include <QString>

#include <optional>

namespace app {

// An international number split in two: calling code digits and the last
// nine digits.
struct InternationalPhone {
    QString countryCode;
    QString localNumber;
};

struct ContactInfo {
    bool hasCountryCode = false;
    std::optional<QString> countryCode;  // with its "+"
    QString contactNumber;
};

class TextService {
public:
    // "+" + code + the trimmed number, less its leading "0" when it has exactly
    // ten characters; nullopt for a blank number.
    std::optional<QString> preparePhoneNumber(const QString& number, const QString& countryCode) const;
    // "+" + the trimmed code + the digits, when exactly nine digits are typed.
    std::optional<QString> validateAndFormatPhoneForApi(const QString& countryCode, const QString& phone) const;
    QString removeFirstLetter(const QString& text) const;
    std::optional<InternationalPhone> parseInternationalPhoneNumber(const QString& text) const;
    // A "+" number split by its real calling code: the longest one of the
    // country list that starts its digits ("+2348031234567" gives "234" and
    // "8031234567"); none without "+" or a known code. For display only: the
    // stored number is never rebuilt from it.
    std::optional<InternationalPhone> splitByCallingCode(const QString& text) const;
    std::optional<Country> getCountryFromPhoneNumber(const QString& text) const;
    ContactInfo extractContactInfo(const QString& text) const;
    // Commas between groups of three digits of every whole-number part:
    // "1234567" gives "1,234,567", "1234.5678" gives "1,234.5678", "-1234"
    // gives "-1,234". Digits after a decimal point are never grouped.
    QString putCommas(const QString& text) const;
    std::optional<QString> prepareUsername(const QString& text) const;
    bool validateUsername(const QString& text) const;
    // A user name that may become one path segment of a route: not empty,
    // and not "." or ".." (which would step to another route).
    static bool usableInPath(const QString& userName);
    // `route` followed by the user name as one encoded path segment: the
    // look-up of a card's or a typed name, whatever characters it holds
    // (cards carry names such as "grace.namutebi"); none when the name is
    // not usable in a path.
    static std::optional<QString> userNamePath(const QString& route, const QString& userName);
    // "1 day", "3 days": a count with its unit in the number it needs.
    static QString counted(qint64 count, const QString& unit);
    // "Discount (UGX)"; just "Discount" when the aside is blank, never "()".
    static QString withAside(const QString& text, const QString& aside);
    // What a person reads when a request heard nothing for `ms`:
    // "No answer from the server within a minute".
    static QString noAnswerWithin(qint64 ms);
};

struct CapExtension {
    // The first character in upper case, the rest unchanged.
    static QString inCaps(const QString& text);
    // Runs of spaces become one; every word goes through inCaps.
    static QString capitalizeFirstOfEach(const QString& text);
};

}  // namespace app
