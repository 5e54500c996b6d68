// The catalogue's records as the back end, a serving till or the local
// database send them, and the one category request against the fake back end.

#include "business_price/business_price.h"
#include "bundles/models/bundle_model.h"
#include "categories/category.h"
#include "currency/currency_model.h"
#include "products/nutrient.h"
#include "products/product_model.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/number_text.h"
#include "services_and_utils/support/prefs_service.h"
#include "support/fake_backend.h"
#include "support/temp_environment.h"

#include <nlohmann/json.hpp>

#include "support/qtest_kit.h"

namespace test_catalogue_records {

namespace catalogue_records_test {

using Json = nlohmann::ordered_json;

// The opt overloads turn a field into text for the expected column. An absent value becomes
// "none", which keeps it apart from a value that was read as zero.
QString opt(const std::optional<int64_t>& v) { return v ? QString::number(*v) : QStringLiteral("none"); }
// Reals keep a decimal part in this text, so a price of 1500 is expected as "1500.0" while an
// integer id is expected as plain "12".
QString opt(const std::optional<double>& v) { return v ? app::realToText(*v) : QStringLiteral("none"); }
QString opt(const std::optional<QString>& v) { return v ? *v : QStringLiteral("none"); }
QString opt(const std::optional<bool>& v) { return v ? (*v ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("none"); }
// A list that is present but empty gives an empty text, not "none".
QString opt(const std::optional<QStringList>& v) { return v ? v->join('|') : QStringLiteral("none"); }

// Writes a category and its descendants on one line by calling itself for each child. A leaf is
// its bare name; Top with the children A and B, where B holds C, becomes "Top(A,B(C))".
QString treeOf(const app::Category& c) {
    QString out = c.name;
    if (c.hasChildren()) {
        QStringList kids;
        for (const auto& k : c.children) kids << treeOf(k);
        out += "(" + kids.join(',') + ")";
    }
    return out;
}

// One field of one record read from `json`, as text; "FAIL" when the read fails.
QString read(const QString& record, const Json& json, const QString& field) {
    // The whole record is decoded before the field is looked at, so one unreadable part gives
    // "FAIL" whichever field was asked for. Some rows of the table rely on that and ask for an
    // unrelated field such as id.
    if (record == "price") {
        auto b = app::BusinessPrice::fromJson(json);
        if (!b) return "FAIL";
        if (field == "id") return opt(b->id);
        if (field == "price") return app::realToText(b->price);
        if (field == "discounted_price") return app::realToText(b->discountedPrice);
        if (field == "quantity") return opt(b->quantity);
        // The optional is spelled out because a plain bool converts equally well to several of the
        // opt parameter types, and the call would be ambiguous.
        if (field == "is_active") return opt(std::optional<bool>(b->isActive));
        if (field == "is_synced") return opt(std::optional<bool>(b->isSynced));
        if (field == "unit") return opt(b->unit);
        if (field == "photo") return opt(b->photo);
        // Tells a missing list ("none") from an empty one ("0").
        if (field == "bundles") return b->bundles ? QString::number(b->bundles->size()) : "none";
        if (field == "product.photos") return b->product ? opt(b->product->photos) : "none";
    } else if (record == "product") {
        auto p = app::ProductModel::fromJson(json);
        if (!p) return "FAIL";
        if (field == "name") return p->name;
        if (field == "photos") return opt(p->photos);
        if (field == "provided_photos") return opt(p->providedPhotos);
        if (field == "calories") return opt(p->calories);
        if (field == "allergens") {
            if (!p->allergens) return "none";
            QStringList names;
            for (const auto& a : *p->allergens) names << a.name;
            return names.join('|');
        }
        if (field == "nutrients") {
            if (!p->nutrients) return "none";
            QStringList lines;
            // Joining the key with the display string checks the name, both weights and the
            // calories in a single comparison.
            for (const auto& n : *p->nutrients) lines << n.nutrient + ":" + n.getDisplayString();
            return lines.join('|');
        }
    } else if (record == "nutrient") {
        // Reading a nutrient gives a value and not an optional, so there is no "FAIL" here: bad
        // input shows up as zeros in the line.
        const auto n = app::Nutrient::fromJson(json);
        if (field == "line") return n.nutrient + ":" + n.getDisplayString();
    } else if (record == "category") {
        auto c = app::Category::fromJson(json);
        if (!c) return "FAIL";
        if (field == "id") return opt(c->id);
        if (field == "name") return c->name;
        if (field == "count") return QString::number(c->totalListingCount);
        if (field == "images") return c->images.join('|');
        if (field == "tree") return treeOf(*c);
    } else if (record == "bundle") {
        auto b = app::BundleModel::fromJson(json);
        if (!b) return "FAIL";
        if (field == "price") return app::realToText(b->sellingPrice());
    }
    // Reached when the record or field name matches no branch. A misspelt table row then fails its
    // comparison with this text instead of passing unnoticed.
    return "unknown field";
}

// Collects the toasts raised while it is alive in place of showing them. The presenter it installs
// holds a pointer to this object, so it must stay where it was built and not be copied.
struct Toasts {
    QList<std::pair<app::ToastKind, QString>> seen;
    app::CommunicationServices::Presenter previous;
    Toasts() {
        // setPresenter hands back the presenter it replaces, which is kept for the destructor.
        previous = app::CommunicationServices::setPresenter([this](app::ToastKind k, const QString& t) { seen.append({k, t}); });
    }
    // Without putting the old presenter back, the next toast would call into a destroyed object.
    // It also runs when a failed check leaves the test early.
    ~Toasts() { app::CommunicationServices::setPresenter(previous); }
};

}  // namespace catalogue_records_test

// Qt Test runs the private slots in order of declaration. A slot named like another with _data
// added fills that one's table, and the test body then runs once for each row.
class TestCatalogueRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The expected photo and image links are built on this address, so it has to be set before any
    // record is decoded.
    void initTestCase() { app::BackendWebHost::setAddress("https://korvo.example"); }

    // Each row gives a record, its JSON, one field and the text that read() must answer. Many rows
    // come in pairs that differ only in the JSON type, because the type decides between a value, a
    // default and a refusal.
    void readingRules_data() {
        using catalogue_records_test::Json;
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        auto row = [](const char* name, const char* record, const Json& j, const char* field, const char* expected) {
            // The JSON travels as text and is parsed again in the test. Number types survive this:
            // 12.0 is written as "12.0" and comes back as a real, which the id rows depend on.
            QTest::newRow(name) << record << QString::fromStdString(j.dump()) << field << expected;
        };
        row("id as text", "price", {{"id", "12"}}, "id", "12");
        row("id as number", "price", {{"id", 12}}, "id", "12");
        // An integer field takes an integer or its text, but no real, even a whole one; the id
        // becomes absent and the listing is still read.
        row("id as real", "price", {{"id", 12.0}}, "id", "none");
        row("id as real text", "price", {{"id", "12.0"}}, "id", "none");
        row("price as text", "price", {{"price", "1500"}}, "price", "1500.0");
        // The thousands separator makes the text unreadable as a number. A price then falls back
        // to 0.0, whereas an unreadable quantity below becomes absent.
        row("price with separator", "price", {{"price", "1,500"}}, "price", "0.0");
        row("price missing", "price", Json::object(), "discounted_price", "0.0");
        row("quantity spaced", "price", {{"quantity", " 7.5 "}}, "quantity", "7.5");
        row("quantity unreadable", "price", {{"quantity", "abc"}}, "quantity", "none");
        // Text is accepted in capitals, but the numbers 2 and 1.0 do not count as true.
        row("flag TRUE", "price", {{"is_active", "TRUE"}}, "is_active", "true");
        row("flag 2", "price", {{"is_active", 2}}, "is_active", "false");
        row("flag 1.0", "price", {{"is_active", 1.0}}, "is_active", "false");
        // Of the forms tried here, only the JSON value false marks a listing as not synced. The
        // text "false", 0, null and a missing key all read as synced, so a till must send a real
        // boolean.
        row("synced false", "price", {{"is_synced", false}}, "is_synced", "false");
        row("synced text false", "price", {{"is_synced", "false"}}, "is_synced", "true");
        row("synced 0", "price", {{"is_synced", 0}}, "is_synced", "true");
        row("synced null", "price", {{"is_synced", nullptr}}, "is_synced", "true");
        row("synced missing", "price", Json::object(), "is_synced", "true");
        // A unit may come as an object, from which its name is taken. A bare number is ignored,
        // yet a number inside the object's name refuses the whole listing.
        row("unit object", "price", {{"unit", {{"name", "Kg"}}}}, "unit", "Kg");
        row("unit number", "price", {{"unit", 3}}, "unit", "none");
        row("unit name number", "price", {{"unit", {{"name", 3}}}}, "unit", "FAIL");
        // A relative path gets the host and /storage/ put before it, while a full link is left as
        // it is. That is what lets an already written record be read again.
        row("photo path", "price", {{"photo", "products/a.jpg"}}, "photo", "https://korvo.example/storage/products/a.jpg");
        row("photo link", "price", {{"photo", "http://x.example/a.jpg"}}, "photo", "http://x.example/a.jpg");
        row("photo number", "price", {{"photo", 5}}, "photo", "FAIL");
        row("bundles empty", "price", {{"bundles", Json::array()}}, "bundles", "0");
        row("bundles missing", "price", Json::object(), "bundles", "none");
        row("bundles not objects", "price", {{"bundles", {1}}}, "bundles", "FAIL");
        // The id is asked for on purpose: a nested record that cannot be read refuses the listing
        // itself, not just the nested part. The currency row after it shows the same for a
        // currency that has only a code.
        row("product not object", "price", {{"product", "x"}}, "id", "FAIL");
        row("currency refused", "price", {{"currency", {{"code", "UGX"}}}}, "id", "FAIL");
        // A text where the list belongs leaves a product's photos absent. A category is stricter,
        // and refuses the record when its images are not a list.
        row("photos as text", "product", {{"photos", "a.jpg"}}, "photos", "none");
        row("photos paths", "product", {{"photos", {"products/a.jpg", "https://c.example/b.jpg"}}}, "photos",
            "https://korvo.example/storage/products/a.jpg|https://c.example/b.jpg");
        // Unlike photos, provided photos keep the path exactly as sent, with no host added.
        row("provided photos kept", "product", {{"provided_photos", {"up/a.jpg"}}}, "provided_photos", "up/a.jpg");
        row("nested product photos", "price", {{"product", {{"photos", {"p/x.png"}}}}}, "product.photos",
            "https://korvo.example/storage/p/x.png");
        // A missing name and a null name both read as empty text, but a name of the wrong type
        // refuses the product.
        row("name missing", "product", Json::object(), "name", "");
        row("name null", "product", {{"name", nullptr}}, "name", "");
        row("name number", "product", {{"name", 12}}, "name", "FAIL");
        row("calories text", "product", {{"calories", "120"}}, "calories", "120");
        row("calories real", "product", {{"calories", 120.0}}, "calories", "none");
        // An item that is not an object is skipped and its neighbours are kept. An object with a
        // name of the wrong type refuses the product, as the next row shows.
        row("allergens with number", "product",
            {{"allergens", Json::array({{{"name", "Nuts"}}, 4, {{"name", "Milk"}}})}}, "allergens", "Nuts|Milk");
        row("allergen name number", "product", {{"allergens", Json::array({{{"name", 4}}})}}, "allergens", "FAIL");
        // The nutrient's values may sit one level down under "data", and are then read from there.
        row("nutrients data form", "product",
            {{"nutrients", Json::array({{{"data", {{"nutrient", "protein"}, {"nutrient_quantity", 25},
                                                   {"serving_size", 100}, {"calories", 120}}}}})}},
            "nutrients", "protein:25.0 g • Serving: 100.0 g • 120 cal");
        // When "data" is not an object the outer keys are used. Calories of 120.7 are cut to 120
        // here, while a product's own calories refuse even 120.0.
        row("nutrient data text", "nutrient", {{"data", "x"}, {"nutrient", "fat"}, {"nutrient_quantity", "abc"},
                                               {"calories", 120.7}}, "line", "fat:0.0 g • Serving: 0.0 g • 120 cal");
        row("category id text", "category", {{"id", "7"}, {"name", "Drinks"}}, "id", "7");
        row("category id real", "category", {{"id", 7.0}}, "id", "none");
        row("category name number", "category", {{"name", 12}}, "name", "FAIL");
        row("category name null", "category", {{"name", nullptr}}, "name", "");
        row("category count fallback", "category", {{"business_prices_count", "4"}}, "count", "4");
        // The total key wins by being present, not by being readable: "x" gives 0 and the 4 beside
        // it is not used.
        row("category total wins", "category", {{"total_business_prices_count", "x"}, {"business_prices_count", 4}},
            "count", "0");
        // A number among the images is turned into text and treated as a path, so 5 ends up as a
        // link. A listing's photo given as a number is refused instead.
        row("category images", "category", {{"images", {"c/a.png", "https://x.example/b.png", 5}}}, "images",
            "https://korvo.example/storage/c/a.png|https://x.example/b.png|https://korvo.example/storage/5");
        row("category images not list", "category", {{"images", "a.png"}}, "images", "FAIL");
        row("category tree of four", "category",
            {{"name", "Top"}, {"children", Json::array({{{"name", "A"}}, {{"name", "B"}, {"children", Json::array({{{"name", "C"}}})}}})}},
            "tree", "Top(A,B(C))");
        // The bad child sits two levels down, inside B. Its failure travels up through B to Top,
        // so no partly read tree is handed out.
        row("category deep child refused", "category",
            {{"name", "Top"}, {"children", Json::array({{{"name", "B"}, {"children", Json::array({7})}}})}}, "tree", "FAIL");
        // A discounted price of 0 counts as a price and wins over the regular 500. The regular
        // price is used when the discounted one is absent, as in the next row.
        row("bundle discount zero", "bundle", {{"regular_price", 500}, {"discounted_price", 0}}, "price", "0.0");
        row("bundle regular only", "bundle", {{"regular_price", "500"}}, "price", "500.0");
        row("bundle no prices", "bundle", Json::object(), "price", "0.0");
        // The price asked for is unaffected, but a creation time of the wrong type refuses the
        // whole bundle.
        row("bundle created_at number", "bundle", {{"created_at", 5}}, "price", "FAIL");
    }
    void readingRules() {
        QFETCH(QString, record);
        QFETCH(QString, json);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        const auto j = catalogue_records_test::Json::parse(json.toStdString());
        QCOMPARE(catalogue_records_test::read(record, j, field), expected);
    }

    // A refused read returns nothing and fills the text passed by address. The start of the
    // message names the record and the rest must lead to the faulty key.
    void failedReadSaysWhy() {
        QString why;
        QVERIFY(!app::Category::fromJson({{"name", 12}}, &why));
        QVERIFY2(why.startsWith("Failed to create Category from JSON: ") && why.contains("name"), qPrintable(why));
        // The fault is the barcode inside the nested product, yet the listing's own message must
        // mention product, so the reason is carried up through the outer read.
        QVERIFY(!app::BusinessPrice::fromJson({{"product", {{"barcode", 5}}}}, &why));
        QVERIFY2(why.startsWith("Failed to create BusinessPrice from JSON: ") && why.contains("product"), qPrintable(why));
    }

    // Reads a server row, writes it, and reads the result again. The first read settles loose
    // forms such as track_inventory 1 or the text "true", so the two written forms are compared
    // with each other and not with the server's row.
    void listingRoundTripDropsOnlyNestedRecords() {
        using catalogue_records_test::Json;
        const Json server{{"id", 12}, {"business_id", 7}, {"product_id", 30}, {"price", 2000}, {"cost_price", 1200},
                          {"discounted_price", 1500}, {"photo", "p/a.jpg"}, {"is_discounted", true},
                          {"currency_id", 1}, {"unit", {{"name", "Kg"}}}, {"quantity", 9.5}, {"track_inventory", 1},
                          {"reorder_level", 3}, {"storage_coordinate", "A1"}, {"duration_minutes", 30},
                          {"customizable_price", "true"}, {"provisional_id", "P-1"}, {"is_synced", false},
                          {"synced_at", "2024-01-01"},
                          {"product", {{"id", 30}, {"name", "Sugar"}}},
                          {"currency", {{"id", 1}, {"name", "Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}},
                          {"bundles", Json::array({{{"id", 1}, {"name", "Bag"}}})},
                          {"categories", Json::array({{{"id", 3}, {"name", "Dry"}}})}};
        const auto first = app::BusinessPrice::fromJson(server);
        // The nested records must be present at first; otherwise finding them gone after the
        // second read would prove nothing.
        QVERIFY(first && first->product && first->currency && first->bundles && first->categories);
        const Json written = first->toJson();
        std::vector<std::string> keys;
        // The order can be compared because ordered_json keeps keys as they were inserted; the
        // plain json type would sort them.
        for (auto it = written.begin(); it != written.end(); ++it) keys.push_back(it.key());
        // The product, currency, bundles and categories have no key here, but product_id and
        // currency_id remain to refer to two of them. A key added to toJson or moved within it has
        // to be changed in this list as well.
        const std::vector<std::string> order{"id", "business_id", "product_id", "price", "cost_price", "discounted_price",
                                             "photo", "is_discounted", "is_featured_by_business", "currency_id", "unit",
                                             "in_order_of", "is_active", "is_admin_approved", "is_admin_rejected",
                                             "is_admin_review_pending", "quantity", "track_inventory",
                                             "use_batch_tracking", "reorder_level", "storage_coordinate",
                                             "duration_minutes", "customizable_price", "provisional_id", "is_synced",
                                             "synced_at"};
        QCOMPARE(keys, order);
        // The price was sent as the integer 2000 and is written as a real.
        QVERIFY(written["price"].is_number_float());
        const auto back = app::BusinessPrice::fromJson(written);
        QVERIFY(back);
        QVERIFY(!back->product && !back->currency && !back->bundles && !back->categories);
        QCOMPARE(back->toJson(), written);  // every other field unchanged, the photo link included
        // The host appears once: the second read sees a full link and does not prefix it again.
        QCOMPARE(*back->photo, QString("https://korvo.example/storage/p/a.jpg"));

        // Absent cost, storage place and duration write no key; absent quantity writes null.
        const Json bare = app::BusinessPrice::fromJson({{"price", "1500"}})->toJson();
        QVERIFY(!bare.contains("cost_price") && !bare.contains("storage_coordinate") && !bare.contains("duration_minutes"));
        QVERIFY(bare["quantity"].is_null());
    }

    // A product is expected to survive writing and reading with nothing changed after the first
    // read; a category is expected to lose its images and listing count.
    void productAndCategoryRoundTrips() {
        using catalogue_records_test::Json;
        const Json server{{"id", 3}, {"name", "Beans"}, {"photos", {"p/b.jpg"}}, {"weight", "1.5"},
                          {"nutrients", Json::array({{{"nutrient", "fat"}, {"nutrient_quantity", 2.5},
                                                      {"serving_size", 100}, {"calories", 9}}})},
                          {"allergens", Json::array({{{"id", 1}, {"name", "Soy"}}})}, {"is_service", 1}};
        const auto p = app::ProductModel::fromJson(server);
        QVERIFY(p);
        const Json written = p->toJson();
        // The server row has seven keys and the written product 27, so fields that were never sent
        // are written too. The number changes whenever a field is added to or removed from toJson.
        QCOMPARE(int(written.size()), 27);
        QCOMPARE(written.begin().key(), std::string("id"));
        QCOMPARE(std::prev(written.end()).key(), std::string("is_subscription"));
        const auto again = app::ProductModel::fromJson(written);
        QVERIFY(again);
        QCOMPARE(again->toJson(), written);
        QCOMPARE(again->photos->first(), QString("https://korvo.example/storage/p/b.jpg"));

        const Json tree{{"id", 1}, {"name", "Menu"}, {"images", {"c/a.png"}}, {"total_business_prices_count", 9},
                        {"children", Json::array({{{"id", 2}, {"name", "Tea"}, {"parent_id", 1}}})}};
        const auto c = app::Category::fromJson(tree);
        QVERIFY(c);
        const Json cw = c->toJson();
        std::vector<std::string> keys;
        for (auto it = cw.begin(); it != cw.end(); ++it) keys.push_back(it.key());
        // Images and the listing count are absent from the written keys, which is why the copy
        // read back below has no images and a count of zero.
        QCOMPARE(keys, (std::vector<std::string>{"id", "name", "description", "in_order_of", "business_id", "parent_id",
                                                "theme", "children"}));
        QVERIFY(cw["description"].is_null());
        const auto cb = app::Category::fromJson(cw);
        QVERIFY(cb && cb->images.isEmpty() && cb->totalListingCount == 0);
        QCOMPARE(cb->children.size(), 1);
        // Children are written and read along with their parent, and each keeps its own parent id.
        QCOMPARE(*cb->children[0].parentId, int64_t(1));
    }

    void nutrientLabels() {
        QCOMPARE(app::Nutrient::nutrientKeys().size(), 37);
        QCOMPARE(app::Nutrient::getNutrientDisplayName("vitamin_b1"), QString("Vitamin B1 (Thiamine)"));
        // The capital makes a difference: the nutrient rows use "protein", and "Protein" just
        // comes back in upper case, as does beta_carotene with its underscore kept.
        QCOMPARE(app::Nutrient::getNutrientDisplayName("Protein"), QString("PROTEIN"));
        QCOMPARE(app::Nutrient::getNutrientDisplayName("beta_carotene"), QString("BETA_CAROTENE"));
        QCOMPARE(app::Nutrient::fromJson({{"nutrient", "fat"}}).toString(),
                 QString("Nutrient(nutrient: fat, quantity: 0.0 g, serving: 0.0 g, calories: 0 cal)"));
    }

    // Amounts are grouped by thousands and keep at least one decimal. The very large and very
    // small values are ones that common number formatting would write with an exponent, such as
    // 1e+21.
    void amountsNeverUseExponents() {
        QCOMPARE(app::amountText(15000), QString("15,000.0"));
        QCOMPARE(app::amountText(1234567.5), QString("1,234,567.5"));
        QCOMPARE(app::amountText(1e21), QString("1,000,000,000,000,000,000,000.0"));
        QCOMPARE(app::decimalText(0.0000001), QString("0.0000001"));
        QCOMPARE(app::decimalText(2.5), QString("2.5"));
    }

    // A count of 0 is a successful answer with no categories, while -1 stands for a request that
    // gave no list at all. The list may come bare or under "data".
    void getMyCategories_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("count");  // -1: failed
        QTest::addColumn<QString>("toast");
        QTest::newRow("empty list") << 200 << "[]" << 0 << "";
        QTest::newRow("serving till form") << 200 << R"({"data":[{"id":1,"name":"Tea","children":[{"id":2,"name":"Green"}]}]})" << 1 << "";
        QTest::newRow("refused") << 422 << R"({"message":"No business"})" << -1 << "Error No business";
        // A 500 fails without any toast, whereas the 422 above it shows the server's own message
        // to the user.
        QTest::newRow("server error") << 500 << R"({"message":"boom"})" << -1 << "";
        // The status is a success but the body has the wrong shape, so the request still counts as
        // failed and a toast says why.
        QTest::newRow("object body") << 200 << "{}" << -1 << "Error the answer is not a list of categories";
    }
    void getMyCategories() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(int, count);
        QFETCH(QString, toast);
        testsupport::TempEnvironment env;
        testsupport::FakeBackend backend;
        QVERIFY(backend.start());
        // The fake's address is known only once it has started, and the settings must be reloaded
        // after the variable is set to pick it up.
        env.set("TAVU_API_BASE_URL", backend.baseUrl().toUtf8());
        app::AppSettings::reload();
        QVERIFY(app::PrefsService::init());
        // In place before the request is sent, so a toast raised while the answer is handled is
        // not missed.
        catalogue_records_test::Toasts toasts;
        backend.on("POST", "categories/get_my_categories", testsupport::CannedResponse::raw(body.toUtf8(), status, "application/json"));
        std::optional<app::Category::MyCategories> result;
        app::Category::getMyCategories(nullptr, 7, [&](const app::Category::MyCategories& r) { result = r; });
        // The answer arrives through the event loop, which this macro keeps running until the
        // callback has filled result or the wait times out.
        QTRY_VERIFY(result.has_value());
        // Exactly one request is expected in every row, so a 422 or a 500 must not be retried.
        QCOMPARE(backend.requests().size(), 1);
        QCOMPARE(backend.requests()[0].json, catalogue_records_test::Json({{"business_id", 7}}));
        // A missing list is mapped to -1 to match the table. Later checks may open the list only
        // when the count is 1.
        QCOMPARE(result->categories ? int(result->categories->size()) : -1, count);
        if (count == 1) QCOMPARE(result->categories->first().children.size(), 1);
        QCOMPARE(toasts.seen.isEmpty() ? QString() : toasts.seen.first().second, toast);
        // The table holds only the toast's text; its kind is checked here, and only for rows that
        // expect a toast, since the list is empty otherwise.
        if (!toast.isEmpty()) QCOMPARE(toasts.seen.first().first, app::ToastKind::Error);
        app::PrefsService::close();
    }
};

TAVU_TEST_GUILESS_MAIN(TestCatalogueRecords)
}  // namespace test_catalogue_records

#include "test_catalogue_records.moc"
