#pragma once
// A business's market categories, 50 a page, with "Add Category"; a row opens
// the form on that category. The list starts over after a save or a delete.

#include <QWidget>

#include <cstdint>

namespace app {

class APIPaginateRefreshChangeListener;
class MarketCategory;
class PaginateLaravel;

class MarketCategoriesListView : public QWidget {
    Q_OBJECT
public:
    explicit MarketCategoriesListView(int64_t businessId, QWidget* parent = nullptr);

    PaginateLaravel* list() const { return list_; }
    int64_t businessId() const { return businessId_; }
    void openForm(const MarketCategory* category);
    void reload();

private:
    int64_t businessId_;
    APIPaginateRefreshChangeListener* refresh_;
    PaginateLaravel* list_;
};

}  // namespace app
