#pragma once
// The "Idempotency-Key" of one repeatable write (a creation or a money
// action). The same key goes with every resend of the action until the back
// end has answered it for certain (the record made, or a refusal), so a
// repeat after a lost answer never makes a second record; the next action
// gets a new key.

#include <nlohmann/json_fwd.hpp>

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QObject;

namespace app {

class ApiResponse;

class ActionKey {
public:
    // Told of each action the key takes and of its end: the record of
    // unsettled payments keeps a money action's key on this computer with
    // it, so the action outlives the screen that sent it.
    class Keeper {
    public:
        virtual ~Keeper() = default;
        virtual void taken(const ActionKey& key, const QString& route, const nlohmann::ordered_json& body) = 0;
        virtual void ended(const QString& key) = 0;
    };

    // Where creations keep their keys: the record of unsettled actions,
    // which holds one key per business, route and body until a definite
    // answer ends it. `take` takes that key for this send and gives it.
    class Creations {
    public:
        virtual ~Creations() = default;
        virtual std::shared_ptr<ActionKey> take(int64_t businessId, const QString& route,
                                                const nlohmann::ordered_json& action) = 0;
    };
    static void keepCreationsIn(Creations* creations);

    // The key of a form's creation. It holds no key of its own: each take()
    // uses the one the record keeps for the business the body names (its
    // "business_id", else none), the route and the body, so the same
    // creation filled in again in a new form goes under the first one's
    // key, and the back end answers with what it made; another body is
    // another creation. An answer ends it as a link's does: a refusal, or
    // any 2xx that does not say "success" false.
    static ActionKey creation();

    // What an answer says of the action.
    enum class Outcome {
        made,     // a 2xx that names the record or payment made
        refused,  // a 4xx other than 408 and 429, or a body that says "success" false
        unknown,  // no answer, a time-out, a 5xx, a 2xx without a readable id
    };

    // The key of the action that sends this body to this route: a resend of
    // the same body to the same route keeps the key under way; another body
    // or another route is another action with a new key. There is no key
    // without its route and body.
    QString take(const QString& route, const nlohmann::ordered_json& body);
    const QString& current() const { return kept_ ? kept_->current() : key_; }
    // An action whose outcome is not known is under way.
    bool pending() const { return kept_ ? kept_->pending() : !key_.isEmpty(); }
    // The action under way sent another body, or went to another route:
    // sending this one before its outcome is known may make a second
    // action, so the person is asked first (EarlierActionGate). Not once
    // the person has chosen to send another (release()).
    bool pendingWithOther(const QString& route, const nlohmann::ordered_json& body) const;

    // The person chose to send another action over the one under way: that
    // one stays until another action is taken (sent), and only while the
    // returned hold lives, so a send given up before it leaves keeps it.
    // Taking any action, or clear(), ends the release.
    [[nodiscard]] std::shared_ptr<const void> release();
    bool released() const { return pending() && !released_.expired(); }

    // After an answer: only a definite one (made or refused) ends the
    // action; an unknown outcome keeps the key for the resend.
    // The answer is read by the route the key was taken for (read()); a
    // payment prompt named keeps the action open for its status.
    Outcome settle(const ApiResponse& response);
    // The same, where the caller reads the record from the answer itself.
    Outcome settle(const ApiResponse& response, bool namesTheRecord);
    // What the last answer settled said (unknown before any, and after a
    // new action is taken).
    Outcome lastOutcome() const { return kept_ ? kept_->lastOutcome() : last_; }
    static Outcome outcomeOf(const ApiResponse& response);
    static Outcome outcomeOf(const ApiResponse& response, bool namesTheRecord);

    // What the answer to one route's write says, read the same way by every
    // road that hears it (the screen, Check again, the upload of a queue).
    struct Answer {
        Outcome outcome = Outcome::unknown;
        // Where and with what the answer named what it made: the order, the
        // payment, the session, the member ("gaming_session_id" and 713).
        QString namedBy;
        std::shared_ptr<const nlohmann::ordered_json> named;
        // A payment prompt named (mobile money, a card's charge): the action
        // was taken, and only that payment's status settles it.
        std::optional<int64_t> prompt;

        // The action is over: a refusal, or a record made with no prompt
        // left to follow.
        bool settled() const { return outcome == Outcome::refused || (outcome == Outcome::made && !prompt); }
        // The id that names the record, as text and as a whole number.
        QString recordId() const;
        std::optional<int64_t> recordNumber() const;
    };
    // Reads `response` by the table of write routes: each route says where
    // its answer names its record and whether it names a payment prompt. A
    // route the table does not hold is read as a creation (namesARecord).
    static Answer read(const QString& route, const ApiResponse& response);
    // A 2xx whose body carries an id ("id" or "payment_id", at the top, in
    // "data", or in an object one level down of either).
    static bool namesARecord(const ApiResponse& response);

    // A repeatable write (a creation, a money action) as a POST: sent with
    // `key`'s "Idempotency-Key" for this body, the key settled by the answer
    // before `done` runs. `key` belongs to `context`: the answer is dropped
    // once the context is gone.
    static void post(QObject* context, const QString& path, const nlohmann::ordered_json& body, ActionKey& key,
                     std::function<void(const ApiResponse&)> done);
    // The same, where the body holds what every resend makes anew (the links
    // of pictures uploaded again): the key follows `action`, the form as
    // the person filled it.
    static void post(QObject* context, const QString& path, const nlohmann::ordered_json& body,
                     const nlohmann::ordered_json& action, ActionKey& key, std::function<void(const ApiResponse&)> done);

    // A write that links records that exist already (a person to a count):
    // its answer names nothing made, so any 2xx that does not say "success"
    // false ends the action, and the same link asked for again later (after
    // a removal) is a new action.
    static void postLink(QObject* context, const QString& path, const nlohmann::ordered_json& body, ActionKey& key,
                         std::function<void(const ApiResponse&)> done);

    void clear();
    // A key given from outside (checkout's own for the sale): the next
    // action taken goes under it.
    void set(const QString& key) {
        key_ = key;
        action_.clear();
        route_.clear();
        given_ = !key.isEmpty();
    }

private:
    friend class UnsettledPayments;
    // Only the record of unsettled payments binds a key and gives it back
    // the action it kept.
    void keepWith(Keeper* keeper) { keeper_ = keeper; }
    void restore(const QString& key, const std::string& action, const QString& route) {
        key_ = key;
        action_ = action;
        route_ = route;
        given_ = false;
    }

    // The keyed POST both roads share; a link's 2xx ends the action.
    static void send(QObject* context, const QString& path, const nlohmann::ordered_json& body,
                     const nlohmann::ordered_json& action, ActionKey& key, bool link,
                     std::function<void(const ApiResponse&)> done);

    static std::string actionOf(const QString& route, const nlohmann::ordered_json& body);

    QString key_;
    std::string action_;  // a digest of the route and body the key was taken for
    QString route_;       // the route it was taken for, to read its answer by
    bool given_ = false;  // set() gave the key; no action has taken it yet
    std::weak_ptr<const void> released_;  // the person's choice to send another, while its hold lives
    Outcome last_ = Outcome::unknown;
    Keeper* keeper_ = nullptr;
    bool creation_ = false;            // a creation's: the record holds its keys
    std::shared_ptr<ActionKey> kept_;  // the record's key of the last creation sent
};

}  // namespace app

// A key handed to another screen with its arguments (the card page resends
// under its opener's key).
Q_DECLARE_METATYPE(std::shared_ptr<app::ActionKey>)
