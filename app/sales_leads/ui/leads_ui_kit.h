#pragma once
// The sales-leads screens' own pieces: who acts in which business, the
// round state-coloured avatar and the state pills; the tappable frame, the
// no-access body and the date and time pickers come from the shared kit.

#include "services_and_utils/permission_checker.h"
#include "widgets/date_time_pickers.h"
#include "widgets/shared_kit.h"

#include <QDate>
#include <QFrame>
#include <QTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace app {

class Business;
class SalesLead;

struct LeadsContext {
    std::optional<int64_t> businessId;
    std::shared_ptr<const Business> business;
    PermissionChecker acting;

    static LeadsContext of(const QWidget* widget);
};

namespace leadsui {

QColor leadColor(unsigned value);
// A circle with the lead's initial in its state colour on a light tint of it.
QLabel* stateAvatar(const SalesLead& lead, int diameter, QWidget* parent = nullptr);
// A pill with a text in `color` on a tint of it.
QLabel* leadPill(const QString& text, const QColor& color, QWidget* parent = nullptr, qreal fillAlpha = 0.15);
}  // namespace leadsui
}  // namespace app
