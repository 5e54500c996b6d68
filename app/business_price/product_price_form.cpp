/*
 * Holds the rules of the product and price form as functions over a state that the caller owns.
 * startNew or populate fills the state, the setters keep fields that depend on each other
 * consistent, problem() checks it and buildBody turns it into the request. buildBody reports no
 * errors, so problem() should have found nothing first, with the same choice about the product
 * part. Numbers stay as typed text in the state and are parsed when they are checked or sent.
 */
#include "business_price/product_price_form.h"
#include "services_and_utils/amount_input.h"
#include "services_and_utils/money_text.h"

#include "business/business.h"
#include "business_price/business_price.h"
#include "currency/currency_model.h"
#include "language/locale_controller.h"
#include "products/product_model.h"
#include "services_and_utils/support/number_text.h"

#include <nlohmann/json.hpp>

namespace app {

namespace product_price_form {

// An absent number becomes an empty field, so it is not mistaken for a 0 that was entered.
QString realOrEmpty(const std::optional<double>& v) { return v ? decimalText(*v) : QString(); }

}  // namespace product_price_form

// For a new product either right is enough. An existing one needs the main right, or the
// own-products right together with matching ids: for business 7 a product of business 7 may be
// edited, one of business 8 or of no business may not. A null business has neither right.
bool ProductPriceForm::canEditProduct(const Business* business, const ProductModel* product, bool isNewProduct) {
    const bool own = business && business->canManageOwnProducts.value_or(false);
    const bool main = business && business->canEditMainProduct.value_or(false);
    if (isNewProduct) return own ? true : main;
    if (main) return true;
    return own && product && product->businessId && business->id && *product->businessId == *business->id;
}

// A missing listing passes an empty code, which leaves the choice to the business's currency.
QString ProductPriceForm::currencyCode(const Business* business, const BusinessPrice* listing) {
    return MoneyText::currency(listing ? listing->currencyCode() : QString(), MoneyText::currencyOf(business));
}

void ProductPriceForm::startNew(ProductPriceFormState& s, const std::optional<QString>& barcode, bool isProcurement) {
    if (barcode) s.barcode = *barcode;
    // This default already satisfies the unit check in problem(), so a new form does not stop
    // there.
    s.unit = QStringLiteral("Pieces");
    if (isProcurement) {
        s.trackInventory = true;
        s.useBatchTracking = true;
    }
}

// Copies the product first and then the listing, which is read only when a product is there too.
// Photos are appended, so the state should hold none before the call, or they would be listed
// twice.
void ProductPriceForm::populate(ProductPriceFormState& s, bool isProcurement) {
    using product_price_form::realOrEmpty;
    if (s.product) {
        const ProductModel& p = *s.product;
        s.name = p.name;
        s.barcode = p.barcode.value_or(QString());
        s.description = p.description.value_or(QString());
        s.video = p.video.value_or(QString());
        s.storageInstructions = p.storageInstructions.value_or(QString());
        s.weight = realOrEmpty(p.weight);
        s.calories = p.calories ? QString::number(*p.calories) : QString();
        if (p.photos)
            for (const QString& l : *p.photos) s.photos << ImageValue(l);
        // Provided photos follow the product's own, so the own ones stay first in the form.
        if (p.providedPhotos)
            for (const QString& l : *p.providedPhotos) s.photos << ImageValue(l);
        // An empty list is not copied, here and in the lists below, so whatever the state already
        // held stays in place.
        if (p.nutrients && !p.nutrients->isEmpty()) s.nutrients = *p.nutrients;
        if (p.allergens && !p.allergens->isEmpty()) s.allergens = *p.allergens;
        if (p.dietaryPreferences && !p.dietaryPreferences->isEmpty()) s.dietaryPreferences = *p.dietaryPreferences;
    }
    if (s.product && s.businessPrice) {
        const BusinessPrice& l = *s.businessPrice;
        s.price = decimalText(l.price);
        s.costPrice = realOrEmpty(l.costPrice);
        s.discountedPrice = decimalText(l.discountedPrice);
        // Copied even when absent, which replaces an earlier default; problem() then asks the user
        // to choose a unit.
        s.unit = l.unit;
        s.isFeatured = l.isFeaturedByBusiness;
        s.isDiscounted = l.isDiscounted;
        s.customizablePrice = l.customizablePrice;
        s.trackInventory = l.trackInventory;
        s.useBatchTracking = l.useBatchTracking;
        s.quantity = realOrEmpty(l.quantity);
        s.reorderLevel = realOrEmpty(l.reorderLevel);
        s.storageLocation = l.storageCoordinate.value_or(QString());
        if (l.categories && !l.categories->isEmpty()) s.selectedCategories = *l.categories;
    }
    // Procurement stock is always counted in batches, in every way of opening.
    if (isProcurement) {
        // Has to stay after the listing is copied, since the listing's own flags would otherwise
        // overwrite these two.
        s.trackInventory = true;
        s.useBatchTracking = true;
    }
}

// Switching off drops the typed price, so switching on again starts from a blank field.
void ProductPriceForm::setDiscounted(ProductPriceFormState& s, bool on) {
    s.isDiscounted = on;
    if (!on) s.discountedPrice.clear();
}

// Batch tracking depends on stock tracking, so switching this off clears it along with both
// numbers. Switching on brings none of them back.
void ProductPriceForm::setTrackInventory(ProductPriceFormState& s, bool on) {
    s.trackInventory = on;
    if (!on) {
        s.quantity.clear();
        s.reorderLevel.clear();
        s.useBatchTracking = false;
    }
}

// The single quantity is cleared because buildBody sends none for batch-tracked stock. The
// tracking flag itself is left to the caller.
void ProductPriceForm::setBatchTracking(ProductPriceFormState& s, bool on) {
    s.useBatchTracking = on;
    if (on) s.quantity.clear();
}

std::optional<double> ProductPriceForm::readDecimal(const QString& text) {
    // Signed, so a negative quantity is told apart from no number.
    return readAmount(text, AmountRules::quantity(3).signedAmount().optional()).value;
}

// No value from readAmount means nullopt, which buildBody turns into a null for the calories.
std::optional<int64_t> ProductPriceForm::readWhole(const QString& text) {
    const auto v = readAmount(text, AmountRules::count().optional()).value;
    if (!v) return std::nullopt;
    return int64_t(*v);
}

namespace {

// A price of 0 or more, read by the one amount field.
AmountRules priceRules(const QString& what) { return AmountRules::money().named(what); }

// A typed price's sentence, else an empty text.
QString amountProblem(const QString& text, const QString& what) { return readAmount(text, priceRules(what)).problem; }

// The price as the body carries it: exactly what the field shows, without grouping.
std::string amountForBody(const QString& text) { return readAmount(text, priceRules(QStringLiteral("The price"))).sent.toStdString(); }

}  // namespace

// Returns the first problem found, with the name of the field it belongs to, so the order of the
// tests decides which message the user sees first. The name is required only when the product part
// is sent.
std::optional<ProductPriceForm::Problem> ProductPriceForm::problem(const ProductPriceFormState& s, bool sendsProductPart) {
    const auto& t = translation();
    if (sendsProductPart && s.name.trimmed().isEmpty()) return Problem{QStringLiteral("nameField"), t.pleaseProvideAName()};
    // A blank price is caught before the amount is parsed, so that it gets its own translated
    // sentence.
    if (s.price.trimmed().isEmpty()) return Problem{QStringLiteral("priceField"), t.pleaseProvideAPriceForYourProduct()};
    if (QString why = amountProblem(s.price, QStringLiteral("The price")); !why.isEmpty())
        return Problem{QStringLiteral("priceField"), why};
    // The cost price may be left blank; only typed text is checked.
    if (!s.costPrice.trimmed().isEmpty())
        if (QString why = amountProblem(s.costPrice, QStringLiteral("The cost price")); !why.isEmpty())
            return Problem{QStringLiteral("costPriceField"), why};
    if (!s.unit || s.unit->trimmed().isEmpty()) return Problem{QStringLiteral("unitField"), t.pleaseSelectUnitForProduct()};
    if (s.isDiscounted && !s.discountedPrice.trimmed().isEmpty()) {
        if (QString why = amountProblem(s.discountedPrice, QStringLiteral("The discounted price")); !why.isEmpty())
            return Problem{QStringLiteral("discountedPriceField"), why};
        // Both texts have passed the amount check by now, so the fallback of 0 is only there to
        // unwrap the optional.
        const double price = readAmount(s.price, priceRules(QStringLiteral("The price"))).value.value_or(0);
        const double discounted = readAmount(s.discountedPrice, priceRules(QStringLiteral("The discounted price"))).value.value_or(0);
        // The discount must be a real one: against a price of 1000, a discounted price of 1000 is
        // refused and 999 passes.
        if (discounted >= price) return Problem{QStringLiteral("discountedPriceField"), t.discountedPriceMustBeLessThanRegular()};
    }
    if (s.trackInventory) {
        // With batch tracking no quantity is asked for, and the two quantity comparisons below are
        // skipped as well; the reorder level is needed either way.
        if (!s.useBatchTracking && s.quantity.trimmed().isEmpty())
            return Problem{QStringLiteral("quantityField"), t.pleaseEnterCurrentQuantityInStock()};
        if (s.reorderLevel.trimmed().isEmpty()) return Problem{QStringLiteral("reorderLevelField"), t.pleaseEnterReorderLevel()};
        const double quantity = readDecimal(s.quantity).value_or(0);
        const double reorder = readDecimal(s.reorderLevel).value_or(0);
        if (!s.useBatchTracking && quantity < 0) return Problem{QStringLiteral("quantityField"), t.quantityCannotBeNegative()};
        if (reorder < 0) return Problem{QStringLiteral("reorderLevelField"), t.reorderLevelCannotBeNegative()};
        // Stock may equal the reorder level but not lie under it: 10 against 10 passes, 5 against
        // 10 is refused.
        if (!s.useBatchTracking && quantity < reorder)
            return Problem{QStringLiteral("reorderLevelField"), t.reorderLevelCannotBeGreaterThanQuantity()};
    }
    return std::nullopt;
}

std::optional<QString> ProductPriceForm::check(const ProductPriceFormState& s, bool sendsProductPart) {
    if (auto p = problem(s, sendsProductPart)) return p->message;
    return std::nullopt;
}

// Builds the price part first and adds the product part on request. Keys that do not apply are
// mostly left out, while some product keys are sent as null or as an empty list. Prices travel as
// text, weight and calories as numbers.
ProductPriceForm::Json ProductPriceForm::buildBody(const ProductPriceFormState& s, int64_t businessId, bool productPart,
                                                   bool isRestaurant, const QStringList& photoLinks) {
    Json b = Json::object();
    b["price"] = amountForBody(s.price);
    b["business_id"] = businessId;
    b["unit"] = s.unit.value_or(QString()).toStdString();
    b["is_discounted"] = s.isDiscounted;
    b["customizable_price"] = s.customizablePrice;
    b["is_featured_by_business"] = s.isFeatured;
    b["track_inventory"] = s.trackInventory;
    b["use_batch_tracking"] = s.useBatchTracking;
    if (!s.storageLocation.trimmed().isEmpty()) b["storage_coordinate"] = s.storageLocation.trimmed().toStdString();
    if (s.productId) b["product_id"] = *s.productId;
    // The same condition as in problem(), so a discounted price is sent only if it was checked
    // there.
    if (s.isDiscounted && !s.discountedPrice.trimmed().isEmpty())
        b["discounted_price"] = amountForBody(s.discountedPrice);
    if (!s.costPrice.trimmed().isEmpty()) b["cost_price"] = amountForBody(s.costPrice);
    // Sent as the trimmed text, and only for stock counted as one figure; batch-tracked stock
    // sends a reorder level but no quantity.
    if (s.trackInventory && !s.useBatchTracking) b["quantity"] = s.quantity.trimmed().toStdString();
    if (s.trackInventory) b["reorder_level"] = s.reorderLevel.trimmed().toStdString();
    // Present only for a listing that already has an id; a new listing goes without the key.
    if (s.businessPrice && s.businessPrice->id) b["business_price_id"] = *s.businessPrice->id;
    if (!s.selectedCategories.isEmpty()) {
        Json ids = Json::array();
        // An entry without an id cannot be referred to, so it is skipped; allergens and dietary
        // preferences below are treated the same way.
        for (const Category& c : s.selectedCategories)
            if (c.id) ids.push_back(*c.id);
        b["category_ids"] = ids;
    }
    // A price-only body ends here, so keys that describe the product itself belong below this
    // line.
    if (!productPart) return b;

    b["name"] = s.name.trimmed().toStdString();
    b["description"] = s.description.trimmed().toStdString();
    b["youtube"] = s.video.trimmed().toStdString();
    b["storage"] = s.storageInstructions.trimmed().toStdString();
    // A weight that gives no number is sent as null, so the key is present in each product body;
    // calories follow the same rule.
    if (auto w = readDecimal(s.weight)) b["weight"] = *w;
    else b["weight"] = nullptr;
    if (auto c = readWhole(s.calories)) b["calories"] = *c;
    else b["calories"] = nullptr;
    if (s.nutrients.isEmpty()) {
        b["nutrients"] = nullptr;
    } else {
        Json list = Json::array();
        for (const Nutrient& n : s.nutrients) list.push_back(n.toJson());
        b["nutrients"] = list;
    }
    // Follows the kind of business, not anything entered in the form.
    b["show_nutritional_information"] = isRestaurant;
    b["visible_to_customers"] = true;
    // Created before the loop and sent even when empty, so a product with no allergens carries an
    // empty list, not a missing key.
    Json allergens = Json::array();
    for (const Allergen& a : s.allergens)
        if (a.id) allergens.push_back(*a.id);
    b["allergen_ids"] = allergens;
    Json diets = Json::array();
    for (const DietaryPreference& d : s.dietaryPreferences)
        if (d.id) diets.push_back(*d.id);
    b["dietary_preference_ids"] = diets;
    // The links come from the caller, not from the photos in the state, so pictures must have
    // their links before this call. Without links the key is left out.
    if (!photoLinks.isEmpty()) {
        Json links = Json::array();
        for (const QString& l : photoLinks) links.push_back(l.toStdString());
        b["provided_photos"] = links;
    }
    if (!s.barcode.trimmed().isEmpty()) b["barcode"] = s.barcode.trimmed().toStdString();
    return b;
}

// A new product is tested first, so it gets that title even though it has no listing either. A
// known product without a listing gets the add-price title, with an empty name if the product is
// null.
QString ProductPriceForm::title(const ProductPriceFormState& s) {
    const auto& t = translation();
    if (s.isNewProduct()) return t.createNewProduct();
    if (!s.businessPrice) return t.addPriceForProduct(s.product ? s.product->name : QString());
    return t.editProductAndPrice();
}

}  // namespace app
