// The reports hub, the sales report filter and its results as an owner
// meets them offscreen against the fake back end: which cards show, who may
// open them, the filter's defaults and rules, the results' states, the
// orders tab, the export with its progress dialog, and the ways in from the
// menu and the desk grid. Screenshots of each.

#include "order/orders_world.h"
#include "reports/pdf_probe.h"
#include "reports/report_samples.h"

#include "business/entity_management.h"
#include "dashboard/ui/menu_page.h"
#include "dashboard/ui/menu_pages.h"
#include "dashboard/ui/menu_tile_button.h"
#include "documents/document_files.h"
#include "services_and_utils/ui/my_app.h"
#include "order/ui/order_pages.h"
#include "order/ui/shared/single_order_card.h"
#include "pagination/api_pagination_cubit.h"
#include "pagination/ui/paginate_laravel.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "reports/sales_orders_fetch.h"
#include "reports/sales_report_service.h"
#include "reports/ui/report_pages.h"
#include "reports/ui/reports_dashboard_view.h"
#include "reports/ui/sales_report_filter_bottom_sheet.h"
#include "reports/ui/sales_report_results_view.h"
#include "reports/ui/stock_report_view.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/sample_records.h"
#include "widgets/proceed_button.h"

#include "support/picture_bytes.h"
#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>

namespace test_reports_screens {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using namespace app;

// Builds a business record through Business::fromJson, the parser under use elsewhere, so a shape
// it refuses shows up as a warning and a null pointer. The type serves as both name and slug of
// the main business type; the hub reads it to decide on its cards, as hubCards() shows.
std::shared_ptr<const Business> shop(const char* type = "shops", Json extra = Json::object()) {
    Json j{{"id", 7}, {"name", "Mama Nakato Stores"}, {"currency", {{"id", 1}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}}};
    j["main_business_type"] = {{"id", 1}, {"name", type}, {"slug", type}};
    // Extras go in last and replace a default with the same key: an extra "id" of 9 would win over
    // 7, while a new key is simply added.
    for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
    QString why;
    auto b = Business::fromJson(j, &why);
    if (!b) qWarning() << why;
    return b ? std::make_shared<const Business>(*b) : nullptr;
}

// A running app window for one test. Each test declares its OrdersWorld before its Office, so the
// window is torn down first and the fake back end outlives each page that may still be waiting for
// an answer.
struct Office {
    MyApp root;
    // The business and the member are set before the window is shown, so that the first page
    // already finds both. A world, when given, starts catching toasts before anything can raise
    // one.
    Office(std::shared_ptr<const Business> b, std::shared_ptr<const BusinessUser> m, testsupport::OrdersWorld* w) {
        root.holder<EntityManagement>()->editBusinessModel(std::move(b), false);
        root.holder<EntityManagement>()->editBusinessUserModel(std::move(m), false);
        if (w) w->captureToasts();
        root.resize(760, 1100);
        root.show();
        QCoreApplication::processEvents();
    }
    QWidget* top() { return root.pageStack()->top(); }
    // Opens a page from the bottom page of the stack and hands back the same pointer with its own
    // type, so a test can call the page's methods without casting top().
    template <class T>
    T* push(T* page) {
        NavigationService::push(root.pageStack()->at(0), page);
        QCoreApplication::processEvents();
        return page;
    }
    // Waits 40 ms so pending layout and paint work gets done before the grab. A failed save marks
    // the test as failed, but QVERIFY returns only from this helper, so the calling test goes on.
    void shoot(const QString& name, QWidget* w = nullptr) {
        QTest::qWait(40);
        QVERIFY((w ? w : static_cast<QWidget*>(&root))->grab().save(testsupport::screenshotPath(name)));
    }
};

// Presses a button in code and runs the event loop once. A disabled button ignores click(), so a
// test that means to press must know the button is enabled. A null button fails the test, yet
// returns only from here, not from the caller.
void click(QAbstractButton* b) {
    QVERIFY(b);
    b->click();
    QCoreApplication::processEvents();
}

// Reads the four summary cards in a fixed order: sales, orders, average, failed. Index 1 is thus
// the order count. A missing card gives "?", which makes the comparison fail with a readable list
// instead of crashing.
QStringList cardValues(QWidget* view) {
    QStringList out;
    for (const char* name : {"summaryCard_totalSales", "summaryCard_totalOrders", "summaryCard_averageOrderValue", "summaryCard_failedOrders"}) {
        auto card = view->findChild<QWidget*>(name);
        out << (card ? card->findChild<QLabel*>("cardValue")->text() : QStringLiteral("?"));
    }
    return out;
}

// A filter that leaves no source or status out, for this week. The dates move with the day the
// test runs, so the tests that use it don't compare them, and the canned answers ignore them.
SalesReportFilter weekFilter() {
    SalesReportFilter f;
    for (auto s : allOrderSources()) f.orderSources.insert(s);
    for (auto s : allOrderStatuses()) f.orderStatuses.insert(s);
    f.dateRange = SalesReportService::getDateRangeFromPreset(DateRangePreset::thisWeek);
    return f;
}

// Each private slot is a test, and a slot ending in _data fills the table of rows for its
// namesake. A test builds its own world and window; only what initTestCase() registers is shared,
// so the tests don't depend on each other's order.
class TestReportsScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test. The pages have to be registered here, because several tests
    // open them by name through the page factory or through menu tiles and cards.
    void initTestCase() {
        UIServices::setAssetsDir(testsupport::builtAssetsDir());
        registerOrderPages();
        registerReportPages();
        registerMenuPages();
    }
    // Runs after each test and each data row, also after a failed one, so a dialog answer that was
    // queued and never used can't reach the next test.
    void cleanup() { DialogService::clearAnswers(); }

    void hubCards_data() {
        // Only the shop row expects the sales card; the other two business types get the same four
        // cards without it.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("cards");
        QTest::newRow("shop") << "shops" << QStringList{"sales", "payments", "stock", "expenses", "customers"};
        QTest::newRow("sports") << "sports" << QStringList{"payments", "stock", "expenses", "customers"};
        QTest::newRow("procurement") << "procurement" << QStringList{"payments", "stock", "expenses", "customers"};
    }
    void hubCards() {
        QFETCH(QString, type);
        QFETCH(QStringList, cards);
        testsupport::OrdersWorld w;
        // The temporary byte array behind constData() lives until this declaration is complete,
        // and by then shop() has copied the text into its JSON.
        Office o(shop(type.toUtf8().constData()), testsupport::member("manager"), &w);
        auto hub = o.push(new ReportsDashboardView);
        QStringList shown;
        // The names are asked for in the order the rows list them, so the comparison tells which
        // cards exist, not how they are laid out on the screen.
        for (const char* name : {"sales", "payments", "stock", "expenses", "customers"})
            if (hub->card(name)) shown << name;
        QCOMPARE(shown, cards);
        // One row takes the picture, as the rows share the file name and a later one would
        // overwrite it.
        if (type == "shops") o.shoot("reports_hub");
        // Stock opens at once: the stock report itself.
        w.backend.on("GET", "reports/products", CannedResponse::json(Json::object()));
        click(hub->card("stock"));
        auto stock = qobject_cast<StockReportView*>(o.top());
        QVERIFY(stock);
        NavigationService::pop(stock);
        QVERIFY(testsupport::waitUntil([&] { return o.top() == hub; }));
    }

    void hubNeedsTheRight() {
        testsupport::OrdersWorld w;
        // A manager's desk with a cashier operator who may not see reports.
        Office o(shop(), testsupport::member("manager"), &w);
        // The operator signs in on top of the manager, with business id 7 to match shop(). From
        // then on the operator's rights count, not the manager's, which would have let the hub
        // open.
        PosOperator cashier;
        cashier.businessId = 7;
        cashier.operatorName = "Till Joe";
        cashier.roleSlug = "cashier";
        o.root.holder<PosSessionProvider>()->loginWithOperator(cashier);
        QVERIFY(!mayGenerateReports(o.root.pageStack()->at(0)));
        NavigationService::push(o.root.pageStack()->at(0), PageFactory::create(pages::kReportsDashboardView));
        QVERIFY(testsupport::waitUntil([&] { return !qobject_cast<ReportsDashboardView*>(o.top()); }));
        // The toast proves that the refusal ran. The wait above would also end at once if no hub
        // had ever been put on the stack.
        QVERIFY(w.toastTexts(ToastKind::Error).contains("You don't have permission to generate reports"));
        // With the right, the operator gets in.
        cashier.permissions = {"can_generate_reports"};
        // Signs in again with the changed operator, so that the session is given the new list of
        // rights.
        o.root.holder<PosSessionProvider>()->loginWithOperator(cashier);
        NavigationService::push(o.root.pageStack()->at(0), PageFactory::create(pages::kReportsDashboardView));
        // A page that stays gives no event to wait for. The pause gives a wrongly refused hub the
        // time to leave before the check.
        QTest::qWait(30);
        QVERIFY(qobject_cast<ReportsDashboardView*>(o.top()));
        // A director acting holds it too.
        Office d(shop(), testsupport::member("director"), &w);
        QVERIFY(mayGenerateReports(d.root.pageStack()->at(0)));
        // The same role without the right in its list is refused; ordersTab() hands a cashier
        // "can_generate_reports" and opens the report with it.
        Office c(shop(), testsupport::member("cashier"), &w);
        QVERIFY(!mayGenerateReports(c.root.pageStack()->at(0)));
    }

    void filterOpensResultsOnlyWithAFilter() {
        testsupport::OrdersWorld w;
        w.backend.on("GET", "reports/sales/detailed", CannedResponse::json({{"data", testsupport::salesAnswer()}}));
        w.backend.on("POST", "business_users/list", CannedResponse::json({{"data", Json::array()}}));
        Office o(shop(), testsupport::member("manager"), &w);
        auto hub = o.push(new ReportsDashboardView);
        click(hub->card("sales"));
        auto filter = qobject_cast<SalesReportFilterBottomSheet*>(o.top());
        QVERIFY(filter);
        // Back: nothing opens.
        NavigationService::pop(filter);
        QVERIFY(testsupport::waitUntil([&] { return o.top() == hub; }));
        // The hub is already on top here, but a results page opened late by the filter's callback
        // would come after that. The pause lets it appear, and the next check would then catch it.
        QTest::qWait(30);
        QCOMPARE(o.top(), static_cast<QWidget*>(hub));
        // Payments goes through its filter page by name; back opens nothing.
        click(hub->card("payments"));
        QWidget* payments = o.top();
        QVERIFY(!qobject_cast<PlaceholderPage*>(payments));
        QCOMPARE(payments->objectName(), QStringLiteral("userPaymentsReportFilter"));
        NavigationService::pop(payments);
        QVERIFY(testsupport::waitUntil([&] { return o.top() == hub; }));
        QTest::qWait(30);
        QCOMPARE(o.top(), static_cast<QWidget*>(hub));
        // Generate: the results.
        click(hub->card("sales"));
        filter = qobject_cast<SalesReportFilterBottomSheet*>(o.top());
        QVERIFY(filter);
        // Runs with the sheet's untouched defaults, which must be enough for a valid filter. The
        // sheet hands it to the hub's side, which opens the results, hence the wait for a new top
        // page.
        filter->generateReport();
        QVERIFY(testsupport::waitUntil([&] { return qobject_cast<SalesReportResultsView*>(o.top()) != nullptr; }));
        // A filter that returns after the hub has gone is dropped.
        NavigationService::pop(o.top());
        QVERIFY(testsupport::waitUntil([&] { return o.top() == hub; }));
        std::optional<SalesReportFilter> late;
        bool called = false;
        {
            // A bare page plays the part of the hub: it opens the sheet and is then removed
            // together with it.
            auto host = new QWidget;
            o.push(host);
            SalesReportFilterBottomSheet::show(host, std::nullopt, std::nullopt, [&](const std::optional<SalesReportFilter>& f) {
                called = true;
                late = f;
            });
            auto sheet = qobject_cast<SalesReportFilterBottomSheet*>(o.top());
            QVERIFY(sheet);
            // Takes the sheet and the page that opened it off the stack in one go, so the sheet
            // ends without a choice while its opener is leaving too.
            o.root.pageStack()->popToFirst();
            QCoreApplication::processEvents();
        }
        QTest::qWait(30);
        // Only a filter that arrives would be wrong. The callback may run with an empty value or
        // not run at all; both leave this unset, which is why the flag isn't checked.
        QVERIFY(!late);
        Q_UNUSED(called);
    }

    void filterDefaultsAndRules() {
        testsupport::OrdersWorld w;
        // The first employee load is made to fail, so that the error and its retry can be seen
        // before a good answer takes its place further down.
        w.backend.on("POST", "business_users/list", CannedResponse::json({{"message", "Server Error"}}, 500));
        Office o(shop(), testsupport::member("manager"), &w);
        std::optional<SalesReportFilter> chosen;
        // Opens the sheet for one customer, id 105. The callback only stores the filter, so an
        // empty value later on means that the sheet has not let a filter out.
        SalesReportFilterBottomSheet::show(o.root.pageStack()->at(0), 105, QStringLiteral("Grace Auma"),
                                           [&](const std::optional<SalesReportFilter>& f) { chosen = f; });
        auto sheet = qobject_cast<SalesReportFilterBottomSheet*>(o.top());
        QVERIFY(sheet);
        QCOMPARE(sheet->selectedOrderSources().size(), 7);
        // Lists are compared element by element, so this also fixes the order in which the set
        // gives its values, not just which ones it holds.
        QCOMPARE(sheet->selectedOrderSources().values(),
                 (QList<OrderSource>{OrderSource::walkIn, OrderSource::cash, OrderSource::bank, OrderSource::mobileMoney,
                                     OrderSource::externalPayment, OrderSource::customerApp, OrderSource::website}));
        QCOMPARE(sheet->selectedOrderStatuses().size(), 7);
        // "All" means all that the sheet offers. Wallet customers and scheduled orders exist as
        // values but have no chip, so the seven chosen sources already count as everything and
        // leave the button nothing to do.
        QCOMPARE(sheet->selectAllSourcesButton()->text(), QStringLiteral("All Selected"));
        QCOMPARE(sheet->selectAllStatusesButton()->text(), QStringLiteral("All Selected"));
        QVERIFY(!sheet->selectAllSourcesButton()->isEnabled());
        QVERIFY(!sheet->sourceChip(OrderSource::walletCustomers));
        QVERIFY(!sheet->statusChip(OrderStatusFilter::scheduled));
        QCOMPARE(sheet->findChild<QLabel*>("forCustomerLine")->text(), QStringLiteral("For Customer: Grace Auma"));
        // A failed employee load says so and offers a retry.
        QVERIFY(testsupport::waitUntil([&] { return sheet->findChild<QPushButton*>("employeesRetry") != nullptr; }));
        // A failed load must not pass for a shop without employees, so the empty-list line has to
        // be absent.
        QVERIFY(!sheet->findChild<QLabel*>("noEmployees"));
        o.shoot("sales_report_filter_employee_error");
        // The second employee has a picture: the tile shows it once it has
        // loaded, the first keeps its letter.
        w.backend.on("GET", "/pictures/amina.png", CannedResponse::raw(testsupport::pngOf(40, 40, Qt::magenta), 200, "image/png"));
        // The address is built on the fake back end's own origin, so the avatar's download comes
        // back to the route set just above.
        const std::string picture = (w.backend.origin() + "/pictures/amina.png").toStdString();
        w.backend.on("POST", "business_users/list",
                     CannedResponse::json({{"data", Json::array({{{"id", 5}, {"user_id", 105}, {"name", "Peter Okello"},
                                                                  {"role", {{"id", 2}, {"name", "Sales"}, {"slug", "sales"}}}},
                                                                 {{"id", 6}, {"user_id", 106}, {"name", "Amina Nakato"},
                                                                  {"profile_image", picture},
                                                                  {"role", {{"id", 2}, {"name", "Sales"}, {"slug", "sales"}}}}})}}));
        click(sheet->findChild<QPushButton*>("employeesRetry"));
        QVERIFY(testsupport::waitUntil([&] { return sheet->findChild<QPushButton*>("employee_5") != nullptr; }));
        // Reads the middle pixel of a tile's avatar. The served picture is plain magenta, so one
        // pixel tells it from a letter. With no pixmap the result is an invalid colour, which
        // differs from magenta as well. The tile must exist, so callers check or wait for it
        // first.
        const auto avatarInk = [&](const char* tile) {
            auto avatar = sheet->findChild<QPushButton*>(tile)->findChild<QLabel*>("employeeAvatar");
            const QImage image = avatar->pixmap().toImage();
            return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
        };
        // The picture is fetched after the tile is built, so this polls. The tile is looked up
        // first in the condition, since avatarInk() would follow a null pointer without it.
        QVERIFY(testsupport::waitUntil([&] {
            return sheet->findChild<QPushButton*>("employee_6") && avatarInk("employee_6") == QColor(Qt::magenta);
        }));
        QVERIFY(avatarInk("employee_5") != QColor(Qt::magenta));
        o.shoot("sales_report_filter_employee_picture");
        click(sheet->findChild<QPushButton*>("employee_5"));

        // The only chosen chip stays chosen.
        const auto before = sheet->selectedOrderSources().values();
        // Walks a copy taken beforehand, because each toggle changes the set itself. Six of the
        // seven sources are switched off and cash is left.
        for (auto s : before)
            if (s != OrderSource::cash) sheet->toggleOrderSource(s);
        QCOMPARE(sheet->selectedOrderSources().values(), QList<OrderSource>{OrderSource::cash});
        click(sheet->sourceChip(OrderSource::cash));
        QCOMPARE(sheet->selectedOrderSources().values(), QList<OrderSource>{OrderSource::cash});
        // A checkable button flips itself when clicked, so refusing the change in the set isn't
        // enough: the chip has to be checked again too, or the screen and the filter would
        // disagree.
        QVERIFY(sheet->sourceChip(OrderSource::cash)->isChecked());
        click(sheet->sourceChip(OrderSource::bank));
        // Two of seven sources are chosen now, so the button offers to select the rest again.
        QCOMPARE(sheet->selectAllSourcesButton()->text(), QStringLiteral("Select All"));
        // Failed orders were among the seven defaults, so this click takes them out, and the
        // filter below holds 7 - 1 = 6 statuses.
        click(sheet->statusChip(OrderStatusFilter::failed));
        click(sheet->presetChip(DateRangePreset::thisMonth));
        QVERIFY(sheet->presetChip(DateRangePreset::thisMonth)->isChecked());
        // The spaces around the number test the trimming: this has to read as 9000. The other
        // bound is text that is no number at all.
        sheet->minField()->setText(" 9000 ");
        sheet->maxField()->setText("abc");
        o.shoot("sales_report_filter");
        // Building the filter doesn't refuse anything: the unreadable maximum just comes out
        // unset. Stopping the user is left to the generate button, which is pressed with the same
        // text further down.
        const auto f = sheet->buildFilter();
        QCOMPARE(f.orderTotalMin, std::optional<double>(9000));
        QVERIFY(!f.orderTotalMax);
        QCOMPARE(f.customerUserId, std::optional<int64_t>(105));
        // The tile is named after the employee's record id, 5, but the filter carries the user id,
        // 105. That it equals the customer's id here is the sample's doing; the two are separate
        // fields.
        QVERIFY(f.staffMember && f.staffMember->userId == std::optional<int64_t>(105));
        QCOMPARE(f.orderSources.values(), (QList<OrderSource>{OrderSource::cash, OrderSource::bank}));
        QCOMPARE(f.orderStatuses.size(), 6);

        // A picked range becomes the custom preset; a cancelled pick changes nothing.
        DialogService::setNextAnswer(QVariant());
        sheet->selectCustomDateRange();
        // Nothing is expected to happen, so there is no change to wait for; the pause gives a
        // wrong one time to show.
        QTest::qWait(20);
        QCOMPARE(sheet->chosenPreset(), DateRangePreset::thisMonth);
        // The answer has to be queued before the picker is asked for, since it stands in for what
        // the user would choose in the dialog.
        DialogService::setNextAnswer(QVariantList{QDate(2026, 3, 1), QDate(2026, 3, 15)});
        sheet->selectCustomDateRange();
        QVERIFY(testsupport::waitUntil([&] { return sheet->chosenPreset() == DateRangePreset::custom; }));
        QCOMPARE(sheet->effectiveDateRange().start, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        click(sheet->sortChip(ReportSortBy::orderTotal));
        // A bound that does not read is said under its field, not dropped.
        QTest::mouseClick(sheet->generateButton(), Qt::LeftButton, {}, sheet->generateButton()->rect().center());
        QTest::qWait(20);
        // The press must not have let the filter out while the maximum still reads "abc".
        QVERIFY(!chosen.has_value());
        auto sentence = sheet->maxField()->sentenceLabel();
        QVERIFY(sentence->isVisible());
        QCOMPARE(sentence->text(), QString("Enter the maximum as a number, such as 1500 or 1,500.50."));
        o.shoot("sales_report_filter_bound_refused");
        // A comma between thousands is accepted, so this reads as 10000. The sentence has to go as
        // soon as the text changes, before the next press.
        sheet->maxField()->setText("10,000");
        QVERIFY(!sentence->isVisible());
        QTest::mouseClick(sheet->generateButton(), Qt::LeftButton, {}, sheet->generateButton()->rect().center());
        QVERIFY(testsupport::waitUntil([&] { return chosen.has_value(); }));
        QCOMPARE(chosen->orderTotalMin, std::optional<double>(9000));
        QCOMPARE(chosen->orderTotalMax, std::optional<double>(10000));
        QCOMPARE(chosen->sortOrder, ReportSortBy::orderTotal);
        // Both ends of the range are held at midnight: the end is 15 March 00:00, not the last
        // moment of that day.
        QCOMPARE(chosen->dateRange.end, QDateTime(QDate(2026, 3, 15), QTime(0, 0)));
    }

    // Each step sets a new answer for the same route, opens a fresh results page, waits for its
    // state and pops it. The answer goes in before the page, because the page loads by itself once
    // opened.
    void resultsStates() {
        testsupport::OrdersWorld w;
        Office o(shop(), testsupport::member("manager"), &w);
        // {}: four zero cards and "No data available" twice.
        w.backend.on("GET", "reports/sales/detailed", CannedResponse::json({{"data", Json::object()}}));
        auto view = o.push(new SalesReportResultsView(weekFilter(), std::nullopt));
        QVERIFY(testsupport::waitUntil([&] { return view->showing() == SalesReportResultsView::Showing::report; }));
        QCOMPARE(cardValues(view), (QStringList{"0", "0", "0", "0"}));
        QCOMPARE(view->findChildren<QLabel*>("noDataAvailable").size(), 2);
        // Sections with nothing to tell are left out entirely, while the four cards and the export
        // bar stay even for an empty report.
        QVERIFY(!view->findChild<QWidget*>("insightsSection"));
        QVERIFY(!view->findChild<QWidget*>("salesByEmployee"));
        QVERIFY(view->findChild<QWidget*>("exportBar")->isVisible());
        NavigationService::pop(view);

        // An empty map written as []: the same empty report.
        w.backend.on("GET", "reports/sales/detailed", CannedResponse::json({{"data", Json::array()}}));
        view = o.push(new SalesReportResultsView(weekFilter(), std::nullopt));
        QVERIFY(testsupport::waitUntil([&] { return view->showing() == SalesReportResultsView::Showing::report; }));
        QCOMPARE(cardValues(view), (QStringList{"0", "0", "0", "0"}));
        o.shoot("sales_report_empty_list");
        NavigationService::pop(view);

        // No "data" at all, or null: a report that was never read, shown
        // as the error page with Retry, never as zero totals.
        for (const Json& answer : {Json{{"message", "ok"}}, Json{{"data", nullptr}}}) {
            w.backend.on("GET", "reports/sales/detailed", CannedResponse::json(answer));
            view = o.push(new SalesReportResultsView(weekFilter(), std::nullopt));
            QVERIFY(testsupport::waitUntil([&] { return view->showing() == SalesReportResultsView::Showing::error; }));
            QVERIFY(view->findChild<QPushButton*>("retryReport"));
            // The bar may be missing or merely hidden on the error page; what counts is that a
            // report that was not read can't be exported from it.
            QVERIFY(!view->findChild<QWidget*>("exportBar") || !view->findChild<QWidget*>("exportBar")->isVisible());
            // Only the first of the two answers has a "message", so one picture is taken for the
            // pair.
            if (answer.contains("message")) o.shoot("sales_report_without_data");
            NavigationService::pop(view);
        }

        // A 500: the error page and Retry, never the empty-period page.
        w.backend.on("GET", "reports/sales/detailed", CannedResponse::json({{"message", "Server Error"}}, 500));
        view = o.push(new SalesReportResultsView(weekFilter(), std::nullopt));
        QVERIFY(testsupport::waitUntil([&] { return view->showing() == SalesReportResultsView::Showing::error; }));
        o.shoot("sales_report_error");
        w.backend.on("GET", "reports/sales/detailed", CannedResponse::json({{"data", testsupport::salesAnswer()}}));
        // The good answer was put in place while the error page was showing, so the retry has to
        // send a new request and bring the same page to its report.
        click(view->findChild<QPushButton*>("retryReport"));
        QVERIFY(testsupport::waitUntil([&] { return view->showing() == SalesReportResultsView::Showing::report; }));
        // The figures agree with each other: 2,500,000 over 120 orders is 20,833.3, shown without
        // the fraction.
        QCOMPARE(cardValues(view), (QStringList{"2,500,000", "120", "20,833", "8"}));
        QCOMPARE(view->findChildren<QWidget*>("topProductRow").size(), 5);
        QVERIFY(view->findChild<QWidget*>("dailySalesChart"));
        QVERIFY(view->findChild<QWidget*>("insightsDivider"));
        QTest::qWait(1600);  // the columns grow in
        o.shoot("sales_report_overview");
        NavigationService::pop(view);

        // "success": false with figures in it: the error page, not its zeros.
        w.backend.on("GET", "reports/sales/detailed",
                     CannedResponse::json({{"success", false}, {"message", "Reports are closed"},
                                           {"data", {{"summary", {{"total_orders", 0}}}}}}));
        view = o.push(new SalesReportResultsView(weekFilter(), std::nullopt));
        // The summary in this answer could be read, so it is the false flag alone that has to turn
        // the page to its error state.
        QVERIFY(testsupport::waitUntil([&] { return view->showing() == SalesReportResultsView::Showing::error; }));
        NavigationService::pop(view);

        // "best_performer": []: no such insight.
        Json answer = testsupport::salesAnswer();
        answer["best_performer"] = Json::array();
        // One insight is emptied as [] and the other as null. Both have to count as absent, or the
        // section would still be shown.
        answer["most_bought_product"] = nullptr;
        w.backend.on("GET", "reports/sales/detailed", CannedResponse::json({{"data", answer}}));
        view = o.push(new SalesReportResultsView(weekFilter(), std::nullopt));
        QVERIFY(testsupport::waitUntil([&] { return view->showing() == SalesReportResultsView::Showing::report; }));
        QVERIFY(!view->findChild<QWidget*>("insightsSection"));
        NavigationService::pop(view);

        // Only the latest load's answer counts.
        auto slow = CannedResponse::json({{"data", {{"summary", {{"total_orders", 1}}}}}});
        slow.delayMs = 250;
        w.backend.on("GET", "reports/sales/detailed", slow);
        // Counted before the page opens, so that "one more" below means this page's own request
        // and not one from an earlier step.
        const int asked = int(w.backend.requests().size());
        view = o.push(new SalesReportResultsView(weekFilter(), std::nullopt));
        QVERIFY(w.backend.waitForRequests(asked + 1));
        // Swapped only after the first request has arrived, so that one carries the slow answer
        // with 1 order and the reload gets the quick one with 2.
        w.backend.on("GET", "reports/sales/detailed", CannedResponse::json({{"data", {{"summary", {{"total_orders", 2}}}}}}));
        view->loadReport();
        // Longer than the 250 ms delay, so the older answer has come in by the time the card is
        // read. If it were not ignored, the card would have gone back to 1.
        QTest::qWait(400);
        QCOMPARE(cardValues(view).at(1), QStringLiteral("2"));
    }

    void ordersTab() {
        testsupport::OrdersWorld w;
        w.backend.on("GET", "reports/sales/detailed", CannedResponse::json({{"data", testsupport::salesAnswer()}}));
        w.backend.on("POST", "orders/list", [](const testsupport::RecordedRequest& r) {
            // A page that is missing or not a number counts as 1. Each page has ten orders with
            // running ids: page 2 gives 11 to 20.
            const int page = r.json.value("page", Json(1)).is_number() ? r.json["page"].get<int>() : 1;
            Json data = Json::array();
            for (int i = 0; i < 10; ++i) data.push_back(testsupport::sampleOrder((page - 1) * 10 + i + 1));
            return CannedResponse::json({{"data", data}, {"meta", {{"current_page", page}, {"last_page", 3}, {"total", 30}}}});
        });
        // The cashier holds the reports right and nothing else, which opens the report but not the
        // single orders listed in it.
        Office o(shop(), testsupport::member("cashier", {"can_generate_reports"}), &w);
        auto view = o.push(new SalesReportResultsView(weekFilter(), std::nullopt));
        QVERIFY(testsupport::waitUntil([&] { return view->showing() == SalesReportResultsView::Showing::report; }));
        view->tabs()->setCurrentIndex(1);
        QVERIFY(testsupport::waitUntil([&] { return view->findChildren<SingleOrderCard*>().size() >= 3; }));
        // The first request is read for what the list sends. The business id goes out as the text
        // "7", though the shop holds the number 7, and a JSON comparison tells the two apart.
        const auto first = w.backend.requestsTo("orders/list").first().json;
        QCOMPARE(first["status"], Json("all"));
        QCOMPARE(first["app_mode"], Json("business"));
        QCOMPARE(first["business_id"], Json("7"));
        QVERIFY(!first.contains("sort_by"));
        QVERIFY(!first.contains("order_source"));
        // Without "can_view_order_history" the cards open nothing.
        QVERIFY(!view->findChildren<SingleOrderCard*>().first()->canOpen());
        o.shoot("sales_report_orders");
        view->ordersList()->cubit()->fetchItems(true);  // what "Load More" asks
        QVERIFY(testsupport::waitUntil([&] { return w.backend.requestsTo("orders/list").size() == 2; }));
        // Compared as text, so the check is about which page was asked for, not whether it was
        // sent as a number or a string.
        QCOMPARE(textForm(w.backend.requestsTo("orders/list").last().json["page"]), QStringLiteral("2"));
    }

    void exportFromTheScreen_data() {
        QTest::addColumn<QString>("mode");
        // The mode picks both how the fake back end behaves on page 2 and which results are
        // checked at the end.
        QTest::newRow("all pages") << "ok";
        QTest::newRow("second page fails") << "fails";
        QTest::newRow("cancel during page 2") << "cancel";
    }
    void exportFromTheScreen() {
        QFETCH(QString, mode);
        testsupport::OrdersWorld w;
        // The folder lies under the test world's own root, so the exported file can be found and
        // counted without touching the user's real downloads.
        const QString downloads = w.env.root() + "/Downloads";
        QStringList opened;
        DocumentFiles::setFolderLookup([downloads] { return downloads; }, {});
        DocumentFiles::setOpener([&](const QString& link) {
            opened << link;
            return true;
        });
        w.backend.on("GET", "reports/sales/detailed", CannedResponse::json({{"data", testsupport::salesAnswer()}}));
        w.backend.on("POST", "orders/list", [mode](const testsupport::RecordedRequest& r) {
            // The export puts its page number in the query, unlike the orders tab, whose handler
            // reads it from the body.
            const int page = r.query.queryItemValue("page").toInt();
            if (mode == "fails" && page == 2) return CannedResponse::json({{"message", "Server Error"}}, 500);
            Json data = Json::array();
            // Pages of 50, 50 and 20 orders make up the 120 in "total", with ids 1 to 50, 51 to
            // 100 and 101 to 120.
            for (int i = 0; i < (page < 3 ? 50 : 20); ++i) data.push_back(testsupport::sampleOrder((page - 1) * 50 + i + 1));
            auto c = CannedResponse::json({{"data", data}, {"meta", {{"total", 120}, {"last_page", 3}}}});
            // Holding page 2 back keeps the dialog at 50 of 120 long enough to be read. Cancelling
            // gets the longer delay, so that the press falls while the page is still on its way.
            if (page == 2) c.delayMs = mode == "cancel" ? 400 : 150;
            return c;
        });
        Office o(shop(), testsupport::member("manager"), &w);
        auto view = o.push(new SalesReportResultsView(weekFilter(), std::nullopt));
        QVERIFY(testsupport::waitUntil([&] { return view->showing() == SalesReportResultsView::Showing::report; }));
        const int asked = int(w.backend.requests().size());
        click(view->exportButton());
        // The state must change within the click itself, with no wait, so that a second press
        // can't start another export.
        QVERIFY(view->isExporting());
        QVERIFY(!view->exportButton()->isEnabled());
        // The second new request means that page 1 has been handled and page 2 asked for, which is
        // the moment the dialog's figures are checked.
        QVERIFY(w.backend.waitForRequests(asked + 2));
        QTest::qWait(30);
        auto dialog = o.root.findChild<QWidget*>("salesOrdersFetchDialog");
        // In the failing mode page 2 is answered without a delay, so the dialog may already have
        // closed by now. In the other two it must be there.
        QVERIFY(dialog || mode == "fails");
        if (dialog) QCOMPARE(dialog->findChild<QLabel*>("fetchText")->text(), QStringLiteral("Fetching orders... 50 / 120"));
        // 50 of 120 is 41.7 percent, rounded to 42.
        if (dialog) QCOMPARE(dialog->findChild<QLabel*>("fetchPercent")->text(), QStringLiteral("42%"));
        if (mode == "ok") o.shoot("sales_report_export_progress");
        if (mode == "cancel") click(dialog->findChild<QPushButton*>("fetchCancel"));
        QVERIFY(testsupport::waitUntil([&] { return !view->isExporting(); }));
        // After a cancel the wait outlasts the 400 ms delay of page 2, so its late answer has had
        // its chance to ask for page 3 or write a file.
        QTest::qWait(mode == "cancel" ? 500 : 20);
        const QStringList files = QDir(downloads).entryList(QDir::Files);
        if (mode == "ok") {
            QCOMPARE(int(w.backend.requestsTo("orders/list").size()), 3);
            QCOMPARE(files.size(), 1);
            QVERIFY(w.toastTexts(ToastKind::Success).contains("Report exported successfully"));
            QVERIFY(w.toastTexts(ToastKind::Info).contains("Exporting report..."));
            testsupport::PdfProbe pdf(downloads + "/" + files.first());
            // The heading inside the PDF has to give 120, which shows that the orders of all three
            // pages went in and not just the first 50.
            QVERIFY(pdf.rawText().contains("Orders List (120 orders)"));
            QCOMPARE(opened.size(), 1);
        } else if (mode == "fails") {
            // One failed page fails the whole export: the 50 orders already fetched must not end
            // up in a file that looks complete.
            QVERIFY(files.isEmpty());
            QVERIFY(w.toastTexts(ToastKind::Error).contains("Error exporting report"));
            QVERIFY(!w.toastTexts(ToastKind::Success).contains("Report exported successfully"));
        } else {
            QVERIFY(files.isEmpty());
            // Page 3 was never asked for. A cancel is the user's own choice, so it raises no
            // error, and the notice about exporting belongs to the stage after the fetch, which is
            // not reached.
            QCOMPARE(int(w.backend.requestsTo("orders/list").size()), 2);
            QVERIFY(w.toastTexts(ToastKind::Error).isEmpty());
            QVERIFY(!w.toastTexts(ToastKind::Info).contains("Exporting report..."));
        }
        // The dialog has to be gone however the fetch ended.
        QVERIFY(!o.root.findChild<QWidget*>("salesOrdersFetchDialog"));
        // These hooks are static and outlast the test, and the opener refers to a local list, so
        // both are taken out before that list goes.
        DocumentFiles::setFolderLookup({}, {});
        DocumentFiles::setOpener({});
    }

    void printFromTheScreen() {
        testsupport::OrdersWorld w;
        // Stores a chosen printer before the page is opened. What gets sent is read back from the
        // world's list of printed jobs.
        PrefsService::setString(UsbPrintService::kSelectedPrinterKey, "XP-80C");
        w.backend.on("GET", "reports/sales/detailed", CannedResponse::json({{"data", testsupport::salesAnswer()}}));
        Office o(shop(), testsupport::member("manager"), &w);
        auto view = o.push(new SalesReportResultsView(weekFilter(), std::nullopt));
        QVERIFY(testsupport::waitUntil([&] { return view->showing() == SalesReportResultsView::Showing::report; }));
        // Two quick presses: one print.
        click(view->printButton());
        QVERIFY(!view->printButton()->isEnabled());
        // Calls the method directly, because a click on the disabled button would do nothing. This
        // way the method's own guard against a second print is put to the test as well.
        view->printReport();
        QVERIFY(testsupport::waitUntil([&] { return !view->isPrinting(); }));
        QCOMPARE(w.printed.size(), 1);
        // Latin-1 turns each byte into one character, so the shop's name can be searched for among
        // the printer's control bytes.
        QVERIFY(QString::fromLatin1(w.printed.first()).contains("Mama Nakato Stores"));
        QVERIFY(w.toastTexts(ToastKind::Success).contains("Printed successfully"));
        QVERIFY(view->printButton()->isEnabled());
    }

    // Goes the whole way a user does, from menu tile to hub, filter and report, with each page
    // opened by the one before it and not by the test.
    void reachedFromTheMenu() {
        testsupport::OrdersWorld w;
        w.backend.on("GET", "reports/sales/detailed", CannedResponse::json({{"data", testsupport::salesAnswer()}}));
        w.backend.on("POST", "business_users/list", CannedResponse::json({{"data", Json::array()}}));
        Office o(shop(), testsupport::member("manager"), &w);
        auto menu = o.push(new MenuPage(true));
        auto tile = o.root.findChild<MenuTileButton*>("menuTile_reports");
        QVERIFY(tile);
        // Scrolls the tile into view in every scroll area around it, nested ones included, so that
        // the mouse press lands on a tile that is showing.
        for (QWidget* p = tile->parentWidget(); p; p = p->parentWidget())
            if (auto area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(tile);
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        QVERIFY(testsupport::waitUntil([&] { return qobject_cast<ReportsDashboardView*>(o.top()) != nullptr; }));
        auto hub = qobject_cast<ReportsDashboardView*>(o.top());
        click(hub->card("sales"));
        auto sheet = qobject_cast<SalesReportFilterBottomSheet*>(o.top());
        QVERIFY(sheet);
        sheet->generateReport();
        QVERIFY(testsupport::waitUntil([&] { return qobject_cast<SalesReportResultsView*>(o.top()) != nullptr; }));
        auto results = qobject_cast<SalesReportResultsView*>(o.top());
        // Reaching the page isn't enough; its load must also end in a report, which shows that the
        // filter passed along from the hub could be used.
        QVERIFY(testsupport::waitUntil([&] { return results->showing() == SalesReportResultsView::Showing::report; }));
        Q_UNUSED(menu);
    }
};

TAVU_TEST_MAIN(TestReportsScreens)
}  // namespace test_reports_screens

#include "test_reports_screens.moc"
