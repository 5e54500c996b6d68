#pragma once
// The state and rules of one checkout, without a window: the methods a sale
// may use and the one chosen first, totals, discount, split amounts, when
// submitting is possible, the checks before a submission, and the four roads
// a sale takes (mobile-money flow, card flow, the back end, the local
// queue). The screen shows this state; questions, payment pages and printing
// are asked of the screen through Hooks.

#include "services_and_utils/support/action_key.h"
#include "services_and_utils/unsettled_payments.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace app {

class Business;
class BusinessUser;
class CheckoutCustomer;
class CheckoutItems;
class PosSessionProvider;
struct CartLine;

struct CheckoutTotals {
    double subtotal = 0;
    double discount = 0;
    bool discountValid = true;
    bool discountReadable = true;  // empty, or a number of 0 or more
    double grandTotal = 0;
    bool batchesComplete = true;
    QString currencyCode;
};

class CheckoutState : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    // What the screen does for a submission. Each completion runs at most
    // once; a hook left empty answers as a cashier who did nothing would.
    struct Hooks {
        // The confirmation question; true submits.
        std::function<void(const QString& methodOrPayLater, std::function<void(bool)>)> confirm;
        // The mobile-money flow for the sale `subject`; completes with the
        // new order's id (text), true, or nothing.
        std::function<void(const Json& body, double amount, const QString& currency, const Json& products,
                           const QStringList& customerNames, const PaymentSubject& subject,
                           std::function<void(const QVariant&)>)>
            mobileMoney;
        // The card page over "orders/create"; true after a paid order.
        std::function<void(const Json& body, double amount, const QString& currency, std::function<void(bool)>)> card;
        // Prints the receipt of a recorded order (asks, retries); completes
        // when checkout may close.
        std::function<void(const QString& orderId, std::function<void()>)> printRecorded;
        // Prints the receipt of a sale queued on this computer.
        std::function<void(std::function<void()>)> printQueued;
        // "orders/create" heard no answer: asks whether to save the sale on
        // this computer; true saves it (with the key it was sent with).
        std::function<void(const QString& why, std::function<void(bool)>)> offerSaveOnThisComputer;
        // A sale sent before (`earlier`: this cart's, by any method, in any
        // run, or this checkout's before its cart changed) got no certain
        // answer and this one differs from it: asks whether to send this one
        // as a new sale (true sends it under a new key), or checks the
        // earlier one again (`earlierMade` when it went through: checkout
        // ends as for a recorded sale).
        std::function<void(const PaymentSubject& earlier, std::function<void(bool sendNew)> answered,
                           std::function<void()> earlierMade)>
            confirmAnotherSale;
    };

    CheckoutState(bool walkIn, bool isKiosk, CheckoutItems* cart, CheckoutCustomer* customers,
                  QObject* parent = nullptr);
    ~CheckoutState() override;

    // The surroundings; the first call computes the defaults.
    void bind(std::shared_ptr<const Business> business, std::optional<int64_t> businessId,
              const PosSessionProvider* session = nullptr);
    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // --- rules, also without a screen ---
    static QStringList offeredMethods(const Business* business, bool walkIn);
    static QString defaultMethod(const Business* business, bool walkIn);
    static bool defaultPayNow(const Business* business, bool walkIn);
    static bool canChoosePayLater(const Business* business, bool walkIn);
    static double unitPrice(const CartLine& line);
    static QString money(double amount, const QString& currency);  // "10,000 UGX"
    static bool tracksBatches(const CartLine& line);

    // --- state ---
    bool walkIn() const { return walkIn_; }
    bool isKiosk() const { return kiosk_; }
    std::shared_ptr<const Business> business() const { return business_; }
    QStringList offeredMethods() const { return offeredMethods(business_.get(), walkIn_); }
    QString selectedPaymentMethod() const { return method_; }
    void setSelectedPaymentMethod(const QString& slug);
    bool payNow() const { return payNow_; }
    void setPayNow(bool payNow);
    bool canChoosePayLater() const { return canChoosePayLater(business_.get(), walkIn_); }
    // Pay now was switched off where the business allows paying later.
    bool isPayLater() const;
    bool notesRequired() const;
    bool isSubmitting() const { return submitting_; }
    // From Submit until the answer (or the person's choice when none came)
    // nothing the body is made of changes: the cart and the customers are
    // frozen, the state's own inputs ignore edits, and the screen shows its
    // inputs, hold included, as unavailable.
    bool isFrozen() const { return submitting_; }
    bool isHolding() const { return holding_; }
    void setHolding(bool holding);

    QString notes() const { return notes_; }
    void setNotes(const QString& text);
    QString discountText() const { return discountText_; }
    void setDiscountText(const QString& text);
    // The refused submission's text, else why the typed discount keeps Submit
    // off (not a number, negative, not below the subtotal).
    std::optional<QString> discountError() const;
    std::optional<QString> customerAmountsError() const { return amountsError_; }

    // Batch choices per listing id (text), as the picker returned them.
    const QMap<QString, Json>& selectedBatches() const { return batches_; }
    void setBatches(const QString& listingId, const Json& entries);
    void discardBatches(const QString& listingId);
    double chosenBatchQuantity(const QString& listingId) const;

    CheckoutTotals totals() const;
    bool submitEnabled() const;
    bool splitAmountsCount() const;
    // An amount field's edit, read by the one amount field: an emptied field
    // takes the member out of the split; a refused text keeps Submit off
    // with its sentence and is never sent as some other amount.
    void amountEdited(int64_t memberId, const QString& text);
    // The refused text a member's amount field still holds, else none.
    std::optional<QString> refusedAmountText(int64_t memberId) const;
    void validateCustomerAmounts();

    // The key of the sale's "orders/create" under way (kept while its
    // outcome is unknown, so a resend of the same body carries it), else empty.
    QString idempotencyKey() const { return UnsettledPayments::keyOf(saleSubject()).current(); }
    // What the sale pays for: these cart lines for these customers, in this
    // business. Every road of the sale (cash, wallet, card, mobile money)
    // goes under that subject's key, through the record of unsettled payments.
    PaymentSubject saleSubject() const;
    // "Check again" found the earlier payment of this sale made: checkout
    // ends as for a recorded sale.
    void earlierSaleMade();
    // From start-up on: a sale whose earlier payment a look again finds made
    // from anywhere else (the sign-out warning, an order's page) is
    // recorded, so the cart that still holds it is emptied and the cashier
    // told (OpenSales::recordedAway).
    static void endSalesFoundMade();

    // How long "orders/create" may stay unanswered before the screen offers
    // to save the sale on this computer while it still waits.
    static constexpr std::chrono::milliseconds kSlowAnswerWait{5000};
    static void setSlowAnswerWait(std::chrono::milliseconds wait);
    // The sale has waited that long for its answer and can be saved here.
    bool offersSaveHere() const { return slowOffer_; }
    // The person chose to save the sale here while it waited: it is queued
    // with the key it was sent with, and the late answer is dropped (its
    // upload then meets the order that answer made, never a second one).
    void saveHereWhileWaiting();
    // The screen was left: an answer still on its way is nobody's to show,
    // and the shared cart and customers are the next sale's to change.
    void leave();

    // --- submission ---
    void submit();
    Json productEntries() const;
    // The online body: every key, method null when paying later.
    Json onlineBody() const;
    Json paymentFlowBody() const;  // mobile money
    Json cardBody() const;
    // What a queued sale stores: the online body without the customer ids,
    // which the upload rebuilds from the queue, so the upload sends exactly
    // the body the online road sends.
    Json queuedBody() const;
    static Json storedForUpload(const Json& onlineBody);

Q_SIGNALS:
    void changed();
    // The sale was recorded: checkout closes with true.
    void finished();

private:
    bool paysNow() const;
    void setSubmitting(bool submitting);
    void endSubmitting();
    void submitOnline(const Json& body);
    void submitOffline(const Json& body);
    // The sale on its way, queued for the upload: checkout ends as for a
    // sale saved offline.
    void queueInFlight();
    void savedHere();
    void forgetInFlight();
    void submitMobileMoney();
    void submitCard();
    void commonKeys(Json& body, bool withMethod, bool withUsers) const;
    // The sale whose earlier action this one would repeat by another road
    // or body, when one is still unsettled.
    std::optional<PaymentSubject> earlierToAskAbout(bool mobile, bool card, const Json& body) const;
    // The sale sent now is in this computer's upload queue under its key:
    // the queue settles it.
    void queuedUnderItsKey();
    // The sale's "orders/create" under `key`: its row stored for upload,
    // then the request, whose answer `settle` hands to the record first.
    void sendOnline(const Json& body, const PaymentSubject& subject, const QString& key, UnsettledPayments::Reply settle);
    void close();

    bool walkIn_;
    bool kiosk_;
    CheckoutItems* cart_;
    CheckoutCustomer* customers_;
    std::shared_ptr<const Business> business_;
    std::optional<int64_t> businessId_;
    const PosSessionProvider* session_ = nullptr;
    Hooks hooks_;
    bool initialised_ = false;
    QString method_ = QStringLiteral("cash");
    bool payNow_ = true;
    bool submitting_ = false;
    bool holding_ = false;
    bool closed_ = false;
    bool slowOffer_ = false;
    quint64 sent_ = 0;  // the online send whose answer still counts
    QString notes_;
    QString discountText_;
    std::optional<QString> discountError_;
    std::optional<QString> amountsError_;
    struct RefusedAmount {
        QString typed;
        QString problem;
    };
    QMap<int64_t, RefusedAmount> refusedAmounts_;
    QMap<QString, Json> batches_;
    // The sale this checkout sent last, kept when its cart changes after.
    std::optional<PaymentSubject> sentSubject_;
    std::shared_ptr<const void> sendNewHold_;  // the person chose to send a new sale over the earlier one
    std::optional<int64_t> inFlight_;  // the stored row of the sale on its way
};

}  // namespace app
