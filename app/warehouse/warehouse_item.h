#pragma once
// A warehouse item (stock the business keeps for its own use, not for sale)
// and one recorded change of its quantity. The back end owns the quantity:
// the client sends storage updates and shows the quantity it answers.

#include "users/user_model.h"

#include <nlohmann/json_fwd.hpp>

#include <QColor>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

enum class StorageUpdateType { increment, decrement };

namespace storage_update_type {
// "decrement" in any case is a removal; every other text, and none, an addition.
StorageUpdateType fromString(const std::optional<QString>& text);
QString wireName(StorageUpdateType type);
}  // namespace storage_update_type

// A quantity as the warehouse shows it: whole without decimals, else two.
QString formatWarehouseQuantity(double quantity);
// Red at most 0, orange below 10, green from 10 up.
QColor warehouseStockColour(double quantity);

class WarehouseItem {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> businessId;
    QString name;
    double quantity = 0;
    std::optional<QString> photo;          // a path in the back end's storage
    std::optional<QString> providedPhoto;  // a complete link
    std::optional<QString> description;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QString> unit;

    static WarehouseItem fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;
    QString getFormattedQuantity() const;
    // The storage link of "photo", else "provided_photo", else none.
    std::optional<QString> getImageUrl() const;
    QColor stockColour() const { return warehouseStockColour(quantity); }
    QString toString() const;
    // The same item holding another quantity.
    WarehouseItem withQuantity(double q) const;
};

class StorageUpdate {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> warehouseItemId;
    StorageUpdateType type = StorageUpdateType::increment;
    double quantity = 0;
    std::optional<QString> notes;
    std::optional<QDateTime> createdAt;
    std::optional<UserModel> creator;

    static StorageUpdate fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;
    // "+5", "-2.50": the signed amount, without a unit.
    QString getFormattedQuantity() const;
    QString toString() const;
};

}  // namespace app
