#pragma once
// A category of a business's catalogue, as the cached categories list reads it.

#include <nlohmann/json_fwd.hpp>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace app {

class Category {
public:
    std::optional<int64_t> id;
    QString name;  // empty when absent
    std::optional<QString> description;
    QStringList images;  // storage links or paths
    // "total_business_prices_count", else "business_prices_count", else 0.
    int64_t totalListingCount = 0;

    // Never fails: unreadable fields keep their defaults.
    static Category fromJson(const nlohmann::ordered_json& json);
};

}  // namespace app
