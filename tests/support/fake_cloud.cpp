/*
 * Answers token sign-in, account lookup, token refresh and Firestore document requests from tables
 * in memory. The three account routes are set on the backend, and other requests fall through to
 * documents(), which checks the bearer token and leads on to commit, runQuery or a plain read.
 * Both halves share the account and token tables: an ID token issued by signIn or refresh is what
 * validUid later accepts. Document fields are kept in their typed wire form, such as
 * {"stringValue": "x"}, and the helpers at the top walk, change and compare values in that form.
 */
#include "fake_cloud.h"

#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace testsupport {
using Json = FakeCloud::Json;

namespace {

// The status is given twice, as the HTTP status and as the code inside the error body, so both
// agree.
CannedResponse apiError(int status, const QString& message, const char* statusName) {
    return CannedResponse::json(
        {{"error", {{"code", status}, {"message", message.toStdString()}, {"status", statusName}}}}, status);
}

// UTC with milliseconds has a fixed width, so comparing two of these texts as strings also puts
// them in order of time.
QString nowText() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs); }

// A missing key, a value that is no string and a non-object all give an empty string, so callers
// can compare without checking first but cannot tell missing from empty.
std::string text(const Json& o, const char* key) {
    if (!o.is_object() || !o.contains(key) || !o[key].is_string()) return {};
    return o[key].get<std::string>();
}

// "a.`b c`.d" -> {"a", "b c", "d"}
QStringList splitFieldPath(const std::string& p) {
    QStringList out;
    std::string cur;
    bool quoted = false;
    for (size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (quoted) {
            // Inside backquotes a backslash takes the next character literally, so a quoted name
            // may itself contain a backquote. Dots lose their meaning there as well.
            if (c == '\\' && i + 1 < p.size()) cur += p[++i];
            else if (c == '`') quoted = false;
            else cur += c;
        } else if (c == '`') {
            quoted = true;
        } else if (c == '.') {
            out << QString::fromStdString(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last segment has no dot after it and is added here. An empty path therefore gives one
    // empty segment, not an empty list.
    out << QString::fromStdString(cur);
    return out;
}

// Each step down goes through the map wrapper: {"a", "b"} reads a, then mapValue, fields and b.
// Returns null when a step is missing or is no map, and for an empty path. The pointer leads into
// `fields` and is good only while that stays unchanged.
const Json* fieldAt(const Json& fields, const QStringList& segs) {
    const Json* cur = &fields;
    for (int i = 0; i < segs.size(); ++i) {
        const std::string s = segs[i].toStdString();
        if (!cur->is_object() || !cur->contains(s)) return nullptr;
        const Json& v = (*cur)[s];
        if (i + 1 == segs.size()) return &v;
        if (!v.contains("mapValue")) return nullptr;
        const Json& mv = v["mapValue"];
        // A map sent without "fields" is read as an empty one. The object is static so that the
        // pointer to it stays valid after this block.
        static const Json kEmpty = Json::object();
        cur = mv.contains("fields") ? &mv["fields"] : &kEmpty;
    }
    return nullptr;
}

// Creates the maps that are missing on the way and keeps the siblings in those that exist. A plain
// value in the way is replaced: setting a.b while a is {"integerValue": "1"} turns a into a map
// that holds only b.
void setFieldAt(Json& fields, const QStringList& segs, const Json& value) {
    Json* cur = &fields;
    for (int i = 0; i < segs.size(); ++i) {
        const std::string s = segs[i].toStdString();
        if (i + 1 == segs.size()) {
            (*cur)[s] = value;
            return;
        }
        Json& v = (*cur)[s];
        if (!v.is_object() || !v.contains("mapValue")) v = {{"mapValue", {{"fields", Json::object()}}}};
        Json& mv = v["mapValue"];
        if (!mv.contains("fields")) mv["fields"] = Json::object();
        cur = &mv["fields"];
    }
}

// Removes the last segment alone; a parent map that becomes empty stays. A path that does not
// exist is left as it is, without creating anything.
void removeFieldAt(Json& fields, const QStringList& segs) {
    Json* cur = &fields;
    for (int i = 0; i < segs.size(); ++i) {
        const std::string s = segs[i].toStdString();
        if (!cur->is_object() || !cur->contains(s)) return;
        if (i + 1 == segs.size()) {
            cur->erase(s);
            return;
        }
        Json& v = (*cur)[s];
        if (!v.contains("mapValue") || !v["mapValue"].contains("fields")) return;
        cur = &v["mapValue"]["fields"];
    }
}

// A lower rank sorts first. Integers and doubles share rank 2, so that 3 and 3.5 are compared as
// numbers. Maps, and whatever is not listed, get the last rank.
int typeRank(const Json& v) {
    if (v.contains("nullValue")) return 0;
    if (v.contains("booleanValue")) return 1;
    if (v.contains("integerValue") || v.contains("doubleValue")) return 2;
    if (v.contains("timestampValue")) return 3;
    if (v.contains("stringValue")) return 4;
    if (v.contains("referenceValue")) return 5;
    if (v.contains("arrayValue")) return 6;
    return 7;
}

// An integer may arrive as a JSON string, as in {"integerValue": "42"}, or as a plain number; both
// are accepted. Call it only for values of rank 2.
double number(const Json& v) {
    const Json& n = v.contains("integerValue") ? v["integerValue"] : v["doubleValue"];
    if (n.is_number()) return n.get<double>();
    return QString::fromStdString(n.get<std::string>()).toDouble();
}

// The store's order of values: by kind, then by value.
int compareValues(const Json& a, const Json& b) {
    const int ra = typeRank(a), rb = typeRank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    auto cmp = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (ra) {
    case 0: return 0;
    case 1: return cmp(a["booleanValue"].get<bool>(), b["booleanValue"].get<bool>());
    case 2: return cmp(number(a), number(b));
    case 3: return cmp(a["timestampValue"].get<std::string>(), b["timestampValue"].get<std::string>());
    case 4: return cmp(a["stringValue"].get<std::string>(), b["stringValue"].get<std::string>());
    case 5: return cmp(a["referenceValue"].get<std::string>(), b["referenceValue"].get<std::string>());
    // Arrays and maps are compared by their serialised text, so two maps are equal only if their
    // keys also come in the same order.
    default: return cmp(a.dump(), b.dump());
    }
}

}  // namespace

FakeCloud::FakeCloud(QObject* parent) : QObject(parent) {
    backend_.on("POST", signInPath(), [this](const RecordedRequest& r) { return signIn(r); });
    backend_.on("POST", lookupPath(), [this](const RecordedRequest& r) { return lookup(r); });
    backend_.on("POST", refreshPath(), [this](const RecordedRequest& r) { return refresh(r); });
    // Document paths vary with the document, while on() matches one fixed path, so these requests
    // have to be caught by the fallback.
    backend_.setFallback([this](const RecordedRequest& r) { return documents(r); });
}

bool FakeCloud::start(quint16 port) { return backend_.start(port); }

// Holds the data that restoreState reads back. Settings such as token lifetimes and requireSignIn_
// are not in it and have to be set again. Expiry is saved as an absolute time, so tokens go on
// ageing between saving and restoring.
FakeCloud::Json FakeCloud::state() const {
    Json custom = Json::object(), accounts = Json::object(), ids = Json::object(), refresh = Json::object(),
         docs = Json::object();
    for (auto it = customTokens_.cbegin(); it != customTokens_.cend(); ++it) custom[it.key().toStdString()] = it->toStdString();
    for (auto it = accounts_.cbegin(); it != accounts_.cend(); ++it)
        accounts[it.key().toStdString()] = {{"profile", it->profile}, {"deleted", it->deleted}};
    for (auto it = idTokens_.cbegin(); it != idTokens_.cend(); ++it)
        ids[it.key().toStdString()] = {{"uid", it->uid.toStdString()}, {"expires_at_ms", it->expiresAtMs}};
    for (auto it = refreshTokens_.cbegin(); it != refreshTokens_.cend(); ++it) refresh[it.key().toStdString()] = it->toStdString();
    for (const auto& [path, d] : docs_)
        docs[path.toStdString()] = {{"fields", d.fields}, {"create_time", d.createTime.toStdString()},
                                    {"update_time", d.updateTime.toStdString()}};
    return {{"custom_tokens", custom}, {"accounts", accounts}, {"id_tokens", ids}, {"refresh_tokens", refresh},
            {"documents", docs}, {"issued", issued_}};
}

// Merges into the present tables: equal keys are overwritten, others stay. A section that is
// missing or is no object is skipped.
void FakeCloud::restoreState(const Json& state) {
    if (!state.is_object()) return;
    auto each = [&state](const char* key, auto&& f) {
        const Json& o = state.contains(key) ? state[key] : Json();
        if (o.is_object())
            for (auto it = o.begin(); it != o.end(); ++it) f(QString::fromStdString(it.key()), it.value());
    };
    auto str = [](const Json& v, const char* key = nullptr) {
        const Json& x = key ? (v.is_object() && v.contains(key) ? v[key] : Json()) : v;
        return x.is_string() ? QString::fromStdString(x.get<std::string>()) : QString();
    };
    each("custom_tokens", [&](const QString& k, const Json& v) { customTokens_[k] = str(v); });
    each("accounts", [&](const QString& k, const Json& v) {
        accounts_[k] = {v.value("profile", Json::object()), v.value("deleted", false)};
    });
    each("id_tokens", [&](const QString& k, const Json& v) {
        idTokens_[k] = {str(v, "uid"), v.value("expires_at_ms", qint64(0))};
    });
    each("refresh_tokens", [&](const QString& k, const Json& v) { refreshTokens_[k] = str(v); });
    each("documents", [&](const QString& k, const Json& v) {
        docs_[k] = {v.value("fields", Json::object()), str(v, "create_time"), str(v, "update_time")};
    });
    // The counter never goes back. With issued_ at 5 and a saved 3 it stays 5; going back to 3
    // could issue a token text that is already in the tables.
    if (state.value("issued", Json()).is_number_integer()) issued_ = std::max(issued_, state["issued"].get<int>());
}

QList<RecordedRequest> FakeCloud::documentRequests() const {
    QList<RecordedRequest> out;
    for (const auto& r : backend_.requests())
        if (r.path.startsWith("/firestore/")) out << r;
    return out;
}

// Registering a uid again replaces its profile and revives a deleted account. Several tokens may
// lead to the same uid, and signIn does not use a token up.
void FakeCloud::addCustomToken(const QString& token, const QString& uid, const Json& profile) {
    customTokens_[token] = uid;
    accounts_[uid].profile = profile;
    accounts_[uid].deleted = false;
}

// An unknown uid gets an account entry by this.
void FakeCloud::setProfile(const QString& uid, const Json& profile) { accounts_[uid].profile = profile; }
// Only marks the account. Its tokens stay in the tables, but signIn, refresh and validUid refuse
// them while the mark is set.
void FakeCloud::deleteAccount(const QString& uid) { accounts_[uid].deleted = true; }

// In seconds, for tokens issued from now on; those already out keep their expiry. A lifetime of 0
// gives a token that has expired by the time it is checked, which forces a client to refresh.
void FakeCloud::setIdTokenLifetimes(int atSignIn, int atRefresh) {
    signInLifetime_ = atSignIn;
    refreshLifetime_ = atRefresh;
}

QString FakeCloud::issueIdToken(const QString& uid, int lifetime) {
    // The counter is shared with refresh tokens and makes every text unique: from a fresh counter,
    // the first sign-in of u1 gives rt-u1-1 and then id-u1-2.
    const QString token = QStringLiteral("id-%1-%2").arg(uid).arg(++issued_);
    // Widened before multiplying, since an int would overflow at lifetimes above 2147483 seconds.
    idTokens_[token] = {uid, QDateTime::currentMSecsSinceEpoch() + qint64(lifetime) * 1000};
    lastIdToken_ = token;
    return token;
}

// Gives no uid for an unknown token, an expired one or one of a deleted account. A token counts as
// expired at the very millisecond of its expiry.
std::optional<QString> FakeCloud::validUid(const QString& idToken) const {
    auto it = idTokens_.find(idToken);
    if (it == idTokens_.end() || it->expiresAtMs <= QDateTime::currentMSecsSinceEpoch()) return std::nullopt;
    if (accounts_.value(it->uid).deleted) return std::nullopt;
    return it->uid;
}

// Checks run in a fixed order, API key, custom token, account, and the first that fails decides
// the error. The tokens are made only after all have passed, so a refused sign-in issues nothing.
CannedResponse FakeCloud::signIn(const RecordedRequest& r) {
    if (r.query.queryItemValue("key") != kApiKey) return apiError(400, "API key not valid. Please pass a valid API key.", "INVALID_ARGUMENT");
    const QString token = QString::fromStdString(text(r.json, "token"));
    auto it = customTokens_.find(token);
    if (token.isEmpty() || it == customTokens_.end()) return apiError(400, "INVALID_CUSTOM_TOKEN", "INVALID_ARGUMENT");
    const QString uid = *it;
    if (accounts_.value(uid).deleted) return apiError(400, "USER_DISABLED", "INVALID_ARGUMENT");
    const QString refreshToken = QStringLiteral("rt-%1-%2").arg(uid).arg(++issued_);
    refreshTokens_[refreshToken] = uid;
    return CannedResponse::json({{"kind", "identitytoolkit#VerifyCustomTokenResponse"},
                                 {"idToken", issueIdToken(uid, signInLifetime_).toStdString()},
                                 {"refreshToken", refreshToken.toStdString()},
                                 {"expiresIn", std::to_string(signInLifetime_)},
                                 {"isNewUser", false}});
}

CannedResponse FakeCloud::lookup(const RecordedRequest& r) {
    const auto uid = validUid(QString::fromStdString(text(r.json, "idToken")));
    if (!uid) return apiError(400, "INVALID_ID_TOKEN", "INVALID_ARGUMENT");
    Json user = accounts_.value(*uid).profile;
    if (!user.is_object()) user = Json::object();
    // Written after the profile was copied, so these four fields win over equal names in it.
    user["localId"] = uid->toStdString();
    user["createdAt"] = "1700000000000";
    user["lastLoginAt"] = "1700000100000";
    user["customAuth"] = true;
    return CannedResponse::json({{"kind", "identitytoolkit#GetAccountInfoResponse"}, {"users", Json::array({user})}});
}

CannedResponse FakeCloud::refresh(const RecordedRequest& r) {
    // This route takes a form-encoded body, unlike the JSON of the other two account routes.
    const QUrlQuery form(QString::fromUtf8(r.body));
    if (form.queryItemValue("grant_type") != "refresh_token") return apiError(400, "INVALID_GRANT_TYPE", "INVALID_ARGUMENT");
    // Fully decoded, so that characters the client percent-encoded match the stored token text.
    const QString rt = form.queryItemValue("refresh_token", QUrl::FullyDecoded);
    auto it = refreshTokens_.find(rt);
    if (it == refreshTokens_.end()) return apiError(400, "INVALID_REFRESH_TOKEN", "INVALID_ARGUMENT");
    const QString uid = *it;
    if (accounts_.value(uid).deleted) return apiError(400, "USER_NOT_FOUND", "INVALID_ARGUMENT");
    return CannedResponse::json({{"expires_in", std::to_string(refreshLifetime_)},
                                 {"token_type", "Bearer"},
                                 {"refresh_token", rt.toStdString()},
                                 {"id_token", issueIdToken(uid, refreshLifetime_).toStdString()},
                                 {"user_id", uid.toStdString()},
                                 {"project_id", kProjectId}});
}

// docs_ is keyed by the path after this prefix, as in "shops/1". Names on the wire carry the whole
// prefix, so it is added in answers and cut off in commit.
QString FakeCloud::namePrefix() const { return QStringLiteral("projects/%1/databases/(default)/documents/").arg(kProjectId); }

// Replaces the fields as a whole. The creation time is set once and survives later puts; the
// update time moves with each.
void FakeCloud::putDocument(const QString& path, const Json& fields) {
    auto& d = docs_[path];
    if (d.createTime.isEmpty()) d.createTime = nowText();
    d.updateTime = nowText();
    d.fields = fields;
}

std::optional<Json> FakeCloud::documentFields(const QString& path) const {
    auto it = docs_.find(path);
    if (it == docs_.end()) return std::nullopt;
    return it->second.fields;
}

QStringList FakeCloud::documentPaths() const {
    QStringList out;
    for (const auto& [p, _] : docs_) out << p;
    return out;
}

Json FakeCloud::documentJson(const QString& path, const Document& d) const {
    return {{"name", (namePrefix() + path).toStdString()},
            {"fields", d.fields},
            {"createTime", d.createTime.toStdString()},
            {"updateTime", d.updateTime.toStdString()}};
}

// The order of the checks decides the error: a path outside the database is 404, an outage is 503
// whatever the token, and only then does sign-in count.
CannedResponse FakeCloud::documents(const RecordedRequest& r) {
    const QString root = QStringLiteral("/firestore/v1/projects/%1/databases/(default)/documents").arg(kProjectId);
    if (!r.path.startsWith(root)) return apiError(404, "Not found", "NOT_FOUND");
    if (documentsUnavailable_) return apiError(503, "The service is currently unavailable.", "UNAVAILABLE");
    const QByteArray auth = r.header("Authorization");
    // A token that was sent has to be valid even when sign-in is not required. A bad one gives
    // 401, while none at all gives 403, and only if requireSignIn_ is set.
    if (!auth.isEmpty()) {
        if (!auth.startsWith("Bearer ") || !validUid(QString::fromUtf8(auth.mid(7))))
            return apiError(401, "Request had invalid authentication credentials.", "UNAUTHENTICATED");
    } else if (requireSignIn_) {
        return apiError(403, "Missing or insufficient permissions.", "PERMISSION_DENIED");
    }
    QString tail = r.path.mid(root.size());
    if (tail == ":commit" && r.method == "POST") return commit(r);
    if (tail.endsWith(":runQuery") && r.method == "POST") {
        // What stands before the suffix is the parent document: "/shops/1:runQuery" searches below
        // "shops/1", and a bare ":runQuery" leaves an empty parent, meaning the top-level
        // collections.
        tail.chop(int(strlen(":runQuery")));
        QStringList parts;
        for (const auto& s : tail.split('/', Qt::SkipEmptyParts)) parts << QUrl::fromPercentEncoding(s.toUtf8());
        return runQuery(parts.join('/'), r);
    }
    QStringList parts;
    // The recorded path is still percent-encoded, while docs_ is keyed by plain text:
    // "/shops/a%20b" has to become "shops/a b" to be found.
    for (const auto& s : tail.split('/', Qt::SkipEmptyParts)) parts << QUrl::fromPercentEncoding(s.toUtf8());
    const QString path = parts.join('/');
    if (r.method == "GET") {
        auto it = docs_.find(path);
        if (it == docs_.end()) return apiError(404, "Document \"" + namePrefix() + path + "\" not found.", "NOT_FOUND");
        return CannedResponse::json(documentJson(path, it->second));
    }
    // Documents are changed over HTTP through commit alone; a direct PATCH or DELETE ends here.
    return apiError(400, "Unsupported request", "INVALID_ARGUMENT");
}

// Applies the writes in order to a copy of the documents, so a later write sees what earlier ones
// did. Each error returns before the copy is moved into docs_, which leaves the stored documents
// untouched.
CannedResponse FakeCloud::commit(const RecordedRequest& r) {
    if (!r.bodyIsJson || !r.json.contains("writes")) return apiError(400, "No writes", "INVALID_ARGUMENT");
    // One time for the whole commit: update times, server timestamps and commitTime are all equal.
    const QString now = nowText();
    auto docs = docs_;  // all writes land or none
    const std::string prefix = namePrefix().toStdString();
    Json results = Json::array();
    for (const auto& w : r.json["writes"]) {
        auto pathOf = [&](const std::string& name) -> std::optional<QString> {
            if (name.rfind(prefix, 0) != 0) return std::nullopt;
            return QString::fromStdString(name.substr(prefix.size()));
        };
        if (w.contains("delete")) {
            auto p = pathOf(w["delete"].get<std::string>());
            if (!p) return apiError(400, "Bad document name", "INVALID_ARGUMENT");
            // Deleting a document that does not exist succeeds as well.
            docs.erase(*p);
            results.push_back({{"updateTime", now.toStdString()}});
            continue;
        }
        const Json& update = w["update"];
        auto p = pathOf(text(update, "name"));
        if (!p) return apiError(400, "Bad document name", "INVALID_ARGUMENT");
        // Has to be read before docs[*p] below, which creates the entry. Both the precondition and
        // the creation time depend on it.
        const bool exists = docs.count(*p) > 0;
        // With exists true the write is an update only, and a missing document gives 404. With
        // exists false it is a create only, and a present document gives 409. Without the
        // condition it does either.
        if (w.contains("currentDocument") && w["currentDocument"].contains("exists")) {
            const bool want = w["currentDocument"]["exists"].get<bool>();
            if (want && !exists) return apiError(404, "No document to update: " + namePrefix() + *p, "NOT_FOUND");
            if (!want && exists) return apiError(409, "Document already exists: " + namePrefix() + *p, "ALREADY_EXISTS");
        }
        Document& d = docs[*p];
        if (!exists) d.createTime = now;
        d.updateTime = now;
        const Json fields = update.contains("fields") ? update["fields"] : Json::object();
        if (w.contains("updateMask")) {
            // Each listed path is set when the update has a value for it and removed when it has
            // none; unlisted fields stay. With a=1 and b=2 stored, the mask a, b and an update of
            // a=5 leave only a=5.
            for (const auto& fp : w["updateMask"]["fieldPaths"]) {
                const QStringList segs = splitFieldPath(fp.get<std::string>());
                if (const Json* v = fieldAt(fields, segs)) setFieldAt(d.fields, segs, *v);
                else removeFieldAt(d.fields, segs);
            }
        } else {
            // Without a mask the update replaces all the fields, dropping those it does not name.
            d.fields = fields;
        }
        // Runs after the fields were written, so the server time wins over a value sent for the
        // same path.
        for (const auto& t : w.value("updateTransforms", Json::array())) {
            if (text(t, "setToServerValue") != "REQUEST_TIME") return apiError(400, "Unknown transform", "INVALID_ARGUMENT");
            setFieldAt(d.fields, splitFieldPath(text(t, "fieldPath")), {{"timestampValue", now.toStdString()}});
        }
        results.push_back({{"updateTime", now.toStdString()}});
    }
    docs_ = std::move(docs);
    return CannedResponse::json({{"writeResults", results}, {"commitTime", now.toStdString()}});
}

// Collects the direct children of one collection that pass the filters, sorts them, cuts at the
// cursor and then applies the limit. That order matters: the limit must count from the cursor, or
// later pages would come out short or empty.
CannedResponse FakeCloud::runQuery(const QString& parent, const RecordedRequest& r) {
    if (!r.bodyIsJson || !r.json.contains("structuredQuery")) return apiError(400, "No query", "INVALID_ARGUMENT");
    const Json& q = r.json["structuredQuery"];
    const QString collection = QString::fromStdString(text(q["from"][0], "collectionId"));
    // Parent "shops/1" and collection "orders" give "shops/1/orders/"; without a parent it is
    // "orders/". The closing slash keeps a collection such as "orders2" out.
    const QString base = (parent.isEmpty() ? QString() : parent + "/") + collection + "/";

    std::vector<Json> filters;
    if (q.contains("where")) {
        const Json& w = q["where"];
        // A single filter and a composite one are brought to the same list, and a document must
        // pass every filter in it.
        if (w.contains("compositeFilter"))
            for (const auto& f : w["compositeFilter"]["filters"]) filters.push_back(f["fieldFilter"]);
        else
            filters.push_back(w["fieldFilter"]);
    }
    struct Order {
        QStringList field;  // empty: the document name
        int dir;
    };
    std::vector<Order> orders;
    int lastDir = 1;
    bool byName = false;
    for (const auto& o : q.value("orderBy", Json::array())) {
        const std::string fp = o["field"]["fieldPath"].get<std::string>();
        lastDir = text(o, "direction") == "DESCENDING" ? -1 : 1;
        byName = byName || fp == "__name__";
        orders.push_back({fp == "__name__" ? QStringList() : splitFieldPath(fp), lastDir});
    }
    // The document name breaks ties, in the direction of the last order given: sorting by a field
    // descending also sorts equal values by name descending. Without any order, names ascend.
    if (!byName) orders.push_back({QStringList(), lastDir});

    // Points into docs_, which must not change until the answer is built.
    std::vector<std::pair<QString, const Document*>> hits;
    for (const auto& [path, d] : docs_) {
        // Direct children only: "shops/1/orders/7" is taken, "shops/1/orders/7/lines/1" is not.
        if (!path.startsWith(base) || path.mid(base.size()).contains('/')) continue;
        bool keep = true;
        for (const auto& f : filters) {
            const Json* v = fieldAt(d.fields, splitFieldPath(f["field"]["fieldPath"].get<std::string>()));
            if (text(f, "op") != "EQUAL") return apiError(400, "Unsupported filter", "INVALID_ARGUMENT");
            // A document without the field never matches, not even a filter for null.
            if (!v || compareValues(*v, f["value"]) != 0) keep = false;
        }
        // keyOf below dereferences the field without a check and relies on this having removed the
        // documents that lack it.
        for (const auto& o : orders)
            if (!o.field.isEmpty() && !fieldAt(d.fields, o.field)) keep = false;  // unordered documents drop out
        if (keep) hits.emplace_back(path, &d);
    }
    auto keyOf = [&](const std::pair<QString, const Document*>& h, const Order& o) -> Json {
        // The name is wrapped as a reference with its full prefix, so that it compares with a
        // cursor value of the same kind.
        if (o.field.isEmpty()) return {{"referenceValue", (namePrefix() + h.first).toStdString()}};
        return *fieldAt(h.second->fields, o.field);
    };
    std::stable_sort(hits.begin(), hits.end(), [&](const auto& a, const auto& b) {
        for (const auto& o : orders) {
            // The first order that tells two documents apart decides, and a direction of -1 turns
            // the result round.
            const int c = compareValues(keyOf(a, o), keyOf(b, o)) * o.dir;
            if (c != 0) return c < 0;
        }
        return false;
    });
    // Compares as many orders as the cursor has values. Ascending by n with the value 5, `before`
    // true keeps n from 5 up and false keeps only n above 5; descending, it keeps 5 and below, or
    // only below 5. Documents that tie on all given values stay or go together, so a cursor that
    // must part them needs the name too.
    if (q.contains("startAt")) {
        const Json& values = q["startAt"]["values"];
        const bool before = q["startAt"].value("before", false);
        std::vector<std::pair<QString, const Document*>> kept;
        for (const auto& h : hits) {
            int c = 0;
            for (size_t i = 0; i < values.size() && i < orders.size() && c == 0; ++i)
                c = compareValues(keyOf(h, orders[i]), values[i]) * orders[i].dir;
            if (c > 0 || (c == 0 && before)) kept.push_back(h);
        }
        hits = std::move(kept);
    }
    if (q.contains("limit")) {
        // The limit may come wrapped, as {"value": 10}, or as a plain number.
        const size_t limit = q["limit"].is_object() ? q["limit"]["value"].get<size_t>() : q["limit"].get<size_t>();
        if (hits.size() > limit) hits.resize(limit);
    }
    Json out = Json::array();
    const std::string now = nowText().toStdString();
    for (const auto& h : hits) out.push_back({{"document", documentJson(h.first, *h.second)}, {"readTime", now}});
    // A query without hits still answers with one entry that has only a read time, so a reader
    // must look for "document" in each entry and not count entries.
    if (out.empty()) out.push_back({{"readTime", now}});
    return CannedResponse::json(out);
}

}  // namespace testsupport
