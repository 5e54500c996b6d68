/*
 * Drives one order payment from the choice of a method to success or failure, for an order still
 * to be created or one that already exists. Mobile money, cash and external payments meet in
 * beforeInitiation(), pass the gate in sendOrAsk() and go out in send(); a card leaves by signal
 * and comes back through the card methods. The answer to send() either ends the payment or gives
 * an id to the poller, whose signals end it. The earlier check, the gate and the unsettled record
 * share the key subject() gives, which depends on the business, so bind() comes before a payment
 * starts. Late callbacks are dropped by testing closed_ and step_.
 */
#include "order/models/order_payment_machine.h"

#include "services_and_utils/money_text.h"

#include "business/business.h"
#include "checkout/models/open_sales.h"
#include "currency/currency_model.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/music_controller.h"
#include "services_and_utils/payment_status_poller.h"
#include "services_and_utils/support/text_service.h"

#include <QPointer>
#include <QUuid>

#include <cmath>

namespace app {

// The poller is a child of this object, so Qt deletes it. It also has to exist before earlier_,
// which takes the pointer and is declared after it.
OrderPaymentMachine::OrderPaymentMachine(Creation creation, QObject* parent)
    : QObject(parent), kind_(Kind::creation), creation_(std::move(creation)), poller_(new PaymentStatusPoller(this)) {
    // Set before bind(), which picks a default only while method_ is empty, so checkout's choice
    // survives.
    if (creation_.openedFor) method_ = creation_.openedFor;
    // An answer counts only while the machine is open and waiting. One that comes after the page
    // closed or the step moved on changes nothing.
    connect(poller_, &PaymentStatusPoller::settled, this, [this](const PaymentStatusPoller::Answer& a) {
        if (closed_ || step_ != OrderPaymentStep::waitingForPayment) return;
        // The answer is certain, so the payment stops being a pending one. Left remembered, it
        // would make beforeInitiation() look it up again before the next attempt.
        earlier().forget();
        if (a.outcome == PaymentStatusPoller::Outcome::successful) return succeed(a.body.get());
        fail(a.reasonForFailure.value_or(QStringLiteral("Payment Failed")));
    });
    // Running out of time says nothing about the payment, so unlike the settled handler this one
    // forgets nothing.
    connect(poller_, &PaymentStatusPoller::timedOut, this, [this] {
        if (closed_ || step_ != OrderPaymentStep::waitingForPayment) return;
        unconfirmed();
    });
}

// Delegates with an empty Creation to share the poller wiring, then switches the kind. The empty
// Creation names no method, so method_ stays unset until bind().
OrderPaymentMachine::OrderPaymentMachine(Collection collection, QObject* parent)
    : OrderPaymentMachine(Creation{}, parent) {
    kind_ = Kind::collection;
    collection_ = std::move(collection);
}

// The poller is still alive here, because QObject deletes children only after this body has run.
OrderPaymentMachine::~OrderPaymentMachine() { shutDown(); }

// The business id is stored before noteSale(), which looks the record up under subject() and so
// needs it.
void OrderPaymentMachine::bind(std::shared_ptr<const Business> business, std::optional<int64_t> businessId) {
    business_ = std::move(business);
    businessId_ = businessId;
    if (!method_) method_ = defaultMethod(business_.get());
    noteSale();
    Q_EMIT changed();
}

// The record found under the order's subject may itself belong to a sale, and only then is its id
// kept. When nothing is found, a sale noted earlier stays, so a record that is gone by the time
// the order is paid does not lose it.
void OrderPaymentMachine::noteSale() {
    if (kind_ != Kind::collection) return;
    const auto earlier = UnsettledPayments::instance().find(subject());
    if (earlier && earlier->subject.kind == QLatin1String("sale")) sale_ = earlier->subject.id;
}

// Does nothing for a creation, without a noted sale or business, or when the sale is no longer
// open. An order without a number is recorded under its id: order 42 gets the number "42".
void OrderPaymentMachine::collected() {
    if (kind_ != Kind::collection || sale_.isEmpty() || !businessId_) return;
    if (!OpenSales::isOpen(*businessId_, sale_)) return;
    OpenSales::Order order;
    order.id = QString::number(collection_.orderId);
    order.number = collection_.orderNumber.value_or(order.id);
    OpenSales::instance().recordedAway(*businessId_, sale_, order);
}

// An existing order is keyed by its id, a creation by the subject checkout gave, else by ownSale_.
// That id is made once per machine, so its retries share one key. Before bind() the business part
// is 0.
PaymentSubject OrderPaymentMachine::subject() const {
    const int64_t business = businessId_.value_or(0);
    if (kind_ == Kind::collection) return PaymentSubject::order(business, collection_.orderId);
    if (creation_.subject) return *creation_.subject;
    return PaymentSubject::sale(business, ownSale_);
}

QList<OrderPaymentMethod> OrderPaymentMachine::offeredMethods() const {
    return payment_choice::offered(business_.get(), payment_choice::usualOrder());
}

OrderPaymentMethod OrderPaymentMachine::defaultMethod(const Business* b) {
    return payment_choice::firstEnabled(b, payment_choice::usualOrder(), PaymentChoice::mobileMoney);
}

// The subject is set again at each use because bind() can change the business. Go through this
// method and not earlier_ directly, or the check may look under an old key.
EarlierPaymentCheck& OrderPaymentMachine::earlier() {
    earlier_.setSubject(subject());
    return earlier_;
}

QString OrderPaymentMachine::currency() const {
    if (kind_ == Kind::creation) return creation_.currencyCode;
    return MoneyText::currencyOf(business_.get());
}

double OrderPaymentMachine::amount() const { return kind_ == Kind::creation ? creation_.amount : collection_.grandTotal; }

QString OrderPaymentMachine::amountLine() const { return payment_choice::money(currency(), amount()); }

QString OrderPaymentMachine::confirmAmountLine() const { return payment_choice::exactMoney(currency(), amount()); }

// A number without a leading plus is returned unchanged and picks no country. "+256 700 000 001"
// is reduced to its digits, then split into the text "700000001" and the code "256".
std::pair<QString, std::optional<QString>> OrderPaymentMachine::prefill(const std::optional<QString>& phone) {
    if (!phone || phone->isEmpty()) return {QString(), std::nullopt};
    if (!phone->startsWith(QLatin1Char('+'))) return {*phone, std::nullopt};
    QString digits;
    for (const QChar c : *phone)
        if (c.isDigit()) digits += c;
    // Three digits or fewer leave nothing after the prefix, so "+256" alone prefills nothing.
    if (digits.size() <= 3) return {QString(), std::nullopt};
    const QString prefix = digits.left(3);
    std::optional<QString> code;
    if (prefix == "256" || prefix == "254" || prefix == "255" || prefix == "250") code = prefix;
    return {digits.mid(3), code};
}

// Slots connected directly run inside changed(), so a caller sets the failure reason, the flag or
// the order id before it calls this.
void OrderPaymentMachine::setStep(OrderPaymentStep step) {
    step_ = step;
    Q_EMIT changed();
}

// For a certain failure only: clearing outcomeUnknown_ lets retry() reopen the form without first
// following a payment.
void OrderPaymentMachine::fail(const QString& reason) {
    poller_->stop();
    outcomeUnknown_ = false;
    failureReason_ = reason;
    setStep(OrderPaymentStep::failed);
    MusicController::playError();
}

// No answer within the checks: the order stays pending and the payment is
// kept to be looked at before anything new is started for this sale.
void OrderPaymentMachine::unconfirmed() {
    poller_->stop();
    if (paymentId_) earlier().remember(*paymentId_);
    outcomeUnknown_ = true;
    failureReason_ = PaymentStatusPoller::unconfirmedReason(QStringLiteral("The order stays pending."));
    setStep(OrderPaymentStep::failed);
    MusicController::playInfo();
}

// Used when the initiation itself got no clear answer, so there is no payment id to remember here.
// A full stop is added after `why`, which should come without one.
void OrderPaymentMachine::notConfirmed(const QString& why) {
    poller_->stop();
    outcomeUnknown_ = true;
    failureReason_ = why + QStringLiteral(". ") +
                     PaymentStatusPoller::unconfirmedReason(QStringLiteral("The order stays pending."), false);
    setStep(OrderPaymentStep::failed);
    MusicController::playInfo();
}

// `answer` may be null, and is read only for a creation. The id is taken from "order_id" first,
// then from "id" inside "order"; with neither, the payment still succeeds and completedOrderId_
// keeps its value.
void OrderPaymentMachine::succeed(const Json* answer) {
    poller_->stop();
    if (kind_ == Kind::creation && answer) {
        auto id = lenient::optTextAt(*answer, "order_id");
        if (!id || id->isEmpty()) id = lenient::optText(lenient::at(lenient::at(*answer, "order"), "id"));
        if (id && !id->isEmpty()) completedOrderId_ = id;
    }
    // Comes after the id is stored, so a screen that reacts to the signal can already read
    // doneResult().
    setStep(OrderPaymentStep::success);
    MusicController::playSuccess();
    collected();
}

void OrderPaymentMachine::selectMethod(OrderPaymentMethod method) {
    if (step_ != OrderPaymentStep::method) return;
    method_ = method;
    Q_EMIT changed();
}

void OrderPaymentMachine::continueWithMethod() {
    if (step_ != OrderPaymentStep::method || !method_) return;
    // Looked up again because a record may have appeared since bind(), and the payment about to
    // start may settle it.
    noteSale();
    switch (*method_) {
    case OrderPaymentMethod::mobileMoney:
        setStep(OrderPaymentStep::enterPhone);
        return;
    case OrderPaymentMethod::cash:
    case OrderPaymentMethod::externalPayment:
        // Holds the method the question is about, so a selection changed meanwhile does not alter
        // what is sent. It is set before the signal because a slot may answer at once.
        asking_ = method_;
        Q_EMIT confirmRequested(*method_);
        return;
    case OrderPaymentMethod::bankCard:
        if (!businessId_) {
            CommunicationServices::showErrorToast(QStringLiteral("Business not found"));
            return;
        }
        // The step stays at the method choice while the card page is open; cardSucceeded(),
        // cardFailed() or cardCancelled() moves it on.
        Q_EMIT cardRequested(amount(), currency(), initiationPath(), QString::fromStdString(cardBody().dump()));
        return;
    }
}

void OrderPaymentMachine::confirmAnswered(bool confirmed) {
    const auto asked = asking_;
    // Cleared before anything else, so a second answer to the same question finds nothing asked
    // and sends nothing.
    asking_.reset();
    if (!confirmed || !asked || step_ != OrderPaymentStep::method) return;
    const QString slug = *asked == OrderPaymentMethod::cash ? QStringLiteral("cash") : QStringLiteral("external_payment");
    beforeInitiation([this, slug] {
        if (kind_ == Kind::creation) MusicController::playInfo();
        sendOrAsk(recordedBody(slug), false, slug);
    });
}

void OrderPaymentMachine::backToMethods() {
    if (step_ == OrderPaymentStep::enterPhone) setStep(OrderPaymentStep::method);
}

void OrderPaymentMachine::initiateMobileMoney(const QString& phoneText, const QString& callingCode) {
    if (step_ != OrderPaymentStep::enterPhone) return;
    const QString phone = phoneText.trimmed();
    if (phone.isEmpty()) {
        CommunicationServices::showErrorToast(QStringLiteral("Please enter a phone number"));
        return;
    }
    // The length is tested on the trimmed text, spaces inside included: "700000001" (9) and
    // "0700000001" (10) go on to be prepared, while "0700 000 001" (12) is turned down here.
    const auto prepared = phone.size() == 9 || phone.size() == 10 ? TextService().preparePhoneNumber(phone, callingCode)
                                                                   : std::nullopt;
    if (!prepared) {
        CommunicationServices::showErrorToast(QStringLiteral("Please enter a valid phone number"));
        return;
    }
    beforeInitiation([this, number = *prepared] {
        MusicController::playInfo();
        sendOrAsk(mobileMoneyBody(number), true, QStringLiteral("mobile_money"));
    });
}

// The earlier payment of this sale may still be approved: it is looked at
// first, and a new one starts only when it is known to have failed.
void OrderPaymentMachine::beforeInitiation(std::function<void()> start) {
    // With nothing pending, `start` runs at once and the step is left alone.
    if (!earlier().pending()) return start();
    const OrderPaymentStep resume = step_;
    setStep(OrderPaymentStep::initiatingPayment);
    followEarlier([this, start, resume] {
        // Put back without a signal, because the send callback in sendOrAsk() goes ahead only from
        // the method or phone step. From the phone step the path is enterPhone, initiatingPayment,
        // enterPhone again, then send(). The screen hears of it from send() or askEarlier().
        step_ = resume;
        start();
    });
}

// Another method, phone or card while the payment sent before has no certain
// answer: it may have been made, so the person is asked before this one goes
// out under a new key.
void OrderPaymentMachine::sendOrAsk(const Json& body, bool mobileMoney, const QString& slug) {
    // The gate may keep the callback until the person answers, and by then the machine may be
    // deleted, closed or at another step, so each is tested before sending.
    QPointer<OrderPaymentMachine> self(this);
    const bool sent = earlierGate_.pass(subject(), initiationPath(), body, [self, body, mobileMoney, slug] {
        if (!self || self->closed_) return;
        if (self->step_ != OrderPaymentStep::method && self->step_ != OrderPaymentStep::enterPhone) return;
        self->send(body, mobileMoney, slug);
    });
    if (sent) return;
    askEarlier(confirmAmountLine());
}

void OrderPaymentMachine::askEarlier(const QString& toSend) {
    // beforeInitiation() may have put the step back silently, so the screen is told to leave the
    // initiating step before the question is raised.
    Q_EMIT changed();
    Q_EMIT earlierPaymentUnconfirmed(toSend);
}

// A closed machine drops the held payment whatever the answer was, so nothing goes out for a page
// that is gone.
void OrderPaymentMachine::earlierPaymentAnswered(bool sendNew) {
    if (closed_) return earlierGate_.drop();
    earlierGate_.answer(subject(), sendNew);
}

void OrderPaymentMachine::earlierPaymentMade(const UnsettledPayments::CheckAnswer& check) {
    if (closed_) return;
    // The held payment goes first: the sale is paid, and sending it as well would charge a second
    // time.
    earlierGate_.drop();
    succeed(check.answer.get());
}

// The held payment is dropped here too, so paying again starts from the form.
void OrderPaymentMachine::earlierPaymentFailed(const UnsettledPayments::CheckAnswer& check) {
    if (closed_) return;
    earlierGate_.drop();
    // Only a payment shown as not confirmed learns it is over.
    if (step_ == OrderPaymentStep::failed && outcomeUnknown_)
        fail(check.messageToShow(QStringLiteral("Payment failed")));
}

void OrderPaymentMachine::send(const Json& body, bool mobileMoney, const QString& slug) {
    // Set before posting, because the answer is acted on only while the step is still
    // initiatingPayment.
    setStep(OrderPaymentStep::initiatingPayment);
    // A copy for the callback, which has to name the subject even after this machine is deleted.
    const PaymentSubject paying = subject();
    UnsettledPayments::instance().show(paying, amount(), currency(), slug);
    QPointer<OrderPaymentMachine> self(this);
    const QString fallback = kind_ == Kind::creation ? QStringLiteral("Payment initiation failed")
                             : !mobileMoney && slug == QLatin1String("cash") ? QStringLiteral("Failed to process cash payment")
                             : !mobileMoney ? QStringLiteral("Failed to process external payment")
                                            : QStringLiteral("Payment initiation failed");
    // The record settles the action even when the page is gone: a refusal or
    // a recorded payment ends it; a phone's prompt that names its payment
    // stays open until that payment's status settles it.
    UnsettledPayments::post(
        paying, initiationPath(), body,
        [self, paying, fallback](const ApiResponse& r, const UnsettledPayments::Sent& sent) {
            const ActionKey::Outcome outcome = sent.outcome;
            // A prompt carries the id of a payment to wait for. Without one, an answer that is
            // neither refused nor unknown is final.
            const bool ok = sent.prompt.has_value();
            const int64_t id = ok ? *sent.prompt : 0;
            // The prompt of a sale names the order it made.
            if (ok && sent.current)
                if (const auto order = lenient::optIntAt(AnswerReader::createdRecord(r).value(), "order_id"))
                    UnsettledPayments::instance().orderNamed(paying, *order);
            // From here on the machine itself is used. Naming the order stands above this test
            // because it needs only `paying` and must happen even when the page has closed.
            if (!self || self->closed_ || self->step_ != OrderPaymentStep::initiatingPayment) return;
            if (outcome == ActionKey::Outcome::refused) return self->fail(r.messageToShow(fallback));
            // No answer, a server fault, or an answer naming nothing: it may
            // have been made.
            if (outcome == ActionKey::Outcome::unknown)
                return self->notConfirmed(r.created() ? QStringLiteral("The answer named no payment")
                                                      : r.messageToShow(fallback));
            // Recorded, or a prompt already paid: the answer names what it made.
            if (!ok) return self->succeed(&r.data());
            self->paymentId_ = id;
            // Remembered before the wait begins, so a page closed halfway leaves the payment to be
            // found by the next attempt.
            self->earlier().remember(id);
            // The step changes before the poller starts, since the poller's handlers ignore an
            // answer that comes at any other step.
            self->setStep(OrderPaymentStep::waitingForPayment);
            self->poller_->start(id);
        },
        mobileMoney ? UnsettledPayments::Settling::byRouteAndPrompt() : UnsettledPayments::Settling::byRoute());
}

// The card page hands over no answer body, so no order id is read here as succeed() does.
void OrderPaymentMachine::cardSucceeded() {
    setStep(OrderPaymentStep::success);
    MusicController::playSuccess();
    collected();
}

void OrderPaymentMachine::cardFailed(const QString& message) {
    if (kind_ == Kind::collection) return;  // the card page shows its own failure
    fail(message);
}

void OrderPaymentMachine::cardCancelled() { setStep(OrderPaymentStep::method); }

// The earlier payment followed: paid ends the sale, still open is waited
// for again, and `start` runs once it is known to have failed.
void OrderPaymentMachine::followEarlier(std::function<void()> start) {
    EarlierPaymentCheck::Roads roads;
    roads.start = std::move(start);
    roads.paid = [this](int64_t earlierId, const PaymentStatusPoller::Answer& a) {
        paymentId_ = earlierId;
        succeed(a.body.get());
    };
    roads.stillOpen = [this](int64_t earlierId) {
        // The earlier payment takes the place of a new one, so if this wait also times out,
        // unconfirmed() remembers the right id.
        paymentId_ = earlierId;
        setStep(OrderPaymentStep::waitingForPayment);
        poller_->start(earlierId);
    };
    // The answers count only at initiatingPayment, so a caller must set that step before it calls
    // followEarlier().
    earlier().beforeInitiation(this, [this] { return !closed_ && step_ == OrderPaymentStep::initiatingPayment; }, roads);
}

void OrderPaymentMachine::retry() {
    if (step_ != OrderPaymentStep::failed) return;
    // Read before it is cleared, since the choice below depends on it.
    const bool unknown = outcomeUnknown_;
    outcomeUnknown_ = false;
    failureReason_.reset();
    // Nothing is lost by this: the payment to follow comes from earlier(), not from paymentId_.
    paymentId_.reset();
    const OrderPaymentStep again = kind_ == Kind::creation ? OrderPaymentStep::enterPhone : OrderPaymentStep::method;
    if (!unknown || !earlier().pending()) return setStep(again);
    // The payment whose outcome is not known is looked at first: followed
    // again while open, and a new one is offered only once it has failed.
    setStep(OrderPaymentStep::initiatingPayment);
    followEarlier([this, again] { setStep(again); });
}

void OrderPaymentMachine::shutDown() {
    // Set first, so a callback that runs during or after the closing sees it. Calling this twice
    // does no harm, which matters as the destructor calls it again after a page has closed.
    closed_ = true;
    earlierGate_.drop();
    poller_->stop();
}

// The result is either text or a bool: the new order's id when one was read, else true.
QVariant OrderPaymentMachine::doneResult() const {
    if (kind_ == Kind::collection) return true;
    return completedOrderId_ ? QVariant(*completedOrderId_) : QVariant(true);
}

QString OrderPaymentMachine::initiationPath() const {
    return kind_ == Kind::creation ? QStringLiteral("orders/initiate-payment") : QStringLiteral("orders/pay-for-order");
}

// A creation sends the whole order data and the amount, because the order does not exist yet. A
// collection sends only the order's id and no amount. Before a business id is bound, "business_id"
// goes out as null.
OrderPaymentMachine::Json OrderPaymentMachine::mobileMoneyBody(const QString& phone) const {
    Json b = Json::object();
    b["business_id"] = businessId_ ? Json(*businessId_) : Json(nullptr);
    if (kind_ == Kind::creation) {
        b["phone_number"] = phone.toStdString();
        b["amount"] = creation_.amount;
        b["order_data"] = creation_.orderData;
    } else {
        b["order_id"] = collection_.orderId;
        b["phone_number"] = phone.toStdString();
        b["payment_method_slug"] = "mobile_money";
    }
    return b;
}

// Serves cash and external payments, which differ only in the slug. Unlike the mobile money body,
// the slug is sent for a creation as well.
OrderPaymentMachine::Json OrderPaymentMachine::recordedBody(const QString& slug) const {
    Json b = Json::object();
    b["business_id"] = businessId_ ? Json(*businessId_) : Json(nullptr);
    if (kind_ == Kind::creation) {
        b["amount"] = creation_.amount;
        b["order_data"] = creation_.orderData;
    } else {
        b["order_id"] = collection_.orderId;
    }
    b["payment_method_slug"] = slug.toStdString();
    return b;
}

// The slug is sent only for an existing order; a creation is told apart by its path and order
// data.
OrderPaymentMachine::Json OrderPaymentMachine::cardBody() const {
    Json b = Json::object();
    b["business_id"] = businessId_ ? Json(*businessId_) : Json(nullptr);
    if (kind_ == Kind::creation) {
        b["amount"] = creation_.amount;
        b["order_data"] = creation_.orderData;
    } else {
        b["order_id"] = collection_.orderId;
        b["payment_method_slug"] = "bank_card";
    }
    return b;
}

}  // namespace app
