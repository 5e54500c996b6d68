/*
 * Builds a grid of chip buttons from a list of permissions, once, in the constructor. Each chip
 * takes its tick, checked state and style from whether its id occurs in the selected list. A click
 * reports the permission through `onChanged` and changes neither list, so a new look needs a new
 * widget built from the updated selection.
 */
#include "business_user/ui/shared/business_permission_selector.h"

#include "theming/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

bool BusinessPermissionSelector::isSelected(const BusinessUserPermission& p, const QList<BusinessUserPermission>& selected) {
    for (const auto& s : selected)
        if (s.id == p.id) return true;
    return false;
}

// A missing name and an empty one both give the fallback, so a chip is never blank.
QString BusinessPermissionSelector::chipLabel(const BusinessUserPermission& p) {
    return p.name && !p.name->isEmpty() ? p.name->toUpper() : QStringLiteral("No name");
}

BusinessPermissionSelector::BusinessPermissionSelector(QList<BusinessUserPermission> available,
                                                       QList<BusinessUserPermission> selected,
                                                       std::function<void(const BusinessUserPermission&)> onChanged,
                                                       QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("businessPermissionSelector"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (available.isEmpty()) {
        auto l = new QLabel(QStringLiteral("No fine grained permissions are available for this user role yet. Check back here later"), this);
        l->setObjectName(QStringLiteral("noPermissionsText"));
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("QLabel { color: #757575; font-style: italic; }"));
        column->addWidget(l);
        // Returning here leaves the notice as the sole content, and no chip is made.
        return;
    }
    // Rows of three keep long labels readable without a flow layout.
    QHBoxLayout* row = nullptr;
    int n = 0;
    for (const auto& p : available) {
        // A new row starts when n is 0, 3, 6 and so on, so seven permissions give rows of three,
        // three and one.
        if (n++ % 3 == 0) {
            row = new QHBoxLayout;
            column->addLayout(row);
        }
        const bool on = isSelected(p, selected);
        auto chip = new QPushButton((on ? QStringLiteral("\u2714 ") : QString()) + chipLabel(p), this);
        chip->setObjectName(QStringLiteral("permissionChip"));
        chip->setCheckable(true);
        chip->setChecked(on);
        chip->setStyleSheet(on ? QStringLiteral("QPushButton { font-weight: bold; border: 2px solid %1; border-radius: 14px; padding: 4px 10px; }")
                                     .arg(AppTheme::brandGreen().name())
                               : QStringLiteral("QPushButton { border: 1px solid #9E9E9E; border-radius: 14px; padding: 4px 10px; }"));
        // The lambda holds its own copies of the callback and the permission, because the
        // constructor's lists are gone by the time of a click.
        connect(chip, &QPushButton::clicked, this, [onChanged, p] {
            if (onChanged) onChanged(p);
        });
        row->addWidget(chip);
    }
    // Just the last row gets the stretch, which keeps one or two leftover chips at the left.
    if (row) row->addStretch(1);
}

}  // namespace app
