#pragma once
// A way of paying as the back end names it ("cash", "mobile_money",
// "bank_card", ...), as payments and orders carry it.

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class PaymentMethod {
public:
    std::optional<int64_t> id;
    std::optional<QString> name;
    std::optional<QString> slug;

    // nullopt (with the reason) when a text field holds another kind.
    static std::optional<PaymentMethod> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    nlohmann::ordered_json toJson() const;
};

}  // namespace app
