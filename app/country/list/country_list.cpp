/*
 * Turns the row table into one shared list of Country values, built on first use, and answers
 * lookups by scanning it from the top. The phone splitters rest on those lookups:
 * splitInternational strips a written number to its digits, tries the area codes of the shared
 * code 1, and otherwise passes the digits to splitPhoneDigits, which asks byPhoneCode about one
 * prefix after another. byPhoneCode also reads the raw rows, so list and table must keep the same
 * order and length.
 */
#include "country_list.h"

namespace app {

namespace {
struct Row {
    const char* code;
    const char* name;
    int calling;
    // Not copied into Country; byPhoneCode reads it here to settle which region answers for a code
    // that several share.
    bool mainRegion;
};
const Row kRows[] = {
#include "country_data.inc"
};
}  // namespace

QString CountryList::flagEmoji(const QString& isoCode) {
    if (isoCode.size() != 2) return {};
    QString out;
    for (QChar c : isoCode.toUpper()) {
        if (c < 'A' || c > 'Z') return {};
        // 'U' is 85, and 85 + 127397 is 127482, or U+1F1FA. That lies past the 16-bit range, so
        // each letter adds two QChars and a flag is four long.
        const char32_t cp = char32_t(c.unicode()) + 127397;
        out += QString::fromUcs4(&cp, 1);
    }
    return out;
}

const QList<Country>& CountryList::all() {
    static const QList<Country> list = [] {
        QList<Country> l;
        for (const Row& r : kRows)
            l.append({QString::fromUtf8(r.name), QString::fromLatin1(r.code), QString::number(r.calling),
                      flagEmoji(QString::fromLatin1(r.code))});
        return l;
    }();
    return list;
}

std::optional<Country> CountryList::byCountryCode(const QString& isoCode) {
    for (const auto& c : all())
        if (c.countryCode.compare(isoCode, Qt::CaseInsensitive) == 0) return c;
    return std::nullopt;
}

std::optional<Country> CountryList::byPhoneCode(const QString& phoneCode) {
    std::optional<Country> first;
    int i = 0;
    for (const auto& c : all()) {
        // i must move on before the continue below, or it would fall behind the list and read
        // another row's mainRegion.
        const bool main = kRows[i++].mainRegion;
        if (c.phoneCode != phoneCode) continue;
        if (main) return c;
        if (!first) first = c;
    }
    return first;
}

std::optional<CountryList::PhoneSplit> CountryList::splitPhoneDigits(const QString& digits) {
    // Calling codes have one to three digits; the longest that matches wins
    // ("257" is Burundi, never "25" and a rest).
    for (int n = 3; n >= 1; --n) {
        // A code needs digits after it: "256" alone skips n = 3 and goes on to its shorter
        // prefixes.
        if (digits.size() <= n) continue;
        const QString code = digits.left(n);
        bool allDigits = true;
        for (QChar ch : code) allDigits = allDigits && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        if (!allDigits) return std::nullopt;
        if (auto c = byPhoneCode(code)) return PhoneSplit{*c, digits.mid(n)};
    }
    return std::nullopt;
}

namespace country_list_cpp {

// Area codes of the regions that share calling code 1 with the United States.
struct AreaRegion {
    const char* region;
    const char* areas;  // three-digit codes, space separated
};
const AreaRegion kSharedCodeOne[] = {
    {"AG", "268"}, {"AI", "264"}, {"AS", "684"}, {"BB", "246"}, {"BM", "441"}, {"BS", "242"},
    {"DM", "767"}, {"DO", "809 829 849"}, {"GD", "473"}, {"GU", "671"}, {"JM", "876 658"},
    {"KN", "869"}, {"KY", "345"}, {"LC", "758"}, {"MP", "670"}, {"MS", "664"}, {"PR", "787 939"},
    {"SX", "721"}, {"TC", "649"}, {"TT", "868"}, {"VC", "784"}, {"VG", "284"}, {"VI", "340"},
    {"CA", "204 226 236 249 250 263 289 306 343 354 365 367 368 382 387 403 416 418 428 431 437 438 450 "
           "468 474 506 514 519 548 579 581 584 587 604 613 639 647 672 683 705 709 742 753 778 780 782 "
           "807 819 825 867 873 879 902 905"},
};

}  // namespace country_list_cpp

std::optional<CountryList::PhoneSplit> CountryList::splitInternational(const QString& number) {
    const QString t = number.trimmed();
    if (!t.startsWith(QLatin1Char('+'))) return std::nullopt;
    QString digits;
    for (QChar ch : t.mid(1)) {
        if (ch.isSpace() || ch == QLatin1Char('-')) continue;
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return std::nullopt;
        digits += ch;
    }
    // More than four digits means the 1, a three-digit area code and at least one digit more.
    if (digits.startsWith(QLatin1Char('1')) && digits.size() > 4) {
        const QString area = digits.mid(1, 3);
        for (const auto& r : country_list_cpp::kSharedCodeOne) {
            if (!QString::fromLatin1(r.areas).split(QLatin1Char(' ')).contains(area)) continue;
            // Only the 1 is cut off, which fits only a region listed under plain "1"; otherwise
            // the general split below decides. "+1 876-555" gives area 876, Jamaica, and the local
            // part "876555", area code included.
            if (auto c = byCountryCode(QLatin1String(r.region)); c && c->phoneCode == QLatin1String("1"))
                return PhoneSplit{*c, digits.mid(1)};
        }
    }
    return splitPhoneDigits(digits);
}

Country CountryList::defaultSelectedCountry() {
    return {QStringLiteral("Uganda"), QStringLiteral("UG"), QStringLiteral("256"), flagEmoji(QStringLiteral("UG"))};
}

}  // namespace app
