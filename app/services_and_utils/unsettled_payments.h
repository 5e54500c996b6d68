#pragma once
// The record of every money action sent without a certain answer, kept in
// the local database by what it pays for (its subject): the sale of a cart,
// an order, a wallet and its kind of move, a fee, a check-in, a custom
// order, an invoice, a business wallet. Each subject has one key, taken
// only from here: every screen and road that pays for the same thing gets
// the same key back, so a resend of the same body carries it and another
// body is held by EarlierActionGate until the person answers. The row is
// written when the key is taken, before the request leaves; a definite
// answer (ActionKey::outcomeOf made or refused) or a payment status that
// settles it (PaymentStatus paid or failed) ends it; no answer, a time-out,
// a 5xx or a 2xx that names nothing keeps it. It outlives the screen, the
// method, sign-out and restarts, and belongs to its business.

#include "services_and_utils/support/action_key.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace app {

class ApiResponse;

// What a money action pays for, in its business.
struct PaymentSubject {
    int64_t businessId = 0;
    QString kind;  // "sale", "order", "wallet", "business_wallet", "fee", "check_in", "custom_order", "invoice"...
    QString id;    // what it is within its kind ("17:deposit", "order 42"...)

    QString text() const { return kind + QLatin1Char(':') + id; }
    bool isValid() const { return businessId > 0 && !kind.isEmpty() && !id.isEmpty(); }
    bool operator==(const PaymentSubject& o) const {
        return businessId == o.businessId && kind == o.kind && id == o.id;
    }
    bool operator!=(const PaymentSubject& o) const { return !(*this == o); }

    static PaymentSubject of(int64_t businessId, const QString& kind, const QString& id) {
        return PaymentSubject{businessId, kind, id};
    }
    // The sale of a cart, by the id it got with its first line, whatever
    // its lines, customers, method, discount or notes.
    static PaymentSubject sale(int64_t businessId, const QString& saleId) {
        return of(businessId, QStringLiteral("sale"), saleId);
    }
    static PaymentSubject order(int64_t businessId, int64_t orderId) {
        return of(businessId, QStringLiteral("order"), QString::number(orderId));
    }
    // A creation: this body (as the person filled it, secrets left out)
    // sent to this route. Its business is the one the body names, else
    // none (0: the business the setup wizard makes).
    static PaymentSubject creation(int64_t businessId, const QString& route, const nlohmann::ordered_json& action);
};

// One unsettled action as it was sent.
struct UnsettledPayment {
    PaymentSubject subject;
    QString route;
    // The body sent, for a check that sends it again; none when it held
    // what is kept nowhere (card details).
    std::optional<nlohmann::ordered_json> body;
    QString key;
    std::optional<double> amount;
    QString currency;
    QString method;  // the payment method slug as sent ("cash", "bank_card"...)
    std::optional<int64_t> paymentId;  // the payment it named, when one was
    std::optional<int64_t> orderId;    // the order the back end said it made, when it said one
    QDateTime sentAt;

    // "UGX 25,000.00 by card at 09:12 on 29 Dec 2026".
    QString sentText() const;
};

class UnsettledPayments : public QObject {
    Q_OBJECT
public:
    static UnsettledPayments& instance();

    // The key of the subject's money action. A key still pending after a
    // restart comes back with the action it was taken for. Only the record's
    // own services take it (the queue's upload, Check again): a money road
    // sends through send() and reads through keyOf().
    static std::shared_ptr<ActionKey> keyFor(const PaymentSubject& subject);
    // What the subject's key reads now; nothing is taken or settled through it.
    static const ActionKey& keyOf(const PaymentSubject& subject) { return *keyFor(subject); }

    // How an answer ends the attempt it answers.
    struct Settling {
        // The caller's reading of whether the answer names what it made (a
        // wallet named by its update); none: the route's own reading
        // (ActionKey::read), where a payment prompt keeps it open.
        std::function<bool(const ApiResponse&)> namesTheRecord;
        // Only a refusal ends it here: what it made is a payment whose
        // status ends it (a card's charge).
        bool onlyARefusal = false;
        // A payment prompt the answer names (a phone's mobile-money prompt):
        // the action was taken and stays open, its payment written down,
        // until that payment's status settles it.
        std::function<std::optional<int64_t>(const ApiResponse&)> prompt;
        // The prompt is the one the route's reading names (ActionKey::read).
        bool promptByRoute = false;

        static Settling byRoute() { return {}; }
        static Settling byRouteAndPrompt() { return {{}, false, {}, true}; }
        static Settling named(std::function<bool(const ApiResponse&)> names) { return {std::move(names), false, {}, false}; }
        static Settling byRefusal(std::function<bool(const ApiResponse&)> names) {
            return {std::move(names), true, {}, false};
        }
        Settling& orPrompt(std::function<std::optional<int64_t>(const ApiResponse&)> reads) {
            prompt = std::move(reads);
            return *this;
        }
    };
    // What the answer said of the attempt it answers.
    struct Sent {
        ActionKey::Outcome outcome = ActionKey::Outcome::unknown;
        QString key;           // the key the request went under
        bool current = false;  // still the subject's attempt when its answer came
        std::optional<int64_t> prompt;  // the payment prompt it named, when it named one
    };
    using Reply = std::function<void(const ApiResponse&)>;
    // Makes the request with `key` as its "Idempotency-Key" and hands its
    // answer to `reply`. The request has no context (ApiService(nullptr)):
    // its answer settles the attempt also when the screen is gone.
    using Sender = std::function<void(const QString& key, Reply reply)>;
    using Answered = std::function<void(const ApiResponse&, const Sent&)>;
    // One money action of the subject, sent through the record: its key is
    // taken for this route and body (the row written before the request
    // leaves) and handed to `sender`; the answer settles the attempt it
    // answers while that attempt is still the subject's (a late answer after
    // "send a new payment" leaves the new one), then `answered` runs. The
    // caller guards its own part: the record settles whatever became of it.
    static void send(const PaymentSubject& subject, const QString& route, const nlohmann::ordered_json& body,
                     Sender sender, Answered answered, Settling settling);
    static void send(const PaymentSubject& subject, const QString& route, const nlohmann::ordered_json& body,
                     Sender sender, Answered answered) {
        send(subject, route, body, std::move(sender), std::move(answered), Settling::byRoute());
    }
    // The same, the request a plain POST of the body.
    static void post(const PaymentSubject& subject, const QString& route, const nlohmann::ordered_json& body,
                     Answered answered, Settling settling);
    static void post(const PaymentSubject& subject, const QString& route, const nlohmann::ordered_json& body,
                     Answered answered) {
        post(subject, route, body, std::move(answered), Settling::byRoute());
    }
    // The subject's action went under its key into the queue of sales,
    // whose upload answers it: its row and key end here.
    void handedToQueue(const PaymentSubject& subject);
    // The subject's action under way is another one than this body on this
    // route: the person is asked before it goes (EarlierActionGate).
    static bool pendingWithOther(const PaymentSubject& subject, const QString& route,
                                 const nlohmann::ordered_json& body);

    // What the person saw for the next action of the subject (the figure,
    // its currency and the method), written with it; without it the
    // body's "amount" and "payment_method_slug" are written.
    void show(const PaymentSubject& subject, double amount, const QString& currency, const QString& method);
    // The action named a payment (a mobile-money prompt, a card charge):
    // it stays open until that payment's status settles it.
    void paymentNamed(const PaymentSubject& subject, int64_t paymentId);
    // The back end named the order the subject's action made (a card or
    // mobile-money sale): the action is then also about that order, so the
    // order's own payment meets it (keyFor, find and checkAgain of the
    // order's subject give the sale's).
    void orderNamed(const PaymentSubject& subject, int64_t orderId);
    // A payment status read for the subject's payment: paid or failed end
    // the action (the key is cleared), open keeps it.
    void statusRead(const PaymentSubject& subject, bool settles);
    // An answer to the subject's action: a definite one ends it.
    ActionKey::Outcome answered(const PaymentSubject& subject, const ApiResponse& response);

    // "Send a new payment" chosen over the unsettled action of `earlier`:
    // it stays until the new one of `next` (the same subject or another) is
    // sent, and only while the returned hold lives (the screen or machine
    // that will send it), so a send given up on the way keeps it.
    [[nodiscard]] std::shared_ptr<const void> sendNewOver(const PaymentSubject& earlier, const PaymentSubject& next);

    // The action's request is still on its way in this run (sent and not
    // yet answered), or its payment is still being followed: it has not
    // ended without an answer, it is only not answered yet.
    static bool inFlight(const UnsettledPayment& payment);
    bool inFlight(const PaymentSubject& subject) const;

    std::optional<UnsettledPayment> find(const PaymentSubject& subject) const;
    // A business's unsettled actions (all of them, or those of one kind), oldest first.
    QList<UnsettledPayment> ofBusiness(int64_t businessId, const QString& kind = {}) const;
    // The creations sent to `route` in a business (0: none yet) without a
    // certain answer, still within the window their form's same body goes
    // under their key, oldest first.
    QList<UnsettledPayment> creations(int64_t businessId, const QString& route) const;
    // Every business's payments that the queue does not hold as a sale
    // under the same key, oldest first: what the sign-out warning lists.
    QList<UnsettledPayment> outsideQueue() const;
    // Every business's, for the sign-out warning: none when the business is
    // not given. Payments only: a creation not confirmed is no payment.
    int count(std::optional<int64_t> businessId = std::nullopt) const;

    // Looking again at the earlier action of a subject: its payment's status
    // when it named one, else the same body under its key, read by its
    // route as every road reads it (ActionKey::read); a prompt that answer
    // names is then read once by its status. One still in flight is waited
    // for, never sent beside.
    enum class Check {
        nothing,       // nothing is unsettled for the subject
        made,          // it went through (paid, or the record made)
        failed,        // it did not (a refusal, a failed payment): it is over
        open,          // a payment prompt was made and waits for the payer; it stays
        unknown,       // still no certain answer; it stays
        cannotResend,  // no payment named and the body is kept nowhere (card details)
    };
    struct CheckAnswer {
        Check result = Check::nothing;
        // What was sent, as it was sent: its amount is the one that was
        // paid, whatever a screen shows now.
        std::optional<UnsettledPayment> earlier;
        std::shared_ptr<const nlohmann::ordered_json> answer;  // the body that settled it, when one came
        ActionKey::Answer read;                                // the resend's answer read by its route
        QString message;                                       // a refusal's or failure's words
        std::optional<int64_t> paymentId;                      // the prompt followed, when one was

        // The amount the earlier payment was sent for.
        std::optional<double> amount() const { return earlier ? earlier->amount : std::nullopt; }
        // The failure's words: the back end's own, else the flow's.
        QString messageToShow(const QString& fallback) const { return message.isEmpty() ? fallback : message; }
    };
    void checkAgain(QObject* context, const PaymentSubject& subject, std::function<void(const CheckAnswer&)> done);
    // The words of a check's answer for the person.
    static QString checkText(const CheckAnswer& answer);

    // How long a creation not confirmed stays the one a form filled in the
    // same way is sent under: after that the same body is a new creation
    // (the same expense recorded the next day), the earlier one left to
    // whatever the back end made of it.
    static constexpr std::chrono::hours kCreationWindow{12};
    static void setCreationWindow(std::chrono::seconds window);

    // Forgets the keys handed out and reads the database again: what a
    // restart does (start-up, tests that reopen the file).
    void reload();

Q_SIGNALS:
    // An action was written down or ended.
    void changed();
    // A look again found the earlier action of a sale made (its body sent
    // again, or its payment's status read paid): the sale is recorded,
    // whoever asked. Said after the asker's own answer has run, so a
    // screen that ends its sale on that answer has done so by then. The
    // order is the one the back end named for it, else the answer's.
    void saleMade(const app::PaymentSubject& sale, const app::UnsettledPayments::CheckAnswer& answer);

private:
    UnsettledPayments();
    struct Entry;
    // The keys of creations (ActionKey::creation), kept here by subject.
    struct CreationKeys;
    static CreationKeys& creationKeys();
    static bool keepCreations();
    static const bool creationsKept_;
    Entry& entryOf(const PaymentSubject& subject);
    static QString slot(const PaymentSubject& subject);
    // An order's subject whose payment an earlier sale's action already
    // covers is that sale's; any other subject is itself.
    static PaymentSubject about(const PaymentSubject& subject);
    // A queue row's answer ended the action sent under the key.
    void endedElsewhere(int64_t businessId, const QString& key);
    static std::string actionOf(const ActionKey& key) { return key.action_; }
    static void bind(ActionKey& key, ActionKey::Keeper* keeper) { key.keepWith(keeper); }
    static void restore(ActionKey& key, const QString& k, const std::string& action, const QString& route) {
        key.restore(k, action, route);
    }

    QHash<QString, std::shared_ptr<Entry>> entries_;
    std::vector<std::shared_ptr<ActionKey>> letGo_;  // keys a reload let go of
    uint64_t generation_ = 0;  // the database connection the keys were read from
};

}  // namespace app

Q_DECLARE_METATYPE(app::PaymentSubject)
