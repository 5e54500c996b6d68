#pragma once
// The business's suppliers: the paged list and, unless a director acts,
// the "Add Supplier" button.

#include <QWidget>

namespace app {

class APIPaginateRefreshChangeListener;
class SingleSuppliersPage;

class AllSuppliersView : public QWidget {
    Q_OBJECT
public:
    explicit AllSuppliersView(QWidget* parent = nullptr);
    void refresh();
    void addSupplier();
    SingleSuppliersPage* page() const { return page_; }

private:
    APIPaginateRefreshChangeListener* refresh_;
    SingleSuppliersPage* page_;
};

}  // namespace app
