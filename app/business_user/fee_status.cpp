#include "fee_status.h"

#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {
namespace {
bool isTrue(const Json& v) { return v.is_boolean() && v.get<bool>(); }
}  // namespace

std::optional<FeeStatus> FeeStatus::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    FeeStatus f;
    f.isAnnualSubscriptionPaid = isTrue(r.value("is_annual_subscription_paid")) || isTrue(r.value("has_membership"));
    f.annualSubscriptionExpires = r.text("annual_subscription_expires");
    f.hasNonMemberAccess = isTrue(r.value("has_non_member_access"));
    f.nonMemberAccessExpires = r.text("non_member_access_expires");
    f.hasSessionToday = isTrue(r.value("has_session_today"));
    f.isGreenFeesPaidToday = isTrue(r.value("is_green_fees_paid_today"));
    f.isRangeFeesPaidToday = isTrue(r.value("is_range_fees_paid_today"));
    f.totalDue = r.real("total_due").value_or(0.0);
    if (!r.ok()) {
        if (error) *error = r.error();
        return std::nullopt;
    }
    return f;
}

Json FeeStatus::toJson() const {
    Json j = Json::object();
    j["is_annual_subscription_paid"] = isAnnualSubscriptionPaid;
    j["annual_subscription_expires"] = jsonOf(annualSubscriptionExpires);
    j["has_non_member_access"] = hasNonMemberAccess;
    j["non_member_access_expires"] = jsonOf(nonMemberAccessExpires);
    j["has_session_today"] = hasSessionToday;
    j["is_green_fees_paid_today"] = isGreenFeesPaidToday;
    j["is_range_fees_paid_today"] = isRangeFeesPaidToday;
    j["total_due"] = totalDue;
    return j;
}

}  // namespace app
