// The main menu: its rules as one table, the acting person's rights, the
// business settings visibility table, this computer's settings, the page
// with its tiles, printer card and bottom bar, the offline menu, and the
// sign-out question against the fake back end.

#include "auth/auth_world.h"

#include "auth/ui/only_when_logged_in.h"
#include "business/ui/all_my_businesses_view.h"
#include "business/ui/business_pages.h"
#include "business/ui/shared/single_business.h"
#include "bluetooth/services/bluetooth_service.h"
#include "bluetooth/services/usb_print_service.h"
#include "business/entity_management.h"
#include "constants/business_settings_visibility.h"
#include "dashboard/device_settings.h"
#include "dashboard/models/menu_model.h"
#include "dashboard/ui/dashboard.h"
#include "dashboard/ui/home_pages.h"
#include "dashboard/ui/menu_page.h"
#include "dashboard/ui/menu_pages.h"
#include "dashboard/ui/menu_settings_section.h"
#include "dashboard/ui/menu_tile_button.h"
#include "dashboard/ui/shared/sign_out_confirmation_dialog.h"
#include "modules/registry/module_registry.h"
#include "lan/models/lan_config_service.h"
#include "lan/server/shared/local_api_service.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/my_app.h"
#include "offline/database/database_helper.h"
#include "offline/ui/offline_pages.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/unsettled_payments.h"
#include "offline/sync_service.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/toast_recorder.h"
#include "widgets/proceed_button.h"
#include "support/qtest_kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QToolButton>

namespace test_menu {

using namespace app;
using testsupport::AuthWorld;
using testsupport::CannedResponse;
using testsupport::FakeAnswer;
using testsupport::Json;
using testsupport::waitUntil;

namespace {

using Perms = QStringList;

// One line per build: "kind:tile,tile|kind|...".
QString describe(const MenuContent& c) {
    // An offline menu reads as the one word "offline", whatever its sections hold, so a row that
    // expects sections can never match it.
    if (c.offline) return QStringLiteral("offline");
    // A kind missing from this table would read as an empty string, since value() falls back to a
    // default QString, and the result would show two bars side by side. A new MenuSectionKind
    // needs its name here before rows can expect it.
    static const QHash<MenuSectionKind, QString> kinds{
        {MenuSectionKind::profile, "profile"},   {MenuSectionKind::businessHeader, "header"},
        {MenuSectionKind::management, "mgmt"},   {MenuSectionKind::advancedFeatures, "modules"},
        {MenuSectionKind::settings, "settings"}, {MenuSectionKind::about, "about"}};
    QStringList out;
    for (const MenuSection& s : c.sections) {
        QString part = kinds.value(s.kind);
        // These two kinds print their tile ids after a colon, and the colon stays when there are
        // none. So "mgmt:" means the section is there but empty, while no "mgmt" at all means it
        // was left out; the rows below rely on telling these two apart.
        if (s.kind == MenuSectionKind::management || s.kind == MenuSectionKind::advancedFeatures) {
            QStringList ids;
            for (const MenuTile& t : s.tiles) ids << t.id;
            part += QLatin1Char(':') + ids.join(QLatin1Char(','));
        }
        out << part;
    }
    return out.join(QLatin1Char('|'));
}

// Some words in the rows are codes: "none" as role or type gives a null member or business, and
// "norole" gives a member whose role is empty. An empty type is something else again: a business
// that exists but has no type.
MenuInputs inputsFor(const QString& role, const QString& type, bool cloud, const Perms& perms,
                     const QString& search = {}, bool isProduct = true) {
    MenuInputs in;
    in.business = type == "none" ? nullptr : testsupport::business(type, isProduct);
    in.member = role == "none" ? nullptr : testsupport::member(role == "norole" ? QString() : role, perms);
    // The rights point at the same member as the membership, so both sides agree here. A test that
    // swaps or clears in.member afterwards must do the same to in.rights.businessUser, or the
    // build would mix two people.
    in.rights.businessUser = in.member;
    in.cloudMode = cloud;
    in.search = search;
    return in;
}

// Gives the settings entries as names, in the order shown, from the first settings section found.
// With no such section the list is empty.
QStringList settingsOf(const MenuContent& c) {
    // The names are looked up by the number of the enum value, so this list must stay in the order
    // of MenuSettingsItem. An entry added in the middle of the enum shifts the names after it, and
    // a value past the end reads as an empty string.
    static const QStringList names{"appPreferences", "theme",    "startUpTune",    "scanSounds",    "receiptTextSize",
                                   "usbPrinter",     "printConfirmation", "disablePrinting", "deviceCopies",
                                   "businessSettings", "updateBusinessDetails", "general", "offlineCenter",
                                   "changeLanguage", "helpAndSupport"};
    for (const MenuSection& s : c.sections)
        if (s.kind == MenuSectionKind::settings) {
            QStringList out;
            for (MenuSettingsItem i : s.settings) out << names.value(int(i));
            return out;
        }
    return {};
}

// The tiles a shop's manager sees in cloud mode, in the order shown. The comparisons are on text,
// so a tile that moves fails the rows just as a missing one does.
const QString kAll = QStringLiteral("myPeople,products,categories,suppliers,warehouse,expenses,stockTransfers,reports,"
                                    "connectedDevices,modules");

// The interface root with a business open and the menu on top.
struct Screen {
    MyApp root;
    MenuPage* menu = nullptr;
    Screen(std::shared_ptr<const Business> b, std::shared_ptr<const BusinessUser> m, bool showBack = true) {
        // The business and the member are put in place before the page is made, so its first build
        // already has them. A Screen made later in the same test starts again from its own pair.
        root.holder<EntityManagement>()->editBusinessModel(std::move(b), false);
        root.holder<EntityManagement>()->editBusinessUserModel(std::move(m), false);
        root.resize(720, 1500);
        root.show();
        menu = new MenuPage(showBack);
        // The menu goes on top of the root's first page, which leaves that page below it. The
        // events are then run once, so that the tests find the page laid out.
        NavigationService::push(root.pageStack()->at(0), menu);
        QCoreApplication::processEvents();
    }
    // Looks through the whole window by object name and gives null when no such tile is drawn. The
    // tests use that null as their sign that a tile is hidden, filtered out or not granted, so a
    // renamed object would make the "not there" checks pass for nothing.
    MenuTileButton* tile(const QString& id) const { return root.findChild<MenuTileButton*>("menuTile_" + id); }
    // Saves a picture of the given widget, or of the whole window when none is given. A failed
    // check in here leaves this helper alone and marks the test failed; the calling test still
    // runs on to its next line.
    void shoot(const QString& name, QWidget* w = nullptr) {
        QCoreApplication::processEvents();
        QVERIFY((w ? w : static_cast<QWidget*>(&root))->grab().save(testsupport::screenshotPath(name)));
    }
};

// A click where the widget is drawn, scrolled into view first.
void tap(QWidget* w) {
    // Walks up to the nearest scroll area and stops there; a widget outside any scroll area is
    // clicked where it is. The widget must not be null, which is why tests that doubt a tile check
    // for it before they tap it.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto area = qobject_cast<QScrollArea*>(p)) {
            area->ensureWidgetVisible(w);
            QCoreApplication::processEvents();
            break;
        }
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// A signed-in back end and cloud user.
void signIn(AuthWorld& w) {
    // Two sign-ins are needed: the cloud user by a token, and the back end's user, stored as
    // number 42. The cloud's answer comes through a callback, so it is waited for first; if it
    // fails, the check returns early and the back end's user is not stored.
    w.cloud.addCustomToken("ct-42", "uid-42");
    bool in = false;
    w.engine->auth()->signInWithCustomToken("ct-42", [&](const CloudReply& r) { in = r.ok(); });
    QVERIFY(waitUntil([&] { return in; }));
    w.storeSignedIn(42);
}

// Puts one unsent order of business 7 into the offline queue and gives back the value the insert
// returned. The note goes into the body as well as the order's name, so a fake answer can tell
// orders apart: "refuse-b" can be turned down while "a" is taken.
int64_t queueOrder(double total, const QString& note) {
    return DatabaseHelper::instance()
        .insertPendingOrder(7, "N-" + note, {{"grand_total", total}, {"note", note.toStdString()}, {"business_id", 7}},
                            nullptr, nullptr, nullptr, false)
        .value;
}

}  // namespace

// Three kinds of test share this class. Some call MenuModel::build on plain inputs and need no
// window, some drive DeviceSettings against the preferences store, and the rest open a Screen or a
// dialog inside an AuthWorld. Qt Test calls a slot ending in _data before the test it is named
// after and then runs that test once for each row. As the class is declared in a .cpp file, the
// moc output has to be included at its end.
class TestMenu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first test. The page registrations and the module registry are shared
    // by the whole run, so a test that registers a page bound to its own variables has to take it
    // out again. With the overlay animation at 0 ms, dialogs need no extra waiting.
    void initTestCase() {
        UIServices::setAssetsDir(testsupport::builtAssetsDir());
        ModalOverlay::setAnimationMs(0);
        ModuleRegistry::instance().initialize();
        registerMenuPages();
        registerOfflinePages();
        testsupport::FakeConnectivity::instance().set(true, false);
    }
    // Runs before every test and every data row. Dialog answers and connectivity are kept in
    // shared objects, so an answer that was queued but not used, or a line left offline, would
    // otherwise reach the next test. The two flags stand for the internet and the local network.
    void init() {
        DialogService::clearAnswers();
        DialogService::clearAsked();
        testsupport::FakeConnectivity::instance().set(true, false);
    }

    void menuRules_data();
    void menuRules();
    void actingOperatorsRightsCount();
    void modulesNeedAMembership();
    void deskOperatorDecidesTheModules();
    void entriesByActingRole_data();
    void entriesByActingRole();
    void settingsSubsets_data();
    void settingsSubsets();
    void headerFallbacks();
    void settingsVisibility_data();
    void settingsVisibility();
    void deviceSettingsDefaultsAndCopies();
    void deviceSettingsWriteOrder();
    void deviceSettingsRefusedWrite();
    void pageOpensTargetsByName();
    void printerCardOnAFakeChannel();
    void offlineMenuIsChosenWhenShown();
    void bottomBarFollowsTheSignIn();
    void signOutWarnsUploadsAndClears();
    void automaticSignOutKeepsTheQueue();
    void signOutNamesWhatUnsettledPaymentsPayFor_data();
    void signOutNamesWhatUnsettledPaymentsPayFor();
    void uploadNowWaitsForTheRunningUploadAndLooksAgain();
    void uploadNowClearsTheWarning();
    void servingTillsUploadNowRunsItsCloudSync();
    void followsTheLanguage();
    void businessListOpensTheMenu();
};

// The values in a row must follow the order and types of these columns, and menuRules fetches them
// by these names. Role and type use the code words that inputsFor understands.
void TestMenu::menuRules_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("cloud");
    QTest::addColumn<Perms>("perms");
    QTest::addColumn<bool>("isProduct");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("expected");

    // Settings and about close the menu in the rows without a search, whatever the role, the type
    // of business or the rights.
    const QString tail = "settings|about";
    QTest::newRow("manager shops") << "manager" << "shops" << true << Perms{} << true << ""
                                   << "profile|header|mgmt:" + kAll + "|" + tail;
    // Compared with the row above, the local network takes away one tile, the reports; the other
    // nine stay in the same order.
    QTest::newRow("manager shops lan") << "manager" << "shops" << false << Perms{} << true << ""
                                       << "profile|header|mgmt:myPeople,products,categories,suppliers,warehouse,"
                                          "expenses,stockTransfers,connectedDevices,modules|" + tail;
    // A restaurant's manager has no suppliers and no stock transfers; the rest of a shop's tiles
    // are there.
    QTest::newRow("manager restaurant") << "manager" << "restaurants" << true << Perms{} << true << ""
                                        << "profile|header|mgmt:myPeople,products,categories,warehouse,expenses,"
                                           "reports,connectedDevices,modules|" + tail;
    // Without products a sports business has no tile for products, categories, suppliers,
    // warehouse or stock transfers. The next row turns isProduct on, and that brings back the
    // warehouse alone, so the flag does not make a sports business into a shop.
    QTest::newRow("manager sports") << "manager" << "sports" << true << Perms{} << false << ""
                                    << "profile|header|mgmt:myPeople,expenses,reports,connectedDevices,modules|" + tail;
    QTest::newRow("manager sports with products")
        << "manager" << "sports" << true << Perms{} << true << ""
        << "profile|header|mgmt:myPeople,warehouse,expenses,reports,connectedDevices,modules|" + tail;
    QTest::newRow("manager sports lan") << "manager" << "sports" << false << Perms{} << false << ""
                                        << "profile|header|mgmt:myPeople,expenses,connectedDevices,modules|" + tail;
    // The full list of a shop's manager without the connected devices.
    QTest::newRow("manager procurement") << "manager" << "procurement" << true << Perms{} << true << ""
                                         << "profile|header|mgmt:myPeople,products,categories,suppliers,warehouse,"
                                            "expenses,stockTransfers,reports,modules|" + tail;
    // A landlord's managers and directors get the properties, and nothing of a shop.
    QTest::newRow("manager real estate") << "manager" << "real_estate" << true << Perms{} << true << ""
                                         << "profile|mgmt:propertyManagement|" + tail;
    QTest::newRow("director real estate") << "director" << "real_estate" << true << Perms{} << true << ""
                                          << "profile|mgmt:propertyManagement|" + tail;
    // The search finds the management section by one of its words and shows it whole, which for a
    // landlord is a single tile. The profile, the settings and the about section do not match and
    // go.
    QTest::newRow("manager real estate searching rent") << "manager" << "real_estate" << true << Perms{} << true << "rent"
                                                        << "mgmt:propertyManagement";
    // A business with an empty type gets no header and no management, even for a manager. The row
    // "no business" further down expects the same menu.
    QTest::newRow("manager no type") << "manager" << "" << true << Perms{} << true << "" << "profile|" + tail;
    // A director opens every guarded screen a manager does, without listed permissions.
    QTest::newRow("director shops") << "director" << "shops" << true << Perms{} << true << ""
                                    << "profile|header|mgmt:myPeople,products,categories,suppliers,warehouse,expenses,"
                                       "stockTransfers,reports|" + tail;
    // Compared with a manager on the local network, a director lacks the connected devices and the
    // modules. The reports are gone for both, because that rule belongs to the network and not to
    // the role.
    QTest::newRow("director shops lan") << "director" << "shops" << false << Perms{} << true << ""
                                        << "profile|header|mgmt:myPeople,products,categories,suppliers,warehouse,expenses,"
                                           "stockTransfers|" + tail;
    QTest::newRow("director restaurant") << "director" << "restaurants" << true << Perms{} << true << ""
                                         << "profile|header|mgmt:myPeople,products,categories,warehouse,expenses,reports|" +
                                                tail;
    // This right opens the management section but brings no tile of its own, so the section stands
    // empty: "mgmt:" with nothing after the colon. The next row has no right at all, and there the
    // section is missing.
    QTest::newRow("cashier payment history only") << "sales" << "shops" << true << Perms{"can_view_payment_history"}
                                                  << true << "" << "profile|header|mgmt:|" + tail;
    QTest::newRow("cashier nothing") << "sales" << "shops" << true << Perms{} << true << "" << "profile|header|" + tail;
    // One right can bring several tiles: the products right gives a shop's cashier products,
    // categories and suppliers. The order also differs from a manager's, with the people after the
    // products and not in front.
    QTest::newRow("cashier products people reports")
        << "sales" << "shops" << true << Perms{"can_manage_products_and_services", "can_edit_customers", "can_generate_reports"}
        << true << "" << "profile|header|mgmt:products,categories,suppliers,myPeople,reports|" + tail;
    // The reports right still opens the section, but the local network removes its tile, so what
    // is left is an empty section and not a missing one.
    QTest::newRow("cashier reports lan") << "sales" << "shops" << false << Perms{"can_generate_reports"} << true << ""
                                         << "profile|header|mgmt:|" + tail;
    // The type of business limits what a right can bring. The products right gives nothing in a
    // sports business, even one with products, so the expenses are the one tile left.
    QTest::newRow("cashier sports products") << "sales" << "sports" << true
                                             << Perms{"can_manage_products_and_services", "can_manage_expenses"} << true
                                             << "" << "profile|header|mgmt:expenses|" + tail;
    // Real estate changes the management tiles of managers and directors. A cashier there keeps
    // the tiles of the granted rights and gets no property tile; the header is missing as it is
    // for the manager.
    QTest::newRow("cashier real estate keeps own block")
        << "sales" << "real_estate" << true << Perms{"can_manage_expenses"} << true << ""
        << "profile|mgmt:expenses|" + tail;
    // Here isProduct is off and the type is services. The products right still brings products and
    // categories, but no suppliers, and the warehouse right brings no tile.
    QTest::newRow("cashier without products")
        << "sales" << "services" << true << Perms{"can_manage_products_and_services", "can_manage_warehouse"} << false
        << "" << "profile|header|mgmt:products,categories|" + tail;
    // A member with an empty role, no membership at all and a cashier without rights come to the
    // same menu: header and profile, but no management section.
    QTest::newRow("member without role") << "norole" << "shops" << true << Perms{} << true << ""
                                         << "profile|header|" + tail;
    QTest::newRow("no membership") << "none" << "shops" << true << Perms{} << true << "" << "profile|header|" + tail;
    QTest::newRow("no business") << "manager" << "none" << true << Perms{} << true << "" << "profile|" + tail;
    QTest::newRow("search printer manager") << "manager" << "shops" << true << Perms{} << true << "printer"
                                            << "settings";
    QTest::newRow("search PRINTER cashier") << "sales" << "shops" << true << Perms{"can_edit_customers"} << true
                                            << "PRINTER" << "settings";
    // A manager finds the management section by this word although no tile of a shop is named
    // after it. In the next row the same word finds nothing for a cashier, so the words a section
    // answers to depend on who is looking.
    QTest::newRow("search rent manager") << "manager" << "shops" << true << Perms{} << true << "rent"
                                         << "mgmt:" + kAll;
    QTest::newRow("search rent cashier") << "sales" << "shops" << true << Perms{"can_edit_customers"} << true << "rent"
                                         << "";
    // A lone space counts as search text and not as an empty search, so the menu is filtered: the
    // settings and the about section go. For the cashier in the next row the management goes too.
    QTest::newRow("search space manager") << "manager" << "shops" << true << Perms{} << true << " "
                                          << "profile|header|mgmt:" + kAll;
    QTest::newRow("search space cashier") << "sales" << "shops" << true << Perms{"can_edit_customers"} << true << " "
                                          << "profile|header";
    // The text is matched as typed. "printer" finds the settings, but with a space in front it
    // finds nothing, so trimming the search anywhere on the way would break this row.
    QTest::newRow("search untrimmed") << "manager" << "shops" << true << Perms{} << true << " printer" << "";
    // Business Settings, and the local network's settings under it, by their names.
    for (const char* name : {"Business Settings", "business settings", "LAN", "LAN Server Mode", "local network",
                             "Local Network", "shop floor"})
        QTest::newRow(qPrintable(QStringLiteral("search %1 manager").arg(name)))
            << "manager" << "shops" << true << Perms{} << true << name << "settings";
    // A management tile by the title it shows, the section whole; a tile
    // the member is not given finds nothing.
    for (const char* title : {"Connected Devices", "connected devices", "Stock Transfers"})
        QTest::newRow(qPrintable(QStringLiteral("search %1 manager").arg(title)))
            << "manager" << "shops" << true << Perms{} << true << title << "mgmt:" + kAll;
    // A cashier's section found by a title is shown whole as well, but it is whole for that
    // person: here it holds the one tile that the customers right gives.
    QTest::newRow("search My People cashier") << "sales" << "shops" << true << Perms{"can_edit_customers"} << true
                                              << "My People" << "mgmt:myPeople";
    QTest::newRow("search Connected Devices cashier") << "sales" << "shops" << true << Perms{"can_edit_customers"}
                                                      << true << "Connected Devices" << "";
    // The names of the business's settings are searched for those who may open them. A manager
    // finds the section by these words; this cashier gets an empty result.
    QTest::newRow("search business settings cashier") << "sales" << "shops" << true << Perms{"can_edit_customers"}
                                                      << true << "business settings" << "";
}

void TestMenu::menuRules() {
    QFETCH(QString, role);
    QFETCH(QString, type);
    QFETCH(bool, cloud);
    QFETCH(Perms, perms);
    QFETCH(bool, isProduct);
    QFETCH(QString, search);
    QFETCH(QString, expected);
    // The build works on plain inputs, without a window or a store, so a row needs nothing but its
    // own values.
    const MenuContent c = MenuModel::build(inputsFor(role, type, cloud, perms, search, isProduct));
    QCOMPARE(describe(c), expected);
    // The button to add a business depends on the role alone. It is expected in the manager rows
    // even when there is no business, on the local network, and when the search finds nothing.
    QCOMPARE(c.showAddBusiness, role == "manager");
    // Found by a word of its own the section is whole; found by the
    // business's settings' names it holds the business's tiles alone.
    if (expected == QLatin1String("settings")) {
        // The text form does not show which entries a settings section holds, so they are checked
        // here. "printer" is among the section's own words, and the section must come whole, with
        // theme and usbPrinter. "shop floor" is not, so exactly the two business entries are
        // expected.
        const QStringList items = settingsOf(c);
        if (MenuModel::matchesSearch({"Settings", "Appearance", "theme", "dark", "light", "sound", "scan", "printer",
                                      "offline", "language", "help"},
                                     search))
            QVERIFY2(items.contains("theme") && items.contains("usbPrinter"), qPrintable(items.join(',')));
        else
            QCOMPARE(items, QStringList({"businessSettings", "updateBusinessDetails"}));
    }
}

void TestMenu::actingOperatorsRightsCount() {
    // A manager's terminal with a cashier signed in at the desk.
    EntityManagement entities;
    entities.editBusinessModel(testsupport::business("shops"), false);
    entities.editBusinessUserModel(testsupport::member("manager"), false);
    PosSessionProvider session;
    PosOperator cashier;
    cashier.operatorName = "Bob";
    cashier.roleSlug = "sales";
    cashier.permissions = {"can_view_payment_history"};
    session.loginWithOperator(cashier);

    // cloudMode is left at its default, and the second half of this test expects the reports tile,
    // which the local network would take away. So the default has to stay the cloud.
    MenuInputs in;
    in.business = entities.getCurrentBusiness();
    in.member = entities.getCurrentBusinessUser();
    // The membership is still the manager's, while the rights are worked out from the session and
    // belong to the cashier at the desk. The two differ on purpose: a build that looked at
    // in.member for its tiles would show the manager's menu.
    in.rights = PermissionChecker::fromContext(&session, &entities);
    MenuContent c = MenuModel::build(in);
    QCOMPARE(describe(c), QStringLiteral("profile|header|mgmt:|settings|about"));
    // The add button and the business settings follow the person at the desk too, not just the
    // tiles.
    QVERIFY(!c.showAddBusiness);
    QVERIFY(!settingsOf(c).contains("businessSettings"));

    // Locked, the terminal's own account counts again.
    session.lock();
    // The checker is made again after the lock, now that nobody acts at the desk. The expected
    // menu is the full one of the manager, add button included.
    in.rights = PermissionChecker::fromContext(&session, &entities);
    c = MenuModel::build(in);
    QCOMPARE(describe(c), "profile|header|mgmt:" + kAll + "|settings|about");
    QVERIFY(c.showAddBusiness);
}

namespace {
// The real registry's entries, as the menu page reads them.
QList<MenuModuleEntry> registryEntries(const QList<Module>& installed, const PermissionChecker& acting) {
    // Has the shape that MenuInputs::modules asks for, so it can be assigned as it is. The
    // registry itself drops what the acting person may not open; nothing is filtered here, and the
    // order is the registry's.
    QList<MenuModuleEntry> out;
    for (const auto& item : ModuleRegistry::instance().getMenuItemsForModules(installed, acting))
        out << MenuModuleEntry{item.title(nullptr), item.subtitle(nullptr), item.icon, item.page, item.permission};
    return out;
}
}  // namespace

// A manager's terminal with a cashier at the desk: the module entries are
// the cashier's, not the terminal account's; locked, the account's again.
void TestMenu::deskOperatorDecidesTheModules() {
    // The registry was already set up in initTestCase. The single entry expected below also shows
    // that setting it up again does not list a module twice.
    ModuleRegistry::instance().initialize();
    EntityManagement entities;
    entities.editBusinessModel(testsupport::business("shops", true, {"reminders", "custom_orders", "sales_and_leads_tracking"}),
                               false);
    // The membership is a manager's, who would see all three modules. Whatever is missing below
    // was therefore held back because of the operator at the desk.
    entities.editBusinessUserModel(testsupport::member("manager"), false);
    PosSessionProvider session;
    PosOperator cashier;
    cashier.operatorName = "Bob";
    cashier.roleSlug = "cashier";
    cashier.permissions = {"can_view_reminders"};
    session.loginWithOperator(cashier);

    MenuInputs in;
    in.business = entities.getCurrentBusiness();
    in.member = entities.getCurrentBusinessUser();
    in.rights = PermissionChecker::fromContext(&session, &entities);
    in.modules = registryEntries;
    // Collects the pages of the module tiles. A missing section and an empty one both give an
    // empty list, so this helper cannot tell them apart; describe can.
    auto modulesOf = [](const MenuContent& c) {
        QStringList pages;
        for (const MenuSection& s : c.sections)
            if (s.kind == MenuSectionKind::advancedFeatures)
                for (const MenuTile& t : s.tiles) pages << t.page;
        return pages;
    };
    QCOMPARE(modulesOf(MenuModel::build(in)), QStringList{"RemindersView"});

    // With the last right gone and the operator logged in again, no module is left, although the
    // business has three installed and the terminal's own account is a manager's.
    cashier.permissions = {};
    session.loginWithOperator(cashier);
    in.rights = PermissionChecker::fromContext(&session, &entities);
    QCOMPARE(modulesOf(MenuModel::build(in)), QStringList());

    session.lock();
    in.rights = PermissionChecker::fromContext(&session, &entities);
    // The entries come in the registry's order and not in the order the business lists its
    // modules: reminders stand first there but second here.
    QCOMPARE(modulesOf(MenuModel::build(in)), (QStringList{"SalesLeadsView", "RemindersView", "CustomOrdersView"}));
}

void TestMenu::modulesNeedAMembership() {
    // A small registry that knows one right. The reminders ask for can_view_reminders, and any
    // other slug, a missing one included, asks for "x". The rights are checked as in the real
    // registry, so the menu is handed nothing but what the person may open.
    auto fakeRegistry = [](const QList<Module>& installed, const PermissionChecker& acting) {
        QList<MenuModuleEntry> out;
        for (const Module& m : installed)
            if (acting.hasPermission(m.slug.value_or(QString()) == "reminders" ? "can_view_reminders" : "x"))
                out << MenuModuleEntry{"Reminders", "Manage business reminders", "alarm", "RemindersView",
                                       m.slug.value_or(QString()) == "reminders" ? "can_view_reminders" : "x"};
        return out;
    };
    MenuInputs in = inputsFor("manager", "real_estate", true, {});
    in.business = testsupport::business("real_estate", true, {"reminders"});
    in.modules = fakeRegistry;
    // The first "modules" is the name of the section; "module:RemindersView" is the tile's id,
    // which carries the page name. The property tile and the modules stand side by side for a
    // landlord's manager.
    QCOMPARE(describe(MenuModel::build(in)),
             QStringLiteral("profile|mgmt:propertyManagement|modules:module:RemindersView|settings|about"));

    // The membership is cleared in both places. The business still has its module installed, but
    // without a member neither the property tile nor the modules section is shown.
    in.member = nullptr;
    in.rights.businessUser = nullptr;
    QCOMPARE(describe(MenuModel::build(in)), QStringLiteral("profile|settings|about"));

    // The real registry: a cashier without the module's right sees none.
    in = inputsFor("sales", "shops", true, {"can_edit_customers"});
    in.business = testsupport::business("shops", true, {"reminders", "custom_orders"});
    in.modules = registryEntries;
    // The modules section is missing here, not empty: there is no "modules:" in the text. One
    // module right more, as below, and the section appears with that single tile.
    QCOMPARE(describe(MenuModel::build(in)), QStringLiteral("profile|header|mgmt:myPeople|settings|about"));
    // The new member has to go into the rights as well. With in.member alone replaced, the checker
    // would still hold the cashier without the module's right.
    in.member = testsupport::member("sales", {"can_edit_customers", "can_manage_custom_orders"});
    in.rights.businessUser = in.member;
    QCOMPARE(describe(MenuModel::build(in)),
             QStringLiteral("profile|header|mgmt:myPeople|modules:module:CustomOrdersView|settings|about"));
}

// Roles by entries: the management tiles and the module entries follow the
// acting person's checker: the membership, or the desk operator while one acts.
void TestMenu::entriesByActingRole_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("desk");  // the operator's role; empty: nobody at the desk
    QTest::addColumn<Perms>("perms");   // the operator's, else the membership's
    QTest::addColumn<QString>("expected");
    // Together with the first four tiles this is a manager's list without connectedDevices and
    // modules, the two tiles a director does not get.
    const QString guarded = "warehouse,expenses,stockTransfers,reports";
    const QString all = "modules:module:SalesLeadsView,module:RemindersView,module:CustomOrdersView";
    QTest::newRow("manager") << "manager" << "" << Perms{} << "mgmt:" + kAll + "|" + all;
    QTest::newRow("director") << "director" << ""
                              << Perms{} << "mgmt:myPeople,products,categories,suppliers," + guarded + "|" + all;
    // A right to a module opens the module's entry but not the management section, so the expected
    // text has one part.
    QTest::newRow("cashier with one right") << "sales" << "" << Perms{"can_manage_custom_orders"}
                                            << "modules:module:CustomOrdersView";
    QTest::newRow("cashier without rights") << "sales" << "" << Perms{} << "";
    // The desk can raise what is shown as well as lower it: over a cashier's account a manager at
    // the desk gets everything. The last row is the other way round, where a cashier at the desk
    // leaves a director's account with one entry.
    QTest::newRow("desk manager over a cashier") << "sales" << "manager" << Perms{} << "mgmt:" + kAll + "|" + all;
    QTest::newRow("desk director over a cashier")
        << "sales" << "director" << Perms{} << "mgmt:myPeople,products,categories,suppliers," + guarded + "|" + all;
    QTest::newRow("desk cashier over a director") << "director" << "sales" << Perms{"can_view_reminders"}
                                                  << "modules:module:RemindersView";
}

void TestMenu::entriesByActingRole() {
    QFETCH(QString, member);
    QFETCH(QString, desk);
    QFETCH(Perms, perms);
    QFETCH(QString, expected);
    ModuleRegistry::instance().initialize();
    EntityManagement entities;
    entities.editBusinessModel(testsupport::business("shops", true, {"reminders", "custom_orders", "sales_and_leads_tracking"}),
                               false);
    // The listed rights go to one person. With an operator at the desk the membership gets none,
    // so an entry that depends on a listed right can have come from the operator alone.
    entities.editBusinessUserModel(testsupport::member(member, desk.isEmpty() ? perms : Perms{}), false);
    PosSessionProvider session;
    if (!desk.isEmpty()) {
        PosOperator op;
        op.operatorName = "Bob";
        op.roleSlug = desk;
        op.permissions = perms;
        session.loginWithOperator(op);
    }
    MenuInputs in;
    in.business = entities.getCurrentBusiness();
    in.member = entities.getCurrentBusinessUser();
    in.rights = PermissionChecker::fromContext(&session, &entities);
    in.modules = registryEntries;
    QStringList shown;
    // Profile, header, settings and about are left out, so a change to them does not fail these
    // rows. An empty expected text means that neither the management nor the modules section was
    // built.
    for (const QString& part : describe(MenuModel::build(in)).split(QLatin1Char('|')))
        if (part.startsWith("mgmt") || part.startsWith("modules")) shown << part;
    QCOMPARE(shown.join(QLatin1Char('|')), expected);
}

void TestMenu::settingsSubsets_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("expected");
    // The entries that belong to this computer. Shops and sports businesses get all nine, for a
    // director as well as for a manager.
    const QStringList device{"appPreferences", "theme", "startUpTune", "scanSounds", "receiptTextSize", "usbPrinter",
                             "printConfirmation", "disablePrinting", "deviceCopies"};
    const QStringList business{"businessSettings", "updateBusinessDetails"};
    // Procurement keeps the look, the start-up sound, the text size and the printer, but has no
    // scan sounds, print confirmation, printing switch or device copies. Its manager gets no
    // business entries and no offline center either.
    QTest::newRow("procurement manager") << "manager" << "procurement"
                                         << QStringList{"appPreferences", "theme", "startUpTune", "receiptTextSize",
                                                        "usbPrinter", "general", "changeLanguage", "helpAndSupport"};
    // The same as a shop's manager without the offline center.
    QTest::newRow("sports manager") << "manager" << "sports"
                                    << device + business + QStringList{"general", "changeLanguage", "helpAndSupport"};
    QTest::newRow("shop manager") << "manager" << "shops"
                                  << device + business +
                                         QStringList{"general", "offlineCenter", "changeLanguage", "helpAndSupport"};
    // A director sees the device's settings and the offline center but not the two business
    // entries, which match the manager's rights in the tests above.
    QTest::newRow("shop director") << "director" << "shops"
                                   << device + QStringList{"general", "offlineCenter", "changeLanguage", "helpAndSupport"};
}

void TestMenu::settingsSubsets() {
    QFETCH(QString, role);
    QFETCH(QString, type);
    QFETCH(QStringList, expected);
    QCOMPARE(settingsOf(MenuModel::build(inputsFor(role, type, true, {}))), expected);
}

void TestMenu::headerFallbacks() {
    MenuInputs in = inputsFor("manager", "shops", true, {});
    const MenuContent c = MenuModel::build(in);
    // The header is the second section, after the profile, for a shop. The index holds in the
    // second half too, because a missing member does not remove the header.
    QCOMPARE(c.sections[1].header->name, QStringLiteral("Mama Nakato Stores"));
    QCOMPARE(c.sections[1].header->typeName, QStringLiteral("Shops"));
    QCOMPARE(c.sections[1].header->roleName, QStringLiteral("Manager"));
    QCOMPARE(c.sections[1].tiles[0].page, QString(pages::kBusinessDetailsPage));
    // Without a member the header still needs something to show, so the name and the role fall
    // back to fixed texts and do not come out empty.
    in.member = nullptr;
    in.rights.businessUser = nullptr;
    // Taken as a copy, because the content that build returns is gone at the end of this
    // statement; a reference into it would point at nothing in the checks below.
    const auto h = *MenuModel::build(in).sections[1].header;
    QCOMPARE(h.memberName, QStringLiteral("No name"));
    QCOMPARE(h.roleName, QStringLiteral("Role"));
    QVERIFY(h.logo.isEmpty());
    QCOMPARE(MenuModel::versionText(), QStringLiteral("v77.0.0"));
}

void TestMenu::settingsVisibility_data() {
    // The rows give categories both capitalised, such as Shops and Health, and in lower case, and
    // both have to find their entry in the table.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("category");  // "-" for none
    QTest::addColumn<bool>("visible");
    QTest::newRow("offline Shops") << "enable_offline_mode" << "Shops" << true;
    QTest::newRow("offline procurement") << "enable_offline_mode" << "procurement" << true;
    QTest::newRow("offline health") << "enable_offline_mode" << "health" << false;
    // A key the table does not know is hidden, not shown. The same goes for a business without a
    // category, as the next row has it: cash is shown for a cinema but not when there is no
    // category.
    QTest::newRow("missing key") << "no_such_setting" << "shops" << false;
    QTest::newRow("no category") << "is_cash_enabled" << "-" << false;
    QTest::newRow("cash cinema") << "is_cash_enabled" << "cinema" << true;
    QTest::newRow("real estate") << "is_cash_enabled" << "real_estate" << false;
    QTest::newRow("enforce sports") << "enforce_payment_before_service" << "sports" << false;
    QTest::newRow("enforce procurement") << "enforce_payment_before_service" << "procurement" << true;
    QTest::newRow("walk-in procurement") << "notify_managers_on_every_walk_in_order" << "procurement" << false;
    QTest::newRow("walk-in cinema") << "notify_managers_on_every_walk_in_order" << "cinema" << true;
    QTest::newRow("welcome members sports") << "send_welcome_message_to_members" << "sports" << true;
    QTest::newRow("welcome members restaurants") << "send_welcome_message_to_members" << "restaurants" << false;
    QTest::newRow("slots health") << "appointment_slot_duration_minutes" << "Health" << true;
    QTest::newRow("slots shops") << "appointment_slot_duration_minutes" << "shops" << false;
}

void TestMenu::settingsVisibility() {
    QFETCH(QString, key);
    QFETCH(QString, category);
    QFETCH(bool, visible);
    const std::optional<QString> c = category == "-" ? std::nullopt : std::optional<QString>(category);
    QCOMPARE(isSettingVisibleFor(key, c), visible);
    // A section is shown as soon as one of its settings is. The unknown key beside it adds
    // nothing, so the answer has to be the one for the key alone; a section without settings is
    // hidden.
    QCOMPARE(isSectionVisibleFor({"no_such_setting", key}, c), visible);
    QVERIFY(!isSectionVisibleFor({}, c));
}

void TestMenu::deviceSettingsDefaultsAndCopies() {
    // Set up before the preferences store is opened, so that the values read first are the
    // defaults and not something saved earlier. The store is closed again while this environment
    // still stands.
    testsupport::TempEnvironment env;
    QVERIFY(PrefsService::init());
    DeviceSettings s;
    s.load();
    const auto& v = s.values();
    QVERIFY(v.playSound && v.playScanSound && v.showPrintConfirmation && !v.disablePrinting);
    QCOMPARE(v.receiptTextSize, 2);
    QVERIFY(!v.printer && !v.deviceCopies);

    // While the device has no number of its own, the value shows a dash and the text below names
    // the business's number. Going down is not possible, as there is nothing to lower.
    s.setBusinessCopyCount(3);
    QCOMPARE(s.copiesValueText(), QStringLiteral("-"));
    QCOMPARE(s.copiesSubtitle(), QStringLiteral("Using business default (3 copies)"));
    QVERIFY(!s.canDecreaseCopies());
    s.increaseCopies();  // the first plus starts this device at 1
    // The number is shown after the store has taken it, so it has to be waited for. It starts at 1
    // and not at 4, one above the business's 3.
    QVERIFY(waitUntil([&] { return s.values().deviceCopies.has_value(); }));
    QCOMPARE(*s.values().deviceCopies, 1);
    QCOMPARE(PrefsService::getInt("receipt_copy_count"), std::optional<qint64>(1));
    QCOMPARE(s.copiesSubtitle(), QStringLiteral("This device prints 1 copies (business default: 3)"));
    QVERIFY(!s.canDecreaseCopies());
    // Puts the highest number straight into the store and reads it back, which saves nine presses.
    PrefsService::setInt("receipt_copy_count", 10);
    s.load();
    QVERIFY(s.copiesAtMaximum());
    s.increaseCopies();  // inert at 10
    // Nothing should happen here, so there is no change to wait for. The short pause gives a wrong
    // write the time to arrive before the number is looked at.
    QTest::qWait(20);
    QCOMPARE(*s.values().deviceCopies, 10);
    QCOMPARE(PrefsService::getInt("receipt_copy_count"), std::optional<qint64>(10));
    s.resetCopies();
    QVERIFY(waitUntil([&] { return !s.values().deviceCopies; }));
    // Going back to the business's number removes the stored entry. Writing a 0 or a 3 would still
    // be a setting of this device, and it would no longer follow the business.
    QVERIFY(!PrefsService::getInt("receipt_copy_count"));

    // Five steps up from 2 pass 3 and 4 and reach 5; the last two change nothing. The size is read
    // without a wait, so it has to show at once, unlike the number of copies.
    for (int i = 0; i < 5; ++i) s.stepTextSize(+1);
    QCOMPARE(s.values().receiptTextSize, 5);
    QVERIFY(!s.canIncreaseTextSize());
    QCOMPARE(PrefsService::getInt("receipt_text_size"), std::optional<qint64>(5));
    // The service holds the size between 1 and 5 by itself: 0 is stored as 1 and 9 as 5. A caller
    // that goes past the buttons' own limit cannot store a size outside that range.
    BluetoothService::setReceiptTextSize(0);
    QCOMPARE(PrefsService::getInt("receipt_text_size"), std::optional<qint64>(1));
    BluetoothService::setReceiptTextSize(9);
    QCOMPARE(PrefsService::getInt("receipt_text_size"), std::optional<qint64>(5));
    PrefsService::close();
}

void TestMenu::deviceSettingsWriteOrder() {
    testsupport::TempEnvironment env;
    QVERIFY(PrefsService::init());
    DeviceSettings s;
    s.load();
    // The sound switches show at once.
    s.setPlaySound(false);
    QVERIFY(!s.values().playSound);
    QCOMPARE(PrefsService::getBool("play_sound"), std::optional<bool>(false));
    // The printing switches show once the store has the value.
    s.setDisablePrinting(true);
    // Read right after the call, before any event has run, the switch must still show the old
    // value. The wait on the next line lets the store's answer in, and then it turns.
    QVERIFY(!s.values().disablePrinting);
    QVERIFY(waitUntil([&] { return s.values().disablePrinting; }));
    QCOMPARE(PrefsService::getBool("disable_printing_on_device"), std::optional<bool>(true));
    PrefsService::close();
}

// A write the store refuses is said, and the control shows the stored value
// again instead of a setting that was never saved.
void TestMenu::deviceSettingsRefusedWrite() {
    testsupport::TempEnvironment env;
    QVERIFY(PrefsService::init());
    DeviceSettings s;
    s.load();
    // Closed after the load, so the defaults are in memory while nothing can be saved any more.
    PrefsService::close();  // every write now fails
    testsupport::ToastRecorder toasts;
    s.setPlaySound(false);
    // This switch turns off at once and has to come back on when the write fails.
    QVERIFY(waitUntil([&] { return s.values().playSound; }));
    s.setDisablePrinting(true);
    s.increaseCopies();
    s.stepTextSize(+1);
    // Four refused writes, four messages: the sound, the printing switch, the copies and the text
    // size. The wait is for the last of them, so the values below are read after the controls have
    // settled.
    QVERIFY(waitUntil([&] { return toasts.seen.size() == 4; }));
    QVERIFY(!s.values().disablePrinting);
    QVERIFY(!s.values().deviceCopies);
    QCOMPARE(s.values().receiptTextSize, 2);
    for (const auto& [kind, text] : toasts.seen) {
        QCOMPARE(kind, app::ToastKind::Error);
        QVERIFY2(text.startsWith("The setting could not be saved"), qPrintable(text));
    }
}

void TestMenu::pageOpensTargetsByName() {
    AuthWorld w;
    QVariantMap seen;
    // Stands in for the people page and keeps the arguments it was opened with. It writes into a
    // variable of this test, so it has to be unregistered before the test ends.
    PageFactory::registerPage(pages::kAllBusinessUsersView, [&](const PageArgs& args) {
        seen = args;
        return new QWidget;
    });
    {
        Screen s(testsupport::business("procurement"), testsupport::member("manager"));
        QVERIFY(s.tile("myPeople"));
        QVERIFY(!s.tile("connectedDevices"));
        tap(s.tile("myPeople"));
        QCOMPARE(seen.value("employeesOnly").toBool(), true);
        // toBool gives false for an argument that was not passed as well, so these two lines hold
        // whether the menu leaves the argument out or sends false.
        QCOMPARE(seen.value("singleList").toBool(), false);
        QCOMPARE(seen.value("picker").toBool(), false);
        QCOMPARE(seen.value("roleFilter").toStringList(), QStringList());
    }
    PageFactory::unregisterPage(pages::kAllBusinessUsersView);
    {
        Screen s(testsupport::business("shops"), testsupport::member("manager"));
        s.shoot("menu_manager");
        tap(s.tile("reports"));
        // The page that opens carries the name and the title it was asked for, which is how the
        // test reads where the tile leads.
        auto* placeholder = qobject_cast<PlaceholderPage*>(s.root.pageStack()->top());
        QVERIFY(placeholder);
        QCOMPARE(placeholder->pageName(), QString(pages::kReportsDashboardView));
        QCOMPARE(placeholder->title(), QStringLiteral("Reports"));
        NavigationService::pop(placeholder);
        // The page does not leave the stack within the call, so the menu is waited for before the
        // next step uses it.
        QVERIFY(waitUntil([&] { return s.root.pageStack()->top() == s.menu; }));

        // Typing filters whole sections; the header card opens the business.
        QTest::keyClicks(s.menu->searchField(), "printer");
        // The filter follows some time after the typing, so both the vanishing and the return of a
        // tile are waited for. The people tile serves as the sign, since the word belongs to the
        // settings.
        QVERIFY(waitUntil([&] { return !s.tile("myPeople"); }));
        QVERIFY(s.root.findChild<MenuSettingsSection*>());
        s.menu->searchField()->clear();
        QVERIFY(waitUntil([&] { return s.tile("myPeople") != nullptr; }));
        // "transfer" is a word of the management section only: that section
        // shows whole, with its stock transfers; the others go.
        QTest::keyClicks(s.menu->searchField(), "transfer");
        QVERIFY(waitUntil([&] { return !s.tile("profile"); }));
        QVERIFY(s.tile("stockTransfers") && s.tile("myPeople") && s.tile("reports"));
        QVERIFY(!s.root.findChild<MenuSettingsSection*>() && !s.tile("privacy"));
        QVERIFY(!s.root.findChild<QAbstractButton*>("businessHeaderCard"));
        // The text has to survive the rebuild that the typing set off; otherwise the person would
        // lose the search in the middle of a word.
        QCOMPARE(s.menu->searchField()->text(), QString("transfer"));
        s.shoot("menu_filtered_transfer");
        s.menu->searchField()->clear();
        QVERIFY(waitUntil([&] { return s.tile("myPeople") != nullptr; }));
        // Looked up after the search was cleared, because the filtered menu had no card. A pointer
        // from before the filter could belong to a card that no longer exists.
        auto* card = s.root.findChild<QAbstractButton*>("businessHeaderCard");
        QVERIFY(card);
        tap(card);
        placeholder = qobject_cast<PlaceholderPage*>(s.root.pageStack()->top());
        QVERIFY(placeholder);
        QCOMPARE(placeholder->pageName(), QString(pages::kBusinessDetailsPage));
        NavigationService::pop(placeholder);
        QVERIFY(waitUntil([&] { return s.root.pageStack()->top() == s.menu; }));
        // Tall enough for the whole section to be laid out at once.
        s.root.resize(720, 3400);
        QCoreApplication::processEvents();
        // Found anew for the same reason: filtering took the earlier section off the page.
        auto* section = s.root.findChild<MenuSettingsSection*>();
        QVERIFY(waitUntil([&] { return section->height() > 600; }));
        s.shoot("menu_settings", section);

        // The about links open in the browser, and only as web pages.
        tap(s.tile("privacy"));
        QVERIFY(waitUntil([&] { return w.engine->links.callCount("launch") == 1; }));
        QCOMPARE(QString::fromStdString(*w.engine->links.calls().back().arguments.getIf<std::string>()),
                 w.backend.origin() + "/privacy-policy");
    }
    // This address is no web page, so the version tile must not open it. The settings are read
    // again before the next Screen is made, or the menu would still have the old address.
    w.env.set("TAVU_STORE_LISTING_URL", "javascript:alert(1)");
    AppSettings::reload();
    {
        Screen s(testsupport::business("shops"), testsupport::member("manager"));
        QCOMPARE(s.tile("version")->tile().subtitle, QStringLiteral("v77.0.0"));
        tap(s.tile("version"));
        // No launch is expected, so there is nothing to wait for but time. The count of 1 is the
        // privacy link from before.
        QTest::qWait(50);
        QCOMPARE(w.engine->links.callCount("launch"), 1);
    }
    {
        Screen s(testsupport::business("shops"), testsupport::member("sales", {"can_edit_customers", "can_manage_expenses"}));
        s.shoot("menu_cashier");
        QVERIFY(s.tile("myPeople") && s.tile("expenses") && !s.tile("modules"));
        QVERIFY(s.root.findChild<QWidget*>("setting_disablePrinting"));
        QVERIFY(!s.tile("businessSettings"));
    }
}

void TestMenu::printerCardOnAFakeChannel() {
    AuthWorld w;
    // The hub joins the two ends of the printing channel: the fake answers on the native end and
    // the print service speaks on the app's end. It is declared ahead of the Screens so that it
    // outlives them.
    embedding::MessengerHub hub;
    testsupport::FakeChannel usb(hub.nativeEnd(), embedding::channels::kUsbPrinting);
    UsbPrintService::setMessenger(hub.appEnd());
    {
        usb.on("getPrinters", FakeAnswer::ok(embedding::EncodableList{}));
        Screen s(testsupport::business("shops"), testsupport::member("manager"));
        testsupport::ToastLog toasts;
        auto* section = s.root.findChild<MenuSettingsSection*>();
        QVERIFY(section);
        auto* name = s.root.findChild<QLabel*>("usbPrinterName");
        QCOMPARE(name->text(), QStringLiteral("No printer selected"));
        // Without a printer the test print is there but cannot be pressed, while the button that
        // clears the printer is hidden altogether.
        QVERIFY(!s.root.findChild<QPushButton*>("testPrintButton")->isEnabled());
        QVERIFY(s.root.findChild<QPushButton*>("clearPrinterButton")->isHidden());
        QCOMPARE(s.root.findChild<QLabel*>("copiesValue")->text(), QStringLiteral("-"));
        QCOMPARE(s.root.findChild<QLabel*>("copiesSubtitle")->text(), QStringLiteral("Using business default (3 copies)"));
        QCOMPARE(s.root.findChild<QLabel*>("textSizeValue")->text(), QStringLiteral("2"));
        // The empty list of printers is answered over the channel, so the warning arrives later
        // than the press and is waited for.
        tap(s.root.findChild<QPushButton*>("selectPrinterButton"));
        QVERIFY(waitUntil([&] { return !toasts.seen.isEmpty(); }));
        QCOMPARE(toasts.texts(ToastKind::Warning),
                 QStringList{"No USB printers found. Make sure your printer is connected and turned on."});
    }
    {
        // One printer, chosen in the dialog and then printed on.
        embedding::EncodableMap printer{{"name", "XP-80C"}, {"model", "Xprinter"}, {"isAvailable", true}};
        embedding::EncodableMap offline{{"name", "Old"}, {"model", "Gone"}, {"isAvailable", false}};
        usb.on("getPrinters", FakeAnswer::ok(embedding::EncodableList{printer, offline}));
        usb.on("connect", FakeAnswer::ok(embedding::EncodableValue(true)));
        QByteArray printed;
        usb.on("printBytes", [&](const embedding::EncodableValue& args) {
            // The bytes are taken out if they are there and of the expected type. Anything else
            // leaves the buffer empty, and the checks for the printed text then fail without a
            // crash in here.
            if (auto bytes = embedding::mapLookup(args, "bytes"))
                if (auto raw = bytes->getIf<std::vector<uint8_t>>())
                    printed = QByteArray(reinterpret_cast<const char*>(raw->data()), qsizetype(raw->size()));
            return FakeAnswer::ok(embedding::EncodableValue(true));
        });
        Screen s(testsupport::business("shops"), testsupport::member("manager"));
        testsupport::ToastLog toasts;
        // The answer is laid ready before the dialog is asked for, and it names the printer to
        // choose from the two the channel reports.
        DialogService::setNextAnswer(QStringLiteral("XP-80C"));
        s.root.findChild<MenuSettingsSection*>()->selectUsbPrinter();
        auto* name = s.root.findChild<QLabel*>("usbPrinterName");
        QVERIFY(waitUntil([&] { return name->text() == "XP-80C"; }));
        // The choice is saved as well as shown, so it holds beyond this page.
        QCOMPARE(UsbPrintService::getSavedPrinterName(), std::optional<QString>("XP-80C"));
        QVERIFY(s.root.findChild<QPushButton*>("testPrintButton")->isEnabled());
        QVERIFY(!s.root.findChild<QPushButton*>("clearPrinterButton")->isHidden());
        QCOMPARE(s.root.findChild<QPushButton*>("selectPrinterButton")->text(), QStringLiteral("Change Printer"));
        tap(s.root.findChild<QPushButton*>("testPrintButton"));
        QVERIFY(waitUntil([&] { return !toasts.seen.isEmpty(); }));
        QCOMPARE(toasts.texts(ToastKind::Success), QStringList{"Test print successful!"});
        QVERIFY(printed.contains("===== TEST PRINT ====="));
        QVERIFY(printed.contains("your printer is working!"));
        // The length is given because the last byte is zero: made from the bare literal, the array
        // would end before it and the check would look for two bytes and not three.
        QVERIFY(printed.endsWith(QByteArray("\x1d\x56\x00", 3)));
        s.shoot("menu_settings_printer", s.root.findChild<QWidget*>("usbPrinterCard"));
        tap(s.root.findChild<QPushButton*>("clearPrinterButton"));
        // Clearing the printer shows at once, without a wait, and the saved name goes with it.
        QCOMPARE(name->text(), QStringLiteral("No printer selected"));
        QVERIFY(!UsbPrintService::getSavedPrinterName());
    }
    // The service is shared and the hub lives in this test, so the service lets go of the hub's
    // end before the hub is destroyed.
    UsbPrintService::setMessenger(nullptr);
}

void TestMenu::offlineMenuIsChosenWhenShown() {
    AuthWorld w;
    // Runs once with a back button and once without, since the offline menu has a button of its
    // own that must follow the same choice.
    for (bool back : {true, false}) {
        Screen s(testsupport::business("shops"), testsupport::member("manager"), back);
        QVERIFY(!s.menu->showsOfflineMenu());
        QVERIFY(testsupport::FakeConnectivity::instance().set(false, false));
        // Not listening itself: the next show or rebuild decides.
        QVERIFY(!s.menu->showsOfflineMenu());
        // The first of the two ways in which the page decides anew; hiding and showing it again,
        // further down, is the second.
        s.menu->rebuild();
        QVERIFY(s.menu->showsOfflineMenu());
        QCOMPARE(s.root.findChild<QToolButton*>("offlineMenuBack") != nullptr, back);
        QVERIFY(s.tile("offlineCenter"));
        if (back) s.shoot("menu_offline");
        // A local-network link alone is enough for the full menu.
        QVERIFY(testsupport::FakeConnectivity::instance().set(false, true));
        s.menu->hide();
        s.menu->show();
        QVERIFY(!s.menu->showsOfflineMenu());
        // Back online before the round ends, because the next round expects its new page to start
        // with the full menu.
        QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    }
}

void TestMenu::bottomBarFollowsTheSignIn() {
    AuthWorld w;
    {
        Screen s(testsupport::business("shops"), testsupport::member("manager"));
        // Whether somebody is signed in is not known the moment the page is made, so the bar is
        // waited for before its buttons are looked up.
        QVERIFY(waitUntil([&] { return s.menu->bottomActions()->showing() == OnlyWhenLoggedIn::Showing::signedOut; }));
        QVERIFY(s.root.findChild<ProceedButton*>("menuSignIn"));
        QVERIFY(!s.root.findChild<ProceedButton*>("menuSignOut"));
    }
    signIn(w);
    {
        Screen s(testsupport::business("shops"), testsupport::member("manager"));
        QVERIFY(waitUntil([&] { return s.menu->bottomActions()->showing() == OnlyWhenLoggedIn::Showing::signedIn; }));
        QVERIFY(s.root.findChild<ProceedButton*>("menuSignOut"));
        QVERIFY(!s.root.findChild<ProceedButton*>("menuAddBusiness")->isHidden());
    }
    {
        Screen s(testsupport::business("shops"), testsupport::member("sales"));
        QVERIFY(waitUntil([&] { return s.menu->bottomActions()->showing() == OnlyWhenLoggedIn::Showing::signedIn; }));
        QVERIFY(s.root.findChild<ProceedButton*>("menuSignOut"));
        // The button to add a business is there for a cashier too, but hidden. It therefore has to
        // be asked whether it is hidden; looking for null, as with the sign-out button above,
        // would fail.
        QVERIFY(s.root.findChild<ProceedButton*>("menuAddBusiness")->isHidden());
    }
}

void TestMenu::signOutWarnsUploadsAndClears() {
    AuthWorld w;
    signIn(w);
    // Of the three orders the back end takes the first and refuses the two whose note starts with
    // "refuse". That leaves 3 - 1 = 2 orders after the upload.
    const int64_t a = queueOrder(1000, "a"), b = queueOrder(2000, "refuse-b"), c = queueOrder(3000, "refuse-c");
    Q_UNUSED(a);
    Q_UNUSED(b);
    Q_UNUSED(c);
    QVERIFY(DatabaseHelper::instance().insertHeldReceipt(7, 41, false, {{"grand_total", 500}, {"products", Json::array()}},
                                                         std::nullopt));
    w.backend.on("POST", "orders/create", [](const testsupport::RecordedRequest& r) {
        if (QString::fromStdString(r.json.value("note", "")).startsWith("refuse"))
            return CannedResponse::json({{"message", "Product no longer sold"}}, 422);
        return CannedResponse::json({{"id", 900}}, 201);
    });
    w.backend.on("POST", "held_receipts/create", CannedResponse::json({{"id", 77}}, 201));

    Screen s(testsupport::business("shops"), testsupport::member("manager"));
    testsupport::ToastLog toasts;
    QVERIFY(waitUntil([&] { return s.menu->bottomActions()->showing() == OnlyWhenLoggedIn::Showing::signedIn; }));
    tap(s.root.findChild<ProceedButton*>("menuSignOut"));
    SignOutConfirmationDialog* dialog = nullptr;
    // The dialog is not there at once after the press, so the search is repeated until it is
    // found, and the pointer is kept in the same step.
    QVERIFY(waitUntil([&] { return (dialog = s.root.findChild<SignOutConfirmationDialog*>()) != nullptr; }));
    QCOMPARE(dialog->pendingOrders(), 3);
    QCOMPARE(dialog->unsyncedReceipts(), 1);
    QVERIFY(dialog->findChild<QLabel*>("ordersWarning")->text().startsWith("You have 3 order(s)"));
    QVERIFY(dialog->findChild<QLabel*>("receiptsWarning")->text().startsWith("You have 1 held receipt(s)"));
    QCOMPARE(dialog->findChild<QPushButton*>("signOutConfirm")->text(), QStringLiteral("Sign Out Anyway"));
    s.shoot("menu_sign_out_warning");

    tap(dialog->findChild<QPushButton*>("uploadNowButton"));
    // Checked right after the press, before any answer can have been handled. While the upload
    // runs, signing out is barred, so the queue is not cleared under it.
    QVERIFY(dialog->isUploading());
    QCOMPARE(dialog->findChild<QPushButton*>("uploadNowButton")->text(), QStringLiteral("Uploading..."));
    QVERIFY(!dialog->findChild<QPushButton*>("signOutConfirm")->isEnabled());
    QVERIFY(waitUntil([&] { return !dialog->isUploading(); }));
    // What was refused stays in the queue and in the warning; the held receipt was taken, so its
    // line goes. Because two orders are left, the button still says "Sign Out Anyway".
    QCOMPARE(dialog->pendingOrders(), 2);
    QCOMPARE(dialog->unsyncedReceipts(), 0);
    QCOMPARE(toasts.texts(ToastKind::Error), QStringList{"2 Orders failed to upload"});
    QVERIFY(dialog->findChild<QLabel*>("receiptsWarning")->isHidden());
    QCOMPARE(dialog->findChild<QPushButton*>("signOutConfirm")->text(), QStringLiteral("Sign Out Anyway"));

    // Confirmed after the warning, everything goes, the queue included.
    tap(dialog->findChild<QPushButton*>("signOutConfirm"));
    QVERIFY(waitUntil([] { return !AuthService::isSignedIn(); }));
    // The person counts as signed out before the sign-out has finished its work. The queue is
    // counted after both waits; looked at earlier, it could still hold its orders.
    QVERIFY(waitUntil([] { return !AuthService::isSigningOut(); }));
    QCOMPARE(DatabaseHelper::instance().getPendingOrdersCount().value, 0);
    // The menu and the dialog are gone, and the root page is the one left.
    QCOMPARE(s.root.pageStack()->count(), 1);
}

// Writes a money action down as its road does when it sends it.
QString sendUnanswered(const PaymentSubject& subject, const QString& route, const Json& body, double amount,
                       const QString& method) {
    // Records what is being paid and then takes a key for the request, but sends nothing. So the
    // payment stays without an answer, and the returned key can be given to a row in the queue.
    UnsettledPayments::instance().show(subject, amount, QStringLiteral("UGX"), method);
    return UnsettledPayments::keyFor(subject)->take(route, body);
}

const Json kSaleBody{{"business_id", 7}, {"grand_total", 12000}, {"payment_method_slug", "cash"}, {"note", "unsettled"}};
const Json kFeeBody{{"business_id", 7}, {"business_user_id", 5}, {"amount", 30000}, {"payment_method_slug", "cash"}};

// The warning names each payment without a certain answer by what it pays
// for, in the person's language; a sale the queue holds under its key is
// counted with the orders, once.
void TestMenu::signOutNamesWhatUnsettledPaymentsPayFor_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("sale");
    QTest::addColumn<QString>("fee");
    QTest::newRow("English") << "en" << "A sale: UGX 12,000.00" << "A fee: UGX 30,000.00";
    QTest::newRow("Swahili") << "sw" << "Mauzo: UGX 12,000.00" << "Ada: UGX 30,000.00";
}

void TestMenu::signOutNamesWhatUnsettledPaymentsPayFor() {
    QFETCH(QString, locale);
    QFETCH(QString, sale);
    QFETCH(QString, fee);
    AuthWorld w;
    signIn(w);
    // One instance serves the whole run, so it is read again for this test's world before anything
    // is recorded.
    UnsettledPayments::instance().reload();
    sendUnanswered(PaymentSubject::of(7, "sale", "a"), "orders/create", kSaleBody, 12000, "cash");
    sendUnanswered(PaymentSubject::of(7, "fee", "member:5"), "business_users/pay-fee", kFeeBody, 30000, "cash");
    Json queued = kSaleBody;
    queued["note"] = "queued";
    // The third payment, and the one that must not be listed: its key goes into the queue with the
    // order. Three were recorded, so 1 is counted as an order and 2 remain as unsettled payments.
    const QString queuedKey = sendUnanswered(PaymentSubject::of(7, "sale", "b"), "orders/create", queued, 9000, "cash");
    QVERIFY(DatabaseHelper::instance()
                .insertPendingOrder(7, "N-queued", queued, nullptr, nullptr, nullptr, false, std::nullopt, queuedKey)
                .ok());
    LocaleController::instance().setLocale(locale);
    // Puts English back even when a check fails and returns early; the language is shared, and the
    // tests after this one compare English texts.
    auto restore = qScopeGuard([] { LocaleController::instance().setLocale("en"); });
    SignOutConfirmationDialog dialog(int(DatabaseHelper::instance().countUnsentSales().value), 0);
    QCOMPARE(dialog.pendingOrders(), 1);
    QCOMPARE(dialog.unsettledPayments().size(), 2);
    const QStringList lines = dialog.findChild<QLabel*>("unsettledPaymentsWarning")->text().split('\n');
    // The heading and then one line for each of the two payments, the sale before the fee, in the
    // order they were recorded.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], translation().unsettledPaymentsHeading());
    QVERIFY2(lines[1].contains(sale) && lines[1].endsWith(translation().notConfirmedYet()), qPrintable(lines[1]));
    QVERIFY2(lines[2].contains(fee), qPrintable(lines[2]));
    // The sale of 9,000 is the one in the queue. Its amount would show up here if it were listed a
    // second time.
    QVERIFY(!lines.join('\n').contains("9,000"));
}

// Upload Now pressed while an upload runs shows it running and follows it
// with its own; then each unsettled payment is looked at again.
void TestMenu::uploadNowWaitsForTheRunningUploadAndLooksAgain() {
    AuthWorld w;
    signIn(w);
    UnsettledPayments::instance().reload();
    queueOrder(1000, "running");
    CannedResponse slow = CannedResponse::json({{"id", 900}}, 201);
    // The answer is held back until releaseHeld, which keeps the first upload running for as long
    // as the test needs it.
    slow.held = true;
    w.backend.on("POST", "orders/create", slow);
    w.backend.on("POST", "business_users/pay-fee", CannedResponse::json({{"payment", {{"id", 31}}}}, 201));
    const PaymentSubject feeSubject = PaymentSubject::of(7, "fee", "member:5");
    sendUnanswered(feeSubject, "business_users/pay-fee", kFeeBody, 30000, "cash");

    Screen s(testsupport::business("shops"), testsupport::member("manager"));
    bool ran = false;
    SyncService::instance().syncAll([&ran](const SyncResult&) { ran = true; });
    QVERIFY(SyncService::instance().isSyncing());
    // Waits until the order has reached the back end, so the upload is surely under way when the
    // dialog is told to start its own.
    QVERIFY(w.backend.waitForRequests(1));
    auto* dialog = new SignOutConfirmationDialog(1, 0);
    QVERIFY(DialogService::showDialog(s.menu, dialog, {}));
    QCOMPARE(dialog->unsettledPayments().size(), 1);
    dialog->uploadPendingOrders();
    QVERIFY(dialog->isUploading());
    QCOMPARE(dialog->findChild<QPushButton*>("uploadNowButton")->text(), QStringLiteral("Uploading..."));
    QCoreApplication::processEvents();
    QVERIFY(dialog->isUploading());
    // The unsettled fee is not sent while the other upload still runs; it comes after, once the
    // orders are through.
    QCOMPARE(w.backend.requestsTo("business_users/pay-fee").size(), 0);
    w.backend.releaseHeld();
    QVERIFY(waitUntil([&] { return !dialog->isUploading(); }));
    QVERIFY(ran);
    // The order went out once. The dialog's own upload came after the first and found nothing left
    // to send, so waiting did not make a second sale.
    QCOMPARE(w.backend.requestsTo("orders/create").size(), 1);
    QCOMPARE(dialog->pendingOrders(), 0);
    // The fee sent again under its key: made, and no longer listed.
    const auto resent = w.backend.requestsTo("business_users/pay-fee");
    QCOMPARE(resent.size(), 1);
    // The fee goes out under a key, which lets the back end recognise a payment it has already
    // made and not take the money twice.
    QVERIFY(!resent[0].header("Idempotency-Key").isEmpty());
    QVERIFY(dialog->unsettledPayments().isEmpty());
    QVERIFY(!UnsettledPayments::instance().find(feeSubject));
    QVERIFY(dialog->findChild<QWidget*>("pendingWarning")->isHidden());
}

void TestMenu::automaticSignOutKeepsTheQueue() {
    AuthWorld w;
    signIn(w);
    queueOrder(1000, "kept");
    QVERIFY(DatabaseHelper::instance().insertHeldReceipt(7, 41, false, {{"grand_total", 500}}, std::nullopt));
    // Sets up the sign-out that follows when the back end answers that nobody is signed in. The
    // 401 on the next lines is what sets it off, without any dialog.
    AuthService::installUnauthenticatedSignOut();
    w.backend.on("POST", "orders/list", CannedResponse::json({{"message", "Unauthenticated."}}, 401));
    bool answered = false;
    ApiService().post("orders/list", Json::object(), [&](const ApiResponse&) { answered = true; });
    // Waits for the answer, for the sign-out and for its end. A queue that was cleared late in the
    // sign-out would otherwise still look untouched.
    QVERIFY(waitUntil([&] { return answered && !AuthService::isSignedIn() && !AuthService::isSigningOut(); }));
    // Nobody was asked or warned here, so the unsent order and the held receipt stay. This is the
    // opposite of the confirmed sign-out, which leaves the queue empty.
    QCOMPARE(DatabaseHelper::instance().getPendingOrdersCount().value, 1);
    QCOMPARE(DatabaseHelper::instance().getUnsyncedHeldReceipts().value.size(), size_t(1));
}

void TestMenu::uploadNowClearsTheWarning() {
    AuthWorld w;
    signIn(w);
    // Answered with 200 here and with 201 in the test above; the upload has to take both as made.
    w.backend.on("POST", "orders/create", CannedResponse::json({{"id", 900}}, 200));
    queueOrder(1000, "ok");
    Screen s(testsupport::business("shops"), testsupport::member("manager"));
    testsupport::ToastLog toasts;
    {
        // With nothing waiting there is no warning and the button reads plainly. This is also the
        // state the real dialog below has to reach after its upload.
        SignOutConfirmationDialog nothing(0, 0);
        QVERIFY(nothing.findChild<QWidget*>("pendingWarning")->isHidden());
        QCOMPARE(nothing.findChild<QPushButton*>("signOutConfirm")->text(), QStringLiteral("Sign out"));
    }
    auto* dialog = new SignOutConfirmationDialog(1, 0);
    QVERIFY(DialogService::showDialog(s.menu, dialog, {}));
    dialog->uploadPendingOrders();
    QVERIFY(waitUntil([&] { return !dialog->isUploading(); }));
    QCOMPARE(toasts.texts(ToastKind::Success), QStringList{"Success"});
    QVERIFY(dialog->findChild<QWidget*>("pendingWarning")->isHidden());
    QCOMPARE(dialog->findChild<QPushButton*>("signOutConfirm")->text(), QStringLiteral("Sign out"));
    // Cancel keeps everything as it was.
    tap(dialog->findChild<QPushButton*>("signOutCancel"));
    QVERIFY(AuthService::isSignedIn());
}

// A serving till's own sale waits in the shop floor's queue, which the
// offline upload never sends: Upload Now runs the cloud sync too, and the
// warning counts what is still owed after it.
void TestMenu::servingTillsUploadNowRunsItsCloudSync() {
    AuthWorld w;
    signIn(w);
    LanConfig config = LanConfig::defaults(7);
    config.role = LanRole::server;
    // The role is saved before the order is made and before the dialog opens, so the upload finds
    // this till serving.
    QVERIFY(LanConfigService::instance().saveConfig(config));
    const auto sale = LocalApiService(7).createOrder(Json{{"note", "own sale"}, {"business_id", 7}, {"grand_total", 1500}},
                                                     LanCreationOrigin{"local", std::nullopt, std::nullopt});
    QVERIFY(sale.ok());
    const Json order{{"id", 5101}, {"business_id", 7}, {"status", "pending"}};
    // The back end's order is in the answer twice, under "order" and under "data".
    w.backend.on("POST", "orders/create",
                 CannedResponse::json({{"message", "Order created"}, {"order", order}, {"data", order}}, 201));
    // An empty list with its page counts: page 1 of 1, no rows. It answers the lists of people and
    // prices; the payment methods and categories get empty answers in their own forms, so the sync
    // can run to its end.
    const Json noRows{{"data", Json::array()}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", 0}}}};
    w.backend.on("POST", "business_users/list", CannedResponse::json(noRows));
    w.backend.on("POST", "business_prices/list", CannedResponse::json(noRows));
    w.backend.on("GET", "payment_methods/list", CannedResponse::json({{"success", true}, {"data", Json::array()}}));
    w.backend.on("POST", "categories/get_my_categories", CannedResponse::json(Json::array()));

    Screen s(testsupport::business("shops"), testsupport::member("manager"));
    testsupport::ToastLog toasts;
    auto* dialog = new SignOutConfirmationDialog(int(DatabaseHelper::instance().countUnsentSales().value), 0);
    // No row was put into the offline queue in this test, so the 1 comes from the shop floor's own
    // sale. A count of pending orders alone would miss it.
    QCOMPARE(dialog->pendingOrders(), 1);
    QVERIFY(DialogService::showDialog(s.menu, dialog, {}));
    dialog->uploadPendingOrders();
    QVERIFY(waitUntil([&] { return !dialog->isUploading(); }));
    // Two uploads run behind the one button, and the sale must still go out once.
    QCOMPARE(w.backend.requestsTo("orders/create").size(), 1);
    QCOMPARE(dialog->pendingOrders(), 0);
    QVERIFY(dialog->findChild<QWidget*>("pendingWarning")->isHidden());
    QCOMPARE(toasts.texts(ToastKind::Success), QStringList{"Success"});
    QVERIFY(toasts.texts(ToastKind::Error).isEmpty());
    // The role is put back and saved, so that the tests after this one do not run as a serving
    // till.
    config.role = LanRole::none;
    QVERIFY(LanConfigService::instance().saveConfig(config));
}

void TestMenu::followsTheLanguage() {
    AuthWorld w;
    Screen s(testsupport::business("shops"), testsupport::member("manager"));
    QCOMPARE(s.tile("myPeople")->tile().title, QStringLiteral("My People"));
    LocaleController::instance().setLocale("sw");
    QCoreApplication::processEvents();
    // The tile is looked up again and not kept from before, since the page may have built new ones
    // for the new language. The events run first, so that the change has reached the page.
    QCOMPARE(s.tile("myPeople")->tile().title, QStringLiteral("Watu Wangu"));
    QCOMPARE(s.menu->searchField()->placeholderText(), QStringLiteral("Tafuta"));
    // The way back is checked too, and it leaves English for the next test.
    LocaleController::instance().setLocale("en");
    QCoreApplication::processEvents();
    QCOMPARE(s.tile("myPeople")->tile().title, QStringLiteral("My People"));
}

void TestMenu::businessListOpensTheMenu() {
    AuthWorld w;
    // The home and business pages are registered here and not in initTestCase, as this is the test
    // that walks from the list of businesses into them.
    registerHomePages();
    registerMenuPages();
    registerBusinessPages();
    signIn(w);
    MyApp root(new AllMyBusinessesView);
    root.resize(720, 1000);
    root.show();
    auto* list = root.findChild<AllMyBusinessesView*>();
    // The list is filled after it is shown, so there may be no content yet, or content without
    // cards. Both are waited for before the first card is taken.
    QVERIFY(waitUntil([&] { return list->content() && !list->content()->cards().isEmpty(); }));
    // A business opens on its home shell, and the home shell leads to the menu.
    tap(list->content()->cards().first());
    QCOMPARE(root.pageStack()->top()->property("pageName").toString(), QStringLiteral("Dashboard"));
    auto* shell = qobject_cast<Dashboard*>(root.pageStack()->top());
    QVERIFY(shell);
    QCOMPARE(shell->barLabels().last(), QStringLiteral("Menu"));
    // The menu is the last entry of the bar, so its index is the number of labels less one; the
    // check above makes sure that this really is the menu.
    shell->onItemTapped(int(shell->barLabels().size()) - 1);
    auto* menu = qobject_cast<MenuPage*>(shell->currentPage());
    QVERIFY(menu);
    // Opened from the bar, the menu still has its back button.
    QVERIFY(menu->showBackButton());
}

TAVU_TEST_MAIN(TestMenu)
}  // namespace test_menu

#include "test_menu.moc"
