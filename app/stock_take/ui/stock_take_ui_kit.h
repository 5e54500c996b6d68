#pragma once
// Pieces shared by the stock-take screens: who acts and for which business,
// the status chip and the four-step workflow stepper.

#include "services_and_utils/permission_checker.h"
#include "theming/palette.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace app {

class BusinessUser;
class StockTake;

struct StockTakeContext {
    std::optional<int64_t> businessId;
    std::shared_ptr<const BusinessUser> member;
    PermissionChecker rights;
    // The acting desk operator's server id on a desk, else none.
    std::optional<int64_t> operatorId;

    static StockTakeContext of(const QWidget* widget);
};

namespace stocktakeui {

inline constexpr unsigned kGreen = palette::argb::kBrandGreen;
inline constexpr unsigned kDone = palette::argb::kGreen;
inline constexpr unsigned kRed = palette::argb::kRed;
inline constexpr unsigned kCancelled = 0xFFEF5350;
inline constexpr unsigned kOrange = palette::argb::kOrange;
inline constexpr unsigned kBlue = palette::argb::kBlue;
inline constexpr unsigned kPurple = palette::argb::kPurple;

QColor rgb(unsigned argb);
// A figure of a record: absent counts as 0.
QString figure(const std::optional<int64_t>& v);
QString nameOf(const StockTake& st);  // "Unnamed Stock Take" when absent
QWidget* statusChip(const StockTake& st, QWidget* parent = nullptr);
// Four dots joined by connectors; for a cancelled stock take a red mark.
// `labels`: the card's form with "Cancelled" beside the mark and tooltips.
QWidget* stepper(const StockTake& st, int dot, int connector, bool labels, QWidget* parent = nullptr);
// A small count badge: bold `text` colour on `fill`.
QWidget* badge(const QString& text, unsigned textColor, unsigned fill, QWidget* parent = nullptr);

}  // namespace stocktakeui
}  // namespace app
