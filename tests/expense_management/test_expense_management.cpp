// Expenses as a shop owner meets them, offscreen against the fake back
// end: the records' readings, the overview's figures and states, the paged
// list, the details with their 30-minute window, the expense form with its
// choosers, the categories grid and who may open the screens.

#include "order/orders_world.h"

#include "business/entity_management.h"
#include "custom_orders/models/custom_order_model.h"
#include "expense_management/models/expense.h"
#include "expense_management/expense_overview.h"
#include "expense_management/ui/expense_overview_charts.h"
#include "expense_management/expense_rules.h"
#include "expense_management/ui/add_edit_category_view.h"
#include "expense_management/ui/add_edit_expense_view.h"
#include "expense_management/ui/expense_categories_tab.h"
#include "expense_management/ui/expense_details_view.h"
#include "expense_management/ui/expense_management_view.h"
#include "expense_management/ui/expense_overview_tab.h"
#include "expense_management/ui/expense_pages.h"
#include "expense_management/ui/expense_ui.h"
#include "expense_management/ui/expenses_list_tab.h"
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/support/lenient_json.h"
#include "pagination/ui/paginate_laravel.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/sample_records.h"
#include "widgets/elided_label.h"

#include "support/amount_table.h"
#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

namespace test_expense_management {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using testsupport::waitUntil;
using namespace app;

// Builds the shop the tests work in by way of the same Business::fromJson the app uses, and gives
// a null pointer if that reading fails. Id 7 is the number the request bodies are checked against,
// so changing it breaks tests far from here. With withCurrency false the "currency" key is left
// out altogether, and amounts then appear without a code, as in "50" instead of "KES 50".
std::shared_ptr<const Business> shop(bool withCurrency = true, QStringList modules = {}) {
    Json j{{"id", 7}, {"name", "Mama Nakato Stores"}};
    if (withCurrency) j["currency"] = {{"id", 3}, {"name", "Kenyan Shilling"}, {"code", "KES"}, {"symbol", "KSh"}};
    j["main_business_type"] = {{"id", 1}, {"name", "Shops"}, {"slug", "shops"}};
    Json list = Json::array();
    int id = 1;
    // One text serves as both name and slug, and ids count up from 1. Passing {"custom_orders"} is
    // what makes the expense form show its custom order section.
    for (const QString& m : modules) list.push_back({{"id", id++}, {"name", m.toStdString()}, {"slug", m.toStdString()}});
    j["modules"] = list;
    auto b = Business::fromJson(j);
    return b ? std::make_shared<const Business>(*b) : nullptr;
}

// A running app with one member signed in to one shop. The business and the member are put in
// place before the window is shown, so a page opened later finds both. The tests declare the
// OrdersWorld before the Office, so the fake back end and the toast capture outlive the window
// that uses them.
struct Office {
    MyApp root;
    Office(std::shared_ptr<const BusinessUser> m, testsupport::OrdersWorld& w, std::shared_ptr<const Business> b = shop()) {
        root.holder<EntityManagement>()->editBusinessModel(std::move(b), false);
        root.holder<EntityManagement>()->editBusinessUserModel(std::move(m), false);
        w.captureToasts();
        root.resize(760, 1100);
        root.show();
        // Delivers the events that showing the window left pending, so a page pushed next meets a
        // window that is already laid out.
        QCoreApplication::processEvents();
    }
    // The root page at index 0 stays under everything the tests open, which makes it a steady
    // starting point for pushes. top() is what tells whether a page has closed itself: the tests
    // wait until it is no longer the form or the details.
    QWidget* base() { return root.pageStack()->at(0); }
    QWidget* top() { return root.pageStack()->top(); }
    void open(QWidget* page) {
        NavigationService::push(base(), page);
        QCoreApplication::processEvents();
    }
    // Puts a till operator on top of the signed-in member. The business id has to be that of
    // shop(), and server id 55 is the value the update test later expects as "pos_operator_id".
    // The tests call this before the page under test is opened, so its rights are settled when the
    // page is built.
    void loginOperator(const QString& role, const QStringList& permissions = {}) {
        PosOperator op;
        op.businessId = 7;
        op.serverId = 55;
        op.operatorName = "Till Joe";
        op.roleSlug = role;
        op.permissions = permissions;
        root.holder<PosSessionProvider>()->loginWithOperator(op);
    }
    // Saves a picture of the whole window after 80 ms for pending layout and painting. A failing
    // QVERIFY returns from this helper alone: the test is marked failed, but the calling slot
    // carries on with its next line.
    void shoot(const QString& name) {
        QTest::qWait(80);
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

// One category as the back end sends it. Passing std::nullopt writes "business_id" as null, which
// marks a category that belongs to no business and is therefore treated as a system one. Both arms
// of the conditional are wrapped in Json because they need a common type.
Json category(int id, const char* name, std::optional<int> business = 7) {
    return {{"id", id}, {"name", name}, {"business_id", business ? Json(*business) : Json(nullptr)}};
}

// One expense record. The amount is a Json value so that a test can pass a number, numeric text
// such as "1234567.6" or something unreadable such as "abc". The creator is the same in all of
// them, which is the name the author row falls back to when the operator has none.
Json expenseJson(int id, const char* name, Json amount, Json categories, const QString& createdAt) {
    return {{"id", id},
            {"name", name},
            {"amount", amount},
            {"expense_categories", categories},
            {"created_at", createdAt.toStdString()},
            {"creator", {{"id", 42}, {"name", "Ann Nakato"}}}};
}

// Reads a record for tests that expect it to be readable. A refusal prints its reason and yields a
// blank Expense, so the comparison after it fails with a visible value instead of dereferencing an
// empty optional. A test of the refusal itself has to call Expense::fromJson directly, since here
// a refused record and an empty one look alike.
Expense read(const Json& j) {
    QString why;
    auto e = Expense::fromJson(j, &why);
    if (!e) qWarning() << why;
    return e.value_or(Expense{});
}

// The fixed "now" of the edit window.
const QDateTime kNow(QDate(2026, 3, 10), QTime(12, 0, 0), Qt::UTC);

// Answers a list request with one page in the shape of a paginator: rows under "data", position
// under "meta". The expense lists send their page number as text ("2"), hence the lenient reading,
// and a missing or lower number counts as page 1. With 12 rows and 10 to a page, last_page is (12
// + 9) / 10 = 2.
Json page(const QList<Json>& all, const testsupport::RecordedRequest& r, int perPage = 10) {
    const int p = std::max<int>(1, int(lenient::intAt(r.json, "page")));
    Json data = Json::array();
    // Page 2 of 12 rows runs from index 10 up to min(12, 20) and so holds two rows. A page past
    // the end starts beyond the limit, and its "data" stays an empty array.
    for (int i = (p - 1) * perPage; i < std::min<int>(all.size(), p * perPage); ++i) data.push_back(all[i]);
    return {{"data", data}, {"meta", {{"current_page", p}, {"last_page", (all.size() + perPage - 1) / perPage}, {"total", all.size()}}}};
}

template <typename T>
QList<T*> shownChildren(QWidget* in, const QString& name) {
    QList<T*> out;
    for (T* w : in->findChildren<T*>(name))
        if (w->isVisibleTo(in)) out << w;
    return out;
}

// Gives an empty string both for a label that is missing and for one without text. Comparing with
// a real text therefore also proves the label exists, while comparing with an empty text would
// not. The widget passed in must not be null.
QString labelText(QWidget* in, const QString& name) {
    auto l = in->findChild<QLabel*>(name);
    return l ? l->text() : QString();
}

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. The screen tests build their own back end and
// window, so what passes between slots is global: the clock, the queued dialog answers, the page
// registrations and the assets folder.
class TestExpenseManagement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test. The page registration is needed by the tests that open a
    // screen by name through PageFactory, and the assets folder has to be set before any window is
    // built.
    void initTestCase() {
        UIServices::setAssetsDir(testsupport::builtAssetsDir());
        registerExpensePages();
    }
    // Runs after each test and after each data row. A clock left fixed at one test's moment would
    // shift the edit window of the next, and an unused dialog answer would be given to a later
    // question: the double delete test queues two answers though it expects a single request.
    void cleanup() {
        expense_ui::setClock({});
        DialogService::clearAnswers();
    }

    // --- records ---

    void systemFlag_data() {
        // The value column holds raw JSON text, so the type is part of the case: 1 is a number,
        // while "1" with its own quotes is a string. An empty value means the key is left out of
        // the record.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("system");
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("1.0") << QByteArray("1.0") << true;
        QTest::newRow("text 1") << QByteArray(R"("1")") << true;
        // Text is accepted as a flag when it reads as the number 1; the word "true" in quotes is
        // not, unlike the JSON literal true.
        QTest::newRow("text true") << QByteArray(R"("true")") << false;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("missing") << QByteArray() << false;
    }
    void systemFlag() {
        QFETCH(QByteArray, value);
        QFETCH(bool, system);
        Json j{{"id", 1}};
        // Parsing the text, instead of assigning it, is what keeps the difference between 1, 1.0,
        // true and their quoted forms.
        if (!value.isEmpty()) j["is_system_created"] = Json::parse(value.toStdString());
        QCOMPARE(read(j).isSystemCreated, system);
    }

    void recordReadings() {
        // Ids are read more strictly than amounts. Text made of digits is taken, but a fractional
        // number type is refused even when its value is whole, and so is text with stray
        // characters. In both of those cases the id is simply absent and the record is still read.
        QCOMPARE(read({{"id", "42"}}).id, std::optional<int64_t>(42));
        QVERIFY(!read({{"id", 42.0}}).id);
        QVERIFY(!read({{"id", " 4x"}}).id);
        // An amount that is there but cannot be read leaves two traces: no value, and a flag that
        // tells it apart from an amount that was never sent. Without the flag, "abc" and a missing
        // amount would look the same to the callers.
        const Expense abc = read({{"amount", "abc"}});
        QVERIFY(!abc.amount);
        QVERIFY(abc.amountUnreadable);  // the report refuses it; screens show 0
        // Numeric text is taken with blanks around it, so " 1500.50 " becomes 1500.5.
        QCOMPARE(read({{"amount", " 1500.50 "}}).amount, std::optional<double>(1500.5));
        QCOMPARE(read({{"amount", 1500}}).amount, std::optional<double>(1500.0));
        // The author: operator name, else creator, else "Unknown".
        QCOMPARE(read({{"pos_operator_name", ""}, {"creator", {{"id", 3}, {"name", "Grace"}}}}).effectiveCreatorName(),
                 QStringLiteral("Grace"));
        QCOMPARE(read({{"pos_operator_name", "Till Joe"}, {"creator", {{"id", 3}, {"name", "Grace"}}}}).effectiveCreatorName(),
                 QStringLiteral("Till Joe"));
        QCOMPARE(read({{"pos_operator_name", nullptr}}).effectiveCreatorName(), QStringLiteral("Unknown"));
        // The link to a custom order is the nested order alone.
        QVERIFY(!read({{"custom_order_id", 5}}).customOrder);
        // Here the order's id comes with the nested object. The record just before has the bare
        // "custom_order_id" and ends up with no linked order, so a screen can rely on customOrder
        // carrying a name whenever the back end sent one.
        const Expense linked = read({{"custom_order_id", 5}, {"custom_order", {{"id", 5}, {"name", "Cake"}, {"status", "ongoing"}}}});
        QVERIFY(linked.customOrder);
        QCOMPARE(linked.customOrder->name, std::optional<QString>("Cake"));
        // A creator the user reader refuses fails the whole record.
        QVERIFY(!Expense::fromJson(Json{{"creator", {{"name", 5}}}}));
        // An empty list in place of an object is no object.
        QVERIFY(!read({{"creator", Json::array()}, {"currency", Json::array()}}).creator);
        QCOMPARE(read({{"currency", {{"id", 1}, {"name", "Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}}}).currencyCode(),
                 QStringLiteral("UGX"));
        QCOMPARE(read({{"id", 1}}).currencyCode(), QString());  // none named: no made-up code

        // toJson: the ten keys in their order, "updated_at" always there.
        const Json out = read({{"id", 9}, {"name", "Tea"}, {"amount", "12"}, {"pos_operator_id", 4}, {"is_system_created", 1}}).toJson();
        // Json is nlohmann's ordered_json, which walks its keys in the order they were inserted.
        // That makes the order itself testable here; the plain json type would hand the keys back
        // sorted.
        QStringList keys;
        for (auto it = out.begin(); it != out.end(); ++it) keys << QString::fromStdString(it.key());
        QCOMPARE(keys, QStringList({"id", "name", "amount", "currency_id", "business_id", "created_by", "created_at",
                                    "updated_at", "pos_operator_id", "pos_operator_name"}));
        // The record had no "updated_at", and the key is still written, as null. The text amount
        // "12" likewise goes out as the number 12.
        QVERIFY(out["updated_at"].is_null());
        QCOMPARE(out["amount"], Json(12.0));
        QCOMPARE(out["pos_operator_id"], Json(4));
        auto c = ExpenseCategory::fromJson(Json{{"id", "3"}, {"name", "Fuel"}, {"total_spent", "1500"}});
        QVERIFY(c);
        QCOMPARE(c->totalSpent, std::optional<double>(1500.0));
        // The category was given no "business_id", and having no business is what makes it a
        // system category.
        QVERIFY(c->isSystemCategory());
        const Json cj = c->toJson();
        QCOMPARE(int(cj.size()), 8);
        QCOMPARE(QString::fromStdString(cj.begin().key()), QStringLiteral("id"));
        QVERIFY(cj["updated_at"].is_null());
    }

    // --- rules ---

    void listIcons_data() {
        // The icon is found by looking for fragments inside the text without regard to case, and
        // the first rule that fits wins, so the order of the rules matters as much as their words.
        // Moving the "rent" rule below the "office" one would change the first row.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        QTest::newRow("office rent") << "Office Rent" << "home";  // rent before office
        QTest::newRow("bread") << "Bread" << "campaign";           // holds "ad"
        // "Current" holds "rent" in its last four letters, so this account gets the house. The row
        // pins the fragment matching: a change to whole words would show up here and in "Bread".
        QTest::newRow("current account") << "Current account" << "home";
        QTest::newRow("fuel") << "Fuel" << "local_shipping";
        // The list passes the names of all the categories of an expense joined by commas, so a
        // single word anywhere in the joined text decides the icon. Here "Rent" wins over "Water".
        QTest::newRow("rent and water") << "Rent, Water" << "home";
        QTest::newRow("wages") << "Cleaner's wages" << "people";
        QTest::newRow("none") << "" << "receipt";
        QTest::newRow("food is receipt in the list") << "Food" << "receipt";
    }
    void listIcons() {
        QFETCH(QString, text);
        QFETCH(QString, icon);
        QCOMPARE(ExpensesListTab::_getCategoryIcon(text), icon);
    }

    // The grid has its own rules, apart from those of the list: the text without a match falls
    // back to "category" here and to "receipt" there. Keep the two tables of rows separate when
    // either set of rules changes.
    void categoryIcons_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("icon");
        QTest::newRow("road tax") << "Road tax" << "campaign";  // "ad" before "tax"
        // "Rental" holds "rent", and that rule is reached first, so the word "Equipment" plays no
        // part.
        QTest::newRow("equipment rental") << "Equipment rental" << "home";
        QTest::newRow("bank charges") << "Bank charges" << "category";
        QTest::newRow("income tax") << "Income Tax" << "account_balance";
        QTest::newRow("meals") << "Staff meals" << "restaurant";
        QTest::newRow("travel") << "Travel" << "flight";
        QTest::newRow("insurance") << "Insurance" << "security";
        QTest::newRow("repairs") << "Repairs" << "build";
        QTest::newRow("internet") << "Internet" << "electrical_services";
        QTest::newRow("empty") << "" << "category";
    }
    void categoryIcons() {
        QFETCH(QString, name);
        QFETCH(QString, icon);
        QCOMPARE(ExpenseCategoriesTab::_getCategoryIcon(name), icon);
    }

    void figures() {
        QCOMPARE(expenses::formatAmount(1234567.6), QStringLiteral("1,234,568"));
        QCOMPARE(expenses::formatAmount(1234567.5), QStringLiteral("1,234,568"));
        // Halves are rounded away from zero: -2.5 becomes -3, where rounding to the even neighbour
        // would give -2. The row with 1234567.5 cannot show this, because both ways lead to
        // 1,234,568.
        QCOMPARE(expenses::formatAmount(-2.5), QStringLiteral("-3"));
        QCOMPARE(expenses::formatAmount(999.4), QStringLiteral("999"));
        // A missing business and a business without a currency both give an empty code. No default
        // is put in its place, so an amount is never labelled with a currency the shop did not
        // name.
        QCOMPARE(expenses::businessCurrencyCode(nullptr), QString());
        QCOMPARE(expenses::businessCurrencyCode(shop(false).get()), QString());
        QCOMPARE(expenses::businessCurrencyCode(shop(true).get()), QStringLiteral("KES"));
        // Axis labels.
        QCOMPARE(expenses::axisLabel(2500000), QStringLiteral("2.5M"));
        // Thousands are shown without a decimal, so 1.5 thousand is rounded up to "2K", while
        // millions keep one decimal place.
        QCOMPARE(expenses::axisLabel(1500), QStringLiteral("2K"));
        // The unit is picked from the value before it is rounded. 999,999 is still under a
        // million, so it is divided by a thousand, and 999.999 then rounds to "1000K" instead of
        // turning into "1.0M".
        QCOMPARE(expenses::axisLabel(999999), QStringLiteral("1000K"));
        QCOMPARE(expenses::axisLabel(999), QStringLiteral("999"));
        QCOMPARE(expenses::axisLabel(0), QStringLiteral("0"));
        // Slice colours: "#" becomes "0xff".
        QCOMPARE(expenses::sliceColor("#2196F3"), QColor(0xFF2196F3));
        // Putting "0xff" in place of "#" only gives a full colour with six digits. "#F00" turns
        // into 0xffF00, which is 0x000FFF00 once filled up to eight digits, so the alpha byte is
        // 00 and the slice is fully transparent.
        QCOMPARE(expenses::sliceColor("#F00").alpha(), 0);
        // Eight digits make ten after the replacement, 0xff80FF0000, and the lowest 32 bits are
        // what counts. The extra ff drops off and the alpha of 0x80 is kept.
        QCOMPARE(expenses::sliceColor("#80FF0000"), QColor::fromRgba(0x80FF0000));
        // Text that is no hexadecimal number after the replacement gets one fixed green. That
        // covers a colour name, a "#" followed by other letters, and an empty text.
        QCOMPARE(expenses::sliceColor("red"), QColor(0x00, 0xAD, 0x30));
        QCOMPARE(expenses::sliceColor("#zz"), QColor(0x00, 0xAD, 0x30));
        QCOMPARE(expenses::sliceColor(""), QColor(0x00, 0xAD, 0x30));
        // Palette by position.
        QCOMPARE(expenses::paletteColor(10), expenses::paletteColor(0));
        // The palette starts over after ten positions, as the comparison of 10 with 0 shows.
        // Neighbouring positions have to differ, or two cards side by side in the categories grid
        // could not be told apart by colour.
        QVERIFY(expenses::paletteColor(1) != expenses::paletteColor(0));
        // Overview amounts.
        QCOMPARE(expenses::overviewAmount(Json("12.5")), 12.5);
        // In the overview an amount that cannot be read counts as zero, whatever its type. This
        // differs from the expense record, which remembers that its amount was unreadable.
        QCOMPARE(expenses::overviewAmount(Json("x")), 0.0);
        QCOMPARE(expenses::overviewAmount(Json(nullptr)), 0.0);
        QCOMPARE(expenses::overviewAmount(Json::object()), 0.0);
    }

    // The change is measured against last month: (120 - 100) / 100 gives +20.0%. With a base of
    // zero or below there is no meaningful percentage, so no change is returned at all and the
    // chip is left out.
    void monthChange_data() {
        QTest::addColumn<double>("thisMonth");
        QTest::addColumn<double>("lastMonth");
        QTest::addColumn<QString>("text");  // empty: no chip
        QTest::addColumn<bool>("rose");
        QTest::newRow("rose") << 120.0 << 100.0 << "+20.0% vs last month" << true;
        QTest::newRow("fell") << 80.0 << 100.0 << "-20.0% vs last month" << false;
        // An unchanged month counts as risen, with a plus sign. The boundary belongs to the rising
        // side, so a strict comparison in the rule would break this row.
        QTest::newRow("equal") << 100.0 << 100.0 << "+0.0% vs last month" << true;
        QTest::newRow("no base") << 100.0 << 0.0 << "" << false;
        QTest::newRow("negative base") << 100.0 << -5.0 << "" << false;
    }
    void monthChange() {
        QFETCH(double, thisMonth);
        QFETCH(double, lastMonth);
        QFETCH(QString, text);
        QFETCH(bool, rose);
        const auto c = expenses::monthChange(thisMonth, lastMonth);
        // An empty expected text stands for "no chip". The rose column of those rows is a filler
        // and is not compared, because there is no result to take it from.
        QCOMPARE(c.has_value(), !text.isEmpty());
        if (c) {
            QCOMPARE(c->text, text);
            QCOMPARE(c->rose, rose);
        }
    }

    // The ages are worked out from the fixed kNow, so the rows stay exact to the second however
    // slowly the test runs.
    void editWindow_data() {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<bool>("system");
        QTest::addColumn<bool>("editable");
        QTest::newRow("29:59") << kNow.addSecs(-(29 * 60 + 59)).toString(Qt::ISODate) << false << true;
        // The window is open strictly below 30 minutes: 1,799 seconds still allows an edit and
        // 1,800 does not. A stamp in the future counts as within the window, which covers a back
        // end whose clock runs ahead.
        QTest::newRow("30:00") << kNow.addSecs(-30 * 60).toString(Qt::ISODate) << false << false;
        QTest::newRow("a day") << kNow.addDays(-1).toString(Qt::ISODate) << false << false;
        QTest::newRow("future") << kNow.addSecs(600).toString(Qt::ISODate) << false << true;
        // 14:45 at +03:00 is 11:45 UTC, a quarter of an hour before kNow, so the expense can still
        // be edited.
        QTest::newRow("offset kept as an instant") << "2026-03-10T14:45:00+03:00" << false << true;
        QTest::newRow("system, 1 minute") << kNow.addSecs(-60).toString(Qt::ISODate) << true << false;
        // A stamp that cannot be read or is missing closes the window. With no known age, refusing
        // is the side the rule takes.
        QTest::newRow("unreadable") << "yesterday" << false << false;
        QTest::newRow("missing") << QString() << false << false;
    }
    void editWindow() {
        QFETCH(QString, createdAt);
        QFETCH(bool, system);
        QFETCH(bool, editable);
        Json j{{"id", 1}, {"is_system_created", system}};
        // For the "missing" row the key is not written at all, which is a different input from a
        // key holding an empty text.
        if (!createdAt.isEmpty()) j["created_at"] = createdAt.toStdString();
        QCOMPARE(expenses::canEditExpense(read(j), kNow), editable);
    }

    // These rules run without a window. An amount of nothing but blanks counts as missing, while
    // zeros count as present but not valid, so the two get different sentences.
    void formRules() {
        QCOMPARE(expenses::checkExpenseAmount("0"), std::optional<QString>("Please enter a valid amount"));
        QCOMPARE(expenses::checkExpenseAmount("000"), std::optional<QString>("Please enter a valid amount"));
        QCOMPARE(expenses::checkExpenseAmount("  "), std::optional<QString>("Amount is required"));
        QVERIFY(!expenses::checkExpenseAmount("1500"));
        QCOMPARE(expenses::checkExpenseName("   "), std::optional<QString>("Expense name is required"));
        // The form's field shows whole units, so a stored 1500.6 appears as 1501. Saving the
        // field's text unconditionally would change the amount of an expense the user never
        // touched; the edit test further down checks that this does not happen.
        QCOMPARE(expenses::amountFieldText(1500.6), QStringLiteral("1501"));
        QCOMPARE(expenses::amountFieldText(std::nullopt), QString());
        // The braces hold what the form collected: name, amount as typed, category ids and the
        // linked order. After them come business 7, no currency, the part that names the operator,
        // and id 9 for an edit. The name is trimmed, and the ids keep the order 4, 2 in which they
        // were chosen.
        const Json body = expenses::expenseBody({"  Tea  ", "1501", {4, 2}, 51}, 7, std::nullopt, Json{{"pos_operator_id", 55}}, 9);
        QStringList keys;
        for (auto it = body.begin(); it != body.end(); ++it) keys << QString::fromStdString(it.key());
        QCOMPARE(keys, QStringList({"business_id", "name", "amount", "currency_id", "category_ids", "custom_order_id",
                                    "pos_operator_id", "id"}));
        QCOMPARE(body["name"], Json("Tea"));
        // The amount goes out as a fractional number type even when it is whole. The comparison
        // with 1501.0 alone would not prove that, because the JSON library treats an equal integer
        // as equal.
        QVERIFY(body["amount"].is_number_float());
        QCOMPARE(body["amount"], Json(1501.0));
        QVERIFY(body["currency_id"].is_null());
        QCOMPARE(body["category_ids"], Json::array({4, 2}));
        // Absent parts differ in how they are written. The currency is sent as null when there is
        // none, whereas the order, the operator and the id are left out as keys.
        const Json plain = expenses::expenseBody({"Tea", "5", {1}, std::nullopt}, 7, 3, Json::object(), std::nullopt);
        QVERIFY(!plain.contains("custom_order_id") && !plain.contains("pos_operator_id") && !plain.contains("id"));
    }

    // --- the overview ---

    void overviewFigures() {
        testsupport::OrdersWorld w;
        // The answer mixes text and numbers on purpose: today is the text "1500", this week a
        // number. The other oddities are each checked below: a category whose colour is not
        // hexadecimal, a month with a total of zero, and six top categories, most with nothing but
        // a name.
        w.backend.on("POST", "expense_overview/stats",
                     CannedResponse::json({{"summary", {{"today", "1500"}, {"this_week", 20000}, {"this_month", 120}, {"last_month", 100}, {"this_year", 2500000}}},
                                           {"categories", Json::array({{{"name", "Rent"}, {"total", 60}, {"percentage", 50}, {"color", "#2196F3"}},
                                                                       {{"name", "Odd"}, {"total", 60}, {"color", "red"}}})},
                                           {"monthly_trend", Json::array({{{"month", "Jan"}, {"total", 2500000}}, {{"month", "Feb"}, {"total", 1500}},
                                                                          {{"month", "Mar"}, {"total", 0}}})},
                                           {"top_categories", Json::array({{{"name", "A"}, {"total", 1}, {"expense_count", 3}}, {{"name", "B"}},
                                                                           {{"name", "C"}}, {{"name", "D"}}, {{"name", "E"}}, {{"name", "F"}}})}}));
        Office o(testsupport::member("manager"), w);
        auto view = new ExpenseManagementView;
        o.open(view);
        ExpenseOverviewTab* tab = view->overview();
        QVERIFY(waitUntil([&] { return tab->showing() == ExpenseOverviewTab::Showing::content; }));
        // The request names the business and nothing else. The comparison is with the whole body,
        // so an added filter would fail here.
        QCOMPARE(w.backend.requestsTo("expense_overview/stats").first().json, (Json{{"business_id", 7}}));
        auto chip = tab->findChild<QLabel*>("monthChangeChip");
        QVERIFY(chip);
        QCOMPARE(chip->text(), QStringLiteral("+20.0% vs last month"));
        // A rise in spending is shown in the red that the style sheet check names. The property
        // and the style are checked separately, as either could change without the other.
        QVERIFY(chip->property("rose").toBool());
        QVERIFY(chip->styleSheet().contains("#f44336"));
        QCOMPARE(labelText(tab, "summaryTodayValue"), QStringLiteral("KES 1,500"));
        QCOMPARE(labelText(tab, "summaryThisYearValue"), QStringLiteral("KES 2,500,000"));
        // Six were sent and five are shown: the overview limits the rows itself and does not count
        // on the back end to do so.
        QCOMPARE(tab->findChildren<QWidget*>("topCategoryRow").size(), 5);
        auto trend = tab->findChild<QWidget*>("expenseTrendChart");
        QVERIFY(trend);
        // The month with a total of zero remains a point, so the trend line keeps its months
        // evenly in step. The largest value is 2,500,000, which is why a label in millions must
        // appear.
        QCOMPARE(trend->property("pointCount").toInt(), 3);
        QVERIFY(trend->property("valueLabels").toStringList().join(' ').contains("M"));
        auto ring = tab->findChild<QWidget*>("expenseCategoryRing");
        QVERIFY(ring);
        // The colours are listed with their alpha in front. The second slice asked for "red" and
        // got the fallback green.
        QCOMPARE(ring->property("sliceColors").toStringList(), QStringList({"#ff2196f3", "#ff00ad30"}));
        QVERIFY(!tab->findChild<QWidget*>("overviewEmpty"));
        o.shoot("expenses_overview");
        // The overview keeps its figures while the tabs change.
        view->setCurrentTab(1);
        view->setCurrentTab(0);
        // Still the one request from opening the page: coming back to the overview shows the
        // figures it already has.
        QCOMPARE(w.backend.requestsTo("expense_overview/stats").size(), 1);
    }

    // Small neighbouring slices would stack their labels on the ring's arms:
    // the larger keep theirs, the others are left to the legend.
    void ringLabelsNeverMeet_data() {
        // The columns are the slice values, which slices have a label to show, and which of those
        // labels remain once the crowded ones are dropped.
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<bool>>("labelled");
        QTest::addColumn<QList<bool>>("kept");
        const QList<bool> all6(6, true);
        QTest::newRow("two halves") << QList<double>{50, 50} << QList<bool>{true, true} << QList<bool>{true, true};
        // Taken at the middle of each slice, the labels sit at 0.20, 0.55, 0.71, 0.73, 0.75 and
        // 0.88 of the circle. The three small ones are 0.02 apart, under the required 1/15 (about
        // 0.067), so one of them can stay, and among equals it is the first. The last is 0.13 past
        // the nearest small one and keeps its label.
        QTest::newRow("three small neighbours") << QList<double>{40, 30, 2, 2, 2, 24} << all6
                                                << QList<bool>{true, true, true, false, false, true};
        // The circle closes on itself: the first slice has its middle at 0.01 and the fourth at
        // 0.97, which is 0.04 apart across the top. Comparing neighbours in list order alone would
        // miss this pair. Both have the value 2, and the earlier one stays.
        QTest::newRow("small ones across the seam") << QList<double>{2, 47, 47, 2, 1, 1} << all6
                                                    << QList<bool>{true, true, true, false, false, false};
        // A slice without a label of its own is not given one, and it takes no room from the
        // others.
        QTest::newRow("one without a figure") << QList<double>{50, 3, 47} << QList<bool>{true, false, true}
                                              << QList<bool>{true, false, true};
        // With a total of zero there are no shares to place labels by, so none is kept and nothing
        // is divided by zero.
        QTest::newRow("nothing spent") << QList<double>{0, 0} << QList<bool>{true, true} << QList<bool>{false, false};
    }
    void ringLabelsNeverMeet() {
        QFETCH(QList<double>, values);
        QFETCH(QList<bool>, labelled);
        QFETCH(QList<bool>, kept);
        // The last argument is the smallest distance between two labels as a part of the full
        // circle: 1/15 is 24 degrees.
        QCOMPARE(spacedRingLabels(values, labelled, 1.0 / 15), kept);
    }

    // Sends the same shares as the "three small neighbours" row through the back end and the real
    // widget. It guards the step in between, where the ring has to apply the rule and use the
    // percentage texts it was sent.
    void aCrowdedRingOnScreen() {
        testsupport::OrdersWorld w;
        Json categories = Json::array();
        const std::pair<const char*, int> rows[] = {{"Rent", 40}, {"Stock", 30}, {"Water", 2}, {"Power", 2}, {"Tea", 2}, {"Wages", 24}};
        for (const auto& [name, share] : rows)
            categories.push_back({{"name", name}, {"total", share * 1000}, {"percentage", share}, {"color", "#2196F3"}});
        w.backend.on("POST", "expense_overview/stats",
                     CannedResponse::json({{"summary", {{"this_month", 100000}}}, {"categories", categories}}));
        Office o(testsupport::member("manager"), w);
        auto view = new ExpenseManagementView;
        o.open(view);
        ExpenseOverviewTab* tab = view->overview();
        QVERIFY(waitUntil([&] { return tab->showing() == ExpenseOverviewTab::Showing::content; }));
        auto ring = tab->findChild<QWidget*>("expenseCategoryRing");
        QVERIFY(ring);
        // Of the three slices at 2.0% a single label is left. The list follows the order of the
        // slices, not their size.
        QCOMPARE(ring->property("labelledSlices").toStringList(), (QStringList{"40.0%", "30.0%", "2.0%", "24.0%"}));
        o.shoot("expenses_overview_crowded_ring");
    }

    void overviewStates() {
        testsupport::OrdersWorld w;
        // A shop without a currency, so the month's figure below reads "50" with no code in front.
        Office o(testsupport::member("manager"), w, shop(false));
        // Empty lists: the four cards and the empty state; no chip without a base.
        w.backend.on("POST", "expense_overview/stats", CannedResponse::json({{"summary", {{"this_month", 50}}}}));
        auto tab = new ExpenseOverviewTab;
        o.open(tab);
        QVERIFY(waitUntil([&] { return tab->showing() == ExpenseOverviewTab::Showing::content; }));
        QVERIFY(tab->findChild<QWidget*>("overviewEmpty"));
        // The answer has no "last_month", and without a base for the comparison there is no chip.
        QVERIFY(!tab->findChild<QWidget*>("monthChangeChip"));
        QCOMPARE(labelText(tab, "summaryThisMonthValue"), QStringLiteral("50"));
        QVERIFY(!tab->findChild<QWidget*>("expenseTrendChart"));
        o.shoot("expenses_overview_empty");
        // A refused or failed answer, and a body that is no object, are the error state.
        for (auto answer : {CannedResponse::json({{"message", "Forbidden"}}, 403), CannedResponse::json({{"message", "Oops"}}, 500),
                            CannedResponse::json(Json::array()), CannedResponse::json({{"summary", {}}}, 201)}) {
            // Registering the same route again replaces its answer, which is how one open tab is
            // led through several failures. In the last of them the status is 201: this screen
            // wants exactly 200 and does not settle for any success code.
            w.backend.on("POST", "expense_overview/stats", answer);
            tab->_refresh();
            QVERIFY(waitUntil([&] { return tab->showing() == ExpenseOverviewTab::Showing::error; }));
            QVERIFY(tab->findChild<QWidget*>("overviewError"));
        }
        o.shoot("expenses_overview_error");
        // "Refresh" tries again.
        w.backend.on("POST", "expense_overview/stats", CannedResponse::json({{"summary", {{"today", 5}}}}));
        // Counted right before the click, because the opening and each round of the loop have
        // already sent requests. What matters is that the button adds exactly one.
        const int before = w.backend.requestsTo("expense_overview/stats").size();
        auto retry = tab->findChild<QPushButton*>("overviewRetry");
        QVERIFY(retry);
        retry->click();
        QVERIFY(waitUntil([&] { return tab->showing() == ExpenseOverviewTab::Showing::content; }));
        QCOMPARE(w.backend.requestsTo("expense_overview/stats").size(), before + 1);
    }

    // Two requests are under way at once and their answers come back in the opposite order. The
    // tab has to show the answer to its latest request, not the one that happens to arrive last.
    void overviewDropsALateAnswer() {
        testsupport::OrdersWorld w;
        Office o(testsupport::member("manager"), w);
        // Numbers the requests as they reach the back end. The counter goes up while the body is
        // built, so the delay check after it already sees the new number.
        int n = 0;
        w.backend.on("POST", "expense_overview/stats", [&n](const testsupport::RecordedRequest&) {
            // The first answer is slow and would say 1; the reload's says 2.
            auto r = CannedResponse::json({{"summary", {{"today", ++n == 1 ? 1 : 2}}}});
            if (n == 1) r.delayMs = 400;
            return r;
        });
        auto tab = new ExpenseOverviewTab;
        o.open(tab);
        // The first request must have reached the back end before the reload is started. Otherwise
        // it would not be certain which of the two is numbered 1 and gets the slow answer.
        QVERIFY(w.backend.waitForRequests(1));
        tab->_refresh();
        QVERIFY(waitUntil([&] { return tab->showing() == ExpenseOverviewTab::Showing::content; }));
        // Longer than the 400 ms of the slow answer, so that it has arrived by the time the figure
        // is read. Checking at once would pass even if the late answer overwrote the 2 with a 1.
        QTest::qWait(600);
        QCOMPARE(tab->stats()->today, 2.0);
    }

    // --- the list ---

    void listPagesAndCards() {
        // Goes through the list from the first page to a delete. Twelve rows make two pages: ids 1
        // to 10, then id 11 together with the row that is no record.
        testsupport::OrdersWorld w;
        QList<Json> all;
        all << expenseJson(1, "Shop rent", "1234567.6", Json::array({category(1, "Rent"), category(2, "Water")}), "2026-03-10T08:00:00Z");
        all << expenseJson(2, "Loose change", 50, Json::array(), "2026-03-10T08:00:00Z");
        all << expenseJson(3, "Odd", "abc", Json::array({category(3, "Bread")}), "2026-03-10T08:00:00Z");
        for (int i = 4; i <= 11; ++i) all << expenseJson(i, "Fuel", 100 * i, Json::array({category(4, "Fuel")}), "2026-03-09T08:00:00Z");
        all << Json(5);  // a row that is no record keeps its place, in red
        w.backend.on("POST", "expenses/list", [&all](const testsupport::RecordedRequest& r) { return CannedResponse::json(page(all, r)); });
        Office o(testsupport::member("manager"), w);
        auto view = new ExpenseManagementView;
        o.open(view);
        view->setCurrentTab(1);
        ExpensesListTab* tab = view->expensesTab();
        QVERIFY(tab);
        // The list fills after its answer arrives, so the cards are waited for. Ten is the full
        // first page, and the unreadable row is not on it.
        QVERIFY(waitUntil([&] { return tab->findChildren<QWidget*>("expenseListCard").size() == 10; }));
        const auto first = w.backend.requestsTo("expenses/list").first().json;
        QCOMPARE(first["business_id"], Json(7));
        QCOMPARE(first["app_mode"], Json("business"));
        // The expense lists send the page size and the page number as text, unlike the custom
        // order list, which sends both as numbers.
        QCOMPARE(first["per_page"], Json("10"));
        // Searches anew at each call and goes by what is visible, so it can be polled while the
        // list is being rebuilt and gives null once the button is gone.
        auto loadMore = [&]() -> QAbstractButton* {
            for (auto b : tab->findChildren<QAbstractButton*>())
                if (b->text() == "Load More" && b->isVisibleTo(tab)) return b;
            return nullptr;
        };
        QVERIFY(waitUntil([&] { return loadMore() != nullptr; }));
        // The cards: joined categories, "Uncategorized", icons and amounts.
        auto cards = tab->findChildren<QWidget*>("expenseListCard");
        // Finds a card by the id it carries, not by position or an older pointer, so it still
        // works after the list has grown. It gives null for a card that is not built, and the
        // callers use the result directly.
        auto cardOf = [&](int id) -> QWidget* {
            for (QWidget* c : tab->findChildren<QWidget*>("expenseListCard"))
                if (c->property("expenseId").toLongLong() == id) return c;
            return nullptr;
        };
        QCOMPARE(labelText(cardOf(1), "expenseAmount"), QStringLiteral("1,234,568"));
        QCOMPARE(cardOf(1)->findChild<ElidedLabel*>("expenseCategories")->text(), QStringLiteral("Rent, Water"));
        QCOMPARE(cardOf(1)->findChild<QLabel*>("expenseIcon")->property("iconName").toString(), QStringLiteral("home"));
        QCOMPARE(cardOf(2)->findChild<ElidedLabel*>("expenseCategories")->text(), QStringLiteral("Uncategorized"));
        QCOMPARE(cardOf(2)->findChild<QLabel*>("expenseIcon")->property("iconName").toString(), QStringLiteral("receipt"));
        // The amount "abc" is drawn as 0 and the record stays in the list. Its icon follows from
        // "Bread", which holds "ad".
        QCOMPARE(labelText(cardOf(3), "expenseAmount"), QStringLiteral("0"));
        QCOMPARE(cardOf(3)->findChild<QLabel*>("expenseIcon")->property("iconName").toString(), QStringLiteral("campaign"));
        o.shoot("expenses_list");
        loadMore()->click();
        // Ten cards plus one: the second page is added to the first and does not replace it. The
        // unreadable row has its own widget and is counted apart on the next line.
        QVERIFY(waitUntil([&] { return tab->findChildren<QWidget*>("expenseListCard").size() == 11; }));
        QVERIFY(waitUntil([&] { return tab->findChildren<QWidget*>("unreadableRow").size() == 1; }));
        // Gives the list time to put up a button if it were going to. Page 2 is the last one, so
        // none may appear.
        QTest::qWait(50);
        QVERIFY(!loadMore());
        QCOMPARE(w.backend.requestsTo("expenses/list").last().json["page"], Json("2"));
        // A card opens the details; a delete there reloads from page 1.
        expense_ui::setClock([] { return QDateTime::fromString("2026-03-10T08:05:00Z", Qt::ISODate); });
        w.backend.on("POST", "expenses/delete", CannedResponse::json({{"message", "Deleted"}}));
        static_cast<expense_ui::TapCard*>(cardOf(1))->tap();
        QCoreApplication::processEvents();
        auto details = qobject_cast<ExpenseDetailsView*>(o.top());
        QVERIFY(details);
        const int before = w.backend.requestsTo("expenses/list").size();
        // The answer is queued before the click, because the click leads straight to the question.
        // The button is there at all because the clock stands at 08:05, five minutes after the
        // expense was made.
        DialogService::setNextAnswer(true);
        details->deleteButton()->click();
        QVERIFY(waitUntil([&] { return o.top() == view; }));
        QVERIFY(waitUntil([&] { return w.backend.requestsTo("expenses/list").size() == before + 1; }));
        // Two pages were loaded, yet the reload asks for the first. After a delete the rows shift
        // up, so pages fetched earlier would no longer line up with the back end's.
        QCOMPARE(w.backend.requestsTo("expenses/list").last().json["page"], Json("1"));
        QVERIFY(w.toastTexts(ToastKind::Success).contains("Expense deleted successfully"));
    }

    // --- the details ---

    void detailsWindow_data() {
        // The rows pair the age of the expense with who is acting. Buttons need both an open
        // window and the right to change; a notice explains a closed window or a system record,
        // but says nothing about a missing right.
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("system");
        QTest::addColumn<QString>("acting");  // "manager", "director", "director+manager operator"
        QTest::addColumn<bool>("buttons");
        QTest::addColumn<QString>("notice");  // "", "locked", "system"
        QTest::newRow("29:59") << 29 * 60 + 59 << false << "manager" << true << "";
        QTest::newRow("30:00") << 30 * 60 << false << "manager" << false << "locked";
        QTest::newRow("system") << 60 << true << "manager" << false << "system";
        QTest::newRow("director, 5 minutes") << 300 << false << "director" << false << "";
        // A manager at the till does not lift the limits of a signed-in director: still no
        // buttons, and no notice while the window is open.
        QTest::newRow("director with a manager operator") << 300 << false << "director+op" << false << "";
        QTest::newRow("director, an hour") << 3600 << false << "director" << false << "locked";
    }
    void detailsWindow() {
        QFETCH(int, ageSeconds);
        QFETCH(bool, system);
        QFETCH(QString, acting);
        QFETCH(bool, buttons);
        QFETCH(QString, notice);
        testsupport::OrdersWorld w;
        Office o(testsupport::member(acting.startsWith("director") ? "director" : "manager"), w);
        // The acting column is taken apart by its beginning and its ending: the first gives the
        // member's role, and "+op" adds the operator.
        if (acting.endsWith("+op")) o.loginOperator("manager");
        expense_ui::setClock([] { return kNow; });
        Json j = expenseJson(5, "Generator fuel", 95000.4, Json::array({category(2, "Fuel")}),
                             kNow.addSecs(-ageSeconds).toString(Qt::ISODate));
        j["is_system_created"] = system;
        auto view = new ExpenseDetailsView(read(j));
        o.open(view);
        QCOMPARE(view->editButton() != nullptr, buttons);
        QCOMPARE(view->deleteButton() != nullptr, buttons);
        // Each notice is compared in both directions, so a row also proves that the other notice
        // is absent.
        QCOMPARE(view->findChild<QWidget*>("lockedNotice") != nullptr, notice == "locked");
        QCOMPARE(view->findChild<QWidget*>("systemNotice") != nullptr, notice == "system");
        QCOMPARE(labelText(view, "headerAmount"), QStringLiteral("95,000"));
        // Comparing with a QByteArray compares the characters; two plain C strings would be
        // compared by address.
        if (QTest::currentDataTag() == QByteArray("29:59")) o.shoot("expense_details_editable");
        if (QTest::currentDataTag() == QByteArray("30:00")) o.shoot("expense_details_locked");
    }

    void detailsRowsAndDelete() {
        testsupport::OrdersWorld w;
        Office o(testsupport::member("manager"), w);
        expense_ui::setClock([] { return kNow; });
        // An unreadable stamp: locked, and no invented date.
        Json odd = expenseJson(6, "Odd", 10, Json::array(), "not a date");
        // The expense has an operator id but an empty operator name. The author row is expected to
        // keep the heading for an operator while the name falls back to the creator.
        odd["pos_operator_id"] = 55;
        odd["pos_operator_name"] = "";
        auto locked = new ExpenseDetailsView(read(odd));
        o.open(locked);
        QVERIFY(!locked->deleteButton());
        QVERIFY(locked->findChild<QWidget*>("lockedNotice"));
        QCOMPARE(locked->findChild<QWidget*>("dateRow")->findChild<QLabel*>("value")->text(), QStringLiteral("Unknown"));
        // Without categories the header has no label for them at all, not an empty one.
        QVERIFY(!locked->findChild<QLabel*>("headerCategories"));
        auto author = locked->findChild<QWidget*>("authorRow");
        QStringList texts;
        for (auto l : author->findChildren<QLabel*>()) texts << l->text();
        QVERIFY(texts.contains("Processed By"));
        QVERIFY(texts.contains("Ann Nakato"));  // the empty operator name falls back
        // The first page is closed before the next is opened, so that the later checks of the top
        // page speak of one page alone.
        NavigationService::pop(locked);
        QCoreApplication::processEvents();

        // The custom order card opens its page by name.
        Json linked = expenseJson(7, "Cake flour", 20000, Json::array({category(8, "Stock")}), kNow.addSecs(-60).toString(Qt::ISODate));
        linked["custom_order"] = {{"id", 51}, {"name", "Wedding cake"}, {"status", "ongoing"}};
        auto view = new ExpenseDetailsView(read(linked));
        o.open(view);
        auto card = view->findChild<expense_ui::TapCard*>("customOrderCard");
        QVERIFY(card);
        card->tap();
        QCoreApplication::processEvents();
        // Tapping the card opens a page by its name, and in this test program that name leads to a
        // placeholder that remembers what was asked for. That is enough to check the destination
        // without the order screen itself.
        auto placeholder = qobject_cast<PlaceholderPage*>(o.top());
        QVERIFY(placeholder);
        QCOMPARE(placeholder->pageName(), QStringLiteral("CustomOrderDetailsView"));
        NavigationService::pop(placeholder);
        QCoreApplication::processEvents();

        // A double press on delete sends one request; 201 is no success.
        w.backend.on("POST", "expenses/delete", [](const testsupport::RecordedRequest&) {
            // The 200 ms hold the deletion open long enough to look at the busy state below. An
            // immediate answer could have ended it before the checks ran.
            auto r = CannedResponse::json({{"message", "Too late to delete"}}, 201);
            r.delayMs = 200;
            return r;
        });
        // Two answers are queued so that a second question, if one were asked, would also be
        // answered with yes. The single request at the end is then due to the view's own guard and
        // not to a lack of answers.
        DialogService::setNextAnswer(true);
        DialogService::setNextAnswer(true);
        view->deleteButton()->click();
        view->deleteButton()->click();
        // Calls the step behind the button directly, which a disabled button cannot prevent. The
        // view itself has to refuse while a deletion is running.
        view->_confirmDelete();
        QVERIFY(w.backend.waitForRequests(1));
        QVERIFY(view->isDeleting());
        QVERIFY(!view->deleteButton()->isEnabled());
        QVERIFY(waitUntil([&] { return !view->isDeleting(); }));
        // Leaves time for a second request to show up before they are counted.
        QTest::qWait(100);
        QCOMPARE(w.backend.requestsTo("expenses/delete").size(), 1);
        QCOMPARE(w.backend.requestsTo("expenses/delete").first().json, (Json{{"id", 7}}));
        QVERIFY(w.toastTexts(ToastKind::Error).contains("Too late to delete"));
        // After a refusal the page stays open and its button works again, so the user can try once
        // more.
        QCOMPARE(o.top(), view);
        QVERIFY(view->deleteButton()->isEnabled());
    }

    // --- the form ---

    void formChecksAndSaves() {
        testsupport::OrdersWorld w;
        // Three categories, the last without a business. The form offers system categories next to
        // the shop's own.
        w.backend.on("POST", "expense_categories/all",
                     CannedResponse::json({{"data", Json::array({category(4, "Fuel"), category(2, "Rent"), category(9, "Bank", std::nullopt)})}}));
        w.backend.on("POST", "expenses/create", CannedResponse::json({{"message", "ok"}}));
        Office o(testsupport::member("manager"), w, shop(false));
        auto form = new AddEditExpenseView;
        o.open(form);
        QVERIFY(waitUntil([&] { return !form->categoriesLoading(); }));
        QCOMPARE(form->categories().size(), 3);
        // The shop names no currency, so the label carries no code.
        QCOMPARE(labelText(form, "amountLabel"), QStringLiteral("Amount *"));
        // Whatever is typed stays as typed, with the reason it is refused under it.
        QTest::keyClicks(form->amountField(), "-1a.5");
        QCOMPARE(form->amountField()->text(), QStringLiteral("-1a.5"));
        // This sentence appears while typing, before any save. The text is left as it is and not
        // filtered, so a mistyped character cannot silently turn into another amount.
        QCOMPARE(form->amountError()->text(), QStringLiteral("Enter the amount as a number, such as 1500 or 1,500.50."));
        // The name is filled in first, so that the amount is what stops the save. Zero is readable
        // as a number and is refused only when saving.
        for (const char* refused : {"0", "000"}) {
            form->nameField()->setText("Diesel");
            form->amountField()->setText(refused);
            form->saveButton()->click();
            QCOMPARE(form->amountError()->text(), QStringLiteral("Please enter a valid amount"));
        }
        form->nameField()->setText("   ");
        form->amountField()->setText("1500");
        form->saveButton()->click();
        QCOMPARE(form->nameError()->text(), QStringLiteral("Expense name is required"));
        QVERIFY(form->nameError()->isVisibleTo(form));
        // The sentence goes as soon as the name is typed again.
        QTest::keyClicks(form->nameField(), "D");
        QVERIFY(!form->nameError()->isVisibleTo(form));
        // No category: a toast and nothing sent.
        form->nameField()->setText("  Diesel ");
        // Name and amount are now both good, which leaves the missing category as the one reason
        // to refuse.
        form->saveButton()->click();
        QVERIFY(w.toastTexts(ToastKind::Error).contains("Please select at least one category"));
        QVERIFY(w.backend.requestsTo("expenses/create").isEmpty());
        // The chooser: two categories ticked, in the order chosen.
        form->_showCategorySelector();
        QVERIFY(waitUntil([&] { return o.root.findChild<QWidget*>("categoryChooser") != nullptr; }));
        // The ticks follow the order of the answer: Fuel (4), Rent (2), Bank (9). Clicking the
        // second and then the first gives the ids 2, 4, so the form keeps the order of choosing
        // and not that of the list.
        auto ticks = o.root.findChild<QWidget*>("categoryChooser")->findChildren<QAbstractButton*>("chooserTick");
        QCOMPARE(ticks.size(), 3);
        ticks[1]->click();
        QCoreApplication::processEvents();
        // The buttons are looked up again after the first click, so the test does not depend on
        // the chooser keeping the same widgets when a tick changes.
        ticks = o.root.findChild<QWidget*>("categoryChooser")->findChildren<QAbstractButton*>("chooserTick");
        ticks[0]->click();
        QCoreApplication::processEvents();
        QCOMPARE(form->chosenCategoryIds(), QList<int64_t>({2, 4}));
        o.shoot("expense_form_chooser");
        NavigationService::pop(o.root.findChild<QWidget*>("categoryChooser"));
        QCoreApplication::processEvents();
        o.shoot("expense_form");
        // No custom-orders module: no section, no order list.
        QVERIFY(!form->customOrderSection()->isVisibleTo(form));
        QVERIFY(w.backend.requestsTo("custom_orders/list").isEmpty());
        form->saveButton()->click();
        // The second click comes while the first save is still waiting for its answer. A busy form
        // has to ignore it, or the expense would be created twice.
        form->saveButton()->click();  // busy: one request
        QVERIFY(waitUntil([&] { return !w.backend.requestsTo("expenses/create").isEmpty(); }));
        QVERIFY(waitUntil([&] { return o.top() != form; }));
        QCOMPARE(w.backend.requestsTo("expenses/create").size(), 1);
        const Json body = w.backend.requestsTo("expenses/create").first().json;
        // The whole body is compared, so keys that should not be there would fail too: no order,
        // no operator, no id. The name typed as "  Diesel " arrives trimmed, and the missing
        // currency is sent as null.
        QCOMPARE(body, (Json{{"business_id", 7}, {"name", "Diesel"}, {"amount", 1500.0}, {"currency_id", nullptr}, {"category_ids", {2, 4}}}));
        QVERIFY(w.toastTexts(ToastKind::Success).contains("Expense created successfully"));
    }

    // The shared table of typed amounts through the expense form.
    void formAmountTable_data() { testsupport::addAmountRows(); }
    // Runs the amounts shared between the forms through this one. An empty sent column marks a
    // text that must be refused, and the problem column then picks the sentence expected under the
    // field.
    void formAmountTable() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(QString, problem);
        testsupport::OrdersWorld w;
        w.backend.on("POST", "expense_categories/all", CannedResponse::json({{"data", Json::array({category(4, "Fuel")})}}));
        Office o(testsupport::member("manager"), w, shop(false));
        auto form = new AddEditExpenseView;
        o.open(form);
        form->nameField()->setText("Diesel");
        form->amountField()->setText(typed);
        // No category is chosen, so no row ever gets as far as a request. The click is there to
        // make the form check the amount.
        form->saveButton()->click();
        if (sent.isEmpty()) {
            QCOMPARE(form->amountError()->text(), testsupport::sentenceFor(problem, "The amount", "Amount is required"));
            QVERIFY(form->amountError()->isVisibleTo(form));
            return;
        }
        QVERIFY(!form->amountError()->isVisibleTo(form));
        // As nothing is sent, the number for an accepted text is read from the body the form would
        // build, with the typed text passed in unchanged.
        const Json body = expenses::expenseBody({"Diesel", typed, {4}, std::nullopt}, 7, std::nullopt, Json::object(), std::nullopt);
        QCOMPARE(body["amount"].get<double>(), sent.toDouble());
    }

    void formEditKeepsTheOrderLink() {
        testsupport::OrdersWorld w;
        // The categories come as a bare array here and under "data" in the other form tests; the
        // form has to read both shapes.
        w.backend.on("POST", "expense_categories/all", CannedResponse::json(Json::array({category(4, "Fuel")})));
        w.backend.on("POST", "custom_orders/list", CannedResponse::json({{"data", Json::array()}}));
        // For an update a 201 counts as success and the form closes, whereas the delete in the
        // details treats the same status as a failure.
        w.backend.on("POST", "expenses/update", CannedResponse::json({{"message", "Changed"}}, 201));
        Office o(testsupport::member("manager"), w, shop(true, {"custom_orders"}));
        o.loginOperator("cashier", {"can_manage_expenses"});
        // Two traps in one record: an amount with a fraction, which the field can only show
        // rounded, and category 77, which the back end does not list any more.
        Json j = expenseJson(12, "Cake flour", 1500.6, Json::array({category(4, "Fuel"), category(77, "Gone")}), "2026-03-10T11:55:00Z");
        j["custom_order"] = {{"id", 51}, {"name", "Wedding cake"}, {"status", "ongoing"}};
        auto form = new AddEditExpenseView(read(j));
        o.open(form);
        QVERIFY(waitUntil([&] { return !form->categoriesLoading(); }));
        QCOMPARE(form->amountField()->text(), QStringLiteral("1501"));
        // The id that is not among the loaded categories stays chosen. Dropping it would take the
        // category off the expense at the next save without the user having asked for it.
        QCOMPARE(form->chosenCategoryIds(), QList<int64_t>({4, 77}));
        QStringList chips;
        for (auto c : form->findChildren<QPushButton*>("categoryChip")) chips << c->text();
        QVERIFY(chips.contains("..."));  // not among the loaded ones
        QCOMPARE(form->chosenCustomOrderId(), std::optional<int64_t>(51));
        QVERIFY(form->customOrderSection()->isVisibleTo(form));
        QCOMPARE(labelText(form, "customOrderText"), QStringLiteral("Wedding cake"));
        // A save that changes nothing sends nothing and closes the form;
        // the chips in another order are the same categories.
        form->toggleCategory(4, false);
        // Taking 4 out and putting it back moves it behind 77. The ids now differ from the stored
        // ones in order alone, which must not count as a change.
        form->toggleCategory(4, true);
        QCOMPARE(form->chosenCategoryIds(), QList<int64_t>({77, 4}));
        // The blanks are trimmed before the name is compared with the stored one, so this is no
        // change either.
        form->nameField()->setText(" Cake flour ");
        form->saveButton()->click();
        QVERIFY(waitUntil([&] { return o.top() != form; }));
        QVERIFY(w.toastTexts(ToastKind::Info).contains("Nothing to update"));
        // Waits for a request that should not come; the form closing does not by itself prove that
        // none was sent.
        QTest::qWait(50);
        QVERIFY(w.backend.requestsTo("expenses/update").isEmpty());
        // A changed name sends the edit with the link and the stored amount.
        form = new AddEditExpenseView(read(j));
        o.open(form);
        QVERIFY(waitUntil([&] { return !form->categoriesLoading(); }));
        form->nameField()->setText("Cake flour, 2 kg");
        form->saveButton()->click();
        QVERIFY(waitUntil([&] { return o.top() != form; }));
        QCOMPARE(w.backend.requestsTo("expenses/update").size(), 1);
        const Json body = w.backend.requestsTo("expenses/update").first().json;
        QCOMPARE(body["name"], Json("Cake flour, 2 kg"));
        QCOMPARE(body["custom_order_id"], Json(51));
        QCOMPARE(body["amount"], Json(1500.6));  // left alone: not the field's rounded 1501
        // The currency is that of the shop, id 3. The record itself named none.
        QCOMPARE(body["currency_id"], Json(3));
        QCOMPARE(body["category_ids"], Json::array({4, 77}));
        QCOMPARE(body["pos_operator_id"], Json(55));
        QCOMPARE(body["id"], Json(12));
        // Each single change is a change: the amount, a category, the order.
        const std::function<void(AddEditExpenseView*)> changes[] = {
            [](AddEditExpenseView* f) { f->amountField()->setText("1600"); },
            [](AddEditExpenseView* f) { f->toggleCategory(77, false); },
            [](AddEditExpenseView* f) { f->clearCustomOrder(); },
        };
        // Starts at 1 because the changed name above has already sent one update. This also sets
        // the positions used below: update 0 is the name, updates 1 to 3 are the three changes in
        // their order.
        int sent = 1;
        for (const auto& change : changes) {
            form = new AddEditExpenseView(read(j));
            o.open(form);
            QVERIFY(waitUntil([&] { return !form->categoriesLoading(); }));
            change(form);
            form->saveButton()->click();
            ++sent;
            // Each round waits for its own request before the next form is opened, so the updates
            // are recorded in the order of the changes.
            QVERIFY(waitUntil([&] { return w.backend.requestsTo("expenses/update").size() == sent; }));
            QVERIFY(waitUntil([&] { return o.top() != form; }));
        }
        const auto updates = w.backend.requestsTo("expenses/update");
        QCOMPARE(updates[1].json["amount"], Json(1600.0));
        QCOMPARE(updates[2].json["category_ids"], Json::array({4}));
        QCOMPARE(updates[3].json["custom_order_id"], Json(nullptr));  // taken away: sent as null
    }

    // Opened from one custom order, the form already knows its link. The module is switched on,
    // and still the section stays hidden and the list of orders is not requested.
    void formForOneOrderAsksNoOrders() {
        testsupport::OrdersWorld w;
        w.backend.on("POST", "expense_categories/all", CannedResponse::json({{"data", Json::array({category(4, "Fuel")})}}));
        w.backend.on("POST", "expenses/create", CannedResponse::json({{"message", "ok"}}));
        Office o(testsupport::member("manager"), w, shop(true, {"custom_orders"}));
        // The page is made by name with its arguments in a map, so the key spellings are part of
        // what is tested: a wrong key would lose the link.
        auto form = qobject_cast<AddEditExpenseView*>(PageFactory::create(
            "AddEditExpenseView", {{"customOrderId", 51}, {"customOrderName", "Wedding cake"}}));
        QVERIFY(form);
        o.open(form);
        QVERIFY(waitUntil([&] { return !form->categoriesLoading(); }));
        QVERIFY(!form->customOrderSection()->isVisibleTo(form));
        form->nameField()->setText("Icing sugar");
        form->amountField()->setText("8000");
        form->toggleCategory(4, true);
        form->saveButton()->click();
        QVERIFY(waitUntil([&] { return !w.backend.requestsTo("expenses/create").isEmpty(); }));
        QCOMPARE(w.backend.requestsTo("expenses/create").first().json["custom_order_id"], Json(51));
        QVERIFY(w.backend.requestsTo("custom_orders/list").isEmpty());
    }

    void orderChooserPages() {
        testsupport::OrdersWorld w;
        QList<Json> orders;
        // Orders 1 to 120 get the ids 1001 to 1120 and fill a page of 100 and one of 20. The third
        // is marked "failed", and the back end below does not filter by status, so it counts among
        // the 100 and the 120.
        for (int i = 1; i <= 120; ++i)
            orders << Json{{"id", 1000 + i}, {"name", QStringLiteral("Order %1").arg(i).toStdString()}, {"status", i == 3 ? "failed" : "ongoing"}};
        w.backend.on("POST", "expense_categories/all", CannedResponse::json({{"data", Json::array({category(4, "Fuel")})}}));
        w.backend.on("POST", "custom_orders/list", [&orders](const testsupport::RecordedRequest& r) {
            QList<Json> hits;
            // A request without a search has no such key, and the empty default then lets every
            // order through.
            const QString search = QString::fromStdString(r.json.value("search", std::string()));
            // Matching the end of the name keeps "Order 7" to a single hit. Matching anywhere
            // would also return 70 to 79, eleven in all.
            for (const Json& o : orders)
                if (search.isEmpty() || QString::fromStdString(o["name"].get<std::string>()).endsWith(search)) hits << o;
            // This request carries its page as a number, so the library's own value() will do. It
            // does not convert text, which is why the expense lists go through the lenient reading
            // instead.
            const int p = r.json.value("page", 1);
            Json data = Json::array();
            for (int i = (p - 1) * 100; i < std::min<int>(hits.size(), p * 100); ++i) data.push_back(hits[i]);
            // With 120 hits last_page is (120 + 99) / 100 = 2; a search with one hit gives 1.
            return CannedResponse::json({{"data", data}, {"meta", {{"current_page", p}, {"last_page", (hits.size() + 99) / 100}, {"total", hits.size()}}}});
        });
        w.backend.on("POST", "expenses/create", CannedResponse::json({{"message", "ok"}}));
        Office o(testsupport::member("manager"), w, shop(true, {"custom_orders"}));
        auto form = new AddEditExpenseView;
        o.open(form);
        QVERIFY(waitUntil([&] { return form->customOrders().size() == 100; }));
        QCOMPARE(w.backend.requestsTo("custom_orders/list").first().json,
                 (Json{{"business_id", 7}, {"status", "ongoing"}, {"per_page", 100}, {"page", 1}}));
        QVERIFY(form->moreCustomOrders());
        QVERIFY(form->customOrderSection()->isVisibleTo(form));
        form->_showCustomOrderSelector();
        QVERIFY(waitUntil([&] { return o.root.findChild<QWidget*>("customOrderChooser") != nullptr; }));
        o.shoot("expense_form_order_chooser");
        QAbstractButton* more = o.root.findChild<QWidget*>("customOrderChooser")->findChild<QAbstractButton*>("customOrdersLoadMore");
        QVERIFY(more);
        more->click();
        // The second page is added to the first, 100 + 20, and with the last page reached the form
        // no longer reports more.
        QVERIFY(waitUntil([&] { return form->customOrders().size() == 120; }));
        QVERIFY(!form->moreCustomOrders());
        QCOMPARE(form->customOrders().last().name, std::optional<QString>("Order 120"));
        // Choosing the 120th closes the chooser; choosing it again clears it.
        form->chooseCustomOrder(form->customOrders().last());
        QCOMPARE(form->chosenCustomOrderId(), std::optional<int64_t>(1120));
        // The sheet may still exist for a moment after it closes, so being gone and being hidden
        // are both accepted.
        QVERIFY(waitUntil([&] {
            auto sheet = o.root.findChild<QWidget*>("customOrderChooser");
            return !sheet || !sheet->isVisible();
        }));
        form->chooseCustomOrder(form->customOrders().last());
        QVERIFY(!form->chosenCustomOrderId());
        // A search asks for the first page of the matching orders.
        form->searchCustomOrders("Order 7");
        // A search starts a new list: the 120 orders loaded before are replaced by the single
        // match.
        QVERIFY(waitUntil([&] { return form->customOrders().size() == 1; }));
        QCOMPARE(w.backend.requestsTo("custom_orders/list").last().json["search"], Json("Order 7"));
    }

    // The pickers keep a row they cannot read in its place; a failed order
    // read says so with Retry instead of hiding the section.
    void pickersKeepUnreadableRows() {
        // Each picker keeps two views of its answer: the rows, one for each entry received, and
        // the readable records among them. A 5 in the place of a record makes the two counts
        // differ.
        testsupport::OrdersWorld w;
        w.backend.on("POST", "expense_categories/all",
                     CannedResponse::json({{"data", Json::array({category(4, "Fuel"), 5, category(2, "Rent")})}}));
        // Counts the order requests so that the first fails and the retry succeeds.
        int ordersAsked = 0;
        w.backend.on("POST", "custom_orders/list", [&ordersAsked](const testsupport::RecordedRequest&) {
            if (++ordersAsked == 1) return CannedResponse::json({{"message", "Server Error"}}, 500);
            Json data = Json::array({Json{{"id", 1001}, {"name", "Cake"}, {"status", "ongoing"}}, 5});
            return CannedResponse::json({{"data", data}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", 2}}}});
        });
        Office o(testsupport::member("manager"), w, shop(true, {"custom_orders"}));
        auto form = new AddEditExpenseView;
        o.open(form);
        QVERIFY(waitUntil([&] { return !form->categoriesLoading(); }));
        // Three rows and two categories: the chooser shows a tick for each category it could read
        // and a marked row where the third stands.
        QCOMPARE(form->categoryRows().size(), 3);
        QCOMPARE(form->categories().size(), 2);
        form->_showCategorySelector();
        QWidget* chooser = nullptr;
        QVERIFY(waitUntil([&] { return (chooser = o.root.findChild<QWidget*>("categoryChooser")) != nullptr; }));
        QCOMPARE(chooser->findChildren<QAbstractButton*>("chooserTick").size(), 2);
        QCOMPARE(chooser->findChildren<QWidget*>("unreadableRow").size(), 1);
        // The pointer is guarded because closing may delete the chooser, and a QPointer turns null
        // when that happens. The plain variable is used again for the order chooser below.
        QPointer<QWidget> closing(chooser);
        NavigationService::pop(chooser);
        QVERIFY(waitUntil([&] { return !closing || !closing->isVisible(); }));
        // The order read failed: the section stays, its chooser says why.
        QVERIFY(waitUntil([&] { return !form->customOrdersError().isEmpty(); }));
        QVERIFY(form->customOrders().isEmpty());
        // The failed read leaves no orders, but the section stays visible. Hiding it would look
        // the same as a shop without the module.
        QVERIFY(form->customOrderSection()->isVisibleTo(form));
        form->_showCustomOrderSelector();
        QVERIFY(waitUntil([&] { return (chooser = o.root.findChild<QWidget*>("customOrderChooser")) != nullptr; }));
        QVERIFY(chooser->findChild<QLabel*>("customOrdersError"));
        auto retry = chooser->findChild<QAbstractButton*>("retryCustomOrders");
        QVERIFY(retry);
        retry->click();
        // The retry is pressed inside the open chooser and fills the form's rows. The checks below
        // use the same chooser, so it must update in place and drop its error without being opened
        // again.
        QVERIFY(waitUntil([&] { return form->customOrderRows().size() == 2; }));
        QVERIFY(form->customOrdersError().isEmpty());
        QCOMPARE(form->customOrders().size(), 1);
        QVERIFY(waitUntil([&] { return chooser->findChildren<QWidget*>("unreadableRow").size() == 1; }));
        QCOMPARE(chooser->findChildren<QWidget*>("customOrderRow").size(), 1);
        QVERIFY(!chooser->findChild<QLabel*>("customOrdersError"));
    }

    // --- the categories ---

    void categoriesGrid() {
        // Thirteen rows: ten on the first page, then two categories and a row that is no category.
        // The fields are varied by position so that each special case falls on a card known by its
        // name.
        testsupport::OrdersWorld w;
        QList<Json> all;
        const char* names[] = {"Road tax", "Equipment rental", "Bank charges", "Fuel", "Rent", "Water", "Wages", "Ads",
                               "Food", "Travel", "Insurance", "Repairs of the delivery motorcycles and the shop front"};
        for (int i = 0; i < 12; ++i) {
            // The third, "Bank charges", belongs to no business and is the system category of the
            // sheet test below.
            Json c = category(i + 1, names[i], i == 2 ? std::nullopt : std::optional<int>(7));
            if (i == 0) c["total_spent"] = "1234567.6";
            // "Equipment rental" gets no count at all, and its card has to show 0.
            if (i != 1) c["expenses_count"] = i;
            all << c;
        }
        all << Json("not a category");
        w.backend.on("POST", "expense_categories/list", [&all](const testsupport::RecordedRequest& r) { return CannedResponse::json(page(all, r)); });
        // Deleting is refused at first. The answer is replaced further down, when the successful
        // delete is tried.
        w.backend.on("POST", "expense_categories/delete", CannedResponse::json({{"message", "In use"}}, 409));
        Office o(testsupport::member("manager"), w);
        o.root.resize(760, 2800);  // every card of the grid in view, so all are built
        auto view = new ExpenseManagementView;
        o.open(view);
        view->setCurrentTab(2);
        // One button serves the tabs, and its text follows the tab that is showing.
        QCOMPARE(view->addButton()->text(), QStringLiteral("Add Category"));
        ExpenseCategoriesTab* tab = view->categoriesTab();
        QVERIFY(waitUntil([&] { return tab->findChildren<QWidget*>("categoryCard").size() == 10; }));
        QCOMPARE(w.backend.requestsTo("expense_categories/list").first().json["app_mode"], Json("business"));
        for (auto b : tab->findChildren<QAbstractButton*>())
            if (b->text() == "Load More" && b->isVisibleTo(tab)) b->click();
        QVERIFY(waitUntil([&] { return tab->findChildren<QWidget*>("categoryCard").size() == 12; }));
        QVERIFY(waitUntil([&] { return tab->findChildren<QWidget*>("unreadableRow").size() == 1; }));
        auto cards = tab->findChildren<QWidget*>("categoryCard");
        // Searches the cards as they are now. The names in the fixture are all different, so the
        // first match is the right one; an unknown name gives null.
        auto cardNamed = [&](const QString& n) -> QWidget* {
            for (QWidget* c : tab->findChildren<QWidget*>("categoryCard"))
                if (c->findChild<ElidedLabel*>("categoryName")->text() == n) return c;
            return nullptr;
        };
        QCOMPARE(cardNamed("Insurance")->property("cardColor"), cardNamed("Road tax")->property("cardColor"));  // 11th and 1st
        // Positions 1 and 2 differ, while the 11th starts the ten colours over.
        QVERIFY(cardNamed("Equipment rental")->property("cardColor") != cardNamed("Road tax")->property("cardColor"));
        QCOMPARE(cardNamed("Road tax")->findChild<QLabel*>("categoryIcon")->property("iconName").toString(), QStringLiteral("campaign"));
        QCOMPARE(cardNamed("Equipment rental")->findChild<QLabel*>("categoryIcon")->property("iconName").toString(), QStringLiteral("home"));
        QCOMPARE(labelText(cardNamed("Road tax"), "categoryTotal"), QStringLiteral("KES 1,234,568"));
        QCOMPARE(labelText(cardNamed("Equipment rental"), "categoryCount"), QStringLiteral("0 Expenses"));
        o.shoot("expenses_categories");
        // A name is cut only when it does not fit the card's width.
        for (QWidget* c : cards) {
            auto name = c->findChild<ElidedLabel*>("categoryName");
            // text() gives the full name even when the label draws it cut, so the long name can
            // still be recognised by its beginning.
            QCOMPARE(name->isElided(), name->text().startsWith("Repairs"));
            // The label has to fill the card but for 30 pixels. Without this check a label that is
            // too narrow could cut names that would have fitted.
            QVERIFY(name->width() >= c->width() - 30);
        }

        // The sheet: a system category shows its badge and the notice.
        auto ownCategory = *ExpenseCategory::fromJson(all[0]);
        auto systemCategory = *ExpenseCategory::fromJson(all[2]);
        // Builds the sheet directly, without opening it on a page; the test holds it in a
        // unique_ptr and so frees it itself. The edit and delete buttons depend on the category
        // and on who is signed in.
        std::unique_ptr<QWidget> sys(tab->_showCategoryDetails(systemCategory, Qt::blue, nullptr));
        QVERIFY(sys->findChild<QLabel*>("systemBadge"));
        QVERIFY(sys->findChild<QWidget*>("globalCategoryNotice"));
        QVERIFY(!sys->findChild<QPushButton*>("deleteCategory"));
        // A failed delete does not reload.
        static_cast<expense_ui::TapCard*>(cardNamed("Road tax"))->tap();
        QVERIFY(waitUntil([&] { return o.root.findChild<QWidget*>("categoryDetailsSheet") != nullptr; }));
        o.shoot("expenses_category_sheet");
        // Taken after both pages have been loaded, so any further list request must come from a
        // delete.
        const int before = w.backend.requestsTo("expense_categories/list").size();
        DialogService::setNextAnswer(true);
        o.root.findChild<QWidget*>("categoryDetailsSheet")->findChild<QPushButton*>("deleteCategory")->click();
        QVERIFY(waitUntil([&] { return w.toastTexts(ToastKind::Error).contains("In use"); }));
        // The error toast is already there; the wait gives a wrongly started reload time to reach
        // the back end.
        QTest::qWait(100);
        QCOMPARE(w.backend.requestsTo("expense_categories/list").size(), before);
        QCOMPARE(w.backend.requestsTo("expense_categories/delete").first().json, (Json{{"id", 1}}));
        // A successful one reloads from page 1.
        w.backend.on("POST", "expense_categories/delete", CannedResponse::json({{"message", "ok"}}));
        DialogService::setNextAnswer(true);
        // Goes straight to the confirmation step, without the sheet. The category is the record
        // read earlier, so it does not matter whether its card is still on the screen.
        tab->_confirmDeleteCategory(ownCategory);
        QVERIFY(waitUntil([&] { return w.backend.requestsTo("expense_categories/list").size() == before + 1; }));
        QCOMPARE(w.backend.requestsTo("expense_categories/list").last().json["page"], Json("1"));
        QVERIFY(w.toastTexts(ToastKind::Success).contains("Category deleted successfully"));
    }

    void categoriesForADirector() {
        testsupport::OrdersWorld w;
        w.backend.on("POST", "expense_categories/list", CannedResponse::json({{"data", Json::array()}}));
        Office o(testsupport::member("director"), w);
        o.loginOperator("manager");
        auto tab = new ExpenseCategoriesTab(nullptr);
        o.open(tab);
        // The category belongs to the shop, yet a director gets the notice and no edit button,
        // even with a manager at the till. The same rule holds for the buttons of the expense
        // details.
        std::unique_ptr<QWidget> own(tab->_showCategoryDetails(*ExpenseCategory::fromJson(category(1, "Rent")), Qt::blue, nullptr));
        QVERIFY(own->findChild<QWidget*>("globalCategoryNotice"));
        QVERIFY(!own->findChild<QPushButton*>("editCategory"));
    }

    void categoryForm() {
        testsupport::OrdersWorld w;
        // Creating is refused and updating succeeds, so one test covers both the form that stays
        // open and the one that closes.
        w.backend.on("POST", "expense_categories/create", CannedResponse::json({{"message", "Taken"}}, 422));
        w.backend.on("POST", "expense_categories/update", CannedResponse::json({{"message", "ok"}}));
        Office o(testsupport::member("manager"), w);
        auto form = new AddEditCategoryView;
        o.open(form);
        form->saveButton()->click();
        QCOMPARE(form->nameError()->text(), QStringLiteral("Category name is required"));
        // A suggestion fills in the name and leaves the saving to the user, who may still change
        // it.
        for (auto chip : form->findChildren<QPushButton*>("commonCategoryChip"))
            if (chip->text() == "Rent") chip->click();
        QVERIFY(w.backend.requestsTo("expense_categories/create").isEmpty());  // a chip saves nothing
        QCOMPARE(form->nameField()->text(), QStringLiteral("Rent"));
        form->saveButton()->click();
        QVERIFY(waitUntil([&] { return w.toastTexts(ToastKind::Error).contains("Taken"); }));
        QCOMPARE(w.backend.requestsTo("expense_categories/create").first().json, (Json{{"business_id", 7}, {"name", "Rent"}}));
        QCOMPARE(o.top(), form);  // the input stays
        NavigationService::pop(form);
        QCoreApplication::processEvents();
        // An edit starts from the category and sends its id.
        auto edit = new AddEditCategoryView(*ExpenseCategory::fromJson(category(4, "Fuel")));
        o.open(edit);
        QCOMPARE(edit->nameField()->text(), QStringLiteral("Fuel"));
        edit->nameField()->setText("  Diesel  ");
        edit->saveButton()->click();
        QVERIFY(waitUntil([&] { return o.top() != edit; }));
        // The name is trimmed, and the id tells an edit from a new category. The body sent for
        // creating has no such key.
        QCOMPARE(w.backend.requestsTo("expense_categories/update").first().json, (Json{{"business_id", 7}, {"name", "Diesel"}, {"id", 4}}));
        // An edit that changes nothing sends nothing and closes.
        auto same = new AddEditCategoryView(*ExpenseCategory::fromJson(category(4, "Fuel")));
        o.open(same);
        // The added blank disappears in the trimming, so the name equals the stored one and there
        // is nothing to send.
        same->nameField()->setText("Fuel ");
        same->saveButton()->click();
        QVERIFY(waitUntil([&] { return o.top() != same; }));
        QVERIFY(w.toastTexts(ToastKind::Info).contains("Nothing to update"));
        QTest::qWait(50);
        // The one update is that of "Diesel" above; this second edit has added none.
        QCOMPARE(w.backend.requestsTo("expense_categories/update").size(), 1);
    }

    // --- who may open the screens ---

    void rights_data() {
        // The permissions column has two uses: with an operator role they belong to the operator,
        // and without one to the member. The opens column is about seeing the screen, and the adds
        // column about the button for new entries.
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("operatorRole");
        QTest::addColumn<QStringList>("operatorPermissions");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("adds");
        QTest::newRow("manager") << "manager" << "" << QStringList() << true << true;
        QTest::newRow("director sees, adds nothing") << "director" << "" << QStringList() << true << false;
        QTest::newRow("member with the right") << "cashier" << "" << QStringList({"can_manage_expenses"}) << true << true;
        // The member is a manager, but the cashier at the till has no right to expenses, and the
        // screen stays shut. While an operator is logged in, the operator's rights decide.
        QTest::newRow("cashier operator without the right") << "manager" << "cashier" << QStringList() << false << false;
        QTest::newRow("cashier operator with the right") << "manager" << "cashier" << QStringList({"can_manage_expenses"}) << true << true;
    }
    void rights() {
        QFETCH(QString, role);
        QFETCH(QString, operatorRole);
        QFETCH(QStringList, operatorPermissions);
        QFETCH(bool, opens);
        QFETCH(bool, adds);
        testsupport::OrdersWorld w;
        w.backend.on("POST", "expense_overview/stats", CannedResponse::json({{"summary", Json::object()}}));
        // Gives the permissions to the member when the row has no operator. With an operator the
        // member gets none, so a pass in those rows cannot come from the member's own rights.
        Office o(testsupport::member(role, operatorRole.isEmpty() ? operatorPermissions : QStringList()), w);
        if (!operatorRole.isEmpty()) o.loginOperator(operatorRole, operatorPermissions);
        // As the procurement dashboard's tile opens it: by name, unfiltered.
        auto view = qobject_cast<ExpenseManagementView*>(PageFactory::create(pages::kExpenseManagementView));
        QVERIFY(view);
        o.open(view);
        QTest::qWait(50);
        QCOMPARE(!view->isDenied(), opens);
        if (!opens) {
            QCOMPARE(labelText(view, "expensesDeniedText"), QStringLiteral("You don't have permission to manage expenses"));
            // A denied screen has to ask for nothing at all; the figures must not be fetched
            // behind the refusal.
            QVERIFY(w.backend.requests().isEmpty());
            return;
        }
        QCOMPARE(view->addButton()->isVisibleTo(view), adds);
        // The right to add is checked on each of the three tabs, as the button is shared and
        // changes with the tab.
        for (int tab : {1, 2}) {
            view->setCurrentTab(tab);
            QCOMPARE(view->addButton()->isVisibleTo(view), adds);
        }
    }

    // Adds an expense from the overview after the list has been visited. The list has to fetch its
    // rows again, while the overview keeps the figures it has.
    void addButtonReloadsOnlyTheList() {
        testsupport::OrdersWorld w;
        w.backend.on("POST", "expense_overview/stats", CannedResponse::json({{"summary", Json::object()}}));
        w.backend.on("POST", "expenses/list", CannedResponse::json({{"data", Json::array()}}));
        w.backend.on("POST", "expense_categories/all", CannedResponse::json({{"data", Json::array({category(4, "Fuel")})}}));
        w.backend.on("POST", "expenses/create", CannedResponse::json({{"message", "ok"}}));
        Office o(testsupport::member("manager"), w);
        auto view = new ExpenseManagementView;
        o.open(view);
        view->setCurrentTab(1);
        // Going to the list first builds it and makes it load once; without that there would be no
        // list to reload. The step back puts the add button on the overview.
        view->setCurrentTab(0);
        QVERIFY(waitUntil([&] { return w.backend.requestsTo("expenses/list").size() == 1; }));
        view->addButton()->click();
        QCoreApplication::processEvents();
        auto form = qobject_cast<AddEditExpenseView*>(o.top());
        QVERIFY(form);
        QVERIFY(waitUntil([&] { return !form->categoriesLoading(); }));
        form->nameField()->setText("Airtime");
        form->amountField()->setText("5000");
        form->toggleCategory(4, true);
        form->saveButton()->click();
        // The first request was the visit to the list and the second is the reload after saving.
        // The statistics are compared afterwards and still stand at the single request from
        // opening the page.
        QVERIFY(waitUntil([&] { return w.backend.requestsTo("expenses/list").size() == 2; }));
        QCOMPARE(w.backend.requestsTo("expense_overview/stats").size(), 1);
    }
};

TAVU_TEST_MAIN(TestExpenseManagement)
}  // namespace test_expense_management

#include "test_expense_management.moc"
