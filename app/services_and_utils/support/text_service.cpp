/*
 * Turns typed text into phone numbers, user names, path segments and display strings. Three of the
 * phone readers first drop everything but ASCII digits and "+", then split the number by different
 * rules: by position from the end, by the country list, or after a fixed number of characters. The
 * same number can therefore split differently depending on the method called. Methods that return
 * an optional give nullopt for input they cannot use, never a partial result.
 */
#include "text_service.h"

#include <QRegularExpression>
#include <QUrl>
#include <QStringList>

namespace app {

namespace {
// QChar::isDigit would also accept the digits of other scripts; these stay out of phone numbers
// and comma grouping.
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

QString keepDigitsAndPlus(const QString& s) {
    QString out;
    for (QChar c : s)
        if (isAsciiDigit(c) || c == QLatin1Char('+')) out += c;
    return out;
}
}  // namespace

std::optional<QString> TextService::preparePhoneNumber(const QString& number, const QString& countryCode) const {
    QString n = number.trimmed();
    if (n.isEmpty()) return std::nullopt;
    // "0712345678" has ten characters and loses its zero, so code "256" gives "+256712345678".
    // Inner spaces count towards the ten and are kept. The code must come without a "+", which is
    // added below.
    if (n.size() == 10 && n.startsWith(QLatin1Char('0'))) n = removeFirstLetter(n);
    return QStringLiteral("+") + countryCode + n;
}

std::optional<QString> TextService::validateAndFormatPhoneForApi(const QString& countryCode,
                                                                  const QString& phone) const {
    const QString n = phone.trimmed();
    if (n.isEmpty()) return std::nullopt;
    QString digits;
    for (QChar c : n)
        if (isAsciiDigit(c)) digits += c;
    // "712 345 678" passes with nine digits; "0712345678" has ten and is refused, because no
    // leading zero is dropped here.
    if (digits.size() != 9) return std::nullopt;
    return QStringLiteral("+") + countryCode.trimmed() + digits;
}

QString TextService::removeFirstLetter(const QString& text) const {
    return text.size() > 1 ? text.mid(1) : QString();
}

std::optional<InternationalPhone> TextService::parseInternationalPhoneNumber(const QString& text) const {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const QString cleaned = keepDigitsAndPlus(t);
    if (!cleaned.startsWith(QLatin1Char('+'))) return std::nullopt;
    const QString rest = cleaned.mid(1);
    // Ten characters after the "+" leave at least one for the calling code: "+256712345678" gives
    // "256" and "712345678".
    if (rest.size() < 10) return std::nullopt;
    return InternationalPhone{rest.left(rest.size() - 9), rest.right(9)};
}

std::optional<InternationalPhone> TextService::splitByCallingCode(const QString& text) const {
    const QString cleaned = keepDigitsAndPlus(text.trimmed());
    if (!cleaned.startsWith(QLatin1Char('+'))) return std::nullopt;
    const QString digits = cleaned.mid(1);
    // A second "+" survives the clean-up above, and the look-up needs digits alone.
    if (digits.contains(QLatin1Char('+'))) return std::nullopt;
    if (const auto split = CountryList::splitPhoneDigits(digits))
        return InternationalPhone{split->country.phoneCode, split->localNumber};
    return std::nullopt;
}

std::optional<Country> TextService::getCountryFromPhoneNumber(const QString& text) const {
    auto parts = parseInternationalPhoneNumber(text);
    if (!parts) return std::nullopt;
    return CountryList::byPhoneCode(parts->countryCode);
}

ContactInfo TextService::extractContactInfo(const QString& text) const {
    const QString cleaned = keepDigitsAndPlus(text.trimmed());
    ContactInfo info;
    if (cleaned.startsWith(QLatin1Char('+'))) {
        info.hasCountryCode = true;
        for (const char* code : {"+250", "+254", "+256", "+255"}) {
            if (cleaned.startsWith(QLatin1String(code))) {
                info.countryCode = QString::fromLatin1(code);
                // Four is the length of each listed code with its "+"; a code of another length
                // would need its own cut.
                info.contactNumber = cleaned.mid(4);
                return info;
            }
        }
        info.countryCode = cleaned.left(4);
        info.contactNumber = cleaned.mid(4);
        return info;
    }
    // Without a "+" the country code stays nullopt and one leading zero goes: "0712 345678" gives
    // "712345678".
    info.contactNumber = cleaned.startsWith(QLatin1Char('0')) ? cleaned.mid(1) : cleaned;
    return info;
}

QString TextService::putCommas(const QString& text) const {
    QString out;
    out.reserve(text.size() + text.size() / 3);
    int i = 0;
    while (i < text.size()) {
        if (!isAsciiDigit(text[i])) {
            out += text[i++];
            continue;
        }
        int end = i;
        while (end < text.size() && isAsciiDigit(text[end])) ++end;
        const QString run = text.mid(i, end - i);
        const bool fraction = i > 0 && text[i - 1] == QLatin1Char('.');
        if (fraction) {
            out += run;
        } else {
            for (int k = 0; k < run.size(); ++k) {
                // A comma goes before digit k when the digits left are a multiple of three: in
                // "1234567" that is at k = 1 and k = 4. The test k > 0 keeps "123" from becoming
                // ",123".
                if (k > 0 && (run.size() - k) % 3 == 0) out += QLatin1Char(',');
                out += run[k];
            }
        }
        i = end;
    }
    return out;
}

bool TextService::validateUsername(const QString& text) const {
    // The whole text: "$" alone would also accept a final line break.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[a-zA-Z0-9_]+")));
    return text.size() >= 3 && text.size() <= 30 && pattern.match(text).hasMatch();
}

bool TextService::usableInPath(const QString& userName) {
    const QString n = userName.trimmed();
    return !n.isEmpty() && n != QLatin1String(".") && n != QLatin1String("..");
}

std::optional<QString> TextService::userNamePath(const QString& route, const QString& userName) {
    // Percent-encoding leaves dots as they are, so "." and ".." have to be refused here, while a
    // "/" in the name becomes "%2F" and stays inside the segment.
    if (!usableInPath(userName)) return std::nullopt;
    return route + QString::fromLatin1(QUrl::toPercentEncoding(userName));
}

std::optional<QString> TextService::prepareUsername(const QString& text) const {
    // Trimmed and lower-cased before the check, so " Grace_1 " gives "grace_1".
    const QString name = text.trimmed().toLower();
    if (name.isEmpty() || !validateUsername(name)) return std::nullopt;
    return name;
}

QString CapExtension::inCaps(const QString& text) {
    if (text.isEmpty()) return text;
    return text.left(1).toUpper() + text.mid(1);
}

QString TextService::counted(qint64 count, const QString& unit) {
    return QString::number(count) + u' ' + unit + (count == 1 || count == -1 ? QString() : QStringLiteral("s"));
}

QString TextService::withAside(const QString& text, const QString& aside) {
    if (aside.trimmed().isEmpty()) return text;
    return text + QStringLiteral(" (") + aside + u')';
}

QString TextService::noAnswerWithin(qint64 ms) {
    QString span;
    // The order of the tests matters: zero and negative spans end in the first branch, whole
    // minutes come next (120000 gives "2 minutes"), and the rest is rounded to the nearest second,
    // so 90000 gives "90 seconds" and 1500 gives "2 seconds".
    if (ms <= 1000) span = QStringLiteral("a second");
    else if (ms % 60000 == 0) span = ms == 60000 ? QStringLiteral("a minute") : counted(ms / 60000, QStringLiteral("minute"));
    else span = counted((ms + 500) / 1000, QStringLiteral("second"));
    return QStringLiteral("No answer from the server within ") + span;
}

QString CapExtension::capitalizeFirstOfEach(const QString& text) {
    // Only spaces separate words, so a letter after a tab or line break keeps its case. A leading
    // space yields an empty first word, which inCaps returns unchanged, so one space stays in
    // front.
    static const QRegularExpression spaces(QStringLiteral(" +"));
    QString collapsed = text;
    collapsed.replace(spaces, QStringLiteral(" "));
    QStringList words = collapsed.split(QLatin1Char(' '));
    for (auto& w : words) w = inCaps(w);
    return words.join(QLatin1Char(' '));
}

}  // namespace app
