/*
 * Declares a form widget that keeps typed input in line edits, and the chosen dates and supplier
 * in optionals, so that "nothing chosen" is a state of its own. The accessors hand out the child
 * widgets as plain pointers held in the private members.
 */
#pragma once
// Records a new stock batch of a batch-tracked listing. Closes with true
// once the back end accepts it.

#include "widgets/amount_field.h"
#include "widgets/listing_context.h"
#include "inventory_batches/add_batch_form.h"
#include "services_and_utils/support/action_key.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace app {

class ProceedButton;
class ProductModel;

class AddInventoryBatchView : public QWidget {
    Q_OBJECT
public:
    AddInventoryBatchView(SharedBusinessPrice listing, std::shared_ptr<const ProductModel> product,
                          QWidget* parent = nullptr);
    QLineEdit* batchNumberField() const { return batchNumber_; }
    // The conversion to QLineEdit needs the full AmountField type, so amount_field.h is included
    // above; a forward declaration would not compile here.
    QLineEdit* quantityField() const { return quantity_; }
    QLineEdit* costPriceField() const { return costPrice_; }
    QPlainTextEdit* notesField() const { return notes_; }
    QPushButton* expiryBox() const { return expiryBox_; }
    QPushButton* manufactureBox() const { return manufactureBox_; }
    QPushButton* supplierBox() const { return supplierBox_; }
    ProceedButton* submitButton() const { return button_; }
    AddBatchForm form() const;
    void setManufactureDate(const QDate& day);
    void setExpiryDate(const QDate& day);
    void selectDate(bool manufacture);
    void selectSupplier();
    void submitBatch();
    static QString costSuffix(const BusinessPrice* listing, const QString& businessCurrency);

private:
    void refreshBoxes();
    SharedBusinessPrice listing_;
    std::shared_ptr<const ProductModel> product_;
    std::optional<QDate> manufactureDate_, expiryDate_;
    std::optional<SupplierModel> supplier_;
    // The widget pointers have no initialisers, so their values are indeterminate until the
    // constructor sets them.
    QLineEdit* batchNumber_;
    AmountField* quantity_;
    AmountField* costPrice_;
    QString costCurrency_;
    QPlainTextEdit* notes_;
    QPushButton* manufactureBox_;
    QPushButton* expiryBox_;
    QPushButton* supplierBox_;
    ProceedButton* button_;
    bool busy_ = false;
    // Initialised together with the view rather than at the moment of submitting.
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body
};

}  // namespace app
