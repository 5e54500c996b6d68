#pragma once
// What the transfer screens share: who acts for which business, the right to
// open them, texts by key, and the direction badge and status chip.

#include "services_and_utils/permission_checker.h"
#include "theming/palette.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace app {

class StockTransfer;

struct TransferContext {
    std::optional<int64_t> businessId;
    PermissionChecker rights;
    std::optional<int64_t> operatorId;  // the acting desk operator's server id

    static TransferContext of(const QWidget* widget);
    // "can_manage_stock_transfers", or a manager or director acting.
    bool mayOpen() const;
    bool isDirector() const { return rights.isDirector(); }
    int64_t businessIdOrZero() const { return businessId.value_or(0); }
};

namespace transferui {

inline constexpr unsigned kBrand = palette::argb::kBrandGreen;
inline constexpr unsigned kIn = palette::argb::kGreen;
inline constexpr unsigned kOut = palette::argb::kOrange;

QColor rgb(unsigned argb);
// A text of the table by key, else the English text.
QString words(const char* key, const char* english);
QString noRightText();
// The refusal shown in place of a screen opened without the right.
QWidget* noRightView(QWidget* parent);
// A down arrow on light green (incoming) or an up arrow on light orange.
QWidget* directionBadge(bool incoming, int size, QWidget* parent);
// The status label in its colour on a tint of it.
QWidget* statusChip(const StockTransfer& t, QWidget* parent);
// A thin full-width line between rows.
QWidget* divider(QWidget* parent);

}  // namespace transferui
}  // namespace app
