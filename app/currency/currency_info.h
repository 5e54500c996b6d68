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

// The entry whose code is `code` upper-cased, or none.
std::optional<CurrencyInfo> getCurrencyInfo(const QString& code);

}  // namespace app
