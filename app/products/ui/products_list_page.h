#pragma once
// The shared catalogue, for a business that may not manage its own
// products: it picks a catalogue product (from the list, by search, by
// barcode) or starts a custom one, and gives it a price in the product and
// price form. It always closes with true, so its opener reloads.

#include <QWidget>

class QPushButton;

namespace app {

class APIPaginateRefreshChangeListener;
class PaginateLaravel;
class ProductModel;

class ProductsListPage : public QWidget {
    Q_OBJECT
public:
    explicit ProductsListPage(QWidget* parent = nullptr);

    bool isBusy() const { return busy_; }
    PaginateLaravel* list() const { return list_; }
    QWidget* veil() const { return veil_; }
    QPushButton* scanButton() const { return scan_; }
    QPushButton* searchButton() const { return search_; }
    QPushButton* customButton() const { return custom_; }

    void scanBarcode();
    void identify(const QString& code);
    void openSearch();
    void createCustomProduct();
    void selectProduct(const ProductModel& product);
    void notFound(const QString& code);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setBusy(bool busy);
    void refreshList();
    void place();

    APIPaginateRefreshChangeListener* refresh_;
    PaginateLaravel* list_;
    QWidget* body_;
    QWidget* veil_;
    QWidget* floating_;
    QPushButton* scan_;
    QPushButton* search_;
    QPushButton* custom_;
    bool busy_ = false;
    int identifying_ = 0;
};

}  // namespace app
