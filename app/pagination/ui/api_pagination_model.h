#pragma once
// The cells of a loaded paged list as an item model: the items, in a list
// the empty separators between them, and the trailing cell while more pages
// may follow. A new page becomes an insertion at the end, so the cells
// already built stay as they are.

#include <QAbstractListModel>

namespace app {

class APIPaginationModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class CellKind { item, separator, trailing };
    enum Roles { KindRole = Qt::UserRole + 1, ItemIndexRole };

    explicit APIPaginationModel(bool separators, QObject* parent = nullptr);

    // n items, and the trailing cell when `trailing`.
    void update(int items, bool trailing);
    // The trailing cell is to be built again (its content changed).
    void refreshTrailing();
    int items() const { return items_; }
    bool hasTrailing() const { return trailing_; }

    CellKind kindOf(int row) const;
    int itemIndexOf(int row) const;  // -1 for other cells

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    int rowsFor(int items, bool trailing) const;
    std::pair<CellKind, int> cellAt(int row, int items, bool trailing) const;

    bool separators_;
    int items_ = 0;
    bool trailing_ = false;
    int rowsOverride_ = -1;
};

}  // namespace app
