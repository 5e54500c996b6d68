// The sample back end keeps what the program makes: in its lists while it
// runs, across a restart with its state file, and once per Idempotency-Key;
// its figures follow the sales, counts and invoices made, and every sample
// business answers its home's figures.

#include "sample_backend.h"
#include "support/qtest_kit.h"
#include "support/sample_client.h"

#include <QDate>
#include <QSet>
#include <QTemporaryDir>

#include <memory>
#include <tuple>

namespace test_sample_backend {
using Json = demo::SampleBackend::Json;

using Client = testsupport::SampleClient;


// Collects the product names of one page of listings, in page order. Missing keys fall back to an
// empty list or an empty string, so a page without "data" fails a later contains() check rather
// than stopping inside the helper.
QStringList names(const Json& page) {
    QStringList out;
    for (const Json& l : page.value("data", Json::array()))
        out << QString::fromStdString(l.value("product", Json::object()).value("name", std::string()));
    return out;
}

// One line of 2 at 1,000 gives the 2,000 in both totals. In the braces, a list whose elements are
// all pairs starting with a string becomes an object, and the extra pair around it makes
// "products" an array of one line. Dropping that pair would send an object where a list is meant.
// The constant is shared by several tests, so a test that needs another sale copies it first.
const Json kSale{{"payment_method_slug", "cash"}, {"sub_total", 2000}, {"business_id", 1},
                 {"products", {{{"business_price_id", 300}, {"quantity", 2}, {"price", 1000}}}}, {"grand_total", 2000}};

// Qt Test runs the private slots one by one, and a slot ending in _data fills the rows for the
// slot of the same name. Each test starts a back end of its own, so sales, balances and
// Idempotency-Keys of one test do not reach the next, and a test can be run alone.
class TestSampleBackend : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsWhatIsMade() {
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        int code = 0;
        // The price goes as text and the category as a list of one, since {51} becomes the array
        // [51]. The category matters below: the listing must appear both in the whole list and in
        // the list narrowed to category 51.
        c.call("POST", "products/create",
               {{"price", "4500"}, {"business_id", 1}, {"unit", "Pieces"}, {"track_inventory", false},
                {"category_ids", {51}}, {"name", "Ginger biscuits"}},
               &code, "listing-1");
        QCOMPARE(code, 201);
        const Json listings = c.call("POST", "business_prices/list", {{"business_id", 1}, {"page", 1}});
        QVERIFY2(names(listings).contains("Ginger biscuits"), listings.dump().c_str());
        const Json snacks = c.call("POST", "business_prices/list", {{"business_id", 1}, {"page", 1}, {"category_id", 51}});
        QVERIFY(names(snacks).contains("Ginger biscuits"));

        const Json first = c.call("POST", "orders/create", kSale, &code, "sale-1");
        QCOMPARE(code, 201);
        // The same body under the same key must give back the whole first answer, order id
        // included. A second order would differ in its id at least.
        const Json again = c.call("POST", "orders/create", kSale, &code, "sale-1");
        QCOMPARE(again, first);
        // The newest order comes first, so row 0 is the sale just made. Row 1 being the first of
        // the sample history shows that the repeated upload added no row between them.
        const Json orders = c.call("POST", "orders/list", {{"business_id", 1}, {"status", "all"}, {"page", 1}});
        QCOMPARE(orders["data"][0]["id"], first["order"]["id"]);
        QCOMPARE(orders["data"][1]["order_number"], Json("SS-5000"));  // one made, then the sample history
        QCOMPARE(orders["data"][0]["status"], Json("completed"));
    }

    // A listing deleted by its owner is no longer sold: a sale naming it is
    // refused with the line it names, and nothing is made of it.
    void refusesASaleOfADeletedListing() {
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        int code = 0;
        // Listing 303 is deleted through the owner's own call, and the list is read again to see
        // it gone before a sale tries to name it.
        c.call("POST", "business_prices/delete_this_price", {{"business_price_id", 303}}, &code);
        QCOMPARE(code, 200);
        QVERIFY(!names(c.call("POST", "business_prices/list", {{"business_id", 1}, {"page", 1}})).contains("Salted crisps 50 g"));
        // Reads the first page of orders afresh at each call, so the same request serves for the
        // state before and after the refused sale.
        const auto orders = [&] { return c.call("POST", "orders/list", {{"business_id", 1}, {"status", "all"}, {"page", 1}})["data"]; };
        const Json before = orders();
        // A copy is changed, because the shared sale is sent unchanged further down. The added
        // line comes second and list positions count from 0, which is why the refusal speaks of
        // products.1.
        Json sale = kSale;
        sale["products"].push_back({{"business_price_id", 303}, {"quantity", 1}, {"price", 2500}});
        const Json refused = c.call("POST", "orders/create", sale, &code, "sale-deleted");
        QCOMPARE(code, 422);
        QCOMPARE(refused["message"], Json("The selected products.1.business_price_id is invalid."));
        // The whole page is compared and not just its length, so neither a new order nor a change
        // to an existing one goes unnoticed.
        QCOMPARE(orders(), before);
        // The sale without the deleted listing still goes through, which ties the refusal to the
        // added line and not to the rest of the sale. It carries a new key so that it counts as a
        // request of its own.
        c.call("POST", "orders/create", kSale, &code, "sale-kept");
        QCOMPARE(code, 201);
    }

    // A computer paired again (a desk made a kiosk) keeps one row, and only
    // its newest pairing signs in.
    void aComputerPairedAgainKeepsOneRow() {
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        // Pairs the same device_uuid under the given mode and returns the terminal's access token,
        // or an empty string when the answer is not 200. The mode is part of the key: "pair-pos"
        // and "pair-kiosk" are two requests, whereas one shared key would have the second pairing
        // answered as a repeat of the first.
        auto pair = [&](const char* mode, const char* name) {
            int code = 0;
            const Json answer = c.call("POST", "connected-devices/pair",
                                       {{"device_uuid", "pc-1"}, {"platform", "linux"}, {"mode", mode},
                                        {"device_name", name}, {"business_ids", {1}}, {"paired_by_user_id", 1}},
                                       &code, QByteArray("pair-") + mode);
            return code == 200 ? answer["data"]["terminal_user"].value("access_token", std::string()) : std::string();
        };
        const std::string first = pair("pos", "Front Till");
        const std::string second = pair("kiosk", "Front Kiosk");
        // Both tokens must be there and differ before they are tried. With an empty first token,
        // the 401 expected at the end would say nothing about an older pairing being replaced.
        QVERIFY(!first.empty() && !second.empty() && first != second);
        const Json list = c.call("GET", "connected-devices/list?business_id=1");
        // Two pairings of one device leave one row, and that row carries the mode and name of the
        // second.
        QCOMPARE(list["data"].size(), size_t(1));
        QCOMPARE(list["data"][0]["mode"], Json("kiosk"));
        QCOMPARE(list["data"][0]["device_name"], Json("Front Kiosk"));
        // Sends a heartbeat as the terminal itself, through a client that carries the given token
        // instead of the owner's sign-in, and returns the status code.
        auto beat = [&](const std::string& token) {
            Client terminal{backend.rest().baseUrl(), QByteArray::fromStdString(token)};
            int code = 0;
            terminal.call("POST", "connected-devices/heartbeat", {{"device_uuid", "pc-1"}}, &code);
            return code;
        };
        // The newer token is tried first and accepted, so the 401 for the older one cannot come
        // from the heartbeat call failing for every terminal.
        QCOMPARE(beat(second), 200);
        QCOMPARE(beat(first), 401);
    }

    // The rows cover text with digits in the middle, a number below zero, no text at all, and a
    // decimal that has to be accepted. "abc12x" would slip through a check that only looked for
    // some digits.
    void refusesPricesThatAreNotNumbers_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("status");
        QTest::newRow("letters") << "abc12x" << 422;
        QTest::newRow("negative") << "-500" << 422;
        QTest::newRow("empty") << "" << 422;
        QTest::newRow("decimal") << "1500.50" << 201;
    }
    void refusesPricesThatAreNotNumbers() {
        QFETCH(QString, price);
        QFETCH(int, status);
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        int code = 0;
        // The price is sent as a JSON string, not as a number, so it is the back end's reading of
        // the text that is tested. The row's tag goes into the key to keep the rows' requests
        // apart.
        c.call("POST", "products/create", {{"price", price.toStdString()}, {"business_id", 1}, {"name", "Tea"}}, &code,
               QByteArray("listing-") + QTest::currentDataTag());
        QCOMPARE(code, status);
    }

    void restartsWithItsStateFile() {
        QTemporaryDir dir;
        const QString file = dir.filePath("state.json");
        QString error;
        QByteArray bearer;
        Json sale;
        QList<quint16> ports;
        {
            // Held by a pointer inside a block so that the first back end is destroyed at the
            // block's end. Only then are its ports free for the second one, which is expected to
            // listen on the same ones.
            auto backend = std::make_unique<demo::SampleBackend>();
            // The state file is named before start(), here and for the second run, so that the
            // kept state and ports are known by the time the server begins to listen.
            QVERIFY2(backend->useStateFile(file, &error), qPrintable(error));
            QVERIFY(backend->start());
            ports = testsupport::listeningPorts(*backend);
            Client c{backend->rest().baseUrl()};
            QVERIFY(c.signIn());
            // The bearer is kept for after the restart, where a client uses it without signing in
            // again.
            bearer = c.bearer;
            c.call("POST", "products/create", {{"price", "800"}, {"business_id", 1}, {"name", "Chapati"}}, nullptr, "listing-2");
            // The full answer is kept and not just its id, because the same upload after the
            // restart must be answered with exactly this.
            sale = c.call("POST", "orders/create", kSale, nullptr, "sale-2");
            c.call("POST", "held_receipts/create",
                   {{"business_id", 1}, {"business_user_id", 11}, {"grand_total", 1000},
                    {"products", {{{"business_price_id", 300}, {"quantity", 1}, {"price", 1000}}}}},
                   nullptr, "held-1");
            QTest::qWait(20);  // the state is written once each answer is out
        }
        // The file must be readable by its owner and not by other users of the computer, as it
        // holds what keeps a sign-in working across the restart.
        QVERIFY(QFile(file).permissions() & QFileDevice::ReadOwner);
        QVERIFY(!(QFile(file).permissions() & QFileDevice::ReadOther));
        // The file keeps the payments' next id; a run whose payments went
        // further than this process's is taken as the start of new ones.
        Json kept;
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            kept = Json::parse(f.readAll().toStdString());
        }
        QVERIFY(kept["next"]["payment"].get<int>() >= demo::nextSamplePaymentId());
        // The payment counter is read through a free function and belongs to the process, so a
        // second back end in this test could continue it without looking at the file. Writing an
        // id 250 further on makes the two cases differ: with 1,010 in the process, the file would
        // say 1,260, and only a back end that reads the file starts there.
        const int ahead = demo::nextSamplePaymentId() + 250;
        kept["next"]["payment"] = ahead;
        {
            // The block closes the file when it ends, which writes out what is still buffered
            // before the second back end reads it. Truncate keeps the tail of a longer old text
            // from staying behind the new one.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray::fromStdString(kept.dump()));
        }

        demo::SampleBackend again;
        QVERIFY2(again.useStateFile(file, &error), qPrintable(error));
        QVERIFY(again.start());
        QVERIFY(testsupport::tookItsPortsBack(again, ports));  // a program still running finds it again
        // Takes the bearer of the first run and never calls signIn(), so a 200 below means that
        // the sign-in itself was kept.
        Client c{again.rest().baseUrl(), bearer};
        int code = 0;
        const Json businesses = c.call("GET", "business/list", Json(), &code);
        QCOMPARE(code, 200);  // the same sign-in
        QVERIFY(!businesses.empty());
        QVERIFY(names(c.call("POST", "business_prices/list", {{"business_id", 1}, {"page", 1}})).contains("Chapati"));
        // An upload of the same sale makes no second order.
        QCOMPARE(c.call("POST", "orders/create", kSale, &code, "sale-2"), sale);
        // The equal answer above could still hide a second order, so the list is searched for the
        // sale's id, which must occur exactly once.
        const Json orders = c.call("POST", "orders/list", {{"business_id", 1}, {"status", "all"}, {"page", 1}});
        int made = 0;
        for (const Json& o : orders["data"]) made += o["id"] == sale["order"]["id"] ? 1 : 0;
        QCOMPARE(made, 1);
        const Json held = c.call("POST", "held_receipts/list", {{"business_id", 1}, {"business_user_id", 11}});
        QCOMPARE(held["data"].size(), size_t(1));
        // A payment started after the restart takes an id past the kept
        // ones, and its status answers.
        const Json phone{{"business_id", 1}, {"order_data", kSale}, {"payment_method_slug", "mobile_money"},
                         {"phone_number", "256772123456"}};
        const Json paying = c.call("POST", "orders/initiate-payment", phone, &code, "sale-3");
        QCOMPARE(code, 201);
        // The new payment takes exactly the id written into the file, not merely a larger one.
        // Asking for its status under that id then shows that the payment can be found and is
        // still pending.
        QVERIFY2(paying["payment_id"] == Json(ahead), paying.dump().c_str());
        QCOMPARE(c.call("GET", QStringLiteral("payments/%1/status").arg(ahead), Json(), &code)["status"], Json("pending"));
        QCOMPARE(code, 200);
    }

    // The grid's listings carry the batch tracking their product pages
    // show; a sale from a batch lowers that batch, and the day's margin
    // counts the revenue the day's total counts, an order's discount taken.
    void sellsFromBatchesAndCountsTheMargin() {
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        // The grid's rows are checked one by one against their product pages. The size check
        // before the loop keeps an empty or very short grid from passing with little compared, and
        // the count of 3 after it catches a flag that is the same on both sides but wrong.
        const Json grid = c.post("business_prices/list", {{"business_id", 1}, {"page", 1}});
        QVERIFY(grid["data"].size() > 3);
        int tracked = 0;
        for (const Json& l : grid["data"]) {
            const Json page = c.post("products/product", {{"business_price_id", l["id"]}});
            QCOMPARE(l["use_batch_tracking"], page["business_price"]["use_batch_tracking"]);
            tracked += l["use_batch_tracking"] == Json(true) ? 1 : 0;
        }
        QCOMPARE(tracked, 3);
        // Fetches the batches of listing 301 anew at each call and returns the one with the given
        // number, or a null value when there is none. The is_object() check on the first result
        // catches that null before its fields are read.
        auto lot = [&](const char* number) {
            const Json page = c.call("GET", "inventory_batches?business_price_id=301&page=1");
            for (const Json& b : page["data"])
                if (b["batch_number"] == Json(number)) return b;
            return Json();
        };
        const Json before = lot("LOT-111");
        QVERIFY(before.is_object());
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // The day's figures are read before the sale because the sample history may already have
        // sales today. The checks afterwards look at the difference only.
        const Json dayBefore = c.call("GET", "reports/end_of_day?business_id=1&date=" + today)["data"];
        int code = 0;
        // 2 at 2,000 make 4,000, and the discount of 500 leaves 3,500. The batch entry takes the
        // full 2 of its line from one batch, named by its id and not by its printed number.
        c.call("POST", "orders/create",
               {{"business_id", 1}, {"payment_method_slug", "cash"}, {"sub_total", 4000}, {"discount", 500}, {"grand_total", 3500},
                {"products", {{{"business_price_id", 301}, {"quantity", 2}, {"price", 2000},
                               {"batches", {{{"inventory_batch_id", before["id"]}, {"quantity", 2}}}}}}}},
               &code);
        QCOMPARE(code, 201);
        // The named batch goes down by the 2 sold, while its neighbour stays at 40. Taking stock
        // from whichever batch comes first would fail one of the two checks.
        QCOMPARE(lot("LOT-111")["quantity_remaining"].get<double>(), before["quantity_remaining"].get<double>() - 2);
        QCOMPARE(lot("LOT-110")["quantity_remaining"].get<double>(), 40.0);
        const Json day = c.call("GET", "reports/end_of_day?business_id=1&date=" + today)["data"];
        // Revenue rises by 3,500 and not by 4,000. The margin has to start from that same revenue,
        // otherwise the gross profit would be too high by the discount.
        QCOMPARE(day["summary"]["total_revenue"].get<double>(), dayBefore["summary"]["total_revenue"].get<double>() + 3500);
        const Json& margin = day["margin_analysis"];
        QCOMPARE(margin["has_cost_price_data"], Json(true));
        QCOMPARE(margin["total_revenue"], day["summary"]["total_revenue"]);
        // Gross profit is worked out again from the margin's own revenue and cost, so the three
        // figures have to agree with each other whatever the day's cost is.
        QCOMPARE(margin["gross_profit"].get<double>(), margin["total_revenue"].get<double>() - margin["total_cost"].get<double>());
    }

    // A cash, a wallet and a card sale: each in the orders with its method
    // and customer, the wallet lower by its sale, and the day's end counting
    // all three.
    void salesFollowThroughToTheDay() {
        demo::SampleBackend backend;
        // The card outcome is set before the server starts, so the card sale further down already
        // meets it. This test needs the payment to succeed, since it counts the card sale among
        // the completed ones.
        backend.setCardOutcome(demo::CardOutcome::successful, 0);
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        auto day = [&] { return c.call("GET", "reports/end_of_day?business_id=1&date=" + today)["data"]["summary"]; };
        const Json before = day();
        auto wallet = [&] { return c.call("POST", "wallets/fetch_this_wallet", {{"user_id", 800}})["balance"].get<double>(); };
        const double balance = wallet();
        // Builds a sale of listing 300 at 1,000 a piece, so the quantity follows from the total:
        // 3,000 gives 3. Without a method the sale names a saved card and carries no method slug
        // at all. The flag decides whether the customer is attached or the list of customers is
        // empty.
        auto sale = [](const char* method, double total, bool withGrace) {
            Json s{{"business_id", 1}, {"sub_total", total}, {"grand_total", total},
                   {"business_user_ids", withGrace ? Json::array({900}) : Json::array()},
                   {"products", {{{"business_price_id", 300}, {"quantity", total / 1000}, {"price", 1000}}}}};
            if (method) s["payment_method_slug"] = method;
            else s["saved_card_id"] = 31;
            return s;
        };
        int code = 0;
        c.call("POST", "orders/create", sale("cash", 1000, false), &code, "cash-1");
        QCOMPARE(code, 201);
        c.call("POST", "orders/create", sale("entity_wallet", 2000, true), &code, "wallet-1");
        QCOMPARE(code, 201);
        const Json card = c.call("POST", "orders/create", sale(nullptr, 3000, true), &code, "card-1");
        QCOMPARE(code, 201);
        // The card payment's status is asked for before any list is read, and the order is
        // expected to be completed from then on.
        c.call("GET", QStringLiteral("payments/%1/status").arg(card["payment_id"].get<int>()));
        // More than the wallet may go below its floor: refused, nothing made.
        const Json refused = c.call("POST", "orders/create", sale("entity_wallet", 100000, true), &code, "wallet-2");
        QCOMPARE(code, 422);
        QCOMPARE(refused["message"], Json("Insufficient wallet balance"));

        // Only the 2,000 of the accepted wallet sale are gone. The refused 100,000 must leave no
        // trace in the balance, and the people list has to show the same balance as the wallet's
        // own call.
        QCOMPARE(wallet(), balance - 2000);
        const Json people = c.call("POST", "business_users/list", {{"business_id", 1}, {"page", 1}});
        QCOMPARE(people["data"][0]["wallet"]["balance"].get<double>(), balance - 2000);
        const Json orders = c.call("POST", "orders/list", {{"business_id", 1}, {"status", "all"}, {"page", 1}});
        struct Made { const char* method; const char* customer; int quantity; };
        // Listed newest first, so the reverse of the order in which the sales were made: card,
        // wallet, cash. A null customer means that the order must have no customer attached.
        const Made made[] = {{"bank_card", "Grace Auma", 3}, {"entity_wallet", "Grace Auma", 2}, {"cash", nullptr, 1}};
        for (int i = 0; i < 3; ++i) {
            const Json& o = orders["data"][i];
            QCOMPARE(o["status"], Json("completed"));
            QCOMPARE(o["payments"][0]["payment_method"]["slug"], Json(made[i].method));
            // The quantity was sent as a floating value, 3,000 / 1,000, and is compared with an
            // int. JSON numbers compare by value, so 3.0 equals 3 here.
            QCOMPARE(o["order_products"][0]["quantity"], Json(made[i].quantity));
            if (made[i].customer) QCOMPARE(o["order_users"][0]["business_user"]["name"], Json(made[i].customer));
            else QVERIFY(o["order_users"].empty());
        }
        // The customers report names the people the people list shows, with
        // the sales made for them.
        const Json report = c.call("GET", "reports/customers?business_id=1")["data"]["customers"];
        // The sizes are compared first because the loop then reads both lists by the same index.
        QCOMPARE(report.size(), people["data"].size());
        for (size_t i = 0; i < report.size(); ++i) {
            QCOMPARE(report[i]["name"], people["data"][i]["name"]);
            QCOMPARE(report[i]["wallet_balance"], people["data"][i]["wallet"]["balance"]);
        }
        // The wallet sale and the card sale make 2, and the refused sale is not counted. The next
        // customer bought nothing and must show a count of 0 with a null date, not an empty or
        // invented one.
        QCOMPARE(report[0]["order_count"], Json(2));
        QVERIFY(report[0]["last_order_date"].is_string());
        QCOMPARE(report[1]["order_count"], Json(0));
        QVERIFY(report[1]["last_order_date"].is_null());
        // The payments list leads with the sales' payments.
        const Json payments = c.call("POST", "payments/list", {{"business_id", 1}, {"page", 1}, {"per_page", 10}});
        QCOMPARE(payments["data"][0]["order_id"], orders["data"][0]["id"]);
        QCOMPARE(payments["data"][0]["status"], Json("successful"));
        QCOMPARE(payments["data"][1]["is_entity_wallet_payment"], Json(true));
        QCOMPARE(payments["data"][1]["sender_user"]["name"], Json("Grace Auma"));
        const Json after = day();
        // Three sales of 1,000, 2,000 and 3,000 add 3 orders and 6,000 to the day. The wallet part
        // grows by its 2,000 alone, and the card sale is the one counted under bank.
        QCOMPARE(after["completed"].get<int>(), before["completed"].get<int>() + 3);
        QCOMPARE(after["total_revenue"].get<double>(), before["total_revenue"].get<double>() + 6000);
        QCOMPARE(after["completed_by_entity_wallet_amount"].get<double>(),
                 before["completed_by_entity_wallet_amount"].get<double>() + 2000);
        QCOMPARE(after["completed_by_bank_count"].get<int>(), before["completed_by_bank_count"].get<int>() + 1);

        // The sales report's summary adds up the completed orders of its own
        // order list.
        const QString week = "start_date=" + QDate::currentDate().addDays(-6).toString(Qt::ISODate) + "&end_date=" + today;
        const Json summary = c.call("GET", "reports/sales/detailed?business_id=1&" + week)["data"]["summary"];
        double listed = 0;
        int completed = 0;
        // Walks through all pages of the order list, because the sum needs every completed order
        // of the week and one page holds at most the 100 asked for. The loop ends once the page
        // reaches "last_page", so a list with a single page takes one round.
        for (int page = 1;; ++page) {
            const Json p = c.call("POST", "orders/list",
                                  {{"business_id", 1}, {"start_date", QDate::currentDate().addDays(-6).toString(Qt::ISODate).toStdString()},
                                   {"end_date", today.toStdString()}, {"page", page}, {"per_page", 100}});
            for (const Json& o : p["data"])
                if (o["status"] == Json("completed")) listed += o["grand_total"].get<double>(), ++completed;
            if (page >= p["meta"]["last_page"].get<int>()) break;
        }
        QCOMPARE(summary["total_sales"].get<double>(), listed);
        QCOMPARE(summary["total_orders"].get<int>(), completed);
    }

    // A day with a card payment never confirmed: the sales report of that
    // day and its end-of-day report count the same sales, the order still
    // unpaid in neither; the payments summary counts the payments it adds.
    void theSalesReportCountsAsTheDaysEnd() {
        demo::SampleBackend backend;
        // The opposite outcome to the test before: the card payment is never confirmed, which
        // leaves an order that is made but unpaid.
        backend.setCardOutcome(demo::CardOutcome::never, 0);
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // Returns revenue and order count of the end-of-day report, followed by the same two of
        // the sales report for today alone. Both are fetched together so that a comparison uses
        // figures of the same moment.
        auto figures = [&] {
            const Json day = c.call("GET", "reports/end_of_day?business_id=1&date=" + today)["data"]["summary"];
            const Json sales = c.call("GET", "reports/sales/detailed?business_id=1&start_date=" + today + "&end_date=" + today)["data"]["summary"];
            return std::tuple{day["total_revenue"].get<double>(), day["completed"].get<int>(), sales["total_sales"].get<double>(),
                              sales["total_orders"].get<int>()};
        };
        const auto [dayBefore, completedBefore, salesBefore, ordersBefore] = figures();
        // The two reports must agree on the sample history already. If they differed here, a
        // difference after the sales would say nothing about the unpaid order.
        QCOMPARE(salesBefore, dayBefore);
        QCOMPARE(ordersBefore, completedBefore);
        auto sale = [](const char* method, double total) {
            Json s{{"business_id", 1}, {"sub_total", total}, {"grand_total", total},
                   {"products", {{{"business_price_id", 300}, {"quantity", total / 1000}, {"price", 1000}}}}};
            if (method) s["payment_method_slug"] = method;
            else s["saved_card_id"] = 31;
            return s;
        };
        int code = 0;
        c.call("POST", "orders/create", sale("cash", 2000), &code, "cash-1");
        QCOMPARE(code, 201);
        const Json card = c.call("POST", "orders/create", sale(nullptr, 3000), &code, "card-1");
        QCOMPARE(code, 201);
        QCOMPARE(c.call("GET", QStringLiteral("payments/%1/status").arg(card["payment_id"].get<int>()))["status"], Json("pending"));
        const auto [dayAfter, completedAfter, salesAfter, ordersAfter] = figures();
        // Only the cash sale of 2,000 counts. With the unpaid card sale included, the day would be
        // up by 5,000 and by two orders.
        QCOMPARE(dayAfter, dayBefore + 2000);
        QCOMPARE(completedAfter, completedBefore + 1);
        QCOMPARE(salesAfter, dayAfter);
        QCOMPARE(ordersAfter, completedAfter);

        const Json summary = c.call("POST", "payments/summary", {{"business_id", 1}, {"start_date", today.toStdString()},
                                                                 {"end_date", today.toStdString()}})["data"];
        // Fetches the payments behind the summary for the same day, so the count can be made again
        // by hand. Each paid row adds 1, as a true comparison becomes 1 in the sum.
        const Json listed = c.call("POST", "payments/list", {{"business_id", 1}, {"start_date", today.toStdString()},
                                                             {"end_date", today.toStdString()}, {"per_page", 100}})["data"];
        int paid = 0;
        for (const Json& p : listed) paid += p["status"] == Json("successful") || p["status"] == Json("completed");
        // At least one listed payment must be unpaid. Without this check, a list that left out the
        // pending card payment would match the summary and prove nothing.
        QVERIFY(int(listed.size()) > paid);  // the card's payment is listed, not counted
        QCOMPARE(summary["total_count"].get<int>(), paid);
    }

    // One row for each sample business, with the figures its home should show. The -1 differs by
    // column: for customers it means that any number above 0 will do, for members that the answer
    // must not have the key at all.
    void everyBusinessAnswersItsHomeFigures_data() {
        QTest::addColumn<int>("business");
        QTest::addColumn<int>("products");
        QTest::addColumn<int>("customers");
        QTest::addColumn<int>("services");
        QTest::addColumn<int>("members");  // -1: not a club, no members counted
        QTest::newRow("shop") << 1 << 7 << 3 << 0 << -1;
        QTest::newRow("branch") << 2 << 0 << 0 << 0 << -1;
        QTest::newRow("salon") << 3 << 0 << 12 << 3 << -1;
        QTest::newRow("estates") << 4 << 0 << 6 << 0 << -1;  // its tenants renting now
        QTest::newRow("supplies") << 5 << 7 << -1 << 0 << -1;  // its procurement customers
        QTest::newRow("golf club") << 6 << 0 << 3 << 0 << 3;
    }
    void everyBusinessAnswersItsHomeFigures() {
        QFETCH(int, business);
        QFETCH(int, products);
        QFETCH(int, customers);
        QFETCH(int, services);
        QFETCH(int, members);
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        const QString of = QStringLiteral("?business_id=%1").arg(business);
        int code = 0;
        const Json catalogue = c.call("GET", "manager_stats/products_and_categories" + of, Json(), &code);
        QCOMPARE(code, 200);
        QCOMPARE(catalogue["products"].get<int>(), products);
        const Json people = c.call("GET", "manager_stats/customers_and_employees" + of, Json(), &code);
        QCOMPARE(code, 200);
        if (customers >= 0) QCOMPARE(people["customers"].get<int>(), customers);
        else QVERIFY(people["customers"].get<int>() > 0);
        QVERIFY(people["employees"].get<int>() >= 1);
        // A business that is not a club must leave out "members" entirely. A 0 there would say
        // that it is a club with nobody in it.
        if (members >= 0) QCOMPARE(people["members"].get<int>(), members);
        else QVERIFY(!people.contains("members"));
        const Json offer = c.call("GET", "manager_stats/services" + of, Json(), &code);
        QCOMPARE(code, 200);
        QCOMPARE(offer["services"].get<int>(), services);
        // The shop's figures count what the lists show.
        if (business == 1) {
            // For the shop, the figures are held against the lists themselves: 7 products and 3
            // customers have to be the rows of the first page too. Adding sample products or
            // customers means changing the table's row along with them.
            const Json list = c.call("POST", "business_prices/list", {{"business_id", 1}, {"page", 1}});
            QCOMPARE(int(list["data"].size()), products);
            const Json customersList = c.call("POST", "business_users/list", {{"business_id", 1}, {"page", 1}});
            QCOMPARE(int(customersList["data"].size()), customers);
        }
        // Business 99 is not among the sample ones, and asking for it must answer 404 and not a
        // set of zeros.
        c.call("GET", "manager_stats/services?business_id=99", Json(), &code);
        QCOMPARE(code, 404);
    }

    // Counted 117 where the system holds 120: the count keeps its product
    // and the system's quantity, its review shows -3, and finishing makes
    // the stock 117.
    void aFinishedCountBecomesTheStock() {
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        int code = 0;
        const Json take = c.call("POST", "stock_takes/create", {{"business_id", 1}, {"name", "Water count"}}, &code, "take-1");
        QCOMPARE(code, 201);
        const Json id = take["id"];
        // A stock take is created first and started by a second call. The counted items are sent
        // only after that, and completing it comes last, so the calls follow the order a count is
        // done in.
        c.call("POST", "stock_takes/start", {{"stock_take_id", id}}, &code);
        QCOMPARE(code, 200);
        c.call("POST", "stock_take_items/sync",
               {{"stock_take_id", id}, {"items", {{{"sync_id", "w-1"}, {"business_price_id", 300}, {"counted_quantity", 117}}}}}, &code);
        QCOMPARE(code, 200);
        // One product was counted, so row 0 is that item. It has to carry the system's quantity of
        // 120 beside the counted 117, and 117 - 120 gives the -3 that the adjustment repeats after
        // completion.
        const Json counted = c.call("POST", "stock_take_items/list", {{"stock_take_id", id}})["data"][0];
        QCOMPARE(counted["snapshot_quantity"].get<double>(), 120.0);
        QCOMPARE(counted["counted_quantity"].get<double>() - counted["snapshot_quantity"].get<double>(), -3.0);
        QCOMPARE(counted["business_price"]["product"]["name"], Json("Mineral water 500 ml"));
        c.call("POST", "stock_takes/complete", {{"stock_take_id", id}}, &code);
        QCOMPARE(code, 200);
        const Json adjustments = c.call("POST", "stock_take_adjustments/list", {{"stock_take_id", id}})["data"];
        QCOMPARE(adjustments.size(), size_t(1));
        QCOMPARE(adjustments[0]["variance_quantity"].get<double>(), -3.0);
        // What waits for review follows the review, in the stock take's
        // details as in its list.
        auto waiting = [&] {
            const Json listed = c.call("POST", "stock_takes/list", {{"business_id", 1}})["data"];
            for (const Json& st : listed)
                if (st["id"] == id)
                    return QPair<int, int>(
                        c.call("POST", "stock_takes/details", {{"stock_take_id", id}})["statistics"]["pending_adjustments"].get<int>(),
                        st["pending_adjustments"].get<int>());
            return QPair<int, int>(-1, -1);
        };
        // The extra parentheses are needed: the comma between the template's types would otherwise
        // be taken as the start of another macro argument.
        QCOMPARE(waiting(), (QPair<int, int>(1, 1)));
        c.call("POST", "stock_take_adjustments/approve_all", {{"stock_take_id", id}}, &code);
        QCOMPARE(code, 200);
        QCOMPARE(waiting(), (QPair<int, int>(0, 0)));
        // Approval settles the review, and applying is a separate call after it. The stock is read
        // only once both are done, when listing 300 must stand at the counted 117.
        c.call("POST", "stock_take_adjustments/apply", {{"stock_take_id", id}}, &code);
        QCOMPARE(code, 200);
        QCOMPARE(c.call("GET", "business_prices/fetch_this_one?id=300")["quantity"].get<double>(), 117.0);
    }

    // 5 x 1,000 makes 5,000, and a payment of 5,000 leaves nothing owed.
    void anInvoiceWorksOutItsTotals() {
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        int code = 0;
        // The sheet of sales orders to link offers the store's; the link is
        // kept and the invoice's lines stay its own.
        const Json orders = c.call("POST", "sales-orders/list", {{"business_id", 5}, {"per_page", 50}}, &code);
        QCOMPARE(code, 200);
        QVERIFY(!orders["data"].empty());
        // The id is read as a 64-bit number and sent back unchanged as the invoice's link. The
        // order's own lines are not copied: the invoice is expected to have just the one item sent
        // with it.
        const int64_t linked = orders["data"][0]["id"].get<int64_t>();
        // Discount, shipping and tax are all 0, so subtotal, grand total and balance due must all
        // come to 5 x 1,000 = 5,000. None of the totals is sent; the back end works them out from
        // the item.
        const Json made = c.call("POST", "invoices",
                                 {{"business_id", 5}, {"customer_id", 21}, {"sales_order_id", linked}, {"currency", "UGX"}, {"discount_type", "fixed"},
                                  {"discount_value", 0}, {"shipping_cost", 0},
                                  {"items", {{{"product_name", "Box file"}, {"quantity", 5}, {"unit", "pcs"}, {"unit_price", 1000},
                                              {"tax_rate", 0}, {"sort_order", 0}}}}}, &code, "invoice-1");
        QCOMPARE(code, 201);
        const Json invoice = made["data"];
        QCOMPARE(invoice["sales_order_id"].get<int64_t>(), linked);
        QCOMPARE(invoice["items"].size(), size_t(1));
        QCOMPARE(invoice["subtotal"].get<double>(), 5000.0);
        QCOMPARE(invoice["grand_total"].get<double>(), 5000.0);
        QCOMPARE(invoice["balance_due"].get<double>(), 5000.0);
        const QString path = QStringLiteral("invoices/%1").arg(invoice["id"].get<int>());
        // Submitting and approving both come before the payment is recorded. These calls need no
        // fields and send an empty object as their body.
        c.call("POST", path + "/submit", Json::object(), &code);
        QCOMPARE(code, 200);
        c.call("POST", path + "/approve", Json::object(), &code);
        QCOMPARE(code, 200);
        const Json paid = c.call("POST", path + "/record-payment", {{"amount", 5000}}, &code, "pay-1");
        QCOMPARE(code, 201);
        // The answer to the payment wraps the invoice in "data", while fetching the invoice by its
        // path gives it directly. Both are checked, so the balance of 0 is kept and not just
        // reported once.
        QCOMPARE(paid["data"]["balance_due"].get<double>(), 0.0);
        QCOMPARE(c.call("GET", path)["balance_due"].get<double>(), 0.0);
    }

    // A custom order names the account that made it, and the sample orders
    // the shop's owner (the account that signs in), never someone else.
    void aCustomOrderNamesWhoMadeIt() {
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        int code = 0;
        // The request says nothing about who makes the order, so the creator can only come from
        // the sign-in.
        const Json made = c.call("POST", "custom_orders/create", {{"business_id", 1}, {"name", "Birthday cake"}}, &code, "order-1");
        QCOMPARE(code, 201);
        QCOMPARE(made["data"]["creator"]["name"], Json("Sam Owner"));
        QCOMPARE(made["data"]["creator"]["id"], Json(1));
        const Json id = made["data"]["id"];
        // The creator is looked up again through the order's own page and through its timeline,
        // since either could name someone else even when the first answer was right.
        const Json shown = c.call("POST", "custom_orders/show", {{"id", id}, {"business_id", 1}}, &code);
        QCOMPARE(shown["data"]["creator"]["name"], Json("Sam Owner"));
        const Json timeline = c.call("POST", "custom_order_updates/list", {{"custom_order_id", id}, {"business_id", 1}, {"page", 1}});
        QCOMPARE(timeline["data"][0]["creator"]["name"], Json("Sam Owner"));
        // Order 51 comes with the sample data and was not made by this test, so it shows whether
        // the prepared orders name the same account.
        const Json cake = c.call("POST", "custom_orders/show", {{"id", 51}, {"business_id", 1}}, &code);
        QCOMPARE(cake["data"]["creator"]["name"], Json("Sam Owner"));
    }

    // Goods received in full against a sent purchase order complete it.
    void receivingCompletesAnOrder() {
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        int code = 0;
        // Picks whichever sent order comes first instead of a fixed id. The check that the list is
        // not empty has to come before its first row is read.
        const Json sent = c.call("POST", "purchase-orders/list", {{"business_id", 5}, {"status", "sent"}, {"page", 1}}, &code);
        QCOMPARE(code, 200);
        QVERIFY(!sent["data"].empty());
        const int64_t orderId = sent["data"][0]["id"].get<int64_t>();
        const QString order = QStringLiteral("purchase-orders/%1").arg(orderId);
        const Json before = c.call("GET", order);
        Json items = Json::array();
        // Turns the order's lines into lines of a goods note and leaves out section headings and
        // notes, which are not goods. Each line receives what is still missing: 10 ordered with 4
        // already in would give 6. Sending the full quantity would take in too much on a partly
        // received order.
        for (const Json& line : before["items"])
            if (!line.value("is_section", false) && !line.value("is_note", false))
                items.push_back({{"purchase_order_item_id", line["id"]}, {"business_price_id", line.value("business_price_id", Json())},
                                 {"product_name", line.value("product_name", Json())},
                                 {"received_quantity", line.value("quantity", 0.0) - line.value("qty_received", 0.0)},
                                 {"rejected_quantity", 0}});
        // If every line were skipped, the note would be empty and the later checks on the lines
        // would have nothing to compare.
        QVERIFY(!items.empty());
        const Json note = c.call("POST", "goods-received-notes",
                                 {{"business_id", 5}, {"purchase_order_id", orderId}, {"items", items}}, &code, "note-1");
        QCOMPARE(code, 201);
        const QString path = QStringLiteral("goods-received-notes/%1").arg(note["id"].get<int64_t>());
        c.call("POST", path + "/submit", Json::object(), &code);
        QCOMPARE(code, 200);
        QCOMPARE(c.call("GET", order)["status"], Json("sent"));  // not before the note is approved
        c.call("POST", path + "/approve", Json::object(), &code);
        QCOMPARE(code, 200);
        const Json after = c.call("GET", order);
        // Approval completes the order, and the loop below shows why it may: on each line of
        // goods, the received quantity now equals the ordered one.
        QCOMPARE(after["status"], Json("completed"));
        for (const Json& line : after["items"])
            if (!line.value("is_section", false) && !line.value("is_note", false))
                QCOMPARE(line.value("qty_received", 0.0), line.value("quantity", 0.0));
    }

    // A top-up of the shop's wallet answers with the prompt's payment; the
    // money is in the wallet once that payment reads "successful", and a
    // customer's deposit (no prompt) is in at once.
    void aWalletTopUpWaitsForItsPayment() {
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        // Reads the shop wallet's balance from the back end at each call, so it can be compared
        // between the steps.
        auto shop = [&] { return c.call("POST", "wallets/fetch_business_wallet", {{"business_id", 1}})["balance"].get<double>(); };
        const double before = shop();
        int code = 0;
        const Json answer = c.call("POST", "wallets/update", {{"wallet_id", 90}, {"amount", 5000}, {"phone_number", "+256771234567"}},
                                   &code, "top-up-1");
        QCOMPARE(code, 200);
        QVERIFY(answer["payment_id"].is_number_integer());
        // The top-up was accepted with a 200 and a payment id, yet the balance has not moved,
        // because the payment is not through yet.
        QCOMPARE(shop(), before);
        const QString status = QStringLiteral("payments/%1/status").arg(answer["payment_id"].get<int>());
        QString last;
        // Asks for the status up to five times and stops at the first "successful". The limit
        // keeps a payment that never succeeds from holding up the test; the comparison after the
        // loop then fails and shows the last status seen.
        for (int i = 0; i < 5 && last != QLatin1String("successful"); ++i)
            last = QString::fromStdString(c.call("GET", status).value("status", std::string()));
        QCOMPARE(last, QStringLiteral("successful"));
        QCOMPARE(shop(), before + 5000);
        c.call("GET", status);  // a later check does not pay it twice
        QCOMPARE(shop(), before + 5000);

        const double grace = c.call("POST", "wallets/fetch_this_wallet", {{"user_id", 801}})["balance"].get<double>();
        // No phone number is given here, so no payment is prompted. The answer must have no
        // payment id, and the 700 are in the wallet at the next look.
        const Json deposit = c.call("POST", "wallets/update", {{"wallet_id", 61}, {"amount", 700}}, &code, "deposit-1");
        QCOMPARE(code, 200);
        QVERIFY(!deposit.contains("payment_id"));
        QCOMPARE(c.call("POST", "wallets/fetch_this_wallet", {{"user_id", 801}})["balance"].get<double>(), grace + 700);

        // A withdrawal takes what its fee preview announced, fees and all.
        const Json preview = c.call("POST", "wallets/withdrawal-fee",
                                    {{"wallet_id", 90}, {"amount", 20000}, {"phone_number", "+256771234567"}}, &code);
        QCOMPARE(code, 200);
        QVERIFY(preview["total_deduction"].get<double>() > 20000);
        // The balance is read again because the top-up has changed it since the start of the test.
        const double held = shop();
        // A negative amount on the same call is a withdrawal. The wallet must fall by the whole
        // deduction that the preview gave for 20,000, not by 20,000 alone: a preview of 20,600
        // would have to take 20,600.
        c.call("POST", "wallets/update", {{"wallet_id", 90}, {"amount", -20000}, {"phone_number", "+256771234567"}}, &code,
               "withdrawal-1");
        QCOMPARE(code, 200);
        QCOMPARE(shop(), held - preview["total_deduction"].get<double>());
    }

    // Each business of the account carries a wallet of its own.
    void everyBusinessCarriesItsOwnWallet() {
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        const Json memberships = c.call("GET", "business/list");
        // Wallet ids go into a set, where a repeated id is kept once. If two of six businesses
        // shared a wallet, the set would hold 5 against a count of 6, and the comparison at the
        // end would fail.
        QSet<int> wallets;
        int businesses = 0;
        QVERIFY(memberships.is_array());
        for (const Json& m : memberships) {
            const Json& b = m["business"];
            ++businesses;
            QVERIFY2(b["wallet"].is_object(), b.dump().c_str());
            QCOMPARE(b["wallet"]["business_id"], b["id"]);
            wallets.insert(b["wallet"]["id"].get<int>());
            int code = 0;
            // The wallet shown within the business list must be the one that the wallet call
            // returns for that business.
            const Json fetched = c.call("POST", "wallets/fetch_business_wallet", {{"business_id", b["id"]}}, &code);
            QCOMPARE(code, 200);
            QCOMPARE(fetched["id"], b["wallet"]["id"]);
        }
        // With a single business, or none, the comparison of ids could hold without showing
        // anything, so more than two are asked for.
        QVERIFY(businesses > 2);
        QCOMPARE(int(wallets.size()), businesses);
    }

    // The log names each answer's status and a refusal's message.
    void saysHowEachRequestWasAnswered() {
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        QStringList seen;
        // Puts every reported request into one line of method, path, status and reason, in the
        // order the signals come. The sign-in is a request as well and so takes the first place.
        QObject::connect(&backend, &demo::SampleBackend::requestSeen,
                         [&seen](const QString& method, const QString& path, int status, const QString& why) {
                             seen << QStringLiteral("%1 %2 %3 %4").arg(method, path).arg(status).arg(why);
                         });
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        // A sale without products, sent to get a refusal whose message is known.
        c.call("POST", "orders/create", {{"business_id", 1}}, nullptr, "empty-sale");
        // Waits until both reports have come in or the deadline is over. Reading the list straight
        // after the call could find it one entry short.
        QVERIFY(testsupport::waitUntil([&] { return seen.size() >= 2; }, testsupport::kStateDeadlineMs, testsupport::DeferredDeletes::run));
        // The reason is empty for a request that went well, which leaves the space at the end of
        // the line. That space belongs to the expected text.
        QCOMPARE(seen.value(0), QStringLiteral("POST /api/v1/auth/login 200 "));
        QCOMPARE(seen.value(1), QStringLiteral("POST /api/v1/orders/create 422 The products field is required."));
    }

    // A state file that is not JSON has to be turned down with a false result and a message naming
    // the file, and not be taken as an empty state.
    void refusesAStateFileItCannotRead() {
        QTemporaryDir dir;
        QFile f(dir.filePath("state.json"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not json");
        // Closing writes the text out to disk. Before that, the back end might find an empty file
        // instead of the bad one meant here.
        f.close();
        demo::SampleBackend backend;
        QString error;
        QVERIFY(!backend.useStateFile(f.fileName(), &error));
        QVERIFY(error.contains("state.json"));
    }
};

TAVU_TEST_MAIN(TestSampleBackend)
}  // namespace test_sample_backend

#include "test_sample_backend.moc"
