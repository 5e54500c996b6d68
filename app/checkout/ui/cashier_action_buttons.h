#pragma once
// The two rows of cashier buttons over the selling screens: "Feed" and
// "New Customer", then "Products" and "Customers".

#include <QColor>
#include <QIcon>
#include <QWidget>

#include <functional>

class QLabel;

namespace app {

// One button: an icon, a one-line label and an optional shortcut badge; the
// badge's key is bound to the button's action.
class SingleCashierButton : public QWidget {
    Q_OBJECT
public:
    SingleCashierButton(const QString& label, std::function<void()> action, const QIcon& icon,
                        const QColor& fill = QColor(), const QString& hint = QString(), QWidget* parent = nullptr);
    QString label() const { return label_; }
    void press() { if (action_) action_(); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString label_;
    std::function<void()> action_;
};

class CashierActionButtons : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;
    // A missing newCustomer leaves its button out.
    CashierActionButtons(Action feed, Action products, Action customers, Action newCustomer, bool showCustomers,
                         QWidget* parent = nullptr);
    QList<SingleCashierButton*> buttons() const;
    SingleCashierButton* button(const QString& label) const;
};

}  // namespace app
