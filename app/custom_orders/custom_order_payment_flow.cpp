/*
 * Takes one payment from the typed amount to success or failure, with step_ deciding which actions
 * count at the moment. Cash, outside payments and mobile money meet in record, which finds the
 * method's id, passes the gate for an earlier unsettled payment and posts through sendRecord; a
 * card leaves by a signal and comes back through the card callbacks. Answers that arrive late are
 * dropped by alive, so the step has to be set before a request starts. Setting a step also emits
 * changed, so whatever the screen reads must be stored before it.
 */
#include "custom_orders/custom_order_payment_flow.h"

#include "services_and_utils/money_text.h"

#include "business/business.h"
#include "currency/currency_model.h"
#include "custom_orders/custom_order_records.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"
#include "payments/models/payment_method.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/music_controller.h"
#include "services_and_utils/payment_status_poller.h"
#include "services_and_utils/support/text_service.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QRegularExpression>

namespace app {

namespace custom_order_payment_flow {

// Spaces only count as nothing, so the bodies built from the form carry no blank notes, name or
// phone.
std::optional<QString> trimmedOrNone(const QString& t) {
    const QString s = t.trimmed();
    return s.isEmpty() ? std::nullopt : std::optional<QString>(s);
}


}  // namespace custom_order_payment_flow

using namespace custom_order_payment_flow;

// earlier_ is built from poller_ by its initializer in the class, so poller_ has to stay declared
// before it. Both connections have this flow as their context, and Qt ends them when it is
// destroyed.
CustomOrderPaymentFlow::CustomOrderPaymentFlow(CustomOrderModel order, QObject* parent)
    : QObject(parent), order_(std::move(order)), poller_(new PaymentStatusPoller(this)) {
    connect(poller_, &PaymentStatusPoller::settled, this, [this](const PaymentStatusPoller::Answer& a) {
        // The poller's answer counts only while the flow still waits for it; after a close or a
        // change of step it must not overwrite the newer state.
        if (!alive(CustomOrderPaymentStep::waitingForPayment)) return;
        // Without this, retry would find the settled prompt still pending and look it up again
        // instead of offering the methods.
        earlier_.forget();
        // Paid or failed, the prompt is settled.
        UnsettledPayments::instance().statusRead(subject(), true);
        if (a.outcome == PaymentStatusPoller::Outcome::successful) return succeed();
        fail(a.reasonForFailure.value_or(translation().paymentFailed()));
    });
    connect(poller_, &PaymentStatusPoller::timedOut, this, [this] {
        if (!alive(CustomOrderPaymentStep::waitingForPayment)) return;
        // The prompt may still be approved: "Try Again" looks at it first.
        if (paymentId_) earlier_.remember(*paymentId_);
        fail(PaymentStatusPoller::unconfirmedReason(QStringLiteral("The custom order's payment stays pending.")), true);
    });
}

// The poller is a child object, deleted by QObject's destructor after this body has run, so it can
// still be stopped here.
CustomOrderPaymentFlow::~CustomOrderPaymentFlow() { shutDown(); }

// A missing id counts as 0. The subject is built again on each call, so once bind brings another
// business it names another payment.
PaymentSubject CustomOrderPaymentFlow::subject() const {
    return PaymentSubject::of(businessId_.value_or(0), QStringLiteral("custom_order"), QString::number(order_.id.value_or(0)));
}

void CustomOrderPaymentFlow::bind(std::shared_ptr<const Business> business, std::optional<int64_t> businessId) {
    business_ = std::move(business);
    businessId_ = businessId;
    // Only an empty choice is filled: a later binding keeps what the person picked.
    if (!method_) method_ = defaultMethod(business_.get());
    emit changed();
}

QList<CustomOrderPaymentMethod> CustomOrderPaymentFlow::offeredMethods() const {
    return payment_choice::offered(business_.get(), payment_choice::usualOrder());
}

CustomOrderPaymentMethod CustomOrderPaymentFlow::defaultMethod(const Business* business) {
    // A business that enables nothing still takes cash.
    return payment_choice::firstEnabled(business, payment_choice::usualOrder(), PaymentChoice::cash);
}

QString CustomOrderPaymentFlow::currencyCode() const { return MoneyText::currencyOf(business_.get()); }

QString CustomOrderPaymentFlow::currencySymbol() const { return MoneyText::symbol(nullptr, business_.get()); }

QString CustomOrderPaymentFlow::totalWorthText() const { return order_.getFormattedTotalWorth(business_.get()); }

// The id of the business's currency, not the order's own currencyId, because the amount is read in
// the business's currency too.
std::optional<int64_t> CustomOrderPaymentFlow::currencyId() const {
    return business_ && business_->currency ? business_->currency->id : std::nullopt;
}

// Reads the typed text afresh on each call, so a business bound later brings its currency's rules
// with it. The texts and the bodies all take their amount from here through parsedAmount.
AmountReading CustomOrderPaymentFlow::amountReading() const {
    return readAmount(amount_, AmountRules::money(currencyCode()).positive().saying(translation().amountRequired(),
                                                                                   translation().amountRequired()));
}

std::optional<double> CustomOrderPaymentFlow::parsedAmount() const { return amountReading().value; }

QString CustomOrderPaymentFlow::amountText() const { return payment_choice::money(currencyCode(), parsedAmount().value_or(0)); }

QString CustomOrderPaymentFlow::paidText() const {
    return paidAmount_ ? payment_choice::money(currencyCode(), *paidAmount_) : amountText();
}

QString CustomOrderPaymentFlow::exactAmountText() const {
    return payment_choice::exactMoney(currencyCode(), parsedAmount().value_or(0));
}

void CustomOrderPaymentFlow::setStep(CustomOrderPaymentStep step) {
    step_ = step;
    emit changed();
}

// Ends the flow on the failed step from wherever it stands. The poller is stopped first, so a
// failure found by another road leaves nothing polling behind it.
void CustomOrderPaymentFlow::fail(const QString& reason, bool outcomeUnknown) {
    poller_->stop();
    failureReason_ = reason;
    outcomeUnknown_ = outcomeUnknown;
    if (outcomeUnknown) MusicController::playInfo();
    else MusicController::playError();
    // Comes last: changed is emitted inside, and its listeners read the reason and the unknown
    // flag set above.
    setStep(CustomOrderPaymentStep::failed);
}

void CustomOrderPaymentFlow::succeed() {
    poller_->stop();
    earlier_.forget();
    paid_ = true;
    MusicController::playSuccess();
    setStep(CustomOrderPaymentStep::success);
}

// The one place that refuses a bad amount. The later steps read it again with 0 as the fallback
// and do not ask, so the typed amount has to stay valid once this step is passed.
void CustomOrderPaymentFlow::proceedToPaymentMethod() {
    if (step_ != CustomOrderPaymentStep::enterDetails) return;
    const AmountReading a = amountReading();
    if (!a.ok()) {
        CommunicationServices::showErrorToast(a.problem);
        return;
    }
    setStep(CustomOrderPaymentStep::selectPaymentMethod);
}

void CustomOrderPaymentFlow::selectMethod(CustomOrderPaymentMethod method) {
    if (step_ != CustomOrderPaymentStep::selectPaymentMethod) return;
    method_ = method;
    emit changed();
}

// Going back changes the step alone: the typed fields and the chosen method stay as they are.
void CustomOrderPaymentFlow::backToDetails() {
    if (step_ == CustomOrderPaymentStep::selectPaymentMethod) setStep(CustomOrderPaymentStep::enterDetails);
}

void CustomOrderPaymentFlow::backToMethods() {
    if (step_ == CustomOrderPaymentStep::enterPhone) setStep(CustomOrderPaymentStep::selectPaymentMethod);
}

void CustomOrderPaymentFlow::handlePaymentMethodSelected() {
    if (step_ != CustomOrderPaymentStep::selectPaymentMethod || !method_) return;
    switch (*method_) {
    case PaymentChoice::cash:
    case PaymentChoice::externalPayment:
        // Keeps the method the question is about. If cash is asked and another method is selected
        // before the answer, the answer still records cash.
        asking_ = method_;
        emit confirmRequested(*method_, exactAmountText());
        return;
    case PaymentChoice::mobileMoney:
        setStep(CustomOrderPaymentStep::enterPhone);
        return;
    case PaymentChoice::bankCard:
        if (!businessId_) {
            CommunicationServices::showErrorToast(translation().error());
            return;
        }
        // The step stays at selectPaymentMethod while the card checkout runs; cardSucceeded and
        // cardFailed rely on that to accept its result.
        emit cardRequested(parsedAmount().value_or(0), currencyCode(), QString::fromLatin1(kRecordPath),
                           std::make_shared<const Json>(cardBody()));
        return;
    }
}

// The question is cleared before anything is checked, so a second answer to it finds nothing to
// record. A "yes" that arrives after the step has changed is dropped as well.
void CustomOrderPaymentFlow::confirmAnswered(bool confirmed) {
    const auto asked = asking_;
    asking_.reset();
    if (!confirmed || !asked || step_ != CustomOrderPaymentStep::selectPaymentMethod) return;
    record(payment_choice::slug(*asked), trimmedOrNone(payerPhone_), false);
}

// The number given here becomes the payer's phone in the body; the payer phone from the details
// form is not used on this road.
void CustomOrderPaymentFlow::initiateMobileMoney(const QString& phoneText, const QString& callingCode) {
    if (step_ != CustomOrderPaymentStep::enterPhone) return;
    const QString phone = phoneText.trimmed();
    if (phone.isEmpty()) {
        CommunicationServices::showErrorToast(translation().pleaseEnterPhoneNumber());
        return;
    }
    // The length is counted after trimming the ends only: ten digits with a space in the middle
    // make 11 characters and are refused before preparePhoneNumber is tried.
    const auto prepared = phone.size() == 9 || phone.size() == 10 ? TextService().preparePhoneNumber(phone, callingCode)
                                                                   : std::nullopt;
    if (!prepared) {
        CommunicationServices::showErrorToast(QStringLiteral("Please enter a valid phone number"));
        return;
    }
    MusicController::playInfo();
    record(QStringLiteral("mobile_money"), prepared, true);
}

// Answers through done: at once, before returning, when the slug is cached, else when the list
// arrives. If the flow is destroyed in between, done is not called. One fetch fills the cache for
// all slugs, and a failed fetch leaves it empty, so the next call asks again.
void CustomOrderPaymentFlow::paymentMethodId(const QString& slug, std::function<void(std::optional<int64_t>, QString)> done) {
    if (methodIds_ && methodIds_->contains(slug)) return done(methodIds_->value(slug), QString());
    QPointer<CustomOrderPaymentFlow> self(this);
    PaymentMethod::getPaymentMethods(
        [self, slug, done](const PaymentMethod::ListResult& r) {
            if (!self) return;
            if (!r.ok()) return done(std::nullopt, r.error.isEmpty() ? QStringLiteral("Failed to load payment methods") : r.error);
            QHash<QString, int64_t> ids;
            for (const PaymentMethod& m : *r.methods) {
                if (!m.slug) continue;
                bool ok = false;
                const qlonglong id = m.id.value_or(QString()).trimmed().toLongLong(&ok);
                ids.insert(*m.slug, ok ? id : 0);
            }
            self->methodIds_ = ids;
            // Nothing is recorded without a real method.
            const int64_t id = ids.value(slug, 0);
            if (id <= 0) return done(std::nullopt, QStringLiteral("Payment method not available"));
            done(id, QString());
        },
        this);
}

// The common road of every method but the card. The step moves to initiatingPayment first because
// the lookup's answer is accepted only on that step, and that answer may come before
// paymentMethodId returns.
void CustomOrderPaymentFlow::record(const QString& slug, const std::optional<QString>& payerPhone, bool mobileMoney) {
    setStep(CustomOrderPaymentStep::initiatingPayment);
    if (!businessId_ || !order_.id) return fail(QStringLiteral("No business or custom order to record the payment for"));
    QPointer<CustomOrderPaymentFlow> self(this);
    paymentMethodId(slug, [self, slug, payerPhone, mobileMoney](std::optional<int64_t> id, QString why) {
        if (!self || !self->alive(CustomOrderPaymentStep::initiatingPayment)) return;
        if (!id) return self->fail(why);
        // Built once and carried by copy into the gate's callback, so a payment sent after the
        // question goes out with the same body the gate was given.
        const Json body = self->recordBody(*id, payerPhone);
        // Another amount or method while the payment sent before is unknown:
        // the person is asked before it goes out under a new key.
        const auto back = mobileMoney ? CustomOrderPaymentStep::enterPhone : CustomOrderPaymentStep::selectPaymentMethod;
        const bool sent = self->earlierGate_.pass(self->subject(), QString::fromLatin1(kRecordPath), body,
                                                  [self, body, mobileMoney, slug] {
                                                      if (self) self->sendRecord(body, mobileMoney, slug);
                                                  });
        if (!sent) {
            // The payment is held, not failed: the person returns to the step they came from, with
            // the phone step for mobile money and the methods for the rest.
            self->setStep(back);
            // Emitted after the step is back. A listener may answer inside this signal and start
            // the sending, and a setStep after it would then undo initiatingPayment.
            emit self->earlierPaymentUnconfirmed(self->exactAmountText());
        }
    });
}

// After closing, the held payment is dropped whatever the answer, so a late "yes" sends nothing.
void CustomOrderPaymentFlow::earlierPaymentAnswered(bool sendNew) {
    if (closed_) return earlierGate_.drop();
    earlierGate_.answer(subject(), sendNew);
}

// While a request or prompt is under way its own answer decides, and after success there is
// nothing left to change, so a check's result is ignored in those steps.
bool CustomOrderPaymentFlow::settledByCheck() const {
    return !closed_ && step_ != CustomOrderPaymentStep::initiatingPayment &&
           step_ != CustomOrderPaymentStep::waitingForPayment && step_ != CustomOrderPaymentStep::success;
}

// The held payment is dropped even when the step keeps the flow from changing: with the earlier
// one made, it must not go out on a later answer.
void CustomOrderPaymentFlow::earlierPaymentMade(const UnsettledPayments::CheckAnswer& check) {
    earlierGate_.drop();
    if (!settledByCheck()) return;
    // The payment made is the one sent before, for its own amount.
    paidAmount_ = check.amount();
    // Follows the amount on purpose: changed is emitted inside, and paidText then has to find the
    // earlier payment's amount instead of the typed one.
    succeed();
}

void CustomOrderPaymentFlow::earlierPaymentFailed(const UnsettledPayments::CheckAnswer& check) {
    earlierGate_.drop();
    if (!settledByCheck()) return;
    fail(check.messageToShow(translation().paymentFailed()));
}

void CustomOrderPaymentFlow::sendRecord(const Json& body, bool mobileMoney, const QString& slug) {
    // Needed again although record has set it: a payment released by the person's answer starts
    // from the methods or phone step, and the callback below drops any answer that does not find
    // initiatingPayment.
    setStep(CustomOrderPaymentStep::initiatingPayment);
    const QString route = QString::fromLatin1(kRecordPath);
    // Taken once, so the description shown for the payment and the post itself go under the same
    // subject.
    const PaymentSubject paid = subject();
    // The method as the person chose it, cash too: the earlier payment's
    // texts say how it was paid.
    UnsettledPayments::instance().show(paid, parsedAmount().value_or(0), currencyCode(),
                                       mobileMoney ? QStringLiteral("mobile_money") : slug);
    QPointer<CustomOrderPaymentFlow> self(this);
    // The record settles the payment also when the flow is gone; a prompt
    // on the phone stays open until its status settles it.
    UnsettledPayments::post(paid, route, body, [self, mobileMoney](const ApiResponse& r, const UnsettledPayments::Sent&) {
        if (!self || !self->alive(CustomOrderPaymentStep::initiatingPayment)) return;
        // Made only when the answer names the payment (recorded, or the
        // prompt to follow); no answer, a 5xx or a 2xx naming none may
        // still have been made, and is never said as failed.
        const ActionKey::Answer read = ActionKey::read(QString::fromLatin1(kRecordPath), r);
        switch (read.outcome) {
        case ActionKey::Outcome::refused:
            // A refusal is certain, so it fails without the unknown flag.
            return self->fail(r.messageToShow(mobileMoney ? translation().paymentInitiationFailed() : translation().error()));
        case ActionKey::Outcome::unknown:
            return self->fail(PaymentStatusPoller::unconfirmedReason(QStringLiteral("The custom order's payment stays pending.")), true);
        case ActionKey::Outcome::made: break;
        }
        // Made without a prompt means the payment is recorded and done, as with cash. With a
        // prompt, the id is kept and the poller decides between success and failure.
        if (!read.prompt) return self->succeed();
        const std::optional<int64_t> paymentId = read.prompt;
        self->paymentId_ = paymentId;
        // Remembered before polling starts, so the id is already there for retry if the wait ends
        // without an answer.
        self->earlier_.remember(*paymentId);
        self->setStep(CustomOrderPaymentStep::waitingForPayment);
        self->poller_->start(*paymentId);
    }, UnsettledPayments::Settling::byRouteAndPrompt());
}

CustomOrderPaymentFlow::Json CustomOrderPaymentFlow::recordBody(int64_t methodId, const std::optional<QString>& payerPhone) const {
    CustomOrderPayment::Record r;
    r.orderId = order_.id.value_or(0);
    r.businessId = businessId_.value_or(0);
    r.amount = parsedAmount().value_or(0);
    r.paymentMethodId = methodId;
    r.currencyId = currencyId();
    r.notes = trimmedOrNone(notes_);
    r.payerPhone = payerPhone;
    r.payerName = trimmedOrNone(payerName_);
    return CustomOrderPayment::recordBody(r);
}

// Unlike recordBody, this carries no payment method id and takes the payer's phone from the
// details form. Optional fields are left out when blank or unknown.
CustomOrderPaymentFlow::Json CustomOrderPaymentFlow::cardBody() const {
    Json b = Json::object();
    b["custom_order_id"] = order_.id.value_or(0);
    b["business_id"] = businessId_.value_or(0);
    b["amount"] = parsedAmount().value_or(0);
    if (const auto c = currencyId()) b["currency_id"] = *c;
    if (const auto n = trimmedOrNone(notes_)) b["notes"] = n->toStdString();
    if (const auto n = trimmedOrNone(payerName_)) b["payer_name"] = n->toStdString();
    if (const auto p = trimmedOrNone(payerPhone_)) b["payer_phone"] = p->toStdString();
    return b;
}

// A result counts only on the step the checkout was opened from. One that comes after closing, or
// after another road has moved the flow on, is ignored.
void CustomOrderPaymentFlow::cardSucceeded() {
    if (closed_ || step_ != CustomOrderPaymentStep::selectPaymentMethod) return;
    succeed();
}

void CustomOrderPaymentFlow::cardFailed(const QString& message) {
    if (closed_ || step_ != CustomOrderPaymentStep::selectPaymentMethod) return;
    fail(message);
}

// The step never left the methods, so telling the screen is enough to let the person choose again.
void CustomOrderPaymentFlow::cardCancelled() { emit changed(); }

// Clears the failure, but earlier_ keeps a prompt that timed out. Say prompt 41 did: the flow goes
// to initiatingPayment and looks at 41. If it was paid, the flow succeeds with 41; if it is still
// open, it waits for 41 again without a new record; otherwise the person is back at the methods.
// With nothing pending it goes to the methods at once.
void CustomOrderPaymentFlow::retry() {
    if (step_ != CustomOrderPaymentStep::failed) return;
    poller_->stop();
    failureReason_.reset();
    paymentId_.reset();
    outcomeUnknown_ = false;
    if (!earlier_.pending()) return setStep(CustomOrderPaymentStep::selectPaymentMethod);
    // The prompt that timed out may have been approved since: look first.
    setStep(CustomOrderPaymentStep::initiatingPayment);
    EarlierPaymentCheck::Roads roads;
    roads.start = [this] { setStep(CustomOrderPaymentStep::selectPaymentMethod); };
    roads.paid = [this](int64_t id, const PaymentStatusPoller::Answer&) {
        paymentId_ = id;
        succeed();
    };
    roads.stillOpen = [this](int64_t id) {
        paymentId_ = id;
        setStep(CustomOrderPaymentStep::waitingForPayment);
        poller_->start(id);
    };
    // The check gets alive as its test, so it can tell that the flow was closed or moved on while
    // it was looking.
    earlier_.beforeInitiation(this, [this] { return alive(CustomOrderPaymentStep::initiatingPayment); }, roads);
}

// Can be called more than once; the destructor calls it again. closed_ is not set back anywhere,
// so from here on alive is false for every step and pending answers change nothing.
void CustomOrderPaymentFlow::shutDown() {
    closed_ = true;
    if (poller_) poller_->stop();
}

}  // namespace app
