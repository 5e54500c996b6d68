/*
 * Builds the wizard's first form, keeps its choices and hands the checked values to Step 2. Typing
 * a user name drives the UsernameCheck, whose changed() signal redraws the mark, border and note
 * beside the field. Country and currency come back from pushed pages, are stored in country_ and
 * currency_, and cause their tiles to be rebuilt; only when both are set does the proceed button
 * become active. A tap on it gathers all fields through input(), runs checkStep1 and either shows
 * the first error or opens the next page.
 */
#include "business/setup/ui/step1_business_details.h"

#include "business/setup/ui/step2_business_types.h"
#include "business/setup/ui/wizard_parts.h"
#include "country/ui/country_picker.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/text_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/ui_services.h"
#include "services_and_utils/unsettled_payments.h"
#include "services_and_utils/support/utils.h"
#include "widgets/proceed_button.h"
#include "widgets/single_select_tile.h"
#include "widgets/statistic_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

Step1BusinessDetails::Step1BusinessDetails(QWidget* parent) : QWidget(parent), check_(new UsernameCheck(this)) {
    setObjectName(QStringLiteral("step1BusinessDetails"));
    const AppLocalizations& t = translation();
    QPointer<Step1BusinessDetails> self(this);
    ProceedButton::Options po;
    // Starts disabled because no country or currency is chosen yet; refreshTiles() switches it on.
    po.enabled = false;
    po.onTap = [self] {
        if (self) self->proceed();
    };
    proceed_ = new ProceedButton(po, this);
    proceed_->setObjectName(QStringLiteral("proceedButton"));
    QVBoxLayout* body = nullptr;
    // The frame hands back the layout for the form through `body`, so this call has to come before
    // anything is added to it. The button must exist by then as well, since it is passed in.
    wizard::framePage(this, t.step1BusinessDetails(), &body, proceed_);

    body->addWidget(new StatisticText(t.whatIsYourBusinessCalled(), this));
    name_ = wizard::textField(QStringLiteral("nameField"), t.name(), this);
    body->addWidget(name_);

    body->addWidget(new StatisticText(t.theCompanysOfficialPhoneNumber(), this));
    auto phoneRow = new QHBoxLayout;
    prefix_ = new QToolButton(this);
    prefix_->setObjectName(QStringLiteral("phonePrefix"));
    prefix_->setStyleSheet(QStringLiteral("color: grey; font-weight: bold; font-size: 14pt;"));
    connect(prefix_, &QToolButton::clicked, this, [this] {
        QPointer<Step1BusinessDetails> me(this);
        // The picker's result is a country code. An invalid result or a code the list does not
        // know leaves the present prefix as it is.
        UIServices::showDatSheet(new CountryPicker, true, this, 550, [me](const QVariant& result) {
            if (!me || !result.isValid()) return;
            if (auto c = CountryList::byCountryCode(result.toString())) me->setPhoneCountry(*c);
        });
    });
    phoneRow->addWidget(prefix_);
    phone_ = wizard::textField(QStringLiteral("phoneField"), t.phoneNumber(), this);
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    phoneRow->addWidget(phone_, 1);
    body->addLayout(phoneRow);

    body->addWidget(new StatisticText(t.whatIsYourBusinessUsername(), this));
    auto hint = new QLabel(t.customersWillUseThisLinkToPlaceOrdersFromYourBusiness(), this);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: grey;"));
    body->addWidget(hint);
    auto userRow = new QHBoxLayout;
    auto at = new QLabel(QStringLiteral("@"), this);
    userRow->addWidget(at);
    userName_ = wizard::textField(QStringLiteral("userNameField"), t.enterYourBusinessUsername(), this);
    userName_->setToolTip(t.username());
    userName_->setInputMethodHints(Qt::ImhNoAutoUppercase);
    userRow->addWidget(userName_, 1);
    userNameMark_ = new QLabel(this);
    userNameMark_->setObjectName(QStringLiteral("userNameMark"));
    userRow->addWidget(userNameMark_);
    body->addLayout(userRow);
    userNameNote_ = new QLabel(this);
    userNameNote_->setObjectName(QStringLiteral("userNameNote"));
    body->addWidget(userNameNote_);
    // These two connections form the live check: each change of the text calls check(), and each
    // changed() redraws the field. No delay is applied here, so several requests can be under way
    // at once; UsernameCheck sorts out the stale answers.
    connect(userName_, &QLineEdit::textChanged, check_, &UsernameCheck::check);
    connect(check_, &UsernameCheck::changed, this, &Step1BusinessDetails::refreshUsernameState);

    body->addWidget(new StatisticText(t.selectACountry(), this));
    SingleSelectTile::Options ct;
    ct.title = t.selectACountry();
    ct.subtitle = t.selectACountry();
    ct.onTap = [self] {
        if (!self) return;
        NavigationService::push(self, PageFactory::create(pages::kAllCountriesView, {{"title", translation().selectACountry()}}),
                                [self](const QVariant& result) {
                                    // A result that holds no country, such as the one from leaving
                                    // without a choice, changes nothing.
                                    if (self && result.canConvert<CountryModel>()) self->chooseCountry(result.value<CountryModel>());
                                });
    };
    countryTile_ = new SingleSelectTile(ct, this);
    countryTile_->setObjectName(QStringLiteral("countryTile"));
    body->addWidget(countryTile_);

    body->addWidget(new StatisticText(t.currency(), this));
    auto warning = new QLabel(QStringLiteral("\u26A0 ") + t.currencyWarning(), this);
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("background: #FDECEA; color: #B3261E; border-radius: 8px; padding: 10px;"));
    body->addWidget(warning);
    SingleSelectTile::Options cu;
    cu.title = t.currency();
    cu.subtitle = t.tapHereToSelectYourDefaultCurrency();
    cu.onTap = [self] {
        if (!self) return;
        NavigationService::push(self, PageFactory::create(pages::kAllCurrenciesView, {{"title", translation().currency()}}),
                                [self](const QVariant& result) {
                                    if (self && result.canConvert<CurrencyModel>()) self->chooseCurrency(result.value<CurrencyModel>());
                                });
    };
    currencyTile_ = new SingleSelectTile(cu, this);
    currencyTile_->setObjectName(QStringLiteral("currencyTile"));
    body->addWidget(currencyTile_);

    body->addWidget(new StatisticText(QStringLiteral("Additional Contact Info (Optional)"), this));
    auto extra = new QLabel(QStringLiteral("Add email addresses and a secondary phone number for your business."), this);
    extra->setWordWrap(true);
    extra->setStyleSheet(QStringLiteral("color: grey;"));
    body->addWidget(extra);
    email_ = wizard::textField(QStringLiteral("emailField"), QStringLiteral("Business Email (info@yourbusiness.com)"), this);
    email2_ = wizard::textField(QStringLiteral("email2Field"), QStringLiteral("Secondary Email (sales@yourbusiness.com)"), this);
    phone2_ = wizard::textField(QStringLiteral("phone2Field"), QStringLiteral("Secondary Phone Number"), this);
    body->addWidget(email_);
    body->addWidget(email2_);
    body->addWidget(phone2_);
    body->addStretch(1);

    // Writes the starting country's flag and code on the prefix button, which has no text until
    // now.
    setPhoneCountry(phoneCountry_);
    refreshUsernameState();
    // Long headings must not widen the form past the window.
    for (StatisticText* heading : findChildren<StatisticText*>())
        heading->setSizePolicy(QSizePolicy::Ignored, heading->sizePolicy().verticalPolicy());
}

// Sets the country of the phone number only. It is separate from country_, the country of the
// business, so a business in one country can give a number from another, and choosing either never
// alters the other.
void Step1BusinessDetails::setPhoneCountry(const Country& country) {
    phoneCountry_ = country;
    prefix_->setText(Utils::countryCodeToEmoji(country.countryCode) + QStringLiteral(" + ") + country.phoneCode);
}

void Step1BusinessDetails::chooseCountry(const CountryModel& country) {
    country_ = country;
    // The country's default currency replaces one picked earlier: choosing currency A and then a
    // country whose default is B leaves B. A country without a default keeps A. Someone who wants
    // another currency therefore picks it after the country.
    if (country.defaultCurrency) currency_ = *country.defaultCurrency;
    refreshTiles();
}

void Step1BusinessDetails::chooseCurrency(const CurrencyModel& currency) {
    currency_ = currency;
    refreshTiles();
}

// Brings tiles and button in line with country_ and currency_, so it must run after every change
// to either. A value still unset keeps its original tile with the prompt.
void Step1BusinessDetails::refreshTiles() {
    const AppLocalizations& t = translation();
    // The tiles are rebuilt with their new texts in place of the old ones.
    auto rebuild = [this](SingleSelectTile*& tile, SingleSelectTile::Options o) {
        auto fresh = new SingleSelectTile(std::move(o), this);
        // The name is carried over so that the new tile can still be found under it.
        fresh->setObjectName(tile->objectName());
        tile->parentWidget()->layout()->replaceWidget(tile, fresh);
        // Deletion waits for the event loop, because the old tile may still have a tap handler or
        // event in progress.
        tile->deleteLater();
        tile = fresh;
    };
    QPointer<Step1BusinessDetails> self(this);
    if (country_) {
        SingleSelectTile::Options o;
        o.title = country_->name.value_or(t.selectACountry());
        o.subtitle = country_->flagEmoji() + QStringLiteral(" ") + country_->phoneCode.value_or(QString());
        o.isSelected = true;
        // The new tile needs its own handler, as the one given to the first tile goes away with
        // it; this is what lets the user change the choice again.
        o.onTap = [self] {
            if (!self) return;
            NavigationService::push(self, PageFactory::create(pages::kAllCountriesView, {{"title", translation().selectACountry()}}),
                                    [self](const QVariant& r) {
                                        if (self && r.canConvert<CountryModel>()) self->chooseCountry(r.value<CountryModel>());
                                    });
        };
        rebuild(countryTile_, o);
    }
    if (currency_) {
        SingleSelectTile::Options o;
        o.title = currency_->name;
        o.subtitle = t.youHaveChosen() + QStringLiteral(" ") + currency_->code;
        o.isSelected = true;
        o.onTap = [self] {
            if (!self) return;
            NavigationService::push(self, PageFactory::create(pages::kAllCurrenciesView, {{"title", translation().currency()}}),
                                    [self](const QVariant& r) {
                                        if (self && r.canConvert<CurrencyModel>()) self->chooseCurrency(r.value<CurrencyModel>());
                                    });
        };
        rebuild(currencyTile_, o);
    }
    // Only these two choices govern the button. Missing names or a bad phone number leave it
    // active and are reported by checkStep1 after the tap.
    proceed_->setActionEnabled(country_.has_value() && currency_.has_value());
}

// The verdict as this page uses it. It differs from the checker's in one case: a taken name counts
// as available when an unsettled creation request from before carried the same name, since that
// request may be what took it. Without this, the user could not get past this step to send that
// creation again.
UsernameAvailability Step1BusinessDetails::availability() const {
    const UsernameAvailability verdict = check_->availability();
    if (verdict != UsernameAvailability::notAvailable) return verdict;
    const auto typed = TextService().prepareUsername(userName_->text().trimmed());
    // Text that cannot be prepared is also reported as notAvailable, and it has no name to look
    // for among the earlier requests.
    if (!typed) return verdict;
    // Compared in prepared form, as the request body holds it, and without regard to case:
    // "MyShop" matches an earlier "myshop".
    for (const UnsettledPayment& earlier : UnsettledPayments::instance().creations(0, businessCreationRoute()))
        if (earlier.body && lenient::textAt(*earlier.body, "user_name").compare(*typed, Qt::CaseInsensitive) == 0)
            return UsernameAvailability::available;
    return verdict;
}

// Works out mark, border and note afresh from the current state, so nothing lingers from the
// previous one. With an unknown verdict and no check running, the defaults stand: grey border, no
// mark, hidden note.
void Step1BusinessDetails::refreshUsernameState() {
    const AppLocalizations& t = translation();
    QString border = QStringLiteral("grey");
    QString mark;
    QString note;
    QString noteColor;
    // Tested first, because the verdict is unknown while a request runs and the hourglass would
    // otherwise never show.
    if (check_->isChecking()) {
        mark = QStringLiteral("\u231B");
    } else if (availability() == UsernameAvailability::available) {
        mark = QStringLiteral("\u2714");
        border = QStringLiteral("#00AD30");
        note = t.usernameAvailable();
        noteColor = QStringLiteral("#00AD30");
    } else if (availability() == UsernameAvailability::notAvailable) {
        mark = QStringLiteral("\u2716");
        border = QStringLiteral("#FF3A30");
        if (!userName_->text().isEmpty()) {
            note = t.usernameAlreadyTaken();
            noteColor = QStringLiteral("#FF3A30");
        }
    } else if (availability() == UsernameAvailability::checkFailed) {
        // No verdict: say why; the check runs again with the next change.
        mark = QStringLiteral("!");
        // Orange sets a check without a verdict apart from the red of a taken name.
        border = QStringLiteral("#FF9800");
        note = check_->failure();
        noteColor = QStringLiteral("#E65100");
    }
    userNameMark_->setText(mark);
    userName_->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 8px; padding: 0 8px; }").arg(border));
    userNameNote_->setText(note);
    userNameNote_->setStyleSheet(QStringLiteral("color: %1; font-size: 12pt;").arg(noteColor));
    userNameNote_->setVisible(!note.isEmpty());
}

// Takes a snapshot of the form with the texts as typed; trimming and preparing are left to
// checkStep1.
Step1Input Step1BusinessDetails::input() const {
    Step1Input in;
    in.name = name_->text();
    in.userName = userName_->text();
    in.phone = phone_->text();
    // The dialling code comes from the phone prefix, while countryId below comes from the chosen
    // business country.
    in.dialCode = phoneCountry_.phoneCode;
    // Uses the page's own availability() and not the checker's, so that a name marked with a tick
    // here is also accepted by checkStep1.
    in.availability = availability();
    in.checking = check_->isChecking();
    if (country_) in.countryId = country_->id;
    in.currency = currency_;
    in.email = email_->text();
    in.email2 = email2_->text();
    in.phone2 = phone2_->text();
    return in;
}

void Step1BusinessDetails::proceed() {
    // Repeats the condition that enables the button, so that the step holds however this method is
    // reached.
    if (!country_ || !currency_) return;
    const Step1Result r = checkStep1(input());
    if (r.error) return CommunicationServices::showErrorToast(*r.error);
    // Each successful tap makes a new Step 2 page from the values just checked, so edits made
    // after coming back are carried forward.
    NavigationService::push(this, new Step2BusinessTypes(r.values));
}

}  // namespace app
