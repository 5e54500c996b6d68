/*
 * Shows one warehouse item and keeps the quantity on screen in step with stock changes made here.
 * The constructor checks the right first and stops at a refusal page without it; otherwise it
 * builds one scrolling page of header, stock box and tabs. A stock change runs from
 * showStockDialog() through the dialog to onStockUpdated(), which sets changed_, signals the
 * history list through refresh_ and repaints the box, reading the item again when the new quantity
 * is unknown. leave() passes changed_ on as the result of the screen.
 */
#include "warehouse/ui/warehouse_item_detail_view.h"

#include "pagination/ui/api_list_states.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "language/locale_controller.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/date_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "warehouse/ui/add_edit_warehouse_item_view.h"
#include "warehouse/ui/add_storage_update_dialog.h"
#include "warehouse/ui/warehouse_ui_kit.h"
#include "warehouse/warehouse_calls.h"
#include "widgets/back_bar.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/elided_label.h"
#include "theming/icons.h"
#include "widgets/sliver_scroll_view.h"

#include <nlohmann/json.hpp>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using namespace warehouseui;

namespace warehouse_item_detail_view_cpp {

QWidget* infoTile(icons::Glyph glyph, const QString& label, const QString& value, const QString& name, QWidget* parent) {
    auto tile = new QWidget(parent);
    tile->setObjectName(name);
    auto row = new QHBoxLayout(tile);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(12);
    auto square = look::tintedCard(rgb(kBrand), 0.1, 0.0, tile);
    square->setFixedSize(40, 40);
    auto sl = new QVBoxLayout(square);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(look::iconLabel(glyph, rgb(kBrand), 20, square), 0, Qt::AlignCenter);
    row->addWidget(square);
    auto texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(look::text(label, 9, 400, look::argb(look::kTextGrey), tile));
    auto v = look::text(value, 11, 600, QColor(), tile);
    v->setObjectName(QStringLiteral("infoValue"));
    texts->addWidget(v);
    row->addLayout(texts, 1);
    return tile;
}

// The type alone decides the look: an increment gets the plus and the adding colour, and any other
// type is shown as a removal. The unit is a parameter because the caller takes it from the item,
// not from the update.
QWidget* historyItem(const StorageUpdate& u, const std::optional<QString>& unit) {
    const bool adding = u.type == StorageUpdateType::increment;
    const QColor colour = rgb(adding ? kAdd : kRemove);
    auto card = look::plainCard();
    card->setObjectName(QStringLiteral("stockHistoryItem"));
    auto row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    auto square = look::tintedCard(colour, 0.12, 0.0, card);
    square->setFixedSize(40, 40);
    auto sl = new QVBoxLayout(square);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(look::iconLabel(adding ? icons::Glyph::Plus : icons::Glyph::Minus, colour, 20, square), 0, Qt::AlignCenter);
    row->addWidget(square, 0, Qt::AlignTop);
    auto column = new QVBoxLayout;
    column->setSpacing(2);
    // The label shows rich text, so quantity and unit are escaped; a unit holding an angle bracket
    // or an ampersand would otherwise be read as markup.
    QString amount = QStringLiteral("<b style='color:%1'>%2</b>").arg(colour.name(), u.getFormattedQuantity().toHtmlEscaped());
    if (unit && !unit->isEmpty())
        amount += QStringLiteral(" <span style='color:%1'>%2</span>").arg(look::css(look::withAlpha(colour, 0.7)), unit->toHtmlEscaped());
    auto amountLabel = new QLabel(amount, card);
    amountLabel->setObjectName(QStringLiteral("historyAmount"));
    amountLabel->setTextFormat(Qt::RichText);
    QFont f = amountLabel->font();
    f.setPointSize(12);
    amountLabel->setFont(f);
    column->addWidget(amountLabel);
    if (u.notes && !u.notes->isEmpty()) {
        auto notes = new ElidedLabel(*u.notes, 2, card);
        notes->setObjectName(QStringLiteral("historyNotes"));
        column->addWidget(notes);
    }
    auto facts = new QHBoxLayout;
    facts->setSpacing(4);
    const QColor grey = look::argb(look::kTextGrey);
    // Creator and time are independent of each other; with both missing, the row holds only its
    // stretch.
    if (u.creator) {
        facts->addWidget(look::iconLabel(icons::Glyph::Person, grey, 14, card));
        auto who = look::text(u.creator->name, 9, 400, grey, card);
        who->setObjectName(QStringLiteral("historyCreator"));
        facts->addWidget(who);
        facts->addSpacing(8);
    }
    if (u.createdAt) {
        facts->addWidget(look::iconLabel(icons::Glyph::Clock, grey, 14, card));
        auto when = look::text(DateService().getCoolTime(u.createdAt->toMSecsSinceEpoch()), 9, 400, grey, card);
        when->setObjectName(QStringLiteral("historyTime"));
        facts->addWidget(when);
    }
    facts->addStretch(1);
    column->addLayout(facts);
    row->addLayout(column, 1);
    return card;
}

QPushButton* quickAction(icons::Glyph glyph, const QColor& colour, const QString& label, const QString& name, QWidget* parent) {
    auto b = look::filledButton(label, glyph, colour, parent);
    b->setObjectName(name);
    b->setMinimumHeight(40);
    return b;
}

}  // namespace warehouse_item_detail_view_cpp

using namespace warehouse_item_detail_view_cpp;

// The order of the steps matters: refresh_ must exist before historyTab() puts it among the list's
// listeners, and stockBox_, stockGlyph_ and quantity_ before paintStock() writes to them.
WarehouseItemDetailView::WarehouseItemDetailView(WarehouseItem item, QWidget* parent)
    : QWidget(parent), item_(std::move(item)) {
    setObjectName(QStringLiteral("warehouseItemDetailView"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const WarehouseContext ctx = WarehouseContext::of(this);
    // The early return leaves the tabs, the history list and the stock box null, so their
    // accessors return null on a refused view. showStockDialog() and editItem() test refused_ and
    // turn back.
    if (!ctx.mayOpen()) {
        refused_ = true;
        BackBar::Options bar;
        bar.title = item_.name;
        column->addWidget(new BackBar(bar, this));
        column->addWidget(noRightView(this), 1);
        return;
    }
    const bool mayChange = ctx.mayChange();
    refresh_ = new APIPaginateRefreshChangeListener(this);

    auto sliver = new SliverScrollView(this);
    sliver->setObjectName(QStringLiteral("warehouseItemSliver"));

    // The collapsing header: the picture, with the bar pinned over it.
    auto header = new QWidget;
    header->setObjectName(QStringLiteral("warehouseItemHeader"));
    auto hg = new QGridLayout(header);
    hg->setContentsMargins(0, 0, 0, 0);
    // Width 0 makes pictureBox leave the width free. It also fixes the height at 200, so both
    // height bounds are set anew below and the size hint is ignored, which lets the picture shrink
    // as the header collapses.
    QWidget* picture = pictureBox(item_, 0, 200, 80, 0, header);
    picture->setMinimumHeight(0);
    picture->setMaximumHeight(200);
    picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    hg->addWidget(picture, 0, 0);
    BackBar::Options bar;
    bar.title = item_.name;
    QPointer<WarehouseItemDetailView> self(this);
    // The callback is stored in the bar's options, so it reaches the view through a QPointer and
    // does nothing once the view is destroyed.
    bar.onBack = [self] { if (self) self->leave(); };
    if (mayChange) {
        auto edit = new QToolButton;
        edit->setObjectName(QStringLiteral("editWarehouseItem"));
        edit->setIcon(icons::icon(icons::Glyph::Edit, rgb(kBrand), 22));
        edit->setAutoRaise(true);
        edit->setToolTip(QStringLiteral("Edit Item"));
        connect(edit, &QToolButton::clicked, this, &WarehouseItemDetailView::editItem);
        bar.action = edit;
    }
    // Bar and picture share one grid cell. The bar is created later and so lies on top, and its
    // filled background keeps the picture from showing through behind the title.
    auto backBar = new BackBar(bar, header);
    backBar->setFixedHeight(56);
    backBar->setAutoFillBackground(true);
    hg->addWidget(backBar, 0, 0, Qt::AlignTop);
    sliver->addPersistentHeader(header, 56, 256);

    auto info = new QWidget;
    info->setObjectName(QStringLiteral("warehouseItemInfo"));
    auto il = new QVBoxLayout(info);
    il->setContentsMargins(16, 16, 16, 8);
    il->setSpacing(8);
    auto name = look::text(item_.name, 18, 700, QColor(), info);
    name->setObjectName(QStringLiteral("detailName"));
    name->setWordWrap(true);
    il->addWidget(name);
    if (item_.description && !item_.description->isEmpty()) {
        auto d = look::text(*item_.description, 11, 400, look::argb(look::kTextGrey), info);
        d->setWordWrap(true);
        il->addWidget(d);
    }
    stockBox_ = new Card(info);
    stockBox_->setObjectName(QStringLiteral("stockBox"));
    auto sb = new QVBoxLayout(stockBox_);
    sb->setContentsMargins(16, 14, 16, 14);
    auto top = new QHBoxLayout;
    stockGlyph_ = new QLabel(stockBox_);
    top->addWidget(stockGlyph_);
    auto texts = new QVBoxLayout;
    texts->setSpacing(0);
    stockCaption_ = look::text(QStringLiteral("Current Stock"), 10, 400, QColor(), stockBox_);
    texts->addWidget(stockCaption_);
    // The quantity starts empty and the glyph has no pixmap yet; paintStock() fills both once the
    // box is complete.
    quantity_ = look::text(QString(), 20, 700, QColor(), stockBox_);
    quantity_->setObjectName(QStringLiteral("detailQuantity"));
    texts->addWidget(quantity_);
    top->addLayout(texts, 1);
    sb->addLayout(top);
    if (mayChange) {
        auto buttons = new QHBoxLayout;
        auto remove = quickAction(icons::Glyph::Minus, rgb(kRemove), QStringLiteral("Remove"), QStringLiteral("detailRemoveStock"), stockBox_);
        auto add = quickAction(icons::Glyph::Plus, rgb(kAdd), translation().add(), QStringLiteral("detailAddStock"), stockBox_);
        connect(remove, &QPushButton::clicked, this, [this] { showStockDialog(StorageUpdateType::decrement); });
        connect(add, &QPushButton::clicked, this, [this] { showStockDialog(StorageUpdateType::increment); });
        buttons->addWidget(remove);
        buttons->addWidget(add);
        sb->addLayout(buttons);
    }
    il->addWidget(stockBox_);
    sliver->addBox(info);
    paintStock();

    tabs_ = new QTabBar;
    tabs_->setObjectName(QStringLiteral("warehouseItemTabs"));
    tabs_->addTab(translation().overview());
    tabs_->addTab(QStringLiteral("Stock History"));
    tabs_->setExpanding(false);
    tabs_->setAutoFillBackground(true);
    sliver->addPersistentHeader(tabs_, 44, 44);

    // The tab index is used directly as the stack index, so the pages must be added in the order
    // of the tabs: 0 is the overview, 1 the history.
    stack_ = new QStackedWidget;
    stack_->setObjectName(QStringLiteral("warehouseItemTabStack"));
    stack_->addWidget(overviewTab());
    stack_->addWidget(historyTab());
    connect(tabs_, &QTabBar::currentChanged, stack_, &QStackedWidget::setCurrentIndex);
    sliver->addBox(stack_);
    sliver->addStretch();
    column->addWidget(sliver, 1);
}

// Fill, border, glyph and figure are all derived from item_ here, so item_ must be updated before
// the call. They take one colour from stockColour() and therefore change together.
void WarehouseItemDetailView::paintStock() {
    const QColor c = item_.stockColour();
    stockBox_->setFill(look::withAlpha(c, 0.1));
    stockBox_->setBorder(look::withAlpha(c, 0.5));
    stockGlyph_->setPixmap(icons::pixmap(icons::Glyph::Package, c, 32));
    quantity_->setText(item_.getFormattedQuantity());
    // The palette, not a style sheet: a sheet would drop the label's large bold font.
    QPalette pal = quantity_->palette();
    pal.setColor(QPalette::WindowText, c);
    quantity_->setPalette(pal);
    quantity_->setProperty("stockColour", c.name());
}

// Built once, from the item as the constructor received it. A missing date gets no tile, while a
// missing unit still gets one with a fallback text.
QWidget* WarehouseItemDetailView::overviewTab() {
    auto w = new QWidget;
    w->setObjectName(QStringLiteral("overviewTab"));
    auto l = new QVBoxLayout(w);
    l->setContentsMargins(16, 8, 16, 16);
    l->addWidget(infoTile(icons::Glyph::Ruler, translation().bundleUnit(), item_.unit.value_or(QStringLiteral("Not specified")),
                          QStringLiteral("unitTile"), w));
    const DateService dates;
    if (item_.createdAt)
        l->addWidget(infoTile(icons::Glyph::Clock, QStringLiteral("Created"), dates.getCoolTime(item_.createdAt->toMSecsSinceEpoch()),
                              QStringLiteral("createdTile"), w));
    if (item_.updatedAt)
        l->addWidget(infoTile(icons::Glyph::History, QStringLiteral("Last Updated"),
                              dates.getCoolTime(item_.updatedAt->toMSecsSinceEpoch()), QStringLiteral("updatedTile"), w));
    l->addStretch(1);
    return w;
}

// Builds the paged list of this item's storage updates and wraps it in a refresh indicator. The
// wrapper is what goes into the tab stack, while history_ keeps the list itself.
QWidget* WarehouseItemDetailView::historyTab() {
    const WarehouseContext ctx = WarehouseContext::of(this);
    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QString::fromLatin1(warehouse_calls::kStorageListPath));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Missing ids are sent as JSON null, not left out. Both branches are spelled out as
    // ordered_json so that the conditional expression has one type.
    params["business_id"] = ctx.businessId ? nlohmann::ordered_json(*ctx.businessId) : nlohmann::ordered_json(nullptr);
    params["warehouse_item_id"] = item_.id ? nlohmann::ordered_json(*item_.id) : nlohmann::ordered_json(nullptr);
    o.setExtraParams(params);
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.perPage = warehouse_calls::kPageSize;
    o.loadingBehavior = LoadingBehavior::manual;
    // Both onStockUpdated() and the refresh gesture below reach the list through this listener;
    // without it a new stock movement would not be signalled to the history.
    o.listeners = {refresh_};
    // The page around the list already scrolls, so the list takes the height of its rows and does
    // not scroll on its own.
    o.shrinkWrap = true;
    o.physics = ScrollPhysics::neverScrollable;
    o.insets = QMargins(16, 8, 16, 16);
    o.emptyText = QStringLiteral("No stock history yet");
    o.initialLoader = [] { return new APIInitialLoader; };
    o.emptyView = [] {
        auto w = new QWidget;
        w->setObjectName(QStringLiteral("noStockHistory"));
        auto l = new QVBoxLayout(w);
        l->setContentsMargins(0, 32, 0, 32);
        l->addWidget(look::iconLabel(icons::Glyph::History, look::argb(0xFFBDBDBD), 48, w), 0, Qt::AlignCenter);
        auto t = look::text(QStringLiteral("No stock history yet"), 12, 400, look::argb(look::kTextGrey), w);
        t->setAlignment(Qt::AlignCenter);
        l->addWidget(t);
        return w;
    };
    QPointer<WarehouseItemDetailView> self(this);
    // The builder holds a QPointer because it is stored in the list's options; if the view is
    // gone, the amount is shown without a unit. The margins of 4 above and below add up to 8
    // between neighbouring cards.
    o.itemBuilder = [self](const PagedItems& items, int index) -> QWidget* {
        const StorageUpdate u = StorageUpdate::fromJson(items.at(index));
        auto holder = new QWidget;
        auto l = new QVBoxLayout(holder);
        l->setContentsMargins(0, 4, 0, 4);
        l->addWidget(historyItem(u, self ? self->item_.unit : std::nullopt));
        return holder;
    };
    history_ = new PaginateLaravel(o);
    history_->setObjectName(QStringLiteral("stockHistoryList"));
    // finished() runs even when the view is gone, so the indicator is released in every case.
    auto refresher = new DesktopRefreshIndicator(history_, [self](std::function<void()> finished) {
        if (self && self->refresh_) self->refresh_->setRefreshed(true);
        finished();
    }, rgb(kBrand));
    refresher->setObjectName(QStringLiteral("stockHistoryTab"));
    return refresher;
}

// The method is public and can be reached without the buttons, so the right is checked here again
// and not only when the buttons are built.
void WarehouseItemDetailView::showStockDialog(StorageUpdateType type) {
    if (refused_ || !WarehouseContext::of(this).mayChange()) return;
    QPointer<WarehouseItemDetailView> self(this);
    // An empty result, or a view destroyed in the meantime, ends here and leaves changed_ as it
    // was.
    AddStorageUpdateDialog::open(this, item_, type, [self](const std::optional<AddStorageUpdateDialog::Result>& r) {
        if (self && r) self->onStockUpdated(r->newQuantity, r->stale);
    });
}

// The flag and the history signal come first because they apply to both outcomes: the stock was
// changed even when the resulting quantity is unknown. With stale set, newQuantity is not used.
void WarehouseItemDetailView::onStockUpdated(double newQuantity, bool stale) {
    changed_ = true;
    if (refresh_) refresh_->setRefreshed(true);
    if (!stale) {
        item_ = item_.withQuantity(newQuantity);
        paintStock();
        return;
    }
    // The answer did not say the new quantity: read the item again rather
    // than show the old quantity as the new one.
    if (!item_.id) return;
    // reloading_ stays true until the answer arrives, and the ellipsis stands in for the figure
    // meanwhile. The box keeps its former colour until paintStock() runs.
    reloading_ = true;
    quantity_->setText(QStringLiteral("…"));
    QPointer<WarehouseItemDetailView> self(this);
    // There are three outcomes: an item, a failure, or a search that ended without the item. Only
    // the quantity is taken from a fresh item; the other fields stay as they are. paintStock()
    // must run in each case, since it replaces the ellipsis; without a fresh item the last known
    // quantity returns, together with a toast.
    warehouse_calls::fetchItem(this, WarehouseContext::of(this).businessId, *item_.id,
                               [self](std::optional<WarehouseItem> fresh, bool failed) {
                                   if (!self) return;
                                   self->reloading_ = false;
                                   if (fresh) self->item_ = self->item_.withQuantity(fresh->quantity);
                                   else
                                       CommunicationServices::showErrorToast(
                                           failed ? QStringLiteral("Could not read the item's new quantity. Pull to refresh.")
                                                  : QStringLiteral("The item is no longer in the warehouse"));
                                   self->paintStock();
                               });
}

// An invalid QVariant reads as false in toBool(), so only a true answer from the edit screen marks
// this view as changed.
void WarehouseItemDetailView::editItem() {
    if (refused_ || !WarehouseContext::of(this).mayChange()) return;
    QPointer<WarehouseItemDetailView> self(this);
    NavigationService::push(this, new AddEditWarehouseItemView(item_), [self](const QVariant& r) {
        if (self && r.toBool()) self->changed_ = true;
    });
}

// An unchanged view closes with an invalid QVariant, which a caller testing toBool() reads as
// false. changed_ is not set back once it is true, so adding 5 and then removing 5 still closes
// with true.
void WarehouseItemDetailView::leave() {
    NavigationService::pop(this, changed_ ? QVariant(true) : QVariant());
}

}  // namespace app
