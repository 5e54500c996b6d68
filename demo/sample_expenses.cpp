// The sample shop's expenses for the expenses report: four categories and
// about 40 expenses over the last 30 days (one without a category, one in
// two), filtered by the report's dates and "category_ids".

#include "sample_backend.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QStringList>

namespace demo {

namespace {

using Json = SampleBackend::Json;
using testsupport::CannedResponse;

struct SampleExpenseCategory {
    int id;
    const char* name;
};
const SampleExpenseCategory kSampleExpenseCategories[] = {{1, "Rent"}, {2, "Fuel"}, {3, "Salaries"}, {4, "Utilities"}};
constexpr int kSampleExpenses = 40;

Json sampleExpenseCategory(int index) {
    const auto& c = kSampleExpenseCategories[index];
    return {{"id", c.id}, {"name", c.name}, {"slug", QString::fromLatin1(c.name).toLower().toStdString()}, {"business_id", 1}};
}

// Expense n, n * 18 hours before now: 40 of them cover the last 30 days.
Json sampleExpense(int n, const QDateTime& now) {
    static const char* const kNames[] = {"Shop rent", "Generator fuel", "Staff wages", "Electricity bill", "Water bill",
                                         "Delivery fuel", "Cleaner's pay", "Internet bundle"};
    static const int kCategoryOf[] = {0, 1, 2, 3, 3, 1, 2, 3};
    static const double kAmounts[] = {450000, 85000, 320000, 120000, 45000, 60000, 150000, 75000};
    const int kind = n % 8;
    Json cats = Json::array();
    if (n == 7) {
        // One uncategorised expense.
    } else if (n == 13) {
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
            {"creator", {{"id", 1}, {"name", n % 3 == 0 ? "Sam Okello" : "Grace Auma"}}}};
}

}  // namespace

void SampleBackend::addExpenseRoutes() {
    onSignedIn("POST", "expense_categories/all", [](const Account&, const Request&) {
        Json list = Json::array();
        for (int i = 0; i < int(std::size(kSampleExpenseCategories)); ++i) {
            Json c = sampleExpenseCategory(i);
            c["expenses_count"] = 10;
            list.push_back(c);
        }
        return CannedResponse::json({{"data", list}});
    });
    onSignedIn("GET", "reports/expenses", [](const Account&, const Request& r) {
        const QDate from = QDate::fromString(r.query.queryItemValue("start_date"), Qt::ISODate);
        const QDate to = QDate::fromString(r.query.queryItemValue("end_date"), Qt::ISODate);
        QSet<int> ids;
        for (const QString& id : r.query.queryItemValue("category_ids", QUrl::FullyDecoded).split(',', Qt::SkipEmptyParts)) ids.insert(id.toInt());
        const QDateTime now = QDateTime::currentDateTime();
        Json list = Json::array();
        for (int n = 0; n < kSampleExpenses; ++n) {
            Json e = sampleExpense(n, now);
            const QDate day = QDateTime::fromString(QString::fromStdString(e["created_at"].get<std::string>()), Qt::ISODate).toLocalTime().date();
            if ((from.isValid() && day < from) || (to.isValid() && day > to)) continue;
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

}  // namespace demo
