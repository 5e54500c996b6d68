/*
 * Builds the supplier form from small field tables and saves what is typed into it. The
 * constructor fills the widgets from initial_ and files each input and its error label under the
 * field's key; later steps find them only by that key. On save, form() lays the current texts,
 * country and currency over a copy of initial_, the checks fill the error labels, and a valid body
 * is posted. The country and currency live in members of their own, because their pickers report a
 * choice through callbacks. While a post is running, saving_ keeps a second one from starting.
 */
#include "suppliers/ui/add_edit_supplier_view.h"

#include "widgets/listing_context.h"
#include "country/ui/country_picker.h"
#include "currency/ui/currency_selector_widget.h"
#include "language/locale_controller.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "widgets/back_bar.h"
#include "widgets/proceed_button.h"

#include <nlohmann/json.hpp>

#include <optional>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace add_edit_supplier_view_cpp {
// One input as data. The key is used for the lookup in inputs_ and errors_ and for the object
// names, so it must be unique within the form. More than one line makes a multi-line editor, which
// shows no glyph.
struct FieldSpec {
    const char* key;
    const char* label;
    const char* hint;
    icons::Glyph glyph;
    int lines;
    std::optional<L10nKey> labelKey = std::nullopt, hintKey = std::nullopt;  // where the texts have a key
};
// The order must match topValues in the constructor, which pairs the two by position and counts
// five. A new row needs a value there and a higher loop limit, and also a line in form() to be
// read back.
const FieldSpec kTop[] = {
    {"name", "Supplier Name *", "Enter supplier/company name", icons::Glyph::Business, 1},
    {"contact_person", "Contact Person", "Enter contact person name", icons::Glyph::Person, 1},
    {"phone", "Phone Number", "Enter phone number", icons::Glyph::Phone, 1, L10nKey::phoneNumber, L10nKey::enterPhoneNumber},
    {"email", "Email Address", "Enter email address", icons::Glyph::Mail, 1, std::nullopt, L10nKey::enterEmail},
    {"address", "Address", "Enter supplier address", icons::Glyph::MapPin, 3},
};
// Paired by position with procurementValues, three of each.
const FieldSpec kProcurement[] = {
    {"mailing_address", "Mailing Address", "Enter mailing address", icons::Glyph::Mail, 2},
    {"shipping_address", "Shipping Address", "Enter shipping address", icons::Glyph::Truck, 2},
    {"tax_id", "Tax ID / TIN", "Enter tax identification number", icons::Glyph::Receipt, 1},
};
QString fieldStyle() {
    return QStringLiteral("border: 1px solid rgba(158,158,158,120); border-radius: 10px; padding: 6px;");
}
}  // namespace add_edit_supplier_view_cpp

AddEditSupplierView::AddEditSupplierView(std::optional<SupplierModel> supplier, QWidget* parent)
    : QWidget(parent), supplier_(std::move(supplier)) {
    using namespace add_edit_supplier_view_cpp;
    setObjectName(QStringLiteral("addEditSupplierView"));
    setAutoFillBackground(true);
    // Comes before any widget is built: the country, the currency and all starting texts are taken
    // from it. It is not changed afterwards, so form() can still tell what the phone input was
    // filled with.
    initial_ = supplier_ ? SupplierForm::forSupplier(*supplier_) : SupplierForm();
    country_ = initial_.country;
    currency_ = initial_.defaultCurrency;
    const bool editing = isEditing();

    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = editing ? QStringLiteral("Edit Supplier") : QStringLiteral("Add New Supplier");
    bar.showNotifications = true;
    column->addWidget(new BackBar(bar, this));

    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto body = new QWidget(scroll);
    auto form = new QVBoxLayout(body);
    form->setContentsMargins(20, 16, 20, 24);
    form->setSpacing(6);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    auto band = new QFrame(body);
    band->setObjectName(QStringLiteral("supplierHeaderBand"));
    // The selector names the band itself, so its border radius and gradient are not inherited by
    // the labels inside it.
    band->setStyleSheet(QStringLiteral("#supplierHeaderBand { border-radius: 14px; background: qlineargradient(x1:0, y1:0, "
                                       "x2:1, y2:1, stop:0 rgba(0,173,48,178), stop:1 rgba(0,173,48,255)); }"));
    auto bandLayout = new QVBoxLayout(band);
    bandLayout->setContentsMargins(20, 18, 20, 18);
    bandLayout->addWidget(look::iconLabel(icons::Glyph::Business, Qt::white, 36, band));
    bandLayout->addWidget(look::text(editing ? QStringLiteral("Update Supplier Information") : QStringLiteral("Add New Supplier"),
                                     16, 700, Qt::white, band));
    bandLayout->addWidget(look::text(editing ? QStringLiteral("Update the details below")
                                             : QStringLiteral("Fill in the supplier details below"),
                                     10, 400, Qt::white, band));
    form->addWidget(band);
    form->addSpacing(10);

    // Adds label, input and hidden error line to whatever layout form points to at the time of the
    // call. It captures form by reference, which the day counts below rely on.
    auto addField = [&](const FieldSpec& s, const QString& value) {
        form->addWidget(look::text(s.labelKey ? translation().text(*s.labelKey) : QString::fromLatin1(s.label), 11, 700, QColor(), body));
        QWidget* input = nullptr;
        if (s.lines > 1) {
            auto e = new QPlainTextEdit(body);
            e->setPlaceholderText(s.hintKey ? translation().text(*s.hintKey) : QString::fromLatin1(s.hint));
            e->setPlainText(value);
            // Tab would otherwise be typed into the text, and the keyboard could not leave the
            // field.
            e->setTabChangesFocus(true);
            // Grows with the line count: two lines give 26 + 44 = 70 pixels, three give 26 + 66 =
            // 92.
            e->setFixedHeight(26 + 22 * s.lines);
            e->setStyleSheet(fieldStyle());
            input = e;
        } else {
            auto e = new QLineEdit(body);
            e->setPlaceholderText(s.hintKey ? translation().text(*s.hintKey) : QString::fromLatin1(s.hint));
            e->setText(value);
            e->setMinimumHeight(40);
            e->setStyleSheet(fieldStyle());
            e->addAction(icons::icon(s.glyph, look::argb(look::kTextGrey), 18), QLineEdit::LeadingPosition);
            input = e;
        }
        input->setObjectName(QStringLiteral("supplierField_") + QLatin1String(s.key));
        // The phone shares its row with the country button. The cast below holds only while the
        // phone's spec has one line, since a taller field is a QPlainTextEdit.
        if (QLatin1String(s.key) == QLatin1String("phone")) {
            auto row = new QHBoxLayout;
            row->setSpacing(6);
            countryButton_ = new QToolButton(body);
            countryButton_->setObjectName(QStringLiteral("supplierCountry"));
            countryButton_->setMinimumHeight(40);
            connect(countryButton_, &QToolButton::clicked, this, &AddEditSupplierView::chooseCountry);
            row->addWidget(countryButton_);
            row->addWidget(input, 1);
            form->addLayout(row);
            static_cast<QLineEdit*>(input)->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        } else {
            form->addWidget(input);
        }
        auto error = look::text(QString(), 10, 400, QColor(0xD3, 0x2F, 0x2F), body);
        error->setObjectName(QStringLiteral("supplierError_") + QLatin1String(s.key));
        error->hide();
        form->addWidget(error);
        // save() uses the error labels without a null test, so every key it checks must have been
        // added through here.
        inputs_.insert(QLatin1String(s.key), input);
        errors_.insert(QLatin1String(s.key), error);
        form->addSpacing(4);
    };
    const SupplierForm& f = initial_;
    // Same order as kTop; a swapped entry would fill the wrong input without any error.
    const QString topValues[] = {f.name, f.contactPerson, f.phone, f.email, f.address};
    for (int i = 0; i < 5; ++i) addField(kTop[i], topValues[i]);

    form->addSpacing(8);
    form->addWidget(look::text(QStringLiteral("Procurement Details"), 13, 700, QColor(), body));
    form->addWidget(look::text(QStringLiteral("Optional fields for procurement workflows"), 9, 400, look::argb(look::kGrey), body));
    auto rule = new QFrame(body);
    // A light drawn line: a frame shape under a styled card paints black.
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: #E0E0E0; border: none;"));
    form->addWidget(rule);
    const QString procurementValues[] = {f.mailingAddress, f.shippingAddress, f.taxId};
    for (int i = 0; i < 3; ++i) addField(kProcurement[i], procurementValues[i]);

    form->addWidget(look::text(QStringLiteral("Default Currency"), 11, 700, QColor(), body));
    // The choice is written straight to currency_, where form() picks it up; the currency has no
    // entry in inputs_ and no error label.
    currencyField_ = new CurrencySelectorWidget(currency_, [this](const QString& code) { currency_ = code; }, body);
    currencyField_->setObjectName(QStringLiteral("supplierCurrency"));
    form->addWidget(currencyField_);
    form->addSpacing(4);
    addField({"payment_terms", "Payment Terms", "e.g. Net 30, COD, 50% upfront", icons::Glyph::Payments, 1}, f.paymentTerms);

    // The two day counts stand side by side.
    auto days = new QHBoxLayout;
    days->setSpacing(12);
    const FieldSpec daySpecs[] = {{"manufacturing_days", "Manufacturing Days", "e.g. 14", icons::Glyph::Settings, 1},
                                  {"shipping_days", "Shipping Days", "e.g. 7", icons::Glyph::Truck, 1}};
    const QString dayValues[] = {f.manufacturingDays, f.shippingDays};
    for (int i = 0; i < 2; ++i) {
        auto holder = new QWidget(body);
        auto holderColumn = new QVBoxLayout(holder);
        holderColumn->setContentsMargins(0, 0, 0, 0);
        // Points form at the holder's column for one call, so that addField builds the day count
        // there, then puts it back. Without the restore, the row of days and the stretch would be
        // added to the last holder and not to the page.
        QVBoxLayout* saved = form;
        form = holderColumn;
        addField(daySpecs[i], dayValues[i]);
        form = saved;
        static_cast<QLineEdit*>(inputs_.value(QLatin1String(daySpecs[i].key)))->setInputMethodHints(Qt::ImhDigitsOnly);
        days->addWidget(holder, 1);
    }
    form->addLayout(days);
    form->addStretch(1);

    // Enter moves to the next one-line input.
    QList<QLineEdit*> lines;
    // Only keys of one-line inputs may stand here because of the cast, so the three address fields
    // are left out. The order is the order Enter follows, and the email must stay at index 3 for
    // the step after the loop.
    for (const char* key : {"name", "contact_person", "phone", "email", "tax_id", "payment_terms", "manufacturing_days"})
        lines << static_cast<QLineEdit*>(inputs_.value(QLatin1String(key)));
    // Links each input to the one after it, so seven inputs get six links and the last has none to
    // follow.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        QLineEdit* next = lines[i + 1];
        connect(lines[i], &QLineEdit::returnPressed, next, [next] { next->setFocus(); });
    }
    // The loop linked the email to tax_id, the next one-line input, but the address stands between
    // them on the page. That link is removed first, since otherwise Enter would run both and move
    // the focus twice. This must come after the loop.
    lines[3]->disconnect(SIGNAL(returnPressed()));
    connect(lines[3], &QLineEdit::returnPressed, this, [this] { inputs_.value(QStringLiteral("address"))->setFocus(); });

    ProceedButton::Options o;
    o.label = editing ? QStringLiteral("Update Supplier") : QStringLiteral("Add Supplier");
    o.onTap = [this] { save(); };
    button_ = new ProceedButton(o, this);
    button_->setObjectName(QStringLiteral("supplierSaveButton"));
    button_->setMinimumHeight(50);
    // The button sits below the scroll area and not inside it, so it stays in view however far the
    // form is scrolled.
    auto foot = new QVBoxLayout;
    foot->setContentsMargins(20, 8, 20, 16);
    foot->addWidget(button_);
    column->addLayout(foot);
    // Writes the first text on the country button, so it has to come after the phone field has
    // created that button.
    setCountry(country_);
}

// Changes country_ but not initial_. A different calling code therefore makes phoneUntouched
// false, and the phone is prepared anew on save even if its digits were left alone.
void AddEditSupplierView::setCountry(const Country& country) {
    country_ = country;
    countryButton_->setText(country.flagEmoji + QStringLiteral(" + ") + country.phoneCode);
}

void AddEditSupplierView::chooseCountry() {
    // The sheet's callback may run after this view is gone; the guarded pointer then reads as null
    // and the result is dropped.
    QPointer<AddEditSupplierView> self(this);
    UIServices::showDatSheet(new CountryPicker, true, this, 550, [self](const QVariant& result) {
        // An invalid result means nothing was chosen, and the current country stays.
        if (!self || !result.isValid()) return;
        // The result is looked up as a country code, not as a calling code. An unknown one changes
        // nothing.
        if (const auto c = CountryList::byCountryCode(result.toString())) self->setCountry(*c);
    });
}

// Tries both editor kinds, since inputs_ holds plain widgets. An unknown key gives a null widget,
// both casts fail, and the text is empty.
QString AddEditSupplierView::textOf(const QString& key) const {
    QWidget* w = inputs_.value(key);
    if (auto e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto e = qobject_cast<QPlainTextEdit*>(w)) return e->toPlainText();
    return {};
}

SupplierForm AddEditSupplierView::form() const {
    // Starting from initial_ carries over the stored phone and email and the values the phone and
    // country were filled with. From a blank form, an untouched phone would be checked and
    // formatted like a new one, and a stored email would lose its exemption from the pattern.
    SupplierForm f = initial_;
    f.name = textOf(QStringLiteral("name"));
    f.contactPerson = textOf(QStringLiteral("contact_person"));
    f.phone = textOf(QStringLiteral("phone"));
    f.email = textOf(QStringLiteral("email"));
    f.address = textOf(QStringLiteral("address"));
    f.mailingAddress = textOf(QStringLiteral("mailing_address"));
    f.shippingAddress = textOf(QStringLiteral("shipping_address"));
    f.taxId = textOf(QStringLiteral("tax_id"));
    f.paymentTerms = textOf(QStringLiteral("payment_terms"));
    f.manufacturingDays = textOf(QStringLiteral("manufacturing_days"));
    f.shippingDays = textOf(QStringLiteral("shipping_days"));
    f.defaultCurrency = currency_;
    f.country = country_;
    return f;
}

void AddEditSupplierView::save() {
    // A second tap during a running save ends here, before the labels are touched or another body
    // is built.
    if (saving_) return;
    const SupplierForm f = form();
    // All five checks run before the loop, so every problem shows at once. They are the same five
    // as in SupplierForm::isValid; a check added to one belongs in the other too.
    const std::pair<const char*, std::optional<QString>> checks[] = {
        {"name", f.nameError()}, {"phone", f.phoneError()}, {"email", f.emailError()},
        {"manufacturing_days", f.manufacturingDaysError()}, {"shipping_days", f.shippingDaysError()}};
    bool valid = true;
    for (const auto& [key, error] : checks) {
        QLabel* label = errors_.value(QLatin1String(key));
        // Also runs for fields that pass, which clears and hides a message left by an earlier try.
        label->setText(error.value_or(QString()));
        label->setVisible(error.has_value());
        valid = valid && !error;
    }
    if (!valid) return;
    // Set only once the form is valid. Set earlier, the return above would leave the view locked,
    // as only the reply resets it.
    saving_ = true;
    button_->setBusy(true);
    const bool editing = isEditing();
    // Built from the same f that was checked, so typing during the post cannot change what is
    // sent. The id goes along only for an edit.
    const Json body = f.body(ListingContext::of(this).businessId(), editing ? supplier_->id : std::nullopt);
    QPointer<AddEditSupplierView> self(this);
    // An edit under the form's key: the same change sent again is harmless.
    ActionKey& key = editing ? updateKey_ : createKey_;
    ActionKey::post(this, editing ? QStringLiteral("suppliers/update") : QStringLiteral("suppliers/create"), body, key,
                          [self, editing](const ApiResponse& r) {
                              // The reply can arrive after the view was closed, so this test must
                              // come before any use of its members.
                              if (!self) return;
                              // Released on success and failure alike, so that a failed save can
                              // be tried again.
                              self->saving_ = false;
                              self->button_->setBusy(false);
                              // A creation also counts 201, so a supplier is never added twice by a retry.
                              const bool ok = (editing ? r.succeeded() : r.created());
                              if (!ok) {
                                  CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Error saving supplier")));
                                  // The view stays open with everything typed still in place.
                                  return;
                              }
                              CommunicationServices::showSuccessToast(editing ? QStringLiteral("Supplier updated successfully")
                                                                              : QStringLiteral("Supplier created successfully"));
                              NavigationService::pop(self, true);
                          });
}

}  // namespace app
