/*
 * Reads the fee preview from JSON with small helpers of differing strictness. Unreadable amounts
 * become 0 and flags false, but a text field of the wrong type fails the whole record. The caller
 * thus gets a complete preview or none, with the reason in error.
 */
#include "wallet/withdrawal_fee_preview.h"

#include <nlohmann/json.hpp>

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// Numbers and numeric texts alike; anything unreadable is 0.
double number(const Json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || it->is_null()) return 0;
    if (it->is_number()) return it->get<double>();
    if (it->is_string()) {
        bool ok = false;
        // A text such as " 1500.50 " reads as 1500.5; the ok flag turns an unparsable text into 0.
        const double v = QString::fromStdString(it->get<std::string>()).trimmed().toDouble(&ok);
        return ok ? v : 0;
    }
    return 0;
}

bool literalTrue(const Json& o, const char* key) {
    const auto it = o.find(key);
    // The text "true" or the number 1 counts as false, so a withdrawal is never allowed on a
    // loosely typed flag.
    return it != o.end() && it->is_boolean() && it->get<bool>();
}

// Absent or null: none; text: the text; anything else fails the record.
bool text(const Json& o, const char* key, std::optional<QString>& out) {
    const auto it = o.find(key);
    // Returns success without touching out, so an absent field keeps its default.
    if (it == o.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = QString::fromStdString(it->get<std::string>());
    return true;
}

}  // namespace

std::optional<WithdrawalFeePreview> WithdrawalFeePreview::fromJson(const Json& json, QString* error) {
    auto fail = [error](const QString& why) -> std::optional<WithdrawalFeePreview> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!json.is_object()) return fail(QStringLiteral("the preview is not an object"));
    WithdrawalFeePreview p;
    p.requestedAmount = number(json, "requested_amount");
    p.korvoFee = number(json, "korvo_fee");
    p.zoriFee = number(json, "zori_fee");
    p.totalDeduction = number(json, "total_deduction");
    p.userReceives = number(json, "user_receives");
    p.korvoAbsorbsFee = literalTrue(json, "korvo_absorbs_fee");
    // Read through an optional because p.currency is a plain QString; absent or null leaves that
    // empty.
    std::optional<QString> currency;
    if (!text(json, "network", p.network) || !text(json, "user_type", p.userType) || !text(json, "currency", currency) ||
        !text(json, "fee_description", p.feeDescription))
        return fail(QStringLiteral("a text field of the preview is not text"));
    if (currency) p.currency = *currency;
    p.walletBalance = number(json, "wallet_balance");
    p.canWithdraw = literalTrue(json, "can_withdraw");
    p.insufficientAmount = number(json, "insufficient_amount");
    return p;
}

}  // namespace app
