/*
 * Keeps one paged list per status and draws each tab from its own Tab record. loadStockTakes()
 * does all the asking: it checks and updates the record, redraws, sends the request, and redraws
 * again when the answer has been stored. rebuildTab() only reads the record, so every change to it
 * must be followed by a rebuildTab() for the same key. Further pages are asked for by the list
 * itself, when its last row scrolls into view. A status key ties together the tab's position, its
 * record, its body and the filter sent to the service.
 */
#include "stock_take/ui/stock_takes_list_view.h"
#include "widgets/shared_kit.h"
#include "language/locale_controller.h"

#include "widgets/details_look.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "stock_take/stock_take_service.h"
#include "stock_take/ui/create_stock_take_dialog.h"
#include "stock_take/ui/single_stock_take.h"
#include "stock_take/ui/stock_take_ui_kit.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"
#include "theming/icons.h"
#include "widgets/clear_layout.h"

#include <nlohmann/json.hpp>

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

using namespace stocktakeui;

// The order is the order of the tabs, and onTabChanged() turns an index back into a key through
// it. Except for "all", each key is also sent as the status filter, so it must be a status the
// service knows. Cancelled stock takes have no tab of their own.
QStringList StockTakesListView::statusKeys() {
    return {"all", "in_progress", "pending_approval", "draft", "approved"};
}

// "all" has no line here and takes the last return, as would a new key added without a label.
QString StockTakesListView::tabLabel(const QString& key) {
    if (key == QLatin1String("in_progress")) return QStringLiteral("In Progress");
    if (key == QLatin1String("pending_approval")) return QStringLiteral("Pending Approval");
    if (key == QLatin1String("draft")) return QStringLiteral("Draft");
    if (key == QLatin1String("approved")) return QStringLiteral("Approved");
    return QStringLiteral("Stock Takes");
}

StockTakesListView::StockTakesListView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("stockTakesListView"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = QStringLiteral("Stock Takes");
    column->addWidget(new BackBar(bar, this));
    tabBar_ = new QTabBar(this);
    tabBar_->setObjectName(QStringLiteral("stockTakeTabs"));
    tabBar_->setExpanding(false);
    tabBar_->setUsesScrollButtons(true);
    stack_ = new QStackedWidget(this);
    for (const QString& key : statusKeys()) {
        // The record, the tab and the stacked page are made in one pass, so tab number n and page
        // number n belong to the same key.
        tabs_.insert(key, Tab{});
        tabBar_->addTab(tabLabel(key));
        auto holder = new QWidget(stack_);
        holder->setObjectName(QStringLiteral("tab_") + key);
        auto l = new QVBoxLayout(holder);
        l->setContentsMargins(0, 0, 0, 0);
        bodies_.insert(key, holder);
        stack_->addWidget(holder);
    }
    column->addWidget(tabBar_);
    auto area = new QWidget(this);
    auto grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(stack_, 0, 0);
    // Stack and corner share one grid cell. The corner becomes a child of `area` after the stack
    // and so lies above it, and its alignment keeps it to the button's size, leaving the rest of
    // the list open to clicks.
    auto corner = new QWidget(area);
    auto cornerLayout = new QVBoxLayout(corner);
    cornerLayout->setContentsMargins(0, 0, 16, 16);
    auto fab = look::filledButton(translation().createStockTake(), icons::Glyph::Plus, rgb(kGreen), corner);
    fab->setObjectName(QStringLiteral("createStockTakeFab"));
    fab->setMinimumHeight(44);
    connect(fab, &QPushButton::clicked, this, &StockTakesListView::createStockTake);
    cornerLayout->addWidget(fab);
    grid->addWidget(corner, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    column->addWidget(area, 1);
    // Connected after the tabs were added, since the first addTab() already emits currentChanged.
    connect(tabBar_, &QTabBar::currentChanged, this, &StockTakesListView::onTabChanged);
    // A click on the tab that is already open emits no currentChanged, so the click is heard too
    // and can load a tab that has no rows. A click on another tab arrives twice; the second finds
    // the tab loading and does nothing.
    connect(tabBar_, &QTabBar::tabBarClicked, this, &StockTakesListView::onTabChanged);
    // Gives every tab a body at once. Only "all" is requested here; the others wait until they are
    // opened.
    for (const QString& key : statusKeys()) rebuildTab(key);
    loadStockTakes(QStringLiteral("all"));
}

QWidget* StockTakesListView::body(const QString& key) const { return bodies_.value(key); }

// Loads a tab when it has no rows and no request under way, so going back to a filled tab keeps
// its rows. A tab that was answered with no rows passes this test but stops at hasMore in
// loadStockTakes().
void StockTakesListView::onTabChanged(int index) {
    if (index < 0 || index >= statusKeys().size()) return;
    stack_->setCurrentIndex(index);
    const QString key = statusKeys().at(index);
    const Tab& t = tabs_[key];
    if (t.items.isEmpty() && !t.loading) loadStockTakes(key);
}

// Asks for the next page, or with `refresh` for the first one again. The call does nothing without
// a business, while the tab is loading, or when the last page has been read.
void StockTakesListView::loadStockTakes(const QString& key, bool refresh) {
    const auto businessId = StockTakeContext::of(this).businessId;
    if (!businessId) return;
    Tab& t = tabs_[key];
    if (t.loading) return;
    // A failed page is asked again; a tab that reached its end is not.
    if (refresh || t.error) {
        // The page number moves on only after a good answer, so it still names the page that
        // failed. If page 3 failed, the retry asks for 3, while a refresh goes back to 1.
        t.page = t.error && !refresh ? t.page : 1;
        // Without this a refresh of a tab that has reached its end would stop at the next test.
        t.hasMore = true;
    }
    if (!t.hasMore) return;
    t.loading = true;
    t.error.reset();
    // Drawn with loading already set: an empty tab shows its spinner, and a filled one keeps its
    // cards with a last row that cannot ask again.
    rebuildTab(key);
    const int generation = ++t.generation;
    const int page = t.page;
    QPointer<StockTakesListView> self(this);
    StockTakeService::instance().listStockTakes(
        *businessId, key == QLatin1String("all") ? std::nullopt : std::optional<QString>(key), page, kPageSize,
        [self, key, generation, refresh](const StockTakeAnswer<QList<ReadRow<StockTake>>>& a) {
            if (!self) return;
            // Looked up again by key, so no reference into tabs_ has to stay valid until the
            // answer comes.
            Tab& t = self->tabs_[key];
            if (t.generation != generation) return;  // a later request owns the tab
            t.loading = false;
            if (!a.ok) {
                t.error = a.error;
                CommunicationServices::showErrorToast(a.error);
            } else {
                // The old rows stay until a refresh has succeeded and are then replaced as a
                // whole; a further page is added behind them.
                if (refresh) t.items = a.value;
                else t.items += a.value;
                ++t.page;
                // A full page hints at another one, a shorter page is the last. With exactly two
                // full pages of stock takes, a third request brings no rows and ends the list.
                // Unreadable rows are part of the size, so they do not end it early.
                t.hasMore = a.value.size() >= kPageSize;
            }
            self->rebuildTab(key);
        },
        this);
}

void StockTakesListView::rebuildTab(const QString& key) {
    QWidget* holder = bodies_.value(key);
    if (!holder) return;
    auto* layout = holder->layout();
    widgets::clearLayout(layout);
    const Tab& t = tabs_[key];
    QPointer<StockTakesListView> self(this);
    // Captures by reference, which is fine because it is called only before rebuildTab() returns.
    // The stretches above and below keep the widget in the middle.
    auto centred = [&](QWidget* w) {
        auto box = new QWidget(holder);
        auto l = new QVBoxLayout(box);
        l->addStretch(1);
        l->addWidget(w, 0, Qt::AlignHCenter);
        l->addStretch(1);
        layout->addWidget(box);
        box->show();
        return l;
    };
    // Spinner, error and empty text are for a tab without rows. Once there are cards they stay on
    // screen, and a failed load is then told by the toast alone. Loading and error come before the
    // empty text, which would otherwise claim that there is nothing.
    if (t.items.isEmpty() && t.loading) {
        centred(new CircularSpinner(28, 3, rgb(kGreen), holder));
        return;
    }
    if (t.items.isEmpty() && t.error) {
        auto box = new QWidget(holder);
        box->setObjectName(QStringLiteral("tabError"));
        auto l = new QVBoxLayout(box);
        l->addWidget(look::iconLabel(icons::Glyph::ErrorOutline, rgb(kRed), 48, box), 0, Qt::AlignHCenter);
        auto text = look::text(*t.error, 11, 400, QColor(), box);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        l->addWidget(text);
        auto retry = look::outlinedButton(translation().retry(), icons::Glyph::Refresh, rgb(kGreen), box);
        retry->setObjectName(QStringLiteral("retryButton"));
        // No refresh flag is needed: the stored error makes loadStockTakes() ask for the failed
        // page again.
        connect(retry, &QPushButton::clicked, this, [self, key] { if (self) self->loadStockTakes(key); });
        l->addWidget(retry, 0, Qt::AlignHCenter);
        centred(box);
        return;
    }
    if (t.items.isEmpty()) {
        icons::Glyph glyph = icons::Glyph::Box;
        QString title = QStringLiteral("No Stock Takes Yet");
        QString text = QStringLiteral("Create your first stock take to begin counting inventory");
        // The button is offered under "all" and "draft". "approved" has no branch below, so it
        // keeps the default icon and words but gets no button.
        bool create = key == QLatin1String("all");
        if (key == QLatin1String("in_progress")) {
            glyph = icons::Glyph::Clock;
            title = QStringLiteral("No ongoing stock takes");
            text = QStringLiteral("Start a stock take to begin counting inventory");
        } else if (key == QLatin1String("pending_approval")) {
            glyph = icons::Glyph::Hourglass;
            title = QStringLiteral("No stock takes pending approval");
            text = QStringLiteral("Completed stock takes will appear here for review");
        } else if (key == QLatin1String("draft")) {
            glyph = icons::Glyph::Document;
            title = QStringLiteral("No Draft Stock Takes");
            text = QStringLiteral("Create a new stock take to get started");
            create = true;
        }
        auto box = new QWidget(holder);
        box->setObjectName(QStringLiteral("emptyState"));
        auto l = new QVBoxLayout(box);
        l->addWidget(look::iconLabel(glyph, QColor(0xBD, 0xBD, 0xBD), 64, box), 0, Qt::AlignHCenter);
        auto tl = look::text(title, 14, 700, QColor(), box);
        tl->setAlignment(Qt::AlignCenter);
        l->addWidget(tl);
        auto xl = look::text(text, 11, 400, QColor(0x75, 0x75, 0x75), box);
        xl->setAlignment(Qt::AlignCenter);
        xl->setWordWrap(true);
        l->addWidget(xl);
        if (create) {
            auto b = look::filledButton(translation().createStockTake(), icons::Glyph::Plus, rgb(kGreen), box);
            b->setObjectName(QStringLiteral("emptyCreateButton"));
            connect(b, &QPushButton::clicked, this, &StockTakesListView::createStockTake);
            l->addWidget(b, 0, Qt::AlignHCenter);
        }
        centred(box);
        return;
    }
    auto scroll = new QScrollArea(holder);
    scroll->setWidgetResizable(true);
    // The cards take the column's width; a sideways bar would only flicker.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    auto content = new QWidget(scroll);
    auto col = new QVBoxLayout(content);
    // At its minimum height of 44 the floating button reaches 60 px up with its 16 px margin, so
    // the last card can be scrolled clear of it.
    col->setContentsMargins(0, 8, 0, 100);  // room under the floating button
    col->setSpacing(0);
    for (const ReadRow<StockTake>& row : t.items) {
        if (!row.record) {
            auto bad = unreadableRow(QStringLiteral("This stock take could not be read"), row.unreadable, content);
            bad->setObjectName(QStringLiteral("unreadableStockTake"));
            col->addWidget(bad);
            continue;
        }
        // Copied for the tap handler, which lives on after the loop and must not point into rows
        // that a refresh replaces.
        const StockTake st = *row.record;
        col->addWidget(new SingleStockTake(st, [self, st] { if (self) self->openDetails(st); }, content));
    }
    if (t.hasMore) {
        auto more = new QWidget(content);
        more->setObjectName(QStringLiteral("loadMoreRow"));
        auto ml = new QHBoxLayout(more);
        ml->addStretch(1);
        ml->addWidget(new CircularSpinner(18, 2, rgb(kGreen), more));
        ml->addStretch(1);
        col->addWidget(more);
        // While a page is on its way the row is only a spinner. The redraw after the answer builds
        // a new row, with the trigger if there is still more.
        if (!t.loading) {
            // The next page once the row comes into view.
            QPointer<QWidget> row(more);
            QPointer<QScrollArea> area(scroll);
            // The row's y and the scroll value are both measured from the top of the content.
            // Scrolled to 300 in a 600 px viewport the bottom edge is 900: a row at 880 loads the
            // next page, one at 1200 waits. The visibility test keeps a tab in the background from
            // loading page after page.
            auto maybeMore = [self, key, row, area] {
                if (!self || !row || !area || !row->isVisible()) return;
                const int bottom = area->verticalScrollBar()->value() + area->viewport()->height();
                if (row->y() <= bottom) self->loadStockTakes(key);
            };
            // `more` is the context object, so the connection and the timer end with this row when
            // the tab is redrawn.
            connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, more, maybeMore);
            // Positions are known only after the layout has run, hence the turn through the event
            // loop. This check also serves a list shorter than the viewport, where the bar never
            // moves and valueChanged never comes.
            QTimer::singleShot(0, more, maybeMore);
        }
    }
    col->addStretch(1);
    scroll->setWidget(content);
    auto refresher = new DesktopRefreshIndicator(scroll, [self, key](std::function<void()> finished) {
        if (self) self->loadStockTakes(key, true);
        finished();
    }, rgb(kGreen), holder);
    layout->addWidget(refresher);
    refresher->show();
}

void StockTakesListView::openDetails(const StockTake& st) {
    NavigationService::push(this, PageFactory::create(pages::kStockTakeDetailView,
                                                      {{"title", nameOf(st)},
                                                       {"json", QString::fromStdString(st.toJson().dump())}}));
}

void StockTakesListView::createStockTake() {
    const auto businessId = StockTakeContext::of(this).businessId;
    if (!businessId) return;
    QPointer<StockTakesListView> self(this);
    // The dialog answers with JSON text, and an empty answer changes nothing. The list may be gone
    // by then, hence the guard.
    DialogService::showDialog(this, new CreateStockTakeDialog(*businessId), [self](const QVariant& result) {
        if (!self || result.toString().isEmpty()) return;
        // The last argument turns exceptions off: text that is not JSON gives a discarded value,
        // which is_object() rejects below.
        const auto j = nlohmann::ordered_json::parse(result.toString().toStdString(), nullptr, false);
        // Both tabs are refreshed for any answer that is not empty, even one that cannot be read.
        // The details open on top only when the answer is a filled object that fromJson() accepts;
        // "{}" just refreshes.
        self->loadStockTakes(QStringLiteral("all"), true);
        self->loadStockTakes(QStringLiteral("draft"), true);
        if (j.is_object() && !j.empty())
            if (auto st = StockTake::fromJson(j)) self->openDetails(*st);
    });
}

}  // namespace app
