#pragma once
// "All my categories": the business's categories as a paged list of cards,
// with add, add-subcategory, edit and delete for members who are not
// directors.

#include "categories/category.h"

#include <QWidget>

namespace app {

class APIPaginateRefreshChangeListener;
class PaginateLaravel;

class AllMyCategoriesView : public QWidget {
    Q_OBJECT
public:
    explicit AllMyCategoriesView(QWidget* parent = nullptr);

    PaginateLaravel* list() const { return list_; }
    void refreshList();
    void addCategory();
    void addSubcategory(const Category& parent);
    void editCategory(const Category& category);
    void deleteCategory(const Category& category);

private:
    QWidget* emptyState();
    QWidget* card(const Category& category);

    bool director_ = false;
    APIPaginateRefreshChangeListener* refresh_;
    PaginateLaravel* list_;
};

}  // namespace app
