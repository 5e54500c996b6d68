#pragma once
// One product page of the selling screen: the listing grid in its selling
// form, where a tap takes a listing out of the cart when it is in, and else
// puts it in (asking for the pack first, except in restaurants).

#include <QWidget>

#include <cstdint>
#include <optional>

namespace app {

class APIPaginateRefreshChangeListener;
class SingleBusinessPricesPage;

class SingleSelectProductsPage : public QWidget {
    Q_OBJECT
public:
    SingleSelectProductsPage(std::optional<int64_t> categoryId, bool grid, int columns, QWidget* parent = nullptr);
    ~SingleSelectProductsPage() override;
    std::optional<int64_t> categoryId() const { return categoryId_; }
    SingleBusinessPricesPage* grid() const { return grid_; }
    void setGrid(bool grid, int columns);

private:
    std::optional<int64_t> categoryId_;
    APIPaginateRefreshChangeListener* refresh_;
    SingleBusinessPricesPage* grid_;
};

}  // namespace app
