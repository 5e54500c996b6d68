// A creation whose answer was lost is one record: the same body filled in
// again in a new form, or after a restart, goes under the first key, over a
// fake back end that replays a repeated key; another body, a definite
// answer or the end of the window starts a new key.

#include "offline/database/database_helper.h"
#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/unsettled_payments.h"
#include "support/backend_home.h"
#include "support/fake_backend.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QObject>

#include <memory>

namespace test_unsettled_creations {

using app::ActionKey;
using app::ApiResponse;
using app::DatabaseHelper;
using app::UnsettledPayments;
using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;

// The fake back end's handler, the requests sent and the open creations looked up must all name
// the same route, so it is kept in one place.
const QString kRoute = QStringLiteral("expenses/create");

// business_id is more than content: it decides under which business an unsettled creation is filed
// and found again.
Json expense(const char* name, double amount) {
    return Json{{"business_id", 7}, {"name", name}, {"amount", amount}, {"category_ids", {3}}};
}

class TestUnsettledCreations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void sentAgainFromANewForm_data();
    void sentAgainFromANewForm();
    void aSecretIsKeptNowhere();
    void valuesMadeAnewPerSendAreNoPartOfIt();
    void isNoPaymentAndBelongsToItsBusiness();
    void anAnswerAfterTheFormClosedSettlesIt();

private:
    // Sends `body` from a form of its own (its creation key dies with it) and
    // waits for the answer.
    ApiResponse sendFromANewForm(const Json& body, const Json& action = Json());
    // Counts the requests to the route from 0 in order of arrival. The request must already have
    // arrived, since the index is not checked here.
    QString keyOf(int request) const {
        return QString::fromUtf8(home_.backend->requestsTo(kRoute).at(request).header("Idempotency-Key"));
    }

    testsupport::BackendHome home_;
    // Raised by the handlers when they make a record. A repeated key is answered by replay without
    // running the handler, so two requests under one key leave this at 1.
    int made_ = 0;
};

void TestUnsettledCreations::init() {
    QVERIFY(home_.open());
    QVERIFY(home_.openDatabase("creations.db"));
    made_ = 0;
    // Each record made gets the next id, as the sample back end's do.
    home_.backend->on("POST", kRoute, [this](const testsupport::RecordedRequest& req) {
        Json record = req.json;
        // The id marks the answer as one that names what was made; the "200" row replaces this
        // handler to do without it.
        record["id"] = ++made_;
        return CannedResponse::json({{"message", "Expense created"}, {"data", record}}, 201);
    });
}

void TestUnsettledCreations::cleanup() {
    // The window is static and outlives the test object's rows. The "window over" row sets it to
    // zero, and without this reset the creations of later tests would count as expired at once.
    UnsettledPayments::setCreationWindow(UnsettledPayments::kCreationWindow);
    home_.close();
}

ApiResponse TestUnsettledCreations::sendFromANewForm(const Json& body, const Json& action) {
    // Declared before the form and so destroyed after it. The callback writes here by reference,
    // and it is cut off when the form goes.
    std::optional<ApiResponse> answer;
    auto form = std::make_unique<QObject>();
    // A fresh key object for each call: if two sends share a key, it came from the stored record
    // and not from the form.
    ActionKey key = ActionKey::creation();
    // The body is what is sent; the action is what decides whether two creations are the same.
    // Without an action of its own the body serves as both.
    ActionKey::post(form.get(), kRoute, body, action.is_null() ? body : action, key,
                    [&answer](const ApiResponse& r) { answer = r; });
    TAVU_TRY_UNTIL_(answer.has_value());
    // If no answer came in time an empty response is returned, and the caller's own checks fail on
    // it.
    return answer.value_or(ApiResponse());
}

void TestUnsettledCreations::sentAgainFromANewForm_data() {
    QTest::addColumn<QString>("first");  // how the first send ended
    QTest::addColumn<bool>("restart");   // the program started again between
    QTest::addColumn<bool>("sameBody");
    QTest::addColumn<bool>("windowOver");
    QTest::addColumn<bool>("sameKey");
    QTest::addColumn<int>("records");
    // `records` counts what the back end made, which is not the same as the number of keys: here
    // two requests go out and one record exists.
    QTest::newRow("lost, the same body") << "lost" << false << true << false << true << 1;
    QTest::newRow("lost, a restart, the same body") << "lost" << true << true << false << true << 1;
    QTest::newRow("lost, another body") << "lost" << false << false << false << false << 2;
    // The first record was made although its answer was lost, so a new key after the window makes
    // a second one.
    QTest::newRow("lost, the window over") << "lost" << false << true << true << false << 2;
    // A 5xx leaves the outcome open, so the key is kept. The first request made nothing here,
    // hence one record.
    QTest::newRow("5xx, the same body") << "500" << false << true << false << true << 1;
    QTest::newRow("made, the same body again") << "made" << false << true << false << false << 2;
    // A 422 is a definite answer and ends the creation: the next send has a new key, and its
    // record is the only one.
    QTest::newRow("refused, the same body again") << "422" << false << true << false << false << 1;
    QTest::newRow("made, its answer naming nothing") << "200" << false << true << false << false << 2;
}

void TestUnsettledCreations::sentAgainFromANewForm() {
    QFETCH(QString, first);
    QFETCH(bool, restart);
    QFETCH(bool, sameBody);
    QFETCH(bool, windowOver);
    QFETCH(bool, sameKey);
    QFETCH(int, records);
    // The request is still carried out and its record counted; just the answer is dropped.
    if (first == QLatin1String("lost")) home_.backend->loseNextAnswer("POST", kRoute);
    if (first == QLatin1String("200")) {
        // Made, as a stock movement is answered: with what it did, no id.
        home_.backend->on("POST", kRoute, [this](const testsupport::RecordedRequest&) {
            ++made_;
            // The quantity tells the answers apart: 8 + 5 = 13 for the first movement, 8 + 10 = 18
            // for the second.
            return CannedResponse::json({{"message", "Stock updated"}, {"new_quantity", 8 + 5 * made_}});
        });
    }
    if (first == QLatin1String("500") || first == QLatin1String("422")) {
        CannedResponse refusal = CannedResponse::json({{"message", "No"}}, first.toInt());
        home_.backend->on("POST", kRoute, [refusal, this](const testsupport::RecordedRequest& req) {
            // The request being handled is already in the list, so a size of 1 means the first
            // one.
            if (home_.backend->requestsTo(kRoute).size() == 1) return refusal;
            Json record = req.json;
            record["id"] = ++made_;
            return CannedResponse::json({{"data", record}}, 201);
        });
    }
    const ApiResponse lostOrNot = sendFromANewForm(expense("Fuel", 50000));
    // Only an unknown outcome, a lost answer or a 500, leaves a creation open.
    QCOMPARE(UnsettledPayments::instance().creations(7, kRoute).size(), first == "lost" || first == "500" ? 1 : 0);
    if (restart) {
        // Stands for a new run of the program: the database closes, the in-memory state is
        // reloaded and the same file is opened again, so the first key has to come from disk.
        DatabaseHelper::instance().close();
        UnsettledPayments::instance().reload();
        QVERIFY(DatabaseHelper::instance().openPath(home_.env->root() + "/creations.db").ok());
    }
    // Set after the first send, so the creation already on record is past its window by the
    // second.
    if (windowOver) UnsettledPayments::setCreationWindow(std::chrono::seconds(0));

    const ApiResponse again = sendFromANewForm(sameBody ? expense("Fuel", 50000) : expense("Fuel", 60000));
    QVERIFY(again.created());
    // 18 proves that the second movement was carried out; a replayed answer would say 13.
    if (first == QLatin1String("200")) QCOMPARE(again.data().value("new_quantity", Json()), Json(18));
    QCOMPARE(keyOf(0) == keyOf(1), sameKey);
    QCOMPARE(made_, records);
    // The answer that came settles the creation it answers.
    const auto open = UnsettledPayments::instance().creations(7, kRoute);
    // One creation stays open in a single case: the first answer was lost and another body was
    // sent. The answer for 60000 settles its own creation and says nothing about the one for
    // 50000.
    QCOMPARE(open.size(), sameBody || first != "lost" ? 0 : 1);
}

void TestUnsettledCreations::aSecretIsKeptNowhere() {
    home_.backend->loseNextAnswer("POST", kRoute);
    Json body = expense("Till account", 1);
    body["password"] = "s3cret-Pa55";
    sendFromANewForm(body);
    // Read straight from the database, since this is about what is written there.
    const auto rows = DatabaseHelper::instance().getUnsettledPayments(7);
    QVERIFY(rows.ok());
    QCOMPARE(int(rows.value.size()), 1);
    // The whole row is searched, so the secret may not turn up in any column.
    QVERIFY(!QString::fromStdString(rows.value.front().dump()).contains(QStringLiteral("s3cret")));
    // With a secret in it the body is not stored at all. The second send below must therefore be
    // matched by something other than a stored body.
    QVERIFY(rows.value.front()["body_json"].is_null());
    // Filled in again, it is still the same creation.
    sendFromANewForm(body);
    QCOMPARE(keyOf(0), keyOf(1));
    QCOMPARE(made_, 1);
}

// Pictures uploaded again under new links: the form as filled decides.
void TestUnsettledCreations::valuesMadeAnewPerSendAreNoPartOfIt() {
    home_.backend->loseNextAnswer("POST", kRoute);
    Json action = expense("Receipt", 100);
    action["files"] = {"receipt.jpg"};
    Json sent = action;
    // The two links differ in one digit, as a second upload would make them. If the sent body
    // decided, the keys would differ and two records would be made.
    sent["files"] = {"https://files.example/1700000000001_receipt.jpg"};
    sendFromANewForm(sent, action);
    sent["files"] = {"https://files.example/1700000000002_receipt.jpg"};
    sendFromANewForm(sent, action);
    QCOMPARE(keyOf(0), keyOf(1));
    QCOMPARE(made_, 1);
}

void TestUnsettledCreations::isNoPaymentAndBelongsToItsBusiness() {
    home_.backend->loseNextAnswer("POST", kRoute);
    sendFromANewForm(expense("Fuel", 50000));
    Json elsewhere = expense("Fuel", 50000);
    elsewhere["business_id"] = 8;
    // Asked for again because the first call covers one answer only.
    home_.backend->loseNextAnswer("POST", kRoute);
    sendFromANewForm(elsewhere);
    QVERIFY(keyOf(0) != keyOf(1));
    QCOMPARE(UnsettledPayments::instance().creations(7, kRoute).size(), 1);
    QCOMPARE(UnsettledPayments::instance().creations(8, kRoute).size(), 1);
    // The route is part of the identity too: another route of the same business has no open
    // creation.
    QCOMPARE(UnsettledPayments::instance().creations(7, QStringLiteral("expense_categories/create")).size(), 0);
    // The count covers payments alone, so two open creations leave it at 0.
    QCOMPARE(UnsettledPayments::instance().count(), 0);
}

// The form closed while its request was on the way: the answer that comes
// still ends the creation, so the same body sent later is a new one.
void TestUnsettledCreations::anAnswerAfterTheFormClosedSettlesIt() {
    home_.backend->on("POST", kRoute, [this](const testsupport::RecordedRequest& req) {
        Json record = req.json;
        record["id"] = ++made_;
        CannedResponse made = CannedResponse::json({{"message", "Expense created"}, {"data", record}}, 201);
        // The record is made and counted at once, but its answer waits for releaseHeld().
        made.held = true;
        return made;
    });
    // Lives outside the block because the callback refers to it and the answer arrives after the
    // form is gone.
    bool formHeard = false;
    {
        QObject form;
        ActionKey key = ActionKey::creation();
        ActionKey::post(&form, kRoute, expense("Fuel", 50000), key, [&formHeard](const ApiResponse&) { formHeard = true; });
        // The form may close only once the request has reached the back end; closing earlier would
        // test a request that was not yet on its way.
        QTRY_COMPARE(home_.backend->heldCount(), 1);
    }
    QCOMPARE(UnsettledPayments::instance().creations(7, kRoute).size(), 1);
    home_.backend->releaseHeld();
    // The released answer comes through the event loop, so the settling has to be waited for.
    QTRY_VERIFY(UnsettledPayments::instance().creations(7, kRoute).isEmpty());
    // The creation was settled without the form's callback, which must not run once the form is
    // destroyed.
    QVERIFY(!formHeard);

    // Puts back a handler that answers at once; with the held one the next send would wait for an
    // answer that nobody releases.
    home_.backend->on("POST", kRoute, [this](const testsupport::RecordedRequest& req) {
        Json record = req.json;
        record["id"] = ++made_;
        return CannedResponse::json({{"data", record}}, 201);
    });
    QVERIFY(sendFromANewForm(expense("Fuel", 50000)).created());
    QVERIFY(keyOf(0) != keyOf(1));
    QCOMPARE(made_, 2);
}

TAVU_TEST_GUILESS_MAIN(TestUnsettledCreations)
}  // namespace test_unsettled_creations

#include "test_unsettled_creations.moc"
