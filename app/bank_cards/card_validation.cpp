/*
 * Checks and tidies what is typed into a card form, by string and digit arithmetic alone.
 * validate() takes the whole form: it cleans the number, splits the expiry at its slash, puts the
 * parts through their checks and returns them with one verdict. The format functions rebuild a
 * field's text from its digits and judge nothing. The only state kept between calls is a
 * per-thread store of compiled patterns.
 */
#include "bank_cards/card_validation.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

namespace app {

namespace {

QString digitsOf(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c >= u'0' && c <= u'9') out.append(c);
    return out;
}

bool matches(const QString& text, const char* pattern) {
    // Keyed by the pointer, not the characters, so pass string literals only: a reused buffer
    // would find the pattern compiled for its earlier text. One cache per thread needs no lock.
    static thread_local QHash<const char*, QRegularExpression> cache;
    auto it = cache.find(pattern);
    if (it == cache.end()) it = cache.insert(pattern, QRegularExpression(QString::fromLatin1(pattern)));
    return it->match(text).hasMatch();
}

}  // namespace

QString CardValidation::clean(const QString& number) {
    QString out;
    out.reserve(number.size());
    for (QChar c : number)
        if (!c.isSpace() && c != u'-') out.append(c);
    return out;
}

bool CardValidation::isValidCardNumber(const QString& number) {
    const QString n = clean(number);
    if (n.size() < kMinDigits || n.size() > kMaxDigits) return false;
    int sum = 0;
    bool doubleIt = false;
    // Luhn from the right, every second digit doubled; 7 becomes 14, then 5, the same as 1 + 4.
    // For 4242 4242 4242 4242 each pair gives 2 + 8, eight pairs make 80, and 80 % 10 is 0.
    for (int i = n.size() - 1; i >= 0; --i) {
        const QChar c = n.at(i);
        if (c < u'0' || c > u'9') return false;
        int d = c.unicode() - u'0';
        if (doubleIt) {
            d *= 2;
            if (d > 9) d -= 9;
        }
        sum += d;
        doubleIt = !doubleIt;
    }
    return sum % 10 == 0;
}

bool CardValidation::isValidExpiry(const QString& month, const QString& year, const QDateTime& now) {
    bool okMonth = false, okYear = false;
    const int m = month.trimmed().toInt(&okMonth);
    int y = year.trimmed().toInt(&okYear);
    if (!okMonth || !okYear || m < 1 || m > 12 || y < 0) return false;
    if (y <= 99) y += 2000;
    // A card works through the whole of its last month.
    const QDate firstOfNext = QDate(y, m, 1).addMonths(1);
    // The bound is exclusive: 07/27 gives midnight on 1 August 2027, so the last moment of 31 July
    // still passes. addMonths carries December into the next year.
    return now < QDateTime(firstOfNext, QTime(0, 0), now.timeSpec());
}

bool CardValidation::isValidCvv(const QString& cvv) { return matches(cvv, "^\\d{3,4}$"); }

CardBrand CardValidation::detectCardBrand(const QString& number) {
    const QString n = clean(number);
    if (n.isEmpty()) return CardBrand::unknown;
    if (n.startsWith(u'4')) return CardBrand::visa;
    if (matches(n, "^5[1-5]")) return CardBrand::mastercard;
    // Covers 2221 to 2720: 2220 and 2721 do not match, while a bare "23" already does.
    if (matches(n, "^2(22[1-9]|2[3-9]|[3-6]|7[01]|720)")) return CardBrand::mastercard;
    if (n.startsWith(QLatin1String("34")) || n.startsWith(QLatin1String("37"))) return CardBrand::amex;
    if (n.startsWith(QLatin1String("6011")) || n.startsWith(QLatin1String("65")) || matches(n, "^64[4-9]") ||
        matches(n, "^622(1(2[6-9]|[3-9])|[2-8]|9([01]|2[0-5]))"))
        return CardBrand::discover;
    if (n.startsWith(QLatin1String("506")) || n.startsWith(QLatin1String("507"))) return CardBrand::verve;
    return CardBrand::unknown;
}

QString CardValidation::formatNumber(const QString& text) {
    const QString digits = digitsOf(text).left(kMaxDigits);
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && i % 4 == 0) out.append(u' ');
        out.append(digits.at(i));
    }
    return out;
}

QString CardValidation::formatExpiry(const QString& text) {
    const QString digits = digitsOf(text).left(4);
    // "07" stays as it is and "072" becomes "07/2". With a slash added after two digits, deleting
    // it would bring it straight back.
    if (digits.size() <= 2) return digits;
    return digits.left(2) + u'/' + digits.mid(2);
}

QString CardValidation::formatCvv(const QString& text, int maxDigits) { return digitsOf(text).left(maxDigits); }

CardInputData CardValidation::validate(const QString& numberText, const QString& expiryText, const QString& cvvText,
                                       Errors* errors, const QDateTime& now) {
    CardInputData d;
    d.cardNumber = clean(numberText);
    d.cvv = cvvText;
    const int slash = expiryText.indexOf(u'/');
    if (slash >= 0) {
        d.expiryMonth = expiryText.left(slash);
        d.expiryYear = expiryText.mid(slash + 1);
    }
    Errors e;
    bool valid = true;
    // A number still under kMinDigits gets no message, only an incomplete form.
    if (!d.cardNumber.isEmpty() && d.cardNumber.size() >= kMinDigits && !isValidCardNumber(d.cardNumber)) {
        e.number = QStringLiteral("Invalid card number");
        valid = false;
    }
    if (!d.expiryMonth.isEmpty() && !d.expiryYear.isEmpty() && !isValidExpiry(d.expiryMonth, d.expiryYear, now)) {
        e.expiry = QStringLiteral("Invalid or expired");
        valid = false;
    }
    if (!d.cvv.isEmpty() && !isValidCvv(d.cvv)) {
        e.cvv = QStringLiteral("Invalid CVV");
        valid = false;
    }
    // Kept apart from the messages: an empty form has no errors, yet must not count as valid.
    const bool complete = d.cardNumber.size() >= kMinDigits && d.expiryMonth.size() == 2 && d.expiryYear.size() >= 2 &&
                          d.cvv.size() >= 3;
    d.saveCard = false;
    d.isValid = complete && valid;
    if (errors) *errors = e;
    return d;
}

}  // namespace app
