#pragma once
// The cached listings linked to one category, opened from the offline
// categories screen; built once from what it is given.

#include "business_price/business_price.h"
#include "categories/category.h"

#include <QList>
#include <QWidget>

class QListView;

namespace app {

class OfflineListingsModel;

class OfflineCategoryProductsView : public QWidget {
    Q_OBJECT
public:
    OfflineCategoryProductsView(const Category& category, QList<BusinessPrice> listings, int unreadable = 0,
                                QWidget* parent = nullptr);
    OfflineListingsModel* model() const { return model_; }

private:
    OfflineListingsModel* model_;
};

}  // namespace app
