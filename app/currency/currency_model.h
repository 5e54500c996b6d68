#pragma once
// A currency of the back end, also nested in businesses, wallets and prices.

#include <nlohmann/json_fwd.hpp>

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class CurrencyModel {
public:
    std::optional<int64_t> id;
    QString name;
    QString code;
    QString symbol;
    double conversionMultiplierToUgx = 0;

    // nullopt (with the reason in `error`) when "name", "code" or "symbol" is
    // missing or not text.
    static std::optional<CurrencyModel> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    nlohmann::ordered_json toJson() const;
};

}  // namespace app

// The pickers hand the chosen record back inside a page result.
Q_DECLARE_METATYPE(app::CurrencyModel)
