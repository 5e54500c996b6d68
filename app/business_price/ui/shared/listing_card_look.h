#pragma once
// How one listing is drawn: as the list card (photo, name, price with its
// sale, unit, chips, and the action bar or the cart tick) and as the grid
// tile (picture, name, regular price, unit, icon actions, cart strip). The
// card widget and the grid's delegate both paint with it, so a card looks
// the same alone and in a list of thousands, and taps find the same places.

#include <QList>
#include <QRect>
#include <QString>

class QFont;
class QPainter;
class QPalette;
class QWidget;

namespace app {

class BusinessPrice;

enum class ListingAction { none, tap, sell, stockIn, edit, remove, tick };

struct ListingLook {
    const BusinessPrice* listing = nullptr;
    bool management = false;  // review chip and action bar; else the cart tick
    bool selected = false;    // drawn as chosen (in the cart)
    bool inCart = false;      // the tick or the tile's strip
    bool deleting = false;
    bool restaurant = false;  // no bundles chip
    bool actionBar = false;   // the card's bar (management view, not a director)
    bool sell = false;
    bool stockIn = false;
    bool edit = false;
    bool remove = false;
    bool showTick = false;  // the card's selling-view tick box
    QString businessCurrency;  // labels the amounts of a listing without a currency of its own
};

class ListingCardLook {
public:
    static int cardHeight(const ListingLook& look, int width, const QFont& font);
    static void paintCard(QPainter& p, const QRect& rect, const ListingLook& look, const QPalette& palette,
                          const QFont& font, QWidget* repaintTarget);
    static ListingAction cardActionAt(const QRect& rect, const ListingLook& look, const QFont& font, const QPoint& pos);
    // The action buttons of the card's bar with their places (for tests and tooltips).
    static QList<std::pair<ListingAction, QRect>> cardButtons(const QRect& rect, const ListingLook& look, const QFont& font);

    static void paintTile(QPainter& p, const QRect& rect, const ListingLook& look, const QPalette& palette,
                          const QFont& font, QWidget* repaintTarget);
    static ListingAction tileActionAt(const QRect& rect, const ListingLook& look, const QPoint& pos);
    static QList<std::pair<ListingAction, QRect>> tileButtons(const QRect& rect, const ListingLook& look);
    // The label of an action ("Sell", "Stock In", "Edit", "Delete").
    static QString actionLabel(ListingAction action);
    // The text lines a card shows, in order (for tests).
    static QStringList cardTexts(const ListingLook& look);
    // The tile's price: the selling price, the one the cart charges.
    static QString tilePriceText(const BusinessPrice& listing, const QString& businessCurrency = {});
};

}  // namespace app
