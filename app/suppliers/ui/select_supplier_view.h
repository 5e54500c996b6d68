#pragma once
// Picks one supplier of a business: closes with the chosen SupplierModel,
// or with nothing on back. "New Supplier" adds one and reloads the list.

#include "suppliers/supplier_model.h"

#include <QList>
#include <QWidget>

#include <cstdint>

class QVBoxLayout;

namespace app {

class SelectSupplierView : public QWidget {
    Q_OBJECT
public:
    explicit SelectSupplierView(int64_t businessId, QWidget* parent = nullptr);
    void fetchSuppliers();
    void addSupplier();
    const QList<SupplierModel>& suppliers() const { return suppliers_; }
    bool isLoading() const { return loading_; }
    bool hasError() const { return error_; }
    QString errorText() const { return errorText_; }

private:
    void rebuild();
    int64_t businessId_;
    QList<SupplierModel> suppliers_;
    bool loading_ = true;
    bool error_ = false;
    QString errorText_;
    int generation_ = 0;
    QWidget* body_ = nullptr;
    QVBoxLayout* bodyLayout_ = nullptr;
};

}  // namespace app
