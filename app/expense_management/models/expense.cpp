/*
 * Reads an expense and its categories from back-end JSON, writes their plain keys back and derives
 * the names that screens show. The small readers below forgive bad scalars: a value that is
 * absent, null or of the wrong kind becomes none. Wrong structure is not forgiven: a record that
 * is no object, categories that are no list, or a nested record its reader refuses makes fromJson
 * return none for the whole expense. Nested records are left out by toJson, so reading its output
 * again gives an expense without currency, creator, categories or custom order.
 */
#include "expense_management/models/expense.h"

#include "services_and_utils/money_text.h"

#include <nlohmann/json.hpp>

#include <QStringList>

#include <cmath>

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// Folds an absent key and a null value into one answer, so the readers below need a single check.
// The pointer leads into the given JSON and must not outlive it.
const Json* expensePresent(const Json& json, const char* key) {
    const auto it = json.find(key);
    return it == json.end() || it->is_null() ? nullptr : &*it;
}

// Texts as they come; a number under a text key keeps its digits.
std::optional<QString> expenseText(const Json& json, const char* key) {
    const Json* v = expensePresent(json, key);
    if (!v) return std::nullopt;
    if (v->is_string()) return QString::fromStdString(v->get<std::string>());
    // Whole numbers are tested before numbers in general, because the real branch prints six
    // significant digits: 1234567 would come out there as "1.23457e+06".
    if (v->is_number_integer()) return QString::number(v->get<int64_t>());
    if (v->is_number()) return QString::number(v->get<double>());
    if (v->is_boolean()) return v->get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    // A list or an object under a text key counts as no text, and no error is raised.
    return std::nullopt;
}

// The value's text read as a decimal integer: 42 and " 42 " give 42; a real
// such as 12.0 gives none, as its text "12.0" is no integer.
std::optional<int64_t> expenseInt(const Json& json, const char* key) {
    const Json* v = expensePresent(json, key);
    if (!v) return std::nullopt;
    if (v->is_number_integer()) return v->get<int64_t>();
    if (!v->is_string()) return std::nullopt;
    // The conversion clears `ok` for an empty text, for trailing letters and for a number beyond
    // 64 bits, so "", "12a" and "99999999999999999999" give none.
    bool ok = false;
    const qlonglong n = QString::fromStdString(v->get<std::string>()).trimmed().toLongLong(&ok);
    return ok ? std::optional<int64_t>(n) : std::nullopt;
}

// The value's text read as a real; `unreadable` tells a present value that
// is no number from an absent one.
std::optional<double> expenseReal(const Json& json, const char* key, bool* unreadable) {
    const Json* v = expensePresent(json, key);
    // The flag is raised further down but not lowered anywhere here, so the caller must pass one
    // that starts as false, as the members of the records do.
    if (!v) return std::nullopt;
    if (v->is_number()) return v->get<double>();
    if (v->is_string()) {
        bool ok = false;
        const double d = QString::fromStdString(v->get<std::string>()).trimmed().toDouble(&ok);
        // Qt also reads "inf" and "nan" as numbers; these fall through and are marked unreadable,
        // like "" or "abc". " 12.50 " gives 12.5.
        if (ok && std::isfinite(d)) return d;
    }
    *unreadable = true;
    return std::nullopt;
}

// true, 1 (also 1.0) and the text "1"; nothing else.
bool expenseSystemFlag(const Json& json) {
    const Json* v = expensePresent(json, "is_system_created");
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() == 1.0;
    // The text is compared exactly and untrimmed, so " 1" and "true" as texts both mean false.
    if (v->is_string()) return QString::fromStdString(v->get<std::string>()) == QLatin1String("1");
    return false;
}

// A nested record: an object goes to its reader (whose failure fails the
// expense); anything else, an empty list in place of an object included,
// is no record.
template <typename T>
bool expenseNested(const Json& json, const char* key, std::shared_ptr<const T>* out, QString* error) {
    // The result tells whether reading may go on, not whether a record was found: true with `*out`
    // left null means none was there, false means the record's own reader refused it and had the
    // chance to fill `error`.
    const Json* v = expensePresent(json, key);
    if (!v || !v->is_object()) return true;
    auto record = T::fromJson(*v, error);
    if (!record) return false;
    *out = std::make_shared<const T>(*record);
    return true;
}

// Both branches are made Json so that the conditional has one type; an empty optional becomes an
// explicit null and the key stays in the output.
template <typename T>
Json expenseOrNull(const std::optional<T>& v) {
    return v ? Json(*v) : Json(nullptr);
}

// Being no template, this overload is preferred for texts, which must become UTF-8 std::string
// before the JSON library can take them.
Json expenseOrNull(const std::optional<QString>& v) { return v ? Json(v->toStdString()) : Json(nullptr); }

}  // namespace

// Refuses nothing but a value that is no object; missing or odd fields merely stay empty.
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
    // A total such as "n/a" leaves totalSpent empty and raises the flag, while a missing total
    // leaves both as they were.
    c.totalSpent = expenseReal(json, "total_spent", &c.totalSpentUnreadable);
    c.expensesCount = expenseInt(json, "expenses_count");
    c.createdAt = expenseText(json, "created_at");
    c.updatedAt = expenseText(json, "updated_at");
    return c;
}

Json ExpenseCategory::toJson() const {
    // A braced list of pairs that start with a text becomes a JSON object, and the ordered type
    // keeps the keys as written here.
    return Json{{"id", expenseOrNull(id)},
                {"name", expenseOrNull(name)},
                {"slug", expenseOrNull(slug)},
                {"business_id", expenseOrNull(businessId)},
                {"total_spent", expenseOrNull(totalSpent)},
                {"expenses_count", expenseOrNull(expensesCount)},
                {"created_at", expenseOrNull(createdAt)},
                {"updated_at", expenseOrNull(updatedAt)}};
}

// Fields are filled one by one into a local value, so a failure halfway gives the caller none and
// not a half-read expense.
std::optional<Expense> Expense::fromJson(const Json& json, QString* error) {
    if (!json.is_object()) {
        if (error) *error = QStringLiteral("an expense is not an object");
        return std::nullopt;
    }
    Expense e;
    e.id = expenseInt(json, "id");
    e.name = expenseText(json, "name");
    e.amount = expenseReal(json, "amount", &e.amountUnreadable);
    e.currencyId = expenseInt(json, "currency_id");
    e.businessId = expenseInt(json, "business_id");
    e.createdBy = expenseInt(json, "created_by");
    e.isSystemCreated = expenseSystemFlag(json);
    if (!expenseNested(json, "currency", &e.currency, error)) return std::nullopt;
    if (!expenseNested(json, "creator", &e.creator, error)) return std::nullopt;
    // Absent or null leaves the list itself none, while [] gives a list that is present and empty.
    if (const Json* cats = expensePresent(json, "expense_categories")) {
        if (!cats->is_array()) {
            if (error) *error = QStringLiteral("\"expense_categories\" is not a list");
            return std::nullopt;
        }
        QList<ExpenseCategory> list;
        // One refused category refuses the expense, so a shortened category list cannot pass for
        // the full one.
        for (const Json& c : *cats) {
            auto category = ExpenseCategory::fromJson(c, error);
            if (!category) return std::nullopt;
            list.append(*category);
        }
        e.expenseCategories = list;
    }
    e.createdAt = expenseText(json, "created_at");
    e.updatedAt = expenseText(json, "updated_at");
    e.posOperatorId = expenseInt(json, "pos_operator_id");
    e.posOperatorName = expenseText(json, "pos_operator_name");
    // "custom_order_id" alone is no link: only the nested order is.
    if (!expenseNested(json, "custom_order", &e.customOrder, error)) return std::nullopt;
    return e;
}

Json Expense::toJson() const {
    // An amount that was unreadable is written as null, the same as one that was missing.
    return Json{{"id", expenseOrNull(id)},
                {"name", expenseOrNull(name)},
                {"amount", expenseOrNull(amount)},
                {"currency_id", expenseOrNull(currencyId)},
                {"business_id", expenseOrNull(businessId)},
                {"created_by", expenseOrNull(createdBy)},
                {"created_at", expenseOrNull(createdAt)},
                {"updated_at", expenseOrNull(updatedAt)},
                {"pos_operator_id", expenseOrNull(posOperatorId)},
                {"pos_operator_name", expenseOrNull(posOperatorName)}};
}

QString Expense::effectiveCreatorName() const {
    // An empty operator name is treated like a missing one and falls through to the creator.
    if (posOperatorName && !posOperatorName->isEmpty()) return *posOperatorName;
    if (creator) return creator->name;
    return QStringLiteral("Unknown");
}

// Use this where blanks would disturb; the joined form below keeps a place for unnamed categories.
QStringList Expense::categoryNames() const {
    QStringList names;
    if (expenseCategories)
        for (const ExpenseCategory& c : *expenseCategories)
            if (c.name && !c.name->isEmpty()) names.append(*c.name);
    return names;
}

// Categories named "Rent", nothing and "Tax" give "Rent, , Tax" here, but two names in
// categoryNames.
QString Expense::joinedCategoryNames() const {
    QStringList names;
    if (expenseCategories)
        for (const ExpenseCategory& c : *expenseCategories) names.append(c.name.value_or(QString()));
    return names.join(QStringLiteral(", "));
}

QString Expense::currencyCode() const {
    return MoneyText::currency(currency.get(), nullptr);
}

}  // namespace app
