/*
 * Checks how the user, role and wallet records are read from JSON and written back. Each record
 * goes through fromJson, which yields an empty optional when the input is rejected, and then
 * through toJson. Reading is lenient about numbers and booleans sent as text, while writing uses
 * one fixed form, so the round-trip checks read the written form again and expect identical
 * output. Json is the ordered variant, whose objects compare equal only if their keys are in the
 * same order, so these comparisons also fix the key order.
 */
#include "business_user/business_user.h"
#include "currency/currency_model.h"
#include "users/user_model.h"
#include "users/user_role.h"
#include "wallet/models/wallet.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTime>

namespace test_user_records {

using Json = nlohmann::ordered_json;
using namespace app;

// Qt Test finds the slots through the meta-object and pairs each test with its rows by the _data
// suffix, so both names must change together. Because the class is declared in a .cpp, the moc
// output has to be included at the end.
class TestUserRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void userIdAndName_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("reads");
        QTest::newRow("id as text") << R"({"id":"12","name":"A"})" << true;
        // A whole number in text is accepted as an id, but a JSON float is not, even when its
        // fraction is zero.
        QTest::newRow("id 12.0") << R"({"id":12.0,"name":"A"})" << false;
        QTest::newRow("no id") << R"({"name":"A"})" << false;
        QTest::newRow("no name") << R"({"id":1})" << false;
        QTest::newRow("name number") << R"({"id":1,"name":7})" << false;
        QTest::newRow("email number") << R"({"id":1,"name":"A","email":7})" << false;
    }
    void userIdAndName() {
        QFETCH(QString, json);
        QFETCH(bool, reads);
        QCOMPARE(UserModel::fromJson(Json::parse(json.toStdString())).has_value(), reads);
    }

    void userBooleans_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("expected");
        for (const char* t : {"1", "\"1\"", "\"TRUE\"", "true"}) QTest::newRow(t) << t << true;
        // Only 1 counts as true among numbers, not every non-zero value: 2 reads as false.
        // Unrecognised text and null also give false rather than rejecting the user.
        for (const char* f : {"0", "\"yes\"", "2", "null"}) QTest::newRow(f) << f << false;
    }
    void userBooleans() {
        QFETCH(QString, value);
        QFETCH(bool, expected);
        Json j = {{"id", 1}, {"name", "A"}};
        // Parsing the row keeps the JSON type, so 1 arrives as a number and "1" with its quotes as
        // a string.
        j["is_admin"] = Json::parse(value.toStdString());
        QCOMPARE(UserModel::fromJson(j)->isAdmin, expected);
    }

    void userRoundTrip() {
        const Json in = {{"id", "12"}, {"name", "Amina"}, {"email_verified_at", ""}, {"is_agent", 1},
                         {"provided_profile_image", "https://img/a.png"}, {"gender", "female"},
                         {"user_name", "amina"}, {"send_sms_notifications", true}};
        const auto u = UserModel::fromJson(in);
        QVERIFY(u);
        QVERIFY(!u->emailVerifiedAt);
        const Json out = u->toJson();
        std::vector<std::string> keys;
        for (auto it = out.begin(); it != out.end(); ++it) keys.push_back(it.key());
        const std::vector<std::string> expected = {"id", "name", "email", "email_verified_at", "is_admin", "phone_number",
                                                   "country_code", "is_active", "provider_of_account_creation", "is_agent",
                                                   "profile_image", "default_payment_phone_number", "user_name",
                                                   "is_username_public", "gender"};
        // This must come before the lookups below: out is const, and operator[] on a const Json
        // requires the key to exist. The list also shows that send_sms_notifications is read
        // without being written.
        QVERIFY(keys == expected);
        QCOMPARE(out["id"], Json(12));
        // The image came in as provided_profile_image but leaves as profile_image, so the reader
        // has to accept both keys for the next check to hold.
        QCOMPARE(out["profile_image"], Json("https://img/a.png"));
        QVERIFY(out["email_verified_at"].is_null());
        QCOMPARE(UserModel::fromJson(out)->toJson(), out);

        const auto verified = UserModel::fromJson(Json{{"id", 1}, {"name", "A"}, {"email_verified_at", "2024-03-21T08:30:00Z"}});
        QVERIFY(verified->emailVerifiedAt);
        QCOMPARE(verified->emailVerifiedAt->toUTC(), QDateTime(QDate(2024, 3, 21), QTime(8, 30), Qt::UTC));
        const Json written = verified->toJson()["email_verified_at"];
        // The written time has no trailing Z, yet must read back as the same instant, 08:30 UTC
        // here.
        QVERIFY(written.is_string() && !QString::fromStdString(written.get<std::string>()).endsWith('Z'));
        QCOMPARE(UserModel::fromJson(verified->toJson())->emailVerifiedAt, verified->emailVerifiedAt);
    }

    void roleAndWallet() {
        const auto role = UserRole::fromJson(Json{{"id", "2"}, {"slug", "director"}, {"is_active", "1"}});
        QVERIFY(role && role->permissions.isEmpty() && role->isActive);
        // The missing name is written as null, whereas permissions is left out altogether.
        QCOMPARE(role->toJson(), Json({{"id", 2}, {"name", nullptr}, {"slug", "director"}, {"is_active", true}}));
        QVERIFY(!UserRole::fromJson(Json{{"permissions", "all"}}));
        const UserRole customer(std::nullopt, "Customer", "customer", true, {});
        QCOMPARE(customer.toJson()["slug"], Json("customer"));

        const Json in = {{"id", "4"}, {"user_id", 9}, {"balance", "1500.50"}, {"currency", {{"id", "1"}, {"name", "Shilling"},
                         {"code", "UGX"}, {"symbol", "USh"}, {"conversion_multiplier_to_ugx", "1"}}},
                         {"positive_deadline", "2024-05-01T00:00:00.000Z"}, {"is_admin_wallet", "true"},
                         {"business_user", {{"id", 8}, {"name", "Amina"}}}, {"minimum_balance", -5000}};
        const auto w = Wallet::fromJson(in);
        QVERIFY(w);
        QCOMPARE(*w->balance, 1500.5);
        // An absent flag stays empty instead of becoming false, and is written as null below.
        QVERIFY(!w->isBlocked);
        QCOMPARE(w->isAdminWallet, std::optional<bool>(true));
        const Json out = w->toJson();
        // The input has eight keys; the other four are still written.
        QCOMPARE(out.size(), size_t(12));
        QVERIFY(out["is_blocked"].is_null());
        // Unlike the user's verification time, the deadline comes back character for character,
        // with its milliseconds and Z.
        QCOMPARE(out["positive_deadline"], Json("2024-05-01T00:00:00.000Z"));
        QCOMPARE(out["currency"]["conversion_multiplier_to_ugx"], Json(1.0));
        QCOMPARE(out["business_user"].size(), size_t(7));
        QCOMPARE(Wallet::fromJson(out)->toJson(), out);

        // Unreadable balance text empties only that field, while a deadline of the wrong type or
        // an incomplete currency rejects the whole wallet.
        QVERIFY(!Wallet::fromJson(Json{{"balance", "abc"}})->balance);
        QVERIFY(!Wallet::fromJson(Json{{"positive_deadline", 5}}));
        QVERIFY(!Wallet::fromJson(Json{{"currency", {{"name", "X"}}}}));  // no code or symbol
    }
};

TAVU_TEST_GUILESS_MAIN(TestUserRecords)
}  // namespace test_user_records

#include "test_user_records.moc"
