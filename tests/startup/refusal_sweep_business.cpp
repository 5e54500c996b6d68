// The account's businesses in the refusal sweep: the set-up wizard's type
// lists and user-name check, its creation, a setting saved and feedback sent,
// each over the sample back end.

#include "refusal_sweep_forms.h"

#include "business/business_type.h"
#include "business/entity_management.h"
#include "business/setup/business_creation.h"
#include "business/setup/ui/step1_business_details.h"
#include "business/setup/ui/step2_business_types.h"
#include "business/setup/ui/step3_more_business_types.h"
#include "business/setup/ui/step4_additional_settings.h"
#include "business/ui/business_settings_view.h"
#include "business/ui/edit_business_view.h"
#include "currency/currency_model.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "widgets/feedback_dialog.h"
#include "widgets/toggle_switch.h"

#include <QLineEdit>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>

namespace refusal_sweep {

using namespace app;
using Json = nlohmann::ordered_json;

namespace {

// What Step 1 hands on, as a person filled it with Uganda chosen.
WizardValues filledStep1() {
    WizardValues v;
    v.businessName = QStringLiteral("Nakato Hardware");
    v.userName = QStringLiteral("nakato_hardware");
    v.phoneNumber = QStringLiteral("+256772123456");
    v.countryCode = QStringLiteral("256");
    v.countryId = 1;
    v.currency = CurrencyModel::fromJson({{"id", 1}, {"name", "Ugandan Shilling"}, {"code", "UGX"}, {"symbol", "USh"}});
    return v;
}

BusinessType sampleType(int id, int parent, const char* name, const char* slug) {
    return *BusinessType::fromJson(
        {{"id", id}, {"is_active", true}, {"name", name}, {"slug", slug}, {"parent_id", parent ? Json(parent) : Json()}});
}

}  // namespace

QList<WriteRow> businessRows() {
    return {
        // The user name typed in Step 1: its check is the write refused.
        {"POST /api/v1/business/check-username", 0,
         [](FormDrive& d) -> Filled {
             auto step1 = new Step1BusinessDetails;
             d.open(step1);
             QLineEdit* name = step1->findChild<QLineEdit*>("nameField");
             if (name) d.type(name, QStringLiteral("Nakato Hardware"));
             QLineEdit* userName = step1->findChild<QLineEdit*>("userNameField");
             return {userName ? step1 : nullptr, [&d, userName] {
                         if (userName) d.type(userName, QStringLiteral("nakato_hardware"));
                     }};
         }},
        // The last step's "Create My Business", after the types were chosen.
        {"POST /api/v1/business/create", 0,
         [](FormDrive& d) -> Filled {
             auto step4 = new Step4AdditionalSettings({sampleType(11, 1, "Supermarket", "supermarket")},
                                                      sampleType(1, 0, "Shop", "shops"), filledStep1());
             d.open(step4);
             QLineEdit* website = step4->findChild<QLineEdit*>("websiteField");
             if (website) d.type(website, QStringLiteral("https://nakato.example"));
             return {step4, click(button(step4, "createBusinessButton"))};
         }},
        // A switch of the settings screen flipped.
        {"POST /api/v1/business/update_my_settings", 0,
         [](FormDrive& d) -> Filled {
             auto view = new BusinessSettingsView;
             d.open(view);
             auto cash = view->findChild<ToggleSwitch*>("is_cash_enabled");
             return {cash ? view : nullptr, [cash] {
                         if (cash) cash->click();
                     }};
         }},
        // The edit form's Delete, confirmed.
        {"DELETE /api/v1/business/delete_my_business/{id}", 0,
         [](FormDrive& d) -> Filled {
             auto view = new EditBusinessView(d.shop().root->holder<EntityManagement>()->getCurrentBusiness());
             d.open(view);
             QPointer<EditBusinessView> page(view);
             return {view, [page] {
                         DialogService::setNextAnswer(true);
                         if (page) page->deleteBusiness();
                     }};
         }},
        // Feedback from the footer's card, typed and submitted.
        {"POST /api/v1/suggestions/create", 0,
         [](FormDrive& d) -> Filled {
             FeedbackDialog::show(d.shop().root->pageStack()->top());
             auto dialog = found<FeedbackDialog>(d);
             if (!dialog) return {};
             d.type(dialog->field(), QStringLiteral("The stock screen could show the supplier too."));
             return {dialog, click(dialog->submitButton())};
         }},
    };
}

void businessNotDriven(NotDriven& out) {
    listNotDriven(out, "the edit form's save, whose refusal shows the form's own fixed words rather than the answer's "
                       "message and keeps the form filled; driven by test_business_setup (editSaves)",
                  postRoutes({"business/update"}));
}

QList<ReadStep> businessReadSteps() {
    return {
        // The wizard's second step lists the root types, its third a root's sub-types.
        {"GET /api/v1/business/business_types", 0,
         [](FormDrive& d) -> QWidget* { return d.open(new Step2BusinessTypes(filledStep1())); }, {}},
    };
}

}  // namespace refusal_sweep
