#pragma once
// Writing or changing a purchase order: supplier, terms, market category,
// lead times and lines; it can start from a request for quotation or from
// one product listing.

#include "widgets/amount_field.h"
#include "services_and_utils/support/action_key.h"
#include "procurement/widgets/purchasing_parts.h"

#include <nlohmann/json_fwd.hpp>

#include <QDate>
#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace app {

class BusinessPrice;
class CurrencySelectorWidget;
class LineItemEditor;
class MarketCategory;
class ProceedButton;
class PurchasingDateField;
class PurchasingPickBox;
class SupplierModel;
class SupplierRow;

class PurchaseOrderFormView : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    struct Inputs {
        SharedPurchaseOrder document;                   // edit
        SharedRfq rfq;                                  // start from a request
        std::shared_ptr<const BusinessPrice> listing;   // start with one listing
    };
    explicit PurchaseOrderFormView(Inputs inputs, QWidget* parent = nullptr);
    ~PurchaseOrderFormView() override;

    static const QStringList& incoterms();
    bool editing() const { return bool(in_.document); }
    // The body as it stands; nullopt with the reason when a number is not one.
    // Nullopt when a typed number does not read: `refusal` says why and
    // `refused` names its field.
    std::optional<Json> body(QString* refusal = nullptr, QWidget** refused = nullptr) const;
    LineItemEditor* lines() const { return lines_; }
    ProceedButton* saveButton() const { return save_; }
    QWidget* field(const char* key) const;
    std::optional<QDate> expectedArrival() const;
    std::optional<QDate> orderDate() const;
    std::optional<int64_t> rfqId() const { return rfqId_; }

    // What the pickers hand back (tests call them too).
    void applySupplier(const SupplierModel& supplier);
    SupplierRow* supplierRow() const { return supplier_; }
    PurchasingPickBox* categoryBox() const { return categoryBox_; }
    QPushButton* linkRfqButton() const;
    void applyRfq(const ProcurementRfq& rfq);
    void applyMarketCategory(const std::optional<MarketCategory>& category);
    void setDate(const char* key, const std::optional<QDate>& day);
    void setIncoterm(const QString& code);
    void setCurrency(const QString& code);
    void save();

private:
    void build();
    void fillFromOrder(const ProcurementPurchaseOrder& p);
    void useSupplier(const SupplierModel& supplier, std::optional<int64_t> id);
    void recalculateArrival();
    void showLinkedRfq();
    void showCategory();
    void pickRfq();
    void pickCategory();
    void fetchLinkedRfq();
    void setBusy(bool busy);

    Inputs in_;
    std::optional<int64_t> rfqId_;
    SharedRfq linkedRfq_;
    std::optional<int64_t> supplierId_;
    QString supplierName_;
    std::optional<QString> currency_;
    std::optional<int64_t> categoryId_;
    std::optional<QString> categoryName_;
    std::optional<Json> baseline_;
    bool busy_ = false;
    // One creation, its resends under one key.
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body

    QVBoxLayout* rfqSection_ = nullptr;
    SupplierRow* supplier_ = nullptr;
    PurchasingPickBox* categoryBox_ = nullptr;
    QPushButton* categoryClear_ = nullptr;
    PurchasingDateField* orderDate_ = nullptr;
    PurchasingDateField* dueDate_ = nullptr;
    PurchasingDateField* arrival_ = nullptr;
    CurrencySelectorWidget* currencyField_ = nullptr;
    QComboBox* incoterm_ = nullptr;
    AmountField* rate_ = nullptr;
    QString shownRate_;  // the stored rate as the field first showed it
    QLineEdit* origin_ = nullptr;
    QLineEdit* shipVia_ = nullptr;
    QLineEdit* deliverTo_ = nullptr;
    QLineEdit* shipTo_ = nullptr;
    QLineEdit* contract_ = nullptr;
    QLineEdit* supplierRef_ = nullptr;
    QLineEdit* pfi_ = nullptr;
    AmountField* manufacturing_ = nullptr;
    AmountField* shipping_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    LineItemEditor* lines_ = nullptr;
    ProceedButton* save_ = nullptr;
};

}  // namespace app
