// The landlord's screens on the fake back end: the three lists, the
// dashboard's layouts, failures and late answers, the forms' requests,
// termination and payment safety, with screenshots of each screen.
#include "auth/auth_world.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "dashboard/ui/dashboard_kit.h"
#include "dashboard/ui/real_estate_manager_dashboard.h"
#include "lan/lan_api_interceptor.h"
#include "lan/lan_tills.h"
#include "services_and_utils/ui/my_app.h"
#include "offline/widgets/no_internet_page.h"
#include "pagination/ui/paginate_laravel.h"
#include "real_estate/ui/add_edit_property_view.h"
#include "real_estate/ui/add_edit_unit_view.h"
#include "real_estate/ui/add_tenancy_view.h"
#include "real_estate/ui/invoice_detail_view.h"
#include "real_estate/ui/property_detail_view.h"
#include "real_estate/ui/real_estate_management_view.h"
#include "real_estate/ui/real_estate_ui_kit.h"
#include "real_estate/ui/record_payment_view.h"
#include "real_estate/ui/tenancy_detail_view.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/toast_recorder.h"
#include "widgets/proceed_button.h"
#include "support/qtest_kit.h"

#include <QPointer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

namespace test_real_estate_screens {

using namespace app;
using testsupport::AuthWorld;
using testsupport::CannedResponse;
using testsupport::Json;
using testsupport::waitUntil;
using real_estate::RowCard;

namespace {

// Builds the business through the same JSON reader the program uses, so a record it can't read
// gives a null pointer, not a half-filled business. Id 7 is the business_id that the tests look
// for in requests. A null currency leaves the whole currency key out of the record.
std::shared_ptr<const Business> estate(const char* currency = "UGX") {
    Json j{{"id", 7},
           {"name", "Kampala Homes"},
           {"is_product", false},
           {"main_business_type", {{"id", 9}, {"name", "Real Estate"}, {"slug", "real_estate"}}},
           {"modules", Json::array()}};
    if (currency) j["currency"] = {{"id", 1}, {"code", currency}, {"name", "Shilling"}, {"symbol", "USh"}};
    auto b = Business::fromJson(j);
    return b ? std::make_shared<const Business>(*b) : nullptr;
}

// The interface root with the landlord's business open.
struct Screen {
    // Every test declares its AuthWorld before its Screen. Locals are destroyed in reverse order,
    // so the interface root goes first, while the fake back end still exists. Keep that order in
    // new tests.
    MyApp root;
    explicit Screen(int width = 1000, int height = 900) {
        // The business and the user's membership are set before the root is shown and before a
        // page is pushed, so a page can read business 7 from its first request on.
        root.holder<EntityManagement>()->editBusinessModel(estate(), false);
        root.holder<EntityManagement>()->editBusinessUserModel(testsupport::member(QStringLiteral("manager")), false);
        root.resize(width, height);
        root.show();
    }
    // Pushes the page; `result` receives what it closes with.
    template <typename W>
    W* open(W* page, std::optional<QVariant>* result = nullptr) {
        // The optional stays empty while the page is open and is filled when it closes. So
        // has_value() means "closed" even if the page closed with an invalid QVariant, as the edit
        // form does when nothing was changed. Tests use an empty optional to show that a form
        // stayed open.
        NavigationService::push(root.pageStack()->at(0), page, [result](const QVariant& r) {
            if (result) *result = r;
        });
        return page;
    }
    bool shot(const char* name) {
        // qWait keeps the event loop running, so pending layout and paint work is done before the
        // grab. The result is false if the image can't be written, which is why callers wrap it in
        // QVERIFY.
        QTest::qWait(150);
        return root.grab().save(testsupport::screenshotPath(QString::fromLatin1(name)));
    }
};

// Wraps rows in a paginator's envelope. Page 1 of 1 tells a list that there is nothing more to
// fetch. The total counts the raw rows, the unreadable ones too: the properties answer says 3
// although two cards come out of it.
Json pageOf(const Json& rows) {
    return {{"data", rows}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"per_page", 20}, {"total", rows.size()}}}};
}

// The sums agree: 1,200,000 less 700,000 paid leaves 500,000. The pending payment of 1,000 is not
// in amount_paid. That second payment also has no method, and its metadata is an empty array where
// the first has an object, so the reader must accept both shapes.
const Json kInvoice = Json::parse(R"({"id":41,"amount":1200000,"amount_paid":700000,"remaining_balance":500000,
    "period_start":"2026-12-01","period_end":"2026-12-31","due_date":"2026-12-05","status":"partially_paid",
    "tenancy":{"id":3,"user":{"id":903,"name":"Sarah Achieng","phone_number":"+447911123456"},
               "property_unit":{"id":103,"name":"Flat A3","property":{"id":1,"name":"Kololo Court"}}},
    "payments":[{"id":500,"amount":700000,"status":"successful","payment_reference":"MM-4471902","payer_name":"Sarah Achieng",
                 "metadata":{"reference":"First half of the month"},"payment_method":{"id":3,"name":"Mobile Money"},
                 "created_at":"2026-12-02T07:30:00.000000Z"},
                {"id":501,"amount":1000,"status":"pending","metadata":[]}]})");

// The outstanding balance of 500,000 is what invoice 41 still lacks (1,200,000 less 700,000);
// invoice 40 is fully paid. There is no end_date, so the detail screen has no row for it.
const Json kTenancy = Json::parse(R"({"id":3,"property_unit_id":103,"user_id":903,"start_date":"2026-05-01","agreed_rent":1200000,
    "payment_day":1,"deposit_amount":1200000,"status":"active","outstanding_balance":500000,
    "user":{"id":903,"name":"Sarah Achieng"},"property_unit":{"id":103,"name":"Flat A3","property":{"id":1,"name":"Kololo Court"}},
    "tenancy_invoices":[{"id":41,"amount":1200000,"amount_paid":700000,"period_start":"2026-12-01","period_end":"2026-12-31",
                         "status":"partially_paid"},
                        {"id":40,"amount":1200000,"amount_paid":1200000,"period_start":"2026-11-01","period_end":"2026-11-30",
                         "status":"paid"}]})");

// Occupancy is worked out from these: 7 of 9 units is 77.8, shown as 78%, and 2 of 9 is 22.2,
// shown as 22%. The debt of 2,500,000 is the unpaid 2,000,000 plus the partly paid 500,000. The
// second tenant's phone is empty on purpose, to show a row without a call button.
const Json kFigures = Json::parse(R"({"properties":{"total":2,"units_total":9,"units_occupied":7,"units_vacant":2},
    "current_month":{"paid_count":3,"paid_amount":3200000,"unpaid_count":2,"unpaid_amount":2000000,
                     "partially_paid_count":1,"partially_paid_amount":500000},
    "total_outstanding_debt":2500000,
    "overdue_tenants":[{"tenant_name":"Peter Mugisha","tenant_phone":"+256772345678","property_name":"Kololo Court",
                        "unit_name":"Flat A4","agreed_rent":1200000,"outstanding_balance":1200000},
                       {"tenant_name":"David Ssempala","tenant_phone":"","property_name":"Ntinda Shops","unit_name":"Shop B",
                        "agreed_rent":800000,"outstanding_balance":800000}]})");

// Collects the texts of the labels with this object name, in the order findChildren gives them, so
// the expected lists in the tests depend on the order in which a page builds its rows.
QStringList texts(QWidget* in, const char* name) {
    QStringList out;
    for (QLabel* l : in->findChildren<QLabel*>(QLatin1String(name)))
        if (l->isVisibleTo(in)) out << l->text();
    return out;
}

QStringList statSubtitles(QWidget* in) {
    QStringList out;
    // Joins title, value and subtitle into one string, such as "Occupied=7|78% occupancy", so one
    // contains() checks all three together. A card without a subtitle has no bar: "Total
    // Outstanding Debt=2,500,000 UGX".
    for (StatCard* c : in->findChildren<StatCard*>()) out << c->title() + "=" + c->value() + (c->subtitle() ? "|" + *c->subtitle() : "");
    return out;
}

}  // namespace

// Each test builds its own world and screen. What outlives a test is static: the answers queued in
// DialogService, the request timeout in ApiService and the local serving switched by serveLocally.
// A test that changes one of these has to put it back.
class TestRealEstateScreens : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and before each of its data rows. An answer left
    // in the queue by one test would otherwise be taken by a dialog of the next.
    void init() {
        // The connectivity watch starts online and no test here takes it down.
        DialogService::clearAnswers();
    }
    void listsOfTheThreeTabs();
    // Qt Test pairs this with dashboardLayouts by its name and runs that function once for each
    // row added here. Renaming one of the two without the other breaks the pair.
    void dashboardLayouts_data();
    void dashboardLayouts();
    void dashboardFailuresShowErrorBoxes_data();
    void dashboardFailuresShowErrorBoxes();
    void dashboardDropsALateAnswer();
    void dashboardNeedsTheCloud();
    void propertyDetailsAndDeletion();
    void formsSendOnceAndOnlyChanges();
    void terminationIsSentOnce();
    void invoiceOffersPaymentOnlyWhenOwed_data();
    void invoiceOffersPaymentOnlyWhenOwed();
    void paymentResendKeepsItsKey_data();
    void paymentResendKeepsItsKey();
    void paymentReopenedAfterLostAnswer_data();
    void paymentReopenedAfterLostAnswer();
    void paymentWithoutRecordFails();
};

void TestRealEstateScreens::listsOfTheThreeTabs() {
    AuthWorld world;
    // Three rows for three cases: a full one, one whose name is a number and can't be read, and
    // one without address or unit counts, which must still give a card.
    world.backend.on("GET", "properties", CannedResponse::json(pageOf(Json::parse(R"([
        {"id":1,"name":"Kololo Court","type":"apartment_building","address":"Plot 12, Kololo Hill Drive","status":"active",
         "property_units_count":10,"occupied_units_count":7},
        {"id":2,"name":42},
        {"id":3,"name":"Ntinda Shops","type":"rental_house","status":"closed"}])"))));
    world.backend.on("GET", "tenancies", CannedResponse::json(pageOf(Json::parse(R"([
        {"id":3,"agreed_rent":1500000.4,"status":"overdue","next_payment_date":"2027-01-01",
         "user":{"name":"Sarah Achieng"},"property_unit":{"name":"Flat A3","property":{"name":"Kololo Court"}}},
        {"id":4,"status":"terminated"}])"))));
    world.backend.on("GET", "tenancy-invoices", CannedResponse::json(pageOf(Json::array({kInvoice}))));
    Screen s;
    auto view = s.open(new RealEstateManagementView);
    // Two cards from three rows: the unreadable one must neither become a card nor spoil the list.
    QVERIFY(waitUntil([&] { return view->tab(0)->findChildren<RowCard*>().size() == 2; }));
    // One unreadable row beside the good ones.
    QCOMPARE(view->tab(0)->findChildren<QWidget*>("unreadableRow").size(), 1);
    const auto asked = world.backend.requestsTo("properties");
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].query.queryItemValue("business_id"), QStringLiteral("7"));
    QCOMPARE(asked[0].query.queryItemValue("page"), QStringLiteral("1"));
    QCOMPARE(asked[0].query.queryItemValue("per_page"), QStringLiteral("20"));
    QVERIFY(world.backend.requestsTo("tenancies").isEmpty());  // a tab loads when first shown
    // Vacant is the difference, 10 units less 7 occupied = 3. The third property sends no counts,
    // so both of its badges read 0.
    QCOMPARE(texts(view->tab(0), "unitBadge"), (QStringList{"7 Occupied", "3 Vacant", "0 Occupied", "0 Vacant"}));
    QCOMPARE(view->tabBar()->tabText(0), QStringLiteral("PROPERTIES"));
    QVERIFY(view->fab()->isVisible());
    QCOMPARE(view->fab()->text(), QStringLiteral("Add Property"));
    QVERIFY(s.shot("real_estate_properties"));

    view->selectTab(1);
    QVERIFY(waitUntil([&] { return view->tab(1)->findChildren<RowCard*>().size() == 2; }));
    // 1500000.4 is shown as 1,500,000, and a missing rent as 0, not as an empty line.
    QCOMPARE(texts(view->tab(1), "rentLine"), (QStringList{"Rent: UGX 1,500,000", "Rent: UGX 0"}));
    QCOMPARE(texts(view->tab(1), "rowTitle"), (QStringList{"Sarah Achieng", "Unknown Tenant"}));
    QCOMPARE(view->fab()->text(), QStringLiteral("New Tenancy"));
    QVERIFY(s.shot("real_estate_tenancies"));

    view->selectTab(2);
    QVERIFY(waitUntil([&] { return view->tab(2)->findChildren<RowCard*>().size() == 1; }));
    QVERIFY(!view->fab()->isVisible());  // no button on the invoices tab
    QVERIFY(s.shot("real_estate_invoices"));
    // Going back to a tab already loaded brings its button back, and the request count below stays
    // at 1.
    view->selectTab(1);
    QVERIFY(view->fab()->isVisible());
    QCOMPARE(world.backend.requestsTo("tenancies").size(), 1);  // the tab kept its rows
}

void TestRealEstateScreens::dashboardLayouts_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<bool>("wrapped");
    // The two widths lie on either side of the switch: 1099 is still stacked, 1100 is already the
    // grid. The rows also take turns in the shape of the answer, once inside success and data and
    // once bare, so both shapes are read.
    QTest::newRow("1099 stacked") << 1099 << false << true;
    QTest::newRow("1100 grid") << 1100 << true << false;
}

void TestRealEstateScreens::dashboardLayouts() {
    QFETCH(int, width);
    QFETCH(bool, wide);
    QFETCH(bool, wrapped);
    AuthWorld world;
    world.backend.on("GET", "real-estate-dashboard",
                     CannedResponse::json(wrapped ? Json{{"success", true}, {"data", kFigures}} : kFigures));
    QStringList launched;
    // Stands in for the platform's link opener: it notes the address and answers true, so the test
    // sees what would be dialled without starting anything.
    world.engine->links.on("launch", [&launched](const embedding::EncodableValue& args) {
        if (auto link = args.getIf<std::string>()) launched << QString::fromStdString(*link);
        return testsupport::FakeAnswer::ok(embedding::EncodableValue(true));
    });
    // The window's width decides the layout, so it is set from the data row before the page is
    // opened.
    Screen s(width, 1400);
    auto page = s.open(new RealEstateManagerDashboard(false));
    QVERIFY(waitUntil([&] { return page->state() == RealEstateManagerDashboard::State::shown; }));
    // The state can change before the new widgets have been laid out; this short run of the event
    // loop comes before the layout is looked up.
    QTest::qWait(50);
    QCOMPARE(page->wideLayoutShown(), wide);
    // Looks up the layout by object name, so a wideLayoutShown() that disagrees with the widgets
    // really built would be caught.
    QCOMPARE(page->findChild<QWidget*>(wide ? "wideLayout" : "narrowLayout") != nullptr, true);
    QCOMPARE(world.backend.requestsTo("real-estate-dashboard")[0].query.queryItemValue("business_id"), QStringLiteral("7"));
    const QStringList stats = statSubtitles(page);
    QVERIFY2(stats.contains("Occupied=7|78% occupancy"), qPrintable(stats.join(", ")));
    QVERIFY(stats.contains("Vacant=2|22% available"));
    QVERIFY(stats.contains("Paid=3|3,200,000 UGX"));
    QVERIFY(stats.contains("Partially Paid=1|500,000 UGX remaining"));
    QVERIFY(stats.contains("Total Outstanding Debt=2,500,000 UGX"));
    QCOMPARE(page->findChildren<QWidget*>("overdueTenantRow").size(), 2);
    const auto calls = page->findChildren<QToolButton*>("callTenantButton");
    QCOMPARE(calls.size(), 1);  // an empty phone has no button
    calls[0]->click();
    QVERIFY(waitUntil([&] { return !launched.isEmpty(); }));
    // The number goes out as a tel: link with its plus sign kept.
    QCOMPARE(launched[0], QStringLiteral("tel:+256772345678"));
    QVERIFY(s.shot(wide ? "real_estate_dashboard_grid" : "real_estate_dashboard_stacked"));
}

void TestRealEstateScreens::dashboardFailuresShowErrorBoxes_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("500 with a message") << "500";
    QTest::newRow("200 success false") << "false";
    QTest::newRow("no answer") << "none";
}

void TestRealEstateScreens::dashboardFailuresShowErrorBoxes() {
    QFETCH(QString, answer);
    AuthWorld world;
    world.backend.on("GET", "real-estate-dashboard", [answer](const testsupport::RecordedRequest&) {
        // The error's body also carries a properties object with a total of 0. A page that looked
        // at the body before the status would show a landlord with no properties instead of an
        // error.
        if (answer == "500") return CannedResponse::json({{"message", "Server Error"}, {"properties", {{"total", 0}}}}, 500);
        // Here the status is a success and the figures are complete, but success is false. The
        // flag must win over the data that comes with it.
        if (answer == "false") return CannedResponse::json({{"success", false}, {"message", "No access"}, {"data", kFigures}});
        CannedResponse r;
        r.dropConnection = true;
        return r;
    });
    Screen s(1200, 1200);
    auto page = s.open(new RealEstateManagerDashboard(true));
    QVERIFY(waitUntil([&] { return page->state() == RealEstateManagerDashboard::State::failed; }));
    QTest::qWait(50);
    // All four parts of the dashboard show an error, and the checks below make sure that no figure
    // is left beside them, since an old or zero figure could be taken for a real one.
    QCOMPARE(page->findChildren<DashboardErrorWidget*>().size(), 4);
    QVERIFY(page->findChildren<StatCard*>().isEmpty());
    QVERIFY(page->findChildren<DashboardEmptyState*>().isEmpty());  // never "No overdue tenants"
    if (answer == "500") QVERIFY(s.shot("real_estate_dashboard_failed"));
    // Retry asks again.
    page->findChildren<DashboardErrorWidget*>()[0]->retryButton()->click();
    // Two requests in all: the one made on opening and the one from the retry button of the first
    // box.
    QVERIFY(waitUntil([&] { return world.backend.requestsTo("real-estate-dashboard").size() == 2; }));
}

void TestRealEstateScreens::dashboardDropsALateAnswer() {
    AuthWorld world;
    int calls = 0;
    world.backend.on("GET", "real-estate-dashboard", [&calls](const testsupport::RecordedRequest&) {
        Json f = kFigures;
        // The counter goes up in this line, so the delay below already sees the new value. The
        // first call gets 111 and 700 ms, the second 222 and no delay, which makes the older
        // answer arrive last.
        f["properties"]["total"] = ++calls == 1 ? 111 : 222;
        CannedResponse r = CannedResponse::json(f);
        r.delayMs = calls == 1 ? 700 : 0;
        return r;
    });
    Screen s;
    auto page = s.open(new RealEstateManagerDashboard(false));
    // The refresh must not start before the first request has reached the back end, or the two
    // could swap roles and the late answer would be the newer one.
    QVERIFY(waitUntil([&] { return calls == 1; }));
    page->_refreshData();
    QVERIFY(waitUntil([&] { return page->state() == RealEstateManagerDashboard::State::shown; }));
    QCOMPARE(page->figures()->properties, 222);
    // 900 ms is more than the first answer's 700 ms delay. Without this wait the next check would
    // pass even if the late answer still overwrote the figures.
    QTest::qWait(900);  // the first answer has come and gone
    QCOMPARE(page->figures()->properties, 222);
    // The counter is 1 although two requests went out: the load on opening is not counted as a
    // refresh.
    QCOMPARE(page->refreshCounter(), 1);
    QVERIFY(statSubtitles(page).contains("Properties=222"));
}

void TestRealEstateScreens::dashboardNeedsTheCloud() {
    AuthWorld world;
    world.backend.on("GET", "real-estate-dashboard", CannedResponse::json(kFigures));
    // Local serving is on before the page is opened, so the page has to notice it at its start and
    // not only when it changes.
    testsupport::serveLocally(7, true);
    Screen s;
    auto page = s.open(new RealEstateManagerDashboard(false));
    QVERIFY(waitUntil([&] { return page->showingNoConnection(); }));
    QVERIFY(page->findChild<NoInternetPage*>());
    // The notice is searched for in all labels because only its text matters here, not which label
    // holds it.
    bool named = false;
    for (QLabel* l : page->findChildren<QLabel*>())
        named = named || l->text().contains("Property Manager (Cloud features not available in LAN mode)");
    QVERIFY(named);
    // The page is not opened again: it must hear of the change by itself and leave the notice.
    // This also puts the static state back for the tests that follow.
    testsupport::serveLocally(7, false);
    QVERIFY(waitUntil([&] { return !page->showingNoConnection(); }));
}

void TestRealEstateScreens::propertyDetailsAndDeletion() {
    AuthWorld world;
    world.backend.on("GET", "properties/1", CannedResponse::json(Json::parse(R"({"id":1,"name":"Kololo Court",
        "type":"apartment_building","address":"Plot 12, Kololo Hill Drive","description":"Six flats","status":"active",
        "property_units_count":3,"occupied_units_count":2,
        "property_units":[{"id":101,"name":"Flat A1","default_rent":1200000,"status":"occupied"},
                          {"id":102,"name":"Flat A2","default_rent":0,"status":"vacant"},
                          {"id":103,"name":"Flat A3","status":"under_maintenance"}]})")));
    int deletes = 0;
    world.backend.on("DELETE", "properties/1", [&deletes](const testsupport::RecordedRequest&) {
        // The first DELETE that arrives is refused with 422, later ones succeed. The declined
        // question must send nothing, or it would use up the refusal and the steps below would no
        // longer match.
        return ++deletes == 1 ? CannedResponse::json({{"message", "Property has active tenancies"}}, 422)
                              : CannedResponse::json({{"message", "Deleted"}});
    });
    Screen s;
    testsupport::ToastRecorder toasts;  // after the root, which sets its own presenter
    std::optional<QVariant> result;
    auto view = s.open(new PropertyDetailView(1), &result);
    QVERIFY(waitUntil([&] { return view->property().has_value() && !view->isLoading(); }));
    QTest::qWait(50);
    QCOMPARE(texts(view, "unitsTitle"), QStringList{"Units (3)"});
    // One rent line for three units: a rent of 0 and a missing rent are both left out.
    QCOMPARE(texts(view, "unitRent"), QStringList{"Rent: UGX 1,200,000"});
    QStringList stats;
    // The figures are read from a dynamic property of each box. They are 3 units, 2 occupied and 3
    // less 2 = 1 vacant. The 2 comes from occupied_units_count, since the listed units hold just
    // one with the status occupied.
    for (QWidget* w : view->findChildren<QWidget*>("propertyStat")) stats << w->property("value").toString();
    QCOMPARE(stats, (QStringList{"3", "2", "1"}));
    QVERIFY(s.shot("real_estate_property"));
    // Declined: nothing sent; refused: the back end's message; then deleted.
    DialogService::setNextAnswer(QVariant());
    view->_deleteProperty();
    // Gives a request sent by mistake time to arrive. Checking at once would pass whether or not
    // one was on its way.
    QTest::qWait(100);
    QCOMPARE(deletes, 0);
    DialogService::setNextAnswer(true);
    view->_deleteProperty();
    QVERIFY(waitUntil([&] { return toasts.has("Property has active tenancies"); }));
    // After a refusal the page stays open, so the person can read the message and try again.
    QVERIFY(!result);
    DialogService::setNextAnswer(true);
    view->_deleteProperty();
    QVERIFY(waitUntil([&] { return result.has_value(); }));
    // The page closes with true, which tells the screen below that something has changed.
    QCOMPARE(result->toBool(), true);
    QVERIFY(toasts.has("Property deleted successfully"));
}

void TestRealEstateScreens::formsSendOnceAndOnlyChanges() {
    AuthWorld world;
    world.backend.on("POST", "properties", [](const testsupport::RecordedRequest&) {
        // Answers 201, not 200, so any check for exactly 200 would fail here. The 200 ms delay
        // keeps the first save running while the second one is tried.
        CannedResponse r = CannedResponse::json({{"message", "Created"}, {"data", {{"id", 5}}}}, 201);
        r.delayMs = 200;
        return r;
    });
    world.backend.on("PUT", "properties/5", CannedResponse::json({{"message", "Updated"}}));
    world.backend.on("POST", "tenancies", CannedResponse::json({{"message", "The selected user id is invalid."}}, 422));
    Screen s;
    testsupport::ToastRecorder toasts;  // after the root, which sets its own presenter
    // A create answered 201 succeeds; a second press while it runs sends nothing.
    std::optional<QVariant> created;
    auto form = s.open(new AddEditPropertyView(std::nullopt), &created);
    form->findChild<QLineEdit*>("propertyName")->setText("  Sunset Apartments ");
    // No type has been chosen yet, so this save must stop in the form. The single POST counted
    // further down also proves that nothing was sent here.
    form->_save();
    QCOMPARE(form->findChild<FormField*>() != nullptr, true);
    QVERIFY(!created);
    auto type = form->findChild<QComboBox*>("propertyType");
    type->setCurrentIndex(type->findData("hostel"));
    QVERIFY(s.shot("real_estate_property_form"));
    form->_save();
    // Called straight after the first save, with no event loop between them, so the form must mark
    // itself busy before it waits for the answer.
    form->_save();
    QVERIFY(waitUntil([&] { return created.has_value(); }));
    QCOMPARE(created->toBool(), true);
    const auto posts = world.backend.requestsTo("properties");
    QCOMPARE(posts.size(), 1);
    // The spaces typed around the name are trimmed before sending, and an address left empty goes
    // out as null, not as an empty string.
    QCOMPARE(posts[0].json["name"], Json("Sunset Apartments"));
    QVERIFY(posts[0].json["address"].is_null());
    QCOMPARE(posts[0].json["business_id"], Json(7));

    // An edit that changes nothing sends nothing; a changed one sends it.
    const auto p = PropertyModel::fromJson(Json::parse(R"({"id":5,"name":"Sunset","type":"hostel","address":"Plot 4"})"));
    std::optional<QVariant> edited;
    auto edit = s.open(new AddEditPropertyView(p), &edited);
    edit->_save();
    QVERIFY(waitUntil([&] { return edited.has_value(); }));
    // The form closes with an invalid value, not with true, so the caller can tell "nothing
    // changed" from "saved".
    QVERIFY(!edited->isValid());
    QVERIFY(world.backend.requestsTo("properties/5").isEmpty());
    // Emptied so that the next wait is for the second form; the old value would end it at once.
    edited.reset();
    edit = s.open(new AddEditPropertyView(p), &edited);
    // Clearing a field is a change too. The address must be sent as null; if it were left out of
    // the request, the back end would not learn that it was removed.
    edit->findChild<QLineEdit*>("propertyAddress")->clear();
    edit->_save();
    QVERIFY(waitUntil([&] { return edited.has_value(); }));
    QCOMPARE(world.backend.requestsTo("properties/5").size(), 1);
    QVERIFY(world.backend.requestsTo("properties/5")[0].json["address"].is_null());

    // The unit form in create mode has no status; "1e309" is refused.
    auto unit = s.open(new AddEditUnitView(5, std::nullopt));
    QVERIFY(!unit->findChild<QComboBox*>("unitStatus"));
    unit->findChild<QLineEdit*>("unitName")->setText("Room 5");
    // 1e309 looks like a number but is beyond what a double can hold, about 1.8e308. It must be
    // refused in the form and never reach the request.
    unit->findChild<QLineEdit*>("unitRent")->setText("1e309");
    unit->_save();
    QTest::qWait(100);
    QVERIFY(world.backend.requestsTo("property-units").isEmpty());
    bool refused = false;
    // Compares the whole message, so the person sees an example of what is accepted. Any of the
    // form's fields may carry it.
    for (auto* f : unit->findChildren<FormField*>()) refused = refused || f->errorText() == "Enter the rent as a number, such as 1500 or 1,500.50.";
    QVERIFY(refused);
    // The refused form is still open, so it is taken off the stack before the next page is pushed.
    NavigationService::pop(unit);

    // A refused tenancy keeps the form open with the back end's message.
    std::optional<QVariant> let;
    auto tenancy = s.open(new AddTenancyView, &let);
    // "12a" is not a whole number. The request below carries null for it, not the 12 that a
    // lenient reader would take from its start.
    tenancy->findChild<QLineEdit*>("tenancyUnitId")->setText("12a");
    tenancy->findChild<QLineEdit*>("tenancyTenantId")->setText("903");
    tenancy->findChild<QLineEdit*>("tenancyRent")->setText("800000");
    // Day 45 is sent as typed; in this test the refusal comes from the back end.
    tenancy->findChild<QLineEdit*>("tenancyPaymentDay")->setText("45");
    // With no date chosen, the picker starts 365 days from today. These are counted days, so over
    // a 29 February the start is one day short of the same date next year.
    QCOMPARE(tenancy->pickerStart(false), QDate::currentDate().addDays(365));
    QVERIFY(s.shot("real_estate_tenancy_form"));
    tenancy->_save();
    QVERIFY(waitUntil([&] { return toasts.has("The selected user id is invalid."); }));
    QVERIFY(!let);
    const Json body = world.backend.requestsTo("tenancies")[0].json;
    QVERIFY(body["property_unit_id"].is_null());
    QCOMPARE(body["payment_day"], Json(45));
    QVERIFY(body["end_date"].is_null());
}

void TestRealEstateScreens::terminationIsSentOnce() {
    AuthWorld world;
    int loads = 0;
    world.backend.on("GET", "tenancies/3", [&loads](const testsupport::RecordedRequest&) {
        Json t = kTenancy;
        // The first load gives the active tenancy, later ones the terminated one, so the page is
        // expected to load again after the termination.
        if (++loads > 1) t["status"] = "terminated";
        return CannedResponse::json(t);
    });
    world.backend.on("POST", "tenancies/3/terminate", [](const testsupport::RecordedRequest&) {
        CannedResponse r = CannedResponse::json({{"message", "Terminated"}});
        // Keeps the request running long enough for the test to press again in the middle of it.
        r.delayMs = 300;
        return r;
    });
    Screen s;
    testsupport::ToastRecorder toasts;  // after the root, which sets its own presenter
    auto view = s.open(new TenancyDetailView(3));
    QVERIFY(waitUntil([&] { return view->tenancy().has_value() && view->terminateButton(); }));
    QTest::qWait(50);
    QVERIFY(s.shot("real_estate_tenancy"));
    QStringList rows;
    // Label and value are read from each row's dynamic properties. The whole list is compared, so
    // an extra row, such as one for the missing end date, fails the test.
    for (QWidget* r : view->findChildren<QWidget*>("infoRow")) rows << r->property("label").toString() + "=" + r->property("value").toString();
    QCOMPARE(rows, (QStringList{"Rent=UGX 1,200,000 per month", "Start Date=May 01, 2026", "Payment Day=Day 1 of month",
                                "Deposit=UGX 1,200,000", "Outstanding Balance=UGX 500,000"}));
    // Closing the question sends nothing.
    DialogService::setNextAnswer(QVariant());
    view->terminateButton()->click();
    QTest::qWait(100);
    QVERIFY(world.backend.requestsTo("tenancies/3/terminate").isEmpty());
    DialogService::setNextAnswer(true);
    DialogService::setNextAnswer(true);
    view->terminateButton()->click();
    QVERIFY(waitUntil([&] { return view->isTerminating(); }));
    // The button is disabled while the request runs, and click() on a disabled button does nothing
    // in Qt. The direct call to _terminateTenancy() after it gets past the button and checks that
    // the method itself refuses a second run.
    QVERIFY(!view->terminateButton()->isEnabled());
    view->terminateButton()->click();
    view->_terminateTenancy();
    QVERIFY(waitUntil([&] { return toasts.has("Tenancy terminated successfully"); }));
    QVERIFY(waitUntil([&] { return view->tenancy() && view->tenancy()->status == QStringLiteral("terminated"); }));
    QCOMPARE(world.backend.requestsTo("tenancies/3/terminate").size(), 1);
    QVERIFY(!view->terminateButton());  // a terminated tenancy offers none
}

void TestRealEstateScreens::invoiceOffersPaymentOnlyWhenOwed_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QByteArray>("balance");
    QTest::addColumn<bool>("offered");
    // Status and balance must both allow a payment. A paid invoice offers none even with 5,000
    // left, and neither a zero nor a missing balance offers one, whatever the status says.
    QTest::newRow("paid with a balance") << "paid" << QByteArray("5000") << false;
    QTest::newRow("overdue with balance 0") << "overdue" << QByteArray("0") << false;
    QTest::newRow("partially paid without balance") << "partially_paid" << QByteArray("null") << false;
    QTest::newRow("partially paid, 500,000 left") << "partially_paid" << QByteArray("500000") << true;
}

void TestRealEstateScreens::invoiceOffersPaymentOnlyWhenOwed() {
    QFETCH(QString, status);
    QFETCH(QByteArray, balance);
    QFETCH(bool, offered);
    AuthWorld world;
    Json inv = kInvoice;
    inv["status"] = status.toStdString();
    // The balance comes as JSON text, so a row can also give null, which a number column could not
    // hold.
    inv["remaining_balance"] = Json::parse(balance.toStdString());
    world.backend.on("GET", "tenancy-invoices/41", CannedResponse::json(inv));
    Screen s;
    auto view = s.open(new InvoiceDetailView(41));
    QVERIFY(waitUntil([&] { return view->invoice().has_value() && !view->isLoading(); }));
    QTest::qWait(50);
    QCOMPARE(view->offersRecordPayment(), offered);
    QPushButton* button = nullptr;
    // The button is found in every row, also where no payment is offered: the page hides it and
    // does not leave it out. What is tested is therefore its visibility, not its presence.
    for (auto* b : view->findChildren<QPushButton*>("recordPaymentButton")) button = b;
    QVERIFY(button);
    QCOMPARE(button->isVisibleTo(view), offered);
    QStringList details;
    for (QLabel* l : view->findChildren<QLabel*>("paymentDetail")) details << l->property("detail").toString();
    // The note comes from metadata.reference, which is not the payment_reference checked below.
    // The second payment's metadata is an array and must not stop the first one's note from
    // showing.
    QVERIFY2(details.contains("Note: First half of the month"), qPrintable(details.join(", ")));
    QVERIFY(details.contains("Reference: MM-4471902"));
    QCOMPARE(texts(view, "paymentMethod"), (QStringList{"Mobile Money", "Unknown Method"}));
    // A payment card, named by its screen, keeps the card's border.
    for (QWidget* card : view->findChildren<QWidget*>("paymentCard")) {
        const QImage shot = card->grab().toImage();
        // Compares the left edge with a point four pixels further in, both at half the height and
        // so away from the corners. Equal colours would mean that the border is gone.
        QVERIFY(shot.pixelColor(0, shot.height() / 2) != shot.pixelColor(4, shot.height() / 2));
    }
    if (offered) QVERIFY(s.shot("real_estate_invoice"));
}

void TestRealEstateScreens::paymentResendKeepsItsKey_data() {
    QTest::addColumn<QString>("loss");
    QTest::addColumn<QString>("then");  // the same payment again, or another amount
    // Both kinds of loss are tried with the same payment. The rows for another amount use the
    // dropped connection, which needs no waiting for a time-out.
    QTest::newRow("time-out") << "timeout" << "same";
    QTest::newRow("dropped connection") << "drop" << "same";
    QTest::newRow("another amount, recorded anew") << "drop" << "new";
    QTest::newRow("another amount, invoice checked") << "drop" << "check";
}

void TestRealEstateScreens::paymentResendKeepsItsKey() {
    QFETCH(QString, loss);
    QFETCH(QString, then);
    AuthWorld world;
    int seen = 0;
    world.backend.on("POST", "tenancy-invoices/initiate-payment", [&seen, loss](const testsupport::RecordedRequest& r) {
        // The answer repeats the amount from the request, so it names a payment that fits what was
        // sent. A request without an amount gives null.
        CannedResponse c = CannedResponse::json(
            {{"message", "Payment recorded"}, {"payment", {{"id", 900}, {"amount", r.json.value("amount", Json())}}}}, 201);
        // The conditional picks which of the two flags is set to true, and it does so for the
        // first request only. Later requests get the normal answer.
        if (++seen == 1) (loss == "timeout" ? c.neverAnswer : c.dropConnection) = true;
        // The lost send took its short wait when it left; what follows gets
        // the usual time.
        ApiService::setRequestTimeout(ApiService::kDefaultRequestTimeout);
        return c;
    });
    world.backend.on("GET", "tenancy-invoices/41", CannedResponse::json(kInvoice));
    Screen s;
    testsupport::ToastRecorder toasts;  // after the root, which sets its own presenter
    std::optional<QVariant> result;
    auto view = s.open(new RecordPaymentView(41, 500000.0, QStringLiteral("+447911123456")), &result);
    // A stored British number opens as the United Kingdom.
    QCOMPARE(view->selectedCountry().countryCode, QStringLiteral("GB"));
    // The stored number is split into a country and the digits without its code: +447911123456
    // gives GB and 7911123456. The amount goes into its field without decimals, while the question
    // below shows it with two.
    QCOMPARE(view->findChild<QLineEdit*>("payerPhone")->text(), QStringLiteral("7911123456"));
    QCOMPARE(view->findChild<QLineEdit*>("paymentAmount")->text(), QStringLiteral("500000"));
    QCOMPARE(texts(view, "balanceLine"), QStringList{"Balance: 500,000"});
    view->selectMethod(real_estate::PaymentMethodChoice::cash);
    QCOMPARE(view->confirmationText(), QStringLiteral("Record a payment of UGX 500,000.00 by Cash?"));
    if (loss == "timeout") QVERIFY(s.shot("real_estate_record_payment"));
    DialogService::setNextAnswer(true);
    // Only the time-out row shortens the wait, and it does so just before sending. The back end's
    // handler sets the usual time again as soon as the request arrives, so the resend is not cut
    // off as well.
    if (loss == "timeout") ApiService::setRequestTimeout(std::chrono::milliseconds(400));
    view->_submit();
    // No certain answer: the person hears so and may send the same payment again.
    QVERIFY(waitUntil([&] { return !toasts.seen.isEmpty(); }));
    QVERIFY2(!toasts.has("Payment recorded successfully"), qPrintable(toasts.texts().join("|")));
    QVERIFY(!result);
    QCOMPARE(view->findChild<QLineEdit*>("paymentAmount")->text(), QStringLiteral("500000"));  // the input stays
    if (then != "same") {
        // Another amount while the first may have been recorded: asked first.
        view->findChild<QLineEdit*>("paymentAmount")->setText("400000");
        // The question about the first payment is forgotten, so that index 0 below is the first
        // question of this second attempt.
        DialogService::clearAsked();
        // Answers are used in the order they are queued. The question about the earlier payment
        // comes first, and only a yes there leads on to the usual question about recording, which
        // needs the second answer.
        DialogService::setNextAnswer(then == "new");  // "Record a new payment", else "Check invoice"
        if (then == "new") DialogService::setNextAnswer(true);  // Record
        view->_submit();
        // Ends when the page has closed or when both questions were asked, so it serves the
        // "check" row, with one question, as well as the "new" row, with two.
        QVERIFY(waitUntil([&] { return result.has_value() || DialogService::asked().size() == 2; }));
        QCOMPARE(DialogService::asked().at(0).title, QStringLiteral("Earlier payment not confirmed"));
        if (then == "check") {
            // Back to the invoice to read it again; nothing more went out.
            QVERIFY(waitUntil([&] { return result.has_value(); }));
            QCOMPARE(world.backend.requestsTo("tenancy-invoices/initiate-payment").size(), qsizetype(1));
            ApiService::setRequestTimeout(ApiService::kDefaultRequestTimeout);
            return;
        }
        QVERIFY(waitUntil([&] { return result.has_value(); }));
        const auto sent = world.backend.requestsTo("tenancy-invoices/initiate-payment");
        QCOMPARE(sent.size(), 2);
        // Another amount is another payment, so it needs a key of its own. Under the old key the
        // back end could take it for a repeat of the 500,000 and not record the 400,000.
        QVERIFY(sent[1].header("Idempotency-Key") != sent[0].header("Idempotency-Key"));
        QCOMPARE(world.backend.recordsMade("tenancy-invoices/initiate-payment"), 2);
        QCOMPARE(sent[1].json["amount"], Json(400000.0));
        return;
    }
    DialogService::setNextAnswer(true);
    view->_submit();
    QVERIFY(waitUntil([&] { return result.has_value(); }));
    QCOMPARE(result->toBool(), true);
    const auto sent = world.backend.requestsTo("tenancy-invoices/initiate-payment");
    QCOMPARE(sent.size(), 2);
    QVERIFY(!sent[0].header("Idempotency-Key").isEmpty());
    // The same key on both sends lets the back end see that they are one payment. That is why it
    // has one record after two requests; a fresh key would have charged the tenant twice.
    QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
    QCOMPARE(world.backend.recordsMade("tenancy-invoices/initiate-payment"), 1);
    // Compares the whole body, so nothing extra may go out. A cash payment carries no payer phone,
    // although the form had one filled in.
    QCOMPARE(sent[1].json, Json::parse(R"({"tenancy_invoice_id":41,"payment_method_slug":"cash","amount":500000.0})"));
    // The timeout is static, so it is set back for the tests that come after.
    ApiService::setRequestTimeout(ApiService::kDefaultRequestTimeout);
}

// A rent payment whose answer was lost, the screen left and opened again for
// the same invoice: the same payment resends under its key (one record);
// another amount asks first ("Check invoice" sends nothing, a new payment
// exactly one more record).
void TestRealEstateScreens::paymentReopenedAfterLostAnswer_data() {
    QTest::addColumn<QString>("then");  // "same", "another, no", "another, yes"
    for (const char* then : {"same", "another, no", "another, yes"}) QTest::newRow(then) << QString(then);
}

void TestRealEstateScreens::paymentReopenedAfterLostAnswer() {
    QFETCH(QString, then);
    AuthWorld world;
    const QString path = QStringLiteral("tenancy-invoices/initiate-payment");
    int seen = 0;
    world.backend.on("POST", path, [&seen](const testsupport::RecordedRequest& r) {
        // The id uses the counter before it goes up below, so the two answers name different
        // payments, 900 and 901.
        CannedResponse c = CannedResponse::json(
            {{"message", "Payment recorded"}, {"payment", {{"id", 900 + seen}, {"amount", r.json.value("amount", Json())}}}}, 201);
        c.dropConnection = ++seen == 1;  // made, but its answer never comes back
        return c;
    });
    world.backend.on("GET", "tenancy-invoices/41", CannedResponse::json(kInvoice));
    Screen s;
    testsupport::ToastRecorder toasts;
    std::optional<QVariant> result;
    // A QPointer becomes null when its widget is deleted. The wait further down needs that to know
    // that the old page is really gone and not just out of sight.
    QPointer<RecordPaymentView> view = s.open(new RecordPaymentView(41, 500000.0, QStringLiteral("+447911123456")), &result);
    view->selectMethod(real_estate::PaymentMethodChoice::cash);
    DialogService::setNextAnswer(true);
    view->_submit();
    QVERIFY(waitUntil([&] { return !toasts.seen.isEmpty(); }));
    // The record exists although the answer was lost. This is the dangerous case: the screen can't
    // know it, and a careless second send would make another one.
    QCOMPARE(world.backend.recordsMade(path), 1);
    // Left with the back button; the screen is gone.
    NavigationService::pop(view);
    QVERIFY(waitUntil([&] {
        // Qt holds back deleteLater() until control returns to the right event loop, which may not
        // happen inside a test's wait. Sending those events by hand makes the page go away here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !view;
    }));
    DialogService::clearAsked();
    result.reset();
    // A new page object with the same invoice, amount and phone. What is known of the unconfirmed
    // payment must have been kept outside the old page, or this one would send under a new key.
    view = s.open(new RecordPaymentView(41, 500000.0, QStringLiteral("+447911123456")), &result);
    view->selectMethod(real_estate::PaymentMethodChoice::cash);
    if (then == "same") {
        DialogService::setNextAnswer(true);
        view->_submit();
        QVERIFY(waitUntil([&] { return result.has_value(); }));
        // The same payment is only sent again, so the question about an earlier one must not come
        // up. The usual question about recording may.
        for (const auto& q : DialogService::asked()) QVERIFY(q.title != QStringLiteral("Earlier payment not confirmed"));
        const auto sent = world.backend.requestsTo(path);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
        QCOMPARE(world.backend.recordsMade(path), 1);
        return;
    }
    // The new page starts with 500000 again; 400000 makes it a different payment from the
    // unconfirmed one.
    view->findChild<QLineEdit*>("paymentAmount")->setText("400000");
    const bool yes = then == "another, yes";
    DialogService::setNextAnswer(yes);
    if (yes) DialogService::setNextAnswer(true);  // Record
    view->_submit();
    QVERIFY(waitUntil([&] { return !DialogService::asked().isEmpty(); }));
    QCOMPARE(DialogService::asked().at(0).title, QStringLiteral("Earlier payment not confirmed"));
    if (!yes) {
        // Time for a request sent by mistake to arrive, so that the count of 1 below means
        // something.
        QTest::qWait(50);
        QCOMPARE(world.backend.requestsTo(path).size(), qsizetype(1));
        return;
    }
    QVERIFY(waitUntil([&] { return result.has_value(); }));
    const auto sent = world.backend.requestsTo(path);
    QCOMPARE(sent.size(), 2);
    QVERIFY(sent[1].header("Idempotency-Key") != sent[0].header("Idempotency-Key"));
    // Two records are right here: the lost one of 500,000 and the new one of 400,000, which the
    // person confirmed knowing about the first.
    QCOMPARE(world.backend.recordsMade(path), 2);
}

void TestRealEstateScreens::paymentWithoutRecordFails() {
    AuthWorld world;
    // The answer is a success by its status and message but names no payment, unlike the answers
    // in the tests above.
    world.backend.on("POST", "tenancy-invoices/initiate-payment", CannedResponse::json({{"message", "Payment recorded"}}));
    Screen s;
    testsupport::ToastRecorder toasts;  // after the root, which sets its own presenter
    std::optional<QVariant> result;
    // No balance is known, so the amount field stays empty instead of showing 0. The number has no
    // country code and opens as Uganda.
    auto view = s.open(new RecordPaymentView(41, std::nullopt, QStringLiteral("0771234567")), &result);
    QCOMPARE(view->selectedCountry().countryCode, QStringLiteral("UG"));
    QVERIFY(view->findChild<QLineEdit*>("paymentAmount")->text().isEmpty());
    view->selectMethod(real_estate::PaymentMethodChoice::mobileMoney);
    view->findChild<QLineEdit*>("paymentAmount")->setText("1000");
    DialogService::clearAsked();
    // Two answers in the order of the questions: yes to recording, then no to leaving the form
    // once the payment turns out unconfirmed.
    DialogService::setNextAnswer(true);   // record
    DialogService::setNextAnswer(false);  // stay on the form
    view->_submit();
    // Answered without naming a payment: it may or may not be recorded, so
    // the person is asked to check the invoice, never told it failed or worked.
    QVERIFY(waitUntil([&] { return DialogService::asked().size() == 2; }));
    QCOMPARE(DialogService::asked().at(1).title, QStringLiteral("Payment not confirmed"));
    QVERIFY2(!toasts.has("Payment recorded successfully"), qPrintable(toasts.texts().join("|")));
    QVERIFY(!result);
    // Mobile money needs the payer's number, and it is sent in international form: 0771234567
    // loses its leading 0 and gets +256 in front.
    QCOMPARE(world.backend.requestsTo("tenancy-invoices/initiate-payment")[0].json["payer_phone"], Json("+256771234567"));
    // A declined confirmation sends nothing.
    DialogService::setNextAnswer(false);
    view->_submit();
    QTest::qWait(100);
    // Still the one request from before: saying no to the confirmation must stop the payment
    // before anything leaves.
    QCOMPARE(world.backend.requestsTo("tenancy-invoices/initiate-payment").size(), 1);
}

TAVU_TEST_MAIN(TestRealEstateScreens)
}  // namespace test_real_estate_screens

#include "test_real_estate_screens.moc"
