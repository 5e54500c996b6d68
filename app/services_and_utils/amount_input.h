#pragma once
// The one reading of a typed amount, price, quantity or count: digits with
// one decimal separator and the grouping of the person's language. Every form
// reads its amounts here, so what a field shows is exactly what is sent, and
// a refusal comes with one sentence to show under the field.

#include <QLocale>
#include <QString>

#include <optional>

namespace app {

struct AmountRules {
    // Far above any shop's sum and well below where a double loses cents.
    static constexpr double kCeiling = 1e12;
    // The largest amount below which every text of `decimals` decimals is
    // carried by a double exactly (15 significant digits).
    static double exactCeiling(int decimals);

    int decimals = 2;  // 0 for whole amounts and counts of whole items
    bool negativeAllowed = false;
    bool zeroAllowed = true;
    bool required = true;
    double ceiling = kCeiling;
    bool wholeItems = false;  // a count of items: its sentences say "number"
    QString what = QStringLiteral("The amount");
    // A form's own words for an empty field and for zero, when it has them.
    QString emptySentence;
    QString zeroSentence;

    // An amount of money in `currencyCode` (its decimals from the currency table).
    static AmountRules money(const QString& currencyCode = {});
    // A count of whole items.
    static AmountRules count();
    // A quantity that may have up to `decimals` decimals (weights, litres).
    static AmountRules quantity(int decimals = 3);

    AmountRules& named(const QString& w) { what = w; return *this; }
    AmountRules& positive() { zeroAllowed = false; return *this; }
    AmountRules& optional() { required = false; return *this; }
    AmountRules& signedAmount() { negativeAllowed = true; return *this; }
    AmountRules& upTo(double c) { ceiling = c; return *this; }
    AmountRules& withDecimals(int d) { decimals = d; return *this; }
    // The ceiling a reading holds to: the form's, lowered so every accepted
    // text is sent exactly.
    double effectiveCeiling() const;
    AmountRules& saying(const QString& whenEmpty, const QString& whenZero = {}) {
        emptySentence = whenEmpty;
        zeroSentence = whenZero;
        return *this;
    }
};

struct AmountReading {
    std::optional<double> value;  // set when accepted and not empty
    QString sent;                 // the value as a body carries it: "1500.50", "" when empty
    QString problem;              // the sentence under the field, empty when accepted

    bool ok() const { return problem.isEmpty(); }
    bool empty() const { return ok() && !value; }
};

// Reads `text` under `rules`, grouping and decimal separator of `locale`
// (the interface's language when none is given).
AmountReading readAmount(const QString& text, const AmountRules& rules);
AmountReading readAmount(const QString& text, const AmountRules& rules, const QLocale& locale);

// The locale whose separators typed amounts use: the interface's language.
QLocale amountLocale();

}  // namespace app
