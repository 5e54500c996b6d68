#pragma once
// The money summary under a procurement document: subtotal, the discount
// taken off (as its amount, beside its rate), shipping, tax, grand total and,
// for invoices, what was paid and what is still due. It adds nothing up:
// the back end's totals are shown as sent.

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace app {

class DocumentTotalsFooter : public QWidget {
    Q_OBJECT
public:
    struct Values {
        std::optional<double> subtotal;
        std::optional<double> discountValue;
        std::optional<QString> discountType;
        std::optional<double> shippingCost;
        std::optional<double> taxTotal;
        std::optional<double> grandTotal;
        std::optional<double> amountPaid;
        std::optional<double> balanceDue;
        std::optional<QString> currency;
    };

    explicit DocumentTotalsFooter(Values values, QWidget* parent = nullptr);

    // The amount the discount row shows (and the document PDFs print).
    std::optional<double> calculatedDiscount() const;
    // Label and value of each row, in order (row labels: "Subtotal", "Discount (10%)", ...).
    QList<QPair<QString, QString>> rows() const;
    // The row's value label, or null when the row is not shown.
    QLabel* valueOf(const QString& labelStart) const;

private:
    void addRow(const QString& label, const QString& value, bool bold, std::optional<unsigned> color);

    Values v_;
    QList<QPair<QLabel*, QLabel*>> labels_;
};

}  // namespace app
