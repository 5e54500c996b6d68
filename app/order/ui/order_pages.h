#pragma once
// Registers the orders desk, the custom receipts screens and the printer
// guide with the page factory, and the printer choice of the printing
// service. Start-up calls it once, before the root is created.

#include "services_and_utils/permission_checker.h"

#include <cstdint>
#include <optional>

class QWidget;

namespace app {

void registerOrderPages();

// The rights of whoever acts at this computer (the desk operator while a
// desk session is open, else the signed-in member).
PermissionChecker orderActingRights(const QWidget* context);
// The current business's id, or none.
std::optional<int64_t> orderCurrentBusinessId(const QWidget* context);
// Opens the details of an order when the acting person may see order
// history; says why not otherwise.
void openOrderDetails(QWidget* context, int64_t orderId);

}  // namespace app
