// A sale on its way to the back end: nothing of it changes until it is
// answered, it is on this computer before it leaves it (and found again at
// the next start), and once queued it goes up by itself when the back end
// answers again.

#include "offline/offline_test_util.h"

#include "business/business.h"
#include "business_price/business_price.h"
#include "business_user/business_user.h"
#include "checkout/checkout_state.h"
#include "checkout/models/checkout_customer.h"
#include "checkout/models/checkout_items.h"
#include "offline/connectivity_service.h"
#include "offline/database/database_helper.h"
#include "offline/sync_service.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/unsettled_payments.h"
#include "support/fake_connectivity.h"
#include "support/toast_recorder.h"
#include "support/qtest_kit.h"

#include <QSignalSpy>

#include <sqlite3.h>

namespace test_checkout_sending {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using testsupport::RecordedRequest;

struct Row {
    QString status, key;
    Json data;
};

QList<Row> rows(sqlite3* db) {
    QList<Row> out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT sync_status, idempotency_key, order_data, customer_ids_json FROM pending_orders "
                       "ORDER BY id", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        auto text = [&](int c) {
            const auto* t = sqlite3_column_text(st, c);
            return t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
        };
        Json data = Json::parse(text(2).toStdString(), nullptr, false);
        // The queue's own columns, as the upload reads the row.
        if (!text(3).isEmpty()) data["customer_ids"] = Json::parse(text(3).toStdString(), nullptr, false);
        out.push_back({text(0), text(1), std::move(data)});
    }
    sqlite3_finalize(st);
    return out;
}

Json currency() { return {{"id", 3}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}; }

std::shared_ptr<const app::BusinessPrice> listing(int id, double price) {
    Json j{{"id", id}, {"price", price}, {"currency", currency()},
           {"product", {{"id", 500 + id}, {"name", "Item " + std::to_string(id)}}}};
    return std::make_shared<const app::BusinessPrice>(*app::BusinessPrice::fromJson(j));
}

std::shared_ptr<const app::BusinessUser> person(int id, const std::string& name) {
    return std::make_shared<const app::BusinessUser>(*app::BusinessUser::fromJson({{"id", id}, {"name", name}}));
}

// A cash sale of Mama Nakato Stores, paid now.
struct Sale {
    app::CheckoutItems cart;
    app::CheckoutCustomer customers;
    std::unique_ptr<app::CheckoutState> state;
    explicit Sale(bool walkIn = true) {
        state = std::make_unique<app::CheckoutState>(walkIn, false, &cart, &customers);
        Json b{{"id", 7}, {"name", "Mama Nakato Stores"}, {"currency_id", 3}, {"currency", currency()},
               {"enforce_payment_before_service", true}, {"enable_entity_wallets", false},
               {"default_selected_payment_method", "cash"}};
        state->bind(std::make_shared<const app::Business>(*app::Business::fromJson(b)), 7);
    }
    void add(int id, double price, int quantity = 1) {
        auto l = listing(id, price);
        for (int i = 0; i < quantity; ++i) cart.addProduct(QString::number(id), l);
    }
};

// An upload instance as the program starts one: armed by queued sales, with
// a retry interval the test chooses.
struct Upload {
    app::SyncService sync{app::ConnectivityService::instance()};
    explicit Upload(std::chrono::milliseconds retry) {
        sync.setRetryInterval(retry);
        sync.setMaxRetryDelay(retry);
        sync.initialize();
    }
    ~Upload() { app::ApiService::setAnsweredHandler({}); }
};

class TestCheckoutSending : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(testsupport::FakeConnectivity::instance().set(true, false)); }
    void cleanup() {
        QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
        app::CheckoutState::setSlowAnswerWait(app::CheckoutState::kSlowAnswerWait);
    }

    // While "orders/create" waits for its answer, every input of its body
    // is refused, in the state and in the holders the screens share; the
    // row stored before the request went out holds the body sent under the
    // key sent; saved here, that row is what is uploaded.
    void whatIsSentCannotChange() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        offlinetest::Fixture::signIn(42);
        QList<Row> atArrival;
        f.backend.on("POST", "orders/create", [&](const RecordedRequest&) {
            CannedResponse r = CannedResponse::json({{"order", {{"id", 95}}}}, 201);
            // The first send is never answered and makes nothing.
            if (f.backend.requestsTo("orders/create").size() == 1) {
                atArrival = rows(f.database.raw());
                r = CannedResponse::json({{"message", "Server Error"}}, 503);
                r.neverAnswer = true;
            }
            return r;
        });
        app::CheckoutState::setSlowAnswerWait(std::chrono::milliseconds(10));
        Sale s(false);
        s.state->setPayNow(true);
        s.add(12, 1500, 2);
        s.customers.addCustomer(person(1, "Ann"));
        s.state->setNotes("two sodas");
        QSignalSpy finished(s.state.get(), &app::CheckoutState::finished);
        s.state->submit();
        QVERIFY(s.state->isFrozen());
        QTRY_VERIFY(s.state->offersSaveHere());
        QTRY_COMPARE(atArrival.size(), 1);

        // Every road the screens have to the body does nothing now.
        const QString key = s.state->idempotencyKey();
        const QString lineKey = s.cart.products().first().cartKey;
        s.cart.increaseQuantity(lineKey);
        s.cart.reduceQuantity(lineKey);
        s.cart.remove(lineKey);
        s.cart.addProduct("13", listing(13, 900));
        s.customers.addCustomer(person(2, "Ben"));
        s.customers.removeItem(1);
        s.customers.setCustomerAmount(1, 100);
        s.state->setDiscountText("500");
        s.state->setNotes("changed");
        s.state->setSelectedPaymentMethod("mobile_money");
        s.state->setPayNow(false);
        s.state->setHolding(true);
        QCOMPARE(s.cart.products().size(), 1);
        QCOMPARE(s.cart.products().first().quantity, 2);
        QCOMPARE(s.customers.customers().size(), 1);
        QVERIFY(!s.customers.hasCustomAmounts());
        QCOMPARE(s.state->discountText(), QString());
        QCOMPARE(s.state->notes(), QString("two sodas"));
        QCOMPARE(s.state->selectedPaymentMethod(), QString("cash"));
        QVERIFY(s.state->payNow());
        QVERIFY(!s.state->isHolding());

        // On this computer before it left it, with its key.
        const RecordedRequest sent = f.backend.requestsTo("orders/create").first();
        QCOMPARE(atArrival.first().status, QString("sending"));
        QCOMPARE(atArrival.first().key, QString::fromUtf8(sent.header("Idempotency-Key")));
        QCOMPARE(atArrival.first().key, key);
        QCOMPARE(app::SyncService::orderUploadBody(atArrival.first().data), sent.json);
        QCOMPARE(sent.json["products"], Json::parse(R"([{"business_price_id":12,"quantity":2,"price":1500.0}])"));
        QCOMPARE(sent.json["business_user_ids"], Json::parse("[1]"));

        // Counted as unsent work while on its way: the Offline Center's
        // counts and the sign-out warning.
        QCOMPARE(app::SyncService::instance().getSyncStatus().pendingOrders, 1);
        QCOMPARE(app::DatabaseHelper::instance().countUnsentSales().value, int64_t(1));

        s.state->saveHereWhileWaiting();
        QCOMPARE(finished.size(), 1);
        QVERIFY(!s.cart.isFrozen());  // the opener empties it next
        QCOMPARE(rows(f.database.raw()).size(), 1);
        QCOMPARE(rows(f.database.raw()).first().status, QString("pending"));
        app::SyncService upload(app::ConnectivityService::instance());
        std::optional<app::SyncResult> result;
        upload.syncAll([&](const app::SyncResult& r) { result = r; });
        QTRY_VERIFY(result.has_value());
        QCOMPARE(result->ordersSynced, 1);
        const auto both = f.backend.requestsTo("orders/create");
        QCOMPARE(both.size(), 2);
        QCOMPARE(both[1].header("Idempotency-Key"), both[0].header("Idempotency-Key"));
        QCOMPARE(both[1].json, both[0].json);
        QCOMPARE(f.backend.recordsMade("orders/create"), 1);
        QCOMPARE(rows(f.database.raw()).size(), 0);
    }

    // The stored row of a sale sent by checkout, by the answer it got: a
    // definite answer ends it, no answer leaves it to the person, and
    // checkout closed before the answer leaves it to the upload.
    void theStoredRowFollowsTheAnswer_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closeFirst");
        QTest::addColumn<QString>("rowAfter");  // empty: no row
        QTest::addColumn<bool>("sameKeyNext");
        QTest::addColumn<QString>("toast");
        QTest::newRow("made") << "201" << false << "" << false << "Success";
        QTest::newRow("refused") << "422" << false << "" << false << "Error: The products field is required.";
        QTest::newRow("server error, unknown") << "500" << false << "" << true << "Error: Server Error";
        QTest::newRow("no answer, not saved") << "hang" << false << "" << true << "Error: No answer from the server within a second";
        QTest::newRow("no answer, saved") << "hang-save" << false << "pending" << true << "Order saved! Will sync when online.";
        QTest::newRow("closed, then made") << "201" << true << "" << false << "";
        QTest::newRow("closed, then no answer") << "hang" << true << "pending" << false << "";
    }
    void theStoredRowFollowsTheAnswer() {
        QFETCH(QString, answer);
        QFETCH(bool, closeFirst);
        QFETCH(QString, rowAfter);
        QFETCH(bool, sameKeyNext);
        QFETCH(QString, toast);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        offlinetest::Fixture::signIn(42);
        testsupport::ToastRecorder toasts;
        int seen = 0;
        f.backend.on("POST", "orders/create", [&](const RecordedRequest&) {
            ++seen;
            if (answer == "422") return CannedResponse::json({{"message", "The products field is required."}}, 422);
            if (answer == "500") return CannedResponse::json({{"message", "Server Error"}}, 500);
            CannedResponse r = CannedResponse::json({{"order", {{"id", 96}}}}, 201);
            r.held = closeFirst;
            r.neverAnswer = answer.startsWith("hang") && !closeFirst;
            return r;
        });
        app::ApiService::setRequestTimeout(std::chrono::milliseconds(closeFirst && answer == "201" ? 5000 : 1000));
        Sale s;
        s.add(12, 2500);
        app::CheckoutState::Hooks hooks;
        hooks.offerSaveOnThisComputer = [&](const QString&, std::function<void(bool)> done) {
            done(answer == "hang-save");
        };
        s.state->setHooks(hooks);
        s.state->submit();
        QTRY_COMPARE(seen, 1);
        const QString sentKey = QString::fromUtf8(f.backend.requestsTo("orders/create").first().header("Idempotency-Key"));
        if (closeFirst) {
            s.state.reset();  // the cashier left checkout while it waited
            QVERIFY(!s.cart.isFrozen());
            QTRY_COMPARE(f.backend.heldCount(), 1);
            if (answer == "201") f.backend.releaseHeld();
            else f.backend.stop();  // the connection dies unanswered
        } else {
            QTRY_VERIFY(!s.state->isSubmitting());
            QTRY_VERIFY2(toasts.has(toast), qPrintable(toasts.texts().join(" | ")));
            QVERIFY(!s.cart.isFrozen());
        }
        QTRY_COMPARE(rows(f.database.raw()).size(), rowAfter.isEmpty() ? 0 : 1);
        if (!rowAfter.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(rows(f.database.raw()).first().status, rowAfter, testsupport::kStateDeadlineMs);
            QCOMPARE(rows(f.database.raw()).first().key, sentKey);
        }
        app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
        if (closeFirst || rowAfter == "pending") return;
        // The same body again: the same key while its outcome is unknown.
        QCOMPARE(s.state->idempotencyKey() == sentKey, sameKeyNext);
    }

    // After a send whose outcome is unknown, a changed sale goes only when
    // the person says so, and then under a new key; the same sale again
    // keeps its key.
    // A payment of this cart on another road (mobile money, a card) got no
    // certain answer, in this run or before a restart: cash asks first, and
    // "no" sends nothing; "yes" makes one order under a new key.
    void anotherMethodAfterAnUnsettledPaymentAsksFirst_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("slug");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<bool>("yes");
        QTest::newRow("mobile money, then cash") << "orders/initiate-payment" << "mobile_money" << false << false;
        QTest::newRow("a card, then cash") << "orders/create" << "bank_card" << false << false;
        QTest::newRow("a card, a restart, then cash") << "orders/create" << "bank_card" << true << false;
        QTest::newRow("a card, then cash, yes") << "orders/create" << "bank_card" << false << true;
    }
    void anotherMethodAfterAnUnsettledPaymentAsksFirst() {
        QFETCH(QString, route);
        QFETCH(QString, slug);
        QFETCH(bool, restart);
        QFETCH(bool, yes);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        offlinetest::Fixture::signIn(42);
        f.backend.on("POST", "orders/create", CannedResponse::json({{"order", {{"id", 99}}}}, 201));
        Sale s;
        s.add(12, 2500);
        // The other road's payment, sent under the sale's key; its answer never came.
        const app::PaymentSubject sale = s.state->saleSubject();
        const QString earlierKey =
            app::UnsettledPayments::keyFor(sale)->take(route, Json{{"payment_method_slug", slug.toStdString()}, {"amount", 2500}});
        if (restart) app::UnsettledPayments::instance().reload();
        int asked = 0;
        app::CheckoutState::Hooks hooks;
        hooks.confirmAnotherSale = [&](const app::PaymentSubject& earlier, std::function<void(bool)> done, std::function<void()>) {
            ++asked;
            QCOMPARE(earlier, sale);
            done(yes);
        };
        s.state->setHooks(hooks);
        QSignalSpy finished(s.state.get(), &app::CheckoutState::finished);
        s.state->submit();
        QCOMPARE(asked, 1);
        if (!yes) {
            QTest::qWait(50);
            QCOMPARE(f.backend.requestsTo("orders/create").size(), 0);
            QCOMPARE(app::UnsettledPayments::instance().find(sale)->key, earlierKey);
            return;
        }
        QTRY_COMPARE(finished.size(), 1);
        const auto sent = f.backend.requestsTo("orders/create");
        QCOMPARE(sent.size(), 1);
        QVERIFY(QString::fromUtf8(sent[0].header("Idempotency-Key")) != earlierKey);
        QVERIFY(!app::UnsettledPayments::instance().find(sale));
    }

    void anotherSaleAfterAnUnknownOneAsksFirst_data() {
        QTest::addColumn<bool>("change");
        QTest::addColumn<bool>("yes");
        QTest::newRow("same sale again") << false << false;
        QTest::newRow("changed, person declines") << true << false;
        QTest::newRow("changed, person agrees") << true << true;
    }
    void anotherSaleAfterAnUnknownOneAsksFirst() {
        QFETCH(bool, change);
        QFETCH(bool, yes);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        offlinetest::Fixture::signIn(42);
        f.backend.on("POST", "orders/create", [&](const RecordedRequest&) {
            if (f.backend.requestsTo("orders/create").size() == 1)
                return CannedResponse::json({{"message", "Server Error"}}, 500);
            return CannedResponse::json({{"order", {{"id", 97}}}}, 201);
        });
        Sale s;
        s.add(12, 2500);
        int asked = 0;
        app::CheckoutState::Hooks hooks;
        hooks.confirmAnotherSale = [&](const app::PaymentSubject&, std::function<void(bool)> done, std::function<void()>) {
            ++asked;
            done(yes);
        };
        s.state->setHooks(hooks);
        QSignalSpy finished(s.state.get(), &app::CheckoutState::finished);
        s.state->submit();
        QTRY_VERIFY(!s.state->isSubmitting());
        if (change) s.add(12, 2500);
        s.state->submit();
        QCOMPARE(asked, change ? 1 : 0);
        const bool sends = !change || yes;
        if (sends) QTRY_COMPARE(finished.size(), 1);
        const auto sent = f.backend.requestsTo("orders/create");
        QCOMPARE(sent.size(), sends ? 2 : 1);
        if (sends) QCOMPARE(sent[1].header("Idempotency-Key") == sent[0].header("Idempotency-Key"), !change);
    }

    // A till that died while its sale was on its way (a "sending" row left
    // behind) uploads it at the next start under its key: the back end
    // answers it with the order it made, or makes it once.
    void aSaleLeftOnItsWayIsUploadedAtStart_data() {
        QTest::addColumn<bool>("madeBeforeTheDeath");
        QTest::newRow("the back end had made it") << true;
        QTest::newRow("it never reached the back end") << false;
    }
    void aSaleLeftOnItsWayIsUploadedAtStart() {
        QFETCH(bool, madeBeforeTheDeath);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        offlinetest::Fixture::signIn(42);
        f.backend.on("POST", "orders/create", CannedResponse::json({{"order", {{"id", 98}}}}, 201));
        const Json body = Json::parse(R"({"payment_method_slug":"cash","sub_total":3000.0,"discount":null,
            "currency_id":3,"note":"","walk_in":true,"business_id":7,
            "products":[{"business_price_id":12,"quantity":2,"price":1500.0}],"grand_total":3000.0,
            "order_source":"other"})");
        const QString key = "sale-on-its-way";
        QVERIFY(f.db().insertPendingOrder(7, "local-1", body, nullptr, nullptr, nullptr, false, 42, key, true));
        if (madeBeforeTheDeath) {
            app::ApiService::PostOptions options;
            options.idempotencyKey = key;
            bool answered = false;
            // The send the dead till made, heard by the back end.
            app::ApiService().post("orders/create", app::SyncService::orderUploadBody(rows(f.database.raw()).first().data),
                                   [&](const app::ApiResponse&) { answered = true; }, options);
            QTRY_VERIFY(answered);
        }
        QCOMPARE(rows(f.database.raw()).first().status, QString("sending"));
        Upload upload(std::chrono::hours(1));  // the next start
        QTRY_COMPARE(rows(f.database.raw()).size(), 0);
        const auto sent = f.backend.requestsTo("orders/create");
        QCOMPARE(sent.size(), madeBeforeTheDeath ? 2 : 1);
        QCOMPARE(sent.last().header("Idempotency-Key"), QByteArray("sale-on-its-way"));
        QCOMPARE(sent.last().json["products"], body["products"]);
        QCOMPARE(f.backend.recordsMade("orders/create"), 1);
    }

    // A sale queued (offline, or by the outage offer) is uploaded as soon as
    // the back end answers again: by the retry timer, or by the first
    // answer any screen gets; the connectivity flags never change.
    void aQueuedSaleGoesUpByItself_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("outage offer, the retry timer") << "offer" << "timer";
        QTest::newRow("outage offer, another screen's answer") << "offer" << "answer";
        QTest::newRow("saved offline, another screen's answer") << "offline" << "answer";
    }
    void aQueuedSaleGoesUpByItself() {
        QFETCH(QString, road);
        QFETCH(QString, trigger);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        offlinetest::Fixture::signIn(42);
        bool backEndUp = false;
        f.backend.on("POST", "orders/create", [&](const RecordedRequest&) {
            CannedResponse r = CannedResponse::json({{"order", {{"id", 99}}}}, 201);
            // Down: the request is lost on the way and makes nothing.
            if (!backEndUp) {
                r = CannedResponse::json({{"message", "down"}}, 503);
                r.dropConnection = true;
            }
            return r;
        });
        f.backend.on("GET", "notifications/unread_count", CannedResponse::json({{"count", 0}}));
        Upload upload(trigger == "timer" ? std::chrono::milliseconds(50) : std::chrono::milliseconds(3600000));
        Sale s;
        s.add(12, 2500);
        app::CheckoutState::Hooks hooks;
        hooks.offerSaveOnThisComputer = [](const QString&, std::function<void(bool)> done) { done(true); };
        s.state->setHooks(hooks);
        QSignalSpy finished(s.state.get(), &app::CheckoutState::finished);
        if (road == "offline") {
            QVERIFY(testsupport::FakeConnectivity::instance().set(false, false));
            s.state->submit();
            QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
        } else {
            s.state->submit();
        }
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(upload.sync.isArmed());
        // The upload tried while the back end was down, and waits.
        QTRY_VERIFY(f.backend.requestsTo("orders/create").size() >= (road == "offline" ? 1 : 2));
        QTRY_VERIFY(!upload.sync.isSyncing());
        QCOMPARE(rows(f.database.raw()).size(), 1);
        backEndUp = true;
        if (trigger == "answer") {
            bool answered = false;
            app::ApiService().get("notifications/unread_count", [&](const app::ApiResponse&) { answered = true; });
            QTRY_VERIFY(answered);
        }
        QTRY_COMPARE(rows(f.database.raw()).size(), 0);
        QCOMPARE(f.backend.recordsMade("orders/create"), 1);
        QTRY_VERIFY(!upload.sync.isArmed());
    }
};

TAVU_TEST_GUILESS_MAIN(TestCheckoutSending)

}  // namespace test_checkout_sending

#include "test_checkout_sending.moc"
