/*
 * Checks how a business user is read from back-end JSON, written back, and asked about
 * permissions. Records are built in memory as JSON and passed to BusinessUser::fromJson, and the
 * tests then look at the resulting fields, at toJson and at hasPermission. Two of the tests are
 * table-driven, with a _data slot that supplies the rows. The shared state is the web host
 * address, which has to be set before a relative image path is read.
 */
#include "business/business.h"
#include "business_user/business_user.h"
#include "services_and_utils/support/backend_web_host.h"
#include "users/user_model.h"
#include "users/user_role.h"
#include "wallet/models/wallet.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>
#include <QObject>
#include <QString>
#include <QStringList>

namespace test_business_user {

using Json = nlohmann::ordered_json;
using namespace app;

class TestBusinessUser : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once, before the first test. The address ends in a slash, and the image
    // check below expects exactly one slash before "storage".
    void initTestCase() { BackendWebHost::setAddress("https://korvo.example/"); }

    void readsAndFallsBack() {
        const Json full = {
            {"id", "17"}, {"business_id", 3}, {"user_id", 17.0}, {"role_id", "x"},
            {"user", {{"id", "40"}, {"name", "Amina"}, {"gender", "female"}, {"phone_number", "0700"},
                      {"email", "a@x.org"}, {"provided_profile_image", "https://img/p.png"}}},
            {"role", {{"id", 2}, {"slug", "sales"}, {"name", "Sales"}}},
            {"business", {{"id", 3}, {"name", "Shop"}}},
            {"phone_number", ""}, {"image", "members/1.png"},
            {"permissions", Json::array({{{"id", 1}, {"slug", "can_make_sale"}, {"name", "Sell"}}})},
            {"wallet", {{"id", 4}, {"balance", "250"}, {"is_blocked", 0}}},
            {"fee_status", {{"has_membership", true}, {"total_due", "abc"}}},
            {"is_franchise_member", 1}, {"is_synced", "false"}, {"provisional_id", "p-1"}};
        const auto m = BusinessUser::fromJson(full);
        QVERIFY(m);
        QCOMPARE(m->id, std::optional<int64_t>(17));
        // Ids are read leniently but not loosely: the text "17" and the number 3 are taken, while
        // 17.0 and "x" leave the field empty without failing the whole record.
        QCOMPARE(m->userId, std::nullopt);  // 17.0 is not a whole number
        QCOMPARE(m->roleId, std::nullopt);
        QCOMPARE(m->name, QString("Amina"));
        QCOMPARE(m->gender, QString("female"));
        // The record's own phone_number is "", which counts as missing here, so the nested user's
        // number is used.
        QCOMPARE(*m->getPhone(), QString("0700"));
        QCOMPARE(*m->getEmail(), QString("a@x.org"));
        QCOMPARE(*m->profileImage, QString("https://img/p.png"));
        // A relative path gets the host and "storage/" in front, while the full URL above is kept
        // as it is.
        QCOMPARE(*m->image, QString("https://korvo.example/storage/members/1.png"));
        QCOMPARE(m->business->name, std::optional<QString>("Shop"));
        QCOMPARE(*m->wallet->balance, 250.0);
        QCOMPARE(m->wallet->isBlocked, std::optional<bool>(false));
        QVERIFY(m->feeStatus->isAnnualSubscriptionPaid);
        // Text that is not a number reads as 0.0 and does not fail the record.
        QCOMPARE(m->feeStatus->totalDue, 0.0);
        QVERIFY(!m->feeStatus->toJson().contains("has_membership"));
        QVERIFY(!m->isFranchiseMember);
        QVERIFY(m->isSynced);  // only the JSON false unsyncs

        // Nested objects, name, phone and image are not written back. Unread ids appear as null,
        // not left out. An ordered_json object also compares its key order, so reordering the
        // output breaks this check.
        const Json out = m->toJson();
        QCOMPARE(out, Json({{"id", 17}, {"business_id", 3}, {"user_id", nullptr}, {"role_id", nullptr},
                            {"provisional_id", "p-1"}, {"is_synced", true}, {"synced_at", nullptr}}));
        QCOMPARE(m->toString(), QString("BusinessUser(id: 17, businessId: 3, userId: null, roleId: null)"));

        const auto bare = BusinessUser::fromJson(Json{{"is_synced", false}, {"is_franchise_member", true}, {"permissions", nullptr}});
        QCOMPARE(bare->name, QString("No name"));
        QCOMPARE(bare->gender, QString("No gender"));
        QVERIFY(!bare->isSynced && bare->isFranchiseMember && bare->permissions.isEmpty());
        QVERIFY(!bare->getPhone());
        // An empty name is kept, unlike an empty phone number: "U" is not used. QString() equals
        // "" here, so the check is for emptiness, not for a null string.
        QCOMPARE(BusinessUser::fromJson(Json{{"name", ""}, {"user", {{"id", 1}, {"name", "U"}}}})->name, QString());
    }

    void hasPermission_data() {
        QTest::addColumn<QString>("role");  // "" for no role
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("granted");
        QTest::newRow("manager, unknown slug") << "manager" << QStringList() << "can_anything_new" << true;
        QTest::newRow("Manager is manager") << "Manager" << QStringList() << "can_make_sale" << true;
        QTest::newRow("MANAGER is manager") << "MANAGER" << QStringList() << "can_anything_new" << true;
        QTest::newRow("held slug") << "sales" << QStringList{"can_make_sale"} << "can_make_sale" << true;
        // Role slugs match in any of the letter cases tried above, but permission slugs must match
        // exactly.
        QTest::newRow("held slug, other case") << "sales" << QStringList{"can_make_sale"} << "CAN_MAKE_SALE" << false;
        QTest::newRow("missing slug") << "sales" << QStringList{"can_make_sale"} << "can_edit_customers" << false;
        QTest::newRow("no role, held") << "" << QStringList{"can_view_sessions"} << "can_view_sessions" << true;
        QTest::newRow("no role, missing") << "" << QStringList() << "can_view_sessions" << false;
        // A director is not a manager: beyond the fixed slugs listed below, a right must be held
        // explicitly, as the next row shows.
        QTest::newRow("director refused sale") << "director" << QStringList() << "can_make_sale" << false;
        QTest::newRow("director own right") << "director" << QStringList{"can_make_sale"} << "can_make_sale" << true;
        QTest::newRow("Director capital") << "Director" << QStringList() << "can_view_reminders" << true;
        QTest::newRow("DIRECTOR refused sale") << "DIRECTOR" << QStringList() << "can_make_sale" << false;
        const QStringList eight = {"can_view_customer_details", "can_view_payment_history", "can_view_order_history",
                                   "can_view_sessions", "can_generate_reports", "can_view_customer_wallet_balances",
                                   "can_view_stock_take_reports", "can_view_reminders"};
        for (const QString& p : eight)
            QTest::newRow(qPrintable("director " + p)) << "director" << QStringList() << p << true;
    }
    void hasPermission() {
        QFETCH(QString, role);
        QFETCH(QStringList, held);
        QFETCH(QString, asked);
        QFETCH(bool, granted);
        // Permissions start as an empty array, so a row that holds nothing still sends a list. For
        // an empty role the key is left out altogether.
        Json j = {{"id", 1}, {"permissions", Json::array()}};
        for (const QString& p : held) j["permissions"].push_back({{"slug", p.toStdString()}});
        if (!role.isEmpty()) j["role"] = {{"slug", role.toStdString()}};
        QCOMPARE(BusinessUser::fromJson(j)->hasPermission(asked), granted);
    }

    void wrongShapesFail_data() {
        QTest::addColumn<QString>("json");
        QTest::newRow("user not object") << R"({"user":"amina"})";
        QTest::newRow("permissions not list") << R"({"permissions":{"slug":"x"}})";
        QTest::newRow("permission not object") << R"({"permissions":["can_make_sale"]})";
        QTest::newRow("name number") << R"({"name":5})";
        QTest::newRow("image number") << R"({"image":5})";
        // A nested user must have a name, although a record with neither name nor user reads fine
        // as "No name".
        QTest::newRow("user without name") << R"({"user":{"id":1}})";
    }
    void wrongShapesFail() {
        QFETCH(QString, json);
        QString error;
        QVERIFY(!BusinessUser::fromJson(Json::parse(json.toStdString()), &error));
        QVERIFY(!error.isEmpty());
    }
};

TAVU_TEST_GUILESS_MAIN(TestBusinessUser)
}  // namespace test_business_user

#include "test_business_user.moc"
