/*
 * Draws the menu from content_, which MenuModel::build() derives from the snapshot that inputs()
 * takes. rebuild() repeats this at construction, on each show, on each change of the search text
 * and after a language change, then chooses between an online and an offline page in one stack.
 * The online page's frame, search field and bottom actions stay in place while buildSections()
 * replaces the sections between them. Tiles from either page end in openTile(), which opens a page
 * or a web link.
 */
#include "dashboard/ui/menu_page.h"

#include "auth/ui/shared/auth_ui.h"
#include "auth/ui/only_when_logged_in.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "dashboard/ui/business_header_card.h"
#include "dashboard/ui/menu_settings_section.h"
#include "dashboard/ui/menu_tile_button.h"
#include "dashboard/ui/shared/sign_out_confirmation_dialog.h"
#include "lan/lan_api_interceptor.h"
#include "language/locale_controller.h"
#include "modules/registry/module_registry.h"
#include "services_and_utils/ui/my_app.h"
#include "offline/offline_service.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/utils.h"
#include "widgets/card.h"
#include "theming/icons.h"
#include "widgets/proceed_button.h"
#include "widgets/clear_layout.h"
#include "widgets/wallet_widget_on_home.h"
#include "theming/widget_colors.h"

#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace {


// Turns the registry's items into the entries the menu model takes, keeping their order. Title and
// subtitle are callables that may be unset; an unset one gives an empty text, since calling it
// would fail.
QList<MenuModuleEntry> menuRegistryEntries(const QList<Module>& installed, const PermissionChecker& acting) {
    QList<MenuModuleEntry> out;
    for (const ModuleMenuItem& item : ModuleRegistry::instance().getMenuItemsForModules(installed, acting))
        out << MenuModuleEntry{item.title ? item.title(nullptr) : QString(), item.subtitle ? item.subtitle(nullptr) : QString(),
                               item.icon, item.page, item.permission};
    return out;
}

}  // namespace

MenuPage::MenuPage(bool showBackButton, QWidget* parent) : QWidget(parent), showBack_(showBackButton) {
    setObjectName(QStringLiteral("menuPage"));
    setAutoFillBackground(true);
    pages_ = new QStackedLayout(this);
    pages_->setContentsMargins(0, 0, 0, 0);
    // Must come before rebuild(), which writes into the sections column created here. The settings
    // are loaded before it too, because the settings section is given a pointer to them. The
    // offline page is not built until it is needed.
    online_ = buildOnlinePage();
    pages_->addWidget(online_);
    settings_.load();
    rebuild();
}

// Reads the app's state anew at each call and keeps nothing. Without a MyApp root or its entities,
// business and member are simply not filled in, and the permission checker gets null pointers.
MenuInputs MenuPage::inputs() const {
    MenuInputs in;
    MyApp* root = MyApp::of(this);
    EntityManagement* entities = root ? root->holder<EntityManagement>() : nullptr;
    if (entities) {
        in.business = entities->getCurrentBusiness();
        in.member = entities->getCurrentBusinessUser();
    }
    in.rights = PermissionChecker::fromContext(root ? root->holder<PosSessionProvider>() : nullptr, entities);
    in.cloudMode = LanApiInterceptor::instance().mode() == LanApiMode::cloud;
    // The network mode and the offline decision are separate inputs: a device can have data to
    // work with and still not be in cloud mode.
    in.effectivelyOnline = !OfflineService::instance().shouldUseOfflineData();
    in.search = search_ ? search_->text() : QString();
    in.privacyLink = AppSettings::current().privacyPolicyLink();
    in.storeLink = AppSettings::current().storeListingLink();
    // Passed as a function and not as a finished list, because the entries depend on the installed
    // modules and the rights given to it.
    in.modules = &menuRegistryEntries;
    return in;
}

void MenuPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A business, right or network mode changed while the menu was hidden is picked up here, at
    // the next show.
    rebuild();
}

void MenuPage::rebuild() {
    content_ = MenuModel::build(inputs());
    if (content_.offline) {
        // Built at the first offline redraw and then reused, until retranslate() discards it.
        if (!offline_) {
            offline_ = buildOfflinePage();
            pages_->addWidget(offline_);
        }
        pages_->setCurrentWidget(offline_);
        // The online sections are left untouched while offline; the next online redraw replaces
        // them.
        return;
    }
    buildSections();
    // The button exists only after the signed-in builder has run, hence the test. If that builder
    // runs later, it takes the visibility from content_ itself.
    if (addBusiness_) addBusiness_->setVisible(content_.showAddBusiness);
    pages_->setCurrentWidget(online_);
}

// Widgets that outlive a redraw get their new texts in place, which also keeps what was typed in
// the search field. The section texts are renewed by the rebuild() at the end.
void MenuPage::retranslate() {
    if (search_) search_->setPlaceholderText(translation().search());
    if (offline_) {
        offline_->deleteLater();
        // Cleared at once, although the widget itself is deleted later, so that the rebuild()
        // below makes a new offline page in the new language if one is needed.
        offline_ = nullptr;
    }
    if (signIn_) signIn_->setLabel(translation().signIn());
    if (addBusinessButton_) addBusinessButton_->setLabel(translation().addABusiness());
    if (signOut_) signOut_->setLabel(translation().signOut());
    rebuild();
}

QWidget* MenuPage::sectionTitle(const QString& text) {
    auto l = new QLabel(text, sections_);
    l->setObjectName(QStringLiteral("menuSectionTitle"));
    // Plain text, so a title containing markup characters appears as written and is not parsed as
    // rich text.
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setBold(true);
    // Relative to the inherited font: 10 points become 11.5.
    f.setPointSizeF(f.pointSizeF() * 1.15);
    l->setFont(f);
    l->setContentsMargins(2, 8, 0, 2);
    return l;
}

// Creates the long-lived parts of the menu and stores them in search_, sections_, sectionsColumn_
// and guard_. Only the contents of sectionsColumn_ are replaced afterwards.
QWidget* MenuPage::buildOnlinePage() {
    auto page = new QWidget(this);
    page->setObjectName(QStringLiteral("menuOnline"));
    auto column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new WalletWidgetOnHome(translation().menu(), showBack_, page));

    auto searchRow = new QVBoxLayout;
    searchRow->setContentsMargins(16, 12, 16, 4);
    search_ = new QLineEdit(page);
    search_->setObjectName(QStringLiteral("menuSearch"));
    search_->setPlaceholderText(translation().search());
    search_->setClearButtonEnabled(true);
    search_->addAction(icons::icon(icons::Glyph::Search, palette().color(QPalette::Mid).darker(150), 18),
                       QLineEdit::LeadingPosition);
    // Each keystroke redraws the sections. The field lies outside sections_, so it survives the
    // redraw and keeps its focus and cursor.
    connect(search_, &QLineEdit::textChanged, this, [this] { rebuild(); });
    searchRow->addWidget(search_);
    column->addLayout(searchRow);

    auto scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("menuScroll"));
    // The holder follows the width of the viewport, which is why the horizontal scroll bar can be
    // switched off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto holder = new QWidget;
    auto holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(16, 4, 16, 16);
    holderColumn->setSpacing(0);
    sections_ = new QWidget(holder);
    sections_->setObjectName(QStringLiteral("menuSections"));
    sectionsColumn_ = new QVBoxLayout(sections_);
    sectionsColumn_->setContentsMargins(0, 0, 0, 0);
    sectionsColumn_->setSpacing(8);
    holderColumn->addWidget(sections_);
    // Takes up the spare height, so a short menu stays at the top and its tiles are not stretched.
    holderColumn->addStretch(1);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);
    // Placed below the scroll area and not in it, so the actions stay visible however long the
    // menu is.
    guard_ = buildBottomActions();
    column->addWidget(guard_);
    return page;
}

void MenuPage::buildSections() {
    // The old widgets go now: their tiles point at the previous content.
    widgets::clearLayout(sectionsColumn_);
    auto openTile = [this](const MenuTile& tile) { this->openTile(tile); };
    for (const MenuSection& section : content_.sections) {
        if (!section.title.isEmpty()) sectionsColumn_->addWidget(sectionTitle(section.title));
        if (section.kind == MenuSectionKind::settings) {
            // The section works on the page's own settings_ through this pointer, so it must not
            // outlive the page; as a child of sections_ it does not.
            sectionsColumn_->addWidget(new MenuSettingsSection(section.settings, &settings_, inputs().business, openTile,
                                                               sections_));
        } else if (section.kind == MenuSectionKind::businessHeader && section.header) {
            auto card = new BusinessHeaderCard(*section.header, sections_);
            // value(0) gives a default tile when the section has none, where indexing would be out
            // of range. A header section that carries no header data does not come here and is
            // drawn as plain tiles.
            const MenuTile tile = section.tiles.value(0);
            connect(card, &QAbstractButton::clicked, this, [this, tile] { this->openTile(tile); });
            sectionsColumn_->addWidget(card);
        } else {
            for (const MenuTile& tile : section.tiles) {
                auto button = new MenuTileButton(tile, sections_);
                // The tile is captured by copy: the loop variable refers into content_, which the
                // next rebuild() overwrites.
                connect(button, &QAbstractButton::clicked, this, [this, tile] { this->openTile(tile); });
                sectionsColumn_->addWidget(button);
            }
        }
        sectionsColumn_->addSpacing(10);
    }
}

// Supplies the guard with two views, sign-in for signed-out users and the account actions for
// signed-in ones. The guard may call these functions later, so they reach the menu through a
// QPointer and test it first.
OnlyWhenLoggedIn* MenuPage::buildBottomActions() {
    OnlyWhenLoggedIn::Options o;
    QPointer<MenuPage> self(this);
    o.signedOutView = [self]() -> QWidget* {
        ProceedButton::Options b;
        b.label = translation().signIn();
        b.onTap = [self] {
            if (!self) return;
            // The stack is looked up before the pop, because afterwards this page is no longer on
            // it and may be gone. The login page is then pushed on the stack itself, so it takes
            // the menu's place.
            PageStack* stack = NavigationService::stackOf(self);
            NavigationService::pop(self);
            if (stack)
                NavigationService::push(stack, PageFactory::create(pages::kLoginPage, {{"closable", true}}));
        };
        auto button = new ProceedButton(b);
        button->setObjectName(QStringLiteral("menuSignIn"));
        // Remembered so that retranslate() can change its label.
        if (self) self->signIn_ = button;
        return button;
    };
    o.builder = [self](const QString&) -> QWidget* {
        auto box = new QWidget;
        box->setObjectName(QStringLiteral("menuSignedInActions"));
        auto column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        ProceedButton::Options add;
        add.label = translation().addABusiness();
        add.outlined = true;
        add.onTap = [self] {
            if (self)
                NavigationService::push(self, PageFactory::create(pages::kStep1BusinessDetails,
                                                                  {{"title", translation().addABusiness()}}));
        };
        auto addButton = new ProceedButton(add, box);
        addButton->setObjectName(QStringLiteral("menuAddBusiness"));
        column->addWidget(addButton);
        ProceedButton::Options out;
        out.label = translation().signOut();
        out.outlined = true;
        out.color = widgets::errorRed();
        out.onTap = [self] {
            // Signs nobody out by itself; it only opens the confirmation dialog.
            if (self) self->showSignOutConfirmation();
        };
        auto outButton = new ProceedButton(out, box);
        outButton->setObjectName(QStringLiteral("menuSignOut"));
        column->addWidget(outButton);
        if (self) {
            self->addBusiness_ = addButton;
            // The same widget under two pointers: rebuild() uses the first for visibility,
            // retranslate() the second for the label.
            self->addBusinessButton_ = addButton;
            self->signOut_ = outButton;
            // rebuild() may have run before this button existed, so the current content decides
            // here whether it starts visible.
            addButton->setVisible(self->content_.showAddBusiness);
        }
        return box;
    };
    auto guard = new OnlyWhenLoggedIn(o);
    guard->setObjectName(QStringLiteral("menuBottomActions"));
    guard->setContentsMargins(16, 8, 16, 12);
    return guard;
}

// The texts are fixed when the page is built, so a language change needs a new page and not just a
// redraw.
QWidget* MenuPage::buildOfflinePage() {
    const auto& t = translation();
    auto page = new QWidget(this);
    page->setObjectName(QStringLiteral("menuOffline"));
    auto column = new QVBoxLayout(page);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(14);

    auto heading = new QHBoxLayout;
    if (showBack_) {
        auto back = new QToolButton(page);
        back->setObjectName(QStringLiteral("offlineMenuBack"));
        back->setAutoRaise(true);
        back->setCursor(Qt::PointingHandCursor);
        back->setIcon(icons::icon(icons::Glyph::Back, palette().color(QPalette::WindowText)));
        connect(back, &QToolButton::clicked, this, [this] { NavigationService::pop(this); });
        heading->addWidget(back);
    }
    auto title = new QLabel(t.settings(), page);
    QFont tf = title->font();
    tf.setBold(true);
    tf.setPointSizeF(tf.pointSizeF() * 1.8);
    title->setFont(tf);
    heading->addWidget(title, 1);
    column->addLayout(heading);

    auto banner = new Card(page);
    banner->setObjectName(QStringLiteral("offlineBanner"));
    QColor tint = widgets::warningOrange();
    // An alpha of 30 out of 255 is about 12 percent, a pale wash of the border's colour behind the
    // text.
    tint.setAlpha(30);
    banner->setFill(tint);
    banner->setBorder(widgets::warningOrange());
    auto row = new QHBoxLayout(banner);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto icon = new QLabel(banner);
    icon->setPixmap(icons::pixmap(icons::Glyph::WifiOff, widgets::warningOrange(), 26));
    row->addWidget(icon);
    auto texts = new QVBoxLayout;
    auto mode = new QLabel(t.offlineMode(), banner);
    QFont mf = mode->font();
    mf.setBold(true);
    mode->setFont(mf);
    mode->setStyleSheet(QStringLiteral("color: %1;").arg(widgets::warningOrange().darker(115).name()));
    texts->addWidget(mode);
    texts->addWidget(new QLabel(t.limitedFunctionalityAvailable(), banner));
    row->addLayout(texts, 1);
    column->addWidget(banner);

    // This tile is written by hand and does not come from the menu model. Its values are matched
    // to the fields by position, so a change in the order of MenuTile's fields has to be followed
    // here.
    MenuTile center{QStringLiteral("offlineCenter"), t.offlineCenter(), t.viewPendingUploadsAndSyncStatus(),
                    QStringLiteral("sync"), QString::fromLatin1(pages::kOfflineCenterView),
                    {{"title", t.offlineCenter()}}, {}};
    auto tile = new MenuTileButton(center, page);
    connect(tile, &QAbstractButton::clicked, this, [this, center] { openTile(center); });
    column->addWidget(tile);
    column->addStretch(1);
    auto note = new QLabel(t.connectToInternetForFullAccess(), page);
    note->setObjectName(QStringLiteral("offlineNote"));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setProperty("muted", true);
    column->addWidget(note);
    return page;
}

// A page takes precedence over a link: a tile with both opens only the page, and one with neither
// does nothing.
void MenuPage::openTile(const MenuTile& tile) {
    if (!tile.page.isEmpty()) {
        NavigationService::push(this, PageFactory::create(tile.page, tile.args));
        return;
    }
    // The link is tried only when it is not empty. If launching fails, the log names the tile's id
    // and not the link.
    if (!tile.link.isEmpty() && !Utils().launchWebLink(tile.link))
        qDebug().noquote() << "MenuPage: not a web link, not opened: " + tile.id;
}

void MenuPage::showSignOutConfirmation() { SignOutConfirmationDialog::showSignOutConfirmation(this); }

}  // namespace app
