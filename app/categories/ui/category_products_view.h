#pragma once
// The products tab of a category's page: the category's listings, and
// "Add a product", which adds chosen listings one request after another.

#include "services_and_utils/support/action_key.h"

#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>

class QLabel;

namespace app {

class APIPaginateRefreshChangeListener;
class BusinessPrice;
class SingleBusinessPricesPage;
struct CategoryAddRun;

class CategoryProductsView : public QWidget {
    Q_OBJECT
public:
    using Listing = std::shared_ptr<const BusinessPrice>;
    explicit CategoryProductsView(int64_t categoryId, QWidget* parent = nullptr);

    void addFoodToCategory();
    // After the confirmation: the requests, strictly one after another.
    void addListings(const QList<Listing>& listings);
    void refresh();
    SingleBusinessPricesPage* grid() const { return grid_; }
    QLabel* progress() const { return progress_; }

private:
    void addNext(std::shared_ptr<CategoryAddRun> run);

    int64_t categoryId_;
    APIPaginateRefreshChangeListener* refresh_;
    SingleBusinessPricesPage* grid_;
    QLabel* progress_;
    std::map<int64_t, ActionKey> linkKeys_;  // per listing added
};

}  // namespace app
