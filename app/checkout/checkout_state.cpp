#include "checkout/checkout_state.h"
#include "services_and_utils/money_text.h"
#include "services_and_utils/amount_input.h"
#include "services_and_utils/support/number_text.h"

#include "bundles/models/bundle_model.h"
#include "business/business.h"
#include "business_price/business_price.h"
#include "business_user/business_user.h"
#include "checkout/models/checkout_customer.h"
#include "checkout/models/checkout_items.h"
#include "checkout/models/open_sales.h"
#include "offline/connectivity_service.h"
#include "offline/offline_service.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/pos_operator_attribution.h"
#include "services_and_utils/support/text_service.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>
#include <QSet>
#include <QUuid>

#include <cmath>

namespace app {

namespace {
// A typed discount: none, or an amount of 0 or more.
AmountRules discountRules() { return AmountRules::money().named(QStringLiteral("The discount")).optional(); }
AmountRules customerAmountRules() { return AmountRules::money().optional(); }
}  // namespace

namespace checkout_state {

// How long a sale waits for its answer before it is offered the offline road.
std::chrono::milliseconds slowAnswerWait = CheckoutState::kSlowAnswerWait;

bool checkoutFlag(const std::optional<bool>& v, bool fallback) { return v.value_or(fallback); }

// Without a business, wallets count as on and payment before service as
// enforced (the defaults of this screen, not of the record).
bool walletsOn(const Business* b) { return !b || checkoutFlag(b->enableEntityWallets, true); }
bool enforces(const Business* b) { return !b || checkoutFlag(b->enforcePaymentBeforeService, true); }

// The checkouts that exist now, open or left.
QList<const CheckoutState*>& checkouts() {
    static QList<const CheckoutState*> all;
    return all;
}

}  // namespace checkout_state

using namespace checkout_state;

CheckoutState::CheckoutState(bool walkIn, bool isKiosk, CheckoutItems* cart, CheckoutCustomer* customers,
                             QObject* parent)
    : QObject(parent),
      walkIn_(walkIn),
      kiosk_(isKiosk),
      cart_(cart),
      customers_(customers) {
    if (cart_) connect(cart_, &CheckoutItems::changed, this, [this] {
            validateCustomerAmounts();
            Q_EMIT changed();
        });
    if (customers_) connect(customers_, &CheckoutCustomer::changed, this, [this] {
            validateCustomerAmounts();
            Q_EMIT changed();
        });
    checkouts() << this;
}

CheckoutState::~CheckoutState() {
    checkouts().removeOne(this);
    leave();
}

void CheckoutState::endSalesFoundMade() {
    static bool wired = false;
    if (wired) return;
    wired = true;
    QObject::connect(&UnsettledPayments::instance(), &UnsettledPayments::saleMade, &OpenSales::instance(),
                     [](const PaymentSubject& sale, const UnsettledPayments::CheckAnswer& found) {
                         // A checkout still open on the sale heard that answer
                         // and ends it itself, the way it ends a sale it recorded.
                         for (const CheckoutState* c : std::as_const(checkouts()))
                             if (!c->closed_ && c->saleSubject() == sale) return;
                         if (!OpenSales::isOpen(sale.businessId, sale.id)) return;
                         OpenSales::instance().recordedAway(sale.businessId, sale.id, OpenSales::orderOf(found));
                     });
}

void CheckoutState::leave() {
    if (closed_) return;
    closed_ = true;
    // Closed while its sale was on its way: the holders are the next sale's.
    if (submitting_) {
        if (cart_) cart_->setFrozen(false);
        if (customers_) customers_->setFrozen(false);
    }
}

void CheckoutState::bind(std::shared_ptr<const Business> business, std::optional<int64_t> businessId,
                         const PosSessionProvider* session) {
    business_ = std::move(business);
    businessId_ = businessId;
    session_ = session;
    if (initialised_) return;
    initialised_ = true;
    method_ = defaultMethod(business_.get(), walkIn_);
    payNow_ = defaultPayNow(business_.get(), walkIn_);
    Q_EMIT changed();
}

QStringList CheckoutState::offeredMethods(const Business* b, bool walkIn) {
    const bool cash = !b || checkoutFlag(b->isCashEnabled, true);
    const bool mobile = !b || checkoutFlag(b->isMobileMoneyEnabled, true);
    const bool bank = b && checkoutFlag(b->isBankEnabled, false);
    const bool external = b && checkoutFlag(b->isExternalPaymentEnabled, false);
    QStringList out;
    if (walkIn || !walletsOn(b)) {
        if (cash) out << QStringLiteral("cash");
        if (mobile) out << QStringLiteral("mobile_money");
        if (bank) out << QStringLiteral("bank_card");
        if (external) out << QStringLiteral("external_payment");
    } else {
        out << QStringLiteral("entity_wallet");
        if (mobile) out << QStringLiteral("mobile_money");
        if (bank) out << QStringLiteral("bank_card");
    }
    return out;
}

QString CheckoutState::defaultMethod(const Business* b, bool walkIn) {
    if (!walkIn && walletsOn(b)) return QStringLiteral("entity_wallet");
    QString wanted = b && b->defaultSelectedPaymentMethod && !b->defaultSelectedPaymentMethod->isEmpty()
                         ? *b->defaultSelectedPaymentMethod
                         : (walkIn ? QStringLiteral("mobile_money") : QStringLiteral("cash"));
    const QStringList offered = offeredMethods(b, walkIn);
    if (offered.contains(wanted)) return wanted;
    return offered.isEmpty() ? QStringLiteral("cash") : offered.front();
}

bool CheckoutState::defaultPayNow(const Business* b, bool walkIn) {
    if (walkIn) return enforces(b);
    return !(b && !checkoutFlag(b->enforcePaymentBeforeService, true) && !checkoutFlag(b->enableEntityWallets, true));
}

bool CheckoutState::canChoosePayLater(const Business* b, bool walkIn) {
    return !enforces(b) && (walkIn || !walletsOn(b));
}

double CheckoutState::unitPrice(const CartLine& line) { return CheckoutItems::unitPriceOf(line); }

QString CheckoutState::money(double amount, const QString& currency) {
    return MoneyText::of(amount, currency, MoneyText::Format{0, false, true});
}

bool CheckoutState::tracksBatches(const CartLine& line) {
    return line.model && line.model->trackInventory && line.model->useBatchTracking;
}

void CheckoutState::setSelectedPaymentMethod(const QString& slug) {
    if (isFrozen()) return;
    method_ = slug;
    Q_EMIT changed();
}

void CheckoutState::setPayNow(bool payNow) {
    if (isFrozen()) return;
    payNow_ = payNow;
    Q_EMIT changed();
}

bool CheckoutState::isPayLater() const { return !payNow_ && !enforces(business_.get()); }

bool CheckoutState::paysNow() const { return enforces(business_.get()) || payNow_; }

bool CheckoutState::notesRequired() const {
    if (!business_) return false;
    return !payNow_ && !checkoutFlag(business_->enforcePaymentBeforeService, true) && (!customers_ || customers_->isEmpty()) &&
           business_->requireNotesOnPayLaterOrders;
}

void CheckoutState::setHolding(bool holding) {
    if (holding && isFrozen()) return;
    holding_ = holding;
    Q_EMIT changed();
}

std::optional<QString> CheckoutState::discountError() const {
    if (discountError_) return discountError_;
    const CheckoutTotals t = totals();
    if (!t.discountReadable)
        return readAmount(discountText_, discountRules()).problem;
    if (t.discount > 0 && !t.discountValid) return QStringLiteral("Discount must be less than the subtotal");
    return std::nullopt;
}

void CheckoutState::setNotes(const QString& text) {
    if (isFrozen()) return;
    notes_ = text;
}

void CheckoutState::setDiscountText(const QString& text) {
    if (isFrozen()) return;
    discountText_ = text;
    discountError_.reset();
    validateCustomerAmounts();
    Q_EMIT changed();
}

void CheckoutState::setBatches(const QString& listingId, const Json& entries) {
    if (isFrozen()) return;
    batches_.insert(listingId, entries);
    Q_EMIT changed();
}

void CheckoutState::discardBatches(const QString& listingId) {
    if (isFrozen()) return;
    if (batches_.remove(listingId) > 0) Q_EMIT changed();
}

double CheckoutState::chosenBatchQuantity(const QString& listingId) const {
    double sum = 0;
    const auto it = batches_.constFind(listingId);
    if (it == batches_.constEnd() || !it->is_array()) return 0;
    for (const Json& e : *it) sum += lenient::doubleAt(e, "quantity");
    return sum;
}

CheckoutTotals CheckoutState::totals() const {
    CheckoutTotals t;
    const QList<CartLine> lines = cart_ ? cart_->products() : QList<CartLine>{};
    for (const CartLine& line : lines) {
        t.subtotal += unitPrice(line) * line.quantity;
        t.currencyCode = MoneyText::currency(line.model ? line.model->currencyCode() : QString(), MoneyText::currencyOf(business_.get()));
        if (tracksBatches(line) && chosenBatchQuantity(QString::number(line.products)) < line.quantity)
            t.batchesComplete = false;
    }
    // A discount that is not a plain number counts as none and blocks the
    // sale, so "1.2.3" or "-500" can never be charged as something else.
    const bool typed = !discountText_.trimmed().isEmpty();
    const std::optional<double> discount = readAmount(discountText_, discountRules()).value;
    t.discountReadable = !typed || discount.has_value();
    t.discount = discount.value_or(0);
    t.discountValid = t.discountReadable && t.discount >= 0 && t.discount < t.subtotal;
    t.grandTotal = t.discountValid ? t.subtotal - t.discount : t.subtotal;
    return t;
}

// Amounts count only for a sale split between two or more customers: a
// leftover amount of a customer taken off the sale must not block it.
bool CheckoutState::splitAmountsCount() const {
    return customers_ && customers_->customers().size() >= 2 && customers_->hasCustomAmounts();
}

bool CheckoutState::submitEnabled() const {
    const CheckoutTotals t = totals();
    if (!cart_ || cart_->isEmpty() || !t.batchesComplete) return false;
    if (!refusedAmounts_.isEmpty()) return false;
    if (!t.discountReadable || !(t.discount == 0 || t.discountValid)) return false;
    if (splitAmountsCount() && std::fabs(customers_->totalCustomAmounts() - t.grandTotal) >= 0.01) return false;
    return true;
}

void CheckoutState::amountEdited(int64_t memberId, const QString& text) {
    if (!customers_ || isFrozen()) return;
    const AmountReading typed = readAmount(text, customerAmountRules());
    refusedAmounts_.remove(memberId);
    // The hint promises that empty fields split equally.
    if (typed.value) {
        customers_->setCustomerAmount(memberId, *typed.value);
    } else {
        customers_->clearCustomerAmount(memberId);
        if (!typed.ok()) refusedAmounts_.insert(memberId, {text, typed.problem});
    }
    validateCustomerAmounts();
    Q_EMIT changed();
}

std::optional<QString> CheckoutState::refusedAmountText(int64_t memberId) const {
    const auto it = refusedAmounts_.constFind(memberId);
    if (it == refusedAmounts_.constEnd()) return std::nullopt;
    return it->typed;
}

void CheckoutState::validateCustomerAmounts() {
    // A customer taken off the sale takes its refused amount along.
    if (customers_) {
        QSet<int64_t> present;
        for (const auto& member : customers_->customers())
            if (member && member->id) present.insert(*member->id);
        refusedAmounts_.removeIf([&](auto it) { return !present.contains(it.key()); });
    } else {
        refusedAmounts_.clear();
    }
    if (!refusedAmounts_.isEmpty()) {
        amountsError_ = refusedAmounts_.first().problem;
        return;
    }
    if (!splitAmountsCount()) {
        amountsError_.reset();
        return;
    }
    const CheckoutTotals t = totals();
    const double total = t.discount > 0 && t.discount < t.subtotal ? t.subtotal - t.discount : t.subtotal;
    const double entered = customers_->totalCustomAmounts();
    if (std::fabs(total - entered) > 0.01)
        amountsError_ = entered > total ? QStringLiteral("Total amounts exceed order total")
                                        : QStringLiteral("Total amounts don't match order total");
    else
        amountsError_.reset();
}

// ---------------------------------------------------------------- bodies

CheckoutState::Json CheckoutState::productEntries() const {
    Json list = Json::array();
    if (!cart_) return list;
    for (const CartLine& line : cart_->products()) {
        Json e = Json::object();
        e["business_price_id"] = line.products;
        e["quantity"] = line.quantity;
        e["price"] = unitPrice(line);
        if (line.bundle && line.bundle->id) e["bundle_id"] = *line.bundle->id;
        const QString key = QString::number(line.products);
        if (tracksBatches(line) && batches_.contains(key) && batches_.value(key).is_array() &&
            !batches_.value(key).empty()) {
            Json reduced = Json::array();
            for (const Json& b : batches_.value(key))
                reduced.push_back({{"inventory_batch_id", lenient::at(b, "inventory_batch_id")},
                                   {"quantity", lenient::at(b, "quantity")}});
            e["batches"] = reduced;
        }
        list.push_back(e);
    }
    return list;
}

void CheckoutState::commonKeys(Json& body, bool withMethod, bool withUsers) const {
    const CheckoutTotals t = totals();
    if (withMethod) body["payment_method_slug"] = paysNow() ? Json(method_.toStdString()) : Json(nullptr);
    body["sub_total"] = t.subtotal;
    body["discount"] = t.discount > 0 ? Json(t.discount) : Json(nullptr);
    body["currency_id"] = business_ && business_->currencyId ? Json(*business_->currencyId) : Json(nullptr);
    body["note"] = notes_.trimmed().toStdString();
    body["walk_in"] = walkIn_;
    body["business_id"] = businessId_ ? Json(*businessId_) : Json(nullptr);
    body["products"] = productEntries();
    if (withUsers) {
        Json ids = Json::array();
        if (customers_)
            for (const auto& m : customers_->customers())
                if (m && m->id) ids.push_back(*m->id);
        body["business_user_ids"] = ids;
    }
    body["grand_total"] = t.grandTotal;
    body["order_source"] = "other";
    if (splitAmountsCount()) body["customer_amounts"] = customers_->buildCustomerAmountsForApi();
}

CheckoutState::Json CheckoutState::onlineBody() const {
    Json body = Json::object();
    commonKeys(body, true, true);
    const Json op = PosOperatorAttribution::fromContext(session_).toApiParams();
    for (auto it = op.begin(); it != op.end(); ++it) body[it.key()] = it.value();
    return body;
}

CheckoutState::Json CheckoutState::paymentFlowBody() const {
    Json body = Json::object();
    body["payment_method_slug"] = "mobile_money";
    Json rest = Json::object();
    commonKeys(rest, false, true);
    for (auto it = rest.begin(); it != rest.end(); ++it) body[it.key()] = it.value();
    return body;
}

CheckoutState::Json CheckoutState::cardBody() const {
    Json body = Json::object();
    commonKeys(body, false, true);
    return body;
}

// The upload rebuilds "business_user_ids" from the queued customer ids and
// sends every other key as stored, so the split and the acting operator
// survive the queue; a sale paid later stays without a method, as online.
CheckoutState::Json CheckoutState::queuedBody() const { return storedForUpload(onlineBody()); }

CheckoutState::Json CheckoutState::storedForUpload(const Json& onlineBody) {
    Json stored = onlineBody;
    if (stored.is_object()) stored.erase("business_user_ids");
    return stored;
}

// ---------------------------------------------------------------- submission

void CheckoutState::setSubmitting(bool submitting) {
    submitting_ = submitting;
    if (cart_) cart_->setFrozen(submitting);
    if (customers_) customers_->setFrozen(submitting);
    Q_EMIT changed();
}

void CheckoutState::endSubmitting() { setSubmitting(false); }

void CheckoutState::close() {
    if (closed_) return;
    closed_ = true;
    Q_EMIT finished();
}

void CheckoutState::submit() {
    if (submitting_ || closed_) return;
    const CheckoutTotals t = totals();
    if (!cart_ || cart_->isEmpty()) {
        CommunicationServices::showErrorToast(QStringLiteral("Please add products to the cart"));
        return;
    }
    for (const CartLine& line : cart_->products()) {
        if (tracksBatches(line) && chosenBatchQuantity(QString::number(line.products)) < line.quantity) {
            const QString name = line.model ? line.model->productName() : QString();
            CommunicationServices::showWarningToast(QStringLiteral("Please select batches for ") +
                                                    (name.isEmpty() ? QStringLiteral("Product") : name));
            return;
        }
    }
    if (!t.discountReadable || (t.discount > 0 && !t.discountValid)) {
        discountError_ = discountError();
        CommunicationServices::showErrorToast(*discountError_);
        Q_EMIT changed();
        return;
    }
    if (splitAmountsCount() && std::fabs(customers_->totalCustomAmounts() - t.grandTotal) > 0.01) {
        CommunicationServices::showErrorToast(QStringLiteral("Customer amounts must add up to the total (") +
                                              QString::number(std::llround(t.grandTotal)) + QStringLiteral(")"));
        return;
    }
    const bool customersChosen = customers_ && !customers_->isEmpty();
    if (!paysNow() && !customersChosen && (!business_ || business_->requireNotesOnPayLaterOrders) &&
        notes_.trimmed().isEmpty()) {
        CommunicationServices::showErrorToast(
            QStringLiteral("Please add a note with the customer's name or phone number for pay-later orders"));
        return;
    }
    auto go = [this] {
        if (closed_ || submitting_) return;
        const bool mobile = paysNow() && method_ == QLatin1String("mobile_money");
        const bool card = paysNow() && method_ == QLatin1String("bank_card");
        const Json body = onlineBody();
        auto send = [this, mobile, card, body] {
            if (closed_ || submitting_) return;
            setSubmitting(true);
            if (mobile) submitMobileMoney();
            else if (card) submitCard();
            else if (ConnectivityService::instance().isOnline() || !businessId_) submitOnline(body);
            else submitOffline(body);
        };
        // The sale sent before may have been made: another body (or another
        // road) goes only when the person says so, and under a new key.
        const std::optional<PaymentSubject> earlier = earlierToAskAbout(mobile, card, body);
        if (!earlier) return send();
        if (!hooks_.confirmAnotherSale) return;
        QPointer<CheckoutState> self(this);
        const PaymentSubject e = *earlier;
        hooks_.confirmAnotherSale(
            e,
            [self, send, e](bool yes) {
                if (!self || !yes) return;
                // The earlier one ends when this sale's payment is sent,
                // not now: the card or phone page given up keeps it.
                self->sendNewHold_ = UnsettledPayments::instance().sendNewOver(e, self->saleSubject());
                send();
            },
            [self] {
                if (self) self->earlierSaleMade();
            });
    };
    if (hooks_.confirm) {
        QPointer<CheckoutState> self(this);
        hooks_.confirm(paysNow() ? method_ : QStringLiteral("pay_later"), [self, go](bool ok) {
            if (self && ok) go();
        });
    } else {
        go();
    }
}

PaymentSubject CheckoutState::saleSubject() const {
    return PaymentSubject::sale(businessId_.value_or(0), cart_ ? cart_->saleId() : QString());
}

std::optional<PaymentSubject> CheckoutState::earlierToAskAbout(bool mobile, bool card, const Json& body) const {
    const PaymentSubject now = saleSubject();
    auto repeats = [&](const PaymentSubject& s) {
        const ActionKey& key = UnsettledPayments::keyOf(s);
        // Nothing open, or the person already chose to send a new sale over it.
        if (!key.pending() || key.released()) return false;
        if (s != now) return true;
        // The same road again decides on its own page: the same phone or
        // card resends under the key, another is asked about there.
        const auto sent = UnsettledPayments::instance().find(s);
        if (mobile) return !(sent && sent->route == QLatin1String("orders/initiate-payment"));
        if (card)
            return !(sent && sent->route == QLatin1String("orders/create") && sent->method == QLatin1String("bank_card"));
        return UnsettledPayments::pendingWithOther(s, QStringLiteral("orders/create"), body);
    };
    if (repeats(now)) return now;
    if (sentSubject_ && *sentSubject_ != now && repeats(*sentSubject_)) return sentSubject_;
    return std::nullopt;
}

void CheckoutState::earlierSaleMade() {
    if (closed_) return;
    endSubmitting();
    close();
}

void CheckoutState::queuedUnderItsKey() {
    if (sentSubject_) UnsettledPayments::instance().handedToQueue(*sentSubject_);
}

void CheckoutState::submitMobileMoney() {
    endSubmitting();
    if (!hooks_.mobileMoney) return;
    const CheckoutTotals t = totals();
    QStringList names;
    if (customers_)
        for (const auto& m : customers_->customers())
            if (m) names << m->name;
    QPointer<CheckoutState> self(this);
    const Json body = paymentFlowBody();
    sentSubject_ = saleSubject();
    hooks_.mobileMoney(body, t.grandTotal, t.currencyCode, productEntries(), names, *sentSubject_,
                       [self](const QVariant& result) {
                           if (!self || self->closed_) return;
                           if (result.typeId() == QMetaType::QString && !result.toString().isEmpty()) {
                               if (self->hooks_.printRecorded) {
                                   self->hooks_.printRecorded(result.toString(), [self] {
                                       if (self) self->close();
                                   });
                                   return;
                               }
                               self->close();
                           } else if (result.toBool()) {
                               self->close();
                           }
                       });
}

void CheckoutState::submitCard() {
    endSubmitting();
    if (!hooks_.card) return;
    const CheckoutTotals t = totals();
    QPointer<CheckoutState> self(this);
    sentSubject_ = saleSubject();
    hooks_.card(cardBody(), t.grandTotal, t.currencyCode, [self](bool paid) {
        if (self && paid) self->close();
    });
}

void CheckoutState::setSlowAnswerWait(std::chrono::milliseconds wait) { slowAnswerWait = wait; }

void CheckoutState::saveHereWhileWaiting() {
    if (!slowOffer_ || closed_ || !inFlight_) return;
    slowOffer_ = false;
    ++sent_;  // the screen no longer waits for that answer; the stored row still hears it
    queueInFlight();
}

namespace checkout_state {

// The members' ids as the queue keeps them: none when no customer is chosen.
CheckoutState::Json customerIdsOf(const QList<BusinessUser>& members) {
    if (members.isEmpty()) return nullptr;
    CheckoutState::Json ids = CheckoutState::Json::array();
    for (const BusinessUser& m : members)
        if (m.id) ids.push_back(*m.id);
    return ids;
}

QList<BusinessUser> membersOf(const CheckoutCustomer* customers) {
    QList<BusinessUser> members;
    if (customers)
        for (const auto& m : customers->customers())
            if (m) members << *m;
    return members;
}

}  // namespace checkout_state

void CheckoutState::submitOnline(const Json& body) {
    const PaymentSubject subject = saleSubject();
    sentSubject_ = subject;
    const CheckoutTotals shown = totals();
    UnsettledPayments::instance().show(subject, shown.grandTotal, shown.currencyCode, paysNow() ? method_ : QString());
    // The record takes the sale's key and settles its action by the answer,
    // even when checkout is gone; the stored row and the screen follow.
    UnsettledPayments::send(
        subject, QStringLiteral("orders/create"), body,
        [this, body, subject](const QString& key, UnsettledPayments::Reply settle) {
            sendOnline(body, subject, key, std::move(settle));
        },
        nullptr);
}

void CheckoutState::sendOnline(const Json& body, const PaymentSubject& subject, const QString& key,
                               UnsettledPayments::Reply settle) {
    // On this computer before it leaves it: a till that dies now uploads it
    // at its next start, under the same key.
    inFlight_.reset();
    if (businessId_) {
        const QList<BusinessUser> members = membersOf(customers_);
        const Json snapshot = members.isEmpty() ? Json(nullptr) : OfflineService::createCustomerSnapshot(members);
        const auto stored = OfflineService::instance().recordOrderInFlight(
            *businessId_, storedForUpload(body), QUuid::createUuid().toString(QUuid::WithoutBraces),
            customerIdsOf(members), snapshot, key, subject.id);
        if (!stored) {
            endSubmitting();
            CommunicationServices::showErrorToast(QStringLiteral("The sale could not be saved on this computer: ") +
                                                  stored.error);
            return;
        }
        inFlight_ = stored.value;
    }
    ApiService::PostOptions options;
    options.idempotencyKey = key;
    QPointer<CheckoutState> self(this);
    const quint64 send = ++sent_;
    const std::optional<int64_t> row = inFlight_;
    // Only a sale that can be queued here is offered the choice.
    if (row)
        QTimer::singleShot(slowAnswerWait, this, [this, send] {
            if (closed_ || send != sent_ || !submitting_) return;
            slowOffer_ = true;
            Q_EMIT changed();
        });
    // The answer settles the stored row even when checkout is gone.
    ApiService(&OfflineService::instance()).post(
        QStringLiteral("orders/create"), body,
        [self, send, row, settle, subject](const ApiResponse& r) {
            const ActionKey::Outcome outcome = ActionKey::read(QStringLiteral("orders/create"), r).outcome;
            const bool heard = self && !self->closed_ && send == self->sent_;
            OfflineService& offline = OfflineService::instance();
            // The answer settles the sale's action even when checkout is gone.
            settle(r);
            // Never sent: nothing was made, and the person may still keep it here.
            const bool notSent = r.wasNotSent();
            if (row) {
                if (outcome == ActionKey::Outcome::made) offline.orderInFlightMade(*row);
                else if (outcome == ActionKey::Outcome::refused && !notSent) offline.dropOrderInFlight(*row);
                // Nobody is left to choose: the upload makes it once, under
                // the key, and ends the sale's action when it is answered.
                else if (!heard) offline.queueOrderInFlight(*row);
            }
            // Recorded with nobody waiting: the cart that still holds the
            // sale is emptied and the cashier told.
            if (!heard && outcome == ActionKey::Outcome::made && r.created())
                OpenSales::instance().recordedAway(subject.businessId, subject.id, OpenSales::orderOf(r));
            if (!heard) return;
            // A late answer still wins over the offer.
            self->slowOffer_ = false;
            // No answer at all: the order may or may not exist. Saved here with
            // the same key, its upload can only ever make that one order.
            if (r.gotNoAnswer() && row && self->hooks_.offerSaveOnThisComputer) {
                Q_EMIT self->changed();  // still frozen while the question is open
                const QString why = r.error().value_or(QStringLiteral("The order could not be created"));
                self->hooks_.offerSaveOnThisComputer(why, [self, why](bool save) {
                    if (!self || self->closed_) return;
                    if (save) return self->queueInFlight();
                    self->forgetInFlight();
                    self->endSubmitting();
                    CommunicationServices::showErrorToast(QStringLiteral("Error: ") + why);
                });
                return;
            }
            self->endSubmitting();
            // A 2xx that names the order records the sale; one that names
            // nothing may have made it, and stays for a resend under its key.
            if (outcome != ActionKey::Outcome::made) {
                self->forgetInFlight();
                CommunicationServices::showErrorToast(QStringLiteral("Error: ") +
                                                      r.messageToShow(
                                                          QStringLiteral("The order could not be created")));
                return;
            }
            self->inFlight_.reset();
            CommunicationServices::showSuccessToast(QStringLiteral("Success"));
            const QString id = OpenSales::orderOf(r).id;
            if (!id.isEmpty() && self->hooks_.printRecorded) {
                self->hooks_.printRecorded(id, [self] {
                    if (self) self->close();
                });
                return;
            }
            self->close();
        },
        options);
}

// The person chose not to keep the unanswered sale here (or its answer
// said it failed): its row goes; its key stays for a resend of the same body.
void CheckoutState::forgetInFlight() {
    if (!inFlight_) return;
    if (const auto dropped = OfflineService::instance().dropOrderInFlight(*inFlight_); !dropped)
        qWarning().noquote() << "The unanswered sale's row stays:" << dropped.error;
    inFlight_.reset();
}

void CheckoutState::queueInFlight() {
    const std::optional<int64_t> row = inFlight_;
    inFlight_.reset();
    auto queued = row ? OfflineService::instance().queueOrderInFlight(*row)
                      : DbResult<bool>::failure(QStringLiteral("the sale was not stored"));
    // Deleted from the Offline Center meanwhile: nothing is left to upload.
    if (queued && !queued.value) queued = DbResult<bool>::failure(QStringLiteral("it was removed from the queue"));
    if (!queued) {
        endSubmitting();
        CommunicationServices::showErrorToast(QStringLiteral("The sale could not be saved on this computer: ") +
                                              queued.error);
        return;
    }
    queuedUnderItsKey();
    savedHere();
}

void CheckoutState::savedHere() {
    endSubmitting();
    CommunicationServices::showSuccessToast(QStringLiteral("Order saved! Will sync when online."));
    if (hooks_.printQueued) {
        QPointer<CheckoutState> self(this);
        hooks_.printQueued([self] {
            if (self) self->close();
        });
        return;
    }
    close();
}

void CheckoutState::submitOffline(const Json& body) {
    const QList<BusinessUser> members = membersOf(customers_);
    const CheckoutTotals t = totals();
    // The same sale sent before without an answer keeps the body and key it
    // was sent with; the offline wallet rules belong to a sale made offline.
    const PaymentSubject subject = saleSubject();
    const bool resend = UnsettledPayments::keyOf(subject).pending() &&
                        !UnsettledPayments::pendingWithOther(subject, QStringLiteral("orders/create"), body);
    const bool walletCase =
        !resend && paysNow() && method_ == QLatin1String("entity_wallet") && !members.isEmpty();
    if (walletCase) {
        const WalletValidationResult check = OfflineService::validateWalletPayment(members, t.grandTotal, t.currencyCode);
        if (!check.isValid) {
            endSubmitting();
            CommunicationServices::showErrorToast(check.errorMessage.value_or(QStringLiteral("Insufficient wallet balance")));
            return;
        }
    }
    OfflineService& offline = OfflineService::instance();
    const Json snapshot = members.isEmpty() ? Json(nullptr) : OfflineService::createCustomerSnapshot(members);
    const Json wallet = walletCase ? offline.createWalletSnapshot(members) : Json(nullptr);
    const QString number = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const auto saved = offline.savePendingOrder(*businessId_, storedForUpload(body), number, customerIdsOf(members),
                                                snapshot, wallet, walletCase,
                                                // A sale sent before without an answer keeps its key; a new one
                                                // never left this computer and takes the queue's own.
                                                resend ? UnsettledPayments::keyOf(subject).current() : QString(),
                                                subject.id);
    if (!saved) {
        endSubmitting();
        CommunicationServices::showErrorToast(QStringLiteral("The sale could not be saved on this computer: ") +
                                              saved.error);
        return;
    }
    if (resend) {
        sentSubject_ = subject;
        queuedUnderItsKey();
    }
    savedHere();
}

}  // namespace app
