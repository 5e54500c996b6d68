#pragma once
// A stock-transfer tab of the product details page: the product's incoming
// (or outgoing) transfers, 16 a page, and for incoming the "Stock In" button.

#include "widgets/listing_context.h"

#include <QWidget>

#include <memory>

namespace app {

class APIPaginateRefreshChangeListener;
class PaginateLaravel;
class ProductModel;

class ProductStockTransfersTab : public QWidget {
    Q_OBJECT
public:
    ProductStockTransfersTab(SharedBusinessPrice listing, std::shared_ptr<const ProductModel> product, bool incoming,
                             QWidget* parent = nullptr);
    void refresh();
    void startTransferFlow();
    PaginateLaravel* list() const { return list_; }
    // The listing with the tab's product when it carries none.
    SharedBusinessPrice listingWithProduct() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    SharedBusinessPrice listing_;
    std::shared_ptr<const ProductModel> product_;
    bool incoming_;
    APIPaginateRefreshChangeListener* refresh_;
    PaginateLaravel* list_ = nullptr;
};

}  // namespace app
