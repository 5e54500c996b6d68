/*
 * Checks that the stored brightness choice, the running theme and the fonts agree, using real
 * widgets and preferences held in memory. Tests with a ThemeBuilder or a ThemeSwitch create their
 * preferences first, since the choice is read from them and written to them. A click on the switch
 * goes into the preferences and, while a builder lives, into the palette of the pages on screen.
 * The font database and the application's font belong to the process and outlast a test, so the
 * order of the slots matters: the test that wants no bundled family runs first, the one that loads
 * the real files last.
 */
#include "language/locale_controller.h"
#include "support/memory_preferences.h"
#include "support/temp_environment.h"
#include "theming/app_theme.h"
#include "theming/theme_builder.h"
#include "widgets/theme_switch.h"

#include "support/qtest_kit.h"
#include <fontconfig/fontconfig.h>
#include <QColor>
#include <QDir>
#include <QApplication>
#include <QFontInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QObject>
#include <QPalette>
#include <QPushButton>
#include <QString>
#include <QStringLiteral>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

namespace test_theme {

using namespace app;

namespace {
// A page in the style of the settings: title, field, buttons and the theme row.
QWidget* samplePage() {
    // The page has no parent, so the caller owns it; the layouts and widgets below end up under it
    // and go with it.
    auto page = new QWidget;
    page->setObjectName("samplePage");
    auto col = new QVBoxLayout(page);
    auto title = new QLabel(translation().appPreferences());
    QFont f = title->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    f.setBold(true);
    title->setFont(f);
    col->addWidget(title);
    auto row = new QHBoxLayout;
    row->addWidget(new QLabel(translation().dark()));
    row->addWidget(new ThemeSwitch);
    row->addWidget(new QLabel(translation().light()));
    row->addStretch();
    auto themeLabel = new QLabel(translation().theme());
    col->addWidget(themeLabel);
    col->addLayout(row);
    auto field = new QLineEdit;
    field->setPlaceholderText(translation().phoneNumber());
    col->addWidget(field);
    auto list = new QListWidget;
    // Twelve rows from 0 to 16.5 in steps of 1.5, so whole and fractional quantities both appear.
    for (int i = 0; i < 12; ++i) list->addItem(translation().quantityLeft(i * 1.5));
    col->addWidget(list, 1);
    auto buttons = new QHBoxLayout;
    buttons->addWidget(new QPushButton(translation().cancel()));
    auto save = new QPushButton(translation().save());
    save->setProperty("primary", true);
    buttons->addWidget(save);
    col->addLayout(buttons);
    page->resize(380, 480);
    return page;
}
}  // namespace

class TestTheme : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // First: it needs a font database that holds no Poppins yet.
    void assumedFamilyGivesWayWhenTheFilesHoldNone();
    void startsWithTheStoredChoice_data();
    void startsWithTheStoredChoice();
    void switchChangesEveryOpenPageAndStores();
    void switchWithoutBuilderOnlyStores();
    void fontsAndScreenshots();
};

void TestTheme::startsWithTheStoredChoice_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("light");
    QTest::newRow("nothing stored") << QVariant() << true;
    QTest::newRow("light") << QVariant("light") << true;
    QTest::newRow("dark") << QVariant("dark") << false;
    // The match is exact: a stored "Light" is not "light" and reads as dark, whereas an absent
    // value reads as light.
    QTest::newRow("capital letter") << QVariant("Light") << false;
}

void TestTheme::startsWithTheStoredChoice() {
    QFETCH(QVariant, stored);
    QFETCH(bool, light);
    testsupport::MemoryPreferences prefs;
    // An invalid variant means no entry at all, so the key is left out rather than stored empty.
    if (stored.isValid()) prefs.values.insert("brightness_preference", stored);
    QList<Brightness> built;
    ThemeBuilder builder([&](Brightness b) { built << b; });
    const Brightness expected = light ? Brightness::Light : Brightness::Dark;
    QCOMPARE(builder.brightness(), expected);
    // The first build already uses the stored choice.
    QCOMPARE(built, QList<Brightness>{expected});
    // of() hands out the builder that is alive now; the switch made after it, with no argument,
    // shows the same choice.
    QCOMPARE(ThemeBuilder::of(), &builder);
    ThemeSwitch sw;
    QCOMPARE(sw.isChecked(), light);
}

void TestTheme::switchChangesEveryOpenPageAndStores() {
    testsupport::MemoryPreferences prefs;
    ThemeBuilder builder;  // applies to the whole application
    std::unique_ptr<QWidget> open(samplePage());
    open->show();
    const QColor lightWindow = open->palette().color(QPalette::Window);
    auto* sw = open->findChild<ThemeSwitch*>();
    QVERIFY(sw->isChecked());

    QTest::mouseClick(sw, Qt::LeftButton);
    QVERIFY(!sw->isChecked());
    QCOMPARE(builder.brightness(), Brightness::Dark);
    QCOMPARE(prefs.values.value("brightness_preference").toString(), QStringLiteral("dark"));
    // The page was shown before the click, so its palette has to follow; the next check rules out
    // that both themes share one window colour.
    QCOMPARE(open->palette().color(QPalette::Window), AppTheme::palette(Brightness::Dark).color(QPalette::Window));
    QVERIFY(open->palette().color(QPalette::Window) != lightWindow);

    // The next start reads the stored choice.
    ThemeBuilder next([](Brightness) {});
    QCOMPARE(next.brightness(), Brightness::Dark);
}

void TestTheme::switchWithoutBuilderOnlyStores() {
    testsupport::MemoryPreferences prefs;
    QVERIFY(!ThemeBuilder::of());
    ThemeSwitch sw;
    // With no builder the switch is off although nothing is stored. The click writes "light" and
    // the switch still stays off: storing works alone, showing the choice needs a builder.
    QVERIFY(!sw.isChecked());
    QTest::mouseClick(&sw, Qt::LeftButton);
    QVERIFY(!sw.isChecked());
    QCOMPARE(prefs.values.value("brightness_preference").toString(), QStringLiteral("light"));
}

void TestTheme::assumedFamilyGivesWayWhenTheFilesHoldNone() {
    // A start whose first page draws no text takes the bundled family
    // unread; the fonts read after the frame hold no such family.
    QTemporaryDir assets;
    QVERIFY(QDir(assets.path()).mkpath("fonts"));
    QFile bad(assets.path() + "/fonts/Poppins-Regular.ttf");
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // Only the file's name speaks of the family. That is enough for assumeBundledFamily, while
    // registerFonts needs a font it can read and falls back to the system's family.
    bad.write("not a font");
    bad.close();
    QFont start = QApplication::font();
    start.setFamilies({QStringLiteral("Poppins")});
    QApplication::setFont(start);

    AppTheme::assumeBundledFamily(assets.path());
    QCOMPARE(AppTheme::fontFamily(), QStringLiteral("Poppins"));
    AppTheme::prepareFonts(assets.path());
    const QString system = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    QCOMPARE(AppTheme::registerFonts(assets.path()), system);
    QCOMPARE(AppTheme::fontFamily(), system);
    // The whole interface moves to the family that exists.
    QCOMPARE(QApplication::font().families().value(0), system);

    // Without the files nothing is assumed.
    QTemporaryDir empty;
    AppTheme::assumeBundledFamily(empty.path());
    QCOMPARE(AppTheme::fontFamily(), system);
}

void TestTheme::fontsAndScreenshots() {
    testsupport::MemoryPreferences prefs;
    const QString assets = testsupport::builtAssetsDir();
    const QString family = AppTheme::registerFonts(assets);
    // Fonts the font configuration already holds (the host hands it the
    // bundled ones at start) are not read a second time.
    const auto held = [] {
        // A null configuration means fontconfig's current one. The set is null while no
        // application fonts were added, which counts as 0.
        FcFontSet* set = FcConfigGetFonts(nullptr, FcSetApplication);
        return set ? set->nfont : 0;
    };
    const int once = held();
    AppTheme::registerFonts(assets);
    QCOMPARE(held(), once);
    // A build without the bundled files still passes: the system's family is expected then.
    if (QDir(assets + "/fonts").entryList({"Poppins-*.ttf"}).isEmpty())
        QCOMPARE(family, QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    else
        QCOMPARE(family, QStringLiteral("Poppins"));
    QCOMPARE(AppTheme::brandGreen().rgba(), 0xFF00AD30u);

    ThemeBuilder builder;
    std::unique_ptr<QWidget> page(samplePage());
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    builder.makeLight();
    QVERIFY(page->grab().save(testsupport::screenshotPath("theme_light")));
    builder.makeDark();
    QVERIFY(page->grab().save(testsupport::screenshotPath("theme_dark")));
}

TAVU_TEST_MAIN(TestTheme)
}  // namespace test_theme

#include "test_theme.moc"
