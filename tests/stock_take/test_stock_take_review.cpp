// A counted stock take as the manager signing it off meets it: the
// adjustments review, the participants and counted items tabs, the report
// and its PDF, against a fake back end on loopback.
#include "auth/auth_world.h"
#include "support/zone_scope.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "documents/document_files.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/lazy_cell_view.h"
#include "pos_mode/models/pos_operator.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "reports/pdf_probe.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "stock_take/stock_take_report.h"
#include "stock_take/ui/stock_take_adjustments_tab.h"
#include "stock_take/ui/stock_take_detail_view.h"
#include "stock_take/ui/stock_take_items_tab.h"
#include "stock_take/ui/stock_take_pages.h"
#include "stock_take/ui/stock_take_participants_tab.h"
#include "stock_take/ui/stock_take_report_view.h"
#include "stock_take/ui/stock_take_review_dialogs.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/toast_recorder.h"
#include "support/qtest_kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QFileInfo>
#include <QPushButton>
#include <QTabBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>

namespace test_stock_take_review {

using namespace app;
using testsupport::AuthWorld;
using testsupport::CannedResponse;
using testsupport::Json;
using testsupport::RecordedRequest;
using testsupport::ToastRecorder;
using testsupport::waitUntil;

namespace {

// The one stock take id behind the canned records. The builders below put it in stock_take_id and
// Desk::stockTakeJson puts it in id, so rows and their stock take agree whichever helper made
// them.
constexpr int kId = 500;

// Parses the shop from JSON as the app would and gives null when the parse yields nothing. Its id
// 7 is the business_id used by stockTakeJson, and the UGX code is the one the report texts expect
// in front of their amounts.
std::shared_ptr<const Business> shop() {
    auto b = Business::fromJson(Json{{"id", 7}, {"name", "Mama Nakato Stores"}, {"is_product", true},
                                     {"currency", {{"id", 1}, {"code", "UGX"}, {"name", "Uganda Shilling"}, {"symbol", "USh"}}},
                                     {"main_business_type", {{"id", 1}, {"name", "Shops"}, {"slug", "shops"}}},
                                     {"modules", Json::array()}});
    return b ? std::make_shared<const Business>(*b) : nullptr;
}

// The three quantities are Json rather than numbers so that a test can send null with Json() or a
// fraction such as 2.6. Variance and value are passed in, not worked out from the other two, so
// callers keep them consistent themselves. Adjustment 1 gets price id 301, product id 201 and the
// name "Item 1". No reason_category is set; a test that needs one adds it to the result.
Json adjustment(int id, const char* status, Json expected, Json counted, Json variance, double value = 0) {
    return {{"id", id}, {"stock_take_id", kId}, {"expected_quantity", expected}, {"counted_quantity", counted},
            {"variance_quantity", variance}, {"variance_value", value}, {"status", status},
            {"business_price", {{"id", 300 + id}, {"price", 1000}, {"product", {{"id", 200 + id}, {"name", "Item " + std::to_string(id)}}}}}};
}

// Carries no variance, so whoever reads it must take it from the two quantities: item(2, 10, 6) is
// a shortage of 4. The price is both the observed and the business price. Without a name the
// product is called "Count 2" after its id, and the PDF test searches for those names.
Json item(int id, Json system, Json counted, double price = 1000, const std::string& name = "") {
    return {{"id", id}, {"stock_take_id", kId}, {"snapshot_quantity", system}, {"counted_quantity", counted},
            {"observed_price", price}, {"sync_id", "s" + std::to_string(id)},
            {"business_price", {{"id", 300 + id}, {"price", price},
                                {"product", {{"id", 200 + id}, {"name", name.empty() ? "Count " + std::to_string(id) : name}}}}}};
}

// One number serves as row id, business_user_id and the nested user's id, so an expected user_id
// of 12 points to one person in the list. The count may be 0, and last_synced_at is null unless
// given.
Json participant(int memberId, const char* name, Json count, Json lastSync = Json()) {
    return {{"id", memberId}, {"stock_take_id", kId}, {"business_user_id", memberId}, {"items_counted", count},
            {"last_synced_at", lastSync}, {"business_user", {{"id", memberId}, {"name", name}}}};
}

// A page of `all` as the back end pages it.
Json pageFrom(const Json& all, const RecordedRequest& r) {
    // A request without paging fields is read as page 1 of fifty rows.
    const int per = r.json.value("per_page", 50), page = r.json.value("page", 1);
    Json data = Json::array();
    // Starts at (page - 1) * per and stops at the page size or at the end of the data. With 110
    // rows at 50 a page, page 3 starts at index 100 and holds 10 rows, while page 4 would start at
    // 150 and be an empty list, not an error.
    for (int i = (page - 1) * per; i < int(all.size()) && int(data.size()) < per; ++i) data.push_back(all[size_t(i)]);
    return {{"data", data}};
}

// One test's whole surroundings: the fake back end, the app's root window and the recorder of
// toasts. Members are destroyed in reverse order, so the window and its pages go while the back
// end in `world` still exists. Keep `world` declared first.
struct Desk {
    AuthWorld world;
    MyApp root;
    ToastRecorder toasts;
    // The business and the acting member are set before any page is pushed, because the tabs
    // decide by that member which actions to offer. The default is a manager with no extra rights.
    // The details route gets a plain answer here; a test that needs a changing one registers its
    // own for the same route, and the later one answers.
    explicit Desk(const QString& role = "manager", const QStringList& perms = {}) {
        registerStockTakePages();
        testsupport::FakeConnectivity::instance().set(true, false);
        root.holder<EntityManagement>()->editBusinessModel(shop(), false);
        root.holder<EntityManagement>()->editBusinessUserModel(testsupport::member(role, perms), false);
        root.resize(720, 900);
        root.show();
        world.backend.on("POST", "stock_takes/details",
                         CannedResponse::json({{"stock_take", stockTakeJson("pending_approval")}}));
    }
    // Each call makes a fresh record, so a test can add fields such as pending_adjustments without
    // touching another's. The two times give the report its range, Mar 28 to Mar 31, 2026.
    static Json stockTakeJson(const char* status) {
        return {{"id", kId}, {"business_id", 7}, {"name", "Quarter end"}, {"status", status},
                {"started_at", "2026-03-28T06:00:00Z"}, {"completed_at", "2026-03-31T15:00:00Z"}};
    }
    // The parse result is dereferenced unchecked, so stockTakeJson must keep whatever
    // StockTake::fromJson needs to succeed.
    static StockTake stockTake(const char* status = "pending_approval") { return *StockTake::fromJson(stockTakeJson(status)); }
    template <typename T>
    T* push(T* page) {
        // Pages go on the navigation of the stack's first page. The wait matters because tests go
        // on to measure scroll bars and visible labels, which need a shown page. Its result is not
        // checked here, so a page that never appears shows up in the caller's own checks.
        NavigationService::push(root.pageStack()->at(0), page);
        waitUntil([&] { return page->isVisible(); });
        return page;
    }
    // Requests come back in the order they were made, which tests rely on when they take first()
    // or compare page numbers by index.
    QList<RecordedRequest> sent(const char* route) const { return world.backend.requestsTo(route); }
};

QPushButton* button(QWidget* in, const QString& name) { return in ? in->findChild<QPushButton*>(name) : nullptr; }

// The tab's own pages of the list (fifty a page), apart from the read of
// every adjustment that its counts come from.
QList<RecordedRequest> pageReads(const Desk& d) {
    // Both kinds of read use one route and are told apart by per_page alone. If the counts were
    // ever read at kPageSize, they would be taken for pages and the callers' expected numbers
    // would be off.
    QList<RecordedRequest> out;
    for (const auto& r : d.sent("stock_take_adjustments/list"))
        if (r.json.value("per_page", 0) == StockTakeAdjustmentsTab::kPageSize) out << r;
    return out;
}

// The order is fixed: pending, approved, rejected, all. A chip that does not exist gives a null
// string instead of being left out, so the list keeps four entries and a failed comparison points
// at the right chip.
QStringList chipTexts(QWidget* tab) {
    QStringList out;
    for (const char* chip : {"chip_pending", "chip_approved", "chip_rejected", "chip_all"})
        out << (button(tab, chip) ? button(tab, chip)->text() : QString());
    return out;
}

QStringList labelTexts(QWidget* in, const QString& name) {
    // Widgets added to a shown layout appear on the next turn.
    QCoreApplication::processEvents();
    // isVisibleTo(in) asks whether a label would show if `in` itself were shown. That lets a test
    // read a page that another page now covers, as the failed-list test does with three pages
    // pushed one over the other.
    QStringList out;
    for (auto* l : in->findChildren<QLabel*>(name))
        if (l->isVisibleTo(in)) out << l->text();
    return out;
}

// Setting the value may start a request for the next page; running the event loop once lets the
// tab react before the caller goes on.
void scrollToEnd(QScrollBar* bar) {
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
}

}  // namespace

// A test that needs screens builds its own Desk, so requests, toasts and widgets do not carry over
// from one to the next. The slots ending in _data feed rows to the test of the same name, which
// then runs once for each row.
class TestStockTakeReview : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row. Answers and asked questions
    // are kept in DialogService itself, outside any Desk, so an answer left unused by one test
    // would otherwise reply to a dialog in the next.
    void init() {
        DialogService::clearAnswers();
        DialogService::clearAsked();
    }
    void adjustmentsPageByScrollAndKeepRowsOnAFailedPage();
    void adjustmentCardFigures_data();
    void adjustmentCardFigures();
    void reviewBodies_data();
    void reviewBodies();
    void modifyKeepsTheDialogForABadQuantityAndSendsOnce();
    void anUnsuccessfulAnswerShowsItsMessageAndChangesNothing();
    void reviewButtonsFollowTheActingPerson_data();
    void reviewButtonsFollowTheActingPerson();
    void approveAllAndApply();
    void theOverviewFollowsApproveAll();
    void participantsSharesMedalsAndSync();
    void aDuplicatePickSendsNothing();
    void aFailedListIsAnErrorNotAnEmptyTab();
    void countedItemsFiguresPagingAndDetails();
    void reportReadsEveryPage_data();
    void reportReadsEveryPage();
    void reportStatisticsFromAdjustmentsAndEqualValues();
    void reportPdfPages_data();
    void reportPdfPages();
    void reportExportsThroughTheScreen();
};

// ---------------------------------------------------------------- adjustments

void TestStockTakeReview::adjustmentsPageByScrollAndKeepRowsOnAFailedPage() {
    Desk d;
    Json all = Json::array();
    // Fifty rows fill page 1 exactly. A full page cannot tell the tab whether more follow, so
    // hasMore must stay true until page 2 comes back empty.
    for (int i = 1; i <= 50; ++i) all.push_back(adjustment(i, "pending", 10, 12, 2, 2000));
    int page2 = 0;
    // Only requests for page 2 move the counter, so page2 says how many tries reached the back
    // end. The lambda captures locals by reference, which holds because the Desk's work ends with
    // this function.
    d.world.backend.on("POST", "stock_take_adjustments/list", [&](const RecordedRequest& r) {
        if (r.json.value("page", 1) == 1) return CannedResponse::json(pageFrom(all, r));
        // The first try of page 2 fails, the retry finds the end.
        CannedResponse c = ++page2 == 1 ? CannedResponse::json({{"message", "Server Error"}}, 500)
                                        : CannedResponse::json({{"data", Json::array()}});
        // The delay keeps page 2 on its way while the scroll steps below run. With an instant
        // answer, a tab that asked again on each scroll could go unnoticed.
        c.delayMs = 80;
        return c;
    });
    // The empty second argument is the callback told of changes; approveAllAndApply passes a real
    // one and counts its calls.
    auto tab = d.push(new StockTakeAdjustmentsTab(Desk::stockTake(), {}));
    QVERIFY(waitUntil([&] { return !tab->isLoading() && tab->list(); }));
    QCOMPARE(tab->adjustments().size(), 50);
    QVERIFY(tab->hasMore());
    QVERIFY(tab->findChild<QWidget*>("moreProgress"));
    // Taken through pageReads because the read behind the chip counts uses the same route and
    // could be the first to arrive.
    const auto first = pageReads(d).first().json;
    QCOMPARE(first["per_page"], Json(50));
    QCOMPARE(first["status"], Json("pending"));
    // The range exists only once the cards are laid out. Before that the maximum is 0 and setting
    // the bar to its end would not move it, so no page would be asked for.
    QVERIFY(waitUntil([&] { return tab->list()->verticalScrollBar()->maximum() > 0; }));
    // Scrolling about the end asks page 2 once while it is on its way.
    for (int i = 0; i < 4; ++i) {
        // Four different positions, the end and then 30, 60 and 90 above it, so that each step
        // really changes the value and gives the tab another chance to ask.
        tab->list()->verticalScrollBar()->setValue(tab->list()->verticalScrollBar()->maximum() - i * 30);
        QCoreApplication::processEvents();
    }
    // Both halves are needed: the counter rises when the request arrives, but its answer leaves 80
    // ms later, and the tab is done only after that.
    QVERIFY(waitUntil([&] { return page2 == 1 && !tab->isLoadingMore(); }));
    QCOMPARE(pageReads(d).size(), 2);
    QCOMPARE(pageReads(d)[1].json["page"], Json(2));
    // The failure keeps page 1 and offers Retry, never the end of the list.
    QVERIFY(waitUntil([&] { return tab->findChild<QWidget*>("loadMoreError") != nullptr; }));
    QCOMPARE(tab->adjustments().size(), 50);
    QVERIFY(tab->hasMore());
    // The rows stay as cards on the screen as well as in adjustments(), so the error is shown
    // along with them, not in their place.
    QCOMPARE(tab->findChildren<QWidget*>("adjustmentCard").size(), 50);
    QVERIFY(tab->grab().save(testsupport::screenshotPath("stock_take_adjustments_more_failed")));
    button(tab, "retryMoreButton")->click();
    QVERIFY(waitUntil([&] { return page2 == 2 && !tab->isLoadingMore(); }));
    // The retry answers with an empty page. That, unlike the failure before it, is the end of the
    // list and turns hasMore off.
    QVERIFY(waitUntil([&] { return !tab->hasMore(); }));
    QVERIFY(!tab->findChild<QWidget*>("moreProgress"));
    QCOMPARE(pageReads(d).size(), 3);
    // A further scroll asks nothing more.
    scrollToEnd(tab->list()->verticalScrollBar());
    // That something is not sent can only be checked after giving it time to arrive; compared at
    // once, the count would still be 3 even if a request were on its way.
    QTest::qWait(50);
    QCOMPARE(pageReads(d).size(), 3);
}

// Figures are shown as whole numbers: a variance of 2.6 becomes "+3", -2.4 becomes "-2" and an
// expected 10.4 becomes "10". Green and the plus sign belong to variances above zero, so zero is a
// bare "0" in red.
void TestStockTakeReview::adjustmentCardFigures_data() {
    QTest::addColumn<Json>("variance");
    QTest::addColumn<Json>("expected");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("green");
    QTest::addColumn<QString>("expectedText");
    QTest::newRow("2.6 rounds up") << Json(2.6) << Json(10) << "+3" << true << "10";
    QTest::newRow("-2.4") << Json(-2.4) << Json(10.4) << "-2" << false << "10";
    QTest::newRow("zero is red") << Json(0) << Json(5) << "0" << false << "5";
    // The two absent values differ on purpose: a null variance reads as 0, while a null expected
    // quantity shows N/A, since 0 would claim that nothing was expected.
    QTest::newRow("absent is 0, no expected") << Json() << Json() << "0" << false << "N/A";
}

void TestStockTakeReview::adjustmentCardFigures() {
    QFETCH(Json, variance);
    QFETCH(Json, expected);
    QFETCH(QString, shown);
    QFETCH(bool, green);
    QFETCH(QString, expectedText);
    Desk d;
    d.world.backend.on("POST", "stock_take_adjustments/list",
                       CannedResponse::json({{"data", Json::array({adjustment(1, "pending", expected, 12, variance)})}}));
    auto tab = d.push(new StockTakeAdjustmentsTab(Desk::stockTake(), {}));
    QVERIFY(waitUntil([&] { return !tab->isLoading() && tab->findChild<QWidget*>("adjustmentCard"); }));
    auto card = tab->findChild<QWidget*>("adjustmentCard");
    auto v = card->findChild<QLabel*>("varianceValue");
    QCOMPARE(v->text(), shown);
    // The colour is looked for as text in the label's style sheet, so these hex strings have to
    // match the tab's spelling of them.
    QVERIFY(v->styleSheet().contains(green ? "#4caf50" : "#f44336"));
    QCOMPARE(card->findChild<QLabel*>("expectedValue")->text(), expectedText);
    QCOMPARE(card->findChild<QLabel*>("countedValue")->text(), QString("12"));
}

// The rows pin down which keys are sent. Approve and modify send `reason` even when it is empty;
// reject leaves it out when the notes are blank. Notes are trimmed, so "  shelf  " goes out as
// "shelf". reason_category is sent only when one was picked.
void TestStockTakeReview::reviewBodies_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QVariantMap>("answer");
    QTest::addColumn<QString>("route");
    QTest::addColumn<Json>("body");
    QTest::addColumn<QString>("toast");
    QTest::newRow("approve with nothing filled") << "approve" << QVariantMap{{"notes", ""}} << "stock_take_adjustments/approve"
                                                 << Json{{"adjustment_id", 1}, {"reason", ""}} << "Adjustment approved";
    QTest::newRow("approve with a reason") << "approve" << QVariantMap{{"notes", "  shelf  "}, {"category", "damage"}}
                                           << "stock_take_adjustments/approve"
                                           << Json{{"adjustment_id", 1}, {"reason", "shelf"}, {"reason_category", "damage"}}
                                           << "Adjustment approved";
    QTest::newRow("blank reject notes are none") << "reject" << QVariantMap{{"notes", "   "}} << "stock_take_adjustments/reject"
                                                 << Json{{"adjustment_id", 1}} << "Adjustment rejected";
    // The quantity comes from the prepared answer and not from the typed field, and the tab passes
    // a negative number on as it is.
    QTest::newRow("modify to a negative quantity") << "modify" << QVariantMap{{"quantity", -3.0}, {"notes", ""}}
                                                   << "stock_take_adjustments/modify"
                                                   << Json{{"adjustment_id", 1}, {"new_quantity", -3.0}, {"reason", ""}}
                                                   << "Adjustment modified and approved";
}

void TestStockTakeReview::reviewBodies() {
    QFETCH(QString, action);
    QFETCH(QVariantMap, answer);
    QFETCH(QString, route);
    QFETCH(Json, body);
    QFETCH(QString, toast);
    Desk d;
    d.world.backend.on("POST", "stock_take_adjustments/list",
                       CannedResponse::json({{"data", Json::array({adjustment(1, "pending", 10, 12, 2)})}}));
    // Registered under the row's own route, so an action that called a different one would never
    // reach this answer or its success toast.
    d.world.backend.on("POST", route, CannedResponse::json({{"success", true}, {"message", "Done"}}));
    auto tab = d.push(new StockTakeAdjustmentsTab(Desk::stockTake(), {}));
    QVERIFY(waitUntil([&] { return !tab->isLoading() && !tab->adjustments().isEmpty(); }));
    // Must come before the click: the form is then answered with this map instead of waiting for
    // someone to fill it in.
    DialogService::setNextAnswer(answer);
    // The action column doubles as the start of the button's object name: "approve" finds
    // approveButton.
    QPushButton* b = button(tab, action + "Button");
    QVERIFY(b);
    b->click();
    QVERIFY(waitUntil([&] { return d.toasts.has(ToastKind::Success, toast); }));
    const auto sent = d.sent(route.toUtf8().constData());
    QCOMPARE(sent.size(), 1);
    // The whole body is compared, not single keys, so a field sent without need fails as surely as
    // one left out.
    QCOMPARE(sent.first().json, body);
    QCOMPARE(DialogService::asked().first().kind, QString("form"));
    // The first page is read again.
    QVERIFY(waitUntil([&] { return pageReads(d).size() == 2; }));
}

// No answer is prepared for the first part, so the real form opens and is driven through its own
// fields. The rest of the test shows that one decision gives one request, first inside the form
// and then on the card.
void TestStockTakeReview::modifyKeepsTheDialogForABadQuantityAndSendsOnce() {
    Desk d;
    d.world.backend.on("POST", "stock_take_adjustments/list",
                       CannedResponse::json({{"data", Json::array({adjustment(1, "pending", 10, 12.4, 2.4)})}}));
    d.world.backend.on("POST", "stock_take_adjustments/modify", [](const RecordedRequest&) {
        CannedResponse c = CannedResponse::json({{"success", true}});
        c.delayMs = 150;
        return c;
    });
    auto tab = d.push(new StockTakeAdjustmentsTab(Desk::stockTake(), {}));
    QVERIFY(waitUntil([&] { return !tab->isLoading() && !tab->adjustments().isEmpty(); }));
    button(tab, "modifyButton")->click();
    AdjustmentReviewDialog* dialog = nullptr;
    // The pointer is set inside the condition, since the form appears only some turns of the event
    // loop after the click, and it is used again below once the wait succeeds.
    QVERIFY(waitUntil([&] { return (dialog = d.root.findChild<AdjustmentReviewDialog*>()) && dialog->isVisible(); }));
    // The field starts from the counted quantity as a whole number, 12.4 giving 12, which fits the
    // rule that only whole counts are accepted.
    QCOMPARE(dialog->quantityField()->text(), QString("12"));
    QVERIFY(d.root.grab().save(testsupport::screenshotPath("stock_take_adjustments_modify_dialog")));
    // Beyond empty, blank and plain text, the list holds input that a looser number parse might
    // let through: "11.5" is a fraction and "1e3" is an exponent form. Each must leave the form
    // open with its button usable, so the entry can be corrected.
    for (const char* bad : {"", "  ", "abc", "1,5x", "11.5", "1e3"}) {  // a count of whole items
        dialog->quantityField()->setText(bad);
        dialog->confirmButton()->click();
        QVERIFY(d.toasts.has(ToastKind::Error, "Invalid quantity"));
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->confirmButton()->isEnabled());
    }
    QTest::qWait(30);
    QVERIFY(d.sent("stock_take_adjustments/modify").isEmpty());
    // Spaces around the number are tolerated, and so are those around the notes: the request
    // carries 11 and "recounted".
    dialog->quantityField()->setText(" 11 ");
    dialog->notesField()->setPlainText("  recounted  ");
    // The first click may delete the form. QPointer turns null when that happens, so the second
    // press is made only on a form that still exists.
    QPointer<AdjustmentReviewDialog> gone(dialog);
    dialog->confirmButton()->click();
    if (gone) dialog->confirmButton()->click();  // a double press
    QVERIFY(waitUntil([&] { return d.toasts.has(ToastKind::Success, "Adjustment modified and approved"); }));
    // One request although the button was pressed twice; the 150 ms answer leaves time for a
    // second one to have been sent.
    QCOMPARE(d.sent("stock_take_adjustments/modify").size(), 1);
    QCOMPARE(d.sent("stock_take_adjustments/modify").first().json,
             (Json{{"adjustment_id", 1}, {"new_quantity", 11.0}, {"reason", "recounted"}}));
    // Pressing the card's button again while an answer is awaited sends nothing either.
    DialogService::setNextAnswer(QVariantMap{{"notes", ""}});
    // Set a second time so that the second call below would find an answer too. What holds it back
    // must then be the tab itself, not a form waiting for input. An answer left over is cleared by
    // init.
    DialogService::setNextAnswer(QVariantMap{{"notes", ""}});
    d.world.backend.on("POST", "stock_take_adjustments/approve", [](const RecordedRequest&) {
        CannedResponse c = CannedResponse::json({{"success", true}});
        // Keeps the first approval unanswered while the second call is made.
        c.delayMs = 200;
        return c;
    });
    // The list is read again after the modify, which rebuilds the card, and the button has to be
    // back and enabled before the next action starts.
    QVERIFY(waitUntil([&] { return button(tab, "approveButton") && button(tab, "approveButton")->isEnabled(); }));
    // A copy, not a reference: the list is replaced when it is read again after an approval, and a
    // reference into it would then be left hanging.
    const StockTakeAdjustment a = tab->adjustments().first();
    tab->approveAdjustment(a);
    tab->approveAdjustment(a);
    QVERIFY(waitUntil([&] { return d.toasts.has(ToastKind::Success, "Adjustment approved"); }));
    QCOMPARE(d.sent("stock_take_adjustments/approve").size(), 1);
}

// The back end can refuse inside a normal answer by sending success false. Such a body must be
// treated as a failure: its message is shown as an error, the list is not read again and the card
// can be used again.
void TestStockTakeReview::anUnsuccessfulAnswerShowsItsMessageAndChangesNothing() {
    Desk d;
    d.world.backend.on("POST", "stock_take_adjustments/list",
                       CannedResponse::json({{"data", Json::array({adjustment(1, "pending", 10, 12, 2)})}}));
    d.world.backend.on("POST", "stock_take_adjustments/approve",
                       CannedResponse::json({{"success", false}, {"message", "This adjustment was already reviewed"}}));
    auto tab = d.push(new StockTakeAdjustmentsTab(Desk::stockTake(), {}));
    QVERIFY(waitUntil([&] { return !tab->isLoading() && !tab->adjustments().isEmpty(); }));
    DialogService::setNextAnswer(QVariantMap{{"notes", ""}});
    button(tab, "approveButton")->click();
    QVERIFY(waitUntil([&] { return d.toasts.has(ToastKind::Error, "This adjustment was already reviewed"); }));
    QVERIFY(!d.toasts.has(ToastKind::Success, "Adjustment approved"));
    QTest::qWait(50);
    // Still the single read from opening the tab; a successful action would have made it two, as
    // reviewBodies expects.
    QCOMPARE(pageReads(d).size(), 1);
    QCOMPARE(tab->adjustments().first().status, std::optional<QString>("pending"));
    QVERIFY(button(tab, "approveButton")->isEnabled());
}

// Who may decide on adjustments depends on the member's role or on the single right
// can_approve_stock_take_adjustments. The last row shows that an operator signed in at the till
// takes the member's place: a cashier on a manager's desk gets the cashier's rights.
void TestStockTakeReview::reviewButtonsFollowTheActingPerson_data() {
    QTest::addColumn<QString>("memberRole");
    QTest::addColumn<QStringList>("perms");
    QTest::addColumn<bool>("cashierOperator");
    QTest::addColumn<bool>("reviews");
    QTest::newRow("manager") << "manager" << QStringList{} << false << true;
    QTest::newRow("member with the right") << "sales" << QStringList{"can_approve_stock_take_adjustments"} << false << true;
    QTest::newRow("cashier member") << "cashier" << QStringList{"can_make_sale"} << false << false;
    QTest::newRow("cashier operator on a manager's desk") << "manager" << QStringList{} << true << false;
}

void TestStockTakeReview::reviewButtonsFollowTheActingPerson() {
    QFETCH(QString, memberRole);
    QFETCH(QStringList, perms);
    QFETCH(bool, cashierOperator);
    QFETCH(bool, reviews);
    Desk d(memberRole, perms);
    auto* session = d.root.holder<PosSessionProvider>();
    if (cashierOperator) {
        PosOperator op;
        op.operatorName = "Till";
        op.serverId = 44;
        op.roleSlug = "cashier";
        op.permissions = {"can_make_sale"};
        session->loginWithOperator(op);
    }
    // Runs on every way out, including a failed check and the early return for those who may
    // decide, so an operator does not stay signed in for later tests. It is declared after the
    // Desk and therefore runs first, while the session still exists.
    const auto guard = qScopeGuard([session] { session->logout(); });
    d.world.backend.on("POST", "stock_take_adjustments/list",
                       CannedResponse::json({{"data", Json::array({adjustment(1, "pending", 10, 12, 2), adjustment(2, "approved", 5, 4, -1)})}}));
    auto tab = d.push(new StockTakeAdjustmentsTab(Desk::stockTake(), {}));
    // The tab opens on pending adjustments; the approved one belongs to the wider filter.
    tab->setFilter("all");
    QVERIFY(waitUntil([&] { return !tab->isLoading() && tab->adjustments().size() == 2; }));
    // The buttons must be absent, not just disabled or hidden, for someone without the right. The
    // button's name is the failure message, since the loop alone would not tell which one was
    // wrong.
    for (const char* name : {"approveButton", "modifyButton", "rejectButton", "approveAllButton", "applyButton"})
        QVERIFY2((button(tab, name) != nullptr) == reviews, name);
    // The banner is the same for everybody; only the actions depend on the person.
    QCOMPARE(labelTexts(tab, "bannerText"), QStringList{"1 pending, 1 approved"});
    if (reviews) {
        QCOMPARE(button(tab, "applyButton")->text(), QString("Apply 1 Adjustments to Inventory"));
        return;
    }
    // With no buttons to press, the methods are called directly. Each has to check the right by
    // itself and say so before any dialog opens, which is why nothing may have been asked.
    tab->approveAdjustment(tab->adjustments().first());
    tab->applyAdjustments();
    QVERIFY(d.toasts.has(ToastKind::Error, "You don't have permission to approve adjustments"));
    QVERIFY(d.toasts.has(ToastKind::Error, "You don't have permission to apply adjustments"));
    QVERIFY(DialogService::asked().isEmpty());
}

void TestStockTakeReview::approveAllAndApply() {
    Desk d;
    // `rows` plays the back end's stored data: the list handler reads it and approve_all changes
    // it, so a later read shows what the approval did. The third row is "modified", which counts
    // as approved.
    Json rows = Json::array({adjustment(1, "pending", 10, 12, 2), adjustment(2, "pending", 5, 4, -1), adjustment(3, "modified", 5, 6, 1)});
    // A request without a status gets every row; the tab's counts depend on that. Asking for
    // "approved" also brings the modified ones, just as the chip counts them.
    d.world.backend.on("POST", "stock_take_adjustments/list", [&](const RecordedRequest& r) {
        Json data = Json::array();
        for (const Json& a : rows)
            if (!r.json.contains("status") || a["status"] == r.json["status"] ||
                (r.json["status"] == "approved" && a["status"] == "modified"))
                data.push_back(a);
        return CannedResponse::json({{"data", data}});
    });
    d.world.backend.on("POST", "stock_take_adjustments/approve_all", [&](const RecordedRequest&) {
        for (Json& a : rows)
            if (a["status"] == "pending") a["status"] = "approved";
        return CannedResponse::json({{"success", true}, {"approved_count", 2}});
    });
    // A refusal in another shape than success false: here "status" is "error". The tab has to
    // recognise this one as well.
    d.world.backend.on("POST", "stock_take_adjustments/apply", CannedResponse::json({{"status", "error"}, {"message", "Inventory is locked"}}));
    int changed = 0;
    // The callback stands in for the details screen and counts how often it is told to read the
    // stock take again.
    auto tab = d.push(new StockTakeAdjustmentsTab(Desk::stockTake(), [&] { ++changed; }));
    QVERIFY(waitUntil([&] { return !tab->isLoading() && tab->adjustments().size() == 2; }));
    // Under "pending" only the pending ones are listed, but the chips and the
    // apply bar count every adjustment of the stock take.
    QCOMPARE(chipTexts(tab), (QStringList{"Pending (2)", "Approved (1)", "Rejected (0)", "All (3)"}));
    // The number is what can be applied now, one modified adjustment, and not the two rows on the
    // screen.
    QCOMPARE(button(tab, "applyButton")->text(), QString("Apply 1 Adjustments to Inventory"));
    QVERIFY(tab->grab().save(testsupport::screenshotPath("stock_take_adjustments_pending")));
    DialogService::setNextAnswer(true);
    button(tab, "approveAllButton")->click();
    QVERIFY(waitUntil([&] { return d.toasts.has(ToastKind::Success, "Approved 2 adjustments"); }));
    // The question names the 2 pending ones, not all 3.
    QCOMPARE(DialogService::asked().first().text, QString("This will approve all 2 pending adjustments. Continue?"));
    // The filter is still "pending", so the reload after the approval finds nothing and the empty
    // view takes over.
    QVERIFY(waitUntil([&] { return !tab->isLoading() && tab->adjustments().isEmpty(); }));
    QCOMPARE(labelTexts(tab, "emptyTitle"), QStringList{"No pending adjustments"});
    // The approval shows in the counts, and the details screen reads the
    // stock take again for its overview.
    QCOMPARE(chipTexts(tab), (QStringList{"Pending (0)", "Approved (3)", "Rejected (0)", "All (3)"}));
    QCOMPARE(labelTexts(tab, "bannerText"), QStringList{"0 pending, 3 approved"});
    QCOMPARE(button(tab, "applyButton")->text(), QString("Apply 3 Adjustments to Inventory"));
    // Approving counts as a change to the stock take, so the callback runs once for the whole
    // batch, not once for each adjustment.
    QVERIFY(waitUntil([&] { return changed == 1; }));
    QVERIFY(tab->grab().save(testsupport::screenshotPath("stock_take_adjustments_after_approve_all")));
    // The empty view's texts keep the height their lines need: nothing cut.
    for (const char* name : {"emptyTitle", "emptyText"}) {
        auto l = tab->findChild<QLabel*>(name);
        // heightForWidth gives the height the wrapped text needs at the label's present width;
        // anything less would cut a line.
        QVERIFY2(l && l->height() >= l->heightForWidth(l->width()), name);
    }
    button(tab, "chip_all")->click();
    QVERIFY(waitUntil([&] { return !tab->isLoading() && tab->adjustments().size() == 3; }));
    QCOMPARE(button(tab, "applyButton")->text(), QString("Apply 3 Adjustments to Inventory"));
    // The confirmation as drawn: the text, then the amber warning box; Cancel sends nothing.
    DialogService::clearAsked();
    // No answer is prepared this time, so the actual dialog is drawn and its parts can be looked
    // at.
    button(tab, "applyButton")->click();
    QWidget* dialog = nullptr;
    QVERIFY(waitUntil([&] { return (dialog = d.root.findChild<QWidget*>("confirmDialog")) && dialog->isVisible(); }));
    QCOMPARE(DialogService::asked().last().title, QString("Apply Adjustments"));
    QCOMPARE(dialog->findChild<QLabel*>("confirmDialogText")->text(),
             QString("This will update inventory levels based on approved adjustments."));
    QWidget* warning = dialog->findChild<QWidget*>("confirmDialogWarning");
    QVERIFY(warning && warning->isVisible());
    QLabel* warningText = warning->findChild<QLabel*>("confirmDialogWarningText");
    QCOMPARE(warningText->text(), QString("This action cannot be undone."));
    QVERIFY(warningText->font().bold());
    // The colour is read 3 pixels from the left edge at half height, to catch the box's background
    // and not its text.
    QCOMPARE(warning->grab().toImage().pixelColor(3, warning->height() / 2), QColor(0xFF, 0xF8, 0xE1));
    QVERIFY(d.root.grab().save(testsupport::screenshotPath("stock_take_apply_confirmation")));
    QTest::mouseClick(dialog->findChild<QPushButton*>("confirmDialogCancel"), Qt::LeftButton);
    // Closing may either delete the dialog or just hide it, so both count as gone.
    QVERIFY(waitUntil([&] { auto c = d.root.findChild<QWidget*>("confirmDialog"); return !c || !c->isVisible(); }));
    QTest::qWait(50);
    QCOMPARE(d.sent("stock_take_adjustments/apply").size(), 0);
    // A refused apply shows the back end's message and keeps the list.
    DialogService::setNextAnswer(true);
    button(tab, "applyButton")->click();
    QVERIFY(waitUntil([&] { return d.toasts.has(ToastKind::Error, "Inventory is locked"); }));
    QTest::qWait(30);
    // A refused apply changed nothing, so the callback was not run again.
    QCOMPARE(changed, 1);
    // Takes the place of the refusing answer for the same route; from here on the back end
    // accepts.
    d.world.backend.on("POST", "stock_take_adjustments/apply", CannedResponse::json({{"success", true}, {"applied_count", 3}}));
    DialogService::setNextAnswer(true);
    button(tab, "applyButton")->click();
    QVERIFY(waitUntil([&] { return d.toasts.has(ToastKind::Success, "Applied 3 adjustments to inventory"); }));
    QVERIFY(waitUntil([&] { return changed == 2; }));
    // The refused and the accepted one. The cancelled dialog added none.
    QCOMPARE(d.sent("stock_take_adjustments/apply").size(), 2);
}

// "Approve All" on the details screen's tab: the overview's banner, read
// from the stock take again, no longer asks for the approval just given.
void TestStockTakeReview::theOverviewFollowsApproveAll() {
    Desk d;
    Json rows = Json::array({adjustment(1, "pending", 10, 12, 2), adjustment(2, "pending", 5, 4, -1)});
    // Replaces the Desk's plain answer. pending_adjustments is counted from `rows` at each
    // request, so the banner can change only if the record is really read again after the
    // approval.
    d.world.backend.on("POST", "stock_takes/details", [&](const RecordedRequest&) {
        Json st = Desk::stockTakeJson("pending_approval");
        int pending = 0;
        for (const Json& a : rows) pending += a["status"] == "pending" ? 1 : 0;
        st["pending_adjustments"] = pending;
        return CannedResponse::json({{"stock_take", st}});
    });
    d.world.backend.on("POST", "stock_take_adjustments/list", [&](const RecordedRequest& r) {
        Json data = Json::array();
        for (const Json& a : rows)
            if (!r.json.contains("status") || a["status"] == r.json["status"]) data.push_back(a);
        return CannedResponse::json({{"data", data}});
    });
    d.world.backend.on("POST", "stock_take_adjustments/approve_all", [&](const RecordedRequest&) {
        for (Json& a : rows) a["status"] = "approved";
        return CannedResponse::json({{"success", true}, {"approved_count", 2}});
    });
    auto view = d.push(new StockTakeDetailView(Desk::stockTake()));
    // Looks through all labels for the exact text, since only the wording matters here. Labels on
    // a tab that is not in front do not count as visible, so this is true only while the overview
    // is showing.
    auto bannerSays = [&](const QString& text) {
        QCoreApplication::processEvents();
        for (auto* l : view->findChildren<QLabel*>())
            if (l->isVisibleTo(view) && l->text() == text) return true;
        return false;
    };
    QVERIFY(waitUntil([&] { return !view->isLoading() && bannerSays("2 adjustments need approval"); }));
    // Index 2 is the adjustments tab and 0 the overview. The tab's widget is looked for inside the
    // wait, as it may not exist until it is first chosen.
    view->tabBar()->setCurrentIndex(2);
    StockTakeAdjustmentsTab* tab = nullptr;
    QVERIFY(waitUntil([&] { return (tab = view->findChild<StockTakeAdjustmentsTab*>()) && !tab->isLoading() && button(tab, "approveAllButton"); }));
    DialogService::setNextAnswer(true);
    button(tab, "approveAllButton")->click();
    QVERIFY(waitUntil([&] { return d.toasts.has(ToastKind::Success, "Approved 2 adjustments"); }));
    // Two reads of the record: one when the screen opened and one set off by the approval.
    QVERIFY(waitUntil([&] { return d.sent("stock_takes/details").size() == 2 && !view->isLoading(); }));
    QVERIFY(waitUntil([&] { return !tab->isLoading() && chipTexts(tab).first() == "Pending (0)"; }));
    QCOMPARE(chipTexts(tab), (QStringList{"Pending (0)", "Approved (2)", "Rejected (0)", "All (2)"}));
    QVERIFY(tab->isVisible());  // the tab stays in place while the record is read again
    view->tabBar()->setCurrentIndex(0);
    QVERIFY(waitUntil([&] { return bannerSays("0 adjustments need approval"); }));
    QVERIFY(view->grab().save(testsupport::screenshotPath("stock_take_details_after_approve_all")));
}

// ---------------------------------------------------------------- participants

void TestStockTakeReview::participantsSharesMedalsAndSync() {

    // Its times are shown in the shop's zone.

    testsupport::ZoneScope kampala("Africa/Kampala");
    Desk d;
    // Twenty items in all, ten each for the first two. The fourth entry has neither a user nor a
    // count, to show that such a row is still listed, as "Unknown" with a share of 0.0%.
    d.world.backend.on("POST", "stock_take_participants/list",
                       CannedResponse::json({{"data", Json::array({participant(11, "Sam Owner", 10, "2026-01-05T10:00:00Z"),
                                                                   participant(12, "Grace Atim", 10), participant(13, "Joel Okello", 0),
                                                                   {{"id", 14}, {"stock_take_id", kId}, {"business_user_id", 14}}})}}));
    auto tab = d.push(new StockTakeParticipantsTab(Desk::stockTake("in_progress")));
    QVERIFY(waitUntil([&] { return !tab->isLoading() && tab->participants().size() == 4; }));
    QCOMPARE(labelTexts(tab, "share"), (QStringList{"50.0%", "50.0%", "0.0%", "0.0%"}));
    QVERIFY(tab->findChild<QWidget*>("medal0"));
    QVERIFY(tab->findChild<QWidget*>("medal1"));
    // The third place stays without a medal because Joel counted nothing; a medal needs a count
    // above zero, not just a rank.
    QVERIFY(!tab->findChild<QWidget*>("medal2"));
    // Sam and Grace are level at ten, and the one listed first is named.
    QCOMPARE(labelTexts(tab, "topPerformer"), QStringList{"Sam Owner"});
    QCOMPARE(labelTexts(tab, "participantName").last(), QString("Unknown"));
    // "...Z" is shown in this computer's time (the test runs in Kampala, UTC+3).
    QCOMPARE(labelTexts(tab, "lastSync"), QStringList{"Last sync: Jan 5, 1:00 PM"});
    QCOMPARE(tab->findChildren<QPushButton*>("removeParticipant").size(), 4);
    QVERIFY(tab->grab().save(testsupport::screenshotPath("stock_take_participants")));
    // Removing asks first, then sends the member's id.
    d.world.backend.on("POST", "stock_take_participants/remove", CannedResponse::json({{"message", "Removed"}}));
    DialogService::setNextAnswer(true);
    // The buttons are found in the order of the rows, so index 1 is Grace Atim, whose name the
    // question and whose id the request must carry.
    tab->findChildren<QPushButton*>("removeParticipant")[1]->click();
    QVERIFY(waitUntil([&] { return d.toasts.has(ToastKind::Success, "Participant removed"); }));
    QCOMPARE(DialogService::asked().first().text, QString("Are you sure you want to remove Grace Atim from this stock take?"));
    QCOMPARE(d.sent("stock_take_participants/remove").first().json["user_id"], Json(12));
    // Counted by nobody: no leader and no bars.
    d.world.backend.on("POST", "stock_take_participants/list",
                       CannedResponse::json({{"data", Json::array({participant(11, "Sam Owner", 0)})}}));
    auto idle = d.push(new StockTakeParticipantsTab(Desk::stockTake("pending_approval")));
    QVERIFY(waitUntil([&] { return !idle->isLoading() && idle->participants().size() == 1; }));
    QCOMPARE(labelTexts(idle, "topPerformer"), QStringList{"N/A"});
    // With a total of zero there is nothing to divide by, so no shares are shown at all, not even
    // 0.0%.
    QVERIFY(labelTexts(idle, "share").isEmpty());
    QVERIFY(!idle->findChild<QPushButton*>("removeParticipant"));  // not in progress
}

void TestStockTakeReview::aDuplicatePickSendsNothing() {
    // Neither manager nor owner: the right can_manage_stock_takes is enough on its own to add
    // people.
    Desk d("sales", {"can_manage_stock_takes"});
    d.world.backend.on("POST", "stock_take_participants/list",
                       CannedResponse::json({{"data", Json::array({participant(11, "Sam Owner", 3)})}}));
    d.world.backend.on("POST", "stock_take_participants/add", CannedResponse::json({{"message", "Added"}}, 201));
    auto tab = d.push(new StockTakeParticipantsTab(Desk::stockTake("in_progress")));
    QVERIFY(waitUntil([&] { return !tab->isLoading() && tab->participants().size() == 1; }));
    // Makes a user as the picker would hand it over. Only the id differs between the two picks, so
    // that is what decides whether someone is already in.
    auto pick = [](int id) {
        return std::make_shared<const BusinessUser>(*BusinessUser::fromJson(Json{{"id", id}, {"business_id", 7}, {"name", "Someone"}}));
    };
    tab->addPicked(pick(11));
    QVERIFY(d.toasts.has(ToastKind::Info, "User is already a participant"));
    QTest::qWait(30);
    QVERIFY(d.sent("stock_take_participants/add").isEmpty());
    tab->addPicked(pick(15));
    QVERIFY(waitUntil([&] { return d.toasts.has(ToastKind::Success, "Participant added"); }));
    // The refused pick sent nothing, so the first recorded request is the one for 15.
    QCOMPARE(d.sent("stock_take_participants/add").first().json["user_id"], Json(15));
}

void TestStockTakeReview::aFailedListIsAnErrorNotAnEmptyTab() {
    Desk d;
    for (const char* route : {"stock_take_participants/list", "stock_take_items/list", "stock_take_adjustments/list"})
        d.world.backend.on("POST", route, CannedResponse::json({{"message", "Server Error"}}, 500));
    auto people = d.push(new StockTakeParticipantsTab(Desk::stockTake("in_progress")));
    auto items = d.push(new StockTakeItemsTab(Desk::stockTake()));
    auto adjustments = d.push(new StockTakeAdjustmentsTab(Desk::stockTake(), {}));
    QVERIFY(waitUntil([&] { return !people->isLoading() && !items->isLoading() && !adjustments->isLoading(); }));
    // The casts give the list one element type; three different tab classes in braces would not
    // deduce one.
    for (QWidget* tab : {static_cast<QWidget*>(people), static_cast<QWidget*>(items), static_cast<QWidget*>(adjustments)}) {
        QVERIFY2(!labelTexts(tab, "errorText").isEmpty(), qPrintable(tab->objectName()));
        QVERIFY(button(tab, "retryButton"));
        // The empty view may be built and hidden, but must not show: "nothing here" would be a
        // wrong message when the list could not be read.
        QVERIFY(!tab->findChild<QWidget*>("emptyState") || !tab->findChild<QWidget*>("emptyState")->isVisibleTo(tab));
    }
    // The same route now answers properly, so Retry has to lead from the error to the list.
    d.world.backend.on("POST", "stock_take_items/list", CannedResponse::json({{"data", Json::array({item(1, 3, 4)})}}));
    button(items, "retryButton")->click();
    QVERIFY(waitUntil([&] { return !items->isLoading() && items->items().size() == 1; }));
}

// ---------------------------------------------------------------- counted items

void TestStockTakeReview::countedItemsFiguresPagingAndDetails() {

    // Its times are shown in the shop's zone.

    testsupport::ZoneScope kampala("Africa/Kampala");
    Desk d;
    Json all = Json::array();
    all.push_back(item(1, Json(), 4));  // no system quantity: a surplus of 4
    // Ten in the system and six counted, a shortage of 4. It also has every optional detail filled
    // in, for the details panel further down.
    Json one = item(2, 10, 6);
    one["notes"] = "Two cartons were open";
    one["location_description"] = "Store room";
    one["counted_at"] = "2026-03-30T07:15:00Z";
    one["counted_by"] = {{"id", 12}, {"name", "Grace Atim"}};
    all.push_back(one);
    for (int i = 3; i <= 50; ++i) all.push_back(item(i, 5, 5));
    for (int i = 51; i <= 110; ++i) all.push_back(item(i, 5, 5));
    d.world.backend.on("POST", "stock_take_items/list", [&](const RecordedRequest& r) {
        CannedResponse c = CannedResponse::json(pageFrom(all, r));
        // Later pages are slow, so the repeated scrolling below meets a request still on its way
        // and must not send it again.
        c.delayMs = r.json.value("page", 1) > 1 ? 60 : 0;
        return c;
    });
    auto tab = d.push(new StockTakeItemsTab(Desk::stockTake()));
    QVERIFY(waitUntil([&] { return !tab->isLoading() && tab->items().size() == 50; }));
    QVERIFY(tab->hasMore());  // exactly 50 may have more
    // A surplus of 4 and a shortage of 4 cancel out, and here zero carries a plus sign, unlike on
    // the adjustment card. The other items are all 5 against 5, so loading more pages does not
    // move these figures.
    QCOMPARE(labelTexts(tab, "netVariance"), QStringList{"+0"});
    QCOMPARE(labelTexts(tab, "withVariance"), QStringList{"2"});
    QCOMPARE(button(tab, "chip_positive")->text(), QString("Surplus (1)"));
    QCOMPARE(button(tab, "chip_negative")->text(), QString("Shortage (1)"));
    // Cells are made as they come near the view, so the first one must be waited for before it is
    // read.
    QVERIFY(waitUntil([&] { return tab->list()->cellWidget(0) != nullptr; }));
    QCOMPARE(tab->list()->cellWidget(0)->findChild<QLabel*>("quantities")->text(), QString("System: N/A  <b>Counted: 4</b>"));
    QCOMPARE(tab->list()->cellWidget(0)->findChild<QLabel*>("varianceText")->text(), QString("+4"));
    // Row 2 is item 3, counted exactly as the system has it, and it gets a mark in place of a
    // figure.
    QVERIFY(tab->list()->cellWidget(2)->findChild<QLabel*>("noVarianceMark"));
    // Only the rows near the view are built.
    QVERIFY(tab->list()->builtCellCount() < 30);
    tab->showItemDetails(1);
    QVERIFY(tab->detailsPanel());
    QStringList rows;
    // Each row's accessible name holds label and value together, which lets order and wording be
    // compared in one go. The note is no part of these rows. 07:15 UTC reads 10:15 AM in Kampala.
    for (auto* r : tab->detailsPanel()->findChildren<QWidget*>("detailRow")) rows << r->accessibleName();
    QCOMPARE(rows, (QStringList{"System Quantity: 10", "Counted Quantity: 6", "Variance: -4", "Price at Count: 1,000",
                                "Counted By: Grace Atim", "Counted At: Mar 30, 2026 10:15 AM", "Location: Store room"}));
    QVERIFY(d.root.grab().save(testsupport::screenshotPath("stock_take_items_details")));
    tab->closeDetails();
    // The filter keeps the loaded order.
    button(tab, "chip_variance")->click();
    // Just items 1 and 2 differ from the system.
    QCOMPARE(tab->filteredItems().size(), 2);
    button(tab, "chip_all")->click();
    // Scrolling to the end asks each page once; a short page ends the list.
    QVERIFY(waitUntil([&] { return tab->list()->maxScrollExtent() > 0; }));
    // The jump is repeated inside the wait because each loaded page makes the list longer, so the
    // end found before is no longer the end.
    QVERIFY(waitUntil([&] {
        tab->list()->jumpTo(tab->list()->maxScrollExtent());
        return tab->items().size() >= 110 && !tab->hasMore() && !tab->isLoadingMore();
    }));
    QTest::qWait(100);
    QCOMPARE(tab->items().size(), 110);
    const auto asked = d.sent("stock_take_items/list");
    // Pages of 50, 50 and 10. The third is short, so the tab knows the end without asking for a
    // fourth.
    QCOMPARE(asked.size(), 3);
    for (int p = 0; p < 3; ++p) QCOMPARE(asked[p].json["page"], Json(p + 1));
    // A set drops repeats, so 110 distinct ids show that no page was added twice, which the size
    // of the list alone would not.
    QSet<int64_t> ids;
    for (const auto& i : tab->items()) ids.insert(*i.id);
    QCOMPARE(ids.size(), 110);
    QCOMPARE(labelTexts(tab, "totalCounted"), QStringList{"110"});
}

// ---------------------------------------------------------------- report

void TestStockTakeReview::reportReadsEveryPage_data() {
    QTest::addColumn<QString>("backend");
    QTest::addColumn<int>("itemRequests");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<bool>("fails");
    // The report asks for 1,000 rows at a time, so 1,500 arrive as 1,000 and 500, and the short
    // second page ends the reading.
    QTest::newRow("1,500 in two pages") << "paged" << 2 << 1500 << false;
    // A full first page might have a successor, so a second request is needed to find nothing.
    QTest::newRow("exactly 1,000 ends on an empty page") << "thousand" << 2 << 1000 << false;
    // The back end sends page 1 whatever was asked. The second answer is seen to be a repeat and
    // dropped; without that the reading would never meet a short page and would not end.
    QTest::newRow("page ignored: a repeat ends it") << "ignores" << 2 << 1000 << false;
    // A report on half the items would give wrong totals, so a failed page means no report at all.
    QTest::newRow("page 2 fails") << "failing" << 2 << 0 << true;
}

void TestStockTakeReview::reportReadsEveryPage() {
    QFETCH(QString, backend);
    QFETCH(int, itemRequests);
    QFETCH(int, loaded);
    QFETCH(bool, fails);
    Desk d;
    Json all = Json::array();
    const int total = backend == "thousand" ? 1000 : 1500;
    // Every third item is counted as 11 against 10, which makes the number of surpluses loaded /
    // 3: 500 for 1,500 items and 333 for 1,000.
    for (int i = 1; i <= total; ++i) all.push_back(item(i, 10, i % 3 == 0 ? 11 : 10));
    d.world.backend.on("POST", "stock_take_items/list", [&](const RecordedRequest& r) {
        const int page = r.json.value("page", 1);
        if (backend == "failing" && page == 2) return CannedResponse::json({{"message", "Gateway timeout"}}, 504);
        if (backend == "ignores") {
            // A copy is changed because the recorded request is const, and it is handed to
            // pageFrom with page set to 1.
            RecordedRequest first = r;
            first.json["page"] = 1;
            return CannedResponse::json(pageFrom(all, first));
        }
        return CannedResponse::json(pageFrom(all, r));
    });
    d.world.backend.on("POST", "stock_take_participants/list", CannedResponse::json({{"data", Json::array({participant(11, "Sam Owner", 7)})}}));
    d.world.backend.on("POST", "stock_take_adjustments/list", CannedResponse::json({{"data", Json::array()}}));
    auto view = d.push(new StockTakeReportView(Desk::stockTake()));
    QVERIFY(waitUntil([&] { return !view->isLoading(); }));
    const auto sent = d.sent("stock_take_items/list");
    QCOMPARE(sent.size(), itemRequests);
    QCOMPARE(sent.first().json["per_page"], Json(1000));
    QCOMPARE(d.sent("stock_take_adjustments/list").first().json["per_page"], Json(1000));
    QCOMPARE(view->report().has_value(), !fails);
    QCOMPARE(view->exportButton()->isVisible(), !fails);
    if (fails) {
        QVERIFY(labelTexts(view, "errorText").first().contains("Gateway timeout"));
        QVERIFY(button(view, "retryButton"));
        // Called directly, as the export button is hidden; without a report it must decline and
        // not print an empty one.
        QVERIFY(!view->_generatePdfReport());
        return;
    }
    QCOMPARE(view->report()->items.size(), loaded);
    QCOMPARE(view->report()->stats.totalCounted, loaded);
    QCOMPARE(view->report()->stats.surplusItems, loaded / 3);
}

void TestStockTakeReview::reportStatisticsFromAdjustmentsAndEqualValues() {
    Desk d;
    d.world.backend.on("POST", "stock_take_items/list", CannedResponse::json({{"data", Json::array()}}));
    d.world.backend.on("POST", "stock_take_participants/list", CannedResponse::json({{"data", Json::array()}}));
    // With no items sent, the figures have to come from these three. The values +3,000 and -3,000
    // balance exactly, to test the edge between a gain and a loss.
    Json adjustments = Json::array({adjustment(1, "approved", 10, 12, 2, 3000), adjustment(2, "pending", 10, 7, -3, -3000),
                                    adjustment(3, "rejected", 4, 4, 0, 0)});
    adjustments[0]["reason_category"] = "damage";
    adjustments[2]["reason_category"] = "shelf_mixup";
    d.world.backend.on("POST", "stock_take_adjustments/list", CannedResponse::json({{"data", adjustments}}));
    auto view = d.push(new StockTakeReportView(Desk::stockTake()));
    QVERIFY(waitUntil([&] { return !view->isLoading() && view->report(); }));
    const auto& r = *view->report();
    QCOMPARE(r.stats.totalCounted, 3);  // the details name no count: the adjustments
    // All three adjustments are counted here, even the third with a variance of 0, which is
    // neither a surplus nor a shortage.
    QCOMPARE(r.stats.withVariance, 3);
    QCOMPARE(r.stats.surplusItems, 1);
    QCOMPARE(r.stats.shortageItems, 1);
    QCOMPARE(labelTexts(view, "surplusValue"), QStringList{"UGX 3,000"});
    // The shortage is shown as an amount without its minus sign.
    QCOMPARE(labelTexts(view, "shortageValue"), QStringList{"UGX 3,000"});
    auto net = view->findChild<QLabel*>("netVariance");
    QCOMPARE(net->text(), QString("UGX 0"));
    QVERIFY(!net->property("positive").toBool());  // equal values are red
    // A category the app knows gets its label, none at all becomes "Uncategorized", and an unknown
    // one is shown as it was sent. The order is that of the adjustments.
    QCOMPARE(r.categories.size(), 3);
    QCOMPARE(r.categories[0].label, QString("Damage"));
    QCOMPARE(r.categories[1].label, QString("Uncategorized"));
    QCOMPARE(r.categories[2].label, QString("shelf_mixup"));
    QCOMPARE(labelTexts(view, "dateRange"), QStringList{"Mar 28, 2026 - Mar 31, 2026"});
    QVERIFY(view->findChild<QWidget*>("topDiscrepancies"));
    QVERIFY(!view->findChild<QWidget*>("staffChart"));
    QVERIFY(view->grab().save(testsupport::screenshotPath("stock_take_report_from_adjustments")));
}

// The summary takes one page. Staff and discrepancies each add their own when there is something
// to list, and forty people need a second staff page: 1 + 2 + 1 makes 4.
void TestStockTakeReview::reportPdfPages_data() {
    QTest::addColumn<int>("participants");
    QTest::addColumn<int>("variances");
    QTest::addColumn<int>("pages");
    QTest::newRow("three pages") << 3 << 25 << 3;
    QTest::newRow("40 counters flow on") << 40 << 5 << 4;
    QTest::newRow("no counters, no staff page") << 0 << 5 << 2;
    QTest::newRow("nothing differs") << 2 << 0 << 2;
}

void TestStockTakeReview::reportPdfPages() {
    QFETCH(int, participants);
    QFETCH(int, variances);
    QFETCH(int, pages);
    // Built in memory, without a Desk or back end, so that the PDF depends on nothing but the data
    // given here.
    StockTakeReport r;
    r.opened = Desk::stockTake();
    for (int i = 0; i < participants; ++i)
        r.participants << *StockTakeParticipant::fromJson(participant(100 + i, ("Counter " + std::to_string(i + 1)).c_str(), 40 - i));
    // Item i is short by i at a price of 100, the count going below zero past item 10. For 25
    // items the shortages add up to 325, hence the expected net of -32,500. The last one is the
    // largest and has a name too long for one line.
    for (int i = 1; i <= variances; ++i)
        r.items << *StockTakeItem::fromJson(item(i, 10, 10 - i, 100,
                                                 i == 25 ? "Extra long product name that cannot fit in its cell of the table at all" : ""));
    // Four items without a difference, which must not turn up among the discrepancies.
    for (int i = 0; i < 4; ++i) r.items << *StockTakeItem::fromJson(item(900 + i, 5, 5));
    // Works out the figures from the lists, so it has to come after they are filled and before
    // rendering.
    r.compute();
    StockTakeReportPdf::Input in;
    in.currency = QStringLiteral("UGX");
    // A plain pointer to the local report, which therefore has to outlive the call to render.
    in.report = &r;
    in.businessName = "Mama Nakato Stores";
    in.now = QDateTime(QDate(2026, 4, 1), QTime(9, 30));
    QString error;
    const auto bytes = StockTakeReportPdf::render(in, &error);
    QVERIFY2(bytes, qPrintable(error));
    testsupport::PdfProbe pdf(*bytes);
    QCOMPARE(pdf.pages(), pages);
    const QString first = pdf.text(1);
    QVERIFY(first.contains("Stock Take Report: Quarter end"));
    QVERIFY(first.contains("Mama Nakato Stores"));
    QVERIFY(first.contains("Mar 28, 2026 - Mar 31, 2026"));
    QVERIFY(first.contains("Total Items Counted"));
    if (variances == 25) QVERIFY(first.contains("Net Variance: UGX -32,500"));
    if (variances == 0) QVERIFY(first.contains("Net Variance: UGX 0"));
    const QString all = pdf.rawText();
    QCOMPARE(all.contains("Staff Performance"), participants > 0);
    QCOMPARE(all.contains("Top Discrepancies"), variances > 0);
    if (participants == 40) {
        // The table goes on under its header; nobody is left out.
        QVERIFY(pdf.text(2).contains("Top Performer: Counter 1 with 40 items counted"));
        // The header has to be repeated on the second staff page, or its columns could not be
        // read. Counter 40 has the smallest count, so that row is where the table ends.
        QVERIFY(pdf.text(3).contains("Staff Member"));
        QVERIFY(pdf.text(3).contains("Counter 40"));
        QVERIFY(!pdf.text(2).contains("Counter 40"));
        QVERIFY(pdf.render(3, testsupport::screenshotPath("stock_take_report_pdf_staff_2").chopped(4)));
    }
    if (variances == 25) {
        const QString disc = pdf.text(3);
        // The twenty largest differences are listed, items 25 down to 6. Item 25 has its own name,
        // which leaves 19 called "Count". The space after the word keeps "Counted" from matching.
        QCOMPARE(disc.count("Count "), 19);  // with the long name: 20 rows
        QVERIFY(disc.contains("Extra long product name"));
        QVERIFY(disc.contains("at all"));  // wrapped, not cut
        // The word boundary keeps "Count 1" from matching "Count 10" to "Count 19". Items 1 to 5
        // have the smallest differences and fall outside the twenty.
        for (int i = 1; i <= 5; ++i) QVERIFY(!disc.contains(QRegularExpression(QString("Count %1\\b").arg(i))));
        QVERIFY(disc.contains(QRegularExpression("Count 6\\b")));
        QVERIFY(disc.contains("UGX 2,500"));  // the largest: 25 short at 100
        QVERIFY(pdf.render(1, testsupport::screenshotPath("stock_take_report_pdf_summary").chopped(4)));
        QVERIFY(pdf.render(3, testsupport::screenshotPath("stock_take_report_pdf_discrepancies").chopped(4)));
    }
}

void TestStockTakeReview::reportExportsThroughTheScreen() {
    Desk d;
    QTemporaryDir folder;
    QStringList opened;
    // Both lookups lead to the temporary folder, so the export writes there and the files vanish
    // with it.
    DocumentFiles::setFolderLookup([&] { return folder.path(); }, [&] { return folder.path(); });
    // Notes the link instead of starting a viewer, and returning true tells the export that
    // opening worked.
    DocumentFiles::setOpener([&](const QString& link) {
        opened << link;
        return true;
    });
    // The hooks are global and refer to the locals above. Being declared after them, this guard is
    // destroyed first and clears the hooks while `folder` and `opened` still exist.
    const auto restore = qScopeGuard([] {
        DocumentFiles::setFolderLookup({}, {});
        DocumentFiles::setOpener({});
    });
    // Two over at 500 is +1,000, three short at 1,000 is -3,000 and the third item is level, which
    // gives the net of UGX -2,000 on the screen and in print.
    Json items = Json::array({item(1, 10, 12, 500), item(2, 10, 7, 1000), item(3, 4, 4)});
    d.world.backend.on("POST", "stock_take_items/list", CannedResponse::json({{"data", items}}));
    d.world.backend.on("POST", "stock_take_participants/list",
                       CannedResponse::json({{"data", Json::array({participant(11, "Sam Owner", 2), participant(12, "Grace Atim", 1)})}}));
    d.world.backend.on("POST", "stock_take_adjustments/list", CannedResponse::json({{"data", Json::array({adjustment(1, "pending", 10, 12, 2, 1000)})}}));
    auto view = d.push(new StockTakeReportView(Desk::stockTake()));
    QVERIFY(waitUntil([&] { return !view->isLoading() && view->report(); }));
    QCOMPARE(labelTexts(view, "netVariance"), QStringList{"UGX -2,000"});
    QCOMPARE(labelTexts(view, "topPerformer"), QStringList{"Top Performer: Sam Owner (2 items)"});
    QVERIFY(view->findChild<QWidget*>("staffChart"));
    QVERIFY(view->findChild<QWidget*>("categoryChart"));
    QVERIFY(view->grab().save(testsupport::screenshotPath("stock_take_report")));
    view->exportButton()->click();
    QVERIFY(waitUntil([&] { return d.toasts.has(ToastKind::Success, "Report exported successfully"); }));
    // One click saves and opens the file once.
    QCOMPARE(opened.size(), 1);
    QVERIFY(QFileInfo(view->lastSavedPath()).fileName().startsWith("stock_take_report_"));
    testsupport::PdfProbe pdf(view->lastSavedPath());
    QCOMPARE(pdf.pages(), 3);
    // What is printed is what the screen shows.
    QVERIFY(pdf.text(1).contains("Net Variance: UGX -2,000"));
    // Sam counted 2 of the 3 items, which is 66.7%.
    QVERIFY(pdf.text(2).contains("66.7%"));
}

TAVU_TEST_MAIN(TestStockTakeReview)
}  // namespace test_stock_take_review

#include "test_stock_take_review.moc"
