/*
 * Converts a currency between its JSON record and CurrencyModel, using the same five keys in both
 * directions.
 */
#include "currency_model.h"

#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

std::optional<CurrencyModel> CurrencyModel::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    CurrencyModel c;
    c.id = r.whole("id");
    c.name = r.requiredText("name");
    c.code = r.requiredText("code");
    c.symbol = r.requiredText("symbol");
    c.conversionMultiplierToUgx = r.real("conversion_multiplier_to_ugx").value_or(0.0);
    // The reader is asked once, after all fields, so a failed field does not stop the reading of
    // the others; the half-filled model is then dropped.
    if (!r.ok()) {
        if (error) *error = r.error();
        return std::nullopt;
    }
    return c;
}

Json CurrencyModel::toJson() const {
    Json j = Json::object();
    // A missing id is written as null, so the key is present either way.
    j["id"] = id ? Json(*id) : Json();
    j["name"] = name.toStdString();
    j["code"] = code.toStdString();
    j["symbol"] = symbol.toStdString();
    j["conversion_multiplier_to_ugx"] = conversionMultiplierToUgx;
    return j;
}

}  // namespace app
