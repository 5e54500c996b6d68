/*
 * Builds the tabbed reminders screen and the paged list behind each tab. The view reads the user's
 * access once, then makes one tab per key; a tab posts its own filter with the page requests and
 * turns the returned items into cards. Cards hold no logic of their own: their taps come back to
 * the tab, which opens the details or sends the completion. Forms, sheets and completions that
 * report success end in the tab's doRefresh, which signals the list through a shared listener.
 * Callbacks that may run late hold a QPointer and do nothing once their widget is gone.
 */
#include "reminders/ui/reminders_view.h"

#include "pagination/ui/api_list_states.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "reminders/reminder.h"
#include "reminders/ui/add_edit_reminder_view.h"
#include "reminders/ui/reminder_details_view.h"
#include "reminders/ui/reminder_ui_kit.h"
#include "reminders/ui/single_reminder_card.h"
#include "widgets/shared_kit.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "widgets/back_bar.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/shared_kit.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace app {

using namespace reminderui;

namespace reminders_view_cpp {

// The two callers pass different object names, so the floating button and the one in an empty tab
// can be told apart when both are on show.
QPushButton* addReminderButton(QWidget* parent, const QString& name) {
    auto b = new QPushButton(icons::icon(icons::Glyph::Plus, Qt::white, 18), QStringLiteral("Add Reminder"), parent);
    b->setObjectName(name);
    b->setMinimumHeight(44);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton{background:#2196F3;color:white;border:none;border-radius:22px;padding:0 20px;"
                                    "font-weight:600;}"));
    return b;
}

}  // namespace reminders_view_cpp

using namespace reminders_view_cpp;

// No value makes the constructor leave "status" out of the request, which is how "all" goes
// unfiltered. Only "upcoming" is renamed; "completed" goes out as it is, and so would a new key.
std::optional<QString> SingleReminderTab::apiStatus(const QString& key) {
    if (key == QLatin1String("upcoming")) return QStringLiteral("pending");
    if (key == QLatin1String("all")) return std::nullopt;
    return key;
}

SingleReminderTab::SingleReminderTab(const QString& tabKey, bool mayManage, QWidget* parent)
    : QWidget(parent), tabKey_(tabKey), mayManage_(mayManage) {
    setObjectName(QStringLiteral("remindersTab_") + tabKey);
    refresh_ = new APIPaginateRefreshChangeListener(this);
    const auto access = RemindersAccess::of(parent ? parent : this);
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    // The id travels as a string, so business 42 is sent as "42". Without a business the key is
    // still there, holding JSON null.
    body["business_id"] = access.businessId ? nlohmann::ordered_json(std::to_string(*access.businessId)) : nlohmann::ordered_json();
    if (auto status = apiStatus(tabKey)) body["status"] = status->toStdString();

    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("reminders/list"));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    o.setExtraParams(body);
    o.perPage = kPerPage;
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.loadingBehavior = LoadingBehavior::automatic;
    o.listeners = {refresh_};
    o.insets = QMargins(12, 8, 12, 100);  // room under the floating button
    o.initialLoader = [] {
        auto w = new QWidget;
        auto c = new QVBoxLayout(w);
        c->addStretch(1);
        c->addWidget(new APIInitialLoader(w), 0, Qt::AlignHCenter);
        c->addStretch(1);
        return w;
    };
    // The list stores the callbacks below, so they capture a guarded pointer and test it before
    // use.
    QPointer<SingleReminderTab> self(this);
    o.emptyView = [self]() -> QWidget* { return self ? self->buildEmptyState() : new QWidget; };
    o.itemBuilder = [self](const PagedItems& items, int index) -> QWidget* {
        QString why;
        // An item that cannot be parsed still gets a row, with the parser's reason, so one bad
        // record neither vanishes nor spoils its neighbours.
        auto reminder = Reminder::fromJson(items.at(index), &why);
        if (!self) return new QWidget;
        if (!reminder) return unreadableRow(QStringLiteral("This reminder could not be read"), why);
        const Reminder shown = *reminder;
        std::function<void()> complete;
        // An empty function is the signal to the card to leave out its "Mark Complete" button, so
        // the permission and the status are settled here.
        if (shown.isPending() && self->mayManage_) complete = [self, shown] { if (self) self->markComplete(shown); };
        auto holder = new QWidget;
        auto l = new QVBoxLayout(holder);
        l->setContentsMargins(0, 5, 0, 5);
        l->addWidget(new SingleReminderCard(shown, [self, shown] { if (self) self->navigateToDetails(shown); }, complete,
                                            holder));
        return holder;
    };
    list_ = new PaginateLaravel(o);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // finished is called as soon as the reload has been asked for, not when the answer arrives,
    // and also when the tab is gone, so the indicator is not left waiting.
    column->addWidget(new DesktopRefreshIndicator(list_, [self](std::function<void()> finished) {
        if (self) self->doRefresh();
        finished();
    }));
}

// The list was given this listener in its options; raising the flag is the one way this tab asks
// it to reload.
void SingleReminderTab::doRefresh() { refresh_->setRefreshed(true); }

// The starting values are the ones "all" shows. "completed" drops the add button even for a user
// who may manage reminders.
QWidget* SingleReminderTab::buildEmptyState() {
    icons::Glyph glyph = icons::Glyph::Alarm;
    QString title = QStringLiteral("No Reminders");
    QString hint = QStringLiteral("Create your first reminder to get started");
    bool offerAdd = true;
    if (tabKey_ == QLatin1String("upcoming")) {
        title = QStringLiteral("No Upcoming Reminders");
        hint = QStringLiteral("Create a reminder to stay on top of important tasks");
    } else if (tabKey_ == QLatin1String("completed")) {
        glyph = icons::Glyph::SuccessCircle;
        title = QStringLiteral("No Completed Reminders");
        hint = QStringLiteral("Completed reminders will appear here");
        offerAdd = false;
    }
    auto w = new QWidget;
    w->setObjectName(QStringLiteral("remindersEmpty_") + tabKey_);
    auto c = new QVBoxLayout(w);
    c->addStretch(1);
    auto icon = new QLabel(w);
    icon->setPixmap(icons::pixmap(glyph, QColor(0xBD, 0xBD, 0xBD), 64));
    icon->setAlignment(Qt::AlignCenter);
    c->addWidget(icon);
    auto t = new QLabel(title, w);
    t->setObjectName(QStringLiteral("emptyTitle"));
    t->setAlignment(Qt::AlignCenter);
    t->setStyleSheet(QStringLiteral("font-weight:700;font-size:16px;"));
    c->addWidget(t);
    auto h = new QLabel(hint, w);
    h->setAlignment(Qt::AlignCenter);
    h->setWordWrap(true);
    h->setStyleSheet(QStringLiteral("color:#757575;"));
    c->addWidget(h);
    if (offerAdd && mayManage_) {
        auto b = addReminderButton(w, QStringLiteral("emptyAddButton"));
        QPointer<SingleReminderTab> self(this);
        connect(b, &QPushButton::clicked, this, [self] { if (self) self->addReminder(); });
        c->addWidget(b, 0, Qt::AlignHCenter);
    }
    // One part of the spare height goes above and two below: with 300 px to spare, 100 sit above
    // the icon and 200 under the last line.
    c->addStretch(2);
    return w;
}

void SingleReminderTab::addReminder() {
    QPointer<SingleReminderTab> self(this);
    NavigationService::push(this, new AddEditReminderView(std::nullopt), [self](const QVariant& result) {
        if (self && result.toBool()) self->doRefresh();
    });
}

void SingleReminderTab::navigateToDetails(const Reminder& reminder) {
    QPointer<SingleReminderTab> self(this);
    UIServices::showDatSheet(new ReminderDetailsView(reminder), true, this, std::nullopt, [self](const QVariant& result) {
        if (self && result.toBool()) self->doRefresh();
    });
}

// Access is looked up afresh here instead of trusting mayManage_, and a missing business, id or
// permission ends the call silently.
void SingleReminderTab::markComplete(const Reminder& reminder) {
    const auto access = RemindersAccess::of(this);
    if (!access.businessId || !reminder.id || !access.mayManage) return;
    const qint64 id = *reminder.id;
    if (completing_.contains(id)) return;  // a press while its request runs
    // The id goes in before the request and comes out first thing in the answer, so success and
    // failure both free the reminder for another press.
    completing_.insert(id);
    // The tab keeps no pointers to its cards, so it finds them by reminder id; a card without the
    // button returns null and is passed over.
    for (auto* card : findChildren<SingleReminderCard*>())
        if (card->reminder().id == reminder.id && card->markCompleteButton()) card->markCompleteButton()->setEnabled(false);
    QPointer<SingleReminderTab> self(this);
    Reminder::markComplete(id, *access.businessId, [self, id](const ApiResponse& r) {
        if (!self) return;
        self->completing_.remove(id);
        if (r.succeeded()) {
            CommunicationServices::showSuccessToast(QStringLiteral("Reminder marked as complete"));
            self->doRefresh();
            return;
        }
        CommunicationServices::showErrorToast(Reminder::failureText(r, QStringLiteral("Failed to mark as complete")));
        // The cards are searched for again because the list may have rebuilt them while the
        // request ran. On success the buttons stay disabled and the reload takes over.
        for (auto* card : self->findChildren<SingleReminderCard*>())
            if (card->reminder().id == id && card->markCompleteButton()) card->markCompleteButton()->setEnabled(true);
    }, this);
}

// This order is the shared index of the tab bar, the stack, tabs_ and the labels in the
// constructor; change it in all of them together.
QStringList RemindersView::tabKeys() { return {QStringLiteral("upcoming"), QStringLiteral("completed"), QStringLiteral("all")}; }

RemindersView::RemindersView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("remindersView"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto access = RemindersAccess::of(parent ? parent : this);
    allowed_ = access.mayView;
    mayManage_ = access.mayManage;
    // Without view access the constructor stops here, leaving tabBar_, stack_ and add_ null and
    // tabs_ empty. That is why the methods below check before using them.
    if (!allowed_) {
        column->addWidget(noAccessBody(QStringLiteral("Reminders"), this));
        return;
    }
    BackBar::Options bar;
    bar.title = QStringLiteral("Reminders");
    column->addWidget(new BackBar(bar, this));
    tabBar_ = new QTabBar(this);
    tabBar_->setObjectName(QStringLiteral("reminderTabs"));
    tabBar_->setExpanding(false);
    tabBar_->setUsesScrollButtons(true);
    column->addWidget(tabBar_);
    stack_ = new QStackedWidget(this);
    const QStringList labels{QStringLiteral("Upcoming"), QStringLiteral("Completed"), QStringLiteral("All")};
    for (int i = 0; i < tabKeys().size(); ++i) {
        tabBar_->addTab(labels.at(i));
        auto tab = new SingleReminderTab(tabKeys().at(i), mayManage_, this);
        tabs_ << tab;
        stack_->addWidget(tab);
    }
    // The stack and the button's corner share one grid cell, so the button floats over the list.
    // The alignment keeps the corner at its own size, leaving the rest of the list clickable.
    auto area = new QWidget(this);
    auto grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(stack_, 0, 0);
    if (mayManage_) {
        auto corner = new QWidget(area);
        auto cl = new QVBoxLayout(corner);
        cl->setContentsMargins(0, 0, 16, 16);
        add_ = addReminderButton(corner, QStringLiteral("addReminderButton"));
        connect(add_, &QPushButton::clicked, this, &RemindersView::addReminder);
        cl->addWidget(add_);
        grid->addWidget(corner, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    }
    column->addWidget(area, 1);
    // Connected after the pages are in: the bar and the stack each start at index 0 by themselves,
    // and from then on the stack follows the bar.
    connect(tabBar_, &QTabBar::currentChanged, stack_, &QStackedWidget::setCurrentIndex);
}

// An unknown key gives index -1 and so null, as does any key when access was refused.
SingleReminderTab* RemindersView::tab(const QString& key) const {
    const int i = tabKeys().indexOf(key);
    return i >= 0 && i < tabs_.size() ? tabs_.at(i) : nullptr;
}

// Goes through the tab bar so that the highlighted tab and the page change together; an unknown
// key changes nothing.
void RemindersView::showTab(const QString& key) {
    const int i = tabKeys().indexOf(key);
    if (tabBar_ && i >= 0) tabBar_->setCurrentIndex(i);
}

void RemindersView::addReminder() {
    QPointer<RemindersView> self(this);
    NavigationService::push(this, new AddEditReminderView(std::nullopt), [self](const QVariant& result) {
        // A saved reminder shows in the tab on show.
        if (!self || !result.toBool() || !self->tabBar_) return;
        // The index is read when the form closes, not when it opened. value() gives null for an
        // index out of range, where at() would assert.
        if (auto* t = self->tabs_.value(self->tabBar_->currentIndex())) t->doRefresh();
    });
}

}  // namespace app
