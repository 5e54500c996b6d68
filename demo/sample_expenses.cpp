// The sample shop's expenses, one book behind the expenses report, the
// expenses screen and the end of day: twelve recent ones and about 40 running
// costs over the last 30 days (one without a category, one in two), which
// the program can add to, change (in their first 30 minutes) and delete.
// The report filters them by its dates and "category_ids"; the screen's
// overview adds them up. Eight categories, two of them the system's, with
// their own paged list and changes.

#include "sample_backend.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace demo {

namespace {

using Json = SampleBackend::Json;
using testsupport::CannedResponse;

// The system flag ends up as a null business_id in the JSON, and that null is what the category
// routes test before they refuse a change or a delete.
struct SampleExpenseCategory {
    int id;
    const char* name;
    bool system;
};
// The report's expenses use the first four.
const SampleExpenseCategory kSampleExpenseCategories[] = {
    {1, "Rent", false},      {2, "Fuel", false},      {3, "Salaries", false},      {4, "Utilities", false},
    {5, "Marketing", false}, {6, "Office Supplies", false}, {7, "Bank Charges", true}, {8, "Stock Purchases", true}};
// At 18 hours apart the last one, n = 39, lies 702 hours back. The book moves them all back 7
// hours more, so the oldest is 709 hours old, about 29.5 days.
constexpr int kSampleExpenses = 40;

// Takes a position in the table, not an id: index 0 gives the category with id 1. The index must
// lie within the table, as nothing checks it here. The slug is derived from the name, so "Bank
// Charges" becomes "bank_charges".
Json sampleExpenseCategory(int index) {
    const auto& c = kSampleExpenseCategories[index];
    return {{"id", c.id},
            {"name", c.name},
            {"slug", QString::fromLatin1(c.name).toLower().replace(' ', '_').toStdString()},
            {"business_id", c.system ? Json(nullptr) : Json(1)}};
}

// Expense n, n * 18 hours before now: 40 of them cover the last 30 days.
Json sampleExpense(int n, const QDateTime& now) {
    static const char* const kNames[] = {"Shop rent", "Generator fuel", "Staff wages", "Electricity bill", "Water bill",
                                         "Delivery fuel", "Cleaner's pay", "Internet bundle"};
    // Positions in kSampleExpenseCategories, not ids. The names, these positions and the amounts
    // are read with the same n % 8, so the three arrays must keep eight entries each in matching
    // order. For n = 13 that is entry 5, "Delivery fuel", with 60000 + 3 * 2500.5 = "67501.50".
    static const int kCategoryOf[] = {0, 1, 2, 3, 3, 1, 2, 3};
    static const double kAmounts[] = {450000, 85000, 320000, 120000, 45000, 60000, 150000, 75000};
    const int kind = n % 8;
    Json cats = Json::array();
    if (n == 7) {
        // One uncategorised expense.
    } else if (n == 13) {
        // Positions 1 and 3 are Fuel and Utilities. The category totals count this expense under
        // both, while the overview counts it under Fuel alone, the first.
        cats.push_back(sampleExpenseCategory(1));
        cats.push_back(sampleExpenseCategory(3));
    } else {
        cats.push_back(sampleExpenseCategory(kCategoryOf[kind]));
    }
    const QDateTime when = now.addSecs(-qint64(n) * 18 * 3600);
    return {{"id", 900 + n},
            {"name", n == 7 ? "Market dues" : kNames[kind]},
            {"amount", QString::number(kAmounts[kind] + (n % 5) * 2500.5, 'f', 2).toStdString()},
            {"expense_categories", cats},
            {"created_at", when.toUTC().toString(Qt::ISODate).toStdString()},
            {"creator", {{"id", 1}, {"name", "Sam Owner"}}}};  // the sample account books them
}

const Json kSampleCurrency = {{"id", 1}, {"name", "Ugandan Shilling"}, {"code", "UGX"}, {"symbol", "USh"}};
// Creating and updating an expense look up a sent custom_order_id here, and an id that isn't in
// this list leaves the expense without an order.
const Json kSampleCustomOrders = Json::array(
    {{{"id", 51}, {"name", "Wedding cake for the Kato family"}, {"status", "ongoing"}, {"business_id", 1}, {"total_worth", 850000}},
     {{"id", 52}, {"name", "School uniforms, St. Mary's"}, {"status", "ongoing"}, {"business_id", 1}, {"total_worth", 2400000}},
     {{"id", 53}, {"name", "Office party catering"}, {"status", "ongoing"}, {"business_id", 1}, {"total_worth", 600000}}});

// Formats the time it is given, not the current one. The result is always UTC in whole seconds,
// and that one shape lets the book sort the stamps as text.
QString isoNow(const QDateTime& at) { return at.toUTC().toString(Qt::ISODate); }

// The expenses the screen lists and changes, newest first, kept while the
// sample back end runs.
class ExpenseBook {
public:
    // Built on the first call, so the ages of the sample expenses count from the first use of the
    // book and not from the start of the program. Callers share this one object, and a change made
    // by one route shows in the next answer of the others.
    static ExpenseBook& get() {
        static ExpenseBook book;
        return book;
    }

    QList<Json> categories;
    // Each expense holds its own copies of its category objects. Totals per category match those
    // copies by id, while the overview groups them by the name in the copy.
    QList<Json> expenses;
    // Starts above the ids in the sample data (900 to 939 and 1001 to 1012), so new expenses can't
    // clash with them. It only counts up, so the id of a deleted expense isn't given out again.
    int nextExpenseId = 2000;
    int nextCategoryId = 100;

    // An unknown id gives a JSON null, which the save step tests for to drop ids that don't exist.
    Json categoryById(int id) const {
        for (const Json& c : categories)
            if (c["id"].get<int>() == id) return c;
        return nullptr;
    }
    // Adds up afresh on each call and writes into copies, so the stored categories never carry
    // totals that could go stale. An expense in two categories counts in full under both: "Posters
    // and flyers" adds 80000 to Marketing and to Office Supplies, which with the printer paper
    // starts at 265000 from 2 expenses. The sum over categories can therefore exceed what was
    // spent.
    Json categoriesWithTotals() const {
        Json list = Json::array();
        for (const Json& c : categories) {
            Json out = c;
            double total = 0;
            int count = 0;
            for (const Json& e : expenses)
                for (const Json& ec : e["expense_categories"])
                    if (ec["id"] == c["id"]) {
                        total += QString::fromStdString(e["amount"].get<std::string>()).toDouble();
                        ++count;
                    }
            out["total_spent"] = total;
            out["expenses_count"] = count;
            list.push_back(out);
        }
        return list;
    }
    // Gives each expense in the book the same set of fields, so that readers can index them
    // without checking. The category ids must exist in the list, because an unknown one would put
    // a null among the expense's categories, where other code reads an "id". An empty id list is
    // fine and makes an uncategorised expense.
    Json expense(int id, const char* name, double amount, QList<int> categoryIds, const QDateTime& at,
                 const Json& creator, bool system = false, const Json& customOrder = nullptr) const {
        Json cats = Json::array();
        for (int c : categoryIds) cats.push_back(categoryById(c));
        Json e{{"id", id},
               {"name", name},
               {"amount", QString::number(amount, 'f', 2).toStdString()},
               {"currency_id", 1},
               {"business_id", 1},
               {"created_by", creator["id"]},
               {"is_system_created", system},
               {"currency", kSampleCurrency},
               {"creator", creator},
               {"expense_categories", cats},
               {"created_at", isoNow(at).toStdString()},
               {"updated_at", isoNow(at).toStdString()},
               {"pos_operator_id", nullptr},
               {"pos_operator_name", nullptr}};
        // Without an order both keys are left out altogether, not set to null.
        if (!customOrder.is_null()) {
            e["custom_order_id"] = customOrder["id"];
            e["custom_order"] = customOrder;
        }
        return e;
    }

private:
    ExpenseBook() {
        // Has to come before the expenses, since expense() copies the category objects out of this
        // list.
        for (int i = 0; i < int(std::size(kSampleExpenseCategories)); ++i) categories.append(sampleExpenseCategory(i));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The shop's expenses are booked by its one account.
        const Json owner{{"id", 1}, {"name", "Sam Owner"}};
        auto ago = [&](int hours) { return now.addSecs(-qint64(hours) * 3600); };
        // The first one is 5 minutes old, so it can be edited for about 25 minutes after the book
        // is built. The next youngest is 5 hours old and already past the limit. The mobile money
        // charges are marked as system-created, which the update and delete routes refuse whatever
        // the age.
        expenses = {
            expense(1012, "Printer paper and toner", 185000, {6}, now.addSecs(-5 * 60), owner),
            expense(1011, "Cake ingredients", 240000, {8}, ago(5), owner, false, kSampleCustomOrders[0]),
            expense(1010, "Generator fuel", 95000, {2}, ago(26), owner),
            expense(1009, "Radio advert, Friday slot", 150000, {5}, ago(50), owner),
            expense(1008, "Mobile money charges", 12500, {7}, ago(60), owner, true),
            expense(1007, "Electricity token", 120000, {4}, ago(75), owner),
            expense(1006, "Water bill", 45000, {4}, ago(98), owner),
            expense(1005, "Staff wages, week 2", 320000, {3}, ago(120), owner),
            expense(1004, "Delivery boda fuel", 60000, {2}, ago(150), owner),
            expense(1003, "Shop rent, this month", 450000, {1}, ago(200), owner),
            expense(1002, "Posters and flyers", 80000, {5, 6}, ago(260), owner),
            expense(1001, "Soda restock", 410000, {8}, ago(300), owner),
        };
        // The month's running costs, behind the report as well as the screen.
        for (int n = 0; n < kSampleExpenses; ++n) {
            // Shifted by 7 hours so that none of the running costs is young enough to be edited.
            const Json e = sampleExpense(n, now.addSecs(-7 * 3600));
            // The record from sampleExpense() has fewer fields than the book needs, such as
            // is_system_created, so it is taken apart and built again through expense().
            QList<int> ids;
            for (const Json& c : e["expense_categories"]) ids.append(c["id"].get<int>());
            const QDateTime at = QDateTime::fromString(QString::fromStdString(e["created_at"].get<std::string>()), Qt::ISODate);
            // Kept in a variable of its own because expense() takes a plain pointer, which must
            // stay valid during the call.
            const std::string name = e["name"].get<std::string>();
            expenses.append(expense(e["id"].get<int>(), name.c_str(), QString::fromStdString(e["amount"].get<std::string>()).toDouble(),
                                    ids, at, e["creator"]));
        }
        // Comparing the stamps as text gives time order because they all have the same UTC format
        // and width. Expenses from the same second keep the order in which they were added.
        std::stable_sort(expenses.begin(), expenses.end(), [](const Json& a, const Json& b) {
            return a["created_at"].get<std::string>() > b["created_at"].get<std::string>();
        });
    }
};

// One page of a list, as the paged lists read it.
Json pageOf(const QList<Json>& all, const Json& body) {
    // Accepts a whole number or a number sent as text. A missing key or another type gives the
    // fallback, but text that isn't a number becomes 0, which the limits below raise to 1. A body
    // that isn't an object finds no keys and gets page 1 of 10 rows.
    auto number = [&](const char* key, int fallback) {
        const auto it = body.find(key);
        if (it == body.end()) return fallback;
        if (it->is_number_integer()) return it->get<int>();
        if (it->is_string()) return QString::fromStdString(it->get<std::string>()).toInt();
        return fallback;
    };
    const int perPage = std::max(1, number("per_page", 10));
    const int page = std::max(1, number("page", 1));
    Json data = Json::array();
    // With the 52 expenses the book starts with and 10 per page, page 6 holds rows 50 and 51, and
    // last_page is (52 + 9) / 10 = 6. A page past the end gives an empty list, and an empty list
    // still reports one page.
    for (int i = (page - 1) * perPage; i < std::min<int>(all.size(), page * perPage); ++i) data.push_back(all[i]);
    const int lastPage = std::max(1, int((all.size() + perPage - 1) / perPage));
    return {{"data", data},
            {"meta", {{"current_page", page}, {"last_page", lastPage}, {"per_page", perPage}, {"total", all.size()}}}};
}

// The book is Sample Shop's: another business has no expenses or categories yet.
bool ofSampleShop(const Json& body) {
    // The id may come as the number 1 or the text "1"; a missing id or a body that isn't an object
    // counts as another business. Reading 64 bits keeps a very large id from being cut down to 1.
    const auto it = body.is_object() ? body.find("business_id") : body.end();
    if (it == body.end()) return false;
    return (it->is_number_integer() && it->get<int64_t>() == 1) || (it->is_string() && it->get<std::string>() == "1");
}

// Missing keys, values that aren't text and bodies that aren't objects all come back as empty
// text, so callers need only the one test for empty.
std::string bodyText(const Json& o, const char* key) {
    if (!o.is_object() || !o.contains(key) || !o[key].is_string()) return {};
    return o[key].get<std::string>();
}

// Also carries the success messages of the delete routes, with status 200.
CannedResponse expenseMessage(const char* text, int status) { return CannedResponse::json({{"message", text}}, status); }

// An expense 1799 seconds old may still be changed, one of 1800 may not. A stamp that can't be
// read counts as too old.
bool withinEditWindow(const Json& e) {
    const QDateTime at = QDateTime::fromString(QString::fromStdString(e["created_at"].get<std::string>()), Qt::ISODate);
    return at.isValid() && at.secsTo(QDateTime::currentDateTimeUtc()) < 30 * 60;
}

}  // namespace

// Goes by the local day, although the stamps are in UTC: at three hours ahead of UTC, an expense
// stamped 22:30 belongs to the next day. The result is a copy, so changing it leaves the book
// alone.
QList<Json> sampleExpensesOn(const QDate& day) {
    QList<Json> out;
    for (const Json& e : ExpenseBook::get().expenses)
        if (QDateTime::fromString(QString::fromStdString(e.value("created_at", std::string())), Qt::ISODate).toLocalTime().date() == day)
            out << e;
    return out;
}

void SampleBackend::addExpenseRoutes() {
    onSignedIn("POST", "expense_categories/all", [](const Account&, const Request& r) {
        return CannedResponse::json({{"data", ofSampleShop(r.json) ? ExpenseBook::get().categoriesWithTotals() : Json::array()}});
    });
    // Registers the screen's routes too, so setting up the expenses takes just the one call.
    addExpenseScreenRoutes();
    onSignedIn("GET", "reports/expenses", [](const Account&, const Request& r) {
        // A missing or unreadable date is invalid and leaves that end of the range open. Both end
        // days are included, measured in local time.
        const QDate from = QDate::fromString(r.query.queryItemValue("start_date"), Qt::ISODate);
        const QDate to = QDate::fromString(r.query.queryItemValue("end_date"), Qt::ISODate);
        QSet<int> ids;
        // Fully decoded so that an encoded comma separates the ids as well.
        for (const QString& id : r.query.queryItemValue("category_ids", QUrl::FullyDecoded).split(',', Qt::SkipEmptyParts)) ids.insert(id.toInt());
        Json list = Json::array();
        // This is a GET request, so the business comes from the query and not from a JSON body as
        // in the other routes.
        const bool shops = r.query.queryItemValue("business_id") == QLatin1String("1");
        for (const Json& e : shops ? ExpenseBook::get().expenses : QList<Json>()) {
            const QDate day = QDateTime::fromString(QString::fromStdString(e["created_at"].get<std::string>()), Qt::ISODate).toLocalTime().date();
            if ((from.isValid() && day < from) || (to.isValid() && day > to)) continue;
            // An expense without categories is listed whichever ids are chosen. One with two
            // categories is listed once if either matches.
            if (!ids.isEmpty() && !e["expense_categories"].empty()) {
                bool hit = false;
                for (const Json& c : e["expense_categories"]) hit = hit || ids.contains(c["id"].get<int>());
                if (!hit) continue;
            }
            list.push_back(e);
        }
        return CannedResponse::json({{"expenses", list}});
    });
}

std::string sampleChartColour(int index) {
    static const char* const kColours[] = {"#2196F3", "#4CAF50", "#FF9800", "#9C27B0", "#F44336",
                                           "#009688", "#795548", "#607D8B", "#E91E63"};
    // The index is the place in the overview's ranking, so a colour belongs to a rank and not to a
    // category. The tenth entry, index 9, is the first to get a computed hue: 9 * 137.508 modulo
    // 360 is about 157.
    if (index >= 0 && index < int(std::size(kColours))) return kColours[index];
    // Past the fixed ones, hues a golden angle apart: no two slices alike.
    return QColor::fromHsv(int(std::fmod(index * 137.508, 360.0)), 170, 200).name().toUpper().toStdString();
}

void SampleBackend::addExpenseScreenRoutes() {
    // The overview adds up the book's expenses, those made in the program too.
    onSignedIn("POST", "expense_overview/stats", [](const Account&, const Request& r) {
        static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        const QDate today = QDate::currentDate();
        // dayOfWeek() is 1 for Monday, so on a Wednesday this goes back 1 - 3 = -2 days to the
        // Monday.
        const QDate weekStart = today.addDays(1 - today.dayOfWeek()), monthStart(today.year(), today.month(), 1);
        const QDate lastMonthStart = monthStart.addMonths(-1);
        double onDay = 0, week = 0, month = 0, lastMonth = 0, year = 0, all = 0;
        QList<double> byMonth(12, 0.0);  // the last twelve months, oldest first
        // Name, then total and number of expenses.
        QList<QPair<QString, QPair<double, int>>> byCategory;
        for (const Json& e : ofSampleShop(r.json) ? ExpenseBook::get().expenses : QList<Json>()) {
            const double amount = QString::fromStdString(e.value("amount", std::string("0"))).toDouble();
            const QDate day = QDateTime::fromString(QString::fromStdString(e.value("created_at", std::string())), Qt::ISODate)
                                  .toLocalTime().date();
            onDay += day == today ? amount : 0;
            week += day >= weekStart && day <= today ? amount : 0;
            month += day >= monthStart && day <= today ? amount : 0;
            lastMonth += day >= lastMonthStart && day < monthStart ? amount : 0;
            year += day.year() == today.year() ? amount : 0;
            // Whole calendar months between the two dates, across years: seen from February, an
            // expense of last December gives 12 + 2 - 12 = 2 and goes into slot 9. Slot 11 is the
            // current month.
            const int back = (today.year() - day.year()) * 12 + today.month() - day.month();
            if (back >= 0 && back < 12) byMonth[11 - back] += amount;
            all += amount;
            const Json& cats = e.value("expense_categories", Json::array());
            // Only the first category counts here, unlike in categoriesWithTotals(), so that each
            // amount is added once and the shares refer to the true sum.
            const QString name = cats.is_array() && !cats.empty() ? QString::fromStdString(cats[0].value("name", std::string()))
                                                                   : QStringLiteral("Other");
            auto it = std::find_if(byCategory.begin(), byCategory.end(), [&](const auto& c) { return c.first == name; });
            if (it == byCategory.end()) {
                byCategory.append({name, {amount, 1}});
            } else {
                it->second.first += amount;
                it->second.second += 1;
            }
        }
        // The order decides both the ranking and the colours, so it must be settled before the
        // loop below.
        std::sort(byCategory.begin(), byCategory.end(), [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
        Json trend = Json::array();
        // month() counts from 1 and the names from 0, so i = 0 lands on the month after the
        // current one, a year back. In March that is index 3, "Apr", and i = 11 gives 14 % 12 = 2,
        // "Mar".
        for (int i = 0; i < 12; ++i) trend.push_back({{"month", kMonths[(today.month() + i) % 12]}, {"total", byMonth[i]}});
        Json categories = Json::array(), top = Json::array();
        for (int i = 0; i < byCategory.size(); ++i) {
            const auto& [name, figures] = byCategory[i];
            // Rounded to one decimal: a third gives 333 and then 33.3. With nothing spent the
            // share is 0 and there is no division by zero.
            const double share = all > 0 ? std::round(figures.first / all * 1000) / 10 : 0;
            categories.push_back({{"name", name.toStdString()}, {"total", figures.first}, {"percentage", share},
                                  {"color", sampleChartColour(i)}});
            top.push_back({{"name", name.toStdString()}, {"total", figures.first}, {"expense_count", figures.second}});
        }
        return CannedResponse::json({{"summary", {{"today", onDay}, {"this_week", week}, {"this_month", month},
                                                  {"last_month", lastMonth}, {"this_year", year}}},
                                     {"categories", categories},
                                     {"monthly_trend", trend},
                                     {"top_categories", top}});
    });
    onSignedIn("POST", "expenses/list", [](const Account&, const Request& r) {
        return CannedResponse::json(pageOf(ofSampleShop(r.json) ? ExpenseBook::get().expenses : QList<Json>(), r.json));
    });
    // Creating and changing read the form's body; the 30-minute rule holds
    // here as well as on the screen.
    auto save = [](const Account& a, const Request& r, bool create) {
        ExpenseBook& book = ExpenseBook::get();
        const std::string name = bodyText(r.json, "name");
        // The amount must be a JSON number; text such as "500" counts as 0 and is refused.
        const double amount = r.json.contains("amount") && r.json["amount"].is_number() ? r.json["amount"].get<double>() : 0;
        if (name.empty() || amount <= 0) return expenseMessage("The name and an amount above 0 are required", 422);
        // Unknown ids are dropped quietly, and the request fails only if none is left. The order
        // sent is kept, which matters because the overview counts an expense under its first
        // category.
        QList<int> ids;
        if (r.json.contains("category_ids") && r.json["category_ids"].is_array())
            for (const Json& id : r.json["category_ids"])
                if (id.is_number_integer() && !book.categoryById(id.get<int>()).is_null()) ids.append(id.get<int>());
        if (ids.isEmpty()) return expenseMessage("Choose at least one category", 422);
        Json order = nullptr;
        if (r.json.contains("custom_order_id") && r.json["custom_order_id"].is_number_integer())
            for (const Json& o : kSampleCustomOrders)
                if (o["id"] == r.json["custom_order_id"]) order = o;
        // Used for new expenses only; an update keeps the creator already on record.
        Json creator{{"id", a.id}, {"name", a.name.toStdString()}};
        if (create) {
            Json e = book.expense(book.nextExpenseId++, name.c_str(), amount, ids, QDateTime::currentDateTimeUtc(), creator,
                                  false, order);
            if (r.json.contains("pos_operator_id")) {
                e["pos_operator_id"] = r.json["pos_operator_id"];
                e["pos_operator_name"] = "Till operator";
            }
            // The newest goes to the front, which keeps the list in order without sorting it
            // again.
            book.expenses.prepend(e);
            return CannedResponse::json({{"message", "Expense created"}, {"data", e}});
        }
        for (Json& e : book.expenses) {
            // Compares JSON values, so an id sent as text doesn't match the stored number and ends
            // in the 404 below.
            if (!r.json.contains("id") || e["id"] != r.json["id"]) continue;
            // Tested before the age, so an old system expense is answered with 403 and not with
            // the time limit.
            if (e["is_system_created"].get<bool>()) return expenseMessage("System expenses cannot be changed", 403);
            if (!withinEditWindow(e)) return expenseMessage("This expense can no longer be edited", 422);
            // Keeps the first created_at, so an edit doesn't start another 30 minutes and the
            // expense stays at its right place in the list.
            Json changed = book.expense(e["id"].get<int>(), name.c_str(), amount, ids,
                                        QDateTime::fromString(QString::fromStdString(e["created_at"].get<std::string>()), Qt::ISODate),
                                        e["creator"], false, order);
            // expense() sets this to the creation time, so the time of the change has to be put in
            // afterwards.
            changed["updated_at"] = isoNow(QDateTime::currentDateTimeUtc()).toStdString();
            e = changed;
            return CannedResponse::json({{"message", "Expense updated"}, {"data", e}});
        }
        return expenseMessage("Expense not found", 404);
    };
    // The lambda is copied into each route because the handlers run after this function has
    // returned.
    onSignedIn("POST", "expenses/create", [save](const Account& a, const Request& r) { return save(a, r, true); });
    onSignedIn("POST", "expenses/update", [save](const Account& a, const Request& r) { return save(a, r, false); });
    onSignedIn("POST", "expenses/delete", [](const Account&, const Request& r) {
        // Must be a reference, or the removal would only touch a copy. The loop returns straight
        // after removing, so the shifted positions don't matter.
        auto& list = ExpenseBook::get().expenses;
        for (int i = 0; i < list.size(); ++i) {
            if (!r.json.contains("id") || list[i]["id"] != r.json["id"]) continue;
            if (list[i]["is_system_created"].get<bool>()) return expenseMessage("System expenses cannot be deleted", 403);
            if (!withinEditWindow(list[i])) return expenseMessage("This expense can no longer be deleted", 422);
            list.removeAt(i);
            return expenseMessage("Expense deleted", 200);
        }
        return expenseMessage("Expense not found", 404);
    });
    onSignedIn("POST", "expense_categories/list", [](const Account&, const Request& r) {
        QList<Json> all;
        // pageOf() takes a QList, so the JSON array is copied over item by item.
        if (ofSampleShop(r.json))
            for (const Json& c : ExpenseBook::get().categoriesWithTotals()) all.append(c);
        return CannedResponse::json(pageOf(all, r.json));
    });
    onSignedIn("POST", "expense_categories/create", [](const Account&, const Request& r) {
        ExpenseBook& book = ExpenseBook::get();
        // Trimmed first, so a name of nothing but spaces is refused.
        const QString name = QString::fromStdString(bodyText(r.json, "name")).trimmed();
        if (name.isEmpty()) return expenseMessage("The name is required", 422);
        // A business_id that isn't null marks the category as the shop's own, which lets it be
        // renamed and deleted later.
        Json c{{"id", book.nextCategoryId++}, {"name", name.toStdString()},
               {"slug", name.toLower().replace(' ', '_').toStdString()}, {"business_id", 1}};
        book.categories.append(c);
        return CannedResponse::json({{"message", "Category created"}, {"data", c}});
    });
    onSignedIn("POST", "expense_categories/update", [](const Account&, const Request& r) {
        const QString name = QString::fromStdString(bodyText(r.json, "name")).trimmed();
        if (name.isEmpty()) return expenseMessage("The name is required", 422);
        for (Json& c : ExpenseBook::get().categories) {
            if (!r.json.contains("id") || c["id"] != r.json["id"]) continue;
            if (c["business_id"].is_null()) return expenseMessage("System categories cannot be changed", 403);
            // Changes the entry in the book's list; expenses pick up the new name when they are
            // next saved with this category.
            c["name"] = name.toStdString();
            return CannedResponse::json({{"message", "Category updated"}, {"data", c}});
        }
        return expenseMessage("Category not found", 404);
    });
    onSignedIn("POST", "expense_categories/delete", [](const Account&, const Request& r) {
        auto& list = ExpenseBook::get().categories;
        for (int i = 0; i < list.size(); ++i) {
            if (!r.json.contains("id") || list[i]["id"] != r.json["id"]) continue;
            if (list[i]["business_id"].is_null()) return expenseMessage("System categories cannot be deleted", 403);
            // Expenses already booked keep their copy of the category, but saving an expense no
            // longer accepts its id.
            list.removeAt(i);
            return expenseMessage("Category deleted", 200);
        }
        return expenseMessage("Category not found", 404);
    });
}

}  // namespace demo
