#pragma once
// The optional modules for which the program itself carries screens: one
// main-menu entry and one dashboard card each, keyed by the module's slug.
// Filled once at start-up, fixed afterwards.

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace app {

class Module;
class PermissionChecker;

struct ModuleMenuItem {
    QString moduleSlug;
    std::function<QString(const QWidget* context)> title;
    std::function<QString(const QWidget* context)> subtitle;
    QString icon;  // name of the line icon ("person_tie", "alarm", "folder_star")
    QString page;  // the page-factory name of its screen
    std::function<QWidget*()> pageBuilder;
    QString permission;
};

struct ModuleDashboardWidget {
    QString moduleSlug;
    std::function<QWidget*(const QWidget* context)> builder;
    QColor color;
    int priority = 0;  // lower first
};

class ModuleRegistry {
public:
    static ModuleRegistry& instance();

    // Registers the built-in modules; a second call changes nothing.
    void initialize();

    // Entries of the installed modules, in registration order, whose
    // right the acting person holds (the desk operator while one acts, else
    // the membership; a manager or director holds them all); none when
    // nobody acts.
    QList<ModuleMenuItem> getMenuItemsForModules(const QList<Module>& installed, const PermissionChecker& acting) const;
    // Cards of the installed modules, lowest priority first; no permission test.
    QList<ModuleDashboardWidget> getDashboardWidgetsForModules(const QList<Module>& installed) const;

    const QList<ModuleMenuItem>& menuItems() const { return menuItems_; }
    const QList<ModuleDashboardWidget>& dashboardWidgets() const { return dashboardWidgets_; }

private:
    ModuleRegistry() = default;
    void registerSalesLeadsModule();
    void registerRemindersModule();
    void registerCustomOrdersModule();

    QList<ModuleMenuItem> menuItems_;
    QList<ModuleDashboardWidget> dashboardWidgets_;
    bool initialized_ = false;
};

}  // namespace app
