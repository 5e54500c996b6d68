/*
 * Turns a listing into the words and coloured chips shown for it. Amounts and currency codes are
 * left to MoneyText, with one shared listing form, and the other words come from the current
 * translation. Each chip function tests its conditions in order of priority and returns at the
 * first match, so the order of the tests is part of the result.
 */
#include "business_price/listing_texts.h"

#include "business_price/business_price.h"
#include "language/locale_controller.h"
#include "services_and_utils/money_text.h"

namespace app {

QString ListingTexts::amount(double value) { return MoneyText::figure(value, MoneyText::listing()); }

QString ListingTexts::amountWithCode(double value, const QString& code) { return MoneyText::of(value, code, MoneyText::listing()); }

QString ListingTexts::currency(const BusinessPrice& listing, const QString& businessCode) {
    return MoneyText::currency(listing.currencyCode(), businessCode);
}

QString ListingTexts::perUnit(const BusinessPrice& listing) {
    if (!listing.unit || listing.unit->isEmpty()) return {};
    return translation().perUnit(*listing.unit);
}

// Approval wins over the other flags: a listing that is both approved and pending shows only the
// approved chip. With no flag set there is no chip.
std::optional<ListingChip> ListingTexts::reviewChip(const BusinessPrice& l) {
    const auto& t = translation();
    if (l.isAdminApproved) return ListingChip{ListingChip::Kind::approved, t.accessibleInCustomerApp(), 0xFF4CAF50u};
    if (l.isAdminRejected) return ListingChip{ListingChip::Kind::rejected, t.rejected(), 0xFFF44336u};
    if (l.isAdminReviewPending) return ListingChip{ListingChip::Kind::pendingReview, t.pendingReview(), 0xFFFF9800u};
    return std::nullopt;
}

// Batch tracking comes first and ignores the listing's own quantity. Otherwise a tracked listing
// needs a known quantity: 0 or -2 is out of stock, 9.5 is quantity left, and 10 is in stock.
std::optional<ListingChip> ListingTexts::stockChip(const BusinessPrice& l) {
    const auto& t = translation();
    if (l.useBatchTracking) return ListingChip{ListingChip::Kind::advancedStock, t.advancedStock(), 0xFF9C27B0u};
    if (!l.trackInventory || !l.quantity) return std::nullopt;
    const double q = *l.quantity;
    if (q <= 0) return ListingChip{ListingChip::Kind::outOfStock, t.outOfStock(), 0xFFF44336u};
    if (q < 10) return ListingChip{ListingChip::Kind::quantityLeft, t.quantityLeft(q), 0xFFFF9800u};
    return ListingChip{ListingChip::Kind::inStock, t.quantityInStock(q), 0xFF4CAF50u};
}

QList<ListingChip> ListingTexts::chips(const BusinessPrice& l, bool managementView, bool isRestaurant) {
    QList<ListingChip> out;
    if (managementView)
        if (auto c = reviewChip(l)) out << *c;
    if (auto c = stockChip(l)) out << *c;
    // hasBundles() also guarantees that the optional list is there to be counted; three bundles
    // read "3 bundles" in English.
    if (!isRestaurant && l.hasBundles())
        out << ListingChip{ListingChip::Kind::bundles,
                           QString::number(l.bundles->size()) + QLatin1Char(' ') + translation().bundles().toLower(),
                           0xFF9C27B0u};
    return out;
}

}  // namespace app
