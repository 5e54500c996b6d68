#include "sales_leads/ui/leads_ui_kit.h"

#include "business/entity_management.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/my_app.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "sales_leads/models/sales_lead.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/back_bar.h"
#include "theming/icons.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace app {

LeadsContext LeadsContext::of(const QWidget* widget) {
    LeadsContext c;
    MyApp* root = MyApp::of(widget);
    EntityManagement* entities = root ? root->holder<EntityManagement>() : nullptr;
    PosSessionProvider* session = root ? root->holder<PosSessionProvider>() : nullptr;
    if (entities) {
        c.businessId = entities->getCurrentBusinessID();
        c.business = entities->getCurrentBusiness();
    }
    c.acting = PermissionChecker::fromContext(session, entities);
    return c;
}

namespace leadsui {

QColor leadColor(unsigned value) { return QColor::fromRgba(value); }

QLabel* stateAvatar(const SalesLead& lead, int diameter, QWidget* parent) {
    const QColor colour = leadColor(lead.getStatusColor());
    QPixmap pm(diameter * 2, diameter * 2);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QColor tint = colour;
        tint.setAlphaF(0.18);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawEllipse(QRectF(0, 0, diameter, diameter));
        QFont f;
        f.setBold(true);
        f.setPixelSize(diameter * 4 / 10);
        p.setFont(f);
        p.setPen(colour);
        p.drawText(QRectF(0, 0, diameter, diameter), Qt::AlignCenter, lead.initial());
    }
    auto label = new QLabel(parent);
    label->setObjectName(QStringLiteral("leadAvatar"));
    label->setProperty("initial", lead.initial());
    label->setPixmap(pm);
    label->setFixedSize(diameter, diameter);
    return label;
}

QLabel* leadPill(const QString& text, const QColor& color, QWidget* parent, qreal fillAlpha) {
    auto label = new QLabel(text, parent);
    QColor fill = color;
    fill.setAlphaF(fillAlpha);
    label->setStyleSheet(QStringLiteral("QLabel{color:%1;background:rgba(%2,%3,%4,%5);border-radius:10px;padding:2px 10px;"
                                        "font-weight:600;}")
                             .arg(color.name())
                             .arg(fill.red())
                             .arg(fill.green())
                             .arg(fill.blue())
                             .arg(fill.alphaF()));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QWidget* noAccessBody(const QString& title, QWidget* parent) {
    auto w = new QWidget(parent);
    w->setObjectName(QStringLiteral("noAccess"));
    auto column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    BackBar::Options bar;
    bar.title = title;
    column->addWidget(new BackBar(bar, w));
    column->addStretch(1);
    auto icon = new QLabel(w);
    icon->setPixmap(icons::pixmap(icons::Glyph::Lock, QColor(0x9E, 0x9E, 0x9E), 56));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto text = new QLabel(translation().notPermittedToViewDetails(), w);
    text->setObjectName(QStringLiteral("noAccessText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    column->addStretch(2);
    return w;
}

void askDate(QWidget* context, const QString& title, const QDate& initial, const QDate& first, const QDate& last,
             std::function<void(std::optional<QDate>)> done) {
    DialogService::ask(
        context, {QStringLiteral("date"), title, QString()},
        [context, title, initial, first, last](DialogService::Completion answer) {
            auto dialog = new QWidget;
            dialog->setObjectName(QStringLiteral("datePicker"));
            auto column = new QVBoxLayout(dialog);
            if (!title.isEmpty()) column->addWidget(new QLabel(title, dialog));
            auto calendar = new QCalendarWidget(dialog);
            calendar->setMinimumDate(first);
            calendar->setMaximumDate(last);
            calendar->setSelectedDate(initial);
            column->addWidget(calendar);
            auto buttons = new QHBoxLayout;
            buttons->addStretch(1);
            auto cancel = new QPushButton(translation().cancel(), dialog);
            auto ok = new QPushButton(QStringLiteral("OK"), dialog);
            buttons->addWidget(cancel);
            buttons->addWidget(ok);
            column->addLayout(buttons);
            QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { NavigationService::pop(dialog); });
            QObject::connect(ok, &QPushButton::clicked, dialog,
                             [dialog, calendar] { NavigationService::pop(dialog, calendar->selectedDate()); });
            if (!DialogService::showDialog(context, dialog, answer)) answer(QVariant());
        },
        [done, first, last](const QVariant& answer) {
            if (!done) return;
            const QDate d = answer.toDate();
            // Only the days the picker offers.
            done(d.isValid() && d >= first && d <= last ? std::optional<QDate>(d) : std::nullopt);
        });
}

void askTime(QWidget* context, const QString& title, const QTime& initial, std::function<void(std::optional<QTime>)> done) {
    DialogService::ask(
        context, {QStringLiteral("time"), title, QString()},
        [context, title, initial](DialogService::Completion answer) {
            auto dialog = new QWidget;
            dialog->setObjectName(QStringLiteral("timePicker"));
            auto column = new QVBoxLayout(dialog);
            if (!title.isEmpty()) column->addWidget(new QLabel(title, dialog));
            auto edit = new QTimeEdit(initial, dialog);
            edit->setDisplayFormat(QLocale::system().timeFormat(QLocale::ShortFormat));
            column->addWidget(edit);
            auto buttons = new QHBoxLayout;
            buttons->addStretch(1);
            auto cancel = new QPushButton(translation().cancel(), dialog);
            auto ok = new QPushButton(QStringLiteral("OK"), dialog);
            buttons->addWidget(cancel);
            buttons->addWidget(ok);
            column->addLayout(buttons);
            QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { NavigationService::pop(dialog); });
            QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, edit] { NavigationService::pop(dialog, edit->time()); });
            if (!DialogService::showDialog(context, dialog, answer)) answer(QVariant());
        },
        [done](const QVariant& answer) {
            if (!done) return;
            const QTime t = answer.toTime();
            done(t.isValid() ? std::optional<QTime>(t) : std::nullopt);
        });
}

QString systemTimeText(const QTime& time) { return QLocale::system().toString(time, QLocale::ShortFormat); }

LeadTapFrame::LeadTapFrame(std::function<void()> tap, QWidget* parent) : QFrame(parent), tap_(std::move(tap)) {
    setCursor(Qt::PointingHandCursor);
}

void LeadTapFrame::mouseReleaseEvent(QMouseEvent* e) {
    QFrame::mouseReleaseEvent(e);
    if (tap_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        auto tap = tap_;  // the tap may delete this frame
        tap();
    }
}

}  // namespace leadsui
}  // namespace app
