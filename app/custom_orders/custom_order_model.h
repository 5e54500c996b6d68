#pragma once
// A custom order (a job done for a customer) in the fields that expenses
// read, and the request for a business's ongoing orders.

#include "currency/currency_model.h"
#include "users/user_model.h"

#include <nlohmann/json_fwd.hpp>

#include <QMetaType>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace app {

class ApiResponse;


class CustomOrderModel {
public:
    std::optional<int64_t> id;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<double> totalWorth;
    QString status;  // "ongoing", "completed" or "failed"
    std::optional<int64_t> businessId;
    std::optional<int64_t> currencyId;
    std::shared_ptr<const CurrencyModel> currency;
    std::shared_ptr<const UserModel> creator;
    std::optional<QString> createdAt;

    // nullopt when the value is no object; other values are read leniently.
    static std::optional<CustomOrderModel> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    nlohmann::ordered_json toJson() const;

    // "Completed", "Failed", else "Ongoing", in the current language.
    QString getStatusLabel() const;

    static constexpr int kPageSize = 100;
    // POST "custom_orders/list" for the ongoing orders: the first page of
    // 100; the answer is handed over unread. A later page or a search term
    // asks for that page of the matching orders.
    static void fetchCustomOrders(QObject* context, int64_t businessId, std::function<void(const ApiResponse&)> done, int page = 1,
                                  const QString& search = {});
};

}  // namespace app

Q_DECLARE_METATYPE(app::CustomOrderModel)
