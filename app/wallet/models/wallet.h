#pragma once
// A stored-value account of a customer or of a business.

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class BusinessUser;
class CurrencyModel;

class Wallet {
public:
    std::optional<int64_t> id;  // sent as "wallet_id" by wallet requests
    std::optional<int64_t> userId;
    std::optional<double> balance;  // negative: the owner's debt
    std::optional<int64_t> businessId;
    std::optional<QString> name;
    std::shared_ptr<const CurrencyModel> currency;
    std::optional<QDateTime> positiveDeadline;  // as sent, not turned into local time
    std::optional<bool> isBlocked;
    std::optional<bool> isHolderWallet;
    std::optional<bool> isAdminWallet;
    std::shared_ptr<const BusinessUser> businessUser;
    std::optional<double> minimumBalance;  // negative: the credit limit

    // nullopt when a nested value is no object (or unreadable), "name" or
    // "positive_deadline" is not text.
    static std::optional<Wallet> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // All twelve keys, absent values as null.
    nlohmann::ordered_json toJson() const;
};

}  // namespace app

// Travels in page arguments as this.
Q_DECLARE_METATYPE(std::shared_ptr<const app::Wallet>)
