#pragma once
// A sale parked before checkout: its lines and unit prices, total, currency
// and note, under the business and the member who parked it. Built from the
// back end's object or from a copy kept on this computer.

#include "checkout/held_receipt_product.h"
#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/api_response.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace app {

class BusinessUser;

class HeldReceipt {
public:
    std::optional<int64_t> id;  // the back end's id; the local row id offline
    std::optional<int64_t> businessId;
    std::optional<int64_t> businessUserId;
    std::shared_ptr<const BusinessUser> businessUser;
    std::optional<int64_t> currencyId;
    QString currencyCode;
    double grandTotal = 0;
    QString note;
    QList<HeldReceiptProduct> products;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    // Offline list only: the back end's id of a downloaded copy.
    std::optional<int64_t> serverId;
    // The sale it parked ("sale_id"), empty for a receipt from before.
    QString saleId;

    static HeldReceipt fromJson(const nlohmann::ordered_json& json);
    // An entry of the offline list: its id is the local row id, its lines
    // come from "products" (a parked body) else "held_receipt_products".
    static HeldReceipt fromOfflineEntry(const nlohmann::ordered_json& entry);
    nlohmann::ordered_json toJson() const;

    // POST "held_receipts/create"; "note" is always sent (null without one).
    // Keyed: a second press after a lost answer parks the cart once.
    // "sale_id" is sent when the cart's sale is known.
    static void create(QObject* context, int64_t businessId, int64_t businessUserId, int64_t currencyId,
                       double grandTotal, const nlohmann::ordered_json& products, std::optional<QString> note,
                       const QString& saleId, ActionKey& key, std::function<void(const ApiResponse&)> done);
    // POST "held_receipts/delete" with {"id"}.
    static void remove(QObject* context, int64_t id, std::function<void(const ApiResponse&)> done);
};

}  // namespace app
