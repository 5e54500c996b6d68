#pragma once
// Registers checkout's pages: the checkout screen, the batch picker and the
// two order payment flows.

namespace app {

void registerCheckoutPages();

}  // namespace app
