#pragma once
// The form that creates a bundle for a listing, or edits one. It closes with
// true after a saved bundle; the back control leaves it with no result. An
// edit sends only what changed, and prices stand in the fields as stored, so
// leaving a field as shown never changes the bundle's price.

#include "bundles/bundle_form.h"
#include "bundles/models/bundle_model.h"
#include "services_and_utils/support/action_key.h"

#include <QWidget>

#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;

namespace app {

class ProceedButton;

class AddEditBundleView : public QWidget {
    Q_OBJECT
public:
    AddEditBundleView(int64_t businessPriceId, std::optional<BundleModel> bundle, QWidget* parent = nullptr);

    bool isEditing() const { return bundle_.has_value(); }
    bool isBusy() const { return busy_; }
    BundleFields fields() const;
    QLineEdit* field(const QString& name) const;
    QLabel* errorLabel(const QString& name) const;
    ProceedButton* saveButton() const { return button_; }

    void save();

private:
    struct Field {
        QString name;
        QLineEdit* edit;
        QLabel* error;
        QString label;
    };
    QLineEdit* addField(const QString& name, const QString& label, const QString& hint, bool numeric);
    void setBusy(bool busy);

    int64_t businessPriceId_;
    std::optional<BundleModel> bundle_;
    BundleFields first_;  // the fields as the form opened
    QList<Field> fields_;
    ProceedButton* button_;
    bool busy_ = false;
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body
    // An edit's own: the same change sent again is harmless, and a later
    // change back must not be taken for it.
    ActionKey updateKey_;  // rules: allow form-key-made - an update, not a creation
};

}  // namespace app
