/*
 * Checks how business records are read from JSON, written back and fetched from a back end.
 * Table-driven cases come in pairs: the slot ending in _data fills the rows and its namesake runs
 * once for each row. The reading cases call fromJson and toJson directly and look at the fields,
 * the error text and the keys that come out. The fetching cases first build a BackendWorld, which
 * starts a local server, points the process-wide settings at it and collects the toasts, and then
 * wait for a callback. Storage link expectations rest on the host address set once before the
 * first case. The last case needs no server: it moves a business and a membership through
 * EntityManagement and watches its change signal.
 */
#include "business/business.h"
#include "business/business_service.h"
#include "business/business_type.h"
#include "business/entity_management.h"
#include "business/module.h"
#include "business_user/business_user.h"
#include "country/country_model.h"
#include "images/image_services.h"
#include "currency/currency_model.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/prefs_service.h"
#include "support/fake_backend.h"
#include "support/temp_environment.h"
#include "wallet/models/wallet.h"

#include <QSignalSpy>
#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>
#include <QObject>
#include <QString>
#include <QStringList>

namespace test_business_records {

using Json = nlohmann::ordered_json;
using namespace app;
using testsupport::CannedResponse;

namespace {

// A fake back end, a private home and recorded toasts for one test.
struct BackendWorld {
    // Declared first and so destroyed last: the server and the toast list are gone before the
    // private environment is.
    testsupport::TempEnvironment env;
    testsupport::FakeBackend backend;
    QList<QPair<ToastKind, QString>> toasts;
    // The presenter that was in place before this one. It has to go back, because the installed
    // lambda holds a pointer to this object.
    CommunicationServices::Presenter previous;
    // A constructor cannot return a failure, so it leaves this false when the server does not
    // start or the preferences do not open. Tests check it before anything else.
    bool ok = false;
    // The order matters: the base URL exists once the server runs, the variable must be set before
    // the settings reload, and the preferences open after that.
    BackendWorld() {
        if (!backend.start()) return;
        env.set("TAVU_API_BASE_URL", backend.baseUrl().toUtf8());
        AppSettings::reload();
        ok = PrefsService::init();
        // Toasts are kept with their kind in the order they arrive, so a test can check both the
        // count and the text. The lambda captures this object, which must therefore stay where it
        // was built.
        previous = CommunicationServices::setPresenter([this](ToastKind k, const QString& t) { toasts.append({k, t}); });
    }
    // The body runs before the members are destroyed, so the presenter is swapped back while the
    // list it appends to still exists.
    ~BackendWorld() {
        CommunicationServices::setPresenter(previous);
        PrefsService::close();
    }
};

}  // namespace

// A failed QVERIFY or QCOMPARE returns from the slot it stands in. That is why a slot can check an
// optional once and dereference it in the lines below.
class TestBusinessRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { BackendWebHost::setAddress("https://korvo.example"); }

    // A record with nothing but an id and a name must still read, with a definite value for the
    // flags the server left out.
    void minimalBusinessTakesItsDefaults() {
        const auto b = Business::fromJson(Json{{"id", "12"}, {"name", "X"}});
        QVERIFY(b);
        // The id arrives as the text "12" and is held as the number 12.
        QCOMPARE(b->id, std::optional<int64_t>(12));
        // The comparison is with an optional that holds false, not with an empty one: a missing
        // key gives a known answer here.
        QCOMPARE(b->isVerified, std::optional<bool>(false));
        QCOMPARE(b->hasAdvancedStockTracking, std::optional<bool>(false));
        // A missing key does not mean the same as a freshly built object: notifyOnProductChanges
        // and isProduct are false here, yet true on the default-constructed Business at the end of
        // this test.
        QVERIFY(!b->notifyOnProductChanges && !b->playBeepOnSuccessfulScanning && !b->isProduct);
        QVERIFY(b->enableOfflineMode && b->requireNotesOnPayLaterOrders && b->notifyManagersOnMemberUpdate);
        QCOMPARE(b->isCashEnabled, std::optional<bool>(true));
        QCOMPARE(b->isMobileMoneyEnabled, std::optional<bool>(true));
        QCOMPARE(b->isExternalPaymentEnabled, std::optional<bool>(false));
        QVERIFY(b->businessTypes.isEmpty() && b->modules.isEmpty());
        // Built in code, the required flags keep their constructor defaults.
        const Business fresh;
        QVERIFY(fresh.notifyOnProductChanges && fresh.isProduct && !fresh.isService);
    }

    // Each row holds a JSON record with a single key, a label that tells lenientValues which
    // member to look at, and that member's value as text. The labels belong to this test and are
    // not JSON keys.
    void lenientValues_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");  // "null" for none
        QTest::newRow("copies as text") << R"({"receipt_copy_count":"2"})" << "copies" << "2";
        // Text counts as a whole number when it is written like one: "2" gives 2, while "2.0"
        // gives none even though its value is whole.
        QTest::newRow("copies 2.0 text") << R"({"receipt_copy_count":"2.0"})" << "copies" << "null";
        // A fraction is dropped, neither rounded to 3 nor cut to 2, and the record as a whole
        // still reads.
        QTest::newRow("copies 2.5") << R"({"receipt_copy_count":2.5})" << "copies" << "null";
        QTest::newRow("fee as text") << R"({"green_fees_minors":"15000"})" << "minors" << "15000";
        // For this flag "TRUE" in capitals and the number 1 mean true. Other values, such as "yes"
        // or 2, become false and not none.
        QTest::newRow("flag TRUE") << R"({"is_verified":"TRUE"})" << "verified" << "true";
        QTest::newRow("flag yes") << R"({"is_verified":"yes"})" << "verified" << "false";
        QTest::newRow("flag 2") << R"({"is_verified":2})" << "verified" << "false";
        QTest::newRow("flag 1") << R"({"is_verified":1})" << "verified" << "true";
        // With just the nested type object in the record, the type id is taken from its "id".
        QTest::newRow("type id from nested") << R"({"main_business_type":{"id":4,"slug":"shops"}})" << "typeId" << "4";
        // A number is accepted for this text field and kept as its digits. A number as the
        // business name, by contrast, fails the record.
        QTest::newRow("location number") << R"({"location":12})" << "location" << "12";
    }
    void lenientValues() {
        QFETCH(QString, json);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        const auto b = Business::fromJson(Json::parse(json.toStdString()));
        QVERIFY(b);
        // Turns an optional of several types into one text, so a single comparison serves text,
        // flag and number rows. An empty optional becomes "null".
        auto show = [](auto v) -> QString {
            if (!v) return "null";
            using T = std::decay_t<decltype(*v)>;
            // The branches must be chosen at compile time, since QString::number does not accept a
            // QString. The bool branch has to precede the number branch, or true would print as
            // "1".
            if constexpr (std::is_same_v<T, QString>) return *v;
            else if constexpr (std::is_same_v<T, bool>) return *v ? "true" : "false";
            else return QString::number(*v);
        };
        // Stays empty when a row's label matches none of the lines below. No row expects empty
        // text, so a mistyped label fails the comparison.
        QString got;
        if (field == "copies") got = show(b->receiptCopyCount);
        if (field == "minors") got = show(b->greenFeesMinors);
        if (field == "verified") got = show(b->isVerified);
        if (field == "typeId") got = show(b->mainBusinessTypeId);
        if (field == "location") got = show(b->location);
        QCOMPARE(got, expected);
    }

    // Reads a full server record, writes it, then reads and writes that result again. The first
    // write may drop or reshape keys, but the second must change nothing.
    void roundTripKeepsWrittenKeysAndStoragePaths() {
        // Json is the ordered variant, which keeps keys in the order they were inserted. The
        // key-order checks below depend on that.
        const Json server = {
            {"id", 7}, {"name", "Shop"}, {"photo", "business/7/photos/a.jpg"}, {"logo", "https://cdn.other/l.png"},
            {"latitude", "0.31"}, {"enable_credit_system", "1"}, {"notify_on_product_changes", true},
            {"green_fees_minors", 15000.5}, {"currency", {{"id", 1}, {"name", "Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}},
            {"main_business_type", {{"id", 4}, {"name", "Shops"}, {"slug", "Shops"}}},
            {"business_types", Json::array({{{"id", 5}, {"slug", "cafe"}}})},
            {"modules", Json::array({{{"id", "3"}, {"slug", "reminders"}, {"rating", "4.5"}}})},
            {"wallet", {{"id", 9}, {"balance", "1500.50"}}},
            {"parent", {{"id", 2}, {"name", "HQ"}, {"description", "dropped in the short form"}}},
            {"has_advanced_stock_tracking", true}, {"receipt_copy_count", 2}, {"email_2", "b@x.org"},
            {"featured_products", Json::array()}};
        const auto b = Business::fromJson(server);
        QVERIFY(b);
        // The server sends a bare path; in memory the photo is a full link on the configured host.
        QCOMPARE(*b->photo, QString("https://korvo.example/storage/business/7/photos/a.jpg"));
        QCOMPARE(b->currency->code, QString("UGX"));
        // Modules are looked up by slug with case taken into account, so "Reminders" does not find
        // "reminders".
        QVERIFY(b->hasModule("reminders") && !b->hasModule("Reminders"));
        QVERIFY(b->isPermittedAccess());

        const Json out = b->toJson();
        // Writing undoes what reading did: the own host and "/storage/" come off again. The logo
        // lies on another host, so its link passes through both ways unchanged.
        QCOMPARE(out["photo"], Json("business/7/photos/a.jpg"));
        QCOMPARE(out["logo"], Json("https://cdn.other/l.png"));
        // The latitude goes back as the text it came as, while the wallet balance below came as
        // "1500.50" and goes back as the number 1500.5.
        QCOMPARE(out["latitude"], Json("0.31"));
        QCOMPARE(out["parent"], Json({{"id", 2}, {"name", "HQ"}}));
        QCOMPARE(out["wallet"]["balance"], Json(1500.5));
        // What offline screens read back stays: currency and installed modules.
        QCOMPARE(out["currency"]["code"], Json("UGX"));
        QCOMPARE(out["business_types"][0]["slug"], Json("cafe"));
        QCOMPARE(out["modules"][0]["slug"], Json("reminders"));
        // Two of these keys were in the input and must be dropped. The other two,
        // "has_ongoing_stock_takes" and "description", were not there at the top level and must
        // not be added by the writer.
        for (const char* gone : {"has_advanced_stock_tracking",
                                 "has_ongoing_stock_takes", "description", "featured_products"})
            QVERIFY2(!out.contains(gone), gone);
        // Keys come in the back end's order: the first few and the last.
        std::vector<std::string> keys;
        // Iteration follows insertion order, so this list shows the order in which toJson wrote
        // its keys.
        for (auto it = out.begin(); it != out.end(); ++it) keys.push_back(it.key());
        QCOMPARE(QString::fromStdString(keys[0]), QString("id"));
        QCOMPARE(QString::fromStdString(keys[1]), QString("name"));
        // The input has no "is_verified", and its third key is "photo". The writer therefore
        // follows an order of its own and fills in the default.
        QCOMPARE(QString::fromStdString(keys[2]), QString("is_verified"));
        QCOMPARE(QString::fromStdString(keys.back()), QString("email_2"));

        // The output has to serve as input too, because offline screens read back what was
        // written.
        const auto again = Business::fromJson(out);
        QVERIFY(again);
        // Comparing ordered objects also compares the order of their keys, so this covers order as
        // well as values.
        QCOMPARE(again->toJson(), out);
        QVERIFY(again->hasModule("reminders") && again->currency && again->currency->code == "UGX");
        QCOMPARE(again->businessTypes.size(), 1);
    }

    // Access depends on the slug of the main business type. The empty slug stands for a record
    // without any type, which is refused.
    void permittedAccess_data() {
        QTest::addColumn<QString>("slug");
        QTest::addColumn<bool>("permitted");
        // The capital letter does not stand in the way of a match.
        QTest::newRow("Shops") << "Shops" << true;
        QTest::newRow("procurement") << "procurement" << true;
        QTest::newRow("real_estate") << "real_estate" << false;
        QTest::newRow("no slug") << "" << false;
    }
    void permittedAccess() {
        QFETCH(QString, slug);
        QFETCH(bool, permitted);
        Json j = {{"id", 1}};
        // For the row without a slug the whole type object is left out, not sent with empty text.
        if (!slug.isEmpty()) j["main_business_type"] = {{"slug", slug.toStdString()}};
        QCOMPARE(Business::fromJson(j)->isPermittedAccess(), permitted);
    }

    // A reason is plain text to look for in the error, unless it begins with "^"; then it is a
    // regular expression that also fixes where the text stands.
    void wrongShapesFailTheRecord_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("reason");
        QTest::newRow("business name number") << R"({"business":{"name":5}})" << "\"name\" is not text";
        QTest::newRow("type slug number") << R"({"business":{"main_business_type":{"slug":3}}})"
                                          << "Failed to create BusinessType from JSON: ";
        QTest::newRow("module rating text") << R"({"business":{"modules":[{"rating":"good"}]}})"
                                            << "Failed to create Module from JSON: ";
        QTest::newRow("category icon number") << R"({"business":{"modules":[{"categories":[{"icon":1}]}]}})"
                                              << "Failed to create ModuleCategory from JSON: ";
        // The record's own text comes first, then where it sat.
        QTest::newRow("module text first") << R"({"business":{"modules":[{"rating":"good"}]}})"
                                           << "^Failed to create Module from JSON: \"business\": \"modules\": \"rating\"";
        // The full message, traced: the name of the record that failed, then the path from the
        // outside in, "business" and "main_business_type", then the complaint about "slug".
        QTest::newRow("type text first") << R"({"business":{"main_business_type":{"slug":3}}})"
                                         << "^Failed to create BusinessType from JSON: \"business\": "
                                            "\"main_business_type\": \"slug\" is not text$";
        QTest::newRow("wallet not object") << R"({"business":{"wallet":"w"}})" << "\"wallet\" is not an object";
    }
    void wrongShapesFailTheRecord() {
        QFETCH(QString, json);
        QFETCH(QString, reason);
        QString error;
        // Reading starts at the membership, so a fault one, two or three levels further down must
        // travel up through each reader and still fail the outermost record.
        QVERIFY(!BusinessUser::fromJson(Json::parse(json.toStdString()), &error));
        // Plain reasons are not treated as patterns, so characters in them that mean something in
        // a regular expression need no escaping.
        if (reason.startsWith('^'))
            QVERIFY2(error.contains(QRegularExpression(reason)), qPrintable(error));
        else
            QVERIFY2(error.contains(reason), qPrintable(error));
    }

    // Modules follow the same flag rule as businesses, but differ in how counts, photos and
    // missing values are handled.
    void moduleReadsLeniently() {
        const auto m = Module::fromJson(Json{{"id", "5"}, {"is_new", "TRUE"}, {"is_featured", 2}, {"rating", "4.5"},
                                             {"install_count", "1200"}, {"features", Json::array({"a", 1})},
                                             {"photo", "modules/x.png"}});
        QVERIFY(m);
        QVERIFY(m->isNew && !m->isFeatured);
        QCOMPARE(m->rating, 4.5);
        QCOMPARE(m->installCount, std::optional<int64_t>(1200));
        // An element that is not text is converted and kept: the number 1 becomes "1".
        QCOMPARE(*m->features, QStringList({"a", "1"}));
        // An unreadable count and a missing one are told apart: "12.5" gives none, while an absent
        // key gives 0.
        QCOMPARE(Module::fromJson(Json{{"install_count", "12.5"}})->installCount, std::nullopt);
        QCOMPARE(Module::fromJson(Json::object())->installCount, std::optional<int64_t>(0));

        const Json out = m->toJson();
        // The writer puts out 14 keys even for values it does not have; those come out as null, as
        // "business_types" and "description" do below.
        QCOMPARE(out.size(), size_t(14));
        // Unlike a business photo, which is written as a bare path, a module photo goes out as the
        // full link.
        QCOMPARE(out["photo"], Json("https://korvo.example/storage/modules/x.png"));
        QVERIFY(out["business_types"].is_null() && out["description"].is_null());
        const auto category = ModuleCategory::fromJson(Json{{"id", 1}, {"name", "Sales"}, {"modules_count", 4}});
        // "modules_count" was in the input, but it is not written back.
        QVERIFY(!category->toJson().contains("modules_count"));
        QCOMPARE(BusinessType::fromJson(Json{{"id", 1}})->toJson().size(), size_t(9));
    }

    // The paging figures and the country flags are strict; everything else
    // reads leniently.
    void countryAndCurrencyReads_data() {
        // The expected text names just what is set on the record, in the order in which
        // countryAndCurrencyReads appends it. "-" means the record was read but nothing looked at
        // was set.
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");  // "fail" when the record cannot be read
        QTest::newRow("active 1") << R"({"is_active":1,"is_approved":true})" << "active approved";
        // The country flags take true and the number 1. The same values as text, "1" and "true",
        // leave both flags off.
        QTest::newRow("active text 1") << R"({"is_active":"1","is_approved":"true"})" << "-";
        QTest::newRow("active 2") << R"({"is_active":2})" << "-";
        QTest::newRow("id as text") << R"({"id":"7","default_currency_id":"3"})" << "id 7 currency 3";
        // Ids that are not whole numbers are left out without failing the record.
        QTest::newRow("id not whole") << R"({"id":"7.5","default_currency_id":"x"})" << "-";
        // The flag is made from a two-letter code in either case, so "ug" works and the
        // three-letter "UGA" below gives none. The phone code may be text or a number.
        QTest::newRow("flag ug") << R"({"country_code":"ug","phone_code":"256"})" << "flag 🇺🇬 phone 256";
        QTest::newRow("flag UGA") << R"({"country_code":"UGA","phone_code":256})" << "phone 256";
        QTest::newRow("no code") << R"({"name":"Kenya"})" << "-";
        QTest::newRow("name a number") << R"({"name":5})" << "fail";
        QTest::newRow("currency read") << R"({"default_currency":{"name":"Shilling","code":"UGX","symbol":"USh","conversion_multiplier_to_ugx":"3700.5"}})"
                                       << "UGX 3700.5";
        // A rate that cannot be read becomes 0 and the currency is kept, whereas the missing
        // symbol in the next row fails the whole country.
        QTest::newRow("currency rate unreadable") << R"({"default_currency":{"name":"S","code":"KES","symbol":"K","conversion_multiplier_to_ugx":"abc"}})"
                                                  << "KES 0";
        QTest::newRow("currency without symbol") << R"({"default_currency":{"name":"Shilling","code":"UGX"}})" << "fail";
    }
    void countryAndCurrencyReads() {
        QFETCH(QString, json);
        QFETCH(QString, expected);
        QString error;
        const auto c = CountryModel::fromJson(Json::parse(json.toStdString()), &error);
        // A failed read must also say why. The slot returns here because there is no record left
        // to inspect.
        if (expected == "fail") {
            QVERIFY(!c);
            QVERIFY(!error.isEmpty());
            return;
        }
        QVERIFY2(c, qPrintable(error));
        // The order of these appends must match the wording of the rows: id "7" with currency "3"
        // comes out as "id 7 currency 3".
        QStringList got;
        if (c->isActive) got << "active";
        if (c->isApproved) got << "approved";
        if (c->id) got << "id" << QString::number(*c->id);
        if (c->defaultCurrencyId) got << "currency" << QString::number(*c->defaultCurrencyId);
        if (!c->flagEmoji().isEmpty()) got << "flag" << c->flagEmoji();
        if (!c->formattedPhoneCode().isEmpty()) got << "phone" << c->formattedPhoneCode();
        if (c->defaultCurrency)
            got << c->defaultCurrency->code << QString::number(c->defaultCurrency->conversionMultiplierToUgx);
        QCOMPARE(got.isEmpty() ? QString("-") : got.join(' '), expected);
        // Written back with the API's keys, the nested currency left out.
        const Json out = c->toJson();
        QCOMPARE(out.size(), size_t(9));
        QVERIFY(!out.contains("default_currency"));
        // The nested currency is already gone after the first write, so what is compared here is
        // the first output with the second.
        QCOMPARE(CountryModel::fromJson(out)->toJson(), out);
    }

    // The first column picks the direction: true turns a stored path into a link, false turns a
    // link into a stored path.
    void storageLinks_data() {
        QTest::addColumn<bool>("toLink");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("path to link") << true << "business/7/logos/a.jpg" << "https://korvo.example/storage/business/7/logos/a.jpg";
        QTest::newRow("link stays") << true << "https://cdn.other/a.jpg" << "https://cdn.other/a.jpg";
        // "http" within a folder name is enough for the path to come back as it is, without the
        // host in front.
        QTest::newRow("path holding http") << true << "uploads/httpdocs/a.jpg" << "uploads/httpdocs/a.jpg";
        // The part cut off is the own host together with "/storage/". The two rows below each miss
        // one half of that and stay whole.
        QTest::newRow("link to path") << false << "https://korvo.example/storage/a/b.jpg" << "a/b.jpg";
        QTest::newRow("other host") << false << "https://cdn.other/storage/a.jpg" << "https://cdn.other/storage/a.jpg";
        QTest::newRow("own host, not storage") << false << "https://korvo.example/about.png" << "https://korvo.example/about.png";
    }
    void storageLinks() {
        QFETCH(bool, toLink);
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(toLink ? ImageServices::getImageStorageLink(in) : ImageServices::removeImageStorageLink(in), out);
    }

    void businessTypeFlagIsLenient() {
        // Unlike the country flags, a type's "is_active" reads "1" as true.
        QVERIFY(BusinessType::fromJson(Json{{"is_active", "1"}})->isActive);
        QVERIFY(!BusinessType::fromJson(Json{{"is_active", "yes"}})->isActive);
        QString error;
        QVERIFY(!BusinessType::fromJson(Json{{"name", 3}}, &error));
        QVERIFY(error.startsWith("Failed to create BusinessType from JSON: "));
        // The variable still holds the message of the failed business type, so finding "symbol"
        // shows that it was replaced by the new one.
        QVERIFY(!CurrencyModel::fromJson(Json{{"name", "Dollar"}, {"code", "USD"}}, &error));
        QVERIFY(error.contains("symbol"));
    }

    // The raw query is compared as one string, so the names, their order and the literal "null"
    // for a missing parent are all fixed here.
    void businessTypesQuery_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("root");
        QTest::addColumn<int>("parent");  // 0: none
        QTest::addColumn<QString>("query");
        QTest::newRow("root types") << 1 << true << 0 << "page=1&per_page=15&fetch_root=true&parent_id=null";
        QTest::newRow("sub-types") << 3 << false << 4 << "page=3&per_page=15&fetch_root=false&parent_id=4";
    }
    void businessTypesQuery() {
        QFETCH(int, page);
        QFETCH(bool, root);
        QFETCH(int, parent);
        QFETCH(QString, query);
        BackendWorld w;
        QVERIFY(w.ok);
        // The route is set before the call and ignores the query when it answers. It returns a
        // type whose parent matches the row, null for root types.
        w.backend.on("GET", "business/business_types",
                     CannedResponse::json({{"data", Json::array({{{"id", 5}, {"name", "Cafe"}, {"parent_id", parent ? Json(parent) : Json()}}})}}));
        std::optional<BusinessType::Page> got;
        BusinessType::FetchOptions o;
        o.fetchRoot = root;
        // Zero means no parent in the table. The option is then left unset, and the request says
        // "parent_id=null".
        if (parent) o.parentId = parent;
        BusinessType::fetchBusinessTypes(page, o, [&](const BusinessType::Page& p) { got = p; });
        // Keeps the event loop running until the callback has filled the result. The callback
        // holds references to locals, so the test must not go on without it.
        QTRY_VERIFY(got.has_value());
        QCOMPARE(w.backend.requests().size(), 1);
        QCOMPARE(w.backend.requests().first().rawQuery, query);
        QVERIFY(got->ok());
        QCOMPARE(got->types.size(), 1);
        QCOMPARE(*got->types.first().name, QString("Cafe"));
        QCOMPARE(got->types.first().parentId, parent ? std::optional<int64_t>(parent) : std::nullopt);
    }

    void businessTypesRefused() {
        BackendWorld w;
        QVERIFY(w.ok);
        w.backend.on("GET", "business/business_types", CannedResponse::json({{"message", "Too many requests"}}, 429));
        std::optional<BusinessType::Page> got;
        BusinessType::fetchBusinessTypes(1, [&](const BusinessType::Page& p) { got = p; });
        QTRY_VERIFY(got.has_value());
        // The refusal still reaches the callback: a fixed prefix followed by the server's own
        // message, with an empty list of types.
        QCOMPARE(got->error, std::optional<QString>("Failed to load products: Too many requests"));
        QVERIFY(got->types.isEmpty());
    }

    // Each row fixes three separate outcomes: the list, the toast and the text for the list's
    // error state. They do not move together, so none can be worked out from the others.
    void myBusinesses_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("memberships");  // -1: none
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("error");  // what the list's error state says
        // The second membership has no business at all and still counts.
        QTest::newRow("two") << 200 << R"([{"id":1,"business":{"id":3,"name":"Shop"}},{"id":2}])" << 2 << "" << "";
        QTest::newRow("empty") << 200 << "[]" << 0 << "" << "";
        QTest::newRow("forbidden") << 403 << R"({"message":"Forbidden"})" << -1 << "Error Forbidden" << "Forbidden";
        // A status of 200 is not enough: "success": false in the body is handled like the 403
        // above.
        QTest::newRow("refused in a 200") << 200 << R"({"success":false,"message":"Suspended"})" << -1 << "Error Suspended"
                                          << "Suspended";
        // A server error shows no toast but leaves its text for the error state. The expired
        // session in the next row leaves neither.
        QTest::newRow("server error") << 500 << R"({"message":"Boom"})" << -1 << "" << "Boom";
        QTest::newRow("expired") << 401 << R"({"message":"Session"})" << -1 << "" << "";
        // One element that cannot be read fails the whole list; it is not skipped.
        QTest::newRow("malformed element") << 200 << R"([{"id":1,"name":5}])" << -1 << "Error \"name\" is not text"
                                           << "\"name\" is not text";
    }
    void myBusinesses() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(int, memberships);
        QFETCH(QString, toast);
        QFETCH(QString, error);
        BackendWorld w;
        QVERIFY(w.ok);
        w.backend.on("GET", "business/list", CannedResponse::raw(body.toUtf8(), status, "application/json"));
        bool called = false;
        std::optional<QList<BusinessUser>> got;
        QString why;
        Business::getMyBusinesses([&](const std::optional<QList<BusinessUser>>& m, const QString& e) {
            called = true;
            got = m;
            why = e;
        });
        QTRY_VERIFY(called);
        // -1 stands for no list, which differs from the 0 of an empty list: "[]" gives 0, a
        // refusal gives -1.
        QCOMPARE(got ? int(got->size()) : -1, memberships);
        QCOMPARE(why, error);
        if (memberships == 2) QCOMPARE(*got->first().business->name, QString("Shop"));
        QCOMPARE(w.toasts.size(), toast.isEmpty() ? 0 : 1);
        if (!toast.isEmpty()) {
            QCOMPARE(w.toasts.first().first, ToastKind::Error);
            QCOMPARE(w.toasts.first().second, toast);
        }
    }

    void myBusinessesWithoutAnAnswer() {
        // Nobody listens at the address: a silent none.
        BackendWorld w;
        QVERIFY(w.ok);
        w.env.set("TAVU_API_BASE_URL", "http://127.0.0.1:9/api/v1/");
        // The world has already loaded the fake server's address, so the new one takes effect with
        // this second reload.
        AppSettings::reload();
        bool called = false;
        QString why;
        Business::getMyBusinesses([&](const std::optional<QList<BusinessUser>>& m, const QString& e) {
            // Set before the check, because a failing QVERIFY leaves just this lambda. The wait
            // below still ends in that case.
            called = true;
            QVERIFY(!m);
            why = e;
        });
        QTRY_VERIFY(called);
        QVERIFY(w.toasts.isEmpty());
        QVERIFY2(!why.isEmpty(), "the list's error state has nothing to say");
    }

    // Follows the current business and membership through a root and a service on top of it. The
    // second argument of the edit calls decides whether the change is announced.
    void currentBusinessContext() {
        EntityManagement root;
        // Counts the announcements: one after the first edit, two after setBusiness, three after
        // clear.
        QSignalSpy changed(&root, &EntityManagement::changed);
        BusinessService service(&root);
        QVERIFY(!service.getBusiness() && !service.getBusinessId() && !service.getBusinessUser());

        auto shop = std::make_shared<const Business>(*Business::fromJson(Json{{"id", 3}}));
        auto member = std::make_shared<const BusinessUser>(*BusinessUser::fromJson(Json{{"id", 8}}));
        root.editBusinessModel(shop, true);
        root.editBusinessUserModel(member, false);
        // Two edits but one signal, since the membership was set with false.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(service.getBusinessId(), std::optional<int64_t>(3));
        // Shared pointers compare by address, so the service must hand out the very object that
        // was stored and not a copy.
        QCOMPARE(service.getBusinessUser(), member);

        root.editBusinessModel(nullptr, false);
        QVERIFY(!root.getCurrentBusinessID());
        QCOMPARE(root.getCurrentBusinessUser(), member);  // the membership stays
        QCOMPARE(changed.count(), 1);

        // Setting the business through the service reaches the root and announces the change
        // without being asked to.
        service.setBusiness(shop);
        QCOMPARE(changed.count(), 2);
        // Removes both the business and the membership with a single signal.
        root.clear();
        QCOMPARE(changed.count(), 3);
        QVERIFY(!root.getCurrentBusiness() && !root.getCurrentBusinessUser());
        // A service without a root answers with no id.
        QVERIFY(!BusinessService(nullptr).getBusinessId());
    }
};

TAVU_TEST_GUILESS_MAIN(TestBusinessRecords)
}  // namespace test_business_records

#include "test_business_records.moc"
