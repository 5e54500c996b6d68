#pragma once
// An expense and its categories as the back end sends them, in the fields
// the expenses report reads. An amount or a total that is present but not
// a number fails the reading; ids and counts that cannot be read are none.

#include "users/user_model.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>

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

    static std::optional<ExpenseCategory> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
};

class Expense {
public:
    std::optional<int64_t> id;
    std::optional<QString> name;
    std::optional<double> amount;
    std::optional<QList<ExpenseCategory>> expenseCategories;
    std::optional<QString> createdAt;
    std::shared_ptr<const UserModel> creator;

    static std::optional<Expense> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // The non-empty names of its categories, in their order.
    QStringList categoryNames() const;
};

}  // namespace app
