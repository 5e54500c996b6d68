#pragma once
// The back end's pricing of a business-wallet withdrawal: what reaches the
// phone, the fee, what leaves the wallet and whether the balance covers it.
// The screen computes none of these itself.

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <optional>

namespace app {

class WithdrawalFeePreview {
public:
    double requestedAmount = 0;
    double korvoFee = 0;
    double zoriFee = 0;
    double totalDeduction = 0;
    double userReceives = 0;
    bool korvoAbsorbsFee = false;  // only the JSON literal true
    std::optional<QString> network;
    std::optional<QString> userType;
    QString currency;  // none: amounts stand without a code
    double walletBalance = 0;
    bool canWithdraw = false;  // only the JSON literal true
    double insufficientAmount = 0;
    std::optional<QString> feeDescription;

    // The answer's body is the preview itself. nullopt when it is no object or
    // a text field holds something other than text.
    static std::optional<WithdrawalFeePreview> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
};

}  // namespace app
