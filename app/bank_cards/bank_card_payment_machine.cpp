#include "bank_cards/bank_card_payment_machine.h"

#include "services_and_utils/money_text.h"
#include "bank_cards/bank_card_config_service.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/payment_status.h"
#include "services_and_utils/payment_status_poller.h"
#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/support/text_service.h"
#include "services_and_utils/support/utils.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QPointer>
#include <QTimer>
#include <QUuid>

#include <algorithm>

namespace app {

namespace {
std::chrono::milliseconds cardSuccessDelay{1000};


// A refusal that says the attempt is over; anything else (no answer, a
// time-out, a server fault) may still have made the payment.
}  // namespace

void BankCardPaymentMachine::setSuccessDelay(std::chrono::milliseconds delay) { cardSuccessDelay = delay; }

namespace {

// Without a subject from the caller: the caller's request data at its endpoint.
PaymentSubject chargeSubject(const BankCardPaymentMachine::Inputs& in) {
    if (in.subject) return *in.subject;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(in.initiateEndpoint.toUtf8());
    const std::string data = in.paymentData ? in.paymentData->dump() : std::string();
    hash.addData(QByteArrayView(data.data(), qsizetype(data.size())));
    const int64_t business = in.paymentData ? lenient::intAt(*in.paymentData, "business_id") : 0;
    return PaymentSubject::of(business, QStringLiteral("card"), QString::fromLatin1(hash.result().toHex().left(24)));
}

}  // namespace

BankCardPaymentMachine::BankCardPaymentMachine(Inputs inputs, QObject* parent)
    : QObject(parent), in_(std::move(inputs)), poller_(new PaymentStatusPoller(this)) {
    if (!in_.paymentData) in_.paymentData = std::make_shared<const Json>(Json::object());
    subject_ = chargeSubject(in_);
    // A charge of this subject named before (on another page, in another
    // run) is looked at before any new one.
    if (const auto earlier = UnsettledPayments::instance().find(subject_);
        earlier && earlier->paymentId && UnsettledPayments::keyOf(subject_).pending())
        unsettledPayment_ = earlier->paymentId;
    poller_->setCloudOnly(true);
    connect(poller_, &PaymentStatusPoller::checkStarted, this, &BankCardPaymentMachine::changed);
    connect(poller_, &PaymentStatusPoller::settled, this, [this](const PaymentStatusPoller::Answer& a) {
        if (closed_ || step_ != BankCardPaymentStep::waitingForPayment) return;
        if (a.outcome == PaymentStatusPoller::Outcome::successful) return succeed();
        fail(a.reasonForFailure.value_or(QStringLiteral("Payment failed")));
    });
    connect(poller_, &PaymentStatusPoller::stillOpen, this, [this](const PaymentStatusPoller::Answer& a) {
        if (closed_ || step_ != BankCardPaymentStep::waitingForPayment || !a.body) return;
        if (auto link = redirectLink(*a.body)) {
            poller_->stop();
            actionUrl_ = link;
            setStep(BankCardPaymentStep::threeDsAuth);
            runThreeDs();
        }
    });
    connect(poller_, &PaymentStatusPoller::timedOut, this, [this] {
        if (closed_ || step_ != BankCardPaymentStep::waitingForPayment) return;
        unconfirmed();
    });
}

BankCardPaymentMachine::~BankCardPaymentMachine() = default;

void BankCardPaymentMachine::setStep(BankCardPaymentStep step) {
    step_ = step;
    emit changed();
}

int BankCardPaymentMachine::pollCount() const { return poller_->checksStarted(); }

void BankCardPaymentMachine::reloadOptions() {
    if (closed_ || isLoading() || loadError_.isEmpty()) return;
    loadingCards_ = loadingConfig_ = true;
    emit changed();
    start();
}

void BankCardPaymentMachine::start() {
    QPointer<BankCardPaymentMachine> self(this);
    auto finish = [self] {
        if (!self || self->closed_ || self->loadingCards_ || self->loadingConfig_) return;
        // A failed read is said, never taken for no cards or for the fee.
        const QString& configError = BankCardConfigService::instance().loadError();
        self->loadError_ = !self->cardsError_.isEmpty() ? self->cardsError_ : configError;
        if (self->savedCards_.isEmpty()) {
            self->useNewCard_ = true;
            self->step_ = BankCardPaymentStep::enterNewCard;
        }
        emit self->changed();
    };
    SavedBankCard::getAll(
        [self, finish](QList<SavedBankCard> cards, QString error) {
            if (!self) return;
            self->savedCards_ = std::move(cards);
            self->cardsError_ = std::move(error);
            if (!self->savedCards_.isEmpty()) {
                auto it = std::find_if(self->savedCards_.begin(), self->savedCards_.end(),
                                       [](const SavedBankCard& c) { return c.isDefault; });
                self->selectedCard_ = it != self->savedCards_.end() ? *it : self->savedCards_.first();
            }
            self->loadingCards_ = false;
            finish();
        },
        this);
    BankCardConfigService::instance().fetchConfig([self, finish](bool) {
        if (!self) return;
        if (auto pct = BankCardConfigService::instance().commissionPercentage()) self->commission_ = *pct;
        self->loadingConfig_ = false;
        finish();
    });
}

double BankCardPaymentMachine::totalAmount() const { return in_.amount * (commission_ / 100.0 + 1.0); }

QString BankCardPaymentMachine::payLabel() const {
    return QStringLiteral("Pay ") + MoneyText::of(totalAmount(), in_.currency, MoneyText::cents());
}

bool BankCardPaymentMachine::canPay() const {
    if (step_ == BankCardPaymentStep::selectCard) return selectedCard_.has_value();
    if (step_ == BankCardPaymentStep::enterNewCard) return cardData_ && cardData_->isValid;
    return false;
}

QString BankCardPaymentMachine::timeRemainingText() const {
    const int left = std::clamp(180 - 5 * pollCount(), 0, 180);
    return QStringLiteral("Time remaining: %1m %2s").arg(left / 60).arg(left % 60);
}

void BankCardPaymentMachine::selectCard(const SavedBankCard& card) {
    selectedCard_ = card;
    useNewCard_ = false;
    emit changed();
}

void BankCardPaymentMachine::addNewCard() {
    useNewCard_ = true;
    selectedCard_.reset();
    cardData_.reset();  // the form starts empty, and so does what it reported
    setStep(BankCardPaymentStep::enterNewCard);
}

void BankCardPaymentMachine::backToSavedCards() {
    useNewCard_ = false;
    cardData_.reset();
    setStep(BankCardPaymentStep::selectCard);
}

void BankCardPaymentMachine::setCardData(const CardInputData& data) {
    cardData_ = data;
    emit changed();
}

Json BankCardPaymentMachine::buildBody() const {
    Json body = *in_.paymentData;
    if (!body.is_object()) body = Json::object();
    body["payment_method_slug"] = "bank_card";
    body["amount"] = in_.amount;
    if (!useNewCard_ || !cardData_) {
        if (selectedCard_ && selectedCard_->id) body["saved_card_id"] = *selectedCard_->id;
    } else {
        Json card = Json::object();
        card["card_number"] = cardData_->cardNumber.toStdString();
        card["cvv"] = cardData_->cvv.toStdString();
        card["expiry_month"] = cardData_->expiryMonth.rightJustified(2, u'0').toStdString();
        card["expiry_year"] = cardData_->expiryYear.toStdString();
        body["card_details"] = std::move(card);
        body["save_card"] = false;
    }
    return body;
}

void BankCardPaymentMachine::pay() {
    if (closed_ || !canPay()) return;
    const bool savedCard = !useNewCard_ || !cardData_;
    if (savedCard && !selectedCard_) {
        emit snackError(QStringLiteral("Please select a card or enter new card details."));
        return setStep(BankCardPaymentStep::selectCard);
    }
    const auto body = buildBody();
    // Another card (or other details) while the charge sent before has no
    // certain answer: that card may have been charged, so the person is
    // asked before this one goes out under a new key.
    QPointer<BankCardPaymentMachine> self(this);
    if (!earlierGate_.pass(subject_, in_.initiateEndpoint, body, [self, body, savedCard] {
            if (self && !self->closed_) self->send(body, savedCard);
        }))
        emit earlierPaymentUnconfirmed(MoneyText::of(totalAmount(), in_.currency, MoneyText::cents()));
}

void BankCardPaymentMachine::earlierPaymentAnswered(bool sendNew) {
    if (closed_) return earlierGate_.drop();
    earlierGate_.answer(subject_, sendNew);
}

void BankCardPaymentMachine::earlierPaymentMade(const UnsettledPayments::CheckAnswer&) {
    if (closed_) return;
    earlierGate_.drop();
    succeed();
}

void BankCardPaymentMachine::send(const Json& body, bool savedCard) {
    setStep(BankCardPaymentStep::initiatingPayment);
    UnsettledPayments::instance().show(subject_, totalAmount(), in_.currency, QStringLiteral("bank_card"));
    const quint64 attempt = ++attempt_;
    QPointer<BankCardPaymentMachine> self(this);
    const QString route = in_.initiateEndpoint;
    // A refusal ends the attempt, in the record also when the page is gone;
    // a payment named keeps it until its status is known (succeed, fail),
    // an unknown outcome for the resend.
    UnsettledPayments::send(
        subject_, route, body,
        [route, body](const QString& key, UnsettledPayments::Reply reply) {
            ApiService::PostOptions options;
            options.idempotencyKey = key;
            // Cloud only in every local-network mode: the body may hold card details.
            ApiService(nullptr).skipLanDiversion().post(route, body, std::move(reply), options);
        },
        [self, attempt](const ApiResponse& r, const UnsettledPayments::Sent&) {
            if (!self || self->closed_ || attempt != self->attempt_ || self->step_ != BankCardPaymentStep::initiatingPayment)
                return;
            self->onInitiated(r);
        },
        UnsettledPayments::Settling::byRefusal(
            [](const ApiResponse& r) { return r.hasData() && r.data().is_object() && readPaymentId(r.data()).has_value(); }));
    // The typed details are not kept once they are on their way.
    if (!savedCard) cardData_.reset();
}

std::optional<int64_t> BankCardPaymentMachine::readPaymentId(const Json& body) {
    for (const char* key : {"payment_id", "id"}) {
        auto it = body.find(key);
        if (it != body.end() && !it->is_null()) return wholeNumber(*it);
    }
    return std::nullopt;
}

std::optional<QString> BankCardPaymentMachine::redirectLink(const Json& body) {
    if (!body.is_object()) return std::nullopt;
    auto needsAction = body.find("requires_action");
    if (needsAction == body.end() || !needsAction->is_boolean() || !needsAction->get<bool>()) return std::nullopt;
    if (lenient::textAt(body, "action_type") != QLatin1String("redirect")) return std::nullopt;
    auto url = body.find("action_url");
    if (url == body.end() || url->is_null()) return std::nullopt;
    return textForm(*url);
}

void BankCardPaymentMachine::onInitiated(const ApiResponse& response) {
    const Json* body = response.hasData() ? &response.data() : nullptr;
    if (!response.created()) {
        // Without an answer the charge may have been made: the next try
        // resends with the same key.
        return fail(response.messageToShow(QStringLiteral("Payment initiation failed")), false);
    }
    // Accepted without a readable payment: it may have been charged, so the
    // key stays and a second try repeats this one.
    if (!body || !body->is_object())
        return fail(QStringLiteral("An error occurred: ") +
                        (body ? QStringLiteral("the answer is not an object") : QStringLiteral("the answer is empty")),
                    false);
    paymentId_ = readPaymentId(*body);
    // Never a success without the payment's id.
    if (!paymentId_) return fail(QStringLiteral("Payment ID not found"), false);
    unsettledPayment_ = paymentId_;
    UnsettledPayments::instance().paymentNamed(subject_, *paymentId_);
    // A sale's charge names the order it made: that order's own payment
    // then meets this one.
    if (const auto order = lenient::optIntAt(*body, "order_id")) UnsettledPayments::instance().orderNamed(subject_, *order);
    if (auto link = redirectLink(*body)) {
        actionUrl_ = link;
        authenticating_ = RequestsInFlight::follow(*paymentId_);
        setStep(BankCardPaymentStep::threeDsAuth);
        return runThreeDs();
    }
    // Paid at once ("successful" or "completed", any case): no poll to wait for.
    if (PaymentStatus::isPaid(lenient::textAt(*body, "status"))) return succeed();
    startPolling();
}

void BankCardPaymentMachine::runThreeDs() {
    const QString link = actionUrl_.value_or(QString());
    // Only an http(s) link with a host reaches the browser.
    if (!Utils().launchWebLink(link)) {
        emit snackError(QStringLiteral("Could not open browser for authentication"));
        return threeDsFinished();
    }
    emit threeDsDialogRequested();
}

void BankCardPaymentMachine::threeDsFinished() {
    if (closed_ || step_ != BankCardPaymentStep::threeDsAuth) return;
    startPolling();
}

void BankCardPaymentMachine::startPolling(bool firstCheckAtOnce) {
    if (!paymentId_) return fail(QStringLiteral("Payment ID not found"));
    step_ = BankCardPaymentStep::waitingForPayment;
    poller_->start(*paymentId_, firstCheckAtOnce);
    authenticating_.reset();
    emit changed();
}

void BankCardPaymentMachine::succeed() {
    if (reported_) return;
    reported_ = true;
    poller_->stop();
    authenticating_.reset();
    unsettledPayment_.reset();
    UnsettledPayments::instance().statusRead(subject_, true);
    setStep(BankCardPaymentStep::success);
    // A charged card always reaches its caller, even when the page has
    // closed meanwhile; otherwise a retry would charge again.
    auto onSuccess = in_.onSuccess;
    QTimer::singleShot(cardSuccessDelay, QCoreApplication::instance(), [onSuccess] {
        if (onSuccess) onSuccess();
    });
}

void BankCardPaymentMachine::fail(const QString& reason, bool attemptOver) {
    if (reported_) return;
    poller_->stop();
    authenticating_.reset();
    // A charge that may have been made is never said as failed.
    outcomeUnknown_ = !attemptOver;
    if (attemptOver) {
        unsettledPayment_.reset();
        UnsettledPayments::instance().statusRead(subject_, true);
    }
    errorMessage_ = reason;
    setStep(BankCardPaymentStep::failed);
    if (in_.onFailure) in_.onFailure(reason);
}

// No answer within the checks: the payment may still go through, so this
// is no failure for the caller; a retry looks at the same payment first.
void BankCardPaymentMachine::unconfirmed() {
    if (reported_) return;
    poller_->stop();
    authenticating_.reset();
    outcomeUnknown_ = true;
    const bool order = in_.initiateEndpoint.startsWith(QLatin1String("orders/"));
    errorMessage_ = PaymentStatusPoller::unconfirmedReason(order ? QStringLiteral("The order stays pending.")
                                                                 : QStringLiteral("What it pays for stays pending."));
    setStep(BankCardPaymentStep::failed);
}

void BankCardPaymentMachine::retry() {
    if (closed_ || step_ != BankCardPaymentStep::failed) return;
    auto reset = [this] {
        outcomeUnknown_ = false;
        errorMessage_.reset();
        paymentId_.reset();
        actionUrl_.reset();
        cardData_.reset();
        setStep(savedCards_.isEmpty() ? BankCardPaymentStep::enterNewCard : BankCardPaymentStep::selectCard);
    };
    if (!unsettledPayment_) return reset();
    // The earlier payment may still succeed: look at it before a new charge.
    const int64_t earlier = *unsettledPayment_;
    setStep(BankCardPaymentStep::initiatingPayment);
    QPointer<BankCardPaymentMachine> self(this);
    poller_->checkOnce(earlier, [self, earlier, reset](const PaymentStatusPoller::Answer& a) {
        if (!self || self->closed_ || self->step_ != BankCardPaymentStep::initiatingPayment) return;
        switch (a.outcome) {
        case PaymentStatusPoller::Outcome::successful:
            self->paymentId_ = earlier;
            return self->succeed();
        case PaymentStatusPoller::Outcome::failed:
            self->unsettledPayment_.reset();
            UnsettledPayments::instance().statusRead(self->subject_, true);
            return reset();
        case PaymentStatusPoller::Outcome::open:
            self->paymentId_ = earlier;
            self->outcomeUnknown_ = false;
            self->errorMessage_.reset();
            // The check just made was this period's: the next comes after it.
            return self->startPolling(false);
        }
    });
}

void BankCardPaymentMachine::cancel() {
    if (in_.onCancel) in_.onCancel();
}

void BankCardPaymentMachine::shutDown() {
    closed_ = true;
    earlierGate_.drop();
    poller_->stop();
    authenticating_.reset();
    cardData_.reset();
}

}  // namespace app
