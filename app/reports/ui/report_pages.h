#pragma once
// Registers the reports hub with the page factory.

#include "reports/ui/shared/report_access.h"

namespace app {

void registerReportPages();

}  // namespace app
