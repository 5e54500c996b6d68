#pragma once
// A custom order (a job done for a customer at an estimated worth): the
// record as the back end sends it, its status table, the money formatters
// and the order requests. Every request is a POST to the cloud; the answer
// is handed back as it came.

#include "services_and_utils/support/action_key.h"
#include "currency/currency_model.h"
#include "users/user_model.h"

#include <nlohmann/json_fwd.hpp>

#include <QColor>
#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace app {

class ApiResponse;
class PermissionChecker;
class Business;

class CustomOrderModel {
public:
    using Done = std::function<void(const ApiResponse&)>;

    std::optional<int64_t> id;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<double> totalWorth;
    QString status;  // "ongoing", "completed" or "failed" (anything else reads as ongoing)
    std::optional<int64_t> businessId;
    std::optional<int64_t> currencyId;
    std::shared_ptr<const CurrencyModel> currency;
    std::shared_ptr<const UserModel> creator;
    std::optional<QString> createdAt;  // the text as sent
    std::optional<double> totalExpenses;
    std::optional<double> totalPaymentsReceived;
    std::optional<double> profitOrLoss;
    std::optional<int64_t> expensesCount;
    std::optional<int64_t> paymentsCount;
    std::optional<int64_t> filesCount;
    // The keys of the back end's own figures (expenses, payments received,
    // profit) that the answer sent but that do not read as numbers.
    QStringList unreadableFigures;

    // The figures as the summaries show them: 0 when the answer left one
    // out, none when it sent one that does not read (said, never 0).
    std::optional<double> receivedFigure() const;
    std::optional<double> expensesFigure() const;
    // "profit_or_loss", else received less expenses when the answer sent
    // none; none when it, or what it is worked out from, does not read.
    std::optional<double> resultFigure() const;

    // nullopt (with the reason) when the value is no object, a text field
    // holds another kind, or a nested record is unreadable; a nested object
    // sent as [] is none.
    static std::optional<CustomOrderModel> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // "id", "business_id", "name", "description", "total_worth", "status",
    // "currency_id", each only when set.
    nlohmann::ordered_json toJson() const;
    // The order of an answer to create, update or show: its "data", else
    // the whole body.
    static std::optional<CustomOrderModel> fromAnswer(const nlohmann::ordered_json& body, QString* error = nullptr);

    // The creation time read as ISO 8601, in local time.
    std::optional<QDateTime> createdAtTime() const;

    // "Completed", "Failed", else "Ongoing", in the current language.
    QString getStatusLabel() const;
    static QString statusLabel(const QString& status);
    QColor statusColor() const { return statusColorOf(status); }
    static QColor statusColorOf(const QString& status);
    bool isOngoing() const { return status == QLatin1String("ongoing"); }

    // "-" without a worth; else the symbol of the order's currency, else of
    // `business`'s ("USh" without either), one blank and the worth truncated
    // toward zero with commas: "KSh 1,234,567".
    QString getFormattedTotalWorth(const Business* business = nullptr) const;
    QString getFormattedAmount(double amount, const Business* business = nullptr) const;
    QString currencySymbol(const Business* business = nullptr) const;
    // The symbol the two formatters above write.
    QString amountSymbol(const Business* business = nullptr) const;
    QString currencyCode(const Business* business = nullptr) const;

    // The module's right: installed and "can_manage_custom_orders" (or a
    // manager or director acting).
    static bool mayManage(const Business* business, const PermissionChecker& acting);
    static QString deniedText();

    static constexpr int kPageSize = 100;

    // Sent under `key`, which `context` owns. The key follows `picked` (the
    // pictures as chosen) instead of their links: a resend uploads them
    // again under new links and is still the same order.
    static void create(QObject* context, int64_t businessId, const QString& name, const std::optional<QString>& description,
                       const std::optional<double>& totalWorth, const std::optional<int64_t>& currencyId,
                       const QStringList& fileUrls, ActionKey& key, Done done, const QStringList& picked = {});
    // Only the fields given; `clear*` sends that field as null (an emptied
    // description or worth on an edit).
    struct Changes {
        std::optional<QString> name;
        std::optional<QString> description;
        bool clearDescription = false;
        std::optional<double> totalWorth;
        bool clearTotalWorth = false;
        std::optional<QString> status;
        bool empty() const { return !name && !description && !clearDescription && !totalWorth && !clearTotalWorth && !status; }
    };
    static nlohmann::ordered_json updateBody(int64_t businessId, int64_t orderId, const Changes& changes);
    static void update(QObject* context, int64_t businessId, int64_t orderId, const Changes& changes, Done done);
    static void remove(QObject* context, int64_t businessId, int64_t orderId, Done done);
    static void show(QObject* context, int64_t businessId, int64_t orderId, Done done);
    static nlohmann::ordered_json createBody(int64_t businessId, const QString& name, const std::optional<QString>& description,
                                             const std::optional<double>& totalWorth, const std::optional<int64_t>& currencyId,
                                             const QStringList& fileUrls);

    // POST "custom_orders/list" for the ongoing orders: the first page of
    // 100; the answer is handed over unread. A later page or a search term
    // asks for that page of the matching orders.
    static void fetchCustomOrders(QObject* context, int64_t businessId, std::function<void(const ApiResponse&)> done, int page = 1,
                                  const QString& search = {});
};

// The label, a blank and the amount truncated toward zero with commas:
// "KES 1,999", "KSh -1,500"; the amount alone without a label.
QString customOrderMoney(const QString& code, double amount);
// The code, a blank and the amount rounded with commas (alone without a code).
QString customOrderRounded(const QString& code, double amount);

}  // namespace app

Q_DECLARE_METATYPE(app::CustomOrderModel)
