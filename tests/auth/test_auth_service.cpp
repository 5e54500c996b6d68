/*
 * Runs the sign-in service against a fake back end and a fake cloud platform, and checks both its
 * answers and what it leaves in the preference store, the database and the cloud session. Each
 * test builds its own AuthWorld, has the back end's answers set before the requests go out, and
 * waits for a callback or a stored state before it compares. The preferences, the database and the
 * service's handlers are shared by the whole process, so a test that sets something AuthWorld does
 * not reset must undo it itself.
 */
#include "auth_world.h"
#include "business/entity_management.h"
#include "offline/offline_service.h"
#include "business_user/business_user.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "pos_mode/services/desktop_mode_service.h"
#include "services_and_utils/permission_checker.h"
#include "services_and_utils/support/personal_log.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/lenient_json.h"
#include "support/logged_lines.h"
#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QScopeGuard>

#include <sqlite3.h>

namespace test_auth_service {

using namespace app;
using testsupport::AuthWorld;
using testsupport::CannedResponse;
using testsupport::Json;
using testsupport::waitUntil;

namespace {

// Turns a callback operation into a plain return value: start receives the callback that fills
// result, and the wait lasts until it is filled. If the wait ends without an answer, a null Json
// comes back, which contains no key, so the caller's checks fail.
Json await(const std::function<void(AuthService::ResultCallback)>& start) {
    std::optional<Json> result;
    start([&](const Json& r) { result = r; });
    waitUntil([&] { return result.has_value(); });
    return result.value_or(Json());
}

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot named without that ending, which then runs once per row. The two names must be changed
// together.
class TestAuthService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emailOperations_data();
    void emailOperations();
    void phoneCheckAsksForTheCodeBetweenItsRequests_data();
    void phoneCheckAsksForTheCodeBetweenItsRequests();
    void phoneCheckSaysAFirstAnswerWithoutTheCodeId_data();
    void phoneCheckSaysAFirstAnswerWithoutTheCodeId();
    void refresh_data();
    void refresh();
    void twoSignOutsPostTwiceAndClearOnce();
    void signOutSaysWhenTheStoreKeptItsData();
    void signOutScopes_data();
    void signOutScopes();
    void signOutReachesTheDownloadsAndTheDeskMode();
    void theReleaseLogNamesNoOne();
};

// Each row gives one answer of the back end to one of six operations. The path and keys describe
// the request the service must send; expected holds only the result keys to compare, so further
// keys in the result do not fail a row.
void TestAuthService::emailOperations_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QByteArray>("expected");  // keys the result must hold; "Error: *" matches a prefix
    // These lists are in sending order and are compared as whole lists, so a field that is added,
    // dropped or moved in a request fails its rows.
    const QStringList login{"provider", "email", "password", "fcm_token"};
    const QStringList reg{"email", "password", "name", "fcm_token"};
    const QStringList check{"email"};
    const QStringList verify{"email", "otp_id", "entered_otp"};
    const QStringList reset{"email", "otp_id", "otp", "new_password"};
    // The id 5 is the one the test expects from signedInUserId() after a complete sign-in.
    const QByteArray user = R"({"id": 5, "name": "Ann", "is_active": true})";

    QTest::newRow("login ok") << "login" << 200
                              << QByteArray(R"({"token": "b-1", "sign_in_token": "ct-1", "user": )" + user + "}")
                              << "auth/login" << login
                              << QByteArray(R"({"success": true, "token": "b-1", "sign_in_token": "ct-1"})");
    // The text of a failed login depends on the body: account_exists false on a 400 gives a fixed
    // sentence, a message in the body is passed on as it is, and an empty body falls back to
    // "Login failed".
    QTest::newRow("login no account") << "login" << 400 << QByteArray(R"({"account_exists": false})") << "auth/login"
                                      << login
                                      << QByteArray(R"({"success": false, "account_exists": false,
                                                       "message": "Account not found. Please create an account."})");
    QTest::newRow("login refused") << "login" << 422 << QByteArray(R"({"message": "Wrong password"})") << "auth/login"
                                   << login << QByteArray(R"({"success": false, "message": "Wrong password"})");
    QTest::newRow("login unreadable") << "login" << 500 << QByteArray() << "auth/login" << login
                                      << QByteArray(R"({"success": false, "message": "Login failed"})");
    // A 200 is not enough for a sign-in: without a token the result is a failure, and nothing may
    // be stored although the user was readable.
    QTest::newRow("login without token") << "login" << 200 << QByteArray(R"({"user": )" + user + "}") << "auth/login"
                                         << login << QByteArray(R"({"success": false, "message": "Error: *"})");
    // The token is stored before the missing user is noticed, so this row fails and still leaves
    // "b-2" behind. The test picks the row out by its name, so the name must be changed in both
    // places.
    QTest::newRow("login without user") << "login" << 200 << QByteArray(R"({"token": "b-2"})") << "auth/login" << login
                                        << QByteArray(R"({"success": false, "message": "Error: *"})");
    // For a registration the flag refuses the other way round: account_exists true is the failure
    // here, where login and sendCode fail on false.
    QTest::newRow("register taken") << "register" << 400 << QByteArray(R"({"account_exists": true})")
                                    << "auth/register-with-email" << reg
                                    << QByteArray(R"({"success": false, "account_exists": true,
                                       "message": "An account with this email already exists. Please login."})");
    QTest::newRow("register failed") << "register" << 500 << QByteArray() << "auth/register-with-email" << reg
                                     << QByteArray(R"({"success": false, "message": "Registration failed"})");
    // The back end names the code's id "otp" and the service hands it on as "otp_id", so 314 goes
    // in under one key and comes out under the other. The password reset answer below already uses
    // "otp_id".
    QTest::newRow("code sent") << "sendCode" << 200 << QByteArray(R"({"otp": 314})") << "login/check_this_email"
                               << check
                               << QByteArray(R"({"success": true, "otp_id": 314, "message": "OTP sent to your email"})");
    QTest::newRow("code no account") << "sendCode" << 400 << QByteArray(R"({"account_exists": false})")
                                     << "login/check_this_email" << check
                                     << QByteArray(R"({"success": false, "account_exists": false,
                                        "message": "No account found with this email address."})");
    QTest::newRow("code failed") << "sendCode" << 503 << QByteArray() << "login/check_this_email" << check
                                 << QByteArray(R"({"success": false, "message": "Failed to send OTP"})");
    // An empty object says nothing about the code, so the status alone decides: 200 is a success
    // and 400 gives "Invalid OTP".
    QTest::newRow("code checked") << "verify" << 200 << QByteArray("{}") << "login/check_this_otp" << verify
                                  << QByteArray(R"({"success": true})");
    QTest::newRow("code wrong") << "verify" << 400 << QByteArray("{}") << "login/check_this_otp" << verify
                                << QByteArray(R"({"success": false, "message": "Invalid OTP"})");
    QTest::newRow("reset code sent") << "requestReset" << 200 << QByteArray(R"({"otp_id": 9, "message": "Check mail"})")
                                     << "auth/request-password-reset" << check
                                     << QByteArray(R"({"success": true, "otp_id": 9, "message": "Check mail"})");
    // The expected keys leave out account_exists, so unlike the login and sendCode rows this one
    // does not settle whether the result carries it.
    QTest::newRow("reset code no account") << "requestReset" << 400 << QByteArray(R"({"account_exists": false})")
                                           << "auth/request-password-reset" << check
                                           << QByteArray(R"({"success": false,
                                              "message": "No account found with this email address."})");
    QTest::newRow("password reset") << "reset" << 200 << QByteArray("{}") << "auth/reset-password-with-otp" << reset
                                    << QByteArray(R"({"success": true, "message":
                                       "Password reset successfully. You can now login with your new password."})");
    // A 200 whose body says "success" false is the refusal it reports.
    const QByteArray refused = R"({"success": false, "message": "Refused", "token": "b-1", "otp": 3, "otp_id": 3, "user": )" + user + "}";
    // The refused body also holds a token, a user and code ids, so an operation that looked only
    // at the status or at those fields would report success. The message must be the body's own
    // and not a fixed text.
    const QByteArray refusal = R"({"success": false, "message": "Refused"})";
    QTest::newRow("login 200 refused") << "login" << 200 << refused << "auth/login" << login << refusal;
    QTest::newRow("register 200 refused") << "register" << 200 << refused << "auth/register-with-email" << reg << refusal;
    QTest::newRow("code 200 refused") << "sendCode" << 200 << refused << "login/check_this_email" << check << refusal;
    QTest::newRow("code check 200 refused") << "verify" << 200 << refused << "login/check_this_otp" << verify << refusal;
    QTest::newRow("reset code 200 refused") << "requestReset" << 200 << refused << "auth/request-password-reset"
                                            << check << refusal;
    QTest::newRow("password reset 200 refused") << "reset" << 200 << refused << "auth/reset-password-with-otp"
                                                << reset << refusal;
    QTest::newRow("password not reset") << "reset" << 400 << QByteArray("{}") << "auth/reset-password-with-otp" << reset
                                        << QByteArray(R"({"success": false, "message": "Failed to reset password"})");
}

// Runs one row: calls the operation against the prepared answer, then checks the request that went
// out, the result that came back, and last the sign-in state left in the store.
void TestAuthService::emailOperations() {
    QFETCH(QString, op);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, path);
    QFETCH(QStringList, keys);
    QFETCH(QByteArray, expected);
    AuthWorld w;
    // The body goes out as raw bytes so that a row can send an empty one, which is not valid JSON.
    w.backend.on("POST", path, CannedResponse::raw(answer, status, "application/json"));
    AuthService auth(w.engine->auth());
    int signedInCalls = 0;
    // The handler belongs to the class and not to the auth object, and it holds a reference to the
    // local counter. The guard removes it before the counter goes out of scope, also when a failed
    // check returns early.
    AuthService::setSignedInHandler([&] { ++signedInCalls; });
    auto forget = qScopeGuard([] { AuthService::setSignedInHandler({}); });
    // One branch matches in each row. An op that matched none would send nothing, and the row
    // would fail at the request count below.
    const Json result = await([&](AuthService::ResultCallback done) {
        if (op == "login") auth.loginWithEmail("ann@example.com", "secret1", done);
        if (op == "register") auth.registerWithEmail("ann@example.com", "Ann", "secret1", done);
        if (op == "sendCode") auth.sendEmailLoginOtp("ann@example.com", done);
        if (op == "verify") auth.verifyEmailOtp("ann@example.com", "123456", 314, done);
        if (op == "requestReset") auth.requestPasswordReset("ann@example.com", done);
        if (op == "reset") auth.resetPasswordWithOtp("ann@example.com", "newpass1", "123456", 9, done);
    });

    const auto sent = w.backend.requestsTo(path);
    // One request is also the rule for the 500 and 503 rows: a failed operation is reported and
    // not tried again.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(testsupport::keysOf(sent[0].json), keys);
    const Json wanted = Json::parse(expected.toStdString());
    // Values are compared as dumped JSON, so the type counts too: the number 314 and the string
    // "314" differ by their quotes. "Error: *" is matched by its beginning only.
    for (auto& [key, value] : wanted.items()) {
        QVERIFY2(result.contains(key), key.c_str());
        if (value.is_string() && value.get<std::string>() == "Error: *")
            QVERIFY2(QString::fromStdString(result[key].get<std::string>()).startsWith("Error: "), result.dump().c_str());
        else
            QCOMPARE(QString::fromStdString(result[key].dump()), QString::fromStdString(value.dump()));
    }
    // A sign-in stores the token before the user; a refused one stores nothing.
    const bool signedIn = (op == "login" || op == "register") && result.value("success", false);
    // A token alone does not give a current user id: in the row without a user this is still empty
    // although "b-2" is stored.
    QCOMPARE(AuthService::getCurrentUID().has_value(), signedIn);
    // Only a complete sign-in holds a session (and starts the upload of
    // work kept for it); a token without a user does not.
    QCOMPARE(AuthService::signedInUserId(), signedIn ? std::optional<int64_t>(5) : std::nullopt);
    // The handler runs once for a complete sign-in and not at all for a refusal or an answer that
    // lacks the token or the user.
    QCOMPARE(signedInCalls, signedIn ? 1 : 0);
    if (signedIn) QCOMPARE(AuthService::getAuthBearerToken(), std::optional<QString>("b-1"));
    // QLatin1String makes this a comparison of text; two plain char pointers would be compared by
    // address.
    if (QTest::currentDataTag() == QLatin1String("login without user"))
        QCOMPARE(AuthService::getAuthBearerToken(), std::optional<QString>("b-2"));  // stays, as specified
    else if (!signedIn)
        QVERIFY(!AuthService::getAuthBearerToken());
}

// The rows cover the three ways the code step can end: the back end accepts the code, it refuses
// it, or the person gives none. The message is compared only where allGood is false.
void TestAuthService::phoneCheckAsksForTheCodeBetweenItsRequests_data() {
    QTest::addColumn<QString>("code");  // empty: the sheet closed without one
    QTest::addColumn<int>("secondStatus");
    QTest::addColumn<bool>("allGood");
    QTest::addColumn<QString>("message");
    QTest::newRow("code accepted") << "123456" << 200 << true << "";
    QTest::newRow("code refused") << "654321" << 400 << false << "Wrong code";
    // The 200 has no effect here, because the second request is not sent without a code. The
    // message is in no prepared answer, so it comes from the program itself.
    QTest::newRow("no code") << "" << 200 << false << "Kindly enter the OTP you received to proceed.";
}

// Follows checkPhone through its steps: the first request brings the code's id 77, the first
// callback supplies the typed code, and the second request sends both for checking.
void TestAuthService::phoneCheckAsksForTheCodeBetweenItsRequests() {
    QFETCH(QString, code);
    QFETCH(int, secondStatus);
    QFETCH(bool, allGood);
    QFETCH(QString, message);
    AuthWorld w;
    w.backend.on("POST", "login/check_this_number", CannedResponse::json({{"otp", 77}}));
    w.backend.on("POST", "login/check_this_otp", CannedResponse::json({{"message", "Wrong code"}}, secondStatus));
    int asked = 0;
    std::optional<Json> result;
    // The service is a temporary that is gone at the end of this statement, while replies may
    // still come in during the wait below. The operation must therefore not depend on the object
    // that started it.
    AuthService(w.engine->auth())
        .checkPhone(
            "+256712345678",
            [&](auto answer) {
                ++asked;
                // The code must be asked for before the second request leaves. A failed check in
                // here leaves only the lambda, so no answer is given and the wait below runs out
                // as well.
                QCOMPARE(w.requestsTo("login/check_this_otp"), 0);
                answer(code.isEmpty() ? std::nullopt : std::optional<QString>(code));
            },
            [&](const Json& r, const std::optional<QString>& failure) {
                // A refused or missing code is an ordinary result with all_good false; the failure
                // argument stays empty in all three rows.
                QVERIFY(!failure);
                result = r;
            });
    QVERIFY(waitUntil([&] { return result.has_value(); }));
    QCOMPARE(asked, 1);
    QCOMPARE(lenient::boolAt(*result, "all_good"), allGood);
    if (!allGood) QCOMPARE(lenient::textAt(*result, "message"), message);
    const auto second = w.backend.requestsTo("login/check_this_otp");
    // A closed sheet must end the check without a second request; a typed code leads to exactly
    // one.
    QCOMPARE(second.size(), code.isEmpty() ? 0 : 1);
    if (!code.isEmpty()) {
        QCOMPARE(testsupport::keysOf(second[0].json), (QStringList{"phone_number", "entered_otp", "otp_id"}));
        // The id sent on is the 77 from the first answer, where it stood under "otp".
        QCOMPARE(second[0].json["otp_id"].get<int>(), 77);
    }
    if (allGood) {
        // The second answer holds only a message, so the id and the code in the result are put
        // there by the program.
        QCOMPARE(lenient::intAt(*result, "otp_id"), 77);
        QCOMPARE(lenient::textAt(*result, "otp"), code);
    }
    // Checking a phone number is not a sign-in: even an accepted code leaves no bearer token.
    QVERIFY(!AuthService::getAuthBearerToken());
}

// All five bodies are valid JSON sent with status 200, yet none has a usable id in the place where
// it belongs. Two of them hold a 77 one level too deep, and it must not be dug out.
void TestAuthService::phoneCheckSaysAFirstAnswerWithoutTheCodeId_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("no code id") << QByteArray(R"({"message":"OTP sent"})");
    QTest::newRow("null code id") << QByteArray(R"({"otp":null})");
    QTest::newRow("code id in an object") << QByteArray(R"({"otp":{"id":77}})");
    QTest::newRow("a list") << QByteArray(R"([{"otp":77}])");
    QTest::newRow("an empty list") << QByteArray("[]");
}

// A 200 that does not name the code's id is said; no code is asked for and
// nothing is sent on.
void TestAuthService::phoneCheckSaysAFirstAnswerWithoutTheCodeId() {
    QFETCH(QByteArray, body);
    AuthWorld w;
    w.backend.on("POST", "login/check_this_number", CannedResponse::raw(body, 200, "application/json"));
    // The second request has a good answer ready, so a service that wrongly went on would get
    // through and be caught by the counts below.
    w.backend.on("POST", "login/check_this_otp", CannedResponse::json(Json::object()));
    int asked = 0;
    // The outer optional tells that the callback came, the inner one whether it carried a failure
    // text; a single optional could not tell no callback from no failure.
    std::optional<std::optional<QString>> failure;
    AuthService(w.engine->auth())
        .checkPhone(
            "+256712345678",
            [&](auto answer) {
                // A code is supplied even though nobody should ask for one, so that a wrong
                // question would lead on to the second request and not just stall.
                ++asked;
                answer(std::optional<QString>(QStringLiteral("123456")));
            },
            [&](const Json&, const std::optional<QString>& why) { failure = why; });
    QVERIFY(waitUntil([&] { return failure.has_value(); }));
    QCOMPARE(failure->value_or(QString()), AnswerReader::unreadableText());
    QCOMPARE(asked, 0);
    QCOMPARE(w.requestsTo("login/check_this_otp"), 0);
}

// Each row pairs the stored user's state with an answer and gives what must be stored afterwards:
// the latest version, the installer address and whether the sign-in survives.
void TestAuthService::refresh_data() {
    QTest::addColumn<bool>("storedActive");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("latest");  // -1: none stored
    QTest::addColumn<QString>("installer");
    QTest::addColumn<bool>("signedInAfter");
    const QByteArray user = R"("user": {"id": 42, "name": "Ann", "is_active": true})";
    // The version "abc" cannot be read as an integer, and the 77 expected in the store appears
    // neither in the answer nor in the test's setup, so it is supplied by the program.
    QTest::newRow("not an integer") << true
                                    << QByteArray("{" + user + R"(, "business_latest_windows_app_version": "abc"})")
                                    << 77 << "" << true;
    // An installer address without a version is not kept: both values must be missing from the
    // store afterwards.
    QTest::newRow("installer without version")
        << true << QByteArray("{" + user + R"(, "business_desktop_store_url": "https://x.example/setup.exe"})") << -1
        << "" << true;
    QTest::newRow("both") << true
                          << QByteArray("{" + user + R"(, "business_latest_windows_app_version": 79,
                                         "business_desktop_store_url": "https://x.example/setup.exe"})")
                          << 79 << "https://x.example/setup.exe" << true;
    QTest::newRow("account made inactive")
        << true << QByteArray(R"({"user": {"id": 42, "name": "Ann", "is_active": false}})") << -1 << "" << false;
    // Without a user the answer is not used at all: the version 90 is not stored, and the person
    // stays signed in.
    QTest::newRow("no user in the answer") << true << QByteArray(R"({"business_latest_windows_app_version": 90})")
                                           << -1 << "" << true;
    // The answer would report an active user, but it is not fetched; the inactive user in the
    // store is enough to end the sign-in.
    QTest::newRow("stored user inactive") << false << QByteArray("{" + user + "}") << -1 << "" << false;
}

// Reloads the account once per row and checks the stored version data first, then whether a
// sign-out followed.
void TestAuthService::refresh() {
    QFETCH(bool, storedActive);
    QFETCH(QByteArray, answer);
    QFETCH(int, latest);
    QFETCH(QString, installer);
    QFETCH(bool, signedInAfter);
    AuthWorld w;
    w.backend.on("GET", "auth/reload_my_shii", CannedResponse::raw(answer, 200, "application/json"));
    w.storeSignedIn(42, storedActive);
    bool done = false;
    AuthService(w.engine->auth()).reloadAccount(nullptr, [&] { done = true; });
    QVERIFY(waitUntil([&] { return done; }));
    // An inactive stored user is signed out without asking the back end.
    QCOMPARE(w.requestsTo("auth/reload_my_shii"), storedActive ? 1 : 0);
    // The -1 of the table stands for a missing key, so a stored number of any value fails those
    // rows.
    QCOMPARE(PrefsService::getInt("latest_app_version"), latest < 0 ? std::nullopt : std::optional<qint64>(latest));
    QCOMPARE(PrefsService::getString("desktop_installer_url").value_or(QString()), installer);
    // The reload may report that it is done while the sign-out it started is still running, so the
    // state is waited for and not read once.
    QVERIFY(waitUntil([&] { return AuthService::isSignedIn() == signedInAfter; }));
    if (!signedInAfter) QVERIFY(waitUntil([&] { return w.requestsTo("users/clear_fcm_token") == 1; }));
    // The wait above is only for rows that sign out. This check also proves that the rows that
    // stay signed in sent no such post.
    QCOMPARE(w.requestsTo("users/clear_fcm_token"), signedInAfter ? 0 : 1);
    QCOMPARE(AuthService::getAuthBearerToken().has_value(), signedInAfter);
}

// Lets two sign-outs overlap. Both must post and both must report back without an error, but the
// shared state may be cleared only once, which shows as a single changed signal.
void TestAuthService::twoSignOutsPostTwiceAndClearOnce() {
    AuthWorld w;
    QVERIFY(w.signInEverywhere("uid-9"));
    EntityManagement entities;
    // The spy has to be attached before the first sign-out, since it counts only signals sent
    // after it is connected.
    QSignalSpy cleared(&entities, &EntityManagement::changed);

    int completed = 0;
    AuthService auth(w.engine->auth());
    auth.signOut(&entities, AuthService::SignOutScope::everything, [&](auto error) { QVERIFY(!error); ++completed; });
    // There is no wait between the two calls, so the second one is made before the test has seen
    // the first complete.
    auth.signOut(&entities, AuthService::SignOutScope::everything, [&](auto error) { QVERIFY(!error); ++completed; });
    // The callbacks and the posts reaching the back end are separate events, so both counts are
    // waited for.
    QVERIFY(waitUntil([&] { return completed == 2 && w.requestsTo("users/clear_fcm_token") == 2; }));
    QCOMPARE(cleared.count(), 1);
    // The first post still carried the token.
    QCOMPARE(w.backend.requestsTo("users/clear_fcm_token")[0].header("authorization"), QByteArray("Bearer bearer-stored"));
    // The post carries the JSON value null, four characters of text, and not an empty body.
    QCOMPARE(w.backend.requestsTo("users/clear_fcm_token")[0].body, QByteArray("null"));
    QVERIFY(!AuthService::getCurrentUser());
    QVERIFY(!AuthService::getAuthBearerToken());
    QVERIFY(w.cloudUid().isEmpty());
    // The flag must come down after both calls; an overlapping sign-out must not leave it raised.
    QVERIFY(!AuthService::isSigningOut());
}

// A store that cannot be cleared still signs the person out, but the caller
// hears of it: a terminal reset must not report a wiped computer.
void TestAuthService::signOutSaysWhenTheStoreKeptItsData() {
    AuthWorld w;
    QVERIFY(w.signInEverywhere("uid-9"));
    auto& db = DatabaseHelper::instance();
    QVERIFY(db.insertOrUpdateBusiness(3, Json{{"id", 3}, {"name", "Shop"}}).ok());
    sqlite3* other = nullptr;
    // Opens the same file that AuthWorld gave the database helper. Dropping a table through this
    // second connection makes the clearing fail with a real SQL error while the helper keeps the
    // file open. The name is passed as UTF-8, which sqlite3_open requires.
    QCOMPARE(sqlite3_open((w.env.dataHome() + "/auth_test.db").toUtf8().constData(), &other), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "DROP TABLE stock_takes", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    std::optional<std::optional<QString>> result;
    AuthService(w.engine->auth()).signOut(nullptr, AuthService::SignOutScope::everything,
                                          [&](const std::optional<QString>& error) { result = error; });
    QVERIFY(waitUntil([&] { return result.has_value(); }));
    // The callback having come is not enough: it must also carry an error text.
    QVERIFY(result->has_value());
    QVERIFY2(result->value().startsWith("This computer's data was not cleared: "), qPrintable(result->value()));
    QVERIFY(!AuthService::getAuthBearerToken());
    QVERIFY(w.cloudUid().isEmpty());
    // The flag must come down on the failing path as well, just as after a sign-out that cleared
    // everything.
    QVERIFY(!AuthService::isSigningOut());
}

// Both rows start from the same stored data and differ only in what ends the sign-in. The numbers
// are what must remain of it afterwards.
void TestAuthService::signOutScopes_data() {
    QTest::addColumn<bool>("byExpiredSignIn");
    QTest::addColumn<int>("ordersLeft");
    QTest::addColumn<int>("receiptsLeft");
    QTest::addColumn<int>("operatorsLeft");  // of one never uploaded, one changed, one synced
    QTest::addColumn<int>("shopFloorLeft");
    QTest::addColumn<bool>("deskKept");
    QTest::newRow("expired sign-in keeps unsynced work") << true << 1 << 1 << 2 << 1 << true;
    // The shop-floor item is the exception: it stays, with a count of 1 in both rows, even when a
    // confirmed sign-out clears the orders, receipts, operators and desk configuration.
    QTest::newRow("confirmed sign-out clears it") << false << 0 << 0 << 0 << 1 << false;
}

// Fills the database with synced and unsynced work, ends the sign-in in one of two ways, and
// counts what is left.
void TestAuthService::signOutScopes() {
    QFETCH(bool, byExpiredSignIn);
    QFETCH(int, ordersLeft);
    QFETCH(int, receiptsLeft);
    QFETCH(int, operatorsLeft);
    QFETCH(int, shopFloorLeft);
    QFETCH(bool, deskKept);
    AuthWorld w;
    // Only the back-end sign-in is stored; the cloud platform is not signed in for this test.
    w.storeSignedIn();
    auto& db = DatabaseHelper::instance();
    // A paired desk: its configuration, operators in three states, a shop-floor item.
    QVERIFY(db.saveDesktopConfig(Json{{"desktop_mode", "pos"}}).ok());
    // This operator has neither server_id nor synced_at, so it was never uploaded and exists only
    // on this computer.
    QVERIFY(db.insertOrUpdatePosOperator(Json{{"business_id", 3}, {"operator_name", "New"}, {"login_pin_hash", "h"},
                                              {"role_slug", "sales"}, {"created_at", "2024-05-01T09:00:00"}})
                .ok());
    // A server_id with a null synced_at marks an operator the back end knows but whose latest
    // change has not been sent.
    QVERIFY(db.insertOrUpdatePosOperator(Json{{"business_id", 3}, {"operator_name", "Changed"}, {"login_pin_hash", "h"},
                                              {"role_slug", "sales"}, {"server_id", 41}, {"synced_at", nullptr},
                                              {"created_at", "2024-05-01T09:00:00"}})
                .ok());
    // With both values set nothing would be lost by deleting this one, so an expired sign-in keeps
    // two of the three operators.
    QVERIFY(db.insertOrUpdatePosOperator(Json{{"business_id", 3}, {"operator_name", "Synced"}, {"login_pin_hash", "h"},
                                              {"role_slug", "sales"}, {"server_id", 42},
                                              {"synced_at", "2024-05-01T09:00:00"}, {"created_at", "2024-05-01T09:00:00"}})
                .ok());
    QVERIFY(db.insertLanSyncQueueItem(3, R"({"provisional_id":"p-1"})", "order", "p-1").ok());
    QVERIFY(db.insertOrUpdateBusiness(3, Json{{"id", 3}, {"name", "Shop"}}).ok());
    QVERIFY(db.insertPendingOrder(3, "L-1", Json{{"total", 1200}}, nullptr, nullptr, nullptr, false).ok());
    QVERIFY(db.insertHeldReceipt(3, 8, false, Json{{"items", Json::array()}}, std::nullopt).ok());
    // This receipt is marked as synced under the id 55, so it goes in both rows. That is why the
    // total further down must equal the unsynced count: 1 after an expired sign-in, 0 after a
    // confirmed one.
    QVERIFY(db.insertHeldReceipt(3, 8, true, Json{{"items", Json::array()}}, 55).ok());

    if (byExpiredSignIn) {
        // Here the sign-out is set off by the 401 on an ordinary request and not by a direct call.
        // The destructor of AuthWorld clears the handler for such answers again.
        AuthService::installUnauthenticatedSignOut();
        w.backend.on("GET", "businesses/mine", CannedResponse::json({{"message", "Unauthenticated."}}, 401));
        std::optional<int> status;
        ApiService().get("businesses/mine", [&](const ApiResponse& r) { status = r.statusCode(); });
        QVERIFY(waitUntil([&] { return status.has_value(); }));
        // The caller still receives its 401; the sign-out does not swallow the answer.
        QCOMPARE(*status, 401);
    } else {
        AuthService(w.engine->auth()).signOut(nullptr, AuthService::SignOutScope::everything);
    }
    // The 401 may arrive before the sign-out has ended, and the direct call was given no callback,
    // so the stored state is watched. The flag alone could be down before the work begins, so the
    // business, which goes in both rows, must be gone too.
    QVERIFY(waitUntil([&] { return !db.getBusiness(3).value.has_value() && !AuthService::isSigningOut(); }));
    QVERIFY(!AuthService::getAuthBearerToken());
    QCOMPARE(int(db.getPendingOrders().value.size()), ordersLeft);
    QCOMPARE(int(db.getUnsyncedHeldReceipts().value.size()), receiptsLeft);
    // A receipt the back end already has goes either way.
    QCOMPARE(int(db.getHeldReceipts(3, 8).value.size()), receiptsLeft);
    QCOMPARE(int(db.getAllPosOperators(3).value.size()), operatorsLeft);
    QCOMPARE(int(db.getPendingLanSyncItemsCount().value), shopFloorLeft);
    QCOMPARE(db.getDesktopConfig().value.has_value(), deskKept);
}

TAVU_TEST_GUILESS_MAIN(TestAuthService)
// The downloads and the desk mode sit above the sign-in and are reached
// only through the hooks they set: a sign-out stops the downloads and
// forgets the desk mode with the data; the next sign-in lets downloads run.
void TestAuthService::signOutReachesTheDownloadsAndTheDeskMode() {
    AuthWorld w;
    QVERIFY(w.signInEverywhere("uid-9"));
    // The flag lives in a shared instance, so it is lowered first; only then does finding it
    // raised below prove that this sign-out raised it.
    OfflineService::instance().clearDownloadsCancelled();
    QVERIFY(DesktopModeService::instance().setMode(DesktopMode::pos).ok());
    bool finished = false;
    AuthService auth(w.engine->auth());
    auth.signOut(nullptr, AuthService::SignOutScope::everything, [&](const std::optional<QString>&) { finished = true; });
    // Checked straight after the call and before any wait: the downloads must be stopped by the
    // time signOut returns, not when it finishes.
    QVERIFY(OfflineService::instance().downloadsCancelled());
    QVERIFY(waitUntil([&] { return finished; }));
    // The desk mode is compared only after the callback, since it is forgotten together with the
    // data.
    QCOMPARE(DesktopModeService::instance().getMode(), DesktopMode::notConfigured);

    w.backend.on("POST", "auth/login", CannedResponse::raw(R"({"token": "b-1", "sign_in_token": "ct-1", "user": {"id": 5, "name": "Ann", "is_active": true}})", 200, "application/json"));
    const Json result = await([&](AuthService::ResultCallback done) { auth.loginWithEmail("ann@example.com", "secret1", done); });
    QCOMPARE(result.value("success", false), true);
    // The flag must already be down when the login reports its result, with no further wait.
    QVERIFY(!OfflineService::instance().downloadsCancelled());
}

// A shop may send its log on: what a release build writes of a sign-in and
// of a permission check names no person (debug builds may).
void TestAuthService::theReleaseLogNamesNoOne() {
    // Declared before the world so that the lines written while it starts and during the sign-in
    // are captured too.
    const testsupport::LoggedLines logged;
    const Json user{{"id", 5}, {"name", "Sam Owner"}, {"email", "sam.owner@example.com"},
                    {"phone_number", "+256772555111"}, {"is_active", true}};
    AuthWorld w;
    w.backend.on("POST", "auth/login",
                 CannedResponse::json({{"token", "b-1"}, {"sign_in_token", "ct-1"}, {"user", user}}, 200));
    AuthService auth(w.engine->auth());
    const Json result = await([&](AuthService::ResultCallback done) { auth.loginWithEmail("sam.owner@example.com", "secret1", done); });
    QCOMPARE(result.value("success", false), true);

    EntityManagement entity;
    // The member carries the same name, email and phone number as the signed-in user, so a leak
    // from the permission check is found by the same search as one from the login.
    const auto member = BusinessUser::fromJson({{"id", 40}, {"business_id", 7}, {"user_id", 5}, {"name", "Sam Owner"},
                                                {"role", {{"id", 1}, {"name", "Manager"}, {"slug", "manager"}}},
                                                {"user", user}});
    // The parsed member may be missing, so this is checked before it is dereferenced on the next
    // line.
    QVERIFY(member);
    entity.editBusinessUserModel(std::make_shared<const BusinessUser>(*member), false);
    PosSessionProvider session;
    // This call is made for the line it logs as well as for its answer; the member's manager role
    // is what allows the sale.
    QVERIFY(PermissionChecker::canMakeSaleFromContext(&session, &entity));

    const QString all = logged.joined();
    // These two checks prove that the permission line was captured. Without them an empty log
    // would pass the search for names.
    QVERIFY2(all.contains("PermissionChecker: BusinessUser found - "), qPrintable(all));
    QVERIFY2(all.contains("role=manager"), qPrintable(all));
    for (const char* personal : {"Sam Owner", "sam.owner@example.com", "+256772555111"})
        QVERIFY2(personal_log::kWritten || !all.contains(QLatin1String(personal)), personal);
    // This works in both directions: where personal text is written the name must appear, which
    // shows that the search can find it, and elsewhere it must not.
    QCOMPARE(all.contains("Sam Owner"), personal_log::kWritten);  // the permission line names the member in debug builds
}

}  // namespace test_auth_service

#include "test_auth_service.moc"
