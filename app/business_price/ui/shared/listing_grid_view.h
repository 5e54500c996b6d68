#pragma once
// The list view of the listing grid: tiles in equal grid cells or cards in a
// list, with room below the last row (so floating buttons never cover it)
// where the "Load More" control stands while more pages remain.

#include <QListView>
#include <QPointer>

namespace app {

class ListingGridView : public QListView {
    Q_OBJECT
public:
    explicit ListingGridView(QWidget* parent = nullptr);

    // Grid: `columns` cells across, each `aspect` (width to height) in shape.
    void setGrid(bool grid, int columns, double aspect);
    bool isGrid() const { return grid_; }
    int columns() const { return columns_; }
    // Shown under the last row (nullptr: none); owned by the view.
    void setTrailingWidget(QWidget* widget);
    QWidget* trailingWidget() const { return trailing_; }
    static constexpr int kTrailingSpace = 200;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void fitCells();
    void placeTrailing();
    bool grid_ = false;
    int columns_ = 3;
    double aspect_ = 0.75;
    QPointer<QWidget> trailing_;
};

}  // namespace app
