#pragma once
// The card of one procurement document in a list or a picker: reference and
// status, the party and the amount, and a dated third line. The whole card
// is one tap target.

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace app {

class ProcurementDocumentCard : public QWidget {
    Q_OBJECT
public:
    struct Data {
        std::optional<QString> referenceNumber;
        std::optional<QString> status;
        std::optional<QString> partyName;
        std::optional<QString> partyLabel;  // "Supplier" shows a lorry, else a person
        std::optional<double> amount;
        std::optional<QString> currency;
        std::optional<QDateTime> date;
        QString dateLabel;
        std::function<void()> onTap;
    };

    explicit ProcurementDocumentCard(Data data, QWidget* parent = nullptr);
    const Data& data() const { return data_; }
    // The texts as shown: "UGX 1,500", "Order Date: Mar 05, 2026".
    QString amountText() const;
    QString dateText() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Data data_;
};

}  // namespace app
