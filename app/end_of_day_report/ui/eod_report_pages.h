#pragma once
// Registers the end-of-day report, its settings and the dashboard card with
// the page factory.

namespace app {

void registerEndOfDayReportPages();

}  // namespace app
