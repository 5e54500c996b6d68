#include "appointment/ui/appointment_card.h"

#include "appointment/appointment_texts.h"
#include "business_price/business_price.h"
#include "business_user/business_user.h"
#include "products/product_model.h"
#include "products/ui/details_look.h"
#include "users/user_model.h"
#include "widgets/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace app {

using namespace appointmenttexts;

namespace appointment_card_cpp {

// A plain label of the card that draws its text in its own colour (a palette
// does not hold under the program's style sheet, and a style sheet per label
// costs more than the drawing).
class CardText : public QLabel {
public:
    CardText(const QString& s, const QColor& color, QWidget* parent) : QLabel(s, parent), color_(color) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(font());
        p.setPen(color_.isValid() ? color_ : palette().color(QPalette::WindowText));
        p.drawText(contentsRect(), int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0), text());
    }

private:
    QColor color_;
};

QLabel* cardText(const QString& s, qreal points, int weight, const QColor& color, QWidget* parent) {
    auto l = new CardText(s, color, parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPointSizeF(points);
    f.setWeight(QFont::Weight(weight));
    l->setFont(f);
    return l;
}

}  // namespace appointment_card_cpp

using appointment_card_cpp::cardText;

PillLabel::PillLabel(const QString& text, const QColor& fill, const QColor& textColor, qreal points, QFont::Weight weight,
                     int radius, const QMargins& padding, QWidget* parent)
    : QLabel(text, parent), fill_(fill), textColor_(textColor), radius_(radius) {
    setTextFormat(Qt::PlainText);
    QFont f = font();
    f.setPointSizeF(points);
    f.setWeight(weight);
    setFont(f);
    setContentsMargins(padding);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PillLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill_);
    const qreal r = std::min<qreal>(radius_, height() / 2.0);
    p.drawRoundedRect(QRectF(rect()), r, r);
    p.setFont(font());
    p.setPen(textColor_);
    p.drawText(contentsRect(), Qt::AlignCenter, text());
}

StatusBadge::StatusBadge(const std::optional<QString>& status, QWidget* parent)
    : PillLabel(badgeFor(status).label, QColor::fromRgba(badgeFor(status).background), QColor::fromRgba(badgeFor(status).text),
                8.5, QFont::DemiBold, 10, QMargins(10, 3, 10, 3), parent) {
    setObjectName(QStringLiteral("statusBadge"));
    const BadgeLook look = badgeFor(status);
    setProperty("background", QColor::fromRgba(look.background).name(QColor::HexArgb));
    setProperty("textColor", QColor::fromRgba(look.text).name(QColor::HexArgb));
}

AppointmentCard::AppointmentCard(AppointmentModel appointment, std::function<void()> tap, QWidget* parent)
    : QFrame(parent), a_(std::move(appointment)), tap_(std::move(tap)) {
    setObjectName(QStringLiteral("appointmentCard"));
    setCursor(Qt::PointingHandCursor);
    const QColor grey(0x75, 0x75, 0x75);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    auto top = new QHBoxLayout;
    auto who = new QVBoxLayout;
    const QString name = a_.customer && !a_.customer->name.isEmpty() ? a_.customer->name : QStringLiteral("Customer");
    auto nameLabel = cardText(name, 12, 700, QColor(), this);
    nameLabel->setObjectName(QStringLiteral("customerName"));
    who->addWidget(nameLabel);
    if (a_.customer && a_.customer->phoneNumber && !a_.customer->phoneNumber->isEmpty()) {
        auto phone = cardText(*a_.customer->phoneNumber, 10, 400, grey, this);
        phone->setObjectName(QStringLiteral("customerPhone"));
        who->addWidget(phone);
    }
    top->addLayout(who, 1);
    top->addWidget(new StatusBadge(a_.status, this), 0, Qt::AlignTop);
    column->addLayout(top);
    // The divider is drawn by the card (paintEvent) under this gap.
    divider_ = new QWidget(this);
    divider_->setObjectName(QStringLiteral("cardDivider"));
    divider_->setFixedHeight(1);
    column->addWidget(divider_);
    auto when = new QHBoxLayout;
    auto time = cardText(timeText(), 10, 500, QColor(), this);
    time->setObjectName(QStringLiteral("startTime"));
    time->setWordWrap(false);
    when->addWidget(look::iconRow(icons::Glyph::Clock, grey, time, this));
    if (a_.totalDurationMinutes) {
        auto d = cardText(a_.formattedDuration(), 10, 400, grey, this);
        d->setObjectName(QStringLiteral("duration"));
        d->setWordWrap(false);
        when->addSpacing(12);
        when->addWidget(look::iconRow(icons::Glyph::Hourglass, grey, d, this));
    }
    when->addStretch(1);
    column->addLayout(when);
    if (!a_.services.isEmpty()) {
        QList<QWidget*> chips;
        for (const auto& s : a_.services) {
            const QString label = s && s->product && !s->product->name.isEmpty() ? s->product->name : QStringLiteral("Service");
            auto chip = new PillLabel(label, QColor(0, 173, 48, 26), QColor(0x00, 0x7A, 0x22), 9, QFont::Medium, 8,
                                      QMargins(8, 2, 8, 2), this);
            chip->setObjectName(QStringLiteral("serviceChip"));
            chips << chip;
        }
        column->addWidget(look::wrap(chips, 6, this));
    }
    if (a_.assignedStaff) {
        const QString staff = a_.assignedStaff->user && !a_.assignedStaff->user->name.isEmpty() ? a_.assignedStaff->user->name
                                                                                                 : QStringLiteral("Unassigned");
        auto s = cardText(QStringLiteral("Staff: ") + staff, 10, 400, grey, this);
        s->setObjectName(QStringLiteral("staffLine"));
        column->addWidget(look::iconRow(icons::Glyph::Person, grey, s, this));
    }
    if (a_.totalPrice) {
        auto price = cardText(amount(a_.currencySymbol(), *a_.totalPrice), 12, 700, QColor(0x00, 0xAD, 0x30), this);
        price->setObjectName(QStringLiteral("totalPrice"));
        price->setAlignment(Qt::AlignRight);
        column->addWidget(price);
    }
}

void AppointmentCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1));
    p.setBrush(palette().base());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    if (divider_) p.fillRect(QRect(divider_->geometry()), QColor(0xEE, 0xEE, 0xEE));
}

QString AppointmentCard::timeText() const { return cardTime(a_.scheduledStartDateTime(), appointmenttexts::now()); }

void AppointmentCard::mouseReleaseEvent(QMouseEvent* event) {
    if (tap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tap_();
}

}  // namespace app
