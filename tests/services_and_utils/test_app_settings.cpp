/*
 * Checks how settings are put together from three sources and how a web host is normalised. The
 * first slot loads the defaults, then writes a settings file, then sets environment variables, and
 * loads again to see which source wins. It works in a temporary environment, which has to exist
 * before the first load. The second slot needs neither file nor environment and sets the field
 * directly.
 */
#include "services_and_utils/support/app_paths.h"
#include "services_and_utils/support/app_settings.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"
#include <QObject>
#include <QSettings>
#include <QString>

namespace test_app_settings {

using app::AppSettings;

class TestAppSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void environmentOverFileOverDefault();
    void webHostForms_data();
    void webHostForms();
};

void TestAppSettings::environmentOverFileOverDefault() {
    testsupport::TempEnvironment env;
    const AppSettings defaults = AppSettings::load();
    QVERIFY(defaults.apiBaseUrl.startsWith("https://"));
    QVERIFY(defaults.apiBaseUrl.endsWith("/api/v1/"));
    QVERIFY(defaults.cloud.apiKey.isEmpty());  // no built-in key

    QVERIFY(app::AppPaths::ensure(app::AppPaths::configDir()));
    {
        // The inner block matters: QSettings writes its pending values when it is destroyed, so
        // the file is complete before load() reads it.
        QSettings file(AppSettings::filePath(), QSettings::IniFormat);
        file.setValue("api/base_url", "https://file.example/api/v1");  // no trailing "/"
        file.setValue("backend/web_host", "shop.example");
        file.setValue("cloud/project_id", "file-project");
        file.setValue("cloud/api_key", "file-key");
    }
    env.set("TAVU_CLOUD_API_KEY", "env-key");
    env.set("TAVU_WEB_HOST", "");  // empty counts as unset
    const AppSettings s = AppSettings::load();
    QCOMPARE(s.apiBaseUrl, QString("https://file.example/api/v1/"));
    QCOMPARE(s.webHost(), QString("shop.example"));
    QCOMPARE(s.cloud.projectId, QString("file-project"));
    // Set in both places, and the environment wins over "file-key".
    QCOMPARE(s.cloud.apiKey, QString("env-key"));
    // Set in neither place, so the default remains.
    QCOMPARE(s.cloud.documentsEndpoint, defaults.cloud.documentsEndpoint);

    env.set("TAVU_API_BASE_URL", "http://127.0.0.1:9/api/v1/");
    // load() returned a separate object; current() shows the new address only after this reload.
    AppSettings::reload();
    QCOMPARE(AppSettings::current().apiBaseUrl, QString("http://127.0.0.1:9/api/v1/"));
}

void TestAppSettings::webHostForms_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("url");
    QTest::newRow("bare host") << "shop.example" << "shop.example" << "https://shop.example/";
    QTest::newRow("with scheme and slash") << "https://shop.example/" << "shop.example" << "https://shop.example/";
    // The given http scheme and the port are kept, whereas a bare host gets https.
    QTest::newRow("loopback with port") << "http://127.0.0.1:8080" << "127.0.0.1:8080" << "http://127.0.0.1:8080/";
}

void TestAppSettings::webHostForms() {
    QFETCH(QString, setting);
    QFETCH(QString, host);
    QFETCH(QString, url);
    AppSettings s;
    s.webHostSetting = setting;
    QCOMPARE(s.webHost(), host);
    QCOMPARE(s.webHostUrl(), url);
}

TAVU_TEST_GUILESS_MAIN(TestAppSettings)
}  // namespace test_app_settings

#include "test_app_settings.moc"
