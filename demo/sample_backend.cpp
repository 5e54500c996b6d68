/*
 * Plays a small shop's REST server from lists held in memory, with a fake cloud and a fake file
 * store running beside it. The constructor seeds the lists and registers the routes, and start()
 * opens the three listeners. Routes added through onSignedIn turn a bearer token into an account
 * before their handler reads or changes the lists, and a request other than a GET queues a write
 * of the state file. useStateFile() belongs between construction and start(), because it replaces
 * the seeds and brings back the ports that start() tries first. Public ids are list positions plus
 * a base (300 for listings, 200 for products, 50 for categories), so items are flagged as deleted
 * and keep their place.
 */
#include "sample_backend.h"
#include "sample_purchasing.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QTimer>
#include <QPainter>
#include <QDateTime>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace demo {
using Json = SampleBackend::Json;
using testsupport::CannedResponse;

namespace {

// Many routes compare the request's business_id with this number as text and answer an empty list
// or an error when it differs. The second branch is kBusinessId + 1, so that number is taken as
// well.
constexpr int kBusinessId = 1;

// The position of a row is part of its identity: row i becomes listing 300 + i and product 200 +
// i, so the soda in row 1 is listing 301 and product 201. The constructor also picks the discount
// and batch tracking by position, and one allergen in productJson hangs on row 4. Reordering the
// rows therefore changes more than the display order.
struct SeedItem {
    const char* name;
    const char* barcode;
    int category;  // index into kCategories
    double price;
    double stock;
};
// The public id is 50 plus the position here, which makes Snacks 51. Categories added at run time
// continue after the last entry, and items store the position, so inserting a name here would move
// the added categories to other ids and leave items from an existing state file pointing one place
// off.
const char* const kCategories[] = {"Drinks", "Snacks", "Household"};

// Rows of the module store. A row's id is what installedModules_ and the state file hold, while
// moduleJson and moduleCategoryJson take positions in the tables, so the two kinds of number must
// not be mixed.
struct StoreModule {
    int id;
    const char* name;
    const char* slug;
    const char* color;
    int category;  // index into kModuleCategories
    int installs;
    // These two flags decide which modules the "modules/featured_only" and "modules/new_only"
    // lists contain. A module may carry both, as Reminders does, and then it turns up in both
    // lists.
    bool featured, fresh;
};
struct StoreCategory {
    int id;
    const char* name;
    const char* slug;
};
// Modules point at these rows by position, but clients filter by the id in the row. A module with
// category 0 therefore matches a request for category_id 31.
const StoreCategory kModuleCategories[] = {{31, "Sales", "sales"}, {32, "Marketing", "marketing"}, {33, "Finance", "finance"}};
const StoreModule kModules[] = {
    {21, "Sales Leads", "sales_and_leads_tracking", "#009688", 0, 1200, true, false},
    {22, "Reminders", "reminders", "#2196F3", 1, 980, true, true},
    {23, "Custom Orders", "custom_orders", "#3F51B5", 0, 15400, false, true},
    {24, "Expense Tracker", "expense_tracker", "#FF9800", 2, 2300000, true, false},
};
const SeedItem kSeedItems[] = {
    {"Mineral water 500 ml", "6009800000011", 0, 1000, 120},
    {"Orange soda 300 ml", "6009800000028", 0, 2000, 80},
    {"Mango juice 1 l", "6009800000035", 0, 3500, 40},
    {"Salted crisps 50 g", "6009800000042", 1, 2500, 60},
    {"Butter biscuits 200 g", "6009800000059", 1, 1500, 75},
    {"Bar soap 250 g", "6009800000066", 2, 4000, 30},
    {"Dish washing liquid 750 ml", "6009800000073", 2, 6500, 18},
};

// A fixed look-up row that referencePage turns into JSON. productJson writes some of these ids and
// names out by hand, so a change of number or name in the two tables below has to be made there
// too.
struct Reference {
    int id;
    const char* name;
    const char* category;
};
const Reference kAllergens[] = {{1, "Milk", "Dairy"}, {2, "Peanuts", "Nuts"}, {3, "Wheat", "Cereals"},
                                {4, "Soy", "Legumes"}, {5, "Egg", "Eggs"}};
const Reference kDiets[] = {{1, "Vegetarian", "Diet"}, {2, "Vegan", "Diet"}, {3, "Gluten free", "Intolerance"},
                            {4, "Halal", "Religious"}};

std::string text(const Json& o, const char* key);

// A missing field, a null and text that is not a number come back as 0, so a caller that must tell
// "absent" from "zero" has to check contains() first, as the price form does for the quantity.
double number(const Json& o, const char* key) { return sampleNumber(o, key); }

// Answers the whole table as a single page. The slug is not stored but made from the name: "Gluten
// free" becomes "gluten_free".
Json referencePage(const Reference* rows, int count) {
    Json data = Json::array();
    for (int i = 0; i < count; ++i) {
        QString slug = QString::fromUtf8(rows[i].name).toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
        data.push_back({{"id", rows[i].id}, {"name", rows[i].name}, {"category", rows[i].category}, {"slug", slug.toStdString()}});
    }
    return {{"data", data}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", count}}}};
}

// Wraps rows that are already complete: last_page is 1 and total is the number of rows passed in.
// Routes that honour a page number hand in an empty array for later pages, and the total then
// reads 0.
Json pageOf(const Json& data) {
    return {{"data", data}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", data.size()}}}};
}

// Gives the present moment in UTC moved by whole days, with the time of day kept: -90 is this same
// time ninety days ago. Use calendarDay for dates without a time, such as expiry dates, because
// the UTC day can differ from the shop's local day.
std::string dayStamp(int daysFromNow) {
    return QDateTime::currentDateTimeUtc().addDays(daysFromNow).toString(Qt::ISODateWithMs).toStdString();
}

// A calendar date days from the shop's today, in the back end's date-time
// shape: "expired yesterday" is yesterday in every zone.
std::string calendarDay(int daysFromToday) {
    // Takes the local date and pastes on a fixed midnight, with no zone conversion.
    // sampleCalendarDate reads back just the first ten characters, so the day that goes in is the
    // day that comes out.
    return QDate::currentDate().addDays(daysFromToday).toString(Qt::ISODate).toStdString() + "T00:00:00.000000Z";
}

// Reads a field that a client may send as a number or as text: 300 and "300" both give "300",
// which is why ids are compared through this function all over the file. A missing field, null, a
// boolean or a fraction such as 12.5 gives an empty string, so an empty result often stands for
// "not sent".
std::string text(const Json& o, const char* key) {
    // The contains() test has to come before the look-up: o is const, and operator[] on a const
    // object requires that the key exists.
    if (!o.is_object() || !o.contains(key)) return {};
    const Json& v = o[key];
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    return {};
}

// A few customers with wallets, for the people screens and the sale's customer picker.
constexpr int kSampleCustomers = SampleBackend::kSampleCustomerCount;
// Builds customer i with ids that are fixed offsets: customer 1 is member 901, user 801 and wallet
// 61. customerShares, walletRefusal and orderFromBody depend on that spacing to get from a member
// to the wallet. The name and balance arrays hold three entries, so i, and with it
// kSampleCustomerCount, must stay within them.
Json sampleCustomerJson(int i) {
    const char* const names[] = {"Grace Auma", "Moses Okello", "Joy Namutebi"};
    // One customer is in credit, one owes money and one stands at zero, so the wallet filter of
    // the people list has a case on each side and one that matches neither "positive" nor
    // "negative".
    const double balances[] = {1234.5, -75, 0};
    const std::string email = QString::fromLatin1(names[i]).toLower().replace(' ', '.').toStdString() + "@example.com";
    // The member's account, as the back end nests it in a member.
    const Json user{{"id", 800 + i}, {"name", names[i]}, {"email", email}, {"phone_number", "+25677200011" + std::to_string(i)},
                    {"is_active", true}};
    return {{"id", 900 + i}, {"business_id", kBusinessId}, {"user_id", 800 + i}, {"name", names[i]},
            {"phone_number", "+25677200011" + std::to_string(i)}, {"user", user},
            {"role", {{"id", 7}, {"name", "Customer"}, {"slug", "customer"}}}, {"referees", samplePeopleReferees(i)},
            {"wallet", {{"id", 60 + i}, {"balance", balances[i]},
                        {"currency", {{"id", 1}, {"name", "Ugandan Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}}}}};
}

// The extra fields become the rest of the body, and the message is written last, so a "message"
// key inside them would be replaced. The extra value has to be a JSON object for that assignment
// to work.
CannedResponse message(const std::string& text, int status, Json extra = Json::object()) {
    Json body = std::move(extra);
    body["message"] = text;
    return CannedResponse::json(body, status);
}

// A picture the shop's logo and the owner's photo use: a disc with letters.
QByteArray picture(const QString& letters, QColor colour) {
    // The alpha channel and the transparent fill leave the corners outside the disc see-through.
    // The pictures are drawn while the routes are registered, so the PNG bytes are made once and
    // served unchanged afterwards.
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    // Without this the disc would get an outline. The white pen has to be set again after the
    // ellipse, since drawText paints with the pen and not with the brush.
    p.setPen(Qt::NoPen);
    p.drawEllipse(image.rect());
    p.setPen(Qt::white);
    // Fonts in Qt need a running QGuiApplication. As addRoutes draws these pictures from the
    // constructor, the application object must exist before a SampleBackend is created.
    QFont f = p.font();
    f.setPixelSize(100);
    f.setBold(true);
    p.setFont(f);
    p.drawText(image.rect(), Qt::AlignCenter, letters);
    // Ending the painter finishes the drawing before the image is encoded below. The buffer writes
    // straight into bytes, which is why bytes is declared first and outlives it.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

// Cuts "2024-01-01T08:00:00.000000Z" down to "2024-01-01" and reads that as a plain date, so no
// time zone can push it to a neighbouring day. A missing field, a value that is not text or text
// that is no date gives an invalid QDate, and callers have to test isValid().
QDate sampleCalendarDate(const Json& o, const char* key) {
    if (!o.is_object() || !o.contains(key) || !o[key].is_string()) return {};
    return QDate::fromString(QString::fromStdString(o[key].get<std::string>()).left(10), Qt::ISODate);
}

double sampleNumber(const Json& o, const char* key) {
    if (!o.is_object() || !o.contains(key)) return 0;
    const Json& v = o[key];
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return QString::fromStdString(v.get<std::string>()).trimmed().toDouble();
    return 0;
}

// The order matters: suppliers are filled before the batches that embed one of them, and the seeds
// are in place before the routes that read them are registered. restoreState later replaces seeded
// lists in this same object, so the constructor must leave it complete even when no state file is
// used.
SampleBackend::SampleBackend(QObject* parent) : QObject(parent) {
    for (int i = 0; i < int(std::size(kSeedItems)); ++i) {
        const SeedItem& seed = kSeedItems[i];
        Item it;
        it.name = seed.name;
        it.barcode = seed.barcode;
        it.description = std::string(seed.name) + ", stocked at Sample Shop.";
        it.category = seed.category;
        it.price = seed.price;
        it.stock = seed.stock;
        // Row 1, the soda, is the one seeded discount: 2000 * 0.75 gives a discounted price of
        // 1500. The others carry 0.0 and a false flag.
        it.isDiscounted = i == 1;
        it.discountedPrice = i == 1 ? seed.price * 0.75 : 0.0;
        it.unit = i >= 5 ? "Bottles" : "Pieces";
        // Rows are dated ten days apart, the first 90 days ago and the seventh 30 days ago. A
        // later position is thus a newer listing, which is what sortedItems assumes when it sorts
        // by age.
        it.createdAt = dayStamp(-90 + 10 * i);
        // The drinks are sold from their stock batches.
        it.useBatchTracking = i < 3;
        items_.push_back(it);
    }
    // The water is sold by the crate too.
    bundles_.push_back({{"id", nextBundleId_++}, {"business_price_id", 300}, {"name", "Crate of 24"}, {"quantity", 24},
                        {"unit", "bottles"}, {"regular_price", 22000}, {"discounted_price", 20000}});
    // The one seeded account. The closing true is ownsSampleShop, which gives it the profile
    // photo, a place in the staff list and a count among the employees in the home figures.
    accounts_.push_back({1, QStringLiteral("Sam Owner"), QString::fromLatin1(kEmail), QString::fromLatin1(kPhone),
                         QString::fromLatin1(kPassword), true});
    // Filled before the batches below, since each of those takes a copy of suppliers_[0]. Because
    // it is a copy, editing or deleting the supplier later does not alter batches that already
    // exist. Each of the three drinks then gets two batches with half of its stock remaining, so
    // the water's 120 becomes 60 and 60.
    suppliers_ = {{{"id", 1}, {"business_id", kBusinessId}, {"name", "Kampala Beverages Ltd"}, {"contact_person", "Ruth Nakato"},
                   {"phone", "+256772100200"}, {"email", "orders@kampala-beverages.example"},
                   {"address", "Plot 12, Industrial Area, Kampala"}, {"default_currency", "UGX"},
                   {"payment_terms", "Net 30"}, {"usual_shipping_days", 2}, {"created_at", dayStamp(-200)}},
                  {{"id", 2}, {"business_id", kBusinessId}, {"name", "Lake Snacks Wholesale"}, {"contact_person", "Peter Ssali"},
                   {"phone", "+256701300400"}, {"address", "Nakawa Market, Kampala"}, {"default_currency", "UGX"},
                   {"payment_terms", "Cash on delivery"}, {"usual_shipping_days", 1}, {"created_at", dayStamp(-120)}}};
    // A few stock batches of the drinks: one expires in ten days, one
    // expired yesterday.
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 2; ++k)
            batches_.push_back({{"id", ++nextBatchId_}, {"business_price_id", 300 + i},
                                {"batch_number", "LOT-" + std::to_string(100 + 10 * i + k)},
                                {"quantity", 60}, {"quantity_remaining", kSeedItems[i].stock / 2},
                                {"manufacture_date", calendarDay(-90 + 30 * k)}, {"expiry_date", calendarDay(k == 1 ? 180 : i == 0 ? 10 : i == 1 ? -1 : 25)},
                                {"supplier_id", 1}, {"supplier", suppliers_[0]}, {"cost_price", kSeedItems[i].price * 0.7},
                                {"created_at", dayStamp(-60 + 30 * k)}});
    // The fakes keep every request for the tests; here nobody reads them back.
    // Any request may change something: the state file is written once the
    // answer is out.
    for (auto* b : {&rest_, &cloud_.backend(), &storage_.backend()}) {
        // The test on the method treats a GET as a request that changes nothing. A GET handler
        // that did change a list would not reach the state file until some other request queued a
        // save. The save queued here runs later than the handler, so it sees the handler's
        // changes.
        connect(b, &testsupport::FakeBackend::requestReceived, this, [this, b](const Request& r) {
            b->clearRequests();
            if (r.method != QLatin1String("GET")) scheduleSave();
        });
        connect(b, &testsupport::FakeBackend::answered, this, [this](const Request& r, int status, const QByteArray& body) {
            // The reason stays empty for answers below 400, and for failures whose body is not a
            // JSON object or holds no message.
            QString why;
            if (status >= 400) {
                // Parsing with exceptions turned off yields a value that is not an object when the
                // body is no JSON, for example a picture or an empty answer, and the is_object()
                // tests below then skip it.
                const Json j = Json::parse(body.toStdString(), nullptr, false);
                why = j.is_object() ? QString::fromStdString(text(j, "message")) : QString();
                // Some error bodies nest their text as {"error": {"message": ...}} rather than at
                // the top level, so this is tried when the first look-up found nothing.
                if (why.isEmpty() && j.is_object() && j.contains("error") && j["error"].is_object())
                    why = QString::fromStdString(text(j["error"], "message"));
            }
            Q_EMIT requestSeen(r.method, r.path, status, why);
        });
    }
    // A POST that creates a record or moves money needs its
    // "Idempotency-Key"; a repeat of one is answered with the first record.
    rest_.setKeyedRoutes(testsupport::FakeBackend::keyedRoutes());
    seedMarketCategories();
    addRoutes();
    addReportRoutes();
    addExpenseRoutes();
    addWarehouseRoutes();
    addStockTransferRoutes();
    addEndOfDayRoutes();
    addNotificationRoutes();
    addSalesLeadsRoutes();
    addRealEstateRoutes();
    addProcurementRoutes();
    addProcurementCustomerRoutes();
    addProcurementDocumentRoutes();
    addProcurementLibraryRoutes();
    addCustomOrderRoutes();
    addWalletRoutes();
    addGamingRoutes();
    addPaymentStatusRoutes(nextSamplePaymentId());
}

// Brings up either all three listeners or none. A given port is taken literally along with the two
// after it, so 8000 also needs 8001 and 8002, and if one of them is in use the call fails without
// trying others.
bool SampleBackend::start(quint16 port) {
    auto listen = [this](quint16 r, quint16 c, quint16 p) {
        // The && stops at the first listener that cannot start. All three are then stopped, so
        // that the next attempt does not find one of them still holding a port from this one.
        if (rest_.start(r) && cloud_.start(c) && storage_.start(p)) return true;
        rest_.stop();
        cloud_.backend().stop();
        storage_.backend().stop();
        return false;
    };
    if (port) return listen(port, quint16(port + 1), quint16(port + 2));
    // The ports of the last run, so a program still running finds us again.
    if (restPort_ && listen(restPort_, cloudPort_, storagePort_)) return true;
    // Reached when the caller asked for no port and there are no remembered ports, or one of them
    // is taken. environment() then reports addresses that differ from the last run.
    return listen(0, 0, 0);
}

// Builds NAME=value lines that point a client program at the three listeners. The addresses carry
// the ports, so ask for this after start() has succeeded.
QStringList SampleBackend::environment() const {
    return {
        QStringLiteral("TAVU_API_BASE_URL=") + rest_.baseUrl(),
        QStringLiteral("TAVU_WEB_HOST=") + rest_.origin(),
        QStringLiteral("TAVU_CLOUD_API_KEY=") + QString::fromLatin1(testsupport::FakeCloud::kApiKey),
        QStringLiteral("TAVU_CLOUD_PROJECT_ID=") + QString::fromLatin1(testsupport::FakeCloud::kProjectId),
        QStringLiteral("TAVU_CLOUD_AUTH_ENDPOINT=") + cloud_.authEndpoint(),
        QStringLiteral("TAVU_CLOUD_TOKEN_ENDPOINT=") + cloud_.tokenEndpoint(),
        QStringLiteral("TAVU_CLOUD_DOCUMENTS_ENDPOINT=") + cloud_.documentsEndpoint(),
        QStringLiteral("TAVU_CLOUD_STORAGE_ENDPOINT=") + storage_.endpoint(),
        QStringLiteral("TAVU_CLOUD_STORAGE_BUCKET=") + QString::fromLatin1(testsupport::FakeStorage::kBucket),
    };
}

QString SampleBackend::signInHelp() const {
    // %4 stands in two places and one argument fills both. The multi-argument form of arg()
    // replaces everything in one pass, so a value that happened to hold a percent sign and a digit
    // would not be expanded again.
    return QStringLiteral(
               "Sample back end at %1\n"
               "On a first start pick Default Mode and Continue (POS and Kiosk Mode pair this computer as a terminal)\n"
               "Sign in on the Email tab:  %2  password %3  (the e-mailed code is %4)\n"
               "or on the Phone tab:       %5 with Uganda selected  (the texted code is %4)")
        .arg(rest_.baseUrl(), QString::fromLatin1(kEmail), QString::fromLatin1(kPassword), QString::fromLatin1(kCode),
             QStringLiteral("0700123456"));
}

// Ignores case and blanks around the address asked for. The pointer leads into accounts_, so it
// must not be kept across anything that adds an account. Null means that no account has this
// address.
SampleBackend::Account* SampleBackend::byEmail(const QString& email) {
    for (auto& a : accounts_)
        if (a.email.compare(email.trimmed(), Qt::CaseInsensitive) == 0) return &a;
    return nullptr;
}

// The number has to match in full, country code included. Accounts registered by e-mail have no
// phone, and without the isEmpty() test a request with a blank number would find the first of
// them.
SampleBackend::Account* SampleBackend::byPhone(const QString& phone) {
    for (auto& a : accounts_)
        if (!a.phone.isEmpty() && a.phone == phone.trimmed()) return &a;
    return nullptr;
}

// The pictures are registered with a leading slash, under "/storage/" on the server's origin,
// unlike the API paths. A picture linked through here also needs a route of that exact path in
// addRoutes.
QString SampleBackend::storageLink(const QString& path) const { return rest_.origin() + "/storage/" + path; }

// Builds the account as clients see it, leaving the password out. Fields with no value are sent as
// null instead of being dropped: the phone of an account registered by e-mail, the photo of anyone
// but the shop's owner, and a default payment phone that was not set. The user name is the part of
// the address before the @.
Json SampleBackend::userJson(const Account& a) const {
    return {{"id", a.id},
            {"name", a.name.toStdString()},
            {"email", a.email.toStdString()},
            {"email_verified_at", "2024-01-01T08:00:00.000000Z"},
            {"is_admin", false},
            {"phone_number", a.phone.isEmpty() ? Json() : Json(a.phone.toStdString())},
            {"country_code", "UG"},
            {"is_active", true},
            {"provider_of_account_creation", "email"},
            {"is_agent", false},
            {"profile_image", a.ownsSampleShop ? Json(storageLink("profile_images/sam.png").toStdString()) : Json()},
            {"user_name", a.email.section('@', 0, 0).toStdString()},
            {"is_username_public", true},
            {"default_payment_phone_number",
             defaultPaymentPhones_.contains(a.id) ? Json(defaultPaymentPhones_.value(a.id).toStdString()) : Json()}};
}

// Put together afresh on each call, so the wallet and the installed modules are those of the
// moment. branchJson starts from this same object, so a field added here shows up in the branch as
// well unless it is overridden there.
Json SampleBackend::businessJson() const {
    const Json shopType = {{"id", 1}, {"name", "Shop"}, {"slug", "shops"}, {"parent_id", nullptr}};
    return {{"id", kBusinessId},
            {"name", "Sample Shop"},
            {"description", "A corner shop with a few drinks, snacks and household goods."},
            {"address", "Plot 1, Kampala Road, Kampala"},
            {"email", "shop@sample-shop.example"},
            {"user_name", "sampleshop"},
            {"phone_number", "+256700000001"},
            {"is_verified", true},
            {"logo", "business_logos/sample_shop.png"},
            {"main_business_type_id", 1},
            {"main_business_type", shopType},
            {"business_types", Json::array({shopType})},
            {"currency_id", 1},
            {"currency", {{"id", 1}, {"code", "UGX"}, {"name", "Ugandan Shilling"}, {"symbol", "USh"}}},
            {"country_id", 1},
            {"enable_offline_mode", true},
            {"is_product", true},
            {"has_advanced_stock_tracking", true},
            {"can_manage_own_products", true},
            {"is_service", false},
            {"allow_selling_when_out_of_stock", false},
            {"is_bank_enabled", true},
            {"enable_entity_wallets", true},
            {"wallet", businessWalletJson()},
            {"modules", [this] {
                 // Walks the store's table and not installedModules_, so the modules come out in
                 // store order whatever order they were installed in, and an installed id that the
                 // table does not know is left out.
                 Json list = Json::array();
                 for (int i = 0; i < int(std::size(kModules)); ++i)
                     if (installedModules_.contains(kModules[i].id)) list.push_back(moduleJson(i));
                 return list;
             }()}};
}

// Takes the main shop and overwrites what differs. The wallet has to be replaced because the
// copied one is the shop's, and the modules are emptied because installs are kept for the main
// shop alone.
Json SampleBackend::branchJson() const {
    Json b = businessJson();
    b["id"] = kBusinessId + 1;
    b["wallet"] = businessWalletJson(kBusinessId + 1);
    b["name"] = "Sample Shop Ntinda";
    b["description"] = "The shop's second branch, on Ntinda road.";
    b["user_name"] = "sampleshopntinda";
    b["logo"] = nullptr;
    b["enable_offline_mode"] = false;
    b["parent_business_id"] = kBusinessId;
    b["parent"] = {{"id", kBusinessId}, {"name", "Sample Shop"}, {"logo", "business_logos/sample_shop.png"}};
    b["modules"] = Json::array();
    return b;
}

// The index is a position in kModules, not a module id. Two values hang on it: the rating climbs
// from 4.2 by 0.2 a row, so row 3 gets 4.8, and row 3 is the one marked as AI powered.
Json SampleBackend::moduleJson(int index) const {
    const StoreModule& m = kModules[index];
    const StoreCategory& c = kModuleCategories[m.category];
    return {{"id", m.id},
            {"name", m.name},
            {"slug", m.slug},
            {"description", std::string("Adds ") + m.name + " to the business: its own pages, menu entry and dashboard card."},
            {"color", m.color},
            {"is_featured", m.featured},
            {"is_new", m.fresh},
            {"is_ai_powered", index == 3},
            {"rating", 4.2 + 0.2 * index},
            {"install_count", m.installs},
            {"features", Json::array({"Works offline at the till", "Reports for managers"})},
            {"categories", Json::array({{{"id", c.id}, {"name", c.name}, {"slug", c.slug}}})}};
}

// The count comes from the module table rather than from what is installed: Sales gets 2, from
// modules 21 and 23, and the other two categories get 1 each.
Json SampleBackend::moduleCategoryJson(int index) const {
    const StoreCategory& c = kModuleCategories[index];
    int count = 0;
    for (const auto& m : kModules)
        if (m.category == index) ++count;
    return {{"id", c.id}, {"name", c.name}, {"slug", c.slug}, {"modules_count", count},
            {"description", std::string("Modules for ") + c.name + "."}};
}

// The same person in the second branch: the membership id moves from 10 + account to 20 + account,
// so the owner is 11 in the shop and 21 in the branch, while user_id stays the same.
Json SampleBackend::branchMembershipJson(const Account& a) const {
    Json m = membershipJson(a);
    m["id"] = 20 + a.id;
    m["business_id"] = kBusinessId + 1;
    m["business"] = branchJson();
    return m;
}

// The membership id is 10 plus the account id, which makes the owner 11. addStockTakeRoutes writes
// that 11 out by hand for its seeded stock take, so a change of the offset has to be made there
// too.
Json SampleBackend::membershipJson(const Account& a) const {
    return {{"id", 10 + a.id},
            {"business_id", kBusinessId},
            {"user_id", a.id},
            {"role_id", 1},
            {"name", a.name.toStdString()},
            {"email", a.email.toStdString()},
            {"user", userJson(a)},
            {"role", {{"id", 1}, {"slug", "manager"}, {"name", "Manager"}}},
            {"business", businessJson()},
            {"permissions", Json::array()},
            {"wallet", {{"id", 100 + a.id}, {"balance", 0}, {"is_blocked", false}}}};
}

// Turns a position into its public form: listing 300 + index and product 200 + index, which itemOf
// reverses. It does not look at the deleted flag, so callers that list items have to filter first.
// The approval state follows the position in steps of three: approved, waiting for review,
// neither. An item without a category has -1 and sends null.
Json SampleBackend::listingJson(int index) const {
    const Item& it = items_[index];
    Json l{{"id", 300 + index},
           {"business_id", kBusinessId},
           {"product_id", 200 + index},
           {"price", it.price},
           {"discounted_price", it.discountedPrice},
           {"is_discounted", it.isDiscounted},
           {"quantity", it.stock},
           {"track_inventory", it.trackInventory},
           {"use_batch_tracking", it.useBatchTracking},
           {"is_admin_approved", index % 3 == 0},
           {"is_admin_review_pending", index % 3 == 1},
           {"unit", it.unit},
           {"created_at", it.createdAt.empty() ? Json() : Json(it.createdAt)},
           {"currency", {{"id", 1}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}},
           {"product", {{"id", 200 + index}, {"name", it.name}, {"barcode", it.barcode}, {"category_id", it.category < 0 ? Json() : Json(50 + it.category)}}}};
    // Sold also by the pack.
    Json packs = Json::array();
    // Ids are compared as text because a pack keeps business_price_id as the client sent it, be it
    // a number or a string. The "bundles" key is added when there is at least one pack, so readers
    // need a default for it.
    for (const Json& b : bundles_)
        if (text(b, "business_price_id") == std::to_string(300 + index)) packs.push_back(b);
    if (!packs.empty()) l["bundles"] = packs;
    return l;
}

// Returns positions in items_ and not listings, deleted ones included, since the caller does the
// filtering. Without sort_by the order is the one the items were made in.
QList<int> SampleBackend::sortedItems(const Json& body) const {
    QList<int> order;
    for (int i = 0; i < int(items_.size()); ++i) order << i;
    const std::string key = text(body, "sort_by");
    if (key.empty()) return order;
    // Whatever is not exactly "asc", a missing direction included, sorts downwards.
    const bool ascending = text(body, "sort_direction") == "asc";
    // What each listing sold: the units of the shop's orders that did not fail.
    QHash<int, double> sold;
    // Sales are added up for this key alone, because it means walking the orders and their lines.
    // Lines whose listing is unknown or deleted are passed over, as itemOf returns -1 for them,
    // and an item that sold nothing reads as 0.
    if (key == "total_sold")
        for (const Json& o : ordersMatching({{"business_id", std::to_string(kBusinessId)}}))
            if (text(o, "status") != "failed")
                for (const Json& line : o.value("order_products", Json::array()))
                    if (const int i = itemOf(line, "business_price_id", 300); i >= 0) sold[i] += number(line, "quantity");
    // Compares upwards for the chosen key. A key that is not known falls through to the positions,
    // which sorts by age.
    auto less = [&](int a, int b) {
        if (key == "name") return QString::fromStdString(items_[a].name).compare(QString::fromStdString(items_[b].name), Qt::CaseInsensitive) < 0;
        if (key == "price") return items_[a].price < items_[b].price;
        if (key == "total_sold") return sold.value(a) < sold.value(b);
        // Made later is newer; the listings are kept in the order made.
        return a < b;
    };
    // Sorting downwards swaps the arguments rather than negating the result: a negated comparison
    // would call equal items less than each other, which std::stable_sort does not allow. Equal
    // items keep the order they were made in both ways. With the seeded prices, sorting down by
    // price gives listings 306, 305, 302, 303, 301, 304, 300.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return ascending ? less(a, b) : less(b, a); });
    return order;
}

// Allergens and diets are not stored but worked out from the item's category, so moving an item to
// another category changes them too. Items outside drinks and snacks get two empty arrays.
Json SampleBackend::productJson(int index) const {
    const Item& it = items_[index];
    Json allergens = Json::array(), diets = Json::array();
    if (it.category == 1) {  // snacks
        allergens.push_back({{"id", 3}, {"name", "Wheat"}});
        // Position 4 is the butter biscuits, which contain milk besides the wheat that the snacks
        // share.
        if (index == 4) allergens.push_back({{"id", 1}, {"name", "Milk"}});
        diets.push_back({{"id", 1}, {"name", "Vegetarian"}});
    }
    if (it.category == 0) diets = Json::array({{{"id", 2}, {"name", "Vegan"}}, {{"id", 3}, {"name", "Gluten free"}}});
    return {{"id", 200 + index},
            {"name", it.name},
            {"barcode", it.barcode},
            {"business_id", kBusinessId},
            {"category_id", it.category < 0 ? Json() : Json(50 + it.category)},
            {"description", it.description},
            {"allergens", allergens},
            {"dietary_preferences", diets}};
}

// Valid category indexes run from 0 up to this count, built-in names first and added names after
// them. Code that loops over categories or checks an index has to use this and not the size of
// either list.
int SampleBackend::categoryCount() const { return int(std::size(kCategories)) + int(addedCategories_.size()); }

// The index must be below categoryCount(). With three built-in names, index 3 is the first added
// category and gets id 53. The count of listings leaves deleted ones out.
Json SampleBackend::categoryJson(int index) const {
    const bool builtIn = index < int(std::size(kCategories));
    int count = 0;
    for (const auto& it : items_)
        if (it.category == index && !it.deleted) ++count;
    return {{"id", 50 + index},
            {"name", builtIn ? std::string(kCategories[index]) : addedCategories_[index - int(std::size(kCategories))].toStdString()},
            {"description", nullptr},
            {"parent_id", nullptr},
            {"business_id", kBusinessId},
            {"business_prices_count", count}};
}

Json SampleBackend::supplierJson(int index) const { return suppliers_[index]; }

// The fixed sample balance is replaced by the wallet's present one when sampleWallet has it.
// Screens must go through here and not through sampleCustomerJson, or a sale paid from the wallet
// would not show.
Json SampleBackend::customerJson(int index) const {
    Json c = sampleCustomerJson(index);
    const Json w = sampleWallet(60 + index);
    if (w.is_object()) c["wallet"]["balance"] = w["balance"];
    return c;
}

// Issues two tokens: the bearer for the REST routes, remembered in bearers_, and a custom token
// that is made known to the fake cloud under a user id built from the account. A new sign-in adds
// a bearer and leaves earlier ones in place, so one account can be signed in on several computers.
// The bearers are in the state file and outlive a restart.
CannedResponse SampleBackend::signedIn(const Account& a) {
    const QString bearer = QStringLiteral("sample-bearer-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString custom = QStringLiteral("sample-sign-in-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bearers_[bearer] = a.id;
    cloud_.addCustomToken(custom, QStringLiteral("sample-user-%1").arg(a.id),
                          {{"email", a.email.toStdString()}, {"displayName", a.name.toStdString()}});
    return CannedResponse::json({{"message", "Signed in"},
                                 {"token", bearer.toStdString()},
                                 {"sign_in_token", custom.toStdString()},
                                 {"user", userJson(a)}});
}

// The gate for routes that need a signed-in account: the handler runs with the account that the
// bearer belongs to, and otherwise the caller gets a 401. The handler is copied into the route, so
// lambdas passed here must not capture local variables by reference.
void SampleBackend::onSignedIn(const QString& method, const QString& path,
                               std::function<Canned(const Account&, const Request&)> handler) {
    rest_.on(method, path, [this, handler](const Request& r) {
        const QByteArray auth = r.header("Authorization");
        // The 7 is the length of "Bearer " with its blank. Id 0 stands for "nobody", for a missing
        // header as well as for an unknown token, and the loop below checks for it so that it
        // cannot match an account.
        const int id = auth.startsWith("Bearer ") ? bearers_.value(QString::fromUtf8(auth.mid(7)), 0) : 0;
        // A copy: a handler may add an account, which moves the list.
        for (const auto& a : accounts_)
            if (id && a.id == id) return handler(Account(a), r);
        return message("Unauthenticated.", 401);
    });
}

// Registers the sign-in and shop routes and calls the helpers that add the rest. It runs once,
// from the constructor, before a state file is read, so handlers must look at the member lists
// when they are called and not take copies here.
void SampleBackend::addRoutes() {
    // ---- e-mail sign-in: check the address, the code, then the password ----
    rest_.on("POST", "login/check_this_email", [this](const Request& r) {
        if (!byEmail(QString::fromStdString(text(r.json, "email"))))
            return message("No account found with this email address.", 400, {{"account_exists", false}});
        // The "otp" in the answer is a running number for the request, not the code itself. The
        // code that later steps compare with is the fixed kCode.
        return message("OTP sent to your email", 200, {{"otp", ++nextOtpId_}});
    });
    rest_.on("POST", "login/check_this_otp", [](const Request& r) {
        if (text(r.json, "entered_otp") != kCode) return message("Invalid OTP", 400);
        return message("OTP verified", 200);
    });
    rest_.on("POST", "auth/login", [this](const Request& r) {
        // The provider field chooses the way in: a phone sign-in is settled by the texted code,
        // anything else by address and password.
        if (text(r.json, "provider") == "phone_number") {
            Account* a = byPhone(QString::fromStdString(text(r.json, "phone_number")));
            if (!a || text(r.json, "otp") != kCode) return message("The code or the number is not right", 400);
            return signedIn(*a);
        }
        Account* a = byEmail(QString::fromStdString(text(r.json, "email")));
        // account_exists is false here and true for a wrong password below, so a client can tell
        // "register first" from "try again" although both answers have status 400.
        if (!a) return message("Account not found. Please create an account.", 400, {{"account_exists", false}});
        if (QString::fromStdString(text(r.json, "password")) != a->password)
            return message("The password is not right", 400, {{"account_exists", true}});
        return signedIn(*a);
    });
    rest_.on("POST", "auth/register-with-email", [this](const Request& r) {
        const QString email = QString::fromStdString(text(r.json, "email")).trimmed();
        // The check for an existing account comes before the checks on the form, so a known
        // address gets a 400 with account_exists even when the password is too short. A bad form
        // for a new address gets a 422.
        if (byEmail(email))
            return message("An account with this email already exists. Please login.", 400, {{"account_exists", true}});
        const QString password = QString::fromStdString(text(r.json, "password"));
        if (!email.contains('@') || password.size() < 6) return message("Give an e-mail address and a password of 6 characters or more", 422);
        Account a;
        // Counts the list, in which paired terminals have a place too. After the owner and one
        // terminal, the next person to register gets id 3.
        a.id = accounts_.size() + 1;
        a.name = QString::fromStdString(text(r.json, "name"));
        a.email = email;
        a.password = password;
        accounts_.push_back(a);
        return signedIn(accounts_.back());
    });
    rest_.on("POST", "auth/request-password-reset", [this](const Request& r) {
        if (!byEmail(QString::fromStdString(text(r.json, "email"))))
            return message("No account found with this email address.", 400, {{"account_exists", false}});
        return message("OTP sent to your email", 200, {{"otp_id", ++nextOtpId_}});
    });
    rest_.on("POST", "auth/reset-password-with-otp", [this](const Request& r) {
        Account* a = byEmail(QString::fromStdString(text(r.json, "email")));
        // The account and the code are checked before the length of the new password, so a wrong
        // code is a 400 whatever the password looks like, and a short one is a 422. The old
        // password stays until all the checks have passed.
        const QString password = QString::fromStdString(text(r.json, "new_password"));
        if (!a || text(r.json, "otp") != kCode) return message("Invalid OTP", 400);
        if (password.size() < 6) return message("Password must be at least 6 characters", 422);
        a->password = password;
        return message("Password reset successfully. You can now login with your new password.", 200);
    });

    // ---- phone sign-in: the number, then the texted code ----
    rest_.on("POST", "login/check_this_number", [this](const Request& r) {
        if (!byPhone(QString::fromStdString(text(r.json, "phone_number"))))
            return message("No account uses this number; try " + std::string(kPhone), 400);
        return message("OTP sent", 200, {{"otp", ++nextOtpId_}});
    });

    // ---- the signed-in account ----
    rest_.on("POST", "users/clear_fcm_token", message("Token cleared", 200));
    onSignedIn("GET", "auth/reload_my_shii", [this](const Account& a, const Request&) {
        return CannedResponse::json({{"user", userJson(a)},
                                     {"business_latest_windows_app_version", 77},
                                     {"business_desktop_store_url", (rest_.origin() + "/download").toStdString()}});
    });
    onSignedIn("GET", "business/list", [this](const Account& a, const Request&) {
        return CannedResponse::json(membershipsOf(a));
    });
    addBusinessRoutes();

    // ---- till operators ----
    onSignedIn("POST", "pos_operators/create", [this](const Account&, const Request& r) {
        Json op = r.json;
        // Set after the body is copied, so an id sent by the client is replaced by the server's
        // own number.
        op["id"] = nextOperatorId_++;
        operators_.append(op);
        return CannedResponse::json({{"data", op}}, 201);
    });
    onSignedIn("PUT", "pos_operators/update", [this](const Account&, const Request& r) {
        // The two sides use different defaults for a missing id, 0 and -1, so an operator or a
        // request without one does not match by accident. The fields that were sent are laid over
        // the stored ones, and the rest stay as they were.
        for (Json& op : operators_)
            if (op.value("id", 0) == r.json.value("id", -1)) {
                for (const auto& [k, v] : r.json.items()) op[k] = v;
                return CannedResponse::json({{"data", op}});
            }
        return CannedResponse::json({{"message", "Operator not found"}}, 404);
    });
    onSignedIn("DELETE", "pos_operators/delete", [this](const Account&, const Request& r) {
        // Removing while looping by index works because the handler returns straight after
        // removeAt and does not use the shifted index again.
        for (int i = 0; i < operators_.size(); ++i)
            if (operators_[i].value("id", 0) == r.json.value("id", -1)) {
                operators_.removeAt(i);
                return CannedResponse::json({{"message", "Operator deleted"}});
            }
        return CannedResponse::json({{"message", "Operator not found"}}, 404);
    });
    onSignedIn("POST", "pos_operators/list", [this](const Account&, const Request& r) {
        Json list = Json::array();
        // The defaults 0 and -1 keep an operator without a business out of the answer to a request
        // without one.
        for (const Json& op : operators_)
            if (op.value("business_id", int64_t(0)) == r.json.value("business_id", int64_t(-1))) list.push_back(op);
        return CannedResponse::json({{"data", list}});
    });

    // ---- desk terminals: pairing, heartbeat, the manager's list ----
    onSignedIn("POST", "connected-devices/pair", [this](const Account& a, const Request& r) {
        // Numbers not yet taken: a computer paired again keeps its row.
        int n = 1;
        while (std::any_of(accounts_.begin(), accounts_.end(), [&](const Account& x) { return x.id == 900 + n; })) ++n;
        // One above the highest row id present. It is used for a new computer and dropped again
        // when the computer already has a row.
        int row = 1;
        for (const Json& d : devices_) row = std::max(row, d.value("id", 0) + 1);
        const QString uuid = QString::fromStdString(text(r.json, "device_uuid"));
        // A terminal becomes an account of its own, numbered from 901, so that onSignedIn accepts
        // its bearer in the same way as a person's.
        Account terminal;
        terminal.id = 900 + n;
        terminal.name = QString::fromStdString(text(r.json, "device_name"));
        terminal.email = QStringLiteral("terminal%1@sample.korvo").arg(n);
        // Appending may move the list in memory. The account a, whose id and name are read further
        // down, stays valid because onSignedIn passes a copy.
        accounts_.append(terminal);
        const QString bearer = QStringLiteral("sample-terminal-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString custom = QStringLiteral("sample-terminal-sign-in-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        bearers_[bearer] = terminal.id;
        // bearers_ says which account a token belongs to, and this map says which computer. The
        // heartbeat checks the token through this one, so a pairing has to fill both.
        terminalTokens_[bearer] = uuid;
        cloud_.addCustomToken(custom, QStringLiteral("sample-terminal-%1").arg(n), {{"email", terminal.email.toStdString()}});
        const std::string now = QDateTime::currentDateTime().toString(Qt::ISODate).toStdString();
        Json device{{"id", row}, {"device_uuid", uuid.toStdString()}, {"device_name", text(r.json, "device_name")},
                    {"platform", text(r.json, "platform")}, {"mode", text(r.json, "mode")},
                    {"business_ids", r.json.value("business_ids", Json::array())},
                    {"paired_by_user_id", a.id}, {"paired_by_user_name", a.name.toStdString()},
                    {"status", "active"}, {"is_active", true}, {"last_seen_at", now}, {"paired_at", now}};
        // A computer paired again (a desk made a kiosk) keeps its one row,
        // and only its newest pairing signs in.
        auto same = std::find_if(devices_.begin(), devices_.end(),
                                 [&](const Json& d) { return d.value("device_uuid", "") == uuid.toStdString(); });
        // A computer that sent no uuid gets a new row each time. Matching on the empty uuid would
        // let unrelated computers overwrite each other's row.
        if (!uuid.isEmpty() && same != devices_.end()) {
            // The old id has to be read before the whole row is replaced on the next line, so that
            // the manager's list and the disconnect path keep the same number.
            device["id"] = (*same)["id"];
            *same = device;
            // Drops the earlier tokens of this computer from both maps, but not the new one, which
            // was inserted further up. erase() returns the next iterator, so the loop steps
            // forward by hand in the other branch alone.
            for (auto it = terminalTokens_.begin(); it != terminalTokens_.end();)
                if (it.value() == uuid && it.key() != bearer) {
                    bearers_.remove(it.key());
                    it = terminalTokens_.erase(it);
                } else {
                    ++it;
                }
        } else {
            devices_.append(device);
        }
        return CannedResponse::json({{"data", {{"terminal_user", {{"id", terminal.id}, {"email", terminal.email.toStdString()},
                                                                  {"access_token", bearer.toStdString()},
                                                                  {"sign_in_token", custom.toStdString()}}}}}});
    });
    // Registered without onSignedIn because it needs a stricter test: the token must have been
    // issued to the very computer whose uuid is in the body. A mismatch ends at the closing 401.
    rest_.on("POST", "connected-devices/heartbeat", [this](const Request& r) {
        const QByteArray auth = r.header("Authorization");
        const QString token = auth.startsWith("Bearer ") ? QString::fromUtf8(auth.mid(7)) : QString();
        const QString uuid = QString::fromStdString(text(r.json, "device_uuid"));
        for (Json& d : devices_) {
            if (d.value("device_uuid", "") != uuid.toStdString() || terminalTokens_.value(token) != uuid) continue;
            // A computer that a manager disconnected keeps its row but gets a 401 here, which is
            // how it can learn of it at its next heartbeat.
            if (!d.value("is_active", false)) return message("Unauthenticated.", 401);
            d["last_seen_at"] = QDateTime::currentDateTime().toString(Qt::ISODate).toStdString();
            Json businesses = Json::array();
            // An id other than kBusinessId is answered with the branch. Names are read afresh, so
            // the terminal receives the present ones with each heartbeat.
            for (const Json& id : d["business_ids"]) {
                const Json b = id == kBusinessId ? businessJson() : branchJson();
                businesses.push_back({{"id", b["id"]}, {"name", b["name"]}});
            }
            return CannedResponse::json({{"data", {{"businesses", businesses}}}});
        }
        return message("Unauthenticated.", 401);
    });
    onSignedIn("GET", "connected-devices/list", [this](const Account&, const Request& r) {
        const int business = r.query.queryItemValue("business_id").toInt();
        Json list = Json::array();
        for (const Json& d : devices_)
            for (const Json& id : d["business_ids"])
                if (id == business) list.push_back(d);
        return CannedResponse::json({{"data", list}});
    });
    // The device id is part of the path, so one route is registered for each id from 1 to 20. n is
    // captured by value, otherwise the handlers would all refer to the loop's variable.
    for (int n = 1; n <= 20; ++n)
        onSignedIn("DELETE", QStringLiteral("connected-devices/%1/disconnect").arg(n), [this, n](const Account&, const Request&) {
            for (Json& d : devices_)
                if (d.value("id", 0) == n) {
                    // The row is marked and not removed, so the computer stays visible in the list
                    // as disconnected. Pairing it again replaces the row with an active one.
                    d["is_active"] = false;
                    d["status"] = "disconnected";
                    return message("Device disconnected", 200);
                }
            return message("Device not found", 404);
        });

    // ---- the module store ----
    onSignedIn("GET", "module_categories/list", [this](const Account&, const Request&) {
        Json data = Json::array();
        for (int i = 0; i < int(std::size(kModuleCategories)); ++i) data.push_back(moduleCategoryJson(i));
        return CannedResponse::json({{"data", data}, {"total", data.size()}, {"last_page", 1}});
    });
    for (const char* path : {"modules/list", "modules/featured_only", "modules/new_only"}) {
        // Kept as a std::string so that the == tests in the handler compare the words. Comparing
        // two const char pointers would compare addresses.
        const std::string which = path;
        onSignedIn("POST", path, [this, which](const Account&, const Request& r) {
            Json data = Json::array();
            const std::string category = text(r.json, "category_id");
            // A request without a page counts as page 1, and later pages are empty. That differs
            // from "business_prices/list", where the page has to be sent.
            if (text(r.json, "page") == "1" || text(r.json, "page").empty())
                for (int i = 0; i < int(std::size(kModules)); ++i) {
                    const StoreModule& m = kModules[i];
                    if (which == "modules/featured_only" && !m.featured) continue;
                    if (which == "modules/new_only" && !m.fresh) continue;
                    // The client sends the category's id, such as 31, while the module row holds a
                    // position, so the id is looked up before comparing.
                    if (!category.empty() && category != std::to_string(kModuleCategories[m.category].id)) continue;
                    data.push_back(moduleJson(i));
                }
            return CannedResponse::json({{"data", data}, {"total", data.size()}, {"last_page", 1}});
        });
    }
    for (const bool install : {true, false}) {
        onSignedIn("POST", install ? "modules/install" : "modules/uninstall", [this, install](const Account&, const Request& r) {
            const int id = std::atoi(text(r.json, "module_id").c_str());
            if (text(r.json, "business_id") != std::to_string(kBusinessId))
                return message("Modules are offered to Sample Shop only", 422);
            // The contains() test keeps an id from being stored twice when install is repeated.
            // Uninstalling something that is not installed changes nothing, and both answer with
            // the business as it now stands.
            if (install && !installedModules_.contains(id)) installedModules_.append(id);
            if (!install) installedModules_.removeAll(id);
            return CannedResponse::json(withBusinessEdits(businessJson()));
        });
    }

    // ---- the shop's selling data (its offline download reads these) ----
    onSignedIn("POST", "business_prices/list", [this](const Account&, const Request& r) {
        Json data = Json::array();
        // The selling screen's category pages name their category.
        const std::string category = text(r.json, "category_id");
        // The supplies business lists the shop's items too.
        const std::string business = text(r.json, "business_id");
        // listingsOf_ holds functions that supply the listings of other businesses. It is
        // consulted before the shop's own items, so a business that has an entry here is answered
        // from it alone, without sorting or category filter.
        if (const auto other = listingsOf_.constFind(std::atoi(business.c_str())); other != listingsOf_.constEnd())
            return CannedResponse::json(pageOf(text(r.json, "page") == "1" ? (*other)() : Json::array()));
        if ((business == std::to_string(kBusinessId) || business == std::to_string(kSuppliesBusinessId)) &&
            text(r.json, "page") == "1")
            for (const int i : sortedItems(r.json))
                if (!items_[i].deleted && (category.empty() || category == std::to_string(50 + items_[i].category)))
                    data.push_back(listingJson(i));
        return CannedResponse::json({{"data", data}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", data.size()}}}});
    });
    onSignedIn("POST", "business_prices/delete_this_price", [this](const Account&, const Request& r) {
        // The listing is accepted under either of two keys. It is flagged and not removed, because
        // removing listing 301 from the list would turn 302 into 301 for the stored orders and
        // packs. An id that matches nothing still gets the same answer, so a repeated delete does
        // not fail.
        int i = itemOf(r.json, "business_price_id", 300);
        if (i < 0) i = itemOf(r.json, "id", 300);
        if (i >= 0) items_[i].deleted = true;
        return CannedResponse::json({{"message", "Deleted"}});
    });
    onSignedIn("POST", "products/identify_barcode", [this](const Account&, const Request& r) {
        // Items without a barcode are passed over, so an empty scan cannot pick up the first
        // product that has none.
        for (int i = 0; i < int(items_.size()); ++i)
            if (!items_[i].deleted && !items_[i].barcode.empty() && text(r.json, "barcode") == items_[i].barcode) return CannedResponse::json({{"business_price", listingJson(i)}});
        return CannedResponse::json({{"message", "Product not found"}}, 404);
    });
    onSignedIn("POST", "products/list", [this](const Account&, const Request& r) {
        Json data = Json::array();
        // The shop's own products, which the supplies business lists too.
        const std::string business = text(r.json, "business_id");
        if (text(r.json, "page") == "1" && (business == std::to_string(kBusinessId) || business == std::to_string(kSuppliesBusinessId)))
            for (int i = 0; i < int(items_.size()); ++i)
                if (!items_[i].deleted) data.push_back(listingJson(i)["product"]);
        return CannedResponse::json({{"data", data}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", data.size()}}}});
    });
    // A listing's packs: made, changed (only the fields sent) and removed.
    onSignedIn("POST", "bundles/create", [this](const Account&, const Request& r) {
        if (itemOf(r.json, "business_price_id", 300) < 0) return message("The selected business price id is invalid.", 422);
        if (QString::fromStdString(text(r.json, "name")).trimmed().isEmpty()) return message("The name field is required.", 422);
        // The listing id is kept in the form the client sent, and later comparisons go through
        // text() for that reason. Fields that were not sent are stored as null, so a pack has the
        // same keys whatever the form left out.
        Json b{{"id", nextBundleId_++}, {"business_price_id", r.json["business_price_id"]}};
        for (const char* key : {"name", "quantity", "unit", "regular_price", "discounted_price"})
            b[key] = r.json.value(key, Json());
        bundles_.push_back(b);
        return CannedResponse::json({{"message", "Bundle created"}, {"data", b}}, 201);
    });
    onSignedIn("POST", "bundles/update", [this](const Account&, const Request& r) {
        for (Json& b : bundles_) {
            if (text(b, "id") != text(r.json, "bundle_id")) continue;
            // The id and the listing are not among these keys, so an update cannot move a pack to
            // another listing. A field sent as null is still written, because contains() asks
            // about the key and not the value.
            for (const char* key : {"name", "quantity", "unit", "regular_price", "discounted_price"})
                if (r.json.contains(key)) b[key] = r.json[key];
            return CannedResponse::json({{"message", "Bundle updated"}, {"data", b}});
        }
        return message("Bundle not found", 404);
    });
    onSignedIn("POST", "bundles/delete", [this](const Account&, const Request& r) {
        for (int k = 0; k < bundles_.size(); ++k)
            if (text(bundles_[k], "id") == text(r.json, "bundle_id")) {
                bundles_.removeAt(k);
                return message("Bundle deleted", 200);
            }
        return message("Bundle not found", 404);
    });
    onSignedIn("POST", "categories/get_my_categories", [this](const Account&, const Request& r) {
        Json list = Json::array();
        // Answers a bare array here and at the end, not an object with "data" as "categories/list"
        // does.
        if (text(r.json, "business_id") != std::to_string(kBusinessId)) return CannedResponse::json(list);
        for (int c = 0; c < categoryCount(); ++c) {
            // Categories with no listings are sent too, with an empty array. Items without a
            // category have index -1 and so appear under none of them.
            Json listed = Json::array();
            for (int i = 0; i < int(items_.size()); ++i)
                if (items_[i].category == c && !items_[i].deleted) listed.push_back(listingJson(i));
            Json category = categoryJson(c);
            category.erase("business_id");
            category["business_prices"] = listed;
            list.push_back(category);
        }
        return CannedResponse::json(list);
    });
    onSignedIn("POST", "payment_methods/list", [](const Account&, const Request&) {
        return CannedResponse::json(Json::array({{{"id", 1}, {"name", "Cash"}, {"slug", "cash"}, {"is_active", true}},
                                                 {{"id", 2}, {"name", "Mobile money"}, {"slug", "mobile_money"}, {"is_active", true}},
                                                 {{"id", 3}, {"name", "Bank card"}, {"slug", "bank_card"}, {"is_active", true}},
                                                 {{"id", 4}, {"name", "External payment"}, {"slug", "external_payment"}, {"is_active", true}}}));
    });
    addSellingRoutes();
    addStockTakeRoutes();
    // The serving till's cloud sync reads the methods with a GET.
    onSignedIn("GET", "payment_methods/list", [](const Account&, const Request&) {
        return CannedResponse::json({{"success", true},
                                     {"data", Json::array({{{"id", 1}, {"name", "Cash"}, {"slug", "cash"}, {"is_active", true}},
                                                           {{"id", 2}, {"name", "Mobile money"}, {"slug", "mobile_money"},
                                                            {"is_active", true}},
                                                           {{"id", 3}, {"name", "Bank card"}, {"slug", "bank_card"},
                                                            {"is_active", true}}})}});
    });
    onSignedIn("POST", "business_users/list", [this](const Account&, const Request& r) {
        // Staff are gathered first. Unless employee_mode is true the customers then replace them,
        // so the answer holds one group or the other, not both.
        Json data = Json::array();
        if (text(r.json, "business_id") == std::to_string(kBusinessId))
            for (const auto& a : accounts_)
                if (a.ownsSampleShop) data.push_back(membershipJson(a));
        // A few customers with wallets for the people screens.
        if (r.json.value("employee_mode", Json()) != Json(true) && text(r.json, "business_id") == std::to_string(kBusinessId)) {
            // The people list's sort and its wallet filter. Joy joined
            // first, Grace last: newest first is the order they are kept in.
            QList<Json> people;
            const std::string filter = text(r.json, "wallet_balance_filter");
            for (int i = 0; i < kSampleCustomers; ++i) {
                const Json c = customerJson(i);
                const double balance = number(c["wallet"], "balance");
                // A balance of exactly 0 belongs to neither side. With the seeded balances of
                // 1234.5, -75 and 0, "positive" leaves the first customer, "negative" the second,
                // and no filter leaves all three.
                if ((filter == "positive" && balance <= 0) || (filter == "negative" && balance >= 0)) continue;
                people << c;
            }
            const std::string key = text(r.json, "sort_by");
            const bool ascending = text(r.json, "sort_direction") == "asc";
            // For the date of joining the comparison is turned round: the customer with the higher
            // id joined earlier and so counts as less. Sorted downwards this gives 900, 901, 902,
            // newest first, the same order as without a sort key.
            auto less = [&key](const Json& a, const Json& b) {
                if (key == "name") return text(a, "name") < text(b, "name");
                if (key == "wallet_balance") return number(a["wallet"], "balance") < number(b["wallet"], "balance");
                return number(a, "id") > number(b, "id");
            };
            if (!key.empty())
                std::stable_sort(people.begin(), people.end(), [&](const Json& a, const Json& b) { return ascending ? less(a, b) : less(b, a); });
            data = Json::array();
            for (const Json& c : people) data.push_back(c);
        }
        return CannedResponse::json({{"data", data}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", data.size()}}}});
    });
    addHomeFigureRoutes();
    onSignedIn("POST", "business_users/delete", [](const Account&, const Request&) { return message("Deleted", 200); });
    // The add-person wizard: a contact known to the platform, the look-ups and the creation.
    onSignedIn("POST", "users/search_by_contact", [](const Account&, const Request& r) {
        Json users = Json::array();
        if (text(r.json, "phone") == "+256772000110" || text(r.json, "email") == "grace@example.com")
            users.push_back({{"id", 800}, {"name", "Grace Auma"}, {"email", "grace@example.com"}, {"phone_number", "+256772000110"},
                             {"gender", "female"}});
        return CannedResponse::json({{"users", users}});
    });
    onSignedIn("POST", "users/quick_identity_lookup", [](const Account&, const Request& r) {
        // The id arrives as text and is parsed so that it goes back as a JSON number: "800"
        // becomes 800, and a missing id becomes 0.
        return CannedResponse::json({{"is_employee", false},
                                     {"user", {{"id", Json::parse(text(r.json, "user_id").empty() ? "0" : text(r.json, "user_id"), nullptr, false)},
                                               {"name", "Grace Auma"}, {"gender", "female"}, {"phone_number", "+256772000110"}}}});
    });
    addPeopleRoutes();
    addCustomerReportRoutes();
    onSignedIn("POST", "business_users/create", [](const Account&, const Request&) { return message("User added", 200); });
    onSignedIn("GET", "business_users/get_all_user_roles", [](const Account&, const Request&) {
        Json roles = Json::array({{{"id", 2}, {"name", "Customer"}, {"slug", "customer"}, {"is_active", true}, {"permissions", Json::array()}},
                                  {{"id", 4}, {"name", "Sales"}, {"slug", "sales"}, {"is_active", true},
                                   {"permissions", {{{"id", 1}, {"name", "Make a sale"}, {"slug", "can_make_sale"}},
                                                    {{"id", 2}, {"name", "View reports"}, {"slug", "can_view_reports"}}}}},
                                  {{"id", 6}, {"name", "Manager"}, {"slug", "manager"}, {"is_active", true},
                                   {"permissions", {{{"id", 1}, {"name", "Make a sale"}, {"slug", "can_make_sale"}},
                                                    {{"id", 3}, {"name", "Manage stock"}, {"slug", "can_manage_stock"}}}}},
                                  {{"id", 9}, {"name", "Member"}, {"slug", "member"}, {"is_active", true}, {"permissions", Json::array()}}});
        return CannedResponse::json({{"data", roles}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", roles.size()}}}});
    });
    onSignedIn("GET", QStringLiteral("businesses/%1/subscription-fee").arg(kBusinessId), [](const Account&, const Request&) {
        return CannedResponse::json({{"annual_subscription_fee", 150000}, {"first_time_annual_sub_amount", 100000},
                                     {"currency", {{"code", "UGX"}}}});
    });
    // A payment_method_slug means that the payment was made by other means and is simply
    // acknowledged. Without one a payment is started, and the client gets its id to ask about
    // later.
    onSignedIn("POST", "business_users/initiate-membership-payment", [](const Account&, const Request& r) {
        if (r.json.contains("payment_method_slug"))
            return CannedResponse::json({{"message", "Recorded"}, {"business_user", {{"user_id", r.json.value("user_id", Json())}}}}, 201);
        // The member's phone answers as every sample prompt does.
        return CannedResponse::json({{"payment_id", startSamplePayment([] { return Json::object(); })}}, 201);
    });

    addOrderRoutes();
    // The printed groups of listings: the shop's kitchen prints its drinks.
    customReceipts_ = {{{"id", 1}, {"name", "Kitchen"}, {"business_id", kBusinessId},
                        {"custom_receipt_business_prices",
                         {{{"id", 1}, {"business_price_id", 300}}, {{"id", 2}, {"business_price_id", 301}}}}}};
    onSignedIn("POST", "custom_receipts/list", [this](const Account&, const Request& r) {
        // Both ids go through text(), because the seeded group has a number here while a created
        // one keeps whatever type the client sent.
        Json list = Json::array();
        for (const Json& c : customReceipts_)
            if (text(c, "business_id") == text(r.json, "business_id")) list.push_back(c);
        return CannedResponse::json(list);
    });
    // A group keeps the name and listings it was saved with.
    auto receiptEntries = [](const Json& body) {
        // Entries are numbered from 1 within their group, in the order the listings were sent. An
        // update builds them anew, so an entry's id is not a lasting reference.
        Json entries = Json::array();
        int line = 1;
        for (const Json& id : body.value("business_price_ids", Json::array()))
            entries.push_back({{"id", line++}, {"business_price_id", id}});
        return entries;
    };
    onSignedIn("POST", "custom_receipts/create", [this, receiptEntries](const Account&, const Request& r) {
        if (QString::fromStdString(text(r.json, "name")).trimmed().isEmpty()) return message("The name field is required.", 422);
        Json c{{"id", nextCustomReceiptId_++}, {"name", text(r.json, "name")}, {"business_id", r.json.value("business_id", Json())},
               {"custom_receipt_business_prices", receiptEntries(r.json)}};
        customReceipts_.push_back(c);
        return CannedResponse::json(c, 201);
    });
    onSignedIn("POST", "custom_receipts/update", [this, receiptEntries](const Account&, const Request& r) {
        for (Json& c : customReceipts_) {
            if (text(c, "id") != text(r.json, "id")) continue;
            // The name and the listings change independently, depending on which was sent. When
            // listings are sent they replace the old set as a whole, and an empty array empties
            // the group.
            if (r.json.contains("name")) c["name"] = text(r.json, "name");
            if (r.json.contains("business_price_ids")) c["custom_receipt_business_prices"] = receiptEntries(r.json);
            return CannedResponse::json(c);
        }
        return message("Custom receipt not found", 404);
    });
    onSignedIn("POST", "custom_receipts/delete", [this](const Account&, const Request& r) {
        for (int k = 0; k < customReceipts_.size(); ++k)
            if (text(customReceipts_[k], "id") == text(r.json, "id")) {
                customReceipts_.removeAt(k);
                return message("Deleted", 200);
            }
        return message("Custom receipt not found", 404);
    });
    // ---- the product and price form, categories and product details ----
    // A listing as the form and the details page read it: with its categories and stock rules.
    auto detailedListing = [this](int i) {
        Json l = listingJson(i);
        l["reorder_level"] = 10;
        // The array is created before the check, so an item without a category has an empty list
        // instead of no key. The check covers both -1 and an index that no longer has a category.
        l["categories"] = Json::array();
        if (items_[i].category >= 0 && items_[i].category < categoryCount())
            l["categories"].push_back({{"id", 50 + items_[i].category}, {"name", categoryJson(items_[i].category)["name"]}});
        return l;
    };
    onSignedIn("POST", "business_prices/prepare_to_edit", [this, detailedListing](const Account&, const Request& r) {
        // Looked up by product id, base 200, because the form may open on a product for which the
        // asking business has no price. A business other than the shop gets the product alone,
        // without "business_price".
        const int i = itemOf(r.json, "product_id", 200);
        if (i < 0) return message("Product not found", 404);
        Json answer{{"product", productJson(i)}};
        if (text(r.json, "business_id") == std::to_string(kBusinessId)) answer["business_price"] = detailedListing(i);
        return CannedResponse::json(answer);
    });
    onSignedIn("POST", "products/create", [this](const Account&, const Request& r) { return saveProductAndPrice(r); });
    onSignedIn("POST", "products/product", [this, detailedListing](const Account&, const Request& r) {
        // The listing id is tried first and the product id is the fallback. Since both lead to the
        // same position, the answer is the same whichever of the two was sent.
        int i = itemOf(r.json, "business_price_id", 300);
        if (i < 0) i = itemOf(r.json, "product_id", 200);
        if (i < 0) return message("No such product", 404);
        return CannedResponse::json({{"product", productJson(i)}, {"business_price", detailedListing(i)}});
    });
    onSignedIn("POST", "categories/list", [this](const Account&, const Request& r) {
        Json data = Json::array();
        if (text(r.json, "business_id") == std::to_string(kBusinessId) && (text(r.json, "page") == "1" || text(r.json, "page").empty()))
            for (int c = 0; c < categoryCount(); ++c) data.push_back(categoryJson(c));
        return CannedResponse::json(pageOf(data));
    });
    onSignedIn("POST", "categories/create", [this](const Account&, const Request& r) {
        // Trimmed before the test, so a name of blanks is refused, and the trimmed form is the one
        // that gets stored.
        const QString name = QString::fromStdString(text(r.json, "name")).trimmed();
        if (name.isEmpty()) return message("The name field is required.", 422);
        if (text(r.json, "business_id") != std::to_string(kBusinessId)) return message("Categories are kept for Sample Shop only", 422);
        // An id names a category being edited; the sample keeps only new names.
        if (r.json.value("category_id", Json()).is_null()) addedCategories_.append(name);
        return message("Category saved", 201);
    });
    onSignedIn("POST", "categories/delete_this_category", [](const Account&, const Request&) { return message("Deleted", 200); });
    onSignedIn("POST", "business_prices/category_prices", [this](const Account&, const Request& r) {
        Json list = Json::array();
        for (int i = 0; i < int(items_.size()); ++i)
            if (!items_[i].deleted && text(r.json, "category_id") == std::to_string(50 + items_[i].category))
                list.push_back(listingJson(i));
        return CannedResponse::json(list);
    });
    onSignedIn("POST", "categories/add_this_business_price", [this](const Account&, const Request& r) {
        // The listing comes under "price_id" here and not "business_price_id" as elsewhere. An
        // item has a single category, so adding it to one takes it out of the one it was in.
        const int i = itemOf(r.json, "price_id", 300);
        if (i < 0) return message("No such listing", 422);
        const std::string category = text(r.json, "category_id");
        // Turns the public id back into an index by comparing it with 50 + c. An id that fits none
        // of them leaves the item where it is.
        for (int c = 0; c < categoryCount(); ++c)
            if (category == std::to_string(50 + c)) items_[i].category = c;
        return message("Added", 200);
    });
    onSignedIn("GET", "allergens/list", [](const Account&, const Request&) {
        return CannedResponse::json(referencePage(kAllergens, int(std::size(kAllergens))));
    });
    onSignedIn("GET", "dietary_preferences/list", [](const Account&, const Request&) {
        return CannedResponse::json(referencePage(kDiets, int(std::size(kDiets))));
    });
    onSignedIn("POST", "bundles/list", [this](const Account&, const Request& r) {
        const int i = itemOf(r.json, "business_price_id", 300);
        // An unknown listing and one without packs both give an empty array, the latter because
        // listingJson leaves the "bundles" key out.
        return CannedResponse::json(i < 0 ? Json::array() : listingJson(i).value("bundles", Json::array()));
    });

    // ---- stock batches ----
    onSignedIn("GET", "inventory_batches/dashboard", [this](const Account&, const Request& r) {
        const std::string id = r.query.queryItemValue("business_price_id").toStdString();
        // The window includes the thirtieth day and has no lower bound, so goods that have expired
        // count as near expiry too. In the seeds each drink has one such batch, expiring in 10
        // days, yesterday and in 25 days, and a second one 180 days ahead that is not counted.
        const QDate soon = QDate::currentDate().addDays(30);
        double total = 0;
        int active = 0, nearExpiry = 0;
        Json upcoming = Json::array();
        for (const Json& b : batches_) {
            // Batches that are used up are left out of the total as well as of the counts.
            if (text(b, "business_price_id") != id || number(b, "quantity_remaining") <= 0) continue;
            total += number(b, "quantity_remaining");
            ++active;
            // The validity test is needed because a batch may have no expiry date, and an invalid
            // QDate compares as earlier than real dates.
            if (const QDate expiry = sampleCalendarDate(b, "expiry_date"); expiry.isValid() && expiry <= soon) {
                ++nearExpiry;
                upcoming.push_back(b);
            }
        }
        Json answer{{"total_quantity", total}, {"active_batches_count", active}, {"near_expiry_batches_count", nearExpiry},
                    {"upcoming_expiries", upcoming}};
        if (active > 0) {
            // The supplier list can be emptied through "suppliers/delete", so the first entry is
            // read only after a check, and the name is then empty.
            answer["most_used_supplier"] = {{"id", 1}, {"name", text(suppliers_.isEmpty() ? Json() : suppliers_[0], "name")}};
            answer["most_used_supplier_batches_count"] = active;
        }
        return CannedResponse::json(answer);
    });
    onSignedIn("GET", "inventory_batches", [this](const Account&, const Request& r) {
        const std::string id = r.query.queryItemValue("business_price_id").toStdString();
        // Batches are appended as they are made, and the loop runs backwards to put the newest
        // first. A request without a page counts as page 1.
        Json data = Json::array();
        if (r.query.queryItemValue("page") == "1" || r.query.queryItemValue("page").isEmpty())
            for (auto it = batches_.crbegin(); it != batches_.crend(); ++it)
                if (text(*it, "business_price_id") == id) data.push_back(*it);
        return CannedResponse::json(pageOf(data));
    });
    onSignedIn("POST", "inventory_batches/create", [this](const Account&, const Request& r) {
        if (itemOf(r.json, "business_price_id", 300) < 0) return message("No such listing", 422);
        const std::string lot = text(r.json, "batch_number");
        if (lot.empty()) return message("The batch number field is required.", 422);
        if (number(r.json, "quantity") <= 0) return message("The quantity must be greater than 0.", 422);
        // A batch number has to be unique within its listing. Two different listings may use the
        // same one.
        for (const Json& b : batches_)
            if (text(b, "business_price_id") == text(r.json, "business_price_id") && text(b, "batch_number") == lot)
                return message("The batch number has already been taken.", 422);
        // Starts from the client's body so that extra fields such as dates are kept, then
        // overwrites what the server decides. A quantity sent as "60" is stored as the number 60,
        // and the whole of it remains at first.
        Json b = r.json;
        b["id"] = ++nextBatchId_;
        b["quantity"] = number(r.json, "quantity");
        b["quantity_remaining"] = number(r.json, "quantity");
        if (r.json.contains("cost_price")) b["cost_price"] = number(r.json, "cost_price");
        // The supplier is embedded as it stands now, as in the seeded batches. An id that no
        // supplier has leaves "supplier_id" without a "supplier" beside it.
        for (const Json& s : suppliers_)
            if (!text(r.json, "supplier_id").empty() && text(s, "id") == text(r.json, "supplier_id")) b["supplier"] = s;
        b["created_at"] = dayStamp(0);
        batches_.push_back(b);
        return message("Created", 201, {{"data", b}});
    });

    // ---- suppliers ----
    onSignedIn("POST", "suppliers/list", [this](const Account&, const Request& r) {
        Json data = Json::array();
        if (text(r.json, "business_id") == std::to_string(kBusinessId) && (text(r.json, "page") == "1" || text(r.json, "page").empty()))
            for (int i = 0; i < int(suppliers_.size()); ++i) data.push_back(supplierJson(i));
        return CannedResponse::json(pageOf(data));
    });
    onSignedIn("GET", "suppliers", [this](const Account&, const Request& r) {
        Json data = Json::array();
        if (r.query.queryItemValue("business_id") == QString::number(kBusinessId))
            for (int i = 0; i < int(suppliers_.size()); ++i) data.push_back(supplierJson(i));
        if (r.query.queryItemValue("business_id") == QString::number(kSuppliesBusinessId))
            for (const Json& s : purchasingSuppliers(kSuppliesBusinessId)) data.push_back(s);
        return CannedResponse::json({{"data", data}});
    });
    // One handler serves both paths, with create captured by value. The checks on name and
    // business apply to an update as well, so an edit has to send the name even if it did not
    // change.
    for (const bool create : {true, false})
        onSignedIn("POST", create ? "suppliers/create" : "suppliers/update", [this, create](const Account&, const Request& r) {
            if (text(r.json, "name").empty()) return message("The name field is required.", 422);
            if (text(r.json, "business_id") != std::to_string(kBusinessId)) return message("Suppliers are kept for Sample Shop only", 422);
            Json s = r.json;
            if (create) {
                // One above the highest id in the list: with suppliers 1 and 2 the next is 3.
                // Counting the rows instead could hand out an id still in use after a deletion.
                int next = 1;
                for (const Json& known : suppliers_) next = std::max(next, int(number(known, "id")) + 1);
                s["id"] = next;
                s["created_at"] = dayStamp(0);
                suppliers_.push_back(s);
                return message("Created", 201, {{"data", s}});
            }
            for (Json& known : suppliers_)
                if (text(known, "id") == text(r.json, "id")) {
                    // Lays the sent fields over the stored supplier and keeps the others. Batches
                    // hold their own copy of the supplier and do not follow this change.
                    for (auto it = r.json.begin(); it != r.json.end(); ++it) known[it.key()] = it.value();
                    known["updated_at"] = dayStamp(0);
                    return message("Updated", 200, {{"data", known}});
                }
            return message("Supplier not found", 404);
        });
    onSignedIn("POST", "suppliers/delete", [this](const Account&, const Request& r) {
        // The id is accepted under "id" or "supplier_id". The loop returns right after removing,
        // so the shifted positions are not used.
        for (int i = 0; i < int(suppliers_.size()); ++i)
            if (text(suppliers_[i], "id") == text(r.json, "id") || text(suppliers_[i], "id") == text(r.json, "supplier_id")) {
                suppliers_.removeAt(i);
                return message("Deleted", 200);
            }
        return message("Supplier not found", 404);
    });

    // ---- the global search and the country and currency lists ----
    onSignedIn("POST", "search", [this](const Account& a, const Request& r) {
        QString term = QString::fromStdString(text(r.json, "search_term")).toLower();
        Json data = Json::array();
        // The test for an empty term is needed because contains() is true for an empty string, and
        // the search would return everything.
        if (text(r.json, "page") == "1" && !term.isEmpty()) {
            for (int i = 0; i < int(items_.size()); ++i)
                if (!items_[i].deleted && (QString::fromStdString(items_[i].name).toLower().contains(term) ||
                                           QString::fromStdString(items_[i].barcode).contains(term))) {
                    // Hits of different kinds share one list, so each is given a result_type, and
                    // a listing gets a top-level name and its barcode as description for a client
                    // to show.
                    Json hit = listingJson(i);
                    hit["name"] = items_[i].name;
                    hit["description"] = items_[i].barcode;
                    hit["result_type"] = "business_price";
                    data.push_back(hit);
                }
            for (int i = 0; i < kSampleCustomers; ++i) {
                Json hit = customerJson(i);
                if (!QString::fromStdString(hit.value("name", "")).toLower().contains(term)) continue;
                hit["result_type"] = "business_user";
                data.push_back(hit);
            }
            // Staff are found only through the account that is asking: the owner can find himself,
            // and another account does not get him as a hit.
            if (a.ownsSampleShop && QString::fromStdString(userJson(a).value("name", "")).toLower().contains(term)) {
                Json hit = membershipJson(a);
                hit["name"] = userJson(a).value("name", "");
                hit["result_type"] = "business_user";
                data.push_back(hit);
            }
        }
        return CannedResponse::json({{"data", data}, {"current_page", 1}, {"last_page", 1}});
    });
    onSignedIn("GET", "countries/list", [](const Account&, const Request&) {
        Json ugx = {{"id", 1}, {"name", "Ugandan Shilling"}, {"code", "UGX"}, {"symbol", "USh"}};
        Json kes = {{"id", 2}, {"name", "Kenyan Shilling"}, {"code", "KES"}, {"symbol", "KSh"}};
        Json data = Json::array({{{"id", 1}, {"name", "Uganda"}, {"country_code", "UG"}, {"phone_code", "256"},
                                  {"is_active", 1}, {"default_currency_id", 1}, {"default_currency", ugx}},
                                 {{"id", 2}, {"name", "Kenya"}, {"country_code", "KE"}, {"phone_code", "254"},
                                  {"is_active", 1}, {"default_currency_id", 2}, {"default_currency", kes}}});
        return CannedResponse::json({{"data", data}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", 2}}}});
    });
    onSignedIn("GET", "currencies/list", [](const Account&, const Request&) {
        Json data = Json::array({{{"id", 1}, {"name", "Ugandan Shilling"}, {"code", "UGX"}, {"symbol", "USh"}},
                                 {{"id", 2}, {"name", "Kenyan Shilling"}, {"code", "KES"}, {"symbol", "KSh"}},
                                 {{"id", 3}, {"name", "US Dollar"}, {"code", "USD"}, {"symbol", "$"}}});
        return CannedResponse::json({{"data", data}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", 3}}}});
    });

    // ---- stored pictures ----
    rest_.on("GET", "/storage/business_logos/sample_shop.png",
             CannedResponse::raw(picture("SS", QColor(0x00, 0xAD, 0x30)), 200, "image/png"));
    rest_.on("GET", "/storage/business_logos/sample_supplies.png",
             CannedResponse::raw(picture("SL", QColor(0x4C, 0xAF, 0x50)), 200, "image/png"));
    rest_.on("GET", "/storage/profile_images/sam.png",
             CannedResponse::raw(picture("SO", QColor(0x47, 0xAF, 0xFF)), 200, "image/png"));
    addCardRoutes();
}

// ---- the managers' home figures, each business's from its own records ----
void SampleBackend::addHomeFigureRoutes() {
    // Counts at the time of the call. The figures below hold copies of this function and not
    // numbers, so they follow changes in the lists without being refreshed.
    auto employees = [this] {
        int n = 0;
        for (const auto& a : accounts_) n += a.ownsSampleShop ? 1 : 0;
        return n;
    };
    homeFigures_[kBusinessId] = [this, employees] {
        int products = 0;
        // Deleted items stay in the list, so its size would be too high.
        for (const Item& it : items_) products += it.deleted ? 0 : 1;
        return Json{{"products", products}, {"categories", categoryCount()}, {"customers", kSampleCustomers},
                    {"employees", employees()}, {"services", 0}, {"subscriptions", 0}};
    };
    // The branch has opened with no catalogue or customers of its own yet.
    homeFigures_[kBusinessId + 1] = [employees] {
        return Json{{"products", 0}, {"categories", 0}, {"customers", 0}, {"employees", employees()},
                    {"services", 0}, {"subscriptions", 0}};
    };
    // The entry is looked up when the request comes in, so a business whose figures are registered
    // after these routes is found as well. An unknown or missing business id gives no value, which
    // the route turns into a 404.
    auto figures = [this](const Request& r) -> std::optional<Json> {
        const auto it = homeFigures_.constFind(r.query.queryItemValue("business_id").toInt());
        if (it == homeFigures_.constEnd()) return std::nullopt;
        return (*it)();
    };
    // Registers one path that answers a few named figures. The key list is captured by copy
    // because the route outlives this call. It must not be empty, since the handler reads its
    // front.
    auto route = [this, figures](const char* path, std::vector<const char*> keys) {
        onSignedIn("GET", path, [figures, keys](const Account&, const Request& r) {
            const auto f = figures(r);
            if (!f) return message("Business not found", 404);
            Json answer = Json::object();
            // A figure that a business does not supply is reported as 0.
            for (const char* k : keys) answer[k] = f->value(k, 0);
            // A club also counts its members among its people.
            if (keys.front() == std::string_view("customers") && f->contains("members")) answer["members"] = (*f)["members"];
            return CannedResponse::json(answer);
        });
    };
    route("manager_stats/products_and_categories", {"products", "categories"});
    route("manager_stats/customers_and_employees", {"customers", "employees"});
    route("manager_stats/services", {"services", "subscriptions"});
}

// ---- the state file ----
Json SampleBackend::state() const {
    Json accounts = Json::array(), items = Json::array(), bearers = Json::object(), terminals = Json::object();
    for (const Account& a : accounts_)
        accounts.push_back({{"id", a.id}, {"name", a.name.toStdString()}, {"email", a.email.toStdString()},
                            {"phone", a.phone.toStdString()}, {"password", a.password.toStdString()},
                            {"owns_sample_shop", a.ownsSampleShop}});
    for (auto it = bearers_.cbegin(); it != bearers_.cend(); ++it) bearers[it.key().toStdString()] = it.value();
    for (auto it = terminalTokens_.cbegin(); it != terminalTokens_.cend(); ++it)
        terminals[it.key().toStdString()] = it.value().toStdString();
    for (const Item& it : items_)
        items.push_back({{"name", it.name}, {"barcode", it.barcode}, {"description", it.description},
                         {"category", it.category}, {"price", it.price}, {"discounted_price", it.discountedPrice},
                         {"stock", it.stock}, {"is_discounted", it.isDiscounted}, {"track_inventory", it.trackInventory},
                         {"use_batch_tracking", it.useBatchTracking}, {"deleted", it.deleted}, {"unit", it.unit},
                         {"created_at", it.createdAt}});
    // Takes any of the lists. QString has to be converted by hand, and the if constexpr drops the
    // branch that does not fit the element type, so one helper serves texts, numbers and JSON
    // values.
    auto list = [](const auto& values) {
        Json out = Json::array();
        for (const auto& v : values) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, QString>) out.push_back(v.toStdString());
            else out.push_back(v);
        }
        return out;
    };
    // The version is compared with 1 when the file is read, and another number makes it be
    // refused. Under "ports" stand the listeners' own ports, for start() to try again next time.
    return {{"version", 1},
            {"ports", {{"rest", rest_.port()}, {"cloud", cloud_.backend().port()}, {"storage", storage_.backend().port()}}},
            {"accounts", accounts}, {"bearers", bearers}, {"terminal_tokens", terminals},
            {"items", items}, {"bundles", list(bundles_)}, {"custom_receipts", list(customReceipts_)}, {"categories", list(addedCategories_)}, {"orders", list(orders_)},
            {"held_receipts", list(heldReceipts_)}, {"suppliers", list(suppliers_)}, {"batches", list(batches_)},
            {"market_categories", list(marketCategories_)},
            {"devices", list(devices_)}, {"operators", list(operators_)}, {"installed_modules", list(installedModules_)},
            {"wallets", list(wallets_.values())},
            {"businesses", businessState()},
            {"wallet_moves", list(walletMoves_)},
            {"next", {{"otp", nextOtpId_}, {"batch", nextBatchId_}, {"operator", nextOperatorId_},
                      {"held_receipt", nextHeldReceiptId_}, {"order", nextOrderId_}, {"payment", nextSamplePaymentId()}}},
            {"replays", rest_.replayState()}, {"cloud", cloud_.state()}, {"storage", storage_.state()}};
}

// Works on an object that the constructor has already seeded, so the question for each list is
// what a missing or empty one means. Accounts, items and most others then keep the seeds, while
// orders, held receipts, added categories and installed modules are emptied.
void SampleBackend::restoreState(const Json& st) {
    // Gives an empty array for a missing key or a value of another type, so the loops below need
    // no checks of their own. It returns a copy, which a range-based for keeps alive for the
    // length of the loop.
    auto arr = [&st](const char* key) { return st.contains(key) && st[key].is_array() ? st[key] : Json::array(); };
    auto str = [](const Json& o, const char* key) { return QString::fromStdString(text(o, key)); };
    // A file without accounts leaves the seeded owner in place, so there is still somebody who can
    // sign in.
    if (!arr("accounts").empty()) {
        accounts_.clear();
        for (const Json& a : arr("accounts"))
            accounts_.push_back({int(number(a, "id")), str(a, "name"), str(a, "email"), str(a, "phone"), str(a, "password"),
                                 a.value("owns_sample_shop", false)});
    }
    if (!arr("items").empty()) {
        // Emptied before the loop, so items_.size() inside it is the position of the item being
        // read. The default for batch tracking relies on that: with the flag missing, positions 0,
        // 1 and 2 get true. Saved positions also keep their public ids, since deleted items are in
        // the file too.
        items_.clear();
        for (const Json& j : arr("items")) {
            Item it;
            it.name = text(j, "name");
            it.barcode = text(j, "barcode");
            it.description = text(j, "description");
            it.category = int(number(j, "category"));
            it.price = number(j, "price");
            it.discountedPrice = number(j, "discounted_price");
            it.stock = number(j, "stock");
            it.isDiscounted = j.value("is_discounted", false);
            // Missing in the file means that stock is tracked, unlike in the price form, where a
            // flag that was not sent switches tracking off.
            it.trackInventory = j.value("track_inventory", true);
            // A state file written before the flag was kept: the drinks, as seeded.
            it.useBatchTracking = j.value("use_batch_tracking", items_.size() < 3);
            it.deleted = j.value("deleted", false);
            it.unit = text(j, "unit").empty() ? "Pieces" : text(j, "unit");
            it.createdAt = text(j, "created_at");
            items_.push_back(it);
        }
    }
    // Saved tokens are added to the maps, entries of the wrong type being skipped. This is what
    // keeps a client program signed in after the back end restarts.
    const Json bearers = st.value("bearers", Json::object()), terminals = st.value("terminal_tokens", Json::object());
    for (auto it = bearers.begin(); it != bearers.end(); ++it)
        if (it.value().is_number_integer()) bearers_[QString::fromStdString(it.key())] = it.value().get<int>();
    for (auto it = terminals.begin(); it != terminals.end(); ++it)
        if (it.value().is_string()) terminalTokens_[QString::fromStdString(it.key())] = QString::fromStdString(it.value().get<std::string>());
    auto jsons = [&arr](const char* key, QList<Json>& into) {
        // An empty saved list leaves the seeds alone, except for orders and held receipts, which
        // are cleared in either case. The key is compared through std::string because == on two
        // char pointers would compare addresses.
        if (!arr(key).empty() || key == std::string("orders") || key == std::string("held_receipts")) into.clear();
        for (const Json& v : arr(key)) into.push_back(v);
    };
    addedCategories_.clear();
    for (const Json& c : arr("categories"))
        if (c.is_string()) addedCategories_.append(QString::fromStdString(c.get<std::string>()));
    jsons("orders", orders_);
    jsons("held_receipts", heldReceipts_);
    // Handled apart from jsons() because an empty array counts here: a shop that deleted its last
    // group must not find the seeded one again. Only a file without the key keeps the seed.
    if (st.contains("custom_receipts") && st["custom_receipts"].is_array()) {
        customReceipts_.clear();
        for (const Json& c : st["custom_receipts"]) {
            customReceipts_.push_back(c);
            // This counter is not under "next" in the file, so it is derived from the rows: a
            // saved group with id 7 moves the next id to at least 8.
            nextCustomReceiptId_ = std::max(nextCustomReceiptId_, int(number(c, "id")) + 1);
        }
    }
    // The same rule as for the groups: an empty array means that the packs were deleted and stay
    // deleted, and the counter is moved past the highest saved id.
    if (st.contains("bundles") && st["bundles"].is_array()) {
        bundles_.clear();
        for (const Json& b : st["bundles"]) {
            bundles_.push_back(b);
            nextBundleId_ = std::max(nextBundleId_, int(number(b, "id")) + 1);
        }
    }
    jsons("suppliers", suppliers_);
    if (st.contains("market_categories") && st["market_categories"].is_array()) {
        marketCategories_.clear();
        for (const Json& c : arr("market_categories")) {
            marketCategories_.append(c);
            nextMarketCategoryId_ = std::max(nextMarketCategoryId_, int(number(c, "id")) + 1);
        }
    }
    restoreBusinessState(st.value("businesses", Json::object()));
    jsons("wallet_moves", walletMoves_);
    jsons("batches", batches_);
    jsons("devices", devices_);
    jsons("operators", operators_);
    // Wallets are kept by their id, and entries without one are skipped because number() would
    // file them under 0.
    for (const Json& w : arr("wallets"))
        if (w.is_object() && w.contains("id")) wallets_.insert(int(number(w, "id")), w);
    // Emptied whatever the file holds, so that a shop which uninstalled everything stays that way.
    installedModules_.clear();
    for (const Json& m : arr("installed_modules"))
        if (m.is_number_integer()) installedModules_.append(m.get<int>());
    const Json next = st.value("next", Json::object());
    // With std::max a file can push a counter forward but not back. A missing value reads as 0 and
    // leaves the counter where the constructor put it, past the ids the seeds have used.
    nextOtpId_ = std::max(nextOtpId_, int(number(next, "otp")));
    nextBatchId_ = std::max(nextBatchId_, int(number(next, "batch")));
    nextOperatorId_ = std::max(nextOperatorId_, int(number(next, "operator")));
    nextHeldReceiptId_ = std::max(nextHeldReceiptId_, int(number(next, "held_receipt")));
    nextOrderId_ = std::max(nextOrderId_, int(number(next, "order")));
    // Payments started before the restart keep their ids: new ones go on
    // after them, and their status routes with them.
    if (const int payment = int(number(next, "payment")); payment > nextSamplePaymentId()) {
        continueSamplePaymentsFrom(payment);
        addPaymentStatusRoutes(payment);
    }
    const Json ports = st.value("ports", Json::object());
    // These are just noted here, and start() tries them, so they have an effect only when the
    // state is restored before the listeners open. A missing port reads as 0, which start() takes
    // as "none remembered".
    restPort_ = quint16(number(ports, "rest"));
    cloudPort_ = quint16(number(ports, "cloud"));
    storagePort_ = quint16(number(ports, "storage"));
    // Keeps the answers to requests that carried an Idempotency-Key, so that a client repeating
    // one after the restart does not create a second record.
    rest_.restoreReplayState(st.value("replays", Json::object()));
    cloud_.restoreState(st.value("cloud", Json::object()));
    storage_.restoreState(st.value("storage", Json::object()));
}

// Remembers the path and loads the file if there is one. A file that does not exist is no error:
// the seeds stay, and the first change creates it. On failure the reason goes to *error, which may
// be null.
bool SampleBackend::useStateFile(const QString& path, QString* error) {
    stateFile_ = path;
    QFile f(path);
    if (!f.exists()) return true;
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
        return false;
    }
    // Parsing does not throw here, and broken text gives a value that is not an object. The
    // is_object() test comes first because value() may be called on objects only.
    const Json st = Json::parse(f.readAll().toStdString(), nullptr, false);
    if (!st.is_object() || st.value("version", 0) != 1) {
        if (error) *error = QStringLiteral("%1 is not a state file of this sample back end").arg(path);
        return false;
    }
    restoreState(st);
    return true;
}

// Without a state file there is nothing to do, and that counts as success. Otherwise the whole
// state is written each time, not just the part that changed.
bool SampleBackend::saveState(QString* error) {
    if (stateFile_.isEmpty()) return true;
    // QSaveFile writes to a temporary file and puts it in place at commit(). If one of the steps
    // below fails the previous state file is left as it was. The permissions are narrowed before
    // the first byte is written.
    QSaveFile f(stateFile_);
    const QByteArray bytes = QByteArray::fromStdString(state().dump(1));
    // It holds the sample sign-ins and their tokens: for this user only.
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        f.write(bytes) != bytes.size() || !f.commit()) {
        if (error) *error = QStringLiteral("cannot write %1: %2").arg(stateFile_, f.errorString());
        return false;
    }
    return true;
}

// Saves once for any number of changes made in the same turn of the event loop: the first call
// sets the flag and the later ones return at once. It may be called before a change is complete,
// since the write waits until control is back in the event loop.
void SampleBackend::scheduleSave() {
    if (stateFile_.isEmpty() || saveQueued_) return;
    saveQueued_ = true;
    // After the route has run and answered.
    QTimer::singleShot(0, this, [this] {
        // Cleared before saving, so that a later change can queue the next attempt even when this
        // one fails. The failure is logged and the program goes on with the state in memory.
        saveQueued_ = false;
        QString error;
        if (!saveState(&error)) qWarning("sample back end: %s", qPrintable(error));
    });
}

// Turns a public id back into a position: with base 300, both 302 and "302" give 2. The ids are
// compared as text, so a missing field or something like "30x" simply matches nothing and gives
// -1. Deleted items give -1 too.
int SampleBackend::itemOf(const Json& body, const char* key, int base) const {
    const std::string id = text(body, key);
    for (int i = 0; i < int(items_.size()); ++i)
        if (!items_[i].deleted && id == std::to_string(base + i)) return i;
    return -1;
}

// Tells a deleted listing from one that was never there, which itemOf reports alike.
// "orders/create" refuses the first, while a line with an unknown id is accepted and stored
// without a product.
bool SampleBackend::deletedListing(const Json& line) const {
    const std::string id = text(line, "business_price_id");
    for (int i = 0; i < int(items_.size()); ++i)
        if (items_[i].deleted && id == std::to_string(300 + i)) return true;
    return false;
}

// The price form's one save: a new product with its price, a price for a
// product the shop has not listed, or an edit of a listing.
CannedResponse SampleBackend::saveProductAndPrice(const Request& r) {
    if (text(r.json, "business_id") != std::to_string(kBusinessId)) return message("Listings are kept for Sample Shop only", 422);
    // The price may come as text or as a number, and text() covers strings and whole numbers but
    // gives nothing for a fraction. So "12.5" is read here, 12.5 is picked up by the two lines
    // that follow, and a missing price leaves ok false and is refused.
    bool ok = false;
    const double price = QString::fromStdString(text(r.json, "price")).trimmed().toDouble(&ok);
    if (!ok && r.json.value("price", Json()).is_number()) ok = true;
    const double givenPrice = r.json.value("price", Json()).is_number() ? r.json["price"].get<double>() : price;
    if (!ok || givenPrice < 0) return message("The price must be a number of 0 or more.", 422);
    // A known listing is an edit, and failing that a known product. If neither is found the item
    // is new. Deleted items do not count as found, so saving one again makes a new item with new
    // ids.
    int i = itemOf(r.json, "business_price_id", 300);
    if (i < 0) i = itemOf(r.json, "product_id", 200);
    const bool fresh = i < 0;
    if (fresh) {
        // Checked before the item is added, like the business and the price above, so that a
        // refusal leaves no half-made row behind.
        if (QString::fromStdString(text(r.json, "name")).trimmed().isEmpty()) return message("The name field is required.", 422);
        items_.push_back(Item{});
        i = int(items_.size()) - 1;
        items_[i].createdAt = dayStamp(0);
    }
    // The reference is taken after the push_back, which may move the items in memory.
    Item& it = items_[i];
    if (r.json.contains("name")) it.name = QString::fromStdString(text(r.json, "name")).trimmed().toStdString();
    if (r.json.contains("barcode")) it.barcode = text(r.json, "barcode");
    if (r.json.contains("description")) it.description = text(r.json, "description");
    it.price = givenPrice;
    // These flags go by the body alone, so a form that leaves one out switches it off, and the
    // discounted price falls to 0 with its flag. The fields tested with contains() keep their old
    // value when they are not sent.
    it.isDiscounted = r.json.value("is_discounted", false) == true;
    it.discountedPrice = it.isDiscounted ? number(r.json, "discounted_price") : 0.0;
    it.trackInventory = r.json.value("track_inventory", false) == true;
    if (r.json.contains("use_batch_tracking")) it.useBatchTracking = r.json["use_batch_tracking"] == true;
    if (r.json.contains("quantity")) it.stock = number(r.json, "quantity");
    if (!text(r.json, "unit").empty()) it.unit = text(r.json, "unit");
    if (r.json.value("category_ids", Json()).is_array() && !r.json["category_ids"].empty()) {
        // An item has one category, so just the first id counts. It is wrapped in a small object
        // because text() reads a field by its key. An id that matches no category leaves the
        // present one in place.
        const std::string first = text(Json{{"id", r.json["category_ids"][0]}}, "id");
        for (int c = 0; c < categoryCount(); ++c)
            if (first == std::to_string(50 + c)) it.category = c;
    }
    return message(fresh ? "Product created" : "Saved", fresh ? 201 : 200, {{"data", listingJson(i)}});
}

// ---- orders: the sample history and the sales made in the program ----
Json SampleBackend::paymentMethodJson(const std::string& slug) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"cash", "Cash"}, {"mobile_money", "Mobile money"}, {"bank_card", "Bank card"},
        {"entity_wallet", "Wallet"}, {"external_payment", "External payment"}};
    for (const auto& [s, name] : kNames)
        if (slug == s) return {{"name", name}, {"slug", slug}};
    return {{"name", "Other"}, {"slug", slug}};
}

// Looks among the program's own orders first and then among the changed orders of the sample week.
// The result points into the list and may go stale once an order is added, which is why payOrder
// remembers the id for its later callbacks. Null means that neither has it.
Json* SampleBackend::orderById(const std::string& id) {
    for (Json& o : orders_)
        if (text(o, "id") == id) return &o;
    const auto week = weekEdits_.find(id);
    return week == weekEdits_.end() ? nullptr : &week->second;
}

// Replaces the payments as a whole, so a pending payment turns into the successful one instead of
// standing beside it. The amount is the order's grand_total.
void SampleBackend::markOrderPaid(Json& order, const std::string& slug) {
    order["status"] = "completed";
    order["payments"] = {{{"status", "successful"}, {"amount", order["grand_total"]},
                          {"payment_method", paymentMethodJson(slug)}, {"created_at", dayStamp(0)}}};
}

// Each customer's share of a sale: its "customer_amounts", else the whole
// total on the first customer.
QList<QPair<int64_t, double>> SampleBackend::customerShares(const Json& body) {
    // With customer_amounts of 3000 for member 900 and 2000 for 901 there are two shares. With
    // just business_user_ids [901] and a grand_total of 5000 there is one, the full 5000 for 901.
    // With neither the list is empty, which is a sale without a customer.
    QList<QPair<int64_t, double>> shares;
    if (body.value("customer_amounts", Json()).is_array())
        for (const Json& a : body["customer_amounts"]) shares.append({int64_t(number(a, "business_user_id")), number(a, "amount")});
    if (shares.isEmpty() && body.value("business_user_ids", Json()).is_array() && !body["business_user_ids"].empty())
        shares.append({int64_t(number(Json{{"id", body["business_user_ids"][0]}}, "id")), number(body, "grand_total")});
    return shares;
}

// Answers the reason why the wallets cannot pay, or no value when they can. It changes nothing.
// orderFromBody takes the money without looking at the limits, so this has to be asked first.
std::optional<std::string> SampleBackend::walletRefusal(const Json& body) const {
    const auto shares = customerShares(body);
    if (shares.isEmpty()) return std::string("Choose the customer whose wallet pays");
    for (const auto& [member, amount] : shares) {
        // Wallet ids run alongside member ids: member 901 has wallet 61. A member outside the
        // sample range is refused on the next line, whatever this look-up returned.
        const Json w = sampleWallet(int(60 + member - 900));
        if (member < 900 || member >= 900 + kSampleCustomers || !w.is_object()) return std::string("This customer has no wallet");
        if (w.value("is_blocked", Json(false)) == Json(true)) return std::string("This wallet is blocked");
        // A null minimum counts as 0. The balance may fall to the minimum but not below it: with
        // 1000 in the wallet and a minimum of 0, paying 1000 is accepted and 1001 is refused. A
        // negative minimum would allow a debt of that size.
        const double floor = w["minimum_balance"].is_null() ? 0.0 : number(w, "minimum_balance");
        if (number(w, "balance") - amount < floor) return std::string("Insufficient wallet balance");
    }
    return std::nullopt;
}

// Makes the order and carries out its effects at once: stock, batches and wallets are reduced
// here. The caller has to do its checks beforehand and put the returned order into orders_ itself.
Json SampleBackend::orderFromBody(const Json& body, const Account& by) {
    const int id = nextOrderId_++;
    Json lines = Json::array();
    if (body.value("products", Json()).is_array())
        for (const Json& line : body["products"]) {
            const double quantity = number(line, "quantity"), price = number(line, "price");
            // A whole quantity stays a whole number, as the order's readers ask.
            const Json count = quantity == std::floor(quantity) ? Json(int64_t(quantity)) : Json(quantity);
            Json l{{"business_price_id", line.value("business_price_id", Json())}, {"quantity", count}, {"price", price},
                   {"total", quantity * price}};
            // A line whose listing is not found is still recorded with its quantity and price, but
            // it has no product and takes no stock.
            const int i = itemOf(line, "business_price_id", 300);
            if (i >= 0) {
                l["product_id"] = 200 + i;
                l["product"] = {{"name", items_[i].name}};
                // Stock stops at zero: selling 5 with 3 left leaves 0. Items that do not track
                // their inventory are left alone.
                if (items_[i].trackInventory) items_[i].stock = std::max(0.0, items_[i].stock - quantity);
            }
            // The batches the line was sold from give up what was taken of each.
            if (line.value("batches", Json()).is_array()) {
                // A batch must match by its id and by the listing of the line, so a batch of
                // another product is not touched. What remains of it stops at zero like the stock
                // does.
                for (const Json& taken : line["batches"])
                    for (Json& b : batches_)
                        if (text(b, "id") == text(taken, "inventory_batch_id") &&
                            text(b, "business_price_id") == text(line, "business_price_id"))
                            b["quantity_remaining"] = std::max(0.0, number(b, "quantity_remaining") - number(taken, "quantity"));
                l["batches"] = line["batches"];
            }
            lines.push_back(l);
        }
    const std::string method = text(body, "payment_method_slug");
    Json users = Json::array();
    int userLine = 1;
    for (const auto& [member, amount] : customerShares(body)) {
        Json u{{"id", userLine++}, {"order_id", id}, {"business_user_id", member}, {"total", amount}};
        // Details are added for the sample customers alone, as customerJson works for positions
        // inside that range. The balance shown here is the one before the wallet pays, since the
        // money is taken further down.
        if (member >= 900 && member < 900 + kSampleCustomers) u["business_user"] = customerJson(int(member - 900));
        users.push_back(u);
    }
    Json o{{"id", id}, {"order_number", "SS-" + std::to_string(id)}, {"status", "pending"},
           {"business_id", kBusinessId}, {"created_at", QDateTime::currentDateTime().toString(Qt::ISODate).toStdString()},
           {"sub_total", number(body, "sub_total")}, {"discount", body.value("discount", Json())},
           {"grand_total", number(body, "grand_total")}, {"note", body.value("note", Json())},
           {"created_by", {{"id", by.id}, {"name", by.name.toStdString()}}},
           {"order_products", lines}, {"order_types", {{{"id", 1}, {"name", "On site"}, {"slug", "on_site"}}}},
           {"order_users", users}};
    // The wallet is read as a copy, so the reduced one has to be put back into wallets_ to count.
    // customerJson and the next walletRefusal then see the new balance.
    if (method == "entity_wallet")
        for (const auto& [member, amount] : customerShares(body)) {
            const int wallet = int(60 + member - 900);
            Json w = sampleWallet(wallet);
            if (!w.is_object()) continue;
            w["balance"] = number(w, "balance") - amount;
            wallets_.insert(wallet, w);
        }
    // These methods are settled on the spot. With another method, or none, the order stays
    // "pending" until payOrder or a payment callback settles it.
    if (method == "cash" || method == "external_payment" || method == "entity_wallet") markOrderPaid(o, method);
    return o;
}

void SampleBackend::addOrderRoutes() {
    // The list and one order are the sample week's (sample_reports.cpp); a
    // change is kept on the program's own orders and on the week's alike.
    auto find = [this](const std::string& id) -> Json* {
        if (Json* o = orderById(id)) return o;
        return weekOrder(id);
    };
    onSignedIn("POST", "orders/update_order_status", [find](const Account&, const Request& r) {
        // An unknown order or an empty status changes nothing, and the answer is the same "Done".
        // The routes after this one answer 404 for an unknown order instead.
        if (Json* o = find(text(r.json, "order_id")); o && !text(r.json, "status").empty()) (*o)["status"] = text(r.json, "status");
        return message("Done", 200);
    });
    // A delivery person assigned, a walk-in cancelled with its reason, an
    // order paid in cash: each kept on the order.
    onSignedIn("POST", "orders/assign_delivery_person", [find](const Account&, const Request& r) {
        Json* o = find(text(r.json, "order_id"));
        if (!o) return message("Order not found", 404);
        (*o)["status"] = "delivery_assigned";
        (*o)["delivery_person_id"] = r.json.value("delivery_person_id", Json());
        return message("Done", 200);
    });
    onSignedIn("POST", "orders/cancel_walk_in", [find](const Account&, const Request& r) {
        Json* o = find(text(r.json, "order_id"));
        if (!o) return message("Order not found", 404);
        (*o)["status"] = "failed";
        if (r.json.contains("reason_for_failure")) (*o)["reason_for_failure"] = r.json["reason_for_failure"];
        return message("Done", 200);
    });
    onSignedIn("POST", "orders/mark_cash_payment", [find](const Account&, const Request& r) {
        Json* o = find(text(r.json, "order_id"));
        if (!o) return message("Order not found", 404);
        markOrderPaid(*o, "cash");
        return message("Done", 200);
    });
    // ---- checkout: a sale, its payment and the payment's status ----
    // A repeated Idempotency-Key is answered by the fake with the first answer.
    onSignedIn("POST", "orders/create", [this](const Account& a, const Request& r) {
        // A listing the owner deleted since the till saved its prices is no
        // longer sold.
        if (const Json lines = r.json.value("products", Json()); lines.is_array())
            for (size_t n = 0; n < lines.size(); ++n)
                if (deletedListing(lines[n]))
                    return message("The selected products." + std::to_string(n) + ".business_price_id is invalid.", 422);
        // A sale that cardSale takes on gets its answer there, and an empty result lets the
        // ordinary checks go on. It stands after the check for deleted listings, so that check
        // covers these sales too.
        if (auto card = cardSale(r, a)) return *card;
        if (text(r.json, "business_id") != std::to_string(kBusinessId) || !r.json.value("products", Json()).is_array() ||
            r.json["products"].empty())
            return message("The products field is required.", 422);
        // This must come before orderFromBody, which reduces stock and wallets as it builds the
        // order, so a refusal here leaves everything as it was.
        if (text(r.json, "payment_method_slug") == "entity_wallet")
            if (const auto refusal = walletRefusal(r.json)) return message(*refusal, 422);
        const Json o = orderFromBody(r.json, a);
        // The newest order goes to the front.
        orders_.prepend(o);
        return CannedResponse::json({{"message", "Order created"}, {"order", o}, {"data", o}}, 201);
    });
    // A sale paid while it is made: the order comes from "order_data", as
    // checkout sends it, and the payment settles that order. The payment of
    // an order that exists names that order.
    onSignedIn("POST", "orders/initiate-payment", [this](const Account& a, const Request& r) {
        const Json data = r.json.value("order_data", Json());
        if (!data.is_object() || !data.value("products", Json()).is_array() || data["products"].empty())
            return message("The order data field is required.", 422);
        if (text(r.json, "business_id") != std::to_string(kBusinessId)) return message("Business not found", 404);
        // The method named beside the order pays it, not checkout's slug inside.
        Json body = data;
        // Without this a "cash" inside the order data would mark the order paid while it is being
        // built, and "entity_wallet" would take the money from the wallet. With the slug gone it
        // starts as "pending", and payOrder settles it by the method in the outer body.
        body.erase("payment_method_slug");
        orders_.prepend(orderFromBody(body, a));
        // The order is passed as it sits in the list, not as a copy, because payOrder writes its
        // status and payments. front() is the one that was prepended just above.
        return payOrder(orders_.front(), r.json);
    });
    onSignedIn("POST", "orders/pay-for-order", [this, find](const Account&, const Request& r) {
        if (Json* o = find(text(r.json, "order_id"))) return payOrder(*o, r.json);
        return message("Order not found", 404);
    });
}

// Settles an order by one of three ways: at once for cash and external payments, or through a
// started payment for a card or mobile money. With kept false the order passed in is not one of
// the stored orders, so it is not marked, and the callbacks look nothing up.
SampleBackend::Canned SampleBackend::payOrder(Json& order, const Json& ask, bool kept) {
    const std::string slug = text(ask, "payment_method_slug");
    // Both forms of the id are copied now, the JSON value for the answers and the text for looking
    // up. The callbacks run later, when the order reference may no longer be valid.
    const Json orderId = order["id"];
    const std::string id = text(order, "id");
    if (slug == "cash" || slug == "external_payment") {
        if (kept) markOrderPaid(order, slug);
        scheduleSave();
        return CannedResponse::json({{"message", "Payment recorded"}, {"order_id", orderId}, {"order", order}});
    }
    // A card payment is recognised by its slug or by the card fields, so a request that names no
    // method but brings a card comes here too. Whatever remains after this block is treated as
    // mobile money.
    if (slug == "bank_card" || ask.contains("card_details") || ask.contains("saved_card_id")) {
        // The pending entry is also what the failure callback needs, because it sets the status of
        // payments[0].
        if (kept)
            order["payments"] = {{{"status", "pending"}, {"amount", order.value("grand_total", Json(0))},
                                  {"payment_method", paymentMethodJson("bank_card")}}};
        // Two callbacks are handed over, one for a payment that goes through and one for a payment
        // that fails. Both find the order again by its id and do nothing to it if it is gone.
        const int payment = startSampleCardPayment(
            cardOutcome_, cardDelayMs_,
            [this, id, orderId, kept] {
                if (Json* o = kept ? orderById(id) : nullptr) markOrderPaid(*o, "bank_card");
                // The callback runs outside a request, so the hook that saves after requests does
                // not see this change and the save has to be queued here.
                scheduleSave();
                return Json{{"order_id", orderId}};
            },
            [this, id, kept] {
                Json* o = kept ? orderById(id) : nullptr;
                if (!o) return;
                (*o)["status"] = "failed";
                (*o)["payments"][0]["status"] = "failed";
                // The goods stay on the shelf.
                for (const Json& line : (*o)["order_products"]) {
                    const int i = itemOf(line, "business_price_id", 300);
                    // Undoes what orderFromBody took: selling 2 of 80 left 78, and a failed
                    // payment brings it back to 80. The test for tracking is the same as when the
                    // stock was taken.
                    if (i >= 0 && items_[i].trackInventory) items_[i].stock += number(line, "quantity");
                }
                scheduleSave();
            });
        scheduleSave();
        return CannedResponse::json({{"payment_id", payment}, {"order_id", orderId}, {"status", "pending"}}, 201);
    }
    // Mobile money: the order is paid once the payer's phone approves the prompt.
    if (kept)
        order["payments"] = {{{"status", "pending"}, {"amount", order.value("grand_total", Json(0))},
                              {"payment_method", paymentMethodJson("mobile_money")}}};
    // The client gets the payment id at once, while the order still reads "pending". This callback
    // settles it when the payment goes through, and the order is found by id because the list may
    // have grown in the meantime.
    const int payment = startSamplePayment([this, id, orderId, kept] {
        if (Json* paid = kept ? orderById(id) : nullptr) markOrderPaid(*paid, "mobile_money");
        scheduleSave();
        return Json{{"order_id", orderId}};
    });
    scheduleSave();
    return CannedResponse::json({{"payment_id", payment}, {"order_id", orderId}}, 201);
}

// ---- held receipts and the listing look-up of the selling screens ----
void SampleBackend::addSellingRoutes() {
    // Parks a sale without selling it: no stock, batch or wallet is touched. The receipt has the
    // shape in which the list route gives it back.
    onSignedIn("POST", "held_receipts/create", [this](const Account&, const Request& r) {
        if (text(r.json, "business_id") != std::to_string(kBusinessId) || !r.json.value("products", Json()).is_array() ||
            r.json["products"].empty())
            return message("The products field is required.", 422);
        Json receipt{{"id", nextHeldReceiptId_++}, {"business_id", kBusinessId},
                     {"business_user_id", r.json.value("business_user_id", Json())},
                     {"currency_id", r.json.value("currency_id", Json(1))},
                     {"currency", {{"id", 1}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}},
                     {"grand_total", r.json.value("grand_total", Json(0))}, {"note", r.json.value("note", Json())},
                     {"created_at", dayStamp(0)}, {"updated_at", dayStamp(0)}};
        Json lines = Json::array();
        int lineId = 1;
        for (const Json& line : r.json["products"]) {
            // A line without a quantity counts as one piece. Line ids start at 1 within each
            // receipt.
            Json held{{"id", lineId++}, {"held_receipt_id", receipt["id"]}, {"business_price_id", line.value("business_price_id", Json())},
                      {"quantity", line.value("quantity", Json(1))}, {"price", line.value("price", Json())}};
            // The listing is stored as it is at this moment, so a later change of price does not
            // show in the held receipt. The loop does not skip deleted listings, so a line keeps
            // its product details even then.
            for (int i = 0; i < int(items_.size()); ++i)
                if (text(line, "business_price_id") == std::to_string(300 + i)) held["business_price"] = listingJson(i);
            lines.push_back(held);
        }
        receipt["held_receipt_products"] = lines;
        if (r.json.contains("sale_id")) receipt["sale_id"] = r.json["sale_id"];
        heldReceipts_.prepend(receipt);
        return message("Receipt held", 200, {{"data", receipt}});
    });
    onSignedIn("POST", "held_receipts/list", [this](const Account&, const Request& r) {
        Json data = Json::array();
        // Receipts belong to the member who held them. Both ids are compared as text, so a receipt
        // held without a member is listed for a request that names none.
        for (const Json& receipt : heldReceipts_)
            if (text(r.json, "business_id") == std::to_string(kBusinessId) &&
                text(receipt, "business_user_id") == text(r.json, "business_user_id"))
                data.push_back(receipt);
        return CannedResponse::json({{"data", data}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", data.size()}}}});
    });
    onSignedIn("POST", "held_receipts/delete", [this](const Account&, const Request& r) {
        for (int i = 0; i < heldReceipts_.size(); ++i)
            if (text(heldReceipts_[i], "id") == text(r.json, "id")) {
                heldReceipts_.removeAt(i);
                return message("Held receipt deleted", 200);
            }
        return message("Held receipt not found", 404);
    });
    onSignedIn("GET", "business_prices/fetch_this_one", [this](const Account&, const Request& r) {
        // Unlike itemOf this does not skip deleted listings, so an old id can still be looked up
        // here.
        for (int i = 0; i < int(items_.size()); ++i)
            if (r.query.queryItemValue("id") == QString::number(300 + i)) return CannedResponse::json(listingJson(i));
        return message("Price not found", 404);
    });
}


// ---------------------------------------------------------------- stock takes
// A small state machine: draft -> in_progress -> pending_approval -> approved,
// or cancelled; counts are kept by sync id so a repeat answers "duplicate".

Json SampleBackend::stockTakeJson(const Json& record) const {
    // Works on a copy: the counters are worked out for the answer and not written to the stored
    // record, so they cannot fall behind the counts. Routes that change a stock take must
    // therefore write to the record and not to this result.
    Json st = record;
    const int id = st.value("id", 0);
    const auto counts = stockTakeCounts_.value(id);
    st["counted_products"] = int(counts.size());
    st["participant_count"] = int(stockTakeParticipants_.value(id).size());
    st["total_products"] = int(items_.size());
    // The adjustments still waiting for review: those the review routes keep
    // for a stock take that has them, else one per count that differs.
    int pending = 0;
    // Differences are up for review in this one state, so in the others the figure is 0.
    if (st.value("status", std::string()) == "pending_approval") {
        bool reviewed = false;
        for (const Json& a : *stockTakeAdjustments_)
            if (a.value("stock_take_id", 0) == id) {
                // One kept adjustment is enough to switch to the adjustments, even if none is
                // pending any more. Otherwise a stock take that was fully reviewed would go back
                // to counting its differences. Adding the comparison adds 1 for a pending one and
                // 0 for the rest.
                reviewed = true;
                pending += a.value("status", std::string()) == "pending";
            }
        if (!reviewed)
            for (const Json& c : counts) pending += c.value("counted_quantity", 0.0) != c.value("snapshot_quantity", 0.0);
    }
    st["pending_adjustments"] = pending;
    return st;
}

void SampleBackend::addStockTakeRoutes() {
    // The 11 is the owner's membership id, 10 plus account id 1, as membershipJson gives it.
    const Json creator = {{"id", 11}, {"name", "Sam Owner"}};
    stockTakes_.push_back({{"id", nextStockTakeId_++}, {"business_id", kBusinessId}, {"name", "Monthly count"},
                           {"description", "End of month count of the shop floor"}, {"status", "in_progress"},
                           {"created_by_id", 11}, {"created_by", creator}, {"started_at", dayStamp(-1)},
                           {"created_at", dayStamp(-2)}, {"updated_at", dayStamp(-1)}});
    // The participants are stored under 7000, written out, so the seeded stock take above must be
    // the one that gets this number from nextStockTakeId_.
    stockTakeParticipants_[7000] = {{{"id", 1}, {"stock_take_id", 7000}, {"business_user_id", 11}, {"items_counted", 0},
                                     {"business_user", creator}, {"created_at", dayStamp(-1)}}};
    // Returns a pointer into stockTakes_ so that routes can change the record in place, or null.
    // It must be used before another stock take is added.
    auto find = [this](const Json& body) -> Json* {
        for (Json& st : stockTakes_)
            if (text(body, "stock_take_id") == std::to_string(st.value("id", 0))) return &st;
        return nullptr;
    };
    onSignedIn("POST", "stock_takes/create", [this](const Account& a, const Request& r) {
        const std::string name = text(r.json, "name");
        if (name.empty()) return message("The name field is required.", 422);
        // atoi gives 0 for missing text and for text that is no number, so one test covers both
        // along with negative ids.
        const int business = std::atoi(text(r.json, "business_id").c_str());
        if (business <= 0) return message("The business id field is required.", 422);
        // Its creator is the account's membership.
        const Json creator = {{"id", 10 + a.id}, {"name", a.name.toStdString()}};
        Json st{{"id", nextStockTakeId_++}, {"business_id", business}, {"name", name},
                {"description", r.json.value("description", Json())}, {"status", "draft"}, {"created_by_id", 10 + a.id},
                {"created_by", creator}, {"created_at", dayStamp(0)}, {"updated_at", dayStamp(0)}};
        stockTakes_.prepend(st);
        return Canned::json(stockTakeJson(st), 201);
    });
    onSignedIn("POST", "stock_takes/list", [this](const Account&, const Request& r) {
        const std::string status = text(r.json, "status");
        // Each business's own stock takes.
        const std::string business = text(r.json, "business_id");
        // Raised to at least 1, so a zero or negative size cannot produce empty pages without end.
        // The page number gets the same treatment.
        const int perPage = std::max(1, r.json.value("per_page", 20));
        const int page = std::max(1, r.json.value("page", 1));
        Json data = Json::array();
        int seen = 0;
        for (const Json& st : stockTakes_) {
            if (text(st, "business_id") != business) continue;
            if (!status.empty() && st.value("status", std::string()) != status) continue;
            // seen counts each match, also the ones that are not returned, because it is raised
            // before the rest of the condition is looked at. Page 2 with 20 a page skips matches 0
            // to 19 and takes 20 to 39.
            if (seen++ >= (page - 1) * perPage && int(data.size()) < perPage) data.push_back(stockTakeJson(st));
        }
        return Canned::json({{"data", data}});
    });
    onSignedIn("POST", "stock_takes/details", [this, find](const Account&, const Request& r) {
        Json* st = find(r.json);
        if (!st) return message("Stock take not found.", 404);
        const Json full = stockTakeJson(*st);
        // The record goes out as stored, and the figures that stockTakeJson works out are put
        // beside it under other names.
        return Canned::json({{"stock_take", *st},
                             {"statistics", {{"total_products_tracked", full["total_products"]},
                                             {"total_items_counted", full["counted_products"]},
                                             {"participant_count", full["participant_count"]},
                                             {"pending_adjustments", full["pending_adjustments"]}}}});
    });
    // Registers a route that moves a stock take from one state to the next. The texts are kept as
    // pointers, so they have to be literals or live as long as the routes. A null stamp means that
    // the move records no time of its own besides updated_at.
    auto move = [this, find](const char* path, const char* from, const char* to, const char* stamp) {
        onSignedIn("POST", path, [find, from, to, stamp](const Account&, const Request& r) {
            Json* st = find(r.json);
            if (!st) return message("Stock take not found.", 404);
            const std::string status = st->value("status", std::string());
            // A "*" allows the move from any state that is not final, so approved and cancelled
            // stock takes stay as they are. Otherwise the present state must be exactly the one
            // named.
            const bool allowed = std::string(from) == "*" ? status != "approved" && status != "cancelled" : status == from;
            if (!allowed) return message("The stock take cannot be moved from " + status + ".", 422);
            (*st)["status"] = to;
            if (stamp) (*st)[stamp] = dayStamp(0);
            (*st)["updated_at"] = dayStamp(0);
            return message("Done", 200);
        });
    };
    move("stock_takes/start", "draft", "in_progress", "started_at");
    move("stock_takes/complete", "in_progress", "pending_approval", "completed_at");
    // Finishing a count puts its differences up for review.
    onSignedIn("POST", "stock_takes/complete", [this, find](const Account&, const Request& r) {
        Json* st = find(r.json);
        if (!st) return message("Stock take not found.", 404);
        const std::string status = st->value("status", std::string());
        // Accepting just this state also keeps a repeated request from putting the same
        // differences up twice, since the first one has already moved the stock take on.
        if (status != "in_progress") return message("The stock take cannot be moved from " + status + ".", 422);
        (*st)["status"] = "pending_approval";
        (*st)["completed_at"] = dayStamp(0);
        (*st)["updated_at"] = dayStamp(0);
        const int id = st->value("id", 0);
        for (const Json& c : stockTakeCounts_.value(id)) {
            // Counted minus expected, so a shortage is negative. Counting 58 where the system had
            // 60, at an observed price of 1000, gives a "decrease" of -2 worth -2000. A count that
            // agrees needs no adjustment, and a new product has no earlier quantity to compare
            // with.
            const double variance = number(c, "counted_quantity") - number(c, "snapshot_quantity");
            if (variance == 0 || c.value("is_new_product", false)) continue;
            stockTakeAdjustments_->push_back(
                {{"id", nextAdjustmentId_++}, {"stock_take_id", id}, {"stock_take_item_id", c.value("id", Json())},
                 {"business_price_id", c.value("business_price_id", Json())},
                 {"adjustment_type", variance > 0 ? "increase" : "decrease"},
                 {"expected_quantity", number(c, "snapshot_quantity")}, {"counted_quantity", number(c, "counted_quantity")},
                 {"variance_quantity", variance}, {"variance_value", variance * number(c, "observed_price")},
                 {"status", "pending"}, {"business_price", c.value("business_price", Json())}});
        }
        return message("Done", 200);
    });
    move("stock_takes/cancel", "*", "cancelled", nullptr);
    move("stock_take_adjustments/apply", "pending_approval", "approved", "approved_at");
    onSignedIn("POST", "stock_take_participants/list", [this](const Account&, const Request& r) {
        Json data = Json::array();
        // value() gives an empty list for an unknown stock take and does not create an entry for
        // it, unlike the operator[] in the route that adds a participant.
        for (const Json& p : stockTakeParticipants_.value(std::atoi(text(r.json, "stock_take_id").c_str()))) data.push_back(p);
        return Canned::json({{"data", data}});
    });
    onSignedIn("POST", "stock_take_participants/add", [this](const Account&, const Request& r) {
        const int id = std::atoi(text(r.json, "stock_take_id").c_str());
        // Creates the list when the first participant joins. The new id is the size plus one, so
        // ids count up from 1 within each stock take.
        auto& list = stockTakeParticipants_[id];
        list.push_back({{"id", int(list.size()) + 1}, {"stock_take_id", id}, {"business_user_id", r.json.value("user_id", Json())},
                        {"items_counted", 0}, {"created_at", dayStamp(0)}});
        return message("Participant added", 201);
    });
    onSignedIn("POST", "stock_take_items/get_products_for_sync", [this, find](const Account&, const Request& r) {
        Json* st = find(r.json);
        if (!st) return message("Stock take not found.", 404);
        Json products = Json::array();
        for (int i = 0; i < int(items_.size()); ++i) {
            if (items_[i].deleted) continue;
            // The quantities and prices are those of this moment. A counting client can send them
            // back with its counts, so that sales made during the count do not look like
            // differences. The cost is taken as 70 percent of the price, as in the seeded batches.
            products.push_back({{"business_price_id", 300 + i}, {"snapshot_quantity", items_[i].stock},
                                {"snapshot_price", items_[i].price}, {"snapshot_cost_price", items_[i].price * 0.7},
                                {"product_name", items_[i].name}, {"barcode", items_[i].barcode}, {"alt_barcode", Json()},
                                {"photos", Json()}});
        }
        return Canned::json({{"stock_take", *st}, {"products", products}});
    });
    onSignedIn("POST", "stock_take_items/identify_barcode", [this](const Account&, const Request& r) {
        const std::string code = text(r.json, "barcode");
        for (int i = 0; i < int(items_.size()); ++i)
            if (!items_[i].deleted && items_[i].barcode == code)
                return Canned::json({{"found", true}, {"business_price", listingJson(i)}});
        // Not finding a barcode is an ordinary answer with status 200 here, while
        // "products/identify_barcode" answers 404.
        return Canned::json({{"found", false}});
    });
    onSignedIn("POST", "stock_take_items/sync", [this](const Account&, const Request& r) {
        const int id = std::atoi(text(r.json, "stock_take_id").c_str());
        Json answers = Json::array();
        int synced = 0;
        for (const Json& item : r.json.value("items", Json::array())) {
            const QString syncId = QString::fromStdString(text(item, "sync_id"));
            // A client that got no answer may send the same counts again. A known sync id is
            // reported as "duplicate" and not stored, so nothing is counted twice. The ids are
            // shared by all stock takes, so a client needs a new one for each count it makes.
            if (countedSyncIds_.contains(syncId)) {
                answers.push_back({{"sync_id", syncId.toStdString()}, {"status", "duplicate"}});
                continue;
            }
            countedSyncIds_.insert(syncId);
            Json stored = item;
            // The id is the size of the set after the insertion: 1 for the first count, 2 for the
            // second. It stays unique as long as nothing is taken out of the set.
            stored["id"] = int(countedSyncIds_.size());
            stored["stock_take_id"] = id;
            // The count keeps its product and the system's quantity of it.
            const int i = itemOf(item, "business_price_id", 300);
            if (i >= 0) {
                stored["business_price"] = listingJson(i);
                // A quantity that the client took along from get_products_for_sync wins over the
                // present stock, which may have changed through sales since. The observed price is
                // filled in for a null as well, because the value of a difference is worked out
                // from it.
                if (!stored.contains("snapshot_quantity")) stored["snapshot_quantity"] = items_[i].stock;
                if (!stored.contains("observed_price") || stored["observed_price"].is_null()) stored["observed_price"] = items_[i].price;
            }
            stockTakeCounts_[id].push_back(stored);
            ++synced;
            answers.push_back({{"sync_id", syncId.toStdString()}, {"status", "synced"}, {"server_id", stored["id"]}});
        }
        return Canned::json({{"synced_count", synced}, {"failed_count", 0}, {"items", answers}});
    });
    onSignedIn("POST", "stock_take_items/list", [this](const Account&, const Request& r) {
        Json data = Json::array();
        for (const Json& c : stockTakeCounts_.value(std::atoi(text(r.json, "stock_take_id").c_str()))) data.push_back(c);
        return Canned::json({{"data", data}});
    });
    addStockTakeReviewRoutes();
}

}  // namespace demo
