#pragma once
// Registers the payments page of the home shell and a payment's page with
// the page factory. Start-up calls it once.

namespace app {

void registerPaymentPages();

}  // namespace app
