#pragma once
// What the expense screens decide without a window: amounts as shown, the
// icons chosen by keyword, the 30-minute edit window, the checks and bodies
// of the two forms.

#include "expense_management/models/expense.h"
#include "services_and_utils/amount_input.h"

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class Business;

namespace expenses {

// The whole number nearest the amount (halves away from zero) with commas:
// 1234567.6 gives "1,234,568".
QString formatAmount(double amount);
// The business's currency code; empty without a business, currency or code.
QString businessCurrencyCode(const Business* business);

// The icon of an expense card from its joined category names (Material
// names: "home", "electrical_services", "inventory_2", "people",
// "campaign", "local_shipping", else "receipt").
QString expenseListIconName(const QString& categoryText);
// The icon of a category from its name: the list's rules and then food,
// travel, tax, insurance and repairs; else "category".
QString categoryIconName(const QString& name);

// An expense may be changed while fewer than 30 whole minutes have passed
// since its creation; never when the back end made it, or when its
// creation stamp cannot be read (an unreadable stamp locks it).
bool canEditExpense(const Expense& expense, const QDateTime& now);
// The creation stamp as an instant; none when missing or unreadable.
std::optional<QDateTime> expenseCreatedAt(const Expense& expense);

// The category palette: blue, green, orange, purple, red, teal, indigo,
// pink, amber, cyan; position i takes colour i mod 10.
unsigned paletteColor(int position);
// The eight names the category form offers.
QList<QString> commonCategoryNames();

// The expense form's fields as typed.
struct ExpenseFormInput {
    QString name;
    QString amount;
    QList<int64_t> categoryIds;
    std::optional<int64_t> customOrderId;
};
// The message under the name field, or none.
std::optional<QString> checkExpenseName(const QString& name);
// The amount field's rules: more than 0 in the business's currency.
AmountRules expenseAmountRules(const QString& currencyCode = {});
// The message under the amount field, or none: empty, not a number, or not
// above 0 ("0" and "000" are refused).
std::optional<QString> checkExpenseAmount(const QString& amount, const QString& currencyCode = {});
// The amount field's text of an edited expense: the nearest whole number.
QString amountFieldText(const std::optional<double>& amount);
// The save body in its fixed order: business, name, amount, currency,
// categories, the custom order when chosen, the desk operator, the id when
// editing.
nlohmann::ordered_json expenseBody(const ExpenseFormInput& input, std::optional<int64_t> businessId,
                                   std::optional<int64_t> currencyId, const nlohmann::ordered_json& operatorParams,
                                   std::optional<int64_t> editedId);

// The list of an answer: the body when it is a list, else its "data"
// (empty when absent); none when that is no list.
const nlohmann::ordered_json* answerList(const nlohmann::ordered_json& body);

}  // namespace expenses
}  // namespace app
