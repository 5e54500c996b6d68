#pragma once
// Registers the orders desk, the order payment flows and the printer guide
// with the page factory, and the printer choice of the printing service.
// Start-up calls it once, before the root is created.

#include "widgets/screen_context.h"

#include <cstdint>
#include <optional>

class QWidget;

namespace app {

void registerOrderPages();

}  // namespace app
