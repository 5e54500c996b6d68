/*
 * Turns the back end's sign-in answers into a stored session and takes that session down again.
 * The e-mail and phone sign-ins meet in signedIn(), which stores the bearer token, runs the
 * session hooks, stores the user, calls the signed-in handler and then reports. Callers finish
 * with signInWithCustomToken(), because the other token in the result is for the cloud platform.
 * signOut() removes the stored part at once and the database and cloud part on a later event-loop
 * turn. The signing-out flag, the handler and the hooks are shared by all instances, so an
 * AuthService can be a temporary.
 */
#include "auth_service.h"

#include "business/entity_management.h"
#include "constants/app_constants.h"
#include "offline/database/database_helper.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/cloud/cloud_auth.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/prefs_service.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <vector>

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// Set from the start of signOut() until the cloud sign-out has been requested, or until an early
// exit. It belongs to the process and has no lock, so sign-outs and the 401 handler must run on
// one thread.
bool signingOut = false;

// A function-local static is built at the first call, so a handler can be set while other globals
// are still being initialised. The hook list below is built the same way.
std::function<void()>& signedInHandler() {
    static std::function<void()> handler;
    return handler;
}

std::vector<AuthService::SessionHooks>& sessionHooks() {
    static std::vector<AuthService::SessionHooks> hooks;
    return hooks;
}

// The member pointer picks which of the three callbacks to run; parts that left it empty are
// skipped. A hook must not add hooks, because push_back could move the list under this loop.
void runSessionHooks(std::function<void()> AuthService::SessionHooks::*step) {
    for (const auto& hooks : sessionHooks())
        if (const auto& run = hooks.*step) run();
}

QString messageOr(const ApiResponse& r, const char* fallback) { return r.messageToShow(QString::fromUtf8(fallback)); }

// The refusal's "account_exists" when it says so plainly.
std::optional<bool> accountExists(const ApiResponse& r) {
    // Three outcomes matter: true, false and not said. A null value becomes nullopt, which equals
    // neither true nor false, so callers that test "== false" do not take silence for a missing
    // account.
    const Json& v = AnswerReader::refusal(r, "account_exists");
    if (v.is_null()) return std::nullopt;
    return lenient::toBool(v);
}

Json failed(const QString& message) { return Json{{"success", false}, {"message", message.toStdString()}}; }

Json failedAccount(bool exists, const QString& message) {
    return Json{{"success", false}, {"account_exists", exists}, {"message", message.toStdString()}};
}

// The text of a body value, or the fallback when it is absent or empty.
std::string textOr(const Json& body, const char* key, const char* fallback) {
    const QString t = lenient::textAt(body, key);
    return (t.isEmpty() ? QString::fromUtf8(fallback) : t).toStdString();
}

void postJson(const QString& path, const Json& body, ApiService::Callback done) {
    ApiService().post(path, body, std::move(done));
}

// "No account" answers of the two code requests share their texts.
Json codeRequestFailure(const ApiResponse& r) {
    // A 400 with "account_exists" false reports a missing account; a 400 without the field, or a
    // 500, takes the general failure below.
    if (r.statusCode() == 400 && accountExists(r) == false)
        return failedAccount(false, messageOr(r, "No account found with this email address."));
    return failed(messageOr(r, "Failed to send OTP"));
}

}  // namespace

AuthService::AuthService(CloudAuth* cloudAuth) : cloud_(cloudAuth ? cloudAuth : CloudAuth::instance()) {}

// ---- stored sign-in ----

std::optional<QString> AuthService::getAuthBearerToken() { return PrefsService::getString(kTokenKey); }

// Translates the store's flag and text into the Done form: true gives nullopt, false with "disk
// full" gives "disk full". `done` may be empty.
void AuthService::setAuthBearerToken(const QString& token, Done done) {
    PrefsService::setString(kTokenKey, token, [done = std::move(done)](bool ok, const QString& error) {
        if (done) done(ok ? std::nullopt : std::optional<QString>(error));
    });
}

std::optional<UserModel> AuthService::getCurrentUser() {
    const auto text = PrefsService::getString(kUserKey);
    if (!text) return std::nullopt;
    // Parsing with exceptions turned off gives a discarded value for damaged text. That is not an
    // object, so it ends as nullopt like an absent user.
    const Json json = Json::parse(text->toStdString(), nullptr, false);
    if (!json.is_object()) return std::nullopt;
    return UserModel::fromJson(json);
}

bool AuthService::isSignedIn() {
    const auto user = getCurrentUser();
    return user && user->isActive;
}

std::optional<QString> AuthService::getCurrentUID() {
    const auto user = getCurrentUser();
    if (!user) return std::nullopt;
    return QString::number(user->id);
}

// Reads the id straight from the stored JSON instead of building a UserModel, so the answer
// depends on the token and the id and not on the other user fields.
std::optional<int64_t> AuthService::signedInUserId() {
    const auto token = getAuthBearerToken();
    if (!token || token->isEmpty()) return std::nullopt;
    const auto text = PrefsService::getString(kUserKey);
    if (!text || text->isEmpty()) return std::nullopt;
    const Json user = Json::parse(text->toStdString(), nullptr, false);
    if (!user.is_object()) return std::nullopt;
    return lenient::optIntAt(user, "id");
}

void AuthService::setSignedInHandler(std::function<void()> handler) { signedInHandler() = std::move(handler); }

void AuthService::addSessionHooks(SessionHooks hooks) { sessionHooks().push_back(std::move(hooks)); }

void AuthService::saveUser(const UserModel& user, Done done) { user.saveToHive(std::move(done)); }

std::unique_ptr<CloudSubscription> AuthService::onAuthStateChanged(std::function<void(const Json&)> onState) const {
    return cloud_->authStateChanges(std::move(onState));
}

void AuthService::signInWithCustomToken(const QString& token, std::function<void(const CloudReply&)> done) const {
    cloud_->signInWithCustomToken(token, std::move(done));
}

// ---- e-mail ----

// A 200 answer of a sign-in: the token first (waited for), then the user.
void AuthService::signedIn(const Json& body, Json result, ResultCallback done, const QString& toast) const {
    const Json& token = lenient::at(body, "token");
    if (!body.is_object() || !token.is_string()) {
        done(failed(QStringLiteral("Error: the answer carries no token")));
        return;
    }
    // The lambda copies the body, because the caller's reference need not outlive this call while
    // the store may answer later. `result` is moved along and completed with the user further
    // down.
    setAuthBearerToken(QString::fromStdString(token.get<std::string>()),
                       [body, result = std::move(result), done, toast](const std::optional<QString>& error) mutable {
                           if (error) {
                               done(failed("Error: " + *error));
                               return;
                           }
                           // Hooks run between the two stores: the token is readable, the new user
                           // is not stored yet. Code that needs the user belongs in the signed-in
                           // handler.
                           runSessionHooks(&SessionHooks::signedIn);
                           if (!toast.isEmpty()) CommunicationServices::showSuccessToast(toast);
                           const Json& userJson = lenient::at(body, "user");
                           QString why;
                           // `why` can be filled just when an object was there but could not be
                           // read; a missing user gets the general text. The token is already
                           // stored at this point, so a caller that gets this failure has to sign
                           // out to remove it, as the login page does.
                           const auto user = userJson.is_object() ? UserModel::fromJson(userJson, &why) : std::nullopt;
                           if (!user) {
                               done(failed("Error: " + (why.isEmpty() ? QStringLiteral("the answer carries no user") : why)));
                               return;
                           }
                           saveUser(*user, [user = *user, result = std::move(result), done](const std::optional<QString>& e) mutable {
                               if (e) {
                                   done(failed("Error: " + *e));
                                   return;
                               }
                               result["user"] = user.toJson();
                               // Token and user are both stored now, so signedInUserId() can
                               // already answer for the new user when the handler runs. The
                               // caller's `done` comes last.
                               if (auto& handler = signedInHandler()) handler();
                               done(result);
                           });
                       });
}

// Keeps the two tokens apart: "token" is the bearer token that signedIn() stores, "sign_in_token"
// is handed on for the cloud sign-in.
void AuthService::signedInWithTokens(const Json& body, ResultCallback done) const {
    Json result{{"success", true},
                {"token", lenient::at(body, "token")},
                {"sign_in_token", lenient::at(body, "sign_in_token")}};
    signedIn(body, std::move(result), std::move(done));
}

void AuthService::loginWithEmail(const QString& email, const QString& password, ResultCallback done) const {
    const Json body{{"provider", "email"},
                    {"email", email.toStdString()},
                    {"password", password.toStdString()},
                    {"fcm_token", nullptr}};
    // A copy of this small object, not `this`: callers write AuthService().loginWithEmail(...),
    // and that temporary is gone when the answer comes.
    const AuthService self = *this;
    postJson(QStringLiteral("auth/login"), body, [self, done](const ApiResponse& r) {
        if (r.succeeded()) return self.signedInWithTokens(r.data(), done);
        if (r.statusCode() == 400 && accountExists(r) == false) {
            done(failedAccount(false, messageOr(r, "Account not found. Please create an account.")));
            return;
        }
        done(failed(messageOr(r, "Login failed")));
    });
}

void AuthService::registerWithEmail(const QString& email, const QString& name, const QString& password,
                                    ResultCallback done) const {
    const Json body{{"email", email.toStdString()},
                    {"password", password.toStdString()},
                    {"name", name.toStdString()},
                    {"fcm_token", nullptr}};
    const AuthService self = *this;
    postJson(QStringLiteral("auth/register-with-email"), body, [self, done](const ApiResponse& r) {
        if (r.succeeded()) return self.signedInWithTokens(r.data(), done);
        // The mirror of the login case: here an explicit true is the special answer, and the login
        // page reacts by signing in with the same details.
        if (r.statusCode() == 400 && accountExists(r) == true) {
            done(failedAccount(true, messageOr(r, "An account with this email already exists. Please login.")));
            return;
        }
        done(failed(messageOr(r, "Registration failed")));
    });
}

void AuthService::sendEmailLoginOtp(const QString& email, ResultCallback done) const {
    postJson(QStringLiteral("login/check_this_email"), Json{{"email", email.toStdString()}},
             [done](const ApiResponse& r) {
                 if (!r.succeeded()) return done(codeRequestFailure(r));
                 const Json& b = r.data();
                 if (!b.is_object()) return done(failed(QStringLiteral("Error: the answer is not an object")));
                 // This endpoint returns the id as "otp"; it is renamed here so that callers read
                 // "otp_id" from both code requests.
                 done(Json{{"success", true},
                           {"otp_id", lenient::at(b, "otp")},
                           {"message", textOr(b, "message", "OTP sent to your email")}});
             });
}

// otpId stays a JSON value so it goes back in the type it came in, number or text. Success says
// just that the server accepted the code: no token is stored, and the sign-in itself is a separate
// request.
void AuthService::verifyEmailOtp(const QString& email, const QString& enteredOtp, const Json& otpId,
                                 ResultCallback done) const {
    const Json body{{"email", email.toStdString()}, {"otp_id", otpId}, {"entered_otp", enteredOtp.toStdString()}};
    postJson(QStringLiteral("login/check_this_otp"), body, [done](const ApiResponse& r) {
        if (r.succeeded()) return done(Json{{"success", true}});
        done(failed(messageOr(r, "Invalid OTP")));
    });
}

void AuthService::requestPasswordReset(const QString& email, ResultCallback done) const {
    postJson(QStringLiteral("auth/request-password-reset"), Json{{"email", email.toStdString()}},
             [done](const ApiResponse& r) {
                 if (!r.succeeded()) return done(codeRequestFailure(r));
                 const Json& b = r.data();
                 if (!b.is_object()) return done(failed(QStringLiteral("Error: the answer is not an object")));
                 done(Json{{"success", true},
                           {"otp_id", lenient::at(b, "otp_id")},
                           {"message", textOr(b, "message", "OTP sent to your email")}});
             });
}

// Code and new password travel in one request, so the code has no check of its own. Nobody is
// signed in by it; the person logs in afterwards.
void AuthService::resetPasswordWithOtp(const QString& email, const QString& newPassword, const QString& otp,
                                       const Json& otpId, ResultCallback done) const {
    const Json body{{"email", email.toStdString()},
                    {"otp_id", otpId},
                    {"otp", otp.toStdString()},
                    {"new_password", newPassword.toStdString()}};
    postJson(QStringLiteral("auth/reset-password-with-otp"), body, [done](const ApiResponse& r) {
        if (r.succeeded())
            return done(Json{{"success", true},
                             {"message", messageOr(r, "Password reset successfully. You can now login with your new "
                                                      "password.")
                                             .toStdString()}});
        done(failed(messageOr(r, "Failed to reset password")));
    });
}

// ---- phone ----

void AuthService::checkPhone(const QString& phoneNumber, CodeAsker askCode, PhoneCallback done) const {
    // Three steps in a chain: the number check, the person's code, the code check. Each path ends
    // in one call of `done`, provided askCode answers once. When the failure text is set, the
    // result is just an empty object.
    const std::string phone = phoneNumber.toStdString();
    postJson(QStringLiteral("login/check_this_number"), Json{{"phone_number", phone}},
             [phone, askCode = std::move(askCode), done](const ApiResponse& first) {
                 if (!first.succeeded()) {
                     // A refusal that says why is shown as it is.
                     const QString why = first.saysSuccessFalse()
                                             ? messageOr(first, "Error checking phone. Please try again")
                                             : QStringLiteral("Error checking phone. Please try again");
                     return done(Json{{"all_good", false}, {"message", why.toStdString()}}, std::nullopt);
                 }
                 // Without the code's id no code can be checked: said now,
                 // never sent on as null.
                 const AnswerReader sent = AnswerReader::record(first);
                 const Json otpId = lenient::at(sent.value(), "otp");
                 if (!otpId.is_number() && !otpId.is_string()) return done(Json::object(), AnswerReader::unreadableText());
                 askCode([phone, otpId, done](const std::optional<QString>& code) {
                     if (!code)
                         return done(Json{{"all_good", false},
                                          {"message", "Kindly enter the OTP you received to proceed."}},
                                     std::nullopt);
                     const Json body{{"phone_number", phone}, {"entered_otp", code->toStdString()}, {"otp_id", otpId}};
                     postJson(QStringLiteral("login/check_this_otp"), body,
                              [otpId, code = *code, done](const ApiResponse& second) {
                                  // The body's shape is tested before the status, so a request
                                  // that got no JSON object is reported through the failure text,
                                  // and a readable refusal through "all_good" false.
                                  if (!second.data().is_object())
                                      return done(Json::object(),
                                                  second.error().value_or(QStringLiteral("the answer is not an object")));
                                  if (!second.succeeded())
                                      return done(Json{{"all_good", false},
                                                       {"message", AnswerReader::failureSaid(second, "message").value_or(QString()).toStdString()}},
                                                  std::nullopt);
                                  // The checked id and code are returned because checkWithServer()
                                  // sends them again to sign in.
                                  done(Json{{"all_good", true}, {"otp_id", otpId}, {"otp", code.toStdString()}},
                                       std::nullopt);
                              });
                 });
             });
}

void AuthService::checkWithServer(std::function<void(const QString&)> onError, const QString& otp,
                                  const QString& otpId, const QString& phoneNumber, ResultCallback done) const {
    const Json body{{"provider", "phone_number"}, {"email", nullptr},
                    {"phone_number", phoneNumber.toStdString()}, {"profile_image", nullptr},
                    {"name", nullptr}, {"country_code", nullptr},
                    {"fcm_token", nullptr}, {"otp", otp.toStdString()},
                    {"otp_id", otpId.toStdString()}};
    const AuthService self = *this;
    postJson(QStringLiteral("auth/login"), body, [self, onError, done](const ApiResponse& r) {
        const Json notGood{{"all_good", false}};
        if (!r.succeeded()) {
            if (onError) onError(messageOr(r, "Something went wrong"));
            return done(notGood);
        }
        const Json& b = r.data();
        // Two tokens again: signedIn() takes the bearer token from the body itself, while the
        // result's "token" is the cloud one.
        Json result{{"all_good", true}, {"token", lenient::at(b, "sign_in_token")}};
                const QString welcome = "Successfully signed in. Welcome to " + constants::kAppTitle;
        // The wrapper turns the e-mail style of result into the phone style. A stored sign-in
        // carries no "success" key, because `result` was started with "all_good", so a false
        // "success" marks a failure.
        self.signedIn(b, std::move(result), [onError, done, notGood](const Json& stored) {
            // The storing steps report a failure as "success" false.
            if (stored.contains("success") && !lenient::boolAt(stored, "success")) {
                if (onError) onError(lenient::textAt(stored, "message"));
                return done(notGood);
            }
            Json result = stored;
            result.erase("success");
            result.erase("user");
            done(result);
        }, welcome);
    });
}

// ---- refresh and sign-out ----

void AuthService::reloadAccount(EntityManagement* entities, std::function<void()> done) const {
    QPointer<CloudAuth> cloud(cloud_);
    cloud_->currentUser([cloud](const CloudReply& reply) {
        if (cloud && reply.ok() && reply.value().is_object()) cloud->reload();
    });
    auto finish = [done] {
        if (done) done();
    };
    // No active user is stored: the sign-out starts, `done` runs without waiting for its deferred
    // part, and the user is not requested.
    if (!isSignedIn()) {
        signOut(entities);
        return finish();
    }
    QPointer<EntityManagement> guard(entities);
    const AuthService self = *this;
    ApiService().get(QStringLiteral("auth/reload_my_shii"), [self, guard, finish](const ApiResponse& r) {
        // Without a good answer the stored user stays as it is, so a till that starts offline
        // keeps its sign-in.
        if (!r.succeeded()) return finish();
        const Json& body = r.data();
        const Json& userJson = lenient::at(body, "user");
        const auto user = userJson.is_object() ? UserModel::fromJson(userJson) : std::nullopt;
        if (!user) return finish();
        saveUser(*user);
        if (!user->isActive) self.signOut(guard.data());

        const std::string mode = constants::kAppMode.toStdString();
        const Json& version = lenient::at(body, (mode + "_latest_windows_app_version").c_str());
        // `body` is known to be an object here, since "user" was found in it. For a mode "x" the
        // key is "x_latest_windows_app_version". A value " 42 " is stored as 42; "abc" fails to
        // convert and kVersionNumber is stored instead.
        if (body.contains(mode + "_latest_windows_app_version")) {
            bool ok = false;
            const qint64 latest = lenient::toText(version).trimmed().toLongLong(&ok);
            PrefsService::setInt(QStringLiteral("latest_app_version"), ok ? latest : constants::kVersionNumber);
            const Json& url = lenient::at(body, (mode + "_desktop_store_url").c_str());
            if (!url.is_null())
                PrefsService::setString(QStringLiteral("desktop_installer_url"), lenient::toText(url));
        }
        finish();
    });
}

bool AuthService::isSigningOut() { return signingOut; }

void AuthService::signOut(EntityManagement* entities, SignOutScope scope, Done done) const {
    auto finish = [done](const std::optional<QString>& error) {
        if (done) done(error);
    };
    // Sent with the token still stored; its own 401 signs nothing out.
    ApiService().post(QStringLiteral("users/clear_fcm_token"), [](const ApiResponse&) {}, true);
    // A second call during a running sign-out reports nullopt at once; the clearing is done by the
    // first, with the first one's scope.
    if (signingOut) return finish(std::nullopt);
    signingOut = true;

    // Without a preference store nothing can be removed. The flag must be put back first, or every
    // later sign-out would return at the test above.
    if (!PrefsService::instance()) {
        signingOut = false;
        return finish(QString::fromUtf8(PrefsService::kNotInitialized));
    }
    // The stored sign-in goes before the hooks run, so isSignedIn() is already false inside them.
    PrefsService::remove(kUserKey);
    PrefsService::remove(kTokenKey);
    if (entities) entities->clear();
    runSessionHooks(&SessionHooks::signingOut);
    // The database is cleared on the next turn of the event loop, as an
    // awaited step: sign-outs started meanwhile find the flag set and return.
    QPointer<CloudAuth> cloud(cloud_);
    // The lambda captures no `this`, because the AuthService may be a temporary. The application
    // object as context drops the call if the application is destroyed first.
    QTimer::singleShot(0, QCoreApplication::instance(), [cloud, scope, finish] {
        auto& db = DatabaseHelper::instance();
        const DbStatus cleared =
            scope == SignOutScope::everything ? db.clearAllData() : db.clearAllDataKeepingUnsyncedWork();
        // The hook's promise is that the data was cleared, so a failed clearing does not run it.
        if (cleared.ok()) runSessionHooks(&SessionHooks::dataCleared);
        if (!cloud) {
            signingOut = false;
            return finish(QStringLiteral("The cloud platform is gone"));
        }
        // Signed out either way; a store that kept its data is said, not
        // passed over as a clean sign-out.
        const QString clearError = cleared.ok() ? QString() : QStringLiteral("This computer's data was not cleared: ") + cleared.error;
        cloud->signOut([finish, clearError](const CloudReply& reply) {
            // A cloud failure outranks the clearing failure; with a good reply the clearing text,
            // if there is one, is what the caller gets.
            if (!reply.ok()) return finish(reply.errorMessage());
            finish(clearError.isEmpty() ? std::nullopt : std::optional<QString>(clearError));
        });
        // Dropped as soon as the cloud sign-out is requested, not when it replies, so
        // isSigningOut() covers the local clearing and not the wait for the platform.
        signingOut = false;
    });
}

void AuthService::installUnauthenticatedSignOut(std::function<void()> signedOut) {
    ApiService::setUnauthenticatedHandler([signedOut] {
        if (signingOut) return;  // one sign-out for a burst of 401s
        // No business is passed, so none is emptied here. `signedOut` runs whether or not an error
        // comes back.
        AuthService().signOut(nullptr, SignOutScope::keepUnsyncedWork, [signedOut](const std::optional<QString>&) {
            if (signedOut) signedOut();
        });
    });
}

}  // namespace app
