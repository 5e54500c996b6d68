/*
 * Shows model rows as child widgets of the viewport, created through the builder when they come
 * near the visible range and deleted when far outside it. Model signals, setters, resizing and
 * scrolling lead to relayout(), which builds, measures, places and releases cells. cells_,
 * measured_ and fixed_ hold one entry per model row and must change together; offsets_ is derived
 * from them and rebuilt when offsetsDirty_ is set. Unmeasured list rows count with an estimate, so
 * the scroll range settles as rows get built.
 */
#include "lazy_cell_view.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>

namespace app {

namespace {
constexpr int kEstimatedCellExtent = 48;
}

LazyCellView::LazyCellView(QAbstractItemModel* model, CellBuilder builder, QWidget* parent)
    : QAbstractScrollArea(parent), model_(model), builder_(std::move(builder)) {
    setObjectName(QStringLiteral("lazyCellView"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    if (model_) {
        connect(model_, &QAbstractItemModel::modelReset, this, &LazyCellView::onReset);
        connect(model_, &QAbstractItemModel::rowsInserted, this, &LazyCellView::onInserted);
        connect(model_, &QAbstractItemModel::rowsRemoved, this, &LazyCellView::onRemoved);
        connect(model_, &QAbstractItemModel::dataChanged, this, &LazyCellView::onChanged);
    }
    onReset();
}

LazyCellView::~LazyCellView() = default;

void LazyCellView::setLayoutKind(Layout layout) {
    layout_ = layout;
    onReset();
}

// The bar policies depend on layout_, so set the layout kind first. They are set afresh here, so
// call setShrinkWrap() and setScrollable(), which can switch both bars off, afterwards.
void LazyCellView::setOrientation(Qt::Orientation orientation) {
    orientation_ = orientation;
    setVerticalScrollBarPolicy(vertical() && layout_ != Layout::page ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(!vertical() && layout_ != Layout::page ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    onReset();
}

void LazyCellView::setGridDelegate(const GridDelegate& grid) {
    grid_ = grid;
    grid_.crossAxisCount = std::max(1, grid_.crossAxisCount);
    if (grid_.childAspectRatio <= 0) grid_.childAspectRatio = 1.0;
    relayout();
}

void LazyCellView::setInsets(const QMargins& insets) {
    insets_ = insets;
    relayout();
}

void LazyCellView::setHeader(QWidget* header) {
    if (header_) header_->deleteLater();
    header_ = header;
    if (header_) {
        header_->setParent(viewport());
        header_->show();
    }
    offsetsDirty_ = true;
    relayout();
}

void LazyCellView::setShrinkWrap(bool shrinkWrap) {
    shrinkWrap_ = shrinkWrap;
    if (shrinkWrap_) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    relayout();
}

void LazyCellView::setScrollable(bool scrollable) {
    scrollable_ = scrollable;
    if (!scrollable_) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    relayout();
}

void LazyCellView::setBuildToMeasure(bool exact) {
    buildToMeasure_ = exact;
    relayout();
}

void LazyCellView::setCacheExtent(int pixels) {
    cacheExtent_ = std::max(0, pixels);
    relayout();
}

int LazyCellView::cellCount() const { return int(cells_.size()); }

int LazyCellView::builtCellCount() const { return built_; }

QWidget* LazyCellView::cellWidget(int row) const {
    return row >= 0 && row < cellCount() ? cells_[size_t(row)] : nullptr;
}

QScrollBar* LazyCellView::mainScrollBar() const { return vertical() ? verticalScrollBar() : horizontalScrollBar(); }

int LazyCellView::scrollPixels() const { return mainScrollBar()->value(); }

int LazyCellView::maxScrollExtent() const { return mainScrollBar()->maximum(); }

void LazyCellView::jumpTo(int pixels) { mainScrollBar()->setValue(pixels); }

// Clamping lets callers pass currentPage_ plus or minus 1 at either end without a check. The
// layout runs before the signal, so a listener finds the new page already built.
void LazyCellView::setCurrentPage(int index) {
    index = std::clamp(index, 0, std::max(0, cellCount() - 1));
    if (index == currentPage_) return;
    currentPage_ = index;
    relayout();
    Q_EMIT pageChanged(currentPage_);
}

int LazyCellView::viewportMain() const { return vertical() ? viewport()->height() : viewport()->width(); }

int LazyCellView::crossInsets() const {
    return vertical() ? insets_.left() + insets_.right() : insets_.top() + insets_.bottom();
}

int LazyCellView::viewportCross() const {
    return std::max(0, (vertical() ? viewport()->width() : viewport()->height()) - crossInsets());
}

int LazyCellView::leadingInset() const { return vertical() ? insets_.top() : insets_.left(); }

int LazyCellView::trailingInset() const { return vertical() ? insets_.bottom() : insets_.right(); }

int LazyCellView::headerExtent() const {
    if (!header_ || layout_ == Layout::page) return 0;
    if (vertical()) return header_->hasHeightForWidth() ? header_->heightForWidth(viewportCross()) : header_->sizeHint().height();
    return header_->sizeHint().width();
}

// An extent of 0 is a value, not an absence: testing the result for truth asks whether the row has
// a fixed extent, while comparing it with 0 asks whether the row needs no widget. An empty result
// differs from 0.
std::optional<int> LazyCellView::fixedExtent(int row) const {
    const int f = fixed_[size_t(row)];
    if (f < 0) return std::nullopt;
    return f;
}

int LazyCellView::readFixedExtent(int row) const {
    if (!model_) return -1;
    const QVariant v = model_->data(model_->index(row, 0), FixedExtentRole);
    return v.isValid() ? std::max(0, v.toInt()) : -1;
}

// A vertical view asks for the height at the current cross width, so a result goes stale when that
// width changes; resizeEvent() measures again for this reason. Minimum sizes win over a smaller
// hint.
int LazyCellView::measure(QWidget* w) const {
    if (vertical()) {
        const int cross = viewportCross();
        int h = w->hasHeightForWidth() ? w->heightForWidth(cross) : w->sizeHint().height();
        return std::max({h, w->minimumSizeHint().height(), w->minimumHeight(), 0});
    }
    return std::max({w->sizeHint().width(), w->minimumWidth(), 0});
}

int LazyCellView::extentOf(int row) const {
    if (const auto fixed = fixedExtent(row)) return *fixed;
    const int m = measured_[size_t(row)];
    if (m >= 0) return m;
    // With rows of 40 and 61 measured, an unmeasured row counts as 101 / 2 = 50.
    return measuredCount_ ? int(measuredSum_ / measuredCount_) : kEstimatedCellExtent;
}

void LazyCellView::recomputeOffsets() {
    if (!offsetsDirty_) return;
    offsetsDirty_ = false;
    const int n = cellCount();
    // One entry more than there are rows, the last being the total: extents 50, 0 and 70 give 0,
    // 50, 50, 120. Grid and page layouts leave the zeros, as they place cells by other arithmetic.
    offsets_.assign(size_t(n) + 1, 0);
    if (layout_ != Layout::list) return;
    int at = 0;
    for (int r = 0; r < n; ++r) {
        offsets_[size_t(r)] = at;
        at += extentOf(r);
    }
    offsets_[size_t(n)] = at;
}

namespace {
struct CellGridMetrics {
    int cols = 1;
    int cellCross = 0;
    int cellMain = 0;
    int pitch = 0;
};
// The cross space left after the gaps is shared evenly, rounding down. A cross extent of 300 with
// 2 columns, a cross gap of 10, a ratio of 0.5 and a main gap of 8 gives cells 145 wide and 290
// long, and a pitch of 298 from one grid row to the next.
CellGridMetrics cellGridMetrics(const LazyCellView::GridDelegate& g, int cross) {
    CellGridMetrics m;
    m.cols = std::max(1, g.crossAxisCount);
    m.cellCross = std::max(1, (cross - (m.cols - 1) * g.crossAxisSpacing) / m.cols);
    m.cellMain = std::max(1, int(std::lround(m.cellCross / g.childAspectRatio)));
    m.pitch = m.cellMain + g.mainAxisSpacing;
    return m;
}
}  // namespace

int LazyCellView::rowStart(int row) const {
    const int origin = leadingInset() + headerExtent();
    if (layout_ == Layout::grid) {
        const CellGridMetrics m = cellGridMetrics(grid_, viewportCross());
        return origin + (row / m.cols) * m.pitch;
    }
    return origin + offsets_[size_t(row)];
}

int LazyCellView::contentExtent() const {
    const int n = cellCount();
    int cells = 0;
    if (layout_ == Layout::grid) {
        const CellGridMetrics m = cellGridMetrics(grid_, viewportCross());
        const int rows = (n + m.cols - 1) / m.cols;
        cells = rows ? rows * m.cellMain + (rows - 1) * grid_.mainAxisSpacing : 0;
    } else if (layout_ == Layout::list) {
        cells = offsets_.empty() ? 0 : offsets_.back();
    }
    return leadingInset() + headerExtent() + cells + trailingInset();
}

// Call this only for a row without a widget, since the entry in cells_ is overwritten. A null from
// the builder is replaced by an empty widget, so the row counts as built and isn't tried again on
// the next pass.
QWidget* LazyCellView::build(int row) {
    QWidget* w = builder_ ? builder_(row) : nullptr;
    if (!w) w = new QWidget;
    w->setParent(viewport());
    cells_[size_t(row)] = w;
    ++built_;
    if (layout_ == Layout::list && !fixedExtent(row)) {
        const int m = measure(w);
        int& slot = measured_[size_t(row)];
        // A row built again after its release still has its old size in the mean, so that is taken
        // out first.
        if (slot >= 0) {
            measuredSum_ -= slot;
            --measuredCount_;
        }
        if (slot != m) offsetsDirty_ = true;
        slot = m;
        measuredSum_ += m;
        ++measuredCount_;
    }
    // Shown once it has its place: shown before, its layout would run at a
    // size it never keeps and again at its own.
    unshown_.push_back(w);
    return w;
}

// measured_ keeps its value, so the offsets don't move when a row's widget goes.
void LazyCellView::release(int row) {
    QWidget* w = cells_[size_t(row)];
    if (!w) return;
    cells_[size_t(row)] = nullptr;
    --built_;
    // Later: the widget may be the one handling the event that got us here.
    w->hide();
    w->deleteLater();
}

void LazyCellView::updateScrollBar() {
    QScrollBar* bar = mainScrollBar();
    const int max = (shrinkWrap_ || !scrollable_ || layout_ == Layout::page) ? 0 : std::max(0, contentExtent() - viewportMain());
    const QSignalBlocker block(bar);
    bar->setRange(0, max);
    bar->setPageStep(std::max(1, viewportMain()));
    bar->setSingleStep(24);
}

void LazyCellView::relayout() {
    // Building and placing widgets can cause events that ask for a layout again. Such a nested
    // request is dropped, not queued, so no second layout builds or releases cells under the
    // running loops.
    if (inLayout_) return;
    inLayout_ = true;
    if (layout_ == Layout::page)
        layoutPages();
    else
        layoutListOrGrid();
    inLayout_ = false;
}

void LazyCellView::layoutListOrGrid() {
    const int n = cellCount();
    if (viewportCross() <= 0 || (!shrinkWrap_ && viewportMain() <= 0)) {
        // Nothing is on screen yet: no row can be measured or seen.
        recomputeOffsets();
        updateScrollBar();
        return;
    }
    QScrollBar* bar = mainScrollBar();
    const int oldExtent = contentExtent();
    // Calls `each` for the rows touching a range given in content pixels. `each` may build cells,
    // which marks the offsets dirty, but must not recompute them, since the loop still reads
    // offsets_.
    auto rowsIn = [&](int from, int to, const std::function<void(int)>& each) {
        if (n == 0 || to < from) return;
        const int origin = leadingInset() + headerExtent();
        if (layout_ == Layout::grid) {
            const CellGridMetrics m = cellGridMetrics(grid_, viewportCross());
            const int firstRow = std::max(0, (from - origin) / m.pitch);
            const int lastRow = std::max(0, (to - origin) / m.pitch);
            for (int r = firstRow * m.cols; r < std::min(n, (lastRow + 1) * m.cols); ++r) each(r);
            return;
        }
        // First row ending after `from`.
        auto it = std::upper_bound(offsets_.begin() + 1, offsets_.end(), from - origin);
        // With offsets 0, 50, 50, 120 and a position of 50, the bound is entry 3 and r is 2: the
        // zero-extent row 1 is passed over. Beyond the last row r equals n and nothing is visited.
        for (int r = int(it - offsets_.begin()) - 1; r < n && origin + offsets_[size_t(r)] <= to; ++r) each(r);
    };

    // Real sizes can bring further rows into range, so the search repeats until a pass builds
    // nothing or leaves the offsets clean, as grid cells do. Six passes bound it if sizes keep
    // moving.
    for (int pass = 0; pass < 6; ++pass) {
        recomputeOffsets();
        updateScrollBar();
        const int scroll = shrinkWrap_ ? 0 : bar->value();
        const int from = shrinkWrap_ ? 0 : scroll - cacheExtent_;
        const int to = shrinkWrap_ ? contentExtent() : scroll + viewportMain() + cacheExtent_;
        // The first row on screen stays where it is while estimates become sizes.
        int anchor = -1, anchorStart = 0;
        rowsIn(scroll, scroll, [&](int r) {
            if (anchor < 0) anchor = r, anchorStart = rowStart(r);
        });
        bool grew = false;
        if (buildToMeasure_ && layout_ == Layout::list && !shrinkWrap_ && n > 0) {
            // Down from the first row in range, each row placed by the sizes
            // of those built before it: rows are built only as far as their
            // real sizes reach, not as far as estimates would.
            const int origin = leadingInset() + headerExtent();
            auto it = std::upper_bound(offsets_.begin() + 1, offsets_.end(), from - origin);
            int at = origin;
            int r = int(it - offsets_.begin()) - 1;
            if (r < n) at += offsets_[size_t(r)];
            // For rows 400 tall, a viewport of 600, a cache of 250 and nothing above the rows,
            // scroll 0 gives starts of 0, 400 and 800, and the fourth lies past 850: 3 rows are
            // built, where estimates of 48 would build 18.
            for (; r < n && at <= to; ++r) {
                if (!cells_[size_t(r)] && fixedExtent(r) != 0) {
                    build(r);
                    grew = true;
                }
                at += extentOf(r);
            }
        } else {
            rowsIn(from, to, [&](int r) {
                if (cells_[size_t(r)] || fixedExtent(r) == 0) return;
                build(r);
                grew = true;
            });
        }
        if (!grew || !offsetsDirty_) break;
        recomputeOffsets();
        updateScrollBar();
        if (anchor >= 0 && !shrinkWrap_) {
            // If rows above the anchor turn out 20 taller in total, its start moves from 480 to
            // 500 and the scroll value follows from 490 to 510. The range is updated before this,
            // as setValue() would otherwise clamp to the old one.
            const int shift = rowStart(anchor) - anchorStart;
            if (shift) {
                const QSignalBlocker block(bar);
                bar->setValue(scroll + shift);
            }
        }
    }

    const int scroll = shrinkWrap_ ? 0 : bar->value();
    // Cells are kept over a wider range than they are built for, so small scrolls back and forth
    // don't delete and rebuild them. At scroll 2000 with a viewport of 600 and a cache of 250,
    // rows are built from 1750 to 2850 and kept from 900 to 3700.
    const int keepFrom = shrinkWrap_ ? INT_MIN : scroll - 2 * cacheExtent_ - viewportMain();
    const int keepTo = shrinkWrap_ ? INT_MAX : scroll + 2 * viewportMain() + 2 * cacheExtent_;
    const int crossStart = vertical() ? insets_.left() : insets_.top();
    const CellGridMetrics gm = cellGridMetrics(grid_, viewportCross());
    for (int r = 0; r < n; ++r) {
        QWidget* w = cells_[size_t(r)];
        if (!w) continue;
        const int start = rowStart(r);
        const int extent = layout_ == Layout::grid ? gm.cellMain : extentOf(r);
        if (start + extent < keepFrom || start > keepTo) {
            release(r);
            continue;
        }
        int cross = crossStart, crossExtent = viewportCross();
        if (layout_ == Layout::grid) {
            cross += (r % gm.cols) * (gm.cellCross + grid_.crossAxisSpacing);
            crossExtent = gm.cellCross;
        }
        const QRect g = vertical() ? QRect(cross, start - scroll, crossExtent, extent)
                                   : QRect(start - scroll, cross, extent, crossExtent);
        if (w->geometry() != g) w->setGeometry(g);
        if (!unshown_.empty() && std::find(unshown_.begin(), unshown_.end(), w) != unshown_.end()) w->show();
    }
    unshown_.clear();
    if (header_) {
        const int start = leadingInset() - scroll;
        header_->setGeometry(vertical() ? QRect(crossStart, start, viewportCross(), headerExtent())
                                        : QRect(start, crossStart, headerExtent(), viewportCross()));
    }
    if (shrinkWrap_ && contentExtent() != oldExtent) updateGeometry();
    Q_EMIT positionChanged(bar->value(), bar->maximum());
}

// Keeps the current page and its direct neighbours built, so a turn to the next page finds its
// widget ready, and hides all but the current one. The scroll range stays 0, since the position is
// held in currentPage_.
void LazyCellView::layoutPages() {
    const int n = cellCount();
    if (header_) header_->hide();
    currentPage_ = std::clamp(currentPage_, 0, std::max(0, n - 1));
    for (int r = 0; r < n; ++r) {
        const bool near = std::abs(r - currentPage_) <= 1;
        if (!near) {
            release(r);
            continue;
        }
        QWidget* w = cells_[size_t(r)] ? cells_[size_t(r)] : build(r);
        const QRect page = viewport()->rect().marginsRemoved(insets_);
        w->setGeometry(r == currentPage_ ? page : page.translated((r - currentPage_) * viewport()->width(), 0));
        w->setVisible(r == currentPage_);
    }
    unshown_.clear();
    updateScrollBar();
}

// Corrects the running sum by the difference: a row going from 40 to 55 adds 15. Released rows
// keep their last size until they are built again.
void LazyCellView::remeasureBuilt() {
    if (layout_ != Layout::list) return;
    bool changed = false;
    for (int r = 0; r < cellCount(); ++r) {
        QWidget* w = cells_[size_t(r)];
        if (!w || fixedExtent(r)) continue;
        const int m = measure(w);
        int& slot = measured_[size_t(r)];
        if (m == slot) continue;
        measuredSum_ += m - std::max(0, slot);
        if (slot < 0) ++measuredCount_;
        slot = m;
        changed = true;
    }
    if (changed) offsetsDirty_ = true;
}

void LazyCellView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    remeasureBuilt();
    offsetsDirty_ = true;
    relayout();
}

void LazyCellView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    relayout();
}

// Nothing is shifted by the deltas: the layout reads the new scroll value, moves the built cells
// and builds those coming into range.
void LazyCellView::scrollContentsBy(int, int) { relayout(); }

bool LazyCellView::viewportEvent(QEvent* event) {
    // Qt posts this to the viewport when a child's size hint changes, for example when a label in
    // a cell gets longer text.
    if (event->type() == QEvent::LayoutRequest) {
        remeasureBuilt();
        relayout();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void LazyCellView::wheelEvent(QWheelEvent* event) {
    if (!scrollable_ || shrinkWrap_) {
        event->ignore();
        return;
    }
    if (layout_ == Layout::page) {
        const QPoint d = event->angleDelta();
        // Small deltas add up until they reach 120, so fine-grained wheels and touchpads don't
        // turn a page on each event. The larger axis counts, and whatever exceeds 120 is dropped.
        // At the first or last page nothing turns and the event is left for the parent.
        pageWheel_ += std::abs(d.x()) > std::abs(d.y()) ? d.x() : d.y();
        if (std::abs(pageWheel_) >= 120) {
            const int step = pageWheel_ > 0 ? -1 : 1;
            pageWheel_ = 0;
            const int before = currentPage_;
            setCurrentPage(currentPage_ + step);
            event->setAccepted(before != currentPage_);
        }
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void LazyCellView::keyPressEvent(QKeyEvent* event) {
    if (layout_ == Layout::page) {
        switch (event->key()) {
        case Qt::Key_Right: case Qt::Key_Down: case Qt::Key_PageDown:
            setCurrentPage(currentPage_ + 1);
            return;
        case Qt::Key_Left: case Qt::Key_Up: case Qt::Key_PageUp:
            setCurrentPage(currentPage_ - 1);
            return;
        default: break;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

QSize LazyCellView::sizeHint() const {
    if (!shrinkWrap_) return QAbstractScrollArea::sizeHint();
    const int f = 2 * frameWidth();
    const int extent = contentExtent() + f;
    return vertical() ? QSize(QAbstractScrollArea::sizeHint().width(), extent)
                      : QSize(extent, QAbstractScrollArea::sizeHint().height());
}

QSize LazyCellView::minimumSizeHint() const {
    if (!shrinkWrap_) return QAbstractScrollArea::minimumSizeHint();
    return sizeHint();
}

// A row number may now stand for other content, so widgets and sizes are dropped and the fixed
// extents read again. Changing the layout kind or orientation also comes here, since measured
// sizes belong to one main axis.
void LazyCellView::onReset() {
    for (QWidget* w : cells_)
        if (w) {
            w->hide();
            w->deleteLater();
        }
    const int n = model_ ? model_->rowCount() : 0;
    cells_.assign(size_t(n), nullptr);
    measured_.assign(size_t(n), -1);
    fixed_.resize(size_t(n));
    for (int r = 0; r < n; ++r) fixed_[size_t(r)] = readFixedExtent(r);
    measuredSum_ = 0;
    measuredCount_ = 0;
    built_ = 0;
    offsetsDirty_ = true;
    currentPage_ = std::clamp(currentPage_, 0, std::max(0, n - 1));
    relayout();
}

// Opens a gap in the per-row vectors, so later rows move to new numbers with their widgets. Fixed
// extents are read at once, which needs the model to report its final count by now.
void LazyCellView::onInserted(const QModelIndex& parent, int first, int last) {
    if (parent.isValid()) return;
    const int count = last - first + 1;
    cells_.insert(cells_.begin() + first, size_t(count), nullptr);
    measured_.insert(measured_.begin() + first, size_t(count), -1);
    fixed_.insert(fixed_.begin() + first, size_t(count), -1);
    for (int r = first; r <= last; ++r) fixed_[size_t(r)] = readFixedExtent(r);
    offsetsDirty_ = true;
    relayout();
}

// Widgets are released and sizes leave the running sum before the entries are erased; afterwards
// neither could be found.
void LazyCellView::onRemoved(const QModelIndex& parent, int first, int last) {
    if (parent.isValid()) return;
    for (int r = first; r <= last && r < cellCount(); ++r) {
        release(r);
        int& m = measured_[size_t(r)];
        if (m >= 0) {
            measuredSum_ -= m;
            --measuredCount_;
        }
    }
    cells_.erase(cells_.begin() + first, cells_.begin() + std::min(last + 1, cellCount()));
    measured_.erase(measured_.begin() + first, measured_.begin() + std::min(last + 1, int(measured_.size())));
    fixed_.erase(fixed_.begin() + first, fixed_.begin() + std::min(last + 1, int(fixed_.size())));
    offsetsDirty_ = true;
    relayout();
}

// Releases the changed rows and forgets their sizes; the layout then builds anew those in range,
// which is how refreshTrailing() in the pagination model gets a new trailing widget.
void LazyCellView::onChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    for (int r = topLeft.row(); r <= bottomRight.row() && r < cellCount(); ++r) {
        release(r);
        int& m = measured_[size_t(r)];
        if (m >= 0) {
            measuredSum_ -= m;
            --measuredCount_;
        }
        m = -1;
        fixed_[size_t(r)] = readFixedExtent(r);
    }
    offsetsDirty_ = true;
    relayout();
}

}  // namespace app
