#pragma once
// What the warehouse screens share: who acts for which business, the right
// to open them, and the picture box of an item.

#include "services_and_utils/permission_checker.h"
#include "theming/palette.h"

#include <nlohmann/json.hpp>

#include <QColor>
#include <QWidget>

#include <optional>

namespace app {

class WarehouseItem;

struct WarehouseContext {
    std::optional<int64_t> businessId;
    PermissionChecker rights;
    nlohmann::ordered_json operatorParams = nlohmann::ordered_json::object();

    static WarehouseContext of(const QWidget* widget);
    bool mayOpen() const;
    // Directors see the warehouse but change no stock.
    bool mayChange() const { return !rights.isDirector(); }
};

namespace warehouseui {

inline constexpr unsigned kBrand = palette::argb::kBrandGreen;
inline constexpr unsigned kAdd = palette::argb::kGreen;
inline constexpr unsigned kRemove = palette::argb::kRed;

QColor rgb(unsigned argb);
QString noRightText();
// The refusal shown in place of a screen opened without the right.
QWidget* noRightView(QWidget* parent);
// The item's picture filling a box, else the warehouse glyph on pale green.
QWidget* pictureBox(const WarehouseItem& item, int width, int height, int glyphSize, qreal radius, QWidget* parent);
// A text of the table by key name, else the English text.
QString words(const char* key, const char* english);

}  // namespace warehouseui
}  // namespace app
