/*
 * Shows the library as a toggle strip above a paginated list, with an add button floating over the
 * list. The toggles change mode_ and columns_, showToggles() repaints the strip from them, and
 * rebuild() replaces the whole list widget, since layout and column count are fixed when the list
 * is made. Fresh data in the same layout goes another way: reload() signals refresh_, the listener
 * that every list built here is given. The form and the detail page report back with true when the
 * list has to be reloaded.
 */
#include "procurement/library/ui/procurement_library_view.h"

#include "widgets/listing_context.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "procurement/library/ui/library_look.h"
#include "widgets/details_look.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "widgets/back_bar.h"
#include "widgets/shared_kit.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/clear_layout.h"

#include <nlohmann/json.hpp>

#include <QFrame>

#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace procurement_library_view_cpp {

// The equal stretches above and below keep the icon and the text in the vertical middle. The
// widget has no parent yet, so whoever asks for it has to place it.
QWidget* emptyLibraryView() {
    auto w = new QWidget;
    auto v = new QVBoxLayout(w);
    v->addStretch(1);
    v->addWidget(look::iconLabel(icons::Glyph::Folder, look::argb(0xFFBDBDBD), 80, w), 0, Qt::AlignHCenter);
    auto t = look::text(QStringLiteral("No files yet"), 13, 400, look::argb(look::kGrey), w);
    t->setObjectName(QStringLiteral("noFilesYet"));
    v->addWidget(t, 0, Qt::AlignHCenter);
    v->addStretch(1);
    return w;
}

QToolButton* toggleSquare(QWidget* parent) {
    auto b = new QToolButton(parent);
    b->setFixedSize(36, 36);
    b->setIconSize(QSize(20, 20));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

}  // namespace procurement_library_view_cpp

using namespace procurement_library_view_cpp;

ProcurementLibraryView::ProcurementLibraryView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("procurementLibraryView"));
    setAutoFillBackground(true);
    // One listener serves the view for its whole life. It must exist before rebuild(), which hands
    // it to each new list.
    refresh_ = new APIPaginateRefreshChangeListener(this);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(topBar(QStringLiteral("Library"), this));

    // The view toggles, on a light grey strip that scrolls sideways.
    auto strip = new QScrollArea(this);
    strip->setObjectName(QStringLiteral("libraryToggles"));
    strip->setFrameShape(QFrame::NoFrame);
    strip->setWidgetResizable(true);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is exactly one toggle plus the row's margins: 36 + 8 + 8 = 52.
    strip->setFixedHeight(52);
    auto toggles = new QWidget(strip);
    toggles->setStyleSheet(QStringLiteral("background: #F5F5F5;"));
    auto h = new QHBoxLayout(toggles);
    h->setContentsMargins(16, 8, 16, 8);
    h->setSpacing(6);
    listButton_ = toggleSquare(toggles);
    listButton_->setObjectName(QStringLiteral("listViewButton"));
    listButton_->setToolTip(QStringLiteral("List view"));
    gridButton_ = toggleSquare(toggles);
    gridButton_->setObjectName(QStringLiteral("gridViewButton"));
    gridButton_->setToolTip(QStringLiteral("Grid view"));
    h->addWidget(listButton_);
    h->addWidget(gridButton_);
    connect(listButton_, &QToolButton::clicked, this, [this] { setMode(Mode::list); });
    connect(gridButton_, &QToolButton::clicked, this, [this] { setMode(Mode::grid); });
    auto line = new QFrame(toggles);
    line->setFrameShape(QFrame::VLine);
    line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    line->setFixedHeight(24);
    divider_ = line;
    h->addSpacing(6);
    h->addWidget(line);
    h->addSpacing(6);
    // The buttons go in ascending order, so the button for n columns sits at index n - 2.
    // columnButton() and showToggles() rely on this. n is captured by value, so each button keeps
    // its own number.
    for (int n = 2; n <= 8; ++n) {
        auto b = toggleSquare(toggles);
        b->setObjectName(QStringLiteral("columns_%1").arg(n));
        b->setText(QString::number(n));
        b->setToolTip(QString::number(n) + QStringLiteral(" columns"));
        connect(b, &QToolButton::clicked, this, [this, n] { setColumns(n); });
        columnButtons_ << b;
        h->addWidget(b);
    }
    h->addStretch(1);
    strip->setWidget(toggles);
    column->addWidget(strip);

    area_ = new QWidget(this);
    auto grid = new QGridLayout(area_);
    grid->setContentsMargins(0, 0, 0, 0);
    listHolder_ = new QWidget(area_);
    auto holderLayout = new QVBoxLayout(listHolder_);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(listHolder_, 0, 0);
    // Readers only look.
    if (!ListingContext::of(this).rights().isDirector()) {
        add_ = look::filledButton(QStringLiteral("Add Item"), icons::Glyph::Plus, look::argb(look::kGreen), area_);
        add_->setObjectName(QStringLiteral("addLibraryItem"));
        add_->setMinimumHeight(44);
        connect(add_, &QPushButton::clicked, this, &ProcurementLibraryView::addItem);
        auto fabHolder = new QWidget(area_);
        auto fab = new QVBoxLayout(fabHolder);
        fab->setContentsMargins(0, 0, 16, 16);
        fab->addWidget(add_);
        // The button's holder shares cell 0,0 with the list and is created after it, so it lies on
        // top. The holder covers only the bottom right corner and leaves the rest of the list
        // clickable.
        grid->addWidget(fabHolder, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    }
    column->addWidget(area_, 1);
    // Both calls come last: showToggles() touches the buttons and the divider, and rebuild() needs
    // listHolder_ with its layout in place.
    showToggles();
    rebuild();
}

// Maps a column count to its button: 2 gives index 0 and 8 gives index 6. Counts outside that
// range, such as 1 or 9, give null.
QToolButton* ProcurementLibraryView::columnButton(int columns) const {
    const int i = columns - 2;
    return i >= 0 && i < columnButtons_.size() ? columnButtons_[i] : nullptr;
}

void ProcurementLibraryView::setMode(Mode mode) {
    // Pressing the toggle that is already on must not throw the list away and fetch it again.
    if (mode == mode_) return;
    mode_ = mode;
    showToggles();
    rebuild();
}

void ProcurementLibraryView::setColumns(int columns) {
    // Clamping comes before the comparison, so asking for 12 while 8 is set changes nothing.
    columns = std::clamp(columns, 2, 8);
    if (columns == columns_) return;
    columns_ = columns;
    showToggles();
    // In list mode the new count is only stored; the next switch to the grid builds with it.
    if (mode_ == Mode::grid) rebuild();
}

// Derives the look of the whole strip from mode_ and columns_, so it has to be called after either
// changes. The "selected" property mirrors the state on each button. The divider and the column
// buttons show only in grid mode, as a list has no columns.
void ProcurementLibraryView::showToggles() {
    const QString accent = look::argb(look::kGreen).name();
    auto paint = [&](QToolButton* b, bool on, icons::Glyph g) {
        b->setIcon(icons::icon(g, on ? QColor(Qt::white) : look::argb(look::kGrey)));
        b->setProperty("selected", on);
        b->setStyleSheet(on ? QStringLiteral("QToolButton { background: %1; border-radius: 8px; border: none; }").arg(accent)
                            : QStringLiteral("QToolButton { background: white; border-radius: 8px; border: 1px solid #E0E0E0; }"));
    };
    paint(listButton_, mode_ == Mode::list, icons::Glyph::ListView);
    paint(gridButton_, mode_ == Mode::grid, icons::Glyph::GridView);
    const bool grid = mode_ == Mode::grid;
    divider_->setVisible(grid);
    for (int i = 0; i < columnButtons_.size(); ++i) {
        QToolButton* b = columnButtons_[i];
        b->setVisible(grid);
        // Index 0 stands for 2 columns, so with the initial 4 columns the button at index 2 is
        // marked.
        const bool on = i + 2 == columns_;
        b->setProperty("selected", on);
        b->setStyleSheet(on ? QStringLiteral("QToolButton { color: %1; font-weight: bold; background: %2; border: 1px solid %1; border-radius: 8px; }")
                                  .arg(accent, look::argb(look::kGreen).lighter(185).name())
                            : QStringLiteral("QToolButton { color: #9E9E9E; background: white; border: 1px solid #E0E0E0; border-radius: 8px; }"));
    }
}

// A new identity: the old list and its answers go, the new one starts at page 1.
void ProcurementLibraryView::rebuild() {
    ++builds_;
    auto holderLayout = static_cast<QVBoxLayout*>(listHolder_->layout());
    widgets::clearLayout(holderLayout);
    // The old list goes with the cleared layout, so the pointer must not outlive it.
    list_ = nullptr;

    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("library-items/list"));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    o.perPage = 20;
    o.dataKey = QStringLiteral("data");
    o.loadingBehavior = LoadingBehavior::automatic;
    const auto id = ListingContext::of(this).businessId();
    // Without a current business the id is sent as an explicit JSON null; the key itself is always
    // present.
    o.setExtraParams(nlohmann::ordered_json{{"business_id", id ? nlohmann::ordered_json(*id) : nlohmann::ordered_json()},
                                            {"per_page", 20}});
    o.emptyView = [] { return emptyLibraryView(); };
    // The large bottom inset lets the last items scroll clear of the add button, which takes at
    // least 44 plus a margin of 16, that is 60 of the 88.
    o.insets = QMargins(16, 12, 16, 88);
    o.listeners = {refresh_};
    const bool grid = mode_ == Mode::grid;
    if (grid) {
        o.builderType = APIPaginateBuilderType::gridView;
        o.gridDelegate.crossAxisCount = columns_;
        o.gridDelegate.mainAxisSpacing = 8;
        o.gridDelegate.crossAxisSpacing = 8;
        o.gridDelegate.childAspectRatio = 0.75;
    }
    // The callbacks below are held by other objects and may run when this view is gone, so they go
    // through a guarded pointer. The grid flag is captured by value, so a list keeps building the
    // kind of card it was made for.
    QPointer<ProcurementLibraryView> self(this);
    o.itemBuilder = [self, grid](const PagedItems& items, int index) -> QWidget* {
        QString why;
        const auto item = ProcurementLibraryItem::fromJson(items.at(index), &why);
        if (!self) return new QWidget;
        // One unreadable record becomes a row that carries the reason, and the other items still
        // show.
        if (!item) return unreadableRow(QStringLiteral("This library item could not be read"), why);
        const auto id = item->id;
        auto card = new LibraryItemCard(*item, grid ? LibraryItemCard::Kind::grid : LibraryItemCard::Kind::list, [self, id] {
            // An item without an id is still drawn, but pressing it does nothing because there is
            // no page to open.
            if (self && id) self->openItem(*id);
        });
        if (grid) return card;
        // Grid tiles get their gaps from the delegate's spacing. List rows have none, so each is
        // wrapped in a holder with 8 pixels below it.
        auto holder = new QWidget;
        auto l = new QVBoxLayout(holder);
        l->setContentsMargins(0, 0, 0, 8);
        l->addWidget(card);
        return holder;
    };
    list_ = new PaginateLaravel(o, listHolder_);
    list_->setObjectName(QStringLiteral("libraryItems"));
    // finished() is called as soon as reload() returns, also when the view is gone, so the
    // indicator is released in either case.
    holderLayout->addWidget(new DesktopRefreshIndicator(list_, [self](std::function<void()> finished) {
        if (self) self->reload();
        finished();
    }, look::argb(look::kGreen), listHolder_));
}

// Keeps the current list widget and its settings and asks it through the listener to refresh; only
// reloads_ goes up, not builds_.
void ProcurementLibraryView::reload() {
    ++reloads_;
    refresh_->setRefreshed(true);
}

// Opens the form without arguments, so it starts on a new file with no document linked. A page
// closed without a result gives an empty variant, which reads as false and leaves the list alone.
void ProcurementLibraryView::addItem() {
    QPointer<ProcurementLibraryView> self(this);
    NavigationService::push(this, PageFactory::create(pages::kAddEditLibraryItemView), [self](const QVariant& result) {
        if (self && result.toBool()) self->reload();
    });
}

void ProcurementLibraryView::openItem(int64_t id) {
    QPointer<ProcurementLibraryView> self(this);
    // The id travels as qlonglong under the key "id", which is what the page's registered builder
    // reads. That builder returns null for ids of 0 or below.
    NavigationService::push(this, PageFactory::create(pages::kLibraryItemDetailView, {{QStringLiteral("id"), qlonglong(id)}}),
                            [self](const QVariant& result) {
                                if (self && result.toBool()) self->reload();
                            });
}

}  // namespace app
