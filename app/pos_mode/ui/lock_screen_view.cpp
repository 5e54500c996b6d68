/*
 * Builds the dark lock page and decides what a submitted PIN does. The constructor lays out the
 * operator card and the PIN pad, loads the business name and calls showWait in case a wait is
 * already running. A PIN from the pad goes to handlePinSubmit, which asks the shared attempt guard
 * first, then the operator, and last updates the desk session and runs the unlock action. While a
 * wait lasts, waitTimer_ calls showWait every second, and showWait keeps the pad disabled until
 * the guard reports no more wait.
 */
#include "lock_screen_view.h"

#include "services_and_utils/ui/my_app.h"
#include "offline/database/database_helper.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "pos_mode/services/pin_attempt_guard.h"
#include "pos_mode/ui/operator_login_view.h"
#include "pos_mode/widgets/pin_input_widget.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "widgets/avatar.h"
#include "theming/icons.h"
#include "theming/widget_colors.h"

#include <QDebug>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace app {

LockScreenView::LockScreenView(int64_t businessId, PosOperator op, std::function<void()> onUnlock, QWidget* parent)
    : QWidget(parent), businessId_(businessId), operator_(std::move(op)), onUnlock_(std::move(onUnlock)) {
    setObjectName(QStringLiteral("lockScreenView"));
    // A QWidget subclass does not paint a style sheet background on its own; without this
    // attribute the dark cover would be missing. An alpha of 230 out of 255 lets about a tenth of
    // what lies behind show through.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#lockScreenView { background: rgba(0,0,0,230); } QLabel { color: white; }"));
    // Scrolls rather than growing the window past a short screen.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area and the page inside it are made transparent, or their own fill would hide
    // the dark background set above.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    outer->addWidget(scroll);
    auto* page = new QWidget;
    auto* centre = new QHBoxLayout(page);
    content_ = new QWidget(page);
    content_->setMaximumWidth(400);
    centre->addWidget(content_);
    scroll->setWidget(page);
    // The pad sits beside the operator card on a wide, short screen.
    sides_ = new QBoxLayout(QBoxLayout::TopToBottom, content_);
    sides_->setSpacing(32);
    auto* info = new QWidget(content_);
    auto* keys = new QWidget(content_);
    sides_->addWidget(info);
    sides_->addWidget(keys);
    auto* column = new QVBoxLayout(info);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addStretch();
    QWidget* content = info;

    auto* lock = new QLabel(content);
    lock->setFixedSize(80, 80);
    lock->setAlignment(Qt::AlignCenter);
    lock->setStyleSheet(QStringLiteral("background: rgba(0,173,48,51); border-radius: 40px;"));
    lock->setPixmap(icons::pixmap(icons::Glyph::Lock, widgets::brandGreen(), 40));
    column->addWidget(lock, 0, Qt::AlignHCenter);
    name_ = new QLabel(QStringLiteral("POS Terminal"), content);
    name_->setObjectName(QStringLiteral("businessName"));
    name_->setAlignment(Qt::AlignCenter);
    name_->setStyleSheet(QStringLiteral("font-size: 24pt; font-weight: bold;"));
    column->addWidget(name_);
    auto* locked = new QLabel(QStringLiteral("Screen Locked"), content);
    locked->setAlignment(Qt::AlignCenter);
    locked->setStyleSheet(QStringLiteral("color: rgba(255,255,255,179); font-size: 16pt;"));
    column->addWidget(locked);
    clock_ = new QLabel(OperatorLoginView::clockText(QTime::currentTime()), content);
    clock_->setObjectName(QStringLiteral("clock"));
    clock_->setAlignment(Qt::AlignCenter);
    clock_->setStyleSheet(QStringLiteral("font-size: 48pt; font-weight: 200;"));
    column->addWidget(clock_);
    auto* tick = new QTimer(this);
    // The text is read from the system time at each tick rather than counted up, so a late tick
    // cannot make the clock drift.
    connect(tick, &QTimer::timeout, this, [this] { clock_->setText(OperatorLoginView::clockText(QTime::currentTime())); });
    tick->start(1000);

    auto* card = new QHBoxLayout;
    avatar_ = new QLabel(content);
    avatar_->setObjectName(QStringLiteral("operatorAvatar"));
    avatar_->setFixedSize(48, 48);
    std::vector<ImageSource> pictures;
    if (operator_.profileImage && !operator_.profileImage->isEmpty())
        pictures.push_back(UIServices::getImageProvider(ImageValue(*operator_.profileImage)));
    showAvatar(avatar_, pictures, avatarText(), 48);
    card->addStretch();
    card->addWidget(avatar_);
    auto* names = new QVBoxLayout;
    auto* who = new QLabel(operator_.operatorName, content);
    who->setObjectName(QStringLiteral("operatorName"));
    who->setStyleSheet(QStringLiteral("font-weight: bold;"));
    names->addWidget(who);
    auto* role = new QLabel(operator_.isManager() ? QStringLiteral("Manager") : QStringLiteral("Operator"), content);
    role->setObjectName(QStringLiteral("operatorRole"));
    role->setStyleSheet(QStringLiteral("color: rgba(255,255,255,179);"));
    names->addWidget(role);
    card->addLayout(names);
    card->addStretch();
    column->addLayout(card);
    column->addStretch();

    // column and content are pointed at the second half here: what is added from now on belongs to
    // the pad's side, not to the operator card.
    column = new QVBoxLayout(keys);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addStretch();
    content = keys;
    pad_ = new PinInputWidget({6, 4, QStringLiteral("Unlock"), QStringLiteral("Enter PIN to unlock")}, content);
    pad_->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    connect(pad_, &PinInputWidget::submitted, this, &LockScreenView::handlePinSubmit);
    column->addWidget(pad_);
    auto* swap = new QPushButton(icons::icon(icons::Glyph::Transfer, Qt::white), QStringLiteral("Switch Operator"), content);
    swap->setObjectName(QStringLiteral("switchOperator"));
    swap->setFlat(true);
    swap->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: white; padding: 8px; }"
                                       "QPushButton:hover { background: rgba(255,255,255,30); border-radius: 8px; }"));
    connect(swap, &QPushButton::clicked, this, &LockScreenView::switchOperator);
    column->addWidget(swap, 0, Qt::AlignHCenter);
    column->addStretch();

    // The timer is only prepared here; showWait starts and stops it. showWait uses both pad_ and
    // waitTimer_, so its first call has to come after they are created.
    waitTimer_ = new QTimer(this);
    waitTimer_->setInterval(1000);
    connect(waitTimer_, &QTimer::timeout, this, &LockScreenView::showWait);
    loadBusinessData();
    showWait();
}

void LockScreenView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Side by side needs a window that is both wide and short: 1024 x 768 puts the pad to the
    // right of the card with a cap of 832, which is two columns of 400 plus the spacing of 32.
    // 1920 x 1080 is too tall for that and keeps the stack at 400.
    const bool beside = width() >= 840 && height() < 900;
    sides_->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    content_->setMaximumWidth(beside ? 832 : 400);
}

QString LockScreenView::avatarText() const { return initialOf(operator_.operatorName); }

void LockScreenView::loadBusinessData() {
    const auto row = DatabaseHelper::instance().getBusiness(businessId_);
    // A failed read is logged, while a business that is not in the database is passed over
    // silently. In both cases, and for an empty name, the label keeps its default "POS Terminal".
    if (!row) {
        qDebug().noquote() << "Failed to load business: " + row.error;
        return;
    }
    if (!row.value) return;
    business_ = Business::fromJson(*row.value);
    if (business_->name && !business_->name->isEmpty()) name_->setText(*business_->name);
}

// Attempts are looked up and recorded under this key, so it must not change between calls for one
// operator. An operator with id 42 counts under "42"; one without an id counts under the name.
QString LockScreenView::guardKey() const {
    return operator_.id ? QString::number(*operator_.id) : operator_.operatorName;
}

// The wrong-PIN count is the login's: a wait started here holds there too.
void LockScreenView::showWait() {
    const auto wait = PinAttemptGuard::instance().secondsToWait(businessId_, guardKey());
    if (!wait) {
        // A running timer marks that a wait was being shown. Without this test a call that finds
        // no wait would also wipe an "Incorrect PIN" message.
        if (waitTimer_->isActive()) {
            waitTimer_->stop();
            pad_->setErrorText(QString());
            pad_->setEnabled(true);
        }
        return;
    }
    pad_->setErrorText(PinAttemptGuard::waitMessage(*wait));
    pad_->setEnabled(false);
    if (!waitTimer_->isActive()) waitTimer_->start();
}

// verifying_ drops a second submit while one is being handled; it is cleared again only after a
// wrong PIN. On success the unlock action is moved into a local variable before it is called, so
// the function object stays alive even if the action destroys this view.
void LockScreenView::handlePinSubmit(const QString& pin) {
    if (verifying_) return;
    auto& guard = PinAttemptGuard::instance();
    // A PIN that arrives during a wait is neither checked nor counted as a failure.
    if (guard.secondsToWait(businessId_, guardKey())) return showWait();
    verifying_ = true;
    pad_->setLoading(true);
    pad_->setErrorText(QString());
    if (!operator_.verifyPin(pin)) {
        verifying_ = false;
        pad_->setLoading(false);
        // A result above zero means that this failure started a wait, whose message then takes the
        // place of "Incorrect PIN".
        if (guard.recordFailure(businessId_, guardKey()) > 0) return showWait();
        pad_->setErrorText(QStringLiteral("Incorrect PIN"));
        return;
    }
    guard.recordSuccess(businessId_, guardKey());
    if (MyApp* root = MyApp::of(this)) {
        auto* session = root->holder<PosSessionProvider>();
        const auto& current = session->currentOperator();
        // Id and name must both match for the session to be merely unlocked. Two operators without
        // ids compare equal on the id, so the name tells them apart. If nobody or somebody else is
        // in the session, the operator of this screen is logged in instead.
        if (current && current->id == operator_.id && current->operatorName == operator_.operatorName) session->unlock();
        else session->loginWithOperator(operator_);
    }
    // Verifying stays set: the screen is leaving.
    if (auto action = std::move(onUnlock_)) action();
}

// The login takes the place of this page, and onUnlock_ is not run on this path.
void LockScreenView::switchOperator() {
    NavigationService::pushReplacement(this, new OperatorLoginView(businessId_, false));
}

}  // namespace app
