/*
 * Holds the cart lines, each found by a text key made from the product and its whole unit price,
 * so one product at two whole prices makes two lines. Adding goes through addKeyedLine, which
 * raises an existing line or appends a new one. The edits that can fill or empty the list note
 * whether it was empty beforehand and hand that to followSale, which opens or ends the sale with
 * OpenSales. A frozen cart ignores edits without a signal, while clear and adoptSale still work.
 */
#include "checkout_items.h"

#include "bundles/models/bundle_model.h"
#include "business/business_service.h"
#include "business_price/business_price.h"
#include "checkout/models/open_sales.h"
#include "services_and_utils/support/action_key.h"

#include <cmath>

namespace app {

CheckoutItems::CheckoutItems(QObject* parent) : QObject(parent) {}
CheckoutItems::~CheckoutItems() = default;

QString CheckoutItems::generateCartKey(const QString& productKey, double unitPrice) {
    // NaN and infinity count as 0, because converting them to an integer is undefined. Two prices
    // with the same whole part share a key: 5000.25 and 5000.75 both give "12_5000" for product
    // 12.
    const double whole = std::isfinite(unitPrice) ? std::trunc(unitPrice) : 0.0;
    return productKey + QLatin1Char('_') + QString::number(qint64(whole));
}

QString CheckoutItems::keyFor(const QString& productKey, double unitPrice, const BundleModel* bundle) {
    QString key = generateCartKey(productKey, unitPrice);
    if (bundle && bundle->id) key += QStringLiteral("_b") + QString::number(*bundle->id);
    return key;
}

int CheckoutItems::indexOf(const QString& cartKey) const {
    for (int i = 0; i < lines_.size(); ++i)
        if (lines_[i].cartKey == cartKey) return i;
    return -1;
}

const CartLine* CheckoutItems::line(const QString& cartKey) const {
    const int i = indexOf(cartKey);
    return i < 0 ? nullptr : &lines_[i];
}

void CheckoutItems::addLine(const QString& productKey, int64_t listingId, double unitPrice,
                            std::shared_ptr<const BusinessPrice> model, std::shared_ptr<const BundleModel> bundle,
                            std::optional<double> customPrice) {
    addKeyedLine(generateCartKey(productKey, unitPrice), listingId, std::move(model), std::move(bundle), customPrice);
}

void CheckoutItems::addKeyedLine(const QString& key, int64_t listingId, std::shared_ptr<const BusinessPrice> model,
                                 std::shared_ptr<const BundleModel> bundle, std::optional<double> customPrice) {
    if (frozen_) return;
    if (indexOf(key) >= 0) {
        increaseQuantity(key);
        return;
    }
    // Read before the append, since followSale compares the state before with the state after to
    // see that the first line has just arrived.
    const bool wasEmpty = lines_.isEmpty();
    lines_.append(CartLine{key, listingId, 1, std::move(model), std::move(bundle), customPrice});
    followSale(wasEmpty);
    Q_EMIT changed();
}

double CheckoutItems::unitPriceOf(const BusinessPrice& listing, const BundleModel* bundle, std::optional<double> customPrice) {
    if (customPrice) return *customPrice;
    if (bundle) return bundle->sellingPrice();
    return listing.sellingPrice();
}

void CheckoutItems::addProduct(const QString& productKey, std::shared_ptr<const BusinessPrice> listing,
                               std::shared_ptr<const BundleModel> bundle, std::optional<double> customPrice) {
    if (!listing) return;
    const double unit = unitPriceOf(*listing, bundle.get(), customPrice);
    // The price, id and key are all worked out before the listing and bundle are moved away below.
    // A listing without an id falls back to the product key read as a number, which is 0 when the
    // key is not numeric.
    const int64_t id = listing->id.value_or(productKey.toLongLong());
    // A bundle line's key names its bundle too, so two bundles (or a bundle
    // and the single item) at one whole price stay apart.
    const QString key = keyFor(productKey, unit, bundle.get());
    addKeyedLine(key, id, std::move(listing), std::move(bundle), customPrice);
}

void CheckoutItems::increaseQuantity(const QString& cartKey) {
    if (frozen_) return;
    const int i = indexOf(cartKey);
    if (i >= 0) ++lines_[i].quantity;
    Q_EMIT changed();
}

void CheckoutItems::reduceQuantity(const QString& cartKey) {
    if (frozen_) return;
    const int i = indexOf(cartKey);
    if (i < 0 || lines_[i].quantity <= 1) {
        remove(cartKey);
        return;
    }
    --lines_[i].quantity;
    Q_EMIT changed();
}

void CheckoutItems::remove(const QString& cartKey) {
    if (frozen_) return;
    const int i = indexOf(cartKey);
    const bool wasEmpty = lines_.isEmpty();
    if (i >= 0) lines_.removeAt(i);
    followSale(wasEmpty);
    Q_EMIT changed();
}

void CheckoutItems::removeByProductId(const QString& productKey) {
    if (frozen_) return;
    // The underscore ends the product key, so removing product 1 takes "1_5000" and "1_24000_b7"
    // but leaves "12_5000".
    const QString prefix = productKey + QLatin1Char('_');
    const bool wasEmpty = lines_.isEmpty();
    lines_.removeIf([&](const CartLine& l) { return l.cartKey.startsWith(prefix); });
    followSale(wasEmpty);
    Q_EMIT changed();
}

bool CheckoutItems::checkProduct(const QString& productKey) const {
    const QString prefix = productKey + QLatin1Char('_');
    for (const CartLine& l : lines_)
        if (l.cartKey.startsWith(prefix)) return true;
    return false;
}

void CheckoutItems::setQuantity(const QString& cartKey, int quantity) {
    if (frozen_) return;
    const int i = indexOf(cartKey);
    if (i >= 0 && quantity >= 1) lines_[i].quantity = quantity;
    Q_EMIT changed();
}

double CheckoutItems::unitPriceOf(const CartLine& line) {
    if (line.customPrice) return *line.customPrice;
    if (line.bundle) return line.bundle->sellingPrice();
    return line.model ? line.model->sellingPrice() : 0.0;
}

double CheckoutItems::total() const {
    double sum = 0;
    for (const CartLine& l : lines_) sum += unitPriceOf(l) * l.quantity;
    return sum;
}

QString CheckoutItems::currencyCode() const {
    if (lines_.isEmpty() || !lines_.first().model) return {};
    return lines_.first().model->currencyCode();
}

void CheckoutItems::clear(bool notify) {
    const bool wasEmpty = lines_.isEmpty();
    lines_.clear();
    followSale(wasEmpty);
    if (notify) Q_EMIT changed();
}

// Acts just on the two crossings: empty to filled asks OpenSales for an id, filled to empty ends
// that sale. Going from two lines to one changes nothing, so the id stays the same through edits.
// The business is remembered at the start so that the end names the same one even if the chosen
// business has changed meanwhile.
void CheckoutItems::followSale(bool wasEmpty) {
    if (wasEmpty && !lines_.isEmpty()) {
        saleBusiness_ = BusinessService::of(this).getBusinessId().value_or(0);
        saleId_ = OpenSales::begin(saleBusiness_);
    } else if (!wasEmpty && lines_.isEmpty()) {
        OpenSales::end(saleBusiness_, saleId_);
        saleId_.clear();
        saleBusiness_ = 0;
    }
}

void CheckoutItems::adoptSale(const QString& saleId) {
    // Needs lines in the cart, because saleBusiness_ is set by the first of them; a held receipt's
    // lines therefore have to be restored before this call.
    if (lines_.isEmpty() || saleId.isEmpty() || saleId == saleId_) return;
    // The sale the first restored line began gives way to the receipt's.
    OpenSales::end(saleBusiness_, saleId_);
    saleId_ = saleId;
    OpenSales::adopt(saleBusiness_, saleId_);
}

}  // namespace app
