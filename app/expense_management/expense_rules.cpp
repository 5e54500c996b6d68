/*
 * Holds the rules for showing, checking and sending expenses as free functions without changing
 * state. Icon names come from ordered tables of word fragments, and editing is allowed by the age
 * of the expense. The check functions return none for valid input and otherwise the message to
 * show. They belong before expenseBody, which builds the request without reporting errors, and
 * answerList finds the list in a reply.
 */
#include "expense_management/expense_rules.h"

#include "services_and_utils/money_text.h"

#include "business/business.h"
#include "language/locale_controller.h"
#include "services_and_utils/date_service.h"
#include "services_and_utils/text_service.h"

#include <nlohmann/json.hpp>

#include <QTimeZone>

#include <cmath>

namespace app::expenses {

namespace {

using Json = nlohmann::ordered_json;

struct ExpenseIconRule {
    QList<const char*> fragments;
    const char* icon;
};

// The rules the list and the categories share, in testing order.
const QList<ExpenseIconRule>& sharedIconRules() {
    // The first rule that hits wins, so the order matters: "Office electricity" gets the icon for
    // "electric" because that rule stands before "office". Fragments match anywhere in the text
    // and must be lower case, as the text is lowered before the search.
    static const QList<ExpenseIconRule> rules{
        {{"rent"}, "home"},
        {{"utilit", "electric", "water", "internet"}, "electrical_services"},
        {{"suppli", "office"}, "inventory_2"},
        {{"salar", "wage"}, "people"},
        {{"market", "ad"}, "campaign"},
        {{"transport", "fuel"}, "local_shipping"},
    };
    return rules;
}

// Asked only for categories, and only after the shared rules have missed. "Car insurance"
// therefore gives "security" as a category but "receipt" in the expense list.
const QList<ExpenseIconRule>& categoryOnlyIconRules() {
    static const QList<ExpenseIconRule> rules{
        {{"food", "meal"}, "restaurant"},
        {{"travel"}, "flight"},
        {{"tax"}, "account_balance"},
        {{"insurance"}, "security"},
        {{"maintenance", "repair"}, "build"},
    };
    return rules;
}

// Expects text that is already lower case. None leaves the fallback icon to the caller.
std::optional<QString> iconRuleHit(const QString& lowered, const QList<ExpenseIconRule>& rules) {
    for (const ExpenseIconRule& r : rules)
        for (const char* f : r.fragments)
            if (lowered.contains(QLatin1String(f))) return QString::fromLatin1(r.icon);
    return std::nullopt;
}

}  // namespace

QString formatAmount(double amount) {
    return MoneyText::figure(amount);
}

QString businessCurrencyCode(const Business* business) {
    return MoneyText::currencyOf(business);
}

QString expenseListIconName(const QString& categoryText) {
    return iconRuleHit(categoryText.toLower(), sharedIconRules()).value_or(QStringLiteral("receipt"));
}

QString categoryIconName(const QString& name) {
    const QString lowered = name.toLower();
    if (auto hit = iconRuleHit(lowered, sharedIconRules())) return *hit;
    return iconRuleHit(lowered, categoryOnlyIconRules()).value_or(QStringLiteral("category"));
}

std::optional<QDateTime> expenseCreatedAt(const Expense& expense) {
    if (!expense.createdAt) return std::nullopt;
    auto at = DateService().convertStringToDateTime(*expense.createdAt);
    // A missing, unreadable or invalid time all give none, so callers have one case to handle.
    if (!at || !at->isValid()) return std::nullopt;
    return at;
}

bool canEditExpense(const Expense& expense, const QDateTime& now) {
    // Comes before the time check, so such an expense is locked however new it is.
    if (expense.isSystemCreated) return false;
    const auto created = expenseCreatedAt(expense);
    // Without a usable creation time the age is unknown, and editing is refused.
    if (!created) return false;
    // Whole minutes, cut toward zero: 29:59 is 29, a future stamp is editable.
    const qint64 ms = created->msecsTo(now);
    const qint64 minutes = ms / 60000;
    // At exactly 30:00 the quotient is 30 and editing ends.
    return minutes < 30;
}

unsigned paletteColor(int position) {
    static const unsigned kPalette[] = {0xFF2196F3, 0xFF4CAF50, 0xFFFF9800, 0xFF9C27B0, 0xFFF44336,
                                        0xFF009688, 0xFF3F51B5, 0xFFE91E63, 0xFFFFC107, 0xFF00BCD4};
    const int n = int(std::size(kPalette));
    // The remainder keeps the sign in C++, so adding n and reducing again brings negative
    // positions into range: -1 gives 9, the last colour, and 12 gives 2.
    return kPalette[((position % n) + n) % n];
}

// Each name hits a rule in categoryIconName, "Supplies" through "suppli" for instance. Changing a
// name or a fragment can drop it to the fallback icon.
QList<QString> commonCategoryNames() {
    return {QStringLiteral("Rent"),      QStringLiteral("Utilities"), QStringLiteral("Salaries"),
            QStringLiteral("Marketing"), QStringLiteral("Supplies"),  QStringLiteral("Transport"),
            QStringLiteral("Insurance"), QStringLiteral("Maintenance")};
}

std::optional<QString> checkExpenseName(const QString& name) {
    // A name of nothing but spaces counts as empty, matching expenseBody, which sends the name
    // trimmed.
    if (name.trimmed().isEmpty()) return translation().expenseNameRequired();
    return std::nullopt;
}

AmountRules expenseAmountRules(const QString& currencyCode) {
    return AmountRules::money(currencyCode).positive().saying(translation().amountRequired(), translation().enterValidAmount());
}

std::optional<QString> checkExpenseAmount(const QString& amount, const QString& currencyCode) {
    const AmountReading r = readAmount(amount, expenseAmountRules(currencyCode));
    if (r.ok()) return std::nullopt;
    return r.problem;
}

// Whole figures only: 1499.5 fills the field with "1500". None, NaN and infinity leave it blank.
QString amountFieldText(const std::optional<double>& amount) {
    if (!amount || !std::isfinite(*amount)) return {};
    return QString::number(std::round(*amount), 'f', 0);
}

// An amount that cannot be read goes out as 0 without an error, so the input must have passed its
// checks first.
Json expenseBody(const ExpenseFormInput& input, std::optional<int64_t> businessId, std::optional<int64_t> currencyId,
                 const Json& operatorParams, std::optional<int64_t> editedId) {
    // Read as the field read it (checked before any save).
    const double amount = readAmount(input.amount, AmountRules::quantity(3)).value.value_or(0);
    // Starts as a list so that no categories are sent as [] and not as null.
    Json ids = Json::array();
    for (int64_t id : input.categoryIds) ids.push_back(id);
    // Business and currency keys are always present, with null for a missing id, while the custom
    // order's key is left out when there is none.
    Json body{{"business_id", businessId ? Json(*businessId) : Json(nullptr)},
              {"name", input.name.trimmed().toStdString()},
              {"amount", amount},
              {"currency_id", currencyId ? Json(*currencyId) : Json(nullptr)},
              {"category_ids", ids}};
    if (input.customOrderId) body["custom_order_id"] = *input.customOrderId;
    // These entries replace body fields of the same name. The edited id is written after them, so
    // they cannot overwrite it.
    if (operatorParams.is_object())
        for (auto it = operatorParams.begin(); it != operatorParams.end(); ++it) body[it.key()] = it.value();
    if (editedId) body["id"] = *editedId;
    return body;
}

// Accepts a bare list or an object with the list under "data". An object without data gives an
// empty list; null is kept for an answer of the wrong shape. The result may point into body, so it
// is valid only while body lives unchanged.
const Json* answerList(const Json& body) {
    static const Json kEmpty = Json::array();
    if (body.is_array()) return &body;
    if (!body.is_object()) return nullptr;
    const auto it = body.find("data");
    if (it == body.end() || it->is_null()) return &kEmpty;
    return it->is_array() ? &*it : nullptr;
}

}  // namespace app::expenses
