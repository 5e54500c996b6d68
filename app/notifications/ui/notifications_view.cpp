/*
 * Shows the signed-in user's notifications as a paged list, with a bar above it to filter them or
 * mark them all as read. The guard calls buildBody, which makes the host widget and lets
 * rebuildList fill it. A new filter replaces the whole list, because the filter is part of the
 * list's request options. The other changes (a row's callback, the refresh indicator, a successful
 * mark-all) keep the list and go through the one listener in refresh_.
 */
#include "notifications/ui/notifications_view.h"

#include "auth/ui/only_when_logged_in.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "notifications/new_notification.h"
#include "notifications/notification_service.h"
#include "notifications/notification_texts.h"
#include "theming/notification_icons.h"
#include "notifications/ui/single_notification.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/communication_services.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"
#include "theming/icons.h"
#include "widgets/clear_layout.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using namespace notificationtexts;

namespace {
const QColor kNvGreen(0x00, 0xAD, 0x30);
}

NotificationsView::NotificationsView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("notificationsView"));
    setAutoFillBackground(true);
    // Made before guard_, because the guard's builder leads to rebuildList, which hands this
    // listener to every list it makes.
    refresh_ = new APIPaginateRefreshChangeListener(this);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto actions = new QWidget(this);
    auto row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    markAll_ = new QToolButton(actions);
    markAll_->setObjectName(QStringLiteral("markAllButton"));
    markAll_->setToolTip(QStringLiteral("Mark all as read"));
    markAll_->setAutoRaise(true);
    markAll_->setIcon(QIcon(notificationicons::pixmap(notificationicons::Kind::doneAll, kNvGreen, 22)));
    markAll_->setIconSize(QSize(22, 22));
    connect(markAll_, &QToolButton::clicked, this, &NotificationsView::_markAllAsRead);
    row->addWidget(markAll_);
    markSpinner_ = new CircularSpinner(18, 2, kNvGreen, actions);
    markSpinner_->setObjectName(QStringLiteral("markAllSpinner"));
    // The spinner and the tick button share one place in the bar: _markAllAsRead hides one
    // whenever it shows the other.
    markSpinner_->hide();
    row->addWidget(markSpinner_);
    auto filterButton = new QToolButton(actions);
    filterButton->setObjectName(QStringLiteral("filterButton"));
    filterButton->setToolTip(QStringLiteral("Filter"));
    filterButton->setAutoRaise(true);
    filterButton->setIcon(icons::icon(icons::Glyph::Filter, QColor(0x61, 0x61, 0x61), 22));
    filterButton->setPopupMode(QToolButton::InstantPopup);
    menu_ = new QMenu(filterButton);
    menu_->setObjectName(QStringLiteral("filterMenu"));
    // These keys, not the labels, go to setFilter and on to the server, so a label can change
    // without touching the request.
    for (const char* f : {"all", "unread", "read"}) {
        const QString key = QString::fromLatin1(f);
        QAction* a = menu_->addAction(menuLabel(key));
        a->setObjectName(QStringLiteral("filter_") + key);
        connect(a, &QAction::triggered, this, [this, key] { setFilter(key); });
    }
    filterButton->setMenu(menu_);
    row->addWidget(filterButton);

    BackBar::Options bar;
    bar.title = translation().notifications();
    bar.action = actions;
    column->addWidget(new BackBar(bar, this));

    OnlyWhenLoggedIn::Options guard;
    // The user id is left unused: the guard settles only whether the list is shown, and the
    // request is built without the id.
    guard.builder = [this](const QString&) { return buildBody(); };
    guard_ = new OnlyWhenLoggedIn(guard, this);
    column->addWidget(guard_, 1);
}

NotificationsView::~NotificationsView() = default;

QWidget* NotificationsView::buildBody() {
    auto host = new QWidget;
    host->setObjectName(QStringLiteral("notificationsBody"));
    host->setStyleSheet(SingleNotification::listStyleSheet());
    auto l = new QVBoxLayout(host);
    l->setContentsMargins(0, 0, 0, 0);
    // Has to be set before rebuildList, which returns at once while there is no host.
    listHost_ = host;
    rebuildList();
    return host;
}

void NotificationsView::rebuildList() {
    // A filter can be picked before the guard has built the body. It is then only stored in
    // filter_, and the first list built later starts with it.
    if (!listHost_) return;
    auto* layout = listHost_->layout();
    widgets::clearLayout(layout);
    QPointer<NotificationsView> self(this);
    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("notifications/list"));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    // With 15 to a page, 40 notifications come as pages of 15, 15 and 10.
    o.perPage = 15;
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.loadingBehavior = LoadingBehavior::manual;
    o.insets = QMargins(16, 8, 16, 8);
    o.listeners = {refresh_};
    // Goes along with the list's requests, for example as {"filter": "unread"}.
    o.setExtraParams(nlohmann::ordered_json{{"filter", filter_.toStdString()}});
    // A copy, so that the header and the empty view keep the wording of the filter this list was
    // built for, even if filter_ changes while the list still exists.
    const QString filter = filter_;
    o.header = [filter] {
        auto card = new QWidget;
        card->setObjectName(QStringLiteral("notificationsHeader"));
        card->setStyleSheet(QStringLiteral("#notificationsHeader{background:#00AD30;border-radius:14px;}"));
        card->setAttribute(Qt::WA_StyledBackground);
        auto row = new QHBoxLayout(card);
        row->setContentsMargins(16, 14, 16, 14);
        auto icon = new QLabel(card);
        icon->setPixmap(notificationicons::pixmap(notificationicons::Kind::bellActive, Qt::white, 28));
        row->addWidget(icon);
        auto texts = new QVBoxLayout;
        auto title = look::text(headerTitle(filter), 13, 700, Qt::white, card);
        title->setObjectName(QStringLiteral("headerTitle"));
        auto subtitle = look::text(headerSubtitle(filter), 10, 400, QColor(255, 255, 255, 220), card);
        subtitle->setObjectName(QStringLiteral("headerSubtitle"));
        texts->addWidget(title);
        texts->addWidget(subtitle);
        row->addLayout(texts, 1);
        // The gap of 8 below the card needs a widget around it: a margin inside the card would be
        // painted green as well.
        auto holder = new QWidget;
        auto hl = new QVBoxLayout(holder);
        hl->setContentsMargins(0, 0, 0, 8);
        card->setParent(holder);
        hl->addWidget(card);
        return holder;
    };
    o.emptyView = [filter] {
        auto box = new QWidget;
        box->setObjectName(QStringLiteral("notificationsEmpty"));
        auto l = new QVBoxLayout(box);
        l->addStretch(1);
        auto icon = new QLabel(box);
        icon->setObjectName(QStringLiteral("emptyIcon"));
        const QString f = normalisedFilter(filter);
        const QColor grey(0xBD, 0xBD, 0xBD);
        // Any key other than "unread" and "read" falls through to the bell. The "glyph" property
        // names the chosen picture, which cannot be told from the pixmap itself.
        if (f == QLatin1String("unread")) {
            icon->setPixmap(icons::pixmap(icons::Glyph::SuccessCircle, grey, 64));
            icon->setProperty("glyph", QStringLiteral("tickedCircleOutline"));
        } else if (f == QLatin1String("read")) {
            icon->setPixmap(icons::pixmap(icons::Glyph::History, grey, 64));
            icon->setProperty("glyph", QStringLiteral("history"));
        } else {
            icon->setPixmap(notificationicons::pixmap(notificationicons::Kind::bellEmpty, grey, 64));
            icon->setProperty("glyph", QStringLiteral("emptyBell"));
        }
        l->addWidget(icon, 0, Qt::AlignHCenter);
        auto line = look::text(emptyText(filter), 13, 700, QColor(), box);
        line->setObjectName(QStringLiteral("emptyLine"));
        line->setAlignment(Qt::AlignCenter);
        l->addWidget(line);
        auto second = look::text(emptySubtext(filter), 10, 400, QColor(0x75, 0x75, 0x75), box);
        second->setObjectName(QStringLiteral("emptySecondLine"));
        second->setAlignment(Qt::AlignCenter);
        l->addWidget(second);
        l->addStretch(1);
        return box;
    };
    o.itemBuilder = [self](const PagedItems& items, int index) -> QWidget* {
        QString why;
        auto n = NewNotification::fromMap(items.at(index), &why);
        // An entry that cannot be parsed becomes a row giving the reason, so one bad entry does
        // not cost the user the rest of the page.
        if (!n) return unreadableNotificationRow(why);
        // The row calls back into the view to reload the list; the QPointer covers a callback that
        // comes after the view has gone.
        return new SingleNotification(std::move(*n), [self] {
            if (self) self->_refreshNotifications();
        });
    };
    auto list = new PaginateLaravel(std::move(o));
    list->setObjectName(QStringLiteral("notificationsList_") + filter_);
    list_ = list;
    auto indicator = new DesktopRefreshIndicator(
        list,
        [self](std::function<void()> finished) {
            if (self) self->_refreshNotifications();
            // Called whether or not the view still exists, so the indicator always gets its end
            // signal. It comes right after the refresh is asked for and is not tied to the
            // server's answer.
            finished();
        },
        kNvGreen, listHost_);
    layout->addWidget(indicator);
}

void NotificationsView::setFilter(const QString& filter) {
    // Normalised before it is stored, so the request, the texts and the list's object name all
    // work from the same key. Picking the current filter again also builds a new list and so loads
    // it afresh.
    filter_ = normalisedFilter(filter);
    rebuildList();
}

// Signals the listener that the current list was given in its options, so the list widget and its
// filter stay in place.
void NotificationsView::_refreshNotifications() { refresh_->setRefreshed(true); }

void NotificationsView::_markAllAsRead() {
    // Hiding the button stops further clicks, but the method can also be called directly; the flag
    // keeps a second request from starting while one is under way.
    if (markingAll_) return;
    markingAll_ = true;
    markAll_->hide();
    markSpinner_->show();
    QPointer<NotificationsView> self(this);
    NotificationService::markAllAsRead(this, [self](const ApiResponse& r) {
        // The answer can arrive after the page was closed, and then nothing is left to update and
        // no toast is shown.
        if (!self) return;
        if (r.succeeded()) {
            CommunicationServices::showSuccessToast(QStringLiteral("All notifications marked as read"));
            self->_refreshNotifications();
        } else {
            // On failure the list is not reloaded; the toast takes its text from the response,
            // with this sentence as the fallback.
            CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Error marking notifications as read")));
        }
        // Reached after success and failure alike, so the button comes back and a failed attempt
        // can be repeated.
        self->markingAll_ = false;
        self->markSpinner_->hide();
        self->markAll_->show();
    });
}

}  // namespace app
