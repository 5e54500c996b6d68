#pragma once
// Adds a unit to a property, or edits one. Closes with true after a save
// the back end accepted.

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

class AddEditUnitView : public QWidget {
    Q_OBJECT
public:
    AddEditUnitView(std::optional<int64_t> propertyId, std::optional<PropertyUnitModel> unit, QWidget* parent = nullptr);
    bool isEditing() const { return unit_.has_value(); }
    void _save();
    bool isSaving() const { return saving_; }
    real_estate::UnitInput input() const;

private:
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body
    std::optional<int64_t> propertyId_;
    std::optional<PropertyUnitModel> unit_;
    bool saving_ = false;
    QLineEdit* name_;
    QLineEdit* rent_;
    QPlainTextEdit* description_;
    QComboBox* status_ = nullptr;
    FormField* nameField_;
    FormField* rentField_;
    ProceedButton* save_;
};

}  // namespace app
