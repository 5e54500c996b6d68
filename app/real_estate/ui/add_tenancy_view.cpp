/*
 * Collects the details of a new tenancy and posts them to the back end. Text fields are read only
 * when input() is called, but the two dates live in start_ and end_, and their buttons merely
 * display them. A date button opens the picker through _pickDate(), whose result goes to
 * setStartDate() or setEndDate(), and both finish in showDates(). _save() takes one snapshot with
 * input(), has TenancyForm check it and build the body, and holds saving_ until the reply.
 */
#include "real_estate/ui/add_tenancy_view.h"

#include "language/locale_controller.h"
#include "real_estate/ui/real_estate_ui_kit.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/proceed_button.h"

#include <nlohmann/json.hpp>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using namespace real_estate;

namespace {

// The C locale keeps month names in English whatever the language of the app. The fifth of March
// begins with "Mar 05", the day padded to two digits.
QString atDayText(const QDate& d) { return QLocale::c().toString(d, QStringLiteral("MMM dd, yyyy")); }

// Has no parent yet; the caller puts the button in a form field or a layout. showDates() sets its
// text later.
QPushButton* atDateButton(const QString& name) {
    auto b = new QPushButton;
    b->setObjectName(name);
    b->setMinimumHeight(38);
    b->setStyleSheet(QStringLiteral("text-align:left;padding:0 10px;"));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The picker: a calendar within the allowed days, closed with the date.
QWidget* atDatePicker(const QDate& initial, const QDate& first, const QDate& last) {
    auto box = new QFrame;
    box->setObjectName(QStringLiteral("tenancyDatePicker"));
    // The selector names this one frame, so the background and the rounded corners do not spread
    // to the calendar and buttons inside it.
    box->setStyleSheet(QStringLiteral("QFrame#tenancyDatePicker{background:palette(window);border-radius:12px;}"));
    auto column = new QVBoxLayout(box);
    auto calendar = new QCalendarWidget(box);
    calendar->setObjectName(QStringLiteral("tenancyCalendar"));
    // The calendar keeps its selection within this range, so an initial date past the last day
    // ends up on the last day, and OK cannot return a day outside it.
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(initial);
    column->addWidget(calendar);
    auto buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto cancel = new QPushButton(QStringLiteral("Cancel"), box);
    auto ok = new QPushButton(QStringLiteral("OK"), box);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    // Closes without a date, so the callback in _pickDate() finds nothing to convert and leaves
    // the dates as they were.
    QObject::connect(cancel, &QPushButton::clicked, box, [box] { NavigationService::pop(box); });
    QObject::connect(ok, &QPushButton::clicked, box, [box, calendar] { NavigationService::pop(box, calendar->selectedDate()); });
    return box;
}

}  // namespace

// Starts with today, so start_ is valid from the beginning; setStartDate() keeps it that way.
AddTenancyView::AddTenancyView(QWidget* parent) : QWidget(parent), start_(QDate::currentDate()) {
    setObjectName(QStringLiteral("addTenancyView"));
    // Must have run before showDates() below, which dereferences the date buttons and the clear
    // button created here.
    formPage(this, QStringLiteral("New Tenancy"), [&](QWidget* inner, QVBoxLayout* form) {
        form->addWidget(formHeader(QStringLiteral("Create Tenancy"), QStringLiteral("Assign a tenant to a property unit"), inner));
        unit_ = lineInput(QStringLiteral("Enter unit ID"), QStringLiteral("tenancyUnitId"));
        unitField_ = new FormField(QStringLiteral("Property Unit ID *"), unit_, inner);
        form->addWidget(unitField_);
        tenant_ = lineInput(QStringLiteral("Enter tenant user ID"), QStringLiteral("tenancyTenantId"));
        tenantField_ = new FormField(QStringLiteral("Tenant User ID *"), tenant_, inner);
        form->addWidget(tenantField_);
        startButton_ = atDateButton(QStringLiteral("tenancyStartDate"));
        connect(startButton_, &QPushButton::clicked, this, [this] { _pickDate(true); });
        form->addWidget(new FormField(QStringLiteral("Start Date *"), startButton_, inner));
        // The end date needs two controls in one form field, the date button and the button that
        // clears it, so they share a box without margins of its own.
        auto endBox = new QWidget;
        auto endLine = new QHBoxLayout(endBox);
        endLine->setContentsMargins(0, 0, 0, 0);
        endButton_ = atDateButton(QStringLiteral("tenancyEndDate"));
        connect(endButton_, &QPushButton::clicked, this, [this] { _pickDate(false); });
        endLine->addWidget(endButton_, 1);
        clearEnd_ = new QToolButton(endBox);
        clearEnd_->setObjectName(QStringLiteral("clearEndDate"));
        clearEnd_->setIcon(icons::icon(icons::Glyph::Close, QColor(0x75, 0x75, 0x75), 18));
        clearEnd_->setAutoRaise(true);
        connect(clearEnd_, &QToolButton::clicked, this, [this] { setEndDate(std::nullopt); });
        endLine->addWidget(clearEnd_);
        form->addWidget(new FormField(QStringLiteral("End Date"), endBox, inner));
        rent_ = lineInput(QStringLiteral("e.g. 500000"), QStringLiteral("tenancyRent"));
        rentField_ = new FormField(QStringLiteral("Monthly Rent *"), rent_, inner);
        form->addWidget(rentField_);
        day_ = lineInput(QStringLiteral("Day of month (1-31)"), QStringLiteral("tenancyPaymentDay"));
        // Prefilled, so an untouched form sends the first day of the month as its payment day.
        day_->setText(QStringLiteral("1"));
        form->addWidget(new FormField(QStringLiteral("Payment Day"), day_, inner));
        deposit_ = lineInput(QStringLiteral("e.g. 500000"), QStringLiteral("tenancyDeposit"));
        depositField_ = new FormField(QStringLiteral("Security Deposit"), deposit_, inner);
        form->addWidget(depositField_);
        enforce_ = new QCheckBox(QStringLiteral("Enforce Payment Before Service"), inner);
        enforce_->setObjectName(QStringLiteral("tenancyEnforce"));
        form->addWidget(enforce_);
        form->addWidget(textLabel(QStringLiteral("Mark tenancy as overdue when rent is unpaid"), 9, false, QColor(0x75, 0x75, 0x75), inner));
        notes_ = noteInput(QStringLiteral("e.g. 1 year lease"), QStringLiteral("tenancyNotes"));
        form->addWidget(new FormField(translation().notes(), notes_, inner));
        ProceedButton::Options b;
        b.label = QStringLiteral("Create Tenancy");
        b.onTap = [this] { _save(); };
        save_ = new ProceedButton(b, inner);
        save_->setObjectName(QStringLiteral("createTenancyButton"));
        form->addWidget(save_);
    });
    // The date buttons were made without text; this fills them in and hides the clear button, as
    // there is no end date yet.
    showDates();
}

// Call after every change to start_ or end_, because the buttons do not follow the members on
// their own.
void AddTenancyView::showDates() {
    startButton_->setText(atDayText(start_));
    endButton_->setText(end_ ? atDayText(*end_) : QStringLiteral("Open-ended (no end date)"));
    // A style sheet replaces the former one completely, so the alignment and padding from
    // atDateButton() are repeated. Grey is added only for the open-ended text and goes away once a
    // date is set.
    endButton_->setStyleSheet(QStringLiteral("text-align:left;padding:0 10px;%1").arg(end_ ? QString() : QStringLiteral("color:#9E9E9E;")));
    clearEnd_->setVisible(end_.has_value());
}

void AddTenancyView::setStartDate(const QDate& date) {
    // An invalid date is ignored and the old one stays, as a tenancy here always has a start date.
    if (date.isValid()) start_ = date;
    showDates();
}

void AddTenancyView::setEndDate(const std::optional<QDate>& date) {
    // Unlike the start date, an invalid or absent date clears the value, which makes the tenancy
    // open-ended.
    end_ = date && date->isValid() ? date : std::nullopt;
    showDates();
}

QDate AddTenancyView::pickerStart(bool start) const {
    if (start) return start_;
    // Without an end date the picker opens 365 days from today, not from start_. That is not quite
    // a calendar year when a leap day lies between: from the first of March it gives the
    // twenty-ninth of February. Nothing is stored until the user confirms.
    return end_ ? *end_ : QDate::currentDate().addDays(365);
}

void AddTenancyView::_pickDate(bool start) {
    const QDate today = QDate::currentDate();
    QPointer<AddTenancyView> self(this);
    DialogService::showDialog(this, atDatePicker(pickerStart(start), TenancyForm::firstDate(), TenancyForm::lastDate(today)),
                              [self, start](const QVariant& r) {
                                  // Both tests are needed: canConvert() looks only at the type, so
                                  // a string would pass it and still give an invalid date.
                                  // Returning here also keeps a cancelled end date picker from
                                  // clearing an end date already set.
                                  if (!self || !r.canConvert<QDate>() || !r.toDate().isValid()) return;
                                  if (start) self->setStartDate(r.toDate());
                                  else self->setEndDate(r.toDate());
                              });
}

// Numbers and ids are passed on as typed; reading them is left to TenancyForm.
TenancyInput AddTenancyView::input() const {
    TenancyInput in;
    in.unitId = unit_->text();
    in.tenantId = tenant_->text();
    in.rent = rent_->text();
    in.paymentDay = day_->text();
    in.deposit = deposit_->text();
    in.notes = notes_->toPlainText();
    in.startDate = start_;
    in.endDate = end_;
    in.enforcePayment = enforce_->isChecked();
    return in;
}

void AddTenancyView::_save() {
    if (saving_) return;
    const TenancyInput in = input();
    const auto unitError = TenancyForm::unitError(in);
    const auto tenantError = TenancyForm::tenantError(in);
    const auto rentError = TenancyForm::rentError(in);
    const auto depositError = TenancyForm::depositError(in);
    // All four results are shown before the return, so the user sees every failed check at once
    // and a corrected field gets its empty error.
    unitField_->setError(unitError);
    tenantField_->setError(tenantError);
    rentField_->setError(rentError);
    depositField_->setError(depositError);
    if (unitError || tenantError || rentError || depositError) return;
    saving_ = true;
    save_->setBusy(true);
    // The view may be gone when the reply comes, so the callback reaches it through a pointer that
    // turns null on destruction.
    QPointer<AddTenancyView> self(this);
    ActionKey::post(this, QStringLiteral("tenancies"), TenancyForm::body(in), createKey_, [self](const ApiResponse& r) {
        if (!self) return;
        // Cleared before the outcome is handled, so after a failed creation the button works again
        // with the entered values still in place.
        self->saving_ = false;
        self->save_->setBusy(false);
        closeWhenSaved(self, r, QStringLiteral("Tenancy created successfully"), QStringLiteral("Error creating tenancy"));
    });
}

}  // namespace app
