// The QR card, its page and the quick identity dialog, against the loopback
// fake of the document store; codes are read back with zxing-cpp.
#include "embedding/channels.h"
#include "services_and_utils/ui/my_app.h"
#include "qr/barcode_decoder.h"
#include "qr/ui/qr_code_display_page.h"
#include "qr/ui/qr_code_display_widget.h"
#include "qr/ui/quick_identity_qr_dialog.h"
#include "services_and_utils/cloud/cloud_harness.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/support/platform_channels.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/support/side_module.h"
#include "support/fake_channels.h"
#include "support/temp_environment.h"
#include "widgets/proceed_button.h"

#include "support/qtest_kit.h"

#include <QApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QToolButton>

namespace test_qr_codes {

using Json = nlohmann::ordered_json;

// The anchored pattern keeps only documents of the code collection and leaves the paths whole, so
// callers can compare against "quick_identity_qr_codes/" plus an id.
QStringList codeDocuments(const testsupport::FakeCloud& cloud) {
    return cloud.documentPaths().filter(QRegularExpression("^quick_identity_qr_codes/"));
}

// Counts delete entries inside commit requests, not requests: one commit carrying two deletes adds
// 2. It reads what was sent rather than what is stored, so a test can tell who deleted a document,
// not just that it is gone.
int deleteWrites(const testsupport::FakeCloud& cloud) {
    int n = 0;
    for (const auto& r : cloud.documentRequests())
        if (r.path.endsWith(":commit"))
            for (const auto& w : r.json.value("writes", Json::array())) n += w.contains("delete") ? 1 : 0;
    return n;
}

// Gives a null string both when no code is found and when the first one has no raw value, so a
// comparison with the expected text fails instead of dereferencing nothing.
QString decoded(const QImage& image) {
    const auto codes = app::BarcodeDecoder::decodeImage(image, true);
    return codes.isEmpty() || !codes[0].rawValue ? QString() : *codes[0].rawValue;
}

// Members are destroyed in reverse order, so the cloud and the temporary environment declared at
// the top outlive the harness and the widgets that depend on them.
struct Fixture {
    testsupport::TempEnvironment env;
    testsupport::FakeCloud cloud;
    std::unique_ptr<testsupport::CloudHarness> h;
    std::unique_ptr<app::MyApp> root;
    QStringList toasts;

    Fixture() {
        cloud.start();
        cloud.addCustomToken("good-token", "uid-7");
        h = std::make_unique<testsupport::CloudHarness>();
        // The options are built from the running fake, so it has to be started first; signing in
        // then uses the token registered above.
        h->initialize(testsupport::fakeOptions(cloud, 30));
        h->signIn("good-token");
        app::setPlatformMessenger(h->messenger());
        app::PrefsService::init();
        root = std::make_unique<app::MyApp>(new QWidget);
        root->resize(800, 700);
        root->show();
        // Toasts are recorded as "kind: text", for example "error: Failed to share QR code", which
        // lets tests compare the whole list and so also catch an extra toast. The lambda holds
        // this fixture's address, so the destructor must replace it.
        app::CommunicationServices::setPresenter([this](app::ToastKind kind, const QString& text) {
            toasts << app::CommunicationServices::nameOf(kind) + ": " + text;
        });
    }
    ~Fixture() {
        // The widgets go first, while the presenter, the messenger and the preferences are still
        // in place for anything their teardown calls.
        root.reset();
        app::CommunicationServices::setPresenter({});
        app::setPlatformMessenger(nullptr);
        app::PrefsService::close();
    }
    // The signed-in user's code, as the business list opens it.
    app::QuickIdentityQRDialog* open(std::function<void()> done = {}) {
        // The dialog's text and avatar come from this entry: id 42 ends up in the code and the
        // name gives the letter G. A test that skips open() leaves the entry unwritten.
        app::PrefsService::setString("laravel_user_data", R"({"id":42,"name":"Grace Namuli"})");
        app::showQuickIdentityQRDialog(root->pageStack()->top(), std::move(done), h->documents(), 30);
        return root->findChild<app::QuickIdentityQRDialog*>();
    }
};

// Tests that need the cloud or toasts build their own Fixture, so no documents, toasts or request
// counts carry over from one slot to the next.
class TestQrCodes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The decoder and the charts are modules beside the program's code: one
    // that is not there is named, never taken for an empty answer.
    void sideModules() {
        QString why;
        QVERIFY(!app::loadSideModule("libtavu_nothing.so", "tavu_nothing_api",
                                     reinterpret_cast<const void*>(&app::loadSideModule), &why));
        // A failed load must also fill in the reason, with the file's name in it.
        QVERIFY2(why.contains("libtavu_nothing.so"), qPrintable(why));
        QVERIFY(app::loadSideModule("libtavu_barcodes.so", "tavu_barcodes_api",
                                    reinterpret_cast<const void*>(&app::loadSideModule), &why));
        QVERIFY(app::loadSideModule("libtavu_charts.so", "tavu_charts_api",
                                    reinterpret_cast<const void*>(&app::loadSideModule), &why));
    }

    // The code reads back as the identity text, keys in their order; the
    // scanner deleting the document closes the dialog with the toast, and
    // the dialog deletes nothing itself.
    void scannedCodeClosesTheDialog() {
        test_qr_codes::Fixture f;
        bool closed = false;
        // QPointer turns null when the dialog is destroyed, which is how the tests see that it is
        // really gone and not merely hidden.
        QPointer<app::QuickIdentityQRDialog> dialog = f.open([&] { closed = true; });
        QVERIFY(dialog->isLoading());
        // The null check comes first so that a dialog that vanishes early makes the wait fail
        // rather than crash.
        QVERIFY(testsupport::waitUntil([&] { return dialog && !dialog->isLoading(); }));
        // Copied out, because the dialog no longer exists by the time the test ends.
        const QString id = *dialog->qrcodeId();
        // Compared as text, not as parsed JSON, so key order, spacing and the unquoted 42 all
        // count.
        QCOMPARE(*dialog->code(), QString("{\"type\":\"user\",\"id\":42,\"qrcode_id\":\"%1\"}").arg(id));
        QCOMPARE(test_qr_codes::decoded(dialog->card()->captureCard(3)), *dialog->code());
        QVERIFY(dialog->card()->hasAvatar());
        QCOMPARE(dialog->card()->avatarLetter(), QString("G"));
        QVERIFY(f.root->grab().save(testsupport::screenshotPath("quick_identity_dialog")));

        // Plays the scanner: the document is removed through the store, without touching the
        // dialog, which has to notice by itself.
        QVERIFY(testsupport::await([&](app::CloudCallback cb) {
                    f.h->documents()->remove("quick_identity_qr_codes/" + id, cb);
                }).ok());
        QVERIFY(testsupport::waitUntil([&] { return closed; }));
        QTRY_VERIFY(!dialog);
        QCOMPARE(f.toasts, QStringList{"success: Your QR code was scanned!"});
        // Leaves time for a late delete from the dialog to arrive; counting at once could miss it.
        QTest::qWait(100);
        QCOMPARE(test_qr_codes::deleteWrites(f.cloud), 1);  // the scanner's own
    }

    void closingByHandDeletesTheCode() {
        test_qr_codes::Fixture f;
        QPointer<app::QuickIdentityQRDialog> dialog = f.open();
        QVERIFY(testsupport::waitUntil([&] { return dialog && !dialog->isLoading(); }));
        const QString first = *dialog->qrcodeId();
        // Exactly one document must exist before the click, otherwise the wait for an empty
        // collection below would prove nothing.
        QCOMPARE(test_qr_codes::codeDocuments(f.cloud), QStringList{"quick_identity_qr_codes/" + first});
        QTest::mouseClick(dialog->findChild<QToolButton*>("quickIdentityCloseButton"), Qt::LeftButton);
        QVERIFY(testsupport::waitUntil([&] { return test_qr_codes::codeDocuments(f.cloud).isEmpty(); }));
        QTRY_VERIFY(!dialog);
        // The dialog's own delete must not be mistaken for a scan, so no success toast may appear.
        QCOMPARE(f.toasts, QStringList());
        // The next showing makes a code of its own.
        dialog = f.open();
        QVERIFY(testsupport::waitUntil([&] { return dialog && !dialog->isLoading(); }));
        QVERIFY(*dialog->qrcodeId() != first);
    }

    // Closed before its code was written: the write still lands, and its
    // document is deleted right after.
    void closedDuringCreationLeavesNoCode() {
        test_qr_codes::Fixture f;
        QPointer<app::QuickIdentityQRDialog> dialog = f.open();
        QVERIFY(dialog->isLoading());
        // No event loop runs between open() and this pop, so the dialog is closed while its
        // creation is still pending.
        app::NavigationService::pop(dialog);
        // The delete is awaited first because the collection is also empty before the write lands;
        // checking emptiness alone could pass too early.
        QVERIFY(testsupport::waitUntil([&] { return test_qr_codes::deleteWrites(f.cloud) == 1; }));
        QVERIFY(testsupport::waitUntil([&] { return test_qr_codes::codeDocuments(f.cloud).isEmpty(); }));
        QCOMPARE(f.toasts, QStringList());
    }

    // withName separates a name that was never set from one set to empty: the first gives no
    // avatar, the second gives an avatar showing "?".
    void avatar_data() {
        QTest::addColumn<bool>("withName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("hasAvatar");
        QTest::addColumn<QString>("letter");
        QTest::newRow("neither") << false << "" << false << "?";
        QTest::newRow("name") << true << "amina" << true << "A";
        QTest::newRow("empty name") << true << "" << true << "?";
    }
    void avatar() {
        QFETCH(bool, withName);
        QFETCH(QString, name);
        QFETCH(bool, hasAvatar);
        QFETCH(QString, letter);
        app::QRCodeDisplayWidget::Options o;
        o.data = "https://tavu.example/my/amina";
        o.title = "Amina";
        // Left unset for the "neither" row, as assigning even an empty string would bring the
        // avatar back.
        if (withName) o.name = name;
        app::QRCodeDisplayWidget card(o);
        QCOMPARE(card.hasAvatar(), hasAvatar);
        QCOMPARE(card.avatarLetter(), letter);
        // The avatar adds 96 to the height: 240 + 96 = 336. The empty name row expects the taller
        // card too.
        QCOMPARE(card.cardSize().height(), hasAvatar ? 336 : 240);
        QCOMPARE(test_qr_codes::decoded(card.captureCard(3)), o.data);
    }

    // Two quick presses share once: the card's picture as a PNG in the
    // temporary folder, the title alone as text without a subtitle.
    void shareSendsTheCardOnce() {
        test_qr_codes::Fixture f;
        // Registered on the native end before sharing starts, so it both answers the call and
        // records its arguments.
        testsupport::FakeChannel sharing(f.h->nativeEnd(), embedding::channels::kSharing);
        auto answer = std::make_shared<std::function<void()>>();
        sharing.on("share", testsupport::FakeAnswer::ok());
        app::QRCodeDisplayPage::Options o;
        o.data = "{\"type\":\"session\",\"id\":9}";
        o.title = "Session 9";
        o.name = "Brian";
        auto page = new app::QRCodeDisplayPage(o);
        app::NavigationService::push(f.root->pageStack()->top(), page);
        QVERIFY(f.root->grab().save(testsupport::screenshotPath("qr_code_display_page")));
        page->card()->_shareQRCode();
        // Checked without waiting: the flag must be set by the time the first call returns, since
        // that is what makes the second call do nothing.
        QVERIFY(page->card()->isSharing());
        page->card()->_shareQRCode();
        QVERIFY(testsupport::waitUntil([&] { return !page->card()->isSharing(); }));
        QCOMPARE(sharing.callCount("share"), 1);
        const auto& args = sharing.calls()[0].arguments;
        const auto* files = embedding::mapLookup(args, "files")->getIf<embedding::EncodableList>();
        QCOMPARE(int(files->size()), 1);
        const QString path = QString::fromStdString(*(*files)[0].getIf<std::string>());
        QVERIFY2(QRegularExpression("/korvo_qr_\\d{13}\\.png$").match(path).hasMatch(), qPrintable(path));
        // Both sides are made absolute by QFileInfo, so a trailing slash or a relative temporary
        // path cannot cause a false mismatch.
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        QCOMPARE(*embedding::mapLookup(args, "text")->getIf<std::string>(), std::string("Session 9"));
        QCOMPARE(*embedding::mapLookup(args, "subject")->getIf<std::string>(),
                 std::string("QR Code from Devid Avererud Adurave"));
        // Loaded from disk to check the file that was actually handed over; it must still exist
        // after sharing has finished, so the test removes it itself.
        const QImage shared(path);
        // The picture is drawn at three times the card's size, so a card 336 high gives 1008
        // pixels.
        QCOMPARE(shared.size(), page->card()->cardSize() * 3);
        QCOMPARE(test_qr_codes::decoded(shared), o.data);
        QFile::remove(path);
    }

    // A refused share must end the sharing state as well as show the toast; if the flag stayed
    // set, the wait below would run out.
    void failedShareSaysSo() {
        test_qr_codes::Fixture f;
        testsupport::FakeChannel sharing(f.h->nativeEnd(), embedding::channels::kSharing);
        sharing.on("share", testsupport::FakeAnswer::fail("unavailable", "No sheet"));
        app::QRCodeDisplayWidget::Options o;
        o.data = "x";
        o.title = "T";
        o.subtitle = "S";
        o.showShareButton = true;
        app::QRCodeDisplayWidget card(o);
        card._shareQRCode();
        QVERIFY(testsupport::waitUntil([&] { return !card.isSharing(); }));
        QCOMPARE(f.toasts, QStringList{"error: Failed to share QR code"});
        // With a subtitle the text is title, newline, subtitle. The arguments are recorded even
        // though the call was answered with an error.
        QCOMPARE(*embedding::mapLookup(sharing.calls()[0].arguments, "text")->getIf<std::string>(), std::string("T\nS"));
        QVERIFY(card.shareButton()->isActionEnabled() || !card.shareButton()->isBusy());
    }

    // The fixture does sign in to the cloud, but no user entry is stored here because open() is
    // not used. The callback is checked without a wait, so it must run before the function
    // returns.
    void signedOutGetsNoDialog() {
        test_qr_codes::Fixture f;
        bool done = false;
        app::showQuickIdentityQRDialog(f.root->pageStack()->top(), [&] { done = true; }, f.h->documents());
        QVERIFY(done);
        QCOMPARE(f.toasts, QStringList{"error: Please sign in to show your QR code"});
        QVERIFY(!f.root->findChild<app::QuickIdentityQRDialog*>());
    }
};

// The test class is declared in a .cpp, so the moc output has to be included below for its
// Q_OBJECT code to be built.
TAVU_TEST_MAIN(TestQrCodes)
}  // namespace test_qr_codes

#include "test_qr_codes.moc"
