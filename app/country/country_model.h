#pragma once
// A country of the back end's "countries/list": what the country picker
// returns. Read leniently, except the two flags, which only a JSON true or
// the number 1 sets.

#include "currency/currency_model.h"

#include <nlohmann/json_fwd.hpp>

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class CountryModel {
public:
    std::optional<int64_t> id;
    std::optional<QString> name;
    std::optional<QString> countryCode;  // two letters
    std::optional<QString> phoneCode;    // calling code as text, without "+"
    std::optional<QString> photo;
    bool isActive = false;
    bool isApproved = false;
    std::optional<int64_t> defaultCurrencyId;
    std::optional<QString> flutterwaveChargeType;
    std::optional<CurrencyModel> defaultCurrency;

    // nullopt (with the reason) when a text field holds another kind or the
    // default currency cannot be read.
    static std::optional<CountryModel> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // Every field but the default currency; none as JSON null.
    nlohmann::ordered_json toJson() const;

    // The flag of a two-letter code ("ug" too); empty for anything else.
    QString flagEmoji() const;
    // The calling code as stored (no "+" added), empty when none.
    QString formattedPhoneCode() const;
};

}  // namespace app

// The pickers hand the chosen record back inside a page result.
Q_DECLARE_METATYPE(app::CountryModel)
