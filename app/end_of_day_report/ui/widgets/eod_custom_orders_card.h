#pragma once
// Custom-order activity of the day: active count (tapping opens the custom
// orders screen), payments and expenses, and the first five activities.

#include "end_of_day_report/eod_report_model.h"
#include "widgets/card.h"

namespace app {

class EODCustomOrdersCard : public Card {
    Q_OBJECT
public:
    EODCustomOrdersCard(const EODCustomOrdersSummary& summary, const QString& currency, QWidget* parent = nullptr);
    static constexpr int kActivityShown = 5;
    static QString _formatNumber(std::optional<double> amount);
    static QColor typeColor(const QString& type);

private:
    QWidget* _buildStatBox(const QString& label, const QString& value, const QColor& color, const char* name);
    QWidget* _buildActivityItem(const EODCustomOrderItem& item);

    QString currency_;
};

}  // namespace app
