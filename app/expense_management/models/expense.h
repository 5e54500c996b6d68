#pragma once
// An expense and its categories as the back end sends them. Plain values:
// read once, never changed. Unreadable numbers are none; a nested currency,
// creator or custom order that its own reader refuses fails the record.

#include "currency/currency_model.h"
#include "custom_orders/models/custom_order_model.h"
#include "users/user_model.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class ExpenseCategory {
public:
    std::optional<int64_t> id;
    std::optional<QString> name;
    std::optional<QString> slug;
    std::optional<int64_t> businessId;
    std::optional<double> totalSpent;
    std::optional<int64_t> expensesCount;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    // "total_spent" was present but no number: readers that must not count
    // it as nothing (the expenses report) refuse the answer.
    bool totalSpentUnreadable = false;

    static std::optional<ExpenseCategory> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // All eight keys in their fixed order, null where empty.
    nlohmann::ordered_json toJson() const;
    // A category of no business belongs to the system.
    bool isSystemCategory() const { return !businessId.has_value(); }
};

class Expense {
public:
    std::optional<int64_t> id;
    std::optional<QString> name;
    std::optional<double> amount;
    std::optional<int64_t> currencyId;
    std::optional<int64_t> businessId;
    std::optional<int64_t> createdBy;
    bool isSystemCreated = false;
    std::shared_ptr<const CurrencyModel> currency;
    std::shared_ptr<const UserModel> creator;
    std::optional<QList<ExpenseCategory>> expenseCategories;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<int64_t> posOperatorId;
    std::optional<QString> posOperatorName;
    std::shared_ptr<const CustomOrderModel> customOrder;
    // "amount" was present but no number (shown as 0 on screens; the
    // expenses report refuses such an answer rather than count it as 0).
    bool amountUnreadable = false;

    static std::optional<Expense> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // The ten plain keys in their fixed order, null where empty.
    nlohmann::ordered_json toJson() const;
    // The desk operator's name when set, else the creator's, else "Unknown".
    QString effectiveCreatorName() const;
    // The non-empty names of its categories, in their order.
    QStringList categoryNames() const;
    // Every category's name (empty for one without), joined with ", ".
    QString joinedCategoryNames() const;
    // The currency's code, empty without one.
    QString currencyCode() const;
};

}  // namespace app

Q_DECLARE_METATYPE(app::Expense)
Q_DECLARE_METATYPE(app::ExpenseCategory)
