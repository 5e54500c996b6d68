#include "notifications/ui/single_notification.h"

#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "notifications/notification_service.h"
#include "notifications/ui/notification_details_view.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/date_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/card.h"
#include "widgets/circular_spinner.h"
#include "theming/icons.h"
#include "widgets/wrap_label.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QVariantAnimation>

#include <algorithm>

namespace app {

namespace single_notification_cpp {
const QColor kSnBlue(0x21, 0x96, 0xF3);
const QColor kSnBlueDark(0x19, 0x76, 0xD2);
const QColor kSnNew(0x4C, 0xAF, 0x50);
const QColor kSnReadIcon(0x75, 0x75, 0x75);
const QColor kSnMessage(0x61, 0x61, 0x61);
const QColor kSnTime(0x9E, 0x9E, 0x9E);

// The row's measures: its panel's margin above and below, the content's
// margins inside it, the tile and the gaps between parts.
constexpr int kPanelMargin = 4;
constexpr int kContentTop = 12, kContentRight = 12, kContentBottom = 12;
constexpr int kTile = 44;
constexpr int kTileRadius = 10;
constexpr int kTileGap = 12;
constexpr int kPillGap = 6;
constexpr int kColumnGap = 4;

int contentLeft(bool read) { return read ? 12 : 16; }

QFont rowFont(const QFont& base, qreal points, int weight) {
    QFont f = base;
    f.setPointSizeF(points);
    f.setWeight(QFont::Weight(weight));
    return f;
}

// A label in the given font; its colours come from the list's style sheet.
QLabel* rowText(const QString& text, qreal points, int weight, const char* name, QWidget* parent) {
    auto l = new WrapLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setFont(rowFont(l->font(), points, weight));
    return l;
}

// A painted text's flags, as a word-wrapped label's.
int paintedFlags(const QString& text) {
    const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    return int(QStyle::visualAlignment(direction, Qt::AlignLeft | Qt::AlignVCenter)) | Qt::TextExpandTabs | Qt::TextWordWrap |
           (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
}
}  // namespace single_notification_cpp

using namespace single_notification_cpp;

SingleNotification::SingleNotification(NewNotification notification, std::function<void()> refresh, QWidget* parent)
    : QWidget(parent), n_(std::move(notification)), refresh_(std::move(refresh)), read_(n_.isRead) {
    setObjectName(QStringLiteral("singleNotification"));
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The message and the time are drawn by the row (a widget each would be
    // polished and laid out on its own); their words stay readable to
    // assistive tools through the row.
    const QString time = DateService().getCoolTime(n_.createdAt.toMSecsSinceEpoch());
    message_.set(n_.message, rowFont(font(), 10, 400), paintedFlags(n_.message));
    time_.set(time, rowFont(font(), 9, 400), paintedFlags(time));
    setAccessibleDescription(n_.message.isEmpty() ? time : n_.message + QLatin1Char('\n') + time);
    rebuild();
}

void SingleNotification::rebuild() {
    // The row places its parts itself (place()): box layouts ask a
    // word-wrapped text for its preferred and smallest sizes, each a layout
    // of the text of its own, which a row's placement never needs. Old
    // parts go later: the mark button may be the one whose click got us
    // here.
    for (QWidget* w : parts_) {
        w->hide();
        w->deleteLater();
    }
    parts_.clear();
    pill_ = nullptr;
    spinner_ = nullptr;
    markButton_ = nullptr;
    setProperty("read", read_);
    auto part = [this](auto* w) {
        parts_.push_back(w);
        return w;
    };
    if (!read_) {
        pill_ = part(rowText(QStringLiteral("NEW"), 7.5, 700, "newPill", this));
        pill_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    title_ = part(rowText(n_.title, 11, read_ ? 500 : 700, "notificationTitle", this));
    title_->setWordWrap(true);
    title_->setMaximumHeight(title_->fontMetrics().lineSpacing() * 2 + 2);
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
        if (marking_) spinner_ = part(new CircularSpinner(12, 2, kSnBlue, this));
    }
    updateGeometry();
    // Before the list gives it its width a row places nothing: its texts
    // would be polished and laid out at a width it never has.
    if (testAttribute(Qt::WA_Resized)) place(width(), true);
    // A row not on screen yet shows its parts with itself: showing them now
    // would polish them before the list gives the row its width.
    if (isVisible())
        for (QWidget* w : parts_) w->show();
    update();
}

int SingleNotification::paintedHeight(FormattedText& text, int width, int maximum) const {
    // As a word-wrapped label: its text's height at its width; a label that
    // never had a text, one line.
    const int h = text.text().isEmpty() ? QFontMetrics(text.font()).lineSpacing() : text.size(width).height();
    return std::min(h, maximum);
}

int SingleNotification::place(int width, bool apply) const {
    // As the row's box layouts placed them: the content inside the panel's
    // margins (less the press inset), the tile at the top left, the column
    // taking the rest of the width; in the column each line as tall as its
    // tallest part, a text as tall as its text at its width (up to its
    // maximum) and centred in the line when shorter, the fixed parts
    // centred, the pill at the top. The painted texts are in the row's font
    // as it is now (inherited once the row is in the list), as their labels
    // had it.
    message_.set(message_.text(), rowFont(font(), 10, 400), message_.flags());
    time_.set(time_.text(), rowFont(font(), 9, 400), time_.flags());
    const int left = inset_ + contentLeft(read_);
    const int x = left + kTile + kTileGap;
    const int column = std::max(0, width - left - inset_ - kContentRight - kTile - kTileGap);
    const QSize pill = pill_ ? pill_->sizeHint() : QSize();
    const int titleWidth = pill_ ? std::max(0, column - pill.width() - kPillGap) : column;
    // A label that never had a text has no height for a width: its hint's.
    const int titleHint = title_->hasHeightForWidth() ? title_->heightForWidth(titleWidth)
                                                      : title_->sizeHint().expandedTo(title_->minimumSizeHint()).height();
    const int titleHeight = std::clamp(titleHint, title_->minimumHeight(), title_->maximumHeight());
    const int firstLine = std::max(pill.height(), titleHeight);
    const int messageHeight = paintedHeight(message_, column, QFontMetrics(message_.font()).lineSpacing() * 3 + 2);
    const QSize spinner = spinner_ ? spinner_->sizeHint() : QSize();
    const QSize button = markButton_ ? markButton_->sizeHint() : QSize();
    int timeWidth = column;
    if (spinner_) timeWidth -= spinner.width() + kColumnGap;
    if (markButton_) timeWidth -= button.width() + kColumnGap;
    timeWidth = std::max(0, timeWidth);
    const int timeHeight = paintedHeight(time_, timeWidth, QWIDGETSIZE_MAX);
    const int lastLine = std::max({timeHeight, spinner.height(), button.height()});
    const int columnHeight = firstLine + kColumnGap + messageHeight + kColumnGap + lastLine;
    const int top = kPanelMargin + kContentTop;
    const int height = top + std::max(kTile, columnHeight) + kContentBottom + kPanelMargin;
    if (!apply) return height;

    tileRect_ = QRect(left, top, kTile, kTile);
    int y = top;
    if (pill_) pill_->setGeometry(x, y, pill.width(), std::min(firstLine, pill.height()));
    const int shownTitle = std::min(firstLine, title_->maximumHeight());
    title_->setGeometry(x + column - titleWidth, y + (firstLine - shownTitle) / 2, titleWidth, shownTitle);
    y += firstLine + kColumnGap;
    messageRect_ = QRect(x, y, column, messageHeight);
    y += messageHeight + kColumnGap;
    timeRect_ = QRect(x, y, timeWidth, lastLine);
    int at = x + timeWidth + kColumnGap;
    if (spinner_) {
        spinner_->setGeometry(at, y + (lastLine - spinner.height()) / 2, spinner.width(), spinner.height());
        at += spinner.width() + kColumnGap;
    }
    if (markButton_) markButton_->setGeometry(at, y + (lastLine - button.height()) / 2, button.width(), button.height());
    return height;
}

int SingleNotification::heightForWidth(int width) const { return place(width, false); }

bool SingleNotification::event(QEvent* event) {
    // A part asking for another size (its text or font changed): the list
    // hears of it only when the row's height changes with it.
    if (event->type() == QEvent::LayoutRequest && testAttribute(Qt::WA_Resized)) {
        if (place(width(), true) != height()) updateGeometry();
    }
    return QWidget::event(event);
}

QSize SingleNotification::sizeHint() const {
    // The texts' own preferred widths beside the fixed parts.
    auto preferred = [](const FormattedText& t) {
        const QFontMetrics fm(t.font());
        return fm.boundingRect(QRect(0, 0, std::min(fm.averageCharWidth() * 80, QWIDGETSIZE_MAX), 2000),
                               t.flags() & ~(Qt::AlignVCenter | Qt::AlignHCenter), t.text()).width();
    };
    int first = title_->sizeHint().width() + (pill_ ? pill_->sizeHint().width() + kPillGap : 0);
    int last = preferred(time_);
    if (spinner_) last += spinner_->sizeHint().width() + kColumnGap;
    if (markButton_) last += markButton_->sizeHint().width() + kColumnGap;
    const int column = std::max({first, preferred(message_), last});
    const int width = contentLeft(read_) + kTile + kTileGap + column + kContentRight;
    return {width, heightForWidth(width)};
}

void SingleNotification::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place(width(), true);
}

QString SingleNotification::listStyleSheet() {
    return QStringLiteral("#singleNotification #newPill{background:%2;color:white;border-radius:6px;padding:1px 6px;}"
                          "#singleNotification[read=\"true\"] #notificationTitle{color:#616161;}"
                          "#singleNotification QPushButton#markAsReadButton{background:%1;color:%3;border:none;border-radius:8px;"
                          "padding:4px 10px;}")
        .arg(look::css(look::withAlpha(kSnBlue, 0.1)), kSnNew.name(), kSnBlue.name());
}

void SingleNotification::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // At rest a row's panel and tile are drawn once per size and state and
    // kept in the pixmap cache: a page of rows shares a few, and stroking
    // rounded edges anew for every row on every paint is most of a list's
    // drawing.
    const qreal dpr = devicePixelRatioF();
    auto panel = [this](QPainter& pp) {
        paintPanel(pp);
        paintTile(pp);
    };
    if (scale_ == 1.0 && !size().isEmpty()) {
        const QString key = QStringLiteral("tavu-notification-row:%1x%2@%3:%4:%5:%6")
                                .arg(width())
                                .arg(height())
                                .arg(dpr)
                                .arg(read_ ? 1 : 0)
                                .arg(palette().base().color().rgba(), 0, 16)
                                .arg(tileRect_.x() * 10000 + tileRect_.y());
        p.drawPixmap(0, 0, cachedPanel(key, size(), dpr, panel));
    } else {
        panel(p);
    }
    // The texts as their labels drew them: in the label's colour, within the
    // label's rectangle (a glyph may reach past it), laid out once for
    // their width.
    auto text = [&p](FormattedText& t, const QRect& r, const QColor& color) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
        p.setPen(color);
        t.draw(&p, r);
        p.restore();
    };
    text(message_, messageRect_, kSnMessage);
    text(time_, timeRect_, kSnTime);
}

void SingleNotification::paintTile(QPainter& p) const {
    // The envelope on a rounded tint, as a label with that background and a
    // centred pixmap drew it.
    const QColor tint = look::withAlpha(read_ ? kSnReadIcon : kSnBlue, 0.1);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(tileRect_), kTileRadius, kTileRadius);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(tile, QColor(tint.red(), tint.green(), tint.blue(), tint.alpha()));
    p.restore();
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QPixmap icon = QIcon(icons::pixmap(icons::Glyph::Mail, read_ ? kSnReadIcon : kSnBlue, 22)).pixmap(QSize(22, 22), dpr);
    const QRect at = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, (QSizeF(icon.size()) / icon.devicePixelRatio()).toSize(), tileRect_);
    p.drawPixmap(at.topLeft(), icon);
}

void SingleNotification::paintPanel(QPainter& p) const {
    p.save();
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
    p.restore();
}

void SingleNotification::animateTo(qreal scale) {
    if (!press_) {
        press_ = new QVariantAnimation(this);
        press_->setDuration(200);
        press_->setEasingCurve(QEasingCurve::InOutQuad);
        connect(press_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            scale_ = v.toReal();
            inset_ = int((1 - scale_) * width() / 2);
            place(width(), true);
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
        if (r.succeeded()) {
            CommunicationServices::showSuccessToast(translation().success());
            self->read_ = true;
            self->rebuild();
            if (refresh) refresh();
            return;
        }
        CommunicationServices::showErrorToast(r.messageToShow(translation().errorUpdatingNotificationStatus()));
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
