#include "cloud_session.h"

#include "plugins/common/sealed_text.h"

#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

namespace cloud {
namespace {

// An id token with less than this left is refreshed before use.
constexpr qint64 kRefreshMarginMs = 5 * 60 * 1000;

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

std::string textOf(const Json& o, const char* key) {
    if (!o.is_object()) return {};
    auto it = o.find(key);
    if (it == o.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
    return {};
}

qint64 secondsOf(const Json& o, const char* key, qint64 fallback) {
    const std::string s = textOf(o, key);
    bool ok = false;
    const qint64 v = QString::fromStdString(s).toLongLong(&ok);
    return ok ? v : fallback;
}

Json textOrNull(const Json& o, const char* key) {
    const std::string s = textOf(o, key);
    return s.empty() ? Json() : Json(s);
}

// The user map from one entry of an account look-up.
Json userFromAccount(const Json& a) {
    Json u = Json::object();
    u["uid"] = textOf(a, "localId");
    u["email"] = textOrNull(a, "email");
    u["displayName"] = textOrNull(a, "displayName");
    u["phoneNumber"] = textOrNull(a, "phoneNumber");
    u["photoURL"] = textOrNull(a, "photoUrl");
    auto verified = a.find("emailVerified");
    u["emailVerified"] = verified != a.end() && verified->is_boolean() && verified->get<bool>();
    u["isAnonymous"] = false;
    const qint64 created = secondsOf(a, "createdAt", -1);
    const qint64 lastLogin = secondsOf(a, "lastLoginAt", -1);
    u["creationTime"] = created >= 0 ? Json(created) : Json();
    u["lastSignInTime"] = lastLogin >= 0 ? Json(lastLogin) : Json();
    return u;
}

// The platform's error texts ("INVALID_CUSTOM_TOKEN : details") as codes.
CloudError errorFrom(const HttpAnswer& a) {
    if (a.status == 0)
        return {"network-request-failed", "The cloud platform could not be reached: " + a.networkError.toStdString()};
    std::string raw;
    const Json& body = a.json();
    if (body.is_object() && body.contains("error")) {
        const Json& e = body["error"];
        raw = e.is_object() ? textOf(e, "message") : (e.is_string() ? e.get<std::string>() : std::string());
    }
    const std::string key = raw.substr(0, raw.find(' '));
    static const std::pair<const char*, CloudError> kKnown[] = {
        {"INVALID_CUSTOM_TOKEN", {"invalid-custom-token", "The sign-in token is not valid"}},
        {"CREDENTIAL_MISMATCH", {"custom-token-mismatch", "The sign-in token belongs to another project"}},
        {"TOKEN_EXPIRED", {"user-token-expired", "The sign-in has expired; please sign in again"}},
        {"USER_DISABLED", {"user-disabled", "This account has been disabled"}},
        {"USER_NOT_FOUND", {"user-not-found", "This account no longer exists"}},
        {"INVALID_REFRESH_TOKEN", {"invalid-user-token", "The sign-in is no longer valid; please sign in again"}},
        {"INVALID_ID_TOKEN", {"invalid-user-token", "The sign-in is no longer valid; please sign in again"}},
        {"TOO_MANY_ATTEMPTS_TRY_LATER", {"too-many-requests", "Too many attempts; please try again later"}},
    };
    for (const auto& [name, err] : kKnown)
        if (key == name) return err;
    if (raw.find("API key not valid") != std::string::npos) return {"invalid-api-key", "The cloud API key is not valid"};
    return {"internal-error", "The cloud sign-in failed (" + (raw.empty() ? "status " + std::to_string(a.status) : key) + ")"};
}

// Errors after which the stored session is of no use any more.
bool endsSession(const CloudError& e) {
    return e.code == "user-token-expired" || e.code == "user-disabled" || e.code == "user-not-found" ||
           e.code == "invalid-user-token";
}

}  // namespace

CloudSession::CloudSession(CloudPlatform* platform) : QObject(platform), platform_(platform) {}

const Json& CloudSession::user() const {
    static const Json kNull;
    return user_ ? *user_ : kNull;
}

QString CloudSession::storePath() { return plugins::sealed::configDir() + "/cloud_session"; }

QUrl CloudSession::authUrl(const QString& method) const {
    QUrl url(platform_->options().authEndpoint + "/accounts:" + method);
    url.setQuery(QUrlQuery{{"key", platform_->options().apiKey}});
    return url;
}

void CloudSession::restore() {
    ++generation_;
    user_.reset();
    idToken_.clear();
    refreshToken_.clear();
    idTokenExpiresAtMs_ = 0;
    const auto bytes = plugins::sealed::readFile(storePath());
    if (!bytes) return;
    const Json stored = Json::parse(bytes->constData(), bytes->constData() + bytes->size(), nullptr, false);
    if (!stored.is_object() || textOf(stored, "projectId") != platform_->options().projectId.toStdString()) return;
    const std::string rt = textOf(stored, "refreshToken");
    auto user = stored.find("user");
    if (rt.empty() || user == stored.end() || !user->is_object() || textOf(*user, "uid").empty()) return;
    refreshToken_ = QString::fromStdString(rt);
    user_ = std::make_shared<Json>(*user);
}

void CloudSession::save() {
    if (!isSignedIn()) {
        QFile::remove(storePath());
        return;
    }
    Json stored = Json::object();
    stored["projectId"] = platform_->options().projectId.toStdString();
    stored["refreshToken"] = refreshToken_.toStdString();
    stored["user"] = user();
    // Sealed or not at all: without a key the session lasts this run only.
    if (!plugins::sealed::writeFile(storePath(), QByteArray::fromStdString(stored.dump())))
        QFile::remove(storePath());
}

void CloudSession::setSignedOut(bool notify) {
    const bool was = isSignedIn();
    ++generation_;
    user_.reset();
    idToken_.clear();
    refreshToken_.clear();
    idTokenExpiresAtMs_ = 0;
    save();
    if (notify && was) Q_EMIT stateChanged();
}

void CloudSession::signOut() { setSignedOut(true); }

void CloudSession::lookup(const QString& idToken,
                          std::function<void(const std::optional<CloudError>&, const Json& user)> done) {
    const QByteArray body = QByteArray::fromStdString(Json{{"idToken", idToken.toStdString()}}.dump());
    platform_->send("POST", authUrl("lookup"), body, "application/json", {}, [done](const HttpAnswer& a) {
        const Json& b = a.json();
        if (!a.ok()) return done(errorFrom(a), Json());
        if (!b.is_object() || !b.contains("users") || !b["users"].is_array() || b["users"].empty() ||
            textOf(b["users"][0], "localId").empty())
            return done(CloudError{"user-not-found", "This account no longer exists"}, Json());
        done(std::nullopt, userFromAccount(b["users"][0]));
    });
}

void CloudSession::signInWithCustomToken(const QString& token, Done done) {
    if (!platform_->isInitialized()) return done(CloudError{"no-app", "The cloud platform has not been initialised"});
    if (token.isEmpty()) return done(CloudError{"invalid-custom-token", "The sign-in token is not valid"});
    Json req = Json::object();
    req["token"] = token.toStdString();
    req["returnSecureToken"] = true;
    QPointer<CloudSession> self(this);
    platform_->send("POST", authUrl("signInWithCustomToken"), QByteArray::fromStdString(req.dump()), "application/json",
                    {}, [self, done](const HttpAnswer& a) {
        if (!self) return;
        const Json& b = a.json();
        if (!a.ok()) return done(errorFrom(a));
        const QString idToken = QString::fromStdString(textOf(b, "idToken"));
        const QString refreshToken = QString::fromStdString(textOf(b, "refreshToken"));
        if (idToken.isEmpty() || refreshToken.isEmpty())
            return done(CloudError{"internal-error", "The cloud platform gave no session"});
        const qint64 expiresAt = nowMs() + secondsOf(b, "expiresIn", 3600) * 1000;
        auto isNew = b.find("isNewUser");
        const bool newUser = isNew != b.end() && isNew->is_boolean() && isNew->get<bool>();
        // Nothing is kept until the account is known: a half sign-in stores nothing.
        self->lookup(idToken, [self, done, idToken, refreshToken, expiresAt, newUser](const std::optional<CloudError>& err,
                                                                                       const Json& user) {
            if (!self) return;
            if (err) return done(err);
            ++self->generation_;
            self->idToken_ = idToken;
            self->refreshToken_ = refreshToken;
            self->idTokenExpiresAtMs_ = expiresAt;
            self->user_ = std::make_shared<Json>(user);
            self->lastNewUser_ = newUser;
            self->save();
            Q_EMIT self->stateChanged();
            done(std::nullopt);
        });
    });
}

void CloudSession::idToken(bool forceRefresh, TokenDone done) {
    if (!isSignedIn()) return done(std::nullopt, QString());
    if (!forceRefresh && !idToken_.isEmpty() && nowMs() + kRefreshMarginMs < idTokenExpiresAtMs_)
        return done(std::nullopt, idToken_);
    refreshWaiters_.push_back(std::move(done));
    if (!refreshing_) refresh();
}

void CloudSession::refresh() {
    refreshing_ = true;
    const quint64 generation = generation_;
    QUrl url(platform_->options().tokenEndpoint + "/token");
    url.setQuery(QUrlQuery{{"key", platform_->options().apiKey}});
    const QByteArray form = "grant_type=refresh_token&refresh_token=" + QUrl::toPercentEncoding(refreshToken_);
    QPointer<CloudSession> self(this);
    platform_->send("POST", url, form, "application/x-www-form-urlencoded", {},
                    [self, generation](const HttpAnswer& a) {
        if (!self) return;
        if (generation != self->generation_) {
            // Signed out or in again meanwhile: this answer belongs to no one;
            // whoever waits now waits for the present session's token.
            self->refreshing_ = false;
            if (self->isSignedIn() && !self->refreshWaiters_.empty()) return self->refresh();
            return self->finishRefresh(CloudError{"no-current-user", "Nobody is signed in to the cloud platform"});
        }
        if (!a.ok()) {
            const CloudError err = errorFrom(a);
            if (endsSession(err)) self->setSignedOut(true);
            return self->finishRefresh(err);
        }
        const Json& b = a.json();
        const QString idToken = QString::fromStdString(textOf(b, "id_token"));
        const QString refreshToken = QString::fromStdString(textOf(b, "refresh_token"));
        if (idToken.isEmpty()) return self->finishRefresh(CloudError{"internal-error", "The cloud platform gave no token"});
        self->idToken_ = idToken;
        self->idTokenExpiresAtMs_ = nowMs() + secondsOf(b, "expires_in", 3600) * 1000;
        if (!refreshToken.isEmpty() && refreshToken != self->refreshToken_) {
            self->refreshToken_ = refreshToken;
            self->save();
        }
        self->finishRefresh(std::nullopt);
    });
}

void CloudSession::finishRefresh(const std::optional<CloudError>& error) {
    refreshing_ = false;
    auto waiters = std::move(refreshWaiters_);
    refreshWaiters_.clear();
    for (auto& w : waiters) w(error, error ? QString() : idToken_);
}

void CloudSession::reload(Done done) {
    if (!isSignedIn()) return done(CloudError{"no-current-user", "Nobody is signed in to the cloud platform"});
    QPointer<CloudSession> self(this);
    const quint64 generation = generation_;
    idToken(false, [self, done, generation](const std::optional<CloudError>& err, const QString& token) {
        if (!self) return;
        if (err) return done(err);
        self->lookup(token, [self, done, generation](const std::optional<CloudError>& err, const Json& user) {
            if (!self) return;
            if (generation != self->generation_)
                return done(CloudError{"user-token-expired", "The sign-in changed while it was reloaded"});
            if (err) {
                if (endsSession(*err)) self->setSignedOut(true);
                return done(err);
            }
            self->user_ = std::make_shared<Json>(user);
            self->save();
            done(std::nullopt);
        });
    });
}

}  // namespace cloud
