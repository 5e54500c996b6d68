#pragma once
// A scrolling view over the rows of an item model that builds a widget for a
// row only when the row comes near the visible part, and drops widgets that
// have scrolled far away: a list of thousands of records costs the few cells
// on screen. Rows are laid out as a list (each row as tall as its widget), a
// grid of equal cells, or pages of the view's own size, one at a time.
//
// A row whose model data under FixedExtentRole is an integer has that extent
// on the main axis without building anything when it is 0 (separators).

#include <QAbstractScrollArea>
#include <QMargins>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class QAbstractItemModel;

namespace app {

class LazyCellView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Layout { list, grid, page };
    struct GridDelegate {
        int crossAxisCount = 2;
        int mainAxisSpacing = 0;
        int crossAxisSpacing = 0;
        double childAspectRatio = 1.0;  // cross extent / main extent
    };
    using CellBuilder = std::function<QWidget*(int row)>;
    static constexpr int FixedExtentRole = Qt::UserRole + 100;

    LazyCellView(QAbstractItemModel* model, CellBuilder builder, QWidget* parent = nullptr);
    ~LazyCellView() override;

    void setLayoutKind(Layout layout);
    Layout layoutKind() const { return layout_; }
    void setOrientation(Qt::Orientation orientation);
    Qt::Orientation orientation() const { return orientation_; }
    void setGridDelegate(const GridDelegate& grid);
    void setInsets(const QMargins& insets);
    // Scrolls with the rows, above them (list and grid).
    void setHeader(QWidget* header);
    // As tall as all rows together, without scrolling of its own (inside
    // another scrolling view). Every row is built.
    void setShrinkWrap(bool shrinkWrap);
    // Off: the view does not scroll by itself and passes the wheel on.
    void setScrollable(bool scrollable);
    // How far beyond the visible part rows are built ahead (pixels).
    void setCacheExtent(int pixels);
    // On: a list builds rows down from the first in range, each placed by
    // the measured sizes of those before it, only as far as they reach.
    // Off (as lists have it), the rows in range by the estimated sizes are
    // built at once: rows far taller than the estimate build many unseen.
    void setBuildToMeasure(bool exact);

    int cellCount() const;
    int builtCellCount() const;
    // The widget of a built row, else null.
    QWidget* cellWidget(int row) const;
    QScrollBar* mainScrollBar() const;
    int scrollPixels() const;
    int maxScrollExtent() const;
    void jumpTo(int pixels);

    // The page shown in page layout.
    int currentPage() const { return currentPage_; }
    void setCurrentPage(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void pageChanged(int index);
    void positionChanged(int pixels, int maximum);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool vertical() const { return orientation_ == Qt::Vertical; }
    int viewportMain() const;
    int viewportCross() const;
    int crossInsets() const;
    int leadingInset() const;
    int trailingInset() const;
    int headerExtent() const;
    std::optional<int> fixedExtent(int row) const;
    int readFixedExtent(int row) const;
    int extentOf(int row) const;
    int measure(QWidget* w) const;
    void recomputeOffsets();
    int rowStart(int row) const;  // offset of a row in the content, insets and header included
    int contentExtent() const;
    QWidget* build(int row);
    void release(int row);
    void relayout();
    void layoutListOrGrid();
    void layoutPages();
    void updateScrollBar();
    void remeasureBuilt();

    void onReset();
    void onInserted(const QModelIndex& parent, int first, int last);
    void onRemoved(const QModelIndex& parent, int first, int last);
    void onChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);

    QPointer<QAbstractItemModel> model_;
    CellBuilder builder_;
    Layout layout_ = Layout::list;
    Qt::Orientation orientation_ = Qt::Vertical;
    GridDelegate grid_;
    QMargins insets_;
    QPointer<QWidget> header_;
    bool shrinkWrap_ = false;
    bool scrollable_ = true;
    int cacheExtent_ = 250;
    bool buildToMeasure_ = false;

    std::vector<QWidget*> cells_;  // null: not built
    std::vector<QWidget*> unshown_;  // built in this layout pass, shown at its end
    std::vector<int> measured_;    // -1: not measured yet
    std::vector<int> fixed_;       // -1: sized by its widget
    std::vector<int> offsets_;     // list: start of each row after the header; size rows + 1
    bool offsetsDirty_ = true;
    long long measuredSum_ = 0;
    int measuredCount_ = 0;
    int built_ = 0;
    bool inLayout_ = false;
    int currentPage_ = 0;
    int pageWheel_ = 0;
};

}  // namespace app
