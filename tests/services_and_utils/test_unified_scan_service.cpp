/*
 * Checks how scanned text is told apart, accepted or refused by place, and carried through to its
 * outcome. Two table-driven tests call the parser alone: one fixes the kind and the extracted
 * field of a text, the other tries a list of samples in every place of its table. The remaining
 * tests run whole flows through scanAndHandle over fake callbacks that answer before they return,
 * so results can be compared as soon as the call ends. What a flow says, sends and does is logged
 * in a Recorder owned by the test, which adds or replaces the callbacks its own flow needs. Card
 * samples depend on the back end address set once before the first test.
 */
#include "services_and_utils/support/api_response.h"
#include "business_user/business_user.h"
#include "checkout/models/checkout_customer.h"
#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/scanning/unified_scan_service.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>
#include <QChar>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

using Json = nlohmann::ordered_json;
using namespace app;

// QTest::addColumn and QFETCH work on metatypes, so both enums must be declared here, at global
// scope and ahead of the tables that use them as columns.
Q_DECLARE_METATYPE(app::ScanType)
Q_DECLARE_METATYPE(app::ScanContext)

namespace test_unified_scan_service {

namespace {

// Shared by both parser tables: the type alone makes it a session code, and the absent id then
// makes it a refused one.
const QString kSessionNoId = R"({"type":"session"})";

// What a fake interface saw during one flow.
struct Recorder {
    // Kept in the order shown, so a test fixes the sequence as well as the wording.
    QStringList toasts;  // "warning: text"
    // Path and body of each request, as handed to the fake `post`.
    QList<std::pair<QString, Json>> posts;
    // One log for different callbacks, so that their order against each other can be compared,
    // such as "deleted q1" before "person 42".
    QStringList events;
};

// Builds the environment for one flow. The callbacks hold `rec` by reference, so it must outlive
// the environment. A negative `status` stands for a request that got no answer; otherwise `status`
// and `answer` are the reply to every path posted.
ScanEnvironment fakeEnvironment(Recorder& rec, const QString& scanned, int status, Json answer) {
    ScanEnvironment env;
    // A null QString is a dismissed dialog and is passed on as nullopt, while "" is passed on as a
    // scan that read empty text. The two must stay apart here, because flowOutcomes tries both.
    env.openScanner = [scanned](const QString&, std::function<void(std::optional<QString>)> done) {
        done(scanned.isNull() ? std::nullopt : std::optional<QString>(scanned));
    };
    env.showToast = [&rec](ScanToast kind, const QString& text) {
        // Indexed by the enum's number, so the names must stand in the order of the ScanToast
        // values; a kind added there needs its name at the same position here.
        static const char* names[] = {"error", "success", "warning", "info"};
        rec.toasts << QString(names[int(kind)]) + ": " + text;
    };
    // The 7 comes back in what the flows send: as a number with a barcode, as the text "7" in the
    // look-up of a person.
    env.currentBusinessId = [] { return std::optional<int64_t>(7); };
    // Status and answer are copied into the callback, so the caller's values may go away. The text
    // "timed out" is what the error toast of a broken request is expected to repeat.
    env.post = [&rec, status, answer](const QString& path, const Json& body, ScanEnvironment::Reply reply) {
        rec.posts.append({path, body});
        reply(status < 0 ? app::ApiResponse::unanswered("timed out")
                         : *app::ApiResponse::fromValues(status, std::nullopt, std::make_shared<const Json>(answer)));
    };
    // The whole listing is written out as JSON. Ordered JSON keeps the keys as they were parsed,
    // which makes the text comparable.
    env.addListingToCart = [&rec](const Json& listing) { rec.events << "cart " + QString::fromStdString(listing.dump()); };
    // Reports the form as closed at once, so a flow that waits for it can reach its end within the
    // same call.
    env.openPriceForm = [&rec](const Json& product, std::function<void()> closed) {
        rec.events << "price form " + QString::fromStdString(product["name"].get<std::string>());
        closed();
    };
    // Callbacks for cards, sessions and identity codes are not filled in here; a test whose flow
    // reaches them has to set them first.
    return env;
}

}  // namespace

class TestUnifiedScanService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A card is recognised by comparing its host with this address, so it must be in place before
    // any parsing. QTest runs this function once, ahead of all the tests.
    void initTestCase() { BackendWebHost::setAddress("https://korvo.example/"); }

    // Every kind of code: what it is, and what is taken out of it where it is
    // accepted (the `general` place accepts everything).
    void detection_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<ScanType>("type");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("extracted");  // field=value, or the message
        using T = ScanType;
        // Only text with nothing in it is unknown. Blanks are not trimmed away: three spaces, in
        // the next row, already pass as a product barcode.
        QTest::newRow("empty") << "" << T::unknown << false << "Unknown QR code format";
        QTest::newRow("spaces") << "   " << T::productBarcode << true << "raw=   ";
        QTest::newRow("barcode") << "6001234567890" << T::productBarcode << true << "raw=6001234567890";
        // Text that starts like JSON but does not parse falls back to a product barcode, with the
        // text left whole.
        QTest::newRow("broken json") << "{not json" << T::productBarcode << true << "raw={not json";
        QTest::newRow("json list") << "[1,2]" << T::productBarcode << true << "raw=[1,2]";
        QTest::newRow("card https my") << "https://korvo.example/my/jane" << T::customerCard << true << "username=jane";
        QTest::newRow("card bare my") << "korvo.example/my/jane" << T::customerCard << true << "username=jane";
        // The name ends where the query begins: "user/ali?ref=1" gives "ali".
        QTest::newRow("card user") << "korvo.example/user/ali?ref=1" << T::customerCard << true << "username=ali";
        // The card is accepted with an empty name, not with a missing one; a missing name would
        // read "username=?" in the comparison. Whoever uses the name has to expect "".
        QTest::newRow("card empty name") << "https://korvo.example/my/" << T::customerCard << true << "username=";
        QTest::newRow("other host") << "https://other.example/my/jane" << T::productBarcode << true << "raw=https://other.example/my/jane";
        // A card counts by its host, not by containing the host's name.
        QTest::newRow("broken json with card") << "{korvo.example/my/jo" << T::productBarcode << true << "raw={korvo.example/my/jo";
        QTest::newRow("host in the query") << "https://evil.example/?korvo.example/my/jane" << T::productBarcode << true
                                           << "raw=https://evil.example/?korvo.example/my/jane";
        QTest::newRow("longer host") << "https://korvo.example.evil.example/my/jane" << T::productBarcode << true
                                     << "raw=https://korvo.example.evil.example/my/jane";
        QTest::newRow("host as a subdomain's tail") << "https://evilkorvo.example/my/jane" << T::productBarcode << true
                                                    << "raw=https://evilkorvo.example/my/jane";
        QTest::newRow("other port") << "https://korvo.example:8443/my/jane" << T::productBarcode << true
                                    << "raw=https://korvo.example:8443/my/jane";
        QTest::newRow("not http") << "ftp://korvo.example/my/jane" << T::productBarcode << true
                                  << "raw=ftp://korvo.example/my/jane";
        // The scheme may be http and the host is compared without regard to case, as host names
        // are.
        QTest::newRow("card http, host in capitals") << "http://KORVO.example/my/jane" << T::customerCard << true
                                                     << "username=jane";
        // "%25" is an encoded percent sign, so "a%2520b" decoded once is "a%20b". A second
        // decoding would turn it into "a b", another name.
        QTest::newRow("card name decoded once") << "https://korvo.example/my/a%2520b" << T::customerCard << true
                                                << "username=a%20b";
        // The "my/" has to be the start of the path; further down, after "shop/", it does not make
        // a card.
        QTest::newRow("card path elsewhere") << "https://korvo.example/shop/my/jane" << T::productBarcode << true
                                             << "raw=https://korvo.example/shop/my/jane";
        // The id comes as the text "42" and is read as the number 42.
        QTest::newRow("identity") << R"({"type":"user","id":"42","qrcode_id":"abc_1"})" << T::quickIdentity << true
                                  << "user=42 qr=abc_1";
        // An id that is no number does not refuse the code: it is allowed with no user id, so code
        // after the parser must cope with userId being empty.
        QTest::newRow("identity letters id") << R"({"type":"user","id":"x","qrcode_id":"q"})" << T::quickIdentity
                                             << true << "user=none qr=q";
        // The two keys decide different things. With qrcode_id but no id the text is an identity
        // code that is refused; with id but no qrcode_id, as in the next row, it is not an
        // identity code at all and passes as a barcode.
        QTest::newRow("identity without id") << R"({"type":"user","qrcode_id":"q"})" << T::quickIdentity << false
                                             << "Unknown QR code format";
        QTest::newRow("user without qrcode") << R"({"type":"user","id":5})" << T::productBarcode << true
                                             << R"(raw={"type":"user","id":5})";
        QTest::newRow("session 12") << R"({"type":"session","id":12})" << T::gamingSession << true << "session=12";
        // Blanks around the object do not hinder the parsing, and the id may be text. The raw
        // value still keeps the blanks.
        QTest::newRow("session \"12\"") << R"( {"type":"session","id":"12"} )" << T::gamingSession << true << "session=12";
        // A fraction is refused rather than cut down to 12, which would point at some other
        // session.
        QTest::newRow("session 12.5") << R"({"type":"session","id":12.5})" << T::gamingSession << false
                                      << "Invalid session QR code format";
        QTest::newRow("session no id") << kSessionNoId << T::gamingSession << false << "Invalid session QR code format";
        QTest::newRow("order 12") << R"({"type":"order","id":12})" << T::orderVerification << true << "order=12";
        QTest::newRow("order \"12\"") << R"({"type":"order","id":"12"})" << T::orderVerification << true << "order=12";
        QTest::newRow("order 12.5") << R"({"type":"order","id":12.5})" << T::orderVerification << false
                                    << "Invalid order QR code format";
        // "raw" without the equals sign matches none of the prefixes in detection(), so this row
        // checks the kind, the permission and the unchanged text but no extracted field.
        QTest::newRow("pairing") << R"({"type":"device_pairing","device_id":"d1","platform":"windows","mode":"pos"})"
                                 << T::devicePairing << true << "raw";
        // A null device_id counts the same as none: both make the text a plain barcode instead of
        // a pairing code that is refused.
        QTest::newRow("pairing null device") << R"({"type":"device_pairing","device_id":null})" << T::productBarcode
                                             << true << R"(raw={"type":"device_pairing","device_id":null})";
        QTest::newRow("pairing no device") << R"({"type":"device_pairing"})" << T::productBarcode << true
                                           << R"(raw={"type":"device_pairing"})";
        // Scanned text nested past what is read: plain text, and nothing crashes.
        QTest::newRow("deep list") << QString::fromLatin1(QByteArray(100000, '[') + QByteArray(100000, ']'))
                                   << T::productBarcode << true << "raw";
        // The outer object has all the keys of an identity code, and the depth sits inside
        // qrcode_id. The text must still fall back as a whole, not be taken for an identity
        // because its first keys were readable.
        QTest::newRow("identity nested too deeply")
            << QString::fromLatin1(R"({"type":"user","id":1,"qrcode_id":)" + QByteArray(R"({"a":)").repeated(100000) + "1" +
                                   QByteArray(100000, '}') + "}")
            << T::productBarcode << true << "raw";
        // A type that is not known leaves the text a barcode; it is not an error.
        QTest::newRow("other type") << R"({"type":"coupon","id":1})" << T::productBarcode << true
                                    << R"(raw={"type":"coupon","id":1})";
    }
    void detection() {
        QFETCH(QString, text);
        QFETCH(ScanType, type);
        QFETCH(bool, allowed);
        QFETCH(QString, extracted);
        QCOMPARE(UnifiedScanService::detectType(text), type);
        // The general place takes every kind, so a refusal here can only come from the content of
        // the code.
        const ScanResult r = UnifiedScanService::parseScanResult(text, ScanContext::general);
        QCOMPARE(r.isAllowed, allowed);
        // Holds for refused codes too: the scanned text is handed back untouched, blanks included.
        QCOMPARE(r.rawValue, text);
        if (!allowed) {
            QCOMPARE(r.errorMessage.value_or(""), extracted);
            return;
        }
        QVERIFY(!r.errorMessage);
        // A missing id is spelled "none", so a row can demand that there is none, as "identity
        // letters id" does.
        auto id = [](const std::optional<int64_t>& v) { return v ? QString::number(*v) : QString("none"); };
        // The prefix of `extracted` picks the field to compare. The "?" stands in for a missing
        // value and keeps it distinct from an empty one.
        if (extracted.startsWith("username=")) QCOMPARE("username=" + r.username.value_or("?"), extracted);
        else if (extracted.startsWith("user=")) QCOMPARE("user=" + id(r.userId) + " qr=" + r.qrcodeId.value_or("?"), extracted);
        else if (extracted.startsWith("session=")) QCOMPARE("session=" + id(r.sessionId), extracted);
        else if (extracted.startsWith("order=")) QCOMPARE("order=" + id(r.orderId), extracted);
        else if (extracted.startsWith("raw=")) QCOMPARE("raw=" + r.rawValue, extracted);
        // A field of one kind must not be filled for another, or a caller that looks at the field
        // before the type would take the wrong path.
        if (type != ScanType::customerCard) QVERIFY(!r.username);
        if (type != ScanType::gamingSession) QVERIFY(!r.sessionId);
    }

    // Each place: its expected-kinds text and which kinds pass (P product,
    // C card, I identity, S session, O order, D pairing, U unknown). Every
    // sample is tried in every place: refused for its kind where the place
    // does not take it, else allowed or refused for its own content.
    void contexts_data() {
        QTest::addColumn<ScanContext>("context");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("accepts");
        using C = ScanContext;
        QTest::newRow("sales") << C::sales << "a product barcode or customer card" << "PC";
        QTest::newRow("products") << C::products << "a product barcode" << "P";
        // The wording depends on the number of kinds: one or two get an article and "or", three
        // become a plain comma list.
        QTest::newRow("dashboard") << C::dashboard << "product barcode, customer card, order QR code" << "PCO";
        QTest::newRow("addEmployee") << C::addEmployee << "a identity QR code or customer card" << "IC";
        QTest::newRow("gaming") << C::gaming << "a customer card or session QR code" << "CS";
        QTest::newRow("kitchen") << C::kitchen << "a order QR code" << "O";
        QTest::newRow("devicePairing") << C::devicePairing << "a device pairing QR code" << "D";
        // U is among the accepted kinds, yet empty text is still refused here. It then gets its
        // own message, "Unknown QR code format", and not the one that asks for another kind of
        // code.
        QTest::newRow("general") << C::general << "any code" << "PCISODU";
    }
    void contexts() {
        QFETCH(ScanContext, context);
        QFETCH(QString, expected);
        QFETCH(QString, accepts);
        QCOMPARE(UnifiedScanService::expectedTypesMessage(context), expected);
        // `name` is the wording the refusal uses for the kind, and `refusal` applies only in a
        // place that accepts that kind.
        struct Sample {
            QChar kind;
            QString text;
            QString name;
            QString refusal;  // where the kind is accepted; "" allowed
        };
        const QString badSession = "Invalid session QR code format", badOrder = "Invalid order QR code format";
        const QList<Sample> samples = {
            {'U', "", "unknown", "Unknown QR code format"},
            {'P', "   ", "product barcode", ""},
            {'P', "6001234567890", "product barcode", ""},
            {'P', R"({"type":"user","id":42})", "product barcode", ""},
            {'P', R"({"type":"device_pairing","device_id":null})", "product barcode", ""},
            {'C', "korvo.example/my/jane", "customer card", ""},
            {'C', "https://korvo.example/user/jane", "customer card", ""},
            {'I', R"({"type":"user","id":42,"qrcode_id":"q"})", "identity QR code", ""},
            {'S', R"({"type":"session","id":12})", "session QR code", ""},
            {'S', R"({"type":"session","id":"12"})", "session QR code", ""},
            {'S', R"({"type":"session","id":12.5})", "session QR code", badSession},
            {'S', kSessionNoId, "session QR code", badSession},
            {'O', R"({"type":"order","id":12})", "order QR code", ""},
            {'O', R"({"type":"order","id":"12"})", "order QR code", ""},
            {'O', R"({"type":"order","id":12.5})", "order QR code", badOrder},
            {'O', R"({"type":"order"})", "order QR code", badOrder},
            {'D', R"({"type":"device_pairing","device_id":"d"})", "device pairing QR code", ""},
        };
        // 17 samples against 8 places give 136 parses, so a kind that leaks into a place it does
        // not belong to is caught without a row of its own.
        for (const Sample& s : samples) {
            const ScanResult r = UnifiedScanService::parseScanResult(s.text, context);
            // The place is judged before the content. A session with id 12.5 gives "Invalid
            // session QR code format" in gaming, but in products "This is a session QR code.
            // Please scan a product barcode."
            const QString refusal = accepts.contains(s.kind) ? s.refusal
                                                             : "This is a " + s.name + ". Please scan " + expected + ".";
            // The samples share one data row, so the text is printed to tell which of them failed.
            QVERIFY2(r.isAllowed == refusal.isEmpty(), qPrintable(s.text));
            QCOMPARE(r.errorMessage.value_or(""), refusal);
            QCOMPARE(r.rawValue, s.text);
            // The number 12 and the text "12" must both arrive as 12.
            if (r.isAllowed && s.kind == 'S') QCOMPARE(r.sessionId, std::optional<int64_t>(12));
            if (r.isAllowed && s.kind == 'O') QCOMPARE(r.orderId, std::optional<int64_t>(12));
        }
    }

    void flowOutcomes_data() {
        QTest::addColumn<QString>("scanned");  // null: dialog dismissed
        QTest::addColumn<int>("status");       // -1: the request broke
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<QStringList>("events");
        // The id is text on purpose: onProductFound below reads it as a string, and a JSON number
        // there would throw.
        const QString listed = R"({"business_price":{"id":"31","price":5000}})";
        // Dismissing the dialog and reading empty text both end quietly, with no toast and no
        // event.
        QTest::newRow("dismissed") << QString() << 200 << "{}" << QStringList() << QStringList();
        QTest::newRow("empty text") << "" << 200 << "{}" << QStringList() << QStringList();
        // A refused kind gives one warning and stops before the look-up, so the "Identifying"
        // toast does not appear.
        QTest::newRow("not for this place") << R"({"type":"order","id":4})" << 200 << "{}"
            << QStringList{"warning: This is a order QR code. Please scan a product barcode or customer card."} << QStringList();
        // The listing goes into the cart first and is then reported to the caller; what reaches
        // both is the inner business_price object, not the whole answer.
        QTest::newRow("listed") << "600123" << 200 << listed
            << QStringList{"info: Identifying product...", "success: Product found!"}
            << QStringList{R"(cart {"id":"31","price":5000})", "found 31"};
        // Only a 200 finds: a 201 found nothing, as a 404 does; a refusal is
        // an error, never "not found".
        QTest::newRow("created finds nothing") << "600123" << 201 << listed
            << QStringList{"info: Identifying product...", "warning: Product not found in system."}
            << QStringList{"not found 600123"};
        // Status 200 alone is not enough: success=false makes it an error that shows the server's
        // message, and onProductNotFound stays silent.
        QTest::newRow("refused is an error") << "600123" << 200 << R"({"success":false,"message":"Scanner locked"})"
            << QStringList{"info: Identifying product...", "error: Error identifying product: Scanner locked"} << QStringList();
        // A product without business_price exists but has no price at this business, so the price
        // form opens and onProductNotFound is not called.
        QTest::newRow("not priced") << "600123" << 200 << R"({"product":{"id":2,"name":"Milk"}})"
            << QStringList{"info: Identifying product...", "warning: Product found but not priced for your business."}
            << QStringList{"price form Milk"};
        // The server's own text, "nope", is not shown for a 404; the fixed wording is.
        QTest::newRow("unknown barcode") << "600123" << 404 << R"({"message":"nope"})"
            << QStringList{"info: Identifying product...", "warning: Product not found in system."}
            << QStringList{"not found 600123"};
        // The answer column is parsed in every row, so it has to hold valid JSON even where no
        // answer is delivered.
        QTest::newRow("request broke") << "600123" << -1 << "null"
            << QStringList{"info: Identifying product...", "error: Error identifying product: timed out"} << QStringList();
    }
    void flowOutcomes() {
        QFETCH(QString, scanned);
        QFETCH(int, status);
        QFETCH(QString, answer);
        QFETCH(QStringList, toasts);
        QFETCH(QStringList, events);
        Recorder rec;
        const ScanEnvironment env = fakeEnvironment(rec, scanned, status, Json::parse(answer.toStdString()));
        ScanOptions options;
        options.addProductToCart = true;
        options.onProductFound = [&rec](const Json& l) { rec.events << "found " + QString::fromStdString(l["id"].get<std::string>()); };
        options.onProductNotFound = [&rec](const QString& code) { rec.events << "not found " + code; };
        // Must become true on every path of the table, dismissal and errors included; a caller
        // that waits for the end of the scan would otherwise hang.
        bool done = false;
        UnifiedScanService::scanAndHandle(env, ScanContext::sales, "Scan", options, [&] { done = true; });
        QVERIFY(done);
        QCOMPARE(rec.toasts, toasts);
        QCOMPARE(rec.events, events);
        // Rows that stop before the look-up have no request to compare. Ordered JSON objects are
        // equal only if their keys come in the same order, so the body is written here in the
        // order it is sent.
        if (!rec.posts.isEmpty()) {
            QCOMPARE(rec.posts[0].first, QString("products/identify_barcode"));
            QCOMPARE(rec.posts[0].second, Json({{"barcode", "600123"}, {"business_id", 7}}));
        }
    }

    // A pairing code is accepted in its place, but the flow does no pairing itself: it tells the
    // user where to do it.
    void deviceCodesAreExplained() {
        Recorder rec;
        const ScanEnvironment env = fakeEnvironment(rec, R"({"type":"device_pairing","device_id":"d"})", 200, {});
        UnifiedScanService::scanAndHandle(env, ScanContext::devicePairing, "Pair");
        QCOMPARE(rec.toasts, QStringList{"info: Device pairing QR detected. Use Connected Devices to pair."});
    }

    void identityCodesAreCheckedFirst_data() {
        QTest::addColumn<QString>("document");  // null: no document
        QTest::addColumn<bool>("opened");
        // The stored entry must be visible and name the same user as the code, here 42. Each later
        // row breaks one of these conditions or has no entry.
        QTest::newRow("matching") << R"({"visible":true,"user_id":42})" << true;
        QTest::newRow("missing") << "null" << false;
        QTest::newRow("other person") << R"({"visible":true,"user_id":43})" << false;
        QTest::newRow("hidden") << R"({"visible":false,"user_id":42})" << false;
    }
    void identityCodesAreCheckedFirst() {
        QFETCH(QString, document);
        QFETCH(bool, opened);
        Recorder rec;
        // Both people are null in the answer, and the details still open in the matching row: an
        // answer that is no refusal is enough to go on.
        ScanEnvironment env = fakeEnvironment(rec, R"({"type":"user","id":42,"qrcode_id":"q1"})", 200,
                                              Json{{"user", nullptr}, {"business_user", nullptr}});
        const Json doc = Json::parse(document.toStdString());
        // The reply takes a document and an error text. A null document with an empty error means
        // the read worked and found nothing.
        env.readQrCodeEntry = [doc](const QString&, auto reply) {
            reply(doc.is_null() ? nullptr : std::make_shared<const Json>(doc), QString());
        };
        // An empty reply text reports success, which lets the flow continue to the person.
        env.deleteQrCodeEntry = [&rec](const QString& id, auto reply) {
            rec.events << "deleted " + id;
            reply(QString());
        };
        env.openPersonDetails = [&rec](int64_t userId) { rec.events << "person " + QString::number(userId); };
        UnifiedScanService::scanAndHandle(env, ScanContext::addEmployee, "Scan");
        if (opened) {
            // The entry is deleted before the person is opened, so the same code cannot be used a
            // second time.
            QCOMPARE(rec.events, (QStringList{"deleted q1", "person 42"}));
            QCOMPARE(rec.posts[0].first, QString("business_users/get_this_user"));
            QCOMPARE(rec.posts[0].second, Json({{"business_id", "7"}, {"user_id", "42"}}));
        } else {
            // A code that fails the check leaves no trace: its entry is not deleted and no person
            // is looked up.
            QVERIFY(rec.events.isEmpty() && rec.posts.isEmpty());
            QCOMPARE(rec.toasts.size(), 1);
            QVERIFY(rec.toasts[0].startsWith("error: "));
        }
    }

    // A refused look-up of the person is said as itself, never "not found".
    void identityLookupRefused() {
        Recorder rec;
        // The entry matches this time, so the refusal comes from the later look-up: status 200
        // with success=false.
        ScanEnvironment env = fakeEnvironment(rec, R"({"type":"user","id":42,"qrcode_id":"q1"})", 200,
                                              Json{{"success", false}, {"message", "Members locked"}});
        env.readQrCodeEntry = [](const QString&, auto reply) {
            reply(std::make_shared<const Json>(Json{{"visible", true}, {"user_id", 42}}), QString());
        };
        env.deleteQrCodeEntry = [](const QString&, auto reply) { reply(QString()); };
        env.openPersonDetails = [&rec](int64_t userId) { rec.events << "person " + QString::number(userId); };
        UnifiedScanService::scanAndHandle(env, ScanContext::addEmployee, "Scan");
        QVERIFY(!rec.events.contains("person 42"));
        QVERIFY(!rec.toasts.isEmpty());
        // Only the last toast is compared, which leaves open what the flow may say before the
        // look-up fails.
        QCOMPARE(rec.toasts.last(), QString("error: Error: Members locked"));
    }

    void sessionCodes() {
        Recorder rec;
        // The id is text in the code, yet validateSession must receive it as the number 12.
        ScanEnvironment env = fakeEnvironment(rec, R"({"type":"session","id":"12"})", 200, {});
        env.showLoading = [&rec] { rec.events << "loading"; };
        env.hideLoading = [&rec] { rec.events << "loaded"; };
        env.validateSession = [&rec](int64_t id, int64_t business, auto reply) {
            rec.events << QString("validate %1 at %2").arg(id).arg(business);
            // The reply takes the answer and an error text; the empty text here means that the
            // request itself worked.
            reply(Json{{"valid", true}, {"is_today", true}, {"session", {{"id", 12}}}, {"message", "Session is valid"}}, QString());
        };
        env.showSessionResult = [&rec](ScanValidation v, const Json& session, bool today, const QString& message) {
            // The enum and the flag are logged as numbers: "result 0 ... 1" is the valid outcome
            // for a session of today, "result 2 null 0" a check that failed and has no session.
            rec.events << QString("result %1 %2 %3 %4").arg(int(v)).arg(QString::fromStdString(session.dump())).arg(today).arg(message);
        };
        UnifiedScanService::scanAndHandle(env, ScanContext::gaming, "Scan");
        // The loading sign is taken down before the result is shown, so the two do not overlap.
        QCOMPARE(rec.events, (QStringList{"loading", "validate 12 at 7", "loaded", R"(result 0 {"id":12} 1 Session is valid)"}));

        rec.events.clear();
        // With no business open there is nothing to validate against: validateSession is not
        // called, but the loading sign still has to come down and the failure is shown as a
        // result.
        env.currentBusinessId = [] { return std::optional<int64_t>(); };
        UnifiedScanService::scanAndHandle(env, ScanContext::gaming, "Scan");
        QCOMPARE(rec.events, (QStringList{"loading", "loaded", "result 2 null 0 Failed to validate session: no business is open"}));
    }

    void customerCards() {
        Recorder rec;
        // The environment keeps a plain pointer to this object, so it must live until the last
        // flow is over.
        CheckoutCustomer sale;
        ScanEnvironment env = fakeEnvironment(rec, "https://korvo.example/my/jane", 200, {});
        env.checkoutCustomer = &sale;
        auto jane = std::make_shared<const BusinessUser>(*BusinessUser::fromJson(Json{{"id", 5}, {"name", "Jane"}}));
        env.playInfoSound = [&rec] { rec.events << "sound"; };
        env.lookupCustomerByUsername = [&rec, jane](const QString& name, auto reply) {
            rec.events << "lookup " + name;
            CustomerLookupResult found;
            if (name == "jane") {
                found.isExistingCustomer = true;
                found.businessUser = jane;
            } else {
                found.notFound = true;
            }
            reply(found);
        };
        // Acts as a user who adds the customer and then closes the sheet; both callbacks run
        // before this returns.
        env.showExistingCustomerSheet = [&rec](auto, std::function<void()> add, std::function<void()> closed) {
            rec.events << "sheet";
            add();
            closed();
        };
        ScanOptions options;
        options.addCustomerToOrder = true;
        options.onCustomerFound = [&rec](auto member) { rec.events << "found " + member->name; };
        UnifiedScanService::scanAndHandle(env, ScanContext::sales, "Scan", options);
        // The caller hears of the customer after the sheet, and the sale then holds exactly one
        // customer.
        QCOMPARE(rec.events, (QStringList{"sound", "lookup jane", "sheet", "found Jane"}));
        QCOMPARE(sale.customers().size(), 1);

        rec.events.clear();
        // Replaces only the scanner, so the second flow runs with the same look-up and takes its
        // notFound branch. The toasts were not cleared, hence the comparison with the last one.
        env.openScanner = [](const QString&, auto done) { done(QString("korvo.example/user/nobody")); };
        UnifiedScanService::scanAndHandle(env, ScanContext::sales, "Scan", options);
        QCOMPARE(rec.toasts.last(), QString("error: User not found in the system"));
    }
};

TAVU_TEST_GUILESS_MAIN(TestUnifiedScanService)
}  // namespace test_unified_scan_service

#include "test_unified_scan_service.moc"
