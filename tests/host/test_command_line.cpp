/*
 * Checks how raw command-line arguments become UTF-8 strings: well-formed text must come through
 * byte for byte, and malformed input must give an empty string. One slot runs a table of single
 * arguments, the other a whole argv.
 */
#include "host/command_line.h"

#include "support/qtest_kit.h"
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringLiteral>

namespace test_command_line {

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void argToUtf8_data();
    void argToUtf8();
    void programNameIsSkippedAndOrderKept();
};

// Qt Test pairs this table with argToUtf8 by name and runs that slot once per row; QFETCH there
// needs these column names and types.
void TestCommandLine::argToUtf8_data() {
    QTest::addColumn<QByteArray>("arg");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("ascii") << QByteArray("a") << QByteArray("a");
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
    QTest::newRow("accents and CJK") << QByteArray("é日本") << QByteArray("é日本");
    QTest::newRow("emoji") << QByteArray("\xF0\x9F\x98\x80") << QByteArray("\xF0\x9F\x98\x80");
    QTest::newRow("latin-1 bytes") << QByteArray("\xFF\xFE") << QByteArray("");
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QByteArray("");
    QTest::newRow("lone surrogate") << QByteArray("\xED\xA0\x80") << QByteArray("");
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QByteArray("");
    // The valid "ok" is not kept: one incomplete sequence empties the whole argument.
    QTest::newRow("cut sequence") << QByteArray("ok\xE6\x97") << QByteArray("");
}

void TestCommandLine::argToUtf8() {
    QFETCH(QByteArray, arg);
    QFETCH(QByteArray, expected);
    // The argument passes as a C string, so a row holding a NUL byte would be cut there.
    QCOMPARE(QByteArray::fromStdString(host::ArgToUtf8(arg.constData())), expected);
}

void TestCommandLine::programNameIsSkippedAndOrderKept() {
    char prog[] = "/usr/bin/tavu", a[] = "a", bad[] = "\xFF", c[] = "c";
    char* argv[] = {prog, a, bad, c, nullptr};
    auto args = host::CommandLineArgsUtf8(4, argv);
    QCOMPARE(args.size(), size_t(3));
    QCOMPARE(QString::fromStdString(args[0]), QStringLiteral("a"));
    // A malformed argument keeps its place as an empty string, so "c" stays at index 2.
    QVERIFY(args[1].empty());
    QCOMPARE(QString::fromStdString(args[2]), QStringLiteral("c"));
    char* only[] = {prog, nullptr};
    QVERIFY(host::CommandLineArgsUtf8(1, only).empty());
    QVERIFY(host::ArgToUtf8(nullptr).empty());
}

TAVU_TEST_GUILESS_MAIN(TestCommandLine)
}  // namespace test_command_line

#include "test_command_line.moc"
