/*
 * Shows one card per customer share of an order and lets staff confirm cash for the unpaid ones
 * before completing it. The page state is a few members (cash_, recorded_, busy_), and rebuild()
 * redraws every card and the button from them, so handlers change state first and redraw after.
 * Ticking a share asks for confirmation, passes that share's gate and sends the cash payment; the
 * reply either records the share or unticks it. When every share is paid or confirmed,
 * completeOrder() updates the status, fetches the order again and closes the page with the result.
 * Callbacks hold a QPointer because the page may be gone when an answer arrives.
 */
#include "order/ui/order_payment_confirmation_page.h"

#include "services_and_utils/money_text.h"

#include "services_and_utils/payment_status.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "currency/currency_model.h"
#include "services_and_utils/ui/my_app.h"
#include "order/order_actions.h"
#include "order/ui/order_pages.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/earlier_payment_question.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/support/text_service.h"
#include "users/user_model.h"
#include "widgets/back_bar.h"
#include "widgets/card.h"
#include "theming/icons.h"
#include "theming/widget_colors.h"
#include "widgets/screen_context.h"
#include "widgets/clear_layout.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

// The order's own currency, else the open business's.
QString OrderPaymentConfirmationPage::currencyCode() const {
    if (order_.currency && !order_.currency->code.isEmpty()) return order_.currency->code;
    MyApp* root = MyApp::of(this);
    // With no root or no open business the code is empty, and amounts are then formatted with an
    // empty currency code.
    const auto business = root ? root->holder<EntityManagement>()->getCurrentBusiness() : nullptr;
    return business && business->currency ? business->currency->code : QString();
}

// A share without a payment counts as unpaid, whatever the rest of the order says.
bool OrderPaymentConfirmationPage::isPaymentSuccessful(const OrderUser& share) {
    return share.payment && PaymentStatus::isPaid(share.payment->status);
}

OrderPaymentConfirmationPage::OrderPaymentConfirmationPage(OrderModel order, QWidget* parent)
    : QWidget(parent), order_(std::move(order)) {
    setObjectName(QStringLiteral("orderPaymentConfirmationPage"));
    setAutoFillBackground(true);
    // Seeds an unticked entry for each unpaid share that has an id. The keys of cash_ are
    // therefore the shares that may be confirmed by hand, and setCashConfirmed() turns away any id
    // not among them.
    for (const OrderUser& u : order_.orderUsers)
        if (u.id && !isPaymentSuccessful(u)) cash_.insert(*u.id, false);

    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = QStringLiteral("Confirm Payment");
    bar.showNotifications = true;
    column->addWidget(new BackBar(bar, this));

    auto band = new QFrame(this);
    band->setObjectName(QStringLiteral("confirmBand"));
    band->setStyleSheet(QStringLiteral("#confirmBand { background: rgba(0,173,48,0.10); border-bottom: 1px solid rgba(0,173,48,0.30); }"));
    auto b = new QVBoxLayout(band);
    b->setContentsMargins(16, 12, 16, 12);
    auto number = new QLabel(QStringLiteral("Order #") + order_.orderNumber.value_or(QStringLiteral("N/A")), band);
    QFont nf = number->font();
    nf.setBold(true);
    number->setFont(nf);
    b->addWidget(number);
    auto hint = new QLabel(QStringLiteral("Please confirm all payments before completing this order"), band);
    hint->setProperty("muted", true);
    b->addWidget(hint);
    column->addWidget(band);

    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget() below hands ownership to the scroll area.
    auto body = new QWidget;
    list_ = new QVBoxLayout(body);
    list_->setContentsMargins(16, 12, 16, 12);
    list_->setSpacing(12);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    complete_ = new QPushButton(this);
    complete_->setObjectName(QStringLiteral("completeOrder"));
    complete_->setMinimumHeight(46);
    connect(complete_, &QPushButton::clicked, this, &OrderPaymentConfirmationPage::completeOrder);
    column->addWidget(complete_);
    // Must come last: rebuild() writes to both list_ and complete_, so they have to exist by now.
    rebuild();
}

// A share is settled when the back end reports it paid or its cash is ticked. With shares A paid,
// B ticked and C unticked the answer is false; ticking C makes it true. An order with no shares
// gives true.
bool OrderPaymentConfirmationPage::allPaymentsSettled() const {
    for (const OrderUser& u : order_.orderUsers) {
        if (isPaymentSuccessful(u)) continue;
        // An unpaid share without an id cannot be ticked, so it keeps the order from being
        // completed.
        if (!u.id || !cash_.value(*u.id, false)) return false;
    }
    return true;
}

// Discards all cards and builds them again from order_, cash_, recorded_ and busy_. Anything held
// only in a widget, such as a tick not yet stored in cash_, is lost here, and the callers rely on
// that to undo a click.
void OrderPaymentConfirmationPage::rebuild() {
    widgets::clearLayout(list_);
    int position = 0;
    for (const OrderUser& u : order_.orderUsers) {
        // Counts every share, paid or not, so a nameless third share reads "Customer 3" and keeps
        // that number as others get paid.
        ++position;
        auto card = new Card;
        card->setObjectName(QStringLiteral("shareCard_%1").arg(u.id.value_or(0)));
        auto c = new QVBoxLayout(card);
        c->setContentsMargins(14, 12, 14, 12);
        auto head = new QHBoxLayout;
        auto avatar = new QLabel(card);
        avatar->setPixmap(icons::pixmap(icons::Glyph::Person, widgets::brandGreen(), 28));
        head->addWidget(avatar);
        const auto user = u.businessUser ? u.businessUser->user : nullptr;
        // The account's name comes first, then the contact name on the order, then the position.
        // The phone below goes the other way round: the order's contact number wins over the
        // account's.
        QString name = user ? user->name : QString();
        if (name.isEmpty()) name = u.contactName.value_or(QString());
        if (name.isEmpty()) name = QStringLiteral("Customer %1").arg(position);
        auto names = new QVBoxLayout;
        auto nameLabel = new QLabel(name, card);
        nameLabel->setObjectName(QStringLiteral("shareName"));
        QFont nf = nameLabel->font();
        nf.setBold(true);
        nameLabel->setFont(nf);
        names->addWidget(nameLabel);
        const auto phone = u.contactPhoneNumber ? u.contactPhoneNumber : (user ? user->phoneNumber : std::nullopt);
        if (phone) {
            auto p = new QLabel(*phone, card);
            p->setProperty("muted", true);
            names->addWidget(p);
        }
        head->addLayout(names, 1);
        c->addLayout(head);
        auto amountRow = new QHBoxLayout;
        amountRow->addWidget(new QLabel(QStringLiteral("Amount:"), card));
        amountRow->addStretch(1);
        auto amount = new QLabel(MoneyText::of(u.total.value_or(0), currencyCode(), MoneyText::cents()), card);
        QFont af = amount->font();
        af.setBold(true);
        amount->setFont(af);
        amountRow->addWidget(amount);
        c->addLayout(amountRow);

        auto box = new QFrame(card);
        box->setObjectName(QStringLiteral("shareState"));
        auto bl = new QVBoxLayout(box);
        if (isPaymentSuccessful(u)) {
            box->setStyleSheet(QStringLiteral("#shareState { background: rgba(46,204,113,0.12); border-radius: 8px; }"));
            auto ok = new QLabel(QStringLiteral("\u2714 PAYMENT SUCCESSFUL"), box);
            ok->setStyleSheet(QStringLiteral("color: #2E7D32; font-weight: bold;"));
            bl->addWidget(ok);
        } else {
            box->setStyleSheet(QStringLiteral("#shareState { background: rgba(255,152,0,0.12); border-radius: 8px; }"));
            auto pending = new QLabel(QStringLiteral("\u26a0 PAYMENT PENDING"), box);
            pending->setStyleSheet(QStringLiteral("color: #E65100; font-weight: bold;"));
            bl->addWidget(pending);
            bl->addWidget(new QLabel(QStringLiteral("Mark as cash payment:"), box));
            auto sw = new QCheckBox(QStringLiteral("I confirm I have received cash payment"), box);
            sw->setObjectName(QStringLiteral("cashSwitch_%1").arg(u.id.value_or(0)));
            // Shows the stored state, not the last click. A share without an id is never ticked.
            sw->setChecked(u.id && cash_.value(*u.id, false));
            // Once recorded, the tick can't be taken back, so the box is disabled and its tooltip
            // says why.
            const bool locked = u.id && recorded_.contains(*u.id);
            sw->setEnabled(!busy_ && !locked && u.id.has_value());
            if (locked) sw->setToolTip(QStringLiteral("Recorded as received in cash"));
            const int64_t id = u.id.value_or(0);
            // clicked fires only for a person's action, unlike toggled, so setting the box from
            // code can't start a payment.
            connect(sw, &QCheckBox::clicked, this, [this, id](bool on) { setCashConfirmed(id, on); });
            bl->addWidget(sw);
        }
        c->addWidget(box);
        // Adding the card to the list's layout gives it its parent, the scrolled body.
        list_->addWidget(card);
    }
    list_->addStretch(1);

    // busy_ matters here because a share is already ticked in cash_ while its payment is still
    // being sent; without it the order could be completed before the back end has answered.
    const bool can = allPaymentsSettled() && !busy_;
    complete_->setText(busy_ ? QStringLiteral("Completing...") : QStringLiteral("\u2714  COMPLETE ORDER"));
    complete_->setEnabled(can);
    complete_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; font-weight: bold; "
                                            "border-radius: 8px; margin: 8px 16px 12px 16px; }")
                                 .arg(can ? widgets::brandGreen().name() : widgets::disabledGrey().name()));
}

// Redraws at once, since the boxes, the button and its text all depend on busy_.
void OrderPaymentConfirmationPage::setBusy(bool busy) {
    busy_ = busy;
    rebuild();
}

void OrderPaymentConfirmationPage::setCashConfirmed(int64_t orderUserId, bool on) {
    // Qt has already flipped the box by the time this runs, so even a refused click needs a
    // rebuild to show the stored state again.
    if (busy_ || !cash_.contains(orderUserId)) return rebuild();
    if (!on) {
        // A share the back end has recorded stays recorded.
        if (!recorded_.contains(orderUserId)) cash_[orderUserId] = false;
        return rebuild();
    }
    rebuild();  // the switch stays off until confirmed
    QPointer<OrderPaymentConfirmationPage> self(this);
    DialogService::confirm(
        this, QStringLiteral("Confirm Cash Payment"),
        QStringLiteral("Have you received %1 in cash from this customer?").arg(shareAmountText(orderUserId)),
        QStringLiteral("CONFIRM"), QStringLiteral("CANCEL"), [self, orderUserId](bool yes) {
            // Declining changes nothing: the box was already drawn unticked. On yes, the tick is
            // stored before sending, and each path that fails to record the cash has to clear it
            // again.
            if (!self || !yes) return;
            self->cash_[orderUserId] = true;
            self->markAsCashPayment(orderUserId);
        });
}

QString OrderPaymentConfirmationPage::shareAmountText(int64_t orderUserId) const {
    double total = 0;
    // An id that matches no share leaves the total at 0.
    for (const OrderUser& u : order_.orderUsers)
        if (u.id && *u.id == orderUserId) total = u.total.value_or(0);
    return MoneyText::of(total, currencyCode(), MoneyText::cents());
}

// Tries to send the cash payment through the share's gate. If the gate doesn't let it pass, the
// share goes back to unticked and the earlier payment has to be settled first.
void OrderPaymentConfirmationPage::markAsCashPayment(int64_t orderUserId) {
    const auto business = currentBusinessId(this);
    if (!business || !order_.id) {
        // Takes back the tick set by setCashConfirmed(), since nothing was sent.
        cash_[orderUserId] = false;
        CommunicationServices::showErrorToast(QStringLiteral("Failed to record cash payment"));
        return rebuild();
    }
    const QString route = QString::fromLatin1(OrderActions::kMarkCashPaymentPath);
    const auto body = OrderActions::markCashBody(*business, *order_.id, orderUserId);
    QPointer<OrderPaymentConfirmationPage> self(this);
    const int64_t orderId = *order_.id;
    const PaymentSubject share = cashSubject(*business, orderId, orderUserId);
    // Each share has its own gate, created on first use, so an unanswered payment of one customer
    // does not hold up another's. The business and order ids are captured by value, so the send
    // uses the ids the gate was asked about.
    const bool sent = cashGates_[orderUserId].pass(share, route, body, [self, orderUserId, b = *business, orderId] {
        if (self) self->sendCashPayment(orderUserId, b, orderId);
    });
    if (sent) return;
    // This share's cash sent before, otherwise, has no certain answer: it
    // may have been recorded, so the person looks at it again or says
    // whether to send it anew.
    cash_[orderUserId] = false;
    rebuild();
    settleEarlierPayment(
        this, share, shareAmountText(orderUserId),
        [self, orderUserId, share](bool sendNew) {
            if (!self) return;
            EarlierActionGate& gate = self->cashGates_[orderUserId];
            // Another payment or the completion may have started while the question was open; the
            // held action is then dropped instead of running alongside it.
            if (self->busy_) return gate.drop();
            // Ticks the share again only when the gate still holds an action to send; the tick was
            // cleared before the question was asked. It is set before answering the gate, so the
            // send starts from the same state as a first attempt.
            if (sendNew && gate.holding()) self->cash_[orderUserId] = true;
            gate.answer(share, sendNew);
        },
        [self, orderUserId](const UnsettledPayments::CheckAnswer& check) {
            // Only a check that finds the payment was made changes anything here; other results
            // leave the share unticked.
            if (!self || check.result != UnsettledPayments::Check::made) return;
            // The cash is already recorded, so the held resend is dropped, and the share is locked
            // and ticked just as after a successful send.
            self->cashGates_[orderUserId].drop();
            self->recorded_.insert(orderUserId);
            self->cash_[orderUserId] = true;
            self->rebuild();
        });
}

PaymentSubject OrderPaymentConfirmationPage::cashSubject(int64_t businessId, int64_t orderId, int64_t orderUserId) {
    // Names one share's payment within the business: order 12 and share 34 give "12:share:34". The
    // gate, the question about an earlier payment and the send must all use this same subject to
    // mean the same payment.
    return PaymentSubject::of(businessId, QStringLiteral("order"), QStringLiteral("%1:share:%2").arg(orderId).arg(orderUserId));
}

void OrderPaymentConfirmationPage::sendCashPayment(int64_t orderUserId, int64_t businessId, int64_t orderId) {
    setBusy(true);
    // One key per share's payment: a resend after a lost answer repeats it,
    // so the back end records the cash once.
    QPointer<OrderPaymentConfirmationPage> self(this);
    const PaymentSubject share = cashSubject(businessId, orderId, orderUserId);
    double total = 0;
    for (const OrderUser& u : order_.orderUsers)
        if (u.id && *u.id == orderUserId) total = u.total.value_or(0);
    // Supplies the amount, currency and method for this share's entry in the unsettled payments,
    // before the request goes out.
    UnsettledPayments::instance().show(share, total, currencyCode(), QStringLiteral("cash"));
    // The record settles the share's payment even when the page is gone.
    UnsettledPayments::send(
        share, QString::fromLatin1(OrderActions::kMarkCashPaymentPath),
        OrderActions::markCashBody(businessId, orderId, orderUserId),
        [businessId, orderId, orderUserId](const QString& key, UnsettledPayments::Reply reply) {
            // Captures plain ids and not the page, so the request can be made without it. The key
            // comes from the caller and must be passed on unchanged for a resend to be recognised.
            OrderActions::markCashPayment(businessId, orderId, orderUserId, key, std::move(reply));
        },
        [self, orderUserId](const ApiResponse& r, const UnsettledPayments::Sent&) {
            if (!self) return;
            // Only a created answer counts as recorded; any other one unticks the share and shows
            // the failure text.
            if (r.created()) {
                self->recorded_.insert(orderUserId);
                CommunicationServices::showSuccessToast(QStringLiteral("Cash payment recorded successfully"));
            } else {
                self->cash_[orderUserId] = false;
                CommunicationServices::showErrorToast(
                    OrderActions::failureText(r, QStringLiteral("Failed to record cash payment")));
            }
            // Comes after cash_ and recorded_ are updated, because it redraws from them. Done
            // earlier, a failed share would still look ticked and the complete button could be
            // enabled.
            self->setBusy(false);
        });
}

void OrderPaymentConfirmationPage::completeOrder() {
    if (busy_) return;
    // The button is disabled in this state too, but the rule is checked again here so it holds
    // however this is called.
    if (!allPaymentsSettled())
        return CommunicationServices::showWarningToast(QStringLiteral("Please confirm all payments before completing the order"));
    const auto business = currentBusinessId(this);
    if (!business || !order_.id) return CommunicationServices::showErrorToast(QStringLiteral("Failed to complete order"));
    setBusy(true);
    QPointer<OrderPaymentConfirmationPage> self(this);
    const QString id = QString::number(*order_.id);
    OrderActions::updateStatus(*business, *order_.id, QStringLiteral("completed"), std::nullopt, [self, id](const ApiResponse& r) {
        if (!self) return;
        if (!r.succeeded()) {
            // The page stays open with its ticks kept, so the person can press the button again.
            self->setBusy(false);
            CommunicationServices::showErrorToast(OrderActions::failureText(r, QStringLiteral("Failed to complete order")));
            return;
        }
        CommunicationServices::showSuccessToast(QStringLiteral("Order completed successfully"));
        // Fetches the order anew so the page that opened this one gets the completed state. busy_
        // stays set until the fetch answers, which keeps a second completion from starting.
        OrderModel::getThisOrder(
            id,
            [self](const OrderFetch& f) {
                if (!self) return;
                // Cleared without a redraw, since the page closes on the next line.
                self->busy_ = false;
                // The order is already completed here, so a failed fetch still closes the page.
                // The caller must expect two kinds of result: a shared pointer to the fresh order,
                // or plain true when it could not be loaded.
                NavigationService::pop(self, f.order ? QVariant::fromValue(std::make_shared<const OrderModel>(*f.order)) : QVariant(true));
            },
            self);
    });
}

}  // namespace app
