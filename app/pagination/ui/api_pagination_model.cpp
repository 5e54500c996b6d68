/*
 * Works out by arithmetic alone whether a row is an item, an empty separator or the trailing cell,
 * so nothing is stored per row. update() compares the old and new row layouts and announces just
 * the differing rows at the end, while refreshTrailing() announces changed content in the last
 * row. A listening LazyCellView thus keeps the widgets of the other rows.
 */
#include "api_pagination_model.h"

#include "lazy_cell_view.h"

#include <algorithm>

namespace app {

APIPaginationModel::APIPaginationModel(bool separators, QObject* parent)
    : QAbstractListModel(parent), separators_(separators) {}

int APIPaginationModel::rowsFor(int items, bool trailing) const {
    if (items <= 0) return trailing ? 1 : 0;
    if (!separators_) return items + (trailing ? 1 : 0);
    // Items take the even rows and separators the odd ones: 3 items make 5 rows, and a trailing
    // cell brings its own separator, making 7.
    return 2 * items - 1 + (trailing ? 2 : 0);
}

std::pair<APIPaginationModel::CellKind, int> APIPaginationModel::cellAt(int row, int items, bool trailing) const {
    const int rows = rowsFor(items, trailing);
    if (trailing && row == rows - 1) return {CellKind::trailing, -1};
    if (!separators_) return {CellKind::item, row};
    return row % 2 == 0 ? std::pair{CellKind::item, row / 2} : std::pair{CellKind::separator, -1};
}

void APIPaginationModel::update(int items, bool trailing) {
    if (items == items_ && trailing == trailing_) return;
    if (items < items_) {
        beginResetModel();
        items_ = items;
        trailing_ = trailing;
        endResetModel();
        return;
    }
    const int oldRows = rowsFor(items_, trailing_);
    const int newRows = rowsFor(items, trailing);
    // Only the cells around the old end can differ.
    int same = std::max(0, std::min(oldRows, newRows) - 3);
    while (same < std::min(oldRows, newRows) && cellAt(same, items_, trailing_) == cellAt(same, items, trailing)) ++same;
    // Going from 3 items to 5 with separators and a trailing cell, 7 rows become 11: `same` stops
    // at 6, row 6 is removed and rows 6 to 10 are inserted.
    items_ = items;
    trailing_ = trailing;
    // The rows below `same` read the same either way, so the model can tell
    // its size honestly between the two steps.
    if (same < oldRows) {
        rowsOverride_ = oldRows;
        beginRemoveRows({}, same, oldRows - 1);
        rowsOverride_ = same;
        endRemoveRows();
    }
    if (same < newRows) {
        rowsOverride_ = same;
        beginInsertRows({}, same, newRows - 1);
        // The full count must be back before endInsertRows(), because listeners read the new rows
        // from inside it and data() rejects rows beyond rowCount().
        rowsOverride_ = -1;
        endInsertRows();
    }
    rowsOverride_ = -1;
}

void APIPaginationModel::refreshTrailing() {
    if (!trailing_) return;
    const QModelIndex last = index(rowCount() - 1);
    Q_EMIT dataChanged(last, last);
}

APIPaginationModel::CellKind APIPaginationModel::kindOf(int row) const { return cellAt(row, items_, trailing_).first; }

int APIPaginationModel::itemIndexOf(int row) const { return cellAt(row, items_, trailing_).second; }

int APIPaginationModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return rowsOverride_ >= 0 ? rowsOverride_ : rowsFor(items_, trailing_);
}

QVariant APIPaginationModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto [kind, item] = cellAt(index.row(), items_, trailing_);
    switch (role) {
    case KindRole: return int(kind);
    case ItemIndexRole: return item;
    case LazyCellView::FixedExtentRole:
        if (kind == CellKind::separator) return 0;
        return {};
    default: return {};
    }
}

}  // namespace app
