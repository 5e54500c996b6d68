#pragma once
// One supplier's card: name, contact person, phone, e-mail and address, and
// for the supplier list its Edit and Delete strip.

#include "suppliers/supplier_model.h"

#include <QWidget>

#include <functional>

class QStackedLayout;

namespace app {

class SingleSupplier : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;
    SingleSupplier(SupplierModel supplier, Action refresh, std::function<void(const SupplierModel&)> onTap,
                   bool showActions, QWidget* parent = nullptr);
    const SupplierModel& supplier() const { return supplier_; }
    bool isBusy() const { return busy_; }
    void edit();
    void remove();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setBusy(bool busy);
    SupplierModel supplier_;
    Action refresh_;
    std::function<void(const SupplierModel&)> onTap_;
    QStackedLayout* stack_ = nullptr;
    bool busy_ = false;
};

}  // namespace app
