#include "notifications/ui/single_notification.h"

#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "notifications/notification_service.h"
#include "notifications/ui/notification_details_view.h"
#include "products/ui/details_look.h"
#include "services_and_utils/communication_services.h"
#include "services_and_utils/date_service.h"
#include "services_and_utils/navigation_service.h"
#include "widgets/card.h"
#include "widgets/circular_spinner.h"
#include "widgets/icons.h"
#include "widgets/wrap_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVariantAnimation>

namespace app {

namespace single_notification_cpp {
const QColor kSnBlue(0x21, 0x96, 0xF3);
const QColor kSnBlueDark(0x19, 0x76, 0xD2);
const QColor kSnNew(0x4C, 0xAF, 0x50);

// A label in the given font; its colours come from the list's style sheet.
QLabel* rowText(const QString& text, qreal points, int weight, const char* name, QWidget* parent) {
    auto l = new WrapLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPointSizeF(points);
    f.setWeight(QFont::Weight(weight));
    l->setFont(f);
    return l;
}
}  // namespace single_notification_cpp

using namespace single_notification_cpp;

SingleNotification::SingleNotification(NewNotification notification, std::function<void()> refresh, QWidget* parent)
    : QWidget(parent), n_(std::move(notification)), refresh_(std::move(refresh)), read_(n_.isRead) {
    setObjectName(QStringLiteral("singleNotification"));
    setCursor(Qt::PointingHandCursor);
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(0, 4, 0, 4);
    rebuild();
}

void SingleNotification::rebuild() {
    // The parts sit straight in the row's layout, without a widget of their
    // own around them: such a widget's size hint lays the texts out again at
    // a width the row never has. Old parts go later: the mark button may be
    // the one whose click got us here.
    for (QWidget* w : parts_) {
        w->hide();
        w->deleteLater();
    }
    parts_.clear();
    if (QLayoutItem* old = outer_->takeAt(0)) delete old->layout();
    markButton_ = nullptr;
    setProperty("read", read_);
    auto part = [this](auto* w) {
        parts_.push_back(w);
        return w;
    };
    auto row = new QHBoxLayout;
    row->setContentsMargins(read_ ? 12 : 16, 12, 12, 12);
    row->setSpacing(12);
    const QColor iconColor = read_ ? QColor(0x75, 0x75, 0x75) : kSnBlue;
    auto tile = part(new QLabel(this));
    tile->setObjectName(QStringLiteral("notificationIcon"));
    tile->setProperty("glyph", read_ ? QStringLiteral("envelopeOutline") : QStringLiteral("unreadEnvelope"));
    tile->setFixedSize(44, 44);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(icons::pixmap(icons::Glyph::Mail, iconColor, 22));
    row->addWidget(tile, 0, Qt::AlignTop);

    auto column = new QVBoxLayout;
    column->setSpacing(4);
    auto first = new QHBoxLayout;
    first->setSpacing(6);
    if (!read_) {
        auto fresh = part(rowText(QStringLiteral("NEW"), 7.5, 700, "newPill", this));
        fresh->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        first->addWidget(fresh, 0, Qt::AlignTop);
    }
    auto title = part(rowText(n_.title, 11, read_ ? 500 : 700, "notificationTitle", this));
    title->setWordWrap(true);
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
    first->addWidget(title, 1);
    column->addLayout(first);
    auto message = part(rowText(n_.message, 10, 400, "notificationMessage", this));
    message->setWordWrap(true);
    message->setMaximumHeight(message->fontMetrics().lineSpacing() * 3 + 2);
    column->addWidget(message);
    auto last = new QHBoxLayout;
    auto time = part(rowText(DateService().getCoolTime(n_.createdAt.toMSecsSinceEpoch()), 9, 400, "notificationTime", this));
    time->setWordWrap(true);
    last->addWidget(time, 1);
    if (!read_) {
        markButton_ = part(new QPushButton(this));
        markButton_->setObjectName(QStringLiteral("markAsReadButton"));
        markButton_->setCursor(Qt::PointingHandCursor);
        markButton_->setText(marking_ ? QStringLiteral("Marking...") : QStringLiteral("Mark as read"));
        markButton_->setEnabled(!marking_);
        markButton_->setIcon(icons::icon(icons::Glyph::SuccessCircle, kSnBlue, 14));
        QPointer<SingleNotification> self(this);
        connect(markButton_, &QPushButton::clicked, this, [self] {
            if (self) self->_markAsRead();
        });
        if (marking_) last->addWidget(part(new CircularSpinner(12, 2, kSnBlue, this)));
        last->addWidget(markButton_);
    }
    column->addLayout(last);
    row->addLayout(column, 1);
    outer_->addLayout(row);
    // A row not on screen yet shows its parts with itself: showing them now
    // would polish and lay them out before the list gives the row its width.
    if (isVisible())
        for (QWidget* w : parts_) w->show();
    update();
}

QString SingleNotification::listStyleSheet() {
    const QColor readIcon(0x75, 0x75, 0x75);
    return QStringLiteral("#singleNotification #notificationIcon{background:%1;border-radius:10px;}"
                          "#singleNotification[read=\"true\"] #notificationIcon{background:%2;}"
                          "#singleNotification #newPill{background:%3;color:white;border-radius:6px;padding:1px 6px;}"
                          "#singleNotification[read=\"true\"] #notificationTitle{color:#616161;}"
                          "#singleNotification #notificationMessage{color:#616161;}"
                          "#singleNotification #notificationTime{color:#9E9E9E;}"
                          "#singleNotification QPushButton#markAsReadButton{background:%1;color:%4;border:none;border-radius:8px;"
                          "padding:4px 10px;}")
        .arg(look::css(look::withAlpha(kSnBlue, 0.1)), look::css(look::withAlpha(readIcon, 0.1)), kSnNew.name(), kSnBlue.name());
}

void SingleNotification::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // At rest a row's panel is drawn once per size and state and kept in the
    // pixmap cache: a page of rows shares a few, and stroking rounded edges
    // anew for every row on every paint is most of a list's drawing.
    const qreal dpr = devicePixelRatioF();
    if (scale_ == 1.0 && !size().isEmpty()) {
        const QString key = QStringLiteral("tavu-notification-row:%1x%2@%3:%4:%5")
                                .arg(width())
                                .arg(height())
                                .arg(dpr)
                                .arg(read_ ? 1 : 0)
                                .arg(palette().base().color().rgba(), 0, 16);
        p.drawPixmap(0, 0, cachedPanel(key, size(), dpr, [this](QPainter& pp) { paintPanel(pp); }));
        return;
    }
    paintPanel(p);
}

void SingleNotification::paintPanel(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF full = QRectF(rect()).adjusted(0, 4, 0, -4);
    const qreal dx = full.width() * (1 - scale_) / 2, dy = full.height() * (1 - scale_) / 2;
    const QRectF card = full.adjusted(dx + 1, dy + 1, -dx - 1, -dy - 1);
    p.setBrush(palette().base());
    if (read_) p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1));
    else p.setPen(QPen(look::withAlpha(kSnBlue, 0.3), 2));
    p.drawRoundedRect(card, 12, 12);
    if (!read_) {
        QLinearGradient g(card.topLeft(), card.bottomLeft());
        g.setColorAt(0, kSnBlue);
        g.setColorAt(1, kSnBlueDark);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(card.left() + 1, card.top() + 6, 4, card.height() - 12), 2, 2);
    }
}

void SingleNotification::animateTo(qreal scale) {
    if (!press_) {
        press_ = new QVariantAnimation(this);
        press_->setDuration(200);
        press_->setEasingCurve(QEasingCurve::InOutQuad);
        connect(press_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            scale_ = v.toReal();
            const int inset = int((1 - scale_) * width() / 2);
            outer_->setContentsMargins(inset, 4, inset, 4);
            update();
        });
    }
    press_->stop();
    press_->setStartValue(scale_);
    press_->setEndValue(scale);
    press_->start();
}

void SingleNotification::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) animateTo(0.95);
    QWidget::mousePressEvent(event);
}

void SingleNotification::mouseReleaseEvent(QMouseEvent* event) {
    animateTo(1.0);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) open();
}

void SingleNotification::open() {
    auto refresh = refresh_;
    NavigationService::push(this, new NotificationDetailsView(n_), [refresh](const QVariant&) {
        if (refresh) refresh();
    });
}

void SingleNotification::_markAsRead() {
    if (marking_ || read_) return;
    marking_ = true;
    rebuild();
    QPointer<SingleNotification> self(this);
    auto refresh = refresh_;
    NotificationService::markAsSeen(n_.id, this, [self, refresh](const ApiResponse& r) {
        if (!self) return;
        self->marking_ = false;
        if (r.statusCode() == 200) {
            CommunicationServices::showSuccessToast(translation().success());
            self->read_ = true;
            self->rebuild();
            if (refresh) refresh();
            return;
        }
        CommunicationServices::showErrorToast(translation().errorUpdatingNotificationStatus());
        self->rebuild();
    });
}

QWidget* unreadableNotificationRow(const QString& why, QWidget* parent) {
    auto card = look::tintedCard(QColor(0xF4, 0x43, 0x36), 0.06, 0.3, parent);
    card->setObjectName(QStringLiteral("unreadableNotification"));
    card->setToolTip(why);
    auto row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    row->addWidget(look::iconLabel(icons::Glyph::ErrorOutline, QColor(0xF4, 0x43, 0x36), 20, card));
    row->addWidget(look::text(QStringLiteral("This notification could not be read"), 10, 400, QColor(0x61, 0x61, 0x61), card), 1);
    auto holder = new QWidget(parent);
    auto l = new QVBoxLayout(holder);
    l->setContentsMargins(0, 4, 0, 4);
    l->addWidget(card);
    return holder;
}

}  // namespace app
