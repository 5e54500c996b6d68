#pragma once
// Paints the listings of the grid page, as tiles in a grid or as cards in a
// list, and turns presses on them into actions. One delegate for every row:
// nothing is built per listing.

#include "business_price/ui/shared/listing_card_look.h"

#include <QStyledItemDelegate>

#include <functional>

namespace app {

class BusinessPricesModel;

class ListingTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The look of a row before its marks (the page knows the rights).
    using LookOf = std::function<ListingLook(int row)>;

    ListingTileDelegate(BusinessPricesModel* model, LookOf lookOf, QObject* parent = nullptr);

    void setGrid(bool grid) { grid_ = grid; }
    bool isGrid() const { return grid_; }
    ListingLook lookAt(int row) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    static QString unreadableText() { return QStringLiteral("This product could not be read"); }
    static constexpr int kUnreadableHeight = 56;

Q_SIGNALS:
    void actionTriggered(int row, app::ListingAction action);

private:
    static void paintUnreadable(QPainter& painter, const QRect& rect, const QFont& font);
    QRect cardRect(const QRect& cell) const;
    BusinessPricesModel* model_;
    LookOf lookOf_;
    bool grid_ = false;
};

}  // namespace app
