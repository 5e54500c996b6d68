/*
 * Declares a form whose state is split between members and child widgets. Whoever opens it passes
 * a request to edit or null for a new one; the setters then change fields as the user would,
 * body() shows what would be sent, and save() sends it and closes the form.
 */
#pragma once
// Writing or changing a request for quotation: one supplier, the dates, the
// currency and the unpriced lines.

#include "services_and_utils/support/action_key.h"
#include "procurement/widgets/purchasing_parts.h"

#include <nlohmann/json_fwd.hpp>

#include <QDate>
#include <QWidget>

#include <memory>
#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace app {

class BusinessPrice;
class CurrencySelectorWidget;
class LineItemEditor;
class ProceedButton;
class PurchasingDateField;
class SupplierModel;
class SupplierRow;

class RfqFormView : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    RfqFormView(SharedRfq document, std::shared_ptr<const BusinessPrice> listing, QWidget* parent = nullptr);
    ~RfqFormView() override;

    // Decided by the document alone, so it stays the same for the form's lifetime.
    bool editing() const { return bool(document_); }
    Json body() const;
    LineItemEditor* lines() const { return lines_; }
    ProceedButton* saveButton() const { return save_; }
    QPlainTextEdit* notesField() const { return notes_; }
    SupplierRow* supplierRow() const { return supplier_; }
    PurchasingDateField* dateField(bool deadline) const { return deadline ? deadline_ : requestDate_; }

    void applySupplier(const SupplierModel& supplier);
    void setDate(bool deadline, const std::optional<QDate>& day);
    void setCurrency(const QString& code);
    void save();

private:
    void setBusy(bool busy);

    SharedRfq document_;
    std::optional<int64_t> supplierId_;
    QString supplierName_;
    // Empty means that no currency is chosen.
    std::optional<QString> currency_;
    // The body as it was at opening; set only when editing.
    std::optional<Json> baseline_;
    bool busy_ = false;
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body
    // The widgets belong to the Qt parent tree and are not deleted by this class.
    SupplierRow* supplier_ = nullptr;
    PurchasingDateField* requestDate_ = nullptr;
    PurchasingDateField* deadline_ = nullptr;
    CurrencySelectorWidget* currencyField_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    LineItemEditor* lines_ = nullptr;
    ProceedButton* save_ = nullptr;
};

}  // namespace app
