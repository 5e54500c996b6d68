// The procurement home and the shared document views over the fake back end:
// the dashboard's grid, tiles, badge and create choice; the tasks; the paged
// document list; the workflow buttons; line tables and totals; the shared
// detail screen with its history.
#include "offline/offline_test_util.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/paginate_laravel.h"
#include "pos_mode/models/pos_operator.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "pos_mode/widgets/pos_tile.h"
#include "procurement/dashboard/procurement_dashboard.h"
#include "procurement/models/document_view_rules.h"
#include "procurement/models/procurement_status.h"
#include "procurement/tasks/procurement_task.h"
#include "procurement/tasks/procurement_tasks_list_view.h"
#include "procurement/ui/procurement_pages.h"
#include "procurement/widgets/document_action_buttons.h"
#include "procurement/widgets/document_timeline.h"
#include "procurement/widgets/document_totals_footer.h"
#include "procurement/widgets/generic_procurement_detail_view.h"
#include "procurement/widgets/line_items_table.h"
#include "procurement/widgets/procurement_document_card.h"
#include "widgets/wallet_widget_on_home.h"
#include "procurement/widgets/procurement_document_list.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "support/sample_records.h"
#include "support/toast_recorder.h"
#include "widgets/back_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include "notifications/ui/notification_pages.h"
#include "notifications/ui/notifications_button.h"
#include "support/qtest_kit.h"

namespace test_procurement_home {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using testsupport::waitUntil;

// Builds the business the screens run under. Its id, 5, is the business_id the request checks
// expect later. A nullopt code leaves document_code out of the JSON, while an empty string writes
// an empty one, so the two cases reach the parser as different inputs.
std::shared_ptr<const app::Business> supplies(const std::optional<std::string>& code = std::string("SMPL")) {
    Json j{{"id", 5}, {"name", "Sample Supplies Ltd"}, {"is_product", true},
           {"main_business_type", {{"id", 7}, {"name", "Procurement"}, {"slug", "procurement"}}}};
    if (code) j["document_code"] = *code;
    auto b = app::Business::fromJson(j);
    // A record that fromJson refuses comes back as a null pointer instead of being dereferenced.
    return b ? std::make_shared<const app::Business>(*b) : nullptr;
}

// The application window with a business and a member already chosen, plus a recorder of its
// toasts. The tests declare their Fixture before it, so the back end's answers are in place before
// a page can ask, and the window is destroyed before the back end.
struct Screen {
    app::MyApp root;
    testsupport::ToastRecorder toasts;
    // Business and member are set before the window is shown and before open() pushes a page, so a
    // page reads its role and business id from state that is already there. A test that needs
    // another role must pass it here.
    explicit Screen(const QString& role = "manager", std::shared_ptr<const app::Business> b = supplies()) {
        root.holder<app::EntityManagement>()->editBusinessModel(b, false);
        root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member(role, {}), false);
        root.resize(1280, 800);
        root.show();
    }
    // Pushes the page above the stack's first page and hands the same pointer back with its own
    // type. Pages made by PageFactory::create come back as plain QWidget, so those callers cast
    // the result before using the page's methods.
    template <class T>
    T* open(T* page) {
        app::NavigationService::push(root.pageStack()->at(0), page);
        // One pass of the event loop runs what is already queued. It does not wait for an answer
        // from the back end, so callers still use QTRY checks or waitForRequests for anything
        // loaded.
        QCoreApplication::processEvents();
        return page;
    }
    QWidget* top() { return root.pageStack()->top(); }
    // Runs ten event passes so pending layout and paint work lands before the window is grabbed.
    // QVERIFY returns from this helper only: a picture that cannot be saved marks the test as
    // failed, but the calling test goes on to its next line.
    void shoot(const QString& name) {
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

// Wraps rows in the paged answer's shape. Current and last page are both 1, so there is no further
// page to ask for, and total is the number of rows given, 0 for an empty array.
Json page(const Json& data) { return {{"data", data}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", data.size()}}}}; }

// A product line whose total is quantity times price with the tax left out: 3 at 1,500 with 18%
// tax still gives 4,500. Without a listing, business_price_id is present but null, which later
// decides whether the row gets a details link.
Json line(const char* name, double qty, double price, std::optional<int> listing = std::nullopt, double tax = 0) {
    return {{"product_name", name}, {"quantity", qty}, {"unit", "pcs"}, {"unit_price", price}, {"tax_rate", tax},
            {"line_total", qty * price}, {"business_price_id", listing ? Json(*listing) : Json()},
            {"is_section", false}, {"is_note", false}};
}
// Sections and notes carry only a description and the two flags. Without product, quantity or
// price, the flags are what tells them from a product line.
Json section(const char* text) { return {{"description", text}, {"is_section", true}, {"is_note", false}}; }
Json note(const char* text) { return {{"description", text}, {"is_section", false}, {"is_note", true}}; }

// The document most detail tests load, with only the status varying. Its figures agree: 5 at
// 50,000 make the 250,000 subtotal, 10 percent takes off 25,000, and 225,000 remains. The customer
// and the one section with one line give each tab something to show.
Json proforma(const std::string& status) {
    return {{"id", 1}, {"business_id", 5}, {"reference_number", "SMPL-PFI-2026-0001"}, {"status", status},
            {"currency", "UGX"}, {"subtotal", 250000}, {"discount_type", "percentage"}, {"discount_value", 10},
            {"tax_total", 0}, {"grand_total", 225000}, {"customer", {{"id", 21}, {"name", "Mulago Clinic"}}},
            {"items", Json::array({section("Clinic"), line("Surgical gloves", 5, 50000, 303)})},
            {"library_items", Json::array()}};
}

// Opens through the factory as the application does, by page name and arguments. The id is cast to
// qlonglong because int64_t may be long, which has no QVariant constructor of its own. The default
// of 1 matches the proforma-invoices/1 routes set up below.
QWidget* proformaPage(int64_t id = 1) {
    return app::PageFactory::create(app::pages::kProformaInvoiceDetailView, {{"id", qlonglong(id)}});
}

// Keeps the dashboard's own tile order, since callers check which title comes first and which
// comes last.
QStringList tileTitles(app::ProcurementDashboard* d) {
    QStringList out;
    for (auto t : d->tiles()) out << t->title();
    return out;
}

// Gives the first tile with exactly this title, or null when there is none. The callers
// dereference the result at once, so they must name a tile the dashboard shows for their role.
app::PosTile* tile(app::ProcurementDashboard* d, const QString& title) {
    for (auto t : d->tiles())
        if (t->title() == title) return t;
    return nullptr;
}

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. A row starts with its own back end and window, so only static state, such
// as the dialog answers and the page registry, passes from one row to the next.
class TestProcurementHome : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test. The pages must be registered before a test asks PageFactory
    // for one by name or a tap in a screen opens one.
    void initTestCase() {
        app::registerProcurementPages();
        app::registerNotificationPages();
    }
    // Runs before each test and each data row. DialogService keeps its queued answers and its
    // record of questions in static state, so an answer left by one row would otherwise be given
    // to the next row's dialog, and the counts of asked() would start too high.
    void init() {
        app::DialogService::clearAnswers();
        app::DialogService::clearAsked();
    }

    // Columns by the width inside the 16 margin, strictly greater; sixteen
    // tiles at six columns fill rows of 6, 6 and 4 of equal width.
    void dashboardColumnsFollowTheWidth_data() {
        QTest::addColumn<int>("inner");
        QTest::addColumn<int>("columns");
        // The rows sit on the bounds and just past them: 1100 still gives four columns and 1101
        // gives five, so changing a strict comparison to an inclusive one fails here.
        QTest::newRow("500") << 500 << 2;
        QTest::newRow("501") << 501 << 3;
        QTest::newRow("800") << 800 << 3;
        QTest::newRow("1100") << 1100 << 4;
        QTest::newRow("1101") << 1101 << 5;
        QTest::newRow("1400") << 1400 << 5;
        QTest::newRow("1401") << 1401 << 6;
    }
    void dashboardColumnsFollowTheWidth() {
        QFETCH(int, inner);
        QFETCH(int, columns);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Screen s;
        // The 32 is the 16 margin on both sides, so an inner width of 1401 needs a window of 1433.
        // The resize comes before the page is opened, which lets the dashboard lay itself out at
        // its final width.
        s.root.resize(inner + 32, 800);
        auto d = s.open(new app::ProcurementDashboard(false));
        // The live column count settles only when layout events have run, so it is waited for.
        // columnsFor is a plain calculation and must give the same number for the same width.
        QTRY_COMPARE(d->columns(), columns);
        QCOMPARE(app::ProcurementDashboard::columnsFor(inner), columns);
        if (columns == 6) {
            // Counts tiles by the y position of their top edge. QMap keeps its keys sorted, so
            // values() reads the rows from top to bottom and must be 6, 6 and 4.
            QMap<int, int> perRow;
            QList<int> widths;
            for (auto t : d->tiles()) {
                QVERIFY(t->isVisible());
                ++perRow[t->geometry().top()];
                widths << t->width();  // the grid may round one place a pixel wider
            }
            QCOMPARE(perRow.values(), QList<int>({6, 6, 4}));
            QVERIFY(*std::max_element(widths.begin(), widths.end()) - *std::min_element(widths.begin(), widths.end()) <= 1);
        }
    }

    void tileSizesAreClamped() {
        // An edge of 20 falls to the lower limits, 24 for the icon and 12 for the font, and 1000
        // is held at the upper ones, 80 and 24. At 100 the icon is 35, between its limits, so that
        // check sees the unclamped scale.
        QCOMPARE(app::ProcurementDashboard::iconSizeFor(20), 24.0);
        QCOMPARE(app::ProcurementDashboard::fontSizeFor(20), 12.0);
        QCOMPARE(app::ProcurementDashboard::iconSizeFor(1000), 80.0);
        QCOMPARE(app::ProcurementDashboard::fontSizeFor(1000), 24.0);
        QCOMPARE(app::ProcurementDashboard::iconSizeFor(100), 35.0);
    }

    // Read-only is the one role test, whatever the slug's case.
    void directorsSeeNoCreate_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("tiles");
        // A read-only role loses exactly one of the sixteen tiles. The two spellings of director
        // must give the same count, and a cashier is not read-only.
        QTest::newRow("director") << "director" << 15;
        QTest::newRow("Director") << "Director" << 15;
        QTest::newRow("manager") << "manager" << 16;
        QTest::newRow("cashier") << "cashier" << 16;
    }
    void directorsSeeNoCreate() {
        QFETCH(QString, role);
        QFETCH(int, tiles);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Screen s(role);
        auto d = s.open(new app::ProcurementDashboard(true));
        const QStringList titles = tileTitles(d);
        QCOMPARE(titles.size(), tiles);
        // Create leads the grid when it is there, so without it Search moves up to first place.
        // Checking both ends shows that the missing tile is Create and that the others keep their
        // order.
        QCOMPARE(titles.first(), tiles == 15 ? QString("Search") : QString("Create"));
        QCOMPARE(titles.last(), QString("More"));
        QCOMPARE(d->titleLabel()->text(), QString("Sample Supplies Ltd"));
        // The dashboard is built with true in this test, and that form carries a back button in
        // its header.
        QVERIFY(d->findChild<QToolButton*>("dashboardBack"));
    }

    // The header's bell is drawn white on the green header, not green on green.
    void headerBellStandsOut() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Screen s;
        auto d = s.open(new app::ProcurementDashboard(true));
        auto bell = d->findChild<app::NotificationsButton*>();
        QVERIFY(bell);
        // The bell's face may not exist yet when the screen has just opened, so it is waited for
        // before its colours are asked. Calling onDark() straight away could go through a null
        // pointer.
        QVERIFY(waitUntil([&] { return bell->face() != nullptr; }));
        QVERIFY(bell->face()->onDark());
        s.shoot("procurement_dashboard_header");
        // So is the bell of the homes' green-to-blue top bar.
        auto bar = s.open(new app::WalletWidgetOnHome(QStringLiteral("Dashboard"), false));
        // The search starts from the new bar, not from the window. The dashboard and its own bell
        // are still on the stack underneath, and a search from the root could find that one
        // instead.
        auto homeBell = bar->findChild<app::NotificationsButton*>();
        QVERIFY(homeBell);
        QVERIFY(waitUntil([&] { return homeBell->face() != nullptr; }));
        QVERIFY(homeBell->face()->onDark());
    }

    // The count is asked once when the screen opens; 0 and failures show no
    // badge, and a failure says so with Retry, which asks again.
    void badgeShowsThePendingCount_data() {
        // Each row gives the raw body and HTTP status, then the badge text and the failure text
        // expected. An empty string means that nothing is shown.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("failure");
        QTest::newRow("seven") << QByteArray(R"({"count":7})") << 200 << "7" << "";
        // A count sent as text is read as a number when it is a whole one. A real such as 3.5 or
        // plain letters give no badge, and they are not reported as a failure either.
        QTest::newRow("text three") << QByteArray(R"({"count":"3"})") << 200 << "3" << "";
        QTest::newRow("zero") << QByteArray(R"({"count":0})") << 200 << "" << "";
        QTest::newRow("real") << QByteArray(R"({"count":3.5})") << 200 << "" << "";
        QTest::newRow("letters") << QByteArray(R"({"count":"abc"})") << 200 << "" << "";
        // The body holds a usable count of 5, but the 500 status decides first: no badge appears
        // and the server's message is shown. The next row fails in the same way with status 200,
        // because its body says success is false.
        QTest::newRow("server error") << QByteArray(R"({"count":5,"message":"Tasks are resting"})") << 500 << ""
                                      << "Tasks are resting";
        QTest::newRow("refused") << QByteArray(R"({"success":false,"message":"No tasks for you"})") << 200 << ""
                                 << "No tasks for you";
        // An array has no count and no message to quote, so the screen supplies its own words for
        // an answer it cannot read.
        QTest::newRow("list body") << QByteArray(R"([5])") << 200 << "" << "could not be read";
    }
    void badgeShowsThePendingCount() {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QString, badge);
        QFETCH(QString, failure);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // The route is set before the dashboard opens because opening it sends the request.
        f.backend.on("GET", "tasks/count-pending", CannedResponse::raw(answer, status, "application/json"));
        Screen s;
        auto d = s.open(new app::ProcurementDashboard(false));
        QVERIFY(f.backend.waitForRequests(1));
        QCOMPARE(f.backend.requestsTo("tasks/count-pending").first().query.queryItemValue("business_id"), QString("5"));
        // An expected badge is waited for. When none is expected there is no event to wait on, so
        // the short fixed wait below gives a wrong badge time to appear before the comparison. An
        // absent badge and an empty expectation compare equal through value_or.
        if (!badge.isEmpty()) QTRY_COMPARE(tile(d, "Tasks")->data().badge.value_or(QString()), badge);
        QTest::qWait(50);  // an answer that shows no badge has been read by now
        QCOMPARE(tile(d, "Tasks")->data().badge.value_or(QString()), badge);
        if (badge == "7") s.shoot("procurement_dashboard_badge");
        QTest::qWait(30);
        // By now a badge has been shown or withheld and more time has passed, so a second request
        // made on its own by the screen would be counted here.
        QCOMPARE(f.backend.requestsTo("tasks/count-pending").size(), 1);
        const app::FailedReadLine& failed = d->countFailed();
        if (failure.isEmpty()) {
            // isVisibleTo(d) asks whether the line would show if the dashboard did, so the check
            // does not depend on the state of the window around it.
            QVERIFY(!failed.line->isVisibleTo(d));
            return;
        }
        QVERIFY(waitUntil([&] { return failed.line->isVisibleTo(d); }));
        QVERIFY2(failed.text->text().contains(failure), qPrintable(failed.text->text()));
        s.shoot("procurement_dashboard_count_failed");
        // The route still gives the same failure, so what is checked is that the click sends a
        // second request, not that the count recovers.
        failed.retry->click();
        QVERIFY(waitUntil([&] { return f.backend.requestsTo("tasks/count-pending").size() == 2; }));
    }

    // No code, or an empty one, asks for it first; "Go to Settings" opens the business form.
    void createAsksForTheDocumentCode_data() {
        // hasCode separates a missing code from an empty one, which a single string column could
        // not do. Both must lead to the question, while a real code goes straight to the sheet.
        QTest::addColumn<bool>("hasCode");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("sheet");
        QTest::newRow("code") << true << "SMPL" << true;
        QTest::newRow("empty code") << true << "" << false;
        QTest::newRow("no code") << false << "" << false;
    }
    void createAsksForTheDocumentCode() {
        QFETCH(bool, hasCode);
        QFETCH(QString, code);
        QFETCH(bool, sheet);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Screen s("manager", supplies(hasCode ? std::optional<std::string>(code.toStdString()) : std::nullopt));
        auto d = s.open(new app::ProcurementDashboard(false));
        // The answer is queued before the dialog can open. True is the choice that leads on to the
        // settings page, and the sheet case queues nothing because no question is expected there.
        if (!sheet) app::DialogService::setNextAnswer(true);
        d->openCreateChoice();
        if (sheet) {
            QTRY_VERIFY(s.root.findChild<QWidget*>("createDocumentSheet"));
            // Eleven kinds of document can be created. A kind added to the sheet or taken from it
            // changes this number.
            QCOMPARE(s.root.findChildren<QWidget*>("createOption").size(), 11);
            s.shoot("procurement_create_sheet");
            return;
        }
        QTRY_COMPARE(app::DialogService::asked().size(), 1);
        QCOMPARE(app::DialogService::asked().first().title, QString("Document Code Required"));
        QTRY_VERIFY(s.top() != d);
        // The page name can be read only when the factory returns a PlaceholderPage. For another
        // page type the check that the dashboard is no longer on top is the one that counts.
        auto placeholder = qobject_cast<app::PlaceholderPage*>(s.top());
        if (placeholder) QCOMPARE(placeholder->pageName(), QString("EditBusinessView"));
    }

    // Whole minutes, hours, days, then the date; a time ahead of the clock is new.
    void timeAgoReadsTheAge_data() {
        // Ages are cut down to whole units, not rounded: 23 hours 59 minutes reads 23h and 6 days
        // 23 hours reads 6d. The change of unit falls exactly on 60 minutes, 24 hours and 7 days.
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("30 s") << qint64(30) << "0m ago";
        QTest::newRow("59 min") << qint64(59 * 60) << "59m ago";
        QTest::newRow("60 min") << qint64(60 * 60) << "1h ago";
        QTest::newRow("23 h 59") << qint64(23 * 3600 + 59 * 60) << "23h ago";
        QTest::newRow("24 h") << qint64(24 * 3600) << "1d ago";
        QTest::newRow("6 d 23 h") << qint64(6 * 86400 + 23 * 3600) << "6d ago";
        QTest::newRow("7 days") << qint64(7 * 86400) << "Mar 05";
        // A negative age puts the creation time an hour after now. It reads 0m instead of showing
        // a minus sign.
        QTest::newRow("an hour ahead") << qint64(-3600) << "0m ago";
    }
    void timeAgoReadsTheAge() {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        // The moment is fixed and passed in, so the result does not depend on the day the test
        // runs. Seven days before 12 March is 5 March, hence the text Mar 05.
        const QDateTime now(QDate(2026, 3, 12), QTime(10, 0));
        QCOMPARE(app::ProcurementTask::timeAgo(now.addSecs(-secondsAgo), now), text);
    }

    // The first id present, in the fixed order, opens its kind's page.
    void taskOpensTheFirstDocumentNamed_data() {
        // The JSON keys are written in the opposite order to the expected choice in the mixed
        // rows, so taking the first key in the record would fail. The text id "9" counts as an id.
        QTest::addColumn<QByteArray>("task");
        QTest::addColumn<QString>("page");
        QTest::newRow("order before invoice") << QByteArray(R"({"invoice_id":4,"purchase_order_id":"9"})") << "PurchaseOrderDetailView";
        QTest::newRow("rfq before invoice") << QByteArray(R"({"invoice_id":4,"rfq_id":2})") << "RfqDetailView";
        QTest::newRow("invoice before proforma") << QByteArray(R"({"proforma_invoice_id":1,"invoice_id":4})") << "ProcurementInvoiceDetailView";
        QTest::newRow("delivery before sales order") << QByteArray(R"({"sales_order_id":3,"delivery_note_id":8})") << "DeliveryNoteDetailView";
        QTest::newRow("sales return last") << QByteArray(R"({"sales_return_id":6})") << "SalesReturnDetailView";
        // 9.0 is a JSON real, so it does not count as an id. The purchase order is passed over and
        // the credit note opens, although the purchase order comes first in the record.
        QTest::newRow("real id is no id") << QByteArray(R"({"purchase_order_id":9.0,"credit_note_id":2})") << "CreditNoteDetailView";
        QTest::newRow("none") << QByteArray(R"({"title":"Check stock"})") << "";
    }
    void taskOpensTheFirstDocumentNamed() {
        QFETCH(QByteArray, task);
        QFETCH(QString, page);
        auto t = app::ProcurementTask::fromJson(Json::parse(task.toStdString()));
        QVERIFY(t);
        const auto target = t->documentTarget();
        // A task that names no document has no target. It is turned into an empty string so that
        // the same comparison covers the row without a page.
        QCOMPARE(target ? app::ProcurementTask::detailPageOf(target->kind) : QString(), page);
    }

    // The tasks list asks for pending tasks; cards show priority, age and title; a tap opens the document.
    void tasksListOpensATasksDocument() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // The card works out its age from the real clock, so the creation time is set relative to
        // now. The age is cut to whole minutes, which leaves close to a minute for the card to
        // appear before 40m would turn into 41m.
        const QDateTime now = QDateTime::currentDateTime();
        // The three tasks differ on purpose: the first is complete, the second lacks a title and
        // has an empty description and a capitalised priority, and the third names no document to
        // open.
        Json tasks = Json::array(
            {{{"id", 1}, {"title", "Approve purchase order SMPL-PO-2026-0001"}, {"description", "Paper and toner"},
              {"task_type", "approval"}, {"priority", "high"},
              {"created_at", now.addSecs(-40 * 60).toUTC().toString(Qt::ISODate).toStdString()}, {"purchase_order_id", 1}},
             {{"id", 2}, {"priority", "HIGH"}, {"description", ""}, {"proforma_invoice_id", 1}},
             {{"id", 3}, {"title", "Check"}, {"priority", "low"}}});
        f.backend.on("POST", "tasks/list", CannedResponse::json(page(tasks)));
        Screen s;
        auto list = s.open(new app::ProcurementTasksListView);
        QTRY_COMPARE(list->findChildren<app::TaskCard*>().size(), 3);
        const auto body = f.backend.requestsTo("tasks/list").first().json;
        QCOMPARE(body["business_id"], Json(5));
        QCOMPARE(body["status"], Json("pending"));
        auto cards = list->findChildren<app::TaskCard*>();
        // Sorted by id so that cards[0] is task 1, whatever order the widgets were created or
        // found in.
        std::sort(cards.begin(), cards.end(), [](auto a, auto b) { return a->task().id < b->task().id; });
        QCOMPARE(cards[0]->findChild<QLabel*>("taskAge")->text(), QString("40m ago"));
        // The colour depends on the exact spelling of the priority. "high" is red, while "HIGH"
        // below keeps its text but gets the grey used when no known priority matches.
        QCOMPARE(cards[0]->findChild<QLabel*>("taskPriority")->property("color").toString(), QColor(0xFFF44336).name());
        QCOMPARE(cards[1]->findChild<QLabel*>("taskPriority")->text(), QString("HIGH"));
        QCOMPARE(cards[1]->findChild<QLabel*>("taskPriority")->property("color").toString(), QColor(0xFF9E9E9E).name());
        QCOMPARE(cards[1]->findChild<QLabel*>("taskTitle")->text(), QString("Task"));
        // An empty description builds no label at all, not an empty one that would take up space.
        QVERIFY(!cards[1]->findChild<QWidget*>("taskDescription"));
        s.shoot("procurement_tasks_list");
        // Task 3 names no document, so a tap must leave the list on top. It is tapped first
        // because task 2's tap covers the list with the detail page.
        QTest::mouseClick(cards[2], Qt::LeftButton);
        QCOMPARE(s.top(), static_cast<QWidget*>(list));
        QTest::mouseClick(cards[1], Qt::LeftButton);
        QTRY_VERIFY(s.top() != list);
        // No route is set for the proforma itself. Only the page's object name is checked, so the
        // test rests on which page opened and not on its loading.
        QCOMPARE(s.top()->objectName(), QString("genericProcurementDetailView"));
    }

    // The list's body: its own keys, then the caller's filters replacing same names.
    void listBodies_data() {
        QTest::addColumn<QByteArray>("extra");
        // The step is a small script. "search:" types the rest and presses Return; otherwise it is
        // a comma-separated run of status choices, where "all" clears the filter. An empty step
        // leaves the first request as the one compared.
        QTest::addColumn<QString>("step");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("blank search") << QByteArray("{}") << "search:   " << QByteArray(R"({"business_id":5,"per_page":20})");
        QTest::newRow("search") << QByteArray("{}") << "search: PO-0001 " << QByteArray(R"({"business_id":5,"search":"PO-0001","per_page":20})");
        QTest::newRow("all after draft") << QByteArray("{}") << "draft,all" << QByteArray(R"({"business_id":5,"per_page":20})");
        QTest::newRow("draft") << QByteArray("{}") << "draft" << QByteArray(R"({"business_id":5,"status":"draft","per_page":20})");
        // The caller's per_page of 5 takes the place of the list's own 20 instead of being added
        // beside it, and the unrelated customer_id is added to the body.
        QTest::newRow("per_page replaced") << QByteArray(R"({"per_page":5,"customer_id":12})") << ""
                                           << QByteArray(R"({"business_id":5,"per_page":5,"customer_id":12})");
        QTest::newRow("status replaced") << QByteArray(R"({"status":"sent"})") << "draft"
                                         << QByteArray(R"({"business_id":5,"status":"sent","per_page":20})");
    }
    void listBodies() {
        QFETCH(QByteArray, extra);
        QFETCH(QString, step);
        QFETCH(QByteArray, body);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "purchase-orders/list", CannedResponse::json(page(Json::array())));
        Screen s;
        app::ProcurementDocumentList::Options o;
        o.title = "Purchase Orders";
        o.resource = "purchase-orders";
        o.extraFilters = Json::parse(extra.toStdString());
        // The answer has no rows, so a plain label is enough for the builder the options ask for.
        o.rowBuilder = [](const Json&) { return new QLabel("row"); };
        auto list = s.open(new app::ProcurementDocumentList(o));
        // The opening request must have been recorded before the step runs. It also means that
        // lastSent below has at least one request to read.
        QVERIFY(f.backend.waitForRequests(1));
        if (step.startsWith("search:")) {
            // mid(7) drops the seven characters of "search:" and keeps the spaces. " PO-0001 "
            // must therefore be sent as PO-0001, and a search of spaces alone must send no search
            // key.
            list->searchField()->setText(step.mid(7));
            QTest::keyClick(list->searchField(), Qt::Key_Return);
        } else {
            for (const QString& st : step.split(',', Qt::SkipEmptyParts))
                list->chooseStatus(st == "all" ? std::nullopt : std::optional<QString>(st));
        }
        // Values compared, not key order: the paged list puts its page keys first.
        const auto lastSent = [&f] {
            // The page number belongs to the paged list, not to the filters, so it is removed.
            // Parsing again with plain nlohmann::json sorts the keys, unlike the ordered type used
            // elsewhere here, and the expected body goes through the same steps.
            Json sent = f.backend.requests().last().json;
            sent.erase("page");
            return QString::fromStdString(nlohmann::json::parse(sent.dump()).dump());
        };
        QTRY_COMPARE(lastSent(), QString::fromStdString(nlohmann::json::parse(body.toStdString()).dump()));
        // The button follows what the user chose, not what was sent. In the row where the caller's
        // filter sends "sent", the user still picked draft, so the button is active.
        QCOMPARE(list->statusButton()->property("active").toBool(), step == "draft");
        QTRY_VERIFY(list->findChild<QLabel*>("noDocuments"));
    }

    // An embedded list has no bar and no Create; a director never gets Create.
    void createButtonOnlyForMembersWhoMayCreate_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("embedded");
        QTest::addColumn<bool>("create");
        // The rows change one thing at a time from the first: another role that may create, the
        // role that may not, and a manager whose list is embedded in another page.
        QTest::newRow("manager") << "manager" << false << true;
        QTest::newRow("other member") << "sales" << false << true;
        QTest::newRow("director") << "director" << false << false;
        QTest::newRow("embedded") << "manager" << true << false;
    }
    void createButtonOnlyForMembersWhoMayCreate() {
        QFETCH(QString, role);
        QFETCH(bool, embedded);
        QFETCH(bool, create);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "rfqs/list", CannedResponse::json(page(Json::array())));
        Screen s(role);
        // Made through the factory, so the test also covers how page arguments reach the list.
        // businessPriceId must arrive in the request as business_price_id, which is checked in the
        // last line.
        auto list = s.open(app::PageFactory::create(app::pages::kRfqsListView, {{"embedded", embedded}, {"businessPriceId", 300}}));
        QCOMPARE(bool(list->findChild<QPushButton*>("createDocument")), create);
        QCOMPARE(bool(list->findChild<app::BackBar*>()), !embedded);
        QVERIFY(f.backend.waitForRequests(1));
        QCOMPARE(f.backend.requestsTo("rfqs/list").first().json["business_price_id"], Json(300));
    }

    // A slow answer to an older filter never replaces the newer one's rows.
    void lateAnswerToAnOldFilterIsDropped() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // Both rows have id 1, so they can be told apart only by reference number and status. If
        // the late draft answer were added or swapped in, its reference would show in the list.
        auto row = [](const char* ref, const char* status) {
            return Json{{"id", 1}, {"reference_number", ref}, {"status", status}, {"grand_total", 1500}};
        };
        // The draft answer is held back for 400 ms while the unfiltered one goes out at once. The
        // second request is therefore answered after the third, which is the order that could
        // overwrite newer rows.
        f.backend.on("POST", "invoices/list", [&](const testsupport::RecordedRequest& r) {
            if (r.json.value("status", std::string()) == "draft") {
                auto c = CannedResponse::json(page(Json::array({row("SMPL-INV-DRAFT", "draft")})));
                c.delayMs = 400;
                return c;
            }
            return CannedResponse::json(page(Json::array({row("SMPL-INV-ALL", "sent")})));
        });
        Screen s;
        auto list = qobject_cast<app::ProcurementDocumentList*>(
            s.open(app::PageFactory::create(app::pages::kInvoicesListView, {})));
        QVERIFY(list);
        QVERIFY(f.backend.waitForRequests(1));
        // Gives the first answer time to be read before the filter changes, so the race under test
        // is only between the second and third requests.
        QTest::qWait(50);
        list->chooseStatus(QStringLiteral("draft"));
        QVERIFY(f.backend.waitForRequests(2));
        list->chooseStatus(std::nullopt);
        QVERIFY(f.backend.waitForRequests(3));
        // Longer than the 400 ms delay, so the draft answer has reached the application before the
        // cards are read. With a shorter wait the test could pass without that answer having come
        // in.
        QTest::qWait(600);
        QStringList refs;
        for (auto c : list->findChildren<app::ProcurementDocumentCard*>()) refs << c->data().referenceNumber.value_or("");
        QCOMPARE(refs, QStringList({"SMPL-INV-ALL"}));
        auto card = list->findChildren<app::ProcurementDocumentCard*>().first();
        // The record has no currency, so the amount stands without a code, and a whole amount
        // shows no decimals.
        QCOMPARE(card->amountText(), QString("1,500"));
        s.shoot("procurement_invoices_list");
    }

    // Each card is built afresh from the changed data, so no text is carried over from the one
    // before. Whole amounts have no decimals and others have two, the currency is put in front
    // only when set, and an amount of 0 is still written.
    void cardAmountsAndDates() {
        app::ProcurementDocumentCard::Data d;
        d.amount = 1234.5;
        d.date = QDateTime(QDate(2026, 3, 5), QTime(9, 0));
        d.dateLabel = "Order Date";
        QCOMPARE(app::ProcurementDocumentCard(d).amountText(), QString("1,234.50"));
        d.currency = QStringLiteral("KES");
        QCOMPARE(app::ProcurementDocumentCard(d).amountText(), QString("KES 1,234.50"));
        QCOMPARE(app::ProcurementDocumentCard(d).dateText(), QString("Order Date: Mar 05, 2026"));
        d.amount = 0;
        d.currency = "USD";
        QCOMPARE(app::ProcurementDocumentCard(d).amountText(), QString("USD 0"));
        // Rounded to two decimals: 1234567.891 becomes 1,234,567.89.
        QCOMPARE(app::procurement_view::number(1234567.891), QString("1,234,567.89"));
        QCOMPARE(app::procurement_view::number(2.0), QString("2"));
    }

    // The set by exact status and the viewer; each step's words.
    void actionMatrix_data() {
        QTest::addColumn<QString>("status");
        // The viewer is a role slug, or a role followed by "-desk". The second form means a
        // manager's account with a till operator of that role signed in on it.
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("confirmText");  // of the last button
        QTest::newRow("draft manager") << "draft" << "manager" << QStringList{"Edit", "Submit"}
                                       << "Are you sure you want to submit this document?";
        QTest::newRow("draft other") << "draft" << "sales" << QStringList{"Edit", "Submit for Approval"}
                                     << "This will submit the document for manager approval. Continue?";
        QTest::newRow("rejected manager") << "rejected" << "manager" << QStringList{"Edit", "Submit"}
                                          << "Are you sure you want to resubmit this document?";
        QTest::newRow("rejected other") << "rejected" << "sales" << QStringList{"Edit", "Resubmit for Approval"}
                                        << "This will resubmit the document for manager approval. Continue?";
        QTest::newRow("pending manager") << "pending_approval" << "manager" << QStringList{"Reject", "Approve"}
                                         << "Are you sure you want to approve this document?";
        QTest::newRow("pending other") << "pending_approval" << "sales" << QStringList{} << "";
        // The operator's role counts, not the account's. A cashier at a manager's desk may not
        // approve, while a manager operator in the next row may.
        QTest::newRow("pending cashier at a manager's desk") << "pending_approval" << "cashier-desk" << QStringList{} << "";
        QTest::newRow("pending manager operator") << "pending_approval" << "manager-desk" << QStringList{"Reject", "Approve"}
                                                  << "Are you sure you want to approve this document?";
        QTest::newRow("approved") << "approved" << "manager" << QStringList{"Duplicate"}
                                  << "This will create a copy of this document. Continue?";
        // "Draft" is not the status draft, so the document gets no Edit or Submit and falls to the
        // same single button as an approved one.
        QTest::newRow("case matters") << "Draft" << "sales" << QStringList{"Duplicate"}
                                      << "This will create a copy of this document. Continue?";
        QTest::newRow("director") << "draft" << "director" << QStringList{} << "";
    }
    void actionMatrix() {
        QFETCH(QString, status);
        QFETCH(QString, viewer);
        QFETCH(QStringList, labels);
        QFETCH(QString, confirmText);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("GET", "proforma-invoices/1", CannedResponse::json(proforma(status.toStdString())));
        const bool desk = viewer.endsWith("-desk");
        Screen s(desk ? "manager" : viewer);
        if (desk) {
            // The operator signs in before the page opens, so the buttons are worked out for that
            // operator from the start. section takes the text before the first hyphen:
            // "cashier-desk" gives "cashier".
            app::PosOperator op;
            op.operatorName = "Till Operator";
            op.roleSlug = viewer.section('-', 0, 0);
            s.root.holder<app::PosSessionProvider>()->loginWithOperator(op);
        }
        auto view = qobject_cast<app::GenericProcurementDetailView*>(s.open(proformaPage()));
        QVERIFY(view);
        QTRY_COMPARE(view->showing(), app::GenericProcurementDetailView::Showing::document);
        // For a director there is no foot at all, so the checks on labels and notice below have
        // nothing to look at.
        if (viewer == "director") {
            QVERIFY(!view->foot());
            return;
        }
        QVERIFY(view->foot());
        QCOMPARE(view->foot()->labels(), labels);
        // The waiting notice is for someone who sees a pending document but cannot decide on it. A
        // manager gets Reject and Approve in its place.
        QCOMPARE(view->foot()->showsWaitingNotice(), status == "pending_approval" && labels.isEmpty());
        if (labels.isEmpty()) return;
        // The question is refused, so the row checks its words without carrying out the step. The
        // last label is pressed because confirmText belongs to that button.
        app::DialogService::setNextAnswer(false);
        view->foot()->press(labels.last());
        QTRY_COMPARE(app::DialogService::asked().size(), 1);
        QCOMPARE(app::DialogService::asked().first().text, confirmText);
        QTest::qWait(30);
        // The one request is the document's own load. The total over all routes is counted, so a
        // step sent to an unexpected route would be noticed too.
        QCOMPARE(f.backend.requests().size(), 1);  // refused: nothing sent
    }

    // The confirmation is built from the label, used as it is for the title and in lower case
    // inside the sentence. Without a label, the button says Advance and the title says Advance
    // Status.
    void advanceWordsComeFromItsLabel() {
        app::procurement_view::ActionInputs in;
        in.status = "delivered";
        in.advance = true;
        in.advanceLabel = "Mark Delivered";
        const auto row = app::procurement_view::actionRow(in);
        QCOMPARE(row.buttons.size(), 2);
        QCOMPARE(row.buttons[1].confirmTitle, QString("Mark Delivered"));
        QCOMPARE(row.buttons[1].confirmText, QString("Are you sure you want to mark delivered this document?"));
        in.advanceLabel.reset();
        const auto plain = app::procurement_view::actionRow(in).buttons[1];
        // The three texts are joined with a bar so that one comparison covers them and a failure
        // prints them together.
        QCOMPARE(plain.label + "|" + plain.confirmTitle + "|" + plain.confirmText,
                 QString("Advance|Advance Status|Are you sure you want to advance this document?"));
    }

    // One confirmed action, one request: presses while it runs open nothing.
    void busyButtonsOpenNothing() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("GET", "proforma-invoices/1", CannedResponse::json(proforma("draft")));
        auto slow = CannedResponse::json({{"message", "ok"}});
        // The answer is held for 300 ms to keep the action running long enough for the presses
        // below to fall inside it.
        slow.delayMs = 300;
        f.backend.on("POST", "proforma-invoices/1/submit", slow);
        Screen s;
        auto view = qobject_cast<app::GenericProcurementDetailView*>(s.open(proformaPage()));
        QTRY_VERIFY(view->foot());
        app::DialogService::setNextAnswer(true);
        // Only one answer is queued, for this first question. After it, the view must turn busy
        // while the request is under way.
        view->foot()->press("Submit");
        QTRY_VERIFY(view->isBusy());
        for (auto b : view->foot()->buttons()) QVERIFY(!b->isEnabled());
        view->foot()->press("Submit");
        view->foot()->press("Edit");
        // Still the single question from the first press: neither the second Submit nor Edit
        // opened a dialog. After the action ends, one request to the submit route confirms that
        // nothing was queued up for later.
        QCOMPARE(app::DialogService::asked().size(), 1);
        QTRY_VERIFY(!view->isBusy());
        QCOMPARE(f.backend.requestsTo("proforma-invoices/1/submit").size(), 1);
    }

    // Discount as the amount it takes off, beside its rate; the balance's colour.
    void totalsFooter_data() {
        // The values are a short JSON that the test turns into the footer's fields. An empty
        // expected value means that the row must be absent, as for a discount or shipping of 0.
        QTest::addColumn<QByteArray>("values");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("color");
        // The rate is turned into money: 10 percent of 250,000 is shown as -25,000, with the rate
        // kept in the label.
        QTest::newRow("percentage") << QByteArray(R"({"sub":250000,"dv":10,"dt":"percentage"})") << "Discount (10%)" << "-25,000" << "";
        QTest::newRow("fixed") << QByteArray(R"({"sub":250000,"dv":5000,"dt":"amount"})") << "Discount" << "-5,000" << "";
        // With no subtotal there is nothing to take a percentage of, so the discount value itself
        // is shown after the minus sign.
        QTest::newRow("percentage without subtotal") << QByteArray(R"({"dv":10,"dt":"percentage"})") << "Discount (10%)" << "-10" << "";
        QTest::newRow("no discount") << QByteArray(R"({"sub":250000,"dv":0,"dt":"percentage"})") << "Discount" << "" << "";
        QTest::newRow("no shipping") << QByteArray(R"({"sub":1,"ship":0})") << "Shipping" << "" << "";
        QTest::newRow("shipping") << QByteArray(R"({"sub":1,"ship":1500.5,"cur":"USD"})") << "Shipping" << "USD 1,500.50" << "";
        // A balance of exactly 0 is green, and the smallest amount above it, 0.01, is already red.
        QTest::newRow("balance 0") << QByteArray(R"({"bal":0})") << "Balance Due" << "0" << "#4caf50";
        QTest::newRow("balance 0.01") << QByteArray(R"({"bal":0.01})") << "Balance Due" << "0.01" << "#f44336";
        QTest::newRow("discount in the document's currency") << QByteArray(R"({"sub":250000,"dv":5000,"dt":"amount","cur":"KES"})") << "Discount"
                                                             << "-KES 5,000" << "";
        // Unlike the discount and shipping, the grand total keeps its row when it is missing and
        // shows a dash.
        QTest::newRow("no grand total") << QByteArray(R"({})") << "Grand Total" << "-" << "";
    }
    void totalsFooter() {
        QFETCH(QByteArray, values);
        QFETCH(QString, label);
        QFETCH(QString, value);
        QFETCH(QString, color);
        const Json j = Json::parse(values.toStdString());
        // A key left out gives nullopt and not 0, because the footer treats the two differently:
        // no balance given and a balance of 0 are separate cases.
        auto num = [&](const char* k) { return j.contains(k) ? std::optional<double>(j[k].get<double>()) : std::nullopt; };
        app::DocumentTotalsFooter::Values v;
        v.subtotal = num("sub");
        v.discountValue = num("dv");
        if (j.contains("dt")) v.discountType = QString::fromStdString(j["dt"].get<std::string>());
        v.shippingCost = num("ship");
        v.balanceDue = num("bal");
        if (j.contains("cur")) v.currency = QString::fromStdString(j["cur"].get<std::string>());
        app::DocumentTotalsFooter footer(v);
        QLabel* shown = footer.valueOf(label);
        // A row that is absent has no label to read, so it is compared as an empty string with the
        // row's empty expectation.
        QCOMPARE(shown ? shown->text() : QString(), value);
        if (shown) QCOMPARE(shown->property("color").toString(), color);
        if (shown) {
            // The footer also lists its rows as text. The same label and value must be found
            // there, so the list and the labels on screen cannot drift apart.
            QList<QPair<QString, QString>> rows = footer.rows();
            bool found = false;
            for (const auto& r : rows) found = found || (r.first == label && r.second == value);
            QVERIFY(found);
        }
    }

    // Rows numbered by their place in the whole list; texts of each table.
    void lineTables() {
        QList<app::FinancialLineItem> items;
        for (const Json& j : {section("Office"), line("Paper", 3, 1500, 300, 18), line("Toner", 2.5, 1234.5), note("Deliver by Friday")})
            items << *app::FinancialLineItem::fromJson(j);
        const auto rows = app::LineItemsTable::rowsOf(items, std::nullopt);
        QCOMPARE(rows.size(), 4);
        // The section at the top uses up number 1 although it shows no product, so Paper is 2 and
        // Toner is 3.
        QCOMPARE(rows[1].number, QString("2."));
        QCOMPARE(rows[2].number, QString("3."));
        // No currency on the document: the amounts stand without a code.
        QCOMPARE(rows[1].second, QString("3 pcs \u00D7 1,500  \u2022  Tax: 18%"));
        // A quantity with a fraction gets two decimals, so 2.5 reads 2.50. Toner has no tax, so
        // the tax part is left out instead of reading 0%.
        QCOMPARE(rows[2].second, QString("2.50 pcs \u00D7 1,234.50"));
        QCOMPARE(rows[1].right, QString("4,500"));
        QCOMPARE(app::LineItemsTable::rowsOf(items, QString("KES"))[1].right, QString("KES 4,500"));
        QCOMPARE(rows[3].kind, app::LineRowText::Kind::note);
        // The listing id comes from business_price_id. Toner's is null and must give no id, not 0.
        QCOMPARE(rows[1].listingId, std::optional<int64_t>(300));
        QVERIFY(!rows[2].listingId);
        app::LineItemsTable table(items, std::nullopt);
        // Only Paper has a listing to open, so there is one details link. Dividers stand between
        // rows, so four rows have three.
        QCOMPARE(table.findChildren<QWidget*>("viewDetailsLink").size(), 1);
        QCOMPARE(table.findChildren<QWidget*>("lineDivider").size(), 3);
        app::LineItemsTable empty({}, std::nullopt);
        QVERIFY(empty.findChild<QLabel*>("noLineItems"));
        QCOMPARE(empty.findChildren<QWidget*>("lineDivider").size(), 0);

        auto grn = app::GrnItem::fromJson({{"product_name", "Cement"}, {"unit", "bags"}, {"ordered_quantity", 120},
                                           {"received_quantity", 118}, {"rejected_quantity", 2}, {"batch_number", "B-7"}});
        // A goods received line puts the received amount on the right and the ordered, rejected
        // and batch parts below. Only the ordered quantity carries the unit.
        const auto g = app::LineItemsTableFromGrnItems::rowsOf({*grn});
        QCOMPARE(g[0].right + "|" + g[0].second, QString("Received: 118|Ordered: 120 bags  \u2022  Rejected: 2  \u2022  Batch: B-7"));
        auto po = app::PurchaseOrderItem::fromJson({{"product_name", "Steel"}, {"unit", "bars"}, {"quantity", 80},
                                                    {"unit_price", 42000}, {"qty_received", 20}});
        // The progress reads received over ordered, from qty_received and quantity: 20 of 80.
        QCOMPARE(app::LineItemsTableFromPOItems::rowsOf({*po}, "USD")[0].second,
                 QString("80 bars \u00D7 USD 42,000  \u2022  20/80 received"));
        auto rfq = app::RfqItem::fromJson({{"product_name", "Gloves"}});
        // An item with neither quantity nor unit reads as 0 followed by the space that separates
        // the two.
        QCOMPARE(app::LineItemsTableFromRfqItems::rowsOf({*rfq})[0].right, QString("0 "));
    }

    // A 3-section, 10-line table with its footer, as a buyer reads it.
    void bigTableScreenshot() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // Only the items are replaced. The totals stay those of proforma(), since the checks here
        // concern the rows and their numbers.
        Json doc = proforma("draft");
        Json items = Json::array();
        const char* names[] = {"A4 paper", "Toner", "Staplers", "Cement 50kg", "Steel bar", "Roofing sheet", "Gloves", "Masks", "Sanitiser", "Thermometer"};
        for (int i = 0; i < 10; ++i) {
            // The sections go in before items 0, 3 and 6, so ten lines make thirteen rows.
            if (i == 0) items.push_back(section("Office"));
            if (i == 3) items.push_back(section("Site"));
            if (i == 6) items.push_back(section("Clinic"));
            // Odd items get a listing id, such as 301 for the second, and two of every three get
            // 18% tax. The table thus mixes rows with and without links and tax text.
            items.push_back(line(names[i], i + 1, 12500 * (i + 1), i % 2 ? std::optional<int>(300 + i) : std::nullopt, i % 3 ? 18 : 0));
        }
        doc["items"] = items;
        f.backend.on("GET", "proforma-invoices/1", CannedResponse::json(doc));
        Screen s;
        auto view = qobject_cast<app::GenericProcurementDetailView*>(s.open(proformaPage()));
        QTRY_COMPARE(view->showing(), app::GenericProcurementDetailView::Showing::document);
        s.shoot("procurement_proforma_overview");
        // Tab 1 holds the line items. The tabs used in these tests are 0 for the overview, 1 for
        // the items, 2 for the history and 3 for the attachments.
        view->selectTab(1);
        auto table = view->findChild<app::LineItemsTable*>();
        QVERIFY(table);
        QCOMPARE(table->rows().size(), 13);
        QCOMPARE(table->rows()[1].number, QString("2."));
        // Index 5 is the first line after the second section: Office, three lines, Site, then
        // Cement as number 6.
        QCOMPARE(table->rows()[5].number, QString("6."));
        s.shoot("procurement_proforma_items");
    }

    // Success reloads once (200 and 201); a blank reason sends nothing.
    void workflowStepsReload_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("done");
        QTest::newRow("200") << 200 << QByteArray(R"({"message":"Submitted"})") << true;
        QTest::newRow("201") << 201 << QByteArray(R"({"message":"Submitted"})") << true;
        // A 200 whose body says success is false counts as a refusal, just like the 422 in the
        // next row. Both must show the server's message and leave the document as it was loaded.
        QTest::newRow("success false") << 200 << QByteArray(R"({"success":false,"message":"Closed period"})") << false;
        QTest::newRow("422") << 422 << QByteArray(R"({"message":"Closed period"})") << false;
    }
    void workflowStepsReload() {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(bool, done);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("GET", "proforma-invoices/1", CannedResponse::json(proforma("draft")));
        f.backend.on("POST", "proforma-invoices/1/submit", CannedResponse::raw(answer, status, "application/json"));
        Screen s;
        auto view = qobject_cast<app::GenericProcurementDetailView*>(s.open(proformaPage()));
        // The foot exists only once the document has loaded, so it is waited for before it is
        // pressed.
        QTRY_VERIFY(view->foot());
        app::DialogService::setNextAnswer(true);
        view->foot()->press("Submit");
        QTRY_COMPARE(f.backend.requestsTo("proforma-invoices/1/submit").size(), 1);
        if (done) {
            QTRY_VERIFY(s.toasts.has(app::ToastKind::Success, "Done"));
            // One read from opening the page and one from the reload after the step.
            QTRY_COMPARE(f.backend.requestsTo("proforma-invoices/1").size(), 2);
        } else {
            QTRY_VERIFY(s.toasts.has(app::ToastKind::Error, "Closed period"));
        }
        // Leaves time for an extra reload to show itself. The count must still be 2 after a
        // success and 1 after a refusal.
        QTest::qWait(50);
        QCOMPARE(f.backend.requestsTo("proforma-invoices/1").size(), done ? 2 : 1);
        QVERIFY(!view->isBusy());
    }

    void rejectNeedsAReason_data() {
        // An invalid QVariant stands for a dialog closed without an answer, which is a different
        // case from text made only of spaces. Neither may send anything.
        QTest::addColumn<QVariant>("reason");
        QTest::addColumn<int>("sent");
        QTest::newRow("blank") << QVariant(QString("   ")) << 0;
        QTest::newRow("closed") << QVariant() << 0;
        QTest::newRow("reason") << QVariant(QString("  Prices too high ")) << 1;
    }
    void rejectNeedsAReason() {
        QFETCH(QVariant, reason);
        QFETCH(int, sent);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("GET", "proforma-invoices/1", CannedResponse::json(proforma("pending_approval")));
        f.backend.on("POST", "proforma-invoices/1/reject", CannedResponse::json({{"message", "Rejected"}}));
        Screen s;
        auto view = qobject_cast<app::GenericProcurementDetailView*>(s.open(proformaPage()));
        QTRY_VERIFY(view->foot());
        // Two dialogs come one after the other, so two answers are queued in that order: true for
        // the confirmation, then the reason. Swapping them would give the reason to the first
        // question.
        app::DialogService::setNextAnswer(true);
        app::DialogService::setNextAnswer(reason);
        view->foot()->press("Reject");
        QTRY_COMPARE(app::DialogService::asked().size(), 2);
        QCOMPARE(app::DialogService::asked()[1].title, QString("Reject Document"));
        // A reason sends at once; a blank one never sends, so waiting for it proves nothing more.
        if (sent) QTRY_COMPARE(f.backend.requestsTo("proforma-invoices/1/reject").size(), sent);
        else QTest::qWait(80);
        const auto calls = f.backend.requestsTo("proforma-invoices/1/reject");
        QCOMPARE(calls.size(), sent);
        // The spaces around the reason are removed before it is sent, so "  Prices too high "
        // arrives as "Prices too high".
        if (sent) QCOMPARE(calls.first().json, Json({{"reason", "Prices too high"}}));
    }

    // The server answers for id 9 with a 404, and the page must settle on its not-found state
    // instead of the general failure the next test covers.
    void missingDocumentIsNotFound() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("GET", "proforma-invoices/9", CannedResponse::json({{"message", "Not found"}}, 404));
        Screen s;
        auto view = qobject_cast<app::GenericProcurementDetailView*>(s.open(proformaPage(9)));
        QTRY_COMPARE(view->showing(), app::GenericProcurementDetailView::Showing::notFound);
        QVERIFY(view->findChild<QLabel*>("documentNotFound")->isVisibleTo(view));
    }

    // Only a 404 says the document is gone. A first load that hears nothing
    // or is refused says why with Retry; a reload that fails after "Approve"
    // keeps the document with the refresh error and Retry, and offers no
    // step of the old status until a reload tells the new one.
    void failedLoadsAreNotMissingDocuments_data() {
        // The failure name picks the branch in the route below, and shown is a part of the text
        // the user must see. Only "silent" needs the shortened timeout.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no answer") << "silent" << "No answer from the server";
        QTest::newRow("500") << "500" << "Database down";
        QTest::newRow("200 success false") << "false" << "Refused for now";
    }
    void failedLoadsAreNotMissingDocuments() {
        QFETCH(QString, failure);
        QFETCH(QString, shown);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // Short only for a read meant to be lost: it takes its wait when it
        // leaves, so the back end restores the usual time on receiving it.
        struct RestoreTimeout {
            // The timeout is static and outlives the test. Restoring it in a destructor also
            // covers the early returns that a failed QVERIFY makes, so later tests keep the usual
            // time.
            ~RestoreTimeout() { app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout); }
        } timeout;
        const auto loseNextRead = [&] {
            if (failure == "silent") app::ApiService::setRequestTimeout(std::chrono::milliseconds(300));
        };
        // Both variables are shared by the two routes and the test body. While up is false a read
        // of the document fails; status is what the next successful read will report.
        bool up = false;
        std::string status = "pending_approval";
        f.backend.on("GET", "proforma-invoices/1", [&](const testsupport::RecordedRequest&) {
            if (up) return CannedResponse::json(proforma(status));
            if (failure == "500") return CannedResponse::json({{"message", "Database down"}}, 500);
            if (failure == "false") return CannedResponse::json({{"success", false}, {"message", "Refused for now"}});
            // The request that has just arrived has already taken its short wait, so the usual
            // time can come back now without changing how that request ends.
            app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
            CannedResponse silent;
            silent.neverAnswer = true;
            return silent;
        });
        // Approving changes the stored status and takes reads down again in one step, before the
        // answer leaves. The reload that follows the answer therefore fails, while the approval
        // itself has succeeded.
        f.backend.on("POST", "proforma-invoices/1/approve", [&](const testsupport::RecordedRequest&) {
            status = "approved";
            up = false;
            loseNextRead();  // the reload this answer starts
            return CannedResponse::json({{"message", "Approved"}});
        });
        // Must come before the page opens, since the first read leaves at that point with whatever
        // timeout is set.
        loseNextRead();
        Screen s;
        auto view = qobject_cast<app::GenericProcurementDetailView*>(s.open(proformaPage()));
        QTRY_COMPARE_WITH_TIMEOUT(view->showing(), app::GenericProcurementDetailView::Showing::failed, 10000);
        auto error = view->findChild<QLabel*>("loadError");
        QVERIFY(error->isVisibleTo(view));
        QVERIFY2(error->text().contains(shown), qPrintable(error->text()));
        QVERIFY(!view->findChild<QLabel*>("documentNotFound")->isVisibleTo(view));

        // Reads work again and the status is still pending_approval, so after Retry the foot
        // offers Approve for the next part.
        up = true;
        view->findChild<QPushButton*>("loadRetry")->click();
        QTRY_COMPARE(view->showing(), app::GenericProcurementDetailView::Showing::document);
        auto banner = view->findChild<QWidget*>("refreshFailedBanner");
        QVERIFY(!banner->isVisibleTo(view));

        app::DialogService::setNextAnswer(true);
        view->foot()->press("Approve");
        // The toast reports the step, which did succeed. The failed reload is reported separately
        // in the banner, so neither message hides the other.
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Success, "Done"));
        QTRY_VERIFY_WITH_TIMEOUT(banner->isVisibleTo(view), 10000);
        // The document stays on screen with its record and reference, unlike the first load, which
        // had nothing to fall back on and showed the failure alone.
        QCOMPARE(view->showing(), app::GenericProcurementDetailView::Showing::document);
        QVERIFY(view->record());
        QCOMPARE(view->findChild<QLabel*>("headerReference")->text(), QString("SMPL-PFI-2026-0001"));
        const QString refresh = view->findChild<QLabel*>("refreshFailedText")->text();
        QVERIFY2(refresh.startsWith("The refresh failed: ") && refresh.contains(shown), qPrintable(refresh));
        QVERIFY(!view->foot()->isEnabled());
        s.shoot("procurement_refresh_failed_" + failure);

        up = true;
        view->findChild<QPushButton*>("refreshRetry")->click();
        QTRY_VERIFY(!banner->isVisibleTo(view));
        // The approved status comes only from this reload. With the true status known, the foot
        // can be used again.
        QCOMPARE(view->record()->status.value_or(""), QString("approved"));
        QVERIFY(view->foot()->isEnabled());
        // Retry reads the document again and does not repeat the approval, so that route has been
        // asked once in all.
        QCOMPARE(f.backend.requestsTo("proforma-invoices/1/approve").size(), 1);
    }

    // A history that cannot be read says so and retries; then the events show.
    void timelineFailureOffersRetry() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("GET", "proforma-invoices/1", CannedResponse::json(proforma("approved")));
        // Counts the history requests. The first gets a 500 and later ones the events, so the
        // number also shows whether anything asks again unprompted.
        int calls = 0;
        f.backend.on("GET", "proforma-invoices/1/timeline", [&calls](const testsupport::RecordedRequest&) {
            if (++calls == 1) return CannedResponse::json({{"message", "Server Error"}}, 500);
            return CannedResponse::json({{"data", Json::array({{{"event_type", "created"}, {"to_status", "draft"}, {"title", "Created"},
                                                                 {"created_at", "2026-03-05T09:00:00Z"}},
                                                                {{"event_type", "status_change"}, {"to_status", "approved"},
                                                                 {"creator", {{"name", "Ann Nakato"}}},
                                                                 {"created_at", "2026-03-05T10:30:00Z"}},
                                                                {{"title", {{"not", "a text"}}}}})}});
        });
        Screen s;
        auto view = qobject_cast<app::GenericProcurementDetailView*>(s.open(proformaPage()));
        QTRY_COMPARE(view->showing(), app::GenericProcurementDetailView::Showing::document);
        // The history is on tab 2, and its widget is looked at only after that tab has been
        // selected.
        view->selectTab(2);
        QVERIFY(view->timeline());
        QTRY_COMPARE(view->timeline()->showing(), app::DocumentTimeline::Showing::failed);
        auto retry = view->timeline()->findChild<QPushButton*>("timelineRetry");
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(view->timeline()->showing(), app::DocumentTimeline::Showing::entries);
        // Three events were sent. The third has an object where its title should be text, so it is
        // not among the two readable entries.
        QCOMPARE(view->timeline()->entries()->size(), 2);
        QCOMPARE(view->timeline()->findChildren<QLabel*>("entryDuration").size(), 1);
        // From 09:00 to 10:30 is an hour and a half. Only the two dated events have a gap between
        // them, so there is one duration label.
        QCOMPARE(view->timeline()->findChild<QLabel*>("entryDuration")->text(), QString("1h 30min later"));
        // The event that cannot be read keeps its place, said as such.
        QCOMPARE(view->timeline()->findChildren<QWidget*>("unreadableRow").size(), 1);
        s.shoot("procurement_timeline");
        // Moving between tabs keeps the history.
        view->selectTab(0);
        view->selectTab(2);
        // The failed request and its retry are the only two. Going to the overview and back must
        // not ask again.
        QCOMPARE(calls, 2);
    }

    void durations_data() {
        // Minutes are whole, so 30 seconds reads 0min. A negative gap is read by its size, and
        // once days are shown the minutes are dropped: 2 days 5 hours 40 minutes reads 2d 5h.
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("90 min") << qint64(90 * 60000) << "1h 30min later";
        QTest::newRow("30 s") << qint64(30000) << "0min later";
        QTest::newRow("negative 65 min") << qint64(-65 * 60000) << "1h 5min later";
        QTest::newRow("2d 5h 40min") << qint64((2 * 86400 + 5 * 3600 + 40 * 60) * 1000LL) << "2d 5h later";
    }
    void durations() {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(app::procurement_view::formatDuration(ms), text);
    }

    // A gap needs a next entry and a date on both sides. The last entry has none after it, and in
    // the broken list the undated middle entry removes the gap before it and the one after it.
    void timelineGaps() {
        auto entry = [](std::optional<QDateTime> at) {
            app::DocumentStatusLog e;
            e.createdAt = at;
            return e;
        };
        const QDateTime t(QDate(2026, 3, 5), QTime(9, 0));
        const QList<app::DocumentStatusLog> one{entry(t)};
        QVERIFY(!app::DocumentTimeline::gapToNext(one, 0));
        const QList<app::DocumentStatusLog> broken{entry(t), entry(std::nullopt), entry(t.addSecs(60))};
        QVERIFY(!app::DocumentTimeline::gapToNext(broken, 0));
        QVERIFY(!app::DocumentTimeline::gapToNext(broken, 1));
        // Without a target status the entry is grey, whatever its event type. Once toStatus is
        // set, the icon still follows the event type while the colour follows the status.
        app::DocumentStatusLog stock;
        stock.eventType = "stock_updated";
        QCOMPARE(app::DocumentTimeline::iconOf(stock), QString("inventory"));
        QCOMPARE(app::DocumentTimeline::colorOf(stock), QColor(0xFF9E9E9E));
        stock.eventType = "created";
        stock.toStatus = "approved";
        QCOMPARE(app::DocumentTimeline::iconOf(stock), QString("add_circle"));
        QCOMPARE(app::DocumentTimeline::colorOf(stock), app::ProcurementStatus::color("approved"));
    }

    // Directors get no foot and no upload; others upload to the library form with the document.
    void attachmentsFollowTheRole_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("upload");
        QTest::newRow("director") << "director" << false;
        QTest::newRow("manager") << "manager" << true;
    }
    void attachmentsFollowTheRole() {
        QFETCH(QString, role);
        QFETCH(bool, upload);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Json doc = proforma("draft");
        // With no reference number the header falls back to the name of the document kind, which
        // is checked below.
        doc.erase("reference_number");
        f.backend.on("GET", "proforma-invoices/1", CannedResponse::json(doc));
        Screen s(role);
        auto view = qobject_cast<app::GenericProcurementDetailView*>(s.open(proformaPage()));
        QTRY_COMPARE(view->showing(), app::GenericProcurementDetailView::Showing::document);
        QCOMPARE(view->findChild<QLabel*>("headerReference")->text(), QString("Proforma Invoice"));
        view->selectTab(3);
        auto button = view->findChild<QPushButton*>("uploadAttachment");
        QCOMPARE(bool(button), upload);
        // The empty list has a different label for those who can upload and those who cannot, so
        // the wording follows the role along with the button.
        QCOMPARE(bool(view->findChild<QLabel*>(upload ? "noAttachmentsYet" : "noAttachments")), true);
        if (!upload) return;
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(s.top() != view);
        // The page is recognised by its class name through the meta object. QCOMPARE compares the
        // two texts, not their addresses.
        QCOMPARE(s.top()->metaObject()->className(), "app::AddEditLibraryItemView");
    }
};

TAVU_TEST_MAIN(TestProcurementHome)
}  // namespace test_procurement_home

#include "test_procurement_home.moc"
