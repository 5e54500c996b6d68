#pragma once
// One customer's share of an order: a member of the business or a contact
// without membership, the amount owed and the payment that settles it.

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class BusinessUser;
class PaymentModel;

class OrderUser {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> paymentId;
    std::optional<int64_t> orderId;
    std::optional<int64_t> businessUserId;
    std::optional<double> total;
    std::optional<QString> contactName;
    std::optional<QString> contactPhoneNumber;
    std::shared_ptr<const PaymentModel> payment;
    std::shared_ptr<const BusinessUser> businessUser;

    static std::optional<OrderUser> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    nlohmann::ordered_json toJson() const;
};

}  // namespace app
