/*
 * Lays listings out as equal tiles or as one column of cards and keeps a fixed strip of scroll
 * room below the last row. Changing the layout and resizing both recompute the tile cell from the
 * viewport's width. The trailing widget is a child of the viewport, not an item, so it is put back
 * in place after a resize, a new scroll range or a scroll.
 */
#include "business_price/ui/shared/listing_grid_view.h"

#include <QScrollBar>

#include <algorithm>

namespace app {

ListingGridView::ListingGridView(QWidget* parent) : QListView(parent) {
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always there: the room kept below the last row would otherwise show and
    // hide it in turn, each time resizing the cells.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setMouseTracking(true);
    setUniformItemSizes(false);
    setLayoutMode(QListView::Batched);
    setBatchSize(200);
    // The page's colour around the cards; the cards themselves fill with Base.
    viewport()->setBackgroundRole(QPalette::Window);
    setGrid(false, 3, 0.75);
}

void ListingGridView::setGrid(bool grid, int columns, double aspect) {
    grid_ = grid;
    columns_ = std::max(1, columns);
    aspect_ = aspect > 0 ? aspect : 0.75;
    if (grid_) {
        setViewMode(QListView::IconMode);
        setFlow(QListView::LeftToRight);
        setWrapping(true);
        setResizeMode(QListView::Adjust);
        // Icon mode lets items be dragged about unless movement is static.
        setMovement(QListView::Static);
        setUniformItemSizes(true);
        setSpacing(0);
    } else {
        setViewMode(QListView::ListMode);
        setFlow(QListView::TopToBottom);
        setWrapping(false);
        setUniformItemSizes(false);
        // An empty size turns the fixed cells off; left set, it would force tile-sized cells on
        // cards, whose heights differ.
        setGridSize(QSize());
        setSpacing(0);
    }
    fitCells();
}

void ListingGridView::fitCells() {
    if (!grid_) return;
    // 8 between tiles: each cell carries 4 on every side.
    const int width = std::max(1, viewport()->width() - 8);
    // With a viewport 908 wide and 3 columns, 900 / 3 gives cells 300 wide, and an aspect of 0.75
    // makes them 400 high.
    const int cell = std::max(40, width / columns_);
    const QSize size(cell, int(cell / aspect_));
    if (gridSize() != size) setGridSize(size);
}

void ListingGridView::resizeEvent(QResizeEvent* e) {
    QListView::resizeEvent(e);
    fitCells();
    placeTrailing();
}

void ListingGridView::updateGeometries() {
    QListView::updateGeometries();
    QScrollBar* bar = verticalScrollBar();
    // The base class has just computed the range afresh, so the extra room does not pile up from
    // call to call.
    bar->setRange(0, bar->maximum() + kTrailingSpace);
    placeTrailing();
}

void ListingGridView::scrollContentsBy(int dx, int dy) {
    QListView::scrollContentsBy(dx, dy);
    placeTrailing();
}

void ListingGridView::setTrailingWidget(QWidget* widget) {
    // Deleted later, since this call can come from a click on the old widget itself.
    if (trailing_ && trailing_ != widget) trailing_->deleteLater();
    trailing_ = widget;
    if (widget) {
        widget->setParent(viewport());
        widget->show();
    }
    placeTrailing();
}

void ListingGridView::placeTrailing() {
    if (!trailing_ || !model()) return;
    const int rows = model()->rowCount();
    int bottom = 0;
    // visualRect is in viewport coordinates, so this moves with scrolling; without rows the widget
    // stands at the top.
    if (rows > 0) bottom = visualRect(model()->index(rows - 1, 0)).bottom() + 8;
    const int h = trailing_->sizeHint().height();
    const int w = std::min(viewport()->width() - 32, 360);
    trailing_->setGeometry((viewport()->width() - w) / 2, bottom, w, h);
}

}  // namespace app
