// The warehouse as a storekeeper meets it: the records' readings and texts,
// the bodies the screens send to a fake back end, the director's and the
// desk operator's limits, and the stock dialog's answers.
#include "auth/auth_world.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/paginate_laravel.h"
#include "pos_mode/models/pos_operator.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/cloud/cloud_harness.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "support/fake_cloud_options.h"
#include "support/fake_connectivity.h"
#include "support/fake_storage.h"
#include "support/sample_records.h"
#include "support/toast_recorder.h"
#include "warehouse/ui/add_edit_warehouse_item_view.h"
#include "warehouse/ui/add_storage_update_dialog.h"
#include "warehouse/ui/all_warehouse_items_view.h"
#include "warehouse/ui/single_warehouse_item.h"
#include "warehouse/ui/warehouse_item_detail_view.h"
#include "warehouse/ui/warehouse_pages.h"
#include "inventory_alerts/ui/inventory_alert_pages.h"
#include "warehouse/warehouse_calls.h"
#include "warehouse/warehouse_item.h"
#include "services_and_utils/support/lenient_json.h"
#include "support/qtest_kit.h"

#include <QPointer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QToolButton>

namespace test_warehouse {

using namespace app;
using testsupport::AuthWorld;
using testsupport::CannedResponse;
using testsupport::Json;
using testsupport::RecordedRequest;
using testsupport::ToastRecorder;
using testsupport::waitUntil;

namespace {

// The quantity and unit are taken as Json so that a test can pass a number, a text or null, just
// as the wire might carry them. With the default unit a quantity of 8 shows as "8 Kg", the text
// that several checks below rely on.
Json itemJson(int id, const Json& quantity, const Json& unit = "Kg") {
    return Json{{"id", id}, {"business_id", 7}, {"name", "Sugar"}, {"quantity", quantity}, {"photo", nullptr},
                {"provided_photo", nullptr}, {"description", "Brown"}, {"unit", unit},
                {"created_at", "2026-01-05T10:00:00Z"}, {"updated_at", "2026-01-06T10:00:00Z"}};
}

std::shared_ptr<const Business> shop() { return testsupport::business("shops"); }

// The back end's warehouse: items and their updates.
struct Fake {
    // The handlers hold this object's address, so a Fake must stay where it was built for as long
    // as the back end may answer; a copy would leave them reading the first one. They read the
    // fields when a request comes in, so a test can change an answer while a screen is already
    // open.
    explicit Fake(testsupport::FakeBackend& b) : backend(b) {
        b.on("POST", "warehouse_items/list", [this](const RecordedRequest& r) {
            const int page = int(lenient::toInt(r.json.contains("page") ? r.json["page"] : Json(1)));
            Json data = Json::array();
            // With 20 items page 1 holds indexes 0 to 14 and page 2 holds 15 to 19. The last page
            // is rounded up: (20 + 14) / 15 = 2, while an empty list gives 0.
            for (int i = (page - 1) * 15; i < int(items.size()) && i < page * 15; ++i) data.push_back(items[i]);
            // Pages of 15 whatever is asked, and the paging block says so, as the sample's does.
            return CannedResponse::json({{"data", data},
                                         {"meta", {{"current_page", page}, {"per_page", 15}, {"total", items.size()},
                                                   {"last_page", (items.size() + 14) / 15}}}});
        });
        b.on("POST", "storage_updates/list", [this](const RecordedRequest&) {
            return CannedResponse::json({{"data", history}, {"meta", {{"total", history.size()}, {"last_page", 1}}}});
        });
        b.on("POST", "storage_updates/create", [this](const RecordedRequest& r) {
            // The new row goes to the front, so the history reads newest first, and it is stored
            // before the answer is made, so a reload set off by that answer already finds it. It
            // is added whatever storageStatus says, which matters to a test that counts rows after
            // a refusal.
            history.insert(history.begin(), Json{{"id", 90 + int(history.size())}, {"type", r.json["type"]},
                                                 {"quantity", r.json["quantity"]}, {"notes", r.json["notes"]},
                                                 {"created_at", "2026-01-07T10:00:00Z"},
                                                 {"creator", {{"id", 1}, {"name", "Sam Owner"}}}});
            CannedResponse c = CannedResponse::json(storageAnswer, storageStatus);
            c.delayMs = delay;
            return c;
        });
        b.on("POST", "warehouse_items/create", [this](const RecordedRequest&) { return CannedResponse::json(saveAnswer, saveStatus); });
        b.on("POST", "warehouse_items/update", [this](const RecordedRequest&) { return CannedResponse::json(saveAnswer, saveStatus); });
        b.on("POST", "warehouse_items/delete", CannedResponse::json({{"message", "Deleted"}}));
    }
    testsupport::FakeBackend& backend;
    std::vector<Json> items;
    Json history = Json::array();
    // The new quantity is fixed and is not worked out from the request. A removal of 8 from 8
    // therefore still answers 13, which shows that a screen took the number from the answer and
    // not from its own sum.
    Json storageAnswer = {{"message", "ok"}, {"new_quantity", "13"}};
    int storageStatus = 201;
    // One answer and status serve both creating and updating an item.
    Json saveAnswer = {{"message", "ok"}};
    int saveStatus = 201;
    int delay = 0;
};

struct Screen {
    // The order of these members matters: fake binds to the back end inside world, and as members
    // are destroyed in reverse, the widgets under root go before the back end they talk to.
    AuthWorld world;
    Fake fake{world.backend};
    MyApp root;
    ToastRecorder toasts;
    explicit Screen(const QString& role = "manager", const QStringList& perms = {}, bool cashierOperator = false) {
        registerWarehousePages();
        registerInventoryAlertPages();
        // Both animation settings are static and outlive this Screen, so a test that needs the
        // real timing has to set it after constructing one, and put it back.
        ModalOverlay::setAnimationMs(0);
        AllWarehouseItemsView::setAnimationScale(0.01);
        testsupport::FakeConnectivity::instance().set(true, false);
        // The business and the member are in place before a test pushes its first page, so the
        // page is built with the role under test.
        root.holder<EntityManagement>()->editBusinessModel(shop(), false);
        root.holder<EntityManagement>()->editBusinessUserModel(testsupport::member(role, perms), false);
        // The operator is a cashier by role but holds the warehouse right, which lets a test tell
        // the limits set by the terminal's member from those set by the operator. The server id 44
        // is what stock updates are expected to carry.
        if (cashierOperator) {
            PosOperator op;
            op.operatorName = "Till";
            op.serverId = 44;
            op.roleSlug = "cashier";
            op.permissions = {"can_make_sale", "can_manage_warehouse"};
            root.holder<PosSessionProvider>()->loginWithOperator(op);
        }
        root.resize(900, 1100);
        root.show();
    }
    // The destructor's body runs before the members are destroyed, so root and its session
    // provider are still there to log out.
    ~Screen() { root.holder<PosSessionProvider>()->logout(); }
    QWidget* top() const { return root.pageStack()->top(); }
    template <typename T>
    T* push(T* page) {
        // Pages go on top of the stack's bottom page. The result of the wait is not checked here,
        // so a page that never shows is noticed by the checks that follow in the test.
        NavigationService::push(root.pageStack()->at(0), page);
        waitUntil([&] { return page->isVisible(); });
        return page;
    }
    // Null when no dialog exists. One that has closed but is not yet deleted is still found, so
    // tests that open several in a row have to wait for null in between.
    AddStorageUpdateDialog* dialog() { return root.findChild<AddStorageUpdateDialog*>(); }
    // A failed QVERIFY returns from this helper alone: the failure is recorded, yet the calling
    // test carries on with its next line.
    void shoot(const QString& name) { QVERIFY(root.grab().save(testsupport::screenshotPath(name))); }
};

QList<SingleWarehouseItem*> cards(QWidget* in) {
    QList<SingleWarehouseItem*> out;
    // findChildren also returns hidden cards, which would spoil the counts. The order is that of
    // the search, and the tests that index the result expect it to match the items' order.
    for (auto* c : in->findChildren<SingleWarehouseItem*>())
        if (c->isVisible()) out << c;
    return out;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot with a twin ending in
// _data runs once for each row of that twin, and init() goes before each run, so every row starts
// from a fresh state.
class TestWarehouse : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // The prepared answers and the record of questions are static, so without this an unused
        // answer from one test could settle a question in the next.
        DialogService::clearAnswers();
        DialogService::clearAsked();
    }

    void formattedQuantities_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("quantity");
        // Whole amounts show without decimals and others with two, so 0.333 shows as 0.33 while
        // the stored quantity stays exact. An empty unit is still a unit and leaves its space
        // behind ("5 "), whereas a missing or numeric one leaves none. A text that is not a number
        // counts as 0.
        QTest::newRow("text with unit") << R"({"quantity":"12.50","unit":"Kg"})" << "12.50 Kg" << 12.5;
        QTest::newRow("whole, no unit") << R"({"quantity":3})" << "3" << 3.0;
        QTest::newRow("empty unit keeps the space") << R"({"quantity":5,"unit":""})" << "5 " << 5.0;
        QTest::newRow("unit object") << R"({"quantity":2.5,"unit":{"name":"Box"}})" << "2.50 Box" << 2.5;
        QTest::newRow("unit number is none") << R"({"quantity":0.333,"unit":4})" << "0.33" << 0.333;
        QTest::newRow("unreadable quantity") << R"({"quantity":"lots"})" << "0" << 0.0;
        QTest::newRow("negative") << R"({"quantity":-2,"unit":"pcs"})" << "-2 pcs" << -2.0;
    }
    void formattedQuantities() {
        QFETCH(QString, json);
        QFETCH(QString, shown);
        QFETCH(double, quantity);
        const WarehouseItem w = WarehouseItem::fromJson(Json::parse(json.toStdString()));
        QCOMPARE(w.getFormattedQuantity(), shown);
        QCOMPARE(w.quantity, quantity);
    }

    void signedUpdates_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("wire");
        // The case of the type does not matter, and whatever is not a decrement, null and unknown
        // words included, counts as an addition. What is written back is one of the two lower-case
        // words, so "adjust" goes out as "increment".
        QTest::newRow("DECREMENT 4") << R"({"type":"DECREMENT","quantity":4})" << "-4" << "decrement";
        QTest::newRow("null type 1.5") << R"({"type":null,"quantity":1.5})" << "+1.50" << "increment";
        QTest::newRow("other word") << R"({"type":"adjust","quantity":"5"})" << "+5" << "increment";
        QTest::newRow("removal 2.5") << R"({"type":"decrement","quantity":2.5})" << "-2.50" << "decrement";
    }
    void signedUpdates() {
        QFETCH(QString, json);
        QFETCH(QString, shown);
        QFETCH(QString, wire);
        const StorageUpdate u = StorageUpdate::fromJson(Json::parse(json.toStdString()));
        QCOMPARE(u.getFormattedQuantity(), shown);
        QCOMPARE(QString::fromStdString(u.toJson()["type"].get<std::string>()), wire);
    }

    // The id arrives as text and is read as the number 9. The debug text writes a whole quantity
    // with a decimal, 5.0, unlike the text on the screens, and spells out null for a missing note
    // or unit.
    void creatorAndDebugTexts() {
        const StorageUpdate u = StorageUpdate::fromJson(
            Json{{"id", "9"}, {"type", "increment"}, {"quantity", 5}, {"creator", {{"id", 3}, {"name", "Sam"}}}});
        QVERIFY(u.creator);
        QCOMPARE(u.creator->name, QString("Sam"));
        QCOMPARE(u.toString(), QString("StorageUpdate(id: 9, type: increment, quantity: 5.0, notes: null)"));
        QCOMPARE(WarehouseItem::fromJson(Json{{"id", 1}, {"name", "Mop"}, {"quantity", 2.5}}).toString(),
                 QString("WarehouseItem(id: 1, name: Mop, quantity: 2.5, unit: null)"));
    }

    void photoPrecedence_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("link");
        // A stored path is hung below the address and "storage/", without doubling the slash that
        // the address ends with, while a full link is passed through untouched. An empty photo
        // counts as none, so the provided one gets its turn.
        QTest::newRow("photo wins") << R"({"photo":"w/a.png","provided_photo":"https://x.example/b.png"})"
                                    << "https://host.example/storage/w/a.png";
        QTest::newRow("empty photo, provided") << R"({"photo":"","provided_photo":"https://x.example/b.png"})"
                                               << "https://x.example/b.png";
        QTest::newRow("both empty") << R"({"photo":"","provided_photo":""})" << "";
        QTest::newRow("both null") << R"({"photo":null})" << "";
        QTest::newRow("photo already a link") << R"({"photo":"https://cdn.example/c.png"})" << "https://cdn.example/c.png";
    }
    void photoPrecedence() {
        QFETCH(QString, json);
        QFETCH(QString, link);
        // The address is shared by the whole process. The guard puts it back even when the
        // comparison fails, since QCOMPARE then returns from the slot at once.
        const QString before = BackendWebHost::address();
        BackendWebHost::setAddress("https://host.example/");
        const auto restore = qScopeGuard([before] { BackendWebHost::setAddress(before); });
        // A missing link turns into a null string, which Qt treats as equal to an empty one, so
        // the rows for empty and null photos both expect "".
        QCOMPARE(WarehouseItem::fromJson(Json::parse(json.toStdString())).getImageUrl().value_or(QString()), link);
    }

    void stockColours_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<uint>("argb");
        // The rows sit on the limits: 0 and below is red, anything above 0 but under 10 is orange,
        // and 10 itself is already green.
        QTest::newRow("0") << 0.0 << 0xFFF44336u;
        QTest::newRow("-2") << -2.0 << 0xFFF44336u;
        QTest::newRow("9.99") << 9.99 << 0xFFFF9800u;
        QTest::newRow("10") << 10.0 << 0xFF4CAF50u;
        QTest::newRow("250") << 250.0 << 0xFF4CAF50u;
    }
    void stockColours() {
        QFETCH(double, quantity);
        QFETCH(uint, argb);
        QCOMPARE(warehouseStockColour(quantity).rgba(), QRgb(argb));
    }

    void toJsonWritesNullsAndNoDates() {
        const WarehouseItem w = WarehouseItem::fromJson(Json{{"id", 4}, {"name", "Mop"}, {"quantity", "3"},
                                                             {"created_at", "2026-01-05T10:00:00Z"}});
        // The creation date is read into the item but not written out, and the missing description
        // is written as null rather than left out. The quantity came as the text "3" and leaves as
        // a floating-point number. The lists are compared in order, so a moved key fails too.
        const Json j = w.toJson();
        QCOMPARE(testsupport::keysOf(j), (QStringList{"id", "business_id", "unit", "name", "quantity", "photo",
                                                      "provided_photo", "description"}));
        QVERIFY(j["description"].is_null());
        QVERIFY(j["quantity"].is_number_float());
        QVERIFY(w.createdAt);
    }

    void quantityChecks_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("removal");
        QTest::addColumn<QString>("problem");
        // All rows run against an item holding 8 Kg. Spaces alone count as empty, "1e3" is refused
        // although it is a number to most parsers, and "1,000" passes where "1,5" does not. The
        // stock limit includes its edge, so removing 8 passes and 8.01 fails, and it does not
        // apply to additions, so 1000 passes.
        QTest::newRow("empty") << "  " << false << "Please enter quantity";
        const QString digits = "Enter the quantity as a number, such as 1500 or 1,500.50.";
        QTest::newRow("word") << "abc" << false << digits;
        QTest::newRow("exponent") << "1e3" << false << digits;
        QTest::newRow("comma") << "1,5" << false << "Group the digits in threes, such as 1,500.";
        QTest::newRow("grouped") << "1,000" << false << "";
        QTest::newRow("zero") << "0" << false << "Please enter a valid quantity";
        QTest::newRow("minus one") << "-1" << true << "The quantity cannot be negative.";
        QTest::newRow("four decimals") << "1.2345" << false << "The quantity can have at most 3 decimals.";
        QTest::newRow("all of it") << "8" << true << "";
        QTest::newRow("a little more") << "8.01" << true << "Cannot remove more than available (8 Kg)";
        QTest::newRow("a big addition") << "1000" << false << "";
    }
    void quantityChecks() {
        QFETCH(QString, typed);
        QFETCH(bool, removal);
        QFETCH(QString, problem);
        const WarehouseItem w = WarehouseItem::fromJson(itemJson(5, 8));
        const auto got = warehouse_calls::quantityProblem(typed, removal ? StorageUpdateType::decrement : StorageUpdateType::increment, w);
        // No problem comes back as an empty optional, which the rows write as "".
        QCOMPARE(got.value_or(QString()), problem);
    }

    // The form's bodies as the back end receives them.
    void createSendsTheInitialQuantityOnlyAboveZero_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sent");
        // A quantity that is zero, negative or unreadable does not hold up the save: the item is
        // created all the same and the key is simply absent. Spaces around a usable number are
        // dropped.
        QTest::newRow("0") << "0" << false;
        QTest::newRow("-3") << "-3" << false;
        QTest::newRow("x") << "x" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("12.5") << " 12.5 " << true;
    }
    void createSendsTheInitialQuantityOnlyAboveZero() {
        QFETCH(QString, typed);
        QFETCH(bool, sent);
        Screen s;
        auto form = s.push(new AddEditWarehouseItemView(std::nullopt));
        form->nameField()->setText("  Sugar ");
        form->setUnit("Kg");
        form->quantityField()->setText(typed);
        form->submit();
        // The button goes off within submit() itself, before an answer can arrive, which is what
        // makes the second call below a fair try at sending twice.
        QVERIFY(!form->saveButton()->isEnabled());
        form->submit();  // a second press while the first is out sends nothing
        QVERIFY(waitUntil([&] { return s.world.requestsTo("warehouse_items/create") == 1; }));
        QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Success, "Item created successfully"); }));
        const Json b = s.world.backend.requestsTo("warehouse_items/create")[0].json;
        // The optional quantity is expected at the very end of the body, after the keys that are
        // there each time.
        QStringList keys{"business_id", "name", "unit", "description", "provided_photo"};
        if (sent) keys << "initial_quantity";
        QCOMPARE(testsupport::keysOf(b), keys);
        QCOMPARE(b["name"], Json("Sugar"));
        // A description left blank goes out as null, not as an empty text.
        QVERIFY(b["description"].is_null());
        if (sent) QCOMPARE(b["initial_quantity"].get<double>(), 12.5);
        // Counted again after the success toast, when a second request would have had time to
        // arrive.
        QCOMPARE(s.world.requestsTo("warehouse_items/create"), 1);
    }

    void formChecksAndRefusals() {
        Screen s;
        auto form = s.push(new AddEditWarehouseItemView(std::nullopt));
        // A name of spaces alone counts as missing. The name is checked before the unit, so the
        // unit's toast appears once the name is filled in.
        form->nameField()->setText("   ");
        form->submit();
        QCOMPARE(form->nameProblem()->text(), QString("Please enter item name"));
        form->nameField()->setText("Sugar");
        form->submit();
        QVERIFY(s.toasts.has(ToastKind::Error, "Please select a unit"));
        // That nothing was sent can only be seen by giving a request time to arrive first.
        QTest::qWait(50);
        QCOMPARE(s.world.requestsTo("warehouse_items/create"), 0);
        // A refusal must leave the form as it was: still open, the typed name kept and the button
        // on again, so that the user can correct it and resubmit.
        s.fake.saveStatus = 422;
        s.fake.saveAnswer = {{"message", "The name has already been taken."}};
        form->setUnit("Kg");
        form->submit();
        QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Error, "The name has already been taken."); }));
        QVERIFY(form->isVisible());
        QCOMPARE(form->nameField()->text(), QString("Sugar"));
        QVERIFY(form->saveButton()->isEnabled());
    }

    void updateSendsTheIdLast() {
        Screen s;
        Json stored = itemJson(5, 8);
        stored["photo"] = "warehouse_items/sugar.png";  // shown through its storage link
        WarehouseItem item = WarehouseItem::fromJson(stored);
        // An item without a description shows an empty field. The two have to count as equal, or
        // the untouched form below would take itself for changed and send an update.
        item.description.reset();
        // Nothing changed: nothing is sent and the form closes.
        QPointer<AddEditWarehouseItemView> unchanged = s.push(new AddEditWarehouseItemView(item));
        QVERIFY(unchanged->pictureLink());
        unchanged->submit();
        // The form may be hidden from the stack before it is deleted, so either a null pointer or
        // another page on top counts as closed.
        QVERIFY(waitUntil([&] { return !unchanged || s.top() != unchanged; }));
        QCOMPARE(s.world.requestsTo("warehouse_items/update"), 0);

        QPointer<AddEditWarehouseItemView> form = s.push(new AddEditWarehouseItemView(item));
        // An existing item's form has no quantity field; in these tests its stock changes through
        // storage updates.
        QVERIFY(!form->quantityField());
        QCOMPARE(form->descriptionField()->toPlainText(), QString());
        form->nameField()->setText("Brown sugar");
        form->submit();
        QVERIFY(waitUntil([&] { return s.world.requestsTo("warehouse_items/update") == 1; }));
        const Json b = s.world.backend.requestsTo("warehouse_items/update")[0].json;
        // The picture was left alone: its field is not written back.
        QCOMPARE(testsupport::keysOf(b), (QStringList{"business_id", "name", "unit", "description", "id"}));
        QCOMPARE(b["id"], Json(5));
        QCOMPARE(b["unit"], Json("Kg"));
        QVERIFY(b["description"].is_null());
        QVERIFY(waitUntil([&] { return !form; }));
        QVERIFY(s.toasts.has(ToastKind::Success, "Item updated successfully"));

        // A new picture is written.
        warehouse_calls::ItemInput in;
        // photoChanged is what brings provided_photo into the body: the form above left the
        // picture alone and its body had no such key, while this input carries the new link.
        in.name = "Sugar";
        in.unit = "Kg";
        in.providedPhoto = "https://x.example/new.png";
        in.photoChanged = true;
        QVERIFY(warehouse_calls::changesAnything(in, item));
        QCOMPARE(warehouse_calls::updateBody(in)["provided_photo"], Json("https://x.example/new.png"));
    }

    // A refused upload: the toast, and the save sends no link.
    void aFailedUploadIsNeverSaved() {
        Screen s;
        // The fake cloud and storage are running and the token is known before the harness signs
        // in, as each of those steps needs the one before it.
        testsupport::FakeCloud cloud;
        testsupport::FakeStorage storage{&cloud};
        cloud.start();
        storage.start();
        cloud.addCustomToken("good-token", "uid-7");
        testsupport::CloudHarness harness;
        harness.initialize(testsupport::fakeOptions(cloud, storage, 50));
        harness.signIn("good-token");
        // The form takes its storage from a static pointer. The guard is declared after the
        // harness and so runs before the harness is destroyed, which keeps the pointer from
        // outliving what it points to.
        AddEditWarehouseItemView::setStorage(harness.storage());
        const auto reset = qScopeGuard([] { AddEditWarehouseItemView::setStorage(nullptr); });
        // Returning true refuses the upload, here whichever file or attempt it is.
        storage.setUploadFailure([](int, const QString&) { return true; });
        const QString path = s.world.env.root() + "/sugar.png";
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(path, "PNG"));
        auto form = s.push(new AddEditWarehouseItemView(std::nullopt));
        form->uploadPicked({LocalFile{path}});
        // The upload counts as running as soon as the file is handed over, and saving is blocked
        // until it ends; otherwise a save could leave without the picture.
        QVERIFY(form->isUploading());
        QVERIFY(!form->saveButton()->isEnabled());
        QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Error, "Failed to upload image"); }));
        // The toast and the end of the upload are waited for separately, so the checks do not
        // depend on which comes first.
        QVERIFY(waitUntil([&] { return !form->isUploading(); }));
        QVERIFY(!form->pictureLink());
        form->nameField()->setText("Sugar");
        form->setUnit("Kg");
        // The form deletes itself after a successful save, so the plain pointer may dangle from
        // here on; the QPointer turns null instead.
        QPointer<AddEditWarehouseItemView> first(form);
        form->submit();
        QVERIFY(waitUntil([&] { return s.world.requestsTo("warehouse_items/create") == 1; }));
        QVERIFY(s.world.backend.requestsTo("warehouse_items/create")[0].json["provided_photo"].is_null());
        // The saved form closes itself; the next one opens only after that.
        QVERIFY(waitUntil([&] { return !first || !first->isVisible(); }));
        // The next picture uploads, and its link is what the save sends.
        storage.setUploadFailure({});
        form = s.push(new AddEditWarehouseItemView(std::nullopt));
        form->uploadPicked({LocalFile{path}});
        QVERIFY(waitUntil([&] { return form->pictureLink().has_value(); }));
        // Pictures of items are stored under their own folder name.
        QVERIFY(storage.objectNames().first().startsWith("warehouse_items/"));
    }

    void storageDialogSendsItsBodyAndPassesTheNewQuantity() {
        Screen s("manager", {}, true);
        const WarehouseItem item = WarehouseItem::fromJson(itemJson(5, 8));
        // The outer optional says whether the callback has run, the inner one whether the dialog
        // closed with a result. A plain optional could not tell "still open" from "closed with
        // nothing".
        std::optional<std::optional<AddStorageUpdateDialog::Result>> got;
        AddStorageUpdateDialog::open(s.root.pageStack()->at(0), item, StorageUpdateType::decrement,
                                     [&](const std::optional<AddStorageUpdateDialog::Result>& r) { got = r; });
        auto d = s.dialog();
        QVERIFY(d);
        // The limit is checked in the dialog before anything is sent, so the first request the
        // back end records is the one for 8, as the body check below shows.
        d->quantityField()->setText("8.01");
        d->submit();
        QCOMPARE(d->problemLabel()->text(), QString("Cannot remove more than available (8 Kg)"));
        d->quantityField()->setText("8");
        d->notesField()->setPlainText("  Used for production ");
        d->submit();
        QVERIFY(waitUntil([&] { return got.has_value(); }));
        QVERIFY(got->has_value());
        // Removing 8 from 8 would leave 0; the 13 can only come from the back end's answer.
        QCOMPARE((*got)->newQuantity, 13.0);
        QVERIFY(!(*got)->stale);
        const Json b = s.world.backend.requestsTo("storage_updates/create")[0].json;
        // The operator's id is in the body because this Screen has one logged in, and it is the
        // operator's server id, 44.
        QCOMPARE(testsupport::keysOf(b),
                 (QStringList{"business_id", "warehouse_item_id", "type", "quantity", "notes", "pos_operator_id"}));
        QCOMPARE(b["type"], Json("decrement"));
        QCOMPARE(b["quantity"].get<double>(), 8.0);
        QCOMPARE(b["notes"], Json("Used for production"));
        QCOMPARE(b["pos_operator_id"], Json(44));
        QVERIFY(s.toasts.has(ToastKind::Success, "Stock removed successfully"));
    }

    // A saved update whose answer holds no quantity that reads keeps the
    // quantity held and says it is stale; it never shows a made-up one.
    void storageAnswerWithoutAReadableQuantityIsStale() {
        Screen s;
        const WarehouseItem item = WarehouseItem::fromJson(itemJson(5, 8));
        const struct {
            Json body;
            // A quantity given as text or as a number reads equally well. A missing one, a word,
            // or an object wrapped in an array does not, though the update itself went through
            // with a success status.
            std::optional<double> fresh;  // none: stale, the 8 held
        } answers[] = {
            {{{"message", "Stock updated"}, {"new_quantity", "13"}}, 13.0},
            {{{"new_quantity", 12.5}}, 12.5},
            {{{"message", "Stock updated"}}, std::nullopt},
            {{{"new_quantity", "lots"}}, std::nullopt},
            {Json::array({{{"new_quantity", 13}}}), std::nullopt},
        };
        for (const auto& a : answers) {
            s.fake.storageAnswer = a.body;
            std::optional<std::optional<AddStorageUpdateDialog::Result>> got;
            AddStorageUpdateDialog::open(s.root.pageStack()->at(0), item, StorageUpdateType::increment,
                                         [&](const std::optional<AddStorageUpdateDialog::Result>& r) { got = r; });
            auto d = s.dialog();
            QVERIFY(d);
            d->quantityField()->setText("5");
            d->submit();
            // The callback can run before the old dialog is deleted. Waiting for it to go keeps
            // the next round from finding the old dialog and typing into it.
            QVERIFY(waitUntil([&] { return got.has_value() && s.dialog() == nullptr; }));
            QVERIFY(got->has_value());
            QCOMPARE((*got)->stale, !a.fresh.has_value());
            // A stale result carries the 8 that was held, not 8 + 5 = 13, so the dialog does not
            // guess the new stock on its own.
            QCOMPARE((*got)->newQuantity, a.fresh.value_or(8.0));
        }
    }

    void storageDialogFailures() {
        Screen s;
        const WarehouseItem item = WarehouseItem::fromJson(itemJson(5, 8));
        std::optional<std::optional<AddStorageUpdateDialog::Result>> closed;
        AddStorageUpdateDialog::open(s.root.pageStack()->at(0), item, StorageUpdateType::increment,
                                     [&](const std::optional<AddStorageUpdateDialog::Result>& r) { closed = r; });
        auto d = s.dialog();
        s.fake.storageStatus = 422;
        // When a refusal holds both texts, "error" is the one shown; "message" is used when it
        // stands alone, and a body with neither gives the general text.
        s.fake.storageAnswer = {{"message", "The given data was invalid."}, {"error", "The item is archived"}};
        d->quantityField()->setText("5");
        d->submit();
        QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Error, "The item is archived"); }));
        QVERIFY(!d->isSubmitting());
        // The typed quantity survives the refusal, so the submits that follow need no new input.
        QCOMPARE(d->quantityField()->text(), QString("5"));
        s.fake.storageAnswer = {{"message", "Too late"}};
        d->submit();
        QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Error, "Too late"); }));
        s.fake.storageAnswer = Json::array();
        d->submit();
        QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Error, "Something went wrong"); }));
        // The close mark is off while a slow answer is out, on again after it.
        s.fake.storageStatus = 201;
        s.fake.storageAnswer = {{"new_quantity", 13}};
        // The answer is held back 400 ms so that the dialog is still busy during the checks and
        // the screenshot below.
        s.fake.delay = 400;
        d->submit();
        QVERIFY(d->isSubmitting());
        QVERIFY(!d->closeButton()->isEnabled());
        // Clicking the disabled mark must have no effect: closing now would lose the result of an
        // update that is already on its way.
        QTest::mouseClick(d->closeButton(), Qt::LeftButton);
        QVERIFY(s.dialog());
        s.shoot("warehouse_add_stock_dialog_busy");
        QVERIFY(waitUntil([&] { return s.dialog() == nullptr; }));
        QVERIFY(closed && *closed);
        QCOMPARE((*closed)->newQuantity, 13.0);
        // Three refusals and one success, each sent once; the click on the close mark added no
        // request.
        QCOMPARE(s.world.requestsTo("storage_updates/create"), 4);
    }

    void theCloseMarkReturnsNothing() {
        Screen s;
        auto view = s.push(new WarehouseItemDetailView(WarehouseItem::fromJson(itemJson(5, 8))));
        view->showStockDialog(StorageUpdateType::increment);
        QVERIFY(waitUntil([&] { return s.dialog() != nullptr; }));
        // The stack's depth once the dialog has gone, taken while it is still open.
        const int below = s.root.pageStack()->count() - 1;
        QTest::mouseClick(s.dialog()->closeButton(), Qt::LeftButton);
        // The route goes at once; the widget itself is deleted on the next
        // pass of an event loop, which a bare processEvents never makes.
        QVERIFY(waitUntil([&] { return s.root.pageStack()->count() == below; }));
        QVERIFY(!s.dialog() || !s.dialog()->isVisible());
        QTest::qWait(1);
        QVERIFY(s.dialog() == nullptr);
        // A closed dialog without a result must not mark the item as changed, or the page would
        // later report a change that never happened.
        QVERIFY(!view->changed());
        QCOMPARE(view->quantityLabel()->text(), QString("8 Kg"));
    }

    void listShowsCardsAndRemovesAfterConfirm() {
        Screen s;
        // The six quantities cover each stock colour: -2 and 0, then 4 and 9.5, then 25 and 12.5.
        // The second item has no unit, so its card shows a bare "0".
        s.fake.items = {itemJson(1, -2, "pcs"), itemJson(2, 0, nullptr), itemJson(3, 4, "pcs"), itemJson(4, 9.5),
                        itemJson(5, 25, "pcs"), itemJson(6, 12.5, "l")};
        s.fake.items[0]["name"] = "Carrier bags";
        auto view = s.push(new AllWarehouseItemsView);
        // Waiting for the cards rather than for the request means the answer has been read and
        // drawn before they are looked at.
        QVERIFY(waitUntil([&] { return cards(view).size() == 6; }));
        const Json sent = s.world.backend.requestsTo("warehouse_items/list")[0].json;
        QCOMPARE(testsupport::keysOf(sent), (QStringList{"page", "per_page", "business_id"}));
        QCOMPARE(lenient::toInt(sent["per_page"]), int64_t(15));
        QCOMPARE(cards(view)[0]->findChild<QLabel*>("quantityText")->text(), QString("-2 pcs"));
        QCOMPARE(cards(view)[1]->findChild<QLabel*>("quantityText")->text(), QString("0"));
        QTest::qWait(100);
        s.shoot("warehouse_list");
        // Cancelled: nothing sent; confirmed: one delete, the toast and a reload.
        DialogService::setNextAnswer(false);
        view->confirmDelete(WarehouseItem::fromJson(s.fake.items[0]));
        // Gives a wrongly sent delete time to arrive before the count is checked.
        QTest::qWait(50);
        QCOMPARE(s.world.requestsTo("warehouse_items/delete"), 0);
        QCOMPARE(DialogService::asked().last().text, QString("Are you sure you want to delete \"Carrier bags\"?"));
        // The answer is prepared before the question is asked; it stands for the user pressing
        // confirm.
        DialogService::setNextAnswer(true);
        view->confirmDelete(WarehouseItem::fromJson(s.fake.items[0]));
        QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Success, "Deleted successfully"); }));
        const Json del = s.world.backend.requestsTo("warehouse_items/delete")[0].json;
        QCOMPARE(testsupport::keysOf(del), (QStringList{"business_id", "id"}));
        // The first request filled the list, so a second one shows that the deletion led to a
        // reload.
        QVERIFY(waitUntil([&] { return s.world.requestsTo("warehouse_items/list") == 2; }));
    }

    void emptyStateAfterItsAnimation() {
        AllWarehouseItemsView::setAnimationScale(1.0);
        const auto reset = qScopeGuard([] { AllWarehouseItemsView::setAnimationScale(0.01); });
        Screen s;
        // Constructing the Screen set the scale to 0.01, so the full length has to be chosen again
        // before the view is built. The guard above restores the short setting for the tests that
        // follow.
        AllWarehouseItemsView::setAnimationScale(1.0);
        auto view = s.push(new AllWarehouseItemsView);
        QVERIFY(waitUntil([&] { return view->findChild<QWidget*>("warehouseEmptyState") != nullptr; }));
        QVERIFY(view->findChild<QPushButton*>("addFirstItemButton"));
        // Long enough for the screenshot to show the state after its entrance rather than halfway
        // through it.
        QTest::qWait(900);
        s.shoot("warehouse_empty_state");
    }

    // A director, and a desk whose operator is a cashier, on the list and the detail.
    void whoMayChangeStock_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("cashierOperator");
        QTest::addColumn<bool>("controls");
        // What decides here is the role of the terminal's member, in whatever letter case: a
        // director gets no controls, even with an operator logged in who holds the warehouse
        // right. A manager's terminal keeps them under that same operator.
        QTest::newRow("manager") << "manager" << false << true;
        QTest::newRow("director") << "Director" << false << false;
        QTest::newRow("director's terminal, cashier operator") << "director" << true << false;
        QTest::newRow("manager's terminal, cashier operator") << "manager" << true << true;
    }
    void whoMayChangeStock() {
        QFETCH(QString, role);
        QFETCH(bool, cashierOperator);
        QFETCH(bool, controls);
        Screen s(role, {}, cashierOperator);
        s.fake.items = {itemJson(1, 8)};
        auto view = s.push(new AllWarehouseItemsView);
        QVERIFY(waitUntil([&] { return cards(view).size() == 1; }));
        SingleWarehouseItem* card = cards(view)[0];
        // The controls are expected not to exist at all without the right, so a hidden or disabled
        // button would fail the check.
        QCOMPARE(card->findChild<QToolButton*>("addStockButton") != nullptr, controls);
        QCOMPARE(card->findChild<QToolButton*>("removeStockButton") != nullptr, controls);
        QCOMPARE(card->menuButton() != nullptr, controls);
        QCOMPARE(view->findChild<QPushButton*>("addWarehouseItemFab") != nullptr, controls);
        // Anyone may open the item.
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(waitUntil([&] { return s.root.findChild<WarehouseItemDetailView*>() != nullptr; }));
        auto detail = s.root.findChild<WarehouseItemDetailView*>();
        QCOMPARE(detail->findChild<QPushButton*>("detailAddStock") != nullptr, controls);
        QCOMPARE(detail->findChild<QPushButton*>("detailRemoveStock") != nullptr, controls);
        QCOMPARE(detail->findChild<QToolButton*>("editWarehouseItem") != nullptr, controls);
        if (!controls) {
            // Calls the method directly, past the missing buttons, to show that the refusal also
            // sits in the method itself.
            detail->showStockDialog(StorageUpdateType::increment);
            QTest::qWait(30);
            QVERIFY(!s.dialog());
        }
    }

    void theRightToOpen_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("perms");
        QTest::addColumn<bool>("cashierOperator");
        QTest::addColumn<bool>("opens");
        QTest::newRow("manager") << "manager" << QStringList{} << false << true;
        QTest::newRow("director") << "director" << QStringList{} << false << true;
        QTest::newRow("cashier with the right") << "cashier" << QStringList{"can_manage_warehouse"} << false << true;
        QTest::newRow("cashier without") << "cashier" << QStringList{"can_make_sale"} << false << false;
        // A logged-in operator's rights take the place of the member's: this manager could open
        // the pages alone, but the cashier at the till, without the warehouse right, cannot.
        QTest::newRow("cashier operator without, manager's terminal") << "manager" << QStringList{} << true << false;
    }
    void theRightToOpen() {
        QFETCH(QString, role);
        QFETCH(QStringList, perms);
        QFETCH(bool, cashierOperator);
        QFETCH(bool, opens);
        Screen s(role, perms);
        // Logged in here and not through the Screen's own flag, because that operator holds the
        // warehouse right and this one must lack it.
        if (cashierOperator) {
            PosOperator op;
            op.operatorName = "Till";
            op.serverId = 45;
            op.roleSlug = "cashier";
            op.permissions = {"can_make_sale"};
            s.root.holder<PosSessionProvider>()->loginWithOperator(op);
        }
        s.fake.items = {itemJson(1, 8)};
        auto view = s.push(new AllWarehouseItemsView);
        auto detail = new WarehouseItemDetailView(WarehouseItem::fromJson(itemJson(1, 8)));
        s.push(detail);
        auto form = s.push(new AddEditWarehouseItemView(std::nullopt));
        // Time for the pages to send their requests, so that the zero counts below mean something.
        QTest::qWait(150);
        QCOMPARE(view->refused(), !opens);
        QCOMPARE(detail->refused(), !opens);
        // The form asks for more than the other two pages: a director may look at the list and an
        // item but not create one.
        QCOMPARE(form->refused(), !opens || role == "director");
        if (!opens) {
            QVERIFY(view->findChild<QWidget*>("warehouseNoRight"));
            // A refused page must not merely hide its content; it may not even ask the back end
            // for the data.
            QCOMPARE(s.world.requestsTo("warehouse_items/list"), 0);
            QCOMPARE(s.world.requestsTo("storage_updates/list"), 0);
        } else {
            // Exactly one, from the list page; the detail and the form opened over it do not fetch
            // the items for themselves.
            QCOMPARE(s.world.requestsTo("warehouse_items/list"), 1);
        }
    }

    // +5 on 8: the box turns green, the history asks page 1 again, and back gives true.
    void addingStockOnTheDetail() {
        Screen s;
        // The second row has no note, date or creator, and still has to appear in the history,
        // which is why two rows are waited for below.
        s.fake.history = Json::array({Json{{"id", 1}, {"type", "decrement"}, {"quantity", 2}, {"notes", "Used in the kitchen"},
                                           {"created_at", "2026-01-06T08:00:00Z"}, {"creator", {{"id", 1}, {"name", "Sam Owner"}}}},
                                      Json{{"id", 2}, {"type", "increment"}, {"quantity", 10}}});
        s.fake.storageAnswer = {{"message", "ok"}, {"new_quantity", "13"}};
        std::optional<QVariant> closedWith;
        auto view = new WarehouseItemDetailView(WarehouseItem::fromJson(itemJson(5, 8)));
        NavigationService::push(s.root.pageStack()->at(0), view, [&](const QVariant& r) { closedWith = r; });
        QVERIFY(waitUntil([&] { return view->isVisible(); }));
        // 8 lies under the limit of 10, so the box starts orange; at 13 it has passed the limit
        // and must be green.
        QCOMPARE(view->quantityLabel()->property("stockColour").toString(), QColor(0xFF9800).name());
        // Opening the history tab is what the first history request is for, so the second one,
        // counted below, belongs to the update.
        view->tabBar()->setCurrentIndex(1);
        QVERIFY(waitUntil([&] { return view->findChildren<QWidget*>("stockHistoryItem").size() == 2; }));
        s.shoot("warehouse_detail_history");
        view->showStockDialog(StorageUpdateType::increment);
        QVERIFY(waitUntil([&] { return s.dialog() != nullptr; }));
        s.shoot("warehouse_add_stock_dialog");
        s.dialog()->quantityField()->setText("5");
        s.dialog()->submit();
        QVERIFY(waitUntil([&] { return view->changed(); }));
        QCOMPARE(view->quantityLabel()->text(), QString("13 Kg"));
        QCOMPARE(view->quantityLabel()->property("stockColour").toString(), QColor(0x4CAF50).name());
        QVERIFY(waitUntil([&] { return s.world.requestsTo("storage_updates/list") == 2; }));
        const auto lists = s.world.backend.requestsTo("storage_updates/list");
        // The reload starts from page 1, where the newest row is; asking for a later page would
        // miss it.
        QCOMPARE(lenient::toInt(lists.last().json["page"]), int64_t(1));
        QCOMPARE(testsupport::keysOf(lists.last().json), (QStringList{"page", "per_page", "business_id", "warehouse_item_id"}));
        // Two rows to begin with and the one the fake back end put in front when the update came
        // in.
        QVERIFY(waitUntil([&] { return view->findChildren<QWidget*>("stockHistoryItem").size() == 3; }));
        QVERIFY(s.root.pageStack()->leaveTopPage());
        QVERIFY(waitUntil([&] { return closedWith.has_value(); }));
        // True tells the page underneath that something changed while this one was open.
        QCOMPARE(closedWith->toBool(), true);
    }

    void aSuccessWithoutTheNewQuantityReloadsTheItem() {
        Screen s;
        // Item 4 stands before item 5, so the reload has to pick its row by id; taking the first
        // one would show 3 Kg.
        s.fake.items = {itemJson(4, 3), itemJson(5, 11)};
        s.fake.storageAnswer = {{"message", "Stock updated"}};
        auto view = s.push(new WarehouseItemDetailView(WarehouseItem::fromJson(itemJson(5, 8))));
        view->showStockDialog(StorageUpdateType::increment);
        QVERIFY(waitUntil([&] { return s.dialog() != nullptr; }));
        s.dialog()->quantityField()->setText("3");
        s.dialog()->submit();
        QVERIFY(waitUntil([&] { return view->changed() && !view->isReloading(); }));
        // The text alone would prove little, since 8 + 3 is also 11; the list request shows that
        // the number was fetched.
        QVERIFY(s.world.requestsTo("warehouse_items/list") >= 1);
        QCOMPARE(view->quantityLabel()->text(), QString("11 Kg"));
    }

    // The item search reads the list through the one reader: a row that does
    // not read is passed over, a capped page is not taken for the last, and
    // a failure is never "no such item".
    void theItemSearchReadsEveryPage() {
        Screen s;
        for (int i = 1; i <= 20; ++i) s.fake.items.push_back(itemJson(i, i));
        // The fourth row is a plain text, so page 1 yields 14 readable items out of 15. Neither
        // the odd row nor the shorter yield may end the search, as item 18 is on page 2.
        s.fake.items[3] = "not an item";
        std::optional<std::pair<std::optional<WarehouseItem>, bool>> found;
        auto search = [&](int64_t id) {
            // Cleared before each search, or the wait would be met at once by the previous answer.
            found.reset();
            warehouse_calls::fetchItem(&s.root, 7, id, [&](std::optional<WarehouseItem> item, bool failed) {
                found = std::make_pair(item, failed);
            });
            QVERIFY(waitUntil([&] { return found.has_value(); }));
        };
        search(18);
        QVERIFY(found->first && !found->second);
        QCOMPARE(found->first->id, std::optional<int64_t>(18));
        // Item 18 is found on the second page, so two requests are enough.
        QCOMPARE(s.world.requestsTo("warehouse_items/list"), 2);
        search(99);
        // All pages were read without the id turning up: no item, but no failure either, and a
        // caller can rely on that difference.
        QVERIFY(!found->first && !found->second);
        // Takes the place of the Fake's own handler for this path, so from here on its items no
        // longer matter.
        s.world.backend.on("POST", "warehouse_items/list", CannedResponse::json({{"message", "Server busy"}}, 503));
        search(18);
        QVERIFY(!found->first && found->second);
        // An answer that is no error but whose data is not a list counts as a failure too, not as
        // an empty warehouse.
        s.world.backend.on("POST", "warehouse_items/list", CannedResponse::json({{"data", "none"}}));
        search(18);
        QVERIFY(!found->first && found->second);
    }

    void theLeavingKeyClosesWithTrueAfterAChange() {
        Screen s;
        std::optional<QVariant> closedWith;
        auto view = new WarehouseItemDetailView(WarehouseItem::fromJson(itemJson(5, 8)));
        NavigationService::push(s.root.pageStack()->at(0), view, [&](const QVariant& r) { closedWith = r; });
        QVERIFY(waitUntil([&] { return view->isVisible(); }));
        // The new quantity is handed straight to the page, without the dialog or the back end, so
        // this covers the leaving alone.
        view->onStockUpdated(13);
        QVERIFY(s.root.pageStack()->leaveTopPage());
        QVERIFY(waitUntil([&] { return closedWith.has_value(); }));
        QCOMPARE(closedWith->toBool(), true);
    }
};

TAVU_TEST_MAIN(TestWarehouse)
}  // namespace test_warehouse

#include "test_warehouse.moc"
