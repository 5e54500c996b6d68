#pragma once
// The detailed sales report as the back end sends it, read once leniently:
// the one object the results screen shows and its printout and file print,
// so every printed figure is the figure on screen. A missing key, or one of
// another kind, reads as none; numbers come from numbers or numeric text. A
// row of a list that is no record keeps its place and says so.

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

struct SalesReportAnswer {
    struct Summary {
        double totalSales = 0;
        int64_t totalOrders = 0;
        int64_t successfulOrders = 0;
        int64_t failedOrders = 0;
        double averageOrderValue = 0;
    };
    struct BestPerformer {
        QString employeeName;
        double totalSales = 0;
    };
    struct MostBoughtProduct {
        QString productName;
        int64_t quantitySold = 0;
    };
    struct DailySale {
        QDateTime date;
        double total = 0;
    };
    // A row that does not read keeps its place: its name says so, `unreadable`
    // says why, and its figures are none.
    struct TopProduct {
        QString productName;
        int64_t quantitySold = 0;
        double totalRevenue = 0;
        QString unreadable;
        bool readable() const { return unreadable.isEmpty(); }
    };
    struct EmployeeSales {
        QString employeeName;
        double totalSales = 0;
        int64_t orderCount = 0;
        QString unreadable;
        bool readable() const { return unreadable.isEmpty(); }
    };

    Summary summary;
    std::optional<BestPerformer> bestPerformer;
    std::optional<MostBoughtProduct> mostBoughtProduct;
    QList<DailySale> dailySales;
    // Days of "daily_sales" that could not be read (no object, no date that
    // reads): never drawn on another day, counted here so the screen says so.
    int unreadableDays = 0;
    QList<TopProduct> topProducts;
    QList<EmployeeSales> salesByEmployee;

    bool hasInsights() const { return bestPerformer || mostBoughtProduct; }

    static SalesReportAnswer fromJson(const nlohmann::ordered_json& data);
    // The name an unreadable row shows in place of its own.
    static QString unreadableRowText();
    // A name as shown: text as it is, another value as its text, none "Unknown".
    static QString nameOf(const nlohmann::ordered_json& value);
};

}  // namespace app
