/*
 * Builds one form for both creating and editing a property, and sends what was entered to the back
 * end. The constructor takes the mode from whether property_ is set and fills the fields from
 * PropertyForm::startFrom(); input() reads them back, and _save() checks them, builds the JSON
 * body and sends it. A new property is posted with createKey_, an existing one is put to its own
 * id. saving_ stays true from the send to the reply, which keeps a second tap from sending the
 * same form again.
 */
#include "real_estate/ui/add_edit_property_view.h"

#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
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
// In each pair the first string is the item data that goes into the input, the second the label on
// screen. A stored type is matched against the first string.
const char* const kPropertyTypes[][2] = {{"apartment_building", "Apartment Building"}, {"rental_house", "Rental House"},
                                 {"bnb", "BnB"}, {"hostel", "Hostel"}};
}

AddEditPropertyView::AddEditPropertyView(std::optional<PropertyModel> property, QWidget* parent)
    : QWidget(parent), property_(std::move(property)) {
    setObjectName(QStringLiteral("addEditPropertyView"));
    const bool editing = isEditing();
    // The builder assigns the widget members that input() and _save() dereference without a null
    // check, so it has to run before either is called. It captures locals by reference and must
    // not outlive the constructor.
    formPage(this, editing ? QStringLiteral("Edit Property") : QStringLiteral("Add Property"), [&](QWidget* inner, QVBoxLayout* form) {
        form->addWidget(formHeader(editing ? QStringLiteral("Update Property") : QStringLiteral("New Property"),
                                   QStringLiteral("Add your property details below"), inner));
        const PropertyInput start = PropertyForm::startFrom(property_);
        name_ = lineInput(QStringLiteral("e.g. Sunset Apartments"), QStringLiteral("propertyName"));
        name_->setText(start.name);
        nameField_ = new FormField(QStringLiteral("Property Name *"), name_, inner);
        form->addWidget(nameField_);
        type_ = new QComboBox;
        type_->setObjectName(QStringLiteral("propertyType"));
        type_->setPlaceholderText(QStringLiteral("Select property type"));
        for (const auto& t : kPropertyTypes) type_->addItem(QString::fromLatin1(t[1]), QString::fromLatin1(t[0]));
        // findData() returns -1 for a type that is not in the table, which selects nothing, just
        // like a missing type. A stored "hostel" selects index 3.
        type_->setCurrentIndex(start.type ? type_->findData(*start.type) : -1);
        typeField_ = new FormField(QStringLiteral("Property Type *"), type_, inner);
        form->addWidget(typeField_);
        address_ = lineInput(QStringLiteral("e.g. Plot 42, Kololo Hill Drive"), QStringLiteral("propertyAddress"));
        address_->setText(start.address);
        form->addWidget(new FormField(QStringLiteral("Address"), address_, inner));
        description_ = noteInput(QStringLiteral("e.g. 20-unit residential block"), QStringLiteral("propertyDescription"),
                                 start.description);
        form->addWidget(new FormField(translation().description(), description_, inner));
        ProceedButton::Options b;
        b.label = editing ? QStringLiteral("Update Property") : QStringLiteral("Add Property");
        // Captures only this, because the tap comes long after the constructor's locals are gone.
        b.onTap = [this] { _save(); };
        save_ = new ProceedButton(b, inner);
        save_->setObjectName(QStringLiteral("savePropertyButton"));
        form->addWidget(save_);
    });
}

PropertyInput AddEditPropertyView::input() const {
    PropertyInput in;
    in.name = name_->text();
    in.address = address_->text();
    in.description = description_->toPlainText();
    // Index -1 means nothing is chosen; the type then stays unset instead of becoming an empty
    // string.
    if (type_->currentIndex() >= 0) in.type = type_->currentData().toString();
    return in;
}

void AddEditPropertyView::_save() {
    if (saving_) return;
    const PropertyInput in = input();
    const auto nameError = PropertyForm::nameError(in);
    const auto typeError = PropertyForm::typeError(in);
    // Both results are passed on before the return, so two bad fields are reported in one attempt
    // and a field that is now valid gets its empty error.
    nameField_->setError(nameError);
    typeField_->setError(typeError);
    if (nameError || typeError) return;
    MyApp* root = MyApp::of(this);
    const auto businessId = root ? root->holder<EntityManagement>()->getCurrentBusinessID() : std::nullopt;
    // The business id goes into this body and into the one compared with it below, so it cannot by
    // itself count as a change.
    const nlohmann::ordered_json body = PropertyForm::body(in, businessId);
    const bool editing = isEditing();
    if (editing) {
        // An edit that changes nothing sends nothing.
        const auto before = PropertyForm::body(PropertyForm::startFrom(property_), businessId);
        if (before == body) {
            CommunicationServices::showInfoToast(QStringLiteral("Nothing to update"));
            NavigationService::pop(this);
            return;
        }
    }
    saving_ = true;
    save_->setBusy(true);
    // The reply can arrive after the view has been closed; the QPointer is then null and the
    // callback returns without touching it.
    QPointer<AddEditPropertyView> self(this);
    auto done = [self, editing](const ApiResponse& r) {
        if (!self) return;
        // Reset on failure as well as success, so a form that stays open can be submitted again.
        self->saving_ = false;
        self->save_->setBusy(false);
        closeWhenSaved(self, r, editing ? QStringLiteral("Property updated successfully") : QStringLiteral("Property created successfully"),
                       QStringLiteral("Error saving property"));
    };
    if (editing) ApiService(this).put(QStringLiteral("properties/") + QString::number(property_->id.value_or(0)), body, done);
    else ActionKey::post(this, QStringLiteral("properties"), body, createKey_, done);
}

}  // namespace app
