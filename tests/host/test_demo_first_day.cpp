// A shop's first day in the real program on the sample back end, as a new
// manager meets it from the README: the menu's own controls and search.

#include "host/host_window.h"
#include "sample_backend.h"
#include "support/demo_drive.h"

#include "support/qtest_kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace test_demo_first_day {

using namespace testsupport;

// The menu of the business's home, its search emptied.
QLineEdit* openMenu(QWidget& window) {
    QToolButton* menu = homeBarItem(window, "Menu");
    if (!menu) return stuck(window, "the menu item"), nullptr;
    QTest::mouseClick(menu, Qt::LeftButton);
    QLineEdit* search = nullptr;
    if (!waitUntil([&] { return (search = shown<QLineEdit>(window, "menuSearch")) != nullptr; }))
        return stuck(window, "the menu"), nullptr;
    search->clear();
    return search;
}

class TestDemoFirstDay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Receipt copies: each "+" adds a copy for this device, and the menu
    // says so at once; the search finds Connected Devices by its title.
    void menuCopiesAndSearch() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_first_day_menu");
        SampleDemo demo;
        QVERIFY(demo.start());
        QVERIFY(demo.openHome(QStringLiteral("Sample Shop"), "managerView"));
        QVERIFY(openMenu(demo.window));
        QPushButton* plus = nullptr;
        QVERIFY(waitUntil([&] { return (plus = shown<QPushButton>(demo.window, "copiesPlus")) != nullptr; }));
        for (const QString& want : {QStringLiteral("1"), QStringLiteral("2")}) {
            tapInView(shown(demo.window, "copiesPlus"));
            QVERIFY2(waitUntil([&] {
                         auto v = shown<QLabel>(demo.window, "copiesValue");
                         return v && v->text() == want;
                     }) || stuck(demo.window, "the copies"),
                     qPrintable(want));
        }
        QLabel* subtitle = shown<QLabel>(demo.window, "copiesSubtitle");
        QVERIFY(subtitle);
        QVERIFY2(subtitle->text().startsWith(QStringLiteral("This device prints 2 copies")), qPrintable(subtitle->text()));

        // The search finds a tile by the words it shows.
        QLineEdit* search = shown<QLineEdit>(demo.window, "menuSearch");
        QVERIFY(search);
        tapInView(search);
        QTest::keyClicks(search, "Connected Devices");
        QWidget* tile = nullptr;
        QVERIFY(waitUntil([&] { return (tile = shown(demo.window, "menuTile_connectedDevices")) != nullptr; }) ||
                stuck(demo.window, "the searched tile"));
        tapInView(tile);
        QVERIFY(waitUntil([&] { return shown(demo.window, "connectedDevicesListView") != nullptr; }) ||
                stuck(demo.window, "Connected Devices"));
    }
};

TAVU_TEST_MAIN(TestDemoFirstDay)

}  // namespace test_demo_first_day

#include "test_demo_first_day.moc"
