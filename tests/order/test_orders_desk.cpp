// The orders desk as a shift manager meets it, offscreen against the fake
// back end: the orders screen's tabs, chips and list requests, the action
// matrix, the details page (also when it fails to load or may not be
// seen), cancellation reasons, cash confirmation, the contact links, the
// printer guide and the custom receipts screens. Screenshots of each.

#include "services_and_utils/support/answer_reader.h"
#include "order/orders_world.h"

#include "bank_cards/bank_card_config_service.h"
#include "bank_cards/ui/bank_card_pages.h"
#include "bank_cards/ui/bank_card_payment_flow.h"
#include "bluetooth/ui/usb_printer_setup_guide.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "custom_receipt/ui/add_edit_custom_receipt_view.h"
#include "custom_receipt/ui/custom_receipts_list_view.h"
#include "services_and_utils/ui/my_app.h"
#include "order/order_actions.h"
#include "order/models/order_payment_machine.h"
#include "order/models/order_texts.h"
#include "order/ui/order_cancellation_reasons_page.h"
#include "order/ui/order_control_buttons.h"
#include "order/ui/order_details_page.h"
#include "order/ui/order_pages.h"
#include "order/ui/order_payment_confirmation_page.h"
#include "order/ui/order_payment_flow_page.h"
#include "order/ui/orders_view.h"
#include "order/ui/shared/single_order_card.h"
#include "order/ui/shared/single_orders_list_page.h"
#include "pagination/ui/paginate_laravel.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/payment_status_poller.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/support/platform_channels.h"
#include "services_and_utils/ui/ui_services.h"
#include "services_and_utils/support/record_reader.h"
#include "support/sample_records.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

namespace test_orders_desk {

namespace orders_desk_test {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;

// Builds the business the tests run under, from JSON as the app would read it. Keys in extra are
// written over the defaults or added to them, so shop({{"id", 8}}) would change the id while
// shop({{"currency", ...}}) adds a field. The result is null when fromJson refuses the record, and
// callers use it without checking, so extra must stay readable.
inline std::shared_ptr<const app::Business> shop(Json extra = Json::object()) {
    Json j{{"id", 7}, {"name", "Mama Nakato Stores"}, {"phone_number", "0700123456"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
    auto b = app::Business::fromJson(j);
    return b ? std::make_shared<const app::Business>(*b) : nullptr;
}

// One full order whose figures agree with each other, since several tests read them back. The
// lines come to 2 x 5000 + 1 x 4000 = 14000, the discount of 1500 leaves 12500, and the two
// customers owe 6250 each. From 14:07 to 16:22 is 2.25 hours. Change one figure and the related
// ones, and the expected texts, must follow.
inline Json orderJson(int id, const char* status) {
    // The two entries in order_users differ on purpose. Share 81 has just a contact name and a
    // phone number with spaces and an ampersand, which the link tests need encoded; share 82 is
    // tied to a business user with a nested user record. Their ids are the share ids that the cash
    // tests confirm.
    return {{"id", id},
            {"order_number", "ORD-" + std::to_string(id)},
            {"status", status},
            {"created_at", "2026-03-05T14:07:00"},
            {"grand_total", 12500},
            {"sub_total", 14000},
            {"discount", 1500},
            {"note", "Less sugar, please"},
            {"total_order_duration_in_hours", 2.25},
            {"time_of_completion", "2026-03-05T16:22:00"},
            {"pos_operator_id", 3},
            {"pos_operator_name", "Till Joe"},
            {"order_types", {{{"id", 1}, {"name", "Dine In"}, {"slug", "dine_in"}}}},
            {"order_products",
             {{{"business_price_id", 11}, {"quantity", 2}, {"price", 5000}, {"total", 10000}, {"unit", "cup"},
               {"product", {{"name", "Cappuccino"}, {"description", "Double shot with steamed milk"}}}},
              {{"business_price_id", 12}, {"quantity", 1}, {"price", 4000}, {"total", 4000},
               {"bundle", {{"name", "Box of 6"}}}, {"product", {{"name", "Muffins"}}}}}},
            {"order_users",
             {{{"id", 81}, {"total", 6250}, {"contact_name", "Grace Auma"}, {"contact_phone_number", "+256 700 123&x"}},
              {{"id", 82}, {"total", 6250},
               {"business_user", {{"id", 5}, {"user_id", 105}, {"name", "Ann Nakato"},
                                  {"user", {{"id", 105}, {"name", "Ann Nakato"}, {"phone_number", "+256772000111"},
                                            {"email", "ann@example.com"}}}}}}}},
            {"payments",
             {{{"status", "pending"}, {"amount", 6250}, {"payment_reference", "MM-7781"},
               {"payment_method", {{"name", "Mobile Money"}, {"slug", "mobile_money"}}},
               {"created_at", "2026-03-05T14:09:00"}}}}};
}

// Wraps records in a paged list answer. The current page equals the last page, so a list that
// follows these numbers has nothing further to fetch and the request counts in the tests stay
// exact. The total is the number of entries given, including ones that cannot be read as records.
inline Json page(const Json& data) {
    return {{"data", data}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", data.size()}}}};
}

// The interface root with a business and member open.
struct Desk {
    // Declared as a member of the desk, so the whole interface, with the pages pushed on it, goes
    // away when the desk leaves scope. Tests that build a desk inside a loop or block rely on this
    // to start the next round with a fresh interface.
    app::MyApp root;
    // The business and member are put in place before the window is shown and before a test pushes
    // a page, because pages decide from them what to ask for and what to allow. The world is
    // optional: a test that reads toast texts must pass it, or the toasts are not captured.
    Desk(std::shared_ptr<const app::Business> b, std::shared_ptr<const app::BusinessUser> m,
         testsupport::OrdersWorld* world = nullptr) {
        root.holder<app::EntityManagement>()->editBusinessModel(std::move(b), false);
        root.holder<app::EntityManagement>()->editBusinessUserModel(std::move(m), false);
        if (world) world->captureToasts();
        // A fixed size keeps the layout, and so the screenshots, the same from one run to the
        // next.
        root.resize(900, 1100);
        root.show();
        QCoreApplication::processEvents();
    }
    // Opens a page on top of the root's first page and runs the pending events, so that its first
    // requests and layout are under way on return. The page comes back with its own type, which
    // saves the tests a cast. The tests do not delete what they push.
    template <class T>
    T* push(T* page) {
        app::NavigationService::push(root.pageStack()->at(0), page);
        QCoreApplication::processEvents();
        return page;
    }
    // Saves a picture of the given widget, or of the whole interface when none is given. The
    // picture is taken after a short wait, so that pending paints and layout changes are in it.
    void shoot(const QString& name, QWidget* w = nullptr) {
        QTest::qWait(30);
        // QVERIFY returns from the function it stands in, so a failed save ends this helper and
        // marks the test as failed, while the calling test runs on to its next line.
        QVERIFY((w ? w : static_cast<QWidget*>(&root))->grab().save(testsupport::screenshotPath(name)));
    }
};

// Flattens the offered actions into texts that can be joined and compared in one go. The separate
// cancel row gets a plus sign, which tells it from a cancel button among the ordinary ones:
// "COMPLETE ORDER|+CANCEL ORDER" is one button and the row, "CANCEL ORDER|CONFIRM PAYMENT" is two
// buttons and no row.
inline QStringList labels(const app::OrderActionRows& rows) {
    QStringList out;
    for (auto a : rows.buttons) out << app::OrderActions::label(a);
    if (rows.cancelRow) out << "+CANCEL ORDER";
    return out;
}

}  // namespace orders_desk_test

// Qt Test runs these slots in the order they are declared. A slot ending in _data fills the table
// for the slot of the same name, which then runs once for each row. Every test builds its own
// world or desk, but the assets folder, clocks, timeouts, dialog answers and page registrations
// belong to the whole process, so a test that changes one of these has to put it back.
class TestOrdersDesk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void tabsAndChips();
    void sourceChipFiltersEveryTab();
    void cardsOpenOnlyWithTheRight();
    void actionMatrix_data();
    void actionMatrix();
    void texts();
    void detailsPage();
    void detailsPageFailsAndRetries();
    void detailsPageSaysWhy_data();
    void detailsPageSaysWhy();
    void actionsSendTheirRequests();
    void cancellationReasons();
    void cashConfirmation();
    void resendAfterTimeOutKeepsTheKey_data();
    void resendAfterTimeOutKeepsTheKey();
    void anotherPaymentAsksFirst_data();
    void anotherPaymentAsksFirst();
    void cardAfterCancel_data();
    void cardAfterCancel();
    void printerGuide();
    void customReceiptsScreens();
    void customReceiptsAnswers_data();
    void customReceiptsAnswers();
};

// Runs once, before the other slots. The assets folder is needed by the pictures in the
// screenshots and by the printer guide, and the order pages have to be registered before a test
// navigates to one of them.
void TestOrdersDesk::initTestCase() {
    app::UIServices::setAssetsDir(testsupport::builtAssetsDir());
    app::registerOrderPages();
}

void TestOrdersDesk::tabsAndChips() {
    testsupport::OrdersWorld w;
    using orders_desk_test::shop;
    // A shop that demands payment before service has one tab fewer. Without the setting, and also
    // without a business at all, the list has nine.
    QCOMPARE(app::OrdersView::buildModes(shop({{"enforce_payment_before_service", true}}).get()).size(), 8);
    QCOMPARE(app::OrdersView::buildModes(shop().get()).size(), 9);
    QCOMPARE(app::OrdersView::buildModes(nullptr).size(), 9);
    QCOMPARE(app::OrdersView::tabLabel("not_yet_paid"), QStringLiteral("NOT YET PAID"));
    QCOMPARE(app::OrdersView::tabLabel("delivery_assigned"), QStringLiteral("DELIVERY ASSIGNED"));
    // Reduces the chips to their labels, so that both their selection and their order are
    // compared.
    auto chipLabels = [](const app::Business* b) {
        QStringList out;
        for (const auto& c : app::OrdersView::sourceChips(b)) out << c.label;
        return out;
    };
    // Switching off cash, mobile money and bank removes those three chips, while the customer app
    // and website chips do not depend on payment settings.
    QCOMPARE(chipLabels(shop({{"is_cash_enabled", false}, {"is_mobile_money_enabled", false}, {"is_bank_enabled", false}}).get()),
             (QStringList{"All", "Customer App", "Website"}));
    // This business says nothing about cash, mobile money or bank, and their chips still appear: a
    // missing setting counts as enabled. Wallets are the other way round and need the setting to
    // be true.
    QCOMPARE(chipLabels(shop({{"enable_entity_wallets", true}}).get()),
             (QStringList{"All", "Cash", "Mobile Money", "Wallet", "Bank", "Customer App", "Website"}));
    // Having no business differs from having one with nothing set: here no payment chip is
    // offered.
    QCOMPARE(chipLabels(nullptr), (QStringList{"All", "Customer App", "Website"}));
}

// The fake back end gives the same three orders whatever it is asked, so what this test proves
// lies in the request bodies: which tab asks, and with which source.
void TestOrdersDesk::sourceChipFiltersEveryTab() {
    testsupport::OrdersWorld w;
    // The answer is set before the view is pushed, because the view asks as soon as it is on
    // screen.
    w.backend.on("POST", "orders/list", testsupport::CannedResponse::json(orders_desk_test::page(
                                            {orders_desk_test::orderJson(1, "pending"), orders_desk_test::orderJson(2, "completed"),
                                             orders_desk_test::orderJson(3, "delivery_assigned")})));
    orders_desk_test::Desk d(orders_desk_test::shop({{"enforce_payment_before_service", true}}),
                             testsupport::member("manager"), &w);
    auto view = d.push(new app::OrdersView(false, false));
    QCOMPARE(view->tabBar()->count(), 8);
    QVERIFY(w.backend.waitForRequests(1));
    // The first request has already arrived; the extra wait gives the other tabs time to ask too,
    // if they were going to. Without it the count of one below would prove little.
    QTest::qWait(50);
    // Only the tab on screen asks.
    QCOMPARE(int(w.backend.requestsTo("orders/list").size()), 1);
    const auto first = w.backend.requestsTo("orders/list").first().json;
    // JSON comparison is strict about types, so this also fixes that the business id goes out as
    // the text "7" and not as the number it has in the business record.
    QCOMPARE(first["business_id"], orders_desk_test::Json("7"));
    QCOMPARE(first["status"], orders_desk_test::Json("all"));
    QCOMPARE(first["app_mode"], orders_desk_test::Json("business"));
    QCOMPARE(app::textForm(first["per_page"]), QStringLiteral("10"));
    // With no source chosen the field is left out of the request entirely, not sent as null or as
    // "all".
    QVERIFY(!first.contains("order_source"));
    QVERIFY(testsupport::waitUntil([&] { return view->findChildren<app::SingleOrderCard*>().size() == 3; }));
    d.shoot("orders_list");

    // Choosing a source makes the tab on screen ask again, which is the second request. Moving to
    // a tab not yet shown makes the third, and it must carry the source chosen on the earlier tab.
    view->selectSource(QStringLiteral("cash"));
    QVERIFY(testsupport::waitUntil([&] { return w.backend.requestsTo("orders/list").size() == 2; }));
    view->selectTab(2);
    QVERIFY(testsupport::waitUntil([&] { return w.backend.requestsTo("orders/list").size() == 3; }));
    // Indexes 1 and 2 are the two requests made after the chip was chosen. Besides the source,
    // they must still carry the fields of the first request, so a filter change does not drop the
    // basics.
    for (int i : {1, 2}) {
        const auto body = w.backend.requestsTo("orders/list")[i].json;
        QCOMPARE(body["order_source"], orders_desk_test::Json("cash"));
        QCOMPARE(body["app_mode"], orders_desk_test::Json("business"));
        QCOMPARE(app::textForm(body["per_page"]), QStringLiteral("10"));
    }
    QCOMPARE(w.backend.requestsTo("orders/list")[2].json["status"], orders_desk_test::Json("accepted"));
    d.shoot("orders_list_cash");
    // An empty choice stands for the All chip and takes the source out of the next request again.
    view->selectSource(std::nullopt);
    QVERIFY(testsupport::waitUntil([&] { return w.backend.requestsTo("orders/list").size() == 4; }));
    QVERIFY(!w.backend.requestsTo("orders/list")[3].json.contains("order_source"));
}

// Checks a card in a filtered list for a member who may see order history and for one who may not.
// Both see the same card with the same texts; what differs is whether it opens.
void TestOrdersDesk::cardsOpenOnlyWithTheRight() {
    testsupport::OrdersWorld w;
    // The second entry is plain text and cannot be read as an order. It is there to show that one
    // bad entry neither empties the list nor disappears silently.
    w.backend.on("POST", "orders/list",
                 testsupport::CannedResponse::json(orders_desk_test::page(orders_desk_test::Json::array(
                     {orders_desk_test::orderJson(1, "DELIVERY_ASSIGNED"), "not an order"}))));
    // The desk is built anew in each round while the world is shared, so the back end's record of
    // requests keeps growing. That is why the request checked at the end of the round is the last
    // one, not the first.
    for (bool allowed : {true, false}) {
        orders_desk_test::Desk d(orders_desk_test::shop(),
                                 testsupport::member("cashier", allowed ? QStringList{"can_view_order_history"} : QStringList{}), &w);
        app::SingleOrdersListPage::Filters f;
        f.status = "all";
        f.customerUserId = 105;
        f.productId = 44;
        f.creatorUserId = 9;
        auto list = d.push(new app::SingleOrdersListPage(f));
        // The outcome is kept in a variable so that the check after it can report the list's state
        // and the number of requests, which tells a list that never asked from one that asked and
        // showed nothing.
        const bool shown = testsupport::waitUntil([&] { return !list->findChildren<app::SingleOrderCard*>().isEmpty(); });
        QVERIFY2(shown, qPrintable(QStringLiteral("showing %1, %2 requests").arg(int(list->list()->showing())).arg(w.backend.requestsTo("orders/list").size())));
        auto card = list->findChildren<app::SingleOrderCard*>().first();
        QCOMPARE(card->canOpen(), allowed);
        // The order that does not read keeps its place and says so.
        QCOMPARE(list->findChildren<QWidget*>("unreadableRow").size(), 1);
        QCOMPARE(card->findChild<QLabel*>("orderStatus")->text(), QStringLiteral("DELIVERY ASSIGNED"));
        QCOMPARE(card->findChild<QLabel*>("orderTotal")->text(), QStringLiteral("12,500"));
        // The order's 14:07 is shown on the twelve-hour clock, with the month's short name and no
        // leading zero on the day.
        QCOMPARE(card->findChild<QLabel*>("orderDate")->text(), QStringLiteral("Mar 5, 2026 \u2022 2:07 PM"));
        QCOMPARE(app::SingleOrderCard::statusColor(QStringLiteral("DELIVERY_ASSIGNED")), QColor::fromRgba(0xFF1ABC9Cu));
        QCOMPARE(app::SingleOrderCard::statusColor(QStringLiteral("failed")), QColor::fromRgba(0xFF95A5A6u));
        const auto body = w.backend.requestsTo("orders/list").last().json;
        // The filters do not travel alike: the customer and creator ids go out as numbers, the
        // product id as text. The strict JSON comparison would fail if one of them changed form.
        QCOMPARE(body["user_id"], orders_desk_test::Json(105));
        QCOMPARE(body["product_id"], orders_desk_test::Json("44"));
        QCOMPARE(body["created_by_user_id"], orders_desk_test::Json(9));
    }
}

// Each row is one order state and the exact actions expected for it, written in the form that
// labels() produces. An empty last column means nothing is offered.
void TestOrdersDesk::actionMatrix_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("onSite");
    QTest::addColumn<bool>("allowsCancel");
    QTest::addColumn<QString>("payment");  // a method slug or empty
    QTest::addColumn<int>("secondsSinceCompletion");  // -1: no completion time
    QTest::addColumn<QString>("buttons");
    // A pending order taken on site is cancelled or paid directly, where another pending order is
    // rejected or accepted. The next row writes the status in capitals, so the match must ignore
    // case.
    QTest::newRow("on-site pending") << "pending" << true << false << "" << -1 << "CANCEL ORDER|CONFIRM PAYMENT";
    QTest::newRow("PENDING") << "PENDING" << false << false << "" << -1 << "REJECT ORDER|ACCEPT ORDER";
    QTest::newRow("accepted") << "accepted" << false << false << "" << -1 << "START PROCESSING|+CANCEL ORDER";
    QTest::newRow("processing") << "processing" << false << false << "" << -1
                                << "ASSIGN DELIVERY|ASSIGN MYSELF|+CANCEL ORDER";
    QTest::newRow("delivery assigned") << "delivery_assigned" << false << false << "" << -1
                                       << "START DELIVERY|+CANCEL ORDER";
    QTest::newRow("delivering") << "delivering" << false << false << "" << -1 << "COMPLETE ORDER|+CANCEL ORDER";
    // Failed and cancelled orders are final. Both rows let the shop cancel completed orders, which
    // shows that this setting does not reach them.
    QTest::newRow("failed") << "failed" << false << true << "" << -1 << "";
    QTest::newRow("cancelled") << "cancelled" << false << true << "" << -1 << "";
    // The time limit counts whole minutes. 30 x 60 + 59 = 1859 seconds is still 30 whole minutes
    // and may be cancelled; one second more makes 31 and the button is gone.
    QTest::newRow("completed 30:59") << "completed" << false << true << "cash" << 30 * 60 + 59 << "CANCEL ORDER";
    QTest::newRow("completed 31:00") << "completed" << false << true << "cash" << 31 * 60 << "";
    // Without a completion time there is no age to measure, and cancelling stays open.
    QTest::newRow("completed no time") << "completed" << false << true << "" << -1 << "CANCEL ORDER";
    // One minute after completion is well inside the time limit, so the two empty rows here come
    // from something else: payment by card in this one, the shop's setting in the next.
    QTest::newRow("completed by card") << "completed" << false << true << "bank_card" << 60 << "";
    QTest::newRow("completed, not allowed") << "completed" << false << false << "cash" << 60 << "";
}

// Compares each row twice: with the plain function that works out the actions, given a time
// directly, and with the button bar, which takes its time from a replaceable clock and adds the
// check of the member's rights.
void TestOrdersDesk::actionMatrix() {
    QFETCH(QString, status);
    QFETCH(bool, onSite);
    QFETCH(bool, allowsCancel);
    QFETCH(QString, payment);
    QFETCH(int, secondsSinceCompletion);
    QFETCH(QString, buttons);
    // A fixed moment for both checks, so the rows around the 31-minute edge do not depend on how
    // long the test takes.
    const QDateTime now(QDate(2026, 3, 5), QTime(18, 0, 0));
    orders_desk_test::Json j{{"id", 1}, {"status", status.toStdString()}};
    if (onSite) j["order_types"] = {{{"slug", "on_site"}}};
    if (!payment.isEmpty()) j["payments"] = {{{"payment_method", {{"slug", payment.toStdString()}}}}};
    // Counts back from the fixed moment: 1859 seconds before 18:00:00 gives 17:29:01. The value -1
    // leaves the field out, which is a case of its own.
    if (secondsSinceCompletion >= 0)
        j["time_of_completion"] = now.addSecs(-secondsSinceCompletion).toString(Qt::ISODate).toStdString();
    const auto order = app::OrderModel::fromJson(j);
    QVERIFY(order);
    const auto business = orders_desk_test::shop({{"can_cancel_completed_orders", allowsCancel}});
    QCOMPARE(orders_desk_test::labels(app::OrderActions::actionsFor(*order, business.get(), now)).join("|"), buttons);

    // The bar shows nothing to someone who may not manage pending orders.
    testsupport::OrdersWorld w;
    for (bool allowed : {true, false}) {
        orders_desk_test::Desk d(business, testsupport::member("cashier", allowed ? QStringList{"can_manage_pending_orders"}
                                                                                   : QStringList{}), &w);
        // The clock belongs to the class, not to one bar, so it is set before the bar is built and
        // handed back as empty at the end of the round.
        app::OrderControlButtons::setClock([now] { return now; });
        auto host = d.push(new QWidget);
        auto bar = new app::OrderControlButtons(*order, {}, host);
        QCOMPARE(orders_desk_test::labels(bar->rows()).join("|"), allowed ? buttons : QString());
        app::OrderControlButtons::setClock({});
    }
}

void TestOrdersDesk::texts() {
    using app::OrderTexts;
    // Minutes are shown below one day and dropped from there on, and parts are cut off, not
    // rounded: 2.25 hours is 2 hr and 0.25 x 60 = 15 min, 25.5 hours loses its half hour, and 49.9
    // hours is 2 days and 1.9 hours, shown as 1 hr. Parts that are zero are left out, as with 24
    // and 48.
    const QList<std::pair<double, QString>> durations{{0.25, "15 min"}, {0.5, "30 min"},  {1, "1 hr"},
                                                      {1.5, "1 hr 30 min"}, {2.25, "2 hr 15 min"}, {24, "1 day"},
                                                      {25.5, "1 day 1 hr"}, {48, "2 days"},  {49.9, "2 days 1 hr"},
                                                      {50, "2 days 2 hr"}};
    for (const auto& [hours, text] : durations) QCOMPARE(OrderTexts::duration(hours), text);
    QCOMPARE(OrderTexts::detailsMoney(12500, QStringLiteral("KES")), QStringLiteral("KES 12,500.00"));
    QCOMPARE(OrderTexts::detailsMoney(12500, QString()), QStringLiteral("12,500.00"));
    // A payment with a currency symbol of its own is written with it and without a thousands
    // separator. Without one, the amount falls back on the shop's currency and the grouped form
    // used elsewhere on the details page.
    QCOMPARE(OrderTexts::paymentMoney(12500, QStringLiteral("USh"), QStringLiteral("KES")), QStringLiteral("USh 12500.00"));
    QCOMPARE(OrderTexts::paymentMoney(12500, std::nullopt, QStringLiteral("KES")), QStringLiteral("KES 12,500.00"));
    QCOMPARE(OrderTexts::status(std::nullopt), QStringLiteral("UNKNOWN"));
    QCOMPARE(app::OrderDetailsPage::statusColor(QStringLiteral("Completed")), QColor::fromRgba(0xFF2ECC71u));
    QCOMPARE(app::OrderDetailsPage::statusColor(QStringLiteral("cancelled")), QColor::fromRgba(0xFF95A5A6u));
    // Payment pills through the one reading of a payment's status.
    const QList<std::pair<std::optional<QString>, QRgb>> pills{
        {QStringLiteral("SUCCESS"), 0xFF2ECC71u},    {QStringLiteral(" Completed "), 0xFF2ECC71u},
        {QStringLiteral("successful"), 0xFF2ECC71u}, {QStringLiteral("pending"), 0xFFFFA500u},
        {QStringLiteral("PROCESSING"), 0xFF3498DBu}, {QStringLiteral("Declined"), 0xFFE74C3Cu},
        {QStringLiteral("failed"), 0xFFE74C3Cu},     {QStringLiteral("refunded"), 0xFF95A5A6u},
        {QString(), 0xFF95A5A6u},                    {std::nullopt, 0xFF95A5A6u}};
    // Case and surrounding blanks do not matter to the colour. A status with no colour of its own,
    // an empty one and a missing one share the neutral grey. The message names the status, since
    // the comparison alone would not say which entry failed.
    for (const auto& [status, colour] : pills)
        QVERIFY2(app::OrderDetailsPage::paymentStatusColor(status) == QColor::fromRgba(colour),
                 qPrintable(status.value_or("none")));
    // The plus stays as it is, because it is part of the number; blanks and the ampersand are
    // encoded.
    QCOMPARE(OrderTexts::telLink("+256 700 1&2"), QStringLiteral("tel:+256%20700%201%262"));
    // An ampersand or equals sign left bare in the body would end the field or begin a new one in
    // the mail link, so both are encoded. The @ in the address stays readable.
    QCOMPARE(OrderTexts::mailtoLink("help@example.com", "Hi there", "a&b=c"),
             QStringLiteral("mailto:help@example.com?subject=Hi%20there&body=a%26b%3Dc"));
}

// Opens the same order as a member who may see it and as one who may not, with the platform's link
// launcher replaced by a fake that records what it was asked to open.
void TestOrdersDesk::detailsPage() {
    testsupport::OrdersWorld w;
    w.backend.on("GET", "orders/get_this_order", testsupport::CannedResponse::json(orders_desk_test::orderJson(55, "delivering")));
    embedding::MessengerHub hub;
    testsupport::FakeChannel links(hub.nativeEnd(), embedding::channels::kLinkLauncher);
    links.on("launch", testsupport::FakeAnswer::ok(embedding::EncodableValue(true)));
    // The messenger is set for the whole process and points into the local hub. It is installed
    // before a page can launch a link and cleared at the end, while the hub still exists; the
    // inner blocks make sure both desks are gone by then.
    app::setPlatformMessenger(hub.appEnd());
    {
        orders_desk_test::Desk d(orders_desk_test::shop(),
                                 testsupport::member("cashier", {"can_view_order_history", "can_manage_pending_orders"}), &w);
        auto details = d.push(new app::OrderDetailsPage("55"));
        // The page is pushed before its order has arrived, so its widgets can be looked up only
        // once it says that it shows the order.
        QVERIFY(testsupport::waitUntil([&] { return details->showing() == app::OrderDetailsPage::Showing::order; }));
        QCOMPARE(w.backend.requestsTo("orders/get_this_order").first().query.queryItemValue("order_id"), QStringLiteral("55"));
        QCOMPARE(details->findChildren<QWidget*>("customerCard").size(), 2);
        QCOMPARE(details->findChild<QLabel*>("statusPill")->text(), QStringLiteral("DELIVERING"));
        // The order does have a payment, but a pending one, and that does not count as paid.
        QVERIFY(details->findChild<QLabel*>("paymentBadge")->text().contains("UNPAID"));
        QCOMPARE(details->findChild<QLabel*>("orderDuration")->text(), QStringLiteral("Duration: 2 hr 15 min"));
        QCOMPARE(details->findChild<QLabel*>("creatorCaption")->text(), QStringLiteral("POS Operator"));
        QCOMPARE(details->findChild<QLabel*>("creatorName")->text(), QStringLiteral("Till Joe"));
        QVERIFY(details->findChild<QWidget*>("failureCard") == nullptr);
        QVERIFY(details->findChild<QWidget*>("notesCard"));
        // No right to view people: no chevron on the customer cards.
        QVERIFY(!details->findChild<QLabel*>("cardChevron"));
        auto bar = details->findChild<app::OrderControlButtons*>();
        QVERIFY(bar);
        // The bar on the page offers what the action table lists for a delivering order, since
        // this member may also manage pending orders.
        QCOMPARE(orders_desk_test::labels(bar->rows()).join("|"), QStringLiteral("COMPLETE ORDER|+CANCEL ORDER"));
        d.shoot("order_details");

        // Contact links carry the number encoded.
        auto cards = details->findChildren<QWidget*>("customerCard");
        // The first card belongs to share 81, whose number "+256 700 123&x" holds a plus, blanks
        // and an ampersand. The three taps must reach the launcher in this order, as the links are
        // compared by position.
        QTest::mouseClick(cards.first()->findChild<QToolButton*>("contactCall"), Qt::LeftButton);
        QTest::mouseClick(cards.first()->findChild<QToolButton*>("contactSms"), Qt::LeftButton);
        QTest::mouseClick(cards.first()->findChild<QToolButton*>("contactWhatsApp"), Qt::LeftButton);
        QVERIFY(testsupport::waitUntil([&] { return links.callCount("launch") == 3; }));
        QStringList launched;
        // Keeps the arguments that are text and skips others. If fewer than three links came
        // through, value() below gives an empty string and a failed comparison instead of an index
        // out of range.
        for (const auto& call : links.calls())
            if (const auto* s = call.arguments.getIf<std::string>()) launched << QString::fromStdString(*s);
        QCOMPARE(launched.value(0), QStringLiteral("tel:+256%20700%20123%26x"));
        QCOMPARE(launched.value(1), QStringLiteral("sms:+256%20700%20123%26x"));
        // Here the number sits in the query part of a link, where a bare plus may be read as a
        // blank, so it becomes %2B. In the tel and sms links above it stays a plus. The message
        // must also name the order.
        QVERIFY2(launched.value(2).contains("phone=%2B256%20700%20123%26x") && launched.value(2).contains("ORD-55"),
                 qPrintable(launched.value(2)));
    }
    {
        // Someone without the right to see order history sees no order,
        // whoever opened the page, and nothing is asked.
        orders_desk_test::Desk d(orders_desk_test::shop(), testsupport::member("cashier"), &w);
        // The first block has already asked for this order, so the test compares with the count
        // before the page opens, not with zero.
        const int before = int(w.backend.requestsTo("orders/get_this_order").size());
        auto details = d.push(new app::OrderDetailsPage("55"));
        // Checked without waiting: the refusal comes from the member's rights at hand and not from
        // an answer. The wait after it leaves room for a request that should not happen.
        QCOMPARE(details->showing(), app::OrderDetailsPage::Showing::notAllowed);
        QTest::qWait(50);
        QCOMPARE(int(w.backend.requestsTo("orders/get_this_order").size()), before);
    }
    app::setPlatformMessenger(nullptr);
}

void TestOrdersDesk::detailsPageFailsAndRetries() {
    testsupport::OrdersWorld w;
    // The handler holds this variable by reference, so changing it later turns the back end from
    // failing to working without a new handler. The first load gets the 500, the retry the order.
    int status = 500;
    w.backend.on("GET", "orders/get_this_order", [&](const testsupport::RecordedRequest&) {
        return status == 200 ? testsupport::CannedResponse::json(orders_desk_test::orderJson(56, "failed"))
                             : testsupport::CannedResponse::json({{"message", "Server error"}}, status);
    });
    orders_desk_test::Desk d(orders_desk_test::shop(), testsupport::member("manager"), &w);
    auto details = d.push(new app::OrderDetailsPage("56"));
    QVERIFY(testsupport::waitUntil([&] { return details->showing() == app::OrderDetailsPage::Showing::failed; }));
    QVERIFY(details->findChild<QLabel*>("orderLoadFailed"));
    d.shoot("order_details_failed");
    status = 200;
    QTest::mouseClick(details->findChild<QPushButton*>("orderRetry"), Qt::LeftButton);
    QVERIFY(testsupport::waitUntil([&] { return details->showing() == app::OrderDetailsPage::Showing::order; }));
    // A failed order offers no action, even where completed orders may be cancelled.
    QVERIFY(details->findChild<app::OrderControlButtons*>()->rows().isEmpty());
}

// A failed load says the back end's reason, or that the order could not be
// read; only with neither does the page fall back on its own words.
void TestOrdersDesk::detailsPageSaysWhy_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");  // "-": an order with a field that does not read
    QTest::addColumn<QString>("shown");
    QTest::newRow("refused with a reason") << 403 << "This order belongs to another branch."
                                           << "This order belongs to another branch.";
    QTest::newRow("not found, no reason") << 404 << "" << "The order was not found.";
    QTest::newRow("not found with a reason") << 404 << "Order 57 does not exist" << "Order 57 does not exist";
    QTest::newRow("unreadable order") << 200 << "-" << "Failed to create OrderModel from JSON: \"order_number\" is not text";
}

void TestOrdersDesk::detailsPageSaysWhy() {
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    testsupport::OrdersWorld w;
    nlohmann::ordered_json answer = nlohmann::ordered_json::object();
    // Starts from an order that reads well and spoils a single field, so the error text must name
    // exactly that field. With an empty message the answer stays an empty object, which leaves the
    // page to its own words.
    if (message == "-") {
        answer = orders_desk_test::orderJson(57, "pending");
        answer["order_number"] = nlohmann::ordered_json::object({{"text", "ORD-57"}});
    } else if (!message.isEmpty()) {
        answer["message"] = message.toStdString();
    }
    w.backend.on("GET", "orders/get_this_order", testsupport::CannedResponse::json(answer, status));
    orders_desk_test::Desk d(orders_desk_test::shop(), testsupport::member("manager"), &w);
    auto details = d.push(new app::OrderDetailsPage("57"));
    QVERIFY(testsupport::waitUntil([&] { return details->showing() == app::OrderDetailsPage::Showing::failed; }));
    auto text = details->findChild<QLabel*>("orderLoadFailedWhy");
    QVERIFY(text);
    QCOMPARE(text->text(), shown);
}

// Triggers actions on the bar directly instead of clicking, which lets one pending order serve for
// actions that its buttons would not offer. The counter shows which outcomes are reported as a
// change to the order: the two accepted requests are, the refusal and the dismissed question are
// not.
void TestOrdersDesk::actionsSendTheirRequests() {
    testsupport::OrdersWorld w;
    w.backend.on("POST", "orders/update_order_status", testsupport::CannedResponse::json({{"message", "ok"}}));
    w.backend.on("POST", "orders/cancel_walk_in", testsupport::CannedResponse::json({{"message", "Nope"}}, 422));
    w.backend.on("POST", "orders/assign_delivery_person", testsupport::CannedResponse::json({{"message", "ok"}}));
    orders_desk_test::Desk d(orders_desk_test::shop(), testsupport::member("manager"), &w);
    auto host = d.push(new QWidget);
    int changed = 0;
    auto pending = app::OrderModel::fromJson({{"id", 9}, {"status", "pending"}});
    auto bar = new app::OrderControlButtons(*pending, [&] { ++changed; }, host);
    bar->trigger(app::OrderAction::accept);
    // Checked right after the trigger, before events run: the bar must be busy at once, so that a
    // second tap cannot send the same change again.
    QVERIFY(bar->isBusy());
    QVERIFY(testsupport::waitUntil([&] { return changed == 1; }));
    // Comparing the whole body as text also catches an extra field, a changed order of fields, or
    // an id sent as a number.
    QCOMPARE(QString::fromStdString(w.backend.requestsTo("orders/update_order_status").first().json.dump()),
             QStringLiteral(R"({"business_id":"7","order_id":"9","status":"accepted"})"));
    QCOMPARE(w.toastTexts(app::ToastKind::Success).last(), QStringLiteral("Order status updated successfully"));

    // Assigning myself sends the member's user id, not the membership id.
    bar->trigger(app::OrderAction::assignMyself);
    QVERIFY(testsupport::waitUntil([&] { return changed == 2; }));
    QCOMPARE(w.backend.requestsTo("orders/assign_delivery_person").first().json["delivery_person_id"], orders_desk_test::Json("42"));

    // The walk-in cancellation: a reason of blanks sends none; a refusal says why.
    auto onSite = app::OrderModel::fromJson({{"id", 10}, {"status", "pending"}, {"order_types", {{{"slug", "on_site"}}}}});
    auto walkInBar = new app::OrderControlButtons(*onSite, [&] { ++changed; }, host);
    // The answer is queued before the trigger, because the dialog takes it as soon as it is asked.
    // Text stands for a confirmed question with that reason, while false, used further down,
    // stands for a dismissed one.
    app::DialogService::setNextAnswer(QStringLiteral("   "));
    walkInBar->trigger(app::OrderAction::cancelOnSite);
    QVERIFY(testsupport::waitUntil([&] { return w.backend.requestsTo("orders/cancel_walk_in").size() == 1; }));
    QVERIFY(!w.backend.requestsTo("orders/cancel_walk_in").first().json.contains("reason_for_failure"));
    // The request arrives before its answer has been handled. The error toast is there once the
    // bar is idle again.
    QVERIFY(testsupport::waitUntil([&] { return !walkInBar->isBusy(); }));
    QCOMPARE(w.toastTexts(app::ToastKind::Error).last(), QStringLiteral("Nope"));
    app::DialogService::setNextAnswer(false);
    walkInBar->trigger(app::OrderAction::cancelOnSite);
    // Nothing is expected to happen, so there is no state to wait for; a short pause gives an
    // unwanted request time to show up before the count is taken.
    QTest::qWait(30);
    QCOMPARE(int(w.backend.requestsTo("orders/cancel_walk_in").size()), 1);
    QCOMPARE(changed, 2);
}

void TestOrdersDesk::cancellationReasons() {
    testsupport::OrdersWorld w;
    w.backend.on("POST", "orders/update_order_status", testsupport::CannedResponse::json({{"message", "ok"}}));
    orders_desk_test::Desk d(orders_desk_test::shop(), testsupport::member("manager"), &w);
    auto page = d.push(new app::OrderCancellationReasonsPage("77"));
    QCOMPARE(page->filteredReasons().size(), 16);
    // The search looks inside the reason and ignores case: "deliver" finds both "Unable to deliver
    // to location" and "Delivery address incorrect", in the order of the full list.
    page->setSearch("deliver");
    QCOMPARE(page->filteredReasons(), (QStringList{"Unable to deliver to location", "Delivery address incorrect"}));
    page->setSearch("");
    page->submitCancellation();
    QCOMPARE(w.toastTexts(app::ToastKind::Warning).last(), QStringLiteral("Please select a reason for cancellation"));
    // Moving from Other to a listed reason and back must drop the typed text. Otherwise an old
    // note could go out with a cancellation without being seen again. The empty text then leads to
    // the second warning.
    page->choose("Other");
    page->setOtherText("Customer left");
    page->choose("Duplicate order");
    page->choose("Other");
    QCOMPARE(page->otherText(), QString());
    page->submitCancellation();
    QCOMPARE(w.toastTexts(app::ToastKind::Warning).last(), QStringLiteral("Please provide a reason for cancellation"));
    page->setOtherText("  Customer left  ");
    d.shoot("order_cancellation_reasons");
    page->submitCancellation();
    QVERIFY(testsupport::waitUntil([&] { return w.backend.requestsTo("orders/update_order_status").size() == 1; }));
    // The page sends a cancellation as the status "failed" together with a reason. For Other, the
    // typed text takes the place of the choice, without the blanks around it.
    QCOMPARE(QString::fromStdString(w.backend.requestsTo("orders/update_order_status").first().json.dump()),
             QStringLiteral(R"({"business_id":"7","order_id":"77","status":"failed","reason_for_failure":"Customer left"})"));
    QVERIFY(testsupport::waitUntil([&] { return !w.toastTexts(app::ToastKind::Success).isEmpty(); }));
    QCOMPARE(w.toastTexts(app::ToastKind::Success).last(), QStringLiteral("Order cancelled successfully"));
}

// Takes an order with two shares from unpaid to completed. A share counts as recorded once the
// back end has accepted it, and it cannot be taken back from this page afterwards.
void TestOrdersDesk::cashConfirmation() {
    testsupport::OrdersWorld w;
    w.backend.on("POST", "orders/mark_cash_payment", testsupport::CannedResponse::json({{"message", "ok"}}));
    w.backend.on("POST", "orders/update_order_status", testsupport::CannedResponse::json({{"message", "ok"}}));
    w.backend.on("GET", "orders/get_this_order", testsupport::CannedResponse::json(orders_desk_test::orderJson(55, "completed")));
    orders_desk_test::Desk d(orders_desk_test::shop(), testsupport::member("manager"), &w);
    auto order = app::OrderModel::fromJson(orders_desk_test::orderJson(55, "delivering"));
    auto page = d.push(new app::OrderPaymentConfirmationPage(*order));
    QVERIFY(!page->allPaymentsSettled());
    d.shoot("order_payment_confirmation");
    // Cancelling the question leaves the share unpaid and sends nothing.
    app::DialogService::setNextAnswer(false);
    page->setCashConfirmed(81, true);
    QTest::qWait(30);
    QCOMPARE(int(w.backend.requestsTo("orders/mark_cash_payment").size()), 0);
    // Confirms the shares one by one and waits until the page is idle before the next. After 81
    // the order is still open; only 82, the last share, settles it, which is what the comparison
    // inside the loop checks.
    for (int64_t share : {81, 82}) {
        app::DialogService::setNextAnswer(true);
        page->setCashConfirmed(share, true);
        QVERIFY(testsupport::waitUntil([&] { return page->isRecorded(share) && !page->isBusy(); }));
        QCOMPARE(page->allPaymentsSettled(), share == 82);
    }
    // A share the back end recorded stays recorded: its switch is locked on.
    page->setCashConfirmed(81, false);
    QVERIFY(page->allPaymentsSettled());
    // Runs the deletions that deleteLater has put off, so that the lookup by name cannot return an
    // old switch still waiting to be deleted after the page was rebuilt.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!page->findChild<QWidget*>("cashSwitch_81")->isEnabled());
    d.shoot("order_payment_confirmation_settled");
    page->completeOrder();
    // Waits for the reload of the order, which follows the status change, so both requests can be
    // checked after it.
    QVERIFY(testsupport::waitUntil([&] { return w.backend.requestsTo("orders/get_this_order").size() == 1; }));
    const auto marks = w.backend.requestsTo("orders/mark_cash_payment");
    // Two requests for two shares: neither the question answered with no nor the attempt to switch
    // share 81 off has sent anything.
    QCOMPARE(int(marks.size()), 2);
    QCOMPARE(QString::fromStdString(marks[0].json.dump()),
             QStringLiteral(R"({"business_id":"7","order_id":"55","order_user_id":"81"})"));
    QCOMPARE(marks[1].json["order_user_id"], orders_desk_test::Json("82"));
    QCOMPARE(w.backend.requestsTo("orders/update_order_status").first().json["status"], orders_desk_test::Json("completed"));
}

// A money write whose answer is lost is sent again with its key: the back
// end (which answers a repeated key with its first record) records it once,
// and the next payment has a key of its own.
void TestOrdersDesk::resendAfterTimeOutKeepsTheKey_data() {
    // The four roads to a recorded payment: the confirmation page for one customer's share, and
    // the collection machine with cash, an external payment and mobile money. The first posts to a
    // different address from the other three, but the rule about keys is the same.
    QTest::addColumn<QString>("road");
    QTest::newRow("desk cash") << "desk";
    QTest::newRow("collection cash") << "cash";
    QTest::newRow("collection external") << "external";
    QTest::newRow("collection mobile money") << "mobile";
}

// Sends a payment whose answer never comes, sends it again, then makes a different payment. Both
// sorts of road are hidden behind the function pay, so the checks on keys and records at the end
// are shared.
void TestOrdersDesk::resendAfterTimeOutKeepsTheKey() {
    QFETCH(QString, road);
    using Json = orders_desk_test::Json;
    using testsupport::CannedResponse;
    testsupport::OrdersWorld w;
    const QString path = road == "desk" ? "orders/mark_cash_payment" : "orders/pay-for-order";
    const bool mobile = road == "mobile";
    int calls = 0;
    w.backend.on("POST", path, [&](const testsupport::RecordedRequest& req) {
        // The sample back end's answers: a recorded payment names its order.
        const Json order = req.json.value("order_id", Json(81));
        // The shape of the answer follows the road: mobile money gets the id of a payment to
        // follow, desk cash a bare message, and the other two the order they paid for.
        CannedResponse r = CannedResponse::json(
            mobile ? Json{{"payment_id", 90}}
            : road == "desk" ? Json{{"message", "ok"}}
                             : Json{{"message", "Payment recorded"}, {"order_id", order}, {"order", {{"id", order}}}},
            201);
        // The first request is left hanging and later ones are answered. The back end has the
        // payment by then, as the count of records further down shows.
        r.neverAnswer = ++calls == 1;
        return r;
    });
    // Payment 90 is the one named in the mobile money answer, so following it ends in success at
    // the first check.
    w.backend.on("GET", "payments/90/status", CannedResponse::json({{"status", "successful"}}));
    // Reads the two process-wide times when it is created and puts them back in its destructor.
    // This also holds when a failed check returns early, so later tests do not inherit a 300 ms
    // limit.
    struct Restore {
        std::chrono::milliseconds was = app::ApiService::requestTimeout();
        std::chrono::milliseconds poll = app::PaymentStatusPoller::defaultInterval();
        ~Restore() {
            app::ApiService::setRequestTimeout(was);
            app::PaymentStatusPoller::setDefaultInterval(poll);
        }
    } restore;
    app::PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds(5));
    // Short only while the coming send is the lost one: every answered
    // request has the usual time, however busy the machine.
    const auto waitFor = [&] {
        app::ApiService::setRequestTimeout(calls == 0 ? std::chrono::milliseconds(300) : app::ApiService::kDefaultRequestTimeout);
    };
    // The currency is given because the questions put to the person are compared with their KES
    // amounts, and external payment has to be enabled for that road to be open.
    const auto business = orders_desk_test::shop({{"is_external_payment_enabled", true}, {"currency", {{"id", 4}, {"name", "Kenyan Shilling"}, {"code", "KES"}, {"symbol", "KSh"}}}});
    orders_desk_test::Desk d(business, testsupport::member("manager"), &w);

    QString asked;
    std::function<bool(int64_t)> pay;  // one confirmed payment; true when it succeeded
    app::OrderPaymentConfirmationPage* page = nullptr;
    if (road == "desk") {
        page = d.push(new app::OrderPaymentConfirmationPage(*app::OrderModel::fromJson(orders_desk_test::orderJson(55, "delivering"))));
        // The number of requests before the tap is kept, so the wait ends when a new one has gone
        // out and the page is idle again, whether it succeeded or timed out. The result is read
        // from the page: a lost answer leaves the share unrecorded.
        pay = [&](int64_t share) {
            app::DialogService::setNextAnswer(true);
            const int before = int(w.backend.requestsTo(path).size());
            waitFor();
            page->setCashConfirmed(share, true);
            testsupport::waitUntil([&] { return int(w.backend.requestsTo(path).size()) > before && !page->isBusy(); },
                                   testsupport::kStateDeadlineMs);
            app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
            asked = app::DialogService::asked().isEmpty() ? QString() : app::DialogService::asked().last().text;
            return page->isRecorded(share);
        };
    } else {
        // Makes a new machine for each payment and tries twice with it, so one call covers both
        // the lost answer and the resend. Once a payment succeeds the second try is not needed, as
        // with the payment for order 56.
        pay = [&](int64_t orderId) {
            app::OrderPaymentMachine m(app::OrderPaymentMachine::Collection{orderId, "ORD", 6250.5, "Grace", std::nullopt});
            m.bind(business, 7);
            // The machine asks for confirmation through a signal and goes on when it is answered.
            // Saying yes inside the handler plays the person, and the amount line is kept to be
            // compared later.
            QObject::connect(&m, &app::OrderPaymentMachine::confirmRequested, &m, [&](app::OrderPaymentMethod) {
                asked = m.confirmAmountLine();
                m.confirmAnswered(true);
            });
            for (int attempt = 0; attempt < 2; ++attempt) {
                if (attempt) m.retry();
                waitFor();
                m.selectMethod(mobile ? app::OrderPaymentMethod::mobileMoney
                               : road == "cash" ? app::OrderPaymentMethod::cash : app::OrderPaymentMethod::externalPayment);
                m.continueWithMethod();
                // Mobile money has one more step: the request goes out after a phone number and
                // country code have been given.
                if (mobile) m.initiateMobileMoney("0772123456", "256");
                testsupport::waitUntil([&] {
                    return m.step() == app::OrderPaymentStep::success || m.step() == app::OrderPaymentStep::failed;
                }, testsupport::kStateDeadlineMs);
                app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
                if (m.step() == app::OrderPaymentStep::success) return true;
            }
            return false;
        };
    }
    if (road == "desk") {
        QVERIFY(!pay(81));  // the answer is lost
        QVERIFY(pay(81));   // the resend
        QCOMPARE(asked, QStringLiteral("Have you received KES 6,250.00 in cash from this customer?"));
    } else {
        QVERIFY(pay(55));  // lost, then resent
        if (!mobile) QCOMPARE(asked, QStringLiteral("KES 6,250.50"));
    }
    auto sent = w.backend.requestsTo(path);
    QCOMPARE(sent.size(), 2);
    // Checked first, because two missing headers would compare as equal and let the next check
    // pass for nothing.
    QVERIFY(!sent[0].header("Idempotency-Key").isEmpty());
    QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
    // Two requests but one record: the back end recognised the key and did not take the money
    // twice.
    QCOMPARE(w.backend.recordsMade(path), 1);

    // Another share, or another order on the collection roads, is a new payment. It must not go
    // under the old key, or the back end would answer it with the earlier record and the new money
    // would not be recorded.
    QVERIFY(pay(road == "desk" ? 82 : 56));  // the next payment
    sent = w.backend.requestsTo(path);
    QCOMPARE(sent.size(), 3);
    QVERIFY(sent[2].header("Idempotency-Key") != sent[0].header("Idempotency-Key"));
    QCOMPARE(w.backend.recordsMade(path), 2);
}

// Short status checks and card pause, put back after.
struct FastPayments {
    // Read as a member initialiser, which runs before the constructor body changes the interval,
    // so it holds the earlier value.
    std::chrono::milliseconds poll = app::PaymentStatusPoller::defaultInterval();
    FastPayments() {
        app::PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds(5));
        app::BankCardPaymentMachine::setSuccessDelay(std::chrono::milliseconds(5));
        // The card configuration lives in one shared object. It is reset at both ends, so this
        // test does not start from what another one loaded and leaves nothing behind.
        app::BankCardConfigService::instance().reset();
    }
    ~FastPayments() {
        app::PaymentStatusPoller::setDefaultInterval(poll);
        app::BankCardPaymentMachine::setSuccessDelay(std::chrono::milliseconds(1000));
        app::BankCardConfigService::instance().reset();
    }
};

// "orders/pay-for-order" as the sample back end answers it: a recorded
// payment names its order, mobile money and cards the payment to follow
// (61, 62, ...). The first answer is lost after the back end made it.
void servePayForOrder(testsupport::OrdersWorld& w) {
    using Json = orders_desk_test::Json;
    using testsupport::CannedResponse;
    // Held by a shared pointer because the handler goes on living in the back end after this
    // function has returned; a plain local counter would be gone by then.
    auto calls = std::make_shared<int>(0);
    w.backend.on("POST", "orders/pay-for-order", [calls](const testsupport::RecordedRequest& r) {
        const std::string slug = r.json.value("payment_method_slug", std::string());
        const int n = ++*calls;
        // Cash and external payments are complete at once and name the order. The other methods
        // get a pending payment whose id is 60 plus the number of the call, so a second call
        // yields 62, and the status answers below cover the first three calls.
        CannedResponse a = slug == "cash" || slug == "external_payment"
                               ? CannedResponse::json({{"message", "Payment recorded"}, {"order_id", 55},
                                                       {"order", {{"id", 55}, {"status", "completed"}}}})
                               : CannedResponse::json({{"payment_id", 60 + n}, {"order_id", 55}, {"status", "pending"}}, 201);
        a.dropConnection = n == 1;
        return a;
    });
    for (int id : {61, 62, 63})
        w.backend.on("GET", QStringLiteral("payments/%1/status").arg(id), CannedResponse::json({{"status", "successful"}}));
    // Card 32 comes second but is marked as the default, so choosing the default can be told from
    // taking the first in the list. The expiry years come in both the two-digit and the four-digit
    // form.
    w.backend.on("GET", "bank-cards", CannedResponse::json({{"data", Json::array({
        {{"id", 31}, {"card_brand", "Visa"}, {"card_last_four", "4242"}, {"card_exp_month", "7"}, {"card_exp_year", "28"}},
        {{"id", 32}, {"card_brand", "Mastercard"}, {"card_last_four", "4444"}, {"card_exp_month", "11"},
         {"card_exp_year", "2027"}, {"is_default", true}}})}}));
    w.backend.on("GET", "bank-cards/config", CannedResponse::json({{"encryption_key", "k"}, {"commission_percentage", 3}}));
}

std::shared_ptr<const app::Business> kesShop() {
    return orders_desk_test::shop({{"is_external_payment_enabled", true},
                                   {"currency", {{"id", 4}, {"name", "Kenyan Shilling"}, {"code", "KES"}, {"symbol", "KSh"}}}});
}

// Against a back end that honours keys: a cash payment made but its answer
// lost, then another method for the order is asked of the person first.
// Declined, nothing goes out; accepted, it goes under a new key and makes a
// record of its own, never answered with the lost one's.
void TestOrdersDesk::anotherPaymentAsksFirst_data() {
    QTest::addColumn<bool>("mobile");
    QTest::newRow("cash, then external") << false;
    QTest::newRow("cash, then mobile money") << true;
}

// Works on the machine without a page: its signals are answered here in place of the dialogs, and
// the steps show where the person would be.
void TestOrdersDesk::anotherPaymentAsksFirst() {
    QFETCH(bool, mobile);
    testsupport::OrdersWorld w;
    FastPayments fast;
    servePayForOrder(w);
    const QString path = "orders/pay-for-order";
    app::OrderPaymentMachine m(app::OrderPaymentMachine::Collection{55, "ORD-55", 6250.5, "Grace", std::nullopt});
    m.bind(kesShop(), 7);
    QObject::connect(&m, &app::OrderPaymentMachine::confirmRequested, &m, [&](app::OrderPaymentMethod) { m.confirmAnswered(true); });
    QStringList asked;
    QObject::connect(&m, &app::OrderPaymentMachine::earlierPaymentUnconfirmed, &m, [&](const QString& s) { asked << s; });
    // A payment ends in one of two steps. Waiting for either keeps a wrong outcome from running
    // into the deadline, and the exact step is compared afterwards.
    const auto settled = [&] { return m.step() == app::OrderPaymentStep::success || m.step() == app::OrderPaymentStep::failed; };
    m.selectMethod(app::OrderPaymentMethod::cash);
    m.continueWithMethod();
    QVERIFY(testsupport::waitUntil(settled, testsupport::kStateDeadlineMs));
    QCOMPARE(m.step(), app::OrderPaymentStep::failed);
    // The person sees a failure although the back end holds a record. This gap is the reason why a
    // different method must not go out without a question.
    QCOMPARE(w.backend.recordsMade(path), 1);

    // Starts the payment by the other method. Going back through retry is needed just from the
    // failed step; on the second call the machine is already at the choice of method or the phone
    // number.
    const auto another = [&] {
        if (m.step() == app::OrderPaymentStep::failed) m.retry();
        m.selectMethod(mobile ? app::OrderPaymentMethod::mobileMoney : app::OrderPaymentMethod::externalPayment);
        m.continueWithMethod();
        if (mobile) m.initiateMobileMoney("0772123456", "256");
    };
    another();
    QCOMPARE(asked, QStringList{"KES 6,250.50"});
    m.earlierPaymentAnswered(false);
    // After a no, the machine returns to the step the payment was sent from: the phone number for
    // mobile money, the choice of method for an external payment.
    QCOMPARE(m.step(), mobile ? app::OrderPaymentStep::enterPhone : app::OrderPaymentStep::method);

    another();
    QCOMPARE(asked.size(), 2);
    m.earlierPaymentAnswered(true);
    QVERIFY(testsupport::waitUntil(settled, testsupport::kStateDeadlineMs));
    QCOMPARE(m.step(), app::OrderPaymentStep::success);
    const auto sent = w.backend.requestsTo(path);
    // One lost cash payment and one accepted payment. Had the declined attempt gone out, there
    // would be three.
    QCOMPARE(sent.size(), 2);  // the declined one never went out
    QCOMPARE(sent[1].json["payment_method_slug"], orders_desk_test::Json(mobile ? "mobile_money" : "external_payment"));
    QVERIFY(sent[1].header("Idempotency-Key") != sent[0].header("Idempotency-Key"));
    QVERIFY(!sent[1].replayed);
    QCOMPARE(w.backend.recordsMade(path), 2);
}

// A card charged but its answer lost, then the card page left with Cancel:
// the order's key outlives that page. The same card again is resent under
// it (one charge); another card, or cash, is asked of the person first.
void TestOrdersDesk::cardAfterCancel_data() {
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("sendNew");
    QTest::newRow("the same card") << "same card" << false;
    QTest::newRow("another card, declined") << "another card" << false;
    QTest::newRow("another card, accepted") << "another card" << true;
    QTest::newRow("cash, accepted") << "cash" << true;
}

// Plays the whole way through the pages: pay by card, lose the answer, cancel, then pay again as
// the row says. A row with sendNew must end in two records; the others must end in one, reached
// with the first key.
void TestOrdersDesk::cardAfterCancel() {
    QFETCH(QString, then);
    QFETCH(bool, sendNew);
    testsupport::OrdersWorld w;
    FastPayments fast;
    servePayForOrder(w);
    // The setup for all tests registers just the order pages, so the card pages are added here
    // before the payment page can open one.
    app::registerBankCardPages();
    const QString path = "orders/pay-for-order";
    orders_desk_test::Desk d(kesShop(), testsupport::member("manager"), &w);
    auto page = d.push(new app::OrderPaymentFlowPage(
        new app::OrderPaymentMachine(app::OrderPaymentMachine::Collection{55, "ORD-55", 6250.5, "Grace", std::nullopt})));
    app::OrderPaymentMachine* m = page->machine();
    // A closed card page can still be found among the root's children. Remembering those already
    // used lets openCard pick the new one.
    QList<app::BankCardPaymentFlow*> seen;
    // Chooses the card method, finds the page this opened and waits until its cards are loaded,
    // because paying or selecting before that would have no card to work with. It returns null
    // when no new page appeared, which the callers check.
    const auto openCard = [&]() -> app::BankCardPaymentFlow* {
        m->selectMethod(app::OrderPaymentMethod::bankCard);
        m->continueWithMethod();
        app::BankCardPaymentFlow* flow = nullptr;
        for (auto* f : d.root.findChildren<app::BankCardPaymentFlow*>())
            if (!seen.contains(f)) flow = f;
        if (!flow) return nullptr;
        seen << flow;
        testsupport::waitUntil([&] { return !flow->machine()->isLoading(); });
        return flow;
    };
    auto* first = openCard();
    QVERIFY(first);
    QCOMPARE(first->machine()->selectedCard()->id, std::optional<int64_t>(32));
    first->payButton()->click();
    QVERIFY(testsupport::waitUntil([&] { return first->step() == app::BankCardPaymentStep::failed; }));
    QCOMPARE(w.backend.recordsMade(path), 1);
    // Leaving the card page returns to the choice of method in the same payment machine. The lost
    // payment must still be known there, although the page that sent it is done.
    first->findChild<QPushButton*>("cardCancelButton")->click();
    QCOMPARE(m->step(), app::OrderPaymentStep::method);
    // Forgets the questions asked so far, so the count at the end covers just what follows the
    // cancellation.
    app::DialogService::clearAsked();

    // Counts by title, because the cash road also asks whether the money was received and that
    // question must not be counted.
    const auto earlierAsked = [] {
        int n = 0;
        for (const auto& q : app::DialogService::asked()) n += q.title == QLatin1String("Earlier payment not confirmed");
        return n;
    };
    if (then == "cash") {
        // The answers are used in the order they are queued, so they must match the order of the
        // questions: first the cash received, then the earlier payment.
        app::DialogService::setNextAnswer(true);     // cash received
        app::DialogService::setNextAnswer(sendNew);  // send it as a new payment
        m->selectMethod(app::OrderPaymentMethod::cash);
        m->continueWithMethod();
    } else {
        auto* again = openCard();
        QVERIFY(again);
        if (then == "another card") {
            // The first saved card is 31, while the lost payment was made with the default card
            // 32, so this is a different payment and needs the question.
            again->machine()->selectCard(again->machine()->savedCards().first());
            app::DialogService::setNextAnswer(sendNew);
            again->payButton()->click();
            // Waits for both the question and the use of its queued answer. The step checked next
            // is reached after the answer, not when the dialog opens.
            QVERIFY(testsupport::waitUntil([&] { return earlierAsked() == 1 && app::DialogService::pendingAnswers() == 0; }));
            if (!sendNew) {
                QCOMPARE(again->step(), app::BankCardPaymentStep::selectCard);
                // Back to the card charged before: its own key again.
                again->machine()->selectCard(again->machine()->savedCards().last());
                again->payButton()->click();
            }
        } else {
            // The default card is selected on opening, so this is the card charged before and no
            // question is expected.
            again->payButton()->click();
        }
    }
    QVERIFY(testsupport::waitUntil([&] { return m->step() == app::OrderPaymentStep::success; }, testsupport::kStateDeadlineMs));
    QCOMPARE(earlierAsked(), then == "same card" ? 0 : 1);
    const auto sent = w.backend.requestsTo(path);
    // Every row comes to two requests, also the declined one: the payment refused there was not
    // sent, and the second request is the return to the first card.
    QCOMPARE(sent.size(), 2);
    const bool anew = sendNew;
    // A payment sent as new has its own key and is not a replay. In the other rows the key is the
    // same, and the back end marks the request as a replay instead of charging again.
    QCOMPARE(sent[1].header("Idempotency-Key") == sent[0].header("Idempotency-Key"), !anew);
    QCOMPARE(sent[1].replayed, !anew);
    QCOMPARE(w.backend.recordsMade(path), anew ? 2 : 1);
    if (then == "another card" && anew) QCOMPARE(sent[1].json["saved_card_id"], orders_desk_test::Json(31));
    if (then == "cash") QCOMPARE(sent[1].json["payment_method_slug"], orders_desk_test::Json("cash"));
}

void TestOrdersDesk::printerGuide() {
    orders_desk_test::Desk d(orders_desk_test::shop(), testsupport::member("manager"));
    // The guide has no parent and stands as a window of its own, so the desk does not delete it;
    // the test does so below, before it changes the assets folder.
    auto guide = new app::UsbPrinterSetupGuide;
    guide->QWidget::show();
    QCoreApplication::processEvents();
    QCOMPARE(app::UsbPrinterSetupGuide::steps().size(), 8);
    // The steps as this system has them: CUPS sees the printer, a raw queue takes it.
    QCOMPARE(app::UsbPrinterSetupGuide::steps()[5].description,
             QStringLiteral("For Manufacturer, select \"Generic\". For the driver, select \"Raw Queue\", so the receipts "
                            "reach the printer unchanged. Click Forward."));
    QVERIFY(app::UsbPrinterSetupGuide::steps()[3].description.contains("lpadmin"));
    QCOMPARE(app::UsbPrinterSetupGuide::steps()[7].title, QStringLiteral("Select Printer in Korvo"));
    auto counter = guide->findChild<QLabel*>("guideCounter");
    QCOMPARE(counter->text(), QStringLiteral("1 / 8"));
    // isHidden looks at the widget's own state. isVisible would also be false when a parent is not
    // shown, and would then say nothing about the button.
    QVERIFY(guide->findChild<QPushButton*>("guidePrevious")->isHidden());
    QVERIFY(!guide->findChild<QWidget*>("guideStep_0")->findChild<QWidget*>("guidePictureMissing"));
    d.shoot("printer_guide_step_1", guide);
    // Pages count from zero while the counter counts from one, so page 3 reads "4 / 8". Two moves
    // without a pause must end on the second: its mark is the wide one, and the mark of the page
    // just left is narrow again.
    guide->goToPage(2);
    guide->goToPage(3);
    QCOMPARE(counter->text(), QStringLiteral("4 / 8"));
    QCOMPARE(guide->findChild<QLabel*>("guideMark_3")->width(), 24);
    QCOMPARE(guide->findChild<QLabel*>("guideMark_2")->width(), 8);
    guide->goToPage(7);
    // Gives the move to the last page time to finish, so the screenshot shows that page and not
    // the change to it.
    QTest::qWait(350);
    QVERIFY(guide->findChild<QPushButton*>("guideNext")->isHidden());
    QVERIFY(!guide->findChild<QPushButton*>("guideDone")->isHidden());
    d.shoot("printer_guide_step_8", guide);
    delete guide;
    // Without its pictures the guide still shows every step.
    app::UIServices::setAssetsDir(QStringLiteral("/nonexistent"));
    app::UsbPrinterSetupGuide bare;
    QVERIFY(bare.findChild<QWidget*>("guideStep_0")->findChild<QWidget*>("guidePictureMissing"));
    app::UIServices::setAssetsDir(testsupport::builtAssetsDir());
}

// The custom receipts screen shows groups only from a 2xx answer; any other
// answer shows the error with Retry, which asks again.
void TestOrdersDesk::customReceiptsAnswers_data() {
    // The error rows differ in what comes with the failure: a body that could be shown, an empty
    // one, a message, or no answer at all. They must all end in the same error state.
    QTest::addColumn<QString>("answer");
    QTest::newRow("200 with groups") << "200";
    QTest::newRow("500 with a JSON body") << "500 json";
    QTest::newRow("500 empty") << "500 empty";
    QTest::newRow("401") << "401";
    QTest::newRow("no answer") << "none";
}

void TestOrdersDesk::customReceiptsAnswers() {
    QFETCH(QString, answer);
    using testsupport::CannedResponse;
    testsupport::OrdersWorld w;
    w.backend.on("POST", "custom_receipts/list", [answer](const testsupport::RecordedRequest&) {
        const orders_desk_test::Json groups = orders_desk_test::Json::array({{{"id", 1}, {"name", "Barista"}, {"business_id", 7}}});
        if (answer == "200") return CannedResponse::json(groups);
        // Sends the very groups of the good row under status 500. If the screen judged by the body
        // and not by the status, this row would show a receipt.
        if (answer == "500 json") return CannedResponse::json(groups, 500);
        if (answer == "500 empty") return CannedResponse::raw(QByteArray(), 500, "application/json");
        if (answer == "401") return CannedResponse::json({{"message", "Not allowed"}}, 401);
        CannedResponse r;
        r.dropConnection = true;
        return r;
    });
    orders_desk_test::Desk d(orders_desk_test::shop(), testsupport::member("manager"), &w);
    auto list = d.push(new app::CustomReceiptsListView);
    QVERIFY(testsupport::waitUntil([&] { return !list->isLoading(); }));
    QTest::qWait(20);
    const bool ok = answer == "200";
    QCOMPARE(list->receipts().size(), ok ? 1 : 0);
    QCOMPARE(list->findChild<QWidget*>("customReceiptsError") != nullptr, !ok);
    // The message for an empty list must not appear in any row: one has a group to show, and in
    // the others nobody knows whether there are groups.
    QCOMPARE(list->findChild<QWidget*>("customReceiptsEmpty") != nullptr, false);
    if (ok) return;
    if (answer == "500 json") d.shoot("custom_receipts_error");
    // Just the error rows get here. The second request shows that the button really asks again and
    // does not merely redraw the error.
    QTest::mouseClick(list->findChild<QPushButton*>("customReceiptsRetry"), Qt::LeftButton);
    QVERIFY(testsupport::waitUntil([&] { return w.backend.requestsTo("custom_receipts/list").size() == 2; }));
}

void TestOrdersDesk::customReceiptsScreens() {
    testsupport::OrdersWorld w;
    // Makes one product entry of a group. Without a name the nested price record is left out, so
    // the entry still counts as a product but has no name to show.
    auto entry = [](int listing, const char* name) {
        orders_desk_test::Json e{{"id", listing}, {"business_price_id", listing}};
        if (name) e["business_price"] = {{"id", listing}, {"product", {{"name", name}}}};
        return e;
    };
    // The four groups cover the cases the list must tell apart: more names than fit, products
    // without names, a group without a name, and one whose name is a number and so cannot be read.
    orders_desk_test::Json groups = orders_desk_test::Json::array(
        {{{"id", 1}, {"name", "Barista"}, {"business_id", 7},
          {"custom_receipt_business_prices",
           {entry(11, "Cappuccino"), entry(12, "Latte"), entry(13, "Mocha"), entry(14, "Espresso"), entry(15, "Chai")}}},
         {{"id", 2}, {"name", "Kitchen"}, {"business_id", 7},
          {"custom_receipt_business_prices", {entry(21, nullptr), entry(22, nullptr)}}},
         {{"id", 3}, {"business_id", 7}, {"custom_receipt_business_prices", {entry(31, "Cake")}}},
         {{"id", 4}, {"name", 12}, {"business_id", 7}}});
    w.backend.on("POST", "custom_receipts/list", testsupport::CannedResponse::json(groups));
    w.backend.on("POST", "custom_receipts/delete", testsupport::CannedResponse::json({{"message", "ok"}}));
    w.backend.on("POST", "custom_receipts/create", testsupport::CannedResponse::json(groups[0], 201));
    // The list for the editor holds a listing without an id and one without a product beside the
    // two that get ticked, so incomplete listings must not keep the others from being shown.
    w.backend.on("POST", "business_prices/list",
                 testsupport::CannedResponse::json(orders_desk_test::page(
                     {{{"id", 11}, {"price", 5000}, {"product", {{"name", "Cappuccino"}}}},
                      {{"id", 12}, {"price", 5500}, {"product", {{"name", "Latte"}}}},
                      {{"price", 100}, {"product", {{"name", "Unsaved"}}}},
                      {{"id", 13}, {"price", 12500}}})));
    orders_desk_test::Desk d(orders_desk_test::shop(), testsupport::member("manager"), &w);
    auto list = d.push(new app::CustomReceiptsListView);
    QVERIFY(testsupport::waitUntil([&] { return !list->isLoading(); }));
    QCOMPARE(list->receipts().size(), 3);
    QCOMPARE(app::CustomReceiptsListView::countText(list->receipts()[0]), QStringLiteral("5 products"));
    // The first three names are written out and the rest is counted: five products give three
    // names and "+2 more".
    QCOMPARE(app::CustomReceiptsListView::namesText(list->receipts()[0]), QStringLiteral("Cappuccino, Latte, Mocha +2 more"));
    QCOMPARE(app::CustomReceiptsListView::countText(list->receipts()[1]), QStringLiteral("2 products"));
    // With no names known the line stays empty, though the count above still says two products.
    QCOMPARE(app::CustomReceiptsListView::namesText(list->receipts()[1]), QString());
    QCOMPARE(app::CustomReceiptsListView::countText(list->receipts()[2]), QStringLiteral("1 product"));
    QVERIFY(list->findChild<QWidget*>("customReceiptCard_3")->findChild<QLabel*>("receiptName")->text() == "Unnamed Receipt");
    // The group that cannot be read keeps its place, said as such.
    QCOMPARE(list->unreadableCount(), 1);
    QCOMPARE(int(list->findChildren<QWidget*>("unreadableRow").size()), 1);
    d.shoot("custom_receipts_list");
    // The first deletion is declined and must send nothing. The record of questions is then
    // cleared, so the text compared after the second deletion is the question from that one.
    app::DialogService::setNextAnswer(false);
    list->deleteCustomReceipt(list->receipts()[1]);
    QTest::qWait(30);
    QCOMPARE(int(w.backend.requestsTo("custom_receipts/delete").size()), 0);
    app::DialogService::clearAsked();
    app::DialogService::setNextAnswer(true);
    list->deleteCustomReceipt(list->receipts()[1]);
    QVERIFY(testsupport::waitUntil([&] { return w.toastTexts(app::ToastKind::Success).contains("Deleted successfully"); }));
    QCOMPARE(app::DialogService::asked().first().text, QStringLiteral("Are you sure you want to delete \"Kitchen\"?"));

    auto form = d.push(new app::AddEditCustomReceiptView);
    QVERIFY(testsupport::waitUntil([&] { return form->list()->showing() == app::PaginateLaravel::Showing::items; }));
    // A name of blanks counts as none. The name is checked before the products: both are missing
    // here, and the message is about the name.
    form->setName("   ");
    form->submit();
    QCOMPARE(w.toastTexts(app::ToastKind::Error).last(), QStringLiteral("Please enter a receipt name"));
    form->setName("Bar");
    form->submit();
    QCOMPARE(w.toastTexts(app::ToastKind::Error).last(), QStringLiteral("Please select at least one product"));
    // Ticks 12 before 11 on purpose. The request checked further down must list the ids in the
    // order they were ticked, not in the order of the list.
    for (int id : {12, 11}) QTest::mouseClick(form->findChild<QWidget*>(QStringLiteral("listingRow_%1").arg(id))->findChild<QCheckBox*>(), Qt::LeftButton);
    QCOMPARE(form->findChild<QLabel*>("selectionCount")->text(), QStringLiteral("\u2714 2 products selected"));
    d.shoot("custom_receipt_editor");
    form->submit();
    // 201: the group was made, so the form says so and closes.
    QVERIFY(testsupport::waitUntil([&] { return w.toastTexts(app::ToastKind::Success).contains("Created successfully"); }));
    QCOMPARE(w.backend.requestsTo("custom_receipts/create").first().json["business_price_ids"], orders_desk_test::Json({12, 11}));
    // Editing starts from an existing group: its listings are already selected in the group's own
    // order, before the list of products has been loaded.
    auto edit = d.push(new app::AddEditCustomReceiptView(list->receipts()[0]));
    QCOMPARE(edit->selection(), (QList<int64_t>{11, 12, 13, 14, 15}));
    QVERIFY(edit->isEditing());
}

TAVU_TEST_MAIN(TestOrdersDesk)
}  // namespace test_orders_desk

#include "test_orders_desk.moc"
