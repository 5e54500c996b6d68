#pragma once
// The day's totals: completed orders and revenue, the money received by
// payment method, new unpaid orders, debts cleared and lost revenue. A
// method row with orders opens the orders behind it; both headline tiles
// open the orders screen; each after the order-history check.

#include "end_of_day_report/eod_report_model.h"
#include "widgets/card.h"
#include "theming/icons.h"

#include <QDateTime>

namespace app {

class EODSummaryCard : public Card {
    Q_OBJECT
public:
    EODSummaryCard(const EODSummaryStats& summary, const QString& currency, const QDateTime& reportDate,
                   QWidget* parent = nullptr);

    static QString orderWord(int64_t count);

private:
    bool _enforcePaymentBeforeService() const;
    QWidget* _buildMainStat(const QColor& color, icons::Glyph icon, const QString& label, const QString& value,
                            const QString& subtitle, const char* name);
    QWidget* _buildSectionHeader(const QColor& color, icons::Glyph icon, const QString& title);
    QWidget* _buildTotalRow(const QColor& color, int64_t count, double amount);
    QWidget* _buildPaymentBreakdownSection(EODOrderGroup group, const QString& category);
    QWidget* _buildPaymentMethodRow(const QColor& color, int64_t count, icons::Glyph icon, const QString& label,
                                    double amount, const QString& category, const QString& slug);
    void _navigateToFilteredOrders(const QString& label, const QString& category, const QString& slug);
    void _navigateToOrders();

    EODSummaryStats summary_;
    QString currency_;
    QDateTime date_;
};

}  // namespace app
