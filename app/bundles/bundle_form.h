#pragma once
// The bundle form's rules without its screen: the fields' first texts, the
// body a save sends, and the picker's row texts.

#include "bundles/models/bundle_model.h"
#include "services_and_utils/amount_input.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class BusinessPrice;

struct BundleFields {
    QString name;
    QString quantity;
    QString unit;
    QString regularPrice;
    QString discountedPrice;
};

class BundleForm {
public:
    // The rules of the three number fields ("quantity", "regularPrice",
    // "discountedPrice"); a quantity is more than 0, no price is negative.
    static AmountRules rulesFor(const QString& field, const QString& label = {});
    // The number a field holds, through the one amount reading; none when
    // empty or refused.
    static std::optional<double> number(const QString& field, const QString& text);
    // 30 as "30", 2.5 as "2.5"; empty when missing.
    static QString quantityText(const std::optional<double>& quantity);
    // The stored price as it is ("1499.5"), so an untouched field sends back
    // what is stored; empty when missing.
    static QString priceText(const std::optional<double>& price);
    // The first texts of the fields: the bundle's values, or all empty.
    static BundleFields initialFields(const BundleModel* bundle);
    // The name of the first field whose rule fails, else none. A number
    // field still showing its first text (`initial`) passes as stored.
    static std::optional<QString> firstError(const BundleFields& fields, const BundleFields& initial = {});

    // "bundles/create": business_price_id, name, quantity, unit,
    // regular_price, and discounted_price only when typed.
    static nlohmann::ordered_json createBody(int64_t businessPriceId, const BundleFields& fields);
    // "bundles/update": bundle_id, then only what differs from the stored
    // bundle; a field left as shown sends nothing, an emptied discount null.
    static nlohmann::ordered_json updateBody(const BundleModel& stored, const BundleFields& fields);
    // Whether an update body holds anything beside the bundle's id.
    static bool changesSomething(const nlohmann::ordered_json& updateBody);

    // Picker rows: "30 eggs", "2.50 kg"; empty without a quantity.
    static QString pickerSubtitle(const BundleModel& bundle, const BusinessPrice& listing);
    // "KES 14,000": the code, a space and the rounded amount with commas;
    // the amount alone without a code.
    static QString pickerPrice(double amount, const QString& currencyCode);
};

}  // namespace app
