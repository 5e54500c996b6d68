/*
 * Lays out one reminder as a tappable card and paints its frame. The constructor works from top to
 * bottom, creating optional parts only when the reminder has the data for them and adding each
 * part's rule to one style sheet that is set at the end. Taps and completion go to the callbacks
 * passed in, so the card itself sends no request and does not alter its reminder. paintEvent draws
 * the background, the outline and the coloured edge from the stored copy.
 */
#include "reminders/ui/single_reminder_card.h"

#include "reminders/ui/reminder_ui_kit.h"
#include "sales_leads/models/sales_lead.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "widgets/elided_label.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

using namespace reminderui;

QString SingleReminderCard::formatDateTime(const Reminder& r) { return reminderui::reminderDateTimeText(r.reminderDateTime); }

SingleReminderCard::SingleReminderCard(const Reminder& reminder, std::function<void()> onTap,
                                       std::function<void()> onMarkComplete, QWidget* parent)
    : TapFrame(std::move(onTap), parent), reminder_(reminder) {
    setObjectName(QStringLiteral("singleReminderCard"));
    const QColor typeCol = reminderTypeColor(reminder.type);
    const bool overdue = reminder.isOverdue();
    // One style sheet for the whole card: a sheet per child is parsed and
    // polished child by child, which made each page of the list miss its frame.
    QString sheet;
    auto column = new QVBoxLayout(this);
    // The left margin is wider to clear the 4 px strip that paintEvent draws there, leaving 14 px
    // between strip and content, the same as on the right.
    column->setContentsMargins(18, 12, 14, 12);
    column->setSpacing(6);

    auto head = new QHBoxLayout;
    auto icon = new QLabel(this);
    icon->setPixmap(icons::pixmap(reminderGlyph(reminder.type), typeCol, 22));
    head->addWidget(icon);
    auto title = new ElidedLabel(reminder.title.value_or(QStringLiteral("Untitled Reminder")), 1, this);
    title->setObjectName(QStringLiteral("reminderTitle"));
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    head->addWidget(title, 1);
    auto chip = new QLabel(reminder.statusChip().text, this);
    chip->setObjectName(QStringLiteral("statusChip"));
    // Rules find their widgets by object name, so a name set here and the selector in the sheet
    // must change together.
    sheet += reminderStatusChipRule(reminder, QStringLiteral("QLabel#statusChip"));
    head->addWidget(chip);
    column->addLayout(head);

    if (reminder.description && !reminder.description->isEmpty()) {
        auto d = new ElidedLabel(*reminder.description, 2, this);
        d->setObjectName(QStringLiteral("reminderDescription"));
        sheet += QStringLiteral("#reminderDescription{color:#9E9E9E;}");
        column->addWidget(d);
    }

    if (reminder.lead) {
        // The tap callback keeps its own copy of the lead, so it does not depend on the caller's
        // reminder, which may be gone by then.
        const SalesLead lead = *reminder.lead;
        QPointer<SingleReminderCard> self(this);
        auto row = new TapFrame([self, lead] {
            // The page is asked for by name and receives the lead as JSON text, so the card needs
            // no header of that page.
            if (self) NavigationService::push(self, PageFactory::create(QStringLiteral("LeadDetailsView"), {{QStringLiteral("json"), QString::fromStdString(lead.toJson().dump())}}));
        }, this);
        row->setObjectName(QStringLiteral("leadRow"));
        sheet += QStringLiteral("#leadRow{background:rgba(0,137,123,0.06);border-radius:8px;}");
        leadRow_ = row;
        auto h = new QHBoxLayout(row);
        h->setContentsMargins(8, 6, 8, 6);
        auto pi = new QLabel(row);
        pi->setPixmap(icons::pixmap(icons::Glyph::Person, reminderColor(0xFF00897B), 16));
        h->addWidget(pi);
        auto name = new QLabel(lead.name.value_or(QStringLiteral("-")), row);
        name->setObjectName(QStringLiteral("leadName"));
        sheet += QStringLiteral("#leadName{color:#00897B;font-weight:600;}");
        h->addWidget(name);
        if (lead.phoneNumber) {
            auto phone = new QLabel(*lead.phoneNumber, row);
            phone->setObjectName(QStringLiteral("leadPhone"));
            sheet += QStringLiteral("#leadPhone{color:#757575;}");
            h->addWidget(phone);
        }
        h->addStretch(1);
        auto chevron = new QLabel(row);
        chevron->setPixmap(icons::pixmap(icons::Glyph::Chevron, reminderColor(0xFF00897B), 16));
        h->addWidget(chevron);
        column->addWidget(row);
    }

    auto bottom = new QHBoxLayout;
    // Overdue turns the clock, the date and the countdown red. Otherwise the clock and date are
    // grey, and the countdown takes the type's colour.
    const QColor dateColour = overdue ? reminderColor(0xFFF44336) : QColor(0x9E, 0x9E, 0x9E);
    auto clock = new QLabel(this);
    clock->setPixmap(icons::pixmap(icons::Glyph::Clock, dateColour, 16));
    bottom->addWidget(clock, 0, Qt::AlignTop);
    auto when = new QVBoxLayout;
    when->setSpacing(0);
    auto date = new QLabel(formatDateTime(reminder), this);
    date->setObjectName(QStringLiteral("reminderDate"));
    // name() gives the "#rrggbb" form that style sheets accept; the grey above becomes "#9e9e9e".
    sheet += QStringLiteral("#reminderDate{color:%1;}").arg(dateColour.name());
    when->addWidget(date);
    auto countdown = new QLabel(reminder.getCountdownText(), this);
    countdown->setObjectName(QStringLiteral("reminderCountdown"));
    sheet += QStringLiteral("#reminderCountdown{color:%1;font-weight:700;font-size:11px;}")
                                 .arg(overdue ? reminderColor(0xFFF44336).name() : typeCol.name());
    when->addWidget(countdown);
    bottom->addLayout(when, 1);
    if (reminder.repeatPeriod) {
        auto repeat = new QLabel(QStringLiteral("\u21BB ") + RepeatPeriod::label(reminder.repeatPeriod), this);
        repeat->setObjectName(QStringLiteral("repeatChip"));
        sheet += QStringLiteral("QLabel#repeatChip{color:#7B1FA2;background:#F3E5F5;border-radius:10px;padding:2px 8px;"
                                "font-size:11px;}");
        bottom->addWidget(repeat);
    }
    // Both conditions count: a pending reminder without a callback gets no button, nor does a
    // completed one with a callback. markComplete_ then stays null, so users of
    // markCompleteButton() must test it.
    if (reminder.isPending() && onMarkComplete) {
        markComplete_ = new QPushButton(icons::icon(icons::Glyph::Check, Qt::white, 14), QStringLiteral("Mark Complete"), this);
        markComplete_->setObjectName(QStringLiteral("markCompleteButton"));
        markComplete_->setCursor(Qt::PointingHandCursor);
        // The disabled rule gives the paler green seen while the tab has the button switched off
        // during its request.
        sheet += QStringLiteral("QPushButton#markCompleteButton{background:#4CAF50;color:white;border:none;border-radius:8px;"
                                "padding:4px 10px;font-size:11px;font-weight:600;}"
                                "QPushButton#markCompleteButton:disabled{background:#A5D6A7;}");
        connect(markComplete_, &QPushButton::clicked, this, [onMarkComplete] { onMarkComplete(); });
        bottom->addWidget(markComplete_);
    }
    column->addLayout(bottom);

    // A reminder with no type, or with the type "custom", gets no badge.
    if (reminder.type && *reminder.type != QLatin1String("custom")) {
        auto badge = new QLabel(ReminderType::label(reminder.type), this);
        badge->setObjectName(QStringLiteral("typeBadge"));
        QColor tint = typeCol;
        tint.setAlphaF(0.1);
        // The sheet needs the channels as decimal numbers: a type colour of #2196F3 would give
        // rgba(33,150,243,0.1), a faint wash behind text in the full colour.
        sheet += QStringLiteral("QLabel#typeBadge{color:%1;background:rgba(%2,%3,%4,0.1);border-radius:6px;padding:2px 8px;"
                                "font-size:11px;}")
                                 .arg(typeCol.name())
                                 .arg(tint.red())
                                 .arg(tint.green())
                                 .arg(tint.blue());
        column->addWidget(badge, 0, Qt::AlignLeft);
    }
    // Must stay after the last addition to sheet, since a rule appended later would not reach the
    // widgets.
    setStyleSheet(sheet);
}

// Draws the whole card surface itself, without calling the base class's paintEvent.
void SingleReminderCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 1 px pen is centred on its path, so the half-pixel inset keeps the outline inside the
    // widget: at 200 px wide the path runs from 0.5 to 199.5 and the line covers 0 to 200.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(r, 12, 12);
    p.fillPath(path, palette().base());
    p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1));
    p.drawPath(path);
    // The clip makes the strip follow the rounded corners; without it the strip's square ends
    // would stick out. It comes after the outline, which would otherwise be trimmed too.
    p.setClipPath(path);
    p.fillRect(QRectF(0, 0, 4, height()), reminderTypeColor(reminder_.type));
}

}  // namespace app
