#pragma once
// One way of serving an order ("on_site", "delivery", "dine_in", ...).

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class OrderType {
public:
    std::optional<int64_t> id;
    std::optional<QString> name;
    std::optional<QString> slug;
    // none when absent; true for 1, true and "true" in any case ("1" is false).
    std::optional<bool> isActive;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<QString> deletedAt;

    static std::optional<OrderType> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    nlohmann::ordered_json toJson() const;
};

}  // namespace app
