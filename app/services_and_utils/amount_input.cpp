/*
 * Turns typed text into a number and the plain text to send, or into one sentence saying why not.
 * readAmount() scans the text once, splitting it into whole digits, decimals and group sizes, and
 * then checks these against the AmountRules. The rules come from the money, count and quantity
 * factories, and the separators from the locale. A refusal carries no value, so callers must look
 * at ok() first.
 */
#include "services_and_utils/amount_input.h"

#include "currency/currency_info.h"
#include "language/locale_controller.h"

#include <algorithm>
#include <cmath>

namespace app {

AmountRules AmountRules::money(const QString& currencyCode) {
    AmountRules r;
    r.decimals = currencyDecimals(currencyCode);
    return r;
}

AmountRules AmountRules::count() {
    AmountRules r;
    r.decimals = 0;
    r.wholeItems = true;
    r.what = QStringLiteral("The count");
    return r;
}

AmountRules AmountRules::quantity(int decimals) {
    AmountRules r;
    r.decimals = decimals;
    r.what = QStringLiteral("The quantity");
    return r;
}

// A double keeps 15 significant digits, so each decimal takes one from the whole part: 2 decimals
// leave 10^13, 4 leave 10^11. The clamp keeps the result between 1 and 10^15.
double AmountRules::exactCeiling(int d) {
    d = std::clamp(d, 0, 15);
    return std::pow(10.0, 15 - d);
}

// With the default ceiling of 1e12, up to 3 decimals change nothing; 4 decimals lower it to 1e11.
double AmountRules::effectiveCeiling() const { return std::min(ceiling, exactCeiling(decimals)); }

QLocale amountLocale() {
    const QString code = LocaleController::instance().currentCode();
    return code.isEmpty() ? QLocale(QLocale::English) : QLocale(code);
}

namespace {

// The plain, no-break, narrow no-break and thin spaces. A locale may group with one that keyboards
// lack, so readAmount() takes them as equal when the group separator is a space.
bool isSpaceLike(QChar c) { return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009); }

// `what` starts with a capital to open a sentence; this fits it in after "Enter", as in "Enter the
// count."
QString lowerFirst(QString s) {
    if (!s.isEmpty()) s[0] = s[0].toLower();
    return s;
}

// "1,500.50" with the locale's own separators, for the sentences' examples.
QString example(const QLocale& locale, bool withDecimals) {
    QString s = QStringLiteral("1") + locale.groupSeparator() + QStringLiteral("500");
    if (withDecimals) s += locale.decimalPoint() + QStringLiteral("50");
    return s;
}

AmountReading refuse(QString sentence) {
    AmountReading r;
    r.problem = std::move(sentence);
    return r;
}

}  // namespace

AmountReading readAmount(const QString& text, const AmountRules& rules) { return readAmount(text, rules, amountLocale()); }

// The order of the checks decides which sentence is shown: characters, grouping, sign, decimals,
// ceiling, zero. In English "-1,50" is refused for its grouping before its sign is looked at.
AmountReading readAmount(const QString& text, const AmountRules& rules, const QLocale& locale) {
    const QString what = rules.what;
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        if (rules.required)
            return refuse(rules.emptySentence.isEmpty() ? QStringLiteral("Enter ") + lowerFirst(what) + QLatin1Char('.') : rules.emptySentence);
        // An optional empty field is accepted: no problem, no value and an empty `sent`, which is
        // what AmountReading::empty() reports.
        return {};
    }
    const QString group = locale.groupSeparator();
    const QString point = locale.decimalPoint();
    const bool spaceGroup = group.size() == 1 && isSpaceLike(group[0]);
    const QString digitsSentence = QStringLiteral("Enter ") + lowerFirst(what) + QStringLiteral(" as a number, such as 1500 or ") +
                                   example(locale, rules.decimals > 0) + QLatin1Char('.');

    int i = 0;
    bool negative = false;
    if (t[0] == u'-' || t[0] == QChar(0x2212)) {
        negative = true;
        ++i;
    } else if (t[0] == u'+') {
        ++i;
    }
    // Whole part with its groups, then the decimals; any digit script reads
    // as its value.
    QString whole, fraction;
    // "1,234,567.5" in English gives 1, 3, 3: each separator closes a run, and the decimal point
    // closes the last one.
    QList<int> groups;  // digits in each group of the whole part
    int run = 0;
    bool seenPoint = false, seenGroup = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit()) {
            (seenPoint ? fraction : whole) += QChar(u'0' + c.digitValue());
            if (!seenPoint) ++run;
            continue;
        }
        if (QString(c) == point) {
            if (seenPoint) return refuse(digitsSentence);
            seenPoint = true;
            groups << run;
            continue;
        }
        if (!seenPoint && (QString(c) == group || (spaceGroup && isSpaceLike(c)))) {
            seenGroup = true;
            groups << run;
            run = 0;
            continue;
        }
        if (seenPoint && (QString(c) == group || (spaceGroup && isSpaceLike(c))))
            return refuse(QStringLiteral("Group only the digits before the decimal separator, such as ") + example(locale, rules.decimals > 0) + QLatin1Char('.'));
        return refuse(digitsSentence);
    }
    // Without a decimal point the last run is still open. After one it is already stored, and
    // adding it again would break the check below.
    if (!seenPoint) groups << run;
    // Catches a lone sign or separator, such as "-" or ".". Both "5." and ".5" pass.
    if (whole.isEmpty() && fraction.isEmpty()) return refuse(digitsSentence);
    if (seenGroup) {
        // "1,500" gives 1, 3 and passes; "15,00" gives 2, 2 and fails, as does ",500", whose first
        // group is 0. Ungrouped digits skip this check.
        bool fine = groups.first() >= 1 && groups.first() <= 3;
        for (int g = 1; g < groups.size(); ++g) fine = fine && groups[g] == 3;
        if (!fine) return refuse(QStringLiteral("Group the digits in threes, such as ") + example(locale, false) + QLatin1Char('.'));
    }
    if (negative && !rules.negativeAllowed) return refuse(what + QStringLiteral(" cannot be negative."));
    // Counts decimals as typed, trailing zeros included: "1.500" is refused where 2 are allowed.
    if (fraction.size() > rules.decimals) {
        if (rules.decimals == 0)
            return refuse(rules.wholeItems ? what + QStringLiteral(" must be a whole number.") : what + QStringLiteral(" cannot have decimals."));
        return refuse(what + QStringLiteral(" can have at most %1 decimals.").arg(rules.decimals));
    }
    while (whole.size() > 1 && whole.startsWith(u'0')) whole.remove(0, 1);
    // ".5" is sent as "0.5".
    if (whole.isEmpty()) whole = QStringLiteral("0");
    QString sent = whole;
    if (!fraction.isEmpty()) sent += u'.' + fraction;
    bool ok = false;
    const double magnitude = sent.toDouble(&ok);
    const double ceiling = rules.effectiveCeiling();
    // Only digits and a dot are left, so a failed conversion means a number too large for a
    // double, and the ceiling sentence fits it too.
    if (!ok || !std::isfinite(magnitude) || magnitude > ceiling)
        return refuse(what + QStringLiteral(" cannot be more than ") + locale.toString(qint64(ceiling)) +
                      QLatin1Char('.'));
    if (magnitude == 0 && !rules.zeroAllowed)
        return refuse(rules.zeroSentence.isEmpty() ? what + QStringLiteral(" must be more than 0.") : rules.zeroSentence);
    AmountReading r;
    // Zero drops its minus sign: "-0.00" gives the value 0 and sends "0.00".
    r.value = negative && magnitude != 0 ? -magnitude : magnitude;
    r.sent = negative && magnitude != 0 ? QLatin1Char('-') + sent : sent;
    return r;
}

}  // namespace app
