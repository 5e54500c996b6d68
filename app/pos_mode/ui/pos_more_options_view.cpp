#include "pos_mode/ui/pos_more_options_view.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "dashboard/models/menu_model.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/my_app.h"
#include "offline/database/database_helper.h"
#include "pos_mode/ui/terminal_reset_flow.h"
#include "pos_mode/widgets/pos_option_card.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/permission_checker.h"
#include "services_and_utils/support/utils.h"
#include "theming/theme_builder.h"
#include "widgets/theme_switch.h"
#include "widgets/back_bar.h"
#include "theming/widget_colors.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

namespace pos_more_options_view {
const QColor kGreen(0x00, 0xAD, 0x30);
const QColor kRed(0xD3, 0x2F, 0x2F);
}  // namespace pos_more_options_view


PosMoreOptionsView::PosMoreOptionsView(int64_t businessId, const PosOperator& op, QWidget* parent)
    : QWidget(parent), businessId_(businessId), operator_(op), flow_(new TerminalResetFlow(this, businessId)) {
    setObjectName(QStringLiteral("PosMoreOptionsView"));
    const auto& t = translation();
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new BackBar({QStringLiteral("More Options")}, this));
    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto body = new QWidget(scroll);
    auto list = new QVBoxLayout(body);
    list->setContentsMargins(20, 8, 20, 20);
    list->setSpacing(8);
    auto card = [body, list](icons::Glyph g, const QString& title, const QString& sub, QColor tint, const char* name,
                             QWidget* trailing = nullptr) {
        auto c = new PosOptionCard(g, title, sub, tint, trailing, body);
        c->setObjectName(QLatin1String(name));
        list->addWidget(c);
        return c;
    };

    list->addWidget(PosOptionCard::sectionHeader(QStringLiteral("App Preferences"), body));
    auto themeSwitch = new ThemeSwitch(body);
    themeCard_ = card(icons::Glyph::LightMode, t.theme(), QString(), pos_more_options_view::kGreen, "themeCard", themeSwitch);
    connect(themeSwitch, &ThemeSwitch::clicked, this, [this] { refreshTheme(); });
    connect(themeSwitch, &ThemeSwitch::toggled, this, [this] { refreshTheme(); });
    refreshTheme();
    auto language = card(icons::Glyph::Language, t.changeLanguage(), t.tapHereToSelectLanguage(), pos_more_options_view::kGreen, "languageCard");
    language->setTappable(true);
    connect(language, &PosOptionCard::tapped, this,
            [this] { NavigationService::push(this, PageFactory::create(pages::kLanguagePage)); });

    if (rights().isManager()) {
        list->addWidget(PosOptionCard::sectionHeader(QStringLiteral("Business"), body));
        auto modules = card(icons::Glyph::Extension, t.modules(), t.extendYourBusinessWithAdvancedFeatures(), pos_more_options_view::kGreen,
                            "modulesCard");
        modules->setTappable(true);
        connect(modules, &PosOptionCard::tapped, this, [this] {
            _setEntityContext();
            NavigationService::push(this, PageFactory::create(pages::kAllModulesView));
        });
        list->addWidget(PosOptionCard::sectionHeader(QStringLiteral("Terminal"), body));
        resetCard_ = card(icons::Glyph::Refresh, QStringLiteral("Reset Terminal"),
                          QStringLiteral("Clear all data and unpair this device"), widgets::warningOrange(),
                          "resetTerminalCard");
        resetCard_->setTappable(true);
        connect(resetCard_, &PosOptionCard::tapped, this, &PosMoreOptionsView::_showResetTerminalConfirmation);
        connect(flow_, &TerminalResetFlow::resettingChanged, this, [this](bool on) { resetCard_->setTappable(!on); });
        list->addWidget(PosOptionCard::sectionHeader(QStringLiteral("Account"), body));
        auto signOut = card(icons::Glyph::Logout, t.signOut(), QStringLiteral("Sign out of your Korvo account completely"),
                            pos_more_options_view::kRed, "signOutCard");
        signOut->setTappable(true);
        connect(signOut, &PosOptionCard::tapped, this, &PosMoreOptionsView::_showSignOutConfirmation);
    }

    list->addWidget(PosOptionCard::sectionHeader(QStringLiteral("About"), body));
    card(icons::Glyph::Info, t.version(), MenuModel::versionText(), pos_more_options_view::kGreen, "versionCard");
    auto privacy = card(icons::Glyph::Shield, t.privacyPolicy(), t.legalInformation(), pos_more_options_view::kGreen, "privacyCard");
    privacy->setTappable(true);
    connect(privacy, &PosOptionCard::tapped, this,
            [] { Utils().launchWebLink(AppSettings::current().privacyPolicyLink()); });
    list->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    _loadBusiness();
}

bool PosMoreOptionsView::isResetting() const { return flow_->isResetting(); }

// The screen's operator, tested through the one rights checker.
PermissionChecker PosMoreOptionsView::rights() const {
    PermissionChecker c;
    c.posOperator = operator_;
    c.isInPosMode = true;
    return c;
}

void PosMoreOptionsView::refreshTheme() {
    const bool light = !ThemeBuilder::of() || ThemeBuilder::of()->brightness() != Brightness::Dark;
    themeCard_->setSubtitle(light ? QStringLiteral("Light mode") : QStringLiteral("Dark mode"));
    themeCard_->setIcon(light ? icons::Glyph::LightMode : icons::Glyph::DarkMode, pos_more_options_view::kGreen);
}

void PosMoreOptionsView::_loadBusiness() {
    const auto row = DatabaseHelper::instance().getBusiness(businessId_);
    if (!row.ok() || !row.value) return;
    if (auto b = Business::fromJson(*row.value)) business_ = std::make_shared<const Business>(*b);
}

void PosMoreOptionsView::_setEntityContext() {
    if (!business_) return;
    MyApp* root = MyApp::of(this);
    if (!root) return;
    auto member = std::make_shared<BusinessUser>();
    member->id = operator_.id;
    member->businessId = businessId_;
    member->name = operator_.operatorName;
    member->isFranchiseMember = false;
    member->isSynced = true;
    auto* entities = root->holder<EntityManagement>();
    entities->editBusinessModel(business_, false);
    entities->editBusinessUserModel(member, true);
}

void PosMoreOptionsView::_showResetTerminalConfirmation() {
    if (flow_->isResetting()) return;
    flow_->confirm({QStringLiteral("reset_terminal"), QStringLiteral("Reset Terminal"),
                    QStringLiteral("WARNING: This will completely reset this terminal.\n\n"
                                   "\u2022 All operators will be deleted\n"
                                   "\u2022 All cached business data will be cleared\n"
                                   "\u2022 Device pairing will be removed\n"
                                   "\u2022 A new QR code scan will be required\n\n"
                                   "This action cannot be undone. Are you sure?"),
                    QStringLiteral("Reset Terminal"), widgets::warningOrange(), false});
}

void PosMoreOptionsView::_showSignOutConfirmation() {
    const auto& t = translation();
    flow_->confirm({QStringLiteral("sign_out"), t.signOutConfirmation(),
                    QStringLiteral("This will:\n\n"
                                   "\u2022 Sign out of your Korvo account\n"
                                   "\u2022 Clear all operator data\n"
                                   "\u2022 Reset terminal configuration\n"
                                   "\u2022 Require fresh QR code pairing\n\n"
                                   "Are you sure you want to continue?"),
                    t.signOut(), pos_more_options_view::kRed, true});
}

}  // namespace app
