#include "appointment/ui/appointment_card.h"

#include "appointment/appointment_texts.h"
#include "business_price/business_price.h"
#include "business_user/business_user.h"
#include "products/product_model.h"
#include "products/ui/details_look.h"
#include "users/user_model.h"
#include "widgets/icons.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace app {

using namespace appointmenttexts;

StatusBadge::StatusBadge(const std::optional<QString>& status, QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("statusBadge"));
    const BadgeLook look = badgeFor(status);
    setText(look.label);
    QFont f = font();
    f.setPointSizeF(8.5);
    f.setWeight(QFont::DemiBold);
    setFont(f);
    const QColor bg = QColor::fromRgba(look.background);
    const QColor fg = QColor::fromRgba(look.text);
    setProperty("background", bg.name(QColor::HexArgb));
    setProperty("textColor", fg.name(QColor::HexArgb));
    setStyleSheet(QStringLiteral("QLabel{background:%1;color:%2;border-radius:10px;padding:3px 10px;}")
                      .arg(look::css(bg), fg.name()));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

AppointmentCard::AppointmentCard(AppointmentModel appointment, std::function<void()> tap, QWidget* parent)
    : QFrame(parent), a_(std::move(appointment)), tap_(std::move(tap)) {
    setObjectName(QStringLiteral("appointmentCard"));
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QFrame#appointmentCard{border:1px solid #E0E0E0;border-radius:12px;background:palette(base);}"
                                 "QFrame#appointmentCard QLabel{border:none;}"));
    const QColor grey(0x75, 0x75, 0x75);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    auto top = new QHBoxLayout;
    auto who = new QVBoxLayout;
    const QString name = a_.customer && !a_.customer->name.isEmpty() ? a_.customer->name : QStringLiteral("Customer");
    auto nameLabel = look::text(name, 12, 700, QColor(), this);
    nameLabel->setObjectName(QStringLiteral("customerName"));
    who->addWidget(nameLabel);
    if (a_.customer && a_.customer->phoneNumber && !a_.customer->phoneNumber->isEmpty()) {
        auto phone = look::text(*a_.customer->phoneNumber, 10, 400, grey, this);
        phone->setObjectName(QStringLiteral("customerPhone"));
        who->addWidget(phone);
    }
    top->addLayout(who, 1);
    top->addWidget(new StatusBadge(a_.status, this), 0, Qt::AlignTop);
    column->addLayout(top);
    auto line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color:#EEEEEE;"));
    column->addWidget(line);
    auto when = new QHBoxLayout;
    auto time = look::text(timeText(), 10, 500, QColor(), this);
    time->setObjectName(QStringLiteral("startTime"));
    when->addWidget(look::iconRow(icons::Glyph::Clock, grey, time, this));
    if (a_.totalDurationMinutes) {
        auto d = look::text(a_.formattedDuration(), 10, 400, grey, this);
        d->setObjectName(QStringLiteral("duration"));
        when->addSpacing(12);
        when->addWidget(look::iconRow(icons::Glyph::Hourglass, grey, d, this));
    }
    when->addStretch(1);
    column->addLayout(when);
    if (!a_.services.isEmpty()) {
        QList<QWidget*> chips;
        for (const auto& s : a_.services) {
            const QString label = s && s->product && !s->product->name.isEmpty() ? s->product->name : QStringLiteral("Service");
            auto chip = look::text(label, 9, 500, QColor(0x00, 0x7A, 0x22), this);
            chip->setObjectName(QStringLiteral("serviceChip"));
            chip->setStyleSheet(QStringLiteral("QLabel{background:rgba(0,173,48,0.1);border-radius:8px;padding:2px 8px;}"));
            chips << chip;
        }
        column->addWidget(look::wrap(chips, 6, this));
    }
    if (a_.assignedStaff) {
        const QString staff = a_.assignedStaff->user && !a_.assignedStaff->user->name.isEmpty() ? a_.assignedStaff->user->name
                                                                                                 : QStringLiteral("Unassigned");
        auto s = look::text(QStringLiteral("Staff: ") + staff, 10, 400, grey, this);
        s->setObjectName(QStringLiteral("staffLine"));
        column->addWidget(look::iconRow(icons::Glyph::Person, grey, s, this));
    }
    if (a_.totalPrice) {
        auto price = look::text(amount(a_.currencySymbol(), *a_.totalPrice), 12, 700, QColor(0x00, 0xAD, 0x30), this);
        price->setObjectName(QStringLiteral("totalPrice"));
        price->setAlignment(Qt::AlignRight);
        column->addWidget(price);
    }
}

QString AppointmentCard::timeText() const { return cardTime(a_.scheduledStartDateTime(), appointmenttexts::now()); }

void AppointmentCard::mouseReleaseEvent(QMouseEvent* event) {
    if (tap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tap_();
}

}  // namespace app
