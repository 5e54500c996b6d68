#pragma once
// The wallet screens in the page factory: the customer's wallet card, its
// deposit and reduction page, and the business wallet page.

namespace app {

void registerWalletPages();

}  // namespace app
