#include "services_and_utils/support/action_key.h"

#include "services_and_utils/support/payment_status.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/api_service.h"

#include <nlohmann/json.hpp>

#include <QCryptographicHash>
#include <QDebug>
#include <QPointer>
#include <QUuid>

#include <algorithm>

namespace app {
namespace {

using Json = nlohmann::ordered_json;

bool readableId(const Json& v) {
    if (v.is_number_integer() || v.is_number_unsigned()) return v.get<int64_t>() > 0;
    if (v.is_string()) return !v.get<std::string>().empty();
    return false;
}

bool holdsId(const Json& o) {
    if (!o.is_object()) return false;
    for (const char* key : {"id", "payment_id"}) {
        const auto it = o.find(key);
        if (it != o.end() && readableId(*it)) return true;
    }
    return false;
}

// The object itself or one of its objects (the record under its own name).
bool holdsIdNear(const Json& o) {
    if (!o.is_object()) return false;
    if (holdsId(o)) return true;
    for (const auto& [name, value] : o.items())
        if (holdsId(value)) return true;
    return false;
}

// Where a route's answer names what its write made, one path per entry
// ("order.id": "id" in the object "order"), the first found naming it; and
// where it names a payment prompt that only the payment's status settles.
// A route's "*" stands for one path segment.
struct WriteRoute {
    const char* route;
    std::initializer_list<const char*> names;
    std::initializer_list<const char*> prompts;
    // A success with no body at all (a 204) confirms it: back ends that
    // confirm a sale so.
    bool bodilessConfirms = false;
};

// Every repeatable money write, in the shapes its back ends answer. Routes
// not here are creations, read by namesARecord.
const WriteRoute kWriteRoutes[] = {
    // The cloud names the order; a serving till answers under "data" and
    // names it by its provisional id. A card's sale names its charge.
    {"orders/create", {"order.id", "data.id", "data.order.id", "data.provisional_id", "data.local_id", "id"}, {"payment_id"},
     true},
    {"orders/initiate-payment", {"order_id", "order.id", "data.order_id", "payment.id"}, {"payment_id", "data.payment_id"}},
    {"orders/pay-for-order", {"order_id", "order.id", "data.order_id", "payment.id"}, {"payment_id", "data.payment_id"}},
    // The member's record when the fee is recorded; a prompt to follow else.
    {"business_users/initiate-membership-payment", {"business_user", "payment.id"}, {"payment_id"}},
    {"business_users/initiate-subscription-payment", {"business_user", "payment.id"}, {"payment_id"}},
    {"gaming_sessions/create-with-instant-payment", {"gaming_session_id", "data.gaming_session_id"}, {}},
    {"gaming_sessions/initiate-payment", {"gaming_session_id"}, {"payment_id"}},
    {"custom_order_payments/record", {"data.id", "payment.id", "data.payment.id"}, {"payment_id", "data.payment_id"}},
    {"invoices/*/record-payment", {"payment.id", "data.payment.id"}, {}},
    {"tenancy-invoices/initiate-payment", {"payment.id", "data.id", "data.payment.id", "id"}, {}},
};

bool sameRoute(const char* pattern, const QString& route) {
    const QStringList want = QString::fromLatin1(pattern).split(QLatin1Char('/'));
    const QStringList have = route.split(QLatin1Char('/'));
    if (want.size() != have.size()) return false;
    for (qsizetype i = 0; i < want.size(); ++i)
        if (want[i] != QLatin1String("*") && want[i] != have[i]) return false;
    return true;
}

const WriteRoute* routeOf(const QString& route) {
    for (const WriteRoute& r : kWriteRoutes)
        if (sameRoute(r.route, route)) return &r;
    return nullptr;
}

const Json* at(const Json& body, const char* path) {
    const Json* v = &body;
    for (const QString& name : QString::fromLatin1(path).split(QLatin1Char('.'))) {
        if (!v->is_object()) return nullptr;
        const auto it = v->find(name.toStdString());
        if (it == v->end()) return nullptr;
        v = &*it;
    }
    return v;
}

// Where namesARecord finds an id: the body, "data", or an object one level
// down of either.
std::pair<QString, const Json*> idNear(const Json& body) {
    auto idIn = [](const Json& o, const QString& where) -> std::pair<QString, const Json*> {
        if (!o.is_object()) return {};
        for (const char* key : {"id", "payment_id"})
            if (const auto it = o.find(key); it != o.end() && readableId(*it))
                return {where.isEmpty() ? QString::fromLatin1(key) : where + QLatin1Char('.') + QLatin1String(key), &*it};
        return {};
    };
    auto near = [&idIn](const Json& o, const QString& where) -> std::pair<QString, const Json*> {
        if (auto found = idIn(o, where); found.second) return found;
        if (!o.is_object()) return {};
        for (const auto& [name, value] : o.items()) {
            const QString inner = (where.isEmpty() ? QString() : where + QLatin1Char('.')) + QString::fromStdString(name);
            if (auto found = idIn(value, inner); found.second) return found;
        }
        return {};
    };
    if (auto found = near(body, QString()); found.second) return found;
    if (body.is_object())
        if (const auto it = body.find("data"); it != body.end()) return near(*it, QStringLiteral("data"));
    return {};
}

// An id, or the record itself (a member): something that names what was made.
bool names(const Json& v) { return readableId(v) || (v.is_object() && !v.empty()); }

std::optional<int64_t> whole(const Json& v) {
    if (v.is_number_integer() || v.is_number_unsigned()) return v.get<int64_t>();
    if (v.is_string()) {
        bool ok = false;
        const qlonglong n = QString::fromStdString(v.get<std::string>()).trimmed().toLongLong(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}

// The prompt was paid already when the answer came.
bool paid(const Json& body) {
    const Json* status = at(body, "status");
    return status && status->is_string() && PaymentStatus::isPaid(QString::fromStdString(status->get<std::string>()));
}

// The business a creation's body names; none (0) when it names none.
int64_t businessNamed(const Json& body) {
    if (!body.is_object()) return 0;
    const auto it = body.find("business_id");
    if (it == body.end()) return 0;
    if (it->is_number_integer() || it->is_number_unsigned()) return std::max<int64_t>(0, it->get<int64_t>());
    if (it->is_string()) return std::max<qlonglong>(0, QString::fromStdString(it->get<std::string>()).toLongLong());
    return 0;
}

ActionKey::Creations*& creationRecord() {
    static ActionKey::Creations* record = nullptr;
    return record;
}

}  // namespace

QString ActionKey::Answer::recordId() const {
    if (!named) return {};
    const Json& v = named->is_object() ? [this]() -> const Json& {
        for (const char* key : {"id", "user_id", "payment_id"})
            if (const auto it = named->find(key); it != named->end() && readableId(*it)) return *it;
        return *named;
    }()
                                       : *named;
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    if (v.is_number_integer() || v.is_number_unsigned()) return QString::number(v.get<int64_t>());
    return {};
}

std::optional<int64_t> ActionKey::Answer::recordNumber() const {
    bool ok = false;
    const qlonglong n = recordId().toLongLong(&ok);
    return ok && n > 0 ? std::optional<int64_t>(n) : std::nullopt;
}

ActionKey::Answer ActionKey::read(const QString& route, const ApiResponse& r) {
    Answer a;
    const WriteRoute* known = routeOf(route);
    const Json* body = r.created() && r.hasData() ? &r.data() : nullptr;
    if (!known) {
        // A creation: the id namesARecord finds, nearest first.
        a.outcome = outcomeOf(r);
        if (a.outcome == Outcome::made && body)
            if (const auto [path, v] = idNear(*body); v) {
                a.namedBy = path;
                a.named = std::make_shared<const Json>(*v);
            }
        return a;
    }
    if (body) {
        for (const char* path : known->names)
            if (const Json* v = at(*body, path); v && names(*v)) {
                a.namedBy = QString::fromLatin1(path);
                a.named = std::make_shared<const Json>(*v);
                break;
            }
        for (const char* path : known->prompts)
            if (const Json* v = at(*body, path)) {
                const auto id = whole(*v);
                if (!id || *id <= 0) continue;
                if (!paid(*body)) a.prompt = id;
                else if (!a.named) {
                    a.namedBy = QString::fromLatin1(path);
                    a.named = std::make_shared<const Json>(*v);
                }
                break;
            }
    }
    const bool bodiless = known->bodilessConfirms && r.created() && !r.hasData();
    a.outcome = outcomeOf(r, a.named || a.prompt || bodiless);
    if (a.outcome != Outcome::made) a.prompt.reset();
    return a;
}

void ActionKey::keepCreationsIn(Creations* creations) { creationRecord() = creations; }

ActionKey ActionKey::creation() {
    ActionKey key;
    key.creation_ = true;
    return key;
}

// A digest, not the text: a body may hold card details, which are kept
// nowhere.
std::string ActionKey::actionOf(const QString& route, const Json& body) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(route.toUtf8());
    hash.addData(QByteArrayView("\n"));
    const std::string text = body.dump();
    hash.addData(QByteArrayView(text.data(), qsizetype(text.size())));
    return hash.result().toStdString();
}

QString ActionKey::take(const QString& route, const Json& body) {
    if (creation_) {
        if (Creations* record = creationRecord()) {
            kept_ = record->take(businessNamed(body), route, body);
            return kept_->current();
        }
        // A program without the record: the form's own key, as any other.
        qWarning("A creation is keyed without the record of unsettled actions");
    }
    std::string action = actionOf(route, body);
    if (action != action_) {
        // A key given from outside belongs to the first action sent with it.
        if (!given_) key_.clear();
        action_ = std::move(action);
    }
    given_ = false;
    released_.reset();
    last_ = Outcome::unknown;
    route_ = route;
    if (key_.isEmpty()) key_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Written down before the request leaves.
    if (keeper_) keeper_->taken(*this, route, body);
    return key_;
}

bool ActionKey::pendingWithOther(const QString& route, const Json& body) const {
    // Another body is another creation: nothing earlier to ask about.
    if (creation_) return false;
    return pending() && !given_ && !released() && actionOf(route, body) != action_;
}

std::shared_ptr<const void> ActionKey::release() {
    auto hold = std::make_shared<const int>(0);
    released_ = hold;
    return hold;
}

void ActionKey::clear() {
    if (kept_) {
        kept_->clear();
        kept_.reset();
        return;
    }
    const QString ended = key_;
    key_.clear();
    action_.clear();
    route_.clear();
    given_ = false;
    released_.reset();
    if (keeper_ && !ended.isEmpty()) keeper_->ended(ended);
}

bool ActionKey::namesARecord(const ApiResponse& r) {
    if (!r.created() || !r.hasData()) return false;
    const Json& body = r.data();
    if (holdsIdNear(body)) return true;
    const auto data = body.is_object() ? body.find("data") : body.end();
    return body.is_object() && data != body.end() && holdsIdNear(*data);
}

ActionKey::Outcome ActionKey::outcomeOf(const ApiResponse& r) { return outcomeOf(r, namesARecord(r)); }

ActionKey::Outcome ActionKey::outcomeOf(const ApiResponse& r, bool namesTheRecord) {
    const int code = r.statusCode();
    // Nothing received it: certainly not made.
    if (r.wasNotSent()) return Outcome::refused;
    if (r.saysSuccessFalse() && ApiResponse::successStatus(code)) return Outcome::refused;
    if (r.created()) return namesTheRecord ? Outcome::made : Outcome::unknown;
    if (code >= 400 && code < 500 && code != 408 && code != 429) return Outcome::refused;
    return Outcome::unknown;
}

void ActionKey::post(QObject* context, const QString& path, const Json& body, ActionKey& key,
                     std::function<void(const ApiResponse&)> done) {
    post(context, path, body, body, key, std::move(done));
}

void ActionKey::post(QObject* context, const QString& path, const Json& body, const Json& action, ActionKey& key,
                     std::function<void(const ApiResponse&)> done) {
    send(context, path, body, action, key, false, std::move(done));
}

void ActionKey::postLink(QObject* context, const QString& path, const Json& body, ActionKey& key,
                         std::function<void(const ApiResponse&)> done) {
    send(context, path, body, body, key, true, std::move(done));
}

void ActionKey::send(QObject* context, const QString& path, const Json& body, const Json& action, ActionKey& key,
                     bool link, std::function<void(const ApiResponse&)> done) {
    Q_ASSERT(context);
    ApiService::PostOptions options;
    options.idempotencyKey = key.take(path, action);
    // A creation's key is the record's: its answer settles it there, also
    // when the form is gone by then; only the form's own part is skipped.
    std::shared_ptr<ActionKey> kept = key.kept_;
    ActionKey* k = kept ? kept.get() : &key;
    QPointer<QObject> form(context);
    ApiService(kept ? nullptr : context).post(path, body, [k, kept, link, form, done = std::move(done)](const ApiResponse& r) {
        if (link || kept) k->settle(r, true);
        else k->settle(r);
        if (!form) return;
        if (done) done(r);
    }, options);
}

// A creation has no payment that an answer may leave pending: any 2xx that
// does not say "success" false is the back end's yes, whatever it names, and
// the same body sent later is a new creation.
ActionKey::Outcome ActionKey::settle(const ApiResponse& r) {
    if (creation_) return settle(r, true);
    const Answer a = read(route_, r);
    if (a.settled()) {
        clear();
        last_ = a.outcome;
    }
    return a.outcome;
}

ActionKey::Outcome ActionKey::settle(const ApiResponse& r, bool namesTheRecord) {
    if (kept_) return kept_->settle(r, namesTheRecord);
    const Outcome outcome = outcomeOf(r, namesTheRecord);
    if (outcome != Outcome::unknown) {
        clear();
        last_ = outcome;
    }
    return outcome;
}

}  // namespace app
