#pragma once
// What the listing card and tile say about a listing: its amounts, unit,
// review state, stock and bundles, in the current language.

#include <QList>
#include <QString>

#include <optional>

namespace app {

class BusinessPrice;

struct ListingChip {
    enum class Kind { approved, rejected, pendingReview, advancedStock, outOfStock, quantityLeft, inStock, bundles };
    Kind kind;
    QString text;
    unsigned int argb;  // the chip's colour
};

class ListingTexts {
public:
    // "1,500.0": shortest decimal, commas in the whole part, never an exponent.
    static QString amount(double value);
    // "1,500.0 UGX" (the money text's listing form); the amount alone
    // without a code.
    static QString amountWithCode(double value, const QString& code);
    // The code a listing's amounts carry: its own, else its business's.
    static QString currency(const BusinessPrice& listing, const QString& businessCode);
    // "per Kg"; empty without a unit.
    static QString perUnit(const BusinessPrice& listing);

    // The review chip (management view only), the stock chip and the
    // bundles chip, in that order, each only when it applies.
    static QList<ListingChip> chips(const BusinessPrice& listing, bool managementView, bool isRestaurant);
    static std::optional<ListingChip> reviewChip(const BusinessPrice& listing);
    static std::optional<ListingChip> stockChip(const BusinessPrice& listing);
};

}  // namespace app
