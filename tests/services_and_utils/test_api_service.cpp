/*
 * Sends real requests to a fake backend and compares what it recorded with what the caller's
 * callback got. Slots ending in _data fill a table, and the slot named alike then runs once per
 * row, with init and cleanup around each run. Most slots go through call(), which starts a request
 * and turns an event loop until the answer or a deadline. Sign-outs are counted through a handler
 * set on ApiService itself, not on one object, so it has to be installed before a request and
 * removed afterwards. Answer reading and payment polling are checked with the same kind of canned
 * answers.
 */
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/payment_status_poller.h"
#include "services_and_utils/support/prefs_service.h"
#include "support/backend_home.h"
#include "support/fake_backend.h"
#include "support/fake_channels.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <QByteArray>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QEventLoop>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace test_api_service {

using app::ApiResponse;
using app::ApiService;
using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using testsupport::RecordedRequest;

// The request time-out and the sign-out handler are static on ApiService and outlive a single
// slot. A slot may change the time-out without putting it back, because init sets it again before
// the next row.
class TestApiService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void headersInOrder();
    void bodies_data();
    void bodies();
    void queryParamsReplaceThePathsQuery();
    void expiredSignIn_data();
    void expiredSignIn();
    void expiredAnswerToAnEarlierSignIn();
    void postIsNeverRepeatedByItself();
    void answers_data();
    void answers();
    void deepAnswers_data();
    void deepAnswers();
    void validationErrors_data();
    void validationErrors();
    void successAsCallersTestIt_data();
    void successAsCallersTestIt();
    void answerToRecordOrList_data();
    void answerToRecordOrList();
    void unreadableRowsStayInTheList();
    void failuresOnTheWay_data();
    void failuresOnTheWay();
    void callbackSkippedOnceContextIsGone();
    void lastChecksStillSettleAPayment_data();
    void lastChecksStillSettleAPayment();
    void pollerReadsStatusesAsTheListsDo_data();
    void pollerReadsStatusesAsTheListsDo();

private:
    // Runs one request and waits for its answer.
    ApiResponse call(const std::function<void(ApiService&, ApiService::Callback)>& start);

    // May hold no backend by the time cleanup closes it: the "refused" row of failuresOnTheWay
    // resets it to free the port.
    testsupport::BackendHome home_;
    // Raised by the handler that init installs, so it counts the sign-outs of the current row
    // only.
    int signOuts_ = 0;
};

// Qt Test runs this before each slot and again before each data row. A failing QVERIFY here keeps
// the row itself from running.
void TestApiService::init() {
    QVERIFY(home_.open());
    signOuts_ = 0;
    // The handler captures this, which is why cleanup replaces it with an empty one.
    ApiService::setUnauthenticatedHandler([this] { ++signOuts_; });
    // Two slots shorten the time-out to 200 ms. Without this line the rows after them would
    // inherit it and could fail on a slow machine.
    ApiService::setRequestTimeout(ApiService::kDefaultRequestTimeout);
}

void TestApiService::cleanup() {
    ApiService::setUnauthenticatedHandler({});
    home_.close();
    // Comes after the close, so the settings are not taken from a home that is still open. The
    // "refused" row has reloaded them with its own base URL, which must not reach the next row.
    app::AppSettings::reload();
}

// The callback writes into locals of this function by reference, so the function must stay here
// until the answer has come. With no answer by the deadline the row is marked failed and a default
// ApiResponse is returned.
ApiResponse TestApiService::call(const std::function<void(ApiService&, ApiService::Callback)>& start) {
    std::optional<ApiResponse> result;
    int calls = 0;
    QEventLoop loop;
    {
        ApiService api;  // dropped at once: the request lives on
        start(api, [&](const ApiResponse& r) {
            result = r;
            ++calls;
            loop.quit();
        });
    }
    // The loop is the timer's context object: if the answer comes first, the pending quit is
    // dropped when the loop is destroyed.
    QTimer::singleShot(testsupport::kStateDeadlineMs, &loop, &QEventLoop::quit);
    // A callback that ran inside start() has called quit() on a loop not yet running, which has no
    // effect. Entering exec() then would wait out the whole deadline.
    if (!result) loop.exec();
    // QVERIFY and QCOMPARE leave with a plain return, which a function returning a value does not
    // allow, hence the lambdas. A failure ends only the lambda; the lines below still run.
    [&] { QVERIFY(result.has_value()); }();
    // Events are processed for a little longer so that a second callback for the same request
    // would be counted and fail the next check.
    QTest::qWait(10);  // nothing more arrives
    [&] { QCOMPARE(calls, 1); }();
    return result.value_or(ApiResponse());
}

// The first request goes out with no token stored, the second after one is stored. The same two
// requests show that a missing token is sent as "Bearer null" and that the token is read for each
// request, not once at start.
void TestApiService::headersInOrder() {
    home_.backend->on("GET", "auth/me", CannedResponse::json({{"ok", true}}));
    call([](ApiService& api, auto done) { api.get("auth/me", done); });
    app::PrefsService::setString("server_access_token", "7|secret");
    call([](ApiService& api, auto done) { api.get("auth/me", done); });

    const auto requests = home_.backend->requestsTo("auth/me");
    // Must come before the loop: QCOMPARE returns on a mismatch, so requests[1] is not read when
    // only one request arrived.
    QCOMPARE(requests.size(), 2);
    // Both a filter and the expected order. Headers outside this list, such as those the network
    // library adds, are passed over, while a missing, swapped or doubled one of these four changes
    // names and fails.
    const QList<QByteArray> expected = {"accept", "authorization", "lang", "content-type"};
    const QList<QByteArray> bearer = {"Bearer null", "Bearer 7|secret"};
    for (int i = 0; i < 2; ++i) {
        QList<QByteArray> names;
        for (const auto& h : requests[i].headers)
            if (expected.contains(h.first.toLower())) names << h.first.toLower();
        QCOMPARE(names, expected);
        QCOMPARE(requests[i].header("accept"), QByteArray("application/json"));
        QCOMPARE(requests[i].header("authorization"), bearer[i]);
        QCOMPARE(requests[i].header("lang"), QByteArray("en"));
        QCOMPARE(requests[i].header("content-type"), QByteArray("application/json; charset=UTF-8"));
    }
}

// The two calls without a body differ: POST sends the JSON text null, DELETE sends no bytes at
// all.
void TestApiService::bodies_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("withBody");
    QTest::addColumn<QByteArray>("sent");
    // Keys keep their order, integers stay integers and reals reals.
    const QByteArray body = R"({"z":1,"a":2.0,"m":"x"})";
    QTest::newRow("POST without body") << "POST" << false << QByteArray("null");
    QTest::newRow("POST with body") << "POST" << true << body;
    QTest::newRow("PUT") << "PUT" << true << body;
    QTest::newRow("DELETE with body") << "DELETE" << true << body;
    QTest::newRow("DELETE without body") << "DELETE" << false << QByteArray();
}

// The body is built key by key in the order z, a, m and must reach the backend byte for byte as in
// the table. The comparison is therefore on raw bytes, not on parsed JSON, which would hide a
// change in spelling.
void TestApiService::bodies() {
    QFETCH(QString, method);
    QFETCH(bool, withBody);
    QFETCH(QByteArray, sent);
    home_.backend->on(method, "things/1", CannedResponse::json({{"done", true}}));
    Json body;
    body["z"] = 1;
    body["a"] = 2.0;
    body["m"] = "x";
    const ApiResponse r = call([&](ApiService& api, ApiService::Callback done) {
        // Each method has its own overload with and without a body, and PUT is only called with
        // one. Passing an empty Json instead would not test the short overloads.
        if (method == "POST")
            withBody ? api.post("things/1", body, done) : api.post("things/1", done);
        else if (method == "PUT")
            api.put("things/1", body, done);
        else
            withBody ? api.del("things/1", body, done) : api.del("things/1", done);
    });
    QCOMPARE(r.statusCode(), 200);
    QCOMPARE(r.data(), Json({{"done", true}}));
    const auto requests = home_.backend->requestsTo("things/1");
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].method, method);
    QCOMPARE(requests[0].body, sent);
}

// Given parameters take the place of the whole query in the path, not just of equal keys: "old"
// has no counterpart in params and still must vanish.
void TestApiService::queryParamsReplaceThePathsQuery() {
    home_.backend->on("GET", "products", CannedResponse::json(Json::array()));
    // A list value becomes one pair per element under the same key, so tags[] with a and b is sent
    // as two pairs. The q value holds a space, an ampersand, a plus and a non-ASCII letter, each
    // of which needs escaping.
    const ApiService::QueryParams params = {
        {"page", QString("2")},
        {"tags[]", QStringList{"a", "b"}},
        {"q", QString("tea & cake+1 ü")},
    };
    call([&](ApiService& api, auto done) { api.get("products?old=1&page=9", done, {.queryParams = params}); });
    call([](ApiService& api, auto done) { api.get("products?old=1", done); });

    const auto requests = home_.backend->requestsTo("products");
    QCOMPARE(requests.size(), 2);
    const QUrlQuery& q = requests[0].query;
    QVERIFY(!q.hasQueryItem("old"));
    QCOMPARE(q.allQueryItemValues("page"), QStringList{"2"});
    // Checked on the raw text because the decoded view would not show whether the brackets were
    // escaped or in which order the two pairs came.
    QVERIFY2(requests[0].rawQuery.contains("tags%5B%5D=a&tags%5B%5D=b"), qPrintable(requests[0].rawQuery));
    // An ampersand sent unescaped would end the value at "tea ", so the full text coming back
    // proves the escaping.
    QCOMPARE(q.queryItemValue("q", QUrl::FullyDecoded), QString("tea & cake+1 ü"));
    QVERIFY(!requests[0].rawQuery.contains('+'));  // a "+" is never read as a space
    // Without query parameters the path's own query is sent.
    QCOMPARE(requests[1].rawQuery, QString("old=1"));
}

// A sign-out needs all of these together: status 401, a JSON object whose message is
// "Unauthenticated.", a call not marked as a list, and no sign-out under way. The last five rows
// each break one of these conditions and expect a count of 0.
void TestApiService::expiredSignIn_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("signOuts");
    const QByteArray expired = R"({"message":"Unauthenticated."})";
    QTest::newRow("GET") << "get" << expired << 401 << 1;
    QTest::newRow("POST") << "post" << expired << 401 << 1;
    QTest::newRow("PUT") << "put" << expired << 401 << 1;
    QTest::newRow("DELETE") << "delete" << expired << 401 << 1;
    // The caller still gets the 401; only the handler is held back, so the request made during a
    // sign-out does not start another one.
    QTest::newRow("POST while signing out") << "post-logout" << expired << 401 << 0;
    QTest::newRow("GET of a list") << "get-list" << expired << 401 << 0;
    QTest::newRow("another message") << "get" << QByteArray(R"({"message":"Forbidden"})") << 401 << 0;
    // A 401 whose body cannot be read is reported as 500 with an error text. The caller therefore
    // cannot rely on seeing the status that was sent.
    QTest::newRow("not JSON") << "get" << QByteArray("<html>login</html>") << 500 << 0;
    // The text inside the list matches, but the body is not an object. At 401 such a list gives
    // 500, whereas answers() shows a list at 200 passing through unchanged.
    QTest::newRow("a list, not a list call") << "get" << QByteArray(R"([{"message":"Unauthenticated."}])") << 500 << 0;
}

// The column named call hides the member function of that name, so the member is reached through
// this->call. The row is run once and checked for status, number of sign-outs and their timing.
void TestApiService::expiredSignIn() {
    QFETCH(QString, call);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(int, signOuts);
    // The fallback answers whichever path is asked for, so the rows can use different paths and
    // methods without registering each.
    home_.backend->setFallback([body](const auto&) { return CannedResponse::raw(body, 401, "application/json"); });
    // Starts at -1, a value no count can have, so a callback that never ran cannot pass for "no
    // sign-outs seen".
    int signOutsSeenByCaller = -1;
    const ApiResponse r = this->call([&](ApiService& api, ApiService::Callback done) {
        // done is copied because it is a parameter of the enclosing lambda, which has returned
        // when the answer arrives. The counters belong to the slot and its fixture and live on, so
        // references to them hold.
        auto wrapped = [&, done](const ApiResponse& resp) {
            signOutsSeenByCaller = signOuts_;
            done(resp);
        };
        const Json empty = Json::object();
        if (call == "get") api.get("users/me", wrapped);
        if (call == "get-list") api.get("users/me", wrapped, {.bodyIsList = true});
        if (call == "post") api.post("orders/validate", wrapped);
        if (call == "post-logout") api.post("users/clear_fcm_token", wrapped, true);
        if (call == "put") api.put("users/1", empty, wrapped);
        if (call == "delete") api.del("users/1", wrapped);
    });
    QCOMPARE(r.statusCode(), status);
    QCOMPARE(signOuts_, signOuts);
    // The sign-out is started before the caller hears the answer, not awaited.
    QCOMPARE(signOutsSeenByCaller, signOuts);
    if (status == 401 && body.contains("Unauthenticated")) QCOMPARE(r.message().value_or(""), QString("Unauthenticated."));
    // When the client makes up the status itself, it must also give a reason in error().
    if (status == 500) QVERIFY(!r.error().value_or("").isEmpty());
}

// sentStatus is what the backend sends, status what the caller sees. They differ when the body
// cannot be used: an HTML page sent with 200 and one sent with 502 both come out as 500 with an
// error and no data.
void TestApiService::answers_data() {
    QTest::addColumn<int>("sentStatus");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("data");  // the decoded body, "" for none
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("hasError");
    QTest::newRow("empty 200 keeps its status") << 200 << QByteArray() << QByteArray("application/json") << 200 << "" << "" << false;
    QTest::newRow("empty 204") << 204 << QByteArray() << QByteArray() << 204 << "" << "" << false;
    QTest::newRow("201 with message") << 201 << QByteArray(R"({"message":"Created","id":5})") << QByteArray("application/json")
                                      << 201 << R"({"message":"Created","id":5})" << "Created" << false;
    QTest::newRow("list") << 200 << QByteArray("[1,2]") << QByteArray("application/json") << 200 << "[1,2]" << "" << false;
    QTest::newRow("HTML page") << 200 << QByteArray("<html>oops</html>") << QByteArray("text/html") << 500 << "" << ""
                               << true;
    QTest::newRow("HTML error page") << 502 << QByteArray("<html>bad gateway</html>") << QByteArray("text/html") << 500
                                     << "" << "" << true;
    // A message of the wrong type spoils the whole answer, not only message(): the 200 turns into
    // 500 and the data is dropped.
    QTest::newRow("message not a text") << 200 << QByteArray(R"({"message":5})") << QByteArray("application/json") << 500
                                        << "" << "" << true;
    // A failure status with readable JSON is an ordinary answer. It keeps its 404, its data and
    // its message, and error() stays empty.
    QTest::newRow("404 with message") << 404 << QByteArray(R"({"message":"Not here"})") << QByteArray("application/json")
                                      << 404 << R"({"message":"Not here"})" << "Not here" << false;
    // JSON without a named charset is UTF-8; a named charset is honoured.
    QTest::newRow("UTF-8 JSON") << 200 << QByteArray("{\"message\":\"Caf\xc3\xa9\"}") << QByteArray("application/json")
                                << 200 << "{\"message\":\"Caf\xc3\xa9\"}" << "Caf\xc3\xa9" << false;
    // The byte e9 is the letter é in Latin-1, while UTF-8 needs c3 a9. Both rows must end in the
    // same text, so the expected columns are equal.
    QTest::newRow("Latin-1 named") << 200 << QByteArray("{\"message\":\"Caf\xe9\"}")
                                   << QByteArray("application/json; charset=ISO-8859-1") << 200
                                   << "{\"message\":\"Caf\xc3\xa9\"}" << "Caf\xc3\xa9" << false;
}

// The data column is compared after parsing, so spacing in the table does not matter. An empty
// text there means hasData() must be false, and data() is then not read.
void TestApiService::answers() {
    QFETCH(int, sentStatus);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(int, status);
    QFETCH(QString, data);
    QFETCH(QString, message);
    QFETCH(bool, hasError);
    home_.backend->on("GET", "answer", CannedResponse::raw(body, sentStatus, contentType));
    const ApiResponse r = call([](ApiService& api, auto done) { api.get("answer", done); });
    QCOMPARE(r.statusCode(), status);
    QCOMPARE(r.hasData(), !data.isEmpty());
    if (!data.isEmpty()) QCOMPARE(r.data(), Json::parse(data.toStdString()));
    QCOMPARE(r.message().value_or(""), message);
    QCOMPARE(r.error().has_value(), hasError);
    if (hasError) QVERIFY(!r.error()->isEmpty());
}

namespace {
// `depth` arrays (or objects under "a") inside one another.
QByteArray nested(int depth, bool objects) {
    if (!objects) return QByteArray(depth, '[') + QByteArray(depth, ']');
    // The innermost {} is a level of its own, so only depth - 1 wrappers go around it. A depth of
    // 3 gives {"a":{"a":{}}}.
    return QByteArray("{\"a\":").repeated(depth - 1) + "{}" + QByteArray(depth - 1, '}');
}
}  // namespace

// The limit is 512 levels for arrays and objects alike: 512 is read normally, 513 is refused. The
// larger rows show that the refusal holds far beyond the limit.
void TestApiService::deepAnswers_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("sentStatus");
    QTest::addColumn<bool>("refused");
    QTest::newRow("512 arrays") << nested(512, false) << 200 << false;
    QTest::newRow("512 objects") << nested(512, true) << 200 << false;
    QTest::newRow("513 arrays") << nested(513, false) << 200 << true;
    // The text holds 2000 opening brackets followed by an escaped quote that is still part of it.
    // A depth count has to follow both quotes and escapes to see just the one level of the outer
    // object.
    QTest::newRow("brackets inside texts do not count")
        << QByteArray("{\"t\":\"" + QByteArray(2000, '[') + "\\\"\"}") << 200 << false;
    QTest::newRow("100,000 arrays") << nested(100000, false) << 200 << true;
    QTest::newRow("100,000 objects") << nested(100000, true) << 200 << true;
    // This body is also broken JSON, yet deepAnswers expects the depth error, so the depth has to
    // be judged before a syntax error is reported.
    QTest::newRow("100,000 unclosed") << QByteArray(200000, '[') << 200 << true;
    // The refusal outranks the 401: the caller sees 500, and the sign-out count must stay at 0.
    QTest::newRow("100,000 in a 401") << nested(100000, true) << 401 << true;
}

void TestApiService::deepAnswers() {
    // The readers walk values recursively; a hostile answer must not take
    // the stack with it.
    QFETCH(QByteArray, body);
    QFETCH(int, sentStatus);
    QFETCH(bool, refused);
    home_.backend->on("GET", "deep", CannedResponse::raw(body, sentStatus, "application/json"));
    const ApiResponse r = call([](ApiService& api, auto done) { api.get("deep", done); });
    // A refused answer is told apart from other unreadable ones by its exact error text, as they
    // share status 500 and the lack of data.
    if (refused) {
        QCOMPARE(r.statusCode(), 500);
        QVERIFY(!r.hasData());
        QCOMPARE(r.error().value_or(""), QString("answer nested too deeply"));
        QCOMPARE(signOuts_, 0);
    } else {
        QCOMPARE(r.statusCode(), sentStatus);
        // The expected value is parsed in this branch only, so the test itself never builds a tree
        // deeper than 512 levels.
        QCOMPARE(r.data(), Json::parse(body.toStdString()));
        QVERIFY(!r.error());
    }
}

// The validation text joins the messages of all fields with line breaks, in the order the keys
// were sent. detailedMessage() prefers that text and falls back to the plain message when there is
// none.
void TestApiService::validationErrors_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("validation");  // "-" for none
    QTest::addColumn<QString>("detailed");
    QTest::newRow("lists of texts") << QByteArray(R"({"message":"The given data was invalid.",
        "errors":{"name":["The name is required."],"phone":["The phone is taken.","The phone is too short."]}})")
                                    << "The name is required.\nThe phone is taken.\nThe phone is too short."
                                    << "The name is required.\nThe phone is taken.\nThe phone is too short.";
    // A bare number under a key is skipped, but a number inside a list is turned into text. Hence
    // a gives "One.", b gives nothing and c gives "2".
    QTest::newRow("text, number and list") << QByteArray(R"({"errors":{"a":"One.","b":7,"c":[2]}})") << "One.\n2"
                                           << "One.\n2";
    // Empty lists and empty objects yield no text at all, which has to count as no validation
    // errors, not as an empty one. Otherwise detailedMessage() would show a blank in place of
    // "Bad".
    QTest::newRow("errors yield nothing") << QByteArray(R"({"message":"Bad","errors":{"a":[],"b":{}}})") << "-" << "Bad";
    QTest::newRow("errors not an object") << QByteArray(R"({"message":"Bad","errors":["x"]})") << "-" << "Bad";
}

void TestApiService::validationErrors() {
    QFETCH(QByteArray, body);
    QFETCH(QString, validation);
    QFETCH(QString, detailed);
    home_.backend->on("POST", "customers/create", CannedResponse::raw(body, 422, "application/json"));
    const ApiResponse r = call([](ApiService& api, auto done) { api.post("customers/create", Json::object(), done); });
    QCOMPARE(r.statusCode(), 422);
    // The "-" stands for an absent value, so a result that is present but empty would fail here.
    QCOMPARE(r.validationErrors().value_or("-"), validation);
    QCOMPARE(r.detailedMessage().value_or("-"), detailed);
}

// Three questions on one answer: succeeded() takes 200 only, created() takes 200, 201 and 204,
// deleted() takes 200 and 204. A success field that says no turns all three to false, whatever the
// status.
void TestApiService::successAsCallersTestIt_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("succeeded");
    QTest::addColumn<bool>("created");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("200") << 200 << R"({"id":1})" << true << true << true;
    QTest::newRow("201") << 201 << R"({"id":1})" << false << true << false;
    QTest::newRow("200 empty") << 200 << "" << true << true << true;
    QTest::newRow("200 success false") << 200 << R"({"success":false,"message":"No"})" << false << false << false;
    // The text "0" counts as false just like the JSON value false in the row above.
    QTest::newRow("201 success \"0\"") << 201 << R"({"success":"0"})" << false << false << false;
    QTest::newRow("200 success true") << 200 << R"({"success":true})" << true << true << true;
    // A creation or upload confirmed with no body.
    QTest::newRow("204") << 204 << "" << false << true << true;
    QTest::newRow("201 empty") << 201 << "" << false << true << false;
    QTest::newRow("204 success false") << 204 << R"({"success":false})" << false << false << false;
    QTest::newRow("500") << 500 << R"({"message":"x"})" << false << false << false;
}

// Needs no request: fromValues builds the answer directly from a status and a body, which lets the
// table pair any status with any body.
void TestApiService::successAsCallersTestIt() {
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(bool, succeeded);
    QFETCH(bool, created);
    QFETCH(bool, deleted);
    const Json parsed = body.isEmpty() ? Json() : Json::parse(body.toStdString());
    // A null pointer stands for no body. Passing a pointer to the empty Json instead would hand
    // over a JSON null as data.
    const auto r = ApiResponse::fromValues(status, std::nullopt, body.isEmpty() ? nullptr : &parsed);
    QVERIFY(r);
    QCOMPARE(r->succeeded(), succeeded);
    QCOMPARE(r->created(), created);
    QCOMPARE(r->deleted(), deleted);
}

// The shape column selects both the reader and the key: a leading "list" or "created" picks the
// reader, a trailing "data" makes it look under that key. Status and body then decide between a
// value and one of the failures.
void TestApiService::answerToRecordOrList_data() {
    QTest::addColumn<QString>("shape");  // what the screen asks for
    QTest::addColumn<int>("status");     // 0: no answer within the time-out
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("shown");  // the value read, or the error text
    using F = app::AnswerReader::Failure;
    QTest::newRow("record") << "record" << 200 << R"({"id":4})" << int(F::none) << R"({"id":4})";
    QTest::newRow("record under data") << "data" << 200 << R"({"data":{"id":4}})" << int(F::none) << R"({"id":4})";
    // An empty list under the key is taken for an empty record and read as {}. The row "data a
    // list" shows that a list with elements gets no such treatment.
    QTest::newRow("empty map written as []") << "data" << 200 << R"({"data":[]})" << int(F::none) << "{}";
    // Without a key the same [] means that there is no such record, although the status is 200.
    QTest::newRow("whole body []") << "record" << 200 << "[]" << int(F::notFound) << "Not found";
    // A key is in an object only: a body of [] or a list does not hold it.
    const QString unreadable = "The server's answer could not be read";
    QTest::newRow("whole body [] under data") << "data" << 200 << "[]" << int(F::unreadable) << unreadable;
    QTest::newRow("a list under data") << "data" << 200 << R"([{"id":4}])" << int(F::unreadable) << unreadable;
    QTest::newRow("data missing") << "data" << 200 << R"({"id":4})" << int(F::unreadable) << unreadable;
    QTest::newRow("data null") << "data" << 200 << R"({"data":null})" << int(F::unreadable) << unreadable;
    QTest::newRow("data a list") << "data" << 200 << R"({"data":[{"id":4}]})" << int(F::unreadable) << unreadable;
    // A write's answer of [] names nothing it made.
    QTest::newRow("created []") << "created" << 201 << "[]" << int(F::unreadable) << unreadable;
    QTest::newRow("created 201") << "created" << 201 << R"({"id":4})" << int(F::none) << R"({"id":4})";
    QTest::newRow("created 204") << "created" << 204 << "" << int(F::unreadable) << unreadable;
    QTest::newRow("200 success false") << "record" << 200 << R"({"success":false,"message":"No wallet"})"
                                       << int(F::refused) << "No wallet";
    // A plain read accepts 200 only, so a 201 is refused even with a good record in it.
    // createdRecord accepts the same answer in the row "created 201".
    QTest::newRow("201 for a read") << "record" << 201 << R"({"id":4})" << int(F::refused)
                                    << "Request failed with status 201";
    QTest::newRow("404") << "record" << 404 << R"({"message":"Gone"})" << int(F::notFound) << "Gone";
    // A 404 has its own failure kind, and "Not found" fills in when the backend sent no message.
    QTest::newRow("404 without a message") << "record" << 404 << "" << int(F::notFound) << "Not found";
    QTest::newRow("500 with message") << "record" << 500 << R"({"message":"Down"})" << int(F::refused) << "Down";
    // The field errors win over the general message: the screen shows "A is required." and not
    // "Bad".
    QTest::newRow("422 errors") << "record" << 422 << R"({"message":"Bad","errors":{"a":["A is required."]}})"
                                << int(F::refused) << "A is required.";
    QTest::newRow("200 empty body") << "record" << 200 << "" << int(F::unreadable)
                                    << "The server's answer could not be read";
    QTest::newRow("record is a number") << "data" << 200 << R"({"data":7})" << int(F::unreadable)
                                        << "The server's answer could not be read";
    QTest::newRow("list") << "list" << 200 << R"([{"id":1}])" << int(F::none) << R"([{"id":1}])";
    QTest::newRow("list under data") << "list data" << 200 << R"({"data":[]})" << int(F::none) << "[]";
    QTest::newRow("list is an object") << "list data" << 200 << R"({"data":{}})" << int(F::unreadable)
                                       << "The server's answer could not be read";
    // The data is a valid list, but success false is checked first. With no message to show, the
    // text names the status.
    QTest::newRow("list success false") << "list data" << 200 << R"({"success":false,"data":[]})"
                                        << int(F::refused) << "Request failed with status 200";
    QTest::newRow("no answer") << "list" << 0 << "" << int(F::noAnswer) << "No answer from the server";
}

void TestApiService::answerToRecordOrList() {
    QFETCH(QString, shape);
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(int, failure);
    QFETCH(QString, shown);
    CannedResponse canned = CannedResponse::raw(body.toUtf8(), status, "application/json");
    // Status 0 is never sent: neverAnswer leaves the request open, and the shortened time-out ends
    // it after 200 ms instead of the default.
    if (status == 0) {
        ApiService::setRequestTimeout(std::chrono::milliseconds(200));
        canned.neverAnswer = true;
    }
    home_.backend->on("GET", "thing", canned);
    const ApiResponse r = call([](ApiService& api, auto done) { api.get("thing", done); });
    // "list data" ends in "data" and is read under that key. "record", "created" and "list" get a
    // null key, which makes the reader take the whole body.
    const char* key = shape.endsWith("data") ? "data" : nullptr;
    const auto read = shape.startsWith("list")      ? app::AnswerReader::list(r, key)
                      : shape.startsWith("created") ? app::AnswerReader::createdRecord(r, key)
                                                    : app::AnswerReader::record(r, key);
    // The enum is compared as int because the table column holds it as one.
    QCOMPARE(int(read.failure()), failure);
    QCOMPARE(read.ok(), failure == int(app::AnswerReader::Failure::none));
    QCOMPARE(read.notFound(), failure == int(app::AnswerReader::Failure::notFound));
    if (read.ok()) {
        QCOMPARE(read.value(), Json::parse(shown.toStdString()));
        QVERIFY(read.errorText().isEmpty());
    } else {
        // A failed read must hand out null along with its text, so a caller that skips ok() does
        // not get half a record.
        QVERIFY(read.value().is_null());
        // Only a part of the text is compared, since the reader may say more than the column
        // shows.
        QVERIFY2(read.errorText().contains(shown), qPrintable(read.errorText()));
    }
}

namespace {
// The smallest record type that readRows can fill: a static fromJson that returns the record, or
// nothing and a reason.
struct Row {
    int64_t id = 0;
    static std::optional<Row> fromJson(const Json& j, QString* why) {
        // The order matters: for a const Json, reading a key that is not there is undefined, so
        // contains() has to come before j["id"].
        if (!j.is_object() || !j.contains("id") || !j["id"].is_number_integer()) {
            // The reason is optional, so a null pointer is allowed and simply leaves it unsaid.
            if (why) *why = "no id";
            return std::nullopt;
        }
        return Row{j["id"].get<int64_t>()};
    }
};
}  // namespace

// Two of the four elements cannot be read, one being a text and one having an id of the wrong
// type. They keep their places as unreadable rows, so the good rows stay at index 0 and 3 and the
// count still matches the answer.
void TestApiService::unreadableRowsStayInTheList() {
    home_.backend->on("GET", "rows", CannedResponse::raw(R"({"data":[{"id":1},"junk",{"id":"x"},{"id":4}]})", 200,
                                                    "application/json"));
    const ApiResponse r = call([](ApiService& api, auto done) { api.get("rows", done); });
    const auto read = app::AnswerReader::list(r, "data");
    QVERIFY(read.ok());
    const auto rows = app::readRows<Row>(read.value());
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0].record->id, 1);
    QVERIFY(!rows[1].readable());
    // The reason given by Row::fromJson travels with the row, so a screen can tell why it is
    // unreadable.
    QCOMPARE(rows[1].unreadable, QString("no id"));
    QVERIFY(!rows[2].readable());
    QCOMPARE(rows[3].record->id, 4);
}

void TestApiService::expiredAnswerToAnEarlierSignIn() {
    // A new sign-in stores its token while a request of the old one is on
    // the way: the old token's 401 must not sign the new session out.
    app::PrefsService::setString("server_access_token", "1|old");
    // The handler runs when the request has already reached the backend with the old token.
    // Storing the new one here puts the change exactly between sending and answering.
    home_.backend->setFallback([](const auto&) {
        app::PrefsService::setString("server_access_token", "2|new");
        return CannedResponse::json({{"message", "Unauthenticated."}}, 401);
    });
    QCOMPARE(call([](ApiService& api, auto done) { api.get("users/me", done); }).statusCode(), 401);
    QCOMPARE(home_.backend->requests().front().header("authorization"), QByteArray("Bearer 1|old"));
    // The message and status would normally sign out; the count stays at 0 because the token sent,
    // 1|old, is no longer the stored one.
    QCOMPARE(signOuts_, 0);
    // The present token's 401 still does.
    home_.backend->setFallback([](const auto&) { return CannedResponse::json({{"message", "Unauthenticated."}}, 401); });
    // The stored token is 2|new since the first call, and this request carries it, so sent and
    // stored token agree and the sign-out happens.
    call([](ApiService& api, auto done) { api.get("users/me", done); });
    QCOMPARE(signOuts_, 1);
}

void TestApiService::postIsNeverRepeatedByItself() {
    // The receiver acts on the second POST and drops the kept-alive
    // connection before answering: the caller hears a failure, and the
    // receiver saw the request once. The key travels as given.
    home_.backend->on("POST", "orders/create", [this](const RecordedRequest&) {
        CannedResponse r = CannedResponse::json({{"id", 1}}, 201);
        // The count includes the request being answered: it is 1 for the first POST and 2 for the
        // second, so just the second loses its connection.
        r.dropConnection = home_.backend->requestsTo("orders/create").size() == 2;
        return r;
    });
    ApiService::PostOptions options;
    // options is captured by reference, so each use of post sends the key assigned last. The third
    // call below repeats the second one exactly.
    auto post = [&](ApiService& api, ApiService::Callback done) { api.post("orders/create", Json{{"n", 1}}, done, options); };
    options.idempotencyKey = "till-1:pending_order:6";
    // Opens the connection that the next POST can reuse. A reused connection that drops is the
    // case in which a network library might send the request again by itself.
    QCOMPARE(call(post).statusCode(), 201);
    options.idempotencyKey = "till-1:pending_order:7";
    const ApiResponse lost = call(post);
    QCOMPARE(lost.statusCode(), 500);
    // The text tells the caller that the request was not sent again, so the decision to repeat it
    // is left to them.
    QVERIFY(lost.error().value_or("").contains("not repeated"));
    // Gives a silent repeat time to arrive before the requests are counted.
    QTest::qWait(50);
    const auto sent = home_.backend->requestsTo("orders/create");
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[1].header("Idempotency-Key"), QByteArray("till-1:pending_order:7"));
    QCOMPARE(sent[1].json, Json({{"n", 1}}));
    // Repeated by the caller with the same key: the first answer, nothing new.
    QCOMPARE(call(post).statusCode(), 201);
    QVERIFY(home_.backend->requestsTo("orders/create").last().replayed);
    // Three POSTs reached the backend, but two keys were used and so two records exist. The
    // replayed answer added none.
    QCOMPARE(home_.backend->recordsMade("orders/create"), 2);
}

void TestApiService::failuresOnTheWay_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("server never answers") << "silent";
    QTest::newRow("connection refused") << "refused";
}

void TestApiService::failuresOnTheWay() {
    QFETCH(QString, kind);
    ApiService::setRequestTimeout(std::chrono::milliseconds(200));
    CannedResponse silent;
    silent.neverAnswer = true;
    home_.backend->on("GET", "slow", silent);
    if (kind == "refused") {
        // The address is read before the backend is destroyed, since it cannot be asked for
        // afterwards.
        const QString base = home_.backend->baseUrl();
        home_.backend.reset();  // nothing listens on that port any more
        // The client now has to be pointed at the dead port. The variable is set first and the
        // settings reloaded after it, because reload() is what picks up the change.
        home_.env->set("TAVU_API_BASE_URL", base.toUtf8());
        app::AppSettings::reload();
    }
    QElapsedTimer clock;
    clock.start();
    const ApiResponse r = call([](ApiService& api, auto done) { api.get("slow", done); });
    // Both kinds of failure reach the caller as an ordinary answer with status 500, no data and an
    // error text, so one code path can handle them.
    QCOMPARE(r.statusCode(), 500);
    QVERIFY(!r.hasData());
    QVERIFY(!r.error().value_or("").isEmpty());
    if (kind == "silent") {
        QVERIFY(r.error()->startsWith("No answer from the server within"));
        // The bound lies 10 ms under the time-out of 200 ms, to allow for a timer that fires
        // slightly early.
        QVERIFY(clock.elapsed() >= 190);
    }
}

void TestApiService::callbackSkippedOnceContextIsGone() {
    home_.backend->on("GET", "slow", [](const auto&) {
        CannedResponse r = CannedResponse::json({{"ok", true}});
        // The delay opens a window between the arrival of the request and its answer, in which the
        // context object can be deleted.
        r.delayMs = 100;
        return r;
    });
    auto* screen = new QObject;
    bool called = false;
    // The service is a temporary and gone after this statement, so what ties the callback to a
    // lifetime is the screen object passed in.
    ApiService(screen).get("slow", [&](const ApiResponse&) { called = true; });
    // The deletion has to follow the arrival of the request. Deleting earlier could stop the
    // request from being sent and would prove nothing about its answer.
    QVERIFY(home_.backend->waitForRequests(1));
    delete screen;
    // Waits three times the delay of 100 ms, so the answer has had time to arrive before called is
    // checked.
    QTest::qWait(300);
    QVERIFY(!called);
}


// Every check has gone out and none has been answered yet (a slow line):
// the answers that come still settle the payment, and the time-out is told
// only when none of them did.
// Every waiting screen reads a status answer as the lists and totals do:
// "COMPLETED" is paid, "declined" failed, and only a 200 answer counts.
void TestApiService::pollerReadsStatusesAsTheListsDo_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("outcome");  // PaymentStatusPoller::Outcome
    using O = app::PaymentStatusPoller::Outcome;
    QTest::newRow("successful") << 200 << "successful" << int(O::successful);
    QTest::newRow("COMPLETED") << 200 << "COMPLETED" << int(O::successful);
    // Case and surrounding spaces are ignored, so " Success " settles the payment like
    // "successful".
    QTest::newRow("Success") << 200 << " Success " << int(O::successful);
    QTest::newRow("failed") << 200 << "failed" << int(O::failed);
    QTest::newRow("declined") << 200 << "declined" << int(O::failed);
    QTest::newRow("pending") << 200 << "pending" << int(O::open);
    // A body alone does not settle anything: with 500 or 201 the outcome stays open and the
    // payment is not taken as paid.
    QTest::newRow("a 500 saying successful") << 500 << "successful" << int(O::open);
    QTest::newRow("a 201 saying successful") << 201 << "successful" << int(O::open);
}

void TestApiService::pollerReadsStatusesAsTheListsDo() {
    QFETCH(int, code);
    QFETCH(QString, status);
    QFETCH(int, outcome);
    // read() gets the answer through decodedAnswer, which takes the bytes as well as the decoded
    // body. Both are made from one object so that they cannot disagree.
    const auto body = std::make_shared<const nlohmann::ordered_json>(nlohmann::ordered_json{{"status", status.toStdString()}});
    const QByteArray bytes = QByteArray::fromStdString(body->dump());
    QCOMPARE(int(app::PaymentStatusPoller::read(app::ApiService::decodedAnswer(code, bytes), body).outcome), outcome);
}

void TestApiService::lastChecksStillSettleAPayment_data() {
    QTest::addColumn<bool>("lastPaid");
    QTest::newRow("the last answer says paid") << true;
    QTest::newRow("every answer says pending") << false;
}

// The backend holds all its answers until the poller has used up its checks, then lets them go.
// Either the last answer settles the payment, or the time-out is reported once; never both.
void TestApiService::lastChecksStillSettleAPayment() {
    QFETCH(bool, lastPaid);
    int asked = 0;
    home_.backend->on("GET", "payments/5/status", [&](const testsupport::RecordedRequest&) {
        // The count rises with each request, and only the one that brings it to kMaxChecks is
        // answered as paid. For the pending row && stops early, so asked stays at 0.
        const bool paid = lastPaid && ++asked == app::PaymentStatusPoller::kMaxChecks;
        CannedResponse r = CannedResponse::json({{"status", paid ? "successful" : "pending"}});
        r.held = true;
        return r;
    });
    // The default interval is static and set before the poller exists. At 1 ms the checks go out
    // quickly instead of 5 seconds apart.
    app::PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds(1));
    // Restores the interval even when a QVERIFY leaves the slot early, which a plain line at the
    // end would not do.
    const auto restore = qScopeGuard([] { app::PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds(5000)); });
    app::PaymentStatusPoller poller;
    int settled = 0, timedOut = 0;
    connect(&poller, &app::PaymentStatusPoller::settled, this, [&] { ++settled; });
    connect(&poller, &app::PaymentStatusPoller::timedOut, this, [&] { ++timedOut; });
    poller.start(5);
    // Waits until the counter has gone past kMaxChecks, not just reached it. With all answers
    // still held, the poller must neither report a time-out nor stop.
    QVERIFY(testsupport::waitUntil([&] { return poller.checksStarted() > app::PaymentStatusPoller::kMaxChecks; }));
    QCOMPARE(timedOut, 0);
    QVERIFY(poller.isPolling());
    // The answers come now (a few connections at a time, as the client sends).
    QVERIFY(testsupport::waitUntil([&] {
        // Called on each turn of the wait, since one release frees only the answers held at that
        // moment and later requests arrive once connections are free.
        home_.backend->releaseHeld();
        // Both conditions are needed: one of the signals was sent, and the poller has stopped by
        // itself.
        return settled + timedOut > 0 && !poller.isPolling();
    }));
    // Leaves room for a stray second signal, which would raise a counter above the expected 1 or
    // 0.
    QTest::qWait(20);
    QCOMPARE(settled, lastPaid ? 1 : 0);
    QCOMPARE(timedOut, lastPaid ? 0 : 1);
}

TAVU_TEST_GUILESS_MAIN(TestApiService)
}  // namespace test_api_service

#include "test_api_service.moc"
