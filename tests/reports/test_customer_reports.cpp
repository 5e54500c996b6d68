// The customers and payments reports and a customer's reports tab against
// the fake back end: the customers answer and its figures, both PDFs read
// back, the payments filter's query and its complete-or-nothing fetch, the
// information sheet's pictures from a loopback server, and the screens as
// an owner reaches them.

#include "order/orders_world.h"
#include "reports/customer_reports_world.h"
#include "reports/pdf_probe.h"

#include "business_user/business_user.h"
#include "documents/document_files.h"
#include "documents/report_figures.h"
#include "images/network_image_cache.h"
#include "reports/customers_report_export_service.h"
#include "reports/customers_report_service.h"
#include "reports/user_information_export_service.h"
#include "reports/user_payments_fetch.h"
#include "reports/user_payments_report_export_service.h"
#include "reports/user_payments_report_filter.h"
#include "reports/user_payments_report_print_service.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/prefs_service.h"
#include "bluetooth/services/usb_print_service.h"
#include "support/sample_records.h"
#include "support/picture_bytes.h"
#include "sample_backend.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "order/ui/order_pages.h"
#include "pagination/ui/paginate_laravel.h"
#include "payments/ui/shared/single_payment_history_item.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "reports/sales_report_service.h"
#include "reports/ui/customers_report_view.h"
#include "reports/ui/report_pages.h"
#include "reports/ui/reports_dashboard_view.h"
#include "reports/ui/user_payments_report_filter_bottom_sheet.h"
#include "reports/ui/user_payments_report_results_view.h"
#include "reports/ui/user_reports_tab.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/ui_services.h"
#include "users/ui/new_user_details_page.h"
#include "users/ui/non_member_user_view.h"
#include "users/ui/user_pages.h"
#include "widgets/proceed_button.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QBuffer>
#include <cmath>
#include <QDir>
#include <QImage>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QRegularExpression>
#include <QSet>

namespace test_customer_reports {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using testsupport::customerJson;
using testsupport::paymentJson;
using namespace app;

// Microseconds since the epoch, the unit the clock set in init() hands to the report code. Pinned
// so that the ages of the sample orders, and with them who counts as inactive, are the same on
// whatever day the tests run.
constexpr int64_t kNow = 1743436800ll * 1000000ll;  // 2025-03-31T16:00:00Z

// QDateTime holds no more than milliseconds, so the last three digits are cut off with % 1000 and
// written behind its text, padded with zeros. 1743436800123456 gives "2025-03-31T16:00:00.123" and
// then "456Z". Without the padding a remainder of 7 would read as 700 microseconds.
QString isoMicros(int64_t micros) {
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(micros / 1000, Qt::UTC);
    return t.toString("yyyy-MM-ddTHH:mm:ss.zzz") + QStringLiteral("%1Z").arg(micros % 1000, 3, 10, QLatin1Char('0'));
}

// Keeps the result and drops the reason, since the callers check just whether the answer was read.
// An empty optional means the body was refused, which is something else than a report of no
// customers.
std::optional<CustomersReportResult> read(const Json& body) {
    QString why;
    return CustomersReportService::readAnswer(body, &why);
}

// The three differ on purpose. The balances are below, above and at zero; the order counts come as
// a number, as text and as a fraction; the last orders have microseconds, are missing or have no
// fraction. Against kNow Grace is active and the other two are inactive. customersFigures() relies
// on these names, dates and positions.
Json threeCustomers() {
    return Json::array({customerJson("Grace Auma", "0772100200", -2500.75, 7, "2025-03-30T10:00:00.123456Z", 11, "grace@example.com"),
                        customerJson("Peter Okello", "0701555666", 12000, "3", nullptr, 12, "p12@customers.invalid"),
                        customerJson("Sarah Namuli", "0772999111", 0, 7.9, "2025-01-02T08:00:00Z", 13)});
}

// A record PaymentModel refuses is left out without a word, so a test that expects a certain
// number of payments has to check it on the result.
QList<PaymentModel> payments(const Json& list) {
    QList<PaymentModel> out;
    for (const Json& j : list) {
        QString why;
        auto p = PaymentModel::fromJson(j, &why);
        if (p) out.append(*p);
    }
    return out;
}

// The common starting point of the payments tests: the whole of March with every payment type
// chosen. The end carries a time of day, 17:45, while the query is expected to send the bare date
// 2025-03-31.
UserPaymentsReportFilter marchFilter() {
    UserPaymentsReportFilter f;
    f.dateRange = {QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 31), QTime(17, 45))};
    // paymentTypes is an optional, and it must hold a set before the loop inserts through the
    // arrow. Left empty it stands for a filter without types, the "no wallets" case in
    // paymentsQueryTable().
    f.paymentTypes = OrderedSet<PaymentTypeFilter>();
    for (auto t : allPaymentTypes()) f.paymentTypes->insert(t);
    return f;
}

// The variable has to be set before the reload, so that the settings read afterwards carry the
// domain. A test that builds an address from AppSettings::current().placeholderEmailDomain must
// call this first.
void placeholderDomain(testsupport::OrdersWorld& w) {
    w.env.set("TAVU_PLACEHOLDER_EMAIL_DOMAIN", "customers.invalid");
    AppSettings::reload();
}

// Id 7 is the business_id the requests are checked for, and the code UGX is what the amounts on
// screen and paper must end with. The flag switches the entity wallets, on which the balance
// columns, cards and the fourth customers tab depend.
std::shared_ptr<const Business> reportsShop(bool wallets) {
    Json j{{"id", 7}, {"name", "Mama Nakato Stores"}, {"currency", {{"id", 1}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}},
           {"enable_entity_wallets", wallets}};
    j["main_business_type"] = {{"id", 1}, {"name", "shops"}, {"slug", "shops"}};
    QString why;
    auto b = Business::fromJson(j, &why);
    // A QVERIFY cannot stand here, because it leaves the function with a bare return and this one
    // returns a value. An unreadable sample is therefore logged and handed on as null.
    if (!b) qWarning() << "sample business unreadable:" << why;
    return b ? std::make_shared<const Business>(*b) : nullptr;
}

// The running app around a page under test. The tests declare it after their OrdersWorld, so it is
// destroyed first and its pages are gone before the fake back end they talk to.
struct ReportsOffice {
    MyApp root;
    // The business and the signed-in person are put in place before the window is shown, so no
    // page comes up without them. The fixed size gives the screenshots the same dimensions on each
    // run.
    ReportsOffice(std::shared_ptr<const BusinessUser> m, testsupport::OrdersWorld& w, bool wallets = true) {
        root.holder<EntityManagement>()->editBusinessModel(reportsShop(wallets), false);
        root.holder<EntityManagement>()->editBusinessUserModel(std::move(m), false);
        w.captureToasts();
        root.resize(760, 1100);
        root.show();
        QCoreApplication::processEvents();
    }
    // Handed out as a plain widget on purpose: the tests qobject_cast it to the page they expect,
    // and the cast gives null when another page is on top. The QVERIFY after such a cast is the
    // check that the navigation happened.
    QWidget* top() { return root.pageStack()->top(); }
    // Goes through NavigationService from the bottom page, the way the app's own pages open one
    // another, and then lets the event loop deliver what the push has queued.
    void push(QWidget* page) {
        NavigationService::push(root.pageStack()->at(0), page);
        QCoreApplication::processEvents();
    }
    // The short wait leaves time for painting and pending layout. QVERIFY returns from this helper
    // alone: a picture that cannot be saved marks the test as failed, yet the caller goes on to
    // its next line.
    void shoot(const QString& name) {
        QTest::qWait(80);
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

// Forty customers: two phones hold 0772, six owe, one never ordered.
Json fortyCustomers() {
    // The position in this list matters to customersScreenFromTheHub(), which hangs pictures on
    // numbers 1 and 5 and expects the tiles in the same order.
    Json list = Json::array();
    for (int i = 0; i < 40; ++i) {
        // Numbers 3 and 17 get 0772100003 and 0772100017, the rest run from 0701200000 upwards.
        // None of the latter contains "0772", so a search for it finds two.
        const QString phone = i == 3 || i == 17 ? QStringLiteral("0772%1").arg(100000 + i) : QStringLiteral("0701%1").arg(200000 + i);
        // The first six owe 1,000 to 6,000, so number 5 owes the most. From there on every third
        // balance is zero and the others are positive: number 6 has 0, number 7 has 3,500.
        const double balance = i < 6 ? -1000.0 * (i + 1) : (i % 3 == 0 ? 0 : 500.0 * i);
        // Each customer ordered three days before the previous one, so number 10 sits exactly on
        // the thirty-day limit and number 11 is the first one past it. The order counts run 0 to 8
        // and start over. Both branches of the date are wrapped in Json because the conditional
        // operator needs one common type.
        list.push_back(customerJson(QStringLiteral("Customer %1").arg(i + 1, 2, 10, QChar('0')), phone, balance, i % 9,
                                    i == 39 ? Json(nullptr) : Json(isoMicros(kNow - int64_t(i) * 3 * 86400ll * 1000000).toStdString()), 800 + i));
    }
    return list;
}

// A null button fails the test and returns from here, so the click is not tried, but the calling
// test carries on. click() does nothing on a disabled button, which lets a test press one that may
// be locked.
void press(QAbstractButton* b) {
    QVERIFY(b);
    b->click();
    QCoreApplication::processEvents();
}

// For widgets that are not buttons, such as the customer tiles: a real mouse press and release
// near the top left corner, so the widget's own mouse handling is what gets tested.
void tap(QWidget* w) {
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, 8));
    QCoreApplication::processEvents();
}

// Bare file names, without the folder. The tests take the first entry after checking that there is
// exactly one, so the order of the listing has no influence.
QStringList filesIn(const QTemporaryDir& d) { return QDir(d.path()).entryList(QDir::Files); }

// Qt Test runs each private slot as a test, with init() before it and cleanup() after it. A slot
// ending in _data supplies the rows for the test of the same name. What a test changes outside its
// own local objects therefore has to be put back in cleanup().
class TestCustomerReports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first test. The pages are registered here because some tests reach
    // them by name, through PageFactory::create() or from a button in another page.
    void initTestCase() {
        UIServices::setAssetsDir(testsupport::builtAssetsDir());
        registerOrderPages();
        registerReportPages();
        registerUserPages();
    }
    // Set anew for each test, since cleanup() takes the clock away again.
    void init() { CustomerReportData::setClock([] { return kNow; }); }
    // Called after a failed test as well, which is why the resets stand here and not at the end of
    // the tests. The folder lookups hold a reference to a QTemporaryDir that is local to the test,
    // so they have to be dropped before anything asks for a folder again.
    void cleanup() {
        CustomerReportData::setClock({});
        DocumentFiles::setFolderLookup({}, {});
        DocumentFiles::setOpener({});
        NetworkImageCache::setTimeoutMs(0);
        SalesReportService::setClock({});
    }

    // What the service accepts as a customers answer and what it calls a failure, first on the
    // reader alone and then through the fake back end.
    void customersAnswerShapesAndFailures() {
        const Json list = threeCustomers();
        // The list may come under data.customers, under customers, under data, or bare. All four
        // must give the same report.
        const Json shapes[] = {Json{{"data", {{"customers", list}}}}, Json{{"customers", list}}, Json{{"data", list}}, list};
        // The comparison goes over the dumped export map. ordered_json keeps the order of its
        // keys, so a shape that gave the same figures in another order would fail too.
        const Json want = read(list)->toExportMap();
        for (const Json& shape : shapes) {
            const auto r = read(shape);
            QVERIFY2(r, shape.dump().c_str());
            QCOMPARE(QString::fromStdString(r->toExportMap().dump()), QString::fromStdString(want.dump()));
        }
        // An object with its list under an unknown key is refused. If it were read as a list of
        // nobody, the owner would see a report of zero customers in place of an error.
        QVERIFY(!read(Json{{"data", {{"items", list}}}}));
        QVERIFY(!read(Json{{"customers", {{"a", 1}}}}));           // not a list
        QVERIFY(!read(Json::array({{{"name", 5}}})));               // a number where text belongs
        QVERIFY(!read(Json::array({"Grace"})));                     // an element that is no object
        QCOMPARE(read(Json::array({Json::array(), list[0]}))->totalCustomers, 1);  // [] for an empty map

        testsupport::OrdersWorld w;
        // Turns the callback into a return value: waitUntil() keeps the event loop running until
        // the callback has filled `out`. The callback writes through a reference, so the lambda
        // has to stay in its frame until then.
        auto fetch = [&](std::optional<int64_t> business) {
            std::optional<CustomersReportFetch> out;
            CustomersReportService::fetchCustomersReport(nullptr, business, [&](const CustomersReportFetch& f) { out = f; });
            testsupport::waitUntil([&] { return out.has_value(); });
            return *out;
        };
        // Having no business is a third outcome beside success and failure: neither flag nor
        // result is set, and the server is not asked at all.
        auto none = fetch(std::nullopt);
        QVERIFY(!none.failed && !none.result);
        QCOMPARE(w.backend.requests().size(), 0);
        w.backend.on("GET", "reports/customers", CannedResponse::json({{"data", list}}));
        auto ok = fetch(7);
        QCOMPARE(w.backend.requests().last().rawQuery, QStringLiteral("business_id=7"));
        QVERIFY(!ok.failed && ok.result && ok.result->totalCustomers == 3);
        // Three ways to fail: an error status, a readable list under 201 where 200 is expected,
        // and a 200 whose body has no list the reader knows.
        for (auto bad : {CannedResponse::json({{"message", "Server Error"}}, 500), CannedResponse::json({{"data", list}}, 201),
                         CannedResponse::json({{"data", {{"items", list}}}})}) {
            // Registering a route again replaces its earlier answer, so each round meets the bad
            // one.
            w.backend.on("GET", "reports/customers", bad);
            const auto f = fetch(7);
            QVERIFY(f.failed && !f.result);  // a failure, never an empty report
        }
    }

    // The figures computed from the list: totals, extremes, the inactive and owing groups, how
    // loosely typed values are read, and what the export map keeps.
    void customersFigures() {
        // With nobody in the list the sums are zero, but the extremes are absent. A page must
        // check them before it reads a name.
        const auto empty = read(Json::array());
        QVERIFY(empty && empty->totalCustomers == 0 && empty->totalWalletBalance == 0 && empty->inactiveCount == 0);
        QVERIFY(!empty->highestBalance && !empty->lowestBalance && !empty->mostLoyal);

        // A lone customer is both the highest and the lowest balance. Zero counts as neither
        // positive nor negative, and nobody is most loyal without at least one order.
        for (int orders : {0, 4}) {
            const auto one = read(Json::array({customerJson("Solo", "070", 0, orders, "2025-03-30T10:00:00Z", 1)}));
            QCOMPARE(one->highestBalance, one->lowestBalance);
            QVERIFY(one->highestBalance);
            QCOMPARE(one->positiveBalanceCount + one->negativeBalanceCount, 0);
            QCOMPARE(bool(one->mostLoyal), orders != 0);
        }

        // Equal extremes: the later one wins.
        const auto ties = read(Json::array({customerJson("A", "1", 500, 9, nullptr, 1), customerJson("B", "2", -80, 2, nullptr, 2),
                                            customerJson("C", "3", 500, 9, nullptr, 3), customerJson("D", "4", -80, 1, nullptr, 4)}));
        // A and C share 500 and nine orders, B and D share -80. C and D come later in the list and
        // win, so the comparisons behind these figures let an equal value replace the one held.
        QCOMPARE(*ties->highestBalance->name, QStringLiteral("C"));
        QCOMPARE(*ties->lowestBalance->name, QStringLiteral("D"));
        QCOMPARE(*ties->mostLoyal->name, QStringLiteral("C"));

        struct Count {
            Json value;
            int64_t want;
        };
        // Numbers are cut towards zero: 7.9 gives 7 and -3.7 gives -3, not -4. Text has to be a
        // whole number, so "7" is read while "7.9" gives 0, as null does.
        for (const Count& c : {Count{"7", 7}, Count{7.9, 7}, Count{"7.9", 0}, Count{nullptr, 0}, Count{-3.7, -3}}) {
            const auto r = read(Json::array({customerJson("X", "1", 0, c.value, nullptr, 1)}));
            QCOMPARE(r->allCustomers[0]->orderCount, c.want);
        }
        // A balance sent as text is read with its fraction and sign, unlike an order count, where
        // a fraction in the text makes it 0.
        Json textBalance = customerJson("X", "1", 0, 0, nullptr, 1);
        textBalance["wallet_balance"] = "-1500.50";
        QCOMPARE(read(Json::array({textBalance}))->allCustomers[0]->walletBalance, -1500.5);

        // Thirty days exactly is still active; a microsecond more is not.
        const int64_t days30 = CustomerReportData::kInactiveMicros;
        struct Last {
            Json text;
            bool inactive;
        };
        // The second case needs all six digits: one microsecond past the limit is written as
        // 2025-03-01T15:59:59.999999Z. If the reader cut the text to milliseconds, the test could
        // no longer tell where the limit lies. A customer without any order counts as inactive.
        for (const Last& l : {Last{isoMicros(kNow - days30).toStdString(), false}, Last{isoMicros(kNow - days30 - 1).toStdString(), true},
                              Last{isoMicros(kNow - 86400ll * 1000000).toStdString(), false}, Last{nullptr, true}}) {
            const auto r = read(Json::array({customerJson("X", "1", 0, 1, l.text, 1)}));
            QCOMPARE(r->allCustomers[0]->isInactive(), l.inactive);
            QCOMPARE(r->inactiveCount, l.inactive ? 1 : 0);
        }
        // The microseconds travel on to the export map; a text without them gets none.
        const auto dated = read(threeCustomers());
        // all_customers keeps the order of the answer, so entry 0 is Grace and entry 2 is Sarah,
        // whatever the order of the other groups.
        QCOMPARE(dated->toExportMap()["all_customers"][0]["last_order_date"].get<std::string>(), std::string("2025-03-30T10:00:00.123456Z"));
        QCOMPARE(dated->toExportMap()["all_customers"][2]["last_order_date"].get<std::string>(), std::string("2025-01-02T08:00:00.000Z"));
        // Never ordered first, then the oldest order.
        QCOMPARE(*dated->inactiveCustomers[0]->name, QStringLiteral("Peter Okello"));
        // Sarah last ordered on 2 January, far beyond thirty days before kNow. Peter has no order
        // at all and stands before her.
        QCOMPARE(*dated->inactiveCustomers[1]->name, QStringLiteral("Sarah Namuli"));
        QCOMPARE(*dated->negativeBalances[0]->name, QStringLiteral("Grace Auma"));

        // The picture is accepted under profile_image here and under profile_pic in
        // customersScreenFromTheHub(). The export map writes it as profile_pic in either case.
        Json picture = customerJson("X", "1", 0, 0, nullptr, 1);
        picture["profile_image"] = "https://example.com/x.png";
        const auto pic = read(Json::array({picture}));
        QCOMPARE(*pic->allCustomers[0]->profilePic, QStringLiteral("https://example.com/x.png"));
        QCOMPARE(pic->toExportMap()["all_customers"][0]["profile_pic"].get<std::string>(), std::string("https://example.com/x.png"));

        // The placeholder address is hidden on screen and kept for the file.
        testsupport::OrdersWorld w;
        // Has to come before the next line, which reads the domain from the settings.
        placeholderDomain(w);
        Json placeholder = customerJson("X", "1", 0, 0, nullptr, 1, "x@" + AppSettings::current().placeholderEmailDomain);
        const auto ph = read(Json::array({placeholder, customerJson("Y", "2", 0, 0, nullptr, 2, "y@example.com")}));
        // displayEmail() is empty for an address at the placeholder domain, while the export map
        // below still carries it. The PDF has to hide it by itself, which customersPdfReadBack()
        // checks.
        QVERIFY(!ph->allCustomers[0]->displayEmail());
        QCOMPARE(*ph->allCustomers[1]->displayEmail(), QStringLiteral("y@example.com"));
        QVERIFY(QString::fromStdString(ph->toExportMap()["all_customers"][0]["email"].get<std::string>()).startsWith("x@"));
    }

    // Builds the customers PDF and reads its text back, with and without wallets, for an empty
    // list and for an export map that is malformed.
    void customersPdfReadBack() {
        testsupport::OrdersWorld w;
        placeholderDomain(w);
        const QString placeholder = AppSettings::current().placeholderEmailDomain;
        // Twelve debtors, two more than the section lists, each owing 0.75 on top of the round
        // thousands so that the treatment of fractions shows. The first has a placeholder address.
        Json list = Json::array();
        for (int i = 0; i < 12; ++i)
            list.push_back(customerJson(QStringLiteral("Debtor %1").arg(i + 1), QStringLiteral("0772%1").arg(i, 6, 10, QChar('0')),
                                        -1000.0 * (i + 1) - 0.75, i, "2025-03-30T10:00:00Z", i + 1,
                                        i == 0 ? "d1@" + placeholder : QStringLiteral("d%1@example.com").arg(i + 1)));
        // The thirteenth customer must appear among all customers but not among the debtors, since
        // a zero balance is no debt.
        list.push_back(customerJson("Zero Balance", "0700000000", 0, 2, nullptr, 50));
        const auto r = read(list);
        CustomersReportExportService::Input in;
        in.currency = QStringLiteral("UGX");
        in.exportMap = r->toExportMap();
        in.businessName = "Mama Nakato Stores";
        in.now = QDateTime(QDate(2025, 3, 31), QTime(17, 45));
        // The same data is printed twice. Without wallets the balance column, the total and the
        // section of debtors have to go, while the number of customers and the inactive figure
        // stay.
        for (bool wallets : {true, false}) {
            in.wallets = wallets;
            QString why;
            const auto bytes = CustomersReportExportService::buildPdf(in, &why);
            QVERIFY2(bytes, qPrintable(why));
            testsupport::PdfProbe pdf(*bytes);
            const QString text = pdf.text();
            QCOMPARE(text.contains("Balance (UGX)"), wallets);
            QCOMPARE(text.contains("Customers with Negative Balances (12)"), wallets);
            QCOMPARE(text.contains("Total Wallet Balance"), wallets);
            QVERIFY(text.contains("All Customers (13)"));
            QVERIFY(text.contains("Inactive (30 days)"));
            QVERIFY(!text.contains("d1@"));  // the placeholder address reads "-"
            if (wallets) {
                // Owed over all twelve (78,009 = 1,000 x 78 + 12 x 0.75); ten rows listed.
                QVERIFY(text.contains("Total Owed: 78,009 UGX"));
                // Just the first page is searched, because the debtors left out of the section
                // still stand in the full list further on. The ten rows run from Debtor 12 down to
                // Debtor 3. Debtor 1 is not tested, as its name is also the beginning of "Debtor
                // 12".
                const QString page1 = pdf.text(1);
                QVERIFY(page1.contains("Debtor 12") && page1.contains("Debtor 3") && !page1.contains("Debtor 2"));
                // The balance is -12,000.75 and its fraction is cut for printing. The total above
                // adds the full amounts first: twelve cut figures would give 78,000, not 78,009.
                QVERIFY(page1.contains("-12,000 UGX"));  // most negative first
            }
        }
        // An export of nobody is still a document, one page long, and not an error.
        in.exportMap = read(Json::array())->toExportMap();
        in.wallets = true;
        QString why;
        const auto empty = CustomersReportExportService::buildPdf(in, &why);
        QVERIFY(empty);
        QCOMPARE(testsupport::PdfProbe(*empty).pages(), 1);
        // A summary that is no map makes buildPdf() give up without bytes, so a broken input
        // cannot turn into a report with gaps.
        in.exportMap["summary"] = "odd";
        QVERIFY(!CustomersReportExportService::buildPdf(in, &why));
    }

    // Which query keys the filter produces, in what order and in what form.
    void paymentsQueryTable() {
        using P = PaymentTypeFilter;
        // `wire` is the expected payment_types value, and an empty one means the key must be
        // absent. hasTypes tells a filter that has no set at all from one that has a set.
        struct Case {
            const char* name;
            QList<P> types;
            bool hasTypes;
            std::optional<QString> wire;
        };
        // With all seven types chosen the key is left out, in whatever order they were picked.
        // Otherwise the types go out in the order they were inserted: deposits and then cash gives
        // "deposits,cash". The business wallet travels as entity_wallet.
        const QList<Case> cases{
            {"all seven", allPaymentTypes(), true, std::nullopt},
            {"no wallets", {}, false, std::nullopt},
            {"cash and bank off", {P::deposits, P::reductions, P::orderPayments, P::mobileMoney, P::businessWallet}, true,
             QStringLiteral("deposits,reductions,order_payments,mobile_money,entity_wallet")},
            {"cash re-added goes last", {P::deposits, P::reductions, P::orderPayments, P::mobileMoney, P::bank, P::businessWallet, P::cash},
             true, std::nullopt},
            {"cash off then back", {P::deposits, P::cash}, true, QStringLiteral("deposits,cash")},
        };
        for (const Case& c : cases) {
            UserPaymentsReportFilter f = marchFilter();
            if (c.hasTypes) {
                // A fresh set replaces the full one from marchFilter(). Inserting into that one
                // would change neither its members nor their order.
                f.paymentTypes = OrderedSet<P>();
                for (P t : c.types) f.paymentTypes->insert(t);
            } else {
                f.paymentTypes.reset();
            }
            const Json q = f.queryParams(7, std::nullopt);
            QVERIFY2(q.contains("payment_types") == bool(c.wire), c.name);
            if (c.wire) QCOMPARE(QString::fromStdString(q["payment_types"].get<std::string>()), *c.wire);
        }
        UserPaymentsReportFilter f = marchFilter();
        // The two ids differ, so the check below can tell that the employee's user id is sent and
        // not the membership id.
        f.employee = testsupport::member("cashier");  // membership 41, user 42
        const Json q = f.queryParams(7, 11);
        QStringList keys;
        for (auto it = q.begin(); it != q.end(); ++it) keys << QString::fromStdString(it.key());
        // ordered_json keeps insertion order, so this fixes the order of the keys as well as their
        // presence. payment_types is missing because marchFilter() has every type chosen.
        QCOMPARE(keys, QStringList({"business_id", "user_id", "start_date", "end_date", "app_mode", "created_by_user_id"}));
        // The ids in this query go out as text, though they are held as numbers.
        QCOMPARE(q["created_by_user_id"], Json("42"));
        QCOMPARE(q["business_id"], Json("7"));
        QCOMPARE(q["start_date"], Json("2025-03-01"));
        QCOMPARE(q["end_date"], Json("2025-03-31"));
        // Without a business the id reads as null, not as 0 and not as empty text.
        QVERIFY(marchFilter().queryParams(std::nullopt, std::nullopt)["business_id"].is_null());
    }

    // The fetch behind export and print must return every payment or none. The cases cover the
    // ways a server may or may not tell how many pages there are, then a failing page and a
    // cancel.
    void paymentsFetchEveryPage() {
        testsupport::OrdersWorld w;
        // Builds `count` deposits with consecutive ids. The cases start each page at page * 100,
        // so page 1 holds 100 to 149 and page 2 starts at 200. The ids must not overlap, because a
        // repeated page ends the fetch.
        const auto pageOf = [](int from, int count) {
            Json l = Json::array();
            for (int i = 0; i < count; ++i) l.push_back(paymentJson(from + i, 100, false, true, false));
            return l;
        };
        // `requests` is the exact number of calls allowed, so one page too many fails just as one
        // too few does.
        struct Case {
            const char* name;
            std::function<CannedResponse(const testsupport::RecordedRequest&)> answer;
            int requests;
            bool failed;
            int payments;
        };
        const QList<Case> cases{
            {"last_page 3", [&](const testsupport::RecordedRequest& r) {
                 const int page = int(r.json["page"].get<int>());
                 auto c = CannedResponse::json({{"data", pageOf(page * 100, 50)}, {"meta", {{"last_page", 3}, {"total", 150}}}});
                 c.delayMs = 20;
                 return c;
             }, 3, false, 150},
            {"no paging: 50 asks again, 49 stops", [&](const testsupport::RecordedRequest& r) {
                 // Without paging figures the size of a page decides: 50 rows fill it and call for
                 // another, 49 mean the end. That makes two requests and 50 + 49 = 99 payments.
                 const int page = int(r.json["page"].get<int>());
                 return CannedResponse::json({{"data", pageOf(page * 100, page == 1 ? 50 : 49)}});
             }, 2, false, 99},
            {"ignores page: the repeat ends it", [&](const testsupport::RecordedRequest&) {
                 // Each request gets the same fifty ids. The second answer brings nothing new, so
                 // the fetch stops there and keeps 50 rather than 100. Without that check a full
                 // page would call for the next one forever.
                 return CannedResponse::json({{"data", pageOf(1, 50)}});
             }, 2, false, 50},
            {"ignores page with a total: total / 50 + 1", [&](const testsupport::RecordedRequest& r) {
                 // 120 / 50 is 2 in whole numbers, plus 1 makes three pages. The fake fills each
                 // of them, so 150 payments come back: the total decides the number of pages but
                 // does not trim the rows.
                 const int page = int(r.json["page"].get<int>());
                 return CannedResponse::json({{"data", pageOf(page * 100, 50)}, {"total", 120}});
             }, 3, false, 150},
            {"page 2 fails", [&](const testsupport::RecordedRequest& r) {
                 // The fifty payments of page 1 are thrown away and page 3 is not asked for, hence
                 // two requests and no payments.
                 if (r.json["page"] == 2) return CannedResponse::json({{"message", "Server Error"}}, 500);
                 return CannedResponse::json({{"data", pageOf(1, 50)}, {"meta", {{"last_page", 3}}}});
             }, 2, true, 0},
        };
        for (const Case& c : cases) {
            // Empties the record of requests, so that the count below belongs to this case alone.
            w.backend.clearRequests();
            w.backend.on("POST", "payments/list", c.answer);
            UserPaymentsFetch fetch(marchFilter().queryParams(7, 11));
            std::optional<UserPaymentsFetch::Result> result;
            // Connected before start(), so the signal cannot be missed.
            connect(&fetch, &UserPaymentsFetch::finished, this, [&](const UserPaymentsFetch::Result& r) { result = r; });
            fetch.start();
            QVERIFY2(testsupport::waitUntil([&] { return result.has_value(); }), c.name);
            // A request sent after the result would still arrive within this wait and spoil the
            // count.
            QTest::qWait(50);
            QVERIFY2(w.backend.requestsTo("payments/list").size() == c.requests, c.name);
            QVERIFY2(result->failed == c.failed, c.name);
            QVERIFY2(result->payments.size() == c.payments, c.name);
        }
        // These are the requests of the last case, since the record is emptied at the start of
        // each one.
        const auto first = w.backend.requestsTo("payments/list").first().json;
        QCOMPARE(first["per_page"], Json(50));
        QCOMPARE(first["user_id"], Json("11"));

        // A cancel after the second page's answer asks for no third.
        w.backend.clearRequests();
        // Five pages are announced, so the fetch would go on by itself if the cancel had no
        // effect.
        w.backend.on("POST", "payments/list", [&](const testsupport::RecordedRequest& r) {
            auto c = CannedResponse::json({{"data", pageOf(int(r.json["page"].get<int>()) * 100, 50)}, {"meta", {{"last_page", 5}}}});
            c.delayMs = 30;
            return c;
        });
        UserPaymentsFetch fetch(marchFilter().queryParams(7, std::nullopt));
        std::optional<UserPaymentsFetch::Result> result;
        // The count is the number of payments gathered so far, so 100 means two pages of fifty are
        // in. The cancel is called from inside the fetch's own signal, which the fetch has to
        // withstand.
        connect(&fetch, &UserPaymentsFetch::progress, this, [&](int count, std::optional<int64_t>) {
            if (count == 100) fetch.cancel();
        });
        connect(&fetch, &UserPaymentsFetch::finished, this, [&](const UserPaymentsFetch::Result& r) { result = r; });
        fetch.start();
        QVERIFY(testsupport::waitUntil([&] { return result.has_value(); }));
        // Five times the delay of an answer, so a third request would have shown up by now.
        QTest::qWait(150);
        // A cancelled fetch still emits finished(), marked as cancelled, and gives none of the
        // hundred payments it held. Whoever waits for the end is released in this case too.
        QVERIFY(result->cancelled && result->payments.isEmpty());
        QCOMPARE(w.backend.requestsTo("payments/list").size(), 2);
    }

    // A failed top-up, a pending fee and a "COMPLETED" deposit: the screen
    // (its summary from a back end that totals as the sample one does), the
    // PDF it exports and the printout it sends count only the completed one.
    // A summary whose figures do not read is a failure with its retry, never
    // zero totals; figures that are absent count as none.
    void paymentsSummaryThatDoesNotRead_data() {
        // The column names and types must match the QFETCH lines in the test below, as Qt looks
        // the values up by name.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fails");
        QTest::newRow("a total in words") << QByteArray(R"({"data": {"total_deposits": "lots", "total_count": 1}})") << true;
        QTest::newRow("a count in words") << QByteArray(R"({"data": {"total_deposits": 100, "total_count": "many"}})") << true;
        QTest::newRow("a list") << QByteArray("[]") << true;
        QTest::newRow("not JSON") << QByteArray("<html>") << true;
        // The answer comes with status 200 like the other rows, so the body alone has to reveal
        // the refusal.
        QTest::newRow("success false") << QByteArray(R"({"success": false, "message": "Denied"})") << true;
        // The count is present and the deposits are not, so the test expects 2 beside 0.0 and no
        // failure.
        QTest::newRow("figures absent") << QByteArray(R"({"data": {"total_count": 2}})") << false;
    }
    // Runs once for each row of the data function above, each time with a new back end and a new
    // window.
    void paymentsSummaryThatDoesNotRead() {
        QFETCH(QByteArray, body);
        QFETCH(bool, fails);
        testsupport::OrdersWorld w;
        // Sent as raw bytes, because one of the bodies is not JSON and could not go through
        // CannedResponse::json().
        w.backend.on("POST", "payments/summary", CannedResponse::raw(body, 200, "application/json"));
        // The list answers properly, so a failure on the page can come from the summary alone.
        w.backend.on("POST", "payments/list",
                     CannedResponse::json({{"data", Json::array()}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", 0}}}}));
        ReportsOffice o(testsupport::member("manager"), w);
        auto results = new UserPaymentsReportResultsView(marchFilter(), std::nullopt, std::nullopt);
        o.push(results);
        // Loading ends on success and on failure alike, so this wait serves both kinds of row.
        QVERIFY(testsupport::waitUntil([&] { return !results->isLoadingSummary(); }));
        QCOMPARE(results->summaryFailed(), fails);
        // The retry must exist after a failure and must not exist otherwise. Comparing with
        // `fails` checks both directions.
        QCOMPARE(results->findChild<QWidget*>("retrySummary") != nullptr, fails);
        if (!fails) {
            QCOMPARE(results->totalDeposits(), 0.0);
            QCOMPARE(results->totalCount(), 2);
        }
    }

    // Takes one list through the split, the screen, the PDF and the printout, so that the four
    // cannot disagree on which payments count.
    void paymentsReportCountsOnlyPaid() {
        // The three flags after the amount mark an order payment, a deposit and a deduction. Only
        // the 700 is paid, and its status in capitals checks that the comparison ignores case.
        const Json list = Json::array({paymentJson(1, 500, false, true, false, "Grace Auma", "failed"),
                                       paymentJson(2, 300, false, false, true, "Grace Auma", "pending"),
                                       paymentJson(3, 700, false, true, false, "Grace Auma", "COMPLETED")});
        // The groups hold each payment of their kind, paid or not, for listing. The totals and the
        // paid counters take the paid ones alone, so the size of a group must not be used as a
        // count of what was paid.
        const PaymentsSplit split = PaymentsSplit::of(payments(list));
        QCOMPARE(split.deposits.size(), 2);  // listed all the same
        QCOMPARE(split.highestDeposit, 700.0);
        QCOMPARE(split.paidDeposits, 1);
        QCOMPARE(split.paidDeductions, 0);
        QCOMPARE(split.paidOrderPayments, 0);

        testsupport::OrdersWorld w;
        QTemporaryDir folder;
        // Both lookups lead into the temporary folder, and the opener below merely reports
        // success, so the export writes nothing elsewhere and starts no viewer.
        DocumentFiles::setFolderLookup([&folder] { return folder.path(); }, [&folder] { return folder.path(); });
        DocumentFiles::setOpener([](const QString&) { return true; });
        // The summary is computed from the same list that the list route serves, so the cards and
        // the rows describe the same payments.
        w.backend.on("POST", "payments/summary", CannedResponse::json(demo::SampleBackend::paymentsSummary(list)));
        w.backend.on("POST", "payments/list",
                     CannedResponse::json({{"data", list}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", 3}}}}));
        ReportsOffice o(testsupport::member("manager"), w);
        auto results = new UserPaymentsReportResultsView(marchFilter(), std::nullopt, std::nullopt);
        o.push(results);
        QVERIFY(testsupport::waitUntil([&] { return !results->isLoadingSummary() && results->findChild<QWidget*>("totalCard"); }));
        // The rows come from a request of their own, so the summary being ready does not mean they
        // are there.
        QVERIFY(testsupport::waitUntil([&] { return results->list()->findChildren<SinglePaymentHistoryItem*>().size() == 3; }));
        // Several labels may share a name, some of them hidden. The text of the last visible one
        // is returned, and an empty text means none is showing, which the check on miniDeductions
        // relies on.
        const auto shownText = [&](const char* name) {
            QString t;
            for (QLabel* l : results->findChildren<QLabel*>(QLatin1String(name)))
                if (l->isVisible()) t = l->text();
            return t;
        };
        QVERIFY(testsupport::waitUntil([&] { return !shownText("value").isEmpty(); }));
        QCOMPARE(shownText("value"), QStringLiteral("700 UGX"));
        QCOMPARE(shownText("miniDeposits"), QStringLiteral("700 UGX"));
        // The rows read in the summary's form: the business's code after the
        // whole figure, never the symbol of the payment list elsewhere.
        QStringList rows;
        // Sorted so that the order of the rows does not matter. "+" sorts before "-", which is why
        // the deduction comes last in the expected list.
        for (auto* row : results->list()->findChildren<SinglePaymentHistoryItem*>()) rows << row->amountText();
        rows.sort();
        QCOMPARE(rows, (QStringList{"+ 500 UGX", "+ 700 UGX", "- 300 UGX"}));
        // The one deduction is still pending, so its small card is not shown at all rather than
        // shown with a zero.
        QVERIFY(shownText("miniDeductions").isEmpty());
        // The count beside the total is of the payments the total adds.
        QCOMPARE(results->totalCount(), 1);
        o.shoot("payments_report_only_paid");

        press(results->exportButton());
        // The export fetches the payments first and writes afterwards, so the file can be looked
        // for only when processing has ended.
        QVERIFY(testsupport::waitUntil([&] { return !results->isProcessing(); }));
        QCOMPARE(filesIn(folder).size(), 1);
        // simplified() turns line breaks and runs of blanks into single spaces, so a phrase can be
        // found even where the page breaks it.
        const QString text = testsupport::PdfProbe(folder.path() + "/" + filesIn(folder)[0]).text().simplified();
        // The cards stand two by two: their labels read first, then their figures.
        for (const char* line : {"Total Deposits Total Deductions 700 UGX 0 UGX", "Order Payments Highest Deposit 0 UGX 700 UGX",
                                 "All Payments (3)"})
            QVERIFY2(text.contains(QLatin1String(line)), qPrintable(QLatin1String(line) + "\n" + text));
        // The sums that would appear if unpaid payments were added: 1,200 is 500 + 700, 1,000 is
        // 700 + 300, and 1,500 is all three.
        QVERIFY(!text.contains("1,200 UGX") && !text.contains("1,500 UGX") && !text.contains("1,000 UGX"));
        // The breakdown counts what the totals add: the paid deposit alone.
        for (const char* line : {"Deposits: 1 transactions (100.0%)", "Deductions: 0 transactions (0.0%)",
                                 "Order Payments: 0 transactions (0.0%)"})
            QVERIFY2(text.contains(QLatin1String(line)), qPrintable(QLatin1String(line) + "\n" + text));

        // Selects a printer beforehand, since the print button works with the one stored in the
        // preferences. What is sent is collected in w.printed.
        PrefsService::setString(UsbPrintService::kSelectedPrinterKey, "XP-80C");
        press(results->printButton());
        QVERIFY(testsupport::waitUntil([&] { return !results->isProcessing() && !w.printed.isEmpty(); }));
        // Latin-1 maps each byte to one character, so the printer's control codes stay in the text
        // without disturbing the letters around them.
        const QString printed = QString::fromLatin1(w.printed.last());
        // The label and its figure share a printed row, with the printer's codes between them.
        const QRegularExpression total(QStringLiteral("Total:[^\\n]*700 UGX")), deposits(QStringLiteral("Deposits:[^\\n]*700 UGX"));
        QVERIFY2(printed.contains(total) && printed.contains(deposits), qPrintable(printed));
        // A kind with nothing paid gets no row on the printout, as it gets no small card on the
        // screen.
        QVERIFY(!printed.contains(QStringLiteral("Deductions:")));
    }

    // The split and the payments PDF on hand-made input: shares, unreadable amounts, the customer
    // line and an empty period.
    void paymentsPdfAndPrint() {
        // One deposit, one deduction, one order payment that also carries the deduction flag, and
        // one payment with no flag at all.
        const auto list = payments(Json::array({paymentJson(1, 1500, false, true, false), paymentJson(2, 400, false, false, true),
                                                paymentJson(3, 2500, true, false, true), paymentJson(4, 90, false, false, false)}));
        const PaymentsSplit split = PaymentsSplit::of(list);
        QCOMPARE(split.deposits.size(), 1);
        QCOMPARE(split.deductions.size(), 1);
        QCOMPARE(split.orderPayments.size(), 1);  // an order payment flagged as a deduction stays an order payment
        // 1,500 + 400 + 2,500. The 90 without a flag belongs to none of the groups and is missing
        // from the sum, though it is still listed.
        QCOMPARE(split.depositsTotal + split.deductionsTotal + split.orderPaymentsTotal, 4400.0);
        QCOMPARE(UserPaymentsReportExportService::paymentType(list[2]), QStringLiteral("Order Payment"));

        UserPaymentsReportExportService::Input in;
        in.summary = {{"summary", {{"total_deposits", split.depositsTotal}, {"total_deductions", split.deductionsTotal},
                                   {"total_order_payments", split.orderPaymentsTotal}, {"highest_deposit", split.highestDeposit},
                                   {"current_wallet_balance", -300.0}}}};
        in.dateRange = marchFilter().dateRange;
        in.deposits = int(split.deposits.size());
        in.deductions = int(split.deductions.size());
        in.orderPayments = int(split.orderPayments.size());
        in.payments = list;
        in.currency = QStringLiteral("UGX");
        in.now = QDateTime(QDate(2025, 3, 31), QTime(17, 45));
        QString why;
        auto business = UserPaymentsReportExportService::buildPdf(in, &why);
        QVERIFY(business);
        testsupport::PdfProbe whole(*business);
        // Each kind has one of three grouped payments. Measured against all four listed payments
        // the share would be 25%.
        QCOMPARE(whole.text().count("(33.3%)"), 3);
        QVERIFY(whole.text().contains("All Payments (4)"));
        QVERIFY(whole.text().contains("-300 UGX"));
        // Each row's amount carries the code; one that does not read says so.
        QVERIFY2(whole.text().contains("1,500 UGX") && whole.text().contains("90 UGX"), qPrintable(whole.text()));
        {
            // A copy, because `in` is used again further down with its own payments.
            UserPaymentsReportExportService::Input unread = in;
            Json broken = paymentJson(5, 0, false, true, false);
            // The payment itself must still be accepted with such an amount. payments() would
            // otherwise drop it, and there would be no row to carry the notice.
            broken["amount"] = "lots";
            unread.payments = payments(Json::array({paymentJson(1, 1500, false, true, false), broken}));
            auto pdf = UserPaymentsReportExportService::buildPdf(unread, &why);
            QVERIFY(pdf);
            const QString text = testsupport::PdfProbe(*pdf).text().simplified();
            QVERIFY2(text.contains("Amount could not be read") && text.contains("1,500 UGX"), qPrintable(text));
            // The row must not show a zero in place of the unreadable amount, whether with the
            // currency code or at the very end of the text.
            QVERIFY2(!text.contains(QRegularExpression("Deposit 0 UGX|Deposit 0$")), qPrintable(text));
        }
        // Nothing else changes between the two documents, so a difference in the layout comes from
        // the customer line.
        in.customerName = QStringLiteral("Grace Auma");
        auto customer = UserPaymentsReportExportService::buildPdf(in, &why);
        testsupport::PdfProbe one(*customer);
        QVERIFY(one.text().contains("Customer: Grace Auma"));
        const auto top = testsupport::wordTop(whole.path(), "Breakdown"), moved = testsupport::wordTop(one.path(), "Breakdown");
        QVERIFY(top && moved);
        // Compares where the same heading stands in both files. The small tolerance is for
        // rounding in the PDF and in the tool that reads it.
        QVERIFY(std::abs(*moved - *top - 30) < 0.6);  // everything moves 30 down

        in.payments.clear();
        // The counts are given separately from the payments, so they have to be emptied as well.
        in.deposits = in.deductions = in.orderPayments = 0;
        auto none = UserPaymentsReportExportService::buildPdf(in, &why);
        QCOMPARE(testsupport::PdfProbe(*none).pages(), 1);
        // With no payments there is nothing to divide by, and the share is printed as a plain 0%.
        // Among other payments an empty kind reads 0.0%, as in paymentsReportCountsOnlyPaid().
        QCOMPARE(testsupport::PdfProbe(*none).text().count("0 transactions (0%)"), 3);
    }

    // A picture that cannot be had must not stop the information sheet: the export still succeeds,
    // without it. The second part deals with the name of the file.
    void informationSheetPictures() {
        testsupport::OrdersWorld w;
        QTemporaryDir folder;
        DocumentFiles::setFolderLookup([&folder] { return folder.path(); }, [&folder] { return folder.path(); });
        DocumentFiles::setOpener([](const QString&) { return true; });
        // Short, so that the stalled picture is given up quickly. It has to be below the time
        // waitUntil() grants the export. cleanup() sets the value back.
        NetworkImageCache::setTimeoutMs(400);
        QImage square(64, 64, QImage::Format_RGB32);
        square.fill(Qt::magenta);
        QByteArray png;
        // The buffer writes straight into `png`, so the picture is encoded in memory and served
        // without a file.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        square.save(&buffer, "PNG");
        w.backend.on("GET", "/pictures/grace.png", CannedResponse::raw(png, 200, "image/png"));
        w.backend.on("GET", "/pictures/missing.png", CannedResponse::raw("no", 404));
        w.backend.on("GET", "/pictures/huge.png", CannedResponse::raw(QByteArray(21 * 1024 * 1024, 'x'), 200, "image/png"));
        // The request is taken and recorded but gets no answer, so the timeout alone can end it.
        CannedResponse stall = CannedResponse::raw(png, 200, "image/png");
        stall.neverAnswer = true;
        w.backend.on("GET", "/pictures/stall.png", stall);
        QTemporaryDir local;
        // A real picture at a readable path. If the link were followed, an image would appear in
        // the PDF and the expected count of 0 would fail.
        const QString localPng = local.path() + "/secret.png";
        square.save(localPng);

        // Runs one export and waits for its callback. `context` must outlive the export, which is
        // why it is declared outside the call and the wait stands before the return. If the
        // callback does not come in time, the result is a failure with no path.
        const auto exportWith = [&](const QString& name, const QString& profile, const QString& extra) {
            UserInformationExportService::Input in;
            in.member.name = name;
            in.member.profileImage = profile;
            if (!extra.isEmpty()) in.member.providedImage = extra;
            in.now = QDateTime(QDate(2025, 3, 31), QTime(17, 45));
            std::optional<std::pair<bool, QString>> out;
            QObject context;
            UserInformationExportService::exportToPdf(&context, in, [&](bool ok, const QString& path) { out = {ok, path}; });
            testsupport::waitUntil([&] { return out.has_value(); });
            return out.value_or(std::pair<bool, QString>{false, {}});
        };
        // `images` counts the pictures found in the finished PDF, `requests` the calls that
        // reached the server. The file link shows 0 in both.
        struct Case {
            const char* name;
            QString profile;
            QString extra;
            int images;
            int requests;
        };
        const QString base = w.backend.origin();
        // In the last case the good picture has a query added to its address. It is the same
        // picture on the same route, but a new address to the image cache, so the copy from the
        // first case does not serve it and two requests are counted.
        const QList<Case> cases{
            {"a PNG is drawn", base + "/pictures/grace.png", {}, 1, 1},
            {"a 404 is left out", base + "/pictures/missing.png", {}, 0, 1},
            {"a file link is never read", QUrl::fromLocalFile(localPng).toString(), {}, 0, 0},
            {"over 20 MB is left out", base + "/pictures/huge.png", {}, 0, 1},
            {"a stalled one is left out", base + "/pictures/stall.png", base + "/pictures/grace.png?again", 1, 2},
        };
        for (const Case& c : cases) {
            w.backend.clearRequests();
            // Leaves the folder empty for the next case, so no earlier sheet is mistaken for the
            // new one.
            for (const QString& f : QDir(folder.path()).entryList(QDir::Files)) QFile::remove(folder.path() + "/" + f);
            const auto [ok, path] = exportWith(QStringLiteral("Grace Auma"), c.profile, c.extra);
            QVERIFY2(ok, c.name);
            QVERIFY2(testsupport::imagesIn(path) == c.images, c.name);
            QVERIFY2(w.backend.requests().size() == c.requests, c.name);
        }
        // A name with a slash still gives one file, in the folder.
        for (const QString& f : QDir(folder.path()).entryList(QDir::Files)) QFile::remove(folder.path() + "/" + f);
        const auto [ok, path] = exportWith(QStringLiteral("Test/Customer ../x"), {}, {});
        QVERIFY(ok);
        const QStringList files = QDir(folder.path()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        // Each character that does not fit a file name becomes one underscore and the rest is in
        // lower case: the blank, the two dots and the slash before the x give four in a row.
        QVERIFY2(files[0].startsWith("customer_info_test_customer____x_"), qPrintable(files[0]));
        // The file lies directly in the folder. A slash or ".." kept from the name would have led
        // to another directory.
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
        QCOMPARE(UserInformationExportService::fileNamePart("Test Customer"), QStringLiteral("test_customer"));
    }

    // The sheet's contents and page breaks, checked without pictures or a server.
    void informationSheetLayout() {
        testsupport::OrdersWorld w;
        placeholderDomain(w);
        UserInformationExportService::Input in;
        in.member.name = QStringLiteral("Grace Auma");
        in.member.gender = QStringLiteral("female");
        // Lies in the domain that placeholderDomain() set above, so it must be treated as no
        // address at all.
        in.member.email = QStringLiteral("grace@customers.invalid");
        Json referees = Json::array();
        // Fourteen entries are more than the first page has room for.
        for (int i = 0; i < 14; ++i)
            referees.push_back({{"name", QStringLiteral("Referee Person %1").arg(i + 1).toStdString()}, {"phone_number", "+256772000000"},
                                {"email", "ref@example.com"}});
        in.member.referees = std::make_shared<const Json>(referees);
        Wallet wallet;
        // Printed as -2,500: the fraction is cut, not rounded to -2,501.
        wallet.balance = -2500.75;
        wallet.isBlocked = true;
        in.wallet = wallet;
        in.currency = QStringLiteral("UGX");
        in.now = QDateTime(QDate(2025, 3, 31), QTime(17, 45));
        QString why;
        const auto bytes = UserInformationExportService::buildPdf(in, &why);
        QVERIFY2(bytes, qPrintable(why));
        testsupport::PdfProbe pdf(*bytes);
        const QString text = pdf.text();
        QVERIFY(pdf.pages() >= 2);  // the referees go on to a new page
        QVERIFY(text.contains("Referee 14: Referee Person 14"));
        QVERIFY(text.contains("FEMALE") && text.contains("BLOCKED") && text.contains("-2,500 UGX"));
        QCOMPARE(text.count("Not provided"), 2);  // no phone; the placeholder e-mail counts as none
        QVERIFY(!pdf.text(2).contains("Customer Information"));  // no band on later pages
        // Pictures are scaled into a box of 200 by 150 with their proportions kept. 800 x 600
        // shrinks by 0.25 and fills it; 100 x 400 is limited by its height, 150 / 400 = 0.375,
        // which makes it 37.5 wide.
        QCOMPARE(UserInformationExportService::additionalImageSize({800, 600}), QSizeF(200, 150));
        QCOMPARE(UserInformationExportService::additionalImageSize({100, 400}), QSizeF(37.5, 150));
        // A referee that is no map fails the whole sheet, rather than being passed over in
        // silence.
        in.member.referees = std::make_shared<const Json>(Json::array({"not a map"}));
        QVERIFY(!UserInformationExportService::buildPdf(in, &why));
    }

    // The way an owner goes: from the reports hub to the customers report, its tabs, the search,
    // the export and a refresh that fails.
    void customersScreenFromTheHub() {
        testsupport::OrdersWorld w;
        placeholderDomain(w);
        QTemporaryDir folder;
        DocumentFiles::setFolderLookup([&folder] { return folder.path(); }, [&folder] { return folder.path(); });
        DocumentFiles::setOpener([](const QString&) { return true; });
        // The most owing customer's picture is served, the second's is missing.
        QByteArray png = testsupport::pngOf(48, 48, Qt::magenta);
        w.backend.on("GET", "/pictures/customer_1.png", CannedResponse::raw(png, 200, "image/png"));
        w.backend.on("GET", "/pictures/customer_2.png", CannedResponse::raw("no", 404));
        Json customers = fortyCustomers();
        // Number 5 owes 6,000 and leads the list of debtors. Number 1 owes 2,000 and is the fifth
        // and last debtor the overview shows, so both pictures are asked for there.
        customers[5]["profile_pic"] = (w.backend.origin() + "/pictures/customer_1.png").toStdString();
        customers[1]["profile_pic"] = (w.backend.origin() + "/pictures/customer_2.png").toStdString();
        w.backend.on("GET", "reports/customers", CannedResponse::json({{"data", {{"customers", customers}}}}));
        ReportsOffice o(testsupport::member("manager"), w);
        auto hub = new ReportsDashboardView;
        o.push(hub);
        press(hub->card("customers"));
        auto view = qobject_cast<CustomersReportView*>(o.top());
        QVERIFY(view);
        QVERIFY(testsupport::waitUntil([&] { return view->showing() == CustomersReportView::Showing::report; }));
        QCOMPARE(view->tabs()->count(), 4);
        QCOMPARE(view->tabs()->tabText(3), QStringLiteral("Negative Balances"));
        // Five of the six debtors are listed, and the button below names the full number. The one
        // left out owes the least.
        QCOMPARE(view->findChildren<QWidget*>("negativeRow").size(), 5);
        QCOMPARE(view->findChild<QPushButton*>("viewAllNegative")->text(), QStringLiteral("View all 6 customers"));
        QVERIFY(view->findChild<QWidget*>("balanceDistributionChart"));
        // The owing customer's picture in the overview's list of debtors.
        const auto loaded = [](QWidget* in) {
            int n = 0;
            for (QLabel* a : in->findChildren<QLabel*>("avatar")) n += a->property("avatarLoaded").toBool() ? 1 : 0;
            return n;
        };
        QVERIFY(testsupport::waitUntil([&] { return loaded(view->tabs()->widget(0)) == 1; }));
        o.shoot("customers_report_overview");

        // On the list: the served picture, the missing one's plain icon, a letter without one.
        view->tabs()->setCurrentIndex(1);
        const auto tiles = view->tabs()->widget(1)->findChildren<QWidget*>("customerTile");
        // Checked before the tiles are picked by position. tiles[i] is taken to be customers[i],
        // so the list has to keep the order of the answer.
        QVERIFY(tiles.size() == 40);
        QVERIFY(testsupport::waitUntil([&] { return tiles[5]->findChild<QLabel*>("avatar")->property("avatarLoaded").toBool(); }));
        // A picture that stays away gives no sign to wait for, so a fixed time has to do before
        // its absence is checked.
        QTest::qWait(200);  // the 404 has been answered too
        QLabel* missing = tiles[1]->findChild<QLabel*>("avatar");
        // After a failed load the avatar holds an icon and no text. The letter is for customers
        // who have no picture address, as the next line shows.
        QVERIFY(!missing->property("avatarLoaded").toBool() && missing->text().isEmpty() && !missing->pixmap().isNull());
        QCOMPARE(tiles[2]->findChild<QLabel*>("avatar")->text(), QStringLiteral("C"));
        QCOMPARE(tiles[5]->findChild<QLabel*>("avatar")->text(), QString());
        QCOMPARE(int(w.backend.requestsTo("/pictures/customer_1.png").size()), 1);  // fetched once for both places
        o.shoot("customers_report_list_pictures");
        view->tabs()->setCurrentIndex(0);

        view->tabs()->setCurrentIndex(1);
        // Part of a phone number is enough for a match, and two of the forty contain it.
        view->searchField()->setText("0772");
        QCoreApplication::processEvents();
        // The total in brackets appears while a search narrows the list and goes away once the
        // field is cleared.
        QCOMPARE(view->findChild<QLabel*>("customersCount")->text(), QStringLiteral("2 Customers (40 total)"));
        view->searchField()->clear();
        QCOMPARE(view->findChild<QLabel*>("customersCount")->text(), QStringLiteral("40 Customers"));

        press(view->exportButton());
        // No wait is needed here: the report is already held by the page, so the file is written
        // before the click returns. The payments export has to fetch first.
        QCOMPARE(filesIn(folder).size(), 1);
        QVERIFY(filesIn(folder)[0].startsWith("customers_report_"));
        QVERIFY(w.toastTexts(ToastKind::Success).contains("Report exported successfully"));
        testsupport::PdfProbe pdf(folder.path() + "/" + filesIn(folder)[0]);
        QVERIFY(pdf.text().contains("Customers with Negative Balances (6)"));
        pdf.render(1, testsupport::screenshotPath("customers_report_pdf").chopped(4));

        // A refresh that fails shows the failure; the held report keeps its export.
        w.backend.on("GET", "reports/customers", CannedResponse::json({{"message", "Server Error"}}, 500));
        // The route now fails, so the page must swap the report for the error without forgetting
        // the data it has.
        press(view->findChild<QAbstractButton*>("refreshReport"));
        QVERIFY(testsupport::waitUntil([&] { return view->showing() == CustomersReportView::Showing::error; }));
        QVERIFY(view->findChild<QWidget*>("exportBar")->isVisible());
        QVERIFY(!view->errorText().isEmpty());
    }

    // The same screen for a shop without entity wallets, used by a cashier who may see reports but
    // not the customers' pages.
    void customersScreenWithoutWalletsAndRights() {
        testsupport::OrdersWorld w;
        w.backend.on("GET", "reports/customers", CannedResponse::json(fortyCustomers()));
        ReportsOffice o(testsupport::member("manager"), w, false);
        PosOperator cashier;
        cashier.businessId = 7;
        cashier.operatorName = "Till Joe";
        cashier.roleSlug = "cashier";
        // This is the one right the cashier has. It opens the report, and nothing in it covers
        // customer details.
        cashier.permissions = QStringList{"can_generate_reports"};
        // While an operator is logged in at the till, the operator's rights decide and not those
        // of the manager signed in to the app.
        o.root.holder<PosSessionProvider>()->loginWithOperator(cashier);
        o.push(PageFactory::create(pages::kCustomersReportView));
        auto view = qobject_cast<CustomersReportView*>(o.top());
        QVERIFY(view);
        QVERIFY(testsupport::waitUntil([&] { return view->showing() == CustomersReportView::Showing::report; }));
        // The tab of negative balances is missing, and with it go the chart, the section of
        // debtors, the highest balance and the balance on the tiles. Figures about orders stay.
        QCOMPARE(view->tabs()->count(), 3);
        QVERIFY(!view->findChild<QWidget*>("balanceDistributionChart"));
        QVERIFY(!view->findChild<QWidget*>("negativeSection"));
        QVERIFY(!view->findChild<QWidget*>("highestBalance") && view->findChild<QWidget*>("mostLoyal"));
        QVERIFY(!view->findChild<QWidget*>("balance"));
        view->tabs()->setCurrentIndex(1);
        QCoreApplication::processEvents();
        tap(view->tabs()->currentWidget()->findChild<QWidget*>("customerTile"));
        QVERIFY(w.toastTexts(ToastKind::Error).contains("You don't have permission to view customer details"));
        // The refusal must leave the report on top, not a half-opened page.
        QCOMPARE(o.top(), view);

        // The owner at the desk again: the tile opens the customer's page.
        o.root.holder<PosSessionProvider>()->logout();
        tap(view->tabs()->currentWidget()->findChild<QWidget*>("customerTile"));
        QVERIFY(qobject_cast<NewUserDetailsPage*>(o.top()));
    }

    // The payments report from the hub to the printer: employee list with retry, filter, summary,
    // paged list, then an export and a printout that need every payment.
    void paymentsFromTheHub() {
        testsupport::OrdersWorld w;
        QTemporaryDir folder;
        DocumentFiles::setFolderLookup([&folder] { return folder.path(); }, [&folder] { return folder.path(); });
        DocumentFiles::setOpener([](const QString&) { return true; });
        // The filter's presets take their day from this clock, so "this month" means March 2025
        // whenever the test runs.
        SalesReportService::setClock([] { return QDateTime(QDate(2025, 3, 31), QTime(17, 45)); });
        w.backend.on("POST", "business_users/list", CannedResponse::json({{"message", "Down"}}, 503));
        // The figures stand at the top level here, without a data wrapper, and are partly text and
        // partly numbers. All of them have to be read.
        w.backend.on("POST", "payments/summary",
                     CannedResponse::json({{"total_deposits", "1500.5"}, {"total_deductions", 400}, {"total_order_payments", 2500},
                                           {"total_count", "12"}}));
        Json all = Json::array();
        for (int i = 0; i < 25; ++i) all.push_back(paymentJson(i + 1, 100.0 * (i + 1), i % 3 == 0, i % 3 == 1, i % 3 == 2));
        // The list route's answer reads this by reference, so the test can break and mend a page
        // by assigning to it. Pages start at 1, so 0 breaks none.
        int failPage = 0;
        w.backend.on("POST", "payments/list", [&](const testsupport::RecordedRequest& r) {
            // The page size is taken from the request, because the screen asks for 10 at a time
            // and the export for 50, and both use this route.
            const int page = testsupport::intIn(r.json, "page", 1), per = testsupport::intIn(r.json, "per_page", 10);
            if (page == failPage) return CannedResponse::json({{"message", "Server Error"}}, 500);
            Json data = Json::array();
            for (int i = (page - 1) * per; i < std::min(25, page * per); ++i) data.push_back(all[i]);
            // last_page is rounded up: (25 + 9) / 10 is 3 for the screen, and (25 + 49) / 50 is 1
            // for the export.
            auto c = CannedResponse::json({{"data", data}, {"meta", {{"current_page", page}, {"last_page", (25 + per - 1) / per}, {"total", 25}}}});
            // The delay leaves a moment in which the page is busy, which the check for disabled
            // buttons further down needs.
            c.delayMs = 20;
            return c;
        });
        ReportsOffice o(testsupport::member("manager"), w);
        auto hub = new ReportsDashboardView;
        o.push(hub);
        press(hub->card("payments"));
        auto filter = qobject_cast<UserPaymentsReportFilterBottomSheet*>(o.top());
        QVERIFY(filter);
        // A failed employee list says so, with its retry; "all" stays chosen.
        QVERIFY(testsupport::waitUntil([&] { return !filter->employeesError().isEmpty(); }));
        QVERIFY(filter->retryEmployeesButton());
        // The working answer has to be in place before the retry is pressed. The membership id 55
        // and the user id 1055 differ, so the query shows which of them is sent.
        w.backend.on("POST", "business_users/list",
                     CannedResponse::json({{"data", Json::array({{{"id", 55}, {"user_id", 1055}, {"name", "Sam Okello"}}})}}));
        press(filter->retryEmployeesButton());
        QVERIFY(testsupport::waitUntil([&] { return filter->employeeTile(55) != nullptr; }));
        // The types start out chosen, so pressing these two takes them away. The five left go out
        // in their original order.
        press(filter->typeChip(PaymentTypeFilter::cash));
        press(filter->typeChip(PaymentTypeFilter::bank));
        press(filter->employeeTile(55));
        press(filter->presetChip(DateRangePreset::thisMonth));
        QTest::mouseClick(filter->generateButton(), Qt::LeftButton, {}, filter->generateButton()->rect().center());
        QCoreApplication::processEvents();
        auto results = qobject_cast<UserPaymentsReportResultsView*>(o.top());
        QVERIFY(results);
        QVERIFY(testsupport::waitUntil([&] { return !results->isLoadingSummary(); }));
        const Json sent = w.backend.requestsTo("payments/summary").first().json;
        QCOMPARE(sent["payment_types"], Json("deposits,reductions,order_payments,mobile_money,entity_wallet"));
        QCOMPARE(sent["created_by_user_id"], Json("1055"));
        QCOMPARE(sent["start_date"], Json("2025-03-01"));
        // The report covers the whole business, so there is no customer to name and the key is
        // left out.
        QVERIFY(!sent.contains("user_id"));
        QCOMPARE(results->totalCount(), 12);
        QCOMPARE(results->totalDeposits(), 1500.5);
        QVERIFY(!results->findChild<QWidget*>("walletCard"));  // the whole business has no wallet card

        // The list: ten, then ten more on "Load More"; a failed page keeps the first.
        QVERIFY(testsupport::waitUntil([&] { return results->list()->cellCount() >= 10; }));
        // The default of 0 makes a request without per_page fail here.
        QCOMPARE(testsupport::intIn(w.backend.requestsTo("payments/list").first().json, "per_page", 0), 10);
        o.shoot("payments_report_results");
        // Page 1 is already on the screen, so only the "Load More" that follows runs into this.
        failPage = 2;
        press(results->list()->findChild<QPushButton*>("loadMoreButton"));
        QVERIFY(testsupport::waitUntil([&] { return results->list()->findChild<QWidget*>("apiErrorDisplay") != nullptr; }));
        QVERIFY(results->list()->cellCount() >= 10);
        failPage = 0;
        // The retry asks for the failed page again and adds it to the ten rows that stayed.
        press(results->list()->findChild<QPushButton*>("tryAgainButton"));
        QVERIFY(testsupport::waitUntil([&] { return results->list()->cellCount() >= 20; }));

        // Every payment for the file and the printer; a missing page writes nothing.
        w.backend.clearRequests();
        // The export asks for 50 at a time, so its 25 payments all lie on page 1. Breaking page 2
        // would not touch it.
        failPage = 1;
        press(results->exportButton());
        QVERIFY(testsupport::waitUntil([&] { return !results->isProcessing(); }));
        QVERIFY(filesIn(folder).isEmpty());
        QVERIFY(w.toastTexts(ToastKind::Error).contains("Error exporting report"));
        failPage = 0;
        press(results->exportButton());
        // Checked right after the click, while the delayed answer is still on its way. Both
        // buttons are locked, so an export and a printout cannot run at the same time.
        QVERIFY(!results->exportButton()->isEnabled() && !results->printButton()->isEnabled());
        QVERIFY(testsupport::waitUntil([&] { return !results->isProcessing(); }));
        QCOMPARE(filesIn(folder).size(), 1);
        const Json last = w.backend.requestsTo("payments/list").last().json;
        QCOMPARE(last["per_page"], Json(50));
        QVERIFY(w.toastTexts(ToastKind::Success).contains("Report exported successfully"));
        testsupport::PdfProbe pdf(folder.path() + "/" + filesIn(folder)[0]);
        QVERIFY(pdf.text().contains("All Payments (25)"));
        pdf.render(1, testsupport::screenshotPath("payments_report_pdf").chopped(4));

        PrefsService::setString(UsbPrintService::kSelectedPrinterKey, "XP-80C");
        press(results->printButton());
        QVERIFY(testsupport::waitUntil([&] { return !results->isProcessing() && !w.printed.isEmpty(); }));
        const QString printed = QString::fromLatin1(w.printed.last());
        // A set, so that a payment printed twice counts once and cannot hide one that is missing.
        QSet<QString> notes;
        for (auto it = QRegularExpression(QStringLiteral("Payment (\\d+)")).globalMatch(printed); it.hasNext();) notes << it.next().captured(1);
        QCOMPARE(notes.size(), 25);  // every payment on the one printout
        QCOMPARE(w.printed.size(), 1);
    }

    // The reports tab of a single customer: the information sheet with the wallet fetched for it,
    // and the payments report limited to this person.
    void customerReportsTabFromThePersonPage() {
        testsupport::OrdersWorld w;
        QTemporaryDir folder;
        DocumentFiles::setFolderLookup([&folder] { return folder.path(); }, [&folder] { return folder.path(); });
        DocumentFiles::setOpener([](const QString&) { return true; });
        // The person is user 800 and membership 17. The requests below have to carry 800.
        w.backend.on("POST", "business_users/get_this_user",
                     CannedResponse::json({{"user", {{"id", 800}, {"name", "Grace Auma"}}},
                                           {"business_user", {{"id", 17}, {"user_id", 800}, {"name", "Grace Auma"}, {"gender", "female"},
                                                              {"phone_number", "+256772000111"},
                                                              {"role", {{"id", 2}, {"name", "Customer"}, {"slug", "customer"}}}}}}));
        auto wallet = CannedResponse::json({{"id", 60}, {"user_id", 800}, {"balance", -75}, {"is_blocked", false}});
        // Keeps the first export waiting for the wallet long enough for the second tap to fall
        // into it.
        wallet.delayMs = 150;
        w.backend.on("POST", "wallets/fetch_this_wallet", wallet);
        w.backend.on("POST", "payments/summary", CannedResponse::json({{"data", {{"total_deposits", 100}, {"total_count", 1}}}}));
        w.backend.on("POST", "payments/list", CannedResponse::json({{"data", Json::array()}, {"meta", {{"last_page", 1}, {"total", 0}}}}));
        // Answers whatever else the page asks for with an empty list, so that unrelated requests
        // do not fail.
        w.backend.setFallback([](const testsupport::RecordedRequest&) {
            return CannedResponse::json({{"data", Json::array()}, {"meta", {{"last_page", 1}, {"total", 0}}}});
        });
        ReportsOffice o(testsupport::member("manager"), w);
        auto page = new NewUserDetailsPage(800);
        o.push(page);
        QVERIFY(testsupport::waitUntil([&] { return page->state() == NewUserDetailsPage::State::member; }));
        auto view = page->memberView();
        // The tab is looked up by its key, so the test does not depend on its position. A missing
        // key gives -1, which the next line catches.
        const int index = int(view->tabKeys().indexOf("reports"));
        QVERIFY(index >= 0);
        view->tabWidget()->setCurrentIndex(index);
        QCoreApplication::processEvents();
        auto tab = view->findChild<UserReportsTab*>();
        QVERIFY(tab);  // the tab itself, no placeholder
        QCOMPARE(tab->findChild<QLabel*>("customerName")->text(), QStringLiteral("Grace Auma"));
        o.shoot("customer_reports_tab");

        // Two quick taps make one sheet and one toast.
        press(tab->card("information"));
        // Arrives while the first export is still waiting for the wallet and must be ignored. One
        // file, one toast and one wallet request prove it.
        press(tab->card("information"));
        QVERIFY(tab->isExporting());
        QVERIFY(testsupport::waitUntil([&] { return !tab->isExporting(); }));
        QCOMPARE(filesIn(folder).size(), 1);
        QVERIFY(filesIn(folder)[0].startsWith("customer_info_grace_auma_"));
        QCOMPARE(w.toastTexts(ToastKind::Success).count("Export successful"), 1);
        QCOMPARE(w.backend.requestsTo("wallets/fetch_this_wallet").size(), 1);
        // The wallet route gets its ids as numbers, unlike the payments query, where they are
        // text.
        QCOMPARE(w.backend.requestsTo("wallets/fetch_this_wallet").first().json, Json({{"business_id", 7}, {"user_id", 800}}));
        testsupport::PdfProbe sheet(folder.path() + "/" + filesIn(folder)[0]);
        QVERIFY(sheet.text().contains("-75 UGX"));
        sheet.render(1, testsupport::screenshotPath("customer_information_pdf").chopped(4));

        // The payments report of this customer sends her user id.
        press(tab->card("payments"));
        auto filter = qobject_cast<UserPaymentsReportFilterBottomSheet*>(o.top());
        QVERIFY(filter);
        QCOMPARE(filter->findChild<QLabel*>("forCustomer")->text(), QStringLiteral("For Customer: Grace Auma"));
        QTest::mouseClick(filter->generateButton(), Qt::LeftButton, {}, filter->generateButton()->rect().center());
        QCoreApplication::processEvents();
        auto results = qobject_cast<UserPaymentsReportResultsView*>(o.top());
        QVERIFY(results);
        QVERIFY(testsupport::waitUntil([&] { return !results->isLoadingSummary(); }));
        // The customer chosen on the tab has passed through the filter into the query, as text.
        QCOMPARE(w.backend.requestsTo("payments/summary").last().json["user_id"], Json("800"));
        // value_or() lets a missing wallet fail as a comparison with 0 instead of reading an empty
        // optional.
        QCOMPARE(results->walletBalance().value_or(0), -75.0);
        QVERIFY(results->findChild<QWidget*>("walletCard"));
    }
};

}  // namespace test_customer_reports

using test_customer_reports::TestCustomerReports;
// The test class is declared in a .cpp file, so the code moc generates for its Q_OBJECT has to be
// included here, after the class.
TAVU_TEST_MAIN(TestCustomerReports)
#include "test_customer_reports.moc"
