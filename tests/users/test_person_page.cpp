// The person page as staff meet it, against the fake back end: the member,
// non-member and error views, which tabs whom, lists loaded only when their
// tab shows, removal with its wallet check, the details tab's subscription
// progress, card code and links, and the own profile with its form.

#include "services_and_utils/support/api_response.h"
#include "business_user/members_world.h"

#include "business_user/ui/shared/single_business_user.h"
#include "business_user/ui/all_business_users_view.h"
#include "business_user/ui/single_business_users_page.h"
#include "gaming_session/models/gaming_session_model.h"
#include "gaming_session/ui/shared/single_gaming_session_widget.h"
#include "images/image_services.h"
#include "images/ui/picture_pages.h"
#include "pagination/ui/api_list_states.h"
#include "embedding/binary_messenger.h"
#include "embedding/channels.h"
#include "services_and_utils/ui/custom_dialog_box.h"
#include "business/business.h"
#include "pagination/ui/lazy_cell_view.h"
#include "pagination/ui/paginate_laravel.h"
#include "qr/barcode_decoder.h"
#include "qr/ui/qr_code_display_page.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/platform_channels.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "services_and_utils/cloud/cloud_harness.h"
#include "services_and_utils/support/answer_reader.h"
#include "support/fake_channels.h"
#include "support/fake_storage.h"
#include "auth/auth_service.h"
#include "users/rules/person_page_rules.h"
#include "users/ui/customer_details.h"
#include "business_user/fee_status.h"
#include "users/ui/new_user_details_page.h"
#include "users/ui/non_member_user_view.h"
#include "users/ui/user_pages.h"
#include "users/ui/user_profile_page.h"
#include "users/user_model.h"
#include "wallet/models/wallet.h"
#include "widgets/proceed_button.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>

namespace test_person_page {

using Json = nlohmann::ordered_json;
using app::NewUserDetailsPage;
using testsupport::CannedResponse;
using testsupport::MembersWorld;
namespace pp = app::person_page;

// An answer as the REST client hands it over.
app::ApiResponse answerOf(int status, const Json& body) {
    // The body is copied into a shared const value, so the response owns it and callers can pass a
    // temporary. The result is dereferenced unchecked: the values given here have to be ones that
    // `fromValues` accepts.
    return *app::ApiResponse::fromValues(status, std::nullopt, std::make_shared<const Json>(body));
}

// These paths serve twice, to register an answer on the fake back end and to look up what was sent
// there. They carry no leading slash, and `pageStates` compares them with the recorded `apiPath`
// as they stand.
const QString kThisUser = QStringLiteral("business_users/get_this_user");
const QString kWallet = QStringLiteral("wallets/fetch_this_wallet");
const QString kDelete = QStringLiteral("business_users/delete");

// Builds the staff member who is looking at the page. The role text goes in as both name and slug,
// and each right becomes a permission with ids counted from 1. The user id 500 differs from the
// customer's 800, so a request that sent the viewer's id instead would fail its comparison.
Json viewer(const char* role, const QStringList& rights = {}) {
    Json perms = Json::array();
    int n = 1;
    for (const QString& r : rights) perms.push_back({{"id", n++}, {"slug", r.toStdString()}, {"name", r.toStdString()}});
    return {{"id", 41}, {"user_id", 500}, {"name", "Desk Staff"}, {"role", {{"id", 9}, {"name", role}, {"slug", role}}}, {"permissions", perms}};
}

// The membership id 17 and the account id 800 differ on purpose: the page is opened and read by
// 800, while the status, grace and delete requests use 17. The slash in the user name and the "&"
// and "?" in the email feed the encoding checks in `sportsDetails`.
Json customer(Json extra = Json::object()) {
    Json j{{"id", 17}, {"user_id", 800}, {"name", "Grace Auma"}, {"phone_number", "+256 772 000111"},
           {"email", "grace&co?x@example.com"},
           {"user", {{"id", 800}, {"name", "Grace Auma"}, {"user_name", "grace/a"}, {"is_username_public", true}}}};
    // Keys in `extra` replace or add whole top-level values and are not merged deeper. Passing a
    // "user" here would drop the complete default user record, not one of its fields.
    for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
    return j;
}

// The type is written after `shop(extra)` has run, so a "main_business_type" passed in `extra` is
// overwritten. Other extra keys are handed on to the shop record.
Json sportsBusiness(Json extra = Json::object()) {
    Json j = MembersWorld::shop(extra);
    j["main_business_type"] = {{"id", 4}, {"name", "Sports"}, {"slug", "sports"}};
    return j;
}

// Same order as in `sportsBusiness`: the type is set last and wins over `extra`. The two types
// decide which tiles, buttons and tabs the tests below expect.
Json shopBusiness(Json extra = Json::object()) {
    Json j = MembersWorld::shop(extra);
    j["main_business_type"] = {{"id", 2}, {"name", "Shops"}, {"slug", "shops"}};
    return j;
}

// A complete answer of one page without rows. With the current page equal to the last one, a
// paginated list has no further page to ask for, so request counts stay exact.
Json emptyPage() { return {{"data", Json::array()}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", 0}}}}; }

// Sets just the member, leaving the rest of the checker at its defaults. A test that needs an
// operator at the till adds it to the returned copy, as `cashierOperatorOnAManagersDesk` does.
app::PermissionChecker acting(const Json& member) {
    app::PermissionChecker c;
    c.businessUser = MembersWorld::person(member);
    return c;
}

// Pushes the page and waits until it leaves the loading state. Member, non-member and error all
// end the wait, so the caller still has to check which one it got. A null return means that the
// wait ran out while the page was still loading.
NewUserDetailsPage* openPage(MembersWorld& w, int64_t userId = 800) {
    auto page = w.push(new NewUserDetailsPage(userId));
    if (!testsupport::waitUntil([&] { return page->state() != NewUserDetailsPage::State::loading; })) return nullptr;
    return page;
}

// Reads back the first code found in the picture. No code and a code without a raw value both give
// an empty string, so a comparison with the expected text fails plainly instead of dereferencing
// nothing.
QString decoded(const QImage& image) {
    const auto codes = app::BarcodeDecoder::decodeImage(image, true);
    return codes.isEmpty() || !codes[0].rawValue ? QString() : *codes[0].rawValue;
}

// Searches the whole tree below `root`, not just direct children. Without a name the null string
// matches labels of any object name; with one, the returned list also proves how many such labels
// exist, which is why callers compare it with a full list.
QStringList labelTexts(QWidget* root, const QString& name = {}) {
    QStringList out;
    for (QLabel* l : root->findChildren<QLabel*>(name)) out << l->text();
    return out;
}

// Tests that show a page follow one order: build a `MembersWorld`, register its answers, open it
// with a business and a viewer, then push the page. Answers come first because a page starts
// asking as soon as it is up. Qt Test runs the slots in declaration order and feeds a test from
// the slot of the same name ending in `_data`, once per row.
class TestPersonPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test. The registrations let pages be opened by name:
    // `cardAndMenuOpenTheRealPages` relies on the profile page being a real one, while `nonMember`
    // expects a placeholder for the payment flow, which is not registered here.
    void initTestCase() {
        app::UIServices::setAssetsDir(testsupport::builtAssetsDir());
        app::registerUserPages();
        app::registerPicturePages();
        app::registerQrCodePages();
    }
    // Runs after each test and each data row. The queued answers and the log of questions are
    // static, so a leftover answer would reply to a dialog of the next test, and `removal` could
    // no longer take the first logged question as its own.
    void cleanup() {
        app::DialogService::clearAnswers();
        app::DialogService::clearAsked();
    }

    // ---- the records
    void recordsAndThisUser() {
        // An empty list where a nested record belongs reads as none.
        const auto member = app::BusinessUser::fromJson(Json{{"id", 3}, {"role", Json::array()}, {"wallet", Json::array()}});
        QVERIFY(member && !member->role && !member->wallet);
        QVERIFY(!app::Wallet::fromJson(Json{{"currency", Json::array()}})->currency);
        // A list with something in it is not the empty case: the whole member is refused, where
        // dropping just the role would leave a person with fewer rights than the server meant to
        // state.
        QVERIFY(!app::BusinessUser::fromJson(Json{{"id", 3}, {"role", Json::array({1})}}));

        QString error;
        auto none = app::UserModel::readThisUser(answerOf(200, Json{{"user", nullptr}, {"business_user", nullptr}}), &error);
        // Both records null is a readable answer that names nobody: the outer optional is set, its
        // two members are not, and no error is written. The 404 and 500 below give no answer at
        // all, and callers have to keep these two outcomes apart.
        QVERIFY(none && !none->user && !none->businessUser && error.isEmpty());
        QVERIFY(!app::UserModel::readThisUser(answerOf(404, Json{{"message", "No"}}), &error));
        QVERIFY(!app::UserModel::readThisUser(answerOf(500, Json()), &error));
        auto both = app::UserModel::readThisUser(answerOf(200, Json{{"user", {{"id", 800}, {"name", "Grace"}}}, {"business_user", customer()}}), &error);
        QVERIFY(both && both->user && both->user->id == 800 && both->businessUser && both->businessUser->id == 17);
        // Status 200 alone is not enough. This body has a user without an id and no
        // "business_user" key, so the read is refused and the reason is left in `error`.
        QVERIFY(!app::UserModel::readThisUser(answerOf(200, Json{{"user", {{"name", "no id"}}}}), &error));
        QVERIFY(!error.isEmpty());

        // Over the wire, with text ids.
        MembersWorld w;
        w.backend.on("POST", kThisUser, CannedResponse::json({{"user", nullptr}, {"business_user", nullptr}}));
        // The outer optional tells whether the callback has run, the inner one whether it brought
        // an answer. A single level could not tell "still waiting" from "failed", and the wait
        // below would then run to its limit on a failure.
        std::optional<std::optional<app::ThisUserAnswer>> got;
        app::UserModel::getThisUser("800", "7", [&](const auto& r, const auto&) { got = r; });
        QVERIFY(testsupport::waitUntil([&] { return got.has_value(); }));
        QVERIFY(got->has_value());
        // Ordered JSON compares its keys in sequence, so the expected object lists them in the
        // order they are sent. The ids are text here because they were passed as text; the page
        // itself sends numbers, as `pageStates` checks.
        QCOMPARE(w.backend.requestsTo(kThisUser).first().json, Json({{"business_id", "7"}, {"user_id", "800"}}));

        // The stored user survives a restart of the store.
        auto user = app::UserModel::fromJson(Json{{"id", 5}, {"name", "Amina"}, {"email_verified_at", ""}, {"is_admin", "TRUE"}});
        bool saved = false;
        // The flag turns true only when the callback brings no error, so a failed save shows up as
        // a timeout on the next line and not as a wrong value later.
        user->saveToHive([&](const std::optional<QString>& e) { saved = !e; });
        QVERIFY(testsupport::waitUntil([&] { return saved; }));
        // Closing and reopening the store makes the next read come from what was saved, not from
        // what was still held in memory. This has to wait for the save callback, or the user might
        // not be written yet.
        app::PrefsService::close();
        app::PrefsService::init();
        const auto back = app::AuthService::getCurrentUser();
        QVERIFY(back);
        QCOMPARE(back->toJson(), user->toJson());
        // The comparison above would also pass if both sides kept the empty string. This line pins
        // the rule that an empty "email_verified_at" is turned into null, which matters because
        // the profile shows a Verified badge for a filled one.
        QVERIFY(back->toJson()["email_verified_at"].is_null());
    }

    // ---- the tab table
    void tabTable_data() {
        // An empty type leaves the shop record's own type untouched instead of setting one. The
        // tabs are compared as an ordered list, so a row fixes their sequence as well as their
        // presence.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<bool>("wallets");
        QTest::addColumn<QStringList>("tabs");
        const QStringList all{"can_view_payment_history", "can_view_order_history"};
        QTest::newRow("no rights, other type") << "procurement" << "cashier" << QStringList() << true << QStringList{"details"};
        // The role is enough by itself: with no rights listed, a director gets the history tabs
        // and the reports. The cashier in the last row needs "can_generate_reports" for the
        // reports tab.
        QTest::newRow("director without the reports right")
            << "" << "director" << QStringList() << true
            << QStringList{"details", "deposits", "reductions", "order history", "pending orders", "payment history", "reports"};
        // With wallets off, deposits and reductions are gone. The payment right brings "payment
        // history" and, for a shop, "payments initiated"; without the order right there is no
        // order history, no pending orders and no "orders created".
        QTest::newRow("shop, wallets off")
            << "shops" << "cashier" << QStringList{"can_view_payment_history"} << false
            << QStringList{"details", "payment history", "payments initiated"};
        QTest::newRow("restaurant, all")
            << "restaurants" << "sales" << all << true
            << QStringList{"details", "deposits", "reductions", "order history", "pending orders", "payment history",
                           "orders created", "payments initiated"};
        // The role is in capitals to show that its case does not matter. The sports type adds
        // "sessions" straight after the details and "sessions initiated" near the end, where the
        // restaurant row has "orders created" and "payments initiated".
        QTest::newRow("sports manager")
            << "sports" << "MANAGER" << QStringList() << true
            << QStringList{"details", "sessions", "deposits", "reductions", "order history", "pending orders", "payment history",
                           "sessions initiated", "reports"};
        QTest::newRow("reports right") << "" << "cashier" << QStringList{"can_generate_reports"} << true << QStringList{"details", "reports"};
    }
    void tabTable() {
        QFETCH(QString, type);
        QFETCH(QString, role);
        QFETCH(QStringList, rights);
        QFETCH(bool, wallets);
        QFETCH(QStringList, tabs);
        Json b = MembersWorld::shop({{"enable_entity_wallets", wallets}});
        // The type carries just an id and a slug, no name, so the table also holds the tab choice
        // to the slug.
        if (!type.isEmpty()) b["main_business_type"] = {{"id", 1}, {"slug", type.toStdString()}};
        const auto business = app::Business::fromJson(b);
        QVERIFY(business);
        QCOMPARE(pp::tabsFor(pp::tabContextOf(&*business, acting(viewer(role.toUtf8().constData(), rights)))), tabs);
    }

    void cashierOperatorOnAManagersDesk() {
        // At the till the operator's role counts, not that of the member signed in on the device.
        // The manager here would have many tabs and could edit and remove, yet with a cashier
        // operating only the details are left.
        app::PermissionChecker c = acting(viewer("manager"));
        app::PosOperator op;
        op.roleSlug = QStringLiteral("cashier");
        c.posOperator = op;
        c.isInPosMode = true;
        QCOMPARE(pp::tabsFor(pp::tabContextOf(nullptr, c)), QStringList{"details"});
        QVERIFY(!pp::canEditCustomer(c) && !pp::canRemoveCustomer(c));
        op.permissions = QStringList{"can_edit_customers"};
        // The operator was copied into the checker, so a change to `op` has no effect until it is
        // assigned again. The added right opens editing but not removal: the two are separate
        // decisions.
        c.posOperator = op;
        QVERIFY(pp::canEditCustomer(c) && !pp::canRemoveCustomer(c));
    }

    // ---- the page's states and what it asks for
    void pageStates() {
        MembersWorld w;
        int thisUserStatus = 200;
        // The handler looks at `thisUserStatus` when a request arrives, not when it is registered.
        // Changing the variable before opening the next page is thus enough to move from member to
        // non-member to error within one world.
        w.backend.on("POST", kThisUser, [&](const testsupport::RecordedRequest&) {
            if (thisUserStatus == 404) return CannedResponse::json({{"message", "Not a member"}}, 404);
            if (thisUserStatus == 500) return CannedResponse::json({{"message", "Boom"}}, 500);
            return CannedResponse::json({{"user", customer()["user"]}, {"business_user", customer()}});
        });
        w.backend.on("GET", "business_users/17/subscription-status", CannedResponse::json({{"annual_fee", 500000}}));
        w.backend.on("POST", "orders/list", CannedResponse::json(emptyPage()));
        // Needed for the 404 part further down: the non-member view reads the account itself from
        // this path, since the membership answer brings no person.
        w.backend.on("GET", "users/800", CannedResponse::json({{"id", 800}, {"name", "Grace Auma"}}));
        w.open(shopBusiness(), MembersWorld::person(viewer("manager")));

        auto page = openPage(w);
        QVERIFY(page);
        QCOMPARE(page->state(), NewUserDetailsPage::State::member);
        // The page sends both ids as numbers, and the account id 800 rather than the membership id
        // 17, which is not known before this answer arrives.
        QCOMPARE(w.backend.requestsTo(kThisUser).first().json, Json({{"user_id", 800}, {"business_id", 7}}));
        auto view = page->memberView();
        QVERIFY(view->editButton() && view->deleteButton());
        // The status request can go out only after the person has been read, because its path
        // needs the membership id. The fixed pause that follows gives an unwanted extra request
        // time to turn up; its absence cannot be waited for in another way.
        QVERIFY(testsupport::waitUntil([&] { return !w.backend.requestsTo("business_users/17/subscription-status").isEmpty(); }));
        QTest::qWait(100);
        // Opening asks for the person and the status; no tab list yet.
        QStringList paths;
        for (const auto& r : w.backend.requests()) paths << r.apiPath;
        QCOMPARE(paths, (QStringList{kThisUser, "business_users/17/subscription-status"}));
        // A tab's page does not exist until the tab is first shown, so a null page here and the
        // empty request log together prove that the list was not merely built and hidden.
        QVERIFY(!view->tabPage("order history"));
        // The index is looked up by key because the tabs depend on type, role and rights. Keys are
        // lower case, while the text drawn on the tab is upper case.
        const int orders = int(view->tabKeys().indexOf("order history"));
        view->tabWidget()->setCurrentIndex(orders);
        QVERIFY(testsupport::waitUntil([&] { return w.backend.requestsTo("orders/list").size() == 1; }));
        QCOMPARE(view->tabWidget()->tabText(orders), QStringLiteral("ORDER HISTORY"));

        // A reload keeps the view, the tab and no list loads again.
        page->reload();
        QVERIFY(w.backend.waitForRequests(int(w.backend.requests().size()) + 1));
        QVERIFY(testsupport::waitUntil([&] { return w.backend.requestsTo(kThisUser).size() == 2; }));
        QTest::qWait(100);
        // Comparing the pointers proves that the same view was kept. A rebuilt one would start on
        // the first tab again and lose the lists already loaded.
        QCOMPARE(page->memberView(), view);
        QCOMPARE(view->tabWidget()->currentIndex(), orders);
        QCOMPARE(w.backend.requestsTo("orders/list").size(), 1);
        // Same membership, same paid flag: the status is not asked again.
        QCOMPARE(w.backend.requestsTo("business_users/17/subscription-status").size(), 1);
        w.shoot("person_page_shop_orders_tab");
        app::NavigationService::pop(page);

        // A 404 means that the person is no member, which is a normal view with its own content. A
        // 500 says nothing about membership and has to end in the error state.
        thisUserStatus = 404;
        auto nonMember = openPage(w);
        QCOMPARE(nonMember->state(), NewUserDetailsPage::State::nonMember);
        app::NavigationService::pop(nonMember);

        thisUserStatus = 500;
        auto failed = openPage(w);
        QCOMPARE(failed->state(), NewUserDetailsPage::State::error);
        QVERIFY(labelTexts(failed).contains("Error finding user data"));
        auto back = failed->findChild<QPushButton*>("goBackButton");
        QVERIFY(back && back->text() == QStringLiteral("Go Back"));
        // Going back may hide the page or destroy it. The guarded pointer turns null in the second
        // case, so the wait can accept both without touching a deleted widget.
        QPointer<NewUserDetailsPage> gone(failed);
        back->click();
        QVERIFY(testsupport::waitUntil([&] { return !gone || !gone->isVisible(); }));
    }

    // ---- an answer that does not read is the error with Retry, never a person
    void unreadableAnswers_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        const QString unreadable = app::AnswerReader::unreadableText();
        // A missing "business_user" key is unreadable, whereas an explicit null reads as "no
        // membership" in `recordsAndThisUser`. Treating the two alike would show a member as a
        // stranger whenever an answer came back incomplete.
        QTest::newRow("no membership") << QByteArray(R"({"user": {"id": 800}})") << 200 << unreadable;
        QTest::newRow("membership as text") << QByteArray(R"({"business_user": "17"})") << 200 << unreadable;
        QTest::newRow("membership that does not read") << QByteArray(R"({"business_user": {"id": 17, "role": "manager"}})") << 200
                                                       << unreadable;
        // A refusal can arrive with status 200. The server's own message is then shown, as with
        // the 500 below; the general unreadable text is for bodies that hold no usable answer.
        QTest::newRow("success false") << QByteArray(R"({"success": false, "message": "Denied"})") << 200 << "Denied";
        QTest::newRow("not JSON") << QByteArray("<html>") << 200 << unreadable;
        QTest::newRow("server error") << QByteArray(R"({"message": "Boom"})") << 500 << "Boom";
    }
    void unreadableAnswers() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, said);
        MembersWorld w;
        bool readable = false;
        // One handler serves both halves of the test: the row's bad body until `readable` is set,
        // a good member afterwards. The raw body is labelled as JSON even where it is not, so the
        // reader cannot sort it out by content type.
        w.backend.on("POST", kThisUser, [&](const testsupport::RecordedRequest&) {
            if (readable) return CannedResponse::json({{"user", customer()["user"]}, {"business_user", customer()}});
            return CannedResponse::raw(body, status, "application/json");
        });
        w.backend.on("GET", "business_users/17/subscription-status", CannedResponse::json({{"annual_fee", 500000}}));
        w.open(shopBusiness(), MembersWorld::person(viewer("manager")));
        auto page = openPage(w);
        QVERIFY(page);
        QCOMPARE(page->state(), NewUserDetailsPage::State::error);
        // The full list is compared, so the test fails on a second error label as well as on a
        // wrong text.
        QCOMPARE(labelTexts(page, "userDetailsErrorText"), QStringList{said});
        if (QByteArray(QTest::currentDataTag()) == "membership that does not read") w.shoot("person_page_unreadable");
        auto retry = page->findChild<QPushButton*>("retryUserDetails");
        QVERIFY(retry);
        // Has to come before the click, since the handler reads the flag when the new request
        // arrives. The retry works on the same page object, which then moves from error to member.
        readable = true;
        retry->click();
        QVERIFY(testsupport::waitUntil([&] { return page->state() == NewUserDetailsPage::State::member; }));
    }

    // ---- removal
    void removal_data() {
        // `answers` holds the replies to the dialogs in the order they open, where an invalid
        // value stands for a dialog closed without a choice. `deletes` is the number of delete
        // requests expected, and `asked` a part of the second question; it is empty when no second
        // question is required.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("wallet");
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QVariantList>("answers");
        QTest::addColumn<int>("deletes");
        QTest::addColumn<QString>("asked");
        // The balance of -1500 is shown as "UGX 1,500.00": the sign is dropped because the
        // sentence around it tells who owes whom, and the currency code comes from the wallet. In
        // both debt rows the second dialog is closed, so no delete goes out, with or without the
        // right to offset.
        const QByteArray debt = R"({"id":3,"balance":-1500,"currency":{"id":1,"name":"Shilling","code":"UGX","symbol":"USh"}})";
        QTest::newRow("debt, may offset") << 200 << debt << QStringList{"can_edit_customers", "can_manage_customer_wallet_balances"}
                                          << QVariantList{true, QVariant()} << 0 << "UGX 1,500.00";
        QTest::newRow("debt, may not offset") << 200 << debt << QStringList{"can_edit_customers"} << QVariantList{true, QVariant()} << 0
                                              << "UGX 1,500.00";
        // A zero balance and a missing wallet, told by a 404, both mean that nothing is owed
        // either way. The first confirmation is then enough and one delete follows.
        QTest::newRow("zero") << 200 << QByteArray(R"({"id":3,"balance":0})") << QStringList() << QVariantList{true} << 1 << "";
        QTest::newRow("no wallet") << 404 << QByteArray(R"({"message":"No wallet"})") << QStringList() << QVariantList{true} << 1 << "";
        // Credit asks a second time but may be overridden: two agreements lead to one delete. This
        // wallet names no currency, so the amount stands without a code.
        QTest::newRow("credit, delete anyway") << 200 << QByteArray(R"({"id":3,"balance":1500})") << QStringList()
                                               << QVariantList{true, true} << 1 << "You owe this customer some money (1,500.00)";
        QTest::newRow("check failed, keep") << 500 << QByteArray(R"({"message":"down"})") << QStringList() << QVariantList{true, false} << 0
                                            << "Could not check the wallet. Delete anyway?";
        // A refusal told with status 200 is no zero balance.
        QTest::newRow("success false, keep") << 200 << QByteArray(R"({"success":false,"message":"Wallets are busy"})")
                                             << QStringList() << QVariantList{true, false} << 0
                                             << "Could not check the wallet. Delete anyway?";
        // Here the check could not be read, but staff may go on at their own word. Together with
        // the rows above it shows that a failed check leads to a question and neither blocks the
        // removal nor lets it pass silently.
        QTest::newRow("unreadable, delete") << 200 << QByteArray(R"({"name":7})") << QStringList() << QVariantList{true, true} << 1
                                            << "Could not check the wallet. Delete anyway?";
        QTest::newRow("not confirmed") << 200 << QByteArray(R"({"balance":0})") << QStringList() << QVariantList{QVariant()} << 0 << "";
    }
    void removal() {
        QFETCH(int, status);
        QFETCH(QByteArray, wallet);
        QFETCH(QStringList, rights);
        QFETCH(QVariantList, answers);
        QFETCH(int, deletes);
        QFETCH(QString, asked);
        MembersWorld w;
        w.backend.on("POST", kThisUser, CannedResponse::json({{"business_user", customer()}}));
        w.backend.on("POST", kWallet, CannedResponse::raw(wallet, status, "application/json"));
        // The delay keeps the delete request in flight for a while, so the page's behaviour during
        // a running removal is covered and not just its end.
        CannedResponse deleted = CannedResponse::json({{"message", "ok"}});
        deleted.delayMs = 150;
        w.backend.on("POST", kDelete, deleted);
        w.open(shopBusiness(), MembersWorld::person(viewer("manager", rights)));
        auto page = openPage(w);
        // A successful removal closes the page, which may destroy it. The guarded pointer lets the
        // lines at the end ask whether it is still there.
        QPointer<NewUserDetailsPage> alive(page);
        auto view = page->memberView();
        // The answers are queued before the click because a dialog takes its reply when it opens.
        // With the queue filled, no box has to be found and pressed.
        for (const QVariant& a : answers) app::DialogService::setNextAnswer(a);
        view->deleteButton()->click();
        // A second press while the first runs does nothing.
        view->removeCustomer();
        // An empty queue means that the expected questions have been put, not that the work is
        // done. The pause after it is longer than the 150 ms of the delete, so a second, unwanted
        // delete would be counted too.
        QVERIFY(testsupport::waitUntil([&] { return app::DialogService::pendingAnswers() == 0; }));
        QTest::qWait(400);
        QCOMPARE(int(w.backend.requestsTo(kDelete).size()), deletes);
        QStringList texts;
        for (const auto& q : app::DialogService::asked()) texts << q.text;
        QCOMPARE(texts.first(), QStringLiteral("You're about to remove this user from your customers. Are you sure about this?"));
        // The joined questions are printed on failure, since a wrong branch in the wallet check
        // shows best in what was asked.
        if (!asked.isEmpty()) QVERIFY2(texts.size() > 1 && texts.at(1).contains(asked), qPrintable(texts.join(" | ")));
        if (deletes) {
            // Ids go out as text here, and 17 is the membership, not the account: removal ends the
            // tie to this business and leaves the person's account alone.
            QCOMPARE(w.backend.requestsTo(kDelete).first().json,
                     Json({{"business_id", "7"}, {"business_type", "business"}, {"business_user_id", "17"}}));
            QVERIFY(testsupport::waitUntil(
                [&] { return w.toastTexts(app::ToastKind::Success).contains("User deleted successfully"); }));
            QVERIFY(testsupport::waitUntil([&] { return !alive || !alive->isVisible(); }));
        } else if (alive) {
            // When nothing was deleted the running mark has to be released again. If it stayed
            // set, the guard against a second press would block later attempts until the page was
            // reopened.
            QVERIFY(!alive->memberView()->isRemoving());
        }
    }

    void offsetButtonFollowsTheRight() {
        app::Wallet debt;
        debt.balance = -1500;
        // The amount is shown without its sign, with grouped thousands and two decimals, so
        // -1234567.5 becomes "1,234,567.50". No currency is set on this wallet, so no code stands
        // before it.
        QCOMPARE(pp::formatBalance(debt), QStringLiteral("1,500.00"));
        debt.balance = -1234567.5;
        QCOMPARE(pp::formatBalance(debt), QStringLiteral("1,234,567.50"));
        // Offsetting a debt hangs on its own right. A cashier who may edit customers still may not
        // change what they owe.
        QVERIFY(pp::canOffsetDebt(acting(viewer("cashier", {"can_manage_customer_wallet_balances"}))));
        QVERIFY(!pp::canOffsetDebt(acting(viewer("cashier", {"can_edit_customers"}))));
        // A cashier who may edit sees no delete button.
        MembersWorld w;
        w.backend.on("POST", kThisUser, CannedResponse::json({{"business_user", customer()}}));
        w.open(shopBusiness(), MembersWorld::person(viewer("cashier", {"can_edit_customers"})));
        auto page = openPage(w);
        QVERIFY(page->memberView()->editButton());
        QVERIFY(!page->memberView()->deleteButton());
    }

    void removalDialogsScreens() {
        MembersWorld w;
        w.backend.on("POST", kThisUser, CannedResponse::json({{"business_user", customer()}}));
        w.backend.on("POST", kWallet, CannedResponse::json({{"id", 3}, {"balance", -1500}, {"currency", {{"id", 1}, {"name", "Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}}}));
        w.open(shopBusiness(), MembersWorld::person(viewer("manager")));
        auto page = openPage(w);
        // No answers are queued in this test, so the real dialog boxes appear and can be captured
        // and pressed, unlike in `removal`.
        page->memberView()->deleteButton()->click();
        QTest::qWait(60);
        w.shoot("person_removal_confirm");
        auto box = w.root->findChild<app::CustomDialogBox*>();
        QVERIFY(box && box->actionButton());
        box->actionButton()->click();
        // The second box opens only after the wallet answer has come. All boxes are searched by
        // their text because the first one may still be in the tree when the next appears.
        QVERIFY(testsupport::waitUntil([&] {
            for (auto* b : w.root->findChildren<app::CustomDialogBox*>())
                if (b->messageText().contains("UGX 1,500.00")) return true;
            return false;
        }));
        w.shoot("person_removal_debt");
    }

    // ---- the details tab
    void progressTable_data() {
        // The colour is carried as an int because the columns hold plain types that Qt Test can
        // store and print by itself.
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("fee");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<int>("colour");
        // The text is rounded but the colour goes by the exact share: 248 of 500 is 0.496, which
        // reads "50%" and is still red, while 250 of 500 is 0.5 and turns orange. Rounding first
        // would give both the same colour.
        QTest::newRow("0.496") << 248.0 << 500.0 << "50%" << int(pp::ProgressColour::red);
        QTest::newRow("0.5") << 250.0 << 500.0 << "50%" << int(pp::ProgressColour::orange);
        QTest::newRow("1.0") << 500.0 << 500.0 << "100%" << int(pp::ProgressColour::green);
        // The share is kept between 0 and 1: 700 of 500 would be 140% and is shown as 100%, and
        // the negative payment in the next row as 0%.
        QTest::newRow("above") << 700.0 << 500.0 << "100%" << int(pp::ProgressColour::green);
        QTest::newRow("negative") << -50.0 << 500.0 << "0%" << int(pp::ProgressColour::red);
    }
    void progressTable() {
        QFETCH(double, paid);
        QFETCH(double, fee);
        QFETCH(QString, percent);
        QFETCH(int, colour);
        pp::SubscriptionStatus s;
        s.amountPaid = paid;
        s.annualFee = fee;
        const auto p = pp::progressOf(s);
        QVERIFY(p);
        // The separator is part of the comparison, so the percentage has to end there and cannot
        // match as the start of a longer figure.
        QVERIFY(p->text.startsWith(percent + QStringLiteral(" \u2014")));
        QCOMPARE(int(p->colour), colour);
    }

    void subscriptionAnswer() {
        // Amounts may come as text or as numbers: "500000" and 300000 give 0.6, hence "60%". The
        // paid flag is stricter: the number 1 does not count as paid, while a true value does, as
        // the case further down shows.
        const auto s = pp::SubscriptionStatus::fromAnswer(Json{{"annual_fee", "500000"}, {"amount_paid_this_year", 300000},
                                                               {"remaining_balance", 200000}, {"is_fully_paid", 1}});
        QVERIFY(!s.isFullyPaid);
        QCOMPARE(s.currencyCode, QString());  // none named: no made-up code
        const auto p = pp::progressOf(s);
        QCOMPARE(p->text, QStringLiteral("60% \u2014 300,000 / 500,000"));
        QCOMPARE(p->remaining, QStringLiteral("200,000 remaining"));
        // There is no progress to show when the fee is zero, which would leave nothing to divide
        // by, or when the year is fully paid. A remaining balance of 0 keeps the progress but
        // leaves its "remaining" line empty.
        QVERIFY(!pp::progressOf(pp::SubscriptionStatus::fromAnswer(Json{{"annual_fee", 0}})));
        QVERIFY(!pp::progressOf(pp::SubscriptionStatus::fromAnswer(Json{{"annual_fee", 5}, {"is_fully_paid", true}})));
        QVERIFY(pp::progressOf(pp::SubscriptionStatus::fromAnswer(Json{{"annual_fee", 5}, {"remaining_balance", 0}}))->remaining.isEmpty());
        bool expired = false;
        const QDateTime now = QDateTime::currentDateTime();
        // A plain date counts from its start, so a subscription that ends today has already
        // expired now. With a time of day, as in the next line, the exact moment decides, and an
        // hour ahead is still valid.
        QVERIFY(pp::expiryLine(now.date().toString(Qt::ISODate), now, &expired).startsWith("Expired ") && expired);
        QVERIFY(pp::expiryLine(now.addSecs(3600).toString(Qt::ISODate), now.addSecs(-1), &expired).startsWith("Valid until "));
        // The flag argument can be left out, and a missing date gives an empty line rather than a
        // claim in either direction.
        QVERIFY(pp::expiryLine(std::nullopt, now).isEmpty());
    }

    // A failed subscription-status read says why beside Retry, never silence.
    void subscriptionStatusFailureIsShown() {
        MembersWorld w;
        const Json fee{{"is_annual_subscription_paid", false}, {"annual_subscription_expires", "2030-01-01"}};
        // The person read succeeds and just the status read fails. The page thus stays in the
        // member state, and the failure has to be told inside the details tab.
        w.backend.on("POST", kThisUser, CannedResponse::json({{"business_user", customer({{"fee_status", fee}})}}));
        w.backend.on("GET", "business_users/17/subscription-status",
                     CannedResponse::json({{"message", "Subscriptions are being recalculated"}}, 503));
        w.open(sportsBusiness(), MembersWorld::person(viewer("manager")));
        auto page = openPage(w);
        auto details = page->memberView()->details();
        QVERIFY(details);
        QVERIFY(testsupport::waitUntil([&] { return !details->subscriptionError().isEmpty(); }));
        // The stored error can be set before the widgets have followed. One more turn of the event
        // loop lets queued work run before the labels are read.
        QCoreApplication::processEvents();
        QCOMPARE(labelTexts(details, "subscriptionStatusFailed"),
                 QStringList{"Subscription status could not be loaded: Subscriptions are being recalculated"});
        QVERIFY(!details->subscription());
        // Registering the path again replaces the earlier 503, and it has to happen before the
        // click so that the retry meets the good answer.
        w.backend.on("GET", "business_users/17/subscription-status",
                     CannedResponse::json({{"annual_fee", 500000}, {"amount_paid_this_year", 500000}, {"currency", {{"code", "UGX"}}}}));
        auto retry = details->findChild<QPushButton*>("subscriptionStatusRetry");
        QVERIFY(retry);
        retry->click();
        QVERIFY(testsupport::waitUntil([&] { return details->subscription().has_value(); }));
        QCoreApplication::processEvents();
        QVERIFY(details->subscriptionError().isEmpty());
        // After a good read the old error has to leave the screen as well as the stored text, or
        // staff would see the progress and the failure side by side.
        QVERIFY(labelTexts(details, "subscriptionStatusFailed").isEmpty());
    }

    void sportsDetails() {
        MembersWorld w;
        testsupport::FakeChannel* launcher = nullptr;
        embedding::MessengerHub hub;
        // The messenger is set for the whole program, so it has to be in place before a link is
        // opened. The app's end and the native end are joined by the hub, and the fake launcher on
        // the native end records what the app asks the system to open.
        app::setPlatformMessenger(hub.appEnd());
        testsupport::FakeChannel links(hub.nativeEnd(), embedding::channels::kLinkLauncher);
        links.on("launch", testsupport::FakeAnswer::ok(embedding::EncodableValue(true)));
        launcher = &links;
        // The fee is unpaid but non-member access is running, so the tab offers to remove the
        // grace period and not to grant one. Both tiles at once would contradict each other.
        const Json fee{{"is_annual_subscription_paid", false}, {"has_non_member_access", true},
                       {"non_member_access_expires", "2030-05-01T10:00:00Z"}, {"annual_subscription_expires", "2030-01-01"},
                       {"is_green_fees_paid_today", true}};
        w.backend.on("POST", kThisUser, CannedResponse::json({{"business_user", customer({{"fee_status", fee}})}}));
        w.backend.on("GET", "business_users/17/subscription-status",
                     CannedResponse::json({{"annual_fee", 500000}, {"amount_paid_this_year", "300000"}, {"remaining_balance", 200000},
                                           {"currency", {{"code", "UGX"}}}}));
        // Both grace requests are refused with the same status, so the difference checked at the
        // end lies in how the page treats the two and not in what the server said.
        w.backend.on("DELETE", "business_users/17/grace-period", CannedResponse::json({{"message", "Refused"}}, 422));
        w.backend.on("POST", "business_users/17/set-grace-period", CannedResponse::json({{"message", "No"}}, 422));
        w.open(sportsBusiness(), MembersWorld::person(viewer("manager")));
        auto page = openPage(w);
        auto details = page->memberView()->details();
        QVERIFY(details);
        QVERIFY(testsupport::waitUntil([&] { return details->subscription().has_value(); }));
        QCoreApplication::processEvents();
        QVERIFY(labelTexts(details, "subscriptionProgressText").contains(QStringLiteral("60% \u2014 UGX 300,000 / 500,000")));
        QVERIFY(details->findChild<QPushButton*>("removeGraceTile"));
        // The tab's own grace label, not the member card's.
        const QDate graceEnd = QDateTime::fromString("2030-05-01T10:00:00Z", Qt::ISODate).toLocalTime().date();
        QCOMPARE(details->findChild<QPushButton*>("removeGraceTile")->text(),
                 "Grace until " + QLocale(QLocale::English).toString(graceEnd, "MMM d") + "\nTap to Remove");
        // A date that cannot be read still means that grace was given, so the label falls back to
        // a text without a day.
        app::FeeStatus unreadable;
        unreadable.nonMemberAccessExpires = "soon";
        QCOMPARE(app::CustomerDetails::gracePeriodLabel(unreadable), QString("Grace Active"));
        // The copy buttons draw their icon (the fonts have no copy sign).
        for (auto copy : details->findChildren<QToolButton*>("copyButton")) QVERIFY(!copy->icon().isNull() && copy->text().isEmpty());
        // The sports member has fee details in place of the shop's order button, although the
        // viewer is a manager in both cases; `shopDetailsAndGuide` checks the opposite.
        QVERIFY(!details->findChild<QPushButton*>("grantGraceTile"));
        QVERIFY(!details->findChild<QPushButton*>("newOrderButton"));
        QVERIFY(details->findChild<QWidget*>("feeStatusBox"));
        w.shoot("person_page_sports_member");

        // The card code, read back from the page.
        details->showQrCode();
        QVERIFY(testsupport::waitUntil([&] { return w.root->findChild<app::QRCodeDisplayPage*>() != nullptr; }));
        auto qr = w.root->findChild<app::QRCodeDisplayPage*>();
        QTest::qWait(50);
        // The slash in the user name has to appear as %2F. Left as it is, it would split the name
        // into two path parts and the code would lead to another place.
        QCOMPARE(decoded(qr->card()->captureCard(3)), QStringLiteral("korvo.example/my/grace%2Fa"));
        app::NavigationService::pop(qr);
        QCoreApplication::processEvents();

        // The mail link keeps the address's "&" and "?" inside it.
        details->mailTo(QStringLiteral("grace&co?x@example.com"));
        details->call(QStringLiteral("+256 772 000111"));
        // Links leave through a channel, so the calls are waited for and then read in the order
        // they were made: mail first, phone second.
        QVERIFY(testsupport::waitUntil([&] { return launcher->callCount("launch") == 2; }));
        const auto url = [&](int i) { return QString::fromStdString(*launcher->calls()[i].arguments.getIf<std::string>()); };
        // Unescaped, the "?" would begin the subject part too early and the "&" would cut the
        // address short. The "@" stays readable, and the spaces in the subject become %20.
        QCOMPARE(url(0), QStringLiteral("mailto:grace%26co%3Fx@example.com?subject=Your%20account%20on%20Devid%20Avererud%20Adurave&body=Hello."));
        QCOMPARE(url(1), QStringLiteral("tel:+256%20772%20000111"));

        // A refused removal still reloads; a refused grant does not.
        const int before = int(w.backend.requestsTo(kThisUser).size());
        app::DialogService::setNextAnswer(true);
        details->removeGracePeriod();
        QVERIFY(testsupport::waitUntil([&] { return int(w.backend.requestsTo(kThisUser).size()) == before + 1; }));
        // The grant dialog answers with a date, not with yes or no, so the queued value has to be
        // a `QDate`.
        app::DialogService::setNextAnswer(QDate::currentDate().addDays(7));
        details->grantGracePeriod();
        QVERIFY(testsupport::waitUntil([&] { return !w.backend.requestsTo("business_users/17/set-grace-period").isEmpty(); }));
        QTest::qWait(200);
        QCOMPARE(int(w.backend.requestsTo(kThisUser).size()), before + 1);
        // The hub is local to this test while the messenger setting outlives it. Without this
        // reset, later tests would send through an object that no longer exists.
        app::setPlatformMessenger(nullptr);
    }

    void shopDetailsAndGuide() {
        MembersWorld w;
        w.backend.on("POST", kThisUser, CannedResponse::json({{"business_user", customer({{"is_franchise_member", true},
            {"referees", Json::array({{{"name", "Okello"}, {"phone_number", "0772 111222"}, {"email", " "}}})}})}}));
        w.open(shopBusiness({{"enable_entity_wallets", true}}), MembersWorld::person(viewer("manager")));
        auto page = openPage(w);
        auto details = page->memberView()->details();
        QVERIFY(details->findChild<QPushButton*>("newOrderButton"));
        QVERIFY(details->findChild<QPushButton*>("showQrCodeButton"));
        QVERIFY(details->findChild<QWidget*>("franchiseBanner"));
        QVERIFY(details->findChild<QWidget*>("walletCardSlot"));
        // The sports tiles depend on the business type and are absent here, just as the order
        // button is absent for the sports member.
        QVERIFY(!details->findChild<QWidget*>("sportsTiles"));
        auto guide = details->findChild<app::KorvoAppGuideSection*>();
        // The header takes the first word of the customer's name, so "Grace Auma" is addressed as
        // "Grace".
        QCOMPARE(guide->headerText(), QStringLiteral("Help Grace set up the Korvo App"));
        guide->toggle();
        QCOMPARE(guide->subtitleText(), QStringLiteral("Tap to hide setup instructions"));
        w.shoot("person_page_shop_customer");
        guide->toggle();
        QCOMPARE(guide->subtitleText(), QStringLiteral("Tap to view setup instructions"));
        // The first word is what stands before the first space. " Ann" begins with one, so the
        // word is empty and the header keeps two spaces in a row; the name is not trimmed.
        QCOMPARE(pp::guideHeader(pp::firstWord(" Ann")), QStringLiteral("Help  set up the Korvo App"));
        QCOMPARE(pp::firstWord("No name"), QStringLiteral("No"));

        // A director sees no order button; wallets off: no wallet card.
        MembersWorld d;
        d.backend.on("POST", kThisUser, CannedResponse::json({{"business_user", customer()}}));
        d.open(shopBusiness({{"enable_entity_wallets", false}}), MembersWorld::person(viewer("director")));
        auto dp = openPage(d);
        QVERIFY(!dp->memberView()->details()->findChild<QPushButton*>("newOrderButton"));
        QVERIFY(!dp->memberView()->details()->findChild<QWidget*>("walletCardSlot"));
        // A director may see many tabs and still has no edit button here, so wide viewing rights
        // do not bring the right to change a customer.
        QVERIFY(!dp->memberView()->editButton());
    }

    // ---- the non-member view and the sessions tab
    void nonMember() {
        MembersWorld w;
        // The 404 answers for whichever person is asked about. Who they are comes from the
        // separate account reads below, one that works and one that fails.
        w.backend.on("POST", kThisUser, CannedResponse::json({{"message", "No"}}, 404));
        w.backend.on("GET", "users/810", CannedResponse::json({{"id", 810}, {"name", "Peter Okot Jr"}, {"username", "pokot"},
                                                               {"email", "peter@example.com"}, {"phone_number", "+256700111222"}}));
        w.backend.on("GET", "users/811", CannedResponse::json({{"message", "gone"}}, 500));
        w.open(sportsBusiness(), MembersWorld::person(viewer("receptionist", {"can_create_members"})));
        auto page = openPage(w, 810);
        auto view = page->nonMemberView();
        // The page leaves its loading state once membership is settled, but the view then loads
        // the account by itself. The button carries the person's first name, so it cannot be
        // checked before this second wait.
        QVERIFY(view && testsupport::waitUntil([&] { return !view->isLoading(); }));
        QVERIFY(view->addButton());
        QCOMPARE(view->addButton()->text(), QStringLiteral("Add Peter to Kampala Golf Club"));
        w.shoot("person_page_non_member");
        view->addPerson();
        // The payment flow has no registered page in this program, so a placeholder opens in its
        // place. Its page name proves where the button leads.
        QVERIFY(testsupport::waitUntil([&] {
            auto p = w.root->findChildren<app::PlaceholderPage*>();
            return !p.isEmpty() && p.last()->pageName() == QString::fromLatin1(app::pages::kAddMemberPaymentFlow);
        }));
        // The placeholder lies on top and is closed first, then the page under it, so the next
        // part starts from a clear stack.
        app::NavigationService::pop(w.root->findChildren<app::PlaceholderPage*>().last());
        app::NavigationService::pop(page);
        QCoreApplication::processEvents();

        // A failed read is no unknown person: its message with Retry, and
        // nobody to add until the account is read.
        auto unknown = openPage(w, 811)->nonMemberView();
        QVERIFY(testsupport::waitUntil([&] { return !unknown->isLoading(); }));
        QVERIFY(!unknown->addButton());
        QCOMPARE(labelTexts(unknown, "errorText"), QStringList{"gone"});
        w.backend.on("GET", "users/811", CannedResponse::json({{"id", 811}, {"name", "Sam Okello"}}));
        auto retry = unknown->findChild<QPushButton*>("retryButton");
        QVERIFY(retry && retry->isVisible());
        retry->click();
        QVERIFY(testsupport::waitUntil([&] { return unknown->addButton() != nullptr; }));
        QCOMPARE(unknown->addButton()->text(), QStringLiteral("Add Sam to Kampala Golf Club"));

        MembersWorld n;
        n.backend.on("POST", kThisUser, CannedResponse::json({{"message", "No"}}, 404));
        n.backend.on("GET", "users/810", CannedResponse::json({{"id", 810}, {"name", "Peter"}}));
        n.open(shopBusiness(), MembersWorld::person(viewer("cashier")));
        auto refused = openPage(n, 810)->nonMemberView();
        QVERIFY(testsupport::waitUntil([&] { return !refused->isLoading(); }));
        // Without "can_create_members" the person is still read and shown, but a notice stands
        // where the button would be.
        QVERIFY(!refused->addButton());
        QVERIFY(labelTexts(refused, "notPermittedNotice").first().contains("You're not permitted to add members"));
    }

    void sessionsTab() {
        // The flag chooses between two questions about the same person: sessions they took part
        // in, by "user_id", and sessions they started, by "created_by_user_id". Sending both would
        // narrow the list to sessions that are both at once.
        QCOMPARE(app::CustomerGamingSessionsTab::requestParams(7, 800, false), Json({{"business_id", "7"}, {"user_id", "800"}}));
        QCOMPARE(app::CustomerGamingSessionsTab::requestParams(7, 800, true), Json({{"business_id", "7"}, {"created_by_user_id", "800"}}));
        MembersWorld w;
        w.backend.on("GET", "gaming_sessions", [](const testsupport::RecordedRequest& r) {
            const int page = r.query.queryItemValue("page").toInt();
            Json rows = Json::array();
            // Page 1 brings 16 rows, the page size asked for, and page 2 the last 3, which adds up
            // to the total of 19. Ids begin at 100 and 200, so rows of the two pages cannot
            // collide.
            for (int i = 0; i < (page == 1 ? 16 : 3); ++i)
                rows.push_back({{"id", page * 100 + i}, {"user", {{"name", "Grace Auma"}}}, {"is_member", "TRUE"},
                                {"is_green_fees_paid", 1}, {"created_at", "2025-03-04T09:05:00"}});
            if (page == 1) rows[0] = "not a session";  // keeps its place and says so
            return CannedResponse::json({{"data", rows}, {"meta", {{"current_page", page}, {"last_page", 2}, {"total", 19}}}});
        });
        w.open(sportsBusiness(), MembersWorld::person(viewer("manager")));
        auto tab = w.push(new app::CustomerGamingSessionsTab(800, false));
        QVERIFY(tab->list());
        QVERIFY(testsupport::waitUntil([&] { return !w.backend.requestsTo("gaming_sessions").isEmpty(); }));
        const auto first = w.backend.requestsTo("gaming_sessions").first();
        QCOMPARE(first.query.queryItemValue("user_id"), QStringLiteral("800"));
        QCOMPARE(first.query.queryItemValue("per_page"), QStringLiteral("16"));
        // The tab was built for sessions the person took part in, so the other filter has to be
        // absent altogether, not just empty.
        QVERIFY(!first.query.hasQueryItem("created_by_user_id"));
        QVERIFY(testsupport::waitUntil([&] { return !tab->findChildren<app::SingleGamingSessionWidget*>().isEmpty(); }));
        // One broken row costs one place and not the whole list. Skipping it silently would leave
        // 15 rows where the server counted 16.
        QCOMPARE(tab->findChildren<QLabel*>("unreadableSession").size(), 1);
        const auto s = app::GamingSessionModel::fromJson(Json{{"id", "15"}, {"user", {{"name", "Grace Auma"}}}, {"is_member", "TRUE"},
                                                              {"created_at", "2025-03-04T09:05:00"}});
        QVERIFY(s && s->id == 15 && *s->userName == QStringLiteral("Grace Auma") && s->isMember);
        // The stamp names no zone, so its hour is shown as written: 09:05 becomes "9:05 AM"
        // without the leading zero.
        QCOMPARE(app::SingleGamingSessionWidget::timeText(*s), QStringLiteral("9:05 AM"));
    }

    // Not a timed test: the figures go to the log for the record.
    void openingFigures() {
        // Runs once with a manager, who has many tabs, and once with a cashier without rights, who
        // has few. If hidden tabs loaded on opening, the first run would send clearly more
        // requests than the second.
        for (const bool everyTab : {true, false}) {
            MembersWorld w;
            // Paths without an answer of their own get a slow empty page. An unexpected request is
            // thus counted like the others instead of failing and changing the page's course.
            w.backend.setFallback([](const testsupport::RecordedRequest&) {
                CannedResponse c = CannedResponse::json(emptyPage());
                c.delayMs = 300;
                return c;
            });
            CannedResponse person = CannedResponse::json({{"business_user", customer()}});
            person.delayMs = 300;
            w.backend.on("POST", kThisUser, person);
            w.open(shopBusiness(), MembersWorld::person(everyTab ? viewer("manager") : viewer("cashier")));
            QElapsedTimer clock;
            clock.start();
            auto page = openPage(w);
            QVERIFY(page && page->state() == NewUserDetailsPage::State::member);
            // Painting is forced here so that it falls inside the measured time; a queued repaint
            // would come after the clock is read.
            page->repaint();
            const qint64 ms = clock.elapsed();
            const int sent = int(w.backend.requests().size());
            qInfo().noquote() << QStringLiteral("person page, %1 tabs: %2 requests before the first paint, %3 ms")
                                     .arg(page->memberView()->tabKeys().size()).arg(sent).arg(ms);
            // The limit is the person and the status, whatever the number of tabs. This count is
            // the part that can fail, while the milliseconds are just logged, as they vary from
            // machine to machine.
            QVERIFY(sent <= 2);
        }
    }

    // ---- reachability
    void cardAndMenuOpenTheRealPages() {
        MembersWorld w;
        w.backend.on("POST", "business_users/list", CannedResponse::json({{"data", Json::array({customer()})},
                                                                          {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", 1}}}}));
        w.backend.on("POST", kThisUser, CannedResponse::json({{"business_user", customer()}}));
        w.open(shopBusiness(), MembersWorld::person(viewer("manager")));
        app::AllBusinessUsersView::Params p;
        p.customersOnly = true;
        auto list = w.push(new app::AllBusinessUsersView(p));
        QVERIFY(testsupport::waitUntil([&] { return !list->findChildren<app::SingleBusinessUser*>().isEmpty(); }));
        auto card = list->findChildren<app::SingleBusinessUser*>().first();
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(testsupport::waitUntil([&] { return w.root->findChild<NewUserDetailsPage*>() != nullptr; }));
        // The card holds a membership with id 17, yet the page has to be opened with the account
        // id 800. Passing the wrong one would look up another person.
        QCOMPARE(w.root->findChild<NewUserDetailsPage*>()->userId(), int64_t(800));
        QVERIFY(!qobject_cast<app::PlaceholderPage*>(app::PageFactory::create(app::pages::kUserProfilePage)));
    }

    // ---- the own profile
    void profilePage() {
        MembersWorld w;
        auto user = app::UserModel::fromJson(Json{{"id", 5}, {"name", "amina Nabirye"}, {"phone_number", "772000111"},
                                                  {"email", "amina@example.com"}, {"is_admin", true}, {"is_agent", 1},
                                                  {"email_verified_at", "2024-01-01T00:00:00Z"}, {"gender", "female"}});
        bool saved = false;
        // The page is built without arguments and shows the stored user, so the save has to be
        // finished before the page is pushed.
        user->saveToHive([&](const auto&) { saved = true; });
        QVERIFY(testsupport::waitUntil([&] { return saved; }));
        w.open(shopBusiness(), MembersWorld::person(viewer("manager")));
        auto page = w.push(new app::UserProfilePage);
        // Flags may come as true or as 1. The badges keep a fixed order, and a filled verification
        // date is what brings the last of them.
        QCOMPARE(page->badges(), (QStringList{"Admin", "Agent", "Verified"}));
        // The name is stored with a small first letter, and the avatar shows it as a capital.
        QVERIFY(page->findChild<QLabel*>("profileAvatar")->property("letter").toString() == "A");
        bool phoneRow = false;
        // The space before the number is part of the expected value, so trimming the row's text
        // would make this search fail.
        for (QWidget* r : page->findChildren<QWidget*>("profileInfoRow"))
            if (r->property("value").toString() == " 772000111") phoneRow = true;
        QVERIFY(phoneRow);
        w.shoot("own_profile");

        auto plain = app::UserModel::fromJson(Json{{"id", 6}, {"name", "Bo"}});
        QVERIFY(pp::profileBadges(*plain).isEmpty());
        // No value means that the name is accepted. The limit itself is allowed and one character
        // more is not; a name made of blanks counts as missing.
        QVERIFY(!pp::validateProfileName(QString(255, 'a')));
        QCOMPARE(pp::validateProfileName(QString(256, 'a')).value_or(QString()), QStringLiteral("Name must be 255 characters or less"));
        QCOMPARE(pp::validateProfileName("   ").value_or(QString()), QStringLiteral("Please enter your name"));
    }

    void profileForm() {
        MembersWorld w;
        testsupport::FakeCloud cloud;
        testsupport::FakeStorage storage{&cloud};
        // Both fake services are started before the harness is given options made from them, and
        // the user is signed in before a form is opened, because the form uploads through the
        // harness's storage.
        cloud.start();
        storage.start();
        cloud.addCustomToken("good-token", "uid-7");
        testsupport::CloudHarness harness;
        harness.initialize(testsupport::fakeOptions(cloud, storage, 50));
        harness.signIn("good-token");
        auto user = app::UserModel::fromJson(Json{{"id", 5}, {"name", "Amina"}, {"profile_image", "https://img.example/a.jpg"}});
        bool saved = false;
        user->saveToHive([&](const auto&) { saved = true; });
        QVERIFY(testsupport::waitUntil([&] { return saved; }));
        CannedResponse answer = CannedResponse::json({{"message", "ok"}, {"user", {{"id", 5}, {"name", "Amina K"}, {"gender", "male"}}}});
        // The delay keeps the first save running while the repeated presses further down arrive.
        answer.delayMs = 150;
        w.backend.on("PUT", "user/profile", answer);
        w.open(shopBusiness(), MembersWorld::person(viewer("manager")));

        auto form = w.push(new app::EditProfileView(harness.storage()));
        // The stored user has no gender, so the form begins with "male" selected. That default is
        // also what the request carries later if it is not changed.
        QCOMPARE(form->selectedGender(), QStringLiteral("male"));
        QVERIFY(!form->hasContactSection());
        w.shoot("own_profile_form");
        // Nothing changed: nothing sent, closed without a result.
        QVariant result = QStringLiteral("unset");
        {
            auto unchanged = w.push(new app::EditProfileView(harness.storage()), [&](const QVariant& r) { result = r; });
            unchanged->handleSubmit();
            QVERIFY(testsupport::waitUntil([&] { return result != QVariant(QStringLiteral("unset")); }));
            QVERIFY(!result.isValid());
        }
        form->nameField()->setText(QString(256, 'a'));
        form->handleSubmit();
        // The check happens before anything is sent, and the message stays at the field. The form
        // remains open, so the same one is used for the failed upload next.
        QCOMPARE(form->nameError(), QStringLiteral("Name must be 255 characters or less"));

        // A failed upload sends no PUT and keeps the photo.
        const QString png = w.env.root() + "/face.png";
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(png, "PNG"));
        // The function decides for each upload whether it fails, and this one fails them all.
        // Clearing it further down lets uploads through again.
        storage.setUploadFailure([](int, const QString&) { return true; });
        form->nameField()->setText("  Amina K  ");
        form->setPhotos({app::ImageValue(app::LocalFile{png})});
        form->handleSubmit();
        QVERIFY(testsupport::waitUntil([&] { return !form->isBusy(); }));
        QVERIFY(w.toastTexts(app::ToastKind::Error).contains("Error uploading profile picture. Please try again"));
        QTest::qWait(100);
        // The photo goes up before the profile is sent. If the request went out in spite of the
        // failure, the new name would be saved without the picture the user had chosen.
        QVERIFY(w.backend.requestsTo("user/profile").isEmpty());
        QCOMPARE(*app::AuthService::getCurrentUser()->profileImage, QStringLiteral("https://img.example/a.jpg"));

        // Three quick presses: one upload keeping ".png", one PUT, the new name stored.
        storage.setUploadFailure({});
        QVariant closed;
        // The first form is closed and a new one opened, so the success case starts without
        // anything left over from the failed attempt.
        app::NavigationService::pop(form);
        auto again = w.push(new app::EditProfileView(harness.storage()), [&](const QVariant& r) { closed = r; });
        again->nameField()->setText("  Amina K  ");
        again->setPhotos({app::ImageValue(app::LocalFile{png})});
        // Two direct calls and a press of the button show that the guard lies in the submit itself
        // and not just in a disabled button.
        again->handleSubmit();
        again->handleSubmit();
        QTest::mouseClick(again->saveButton(), Qt::LeftButton);
        // A saved form closes with true, while the unchanged one above closed with no value.
        // Callers can use this to decide whether to refresh.
        QVERIFY(testsupport::waitUntil([&] { return closed.toBool(); }));
        QCOMPARE(w.backend.requestsTo("user/profile").size(), 1);
        // One object in total also shows that the earlier failed upload left nothing behind.
        QCOMPARE(storage.objectNames().size(), 1);
        QVERIFY(storage.objectNames().first().startsWith("user_data_profile_images/"));
        QVERIFY(storage.objectNames().first().endsWith(".png"));
        const Json body = w.backend.requestsTo("user/profile").first().json;
        // The blanks typed around the name are removed before sending. The gender goes along
        // although it was never touched.
        QCOMPARE(body["name"], Json("Amina K"));
        QCOMPARE(body["gender"], Json("male"));
        QVERIFY(body["provided_profile_image"].is_string());
        // The stored user has to follow a successful save, or other pages would show the old name
        // until the next sign-in.
        QCOMPARE(app::AuthService::getCurrentUser()->name, QStringLiteral("Amina K"));
    }
};

// The test class is declared in this source file and not in a header, so its generated meta-object
// code is included at the very end, after the class is complete.
TAVU_TEST_MAIN(TestPersonPage)

}  // namespace test_person_page

#include "test_person_page.moc"
