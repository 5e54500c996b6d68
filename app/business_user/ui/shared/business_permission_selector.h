#pragma once
// The fine-grained permissions of one role as toggle chips. It keeps no
// state: the owner holds the chosen list, hears each toggle and redraws.

#include "business_user/permission/business_user_permission.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace app {

class BusinessPermissionSelector : public QWidget {
    Q_OBJECT
public:
    BusinessPermissionSelector(QList<BusinessUserPermission> availablePermissions,
                               QList<BusinessUserPermission> selectedPermissions,
                               std::function<void(const BusinessUserPermission&)> onChanged, QWidget* parent = nullptr);

    // Selection compares ids only.
    static bool isSelected(const BusinessUserPermission& p, const QList<BusinessUserPermission>& selected);
    static QString chipLabel(const BusinessUserPermission& p);
};

}  // namespace app
