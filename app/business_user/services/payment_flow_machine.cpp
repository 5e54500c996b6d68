/*
 * Takes one membership fee or yearly subscription payment from loading what is owed to success or
 * failure, moving step_ along and emitting changed() for the screen to redraw. The mobile-money,
 * cash and external roads meet in beforeInitiation, which looks at a timed-out payment first, and
 * then in passEarlier, which holds a send back while an earlier one is unknown. The card road
 * passes beforeInitiation too, but then hands its body to the screen and waits for a card answer.
 * Handlers of late answers check closed_ and step_, so an answer that no longer fits the current
 * step changes nothing. bind() should come before begin(), because the request path and the
 * fallback currency use the business.
 */
#include "business_user/services/payment_flow_machine.h"

#include "services_and_utils/amount_input.h"
#include "services_and_utils/money_text.h"

#include "business/business.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/music_controller.h"
#include "services_and_utils/payment_status_poller.h"
#include "services_and_utils/support/text_service.h"

#include <nlohmann/json.hpp>

#include <QDate>
#include <QPointer>
#include <QLocale>

#include <cmath>

namespace app {

namespace {

// Puts the body in a shared constant copy, or gives a null pointer when there is no data. A body
// holding JSON null still gives a pointer, so callers test for both.
std::shared_ptr<const nlohmann::ordered_json> flowBodyOf(const ApiResponse& r) {
    return r.hasData() ? std::make_shared<const nlohmann::ordered_json>(r.data()) : nullptr;
}

// A real number from a value's text form; nullopt when it is not one.
std::optional<double> flowReal(const nlohmann::ordered_json& v) {
    if (v.is_number()) return v.get<double>();
    if (!v.is_string()) return std::nullopt;
    bool ok = false;
    const double d = QString::fromStdString(v.get<std::string>()).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// Stricter than flowReal: 12 and "12" give 12, but the JSON number 12.0 and the text "12.0" both
// give nullopt.
std::optional<int64_t> flowWhole(const nlohmann::ordered_json& v) {
    if (v.is_number_integer()) return v.get<int64_t>();
    if (!v.is_string()) return std::nullopt;
    bool ok = false;
    const qlonglong n = QString::fromStdString(v.get<std::string>()).trimmed().toLongLong(&ok);
    return ok ? std::optional<int64_t>(n) : std::nullopt;
}

// Null unless "business_user" is an object. succeed() accepts null, so a paid answer without a
// member still ends in success.
std::shared_ptr<const nlohmann::ordered_json> flowMemberOf(const PaymentStatusPoller::Answer& a) {
    if (!a.body || !a.body->is_object()) return nullptr;
    const auto& m = lenient::at(*a.body, "business_user");
    return m.is_object() ? std::make_shared<const nlohmann::ordered_json>(m) : nullptr;
}

// The fee's own currency, else the business's.
QString flowCurrency(const nlohmann::ordered_json& body, const Business* business) {
    const auto& c = lenient::at(body, "currency");
    const auto code = lenient::optTextAt(c, "code");
    return MoneyText::currency(code.value_or(QString()), MoneyText::currencyOf(business));
}

}  // namespace

// poller_ is created in the initializer list because earlier_ is built from it. That relies on
// poller_ being declared before earlier_ in the class, as members are initialized in declaration
// order.
PaymentFlowMachine::PaymentFlowMachine(MemberPaymentPerson person, QObject* parent)
    : QObject(parent), kind_(Kind::membership), person_(std::move(person)), poller_(new PaymentStatusPoller(this)) {
    connect(poller_, &PaymentStatusPoller::settled, this, [this](const PaymentStatusPoller::Answer& a) {
        // The poller may report after the flow was closed or has left the waiting step. Without
        // this check such a report could overwrite a final state.
        if (closed_ || step_ != PaymentFlowStep::waitingForPayment) return;
        // Paid or failed, the prompt is settled.
        UnsettledPayments::instance().statusRead(subject(), true);
        if (a.outcome == PaymentStatusPoller::Outcome::successful) {
            succeed(flowMemberOf(a));
        } else {
            fail(a.reasonForFailure.value_or(translation().paymentFailed()));
        }
    });
    connect(poller_, &PaymentStatusPoller::timedOut, this, [this] {
        if (closed_ || step_ != PaymentFlowStep::waitingForPayment) return;
        // The id is kept in earlier_ because retry() clears paymentId_. beforeInitiation later
        // uses it to look the payment up before another charge.
        if (paymentId_) earlier_.remember(*paymentId_);
        unconfirmed();
    });
}

// Delegates with a person who has no user id, then turns the flow into a subscription. The member
// is identified by businessUserId_ here, so the newcomer rules for membership must not be applied
// to this kind.
PaymentFlowMachine::PaymentFlowMachine(int64_t businessUserId, QString memberName, std::optional<QString> memberImage,
                                       QObject* parent)
    : PaymentFlowMachine(MemberPaymentPerson{std::nullopt, std::move(memberName), std::nullopt, std::move(memberImage)},
                         parent) {
    kind_ = Kind::subscription;
    businessUserId_ = businessUserId;
}

PaymentFlowMachine::~PaymentFlowMachine() { shutDown(); }

// Builds the key under which the unsettled record knows this payment: business, "fee", then who
// and year, such as "business_user 12:2030" or "user 7:2030". A newcomer has no id, so the trimmed
// lower-case name and the phone number stand in. The amount and the method are left out on purpose
// of the key, so changing either still meets the same unsettled payment.
PaymentSubject PaymentFlowMachine::subject() const {
    const int year = kind_ == Kind::subscription && subscriptionYear_ ? int(*subscriptionYear_) : QDate::currentDate().year();
    QString who;
    if (kind_ == Kind::subscription) who = QStringLiteral("business_user %1").arg(businessUserId_);
    else if (const auto uid = knownUserId()) who = QStringLiteral("user %1").arg(*uid);
    else who = QStringLiteral("new %1 %2").arg(person_.name.trimmed().toLower(), person_.phoneNumber.value_or(QString()));
    return PaymentSubject::of(businessId_.value_or(0), QStringLiteral("fee"), who + QLatin1Char(':') + QString::number(year));
}

// An id of 0 or below counts as none, which puts the person on the newcomer road for the amount,
// the limit, the subject and the request body.
std::optional<int64_t> PaymentFlowMachine::knownUserId() const {
    if (person_.userId && *person_.userId >= 1) return person_.userId;
    return std::nullopt;
}

void PaymentFlowMachine::bind(std::shared_ptr<const Business> business, std::optional<int64_t> businessId) {
    business_ = std::move(business);
    businessId_ = businessId;
    // A later bind() replaces the business but keeps a method already chosen, so a refresh of the
    // surroundings doesn't undo the person's selection.
    if (!method_) method_ = defaultMethod();
    bound_ = true;
    emit changed();
}

QString PaymentFlowMachine::businessName() const { return business_ && business_->name ? *business_->name : QString(); }

MemberPaymentMethod PaymentFlowMachine::defaultMethod() const {
    return payment_choice::firstEnabled(business_.get(), payment_choice::usualOrder(), PaymentChoice::mobileMoney);
}

QList<MemberPaymentMethod> PaymentFlowMachine::offeredMethods() const {
    return payment_choice::offered(business_.get(), payment_choice::usualOrder());
}

QString PaymentFlowMachine::moneyText(const QString& currency, double amount) {
    return payment_choice::money(currency, amount);
}

QString PaymentFlowMachine::money(double amount) const { return moneyText(currency_, amount); }

QString PaymentFlowMachine::exactMoney(double amount) const { return payment_choice::exactMoney(currency_, amount); }

// The loading step is left out because remaining_ is still unset then and would read as 0, showing
// a subscription as paid before its status arrived. Once loaded, a balance of 0 or less counts as
// paid even when the answer's own flag is false.
bool PaymentFlowMachine::isFullyPaid() const {
    // A balance of nothing is never charged: it shows as paid.
    return fullyPaid_ || (kind_ == Kind::subscription && step_ != PaymentFlowStep::loading && remaining_.value_or(0) <= 0);
}

// With an annual fee of 50,000 and a first-time amount of 80,000, a known user may part-pay up to
// 50,000 and a newcomer up to 80,000. A first-time amount that is unset or 0 falls back to the
// annual fee.
double PaymentFlowMachine::partPaymentLimit() const {
    if (kind_ == Kind::subscription) return remaining_.value_or(0);
    if (knownUserId()) return annualFee_;
    return firstTimeAmount_ && *firstTimeAmount_ > 0 ? *firstTimeAmount_ : annualFee_;
}

// A subscription charges the amount stored by selectFullAmount or validateCustomAmount, which is 0
// until one of them has run. A membership prefers the typed part amount and otherwise works out
// the full fee for this person.
double PaymentFlowMachine::amountToPay() const {
    if (kind_ == Kind::subscription) return subscriptionAmount_;
    if (!paysFull_ && customAmount_) return *customAmount_;
    // A newcomer's full fee is the first-time amount where the business sets one.
    if (!knownUserId() && firstTimeAmount_ && *firstTimeAmount_ > 0) return *firstTimeAmount_;
    return annualFee_;
}

void PaymentFlowMachine::setStep(PaymentFlowStep step) {
    // Stored before the signal, so a slot that reads step() sees the new value. Callers likewise
    // set their other fields before calling setStep.
    step_ = step;
    emit changed();
}

// Both a real failure and an unknown outcome end on the failed step; outcomeUnknown_ is what tells
// them apart for the screen and for retry(). The reason and the flag are set before setStep, since
// its signal makes the screen read them.
void PaymentFlowMachine::fail(const QString& reason, bool outcomeUnknown) {
    poller_->stop();
    failureReason_ = reason;
    outcomeUnknown_ = outcomeUnknown;
    if (outcomeUnknown) MusicController::playInfo();
    else MusicController::playError();
    setStep(PaymentFlowStep::failed);
}

void PaymentFlowMachine::unconfirmed() {
    fail(PaymentStatusPoller::unconfirmedReason(kind_ == Kind::membership ? QStringLiteral("The membership stays pending.")
                                                                          : QStringLiteral("The subscription stays pending.")),
         true);
}

// Forgets the timed-out payment, so a later start has nothing left to look up. A null member
// leaves memberRecord_ as it was instead of clearing it.
void PaymentFlowMachine::succeed(std::shared_ptr<const Json> member) {
    poller_->stop();
    earlier_.forget();
    if (member) memberRecord_ = std::move(member);
    MusicController::playSuccess();
    setStep(PaymentFlowStep::success);
}

void PaymentFlowMachine::begin() {
    setStep(PaymentFlowStep::loading);
    if (kind_ == Kind::membership) {
        // Without a business id the path carries the word "null" and the request is still sent; an
        // answer that isn't a success closes the flow through onFeeAnswer.
        const QString path = QStringLiteral("businesses/%1/subscription-fee")
                                 .arg(businessId_ ? QString::number(*businessId_) : QStringLiteral("null"));
        ApiService(this).get(path, [this](const ApiResponse& r) { onFeeAnswer(r); });
    } else {
        ApiService(this).get(QStringLiteral("business_users/%1/subscription-status").arg(businessUserId_),
                             [this](const ApiResponse& r) { onStatusAnswer(r); });
    }
}

void PaymentFlowMachine::onFeeAnswer(const ApiResponse& r) {
    if (closed_) return;
    const auto body = flowBodyOf(r);
    // A failed load closes the whole flow instead of going to the failed step, because retry()
    // leads to the method choice and there would be no fee to pay.
    if (!r.succeeded() || !body || body->is_null()) {
        CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Failed to fetch subscription fee")));
        emit closeRequested({});
        return;
    }
    if (!body->is_object()) {
        CommunicationServices::showErrorToast(QStringLiteral("Error: the fee answer is not an object"));
        emit closeRequested({});
        return;
    }
    const auto& fee = lenient::at(*body, "annual_subscription_fee");
    annualFee_ = fee.is_null() ? 0 : flowReal(fee).value_or(0);
    const auto& first = lenient::at(*body, "first_time_annual_sub_amount");
    // A null first-time amount becomes 0 and unreadable text becomes nullopt. Both mean "not set"
    // to amountToPay and partPaymentLimit, which ask for a value above 0.
    firstTimeAmount_ = first.is_null() ? std::optional<double>(0) : flowReal(first);
    currency_ = flowCurrency(*body, business_.get());
    setStep(PaymentFlowStep::showFee);
}

void PaymentFlowMachine::onStatusAnswer(const ApiResponse& r) {
    if (closed_) return;
    const auto body = flowBodyOf(r);
    if (!r.succeeded() || !body || body->is_null()) {
        CommunicationServices::showErrorToast(r.messageToShow(translation().failedToFetchSubscriptionStatus()));
        emit closeRequested({});
        return;
    }
    if (!body->is_object()) {
        CommunicationServices::showErrorToast(QStringLiteral("Error: the status answer is not an object"));
        emit closeRequested({});
        return;
    }
    annualFee_ = flowReal(lenient::at(*body, "annual_fee")).value_or(0);
    paidThisYear_ = flowReal(lenient::at(*body, "amount_paid_this_year")).value_or(0);
    remaining_ = flowReal(lenient::at(*body, "remaining_balance")).value_or(0);
    lastPaymentDate_ = lenient::optTextAt(*body, "last_payment_date");
    subscriptionYear_ = flowWhole(lenient::at(*body, "subscription_year"));
    const auto& paid = lenient::at(*body, "is_fully_paid");
    // Counts only a real boolean true; the text "true" or the number 1 leaves it false, and
    // isFullyPaid then decides by the balance.
    fullyPaid_ = paid.is_boolean() && paid.get<bool>();
    currency_ = flowCurrency(*body, business_.get());
    setStep(PaymentFlowStep::showFee);
}

void PaymentFlowMachine::selectFullAmount() {
    if (kind_ == Kind::subscription) {
        if (isFullyPaid()) return;
        // Fixes the amount at this moment; the request bodies and amountToPay read
        // subscriptionAmount_ and not the balance.
        subscriptionAmount_ = remaining_.value_or(0);
    }
    paysFull_ = true;
    // A part amount typed earlier has to go, so the membership body carries no "amount" key and
    // the payment stands for the full fee.
    customAmount_.reset();
    setStep(PaymentFlowStep::selectPaymentMethod);
}

void PaymentFlowMachine::goToCustomAmount() {
    if (kind_ == Kind::subscription && isFullyPaid()) return;
    amountError_.reset();
    setStep(PaymentFlowStep::enterCustomAmount);
}

void PaymentFlowMachine::amountEdited() {
    // Only the first edit after an error emits changed(); further typing causes no redraw from
    // here.
    if (!amountError_) return;
    amountError_.reset();
    emit changed();
}

AmountRules PaymentFlowMachine::amountRules() const {
    const QString invalid = translation().pleaseEnterValidAmount();
    return AmountRules::money(currency_).positive().saying(invalid, invalid);
}

void PaymentFlowMachine::validateCustomAmount(const QString& text) {
    // The one amount reading: an empty field or 0 keeps this form's words;
    // an exponent, a sign or a figure past the ceiling its own sentence.
    const AmountReading typed = readAmount(text, amountRules());
    if (!typed.value) {
        // A reading can be fine and still hold no value, as with an empty field. It has no problem
        // text of its own then, so the general message is used.
        amountError_ = typed.ok() ? translation().pleaseEnterValidAmount() : typed.problem;
        emit changed();
        return;
    }
    const double v = *typed.value;
    const double limit = partPaymentLimit();
    // The limit itself is allowed: with 50,000 left, 50,000 passes and 50,001 is refused. A limit
    // of 0 means different things by kind: a subscription with nothing left refuses any positive
    // amount, while a membership without a known fee has no upper bound.
    if ((kind_ == Kind::subscription || limit > 0) && v > limit) {
        amountError_ = translation().amountExceedsRemaining();
        emit changed();
        return;
    }
    amountError_.reset();
    paysFull_ = false;
    customAmount_ = v;
    if (kind_ == Kind::subscription) subscriptionAmount_ = v;
    setStep(PaymentFlowStep::selectPaymentMethod);
}

void PaymentFlowMachine::selectMethod(MemberPaymentMethod method) {
    method_ = method;
    emit changed();
}

// Works from the three input steps alone. While a payment is being sent or waited for, the call
// does nothing, so the flow can't be led to a second payment by going back.
void PaymentFlowMachine::back() {
    if (step_ == PaymentFlowStep::enterCustomAmount || step_ == PaymentFlowStep::selectPaymentMethod ||
        step_ == PaymentFlowStep::enterPhone)
        setStep(PaymentFlowStep::showFee);
}

void PaymentFlowMachine::continueWithMethod() {
    if (step_ != PaymentFlowStep::selectPaymentMethod || !method_) return;
    switch (*method_) {
    case MemberPaymentMethod::mobileMoney:
        setStep(PaymentFlowStep::enterPhone);
        return;
    case MemberPaymentMethod::cash:
    case MemberPaymentMethod::externalPayment:
        // Remembers the method the question is about, so a change of method_ while the question is
        // open doesn't alter what gets sent. The step stays at selectPaymentMethod, which
        // confirmAnswered requires.
        asking_ = *method_;
        emit confirmRequested(*method_, exactMoney(amountToPay()));
        return;
    case MemberPaymentMethod::bankCard:
        if (!businessId_) {
            CommunicationServices::showErrorToast(QStringLiteral("Business not found"));
            return;
        }
        beforeInitiation([this] {
            // The card page runs while this flow stays on selectPaymentMethod; cardSucceeded and
            // cardFailed accept an answer only on that step.
            emit cardPaymentRequested(amountToPay(), currency_, initiationPath(), std::make_shared<const Json>(cardBaseBody()));
        });
        return;
    }
}

void PaymentFlowMachine::confirmAnswered(bool confirmed) {
    const auto asked = asking_;
    // Cleared before anything else, so a second answer to the same question finds nothing asked
    // and can't send the payment twice.
    asking_.reset();
    if (!confirmed || !asked || step_ != PaymentFlowStep::selectPaymentMethod) return;
    const QString slug = *asked == MemberPaymentMethod::cash ? QStringLiteral("cash") : QStringLiteral("external_payment");
    beforeInitiation([this, slug] { sendRecorded(slug); });
}

void PaymentFlowMachine::initiateMobileMoney(const QString& phoneText, const QString& callingCode) {
    if (step_ != PaymentFlowStep::enterPhone) return;
    const QString phone = phoneText.trimmed();
    if (phone.isEmpty()) {
        CommunicationServices::showErrorToast(translation().pleaseEnterPhoneNumber());
        return;
    }
    // Counts the characters of the trimmed local number, before the calling code is dealt with: 9
    // or 10 pass, 8 or 11 are refused.
    if (phone.size() < 9 || phone.size() > 10) {
        CommunicationServices::showErrorToast(QStringLiteral("Please enter a valid phone number"));
        return;
    }
    const auto prepared = TextService().preparePhoneNumber(phone, callingCode);
    if (!prepared) {
        CommunicationServices::showErrorToast(QStringLiteral("Please enter a valid phone number"));
        return;
    }
    beforeInitiation([this, number = *prepared] { sendMobileMoney(number); });
}

// Runs start at once when no timed-out payment is remembered. Otherwise the lookup picks one of
// three roads: go on with start, finish as paid, or wait for the earlier payment again.
void PaymentFlowMachine::beforeInitiation(std::function<void()> start) {
    if (!earlier_.pending()) return start();
    // The payment that timed out may still be approved: look at it first.
    setStep(PaymentFlowStep::initiatingPayment);
    EarlierPaymentCheck::Roads roads;
    roads.start = [this, start] {
        // The step must be selectPaymentMethod again before start runs, since the lookup had moved
        // it to initiatingPayment and the card answers are dropped on any other step.
        step_ = PaymentFlowStep::selectPaymentMethod;
        start();
    };
    roads.paid = [this](int64_t, const PaymentStatusPoller::Answer& a) { succeed(flowMemberOf(a)); };
    roads.stillOpen = [this](int64_t earlier) {
        // Still open: wait for it again instead of charging twice.
        paymentId_ = earlier;
        setStep(PaymentFlowStep::waitingForPayment);
        poller_->start(earlier);
    };
    // The condition turns false once the flow is closed or has moved to another step, so the
    // lookup can tell that its result is no longer wanted.
    earlier_.beforeInitiation(this, [this] { return !closed_ && step_ == PaymentFlowStep::initiatingPayment; }, roads);
}

// "amount" is added for a part payment only; a full payment leaves it out. A known user is then
// named by "user_id" alone, while a newcomer travels with their details, where an empty email or
// phone number is left out instead of sent as an empty string.
void PaymentFlowMachine::commonMembershipKeys(Json& body, bool withAmount) const {
    if (withAmount && !paysFull_ && customAmount_) body["amount"] = *customAmount_;
    if (const auto uid = knownUserId()) {
        body["user_id"] = *uid;
        return;
    }
    body["name"] = person_.name.toStdString();
    if (person_.email && !person_.email->isEmpty()) body["email"] = person_.email->toStdString();
    if (person_.phoneNumber && !person_.phoneNumber->isEmpty())
        body["user_phone_number"] = person_.phoneNumber->toStdString();
    if (person_.gender) body["gender"] = person_.gender->toStdString();
    if (person_.providedProfileImage) body["provided_profile_image"] = person_.providedProfileImage->toStdString();
    if (person_.providedImage) body["provided_image"] = person_.providedImage->toStdString();
    if (person_.referees && person_.referees->is_array() && !person_.referees->empty()) body["referees"] = *person_.referees;
}

// No id becomes JSON null, so "business_id" is present in the body either way.
static nlohmann::ordered_json flowBusinessId(const std::optional<int64_t>& id) {
    return id ? nlohmann::ordered_json(*id) : nlohmann::ordered_json();
}

QString PaymentFlowMachine::initiationPath() const {
    return kind_ == Kind::membership ? QStringLiteral("business_users/initiate-membership-payment")
                                     : QStringLiteral("business_users/initiate-subscription-payment");
}

PaymentFlowMachine::Json PaymentFlowMachine::cardBaseBody() const {
    Json body = Json::object();
    body["business_id"] = flowBusinessId(businessId_);
    if (kind_ == Kind::subscription) {
        body["business_user_id"] = businessUserId_;
        body["amount"] = subscriptionAmount_;
    } else {
        commonMembershipKeys(body, true);
    }
    return body;
}

// "phone_number" is the number that pays and may differ from "user_phone_number", the newcomer's
// own, which commonMembershipKeys adds.
PaymentFlowMachine::Json PaymentFlowMachine::mobileMoneyBody(const QString& phoneNumber) const {
    Json body = Json::object();
    body["business_id"] = flowBusinessId(businessId_);
    if (kind_ == Kind::subscription) {
        body["business_user_id"] = businessUserId_;
        body["phone_number"] = phoneNumber.toStdString();
        body["amount"] = subscriptionAmount_;
    } else {
        body["phone_number"] = phoneNumber.toStdString();
        commonMembershipKeys(body, true);
    }
    return body;
}

PaymentFlowMachine::Json PaymentFlowMachine::recordedPaymentBody(const QString& slug) const {
    Json body = Json::object();
    body["business_id"] = flowBusinessId(businessId_);
    if (kind_ == Kind::subscription) {
        body["business_user_id"] = businessUserId_;
        body["amount"] = subscriptionAmount_;
    } else {
        commonMembershipKeys(body, true);
    }
    body["payment_method_slug"] = slug.toStdString();
    return body;
}

// True means the gate let the payment through. On false the payment is held, the flow returns to
// the step given in back, and the screen is told to ask; earlierPaymentAnswered then passes the
// person's answer to the gate.
bool PaymentFlowMachine::passEarlier(const Json& body, PaymentFlowStep back, std::function<void()> send) {
    // Another amount or method while the payment sent before is unknown:
    // the person is asked before it goes out under a new key.
    if (earlierGate_.pass(subject(), initiationPath(), body, std::move(send))) return true;
    setStep(back);
    emit earlierPaymentUnconfirmed(exactMoney(amountToPay()));
    return false;
}

void PaymentFlowMachine::earlierPaymentAnswered(bool sendNew) {
    // After closing, the held payment is dropped whatever the answer was, so a late yes can't send
    // money from a closed flow.
    if (closed_) return earlierGate_.drop();
    earlierGate_.answer(subject(), sendNew);
}

// The failed step is not excluded, so a payment first shown as unconfirmed can still turn into
// success, or into a definite failure, when a check brings its answer.
bool PaymentFlowMachine::settledByCheck() const {
    return !closed_ && step_ != PaymentFlowStep::initiatingPayment && step_ != PaymentFlowStep::waitingForPayment &&
           step_ != PaymentFlowStep::success;
}

void PaymentFlowMachine::earlierPaymentMade(const UnsettledPayments::CheckAnswer& check) {
    // Dropped even when the check no longer changes the step: the earlier payment is now decided,
    // and the one held back because of it must not go out afterwards.
    earlierGate_.drop();
    if (!settledByCheck()) return;
    // The member the recorded fee named, or the one its paid prompt names.
    std::shared_ptr<const Json> member;
    if (check.read.namedBy == QLatin1String("business_user")) member = check.read.named;
    else if (check.answer && lenient::at(*check.answer, "business_user").is_object())
        member = std::make_shared<const Json>(lenient::at(*check.answer, "business_user"));
    succeed(member);
}

void PaymentFlowMachine::earlierPaymentFailed(const UnsettledPayments::CheckAnswer& check) {
    earlierGate_.drop();
    if (!settledByCheck()) return;
    fail(check.messageToShow(QStringLiteral("Payment failed")));
}

void PaymentFlowMachine::sendMobileMoney(const QString& phoneNumber) {
    const Json body = mobileMoneyBody(phoneNumber);
    // The body is built once and captured, so what the gate compares and what is finally posted
    // are the same, even if the person's choices change while the question is open.
    passEarlier(body, PaymentFlowStep::enterPhone, [this, body] { postMobileMoney(body); });
}

void PaymentFlowMachine::postMobileMoney(const Json& body) {
    MusicController::playInfo();
    setStep(PaymentFlowStep::initiatingPayment);
    const PaymentSubject paid = subject();
    UnsettledPayments::instance().show(paid, amountToPay(), currency_, QStringLiteral("mobile_money"));
    // The answer can arrive after this object is deleted. QPointer turns null then, where a
    // captured this would dangle.
    QPointer<PaymentFlowMachine> self(this);
    // The record settles the payment also when the flow is gone; a prompt
    // on the phone stays open until its status settles it.
    UnsettledPayments::post(
        paid, initiationPath(), body,
        [self](const ApiResponse& r, const UnsettledPayments::Sent&) {
            if (!self || self->closed_ || self->step_ != PaymentFlowStep::initiatingPayment) return;
            // Made only when the answer names the member or the payment to
            // follow; otherwise it may have gone out, and is not confirmed.
            const ActionKey::Answer read = ActionKey::read(self->initiationPath(), r);
            switch (read.outcome) {
            case ActionKey::Outcome::refused: return self->fail(r.messageToShow(translation().paymentInitiationFailed()));
            case ActionKey::Outcome::unknown: return self->unconfirmed();
            case ActionKey::Outcome::made: break;
            }
            // Without a prompt there is nothing to poll, so the payment is complete already. With
            // one, "made" means only that the request reached the payer, and the poller decides
            // the end.
            if (!read.prompt) return self->succeed(read.namedBy == QLatin1String("business_user") ? read.named : nullptr);
            const Json& answer = AnswerReader::createdRecord(r).value();
            self->remaining_ = flowReal(lenient::at(answer, "remaining_balance"));
            // Set before the step changes and the poller starts, because a timeout needs the id to
            // remember the payment.
            self->paymentId_ = read.prompt;
            self->setStep(PaymentFlowStep::waitingForPayment);
            self->poller_->start(*self->paymentId_);
        },
        UnsettledPayments::Settling::byRouteAndPrompt());
}

void PaymentFlowMachine::sendRecorded(const QString& slug) {
    const Json body = recordedPaymentBody(slug);
    passEarlier(body, PaymentFlowStep::selectPaymentMethod, [this, body] { postRecorded(body); });
}

void PaymentFlowMachine::postRecorded(const Json& body) {
    MusicController::playInfo();
    setStep(PaymentFlowStep::initiatingPayment);
    UnsettledPayments::instance().show(subject(), amountToPay(), currency_, lenient::textAt(body, "payment_method_slug"));
    QPointer<PaymentFlowMachine> self(this);
    // The record settles the payment also when the flow is gone.
    UnsettledPayments::post(subject(), initiationPath(), body, [self](const ApiResponse& r, const UnsettledPayments::Sent& sent) {
        if (!self || self->closed_ || self->step_ != PaymentFlowStep::initiatingPayment) return;
        // A recorded payment is done when its answer names the member; no
        // answer, a 5xx or a 2xx naming nothing may have recorded it all the
        // same, and is not confirmed.
        switch (sent.outcome) {
        case ActionKey::Outcome::refused: return self->fail(r.messageToShow(QStringLiteral("Payment failed")));
        case ActionKey::Outcome::unknown: return self->unconfirmed();
        case ActionKey::Outcome::made: break;
        }
        const AnswerReader answer = AnswerReader::createdRecord(r);
        const auto& member = lenient::at(answer.value(), "business_user");
        if (member.is_object()) {
            self->succeed(std::make_shared<const Json>(member));
        } else {
            // No member came back, but the payment counts as made. A membership keeps the balance
            // from the answer so the screen can show what is still owed.
            if (self->kind_ == Kind::membership) self->remaining_ = flowReal(lenient::at(answer.value(), "remaining_balance"));
            self->succeed(nullptr);
        }
    });
}

// The card page gives no member record, so memberRecordUserId() yields nothing after a card
// payment unless a record was stored before.
void PaymentFlowMachine::cardSucceeded() {
    if (closed_ || step_ != PaymentFlowStep::selectPaymentMethod) return;
    succeed(nullptr);
}

void PaymentFlowMachine::cardFailed(const QString& message) {
    if (closed_ || step_ != PaymentFlowStep::selectPaymentMethod) return;
    fail(message);
}

// Cancelling leaves the step, method and amount as they are, so another method can be picked
// straight away.
void PaymentFlowMachine::cardCancelled() { emit changed(); }

void PaymentFlowMachine::retry() {
    if (step_ != PaymentFlowStep::failed) return;
    poller_->stop();
    failureReason_.reset();
    paymentId_.reset();
    // Copied before the reset, because the flag must be cleared for the next attempt but still
    // decides the road taken here.
    const bool unknown = outcomeUnknown_;
    outcomeUnknown_ = false;
    // A payment whose outcome is not known is looked at before anything else.
    if (unknown && earlier_.pending()) return beforeInitiation([this] { setStep(PaymentFlowStep::selectPaymentMethod); });
    setStep(PaymentFlowStep::selectPaymentMethod);
}

// Also run by the destructor, so it must bear being called twice. The poller is a QObject child
// and is deleted after the destructor body, so it can still be stopped there.
void PaymentFlowMachine::shutDown() {
    closed_ = true;
    if (poller_) poller_->stop();
}

std::optional<int64_t> PaymentFlowMachine::memberRecordUserId() const {
    if (!memberRecord_) return std::nullopt;
    const auto& v = lenient::at(*memberRecord_, "user_id");
    if (v.is_null()) return std::nullopt;
    // The id may come as a number or as text: 7 and "7" both give 7, while 0, a negative id or
    // unreadable text gives none.
    const int64_t id = flowWhole(v).value_or(0);
    return id >= 1 ? std::optional<int64_t>(id) : std::nullopt;
}

}  // namespace app
