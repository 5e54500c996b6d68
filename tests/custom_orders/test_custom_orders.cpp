// Custom orders as the baker taking an order meets them, offscreen against
// the fake back end and fake storage: the records' readings and bodies, the
// cloud-only routes, who may open the screens, the order form with its
// pictures, the module's overview, the hub's actions and export, and the
// files tab.

#include "business/business.h"
#include "order/orders_world.h"

#include "business/entity_management.h"
#include "custom_orders/custom_order_gather.h"
#include "custom_orders/models/custom_order_model.h"
#include "custom_orders/custom_order_records.h"
#include "custom_orders/custom_orders_overview.h"
#include "custom_orders/ui/create_custom_order_view.h"
#include "custom_orders/ui/custom_order_details_view.h"
#include "custom_orders/ui/custom_order_info_tabs.h"
#include "custom_orders/ui/custom_order_list_tabs.h"
#include "custom_orders/ui/custom_order_pages.h"
#include "custom_orders/ui/custom_order_payment_flow_page.h"
#include "custom_orders/ui/custom_orders_overview_tab.h"
#include "custom_orders/ui/custom_orders_view.h"
#include "dashboard/ui/manager_view.h"
#include "lan/lan_api_interceptor.h"
#include "lan/models/lan_config_service.h"
#include "modules/registry/module_registry.h"
#include "services_and_utils/ui/my_app.h"
#include "offline/offline_test_util.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/cloud/cloud_harness.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/fake_cloud_options.h"
#include "support/fake_connectivity.h"
#include "support/fake_storage.h"
#include "support/sample_records.h"
#include "widgets/elided_label.h"
#include "reports/pdf_probe.h"
#include "services_and_utils/support/platform_channels.h"
#include "services_and_utils/support/text_service.h"

#include "support/qtest_kit.h"
#include "support/zone_scope.h"

#include <nlohmann/json.hpp>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QToolButton>

namespace test_custom_orders {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using testsupport::RecordedRequest;
using testsupport::waitUntil;
using namespace app;

// Builds the bakery through Business::fromJson, so the tests work on a record read the way an
// answer is read. Without a currency the key is left out altogether; without the module the list
// is present but empty. The id 7 has to agree with business_id in orderJson, with the operator of
// loginOperator and with the "custom_orders/7/" paths checked in the storage. A record that does
// not read gives a null pointer.
std::shared_ptr<const Business> shop(bool withCurrency = true, bool withModule = true) {
    Json j{{"id", 7}, {"name", "Sweet Crumbs Bakery"}};
    if (withCurrency) j["currency"] = {{"id", 3}, {"name", "Kenyan Shilling"}, {"code", "KES"}, {"symbol", "KSh"}};
    j["main_business_type"] = {{"id", 1}, {"name", "Shops"}, {"slug", "shops"}};
    j["modules"] = withModule ? Json::array({{{"id", 23}, {"name", "Custom Orders"}, {"slug", "custom_orders"}}}) : Json::array();
    auto b = Business::fromJson(j);
    return b ? std::make_shared<const Business>(*b) : nullptr;
}

// The figures belong together: 300000 received less 120000 spent is the 180000 of profit_or_loss,
// and tests check sums made from them. The record carries currency_id 3 but no currency object, so
// a symbol on the screen has to come from the business. The worth is a Json value so that a caller
// can pass a whole number or a fraction and keep its kind.
Json orderJson(int id, const char* name, const char* status, Json worth = 450000) {
    return {{"id", id},           {"name", name},          {"description", "Three tiers, vanilla"},
            {"total_worth", worth}, {"status", status},    {"business_id", 7},
            {"currency_id", 3},   {"created_at", "2026-03-01T09:30:00.000000Z"},
            {"total_expenses", 120000}, {"total_payments_received", 300000}, {"profit_or_loss", 180000},
            {"expenses_count", 3}, {"payments_count", 2}, {"files_count", 2}};
}

// Reads an order that a test expects to be readable. On failure the reason goes to the log and an
// empty model comes back, so the test stops at its own comparison instead of dereferencing
// nothing. Tests of refused records call CustomOrderModel::fromJson themselves, because here a
// refusal would look like an order without fields.
CustomOrderModel order(const Json& j) {
    QString why;
    auto o = CustomOrderModel::fromJson(j, &why);
    if (!o) qWarning() << why;
    return o.value_or(CustomOrderModel{});
}

// Page `page` of `all`, `perPage` a page, with paging under "meta".
Json pageOf(const QList<Json>& all, const RecordedRequest& r, int perPage) {
    // A page below 1 counts as page 1. The page is read leniently because the paginated lists send
    // their numbers as text while direct calls send numbers.
    const int p = std::max<int>(1, int(lenient::intAt(r.json, "page")));
    Json data = Json::array();
    // Rows are taken from (p - 1) * perPage up to the end of the page or of the list. With 17 rows
    // at 15 a page, page 2 takes indexes 15 and 16; a page past the end gives an empty data array.
    for (int i = (p - 1) * perPage; i < std::min<int>(all.size(), p * perPage); ++i) data.push_back(all[i]);
    // last_page is rounded up: 17 rows at 15 a page give (17 + 14) / 15 = 2. An empty list still
    // reports one page, since the division alone would give 0.
    return {{"data", data},
            {"meta", {{"current_page", p}, {"last_page", std::max<int>(1, (all.size() + perPage - 1) / perPage)}, {"total", all.size()}}}};
}

// The running app for one test: the root window with its page stack, with a business and a member
// already signed in. It takes the OrdersWorld by reference only to start the capture of toasts,
// and it has to be created after that world. Both models are set before the window is shown, so
// whatever is built on showing already finds them.
struct Office {
    MyApp root;
    Office(std::shared_ptr<const BusinessUser> m, testsupport::OrdersWorld& w, std::shared_ptr<const Business> b = shop()) {
        root.holder<EntityManagement>()->editBusinessModel(std::move(b), false);
        root.holder<EntityManagement>()->editBusinessUserModel(std::move(m), false);
        w.captureToasts();
        root.resize(760, 1100);
        root.show();
        QCoreApplication::processEvents();
    }
    QWidget* base() { return root.pageStack()->at(0); }
    QWidget* top() { return root.pageStack()->top(); }
    // Pushes from the bottom page, whatever is on top at the time, and lets the pending events run
    // so that the page is in place when the call returns. Answers from the back end still need a
    // waitUntil.
    void open(QWidget* page) {
        NavigationService::push(base(), page);
        QCoreApplication::processEvents();
    }
    // Signs an operator in on top of the member who owns the terminal. From then on the operator's
    // role counts: a cashier operator on a manager's terminal is refused, as the access rows show.
    // The business id has to be the one of shop().
    void loginOperator(const QString& role, const QStringList& permissions = {}) {
        PosOperator op;
        op.businessId = 7;
        op.serverId = 55;
        op.operatorName = "Till Joe";
        op.roleSlug = role;
        op.permissions = permissions;
        root.holder<PosSessionProvider>()->loginWithOperator(op);
    }
    // The wait gives layouts and late repaints time to settle before the window is grabbed. A
    // failed QVERIFY in a helper leaves only the helper: the test is marked as failed, but the
    // caller goes on with its next line.
    void shoot(const QString& name) {
        QTest::qWait(120);
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

// Looks for an ElidedLabel first and for a plain QLabel after it, so a test need not know which of
// the two a screen uses. Where several rows carry the same object name, the first one found is
// read. A missing label gives an empty text, so compare with a text that is not empty when the
// label itself must exist.
QString textOf(QWidget* in, const QString& name) {
    if (auto e = in->findChild<ElidedLabel*>(name)) return e->text();
    if (auto l = in->findChild<QLabel*>(name)) return l->text();
    return {};
}

// The order of the fake back end's answers to the four lists of the hub.
void serveHubLists(testsupport::FakeBackend& b, const QList<Json>& expenses = {}, const QList<Json>& payments = {},
                   const QList<Json>& updates = {}, const QList<Json>& files = {}) {
    // The lists are captured by value, because the handlers run long after the caller's
    // temporaries are gone. Pages are cut at 100 rows whatever per_page the request names, so a
    // test that depends on another page size has to register its own handler after this call, as
    // hubTabs does for the timeline.
    b.on("POST", "custom_order_expenses/list", [expenses](const RecordedRequest& r) { return CannedResponse::json(pageOf(expenses, r, 100)); });
    b.on("POST", "custom_order_payments/list", [payments](const RecordedRequest& r) { return CannedResponse::json(pageOf(payments, r, 100)); });
    b.on("POST", "custom_order_updates/list", [updates](const RecordedRequest& r) { return CannedResponse::json(pageOf(updates, r, 100)); });
    b.on("POST", "custom_order_files/list", [files](const RecordedRequest& r) { return CannedResponse::json(pageOf(files, r, 100)); });
}

// Writes a real, decodable PNG, because the upload path reads the file from disk. The folder has
// to exist already; tests pass the root of their own world.
QString pngAt(const QString& dir, const QString& name) {
    const QString path = dir + "/" + name;
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::darkYellow);
    img.save(path, "PNG");
    return path;
}

// Qt Test runs the private slots in the order they are declared, and a slot with a partner ending
// in _data runs once for each row. The tests build their own back end and window, so what can leak
// from one to the next is static state: dialog answers, the storage of the form and files tab, the
// messenger, the LAN role. Tests that touch it put it back. The class has Q_OBJECT in a source
// file, hence the moc include at the end.
class TestCustomOrders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first test. The pages are registered here so that PageFactory can make
    // them by name, as access() does, and the module registry is filled so that the manager home
    // can find the module's section.
    void initTestCase() {
        UIServices::setAssetsDir(testsupport::builtAssetsDir());
        registerCustomOrderPages();
        ModuleRegistry::instance().initialize();
    }
    // Runs after each test function and each data row. An answer queued for a dialog that did not
    // open would otherwise be taken by the first dialog of a later test.
    void cleanup() { DialogService::clearAnswers(); }

    // --- records ---

    void ids_data() {
        // The value column holds raw JSON text, because the difference between "15" in quotes and
        // a bare 15 has to survive into the parser. An id counts when it is a whole number or the
        // text of one; 15.0 gives no id in either form, although its value is whole.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("id");  // -1: none
        QTest::newRow("text 15") << QByteArray(R"("15")") << 15;
        QTest::newRow("number 15") << QByteArray("15") << 15;
        QTest::newRow("text 15.0") << QByteArray(R"("15.0")") << -1;
        QTest::newRow("number 15.0") << QByteArray("15.0") << -1;
        QTest::newRow("abc") << QByteArray(R"("abc")") << -1;
    }
    void ids() {
        QFETCH(QByteArray, value);
        QFETCH(int, id);
        const Json j{{"id", Json::parse(value.toStdString())}};
        // The same rule is checked on the five kinds of record. Four of the results are
        // dereferenced directly, which also demands that an unreadable id costs the record its id
        // and nothing else: a fromJson that refused the record would leave an empty optional here.
        for (const auto& got : {order(j).id, CustomOrderUpdate::fromJson(j)->id, CustomOrderFile::fromJson(j)->id,
                                CustomOrderPayment::fromJson(j)->id, CustomOrderExpense::fromJson(j)->id})
            QCOMPARE(got, id < 0 ? std::optional<int64_t>() : std::optional<int64_t>(id));
    }

    void statusTable_data() {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("colour");
        QTest::newRow("ongoing") << QByteArray(R"("ongoing")") << "Ongoing" << "#ff9800";
        QTest::newRow("completed") << QByteArray(R"("completed")") << "Completed" << "#4caf50";
        QTest::newRow("failed") << QByteArray(R"("failed")") << "Failed" << "#f44336";
        // The status is matched exactly, so a capital letter is enough to miss. Anything not
        // matched, including null, is shown as Ongoing in orange; an order with a status the app
        // does not know therefore looks like an open one.
        QTest::newRow("capital Completed") << QByteArray(R"("Completed")") << "Ongoing" << "#ff9800";
        QTest::newRow("cancelled") << QByteArray(R"("cancelled")") << "Ongoing" << "#ff9800";
        QTest::newRow("none") << QByteArray("null") << "Ongoing" << "#ff9800";
    }
    void statusTable() {
        QFETCH(QByteArray, status);
        QFETCH(QString, label);
        QFETCH(QString, colour);
        const CustomOrderModel o = order({{"id", 1}, {"status", Json::parse(status.toStdString())}});
        QCOMPARE(o.getStatusLabel(), label);
        QCOMPARE(o.statusColor().name(), colour);
    }

    // The symbol of the order's currency, else of its business's, else the
    // shilling sign; the fraction cut, the sign kept.
    void formatters_data() {
        QTest::addColumn<QByteArray>("worth");
        QTest::addColumn<QString>("currency");  // "order", "business" or "none"
        QTest::addColumn<QString>("shown");
        QTest::newRow("text worth, no currency") << QByteArray(R"("2500000")") << "none" << "USh 2,500,000";
        // Cutting goes toward zero. 1999.99 becomes 1,999 where rounding would give 2,000, and in
        // the next row -1500.75 becomes -1,500 where rounding down would give -1,501.
        QTest::newRow("truncated, not rounded") << QByteArray("1999.99") << "none" << "USh 1,999";
        QTest::newRow("a loss keeps its sign") << QByteArray("-1500.75") << "none" << "USh -1,500";
        QTest::newRow("the order's symbol") << QByteArray("850000") << "order" << "TSh 850,000";
        QTest::newRow("the business's symbol") << QByteArray("1234567") << "business" << "KSh 1,234,567";
        // The order's own currency wins even when it has no symbol: its code is shown instead, and
        // the business's KSh, which is also on offer in this row, is not used.
        QTest::newRow("a currency without a symbol") << QByteArray("850000") << "order, no symbol" << "TZS 850,000";
        QTest::newRow("no worth") << QByteArray() << "none" << "-";
        // A worth that is missing and one that cannot be read both show as a dash, so neither can
        // be mistaken for an order worth nothing.
        QTest::newRow("unreadable worth") << QByteArray(R"("1.2.3")") << "none" << "-";
    }
    void formatters() {
        QFETCH(QByteArray, worth);
        QFETCH(QString, currency);
        QFETCH(QString, shown);
        Json j{{"id", 1}};
        // An empty value leaves the key out, which is a different case from sending it as null.
        if (!worth.isEmpty()) j["total_worth"] = Json::parse(worth.toStdString());
        if (currency == u"order") j["currency"] = {{"id", 4}, {"name", "Tanzanian Shilling"}, {"code", "TZS"}, {"symbol", "TSh"}};
        if (currency == u"order, no symbol") j["currency"] = {{"id", 4}, {"name", "Tanzanian Shilling"}, {"code", "TZS"}, {"symbol", ""}};
        Business kes;
        kes.currency = std::make_shared<CurrencyModel>(*CurrencyModel::fromJson({{"id", 3}, {"name", "Kenyan Shilling"}, {"code", "KES"}, {"symbol", "KSh"}}));
        // Only the "none" rows pass no business. The rows with an order currency do pass the
        // Kenyan one, so they prove which of the two is preferred.
        const Business* business = currency == u"none" ? nullptr : &kes;
        const CustomOrderModel o = order(j);
        QCOMPARE(o.getFormattedTotalWorth(business), shown);
        // getFormattedAmount takes the amount from its caller, so this check also holds in the
        // rows whose worth is absent or unreadable. The sign stands between the symbol and the
        // digits: "KSh -1,500".
        const QString label = currency == u"order" ? QStringLiteral("TSh ")
                              : currency == u"business" ? QStringLiteral("KSh ")
                              : currency == u"none" ? QStringLiteral("USh ") : QStringLiteral("TZS ");
        QCOMPARE(o.getFormattedAmount(-1500.0, business), label + "-1,500");
        // The code follows the same preference for the order over the business but has no last
        // resort. With neither currency it is empty, while the symbol falls back to USh.
        QCOMPARE(o.currencyCode(business), currency.startsWith(u"order") ? QStringLiteral("TZS") : currency == u"business" ? QStringLiteral("KES") : QString());
    }

    void isImage_data() {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("image");
        QTest::newRow("image without a name") << QByteArray(R"("image")") << QByteArray() << true;
        // Together with the scan.png row below, this fixes two rules: an image extension makes a
        // picture even of a file typed "document", and the extension is compared in lower case
        // only. So scan.png of type document is an image and photo.PNG of the same type is not.
        QTest::newRow("photo.PNG of another type") << QByteArray(R"("document")") << QByteArray(R"("photo.PNG")") << false;
        QTest::newRow("scan.jpeg without a type") << QByteArray() << QByteArray(R"("scan.jpeg")") << true;
        QTest::newRow("scan.png of type document") << QByteArray(R"("document")") << QByteArray(R"("scan.png")") << true;
        QTest::newRow("a gif") << QByteArray() << QByteArray(R"("party.gif")") << true;
        QTest::newRow("a pdf") << QByteArray(R"("document")") << QByteArray(R"("quote.pdf")") << false;
        QTest::newRow("nothing") << QByteArray() << QByteArray() << false;
    }
    // A column left empty leaves its key out of the record. The last row therefore has neither a
    // type nor a name, and has to come out as no image rather than as an unreadable record.
    void isImage() {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, name);
        QFETCH(bool, image);
        Json j{{"id", 1}};
        if (!type.isEmpty()) j["file_type"] = Json::parse(type.toStdString());
        if (!name.isEmpty()) j["file_name"] = Json::parse(name.toStdString());
        QCOMPARE(CustomOrderFile::fromJson(j)->isImage(), image);
    }

    void readingRules() {
        testsupport::OrdersWorld w;
        // A nested object sent as [] is none; a creator of the wrong kind fails the record.
        QVERIFY(!order({{"id", 1}, {"creator", Json::array()}, {"currency", Json::array()}}).creator);
        // The counterpart of the check above: a creator sent as an object is read. Without it, a
        // reader that dropped creators altogether would pass.
        QVERIFY(order({{"id", 1}, {"creator", {{"id", 4}, {"name", "Grace"}}}}).creator);
        QString why;
        // The reason has to name the field at fault, since that text is what reaches the log or
        // the person. A number where an object or a text belongs refuses the whole record, unlike
        // a bad id or a bad date, which only empties its own field.
        QVERIFY(!CustomOrderModel::fromJson(Json{{"creator", 5}}, &why));
        QVERIFY(why.contains("creator"));
        QVERIFY(!CustomOrderModel::fromJson(Json{{"name", 12}}));
        QVERIFY(!CustomOrderUpdate::fromJson(Json{{"title", 3}}));
        QVERIFY(!CustomOrderUpdate::fromJson(Json{{"creator", Json::array()}})->creator);
        QVERIFY(!CustomOrderModel::fromJson(Json::array()));
        // Dates that cannot be read are none; numbers are read from text.
        const CustomOrderModel o = order({{"created_at", "yesterday"}, {"total_expenses", "1500.5"}, {"files_count", "3"}});
        // The unreadable date stays empty while the two figures beside it are read from text,
        // "1500.5" as 1500.5 and "3" as 3, so one bad field does not take its neighbours with it.
        QVERIFY(!o.createdAt);
        QCOMPARE(o.totalExpenses, std::optional<double>(1500.5));
        QCOMPARE(o.filesCount, std::optional<int64_t>(3));
        // A bare storage path becomes the storage link; a link stays.
        BackendWebHost::setAddress(QStringLiteral("https://example.com/"));
        // The host was set with a slash at its end and the stored path has none at its start; the
        // link has to come out with exactly one slash on each side of "storage".
        QCOMPARE(*CustomOrderFile::fromJson(Json{{"file_url", "custom_orders/7/a.jpg"}})->fileUrl,
                 QStringLiteral("https://example.com/storage/custom_orders/7/a.jpg"));
        QCOMPARE(*CustomOrderFile::fromJson(Json{{"file_url", "https://cdn.example/a.jpg"}})->fileUrl,
                 QStringLiteral("https://cdn.example/a.jpg"));
        // The written keys in their order, each only when set.
        QCOMPARE(QString::fromStdString(order({{"id", 5}, {"name", "Cake"}, {"status", "ongoing"}, {"business_id", 7}}).toJson().dump()),
                 QStringLiteral(R"({"id":5,"business_id":7,"name":"Cake","status":"ongoing"})"));
        // Timeline kinds: icon and colour by the exact type.
        QCOMPARE(CustomOrderUpdate::fromJson(Json{{"type", "payment_received"}})->getIcon(), QStringLiteral("payments"));
        // One capital letter makes the type unknown, and an unknown type gets the neutral grey
        // instead of the colour of a payment.
        QCOMPARE(CustomOrderUpdate::fromJson(Json{{"type", "Payment_received"}})->getColor().name(), QStringLiteral("#9e9e9e"));
    }

    void fileNames_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("name");
        // The query has to go first, then the escapes are decoded, and only then is the last
        // segment taken. The path here is one segment with %2F inside: split before decoding, the
        // name would be the whole "custom_orders%2F7%2F51%2Fscan.png". The access token in the
        // query must not end up in a file name that is stored and shown.
        QTest::newRow("storage token") << "https://storage.example/v0/b/tavu/o/custom_orders%2F7%2F51%2Fscan.png?alt=media&token=9f1c-secret"
                                       << "scan.png";
        QTest::newRow("plain link") << "https://cdn.example/custom_orders/7/cake%20top.jpg" << "cake top.jpg";
        QTest::newRow("fragment") << "https://cdn.example/a/b.png#x" << "b.png";
    }
    void fileNames() {
        QFETCH(QString, link);
        QFETCH(QString, name);
        QCOMPARE(CustomOrderFile::nameFromLink(link), name);
    }

    // The bodies as the back end receives them, keys in their order.
    void requestBodies() {
        testsupport::OrdersWorld w;
        // Any path is answered with an empty data object. What the models make of such an answer
        // does not matter here, because count is called for a failure as well as for a success and
        // only the requests are examined.
        w.backend.setFallback([](const RecordedRequest&) { return CannedResponse::json({{"data", Json::object()}}); });
        int done = 0;
        auto count = [&done](const ApiResponse&) { ++done; };
        QObject ctx;
        app::ActionKey createKey, filesKey;
        CustomOrderModel::create(&ctx, 7, "Cake", std::nullopt, std::nullopt, std::nullopt, {}, createKey, count);
        CustomOrderModel::Changes status;
        status.status = "completed";
        CustomOrderModel::update(&ctx, 7, 51, status, count);
        CustomOrderModel::remove(&ctx, 7, 51, count);
        CustomOrderModel::show(&ctx, 7, 51, count);
        CustomOrderUpdate::fetchUpdates(&ctx, 7, 51, 2, count);
        CustomOrderFile::uploadFiles(&ctx, 7, 51, Json::array({{{"file_url", "u"}, {"file_type", "image"}, {"file_name", "n"}}}), filesKey, count);
        CustomOrderPayment::Record rec;
        // The amount is a double, so it is written as 50000.0 in the expected body below, while
        // the ids stay whole numbers.
        rec.amount = 50000;
        rec.businessId = 7;
        rec.orderId = 51;
        rec.paymentMethodId = 2;
        CustomOrderPayment::recordPayment(&ctx, rec, "key-1", count);
        // Seven calls were started and their callbacks hold references to locals, so the test
        // waits for the seventh answer before it looks at the requests. A call added above has to
        // raise this number.
        QVERIFY(waitUntil([&] { return done == 7; }));
        // value(0) gives a default request where indexing an empty list would abort, so a request
        // that was not sent shows up as a failed comparison with the path's expected body next to
        // it.
        auto body = [&](const char* path) { return QString::fromStdString(w.backend.requestsTo(path).value(0).json.dump()); };
        // Options that were not given are absent from the body rather than null. For an update the
        // difference matters, because null there empties the field.
        QCOMPARE(body("custom_orders/create"), QStringLiteral(R"({"business_id":7,"name":"Cake"})"));
        QCOMPARE(body("custom_orders/update"), QStringLiteral(R"({"id":51,"business_id":7,"status":"completed"})"));
        QCOMPARE(body("custom_orders/delete"), QStringLiteral(R"({"id":51,"business_id":7})"));
        QCOMPARE(body("custom_orders/show"), QStringLiteral(R"({"id":51,"business_id":7})"));
        QCOMPARE(body("custom_order_updates/list"), QStringLiteral(R"({"custom_order_id":51,"business_id":7,"per_page":100,"page":2})"));
        QCOMPARE(body("custom_order_files/create"),
                 QStringLiteral(R"({"custom_order_id":51,"business_id":7,"files":[{"file_url":"u","file_type":"image","file_name":"n"}]})"));
        QCOMPARE(body("custom_order_payments/record"),
                 QStringLiteral(R"({"custom_order_id":51,"business_id":7,"amount":50000.0,"payment_method_id":2})"));
        QByteArray key;
        const auto recorded = w.backend.requestsTo("custom_order_payments/record");
        // Header names are compared in lower case, since HTTP does not distinguish their case and
        // the network layer may change it. The key makes a repeated payment recognisable, so it
        // has to travel exactly as the caller gave it.
        for (const auto& [name, value] : recorded[0].headers)
            if (name.toLower() == "idempotency-key") key = value;
        QCOMPARE(key, QByteArray("key-1"));
        // Every option given, and an emptied worth sent as null.
        const QStringList links{"cdn.example/1.jpg"};
        const QString full = QString::fromStdString(CustomOrderModel::createBody(7, "Cake", "Vanilla", 1500.5, 3, links).dump());
        QCOMPARE(full,
                 QStringLiteral(R"({"business_id":7,"name":"Cake","description":"Vanilla","total_worth":1500.5,"currency_id":3,"file_urls":["cdn.example/1.jpg"]})"));
        // Changes has three states for the worth: untouched leaves the key out, a value sends it,
        // and clearTotalWorth sends null. Without the separate flag an emptied worth could not be
        // told from an untouched one.
        CustomOrderModel::Changes cleared;
        cleared.clearTotalWorth = true;
        QCOMPARE(QString::fromStdString(CustomOrderModel::updateBody(7, 51, cleared).dump()),
                 QStringLiteral(R"({"id":51,"business_id":7,"total_worth":null})"));
    }

    // "custom_orders/…" and "custom_order_…" go to the cloud in every mode.
    void pathsGoToTheCloud_data() {
        QTest::addColumn<QString>("path");
        for (const char* p : {"custom_orders/create", "custom_orders/update", "custom_orders/delete", "custom_orders/show",
                              "custom_orders/list", "custom_orders/overview", "custom_order_updates/list", "custom_order_payments/list",
                              "custom_order_payments/record", "custom_order_expenses/list", "custom_order_files/list",
                              "custom_order_files/create"})
            QTest::newRow(p) << QString::fromLatin1(p);
    }
    void pathsGoToTheCloud() {
        QFETCH(QString, path);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.setFallback([](const RecordedRequest&) { return CannedResponse::json({{"data", Json::array()}}); });
        // The two routing questions are asked directly first. They do not involve a request, so
        // when one of them fails the cause is the path table and not the network.
        QVERIFY(!LanApiInterceptor::servedLocally("POST", path));
        QVERIFY(!LanApiInterceptor::servedByServer("POST", path));
        // Both LAN roles are tried with a real request. As a client the till is given a server
        // address that is not the fake back end's, so a request routed to the server would be
        // missing from f.backend and the count below would fail.
        for (LanRole role : {LanRole::server, LanRole::client}) {
            LanConfig c = LanConfig::defaults(1);
            c.role = role;
            if (role == LanRole::client) {
                c.serverAddress = QStringLiteral("127.0.0.1:9");
                c.serverPassword = QStringLiteral("token");
                c.deviceId = QStringLiteral("till-4");
            }
            QVERIFY(LanConfigService::instance().saveConfig(c));
            LanApiInterceptor::instance().initialize(1);
            // Cleared for each role, so that the single request counted below belongs to this role
            // and not to the one before.
            f.backend.clearRequests();
            bool answered = false;
            // The ApiService is a temporary that is gone when the statement ends, while the answer
            // comes later. The callback writes to a local of this loop round, so the wait that
            // follows must not be removed.
            ApiService().post(path, Json{{"business_id", 1}}, [&answered](const ApiResponse&) { answered = true; });
            QVERIFY(waitUntil([&] { return answered; }));
            QCOMPARE(f.backend.requestsTo(path).size(), 1);
        }
        // The config service and the interceptor are singletons that outlive the fixture. The role
        // goes back to none so that later tests do not run as a LAN client.
        LanConfig none = LanConfig::defaults(1);
        none.role = LanRole::none;
        LanConfigService::instance().saveConfig(none);
        LanApiInterceptor::instance().initialize(1);
    }

    // --- who may open the screens ---

    void access_data() {
        // An empty operatorRole means that nobody has signed in on the terminal. The rows show
        // three conditions: the module has to be installed, whatever the role; a manager or
        // director needs no further right, others need can_manage_custom_orders; and a signed-in
        // operator is judged instead of the member.
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QString>("operatorRole");
        QTest::addColumn<bool>("module");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("manager") << "manager" << QStringList() << "" << true << true;
        QTest::newRow("director") << "director" << QStringList() << "" << true << true;
        QTest::newRow("member with the right") << "cashier" << QStringList({"can_manage_custom_orders"}) << "" << true << true;
        QTest::newRow("member without it") << "cashier" << QStringList() << "" << true << false;
        QTest::newRow("cashier operator on a manager's terminal") << "manager" << QStringList() << "cashier" << true << false;
        QTest::newRow("module not installed") << "manager" << QStringList() << "" << false << false;
    }
    void access() {
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(QString, operatorRole);
        QFETCH(bool, module);
        QFETCH(bool, allowed);
        testsupport::OrdersWorld w;
        w.backend.setFallback([](const RecordedRequest&) { return CannedResponse::json({{"data", Json::array()}}); });
        Office o(testsupport::member(role, permissions), w, shop(true, module));
        if (!operatorRole.isEmpty()) o.loginOperator(operatorRole);
        // Made by name, as the navigation does it, so the row also proves that
        // registerCustomOrderPages has registered the view.
        auto view = qobject_cast<CustomOrdersView*>(PageFactory::create("CustomOrdersView"));
        QVERIFY(view);
        o.open(view);
        auto hub = new CustomOrderDetailsView(order(orderJson(51, "Wedding cake", "ongoing")));
        o.open(hub);
        // Gives a wrongly opened screen time to send its requests. Without this pause the check
        // that a refused person causes no request could pass just because it looked too early.
        QTest::qWait(80);
        QCOMPARE(!view->isDenied(), allowed);
        QCOMPARE(!hub->isDenied(), allowed);
        // For a refused person the factory gives no dashboard widget at all, instead of one that
        // shows a refusal like the two pages do. That is how the card can be left out of a home
        // screen.
        QCOMPARE(PageFactory::createOptional("CustomOrdersDashboardWidget") != nullptr, allowed);
        if (!allowed) {
            for (QWidget* page : {static_cast<QWidget*>(view), static_cast<QWidget*>(hub)}) {
                auto box = page->findChild<QWidget*>("customOrdersDenied");
                QVERIFY(box);
                bool says = false;
                for (QLabel* l : box->findChildren<QLabel*>())
                    says = says || l->text() == QStringLiteral("You don't have permission to manage custom orders");
                QVERIFY(says);
            }
            // Refusal has to come before loading: a page that hid its rows but had already asked
            // for them would fail here.
            QVERIFY(w.backend.requests().isEmpty());
            return;
        }
        QVERIFY(waitUntil([&] { return !w.backend.requestsTo("custom_orders/list").isEmpty(); }));
    }

    // The manager home shows the module's card only for whoever may manage orders.
    void managerHomeCard() {
        // Both rounds have a manager as the member; the second is refused only because a cashier
        // signs in as operator. Each round builds its own world and window, so the first round's
        // home cannot be found in the second.
        for (const bool allowed : {true, false}) {
            testsupport::OrdersWorld w;
            QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
            w.backend.setFallback([](const RecordedRequest&) { return CannedResponse::json(Json::object()); });
            Office o(testsupport::member("manager"), w);
            if (!allowed) o.loginOperator("cashier");
            auto home = new ManagerView(ManagerMode::shop, true);
            o.open(home);
            QTest::qWait(150);
            QFrame* section = nullptr;
            // The sections of the home share one object name, so the module's own is picked out by
            // its sectionKey property.
            for (QFrame* f : home->findChildren<QFrame*>("managerSection"))
                if (f->property("sectionKey").toString() == QLatin1String("module:custom_orders")) section = f;
            QCOMPARE(section != nullptr, allowed);
            // In the refused round there is no section to look into, so the rest of the body would
            // dereference null.
            if (!allowed) continue;
            QVERIFY(section->findChild<CustomOrdersDashboardWidget*>());
            section->findChild<CustomOrdersDashboardWidget*>()->openModule();
            QVERIFY(qobject_cast<CustomOrdersView*>(o.top()));
        }
    }

    // --- the form ---

    void formPicturesUploadThenCreate() {
        testsupport::OrdersWorld w;
        testsupport::FakeCloud cloud;
        testsupport::FakeStorage storage{&cloud};
        // The order of the set-up counts: the servers have to listen before their addresses can go
        // into the options, and the token has to be known to the cloud before the harness signs in
        // with it.
        QVERIFY(cloud.start() && storage.start());
        cloud.addCustomToken("good-token", "uid-7");
        testsupport::CloudHarness harness;
        harness.initialize(testsupport::fakeOptions(cloud, storage, 50));
        harness.signIn("good-token");
        CreateCustomOrderView::setStorage(harness.storage());
        // The storage is a static pointer into the harness, which is local to this test. The guard
        // is declared after the harness and so runs before it is destroyed, also when a failed
        // check leaves the test early.
        const auto reset = qScopeGuard([] { CreateCustomOrderView::setStorage(nullptr); });
        QList<Json> creates;
        // Keeps each body that arrives, so the size of creates is the number of orders really
        // asked for. The answer takes over the name that was sent and has status 201, which the
        // form has to treat as a success.
        w.backend.on("POST", "custom_orders/create", [&creates](const RecordedRequest& r) {
            creates << r.json;
            Json made = orderJson(77, "Wedding cake", "ongoing");
            made["name"] = r.json["name"];
            return CannedResponse::json({{"data", made}}, 201);
        });
        serveHubLists(w.backend);
        w.backend.on("POST", "custom_orders/show", CannedResponse::json({{"data", orderJson(77, "Wedding cake", "ongoing")}}));
        Office o(testsupport::member("manager"), w);
        auto module = new CustomOrdersView;
        o.open(module);
        // The first load of the list is waited for here, so that the second request counted at the
        // end can only be the reload after the creation.
        QVERIFY(waitUntil([&] { return w.backend.requestsTo("custom_orders/list").size() == 1; }));
        module->addButton()->click();
        QCoreApplication::processEvents();
        auto form = qobject_cast<CreateCustomOrderView*>(o.top());
        QVERIFY(form);
        QCOMPARE(form->currencyPrefix()->text(), QStringLiteral("KSh"));
        const QString dir = w.env.root();
        // Three pictures are picked and the one at index 1 is taken out again, which leaves a.png
        // and c.png. The uploads and links counted later are therefore two.
        form->addPicked({LocalFile{pngAt(dir, "a.png")}, LocalFile{pngAt(dir, "b.png")}, LocalFile{pngAt(dir, "c.png")}});
        form->removePicked(1);
        QCOMPARE(form->picked().size(), 2);
        // Letters and commas never reach the worth.
        form->worthField()->setText("4a50,000.5");
        QCOMPARE(form->worthField()->text(), QStringLiteral("450000.5"));
        // The name is asked for on the press, nothing is sent without it.
        form->nameField()->setText("   ");
        form->submitButton()->click();
        QVERIFY(form->nameError()->isVisibleTo(form));
        QCOMPARE(storage.uploadCount(), 0);
        o.shoot("custom_order_form");

        // The storage refuses the second picture: no order, the form keeps all.
        storage.setUploadFailure([](int n, const QString&) { return n == 2; });
        form->nameField()->setText("Wedding cake");
        form->submitButton()->click();
        // The toast and the end of the busy state are waited for separately, because they need not
        // happen in the same event. Checking or pressing again while the form is still busy would
        // give a different result.
        QVERIFY(waitUntil([&] { return !w.toastTexts(ToastKind::Error).isEmpty(); }));
        QVERIFY(waitUntil([&] { return !form->isBusy(); }));
        QVERIFY(creates.isEmpty());
        QCOMPARE(o.top(), form);
        QCOMPARE(form->picked().size(), 2);
        QCOMPARE(form->nameField()->text(), QStringLiteral("Wedding cake"));

        // The count is taken before the retry and compared after it. The retry uploads both
        // pictures again, including the one that went through the first time, so the difference is
        // 2. A second press that slipped through would make it larger.
        storage.setUploadFailure({});
        const int before = storage.uploadCount();
        form->submitButton()->click();
        form->submitButton()->click();  // a second press while busy sends nothing more
        QVERIFY(waitUntil([&] { return creates.size() == 1; }));
        QCOMPARE(storage.uploadCount() - before, 2);
        // Names are looked up under the business's own folder. The failed attempt may have left
        // its first picture there as well, so at least two different names are asked for and not
        // exactly two.
        QStringList names;
        for (const QString& n : storage.objectNames())
            if (n.startsWith("custom_orders/7/")) names << n;
        names.removeDuplicates();
        QVERIFY(names.size() >= 2);
        QCOMPARE(creates[0]["file_urls"].size(), size_t(2));
        // The two links have to differ: pictures stored under the same name would overwrite each
        // other and the order would show one of them twice.
        QVERIFY(creates[0]["file_urls"][0] != creates[0]["file_urls"][1]);
        QCOMPARE(creates[0]["total_worth"], Json(450000.5));
        QCOMPARE(creates[0]["currency_id"], Json(3));
        // 201 is success: the hub of the new order replaces the form and the list reloads.
        QVERIFY(waitUntil([&] { return qobject_cast<CustomOrderDetailsView*>(o.top()) != nullptr; }));
        QCOMPARE(qobject_cast<CustomOrderDetailsView*>(o.top())->customOrder().id, std::optional<int64_t>(77));
        QVERIFY(w.toastTexts(ToastKind::Success).contains("Custom order created successfully"));
        QVERIFY(waitUntil([&] { return w.backend.requestsTo("custom_orders/list").size() == 2; }));
        // A short wait before the last count, so that an order created late by the second press
        // would still be noticed.
        QTest::qWait(50);
        QCOMPARE(creates.size(), 1);
    }

    // Only an answer that carries the order made opens it; a refusal told
    // with 200, or a success without the order, keeps the form and says so.
    void createdOnlyWithTheOrder_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("toast");
        // The toast column is a fragment that the error has to contain. In this row the back end's
        // own sentence is shown; in the next the status is a success but the body has no order,
        // and the form says that itself.
        QTest::newRow("200 success false") << 200 << QByteArray(R"({"success":false,"message":"Orders are paused","data":{}})")
                                           << "Orders are paused";
        QTest::newRow("201 without the order") << 201 << QByteArray(R"({"message":"Created"})") << "the answer carries no order";
        QTest::newRow("204 empty") << 204 << QByteArray() << "Error";
    }
    void createdOnlyWithTheOrder() {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, toast);
        testsupport::OrdersWorld w;
        w.backend.on("POST", "custom_orders/create", CannedResponse::raw(answer, status, "application/json"));
        Office o(testsupport::member("manager"), w, shop(false));
        auto form = new CreateCustomOrderView(std::nullopt);
        o.open(form);
        form->nameField()->setText("Wedding cake");
        form->submitButton()->click();
        // The error toast is the sign that the answer has been handled. Only after it, and after
        // the busy state has ended, does it mean anything that the form is still on top, that no
        // hub was opened and that the typed name is still there.
        QVERIFY(waitUntil([&] { return !w.toastTexts(ToastKind::Error).isEmpty(); }));
        QVERIFY2(w.toastTexts(ToastKind::Error).join("|").contains(toast), qPrintable(w.toastTexts(ToastKind::Error).join("|")));
        QVERIFY(waitUntil([&] { return !form->isBusy(); }));
        QCOMPARE(o.top(), form);
        QVERIFY(!qobject_cast<CustomOrderDetailsView*>(o.top()));
        QVERIFY(w.toastTexts(ToastKind::Success).isEmpty());
        QCOMPARE(form->nameField()->text(), QStringLiteral("Wedding cake"));
    }

    // The total worth as typed: a figure that does not read is refused with
    // its sentence and nothing is sent, never sent as "no worth".
    void formWorthAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");  // empty when sent
        QTest::newRow("two points") << "1.2.3" << "Enter the total worth as a number, such as 1500 or 1,500.50.";
        // The typed figure is about 12 million times the limit of 1,000,000,000,000. It has to be
        // refused with the limit named, since a number of that length could not be kept exactly in
        // a double either.
        QTest::newRow("twenty digits") << "12345678901234567890" << "The total worth cannot be more than 1,000,000,000,000.";
        QTest::newRow("three decimals") << "1500.505" << "The total worth can have at most 2 decimals.";
        QTest::newRow("plain") << "450000" << "";
    }
    void formWorthAsTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        testsupport::OrdersWorld w;
        w.backend.on("POST", "custom_orders/create", CannedResponse::json({{"data", orderJson(52, "Cake", "ongoing")}}, 201));
        Office o(testsupport::member("manager"), w, shop(false));
        auto form = new CreateCustomOrderView(std::nullopt);
        o.open(form);
        form->nameField()->setText("Cake");
        form->worthField()->setText(typed);
        form->submitButton()->click();
        if (!problem.isEmpty()) {
            // Checked right after the click without waiting, so the refusal has to be given at
            // once by the form and cannot come from the back end. The whole list is compared,
            // which also rules out a second toast.
            QCOMPARE(w.toastTexts(ToastKind::Error), QStringList{problem});
            // Leaves time for a request that should not exist, so that the empty list below is not
            // just the result of looking too early.
            QTest::qWait(30);
            QVERIFY(w.backend.requestsTo("custom_orders/create").isEmpty());
            QCOMPARE(o.top(), form);
            return;
        }
        QVERIFY(waitUntil([&] { return w.backend.requestsTo("custom_orders/create").size() == 1; }));
        QCOMPARE(w.backend.requestsTo("custom_orders/create")[0].json["total_worth"].get<double>(), typed.toDouble());
    }

    void formEditSendsOnlyChanges() {
        testsupport::OrdersWorld w;
        w.backend.on("POST", "custom_orders/update", CannedResponse::json({{"data", orderJson(51, "Wedding cake", "ongoing")}}));
        Office o(testsupport::member("manager"), w, shop(false));
        Json j = orderJson(51, "Wedding cake", "ongoing", 1500.5);
        // Passing an order puts the form in edit mode, in which it has no button for adding files;
        // passing nullopt, as other tests do, makes it a form for a new order.
        auto form = new CreateCustomOrderView(order(j));
        o.open(form);
        QCOMPARE(form->worthField()->text(), QStringLiteral("1500.50"));
        QCOMPARE(form->currencyPrefix()->text(), QString());  // no currency: no made-up symbol
        QVERIFY(!form->addFilesButton());
        // Unchanged: nothing is sent and the form closes.
        form->submitButton()->click();
        QVERIFY(waitUntil([&] { return o.top() != form; }));
        QTest::qWait(50);
        QVERIFY(w.backend.requestsTo("custom_orders/update").isEmpty());

        auto whole = new CreateCustomOrderView(order(orderJson(51, "Wedding cake", "ongoing", 1500.0)));
        o.open(whole);
        QCOMPARE(whole->worthField()->text(), QStringLiteral("1500"));
        // An emptied worth and description go as null; the name is untouched.
        whole->worthField()->clear();
        whole->descriptionField()->clear();
        whole->submitButton()->click();
        QVERIFY(waitUntil([&] { return w.backend.requestsTo("custom_orders/update").size() == 1; }));
        // The id and business_id are present to name the order; beyond them the body has just the
        // two emptied fields. The name, status and currency are absent because they did not
        // change, so a change made elsewhere in the meantime is not overwritten.
        QCOMPARE(QString::fromStdString(w.backend.requestsTo("custom_orders/update")[0].json.dump()),
                 QStringLiteral(R"({"id":51,"business_id":7,"description":null,"total_worth":null})"));
        QVERIFY(waitUntil([&] { return o.top() != whole; }));
        QVERIFY(w.toastTexts(ToastKind::Success).contains("Custom order updated successfully"));
    }

    // --- the module's overview ---

    void overview() {
        testsupport::OrdersWorld w;
        // The figures come in mixed forms on purpose: a count as text "3", another as 1.0, the
        // revenue as text, the expenses with a fraction. They have to be read alike, with 1000.4
        // shown as 1,000.
        Json answer = {{"data", {{"status_counts", {{"ongoing", "3"}, {"completed", 1.0}}},
                                 {"total_projects", 4},
                                 {"total_revenue", "250000"},
                                 {"total_expenses", 1000.4},
                                 {"overall_profit", -500}}}};
        int status = 200;
        // The handler holds answer and status by reference, so the test changes what the next
        // refresh receives by assigning to them. Status 0 is a signal of this test alone: it makes
        // the body an array instead of an object.
        w.backend.on("POST", "custom_orders/overview", [&](const RecordedRequest&) {
            if (status == 0) return CannedResponse::json(Json::array({1, 2}));
            return CannedResponse::json(answer, status);
        });
        w.backend.on("POST", "custom_orders/list", CannedResponse::json({{"data", Json::array()}, {"meta", {{"last_page", 1}}}}));
        Office o(testsupport::member("manager"), w, shop(false));
        auto view = new CustomOrdersView;
        o.open(view);
        // It opens on the list; the overview reads its figures when first shown.
        QCOMPARE(view->currentTab(), 1);
        QVERIFY(w.backend.requestsTo("custom_orders/overview").isEmpty());
        view->setCurrentTab(0);
        QVERIFY(waitUntil([&] { return view->overview()->state() == CustomOrdersOverviewTab::State::chart; }));
        QCOMPARE(QString::fromStdString(w.backend.requestsTo("custom_orders/overview")[0].json.dump()), QStringLiteral(R"({"business_id":7})"));
        QCOMPARE(textOf(view, "totalCustomOrdersCardValue"), QStringLiteral("4"));
        QCOMPARE(textOf(view, "totalRevenueCardValue"), QStringLiteral("250,000"));
        QCOMPARE(textOf(view, "totalExpensesCardValue"), QStringLiteral("1,000"));
        QCOMPARE(textOf(view, "overallProfitCardValue"), QStringLiteral("-500"));
        QVERIFY(view->findChild<ElidedLabel*>("overallProfitCardValue")->styleSheet().contains("#f44336"));
        QObject* series = view->overview()->statusSeries();
        QVERIFY(series);
        QList<int> counts;
        QStringList labels;
        // The slices are found through their class name and read through properties, so the test
        // does not need the chart classes. Other children of the series are skipped.
        for (QObject* slice : series->children()) {
            if (!slice->inherits("QPieSlice")) continue;
            counts << int(slice->property("value").toDouble());
            labels << (slice->property("labelVisible").toBool() ? slice->property("label").toString() : QString());
        }
        // The answer has counts for two statuses. The third one still gets its slice, with the
        // value 0 and its label hidden, so the order of slices and colours stays the same whatever
        // the back end sends.
        QCOMPARE(counts, QList<int>({3, 1, 0}));
        QCOMPARE(labels, QStringList({"3", "1", ""}));
        QCOMPARE(series->property("holeSize").toDouble(), 0.6);
        o.shoot("custom_orders_overview");

        // A figure that does not read is said, never 0; the others stand.
        answer["data"]["total_revenue"] = "about 250k";
        answer["data"]["overall_profit"] = Json::object();
        view->overview()->refresh();
        QVERIFY(waitUntil([&] { return view->overview()->state() == CustomOrdersOverviewTab::State::chart; }));
        // Replaced widgets are deleted with deleteLater and remain children until that event is
        // delivered. textOf takes the first label of a name, so without this line it could read
        // the figures of the previous answer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the figures read before
        QCOMPARE(textOf(view, "totalRevenueCardValue"), QStringLiteral("Amount could not be read"));
        QCOMPARE(textOf(view, "overallProfitCardValue"), QStringLiteral("Amount could not be read"));
        QCOMPARE(textOf(view, "totalExpensesCardValue"), QStringLiteral("1,000"));
        // A body that is no object is no figures: the error with Retry, not zeros.
        status = 0;
        view->overview()->refresh();
        QVERIFY(waitUntil([&] { return view->overview()->state() == CustomOrdersOverviewTab::State::error; }));
        QVERIFY(!view->findChild<QWidget*>("customOrdersOverviewEmpty"));
        // A 500 is an error with Retry, never the empty panel.
        status = 500;
        answer = {{"message", "Server Error"}};
        view->overview()->refresh();
        QVERIFY(waitUntil([&] { return view->overview()->state() == CustomOrdersOverviewTab::State::error; }));
        // The previous step ended in the same error state, so an old panel with its own Retry
        // button may still be waiting for deletion. Pressing that one would test the wrong widget.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the panel of the error before
        QPushButton* retry = view->findChild<QPushButton*>("customOrdersOverviewRetry");
        QVERIFY(retry);
        o.shoot("custom_orders_overview_error");
        status = 200;
        // This answer has its figures at the top level, without the "data" wrapper of the earlier
        // one; both shapes have to be accepted.
        answer = {{"status_counts", {{"ongoing", 1}}}, {"total_projects", 1}};
        // The count is taken before the press, so the check below shows that one press sends
        // exactly one request, however many the steps above have sent.
        const int asked = int(w.backend.requestsTo("custom_orders/overview").size());
        retry->click();
        QVERIFY(waitUntil([&] { return view->overview()->state() == CustomOrdersOverviewTab::State::chart; }));
        QCOMPARE(int(w.backend.requestsTo("custom_orders/overview").size()), asked + 1);
    }

    // A reload drops the answer to the read before it.
    void overviewDropsALateAnswer() {
        testsupport::OrdersWorld w;
        int n = 0;
        w.backend.on("POST", "custom_orders/overview", [&n](const RecordedRequest&) {
            ++n;
            // The first request is answered with 111 after 600 ms, the second with 2 at once, so
            // the older answer arrives last. A tab that simply shows whatever comes in would end
            // on 111.
            CannedResponse c = CannedResponse::json({{"total_projects", n == 1 ? 111 : 2}, {"status_counts", {{"ongoing", 2}}}});
            c.delayMs = n == 1 ? 600 : 0;
            return c;
        });
        Office o(testsupport::member("manager"), w);
        auto tab = new CustomOrdersOverviewTab;
        o.open(tab);
        tab->refresh();
        // Lets the first request reach the back end before the second is sent. The handler tells
        // them apart by their order of arrival, so without the pause the delay could land on the
        // wrong one.
        QTest::qWait(100);
        tab->refresh();
        QVERIFY(waitUntil([&] { return tab->state() == CustomOrdersOverviewTab::State::chart; }));
        // Longer than the 600 ms of the delayed answer, so it has certainly had its chance to
        // replace the figures before they are checked.
        QTest::qWait(800);
        QCOMPARE(tab->figures()->totalProjects, 2);
    }

    void listRows() {
        // The creation time is a stamp, shown on the local calendar: 09:30 UTC
        // is 12:30 on 1 March in Nairobi.
        testsupport::ZoneScope nairobi("Africa/Nairobi");
        testsupport::OrdersWorld w;
        QList<Json> all;
        // 17 orders at 15 a page make a second page of two. Every third order is completed,
        // beginning with order 100, so 100 is completed and 101 ongoing. The changes to single
        // rows below are made before the view exists and asks for them.
        for (int i = 0; i < 17; ++i) all << orderJson(100 + i, i == 0 ? "" : "tailored suit", i % 3 == 0 ? "completed" : "ongoing");
        all[1]["profit_or_loss"] = -1500.75;
        all[2].erase("total_payments_received");
        all[3] = 5;  // no record: kept in its place as unreadable
        w.backend.on("POST", "custom_orders/list", [&all](const RecordedRequest& r) { return CannedResponse::json(pageOf(all, r, 15)); });
        Office o(testsupport::member("manager"), w);
        auto view = new CustomOrdersView;
        o.open(view);
        QVERIFY(waitUntil([&] { return view->listTab()->list()->cellCount() >= 15; }));
        const Json body = w.backend.requestsTo("custom_orders/list")[0].json;
        // The paginated list sends its parameters as text, "7" and "15", while the direct calls in
        // requestBodies send numbers. The back end helper here reads both.
        QCOMPARE(body["business_id"], Json("7"));
        QCOMPARE(body["per_page"], Json("15"));
        QList<SingleCustomOrderCard*> rows = view->findChildren<SingleCustomOrderCard*>();
        // Finds a card by its orderId property, because the order of findChildren is not a promise
        // about the order on screen. It gives null for an id that has no card, which is the
        // expected result for order 103.
        auto row = [&](int id) -> SingleCustomOrderCard* {
            for (auto* r : rows)
                if (r->property("orderId").toLongLong() == id) return r;
            return nullptr;
        };
        QVERIFY(row(100) && row(101) && row(102));
        QCOMPARE(textOf(row(100), "customOrderBadge"), QStringLiteral("?"));
        QCOMPARE(textOf(row(101), "customOrderBadge"), QStringLiteral("T"));
        // The loss of -1500.75 is shown without its sign and with the fraction cut; that it is a
        // loss is told by the red colour checked below. Someone who changes the colour here
        // removes the only sign of a loss.
        QCOMPARE(textOf(row(101), "customOrderProfit"), QStringLiteral("KSh 1,500"));  // the shop's currency
        QCOMPARE(textOf(row(100), "customOrderName"), QStringLiteral("-"));
        QCOMPARE(row(101)->findChild<QLabel*>("customOrderProfit")->property("profitColor").toString(), QStringLiteral("#f44336"));
        // Order 102 still has its profit_or_loss, but the payments received are missing. The card
        // then shows no profit at all.
        QVERIFY(!row(102)->findChild<QLabel*>("customOrderProfit"));
        QCOMPARE(textOf(row(100), "customOrderStatusChip"), QStringLiteral("Completed"));
        QCOMPARE(textOf(row(101), "customOrderDate"), QStringLiteral("01 Mar 2026"));
        // Order 103 is the bare number 5, so there is no card with that id, but exactly one
        // placeholder row. The count tells the reader that something in the list could not be
        // shown.
        QVERIFY(!row(103));
        QCOMPARE(view->listTab()->findChildren<QWidget*>("unreadableRow").size(), 1);
        o.shoot("custom_orders_list");
    }

    // --- the hub ---

    // An edit saved and its reload refused: the order stays on its page and
    // the person is told it was not refreshed.
    void hubReloadAfterAnEditRefused() {
        testsupport::OrdersWorld w;
        serveHubLists(w.backend);
        w.backend.on("POST", "custom_orders/show", CannedResponse::json({{"message", "Orders are resting"}}, 500));
        Office o(testsupport::member("manager"), w);
        auto hub = new CustomOrderDetailsView(order(orderJson(51, "Wedding cake", "ongoing")));
        o.open(hub);
        hub->_editCustomOrder();
        QCoreApplication::processEvents();
        auto form = qobject_cast<CreateCustomOrderView*>(o.top());
        QVERIFY(form);
        // The hub may already have read the order when it opened, so the test notes the number of
        // reads and waits for it to grow.
        const int reads = int(w.backend.requestsTo("custom_orders/show").size());
        // Closing the form with true is what a saved edit looks like to the hub. No update request
        // is needed, because the subject here is the reload that follows.
        NavigationService::pop(form, true);
        QVERIFY(waitUntil([&] { return int(w.backend.requestsTo("custom_orders/show").size()) > reads; }));
        QVERIFY(waitUntil([&] {
            return w.toastTexts(ToastKind::Error).contains("Error: the order was saved, but refreshing it failed: Orders are resting");
        }));
        QCOMPARE(o.top(), static_cast<QWidget*>(hub));
    }

    void hubDeleteAndStatus() {
        testsupport::OrdersWorld w;
        serveHubLists(w.backend);
        w.backend.on("POST", "custom_orders/show", CannedResponse::json({{"data", orderJson(51, "Wedding cake", "ongoing")}}));
        // The status is taken over from the request, so the hub sees the change it asked for. The
        // delay of 200 ms holds the hub in its updating state long enough to look at the disabled
        // buttons. The text behind c_str is a temporary, which lasts until orderJson has copied
        // it.
        w.backend.on("POST", "custom_orders/update", [](const RecordedRequest& r) {
            CannedResponse c = CannedResponse::json({{"data", orderJson(51, "Wedding cake", r.json.value("status", "ongoing").c_str())}});
            c.delayMs = 200;
            return c;
        });
        w.backend.on("POST", "custom_orders/delete", CannedResponse::json({{"message", "Deleted"}}));
        Office o(testsupport::member("manager"), w);
        auto hub = new CustomOrderDetailsView(order(orderJson(51, "Wedding cake", "ongoing")));
        o.open(hub);
        // Each tab is shown once so that its list has been loaded. The reloads counted below are
        // then reloads of lists that are really there.
        for (int i = 0; i < 5; ++i) {
            hub->setCurrentTab(i);
            QCoreApplication::processEvents();
        }
        QVERIFY(waitUntil([&] { return w.backend.requestsTo("custom_order_files/list").size() == 1; }));
        QVERIFY(hub->controls()->isVisibleTo(hub));
        // A dismissed delete sends nothing.
        DialogService::setNextAnswer(QVariant());
        hub->_deleteCustomOrder();
        QTest::qWait(80);
        QVERIFY(w.backend.requestsTo("custom_orders/delete").isEmpty());
        // Mark as Completed: status alone, controls gone, the four lists reloaded in order.
        w.backend.clearRequests();
        QStringList reloads;
        const QList<std::pair<APIPaginateRefreshChangeListener*, QString>> lists{
            {hub->timelineRefresh(), "timeline"}, {hub->expensesRefresh(), "expenses"}, {hub->paymentsRefresh(), "payments"},
            {hub->filesRefresh(), "files"}};
        // The names are recorded in the order in which the signals fire, which is how the sequence
        // timeline, expenses, payments, files can be checked. The requests themselves may arrive
        // in another order. The copy in the capture is needed because a structured binding cannot
        // be captured by name before C++20.
        for (const auto& [l, name] : lists)
            connect(l, &APIPaginateChangeListener::changed, this, [&reloads, name = name] { reloads << name; });
        hub->completedButton()->click();
        // Checked directly after the click: the hub has to lock itself before the answer comes,
        // since that is what makes the second click further down harmless.
        QVERIFY(hub->isUpdatingStatus());
        QVERIFY(!hub->completedButton()->isEnabled() && !hub->failedButton()->isEnabled());
        QVERIFY(!hub->menuButton()->isVisibleTo(hub));
        hub->completedButton()->click();  // no second request
        QVERIFY(waitUntil([&] { return !hub->isUpdatingStatus(); }));
        QCOMPARE(w.backend.requestsTo("custom_orders/update").size(), 1);
        QCOMPARE(QString::fromStdString(w.backend.requestsTo("custom_orders/update")[0].json.dump()),
                 QStringLiteral(R"({"id":51,"business_id":7,"status":"completed"})"));
        QVERIFY(!hub->controls()->isVisibleTo(hub));
        QVERIFY(hub->paymentButton()->isVisibleTo(hub) && hub->exportButton()->isVisibleTo(hub));
        QCOMPARE(reloads, QStringList({"timeline", "expenses", "payments", "files"}));
        for (const char* path : {"custom_order_updates/list", "custom_order_expenses/list", "custom_order_payments/list", "custom_order_files/list"})
            QVERIFY2(waitUntil([&] { return w.backend.requestsTo(path).size() == 1; }), path);
        QVERIFY(w.toastTexts(ToastKind::Success).contains("Custom order updated successfully"));
        o.shoot("custom_order_hub_completed");
        // A confirmed delete closes the hub with true.
        QVariant result;
        // A second hub is used because the first one's order is completed. The result stays
        // invalid until the page closes and hands over a value, so the wait ends only when the hub
        // has closed itself.
        auto hub2 = new CustomOrderDetailsView(::test_custom_orders::order(orderJson(51, "Wedding cake", "ongoing")));
        NavigationService::push(o.base(), hub2, [&result](const QVariant& r) { result = r; });
        DialogService::setNextAnswer(true);
        hub2->_deleteCustomOrder();
        QVERIFY(waitUntil([&] { return result.isValid(); }));
        QCOMPARE(result.toBool(), true);
        QCOMPARE(QString::fromStdString(w.backend.requestsTo("custom_orders/delete")[0].json.dump()), QStringLiteral(R"({"id":51,"business_id":7})"));
    }

    void hubExport_data() {
        QTest::addColumn<int>("expenses");
        QTest::addColumn<int>("failPage");     // of the expenses, 0 for none; -n: row n is unreadable
        QTest::addColumn<bool>("samePage");    // the back end ignores "page"
        QTest::addColumn<int>("expensePages");  // pages asked
        QTest::addColumn<QString>("failure");
        // An empty failure: the report is written, in Downloads, and handed to the opener.
        QTest::newRow("250 expenses, 3 pages") << 250 << 0 << false << 3 << "";
        QTest::newRow("a 500 on page 2") << 250 << 2 << false << 2 << "Export failed: page 2: Server Error";
        QTest::newRow("current_page always 1") << 250 << 0 << true << 2 << "";
        QTest::newRow("no expenses") << 0 << 0 << false << 1 << "";
        // Row 150 (on page 2) is no record: the export says so and writes nothing.
        QTest::newRow("an unreadable row on page 2") << 250 << -150 << false << 2
                                                     << "Export failed: page 2: Failed to create CustomOrderExpense from JSON: not an object";
    }
    void hubExport() {
        QFETCH(int, expenses);
        QFETCH(int, failPage);
        QFETCH(bool, samePage);
        QFETCH(int, expensePages);
        QFETCH(QString, failure);
        testsupport::OrdersWorld w;
        QList<Json> all;
        // One column carries two kinds of failure. A negative failPage marks a row: with -150 the
        // row at index 149 becomes the number 5, and it falls on page 2, which holds rows 101 to
        // 200. A positive value or 0 cannot match here because i + 1 is at least 1.
        for (int i = 0; i < expenses; ++i)
            all << (i + 1 == -failPage ? Json(5) : Json{{"id", i + 1}, {"expense", {{"id", 900 + i}, {"name", "Flour"}, {"amount", 12000}}}});
        serveHubLists(w.backend, {}, {Json{{"id", 1}, {"payment", {{"id", "5"}, {"amount", 300000}, {"status", "successful"}}}}},
                      {Json{{"id", 1}, {"type", "custom_order_created"}, {"title", "Created"}}});
        // Registered after serveHubLists, whose answer for this path is an empty list. A page
        // number is at least 1, so with a failPage of 0 or below the comparison with the page does
        // not hold and no 500 is sent.
        w.backend.on("POST", "custom_order_expenses/list", [&](const RecordedRequest& r) {
            const int page = int(lenient::intAt(r.json, "page"));
            if (page == failPage) return CannedResponse::json({{"message", "Server Error"}}, 500);
            Json p = pageOf(all, r, 100);
            // Plays a back end that ignores the page: the request is copied with page 1, and the
            // meta is cut down to current_page so that no last_page tells the reader where to
            // stop. The export has to notice the repetition by itself.
            if (samePage) {
                RecordedRequest first = r;
                first.json["page"] = 1;
                p = pageOf(all, first, 100);
                p["meta"] = {{"current_page", 1}};
            }
            return CannedResponse::json(p);
        });
        w.backend.on("POST", "custom_orders/show", CannedResponse::json({{"data", orderJson(51, "Wedding cake", "ongoing")}}));
        Office o(testsupport::member("manager"), w);
        const QString downloads = w.env.root() + "/Downloads";
        // The finished report is opened through the platform's link launcher. A fake one answers
        // here, so nothing is really opened and the call can be examined. The guard is declared
        // after the messenger hub and unhooks it before it is destroyed.
        embedding::MessengerHub links;
        app::setPlatformMessenger(links.appEnd());
        const auto unhook = qScopeGuard([] { app::setPlatformMessenger(nullptr); });
        testsupport::FakeChannel launcher(links.nativeEnd(), embedding::channels::kLinkLauncher);
        launcher.on("launch", testsupport::FakeAnswer::ok(embedding::EncodableValue(true)));
        auto hub = new CustomOrderDetailsView(order(orderJson(51, "Wedding cake", "ongoing")));
        o.open(hub);
        // The overview tab reads the order when the hub opens. Waiting for that read makes the
        // count of 2 below exact: one for the tab and one for the export.
        QVERIFY(waitUntil([&] { return w.backend.requestsTo("custom_orders/show").size() == 1; }));  // the overview's read
        QSignalSpy ended(hub, &CustomOrderDetailsView::exportEnded);
        hub->exportButton()->click();
        QVERIFY(hub->isExporting());
        QVERIFY(!hub->exportButton()->isEnabled());
        QCOMPARE(hub->exportButton()->text(), QStringLiteral("Exporting..."));
        // The button is already disabled, so this second press must not start another export.
        // Twice the number of requests or two files in Downloads would show it.
        hub->exportButton()->click();
        QVERIFY(ended.wait(8000));
        QVERIFY(!hub->isExporting());
        QVERIFY(hub->exportButton()->isEnabled());
        QCOMPARE(int(w.backend.requestsTo("custom_orders/show").size()), 2);
        QCOMPARE(int(w.backend.requestsTo("custom_order_expenses/list").size()), expensePages);
        // Expenses are gathered before payments and updates. When they fail, the export stops
        // there and the other two lists are not asked for at all, so no report with missing parts
        // can come about.
        const bool gathered = failPage == 0;
        QCOMPARE(int(w.backend.requestsTo("custom_order_payments/list").size()), gathered ? 1 : 0);
        QCOMPARE(int(w.backend.requestsTo("custom_order_updates/list").size()), gathered ? 1 : 0);
        if (!failure.isEmpty()) {
            QCOMPARE(w.toastTexts(ToastKind::Error), QStringList({failure}));
            QVERIFY(!QDir(downloads).exists() || QDir(downloads).entryList(QDir::Files).isEmpty());
            QCOMPARE(launcher.callCount("launch"), 0);
            return;
        }
        QVERIFY(w.toastTexts(ToastKind::Error).isEmpty());
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended[0][0].toBool(), true);
        const QStringList files = QDir(downloads).entryList({"custom_order_wedding_cake_*.pdf"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        const QString file = downloads + "/" + files[0];
        QVERIFY(testsupport::waitUntil([&] { return launcher.callCount("launch") == 1; }));
        QCOMPARE(QString::fromStdString(*launcher.calls()[0].arguments.getIf<std::string>()), QUrl::fromLocalFile(file).toString());
        // Read back: the business's currency on the totals, every expense row.
        testsupport::PdfProbe pdf(file);
        const QString text = pdf.rawText();
        QVERIFY(text.contains("Sweet Crumbs Bakery") && text.contains("Wedding cake"));
        // With the repeated page, the 100 rows of the first answer are kept and the copy is
        // dropped. The total has to follow the rows that were gathered: 100 x 12,000 is 1,200,000
        // and 250 x 12,000 is 3,000,000, not the 120000 that the order's own record names.
        const int rows = samePage ? 100 : expenses;  // a repeated page ends the gathering
        QCOMPARE(int(text.count("Flour")), rows);
        if (rows > 0)
            QVERIFY(QRegularExpression("TOTAL EXPENSES\\s+KES " + TextService().putCommas(QString::number(rows * 12000)))
                        .match(pdf.text()).hasMatch());
        // The report uses the currency's code, KES, where the header of the hub uses the symbol
        // KSh. The order has no currency record, so the code comes from the business.
        QVERIFY(QRegularExpression("TOTAL PAYMENTS RECEIVED\\s+KES 300,000").match(pdf.text()).hasMatch());
    }

    // A gathering reads every row once, however the pages end.
    void gatherCounts() {
        testsupport::OrdersWorld w;
        QList<Json> rows;
        for (int i = 0; i < 250; ++i) rows << Json{{"id", i + 1}, {"type", "payment_received"}, {"amount", 1000}};
        serveHubLists(w.backend, {}, {}, rows);
        CustomOrderGather g(7, 51);
        // The spy is attached before start, so the signal cannot be missed however soon the
        // gathering ends.
        QSignalSpy done(&g, &CustomOrderGather::finished);
        g.start();
        QVERIFY(done.wait(8000));
        QVERIFY(!g.result().failed);
        QCOMPARE(g.result().updates.size(), 250);
        // One request each for the empty expenses and payments, and three for 250 updates at 100 a
        // page. A gatherer that asked for one page more to be sure of the end would fail here.
        QCOMPARE(g.result().requests, 1 + 1 + 3);
    }

    // A Kenyan shop whose order carries no currency record: the header's
    // worth carries the shop's symbol, the overview's summary and the payment
    // rows the shop's code; nothing reads in Uganda's.
    void hubInTheShopsCurrency() {
        testsupport::OrdersWorld w;
        serveHubLists(w.backend, {}, {Json{{"id", 1}, {"payment", {{"id", "5"}, {"amount", 300000}, {"status", "COMPLETED"}}}}});
        w.backend.on("POST", "custom_orders/show", CannedResponse::json({{"data", orderJson(51, "Wedding cake", "ongoing")}}));
        Office o(testsupport::member("manager"), w, shop());
        auto hub = new CustomOrderDetailsView(order(orderJson(51, "Wedding cake", "ongoing")));
        o.open(hub);
        auto overview = qobject_cast<CustomOrderOverviewTab*>(hub->tabPage(0));
        // The hub first shows the order it was given; the tab's figures come with its own read.
        // Waiting for that read keeps the checks below from running on an empty summary.
        QVERIFY(waitUntil([&] { return overview->shown().has_value(); }));
        QCOMPARE(textOf(hub, "customOrderHeaderWorth"), QStringLiteral("KSh 450,000"));
        QCOMPARE(textOf(hub, "customOrderPaymentsRowValue"), QStringLiteral("KES 300,000"));
        QCOMPARE(textOf(hub, "customOrderProfitRowValue"), QStringLiteral("KES 180,000"));
        o.shoot("custom_order_hub_kes");
        hub->setCurrentTab(3);
        QVERIFY(waitUntil([&] { return hub->findChild<QWidget*>("customOrderPaymentRow") != nullptr; }));
        QCOMPARE(textOf(hub, "customOrderPaymentAmount"), QStringLiteral("KES 300,000"));
        // The status was sent in capitals and is still recognised as paid, unlike the status of an
        // order, where a capital letter makes it unknown.
        QCOMPARE(textOf(hub, "customOrderPaymentStatus"), QStringLiteral("Completed"));
        // Goes through all labels of the hub, hidden ones included, so a fallback to the Ugandan
        // currency on any page built so far is caught. The list returned by the lambda lives as
        // long as the loop.
        for (const QString& text : [&] {
                 QStringList all;
                 for (auto* l : hub->findChildren<QLabel*>()) all << l->text();
                 return all;
             }())
            QVERIFY2(!text.contains("UGX") && !text.contains("USh"), qPrintable(text));
    }

    void hubTabs() {

        // Its times are shown in the shop's zone.

        testsupport::ZoneScope kampala("Africa/Kampala");
        testsupport::OrdersWorld w;
        QList<Json> updates;
        updates << Json{{"id", 1}, {"type", "custom_order_created"}, {"title", "Order created"}, {"creator", {{"id", 4}, {"name", "Grace"}}},
                        {"created_at", "2026-03-01T09:30:00Z"}};
        // With the row above this makes 21 updates, one more than a page of 20, so the timeline
        // really has a second page.
        for (int i = 0; i < 20; ++i)
            updates << Json{{"id", 2 + i}, {"type", i % 2 ? "payment_received" : "expense_created"}, {"title", "Deposit"},
                            {"amount", 150000.6}, {"created_at", "2026-03-02T10:00:00Z"}};
        w.backend.on("POST", "custom_order_updates/list", [&](const RecordedRequest& r) {
            return CannedResponse::json(pageOf(updates, r, lenient::intAt(r.json, "per_page")));
        });
        // The four expense rows are four different cases: a complete one whose date cannot be
        // read, a link row without its expense, something that is no record, and an expense
        // without an amount. The two payments differ in the word used for paid.
        serveHubLists(w.backend,
                      {Json{{"id", 1}, {"expense", {{"id", 900}, {"name", "Flour"}, {"amount", 12000.5}, {"created_at", "not a date"},
                                                    {"expense_categories", Json::array({{{"id", 1}, {"name", "Ingredients"}}})}}}},
                       Json{{"id", 2}}, Json(5), Json{{"id", 3}, {"expense", {{"id", 901}, {"name", "Sugar"}}}}},
                      {Json{{"id", 1}, {"payment", {{"id", "5"}, {"amount", 300000}, {"status", "successful"}}}},
                       Json{{"id", 2}, {"payment", {{"id", "6"}, {"amount", 150000}, {"status", "completed"}, {"notes", "Balance"}}}}});
        // Set after serveHubLists because that call registers an empty list for this path. Here
        // the page size follows the request, since the check of 20 rows a page depends on it.
        w.backend.on("POST", "custom_order_updates/list", [&](const RecordedRequest& r) {
            return CannedResponse::json(pageOf(updates, r, lenient::intAt(r.json, "per_page")));
        });
        Json shown = orderJson(51, "Wedding cake", "ongoing", 1200000);
        // Without profit_or_loss the overview has to work the profit out: 300,000 received less
        // 120,000 spent gives the 180,000 checked below. The raised worth of 1,200,000 makes the
        // collected share 300,000 / 1,200,000, which is 25.0%.
        shown.erase("profit_or_loss");
        w.backend.on("POST", "custom_orders/show", CannedResponse::json({{"data", shown}}));
        Office o(testsupport::member("manager"), w, shop(false));
        auto hub = new CustomOrderDetailsView(order(orderJson(51, "Wedding cake", "ongoing")));
        o.open(hub);
        auto overview = qobject_cast<CustomOrderOverviewTab*>(hub->tabPage(0));
        // The hub was opened with a worth of 450,000 and the back end answers 1,200,000. Waiting
        // for the second figure proves that the tab shows the fresh record and not the one it was
        // handed.
        QVERIFY(waitUntil([&] { return overview->shown() && overview->shown()->totalWorth == 1200000.0; }));
        QCOMPARE(textOf(hub, "customOrderProfitRowValue"), QStringLiteral("180,000"));
        QCOMPARE(textOf(hub, "customOrderCollected"), QStringLiteral("25.0% collected"));
        QCOMPARE(textOf(hub, "customOrderFilesCountValue"), QStringLiteral("2"));
        o.shoot("custom_order_hub_overview");
        // The timeline: 20 a page; the former last row gains its line when page 2 arrives.
        hub->setCurrentTab(1);
        auto timeline = qobject_cast<CustomOrderTimelineTab*>(hub->tabPage(1));
        QVERIFY(waitUntil([&] { return timeline->list() && timeline->list()->cellCount() >= 20; }));
        QCOMPARE(w.backend.requestsTo("custom_order_updates/list")[0].json["per_page"], Json("20"));
        QCOMPARE(w.backend.requestsTo("custom_order_updates/list")[0].json["custom_order_id"], Json("51"));
        // The creation at 09:30 UTC is shown as 12:30 because Kampala is three hours ahead. The
        // zone is set for this test, so the result does not depend on the machine.
        QCOMPARE(textOf(hub, "timelineTime"), QStringLiteral("01 Mar 2026, 12:30"));  // Kampala time
        QCOMPARE(textOf(hub, "timelineCreator"), QStringLiteral("Grace"));
        o.shoot("custom_order_hub_timeline");
        hub->setCurrentTab(2);
        QVERIFY(waitUntil([&] { return hub->findChild<QWidget*>("customOrderExpenseRow") != nullptr; }));
        // 12000.5 is rounded to 12,001 here, whereas the worth of an order is cut. No currency is
        // shown because this shop has none.
        QCOMPARE(textOf(hub, "customOrderExpenseAmount"), QStringLiteral("12,001"));
        // An expense without its amount says so; it never shows a zero.
        QVERIFY(waitUntil([&] { return hub->findChildren<QLabel*>("customOrderExpenseAmount").size() == 2; }));
        QCOMPARE(hub->findChildren<QLabel*>("customOrderExpenseAmount").last()->text(), QStringLiteral("Amount could not be read"));
        // Neither readable expense has a usable date: one is "not a date", the other is missing.
        // The row then has no date label at all.
        QVERIFY(!hub->findChild<QLabel*>("customOrderExpenseDate"));
        QCOMPARE(textOf(hub, "customOrderExpenseCategories"), QStringLiteral("Ingredients"));
        // A row without its expense takes no room; one that cannot be read keeps its place.
        QVERIFY(waitUntil([&] { return hub->tabPage(2)->findChildren<QWidget*>("unreadableRow").size() == 1; }));
        o.shoot("custom_order_hub_expenses");
        hub->setCurrentTab(3);
        QVERIFY(waitUntil([&] { return hub->findChildren<QWidget*>("customOrderPaymentRow").size() == 2; }));
        QStringList chips;
        for (auto* l : hub->findChildren<QLabel*>("customOrderPaymentStatus")) chips << l->text();
        QCOMPARE(chips, QStringList({"Completed", "Completed"}));  // "completed" is paid too
        o.shoot("custom_order_hub_payments");
        // The add-expense form opens by name with the order preset.
        hub->addExpenseButton()->click();
        QCoreApplication::processEvents();
        // The expense form is not registered with the factory in this test, so a placeholder
        // stands in for it. Its name is enough to show that the button asked for the right page.
        auto placeholder = qobject_cast<PlaceholderPage*>(o.top());
        QVERIFY(placeholder);
        QCOMPARE(placeholder->pageName(), QStringLiteral("AddEditExpenseView"));
        NavigationService::pop(o.top());
        hub->paymentButton()->click();
        QCoreApplication::processEvents();
        QVERIFY(qobject_cast<CustomOrderPaymentFlowPage*>(o.top()));
        NavigationService::pop(o.top());
    }

    // --- the files tab ---

    void filesTab() {
        testsupport::OrdersWorld w;
        testsupport::FakeCloud cloud;
        testsupport::FakeStorage storage{&cloud};
        QVERIFY(cloud.start() && storage.start());
        cloud.addCustomToken("good-token", "uid-7");
        testsupport::CloudHarness harness;
        harness.initialize(testsupport::fakeOptions(cloud, storage, 50));
        harness.signIn("good-token");
        CustomOrderFilesTab::setStorage(harness.storage());
        const auto reset = qScopeGuard([] { CustomOrderFilesTab::setStorage(nullptr); });
        // One row for each way to be sorted: scan.png is a picture although its type says
        // document, scan.PNG is not because of its capitals, and the last has neither an image
        // type nor a name. The grid below therefore has one image cell and two file cells.
        const QList<Json> files{Json{{"id", 1}, {"file_url", "https://cdn.example/x.png"}, {"file_type", "document"}, {"file_name", "scan.png"}},
                                Json{{"id", 2}, {"file_url", "https://cdn.example/y"}, {"file_type", "document"}, {"file_name", "scan.PNG"}},
                                Json{{"id", 3}, {"file_url", "https://cdn.example/z"}, {"file_type", "audio"}}};
        serveHubLists(w.backend, {}, {}, {}, files);
        // Captured by reference in the handler, so the later assignment of 201 turns the same
        // route from refusing to accepting.
        int createStatus = 422;
        w.backend.on("POST", "custom_order_files/create", [&](const RecordedRequest&) {
            return CannedResponse::json({{"message", "The files field is invalid."}}, createStatus);
        });
        Office o(testsupport::member("manager"), w);
        auto hub = new CustomOrderDetailsView(order(orderJson(51, "Wedding cake", "ongoing")));
        o.open(hub);
        hub->setCurrentTab(4);
        auto tab = qobject_cast<CustomOrderFilesTab*>(hub->tabPage(4));
        QVERIFY(waitUntil([&] { return tab->list() && tab->list()->cellCount() == 3; }));
        QTest::qWait(100);
        QCOMPARE(tab->findChildren<QWidget*>("customOrderImageCell").size(), 1);
        QCOMPARE(tab->findChildren<QWidget*>("customOrderFileCell").size(), 2);
        QCOMPARE(textOf(tab, "customOrderFileName"), QStringLiteral("scan.PNG"));
        o.shoot("custom_order_hub_files");
        // A refused create: the error toast, and the grid stays as it was.
        const QString dir = w.env.root();
        QSignalSpy ended(tab, &CustomOrderFilesTab::uploadEnded);
        tab->uploadPicked({LocalFile{pngAt(dir, "top.png")}});
        QVERIFY(ended.wait(8000));
        QCOMPARE(ended.last().at(0).toBool(), false);
        QVERIFY(w.toastTexts(ToastKind::Error).contains("The files field is invalid."));
        // Still the single request from opening the tab: a refused upload must not reload the
        // grid.
        QCOMPARE(w.backend.requestsTo("custom_order_files/list").size(), 1);
        const Json sent = w.backend.requestsTo("custom_order_files/create")[0].json;
        QCOMPARE(sent["files"][0]["file_type"], Json("image"));
        const QString link = QString::fromStdString(sent["files"][0]["file_url"].get<std::string>());
        // The name sent is the one the stored object has in its link, not necessarily that of the
        // picked file. It is cut out of the link with nameFromLink, so the token in the link's
        // query does not get into the record.
        QCOMPARE(QString::fromStdString(sent["files"][0]["file_name"].get<std::string>()), CustomOrderFile::nameFromLink(link));
        QVERIFY(!QString::fromStdString(sent["files"][0]["file_name"].get<std::string>()).contains("token"));
        // Pictures added to an existing order are stored under the business and then the order, 7
        // and 51. The form for a new order is checked only for the business part, since its
        // pictures go up before the order has an id.
        QVERIFY(storage.objectNames().last().startsWith("custom_orders/7/51/"));
        // A failing storage sends no create.
        storage.setUploadFailure([](int, const QString&) { return true; });
        tab->uploadPicked({LocalFile{pngAt(dir, "side.png")}});
        QVERIFY(ended.wait(8000));
        QCOMPARE(w.backend.requestsTo("custom_order_files/create").size(), 1);
        // Accepted: the grid reloads and says so.
        storage.setUploadFailure({});
        createStatus = 201;
        tab->uploadPicked({LocalFile{pngAt(dir, "front.png")}});
        QVERIFY(ended.wait(8000));
        QCOMPARE(ended.last().at(0).toBool(), true);
        // The second list request is the reload after the accepted upload. Together with the check
        // after the refused one it shows that the grid is read again exactly when a file was
        // really added.
        QVERIFY(waitUntil([&] { return w.backend.requestsTo("custom_order_files/list").size() == 2; }));
        QVERIFY(w.toastTexts(ToastKind::Success).contains("Success"));
    }
};

TAVU_TEST_MAIN(TestCustomOrders)
}  // namespace test_custom_orders

#include "test_custom_orders.moc"
