/*
 * Checks who the permission code takes to be acting, and what that person may do. The tests build
 * a PosSessionProvider and an EntityManagement on the stack, put an operator or a member in them,
 * and pass their addresses to PermissionChecker and PosOperatorAttribution through fromContext.
 * Either pointer may be null, which stands for a holder that does not exist. An unlocked operator
 * decides first and a locked till hands the decision to the member. The first test also reads the
 * log lines that the sale check leaves behind.
 */
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/permission_checker.h"
#include "services_and_utils/pos_operator_attribution.h"
#include "services_and_utils/support/personal_log.h"
#include "support/logged_lines.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>
#include <QObject>
#include <QScopeGuard>
#include <QString>
#include <QStringList>

namespace test_permission_checker {

using Json = nlohmann::ordered_json;
using namespace app;

// The class is defined in a .cpp with Q_OBJECT, so the .moc include at the end of the file has to
// stay. Without it the meta-object code, and with it the list of test slots, is not built.
class TestPermissionChecker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The sale check writes who acts; a release build leaves the name out
    // (these tests run as the release build does) and keeps the rest.
    void releaseLinesCarryNoName() {
        const testsupport::LoggedLines logged;
        PosSessionProvider session;
        PosOperator op;
        op.operatorName = "Aisha Cashier";
        op.roleSlug = "sales";
        session.loginWithOperator(op);
        EntityManagement entity;
        QVERIFY(PermissionChecker::canMakeSaleFromContext(&session, &entity));
        const QString all = logged.joined();
        QVERIFY2(all.contains("PermissionChecker: Checking operator - name="), qPrintable(all));
        QVERIFY2(all.contains("role=sales"), qPrintable(all));
        // Ties the log to the build switch instead of to a fixed answer: where kWritten is false
        // the name must be absent from the log and text() must give "(personal data)", where it is
        // true both must show the name.
        QCOMPARE(all.contains("Aisha Cashier"), personal_log::kWritten);
        QCOMPARE(personal_log::text("Aisha Cashier"), personal_log::kWritten ? QString("Aisha Cashier") : QString("(personal data)"));
#if defined(NDEBUG) || defined(QT_NO_DEBUG)
        QVERIFY(!personal_log::kWritten);
#endif
    }

    void whoActs_data() {
        QTest::addColumn<QString>("operatorRole");  // "" no operator logged in, "-" no session holder
        QTest::addColumn<QStringList>("operatorPermissions");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("memberRole");  // "" no member, "-" no business holder
        // Answers: sell, manager, create session, "can_make_sale", director, holdsRight("can_make_sale").
        QTest::addColumn<QString>("answers");
        const QStringList none;
        // Read the answers by position: 101000 means may sell, is no manager, may create a
        // session, and gets no for the other three. The member is a manager, yet the second digit
        // is 0 because the operator's role decides. The upper-case slug gives the same answers as
        // "sales" in lower case further down.
        QTest::newRow("SALES operator") << "SALES" << none << false << "manager" << "101000";
        QTest::newRow("manager operator") << "manager" << none << false << "sales" << "111101";
        QTest::newRow("kitchen operator, manager member") << "kitchen" << none << false << "manager" << "000000";
        // Rights listed on the operator open selling and session creation to a role that has
        // neither, but do not make it a manager: the second digit stays 0.
        QTest::newRow("kitchen operator with rights") << "kitchen" << QStringList{"can_make_sale", "can_create_sessions"}
                                                      << false << "" << "101101";
        // The next two rows swap the roles to show that the member's role counts once the till is
        // locked. A kitchen operator then gets a manager's answers, and a manager operator is held
        // to those of a sales member.
        QTest::newRow("locked till, manager member") << "kitchen" << none << true << "manager" << "111101";
        QTest::newRow("locked till, sales member") << "manager" << none << true << "sales" << "101000";
        // Being a director is read from the member and does not by itself allow a sale:
        // hasPermission says no while holdsRight says yes. With a manager operator in the next
        // row, the director digit still comes from the member.
        QTest::newRow("no operator, Director member") << "" << none << false << "Director" << "000011";
        QTest::newRow("operator, Director member") << "manager" << none << false << "Director" << "111111";
        QTest::newRow("no session holder, member") << "-" << none << false << "receptionist" << "000000";
        QTest::newRow("no holders") << "-" << none << false << "-" << "000000";
        QTest::newRow("no member") << "" << none << false << "" << "000000";
    }
    void whoActs() {
        QFETCH(QString, operatorRole);
        QFETCH(QStringList, operatorPermissions);
        QFETCH(bool, locked);
        QFETCH(QString, memberRole);
        QFETCH(QString, answers);

        PosSessionProvider session;
        if (!operatorRole.isEmpty() && operatorRole != "-") {
            PosOperator op;
            op.operatorName = "Till";
            op.serverId = 44;
            op.roleSlug = operatorRole;
            op.permissions = operatorPermissions;
            session.loginWithOperator(op);
            // Locking follows the login, so the session still has an operator to set aside.
            if (locked) session.lock();
        }
        EntityManagement entity;
        if (!memberRole.isEmpty() && memberRole != "-") {
            // The role is a nested object with a slug, the form BusinessUser::fromJson reads.
            const Json member = {{"id", 1}, {"name", "Member"}, {"role", {{"slug", memberRole.toStdString()}}}};
            entity.editBusinessUserModel(std::make_shared<const BusinessUser>(*BusinessUser::fromJson(member)), false);
        }
        // An empty role keeps the holder but leaves it unfilled, while "-" passes null. Both cases
        // must be answered without a crash.
        const PosSessionProvider* s = operatorRole == "-" ? nullptr : &session;
        const EntityManagement* e = memberRole == "-" ? nullptr : &entity;

        const PermissionChecker c = PermissionChecker::fromContext(s, e);
        // Each bool prints as 1 or 0, so the six calls form one string and a failure shows which
        // answer differs. The order must match the "answers" column.
        const QString got = QString::number(PermissionChecker::canMakeSaleFromContext(s, e)) +
                            QString::number(c.isManager()) + QString::number(c.canCreateSession()) +
                            QString::number(c.hasPermission("can_make_sale")) + QString::number(c.isDirector()) +
                            QString::number(c.holdsRight("can_make_sale"));
        QCOMPARE(got, answers);
        // The flag and the optional must agree in each row, so code that sees isInPosMode set may
        // read posOperator.
        QCOMPARE(c.isInPosMode, c.posOperator.has_value());
    }

    void attribution() {
        PosSessionProvider session;
        QCOMPARE(PosOperatorAttribution::fromContext(nullptr).toApiParams(), Json::object());
        QCOMPARE(PosOperatorAttribution::fromContext(&session).toString(),
                 QString("PosOperatorAttribution(isInPosMode: false, operatorServerId: null, operatorName: null)"));

        PosOperator op;
        op.operatorName = "Grace";
        session.loginWithOperator(op);
        // An operator without a serverId counts as POS mode, but there is no id to send, so the
        // API parameters stay an empty object instead of carrying a null.
        const auto pending = PosOperatorAttribution::fromContext(&session);
        QVERIFY(pending.isInPosMode);
        QCOMPARE(pending.toApiParams(), Json::object());  // never reached the back end

        op.serverId = 44;
        session.loginWithOperator(op);
        const auto known = PosOperatorAttribution::fromContext(&session);
        QCOMPARE(known.toApiParams(), Json({{"pos_operator_id", 44}}));
        QCOMPARE(known.toString(), QString("PosOperatorAttribution(isInPosMode: true, operatorServerId: 44, operatorName: Grace)"));

        // Locking withdraws the attribution although operator 44 has not logged out: a request
        // made now must not be credited to them.
        session.lock();
        QCOMPARE(PosOperatorAttribution::fromContext(&session).toApiParams(), Json::object());
    }
};

TAVU_TEST_GUILESS_MAIN(TestPermissionChecker)
}  // namespace test_permission_checker

#include "test_permission_checker.moc"
