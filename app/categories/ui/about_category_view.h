#pragma once
// The details tab of a category's page: name and description, and for
// members who are not directors "Edit Category", "Delete Category" and
// "Add Subcategory". A change made here closes the page with true.

#include "categories/category.h"

#include <QWidget>

#include <functional>

namespace app {

class AboutCategoryView : public QWidget {
    Q_OBJECT
public:
    AboutCategoryView(const Category& category, std::function<void()> closePage, std::function<void()> addSubcategory,
                      QWidget* parent = nullptr);

    void editCategory();
    void deleteCategory();

private:
    Category category_;
    std::function<void()> closePage_;
};

}  // namespace app
