#pragma once
// The day's stock transfers: incoming and outgoing counts and values, and
// the first three recent transfers with their status.

#include "end_of_day_report/eod_report_model.h"
#include "widgets/card.h"
#include "theming/icons.h"

namespace app {

class EODStockTransfersCard : public Card {
    Q_OBJECT
public:
    EODStockTransfersCard(const EODStockTransfersSummary& transfers, const QString& currency, QWidget* parent = nullptr);
    static constexpr int kRecentShown = 3;
    static QColor statusChipColor(const std::optional<QString>& status);

private:
    QWidget* _buildTransferStat(const QColor& color, int64_t count, icons::Glyph icon, const QString& label, double value,
                                const char* name);
    QWidget* _buildTransferItem(const StockTransfer& transfer);

    QString currency_;
};

}  // namespace app
