/*
 * Lays out a header, an optional wallet card and a tab bar over a stack of payment lists, and
 * keeps the card's balance up to date through the API. Showing the page decides anew whether the
 * wallet card belongs there and makes sure the current tab has its list. A tab change goes through
 * showTab, which builds a list once and afterwards only raises it. The card changes its state
 * first and then calls render, which copies that state to the labels and the refresh button. Tab
 * labels, statuses, stack pages and lists share one index, so their order must stay the same.
 */
#include "payments/ui/payments_history_view.h"

#include "services_and_utils/money_text.h"
#include "auth/ui/shared/auth_ui.h"
#include "business/business.h"
#include "business/business_type.h"
#include "business/entity_management.h"
#include "currency/currency_model.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/my_app.h"
#include "payments/ui/shared/single_payment_history_view.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/permission_checker.h"
#include "services_and_utils/support/text_service.h"
#include "theming/app_theme.h"
#include "wallet/models/wallet.h"
#include "widgets/circular_spinner.h"
#include "theming/icons.h"
#include "widgets/wallet_widget_on_home.h"
#include "widgets/screen_context.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace {

const char* const kTabLabels[] = {"All", "Pending", "Successful", "Failed"};
// Runs parallel to kTabLabels. The null at index 0 stands for no status filter, and statusOfTab
// turns it into an empty string.
const char* const kTabStatus[] = {nullptr, "pending", "successful", "failed"};

}  // namespace

// ---------------------------------------------------------------- wallet card

BusinessWalletCard::BusinessWalletCard(std::shared_ptr<const Wallet> wallet, QWidget* parent)
    : QFrame(parent), wallet_(std::move(wallet)) {
    setObjectName(QStringLiteral("businessWalletCard"));
    // The rule is tied to the object name set above, so the gradient stays on the card and does
    // not spread to the labels inside it. Renaming one without the other loses the background.
    setStyleSheet(QStringLiteral("#businessWalletCard { border-radius: 16px; background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                                 "stop:0 #00AD30, stop:1 #007A5E); }"));
    auto v = new QVBoxLayout(this);
    v->setContentsMargins(18, 14, 18, 16);
    v->setSpacing(8);
    auto top = new QHBoxLayout;
    auto icon = new QLabel(this);
    icon->setPixmap(icons::pixmap(icons::Glyph::Wallet, Qt::white, 20));
    top->addWidget(icon);
    auto title = new QLabel(QStringLiteral("Business Wallet"), this);
    title->setStyleSheet(QStringLiteral("color: white; font-weight: 600;"));
    top->addWidget(title, 1);
    refresh_ = new QToolButton(this);
    refresh_->setObjectName(QStringLiteral("walletRefresh"));
    refresh_->setAutoRaise(true);
    refresh_->setIcon(icons::icon(icons::Glyph::Refresh, Qt::white, 20));
    connect(refresh_, &QToolButton::clicked, this, &BusinessWalletCard::refreshWallet);
    top->addWidget(refresh_);
    v->addLayout(top);
    balance_ = new QLabel(this);
    balance_->setObjectName(QStringLiteral("walletBalance"));
    balance_->setStyleSheet(QStringLiteral("color: white; font-size: 26px; font-weight: bold;"));
    v->addWidget(balance_);
    // A refresh that failed says so under the balance it kept; the refresh
    // control beside the title tries again.
    failure_ = new QLabel(this);
    failure_->setObjectName(QStringLiteral("walletRefreshFailed"));
    failure_->setWordWrap(true);
    failure_->setStyleSheet(QStringLiteral("color: white; font-size: 12px;"));
    failure_->hide();
    v->addWidget(failure_);
    auto buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto deposit = new QPushButton(icons::icon(icons::Glyph::Plus, AppTheme::brandGreen(), 18), translation().deposit(), this);
    deposit->setObjectName(QStringLiteral("walletDeposit"));
    deposit->setMinimumHeight(40);
    deposit->setStyleSheet(QStringLiteral("QPushButton { background: white; color: #00AD30; border: none; border-radius: 10px; font-weight: 600; }"));
    connect(deposit, &QPushButton::clicked, this, [this] { handle(QStringLiteral("deposit")); });
    auto withdraw = new QPushButton(icons::icon(icons::Glyph::Minus, Qt::white, 18), translation().withdraw(), this);
    withdraw->setObjectName(QStringLiteral("walletWithdraw"));
    withdraw->setMinimumHeight(40);
    withdraw->setStyleSheet(QStringLiteral("QPushButton { background: rgba(255,255,255,0.2); color: white; border: none; border-radius: 10px; font-weight: 600; }"));
    connect(withdraw, &QPushButton::clicked, this, [this] { handle(QStringLiteral("reduce")); });
    buttons->addWidget(deposit, 1);
    buttons->addWidget(withdraw, 1);
    v->addLayout(buttons);
    // Has to come after the balance label, the failure label and the refresh button are made,
    // since render writes to all three and their pointers have no initial value.
    render();
}

// A missing wallet, or one without a balance, is written as zero. The business is handed on so
// that a currency can still be found when the wallet has none.
QString BusinessWalletCard::formatBalance(const Wallet* wallet, const Business* business) {
    const QString code = MoneyText::currency(wallet ? wallet->currency.get() : nullptr, business);
    return MoneyText::of(wallet ? wallet->balance.value_or(0) : 0.0, code, MoneyText::cents());
}

QString BusinessWalletCard::balanceText() const { return balance_->text(); }

// Brings the widgets in line with wallet_, failureText_ and refreshing_. Any change to one of
// these needs a call here to be seen. The business is looked up at each call, so the currency
// follows the one open at that moment.
void BusinessWalletCard::render() {
    EntityManagement* entities = entitiesOf(this);
    const auto business = entities ? entities->getCurrentBusiness() : nullptr;
    balance_->setText(formatBalance(wallet_.get(), business.get()));
    failure_->setText(failureText_);
    failure_->setVisible(!failureText_.isEmpty());
    refresh_->setEnabled(!refreshing_);
    refresh_->setIcon(icons::icon(refreshing_ ? icons::Glyph::Hourglass : icons::Glyph::Refresh, Qt::white, 20));
}

// Opens the wallet management page in the given mode, "deposit" or "reduce", with the wallet held
// now. Only a true result fetches the balance again; closing the page with an empty result leaves
// the card as it was. The guarded pointer covers a card deleted while that page was open.
void BusinessWalletCard::handle(const QString& mode) {
    QPointer<BusinessWalletCard> self(this);
    PageArgs args{{"title", QStringLiteral("Business Wallet")}, {"mode", mode}};
    args.insert(QStringLiteral("wallet"), QVariant::fromValue(wallet_));
    NavigationService::push(this, PageFactory::create(pages::kBusinessWalletManagementView, args), [self](const QVariant& r) {
        if (self && r.toBool()) self->refreshWallet();
    });
}

void BusinessWalletCard::refreshWallet() {
    // One request at a time: a second call, from the button or from a finished deposit, is dropped
    // while an answer is awaited.
    if (refreshing_) return;
    EntityManagement* entities = entitiesOf(this);
    const auto business = entities ? entities->getCurrentBusiness() : nullptr;
    // This return must stay ahead of setting refreshing_. Without a business id no request goes
    // out, so no answer would come to clear the flag and the button would stay disabled.
    if (!business || !business->id) return;
    refreshing_ = true;
    render();
    QPointer<BusinessWalletCard> self(this);
    nlohmann::ordered_json body{{"business_id", *business->id}};
    ApiService(this).post(QStringLiteral("wallets/fetch_business_wallet"), body, [self](const ApiResponse& r) {
        // The answer can arrive after the card is gone, so nothing of it may be touched before
        // this check.
        if (!self) return;
        self->refreshing_ = false;
        auto read = readRecord<Wallet>(r);
        if (read.ok()) {
            // A good answer replaces the whole wallet and clears the old failure text. A failed
            // one leaves wallet_ alone, so the last known balance stays visible above the message.
            self->wallet_ = std::make_shared<const Wallet>(std::move(*read.record));
            self->failureText_.clear();
        } else {
            qDebug().noquote() << QStringLiteral("Error refreshing business wallet: ") + read.error;
            self->failureText_ = AnswerReader::refreshFailedText(read.error);
        }
        self->render();
    });
}

// ---------------------------------------------------------------- screen

QString PaymentsHistoryView::statusOfTab(int index) {
    // Index 2 gives "successful". Index 0, whose entry is null, and anything outside 0 to 3, such
    // as the -1 of a tab bar without a current tab, give an empty string. The range is tested
    // before the array is read.
    return index >= 0 && index < 4 && kTabStatus[index] ? QString::fromLatin1(kTabStatus[index]) : QString();
}

// Says yes only for a manager acting in a business that has no parent and whose type is not
// "procurement". A branch, which has parentBusinessId set, gets no card even for its manager. A
// null business or missing user rights also give false, so callers may pass a null business.
bool PaymentsHistoryView::shouldShowBusinessWallet(const Business* business, const PermissionChecker& rights) {
    if (business && business->mainBusinessType && business->mainBusinessType->slug &&
        *business->mainBusinessType->slug == QLatin1String("procurement"))
        return false;
    if (!business || !rights.businessUser) return false;
    return rights.isManager() && !business->parentBusinessId;
}

PaymentsHistoryView::PaymentsHistoryView(bool showBackButton, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("paymentsHistoryView"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new WalletWidgetOnHome(translation().paymentsAndWallet(), showBackButton, this));
    walletSlot_ = new QWidget(this);
    walletSlot_->setObjectName(QStringLiteral("walletSection"));
    auto slot = new QVBoxLayout(walletSlot_);
    slot->setContentsMargins(16, 12, 16, 4);
    column->addWidget(walletSlot_);
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("paymentTabs"));
    tabs_->setExpanding(false);
    tabs_->setDrawBase(false);
    tabs_->setFixedHeight(48);
    tabs_->setStyleSheet(AppTheme::tabBarStyleSheet());
    for (const char* label : kTabLabels) tabs_->addTab(QString::fromLatin1(label));
    column->addWidget(tabs_);
    stack_ = new QStackedWidget(this);
    column->addWidget(stack_, 1);
    // The count must match the two tab arrays. Each turn adds one empty holder and one null list,
    // so that index i means the same tab in stack_ and in lists_.
    for (int i = 0; i < 4; ++i) {
        // Each tab's list is made when the tab is first shown and kept.
        auto holder = new QWidget(stack_);
        holder->setObjectName(QStringLiteral("payment_tab_%1").arg(i));
        auto v = new QVBoxLayout(holder);
        v->setContentsMargins(0, 0, 0, 0);
        stack_->addWidget(holder);
        lists_.append(nullptr);
    }
    // Connected after the tabs are added: the first addTab already emits currentChanged, which
    // goes unheard here. The first list is therefore made by showEvent, not during construction.
    connect(tabs_, &QTabBar::currentChanged, this, &PaymentsHistoryView::showTab);
}

// Runs at every show, not just the first. The wallet section is worked out again each time, while
// showTab finds the list of a tab seen before and reuses it.
void PaymentsHistoryView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    buildWalletSection();
    showTab(tabs_->currentIndex());
}

// Null for a tab that has not been shown yet as well as for an index out of range.
SinglePaymentHistoryView* PaymentsHistoryView::tab(int index) const {
    return index >= 0 && index < lists_.size() ? lists_.at(index).data() : nullptr;
}

void PaymentsHistoryView::showTab(int index) {
    if (index < 0 || index >= lists_.size()) return;
    // The entries are guarded pointers, so a list deleted elsewhere reads as null and is built
    // again. The business id is read only here, when the list is made, and the "All" tab passes no
    // status at all instead of an empty one.
    if (!lists_.at(index)) {
        EntityManagement* entities = entitiesOf(this);
        const auto businessId = entities ? entities->getCurrentBusinessID() : std::nullopt;
        const QString status = statusOfTab(index);
        auto list = new SinglePaymentHistoryView(std::nullopt, businessId,
                                                 status.isEmpty() ? std::nullopt : std::optional<QString>(status), nullptr,
                                                 stack_->widget(index));
        stack_->widget(index)->layout()->addWidget(list);
        lists_[index] = list;
    }
    stack_->setCurrentIndex(index);
}

void PaymentsHistoryView::buildWalletSection() {
    EntityManagement* entities = entitiesOf(this);
    const auto business = entities ? entities->getCurrentBusiness() : nullptr;
    // The order matters: shouldShowBusinessWallet is false for a null business, so
    // business->wallet is read only when there is one.
    const bool show = shouldShowBusinessWallet(business.get(), actingRights(this)) && business->wallet;
    if (!show) {
        // Deletion waits for the event loop, and until then the guarded pointer would still point
        // at the card. Setting it to null at once lets a later call make a new card instead of
        // keeping the one about to go.
        if (walletCard_) walletCard_->deleteLater();
        walletCard_ = nullptr;
        walletSlot_->setVisible(false);
        return;
    }
    // A card already there is kept with its own wallet, which a refresh may have made newer than
    // the business's copy. The wallet of the business is used only to make a card.
    if (!walletCard_) {
        walletCard_ = new BusinessWalletCard(business->wallet, walletSlot_);
        walletSlot_->layout()->addWidget(walletCard_);
    }
    walletSlot_->setVisible(true);
}

}  // namespace app
