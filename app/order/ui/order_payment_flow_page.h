#pragma once
// The page of both order payment flows: paying while checkout creates the
// order, and collecting the payment of an existing order. It shows the
// step machine's state and asks its questions (cash, external, leaving).

#include <QWidget>

class QLineEdit;
class QVBoxLayout;

namespace app {

class OrderPaymentMachine;
class UnsettledPaymentNotice;

class OrderPaymentFlowPage : public QWidget {
    Q_OBJECT
public:
    explicit OrderPaymentFlowPage(OrderPaymentMachine* machine, QWidget* parent = nullptr);
    ~OrderPaymentFlowPage() override;
    OrderPaymentMachine* machine() const { return machine_; }
    QString callingCode() const { return callingCode_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    void askConfirm(int method);
    void openCard(double amount, const QString& currency, const QString& path, const QString& body);
    void leaveAsked();

    OrderPaymentMachine* machine_;
    QVBoxLayout* body_;
    UnsettledPaymentNotice* notice_ = nullptr;
    QLineEdit* phone_;
    QString callingCode_ = QStringLiteral("256");
};

}  // namespace app
