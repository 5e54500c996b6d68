#pragma once
// The day's gross margin: a half-circle gauge in the margin's colour, the
// revenue, cost and gross profit, and the first five product margins.

#include "end_of_day_report/eod_report_model.h"
#include "widgets/card.h"

namespace app {

// A half circle from its left end over the top to its right end, 0 to 100,
// filled up to the margin held within that range; the margin itself stands
// in the centre with one decimal.
class EODMarginGauge : public QWidget {
    Q_OBJECT
public:
    explicit EODMarginGauge(double marginPercent, QWidget* parent = nullptr);
    double fillFraction() const;  // 0 to 1
    QString percentText() const;  // "-12.5%"
    QColor color() const;
    QSize sizeHint() const override { return {120, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double margin_;
};

class EODMarginCard : public Card {
    Q_OBJECT
public:
    EODMarginCard(const EODMarginAnalysis& analysis, const QString& currency, QWidget* parent = nullptr);
    EODMarginGauge* gauge() const { return gauge_; }

    static constexpr int kProductMarginsShown = 5;

private:
    QWidget* _buildStatRow(const QColor& color, const QString& label, double amount, const char* name);
    QWidget* _buildProductMarginItem(const EODProductMargin& margin);

    QString currency_;
    EODMarginGauge* gauge_;
};

}  // namespace app
