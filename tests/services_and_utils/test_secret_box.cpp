#include "services_and_utils/secret_box.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"
#include <QFile>
#include <QObject>
#include <QString>

namespace test_secret_box {

using app::SecretBox;

class TestSecretBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTripAndNoClearText();
    void refusesForeignAndTamperedValues();
    void keyFileIsOwnerOnly();
};

void TestSecretBox::roundTripAndNoClearText() {
    testsupport::TempEnvironment env;
    const QString token = "1|abcdefSECRETtoken";
    auto sealed = SecretBox::protect(token);
    QVERIFY(sealed);
    QVERIFY(SecretBox::isProtected(*sealed));
    QVERIFY(!sealed->contains("SECRET"));
    QCOMPARE(SecretBox::unprotect(*sealed).value_or(""), token);
    QVERIFY(SecretBox::protect(token) != sealed);  // a fresh nonce every time
}

void TestSecretBox::refusesForeignAndTamperedValues() {
    testsupport::TempEnvironment env;
    auto sealed = *SecretBox::protect("value");
    QVERIFY(!SecretBox::unprotect("value"));  // plain, not protected
    QString tampered = sealed;
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
    QVERIFY(!SecretBox::unprotect(tampered));
    QVERIFY(!SecretBox::unprotect(QString(SecretBox::kPrefix) + "short"));

    // Another user's home (another key) cannot open it.
    testsupport::TempEnvironment other;
    QVERIFY(!SecretBox::unprotect(sealed));
}

void TestSecretBox::keyFileIsOwnerOnly() {
    testsupport::TempEnvironment env;
    QVERIFY(SecretBox::protect("x"));
    const auto perms = QFile::permissions(SecretBox::keyFilePath());
    QVERIFY(perms & QFile::ReadOwner);
    QVERIFY(!(perms & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)));
    // A key file others can read is not trusted.
    QFile::setPermissions(SecretBox::keyFilePath(), perms | QFile::ReadOther);
    QVERIFY(!SecretBox::protect("x"));
}

TAVU_TEST_GUILESS_MAIN(TestSecretBox)
}  // namespace test_secret_box

#include "test_secret_box.moc"
