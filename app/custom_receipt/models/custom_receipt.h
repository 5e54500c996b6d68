#pragma once
// A named group of a business's price listings (all the bar makes, say):
// after a sale one extra, price-free receipt is printed for each group that
// shares a listing with the order. Kept on the back end only.

#include "custom_receipt/models/custom_receipt_business_price.h"
#include "services_and_utils/support/answer_reader.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QObject;

namespace app {

class ActionKey;
class ApiResponse;

class CustomReceipt {
public:
    using Json = nlohmann::ordered_json;

    std::optional<int64_t> id;
    std::optional<QString> name;
    std::optional<int64_t> businessId;
    QList<CustomReceiptBusinessPrice> entries;  // "custom_receipt_business_prices"

    static std::optional<CustomReceipt> fromJson(const Json& json, QString* error = nullptr);
    // "id", "name" and "business_id", each only when set.
    Json toJson() const;

    // The listing ids of the entries that have one, in entry order.
    QList<int64_t> businessPriceIds() const;

    // The back end's calls. A call succeeds only with 200, except creation,
    // which also takes 201 (the group was made: a retry must not make it again).
    // The saved receipt, or the words to show for the failure.
    using Saved = std::function<void(const std::optional<CustomReceipt>& saved, const QString& error)>;
    // Creation goes under `key`, the screen's (it belongs to `context`).
    static void create(int64_t businessId, const QList<int64_t>& businessPriceIds, const QString& name, ActionKey& key,
                       Saved done, QObject* context);
    static void update(int64_t id, const QList<int64_t>& businessPriceIds, const QString& name, Saved done,
                       QObject* context = nullptr);
    // `ok` is false when the list could not be loaded (then it is empty).
    // `error` says why when ok is false. A group that cannot be read keeps
    // its place as an unreadable row.
    using Rows = QList<ReadRow<CustomReceipt>>;
    using Listed = std::function<void(bool ok, const Rows& rows, const QString& error)>;
    static void list(int64_t businessId, Listed done, QObject* context = nullptr);
    static void remove(int64_t id, std::function<void(const ApiResponse&)> done, QObject* context = nullptr);
};

}  // namespace app
