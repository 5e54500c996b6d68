#pragma once

namespace app {
// The sessions list, a session's page, the scan verdict and the check-in steps.
void registerGamingSessionPages();
}  // namespace app
