#pragma once
// The edit of a category from its list or its page: the listings it holds
// are loaded under a spinner, then the editor opens with them.

#include "categories/category.h"
#include "services_and_utils/api_response.h"

#include <functional>

class QWidget;

namespace app {

class CategoryEditFlow {
public:
    // `saved` runs when the editor closed with true. When the listings
    // cannot be loaded, an error toast shows and no editor opens: its save
    // would send an empty list as the category's listings.
    static void edit(QWidget* from, const Category& category, std::function<void()> saved);
    // Confirms, then "categories/delete_this_category"; `done` gets whether
    // the back end agreed.
    static void confirmDelete(QWidget* from, const Category& category, std::function<void(const ApiResponse&)> done);
};

}  // namespace app
