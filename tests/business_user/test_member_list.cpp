// "My People" as front-desk staff meet it, against the fake back end: the
// list bodies of the tabs, sorts and pickers, removal and its reload, who
// sees which actions and the add button, the card's wallet line, grace
// period and QR link, and screenshots of the list and a card.

#include "business_user/members_world.h"

#include "business_user/ui/shared/single_business_user.h"
#include "business_user/ui/all_business_users_view.h"
#include "business_user/ui/single_business_users_page.h"
#include "currency/currency_model.h"
#include "pagination/ui/paginate_laravel.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/fake_channels.h"
#include "wallet/models/wallet.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace test_member_list {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using testsupport::MembersWorld;

// Used both to register the canned reply and to look up what was sent, so the two cannot drift
// apart.
const QString kList = QStringLiteral("business_users/list");

// Wraps the entries as a paginated reply that is complete in one page. Two entries give total 2
// with current_page and last_page both 1.
Json page(const Json& data) {
    return {{"data", data}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", data.size()}}}};
}

// Builds a member whose record id and user id differ, so a mix-up shows: id 5 belongs to user 105.
// The user name holds a slash on purpose for the QR link check, and the balance 1234.5 needs both
// grouping and padding when shown.
Json personJson(int id, const char* name, const char* role, Json extra = Json::object()) {
    Json j{{"id", id}, {"user_id", id + 100}, {"name", name}, {"phone_number", "+256772000111"},
           {"role", {{"id", 1}, {"name", role}, {"slug", role}}},
           {"user", {{"id", id + 100}, {"name", name}, {"email", "x@example.com"}, {"user_name", "ann/k"}, {"is_username_public", true}}},
           {"wallet", {{"id", 3}, {"balance", 1234.5}, {"currency", {{"id", 1}, {"name", "Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}}}}};
    // Replaces whole top-level values and does not merge into them: an extra "wallet" would drop
    // the currency unless it brings its own.
    for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
    return j;
}

// Builds the person who looks at the list, as opposed to those on the cards. The default id 41 is
// what the gates test uses to make a card the viewer's own. Permission ids only count up from 1;
// the slugs carry the rights.
Json memberWithRights(const char* role, const QStringList& rights, int id = 41) {
    Json perms = Json::array();
    int n = 1;
    for (const QString& r : rights) perms.push_back({{"id", n++}, {"slug", r.toStdString()}, {"name", r.toStdString()}});
    return {{"id", id}, {"user_id", 500}, {"name", "Desk Staff"}, {"role", {{"id", 9}, {"name", role}, {"slug", role}}}, {"permissions", perms}};
}

// The business type is set after the extras have been applied, so an extra cannot override it.
// This type is what brings the members tab between customers and employees.
Json sports(Json extra = Json::object()) {
    Json j = MembersWorld::shop(extra);
    j["main_business_type"] = {{"id", 4}, {"name", "Sports"}, {"slug", "sports"}};
    return j;
}

// Gives a null Json while nothing has been sent. contains() is false on null, so this can be
// polled inside waitUntil before the first request arrives.
Json lastBody(MembersWorld& w) {
    const auto all = w.backend.requestsTo(kList);
    return all.isEmpty() ? Json() : all.last().json;
}

// The widget tests each build their own MembersWorld, so requests, toasts and the open business
// start afresh. The tests of static helpers need no world and fill a MemberCardViewer by hand.
class TestMemberList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { app::UIServices::setAssetsDir(testsupport::builtAssetsDir()); }
    // Runs after each test function and each data row, so an answer that was queued but not used
    // cannot reply to a dialog in the next one.
    void cleanup() { app::DialogService::clearAnswers(); }

    // Opens three differently configured views one after another in the same world and checks the
    // request bodies they send. The request log is cleared before the second and third, so that
    // lastBody and the counts refer to the view under test.
    void listBodies() {
        MembersWorld w;
        w.backend.on("POST", kList, CannedResponse::json(page(Json::array({personJson(5, "Grace Auma", "customer")}))));
        w.open(sports({{"enable_entity_wallets", true}}), MembersWorld::person(memberWithRights("manager", {})));

        // Members of the partial annual subscription, tab 1.
        {
            app::AllBusinessUsersView::Params p;
            p.initialTabIndex = 1;
            p.membershipStatus = QStringLiteral("partial_annual_sub");
            auto view = w.push(new app::AllBusinessUsersView(p));
            QCOMPARE(view->tabKinds(), (QStringList{"customers", "members", "employees"}));
            QCOMPARE(view->currentTab(), 1);
            Json body;
            // Searches the whole log rather than taking the last request, because another tab's
            // list may ask too and the order is not fixed.
            QVERIFY(testsupport::waitUntil([&] {
                for (const auto& r : w.backend.requestsTo(kList))
                    if (r.json.contains("membership_status")) body = r.json;
                return !body.is_null();
            }));
            QCOMPARE(body["membership_status"], Json("partial_annual_sub"));
            QVERIFY(!body.contains("role_slug"));
            // Compared as JSON, so the id must be sent as the text "7"; a number 7 would fail.
            QCOMPARE(body["business_id"], Json("7"));
            QCOMPARE(lenient::textAt(body, "per_page"), QStringLiteral("10"));
            // Index 1 is the members tab. The badge turns the slug into words: partial_annual_sub
            // becomes "Partial Annual Sub".
            auto badge = view->lists().at(1)->findChild<QLabel*>("membershipFilterBadge");
            QVERIFY(badge);
            QCOMPARE(badge->text(), QStringLiteral("Partial Annual Sub"));
            app::NavigationService::pop(view);
            QCoreApplication::processEvents();
        }

        // Wallet sort, Positive, then Name.
        w.backend.clearRequests();
        app::AllBusinessUsersView::Params c;
        c.customersOnly = true;
        auto customers = w.push(new app::AllBusinessUsersView(c));
        auto list = customers->lists().first();
        // Cards appear only once a reply has been read, so from here on lastBody has a request to
        // return.
        QVERIFY(testsupport::waitUntil([&] { return !list->findChildren<app::SingleBusinessUser*>().isEmpty(); }));
        QCOMPARE(lastBody(w)["employee_mode"], Json(false));
        list->setSortBy(QStringLiteral("wallet_balance"));
        list->setWalletBalanceFilter(QStringLiteral("positive"));
        // Changing the sort and then the filter may send more than one request, so the wait is for
        // a body that has the filter, not for a count.
        QVERIFY(testsupport::waitUntil([&] { return lastBody(w).contains("wallet_balance_filter"); }));
        QCOMPARE(lastBody(w)["wallet_balance_filter"], Json("positive"));
        QCOMPARE(lastBody(w)["sort_by"], Json("wallet_balance"));
        // The reload may have taken the old cards away, so the screenshot waits until there are
        // cards again.
        QVERIFY(testsupport::waitUntil([&] { return !list->findChildren<app::SingleBusinessUser*>().isEmpty(); }));
        w.shoot("member_list_wallet_sort");
        // The count is taken before the sort changes, so the wait below ends on a new request and
        // not on an old one still in the log.
        const int before = int(w.backend.requestsTo(kList).size());
        list->setSortBy(QStringLiteral("name"));
        QVERIFY(testsupport::waitUntil([&] { return int(w.backend.requestsTo(kList).size()) > before; }));
        // The balance filter belongs to the wallet sort alone: sorting by name drops it without
        // the test resetting it, and paging starts again at 1.
        QVERIFY(!lastBody(w).contains("wallet_balance_filter"));
        QCOMPARE(lastBody(w)["sort_by"], Json("name"));
        QCOMPARE(lenient::textAt(lastBody(w), "page"), QStringLiteral("1"));
        // The test never sets a direction, so this is the label for the one the list has by itself
        // after the sort changes.
        QCOMPARE(app::SingleBusinessUsersPage::directionLabel("name", list->sortDirection()), QStringLiteral("Z-A"));
        app::NavigationService::pop(customers);
        QCoreApplication::processEvents();

        // The delivery-person picker.
        w.backend.clearRequests();
        app::AllBusinessUsersView::Params d;
        d.employeesOnly = true;
        d.selectionMode = true;
        d.permittedRoles = {QStringLiteral("delivery")};
        // Stays invalid until the picker closes with a result, which is what the wait after the
        // click looks for.
        QVariant picked;
        auto picker = w.push(new app::AllBusinessUsersView(d), [&](const QVariant& r) { picked = r; });
        QVERIFY(w.backend.waitForRequests(1));
        QCOMPARE(lastBody(w)["permitted_roles"], Json::array({"delivery"}));
        QCOMPARE(lastBody(w)["employee_mode"], Json(true));
        QVERIFY(testsupport::waitUntil([&] { return !picker->findChildren<app::SingleBusinessUser*>().isEmpty(); }));
        auto card = picker->findChildren<app::SingleBusinessUser*>().first();
        // In selection mode a card is there to be chosen, so it offers no actions and a click on
        // it returns the member.
        QVERIFY(!card->showsActions());
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(testsupport::waitUntil([&] { return picked.isValid(); }));
        // value() needs the exact stored type, const included. With another type it would give a
        // null pointer, and this line would dereference it.
        QCOMPARE(*picked.value<std::shared_ptr<const app::BusinessUser>>()->id, int64_t(5));
    }

    // The list's cards as staff see them: the wallet line, the actions
    // toggle, the add buttons' tags, and tabs that follow the business.
    void cardsAndTabsThroughTheList() {
        MembersWorld w;
        // A member that does not read keeps its place and says so.
        w.backend.on("POST", kList, CannedResponse::json(page(Json::array({personJson(5, "Grace Auma", "customer"), "not a member"}))));
        w.open(MembersWorld::shop({{"enable_entity_wallets", true}}),
               MembersWorld::person(memberWithRights("manager", {"can_view_customer_wallet_balances", "can_create_members"})));
        auto view = w.push(new app::AllBusinessUsersView({}));
        QCOMPARE(view->tabKinds(), (QStringList{"customers", "employees"}));
        auto first = view->lists().first();
        QVERIFY(testsupport::waitUntil([&] { return !first->findChildren<app::SingleBusinessUser*>().isEmpty(); }));
        // The text entry in the reply becomes a placeholder row, and the good entry before it
        // still gets its card.
        QCOMPARE(first->findChildren<QWidget*>("unreadableRow").size(), 1);
        auto card = first->findChildren<app::SingleBusinessUser*>().first();
        auto wallet = card->findChild<QLabel*>("memberWallet");
        QVERIFY(wallet);
        // Only the end of the text is compared, so wording in front of the amount may change.
        // 1234.5 is shown with a thousands comma and two decimals.
        QVERIFY2(wallet->text().endsWith("UGX 1,234.50"), qPrintable(wallet->text()));
        auto toggle = card->findChild<QPushButton*>("memberActionsToggle");
        QVERIFY(toggle);
        QVERIFY(toggle->text().startsWith("Actions"));
        // Opened from code and closed by a click: both routes must update the same state and the
        // button's text.
        card->setActionsExpanded(true);
        QVERIFY(toggle->text().startsWith("Hide Actions"));
        toggle->click();
        QVERIFY(!card->actionsExpanded());
        QVERIFY(toggle->text().startsWith("Actions"));
        // The tag's ending tells the add buttons of the tabs apart: false for customers, true for
        // employees, and member for the club's middle tab further down.
        QCOMPARE(first->addButton()->property("heroTag").toString(), QStringLiteral("add_new_business_user_false"));
        QCOMPARE(view->lists().at(1)->addButton()->property("heroTag").toString(), QStringLiteral("add_new_business_user_true"));

        // Another business is opened: a sports club gets its three tabs, asked for it.
        w.backend.clearRequests();
        auto club = app::Business::fromJson(sports({{"id", 8}, {"enable_entity_wallets", true}}));
        // Changes the open business while the view is already on screen. The view must rebuild its
        // tabs by itself, from two to three; the test does not push it again.
        w.root->holder<app::EntityManagement>()->editBusinessModel(std::make_shared<const app::Business>(*club), true);
        QCoreApplication::processEvents();
        QCOMPARE(view->tabKinds(), (QStringList{"customers", "members", "employees"}));
        QCOMPARE(view->lists().size(), 3);
        QVERIFY(w.backend.waitForRequests(1));
        bool customersAsked = false;
        // The log was cleared before the switch, so a single request that still names business 7
        // fails here. value() supplies "" for bodies without role_slug, which lets lists of other
        // roles pass through the loop.
        for (const auto& r : w.backend.requestsTo(kList)) {
            QCOMPARE(r.json["business_id"], Json("8"));
            customersAsked = customersAsked || r.json.value("role_slug", "") == "customer";
        }
        QVERIFY(customersAsked);
        QCOMPARE(view->lists().at(1)->addButton()->property("heroTag").toString(), QStringLiteral("add_new_business_user_member"));
        w.shoot("member_list_club_tabs");
    }

    // A card made before it has a parent shows what its given viewer may see.
    void cardWithoutParent() {
        MembersWorld w;
        // The person signed in to this world has no rights listed. The first card below still
        // shows the wallet, so the viewer given in the options is the one that counts.
        w.open(MembersWorld::shop(), MembersWorld::person(memberWithRights("manager", {})));
        app::MemberCardViewer v;
        v.signedIn = MembersWorld::person(memberWithRights("cashier", {"can_view_customer_wallet_balances"}));
        v.acting.businessUser = v.signedIn;
        app::SingleBusinessUser::Options o;
        o.viewer = v;
        app::SingleBusinessUser card(MembersWorld::person(personJson(5, "Grace", "customer")), o);
        QVERIFY(card.findChild<QLabel*>("memberWallet"));
        // Only the acting member changes; signedIn still holds the wallet right. The line
        // disappears all the same, so it follows the acting member's rights.
        v.acting.businessUser = MembersWorld::person(memberWithRights("cashier", {}));
        o.viewer = v;
        app::SingleBusinessUser hidden(MembersWorld::person(personJson(5, "Grace", "customer")), o);
        QVERIFY(!hidden.findChild<QLabel*>("memberWallet"));
        // With no mode chosen, nothing follows the last underscore of the tag.
        QCOMPARE(app::SingleBusinessUsersPage({}).heroTag(), QStringLiteral("add_new_business_user_"));
    }

    void removal_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("toast");
        QTest::newRow("accepted") << 200 << "ok" << "Deleted";
        QTest::newRow("refused") << 403 << "Grace still owes the shop" << "Grace still owes the shop";
        // Success shows a fixed "Deleted" and not the server's "ok". A refusal shows the server's
        // reason, or "Delete failed" when none is given.
        QTest::newRow("refused in silence") << 403 << "" << "Delete failed";
    }
    void removal() {
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, toast);
        MembersWorld w;
        w.backend.on("POST", kList, CannedResponse::json(page(Json::array({personJson(5, "Grace Auma", "customer")}))));
        // An empty message means the key is left out of the reply, not sent as an empty string.
        const Json said = message.isEmpty() ? Json::object() : Json{{"message", message.toStdString()}};
        w.backend.on("POST", "business_users/delete", CannedResponse::json(said, status));
        w.open(MembersWorld::shop(), MembersWorld::person(memberWithRights("manager", {})));
        app::AllBusinessUsersView::Params c;
        c.customersOnly = true;
        auto view = w.push(new app::AllBusinessUsersView(c));
        QVERIFY(testsupport::waitUntil([&] { return !view->findChildren<app::SingleBusinessUser*>().isEmpty(); }));
        auto card = view->findChildren<app::SingleBusinessUser*>().first();
        QVERIFY(card->actionLabels().contains("Remove"));
        const int lists = int(w.backend.requestsTo(kList).size());
        // The answer has to be queued before the action starts, because the confirmation takes it
        // as soon as it asks.
        app::DialogService::setNextAnswer(true);  // "Do it"
        QVERIFY(card->triggerAction("Remove"));
        // Waits for a toast of either kind, so a wrong outcome fails at the text comparison below
        // and not by running into the timeout.
        QVERIFY(testsupport::waitUntil([&] { return w.toastTexts(app::ToastKind::Success).size() + w.toastTexts(app::ToastKind::Error).size() > 0; }));
        const Json body = w.backend.requestsTo("business_users/delete").first().json;
        QCOMPARE(MembersWorld::keys(body), (QStringList{"business_id", "business_type", "business_user_id"}));
        QCOMPARE(body["business_id"], Json("7"));
        // This is the id of the business user record, 5, and not that of the user behind it, 105.
        QCOMPARE(body["business_user_id"], Json("5"));
        QCOMPARE(w.toasts.last().second, toast);
        if (status == 200) {
            // A successful removal loads the list again from page 1.
            QVERIFY(testsupport::waitUntil([&] { return int(w.backend.requestsTo(kList).size()) > lists; }));
            QCOMPARE(lenient::textAt(lastBody(w), "page"), QStringLiteral("1"));
        } else {
            // A reload that must not happen gives nothing to wait for, so the event loop runs
            // briefly before the count is compared with the earlier one.
            QTest::qWait(50);
            QCOMPARE(int(w.backend.requestsTo(kList).size()), lists);
        }
    }

    void gates_data() {
        QTest::addColumn<QString>("viewerRole");
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QString>("cardRole");
        QTest::addColumn<bool>("ownCard");
        QTest::addColumn<bool>("section");
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("actions");
        // A director gets neither the action section nor the add button, even when holding
        // can_create_members. With section false the actions column is not looked at.
        QTest::newRow("director") << "director" << QStringList{"can_create_members"} << "customer" << false << false << false << "";
        QTest::newRow("sales, no rights") << "sales" << QStringList{} << "customer" << false << true << false << "New Order|Show QR";
        // The two rights bring the add button and Edit Customer, but not Change Role or Remove,
        // which appear only in the manager rows.
        QTest::newRow("sales, add and edit") << "sales" << QStringList{"can_create_members", "can_edit_customers"} << "customer" << false
                                             << true << true << "Edit Customer|New Order|Show QR";
        QTest::newRow("manager, a customer") << "manager" << QStringList{} << "customer" << false << true << true
                                             << "Edit Customer|Change Role|Remove|New Order|Show QR";
        // On their own card managers lose Edit Customer, Change Role and Remove. On another
        // manager's card, in the next row, only Remove is missing.
        QTest::newRow("manager, own card") << "manager" << QStringList{} << "manager" << true << true << true << "New Order|Show QR";
        QTest::newRow("manager, a manager") << "manager" << QStringList{} << "manager" << false << true << true
                                            << "Edit Customer|Change Role|New Order|Show QR";
    }
    void gates() {
        QFETCH(QString, viewerRole);
        QFETCH(QStringList, rights);
        QFETCH(QString, cardRole);
        QFETCH(bool, ownCard);
        QFETCH(bool, section);
        QFETCH(bool, add);
        QFETCH(QString, actions);
        app::MemberCardViewer v;
        v.signedIn = MembersWorld::person(memberWithRights(viewerRole.toUtf8().constData(), rights));
        v.acting.businessUser = v.signedIn;
        // Id 41 equals the viewer's record id, while the user ids stay different, 141 against 500.
        // A card is therefore recognised as one's own by the record id.
        const auto card = MembersWorld::person(personJson(ownCard ? 41 : 5, "Grace", cardRole.toUtf8().constData()));
        QCOMPARE(app::SingleBusinessUser::actionSectionShown(v, true), section);
        QCOMPARE(app::SingleBusinessUsersPage::canCreateMembers(v.acting), add);
        // Joining the labels checks their order as well as which ones are present.
        if (section) QCOMPARE(app::SingleBusinessUser::actionsFor(*card, v, true).join('|'), actions);
    }

    // In a sports business New Session takes the place of New Order, and Become Member and the
    // grace period action are added. The flags are set directly on the viewer, so no business has
    // to be opened.
    void sportsActions() {
        app::MemberCardViewer v;
        v.signedIn = MembersWorld::person(memberWithRights("manager", {}));
        v.acting.businessUser = v.signedIn;
        v.sportsBusiness = true;
        v.canGrantGracePeriod = true;
        const auto plain = MembersWorld::person(personJson(5, "Grace", "member"));
        QCOMPARE(app::SingleBusinessUser::actionsFor(*plain, v, true).join('|'),
                 QStringLiteral("Edit Customer|Change Role|Remove|Show QR|New Session|Become Member|Grant Grace Period"));
        // With access already granted, the label states its end in place of the offer to grant it,
        // and Become Member goes away too. The time and the year are not shown.
        const auto grace = MembersWorld::person(personJson(6, "Joy", "member", {{"fee_status", {{"has_non_member_access", true},
                                                                                              {"non_member_access_expires", "2025-06-01T00:00:00"}}}}));
        QCOMPARE(app::SingleBusinessUser::actionsFor(*grace, v, true).join('|'),
                 QStringLiteral("Edit Customer|Change Role|Remove|Show QR|New Session|Grace period until Jun 1"));
    }

    void walletFormat_data() {
        // Balances are passed as text so that "" can stand for no balance at all, which differs
        // from zero in the model but is shown as 0.00.
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("1234.5 UGX") << "1234.5" << "UGX" << "UGX 1,234.50";
        QTest::newRow("-75") << "-75" << "" << "-75.00";
        // Rounded to two decimals and not cut off: 1.999 gives 2.00, where cutting would give
        // 1.99.
        QTest::newRow("1.999") << "1.999" << "" << "2.00";
        QTest::newRow("missing") << "" << "" << "0.00";
    }
    void walletFormat() {
        QFETCH(QString, balance);
        QFETCH(QString, code);
        QFETCH(QString, text);
        app::Wallet wallet;
        if (!balance.isEmpty()) wallet.balance = balance.toDouble();
        // Without a code the wallet has no currency object, and the amount then stands alone with
        // no space in front.
        if (!code.isEmpty()) {
            auto c = std::make_shared<app::CurrencyModel>();
            c->code = code;
            wallet.currency = c;
        }
        QCOMPARE(app::SingleBusinessUser::formatWalletBalance(wallet), text);
    }

    void feeTags() {
        app::FeeStatus f;
        f.isAnnualSubscriptionPaid = true;
        f.hasSessionToday = true;
        // A paid subscription together with a session today gives one tag, even though neither
        // green fees nor range has been marked as paid at this point.
        QCOMPARE(app::SingleBusinessUser::feeStatusTags(f), QStringList{"All Fees Paid"});
        f.hasSessionToday = false;
        f.isGreenFeesPaidToday = true;
        // Without the session the open items are listed one by one. Green fees are now paid and
        // get no tag; the range was never set, so its default counts as unpaid.
        QCOMPARE(app::SingleBusinessUser::feeStatusTags(f), (QStringList{"No Session", "Range Not Paid"}));
        f.annualSubscriptionExpires = QStringLiteral("2020-01-05T10:00:00");
        // The wording comes from the expiry date, although the subscription is still flagged as
        // paid. The time is dropped and the day has no leading zero.
        QCOMPARE(app::SingleBusinessUser::membershipExpiryText(f), QStringLiteral("Membership expired Jan 5, 2020"));
    }

    void gracePeriodAndQr() {
        MembersWorld w;
        w.backend.on("POST", "business_users/17/set-grace-period", CannedResponse::json({{"message", "ok"}}));
        w.open(sports(), MembersWorld::person(memberWithRights("receptionist", {"can_grant_grace_period", "can_view_customer_wallet_balances"})));
        // The slash in the user name must be escaped as %2F, otherwise it would split the name
        // into two path segments. The link carries no scheme.
        QCOMPARE(app::SingleBusinessUser::qrCodeData(QStringLiteral("ann/k")), QStringLiteral("korvo.example/my/ann%2Fk"));
        auto card = new app::SingleBusinessUser(MembersWorld::person(personJson(17, "Grace Auma", "member")),
                                                app::SingleBusinessUser::Options{{}, {}, {}, true});
        auto holder = new QWidget;
        auto column = new QVBoxLayout(holder);
        // The layout makes holder the card's parent, so the card is deleted along with it. The
        // stretch below takes up the spare height and keeps the card from being pulled tall.
        column->addWidget(card);
        column->addStretch(1);
        w.push(holder);
        card->setActionsExpanded(true);
        w.shoot("member_card_actions");
        // This dialog asks for a date, so the queued answer is a QDate and not the bool that
        // confirms a removal.
        app::DialogService::setNextAnswer(QDate(2025, 6, 1));
        QVERIFY(card->triggerAction("Grant Grace Period"));
        QVERIFY(w.backend.waitForRequests(1));
        const Json body = w.backend.requestsTo("business_users/17/set-grace-period").first().json;
        // The whole body is compared, so an additional key would fail. The date goes out as
        // year-month-day without a time; the member is named only by the 17 in the path.
        QCOMPARE(body, Json({{"grace_period_until", "2025-06-01"}}));
        QVERIFY(testsupport::waitUntil([&] { return !w.toastTexts(app::ToastKind::Success).isEmpty(); }));
        QCOMPARE(w.toastTexts(app::ToastKind::Success).first(), QStringLiteral("Grace period granted successfully"));
    }
};

// These tests create widgets, which Qt allows only under a QApplication, so this main differs from
// the guiless one used for the model tests.
TAVU_TEST_MAIN(TestMemberList)

}  // namespace test_member_list

#include "test_member_list.moc"
