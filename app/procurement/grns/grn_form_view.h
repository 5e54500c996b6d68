#pragma once
// Creating or editing a goods received note against a purchase order: the
// delivery data of the whole note and, line by line, what was received and
// rejected, why, the batch, where it is stored and when it expires.

#include "services_and_utils/support/action_key.h"
#include "procurement/widgets/purchasing_parts.h"

#include <nlohmann/json_fwd.hpp>

#include <QDate>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace app {

class BusinessPrice;
class ProceedButton;
class PurchaseOrderItem;
class PurchasingDateField;
class SupplierRow;

namespace grn_lines {
using Json = nlohmann::ordered_json;
// What is still to come on an order line: ordered − already received, kept
// within [0, ordered] (0 for a negative order).
double receivedStart(std::optional<double> ordered, std::optional<double> alreadyReceived);
// An order's lines as received lines, in order.
std::vector<Json> fromOrder(const ProcurementPurchaseOrder& order);
// "5" for whole values, "2.50" otherwise.
QString quantityText(double value);
// A quantity as typed, without the zeros ahead of its first digit: typing
// "2" after the starting "0" gives "2", never "02"; "0.5" stays.
QString withoutLeadingZeros(const QString& typed);
// The reasons of the drop-down, "Other" last.
const QStringList& reasons();
}  // namespace grn_lines

class GrnFormView : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    struct Inputs {
        SharedGrn note;                 // edit
        SharedPurchaseOrder order;      // receive against it
        std::shared_ptr<const BusinessPrice> listing;  // start with one product
    };
    explicit GrnFormView(Inputs inputs, QWidget* parent = nullptr);
    ~GrnFormView() override;

    bool editing() const { return bool(in_.note); }
    // The lines as held (the screen's own keys included).
    std::vector<Json> lines() const;
    int productCount() const;
    // The save's body as it stands ("_show_other_reason" never in it).
    Json body() const;
    std::optional<int64_t> purchaseOrderId() const { return orderId_; }
    ProceedButton* saveButton() const { return save_; }
    bool isBusy() const { return busy_; }

    // What the controls do (tests call them too).
    void pickOrder();
    void changeOrder();
    void addProduct();
    void addProductFrom(const BusinessPrice& listing);
    void addText(bool section);
    void removeLine(int index);
    void setReceivedDate(const std::optional<QDate>& day);
    void save();

    // One product line's controls, by line index.
    struct LineControls {
        QLineEdit* received = nullptr;
        QLineEdit* rejected = nullptr;
        QWidget* reasonBlock = nullptr;
        QComboBox* reason = nullptr;
        QLineEdit* otherReason = nullptr;
        QLineEdit* batch = nullptr;
        QLabel* batchError = nullptr;
        QPushButton* expiry = nullptr;  // the button of expiryField
        PurchasingDateField* expiryField = nullptr;
        QLabel* expiryError = nullptr;
        QLineEdit* storage = nullptr;
        QLabel* storageError = nullptr;
        QWidget* card = nullptr;
    };
    LineControls controls(int index) const;
    // The screen's field for a note key ("delivery_note_number", ...).
    QWidget* field(const char* key) const;
    // How many times a line's card was redrawn (a keystroke redraws one).
    int cardRedraws() const { return cardRedraws_; }

private:
    struct Line;
    void fillFromNote(const GoodsReceivedNote& g);
    void fillFromOrder(const ProcurementPurchaseOrder& p);
    void append(Json line);
    void rebuildOrderSection();
    void rebuildCards();
    QWidget* buildCard(const std::shared_ptr<Line>& line);
    void updateCard(Line& line);
    void updateCount();
    bool validate();
    void setBusy(bool busy);
    int indexOf(const Line* line) const;

    Inputs in_;
    std::optional<int64_t> orderId_;
    SharedPurchaseOrder order_;
    std::optional<int64_t> supplierId_;
    QString supplierName_;
    std::optional<QDate> receivedDate_;
    std::vector<std::shared_ptr<Line>> lines_;
    Json baseline_;  // an edit's body as opened: an unchanged save sends nothing
    bool busy_ = false;
    // One creation, its resends under one key.
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body
    bool validating_ = false;
    int cardRedraws_ = 0;

    QVBoxLayout* orderSection_ = nullptr;
    QWidget* supplierSection_ = nullptr;
    SupplierRow* supplierRow_ = nullptr;
    PurchasingDateField* dateField_ = nullptr;
    QLineEdit* deliveryNote_ = nullptr;
    QLineEdit* vehicle_ = nullptr;
    QLineEdit* driver_ = nullptr;
    QLineEdit* warehouse_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QLabel* itemsTitle_ = nullptr;
    QVBoxLayout* cards_ = nullptr;
    ProceedButton* save_ = nullptr;
};

}  // namespace app

