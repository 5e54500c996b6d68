/*
 * Keeps a database row for a payment action from the moment its idempotency key is taken until an
 * outcome settles it, so an unanswered payment can be found and checked again, even in a later
 * run. A subject maps to one in-memory entry holding a shared key; the key reports back to the
 * entry, which writes the row on taking and deletes it on ending. send() takes the key before the
 * request leaves and settles it from the answer, unless the answer names a payment whose status
 * must decide. checkAgain() picks up a row still open: it waits, reads the status, or repeats the
 * request under the same key. Lookups read the database, not the entries, and `changed` tells
 * listeners to look again.
 */
#include "services_and_utils/unsettled_payments.h"

#include "offline/database/database_helper.h"
#include "services_and_utils/money_text.h"
#include "services_and_utils/payment_status_poller.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/earlier_action_gate.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/requests_in_flight.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace app {

using Json = nlohmann::ordered_json;

namespace {

// Card details go to the back end only: a body that holds them is kept
// without them and never sent again from here.
bool dropSecrets(Json& v) {
    // The walk goes on after a first hit: stopping early would report the secret but leave others
    // in the body. Objects lose the named members first and are then searched deeper, so a "pin"
    // inside an array of objects is found too.
    bool dropped = false;
    if (v.is_object()) {
        for (const char* name : {"card_details", "card_number", "cvv", "pin", "password"})
            if (v.erase(name) > 0) dropped = true;
        for (auto& [name, value] : v.items())
            if (dropSecrets(value)) dropped = true;
    } else if (v.is_array()) {
        for (auto& value : v)
            if (dropSecrets(value)) dropped = true;
    }
    return dropped;
}

// Takes the first of the three names that holds a usable number, given as a number or as numeric
// text. A value that can't be read falls through to the next name: {"amount": "abc", "total":
// "12.5"} gives 12.5. With none readable the result is empty, not zero.
std::optional<double> amountIn(const Json& body) {
    for (const char* name : {"amount", "grand_total", "total"}) {
        const Json& v = lenient::at(body, name);
        if (v.is_number()) return v.get<double>();
        if (v.is_string()) {
            bool ok = false;
            const double d = QString::fromStdString(v.get<std::string>()).toDouble(&ok);
            if (ok) return d;
        }
    }
    return std::nullopt;
}

// Turns a method's slug into words that follow an amount in a sentence. A slug without its own
// wording has its underscores turned into spaces, so "gift_card" reads "by gift card"; an empty
// slug gives an empty text, which sentText() leaves out.
QString methodWords(const QString& slug) {
    if (slug == QLatin1String("cash")) return QStringLiteral("in cash");
    if (slug == QLatin1String("bank_card")) return QStringLiteral("by card");
    if (slug == QLatin1String("mobile_money")) return QStringLiteral("by mobile money");
    if (slug == QLatin1String("entity_wallet")) return QStringLiteral("from the wallet");
    if (slug == QLatin1String("external_payment")) return QStringLiteral("by external payment");
    if (slug.isEmpty()) return {};
    return QStringLiteral("by ") + QString(slug).replace(QLatin1Char('_'), QLatin1Char(' '));
}

// Reads a stored row back leniently: a column of the wrong type leaves its optional field empty
// instead of failing the whole row.
UnsettledPayment fromRow(const Json& row) {
    UnsettledPayment p;
    p.subject.businessId = lenient::intAt(row, "business_id");
    const QString subject = lenient::textAt(row, "subject");
    // Splits at the first colon, so an id may hold further colons: "order:42" gives kind "order"
    // and id "42". Without a colon the whole text becomes the kind and the id stays empty.
    const qsizetype colon = subject.indexOf(QLatin1Char(':'));
    p.subject.kind = subject.left(colon);
    p.subject.id = colon < 0 ? QString() : subject.mid(colon + 1);
    p.route = lenient::textAt(row, "route");
    const Json& body = lenient::at(row, "body_json");
    // taken() stores null here for a body that held a secret. The body then stays empty, as it
    // does for text that doesn't parse, and checkAgain() reads that as a payment it can't send
    // again.
    if (body.is_string()) {
        Json parsed = Json::parse(body.get<std::string>(), nullptr, false);
        if (!parsed.is_discarded()) p.body = std::move(parsed);
    }
    p.key = lenient::textAt(row, "idempotency_key");
    const Json& amount = lenient::at(row, "amount");
    if (amount.is_number()) p.amount = amount.get<double>();
    p.currency = lenient::textAt(row, "currency");
    p.method = lenient::textAt(row, "method");
    const Json& payment = lenient::at(row, "payment_id");
    if (payment.is_number_integer()) p.paymentId = payment.get<int64_t>();
    if (const Json& order = lenient::at(row, "order_id"); order.is_number_integer()) p.orderId = order.get<int64_t>();
    p.sentAt = QDateTime::fromString(lenient::textAt(row, "sent_at"), Qt::ISODateWithMs);
    return p;
}

}  // namespace

// Names a creation by its content, as it has no id yet: the same route and body give the same
// subject, and so the same entry and row. The business is not part of the hash but is kept beside
// it in the subject.
PaymentSubject PaymentSubject::creation(int64_t businessId, const QString& route, const Json& action) {
    Json kept = action;
    // Secrets go before hashing, so a repeat with another PIN is still the same creation, and no
    // digest is made from card details.
    dropSecrets(kept);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(route.toUtf8());
    // The line break marks where the route ends and the body begins.
    hash.addData(QByteArrayView("\n"));
    // The JSON type keeps members in insertion order, so the same fields written in another order
    // give a different id.
    const std::string text = kept.dump();
    hash.addData(QByteArrayView(text.data(), qsizetype(text.size())));
    // Half of the 64 hex digits are kept, which is 128 bits of the hash. Changing this length or
    // the hashed text would stop new requests from matching creation rows already stored.
    return of(businessId, QStringLiteral("creation"), QString::fromLatin1(hash.result().toHex().left(32)));
}

// Joins whatever is known with spaces, in the order amount, method, time; unknown parts are left
// out. With nothing known the text is empty, and checkText() then falls back to a general wording.
QString UnsettledPayment::sentText() const {
    QStringList parts;
    if (amount) parts << MoneyText::of(*amount, currency, MoneyText::cents());
    if (const QString how = methodWords(method); !how.isEmpty()) parts << how;
    if (sentAt.isValid())
        parts << QStringLiteral("at %1 on %2").arg(sentAt.toString(QStringLiteral("HH:mm")),
                                                   sentAt.toString(QStringLiteral("d MMM yyyy")));
    return parts.join(QLatin1Char(' '));
}

// The keeper of one subject's key: it writes the action down when the key
// is taken and removes it when the key ends.
struct UnsettledPayments::Entry : ActionKey::Keeper {
    PaymentSubject subject;
    // Shared because screens and requests on their way hold the key too and may outlive this
    // entry. The key points back at the entry as its keeper, so that link must be cut before the
    // entry is dropped.
    std::shared_ptr<ActionKey> key = std::make_shared<ActionKey>();
    struct Shown {
        double amount = 0;
        QString currency;
        QString method;
    };
    // What show() was told of the payment. It takes precedence over the amount, currency and
    // method in the body for the next row written, and ended() empties it.
    std::optional<Shown> shown;
    bool secretLeftOut = false;  // the body as sent held a secret, left out of `body`
    // Earlier actions the person chose to send this one over: they end when
    // this one is sent, while that choice holds.
    QList<std::weak_ptr<ActionKey>> replaces;

    // Runs when the key is taken, before send() hands the request to its sender, so the row is
    // there before an answer can come.
    void taken(const ActionKey& k, const QString& route, const Json& body) override {
        Json stored = body;
        // The flag is needed for creations: their body arrives here already stripped, so the
        // search alone would find nothing and a body missing its card details would be stored as
        // if it could be sent again.
        const bool secret = dropSecrets(stored) || secretLeftOut;
        Json row = Json::object();
        row["business_id"] = subject.businessId;
        row["subject"] = subject.text().toStdString();
        row["route"] = route.toStdString();
        row["body_json"] = secret ? Json(nullptr) : Json(stored.dump());
        // Stored as hex because the digest is raw bytes; entryOf() turns it back when it restores
        // the key.
        row["action_digest"] = QByteArray::fromStdString(actionOf(k)).toHex().toStdString();
        row["idempotency_key"] = k.current().toStdString();
        // Without show() the amount is read from the body, and null is stored if none is found
        // there, which keeps "not known" apart from a payment of 0.
        const std::optional<double> amount = shown ? std::optional<double>(shown->amount) : amountIn(body);
        row["amount"] = amount ? Json(*amount) : Json(nullptr);
        row["currency"] = shown ? shown->currency.toStdString() : std::string();
        const QString method = shown && !shown->method.isEmpty() ? shown->method
                                                                  : lenient::textAt(body, "payment_method_slug");
        row["method"] = method.toStdString();
        // A new attempt has no payment yet; paymentNamed() fills this in once an answer names one.
        row["payment_id"] = nullptr;
        // A failed write is logged and the action goes on: the payment is then sent without a row
        // to find it by later.
        if (const auto s = DatabaseHelper::instance().putUnsettledPayment(row); !s)
            qWarning().noquote() << "The unsettled payment could not be written down:" << s.error;
        // Written down as it leaves: under way until its request's own mark
        // takes over; one that never leaves has ended without an answer.
        QTimer::singleShot(0, &UnsettledPayments::instance(), [leaving = RequestsInFlight::send(k.current())] {});
        // The list is emptied before it is walked, so a replacement is carried out once and isn't
        // left for the next action of this subject. An earlier key that no longer exists, or whose
        // release no longer holds, is left alone and stays pending.
        const auto replaced = std::exchange(replaces, {});
        for (const auto& earlier : replaced)
            if (const auto other = earlier.lock(); other && other->released()) other->clear();
        Q_EMIT UnsettledPayments::instance().changed();
    }

    // Runs when the key ends. The key's own text is passed along with the subject, so the delete
    // names this one attempt and not just whatever the subject holds.
    void ended(const QString& k) override {
        if (const auto s = DatabaseHelper::instance().deleteUnsettledPayment(subject.businessId, subject.text(), k); !s)
            qWarning().noquote() << "The settled payment's row stays:" << s.error;
        // Without this the next action of the same subject would be written down with this one's
        // amount and method.
        shown.reset();
        Q_EMIT UnsettledPayments::instance().changed();
    }
};

// A creation takes the key of its subject here, the body kept without its
// secrets: the key's digest and the row are of that body only, and a body
// that held a secret is written down without one, never to be sent again
// from here.
struct UnsettledPayments::CreationKeys : ActionKey::Creations {
    // How long a repeated creation still counts as the earlier one. take() and creations() both
    // judge by it.
    std::chrono::seconds window = UnsettledPayments::kCreationWindow;

    // The limit itself is outside: with a window of 600 seconds, a creation sent 599 seconds ago
    // is within and one sent 600 seconds ago is not. A row whose time can't be read is never
    // within.
    bool within(const UnsettledPayment& p) const {
        // On the clock the time of sending was written with.
        return p.sentAt.isValid() && p.sentAt.secsTo(DatabaseHelper::instance().now()) < window.count();
    }

    // Gives a creation the key of its subject. A repeat inside the window meets the key still
    // pending from the first attempt; later than that, the old action is ended first and the same
    // body starts a new one.
    std::shared_ptr<ActionKey> take(int64_t businessId, const QString& route, const Json& action) override {
        Json kept = action;
        const bool secret = dropSecrets(kept);
        UnsettledPayments& record = UnsettledPayments::instance();
        const PaymentSubject subject = PaymentSubject::creation(businessId, route, kept);
        Entry& entry = record.entryOf(subject);
        if (entry.key->pending()) {
            // A pending key without a readable row has no time of sending to judge by, so it is
            // treated like one past the window.
            const std::optional<UnsettledPayment> earlier = record.find(subject);
            if (!earlier || !within(*earlier)) entry.key->clear();
        }
        // Must be set before the key is taken, because taken() reads it while writing the row. It
        // is set on every call, so a value from an earlier creation doesn't linger.
        entry.secretLeftOut = secret;
        entry.key->take(route, kept);
        return entry.key;
    }
};

// A static inside the function is built at first use. creationsKept_ reaches it while statics are
// still being initialised, when a namespace-level object in another source might not exist yet.
UnsettledPayments::CreationKeys& UnsettledPayments::creationKeys() {
    static CreationKeys keys;
    return keys;
}

// Returns a value only so that it can initialise a static constant and so run at load. Calling it
// again, as instance() does, registers the same object.
bool UnsettledPayments::keepCreations() {
    ActionKey::keepCreationsIn(&creationKeys());
    return true;
}

void UnsettledPayments::setCreationWindow(std::chrono::seconds window) { creationKeys().window = window; }

// From the library's load on: no creation is sent before its record is there.
const bool UnsettledPayments::creationsKept_ = UnsettledPayments::keepCreations();

UnsettledPayments::UnsettledPayments() {
    // A request that ends (answered or not) changes what is shown of it.
    connect(&RequestsInFlight::instance(), &RequestsInFlight::changed, this, &UnsettledPayments::changed);
}

// Built at first use by a static initialiser, so the database listener is registered once. The
// object isn't deleted here, which keeps it valid for the listener and for answers that arrive
// late.
UnsettledPayments& UnsettledPayments::instance() {
    static UnsettledPayments* one = [] {
        keepCreations();
        auto* made = new UnsettledPayments;
        // The queue's answer ends a row's action in the database; the key
        // kept here for it goes with it.
        DatabaseHelper::instance().setUnsettledEndedListener(
            [made](int64_t businessId, const QString& key) { made->endedElsewhere(businessId, key); });
        return made;
    }();
    return *one;
}

// Matches on business and key, as the caller doesn't name a subject. If no entry is loaded for the
// action there is no key to clear, but the row is gone all the same, so `changed` is emitted
// either way.
void UnsettledPayments::endedElsewhere(int64_t businessId, const QString& key) {
    for (const auto& entry : std::as_const(entries_))
        if (entry->subject.businessId == businessId && entry->key->pending() && entry->key->current() == key)
            entry->key->clear();
    Q_EMIT changed();
}

// Finds the subject under which an order's payment is really recorded. An order with its own row
// stays itself; otherwise, if a row of another subject covers it, say "sale:7", that subject is
// returned. Other kinds, ids that aren't numbers and failed reads give back what was asked.
PaymentSubject UnsettledPayments::about(const PaymentSubject& subject) {
    if (subject.kind != QLatin1String("order") || subject.businessId <= 0) return subject;
    bool ok = false;
    const int64_t orderId = subject.id.toLongLong(&ok);
    if (!ok) return subject;
    DatabaseHelper& db = DatabaseHelper::instance();
    if (!db.isOpen()) db.open();
    const auto rows = db.getUnsettledPayments(subject.businessId);
    // The order's own action comes first.
    if (rows)
        for (const Json& row : rows.value)
            if (lenient::textAt(row, "subject") == subject.text()) return subject;
    const auto covering = db.getUnsettledSubjectOfOrder(subject.businessId, orderId);
    if (!covering || !covering.value) return subject;
    const qsizetype colon = covering.value->indexOf(QLatin1Char(':'));
    // Refuses a stored subject with no colon or nothing before it, since neither names a kind.
    if (colon <= 0) return subject;
    return PaymentSubject::of(subject.businessId, covering.value->left(colon), covering.value->mid(colon + 1));
}

// The business goes in front, as in "5|order:42", so equal ids in two businesses don't share an
// entry.
QString UnsettledPayments::slot(const PaymentSubject& s) { return QString::number(s.businessId) + QLatin1Char('|') + s.text(); }

// The one place where entries are made. Methods that work on a key come through here, so an order
// and the sale covering it end up at the same entry and the same key.
UnsettledPayments::Entry& UnsettledPayments::entryOf(const PaymentSubject& asked) {
    const PaymentSubject subject = about(asked);
    // Another file, or the same one opened again: the keys are read anew.
    DatabaseHelper& db = DatabaseHelper::instance();
    if (!db.isOpen()) db.open();
    if (db.openGeneration() != generation_) {
        // Keys may still be held elsewhere when their entries go. Cutting the link first keeps
        // them from calling a destroyed keeper, and from writing about the old database into the
        // new one.
        for (auto& e : entries_) bind(*e->key, nullptr);
        entries_.clear();
        generation_ = db.openGeneration();
    }
    auto& entry = entries_[slot(subject)];
    if (entry) return *entry;
    entry = std::make_shared<Entry>();
    entry->subject = subject;
    // The key gets a plain pointer to its entry, not a share in it; code that drops entries has to
    // undo this first.
    bind(*entry->key, entry.get());
    // Pending since before this run: the key comes back with its action.
    if (const auto rows = DatabaseHelper::instance().getUnsettledPayments(subject.businessId))
        for (const Json& row : rows.value)
            if (lenient::textAt(row, "subject") == subject.text())
                restore(*entry->key, lenient::textAt(row, "idempotency_key"),
                        QByteArray::fromHex(lenient::textAt(row, "action_digest").toLatin1()).toStdString(),
                        lenient::textAt(row, "route"));
    return *entry;
}

// The caller shares ownership, so the key stays usable even if the entry behind it is dropped by
// reload() or a reopened database.
std::shared_ptr<ActionKey> UnsettledPayments::keyFor(const PaymentSubject& subject) {
    return instance().entryOf(subject).key;
}

// Takes the key, lets `sender` do the sending and settles the key from the answer. The callback
// holds the key itself, so the action is settled even if whoever asked for it is gone.
void UnsettledPayments::send(const PaymentSubject& subject, const QString& route, const Json& body, Sender sender,
                             Answered answered, Settling settling) {
    // The record holds the key to the answer: settling needs no screen.
    const std::shared_ptr<ActionKey> key = keyFor(subject);
    // Kept as text, because by the time the answer comes the subject's key may stand for a later
    // attempt. Comparing the two tells whether this answer may still change anything.
    const QString sentKey = key->take(route, body);
    sender(sentKey, [subject, key, sentKey, route, answered = std::move(answered),
                     settling = std::move(settling)](const ApiResponse& r) {
        Sent sent;
        sent.key = sentKey;
        sent.current = key->pending() && key->current() == sentKey;
        // A reader supplied by the caller wins over reading the prompt by route. With neither, the
        // answer is judged directly, even if it names a payment.
        if (settling.prompt) sent.prompt = settling.prompt(r);
        else if (settling.promptByRoute) sent.prompt = ActionKey::read(route, r).prompt;
        if (sent.prompt) {
            // Taken: its payment's status, not this answer, settles it.
            sent.outcome = ActionKey::Outcome::made;
            if (sent.current) instance().paymentNamed(subject, *sent.prompt);
            if (answered) answered(r, sent);
            return;
        }
        // Three cases: the caller says the answer names the record, says it doesn't, or has no
        // say. In the last case the route decides how the answer is read.
        const std::optional<bool> names =
            settling.namesTheRecord ? std::optional<bool>(settling.namesTheRecord(r)) : std::nullopt;
        // Here a good answer doesn't end the action: the outcome is reported, but the key and its
        // row stay until something else settles them, such as statusRead(). A refusal ends it at
        // once.
        if (settling.onlyARefusal) {
            sent.outcome = names ? ActionKey::outcomeOf(r, *names) : ActionKey::read(route, r).outcome;
            if (sent.current && sent.outcome == ActionKey::Outcome::refused) key->clear();
        } else if (sent.current) {
            sent.outcome = names ? key->settle(r, *names) : key->settle(r);
        } else {
            // Another attempt is the subject's now: this answer is read, not settled.
            sent.outcome = names ? ActionKey::outcomeOf(r, *names) : ActionKey::read(route, r).outcome;
        }
        // Called last, after the key has been settled or left pending, so the caller sees the
        // state this answer led to.
        if (answered) answered(r, sent);
    });
}

void UnsettledPayments::post(const PaymentSubject& subject, const QString& route, const Json& body, Answered answered,
                             Settling settling) {
    // The same road as send(), with the app's own service as the sender. The service gets no
    // context object, so the request isn't tied to a screen.
    send(
        subject, route, body,
        [route, body](const QString& key, Reply reply) {
            ApiService::PostOptions options;
            options.idempotencyKey = key;
            ApiService(nullptr).post(route, body, std::move(reply), options);
        },
        std::move(answered), std::move(settling));
}

// Ends the action here without any answer being read; ended() then removes the row written under
// this key.
void UnsettledPayments::handedToQueue(const PaymentSubject& subject) { entryOf(subject).key->clear(); }

// Asking may load the entry, so an action left pending by an earlier run counts as well.
bool UnsettledPayments::pendingWithOther(const PaymentSubject& subject, const QString& route, const Json& body) {
    return keyFor(subject)->pendingWithOther(route, body);
}

// The gate's money form: the subject's key is the record's.
bool EarlierActionGate::pass(const PaymentSubject& subject, const QString& route, const Json& body,
                             std::function<void()> send) {
    return pass(*UnsettledPayments::keyFor(subject), route, body, std::move(send));
}

void EarlierActionGate::answer(const PaymentSubject& subject, bool sendNew) {
    answer(*UnsettledPayments::keyFor(subject), sendNew);
}

// Has to come before the key is taken: the values are copied into the row by taken(), and a row
// already written isn't updated. An empty method leaves the choice to the body's own slug.
void UnsettledPayments::show(const PaymentSubject& subject, double amount, const QString& currency,
                             const QString& method) {
    entryOf(subject).shown = Entry::Shown{amount, currency, method};
}

// Ties the pending action to a payment, after which checkAgain() reads that payment's status
// instead of sending the body again. Does nothing once the action has ended. The row is addressed
// by the entry's subject, which may be the sale covering the order that was asked about.
void UnsettledPayments::paymentNamed(const PaymentSubject& subject, int64_t paymentId) {
    const Entry& e = entryOf(subject);
    if (!e.key->pending()) return;
    if (const auto s = DatabaseHelper::instance().setUnsettledPaymentId(e.subject.businessId, e.subject.text(),
                                                                        e.key->current(), paymentId);
        !s)
        qWarning().noquote() << "The unsettled payment's id could not be written down:" << s.error;
    Q_EMIT changed();
}

// Like paymentNamed(), but for the order. An id of zero or below is ignored.
void UnsettledPayments::orderNamed(const PaymentSubject& subject, int64_t orderId) {
    const Entry& e = entryOf(subject);
    if (!e.key->pending() || orderId <= 0) return;
    if (const auto s = DatabaseHelper::instance().setUnsettledOrderId(e.subject.businessId, e.subject.text(),
                                                                      e.key->current(), orderId);
        !s)
        qWarning().noquote() << "The order of the unsettled payment could not be written down:" << s.error;
    Q_EMIT changed();
}

// For a caller that has read the payment's status itself. A status that doesn't settle leaves the
// key and row as they are.
void UnsettledPayments::statusRead(const PaymentSubject& subject, bool settles) {
    if (settles) entryOf(subject).key->clear();
}

// No sent key is compared here, unlike in send(): the answer is applied to whatever the subject
// holds now, so pass only the answer to that attempt.
ActionKey::Outcome UnsettledPayments::answered(const PaymentSubject& subject, const ApiResponse& response) {
    return entryOf(subject).key->settle(response);
}

// Lets `next` be sent although `earlier` is unanswered. The earlier action isn't ended yet: it is
// released, and taken() clears it when `next` really leaves. The caller must keep the returned
// hold for as long as the choice stands.
std::shared_ptr<const void> UnsettledPayments::sendNewOver(const PaymentSubject& earlier, const PaymentSubject& next) {
    const std::shared_ptr<ActionKey> key = keyFor(earlier);
    std::shared_ptr<const void> hold = key->release();
    // The same subject needs no such note, as there is no second key to end.
    if (next != earlier) entryOf(next).replaces << key;
    return hold;
}

// Under way means either of two things: the request itself is being sent, or the status of the
// payment it named is being followed.
bool UnsettledPayments::inFlight(const UnsettledPayment& p) {
    const RequestsInFlight& now = RequestsInFlight::instance();
    return now.sending(p.key) || (p.paymentId && now.following(*p.paymentId));
}

bool UnsettledPayments::inFlight(const PaymentSubject& subject) const {
    const auto p = find(subject);
    return p && inFlight(*p);
}

// Reads the database afresh, so it also finds rows for which no entry is loaded. A failed read
// looks the same as no row.
std::optional<UnsettledPayment> UnsettledPayments::find(const PaymentSubject& asked) const {
    const PaymentSubject subject = about(asked);
    const auto rows = DatabaseHelper::instance().getUnsettledPayments(subject.businessId);
    if (!rows) return std::nullopt;
    for (const Json& row : rows.value)
        if (lenient::textAt(row, "subject") == subject.text()) return fromRow(row);
    return std::nullopt;
}

// An empty kind matches every row, creations included. A failed read gives an empty list.
QList<UnsettledPayment> UnsettledPayments::ofBusiness(int64_t businessId, const QString& kind) const {
    QList<UnsettledPayment> out;
    const auto rows = DatabaseHelper::instance().getUnsettledPayments(businessId);
    if (!rows) return out;
    for (const Json& row : rows.value) {
        UnsettledPayment p = fromRow(row);
        if (kind.isEmpty() || p.subject.kind == kind) out << std::move(p);
    }
    return out;
}

// Creations of this route still inside the window; older ones may have rows but are left out, in
// line with take(), which would start them anew.
QList<UnsettledPayment> UnsettledPayments::creations(int64_t businessId, const QString& route) const {
    QList<UnsettledPayment> out;
    for (UnsettledPayment& p : ofBusiness(businessId, QStringLiteral("creation")))
        if (p.route == route && creationKeys().within(p)) out << std::move(p);
    return out;
}

// Creations are left out here and in count(); they are listed by creations() instead.
QList<UnsettledPayment> UnsettledPayments::outsideQueue() const {
    QList<UnsettledPayment> out;
    const auto rows = DatabaseHelper::instance().getUnsettledPaymentsOutsideQueue();
    if (!rows) return out;
    const QString creation = QStringLiteral("creation:");
    for (const Json& row : rows.value)
        if (!lenient::textAt(row, "subject").startsWith(creation)) out << fromRow(row);
    return out;
}

// Without a business the query isn't narrowed to one. A failed read counts as 0.
int UnsettledPayments::count(std::optional<int64_t> businessId) const {
    const auto rows = DatabaseHelper::instance().getUnsettledPayments(businessId);
    if (!rows) return 0;
    const QString creation = QStringLiteral("creation:");
    return int(std::count_if(rows.value.begin(), rows.value.end(), [&](const Json& row) {
        return !lenient::textAt(row, "subject").startsWith(creation);
    }));
}

void UnsettledPayments::reload() {
    // A key still held by a screen or a request on its way keeps working,
    // but is no longer the subject's: the next keyFor reads the database.
    for (auto& entry : entries_) {
        // From here on the old key no longer reports to an entry, so what happens to it doesn't
        // touch the rows.
        bind(*entry->key, nullptr);
        letGo_.push_back(entry->key);
    }
    entries_.clear();
    Q_EMIT changed();
}

namespace {

// A payment's status read once through the shared poller: paid or failed
// end the action, open keeps it.
void readStatusOnce(QObject* context, int64_t paymentId, bool cloudOnly, std::shared_ptr<ActionKey> key,
                    UnsettledPayments::CheckAnswer answer, std::function<void(const UnsettledPayments::CheckAnswer&)> done) {
    using Check = UnsettledPayments::Check;
    // One poller serves one look and is released once its answer is in.
    auto poller = new PaymentStatusPoller(context);
    poller->setCloudOnly(cloudOnly);
    answer.paymentId = paymentId;
    poller->checkOnce(paymentId, [poller, key, answer, done](const PaymentStatusPoller::Answer& a) mutable {
        poller->deleteLater();
        // A body already collected from the repeated request is kept unless the status read brings
        // its own.
        if (a.body) answer.answer = a.body;
        switch (a.outcome) {
        case PaymentStatusPoller::Outcome::successful: answer.result = Check::made; break;
        case PaymentStatusPoller::Outcome::failed:
            answer.result = Check::failed;
            answer.message = a.reasonForFailure.value_or(QString());
            break;
        case PaymentStatusPoller::Outcome::open: answer.result = Check::open; break;
        }
        // While the status was being read the subject may have moved on to another attempt;
        // clearing then would end the wrong one. The key is cleared before `done` runs, so the
        // asker finds the action already settled.
        if ((answer.result == Check::made || answer.result == Check::failed) && key->current() == answer.earlier->key)
            key->clear();
        done(answer);
    });
}

}  // namespace

// Finds out what became of an earlier payment, in this order: no row, nothing to look at; still
// under way, wait; payment named, read its status; no body kept, can't resend; otherwise repeat
// the request under its old key.
void UnsettledPayments::checkAgain(QObject* context, const PaymentSubject& subject,
                                   std::function<void(const CheckAnswer&)> asked) {
    const std::optional<UnsettledPayment> earlier = find(subject);
    CheckAnswer answer;
    answer.earlier = earlier;
    if (!earlier) return asked(answer);
    std::shared_ptr<ActionKey> key = keyFor(subject);
    if (inFlight(*earlier)) {
        // Its answer is still to come: wait for it, then look at what it
        // left. The road that sent it hears that answer and ends its sale.
        auto waiting = std::make_shared<QMetaObject::Connection>();
        // The signal fires for any request, so the key decides whether this one is still under
        // way. Afterwards, a row with the same key means no settling answer came and the look
        // starts again; a missing or different row means it was settled, and the key's last
        // outcome tells how. If `context` is destroyed, the wait ends without calling `asked`.
        const QString sentKey = earlier->key;
        *waiting = connect(&RequestsInFlight::instance(), &RequestsInFlight::changed, context,
                           [this, waiting, context, subject, key, sentKey, answer, asked]() mutable {
                               const auto now = find(subject);
                               if (now && now->key == sentKey && inFlight(*now)) return;
                               disconnect(*waiting);
                               if (now && now->key == sentKey) return checkAgain(context, subject, asked);
                               // Its own answer settled it.
                               switch (key->lastOutcome()) {
                               case ActionKey::Outcome::made: answer.result = Check::made; break;
                               case ActionKey::Outcome::refused: answer.result = Check::failed; break;
                               case ActionKey::Outcome::unknown: answer.result = Check::nothing; break;
                               }
                               asked(answer);
                           });
        return;
    }
    // What this look finds made, the asker hears first, then everyone.
    auto done = [asked](const CheckAnswer& a) {
        // The waiting road above calls `asked` directly, so saleMade isn't emitted for an answer
        // that the original sender hears itself.
        asked(a);
        if (a.result == Check::made && a.earlier && a.earlier->subject.kind == QLatin1String("sale"))
            Q_EMIT instance().saleMade(a.earlier->subject, a);
    };
    // A card payment skips the local network both when its status is read and when its body is
    // sent again.
    const bool card = earlier->method == QLatin1String("bank_card");
    // Comes before the resend: once a payment is named, its status is the answer, even if the body
    // is still there.
    if (earlier->paymentId) return readStatusOnce(context, *earlier->paymentId, card, key, answer, done);
    if (!earlier->body) {
        answer.result = Check::cannotResend;
        return done(answer);
    }
    // The same body under the same key: the back end answers with what it
    // made the first time, or makes it now, once.
    ApiService::PostOptions options;
    // The key comes from the stored row. A fresh key would make this a second payment instead of a
    // repeat of the first.
    options.idempotencyKey = earlier->key;
    ApiService api(context);
    if (card) api.skipLanDiversion();
    const PaymentSubject s = subject;
    // The context may be gone when the answer arrives. The key is still settled then, but no
    // status read is started on it.
    QPointer<QObject> guard(context);
    api.post(earlier->route, *earlier->body, [guard, s, key, card, answer, done](const ApiResponse& r) mutable {
        if (r.hasData()) answer.answer = std::make_shared<const Json>(r.data());
        answer.read = ActionKey::read(answer.earlier->route, r);
        // Checked against the row's key, as another attempt may have taken the subject meanwhile;
        // the result is still reported, but the newer action is left alone.
        const bool same = key->current() == answer.earlier->key;
        // A payment prompt named: its status, not this answer, settles it.
        if (answer.read.prompt) {
            if (same) UnsettledPayments::instance().paymentNamed(s, *answer.read.prompt);
            if (!guard) {
                // With no context left to run a poller, the payment is reported as open. Its id
                // has been noted if the key was still current, so a later look can read the
                // status.
                answer.result = Check::open;
                return done(answer);
            }
            return readStatusOnce(guard, *answer.read.prompt, card, key, answer, done);
        }
        switch (answer.read.outcome) {
        case ActionKey::Outcome::made: answer.result = Check::made; break;
        case ActionKey::Outcome::refused:
            answer.result = Check::failed;
            answer.message = r.messageToShow(QString());
            break;
        case ActionKey::Outcome::unknown: answer.result = Check::unknown; break;
        }
        // An unknown outcome keeps the key and the row, so the next look can repeat the same
        // request. A made or refused one ends the action before the asker hears of it.
        if (answer.result != Check::unknown && same) key->clear();
        done(answer);
    }, options);
}

// Puts a look's result into a sentence for the person paying. The wording for unclear results
// warns that the payment may have been made, since an unknown outcome is not a refusal.
QString UnsettledPayments::checkText(const CheckAnswer& a) {
    const QString what = a.earlier ? a.earlier->sentText() : QString();
    const QString sent = what.isEmpty() ? QStringLiteral("The earlier payment") : QStringLiteral("The payment of ") + what;
    switch (a.result) {
    case Check::nothing: return QStringLiteral("No earlier payment is waiting for an answer.");
    case Check::made: return sent + QStringLiteral(" went through.");
    case Check::failed:
        // The reason is added when there is one: "Declined" ends the sentence with ": Declined",
        // and no reason ends it with a full stop.
        return sent + QStringLiteral(" did not go through") +
               (a.message.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + a.message);
    case Check::open:
        return sent + QStringLiteral(" is waiting for the payer to approve it on the phone. Check again once it is "
                                     "approved.");
    case Check::unknown:
        return sent + QStringLiteral(" is still not confirmed. It may have been made: check the payments before "
                                     "sending another.");
    case Check::cannotResend:
        return sent + QStringLiteral(" is not confirmed. Pay with the same card again to look at it: it is not "
                                     "charged twice.");
    }
    return {};
}

}  // namespace app
