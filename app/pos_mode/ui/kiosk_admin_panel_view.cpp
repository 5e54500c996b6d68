/*
 * Builds the staff page as a scrolling column of option cards under a green bar, and keeps the
 * sync, reset and theme cards in step with the state behind them. A tap either pushes another page
 * through NavigationService or calls one of the two confirmation methods. Those methods clear
 * nothing themselves: they put together a request and hand it to the one TerminalResetFlow that
 * the view holds, which reports back through resettingChanged. The unsent count is read from the
 * local database when the page is built and again when the offline centre hands back its result.
 */
#include "pos_mode/ui/kiosk_admin_panel_view.h"

#include "dashboard/models/menu_model.h"
#include "language/locale_controller.h"
#include "offline/database/database_helper.h"
#include "pos_mode/ui/terminal_reset_flow.h"
#include "pos_mode/widgets/pos_option_card.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "theming/theme_builder.h"
#include "widgets/theme_switch.h"
#include "widgets/back_bar.h"
#include "theming/icons.h"
#include "theming/widget_colors.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

namespace kiosk_admin_panel_view {
// The resting colour of the page. On the sync card it means that the count is zero.
const QColor kGreen(0x00, 0xAD, 0x30);
// Used for signing out alone; the terminal reset uses the warning orange, so the two stay
// distinct.
const QColor kRed(0xD3, 0x2F, 0x2F);

// Anything but Dark counts as light, and so does having no ThemeBuilder. The null test comes
// first, so the short circuit keeps brightness() from being called on a null pointer.
bool lightTheme() { return !ThemeBuilder::of() || ThemeBuilder::of()->brightness() != Brightness::Dark; }
}  // namespace kiosk_admin_panel_view


// The flow is made in the initializer list because the body connects to its signal and the card
// taps reach it through flow_.
KioskAdminPanelView::KioskAdminPanelView(int64_t businessId, QWidget* parent)
    : QWidget(parent), businessId_(businessId), flow_(new TerminalResetFlow(this, businessId)) {
    setObjectName(QStringLiteral("KioskAdminPanelView"));
    const auto& t = translation();
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    BackBar::Options top;
    top.title = QStringLiteral("Kiosk Admin");
    top.backIcon = icons::icon(icons::Glyph::Back, Qt::white);  // the bar is green
    auto bar = new BackBar(top, this);
    bar->setStyleSheet(QStringLiteral("background: %1; color: white;").arg(kiosk_admin_panel_view::kGreen.name()));
    // A QWidget subclass may not paint a stylesheet background without this attribute, and the
    // white icon and text need the green behind them.
    bar->setAttribute(Qt::WA_StyledBackground, true);
    column->addWidget(bar);
    auto scroll = new QScrollArea(this);
    // Lets the body follow the width of the viewport; otherwise it would keep its own size and the
    // cards would not stretch with the window.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto body = new QWidget(scroll);
    auto list = new QVBoxLayout(body);
    list->setContentsMargins(20, 8, 20, 20);
    list->setSpacing(8);

    list->addWidget(PosOptionCard::sectionHeader(QStringLiteral("SYNC"), body));
    // Subtitle and colour are left empty here because _loadPendingOrdersCount() sets both at the
    // end of the constructor.
    pendingCard_ = new PosOptionCard(icons::Glyph::CloudUpload, translation().pendingOrders(), QString(), {}, nullptr, body);
    pendingCard_->setObjectName(QStringLiteral("pendingOrdersCard"));
    pendingCard_->setTappable(true);
    list->addWidget(pendingCard_);
    connect(pendingCard_, &PosOptionCard::tapped, this, [this] {
        // The callback can run after this view has been destroyed. The QPointer turns null then,
        // where a captured raw pointer would dangle.
        QPointer<KioskAdminPanelView> self(this);
        NavigationService::push(this, PageFactory::create(pages::kOfflineCenterView), [self](const QVariant&) {
            if (self) self->_loadPendingOrdersCount();
        });
    });

    list->addWidget(PosOptionCard::sectionHeader(QStringLiteral("TERMINAL"), body));
    resetCard_ = new PosOptionCard(icons::Glyph::Refresh, QStringLiteral("Reset Terminal"),
                                   QStringLiteral("Clear all data and unpair this device"), widgets::warningOrange(),
                                   nullptr, body);
    resetCard_->setObjectName(QStringLiteral("resetTerminalCard"));
    resetCard_->setTappable(true);
    list->addWidget(resetCard_);
    connect(resetCard_, &PosOptionCard::tapped, this, &KioskAdminPanelView::_showResetTerminalConfirmation);
    // The signal carries true while a reset runs, so the value is inverted: true makes the card
    // untappable, false makes it tappable again.
    connect(flow_, &TerminalResetFlow::resettingChanged, this, [this](bool on) { resetCard_->setTappable(!on); });

    list->addWidget(PosOptionCard::sectionHeader(QStringLiteral("ACCOUNT"), body));
    auto signOut = new PosOptionCard(icons::Glyph::Logout, t.signOut(),
                                     QStringLiteral("Sign out of your Korvo account completely"), kiosk_admin_panel_view::kRed, nullptr, body);
    signOut->setObjectName(QStringLiteral("signOutCard"));
    signOut->setTappable(true);
    list->addWidget(signOut);
    connect(signOut, &PosOptionCard::tapped, this, &KioskAdminPanelView::_showSignOutConfirmation);

    list->addWidget(PosOptionCard::sectionHeader(QStringLiteral("PREFERENCES"), body));
    auto themeSwitch = new ThemeSwitch(body);
    themeCard_ = new PosOptionCard(icons::Glyph::LightMode, t.theme(), QString(), kiosk_admin_panel_view::kGreen, themeSwitch, body);
    themeCard_->setObjectName(QStringLiteral("themeCard"));
    list->addWidget(themeCard_);
    // Both signals lead to the same refresh. It only reads the current theme and rewrites the
    // card, so running it twice for one click changes nothing further.
    connect(themeSwitch, &ThemeSwitch::toggled, this, [this] { refreshTheme(); });
    connect(themeSwitch, &ThemeSwitch::clicked, this, [this] { refreshTheme(); });
    // Has to follow the assignment of themeCard_, which refreshTheme() dereferences; it also
    // replaces the empty subtitle given above.
    refreshTheme();
    auto language = new PosOptionCard(icons::Glyph::Language, t.changeLanguage(), t.tapHereToSelectLanguage(), kiosk_admin_panel_view::kGreen,
                                      nullptr, body);
    language->setObjectName(QStringLiteral("languageCard"));
    language->setTappable(true);
    list->addWidget(language);
    connect(language, &PosOptionCard::tapped, this,
            [this] { NavigationService::push(this, PageFactory::create(pages::kLanguagePage)); });

    list->addWidget(PosOptionCard::sectionHeader(QStringLiteral("ABOUT"), body));
    auto version = new PosOptionCard(icons::Glyph::Info, t.version(), MenuModel::versionText(), kiosk_admin_panel_view::kGreen, nullptr, body);
    version->setObjectName(QStringLiteral("versionCard"));
    list->addWidget(version);
    // Takes up the spare height, so that the cards stay together at the top of a tall window.
    list->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    // Needs pendingCard_ to exist, so it cannot move above the creation of that card.
    _loadPendingOrdersCount();
}

// Defined here rather than in the header, which only forward-declares TerminalResetFlow.
bool KioskAdminPanelView::isResetting() const { return flow_->isResetting(); }

// Reads the brightness once and derives both subtitle and icon from it, so the two cannot
// disagree.
void KioskAdminPanelView::refreshTheme() {
    const bool light = kiosk_admin_panel_view::lightTheme();
    themeCard_->setSubtitle(light ? QStringLiteral("Light mode") : QStringLiteral("Dark mode"));
    themeCard_->setIcon(light ? icons::Glyph::LightMode : icons::Glyph::DarkMode, kiosk_admin_panel_view::kGreen);
}

// Writes the count to the sync card as text and colour together. With 3 unsent sales it reads "3
// order(s) waiting to sync" in orange; with 0 it reads "All orders synced" in green. The
// constructor must have made the card first.
void KioskAdminPanelView::_loadPendingOrdersCount() {
    // Each unsent sale once, whichever queue holds it.
    const auto unsent = DatabaseHelper::instance().countUnsentSales(businessId_);
    pending_ = unsent.ok() ? int(unsent.value) : 0;
    pendingCard_->setSubtitle(pending_ == 0 ? QStringLiteral("All orders synced")
                                            : QString::number(pending_) + QStringLiteral(" order(s) waiting to sync"));
    pendingCard_->setIcon(icons::Glyph::CloudUpload, pending_ == 0 ? kiosk_admin_panel_view::kGreen : widgets::warningOrange());
}

// The card is already untappable during a reset, but this method is public and can be called
// directly, so it checks for itself. The request holds a key, title, message, button text, colour
// and a closing flag, which is false here and true for signing out.
void KioskAdminPanelView::_showResetTerminalConfirmation() {
    if (flow_->isResetting()) return;
    flow_->confirm({QStringLiteral("reset_terminal"), QStringLiteral("Reset Terminal"),
                    QStringLiteral("WARNING: This will completely reset this terminal.\n\n"
                                   "\u2022 All cached business data will be cleared\n"
                                   "\u2022 Device pairing will be removed\n"
                                   "\u2022 A new QR code scan will be required\n\n"
                                   "This action cannot be undone. Are you sure?"),
                    QStringLiteral("Reset Terminal"), widgets::warningOrange(), false});
}

// Goes through the same flow as the reset, told apart by its key, texts, colour and the closing
// flag. The title and button are translated; the message is fixed English text.
void KioskAdminPanelView::_showSignOutConfirmation() {
    const auto& t = translation();
    flow_->confirm({QStringLiteral("sign_out"), t.signOutConfirmation(),
                    QStringLiteral("This will:\n\n"
                                   "\u2022 Sign out of your Korvo account\n"
                                   "\u2022 Clear all cached data\n"
                                   "\u2022 Reset terminal configuration\n"
                                   "\u2022 Require fresh QR code pairing\n\n"
                                   "Are you sure you want to continue?"),
                    t.signOut(), kiosk_admin_panel_view::kRed, true});
}

}  // namespace app
