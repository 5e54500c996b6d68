#pragma once
// The built-in table of 69 currencies that the currency field suggests from:
// code, symbol, English name and flag, in the order people pick them most.

#include <QList>
#include <QString>

#include <optional>

namespace app {

struct CurrencyInfo {
    QString code;
    QString symbol;
    QString name;
    QString flag;

    // Code, symbol, name and flag joined by blanks, lower-cased.
    QString searchText() const;

    // The whole table, in its order.
    static const QList<CurrencyInfo>& all();
    // Entries whose search text holds `typed` (lower-cased); all for an empty text.
    static QList<CurrencyInfo> suggestionsFor(const QString& typed);
};

// The decimals an amount in the currency `code` has (its minor unit): 2
// unless the currency is known to count in whole units or thousandths.
int currencyDecimals(const QString& code);

// The entry whose code is `code` upper-cased, or none.
std::optional<CurrencyInfo> getCurrencyInfo(const QString& code);

}  // namespace app
