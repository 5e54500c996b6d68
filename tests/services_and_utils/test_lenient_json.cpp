/*
 * Checks how loosely typed JSON values are read as bool, integer, double and text, and how date
 * text is read under a changing time zone. The table tests parse a row's JSON and hand that one
 * value to several readers, so a row records where the readers disagree as well as where they
 * agree. Two further tests cover lookups by key, including on values that are no object, and
 * dates. A value that cannot be read gives zero, false or empty text in the tables, while the opt
 * lookups report it as absent.
 */
#include "services_and_utils/lenient_json.h"
#include "services_and_utils/record_reader.h"

#include "support/qtest_kit.h"
#include "support/zone_scope.h"

#include <nlohmann/json.hpp>
#include <QObject>
#include <QString>

#include <ctime>
#include <limits>

namespace test_lenient_json {

using Json = nlohmann::ordered_json;

// QTest runs the private slots and pairs a test with its rows by name, so readers_data() feeds
// readers(). Renaming one without the other leaves the test without data.
class TestLenientJson : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readers_data();
    void readers();
    void numberReaders_data();
    void numberReaders();
    void lookupsOnNonObjects();
    void datesFollowTheZone();
};

void TestLenientJson::readers_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("asBool");
    QTest::addColumn<qlonglong>("asInt");
    QTest::addColumn<double>("asDouble");
    QTest::addColumn<QString>("asText");
    // A JSON true counts as true but not as the number 1: both number readers give 0.
    QTest::newRow("true") << "true" << true << 0LL << 0.0 << "true";
    QTest::newRow("int 1") << "1" << true << 1LL << 1.0 << "1";
    QTest::newRow("int 2") << "2" << false << 2LL << 2.0 << "2";
    // Text matches true in any case and also "1", yet the row for "yes" gives false.
    QTest::newRow("text TRUE") << "\"TRUE\"" << true << 0LL << 0.0 << "TRUE";
    QTest::newRow("text 1") << "\"1\"" << true << 1LL << 1.0 << "1";
    QTest::newRow("text yes") << "\"yes\"" << false << 0LL << 0.0 << "yes";
    QTest::newRow("null") << "null" << false << 0LL << 0.0 << "";
    QTest::newRow("real 2.5") << "2.5" << false << 2LL << 2.5 << "2.5";
    QTest::newRow("real -2.9") << "-2.9" << false << -2LL << -2.9 << "-2.9";
    // The text reader keeps the decimal of a whole real, "1500.0", while the integer reader gives
    // 1500.
    QTest::newRow("whole real") << "1500.0" << false << 1500LL << 1500.0 << "1500.0";
    QTest::newRow("text 12.5") << "\"12.5\"" << false << 0LL << 12.5 << "12.5";
    // Number readers ignore the spaces around 42; the text reader hands them back unchanged.
    QTest::newRow("text with spaces") << "\" 42 \"" << false << 42LL << 42.0 << " 42 ";
    QTest::newRow("list") << "[1]" << false << 0LL << 0.0 << "";
}

// The one table every number of the system is read by.
void TestLenientJson::numberReaders_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<qlonglong>("asInt");
    QTest::addColumn<double>("asDouble");
    // Hex belongs to the integer reader alone: 0x1A is 1*16 + 10 = 26, while the double reader
    // gives 0.
    QTest::newRow("hex") << "\"0x1A\"" << 26LL << 0.0;
    QTest::newRow("hex upper X, plus") << "\"+0XfF\"" << 255LL << 0.0;
    QTest::newRow("negative hex") << "\"-0x1A\"" << -26LL << 0.0;
    QTest::newRow("hex, nothing after") << "\"0x\"" << 0LL << 0.0;
    QTest::newRow("hex, bad digit") << "\"0x1G\"" << 0LL << 0.0;
    // Seventeen hex digits make 2^64, one more than 64 bits can hold, so the result is 0 and not a
    // wrapped value.
    QTest::newRow("hex past 64 bits") << "\"0x10000000000000000\"" << 0LL << 0.0;
    // The magnitude 2^63 does not fit a positive int64_t, so the sign has to be taken into account
    // before the range is judged.
    QTest::newRow("hex smallest") << "\"-0x8000000000000000\"" << qlonglong(std::numeric_limits<int64_t>::min()) << 0.0;
    QTest::newRow("leading zero is base 10") << "\"010\"" << 10LL << 10.0;
    QTest::newRow("binary is not read") << "\"0b1\"" << 0LL << 0.0;
    QTest::newRow("spaces") << "\" 42 \"" << 42LL << 42.0;
    QTest::newRow("text -7") << "\"-7\"" << -7LL << -7.0;
    // A JSON real is cut toward zero, 7.99 to 7 and -3.9 to -3. The same digits as text give the
    // integer reader 0, because that text is not a whole number.
    QTest::newRow("real 7.99") << "7.99" << 7LL << 7.99;
    QTest::newRow("real -3.9") << "-3.9" << -3LL << -3.9;
    QTest::newRow("text 7.99") << "\"7.99\"" << 0LL << 7.99;
    QTest::newRow("true") << "true" << 0LL << 0.0;
    QTest::newRow("1e3") << "\"1e3\"" << 0LL << 1000.0;
    QTest::newRow("2.5 in spaces") << "\" 2.5 \"" << 0LL << 2.5;
    QTest::newRow("12.50") << "\"12.50\"" << 0LL << 12.5;
    QTest::newRow("inf") << "\"inf\"" << 0LL << 0.0;
    QTest::newRow("nan") << "\"nan\"" << 0LL << 0.0;
    QTest::newRow("letters") << "\"abc\"" << 0LL << 0.0;
    QTest::newRow("empty") << "\"\"" << 0LL << 0.0;
    QTest::newRow("list") << "[1, 2]" << 0LL << 0.0;
    QTest::newRow("object") << "{\"a\":1}" << 0LL << 0.0;
    QTest::newRow("null") << "null" << 0LL << 0.0;
    QTest::newRow("whole 7") << "7" << 7LL << 7.0;
}

void TestLenientJson::numberReaders() {
    QFETCH(QString, json);
    QFETCH(qlonglong, asInt);
    QFETCH(double, asDouble);
    const Json v = Json::parse(json.toStdString());
    QCOMPARE(qlonglong(lenient::toInt(v)), asInt);
    // QCOMPARE allows doubles a tiny relative difference, which leaves no tolerance around an
    // expected 0.0.
    QCOMPARE(lenient::toDouble(v), asDouble);
}

void TestLenientJson::readers() {
    QFETCH(QString, json);
    QFETCH(bool, asBool);
    QFETCH(qlonglong, asInt);
    QFETCH(double, asDouble);
    QFETCH(QString, asText);
    const Json v = Json::parse(json.toStdString());
    QCOMPARE(lenient::toBool(v), asBool);
    QCOMPARE(qlonglong(lenient::toInt(v)), asInt);
    QCOMPARE(lenient::toDouble(v), asDouble);
    QCOMPARE(lenient::toText(v), asText);
}

void TestLenientJson::lookupsOnNonObjects() {
    const Json o = {{"id", "17"}, {"price", 2500}, {"active", 1}};
    QCOMPARE(lenient::intAt(o, "id"), int64_t(17));
    QCOMPARE(lenient::doubleAt(o, "price"), 2500.0);
    QVERIFY(lenient::boolAt(o, "active"));
    QVERIFY(!lenient::optIntAt(o, "missing"));
    QVERIFY(!lenient::optIntAt(Json::array(), "id"));
    // Unreadable text is absent here, where toInt() would give 0; callers that must tell the two
    // apart need the opt form.
    QVERIFY(!lenient::optInt(Json("abc")));
}

// Readings are remembered for a moment; a change of zone must still show at once.
void TestLenientJson::datesFollowTheZone() {
    // Reads the same text twice within one zone and gives its UTC hour, or -1 when a reading fails
    // or the two differ. The scope object ends with the call, so each call sets its own zone.
    const auto utcHourOf = [](const char* zone) {
        testsupport::ZoneScope inZone(zone);
        const auto dt = app::isoDateTime(QStringLiteral("2026-03-01 08:00:00"), false);
        const auto again = app::isoDateTime(QStringLiteral("2026-03-01 08:00:00"), false);
        return (dt && again && *dt == *again) ? dt->toUTC().time().hour() : -1;
    };
    QCOMPARE(utcHourOf("UTC"), 8);
    // Kampala is three hours ahead of UTC, so 08:00 there is 05:00 UTC. Going back to UTC
    // afterwards shows that neither zone's remembered reading leaks into the other.
    QCOMPARE(utcHourOf("Africa/Kampala"), 5);
    QCOMPARE(utcHourOf("UTC"), 8);
    const auto zoned = app::isoDateTime(QStringLiteral("2026-03-01T08:00:00Z"), true);
    QVERIFY(zoned && zoned->toUTC().time().hour() == 8);
    QVERIFY(!app::isoDateTime(QStringLiteral("not a date"), false));
}

TAVU_TEST_GUILESS_MAIN(TestLenientJson)
}  // namespace test_lenient_json

#include "test_lenient_json.moc"
