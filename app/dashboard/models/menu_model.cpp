/*
 * Turns one MenuInputs value into the sections the main menu draws. MenuModel::build derives a set
 * of facts from the business and the acting person's rights, then goes through the sections in
 * display order and adds those the search text finds by fixed words, tile titles or setting names.
 * Management tiles come from one of two lists: by role for managers and directors, by permission
 * for the other roles. Nothing but the constant word and page lists outlives a call, so a changed
 * right, network mode or search text needs another build.
 */
#include "dashboard/models/menu_model.h"

#include "business/business.h"
#include "business_user/business_user.h"
#include "constants/app_constants.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/page_names.h"
#include "users/user_model.h"
#include "users/user_role.h"

namespace app {

namespace {

// The search words are fixed English text, so they find a section whatever language its titles are
// shown in. The word must contain the search text, not the reverse: "prof" finds this section,
// "profiles" does not.
const QStringList& menuProfileWords() {
    static const QStringList w{"Profile", "your profile"};
    return w;
}
const QStringList& menuBusinessWords() {
    static const QStringList w{"Business", "my business"};
    return w;
}
// One hit shows the management section with all its tiles and the advanced features after it; the
// search never filters single tiles.
const QStringList& menuManagerWords() {
    static const QStringList w{"Business", "Management", "settings", "products",  "services", "suppliers",
                               "warehouse", "expenses",  "stock",    "reports",   "modules",  "categories",
                               "people",   "wallets",    "transfer", "connected", "devices",  "terminals",
                               "pos",      "kiosk",      "property", "tenant",    "rent",     "real estate"};
    return w;
}
// Shorter than the managers' list: "settings", "modules" and "kiosk", for instance, do not lead to
// the management section of another role through these words.
const QStringList& menuOtherRoleWords() {
    static const QStringList w{"Business", "Management", "products", "services", "suppliers",
                               "warehouse", "expenses",  "reports",  "people",   "wallets"};
    return w;
}
const QStringList& menuSettingsWords() {
    static const QStringList w{"Settings", "Appearance", "theme", "dark", "light", "sound",
                               "scan",     "printer",    "offline", "language", "help"};
    return w;
}
const QStringList& menuAboutWords() {
    static const QStringList w{"About", "version", "privacy", "terms"};
    return w;
}

// The trim only decides whether the text counts as blank. Text that passes is returned as it came,
// so " a " keeps its spaces, while a missing value and "  " both become an empty string that
// callers test with isEmpty().
QString menuTrimmed(const std::optional<QString>& v) {
    return (v && !v->trimmed().isEmpty()) ? *v : QString();
}

MenuTile menuPageTile(const QString& id, const QString& title, const QString& subtitle, const QString& icon,
                  const char* page, QVariantMap args = {}) {
    // Replaces a "title" the caller may have put in the arguments, so that the tile and its target
    // page carry the same name.
    args.insert(QStringLiteral("title"), title);
    return {id, title, subtitle, icon, QString::fromLatin1(page), args, {}};
}

// Facts of one build.
struct MenuFacts {
    // A reference, not a copy: the inputs must outlive the facts. In build both last for the whole
    // call.
    const MenuInputs& in;
    QString category;  // the main business type's slug
    bool procurement = false, sports = false, restaurant = false, realEstate = false;
    bool supportsProducts = true, permittedAccess = false;

    explicit MenuFacts(const MenuInputs& i) : in(i) {
        // Without a business, a main type or a slug the category stays empty, and then none of the
        // four type flags below is set.
        if (in.business && in.business->mainBusinessType && in.business->mainBusinessType->slug)
            category = *in.business->mainBusinessType->slug;
        procurement = category == QLatin1String("procurement");
        sports = category == QLatin1String("sports");
        restaurant = category == QLatin1String("restaurants");
        realEstate = category == QLatin1String("real_estate");
        // With no business open, products count as supported while permittedAccess is false.
        // Managers and directors then get no shop tiles, but the tiles of other roles still follow
        // their permissions.
        supportsProducts = !in.business || in.business->isProduct;
        permittedAccess = in.business && in.business->isPermittedAccess();
    }
    bool can(const char* permission) const { return in.rights.hasPermission(QString::fromLatin1(permission)); }
    // A screen that a module-style right guards: the right, or a manager or
    // director acting.
    bool opens(const char* permission) const { return in.rights.holdsRight(QString::fromLatin1(permission)); }
    bool is(const char* slug) const { return in.rights.isRole(QString::fromLatin1(slug)); }
    bool managerOrDirector() const { return is("manager") || is("director"); }
};

// The two flags change what the target page is told, not the tile's text. The managers' list sets
// employeesOnly for a procurement business; the other roles' list asks for singleList. The invalid
// QVariant for membershipStatus stands for no value.
MenuTile menuPeopleTile(bool employeesOnly, bool singleList) {
    const auto& t = translation();
    return menuPageTile("myPeople", t.myPeople(), t.manageYourEmployeesAndCustomers(), "people", pages::kAllBusinessUsersView,
                    {{"employeesOnly", employeesOnly},
                     {"singleList", singleList},
                     {"picker", false},
                     {"initialTab", 0},
                     {"roleFilter", QStringList()},
                     {"membershipStatus", QVariant()}});
}
MenuTile menuProductsTile() {
    const auto& t = translation();
    return menuPageTile("products", t.myProductsAndServices(), t.manageYourProductsServicesAndPricing(), "box",
                    pages::kAllMyBusinessPricesView);
}
MenuTile menuCategoriesTile() {
    const auto& t = translation();
    return menuPageTile("categories", t.myCategories(), t.manageYourCategories(), "category", pages::kAllMyCategoriesView);
}
MenuTile menuSuppliersTile() {
    const auto& t = translation();
    return menuPageTile("suppliers", t.suppliers(), t.manageYourSuppliers(), "truck", pages::kAllSuppliersView);
}
MenuTile menuWarehouseTile() {
    const auto& t = translation();
    return menuPageTile("warehouse", t.warehouse(), t.trackRawMaterialsAndSupplies(), "warehouse",
                    pages::kAllWarehouseItemsView);
}
MenuTile menuExpensesTile() {
    const auto& t = translation();
    return menuPageTile("expenses", t.expenseManagement(), t.trackAndManageYourBusinessExpenses(), "wallet",
                    pages::kExpenseManagementView);
}
MenuTile menuTransfersTile() {
    const auto& t = translation();
    return menuPageTile("stockTransfers", t.stockTransfers(), t.transferStockBetweenLocations(), "transfer",
                    pages::kStockTransfersListView);
}
// A landlord's properties, tenancies and rent invoices.
MenuTile menuPropertyManagementTile() {
    return menuPageTile("propertyManagement", QStringLiteral("Property Management"),
                        QStringLiteral("Manage properties, tenants & rent collection"), "business",
                        pages::kRealEstateManagementView);
}
MenuTile menuReportsTile() {
    const auto& t = translation();
    return menuPageTile("reports", t.reports(), t.generateDetailedReportsForYourBusiness(), "chart",
                    pages::kReportsDashboardView);
}

// The managers' and directors' management tiles.
QList<MenuTile> menuManagerTiles(const MenuFacts& f) {
    // The order of the appends is the order on screen. build uses this list only when
    // permittedAccess holds, so a business is present here.
    QList<MenuTile> tiles;
    tiles << menuPeopleTile(f.procurement, false);
    if (!f.sports) tiles << menuProductsTile() << menuCategoriesTile();
    // Suppliers and stock transfers are left out for sports and restaurants, but the warehouse is
    // not: a restaurant that sells products still gets the warehouse tile when the right is held.
    if (f.supportsProducts && !f.sports && !f.restaurant) tiles << menuSuppliersTile();
    if (f.supportsProducts && f.opens("can_manage_warehouse")) tiles << menuWarehouseTile();
    if (f.opens("can_manage_expenses")) tiles << menuExpensesTile();
    if (f.supportsProducts && !f.sports && !f.restaurant && f.opens("can_manage_stock_transfers")) tiles << menuTransfersTile();
    // The right alone is not enough for reports: in a local-network mode the tile is left out, for
    // a director too.
    if (f.in.cloudMode && f.opens("can_generate_reports")) tiles << menuReportsTile();
    if (f.is("manager") && !f.procurement)
        tiles << menuPageTile("connectedDevices", QStringLiteral("Connected Devices"),
                          QStringLiteral("Manage POS terminals and kiosks"), "devices", pages::kConnectedDevicesListView);
    // This list is built for managers and directors alone, so in practice this leaves the modules
    // tile to managers.
    if (!f.is("director")) {
        const auto& t = translation();
        tiles << menuPageTile("modules", t.modules(), t.extendYourBusinessWithAdvancedFeatures(), "extension",
                          pages::kAllModulesView);
    }
    return tiles;
}

// The management tiles of every other role, by permission.
std::optional<QList<MenuTile>> menuOtherRoleTiles(const MenuFacts& f) {
    // nullopt and an empty list mean different things to build: the first drops the management
    // section, the second keeps its title with no tiles under it. can_view_payment_history alone
    // gives the second case, as it passes this test but adds no tile. So does can_generate_reports
    // alone in a local-network mode.
    const bool any = f.can("can_edit_customers") || f.can("can_view_payment_history") ||
                     f.can("can_manage_products_and_services") || f.opens("can_manage_warehouse") ||
                     f.opens("can_manage_expenses") || f.opens("can_generate_reports");
    if (!any) return std::nullopt;
    QList<MenuTile> tiles;
    // One permission brings up to three tiles. A sports business gets none of them, and a
    // restaurant gets products and categories without suppliers.
    if (f.can("can_manage_products_and_services")) {
        if (!f.sports) tiles << menuProductsTile() << menuCategoriesTile();
        if (f.supportsProducts && !f.sports && !f.restaurant) tiles << menuSuppliersTile();
    }
    if (f.supportsProducts && f.opens("can_manage_warehouse")) tiles << menuWarehouseTile();
    if (f.can("can_edit_customers")) tiles << menuPeopleTile(false, true);
    if (f.opens("can_manage_expenses")) tiles << menuExpensesTile();
    if (f.in.cloudMode && f.opens("can_generate_reports")) tiles << menuReportsTile();
    return tiles;
}

std::optional<MenuSection> menuAdvancedFeatures(const MenuFacts& f) {
    const auto& b = f.in.business;
    // The callback is tested as well because calling an empty std::function throws.
    if (!b || b->modules.isEmpty() || !f.in.modules) return std::nullopt;
    QList<MenuTile> tiles;
    // The acting person's rights decide: at a desk the operator's, not the
    // terminal account's.
    for (const MenuModuleEntry& e : f.in.modules(b->modules, f.in.rights)) {
        // The "module:" prefix keeps these ids apart from the fixed ones such as "reports". The
        // entry's permission is not tested here: the callback was given the rights and is expected
        // to return only what the person may open.
        MenuTile tile{QStringLiteral("module:") + e.page, e.title, e.subtitle, e.icon, e.page, {{"title", e.title}}, {}};
        tiles << tile;
    }
    // Unlike the management section, this one is never shown as a bare title.
    if (tiles.isEmpty()) return std::nullopt;
    return MenuSection{MenuSectionKind::advancedFeatures, translation().advancedFeatures(), tiles, {}, std::nullopt};
}

QList<MenuSettingsItem> menuSettingsItems(const MenuFacts& f) {
    using S = MenuSettingsItem;
    // Headings are items of the same list, so each has to come before the controls it stands over.
    // A manager of a procurement business ends up with eight items: both headings, theme, start-up
    // tune, receipt text size, USB printer, language and help.
    QList<S> items{S::appPreferencesHeading, S::theme, S::startUpTune};
    if (!f.procurement) items << S::scanSounds;
    items << S::receiptTextSize << S::usbPrinter;
    if (!f.procurement) items << S::printConfirmation << S::disablePrinting << S::deviceReceiptCopies;
    // Managers only, not directors. menuSettingsNamesMatch looks for businessSettings in the
    // finished list, so this condition also decides who can find the section by those names.
    if (!f.procurement && f.is("manager")) items << S::businessSettings << S::updateBusinessDetails;
    items << S::generalHeading;
    if (!f.sports && !f.procurement) items << S::offlineCenter;
    items << S::changeLanguage << S::helpAndSupport;
    return items;
}

// The business's settings and the local network's under them are found by
// their names too, where the section holds their tile. Names hold spaces:
// a search of spaces alone finds none of them.
bool menuSettingsNamesMatch(const QList<MenuSettingsItem>& items, const QString& search) {
    // The item test keeps a search from leading to a section that lacks the tile: a director who
    // types "LAN settings" gets no Settings section from it.
    if (search.trimmed().isEmpty() || !items.contains(MenuSettingsItem::businessSettings)) return false;
    const auto& t = translation();
    const QStringList names{t.businessSettings(), t.manageYourBusinessSettings(), t.lanServerMode(),
                            QStringLiteral("LAN settings"), QStringLiteral("Local network"),
                            QStringLiteral("Shop floor"), QStringLiteral("Server till")};
    return MenuModel::matchesSearch(names, search);
}

// A section is found by the title of a tile it holds too ("Connected
// Devices"), as a person types what the tile says. Titles hold spaces: a
// search of spaces alone finds none of them.
bool menuTileTitlesMatch(const QList<MenuTile>& tiles, const QString& search) {
    // Refusing an empty search here loses nothing, since the word lists already match it.
    if (search.trimmed().isEmpty()) return false;
    QStringList titles;
    for (const MenuTile& t : tiles) titles << t.title;
    return MenuModel::matchesSearch(titles, search);
}

// Works through the fallbacks so that the name, type, member and role texts are never empty. The
// two pictures may stay empty, and the card then draws an icon.
MenuBusinessHeader menuHeaderOf(const Business& b, const BusinessUser* m) {
    MenuBusinessHeader h;
    h.logo = menuTrimmed(b.logo);
    if (h.logo.isEmpty()) h.logo = menuTrimmed(b.providedLogo);
    h.name = (b.name && !b.name->isEmpty()) ? *b.name : QStringLiteral("Business");
    h.typeName = (b.mainBusinessType && b.mainBusinessType->name && !b.mainBusinessType->name->isEmpty())
                     ? *b.mainBusinessType->name
                     : QStringLiteral("Business");
    if (m) {
        h.memberImage = menuTrimmed(m->profileImage);
        if (h.memberImage.isEmpty()) h.memberImage = menuTrimmed(m->providedProfileImage);
        // The name held by the membership wins over the name of the user account behind it.
        if (!m->name.isEmpty()) h.memberName = m->name;
        else if (m->user && !m->user->name.isEmpty()) h.memberName = m->user->name;
        if (m->role && m->role->name && !m->role->name->isEmpty()) h.roleName = *m->role->name;
    }
    // Outside the block above on purpose of order: these defaults serve both a null member and a
    // member without a name or role.
    if (h.memberName.isEmpty()) h.memberName = QStringLiteral("No name");
    if (h.roleName.isEmpty()) h.roleName = QStringLiteral("Role");
    return h;
}

}  // namespace

bool MenuModel::matchesSearch(const QStringList& words, const QString& search) {
    // Tested before the loop so that an empty word list matches an empty search too. A single
    // space is not empty: it finds the profile words through "your profile" but none of the about
    // words.
    if (search.isEmpty()) return true;
    const QString needle = search.toLower();
    for (const QString& w : words)
        if (w.toLower().contains(needle)) return true;
    return false;
}

QString MenuModel::versionText() { return QStringLiteral("v") + constants::kVersionText + QStringLiteral(".0.0"); }

const QStringList& MenuModel::targetPages() {
    // Kept by hand: nothing derives this list from build, so a tile with a new target needs its
    // page added here as well. It also holds pages that no tile in build names, such as
    // kLanguagePage and kOfflineCenterView. Module pages are absent because they come from the
    // callback at run time.
    static const QStringList p{pages::kUserProfilePage,        pages::kBusinessDetailsPage,   pages::kAllBusinessUsersView,
                               pages::kAllMyBusinessPricesView, pages::kAllMyCategoriesView,   pages::kAllSuppliersView,
                               pages::kAllWarehouseItemsView,   pages::kExpenseManagementView, pages::kStockTransfersListView,
                               pages::kReportsDashboardView,    pages::kConnectedDevicesListView, pages::kAllModulesView,
                               pages::kBusinessSettingsView,    pages::kEditBusinessView,      pages::kOfflineCenterView,
                               pages::kRealEstateManagementView,
                               pages::kLanguagePage,            pages::kContactUsPage,         pages::kStep1BusinessDetails};
    return p;
}

MenuContent MenuModel::build(const MenuInputs& in) {
    MenuContent out;
    // The offline answer carries the flag alone: no sections, and showAddBusiness stays false even
    // for a manager.
    if (!in.effectivelyOnline) {
        out.offline = true;
        return out;
    }
    const MenuFacts f(in);
    const auto& t = translation();
    const QString& q = in.search;
    // Set apart from the search, so typing does not take it away.
    out.showAddBusiness = f.is("manager");

    if (matchesSearch(menuProfileWords(), q))
        out.sections << MenuSection{MenuSectionKind::profile, t.profile(),
                                    {menuPageTile("profile", t.yourProfile(), t.manageYourPersonalInformation(), "person",
                                              pages::kUserProfilePage)},
                                    {},
                                    std::nullopt};

    // permittedAccess is true only with a business present, which is what allows *in.business
    // below. The member may still be null, and menuHeaderOf allows for that.
    if (f.permittedAccess && matchesSearch(menuBusinessWords(), q)) {
        MenuSection s{MenuSectionKind::businessHeader, t.business(), {}, {}, menuHeaderOf(*in.business, in.member.get())};
        MenuTile card = menuPageTile("businessHeader", s.header->name, s.header->typeName, "business",
                                 pages::kBusinessDetailsPage);
        // The shared pointer travels in the arguments, so the tile keeps the business alive for as
        // long as it holds them.
        card.args.insert(QStringLiteral("business"), QVariant::fromValue(in.business));
        s.tiles << card;
        out.sections << s;
    }

    if (f.managerOrDirector()) {
        // Built before the search test because the tile titles take part in it. Without permitted
        // access the list is empty and only the fixed words can match.
        const QList<MenuTile> managerTiles = f.permittedAccess ? menuManagerTiles(f) : QList<MenuTile>{};
        if (matchesSearch(menuManagerWords(), q) || menuTileTitlesMatch(managerTiles, q)) {
            // Three outcomes: the full list with permitted access, a single property tile for real
            // estate without it, and otherwise no management section at all.
            if (f.permittedAccess)
                out.sections << MenuSection{MenuSectionKind::management, t.businessManagement(), managerTiles, {},
                                            std::nullopt};
            else if (f.realEstate)
                // A landlord's business has none of the shop's tiles, only its properties.
                out.sections << MenuSection{MenuSectionKind::management, t.businessManagement(), {menuPropertyManagementTile()},
                                            {}, std::nullopt};
            // Has no search test of its own: the advanced features come and go with the management
            // match, even where no management section was added.
            if (auto s = menuAdvancedFeatures(f)) out.sections << *s;
        }
    } else if (const auto tiles = menuOtherRoleTiles(f);
               matchesSearch(menuOtherRoleWords(), q) || (tiles && menuTileTitlesMatch(*tiles, q))) {
        // Without tiles the management section is dropped, yet the modules are still tried, since
        // their entries depend on the callback and not on the permissions tested for the tiles.
        if (tiles)
            out.sections << MenuSection{MenuSectionKind::management, t.businessManagement(), *tiles, {}, std::nullopt};
        if (auto s = menuAdvancedFeatures(f)) out.sections << *s;
    }

    // Needed before the test, because the names to search depend on which items the person gets.
    const QList<MenuSettingsItem> settingsItems = menuSettingsItems(f);
    if (matchesSearch(menuSettingsWords(), q) || menuSettingsNamesMatch(settingsItems, q))
        out.sections << MenuSection{MenuSectionKind::settings, t.settings(), {}, settingsItems, std::nullopt};

    if (matchesSearch(menuAboutWords(), q)) {
        // The two about tiles are filled in directly because they have a link in place of a page;
        // page and arguments stay empty.
        MenuTile privacy{"privacy", t.privacyPolicy(), t.legalInformation(), "policy", {}, {}, in.privacyLink};
        MenuTile version{"version", t.version(), versionText(), "info", {}, {}, in.storeLink};
        out.sections << MenuSection{MenuSectionKind::about, t.about(), {privacy, version}, {}, std::nullopt};
    }
    return out;
}

}  // namespace app
