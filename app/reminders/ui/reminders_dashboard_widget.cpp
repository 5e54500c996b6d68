#include "reminders/ui/reminders_dashboard_widget.h"

#include "language/locale_controller.h"
#include "reminders/ui/reminder_details_view.h"
#include "reminders/ui/reminder_ui_kit.h"
#include "reminders/ui/reminders_view.h"
#include "widgets/shared_kit.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "widgets/circular_spinner.h"
#include "widgets/elided_label.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using namespace reminderui;

namespace reminders_dashboard_widget_cpp {

QFrame* tintedBox(const QString& name, const QColor& c, QWidget* parent) {
    auto box = new QFrame(parent);
    box->setObjectName(name);
    box->setStyleSheet(QStringLiteral("#%1{background:rgba(%2,%3,%4,0.1);border:1px solid rgba(%2,%3,%4,0.3);border-radius:12px;}")
                           .arg(name)
                           .arg(c.red())
                           .arg(c.green())
                           .arg(c.blue()));
    return box;
}

}  // namespace reminders_dashboard_widget_cpp

using namespace reminders_dashboard_widget_cpp;

bool RemindersDashboardWidget::allowedNow(const QWidget* context) { return RemindersAccess::of(context).mayView; }

RemindersDashboardWidget::RemindersDashboardWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("remindersDashboardWidget"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    // The first load starts at once; the first drawing shows it loading.
    loadUpcomingReminders();
    rebuild();
}

void RemindersDashboardWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (allowedNow(this) != visible_) rebuild();
}

QString RemindersDashboardWidget::look() const {
    if (!visible_) return QStringLiteral("hidden");
    if (loading_) return QStringLiteral("loading");
    if (error_) return QStringLiteral("error");
    return reminders_.isEmpty() ? QStringLiteral("empty") : QStringLiteral("list");
}

void RemindersDashboardWidget::refresh() {
    loading_ = true;
    error_.reset();
    rebuild();
    loadUpcomingReminders();
}

void RemindersDashboardWidget::loadUpcomingReminders() {
    const auto access = RemindersAccess::of(this);
    const int generation = ++generation_;
    if (!access.businessId) {
        loading_ = false;
        error_ = QStringLiteral("No business selected");
        rebuild();
        return;
    }
    QPointer<RemindersDashboardWidget> self(this);
    Reminder::fetchUpcoming(*access.businessId, [self, generation](const ApiResponse& r) {
        if (!self || self->generation_ != generation) return;  // a later load owns the card
        self->loading_ = false;
        // The reminders are the list under "data"; a back end with none may
        // leave it out. A body that is no object is unreadable, never none.
        const AnswerReader read = AnswerReader::listOrNone(r, "data");
        if (!read.ok()) {
            self->error_ = read.errorTextOr(QStringLiteral("Failed to load reminders"));
            self->rebuild();
            return;
        }
        QList<Reminder> list;
        for (const auto& row : readRows<Reminder>(read.value())) {
            if (!row.readable()) {
                // An unreadable answer is a failure, not a shorter list.
                self->error_ = row.unreadable;
                self->rebuild();
                return;
            }
            list << *row.record;
        }
        self->error_.reset();
        self->reminders_ = list;
        self->rebuild();
    }, this);
}

void RemindersDashboardWidget::openAll() { NavigationService::push(this, new RemindersView); }

void RemindersDashboardWidget::openDetails(const Reminder& reminder) {
    QPointer<RemindersDashboardWidget> self(this);
    UIServices::showDatSheet(new ReminderDetailsView(reminder), true, this, std::nullopt, [self](const QVariant& result) {
        // The old lines stay until the answer comes.
        if (self && result.toBool()) self->loadUpcomingReminders();
    });
}

void RemindersDashboardWidget::rebuild() {
    if (body_) {
        body_->hide();
        body_->setParent(nullptr);
        body_->deleteLater();
        body_ = nullptr;
    }
    visible_ = allowedNow(this);
    if (!visible_) {
        setFixedHeight(0);
        return;
    }
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    auto body = new QWidget(this);
    body_ = body;
    body->setObjectName(QStringLiteral("remindersCard_") + look());
    auto c = new QVBoxLayout(body);
    c->setContentsMargins(12, 8, 12, 10);
    c->setSpacing(8);
    auto head = new QHBoxLayout;
    auto title = new QLabel(QStringLiteral("Reminders"), body);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    title->setFont(f);
    head->addWidget(title, 1);
    auto refreshButton = new QToolButton(body);
    refreshButton->setObjectName(QStringLiteral("refreshButton"));
    refreshButton->setIcon(icons::icon(icons::Glyph::Refresh, reminderColor(0xFF2196F3), 20));
    refreshButton->setToolTip(translation().refresh());
    refreshButton->setAutoRaise(true);
    connect(refreshButton, &QToolButton::clicked, this, &RemindersDashboardWidget::refresh);
    head->addWidget(refreshButton);
    auto viewAll = new QPushButton(translation().viewAll(), body);
    viewAll->setObjectName(QStringLiteral("viewAllButton"));
    viewAll->setFlat(true);
    viewAll->setCursor(Qt::PointingHandCursor);
    viewAll->setStyleSheet(QStringLiteral("color:#2196F3;font-weight:600;"));
    connect(viewAll, &QPushButton::clicked, this, &RemindersDashboardWidget::openAll);
    head->addWidget(viewAll);
    c->addLayout(head);
    c->addWidget(buildContent(body));
    column_->addWidget(body);
}

QWidget* RemindersDashboardWidget::buildContent(QWidget* parent) {
    const QColor blue = reminderColor(0xFF2196F3);
    if (loading_) {
        auto box = tintedBox(QStringLiteral("remindersLoading"), blue, parent);
        auto l = new QHBoxLayout(box);
        l->setContentsMargins(12, 18, 12, 18);
        l->addStretch(1);
        l->addWidget(new CircularSpinner(24, 2.5, blue, box));
        l->addStretch(1);
        return box;
    }
    if (error_) {
        auto box = tintedBox(QStringLiteral("remindersError"), reminderColor(0xFFF44336), parent);
        auto l = new QHBoxLayout(box);
        l->setContentsMargins(12, 10, 12, 10);
        auto icon = new QLabel(box);
        icon->setPixmap(icons::pixmap(icons::Glyph::ErrorOutline, reminderColor(0xFFD32F2F), 22));
        l->addWidget(icon);
        auto text = new QLabel(QStringLiteral("Failed to load reminders"), box);
        text->setObjectName(QStringLiteral("errorText"));
        text->setStyleSheet(QStringLiteral("color:#D32F2F;"));
        l->addWidget(text, 1);
        auto retry = new QPushButton(translation().retry(), box);
        retry->setObjectName(QStringLiteral("retryButton"));
        retry->setFlat(true);
        connect(retry, &QPushButton::clicked, this, &RemindersDashboardWidget::refresh);
        l->addWidget(retry);
        return box;
    }
    if (reminders_.isEmpty()) {
        QPointer<RemindersDashboardWidget> self(this);
        auto box = new TapFrame([self] { if (self) self->openAll(); }, parent);
        box->setObjectName(QStringLiteral("remindersEmpty"));
        box->setStyleSheet(QStringLiteral("#remindersEmpty{background:rgba(33,150,243,0.1);border:1px solid rgba(33,150,243,0.3);"
                                          "border-radius:12px;}"));
        auto l = new QHBoxLayout(box);
        l->setContentsMargins(12, 12, 12, 12);
        auto icon = new QLabel(box);
        icon->setPixmap(icons::pixmap(icons::Glyph::Alarm, blue, 24));
        icon->setStyleSheet(QStringLiteral("background:rgba(33,150,243,0.2);border-radius:8px;padding:8px;"));
        l->addWidget(icon);
        auto texts = new QVBoxLayout;
        auto t = new QLabel(QStringLiteral("No upcoming reminders"), box);
        t->setObjectName(QStringLiteral("emptyTitle"));
        t->setStyleSheet(QStringLiteral("font-size:16px;font-weight:700;"));
        texts->addWidget(t);
        auto h = new QLabel(QStringLiteral("Tap to add a reminder"), box);
        h->setStyleSheet(QStringLiteral("font-size:14px;color:#757575;"));
        texts->addWidget(h);
        l->addLayout(texts, 1);
        auto arrow = new QLabel(box);
        arrow->setPixmap(icons::pixmap(icons::Glyph::Chevron, blue, 18));
        l->addWidget(arrow);
        return box;
    }
    auto list = new QWidget(parent);
    auto l = new QVBoxLayout(list);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    for (const Reminder& r : reminders_) l->addWidget(buildReminderTile(r, list));
    return list;
}

QWidget* RemindersDashboardWidget::buildReminderTile(const Reminder& reminder, QWidget* parent) {
    const QColor typeCol = reminderTypeColor(reminder.type);
    const bool overdue = reminder.isOverdue();
    QPointer<RemindersDashboardWidget> self(this);
    const Reminder shown = reminder;
    auto tile = new TapFrame([self, shown] { if (self) self->openDetails(shown); }, parent);
    tile->setObjectName(QStringLiteral("reminderTile"));
    tile->setStyleSheet(QStringLiteral("#reminderTile{background:palette(base);border:1px solid #EEEEEE;border-left:4px solid %1;"
                                       "border-radius:8px;}")
                            .arg(typeCol.name()));
    auto h = new QHBoxLayout(tile);
    h->setContentsMargins(12, 8, 12, 8);
    auto icon = new QLabel(tile);
    icon->setPixmap(icons::pixmap(reminderGlyph(reminder.type), typeCol, 22));
    h->addWidget(icon);
    auto texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto title = new ElidedLabel(reminder.title.value_or(QStringLiteral("Untitled")), 1, tile);
    title->setObjectName(QStringLiteral("tileTitle"));
    QFont f = title->font();
    f.setPointSizeF(11);
    f.setWeight(QFont::DemiBold);
    title->setFont(f);
    texts->addWidget(title);
    auto countdown = new QLabel(reminder.getCountdownText(), tile);
    countdown->setObjectName(QStringLiteral("tileCountdown"));
    countdown->setStyleSheet(QStringLiteral("font-size:12px;font-weight:500;color:%1;")
                                 .arg(overdue ? reminderColor(0xFFF44336).name() : typeCol.name()));
    texts->addWidget(countdown);
    h->addLayout(texts, 1);
    if (overdue) {
        auto badge = new QLabel(QStringLiteral("Overdue"), tile);
        badge->setObjectName(QStringLiteral("overdueBadge"));
        badge->setStyleSheet(QStringLiteral("QLabel{color:#D32F2F;background:#FFCDD2;border-radius:6px;padding:2px 6px;"
                                            "font-size:11px;font-weight:700;}"));
        h->addWidget(badge);
    }
    return tile;
}

}  // namespace app
