/*
 * Builds the form that adds a unit to a property or edits an existing one, and saves it. Whether
 * unit_ is set decides the mode, and with it the wording, the presence of the status box and the
 * request that is sent. UnitForm supplies the starting values, the checks and the JSON body, while
 * this view moves text between it and the widgets. _save() runs input(), the checks, the
 * comparison with the stored unit and then the request, in that order.
 */
#include "real_estate/ui/add_edit_unit_view.h"

#include "language/locale_controller.h"
#include "real_estate/ui/real_estate_ui_kit.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/proceed_button.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace app {

using namespace real_estate;

namespace {
// Value for the back end first, label for the user second; the combo box keeps the value as item
// data.
const char* const kUnitStatuses[][2] = {{"vacant", "Vacant"}, {"occupied", "Occupied"}, {"under_maintenance", "Under Maintenance"}};
}

AddEditUnitView::AddEditUnitView(std::optional<int64_t> propertyId, std::optional<PropertyUnitModel> unit, QWidget* parent)
    : QWidget(parent), propertyId_(propertyId), unit_(std::move(unit)) {
    setObjectName(QStringLiteral("addEditUnitView"));
    const bool editing = isEditing();
    // formPage() has to run this builder during the constructor: it uses locals by reference and
    // creates the fields the other methods read.
    formPage(this, editing ? QStringLiteral("Edit Unit") : QStringLiteral("Add Unit"), [&](QWidget* inner, QVBoxLayout* form) {
        form->addWidget(formHeader(editing ? QStringLiteral("Update Unit") : QStringLiteral("New Unit"),
                                   QStringLiteral("Add unit details below"), inner));
        const UnitInput start = UnitForm::startFrom(unit_);
        name_ = lineInput(QStringLiteral("e.g. Apt 3B, Room 5, Ground Floor"), QStringLiteral("unitName"));
        name_->setText(start.name);
        nameField_ = new FormField(QStringLiteral("Unit Name *"), name_, inner);
        form->addWidget(nameField_);
        rent_ = lineInput(QStringLiteral("e.g. 500000"), QStringLiteral("unitRent"));
        // Only a hint to on-screen keyboards. Other text can still be typed or pasted, so the rent
        // is checked by UnitForm::rentError() on saving.
        rent_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        rent_->setText(start.rent);
        rentField_ = new FormField(QStringLiteral("Default Rent"), rent_, inner);
        form->addWidget(rentField_);
        description_ = noteInput(QStringLiteral("e.g. 2 bedroom, 1 bathroom"), QStringLiteral("unitDescription"), start.description);
        form->addWidget(new FormField(translation().description(), description_, inner));
        // A new unit gets no status box. status_ then keeps its null default from the header, and
        // code that reads it has to test for that.
        if (editing) {
            status_ = new QComboBox;
            status_->setObjectName(QStringLiteral("unitStatus"));
            status_->setPlaceholderText(QStringLiteral("Select status"));
            for (const auto& s : kUnitStatuses) status_->addItem(QString::fromLatin1(s[1]), QString::fromLatin1(s[0]));
            // A status outside the table gives -1 and shows the placeholder; "occupied" gives
            // index 1.
            status_->setCurrentIndex(start.status ? status_->findData(*start.status) : -1);
            form->addWidget(new FormField(translation().status(), status_, inner));
        }
        ProceedButton::Options b;
        b.label = editing ? QStringLiteral("Update Unit") : QStringLiteral("Add Unit");
        b.onTap = [this] { _save(); };
        save_ = new ProceedButton(b, inner);
        save_->setObjectName(QStringLiteral("saveUnitButton"));
        form->addWidget(save_);
    });
}

UnitInput AddEditUnitView::input() const {
    UnitInput in;
    in.name = name_->text();
    in.rent = rent_->text();
    in.description = description_->toPlainText();
    // The null test covers adding, the index test covers editing with nothing chosen. In both
    // cases the status stays unset.
    if (status_ && status_->currentIndex() >= 0) in.status = status_->currentData().toString();
    return in;
}

void AddEditUnitView::_save() {
    if (saving_) return;
    const UnitInput in = input();
    const auto nameError = UnitForm::nameError(in);
    const auto rentError = UnitForm::rentError(in);
    // Set even when there is no error, so the outcome of an earlier attempt is replaced.
    nameField_->setError(nameError);
    rentField_->setError(rentError);
    if (nameError || rentError) return;
    const bool editing = isEditing();
    const nlohmann::ordered_json body = UnitForm::body(in, editing, propertyId_);
    // Compares finished bodies, not raw field text, so a difference that UnitForm::body() does not
    // carry over is no change. Both calls use edit mode and the same property id, which leaves the
    // user's input as the only source of a difference.
    if (editing && UnitForm::body(UnitForm::startFrom(unit_), true, propertyId_) == body) {
        // An edit that changes nothing sends nothing.
        CommunicationServices::showInfoToast(QStringLiteral("Nothing to update"));
        NavigationService::pop(this);
        return;
    }
    // Set after the checks and the early returns, since only the reply clears it again.
    saving_ = true;
    save_->setBusy(true);
    QPointer<AddEditUnitView> self(this);
    // editing is captured by value because the callback runs after _save() has returned.
    auto done = [self, editing](const ApiResponse& r) {
        if (!self) return;
        self->saving_ = false;
        self->save_->setBusy(false);
        closeWhenSaved(self, r, editing ? QStringLiteral("Unit updated successfully") : QStringLiteral("Unit created successfully"),
                       QStringLiteral("Error saving unit"));
    };
    // An edit addresses the stored unit by id. A creation passes the createKey_ member, so
    // repeated attempts from this form share one key object.
    if (editing) ApiService(this).put(QStringLiteral("property-units/") + QString::number(unit_->id.value_or(0)), body, done);
    else ActionKey::post(this, QStringLiteral("property-units"), body, createKey_, done);
}

}  // namespace app
