#pragma once
// One line of a product's nutrition facts, as the back end sends it or as the
// product form builds it from what was typed.

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>

namespace app {

class Nutrient {
public:
    QString nutrient;  // the key, such as "protein"; empty when not sent
    double nutrientQuantity = 0;  // grams in one serving
    double servingSize = 0;       // grams of one serving
    int64_t calories = 0;

    // Reads the object under "data" when there is one. The amounts never fail
    // (0 when unreadable); nothing else can, so this always gives a record.
    static Nutrient fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    // "25.0 g • Serving: 100.0 g • 120 cal".
    QString getDisplayString() const;
    // The label of a nutrient key, else the key in capitals.
    static QString getNutrientDisplayName(const QString& key);
    // The 37 keys of the label table, in its order.
    static const QStringList& nutrientKeys();
    QString toString() const;
};

}  // namespace app
