#pragma once
// One inventory alert the back end raises for the current business: a
// listing at or under its reorder level, or a batch whose expiry is near or
// past; and the two counts of the manager home's alerts card.

#include <nlohmann/json_fwd.hpp>

#include <QColor>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

enum class InventoryAlertType { lowStock, expiringSoon, expired };

class InventoryAlert {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> productId;
    std::optional<QString> productName;
    std::optional<QString> photo;  // a complete link
    std::optional<double> currentQuantity;
    std::optional<double> reorderLevel;
    std::optional<QDateTime> expiryDate;
    std::optional<int64_t> daysUntilExpiry;
    std::optional<QString> batchNumber;
    InventoryAlertType alertType = InventoryAlertType::lowStock;
    std::optional<QString> unitName;

    static InventoryAlert fromJson(const nlohmann::ordered_json& json);
    // "5/3/2026"; empty without an expiry date.
    QString formattedExpiryDate() const;

    // Exact: "expiring_soon", "expired", anything else low stock.
    static InventoryAlertType typeFromWire(const QString& text);
    // Whole with halves away from zero (2.5 gives 3, -2.5 gives -3); "0" for none.
    static QString wholeNumber(const std::optional<double>& value);
    // The card's look of each type: its colour and badge text.
    static QColor colourOf(InventoryAlertType type);
};

// The summary's two counts: a value's text form read as an integer, 0 when
// missing or not an integer (2.5 counts as 0).
struct InventoryAlertCounts {
    int64_t lowStock = 0;
    int64_t expiringSoon = 0;
    int64_t total() const { return lowStock + expiringSoon; }
    static InventoryAlertCounts fromJson(const nlohmann::ordered_json& summary);
};

}  // namespace app
