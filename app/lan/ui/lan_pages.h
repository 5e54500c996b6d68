#pragma once
// Registers the local-network screens with the page factory.

namespace app {

void registerLanPages();

}  // namespace app
