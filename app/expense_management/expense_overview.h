#pragma once
// The statistics of the expenses overview as the back end sends them
// ("expense_overview/stats"), read leniently, with the figures the overview
// derives from them: the month's change, the value-axis labels and the
// category colours.

#include <nlohmann/json_fwd.hpp>

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace app {

struct ExpenseOverviewStats {
    struct Category {
        QString name;
        double total = 0;
        std::optional<double> percentage;  // none: no slice label
        QString color;                     // as sent
    };
    struct TrendPoint {
        QString month;
        double total = 0;
    };
    struct TopCategory {
        QString name;
        double total = 0;
        int64_t expenseCount = 0;
    };
    double today = 0;
    double thisWeek = 0;
    double thisMonth = 0;
    double lastMonth = 0;
    double thisYear = 0;
    QList<Category> categories;
    QList<TrendPoint> monthlyTrend;
    QList<TopCategory> topCategories;

    // None when the answer is no object.
    static std::optional<ExpenseOverviewStats> fromJson(const nlohmann::ordered_json& json);
    bool hasNoLists() const { return categories.isEmpty() && monthlyTrend.isEmpty() && topCategories.isEmpty(); }
};

namespace expenses {

// Missing or null 0; a number its value; else its text as a real, 0 when
// that fails.
double overviewAmount(const nlohmann::ordered_json& value);

// The chip of "This Month": none unless last month is above 0.
struct MonthChange {
    QString text;  // "+20.0% vs last month"
    bool rose = false;  // 0 or more: red; below 0: green
};
std::optional<MonthChange> monthChange(double thisMonth, double lastMonth);

// 2,500,000 gives "2.5M", 1,500 gives "2K", 999,999 "1000K", 999 "999".
QString axisLabel(double value);
// "#RRGGBB" opaque, "#AARRGGBB" with its alpha ("#F00" is transparent: its
// alpha bits are 0); no "#" or unreadable: brand green.
QColor sliceColor(const QString& color);

}  // namespace expenses

// One load of the statistics at a time: a reload drops the answer of the
// load it replaces.
class ExpenseOverviewLoader : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const std::optional<ExpenseOverviewStats>&)>;
    explicit ExpenseOverviewLoader(QObject* parent = nullptr) : QObject(parent) {}
    // POST "expense_overview/stats" with {"business_id"}; a status other
    // than 200 or a body that is no object ends as none.
    void load(std::optional<int64_t> businessId, Done done);
    int generation() const { return generation_; }

private:
    int generation_ = 0;
};

}  // namespace app
