/*
 * Builds the customer form in code, collects its inputs into a ProcurementCustomerForm and sends
 * that as an update or a creation. The inputs are kept in a map by wire key, which ties each
 * widget to the text it starts with and to the text form() reads back. start_ holds the state at
 * opening and is never changed, so save() can compare against it. Countries and currency have
 * their own members, because their widgets are not read back. A save runs through checks, one
 * request and an answer that either closes the screen or leaves it open for another try.
 */
#include "procurement/customers/add_edit_procurement_customer_view.h"

#include "widgets/listing_context.h"
#include "country/ui/country_picker.h"
#include "currency/ui/currency_selector_widget.h"
#include "procurement/widgets/form_look.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "widgets/back_bar.h"
#include "widgets/proceed_button.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using namespace procurement_form_look;

// start_ is built from the member customer_, as the parameter has been moved from by then. This
// works because customer_ is declared before start_ in the class, and members are initialised in
// that order.
AddEditProcurementCustomerView::AddEditProcurementCustomerView(std::optional<ProcurementCustomer> customer,
                                                               QWidget* parent)
    : QWidget(parent), customer_(std::move(customer)), start_(ProcurementCustomerForm::startFrom(customer_)) {
    setObjectName(QStringLiteral("addEditProcurementCustomerView"));
    setAutoFillBackground(true);
    // form() reads this copy and not the selector, so it has to start with the stored currency;
    // otherwise an edit that leaves the currency alone would drop it.
    currencyText_ = start_.currency.value_or(QString());
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = isEditing() ? QStringLiteral("Edit Customer") : QStringLiteral("Add Customer");
    column->addWidget(new BackBar(bar, this));

    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto body = new QWidget(scroll);
    auto f = new QVBoxLayout(body);
    f->setContentsMargins(16, 16, 16, 16);
    f->setSpacing(8);

    // A labelled field; lines > 1 gives a text box that many lines high.
    auto field = [&](const char* key, const QString& label, int lines = 1, const QString& hint = QString()) {
        // The key does three jobs: it fetches the starting text, names the widget and files it in
        // inputs_. For "email" the object name becomes customerField_email. The hint is used by
        // single-line fields only.
        auto holder = new QWidget(body);
        auto v = new QVBoxLayout(holder);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        v->addWidget(look::text(label, 10, 400, look::argb(look::kTextGrey), holder));
        QWidget* input = nullptr;
        const QString value = start_.text(QLatin1String(key));
        if (lines > 1) {
            auto e = new QPlainTextEdit(value, holder);
            // Tab moves on to the next field, as in the single-line inputs, instead of typing a
            // tab character.
            e->setTabChangesFocus(true);
            // The height follows the font: two lines with a spacing of 15 give 2 * 15 + 18 = 48.
            e->setFixedHeight(e->fontMetrics().lineSpacing() * lines + 18);
            e->setStyleSheet(outlined());
            input = e;
        } else {
            auto e = new QLineEdit(value, holder);
            e->setPlaceholderText(hint);
            e->setMinimumHeight(38);
            e->setStyleSheet(outlined());
            input = e;
        }
        input->setObjectName(QStringLiteral("customerField_") + QLatin1String(key));
        inputs_.insert(QLatin1String(key), input);
        v->addWidget(input);
        return holder;
    };
    auto pair = [&](QWidget* left, QWidget* right) {
        auto h = new QHBoxLayout;
        h->setSpacing(12);
        h->addWidget(left, 1);
        h->addWidget(right, 1);
        f->addLayout(h);
    };
    // A phone: the country's flag and calling code in front, the national
    // number in the field.
    auto phone = [&](const char* key, const QString& label, int which) {
        // Reuses field() and then rebuilds its layout. The cast to QLineEdit holds because lines
        // keeps its default of 1 here.
        auto holder = field(key, label);
        auto e = static_cast<QLineEdit*>(inputs_.value(QLatin1String(key)));
        e->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        auto b = new QToolButton(holder);
        b->setObjectName(QStringLiteral("customerCountry%1").arg(which));
        b->setMinimumHeight(38);
        b->setCursor(Qt::PointingHandCursor);
        QFont bf = b->font();
        bf.setPointSizeF(14);
        bf.setBold(true);
        b->setFont(bf);
        b->setAutoRaise(true);
        // which is captured by value, since the click comes long after this lambda's arguments are
        // gone.
        connect(b, &QToolButton::clicked, this, [this, which] { chooseCountry(which); });
        auto row = new QHBoxLayout;
        row->setSpacing(4);
        row->addWidget(b);
        auto layout = static_cast<QVBoxLayout*>(holder->layout());
        // The input leaves the vertical layout to share a row with the button. It stays a child of
        // holder, so only its place changes.
        layout->removeWidget(e);
        row->addWidget(e, 1);
        layout->addLayout(row);
        (which == 1 ? country1_ : country2_) = b;
        return holder;
    };

    f->addWidget(sectionTitle(QStringLiteral("Basic Information"), body));
    f->addWidget(field("name", QStringLiteral("Company / Person Name *")));
    nameError_ = look::text(QString(), 10, 400, look::argb(look::kRed), body);
    nameError_->setObjectName(QStringLiteral("customerNameError"));
    // Hidden, the label takes no room in the layout; save() fills and shows it.
    nameError_->hide();
    f->addWidget(nameError_);
    auto typeHolder = new QWidget(body);
    auto tv = new QVBoxLayout(typeHolder);
    tv->setContentsMargins(0, 0, 0, 0);
    tv->setSpacing(2);
    tv->addWidget(look::text(QStringLiteral("Type"), 10, 400, look::argb(look::kTextGrey), typeHolder));
    type_ = new QComboBox(typeHolder);
    type_->setObjectName(QStringLiteral("customerType"));
    type_->setMinimumHeight(38);
    type_->addItem(QStringLiteral("Business"), QStringLiteral("business"));
    type_->addItem(QStringLiteral("Person"), QStringLiteral("person"));
    // Without this entry findData() would give -1 below, the box would have no selection and
    // form() would read an empty type. A stored "agency", for example, becomes a third entry with
    // that text as both label and value.
    if (type_->findData(start_.type) < 0) type_->addItem(start_.type, start_.type);  // a stored type kept as it is
    type_->setCurrentIndex(type_->findData(start_.type));
    tv->addWidget(type_);
    pair(typeHolder, field("contact_person", QStringLiteral("Contact Person")));
    pair(field("email", QStringLiteral("Email")), phone("phone_number", QStringLiteral("Phone"), 1));
    pair(field("email_2", QStringLiteral("Email 2")), phone("phone_number_2", QStringLiteral("Phone 2"), 2));
    for (const char* key : {"email", "email_2"})
        static_cast<QLineEdit*>(inputs_.value(QLatin1String(key)))->setInputMethodHints(Qt::ImhEmailCharactersOnly);

    f->addSpacing(8);
    f->addWidget(sectionTitle(QStringLiteral("Addresses"), body));
    f->addWidget(field("billing_address", QStringLiteral("Billing Address"), 2));
    f->addWidget(field("shipping_address", QStringLiteral("Shipping Address"), 2));

    f->addSpacing(8);
    f->addWidget(sectionTitle(QStringLiteral("Financial Details"), body));
    auto currencyHolder = new QWidget(body);
    auto cv = new QVBoxLayout(currencyHolder);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->setSpacing(2);
    // Each code the selector reports lands in currencyText_, where an empty string stands for no
    // currency.
    currency_ = new CurrencySelectorWidget(start_.currency, [this](const QString& code) { currencyText_ = code; },
                                           currencyHolder);
    currency_->setObjectName(QStringLiteral("customerCurrency"));
    // The selector labels itself "Currency", in the form's label look.
    procurement_form_look::fieldLabelLook(currency_->label());
    cv->addWidget(currency_);
    pair(field("tax_id", QStringLiteral("Tax ID")), currencyHolder);
    f->addWidget(field("payment_terms", QStringLiteral("Payment Terms"), 1, QStringLiteral("Net 30")));

    f->addSpacing(8);
    f->addWidget(sectionTitle(QStringLiteral("Bank Details"), body));
    pair(field("bank_name", QStringLiteral("Bank Name")), field("account_name", QStringLiteral("Account Name")));
    pair(field("account_number", QStringLiteral("Account Number")), field("swift_code", QStringLiteral("SWIFT Code")));

    f->addSpacing(8);
    f->addWidget(sectionTitle(QStringLiteral("Notes"), body));
    f->addWidget(field("notes", QStringLiteral("Notes"), 3));
    f->addStretch(1);
    // The layout is filled before the body is handed over, as QScrollArea expects.
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    ProceedButton::Options b;
    b.label = isEditing() ? QStringLiteral("Update Customer") : QStringLiteral("Add Customer");
    b.onTap = [this] { save(); };
    save_ = new ProceedButton(b, this);
    save_->setObjectName(QStringLiteral("saveProcurementCustomer"));
    auto foot = new QWidget(this);
    auto fl = new QVBoxLayout(foot);
    fl->setContentsMargins(16, 8, 16, 14);
    fl->addWidget(save_);
    // Added to the outer column and not to the scrolled body, so the save button stays in view
    // while the form scrolls.
    column->addWidget(foot);

    // Only possible now: setCountry() writes on the buttons, and these exist only after both phone
    // fields are built.
    setCountry(1, start_.phoneCountry);
    setCountry(2, start_.phone2Country);
    // Typing can only take the error away, once the name passes; showing it is left to save().
    // Connected last, because form() reads widgets from the whole screen.
    connect(static_cast<QLineEdit*>(inputs_.value(QStringLiteral("name"))), &QLineEdit::textChanged, this, [this] {
        if (!form().nameError()) nameError_->hide();
    });
}

// An unknown key finds a null widget, both casts then fail and the result is an empty string.
QString AddEditProcurementCustomerView::textOf(const QString& key) const {
    QWidget* w = inputs_.value(key);
    if (auto e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto e = qobject_cast<QPlainTextEdit*>(w)) return e->toPlainText();
    return QString();
}

// Tries both kinds of input; a key without a widget changes nothing.
void AddEditProcurementCustomerView::setText(const QString& key, const QString& text) {
    QWidget* w = inputs_.value(key);
    if (auto e = qobject_cast<QLineEdit*>(w)) e->setText(text);
    if (auto e = qobject_cast<QPlainTextEdit*>(w)) e->setPlainText(text);
}

// Keeps value and button text in step, so a country should be changed only through here. A phone
// code of 44 shows as the flag followed by " + 44". Any which other than 1 means the second phone.
void AddEditProcurementCustomerView::setCountry(int which, const Country& country) {
    (which == 1 ? country1Value_ : country2Value_) = country;
    QToolButton* b = which == 1 ? country1_ : country2_;
    b->setText(CountryList::flagEmoji(country.countryCode) + QStringLiteral(" + ") + country.phoneCode);
}

void AddEditProcurementCustomerView::chooseCountry(int which) {
    // The sheet answers later, when this screen may already be gone; the guarded pointer then
    // turns null and the answer is dropped.
    QPointer<AddEditProcurementCustomerView> self(this);
    UIServices::showDatSheet(new CountryPicker, true, this, 550, [self, which](const QVariant& result) {
        // An invalid result carries no choice, and a code that the country list does not know is
        // ignored too. In both cases the current country stays.
        if (!self || !result.isValid()) return;
        if (const auto c = CountryList::byCountryCode(result.toString())) self->setCountry(which, *c);
    });
}

ProcurementCustomerForm AddEditProcurementCustomerView::form() const {
    // Starting from a copy of start_ keeps whatever this screen has no input for.
    ProcurementCustomerForm f = start_;
    // Each key in textKeys() needs a field on this screen: textOf() gives an empty string for one
    // without, and that would overwrite the stored text.
    for (const QString& key : ProcurementCustomerForm::textKeys()) f.texts[key] = textOf(key);
    f.type = type_->currentData().toString();
    f.currency = currencyText_.isEmpty() ? std::nullopt : std::optional<QString>(currencyText_);
    f.phoneCountry = country1Value_;
    f.phone2Country = country2Value_;
    return f;
}

// The checks run from the name to the phones to the comparison with start_, and each can end the
// save before anything is sent. The name error appears beside its field, the others as toasts.
void AddEditProcurementCustomerView::save() {
    if (busy_) return;  // one request per press
    const ProcurementCustomerForm now = form();
    if (const auto e = now.nameError()) {
        nameError_->setText(*e);
        nameError_->show();
        return;
    }
    nameError_->hide();
    if (const auto e = now.phoneError(start_)) return CommunicationServices::showErrorToast(*e);
    // An edit that changes nothing sends nothing.
    if (isEditing() && now.sameAs(start_)) return NavigationService::pop(this);
    const bool editing = isEditing();
    if (editing && !customer_->id) return CommunicationServices::showErrorToast(QStringLiteral("Error saving customer"));
    // Set only after the last early return, as nothing but the answer clears it again; a return
    // below this line would block every later save.
    busy_ = true;
    save_->setBusy(true);
    const auto body = now.body(ListingContext::of(this).businessId(), start_, customer_);
    QPointer<AddEditProcurementCustomerView> self(this);
    auto done = [self, editing](const ApiResponse& r) {
        // If the user has left the screen meanwhile, the answer shows no toast and closes nothing.
        if (!self) return;
        self->busy_ = false;
        self->save_->setBusy(false);
        if (ProcurementCustomer::saved(r)) {
            CommunicationServices::showSuccessToast(editing ? QStringLiteral("Customer updated")
                                                            : QStringLiteral("Customer added"));
            NavigationService::pop(self, true);
            return;
        }
        // The screen stays open with everything typed and is no longer busy, so the user can press
        // again.
        CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Error saving customer")));
    };
    // The id was tested above, so it can be dereferenced. A creation sent again from this screen
    // uses the same createKey_, since the key is made once with the object.
    if (editing) ProcurementCustomer::update(*customer_->id, body, done, this);
    else ProcurementCustomer::create(body, createKey_, done, this);
}

}  // namespace app
