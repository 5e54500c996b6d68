// The product and price form over the fake back end: loading, the input
// checks, the save body through the category page, the upload failure, the
// category choice and the allergen and dietary-preference pickers.

#include "offline/offline_test_util.h"

#include "bundles/ui/bundle_pages.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "business_price/product_price_form.h"
#include "business_price/ui/add_new_product_or_business_price_view.h"
#include "business_price/ui/add_nutrient_dialog.h"
#include "business_price/ui/catalogue_pages.h"
#include "business_price/ui/price_form_pages.h"
#include "business_price/business_price.h"
#include "business_price/ui/product_details_sheet.h"
#include "categories/ui/category_pages.h"
#include "checkout/models/checkout_customer.h"
#include "checkout/models/checkout_items.h"
#include "checkout/checkout_state.h"
#include "checkout/ui/make_a_sale_view.h"
#include "checkout/ui/selling_pages.h"
#include "inventory_batches/ui/inventory_batch_pages.h"
#include "order/ui/order_pages.h"
#include "products/ui/product_details_pages.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "categories/category_forms.h"
#include "categories/ui/shared/select_category_page.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/paginate_laravel.h"
#include "products/product_model.h"
#include "products/ui/shared/select_allergens_view.h"
#include "products/ui/shared/select_dietary_preferences_view.h"
#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/amount_table.h"
#include "support/event_wait.h"
#include "support/fake_connectivity.h"
#include "support/sample_client.h"
#include "support/sample_records.h"
#include "support/temp_environment.h"
#include "support/toast_recorder.h"
#include "widgets/proceed_button.h"
#include "widgets/toggle_switch.h"

#include "sample_backend.h"
#include "support/qtest_kit.h"

#include <QComboBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace test_price_form {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
// The id of the business made by business() below. The expected body in fullSaveMatchesTheBody
// writes it as a literal 7; the two tests on the sample back end use business 1 instead.
constexpr int64_t kBusiness = 7;

using Toasts = testsupport::ToastRecorder;

// Builds the signed-in business. With ownProducts set, a new product gets the full form with name,
// barcode and the rest. With currency false the key is left out altogether, which is the case of a
// business that has no currency. A record that does not read gives a null pointer.
std::shared_ptr<const app::Business> business(const QString& type, bool ownProducts = false, bool editMain = false,
                                              bool currency = true) {
    Json j{{"id", kBusiness}, {"name", "Mama Nakato Stores"}, {"is_product", true},
           {"can_manage_own_products", ownProducts}, {"can_edit_main_product", editMain}};
    if (currency) j["currency"] = {{"id", 1}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}};
    // The type serves as both name and slug, so a rule that looks at either one applies.
    j["main_business_type"] = {{"id", 1}, {"name", type.toStdString()}, {"slug", type.toStdString()}};
    j["modules"] = Json::array();
    auto b = app::Business::fromJson(j);
    return b ? std::make_shared<const app::Business>(*b) : nullptr;
}

// The owner 99 is not kBusiness, so by default this is another business's product and the form
// offers only the price part. It has one provided photo and no photos of its own; the test of the
// details sheet adds two and counts three.
Json product(int id = 500, int64_t owner = 99) {
    return {{"id", id}, {"name", "Fresh Tomatoes"}, {"business_id", owner}, {"barcode", "600100"},
            {"description", "Ripe red tomatoes from Mukono, picked the day before market."},
            {"photos", Json::array()}, {"provided_photos", Json::array({"https://cdn.example/tomato.jpg"})},
            {"storage_instructions", "Keep cool and dry"},
            {"allergens", Json::array({{{"id", 3}, {"name", "Celery"}}})},
            {"dietary_preferences", Json::array({{{"id", 8}, {"name", "Vegan"}, {"slug", "vegan"}}})},
            {"calories", 120}, {"show_nutritional_information", false}};
}

// A listing with tracking off but a quantity of 40, and without a currency. Tests switch on or add
// what they need, so a changed default here shifts several expectations, such as "1500.0" in the
// price field and "40.0" in the quantity field.
Json listing(int64_t id = 77) {
    return {{"id", id}, {"business_id", kBusiness}, {"product_id", 500}, {"price", 1500}, {"unit", "Kg"},
            {"track_inventory", false}, {"use_batch_tracking", false}, {"quantity", 40},
            {"categories", Json::array({{{"id", 11}, {"name", "Vegetables"}}})}};
}

// Read from top to bottom the tree order is 11, 12, 20, 21, 22, 30, and the tests of rows and
// answers rely on it. Some entries have an empty children list and some have none at all, and both
// must read.
Json tree() {
    return Json::array({{{"id", 11}, {"name", "Vegetables"}, {"total_business_prices_count", 4},
                         {"children", Json::array({{{"id", 12}, {"name", "Leafy"}, {"children", Json::array()}}})}},
                        {{"id", 20}, {"name", "Drinks"}, {"children", Json::array({{{"id", 21}, {"name", "Cold Drinks"}},
                                                                                  {{"id", 22}, {"name", "Hot Drinks"}}})}},
                        {{"id", 30}, {"name", "Lunch"}, {"children", Json::array()}}});
}

// The JSON type in use keeps its keys in insertion order, so this gives the order in which a body
// was written.
QStringList keysOf(const Json& j) {
    QStringList out;
    for (auto it = j.begin(); it != j.end(); ++it) out << QString::fromStdString(it.key());
    return out;
}

// One app window for one test, signed in to the business that the test passes in, since rights and
// currency decide what the form shows. Business and member are set before the window is shown, and
// the recorder, declared last, is destroyed before root.
struct Screen {
    app::MyApp root;
    std::unique_ptr<Toasts> toasts;
    explicit Screen(std::shared_ptr<const app::Business> b, const QString& role = "manager") {
        root.holder<app::EntityManagement>()->editBusinessModel(b, false);
        root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member(role), false);
        root.resize(900, 1400);
        root.show();
        toasts = std::make_unique<Toasts>();
    }
    // The page goes on top of the bottom page and events run once before the pointer is returned.
    // A page that loads from the back end is usually not ready yet, so callers poll its showing()
    // or isLoading() next.
    template <class T>
    T* open(T* page, app::PageStack::Completion done = {}) {
        app::NavigationService::push(root.pageStack()->at(0), page, std::move(done));
        QCoreApplication::processEvents();
        return page;
    }
    QWidget* top() { return root.pageStack()->top(); }
    // Eight rounds of events let a redraw finish before the picture is taken. A failed save marks
    // the test as failed but only leaves this helper.
    void shoot(const QString& name) {
        for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

// Finds an input of the form by object name, trying up to 100 times with 20 ms between, about two
// seconds in all. Callers use the pointer at once, so the warning is what names a missing field.
// Look a field up again after anything that redraws the form rather than keeping the pointer. To
// check that a field is absent use findChild directly, which does not wait.
template <class T>
T* field(QWidget* form, const QString& name) {
    for (int i = 0; i < 100 && !form->findChild<T*>(name); ++i) QTest::qWait(20);
    T* found = form->findChild<T*>(name);
    if (!found) qWarning() << "no field" << name;
    return found;
}

// Waits for the form to be drawn from its loaded state.
void settle() {
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}

// Each test makes its own fixture, window and recorder. What is static, such as registered pages,
// dialog answers and the uploader, is shared by the whole run and is either set once in
// initTestCase or put back in cleanup.
class TestPriceForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before all tests. The pages for selling and for orders are not registered here;
    // demoKeepsWhatTheOwnerMakes registers them when it gets to them.
    void initTestCase() {
        app::UIServices::setAssetsDir(testsupport::builtAssetsDir());
        app::ModalOverlay::setAnimationMs(0);
        app::BackendWebHost::setAddress("https://korvo.example");
        app::registerCataloguePages();
        app::registerBundlePages();
        app::registerProductDetailsPages();
        app::registerInventoryBatchPages();
        app::registerPriceFormPages();
        app::registerCategoryPages();
        QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    }
    // Runs after every row, also after a failed one. It drops the uploader that
    // failedUploadStopsTheSubmission installs, which would otherwise fail the uploads of later
    // tests.
    void cleanup() {
        app::DialogService::clearAnswers();
        app::DialogService::clearAsked();
        app::AddNewProductOrBusinessPriceView::setUploader({});
    }

    // Filling: the price as a real, the procurement rule after every load,
    // tracking off then on empties the fields.
    void loadsAndAppliesTheProcurementRule_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("new product") << "new";
        QTest::newRow("not listed yet") << "unlisted";
        QTest::newRow("existing listing") << "listed";
    }
    // For a procurement business, tracking and batches are forced on whatever was loaded. The
    // listing used here says false for both, so the switches can only be on if the rule is applied
    // after the form is filled.
    void loadsAndAppliesTheProcurementRule() {
        QFETCH(QString, way);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Json answer{{"product", product()}};
        // The listed and unlisted rows ask for the same product 500. They differ only in whether
        // the answer has a business_price beside the product.
        if (way == "listed") answer["business_price"] = listing();
        f.backend.on("POST", "business_prices/prepare_to_edit", CannedResponse::json(answer));
        Screen s(business("procurement"));
        std::optional<int64_t> id;
        if (way != "new") id = 500;
        auto form = s.open(new app::AddNewProductOrBusinessPriceView(id, std::nullopt));
        QTRY_COMPARE(form->showing(), app::AddNewProductOrBusinessPriceView::Showing::form);
        settle();
        auto track = field<app::ToggleSwitch>(form, "trackInventorySwitch");
        // The switch is on and also locked, so the user can't undo the rule.
        QVERIFY(track->isChecked());
        QVERIFY(!track->isEnabled());
        QVERIFY(form->state().useBatchTracking);
        if (way == "listed") {
            // The record holds the whole number 1500 and the field shows it as a real, "1500.0".
            QCOMPARE(field<QLineEdit>(form, "priceField")->text(), QString("1500.0"));
            QCOMPARE(f.backend.requests().first().json, Json({{"product_id", 500}, {"business_id", kBusiness}}));
            QCOMPARE(form->title(), QString("Edit Product & Price"));
        }
    }

    // The price field carries the listing's currency, else the business's,
    // and no code at all rather than one made up.
    void priceFieldCarriesTheListingsElseTheBusinesssCurrency_data() {
        QTest::addColumn<bool>("listingCurrency");
        QTest::addColumn<bool>("businessCurrency");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("the listing's own") << true << true << "TZS";
        QTest::newRow("the business's") << false << true << "UGX";
        QTest::newRow("neither") << false << false << "";
    }
    // The listing's currency wins, then the business's, and with neither the suffix is empty. In
    // the first row both are present and differ, TZS against UGX, so the order of preference is
    // really tested.
    void priceFieldCarriesTheListingsElseTheBusinesssCurrency() {
        QFETCH(bool, listingCurrency);
        QFETCH(bool, businessCurrency);
        QFETCH(QString, suffix);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Json l = listing();
        if (listingCurrency) l["currency"] = {{"id", 4}, {"name", "Tanzanian Shilling"}, {"code", "TZS"}, {"symbol", "TSh"}};
        f.backend.on("POST", "business_prices/prepare_to_edit", CannedResponse::json({{"product", product()}, {"business_price", l}}));
        Screen s(business("shops", false, false, businessCurrency));
        auto form = s.open(new app::AddNewProductOrBusinessPriceView(500, std::nullopt));
        QTRY_COMPARE(form->showing(), app::AddNewProductOrBusinessPriceView::Showing::form);
        settle();
        QCOMPARE(field<QLineEdit>(form, "priceField")->property("suffix").toString(), suffix);
        QCOMPARE(app::ProductPriceForm::currencyCode(nullptr), QString());  // never "USD" of its own
    }

    // Turning tracking off discards the stock values and turning it on again does not bring them
    // back: the quantity goes from "40.0" to no field at all and then to an empty one.
    void trackingOffThenOnShowsEmptyFields() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Json l = listing();
        // Tracking has to start on, or the quantity and reorder fields would not be drawn and
        // there would be nothing to lose.
        l["track_inventory"] = true;
        l["reorder_level"] = 5;
        f.backend.on("POST", "business_prices/prepare_to_edit", CannedResponse::json({{"product", product()}, {"business_price", l}}));
        Screen s(business("shops"));
        auto form = s.open(new app::AddNewProductOrBusinessPriceView(500, std::nullopt));
        QTRY_COMPARE(form->showing(), app::AddNewProductOrBusinessPriceView::Showing::form);
        settle();
        QCOMPARE(field<QLineEdit>(form, "quantityField")->text(), QString("40.0"));
        QCOMPARE(field<QLineEdit>(form, "priceField")->property("suffix").toString(), QString("UGX"));
        field<app::ToggleSwitch>(form, "trackInventorySwitch")->click();
        settle();
        // Searched for directly, because field() would wait two seconds for something that is
        // meant to be gone.
        QVERIFY(!form->findChild<QLineEdit*>("quantityField"));
        field<app::ToggleSwitch>(form, "trackInventorySwitch")->click();
        settle();
        // The field is looked up afresh, since the earlier one went away with the first click.
        QCOMPARE(field<QLineEdit>(form, "quantityField")->text(), QString());
        QCOMPARE(field<QLineEdit>(form, "reorderLevelField")->text(), QString());
        // The price-only body for a product of another business.
        QVERIFY(form->findChild<QWidget*>("priceOnlyForm"));
        QVERIFY(form->findChild<QWidget*>("productSummaryCard"));
        s.shoot("price_form_shop_price_only");
    }

    // When the back end refuses, its own message is shown on the error screen in place of the
    // form.
    void failedLoadShowsTheErrorScreen() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "business_prices/prepare_to_edit", CannedResponse::json({{"message", "No such product"}}, 404));
        Screen s(business("shops"));
        auto form = s.open(new app::AddNewProductOrBusinessPriceView(500, std::nullopt));
        QTRY_COMPARE(form->showing(), app::AddNewProductOrBusinessPriceView::Showing::error);
        QCOMPARE(form->errorMessage(), QString("No such product"));
    }

    // An answer with one field that does not read is no product to fill
    // from: the error screen, never an unlisted product with tracking off
    // whose save would overwrite the listing. Retry asks again.
    void unreadableAnswerShowsTheErrorScreen_data() {
        QTest::addColumn<QString>("broken");
        QTest::newRow("product name a number") << "product.name";
        QTest::newRow("listing categories not a list") << "business_price.categories";
        QTest::newRow("listing not an object") << "business_price";
        QTest::newRow("body a list") << "body";
    }
    // Each row spoils one part of an otherwise good answer, from a single field up to the whole
    // body, and all of them must end on the same error screen with the same text.
    void unreadableAnswerShowsTheErrorScreen() {
        QFETCH(QString, broken);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Json l = listing();
        // Tracking is on in the listing so that the check after the retry can tell a listing that
        // was read from a form left at its defaults.
        l["track_inventory"] = true;
        Json answer{{"product", product()}, {"business_price", l}};
        if (broken == "product.name") answer["product"]["name"] = 12;
        if (broken == "business_price.categories") answer["business_price"]["categories"] = "Vegetables";
        if (broken == "business_price") answer["business_price"] = "77";
        // Puts the whole good answer inside a list, so every field is right but the body is not
        // the object that is expected.
        if (broken == "body") answer = Json::array({answer});
        f.backend.on("POST", "business_prices/prepare_to_edit", CannedResponse::json(answer));
        Screen s(business("shops"));
        auto form = s.open(new app::AddNewProductOrBusinessPriceView(500, std::nullopt));
        QTRY_COMPARE(form->showing(), app::AddNewProductOrBusinessPriceView::Showing::error);
        settle();
        QCOMPARE(form->errorMessage(), app::AnswerReader::unreadableText());
        // Without a submit button there is no way to save from this state; going back and trying
        // again are what is left.
        QVERIFY(!form->findChild<QWidget*>("formSubmit"));
        QVERIFY(field<QPushButton>(form, "formGoBack"));
        if (broken == "product.name") s.shoot("price_form_unreadable_answer");

        // Registering the route again replaces the spoiled answer, so the retry gets a good one.
        f.backend.on("POST", "business_prices/prepare_to_edit",
                     CannedResponse::json({{"product", product()}, {"business_price", l}}));
        field<QPushButton>(form, "formRetry")->click();
        QTRY_COMPARE(form->showing(), app::AddNewProductOrBusinessPriceView::Showing::form);
        settle();
        QVERIFY(form->state().trackInventory);
        QCOMPARE(form->title(), QString("Edit Product & Price"));
        // One request for the first load and one for the retry, so the form neither repeats a
        // failed load by itself nor asks twice on a click.
        QCOMPARE(f.backend.requests().size(), 2);
    }

    // One row for each check, with an empty message where the input is accepted. Where a row
    // breaks two rules, the message also fixes which check comes first.
    void submitChecks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("discounted");
        QTest::addColumn<QString>("discountedPrice");
        QTest::addColumn<bool>("track");
        QTest::addColumn<bool>("batches");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("reorder");
        QTest::addColumn<QString>("message");
        // Blanks alone count as empty, here for the name and in the next rows for the price and
        // the unit.
        QTest::newRow("no name") << " " << "10" << "Pieces" << false << "" << false << false << "" << "" << "Please provide a name";
        QTest::newRow("no price") << "Soap" << " " << "Pieces" << false << "" << false << false << "" << "" << "Please provide a price for your product";
        QTest::newRow("no unit") << "Soap" << "10" << " " << false << "" << false << false << "" << "" << "Please select a unit for this product";
        const QString notANumber = "Enter the price as a number, such as 1500 or 1,500.50.";
        QTest::newRow("abc price, no discount") << "Soap" << "abc" << "Pieces" << false << "" << false << false << "" << "" << notANumber;
        // The price is checked before the discount, so a price that is no number is reported as
        // such and not as a failed comparison with 10.
        QTest::newRow("abc price with discount") << "Soap" << "abc" << "Pieces" << true << "10" << false << false << "" << "" << notANumber;
        QTest::newRow("letters in the price") << "Soap" << "abc12x" << "Pieces" << false << "" << false << false << "" << "" << notANumber;
        QTest::newRow("negative price") << "Soap" << "-500" << "Pieces" << false << "" << false << false << "" << "" << "The price cannot be negative.";
        QTest::newRow("thousands comma") << "Soap" << "1,500.50" << "Pieces" << false << "" << false << false << "" << "" << "";
        QTest::newRow("several points") << "Soap" << "1.2.3" << "Pieces" << false << "" << false << false << "" << "" << notANumber;
        QTest::newRow("empty price") << "Soap" << "" << "Pieces" << false << "" << false << false << "" << "" << "Please provide a price for your product";
        // Zero is a valid price; only a missing or negative one is refused.
        QTest::newRow("zero price") << "Soap" << "0" << "Pieces" << false << "" << false << false << "" << "" << "";
        // The discounted price is the digit 5 followed by the letter o, and it gets a sentence of
        // its own that names the discounted price.
        QTest::newRow("letters in the discounted price") << "Soap" << "100" << "Pieces" << true << "5o" << false << false << "" << "" << "Enter the discounted price as a number, such as 1500 or 1,500.50.";
        // The discounted price has to be strictly lower, so 100 against 100 is refused.
        QTest::newRow("discount equal") << "Soap" << "100" << "Pieces" << true << "100" << false << false << "" << "" << "Discounted price must be less than regular price";
        QTest::newRow("no quantity") << "Soap" << "100" << "Pieces" << false << "" << true << false << "" << "1" << "Please enter the current quantity in stock";
        QTest::newRow("no reorder") << "Soap" << "100" << "Pieces" << false << "" << true << false << "5" << "" << "Please enter the reorder level";
        // Both rules are broken here, as the reorder level 6 is also above -1. The negative
        // quantity must be the one reported.
        QTest::newRow("negative quantity first") << "Soap" << "100" << "Pieces" << false << "" << true << false << "-1" << "6" << "Quantity cannot be negative";
        // With batches on, the quantity may stay empty but the reorder level is still checked.
        QTest::newRow("negative reorder") << "Soap" << "100" << "Pieces" << false << "" << true << true << "" << "-1" << "Reorder level cannot be negative";
        QTest::newRow("reorder above quantity") << "Soap" << "100" << "Pieces" << false << "" << true << false << "5" << "6" << "Reorder level cannot be greater than current quantity";
        // The limit itself is allowed: 5 against 5 passes, while 6 against 5 in the row above does
        // not.
        QTest::newRow("reorder equal quantity") << "Soap" << "100" << "Pieces" << false << "" << true << false << "5" << "5" << "";
        // The same empty quantity is refused in the "no quantity" row, where batches are off.
        QTest::newRow("batches skip quantity") << "Soap" << "100" << "Pieces" << false << "" << true << true << "" << "0" << "";
    }
    // Runs the check on a plain state object with no window or back end, so these rows test the
    // rules alone. typedPricesOnTheForm covers how a refusal looks on the form.
    void submitChecks() {
        QFETCH(QString, name);
        QFETCH(QString, price);
        QFETCH(QString, unit);
        QFETCH(bool, discounted);
        QFETCH(QString, discountedPrice);
        QFETCH(bool, track);
        QFETCH(bool, batches);
        QFETCH(QString, quantity);
        QFETCH(QString, reorder);
        QFETCH(QString, message);
        app::ProductPriceFormState st;
        st.name = name;
        st.price = price;
        st.unit = unit;
        st.isDiscounted = discounted;
        st.discountedPrice = discountedPrice;
        st.trackInventory = track;
        st.useBatchTracking = batches;
        st.quantity = quantity;
        st.reorderLevel = reorder;
        // No problem comes back as an empty optional, which is turned into the empty string that
        // the accepted rows expect.
        QCOMPARE(app::ProductPriceForm::check(st, true).value_or(QString()), message);
    }

    // A new restaurant product through the form and the category page.
    void fullSaveMatchesTheBody_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("200") << 200;
        QTest::newRow("201") << 201;
    }
    // Follows a new product through the whole path: typed into the form, categories chosen on the
    // next page, one request sent, both pages closed. The two rows differ only in the status of
    // the answer, and both count as saved.
    void fullSaveMatchesTheBody() {
        QFETCH(int, status);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "categories/get_my_categories", CannedResponse::json(tree()));
        f.backend.on("POST", "products/create", CannedResponse::json({{"message", "Saved"}}, status));
        Screen s(business("restaurants", true));
        QVariant result;
        bool closed = false;
        // The barcode given when the form is opened must already stand in its field and go out
        // with the save.
        auto form = s.open(new app::AddNewProductOrBusinessPriceView(std::nullopt, QString("600100")),
                           [&](const QVariant& r) {
                               result = r;
                               closed = true;
                           });
        QTRY_COMPARE(form->showing(), app::AddNewProductOrBusinessPriceView::Showing::form);
        settle();
        QCOMPARE(field<QLineEdit>(form, "barcodeField")->text(), QString("600100"));
        // The typed texts show how each field is sent. "  Rolex  " and " 3500 " lose their blanks,
        // both prices stay text ("3500" and "2000.50"), the weight becomes the number 0.25, and
        // calories of 12.5 go out as null because they are not a whole number.
        field<QLineEdit>(form, "nameField")->setText("  Rolex  ");
        field<QLineEdit>(form, "priceField")->setText(" 3500 ");
        field<QLineEdit>(form, "costPriceField")->setText("2000.50");
        field<QLineEdit>(form, "weightField")->setText("0.25");
        field<QLineEdit>(form, "caloriesField")->setText("12.5");
        // Allergens and nutrients are put straight into the state, without going through their
        // pickers, and so need the redraw below to appear on the form.
        form->state().allergens = {*app::Allergen::fromJson({{"id", 3}, {"name", "Egg"}})};
        form->state().nutrients = {app::Nutrient::fromJson({{"nutrient", "protein"}, {"nutrient_quantity", 25}, {"serving_size", 100}})};
        form->redraw();
        settle();
        s.shoot("price_form_restaurant_new_product");
        app::ProceedButton* submit = field<app::ProceedButton>(form, "formSubmit");
        QTest::mouseClick(submit, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<app::SelectCategoryPage*>(s.top()));
        auto page = qobject_cast<app::SelectCategoryPage*>(s.top());
        QTRY_VERIFY(!page->isLoading());
        // Category 30 is chosen before 11 and the body expects [30,11], so the save keeps the
        // order of choosing. The selection-only use of this page answers in tree order instead.
        page->toggleCategory(30);
        page->toggleCategory(11);
        QCOMPARE(page->submitButton()->text(), QString("Submit with 2 categories"));
        page->submitButton()->click();
        // One request loads the category tree and the other is the save.
        QVERIFY(f.backend.waitForRequests(2));
        const auto posts = f.backend.requestsTo("products/create");
        QCOMPARE(posts.size(), 1);
        const Json expected = Json::parse(R"({"price":"3500","business_id":7,"unit":"Pieces","is_discounted":false,
            "customizable_price":false,"is_featured_by_business":false,"track_inventory":false,"use_batch_tracking":false,
            "cost_price":"2000.50","name":"Rolex","description":"","youtube":"","storage":"",
            "weight":0.25,"calories":null,"nutrients":[{"nutrient":"protein","nutrient_quantity":25.0,"serving_size":100.0,"calories":0}],
            "show_nutritional_information":true,"visible_to_customers":true,"allergen_ids":[3],
            "dietary_preference_ids":[],"barcode":"600100","category_ids":[30,11]})");
        // Comparing the key names first makes a missing or misplaced key easy to read in the
        // failure, before the whole bodies are compared.
        QCOMPARE(keysOf(posts.first().json), keysOf(expected));
        QCOMPARE(posts.first().json, expected);
        // The flag is set by the completion, so it tells a form that was closed from one that is
        // still open.
        QTRY_VERIFY(closed);
        QCOMPARE(result, QVariant(true));
        QVERIFY(s.toasts->has(app::ToastKind::Success, "Price set successfully"));
        // The bottom page is on top again, so the category page and the form have both been
        // closed.
        QCOMPARE(s.root.pageStack()->top(), s.root.pageStack()->at(0));
    }

    // The demo's sample back end carries a listing of its shop through the
    // form, the category page and the save.
    void sampleBackendCarriesTheFormToTheSave() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        demo::SampleBackend demo;
        QVERIFY(demo.start());
        // The sample back end keeps no requests; note them as they come.
        QList<testsupport::RecordedRequest> seen;
        // The connection is made before the app sends anything, so the list holds everything this
        // back end is asked from here on.
        connect(&demo.rest(), &testsupport::FakeBackend::requestReceived, this,
                [&seen](const testsupport::RecordedRequest& r) { seen << r; });
        // The address is read from the environment, so the settings have to be loaded again after
        // changing it. Without that the app would go on with the address it already had.
        f.database.env.set("TAVU_API_BASE_URL", demo.rest().baseUrl().toUtf8());
        app::AppSettings::reload();
        // The sign-in is done by the test itself over plain HTTP, and the token from the answer is
        // then handed to the app as the session of user 1.
        QNetworkAccessManager net;
        QNetworkRequest login(QUrl(demo.rest().baseUrl() + "auth/login"));
        login.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        const Json credentials{{"email", demo::SampleBackend::kEmail}, {"password", demo::SampleBackend::kPassword}};
        QNetworkReply* reply = net.post(login, QByteArray::fromStdString(credentials.dump()));
        QTRY_VERIFY(reply->isFinished());
        // Parsing without exceptions turns a body that is not JSON into a discarded value instead
        // of throwing out of the test.
        const Json signedIn = Json::parse(reply->readAll().toStdString(), nullptr, false);
        reply->deleteLater();
        offlinetest::Fixture::signIn(1, QString::fromStdString(signedIn.value("token", std::string())));
        // Business 1 and the product and category ids below belong to the sample back end's own
        // records, so they have to follow any change made there.
        Json shop{{"id", 1}, {"name", "Sample Shop"}, {"is_product", true}, {"can_manage_own_products", true},
                  {"modules", Json::array()},
                  {"main_business_type", {{"id", 1}, {"name", "Shop"}, {"slug", "shop"}}},
                  {"currency", {{"id", 1}, {"code", "UGX"}, {"name", "Ugandan Shilling"}, {"symbol", "USh"}}}};
        Screen s(std::make_shared<const app::Business>(*app::Business::fromJson(shop)));

        QVariant result;
        auto form = s.open(new app::AddNewProductOrBusinessPriceView(203, std::nullopt),
                           [&](const QVariant& r) { result = r; });
        QTRY_COMPARE(form->showing(), app::AddNewProductOrBusinessPriceView::Showing::form);
        settle();
        // The shop's own product: the full body, filled from the sample listing.
        QVERIFY(form->findChild<QWidget*>("fullProductForm"));
        // Name and price come from the sample listing and nothing is typed, so the save below
        // shows that loaded values survive the round trip.
        QCOMPARE(field<QLineEdit>(form, "nameField")->text(), QString("Salted crisps 50 g"));
        QCOMPARE(field<QLineEdit>(form, "priceField")->text(), QString("2500.0"));
        s.shoot("price_form_shop_new_product");

        // Submits through the method and not through a click on the button, which
        // fullSaveMatchesTheBody covers.
        form->submitProduct();
        QTRY_VERIFY(qobject_cast<app::SelectCategoryPage*>(s.top()));
        auto page = qobject_cast<app::SelectCategoryPage*>(s.top());
        QTRY_VERIFY(!page->isLoading());
        // The listing's own "Snacks" comes chosen; "Household" is added.
        QCOMPARE(page->selectedIds(), QList<int64_t>({51}));
        // Adds to the preselected category and does not replace it, giving 51 and 52 in the page
        // and later in the body.
        page->toggleCategory(52);
        QCOMPARE(page->selectedIds(), (QList<int64_t>{51, 52}));
        QCOMPARE(page->submitButton()->text(), QString("Submit with 2 categories"));
        page->submitButton()->click();
        // The variant is empty until the form's completion has run, so its validity marks the end
        // of the whole path.
        QTRY_VERIFY(result.isValid());
        QCOMPARE(result, QVariant(true));
        QVERIFY(s.toasts->has(app::ToastKind::Success, "Price set successfully"));
        // The list also holds every other request of the session, so the saves are picked out by
        // path to check that there was exactly one.
        QList<testsupport::RecordedRequest> saves;
        for (const auto& r : seen)
            if (r.apiPath == "products/create") saves << r;
        QCOMPARE(saves.size(), 1);
        QCOMPARE(saves.first().json["business_id"], Json(1));
        QCOMPARE(saves.first().json["category_ids"], Json({51, 52}));
        QCOMPARE(saves.first().json["name"], Json("Salted crisps 50 g"));
        QCOMPARE(s.root.pageStack()->top(), s.root.pageStack()->at(0));
    }

    // The demo as a new shop owner tries it: a product made in the price form
    // is in the catalogue and on the till, a sale of it is in the orders
    // list, and the sample back end restarted with its state file still
    // knows the sign-in. Each step is photographed.
    void demoKeepsWhatTheOwnerMakes() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        QTemporaryDir home;
        // The file lies in a temporary directory that is removed at the end of the test, so every
        // run starts from fresh records.
        const QString stateFile = home.filePath("backend-state.json");
        QString error;
        // Held by pointer because the last step destroys this back end and builds another one in
        // its place.
        auto demo = std::make_unique<demo::SampleBackend>();
        // The state file is set before the start, here and again at the restart, so the back end
        // has it from its first request.
        QVERIFY2(demo->useStateFile(stateFile, &error), qPrintable(error));
        QVERIFY(demo->start());
        // Remembered for the restart. The app keeps the address it was given, so the new back end
        // must listen on the same ports.
        const QList<quint16> ports = testsupport::listeningPorts(*demo);
        f.database.env.set("TAVU_API_BASE_URL", demo->rest().baseUrl().toUtf8());
        app::AppSettings::reload();
        QNetworkAccessManager net;
        // A direct request to the sample back end, used to look at its records without going
        // through the app. It waits for the reply within a deadline and parses without exceptions.
        // A null body is sent as empty and an empty bearer sends no Authorization header. The
        // lambda holds demo by reference, so after the restart it talks to the new back end.
        auto call = [&](const QByteArray& verb, const QString& route, const Json& body, const QByteArray& bearer,
                        int* status = nullptr) {
            QNetworkRequest r(QUrl(demo->rest().baseUrl() + route));
            r.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
            if (!bearer.isEmpty()) r.setRawHeader("Authorization", "Bearer " + bearer);
            QNetworkReply* reply = net.sendCustomRequest(r, verb, body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump()));
            testsupport::waitUntil([&] { return reply->isFinished(); }, testsupport::kStateDeadlineMs, testsupport::DeferredDeletes::run);
            if (status) *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const Json answer = Json::parse(reply->readAll().toStdString(), nullptr, false);
            reply->deleteLater();
            return answer;
        };
        const Json signedIn = call("POST", "auth/login",
                                   {{"email", demo::SampleBackend::kEmail}, {"password", demo::SampleBackend::kPassword}}, {});
        const QByteArray token = QByteArray::fromStdString(signedIn.value("token", std::string()));
        // Stops here when the sign-in failed, because everything that follows depends on the
        // token.
        QVERIFY(!token.isEmpty());
        offlinetest::Fixture::signIn(1, QString::fromUtf8(token));
        Json shopJson = call("GET", "business/list", Json(), token)[0]["business"];
        // These two values are changed only in the copy the app is given; the back end's record of
        // the shop stays as it is. They set up the cash sale in the third step.
        shopJson["enforce_payment_before_service"] = true;
        shopJson["default_selected_payment_method"] = "cash";
        const auto shop = std::make_shared<const app::Business>(*app::Business::fromJson(shopJson));
        Screen s(shop);

        // 1. A new product with its price, through the form and the category page.
        QVariant saved;
        auto form = s.open(new app::AddNewProductOrBusinessPriceView(std::nullopt, std::nullopt),
                           [&](const QVariant& r) { saved = r; });
        QTRY_COMPARE(form->showing(), app::AddNewProductOrBusinessPriceView::Showing::form);
        settle();
        QTest::keyClicks(field<QLineEdit>(form, "nameField"), "Ginger biscuits");
        // Typed with a thousands comma. The listing read back in the next step must have the price
        // 4500.0.
        QTest::keyClicks(field<QLineEdit>(form, "priceField"), "4,500");
        s.shoot("demo_1_price_form");
        form->submitProduct();
        QTRY_VERIFY(qobject_cast<app::SelectCategoryPage*>(s.top()));
        auto page = qobject_cast<app::SelectCategoryPage*>(s.top());
        QTRY_VERIFY(!page->isLoading());
        page->toggleCategory(51);
        page->submitButton()->click();
        QTRY_COMPARE(saved, QVariant(true));

        // 2. In the catalogue and on the till.
        QStringList names;
        const Json listings = call("POST", "business_prices/list", {{"business_id", 1}, {"page", 1}}, token);
        Json made;
        // Looks the new product up by name, since neither its id nor its place in the list is
        // known beforehand.
        for (const Json& l : listings["data"])
            if (l["product"]["name"] == "Ginger biscuits") made = l;
        // Prints the whole answer when the product is not there, which shows what the back end
        // kept instead.
        QVERIFY2(!made.is_null(), listings.dump().c_str());
        QCOMPARE(made["price"], Json(4500.0));
        s.open(app::PageFactory::create(app::pages::kAllMyBusinessPricesView));
        // The fixed waits in this test only give pages time to fill for their pictures. The checks
        // poll or read the records directly.
        QTest::qWait(500);
        s.shoot("demo_2_catalogue");
        // Takes the catalogue off again before the till is opened, and the till goes the same way,
        // so the pages do not pile up.
        app::NavigationService::pop(s.top());
        app::registerSellingPages();
        auto till = s.open(new app::MakeASaleView(true, false));
        QTRY_COMPARE(till->showing(), app::MakeASaleView::Showing::layout);
        QTest::qWait(300);
        s.shoot("demo_3_till");
        app::NavigationService::pop(s.top());

        // 3. A cash sale of it, then the orders list.
        app::CheckoutItems cart;
        // Cart and customers are declared before the sale that holds their addresses, so they are
        // destroyed after it.
        app::CheckoutCustomer customers;
        app::CheckoutState sale(true, false, &cart, &customers);
        // The sale is tied to the shop and user 1 before anything is put in the cart.
        sale.bind(shop, 1);
        // The cart knows an item by its listing id as text, and the item itself is the listing as
        // the back end returned it.
        cart.addProduct(QString::number(made["id"].get<int>()),
                        std::make_shared<const app::BusinessPrice>(*app::BusinessPrice::fromJson(made)));
        // The spy is in place before the submission, so the signal can't be missed however soon it
        // comes.
        QSignalSpy finished(&sale, &app::CheckoutState::finished);
        sale.submit();
        QTRY_COMPARE(finished.size(), 1);
        const Json orders = call("POST", "orders/list", {{"business_id", 1}, {"status", "all"}, {"page", 1}}, token);
        // The new sale is expected at the head of the list. Its total is 4500.0, one piece at the
        // price typed in the form.
        QCOMPARE(orders["data"][0]["order_products"][0]["product"]["name"], Json("Ginger biscuits"));
        QCOMPARE(orders["data"][0]["grand_total"], Json(4500.0));
        app::registerOrderPages();
        s.open(app::PageFactory::create(app::pages::kOrdersView));
        QTest::qWait(800);
        s.shoot("demo_4_orders");

        // 4. The sample back end stops and starts again on the same port,
        // with the same sign-in and the same records.
        demo.reset();
        // The first back end is already gone at this point, which frees its ports for the new one.
        int status = 0;
        demo = std::make_unique<demo::SampleBackend>();
        QVERIFY2(demo->useStateFile(stateFile, &error), qPrintable(error));
        QVERIFY(demo->start());
        QVERIFY(testsupport::tookItsPortsBack(*demo, ports));
        // Uses the token from before the restart. Status 200 means the new back end still accepts
        // it without another sign-in.
        call("GET", "business/list", Json(), token, &status);
        QCOMPARE(status, 200);
        const Json again = call("POST", "orders/list", {{"business_id", 1}, {"status", "all"}, {"page", 1}}, token);
        // The same id at the head of the list shows that the order itself was kept and not made
        // anew.
        QCOMPARE(again["data"][0]["id"], orders["data"][0]["id"]);
    }

    // Opens the category page directly with a ready payload, so the price "abc" gets past the
    // form's checks and the back end is the one to refuse it.
    void refusedSaveKeepsTheSelection() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "categories/get_my_categories", CannedResponse::json(tree()));
        f.backend.on("POST", "products/create", CannedResponse::json({{"message", "The price must be a number."}}, 422));
        Screen s(business("shops"));
        app::SelectCategoryPage::Options o;
        // Category 11 in the payload is neither shown as chosen nor sent. The page's own selection
        // takes its place, as the request with [20] shows below.
        o.payload = Json{{"price", "abc"}, {"business_id", kBusiness}, {"category_ids", {11}}};
        auto page = s.open(new app::SelectCategoryPage(o));
        QTRY_VERIFY(!page->isLoading());
        // With nothing chosen the submit button is disabled and says what is missing, while the
        // skip button can be used.
        QCOMPARE(page->submitButton()->text(), QString("Select categories to submit"));
        QVERIFY(!page->submitButton()->isEnabled());
        QVERIFY(page->skipButton()->isEnabled());
        page->toggleCategory(20);
        // Skipping with something chosen still sends the choice: the request carries category 20.
        page->skipButton()->click();
        // The page counts as saving from the click on, before any answer has come.
        QVERIFY(page->isSaving());
        QTRY_VERIFY(s.toasts->has(app::ToastKind::Error, "Error setting price: The price must be a number."));
        QVERIFY(!page->isSaving());
        // After the refusal the page stays open with its selection, so the user can try again
        // without choosing anew.
        QCOMPARE(page->selectedIds(), QList<int64_t>({20}));
        QCOMPARE(s.top(), page);
        QCOMPARE(f.backend.requestsTo("products/create").first().json["category_ids"], Json({20}));
        // Goes from one chosen category to three and back to one, which checks the plural and the
        // singular on the button and that a second toggle takes a category out.
        page->toggleCategory(21);
        page->toggleCategory(22);
        QCOMPARE(page->submitButton()->text(), QString("Submit with 3 categories"));
        page->toggleCategory(21);
        page->toggleCategory(22);
        QCOMPARE(page->submitButton()->text(), QString("Submit with 1 category"));
    }

    // Typed prices on the form: the sentence beside the price field, and
    // whether the save goes on to the category page and its request.
    void typedPricesOnTheForm_data() {
        // The shared table of typed amounts, then the price form's own edges.
        testsupport::addAmountRows();
        // An empty second value means the price is refused, with the reason in the third. An
        // accepted one is cleaned but not reformatted: "1,500.50" loses its comma and keeps its
        // last zero. The columns themselves come from the shared table.
        QTest::newRow("thousands comma") << "1,500.50" << "1500.50" << "";
        QTest::newRow("several points") << "1.2.3" << "" << "Enter the amount as a number, such as 1500 or 1,500.50.";
        QTest::newRow("zero") << "0" << "0" << "";
    }
    // Rows that are refused check the sentence beside the field and that nothing is sent, and
    // return early. The accepted ones go on through the category page to the request.
    void typedPricesOnTheForm() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(QString, problem);
        const QString price = typed, sentPrice = sent;
        // The shared rows speak of an amount in general, so the sentence is put into the price
        // field's own words, with a separate one for a missing price.
        const QString message = sent.isEmpty() ? testsupport::sentenceFor(problem, "The price", "Please provide a price for your product") : QString();
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "categories/get_my_categories", CannedResponse::json(tree()));
        f.backend.on("POST", "products/create", CannedResponse::json({{"message", "Saved"}}, 201));
        Screen s(business("shops", true));
        auto form = s.open(new app::AddNewProductOrBusinessPriceView(std::nullopt, std::nullopt));
        QTRY_COMPARE(form->showing(), app::AddNewProductOrBusinessPriceView::Showing::form);
        settle();
        QTest::keyClicks(field<QLineEdit>(form, "nameField"), "Soap");
        field<QLineEdit>(form, "priceField")->insert(price);  // as typed: keyClicks knows only Latin-1 keys
        form->submitProduct();
        QCoreApplication::processEvents();
        auto error = form->findChild<QLabel*>("priceFieldError");
        QVERIFY(error);
        // The label exists whether or not there is a problem, so its text counts only while it is
        // visible.
        QCOMPARE(error->isVisible() ? error->text() : QString(), message);
        if (!message.isEmpty()) {
            if (price == "abc12x") s.shoot("price_form_price_not_a_number");
            QCOMPARE(s.top(), form);  // nothing goes on
            // The sentence beside the field is the whole report; no message pops up as well.
            QCOMPARE(s.toasts->seen.size(), 0);
            // Gives a request sent by mistake time to arrive before the count is taken to be zero.
            QTest::qWait(50);
            QCOMPARE(f.backend.requestsTo("products/create").size(), 0);
            // Typing again takes the sentence away.
            QTest::keyClicks(field<QLineEdit>(form, "priceField"), "1");
            QVERIFY(!error->isVisible());
            return;
        }
        QTRY_VERIFY(qobject_cast<app::SelectCategoryPage*>(s.top()));
        auto page = qobject_cast<app::SelectCategoryPage*>(s.top());
        QTRY_VERIFY(!page->isLoading());
        page->toggleCategory(30);
        page->submitButton()->click();
        QTRY_COMPARE(f.backend.requestsTo("products/create").size(), 1);
        // The price is sent as text, exactly as cleaned, and not as a number.
        QCOMPARE(f.backend.requestsTo("products/create").first().json["price"], Json(sentPrice.toStdString()));
    }

    // A failed upload must end the submission: the user gets the message, the form stays open and
    // no product is created without its pictures.
    void failedUploadStopsTheSubmission() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Screen s(business("shops", true));
        app::AddNewProductOrBusinessPriceView::setUploader(
            [](const QList<app::ImageValue>&, std::function<void()> onError, const QString& folder,
               app::ImageServices::Uploaded done, QObject*) {
                // Inside the lambda a failed comparison returns from the lambda alone, so neither
                // callback would run and the wait for the message below would fail too.
                QCOMPARE(folder, QString("user_submitted_products"));
                onError();
                done({});
            });
        auto form = s.open(new app::AddNewProductOrBusinessPriceView(std::nullopt, std::nullopt));
        QTRY_COMPARE(form->showing(), app::AddNewProductOrBusinessPriceView::Showing::form);
        settle();
        form->state().name = "Soap";
        form->state().price = "500";
        // The replaced uploader does not look at its list, so the file named here need not exist.
        form->state().photos = {app::LocalFile{"/tmp/soap.png"}};
        form->submitProduct();
        QTRY_VERIFY(s.toasts->has(app::ToastKind::Error, "Error uploading your images. Check your internet connection and try again"));
        // The form must leave its submitting state after the error, or the user could not try
        // again.
        QVERIFY(!form->isSubmitting());
        QCOMPARE(s.top(), form);
        QTest::qWait(50);
        QCOMPARE(f.backend.requestsTo("products/create").size(), 0);
    }

    // In its selection-only use the page saves nothing. It closes with the chosen categories in
    // the order of the tree, whatever the order they were picked in.
    void confirmAnswersInTreeOrder() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "categories/get_my_categories", CannedResponse::json(tree()));
        Screen s(business("restaurants"));
        app::SelectCategoryPage::Options o;
        o.selectionOnly = true;
        QVariant answer;
        auto page = s.open(new app::SelectCategoryPage(o), [&](const QVariant& r) { answer = r; });
        QTRY_VERIFY(!page->isLoading());
        // Only the three top entries have rows at first. Expanding 20 adds its two children, which
        // makes five.
        QCOMPARE(page->rows().size(), 3);
        page->toggleExpanded(20);
        QCOMPARE(page->rows().size(), 5);
        // The rows are now 11, 20, 21, 22, 30, so index 2 is the first child of 20 and stands one
        // level in.
        QCOMPARE(page->rows()[2]->property("depth").toInt(), 1);
        // Chosen as 30, 22, 20 and expected back as 20, 22, 30. Parent and child can be chosen
        // side by side.
        page->toggleCategory(30);
        page->toggleCategory(22);
        page->toggleCategory(20);
        QCOMPARE(page->confirmButton()->text(), QString("Confirm (3)"));
        QCOMPARE(page->badgeText(), QString("3 selected"));
        s.shoot("category_tree_page");
        page->confirmButton()->click();
        QTRY_VERIFY(answer.isValid());
        QList<int64_t> ids;
        for (const QVariant& v : answer.toList()) ids << *v.value<app::Category>().id;
        QCOMPARE(ids, (QList<int64_t>{20, 22, 30}));
        // Indented children of an expanded row.
        QCOMPARE(app::CategoryForms::selectedInTreeOrder(app::Category::readCategoryList(tree()).categories.value(),
                                                         {99, 12, 11}).size(), 2);
    }

    void pickersAskOnePageOfTwenty_data() {
        QTest::addColumn<bool>("allergens");
        QTest::newRow("allergens") << true;
        QTest::newRow("dietary preferences") << false;
    }
    // Both pickers share one page class, so a single test covers them. They differ in the path
    // they ask and in the record type they answer with; only the allergen picker starts with
    // something chosen.
    void pickersAskOnePageOfTwenty() {
        QFETCH(bool, allergens);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        const QString path = allergens ? "allergens/list" : "dietary_preferences/list";
        f.backend.on("GET", path, CannedResponse::json({{"data", Json::array({{{"id", 1}, {"name", "Milk"}, {"category", "Dairy"}, {"slug", "milk"}},
                                                                             {{"id", 2}, {"name", "Peanuts"}},
                                                                             {{"id", 4}, {"name", "Soy"}}})},
                                                        {"meta", {{"last_page", 1}, {"total", 3}}}}));
        Screen s(business("restaurants"));
        QVariant answer;
        app::ReferencePickerPage* page = nullptr;
        if (allergens) {
            // The second allergen, id 9, is not in the list the back end returns. It counts as
            // chosen all the same and must not be lost on the way out.
            QList<app::Allergen> given{*app::Allergen::fromJson({{"id", 1}, {"name", "Milk"}}),
                                       *app::Allergen::fromJson({{"id", 9}, {"name", "Gone"}})};
            page = s.open(new app::SelectAllergensView(given), [&](const QVariant& r) { answer = r; });
            QCOMPARE(page->bandText(), QString("2 allergen(s) selected"));
        } else {
            page = s.open(new app::SelectDietaryPreferencesView({}), [&](const QVariant& r) { answer = r; });
            // With nothing chosen the band that shows the count is hidden.
            QVERIFY(!page->band()->isVisible());
        }
        QVERIFY(f.backend.waitForRequests(1));
        QCOMPARE(f.backend.requests().first().method, QString("GET"));
        QCOMPARE(f.backend.requests().first().query.toString(), QString("page=1&per_page=20"));
        // Waits until the rows are there, so the choice is made on a loaded list.
        QTRY_COMPARE(page->list()->showing(), app::PaginateLaravel::Showing::items);
        app::ReferencePickerPage::Entry peanuts;
        peanuts.id = 2;
        peanuts.name = "Peanuts";
        peanuts.record = Json{{"id", 2}, {"name", "Peanuts"}};
        // Three toggles in a row choose, drop and choose again. The entry must end up chosen once
        // and not be added for every call.
        page->toggleSelection(peanuts);
        page->toggleSelection(peanuts);
        page->toggleSelection(peanuts);
        if (allergens) s.shoot("allergen_picker");
        page->doneButton()->click();
        QTRY_VERIFY(answer.isValid());
        if (allergens) {
            const auto chosen = answer.value<QList<app::Allergen>>();
            // The two given allergens and Peanuts make three, which includes the one missing from
            // the list. The new one comes last.
            QCOMPARE(chosen.size(), 3);
            QCOMPARE(*chosen.last().id, int64_t(2));
        } else {
            QCOMPARE(answer.value<QList<app::DietaryPreference>>().size(), 1);
        }
    }

    // Drives the dialog without a window or a back end and calls read() directly, so each refusal
    // can be checked by its message and its empty result.
    void nutrientDialogReadsWhatWasTyped() {
        Toasts toasts;
        QList<app::Nutrient> added;
        app::AddNutrientDialog d([&](const app::Nutrient& n) { added << n; });
        QCOMPARE(d.typeBox()->count(), 37);
        QCOMPARE(d.typeBox()->itemText(0), QString("Protein (g)"));
        // The sixth entry of the box. The result below must carry its key, added_sugar, and not
        // the text shown in the box.
        d.typeBox()->setCurrentIndex(5);
        // A quantity of blanks counts as missing, even with a nutrient chosen.
        d.quantityField()->setText("   ");
        QVERIFY(!d.read());
        QVERIFY(toasts.has(app::ToastKind::Error, "Please select a nutrient type and enter quantity"));
        d.quantityField()->setText("25");
        d.servingField()->setText("100");
        // A count that does not read is said, never kept as 0.
        d.caloriesField()->setText("12.5");
        QVERIFY(!d.read());
        QVERIFY(toasts.has(app::ToastKind::Error, "The calories must be a whole number."));
        // Two different refusals: 12.5 above is a number but not a whole one, while 1e3 is not
        // accepted as a number at all, though it could be read as 1000.
        d.caloriesField()->setText("1e3");
        QVERIFY(!d.read());
        QVERIFY(toasts.has(app::ToastKind::Error, "Enter the calories as a number, such as 1500 or 1,500."));
        // A comma between thousands is allowed, so this reads as 1200.
        d.caloriesField()->setText("1,200");
        const auto n = d.read();
        QVERIFY(n);
        QCOMPARE(n->nutrient, QString("added_sugar"));
        QCOMPARE(n->calories, int64_t(1200));
    }

    // Opens the form for a product that is not listed yet, then the sheet with that product's
    // details, and follows the sheet until it is gone.
    void detailsSheetShowsTheCardsInOrder() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Json p = product();
        p["photos"] = Json::array({"https://cdn.example/a.jpg", "https://cdn.example/b.jpg"});
        // The answer has no business_price, so the title offers to add a price, the price is empty
        // and no unit is set.
        f.backend.on("POST", "business_prices/prepare_to_edit", CannedResponse::json({{"product", p}}));
        Screen s(business("restaurants"));
        auto form = s.open(new app::AddNewProductOrBusinessPriceView(500, std::nullopt));
        QTRY_COMPARE(form->showing(), app::AddNewProductOrBusinessPriceView::Showing::form);
        settle();
        QCOMPARE(form->title(), QString("Add Price for Fresh Tomatoes"));
        QVERIFY(form->state().price.isEmpty());
        QVERIFY(!form->state().unit);
        s.shoot("price_form_restaurant_price_only");
        field<QPushButton>(form, "viewProductDetails")->click();
        settle();
        auto sheet = s.root.findChild<app::ProductDetailsSheet*>();
        QVERIFY(sheet);
        // The two photos set above and the one provided photo of the record are shown together.
        QCOMPARE(sheet->pictureCount(), 3);
        QCOMPARE(sheet->cardTitles(), (QStringList{"Description", "Storage Instructions", "Allergen Information",
                                                   "Dietary Preferences", "Nutritional Information"}));
        QCOMPARE(sheet->heightFraction(), 0.9);
        // One close control: the sheet's own, beside the name.
        QCOMPARE(s.root.findChildren<QToolButton*>("sheetCloseButton").size(), 0);
        QCOMPARE(sheet->findChildren<QToolButton*>("sheetClose").size(), 1);
        // A height below the lower limit is raised to it: 0.2 becomes 0.5.
        sheet->setHeightFraction(0.2);
        QCOMPARE(sheet->heightFraction(), 0.5);
        // Back to the height it opened with, so that the picture shows the sheet as the user first
        // sees it.
        sheet->setHeightFraction(0.9);
        s.shoot("product_details_sheet");
        // A guarded pointer becomes null when the widget is deleted, so it can be polled after the
        // click where the plain pointer would dangle.
        QPointer<app::ProductDetailsSheet> open(sheet);
        sheet->findChild<QToolButton*>("sheetClose")->click();
        QTRY_VERIFY(!open);
        // Closing the sheet leaves the form on top of the page stack, so only the sheet went away.
        QCOMPARE(s.top(), static_cast<QWidget*>(form));
    }
};

TAVU_TEST_MAIN(TestPriceForm)

}  // namespace test_price_form

#include "test_price_form.moc"
