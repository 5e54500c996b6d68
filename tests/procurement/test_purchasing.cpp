// The purchasing screens over the fake back end: who sees which workflow
// step on a request, an order and a received note; the order's and the
// request's workflow and copies; the pickers' requests; the received note
// form's lines, checks and body.
#include "widgets/amount_field.h"
#include "offline/offline_test_util.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/paginate_laravel.h"
#include "pos_mode/models/pos_operator.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "procurement/grns/grn_detail_view.h"
#include "procurement/grns/grn_form_view.h"
#include "procurement/models/goods_received_note.h"
#include "procurement/models/procurement_purchase_order.h"
#include "procurement/models/procurement_rfq.h"
#include "procurement/purchase_orders/purchase_order_detail_view.h"
#include "procurement/purchase_orders/purchase_orders_list_view.h"
#include "procurement/rfqs/rfq_detail_view.h"
#include "procurement/rfqs/rfqs_list_view.h"
#include "procurement/ui/procurement_pages.h"
#include "procurement/ui/purchasing_pages.h"
#include "procurement/widgets/document_action_buttons.h"
#include "procurement/widgets/purchasing_parts.h"
#include "purchasing_fixture.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "suppliers/supplier_model.h"
#include "suppliers/ui/supplier_pages.h"
#include "support/sample_records.h"
#include "support/toast_recorder.h"
#include "widgets/proceed_button.h"
#include "support/qtest_kit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

namespace test_purchasing {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;

using namespace purchasingtest;

// Each test gives an offline Fixture its canned answers, opens a page through a Screen, presses
// what a user would press, then checks the requests the back end recorded, the toasts, the dialogs
// and the page on top. Qt Test pairs a slot with the `_data` slot of the same name and runs it
// once per row. The page registry, the dialog answers and the opened() list are shared by the
// whole process, so init() and cleanup() put them back around each run, and a test must not count
// on what an earlier one left.
class TestPurchasing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first init(). cleanup() comes only after a test, so without this call
    // the first test would depend on pages nobody had registered yet.
    void initTestCase() { app::registerProcurementPages(); }
    // Pages replaced by a test come back as the program registers them.
    void cleanup() {
        // rfqDuplicateChoices registers its own page under the supplier picker's name. The
        // registry outlives the test, so the replacement would otherwise answer in whichever test
        // runs next.
        app::registerSupplierPages();
        app::registerProcurementPages();
    }
    // Qt Test calls this before each data row as well as before each plain test, so rows of one
    // table cannot leak answers or opened pages into each other.
    void init() {
        // Answers are queued and handed out in order. One left unused by an earlier run would be
        // taken by the first dialog of this one and shift the answers after it.
        app::DialogService::clearAnswers();
        app::DialogService::clearAsked();
        opened().clear();
        app::registerPurchasingPages();
    }

    // What each viewer is offered on each kind in each status, read from
    // the screen: the workflow row, and the buttons around it.
    void roleAndStatus_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("viewer");
        // The foot's buttons from first to last. The lists are compared whole, so a changed order
        // fails just as a missing button does.
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("extras");  // receive / create / download / attach
        const QStringList statuses{"draft", "rejected", "pending_approval", "approved", "sent", "completed"};
        // Three kinds, six statuses and four viewers give 72 rows. The expectations are worked out
        // by the rules below instead of being listed, so a new rule for one role has to be written
        // as a condition here.
        for (const QString kind : {"po", "rfq", "grn"})
            for (const QString& status : statuses)
                for (const QString viewer : {"manager", "director", "buyer", "cashier-desk"}) {
                    // Only these two roles are told apart. "buyer" and "cashier-desk" match
                    // neither, so their rows expect exactly the same buttons as each other.
                    const bool director = viewer == "director";
                    const bool manager = viewer == "manager";
                    QStringList labels;
                    // A director is expected to have no workflow buttons in any status. Of the
                    // extras below, only the download is left to that role.
                    if (!director) {
                        // The role changes the wording of the step: a manager reads "Submit",
                        // while a buyer reads "Submit for Approval" on a draft and "Resubmit for
                        // Approval" after a rejection.
                        if (status == "draft") labels = {"Edit", manager ? "Submit" : "Submit for Approval"};
                        else if (status == "rejected") labels = {"Edit", manager ? "Submit" : "Resubmit for Approval"};
                        else if (status == "pending_approval") labels = manager ? QStringList{"Reject", "Approve"} : QStringList{};
                        else labels = {"Duplicate"};
                        // Appended after "Duplicate", which the branch above has already set for a
                        // sent document. A sent order therefore expects Duplicate, then Mark
                        // Completed; a sent request or note has Duplicate alone.
                        if (kind == "po" && status == "sent") labels << "Mark Completed";
                    }
                    QStringList extras;
                    // Goods can still be received on a completed order, so both statuses count
                    // here, whereas a request offers its own follow-up only while it is "sent".
                    const bool shipped = status == "sent" || status == "completed";
                    if (kind == "po" && shipped && !director) extras << "receiveGoods";
                    if (kind == "rfq" && status == "sent" && !director) extras << "createPurchaseOrder";
                    // The download does not look at the viewer. It depends on kind and status: an
                    // order once sent or completed, a request only while sent, a note only when
                    // approved.
                    if ((kind == "po" && shipped) || (kind == "rfq" && status == "sent") || (kind == "grn" && status == "approved"))
                        extras << "downloadDocument";
                    // Status plays no part in this one: a draft order can take attachments as well
                    // as a completed one. Requests expect no such button, although their page does
                    // have an Attachments tab.
                    if (kind != "rfq" && !director) extras << "attachDocument";
                    // The row's name reads like "po sent buyer", so a failure in this large table
                    // names the exact combination.
                    QTest::newRow(qPrintable(kind + " " + status + " " + viewer)) << kind << status << viewer << labels << extras;
                }
    }
    void roleAndStatus() {
        QFETCH(QString, kind);
        QFETCH(QString, status);
        QFETCH(QString, viewer);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, extras);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        const std::string s = status.toStdString();
        const char* page = kind == "po" ? app::pages::kPurchaseOrderDetailView
                           : kind == "rfq" ? app::pages::kRfqDetailView
                                           : app::pages::kGrnDetailView;
        // Only the route of the row's own kind gets an answer. The order is number 2 and the
        // request and the note are number 1, which has to agree with the id passed to the page
        // below.
        if (kind == "po") f.backend.on("GET", "purchase-orders/2", CannedResponse::json(order(s)));
        if (kind == "rfq") f.backend.on("GET", "rfqs/1", CannedResponse::json(rfq(s)));
        if (kind == "grn") f.backend.on("GET", "goods-received-notes/1", CannedResponse::json(grn(s)));
        Screen sc(viewer);
        // Opened as the common base class, because the foot, the tabs and showing() are read in
        // the same way for all three kinds.
        auto view = sc.open<app::GenericProcurementDetailView>(page, {{"id", kind == "po" ? 2 : 1}});
        QVERIFY(view);
        // The buttons depend on the status in the loaded document, so nothing below may be read
        // until the page has left its loading state.
        QTRY_COMPARE(view->showing(), app::GenericProcurementDetailView::Showing::document);
        // A page may have no foot at all when there is nothing to offer. That counts as an empty
        // list, so the director's rows pass with or without one.
        QCOMPARE(view->foot() ? view->foot()->labels() : QStringList(), labels);
        // The waiting notice belongs to a viewer who can do nothing about a pending document. A
        // buyer on a pending order has no labels and must see it; a manager there has Reject and
        // Approve and must not.
        if (view->foot())
            QCOMPARE(view->foot()->showsWaitingNotice(), status == "pending_approval" && labels.isEmpty());
        QStringList seen;
        // The names are probed in the same order in which roleAndStatus_data() appends them. A new
        // button needs the same position in both places, or the comparison fails although the
        // button is there.
        for (const char* name : {"receiveGoods", "createPurchaseOrder", "downloadDocument", "attachDocument"})
            if (buttonNamed(view, name)) seen << QLatin1String(name);
        QCOMPARE(seen, extras);
        // Tabs follow the kind alone, whatever the viewer or the status. A note has no tab for
        // linked documents and none for attachments.
        const QStringList tabs = kind == "grn" ? QStringList{"Overview", "Items", "Timeline"}
                                 : kind == "po" ? QStringList{"Overview", "Items", "GRNs", "Timeline", "Attachments"}
                                                : QStringList{"Overview", "Items", "Purchase Orders", "Timeline", "Attachments"};
        QStringList shownTabs;
        for (int i = 0; i < view->tabs()->count(); ++i) shownTabs << view->tabs()->tabText(i);
        QCOMPARE(shownTabs, tabs);
    }

    // Reject asks for a reason: blanks send nothing; "late" goes as typed,
    // with one reload after it.
    void orderRejectNeedsAReason_data() {
        // A QVariant can keep two cases apart that a string cannot: an invalid one is the dialog
        // closed without an answer, while a string of blanks is an answer with nothing in it.
        QTest::addColumn<QVariant>("reason");
        QTest::addColumn<int>("sent");
        QTest::newRow("blank") << QVariant(QString("   ")) << 0;
        QTest::newRow("closed") << QVariant() << 0;
        // The spaces around the word are deliberate: the request is expected to carry "late"
        // without them.
        QTest::newRow("late") << QVariant(QString(" late ")) << 1;
    }
    void orderRejectNeedsAReason() {
        QFETCH(QVariant, reason);
        QFETCH(int, sent);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("GET", "purchase-orders/2", CannedResponse::json(order("pending_approval")));
        f.backend.on("POST", "purchase-orders/2/reject", CannedResponse::json({{"message", "Rejected"}}));
        Screen s;
        auto view = s.open<app::PurchaseOrderDetailView>(app::pages::kPurchaseOrderDetailView, {{"id", 2}});
        QTRY_VERIFY(view->foot());
        // Reject opens two dialogs, first the confirmation and then the question for the reason.
        // The answers are used up in this order, so swapping the two lines would hand the reason
        // to the confirmation.
        app::DialogService::setNextAnswer(true);
        app::DialogService::setNextAnswer(reason);
        view->foot()->press("Reject");
        QTRY_COMPARE(app::DialogService::asked().size(), 2);
        QCOMPARE(app::DialogService::asked()[1].title, QString("Reject Document"));
        // A request that must not be sent cannot be waited for. The pause gives a wrongly sent one
        // time to arrive before the count is taken.
        QTest::qWait(80);
        const auto calls = f.backend.requestsTo("purchase-orders/2/reject");
        QCOMPARE(calls.size(), sent);
        if (!sent) {
            // The single GET is the page's first load. Without a rejection the document has not
            // changed, so there must be no second one.
            QCOMPARE(f.backend.requestsTo("purchase-orders/2").size(), 1);
            return;
        }
        QCOMPARE(calls.first().json, Json({{"reason", "late"}}));
        // The second GET is the reload after the rejection, which brings in the new status and
        // with it other buttons.
        QTRY_COMPARE(f.backend.requestsTo("purchase-orders/2").size(), 2);
        QVERIFY(s.toasts.texts().contains("Rejected"));
    }

    // An order with nothing to buy (no lines, or only a section and a note,
    // a total of 0) is refused at submit and at approve with a sentence and
    // nothing is sent; one product line lets both go.
    void anOrderWithoutProductsIsNotSubmittedOrApproved_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("press");
        QTest::addColumn<Json>("items");
        QTest::addColumn<QString>("refusal");
        // Two lines, a section heading and a note, and neither is a product. Checking only that
        // the list is not empty would let this order through.
        const Json header = Json::array({{{"description", "Dry goods"}, {"sort_order", 0}, {"is_section", true}, {"is_note", false}},
                                         {{"description", "Call first"}, {"sort_order", 1}, {"is_section", false}, {"is_note", true}}});
        const QString submit = "Add at least one product to this purchase order before submitting it.";
        const QString approve = "This purchase order has no products to approve.";
        QTest::newRow("draft, no lines") << "draft" << "Submit" << Json::array() << submit;
        // A null Json tells the test body to remove the "items" key altogether, which is a
        // different answer from an empty list.
        QTest::newRow("draft, no items key") << "draft" << "Submit" << Json() << submit;
        QTest::newRow("rejected, a section and a note") << "rejected" << "Submit" << header << submit;
        QTest::newRow("pending, no lines") << "pending_approval" << "Approve" << Json::array() << approve;
        // The product costs 0 and the test sets the totals to 0 in all rows, yet this one must go
        // through. What decides is whether there is a product line, not the amount.
        QTest::newRow("draft, one product") << "draft" << "Submit" << Json::array({poLine(1, "Maize flour", 1, 0)}) << QString();
        QTest::newRow("pending, one product") << "pending_approval" << "Approve" << Json::array({poLine(1, "Maize flour", 1, 0)})
                                              << QString();
    }
    void anOrderWithoutProductsIsNotSubmittedOrApproved() {
        QFETCH(QString, status);
        QFETCH(QString, press);
        QFETCH(Json, items);
        QFETCH(QString, refusal);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Json o = order(status.toStdString());
        // The totals are forced to 0 so that the fixture's own figures cannot make an empty order
        // look like one with something in it.
        o["grand_total"] = 0;
        o["subtotal"] = 0;
        if (items.is_null()) o.erase("items");
        else o["items"] = items;
        f.backend.on("GET", "purchase-orders/2", CannedResponse::json(o));
        const QString route = press == "Submit" ? "purchase-orders/2/submit" : "purchase-orders/2/approve";
        // The step is answered even in the rows that expect a refusal, so only the page's own
        // check can keep the request from succeeding.
        f.backend.on("POST", route, CannedResponse::json({{"message", "Done"}}));
        Screen s;
        auto view = s.open<app::PurchaseOrderDetailView>(app::pages::kPurchaseOrderDetailView, {{"id", 2}});
        QTRY_VERIFY(view->foot());
        // Cleared after the page has loaded, so that the counts below cover only the dialogs this
        // press brings up.
        app::DialogService::clearAsked();
        // Queued in the refusal rows too. If the page did ask, it would use this answer up, and
        // the check on pending answers below would show it.
        app::DialogService::setNextAnswer(true);
        view->foot()->press(press);
        if (refusal.isEmpty()) {
            QTRY_COMPARE(f.backend.requestsTo(route).size(), 1);
            // The toast carries the page's own word for the step, not the "Done" that the back end
            // sent.
            QTRY_VERIFY(s.toasts.texts().contains(press == "Submit" ? "Submitted" : "Approved"));
            QCOMPARE(app::DialogService::asked().size(), 1);
            return;
        }
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Error, refusal));
        // Refused first: no "Are you sure?" for a step that cannot be taken.
        QVERIFY(app::DialogService::asked().isEmpty());
        QCOMPARE(app::DialogService::pendingAnswers(), 1);
        app::DialogService::clearAnswers();
        QTest::qWait(50);
        QCOMPARE(f.backend.requestsTo(route).size(), 0);
        // The refusal leaves the page ready for use: the user has to be able to add a product and
        // press again.
        QVERIFY(!view->isBusy());
        QCOMPARE(f.backend.requestsTo("purchase-orders/2").size(), 1);  // nothing changed: no reload
    }

    // "Mark Completed" on a sent order; then a reload that fails.
    void orderCompletesThenMayVanish() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        int gets = 0;
        // The counter makes the first load succeed and later ones answer 404, so the reload that
        // follows the status change finds the order gone.
        f.backend.on("GET", "purchase-orders/2", [&gets](const testsupport::RecordedRequest&) {
            return ++gets == 1 ? CannedResponse::json(order("sent")) : CannedResponse::json({{"message", "Gone"}}, 404);
        });
        f.backend.on("POST", "purchase-orders/2/status", CannedResponse::json({{"message", "ok"}}));
        Screen s;
        auto view = s.open<app::PurchaseOrderDetailView>(app::pages::kPurchaseOrderDetailView, {{"id", 2}});
        QTRY_VERIFY(view->foot());
        app::DialogService::setNextAnswer(true);
        view->foot()->press("Mark Completed");
        QTRY_COMPARE(f.backend.requestsTo("purchase-orders/2/status").size(), 1);
        QCOMPARE(f.backend.requestsTo("purchase-orders/2/status").first().json, Json({{"status", "completed"}}));
        // After a failed reload the page must say the order is not there instead of keeping the
        // old one on screen with its buttons.
        QTRY_COMPARE(view->showing(), app::GenericProcurementDetailView::Showing::notFound);
        // The status change itself succeeded, so its toast is expected even though the reload
        // after it failed.
        QVERIFY(s.toasts.texts().contains("Status updated"));
        QVERIFY(view->findChild<QLabel*>("documentNotFound")->text() == "Document not found");
    }

    // A copy's page opens only for an id that reads as one.
    void duplicateOpensTheCopy_data() {
        // Raw bytes instead of a Json value, so the row decides exactly how the id is written: as
        // a number, as text, or not at all.
        QTest::addColumn<QByteArray>("answer");
        // The id of the page that should open, with 0 for rows where no page should.
        QTest::addColumn<int>("copy");
        QTest::newRow("id") << QByteArray(R"({"id":7})") << 7;
        QTest::newRow("id as text") << QByteArray(R"({"id":"8"})") << 8;
        QTest::newRow("no id") << QByteArray(R"({"message":"ok"})") << 0;
        QTest::newRow("unreadable id") << QByteArray(R"({"id":"abc"})") << 0;
    }
    void duplicateOpensTheCopy() {
        QFETCH(QByteArray, answer);
        QFETCH(int, copy);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        recordPage(app::pages::kGrnDetailView);
        f.backend.on("GET", "purchase-orders/2", CannedResponse::json(order("approved")));
        f.backend.on("POST", "purchase-orders/2/duplicate", CannedResponse::raw(answer, 200, "application/json"));
        Screen s;
        auto view = s.open<app::PurchaseOrderDetailView>(app::pages::kPurchaseOrderDetailView, {{"id", 2}});
        QTRY_VERIFY(view->foot());
        app::DialogService::setNextAnswer(true);
        view->foot()->press("Duplicate");
        QTRY_VERIFY(s.toasts.texts().contains("Duplicated"));
        QTest::qWait(50);
        // An order page is on top in both outcomes, so the type alone proves nothing; the next
        // comparison tells whether it is the copy or still the original.
        auto top = qobject_cast<app::PurchaseOrderDetailView*>(s.top());
        QVERIFY(top);
        QCOMPARE(top == view, copy == 0);
        QCOMPARE(f.backend.requestsTo("purchase-orders/2").size(), 1);  // this order is not reloaded
        // No answer is set for the copy's own route. The test looks only at whether the new page
        // asked for the right id, for example purchase-orders/8 when the answer held "8" as text.
        if (copy) QTRY_COMPARE(f.backend.requestsTo(QString("purchase-orders/%1").arg(copy)).size(), 1);
    }

    // "Receive Goods (New GRN)" opens the note's form with this order's lines.
    void receiveGoodsStartsFromTheOrder() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Json o = order("sent");
        // Three states of delivery, each with 10 ordered: 4 already received leaves 6, 12 received
        // is more than ordered and leaves 0, and no figure for what was received leaves the full
        // 10.
        o["items"] = Json::array({poLine(1, "Maize flour", 10, 1500, 4), poLine(2, "Rice", 10, 2000, 12),
                                  poLine(3, "Sugar", 10, 1800)});
        f.backend.on("GET", "purchase-orders/2", CannedResponse::json(o));
        Screen s;
        auto view = s.open<app::PurchaseOrderDetailView>(app::pages::kPurchaseOrderDetailView, {{"id", 2}});
        QTRY_VERIFY(buttonNamed(view, "receiveGoods"));
        buttonNamed(view, "receiveGoods")->click();
        // Read straight after the click, without waiting: the form is built from the order already
        // on screen and needs no answer from the back end first.
        auto form = qobject_cast<app::GrnFormView*>(s.top());
        QVERIFY(form);
        QCOMPARE(form->purchaseOrderId(), std::optional<int64_t>(2));
        QList<double> received;
        for (const auto& l : form->lines()) received << l["received_quantity"].get<double>();
        QCOMPARE(received, (QList<double>{6, 0, 10}));
        QCOMPARE(form->body()["supplier_id"], Json(11));
    }

    // The starting quantity is what was ordered less what has come in, never below 0, and a
    // missing received figure counts as nothing received. So 10 and 12 give 0 instead of -2, and
    // an ordered quantity of -3 gives 0 as well.
    void receivedStart_data() {
        QTest::addColumn<double>("ordered");
        QTest::addColumn<QVariant>("received");
        QTest::addColumn<double>("start");
        QTest::newRow("(10, 4)") << 10.0 << QVariant(4.0) << 6.0;
        QTest::newRow("(10, 12)") << 10.0 << QVariant(12.0) << 0.0;
        QTest::newRow("(10, none)") << 10.0 << QVariant() << 10.0;
        QTest::newRow("(2.5, 1)") << 2.5 << QVariant(1.0) << 1.5;
        QTest::newRow("(-3, none)") << -3.0 << QVariant() << 0.0;
    }
    void receivedStart() {
        QFETCH(double, ordered);
        QFETCH(QVariant, received);
        QFETCH(double, start);
        const auto got = app::grn_lines::receivedStart(ordered, received.isValid() ? std::optional<double>(received.toDouble()) : std::nullopt);
        QCOMPARE(got, start);
        // Whole quantities are shown without decimals and others with two, so 5 reads "5" and 2.5
        // reads "2.50".
        QCOMPARE(app::grn_lines::quantityText(5), QString("5"));
        QCOMPARE(app::grn_lines::quantityText(2.5), QString("2.50"));
    }

    // Typing into a quantity that shows "0" replaces the zero: "02" never
    // appears and the line keeps what the field shows.
    void grnQuantityTyping_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("kept");
        QTest::newRow("2 after 0") << "2" << "2" << 2.0;
        QTest::newRow("25 after 0") << "25" << "25" << 25.0;
        // The zero is replaced only by a digit. Before a decimal point it stays, so typing ".5"
        // shows "0.5" and not ".5".
        QTest::newRow("a decimal") << ".5" << "0.5" << 0.5;
        QTest::newRow("0 again") << "0" << "0" << 0.0;
        // Refused as typed: the line holds 0 and the save is stopped with the field's sentence.
        QTest::newRow("an exponent") << "e3" << "0e3" << 0.0;
    }
    void grnQuantityTyping() {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(double, kept);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Screen s;
        Json o = order("sent");
        o["items"] = Json::array({poLine(1, "Maize flour", 10, 1500, 12)});  // nothing left to come: starts at 0
        auto po = app::ProcurementPurchaseOrder::fromJson(o);
        QVERIFY(po);
        auto form = s.open<app::GrnFormView>(app::pages::kGrnFormView,
                                             {{"purchaseOrder", QVariant::fromValue(app::SharedPurchaseOrder(std::make_shared<const app::ProcurementPurchaseOrder>(*po)))}});
        QLineEdit* received = form->controls(0).received;
        QCOMPARE(received->text(), QString("0"));
        received->setFocus();
        // Puts the cursor after the zero with nothing selected. If the zero were selected, typing
        // would replace it anyway and the test would prove nothing about leading zeros.
        received->end(false);
        QTest::keyClicks(received, keys);
        QCOMPARE(received->text(), shown);
        // The line is read without a save, so it has to follow the field while the user is typing.
        QCOMPARE(form->lines()[0]["received_quantity"], Json(kept));
        // A problem is expected on the exponent row alone; the other rows must leave the field
        // without one.
        QCOMPARE(!qobject_cast<app::AmountField*>(received)->problem().isEmpty(), QTest::currentDataTag() == QByteArray("an exponent"));
        // Zeros are dropped only in front of another digit: "007" becomes "7", while the zero of
        // "0.25" is part of the number and stays.
        QCOMPARE(app::grn_lines::withoutLeadingZeros("007"), QString("7"));
        QCOMPARE(app::grn_lines::withoutLeadingZeros("0.25"), QString("0.25"));
    }

    // The note form's checks, and what a line sends: a blank batch is
    // "Required" and nothing goes; an empty expiry leaves its key out;
    // "Other" sends the typed reason; the screen's own key never leaves.
    void grnFormChecksAndSends() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // The answer is a 201 with the new note's id, and the checks at the end need both: the
        // code must count as success and 44 must reach the page that opens.
        f.backend.on("POST", "goods-received-notes", CannedResponse::json({{"message", "Created"}, {"id", 44}}, 201));
        recordPage(app::pages::kGrnDetailView);
        Screen s;
        Json o = order("sent");
        o["items"] = Json::array({poLine(1, "Maize flour", 10, 1500, 4)});
        auto po = app::ProcurementPurchaseOrder::fromJson(o);
        QVERIFY(po);
        auto form = s.open<app::GrnFormView>(app::pages::kGrnFormView,
                                             {{"purchaseOrder", QVariant::fromValue(app::SharedPurchaseOrder(std::make_shared<const app::ProcurementPurchaseOrder>(*po)))}});
        QVERIFY(form);
        auto c = form->controls(0);
        QVERIFY(c.received && c.batch && c.storage);
        // 10 ordered less the 4 already received.
        QCOMPARE(c.received->text(), QString("6"));
        // Nothing is rejected yet, so no reason is asked for. isVisibleTo(form) tells whether the
        // block would show within the form, whether or not the form's window is itself on screen.
        QVERIFY(!c.reasonBlock->isVisibleTo(form));
        // The first save is made with batch, storage and expiry all empty, to bring up the
        // messages together.
        form->save();
        QVERIFY(c.batchError->isVisibleTo(form));
        QCOMPARE(c.batchError->text(), QString("Required"));
        QVERIFY(c.storageError->isVisibleTo(form));
        // This message does not block on its own: the second save below goes out with the expiry
        // still empty. Batch and storage are the fields filled in between.
        QVERIFY(c.expiryError->isVisibleTo(form));
        QTest::qWait(30);
        QCOMPARE(f.backend.requestsTo("goods-received-notes").size(), 0);

        // A rejected quantity is what brings up the reason block, so it has to be typed before a
        // reason can be chosen.
        QTest::keyClicks(c.rejected, "2");
        QVERIFY(c.reasonBlock->isVisibleTo(form));
        c.reason->setCurrentIndex(c.reason->count() - 1);
        // Qt sends activated() only when a user picks an entry, not for setCurrentIndex(), so the
        // test sends it itself. "Other" is taken to be the last entry of the list; a reason added
        // after it would break this step.
        emit c.reason->activated(c.reason->count() - 1);  // "Other"
        QVERIFY(c.otherReason->isVisibleTo(form));
        QTest::keyClicks(c.otherReason, "Wet sacks");
        QTest::keyClicks(c.batch, "B-77");
        QTest::keyClicks(c.storage, "Aisle 3");
        // The message goes as soon as the field is filled, without waiting for the next save.
        QVERIFY(!c.batchError->isVisibleTo(form));
        form->save();
        QTRY_COMPARE(f.backend.requestsTo("goods-received-notes").size(), 1);
        const Json body = f.backend.requestsTo("goods-received-notes").first().json;
        QCOMPARE(body["purchase_order_id"], Json(2));
        const Json line = body["items"][0];
        // The line carries the typed words in place of the word "Other", so the back end gets one
        // reason and needs no second field for it.
        QCOMPARE(line["rejection_reason"], Json("Wet sacks"));
        QCOMPARE(line["rejected_quantity"], Json(2.0));
        QCOMPARE(line["batch_number"], Json("B-77"));
        QVERIFY(!line.contains("expiry_date"));
        QVERIFY(!line.contains("_show_other_reason"));
        // The link back to the order's line, taken from the id given to poLine above. It ties the
        // received quantity to what was ordered.
        QCOMPARE(line["purchase_order_item_id"], Json(1));
        // 201 is a success: the note's page opens.
        QTRY_COMPARE(opened().size(), 1);
        QCOMPARE(opened().first().args.value("id").toLongLong(), 44);
        QVERIFY(s.toasts.texts().contains("GRN Created"));
    }

    // An edit that changes nothing sends nothing; an emptied field goes as null.
    void grnEditSendsOnlyChanges() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("PUT", "goods-received-notes/1", CannedResponse::json({{"message", "Updated"}}));
        Json stored = grn("draft");
        // The stored note needs a driver's name, because emptying a field that was already empty
        // would be no change and nothing would be sent.
        stored["driver_name"] = "Moses";
        auto note = app::GoodsReceivedNote::fromJson(stored);
        QVERIFY(note);
        Screen s;
        auto form = s.open<app::GrnFormView>(app::pages::kGrnFormView,
                                             {{"document", QVariant::fromValue(app::SharedGrn(std::make_shared<const app::GoodsReceivedNote>(*note)))}});
        QVERIFY(form && form->editing());
        // A stored note keeps the order it was made for, so the form offers no button to choose
        // another one while editing.
        QVERIFY(!form->findChild<QPushButton*>("changeOrder"));
        form->save();
        QTest::qWait(50);
        QCOMPARE(f.backend.requestsTo("goods-received-notes/1").size(), 0);
        // The form closes even though nothing was sent: saving without changes ends the edit like
        // any other save.
        QVERIFY(s.top() != form);

        // The first form has closed, so the second part starts afresh from the same stored note.
        auto again = s.open<app::GrnFormView>(app::pages::kGrnFormView,
                                              {{"document", QVariant::fromValue(app::SharedGrn(std::make_shared<const app::GoodsReceivedNote>(*note)))}});
        qobject_cast<QLineEdit*>(again->field("driver_name"))->clear();
        again->save();
        QTRY_COMPARE(f.backend.requestsTo("goods-received-notes/1").size(), 1);
        const Json body = f.backend.requestsTo("goods-received-notes/1").first().json;
        // The key has to be there and hold null. Leaving it out would mean "not changed", and the
        // old name would stay.
        QVERIFY(body.contains("driver_name") && body["driver_name"].is_null());
        // The lines go along although only the driver's name was changed, and the stored reason
        // must come through the form unharmed.
        QCOMPARE(body["items"][0]["rejection_reason"], Json("Damaged"));
    }

    // The note's attachments go under its order.
    void grnAttachGoesToTheOrder() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // The attachment page is recorded instead of opened, so the test can read the arguments it
        // would have been given.
        recordPage(app::pages::kAddEditLibraryItemView);
        f.backend.on("GET", "goods-received-notes/1", CannedResponse::json(grn("draft")));
        Screen s;
        auto view = s.open<app::GrnDetailView>(app::pages::kGrnDetailView, {{"id", 1}});
        QTRY_VERIFY(view->attachButton());
        view->attachButton()->click();
        QTRY_COMPARE(opened().size(), 1);
        // The note itself is number 1, but the page gets the order's kind, its id 2 and its
        // reference. Passing on the note's own id would file the attachment under a different
        // document.
        QCOMPARE(opened().first().args.value("kind").toInt(), int(app::ProcurementDocType::purchaseOrder));
        QCOMPARE(opened().first().args.value("documentId").toLongLong(), 2);
        QCOMPARE(opened().first().args.value("reference").toString(), QString("SMPL-PO-2026-0002"));
    }

    // "Different Supplier" copies for the chosen supplier and opens the
    // copy; "Same Supplier" copies as-is and reloads this request.
    void rfqDuplicateChoices() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        app::SupplierModel chosen;
        chosen.id = 9;
        chosen.name = "Mombasa Traders";
        // Takes the supplier picker's place with a page that hands back supplier 9, so the
        // duplicate can go on without a list to load or a row to click. The supplier is captured
        // by value because the page is created later, on request.
        app::PageFactory::registerPage(app::pages::kSelectSupplierView,
                                       [chosen](const app::PageArgs&) { return new Closer(QVariant::fromValue(chosen)); });
        f.backend.on("GET", "rfqs/1", CannedResponse::json(rfq("sent")));
        f.backend.on("GET", "rfqs/5", CannedResponse::json(rfq("draft")));
        f.backend.on("POST", "rfqs/1/duplicate", CannedResponse::json({{"message", "ok"}, {"id", 5}}));
        Screen s;
        auto view = s.open<app::RfqDetailView>(app::pages::kRfqDetailView, {{"id", 1}});
        QTRY_VERIFY(view->foot());
        // The confirmation comes first and the choice of supplier second. Both presses of
        // Duplicate need this pair in this order.
        app::DialogService::setNextAnswer(true);
        app::DialogService::setNextAnswer(QString("Same Supplier"));
        view->foot()->press("Duplicate");
        // The first load and one reload. The answer names copy 5, but with the same supplier the
        // user stays on this request, which the check on the top page below confirms.
        QTRY_COMPARE(f.backend.requestsTo("rfqs/1").size(), 2);
        QVERIFY(!f.backend.requestsTo("rfqs/1/duplicate").first().json.contains("supplier_id"));
        QCOMPARE(s.top(), view);

        app::DialogService::setNextAnswer(true);
        app::DialogService::setNextAnswer(QString("Different Supplier"));
        view->foot()->press("Duplicate");
        QTRY_COMPARE(f.backend.requestsTo("rfqs/1/duplicate").size(), 2);
        QCOMPARE(f.backend.requestsTo("rfqs/1/duplicate").last().json, Json({{"supplier_id", 9}}));
        QTRY_VERIFY(qobject_cast<app::RfqDetailView*>(s.top()) && s.top() != view);
        QTRY_COMPARE(f.backend.requestsTo("rfqs/5").size(), 1);
        // Still the two from before: opening a copy for another supplier does not reload the
        // original.
        QCOMPARE(f.backend.requestsTo("rfqs/1").size(), 2);
    }

    // A request's lines as order lines.
    void rfqLinesBecomeOrderLines() {
        // The first line has next to nothing set and shows the defaults; the second has its own
        // values, which must win over them.
        QList<app::RfqItem> items;
        app::RfqItem bare;
        bare.businessPriceId = 300;
        bare.description = "Maize";
        items << bare;
        app::RfqItem full;
        full.productName = "Rice";
        full.quantity = 5;
        full.unit = "bags";
        full.sortOrder = 3;
        items << full;
        const Json lines = app::purchasing::orderLinesFromRfq(items);
        // With no product name the description fills in for it, and the missing figures become a
        // quantity of 1, the unit "pcs" and a price and tax of 0. A request holds no agreed price,
        // so the price is left for the order to fill in.
        QCOMPARE(lines[0], Json({{"business_price_id", 300}, {"product_name", "Maize"}, {"description", "Maize"},
                                 {"quantity", 1.0}, {"unit", "pcs"}, {"unit_price", 0.0}, {"tax_rate", 0.0},
                                 {"sort_order", 0}, {"is_section", false}, {"is_note", false}}));
        QCOMPARE(lines[1]["product_name"], Json("Rice"));
        // The fallback works one way only: a missing description stays empty and is not filled
        // from the product's name.
        QCOMPARE(lines[1]["description"], Json(""));
        QCOMPARE(lines[1]["quantity"], Json(5.0));
        QCOMPARE(lines[1]["sort_order"], Json(3));
    }

    // The pickers' requests: the fixed filters, no supplier without one,
    // blanks are no search.
    void pickerRequests_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QVariant>("supplier");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("first");
        // Only sent and completed orders are asked for, the same two statuses in which an order's
        // page offers to receive goods.
        QTest::newRow("orders") << QString(app::pages::kSelectPurchaseOrderView) << QVariant() << "purchase-orders/list"
                                << QByteArray(R"({"business_id":5,"status":"sent,completed","per_page":20})");
        QTest::newRow("requests") << QString(app::pages::kSelectRfqView) << QVariant() << "rfqs/list"
                                  << QByteArray(R"({"business_id":5,"per_page":20})");
        QTest::newRow("one supplier's requests") << QString(app::pages::kSelectRfqView) << QVariant(11) << "rfqs/list"
                                                 << QByteArray(R"({"business_id":5,"supplier_id":11,"per_page":20})");
    }
    void pickerRequests() {
        QFETCH(QString, page);
        QFETCH(QVariant, supplier);
        QFETCH(QString, path);
        QFETCH(QByteArray, first);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", path, CannedResponse::json({{"data", Json::array()}, {"meta", {{"current_page", 1}, {"last_page", 1}}}}));
        Screen s;
        app::PageArgs args;
        // Without a supplier the argument is left out altogether, and the request is then expected
        // to have no "supplier_id" key, not a null or a 0.
        if (supplier.isValid()) args.insert("supplierId", supplier);
        auto picker = s.open<app::PurchasingPicker>(page.toLatin1().constData(), args);
        QVERIFY(picker);
        QTRY_COMPARE(f.backend.requestsTo(path).size(), 1);
        Json sent = f.backend.requestsTo(path).first().json;
        // The page number is taken out, so the rows list only the filters that are fixed.
        sent.erase("page");
        // Both sides are parsed again as plain json, which sorts its keys. The ordered kind also
        // compares the order of keys, which has no meaning to the back end.
        QCOMPARE(nlohmann::json::parse(sent.dump()), nlohmann::json::parse(first.constData()));
        picker->searchField()->setText("   ");
        QTest::keyClick(picker->searchField(), Qt::Key_Return);
        // Return with blanks in the field still asks for the list again. Only the "search" key is
        // left out, so clearing a search brings back the full list.
        QTRY_COMPARE(f.backend.requestsTo(path).size(), 2);
        QVERIFY(!f.backend.requestsTo(path).last().json.contains("search"));
        picker->searchField()->setText(" PO-7 ");
        QTest::keyClick(picker->searchField(), Qt::Key_Return);
        QTRY_COMPARE(f.backend.requestsTo(path).size(), 3);
        // The spaces around the text are cut off before it is sent.
        QCOMPARE(f.backend.requestsTo(path).last().json["search"], Json("PO-7"));
        // The canned list is empty, so the picker has to show its sentence for that, worded for
        // the kind of document it lists.
        QTRY_VERIFY(picker->findChild<QLabel*>("pickerEmpty"));
        QCOMPARE(picker->findChild<QLabel*>("pickerEmpty")->text(),
                 QString(path.startsWith("purchase") ? "No Purchase Orders found" : "No RFQs found"));
    }

    // What a storekeeper sees: the order with its notes, a note, the form.
    void screenshots() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Json o = order("sent");
        o["items"] = Json::array({poLine(1, "Maize flour", 10, 1500, 4), poLine(2, "Rice", 20, 2000)});
        f.backend.on("GET", "purchase-orders/2", CannedResponse::json(o));
        f.backend.on("GET", "goods-received-notes/1", CannedResponse::json(grn("approved")));
        f.backend.on("POST", "goods-received-notes/list",
                     CannedResponse::json({{"data", Json::array({grn("approved")})}, {"meta", {{"current_page", 1}, {"last_page", 1}}}}));
        Screen s("buyer");
        auto view = s.open<app::PurchaseOrderDetailView>(app::pages::kPurchaseOrderDetailView, {{"id", 2}});
        QTRY_VERIFY(view->foot());
        s.shoot("purchasing_po_overview");
        // Counted from 0, tab 2 of an order is "GRNs", after Overview and Items. A change in the
        // order's tabs moves this index.
        view->selectTab(2);
        // The tab loads its list only through a further request, so the picture has to wait until
        // a card is really there.
        QTRY_VERIFY(view->extraTabPage() && view->extraTabPage()->findChild<app::ProcurementDocumentCard*>());
        s.shoot("purchasing_po_grns");
        auto note = s.open<app::GrnDetailView>(app::pages::kGrnDetailView, {{"id", 1}});
        QTRY_VERIFY(note->foot());
        s.shoot("purchasing_grn_detail");
        // The note's page lies on top of the order's. It has to go before the order's button is
        // pressed, so that the form opens from the order as it would for a user.
        app::NavigationService::pop(note);
        QTRY_VERIFY(buttonNamed(view, "receiveGoods"));
        buttonNamed(view, "receiveGoods")->click();
        auto form = qobject_cast<app::GrnFormView*>(s.top());
        QVERIFY(form);
        // A rejected quantity opens the reason block, so the picture shows the form with that part
        // unfolded.
        QTest::keyClicks(form->controls(0).rejected, "2");
        s.shoot("purchasing_grn_form");
    }

    // The embedded lists carry their link in every page request.
    void embeddedListsFilter_data() {
        QTest::addColumn<QString>("page");
        // "arg" is the name the page takes its link by and "key" is the name the request sends it
        // under, for example "rfqId" and "rfq_id". The two are spelled differently, so a row needs
        // both.
        QTest::addColumn<QString>("arg");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("key");
        QTest::newRow("orders of a request") << QString(app::pages::kPurchaseOrdersListView) << "rfqId" << "purchase-orders/list" << "rfq_id";
        QTest::newRow("orders of a listing") << QString(app::pages::kPurchaseOrdersListView) << "businessPriceId" << "purchase-orders/list" << "business_price_id";
        QTest::newRow("notes of an order") << QString(app::pages::kGrnsListView) << "purchaseOrderId" << "goods-received-notes/list" << "purchase_order_id";
        QTest::newRow("notes of a listing") << QString(app::pages::kGrnsListView) << "businessPriceId" << "goods-received-notes/list" << "business_price_id";
        QTest::newRow("requests of a listing") << QString(app::pages::kRfqsListView) << "businessPriceId" << "rfqs/list" << "business_price_id";
    }
    void embeddedListsFilter() {
        QFETCH(QString, page);
        QFETCH(QString, arg);
        QFETCH(QString, path);
        QFETCH(QString, key);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", path, CannedResponse::json({{"data", Json::array()}, {"meta", {{"current_page", 1}, {"last_page", 1}}}}));
        Screen s;
        auto list = s.open<app::ProcurementDocumentList>(page.toLatin1().constData(), {{arg, 42}, {"embedded", true}});
        QVERIFY(list);
        // An embedded list sits inside another document's page and must not offer a button of its
        // own for creating one.
        QVERIFY(!list->createButton());
        QTRY_COMPARE(f.backend.requestsTo(path).size(), 1);
        // The filter has to be in the very first request; otherwise the tab would start with
        // documents that belong to other records.
        QCOMPARE(f.backend.requestsTo(path).first().json[key.toStdString()], Json(42));
    }
};

TAVU_TEST_MAIN(TestPurchasing)
}  // namespace test_purchasing

#include "test_purchasing.moc"
