#pragma once
// What the main menu shows, decided without a window: from the open
// business, the signed-in membership, the acting person's rights, the
// network mode, the online state and the search text, the sections with
// their tiles. Every role and permission test goes through the acting
// person's PermissionChecker, so a desk operator's own rights count.

#include "services_and_utils/permission_checker.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace app {

class Business;
class BusinessUser;
class Module;

enum class MenuSectionKind { profile, businessHeader, management, advancedFeatures, settings, about };

// The controls and tiles of the Settings section, in their order.
enum class MenuSettingsItem {
    appPreferencesHeading,
    theme,
    startUpTune,
    scanSounds,
    receiptTextSize,
    usbPrinter,
    printConfirmation,
    disablePrinting,
    deviceReceiptCopies,
    businessSettings,
    updateBusinessDetails,
    generalHeading,
    offlineCenter,
    changeLanguage,
    helpAndSupport,
};

struct MenuTile {
    QString id;  // stable name of the tile ("myPeople", "reports", ...)
    QString title;
    QString subtitle;
    QString icon;
    QString page;      // page-factory name of the target; empty for a link
    QVariantMap args;  // the target's arguments ("title" names its placeholder)
    QString link;      // an external web page (the about tiles)
};

// The business header card, its fallbacks applied.
struct MenuBusinessHeader {
    QString logo;  // empty: the building icon
    QString name;
    QString typeName;
    QString memberImage;  // empty: the person icon
    QString memberName;
    QString roleName;
};

struct MenuSection {
    MenuSectionKind kind;
    QString title;  // empty: no title (a management block without tiles has one)
    QList<MenuTile> tiles;
    QList<MenuSettingsItem> settings;  // the Settings section
    std::optional<MenuBusinessHeader> header;
};

// One installed module's entry as the module registry gives it.
struct MenuModuleEntry {
    QString title;
    QString subtitle;
    QString icon;
    QString page;
    QString permission;
};

struct MenuInputs {
    std::shared_ptr<const Business> business;
    std::shared_ptr<const BusinessUser> member;
    PermissionChecker rights;  // the acting person
    bool cloudMode = true;     // the till is not in a local-network mode
    bool effectivelyOnline = true;
    QString search;
    QString privacyLink;
    QString storeLink;
    // The registry's entries for the installed modules that the acting
    // person may open.
    std::function<QList<MenuModuleEntry>(const QList<Module>& installed, const PermissionChecker& acting)> modules;
};

struct MenuContent {
    bool offline = false;  // the reduced offline menu instead of everything
    QList<MenuSection> sections;
    bool showAddBusiness = false;  // the acting person is a manager
};

class MenuModel {
public:
    static MenuContent build(const MenuInputs& in);

    // Shown when the search is empty, or one word (lower-cased) contains the
    // lower-cased search text; the text is not trimmed.
    static bool matchesSearch(const QStringList& words, const QString& search);

    static QString versionText();  // "v77.0.0"
    // Page names of the menu's targets.
    static const QStringList& targetPages();
};

}  // namespace app
