/*
 * Follows a quick identity code from both sides: creating, watching and deleting it, and scanning
 * it to open a person. The codes' documents live in a FakeCloud that is new for each test row,
 * while the person lookup goes to one FakeBackend shared by the whole run. init() therefore clears
 * the recorded requests and toasts, so that every row counts from zero. The scan test takes the
 * service's own ScanEnvironment and replaces two hooks, one to supply the code and one to record
 * who was opened.
 */
#include "business/business.h"
#include "business/entity_management.h"
#include "cloud_harness.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/scanning/quick_identity_qr_service.h"
#include "services_and_utils/scanning/unified_scan_service.h"
#include "support/fake_backend.h"
#include "support/temp_environment.h"

#include <QRegularExpression>
#include "support/qtest_kit.h"
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace test_quick_identity {

using testsupport::CannedResponse;
using testsupport::FakeCloud;
using testsupport::waitUntil;
using Json = nlohmann::ordered_json;
using namespace app;

namespace {

// Has to equal the collection the service writes to, since the tests look up and plant documents
// under it.
const char* kCollection = "quick_identity_qr_codes";

// Builds a document in the store's typed form, where an integer is a string: 42 becomes
// {"integerValue": "42"}.
Json typedEntry(bool visible, int userId) {
    return {{"visible", {{"booleanValue", visible}}}, {"user_id", {{"integerValue", std::to_string(userId)}}}};
}

}  // namespace

class TestQuickIdentity : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One back end for the whole run: the REST base is read once, on first use.
    void initTestCase() {
        env_ = std::make_unique<testsupport::TempEnvironment>();
        backendPtr_ = std::make_unique<testsupport::FakeBackend>();
        QVERIFY(backendPtr_->start());
        // The address is known only once the backend has started, and it must be set before
        // anything makes a REST call.
        env_->set("TAVU_API_BASE_URL", backendPtr_->baseUrl().toUtf8());
        QVERIFY(PrefsService::init());
        // The presenter holds this, so cleanupTestCase takes it out again before the test object
        // goes.
        CommunicationServices::setPresenter(
            [this](ToastKind kind, const QString& text) { toasts_ << CommunicationServices::nameOf(kind) + ": " + text; });
    }
    void cleanupTestCase() {
        CommunicationServices::setPresenter({});
        // Closed while the temporary environment still exists; env_ is the last to go.
        PrefsService::close();
        backendPtr_.reset();
        env_.reset();
    }
    // Runs before every test function and every data row, so no row finds documents or a session
    // left by another.
    void init() {
        fakeCloud_ = std::make_unique<FakeCloud>();
        QVERIFY(fakeCloud_->start());
        fakeCloud_->addCustomToken("good-token", "uid-7");
        harness_ = std::make_unique<testsupport::CloudHarness>();
        QVERIFY(harness_->initialize(testsupport::fakeOptions(*fakeCloud_, 50)).ok());
        QVERIFY(harness_->signIn("good-token").ok());
        backendPtr_->clearRequests();
        toasts_.clear();
    }
    void cleanup() {
        // The harness goes first, since it may still be talking to the fake.
        harness_.reset();
        fakeCloud_.reset();
    }

    void codeIds_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("valid");
        QTest::newRow("generated") << QuickIdentityQRService::generateQRCodeId() << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("step up") << ".." << false;
        QTest::newRow("dot") << "." << false;
        // This row and the next sit on either side of the limit: the greatest length passes, one
        // character more does not.
        QTest::newRow("longest") << QString(QuickIdentityQRService::kMaxQrCodeIdLength, 'a') << true;
        QTest::newRow("too long") << QString(QuickIdentityQRService::kMaxQrCodeIdLength + 1, 'a') << false;
    }
    void codeIds() {
        QFETCH(QString, id);
        QFETCH(bool, valid);
        QCOMPARE(QuickIdentityQRService::isValidQRCodeId(id), valid);
    }

    // The showing side: a written code, its text, and the watch that sees
    // it scanned.
    void createdCodeIsWatchedUntilDeleted() {
        std::optional<QString> code;
        bool answered = false;
        QuickIdentityQRService::createQuickIdentityQR(42, [&](std::optional<QString> text, const CloudReply& reply) {
            // A failing check here leaves only the lambda. answered then stays false, so the wait
            // below fails as well and ends the test.
            QVERIFY2(reply.ok(), qPrintable(reply.errorMessage()));
            code = text;
            answered = true;
        }, harness_->documents());
        QVERIFY(waitUntil([&] { return answered; }));
        QVERIFY(code);
        const auto parsed = QuickIdentityQRService::parseQuickIdentityQR(*code);
        QVERIFY(parsed);
        QCOMPARE(parsed->id, std::optional<int64_t>(42));
        QVERIFY(QRegularExpression("^[0-9a-f]{32}_[0-9]{13}$").match(parsed->qrcodeId).hasMatch());
        // Json keeps insertion order and the comparison is on text, so the keys must stand in the
        // order the service writes them.
        const Json expectedCode = {{"type", "user"}, {"id", 42}, {"qrcode_id", parsed->qrcodeId.toStdString()}};
        QCOMPARE(*code, QString::fromStdString(expectedCode.dump()));

        const QString path = QString(kCollection) + "/" + parsed->qrcodeId;
        const auto fields = fakeCloud_->documentFields(path);
        QVERIFY(fields);
        QCOMPARE((*fields)["visible"], Json({{"booleanValue", true}}));
        QCOMPARE((*fields)["user_id"], Json({{"integerValue", "42"}}));
        QVERIFY(fields->contains("created_at"));

        QList<bool> states;
        auto watch = QuickIdentityQRService::listenForDeletion(parsed->qrcodeId, [&](bool exists) { states << exists; },
                                                               harness_->documents(), 50);
        // The first state has to arrive before the deletion. Otherwise the first poll could
        // already find the document gone, and true would never be seen.
        QVERIFY(waitUntil([&] { return states.size() == 1; }));
        // Success is reported as an empty string, so the question mark stands for no answer yet.
        QString failure = "?";
        QuickIdentityQRService::deleteQRCodeEntry(parsed->qrcodeId, [&](const QString& f) { failure = f; },
                                                  harness_->documents());
        QVERIFY(waitUntil([&] { return failure != "?"; }));
        QCOMPARE(failure, QString());
        QVERIFY(waitUntil([&] { return states.size() == 2; }));
        // Exactly two entries: polls that find nothing new must not repeat a state.
        QCOMPARE(states, (QList<bool>{true, false}));
        QVERIFY(!fakeCloud_->documentFields(path));
    }

    // The scanning side: a code opens the person only while its document
    // vouches for that person, and only once.
    void scannedCodeIsTrustedOnlyByItsDocument_data() {
        QTest::addColumn<QString>("qrcodeId");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("storedUser");
        QTest::addColumn<bool>("opened");
        QTest::newRow("good") << "abc_1" << true << true << 42 << true;
        // Nothing is stored for this row, so its visible and storedUser values go unused.
        QTest::newRow("missing") << "abc_1" << false << true << 42 << false;
        QTest::newRow("hidden") << "abc_1" << true << false << 42 << false;
        // The document is there and visible, but it names 43 while the code claims 42.
        QTest::newRow("another person") << "abc_1" << true << true << 43 << false;
        // A vouching document deeper down is never reached through the id.
        QTest::newRow("path in id") << "abc_1/forged/abc_1" << true << true << 42 << false;
    }
    void scannedCodeIsTrustedOnlyByItsDocument() {
        QFETCH(QString, qrcodeId);
        QFETCH(bool, stored);
        QFETCH(bool, visible);
        QFETCH(int, storedUser);
        QFETCH(bool, opened);
        const QString path = QString(kCollection) + "/" + qrcodeId;
        if (stored) fakeCloud_->putDocument(path, typedEntry(visible, storedUser));
        // Set up for the refused rows too, so a lookup made by mistake would succeed and be
        // noticed.
        backendPtr_->on("POST", "business_users/get_this_user",
                    CannedResponse::json({{"user", {{"id", 42}, {"name", "Ann"}}}, {"business_user", {{"id", 3}}}}));

        EntityManagement entity;
        // The current business, id 7, is what the lookup further down must send as business_id.
        entity.editBusinessModel(std::make_shared<const Business>(*Business::fromJson(Json{{"id", 7}, {"name", "Shop"}})),
                                 false);
        ScanEnvironment env = UnifiedScanService::serviceEnvironment(&entity, nullptr, nullptr, harness_->documents());
        const Json code = {{"type", "user"}, {"id", 42}, {"qrcode_id", qrcodeId.toStdString()}};
        // Stands in for the camera: it hands the code over at once, within the call.
        env.openScanner = [&](const QString&, auto done) { done(QString::fromStdString(code.dump())); };
        QList<int64_t> people;
        env.openPersonDetails = [&](int64_t userId) { people << userId; };
        // Gives true once the scan reports its end. Refused scans have to report it too, or the
        // rows that are refused would fail here.
        auto scan = [&] {
            bool done = false;
            UnifiedScanService::scanAndHandle(env, ScanContext::addEmployee, "Scan", {}, [&] { done = true; });
            return waitUntil([&] { return done; });
        };

        QVERIFY(scan());
        QCOMPARE(people, opened ? QList<int64_t>{42} : QList<int64_t>{});
        // A successful scan uses the document up, while a refused one leaves it: hidden still has
        // its document, good does not, and missing never had one.
        QCOMPARE(fakeCloud_->documentFields(path).has_value(), stored && !opened);
        const auto asked = backendPtr_->requestsTo("business_users/get_this_user");
        // A code that is refused must not lead to a lookup at all, so no personal data is fetched
        // for it.
        QCOMPARE(asked.size(), opened ? 1 : 0);
        if (!opened) {
            QCOMPARE(toasts_.size(), 1);
            QVERIFY2(toasts_[0].startsWith("error: "), qPrintable(toasts_[0]));
            return;
        }
        // Both ids travel as strings, 7 as "7" and 42 as "42".
        QCOMPARE(asked[0].json, Json({{"business_id", "7"}, {"user_id", "42"}}));
        // The same code again: its document is gone.
        QVERIFY(scan());
        // Both counts stay at one from the first scan; the second adds only an error toast.
        QCOMPARE(people.size(), 1);
        QCOMPARE(backendPtr_->requestsTo("business_users/get_this_user").size(), 1);
        QVERIFY(toasts_.last().startsWith("error: "));
    }

private:
    std::unique_ptr<testsupport::TempEnvironment> env_;
    std::unique_ptr<FakeCloud> fakeCloud_;
    std::unique_ptr<testsupport::FakeBackend> backendPtr_;
    std::unique_ptr<testsupport::CloudHarness> harness_;
    // One entry per toast, written as kind, colon and text, which is why the tests look for the
    // prefix "error: ".
    QStringList toasts_;
};

TAVU_TEST_GUILESS_MAIN(TestQuickIdentity)
}  // namespace test_quick_identity

#include "test_quick_identity.moc"
