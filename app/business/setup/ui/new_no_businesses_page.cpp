/*
 * Builds the page shown to a person without a business: a card with the logo and buttons for the
 * setup wizard, the profile and the QR code, followed by the sign-out button. Everything is put
 * together once in the constructor, and the page keeps no state of its own. Each tap opens its
 * target through a guarded pointer to the page, and a refresh restarts the whole app instead of
 * reloading the content.
 */
#include "business/setup/ui/new_no_businesses_page.h"

#include "auth/ui/only_when_logged_in.h"
#include "business/setup/ui/step1_business_details.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"
#include "qr/ui/quick_identity_qr_dialog.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/ui_services.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/dividers.h"
#include "widgets/proceed_button.h"
#include "widgets/reused_page_template.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace app {

NewNoBusinessesPage::NewNoBusinessesPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("newNoBusinessesPage"));
    const AppLocalizations& t = translation();
    auto content = new QWidget;
    auto column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);

    auto card = new QFrame(content);
    card->setObjectName(QStringLiteral("noBusinessCard"));
    card->setAutoFillBackground(true);
    // The rule is bound to the card's object name, so the background and rounded corners do not
    // spread to the labels and buttons inside it. Renaming the card means changing this selector
    // too.
    card->setStyleSheet(QStringLiteral("#noBusinessCard { background: palette(window); border-radius: 8px; }"));
    auto c = new QVBoxLayout(card);
    c->setContentsMargins(20, 20, 20, 20);
    c->setSpacing(12);
    auto logo = new QLabel(card);
    logo->setAlignment(Qt::AlignCenter);
    // Lightness runs from 0 to 255, so a window colour of #202020, with lightness 32, counts as
    // dark and gets the light logo. This is decided once, when the page is built.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    const QPixmap pic = UIServices::getImageProvider(dark ? QStringLiteral("assets/images/korvo_logo_light.png")
                                                          : QStringLiteral("assets/images/korvo_logo.png"))
                            .load();
    // If the image cannot be loaded the label simply stays empty; scaling to the width keeps the
    // proportions.
    if (!pic.isNull()) logo->setPixmap(pic.scaledToWidth(150, Qt::SmoothTransformation));
    c->addWidget(logo);
    // The callbacks below hold this pointer instead of `this`; it turns null when the page is
    // destroyed, and a late tap or refresh then does nothing to it.
    QPointer<NewNoBusinessesPage> self(this);
    ProceedButton::Options setup;
    setup.label = t.pressHereToSetupYourBusiness();
    setup.onTap = [self] {
        if (self) NavigationService::push(self, new Step1BusinessDetails);
    };
    auto setupButton = new ProceedButton(setup, card);
    setupButton->setObjectName(QStringLiteral("setupBusinessButton"));
    c->addWidget(setupButton);
    c->addWidget(new OrDivider(card));
    auto note = new QLabel(t.canBeAddedAsManager(), card);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    QFont nf = note->font();
    nf.setPointSizeF(11.5);
    note->setFont(nf);
    c->addWidget(note);
    ProceedButton::Options profile;
    profile.label = t.yourProfile();
    profile.outlined = true;
    profile.onTap = [self] {
        // The title is looked up at the moment of the tap, so it follows the language then in use,
        // while the button's label keeps the text it was built with.
        if (self) NavigationService::push(self, PageFactory::create(pages::kUserProfilePage, {{"title", translation().yourProfile()}}));
    };
    c->addWidget(new ProceedButton(profile, card));
    ProceedButton::Options qr;
    qr.label = t.showMyQrCode();
    qr.outlined = true;
    qr.onTap = [self] {
        if (self) showQuickIdentityQRDialog(self);
    };
    c->addWidget(new ProceedButton(qr, card));
    column->addWidget(card);
    column->addWidget(new OrDivider(content));
    column->addWidget(new SignOutButton(content));
    column->addStretch(1);

    auto refresh = new DesktopRefreshIndicator(content, [self](std::function<void()> finished) {
        // The indicator is told it has finished before the restart, so its callback is not left
        // for a time when the page may be gone. The page pointer is tested only after that call.
        finished();
        if (self) NavigationService::restartApp(self);
    });
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new ReusedPageTemplate(QStringLiteral("assets/images/handshake.jpg"), refresh, this));
}

}  // namespace app
