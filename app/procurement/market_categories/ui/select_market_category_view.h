#pragma once
// Picks one market category of a business: closes with the chosen
// MarketCategory, or with nothing on back. "Add New" opens the form and
// loads the list again after a save.

#include "procurement/models/market_category.h"

#include <QList>
#include <QWidget>

#include <cstdint>

class QVBoxLayout;

namespace app {

class SelectMarketCategoryView : public QWidget {
    Q_OBJECT
public:
    explicit SelectMarketCategoryView(int64_t businessId, QWidget* parent = nullptr);

    void load();
    void addNew();
    const QList<MarketCategory>& categories() const { return categories_; }
    bool isLoading() const { return loading_; }
    const QString& errorText() const { return error_; }

private:
    void rebuild();

    int64_t businessId_;
    QList<MarketCategory> categories_;
    bool loading_ = true;
    QString error_;
    int generation_ = 0;
    QVBoxLayout* bodyLayout_;
};

}  // namespace app
