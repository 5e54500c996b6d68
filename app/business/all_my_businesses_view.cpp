/*
 * Puts a sign-in guard around the business list and decides what a signed-in user sees. The guard
 * is given two factories, one for the signed-out page and one that picks between the mandatory
 * update page and the list. The list offers buttons for the QR code, the menu and signing out, and
 * refreshes its translated texts through retranslate().
 */
#include "all_my_businesses_view.h"

#include "auth/login_page.h"
#include "auth/only_when_logged_in.h"
#include "constants/app_constants.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"
#include "language/retranslatable.h"
#include "onboarding/mandatory_update_view.h"
#include "onboarding/version_service.h"
#include "qr/ui/quick_identity_qr_dialog.h"
#include "services_and_utils/navigation_service.h"
#include "services_and_utils/page_factory.h"
#include "services_and_utils/page_names.h"
#include "widgets/proceed_button.h"

#include <QLabel>
#include <QVBoxLayout>

namespace app {

namespace {

// The list itself: its title, the way to the main menu and the sign-out button.
class BusinessList : public QWidget, public Retranslatable {
public:
    BusinessList() {
        setObjectName(QStringLiteral("businessList"));
        auto column = new QVBoxLayout(this);
        column->setContentsMargins(20, 20, 20, 20);
        title_ = new QLabel(this);
        title_->setObjectName(QStringLiteral("businessListTitle"));
        QFont f = title_->font();
        f.setBold(true);
        // Scales the inherited size instead of fixing one: a 10 pt font becomes 14 pt.
        f.setPointSizeF(f.pointSizeF() * 1.4);
        title_->setFont(f);
        column->addWidget(title_);
        column->addStretch(1);
        // The main menu, until opening a business leads to the home pages.
        ProceedButton::Options menu;
        menu.label = QStringLiteral("Menu");
        menu.outlined = true;
        menu.onTap = [this] {
            NavigationService::push(this, PageFactory::create(pages::kMenuPage, {{"showBackButton", true}}));
        };
        ProceedButton::Options qr;
        qr.label = translation().showMyQrCode();
        qr.outlined = true;
        qr.onTap = [this] { showQuickIdentityQRDialog(this); };
        auto qrButton = new ProceedButton(qr, this);
        qrButton->setObjectName(QStringLiteral("showMyQrCodeButton"));
        column->addWidget(qrButton);
        auto menuButton = new ProceedButton(menu, this);
        menuButton->setObjectName(QStringLiteral("openMenuButton"));
        column->addWidget(menuButton);
        column->addWidget(new SignOutButton(this));
        // The title has no text until this first call, which needs title_ to exist already.
        retranslate();
    }
    void retranslate() override {
        title_->setText(translation().myBusinesses());
        // The button is looked up by its object name, so this string must stay the same as the one
        // set in the constructor. The menu label is a fixed word and is not touched here.
        if (auto qr = findChild<ProceedButton*>(QStringLiteral("showMyQrCodeButton")))
            qr->setLabel(translation().showMyQrCode());
    }

private:
    QLabel* title_;
};

}  // namespace

AllMyBusinessesView::AllMyBusinessesView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("allMyBusinessesView"));
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    OnlyWhenLoggedIn::Options o;
    o.signedOutView = [] { return new LoginPage(LoginPage::Options{}); };
    o.builder = [](const QString&) -> QWidget* {
        // Evaluated each time the guard calls the builder, not once when this view is constructed,
        // so a later call can give a different page.
        if (VersionService::isUpdateMandatory())
            return new MandatoryUpdateView(constants::kVersionNumber, VersionService::getLatestVersion().value_or(0));
        return new BusinessList;
    };
    guard_ = new OnlyWhenLoggedIn(o, this);
    layout->addWidget(guard_);
}

}  // namespace app
