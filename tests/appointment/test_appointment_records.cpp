// The appointment record, its texts and every appointment call against a
// fake back end on loopback.
#include "../offline/offline_test_util.h"
#include "appointment/appointment_model.h"
#include "appointment/appointment_service.h"
#include "appointment/appointment_texts.h"
#include "business_user/business_user.h"
#include "services_and_utils/support/communication_services.h"
#include "support/toast_recorder.h"
#include "users/user_model.h"
#include "support/zone_scope.h"
#include "support/qtest_kit.h"

#include <QScopeGuard>
#include <QUrl>

#include <ctime>

namespace test_appointment_records {

using namespace app;
using namespace offlinetest;
using testsupport::ToastRecorder;
using testsupport::waitUntil;

namespace {

// A full record as the back end would send it. The price of the appointment is text while that of
// its service is a number, so a test that reads this record covers both forms.
Json appointment(int id, const char* status, Json extra = Json::object()) {
    Json a{{"id", id},
           {"business_id", 7},
           {"status", status},
           {"scheduled_start", "2026-03-05T09:00:00"},
           {"scheduled_end", "2026-03-05T10:30:00"},
           {"total_price", "150000.00"},
           {"total_duration_minutes", 90},
           {"customer", {{"id", 5}, {"name", "Grace Auma"}, {"phone_number", "+256 700 111 222"}}},
           {"services", Json::array({{{"id", 31}, {"price", 50000}, {"duration_minutes", 45},
                                      {"product", {{"id", 9}, {"name", "Hair braiding"}}}}})}};
    // Keys in extra replace those above at the top level, without merging. Passing a customer that
    // holds just a name therefore removes the id and phone number too, which the malformed
    // customer case relies on.
    for (auto& [k, v] : extra.items()) a[k] = v;
    return a;
}

// Turns the callback into a return value by running the event loop until the answer is in. If the
// wait runs out, a default-made result is returned and nothing fails here, so it is up to the
// caller's checks to notice.
AppointmentRecords loadRecords() {
    std::optional<AppointmentRecords> out;
    AppointmentService::getBusinessAppointmentRecords(7, std::nullopt, std::nullopt, nullptr, [&](const AppointmentRecords& l) { out = l; });
    waitUntil([&] { return out.has_value(); });
    return out.value_or(AppointmentRecords{});
}

// The decoded counterpart of loadRecords, with the two filters passed through. An empty optional
// means that the filter is not set.
AppointmentList load(Fixture& f, const std::optional<QDate>& date, const std::optional<QString>& status) {
    std::optional<AppointmentList> out;
    AppointmentService::getBusinessAppointments(7, date, status, nullptr, [&](const AppointmentList& l) { out = l; });
    waitUntil([&] { return out.has_value(); });
    return out.value_or(AppointmentList{});
}

}  // namespace

// Qt Test runs a slot once for each row made by the slot of the same name ending in _data. Cases
// that talk to the back end build their own Fixture, so routes set in one do not carry over to the
// next. The class is declared in a source file, which is why its moc output is included at the
// end.
class TestAppointmentRecords : public QObject {
    Q_OBJECT
private slots:
    void readsTheRecordLeniently();
    void durations_data();
    void durations();
    void statusLabels_data();
    void statusLabels();
    void cardTimes_data();
    void cardTimes();
    void listShapes_data();
    void listShapes();
    void oneBadRecordAmongThreeStaysOneRow();
    void recordsReadAsTheListReadsThem_data();
    void recordsReadAsTheListReadsThem();
    void aFailedListIsAnErrorNotEmpty();
    void queriesPerFilter();
    void staffLookUp();
    void actionAnswers_data();
    void actionAnswers();
    void actionsShareTheirPathsAndBodies();
    void texts();
};

// Two degrees of tolerance are held apart here: an unusable id or price loses just that field,
// while a text field of the wrong kind or a malformed nested record rejects the whole appointment.
void TestAppointmentRecords::readsTheRecordLeniently() {
    auto a = AppointmentModel::fromJson(appointment(1, "pending", {{"id", "12"}, {"customer_id", 5.5}, {"total_price", "abc"}}));
    QVERIFY(a);
    // The text "12" took the place of the numeric id 1, and it must still be read as a number.
    QCOMPARE(a->id, std::optional<int64_t>(12));
    QVERIFY(!a->customerId);  // a fraction is no id
    QVERIFY(!a->totalPrice);  // not a number: no price, the rest read
    QCOMPARE(a->customer->name, QString("Grace Auma"));
    // The id comes from the service line (31), not from the product inside it (9).
    QCOMPARE(a->serviceIds(), QList<int64_t>{31});
    auto b = AppointmentModel::fromJson(appointment(2, "pending"));
    // Nothing was overridden in this record, so the text "150000.00" has to come out as the number
    // 150000.
    QCOMPARE(b->totalPrice, std::optional<double>(150000.0));
    QCOMPARE(b->currencySymbol(), QString());  // none named: no made-up code
    // A text field of another kind, and a malformed companion, fail the record.
    QVERIFY(!AppointmentModel::fromJson(appointment(3, "pending", {{"status", 4}})));
    QVERIFY(!AppointmentModel::fromJson(appointment(3, "pending", {{"payments", "none"}})));
    // The replaced customer has no id, and that alone makes the appointment unreadable.
    QVERIFY(!AppointmentModel::fromJson(appointment(3, "pending", {{"customer", {{"name", "No id"}}}})));
    // toJson writes the plain keys that are set, in order.
    Json j = b->toJson();
    QCOMPARE(QString::fromStdString(j.begin().key()), QString("id"));
    // The record does have a customer, yet nested records are not written. customer_notes is
    // missing for another reason: it was not set.
    QVERIFY(!j.contains("customer"));
    QVERIFY(!j.contains("customer_notes"));
    QVERIFY(b->isCancellable());
}

void TestAppointmentRecords::durations_data() {
    // QVariant lets one column hold a number or nothing; an invalid one stands for a duration that
    // is not known.
    QTest::addColumn<QVariant>("minutes");
    QTest::addColumn<QString>("text");
    QTest::newRow("45") << QVariant(45) << "45m";
    QTest::newRow("60") << QVariant(60) << "1h";
    // 90 minutes are one hour with 30 left over. When nothing is left over the minutes are
    // dropped, so 60 gives "1h", but zero minutes in total still give "0m" and not an empty text.
    QTest::newRow("90") << QVariant(90) << "1h 30m";
    QTest::newRow("0") << QVariant(0) << "0m";
    QTest::newRow("150") << QVariant(150) << "2h 30m";
    QTest::newRow("none") << QVariant() << "";
}

void TestAppointmentRecords::durations() {
    QFETCH(QVariant, minutes);
    QFETCH(QString, text);
    // toLongLong() would turn an invalid QVariant into 0 and the expected text into "0m", so the
    // missing value is kept apart here.
    const std::optional<int64_t> m = minutes.isValid() ? std::optional<int64_t>(minutes.toLongLong()) : std::nullopt;
    QCOMPARE(AppointmentModel::formattedDuration(m), text);
}

void TestAppointmentRecords::statusLabels_data() {
    QTest::addColumn<QVariant>("status");
    QTest::addColumn<QString>("label");
    QTest::addColumn<uint>("color");
    QTest::newRow("pending") << QVariant("pending") << "Pending" << 0xFFFF9800u;
    // The label is not the status word in other letters: accepted is shown as "Confirmed".
    QTest::newRow("accepted") << QVariant("accepted") << "Confirmed" << 0xFF2196F3u;
    QTest::newRow("in progress") << QVariant("in_progress") << "In Progress" << 0xFF00AD30u;
    QTest::newRow("no show") << QVariant("no_show") << "No Show" << 0xFFE57373u;
    // A status the program does not know is shown as it came, while a missing one reads "Unknown".
    // Both share one colour.
    QTest::newRow("other") << QVariant("on_hold") << "on_hold" << 0xFF9E9E9Eu;
    QTest::newRow("none") << QVariant() << "Unknown" << 0xFF9E9E9Eu;
}

void TestAppointmentRecords::statusLabels() {
    QFETCH(QVariant, status);
    QFETCH(QString, label);
    QFETCH(uint, color);
    const std::optional<QString> s = status.isValid() ? std::optional<QString>(status.toString()) : std::nullopt;
    QCOMPARE(AppointmentModel::statusDisplayText(s), label);
    QCOMPARE(AppointmentModel::statusColor(s), unsigned(color));
}

// Local time is East Africa (UTC+3) here, so a "Z" stamp near midnight
// lands on the next local day.
void TestAppointmentRecords::cardTimes_data() {
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QString>("text");
    QTest::newRow("14:05 today") << QVariant("2026-03-05T14:05:00") << "Today at 2:05 PM";
    // The clock is fixed on 5 March, so this is the very next day. It gets its date written out;
    // today is the one day that gets a word.
    QTest::newRow("tomorrow") << QVariant("2026-03-06T09:00:00") << "Mar 6, 2026 at 9:00 AM";
    QTest::newRow("none") << QVariant() << "Not scheduled";
    QTest::newRow("unreadable") << QVariant("soon") << "Not scheduled";
    // 22:30 UTC plus three hours is 1:30 on 5 March, which is today although the stamp names the
    // 4th.
    QTest::newRow("Z near local midnight") << QVariant("2026-03-04T22:30:00Z") << "Today at 1:30 AM";
    // 20:30 UTC plus three hours is 23:30, still on 4 March, so the date is written out.
    QTest::newRow("Z the evening before") << QVariant("2026-03-04T20:30:00Z") << "Mar 4, 2026 at 11:30 PM";
}

void TestAppointmentRecords::cardTimes() {
    QFETCH(QVariant, start);
    QFETCH(QString, text);
    // In a POSIX zone text the sign is reversed: "EAT-3" lies three hours ahead of UTC. The zone
    // has to be in place before now is made below, because that QDateTime is in local time.
    testsupport::ZoneScope eastAfrica("EAT-3");
    // The clock override outlives this function, and a failing QCOMPARE returns early. The guard
    // puts the real clock back on both ways out.
    auto restore = qScopeGuard([] { appointmenttexts::setClock({}); });
    const QDateTime now(QDate(2026, 3, 5), QTime(11, 0));
    appointmenttexts::setClock([now] { return now; });
    AppointmentModel a;
    if (start.isValid()) a.scheduledStart = start.toString();
    QCOMPARE(appointmenttexts::cardTime(a.scheduledStartDateTime(), appointmenttexts::now()), text);
}

void TestAppointmentRecords::listShapes_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("rows");
    QTest::newRow("bare list") << QByteArray(R"([{"id":1,"status":"pending"},{"id":2,"status":"accepted"}])") << true << 2;
    QTest::newRow("under data") << QByteArray(R"({"data":[{"id":1,"status":"pending"},{"id":2,"status":"accepted"}]})") << true << 2;
    // A null or missing list counts as an empty one and succeeds. A value of the wrong kind in its
    // place is a failure, as the rows with "x" and 5 show.
    QTest::newRow("data null") << QByteArray(R"({"data":null})") << true << 0;
    QTest::newRow("no data") << QByteArray(R"({"message":"ok"})") << true << 0;
    QTest::newRow("data not a list") << QByteArray(R"({"data":"x"})") << false << 0;
    QTest::newRow("a number") << QByteArray(R"(5)") << false << 0;
}

void TestAppointmentRecords::listShapes() {
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(int, rows);
    Fixture f;
    QVERIFY(f.ok);
    ToastRecorder toasts;
    f.backend.on("GET", "appointments", CannedResponse::raw(body, 200, "application/json"));
    const AppointmentList list = load(f, std::nullopt, std::nullopt);
    QCOMPARE(list.ok, ok);
    QCOMPARE(int(list.rows.size()), rows);
    QCOMPARE(list.readable(), rows);
    // The toast has to appear exactly when the body could not be read; an empty list stays quiet.
    QCOMPARE(toasts.has(ToastKind::Error, "Failed to get appointments"), !ok);
}

// The rows hold inputs without expected results, because the test takes the decoded list as its
// measure. A new odd body can be added without working out its outcome first.
void TestAppointmentRecords::recordsReadAsTheListReadsThem_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("type");
    const Json good = appointment(1, "pending");
    // A number where the status text belongs makes this one record unreadable while the body stays
    // valid JSON.
    const Json bad = appointment(2, "pending", {{"status", 7}});
    const QByteArray three = QByteArray::fromStdString(Json::array({good, bad, appointment(3, "accepted")}).dump());
    const QByteArray json = "application/json";
    QTest::newRow("bare list, one bad record") << three << 200 << json;
    QTest::newRow("under data") << QByteArray("{\"data\":" + three + ",\"meta\":{\"total\":3}}") << 200 << json;
    QTest::newRow("data null") << QByteArray(R"({"data":null})") << 200 << json;
    QTest::newRow("no data") << QByteArray(R"({"message":"ok"})") << 200 << json;
    QTest::newRow("data not a list") << QByteArray(R"({"data":"x"})") << 200 << json;
    QTest::newRow("a number") << QByteArray("5") << 200 << json;
    QTest::newRow("null") << QByteArray("null") << 200 << json;
    QTest::newRow("empty") << QByteArray() << 200 << json;
    QTest::newRow("not JSON") << QByteArray("<html>oops</html>") << 200 << QByteArray("text/html");
    // The list itself is complete, so a reader that stops at its closing bracket would miss the
    // stray text behind it.
    QTest::newRow("something after the list") << QByteArray("[] x") << 200 << json;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF" + three) << 200 << json;
    QTest::newRow("escapes") << QByteArray(R"([{"id":4,"status":"pending","customer":{"id":5,"name":"Nam\u00fcl\u00ed \ud83d\ude00 \"Q\""}}])") << 200 << json;
    QTest::newRow("a lone surrogate") << QByteArray(R"([{"id":4,"status":"pending","customer":{"id":5,"name":"x\ud800"}}])") << 200 << json;
    // The byte 0xff cannot occur in UTF-8, and here it sits inside a name in an otherwise
    // well-formed body.
    QTest::newRow("not UTF-8") << QByteArray("[{\"id\":4,\"status\":\"pending\",\"customer\":{\"id\":5,\"name\":\"A\xff\"}}]") << 200 << json;
    // 0xe9 is an accented e in Latin-1 but is not valid UTF-8 before a quote, so this name can be
    // read correctly only by heeding the charset in the content type.
    QTest::newRow("Latin-1 by its charset") << QByteArray("[{\"id\":4,\"status\":\"pending\",\"customer\":{\"id\":5,\"name\":\"Ren\xe9\"}}]") << 200
                                            << QByteArray("application/json; charset=ISO-8859-1");
    // The empty list comes first, so a reader that takes the first "data" would show no rows where
    // the last one gives three.
    QTest::newRow("data twice, the last wins") << QByteArray("{\"data\":[],\"data\":" + three + "}") << 200 << json;
    QTest::newRow("data twice, the last null") << QByteArray("{\"data\":" + three + ",\"data\":null}") << 200 << json;
    QTest::newRow("a message that is not a text") << QByteArray("{\"message\":5,\"data\":" + three + "}") << 200 << json;
    // The id has 30 digits, while a signed 64-bit integer holds at most 19.
    QTest::newRow("a number beyond 64 bits") << QByteArray(R"([{"id":123456789012345678901234567890,"status":"pending"}])") << 200 << json;
    // 600 arrays inside one another, under a key that the appointment does not need. A reader that
    // skips unknown values must still agree with the full decoder about them.
    QTest::newRow("nested too deeply") << QByteArray("[{\"id\":1,\"x\":" + QByteArray(600, '[') + QByteArray(600, ']') + "}]") << 200 << json;
    QTest::newRow("created") << three << 201 << json;
    QTest::newRow("a server error") << QByteArray(R"({"message":"Server Error"})") << 500 << json;
    QTest::newRow("a server error without a message") << QByteArray("oops") << 503 << QByteArray("text/plain");
}

void TestAppointmentRecords::recordsReadAsTheListReadsThem() {
    // The list screen's road (the body split into records, each read when
    // asked for) gives the verdict, the rows and the toasts the decoded
    // road gives.
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QByteArray, type);
    Fixture f;
    QVERIFY(f.ok);
    f.backend.on("GET", "appointments", CannedResponse::raw(body, status, type));
    ToastRecorder listToasts;
    const AppointmentList list = load(f, std::nullopt, std::nullopt);
    // Taken before the second load, so that toasts raised by the record road cannot slip into the
    // expected list.
    const QStringList fromList = listToasts.texts();
    ToastRecorder recordToasts;
    const AppointmentRecords records = loadRecords();
    QCOMPARE(recordToasts.texts(), fromList);
    QCOMPARE(records.ok, list.ok);
    QCOMPARE(records.statusCode, list.statusCode);
    QCOMPARE(records.error, list.error);
    QCOMPARE(records.size(), int(list.rows.size()));
    for (int i = records.size() - 1; i >= 0; --i) {  // out of order, as cards come into view
        const AppointmentRow& want = list.rows.at(i);
        const AppointmentRow& got = records.at(i);
        QCOMPARE(got.error, want.error);
        QCOMPARE(bool(got.appointment), bool(want.appointment));
        // Both sides have no appointment here and their errors already matched, so there is
        // nothing further to compare.
        if (!want.appointment) continue;
        QCOMPARE(got.appointment->id, want.appointment->id);
        QCOMPARE(got.appointment->status, want.appointment->status);
        QCOMPARE(bool(got.appointment->customer), bool(want.appointment->customer));
        if (want.appointment->customer) QCOMPARE(got.appointment->customer->name, want.appointment->customer->name);
        QCOMPARE(got.appointment->totalPrice, want.appointment->totalPrice);
        QCOMPARE(got.appointment->services.size(), want.appointment->services.size());
    }
}

// A record that cannot be read keeps its place as a row carrying an error, instead of failing the
// list or vanishing from it.
void TestAppointmentRecords::oneBadRecordAmongThreeStaysOneRow() {
    Fixture f;
    QVERIFY(f.ok);
    f.backend.on("GET", "appointments",
                 CannedResponse::json({{"data", Json::array({appointment(1, "pending"), appointment(2, "pending", {{"status", 7}}),
                                                             appointment(3, "accepted")})}}));
    const AppointmentList list = load(f, std::nullopt, std::nullopt);
    QVERIFY(list.ok);
    QCOMPARE(int(list.rows.size()), 3);
    // Three rows but two readable ones: readable() leaves out the row with the error.
    QCOMPARE(list.readable(), 2);
    QVERIFY(!list.rows[1].appointment);
    // The error names the field at fault, so a bad record can be traced to its cause.
    QVERIFY(list.rows[1].error.contains("status"));
    // The record after the bad one is still read and keeps its position.
    QCOMPARE(list.rows[2].appointment->id, std::optional<int64_t>(3));
}

void TestAppointmentRecords::aFailedListIsAnErrorNotEmpty() {
    Fixture f;
    QVERIFY(f.ok);
    ToastRecorder toasts;
    f.backend.on("GET", "appointments", CannedResponse::json({{"message", "Server Error"}}, 500));
    AppointmentList list = load(f, std::nullopt, std::nullopt);
    QVERIFY(!list.ok);
    QCOMPARE(list.statusCode, 500);
    // The message in the body of the refusal becomes the error of the list.
    QCOMPARE(list.error, QString("Server Error"));
    QVERIFY(toasts.texts().isEmpty());  // the screen shows the error; no toast of its own
    // From here on no HTTP answer comes back at all, and that too has to count as a failure and
    // not as an empty list.
    f.backend.stop();
    list = load(f, std::nullopt, std::nullopt);
    QVERIFY(!list.ok);
}

void TestAppointmentRecords::queriesPerFilter() {
    Fixture f;
    QVERIFY(f.ok);
    f.backend.on("GET", "appointments", CannedResponse::json(Json::array()));
    // One filter is set per call, so each request can also show that the other filter is left out
    // of the query altogether, not sent with an empty value.
    load(f, QDate(2026, 3, 5), std::nullopt);
    load(f, std::nullopt, QStringLiteral("pending,accepted"));
    const auto asked = f.backend.requestsTo("appointments");
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[0].query.queryItemValue("business_id", QUrl::FullyDecoded), QString("7"));
    QCOMPARE(asked[0].query.queryItemValue("date", QUrl::FullyDecoded), QString("2026-03-05"));
    QVERIFY(!asked[0].query.hasQueryItem("status"));
    // Several statuses travel as one comma-separated item. Decoding fully makes the check
    // independent of whether the comma was escaped on the way.
    QCOMPARE(asked[1].query.queryItemValue("status", QUrl::FullyDecoded), QString("pending,accepted"));
    QVERIFY(!asked[1].query.hasQueryItem("date"));
}

void TestAppointmentRecords::staffLookUp() {
    Fixture f;
    QVERIFY(f.ok);
    ToastRecorder toasts;
    const Json staff = Json::array({{{"id", 61}, {"user", {{"id", 8}, {"name", "Sarah Namuli"}}}},
                                    {{"id", 62}, {"user", {{"id", 9}, {"name", "Peter Okot"}}}}});
    f.backend.on("GET", "business/7/staff-for-services", CannedResponse::json({{"data", staff}}));
    // The outer optional tells whether the callback has run, the inner one whether it brought a
    // list. A failed look-up is therefore a set outer value around an empty inner one.
    std::optional<std::optional<QList<BusinessUser>>> out;
    auto ask = [&] {
        // Clears the previous answer; without this the second and third wait would end at once on
        // the old value.
        out.reset();
        AppointmentService::getStaffForServices(7, {31, 32}, nullptr, [&](std::optional<QList<BusinessUser>> s) { out = s; });
        QVERIFY(waitUntil([&] { return out.has_value(); }));
    };
    ask();
    QVERIFY(out->has_value());
    QCOMPARE((*out)->size(), 2);
    const auto req = f.backend.requestsTo("business/7/staff-for-services").last();
    // The key is repeated for each id. The comparison is made on the decoded raw query, since the
    // brackets may be percent-encoded in the request.
    QCOMPARE(QUrl::fromPercentEncoding(req.rawQuery.toUtf8()), QString("service_ids[]=31&service_ids[]=32"));
    // The new answer takes the place of the earlier one for this route. Its single entry cannot be
    // read, and unlike in the appointments list that fails the whole look-up.
    f.backend.on("GET", "business/7/staff-for-services", CannedResponse::json({{"data", Json::array({{{"name", 5}}})}}));
    ask();
    QVERIFY(!out->has_value());
    QVERIFY(toasts.has(ToastKind::Error, "Failed to get staff"));
    // The last check compares the complete list of toasts, so the one just seen has to go first.
    toasts.seen.clear();
    // A refusal is no empty staff list: its message is shown.
    f.backend.on("GET", "business/7/staff-for-services", CannedResponse::json({{"message", "Not yours to see"}}, 403));
    ask();
    QVERIFY(!out->has_value());
    QCOMPARE(toasts.texts(), QStringList{"Not yours to see"});
}

// The body decides as well as the status: a 200 counts as success only when it carries the
// appointment that was asked about, in readable form.
void TestAppointmentRecords::actionAnswers_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("toast");
    QTest::newRow("200 under data") << 200 << QByteArray(R"({"data":{"id":5,"status":"in_progress"}})") << true << "Appointment started";
    QTest::newRow("200 at top level") << 200 << QByteArray(R"({"id":5,"status":"in_progress"})") << true << "Appointment started";
    QTest::newRow("201 too") << 201 << QByteArray(R"({"data":{"id":5,"status":"in_progress"}})") << true << "Appointment started";
    QTest::newRow("200 unreadable") << 200 << QByteArray(R"({"data":{"id":5,"status":9}})") << false << "Failed to start appointment";
    QTest::newRow("200 not an appointment") << 200 << QByteArray(R"({"message":"Started"})") << false << "Failed to start appointment";
    QTest::newRow("200 empty list for data") << 200 << QByteArray(R"({"data":[]})") << false << "Failed to start appointment";
    // The call is for appointment 5 and the answer describes 6, so it must not be taken as the
    // result.
    QTest::newRow("200 another appointment") << 200 << QByteArray(R"({"data":{"id":6,"status":"in_progress"}})") << false
                                             << "Failed to start appointment";
    // A message from the server is shown in place of the general failure text, which is used when
    // there is none, as in the next row.
    QTest::newRow("422 with message") << 422 << QByteArray(R"({"message":"Already started"})") << false << "Already started";
    QTest::newRow("500 without body") << 500 << QByteArray() << false << "Failed to start appointment";
    // A 200 can still be a refusal: success set to false outweighs the status code.
    QTest::newRow("success false") << 200 << QByteArray(R"({"success":false,"message":"Staff busy"})") << false << "Staff busy";
}

void TestAppointmentRecords::actionAnswers() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(QString, toast);
    Fixture f;
    QVERIFY(f.ok);
    ToastRecorder toasts;
    f.backend.on("POST", "appointments/5/start", CannedResponse::raw(body, status, "application/json"));
    // Set once the callback has run; the inner optional is empty when the action failed.
    std::optional<std::optional<AppointmentModel>> out;
    AppointmentService::startAppointment(5, nullptr, [&](std::optional<AppointmentModel> a) { out = a; });
    QVERIFY(waitUntil([&] { return out.has_value(); }));
    QCOMPARE(out->has_value(), ok);
    if (ok) QCOMPARE((*out)->status, std::optional<QString>("in_progress"));
    QCOMPARE(toasts.texts(), QStringList{toast});  // one toast: never a success before a failure
}

void TestAppointmentRecords::actionsShareTheirPathsAndBodies() {
    Fixture f;
    QVERIFY(f.ok);
    ToastRecorder toasts;
    // The five routes give the same answer, so the cases below differ in the path called, the body
    // sent and the toast shown.
    for (const char* p : {"accept", "reject", "cancel", "complete", "mark-no-show"})
        f.backend.on("POST", QStringLiteral("appointments/5/") + p, CannedResponse::json({{"data", appointment(5, "accepted")}}));
    // Counts successes, not callbacks. A single failed action leaves it at 4 and the wait below
    // runs out.
    int done = 0;
    AppointmentService::acceptAppointment(5, 61, nullptr, [&](auto a) { done += a ? 1 : 0; });
    AppointmentService::rejectAppointment(5, "Fully booked", nullptr, [&](bool b) { done += b; });
    AppointmentService::cancelAppointment(5, "Customer asked", nullptr, [&](bool b) { done += b; });
    AppointmentService::completeAppointment(5, nullptr, [&](auto a) { done += a ? 1 : 0; });
    AppointmentService::markNoShow(5, nullptr, [&](bool b) { done += b; });
    QVERIFY(waitUntil([&] { return done == 5; }));
    QCOMPARE(f.backend.requestsTo("appointments/5/accept").first().json, Json({{"assigned_staff_id", 61}}));
    QCOMPARE(f.backend.requestsTo("appointments/5/reject").first().json, Json({{"rejection_reason", "Fully booked"}}));
    QCOMPARE(f.backend.requestsTo("appointments/5/cancel").first().json, Json({{"cancellation_reason", "Customer asked"}}));
    // This action sends no body, which the recorder holds as a JSON null.
    QVERIFY(f.backend.requestsTo("appointments/5/mark-no-show").first().json.is_null());
    for (const char* t : {"Appointment accepted", "Appointment rejected", "Appointment cancelled", "Appointment completed",
                          "Marked as no-show"})
        QVERIFY2(toasts.has(ToastKind::Success, t), t);
}

void TestAppointmentRecords::texts() {
    using namespace appointmenttexts;
    QCOMPARE(amount("UGX", 150000), QString("UGX 150,000"));
    // Amounts are rounded to whole units before grouping: 1234.6 becomes 1,235.
    QCOMPARE(amount("KSh", 1234.6), QString("KSh 1,235"));
    QCOMPARE(pendingBanner(1), QString("1 appointment waiting for confirmation"));
    QCOMPARE(pendingBanner(2), QString("2 appointments waiting for confirmation"));
    // What the action bar offers for a status; an empty text means that there is no such button.
    struct Row {
        const char* status;
        bool cancel;
        const char* secondary;
        const char* main;
    };
    // Cancelling is offered for pending and accepted, until the work starts. The four closing
    // statuses offer nothing.
    const Row rows[] = {{"pending", true, "Reject", "Accept & Assign Staff"},
                        {"accepted", true, "No Show", "Start Appointment"},
                        {"in_progress", false, "", "Complete"},
                        {"completed", false, "", ""},
                        {"rejected", false, "", ""},
                        {"cancelled", false, "", ""},
                        {"no_show", false, "", ""}};
    for (const Row& r : rows) {
        const ActionBar bar = actionsFor(QString::fromLatin1(r.status));
        QCOMPARE(bar.cancel, r.cancel);
        QCOMPARE(bar.secondary, QString::fromLatin1(r.secondary));
        QCOMPARE(bar.main, QString::fromLatin1(r.main));
    }
    // The badge has to use the same wording for accepted as statusDisplayText does.
    QCOMPARE(badgeFor(QString("accepted")).label, QString("Confirmed"));
    QCOMPARE(badgeFor(QString("accepted")).background, 0xFFBBDEFBu);
}

TAVU_TEST_GUILESS_MAIN(TestAppointmentRecords)
}  // namespace test_appointment_records

#include "test_appointment_records.moc"
