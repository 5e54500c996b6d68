/*
 * Checks the helpers for phone numbers, texts, dates, loosely typed JSON values, links and
 * addresses. Most tests are tables: QtTest calls the slot with the _data ending first, then runs
 * the slot of the same name once for each row. Where one table serves several functions, a column
 * names the operation and the test picks the call by it. Clocks, time zones and the platform's
 * link launcher are replaced, so the results do not hang on the day, the place or the machine. The
 * last two tests wait for work that completes after the call has returned.
 */
#include "support/zone_scope.h"
#include "embedding/binary_messenger.h"
#include "embedding/channels.h"
#include "services_and_utils/support/date_service.h"
#include "services_and_utils/support/new_location_service.h"
#include "services_and_utils/support/platform_channels.h"
#include "services_and_utils/support/text_service.h"
#include "services_and_utils/support/utils.h"
#include "support/fake_channels.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringLiteral>
#include <QTime>

namespace test_helpers {

using namespace app;

namespace {
// Stands for an empty optional in the tables. It keeps "no value" apart from an empty text:
// preparing a blank phone number expects this mark, while removing the first letter of "0" expects
// "".
const QString kNull = QStringLiteral("<null>");
QString orNull(const std::optional<QString>& v) { return v ? *v : kNull; }
}  // namespace

// Slots that end in _data only fill the table of their namesake. A new table test needs both
// slots, with names that match exactly.
class TestHelpers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void phones_data();
    void phones();
    void contactInfo_data();
    void contactInfo();
    void countryOfPhone_data();
    void countryOfPhone();
    void texts_data();
    void texts();
    void coolTime_data();
    void coolTime();
    void timeAgo_data();
    void timeAgo();
    void parsing_data();
    void parsing();
    void calendarDates_data();
    void calendarDates();
    void lenientValues_data();
    void lenientValues();
    void linksAreEncodedAndHandedToTheLauncher();
    void reverseGeocodingFails();
};

// One row per call: the operation, its two inputs and the answer.
void TestHelpers::phones_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("expected");
    // Ten digits with a leading zero: 0123456789 loses the zero, and 256 goes in front of
    // 123456789.
    QTest::newRow("prepare drops the zero of ten") << "prepare" << "0123456789" << "256" << "+256123456789";
    QTest::newRow("prepare trims") << "prepare" << "  0123456789 " << "256" << "+256123456789";
    // The zero is dropped from ten digits, not from eleven, so 256 is put before the whole of
    // 00123456789.
    QTest::newRow("prepare keeps both zeros of eleven") << "prepare" << "00123456789" << "256" << "+25600123456789";
    QTest::newRow("prepare nine as is") << "prepare" << "712345678" << "256" << "+256712345678";
    QTest::newRow("prepare blank") << "prepare" << "   " << "256" << kNull;
    // Here the country code is the first input and the number the second, the other way round from
    // "prepare".
    QTest::newRow("api hyphens") << "api" << "256" << "712-345-678" << "+256712345678";
    QTest::newRow("api spaces") << "api" << " 256 " << "712 345 678" << "+256712345678";
    // This call wants nine digits once hyphens and spaces are gone. It refuses 0712345678 rather
    // than dropping its zero as "prepare" does.
    QTest::newRow("api ten digits") << "api" << "256" << "0712345678" << kNull;
    QTest::newRow("api blank") << "api" << "256" << " " << kNull;
    QTest::newRow("parse spaced") << "parse" << "+256 712 345 678" << "" << "256|712345678";
    // The last nine digits are the local number and what stands before them is the country code:
    // 12345678901 splits into 12 and 345678901.
    QTest::newRow("parse eleven digits") << "parse" << "+12345678901" << "" << "12|345678901";
    QTest::newRow("parse without plus") << "parse" << "256712345678" << "" << kNull;
    // Nine digits after the plus leave nothing over for a country code, so there is no result.
    QTest::newRow("parse too short") << "parse" << "+123456789" << "" << kNull;
    QTest::newRow("remove first") << "removeFirst" << "0712" << "" << "712";
    QTest::newRow("remove first of one") << "removeFirst" << "0" << "" << "";
}

void TestHelpers::phones() {
    QFETCH(QString, op);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, expected);
    TextService t;
    QString got;
    if (op == "prepare") got = orNull(t.preparePhoneNumber(a, b));
    else if (op == "api") got = orNull(t.validateAndFormatPhoneForApi(a, b));
    else if (op == "removeFirst") got = t.removeFirstLetter(a);
    else {
        // Both parts are joined with a bar so that one text column can check where the number was
        // split.
        auto p = t.parseInternationalPhoneNumber(a);
        got = p ? p->countryCode + "|" + p->localNumber : kNull;
    }
    QCOMPARE(got, expected);
}

void TestHelpers::contactInfo_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("hasCode");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("number");
    QTest::newRow("known code") << "+256712345678" << true << "+256" << "712345678";
    QTest::newRow("Kenya before Uganda") << "+254 712 345 678" << true << "+254" << "712345678";
    // With no known code at the start, the first four characters are taken as the code, the plus
    // among them: "+491", and the rest is the number.
    QTest::newRow("unknown code takes four") << "+49123456789012" << true << "+491" << "23456789012";
    // Without a plus there is no code, and the leading zero is dropped from the number.
    QTest::newRow("local with zero") << "0712345678" << false << kNull << "712345678";
    // Shorter than the four characters of the fallback: all of it becomes the code, and the number
    // is empty, not missing.
    QTest::newRow("plus and two digits") << "+12" << true << "+12" << "";
}

void TestHelpers::contactInfo() {
    QFETCH(QString, input);
    QFETCH(bool, hasCode);
    QFETCH(QString, code);
    QFETCH(QString, number);
    // The code keeps its plus here, unlike the one that parseInternationalPhoneNumber returns.
    const ContactInfo info = TextService().extractContactInfo(input);
    QCOMPARE(info.hasCountryCode, hasCode);
    QCOMPARE(orNull(info.countryCode), code);
    QCOMPARE(info.contactNumber, number);
}

void TestHelpers::countryOfPhone_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("iso");
    QTest::newRow("Uganda") << "+256 712 345 678" << "UG";
    QTest::newRow("Kenya") << "+254712345678" << "KE";
    QTest::newRow("Tanzania") << "+255712345678" << "TZ";
    // An empty iso means that no country is found. The number has ten digits after the 1, so it
    // does not fit the nine-digit national part of the rows above.
    QTest::newRow("national part not nine long") << "+1 212 555 0100" << "";
    QTest::newRow("no plus") << "256712345678" << "";
}

void TestHelpers::countryOfPhone() {
    QFETCH(QString, input);
    QFETCH(QString, iso);
    auto c = TextService().getCountryFromPhoneNumber(input);
    // A null QString equals an empty one, so the default QString() matches the "" in the table
    // when no country was found.
    QCOMPARE(c ? c->countryCode : QString(), iso);
    if (c) QCOMPARE(c->flagEmoji, CountryList::flagEmoji(iso));
    // The checks of the country list do not depend on the row; they simply run again with each
    // one.
    QVERIFY(CountryList::all().size() > 200);
    QCOMPARE(CountryList::byCountryCode("UG")->name, QStringLiteral("Uganda"));
    QCOMPARE(CountryList::byCountryCode("UG")->phoneCode, QStringLiteral("256"));
}

void TestHelpers::texts_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("commas seven digits") << "commas" << "1234567" << "1,234,567";
    QTest::newRow("commas real") << "commas" << "1500.0" << "1,500.0";
    // Only the whole part is grouped. The four digits after the point stay together, so 1234.5678
    // does not become 1,234.5,678.
    QTest::newRow("commas long fraction") << "commas" << "1234.5678" << "1,234.5678";
    QTest::newRow("commas negative") << "commas" << "-1234" << "-1,234";
    QTest::newRow("commas three") << "commas" << "123" << "123";
    QTest::newRow("commas in text") << "commas" << "UGX 1234567.25 paid" << "UGX 1,234,567.25 paid";
    QTest::newRow("user trimmed and lowered") << "user" << "  John_Doe7 " << "john_doe7";
    QTest::newRow("user two letters") << "user" << "ab" << kNull;
    QTest::newRow("user with space") << "user" << "john doe" << kNull;
    // This row and the next fix the upper limit: 31 letters are refused and 30 are taken.
    QTest::newRow("user 31 letters") << "user" << QString(31, 'a') << kNull;
    QTest::newRow("user 30 letters") << "user" << QString(30, 'a') << QString(30, 'a');
    QTest::newRow("valid user name") << "validuser" << "john_7" << "true";
    // In many regular expressions "$" also matches just before a final line break. This row makes
    // sure that such a name is still refused.
    QTest::newRow("valid user name, final line break") << "validuser" << "john\n" << "false";
    QTest::newRow("caps first only") << "caps" << "hello World" << "Hello World";
    QTest::newRow("caps empty") << "caps" << "" << "";
    QTest::newRow("each word") << "each" << "john  mary doe" << "John Mary Doe";
    // Each run of spaces shrinks to one, at the ends as well as between words; the ends are not
    // trimmed away.
    QTest::newRow("each keeps one outer space") << "each" << "  jane   doe  " << " Jane Doe ";
    // Waits are told in words, never in milliseconds.
    QTest::newRow("no answer, a minute") << "wait" << "60000" << "No answer from the server within a minute";
    QTest::newRow("no answer, two minutes") << "wait" << "120000" << "No answer from the server within 2 minutes";
    // 4500 ms is four and a half seconds and is told as 5. The next row has less than one second
    // and must not come out as 0.
    QTest::newRow("no answer, seconds") << "wait" << "4500" << "No answer from the server within 5 seconds";
    QTest::newRow("no answer, under a second") << "wait" << "300" << "No answer from the server within a second";
    QTest::newRow("one of a unit") << "count" << "1" << "1 day";
    QTest::newRow("several of a unit") << "count" << "3" << "3 days";
    // Zero takes the plural; just 1 takes the singular.
    QTest::newRow("none of a unit") << "count" << "0" << "0 days";
    QTest::newRow("aside named") << "aside" << "UGX" << "Discount (UGX)";
    // A blank aside must leave no empty brackets behind the word.
    QTest::newRow("aside blank") << "aside" << "  " << "Discount";
    QTest::newRow("aside empty") << "aside" << "" << "Discount";
}

// Picks the call by op, and whatever is not named in the chain goes to capitalizeFirstOfEach. The
// "wait" and "count" rows carry their number as text, which is converted here.
void TestHelpers::texts() {
    QFETCH(QString, op);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    TextService t;
    QString got;
    if (op == "commas") got = t.putCommas(input);
    else if (op == "user") got = orNull(t.prepareUsername(input));
    else if (op == "validuser") got = t.validateUsername(input) ? "true" : "false";
    else if (op == "caps") got = CapExtension::inCaps(input);
    else if (op == "wait") got = TextService::noAnswerWithin(input.toLongLong());
    else if (op == "count") got = TextService::counted(input.toLongLong(), "day");
    else if (op == "aside") got = TextService::withAside("Discount", input);
    else got = CapExtension::capitalizeFirstOfEach(input);
    QCOMPARE(got, expected);
}

void TestHelpers::coolTime_data() {
    QTest::addColumn<QDateTime>("instant");
    QTest::addColumn<QString>("expected");
    // Must be the same day as the fixed clock in coolTime(), since the words in the table are
    // relative to it.
    const QDate today(2026, 1, 7);
    QTest::newRow("earlier today") << QDateTime(today, QTime(9, 5)) << "Today at 09:05";
    // The clock stands at 15:00, so this instant lies ahead, yet it is still "Today": the calendar
    // day decides, not the hours between.
    QTest::newRow("later today") << QDateTime(today, QTime(23, 59)) << "Today at 23:59";
    QTest::newRow("yesterday") << QDateTime(today.addDays(-1), QTime(18, 40)) << "Yesterday at 18:40";
    QTest::newRow("tomorrow") << QDateTime(today.addDays(1), QTime(7, 0)) << "Tomorrow at 07:00";
    // Two days away is past "Yesterday", so the weekday and the full date are written out.
    QTest::newRow("two days ago") << QDateTime(today.addDays(-2), QTime(14, 5)) << "Mon Jan 5, 2026 at 14:05";
}

void TestHelpers::coolTime() {
    QFETCH(QDateTime, instant);
    QFETCH(QString, expected);
    // The service asks this function for the present time, so the expected words hold on whatever
    // day the test runs.
    const DateService dates([] { return QDateTime(QDate(2026, 1, 7), QTime(15, 0)); });
    QCOMPARE(dates.getCoolTime(instant.toMSecsSinceEpoch()), expected);
}

void TestHelpers::timeAgo_data() {
    QTest::addColumn<qint64>("secondsAgo");
    QTest::addColumn<QString>("expected");
    const qint64 min = 60, hour = 3600, day = 86400;
    // A negative age is an instant five minutes ahead. It reads like one that has just passed,
    // with no minus sign or "in 5 minutes".
    QTest::newRow("future") << qint64(-300) << "a moment ago";
    QTest::newRow("44 s") << qint64(44) << "a moment ago";
    QTest::newRow("45 s") << qint64(45) << "a minute ago";
    QTest::newRow("89 s") << qint64(89) << "a minute ago";
    // 90 seconds are 1.5 minutes and round up to 2, while 89 still count as one minute. The rows
    // come in such pairs on both sides of a limit.
    QTest::newRow("90 s") << qint64(90) << "2 minutes ago";
    QTest::newRow("44 min") << 44 * min << "44 minutes ago";
    QTest::newRow("45 min") << 45 * min << "about an hour ago";
    QTest::newRow("5 h") << 5 * hour << "5 hours ago";
    QTest::newRow("30 h") << 30 * hour << "a day ago";
    QTest::newRow("29 days") << 29 * day << "29 days ago";
    QTest::newRow("30 days") << 30 * day << "about a month ago";
    // 100 days at 30 to the month are 3.3, told as 3.
    QTest::newRow("100 days") << 100 * day << "3 months ago";
    QTest::newRow("400 days") << 400 * day << "about a year ago";
    // 1000 days at 365 to the year are about 2.7, told as 3: the count is rounded, not cut off.
    QTest::newRow("1000 days") << 1000 * day << "3 years ago";
}

void TestHelpers::timeAgo() {
    QFETCH(qint64, secondsAgo);
    QFETCH(QString, expected);
    const QDateTime now(QDate(2026, 1, 7), QTime(15, 0));
    const DateService dates([now] { return now; });
    // Subtracting the age gives the instant, so the -300 of the "future" row becomes 300 seconds
    // after now.
    QCOMPARE(dates.timeAgo(now.addSecs(-secondsAgo)), expected);
}

void TestHelpers::parsing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");  // invalid: no value
    const QDateTime utc(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC);
    QTest::newRow("zulu") << "2024-03-01T10:00:00Z" << utc;
    // 13:00 at three hours east of UTC is 10:00 UTC, the same instant as in the row above.
    QTest::newRow("offset") << "2024-03-01T13:00:00+03:00" << utc;
    // QDateTime holds milliseconds, so .123456 is kept as 123 ms.
    QTest::newRow("fraction") << "2024-03-01T10:00:00.123456Z" << utc.addMSecs(123);
    // A text without a zone is read as local time, so the expected value is built without Qt::UTC.
    QTest::newRow("space, no zone") << "2024-03-01 10:00:00" << QDateTime(QDate(2024, 3, 1), QTime(10, 0));
    QTest::newRow("date alone") << "2024-03-01" << QDateTime(QDate(2024, 3, 1), QTime(0, 0));
    QTest::newRow("no month 13") << "2024-13-01" << QDateTime();
    QTest::newRow("garbage") << "yesterday" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
}

// Compares instants for texts that parse, and the fallback for those that do not. An invalid
// expected value means that no result may come back.
void TestHelpers::parsing() {
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    auto local = DateService::parseToLocal(text);
    QCOMPARE(local.has_value(), expected.isValid());
    if (!local) {
        // The fallback is the present time. The five seconds allow for the time that passes
        // between the two readings of the clock.
        QVERIFY(qAbs(DateService::parseToLocalOrNow(text).secsTo(QDateTime::currentDateTime())) < 5);
        return;
    }
    QCOMPARE(local->timeSpec(), Qt::LocalTime);
    QCOMPARE(local->toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
    // Without the move to local time a zoned text stays UTC.
    auto raw = DateService().convertStringToDateTime(text);
    // The text with the +03:00 offset also has to come out as UTC here, since its expected value
    // is a UTC time.
    QCOMPARE(raw->timeSpec(), expected.timeSpec());
    QVERIFY(!DateService::parseToLocal(std::nullopt));
}

// A day's text is the day written in every zone; a stamp's instant does not
// move it.
void TestHelpers::calendarDates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");  // invalid: no value
    const QDate day(2025, 3, 5);
    QTest::newRow("date alone") << "2025-03-05" << day;
    // Moved to New York time, this instant would fall on the evening of 4 March. The date must be
    // read as written.
    QTest::newRow("UTC midnight") << "2025-03-05T00:00:00.000000Z" << day;
    // This instant is 20:30 UTC, which is already 05:30 on 6 March in Tokyo, so here the wrong
    // answer would be a day late.
    QTest::newRow("late, east of UTC") << "2025-03-05T23:30:00+03:00" << day;
    QTest::newRow("early, west of UTC") << "2025-03-05T01:00:00-05:00" << day;
    QTest::newRow("space, no zone") << "2025-03-05 00:00:00" << day;
    QTest::newRow("no 30 February") << "2025-02-30" << QDate();
    // A bad time spoils the whole text, although its date alone would be valid.
    QTest::newRow("bad time") << "2025-03-05T25:00:00Z" << QDate();
    QTest::newRow("garbage") << "soon" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestHelpers::calendarDates() {
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    // One zone west of UTC, one east and UTC itself, so a shift of the day in either direction
    // shows up.
    for (const char* zone : {"America/New_York", "Asia/Tokyo", "UTC"}) {
        // The object needs a name: an unnamed one would be destroyed at the end of this line,
        // before the calls that are to run in the zone.
        testsupport::ZoneScope inZone(zone);
        const auto day = DateService::calendarDate(text);
        QCOMPARE(day.has_value(), expected.isValid());
        // calendarDay gives a point in time rather than a date. It has to be midnight of that day
        // in the zone now set, which the last two comparisons check.
        const auto start = DateService::calendarDay(text);
        QCOMPARE(start.has_value(), expected.isValid());
        // Moves on to the next zone and does not return, so a text without a date is refused in
        // all three zones.
        if (!day) continue;
        QCOMPARE(*day, expected);
        QCOMPARE(start->toLocalTime().date(), expected);
        QCOMPARE(start->toLocalTime().time(), QTime(0, 0));
    }
    QVERIFY(!DateService::calendarDate(std::nullopt));
}

void TestHelpers::lenientValues_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("asBool");
    QTest::addColumn<qlonglong>("asInt");
    QTest::newRow("text TRUE") << "\"TRUE\"" << true << 0LL;
    // The text "1" counts as true just like the number 1, and "TRUE" shows that case does not
    // matter.
    QTest::newRow("text 1") << "\"1\"" << true << 1LL;
    QTest::newRow("integer 1") << "1" << true << 1LL;
    // Not every number other than zero is true: 2 gives false as a bool and still 2 as an integer.
    QTest::newRow("integer 2") << "2" << false << 2LL;
    QTest::newRow("text yes") << "\"yes\"" << false << 0LL;
    QTest::newRow("null") << "null" << false << 0LL;
    QTest::newRow("real 2.9") << "2.9" << false << 2LL;
    // Real numbers are cut towards zero, so -2.9 becomes -2 and not -3.
    QTest::newRow("real -2.9") << "-2.9" << false << -2LL;
    // A text must be a whole number to count. "12.5" gives 0, although the real number 2.9 gives
    // 2.
    QTest::newRow("text 12.5") << "\"12.5\"" << false << 0LL;
}

void TestHelpers::lenientValues() {
    QFETCH(QString, json);
    QFETCH(bool, asBool);
    QFETCH(qlonglong, asInt);
    const auto v = nlohmann::ordered_json::parse(json.toStdString());
    QCOMPARE(Utils().convertBoolean(v), asBool);
    // QCOMPARE wants both sides to have the same type, hence the cast to the column's qlonglong.
    QCOMPARE(qlonglong(Utils().convertInt(v)), asInt);
}

// Puts a fake launcher at the native end of the message channel, calls the link helpers, and then
// reads which addresses reached the launcher and in what order.
void TestHelpers::linksAreEncodedAndHandedToTheLauncher() {
    embedding::MessengerHub hub;
    // Sets a messenger for the whole program that belongs to the local hub, so it must be cleared
    // before the hub goes at the end of the test.
    setPlatformMessenger(hub.appEnd());
    testsupport::FakeChannel launcher(hub.nativeEnd(), embedding::channels::kLinkLauncher);
    launcher.on("launch", testsupport::FakeAnswer::ok(embedding::EncodableValue(true)));

    QVERIFY(Utils().openwhatsapp("+256 700 000000", "Hi & bye=1#x"));
    QVERIFY(Utils().openwhatsapp("+256700000000"));
    QVERIFY(Utils().launchTheThing("mailto:info@example.com"));
    QVERIFY(!Utils().launchTheThing("no link"));
    // Web pages from settings or records open only as http(s).
    QVERIFY(!Utils().launchWebLink("javascript:alert(1)"));
    QVERIFY(!Utils().launchWebLink("file:///etc/passwd"));
    // The scheme is right but there is no host, so there is no page to open.
    QVERIFY(!Utils().launchWebLink("https://"));
    QVERIFY(Utils().launchWebLink(" https://tavu.example/privacy-policy "));
    // Four links were accepted: two chats, the mail link and the web page. The four refused ones
    // must not arrive, or the count and the indexes below would be off. The wait is needed because
    // the calls reach the launcher through the event loop.
    QVERIFY(testsupport::waitUntil([&] { return launcher.callCount("launch") == 4; }));
    QCOMPARE(QString::fromStdString(*launcher.calls()[3].arguments.getIf<std::string>()),
             QStringLiteral("https://tavu.example/privacy-policy"));
    auto url = [&](int i) { return QString::fromStdString(*launcher.calls()[i].arguments.getIf<std::string>()); };
    // Within a query a bare "&" would start a new parameter and "#" would end the query, so both
    // are encoded, as are "+", "=" and the spaces.
    QCOMPARE(url(0), QStringLiteral("whatsapp://send?phone=%2B256%20700%20000000&text=Hi%20%26%20bye%3D1%23x"));
    // The call gave no message, so the default "Hello" is sent.
    QCOMPARE(url(1), QStringLiteral("whatsapp://send?phone=%2B256700000000&text=Hello"));
    QCOMPARE(url(2), QStringLiteral("mailto:info@example.com"));
    setPlatformMessenger(nullptr);
}

void TestHelpers::reverseGeocodingFails() {
    std::optional<AddressResult> result;
    // The service object is a temporary and is gone when this statement ends, so the later answer
    // cannot depend on it still being there.
    NewLocationService().getAddressFromLatLng(0.3476, 32.5825, [&](AddressResult r) { result = r; });
    QVERIFY(!result);  // completes later, never inside the call
    QVERIFY(testsupport::waitUntil([&] { return result.has_value(); }));
    // The failure comes through the same callback as a result with ok false and a text for the
    // error, not as a missing answer.
    QVERIFY(!result->ok);
    QVERIFY(!result->error.isEmpty());
}

TAVU_TEST_GUILESS_MAIN(TestHelpers)
}  // namespace test_helpers

#include "test_helpers.moc"
