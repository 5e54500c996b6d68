#pragma once
// A sports-club member's fee state for today, computed by the back end.

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <optional>

namespace app {

class FeeStatus {
public:
    bool isAnnualSubscriptionPaid = false;  // also from "has_membership"
    std::optional<QString> annualSubscriptionExpires;
    bool hasNonMemberAccess = false;
    std::optional<QString> nonMemberAccessExpires;
    bool hasSessionToday = false;
    bool isGreenFeesPaidToday = false;
    bool isRangeFeesPaidToday = false;
    double totalDue = 0;

    // The booleans are true only for the JSON true. nullopt when a date field
    // is not text.
    static std::optional<FeeStatus> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // Eight keys; "has_membership" is folded into the first.
    nlohmann::ordered_json toJson() const;
};

}  // namespace app
