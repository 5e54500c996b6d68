// Every mobile-money prompt the sample back end starts is followed as a
// phone answers it: "pending" twice, then "successful", so the program's
// wait shows in the demo whichever screen started the payment. A card sale
// waits for its bank: pending for the back end's delay, then the outcome it
// was started with, and its order follows.

#include "sample_backend.h"
#include "support/qtest_kit.h"
#include "support/sample_client.h"


namespace test_sample_payment_status {
using Json = demo::SampleBackend::Json;

using Client = testsupport::SampleClient;


// Ids may arrive as a JSON string or an integer, and 5001 and "5001" both give the text 5001.
// Anything else gives an empty string, including the null Json() that callers pass as the default
// for a missing key, so an empty text means that no usable id was answered.
std::string idText(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    return {};
}

class TestSamplePaymentStatus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The four rows start a payment through four different routes, and all are held to the same
    // sequence of answers.
    void promptsWaitForThePhone_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("member's fee") << "business_users/initiate-membership-payment"
                                      << QByteArray(R"({"business_id":1,"user_id":800,"amount":150000,"phone_number":"+256772123456"})");
        // The order travels inside "order_data". Its figures agree with each other: 2 units at
        // 1000 give the 2000 that stands in sub_total, grand_total and the outer amount.
        QTest::newRow("sale") << "orders/initiate-payment"
                              << QByteArray(R"({"business_id":1,"phone_number":"+256772123456","amount":2000,"order_data":)"
                                            R"({"payment_method_slug":"mobile_money","business_id":1,"sub_total":2000,"grand_total":2000,)"
                                            R"("products":[{"business_price_id":300,"quantity":2,"price":1000}]}})");
        QTest::newRow("custom order") << "custom_order_payments/record"
                                      << QByteArray(R"({"custom_order_id":51,"business_id":1,"amount":50000,"payment_method_id":2,)"
                                                    R"("payer_phone":"+256772123456"})");
        QTest::newRow("check-in") << "gaming_sessions/initiate-payment"
                                  << QByteArray(R"({"business_id":6,"business_user_id":601,"payment_method_slug":"mobile_money",)"
                                                R"("total_amount":50000,"phone_number":"+256772100200"})");
    }
    void promptsWaitForThePhone() {
        QFETCH(QString, route);
        QFETCH(QByteArray, body);
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        // Each call() writes its HTTP status here, so a check of code has to follow its own call
        // before another one overwrites it.
        int code = 0;

        const Json started = c.call("POST", route, Json::parse(body.toStdString()), &code);
        QCOMPARE(code, 201);
        // A missing "payment_id" becomes a null value and then an empty text, so the next check
        // fails with the whole answer printed.
        const std::string id = idText(started.value("payment_id", Json()));
        QVERIFY2(!id.empty(), started.dump().c_str());
        const QString status = QStringLiteral("payments/%1/status").arg(QString::fromStdString(id));
        QStringList answers;
        // There is no wait between the checks, so it is their number that moves the prompt on. The
        // third must be the first "successful", and the fourth shows that the status stays there.
        for (int i = 0; i < 4; ++i) {
            const Json s = c.call("GET", status, Json(), &code);
            QCOMPARE(code, 200);
            answers << QString::fromStdString(s.value("status", std::string()));
        }
        QCOMPARE(answers, QStringList({"pending", "pending", "successful", "successful"}));

        // A sale is paid once the phone approved it, not before.
        if (route == QLatin1String("orders/initiate-payment")) {
            // This has to come after the loop: the order reads "completed" only because the checks
            // above have already reached "successful".
            const Json order = c.call("GET", "orders/get_this_order?order_id=" + QString::fromStdString(idText(started["order_id"])),
                                      Json(), &code);
            QCOMPARE(code, 200);
            QCOMPARE(QString::fromStdString(order.value("status", std::string())), QStringLiteral("completed"));
        }
    }

    // The sale takes 2 of 120 units, so 118 are left from the moment it is made, even while the
    // payment is pending. Only a failed payment gives them back, which returns the stock to 120.
    void cardSalesEndAsTold_data() {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QString>("payment");  // the status after the delay
        QTest::addColumn<QString>("order");
        QTest::addColumn<double>("stockAfter");  // of the mineral water, 120 before
        QTest::addColumn<QString>("then");  // how cards end, set after the first check
        QTest::newRow("successful") << "successful" << 0 << "successful" << "completed" << 118.0 << "";
        QTest::newRow("failed") << "failed" << 0 << "failed" << "failed" << 120.0 << "";
        // With "never", all three checks answer "pending", and the 2 units stay taken.
        QTest::newRow("never") << "never" << 0 << "pending" << "pending" << 118.0 << "";
        // An hour's delay cannot pass during the test, so the sale is still pending although its
        // outcome is "successful".
        QTest::newRow("before the delay") << "successful" << 3600000 << "pending" << "pending" << 118.0 << "";
        // This row and the next change the outcome of a sale that is already waiting: the first
        // check must still say "pending", and the later ones must follow the new outcome.
        QTest::newRow("never, then successful") << "never" << 0 << "successful" << "completed" << 118.0 << "successful";
        QTest::newRow("never, then failed") << "never" << 0 << "failed" << "failed" << 120.0 << "failed";
    }
    void cardSalesEndAsTold() {
        QFETCH(QString, outcome);
        QFETCH(int, delayMs);
        QFETCH(QString, payment);
        QFETCH(QString, order);
        QFETCH(double, stockAfter);
        QFETCH(QString, then);
        demo::SampleBackend backend;
        // The result of cardOutcomeOf is dereferenced unchecked, so the data rows may use only
        // outcome names it knows.
        backend.setCardOutcome(*demo::cardOutcomeOf(outcome), delayMs);
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        int code = 0;
        // The extra braces around the product make "products" an array holding one object. With
        // one pair fewer, the three key and value pairs would become a plain object instead of a
        // list of lines.
        const Json sale{{"business_id", 1}, {"saved_card_id", 31}, {"sub_total", 2000}, {"grand_total", 2000},
                        {"business_user_ids", {900}}, {"products", {{{"business_price_id", 300}, {"quantity", 2}, {"price", 1000}}}}};
        const Json started = c.call("POST", "orders/create", sale, &code, "card-sale");
        QCOMPARE(code, 201);
        const std::string id = idText(started.value("payment_id", Json()));
        const std::string orderId = idText(started.value("order_id", Json()));
        QVERIFY2(!id.empty() && !orderId.empty(), started.dump().c_str());
        // Fetches the order anew at each use and also overwrites code.
        auto orderNow = [&] {
            return c.call("GET", "orders/get_this_order?order_id=" + QString::fromStdString(orderId), Json(), &code);
        };
        // Holds in every row, even with a delay of 0: neither making the sale nor reading its
        // order settles it. That happens when the payment's status is asked for below.
        QCOMPARE(QString::fromStdString(orderNow().value("status", std::string())), QStringLiteral("pending"));
        QString last;
        // Only the last answer is compared with the row. With a delay of 0 the first check already
        // settles a "successful" or "failed" sale, and the other two show that the result stays.
        for (int i = 0; i < 3; ++i) {
            last = QString::fromStdString(
                c.call("GET", QStringLiteral("payments/%1/status").arg(QString::fromStdString(id)), Json(), &code)
                    .value("status", std::string()));
            // The switch comes after the first answer, to prove that the sale was still open under
            // "never". Two checks remain to see the new outcome, and the loop adds no wait before
            // them.
            if (i == 0 && !then.isEmpty()) {
                QCOMPARE(last, QStringLiteral("pending"));
                backend.setCardOutcome(*demo::cardOutcomeOf(then), demo::SampleBackend::kCardDelayMs);
            }
        }
        QCOMPARE(last, payment);
        const Json o = orderNow();
        QCOMPARE(QString::fromStdString(o.value("status", std::string())), order);
        // The request named no payment method, only a saved card, and the order must still list
        // its payment as "bank_card".
        QCOMPARE(QString::fromStdString(o["payments"][0]["payment_method"].value("slug", std::string())), QStringLiteral("bank_card"));
        QCOMPARE(o["order_users"][0]["business_user"].value("name", std::string()), std::string("Grace Auma"));
        // The missing-field default of 0 matches neither 118 nor 120, so an answer without
        // "quantity" fails too.
        const Json listing = c.call("GET", "business_prices/fetch_this_one?id=300", Json(), &code);
        QCOMPARE(listing.value("quantity", 0.0), stockAfter);
    }

    // A sale paid while it is made: the order comes from "order_data" as
    // checkout sends it, with its own number, lines and customer; its
    // payment settles that order, never another one, and the orders list
    // names its method. Each way to pay ends as the till reads it.
    void aSalePaidWhileMadeIsItsOwnOrder_data() {
        // Cash and external payments complete the order at once, while mobile money and card leave
        // it pending until the payment is checked. An empty slug makes the request carry a phone
        // number instead of a method.
        QTest::addColumn<QString>("slug");     // beside the order; "" = mobile money
        QTest::addColumn<QString>("method");   // the order's payment method
        QTest::addColumn<QString>("before");   // the order's status before any check
        QTest::newRow("mobile money") << "" << "mobile_money" << "pending";
        QTest::newRow("cash") << "cash" << "cash" << "completed";
        QTest::newRow("external") << "external_payment" << "external_payment" << "completed";
        QTest::newRow("card") << "bank_card" << "bank_card" << "pending";
    }
    void aSalePaidWhileMadeIsItsOwnOrder() {
        QFETCH(QString, slug);
        QFETCH(QString, method);
        QFETCH(QString, before);
        demo::SampleBackend backend;
        // Matters to the card row only: with no delay, its payment can finish within the few
        // checks below.
        backend.setCardOutcome(demo::CardOutcome::successful, 0);
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        int code = 0;
        // Order 5001 belongs to the sample history. It is read before the sale so that its status
        // and payments can be compared at the end.
        const Json seededBefore = c.call("GET", "orders/get_this_order?order_id=5001", Json(), &code);
        // The order data says "mobile_money" in every row and "cash" as its source. The cash,
        // external and card rows therefore show that the method given beside the order decides,
        // not the one inside it.
        const Json data{{"payment_method_slug", "mobile_money"}, {"sub_total", 3500}, {"discount", nullptr}, {"business_id", 1},
                        {"products", {{{"business_price_id", 301}, {"quantity", 1}, {"price", 3500}}}},
                        {"business_user_ids", {900}}, {"grand_total", 3500}, {"order_source", "cash"}};
        Json ask{{"business_id", 1}, {"amount", 3500}, {"order_data", data}};
        if (slug.isEmpty()) ask["phone_number"] = "+256772123456";
        else ask["payment_method_slug"] = slug.toStdString();
        // A card sale names the saved card as well as the method.
        if (slug == "bank_card") ask["saved_card_id"] = 31;
        const Json started = c.call("POST", "orders/initiate-payment", ask, &code, "sale-" + slug.toLatin1());
        QVERIFY2(code == 200 || code == 201, started.dump().c_str());
        const std::string orderId = idText(started.value("order_id", Json()));
        // The sale must get an order of its own and not be attached to the sample order 5001.
        QVERIFY2(!orderId.empty() && orderId != "5001", started.dump().c_str());
        auto order = [&] { return c.call("GET", "orders/get_this_order?order_id=" + QString::fromStdString(orderId), Json(), &code); };
        Json o = order();
        QCOMPARE(code, 200);
        QCOMPARE(QString::fromStdString(o.value("status", std::string())), before);
        // One line with listing 301 shows that the order was built from the data sent, not copied
        // from a sample order.
        QCOMPARE(o["order_products"].size(), size_t(1));
        QCOMPARE(o["order_products"][0]["business_price_id"], Json(301));
        QCOMPARE(o["order_users"][0]["business_user"].value("name", std::string()), std::string("Grace Auma"));
        QCOMPARE(QString::fromStdString(o["payments"][0]["payment_method"].value("slug", std::string())), method);
        // Only an answer with a payment id is followed. A row without one has to be completed
        // already, because the check after this block expects "completed" from every row.
        if (started.contains("payment_id")) {
            const QString status = QStringLiteral("payments/%1/status").arg(QString::fromStdString(idText(started["payment_id"])));
            Json s;
            // Three is the fewest checks that bring mobile money to its end: "pending", "pending",
            // "successful".
            for (int i = 0; i < 3; ++i) s = c.call("GET", status, Json(), &code);
            QCOMPARE(QString::fromStdString(s.value("status", std::string())), QStringLiteral("successful"));
            // Ties the payment to the order made with it, so settling some other order would be
            // noticed.
            QCOMPARE(idText(s.value("order_id", Json())), orderId);
        }
        o = order();
        QCOMPARE(QString::fromStdString(o.value("status", std::string())), QStringLiteral("completed"));
        // The list shows it first, with its method; the sample history is untouched.
        const Json list = c.call("POST", "orders/list", {{"business_id", 1}, {"status", "all"}, {"page", 1}, {"per_page", 10}}, &code);
        QCOMPARE(idText(list["data"][0]["id"]), orderId);
        QCOMPARE(QString::fromStdString(list["data"][0]["payments"][0]["payment_method"].value("slug", std::string())), method);
        const Json seeded = c.call("GET", "orders/get_this_order?order_id=5001", Json(), &code);
        QCOMPARE(seeded["status"], seededBefore["status"]);
        QCOMPARE(seeded.value("payments", Json()), seededBefore.value("payments", Json()));
    }

    // Without the order beside it nothing is made or paid.
    void aSaleWithoutItsOrderIsRefused() {
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        int code = 0;
        // Here the product line stands at the top level and there is no "order_data", which is
        // what makes the request incomplete despite its amount and phone number.
        const Json top{{"business_id", 1}, {"phone_number", "+256772123456"}, {"amount", 1000},
                       {"products", {{{"business_price_id", 300}, {"quantity", 1}, {"price", 1000}}}}};
        const Json refused = c.call("POST", "orders/initiate-payment", top, &code);
        QCOMPARE(code, 422);
        QVERIFY(!refused.contains("payment_id"));
        const Json list = c.call("POST", "orders/list", {{"business_id", 1}, {"status", "all"}}, &code);
        // A new order would head the list, as the test above expects of its sale. Finding 5000
        // there shows that the refused request left no order behind.
        QCOMPARE(idText(list["data"][0]["id"]), std::string("5000"));
        // Paying an order that does not exist names none.
        c.call("POST", "orders/pay-for-order", {{"business_id", 1}, {"order_id", 777}, {"payment_method_slug", "cash"}}, &code);
        QCOMPARE(code, 404);
    }

    // Two prompts are followed apart: the second starts at "pending".
    void eachPromptHasItsOwnAnswers() {
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        int code = 0;
        // No phone number is sent here, unlike in the membership row above, and a payment id is
        // still expected.
        const Json fee{{"business_id", 1}, {"user_id", 800}, {"amount", 150000}};
        const std::string first = idText(c.call("POST", "business_users/initiate-membership-payment", fee, &code)["payment_id"]);
        // Three checks take the first prompt to "successful". If the count were shared between
        // prompts, the second would start there too instead of at "pending".
        for (int i = 0; i < 3; ++i) c.call("GET", QStringLiteral("payments/%1/status").arg(QString::fromStdString(first)), Json(), &code);
        const std::string second = idText(c.call("POST", "business_users/initiate-membership-payment", fee, &code)["payment_id"]);
        // Two answers without an id would both read as empty text, so this check fails for them as
        // well.
        QVERIFY(second != first);
        const Json s = c.call("GET", QStringLiteral("payments/%1/status").arg(QString::fromStdString(second)), Json(), &code);
        QCOMPARE(QString::fromStdString(s.value("status", std::string())), QStringLiteral("pending"));
    }
};

TAVU_TEST_MAIN(TestSamplePaymentStatus)
}  // namespace test_sample_payment_status

#include "test_sample_payment_status.moc"
