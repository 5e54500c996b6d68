// The home shell's decision table, the update offer, the dashboards' figure
// readers and share rule, and the reading of scanned check-in and order codes.

#include "dashboard/models/check_in_codes.h"
#include "dashboard/dashboard_figures.h"
#include "dashboard/models/home_rules.h"
#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QTest>

namespace test_home_rules {

using namespace app;
using Json = nlohmann::ordered_json;

// Qt Test runs a slot named with _data first, then the slot without the suffix once for each row
// it made, so a new case is mostly one more row. The checks read plain values and open no window.
class TestHomeRules : public QObject {
    Q_OBJECT
private slots:
    // The pages are listed in the order the shell must give them, and an empty list means the role
    // has no home at that kind of business.
    void decisionTable_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("perms");  // s: sessions, o: orders, p: payments
        QTest::addColumn<QStringList>("pages");
        const QStringList none;
        QTest::newRow("starter sports") << "starter" << "sports" << "" << QStringList{"StarterDashboard", "MenuPage"};
        QTest::newRow("starter sessions") << "starter" << "sports" << "s"
                                          << QStringList{"StarterDashboard", "GamingSessionsListPage", "MenuPage"};
        QTest::newRow("receptionist sports") << "receptionist" << "sports" << "" << QStringList{"ReceptionistDashboard", "MenuPage"};
        QTest::newRow("kitchen restaurant") << "kitchen" << "restaurants" << "op"
                                            << QStringList{"KitchenDashboard", "OrdersView", "PaymentsHistoryView", "MenuPage"};
        // Rights alone open nothing: the kitchen holds both orders and payments here, as in the
        // restaurant row above, yet gets no page at a shop.
        QTest::newRow("kitchen shop") << "kitchen" << "shops" << "op" << none;
        QTest::newRow("starter restaurant") << "starter" << "restaurants" << "s" << none;
        // A single page is also the case without a bar: the payments right adds no second page
        // here, so showsBar must be false.
        QTest::newRow("manager procurement") << "manager" << "procurement" << "p" << QStringList{"ProcurementDashboard"};
        QTest::newRow("manager real estate") << "manager" << "real_estate" << "p"
                                             << QStringList{"RealEstateManagerDashboard", "PaymentsHistoryView", "MenuPage"};
        // The director gets the sessions page without holding "s", while the starter needs that
        // letter for the same page.
        QTest::newRow("director sports") << "director" << "sports" << "p"
                                         << QStringList{"ManagerView", "GamingSessionsListPage", "PaymentsHistoryView", "MenuPage"};
        // Orders come without the "o" right for a manager, so the role decides here and not the
        // permission.
        QTest::newRow("manager shop") << "manager" << "shops" << "" << QStringList{"ManagerView", "OrdersView", "MenuPage"};
        QTest::newRow("sales real estate") << "sales" << "real_estate" << "o"
                                           << QStringList{"ProductsSaleView", "OrdersView", "MenuPage"};
        QTest::newRow("unknown role") << "cleaner" << "shops" << "osp" << none;
    }
    void decisionTable() {
        QFETCH(QString, role);
        QFETCH(QString, type);
        QFETCH(QString, perms);
        QFETCH(QStringList, pages);
        HomePermissions held;
        held.canViewSessions = perms.contains('s');
        held.canViewOrderHistory = perms.contains('o');
        held.canViewPaymentHistory = perms.contains('p');
        // Pages are compared by name, so a failed row prints readable text. Order counts in this
        // comparison, not just membership.
        const QList<HomePage> got = HomeRules::pagesFor(role, type, held);
        QStringList names;
        for (HomePage p : got) names << HomeRules::pageName(p);
        QCOMPARE(names, pages);
        // The bar's expected state is derived from the row: no page or one page hides it, two or
        // more show it.
        QCOMPARE(HomeRules::showsBar(got), pages.size() >= 2);
    }
    void modesAndUpdates() {
        QCOMPARE(HomeRules::getMode("restaurants"), ManagerMode::restaurant);
        QCOMPARE(HomeRules::getMode("sports"), ManagerMode::sports);
        // This slug is the singular "shop", not the "shops" of the table above, and must give the
        // home mode.
        QCOMPARE(HomeRules::getMode("shop"), ManagerMode::home);
        // The three numbers pin the steps around build 77: 77 offers nothing, 78 is one ahead and
        // gives the dialog, 79 is two ahead and is mandatory. With no known latest version nothing
        // is offered.
        QCOMPARE(HomeRules::updateOffer(78), HomeRules::UpdateOffer::dialog);
        QCOMPARE(HomeRules::updateOffer(79), HomeRules::UpdateOffer::mandatory);
        QCOMPARE(HomeRules::updateOffer(77), HomeRules::UpdateOffer::none);
        QCOMPARE(HomeRules::updateOffer(std::nullopt), HomeRules::UpdateOffer::none);
    }
    void figures() {
        // Shares are rounded to whole percents with the half going up: 1 of 8 is 12.5 and gives
        // 13, 1 of 3 gives 33. A total of zero gives 0 instead of a division.
        QCOMPARE(DashboardFigures::sharePercent(1, 8), 13);
        QCOMPARE(DashboardFigures::sharePercent(1, 3), 33);
        QCOMPARE(DashboardFigures::sharePercent(0, 0), 0);
        QCOMPARE(DashboardFigures::revenueAmountText(1234567.6, "UGX"), QStringLiteral("1,234,568 UGX"));
        // An amount that rounds to zero from below must lose its minus sign.
        QCOMPARE(DashboardFigures::revenueAmountText(-0.4, "KES"), QStringLiteral("0 KES"));
        QCOMPARE(DashboardFigures::revenueAmountText(1500, ""), QStringLiteral("1,500"));  // no currency: no code, no blank
        const Json status = {{"data", {{"active", 6}, {"expired", 3}, {"about_to_expire", 1}}}};
        const auto m = DashboardFigures::membersStatus(&status);
        QVERIFY(m);
        QCOMPARE(DashboardFigures::shareText(m->active, m->total()), QStringLiteral("60%"));
        QCOMPARE(DashboardFigures::shareText(m->expired, m->total()), QStringLiteral("30%"));
        QCOMPARE(DashboardFigures::shareText(m->aboutToExpire, m->total()), QStringLiteral("10%"));
        QCOMPARE(DashboardFigures::countText(m->total()), QStringLiteral("10"));
        // A count given as text, with the other two absent, refuses the whole reading; no partial
        // figures come back.
        const Json badStatus = {{"active", "6"}};
        QVERIFY(!DashboardFigures::membersStatus(&badStatus));
        // Visitors are read more leniently than the member status: the text "3" counts as 3, so
        // members are 3 of 4, or 75 percent.
        const Json visitors = {{"data", {{"members", "3"}, {"walk_ins", 1}}}};
        const auto v = DashboardFigures::visitors(&visitors);
        QVERIFY(v);
        QCOMPARE(DashboardFigures::sharePercent(v->members, v->total()), 75);
        QCOMPARE(DashboardFigures::sharePercent(v->walkIns, v->total()), 25);
        // The kitchen's figures are read here without a "data" wrapper, and "paid" fills the
        // completed count: 8 of 10 is 80 percent.
        const Json kitchen = {{"paid", 8}, {"unpaid", 2}};
        const KitchenFigures k = DashboardFigures::kitchen(&kitchen);
        QCOMPARE(DashboardFigures::sharePercent(k.completed, k.total()), 80);
        // ordered_json keeps "shop" first as written, so green_fees in first place shows that the
        // reader orders the lines itself.
        const Json revenue = {{"shop", 1500}, {"green_fees", 25000}};
        const auto lines = DashboardFigures::revenue(&revenue);
        QVERIFY(lines && lines->size() == 2);
        QCOMPARE(lines->at(0).key, QStringLiteral("green_fees"));
        // A missing name is replaced with "Unknown" and the entry stays, whereas visits that are
        // not a number, as in badBoard below, refuse the whole list.
        const Json board = {{"data", Json::array({{{"visits", 4}}, {{"name", "Ann"}, {"visits", 2}}})}};
        const auto entries = DashboardFigures::leaderboard(&board);
        QVERIFY(entries && entries->size() == 2);
        QCOMPARE(entries->at(0).name, QStringLiteral("Unknown"));
        const Json badBoard = {{"data", Json::array({{{"name", "Ann"}, {"visits", "x"}}})}};
        QVERIFY(!DashboardFigures::leaderboard(&badBoard));
    }
    void memberLinks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");  // empty: not a card
        QTest::newRow("https") << "https://korvo.example/my/alice" << "alice";
        QTest::newRow("no scheme") << "korvo.example/my/alice" << "alice";
        QTest::newRow("trailing slash") << "https://korvo.example/my/alice/" << "alice";
        QTest::newRow("query") << "https://korvo.example/my/alice?x=1" << "alice";
        QTest::newRow("user form") << "https://korvo.example/user/alice" << "";
        // The right address appears only in the query, so a search for it within the text would
        // wrongly accept this row.
        QTest::newRow("other host") << "https://evil.example/my/alice?korvo.example/my/alice" << "";
        // The escape is decoded only after the path is split, so "a/b" is one name and not two
        // path segments.
        QTest::newRow("encoded slash") << "https://korvo.example/my/a%2Fb" << "a/b";
        QTest::newRow("barcode") << "123456789" << "";
        // Names that would step to another route are no names.
        QTest::newRow("encoded step up") << "https://korvo.example/my/%2E%2E" << "";
        QTest::newRow("encoded dot") << "https://korvo.example/my/%2e" << "";
        QTest::newRow("blank") << "https://korvo.example/my/%20" << "";
    }
    void memberLinks() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        const auto got = CheckInCodes::memberUserName(text, "https://korvo.example/");
        QCOMPARE(got.value_or(QString()), name);
        // Reading *got is sound because the comparison above has already returned unless a
        // non-empty name was found. The 27 characters skipped are the length of
        // "business_users/by-username/"; no bare slash may follow them, so the name "a/b" has to
        // be escaped again in the path.
        if (!name.isEmpty()) QVERIFY(!CheckInCodes::memberPath(*got).value_or(QString()).mid(27).contains('/'));
    }
    void codes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qlonglong>("id");  // -1: none
        QTest::addColumn<bool>("failure");
        // The ids carry the LL suffix because the streamed type must match the column's qlonglong
        // exactly.
        QTest::newRow("order text id") << R"({"type":"order","id":"42"})" << "order" << 42LL << false;
        QTest::newRow("order number id") << R"({"type":"order","id":42})" << "order" << 42LL << false;
        QTest::newRow("order real id") << R"({"type":"order","id":42.5})" << "order" << -1LL << false;
        // Well-formed JSON of the wrong kind yields no id and no failure text. Only text that
        // cannot be parsed, as in the next row, sets the failure.
        QTest::newRow("order as session") << R"({"type":"session","id":42})" << "order" << -1LL << false;
        QTest::newRow("broken") << "{bad" << "order" << -1LL << true;
        QTest::newRow("session text") << R"({"type":"session","id":"42"})" << "session" << 42LL << false;
        QTest::newRow("session number") << R"({"type":"session","id":42})" << "session" << 42LL << false;
        QTest::newRow("session abc") << R"({"type":"session","id":"abc"})" << "session" << -1LL << false;
    }
    void codes() {
        QFETCH(QString, text);
        QFETCH(QString, kind);
        QFETCH(qlonglong, id);
        QFETCH(bool, failure);
        const CodeId got = kind == "order" ? CheckInCodes::orderId(text) : CheckInCodes::sessionId(text);
        // The optional id is flattened to one number for the comparison, so -1 must stay reserved
        // for "none" in the rows.
        QCOMPARE(got.id ? qlonglong(*got.id) : -1LL, id);
        QCOMPARE(!got.failure.isEmpty(), failure);
    }
};

TAVU_TEST_GUILESS_MAIN(TestHomeRules)
}  // namespace test_home_rules

#include "test_home_rules.moc"
