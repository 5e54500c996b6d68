/*
 * Collects the starting settings and web links and sends the request that creates the business.
 * The main type decides both the starting values and which setting cards are shown; a switch
 * writes straight into settings_, while the links are read from their fields when body() is
 * called. createBusiness sends that body with the page's key and keeps the page busy until an
 * answer comes. An error frees the button for another try, while success shows a toast and
 * restarts the app after a short wait.
 */
#include "business/setup/ui/step4_additional_settings.h"

#include "business/setup/ui/wizard_parts.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/proceed_button.h"
#include "widgets/statistic_text.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

namespace step4_additional_settings_impl {
// Kept in a function so it is set up on first use, and returned by reference so the setter can
// change it. One value serves every page of this type.
std::chrono::milliseconds& restartDelay() {
    static std::chrono::milliseconds d{1500};
    return d;
}
}  // namespace step4_additional_settings_impl

// Counts for timers started afterwards; a restart already waiting keeps the delay it was started
// with.
void Step4AdditionalSettings::setRestartDelay(std::chrono::milliseconds delay) {
    step4_additional_settings_impl::restartDelay() = delay;
}

// The settings are worked out from the member mainType_, as the parameter has been moved from by
// then. This relies on mainType_ being declared before settings_ in the class, because members are
// initialised in that order.
Step4AdditionalSettings::Step4AdditionalSettings(QList<BusinessType> subTypes, BusinessType mainType, WizardValues values,
                                                 QWidget* parent)
    : QWidget(parent), subTypes_(std::move(subTypes)), mainType_(std::move(mainType)), values_(std::move(values)),
      settings_(WizardSettings::forMainType(mainType_)) {
    setObjectName(QStringLiteral("step4AdditionalSettings"));
    const AppLocalizations& t = translation();
    QPointer<Step4AdditionalSettings> self(this);
    ProceedButton::Options co;
    co.label = t.createMyBusiness();
    co.busyLabel = QStringLiteral("Processing. Please wait..");
    co.onTap = [self] {
        if (self) self->createBusiness();
    };
    // Made before the frame, which places it below the scrolling part and hands back the column
    // for the rows.
    create_ = new ProceedButton(co, this);
    create_->setObjectName(QStringLiteral("createBusinessButton"));
    QVBoxLayout* body = nullptr;
    wizard::framePage(this, t.additionalSettings(), &body, create_);

    auto headline = new QLabel(t.customizeYourExperience(), this);
    QFont hf = headline->font();
    hf.setBold(true);
    hf.setPointSizeF(16);
    headline->setFont(hf);
    body->addWidget(headline);
    auto intro = new QLabel(t.theseSettingsAreOptionalAndCanBeChangedLater(), this);
    intro->setWordWrap(true);
    intro->setStyleSheet(QStringLiteral("color: grey;"));
    body->addWidget(intro);

    // Decides only what is shown. A setting without a card keeps its value from forMainType, and
    // body() still passes settings_ on whole.
    const WizardVisibility v = WizardVisibility::forMainType(mainType_);
    // Ties a card to one field through a pointer to member: for &WizardSettings::cash the switch
    // starts at settings_.cash and writes back to it. The inner lambda copies the field pointer,
    // because this helper is gone once the constructor ends.
    auto card = [this, body](const char* name, const QString& title, const QString& description, bool WizardSettings::*field) {
        body->addWidget(wizard::settingCard(QString::fromLatin1(name), title, description, settings_.*field,
                                            [this, field](bool on) { settings_.*field = on; }, this));
    };
    if (v.paymentMethods) {
        body->addWidget(new StatisticText(t.paymentMethods(), this));
        card("enableCash", t.enableCash(), t.enableCashDescription(), &WizardSettings::cash);
        card("enableMobileMoney", t.enableMobileMoney(), t.enableMobileMoneyDescription(), &WizardSettings::mobileMoney);
        card("enableExternalPayment", t.enableExternalPayment(), t.enableExternalPaymentDescription(),
             &WizardSettings::externalPayment);
    }
    if (v.operational()) body->addWidget(new StatisticText(t.operationalSettings(), this));
    if (v.enforcePayment)
        card("enforcePaymentBeforeService", t.enforcePaymentBeforeService(), t.enforcePaymentBeforeServiceDescription(),
             &WizardSettings::enforcePaymentBeforeService);
    if (v.offlineMode)
        card("enableOfflineMode", t.enableOfflineMode(), t.enableOfflineModeDescription(), &WizardSettings::offlineMode);
    if (v.printReceipts)
        card("printReceiptOnEveryOrder", t.printReceiptOnEveryOrder(), t.printReceiptOnEveryOrderDescription(),
             &WizardSettings::printReceiptOnEveryOrder);
    if (v.sellingOutOfStock)
        card("allowSellingWhenOutOfStock", t.allowSellingWhenOutOfStock(), t.allowSellingWhenOutOfStockDescription(),
             &WizardSettings::allowSellingWhenOutOfStock);

    body->addWidget(new StatisticText(t.onlinePresence(), this));
    auto links = new QLabel(t.addYourWebsiteAndSocialMediaLinks(), this);
    links->setWordWrap(true);
    links->setStyleSheet(QStringLiteral("color: grey;"));
    body->addWidget(links);
    website_ = wizard::textField(QStringLiteral("websiteField"), t.website() + QStringLiteral(" (https://www.yourbusiness.com)"), this);
    facebook_ = wizard::textField(QStringLiteral("facebookField"), QStringLiteral("Facebook (https://facebook.com/yourbusiness)"), this);
    instagram_ = wizard::textField(QStringLiteral("instagramField"), QStringLiteral("Instagram (https://instagram.com/yourbusiness)"), this);
    x_ = wizard::textField(QStringLiteral("xField"), QStringLiteral("X (Twitter) (https://x.com/yourbusiness)"), this);
    linkedin_ = wizard::textField(QStringLiteral("linkedinField"), QStringLiteral("LinkedIn (https://linkedin.com/company/yourbusiness)"), this);
    for (QLineEdit* f : {website_, facebook_, instagram_, x_, linkedin_}) {
        // A hint for input methods such as on-screen keyboards; body() passes the text on as it
        // was typed.
        f->setInputMethodHints(Qt::ImhUrlCharactersOnly);
        body->addWidget(f);
    }
    body->addStretch(1);
    // Long headings must not widen the form past the window.
    for (StatisticText* heading : findChildren<StatisticText*>())
        heading->setSizePolicy(QSizePolicy::Ignored, heading->sizePolicy().verticalPolicy());
}

nlohmann::ordered_json Step4AdditionalSettings::body() const {
    // The texts go in by position, so their order here has to match the order WizardLinks takes
    // them in.
    WizardLinks l{website_->text(), facebook_->text(), instagram_->text(), x_->text(), linkedin_->text()};
    return businessCreationBody(values_, mainType_, subTypes_, settings_, l);
}

void Step4AdditionalSettings::createBusiness() {
    if (busy_) return;  // the busy button has already said so
    busy_ = true;
    create_->setBusy(true);
    QPointer<Step4AdditionalSettings> self(this);
    // The app:: is needed: inside this class the plain name means the member function, which takes
    // no arguments.
    app::createBusiness(
        body(), createKey_,
        [self](const std::optional<QString>& error) {
            if (!self) return;
            if (error) {
                // The page becomes usable again with its entries kept, and the next press sends
                // with the same createKey_ member.
                self->busy_ = false;
                self->create_->setBusy(false);
                return CommunicationServices::showErrorToast(*error);
            }
            // busy_ stays true on success, so a second press during the wait before the restart
            // cannot create again.
            CommunicationServices::showSuccessToast(translation().businessCreatedSuccessfully());
            // With the page as context the timer is dropped if the page goes away first.
            QTimer::singleShot(step4_additional_settings_impl::restartDelay(), self, [self] {
                if (self) NavigationService::restartApp(self);
            });
        },
        this);
}

}  // namespace app
