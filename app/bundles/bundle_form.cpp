#include "bundles/bundle_form.h"

#include "services_and_utils/money_text.h"
#include "business_price/business_price.h"
#include "services_and_utils/number_text.h"
#include "services_and_utils/record_reader.h"
#include "services_and_utils/text_service.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace app {

std::optional<double> BundleForm::number(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

QString BundleForm::quantityText(const std::optional<double>& q) {
    if (!q) return {};
    if (std::isfinite(*q) && *q == std::floor(*q) && std::fabs(*q) < 1e15) return QString::number(qint64(*q));
    return decimalText(*q);
}

QString BundleForm::priceText(const std::optional<double>& price) { return quantityText(price); }

BundleFields BundleForm::initialFields(const BundleModel* b) {
    if (!b) return {};
    return {b->name.value_or(QString()), quantityText(b->quantity), b->unit.value_or(QString()),
            priceText(b->regularPrice), priceText(b->discountedPrice)};
}

std::optional<QString> BundleForm::firstError(const BundleFields& f) {
    if (f.name.trimmed().isEmpty()) return QStringLiteral("name");
    if (!number(f.quantity)) return QStringLiteral("quantity");
    if (!number(f.regularPrice)) return QStringLiteral("regularPrice");
    return std::nullopt;
}

Json BundleForm::createBody(int64_t businessPriceId, const BundleFields& f) {
    Json j = Json::object();
    j["business_price_id"] = businessPriceId;
    j["name"] = f.name.trimmed().toStdString();
    j["quantity"] = jsonOf(number(f.quantity));
    j["unit"] = f.unit.trimmed().toStdString();
    j["regular_price"] = jsonOf(number(f.regularPrice));
    if (!f.discountedPrice.trimmed().isEmpty()) j["discounted_price"] = jsonOf(number(f.discountedPrice));
    return j;
}

Json BundleForm::updateBody(const BundleModel& stored, const BundleFields& f) {
    Json j = Json::object();
    j["bundle_id"] = jsonOf(stored.id);
    const QString name = f.name.trimmed();
    if (!stored.name || *stored.name != name) j["name"] = name.toStdString();
    const auto quantity = number(f.quantity);
    if (quantity != stored.quantity) j["quantity"] = jsonOf(quantity);
    const QString unit = f.unit.trimmed();
    if (unit != stored.unit.value_or(QString())) j["unit"] = unit.toStdString();
    const auto regular = number(f.regularPrice);
    if (regular != stored.regularPrice) j["regular_price"] = jsonOf(regular);
    const auto discounted = number(f.discountedPrice);
    if (discounted != stored.discountedPrice) j["discounted_price"] = jsonOf(discounted);
    return j;
}

QString BundleForm::pickerSubtitle(const BundleModel& b, const BusinessPrice& listing) {
    if (!b.quantity) return {};
    const double q = *b.quantity;
    const QString amount = (q == std::floor(q)) ? QString::number(qint64(q)) : QString::number(q, 'f', 2);
    const QString unit = b.unit ? *b.unit : listing.unit.value_or(QString());
    return amount + QLatin1Char(' ') + unit;
}

QString BundleForm::pickerPrice(double amount, const QString& code) {
    return MoneyText::of(amount, code);
}

}  // namespace app
