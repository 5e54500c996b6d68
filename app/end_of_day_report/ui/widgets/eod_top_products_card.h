#pragma once
// The day's best-selling products in the order received: rank, revenue,
// margin and quantity. A row with a product id opens the product's page.

#include "end_of_day_report/eod_report_model.h"
#include "widgets/card.h"

namespace app {

class EODTopProductsCard : public Card {
    Q_OBJECT
public:
    EODTopProductsCard(const QList<EODTopProduct>& products, const QString& currency, QWidget* parent = nullptr);
    static QColor _getRankColor(int rank);

private:
    QWidget* _buildProductItem(int rank, const EODTopProduct& product);

    QString currency_;
};

}  // namespace app
