#pragma once

namespace app {
void registerProcurementPages();
}  // namespace app
