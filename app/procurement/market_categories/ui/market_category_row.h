#pragma once
// One market category as the list and the picker show it: a round badge in
// the category's colour, the name and, when there is one, the description
// cut to one line. Tapping it reports `tapped`.

#include "procurement/models/market_category.h"

#include <QFrame>

namespace app {

class MarketCategoryRow : public QFrame {
    Q_OBJECT
public:
    explicit MarketCategoryRow(const MarketCategory& category, QWidget* parent = nullptr);
    const MarketCategory& category() const { return category_; }

signals:
    void tapped(const app::MarketCategory& category);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    MarketCategory category_;
};

// The large empty-state of both screens: label_off, "No market categories"
// and an optional hint below it.
QWidget* marketCategoriesEmptyState(const QString& hint = QString());

}  // namespace app
