/*
 * Shows the category form and saves what is typed in it. The constructor hands
 * expense_ui::formPage a callback that creates the widgets, then fills in the name of the category
 * being edited. Enter and the save button both lead to _saveCategory, which trims and checks the
 * name, closes at once when nothing changed, and otherwise locks the form and posts the body. The
 * answer unlocks the form, then either closes it with true, so the opener can tell that something
 * was saved, or shows an error and leaves the typed name in place.
 */
#include "expense_management/ui/add_edit_category_view.h"

#include "expense_management/expense_rules.h"
#include "expense_management/ui/expense_ui.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/support/text_service.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "widgets/flow_layout.h"

#include <nlohmann/json.hpp>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

namespace {

using Json = nlohmann::ordered_json;

}  // namespace

// The category is taken by value and moved into the form; whether it is present decides titles,
// endpoint and request key from then on.
AddEditCategoryView::AddEditCategoryView(std::optional<ExpenseCategory> category, QWidget* parent)
    : QWidget(parent), category_(std::move(category)) {
    setObjectName(QStringLiteral("addEditCategoryView"));
    setAutoFillBackground(true);
    const auto& t = translation();
    // The callback captures local names by reference and sets name_, error_ and save_. Those
    // pointers are null until it has run, which is why the methods below check name_ first.
    expense_ui::formPage(this, isEditing() ? t.editCategory() : t.addCategory(), [&](QWidget* body, QVBoxLayout* bl) {
        bl->addWidget(expense_ui::formHeader(QStringLiteral("categoryFormHeader"), QStringLiteral("category"),
                                             isEditing() ? t.updateCategory() : t.createNewCategory(),
                                             isEditing() ? t.updateCategoryDetails() : t.categoriesHelpOrganize(), body));
        bl->addSpacing(8);
        bl->addWidget(expense_ui::label(t.categoryName() + QStringLiteral(" *"), body, true));
        name_ = new QLineEdit(body);
        name_->setObjectName(QStringLiteral("categoryNameField"));
        name_->setPlaceholderText(t.enterCategoryName());
        name_->setStyleSheet(expense_ui::fieldStyle());
        // Each word starts in capitals as it is typed.
        connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
            // textEdited fires for typing but not for setText, so the correction below does not
            // call this again, and names set by a chip or by _initializeForm are left alone.
            // "office rent" becomes "Office Rent"; letters inside a word keep their case.
            QString out = text;
            for (int i = 0; i < out.size(); ++i)
                if (out[i].isLetter() && (i == 0 || out[i - 1].isSpace())) out[i] = out[i].toUpper();
            if (out != text) {
                // setText moves the cursor to the end, so its place is kept and put back;
                // otherwise typing in the middle of a name would jump. Capitals replace letters
                // one for one, so the position still fits.
                const int at = name_->cursorPosition();
                name_->setText(out);
                name_->setCursorPosition(at);
            }
        });
        connect(name_, &QLineEdit::returnPressed, this, [this] { _saveCategory(); });
        bl->addWidget(name_);
        error_ = expense_ui::errorLabel(body);
        error_->setObjectName(QStringLiteral("categoryNameError"));
        bl->addWidget(error_);
        bl->addSpacing(6);
        bl->addWidget(expense_ui::label(t.commonCategories(), body, false, 0, QStringLiteral("color: #616161;")));
        auto chips = new QWidget(body);
        auto flow = new FlowLayout(chips, 8);
        for (const QString& n : expenses::commonCategoryNames()) {
            auto chip = new QPushButton(n, chips);
            chip->setObjectName(QStringLiteral("commonCategoryChip"));
            chip->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #00AD30; color: #00802A; border-radius: 14px; "
                                               "padding: 4px 12px; background: rgba(0,173,48,15); }"));
            // A chip replaces the whole text and saves nothing by itself, so the name can still be
            // changed. The name is captured by value because the loop variable is gone by the time
            // of the click.
            connect(chip, &QPushButton::clicked, this, [this, n] { name_->setText(n); });
            flow->addWidget(chip);
        }
        bl->addWidget(chips);
        bl->addSpacing(12);
        save_ = expense_ui::saveButton(isEditing() ? t.updateCategory() : t.addCategory(), QStringLiteral("saveCategory"), body,
                                       spinner_);
        connect(save_, &QPushButton::clicked, this, [this] { _saveCategory(); });
        bl->addWidget(save_);
    });
    // Must follow formPage, since the name field is created inside its callback.
    _initializeForm();
}

// Without a category the field stays empty; a category without a name also gives an empty field,
// which _saveCategory then refuses.
void AddEditCategoryView::_initializeForm() {
    if (category_ && name_) name_->setText(category_->name.value_or(QString()));
}

// Sets the guard that _saveCategory tests and the look of the button together, so both must be
// changed through here.
void AddEditCategoryView::setSaving(bool saving) {
    saving_ = saving;
    const auto& t = translation();
    expense_ui::showSaving(save_, spinner_, saving, isEditing() ? t.updateCategory() : t.addCategory());
}

void AddEditCategoryView::_saveCategory() {
    // Enter in the name field reaches this method without the button, so the flag is what stops a
    // second request while one is running.
    if (saving_ || !name_) return;
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) {
        error_->setText(translation().categoryNameRequired());
        error_->show();
        return;
    }
    error_->hide();
    // An edit that changes nothing sends nothing.
    if (category_ && name == category_->name.value_or(QString()).trimmed()) {
        // Both names were trimmed for the comparison, so a stored "Rent " equals a typed "Rent",
        // while "rent" counts as a change.
        CommunicationServices::showInfoToast(QStringLiteral("Nothing to update"));
        // Closed without true, so an opener that reloads on true does not reload for nothing.
        NavigationService::pop(this);
        return;
    }
    setSaving(true);
    const auto id = expense_ui::businessId(this);
    // A missing business is sent as an explicit null; the key is not dropped.
    Json body{{"business_id", id ? Json(*id) : Json(nullptr)}, {"name", name.toStdString()}};
    if (category_) body["id"] = category_->id ? Json(*category_->id) : Json(nullptr);
    // Copied before the request so that the answer picks its message by what was sent.
    const bool editing = isEditing();
    // The form may be closed before the answer comes; the guarded pointer is then null and the
    // answer is ignored.
    QPointer<AddEditCategoryView> self(this);
    // An edit under the form's key: the same change sent again is harmless.
    ActionKey::post(this, editing ? QStringLiteral("expense_categories/update") : QStringLiteral("expense_categories/create"),
                          body, editing ? updateKey_ : createKey_, [self, editing](const ApiResponse& r) {
                              if (!self) return;
                              // Unlocked before the answer is judged, so after a failure the
                              // person can try again.
                              self->setSaving(false);
                              const auto& t = translation();
                              // Creation and update are judged by the same test.
                              if (r.created()) {
                                  CommunicationServices::showSuccessToast(editing ? t.categoryUpdatedSuccessfully()
                                                                                  : t.categoryCreatedSuccessfully());
                                  NavigationService::pop(self, true);
                                  return;
                              }
                              CommunicationServices::showErrorToast(r.messageToShow(t.errorSavingCategory()));
                          });
}

}  // namespace app
