/*
 * Checks that sealed text can be opened again by the key that sealed it and by no other tried
 * here, and that the key file is refused when its state is wrong. Each test starts with its own
 * TempEnvironment, which gives it a separate key. protect() leaves a key file behind, and the file
 * tests rely on that before they change its mode, length or kind.
 */
#include "services_and_utils/support/secret_box.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"
#include <QDir>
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
    void keyFileCheck_data();
    void keyFileCheck();
};

void TestSecretBox::roundTripAndNoClearText() {
    testsupport::TempEnvironment env;
    const QString token = "1|abcdefSECRETtoken";
    auto sealed = SecretBox::protect(token);
    QVERIFY(sealed);
    QVERIFY(SecretBox::isProtected(*sealed));
    QVERIFY(!sealed->contains("SECRET"));
    QCOMPARE(SecretBox::unprotect(*sealed).value_or(""), token);
    // Sealing the same text twice must differ, so equal secrets cannot be recognised by comparing
    // the stored values.
    QVERIFY(SecretBox::protect(token) != sealed);  // a fresh nonce every time
}

void TestSecretBox::refusesForeignAndTamperedValues() {
    testsupport::TempEnvironment env;
    auto sealed = *SecretBox::protect("value");
    QVERIFY(!SecretBox::unprotect("value"));  // plain, not protected
    QString tampered = sealed;
    // Swaps one character near the end for another letter: an 'A' becomes 'B' and anything else
    // becomes 'A', so the text is sure to change.
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
    QVERIFY(!SecretBox::unprotect(tampered));
    // The right prefix with too little behind it must be refused, not read past its end.
    QVERIFY(!SecretBox::unprotect(QString(SecretBox::kPrefix) + "short"));

    // Another user's home (another key) cannot open it.
    testsupport::TempEnvironment other;
    QVERIFY(!SecretBox::unprotect(sealed));
}

void TestSecretBox::keyFileIsOwnerOnly() {
    testsupport::TempEnvironment env;
    // Called for its side effect: it makes the key file whose permissions are read next.
    QVERIFY(SecretBox::protect("x"));
    const auto perms = QFile::permissions(SecretBox::keyFilePath());
    QVERIFY(perms & QFile::ReadOwner);
    QVERIFY(!(perms & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)));
    // A key file others can read is not trusted.
    QFile::setPermissions(SecretBox::keyFilePath(), perms | QFile::ReadOther);
    QVERIFY(!SecretBox::protect("x"));
}

void TestSecretBox::keyFileCheck_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("says");  // empty: usable
    QTest::newRow("absent") << "absent" << "";
    QTest::newRow("owner only") << "0600" << "";
    QTest::newRow("readable by others") << "0644" << "can be read by other users (mode 0644)";
    QTest::newRow("readable by the group") << "0640" << "can be read by other users (mode 0640)";
    QTest::newRow("cut short") << "short" << "is damaged (16 bytes instead of 32)";
    QTest::newRow("a folder") << "folder" << "is not a plain file";
}

// The start-up's check: a key that others may read, or that is damaged, is
// named with what is wrong; the file itself is left alone.
void TestSecretBox::keyFileCheck() {
    QFETCH(QString, state);
    QFETCH(QString, says);
    testsupport::TempEnvironment env;
    const QString key = SecretBox::keyFilePath();
    // Sealing something creates the key file that the later steps spoil. In the "absent" row there
    // is none, and that must pass the check.
    if (state != "absent") QVERIFY(SecretBox::protect("x"));
    QByteArray bytes;
    if (QFile f(key); f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    if (state == "0644") QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (state == "0640") QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    if (state == "short") {
        QFile f(key);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Keeps 16 of the 32 bytes, matching the numbers in the expected message. "bytes" is cut
        // as well, since it is what the file should still hold after the check.
        f.write(bytes.left(16));
        bytes = bytes.left(16);
    }
    if (state == "folder") {
        QFile::remove(key);
        QVERIFY(QDir().mkpath(key));
    }
    QString error;
    QCOMPARE(SecretBox::checkKeyFile(&error), says.isEmpty());
    if (says.isEmpty()) return;
    QVERIFY2(error.contains(key) && error.contains(says), qPrintable(error));
    // Shows that the check did not repair or replace the file. A folder has no content to read, so
    // that row is left out.
    if (state != "folder") {
        QFile f(key);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
    }
}

TAVU_TEST_GUILESS_MAIN(TestSecretBox)
}  // namespace test_secret_box

#include "test_secret_box.moc"
