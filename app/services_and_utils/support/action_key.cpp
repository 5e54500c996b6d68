#include "services_and_utils/support/action_key.h"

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
ActionKey::Outcome ActionKey::settle(const ApiResponse& r) { return settle(r, creation_ || namesARecord(r)); }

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
