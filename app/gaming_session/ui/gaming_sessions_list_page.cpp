/*
 * Shows gaming sessions in four tabs, one server-paged list per tab. GamingSessionsListPage lays
 * out a header, a tab bar, a stack with one empty holder per tab and, for users who may create
 * sessions, a button that opens the first check-in step. Tab changes come in through the tab bar's
 * signal and end in showTab(), which builds a GamingSessionsTab the first time its index is shown
 * and afterwards just raises its holder. Each tab configures a PaginateLaravel with its own filter
 * and turns the JSON rows into session widgets. The tab index ties everything together: kTabs,
 * tabs_, placeholders_, the bar and the stack must stay in the same order.
 */
#include "gaming_session/ui/gaming_sessions_list_page.h"

#include "gaming_session/models/gaming_session_model.h"
#include "gaming_session/ui/gaming_ui_kit.h"
#include "gaming_session/ui/shared/single_gaming_session_widget.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "pagination/scroll_controller.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/ui_services.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"
#include "theming/icons.h"
#include "theming/app_theme.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using Json = nlohmann::ordered_json;

// Each row holds the tab's caption, the filter value sent to the server and the heading for an
// empty list. The constructor's loop, the range check in showTab() and clampedTab() all count on
// exactly four rows, so a fifth needs changes there and in the two member arrays as well.
const GamingSessionsListPage::TabInfo GamingSessionsListPage::kTabs[4] = {
    {"All Today", "all_today", "No sessions today"},
    {"Members Today", "members_today", "No member sessions today"},
    {"Non-Members Today", "non_members_today", "No non-member sessions today"},
    {"History", "history", "No session history"},
};

// Builds the parameters that go with the list's requests. The business id travels as a decimal
// string, so 42 becomes "42"; without a business the key stays in the object with a JSON null.
Json GamingSessionsTab::requestParams(std::optional<int64_t> businessId, const QString& filter) {
    Json p = Json::object();
    p["business_id"] = businessId ? Json(std::to_string(*businessId)) : Json();
    p["filter"] = filter.toStdString();
    return p;
}

// The listeners and the scroll controller are made in the initialiser list because the options
// below take their pointers, and the list is then constructed from those options. Everything the
// list needs must therefore be set on the options before list_ is created.
GamingSessionsTab::GamingSessionsTab(const QString& filter, const QString& emptyHeading, std::optional<int64_t> businessId,
                                     QWidget* parent)
    : QWidget(parent), filter_(filter), refresh_(new APIPaginateRefreshChangeListener(this)),
      reset_(new APIPaginateResetChangeListener(this)), filterListener_(new APIPaginateFilterChangeListener(this)),
      scroll_(new ScrollController(this)) {
    setObjectName(QStringLiteral("gamingSessionsTab_") + filter);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("gaming_sessions"));
    o.httpMethod = HttpMethod::get;
    o.headers = PaginateLaravel::apiHeaders();
    o.setExtraParams(requestParams(businessId, filter));
    o.perPage = 16;
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.loadingBehavior = LoadingBehavior::manual;
    o.listeners = {refresh_, reset_, filterListener_};
    o.scrollController = scroll_;
    // Room below the last row, so the New Session button never covers it.
    o.insets = QMargins(12, 8, 12, 200);
    // Builds the view for the first load. The stretches of 1 above and 2 below put the spinner and
    // its text a third of the way down the free space rather than in the middle.
    o.initialLoader = [] {
        auto w = new QWidget;
        auto v = new QVBoxLayout(w);
        v->addStretch(1);
        v->addWidget(new CircularSpinner(32, 3, gaming_ui::kGreen, w), 0, Qt::AlignHCenter);
        QString loading = translation().loading();
        // The dots are added only when the translation lacks them: "Loading" becomes "Loading...",
        // while "Loading..." is left alone.
        if (!loading.endsWith(QStringLiteral("..."))) loading += QStringLiteral("...");
        auto l = new QLabel(loading, w);
        l->setAlignment(Qt::AlignCenter);
        v->addWidget(l);
        v->addStretch(2);
        return w;
    };
    // The heading is captured by value, since the constructor's argument is a reference and this
    // builder can run after the constructor has returned.
    o.emptyView = [emptyHeading] {
        auto w = new QWidget;
        w->setObjectName(QStringLiteral("sessionsEmpty"));
        auto v = new QVBoxLayout(w);
        v->addStretch(1);
        auto icon = new QLabel(w);
        icon->setPixmap(icons::pixmap(icons::Glyph::Golf, QColor(0xBD, 0xBD, 0xBD), 64));
        icon->setAlignment(Qt::AlignCenter);
        v->addWidget(icon);
        auto t = new QLabel(emptyHeading, w);
        t->setObjectName(QStringLiteral("sessionsEmptyHeading"));
        t->setAlignment(Qt::AlignCenter);
        t->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 15px;"));
        v->addWidget(t);
        auto s = new QLabel(QStringLiteral("Start a new gaming session"), w);
        s->setAlignment(Qt::AlignCenter);
        s->setStyleSheet(QStringLiteral("color: #757575;"));
        v->addWidget(s);
        v->addStretch(2);
        return w;
    };
    // One unreadable row stands alone; the others show.
    o.itemBuilder = [](const PagedItems& items, int index) -> QWidget* {
        // Parsing reports failure through an empty result and puts the reason in why, which the
        // replacement row receives. A good model is moved into a shared pointer to const, so the
        // row widget gets a record it can't alter.
        QString why;
        auto s = GamingSessionModel::fromJson(items.at(index), &why);
        if (!s) return SingleGamingSessionWidget::unreadableRow(why);
        return new SingleGamingSessionWidget(std::make_shared<const GamingSessionModel>(std::move(*s)), true);
    };
    o.onLoaded = [](const APIPaginationLoaded& loaded) {
        qDebug().noquote() << QStringLiteral("Gaming sessions: Loaded %1 items, page %2").arg(loaded.data.size()).arg(loaded.page);
    };
    list_ = new PaginateLaravel(o);
    list_->setObjectName(QStringLiteral("gamingSessionsList"));
    // The controller started as a child of the tab. Making it a child of the list ties its
    // lifetime to the list, whose QObject base deletes it after the list's own destructor body has
    // run.
    scroll_->setParent(list_);
    // The indicator's callback holds a guarded pointer, so a call that arrives after the tab is
    // gone skips the refresh instead of touching a dead object. finished() is called in either
    // case, straight after the refresh is signalled; it does not wait here for the rows to arrive.
    QPointer<GamingSessionsTab> self(this);
    column->addWidget(new DesktopRefreshIndicator(list_, [self](std::function<void()> finished) {
        if (self) self->_handleRefresh();
        finished();
    }), 1);
}

// Reloads indirectly: refresh_ is one of the listeners handed to the list in its options, so
// setting its flag is what tells the list to refresh.
void GamingSessionsTab::_handleRefresh() { refresh_->setRefreshed(true); }

// Builds the fixed parts first and picks the starting tab last, because showTab() needs the stack
// and the holders to exist. An out-of-range initialTabIndex is clamped, so 9 opens the history tab
// and -1 the first one.
GamingSessionsListPage::GamingSessionsListPage(bool showBackButton, bool isPosMode, int initialTabIndex, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("gamingSessionsListPage"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header(showBackButton, isPosMode));

    tabBar_ = new QTabBar(this);
    tabBar_->setObjectName(QStringLiteral("sessionTabs"));
    tabBar_->setExpanding(false);
    tabBar_->setUsesScrollButtons(true);
    tabBar_->setDrawBase(false);
    tabBar_->setStyleSheet(AppTheme::tabBarStyleSheet(gaming_ui::kGreen));
    stack_ = new QStackedWidget(this);
    // The stack gets plain holders instead of real lists, so that a tab nobody opens creates no
    // list. Adding a holder in the same pass as its tab keeps stack index and tab index equal.
    for (int i = 0; i < 4; ++i) {
        tabBar_->addTab(QString::fromLatin1(kTabs[i].label).toUpper());
        placeholders_[i] = new QWidget(stack_);
        auto holder = new QVBoxLayout(placeholders_[i]);
        holder->setContentsMargins(0, 0, 0, 0);
        stack_->addWidget(placeholders_[i]);
    }
    column->addWidget(tabBar_);
    column->addWidget(stack_, 1);

    // The right is checked once, while the page is being built. Without it no button exists and
    // newSession_ stays null, so callers of newSessionButton() must expect null.
    if (actingRights(this).canCreateSession()) {
        auto bar = new QHBoxLayout;
        bar->setContentsMargins(16, 8, 16, 16);
        bar->addStretch(1);
        auto button = new QPushButton(icons::icon(icons::Glyph::Golf, Qt::white, 20), translation().newSession(), this);
        button->setObjectName(QStringLiteral("newSessionButton"));
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(48);
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 24px; padding: 0 22px; font-weight: 600; }")
                                  .arg(gaming_ui::kGreen.name()));
        connect(button, &QPushButton::clicked, this, [this] {
            NavigationService::push(this, PageFactory::create(QString::fromLatin1(pages::kGamingStep1Identity),
                                                              {{"title", QStringLiteral("New Gaming Session")}}));
        });
        bar->addWidget(button);
        column->addLayout(bar);
        newSession_ = button;
    }

    // Connected after the tabs are added, because QTabBar makes the first added tab current and
    // signals it, which would build the first list even when the page is to open on another tab.
    connect(tabBar_, &QTabBar::currentChanged, this, [this](int i) { showTab(i); });
    const int first = clampedTab(initialTabIndex);
    // The bar already stands at 0 here, so setCurrentIndex(0) would emit nothing and leave the
    // page blank; the first tab is therefore shown directly. Another index, say 3, goes through
    // the signal, and only that tab's list is built.
    if (first == 0) showTab(0);
    else tabBar_->setCurrentIndex(first);
}

// The left end has three cases: a back button if asked for, else the logo outside POS mode, else
// nothing before the title. POS mode also swaps the gradient for flat green and leaves out the
// search and notification buttons.
QWidget* GamingSessionsListPage::header(bool showBackButton, bool isPosMode) {
    auto bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("sessionsHeader"));
    bar->setProperty("posMode", isPosMode);
    bar->setStyleSheet(isPosMode ? QStringLiteral("#sessionsHeader { background: %1; } #sessionsHeader QLabel { color: white; }").arg(gaming_ui::kGreen.name())
                                 : QStringLiteral("#sessionsHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2); }"
                                                  " #sessionsHeader QLabel { color: white; background: transparent; }")
                                       .arg(gaming_ui::kGreen.name(), gaming_ui::kBlue.name()));
    auto row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 10, 12, 10);
    if (showBackButton) {
        auto back = new QToolButton(bar);
        back->setObjectName(QStringLiteral("sessionsBack"));
        back->setIcon(icons::icon(icons::Glyph::Back, Qt::white, 22));
        back->setStyleSheet(isPosMode ? QStringLiteral("QToolButton { border: none; padding: 6px; }")
                                      : QStringLiteral("QToolButton { background: rgba(255,255,255,0.2); border: none; border-radius: 18px; padding: 6px; }"));
        connect(back, &QToolButton::clicked, this, [this] { NavigationService::pop(this); });
        row->addWidget(back);
    } else if (!isPosMode) {
        auto logo = new QLabel(bar);
        logo->setObjectName(QStringLiteral("sessionsLogo"));
        const QPixmap pm = UIServices::getImageProvider(QStringLiteral("assets/images/korvo_logo_light.png")).load();
        // If the image can't be loaded the label is still added, just without a picture.
        if (!pm.isNull()) logo->setPixmap(pm.scaledToWidth(50, Qt::SmoothTransformation));
        row->addWidget(logo);
    }
    auto title = new QLabel(translation().sessions(), bar);
    title->setObjectName(QStringLiteral("sessionsTitle"));
    QFont f = title->font();
    f.setPointSizeF(16);
    f.setBold(true);
    title->setFont(f);
    row->addWidget(title, 1);
    if (!isPosMode) {
        // Both buttons are optional: createOptional() can give null, and then the header simply
        // goes without that button.
        if (QWidget* search = PageFactory::createOptional(QString::fromLatin1(pages::kSearchButton))) row->addWidget(search);
        if (QWidget* bell = PageFactory::createOptional(QString::fromLatin1(pages::kNotificationsButton), {{QStringLiteral("onDark"), true}}))
            row->addWidget(bell);
    }
    return bar;
}

int GamingSessionsListPage::currentTab() const { return tabBar_->currentIndex(); }

// Goes through the tab bar so that the highlighted tab and the visible list change together.
// Selecting the tab that is already current emits no signal and does nothing.
void GamingSessionsListPage::selectTab(int index) { tabBar_->setCurrentIndex(clampedTab(index)); }

// The range check also covers the -1 that QTabBar reports when it has no current tab.
void GamingSessionsListPage::showTab(int index) {
    if (index < 0 || index > 3) return;
    // The business id is read when the tab is first built and becomes part of its request
    // parameters. Later visits reuse the same widget, so a tab already built keeps the business it
    // started with.
    if (!tabs_[index]) {
        tabs_[index] = new GamingSessionsTab(QString::fromLatin1(kTabs[index].filter), QString::fromLatin1(kTabs[index].emptyHeading),
                                             currentBusinessId(this), placeholders_[index]);
        placeholders_[index]->layout()->addWidget(tabs_[index]);
    }
    stack_->setCurrentIndex(index);
}

}  // namespace app
