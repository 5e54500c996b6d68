/*
 * Builds a scrolling form from a small table of inputs and posts what it holds to the server. Each
 * input is kept in fields_ with its editor and its error label, and is found again by the name the
 * table gave it. Saving checks the inputs, has BundleForm turn them into a create or an update
 * body, posts that under the matching key and closes the screen on success. Whether bundle_ is set
 * decides the title, the button label, the endpoint, the key and the test for success.
 */
#include "bundles/ui/add_edit_bundle_view.h"

#include "language/locale_controller.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/amount_field.h"
#include "widgets/back_bar.h"
#include "widgets/proceed_button.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

AddEditBundleView::AddEditBundleView(int64_t businessPriceId, std::optional<BundleModel> bundle, QWidget* parent)
    : QWidget(parent), businessPriceId_(businessPriceId), bundle_(std::move(bundle)) {
    setObjectName(QStringLiteral("addEditBundleView"));
    setAutoFillBackground(true);
    const auto& t = translation();
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = isEditing() ? t.editBundle() : t.addBundle();
    bar.showNotifications = true;
    column->addWidget(new BackBar(bar, this));

    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto body = new QWidget(scroll);
    auto form = new QVBoxLayout(body);
    form->setContentsMargins(20, 16, 20, 16);
    form->setSpacing(4);
    // QScrollArea shows a widget properly only if its layout is already installed, so the form
    // layout is created before this call.
    scroll->setWidget(body);
    // The stretch gives the scroll area all spare height; the save button sits below it in the
    // outer column and does not scroll away.
    column->addWidget(scroll, 1);

    // A null pointer asks for the starting texts of a new bundle.
    const BundleFields first = BundleForm::initialFields(bundle_ ? &*bundle_ : nullptr);
    // save() compares the number fields with this snapshot to tell an untouched value from a typed
    // one, so it must not be updated while the form is open.
    first_ = first;
    struct Input { const char* name; QString label; const char* hint; bool numeric; QString value; };
    const Input inputs[] = {
        {"name", t.bundleName(), "e.g. Tray of 30", false, first.name},
        {"quantity", t.bundleQuantity(), "e.g. 30", true, first.quantity},
        {"unit", t.bundleUnit(), "e.g. eggs", false, first.unit},
        {"regularPrice", t.regularPrice(), "e.g. 14000", true, first.regularPrice},
        {"discountedPrice", t.discountedPriceOptional(), "e.g. 12000", true, first.discountedPrice},
    };
    for (const Input& s : inputs) {
        auto label = new QLabel(s.label, body);
        label->setStyleSheet(QStringLiteral("font-weight: 600;"));
        form->addWidget(label);
        QLineEdit* e = addField(QLatin1String(s.name), s.label, QLatin1String(s.hint), s.numeric);
        e->setParent(body);
        e->setText(s.value);
        form->addWidget(e);
        // last() is the entry addField() has just appended, so nothing may be added to fields_
        // between the two calls.
        fields_.last().error->setParent(body);
        form->addWidget(fields_.last().error);
        form->addSpacing(8);
    }
    form->addStretch(1);

    ProceedButton::Options o;
    o.label = isEditing() ? t.save() : t.submit();
    o.onTap = [this] { save(); };
    button_ = new ProceedButton(o, this);
    button_->setObjectName(QStringLiteral("bundleSaveButton"));
    auto foot = new QVBoxLayout;
    foot->setContentsMargins(20, 8, 20, 16);
    foot->addWidget(button_);
    column->addLayout(foot);
}

// Creates the editor and its hidden error label and records both in fields_. Both start as
// children of the form, and the constructor then moves them into the scrolled body.
QLineEdit* AddEditBundleView::addField(const QString& name, const QString& label, const QString& hint, bool numeric) {
    QLineEdit* e = numeric ? new AmountField(BundleForm::rulesFor(name, label), this) : new QLineEdit(this);
    e->setObjectName(QStringLiteral("bundleField_") + name);
    e->setPlaceholderText(hint);
    e->setMinimumHeight(40);
    auto error = new QLabel(this);
    error->setObjectName(QStringLiteral("bundleError_") + name);
    error->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 11pt;"));
    error->setWordWrap(true);
    error->hide();
    // A number's error sentence is written by the AmountField itself; save() sets the text only
    // for the name.
    if (auto amount = qobject_cast<AmountField*>(e)) amount->adoptSentenceLabel(error);
    fields_.append({name, e, error, label});
    return e;
}

QLineEdit* AddEditBundleView::field(const QString& name) const {
    for (const Field& f : fields_)
        if (f.name == name) return f.edit;
    return nullptr;
}

QLabel* AddEditBundleView::errorLabel(const QString& name) const {
    for (const Field& f : fields_)
        if (f.name == name) return f.error;
    return nullptr;
}

// The braces fill BundleFields by position, so their order matters. The lookups are not checked
// for null: each name here must exist in the constructor's table.
BundleFields AddEditBundleView::fields() const {
    return {field("name")->text(), field("quantity")->text(), field("unit")->text(), field("regularPrice")->text(),
            field("discountedPrice")->text()};
}

void AddEditBundleView::setBusy(bool busy) {
    busy_ = busy;
    button_->setBusy(busy);
}

// Checks, builds the body, then posts; the form stays open with its entries when a check or the
// request fails.
void AddEditBundleView::save() {
    // A second tap while a request is running would otherwise post again.
    if (busy_) return;
    const BundleFields f = fields();
    // Every failing field says why under it: an empty one its own label, a
    // number that does not read the amount field's sentence. A number still
    // showing the stored value passes as stored.
    bool valid = true;
    for (const Field& field : fields_) {
        if (field.name == QLatin1String("name")) {
            const bool ok = !f.name.trimmed().isEmpty();
            field.error->setText(field.label);
            field.error->setVisible(!ok);
            valid = valid && ok;
        } else if (auto amount = qobject_cast<AmountField*>(field.edit)) {
            // The last arm stands for discountedPrice, the only other AmountField; a further
            // numeric input needs its own arm.
            const QString shown = field.name == QLatin1String("quantity")       ? first_.quantity
                                  : field.name == QLatin1String("regularPrice") ? first_.regularPrice
                                                                                : first_.discountedPrice;
            // With 12000 stored and still shown, check() is skipped; an emptied field never counts
            // as shown and goes through check(). There check() stands left of &&, so it runs and
            // shows its message even after an earlier field has failed.
            const bool asShown = !amount->text().trimmed().isEmpty() && amount->text().trimmed() == shown.trimmed();
            if (asShown) amount->showProblem({});
            else valid = amount->check() && valid;
        }
    }
    if (!valid || BundleForm::firstError(f, first_)) return;
    const bool editing = isEditing();
    const auto body = editing ? BundleForm::updateBody(*bundle_, f) : BundleForm::createBody(businessPriceId_, f);
    // Nothing changed: nothing is sent and the screen closes without a result.
    if (editing && !BundleForm::changesSomething(body)) return NavigationService::pop(this);
    setBusy(true);
    // The form may be closed before the answer arrives; the callback then finds self null and does
    // nothing, not even a toast.
    QPointer<AddEditBundleView> self(this);
    // An edit under the form's key: the same change sent again is harmless.
    ActionKey& key = editing ? updateKey_ : createKey_;
    ActionKey::post(this, editing ? QStringLiteral("bundles/update") : QStringLiteral("bundles/create"), body, key,
                          [self, editing](const ApiResponse& r) {
                              if (!self) return;
                              self->setBusy(false);
                              // A creation also counts 201, so an accepted bundle is never made twice.
                              const bool ok = (editing ? r.succeeded() : r.created());
                              if (!ok) {
                                  CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Error saving bundle")));
                                  return;
                              }
                              CommunicationServices::showSuccessToast(editing ? translation().bundleUpdatedSuccessfully()
                                                                              : translation().bundleCreatedSuccessfully());
                              NavigationService::pop(self, true);
                          });
}

}  // namespace app
