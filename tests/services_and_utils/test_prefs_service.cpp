/*
 * Tests the preference store through its static interface, against a real settings file. Each test
 * makes a TempEnvironment before it calls PrefsService::init, then writes, reads back, and often
 * closes and opens the store again to tell what is in memory from what reached the disk. Setters
 * take effect in memory at once and report the file's outcome later through a completion, which
 * completionOf waits for by running the event loop. The store is shared by the whole process, so
 * it is closed after each test. One test starts this same program again as a child to check a
 * write made just before exit.
 */
#include "services_and_utils/support/app_paths.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/support/secret_box.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QIODevice>
#include <QLatin1String>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QString>
#include <QVariant>

namespace test_prefs_service {

using app::PrefsService;

class TestPrefsService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls this after each test function and each data row, also after a failed one, so an
    // open store does not leak into the next. The test's local TempEnvironment has already gone
    // out of scope by then, so a test that needs its values on disk calls close() itself.
    void cleanup() { PrefsService::close(); }

    void misuseIsRefusedWithItsText_data();
    void misuseIsRefusedWithItsText();
    void firstStartReadsNoneAndTypedDefaults_data();
    void firstStartReadsNoneAndTypedDefaults();
    void writeIsSeenAtOnceAndSurvivesARestart();
    void tokenIsNeverInTheClearOnDisk();
    void writeSurvivesANormalExit();
    void damagedFileIsRefusedAndKept_data();
    void damagedFileIsRefusedAndKept();
    void eachWriteReportsItsOwnOutcome_data();
    void eachWriteReportsItsOwnOutcome();
};

namespace {

// The completion of one write, after the event loop has run it.
std::pair<bool, QString> completionOf(const std::function<void(PrefsService::Completion)>& write) {
    // The optional keeps "not completed yet" apart from "completed with a failure", which a plain
    // pair could not do.
    std::optional<std::pair<bool, QString>> result;
    write([&](bool ok, const QString& error) { result = {ok, error}; });
    // A write that never completes fails the test, whichever outcome it expects.
    if (!testsupport::waitUntil([&] { return result.has_value(); }, testsupport::kStateDeadlineMs, testsupport::DeferredDeletes::run)) {
        // qFail records the failure but does not leave the function, and QFAIL would return
        // without a value, so a result is made up here. Its false would pass for a refused write,
        // which is why the failure has to be recorded as well.
        QTest::qFail("the write never completed", __FILE__, __LINE__);
        return {false, QStringLiteral("no completion")};
    }
    return *result;
}

// A file that cannot be opened reads as empty, so a check that some text is absent also holds when
// there is no file. Pair it with a check for text that must be there.
QByteArray fileText() {
    QFile f(PrefsService::filePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A write of a text, number or flag, or a removal when the value is invalid.
void write(const QString& key, const QVariant& value, PrefsService::Completion done) {
    // The variant's exact type picks the setter. A plain int has type Int, not LongLong, and would
    // fall through to the removal, so number rows must build their value as qlonglong.
    switch (value.typeId()) {
    case QMetaType::QString: return PrefsService::setString(key, value.toString(), done);
    case QMetaType::LongLong: return PrefsService::setInt(key, value.toLongLong(), done);
    case QMetaType::Bool: return PrefsService::setBool(key, value.toBool(), done);
    default: return PrefsService::remove(key, done);
    }
}

// The type of "like" picks the getter, with bool as the default case. An absent value comes back
// as an invalid variant, which differs from a stored false, 0 or empty text.
QVariant readBack(const QString& key, const QVariant& like) {
    switch (like.typeId()) {
    case QMetaType::QString:
        if (auto v = PrefsService::getString(key)) return *v;
        return {};
    case QMetaType::LongLong:
        if (auto v = PrefsService::getInt(key)) return QVariant::fromValue<qlonglong>(*v);
        return {};
    default:
        if (auto v = PrefsService::getBool(key)) return *v;
        return {};
    }
}

// The file turned into a folder of the same name: no one can write it, not
// even the superuser the tests may run as.
struct BlockedFile {
    // Set before the constructor body runs, which needs it. The store's file should already exist
    // at this point, as the rename is what keeps its contents for unblock().
    QString path = PrefsService::filePath();
    BlockedFile() {
        QFile::rename(path, path + ".kept");
        QDir().mkdir(path);
    }
    // The folder must go first, since QFile::rename does not replace something that already has
    // the target name. There is no destructor to do this, so the test calls it before the next
    // write that should succeed.
    void unblock() {
        QDir().rmdir(path);
        QFile::rename(path + ".kept", path);
    }
};

}  // namespace

void TestPrefsService::misuseIsRefusedWithItsText_data() {
    QTest::addColumn<bool>("initialised");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("error");
    // The first row uses a listed key without init, the second an unlisted key with init, so each
    // row can fail for one reason.
    QTest::newRow("before init") << false << "play_sound"
                                 << "PrefsService not initialized. Call PrefsService.init() in main() before using.";
    QTest::newRow("key outside the list") << true << "volume"
                                          << "volume is not included in the PreferencesFilter allowlist";
}

void TestPrefsService::misuseIsRefusedWithItsText() {
    QFETCH(bool, initialised);
    QFETCH(QString, key);
    QFETCH(QString, error);
    testsupport::TempEnvironment env;
    if (initialised) QVERIFY(PrefsService::init());

    // ignoreMessage takes up one matching message and fails the test if it never comes. It is
    // therefore set again before each of the three calls, which shows that reading, writing and
    // removing each warn once with the same text, for example "PrefsService: volume is not
    // included in the PreferencesFilter allowlist".
    const QByteArray line = "PrefsService: " + error.toUtf8();
    QTest::ignoreMessage(QtWarningMsg, line.constData());
    QVERIFY(!PrefsService::getBool(key));

    QTest::ignoreMessage(QtWarningMsg, line.constData());
    // The refusal also has to arrive through the completion, or a caller waiting for it would
    // hang. The text there is the bare error, without the "PrefsService: " prefix of the log line.
    const auto [ok, text] = completionOf([&](auto done) { PrefsService::setBool(key, false, done); });
    QVERIFY(!ok);
    QCOMPARE(text, error);

    QTest::ignoreMessage(QtWarningMsg, line.constData());
    QVERIFY(!completionOf([&](auto done) { PrefsService::remove(key, done); }).first);
    if (initialised) QVERIFY(!fileText().contains(key.toUtf8()));
}

void TestPrefsService::firstStartReadsNoneAndTypedDefaults_data() {
    QTest::addColumn<QString>("key");
    // Numbers are given as qint64 and the rest as bool or text, to suit the conversion made in the
    // test. An invalid variant means that the ...OrDefault getter must return nothing either.
    QTest::addColumn<QVariant>("fallback");  // invalid: no fixed default
    QTest::newRow("play_sound") << "play_sound" << QVariant(true);
    QTest::newRow("play_scan_sound") << "play_scan_sound" << QVariant(true);
    QTest::newRow("brightness_preference") << "brightness_preference" << QVariant("light");
    QTest::newRow("languageCode") << "languageCode" << QVariant("en");
    QTest::newRow("show_print_confirmation_dialog") << "show_print_confirmation_dialog" << QVariant(true);
    QTest::newRow("show_order_confirmation_dialog") << "show_order_confirmation_dialog" << QVariant(true);
    QTest::newRow("disable_printing_on_device") << "disable_printing_on_device" << QVariant(false);
    QTest::newRow("receipt_text_size") << "receipt_text_size" << QVariant(qint64(2));
    QTest::newRow("selling_page_grid_columns") << "selling_page_grid_columns" << QVariant(qint64(3));
    QTest::newRow("products_page_use_grid_view") << "products_page_use_grid_view" << QVariant(false);
    QTest::newRow("products_page_grid_columns") << "products_page_grid_columns" << QVariant(qint64(4));
    QTest::newRow("show_barcode_text_field") << "show_barcode_text_field" << QVariant(true);
    QTest::newRow("receipt_copy_count") << "receipt_copy_count" << QVariant();
    QTest::newRow("latest_app_version") << "latest_app_version" << QVariant();
    QTest::newRow("server_access_token") << "server_access_token" << QVariant();
    QTest::newRow("laravel_user_data") << "laravel_user_data" << QVariant();
    QTest::newRow("eod_report_preferences") << "eod_report_preferences" << QVariant();
}

void TestPrefsService::firstStartReadsNoneAndTypedDefaults() {
    QFETCH(QString, key);
    QFETCH(QVariant, fallback);
    testsupport::TempEnvironment env;
    QVERIFY(PrefsService::init());
    QVERIFY(PrefsService::instance());
    // Pins the size of the list, so adding or removing a key means changing this number too.
    QCOMPARE(PrefsService::allowList().size(), 20);

    // begin() and end() come from separate calls, and the iterator is used after them, so
    // allowList() has to give the same lasting container each time.
    const auto entry = std::find_if(PrefsService::allowList().begin(), PrefsService::allowList().end(),
                                    [&](const auto& k) { return key == QLatin1String(k.name); });
    QVERIFY(entry != PrefsService::allowList().end());
    // The kind comes from the store's own list, so each key is read with its matching getter. The
    // plain getter must find nothing even where a default exists: receipt_text_size gives no value
    // from getInt but 2 from intOrDefault, and receipt_copy_count gives nothing from both.
    switch (entry->kind) {
    case PrefsService::Kind::boolean:
        QVERIFY(!PrefsService::getBool(key));
        QCOMPARE(PrefsService::boolOrDefault(key).has_value(), fallback.isValid());
        if (fallback.isValid()) QCOMPARE(*PrefsService::boolOrDefault(key), fallback.toBool());
        break;
    case PrefsService::Kind::integer:
        QVERIFY(!PrefsService::getInt(key));
        QCOMPARE(PrefsService::intOrDefault(key).has_value(), fallback.isValid());
        if (fallback.isValid()) QCOMPARE(*PrefsService::intOrDefault(key), fallback.toLongLong());
        // Read with the wrong kind: refused, not converted.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^PrefsService: " + key + " holds a integer"));
        QVERIFY(!PrefsService::getString(key));
        break;
    case PrefsService::Kind::text:
        QVERIFY(!PrefsService::getString(key));
        QCOMPARE(PrefsService::stringOrDefault(key).has_value(), fallback.isValid());
        if (fallback.isValid()) QCOMPARE(*PrefsService::stringOrDefault(key), fallback.toString());
        break;
    }
}

void TestPrefsService::damagedFileIsRefusedAndKept_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("usable");
    // A null QByteArray means that no file is written, while QByteArray("") in the next row means
    // a file of zero bytes. The test tells them apart with isNull(), so the two must not be
    // merged.
    QTest::newRow("missing (first start)") << QByteArray() << true;
    QTest::newRow("empty") << QByteArray("") << true;
    QTest::newRow("written by an earlier run") << QByteArray("[General]\nplay_sound=false\n") << true;
    // The play_sound line is the same valid one as in the row above. One stray line is enough to
    // refuse the whole file, so no part of it is taken over.
    QTest::newRow("a line that is no setting") << QByteArray("[General]\nplay_sound=false\nnot a setting\n") << false;
    QByteArray noise(2048, '\0');
    // A fixed start value gives the same bytes in each run, so a failure can be repeated. The
    // unsigned product wraps at 32 bits and the top byte is kept: from 41 the first x is
    // 2294464430, which gives the byte 0x88.
    quint32 x = 41;
    for (char& c : noise) c = char((x = x * 1103515245u + 12345u) >> 24);
    QTest::newRow("random bytes") << noise << false;
}

// A file the store cannot use is not taken for a first start: init refuses
// it, names it, and leaves every byte in place for a person to restore.
void TestPrefsService::damagedFileIsRefusedAndKept() {
    QFETCH(QByteArray, contents);
    QFETCH(bool, usable);
    testsupport::TempEnvironment env;
    // The file is planted before init has run, so the test makes the folder itself.
    QDir().mkpath(app::AppPaths::configDir());
    const bool missing = contents.isNull();
    if (!missing) {
        // The inner scope closes the file, which flushes its contents before init reads them.
        QFile f(PrefsService::filePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }
    // Taken after planting the file and before init, with hidden names included, so that the
    // comparison at the end shows anything init leaves in the folder.
    const QStringList before = QDir(app::AppPaths::configDir()).entryList(QDir::Files | QDir::Hidden);
    QString error;
    QCOMPARE(PrefsService::init(&error), usable);
    if (usable) {
        QVERIFY(error.isEmpty());
        // Being accepted is not enough: the value in the file must also be read. The false here
        // differs from the default of true, so it cannot come from the fallback.
        if (contents.contains("play_sound")) QCOMPARE(PrefsService::getBool("play_sound"), std::optional<bool>(false));
        return;
    }
    // A refused init must leave no instance behind, or later setters could write over the file
    // that is to be kept.
    QVERIFY(!PrefsService::instance());
    QVERIFY2(error.contains(PrefsService::filePath()) && error.contains("damaged"), qPrintable(error));
    QFile f(PrefsService::filePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), contents);
    // No copy or lock of the check is left behind.
    QCOMPARE(QDir(app::AppPaths::configDir()).entryList(QDir::Files | QDir::Hidden), before);
}

void TestPrefsService::writeIsSeenAtOnceAndSurvivesARestart() {
    testsupport::TempEnvironment env;
    QVERIFY(PrefsService::init());
    // Quotes, commas, backslashes and a non-ASCII letter all need care in an INI file; an unquoted
    // comma, for one, makes QSettings read a list. In this raw string \n is two characters, a
    // backslash and an n, and must come back as such.
    const QString user = R"({"id":7,"name":"Ama, \"Boss\" Kato","note":"line1\nline2 ü","tags":["a","b"]})";

    PrefsService::setBool("play_sound", false);
    PrefsService::setInt("receipt_copy_count", 3);
    PrefsService::setString("laravel_user_data", user);
    PrefsService::setInt("selling_page_grid_columns", 5);
    // Seen before any write reached the file.
    QCOMPARE(PrefsService::getBool("play_sound"), std::optional<bool>(false));
    QCOMPARE(PrefsService::getInt("receipt_copy_count"), std::optional<qint64>(3));
    // Removes a key whose write of 5 may still be pending. The later call must win, so the typed
    // default 3 shows through, not 5. The check after the restart makes sure that the 5 did not
    // reach the disk after all.
    PrefsService::remove("selling_page_grid_columns");
    QVERIFY(!PrefsService::getInt("selling_page_grid_columns"));
    QCOMPARE(*PrefsService::intOrDefault("selling_page_grid_columns"), 3);

    // The completion resolves once the value is on disk.
    const auto [ok, error] = completionOf([](auto done) { PrefsService::setString("languageCode", "sw", done); });
    QVERIFY2(ok, qPrintable(error));
    QVERIFY(fileText().contains("languageCode=sw"));
    // Qt's permission flags use one hex digit per class, so 0x0077 covers group (0x0070) and
    // others (0x0007). No bit may be set there, as the file holds user data and a token.
    QCOMPARE(QFile::permissions(PrefsService::filePath()) & 0x0077, QFileDevice::Permissions());

    // A write followed at once by closing (as at exit) is not lost.
    PrefsService::setString("selected_usb_printer", "TM-T20");
    // No completion is awaited and the event loop does not run in between, so close() itself has
    // to write out what is pending.
    PrefsService::close();
    QVERIFY(!PrefsService::instance());
    QVERIFY(PrefsService::init());
    QCOMPARE(PrefsService::getBool("play_sound"), std::optional<bool>(false));
    QCOMPARE(PrefsService::getInt("receipt_copy_count"), std::optional<qint64>(3));
    QCOMPARE(PrefsService::getString("laravel_user_data").value_or(""), user);
    QVERIFY(!PrefsService::getInt("selling_page_grid_columns"));
    QCOMPARE(PrefsService::getString("languageCode").value_or(""), QString("sw"));
    QCOMPARE(PrefsService::getString("selected_usb_printer").value_or(""), QString("TM-T20"));
}

void TestPrefsService::tokenIsNeverInTheClearOnDisk() {
    testsupport::TempEnvironment env;
    QVERIFY(PrefsService::init());
    const QString token = "42|SecretBearerValue";
    // Waits for the completion, so the file checks below look at the finished write.
    QVERIFY(completionOf([&](auto done) { PrefsService::setString("server_access_token", token, done); }).first);
    QCOMPARE(PrefsService::getString("server_access_token").value_or(""), token);

    QByteArray text = fileText();
    // Shows that the token's entry did reach the file, so that the absence checked below means
    // something.
    QVERIFY(text.contains("server_access_token="));
    QVERIFY(text.contains(app::SecretBox::kPrefix));
    // Looks for the letters after the bar, not the whole token, so a file that writes the bar
    // differently could not hide a match.
    QVERIFY(!text.contains("SecretBearerValue"));

    // Read back as clear text after a restart.
    PrefsService::close();
    QVERIFY(PrefsService::init());
    QCOMPARE(PrefsService::getString("server_access_token").value_or(""), token);
    // Closed before the file is edited directly, so the running store cannot write its own values
    // over the planted one.
    PrefsService::close();

    // A token in the clear (not written by this program) is not trusted and
    // does not stay on disk.
    {
        // QSettings writes out its changes when it is destroyed, so the braces make sure the
        // planted value is on disk before init reads it.
        QSettings raw(PrefsService::filePath(), QSettings::IniFormat);
        raw.setValue("server_access_token", "planted|ClearValue");
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^PrefsService: the stored access token"));
    // Unlike a damaged file, a token in the clear does not make init fail: the warning is given,
    // that one value is dropped and the store opens.
    QVERIFY(PrefsService::init());
    QVERIFY(!PrefsService::getString("server_access_token"));
    // The event loop has not run since init, so the clear value must have been removed from the
    // file right away and not by a write left for later.
    QVERIFY(!fileText().contains("ClearValue"));
}

void TestPrefsService::eachWriteReportsItsOwnOutcome_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("first");
    QTest::addColumn<QVariant>("refused");  // invalid: a removal
    // The two values of a row differ, so reading the key back tells which of the two writes is in
    // force.
    QTest::newRow("text") << "languageCode" << QVariant("sw") << QVariant("so");
    // Built as qlonglong because write() picks setInt by that exact type.
    QTest::newRow("number") << "receipt_copy_count" << QVariant::fromValue<qlonglong>(2)
                            << QVariant::fromValue<qlonglong>(5);
    QTest::newRow("flag") << "play_sound" << QVariant(false) << QVariant(true);
    QTest::newRow("removal") << "selected_usb_printer" << QVariant("TM-T20") << QVariant();
}

// A write the file refuses says so and leaves the value before it in force,
// in memory and on disk; the next write, once the file can be written, says
// it succeeded (no earlier failure sticks to it).
void TestPrefsService::eachWriteReportsItsOwnOutcome() {
    QFETCH(QString, key);
    QFETCH(QVariant, first);
    QFETCH(QVariant, refused);
    testsupport::TempEnvironment env;
    QVERIFY(PrefsService::init());
    // Waits until the first value is on disk, so the file exists for BlockedFile to set aside and
    // holds the value that must survive.
    QVERIFY(completionOf([&](auto done) { write(key, first, done); }).first);

    BlockedFile blocked;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^PrefsService: cannot write "));
    const auto [ok, error] = completionOf([&](auto done) { write(key, refused, done); });
    QVERIFY(!ok);
    QCOMPARE(error, "cannot write " + PrefsService::filePath());
    // A setter changes memory at once, so a refusal has to undo that. In the text row "so" is
    // refused and "sw" must be read again; in the removal row "TM-T20" must be back.
    QCOMPARE(readBack(key, first), first);

    blocked.unblock();
    // Uses another key on purpose: writing the same one would hide whether the first value was
    // still in force.
    const auto next = completionOf([](auto done) { PrefsService::setString("desktop_installer_url", "https://x", done); });
    QVERIFY2(next.first, qPrintable(next.second));
    QVERIFY(fileText().contains("desktop_installer_url="));
    // The restart reads from disk alone. It shows that the later, successful write did not carry
    // the refused value into the file along with its own.
    PrefsService::close();
    QVERIFY(PrefsService::init());
    QCOMPARE(readBack(key, first), first);
}

void TestPrefsService::writeSurvivesANormalExit() {
    testsupport::TempEnvironment env;
    QProcess child;
    // Copied after the TempEnvironment is made, so variables set by it reach the child too, and
    // parent and child can agree on the file.
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("TAVU_PREFS_CHILD", "1");
    child.setProcessEnvironment(e);
    child.start(QCoreApplication::applicationFilePath(), {"test_prefs_service"});
    // Also false when the child could not be started or runs past the deadline.
    QVERIFY(child.waitForFinished(testsupport::kProcessDeadlineMs));
    QCOMPARE(child.exitCode(), 0);
    // The parent opens the store after the child has ended, so the value it reads can have come
    // only through the file.
    QVERIFY(PrefsService::init());
    QCOMPARE(PrefsService::getString("languageCode").value_or(""), QString("rw"));
}

// The child writes and leaves at once, before its event loop ever ran the
// pending write.
int runPrefsServiceTests(int argc, char** argv) {
    // Must come before the tests are run: a child that ran the suite would reach the exit test and
    // start a child of its own.
    if (qEnvironmentVariableIsSet("TAVU_PREFS_CHILD")) {
        // The separate exit code makes a failed init show up in the parent's exit code check,
        // before it looks for the value.
        if (!PrefsService::init()) return 2;
        // Neither close() nor a completion follows, so saving this value is left to what the store
        // does when the program ends normally.
        PrefsService::setString("languageCode", "rw");
        return 0;
    }
    TestPrefsService test;
    return QTest::qExec(&test, argc, argv);
}
// The custom main lets runPrefsServiceTests choose between child and suite. The Core application
// is there in both cases, as the store's delayed writes need an event loop.
TAVU_TEST_CUSTOM_MAIN(TestPrefsService, testsupport::TestApplication::Core, &runPrefsServiceTests)

}  // namespace test_prefs_service

#include "test_prefs_service.moc"
