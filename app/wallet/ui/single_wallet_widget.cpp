/*
 * Shows one customer's wallet as a card that is rebuilt whole whenever its state changes. The
 * first load starts once, from the first show or a zero timer, and runs through _fetchWallet,
 * which checks the viewing right, sets the state to loading and asks for the wallet. The answer
 * fills wallet_ and state_, and render picks the skeleton, the card or the error face from those
 * two. The money buttons and the gear open another screen on a copy of the wallet, and a result of
 * true comes back as a refresh. A changed field shows only once render runs again.
 */
#include "wallet/ui/single_wallet_widget.h"

#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "language/locale_controller.h"
#include "wallet/ui/wallet_management_view.h"
#include "wallet/ui/wallet_settings_sheet.h"
#include "wallet/ui/wallet_ui_kit.h"
#include "wallet/wallet_client.h"
#include "wallet/wallet_rules.h"
#include "theming/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using namespace wallet_ui;

namespace {

// Returns a reference to one static value, so setSpinInterval changes it for every widget in the
// process. A refresh reads it when it starts its timer; a timer already running keeps the length
// it was given.
std::chrono::milliseconds& spinInterval() {
    static std::chrono::milliseconds interval{300};
    return interval;
}

// The two rights are checked apart: viewing decides whether the wallet is loaded at all, managing
// whether the gear and the money buttons appear and whether their handlers go on. Staff with only
// the first still get the balance and the refresh.
const QString kView = QStringLiteral("can_view_customer_wallet_balances");
const QString kManage = QStringLiteral("can_manage_customer_wallet_balances");

}  // namespace

void SingleWalletWidget::setSpinInterval(std::chrono::milliseconds interval) { spinInterval() = interval; }

SingleWalletWidget::SingleWalletWidget(int64_t userId, int64_t businessId, std::shared_ptr<const BusinessUser> currentBusinessUser,
                                       QWidget* parent)
    : QWidget(parent), userId_(userId), businessId_(businessId), viewer_(std::move(currentBusinessUser)) {
    setObjectName(QStringLiteral("singleWalletWidget"));
    // As tall as its face, whatever room the host page leaves.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    box_ = new QVBoxLayout(this);
    box_->setContentsMargins(0, 0, 0, 0);
    // state_ starts as loading, so this puts up the skeleton before anything is asked. box_ must
    // exist by now, because render adds the face to it.
    render();
    // Once the card sits in its page the acting person is known.
    QTimer::singleShot(0, this, [this] {
        // This timer and showEvent compete for the first load; whichever runs first sets started_
        // and the other does nothing. With this as the timer's context, the call is dropped if the
        // widget is destroyed before the event loop turns.
        if (!started_) {
            started_ = true;
            _fetchWallet();
        }
    });
}

void SingleWalletWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Later shows find started_ set and do not load again. Fresh figures then come from the
    // refresh button, the retry or a saved change.
    if (!started_) {
        started_ = true;
        _fetchWallet();
    }
}

bool SingleWalletWidget::mayManage() const {
    PermissionChecker rights = actingRights(this);
    // viewer_, given at construction, stands in only when neither a business user nor a POS
    // operator is acting, so it never adds to the rights of an operator who was found.
    if (!rights.businessUser && !rights.posOperator) rights.businessUser = viewer_;
    return rights.hasPermission(kManage);
}

void SingleWalletWidget::_fetchWallet() {
    PermissionChecker rights = actingRights(this);
    if (!rights.businessUser && !rights.posOperator) rights.businessUser = viewer_;
    if (!rights.hasPermission(kView)) {
        // The balance is a right of its own: nothing is asked or shown without it.
        hide();
        return;
    }
    // If load 1 is slow and a refresh starts load 2, the answer to 1 finds generation_ at 2 and is
    // dropped. Old figures therefore cannot replace newer ones, whatever order the answers come
    // in.
    const int generation = ++generation_;
    // wallet_ is not cleared here, so balanceText still gives the last figures while the skeleton
    // shows.
    state_ = State::loading;
    render();
    QPointer<SingleWalletWidget> self(this);
    WalletClient(this).fetchThisWallet(businessId_, userId_, [self, generation](ReadRecord<Wallet> wallet) {
        if (!self || generation != self->generation_) return;  // a newer load replaced this one
        self->wallet_ = std::move(wallet.record);
        // An answer without a record empties wallet_, and that alone makes the state failed.
        // Figures from an earlier load are not kept on screen after a failed refresh.
        self->state_ = self->wallet_ ? State::loaded : State::failed;
        self->render();
    });
}

void SingleWalletWidget::_refreshWallet() {
    if (isRefreshing_) return;
    // Set before the load starts, so a card drawn by a quick answer already has the hourglass and
    // a disabled button.
    isRefreshing_ = true;
    _fetchWallet();
    QPointer<SingleWalletWidget> self(this);
    // Counted from the start of the load, not its end.
    QTimer::singleShot(spinInterval(), this, [self] {
        if (!self) return;
        self->isRefreshing_ = false;
        self->render();
    });
}

QString SingleWalletWidget::balanceText() const { return wallet_ ? wallet_rules::balanceText(*wallet_) : QString(); }

void SingleWalletWidget::openManagement(const QString& mode) {
    // Rights are asked again here, because they may have changed since the buttons were drawn.
    if (!wallet_ || !mayManage()) return;
    // The screen gets its own const copy, so a refresh that replaces wallet_ meanwhile cannot
    // change the figures under it.
    auto shared = std::make_shared<const Wallet>(*wallet_);
    QPointer<SingleWalletWidget> self(this);
    NavigationService::push(this, new WalletManagementView(shared, wallet_rules::modeFromText(mode)), [self](const QVariant& r) {
        // Closing without a result gives an empty QVariant, which reads as false, so backing out
        // costs no request.
        if (self && r.toBool()) self->_refreshWallet();
    });
}

void SingleWalletWidget::_handleDeposit() { openManagement(QStringLiteral("deposit")); }
void SingleWalletWidget::_handleDeduct() { openManagement(QStringLiteral("reduce")); }

void SingleWalletWidget::_openWalletSettings() {
    if (!wallet_ || !mayManage()) return;
    QPointer<SingleWalletWidget> self(this);
    UIServices::showDatSheet(new WalletSettingsSheet(std::make_shared<const Wallet>(*wallet_)), true, this, std::nullopt,
                             [self](const QVariant& r) {
                                 if (self && r.toBool()) self->_refreshWallet();
                             });
}

void SingleWalletWidget::render() {
    QWidget* next = nullptr;
    // Loaded without a wallet falls through to the error card, which is why buildCard may
    // dereference wallet_ without a test.
    if (state_ == State::loading) next = buildSkeleton();
    else if (state_ == State::loaded && wallet_) next = buildCard();
    else next = buildErrorCard();
    if (shown_) {
        box_->removeWidget(shown_);
        shown_->hide();
        // Out of the card at once, so nothing finds the old face meanwhile.
        shown_->setParent(nullptr);
        // Deletion is deferred because render can run inside a click on the old face: Retry calls
        // _fetchWallet, which renders at once, and a plain delete would destroy the button while
        // it is still emitting clicked.
        shown_->deleteLater();
    }
    shown_ = next;
    box_->addWidget(shown_);
    shown_->show();
}

QWidget* SingleWalletWidget::buildCard() {
    const Wallet& w = *wallet_;
    // Read once for the whole build, so the gear and the money buttons agree with each other. A
    // change of rights shows at the next render.
    const bool manage = mayManage();
    auto card = new QFrame(this);
    card->setObjectName(QStringLiteral("walletCard"));
    card->setStyleSheet(QStringLiteral("#walletCard { border-radius: 20px; background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                                       "stop:0 %1, stop:1 %2); } #walletCard QLabel { color: white; background: transparent; }")
                            .arg(css(kGreen), css(kLightGreen)));
    auto column = new QVBoxLayout(card);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(8);

    auto header = new QHBoxLayout;
    auto icon = new QLabel(card);
    icon->setPixmap(icons::pixmap(icons::Glyph::Wallet, Qt::white, 20));
    icon->setStyleSheet(QStringLiteral("background: rgba(255,255,255,50); border-radius: 8px; padding: 6px;"));
    header->addWidget(icon);
    header->addWidget(label(QStringLiteral("Wallet Balance"), 11, true, Qt::white, card), 1);
    if (manage) {
        auto gear = new QToolButton(card);
        gear->setObjectName(QStringLiteral("walletSettingsButton"));
        gear->setIcon(icons::icon(icons::Glyph::Settings, Qt::white, 20));
        gear->setToolTip(translation().walletSettings());
        gear->setAutoRaise(true);
        gear->setCursor(Qt::PointingHandCursor);
        connect(gear, &QToolButton::clicked, this, &SingleWalletWidget::_openWalletSettings);
        header->addWidget(gear);
    }
    auto refresh = new QToolButton(card);
    refresh->setObjectName(QStringLiteral("walletRefreshButton"));
    refresh->setAutoRaise(true);
    refresh->setCursor(Qt::PointingHandCursor);
    refresh->setToolTip(translation().refresh());
    refresh->setIcon(icons::icon(isRefreshing_ ? icons::Glyph::Hourglass : icons::Glyph::Refresh, Qt::white, 20));
    refresh->setProperty("spinning", isRefreshing_);
    refresh->setEnabled(!isRefreshing_);
    connect(refresh, &QToolButton::clicked, this, &SingleWalletWidget::_refreshWallet);
    header->addWidget(refresh);
    // A missing flag counts as not blocked. The badge only informs: the buttons below depend on
    // the managing right, not on the block.
    if (w.isBlocked.value_or(false)) {
        auto badge = label(QStringLiteral("BLOCKED"), 9, true, Qt::white, card, QStringLiteral("walletBlockedBadge"));
        badge->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 6px; padding: 3px 8px;").arg(css(kDarkRed)));
        badge->setWordWrap(false);
        header->addWidget(badge);
    }
    column->addLayout(header);

    auto balance = label(wallet_rules::balanceText(w), 28, true, Qt::white, card, QStringLiteral("walletBalance"));
    balance->setWordWrap(false);
    column->addWidget(balance);
    column->addWidget(label(w.name && !w.name->isEmpty() ? *w.name : QStringLiteral("Main Wallet"), 11, false, Qt::white, card,
                            QStringLiteral("walletName")));

    if (manage) {
        auto buttons = new QHBoxLayout;
        buttons->setSpacing(12);
        auto deposit = new QPushButton(icons::icon(icons::Glyph::Plus, kGreen, 18), translation().deposit(), card);
        deposit->setObjectName(QStringLiteral("walletDepositButton"));
        deposit->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: none; border-radius: 10px; "
                                              "padding: 12px; font-weight: 700; }").arg(css(kGreen)));
        auto reduce = new QPushButton(icons::icon(icons::Glyph::Minus, Qt::white, 18), translation().reduce(), card);
        reduce->setObjectName(QStringLiteral("walletReduceButton"));
        reduce->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 10px; "
                                             "padding: 12px; font-weight: 700; }").arg(css(kRed)));
        for (auto b : {deposit, reduce}) b->setCursor(Qt::PointingHandCursor);
        connect(deposit, &QPushButton::clicked, this, &SingleWalletWidget::_handleDeposit);
        connect(reduce, &QPushButton::clicked, this, &SingleWalletWidget::_handleDeduct);
        buttons->addWidget(deposit, 1);
        buttons->addWidget(reduce, 1);
        column->addLayout(buttons);
    }
    return card;
}

QWidget* SingleWalletWidget::buildSkeleton() {
    auto card = new QFrame(this);
    card->setObjectName(QStringLiteral("walletSkeleton"));
    // Lightness runs from 0 to 255, so a window colour below the middle counts as dark: #303030
    // gives 48 and takes the dark greys.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    card->setStyleSheet(QStringLiteral("#walletSkeleton { border-radius: 20px; background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                                       "stop:0 %1, stop:1 %2); } QFrame#bar { background: rgba(255,255,255,90); border-radius: 8px; }")
                            .arg(dark ? QStringLiteral("#424242") : QStringLiteral("#BDBDBD"),
                                 dark ? QStringLiteral("#303030") : QStringLiteral("#E0E0E0")));
    auto column = new QVBoxLayout(card);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(10);
    // A width of 0 leaves the bar free to stretch, so the two 45-pixel bars share their row
    // equally, as the deposit and reduce buttons do in the card.
    auto bar = [card](int w, int h) {
        auto b = new QFrame(card);
        b->setObjectName(QStringLiteral("bar"));
        b->setFixedHeight(h);
        if (w > 0) b->setFixedWidth(w);
        return b;
    };
    column->addWidget(bar(100, 14));
    column->addWidget(bar(180, 32));
    column->addWidget(bar(120, 12));
    auto row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(bar(0, 45), 1);
    row->addWidget(bar(0, 45), 1);
    column->addLayout(row);
    return card;
}

QWidget* SingleWalletWidget::buildErrorCard() {
    auto card = new QFrame(this);
    card->setObjectName(QStringLiteral("walletErrorCard"));
    card->setStyleSheet(QStringLiteral("#walletErrorCard { border-radius: 20px; background: #FFEBEE; border: 1px solid #EF9A9A; }"));
    auto row = new QHBoxLayout(card);
    row->setContentsMargins(20, 18, 20, 18);
    auto icon = new QLabel(card);
    icon->setPixmap(icons::pixmap(icons::Glyph::ErrorOutline, kDarkRed, 24));
    row->addWidget(icon);
    row->addWidget(label(QStringLiteral("Unable to load wallet"), 12, true, kDarkRed, card, QStringLiteral("walletErrorText")), 1);
    // A failure is never a zero balance; it can be asked again.
    auto retry = new QPushButton(translation().retry(), card);
    retry->setObjectName(QStringLiteral("walletRetryButton"));
    retry->setCursor(Qt::PointingHandCursor);
    retry->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %1; border-radius: 8px; "
                                        "padding: 6px 14px; font-weight: 700; }").arg(css(kDarkRed)));
    // Loads without setting isRefreshing_, so the new card comes up with its refresh button ready.
    connect(retry, &QPushButton::clicked, this, [this] { _fetchWallet(); });
    row->addWidget(retry);
    return card;
}

}  // namespace app
