#pragma once
// Registers the card checkout with the page factory. Start-up calls it once.

namespace app {

void registerBankCardPages();

}  // namespace app
