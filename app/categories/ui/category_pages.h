#pragma once
// Registers the category list and a category's page (argument "category":
// its JSON text) with the page factory.

namespace app {
void registerCategoryPages();
}  // namespace app
