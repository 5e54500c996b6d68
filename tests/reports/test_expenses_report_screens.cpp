// The expenses report as an owner meets it offscreen against the fake back
// end: the hub's card through both filter steps to the results, the
// filter's defaults and category rules, the three tabs' figures and
// search, the export bar's states and who may open the report.

#include "order/orders_world.h"

#include "business/entity_management.h"
#include "documents/document_files.h"
#include "my_app.h"
#include "order/ui/order_pages.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "reports/sales_report_service.h"
#include "reports/ui/expenses_report_filter_bottom_sheet.h"
#include "reports/ui/expenses_report_results_view.h"
#include "reports/ui/report_pages.h"
#include "reports/ui/reports_dashboard_view.h"
#include "services_and_utils/navigation_service.h"
#include "services_and_utils/page_factory.h"
#include "services_and_utils/page_names.h"
#include "services_and_utils/page_stack.h"
#include "services_and_utils/ui_services.h"
#include "support/sample_records.h"
#include "widgets/proceed_button.h"

#include "support/qtest_kit.h"
#include "support/zone_scope.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <optional>

namespace test_expenses_report_screens {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using namespace app;

// The currency has both a code and a symbol that differ, so the totals on the screen show which of
// them is used: "UGX", not "USh". A record that can't be read gives null.
std::shared_ptr<const Business> expensesShop() {
    Json j{{"id", 7}, {"name", "Mama Nakato Stores"}, {"currency", {{"id", 1}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}}};
    j["main_business_type"] = {{"id", 1}, {"name", "shops"}, {"slug", "shops"}};
    QString why;
    auto b = Business::fromJson(j, &why);
    return b ? std::make_shared<const Business>(*b) : nullptr;
}

// The whole app window with a shop and a member signed in. Both are set before the window is
// shown, so the first pages already find them.
struct ExpensesOffice {
    MyApp root;
    ExpensesOffice(std::shared_ptr<const BusinessUser> m, testsupport::OrdersWorld* w) {
        root.holder<EntityManagement>()->editBusinessModel(expensesShop(), false);
        root.holder<EntityManagement>()->editBusinessUserModel(std::move(m), false);
        // Toasts must be captured before the test acts, as the checks read their texts afterwards.
        if (w) w->captureToasts();
        root.resize(760, 1100);
        root.show();
        QCoreApplication::processEvents();
    }
    // Looked up afresh at each call, because pushing or leaving a page changes what is on top.
    QWidget* top() { return root.pageStack()->top(); }
    void shoot(const QString& name) {
        QTest::qWait(60);
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

// The category takes the expense's own number as its id, so expenses with different numbers do not
// share a category. A null category gives an empty list.
Json expense(int n, double amount, const char* name, const char* category, const char* creator = "Grace Auma") {
    Json cats = Json::array();
    if (category) cats.push_back({{"id", n}, {"name", category}});
    return {{"id", n}, {"name", name}, {"amount", amount}, {"expense_categories", cats},
            {"created_at", "2025-03-05T09:00:00Z"}, {"creator", {{"id", 1}, {"name", creator}}}};
}

// Fuel comes without "expenses_count", so the list must also accept a category that lacks it.
Json categoriesAnswer() {
    return {{"data", Json::array({{{"id", 1}, {"name", "Rent"}, {"expenses_count", 3}}, {{"id", 2}, {"name", "Fuel"}}})}};
}

ExpensesReportFilter marchFilter() {
    ExpensesReportFilter f;
    f.dateRange = {QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59))};
    return f;
}

// click() does nothing on a disabled button, so pressing one shows up as a missing effect in the
// check that follows. A null button fails here, but QVERIFY leaves just this helper and the test
// goes on.
void press(QAbstractButton* b) {
    QVERIFY(b);
    b->click();
    QCoreApplication::processEvents();
}

// Sends a real mouse click to the middle of the button, in place of calling click().
void press(ProceedButton* b) {
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    QCoreApplication::processEvents();
}

class TestExpensesReportScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The report's days are the shop's local days: Kampala's, here.
    void initTestCase() {
        // Set once for all slots, before any window or filter exists, since local dates made
        // earlier could fall in another zone.
        shopZone_.emplace("Africa/Kampala");
        UIServices::setAssetsDir(testsupport::builtAssetsDir());
        registerOrderPages();
        registerReportPages();
    }
    void cleanupTestCase() { shopZone_.reset(); }
    void cleanup() {
        SalesReportService::setClock({});
        DocumentFiles::setFolderLookup({}, {});
        DocumentFiles::setOpener({});
    }

    // Walks the owner's path with nothing chosen by hand, so what arrives at the results is the
    // filter's own defaults.
    void hubThroughTheFilterToTheResults() {
        testsupport::OrdersWorld w;
        SalesReportService::setClock([] { return QDateTime(QDate(2025, 3, 31), QTime(17, 45)); });
        w.backend.on("POST", "expense_categories/all", CannedResponse::json(categoriesAnswer()));
        w.backend.on("GET", "reports/expenses", CannedResponse::json({{"expenses", Json::array({expense(1, 300, "Diesel", "Fuel")})}}));
        ExpensesOffice o(testsupport::member("manager"), &w);
        auto hub = new ReportsDashboardView;
        NavigationService::push(o.root.pageStack()->at(0), hub);
        QCoreApplication::processEvents();
        press(hub->card("expenses"));
        ExpensesReportFilterPage* page = nullptr;
        // The page has to exist, then its sheet, then the categories must have arrived; pressing
        // on before that would meet a half-filled sheet.
        QVERIFY(testsupport::waitUntil([&] {
            page = o.root.findChild<ExpensesReportFilterPage*>();
            return page && page->sheet() && !page->sheet()->isLoadingCategories();
        }));
        auto sheet = page->sheet();
        QCOMPARE(sheet->currentStep(), 0);
        QVERIFY(sheet->presetChip(DateRangePreset::last30Days)->isChecked());
        QTest::qWait(400);
        o.shoot("expenses_filter_period");
        press(sheet->mainButton());
        QCOMPARE(sheet->currentStep(), 1);
        QCOMPARE(sheet->categories().size(), 2);
        o.shoot("expenses_filter_categories");
        press(sheet->mainButton());
        ExpensesReportResultsView* results = nullptr;
        // The cast gives null while another page is on top, so this one wait covers both the
        // change of page and the loading of the report.
        QVERIFY(testsupport::waitUntil([&] {
            results = qobject_cast<ExpensesReportResultsView*>(o.top());
            return results && results->showing() == ExpensesReportResultsView::Showing::report;
        }));
        // Twice the main button: the last 30 days up to the press, all categories.
        QCOMPARE(results->filter().dateRange.end, QDateTime(QDate(2025, 3, 31), QTime(17, 45)));
        // Thirty days back from 31 March is 1 March, at the same time of day and not at midnight.
        QCOMPARE(results->filter().dateRange.start, QDateTime(QDate(2025, 3, 1), QTime(17, 45)));
        QVERIFY(results->filter().includeAllCategories);
        QVERIFY(!w.backend.requestsTo("reports/expenses").last().rawQuery.contains("category_ids"));
    }

    void filterRules() {
        testsupport::OrdersWorld w;
        // The day limits checked below are local times, so the zone set in initTestCase() is
        // confirmed first.
        QCOMPARE(qEnvironmentVariable("TZ"), QStringLiteral("Africa/Kampala"));
        w.backend.on("POST", "expense_categories/all", CannedResponse::json({{"message", "Down"}}, 503));
        ExpensesOffice o(testsupport::member("manager"), &w);
        // The sheet is used without its page. It starts loading categories when it is built, as
        // nothing else here asks for them.
        ExpensesReportFilterBottomSheet sheet(7);
        QVERIFY(testsupport::waitUntil([&] { return !sheet.isLoadingCategories(); }));
        sheet.nextStep();
        // A failed load shows its error with Retry, which asks again.
        QVERIFY(!sheet.categoriesError().isEmpty());
        QVERIFY(sheet.retryButton());
        // The good answer must be in place before Retry is pressed, because the press sends the
        // new request.
        w.backend.on("POST", "expense_categories/all", CannedResponse::json(categoriesAnswer()));
        press(sheet.retryButton());
        QVERIFY(testsupport::waitUntil([&] { return !sheet.isLoadingCategories(); }));
        QVERIFY(sheet.categoriesError().isEmpty());
        // One request from building the sheet and one from Retry; moving to the next step sends
        // none.
        QCOMPARE(w.backend.requestsTo("expense_categories/all").size(), 2);
        // Ticking one turns "All" off; unticking it is every category again.
        press(sheet.categoryTile(2));
        QVERIFY(!sheet.includesAllCategories());
        QCOMPARE(sheet.buildFilter().getCategoryNames(), QStringLiteral("Fuel"));
        press(sheet.categoryTile(2));
        const ExpensesReportFilter f = sheet.buildFilter();
        QVERIFY(f.selectedCategories.isEmpty());
        QCOMPARE(f.getCategoryNames(), QStringLiteral("All Categories"));
        QVERIFY(!f.toQueryParams(7).contains({QStringLiteral("category_ids"), QString()}));
        // The check above would only catch a category_ids with an empty value. The count catches
        // any: the three left are the business, the start and the end.
        QCOMPARE(f.toQueryParams(7).size(), 3);
        // "Yesterday": midnight to 23:59:59, worked out at the press.
        SalesReportService::setClock([] { return QDateTime(QDate(2025, 3, 1), QTime(0, 30)); });
        sheet.choosePreset(DateRangePreset::yesterday);
        // The clock moves on after the preset was chosen. On 1 March "yesterday" was 28 February;
        // buildFilter() gives 1 March, so the range follows the time it is built and not the time
        // of the choice.
        SalesReportService::setClock([] { return QDateTime(QDate(2025, 3, 2), QTime(8, 0)); });
        const auto range = sheet.buildFilter().dateRange;
        QCOMPARE(range.start, QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
        QCOMPARE(range.end, QDateTime(QDate(2025, 3, 1), QTime(23, 59, 59)));
    }

    void resultsFiguresAndSearch() {
        testsupport::OrdersWorld w;
        // "fuel" hides in a different place in each of the first three: the name, the category and
        // the creator. Water has it nowhere, and the odd capitals show that case doesn't matter,
        // so the search finds 3.
        w.backend.on("GET", "reports/expenses",
                     CannedResponse::json(Json::array({expense(1, 1234267.89, "Fuel for the van", "Transport"),
                                                       expense(2, 300, "Office rent", "FUEL levy"),
                                                       expense(3, 0, "Snacks", "Rent", "Fuel Man"),
                                                       expense(4, 0, "Water", "Misc")})));
        ExpensesOffice o(testsupport::member("manager"), &w);
        auto view = new ExpensesReportResultsView(marchFilter());
        NavigationService::push(o.root.pageStack()->at(0), view);
        QVERIFY(testsupport::waitUntil([&] { return view->showing() == ExpensesReportResultsView::Showing::report; }));
        auto total = view->findChild<QWidget*>("totalExpensesCard")->findChild<QLabel*>("value");
        // 1,234,267.89 + 300 = 1,234,567.89, and the card cuts the decimals where rounding would
        // end in 568.
        QCOMPARE(total->text(), QStringLiteral("UGX 1,234,567"));
        o.shoot("expenses_results_overview");
        view->tabs()->setCurrentIndex(1);
        view->searchField()->setText("fUeL");
        QCoreApplication::processEvents();
        QCOMPARE(view->findChild<QLabel*>("expensesCount")->text(), QStringLiteral("3 Expenses"));
        view->searchField()->setText("");
        QCoreApplication::processEvents();
        o.shoot("expenses_results_all");
        view->tabs()->setCurrentIndex(2);
        o.shoot("expenses_results_categories");
        QStringList shares;
        for (auto l : view->findChildren<QLabel*>("categoryShare")) shares << l->text();
        // Snacks and Water cost 0, yet their categories still get a share label, so all four are
        // listed.
        QCOMPARE(shares.size(), 4);

        // 300 and 100: 75.0 % and 25.0 %.
        ExpensesReportFilter f = marchFilter();
        w.backend.on("GET", "reports/expenses",
                     CannedResponse::json(Json::array({expense(1, 300, "A", "Rent"), expense(2, 100, "B", "Fuel")})));
        auto second = new ExpensesReportResultsView(f);
        NavigationService::push(o.root.pageStack()->at(0), second);
        QVERIFY(testsupport::waitUntil([&] { return second->showing() == ExpensesReportResultsView::Showing::report; }));
        shares.clear();
        for (auto l : second->findChildren<QLabel*>("categoryShare")) shares << l->text();
        // 300 and 100 of 400. The order is checked too: the larger share comes first.
        QCOMPARE(shares, (QStringList{"75.0%", "25.0%"}));

        // During a PDF export both export buttons wait; printing does not.
        QTemporaryDir dir;
        DocumentFiles::setFolderLookup([&dir] { return dir.path(); }, {});
        DocumentFiles::setOpener([](const QString&) { return true; });
        // Clicked directly and not through press(), which would run the event loop and could let
        // the export finish before its busy state is looked at.
        second->pdfButton()->click();
        QVERIFY(second->isExporting());
        QVERIFY(!second->pdfButton()->isEnabled());
        QVERIFY(!second->excelButton()->isEnabled());
        QVERIFY(second->printButton()->isEnabled());
        QVERIFY(testsupport::waitUntil([&] { return !second->isExporting(); }));
        QVERIFY(w.toastTexts(ToastKind::Success).contains("Report exported successfully"));
        QVERIFY(second->pdfButton()->isEnabled());

        // A failed load: the error state with Retry, and no export bar.
        w.backend.on("GET", "reports/expenses", CannedResponse::json({{"message", "Server Error"}}, 500));
        press(second->findChild<QAbstractButton*>("refreshReport"));
        QVERIFY(testsupport::waitUntil([&] { return second->showing() == ExpensesReportResultsView::Showing::error; }));
        QVERIFY(second->findChild<QAbstractButton*>("retryReport"));
        // The bar still exists in the error state and is just hidden, so it is asked for its
        // visibility and not for its absence.
        QVERIFY(!second->findChild<QWidget*>("exportBar")->isVisible());
    }

    // The signed-in member is a manager, but a cashier has logged in at the till on top of that,
    // and it is the cashier's rights that decide.
    void cashierWithoutTheRightIsRefused() {
        testsupport::OrdersWorld w;
        ExpensesOffice o(testsupport::member("manager"), &w);
        PosOperator cashier;
        cashier.businessId = 7;
        cashier.operatorName = "Till Joe";
        cashier.roleSlug = "cashier";
        o.root.holder<PosSessionProvider>()->loginWithOperator(cashier);
        // Opens the results page straight through the factory, past the hub and the filter, so the
        // refusal can't come from a missing card.
        NavigationService::push(o.root.pageStack()->at(0),
                                PageFactory::create(pages::kExpensesReportResultsView, {{"filter", QVariant::fromValue(marchFilter())}}));
        QVERIFY(testsupport::waitUntil([&] { return !qobject_cast<ExpensesReportResultsView*>(o.top()); }));
        QVERIFY(w.toastTexts(ToastKind::Error).contains("You don't have permission to generate reports"));
        // The refusal comes before any loading: the report is not even asked for.
        QVERIFY(w.backend.requestsTo("reports/expenses").isEmpty());
    }

private:
    // Optional, so that the zone starts in initTestCase() and ends in cleanupTestCase(), not when
    // the test object is made and destroyed.
    std::optional<testsupport::ZoneScope> shopZone_;
};

TAVU_TEST_MAIN(TestExpensesReportScreens)
}  // namespace test_expenses_report_screens

#include "test_expenses_report_screens.moc"
