#pragma once
// Creates a property of the current business, or edits one. Closes with
// true after a save the back end accepted.

#include "services_and_utils/support/action_key.h"
#include "real_estate/property_model.h"
#include "real_estate/real_estate_forms.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace app {

class ProceedButton;
class FormField;

class AddEditPropertyView : public QWidget {
    Q_OBJECT
public:
    explicit AddEditPropertyView(std::optional<PropertyModel> property, QWidget* parent = nullptr);
    bool isEditing() const { return property_.has_value(); }
    void _save();
    bool isSaving() const { return saving_; }
    real_estate::PropertyInput input() const;

private:
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body
    std::optional<PropertyModel> property_;
    bool saving_ = false;
    QLineEdit* name_;
    QComboBox* type_;
    QLineEdit* address_;
    QPlainTextEdit* description_;
    FormField* nameField_;
    FormField* typeField_;
    ProceedButton* save_;
};

}  // namespace app
