#pragma once
// The card fee box: subtotal, processing fee and total, with a dialog that
// explains the fee. It keeps no state.

#include <QWidget>

namespace app {

class CommissionNotice : public QWidget {
    Q_OBJECT
public:
    CommissionNotice(double amount, double commissionPercentage, const QString& currency, QWidget* parent = nullptr);

    double fee() const { return amount_ * pct_ / 100.0; }
    double totalAmount() const { return amount_ + pct_ / 100.0 * amount_; }
    // currency, one space, "#,##0.00".
    static QString formatAmount(const QString& currency, double amount);
    static QString percentText(double pct);  // one decimal

    void showFeeExplanation();

private:
    double amount_;
    double pct_;
    QString currency_;
};

}  // namespace app
