// Uploads of picked pictures to the cloud file storage, through the storage
// plug-in against its loopback fake.
#include "images/image_services.h"
#include "services_and_utils/cloud/cloud_harness.h"
#include "support/fake_storage.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace test_image_uploads {

using Json = nlohmann::ordered_json;
using app::ImageServices;
using app::ImageValue;
using app::LocalFile;

// "folder/2025-03-04 09:15:27.123.jpg", microsecond digits optional, the
// file's own extension last.
const QRegularExpression kObjectName(
    R"(^business/7/photos/\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}(\d{3})?\.(jpg|png)$)");

// A signed-in engine with the storage plug-in against fresh fakes.
struct Fixture {
    // Members are destroyed in reverse order: the engine goes first, then the storage fake, then
    // the cloud fake it points to, and the temporary folder last. Keep this order when adding
    // members.
    testsupport::TempEnvironment env;
    testsupport::FakeCloud cloud;
    testsupport::FakeStorage storage{&cloud};
    std::unique_ptr<testsupport::CloudHarness> h;

    // Both fakes must be started and the token registered before the engine is set up, since
    // fakeOptions is built from the fakes and signIn uses that token.
    Fixture() {
        cloud.start();
        storage.start();
        cloud.addCustomToken("good-token", "uid-7");
        h = std::make_unique<testsupport::CloudHarness>();
        h->initialize(testsupport::fakeOptions(cloud, storage));
        h->signIn("good-token");
    }
    // Writes the bytes into the fixture's temporary folder. The file is closed when f goes out of
    // scope on return, so the caller gets a complete file; a name used twice overwrites the first
    // one.
    LocalFile file(const QString& name, const QByteArray& bytes) {
        const QString path = env.root() + "/" + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return LocalFile{path};
    }
    // What one upload reported. errors is a count rather than a flag, so an error callback that
    // runs twice is noticed.
    struct Outcome {
        bool finished = false;
        QStringList links;
        int errors = 0;
    };
    Outcome upload(const QList<ImageValue>& images) {
        // Shared with the callbacks, which hold their own references: one that runs after the wait
        // below has given up still writes to live memory.
        auto out = std::make_shared<Outcome>();
        ImageServices::uploadImages(
            images, [out] { ++out->errors; }, "business/7/photos",
            [out](const QStringList& links) {
                out->links = links;
                out->finished = true;
            },
            nullptr, h->storage());
        // The result of the wait isn't checked here. After a timeout finished stays false, and it
        // is up to the test to verify it.
        testsupport::waitUntil([out] { return out->finished; });
        QTest::qWait(20);  // nothing more arrives afterwards
        return *out;
    }
};

// Qt Test runs each private slot as a test, and a slot named with _data supplies the rows for its
// namesake. Each test that uploads builds its own Fixture, so stored objects and request counts
// start from nothing.
class TestImageUploads : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Texts stay as given (spaces too), built-in pictures drop out, each
    // file becomes its new link in its place.
    void mixedListKeepsOrderAndTexts() {
        test_image_uploads::Fixture f;
        const auto file = f.file("shelf.png", "PNG-BYTES-1");
        // Five values go in and three links come out: the two texts and the file's new link. The
        // asset path and the null in the middle leave no gap behind.
        const auto out = f.upload({QString("https://cdn.example/a.jpg"), file, QString("assets/images/korvo_logo.png"),
                                   std::monostate{}, QString("  business/7/b.jpg  ")});
        QVERIFY(out.finished);
        QCOMPARE(out.errors, 0);
        const QStringList names = f.storage.objectNames();
        // One stored object for the whole list shows that the texts were passed through without an
        // upload.
        QCOMPARE(names.size(), 1);
        QVERIFY2(test_image_uploads::kObjectName.match(names[0]).hasMatch(), qPrintable(names[0]));
        QCOMPARE(f.storage.objectBytes(names[0]), QByteArray("PNG-BYTES-1"));
        // The upload keeps its real kind: name and content type.
        QVERIFY2(names[0].endsWith(".png"), qPrintable(names[0]));
        QCOMPARE(f.storage.objectContentType(names[0]), QByteArray("image/png"));
        QCOMPARE(out.links, (QStringList{"https://cdn.example/a.jpg", f.storage.downloadLinkOf(names[0]),
                                          "  business/7/b.jpg  "}));
    }

    void nothingToUpload_data() {
        QTest::addColumn<bool>("firstIsNull");
        QTest::newRow("empty list") << false;
        QTest::newRow("first element null") << true;
    }
    void nothingToUpload() {
        QFETCH(bool, firstIsNull);
        test_image_uploads::Fixture f;
        QList<app::ImageValue> images;
        // A null in first place ends the whole batch, even though a readable file and a link
        // follow it. A null further along, as in mixedListKeepsOrderAndTexts, is merely skipped.
        if (firstIsNull) images = {std::monostate{}, f.file("a.png", "A"), QString("https://cdn.example/a.jpg")};
        const auto out = f.upload(images);
        QVERIFY(out.finished);
        QCOMPARE(out.links, QStringList());
        // An empty result is not an error here: the result callback runs and the error callback
        // stays silent.
        QCOMPARE(out.errors, 0);
        QCOMPARE(f.storage.uploadCount(), 0);
    }

    // The second of three files is refused: nothing comes back, the error
    // callback runs once, the first file stays stored and the third is never
    // sent.
    void failureDropsEverything() {
        test_image_uploads::Fixture f;
        // The fake numbers uploads from 1, so only "2.png" is refused.
        f.storage.setUploadFailure([](int number, const QString&) { return number == 2; });
        const auto out = f.upload({f.file("1.png", "one"), f.file("2.png", "two"), f.file("3.png", "three")});
        // The result callback runs after a failure too, with an empty list. Only the error count
        // tells this outcome from having nothing to upload.
        QVERIFY(out.finished);
        QCOMPARE(out.links, QStringList());
        QCOMPARE(out.errors, 1);
        // The refused upload is counted as well: "1.png" and "2.png" make two, and "3.png" would
        // have made three.
        QCOMPARE(f.storage.uploadCount(), 2);
        QCOMPARE(f.storage.objectNames().size(), 1);
        QCOMPARE(f.storage.objectBytes(f.storage.objectNames()[0]), QByteArray("one"));
    }

    // A missing file fails the same way, before anything is sent.
    void unreadableFileFails() {
        test_image_uploads::Fixture f;
        // The path lies in the temporary folder, but no file was ever written there.
        const auto out = f.upload({app::LocalFile{f.env.root() + "/gone.png"}});
        QCOMPARE(out.errors, 1);
        QCOMPARE(out.links, QStringList());
        QCOMPARE(f.storage.uploadCount(), 0);
    }

    // Files sent back to back (often within one millisecond) never share a
    // name, so none overwrites another; each goes out percent-encoded.
    void backToBackFilesGetTheirOwnNames() {
        test_image_uploads::Fixture f;
        const auto out = f.upload({f.file("1.png", "one"), f.file("2.png", "two"), f.file("3.png", "three")});
        QCOMPARE(out.links.size(), 3);
        // The set drops duplicates, so a size of 3 means three different links.
        QCOMPARE(QSet<QString>(out.links.begin(), out.links.end()).size(), 3);
        const QStringList names = f.storage.objectNames();
        QCOMPARE(names.size(), 3);
        QStringList contents;
        for (const auto& n : names) contents << f.storage.objectBytes(n);
        // Sorted so that the check doesn't depend on the order in which the fake lists its
        // objects; alphabetically "three" comes before "two".
        contents.sort();
        QCOMPARE(contents, (QStringList{"one", "three", "two"}));
        for (const auto& r : f.storage.backend().requests()) {
            if (r.method != "POST") continue;
            // Object names contain a space and colons, as in "2025-03-04 09:15:27.123.jpg", so
            // finding either in the raw query would mean the name was sent unencoded.
            QVERIFY2(!r.rawQuery.contains(' ') && !r.rawQuery.contains(':'), qPrintable(r.rawQuery));
            QVERIFY(r.rawQuery.contains("business%2F7%2Fphotos%2F"));
        }
        // Names made in a tight loop share many of their milliseconds, so the clock's milliseconds
        // alone could not keep 2000 of them apart.
        QSet<QString> many;
        for (int i = 0; i < 2000; ++i) many.insert(app::ImageServices::nextUploadFileName());
        QCOMPARE(many.size(), 2000);
    }

    void nameForm_data() {
        QTest::addColumn<int>("micro");
        QTest::addColumn<QString>("name");
        QTest::newRow("with microseconds") << 456 << "2025-03-04 09:15:27.123456.jpg";
        // The microseconds are padded to three digits: 7 becomes 007 after the milliseconds 123.
        // Zero adds no digits at all, as the next row shows.
        QTest::newRow("small microseconds") << 7 << "2025-03-04 09:15:27.123007.jpg";
        QTest::newRow("zero microseconds") << 0 << "2025-03-04 09:15:27.123.jpg";
    }
    void nameForm() {
        QFETCH(int, micro);
        QFETCH(QString, name);
        const QDateTime t(QDate(2025, 3, 4), QTime(9, 15, 27, 123));
        QCOMPARE(app::ImageServices::uploadFileName(t, micro), name);
    }

    void extensionAndType_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("type");
        QTest::newRow("png") << "/tmp/shelf.png" << "png" << "image/png";
        // The suffix is lower-cased for both the name and the content type.
        QTest::newRow("upper-case jpeg") << "/tmp/IMG_1.JPEG" << "jpeg" << "image/jpeg";
        QTest::newRow("webp") << "/tmp/a.webp" << "webp" << "image/webp";
        QTest::newRow("no suffix") << "/tmp/picture" << "jpg" << "application/octet-stream";
        // A suffix with a space or semicolon is treated like a missing one. The name falls back to
        // jpg, but the type stays generic and doesn't claim to be a JPEG.
        QTest::newRow("odd suffix") << "/tmp/a.j p;g" << "jpg" << "application/octet-stream";
    }
    void extensionAndType() {
        QFETCH(QString, path);
        QFETCH(QString, extension);
        QFETCH(QString, type);
        QCOMPARE(app::ImageServices::uploadExtension(path), extension);
        QCOMPARE(app::ImageServices::uploadContentType(path), type);
        QVERIFY(app::ImageServices::nextUploadFileName(extension).endsWith("." + extension));
    }

    // A name that would step out of its folder never reaches the storage.
    void escapingNamesAreRefused() {
        test_image_uploads::Fixture f;
        // In turn: a step to the parent folder, a leading slash, an empty folder name and a line
        // break.
        for (const QString& bad : {QString("a/../b.jpg"), QString("/b.jpg"), QString("a//b.jpg"), QString("a/b\n.jpg")}) {
            const auto r = testsupport::await([&](app::CloudCallback cb) { f.h->storage()->putData(bad, "x", cb); });
            QVERIFY(!r.ok());
            QCOMPARE(r.errorCode(), QString("invalid-argument"));
        }
        // The storage fake saw no request at all, so the names were refused on the client's side
        // and not by the server.
        QCOMPARE(f.storage.backend().requests().size(), 0);
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so the generated .moc file has to be
// included at the end, after the class.
TAVU_TEST_GUILESS_MAIN(TestImageUploads)
}  // namespace test_image_uploads

#include "test_image_uploads.moc"
