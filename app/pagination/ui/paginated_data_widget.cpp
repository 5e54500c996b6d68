#include "paginated_data_widget.h"
#include "language/locale_controller.h"

#include "api_pagination_model.h"
#include "widgets/circular_spinner.h"
#include "theming/widget_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace app {

namespace {

QPushButton* dataViewButton(const QString& text, QWidget* parent) {
    auto b = new QPushButton(text, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setProperty("primary", true);  // the theme's green button
    b->setMinimumHeight(36);
    return b;
}

QWidget* centredInBox(QWidget* child, int margin) {
    auto box = new QWidget;
    auto column = new QVBoxLayout(box);
    column->setContentsMargins(margin, margin, margin, margin);
    column->addStretch(1);
    child->setParent(box);
    column->addWidget(child, 0, Qt::AlignCenter);
    column->addStretch(1);
    return box;
}

// What the trailing cell shows.
enum TrailingLook { spinnerTrailing, loadMoreTrailing, errorTrailing };

}  // namespace

PaginatedDataWidgetBase::PaginatedDataWidgetBase(const Layout& layout, QWidget* parent)
    : QWidget(parent), layout_(layout), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("paginatedDataWidget"));
    column_->setContentsMargins(0, 0, 0, 0);
    layout_.pageSize = std::max(1, layout_.pageSize);
}

PaginatedDataWidgetBase::~PaginatedDataWidgetBase() = default;

int PaginatedDataWidgetBase::cellCount() const { return cells_ && showing_ == Showing::items ? cells_->cellCount() : 0; }

void PaginatedDataWidgetBase::loadData() {
    if (isLoading_ || !hasMore_) return;
    isLoading_ = true;
    hasError_ = false;
    redraw();
    const int asked = page_;
    QPointer<PaginatedDataWidgetBase> self(this);
    requestPage(asked, [self, asked](std::optional<int> added, const QString&) {
        if (!self) return;
        self->isLoading_ = false;
        if (!added) {
            self->hasError_ = true;
        } else {
            self->count_ += *added;
            self->page_ = asked + 1;
            self->hasMore_ = *added >= self->layout_.pageSize;
        }
        self->redraw();
    });
}

void PaginatedDataWidgetBase::showView(QWidget* view, Showing showing) {
    showing_ = showing;
    if (view == shown_) return;
    if (shown_) {
        if (shown_ == cells_) {
            cells_ = nullptr;
            model_ = nullptr;
        }
        shown_->hide();
        shown_->deleteLater();
    }
    shown_ = view;
    column_->addWidget(view);
    view->show();
}

void PaginatedDataWidgetBase::redraw() {
    if (count_ == 0) {
        if (hasError_ || !isLoading_) trailingLook_ = -1;
        if (hasError_) {
            auto box = new QWidget;
            auto c = new QVBoxLayout(box);
            c->addStretch(1);
            auto text = new QLabel(QStringLiteral("Error loading data"), box);
            text->setObjectName(QStringLiteral("errorLoadingData"));
            text->setAlignment(Qt::AlignCenter);
            c->addWidget(text);
            c->addSpacing(16);
            auto retry = dataViewButton(translation().retry(), box);
            retry->setObjectName(QStringLiteral("retryButton"));
            connect(retry, &QPushButton::clicked, this, &PaginatedDataWidgetBase::loadData);
            c->addWidget(retry, 0, Qt::AlignHCenter);
            c->addStretch(1);
            return showView(box, Showing::error);
        }
        if (isLoading_) return showView(centredInBox(new CircularSpinner(36, 4), 0), Showing::spinner);
        auto empty = new QLabel(QStringLiteral("No items found"));
        empty->setObjectName(QStringLiteral("noItemsFound"));
        return showView(centredInBox(empty, 0), Showing::empty);
    }
    if (!cells_) {
        model_ = new APIPaginationModel(false, this);
        auto view = new LazyCellView(model_, [this](int row) { return buildCell(row); });
        model_->setParent(view);
        switch (layout_.viewType) {
        case PaginatedViewType::grid: {
            view->setLayoutKind(LazyCellView::Layout::grid);
            LazyCellView::GridDelegate g;
            g.crossAxisCount = layout_.crossAxisCount;
            g.mainAxisSpacing = layout_.mainAxisSpacing;
            g.crossAxisSpacing = layout_.crossAxisSpacing;
            view->setGridDelegate(g);
            break;
        }
        case PaginatedViewType::list: view->setLayoutKind(LazyCellView::Layout::list); break;
        case PaginatedViewType::pageView: view->setLayoutKind(LazyCellView::Layout::page); break;
        }
        // Near the end of the scroll the next page loads.
        connect(view->mainScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
            if (!cells_ || isLoading_ || !hasMore_ || hasError_) return;
            if (value >= 0.8 * cells_->mainScrollBar()->maximum()) loadData();
        });
        cells_ = view;
        trailingLook_ = -1;
        showView(view, Showing::items);
    }
    showing_ = Showing::items;
    const bool trailing = hasMore_;
    const int look = hasError_ ? errorTrailing : isLoading_ ? spinnerTrailing : loadMoreTrailing;
    const bool lookChanged = look != trailingLook_;
    trailingLook_ = look;
    model_->update(count_, trailing);
    if (lookChanged) model_->refreshTrailing();
}

QWidget* PaginatedDataWidgetBase::buildCell(int row) {
    if (model_->kindOf(row) != APIPaginationModel::CellKind::trailing) return buildItem(model_->itemIndexOf(row));
    auto cell = new QWidget;
    cell->setObjectName(QStringLiteral("trailingCell"));
    auto c = new QVBoxLayout(cell);
    c->setContentsMargins(16, 16, 16, 16);
    if (hasError_) {
        auto text = new QLabel(QStringLiteral("Error loading data"), cell);
        text->setObjectName(QStringLiteral("errorLoadingData"));
        text->setAlignment(Qt::AlignCenter);
        c->addWidget(text);
        c->addSpacing(8);
        auto retry = dataViewButton(translation().retry(), cell);
        retry->setObjectName(QStringLiteral("retryButton"));
        connect(retry, &QPushButton::clicked, this, &PaginatedDataWidgetBase::loadData);
        c->addWidget(retry, 0, Qt::AlignHCenter);
    } else if (isLoading_) {
        c->addWidget(new CircularSpinner(36, 4, QColor(), cell), 0, Qt::AlignCenter);
    } else {
        auto more = dataViewButton(QStringLiteral("Load More"), cell);
        more->setObjectName(QStringLiteral("loadMoreButton"));
        more->setEnabled(hasMore_);
        connect(more, &QPushButton::clicked, this, &PaginatedDataWidgetBase::loadData);
        c->addWidget(more, 0, Qt::AlignHCenter);
    }
    return cell;
}

}  // namespace app
