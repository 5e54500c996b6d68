#pragma once
// What a screen reads of the signed-in context through the root that holds
// it: the current business, its id and currency, the member, and the rights
// of whoever acts (the desk operator in POS mode, else the member). Each
// answers "none" when the screen has no root yet.

#include "services_and_utils/permission_checker.h"
#include "services_and_utils/pos_operator_attribution.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QWidget;

namespace app {

class Business;
class BusinessUser;

std::shared_ptr<const Business> currentBusiness(const QWidget* context);
std::optional<int64_t> currentBusinessId(const QWidget* context);
std::shared_ptr<const BusinessUser> currentMember(const QWidget* context);
QString currencyCode(const QWidget* context);
PermissionChecker actingRights(const QWidget* context);
// Who acts at the desk, for the records a write leaves behind.
PosOperatorAttribution actingOperator(const QWidget* context);

}  // namespace app
