#pragma once
// Registers checkout's pages: the checkout screen (the order payment flows it
// opens are the order feature's pages).

namespace app {

void registerCheckoutPages();

}  // namespace app
