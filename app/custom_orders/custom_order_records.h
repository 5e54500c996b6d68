#pragma once
// What the back end keeps for each custom order: the timeline entries, the
// payments received, the expenses booked and the files attached, with the
// per-order list requests and the two posts that add to them.

#include "services_and_utils/support/action_key.h"
#include "expense_management/models/expense.h"
#include "payments/models/payment_model.h"
#include "users/user_model.h"

#include <nlohmann/json_fwd.hpp>

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace app {

class ApiResponse;

namespace custom_order_lists {
using Done = std::function<void(const ApiResponse&)>;
// "custom_order_id", "business_id", "per_page" 100 and "page", as numbers.
nlohmann::ordered_json pageBody(int64_t businessId, int64_t orderId, int page);
}  // namespace custom_order_lists

class CustomOrderUpdate {
public:
    std::optional<int64_t> id;
    std::optional<QString> type;
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<double> amount;
    std::shared_ptr<const UserModel> creator;
    std::optional<QDateTime> createdAt;  // local time

    static std::optional<CustomOrderUpdate> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // An icon name ("receipt_long", "payments", "attach_file", "flag",
    // "folder_star", else "info") and its colour, by the exact "type".
    QString getIcon() const;
    QColor getColor() const;

    static void fetchUpdates(QObject* context, int64_t businessId, int64_t orderId, int page, custom_order_lists::Done done);
};

class CustomOrderPayment {
public:
    std::optional<int64_t> id;
    std::shared_ptr<const PaymentModel> payment;

    static std::optional<CustomOrderPayment> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    static void fetchPayments(QObject* context, int64_t businessId, int64_t orderId, int page, custom_order_lists::Done done);
    struct Record {
        double amount = 0;
        int64_t businessId = 0;
        std::optional<int64_t> currencyId;
        int64_t orderId = 0;
        std::optional<QString> notes;
        std::optional<QString> payerName;
        std::optional<QString> payerPhone;
        int64_t paymentMethodId = 0;
    };
    static nlohmann::ordered_json recordBody(const Record& record);
    // Sent with the action's Idempotency-Key, kept across its resends.
    static void recordPayment(QObject* context, const Record& record, const QString& idempotencyKey, custom_order_lists::Done done);
};

class CustomOrderExpense {
public:
    std::optional<int64_t> id;
    std::shared_ptr<const Expense> expense;

    static std::optional<CustomOrderExpense> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    static void fetchExpenses(QObject* context, int64_t businessId, int64_t orderId, int page, custom_order_lists::Done done);
};

class CustomOrderFile {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> customOrderId;
    std::optional<QString> fileUrl;  // a full link
    std::optional<QString> fileType;
    std::optional<QString> fileName;
    std::optional<QString> description;
    std::optional<QDateTime> createdAt;  // local time

    static std::optional<CustomOrderFile> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    nlohmann::ordered_json toJson() const;
    // Type "image", else a name ending ".jpg", ".jpeg", ".png" or ".gif"
    // (that exact case).
    bool isImage() const;
    // The last path segment of a link, without its query or fragment and
    // percent-decoded: the storage token never becomes a name.
    static QString nameFromLink(const QString& link);

    // Sent under `key`, which `context` owns. The key follows `picked` (the
    // files as chosen) when given: choosing the same files again after a
    // lost answer uploads them under new links and is the same action.
    static void uploadFiles(QObject* context, int64_t businessId, int64_t orderId, const nlohmann::ordered_json& files,
                            ActionKey& key, custom_order_lists::Done done, const QStringList& picked = {});
};

}  // namespace app

Q_DECLARE_METATYPE(app::CustomOrderUpdate)
Q_DECLARE_METATYPE(app::CustomOrderPayment)
Q_DECLARE_METATYPE(app::CustomOrderExpense)
Q_DECLARE_METATYPE(app::CustomOrderFile)
