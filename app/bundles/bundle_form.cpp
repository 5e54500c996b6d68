#include "bundles/bundle_form.h"

#include "services_and_utils/money_text.h"
#include "business_price/business_price.h"
#include "services_and_utils/support/number_text.h"
#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/support/text_service.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace app {

AmountRules BundleForm::rulesFor(const QString& field, const QString& label) {
    AmountRules r;
    if (field == QLatin1String("quantity")) r = AmountRules::quantity(3).positive().named(QStringLiteral("The quantity"));
    else if (field == QLatin1String("regularPrice")) r = AmountRules::money().named(QStringLiteral("The regular price"));
    else r = AmountRules::money().named(QStringLiteral("The discounted price")).optional();
    // An empty required field says the field's own label.
    if (!label.isEmpty()) r.saying(label);
    return r;
}

std::optional<double> BundleForm::number(const QString& field, const QString& text) {
    return readAmount(text, rulesFor(field)).value;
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

std::optional<QString> BundleForm::firstError(const BundleFields& f, const BundleFields& initial) {
    if (f.name.trimmed().isEmpty()) return QStringLiteral("name");
    const std::pair<const char*, QString BundleFields::*> numbers[] = {
        {"quantity", &BundleFields::quantity}, {"regularPrice", &BundleFields::regularPrice}, {"discountedPrice", &BundleFields::discountedPrice}};
    for (const auto& [name, member] : numbers) {
        const QString text = f.*member;
        const bool asShown = !text.trimmed().isEmpty() && text.trimmed() == (initial.*member).trimmed();
        if (!asShown && !readAmount(text, rulesFor(QLatin1String(name))).ok()) return QLatin1String(name);
    }
    return std::nullopt;
}

Json BundleForm::createBody(int64_t businessPriceId, const BundleFields& f) {
    Json j = Json::object();
    j["business_price_id"] = businessPriceId;
    j["name"] = f.name.trimmed().toStdString();
    j["quantity"] = jsonOf(number(QStringLiteral("quantity"), f.quantity));
    j["unit"] = f.unit.trimmed().toStdString();
    j["regular_price"] = jsonOf(number(QStringLiteral("regularPrice"), f.regularPrice));
    if (!f.discountedPrice.trimmed().isEmpty())
        j["discounted_price"] = jsonOf(number(QStringLiteral("discountedPrice"), f.discountedPrice));
    return j;
}

Json BundleForm::updateBody(const BundleModel& stored, const BundleFields& f) {
    Json j = Json::object();
    j["bundle_id"] = jsonOf(stored.id);
    const QString name = f.name.trimmed();
    if (!stored.name || *stored.name != name) j["name"] = name.toStdString();
    // A number field still showing the stored value keeps it as stored.
    const BundleFields shown = initialFields(&stored);
    auto changed = [](const QString& now, const QString& then) { return now.trimmed() != then.trimmed(); };
    if (changed(f.quantity, shown.quantity)) {
        const auto quantity = number(QStringLiteral("quantity"), f.quantity);
        if (quantity != stored.quantity) j["quantity"] = jsonOf(quantity);
    }
    const QString unit = f.unit.trimmed();
    if (unit != stored.unit.value_or(QString())) j["unit"] = unit.toStdString();
    if (changed(f.regularPrice, shown.regularPrice)) {
        const auto regular = number(QStringLiteral("regularPrice"), f.regularPrice);
        if (regular != stored.regularPrice) j["regular_price"] = jsonOf(regular);
    }
    if (changed(f.discountedPrice, shown.discountedPrice)) {
        // Emptied: null, which removes the discount.
        const auto discounted = number(QStringLiteral("discountedPrice"), f.discountedPrice);
        if (discounted != stored.discountedPrice) j["discounted_price"] = jsonOf(discounted);
    }
    return j;
}

bool BundleForm::changesSomething(const Json& updateBody) {
    return updateBody.is_object() && updateBody.size() > (updateBody.contains("bundle_id") ? 1u : 0u);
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
