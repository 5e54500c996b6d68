// Till operators in the local cache and their sync with the fake back end:
// the PIN hash, local-first changes, the pending upload, the merge of the
// back end's list, and deletions made offline.
#include "auth/auth_service.h"
#include "offline/database/database_helper.h"
#include "pos_mode/services/operator_cache_service.h"
#include "pos_mode/services/operator_sync_service.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/prefs_service.h"
#include "support/fake_backend.h"
#include "support/fake_connectivity.h"
#include "support/fake_operator_routes.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <nlohmann/json.hpp>

namespace test_operator_sync {

using Json = nlohmann::ordered_json;
using namespace app;
using testsupport::waitUntil;

// The merge case serves a row with business_id 123 and still expects the merged operator under
// this number.
constexpr int64_t kBusiness = 7;

// Members are built in this order and destroyed in reverse: routes holds the backend it was given,
// so it must come after it and go before it. The services are process-wide singletons, so the
// constructor points them at this World's back end, preferences and database, and the destructor
// lets go again.
struct World {
    testsupport::TempEnvironment env;
    testsupport::FakeBackend backend;
    testsupport::FakeOperatorRoutes routes{backend};
    World() {
        backend.start();
        // The back end is started before its address is read, and the address is in the
        // environment before the settings are reloaded. In another order the services could be
        // left with an address that does not reach this back end.
        env.set("TAVU_API_BASE_URL", backend.baseUrl().toUtf8());
        AppSettings::reload();
        PrefsService::init();
        // The terminal's sign-in: the pending upload runs only under one.
        PrefsService::setString(AuthService::kTokenKey, "tok-5");
        PrefsService::setString(AuthService::kUserKey, R"({"id":5,"name":"Ann","is_active":true})");
        // The cases assert exact totals, such as one pending operator, so each World needs a
        // database that starts without rows from an earlier case. The file therefore lies under
        // this World's own data home.
        DatabaseHelper::instance().openPath(env.dataHome() + "/operators.db");
        ApiService::setRequestTimeout(std::chrono::milliseconds(5000));
    }
    // Runs on an early return from a failed QVERIFY too, so the timeout goes back to its default
    // for the next case. The body runs before the members are destroyed, so the database is closed
    // while the environment holding its file still exists.
    ~World() {
        ApiService::setRequestTimeout(ApiService::kDefaultRequestTimeout);
        DatabaseHelper::instance().close();
        PrefsService::close();
    }
    // A failed QVERIFY returns from this helper alone, not from the calling case. The connectivity
    // instance outlives a World and the destructor does not reset it, so a case that goes offline
    // switches back before it ends.
    static void online(bool on) { QVERIFY(testsupport::FakeConnectivity::instance().set(on, false)); }
    OperatorCacheService& cache() { return OperatorCacheService::instance(); }
    OperatorSyncService& sync() { return OperatorSyncService::instance(); }

    // Turns the asynchronous create into a blocking one: the callback fills out, and waitUntil
    // polls for it. If no answer arrives in time the caller gets a default-constructed result. The
    // default PIN is the one createAndUpdate hashes again for its comparison.
    OperatorSyncResult create(const QString& name, const QString& pin = "1234") {
        std::optional<OperatorSyncResult> out;
        sync().createAndSync({kBusiness, name, {"can_make_sale"}, pin, "sales"},
                             [&](const OperatorSyncResult& r) { out = r; });
        waitUntil([&] { return out.has_value(); });
        return out.value_or(OperatorSyncResult{});
    }
    // The same waiting as create() for any call that takes a callback. R has to be named by the
    // caller, since it cannot be deduced from the lambda, and needs a default constructor for the
    // case where nothing arrives.
    template <class R, class Call>
    R await(Call call) {
        std::optional<R> out;
        call([&](const R& r) { out = r; });
        waitUntil([&] { return out.has_value(); });
        return out.value_or(R{});
    }
    // An unknown name and a failed lookup both give a default PosOperator, so a caller that
    // dereferences id must already know that the operator is in the cache.
    PosOperator named(const QString& name) {
        const auto found = cache().findOperatorByName(kBusiness, name);
        return found.value.value_or(PosOperator{});
    }
};

// Slots that touch the services build their own World, data-driven ones a new one for each row, so
// no case relies on operators left by another. Q_OBJECT in a .cpp file needs the moc output
// included after this class, which is done on the last line.
class TestOperatorSync : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The expected value is a literal because createAndUpdate calls hashPin for both sides of its
    // idea of the hash and would not notice a changed format. The hashed text has the name first,
    // while the function takes the PIN first.
    void hashIsTheSpecifiedForm() {
        // sha256 of "Grace:1234", computed apart from this code
        QCOMPARE(PosOperator::hashPin("1234", "Grace"),
                 QString("624700125fa80f944ee293d6c47c5bbc6117c8508bce8b3546673f349b17b1af"));
    }

    // Works on the cache alone, without the sync service, so nothing is uploaded and each change
    // stays pending.
    void cacheRules() {
        World w;
        auto grace = w.cache().createOperator({kBusiness, "Grace", {}, "1234", "sales"});
        QVERIFY(grace.ok() && grace.value.id);
        QVERIFY(w.cache().getOperator(*grace.value.id).value->verifyPin("1234"));
        QVERIFY(w.cache().isNameTaken(kBusiness, "Grace").value);
        // Names are compared with regard to case, so "grace" is free beside "Grace". The next
        // check passes the operator's own id, which leaves it out of the search: saving an
        // operator under its present name is no clash.
        QVERIFY(!w.cache().isNameTaken(kBusiness, "grace").value);
        QVERIFY(!w.cache().isNameTaken(kBusiness, "Grace", grace.value.id).value);

        // The hash covers the name: a rename needs the PIN.
        OperatorCacheService::Changes rename;
        rename.operatorName = "Grace N";
        QVERIFY(!w.cache().updateOperator(*grace.value.id, rename).ok());
        // A refused update must leave the stored row as it was, not half renamed.
        QCOMPARE(w.cache().getOperator(*grace.value.id).value->operatorName, QString("Grace"));
        // The same Changes object still holds the new name, so this update carries name and PIN
        // together and the hash can be made anew from both.
        rename.pin = "5678";
        QVERIFY(w.cache().updateOperator(*grace.value.id, rename).ok());
        const auto renamed = *w.cache().getOperator(*grace.value.id).value;
        QVERIFY(renamed.verifyPin("5678") && renamed.operatorName == "Grace N");

        w.cache().deactivateOperator(*grace.value.id);
        QVERIFY(!w.cache().isNameTaken(kBusiness, "Grace N").value);  // inactive operators free their name
        // Create, rename and deactivation add up to one pending operator, not three. It is listed
        // although inactive, so the deactivation can still reach the back end, while the operator
        // count on the next line leaves it out.
        QCOMPARE(w.cache().getPendingSyncOperators(kBusiness).value.size(), 1);
        QCOMPARE(OperatorCacheService::getOperatorCount(kBusiness), 0);
    }

    // An empty message stands for a create that reached the back end. A serverId of 41 is the id
    // the fake gives its first operator, and 0 means the cached row has none. In the plain offline
    // row the status plays no part, since no request is made.
    void createAndUpdate_data() {
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("idInData");
        QTest::addColumn<bool>("updateOnline");  // an update of the still pending operator, online
        QTest::addColumn<QString>("message");
        QTest::addColumn<qlonglong>("serverId");  // 0: none
        QTest::newRow("offline") << false << 201 << true << false
                                 << "Created locally. Will sync when online." << 0LL;
        QTest::newRow("201, id as text in data") << true << 201 << true << false << "" << 41LL;
        QTest::newRow("200, id at the top") << true << 200 << false << false << "" << 41LL;
        QTest::newRow("refused") << true << 500 << true << false << "Created locally. Will sync when online." << 0LL;
        QTest::newRow("pending update is a create") << false << 201 << true << true
                                                    << "Created locally. Will sync when online." << 41LL;
    }
    void createAndUpdate() {
        QFETCH(bool, online);
        QFETCH(int, status);
        QFETCH(bool, idInData);
        QFETCH(bool, updateOnline);
        QFETCH(QString, message);
        QFETCH(qlonglong, serverId);
        World w;
        w.routes.createStatus = status;
        w.routes.idAsNumericTextInData = idInData;
        World::online(online);
        const auto created = w.create("Grace");
        // Holds in every row, the refused one with status 500 included: success reports the local
        // save, and syncedToServer tells whether the back end took it.
        QVERIFY(created.success);
        QCOMPARE(created.message.value_or(QString()), message);
        QCOMPARE(created.syncedToServer, message.isEmpty());
        // The operator was made offline and has no server id, so there is nothing on the back end
        // to update. The upload must go out as one create that already carries the changed role,
        // with no update request beside it.
        if (updateOnline) {
            World::online(true);
            OperatorCacheService::Changes c;
            c.roleSlug = "manager";
            const auto r = w.await<OperatorSyncResult>(
                [&](auto done) { w.sync().updateAndSync(*w.named("Grace").id, c, done); });
            QVERIFY(r.syncedToServer);
            QCOMPARE(w.backend.requestsTo("pos_operators/create").size(), 1);
            QCOMPARE(w.backend.requestsTo("pos_operators/update").size(), 0);
            QCOMPARE(w.backend.requestsTo("pos_operators/create")[0].json["role_slug"], Json("manager"));
        }
        const PosOperator op = w.named("Grace");
        QCOMPARE(qlonglong(op.serverId.value_or(0)), serverId);
        // An operator with a server id has nothing left to send; one without it is the single
        // pending entry.
        QCOMPARE(w.sync().getPendingSyncCount(kBusiness), serverId ? 0 : 1);
        // A create request went out in every row except the plain offline one. The refused row is
        // checked as well, so the hash and the idempotency key are there even when the answer is
        // an error.
        if (online || updateOnline) {
            const auto sent = w.backend.requestsTo("pos_operators/create").value(0);
            QCOMPARE(sent.json["login_pin_hash"], Json(PosOperator::hashPin("1234", "Grace").toStdString()));
            QVERIFY(!sent.header("Idempotency-Key").isEmpty());
        }
        World::online(true);
    }

    // Three operators are made offline and the middle one is refused. One refusal makes the whole
    // run unsuccessful, yet the counts stay separate: 2 synced, 1 failed, and the failed one
    // remains pending.
    void pendingUploadCountsEachOperator() {
        World w;
        World::online(false);
        for (const char* name : {"Ada", "Bea", "Cy"}) w.create(name);
        w.routes.refuse = {"Bea"};
        World::online(true);
        const auto r = w.await<SyncPendingResult>([&](auto done) { w.sync().syncPendingOperators(kBusiness, done); });
        QVERIFY(!r.success);
        QCOMPARE(r.syncedCount, 2);
        QCOMPARE(r.failedCount, 1);
        QVERIFY(w.named("Cy").serverId);  // the refusal did not stop the next one
        QCOMPARE(w.sync().getPendingSyncCount(kBusiness), 1);

        // One operator is still pending here, so the message comes from being offline and not from
        // an empty queue.
        World::online(false);
        const auto offline =
            w.await<SyncPendingResult>([&](auto done) { w.sync().syncPendingOperators(kBusiness, done); });
        QCOMPARE(offline.message.value_or(QString()), QString("No internet"));
        World::online(true);
    }

    void twoRunsAtOnceCreateEachOperatorOnce() {
        World w;
        World::online(false);
        w.create("Ada");
        w.create("Bea");
        World::online(true);
        std::optional<SyncPendingResult> first, second;
        w.sync().syncPendingOperators(kBusiness, [&](const SyncPendingResult& r) { first = r; });
        // Called before the event loop can deliver any answer, so the first run is still under
        // way. The second must not upload the same operators again, yet its callback still reports
        // both as synced.
        w.sync().syncPendingOperators(kBusiness, [&](const SyncPendingResult& r) { second = r; });
        QVERIFY(waitUntil([&] { return first && second; }));
        // Counting records and requests together shows that the second run sent nothing, rather
        // than sending duplicates that the back end then folded into one.
        QCOMPARE(w.backend.recordsMade("pos_operators/create"), 2);
        QCOMPARE(w.backend.requestsTo("pos_operators/create").size(), 2);
        QCOMPARE(first->syncedCount, 2);
        QCOMPARE(second->syncedCount, 2);
        QVERIFY(!w.sync().isSyncRunning(kBusiness));
    }

    void offlineDeleteStaysGone() {
        World w;
        World::online(true);
        // Created online, so the operator has a back end record and its deletion really has to be
        // sent.
        w.create("Grace");
        const int64_t id = *w.named("Grace").id;
        World::online(false);
        const auto deleted = w.await<OperatorSyncResult>([&](auto done) { w.sync().deleteAndSync(id, done); });
        QVERIFY(deleted.success && !deleted.syncedToServer);
        QVERIFY(w.cache().getAllOperators(kBusiness).value.isEmpty());
        // The operator has left the cache, but the deletion itself still counts as pending work.
        QCOMPARE(w.sync().getPendingSyncCount(kBusiness), 1);

        // The fetch comes before the upload on purpose. The back end has not heard of the
        // deletion, and a merge that took its list as it stands would bring the operator back.
        World::online(true);
        const auto fetched =
            w.await<OperatorFetchResult>([&](auto done) { w.sync().fetchAndMergeFromServer(kBusiness, done); });
        QVERIFY(fetched.success);
        QVERIFY(w.cache().getAllOperators(kBusiness).value.isEmpty());  // the back end still lists it

        const auto sent = w.await<SyncPendingResult>([&](auto done) { w.sync().syncPendingOperators(kBusiness, done); });
        QCOMPARE(sent.syncedCount, 1);
        // A second round after the deletion was delivered: it must neither restore the operator
        // nor send the deletion again, and no record of the deletion may be left in the database.
        w.await<OperatorFetchResult>([&](auto done) { w.sync().fetchAndMergeFromServer(kBusiness, done); });
        w.await<SyncPendingResult>([&](auto done) { w.sync().syncPendingOperators(kBusiness, done); });
        QVERIFY(w.cache().getAllOperators(kBusiness).value.isEmpty());
        QCOMPARE(w.backend.requestsTo("pos_operators/delete").size(), 1);
        QCOMPARE(w.sync().getPendingSyncCount(kBusiness), 0);
        QCOMPARE(DatabaseHelper::instance().getDeletedPosOperators(kBusiness).value.size(), size_t(0));
    }

    void mergeKeepsLocalWork() {
        World w;
        World::online(true);
        // The order matters: "Known" is the first operator the fake creates and so gets id 41,
        // which is checked after the merge.
        w.create("Known");
        w.create("Edited");
        World::online(false);
        w.create("Pending");
        OperatorCacheService::Changes c;
        c.roleSlug = "manager";
        w.await<OperatorSyncResult>([&](auto done) { w.sync().updateAndSync(*w.named("Edited").id, c, done); });
        World::online(true);
        // Changes the back end's own list behind the cache. "Known" gets a new name with no local
        // edit against it, while "Edited" gets a role that conflicts with the pending local
        // "manager".
        for (auto& op : w.routes.operators) {
            if (op["operator_name"] == "Known") op["operator_name"] = "Known Renamed";
            if (op["operator_name"] == "Edited") op["role_slug"] = "sales";
        }
        // This row has another shape than the ones above: name in place of operator_name, the role
        // as a nested object, and a foreign business_id. The merge has to read it all the same and
        // file it under the business that was asked for.
        w.routes.operators.push_back({{"id", 99}, {"name", "Newcomer"}, {"role", {{"slug", "sales"}}},
                                      {"business_id", 123}});
        const auto r = w.await<OperatorFetchResult>([&](auto done) { w.sync().fetchAndMergeFromServer(kBusiness, done); });
        QVERIFY(r.success && !r.fromCache);
        // Finding id 41 under the new name shows that the row was matched by server id. Matching
        // by name would have added a second operator.
        QCOMPARE(w.named("Known Renamed").serverId, std::optional<int64_t>(41));
        QCOMPARE(w.named("Newcomer").businessId, kBusiness);
        QCOMPARE(w.named("Edited").roleSlug, QString("manager"));  // changed locally: kept
        QVERIFY(!w.named("Pending").serverId);
        // "Pending" still needs its create and "Edited" its update; the merge itself adds no
        // pending work. The upload then sends both, and its update is the first one, as the edit
        // was made offline.
        QCOMPARE(w.sync().getPendingSyncCount(kBusiness), 2);
        const auto sent = w.await<SyncPendingResult>([&](auto done) { w.sync().syncPendingOperators(kBusiness, done); });
        QCOMPARE(sent.syncedCount, 2);
        QCOMPARE(w.backend.requestsTo("pos_operators/update").size(), 1);

        // Replaces the list route with an answer whose data is not a list of operators. The fetch
        // must report an error and fall back to the cache instead of failing outright.
        w.backend.on("POST", "pos_operators/list", testsupport::CannedResponse::json({{"data", {{"id", 1}}}}));
        const auto odd = w.await<OperatorFetchResult>([&](auto done) { w.sync().fetchAndMergeFromServer(kBusiness, done); });
        QVERIFY(!odd.success && odd.fromCache && odd.message->startsWith("Error: "));
        World::online(false);
        const auto off = w.await<OperatorFetchResult>([&](auto done) { w.sync().fetchAndMergeFromServer(kBusiness, done); });
        QCOMPARE(off.message.value_or(QString()), QString("No internet connection"));
        World::online(true);
    }

    // Every entry point takes an empty callback: it does its work and
    // calls nothing, online and offline alike.
    void callbacksMayBeLeftEmpty_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("withCallback");
        // Seven calls, online and offline, with and without a callback, give 28 rows.
        for (const char* call : {"create", "update", "deactivate", "reactivate", "delete", "pending", "fetch"})
            for (bool on : {true, false})
                for (bool with : {true, false})
                    QTest::addRow("%s, %s, %s", call, on ? "online" : "offline", with ? "callback" : "none")
                        << QString(call) << on << with;
    }
    void callbacksMayBeLeftEmpty() {
        QFETCH(QString, call);
        QFETCH(bool, online);
        QFETCH(bool, withCallback);
        World w;
        World::online(true);
        w.create("Grace");
        World::online(false);
        w.create("Pending");  // something for the pending upload
        World::online(online);
        const int64_t id = *w.named("Grace").id;
        int calls = 0;
        auto counted = [&calls](const auto&) { ++calls; };
        // The argument serves only to name the callback type. The result is either that type
        // wrapped around the counter or a default-constructed, empty one.
        auto pick = [&](auto typed) { return withCallback ? decltype(typed)(counted) : decltype(typed)(); };
        OperatorCacheService::Changes c;
        c.roleSlug = "manager";
        // Taken after the setup, so that the create of "Grace" is not mistaken for the request of
        // the call under test.
        const int before = w.backend.requests().size();
        if (call == "create")
            w.sync().createAndSync({kBusiness, "Ada", {}, "1111", "sales"},
                                   pick(OperatorSyncService::Done<OperatorSyncResult>()));
        else if (call == "update")
            w.sync().updateAndSync(id, c, pick(OperatorSyncService::Done<OperatorSyncResult>()));
        else if (call == "deactivate")
            w.sync().deactivateAndSync(id, pick(OperatorSyncService::Done<OperatorSyncResult>()));
        else if (call == "reactivate")
            w.sync().reactivateAndSync(id, pick(OperatorSyncService::Done<OperatorSyncResult>()));
        else if (call == "delete")
            w.sync().deleteAndSync(id, pick(OperatorSyncService::Done<OperatorSyncResult>()));
        else if (call == "pending")
            w.sync().syncPendingOperators(kBusiness, pick(OperatorSyncService::Done<SyncPendingResult>()));
        else
            w.sync().fetchAndMergeFromServer(kBusiness, pick(OperatorSyncService::Done<OperatorFetchResult>()));
        // Without a callback nothing else tells that the call has begun its work, so the back
        // end's request count is what to wait for.
        if (online) QVERIFY(w.backend.waitForRequests(before + 1));
        // The answer delivered, to nobody without a callback: no request of
        // the program is still waiting for one.
        const auto answered = [] {
            // Replies are children of their network manager until they are deleted, so this finds
            // those still in flight. Finished ones awaiting deletion do not count.
            for (QNetworkReply* r : ApiService::networkAccessManager()->findChildren<QNetworkReply*>())
                if (!r->isFinished()) return false;
            return true;
        };
        if (withCallback) QTRY_COMPARE(calls, 1);
        QTRY_VERIFY(answered());
        QTRY_VERIFY(!w.sync().isSyncRunning(kBusiness));
        // Checked again once everything has settled: a callback that ran a second time, after the
        // first wait, would show here as 2.
        QCOMPARE(calls, withCallback ? 1 : 0);
        World::online(true);
    }

    // A 200 whose body says "success": false is a refusal: the change stays
    // pending with the back end's message and the pending upload sends it.
    void refusalInTheBodyStaysPending_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("route");
        QTest::newRow("update") << "PUT" << "pos_operators/update";
        QTest::newRow("delete") << "DELETE" << "pos_operators/delete";
    }
    void refusalInTheBodyStaysPending() {
        QFETCH(QString, method);
        QFETCH(QString, route);
        World w;
        World::online(true);
        w.create("Grace");
        const int64_t id = *w.named("Grace").id;
        // Set after the create, so "Grace" is already on the back end and the change goes to the
        // update or delete route. The canned answer stays in place for the later upload too.
        w.backend.on(method, route,
                     testsupport::CannedResponse::json({{"success", false}, {"message", "Operator is locked"}}));
        OperatorSyncResult r;
        if (route.endsWith("update")) {
            OperatorCacheService::Changes c;
            c.roleSlug = "manager";
            r = w.await<OperatorSyncResult>([&](auto done) { w.sync().updateAndSync(id, c, done); });
        } else {
            // Deactivation goes out through the delete route, which is why that row uses it.
            r = w.await<OperatorSyncResult>([&](auto done) { w.sync().deactivateAndSync(id, done); });
        }
        // The local change stands although the back end said no, and the status 200 alone does not
        // count as synced.
        QVERIFY(r.success && !r.syncedToServer);
        QCOMPARE(r.message.value_or(QString()), QString("Operator is locked"));
        QCOMPARE(w.sync().getPendingSyncCount(kBusiness), 1);
        const auto pending =
            w.await<SyncPendingResult>([&](auto done) { w.sync().syncPendingOperators(kBusiness, done); });
        QCOMPARE(pending.failedCount, 1);
        QCOMPARE(w.sync().getPendingSyncCount(kBusiness), 1);
        // One request from the change itself and one from the pending upload, which was refused in
        // turn and left the operator pending.
        QCOMPARE(w.backend.requestsTo(route).size(), 2);
    }
};

TAVU_TEST_GUILESS_MAIN(TestOperatorSync)
}  // namespace test_operator_sync

#include "test_operator_sync.moc"
