#pragma once
// Registers the person page and the own profile with the page factory, and
// the context helpers the person screens share.

#include "services_and_utils/permission_checker.h"

#include <cstdint>
#include <memory>
#include <optional>

class QWidget;

namespace app {

class Business;
class BusinessUser;

void registerUserPages();

// Whoever acts at the screen's root (the desk operator while one is signed in).
PermissionChecker usersActingRights(const QWidget* context);
std::shared_ptr<const Business> usersCurrentBusiness(const QWidget* context);
std::shared_ptr<const BusinessUser> usersCurrentMember(const QWidget* context);
std::optional<int64_t> usersCurrentBusinessId(const QWidget* context);

}  // namespace app
