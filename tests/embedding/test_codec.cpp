/*
 * Turns values, method calls and reply envelopes into bytes and back, and feeds the decoder
 * damaged bytes that it has to refuse. A table of values drives the round trip, while the other
 * tests build or cut buffers by hand. Refused values and calls come back as an empty optional; a
 * reply envelope reports unreadable bytes through its kind and error code instead.
 */
#include "embedding/standard_codec.h"

#include "support/qtest_kit.h"

#include <limits>
#include <QObject>
#include <QString>
#include <QStringLiteral>

using namespace embedding;
// Lets QTest keep an EncodableValue in a data column and QFETCH take it out again. It stands
// outside the test namespace because it specialises a Qt template of the global namespace.
Q_DECLARE_METATYPE(embedding::EncodableValue)

namespace test_codec {

class TestCodec : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void sizesAcrossTheirBoundaries();
    void truncatedBuffersNeverDecode();
    void corruptedBuffersAreRefused();
    void methodCallsAndEnvelopes();
};

void TestCodec::roundTrip_data() {
    QTest::addColumn<EncodableValue>("value");
    QTest::newRow("null") << EncodableValue();
    QTest::newRow("true") << EncodableValue(true);
    QTest::newRow("false") << EncodableValue(false);
    QTest::newRow("int32 min") << EncodableValue(std::numeric_limits<int32_t>::min());
    QTest::newRow("int32 max") << EncodableValue(std::numeric_limits<int32_t>::max());
    QTest::newRow("int64 min") << EncodableValue(std::numeric_limits<int64_t>::min());
    QTest::newRow("int64 max") << EncodableValue(std::numeric_limits<int64_t>::max());
    QTest::newRow("float64") << EncodableValue(-1234.5678);
    // The smallest positive double turns into zero if the value passes through a narrower type on
    // the way.
    QTest::newRow("float64 tiny") << EncodableValue(std::numeric_limits<double>::denorm_min());
    QTest::newRow("empty text") << EncodableValue(std::string());
    // Mixes characters of two, three and four UTF-8 bytes, so a size counted in characters instead
    // of bytes would cut the text short.
    QTest::newRow("non-ascii text") << EncodableValue("é日本 \xF0\x9F\x98\x80");
    QTest::newRow("bytes") << EncodableValue(std::vector<uint8_t>{0, 1, 254, 255});
    // The typed lists are kinds of their own, apart from EncodableList; the index check in
    // roundTrip catches one that comes back as a general list.
    QTest::newRow("int32 list") << EncodableValue(std::vector<int32_t>{INT32_MIN, -1, 0, INT32_MAX});
    QTest::newRow("int64 list") << EncodableValue(std::vector<int64_t>{INT64_MIN, 0, INT64_MAX});
    QTest::newRow("float64 list") << EncodableValue(std::vector<double>{0.5, -2.25, 1e300});
    QTest::newRow("empty list") << EncodableValue(EncodableList{});
    QTest::newRow("nested") << EncodableValue(EncodableList{
        EncodableValue(1), EncodableValue("two"),
        EncodableValue(EncodableList{EncodableValue(EncodableList{EncodableValue(3.0)})}),
        EncodableValue(EncodableMap{{EncodableValue("k"), EncodableValue(EncodableList{EncodableValue()})}})});
    // Keys may be null, a number, text or even a list. Both sevens have to survive as separate
    // entries, so key comparison must look at the type as well as the number.
    QTest::newRow("map with any keys") << EncodableValue(EncodableMap{
        {EncodableValue(), EncodableValue("null key")},
        {EncodableValue(int32_t(7)), EncodableValue(true)},
        {EncodableValue(int64_t(7)), EncodableValue(false)},  // a different key from int32 7
        {EncodableValue(EncodableList{EncodableValue(1)}), EncodableValue("list key")},
        {EncodableValue("ключ"), EncodableValue(EncodableMap{{EncodableValue("deep"), EncodableValue(1.5)}})}});
}

void TestCodec::roundTrip() {
    QFETCH(EncodableValue, value);
    const ByteBuffer bytes = StandardCodec::encode(value);
    auto back = StandardCodec::decode(bytes);
    QVERIFY(back.has_value());
    QVERIFY(*back == value);
    QCOMPARE(back->index(), value.index());  // int32 stays int32, int64 stays int64
}

void TestCodec::sizesAcrossTheirBoundaries() {
    // Lengths on both sides of the points where the size prefix changes its form. The corrupted
    // buffers below show 255 introducing a four-byte size, so 253 to 255 surround the marker
    // values, and 65535 to 65536 crosses what two bytes can hold.
    for (size_t n : {253u, 254u, 255u, 65535u, 65536u, 70000u}) {
        EncodableValue v(std::string(n, 'x'));
        auto back = StandardCodec::decode(StandardCodec::encode(v));
        QVERIFY2(back && *back == v, qPrintable(QString::number(n)));
    }
}

void TestCodec::truncatedBuffersNeverDecode() {
    // Each entry has parts that can be cut in the middle: doubles of eight bytes, a text too long
    // for a one-byte size, and a number beyond int32.
    EncodableValue v(EncodableMap{{EncodableValue("list"), EncodableValue(std::vector<double>{1, 2, 3})},
                                  {EncodableValue("text"), EncodableValue(std::string(300, 'y'))},
                                  {EncodableValue("n"), EncodableValue(int64_t(1) << 40)}});
    const ByteBuffer bytes = StandardCodec::encode(v);
    // Tries each proper prefix, from no bytes to one short of the end. The remaining bytes are
    // still in memory behind the cut, so a decoder that read past the given size would succeed and
    // be caught here.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        QVERIFY2(!StandardCodec::decode(bytes.data(), cut), qPrintable(QString("cut at %1").arg(cut)));
    // A trailing byte is corruption too.
    ByteBuffer longer = bytes;
    longer.push_back(0);
    QVERIFY(!StandardCodec::decode(longer));
}

void TestCodec::corruptedBuffersAreRefused() {
    // Sizes have to be checked against the bytes left before space is set aside for them. The text
    // claims 0x7fffffff bytes, lowest byte first, and has one; the int32 list claims three values
    // and has bytes for one.
    const std::vector<ByteBuffer> bad = {
        {99},                          // unknown type
        {7, 255, 0xff, 0xff, 0xff, 0x7f, 'a'},  // text claims 2 GB
        {12, 255, 0xff, 0xff, 0xff, 0xff},      // list claims 4 billion entries
        {9, 3, 1, 0, 0, 0},            // int32 list short of its values
        {13, 1, 0},                    // map with a key and no value
    };
    for (const auto& b : bad) QVERIFY(!StandardCodec::decode(b));

    // Deep nesting is refused instead of exhausting the stack.
    ByteBuffer deep;
    // Each pass opens a list with one entry, giving 100000 levels in 200000 bytes. The closing 0
    // is a complete value, so depth is the reason left for refusing the buffer.
    for (int i = 0; i < 100000; ++i) { deep.push_back(12); deep.push_back(1); }
    deep.push_back(0);
    QVERIFY(!StandardCodec::decode(deep));
}

void TestCodec::methodCallsAndEnvelopes() {
    MethodCall call{"play", EncodableValue(EncodableMap{{EncodableValue("asset"), EncodableValue("audio/info.mp3")}})};
    auto back = StandardCodec::decodeMethodCall(StandardCodec::encodeMethodCall(call));
    QVERIFY(back);
    QCOMPARE(QString::fromStdString(back->method), QStringLiteral("play"));
    QVERIFY(back->arguments == call.arguments);
    QVERIFY(!StandardCodec::decodeMethodCall(StandardCodec::encode(EncodableValue(5))));  // name not text

    auto ok = StandardCodec::decodeEnvelope(StandardCodec::encodeSuccess(EncodableValue(42)));
    QCOMPARE(ok.kind, Envelope::Kind::Success);
    QVERIFY(ok.value == EncodableValue(42));

    auto err = StandardCodec::decodeEnvelope(StandardCodec::encodeError("denied", std::string("No"), EncodableValue(1)));
    QCOMPARE(err.kind, Envelope::Kind::Error);
    QCOMPARE(QString::fromStdString(err.error.code), QStringLiteral("denied"));
    QCOMPARE(QString::fromStdString(*err.error.message), QStringLiteral("No"));
    QVERIFY(err.error.details == EncodableValue(1));

    // An empty reply is how "not implemented" travels, so it must not count as malformed.
    QCOMPARE(StandardCodec::decodeEnvelope({}).kind, Envelope::Kind::NotImplemented);
    // 99 is the unknown type from the corrupted buffers. In a reply it becomes an Error with its
    // own code, so the caller still gets an envelope to handle.
    auto garbage = StandardCodec::decodeEnvelope({0, 99});
    QCOMPARE(garbage.kind, Envelope::Kind::Error);
    QCOMPARE(QString::fromStdString(garbage.error.code), QStringLiteral("malformed_reply"));
}

TAVU_TEST_GUILESS_MAIN(TestCodec)
}  // namespace test_codec

#include "test_codec.moc"
