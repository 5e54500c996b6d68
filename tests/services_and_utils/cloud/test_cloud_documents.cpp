/*
 * Runs the document client against a FakeCloud and checks both ends: the replies a caller gets and
 * the typed fields and requests the fake has recorded. Fixture puts up the environment, the fake
 * and a harness, signed in unless told otherwise, and turns the callback methods into calls that
 * return a CloudReply. Each test, and each data row, builds its own Fixture, so no documents pass
 * between them. Watches differ from the other calls: they go on reporting until their subscription
 * is reset.
 */
#include "cloud_harness.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringLiteral>
#include <QTime>

namespace test_cloud_documents {

using testsupport::await;
using testsupport::CloudHarness;
using testsupport::FakeCloud;
using testsupport::sameJson;
using testsupport::waitUntil;
using Json = nlohmann::ordered_json;
using app::CloudCallback;
using app::CloudReply;

namespace {

// Throws on malformed text, so a typing error in a literal shows up at once.
Json parse(const char* text) { return Json::parse(text); }

// A signed-in engine against a fresh fake.
struct Fixture {
    // Members are destroyed from the bottom up: the harness first, then the fake it talks to, and
    // the environment last.
    testsupport::TempEnvironment env;
    FakeCloud fake;
    std::unique_ptr<CloudHarness> h;
    // Borrowed from the harness and valid only while h lives.
    app::CloudDocuments* docs = nullptr;

    // The order matters: the fake runs and knows the token before the harness is pointed at it and
    // signs in. Only the watch test passes a poll interval of its own.
    explicit Fixture(int pollIntervalMs = 2000, bool signIn = true) {
        fake.start();
        fake.addCustomToken("good-token", "uid-7");
        h = std::make_unique<CloudHarness>();
        h->initialize(testsupport::fakeOptions(fake, pollIntervalMs));
        if (signIn) h->signIn("good-token");
        docs = h->documents();
    }
    CloudReply get(const QString& path) { return await([&](CloudCallback cb) { docs->get(path, cb); }); }
    CloudReply set(const QString& path, const Json& data, bool merge = false) {
        return await([&](CloudCallback cb) { docs->set(path, data, merge, cb); });
    }
    CloudReply query(const Json& q) { return await([&](CloudCallback cb) { docs->query(q, cb); }); }
    // Lists the text field and not the document id, since add() makes up ids a test cannot
    // foretell. A document without text shows as "?".
    QStringList ids(const CloudReply& r) {
        QStringList out;
        for (const auto& d : r.value()["documents"]) out << QString::fromStdString(d["data"].value("text", "?"));
        return out;
    }
};

}  // namespace

class TestCloudDocuments : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typedValuesRoundTrip();
    void writes_data();
    void writes();
    void pathsAreCheckedAndEncoded_data();
    void pathsAreCheckedAndEncoded();
    void queriesPageAndFilter();
    void batchesLandWholeOrNotAtAll();
    void watchReportsChangesOnly();
    void deepAnswerIsRefused();
};

void TestCloudDocuments::typedValuesRoundTrip() {
    Fixture f(2000, false);
    // Signed out, the store is asked without a bearer.
    QVERIFY(!f.get("things/a").value()["exists"].get<bool>());
    QVERIFY(f.fake.documentRequests().last().header("Authorization").isEmpty());
    QVERIFY(f.h->signIn("good-token").ok());

    const QDateTime when(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);
    // The number under big is 2^53 + 1, which a double cannot hold: a detour through floating
    // point would turn 9007199254740993 into 9007199254740992.
    Json data = parse(R"({"text": "hi", "count": 5, "big": 9007199254740993, "ratio": 2.5, "flag": true,
                          "nothing": null, "tags": ["x", 1], "nested": {"k": "v", "deep": {"n": 1}}})");
    data["when"] = app::CloudDocuments::timestamp(when);
    data["created_at"] = app::CloudDocuments::serverTimestamp();
    // A second server time inside a map, to show that the markers are found below the top level as
    // well.
    data["nested"]["stamped"] = app::CloudDocuments::serverTimestamp();
    QVERIFY(f.set("things/a", data).ok());
    QCOMPARE(f.fake.documentRequests().last().header("Authorization"), "Bearer " + f.fake.lastIssuedIdToken().toUtf8());

    // On the wire: the store's typed values.
    const Json stored = *f.fake.documentFields("things/a");
    // The store writes integers as strings, which is what keeps big exact on the wire.
    QVERIFY(sameJson(stored["count"], parse(R"({"integerValue": "5"})")));
    QVERIFY(sameJson(stored["big"], parse(R"({"integerValue": "9007199254740993"})")));
    QVERIFY(sameJson(stored["ratio"], parse(R"({"doubleValue": 2.5})")));
    QVERIFY(sameJson(stored["flag"], parse(R"({"booleanValue": true})")));
    QVERIFY(sameJson(stored["nothing"], parse(R"({"nullValue": null})")));
    QVERIFY(sameJson(stored["tags"], parse(R"({"arrayValue": {"values": [{"stringValue": "x"}, {"integerValue": "1"}]}})")));
    QVERIFY(sameJson(stored["when"], parse(R"({"timestampValue": "2024-05-01T10:00:00.000Z"})")));
    const QString serverTime = QString::fromStdString(stored["created_at"]["timestampValue"]);
    // The exact time is the server's choice, so anything within a minute of now, on either side,
    // will do.
    QVERIFY(qAbs(QDateTime::fromString(serverTime, Qt::ISODateWithMs).secsTo(QDateTime::currentDateTimeUtc())) < 60);
    QVERIFY(stored["nested"]["mapValue"]["fields"]["stamped"].contains("timestampValue"));

    // And back: the same values, the server's times as time stamps.
    const auto got = f.get("things/a");
    QVERIFY(got.ok());
    QVERIFY(got.value()["exists"].get<bool>());
    QCOMPARE(QString::fromStdString(got.value()["id"]), QStringLiteral("a"));
    Json expected = data;
    // The server's time is known only after the write, so it is put into the expected data here.
    // Both markers must have received the same time, as they belong to one write.
    expected["created_at"] = {{"$timestamp", serverTime.toStdString()}};
    expected["nested"]["stamped"] = expected["created_at"];
    QVERIFY2(sameJson(got.value()["data"], expected), got.value()["data"].dump().c_str());
    // The number types are checked on their own, because nlohmann's comparison counts 5 and 5.0 as
    // equal.
    QVERIFY(got.value()["data"]["ratio"].is_number_float());
    QVERIFY(got.value()["data"]["count"].is_number_integer());
}

// Each row gives the document before, one operation, and the document after. An empty error means
// that the operation succeeds.
void TestCloudDocuments::writes_data() {
    QTest::addColumn<QByteArray>("initial");  // JSON data, or null for no document
    QTest::addColumn<QString>("op");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("expected");  // JSON data, null for no document
    QTest::addColumn<QString>("error");
    QTest::newRow("set creates") << QByteArray("null") << "set" << QByteArray(R"({"a": 1})") << QByteArray(R"({"a": 1})") << "";
    QTest::newRow("set replaces") << QByteArray(R"({"a": 1, "b": 2})") << "set" << QByteArray(R"({"a": 3})")
                                  << QByteArray(R"({"a": 3})") << "";
    // Merging goes into maps: a turns from 1 to 3, b stays, and m keeps y while it gains x.
    QTest::newRow("merge keeps the rest") << QByteArray(R"({"a": 1, "b": 2, "m": {"y": 2}})") << "merge"
                                          << QByteArray(R"({"a": 3, "m": {"x": 1}})")
                                          << QByteArray(R"({"a": 3, "b": 2, "m": {"x": 1, "y": 2}})") << "";
    // Unlike merge, update swaps a named field as a whole: m loses y, while a, which is not named,
    // stays.
    QTest::newRow("update sets whole fields") << QByteArray(R"({"a": 1, "m": {"y": 2}})") << "update"
                                              << QByteArray(R"({"m": {"x": 1}})") << QByteArray(R"({"a": 1, "m": {"x": 1}})")
                                              << "";
    // update never creates: the call fails and there is still no document afterwards.
    QTest::newRow("update needs the document") << QByteArray("null") << "update" << QByteArray(R"({"a": 1})")
                                               << QByteArray("null") << "not-found";
    QTest::newRow("delete") << QByteArray(R"({"a": 1})") << "delete" << QByteArray("null") << QByteArray("null") << "";
    // Deleting is idempotent, so a missing document counts as success.
    QTest::newRow("delete of nothing") << QByteArray("null") << "delete" << QByteArray("null") << QByteArray("null") << "";
    // A server time is accepted as a field, also in a nested map, but not as a list element. The
    // refusal must leave no document behind.
    QTest::newRow("sentinel in a list") << QByteArray("null") << "set" << QByteArray(R"({"l": [{"$serverTimestamp": true}]})")
                                        << QByteArray("null") << "invalid-argument";
}

void TestCloudDocuments::writes() {
    QFETCH(QByteArray, initial);
    QFETCH(QString, op);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, expected);
    QFETCH(QString, error);
    Fixture f;
    const QString path = "things/t1";
    // The starting document goes in through set, so the rows that have one rely on set working.
    if (!Json::parse(initial.toStdString()).is_null()) QVERIFY(f.set(path, Json::parse(initial.toStdString())).ok());

    const Json d = Json::parse(data.toStdString());
    // Any op other than set, merge and update ends in remove, which takes no data.
    const auto reply = await([&](CloudCallback cb) {
        if (op == "set" || op == "merge") f.docs->set(path, d, op == "merge", cb);
        else if (op == "update") f.docs->update(path, d, cb);
        else f.docs->remove(path, cb);
    });
    QCOMPARE(reply.ok() ? QString() : reply.errorCode(), error);

    // Read back after failures too, so the error rows also prove that nothing was written.
    const auto got = f.get(path);
    const Json want = Json::parse(expected.toStdString());
    QCOMPARE(got.value()["exists"].get<bool>(), !want.is_null());
    if (!want.is_null()) QVERIFY2(sameJson(got.value()["data"], want), got.value()["data"].dump().c_str());
}

// A document path has an even number of parts, which things alone does not. The step up has four
// and the reserved name two, so those are refused for the part itself and not for the count.
void TestCloudDocuments::pathsAreCheckedAndEncoded_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("error");
    QTest::newRow("a collection") << "things" << "invalid-argument";
    QTest::newRow("an empty part") << "things//a" << "invalid-argument";
    QTest::newRow("a step up") << "things/../secrets/x" << "invalid-argument";
    QTest::newRow("a reserved name") << "things/__all__" << "invalid-argument";
    // Two parts only: the %2F is plain text within the id and must not turn into a slash.
    QTest::newRow("odd characters") << "people/ann smith?x=1#y%2F" << "";
}

void TestCloudDocuments::pathsAreCheckedAndEncoded() {
    QFETCH(QString, path);
    QFETCH(QString, error);
    Fixture f;
    const auto reply = f.set(path, {{"a", 1}});
    QCOMPARE(reply.ok() ? QString() : reply.errorCode(), error);
    if (!error.isEmpty()) {
        // A refused path must not leave a document under some other name.
        QVERIFY(f.fake.documentPaths().isEmpty());
        return;
    }
    // One segment each: the document keeps its whole id, and reading it asks
    // for exactly that document.
    QCOMPARE(f.fake.documentPaths(), QStringList{path});
    const auto got = f.get(path);
    QVERIFY(got.value()["exists"].get<bool>());
    QCOMPARE(QString::fromStdString(got.value()["id"]), QStringLiteral("ann smith?x=1#y%2F"));
    // Had the question mark gone out unencoded, x=1 would have arrived here as a query string.
    QVERIFY(f.fake.documentRequests().last().rawQuery.isEmpty());
}

void TestCloudDocuments::queriesPageAndFilter() {
    Fixture f;
    // Gives t1 to t5 the times 100 to 500, so descending order starts with t5.
    for (int i = 1; i <= 5; ++i) {
        const auto added = await([&](CloudCallback cb) {
            f.docs->add("search_history", {{"uid", "1"}, {"text", "t" + std::to_string(i)}, {"updated_at", i * 100}}, cb);
        });
        QVERIFY(added.ok());
        QCOMPARE(added.value()["id"].get<std::string>().size(), size_t(20));
    }
    // 900 is the highest time of all, so this document would head the first page if the uid filter
    // were lost.
    QVERIFY(await([&](CloudCallback cb) { f.docs->add("search_history", {{"uid", "2"}, {"text", "other"}, {"updated_at", 900}}, cb); }).ok());
    // Without the order field a document drops out of ordered queries.
    QVERIFY(await([&](CloudCallback cb) { f.docs->add("search_history", {{"uid", "1"}, {"text", "undated"}}, cb); }).ok());

    Json q = parse(R"({"collection": "search_history", "where": [{"field": "uid", "op": "==", "value": "1"}],
                       "orderBy": [{"field": "updated_at", "descending": true}], "limit": 2})");
    QStringList pages;
    // Five matches at two a page give t5,t4, then t3,t2, then t1, then an empty page that ends the
    // loop. The limit of four rounds also stops a cursor that does not advance.
    for (int page = 0; page < 4; ++page) {
        const auto r = f.query(q);
        QVERIFY2(r.ok(), qPrintable(r.errorMessage()));
        pages << f.ids(r).join(',');
        // Has to come before the cursor is set, because back() on an empty list is undefined.
        if (r.value()["documents"].empty()) break;
        // The cursor is the whole last document as the query returned it, not just its id or its
        // time.
        q["startAfter"] = r.value()["documents"].back();
    }
    QCOMPARE(pages, (QStringList{"t5,t4", "t3,t2", "t1", ""}));

    const auto byTerm = f.query(parse(R"({"collection": "search_history", "limit": 1, "where": [
        {"field": "uid", "op": "==", "value": "1"}, {"field": "text", "op": "==", "value": "t3"}]})"));
    QCOMPARE(f.ids(byTerm), QStringList{"t3"});
    QCOMPARE(f.ids(f.query(parse(R"({"collection": "search_history", "where": [{"field": "uid", "value": ""}]})"))),
             QStringList{});
    // The less-than operator is refused with an error and not quietly ignored.
    QCOMPARE(f.query(parse(R"({"collection": "search_history", "where": [{"field": "uid", "op": "<", "value": 1}]})"))
                 .errorCode(),
             QStringLiteral("invalid-argument"));
}

void TestCloudDocuments::batchesLandWholeOrNotAtAll() {
    Fixture f;
    for (const char* id : {"a", "b", "c"}) QVERIFY(f.set(QString("h/") + id, {{"n", 1}}).ok());
    // Taken after the three set calls, so the difference below counts the batch alone.
    const int before = int(f.fake.documentRequests().size());

    auto batch = [&](const Json& writes) { return await([&](CloudCallback cb) { f.docs->batch(writes, cb); }); };
    // Mixes all three kinds of write. The merge set also creates h/d, which did not exist before.
    QVERIFY(batch(parse(R"([{"type": "delete", "path": "h/a"}, {"type": "delete", "path": "h/b"},
                            {"type": "update", "path": "h/c", "data": {"n": 2}},
                            {"type": "set", "path": "h/d", "data": {"n": 4}, "merge": true}])")).ok());
    QCOMPARE(int(f.fake.documentRequests().size()), before + 1);  // one commit
    QCOMPARE(f.fake.documentPaths(), (QStringList{"h/c", "h/d"}));
    QVERIFY(sameJson(*f.fake.documentFields("h/c"), parse(R"({"n": {"integerValue": "2"}})")));

    // One write that cannot land stops them all.
    const auto failed = batch(parse(R"([{"type": "delete", "path": "h/c"}, {"type": "update", "path": "h/zz", "data": {"n": 1}}])"));
    QCOMPARE(failed.errorCode(), QStringLiteral("not-found"));
    QCOMPARE(f.fake.documentPaths(), (QStringList{"h/c", "h/d"}));

    // Nothing to write asks nothing.
    const int requests = int(f.fake.documentRequests().size());
    QVERIFY(batch(Json::array()).ok());
    QCOMPARE(int(f.fake.documentRequests().size()), requests);
}

void TestCloudDocuments::watchReportsChangesOnly() {
    constexpr int kInterval = 200;
    Fixture f(kInterval);
    // Put straight into the fake's store, so the change does not pass through the client that is
    // watching.
    f.fake.putDocument("codes/q1", parse(R"({"visible": {"booleanValue": true}, "user_id": {"integerValue": "42"}})"));
    // Counts GET requests only, so other kinds of request do not blur the number of polls.
    auto gets = [&] {
        int n = 0;
        for (const auto& r : f.fake.documentRequests()) n += r.method == "GET";
        return n;
    };

    // Declared before the subscription, so the vector outlives the callback that fills it.
    std::vector<CloudReply> events;
    auto sub = f.docs->watchDocument("codes/q1", [&](const CloudReply& r) { events.push_back(r); });
    QVERIFY(waitUntil([&] { return events.size() == 1; }));
    QVERIFY(events[0].ok());
    QCOMPARE(events[0].value()["data"]["user_id"].get<int>(), 42);

    // Unchanged: polled, never reported.
    const int polled = gets();
    // 3 * 200 + 50 is 650 ms, room for about three polls. The check asks for only two, which
    // leaves slack on a slow machine.
    QTest::qWait(3 * kInterval + 50);
    QVERIFY(gets() >= polled + 2);
    QCOMPARE(int(events.size()), 1);

    // A change arrives within two intervals.
    QElapsedTimer clock;
    clock.start();
    f.fake.putDocument("codes/q1", parse(R"({"visible": {"booleanValue": false}, "user_id": {"integerValue": "42"}})"));
    // Waits up to 800 ms, though the check below allows only 460, so a late change fails with its
    // measured time and not just with a timeout.
    QVERIFY(waitUntil([&] { return events.size() == 2; }, 4 * kInterval));
    QVERIFY2(clock.elapsed() <= 2 * kInterval + 60, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(events[1].value()["data"]["visible"].get<bool>(), false);

    QVERIFY(await([&](CloudCallback cb) { f.docs->remove("codes/q1", cb); }).ok());
    // Deletion reaches the watcher as one more change with exists set to false; the watch itself
    // carries on.
    QVERIFY(waitUntil([&] { return events.size() == 3; }));
    QVERIFY(!events[2].value()["exists"].get<bool>());

    // A query watch, and its end.
    std::vector<CloudReply> listed;
    // The last argument gives this watch its own interval of 50 ms in place of the fixture's 200.
    // The filter names no op and is expected to mean equality.
    auto qsub = f.docs->watchQuery(parse(R"({"collection": "codes", "where": [{"field": "visible", "value": true}]})"),
                                   [&](const CloudReply& r) { listed.push_back(r); }, 50);
    QVERIFY(waitUntil([&] { return listed.size() == 1; }));
    // codes/q1 is gone by now, and an empty first result is reported all the same.
    QVERIFY(listed[0].value()["documents"].empty());
    QVERIFY(f.set("codes/q2", {{"visible", true}}).ok());
    QVERIFY(waitUntil([&] { return listed.size() == 2; }));
    QCOMPARE(listed[1].value()["documents"][0]["id"].get<std::string>(), std::string("q2"));
    sub.reset();
    qsub.reset();
    // Gives a request already on its way time to reach the fake before the count is taken.
    QTest::qWait(60);
    const int afterCancel = int(f.fake.documentRequests().size());
    // 600 ms would hold three polls of the document watch and twelve of the query watch, so a
    // survivor would show in the count.
    QTest::qWait(3 * kInterval);
    QCOMPARE(int(f.fake.documentRequests().size()), afterCancel);

    // What cannot be watched says so.
    std::vector<CloudReply> refused;
    // A bad path is reported through the callback, like any other reply.
    auto bad = f.docs->watchDocument("codes", [&](const CloudReply& r) { refused.push_back(r); });
    QVERIFY(waitUntil([&] { return !refused.empty(); }));
    QCOMPARE(refused[0].errorCode(), QStringLiteral("invalid-argument"));
}

void TestCloudDocuments::deepAnswerIsRefused() {
    // A document whose typed values nest 100,000 levels deep (each map value
    // is three levels of JSON): refused, and the program carries on.
    Fixture f;
    // An ordinary read first, to learn the exact request path under which the canned answer has to
    // be placed.
    QVERIFY(!f.get("things/deep").value()["exists"].get<bool>());
    const QString path = f.fake.documentRequests().last().path;
    // 33334 map values of three levels each make 100002.
    const int levels = 33334;
    // Each repeated opening has three braces and is matched by three closing ones, so the text is
    // well formed and depth is all that is wrong with it. It is joined as bytes, so the test never
    // builds a JSON tree this deep.
    const QByteArray value = QByteArray(R"({"mapValue":{"fields":{"a":)").repeated(levels) + R"({"nullValue":null})" +
                             QByteArray("}}}").repeated(levels);
    const QByteArray body = R"({"name":"projects/tavu-test/databases/(default)/documents/things/deep","fields":{"a":)" +
                            value + "}}";
    f.fake.backend().on("GET", path, testsupport::CannedResponse::raw(body, 200, "application/json"));
    const auto got = f.get("things/deep");
    QVERIFY(!got.ok());
    QCOMPARE(got.errorMessage(), QStringLiteral("answer nested too deeply"));
    // The same client must still be able to write after the refusal.
    QVERIFY(f.set("things/b", {{"a", 1}}).ok());
}

TAVU_TEST_GUILESS_MAIN(TestCloudDocuments)
}  // namespace test_cloud_documents

#include "test_cloud_documents.moc"
