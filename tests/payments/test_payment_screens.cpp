// The payments page and a payment's page over the fake back end: the list
// bodies and pages, a failed further page, the rows, the tabs that keep
// their lists, the business wallet card and who sees it, the payment page's
// loads and cards, and both reached from the home shell.

#include "payments/payments_world.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "dashboard/ui/dashboard.h"
#include "dashboard/ui/home_pages.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/api_list_states.h"
#include "pagination/ui/paginate_laravel.h"
#include "payments/ui/payment_details_page.h"
#include "payments/ui/payment_pages.h"
#include "payments/ui/payments_history_view.h"
#include "users/rules/person_page_rules.h"
#include "payments/ui/shared/single_payment_history_item.h"
#include "payments/ui/shared/single_payment_history_view.h"
#include "pos_mode/models/pos_operator.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "support/fake_channels.h"
#include "support/sample_records.h"

#include "support/qtest_kit.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

namespace test_payment_screens {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using testsupport::RecordedRequest;
using testsupport::waitUntil;

namespace {

// Builds one payment from its index, so a test can tell from the number what a row holds. Indexes
// divisible by three are pending, and odd ones are deposits: 0 gives id 900, amount 1000, pending;
// 1 gives id 901, amount 1001, a successful deposit. reachedFromTheHomeShell counts on index 0
// having id 900.
Json ledgerPayment(int i) {
    Json p{{"id", 900 + i}, {"amount", 1000 + i}, {"status", i % 3 == 0 ? "pending" : "successful"}, {"reason", "Sale " + std::to_string(i)},
           {"currency", {{"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}}};
    // Even indexes leave the key out instead of sending false, so the lists also hold payments
    // without it.
    if (i % 2) p["is_deposit"] = true;
    return p;
}

// 25 payments, ten a page.
CannedResponse ledgerPage(const RecordedRequest& r) {
    // The page arrives as a JSON string such as "2", and a missing one counts as "1". value()
    // throws if the key holds a number, so this handler only serves a list that sends its page as
    // text.
    const int page = QString::fromStdString(r.json.value("page", "1")).toInt();
    Json data = Json::array();
    // The end is capped at 25: page 3 covers indexes 20 to 24 and has five rows, and page 4 starts
    // at 30 and comes back with an empty array.
    for (int i = (page - 1) * 10; i < std::min(25, page * 10); ++i) data.push_back(ledgerPayment(i));
    return CannedResponse::json({{"data", data}, {"meta", {{"current_page", page}, {"last_page", 3}, {"total", 25}}}});
}

// Builds business 7 with a wallet of 1,250,000.50 in its own currency. The business itself has no
// currency key, which matters wherever a test expects a balance without a code.
Json shopJson(Json extra = Json::object()) {
    Json j{{"id", 7}, {"name", "Mama Nakato Stores"},
           {"wallet", {{"id", 90}, {"balance", 1250000.5}, {"currency", {{"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}}}}};
    // Each extra key replaces the whole value under that name; nothing is merged deeper down. An
    // extra wallet therefore drops the built-in currency too, and {"wallet": null} leaves the
    // business without a wallet.
    for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
    return j;
}

// Turns an unreadable business into a null pointer, so a caller can check the result before it
// follows the wallet.
std::shared_ptr<const app::Business> business(const Json& j) {
    auto b = app::Business::fromJson(j);
    return b ? std::make_shared<const app::Business>(*b) : nullptr;
}

// Sends a left press and release to the centre of the widget. sendEvent delivers at once, so the
// widget's handlers have run on return, though whatever they queue has not. This suits rows that
// are plain widgets and have no click() of their own. The release names no held button, because
// the button is already up by then.
void click(QWidget* w) {
    const QPoint c = w->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, c, w->mapToGlobal(c), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, c, w->mapToGlobal(c), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
}

// The app window that the tests open their pages in. The business and the membership go into
// EntityManagement before any page is built, so a page finds both from its first moment. Tests
// that also use a PaymentsWorld declare it first, so the window and its pages are destroyed while
// the fake back end still exists.
struct Shell {
    app::MyApp root;
    Shell(const Json& shop, std::shared_ptr<const app::BusinessUser> member, int height = 1300) {
        root.holder<app::EntityManagement>()->editBusinessModel(business(shop), false);
        root.holder<app::EntityManagement>()->editBusinessUserModel(std::move(member), false);
        root.resize(900, height);
        root.show();
    }
    template <class T>
    T* open(T* page) {
        // The bottom page is the starting point for the push because it is there whatever else has
        // been opened above it.
        app::NavigationService::push(root.pageStack()->at(0), page);
        // Lets the events queued by the push run, so the caller sees the page after its first
        // round of work. Answers from the back end still need a waitUntil.
        QCoreApplication::processEvents();
        return page;
    }
    // The page opened last is the last entry of the stack. Tests compare it with the page they
    // came from to learn whether a click led anywhere.
    QWidget* top() const { return root.pageStack()->at(root.pageStack()->count() - 1); }
    // Waits 60 ms with the event loop running, so pending layout and painting are done before the
    // grab. A failed QVERIFY in here marks the test as failed but returns only from this helper,
    // so the calling test runs on.
    void shoot(const QString& name) {
        QTest::qWait(60);
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

// Finds the first button that is really on screen, since isVisible() is also false when a parent
// is hidden. It returns null while there is none, so callers first wait for a result and only then
// press its button.
app::APILoadMoreButton* loadMore(QWidget* in) {
    for (auto* b : in->findChildren<app::APILoadMoreButton*>())
        if (b->isVisible()) return b;
    return nullptr;
}

}  // namespace

// Qt Test runs a slot once for each row that the slot with the same name and the ending _data
// adds. The two must agree on column names and types, because QFETCH looks columns up by name at
// run time.
class TestPaymentScreens : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function and each data row, so registration is
    // repeated many times in one process and must bear that. paymentPageLoads needs it, as it
    // creates its page by name through PageFactory.
    void init() { app::registerPaymentPages(); }
    void listBodiesAndPages();
    void unreadablePaymentKeepsItsPlace();
    void aFailedFurtherPageKeepsTheFirst();
    void rowsShowKindStatusAndAmount_data();
    void rowsShowKindStatusAndAmount();
    void tabsKeepTheirLists();
    void walletCardShowsForTheActingManagerOnly_data();
    void walletCardShowsForTheActingManagerOnly();
    void walletCardRefreshes();
    void walletBalanceTakesTheBusinessCurrency_data();
    void walletBalanceTakesTheBusinessCurrency();
    void paymentPageLoads_data();
    void paymentPageLoads();
    void paymentPageCards();
    void reachedFromTheHomeShell();
};

void TestPaymentScreens::listBodiesAndPages() {
    testsupport::PaymentsWorld w;
    w.backend.on("POST", "payments/list", &ledgerPage);
    Shell shell(shopJson(), testsupport::member("manager"));
    // Called after the shell exists, because a main window takes over the showing of toasts for
    // itself.
    w.captureToasts();
    auto list = shell.open(new app::SinglePaymentHistoryView(std::nullopt, 7, std::nullopt, nullptr));
    QVERIFY(waitUntil([&] { return list->list()->showing() == app::PaginateLaravel::Showing::items; }));
    const Json first = w.backend.requestsTo("payments/list").front().json;
    // Json is an ordered type whose objects compare in insertion order, so this fixes the order of
    // the fields as well as their values. Page and page size travel as strings, the business id as
    // a number, and user_id is sent as null instead of being left out.
    QCOMPARE(first, (Json{{"page", "1"}, {"per_page", "10"}, {"business_id", 7}, {"user_id", nullptr}, {"app_mode", "business"}}));
    QVERIFY(waitUntil([&] { return loadMore(list) != nullptr; }));
    loadMore(list)->button()->click();
    QVERIFY(waitUntil([&] { return w.backend.requestsTo("payments/list").size() == 2; }));
    QCOMPARE(w.backend.requestsTo("payments/list")[1].json["page"], Json("2"));
    // One page holds ten payments, so 11 row widgets or 20 cells can only be reached when the
    // second page was added below the first.
    QVERIFY(waitUntil([&] { return list->findChildren<app::SinglePaymentHistoryItem*>().size() >= 11 || list->list()->cellCount() >= 20; }));
    // A tab's list and a person's deposits.
    const Json status = app::SinglePaymentHistoryView::requestParams(std::nullopt, 7, QString("failed"), nullptr);
    // From here on the parameters are checked through the static function, with no window or
    // request. It is given the status of a tab and returns it under the key "status".
    QCOMPARE(status["status"], Json("failed"));
    const Json deposits{{"is_deposit", true}};
    const Json person = app::SinglePaymentHistoryView::requestParams(42, 7, std::nullopt, &deposits);
    // Without a status the key is missing altogether. The page and the page size are missing as
    // well, although the body sent above has them, so they are added after requestParams has
    // returned. Extra filters such as is_deposit come last.
    QCOMPARE(testsupport::PaymentsWorld::keys(person), (QStringList{"business_id", "user_id", "app_mode", "is_deposit"}));
    QCOMPARE(person["user_id"], Json(42));
}

// A payment the reader cannot read keeps its place in the history.
void TestPaymentScreens::unreadablePaymentKeepsItsPlace() {
    testsupport::PaymentsWorld w;
    // The bare 5 stands where an object belongs, between two readable payments. A total of 3 with
    // two payment rows must leave one row that says it could not be read, so the history does not
    // silently come up short.
    w.backend.on("POST", "payments/list", CannedResponse::json({{"data", Json::array({ledgerPayment(0), 5, ledgerPayment(1)})},
                                                               {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", 3}}}}));
    Shell shell(shopJson(), testsupport::member("manager"));
    auto list = shell.open(new app::SinglePaymentHistoryView(std::nullopt, 7, std::nullopt, nullptr));
    QVERIFY(waitUntil([&] { return list->findChildren<app::SinglePaymentHistoryItem*>().size() == 2; }));
    QCOMPARE(list->findChildren<QWidget*>("unreadableRow").size(), 1);
}

void TestPaymentScreens::aFailedFurtherPageKeepsTheFirst() {
    testsupport::PaymentsWorld w;
    // The route below captures this flag by reference, so clearing it later lets the same route
    // answer page 2 without being registered again.
    bool broken = true;
    w.backend.on("POST", "payments/list", [&](const RecordedRequest& r) {
        // Only page 2 is refused. The first page has to load normally, or there would be no rows
        // whose survival could be checked.
        if (broken && r.json.value("page", "") == "2") return CannedResponse::json({{"message", "boom"}}, 500);
        return ledgerPage(r);
    });
    Shell shell(shopJson(), testsupport::member("manager"));
    auto list = shell.open(new app::SinglePaymentHistoryView(std::nullopt, 7, std::nullopt, nullptr));
    QVERIFY(waitUntil([&] { return loadMore(list) != nullptr; }));
    // Counted before the failing press, so the comparison afterwards shows that the error came in
    // addition to the rows and did not replace them.
    const int rows = list->findChildren<app::SinglePaymentHistoryItem*>().size();
    QVERIFY(rows > 0);
    loadMore(list)->button()->click();
    QVERIFY(waitUntil([&] { return !list->findChildren<app::APIErrorDisplay*>().isEmpty(); }));
    QCOMPARE(list->findChildren<app::SinglePaymentHistoryItem*>().size(), rows);
    auto error = list->findChildren<app::APIErrorDisplay*>().front();
    // The user reads a general sentence for a 500; the "boom" in the body is not shown.
    QCOMPARE(error->message(), QString("Server is temporarily unavailable"));
    broken = false;
    error->retryButton()->click();
    // The ten payments of page 1 and one extra cell would come to 11, so more than 11 means that
    // the retry brought in payments of page 2.
    QVERIFY(waitUntil([&] { return list->list()->cellCount() > 11; }));
}

// Each row gives a payment as JSON, then the amount text and the chip text it must produce, and
// whether the tag for the business wallet appears.
void TestPaymentScreens::rowsShowKindStatusAndAmount_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<bool>("walletTag");
    // A deposit gets a plus sign, and the currency's symbol stands before the amount: 1500 becomes
    // "+ USh 1,500.00".
    QTest::newRow("deposit") << QByteArray(R"({"is_deposit":true,"amount":1500,"status":"successful","currency":{"name":"Uganda Shilling","code":"UGX","symbol":"USh"}})")
                             << "+ USh 1,500.00" << "SUCCESSFUL" << false;
    // An order that is also a deduction shows its amount without a sign. No currency was given, so
    // no symbol appears, and the missing status reads as PENDING.
    QTest::newRow("order with deduction") << QByteArray(R"({"order_id":4,"is_deduction":true,"amount":2500000})") << "2,500,000.00" << "PENDING" << false;
    QTest::newRow("deduction and deposit") << QByteArray(R"({"is_deduction":true,"is_deposit":true,"status":"failed"})") << "Amount could not be read" << "DEDUCTION" << false;  // never a zero
    // The chip is the status in capitals, and the wallet flag adds a separate tag beside it
    // without changing the chip or the amount.
    QTest::newRow("business wallet") << QByteArray(R"({"amount":10,"status":"completed","is_entity_wallet_payment":true})") << "10.00" << "COMPLETED" << true;
}

void TestPaymentScreens::rowsShowKindStatusAndAmount() {
    QFETCH(QByteArray, json);
    QFETCH(QString, amount);
    QFETCH(QString, chip);
    QFETCH(bool, walletTag);
    auto p = app::PaymentModel::fromJson(Json::parse(json.toStdString()));
    // Guards the dereference below: a payment that cannot be read yields no model.
    QVERIFY(p);
    app::SinglePaymentHistoryItem row(*p);
    QCOMPARE(row.findChild<QLabel*>("paymentAmount")->text(), amount);
    QCOMPARE(row.findChild<QLabel*>("paymentChip")->text(), chip);
    // The tag is not created at all for other payments, so its absence is a null pointer and not a
    // hidden label.
    QCOMPARE(row.findChild<QLabel*>("paymentWalletTag") != nullptr, walletTag);
    if (walletTag) QCOMPARE(row.findChild<QLabel*>("paymentWalletTag")->text(), QString("BUSINESS WALLET"));
    // None of the rows in the table has a date, so each of them must show the placeholder text.
    QCOMPARE(row.findChild<QLabel*>("paymentWhen")->text(), QString("Unknown Date"));
}

void TestPaymentScreens::tabsKeepTheirLists() {
    testsupport::PaymentsWorld w;
    w.backend.on("POST", "payments/list", &ledgerPage);
    // This answer differs from the shop's wallet, 10 against 1,250,000.50, so the text on the card
    // tells which of the two it came from. On opening it must be the balance of the business
    // already held.
    w.backend.on("POST", "wallets/fetch_business_wallet", CannedResponse::json({{"id", 90}, {"balance", 10}}));
    Shell shell(shopJson(), testsupport::member("manager"));
    auto view = shell.open(new app::PaymentsHistoryView(false));
    QVERIFY(waitUntil([&] { return w.backend.requestsTo("payments/list").size() == 1; }));
    // The first tab shows payments of every status, and it does so by sending no status key at
    // all.
    QVERIFY(!w.backend.requestsTo("payments/list")[0].json.contains("status"));
    QVERIFY(view->walletCard());
    QCOMPARE(view->walletCard()->balanceText(), QString("UGX 1,250,000.50"));
    QVERIFY(waitUntil([&] { return !view->tab(0)->findChildren<app::SinglePaymentHistoryItem*>().isEmpty(); }));
    shell.shoot("payments_screen");
    view->tabBar()->setCurrentIndex(3);
    // A tab loads its list when it is first chosen: the second request goes out only after the
    // switch to index 3, and it asks for failed payments.
    QVERIFY(waitUntil([&] { return w.backend.requestsTo("payments/list").size() == 2; }));
    QCOMPARE(w.backend.requestsTo("payments/list")[1].json["status"], Json("failed"));
    view->tabBar()->setCurrentIndex(0);
    // Nothing is expected to happen here, so there is no condition to wait for. The fixed pause
    // gives an unwanted reload time to reach the back end before the requests are counted.
    QTest::qWait(80);
    QCOMPARE(int(w.backend.requestsTo("payments/list").size()), 2);  // "All" as it was
    QVERIFY(!view->tab(0)->findChildren<app::SinglePaymentHistoryItem*>().isEmpty());
}

// The shop column is laid over the standard business. The role belongs to the membership, and the
// operator's role to the person logged in at the desk, empty when nobody is.
void TestPaymentScreens::walletCardShowsForTheActingManagerOnly_data() {
    QTest::addColumn<QByteArray>("shop");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("operatorRole");
    QTest::addColumn<bool>("shown");
    QTest::newRow("manager") << QByteArray("{}") << "manager" << "" << true;
    // The capital letter is deliberate: the role is compared without regard to case.
    QTest::newRow("Manager") << QByteArray("{}") << "Manager" << "" << true;
    // A parent id makes the business a branch, and its manager does not see the card. The next two
    // rows likewise keep the manager and change only the business.
    QTest::newRow("branch") << QByteArray(R"({"parent_business_id":1})") << "manager" << "" << false;
    QTest::newRow("procurement") << QByteArray(R"({"main_business_type":{"id":9,"name":"Procurement","slug":"procurement"}})") << "manager" << "" << false;
    QTest::newRow("no wallet") << QByteArray(R"({"wallet":null})") << "manager" << "" << false;
    QTest::newRow("cashier") << QByteArray("{}") << "cashier" << "" << false;
    // Once an operator is logged in, the operator's role decides. A cashier at a manager's desk
    // sees no card, while an operator who is a manager does.
    QTest::newRow("cashier operator on a manager's desk") << QByteArray("{}") << "manager" << "cashier" << false;
    QTest::newRow("manager operator") << QByteArray("{}") << "manager" << "manager" << true;
}

void TestPaymentScreens::walletCardShowsForTheActingManagerOnly() {
    QFETCH(QByteArray, shop);
    QFETCH(QString, role);
    QFETCH(QString, operatorRole);
    QFETCH(bool, shown);
    testsupport::PaymentsWorld w;
    w.backend.on("POST", "payments/list", &ledgerPage);
    Shell shell(shopJson(Json::parse(shop.toStdString())), testsupport::member(role));
    // The login has to come before the page is opened, so that the page already finds the operator
    // when it decides about the card.
    if (!operatorRole.isEmpty()) {
        app::PosOperator op;
        op.operatorName = "Till Operator";
        op.roleSlug = operatorRole;
        shell.root.holder<app::PosSessionProvider>()->loginWithOperator(op);
    }
    auto view = shell.open(new app::PaymentsHistoryView(false));
    QCoreApplication::processEvents();
    QCOMPARE(view->walletCard() != nullptr, shown);
}

void TestPaymentScreens::walletCardRefreshes() {
    testsupport::PaymentsWorld w;
    w.backend.on("POST", "payments/list", &ledgerPage);
    w.backend.on("POST", "wallets/fetch_business_wallet",
                 CannedResponse::json({{"id", 90}, {"balance", 2000}, {"currency", {{"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}}}));
    Shell shell(shopJson(), testsupport::member("manager"));
    auto view = shell.open(new app::PaymentsHistoryView(false));
    auto card = view->walletCard();
    QVERIFY(card);
    card->findChild<QToolButton*>("walletRefresh")->click();
    // The press raises the flag before it returns. No event has been processed yet, so the answer
    // cannot have arrived and this check does not depend on timing.
    QVERIFY(card->isRefreshing());
    QVERIFY(waitUntil([&] { return !card->isRefreshing(); }));
    QCOMPARE(w.backend.requestsTo("wallets/fetch_business_wallet").front().json, (Json{{"business_id", 7}}));
    QCOMPARE(card->balanceText(), QString("UGX 2,000.00"));
    // The deposit screen closed without a result: nothing; with true: a refresh.
    w.backend.on("POST", "wallets/fetch_business_wallet", CannedResponse::json({{"id", 90}, {"balance", 3000}}));
    card->findChild<QPushButton*>("walletDeposit")->click();
    QCoreApplication::processEvents();
    app::NavigationService::pop(shell.top());
    QTest::qWait(50);
    // Still the one request of the first refresh: closing the deposit screen without a result must
    // not ask for the wallet again.
    QCOMPARE(int(w.backend.requestsTo("wallets/fetch_business_wallet").size()), 1);
    card->findChild<QPushButton*>("walletWithdraw")->click();
    QCoreApplication::processEvents();
    // Popping with true stands for a completed withdrawal, and the card takes that result as its
    // reason to refresh.
    app::NavigationService::pop(shell.top(), true);
    // The new answer names no currency, and neither does the business outside its old wallet, so
    // the code disappears from the label: "3,000.00" and not "UGX 3,000.00".
    QVERIFY(waitUntil([&] { return card->balanceText() == "3,000.00"; }));
    QVERIFY(card->failureText().isEmpty());
    // The label for a failure stays in the card and is only hidden, so its visibility is checked
    // and not its existence.
    QVERIFY(!card->findChild<QLabel*>("walletRefreshFailed")->isVisible());
    // A failed refresh keeps the balance shown and says it failed, in the
    // card: an unreadable body as well as a refusal.
    for (const CannedResponse& failed : {CannedResponse::json({{"message", "boom"}}, 500),
                                         CannedResponse::raw("<html>", 200, "text/html")}) {
        w.backend.on("POST", "wallets/fetch_business_wallet", failed);
        card->refreshWallet();
        // This wait relies on refreshWallet() raising the flag before it returns, as the button's
        // press does above. Were it raised later, the wait would end at once and the checks would
        // read the state from before the refresh.
        QVERIFY(waitUntil([&] { return !card->isRefreshing(); }));
        QCOMPARE(card->balanceText(), QString("3,000.00"));
        QVERIFY(card->failureText().startsWith("The refresh failed: "));
        QVERIFY(card->findChild<QLabel*>("walletRefreshFailed")->isVisible());
    }
    QVERIFY(w.toasts.isEmpty());
    QVERIFY(card->grab().save(testsupport::screenshotPath("business_wallet_refresh_failed")));
    // The next good refresh takes the word away.
    w.backend.on("POST", "wallets/fetch_business_wallet", CannedResponse::json({{"id", 90}, {"balance", 3500}}));
    card->findChild<QToolButton*>("walletRefresh")->click();
    QVERIFY(waitUntil([&] { return card->balanceText() == "3,500.00"; }));
    QVERIFY(card->failureText().isEmpty());
    QVERIFY(!card->findChild<QLabel*>("walletRefreshFailed")->isVisible());
}

// A wallet's balance is labelled with its own currency, else the business's.
void TestPaymentScreens::walletBalanceTakesTheBusinessCurrency_data() {
    QTest::addColumn<QString>("walletCode");  // empty: the wallet names none
    QTest::addColumn<QString>("businessCode");
    QTest::addColumn<QString>("shown");
    // The wallet's code wins when both are given, so a balance held in UGX is never relabelled
    // KES.
    QTest::newRow("the wallet's own") << "UGX" << "KES" << "UGX 2,000.00";
    QTest::newRow("the business's") << "" << "KES" << "KES 2,000.00";
    QTest::newRow("neither") << "" << "" << "2,000.00";
}

// Checks the same balance in three places: the formatter of the wallet card, the one for the
// person page, and the card on screen. They must agree, so a change to one formatter has to be
// made in the other as well.
void TestPaymentScreens::walletBalanceTakesTheBusinessCurrency() {
    QFETCH(QString, walletCode);
    QFETCH(QString, businessCode);
    QFETCH(QString, shown);
    Json wallet{{"id", 90}, {"balance", 2000}};
    const auto currency = [](const QString& code) {
        return Json{{"id", 3}, {"name", "Shilling"}, {"code", code.toStdString()}, {"symbol", "Sh"}};
    };
    // An empty code leaves out the whole currency object, so the test covers a wallet without a
    // currency and not one whose currency has a blank code.
    if (!walletCode.isEmpty()) wallet["currency"] = currency(walletCode);
    Json shop = shopJson({{"wallet", wallet}});
    if (!businessCode.isEmpty()) shop["currency"] = currency(businessCode);
    const auto b = business(shop);
    QVERIFY(b && b->wallet);
    QCOMPARE(app::BusinessWalletCard::formatBalance(b->wallet.get(), b.get()), shown);
    QCOMPARE(app::person_page::formatBalance(*b->wallet, b.get()), shown);
    // The card on the screen shows the same.
    testsupport::PaymentsWorld w;
    w.backend.on("POST", "payments/list", &ledgerPage);
    Shell shell(shop, testsupport::member("manager"));
    auto view = shell.open(new app::PaymentsHistoryView(false));
    QVERIFY(view->walletCard());
    QCOMPARE(view->walletCard()->balanceText(), shown);
}

// Each row gives the payment handed to the page, the status with which payments/5 answers, and the
// text expected either in the error label or in the status label.
void TestPaymentScreens::paymentPageLoads_data() {
    QTest::addColumn<QByteArray>("given");  // empty: the id alone
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("shows");
    QTest::newRow("id, found") << QByteArray() << 200 << "Payment Successful";
    QTest::newRow("id, 404") << QByteArray() << 404 << "Payment not found";
    // "Not found" only for a 404: any other failure says what it was.
    QTest::newRow("id, server down") << QByteArray() << 503 << "Server busy";
    // The page was given a payment, so the failed reload leaves that payment on show, where a bare
    // id would lead to an error.
    QTest::newRow("payment, reload fails") << QByteArray(R"({"id":5,"status":"pending"})") << 500 << "Pending";
    // There is no id to ask for, so the page shows what it was given. A cancelled payment is
    // labelled "Failed".
    QTest::newRow("payment without id") << QByteArray(R"({"status":"cancelled"})") << 200 << "Failed";
}

void TestPaymentScreens::paymentPageLoads() {
    QFETCH(QByteArray, given);
    QFETCH(int, status);
    QFETCH(QString, shows);
    testsupport::PaymentsWorld w;
    // For a 404 the body says "Not found" while the page must say "Payment not found", so those
    // words are the page's own. For a 503 the message of the body is shown as it came.
    w.backend.on("GET", "payments/5", status == 200 ? CannedResponse::json({{"id", 5}, {"status", "successful"}})
                                                    : CannedResponse::json({{"message", status == 404 ? "Not found" : "Server busy"}}, status));
    Shell shell(shopJson(), testsupport::member("manager"));
    // The factory takes its arguments as text: either an id under "paymentId", or a whole payment
    // as JSON under "json".
    app::PageArgs args;
    if (given.isEmpty()) args.insert("paymentId", "5");
    else args.insert("json", QString::fromUtf8(given));
    auto page = qobject_cast<app::PaymentDetailsPage*>(shell.open(app::PageFactory::create(app::pages::kPaymentDetailsPage, args)));
    QVERIFY(page);
    QVERIFY(waitUntil([&] { return page->showing() != app::PaymentDetailsPage::Showing::loading; }));
    if (page->showing() == app::PaymentDetailsPage::Showing::error) {
        QCOMPARE(page->findChild<QLabel*>("paymentError")->text(), shows);
        QVERIFY(page->findChild<QPushButton*>("paymentRefresh"));
    } else {
        QCOMPARE(page->findChild<QLabel*>("paymentStatusLabel")->text(), shows);
    }
    // One request is expected when an id is known, whether alone or inside the given payment.
    // {"status":"cancelled"} has none, so the count must be 0. The quotes in the search text make
    // it match the key and not letters within some other word.
    QCOMPARE(int(w.backend.requestsTo("payments/5").size()), given.contains("\"id\"") || given.isEmpty() ? 1 : 0);
    // Neither input: nothing to show.
    auto empty = shell.open(new app::PaymentDetailsPage(std::nullopt, std::nullopt));
    QCOMPARE(empty->showing(), app::PaymentDetailsPage::Showing::empty);
}

void TestPaymentScreens::paymentPageCards() {
    testsupport::PaymentsWorld w;
    // One payment that fills nearly every card. The membership of its creator has no name, the
    // reason for failure is an empty string, and the receiving business stands under the key
    // "recepient_business", spelled exactly so.
    const Json full{{"id", 5}, {"order_id", 12}, {"order", {{"id", 12}, {"order_number", "ORD-12"}, {"status", "completed"}}},
                    {"amount", 1500}, {"status", "successful"}, {"is_deduction", true}, {"is_entity_wallet_payment", true},
                    {"payment_reference", "REF-77"}, {"payment_method", {{"id", 2}, {"name", "Mobile money"}}},
                    {"currency", {{"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}},
                    {"created_at", "2025-03-05T14:30:00"}, {"reason", "Sale at the till"}, {"notes", "Paid at the counter"},
                    {"sender_user", {{"id", 41}, {"name", "peter Okello"}, {"phone_number", "+256772000041"}}},
                    {"recepient_business", {{"id", 7}, {"name", "Mama Nakato Stores"}}},
                    {"creator_business_user", {{"id", 9}, {"business_id", 7}, {"user_id", 8}, {"role", {{"id", 1}, {"name", "Cashier"}, {"slug", "cashier"}}}}},
                    {"creator", {{"id", 8}, {"name", "Bo"}}},
                    {"reason_for_failure", ""}};
    w.backend.on("GET", "payments/5", CannedResponse::json(full));
    Shell shell(shopJson(), testsupport::member("manager"));
    w.captureToasts();
    // The page gets the same payment that payments/5 returns, so the checks hold whether they run
    // before or after the reload.
    auto page = shell.open(new app::PaymentDetailsPage(app::PaymentModel::fromJson(full), std::nullopt));
    QVERIFY(waitUntil([&] { return page->showing() == app::PaymentDetailsPage::Showing::payment; }));
    // The status is successful, yet the heading names the kind of payment, because an order
    // belongs to it.
    QCOMPARE(page->findChild<QLabel*>("paymentStatusLabel")->text(), QString("Order Payment"));
    QCOMPARE(page->findChild<QLabel*>("paymentStatusAmount")->property("plainText").toString(), QString("USh 1,500.00"));
    QCOMPARE(page->findChild<QWidget*>("paymentStatusCard")->property("badges").toStringList(),
             (QStringList{"ORDER PAYMENT", "BUSINESS WALLET"}));
    QStringList rows;
    for (auto* r : page->findChild<QWidget*>("paymentInfoCard")->findChildren<QWidget*>("infoRow"))
        rows << r->property("label").toString() + "=" + r->property("value").toString();
    // The rows are compared in order. The date 2025-03-05T14:30:00 carries no zone and appears
    // unshifted on a 12-hour clock, as 02:30 PM.
    QCOMPARE(rows, (QStringList{"Payment Ref=REF-77", "Payment method=Mobile money", "Currency=Uganda Shilling (USh)",
                                "Date=Mar 05, 2025 \u2022 02:30 PM", "Reason=Sale at the till"}));
    QVERIFY(page->findChild<QWidget*>("creatorCard"));
    QVERIFY(page->findChild<QWidget*>("senderCard"));
    QVERIFY(page->findChild<QWidget*>("recipientCard"));
    QVERIFY(page->findChild<QWidget*>("notesCard"));
    // The key is present but its text is empty, and that must not produce a card with nothing in
    // it.
    QVERIFY(!page->findChild<QWidget*>("failureCard"));
    QCOMPARE(page->findChild<QLabel*>("orderCardTitle")->text(), QString("Order #ORD-12"));
    shell.shoot("payment_details_page");
    // findChild returns the first match, and the toast below shows that this is the button in the
    // payment reference's row.
    page->findChild<QWidget*>("paymentInfoCard")->findChild<QToolButton*>("copyButton")->click();
    QCOMPARE(w.toastTexts(app::ToastKind::Success), QStringList{"Payment Ref copied to clipboard"});
    // The creator's name: the membership's, else its creator's.
    auto p = [](const Json& j) { return *app::PaymentModel::fromJson(j); };
    QCOMPARE(app::PaymentDetailsPage::creatorName(p(full)), QString("Bo"));
    QCOMPARE(app::PaymentDetailsPage::creatorName(p({{"creator_business_user", {{"id", 9}, {"name", "Ann"}}}})), QString("Ann"));
    // The two last resorts differ: a membership without any name gives "No name", while a payment
    // without a membership gives "Unknown".
    QCOMPARE(app::PaymentDetailsPage::creatorName(p({{"creator_business_user", {{"id", 9}}}})), QString("No name"));
    QCOMPARE(app::PaymentDetailsPage::creatorName(p(Json::object())), QString("Unknown"));
    // The sender's row opens the person page, the order card the order.
    click(page->findChild<QWidget*>("senderCard")->findChild<QWidget*>("personRow"));
    QVERIFY(waitUntil([&] { return shell.top() != page; }));
    // The page on top may carry its name as a property. If that is empty, it is taken to be the
    // placeholder, which is asked for the name directly, so the test holds whether or not the
    // person page is registered.
    QCOMPARE(shell.top()->property("pageName").toString().isEmpty() ? qobject_cast<app::PlaceholderPage*>(shell.top())->pageName()
                                                                    : shell.top()->property("pageName").toString(),
             QString(app::pages::kNewUserDetailsPage));
}

void TestPaymentScreens::reachedFromTheHomeShell() {
    testsupport::PaymentsWorld w;
    w.backend.on("POST", "payments/list", &ledgerPage);
    // The dashboard may ask for more than this test sets up. Any route without an answer of its
    // own gets an empty list instead of failing the run.
    w.backend.setFallback([](const RecordedRequest&) { return CannedResponse::json({{"data", Json::array()}}); });
    app::registerHomePages();
    // The permission is granted here because this test looks for the payments page in the
    // dashboard's own list of pages, whereas the other tests open their page directly.
    Shell shell(shopJson(), testsupport::member("manager", {"can_view_payment_history"}));
    app::Dashboard::Options o = app::Dashboard::defaultOptions();
    // Five minutes is far longer than the test runs, so neither the sync nor the update check
    // starts in the middle of it. The sync function is replaced by an empty one as well.
    o.offlineSyncDelay = std::chrono::minutes(5);
    o.updateCheckDelay = std::chrono::minutes(5);
    o.startOfflineSync = [](int64_t, int64_t) {};
    auto home = shell.open(new app::Dashboard("manager", "7", "shops", false, o));
    const int index = home->pageNames().indexOf(app::pages::kPaymentsHistoryView);
    // indexOf gives -1 when the dashboard does not offer the page, and that must stop the test
    // before the index is used.
    QVERIFY(index >= 0);
    home->onItemTapped(index);
    auto view = qobject_cast<app::PaymentsHistoryView*>(home->currentPage());
    QVERIFY(view);
    // The tab may not exist yet in the first rounds, so the pointer is checked before its children
    // are searched.
    QVERIFY(waitUntil([&] { return view->tab(0) && !view->tab(0)->findChildren<app::SinglePaymentHistoryItem*>().isEmpty(); }));
    // Set before the click, because the fallback would otherwise answer the payment's page with an
    // empty list. Payment 0 has id 900 and is the first row.
    w.backend.on("GET", "payments/900", CannedResponse::json(ledgerPayment(0)));
    click(view->tab(0)->findChildren<app::SinglePaymentHistoryItem*>().front());
    QVERIFY(waitUntil([&] { return qobject_cast<app::PaymentDetailsPage*>(shell.top()) != nullptr; }));
    auto page = qobject_cast<app::PaymentDetailsPage*>(shell.top());
    QVERIFY(waitUntil([&] { return page->showing() == app::PaymentDetailsPage::Showing::payment; }));
    // The id was a number in the JSON, but the model holds it as text.
    QCOMPARE(page->shownPayment()->id, std::optional<QString>("900"));
}

TAVU_TEST_MAIN(TestPaymentScreens)

}  // namespace test_payment_screens

#include "test_payment_screens.moc"
