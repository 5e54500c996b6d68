// Stock transfers as a storekeeper meets them: the records' readings, the
// bodies the service sends to a fake back end, the list's tabs and direction,
// the detail's buttons and actions, the stock-in flow end to end, a receipt
// that is never received twice, and who may open the screens.
#include "auth/auth_world.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "business_price/business_price.h"
#include "business_price/ui/shared/listing_actions.h"
#include "lan/lan_api_interceptor.h"
#include "lan/lan_tills.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/paginate_laravel.h"
#include "products/ui/product_stock_transfers_tab.h"
#include "pos_mode/models/pos_operator.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "stock_transfer/models/stock_transfer.h"
#include "stock_transfer/stock_transfer_service.h"
#include "stock_transfer/transfer_product_selection.h"
#include "stock_transfer/ui/select_products_for_transfer_view.h"
#include "stock_transfer/ui/select_transfer_party_view.h"
#include "stock_transfer/ui/single_stock_transfer_card.h"
#include "stock_transfer/ui/stock_in_flow_view.h"
#include "stock_transfer/ui/stock_transfer_detail_view.h"
#include "stock_transfer/ui/stock_transfer_pages.h"
#include "stock_transfer/ui/stock_transfers_list_view.h"
#include "suppliers/ui/add_edit_supplier_view.h"
#include "suppliers/ui/supplier_pages.h"
#include "services_and_utils/support/action_key.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/toast_recorder.h"
#include "widgets/floating_header.h"
#include "widgets/proceed_button.h"
#include "support/zone_scope.h"
#include "support/qtest_kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>

#include <ctime>
#include <optional>

namespace test_stock_transfers {

using namespace app;
using testsupport::AuthWorld;
using testsupport::CannedResponse;
using testsupport::Json;
using testsupport::RecordedRequest;
using testsupport::waitUntil;

namespace {

// Builds the summary form of a transfer as a list answer carries it. The shop in these tests is
// business 7, so a recipient of 7 reads as incoming and 9 as outgoing. The stamp is late evening
// in UTC on purpose: 22:30Z on 5 March is 01:30 on 6 March in Kampala, so a card that forgot to
// convert would show the wrong day.
Json transferJson(int id, const char* status, int recipient, const char* reference = nullptr) {
    Json t{{"id", id}, {"status", status}, {"recipient_id", recipient}, {"sender_name", "Ntinda Branch"},
           {"recipient_name", "Mama Nakato Stores"}, {"products_count", 2}, {"created_at", "2026-03-05T22:30:00Z"},
           {"created_by_user", {{"id", 3}, {"name", "Brian"}}}};
    // Without a reference the id makes one, so id 5 gives "ST-5". Cases that must tell two answers
    // apart pass their own, such as "ST-OLD" and "ST-NEW".
    t["reference_number"] = reference ? reference : ("ST-" + std::to_string(id));
    return t;
}

// A detailed transfer: a batch-tracked line with two batches and a plain one.
Json detailedJson(int id, const char* status, int recipient) {
    // Starts from the summary, so the two forms agree on id, status and parties, and adds what the
    // detail answer has besides. The tracked line's 8 is the sum of its batches, 5 and 3. The
    // second line has its quantity as text and neither a tracking flag nor a barcode, which makes
    // the reader meet the looser shapes too.
    Json t = transferJson(id, status, recipient);
    t["notes"] = "Handle with care";
    t["submitted_at"] = "2026-03-05T09:07:00+03:00";
    t["stock_transfer_products"] = Json::array(
        {{{"id", 1}, {"quantity", 8}, {"unit_cost", 700}, {"uses_batch_tracking", 1}, {"product", {{"name", "Water"}, {"barcode", "600980"}}},
          {"stock_transfer_batches", Json::array({{{"id", 1}, {"quantity", 5}, {"batch_number", "LOT-1"}, {"expiry_date", "2027-01-01"}},
                                                  {{"id", 2}, {"quantity", 3}, {"batch_number", "LOT-2"}}})}},
         {{"id", 2}, {"quantity", "2.5"}, {"product", {{"name", "Crisps"}}}}});
    return t;
}

// Product ids follow from the listing id less 100, so listing(303, false) is product 203 and a
// test can tell at once which of the two ids reached a body. The result is null if the listing
// cannot be read, and most callers dereference it directly, so keep the fields here readable.
std::shared_ptr<const BusinessPrice> listing(int id, bool batches, const char* name = "Water") {
    auto l = BusinessPrice::fromJson(Json{{"id", id}, {"product_id", id - 100}, {"price", 1000}, {"quantity", 12},
                                          {"use_batch_tracking", batches}, {"product", {{"id", id - 100}, {"name", name}}}});
    return l ? std::make_shared<const BusinessPrice>(*l) : nullptr;
}

// The back end's transfer routes, each with an answer a case may change.
struct Fake {
    // The handlers capture this and read the members when a request arrives, not when the route is
    // set up. A case may therefore change an answer between two presses, but the object has to
    // stay where it was built: a copy or a move would leave the handlers pointing at the old one.
    explicit Fake(testsupport::FakeBackend& b) : backend(b) {
        b.on("POST", "stock_transfers/list", [this](const RecordedRequest& r) {
            // The delay is worked out before the list is copied into the answer, and the order
            // matters: a listDelay callback may replace the list and have this same answer carry
            // the new one. aSlowOlderAnswerIsDropped relies on that.
            const int delay = listDelay ? listDelay(r) : 0;
            Json data = Json::array();
            for (const Json& t : list) data.push_back(t);
            // Current page and last page are both 1, so a list has nothing further to ask for when
            // it is scrolled, and the tests can count requests exactly.
            CannedResponse c = CannedResponse::json({{"data", data}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", list.size()}}}});
            c.delayMs = delay;
            return c;
        });
        b.on("POST", "stock_transfers/details", [this](const RecordedRequest&) { return CannedResponse::json(details, detailsStatus); });
        for (const char* p : {"stock_transfers/approve", "stock_transfers/reject", "stock_transfers/cancel"})
            b.on("POST", p, [this](const RecordedRequest&) {
                // Approve, reject and cancel share one answer, status and delay. A case that uses
                // two of them in turn has to set the fields again between the presses.
                CannedResponse c = CannedResponse::json(actionAnswer, actionStatus);
                c.delayMs = actionDelay;
                return c;
            });
        b.on("POST", "stock_transfers/quick_receive", [this](const RecordedRequest&) {
            // Counted before the callback is asked, so the first receipt is call 1. receiptSafety
            // uses that number to fail the first send and let the second through.
            ++receiveCalls;
            if (receiveAnswer) return receiveAnswer(receiveCalls);
            return CannedResponse::json(Json{{"id", 99}, {"status", "approved"}}, 201);
        });
        b.on("POST", "stock_transfers/available_batches", [this](const RecordedRequest&) { return CannedResponse::json(batches); });
        b.on("POST", "stock_transfers/suppliers", [this](const RecordedRequest&) { return CannedResponse::json(suppliers); });
        b.on("POST", "stock_transfers/franchise_businesses", [this](const RecordedRequest&) { return CannedResponse::json(franchise); });
    }
    // A reference, not a copy: the back end belongs to the AuthWorld, which has to be built before
    // this and outlive its use.
    testsupport::FakeBackend& backend;
    std::vector<Json> list;
    // Optional hook giving the delay in milliseconds for one list request. Unset means an
    // immediate answer.
    std::function<int(const RecordedRequest&)> listDelay;
    Json details = Json::object();
    int detailsStatus = 200;
    Json actionAnswer = {{"message", "ok"}};
    int actionStatus = 200;
    int actionDelay = 0;
    int receiveCalls = 0;
    // Optional hook giving the whole receipt answer for a call number. Unset, a receipt is
    // answered with 201 and an approved transfer.
    std::function<CannedResponse(int call)> receiveAnswer;
    Json batches = Json::array();
    // One supplier with id 3, the first and so the one Flow::choose picks. Receipts from a
    // supplier are expected to carry sender_id 3.
    Json suppliers = Json::array({{{"id", 3}, {"business_id", 7}, {"name", "Kampala Beverages"}, {"phone", "+256700"}}});
    // One branch is enough for the source step to offer branches. partySelection empties this to
    // see that card disappear.
    Json franchise = Json::array({{{"id", 7}, {"name", "Ntinda Branch"}, {"address", "Ntinda Road"}}});
};

// A whole application window over a fake back end, one per test. The member order counts: fake is
// built from world.backend, so world has to come first, and members are destroyed in reverse, so
// the window goes before the back end it talks to.
struct Screen {
    AuthWorld world;
    Fake fake{world.backend};
    MyApp root;
    testsupport::ToastRecorder toasts;
    // Pages are registered before anything is pushed, and overlays get no animation time so that a
    // dialog is there as soon as it is opened. With withBusiness false the member is still set but
    // the business is not, which is the state withoutABusinessAsksForZero needs.
    explicit Screen(const QString& role = "manager", const QStringList& perms = {}, bool withBusiness = true) {
        registerStockTransferPages();
        ModalOverlay::setAnimationMs(0);
        testsupport::FakeConnectivity::instance().set(true, false);
        if (withBusiness) root.holder<EntityManagement>()->editBusinessModel(testsupport::business("shops"), false);
        root.holder<EntityManagement>()->editBusinessUserModel(testsupport::member(role, perms), false);
        root.resize(900, 1100);
        root.show();
    }
    // Signs the operator out while root still exists: a destructor's body runs before its members
    // are destroyed, so the session holder can still be reached here.
    ~Screen() { root.holder<PosSessionProvider>()->logout(); }
    // Puts an operator on the till on top of the signed-in member. The server id 44 is what an
    // approval is later expected to send as pos_operator_id, and the permissions given here are
    // the ones the rights checks go by.
    void operatorSignsIn(const QString& role, const QStringList& perms) {
        PosOperator op;
        op.operatorName = "Till";
        op.serverId = 44;
        op.roleSlug = role;
        op.permissions = perms;
        root.holder<PosSessionProvider>()->loginWithOperator(op);
    }
    template <typename T>
    T* push(T* page) {
        // Pushes onto the first page stack and returns the page whether or not it became visible
        // in time. The wait's result is not passed on, so callers follow with a QVERIFY on what
        // they need from the page.
        NavigationService::push(root.pageStack()->at(0), page);
        waitUntil([&] { return page->isVisible(); });
        return page;
    }
    template <typename T>
    T* shown() const {
        // Finds the first visible widget of the type under root, or null. The visibility test
        // matters because pages lower in the stack stay alive, and findChildren would return those
        // as well.
        for (T* w : root.findChildren<T*>())
            if (w->isVisible()) return w;
        return nullptr;
    }
    int sent(const char* path) const { return world.backend.requestsTo(QString::fromLatin1(path)).size(); }
    // Takes the last request to the path, so there has to be one: calling last() on an empty list
    // is an error. Wait for the request with sent() or for its effect before reading the body.
    Json lastBody(const char* path) const { return world.backend.requestsTo(QString::fromLatin1(path)).last().json; }
    // A failed QVERIFY in a helper returns from the helper alone. The test is marked as failed but
    // its remaining steps still run.
    void shoot(const QString& name) { QVERIFY(root.grab().save(testsupport::screenshotPath(name))); }
};

// Counts visible cards alone. The fake gives the same list to each tab, so with two transfers in
// the list a plain findChildren could return the cards of hidden tabs as well, where the tests
// expect the 2 on the open tab.
QList<SingleStockTransferCard*> cards(QWidget* in) {
    QList<SingleStockTransferCard*> out;
    for (auto* c : in->findChildren<SingleStockTransferCard*>())
        if (c->isVisible()) out << c;
    return out;
}

// The page asked for, as text whatever its kind.
std::string lenient_page(const Json& body) {
    // A page sent as the number 1 and one sent as the text "1" both come back as 1, so the test
    // doesn't depend on which kind the list sends. A missing page becomes "null" and fails the
    // comparison.
    const Json& p = body.contains("page") ? body["page"] : Json();
    return p.is_string() ? p.get<std::string>() : p.dump();
}

// Two kinds of bad input behave differently here: text that is not JSON throws from parse, while
// JSON that is not a readable transfer gives an empty optional.
std::optional<StockTransfer> read(const char* json) { return StockTransfer::fromJson(Json::parse(json)); }

// Runs the flow from its first screen to the review.
struct Flow {
    Screen& s;
    // Becomes null when the page is deleted, which happens once the flow closes. Tests check it
    // before reaching through it, because a wait may run across that moment.
    QPointer<StockInFlowView> view;
    // Starts as a text so that three states can be told apart: still "open", closed with a bool
    // after a receipt, or closed with an invalid value when the user simply went back.
    QVariant closedWith = QStringLiteral("open");
    explicit Flow(Screen& screen, std::shared_ptr<const BusinessPrice> start = nullptr) : s(screen) {
        view = new StockInFlowView(start);
        NavigationService::push(s.root.pageStack()->at(0), view, [this](const QVariant& r) { closedWith = r; });
    }
    SelectTransferPartyView* party() {
        // Waits for the branch check too, not just for the page, since what the step offers
        // depends on that answer. The page is looked up anew on each poll, so the wait copes with
        // it appearing late. The result is null if it never shows.
        waitUntil([&] { return s.shown<SelectTransferPartyView>() && !s.shown<SelectTransferPartyView>()->checkingFranchise(); });
        return s.shown<SelectTransferPartyView>();
    }
    // Walks from the source step to the product step: loads the kind asked for, "supplier" or
    // "business", picks the first party and waits for the next page. A step that does not come
    // about gives null, so callers verify the result before using it.
    SelectProductsForTransferView* choose(const QString& kind) {
        SelectTransferPartyView* p = party();
        if (!p) return nullptr;
        p->_loadParties(kind);
        // Not loading is not enough to go on, as the list may not have been filled yet. An empty
        // list therefore runs the wait out, and the check after it turns that into null instead of
        // reading front() of an empty vector.
        waitUntil([&] { return !p->loadingParties() && !p->parties().empty(); });
        if (p->parties().empty()) return nullptr;
        p->_selectParty(p->parties().front());
        waitUntil([&] { return s.shown<SelectProductsForTransferView>() != nullptr; });
        return s.shown<SelectProductsForTransferView>();
    }
};

// Builds what a dialog would return: the button pressed under "action", with the form's values
// beside it. It has to be queued through DialogService before the step that opens the dialog,
// which takes the answer instead of waiting for a user.
QVariantMap answer(const char* action, QVariantMap more = {}) {
    more.insert(QStringLiteral("action"), QString::fromLatin1(action));
    return more;
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for its namesake. The cases build their own AuthWorld or Screen, so requests and answers do not
// carry over from one to the next.
class TestStockTransfers : public QObject {
    Q_OBJECT
private slots:
    // Dates on screen are local: the shop's own zone, also when run by hand,
    // and only for this class's tests.
    void initTestCase() { shopZone_.emplace("Africa/Kampala"); }
    void cleanupTestCase() { shopZone_.reset(); }
    void init() {
        // Runs before each test and each data row. The dialog answers are held outside the Screen,
        // so one left unused by a failed case would otherwise be taken by the first dialog of the
        // next.
        DialogService::clearAnswers();
        DialogService::clearAsked();
    }

    // ------------------------------------------------------------- records

    void recordTable_data() {
        // For a row that is not readable the remaining columns are fillers, since recordTable
        // stops before it compares them. For a readable one, "none" stands for an absent optional.
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("tracking");  // first line's flag: 1, 0 or none
        QTest::addColumn<QString>("creator");
        QTest::addColumn<QString>("label");
        QTest::addColumn<uint>("colour");
        // An id sent as text is accepted when it is a whole number, and a status in lower case
        // gets its first letter raised for the label.
        QTest::newRow("text id 15") << R"({"id":"15","recipient_id":4,"status":"pending"})" << true << "15" << "none" << "Unknown"
                                    << "Pending" << 0xFFFF9800u;
        // "15.0" is not taken as the id 15, but the record itself still reads. A bad id costs the
        // id, not the transfer.
        QTest::newRow("id 15.0 is none") << R"({"id":"15.0","status":"approved"})" << true << "none" << "none" << "Unknown"
                                         << "Approved" << 0xFF4CAF50u;
        // The tracking flag may come as a number, a text or a bool. With no status in the record
        // the label is empty and the colour is the fallback grey.
        QTest::newRow("tracking 1") << R"({"stock_transfer_products":[{"uses_batch_tracking":1}]})" << true << "none" << "1"
                                    << "Unknown" << "" << 0xFF9E9E9Eu;
        QTest::newRow("tracking text true") << R"({"stock_transfer_products":[{"uses_batch_tracking":"true"}]})" << true << "none"
                                           << "1" << "Unknown" << "" << 0xFF9E9E9Eu;
        QTest::newRow("tracking text 0") << R"({"stock_transfer_products":[{"uses_batch_tracking":"0"}]})" << true << "none" << "0"
                                        << "Unknown" << "" << 0xFF9E9E9Eu;
        QTest::newRow("tracking false") << R"({"stock_transfer_products":[{"uses_batch_tracking":false}]})" << true << "none" << "0"
                                        << "Unknown" << "" << 0xFF9E9E9Eu;
        // A missing flag stays missing instead of turning into false, which is why the field is an
        // optional with three outcomes.
        QTest::newRow("tracking missing") << R"({"stock_transfer_products":[{}]})" << true << "none" << "none" << "Unknown" << ""
                                          << 0xFF9E9E9Eu;
        // A user that is no object is passed over and the name is looked for in created_by. The
        // full order seen in these rows is operator name, created_by_user, created_by, then
        // "Unknown".
        QTest::newRow("created_by when the user is no object")
            << R"({"created_by_user":5,"created_by":{"name":"Brian"},"status":"rejected"})" << true << "none" << "none" << "Brian"
            << "Rejected" << 0xFFF44336u;
        QTest::newRow("operator first") << R"({"pos_operator_name":"Till 2","created_by_user":{"name":"Brian"}})" << true << "none"
                                        << "none" << "Till 2" << "" << 0xFF9E9E9Eu;
        QTest::newRow("empty operator falls through") << R"({"pos_operator_name":"","created_by_user":{"name":"Brian"}})" << true
                                                      << "none" << "none" << "Brian" << "" << 0xFF9E9E9Eu;
        // An empty array in place of the user counts as no user, so it doesn't stop the search and
        // Amos is found in created_by.
        QTest::newRow("created_by_user [] is none") << R"({"created_by_user":[],"created_by":{"name":"Amos"},"status":"cancelled"})"
                                                    << true << "none" << "none" << "Amos" << "Cancelled" << 0xFF757575u;
        // The label comes out the same as for "pending", but the colour is matched on the exact
        // text: "pending" gives orange, "Pending" the fallback grey.
        QTest::newRow("Pending with a capital") << R"({"status":"Pending"})" << true << "none" << "none" << "Unknown" << "Pending"
                                                << 0xFF9E9E9Eu;
        QTest::newRow("draft") << R"({"status":"draft"})" << true << "none" << "none" << "Unknown" << "Draft" << 0xFF9E9E9Eu;
        // A number where a text is expected makes the whole transfer unreadable, unlike a bad id.
        // The list test below uses this same field to produce its broken item.
        QTest::newRow("numeric external_reference") << R"({"id":3,"external_reference":12})" << false << "" << "" << "" << "" << 0u;
        QTest::newRow("numeric reference_number") << R"({"reference_number":12})" << false << "" << "" << "" << "" << 0u;
        // The strictness reaches down through the lines to their batches: one batch that is no
        // object is enough to refuse the transfer.
        QTest::newRow("a batch that is no object") << R"({"stock_transfer_products":[{"stock_transfer_batches":[3]}]})" << false
                                                   << "" << "" << "" << "" << 0u;
    }
    void recordTable() {
        QFETCH(QString, json);
        QFETCH(bool, readable);
        const auto t = StockTransfer::fromJson(Json::parse(json.toStdString()));
        QCOMPARE(bool(t), readable);
        // An unreadable row has nothing more to compare, and going on would dereference an empty
        // optional.
        if (!t) return;
        QFETCH(QString, id);
        QFETCH(QString, tracking);
        QFETCH(QString, creator);
        QFETCH(QString, label);
        QFETCH(uint, colour);
        QCOMPARE(t->id ? QString::number(*t->id) : QString("none"), id);
        // Rows without product lines skip this check, so their "none" in the tracking column is
        // not compared with anything.
        if (t->stockTransferProducts && !t->stockTransferProducts->isEmpty()) {
            const auto flag = t->stockTransferProducts->first().usesBatchTracking;
            QCOMPARE(flag ? QString(*flag ? "1" : "0") : QString("none"), tracking);
        }
        QCOMPARE(t->effectiveCreatorName(), creator);
        QCOMPARE(t->statusLabel(), label);
        // rgba() gives the colour as 0xAARRGGBB, so the expected values carry FF in front for full
        // opacity.
        QCOMPARE(t->statusColor().rgba(), colour);
    }

    void linesAndPhotos() {
        // Three lines in one record: a full product, a product sent as an empty array, and a line
        // with no product at all. The last two have to read alike.
        const auto t = read(R"({"photos":["a.png",5],"stock_transfer_products":[{"product":{"name":"Soap","barcode":"123",)"
                            "\"photos\":[\"p/soap.png\",\"https:" "//cdn.example/x.png\"]}},{\"product\":[]},{}]}");
        QVERIFY(t);
        // A number among the photos is kept as its text, so 5 becomes "5" and the list keeps its
        // length.
        QCOMPARE(*t->photos, QStringList({"a.png", "5"}));
        const auto& lines = *t->stockTransferProducts;
        QCOMPARE(lines[0].productName(), QString("Soap"));
        QCOMPARE(lines[0].productBarcode().value_or(""), QString("123"));
        // The texts as sent: the link is made where a picture is drawn.
        QCOMPARE(*lines[0].productPhotos(), QStringList({"p/soap.png", "https://cdn.example/x.png"}));
        for (int i : {1, 2}) {
            QCOMPARE(lines[i].productName(), QString("Unknown Product"));
            QVERIFY(!lines[i].productBarcode());
            QVERIFY(!lines[i].productPhotos());
        }
        // A text where a list belongs gives no photos at all, while an empty list below stays a
        // list with nothing in it. Code that draws photos has to expect both.
        QVERIFY(!read(R"({"photos":"one.png"})")->photos);
        QVERIFY(read(R"({"photos":[]})")->photos->isEmpty());
    }

    void productPhotoShapes_data() {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("photos");  // "none" when there is no list
        QTest::newRow("missing") << R"({"name":"Soap"})" << "none";
        QTest::newRow("null") << R"({"photos":null})" << "none";
        QTest::newRow("empty list") << R"({"photos":[]})" << "";
        QTest::newRow("an object") << R"({"photos":{"0":"a.png"}})" << "none";
        QTest::newRow("one text") << R"({"photos":"a.png"})" << "none";
        QTest::newRow("texts and a number") << R"({"photos":["p/a.png",7]})" << "p/a.png|7";
    }

    void productPhotoShapes() {
        QFETCH(QString, product);
        QFETCH(QString, photos);
        // The row's product is pasted into the line as it stands, so it has to be valid JSON on
        // its own. The bytes are kept in a local because read() is given a pointer into them.
        const QByteArray json = "{\"stock_transfer_products\":[{\"product\":" + product.toUtf8() + "}]}";
        const auto t = read(json.constData());
        QVERIFY(t);
        const auto got = t->stockTransferProducts->first().productPhotos();
        // Joining keeps the two empty cases apart: an empty list joins to an empty text, while a
        // missing one is written as "none".
        QCOMPARE(got ? got->join('|') : QString("none"), photos);
    }

    void dateTable_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("card");
        // Worked through: 22:30Z plus three hours is 01:30 the next day, hence 6/3 in Kampala and
        // 5/3 in UTC. The +03:00 rows name the same instant, so the offset in the text must not
        // change the answer, only the zone may.
        QTest::newRow("Z in Kampala") << QByteArray("Africa/Kampala") << "2026-03-05T22:30:00Z" << "6/3/2026";
        QTest::newRow("Z in UTC") << QByteArray("UTC") << "2026-03-05T22:30:00Z" << "5/3/2026";
        QTest::newRow("+03:00 in UTC") << QByteArray("UTC") << "2026-03-06T01:30:00+03:00" << "5/3/2026";
        QTest::newRow("+03:00 in Kampala") << QByteArray("Africa/Kampala") << "2026-03-06T01:30:00+03:00" << "6/3/2026";
        // A text that is no date is shown as it came instead of leaving the card blank.
        QTest::newRow("not a stamp") << QByteArray("UTC") << "yesterday" << "yesterday";
    }
    void dateTable() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, text);
        QFETCH(QString, card);
        // Takes the place of the class-wide Kampala zone for this row, so both zones are tested
        // whatever the machine's own is.
        testsupport::ZoneScope inZone(zone.constData());
        QCOMPARE(stock_transfer_text::cardDate(text), card);
    }

    // ------------------------------------------------------------- service

    void serviceBodies() {
        // Drives the service without any screen, so what is checked is the exact JSON of each
        // request. The answers matter here mainly as the sign that a request has been handled.
        AuthWorld w;
        auto& svc = StockTransferService::instance();
        std::optional<ApiResponse> r;
        // Stores the latest answer in r. It has to be reset before the next call, or the wait
        // would end at once on the answer before it.
        auto done = [&](const ApiResponse& a) { r = a; };
        w.backend.on("POST", "stock_transfers/approve", CannedResponse::json({{"message", "ok"}}));
        w.backend.on("POST", "stock_transfers/reject", CannedResponse::json({{"message", "ok"}}));
        w.backend.on("POST", "stock_transfers/quick_receive", CannedResponse::json({{"id", 1}}, 201));
        svc.approveTransfer(nullptr, 12, std::nullopt, done);
        QVERIFY(waitUntil([&] { return r.has_value(); }));
        r.reset();
        // The same approval with an operator. Set against the call before it, this shows that
        // pos_operator_id is left out of the body when there is none, not sent as null.
        svc.approveTransfer(nullptr, 12, 7, done);
        QVERIFY(waitUntil([&] { return r.has_value(); }));
        r.reset();
        svc.rejectTransfer(nullptr, 12, "Short by two", done);
        QVERIFY(waitUntil([&] { return r.has_value(); }));
        r.reset();
        // The quantity is a double on purpose, since the body is later compared with this same
        // array.
        const Json products = Json::array({{{"product_id", 2}, {"quantity", 4.0}}});
        QObject owner;
        app::ActionKey receiptKey;
        svc.quickReceive(&owner, QStringLiteral(""), products, 7, 3, "supplier", receiptKey, done);
        QVERIFY(waitUntil([&] { return r.has_value(); }));
        // The receipt was answered with 201. A receipt counts that as done, while the stricter
        // reading used for the other actions does not, so the two helpers are not interchangeable.
        // A receipt answered with 200 is also accepted, as branchReceiptWithThePicker shows.
        QVERIFY(StockTransferService::received(*r));
        QVERIFY(!StockTransferService::succeeded(*r));
        const auto approves = w.backend.requestsTo("stock_transfers/approve");
        QCOMPARE(approves[0].json, Json({{"stock_transfer_id", 12}}));
        QCOMPARE(approves[1].json, Json({{"stock_transfer_id", 12}, {"pos_operator_id", 7}}));
        QCOMPARE(w.backend.requestsTo("stock_transfers/reject")[0].json, Json({{"stock_transfer_id", 12}, {"reason", "Short by two"}}));
        const RecordedRequest receipt = w.backend.requestsTo("stock_transfers/quick_receive")[0];
        QCOMPARE(receipt.json, Json({{"sender_type", "supplier"}, {"sender_id", 3}, {"recipient_business_id", 7}, {"products", products}}));
        // Comparing the key lists pins the names and their order, and shows that no notes key was
        // sent.
        QCOMPARE(testsupport::keysOf(receipt.json), QStringList({"sender_type", "sender_id", "recipient_business_id", "products"}));
        QVERIFY(!receipt.header("Idempotency-Key").isEmpty());
        QVERIFY(receiptKey.current().isEmpty());  // received for certain: the key is settled
        // With a real note the body gains a notes key. The body builder is called directly here,
        // so this needs no request.
        QCOMPARE(StockTransferService::quickReceiveBody(QStringLiteral("Late"), products, 7, 3, "business")["notes"], Json("Late"));
    }

    void serviceReadings_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // One number sums up the different callbacks. Suppliers and branches report a failure as 0
        // entries, while details and batches use -1.
        QTest::addColumn<int>("count");  // -1: details none, 1: details read
        QTest::newRow("details as an array") << "details" << 200 << QByteArray(R"([{"id":1}])") << -1;
        QTest::newRow("details 404") << "details" << 404 << QByteArray(R"({"id":1})") << -1;
        // A status of 4 makes the record unreadable, so a 200 answer with an object in it can
        // still count as a failed read.
        QTest::newRow("details unreadable") << "details" << 200 << QByteArray(R"({"id":1,"status":4})") << -1;
        QTest::newRow("details read") << "details" << 200 << QByteArray(R"({"id":1,"status":"pending"})") << 1;
        // The list must be the answer itself. One wrapped in a data object is not unwrapped and
        // gives nothing.
        QTest::newRow("suppliers as an object") << "suppliers" << 200 << QByteArray(R"({"data":[{"id":1}]})") << 0;
        QTest::newRow("suppliers") << "suppliers" << 200 << QByteArray(R"([{"id":1,"name":"A"},{"id":2,"name":"B"}])") << 2;
        // A single entry that is no object empties the whole list: the count is 0, not 1.
        QTest::newRow("suppliers, a number among them") << "suppliers" << 200 << QByteArray(R"([{"id":1},4])") << 0;
        QTest::newRow("suppliers 500") << "suppliers" << 500 << QByteArray(R"([{"id":1}])") << 0;
        QTest::newRow("branches") << "franchise_businesses" << 200 << QByteArray(R"([{"id":7,"name":"Ntinda"}])") << 1;
        // A remaining quantity may come as text or be missing altogether, and both batches are
        // kept. A batch without one has no upper limit in the picker.
        QTest::newRow("batches") << "available_batches" << 200 << QByteArray(R"([{"id":1,"quantity_remaining":"5"},{"id":2}])") << 2;
        // -1: the batches failed, said beside the line, never an empty choice.
        QTest::newRow("batches, a text key of the wrong kind") << "available_batches" << 200
                                                               << QByteArray(R"([{"id":1,"batch_number":5}])") << -1;
        // The status is 200, yet the body says success is false, and that alone is enough for the
        // batches to count as failed.
        QTest::newRow("batches refused") << "available_batches" << 200 << QByteArray(R"({"success":false,"message":"No"})") << -1;
    }
    void serviceReadings() {
        QFETCH(QString, route);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        AuthWorld w;
        // Sent as raw bytes, so the service meets the answer exactly as the row has it.
        w.backend.on("POST", "stock_transfers/" + route, CannedResponse::raw(body, status, "application/json"));
        auto& svc = StockTransferService::instance();
        std::optional<int> got;
        if (route == "details")
            svc.getTransferDetails(nullptr, 1, [&](const ReadRecord<StockTransfer>& t) { got = t.ok() ? 1 : -1; });
        else if (route == "suppliers")
            svc.getSuppliers(nullptr, 7, [&](std::vector<Json> l, const QString&) { got = int(l.size()); });
        else if (route == "franchise_businesses")
            svc.getFranchiseBusinesses(nullptr, 7, [&](std::vector<Json> l, const QString&) { got = int(l.size()); });
        else
            svc.getAvailableBatches(nullptr, 300, [&](QList<AvailableTransferBatch> l, const QString& error) {
                // The error text decides, not the length: a failed load and a shop with no batches
                // both give an empty list, and they must not look the same to the user.
                got = error.isEmpty() ? int(l.size()) : -1;
            });
        QVERIFY(waitUntil([&] { return got.has_value(); }));
        QCOMPARE(*got, count);
    }

    // "stock_transfers/…" is never served by the shop-floor network: a serving
    // till and a paired client till both send every call to the cloud.
    void pathsGoToTheCloud_data() {
        QTest::addColumn<bool>("serving");
        QTest::newRow("serving till") << true;
        QTest::newRow("client till") << false;
    }
    void pathsGoToTheCloud() {
        QFETCH(bool, serving);
        const QList<const char*> paths = {StockTransferService::kListPath, StockTransferService::kDetailsPath,
                                          StockTransferService::kApprovePath, StockTransferService::kRejectPath,
                                          StockTransferService::kCancelPath, StockTransferService::kQuickReceivePath,
                                          StockTransferService::kAvailableBatchesPath, StockTransferService::kSuppliersPath,
                                          StockTransferService::kFranchisePath};
        // First the rule itself, for each path, without sending anything. The second half then
        // makes the real calls and counts what reaches the back end.
        for (const char* p : paths) {
            QVERIFY2(!LanApiInterceptor::servedLocally(QStringLiteral("POST"), QString::fromLatin1(p)), p);
            QVERIFY2(!LanApiInterceptor::servedByServer(QStringLiteral("POST"), QString::fromLatin1(p)), p);
        }
        AuthWorld w;
        Fake fake(w.backend);
        // Built in one of the two modes alone, hence the pointer. Being declared after the world
        // and its routes, it is destroyed before them.
        std::unique_ptr<testsupport::PairedClientTill> client;
        if (serving) {
            QVERIFY(testsupport::serveLocally(7, true));
            QCOMPARE(LanApiInterceptor::instance().mode(), LanApiMode::lanServer);
        } else {
            client = std::make_unique<testsupport::PairedClientTill>(DatabaseHelper::instance(), 7);
            QVERIFY(client->connect());
        }
        int answers = 0;
        // Takes whatever arguments a callback is given, so one counter serves service calls whose
        // callbacks differ. What was answered does not matter here, just that an answer came.
        auto count = [&](auto&&...) { ++answers; };
        auto& svc = StockTransferService::instance();
        // The list path is posted directly because paging is the list widget's work. It still has
        // to take the same route as the service's own calls.
        ApiService().post(QString::fromLatin1(StockTransferService::kListPath), Json{{"business_id", 7}, {"page", 1}},
                          [&](const ApiResponse&) { ++answers; });
        svc.getTransferDetails(nullptr, 1, count);
        svc.approveTransfer(nullptr, 1, std::nullopt, count);
        svc.rejectTransfer(nullptr, 1, QStringLiteral("Short"), count);
        svc.cancelTransfer(nullptr, 1, count);
        QObject owner;
        app::ActionKey receiptKey;
        svc.quickReceive(&owner, std::nullopt, Json::array({{{"product_id", 2}, {"quantity", 4.0}}}), 7, 3, "supplier",
                         receiptKey, count);
        svc.getAvailableBatches(nullptr, 300, count);
        svc.getSuppliers(nullptr, 7, count);
        svc.getFranchiseBusinesses(nullptr, 7, count);
        // One call is made for each of the nine paths, so the counts have to meet. A path added to
        // the list above needs a call here too, or this wait runs out.
        QVERIFY(waitUntil([&] { return answers == paths.size(); }));
        // Exactly one request per path at the back end: none was answered on the local network,
        // and none was sent twice.
        for (const char* p : paths) QVERIFY2(w.backend.requestsTo(QString::fromLatin1(p)).size() == 1, p);
        // Undoes the serving mode set at the start of this row, so the client row and later tests
        // do not run on a serving till.
        if (serving) testsupport::serveLocally(7, false);
    }

    // ------------------------------------------------------ product lines

    void payloads() {
        TransferProductSelection plain;
        // Both optional results are dereferenced straight away, which is fine for a listing built
        // by the helper. Listing 303 has product id 203, the two numbers expected in the payload.
        plain.product = *AvailableTransferProduct::fromBusinessPrice(*listing(303, false));
        plain.quantity = 4;
        QCOMPARE(plain.toTransferPayload(true),
                 Json({{"product_id", 203}, {"uses_batch_tracking", false}, {"quantity", 4.0}, {"business_price_id", 303}}));
        // The argument says whether the sender is a supplier. With false, a branch, the line also
        // names the price record on the sender's side, here the same 303.
        QCOMPARE(plain.toTransferPayload(false)["sender_business_price_id"], Json(303));
        QCOMPARE(plain.statusText(), QString("Qty: 4.0"));
        TransferProductSelection lots;
        lots.product = *AvailableTransferProduct::fromBusinessPrice(*listing(300, true));
        lots.batches = {Json{{"batch_number", "A"}, {"quantity", 5.0}}, Json{{"batch_number", "B"}, {"quantity", 3.0}}};
        // The line's quantity is derived from its batches: 5 and 3 give 8, which the status then
        // shows as "Qty: 8.0". Changing the batches without working this out again would leave the
        // two apart.
        lots.quantity = TransferProductSelection::batchTotal(lots.batches);
        QCOMPARE(lots.statusText(), QString("2 batches - Qty: 8.0"));
        const Json p = lots.toTransferPayload(true);
        // A batch-tracked line sends its batches in place of a quantity, so the quantity key must
        // be absent.
        QCOMPARE(testsupport::keysOf(p), QStringList({"product_id", "uses_batch_tracking", "batches", "business_price_id"}));
        TransferProductSelection none;
        QCOMPARE(none.statusText(), QString("Tap to set quantity"));
    }

    void batchPickerRules_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("outcome");  // the toast, or the picked count
        // The limit is inclusive: 5 of 5 is picked, while 5.5 is refused with the batch and its
        // limit named.
        QTest::newRow("at the remaining quantity") << "5" << "1";
        QTest::newRow("above it") << "5.5" << "LOT-1: max 5.0";
        QTest::newRow("nothing typed") << "" << "0";
        // "inf" and "nan" may well be read as numbers by a parser, but neither may become a
        // quantity. They count as nothing picked, without a message.
        QTest::newRow("inf") << "inf" << "0";
        QTest::newRow("nan") << "nan" << "0";
        QTest::newRow("negative") << "-2" << "0";
    }
    void batchPickerRules() {
        QFETCH(QString, typed);
        QFETCH(QString, outcome);
        QList<AvailableTransferBatch> batches;
        AvailableTransferBatch a;
        a.id = 1;
        a.batchNumber = "LOT-1";
        a.quantityRemaining = 5;
        AvailableTransferBatch unbounded;
        unbounded.id = 2;
        batches << a << unbounded;
        // Quantities are keyed by batch id. A text that gives no number is turned into 0, and an
        // entry of 0 is left out of the result, so an untouched field does not stop the others.
        const auto r = transfer_input::pickBatches(batches, {{1, transfer_input::readQuantity(typed).value_or(0)}});
        // The result holds either an error text or the picked batches, so the kind has to be
        // tested before the count is read.
        if (const QString* e = std::get_if<QString>(&r)) QCOMPARE(*e, outcome);
        else QCOMPARE(QString::number(std::get<0>(r).size()), outcome);
        // Without a remaining quantity any positive value passes.
        const auto free = transfer_input::pickBatches(batches, {{2, 1e6}});
        QCOMPARE(std::get<0>(free).size(), size_t(1));
    }

    void newBatchForm() {
        using transfer_input::newBatch;
        // A blank number, a zero quantity and an infinite one all end in the same message. The
        // three calls fail one condition at a time, so none can hide behind another.
        QCOMPARE(std::get<QString>(newBatch({" ", "5", "", {}, {}})), QString("Please fill in batch number and quantity"));
        QCOMPARE(std::get<QString>(newBatch({"A", "0", "", {}, {}})), QString("Please fill in batch number and quantity"));
        QCOMPARE(std::get<QString>(newBatch({"A", "inf", "", {}, {}})), QString("Please fill in batch number and quantity"));
        // The number is trimmed to "A1". The cost "x" is no amount, and since cost is optional the
        // key is dropped and the batch still accepted.
        const Json b = std::get<Json>(newBatch({" A1 ", "5", "x", QDate(2027, 3, 7), std::nullopt}));
        QCOMPARE(b, Json({{"batch_number", "A1"}, {"quantity", 5.0}, {"expiry_date", "2027-03-07"}}));
        QCOMPARE(std::get<Json>(newBatch({"A", "2", "650.5", {}, QDate(2026, 1, 2)}))["cost_price"], Json(650.5));
        // Today is passed in, which keeps the bounds testable. Expiry runs from today for 3650
        // days: from 16 December 2026 that is 13 December 2036, three days short of ten calendar
        // years because of the leap days between.
        const QDate today(2026, 12, 16);
        const auto e = transfer_input::expiryBounds(today);
        QCOMPARE(e.first, today);
        QCOMPARE(e.last, today.addDays(3650));
        const auto m = transfer_input::manufactureBounds(today);
        QCOMPARE(m.first, QDate(2000, 1, 1));
        QCOMPARE(m.last, today);
    }

    // ---------------------------------------------------------------- list

    void directionReloadsEveryTab() {
        // Business 7 receives the first transfer and business 9 the second, so one list shows both
        // wordings.
        Screen s;
        s.fake.list = {transferJson(1, "pending", 7), transferJson(2, "approved", 9)};
        auto list = s.push(new StockTransfersListView);
        // Four tabs, and each asks for its first page when the screen opens, not when it is first
        // selected.
        QVERIFY(waitUntil([&] { return s.sent("stock_transfers/list") == 4; }));
        for (const RecordedRequest& r : s.world.backend.requestsTo("stock_transfers/list")) {
            QCOMPARE(r.json["business_id"], Json(7));
            // With both directions chosen the key is left out altogether, not sent empty.
            QVERIFY(!r.json.contains("direction"));
        }
        list->tabBar()->setCurrentIndex(1);
        QVERIFY(waitUntil([&] { return cards(list).size() == 2; }));
        QVERIFY(cards(list)[0]->isIncoming());
        // The party shown is the other side: the sender for an incoming transfer, the recipient
        // for an outgoing one.
        QCOMPARE(cards(list)[0]->findChild<QLabel*>("transferParty")->text(), QString("Incoming - Ntinda Branch"));
        QCOMPARE(cards(list)[1]->findChild<QLabel*>("transferParty")->text(), QString("Outgoing - Mama Nakato Stores"));
        // Cleared so that the next count starts from zero and can again be compared with 4.
        s.world.backend.clearRequests();
        list->directionMenu()->actions()[1]->trigger();
        QVERIFY(waitUntil([&] { return s.sent("stock_transfers/list") == 4; }));
        // The wait above ends as soon as four requests are in. This pause gives a surplus fifth
        // one time to show up before the count is checked again.
        QTest::qWait(100);
        QCOMPARE(s.sent("stock_transfers/list"), 4);
        QSet<QString> statuses;
        for (const RecordedRequest& r : s.world.backend.requestsTo("stock_transfers/list")) {
            QCOMPARE(r.json["direction"], Json("incoming"));
            QCOMPARE(QString::fromStdString(lenient_page(r.json)), QString("1"));
            // The tab for all transfers sends no status, so the missing key is recorded as "all".
            // Four different values from four requests mean that no tab asked twice and none was
            // left out.
            statuses << QString::fromStdString(r.json.value("status", std::string("all")));
        }
        QCOMPARE(statuses, QSet<QString>({"all", "pending", "approved", "rejected"}));
        QVERIFY(list->directionButton()->property("filled").toBool());
        s.world.backend.clearRequests();
        list->directionMenu()->actions()[0]->trigger();
        QVERIFY(waitUntil([&] { return s.sent("stock_transfers/list") == 4; }));
        for (const RecordedRequest& r : s.world.backend.requestsTo("stock_transfers/list")) QVERIFY(!r.json.contains("direction"));
        QVERIFY(!list->directionButton()->property("filled").toBool());
        QVERIFY(list->addButton());
    }

    // A listing's outgoing transfers: asked for by direction and product,
    // shown as cards, with no button (nothing here sends stock out).
    void productStockOutTab() {
        Screen s;
        s.fake.list = {transferJson(1, "approved", 9), transferJson(2, "pending", 9)};
        auto tab = s.push(new ProductStockTransfersTab(listing(205, false), nullptr, false));
        QVERIFY(waitUntil([&] { return cards(tab).size() == 2; }));
        const RecordedRequest asked = s.world.backend.requestsTo("stock_transfers/list").last();
        QCOMPARE(asked.json["direction"], Json("outgoing"));
        // Listing 205 is product 105. The request must carry the product's id, not the listing's.
        QCOMPARE(asked.json["product_id"], Json(105));
        QCOMPARE(asked.json["business_id"], Json(7));
        QVERIFY(!cards(tab)[0]->isIncoming());
        QCOMPARE(cards(tab)[0]->findChild<QLabel*>("transferParty")->text(), QString("Outgoing - Mama Nakato Stores"));
        QCOMPARE(tab->findChildren<QPushButton*>().size(), 0);
        s.shoot("product_stock_out_tab");
        // Emptied before the second tab is made, as the fake reads the list at the time of the
        // request.
        s.fake.list = {};
        auto empty = s.push(new ProductStockTransfersTab(listing(205, false), nullptr, false));
        QVERIFY(waitUntil([&] { return empty->findChild<QWidget*>("noTransfersYet") != nullptr; }));
        QStringList texts;
        for (QLabel* l : empty->findChild<QWidget*>("noTransfersYet")->findChildren<QLabel*>()) texts << l->text();
        QVERIFY2(texts.contains("Send stock to other branches"), qPrintable(texts.join('|')));
    }

    void aSlowOlderAnswerIsDropped() {
        Screen s;
        s.fake.list = {transferJson(1, "pending", 7, "ST-OLD")};
        // The first page without a direction answers late, after the filtered one.
        s.fake.listDelay = [&](const RecordedRequest& r) {
            if (!r.json.contains("direction")) return 600;
            // Set while the filtered request is being answered, so that answer already carries
            // ST-NEW. The older answers took their copy of ST-OLD when they were asked for, and
            // arrive later.
            s.fake.list = {transferJson(2, "pending", 7, "ST-NEW")};
            return 0;
        };
        auto list = s.push(new StockTransfersListView);
        // The unfiltered requests have to be on their way before the direction changes, or there
        // would be no older answer left to drop.
        QVERIFY(waitUntil([&] { return s.sent("stock_transfers/list") == 4; }));
        list->setDirection(QStringLiteral("incoming"));
        QVERIFY(waitUntil([&] { return cards(list).size() == 1; }));
        // Longer than the 600 ms delay, so the late answers have come in by now. Both lists hold
        // one card, which is why the reference, not the count, settles which one is showing.
        QTest::qWait(900);
        QCOMPARE(cards(list).size(), 1);
        QCOMPARE(cards(list)[0]->findChild<QLabel*>("transferReference")->text(), QString("ST-NEW"));
    }

    void anUnreadableItemIsOneRow() {
        Screen s;
        Json broken = transferJson(3, "pending", 7);
        // A number in this text field makes the record unreadable, as the record table shows. It
        // stands between two good ones, so stopping at the first bad item would lose the last
        // card.
        broken["external_reference"] = 12;
        s.fake.list = {transferJson(1, "pending", 7), broken, transferJson(2, "approved", 7)};
        auto list = s.push(new StockTransfersListView);
        QVERIFY(waitUntil([&] { return cards(list).size() == 2; }));
        int rows = 0;
        // Adds 1 for each visible row. The other tabs were given the same list, so their hidden
        // rows must not be counted.
        for (QWidget* w : list->findChildren<QWidget*>("unreadableTransfer")) rows += w->isVisible();
        QCOMPARE(rows, 1);
        s.shoot("stock_transfers_list");
    }

    // The title bar scrolls away with the list and comes back with the first
    // upward scroll, wherever the list is; the tabs stay.
    void titleBarFloats() {
        Screen s;
        // Enough cards for the list to scroll well past the height of the title bar, which the
        // steps below need.
        for (int i = 1; i <= 40; ++i) s.fake.list.push_back(transferJson(i, "pending", 7));
        auto list = s.push(new StockTransfersListView);
        QVERIFY(waitUntil([&] { return cards(list).size() > 3; }));
        QScrollBar* bar = nullptr;
        // Takes the vertical bar that has a range, since a scrollable widget may own others that
        // have nothing to scroll.
        for (QScrollBar* b : list->list(0)->findChildren<QScrollBar*>())
            if (b->orientation() == Qt::Vertical && b->maximum() > 0) bar = b;
        QVERIFY(bar);
        FloatingHeader* header = list->titleBar();
        const int full = header->fullHeight();
        QVERIFY(full > 20);
        struct Step {
            int to;
            int shown;
        };
        const int mid = bar->maximum() / 2;
        // The bar gives way one pixel for each pixel scrolled, held between 0 and its full height.
        // Scrolling to 10 hides 10; by the middle it is gone; 20 back up shows 20; 120 down hides
        // it again; and going up by its height plus 40 shows it whole and no more. Each step
        // depends on the one before it, so the order cannot be changed.
        for (const Step& st : {Step{10, full - 10}, Step{mid, 0}, Step{mid - 20, 20}, Step{mid + 100, 0},
                               Step{mid + 100 - full - 40, full}, Step{0, full}}) {
            bar->setValue(st.to);
            QCOMPARE(header->shownHeight(), st.shown);
            if (st.to == mid - 20) {
                QCoreApplication::processEvents();
                s.shoot("stock_transfers_title_bar_returning");
            }
        }
        // Measured while the bar is fully shown, after the last step went back to the top. With
        // the bar hidden the tabs must sit higher than this, yet still be visible.
        const int tabsTop = list->tabBar()->mapTo(list, QPoint()).y();
        bar->setValue(mid);
        QCoreApplication::processEvents();
        QVERIFY(list->tabBar()->mapTo(list, QPoint()).y() < tabsTop);
        QVERIFY(list->tabBar()->isVisible());
        // At the end the list taking back the room the bar gave is no scroll up.
        bar->setValue(bar->maximum());
        // Lets the layout settle, which may change the list's height and with it the scroll range.
        // The end is then set again from the new maximum.
        QCoreApplication::processEvents();
        bar->setValue(bar->maximum());
        QCOMPARE(header->shownHeight(), 0);
        list->tabBar()->setCurrentIndex(1);
        // The other tab starts at its own top, so the bar must come back in full and not stay
        // hidden from the scrolling in the first tab.
        QCOMPARE(header->shownHeight(), full);
    }

    void cardsByStatus() {
        const auto approved = read(R"({"status":"approved","recipient_id":7,"actioned_by_user":{"name":"Ann"}})");
        // The same fields as the approved one except for the status, so the missing line is due to
        // the status and not to a missing name.
        const auto cancelled = read(R"({"status":"cancelled","recipient_id":7,"actioned_by_user":{"name":"Ann"}})");
        SingleStockTransferCard a(*approved, 7, {});
        SingleStockTransferCard c(*cancelled, 7, {});
        QCOMPARE(a.findChild<QLabel*>("transferProcessedBy")->text(), QString("Approved by: Ann"));
        QVERIFY(!c.findChild<QLabel*>("transferProcessedBy"));
        // With no recipient the transfer cannot be matched to business 7, so it reads as outgoing.
        const auto mine = read(R"({"products_count":3,"created_at":"2026-03-05T09:00:00Z"})");
        SingleStockTransferCard m(*mine, 7, {});
        QVERIFY(!m.isIncoming());
        QCOMPARE(m.findChild<QLabel*>("transferProductsCount")->text(), QString("3 products"));
    }

    void withoutABusinessAsksForZero() {
        Screen s("manager", {}, false);
        s.push(new StockTransfersListView);
        QVERIFY(waitUntil([&] { return s.sent("stock_transfers/list") == 4; }));
        // The key is still sent, with 0 as its value, and the tabs ask as usual.
        QCOMPARE(s.lastBody("stock_transfers/list")["business_id"], Json(0));
    }

    // -------------------------------------------------------------- detail

    void detailButtons_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("recipient");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("approveReject");
        // Approve and reject belong to the receiving side of a pending transfer, cancel to its
        // sending side. A draft can be cancelled from either side, and a settled transfer offers
        // none of the three.
        QTest::newRow("pending incoming") << "pending" << 7 << false << true;
        QTest::newRow("pending outgoing") << "pending" << 9 << true << false;
        QTest::newRow("draft incoming") << "draft" << 7 << true << false;
        QTest::newRow("draft outgoing") << "draft" << 9 << true << false;
        QTest::newRow("approved") << "approved" << 7 << false << false;
        QTest::newRow("rejected outgoing") << "rejected" << 9 << false << false;
    }
    void detailButtons() {
        QFETCH(QString, status);
        QFETCH(int, recipient);
        QFETCH(bool, cancel);
        QFETCH(bool, approveReject);
        Screen s;
        s.fake.details = detailedJson(5, status.toLatin1().constData(), recipient);
        // The summary handed over says pending with recipient 1, which differs from the details in
        // each row. Buttons worked out from the summary instead of the loaded record would show up
        // here as wrong.
        auto view = s.push(new StockTransferDetailView(StockTransfer::fromJson(transferJson(5, "pending", 1))));
        QVERIFY(waitUntil([&] { return !view->isLoading(); }));
        QCOMPARE(s.lastBody("stock_transfers/details"), Json({{"stock_transfer_id", 5}}));
        QCOMPARE(view->shown()->status.value_or(""), status);
        QCOMPARE(view->cancelButton() != nullptr, cancel);
        QCOMPARE(view->approveButton() != nullptr, approveReject);
        QCOMPARE(view->rejectButton() != nullptr, approveReject);
    }

    void detailKeepsTheSummaryOnAFailedLoad() {
        Screen s;
        // The load fails, so the summary stays on screen with its reference. It has no product
        // lines, hence the heading with 0.
        s.fake.detailsStatus = 500;
        auto view = s.push(new StockTransferDetailView(StockTransfer::fromJson(transferJson(5, "pending", 7, "ST-SUM"))));
        QVERIFY(waitUntil([&] { return !view->isLoading(); }));
        QCOMPARE(view->shown()->referenceNumber.value_or(""), QString("ST-SUM"));
        QCOMPARE(view->findChild<QLabel*>("productsHeading")->text(), QString("Products (0)"));
        // With neither a summary nor an id there is nothing to load, so the message is there at
        // once and no wait is needed.
        auto none = s.push(new StockTransferDetailView(std::nullopt, std::nullopt));
        QVERIFY(none->findChild<QLabel*>("transferNotFound"));
    }

    void detailShowsBatchesAndRejection() {
        Screen s;
        Json t = detailedJson(5, "rejected", 9);
        t["rejection_reason"] = "Crushed cartons";
        t["actioned_by_user"] = {{"name", "Ann"}};
        s.fake.details = t;
        // Opened by id alone, so what is on screen comes from the details answer.
        auto view = s.push(new StockTransferDetailView(std::nullopt, 5));
        QVERIFY(waitUntil([&] { return !view->isLoading(); }));
        // Both rows belong to the tracked line. The plain line adds none.
        QCOMPARE(view->findChildren<QWidget*>("transferBatchRow").size(), 2);
        QCOMPARE(view->findChild<QLabel*>("rejectionText")->text(), QString("Crushed cartons"));
        // This is submitted_at in the shop's zone. Had created_at been used, the text would be for
        // 6 March at 01:30, so the two stamps cannot be mistaken for each other.
        QCOMPARE(view->findChild<QWidget*>("dateRow")->findChild<QLabel*>("value")->text(), QString("5/3/2026 09:07"));
        QCOMPARE(view->findChild<QWidget*>("processedByRow")->findChild<QLabel*>("value")->text(), QString("Ann"));
        view->copyNotes();
        QVERIFY(s.toasts.has(ToastKind::Success, "Notes copied"));
        QTest::qWait(100);
        s.shoot("stock_transfer_detail_rejected");
    }

    void detailActions() {
        Screen s;
        s.fake.details = detailedJson(5, "pending", 7);
        auto view = s.push(new StockTransferDetailView(std::nullopt, 5));
        QVERIFY(waitUntil([&] { return view->approveButton() != nullptr; }));
        s.shoot("stock_transfer_detail_pending");
        // A blank reason sends nothing.
        DialogService::setNextAnswer(QStringLiteral("  \n "));
        view->reject();
        QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Error, "Please enter a reason for rejection"); }));
        QCOMPARE(s.sent("stock_transfers/reject"), 0);
        // 422 without "error": the back end's message, the screen stays.
        s.fake.actionStatus = 422;
        s.fake.actionAnswer = {{"message", "no"}};
        // Confirms the question the approval asks first. The answer has to be queued before the
        // press, and each press takes one.
        DialogService::setNextAnswer(true);
        view->approve();
        QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Error, "no"); }));
        // 201 is no approval either; saying nothing, it gets the fixed text.
        s.fake.actionStatus = 201;
        // An empty body gives no message to show, so the fixed text is used. The status is what
        // makes it a failure: approval takes 200 alone.
        s.fake.actionAnswer = Json::object();
        s.toasts.seen.clear();
        DialogService::setNextAnswer(true);
        view->approve();
        QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Error, "Error approving transfer"); }));
        // A second press while one runs sends nothing.
        s.world.backend.clearRequests();
        s.fake.actionStatus = 200;
        // Holds the answer back long enough for a second press to fall while the first is still
        // running.
        s.fake.actionDelay = 400;
        // Approval closes the screen and deletes it, so from here on the view is reached through a
        // pointer that turns null.
        QPointer<StockTransferDetailView> alive(view);
        DialogService::setNextAnswer(true);
        // A second answer is queued so that a second press that got as far as its question would
        // also be confirmed and sent. Without it the test could pass just because nobody answered.
        DialogService::setNextAnswer(true);
        view->approve();
        // Waits until the first approval is really running; pressing earlier would test something
        // else.
        QVERIFY(waitUntil([&] { return !alive || alive->isBusy(); }));
        if (alive) alive->approve();
        if (alive) alive->reject();
        QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Success, "Transfer approved. Stock has been updated."); }));
        QCOMPARE(s.sent("stock_transfers/approve"), 1);
        QCOMPARE(s.sent("stock_transfers/reject"), 0);
        QVERIFY(waitUntil([&] { return !alive; }));
    }

    void rejectAndCancelClose() {
        Screen s;
        s.fake.details = detailedJson(5, "pending", 7);
        QVariant closed;
        auto view = new StockTransferDetailView(std::nullopt, 5);
        NavigationService::push(s.root.pageStack()->at(0), view, [&](const QVariant& r) { closed = r; });
        QVERIFY(waitUntil([&] { return view->rejectButton() != nullptr; }));
        DialogService::setNextAnswer(QStringLiteral("  Short by two "));
        view->reject();
        // The page closes with true, which tells the screen below that something changed. The
        // invalid value it starts with reads as false.
        QVERIFY(waitUntil([&] { return closed.toBool(); }));
        // The reason is trimmed, with the spaces at both ends gone before it is sent.
        QCOMPARE(s.lastBody("stock_transfers/reject"), Json({{"stock_transfer_id", 5}, {"reason", "Short by two"}}));
        QVERIFY(s.toasts.has(ToastKind::Success, "Transfer rejected. Sender stock has been restored."));
        // A draft shows the cancel button even to the receiving side, so recipient 7 will do here.
        s.fake.details = detailedJson(6, "draft", 7);
        s.fake.actionStatus = 500;
        // The failure text is taken from "error" here, where the 422 case in detailActions took it
        // from "message".
        s.fake.actionAnswer = {{"error", "Already sent"}};
        auto draft = s.push(new StockTransferDetailView(std::nullopt, 6));
        QVERIFY(waitUntil([&] { return draft->cancelButton() != nullptr; }));
        DialogService::setNextAnswer(true);
        draft->cancelTransfer();
        QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Error, "Already sent"); }));
        QCOMPARE(s.lastBody("stock_transfers/cancel"), Json({{"stock_transfer_id", 6}}));
    }

    void approvalCarriesTheDeskOperator() {
        Screen s;
        s.operatorSignsIn("cashier", {"can_make_sale", "can_manage_stock_transfers"});
        s.fake.details = detailedJson(5, "pending", 7);
        auto view = s.push(new StockTransferDetailView(std::nullopt, 5));
        QVERIFY(waitUntil([&] { return view->approveButton() != nullptr; }));
        DialogService::setNextAnswer(true);
        view->approve();
        QVERIFY(waitUntil([&] { return s.sent("stock_transfers/approve") == 1; }));
        // The operator at the till is named by the server id, 44, and no caller passes it in: the
        // screen reads it from the session.
        QCOMPARE(s.lastBody("stock_transfers/approve"), Json({{"stock_transfer_id", 5}, {"pos_operator_id", 44}}));
    }

    // --------------------------------------------------------- party step

    void partySelection() {
        Screen s;
        auto view = s.push(new SelectTransferPartyView);
        QVERIFY(waitUntil([&] { return !view->checkingFranchise(); }));
        QVERIFY(view->hasFranchise());
        QVERIFY(view->findChild<QWidget*>("fromBranchCard"));
        // Loads, goes back and loads again, then reads the parties without waiting. The one
        // request counted below is the check made when the page opened, and its answer is kept and
        // used again.
        view->_loadParties("business");
        view->backToKinds();
        view->_loadParties("business");
        QCOMPARE(view->parties().size(), size_t(1));
        QCOMPARE(s.sent("stock_transfers/franchise_businesses"), 1);
        // A party without a whole id is refused, not returned.
        const auto bad = SelectTransferPartyView::resultFor("supplier", Json{{"id", 12.5}, {"name", "X"}});
        QVERIFY(!bad);
        // An id sent as text is accepted when whole, so "12" gives 12, while 12.5 above is
        // refused. A missing name is filled in, as it is just shown and not sent.
        const auto nameless = SelectTransferPartyView::resultFor("supplier", Json{{"id", "12"}});
        QCOMPARE(nameless->value("id").toLongLong(), 12);
        QCOMPARE(nameless->value("name").toString(), QString("Unknown"));
        view->_selectParty(Json{{"id", "x"}});
        // After a refused party the user stays on the step and can choose another one.
        QVERIFY(view->isVisible());
        QVERIFY(s.toasts.has(ToastKind::Error, "This source cannot be used: its id is not valid"));
        s.fake.franchise = Json::array();
        auto alone = s.push(new SelectTransferPartyView);
        QVERIFY(waitUntil([&] { return !alone->checkingFranchise(); }));
        QVERIFY(!alone->findChild<QWidget*>("fromBranchCard"));
        QVERIFY(alone->findChild<QWidget*>("fromSupplierCard"));
    }

    // ------------------------------------------------------------- stock in

    void supplierReceiptEndToEnd() {
        Screen s;
        Flow f(s);
        auto products = f.choose("supplier");
        QVERIFY(products);
        QVERIFY(products->fromSupplier());
        QCOMPARE(products->businessId(), int64_t(7));
        // Queued before the listing is added, because adding it opens the batch form straight
        // away.
        DialogService::setNextAnswer(answer("add", {{"batch_number", "A1"}, {"quantity", "5"}, {"cost_price", "700"},
                                                    {"expiry_date", QDate(2027, 1, 1)}}));
        products->_addBusinessPriceToSelection(*listing(300, true));
        // value(0) gives a default line while the list is empty, so polling does no harm before
        // the line exists; [0] would not do here.
        QVERIFY(waitUntil([&] { return products->selection().lines().value(0).quantity == 5; }));
        DialogService::setNextAnswer(answer("add", {{"batch_number", "A2"}, {"quantity", "3"}}));
        // The second form is opened on the same line by its listing id. The batch is added to the
        // first, which takes the quantity from 5 to 8.
        products->openInput(300);
        QVERIFY(waitUntil([&] { return products->selection().lines().value(0).quantity == 8; }));
        QCOMPARE(products->selection().lines()[0].statusText(), QString("2 batches - Qty: 8.0"));
        // A second listing whose form was dismissed stays unset and is left out.
        DialogService::setNextAnswer(QVariant());
        products->_addBusinessPriceToSelection(*listing(303, false, "Crisps"));
        // The queue is empty once the form has taken its dismissal. The short pause after it lets
        // the step act on that before the lines are counted.
        QVERIFY(waitUntil([&] { return DialogService::pendingAnswers() == 0; }));
        QTest::qWait(50);
        QCOMPARE(products->selection().lines().size(), 2);
        products->_submitSelection();
        QVERIFY(waitUntil([&] { return f.view && f.view->notesField() != nullptr; }));
        // Two lines were chosen but one has no quantity, so the review receives just the one that
        // was set.
        QCOMPARE(f.view->lines().size(), 1);
        QCOMPARE(f.view->findChild<QLabel*>("reviewLineStatus")->text(), QString("2 batches - Qty: 8.0"));
        // A note of spaces counts as no note. The key list checked below has no notes key.
        f.view->notesField()->setPlainText("   ");
        QTest::qWait(100);
        s.shoot("stock_in_review");
        f.view->_submitStockIn();
        // Waits for the kind of value, not for its truth, so a flow that closed with false would
        // fail on the next check instead of running out the wait.
        QVERIFY(waitUntil([&] { return f.closedWith.typeId() == QMetaType::Bool; }));
        QVERIFY(f.closedWith.toBool());
        const Json body = s.lastBody("stock_transfers/quick_receive");
        QCOMPARE(testsupport::keysOf(body), QStringList({"sender_type", "sender_id", "recipient_business_id", "products"}));
        QCOMPARE(body["sender_type"], Json("supplier"));
        QCOMPARE(body["sender_id"], Json(3));
        const Json line = body["products"][0];
        QVERIFY(!line.contains("quantity"));
        QVERIFY(!line.contains("sender_business_price_id"));
        // The typed texts arrive as numbers, and the second batch, which had no cost or expiry,
        // leaves those keys out instead of sending null.
        QCOMPARE(line["batches"], Json::array({{{"batch_number", "A1"}, {"quantity", 5.0}, {"expiry_date", "2027-01-01"}, {"cost_price", 700.0}},
                                               {{"batch_number", "A2"}, {"quantity", 3.0}}}));
        QVERIFY(s.toasts.has(ToastKind::Success, "Stock received and approved successfully"));
    }

    void branchReceiptWithThePicker() {
        Screen s;
        // One batch has 5 left and the other gives no remaining quantity, so both limits of the
        // picker are met in one dialog.
        s.fake.batches = Json::array({{{"id", 11}, {"batch_number", "LOT-1"}, {"quantity_remaining", 5}, {"expiry_date", "2027-01-01"}},
                                      {{"id", 12}, {"batch_number", "LOT-2"}}});
        Flow f(s);
        auto products = f.choose("business");
        QVERIFY(products);
        QCOMPARE(products->businessId(), int64_t(7));
        products->_addBusinessPriceToSelection(*listing(300, true));
        // No answer is queued for this one, so the real picker opens and can be worked by hand.
        QVERIFY(waitUntil([&] { return s.shown<TransferBatchPickerDialog>() != nullptr; }));
        auto picker = s.shown<TransferBatchPickerDialog>();
        QCOMPARE(picker->rowCount(), 2);
        QVERIFY(picker->listView());
        picker->setValueText(0, "6");
        picker->confirm();
        QVERIFY(s.toasts.has(ToastKind::Error, "LOT-1: max 5.0"));
        // The refusal leaves the picker open, so the user can correct the number without typing
        // the rest again.
        QVERIFY(picker->isVisible());
        picker->setValueText(0, "5");
        // The second batch has no upper limit, so nothing but the check for a finite number keeps
        // "inf" out. It is skipped, and the line totals 5.
        picker->setValueText(1, "inf");
        picker->confirm();
        QVERIFY(waitUntil([&] { return products->selection().lines().value(0).quantity == 5; }));
        // Stock already held by a branch is named by its batch id. A supplier's new batch, by
        // contrast, is described by number and dates.
        QCOMPARE(products->selection().lines()[0].batches, std::vector<Json>({Json{{"inventory_batch_id", 11}, {"quantity", 5.0}}}));
        // Reopened, the picker shows what was picked; cleared, the line goes.
        products->openInput(300);
        QVERIFY(waitUntil([&] { return s.shown<TransferBatchPickerDialog>() != nullptr; }));
        QCOMPARE(s.shown<TransferBatchPickerDialog>()->valueText(0), QString("5.0"));
        s.shown<TransferBatchPickerDialog>()->cancel();
        QVERIFY(waitUntil([&] { return products->selection().isEmpty(); }));
        // The picker's result maps batch ids, written as text, to typed quantities: 4 from batch
        // 11.
        DialogService::setNextAnswer(answer("confirm", {{"values", QVariantMap{{"11", "4"}}}}));
        products->_addBusinessPriceToSelection(*listing(300, true));
        QVERIFY(waitUntil([&] { return products->selection().lines().value(0).quantity == 4; }));
        products->_submitSelection();
        QVERIFY(waitUntil([&] { return f.view && f.view->notesField() != nullptr; }));
        f.view->notesField()->setPlainText(" From the weekend ");
        s.fake.receiveAnswer = [](int) { return CannedResponse::json({{"id", 5}}, 200); };
        f.view->_submitStockIn();
        QVERIFY(waitUntil([&] { return f.closedWith.typeId() == QMetaType::Bool; }));
        const Json body = s.lastBody("stock_transfers/quick_receive");
        QCOMPARE(body["sender_type"], Json("business"));
        QCOMPARE(body["sender_id"], Json(7));
        QCOMPARE(body["notes"], Json("From the weekend"));
        // For a branch the line carries the listing id under both names. A supplier's line has no
        // sender_business_price_id at all.
        QCOMPARE(body["products"][0]["sender_business_price_id"], body["products"][0]["business_price_id"]);
    }

    void productStepRules() {
        Screen s;
        // Opened on its own for business 7 with a branch as the sender and no listing to start
        // from, so the rules of the step are tested apart from the flow.
        auto view = s.push(new SelectProductsForTransferView(7, false, std::nullopt));
        s.world.backend.on("POST", "products/identify_barcode",
                           CannedResponse::json({{"business_price", Json{{"id", 303}, {"product_id", 203}, {"quantity", 9},
                                                                         {"product", {{"name", "Crisps"}}}}}}));
        view->barcodeField()->setText("   ");
        view->_submitBarcode();
        QTest::qWait(50);
        QCOMPARE(s.sent("products/identify_barcode"), 0);
        DialogService::setNextAnswer(answer("confirm", {{"quantity", 2}}));
        view->barcodeField()->setText("  6009  ");
        view->_submitBarcode();
        // Checked without a wait: the field is emptied on submit, ready for the next scan, before
        // the lookup has been answered.
        QVERIFY(view->barcodeField()->text().isEmpty());
        QVERIFY(waitUntil([&] { return view->selection().setCount() == 1; }));
        // The code is trimmed before it is looked up.
        QCOMPARE(s.lastBody("products/identify_barcode"), Json({{"barcode", "6009"}, {"business_id", 7}}));
        // The same code again opens that line; no second line.
        DialogService::setNextAnswer(answer("confirm", {{"quantity", 0}}));
        view->_processBarcode("6009");
        QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Error, "Enter quantity"); }));
        QCOMPARE(view->selection().lines().size(), 1);
        // A quantity of 0 is refused with a message and the earlier 2 stays, so a mistaken entry
        // does not wipe the line.
        QCOMPARE(view->selection().lines()[0].quantity, 2.0);
        // Cancelling the form of a line that is already set takes the line out. Entering 0 does
        // not do that.
        DialogService::setNextAnswer(answer("cancel"));
        view->openInput(303);
        QVERIFY(waitUntil([&] { return view->selection().isEmpty(); }));
        view->_submitSelection();
        QVERIFY(s.toasts.has(ToastKind::Error, "No products selected"));
        // The lookup succeeds but names no listing. That has to be told to the user as not found
        // and must not add an empty line.
        s.world.backend.on("POST", "products/identify_barcode", CannedResponse::json({{"business_price", nullptr}}));
        view->_processBarcode("1");
        QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Error, "Product not found"); }));
    }

    void openedFromAListingStartsWithIt() {
        Screen s;
        Flow f(s, listing(303, false, "Crisps"));
        // Queued before the source is chosen, since the product step opens the form of the
        // starting listing by itself when it appears.
        DialogService::setNextAnswer(answer("confirm", {{"quantity", 6}}));
        auto products = f.choose("supplier");
        QVERIFY(products);
        QVERIFY(waitUntil([&] { return products->selection().setCount() == 1; }));
        QCOMPARE(products->selection().lines()[0].product.businessPriceId, int64_t(303));
        // Leaving the product step opens the source step again; leaving that ends the flow.
        NavigationService::pop(products);
        QVERIFY(waitUntil([&] { return f.party() != nullptr; }));
        NavigationService::pop(f.party());
        // Left by going back, the flow hands over no value. That is neither the "open" it started
        // with nor a bool.
        QVERIFY(waitUntil([&] { return f.closedWith.isNull() || !f.closedWith.isValid(); }));
        QCOMPARE(s.sent("stock_transfers/quick_receive"), 0);
    }

    // A supplier saved from the source step is in its list on return.
    void aNewSupplierJoinsTheList() {
        Screen s;
        // Screen registers the stock transfer pages alone, and this case also goes to the supplier
        // form.
        registerSupplierPages();
        s.world.backend.on("POST", "suppliers/create", [&](const RecordedRequest& r) {
            // Adds the new supplier to what the fake returns, so it can appear on screen if the
            // step asks again.
            s.fake.suppliers.push_back({{"id", 4}, {"business_id", 7}, {"name", r.json.value("name", "")}, {"phone", r.json.value("phone", "")}});
            return CannedResponse::json({{"message", "Created"}}, 201);
        });
        Flow f(s);
        SelectTransferPartyView* p = f.party();
        QVERIFY(p);
        p->_loadParties(QStringLiteral("supplier"));
        QVERIFY(waitUntil([&] { return !p->loadingParties() && p->parties().size() == 1; }));
        auto add = p->findChild<QPushButton*>("addNewSupplierButton");
        QVERIFY(add && add->isVisible());
        add->click();
        AddEditSupplierView* form = nullptr;
        // The form is assigned inside the condition, so it is set as soon as the wait succeeds.
        QVERIFY(waitUntil([&] { return (form = s.shown<AddEditSupplierView>()) != nullptr; }));
        static_cast<QLineEdit*>(form->input("name"))->setText("Jinja Millers");
        static_cast<QLineEdit*>(form->input("phone"))->setText("0772123456");
        form->save();
        // The source step stayed alive below the form, so p is still good. All three conditions
        // are needed, as the page may be back before its list has been reloaded.
        QVERIFY(waitUntil([&] { return s.shown<SelectTransferPartyView>() && !p->loadingParties() && p->parties().size() == 2; }));
        QCOMPARE(s.sent("suppliers/create"), 1);
        // The local form is sent in the international one: the leading 0 of 0772123456 gives way
        // to +256.
        QCOMPARE(s.lastBody("suppliers/create")["phone"], Json("+256772123456"));
        // One request for the first load and one after the return: the list comes from the back
        // end again and isn't patched on screen.
        QCOMPARE(s.sent("stock_transfers/suppliers"), 2);
        QCOMPARE(QString::fromStdString(p->parties().back().value("name", "")), QString("Jinja Millers"));
    }

    // A receipt is received once whatever becomes of its answer.
    void receiptSafety_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("said");  // the start of the error toast
        QTest::newRow("never answered") << "neverAnswer" << "No answer from the server within";
        QTest::newRow("connection dropped") << "dropConnection" << "";
        QTest::newRow("a 500") << "500" << "Server Error";
        QTest::newRow("a double press") << "double" << "";
    }
    void receiptSafety() {
        QFETCH(QString, first);
        QFETCH(QString, said);
        const auto timeout = ApiService::requestTimeout();
        // The timeout is shared by the whole process, and a failed QVERIFY returns early. The
        // guard puts the old value back on each way out.
        auto restore = qScopeGuard([timeout] { ApiService::setRequestTimeout(timeout); });
        Screen s;
        // The row's name is captured by value because the handler is kept in the fake. Just the
        // first call misbehaves; in the double press row each call is merely slow.
        s.fake.receiveAnswer = [first](int call) {
            CannedResponse c = CannedResponse::json({{"id", 99}, {"status", "approved"}}, 201);
            // The lost send took its short wait when it left; the resend
            // gets the usual time.
            if (call == 1) ApiService::setRequestTimeout(ApiService::kDefaultRequestTimeout);
            if (call == 1 && first == "neverAnswer") c.neverAnswer = true;
            if (call == 1 && first == "dropConnection") c.dropConnection = true;
            if (call == 1 && first == "500") c = CannedResponse::json({{"message", "Server Error"}}, 500);
            // Keeps the first send unanswered while the second press is made.
            if (first == "double") c.delayMs = 300;
            return c;
        };
        Flow f(s);
        auto products = f.choose("supplier");
        QVERIFY(products);
        DialogService::setNextAnswer(answer("confirm", {{"quantity", 3}}));
        products->_addBusinessPriceToSelection(*listing(303, false));
        QVERIFY(waitUntil([&] { return products->selection().setCount() == 1; }));
        products->_submitSelection();
        QVERIFY(waitUntil([&] { return f.view && f.view->notesField() != nullptr; }));
        QVERIFY(f.view->receiptKey().isEmpty());  // taken with the first send
        // Shortened just before the send, so the pages before it loaded with the usual limit, and
        // the other rows are not at risk of a timeout of their own.
        if (first == "neverAnswer") ApiService::setRequestTimeout(std::chrono::milliseconds(600));
        f.view->_submitStockIn();
        if (first == "double") {
            // Pressed again without returning to the event loop, so the first send cannot have
            // been answered yet. The screen must stay busy and send nothing more.
            f.view->_submitStockIn();
            QVERIFY(f.view->isSubmitting());
            QVERIFY(f.view->saveButton()->isBusy());
        } else {
            // What the failure says, never the screen's fixed text alone.
            QString shown;
            // The toast is awaited first, because it is the sign that the failed send is over and
            // the button can be used again.
            QVERIFY(waitUntil([&] {
                for (const auto& [kind, text] : s.toasts.seen)
                    if (kind == ToastKind::Error) shown = text;
                return !shown.isEmpty();
            }));
            QVERIFY2(shown.startsWith(said) && shown != "Error creating transfer", qPrintable(shown));
            // A failed receipt leaves the review open and free, so the user can press again with
            // the same lines.
            QVERIFY(f.view && !f.view->isSubmitting());
            // The resend has to use the key of the first send. The first may have been recorded
            // although its answer was lost, and the key is what lets the back end recognise it.
            f.view->_submitStockIn();
        }
        QVERIFY(waitUntil([&] { return f.closedWith.typeId() == QMetaType::Bool; }));
        // Counts records, not requests: a resend may add a request but must not add a second
        // receipt.
        QCOMPARE(s.world.backend.recordsMade("stock_transfers/quick_receive"), 1);
        const QByteArray key = s.world.backend.requestsTo("stock_transfers/quick_receive").first().header("Idempotency-Key");
        QVERIFY(!key.isEmpty());
        // Each send of this receipt, the failed one included, carries the key of the first.
        for (const RecordedRequest& r : s.world.backend.requestsTo("stock_transfers/quick_receive"))
            QCOMPARE(r.header("Idempotency-Key"), key);
        // Answered for certain: the key is settled, a next receipt gets its own.
        if (f.view) QVERIFY(f.view->receiptKey().isEmpty());
    }

    // ---------------------------------------------------------------- rights

    void rights_data() {
        QTest::addColumn<QString>("role");
        // The operator column puts a cashier without the right on the till, on top of the member
        // in the role column.
        QTest::addColumn<QStringList>("perms");
        QTest::addColumn<bool>("cashierOperator");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("adds");
        QTest::newRow("manager") << "manager" << QStringList() << false << true << true;
        // Opening and adding are separate rights: a director may look at the transfers but gets no
        // add button.
        QTest::newRow("director") << "director" << QStringList() << false << true << false;
        QTest::newRow("cashier with the right") << "cashier" << QStringList{"can_manage_stock_transfers"} << false << true << true;
        QTest::newRow("cashier without it") << "cashier" << QStringList() << false << false << false;
        // The operator at the till counts, not the member whose till it is, so a manager's own
        // rights do not help the cashier standing there.
        QTest::newRow("cashier operator on a manager's till") << "manager" << QStringList() << true << false << false;
    }
    void rights() {
        QFETCH(QString, role);
        QFETCH(QStringList, perms);
        QFETCH(bool, cashierOperator);
        QFETCH(bool, opens);
        QFETCH(bool, adds);
        Screen s(role, perms);
        // Signed in before the screens are made. They are checked for refusal straight after the
        // push, with no wait for a later change.
        if (cashierOperator) s.operatorSignsIn("cashier", {"can_make_sale"});
        s.fake.details = detailedJson(5, "pending", 7);
        auto list = s.push(new StockTransfersListView);
        QCOMPARE(!list->refused(), opens);
        QCOMPARE(list->addButton() != nullptr, adds);
        auto detail = s.push(new StockTransferDetailView(std::nullopt, 5));
        QCOMPARE(!detail->property("refused").toBool(), opens);
        // A listing's "Stock In" reaches the flow, which checks the same right.
        ListingActions::stockIn(s.root.pageStack()->at(0), listing(303, false), {});
        QVERIFY(waitUntil([&] { return s.shown<StockInFlowView>() != nullptr; }));
        QCOMPARE(!s.shown<StockInFlowView>()->refused(), opens);
        // Gives a request that should not be sent time to leave, so the count of 0 below means
        // something.
        QTest::qWait(100);
        if (!opens) {
            // A refused screen asks for nothing at all. This counts requests to every path, so the
            // list, the detail and the flow are covered together.
            QCOMPARE(s.world.backend.requests().size(), 0);
            QVERIFY(s.shown<StockInFlowView>()->findChild<QWidget*>("transfersNoRight"));
        } else {
            QVERIFY(waitUntil([&] { return s.shown<SelectTransferPartyView>() != nullptr; }));
        }
    }

private:
    // Optional, so that the zone is in force from initTestCase to cleanupTestCase and not for as
    // long as the test object lives.
    std::optional<testsupport::ZoneScope> shopZone_;
};

TAVU_TEST_MAIN(TestStockTransfers)
}  // namespace test_stock_transfers

#include "test_stock_transfers.moc"
