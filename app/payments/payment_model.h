#pragma once
// One payment as the back end records it: against an order, a member's fee
// or a wallet. Orders carry theirs, and a payment may carry its order.

#include "currency/currency_model.h"
#include "payments/payment_method.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class OrderModel;

class PaymentModel {
public:
    std::optional<int64_t> id;
    std::optional<QString> status;
    std::optional<double> amount;
    std::shared_ptr<const PaymentMethod> paymentMethod;
    std::optional<QString> paymentReference;
    std::optional<QString> createdAt;  // as sent
    std::shared_ptr<const CurrencyModel> currency;
    std::optional<QString> notes;
    std::shared_ptr<const OrderModel> order;

    // nullopt (with the reason) when a text field holds another kind or a
    // nested record is no object or cannot be read.
    static std::optional<PaymentModel> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    nlohmann::ordered_json toJson() const;

    // The method's slug, or empty.
    QString methodSlug() const;
};

}  // namespace app
