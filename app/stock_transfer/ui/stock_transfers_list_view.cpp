/*
 * Shows a business's stock transfers in four tabs of paged lists, with a direction filter across
 * them and a button that starts a stock-in. The constructor checks the right first; on a refusal
 * it stops after the title bar and the notice, with no tabs, lists or refreshers built. Otherwise
 * one index ties a tab to its row in kTabs, its page in the stack, its list and its refresher.
 * paramsFor turns that index and the chosen direction into request parameters, and setDirection
 * hands them to the lists again. Screens opened from here report back with true when something
 * changed, which reloads the current tab.
 */
#include "stock_transfer/ui/stock_transfers_list_view.h"

#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "pagination/scroll_controller.h"
#include "widgets/details_look.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/ui_services.h"
#include "stock_transfer/models/stock_transfer.h"
#include "stock_transfer/stock_transfer_service.h"
#include "stock_transfer/ui/single_stock_transfer_card.h"
#include "stock_transfer/ui/stock_transfer_ui_kit.h"
#include "widgets/back_bar.h"
#include "widgets/floating_header.h"
#include "theming/icons.h"
#include "theming/app_theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using namespace transferui;
using Json = nlohmann::ordered_json;

namespace stock_transfers_list_view_cpp {

struct Tab {
    const char* title;
    const char* status;  // none on "All"
};
// The position of a row is its tab index, its stack page and the argument of paramsFor. The
// constructor adds a tab for each row but counts its lists to 4, so a new row needs that count
// changed too.
constexpr Tab kTabs[] = {{"All", nullptr}, {"Pending", "pending"}, {"Approved", "approved"}, {"Rejected", "rejected"}};

// The sheet's one way to create a transfer.
class SheetEntry : public QWidget {
public:
    SheetEntry(std::function<void()> tap, QWidget* parent) : QWidget(parent), tap_(std::move(tap)) {
        setObjectName(QStringLiteral("stockInEntry"));
        setCursor(Qt::PointingHandCursor);
        auto row = new QHBoxLayout(this);
        row->setContentsMargins(16, 12, 16, 12);
        auto badge = look::tintedCard(rgb(kIn), 0.12, 0.0, this);
        badge->setRadius(20);
        badge->setFixedSize(40, 40);
        auto bl = new QVBoxLayout(badge);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->addWidget(look::iconLabel(icons::Glyph::ArrowDown, rgb(kIn), 22, badge), 0, Qt::AlignCenter);
        row->addWidget(badge);
        auto texts = new QVBoxLayout;
        texts->addWidget(look::text(words("stockIn", "Stock In"), 11, 700, QColor(), this));
        texts->addWidget(look::text(words("receivingFromSupplier", "Receiving from a supplier"), 9, 400,
                                    look::argb(look::kTextGrey), this));
        row->addLayout(texts, 1);
        row->addWidget(look::iconLabel(icons::Glyph::Chevron, look::argb(look::kGrey), 18, this));
    }
    void tap() {
        // Calling an empty std::function would throw, hence the test.
        if (tap_) tap_();
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The tap closes the sheet that holds this entry, so keep it the last step here and touch
        // no member after it.
        if (e->button() == Qt::LeftButton) tap();
    }

private:
    std::function<void()> tap_;
};

// Builds a new widget without a parent on each call, for the list that asked. The stretches above
// and below keep the texts in the vertical middle.
QWidget* emptyView() {
    auto w = new QWidget;
    w->setObjectName(QStringLiteral("transfersEmpty"));
    auto column = new QVBoxLayout(w);
    column->addStretch(1);
    column->addWidget(look::iconLabel(icons::Glyph::Transfer, look::argb(look::kGrey), 64, w), 0, Qt::AlignCenter);
    auto title = look::text(words("noTransfersYet", "No Stock Transfers Yet"), 13, 700, QColor(), w);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto line = look::text(words("createYourFirstTransfer", "Create your first stock transfer to move inventory"), 10, 400,
                           look::argb(look::kTextGrey), w);
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    column->addWidget(line);
    column->addStretch(1);
    return w;
}

}  // namespace stock_transfers_list_view_cpp

using namespace stock_transfers_list_view_cpp;

StockTransfersListView::StockTransfersListView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("stockTransfersListView"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    filter_ = new QToolButton;
    filter_->setObjectName(QStringLiteral("transferDirectionButton"));
    filter_->setAutoRaise(true);
    filter_->setIconSize(QSize(22, 22));
    filter_->setPopupMode(QToolButton::InstantPopup);
    menu_ = new QMenu(filter_);
    menu_->setObjectName(QStringLiteral("transferDirectionMenu"));
    filter_->setMenu(menu_);
    BackBar::Options bar;
    bar.title = words("stockTransfers", "Stock Transfers");
    bar.action = filter_;
    bar.showNotifications = true;
    auto titleBar = new BackBar(bar);
    header_ = new FloatingHeader(titleBar, this);
    column->addWidget(header_);

    // Checked after the title bar is in place, so a refused screen still has it above the notice.
    const TransferContext ctx = TransferContext::of(this);
    if (!ctx.mayOpen()) {
        // setDirection and showCreateSheet test this flag, because what they work on is not built
        // on this path.
        refused_ = true;
        filter_->hide();
        column->addWidget(noRightView(this), 1);
        return;
    }

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("transferTabs"));
    tabs_->setExpanding(false);
    tabs_->setDrawBase(false);
    tabs_->setStyleSheet(AppTheme::tabBarStyleSheet(rgb(kBrand)));
    for (const Tab& t : kTabs) tabs_->addTab(QString::fromLatin1(t.title));
    column->addWidget(tabs_);

    stack_ = new QStackedWidget(this);
    const int64_t businessId = ctx.businessIdOrZero();
    // The callbacks below may run after the screen is destroyed. A QPointer turns null then, where
    // a captured this would dangle.
    QPointer<StockTransfersListView> self(this);
    for (int i = 0; i < 4; ++i) {
        // Each list has a refresher of its own, so a reload can reach one tab and leave the others
        // alone.
        auto refresh = new APIPaginateRefreshChangeListener(this);
        refreshers_ << refresh;
        PaginateLaravel::Options o;
        o.url = PaginateLaravel::listUrl(QString::fromLatin1(StockTransferService::kListPath));
        o.httpMethod = HttpMethod::post;
        o.headers = PaginateLaravel::apiHeaders();
        o.setExtraParams(paramsFor(i));
        o.dataKey = QStringLiteral("data");
        o.metaKey = QStringLiteral("meta");
        o.perPage = StockTransferService::kPageSize;
        o.loadingBehavior = LoadingBehavior::automatic;
        o.listeners = {refresh};
        o.scrollController = new ScrollController(this);
        // Every list scrolls on its own, so the header has to follow each controller.
        header_->follow(o.scrollController);
        // The button covers 56 + 16 = 72 pixels from the bottom edge, so an inset of 96 leaves 24
        // free above it.
        o.insets = QMargins(12, 8, 12, 96);  // the add button never hides the last card
        o.emptyView = [] { return emptyView(); };
        o.itemBuilder = [self, businessId](const PagedItems& items, int index) -> QWidget* {
            auto holder = new QWidget;
            auto l = new QVBoxLayout(holder);
            l->setContentsMargins(0, 4, 0, 4);
            const Json& raw = items.at(index);
            const auto t = StockTransfer::fromJson(raw);
            if (!t) {
                // An item that can't be read still yields a row, so each index the list asks for
                // gets a widget.
                l->addWidget(SingleStockTransferCard::unreadableRow(holder));
                return holder;
            }
            // Copied out as text while the row is built, so a later tap doesn't depend on items
            // still holding this entry. The detail page takes its transfer in this form.
            const QString json = QString::fromStdString(raw.dump());
            l->addWidget(new SingleStockTransferCard(*t, businessId, [self, json] {
                if (self) self->openTransfer(json);
            }, holder));
            return holder;
        };
        auto list = new PaginateLaravel(o, stack_);
        list->setObjectName(QStringLiteral("transfersList_") + QString::number(i));
        lists_ << list;
        stack_->addWidget(list);
    }
    connect(tabs_, &QTabBar::currentChanged, stack_, &QStackedWidget::setCurrentIndex);
    // A header position left by scrolling one list doesn't fit the next, so a change of tab
    // reveals it.
    connect(tabs_, &QTabBar::currentChanged, header_, &FloatingHeader::reveal);

    auto area = new QWidget(this);
    auto grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(stack_, 0, 0);
    // A director can read the transfers but gets no button to create one; showCreateSheet repeats
    // the test at the time of the tap.
    if (!ctx.isDirector()) {
        auto corner = new QWidget(area);
        auto cl = new QVBoxLayout(corner);
        cl->setContentsMargins(0, 0, 16, 16);
        auto fab = new QToolButton(corner);
        fab->setObjectName(QStringLiteral("addTransferButton"));
        fab->setIcon(icons::icon(icons::Glyph::Plus, Qt::white, 28));
        fab->setIconSize(QSize(28, 28));
        fab->setFixedSize(56, 56);
        fab->setCursor(Qt::PointingHandCursor);
        fab->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:none;border-radius:28px;}").arg(look::css(rgb(kBrand))));
        connect(fab, &QToolButton::clicked, this, &StockTransfersListView::showCreateSheet);
        cl->addWidget(fab);
        add_ = fab;
        // Shares the grid cell with the stack. The corner was created after the stack moved into
        // area, so it lies on top, and the alignment keeps it at its own size instead of
        // stretching it over the list.
        grid->addWidget(corner, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    }
    column->addWidget(area, 1);

    auto addEntry = [this](const QString& text, icons::Glyph glyph, std::optional<QString> value) {
        QAction* a = menu_->addAction(text);
        // "All" stores an empty string, the same value drawFilter uses for a direction that isn't
        // set.
        a->setData(value ? *value : QString());
        // Kept on the action because drawFilter makes the icon anew in another colour and needs to
        // know which one.
        a->setProperty("glyph", int(glyph));
        connect(a, &QAction::triggered, this, [this, value] { setDirection(value); });
    };
    addEntry(QStringLiteral("All"), icons::Glyph::ListView, std::nullopt);
    addEntry(words("incoming", "Incoming"), icons::Glyph::ArrowDown, QStringLiteral("incoming"));
    addEntry(words("outgoing", "Outgoing"), icons::Glyph::ArrowUp, QStringLiteral("outgoing"));
    // Has to come after the entries are added, since it also marks the current one in the menu.
    drawFilter();
}

// Builds the filter of one tab's request. Tab 1 with direction "incoming" gives business_id,
// status "pending" and direction "incoming"; tab 0 with no direction gives business_id alone. The
// business is read at each call and sent as 0 when there is none. The index must be within kTabs.
Json StockTransfersListView::paramsFor(int tab) const {
    Json p = Json::object();
    p["business_id"] = TransferContext::of(this).businessIdOrZero();
    if (kTabs[tab].status) p["status"] = kTabs[tab].status;
    if (direction_) p["direction"] = direction_->toStdString();
    return p;
}

void StockTransfersListView::drawFilter() {
    if (!filter_ || !menu_) return;
    const QColor on = rgb(kBrand);
    const QColor off = look::argb(look::kTextGrey);
    // A filled funnel in green while a direction is set.
    filter_->setIcon(icons::icon(icons::Glyph::Filter, direction_ ? on : off, 22));
    filter_->setProperty("filled", bool(direction_));
    filter_->setStyleSheet(direction_ ? QStringLiteral("QToolButton{background:%1;border-radius:16px;}")
                                            .arg(look::css(look::withAlpha(on, 0.15)))
                                      : QString());
    for (QAction* a : menu_->actions()) {
        // With no direction set this compares with an empty string, which only the "All" entry
        // holds, so exactly one entry is marked for each of the three choices.
        const bool current = a->data().toString() == direction_.value_or(QString());
        a->setIcon(icons::icon(icons::Glyph(a->property("glyph").toInt()), current ? on : off, 18));
        QFont f = a->font();
        f.setBold(current);
        a->setFont(f);
    }
}

// Takes nullopt or an empty string as "All", so direction_ never holds an empty text and its
// presence alone tells whether a filter is on.
void StockTransfersListView::setDirection(const std::optional<QString>& direction) {
    if (refused_) return;
    direction_ = direction && !direction->isEmpty() ? direction : std::nullopt;
    drawFilter();
    // All lists get the new parameters, not just the visible one, so every tab follows the same
    // direction. The list index doubles as the tab index for the status.
    for (int i = 0; i < lists_.size(); ++i) lists_[i]->setExtraParams(paramsFor(i));
}

void StockTransfersListView::reloadCurrentTab() {
    // Empty on a refused screen, where there is no list to reload.
    if (refreshers_.isEmpty()) return;
    // QTabBar reports -1 when no tab is current; the first list is taken then, as -1 is no valid
    // index.
    const int i = tabs_ && tabs_->currentIndex() >= 0 ? tabs_->currentIndex() : 0;
    refreshers_[i]->setRefreshed(true);
}

void StockTransfersListView::showCreateSheet() {
    if (refused_ || TransferContext::of(this).isDirector()) return;
    auto content = new QWidget;
    content->setObjectName(QStringLiteral("createTransferSheet"));
    auto l = new QVBoxLayout(content);
    l->setContentsMargins(0, 16, 0, 16);
    QPointer<StockTransfersListView> self(this);
    QPointer<QWidget> sheet(content);
    l->addWidget(new SheetEntry([self, sheet] {
        // The sheet is closed before the flow is pushed, so the flow opens from the list itself.
        // Sheet and screen are guarded apart because either can be gone without the other.
        if (sheet) NavigationService::pop(sheet, QVariant());
        if (self) self->openStockIn();
    }, content));
    l->addStretch(1);
    UIServices::showDatSheet(content, false, this, 160);
}

void StockTransfersListView::openStockIn() {
    QPointer<StockTransfersListView> self(this);
    NavigationService::push(this, PageFactory::create(pages::kStockInFlowView, {{QStringLiteral("title"), words("stockIn", "Stock In")}}),
                            [self](const QVariant& r) {
                                // An invalid QVariant reads as false, so leaving the flow without
                                // a result doesn't reload the list.
                                if (self && r.toBool()) self->reloadCurrentTab();
                            });
}

void StockTransfersListView::openTransfer(const QString& json) {
    QPointer<StockTransfersListView> self(this);
    NavigationService::push(this,
                            PageFactory::create(pages::kStockTransferDetailView,
                                                {{QStringLiteral("title"), words("transferDetails", "Transfer Details")},
                                                 {QStringLiteral("json"), json}}),
                            [self](const QVariant& r) {
                                // The detail view closes with true after an approval, rejection or
                                // cancellation, and the reload then fetches the tab with the
                                // transfer's new status.
                                if (self && r.toBool()) self->reloadCurrentTab();
                            });
}

}  // namespace app
