#pragma once
// The second step of a stock-in: find listings by search, camera scan or a
// typed code, give each a quantity, or batches for a batch-tracked listing
// (new ones from a supplier, existing ones from a branch), and confirm. It
// closes with the set lines (a QVariant holding QList<TransferProductSelection>);
// leaving it gives none.

#include "stock_transfer/transfer_product_selection.h"

#include <QDialog>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStandardItemModel;
class QVBoxLayout;

namespace app {

class BusinessPrice;
class CircularSpinner;

// The existing batches of a listing at the sender, each with a quantity to
// take; a list view, so long batch lists open at once.
class TransferBatchPickerDialog : public QWidget {
    Q_OBJECT
public:
    TransferBatchPickerDialog(QList<AvailableTransferBatch> batches, const QString& title,
                              const std::vector<nlohmann::ordered_json>& current, QWidget* parent = nullptr);
    QListView* listView() const { return list_; }
    int rowCount() const;
    // What the person typed in a batch's field, as typing it would.
    void setValueText(int row, const QString& text);
    QString valueText(int row) const;
    // The values by batch id, as the confirm button reads them.
    QHash<int64_t, double> values() const;
    void confirm();
    void cancel();

private:
    QList<AvailableTransferBatch> batches_;
    QStandardItemModel* model_ = nullptr;
    QListView* list_ = nullptr;
};

class TransferQuantityDialog : public QWidget {
    Q_OBJECT
public:
    TransferQuantityDialog(const TransferProductSelection& line, bool fromSupplier, QWidget* parent = nullptr);
    QLineEdit* field() const { return field_; }
    void confirm();
    void cancel();

private:
    QLineEdit* field_;
};

class NewTransferBatchForm : public QWidget {
    Q_OBJECT
public:
    NewTransferBatchForm(const TransferProductSelection& line, const QString& currencyCode, QWidget* parent = nullptr);
    QLineEdit* batchNumberField() const { return number_; }
    QLineEdit* quantityField() const { return quantity_; }
    QLineEdit* costField() const { return cost_; }
    void setExpiryDate(const QDate& d);
    void setManufactureDate(const QDate& d);
    void pickDate(bool expiry);
    void add();
    void cancel();

private:
    void drawDates();
    QLineEdit* number_;
    QLineEdit* quantity_;
    QLineEdit* cost_;
    QPushButton* expiryButton_ = nullptr;
    QPushButton* manufactureButton_ = nullptr;
    std::optional<QDate> expiry_, manufacture_;
};

class SelectProductsForTransferView : public QWidget {
    Q_OBJECT
public:
    SelectProductsForTransferView(int64_t businessId, bool fromSupplier, std::optional<AvailableTransferProduct> initial,
                                  QWidget* parent = nullptr);

    // Question kinds of the three dialogs; a preset answer is the map the
    // dialog closes with ({"action": "cancel"}, {"action": "confirm",
    // "quantity": 4}, {"action": "confirm", "values": {"<id>": "5"}},
    // {"action": "add", "batch_number": ..., "quantity": ..., ...}).
    static constexpr const char* kQuantityQuestion = "transferQuantity";
    static constexpr const char* kBatchPickerQuestion = "transferBatchPicker";
    static constexpr const char* kNewBatchQuestion = "transferNewBatch";

    const TransferSelection& selection() const { return selection_; }
    QLineEdit* barcodeField() const { return barcode_; }
    QPushButton* confirmButton() const { return confirm_; }
    bool loadingBatches() const { return loadingBatches_; }
    int64_t businessId() const { return businessId_; }
    bool fromSupplier() const { return fromSupplier_; }

    void _addBusinessPriceToSelection(const BusinessPrice& listing);
    void _processBarcode(const QString& code);
    void _submitBarcode();
    void _scanProduct();
    void _searchProduct();
    void _showQuantityInput(int64_t id);
    void _showBatchInput(int64_t id);
    void _showBatchPicker(int64_t id);
    void _showNewBatchForm(int64_t id);
    void _removeProduct(int64_t id);
    void _submitSelection();
    void openInput(int64_t id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    int64_t businessId_;
    bool fromSupplier_;
    std::optional<AvailableTransferProduct> initial_;
    bool initialOpened_ = false;
    bool loadingBatches_ = false;
    TransferSelection selection_;
    QLineEdit* barcode_ = nullptr;
    QVBoxLayout* lines_ = nullptr;
    QWidget* linesHolder_ = nullptr;
    QPushButton* confirm_ = nullptr;
    QLabel* chip_ = nullptr;
    QWidget* busyCue_ = nullptr;
};

}  // namespace app

Q_DECLARE_METATYPE(QList<app::TransferProductSelection>)
