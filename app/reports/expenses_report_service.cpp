/*
 * Fetches the expenses and the category list from the back end and works out the report's figures
 * locally. A filter becomes query parameters, the answer goes through processReportData, and that
 * applies the category filter again before it sums anything. Both fetches report through `done`,
 * once on each path, with `failed` set when the request or the reading of it went wrong. Without a
 * business they call `done` at once with an empty, unfailed answer and send nothing.
 */
#include "reports/expenses_report_service.h"

#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "reports/sales_report_service.h"
#include "services_and_utils/api_response.h"
#include "services_and_utils/answer_reader.h"
#include "services_and_utils/api_service.h"
#include "services_and_utils/date_service.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// For answers the caller has already turned down. If the reader finds no error of its own in the
// answer, the general "unreadable" text is used, so the user still gets a reason.
QString expensesAnswerError(const ApiResponse& r) {
    const AnswerReader read = AnswerReader::record(r);
    return read.ok() ? AnswerReader::unreadableText() : read.errorText();
}

}  // namespace

// Only the calendar day of each end is sent; the time of day is dropped. Categories without an id
// cannot be asked for and are skipped, and "category_ids" is left out rather than sent empty.
QueryPairs ExpensesReportFilter::toQueryParams(int64_t businessId) const {
    QueryPairs q;
    q.append({QStringLiteral("business_id"), QString::number(businessId)});
    q.append({QStringLiteral("start_date"), dateRange.start.date().toString(QStringLiteral("yyyy-MM-dd"))});
    q.append({QStringLiteral("end_date"), dateRange.end.date().toString(QStringLiteral("yyyy-MM-dd"))});
    if (!coversAllCategories()) {
        QStringList ids;
        for (const ExpenseCategory& c : selectedCategories)
            if (c.id) ids.append(QString::number(*c.id));
        if (!ids.isEmpty()) q.append({QStringLiteral("category_ids"), ids.join(QLatin1Char(','))});
    }
    return q;
}

QString ExpensesReportFilter::getCategoryNames() const {
    const auto& t = translation();
    // Nothing ticked covers every category, and reads so.
    if (coversAllCategories()) return t.allCategories();
    // Two ticked categories are still named, as in "Fuel, Rent"; from three on only the number is
    // shown.
    if (selectedCategories.size() > 2) return QString::number(selectedCategories.size()) + QLatin1Char(' ') + t.categoriesSelected();
    QStringList names;
    for (const ExpenseCategory& c : selectedCategories) names.append(c.name.value_or(QStringLiteral("Unknown")));
    return names.join(QStringLiteral(", "));
}

// Accepts a bare list or an object holding it under "expenses" or, failing that, "data". An answer
// without either gives a report of zeros, while a value there that is not a list is an error.
std::optional<ExpensesReportResult> ExpensesReportService::processReportData(const Json& body, const ExpensesReportFilter& filter,
                                                                              QString* error) {
    const Json* list = nullptr;
    // Static because `list` may point at it until the expenses have been read.
    static const Json kEmpty = Json::array();
    if (body.is_array()) {
        list = &body;
    } else if (body.is_object()) {
        // A null value counts as absent, so {"expenses": null, "data": [...]} falls through to
        // "data".
        auto pick = [&body](const char* key) -> const Json* {
            const auto it = body.find(key);
            return it == body.end() || it->is_null() ? nullptr : &*it;
        };
        list = pick("expenses");
        if (!list) list = pick("data");
        if (!list) list = &kEmpty;
    } else {
        list = &kEmpty;
    }
    if (!list->is_array()) {
        if (error) *error = QStringLiteral("the expenses are not a list");
        return std::nullopt;
    }
    QList<Expense> all;
    for (const Json& item : *list) {
        // One unreadable expense fails the whole report, so the totals never silently leave one
        // out.
        auto e = Expense::fromJson(item, error);
        if (!e) return std::nullopt;
        // A total must not count an unreadable amount as nothing.
        if (e->amountUnreadable) {
            if (error) *error = QStringLiteral("\"amount\" is not a number");
            return std::nullopt;
        }
        all.append(*e);
    }

    ExpensesReportResult r;
    if (!filter.coversAllCategories()) {
        QSet<int64_t> ids;
        for (const ExpenseCategory& c : filter.selectedCategories)
            if (c.id) ids.insert(*c.id);
        for (const Expense& e : all) {
            // Expenses without any category pass every filter. With category 4 ticked, an expense
            // in 4 and 9 stays, one in 9 alone goes, and one with no category stays.
            bool keep = !e.expenseCategories || e.expenseCategories->isEmpty();
            if (!keep)
                for (const ExpenseCategory& c : *e.expenseCategories)
                    if (c.id && ids.contains(*c.id)) keep = true;
            if (keep) r.expenses.append(e);
        }
    } else {
        r.expenses = all;
    }

    QList<CategoryExpenseSummary> summaries;
    QHash<QString, int> at;
    // `at` maps a name to its position in `summaries`. The positions hold because the list only
    // grows while counting and is sorted afterwards. Grouping goes by name, so two categories with
    // different ids but the same name share one line.
    auto count = [&](const QString& name, double amount) {
        const auto it = at.constFind(name);
        if (it == at.constEnd()) {
            at.insert(name, int(summaries.size()));
            summaries.append({name, amount, 1});
        } else {
            const CategoryExpenseSummary& old = summaries[*it];
            summaries[*it] = {name, old.totalAmount + amount, old.expenseCount + 1};
        }
    };
    // Sums per local calendar day, keyed by ISO date, which the day series below looks up again. A
    // range from 1 March 00:00 to 3 March 23:59 gives three entries, with 0 for a day without
    // expenses. An invalid start or end leaves the series empty.
    QHash<QString, double> byDay;
    const QString uncategorized = QStringLiteral("Uncategorized");
    for (const Expense& e : r.expenses) {
        const double amount = e.amount.value_or(0);
        // Each expense enters the total once but enters every one of its categories in full: 100
        // under both Fuel and Rent adds 100 to the total and 100 to each summary.
        r.totalAmount += amount;
        if (e.expenseCategories && !e.expenseCategories->isEmpty()) {
            for (const ExpenseCategory& c : *e.expenseCategories) count(c.name.value_or(uncategorized), amount);
        } else {
            count(uncategorized, amount);
        }
        // An expense whose creation time cannot be parsed stays in the totals but belongs to no
        // day.
        if (auto when = DateService::parseToLocal(e.createdAt)) byDay[when->date().toString(Qt::ISODate)] += amount;
    }
    r.expenseCount = int(r.expenses.size());
    r.averageAmount = r.expenseCount > 0 ? r.totalAmount / r.expenseCount : 0;
    // Must come before topCategory is taken from the front. Equal totals keep the order in which
    // their categories first appeared.
    std::stable_sort(summaries.begin(), summaries.end(),
                     [](const CategoryExpenseSummary& a, const CategoryExpenseSummary& b) { return a.totalAmount > b.totalAmount; });
    r.categorySummaries = summaries;
    if (!summaries.isEmpty()) r.topCategory = summaries.first();
    if (!r.expenses.isEmpty()) {
        // The current best gives way unless it is strictly larger, so the later of two equals
        // wins: with 50, 80, 80 it is the last one.
        const Expense* best = &r.expenses.first();
        for (const Expense& e : r.expenses)
            if (!(best->amount.value_or(0) > e.amount.value_or(0))) best = &e;
        r.largestExpense = *best;
    }
    // One entry per calendar day, keeping the start's time of day.
    if (filter.dateRange.start.isValid() && filter.dateRange.end.isValid())
        for (QDateTime day = filter.dateRange.start; day <= filter.dateRange.end; day = day.addDays(1))
            r.dailyExpenses.append({day, byDay.value(day.date().toString(Qt::ISODate), 0)});
    return r;
}

void ExpensesReportService::fetchExpensesReport(QObject* context, std::optional<int64_t> businessId,
                                                const ExpensesReportFilter& filter,
                                                std::function<void(const ExpensesReportFetch&)> done) {
    if (!businessId) {
        done({});
        return;
    }
    const QString path = QStringLiteral("reports/expenses?") + SalesReportService::encodeQuery(filter.toQueryParams(*businessId));
    // `done` and `filter` are captured by value, so the callback does not depend on the caller's
    // references still being alive.
    ApiService(context).get(path, [done, filter](const ApiResponse& r) {
        ExpensesReportFetch out;
        if (!r.succeeded() || !r.hasData()) {
            out.failed = true;
            out.error = expensesAnswerError(r);
            qDebug().noquote() << QStringLiteral("Error fetching expenses report: ") + out.error;
            done(out);
            return;
        }
        QString why;
        out.result = processReportData(r.data(), filter, &why);
        // The exact reason goes to the log only; the caller gets a general text to show.
        if (!out.result) {
            out.failed = true;
            out.error = QStringLiteral("The server's answer could not be read");
            qDebug().noquote() << QStringLiteral("Error fetching expenses report: ") + why;
        }
        done(out);
    });
}

void ExpensesReportService::fetchCategories(QObject* context, std::optional<int64_t> businessId,
                                            std::function<void(const ExpenseCategoriesFetch&)> done) {
    if (!businessId) {
        done({});
        return;
    }
    ApiService(context).post(QStringLiteral("expense_categories/all"), Json{{"business_id", *businessId}},
                             [done](const ApiResponse& r) {
        ExpenseCategoriesFetch out;
        // Calls `done` itself, so each use must leave the callback at once, hence `return
        // fail(...)`. The answer may already hold categories read before the bad one; look at
        // `failed` first.
        auto fail = [&](const QString& error) {
            out.failed = true;
            out.error = error;
            qDebug().noquote() << QStringLiteral("Error fetching expense categories: ") + error;
            done(out);
        };
        if (!r.succeeded() || !r.hasData()) return fail(expensesAnswerError(r));
        const Json& body = r.data();
        const Json* list = &body;
        static const Json kEmpty = Json::array();
        // The list may be the body itself or sit under "data"; a missing or null "data" means no
        // categories, not a failure.
        if (body.is_object()) {
            const auto it = body.find("data");
            list = it == body.end() || it->is_null() ? &kEmpty : &*it;
        }
        if (!list->is_array()) return fail(QStringLiteral("The server's answer could not be read"));
        for (const Json& item : *list) {
            QString why;
            auto c = ExpenseCategory::fromJson(item, &why);
            if (!c) return fail(why);
            if (c->totalSpentUnreadable) return fail(QStringLiteral("\"total_spent\" is not a number"));
            out.categories.append(*c);
        }
        done(out);
    });
}

}  // namespace app
