#pragma once
// One business day as the back end reports it, read once into plain records
// that the report screen and its cards only read; and this computer's choice
// of the report's sections. Numbers are read leniently (an unreadable number
// is 0); a text field of another kind, or a list element that is not an
// object, fails the whole reading.

#include "order/models/order_model.h"
#include "stock_transfer/models/stock_transfer.h"

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

// The three figures split by payment method, and the five methods.
enum class EODOrderGroup { completed, newPending, debtsCollected };
enum class EODPaymentMethod { cash, mobileMoney, bank, entityWallet, externalPayment };

class EODSummaryStats {
public:
    int64_t completedCount = 0;
    double totalRevenue = 0;
    double averageOrderValue = 0;
    int64_t newPendingTodayCount = 0;
    double newPendingTodayAmount = 0;
    int64_t debtsCollectedCount = 0;
    double debtsCollectedAmount = 0;
    int64_t debtsLostCount = 0;
    double debtsLostAmount = 0;

    int64_t completedByCashCount = 0;
    double completedByCashAmount = 0;
    int64_t completedByMobileMoneyCount = 0;
    double completedByMobileMoneyAmount = 0;
    int64_t completedByBankCount = 0;
    double completedByBankAmount = 0;
    int64_t completedByEntityWalletCount = 0;
    double completedByEntityWalletAmount = 0;
    int64_t completedByExternalPaymentCount = 0;
    double completedByExternalPaymentAmount = 0;
    int64_t newPendingByCashCount = 0;
    double newPendingByCashAmount = 0;
    int64_t newPendingByMobileMoneyCount = 0;
    double newPendingByMobileMoneyAmount = 0;
    int64_t newPendingByBankCount = 0;
    double newPendingByBankAmount = 0;
    int64_t newPendingByEntityWalletCount = 0;
    double newPendingByEntityWalletAmount = 0;
    int64_t newPendingByExternalPaymentCount = 0;
    double newPendingByExternalPaymentAmount = 0;
    int64_t debtsCollectedByCashCount = 0;
    double debtsCollectedByCashAmount = 0;
    int64_t debtsCollectedByMobileMoneyCount = 0;
    double debtsCollectedByMobileMoneyAmount = 0;
    int64_t debtsCollectedByBankCount = 0;
    double debtsCollectedByBankAmount = 0;
    int64_t debtsCollectedByEntityWalletCount = 0;
    double debtsCollectedByEntityWalletAmount = 0;
    int64_t debtsCollectedByExternalPaymentCount = 0;
    double debtsCollectedByExternalPaymentAmount = 0;

    static std::optional<EODSummaryStats> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // The count and amount of one group paid with one method.
    int64_t countBy(EODOrderGroup group, EODPaymentMethod method) const;
    double amountBy(EODOrderGroup group, EODPaymentMethod method) const;
};

class EODTopProduct {
public:
    std::optional<int64_t> productId;
    QString name = QStringLiteral("Unknown");
    int64_t quantitySold = 0;
    double totalRevenue = 0;
    std::optional<double> costPrice;  // the unit cost; present means cost data
    std::optional<double> marginPercent;

    static std::optional<EODTopProduct> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    bool hasCostData() const { return costPrice.has_value(); }
};

class EODTopStaff {
public:
    std::optional<int64_t> userId;
    QString name = QStringLiteral("Unknown");
    std::optional<QString> profilePic;
    double totalSales = 0;
    int64_t orderCount = 0;
    double walletDeposits = 0;
    double walletReductions = 0;

    static std::optional<EODTopStaff> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
};

class EODExpenseItem {
public:
    std::optional<int64_t> id;
    QString name = QStringLiteral("Expense");
    double amount = 0;
    std::optional<QString> categoryName;

    static std::optional<EODExpenseItem> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
};

class EODExpensesSummary {
public:
    double total = 0;
    QList<EODExpenseItem> topExpenses;
    // Category name to amount, in the answer's order.
    QList<QPair<QString, double>> categoryBreakdown;

    static std::optional<EODExpensesSummary> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
};

class EODCustomOrderItem {
public:
    QString customOrderName = QStringLiteral("Unknown");
    QString type = QStringLiteral("unknown");
    std::optional<double> amount;
    std::optional<QString> description;

    static std::optional<EODCustomOrderItem> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
};

class EODCustomOrdersSummary {
public:
    int64_t activeCount = 0;
    double paymentsToday = 0;
    double expensesToday = 0;
    QList<EODCustomOrderItem> recentActivity;

    static std::optional<EODCustomOrdersSummary> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    bool hasData() const { return activeCount >= 1 || paymentsToday > 0 || expensesToday > 0 || !recentActivity.isEmpty(); }
};

class EODStockTransfersSummary {
public:
    int64_t incomingCount = 0;
    int64_t outgoingCount = 0;
    double incomingValue = 0;
    double outgoingValue = 0;
    QList<StockTransfer> recent;
};

class EODProductMargin {
public:
    QString productName = QStringLiteral("Unknown");
    double profit = 0;
    double marginPercentage = 0;
};

class EODMarginAnalysis {
public:
    double totalRevenue = 0;
    double totalCost = 0;
    double grossProfit = 0;
    double marginPercentage = 0;
    bool hasCostPriceData = false;
    QList<EODProductMargin> productMargins;

    // Over the products in list order: revenue of all, cost of those with
    // cost data, one product margin for each of those.
    static EODMarginAnalysis calculate(const QList<EODTopProduct>& products);
};

class EODReportData {
public:
    QDateTime selectedDate;
    EODSummaryStats summary;
    QList<EODTopProduct> topProducts;
    QList<EODTopStaff> topStaff;
    EODExpensesSummary expenses;
    EODStockTransfersSummary stockTransfers;
    QList<OrderModel> pendingOrders;
    std::optional<EODMarginAnalysis> marginAnalysis;
    std::optional<EODCustomOrdersSummary> customOrders;
};

// This computer's sections of the report and its three row counts.
class EODReportPreferences {
public:
    bool showSummary = true;
    bool showTopProducts = true;
    bool showTopStaff = true;
    bool showExpenses = true;
    bool showStockTransfers = true;
    bool showPendingOrders = true;
    bool showMarginAnalysis = true;
    bool showCustomOrders = true;
    int64_t topProductsCount = 5;
    int64_t topStaffCount = 5;
    int64_t topExpensesCount = 10;

    // Every switch a JSON boolean, every count a JSON whole number; a value
    // of another kind fails (nullopt) rather than mixing stored values with
    // defaults.
    static std::optional<EODReportPreferences> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // The eleven keys in their order.
    nlohmann::ordered_json toJson() const;
    bool operator==(const EODReportPreferences&) const = default;
};

}  // namespace app
