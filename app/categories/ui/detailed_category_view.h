#pragma once
// The page of one category, on tabs: its products, its subcategories (when
// it has any), its images and its details with edit, delete and
// "Add Subcategory". It closes with true after a change made from it.

#include "categories/category.h"

#include <QWidget>

class QTabWidget;

namespace app {

class CategoryProductsView;

class DetailedCategoryView : public QWidget {
    Q_OBJECT
public:
    explicit DetailedCategoryView(const Category& category, QWidget* parent = nullptr);

    const Category& category() const { return category_; }
    QTabWidget* tabs() const { return tabs_; }
    QStringList tabTitles() const;
    CategoryProductsView* productsView() const { return products_; }
    // Opens the editor for a new subcategory; true closes this page.
    void addSubcategory();

private:
    QWidget* subcategoriesTab();
    QWidget* imagesTab();

    Category category_;
    QTabWidget* tabs_;
    CategoryProductsView* products_;
};

}  // namespace app
