// The sample back end agrees with itself: each report adds up the orders
// (or payments) its own list gives for the same filter, every order is its
// creator's, each business sees only its own records, the lists keep the
// filters and sorts the screens send, and an edit it answers as saved is kept.

#include "documents/report_figures.h"
#include "reports/sales_report_service.h"
#include "reports/services/sales_report_filter.h"
#include "reports/ui/sales_report_results_view.h"
#include "sample_backend.h"
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "support/qtest_kit.h"
#include "support/sample_client.h"
#include "support/sample_sign_in.h"
#include "support/zone_scope.h"

#include <QDate>
#include <QLabel>
#include <QUrlQuery>

#include <cmath>
#include <map>

namespace test_sample_figures {
using Json = demo::SampleBackend::Json;
using Client = testsupport::SampleClient;

// Short name for demo::sampleNumber, so that the sums below read amounts through the same reader
// that comes with the sample back end.
double num(const Json& o, const char* key) { return demo::sampleNumber(o, key); }

// Reads a field as text whether it was sent as a string or a number, so an id of 1 and an id of
// "1" both give "1" and compare equal. A missing key, a null, a bool or a value that isn't an
// object gives an empty string instead of throwing.
std::string str(const Json& o, const char* key) {
    if (!o.is_object() || !o.contains(key)) return {};
    if (o[key].is_string()) return o[key].get<std::string>();
    if (o[key].is_number()) return o[key].dump();
    return {};
}

// The local calendar date that many days back, as yyyy-MM-dd: day(0) is today, and a larger number
// is further in the past.
QString day(int daysAgo) { return QDate::currentDate().addDays(-daysAgo).toString(Qt::ISODate); }

// Every order the list gives for a filter, page after page.
QList<Json> everyOrder(Client& c, Json filter) {
    // The filter is taken by value, so the paging keys set here stay out of the caller's copy. No
    // QVERIFY is used because on failure it returns without a value, which a function returning a
    // list can't do.
    QList<Json> out;
    filter["per_page"] = 100;
    // Stops at the page the answer names as its last. The bound of 49 pages, 4900 orders at 100 a
    // page, keeps a wrong last_page from looping without end.
    for (int page = 1; page < 50; ++page) {
        filter["page"] = page;
        const Json answer = c.call("POST", "orders/list", filter);
        for (const Json& o : answer.value("data", Json::array())) out << o;
        // An answer whose meta has no last_page counts as a single page.
        if (page >= answer["meta"].value("last_page", 1)) break;
    }
    return out;
}

// An order with no created_by, or a null one, gives an empty name, which the sales report test
// treats as a failure.
std::string creatorOf(const Json& order) { return str(order.value("created_by", Json::object()), "name"); }

// The totals have to agree with the lines: 2 x 1000 + 1 x 5000 = 7000. Change a price or quantity
// and sub_total, grand_total and the 7000 looked for in the screen test must change with it.
const Json kSale{{"payment_method_slug", "cash"}, {"sub_total", 7000}, {"business_id", 1}, {"grand_total", 7000},
                 {"products", {{{"business_price_id", 300}, {"quantity", 2}, {"price", 1000}},
                               {{"business_price_id", 306}, {"quantity", 1}, {"price", 5000}}}}};

// Qt Test runs each private slot as a test of its own. The slots share no members: each starts its
// own sample back end and signs in before it asks for anything, so a new test should do the same
// and not lean on records made by another.
class TestSampleFigures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each day of the week: the sales report's total, days, sellers and best
    // performer are what that day's order list adds up to, and a sale made
    // now is credited to the account that made it.
    void salesReportIsItsOrders() {
        // Recomputes the report from the order list for one day at a time, then compares the
        // figures from both sides: each row against the orders, and the sum of the rows against
        // the total.
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        int code = 0;
        // The sale comes before the loop so that today has at least one completed order with a
        // known seller.
        const Json made = c.call("POST", "orders/create", kSale, &code);
        QCOMPARE(code, 201);
        QCOMPARE(creatorOf(made["order"]), std::string("Sam Owner"));
        // Eight days, 0 to 7 back, so today's weekday is covered twice: today and a week ago.
        for (int ago = 0; ago < 8; ++ago) {
            const QString d = day(ago);
            // Status "all" brings in failed and pending orders too, which lets the loop below do
            // its own sorting by status. Start and end are the same date, so the range is one
            // whole day.
            const QList<Json> orders = everyOrder(c, {{"business_id", "1"}, {"status", "all"}, {"start_date", d.toStdString()},
                                                      {"end_date", d.toStdString()}});
            double sold = 0;
            int failed = 0, completed = 0;
            // Keyed by the seller's name, since the report's rows are matched by employee_name. A
            // seller's entry starts at 0 on first use.
            std::map<std::string, double> bySeller;
            // The report's sales are the completed orders of its list, as the
            // day's end counts them; its failed orders are counted apart.
            for (const Json& o : orders) {
                QVERIFY2(!creatorOf(o).empty(), o.dump().c_str());
                // The comparison adds 1 for a failed order and 0 for the rest. It stands before
                // the status check below, which skips failed orders.
                failed += str(o, "status") == "failed";
                if (str(o, "status") != "completed") continue;
                ++completed;
                sold += num(o, "grand_total");
                bySeller[creatorOf(o)] += num(o, "grand_total");
            }
            const Json report = c.call("GET", "reports/sales/detailed?business_id=1&start_date=" + d + "&end_date=" + d)["data"];
            const QByteArray where = d.toUtf8();
            // Amounts are summed as doubles, so they are compared within 0.01 and not bit for bit.
            // The day's date is the failure message, since the same line runs for eight days.
            QVERIFY2(std::abs(num(report["summary"], "total_sales") - sold) < 0.01, where);
            // The default of -1 can't equal a count, so a summary without the field fails even on
            // a day with no orders.
            QCOMPARE(report["summary"].value("total_orders", -1), completed);
            QCOMPARE(report["summary"].value("failed_orders", -1), failed);
            double days = 0;
            for (const Json& row : report["daily_sales"]) days += num(row, "total");
            QVERIFY2(std::abs(days - sold) < 0.01, where);  // the total is the sum of its days
            double sellers = 0;
            for (const Json& row : report["sales_by_employee"]) {
                const std::string name = str(row, "employee_name");
                // Checked before the lookup below, because operator[] on the map would quietly add
                // an unknown name with 0.
                QVERIFY2(bySeller.count(name), name.c_str());
                QVERIFY2(std::abs(num(row, "total_sales") - bySeller[name]) < 0.01, name.c_str());
                sellers += num(row, "total_sales");
            }
            // The rows alone can't show that a seller is left out. With 7000 from one seller and
            // 3000 from another, a report listing just the first passes the loop, but its 7000
            // isn't the day's 10000. A seller listed twice is caught the same way.
            QVERIFY2(std::abs(sellers - sold) < 0.01, where);
            // With no completed order there is no best seller, and the report has to say so with a
            // null. Going on to the next day also keeps the code below from reading the first
            // entry of an empty map.
            if (bySeller.empty()) {
                QVERIFY(report["best_performer"].is_null());
                continue;
            }
            // The comparison is strict, so on a tie the name that sorts first stays: two sellers
            // at 9000 each leave the earlier name as best, and the report has to settle ties
            // alike.
            auto best = bySeller.begin();
            for (auto it = bySeller.begin(); it != bySeller.end(); ++it)
                if (it->second > best->second) best = it;
            QCOMPARE(str(report["best_performer"], "employee_name"), best->first);
            QVERIFY2(std::abs(num(report["best_performer"], "total_sales") - best->second) < 0.01, where);
            if (ago == 0) QCOMPARE(best->first, std::string("Sam Owner"));
        }
    }

    // The sales report as the screen shows it for today: its Best Performer
    // and its total are what today's orders add up to, the account that sold.
    void salesReportScreenShowsTheDaysOrders() {
        // The client talks to the same sample back end as the window, so an order it makes is one
        // the screen can show.
        testsupport::SampleShopRoot w;
        QVERIFY(w.ok);
        Client c{w.sample.rest().baseUrl()};
        QVERIFY(c.signIn());
        int code = 0;
        // Made before the view is built, so that the report the view loads already holds this
        // sale.
        c.call("POST", "orders/create", kSale, &code);
        QCOMPARE(code, 201);
        app::SalesReportFilter filter;
        filter.dateRange = app::SalesReportService::getDateRangeFromPreset(app::DateRangePreset::today);
        auto view = new app::SalesReportResultsView(filter, std::nullopt);
        app::NavigationService::push(w.root->pageStack()->at(0), view);
        QLabel* best = nullptr;
        // The figures come in after the view is pushed, so the test waits until the tile and its
        // label both exist. The lambda sets best as it looks, which leaves it pointing at the
        // label once the wait succeeds.
        QVERIFY(testsupport::waitUntil([&] {
            QWidget* tile = w.shown(QStringLiteral("bestPerformer"));
            return tile && (best = tile->findChild<QLabel*>(QStringLiteral("insightMain")));
        }));
        QWidget* card = w.shown(QStringLiteral("summaryCard_totalSales"));
        QVERIFY(card);
        const std::string d = day(0).toStdString();
        double sold = 0;
        for (const Json& o : everyOrder(c, {{"business_id", "1"}, {"status", "all"}, {"start_date", d}, {"end_date", d}}))
            sold += num(o, "grand_total");
        // The sale just made is in today's list, so the sum is at least its 7000. This keeps an
        // empty list from passing as 0 against a card showing 0.
        QVERIFY(sold >= 7000);
        QCOMPARE(best->text(), QStringLiteral("Sam Owner"));
        // The expected text goes through the program's own money formatter, so the check is on the
        // amount and doesn't break when the format changes.
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("cardValue"))->text(), app::ReportFigures::money(sold));
        w.shoot("sample_sales_report_today");
    }

    // The day's end and the dashboard's summary of each day are that day's
    // orders: completed ones by way of paying, the rest as pending, each
    // seller's share. (The market day three days ago is the long printed
    // sample and is left out.)
    void endOfDayIsItsOrders() {
        // Works the day's figures out from the order list, then holds them against two reports:
        // the full end of day and its shorter summary.
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        int code = 0;
        c.call("POST", "orders/create", kSale, &code);
        QCOMPARE(code, 201);
        for (int ago = 0; ago < 8; ++ago) {
            if (ago == 3) continue;
            const QString d = day(ago);
            const QByteArray where = d.toUtf8();
            // One date key here, where the sales report test sends a start and an end.
            const QList<Json> orders = everyOrder(c, {{"business_id", "1"}, {"status", "all"}, {"date", d.toStdString()}});
            int completed = 0, pending = 0;
            double revenue = 0, waiting = 0;
            for (const Json& o : orders) {
                // Failed orders count neither as revenue nor as waiting. What remains is split in
                // two: completed, or pending for any other status, so an accepted order that isn't
                // paid yet counts as pending.
                if (str(o, "status") == "failed") continue;
                if (str(o, "status") == "completed") {
                    ++completed;
                    revenue += num(o, "grand_total");
                } else {
                    ++pending;
                    waiting += num(o, "grand_total");
                }
            }
            const Json eod = c.call("GET", "reports/end_of_day?business_id=1&date=" + d)["data"];
            // A reference into eod, which is a named local and so outlives it.
            const Json& s = eod["summary"];
            QCOMPARE(s.value("completed", -1), completed);
            QVERIFY2(std::abs(num(s, "total_revenue") - revenue) < 0.01, where);
            // "Today" in these field names is the date asked for, not the current one: the same
            // figures are checked for days up to a week back.
            QCOMPARE(s.value("new_pending_today_count", -1), pending);
            QVERIFY2(std::abs(num(s, "new_pending_today_amount") - waiting) < 0.01, where);
            double byMethod = 0, byStaff = 0;
            // Builds keys such as completed_by_cash_amount. The five amounts together must make up
            // the whole revenue, so a way of paying that is missing from this list would show as a
            // shortfall. A new one has to be added here.
            for (const char* m : {"cash", "mobile_money", "bank", "entity_wallet", "external_payment"})
                byMethod += num(s, ("completed_by_" + std::string(m) + "_amount").c_str());
            for (const Json& st : eod["top_staff"]) byStaff += num(st, "total_sales");
            QVERIFY2(std::abs(byMethod - revenue) < 0.01, where);
            QVERIFY2(std::abs(byStaff - revenue) < 0.01, where);
            const Json summary = c.call("GET", "reports/end_of_day/summary?business_id=1&date=" + d)["data"];
            QVERIFY2(std::abs(num(summary, "total_revenue") - revenue) < 0.01, where);
        }
    }

    // A deposit a member of staff puts on a customer's wallet is a payment of
    // the list, counted by the summary and by the day's end under its maker.
    void walletDepositsAreInThePaymentList() {
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        // Taken before the two wallet changes, so the totals can be checked by how much they move
        // and not by what the sample data happens to hold.
        const Json before = c.call("POST", "payments/summary", {{"business_id", 1}})["data"];
        int code = 0;
        // The sign of the amount decides the kind: 5000 is a deposit, and the -250 below a
        // reduction.
        c.call("POST", "wallets/update", {{"wallet_id", 61}, {"amount", 5000}}, &code);
        QCOMPARE(code, 200);
        c.call("POST", "wallets/update", {{"wallet_id", 60}, {"amount", -250}}, &code);
        QCOMPARE(code, 200);
        const Json deposits = c.call("POST", "payments/list", {{"business_id", 1}, {"payment_types", "deposits"}, {"per_page", 100}});
        // The deposit just made is expected at the head of the list, so this relies on the newest
        // payment coming first.
        const Json& first = deposits["data"][0];
        QCOMPARE(num(first, "amount"), 5000.0);
        QCOMPARE(first["creator"].value("name", std::string()), std::string("Sam Owner"));
        QCOMPARE(first["sender_user"].value("name", std::string()), std::string("Moses Okello"));
        const Json reductions = c.call("POST", "payments/list", {{"business_id", 1}, {"payment_types", "reductions"}, {"per_page", 100}});
        // The reduction was sent as -250 but is listed as 250: the kind of payment carries the
        // direction, not the sign.
        QCOMPARE(num(reductions["data"][0], "amount"), 250.0);
        const Json after = c.call("POST", "payments/summary", {{"business_id", 1}})["data"];
        QCOMPARE(num(after, "total_deposits"), num(before, "total_deposits") + 5000);
        QCOMPARE(num(after, "total_deductions"), num(before, "total_deductions") + 250);
        // One deposit and one reduction make two new payments.
        QCOMPARE(after.value("total_count", 0), before.value("total_count", 0) + 2);
        const Json one = c.call("GET", QStringLiteral("payments/%1").arg(first.value("id", 0)), Json(), &code);
        QCOMPARE(code, 200);
        // Compares the whole record, so a payment fetched by its id must match its list entry in
        // each field.
        QCOMPARE(one, first);
        const Json eod = c.call("GET", "reports/end_of_day?business_id=1&date=" + day(0))["data"];
        // Without this flag the loop would pass when Sam Owner has no row at all.
        bool seen = false;
        for (const Json& st : eod["top_staff"])
            if (str(st, "name") == "Sam Owner") {
                seen = true;
                // Exact amounts, not differences: the sample data must hold no other wallet change
                // by Sam Owner dated today, or these two lines need new figures.
                QCOMPARE(num(st, "wallet_deposits"), 5000.0);
                QCOMPARE(num(st, "wallet_reductions"), 250.0);
            }
        QVERIFY(seen);
    }

    // Stock takes, expenses and their categories are each business's own:
    // a business made in the program starts with none of Sample Shop's.
    void eachBusinessSeesItsOwn() {
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        const Json shops = c.call("POST", "stock_takes/list", {{"business_id", 1}, {"page", 1}, {"per_page", 20}});
        // Makes sure the loop below has something to check, since it would pass on an empty list.
        QVERIFY(!shops["data"].empty());
        for (const Json& st : shops["data"]) QCOMPARE(str(st, "business_id"), std::string("1"));
        // Business 100 is just an id here. The test needs it to own no records at the start, so
        // sample data must not be given to it.
        const Json none = c.call("POST", "stock_takes/list", {{"business_id", 100}, {"page", 1}, {"per_page", 20}});
        // Compared with an empty array, so a null in its place fails.
        QCOMPARE(none["data"], Json::array());
        int code = 0;
        const Json made = c.call("POST", "stock_takes/create", {{"business_id", 100}, {"name", "First count"}}, &code);
        QCOMPARE(code, 201);
        QCOMPARE(made["created_by"].value("name", std::string()), std::string("Sam Owner"));
        const Json theirs = c.call("POST", "stock_takes/list", {{"business_id", 100}, {"page", 1}, {"per_page", 20}});
        // Exactly one: the new stock take is there, and none of business 1's came along.
        QCOMPARE(theirs["data"].size(), size_t(1));
        QCOMPARE(theirs["data"][0]["name"], Json("First count"));
        // Held by name: a loop over a member of the returned temporary would read freed memory.
        const Json others = c.call("POST", "stock_takes/list", {{"business_id", 1}, {"page", 1}, {"per_page", 20}});
        // The other direction: what business 100 made must not turn up in business 1's list.
        for (const Json& st : others["data"]) QVERIFY(st["name"] != Json("First count"));
        QCOMPARE(c.call("POST", "expenses/list", {{"business_id", 100}, {"page", 1}})["data"], Json::array());
        // The id goes as text here and as a number in other calls, so the back end has to match
        // both forms.
        QCOMPARE(c.call("POST", "expense_categories/list", {{"business_id", "100"}, {"page", 1}})["data"], Json::array());
        // The same request for business 1 has results, which shows that the empty answer for 100
        // comes from the business and not from a list that is empty for all.
        QVERIFY(!c.call("POST", "expenses/list", {{"business_id", 1}, {"page", 1}})["data"].empty());
        QCOMPARE(c.call("POST", "products/list", {{"business_id", "100"}, {"page", 1}})["data"], Json::array());
        QCOMPARE(c.call("GET", "reports/expenses?business_id=100")["expenses"], Json::array());
        QVERIFY(!c.call("GET", "reports/expenses?business_id=1")["expenses"].empty());
        // This answer is the array itself, with no "data" around it.
        QCOMPARE(c.call("POST", "custom_receipts/list", {{"business_id", 100}}), Json::array());
    }

    // The order list keeps a product's orders, a seller's, a customer's and
    // the bounds of a total; the listings keep their sort.
    void listsKeepTheirFilters() {
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        // A sale for Moses Okello (member 901, account 801).
        Json forMoses = kSale;
        // A one-element array holding the member id. The filter further down asks for the same
        // customer by account id, 801, so the two ids must belong to one person in the sample
        // data.
        forMoses["business_user_ids"] = {901};
        int code = 0;
        c.call("POST", "orders/create", forMoses, &code);
        QCOMPARE(code, 201);
        // Read after the sale to Moses Okello, so that this full list and the filtered ones below
        // cover the same orders.
        const QList<Json> all = everyOrder(c, {{"business_id", "1"}, {"status", "all"}});
        // A filter as it is sent, paired with the same rule written out in C++. The name is shown
        // when a check fails.
        struct Case {
            const char* name;
            Json filter;
            std::function<bool(const Json&)> keeps;
        };
        // Matches on product_id in the order's lines, which is a different id from the
        // business_price_id used to make a sale.
        auto hasProduct = [](const Json& o, int product) {
            for (const Json& l : o["order_products"])
                if (str(l, "product_id") == std::to_string(product)) return true;
            return false;
        };
        // The account id sits two levels down, in the business_user of each order_users entry. An
        // entry without one gives an empty id and doesn't match.
        auto hasCustomer = [](const Json& o, int user) {
            for (const Json& u : o["order_users"])
                if (str(u.value("business_user", Json::object()), "user_id") == std::to_string(user)) return true;
            return false;
        };
        // Both bounds are inclusive: an order of exactly 10000 passes "at least", and one of
        // exactly 3000 passes "at most". Some lambdas hold references to the two helpers above, so
        // these must stay in scope as long as the list is used.
        const QList<Case> cases{
            {"product", {{"product_id", "205"}}, [&](const Json& o) { return hasProduct(o, 205); }},
            {"at least", {{"min_order_total", "10000"}}, [](const Json& o) { return num(o, "grand_total") >= 10000; }},
            {"at most", {{"max_order_total", "3000"}}, [](const Json& o) { return num(o, "grand_total") <= 3000; }},
            {"seller", {{"created_by_user_id", 1}}, [](const Json& o) { return str(o["created_by"], "id") == "1"; }},
            {"customer", {{"user_id", 801}}, [&](const Json& o) { return hasCustomer(o, 801); }},
        };
        for (const Case& k : cases) {
            Json filter{{"business_id", "1"}, {"status", "all"}};
            // Adds the case's keys to the common ones, replacing any that are in both.
            filter.update(k.filter);
            const QList<Json> kept = everyOrder(c, filter);
            int expected = 0;
            for (const Json& o : all) expected += k.keeps(o);
            // A case that matches no order would prove nothing, so the sample data must hold at
            // least one for each filter.
            QVERIFY2(expected > 0, k.name);
            // The count and the loop below work together. If 12 of 60 orders fit, an ignored
            // filter gives 60 and fails here, while 12 of the wrong orders pass here and fail in
            // the loop.
            QCOMPARE(int(kept.size()), expected);
            for (const Json& o : kept) QVERIFY2(k.keeps(o), k.name);
        }
        // The report's sorts: the largest total first, then the most bought.
        const QList<Json> byTotal = everyOrder(c, {{"business_id", "1"}, {"status", "all"}, {"sort_by", "order_total"}});
        // Compares neighbours over the joined pages, so the order must also hold from one page to
        // the next. Equal totals may stand side by side.
        for (int i = 1; i < byTotal.size(); ++i) QVERIFY(num(byTotal[i - 1], "grand_total") >= num(byTotal[i], "grand_total"));

        // Made last so that it has to lead the newest-first list below.
        c.call("POST", "products/create",
               {{"price", "4500"}, {"business_id", 1}, {"unit", "Pieces"}, {"track_inventory", false}, {"name", "Ginger biscuits"}},
               &code);
        QCOMPARE(code, 201);
        // Gives the product names of the first page for a sort, in the order the back end sent
        // them.
        auto names = [&](const char* key, const char* direction) {
            QStringList out;
            const Json page = c.call("POST", "business_prices/list",
                                     {{"business_id", 1}, {"page", 1}, {"sort_by", key}, {"sort_direction", direction}});
            for (const Json& l : page["data"]) out << QString::fromStdString(l["product"].value("name", std::string()));
            return out;
        };
        QCOMPARE(names("created_at", "desc").first(), QStringLiteral("Ginger biscuits"));  // Newest
        QCOMPARE(names("created_at", "asc").first(), QStringLiteral("Mineral water 500 ml"));
        QStringList az = names("name", "asc");
        QStringList sorted = az;
        // Ignores case, as the listing is expected to do. A plain comparison would put "Zebra"
        // before "apple", because capitals sort first.
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(az, sorted);
        // This name and the oldest one above are tied to the sample data. A dearer or an earlier
        // listing added there changes what is expected here.
        QCOMPARE(names("price", "desc").first(), QStringLiteral("Dish washing liquid 750 ml"));
    }

    // Edits answered as saved are kept: a pack's price, a new pack, a
    // removed one, and the status of an order of the sample week.
    void editsAreKept() {
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        int code = 0;
        // Sends just the regular price, to see that an update leaves the fields it isn't given as
        // they were.
        c.call("POST", "bundles/update", {{"bundle_id", 900}, {"regular_price", 23000}}, &code);
        QCOMPARE(code, 200);
        Json packs = c.call("POST", "bundles/list", {{"business_price_id", 300}});
        QCOMPARE(packs.size(), size_t(1));
        QCOMPARE(num(packs[0], "regular_price"), 23000.0);
        QCOMPARE(num(packs[0], "discounted_price"), 20000.0);  // not sent, kept
        // Listing 301 must start without packs: the checks below expect one after this call and
        // none after the delete.
        const Json made = c.call("POST", "bundles/create",
                                 {{"business_price_id", 301}, {"name", "Six pack"}, {"quantity", 6}, {"unit", "bottles"},
                                  {"regular_price", 11000}},
                                 &code);
        QCOMPARE(code, 201);
        packs = c.call("POST", "bundles/list", {{"business_price_id", 301}});
        QCOMPARE(packs.size(), size_t(1));
        QCOMPARE(packs[0]["name"], Json("Six pack"));
        // The id comes from the create answer, which for packs is wrapped in "data". The printed
        // group below has its id at the top level.
        c.call("POST", "bundles/delete", {{"bundle_id", made["data"]["id"]}}, &code);
        QCOMPARE(code, 200);
        QCOMPARE(c.call("POST", "bundles/list", {{"business_price_id", 301}}), Json::array());

        // A printed group of listings: made, renamed, removed.
        const Json bar = c.call("POST", "custom_receipts/create", {{"business_id", 1}, {"name", "Bar"}, {"business_price_ids", {301, 302}}},
                                &code);
        QCOMPARE(code, 201);
        // The list of listings sent replaces the stored one and isn't merged with it: 301 and 302
        // become 302 alone.
        c.call("POST", "custom_receipts/update", {{"id", bar["id"]}, {"name", "Front bar"}, {"business_price_ids", {302}}}, &code);
        QCOMPARE(code, 200);
        // Asks the back end again on each call, so the checks see what is stored and not an
        // earlier answer. Gives null once the group is gone.
        auto receipt = [&]() -> Json {
            // Looping over the returned value itself is fine, because the loop keeps it alive.
            // Looping over a member of it would not.
            for (const Json& r : c.call("POST", "custom_receipts/list", {{"business_id", 1}}))
                if (r["id"] == bar["id"]) return r;
            return Json();
        };
        QCOMPARE(receipt()["name"], Json("Front bar"));
        QCOMPARE(receipt()["custom_receipt_business_prices"].size(), size_t(1));
        QCOMPARE(receipt()["custom_receipt_business_prices"][0]["business_price_id"], Json(302));
        c.call("POST", "custom_receipts/delete", {{"id", bar["id"]}}, &code);
        QCOMPARE(code, 200);
        QVERIFY(receipt().is_null());

        const QList<Json> pending = everyOrder(c, {{"business_id", "1"}, {"status", "pending"}});
        QVERIFY(!pending.isEmpty());
        // Kept as text for the comparisons and the address, and turned into a number where an
        // order id is posted.
        const std::string id = str(pending.first(), "id");
        c.call("POST", "orders/update_order_status", {{"order_id", std::stoi(id)}, {"status", "accepted"}}, &code);
        QCOMPARE(code, 200);
        QCOMPARE(c.call("GET", QString::fromStdString("orders/get_this_order?order_id=" + id))["status"], Json("accepted"));
        // The order must also leave the pending list, not just show its new status when fetched
        // alone.
        for (const Json& o : everyOrder(c, {{"business_id", "1"}, {"status", "pending"}})) QVERIFY(str(o, "id") != id);
        // Paid in cash at the counter: completed, with its payment.
        c.call("POST", "orders/mark_cash_payment", {{"business_id", 1}, {"order_id", std::stoi(id)}, {"order_user_id", 1}}, &code);
        QCOMPARE(code, 200);
        const Json paid = c.call("GET", QString::fromStdString("orders/get_this_order?order_id=" + id));
        QCOMPARE(paid["status"], Json("completed"));
        QCOMPARE(paid["payments"][0]["payment_method"]["slug"], Json("cash"));
    }

    // A batch's expiry is a calendar date of the shop's own days: the
    // orange soda's first lot expired yesterday, east and west of UTC alike.
    void expiriesAreCalendarDays() {
        // The first two zones are 25 hours apart, so their local dates differ at any moment. An
        // expiry worked out in UTC could not be right in both.
        for (const char* zone : {"Pacific/Pago_Pago", "Pacific/Kiritimati", "UTC"}) {
            // Set before the back end starts and still in force when the current date is read
            // below, so both sides of the comparison use the same zone.
            testsupport::ZoneScope scope(zone);
            demo::SampleBackend backend;
            QVERIFY(backend.start());
            Client c{backend.rest().baseUrl()};
            QVERIFY(c.signIn());
            const Json lots = c.call("GET", "inventory_batches?business_price_id=301&page=1")["data"];
            // Starts as an invalid date, so if the lot isn't on the first page the comparison
            // fails and doesn't pass unnoticed.
            QDate expiry;
            for (const Json& b : lots)
                if (b["batch_number"] == Json("LOT-110")) expiry = demo::sampleCalendarDate(b, "expiry_date");
            QCOMPARE(expiry, QDate::currentDate().addDays(-1));
        }
    }

    // The reminders and expenses of the sample are the account's.
    void creatorsAreTheAccount() {
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        const Json reminders = c.call("POST", "reminders/list", {{"business_id", "1"}, {"page", 1}, {"per_page", 50}});
        QVERIFY(!reminders["data"].empty());
        // A reminder may have a null creator and is then passed over. One that names a creator
        // must name the account.
        for (const Json& r : reminders["data"])
            if (!r["created_by"].is_null()) QCOMPARE(r["created_by"].value("name", std::string()), std::string("Sam Owner"));
        const Json expenses = c.call("POST", "expenses/list", {{"business_id", 1}, {"page", 1}, {"per_page", 100}});
        QVERIFY(!expenses["data"].empty());
        // Expenses carry the name under "creator", not "created_by", and get no exception for
        // null.
        for (const Json& e : expenses["data"]) QCOMPARE(e["creator"].value("name", std::string()), std::string("Sam Owner"));
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the .moc include after the namespace has
// to stay: it brings in the meta-object code through which Qt Test finds the slots.
TAVU_TEST_MAIN(TestSampleFigures)
}  // namespace test_sample_figures

#include "test_sample_figures.moc"
