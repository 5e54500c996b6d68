#pragma once
// "My products and services": the business's listings in the listing grid
// (management mode) with a sort row, list or grid with 2 to 8 columns that
// this computer remembers, a barcode look-up, the stock report and adding a
// product.

#include <QWidget>

#include <optional>

class QToolButton;
class QPushButton;
class QHBoxLayout;

namespace app {

class APIPaginateRefreshChangeListener;
class SingleBusinessPricesPage;

class AllMyBusinessPricesView : public QWidget {
    Q_OBJECT
public:
    explicit AllMyBusinessPricesView(QWidget* parent = nullptr);

    QString sortKey() const { return sortKey_; }
    QString sortDirection() const { return sortDirection_; }
    bool useGrid() const { return grid_; }
    int gridColumns() const { return columns_; }
    bool isIdentifying() const { return identifying_; }
    SingleBusinessPricesPage* listings() const { return page_; }
    QToolButton* sortButton() const { return sortButton_; }
    QToolButton* directionButton() const { return directionButton_; }
    QWidget* barcodeButton() const { return barcode_; }
    QWidget* addButton() const { return add_; }
    QWidget* stockReportButton() const { return stockReport_; }
    QList<QToolButton*> columnButtons() const { return columnButtons_; }
    QToolButton* listButton() const { return listButton_; }
    QToolButton* gridButton() const { return gridButton_; }

    void setSortKey(const QString& key);
    void toggleDirection();
    void setUseGrid(bool grid);
    void setGridColumns(int columns);
    // The barcode look-up, from the scanner dialog on.
    void scanBarcode();
    void lookUp(const QString& code);

    // The label of a sort key and of a direction under it.
    static QString sortLabel(const QString& key);
    static QString directionLabel(const QString& key, const QString& direction);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshBars();
    void reloadList();
    void setIdentifying(bool identifying);
    void placeFloating();

    QString sortKey_ = QStringLiteral("created_at");
    QString sortDirection_ = QStringLiteral("desc");
    bool grid_ = false;
    int columns_ = 4;
    bool identifying_ = false;
    APIPaginateRefreshChangeListener* refresh_;
    SingleBusinessPricesPage* page_;
    QToolButton* sortButton_;
    QToolButton* directionButton_;
    QToolButton* listButton_;
    QToolButton* gridButton_;
    QWidget* columnsBox_;
    QList<QToolButton*> columnButtons_;
    QWidget* floating_;
    QWidget* barcode_ = nullptr;
    QWidget* stockReport_ = nullptr;
    QWidget* add_ = nullptr;
    QWidget* scrim_;
};

}  // namespace app
