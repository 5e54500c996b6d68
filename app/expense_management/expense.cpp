/*
 * Reads expenses and their categories from JSON, field by field, through three small helpers of
 * differing strictness. Text and integers that cannot be read become none, while a bad real number
 * stops the reading. Such a failure travels upwards: a bad category fails the expense that holds
 * it. The error text is optional, so each place that writes it tests the pointer first.
 */
#include "expense_management/expense.h"

#include <nlohmann/json.hpp>

#include <QStringList>

#include <cmath>

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// Any scalar is turned into text, so 12 gives "12" and true gives "true"; objects and lists give
// none.
std::optional<QString> expenseText(const Json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    // Must stand before the general number test, which integers also pass: as a double, 1234567
    // would be written "1.23457e+06".
    if (it->is_number_integer()) return QString::number(it->get<int64_t>());
    if (it->is_number()) return QString::number(it->get<double>());
    if (it->is_boolean()) return it->get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    return std::nullopt;
}

// Ids and counts from their text; none when absent or unreadable.
std::optional<int64_t> expenseInt(const Json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return std::nullopt;
    if (it->is_number_integer()) return it->get<int64_t>();
    // Fractional numbers are refused before the text route, since 12.0 would be written as "12"
    // there and pass as an integer.
    if (it->is_number_float()) return std::nullopt;
    const auto text = expenseText(json, key);
    if (!text) return std::nullopt;
    bool ok = false;
    // " 42 " gives 42, while "4.5", "true" and an empty text give none.
    const qlonglong v = text->trimmed().toLongLong(&ok);
    return ok ? std::optional<int64_t>(v) : std::nullopt;
}

// A number from its text; false when present and not a number.
bool expenseReal(const Json& json, const char* key, std::optional<double>* out, QString* error) {
    const auto it = json.find(key);
    // Absent or null counts as success and leaves *out untouched, so the field stays none.
    if (it == json.end() || it->is_null()) return true;
    if (it->is_number()) {
        *out = it->get<double>();
        return true;
    }
    if (it->is_string()) {
        bool ok = false;
        const double v = QString::fromStdString(it->get<std::string>()).trimmed().toDouble(&ok);
        if (ok && std::isfinite(v)) {
            *out = v;
            return true;
        }
    }
    if (error) *error = QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key));
    return false;
}

}  // namespace

std::optional<ExpenseCategory> ExpenseCategory::fromJson(const Json& json, QString* error) {
    if (!json.is_object()) {
        if (error) *error = QStringLiteral("an expense category is not an object");
        return std::nullopt;
    }
    ExpenseCategory c;
    c.id = expenseInt(json, "id");
    c.name = expenseText(json, "name");
    c.slug = expenseText(json, "slug");
    c.businessId = expenseInt(json, "business_id");
    if (!expenseReal(json, "total_spent", &c.totalSpent, error)) return std::nullopt;
    c.expensesCount = expenseInt(json, "expenses_count");
    c.createdAt = expenseText(json, "created_at");
    c.updatedAt = expenseText(json, "updated_at");
    return c;
}

std::optional<Expense> Expense::fromJson(const Json& json, QString* error) {
    if (!json.is_object()) {
        if (error) *error = QStringLiteral("an expense is not an object");
        return std::nullopt;
    }
    Expense e;
    e.id = expenseInt(json, "id");
    e.name = expenseText(json, "name");
    if (!expenseReal(json, "amount", &e.amount, error)) return std::nullopt;
    e.createdAt = expenseText(json, "created_at");
    const auto cats = json.find("expense_categories");
    if (cats != json.end() && cats->is_array()) {
        QList<ExpenseCategory> list;
        for (const Json& c : *cats) {
            auto category = ExpenseCategory::fromJson(c, error);
            // One unreadable category gives up the whole expense, not just that entry; the nested
            // call has already filled in the error.
            if (!category) return std::nullopt;
            list.append(*category);
        }
        // Set only for a real list, so an empty list stays distinct from none, which means the key
        // was absent or null.
        e.expenseCategories = list;
    } else if (cats != json.end() && !cats->is_null()) {
        if (error) *error = QStringLiteral("\"expense_categories\" is not a list");
        return std::nullopt;
    }
    const auto creator = json.find("creator");
    // An empty list in place of the creator is no creator.
    if (creator != json.end() && creator->is_object()) {
        auto user = UserModel::fromJson(*creator, error);
        if (!user) return std::nullopt;
        // Copies of an expense share this one creator, which is const so that no copy can change
        // it for the others.
        e.creator = std::make_shared<const UserModel>(*user);
    }
    return e;
}

// Duplicates are kept; without categories the list is empty.
QStringList Expense::categoryNames() const {
    QStringList names;
    if (expenseCategories)
        for (const ExpenseCategory& c : *expenseCategories)
            if (c.name && !c.name->isEmpty()) names.append(*c.name);
    return names;
}

}  // namespace app
