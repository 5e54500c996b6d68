/*
 * Runs one check-in payment from choosing a method to a final success or failure. proceed()
 * branches on the method: mobile money, cash and outside payments build a request body, pass the
 * gate for an earlier unconfirmed check-in and are then posted, while a card is handed out through
 * a signal and comes back through the card* methods. Replies end in succeed(), fail() or
 * unconfirmed(), except that a named mobile money prompt first goes to the poller. step_ and
 * closed_ are the shared state that late callbacks check before they change anything, and
 * setStep() announces each move. bind() should come before the actions, since it supplies the
 * business, its id and the operator's session that the bodies are built from.
 */
#include "gaming_session/new_gaming_session/gaming_session_payment_flow.h"

#include "business/business.h"
#include "currency/currency_model.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/scanning/customer_card_service.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/music_controller.h"
#include "services_and_utils/payment_status_poller.h"
#include "services_and_utils/pos_operator_attribution.h"
#include "services_and_utils/support/text_service.h"
#include "users/user_model.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QDebug>
#include <QPointer>
#include <QTimer>

namespace app {

namespace gaming_payment_flow {

using Json = nlohmann::ordered_json;

// A whole number from a value's text form; none when it is not one.
std::optional<int64_t> wholeOf(const Json& v) {
    if (v.is_null()) return std::nullopt;
    bool ok = false;
    // The whole text must be a number that fits 64 bits: "42 " gives 42 after trimming, while
    // "4.5", "" or an overflowing value gives none.
    const qlonglong n = lenient::toText(v).trimmed().toLongLong(&ok);
    return ok ? std::optional<int64_t>(n) : std::nullopt;
}

// A missing id is written as an explicit null, so the key is still present in the body.
Json optionalId(const std::optional<int64_t>& id) { return id ? Json(*id) : Json(nullptr); }

// The order in which the methods are shown. defaultMethod() has its own order of preference, with
// cash before the card, so changing one does not change the other.
constexpr PaymentChoice kTileOrder[] = {PaymentChoice::mobileMoney, PaymentChoice::bankCard, PaymentChoice::cash,
                                         PaymentChoice::externalPayment};

}  // namespace gaming_payment_flow

using namespace gaming_payment_flow;

// The poller is made in the initialiser list because earlier_ takes its pointer in a default
// initialiser. Members are initialised in the order they are declared, so poller_ must stay
// declared before earlier_.
GamingSessionPaymentFlow::GamingSessionPaymentFlow(GamingPaymentInputs inputs, QObject* parent)
    : QObject(parent), in_(std::move(inputs)), country_(CountryList::defaultSelectedCountry()),
      poller_(new PaymentStatusPoller(this)) {
    // With `this` as the timer's context, a pending wait is dropped when the flow is destroyed.
    // setWait() can replace this function.
    wait_ = [this](std::chrono::milliseconds delay, std::function<void()> then) {
        QTimer::singleShot(delay, this, std::move(then));
    };
    connect(poller_, &PaymentStatusPoller::settled, this, [this](const PaymentStatusPoller::Answer& a) {
        // An answer that arrives after the flow closed or left the waiting step is ignored, so it
        // cannot overwrite a newer step.
        if (!alive(GamingPaymentStep::waitingForPayment)) return;
        earlier_.forget();
        // Paid or failed, the prompt is settled.
        UnsettledPayments::instance().statusRead(subject(), true);
        // A body without a session id still counts as paid; succeed() then reads the id from the
        // payment's status. An outcome other than successful ends as a failure.
        if (a.outcome == PaymentStatusPoller::Outcome::successful)
            return succeed(a.body ? wholeOf(lenient::at(*a.body, "gaming_session_id")) : std::nullopt, true);
        fail(a.reasonForFailure.value_or(translation().paymentFailed()));
    });
    connect(poller_, &PaymentStatusPoller::timedOut, this, [this] {
        if (!alive(GamingPaymentStep::waitingForPayment)) return;
        // The id is kept in earlier_ as well as in paymentId_, because retry() clears paymentId_
        // and must still be able to look at this prompt.
        if (paymentId_) earlier_.remember(*paymentId_);
        unconfirmed();
    });
    // The phone on record fills the field once.
    const auto [digits, country] = prefill(in_.guestPhone ? in_.guestPhone : in_.businessUser.getPhone());
    phone_ = digits;
    // When prefill() names no country, the default one set in the initialiser list stays.
    if (country) country_ = *country;
}

// The poller is a child object, deleted only by the QObject base destructor after this body has
// run, so it can still be stopped here.
GamingSessionPaymentFlow::~GamingSessionPaymentFlow() { shutDown(); }

// Only a phone that starts with "+" is taken apart. Other text goes into the field unchanged and
// names no country.
std::pair<QString, std::optional<Country>> GamingSessionPaymentFlow::prefill(const std::optional<QString>& phone) {
    if (!phone || phone->isEmpty()) return {QString(), std::nullopt};
    if (!phone->startsWith(QLatin1Char('+'))) return {*phone, std::nullopt};
    QString digits;
    for (const QChar c : *phone)
        if (c.isDigit()) digits += c;
    // Three digits or fewer can be little more than a calling code, so "+256" leaves the field
    // empty.
    if (digits.size() <= 3) return {QString(), std::nullopt};
    // Split by the longest calling code that matches; the digits stay whole.
    if (const auto split = CountryList::splitPhoneDigits(digits)) return {split->localNumber, split->country};
    // No calling code matched, so the field gets all the digits, without the "+" and separators.
    return {digits, std::nullopt};
}

// May be called again at each change of the surroundings. The business is shared, but session and
// entity are plain pointers that are not owned: they must stay valid while the flow uses them, or
// be replaced by another call.
void GamingSessionPaymentFlow::bind(std::shared_ptr<const Business> business, std::optional<int64_t> businessId,
                                    const PosSessionProvider* session, const EntityManagement* entity) {
    business_ = std::move(business);
    businessId_ = businessId;
    session_ = session;
    entity_ = entity;
    const Business* b = business_.get();
    // The first call picks the default method. Later calls keep the person's choice as long as
    // mobile money is enabled, so a refresh of the business does not undo a selection.
    if (!bound_) {
        method_ = defaultMethod(b);
    } else if (!payment_choice::enabled(b, PaymentChoice::mobileMoney)) {
        // A later reading changes the choice only when mobile money went off.
        const auto offered = payment_choice::offered(b, {PaymentChoice::cash, PaymentChoice::bankCard, PaymentChoice::externalPayment});
        // With nothing offered the method stays as it was, since first() needs a list that is not
        // empty.
        if (!offered.isEmpty()) method_ = offered.first();
    }
    bound_ = true;
    emit changed();
}

// Built anew at each call from the person and today's local date, so the same person gets a new
// subject the next day. Member 42 gives "member 42:" followed by the ISO date; a guest is told
// apart by name, lower-cased and trimmed, and phone.
PaymentSubject GamingSessionPaymentFlow::subject() const {
    const auto& p = in_.businessUser;
    QString who;
    // An id of zero or below does not identify anyone, so such a person is keyed like a guest.
    if (p.id && *p.id > 0) who = QStringLiteral("member %1").arg(*p.id);
    else who = QStringLiteral("guest %1 %2").arg(displayName().trimmed().toLower(), guestPhoneOnRecord().value_or(QString()));
    return PaymentSubject::of(businessId_.value_or(0), QStringLiteral("check_in"),
                              who + QLatin1Char(':') + QDate::currentDate().toString(Qt::ISODate));
}

PaymentMethodType GamingSessionPaymentFlow::defaultMethod(const Business* b) {
    return payment_choice::firstEnabled(
        b, {PaymentChoice::mobileMoney, PaymentChoice::cash, PaymentChoice::bankCard, PaymentChoice::externalPayment},
        PaymentChoice::mobileMoney);
}

QList<PaymentMethodType> GamingSessionPaymentFlow::offeredMethods() const {
    QList<PaymentMethodType> out;
    for (PaymentChoice c : kTileOrder)
        if (payment_choice::enabled(business_.get(), c)) out << c;
    return out;
}

// The fallback text is more than a label: addGuest() sends it as the guest's name and subject()
// puts it into a guest's key, so changing it changes both.
QString GamingSessionPaymentFlow::displayName() const {
    if (!in_.businessUser.name.isEmpty()) return in_.businessUser.name;
    if (in_.businessUser.user && !in_.businessUser.user->name.isEmpty()) return in_.businessUser.user->name;
    return QStringLiteral("No name");
}

// Empty text counts as no phone, so callers need to test only the optional.
std::optional<QString> GamingSessionPaymentFlow::guestPhoneOnRecord() const {
    const auto p = in_.guestPhone ? in_.guestPhone : in_.businessUser.getPhone();
    return p && !p->isEmpty() ? p : std::nullopt;
}

QString GamingSessionPaymentFlow::money(double amount) const { return payment_choice::money(in_.currency, amount); }
QString GamingSessionPaymentFlow::exactMoney(double amount) const { return payment_choice::exactMoney(in_.currency, amount); }

std::optional<QString> GamingSessionPaymentFlow::sessionCode() const {
    if (!gamingSessionId_) return std::nullopt;
    // The id is a whole number, so it needs no JSON escaping and the text can be put together
    // directly.
    return QStringLiteral("{\"type\":\"session\",\"id\":\"%1\"}").arg(*gamingSessionId_);
}

// Directly connected listeners run inside the emit, so fields that the new step shows, such as
// failureReason_ or gamingSessionId_, must be set before this is called.
void GamingSessionPaymentFlow::setStep(GamingPaymentStep step) {
    step_ = step;
    emit changed();
}

// Does not check the current step; callers do that first. The flag is overwritten at each call, so
// a plain failure after an unconfirmed one clears the doubt, and settledByCheck() then stops
// accepting answers.
void GamingSessionPaymentFlow::fail(const QString& reason, bool outcomeUnknown) {
    poller_->stop();
    failureReason_ = reason;
    outcomeUnknown_ = outcomeUnknown;
    if (outcomeUnknown) MusicController::playInfo();
    else MusicController::playError();
    setStep(GamingPaymentStep::failed);
}

void GamingSessionPaymentFlow::unconfirmed() {
    fail(PaymentStatusPoller::unconfirmedReason(QStringLiteral("The check-in stays pending.")), true);
}

// Success is shown at once, even without a session id; the id is fetched behind it and announced
// by another changed(). Callers that have a payment id must store it in paymentId_ first, because
// the fetch reads the status by that id.
void GamingSessionPaymentFlow::succeed(std::optional<int64_t> sessionId, bool fetchWhenMissing) {
    poller_->stop();
    earlier_.forget();
    gamingSessionId_ = sessionId;
    MusicController::playSuccess();
    setStep(GamingPaymentStep::success);
    if (!gamingSessionId_ && fetchWhenMissing && paymentId_) {
        fetchingSessionId_ = true;
        emit changed();
        fetchSessionId(1);
    }
}

// Each try waits kSessionIdDelay first, so with 2000 ms and 3 tries the reads start no earlier
// than 2, 4 and 6 seconds after success. Giving up leaves the step at success with no session id,
// and sessionCode() stays none.
void GamingSessionPaymentFlow::fetchSessionId(int tryNumber) {
    QPointer<GamingSessionPaymentFlow> self(this);
    wait_(kSessionIdDelay, [self, tryNumber] {
        // A function put in by setWait() need not know the flow's lifetime, so the pointer is
        // checked here as well as after the request.
        if (!self || self->closed_ || !self->paymentId_) return;
        ApiService(self).get(QStringLiteral("payments/%1/status").arg(*self->paymentId_), [self, tryNumber](const ApiResponse& r) {
            if (!self || self->closed_) return;
            if (r.gotNoAnswer() && r.error()) qDebug().noquote() << "Retry fetch session ID error: " + *r.error();
            const AnswerReader answer = AnswerReader::record(r);
            if (answer.ok()) {
                if (const auto id = wholeOf(lenient::at(answer.value(), "gaming_session_id"))) {
                    self->gamingSessionId_ = id;
                    self->fetchingSessionId_ = false;
                    emit self->changed();
                    return;
                }
            }
            // Tries count from 1, so the third answer without an id is the last. Both ways out
            // must clear fetchingSessionId_, or the flow would go on reporting a fetch that has
            // ended.
            if (tryNumber >= kSessionIdTries) {
                self->fetchingSessionId_ = false;
                emit self->changed();
                return;
            }
            self->fetchSessionId(tryNumber + 1);
        });
    });
}

void GamingSessionPaymentFlow::selectMethod(PaymentMethodType method) {
    // Once something has been sent the method is fixed; it can change again only after a return to
    // this step.
    if (step_ != GamingPaymentStep::enterPhone) return;
    method_ = method;
    emit changed();
}

void GamingSessionPaymentFlow::proceed() {
    if (step_ != GamingPaymentStep::enterPhone) return;
    switch (method_) {
    case PaymentChoice::mobileMoney: return initiatePayment();
    case PaymentChoice::cash:
    case PaymentChoice::externalPayment:
        // Stored before the signal, because a listener may answer inside the emit. It also keeps
        // the method the question was about, even if the selection changes while the question is
        // open.
        asking_ = method_;
        emit confirmRequested(method_, exactMoney(in_.totalAmount));
        return;
    case PaymentChoice::bankCard:
        // The step stays at enterPhone while the card page is open; cardSucceeded() and
        // cardFailed() rely on that.
        emit cardRequested(in_.totalAmount, in_.currency, QStringLiteral("gaming_sessions/initiate-payment"),
                           std::make_shared<const Json>(cardBody()));
        return;
    }
}

std::optional<QString> GamingSessionPaymentFlow::fullPhoneNumber() const {
    return TextService().preparePhoneNumber(phone_.trimmed(), country_.phoneCode);
}

void GamingSessionPaymentFlow::initiatePayment() {
    // Checked here as well as in proceed(), because the annual-fee roads call this directly.
    if (step_ != GamingPaymentStep::enterPhone) return;
    const QString phone = phone_.trimmed();
    if (phone.isEmpty()) {
        CommunicationServices::showErrorToast(translation().pleaseEnterPhoneNumber());
        return;
    }
    // Only 9 or 10 characters go on to be joined with the country's code. For example, 8
    // characters give none and end in the message below, with the step unchanged.
    const auto full = phone.size() == 9 || phone.size() == 10 ? fullPhoneNumber() : std::nullopt;
    if (!full) {
        CommunicationServices::showErrorToast(QStringLiteral("Please enter a valid phone number"));
        return;
    }
    MusicController::playInfo();
    sendInitiation(*full);
}

// Returns false when the gate holds the check-in back. `send` is handed over whole, so
// earlierPaymentAnswered() can let the same request go later without building it again.
bool GamingSessionPaymentFlow::passEarlier(const QString& route, const Json& body, std::function<void()> send) {
    // Cash and mobile money go to two routes, each action under a key of its
    // own; another one while the check-in sent before is unknown (it may
    // have been made) is asked of the person first.
    if (earlierGate_.pass(subject(), route, body, std::move(send))) return true;
    setStep(GamingPaymentStep::enterPhone);
    emit earlierPaymentUnconfirmed(exactMoney(in_.totalAmount));
    return false;
}

void GamingSessionPaymentFlow::earlierPaymentAnswered(bool sendNew) {
    // A closed flow lets go of the held check-in whatever the answer was, so nothing is sent after
    // closing.
    if (closed_) return earlierGate_.drop();
    earlierGate_.answer(subject(), sendNew);
}

// While a request or prompt is running, or after success or a definite failure, a check's answer
// must not replace what the flow already knows.
bool GamingSessionPaymentFlow::settledByCheck() const {
    // The method step, or the failure that says the check-in is not confirmed.
    return !closed_ && (step_ == GamingPaymentStep::enterPhone || (step_ == GamingPaymentStep::failed && outcomeUnknown_));
}

// The held check-in is dropped before anything else, even when the answer is then ignored, so it
// cannot go out on top of one already made. A record number counts as the session only when it was
// named by "gaming_session_id", as it could otherwise be the number of something else.
void GamingSessionPaymentFlow::earlierPaymentMade(const UnsettledPayments::CheckAnswer& check) {
    earlierGate_.drop();
    if (!settledByCheck()) return;
    // The session the check-in's answer named, else the paid prompt's (read
    // again from its status when it did not name one).
    std::optional<int64_t> session = check.read.namedBy == QLatin1String("gaming_session_id") ? check.read.recordNumber()
                                                                                               : std::nullopt;
    if (!session && check.answer) session = wholeOf(lenient::at(*check.answer, "gaming_session_id"));
    // The payment made is the one sent before, for its own amount.
    paidAmount_ = check.amount();
    // Set before succeed(), which uses it to fetch the session when none was named. The id from
    // the check wins over the recorded one; with neither, the present value stays.
    if (check.paymentId) paymentId_ = check.paymentId;
    else if (check.earlier && check.earlier->paymentId) paymentId_ = check.earlier->paymentId;
    succeed(session, true);
}

void GamingSessionPaymentFlow::earlierPaymentFailed(const UnsettledPayments::CheckAnswer& check) {
    earlierGate_.drop();
    if (!settledByCheck()) return;
    // Reported as a definite failure, so outcomeUnknown_ becomes false and a second check's answer
    // no longer changes the flow.
    fail(check.messageToShow(translation().paymentFailed()));
}

void GamingSessionPaymentFlow::sendInitiation(const QString& fullPhone) {
    const QString route = QStringLiteral("gaming_sessions/initiate-payment");
    const Json body = mobileMoneyBody(fullPhone);
    // Route and body are captured by value. If the gate holds the request, it later goes out as it
    // was when the person pressed the button, even if the fields were edited since.
    passEarlier(route, body, [this, route, body] { postInitiation(route, body); });
}

void GamingSessionPaymentFlow::postInitiation(const QString& route, const Json& body) {
    setStep(GamingPaymentStep::initiatingPayment);
    // One copy serves both calls below. subject() contains today's date, so asking twice around
    // midnight could give two different records.
    const PaymentSubject paid = subject();
    UnsettledPayments::instance().show(paid, in_.totalAmount, in_.currency, QStringLiteral("mobile_money"));
    QPointer<GamingSessionPaymentFlow> self(this);
    // A prompt named stays open until its status settles it; a refusal or a
    // session made ends it, in the record, also when the flow is gone.
    UnsettledPayments::post(paid, route, body, [self](const ApiResponse& r, const UnsettledPayments::Sent&) {
        // The reply may come after the flow is gone, closed or on another step; then it changes
        // nothing here.
        if (!self || !self->alive(GamingPaymentStep::initiatingPayment)) return;
        const ActionKey::Answer read = ActionKey::read(QStringLiteral("gaming_sessions/initiate-payment"), r);
        const auto outcome = read.outcome;
        const std::optional<int64_t> id = read.prompt;
        // Must be tested before the general refusal below, which would otherwise end the flow as
        // failed instead of offering the annual-fee roads.
        if (r.statusCode() == 403 &&
            lenient::optText(AnswerReader::refusal(r, "error_code")).value_or(QString()) == QLatin1String("ANNUAL_SUB_REQUIRED")) {
            const auto& d = AnswerReader::refusal(r, "details");
            // Details that are not an object become an empty one, so later reads by key have an
            // object to look in.
            self->refusal_ = std::make_shared<const Json>(d.is_object() ? d : Json::object());
            // Back to the method step before the signal, because both annual-fee roads send the
            // check-in again only from that step.
            self->setStep(GamingPaymentStep::enterPhone);
            const bool grace = CustomerCardService::canGrantGracePeriod(self->session_, self->entity_);
            emit self->annualFeeRefused(self->refusal_, grace);
            return;
        }
        if (outcome == ActionKey::Outcome::refused) return self->fail(r.messageToShow(translation().paymentInitiationFailed()));
        // No answer, a 5xx or a prompt that names no payment: it may have
        // gone out, so it is not confirmed rather than failed.
        if (outcome == ActionKey::Outcome::unknown) return self->unconfirmed();
        // Paid already when it was answered: the session it named.
        if (!id) return self->succeed(read.recordNumber(), true);
        self->paymentId_ = id;
        self->earlier_.remember(*id);
        // The step changes before the poller starts, since the poller's handlers ignore answers
        // outside waitingForPayment.
        self->setStep(GamingPaymentStep::waitingForPayment);
        self->poller_->start(*id);
    }, UnsettledPayments::Settling::byRouteAndPrompt());
}

void GamingSessionPaymentFlow::confirmAnswered(bool confirmed) {
    const auto asked = asking_;
    // Cleared before anything is sent, so a second answer to the same question does nothing.
    asking_.reset();
    if (!confirmed || !asked || step_ != GamingPaymentStep::enterPhone) return;
    // asking_ holds only cash or an outside payment, so one flag is enough to tell them apart.
    sendInstant(*asked == PaymentChoice::externalPayment);
}

// Like sendInitiation(), fixes the body first and sends it only when the gate lets it through.
void GamingSessionPaymentFlow::sendInstant(bool external) {
    const QString route = QStringLiteral("gaming_sessions/create-with-instant-payment");
    const Json body = instantBody(external);
    passEarlier(route, body, [this, route, body, external] { postInstant(route, body, external); });
}

void GamingSessionPaymentFlow::postInstant(const QString& route, const Json& body, bool external) {
    setStep(GamingPaymentStep::initiatingPayment);
    UnsettledPayments::instance().show(subject(), in_.totalAmount, in_.currency,
                                       external ? QStringLiteral("external_payment") : QStringLiteral("cash"));
    QPointer<GamingSessionPaymentFlow> self(this);
    // The record settles the check-in also when the flow is gone.
    UnsettledPayments::post(subject(), route, body, [self, external](const ApiResponse& r, const UnsettledPayments::Sent& sent) {
        if (!self || !self->alive(GamingPaymentStep::initiatingPayment)) return;
        // Made only with the session it names; without one it may have been
        // made all the same, so it is not confirmed.
        switch (sent.outcome) {
        case ActionKey::Outcome::refused:
            return self->fail(r.messageToShow(external ? QStringLiteral("Failed to create gaming session with external payment")
                                                       : QStringLiteral("Failed to create gaming session with cash payment")));
        case ActionKey::Outcome::unknown: return self->unconfirmed();
        case ActionKey::Outcome::made: break;
        }
        // No fetch is asked for: this route gives no payment id whose status could be read, so the
        // session is the one in this answer.
        self->succeed(ActionKey::read(QStringLiteral("gaming_sessions/create-with-instant-payment"), r).recordNumber(), false);
    });
}

void GamingSessionPaymentFlow::cardSucceeded() {
    // The card is paid outside this flow's steps, so the step is still enterPhone. Moving to
    // success makes a repeated report do nothing.
    if (closed_ || step_ != GamingPaymentStep::enterPhone) return;
    succeed(std::nullopt, false);
}

void GamingSessionPaymentFlow::cardFailed(const QString& message) {
    if (closed_ || step_ != GamingPaymentStep::enterPhone) return;
    fail(message);
}

// The step never left enterPhone, so listeners only need to refresh.
void GamingSessionPaymentFlow::cardCancelled() { emit changed(); }

// 0 means there is no usable member id; both annual-fee roads test for it before they go on.
int64_t GamingSessionPaymentFlow::refusalMemberId() const {
    return refusal_ ? lenient::intAt(*refusal_, "business_user_id") : 0;
}

void GamingSessionPaymentFlow::payAnnualFeeNow() {
    const int64_t id = refusalMemberId();
    if (id == 0) {
        CommunicationServices::showErrorToast(QStringLiteral("Invalid member ID"));
        return;
    }
    QString name = refusal_ ? lenient::textAt(*refusal_, "member_name") : QString();
    if (name.isEmpty()) name = displayName();
    const auto& p = in_.businessUser;
    // An empty profile image counts as missing, so the provided one is used instead.
    std::optional<QString> image = p.profileImage && !p.profileImage->isEmpty() ? p.profileImage : p.providedProfileImage;
    emit subscriptionPaymentRequested(id, name, image);
}

void GamingSessionPaymentFlow::subscriptionPaymentClosed(bool paid) {
    if (!paid || closed_ || step_ != GamingPaymentStep::enterPhone) return;
    CommunicationServices::showInfoToast(QStringLiteral("Retrying check-in..."));
    // Goes through the whole path again, with the phone check and the earlier-payment gate, using
    // the phone now in the field.
    initiatePayment();
}

void GamingSessionPaymentFlow::grantGracePeriod(std::optional<QDate> until) {
    if (!until || closed_) return;
    const int64_t id = refusalMemberId();
    if (id == 0) {
        CommunicationServices::showErrorToast(QStringLiteral("Invalid member ID"));
        return;
    }
    // The acting person is asked again: the sheet may have stood open while
    // the operator changed.
    if (!CustomerCardService::canGrantGracePeriod(session_, entity_)) return;
    CommunicationServices::showInfoToast(QStringLiteral("Setting grace period..."));
    QPointer<GamingSessionPaymentFlow> self(this);
    // The chosen day is sent as its first moment in local time, 00:00, not as its end.
    CustomerCardService::setGracePeriod(id, QDateTime(*until, QTime(0, 0)), [self](bool ok) {
        // The flow may have been closed or moved on while the request ran; only a flow still
        // choosing a method sends the check-in again.
        if (!ok || !self || self->closed_ || self->step_ != GamingPaymentStep::enterPhone) return;
        CommunicationServices::showInfoToast(QStringLiteral("Retrying check-in..."));
        self->initiatePayment();
    }, this);
}

void GamingSessionPaymentFlow::retry() {
    if (step_ != GamingPaymentStep::failed) return;
    poller_->stop();
    failureReason_.reset();
    // Cleared so that a later success without a session id does not read the status of the old
    // payment. earlier_ is left alone, because the next test depends on it.
    paymentId_.reset();
    outcomeUnknown_ = false;
    if (!earlier_.pending()) return setStep(GamingPaymentStep::enterPhone);
    // The prompt that timed out may have been approved since: look first.
    setStep(GamingPaymentStep::initiatingPayment);
    EarlierPaymentCheck::Roads roads;
    roads.start = [this] { setStep(GamingPaymentStep::enterPhone); };
    roads.paid = [this](int64_t id, const PaymentStatusPoller::Answer& a) {
        paymentId_ = id;
        succeed(a.body ? wholeOf(lenient::at(*a.body, "gaming_session_id")) : std::nullopt, true);
    };
    // Goes back to waiting on the same prompt instead of sending the person a second one.
    roads.stillOpen = [this](int64_t id) {
        paymentId_ = id;
        setStep(GamingPaymentStep::waitingForPayment);
        poller_->start(id);
    };
    // The condition ties the check to this step, so a flow closed meanwhile is not changed by its
    // answer.
    earlier_.beforeInitiation(this, [this] { return alive(GamingPaymentStep::initiatingPayment); }, roads);
}

// closed_ is never set back, so a flow that was shut down stays so. Calling this twice does no
// harm, as happens when the destructor follows an explicit call.
void GamingSessionPaymentFlow::shutDown() {
    closed_ = true;
    if (poller_) poller_->stop();
}

std::optional<QString> GamingSessionPaymentFlow::ensurePhonePrefix(const std::optional<QString>& phone) {
    if (!phone || phone->isEmpty()) return std::nullopt;
    return phone->startsWith(QLatin1Char('+')) ? *phone : QStringLiteral("+") + *phone;
}

void GamingSessionPaymentFlow::addPerson(Json& b) const {
    b["business_user_id"] = optionalId(in_.businessUser.id);
    b["user_id"] = optionalId(in_.businessUser.userId);
}

void GamingSessionPaymentFlow::addFlags(Json& b) const {
    b["is_member"] = in_.isMember;
    b["is_minor"] = in_.isMinor;
}

// An amount is sent only with its flag: greenFeesPaid false with an amount of 20000 sends null, so
// a leftover figure is not taken for a payment.
void GamingSessionPaymentFlow::addFees(Json& b) const {
    b["green_fees_paid"] = in_.greenFeesPaid;
    b["range_fees_paid"] = in_.rangeFeesPaid;
    b["annual_subscription_paid"] = in_.annualSubscriptionPaid;
    b["green_fees_amount"] = in_.greenFeesPaid ? Json(in_.greenFeesAmount) : Json(nullptr);
    b["range_fees_amount"] = in_.rangeFeesPaid ? Json(in_.rangeFeesAmount) : Json(nullptr);
    b["annual_subscription_amount"] = in_.annualSubscriptionPaid ? Json(in_.annualSubscriptionAmount) : Json(nullptr);
}

// Members add none of these keys. The phone is the one on record, not the paying number typed in
// the field, which goes out as "phone_number". Without a phone the key is null, while an empty
// email leaves its key out.
void GamingSessionPaymentFlow::addGuest(Json& b) const {
    if (in_.isMember) return;
    b["guest_name"] = displayName().toStdString();
    const auto phone = ensurePhonePrefix(guestPhoneOnRecord());
    b["guest_phone"] = phone ? Json(phone->toStdString()) : Json(nullptr);
    const QString mail = email_.trimmed();
    if (!mail.isEmpty()) b["guest_email"] = mail.toStdString();
    b["create_as_customer"] = true;
}

void GamingSessionPaymentFlow::addOperator(Json& b) const {
    const Json params = PosOperatorAttribution::fromContext(session_).toApiParams();
    // Assigned by key, so a parameter with the same name as an earlier entry replaces it; callers
    // add the operator last.
    for (auto it = params.begin(); it != params.end(); ++it) b[it.key()] = it.value();
}

GamingSessionPaymentFlow::Json GamingSessionPaymentFlow::mobileMoneyBody(const QString& fullPhone) const {
    Json b = Json::object();
    b["business_id"] = optionalId(businessId_);
    b["phone_number"] = fullPhone.toStdString();
    b["amount"] = in_.totalAmount;
    b["total_amount"] = in_.totalAmount;
    addPerson(b);
    addFlags(b);
    addFees(b);
    addGuest(b);
    addOperator(b);
    return b;
}

// Only an outside payment names its method; a cash body carries no "payment_method_slug".
GamingSessionPaymentFlow::Json GamingSessionPaymentFlow::instantBody(bool external) const {
    Json b = Json::object();
    b["business_id"] = optionalId(businessId_);
    addPerson(b);
    addFlags(b);
    addFees(b);
    b["total_amount"] = in_.totalAmount;
    // Null when there is no business, or when it has no currency.
    b["currency_id"] = optionalId(business_ && business_->currency ? business_->currency->id : std::nullopt);
    if (external) b["payment_method_slug"] = "external_payment";
    addGuest(b);
    addOperator(b);
    return b;
}

// Holds no currency, as cardRequested carries that beside the body.
GamingSessionPaymentFlow::Json GamingSessionPaymentFlow::cardBody() const {
    Json b = Json::object();
    b["business_id"] = optionalId(businessId_);
    addPerson(b);
    addFlags(b);
    b["total_amount"] = in_.totalAmount;
    addFees(b);
    addGuest(b);
    return b;
}

}  // namespace app
