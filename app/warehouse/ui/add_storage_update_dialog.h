#pragma once
// Adds stock to one warehouse item or removes it: checks the amount (more
// than 0; a removal no more than what is held), records one storage update
// and closes with the quantity the back end answered. The close mark is off
// while the request runs, so a recorded change always reaches the opener.

#include "services_and_utils/support/action_key.h"
#include "warehouse/warehouse_item.h"

#include <QFrame>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace app {

class AddStorageUpdateDialog : public QFrame {
    Q_OBJECT
public:
    struct Result {
        double newQuantity = 0;
        // The back end did not say the new quantity: the given one is old.
        bool stale = false;
    };
    using Done = std::function<void(const std::optional<Result>&)>;

    AddStorageUpdateDialog(WarehouseItem item, StorageUpdateType type, QWidget* parent = nullptr);
    // Shown over the context's page; a tap beside it does not close it.
    static void open(QWidget* context, const WarehouseItem& item, StorageUpdateType type, Done done);
    // The closing value as a map: "success", "new_quantity", "stale".
    static std::optional<Result> resultOf(const QVariant& closed);

    void submit();
    bool isSubmitting() const { return submitting_; }
    QLineEdit* quantityField() const { return quantity_; }
    QPlainTextEdit* notesField() const { return notes_; }
    QLabel* problemLabel() const { return problem_; }
    QToolButton* closeButton() const { return close_; }
    QPushButton* submitButton() const { return submit_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body
    void setSubmitting(bool on);
    WarehouseItem item_;
    StorageUpdateType type_;
    QLineEdit* quantity_;
    QPlainTextEdit* notes_;
    QLabel* problem_;
    QToolButton* close_;
    QPushButton* submit_;
    bool submitting_ = false;
    bool focused_ = false;
};

}  // namespace app
