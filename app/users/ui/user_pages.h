#pragma once
// Registers the person page and the own profile with the page factory.

#include "widgets/screen_context.h"

namespace app {

void registerUserPages();

}  // namespace app
