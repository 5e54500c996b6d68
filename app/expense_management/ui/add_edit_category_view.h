#pragma once
// The category form: a name, with eight common names to pick from. Adds a
// category, or renames the one it was opened with; closes with true after
// a successful save.

#include "services_and_utils/support/action_key.h"
#include "expense_management/models/expense.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

class CircularSpinner;

class AddEditCategoryView : public QWidget {
    Q_OBJECT
public:
    explicit AddEditCategoryView(std::optional<ExpenseCategory> category = std::nullopt, QWidget* parent = nullptr);

    bool isEditing() const { return category_.has_value(); }
    QLineEdit* nameField() const { return name_; }
    QLabel* nameError() const { return error_; }
    QPushButton* saveButton() const { return save_; }
    bool isSaving() const { return saving_; }

    void _initializeForm();
    void _saveCategory();

private:
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body
    // An edit's own: the same change sent again is harmless, and a later
    // change back must not be taken for it.
    ActionKey updateKey_;  // rules: allow form-key-made - an update, not a creation
    void setSaving(bool saving);

    std::optional<ExpenseCategory> category_;
    QLineEdit* name_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* save_ = nullptr;
    CircularSpinner* spinner_ = nullptr;
    bool saving_ = false;
};

}  // namespace app
