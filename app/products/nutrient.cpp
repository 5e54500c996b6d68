/*
 * Reads and writes one nutrition line and supplies the labels for its keys. A single ordered table
 * feeds both the key list and the label lookup, so the two cannot drift apart. Reading is lenient
 * throughout: fromJson has no failure result, and a missing value keeps its default.
 */
#include "products/nutrient.h"

#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/number_text.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QStringList>

#include <utility>
#include <vector>

namespace app {
namespace nutrient_labels {

// Built on first use and kept for the life of the program, so the returned reference stays valid.
// The order matters to nutrientKeys(), which hands the keys out in the same sequence; a new entry
// here is enough to extend both lookups.
const std::vector<std::pair<QString, QString>>& table() {
    static const std::vector<std::pair<QString, QString>> t{
        {"protein", "Protein"},
        {"carbohydrates", "Carbohydrates"},
        {"fat", "Fat"},
        {"fiber", "Fiber"},
        {"sugar", "Sugar"},
        {"added_sugar", "Added Sugar"},
        {"saturated_fat", "Saturated Fat"},
        {"trans_fat", "Trans Fat"},
        {"monounsaturated_fat", "Monounsaturated Fat"},
        {"polyunsaturated_fat", "Polyunsaturated Fat"},
        {"cholesterol", "Cholesterol"},
        {"vitamin_a", "Vitamin A"},
        {"vitamin_b1", "Vitamin B1 (Thiamine)"},
        {"vitamin_b2", "Vitamin B2 (Riboflavin)"},
        {"vitamin_b3", "Vitamin B3 (Niacin)"},
        {"vitamin_b6", "Vitamin B6"},
        {"vitamin_b12", "Vitamin B12"},
        {"vitamin_c", "Vitamin C"},
        {"vitamin_d", "Vitamin D"},
        {"vitamin_e", "Vitamin E"},
        {"vitamin_k", "Vitamin K"},
        {"folate", "Folate/Folic Acid"},
        {"calcium", "Calcium"},
        {"iron", "Iron"},
        {"potassium", "Potassium"},
        {"magnesium", "Magnesium"},
        {"zinc", "Zinc"},
        {"sodium", "Sodium/Salt"},
        {"phosphorus", "Phosphorus"},
        {"manganese", "Manganese"},
        {"copper", "Copper"},
        {"selenium", "Selenium"},
        {"iodine", "Iodine"},
        {"omega_3", "Omega-3 Fatty Acids"},
        {"omega_6", "Omega-6 Fatty Acids"},
        {"caffeine", "Caffeine"},
        {"alcohol", "Alcohol"},
    };
    return t;
}

}  // namespace nutrient_labels

Nutrient Nutrient::fromJson(const Json& outer) {
    const Json& inner = lenient::at(outer, "data");
    // Both shapes are accepted: {"data": {"nutrient": "fat"}} is read from the inner object,
    // {"nutrient": "fat"} from the outer one. A "data" that is no object is ignored.
    const Json& json = inner.is_object() ? inner : outer;
    Nutrient n;
    const Json& key = lenient::at(json, "nutrient");
    // Null is skipped so that the key stays empty instead of being turned into text.
    if (!key.is_null()) n.nutrient = textForm(key);
    n.nutrientQuantity = lenient::doubleAt(json, "nutrient_quantity");
    n.servingSize = lenient::doubleAt(json, "serving_size");
    n.calories = lenient::intAt(json, "calories");
    return n;
}

// Writes the flat form without a "data" wrapper, which fromJson reads back as the outer object. An
// empty key goes out as an empty string, not as null.
Json Nutrient::toJson() const {
    Json j = Json::object();
    j["nutrient"] = nutrient.toStdString();
    j["nutrient_quantity"] = nutrientQuantity;
    j["serving_size"] = servingSize;
    j["calories"] = calories;
    return j;
}

QString Nutrient::getDisplayString() const {
    return decimalText(nutrientQuantity) + QStringLiteral(" g • Serving: ") + decimalText(servingSize) +
           QStringLiteral(" g • ") + QString::number(calories) + QStringLiteral(" cal");
}

// The comparison is exact and case-sensitive: "vitamin_b1" gives "Vitamin B1 (Thiamine)", while a
// key outside the table, such as "biotin", gives "BIOTIN".
QString Nutrient::getNutrientDisplayName(const QString& key) {
    for (const auto& [k, label] : nutrient_labels::table())
        if (k == key) return label;
    return key.toUpper();
}

const QStringList& Nutrient::nutrientKeys() {
    // The lambda runs once, on the first call; later calls share the same list, and callers may
    // keep the reference.
    static const QStringList keys = [] {
        QStringList out;
        for (const auto& entry : nutrient_labels::table()) out << entry.first;
        return out;
    }();
    return keys;
}

QString Nutrient::toString() const {
    return QStringLiteral("Nutrient(nutrient: %1, quantity: %2 g, serving: %3 g, calories: %4 cal)")
        .arg(nutrient, realToText(nutrientQuantity), realToText(servingSize), QString::number(calories));
}

}  // namespace app
