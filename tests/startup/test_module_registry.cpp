// The built-in optional modules: menu entries filtered by installed slugs and
// the member's permission, cards by slugs and ordered by priority.

#include "business/module.h"
#include "business_user/business_user.h"
#include "modules/module_registry.h"

#include <nlohmann/json.hpp>

#include "support/qtest_kit.h"
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringLiteral>

namespace test_module_registry {

using app::ModuleRegistry;

namespace {

QList<app::Module> installed(const QStringList& slugs) {
    QList<app::Module> out;
    for (const QString& s : slugs) {
        app::Module m;
        m.slug = s;
        out.append(m);
    }
    out.append(app::Module());  // a module without a slug is ignored
    return out;
}

app::BusinessUser member(const char* role, const QStringList& permissions) {
    nlohmann::ordered_json perms = nlohmann::ordered_json::array();
    for (const QString& p : permissions) perms.push_back({{"slug", p.toStdString()}});
    return *app::BusinessUser::fromJson({{"id", 1}, {"role", {{"slug", role}}}, {"permissions", perms}});
}

QStringList slugsOf(const QList<app::ModuleMenuItem>& items) {
    QStringList out;
    for (const auto& i : items) out << i.moduleSlug;
    return out;
}

}  // namespace

class TestModuleRegistry : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        ModuleRegistry::instance().initialize();
        ModuleRegistry::instance().initialize();  // once only
    }
    void menuEntries_data();
    void menuEntries();
    void cardsByPriority();
};

void TestModuleRegistry::menuEntries_data() {
    QTest::addColumn<QStringList>("installedSlugs");
    QTest::addColumn<QString>("role");  // empty: no member
    QTest::addColumn<QStringList>("permissions");
    QTest::addColumn<QStringList>("expected");
    const QStringList all{"custom_orders", "reminders", "sales_and_leads_tracking"};
    const QStringList registered{"sales_and_leads_tracking", "reminders", "custom_orders"};
    QTest::newRow("no member sees every installed") << all << "" << QStringList() << registered;
    QTest::newRow("manager") << all << "manager" << QStringList() << registered;
    QTest::newRow("director: reminders only") << all << "director" << QStringList() << QStringList{"reminders"};
    QTest::newRow("sales with one permission")
        << all << "sales" << QStringList{"can_manage_custom_orders"} << QStringList{"custom_orders"};
    QTest::newRow("not installed") << QStringList{"reminders"} << "manager" << QStringList() << QStringList{"reminders"};
    QTest::newRow("nothing installed") << QStringList() << "" << QStringList() << QStringList();
}

void TestModuleRegistry::menuEntries() {
    QFETCH(QStringList, installedSlugs);
    QFETCH(QString, role);
    QFETCH(QStringList, permissions);
    QFETCH(QStringList, expected);
    const auto& registry = ModuleRegistry::instance();
    QCOMPARE(registry.menuItems().size(), 3);
    if (role.isEmpty()) {
        QCOMPARE(slugsOf(registry.getMenuItemsForModules(installed(installedSlugs), nullptr)), expected);
    } else {
        const auto m = member(role.toUtf8().constData(), permissions);
        QCOMPARE(slugsOf(registry.getMenuItemsForModules(installed(installedSlugs), &m)), expected);
    }
}

void TestModuleRegistry::cardsByPriority() {
    const auto cards = ModuleRegistry::instance().getDashboardWidgetsForModules(
        installed({"sales_and_leads_tracking", "custom_orders", "reminders"}));
    QStringList order;
    for (const auto& c : cards) order << c.moduleSlug;
    QCOMPARE(order, (QStringList{"reminders", "custom_orders", "sales_and_leads_tracking"}));
    const auto titled = ModuleRegistry::instance().menuItems();
    QCOMPARE(titled[0].title(nullptr), QStringLiteral("Sales Leads"));
    QCOMPARE(titled[1].subtitle(nullptr), QStringLiteral("Manage business reminders"));
    QCOMPARE(titled[2].title(nullptr), QStringLiteral("Custom Orders"));
}

TAVU_TEST_MAIN(TestModuleRegistry)
}  // namespace test_module_registry

#include "test_module_registry.moc"
