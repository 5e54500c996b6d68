#pragma once

namespace app {
// The procurement forms, the three customer-side kinds without forms of
// their own, and the procurement customers' pages.
void registerProcurementFormPages();
}  // namespace app
