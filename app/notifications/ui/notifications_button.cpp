/*
 * Puts a bell in a bar, or nothing at all, and keeps its badge in step with the shared count.
 * NotificationsButton starts at size zero, decides once the event loop runs and, if it is to show,
 * hands OnlyWhenLoggedIn one builder for each sign-in state. Two of them give a bare BellFace, the
 * third a LiveBell, which wraps a BellFace and feeds it from NotificationCountWatch. A tap runs
 * the function given to the face, which opens the list or shows a toast.
 */
#include "notifications/ui/notifications_button.h"

#include "auth/ui/only_when_logged_in.h"
#include "business/entity_management.h"
#include "lan/models/lan_config_service.h"
#include "services_and_utils/ui/my_app.h"
#include "notifications/notification_count_watch.h"
#include "theming/notification_icons.h"
#include "pos_mode/services/desktop_mode_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "theming/app_theme.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

namespace app {

namespace {
constexpr int kBellFace = 36;
constexpr int kBellSide = 5;
}  // namespace

// ---- BellFace ----

BellFace::BellFace(std::function<void()> tap, QWidget* parent) : QWidget(parent), tap_(std::move(tap)) {
    setObjectName(QStringLiteral("notificationsBell"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Notifications"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Gives 54 by 40: the circle of 36 with 5 on either side, and 8 more in width because paintEvent
// lets the badge stick out past the circle.
QSize BellFace::sizeHint() const { return {kBellFace + 2 * kBellSide + 8, kBellFace + 4}; }

void BellFace::setCount(std::optional<qint64> count) {
    // A missing, zero or negative count becomes no badge, so the rest of the class need only ask
    // whether badge_ holds a value.
    const std::optional<qint64> next = count && *count > 0 ? count : std::nullopt;
    // Only the step from no badge to a badge slides in: none to 3 animates, 3 to 4 just repaints
    // the number.
    const bool appearing = next && !badge_;
    badge_ = next;
    setProperty("badge", badge_ ? QString::number(*badge_) : QString());
    if (appearing) {
        if (!slide_) {
            slide_ = new QVariantAnimation(this);
            slide_->setDuration(500);
            slide_->setEasingCurve(QEasingCurve::OutBack);
            connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
                entry_ = v.toReal();
                update();
            });
        }
        // Stopped first, since a badge can vanish and come back within the 500 ms of the last run.
        slide_->stop();
        slide_->setStartValue(0.0);
        slide_->setEndValue(1.0);
        slide_->start();
    }
    update();
}

void BellFace::setOnDark(bool onDark) {
    onDark_ = onDark;
    update();
}

void BellFace::tap() {
    // NotificationsButton builds faces with a null function just to measure them, and calling an
    // empty std::function throws.
    if (tap_) tap_();
}

void BellFace::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(kBellSide, (height() - kBellFace) / 2.0, kBellFace, kBellFace);
    const QColor ink = onDark_ ? QColor(Qt::white) : AppTheme::brandGreen();
    QColor fill = ink;
    fill.setAlphaF(hover_ ? 0.22 : 0.12);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(circle);
    const int icon = 20;
    p.drawPixmap(QPointF(circle.center().x() - icon / 2.0, circle.center().y() - icon / 2.0),
                 notificationicons::pixmap(notificationicons::Kind::bell, ink, icon));
    if (!badge_) return;
    const QString text = QString::number(*badge_);
    QFont f = font();
    f.setPointSizeF(7.5);
    f.setBold(true);
    p.setFont(f);
    const QFontMetricsF fm(f);
    const qreal h = fm.height() + 4;
    const qreal w = qMax(h, fm.horizontalAdvance(text) + 10);
    // OutBack overshoots, so entry_ runs past 1 before it settles. At 0 the badge sits 10 above
    // its place, at 1.1 it dips 1 below; the bound of 1.2 limits the dip to 2.
    const qreal lift = (1.0 - qBound(0.0, entry_, 1.2)) * 10;
    // The width cancels out of the right edge, which stays 8 past the circle (at 49 in a face 54
    // wide), so longer numbers grow to the left. The clamp below acts only when the layout gives
    // less room.
    QRectF badge(circle.right() - w + 8, circle.top() - 2 - lift, w, h);
    if (badge.right() > width()) badge.moveRight(width());
    p.setOpacity(qBound(0.0, entry_, 1.0));
    p.setBrush(QColor(0xF4, 0x43, 0x36));
    p.drawRoundedRect(badge, h / 2, h / 2);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, text);
}

void BellFace::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the face before the release does not count as a tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tap();
}

void BellFace::enterEvent(QEnterEvent*) {
    hover_ = true;
    update();
}

void BellFace::leaveEvent(QEvent*) {
    hover_ = false;
    update();
}

// ---- LiveBell ----

LiveBell::LiveBell(const QString& userId, std::function<void()> tap, bool onDark, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("liveBell"));
    auto row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    face_ = new BellFace(std::move(tap), this);
    face_->setOnDark(onDark);
    row->addWidget(face_);
    NotificationCountWatch& watch = NotificationCountWatch::instance();
    // The handle is kept as a member so that it lasts exactly as long as this bell.
    watch_ = watch.attach(userId);
    connect(&watch, &NotificationCountWatch::countChanged, this, &LiveBell::follow);
    // The signal reports changes only, so a count that is already there has to be fetched once by
    // hand.
    follow();
}

void LiveBell::follow() { face_->setCount(NotificationCountWatch::instance().count()); }

// ---- NotificationsButton ----

NotificationsButton::NotificationsButton(QWidget* parent, bool onDark) : QWidget(parent), onDark_(onDark) {
    setObjectName(QStringLiteral("notificationsButton"));
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    // Takes no room in the bar until the decision, and keeps it that way when the bell is hidden.
    setFixedSize(0, 0);
    // Decided once the button stands in its bar, so the current business of
    // its root can be read.
    QPointer<NotificationsButton> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) self->_checkDesktopMode();
    });
}

NotificationsButton::~NotificationsButton() = default;

bool NotificationsButton::hiddenFor(DesktopMode mode, std::optional<LanRole> role) {
    if (mode == DesktopMode::pos) return true;
    // An empty role never equals client, so a business whose role is not known still gets its
    // bell.
    return mode == DesktopMode::lan && role == LanRole::client;
}

void NotificationsButton::_checkDesktopMode() {
    // A second run would put another guard into the row.
    if (decided_) return;
    const DesktopMode mode = DesktopModeService::instance().getMode();
    std::optional<LanRole> role;
    if (mode == DesktopMode::lan) {
        MyApp* root = MyApp::of(this);
        EntityManagement* entities = root ? root->holder<EntityManagement>() : nullptr;
        if (const auto id = entities ? entities->getCurrentBusinessID() : std::nullopt)
            role = LanConfigService::instance().getConfig(*id).role;
    }
    applyDecision(hiddenFor(mode, role));
}

void NotificationsButton::applyDecision(bool hidden) {
    decided_ = true;
    hidden_ = hidden;
    if (hidden) return;
    QPointer<NotificationsButton> self(this);
    // The bells keep copies of this function; the QPointer makes a tap do nothing once the button
    // is gone.
    auto open = [self] {
        if (self) self->openNotifications();
    };
    OnlyWhenLoggedIn::Options o;
    const bool onDark = onDark_;
    // This bell already opens the list before the sign-in is known; NotificationsView has a guard
    // of its own for that case.
    o.waitingView = [open, onDark] {
        auto face = new BellFace(open);
        face->setOnDark(onDark);
        return face;
    };
    o.signedOutView = [onDark] {
        auto face = new BellFace([] { CommunicationServices::showInfoToast(QStringLiteral("Please login")); });
        face->setOnDark(onDark);
        return face;
    };
    o.builder = [open, onDark](const QString& uid) -> QWidget* { return new LiveBell(uid, open, onDark); };
    guard_ = new OnlyWhenLoggedIn(o, this);
    row_->addWidget(guard_);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Replaces the zero size with that of one bell, so the bar does not shift when the guard swaps
    // one form for another.
    setFixedSize(BellFace(nullptr).sizeHint());
    updateGeometry();
}

QSize NotificationsButton::sizeHint() const {
    if (!decided_ || hidden_) return {0, 0};
    return BellFace(nullptr).sizeHint();
}

QString NotificationsButton::form() const {
    if (!decided_ || hidden_ || !guard_) return QStringLiteral("none");
    switch (guard_->showing()) {
    case OnlyWhenLoggedIn::Showing::waiting: return QStringLiteral("plain");
    case OnlyWhenLoggedIn::Showing::signedOut: return QStringLiteral("pleaseLogin");
    case OnlyWhenLoggedIn::Showing::signedIn: return QStringLiteral("live");
    }
    return QStringLiteral("none");
}

BellFace* NotificationsButton::face() const {
    if (!guard_) return nullptr;
    // The guard swaps its widget as the sign-in changes, so the face is looked up on each call and
    // should not be stored by callers.
    QWidget* current = guard_->current();
    if (auto face = qobject_cast<BellFace*>(current)) return face;
    if (auto live = qobject_cast<LiveBell*>(current)) return live->face();
    return nullptr;
}

std::optional<qint64> NotificationsButton::badge() const {
    auto live = guard_ ? qobject_cast<LiveBell*>(guard_->current()) : nullptr;
    return live ? live->face()->badge() : std::nullopt;
}

void NotificationsButton::openNotifications() {
    NavigationService::push(this, PageFactory::create(QString::fromLatin1(pages::kNotificationsView),
                                                      {{QStringLiteral("title"), QStringLiteral("Notifications")}}));
}

}  // namespace app
