// The quotation, proforma invoice and sales order screens over the fake back
// end: who gets which workflow buttons, the quotation's billing and PDF
// buttons, the sales order's fulfilment chain, the lists' filters, the
// quotation picker, and their calls on a till of the shop-floor network.
#include "offline/offline_test_util.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "lan/lan_tills.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/paginate_laravel.h"
#include "pos_mode/models/pos_operator.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "procurement/quotations/quotation_detail_view.h"
#include "procurement/quotations/select_quotation_view.h"
#include "procurement/sales_orders/sales_order_detail_view.h"
#include "procurement/ui/procurement_pages.h"
#include "procurement/widgets/document_action_buttons.h"
#include "procurement/widgets/document_attachments.h"
#include "procurement/widgets/generic_procurement_detail_view.h"
#include "procurement/widgets/procurement_document_card.h"
#include "procurement/widgets/procurement_document_list.h"
#include "procurement/widgets/sales_document_detail.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "support/sample_records.h"
#include "support/toast_recorder.h"
#include "support/qtest_kit.h"

#include <QDir>
#include <QStandardPaths>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

namespace test_sales_documents {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using Showing = app::GenericProcurementDetailView::Showing;

// Builds the one business that the screens run under. The pointer is null when the record can't be
// read. Its id 5 comes back in the checks: the list requests are expected to carry business_id 5,
// and the local serving till is started for 5.
std::shared_ptr<const app::Business> supplies() {
    auto b = app::Business::fromJson({{"id", 5}, {"name", "Sample Supplies Ltd"}, {"is_product", true}, {"document_code", "SMPL"},
                                      {"main_business_type", {{"id", 7}, {"name", "Procurement"}, {"slug", "procurement"}}}});
    return b ? std::make_shared<const app::Business>(*b) : nullptr;
}

// A whole app window for one test, with the business and its user already set, so that a page
// opened in it finds a role and a business from its first moment. Toasts shown while it lives can
// be asked for through the recorder.
struct Screen {
    app::MyApp root;
    testsupport::ToastRecorder toasts;
    // The role given here is that of the business user. It is passed on as written, so a test can
    // try "Manager" or "DIRECTOR" to check that case makes no difference.
    explicit Screen(const QString& role = "manager") {
        root.holder<app::EntityManagement>()->editBusinessModel(supplies(), false);
        root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member(role, {}), false);
        root.resize(1100, 760);
        root.show();
    }
    // Logs an operator in on top of the business user, so two roles are present at once. The desk
    // row of quotationRoles relies on this: the user stays a manager while the operator is a
    // cashier, and the buttons must follow the cashier.
    void operatorOnDesk(const QString& role) {
        app::PosOperator op;
        op.operatorName = "Till Operator";
        op.roleSlug = role;
        root.holder<app::PosSessionProvider>()->loginWithOperator(op);
    }
    // Opens a page by its registered name, as the app does, and returns it as the type the test
    // wants. The result is null when the factory made some other type, so a test that doubts the
    // name checks the pointer first.
    template <class T = QWidget>
    T* open(const char* page, const app::PageArgs& args) {
        QWidget* w = app::PageFactory::create(QLatin1String(page), args);
        app::NavigationService::push(root.pageStack()->at(0), w);
        // One round of events lets the pushed page settle. It does not promise that the back end's
        // answer has arrived, which is why callers go on to wait with the QTRY macros.
        QCoreApplication::processEvents();
        return qobject_cast<T*>(w);
    }
    QWidget* top() { return root.pageStack()->top(); }
    // Saves a picture of the whole window. A failing QVERIFY in here marks the test as failed but
    // returns only from this helper, so the calling test runs on to its next line.
    void shoot(const QString& name) {
        // Several rounds are run because handling one event may post others, such as a layout
        // followed by a repaint, and the picture should show the end of that chain.
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

// One ordinary item row, neither section nor note. The total is worked out from the arguments: 50
// gloves at 21000 give 1050000, and 3 at 1500 give 4500, which are the subtotals the two documents
// below state.
Json line(const char* name, double qty, double price) {
    return {{"product_name", name}, {"quantity", qty}, {"unit", "pcs"}, {"unit_price", price}, {"tax_rate", 0},
            {"line_total", qty * price}, {"is_section", false}, {"is_note", false}};
}

// A quotation whose figures agree with each other: 5 percent of 1050000 is 52500, which leaves the
// grand total of 997500. Its items begin with a section heading that has no quantity or price,
// followed by one real row. Keep the sums in step when changing a number.
Json quotation(const std::string& status, bool withCustomerId = true) {
    Json q{{"id", 1}, {"business_id", 5}, {"reference_number", "SMPL-QT-2026-0003"}, {"status", status},
           {"currency", "UGX"}, {"subtotal", 1050000}, {"discount_type", "percentage"}, {"discount_value", 5},
           {"tax_total", 0}, {"grand_total", 997500}, {"issue_date", "2026-03-05"}, {"valid_until", "2026-04-04"},
           {"customer_note", "Prices hold for thirty days."}, {"notes", "Ask about the gloves"},
           {"customer", {{"id", 21}, {"name", "Mulago Clinic"}}},
           {"items", Json::array({{{"description", "Clinic"}, {"is_section", true}, {"is_note", false}},
                                  line("Surgical gloves", 50, 21000)})},
           {"library_items", Json::array()}};
    // Without the flag the key is absent altogether, not null, while the customer object with its
    // name stays. That is the case quotationCustomerAndMissing needs.
    if (withCustomerId) q["customer_id"] = 21;
    return q;
}

// A sales order with one row of 3 × 1500. The status is the only part that varies, so
// salesOrderAdvance can build the same order again after each change of status.
Json salesOrder(const std::string& status) {
    return {{"id", 4}, {"business_id", 5}, {"reference_number", "SMPL-SO-2026-0004"}, {"status", status},
            {"currency", "UGX"}, {"subtotal", 4500}, {"grand_total", 4500}, {"customer_id", 21},
            {"customer", {{"id", 21}, {"name", "Mulago Clinic"}}}, {"order_date", "2026-03-05"},
            {"payment_terms", "Net 30"}, {"items", Json::array({line("Gloves", 3, 1500)})}, {"library_items", Json::array()}};
}

// Wraps rows the way the list calls answer. Page 1 of 1 tells the list that there is nothing more
// to fetch, and the total follows the number of rows. Tests with a local variable named page must
// call this with the namespace in front, because the variable hides it.
Json page(const Json& rows) { return {{"data", rows}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", rows.size()}}}}; }

// Finds a label by its object name, such as "overview:Status". An absent label gives the text
// "missing", so the comparison fails with a readable message where a null pointer would crash the
// run.
QString labelText(QWidget* in, const QString& name) {
    auto l = in->findChild<QLabel*>(name);
    return l ? l->text() : QString("missing");
}

// Each test builds its fixture first and its Screen after it, so the window and its pages are
// destroyed while the fake back end still exists. Keep that order in new tests. A slot ending in
// _data supplies the rows for the slot of the same name.
class TestSalesDocuments : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The factory creates pages by name, so the names must be registered before the first
    // Screen::open. Once for the whole run is enough.
    void initTestCase() { app::registerProcurementPages(); }
    // Qt calls this before each test and again before each data row. Queued answers and the log of
    // asked dialogs are shared by the whole process: a leftover answer would be given to the wrong
    // dialog, and an old entry would shift the positions that tests read from asked().
    void init() {
        app::DialogService::clearAnswers();
        app::DialogService::clearAsked();
    }

    // Who may act on a quotation: the buttons by status and role, the bottom
    // bar and uploads kept from directors, the desk operator's own role.
    void quotationRoles_data() {
        // The values streamed into each row must follow the order and types of these columns. The
        // labels are the bottom bar's buttons from left to right, and waiting says whether the bar
        // shows its waiting notice in place of an action.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<bool>("waiting");
        // The wording depends on the role: a manager's draft offers "Submit", while anyone else's
        // offers "Submit for Approval".
        QTest::newRow("draft manager") << "draft" << "manager" << QStringList{"Edit", "Submit"} << false;
        QTest::newRow("draft other") << "draft" << "sales" << QStringList{"Edit", "Submit for Approval"} << false;
        QTest::newRow("rejected other") << "rejected" << "sales" << QStringList{"Edit", "Resubmit for Approval"} << false;
        // The capital M is deliberate input: the role must be recognised whatever its case, or
        // this viewer would get the waiting notice of the next row.
        QTest::newRow("pending manager") << "pending_approval" << "Manager" << QStringList{"Reject", "Approve"} << false;
        QTest::newRow("pending other") << "pending_approval" << "sales" << QStringList{} << true;
        // The ending "-desk" is a mark for the test, not part of a role. It asks for a manager's
        // window with an operator of the role before the dash logged in.
        QTest::newRow("pending cashier on a manager's desk") << "pending_approval" << "cashier-desk" << QStringList{} << true;
        QTest::newRow("approved") << "approved" << "sales" << QStringList{"Duplicate"} << false;
        // For directors the labels and the waiting flag are not read, since the test expects no
        // bottom bar at all and returns early.
        QTest::newRow("director") << "draft" << "director" << QStringList{} << false;
        QTest::newRow("director, other case") << "approved" << "DIRECTOR" << QStringList{} << false;
    }
    void quotationRoles() {
        QFETCH(QString, status);
        QFETCH(QString, viewer);
        QFETCH(QStringList, labels);
        QFETCH(bool, waiting);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("GET", "quotations/1", CannedResponse::json(quotation(status.toStdString())));
        const bool desk = viewer.endsWith("-desk");
        Screen s(desk ? "manager" : viewer);
        // Takes the part before the first dash, so "cashier-desk" logs in an operator with the
        // role "cashier".
        if (desk) s.operatorOnDesk(viewer.section('-', 0, 0));
        auto view = s.open<app::QuotationDetailView>(app::pages::kQuotationDetailView, {{"id", 1}});
        QVERIFY(view);
        // The quotation arrives through the event loop, so the check is repeated until the
        // document shows or the time runs out. The buttons are looked up only after this, because
        // they depend on the status in the answer.
        QTRY_COMPARE(view->showing(), Showing::document);
        auto attach = view->findChild<QPushButton*>("attachDocument");
        // Compared without regard to case so that the "DIRECTOR" row takes this branch too.
        if (viewer.compare("director", Qt::CaseInsensitive) == 0) {
            QVERIFY(!view->foot());
            // Either form of absence will do for a director: the button may not exist, or it may
            // exist and be hidden.
            QVERIFY(!attach || !attach->isVisibleTo(view));
            QVERIFY(!view->findChild<QPushButton*>("createProformaInvoice"));
            // Tabs count from 0, so this is the fifth. A director still gets the attachments to
            // read; only the upload button inside them must be absent.
            view->selectTab(4);
            QVERIFY(view->findChild<app::DocumentAttachments*>());
            QVERIFY(!view->findChild<app::DocumentAttachments*>()->findChild<QPushButton*>("uploadDocument"));
            return;
        }
        QVERIFY(attach && attach->isVisibleTo(view));
        // The bar must be known to exist before the next two lines reach through the pointer.
        QVERIFY(view->foot());
        QCOMPARE(view->foot()->labels(), labels);
        QCOMPARE(view->foot()->showsWaitingNotice(), waiting);
    }

    // Billing starts only from an approved, sent or accepted quotation; the
    // download says so when no file could be written.
    void quotationBilling_data() {
        // The status serves as the row's name as well as its value, so a failure report names the
        // status at once.
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("bills");
        for (const char* s : {"approved", "sent", "accepted"}) QTest::newRow(s) << s << true;
        for (const char* s : {"draft", "pending_approval", "expired"}) QTest::newRow(s) << s << false;
    }
    void quotationBilling() {
        QFETCH(QString, status);
        QFETCH(bool, bills);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("GET", "quotations/1", CannedResponse::json(quotation(status.toStdString())));
        Screen s("sales");
        auto view = s.open<app::QuotationDetailView>(app::pages::kQuotationDetailView, {{"id", 1}});
        QTRY_COMPARE(view->showing(), Showing::document);
        auto create = view->findChild<QPushButton*>("createProformaInvoice");
        auto download = view->findChild<QPushButton*>("downloadQuotation");
        // The pointers are turned into bool because only presence matters. Creating a proforma and
        // downloading are allowed for the same statuses, so both follow the one column.
        QCOMPARE(bool(create), bills);
        QCOMPARE(bool(download), bills);
        // For the other statuses both pointers are null, and the clicks below would crash.
        if (!bills) return;
        QCOMPARE(view->tabs()->tabText(2), QString("Proforma Invoices"));
        // The writer files the quotation in Downloads and hands it to the opener.
        const QDir downloads(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
        QTest::mouseClick(download, Qt::LeftButton);
        // The folder is read again on each try, so the test goes on as soon as a PDF appears.
        // Checking the error toast after this point means that the writer has had time to finish.
        QTRY_VERIFY(!downloads.entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
        QVERIFY(!s.toasts.has(app::ToastKind::Error, "Failed to generate PDF"));
        QTest::mouseClick(create, Qt::LeftButton);
        // The test asks only that some other page now lies on top of the quotation, not which one.
        QTRY_VERIFY(s.top() != view);
    }

    // The overview as a clerk reads it; the embedded proforma list asks for
    // this quotation's only and offers no create button.
    void quotationOverviewAndProformaTab() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Json q = quotation("approved");
        // The status stays approved, so the later check on "rejectionReason" shows that the reason
        // is displayed whenever the record has one, not just while the quotation is rejected.
        q["rejected_reason"] = "Old prices";
        f.backend.on("GET", "quotations/1", CannedResponse::json(q));
        f.backend.on("POST", "proforma-invoices/list", CannedResponse::json(page(Json::array())));
        Screen s("sales");
        auto view = s.open<app::QuotationDetailView>(app::pages::kQuotationDetailView, {{"id", 1}});
        QTRY_COMPARE(view->showing(), Showing::document);
        QCOMPARE(labelText(view, "headerReference"), QString("SMPL-QT-2026-0003"));
        // The detail view shows dates as the back end sends them. The cards in the lists write the
        // same day as "Mar 05, 2026", so the two expectations differ on purpose.
        QCOMPARE(labelText(view, "overview:Issue Date"), QString("2026-03-05"));
        QCOMPARE(labelText(view, "overview:Valid Until"), QString("2026-04-04"));
        QCOMPARE(labelText(view, "overview:Status"), QString("Approved"));
        QVERIFY(labelText(view, "customerLink").contains("Mulago Clinic"));
        QVERIFY(view->findChild<QWidget*>("note:Customer Note"));
        QVERIFY(view->findChild<QWidget*>("note:Internal Notes"));
        QVERIFY(view->findChild<QWidget*>("rejectionReason"));
        s.shoot("sales_quotation_overview");
        // Opening the third tab is what brings up the embedded list, and exactly one request is
        // expected from it.
        view->selectTab(2);
        QTRY_COMPARE(f.backend.requestsTo("proforma-invoices/list").size(), 1);
        const Json body = f.backend.requestsTo("proforma-invoices/list").first().json;
        // Reading with a null default makes an absent key fail the comparison instead of throwing.
        // Json(1) is a number, so an id sent as the text "1" would fail as well.
        QCOMPARE(body.value("quotation_id", Json()), Json(1));
        QCOMPARE(body.value("business_id", Json()), Json(5));
        auto list = view->findChild<app::ProcurementDocumentList*>();
        QVERIFY(list && !list->createButton());
        view->selectTab(1);
        s.shoot("sales_quotation_items");
    }

    // Without a customer id the name is plain text; a missing quotation is
    // "Not found" under the kind's title.
    void quotationCustomerAndMissing() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("GET", "quotations/1", CannedResponse::json(quotation("draft", false)));
        // The 404 is the answer that must lead to the not found state checked at the end.
        f.backend.on("GET", "quotations/9", CannedResponse::json({{"message", "No query results"}}, 404));
        Screen s;
        auto view = s.open<app::QuotationDetailView>(app::pages::kQuotationDetailView, {{"id", 1}});
        QTRY_COMPARE(view->showing(), Showing::document);
        // With no id there is nothing to link to, so the link label must be gone and the name must
        // turn up as an ordinary overview row.
        QVERIFY(!view->findChild<QLabel*>("customerLink"));
        QCOMPARE(labelText(view, "overview:Customer"), QString("Mulago Clinic"));
        // The second quotation is pushed over the first in the same window, so each lookup below
        // is made inside its own page and can't pick up a label of the other.
        auto missing = s.open<app::QuotationDetailView>(app::pages::kQuotationDetailView, {{"id", 9}});
        QTRY_COMPARE(missing->showing(), Showing::notFound);
        QCOMPARE(labelText(missing, "documentNotFound"), QString("Not found"));
    }

    // Rejecting asks in "Reject" with "Reason..."; a duplicate reloads the
    // same quotation and opens nothing.
    void quotationRejectAndDuplicate() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("GET", "quotations/1", CannedResponse::json(quotation("pending_approval")));
        f.backend.on("POST", "quotations/1/reject", CannedResponse::json({{"message", "Rejected"}}));
        Screen s;
        auto view = s.open<app::QuotationDetailView>(app::pages::kQuotationDetailView, {{"id", 1}});
        QTRY_VERIFY(view->foot());
        // Two dialogs open one after the other, and the answers are used in the order they were
        // queued: the yes goes to the first, the text to the second. Swapping these lines would
        // hand each dialog the wrong kind of answer.
        app::DialogService::setNextAnswer(true);
        app::DialogService::setNextAnswer(QString("  Prices too high "));
        view->foot()->press("Reject");
        QTRY_COMPARE(f.backend.requestsTo("quotations/1/reject").size(), 1);
        // Position 1 is the second dialog, the one that asks for the reason. It can be read
        // without a check on the length because the request above went out only after both were
        // answered.
        QCOMPARE(app::DialogService::asked()[1].title, QString("Reject"));
        // The blanks typed around the reason must be cut off before it is sent. The whole body is
        // compared, so an extra key would fail too.
        QCOMPARE(f.backend.requestsTo("quotations/1/reject").first().json, Json({{"reason", "Prices too high"}}));
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Success, "Done"));

        // From here the same address answers with an approved quotation, so the page, once loaded
        // again, must swap its buttons for "Duplicate".
        f.backend.on("GET", "quotations/1", CannedResponse::json(quotation("approved")));
        f.backend.on("POST", "quotations/1/duplicate", CannedResponse::json({{"message", "Duplicated"}, {"id", 77}}));
        view->load();
        // There may be no bar while the page is loading, so a null one is read as an empty list
        // and the comparison is simply tried again.
        QTRY_COMPARE(view->foot() ? view->foot()->labels() : QStringList(), QStringList{"Duplicate"});
        // The number of loads so far is noted instead of assumed, so the check below depends only
        // on the one load that duplicating adds.
        const int loads = f.backend.requestsTo("quotations/1").size();
        app::DialogService::setNextAnswer(true);
        view->foot()->press("Duplicate");
        QTRY_COMPARE(f.backend.requestsTo("quotations/1").size(), loads + 1);
        // The cast gives both sides of the comparison the same pointer type, which QCOMPARE needs.
        QCOMPARE(s.top(), static_cast<QWidget*>(view));
        // The answer named 77 as the new quotation, yet the page must not fetch it.
        QVERIFY(f.backend.requestsTo("quotations/77").isEmpty());
    }

    // confirmed → processing → shipped → delivered, one button at a time,
    // each confirmed in words made from its label.
    void salesOrderAdvance_data() {
        // The sent column is the status that the last button must post, and after is the button
        // that follows it. An empty sent means that there is no step to take, so only the labels
        // are checked.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("after");
        QTest::newRow("confirmed") << "confirmed" << QStringList{"Duplicate", "Start Processing"} << "processing" << "Mark Shipped";
        QTest::newRow("processing") << "processing" << QStringList{"Duplicate", "Mark Shipped"} << "shipped" << "Mark Delivered";
        // Delivered ends the chain, so after is empty and only "Duplicate" must remain.
        QTest::newRow("shipped") << "shipped" << QStringList{"Duplicate", "Mark Delivered"} << "delivered" << "";
        QTest::newRow("delivered") << "delivered" << QStringList{"Duplicate"} << "" << "";
        QTest::newRow("approved") << "approved" << QStringList{"Duplicate"} << "" << "";
    }
    void salesOrderAdvance() {
        QFETCH(QString, status);
        QFETCH(QStringList, labels);
        QFETCH(QString, sent);
        QFETCH(QString, after);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // Holds the order's status for the fake back end: the POST handler writes it and the GET
        // handler reads it, so a reload shows what was really sent. Both handlers keep a
        // reference, so it is declared before the Screen and outlives the pages that ask.
        std::string current = status.toStdString();
        f.backend.on("GET", "sales-orders/4", [&current](const testsupport::RecordedRequest&) {
            return CannedResponse::json(salesOrder(current));
        });
        f.backend.on("POST", "sales-orders/4/status", [&current](const testsupport::RecordedRequest& r) {
            current = r.json.value("status", std::string());
            return CannedResponse::json({{"message", "Status updated"}});
        });
        Screen s("sales");
        auto view = s.open<app::SalesOrderDetailView>(app::pages::kSalesOrderDetailView, {{"id", 4}});
        QVERIFY(view);
        QTRY_VERIFY(view->foot());
        QCOMPARE(view->foot()->labels(), labels);
        if (sent.isEmpty()) return;
        app::DialogService::setNextAnswer(true);
        // The step forward is always the last label in these rows, after "Duplicate".
        view->foot()->press(labels.last());
        QTRY_COMPARE(f.backend.requestsTo("sales-orders/4/status").size(), 1);
        const auto asked = app::DialogService::asked().first();
        QCOMPARE(asked.title, labels.last());
        // The label in small letters goes into the sentence: "Start Processing" gives "Are you
        // sure you want to start processing this document?".
        QCOMPARE(asked.text, QString("Are you sure you want to %1 this document?").arg(labels.last().toLower()));
        QCOMPARE(f.backend.requestsTo("sales-orders/4/status").first().json, Json({{"status", sent.toStdString()}}));
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Success, "Done"));
        // One load came from opening the page and the second must follow the change of status.
        // Without it the bar would go on offering the step already taken.
        QTRY_COMPARE(f.backend.requestsTo("sales-orders/4").size(), 2);
        QStringList next{"Duplicate"};
        if (!after.isEmpty()) next << after;
        // For a confirmed order this waits for "Duplicate" and "Mark Shipped", in that order.
        QTRY_COMPARE(view->foot() ? view->foot()->labels() : QStringList(), next);
        if (status == "confirmed") s.shoot("sales_order_detail");
    }

    // The sales order's overview rows and the items tab without a line list.
    void salesOrderOverview() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Json so = salesOrder("processing");
        so["delivery_date"] = "2026-03-20";
        // The key is removed, not emptied, so the items tab has to cope with an order that brings
        // no list at all and show its "noItems" label.
        so.erase("items");
        f.backend.on("GET", "sales-orders/4", CannedResponse::json(so));
        Screen s("director");
        auto view = s.open<app::SalesOrderDetailView>(app::pages::kSalesOrderDetailView, {{"id", 4}});
        QTRY_COMPARE(view->showing(), Showing::document);
        // The rule that a director has no bottom bar holds for sales orders as well as quotations.
        QVERIFY(!view->foot());
        QCOMPARE(view->tabs()->count(), 4);
        QCOMPARE(labelText(view, "overview:Order Date"), QString("2026-03-05"));
        QCOMPARE(labelText(view, "overview:Delivery Date"), QString("2026-03-20"));
        QCOMPARE(labelText(view, "overview:Payment Terms"), QString("Net 30"));
        QCOMPARE(labelText(view, "overview:Status"), QString("Processing"));
        view->selectTab(1);
        QVERIFY(view->findChild<QLabel*>("noItems"));
    }

    // The proforma invoice's own overview: payment terms, no notes, no download.
    void proformaOverview() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // The record has both kinds of note and the approved status on purpose. A quotation with
        // the same fields would show the notes and a download button, so their absence below comes
        // from the kind of document and not from empty data. It has no items key either.
        Json p{{"id", 2}, {"reference_number", "SMPL-PFI-2026-0002"}, {"status", "approved"}, {"currency", "UGX"},
               {"grand_total", 1000}, {"customer_id", 21}, {"customer", {{"id", 21}, {"name", "Mulago Clinic"}}},
               {"payment_terms", "Net 30"}, {"notes", "internal"}, {"customer_note", "to the customer"},
               {"valid_until", "2026-04-04"}, {"issue_date", "2026-03-06"}, {"quotation_id", 1}};
        f.backend.on("GET", "proforma-invoices/2", CannedResponse::json(p));
        Screen s("sales");
        // Asked for as the general detail view; the cast also accepts a page of a derived type.
        auto view = s.open<app::GenericProcurementDetailView>(app::pages::kProformaInvoiceDetailView, {{"id", 2}});
        QTRY_COMPARE(view->showing(), Showing::document);
        QCOMPARE(labelText(view, "overview:Payment Terms"), QString("Net 30"));
        QCOMPARE(labelText(view, "overview:Valid Until"), QString("2026-04-04"));
        QVERIFY(!view->findChild<QWidget*>("note:Customer Note"));
        QVERIFY(!view->findChild<QWidget*>("note:Internal Notes"));
        QVERIFY(!view->findChild<QPushButton*>("downloadQuotation"));
        QCOMPARE(view->foot()->labels(), QStringList{"Duplicate"});
        view->selectTab(1);
        QVERIFY(view->findChild<QLabel*>("noItems"));
    }

    // The lists' filters and cards; the picker's status list, customer and
    // trimmed search.
    void listsAndPicker_data() {
        // Each row opens one list page with its arguments and names the call it must make. The
        // expected JSON is only a part of the body: keys it doesn't mention are not compared.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QVariantMap>("args");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("expected");  // keys that must be in the first body
        QTest::addColumn<QString>("dateText");
        QTest::newRow("quotations of a listing") << "QuotationsListView" << QVariantMap{{"businessPriceId", 300}, {"embedded", true}}
                                                 << "quotations/list" << QByteArray(R"({"business_id":5,"business_price_id":300})")
                                                 << "Issue Date: Mar 05, 2026";
        QTest::newRow("quotations of a customer") << "QuotationsListView" << QVariantMap{{"customerId", 21}, {"embedded", true}}
                                                  << "quotations/list" << QByteArray(R"({"customer_id":21})") << "Issue Date: Mar 05, 2026";
        QTest::newRow("proformas of a quotation") << "ProformaInvoicesListView" << QVariantMap{{"quotationId", 3}}
                                                  << "proforma-invoices/list" << QByteArray(R"({"quotation_id":3,"per_page":20})")
                                                  << "Issue Date: Mar 05, 2026";
        QTest::newRow("sales orders") << "SalesOrdersListView" << QVariantMap{} << "sales-orders/list"
                                      << QByteArray(R"({"business_id":5,"per_page":20})") << "Order Date: Mar 05, 2026";
        // The picker offers only quotations that can be billed, the same three statuses that
        // quotationBilling accepts, sent as one text with commas.
        QTest::newRow("picker") << "SelectQuotationView" << QVariantMap{} << "quotations/list"
                                << QByteArray(R"({"status":"approved,sent,accepted","per_page":20})") << "Issue Date: Mar 05, 2026";
        QTest::newRow("picker of a customer") << "SelectQuotationView" << QVariantMap{{"customerId", 21}} << "quotations/list"
                                              << QByteArray(R"({"status":"approved,sent,accepted","customer_id":21})")
                                              << "Issue Date: Mar 05, 2026";
    }
    void listsAndPicker() {
        QFETCH(QString, page);
        QFETCH(QVariantMap, args);
        QFETCH(QString, path);
        QFETCH(QByteArray, expected);
        QFETCH(QString, dateText);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Json row = path.startsWith("sales") ? salesOrder("confirmed") : quotation("approved");
        // A sales order row now has an issue date and an order date on the same day. Only the
        // caption tells them apart, so the expected "Order Date:" shows which field the card used.
        row["issue_date"] = "2026-03-05";
        f.backend.on("POST", path, CannedResponse::json(test_sales_documents::page(Json::array({row}))));
        Screen s("sales");
        auto list = s.open<app::ProcurementDocumentList>(page.toLatin1().constData(), args);
        QVERIFY(list);
        QTRY_COMPARE(f.backend.requestsTo(path).size(), 1);
        const Json body = f.backend.requestsTo(path).first().json;
        const Json wanted = Json::parse(expected.toStdString());
        // An absent key reads as null and fails like a wrong value. The message then gives the key
        // and the whole body that was sent.
        for (const auto& [key, value] : wanted.items())
            QVERIFY2(body.value(key, Json()) == value, qPrintable(QString::fromStdString(key + " in " + body.dump())));
        // A list opened without a customer must not narrow its results to one. The proforma page
        // is left out of this check.
        if (!args.contains("customerId") && page != "ProformaInvoicesListView") QVERIFY(!body.contains("customer_id"));
        // Works in both directions: the quotation's id must be sent when the page was given one,
        // and must not appear otherwise.
        QCOMPARE(body.contains("quotation_id"), args.contains("quotationId"));
        // A create button belongs to a list standing on its own. An embedded list and the picker
        // have none, so of these rows only the proformas and the sales orders expect one.
        QCOMPARE(bool(list->createButton()), !args.value("embedded").toBool() && !page.startsWith("Select"));
        // The picker's statuses are fixed, so its status filter must exist but stay hidden.
        QCOMPARE(list->statusButton()->isVisibleTo(list), !page.startsWith("Select"));
        app::ProcurementDocumentCard* card = nullptr;
        // The assignment inside the condition is intended: each try looks for the card again, and
        // the pointer is kept once found. The extra brackets mark it as such.
        QTRY_VERIFY((card = list->findChild<app::ProcurementDocumentCard*>()));
        QCOMPARE(card->dateText(), dateText);
        QCOMPARE(card->data().partyLabel, std::optional<QString>("Customer"));
        if (!page.startsWith("Select")) return;
        // A search with blanks around it goes without them and starts again.
        QTest::keyClicks(list->searchField(), "  QT-0003 ");
        QTest::keyClick(list->searchField(), Qt::Key_Return);
        QTRY_COMPARE(f.backend.requestsTo(path).size(), 2);
        QCOMPARE(f.backend.requestsTo(path)[1].json.value("search", Json()), Json("QT-0003"));
        // Searching must not drop the fixed status list, or quotations that can't be billed would
        // turn up among the results.
        QCOMPARE(f.backend.requestsTo(path)[1].json.value("status", Json()), Json("approved,sent,accepted"));
    }

    // A row the reader cannot read keeps its place as an unreadable row,
    // beside the cards it could read.
    void unreadableRowKeepsItsPlace_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("path");
        QTest::newRow("quotations") << "QuotationsListView" << "quotations/list";
        QTest::newRow("proforma invoices") << "ProformaInvoicesListView" << "proforma-invoices/list";
        QTest::newRow("sales orders") << "SalesOrdersListView" << "sales-orders/list";
        QTest::newRow("quotation picker") << "SelectQuotationView" << "quotations/list";
    }
    void unreadableRowKeepsItsPlace() {
        QFETCH(QString, page);
        QFETCH(QString, path);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        const Json good = path.startsWith("sales") ? salesOrder("confirmed") : quotation("approved");
        // An item must be an object, and here it is the number 5, which makes the whole row
        // unreadable although its id and reference are sound.
        const Json bad{{"id", 9}, {"reference_number", "SMPL-XX-9"}, {"items", Json::array({5})}};
        f.backend.on("POST", path, CannedResponse::json(test_sales_documents::page(Json::array({good, bad}))));
        Screen s("sales");
        auto list = s.open<app::ProcurementDocumentList>(page.toLatin1().constData(), {});
        QVERIFY(list);
        // One readable row and one unreadable row must give exactly one of each widget. An
        // unreadable row must neither vanish nor take the readable card with it.
        QTRY_COMPARE(list->findChildren<QWidget*>("unreadableRow").size(), 1);
        QCOMPARE(list->findChildren<app::ProcurementDocumentCard*>().size(), 1);
    }

    // A tap on a picker's card closes it with that quotation; back closes it
    // with nothing.
    void pickerHandsBackTheQuotation() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "quotations/list", CannedResponse::json(page(Json::array({quotation("approved")}))));
        Screen s("sales");
        QVariant result;
        bool closed = false;
        // Built directly for customer 21 instead of through Screen::open, because the test needs
        // to pass push a callback, which receives the result when the page closes.
        auto picker = new app::SelectQuotationView(21);
        app::NavigationService::push(s.root.pageStack()->at(0), picker, [&](const QVariant& r) {
            result = r;
            closed = true;
        });
        app::ProcurementDocumentCard* card = nullptr;
        // Being found is not enough here: the card must also be visible before the mouse click is
        // sent to it.
        QTRY_VERIFY((card = picker->findChild<app::ProcurementDocumentCard*>()) && card->isVisible());
        // The click lands just inside the card's top left corner. Without a point, QTest would
        // click the centre.
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(8, 8));
        QTRY_VERIFY(closed);
        // If the page handed back nothing, or a value of another type, this gives an empty pointer
        // and the next line fails. That is why the pointer is checked before its fields are read.
        const auto chosen = result.value<app::SharedProcurementDocument>();
        QVERIFY(chosen);
        QCOMPARE(chosen->referenceNumber, std::optional<QString>("SMPL-QT-2026-0003"));
        QCOMPARE(chosen->id, std::optional<int64_t>(1));
    }

    // The quotation, proforma and sales order calls go to the cloud on a
    // serving till and on its client till.
    void salesDocumentsReachTheCloud_data() {
        QTest::addColumn<bool>("client");
        QTest::newRow("serving till") << false;
        QTest::newRow("client till") << true;
    }
    void salesDocumentsReachTheCloud() {
        QFETCH(bool, client);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        std::unique_ptr<testsupport::PairedClientTill> till;
        if (client) {
            // The paired till works on the fixture's database, so it is declared after the fixture
            // and destroyed before it.
            till = std::make_unique<testsupport::PairedClientTill>(f.db(), 5, QStringLiteral("till-4"));
            QVERIFY(till->connect());
        } else {
            QVERIFY(testsupport::serveLocally(5, true));
        }
        f.backend.on("GET", "sales-orders/4", CannedResponse::json(salesOrder("confirmed")));
        f.backend.on("POST", "sales-orders/4/status", CannedResponse::json({{"message", "ok"}}));
        f.backend.on("GET", "quotations/1", CannedResponse::json(quotation("approved")));
        f.backend.on("POST", "proforma-invoices/list", CannedResponse::json(page(Json::array())));
        {
            // The inner block destroys the window and its pages before local serving is switched
            // off below and before the client till goes away.
            Screen s("sales");
            auto order = s.open<app::SalesOrderDetailView>(app::pages::kSalesOrderDetailView, {{"id", 4}});
            QTRY_VERIFY(order->foot());
            app::DialogService::setNextAnswer(true);
            order->foot()->press("Start Processing");
            // The count is taken at the fake cloud itself, so it shows that the call got there
            // from either kind of till and was not answered on the shop's own network.
            QTRY_COMPARE(f.backend.requestsTo("sales-orders/4/status").size(), 1);
            auto q = s.open<app::QuotationDetailView>(app::pages::kQuotationDetailView, {{"id", 1}});
            QTRY_COMPARE(q->showing(), Showing::document);
            q->selectTab(2);
            QTRY_COMPARE(f.backend.requestsTo("proforma-invoices/list").size(), 1);
        }
        // Undoes the start made above, so the row for the client till doesn't begin with this
        // process still serving business 5. The client row has no such step, since its till is
        // released with the pointer.
        if (!client) QVERIFY(testsupport::serveLocally(5, false));
    }
};

TAVU_TEST_MAIN(TestSalesDocuments)
}  // namespace test_sales_documents

#include "test_sales_documents.moc"
