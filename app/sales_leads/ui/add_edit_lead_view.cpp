/*
 * Builds the form for a sales lead and turns its contents into one create or update request. The
 * constructor lays out the fields and, for an edit, fills them from the stored lead and remembers
 * the phone, country and value as shown. Save compares the fields with those remembered texts, so
 * that an untouched phone or value goes back from the stored lead and not from its shortened
 * display. The busy flag is set until the answer comes, which either closes the form or leaves it
 * open with a toast.
 */
#include "sales_leads/ui/add_edit_lead_view.h"
#include "services_and_utils/amount_input.h"

#include "services_and_utils/money_text.h"

#include "business/business.h"
#include "country/ui/country_picker.h"
#include "currency/currency_model.h"
#include "language/locale_controller.h"
#include "sales_leads/ui/leads_ui_kit.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/support/number_text.h"
#include "services_and_utils/support/text_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "widgets/shared_kit.h"
#include "theming/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace app {

using namespace leadsui;

namespace add_edit_lead_view_cpp {

QLineEdit* lineField(const QString& hint, icons::Glyph glyph, QWidget* parent) {
    auto f = new QLineEdit(parent);
    f->setPlaceholderText(hint);
    f->addAction(icons::icon(glyph, QColor(0x75, 0x75, 0x75), 18), QLineEdit::LeadingPosition);
    f->setMinimumHeight(40);
    return f;
}

std::optional<QString> trimmedOrNone(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

}  // namespace add_edit_lead_view_cpp

using namespace add_edit_lead_view_cpp;

AddEditLeadView::AddEditLeadView(std::optional<SalesLead> lead, QWidget* parent)
    : QWidget(parent), lead_(std::move(lead)), country_(CountryList::defaultSelectedCountry()) {
    setObjectName(QStringLiteral("addEditLeadView"));
    setAutoFillBackground(true);
    auto& t = translation();
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = isEditing() ? t.editLead() : t.addNewLead();
    column->addWidget(new BackBar(bar, this));

    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto content = new QWidget(scroll);
    auto form = new QVBoxLayout(content);
    form->setContentsMargins(16, 12, 16, 16);
    form->setSpacing(6);

    auto header = new QFrame(content);
    header->setObjectName(QStringLiteral("leadFormHeader"));
    header->setStyleSheet(QStringLiteral("#leadFormHeader{background:rgba(0,150,136,0.1);border:1px solid rgba(0,150,136,0.3);"
                                         "border-radius:12px;}"));
    auto hrow = new QHBoxLayout(header);
    hrow->setContentsMargins(14, 12, 14, 12);
    auto hicon = new QLabel(header);
    hicon->setPixmap(icons::pixmap(icons::Glyph::PersonAdd, leadColor(0xFF009688), 32));
    hrow->addWidget(hicon);
    auto htexts = new QVBoxLayout;
    auto htitle = new QLabel(isEditing() ? t.updateLeadInformation() : t.addNewLead(), header);
    htitle->setStyleSheet(QStringLiteral("color:#009688;font-weight:700;font-size:16px;"));
    htexts->addWidget(htitle);
    auto hsub = new QLabel(isEditing() ? t.updateLeadDetails() : t.fillInLeadDetails(), header);
    hsub->setStyleSheet(QStringLiteral("color:#757575;"));
    htexts->addWidget(hsub);
    hrow->addLayout(htexts, 1);
    form->addWidget(header);
    form->addSpacing(10);

    form->addWidget(fieldTitle(t.name() + QStringLiteral(" *"), content));
    name_ = lineField(t.enterLeadName(), icons::Glyph::Person, content);
    name_->setObjectName(QStringLiteral("leadNameField"));
    form->addWidget(name_);
    nameError_ = fieldErrorLine(QString(), QStringLiteral("nameError"), content);
    form->addWidget(nameError_);
    form->addSpacing(6);

    form->addWidget(fieldTitle(t.phoneNumber(), content));
    auto phoneRow = new QHBoxLayout;
    countryButton_ = new QPushButton(content);
    countryButton_->setObjectName(QStringLiteral("countryButton"));
    countryButton_->setMinimumHeight(40);
    countryButton_->setCursor(Qt::PointingHandCursor);
    connect(countryButton_, &QPushButton::clicked, this, &AddEditLeadView::openCountryPicker);
    phoneRow->addWidget(countryButton_);
    phone_ = new QLineEdit(content);
    phone_->setObjectName(QStringLiteral("leadPhoneField"));
    phone_->setPlaceholderText(t.enterPhoneNumber());
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    phone_->setMinimumHeight(40);
    phoneRow->addWidget(phone_, 1);
    form->addLayout(phoneRow);
    form->addSpacing(6);

    form->addWidget(fieldTitle(t.email(), content));
    email_ = lineField(t.enterEmail(), icons::Glyph::Mail, content);
    email_->setObjectName(QStringLiteral("leadEmailField"));
    email_->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    form->addWidget(email_);
    form->addSpacing(6);

    form->addWidget(fieldTitle(t.potentialValue(), content));
    auto valueRow = new QHBoxLayout;
    const auto ctx = LeadsContext::of(parent ? parent : this);
    const QString symbol = MoneyText::symbol(nullptr, ctx.business.get());
    auto prefix = new QLabel(symbol, content);
    prefix->setObjectName(QStringLiteral("valuePrefix"));
    prefix->setStyleSheet(QStringLiteral("font-weight:600;color:#009688;"));
    valueRow->addWidget(prefix);
    value_ = new QLineEdit(content);
    value_->setObjectName(QStringLiteral("leadValueField"));
    value_->setPlaceholderText(t.enterPotentialValue());
    value_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    value_->setMinimumHeight(40);
    valueRow->addWidget(value_, 1);
    form->addLayout(valueRow);
    form->addSpacing(6);

    form->addWidget(fieldTitle(t.notes(), content));
    notes_ = new QPlainTextEdit(content);
    notes_->setObjectName(QStringLiteral("leadNotesField"));
    notes_->setPlaceholderText(t.enterNotes());
    notes_->setFixedHeight(notes_->fontMetrics().lineSpacing() * 4 + 16);
    form->addWidget(notes_);
    form->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    auto bottom = new QWidget(this);
    auto brow = new QHBoxLayout(bottom);
    brow->setContentsMargins(16, 8, 16, 16);
    save_ = new QPushButton(isEditing() ? t.updateLead() : t.saveLead(), bottom);
    save_->setObjectName(QStringLiteral("saveLeadButton"));
    save_->setMinimumHeight(46);
    save_->setCursor(Qt::PointingHandCursor);
    save_->setStyleSheet(QStringLiteral("QPushButton{background:#009688;color:white;border:none;border-radius:10px;font-weight:600;}"
                                        "QPushButton:disabled{background:#80CBC4;}"));
    // The spinner sits in a layout inside the button itself, which is why setBusy empties the
    // button's text while it shows.
    auto srow = new QHBoxLayout(save_);
    srow->setContentsMargins(0, 0, 0, 0);
    spinner_ = new CircularSpinner(18, 2, Qt::white, save_);
    spinner_->hide();
    srow->addWidget(spinner_, 0, Qt::AlignCenter);
    connect(save_, &QPushButton::clicked, this, &AddEditLeadView::saveLead);
    brow->addWidget(save_);
    column->addWidget(bottom);

    // Passing the member to its own setter gives the button its first text. This has to come after
    // countryButton_ is made and before initializeForm, which may put the lead's country in its
    // place.
    setCountry(country_);
    if (isEditing()) initializeForm();
}

// The plus sign is added here, so phoneCode "44" reads "+44" on the button. The digits already
// typed stay; in an edit, a new country alone is enough for saveLead to treat the phone as
// changed.
void AddEditLeadView::setCountry(const Country& country) {
    country_ = country;
    countryButton_->setText(country.flagEmoji + QStringLiteral(" +") + country.phoneCode);
}

// Only for an edit, since it reads lead_ directly, and only once all the fields exist.
void AddEditLeadView::initializeForm() {
    const SalesLead& l = *lead_;
    name_->setText(l.name.value_or(QString()));
    email_->setText(l.email.value_or(QString()));
    notes_->setPlainText(l.notes.value_or(QString()));
    if (l.phoneNumber) {
        // For a stored +44 number the country becomes the United Kingdom and the field gets just
        // the digits after the code. If the country is not found, the default one stays on the
        // button.
        if (auto parts = splitLeadPhone(*l.phoneNumber)) {
            if (auto c = CountryList::byCountryCode(parts->isoCode)) setCountry(*c);
            phone_->setText(parts->localNumber);
        } else {
            phone_->setText(*l.phoneNumber);
        }
    }
    // The field shows whole numbers: 1500.75 appears as 1501. saveLead must therefore not read an
    // untouched field back, or the decimals would be lost.
    if (l.potentialMoney) value_->setText(QString::number(std::llround(*l.potentialMoney)));
    // Taken last, after the split and the rounding, because saveLead compares with what was shown
    // and not with what is stored.
    initialPhoneText_ = phone_->text();
    initialCountry_ = country_.countryCode;
    initialValueText_ = value_->text();
}

// The answer may come after this view is gone, hence the QPointer. An invalid result or an unknown
// country code leaves the choice as it was.
void AddEditLeadView::openCountryPicker() {
    QPointer<AddEditLeadView> self(this);
    UIServices::showDatSheet(new CountryPicker, true, this, 550, [self](const QVariant& result) {
        if (!self || !result.isValid()) return;
        if (auto c = CountryList::byCountryCode(result.toString())) self->setCountry(*c);
    });
}

void AddEditLeadView::setBusy(bool busy) {
    busy_ = busy;
    save_->setEnabled(!busy);
    spinner_->setVisible(busy);
    auto& t = translation();
    save_->setText(busy ? QString() : (isEditing() ? t.updateLead() : t.saveLead()));
}

// For refusals after setBusy(true): without the release the button would stay disabled and the
// form could not be saved again.
void AddEditLeadView::fail(const QString& text) {
    CommunicationServices::showErrorToast(text);
    setBusy(false);
}

// Checks run from the name to the amount and stop at the first refusal, before anything is sent.
// The name is tested before the form turns busy, so its return needs no release; the later
// refusals go through fail().
void AddEditLeadView::saveLead() {
    if (busy_) return;
    auto& t = translation();
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) {
        showFieldSentence(name_, nameError_, t.pleaseProvideAName());
        return;
    }
    nameError_->hide();
    setBusy(true);
    const auto ctx = LeadsContext::of(this);
    if (!ctx.businessId) return fail(QStringLiteral("Business not found"));

    const QString phoneText = phone_->text().trimmed();
    // Both halves must be as first shown: the same digits under another country make another
    // number. An untouched phone skips the length rule, so a lead stored with eight local digits
    // can still have its notes edited.
    const bool phoneLeftAlone =
        isEditing() && phone_->text() == initialPhoneText_ && country_.countryCode == initialCountry_;
    SalesLead::Clearable<QString> phone;
    // A lead without a phone leaves the outer optional unset; assigning its empty phoneNumber
    // directly would set the outer layer and so ask for a clear.
    if (phoneLeftAlone) {
        // Sent back exactly as stored, never rebuilt from what is shown.
        if (lead_->phoneNumber) phone = lead_->phoneNumber;
    } else if (!phoneText.isEmpty()) {
        if (!leadPhoneLengthOk(phoneText)) return fail(QStringLiteral("Please enter a valid phone number"));
        if (auto prepared = TextService().preparePhoneNumber(phoneText, country_.phoneCode)) phone = prepared;
    } else if (isEditing() && lead_->phoneNumber) {
        phone = std::optional<QString>();  // emptied: cleared
    }

    SalesLead::Clearable<double> value;
    const QString valueText = value_->text().trimmed();
    // A match sends the stored double: 1500.75 shown as 1501 goes back as 1500.75, even when 1501
    // was typed over itself.
    if (isEditing() && value_->text() == initialValueText_) {
        if (lead_->potentialMoney) value = lead_->potentialMoney;
    } else if (!valueText.isEmpty()) {
        const AmountReading amount = readAmount(valueText, AmountRules::money(MoneyText::currencyOf(LeadsContext::of(this).business)));
        if (!amount.value) return fail(amount.problem);
        value = *amount.value;
    } else if (isEditing() && lead_->potentialMoney) {
        value = std::optional<double>();
    }

    // Gives one of three results: the trimmed text, an empty inner optional when an edit blanks a
    // stored text, or nothing at all when there was none to clear.
    auto optionalText = [&](const QString& text, const std::optional<QString>& stored) -> SalesLead::Clearable<QString> {
        if (auto v = trimmedOrNone(text)) return v;
        if (isEditing() && stored) return std::optional<QString>();
        return std::nullopt;
    };
    // Currency and the three state flags are not set here, so saving this form does not send them.
    SalesLead::Fields fields;
    fields.phoneNumber = phone;
    fields.email = optionalText(email_->text(), isEditing() ? lead_->email : std::nullopt);
    fields.notes = optionalText(notes_->toPlainText(), isEditing() ? lead_->notes : std::nullopt);
    fields.potentialMoney = value;

    QPointer<AddEditLeadView> self(this);
    const bool editing = isEditing();
    // Runs when the answer arrives, by which time the view may be gone; hence the QPointer and the
    // copied editing flag. A failure keeps the form open with its texts, ready for another press.
    auto done = [self, editing](const ApiResponse& r) {
        if (!self) return;
        self->setBusy(false);
        if (r.created()) {
            CommunicationServices::showSuccessToast(editing ? translation().leadUpdatedSuccessfully()
                                                            : translation().leadCreatedSuccessfully());
            NavigationService::pop(self, true);
            return;
        }
        CommunicationServices::showErrorToast(r.messageToShow(translation().errorSavingLead()));
    };
    if (editing) {
        fields.name = name;
        // The stored phone and value were put in unchanged above, so rounding in the display is
        // not mistaken for an edit.
        if (!SalesLead::changesAnything(*lead_, fields)) {
            // Nothing to save: nothing is sent and the form closes.
            setBusy(false);
            return NavigationService::pop(this);
        }
        SalesLead::update(*ctx.businessId, lead_->id.value_or(0), fields, done, this);
    } else {
        // Each press passes the same key member, so a retry after a failed answer goes out with
        // the key object of the first try.
        SalesLead::create(*ctx.businessId, name, fields, createKey_, done, this);
    }
}

}  // namespace app
