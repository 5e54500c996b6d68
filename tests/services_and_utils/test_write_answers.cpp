// A money write's answer is read one way on every road. The sample back
// end's own answers, route by route, name what they made where the table of
// routes looks; and Check again, after the first answer was lost, settles
// the record from the same shapes: made, refused with the back end's
// reason, or a prompt followed by one read of its status.

#include "offline/database/database_helper.h"
#include "sample_backend.h"
#include "services_and_utils/payment_status_poller.h"
#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/unsettled_payments.h"
#include "support/fake_backend.h"
#include "support/sample_client.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QObject>
#include <QScopeGuard>

#include <memory>

namespace test_write_answers {

using app::ActionKey;
using app::ApiResponse;
using app::PaymentSubject;
using app::UnsettledPayments;
using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using Check = UnsettledPayments::Check;

// What a reading says, in a word: "made <where it named it>", "prompt",
// "refused" or "unknown".
QString said(const ActionKey::Answer& a) {
    // The prompt flag is looked at only once the outcome is made: refused and unknown return at
    // once, and made breaks out to the line below. A prompt therefore counts as an answer whose
    // outcome is made, with its flag set.
    switch (a.outcome) {
    case ActionKey::Outcome::refused: return QStringLiteral("refused");
    case ActionKey::Outcome::unknown: return QStringLiteral("unknown");
    case ActionKey::Outcome::made: break;
    }
    // The + binds tighter than the ?:, so the path is joined to "made " alone. An answer named by
    // order.id reads "made order.id", while a prompt gives the bare word whatever path named it.
    return a.prompt ? QStringLiteral("prompt") : QStringLiteral("made ") + a.namedBy;
}

// Both tests are driven by tables: Qt Test runs each _data slot first, then calls the slot of the
// same name once per row. The first test checks how the sample back end's real answers are read;
// the second feeds hand-written answers through a lost reply and a second check. Each run builds
// its own back end, so no row leans on what an earlier one wrote.
class TestWriteAnswers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sampleAnswersNameWhatTheyMade_data();
    void sampleAnswersNameWhatTheyMade();
    void checkAgainSettlesALostAnswer_data();
    void checkAgainSettlesALostAnswer();
};

void TestWriteAnswers::sampleAnswersNameWhatTheyMade_data() {
    // QFETCH finds a column by its name and type, so these three must match the variables fetched
    // in the test. A rename on one side alone fails when the test runs, not when it compiles.
    QTest::addColumn<QString>("route");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("reading");
    // The text stops after the products list with its object still open, so that each row can add
    // its payment method and the closing brace. The totals agree with the line: 2 at 1000 make
    // 2000.
    const QByteArray sale = R"({"business_id":1,"sub_total":2000,"grand_total":2000,"products":[{"business_price_id":300,"quantity":2,"price":1000}])";
    QTest::newRow("sale in cash") << "orders/create" << QByteArray(sale + R"(,"payment_method_slug":"cash"})") << "made order.id";
    // The sale goes inside order_data here, so the text added after it closes two objects: the
    // sale itself and the request around it.
    QTest::newRow("sale by mobile money")
        << "orders/initiate-payment"
        << QByteArray(R"({"business_id":1,"phone_number":"+256772123456","amount":2000,"payment_method_slug":"mobile_money","order_data":)" +
                      sale + R"(,"payment_method_slug":"mobile_money"}})")
        << "prompt";
    // Cash and mobile money share this route and differ only in the body. The reading must
    // therefore come from the answer's shape; the route alone cannot tell a recorded fee from a
    // prompt.
    QTest::newRow("membership fee in cash")
        << "business_users/initiate-membership-payment"
        << QByteArray(R"({"business_id":1,"user_id":800,"amount":150000,"payment_method_slug":"cash"})") << "made business_user";
    // No payment method is named here: the body carries a phone number instead, and a prompt is
    // the expected reading.
    QTest::newRow("membership fee by mobile money")
        << "business_users/initiate-membership-payment"
        << QByteArray(R"({"business_id":1,"phone_number":"+256772123456","user_id":800,"amount":150000})") << "prompt";
    QTest::newRow("annual fee in cash")
        << "business_users/initiate-subscription-payment"
        << QByteArray(R"({"business_id":6,"business_user_id":602,"amount":100000,"payment_method_slug":"cash"})") << "made business_user";
    QTest::newRow("annual fee by mobile money")
        << "business_users/initiate-subscription-payment"
        << QByteArray(R"({"business_id":6,"business_user_id":602,"phone_number":"+256701300400","amount":100000})") << "prompt";
    QTest::newRow("check-in in cash")
        << "gaming_sessions/create-with-instant-payment"
        << QByteArray(R"({"business_id":6,"business_user_id":601,"payment_method_slug":"cash","total_amount":50000})")
        << "made gaming_session_id";
    // A check-in has a route for each way of paying, unlike the two fees above. The body has the
    // same member and amount as the cash row, plus the phone to be prompted.
    QTest::newRow("check-in by mobile money")
        << "gaming_sessions/initiate-payment"
        << QByteArray(R"({"business_id":6,"business_user_id":601,"payment_method_slug":"mobile_money","total_amount":50000,)"
                      R"("phone_number":"+256772100200"})")
        << "prompt";
    // Same route and amount as the row before, but for member 602, whose annual fee is unpaid. The
    // refusal is thus down to the member and not to a malformed request.
    QTest::newRow("check-in refused for the annual fee")
        << "gaming_sessions/initiate-payment"
        << QByteArray(R"({"business_id":6,"business_user_id":602,"payment_method_slug":"mobile_money","total_amount":50000,)"
                      R"("phone_number":"+256701300400"})")
        << "refused";
    // This route takes the method as a number: with 1 the answer names a payment under data.id,
    // and with 2 and a payer's phone, in the next row, it is a prompt.
    QTest::newRow("custom order in cash")
        << "custom_order_payments/record"
        << QByteArray(R"({"custom_order_id":51,"business_id":1,"amount":30000,"payment_method_id":1})") << "made data.id";
    QTest::newRow("custom order by mobile money")
        << "custom_order_payments/record"
        << QByteArray(R"({"custom_order_id":51,"business_id":1,"amount":30000,"payment_method_id":2,"payer_phone":"+256772123456"})")
        << "prompt";
}

// Over loopback to the sample back end, each write under a key of its own.
void TestWriteAnswers::sampleAnswersNameWhatTheyMade() {
    QFETCH(QString, route);
    QFETCH(QByteArray, body);
    QFETCH(QString, reading);
    // A fresh back end for each row keeps one row's fee or check-in from changing the answer to
    // the next.
    demo::SampleBackend backend;
    QVERIFY(backend.start());
    testsupport::SampleClient c{backend.rest().baseUrl()};
    QVERIFY(c.signIn());
    int code = 0;
    const Json answer = c.call("POST", route, Json::parse(body.toStdString()), &code);
    // A discarded value means the answer was not JSON at all, which is reported here by route
    // before anything tries to read it.
    QVERIFY2(!answer.is_discarded(), qPrintable(route));
    const auto r = ApiResponse::fromValues(code, std::nullopt, std::make_shared<const Json>(answer));
    QVERIFY(r.has_value());
    // The route goes in with the answer because the place where a made record is named differs by
    // route, such as order.id for a sale and gaming_session_id for a check-in.
    const ActionKey::Answer read = ActionKey::read(route, *r);
    QVERIFY2(said(read) == reading, qPrintable(said(read) + QStringLiteral(" for ") + QString::fromStdString(answer.dump())));
    // Settled means that nothing more is to be waited for, so a refusal counts as settled just as
    // a made record does. Only the prompt rows expect false.
    QCOMPARE(read.settled(), reading != QLatin1String("prompt"));
    // The reading proves which path matched; this proves that a usable id was found there too.
    if (reading.startsWith(QLatin1String("made"))) QVERIFY(!read.recordId().isEmpty());
}

void TestWriteAnswers::checkAgainSettlesALostAnswer_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("paymentStatus");  // of the prompt the answer names
    // The expected Check is carried as an int and compared as one, so the enum needs no
    // registration with Qt's meta types.
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");  // what the check says, in part
    // The id 77 ties three places together: this prompt, the status route the fake answers, and
    // the payment id expected on a record that stays open.
    const QByteArray prompt = R"({"message":"Payment prompt sent","payment_id":77})";
    // An empty paymentStatus also says that the status route must not be asked. The amount,
    // currency and method in the expected words come from what the test records before it posts,
    // not from this answer, which holds none of them.
    QTest::newRow("cash fee") << "business_users/initiate-membership-payment" << 201
                              << QByteArray(R"({"message":"Recorded","business_user":{"user_id":42}})") << "" << int(Check::made)
                              << "UGX 150,000.00 in cash at ";
    QTest::newRow("cash check-in") << "gaming_sessions/create-with-instant-payment" << 201
                                   << QByteArray(R"({"message":"Gaming session created","gaming_session_id":713})") << ""
                                   << int(Check::made) << " went through.";
    // The serving till names the sale it holds by its provisional id.
    QTest::newRow("a client till's sale answered by the serving till")
        << "orders/create" << 200
        << QByteArray(R"({"success":true,"data":{"local_id":4,"provisional_id":"PRV-7-order-abc","local_order_number":"L-0004",)"
                      R"("order":{"business_id":7}}})")
        << "" << int(Check::made) << " went through.";
    QTest::newRow("mobile-money check-in, paid") << "gaming_sessions/initiate-payment" << 201 << prompt << "successful"
                                                 << int(Check::made) << " by mobile money at ";
    // The reason in the expected words comes from the status read, where the fake adds it for
    // "failed" alone. The prompt's own answer is the same as in the paid row.
    QTest::newRow("mobile-money check-in, declined") << "gaming_sessions/initiate-payment" << 201 << prompt << "failed"
                                                     << int(Check::failed) << "did not go through: The payer declined";
    QTest::newRow("mobile-money check-in, waiting") << "gaming_sessions/initiate-payment" << 201 << prompt << "pending"
                                                    << int(Check::open) << "waiting for the payer to approve it";
    // A refusal on the second try settles the payment as failed, and the back end's message has to
    // reach the words shown.
    QTest::newRow("refused check-in")
        << "gaming_sessions/initiate-payment" << 403
        << QByteArray(R"({"message":"Annual subscription must be paid before checking in","error_code":"ANNUAL_SUB_REQUIRED"})") << ""
        << int(Check::failed) << "did not go through: Annual subscription must be paid before checking in";
    // A success status is not enough: with no id in the body nothing proves that a record was
    // made, so the payment stays unconfirmed.
    QTest::newRow("a 2xx that names nothing") << "gaming_sessions/create-with-instant-payment" << 201
                                              << QByteArray(R"({"message":"ok"})") << "" << int(Check::unknown)
                                              << "is still not confirmed";
}

void TestWriteAnswers::checkAgainSettlesALostAnswer() {
    QFETCH(QString, route);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, paymentStatus);
    QFETCH(int, result);
    QFETCH(QString, text);
    testsupport::TempEnvironment env;
    testsupport::FakeBackend backend;
    QVERIFY(backend.start());
    // The address must be in the environment before the settings are reloaded, or the app would go
    // on using the one it read earlier.
    env.set("TAVU_API_BASE_URL", backend.baseUrl().toUtf8());
    app::AppSettings::reload();
    QVERIFY(app::PrefsService::init());
    QVERIFY(app::DatabaseHelper::instance().openPath(env.root() + "/answers.db").ok());
    // The instance is shared by the whole process and outlives a row, so it is reloaded once this
    // row's own preferences and database are open.
    UnsettledPayments::instance().reload();
    // A failed QVERIFY returns from the function at once, so the closing hangs on a scope guard.
    // Being declared after the environment and the back end, it runs before either is destroyed.
    auto closing = qScopeGuard([] {
        UnsettledPayments::instance().reload();
        app::DatabaseHelper::instance().close();
        app::PrefsService::close();
    });

    int calls = 0;
    backend.on("POST", route, [&](const testsupport::RecordedRequest&) {
        CannedResponse a = CannedResponse::raw(answer, status, "application/json");
        // The comparison comes before the assignment: the first call makes calls 1 and drops the
        // connection, the second makes it 2 and lets the same answer through.
        a.dropConnection = ++calls == 1;  // handled, but its answer is lost
        return a;
    });
    backend.on("GET", "payments/77/status", [&](const testsupport::RecordedRequest&) {
        Json body{{"status", paymentStatus.toStdString()}};
        if (paymentStatus == "failed") body["reason_for_failure"] = "The payer declined";
        return CannedResponse::json(body);
    });
    // The same subject serves each row whatever its route: it is the handle by which the record is
    // shown, keyed, found and checked again.
    const PaymentSubject s = PaymentSubject::of(7, QStringLiteral("check_in"), QStringLiteral("member 81"));
    const bool mobile = route == QLatin1String("gaming_sessions/initiate-payment");
    // The payment is recorded before the post, as the key dereferenced below is looked up by this
    // subject. The method is kept here too, and the check's words name it later.
    UnsettledPayments::instance().show(s, 150000, QStringLiteral("UGX"), mobile ? QStringLiteral("mobile_money") : QStringLiteral("cash"));
    {
        // The owner lives only for this block, so the first request's owner is gone before the
        // check starts, as when a screen has been closed.
        QObject owner;
        bool heard = false;
        ActionKey::post(&owner, route, Json{{"business_id", 7}, {"business_user_id", 81}, {"total_amount", 150000}},
                        *UnsettledPayments::keyFor(s), [&heard](const ApiResponse&) { heard = true; });
        QTRY_VERIFY(heard);
    }
    // A lost answer says nothing about the money, so the record must still be there to check.
    QVERIFY(UnsettledPayments::instance().find(s).has_value());

    std::optional<UnsettledPayments::CheckAnswer> checked;
    // Only the subject is handed over. The route, the body and the key of the repeated request
    // must come from what the first post left behind.
    UnsettledPayments::instance().checkAgain(this, s, [&checked](const UnsettledPayments::CheckAnswer& a) { checked = a; });
    QTRY_VERIFY(checked.has_value());
    QCOMPARE(int(checked->result), result);
    const QString words = UnsettledPayments::checkText(*checked);
    QVERIFY2(words.contains(text), qPrintable(words));
    // The earlier payment's own amount, whatever a screen shows now.
    QCOMPARE(checked->amount().value_or(0), 150000.0);
    // Two requests: the one whose answer was lost and the one repeat. A third would mean that a
    // check sends more than it should.
    QCOMPARE(backend.requestsTo(route).size(), 2);
    // The same key on both is what lets a back end recognise the repeat as the same payment and
    // not take the money twice.
    QCOMPARE(backend.requestsTo(route).last().header("Idempotency-Key"), backend.requestsTo(route).first().header("Idempotency-Key"));
    QCOMPARE(backend.requestsTo("payments/77/status").size(), paymentStatus.isEmpty() ? 0 : 1);
    // Made and failed are final and clear the record and its pending key. Unknown and open keep
    // both, so that a later check can go on from them.
    const bool stays = result == int(Check::unknown) || result == int(Check::open);
    const auto earlier = UnsettledPayments::instance().find(s);
    QCOMPARE(earlier.has_value(), stays);
    QCOMPARE(UnsettledPayments::keyFor(s)->pending(), stays);
    // A prompt that still waits is kept with its payment: the next check reads its status only.
    if (result == int(Check::open)) QCOMPARE(earlier->paymentId.value_or(0), int64_t(77));
}

TAVU_TEST_MAIN(TestWriteAnswers)
}  // namespace test_write_answers

#include "test_write_answers.moc"
