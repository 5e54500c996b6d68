#pragma once
// Creating or editing a custom receipt group: its name and the listings it
// holds, chosen from the business's listings page by page. Closes with true
// after a save.

#include "custom_receipt/models/custom_receipt.h"
#include "services_and_utils/support/action_key.h"

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

namespace app {

class PaginateLaravel;
class ProceedButton;

class AddEditCustomReceiptView : public QWidget {
    Q_OBJECT
public:
    explicit AddEditCustomReceiptView(std::optional<CustomReceipt> receipt = std::nullopt, QWidget* parent = nullptr);

    bool isEditing() const { return receipt_.has_value(); }
    // Listing ids in the order they were first chosen.
    const QList<int64_t>& selection() const { return selection_; }
    void toggle(int64_t businessPriceId, bool on);
    void setName(const QString& name);
    void submit();
    bool isBusy() const { return busy_; }
    PaginateLaravel* list() const { return list_; }

private:
    void refreshCount();

    std::optional<CustomReceipt> receipt_;
    QList<int64_t> selection_;
    bool busy_ = false;
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body
    QLineEdit* name_;
    QLabel* count_;
    PaginateLaravel* list_;
    ProceedButton* save_;
};

}  // namespace app
