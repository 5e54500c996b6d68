// The picture pieces of the screens: the viewer with its download and
// share, the review-and-crop page, the picker strip, thumbnails and the
// parallax tile.
#include "assets/tools/pixel_file.h"
#include "embedding/binary_messenger.h"
#include "embedding/channels.h"
#include "images/image_services.h"
#include "images/ui/crop_image_view.h"
#include "images/ui/detailed_image.h"
#include "images/ui/image_cropper.h"
#include "images/ui/image_page_view.h"
#include "images/ui/image_picker_widget.h"
#include "images/ui/image_thumbnail_strip.h"
#include "images/ui/parallax_image.h"
#include "widgets/single_image.h"
#include "images/ui/single_thumbnail.h"
#include "images/ui/zoomable_image_page.h"
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/support/platform_channels.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/fake_channels.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

namespace test_image_views {

// A picture a shop owner would recognise: a striped shelf with a price tag.
QString writePicture(const QString& folder, const QString& name, QColor colour, QSize size = {900, 600}) {
    // With the default 900 x 600 the stripes are 14 pixels high and start every 60, from 0 to 540.
    // The tag is 300 x 150 at (300, 200), with text 37 pixels high. The top left corner therefore
    // lies in a stripe, in the darker shade of the colour.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    for (int y = 0; y < size.height(); y += 60) p.fillRect(0, y, size.width(), 14, colour.darker(140));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRect(size.width() / 3, size.height() / 3, size.width() / 3, size.height() / 4), 20, 20);
    QFont f = p.font();
    f.setPixelSize(size.height() / 16);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(size.width() / 3, size.height() / 3, size.width() / 3, size.height() / 4), Qt::AlignCenter,
               "UGX 5,000");
    // Painting has to end before the image is saved and then destroyed; the painter was declared
    // after the image and must not outlive its use.
    p.end();
    const QString path = folder + "/" + name;
    image.save(path);
    return path;
}

// A running app window with a fake share channel and a record of its toasts. The constructor
// changes settings that are shared by the whole process, and the destructor puts them back so that
// the next test starts clean.
struct Fixture {
    testsupport::TempEnvironment env;
    embedding::MessengerHub hub;
    // Answers on the native end of the hub, while the app talks on the other end. It is built from
    // hub and so must be declared after it.
    testsupport::FakeChannel sharing{hub.nativeEnd(), embedding::channels::kSharing};
    std::unique_ptr<app::MyApp> root;
    QStringList toasts;

    Fixture() {
        // Set before the app is created, so that its widgets find the messenger, the assets and
        // the share answer already in place.
        app::setPlatformMessenger(hub.appEnd());
        app::UIServices::setAssetsDir(testsupport::builtAssetsDir());
        sharing.on("share", testsupport::FakeAnswer::ok());
        // Cuts the wait before a capture to 10 ms to keep the tests quick; the destructor sets it
        // to 1000.
        app::DetailedImage::setCaptureDelayMs(10);
        root = std::make_unique<app::MyApp>(new QWidget);
        root->resize(1000, 700);
        root->show();
        // The presenter holds this fixture's address, so the destructor has to take it away again.
        // Each toast is kept as "kind: text", for example "error: No images yet".
        app::CommunicationServices::setPresenter([this](app::ToastKind kind, const QString& text) {
            toasts << app::CommunicationServices::nameOf(kind) + ": " + text;
        });
    }
    ~Fixture() {
        // The window goes first, while the presenter and the messenger its pages may use still
        // exist. The messenger is cleared next because hub, which owns it, is destroyed after this
        // body.
        root.reset();
        app::CommunicationServices::setPresenter({});
        app::setPlatformMessenger(nullptr);
        app::DetailedImage::setCaptureDelayMs(1000);
    }
    // The page now on top of the stack, which the tests pass as the starting point for push; it
    // changes with every page opened or closed.
    QWidget* top() { return root->pageStack()->top(); }
    QString picture(const QString& name, QColor c) { return writePicture(env.root(), name, c); }
};

class TestImageViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The bare-pixels pictures read back as drawn, and anything short,
    // long or foreign is no picture (the PNG beside it is read instead).
    void pixelFilesReadBackOrRefuse() {
        QImage drawn(5, 3, QImage::Format_ARGB32_Premultiplied);
        // Half-transparent colour, so the round trip also covers premultiplied alpha. The white
        // corner pixel would show up rows or columns that were swapped.
        drawn.fill(QColor(0, 173, 48, 128));
        drawn.setPixelColor(4, 2, Qt::white);
        const QByteArray bytes = pixelfile::encode(drawn);
        // A 16-byte header and four bytes a pixel: 16 + 5 * 3 * 4 = 76 bytes.
        QCOMPARE(bytes.size(), 16 + 5 * 3 * 4);
        QCOMPARE(pixelfile::decode(bytes), drawn);
        // The length must match the header exactly: 75 bytes are refused, and so are 77.
        QVERIFY(pixelfile::decode(bytes.left(bytes.size() - 1)).isNull());
        QVERIFY(pixelfile::decode(bytes + "x").isNull());
        QByteArray foreign = bytes;
        foreign[0] = 'X';
        QVERIFY(pixelfile::decode(foreign).isNull());
        QByteArray huge = bytes;
        // Byte 11 is the top byte of the little-endian width, which turns 5 into 0x7F000005. The
        // byte count for such a width doesn't fit in 32 bits, and the picture must still be
        // refused.
        huge[11] = char(0x7F);  // a width of about two thousand million
        QVERIFY(pixelfile::decode(huge).isNull());
        QVERIFY(pixelfile::decode({}).isNull());

        // Read in place from a file: the same picture, and a copy once drawn on.
        QTemporaryDir dir;
        // Returns the full path, or an empty string when the file could not be opened or written
        // completely. The file is closed as the lambda returns, before map reads it.
        const auto write = [&dir](const QString& name, const QByteArray& content) {
            QFile f(dir.filePath(name));
            return f.open(QIODevice::WriteOnly) && f.write(content) == content.size() ? f.fileName() : QString();
        };
        QImage mapped = pixelfile::map(write("logo.pixels", bytes));
        QCOMPARE(mapped, drawn);
        // Drawing makes the image take its own copy of the pixels. Mapping the same file again on
        // the next line proves that the file didn't change.
        mapped.setPixelColor(0, 0, Qt::black);
        QCOMPARE(pixelfile::map(dir.filePath("logo.pixels")), drawn);
        QVERIFY(pixelfile::map(write("short.pixels", bytes.left(bytes.size() - 1))).isNull());
        QVERIFY(pixelfile::map(write("empty.pixels", {})).isNull());
        QVERIFY(pixelfile::map(dir.filePath("missing.pixels")).isNull());
    }

    void viewerCounter_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<bool>("strip");
        // A single picture needs neither a counter nor a strip, so both are expected to be absent,
        // not just empty.
        QTest::newRow("one") << 1 << "" << false;
        QTest::newRow("two") << 2 << "1 / 2" << true;
    }
    void viewerCounter() {
        QFETCH(int, count);
        QFETCH(QString, counter);
        QFETCH(bool, strip);
        test_image_views::Fixture f;
        QList<app::ImageValue> images;
        for (int i = 0; i < count; ++i) images << app::LocalFile{f.picture(QString("p%1.png").arg(i), QColor(0x2E, 0x86, 0xC1))};
        auto viewer = new app::DetailedImage(images, 0);
        app::NavigationService::push(f.top(), viewer);
        QCOMPARE(viewer->counterText(), counter);
        // The label must not exist at all when there is no counter text.
        QCOMPARE(viewer->findChild<QLabel*>("viewerCounter") != nullptr, !counter.isEmpty());
        QCOMPARE(viewer->strip() != nullptr, strip);
        if (strip) {
            QCOMPARE(viewer->strip()->count(), 2);
            // Thumbnails count from 0 and the counter from 1, so a click on thumbnail 1 gives "2 /
            // 2".
            QTest::mouseClick(viewer->strip()->thumbnail(1), Qt::LeftButton);
            QCOMPARE(viewer->currentIndex(), 1);
            QCOMPARE(viewer->counterText(), QString("2 / 2"));
        }
        // A tap shows or hides the controls.
        QTest::mouseClick(viewer->pageView(), Qt::LeftButton, {}, QPoint(500, 350));
        // The tap landed in the middle of the 1000 x 700 window. The controls are shown when the
        // viewer opens, so a single tap has to hide them, the top bar included.
        QVERIFY(!viewer->controlsShown());
        QVERIFY(!viewer->findChild<QWidget*>("viewerTopBar")->isVisible());
    }

    // The download is the page in view, zoomed as it is, without the
    // controls, at three pixels a point, named korvo_image_<13 digits>.png
    // in Downloads.
    void downloadWritesIntoDownloads() {
        test_image_views::Fixture f;
        const QString downloads = f.env.root() + "/Downloads";
        // The folder is made first, inside the temporary root, so the download has somewhere to go
        // and the listing below contains nothing else.
        QVERIFY(QDir().mkpath(downloads));
        auto viewer = new app::DetailedImage({app::LocalFile{f.picture("shelf.png", QColor(0xE6, 0x7E, 0x22))},
                                              app::LocalFile{f.picture("till.png", QColor(0x27, 0xAE, 0x60))}},
                                             0);
        app::NavigationService::push(f.top(), viewer);
        // The cast is unchecked and relies on the viewer's pages being ZoomableImagePage objects.
        auto page = static_cast<app::ZoomableImagePage*>(viewer->pageView()->currentPage());
        page->setScale(2.0);
        QVERIFY(f.root->grab().save(testsupport::screenshotPath("detailed_image")));
        viewer->downloadImage();
        // Checked without waiting: the progress dialog must be open by the time downloadImage
        // returns, while the capture itself comes later.
        QVERIFY(f.root->findChild<QWidget*>("downloadProgressDialog"));
        // The toast marks the end of the download, so the folder is read only after it.
        QVERIFY(testsupport::waitUntil([&] { return !f.toasts.isEmpty(); }));
        const QStringList files = QDir(downloads).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY2(QRegularExpression("^korvo_image_\\d{13}\\.png$").match(files[0]).hasMatch(), qPrintable(files[0]));
        QCOMPARE(f.toasts, QStringList{"info: Image saved to " + downloads + "/" + files[0]});
        const QImage saved(downloads + "/" + files[0]);
        // Three pixels a point: a page view 1000 points wide would give a picture 3000 pixels
        // wide.
        QCOMPARE(saved.size(), viewer->pageView()->size() * 3);
        // Zoomed in, the orange shelf fills the whole picture: no black
        // border and no white buttons at the top.
        QCOMPARE(QColor(saved.pixel(10, 10)).black() < 200, true);
        // QColor::black() is the black share of the colour in CMYK, from 0 to 255. The orange
        // gives about 25 and its darker stripe about 91, both under the limit of 200, while a
        // black border would give 255.
        QVERIFY(QColor(saved.pixel(10, 10)) != QColor(Qt::black));
        // The dialog may close a little after the toast, so this polls instead of checking once.
        QTRY_VERIFY(!f.root->findChild<QWidget*>("downloadProgressDialog"));
    }

    void shareHandsOverThePicture() {
        test_image_views::Fixture f;
        auto viewer = new app::DetailedImage({app::LocalFile{f.picture("shelf.png", QColor(0xE6, 0x7E, 0x22))}}, 0);
        app::NavigationService::push(f.top(), viewer);
        viewer->shareImage();
        // The call reaches the fake channel only after the capture delay and the writing of the
        // file, so the test waits for it.
        QVERIFY(testsupport::waitUntil([&] { return f.sharing.callCount("share") == 1; }));
        const auto& args = f.sharing.calls()[0].arguments;
        const auto* files = embedding::mapLookup(args, "files")->getIf<embedding::EncodableList>();
        // The arguments arrive as a map whose "files" entry is a list of paths; the first is the
        // captured picture. Its name is just 13 digits, without the prefix a download gets.
        const QString path = QString::fromStdString(*(*files)[0].getIf<std::string>());
        QVERIFY2(QRegularExpression("/\\d{13}\\.png$").match(path).hasMatch(), qPrintable(path));
        const std::string text = "Hey. Check out this image I found on Devid Avererud Adurave";
        QCOMPARE(*embedding::mapLookup(args, "text")->getIf<std::string>(), text);
        QCOMPARE(*embedding::mapLookup(args, "subject")->getIf<std::string>(), text);
        // The picture still exists after the share, so the test deletes it itself.
        QFile::remove(path);
    }

    void emptyViewerCloses() {
        test_image_views::Fixture f;
        // A QPointer turns null if the viewer is deleted, which can happen here because the page
        // closes by itself.
        QPointer<app::DetailedImage> viewer = new app::DetailedImage({}, 0);
        app::NavigationService::push(f.top(), viewer);
        QVERIFY(testsupport::waitUntil([&] { return !f.toasts.isEmpty(); }));
        QCOMPARE(f.toasts, QStringList{"error: No images yet"});
        // Only the first page is left on the stack, so the viewer has gone without anyone closing
        // it.
        QCOMPARE(f.root->pageStack()->count(), 1);
    }

    // Removing: the last of three while current makes the second current;
    // the only one left closes the page with nothing.
    void cropPageRemovals() {
        test_image_views::Fixture f;
        QList<app::LocalFile> files{{f.picture("a.png", Qt::red)}, {f.picture("b.png", Qt::green)},
                                    {f.picture("c.png", Qt::blue)}};
        QVariant result;
        // An empty result looks the same as a QVariant that was never set, so a separate flag
        // records that the page really closed.
        bool closed = false;
        auto view = new app::CropImageView(files);
        app::NavigationService::push(f.top(), view, [&](const QVariant& r) {
            result = r;
            closed = true;
        });
        QCOMPARE(view->counterText(), QString("1 / 3"));
        // Pages count from 0, so page 2 is the third picture and the counter reads "3 / 3".
        view->pageView()->jumpTo(2);
        QCOMPARE(view->counterText(), QString("3 / 3"));
        QVERIFY(f.root->grab().save(testsupport::screenshotPath("crop_image_view")));
        view->removeAt(2);
        // Index 2 no longer exists after the removal, so the current index moves back to 1, the
        // new last picture.
        QCOMPARE(view->currentIndex(), 1);
        QCOMPARE(view->counterText(), QString("2 / 2"));
        view->removeAt(0);
        // One picture is left, and as in the viewer a single picture has no counter and no visible
        // strip.
        QCOMPARE(view->counterText(), QString());
        QVERIFY(!view->strip()->isVisible());
        view->removeAt(0);
        QVERIFY(closed);
        QCOMPARE(result.toStringList(), QStringList());
        QCOMPARE(files.size(), 3);  // the caller's list is untouched
    }

    // The crop step writes a JPEG of the frame, which takes the picture's
    // place; "Done" hands the list back.
    void cropReplacesThePicture() {
        test_image_views::Fixture f;
        const QString original = f.picture("shelf.png", QColor(0xE6, 0x7E, 0x22));
        QVariant result;
        auto view = new app::CropImageView({app::LocalFile{original}});
        app::NavigationService::push(f.top(), view, [&](const QVariant& r) { result = r; });
        view->cropCurrent();
        auto cropPage = f.root->findChild<app::ImageCropPage*>();
        QVERIFY(cropPage);
        cropPage->cropper()->setRatio(app::ImageCropper::Ratio::square);
        // The picture is 900 x 600, so its height limits the largest square to 600 x 600.
        QCOMPARE(cropPage->cropper()->cropRect().size(), QSize(600, 600));
        // The frame is given in pixels of the picture, not points on the screen: 300 x 300 here
        // gives a file of exactly that size below, however large the cropper is shown.
        cropPage->cropper()->setCropRect(QRectF(100, 50, 300, 300));
        QVERIFY(f.root->grab().save(testsupport::screenshotPath("image_cropper")));
        QTest::mouseClick(cropPage->findChild<QPushButton*>("cropApplyButton"), Qt::LeftButton);
        QTRY_COMPARE(view->images().size(), 1);
        // The list has one entry before and after the crop, so only the changed path shows that
        // the new file has taken its place.
        QTRY_VERIFY(view->images()[0].path != original);
        const QString cropped = view->images()[0].path;
        QVERIFY(cropped.endsWith(".jpg"));
        QCOMPARE(QImage(cropped).size(), QSize(300, 300));
        QTest::mouseClick(view->findChild<QToolButton*>("cropDoneButton"), Qt::LeftButton);
        QCOMPARE(result.toStringList(), QStringList{cropped});
        // The cropped file is removed by hand once the checks are done.
        QFile::remove(cropped);
    }

    // Picking goes through the file dialog (answered in advance) and then
    // the review page; a cancelled dialog gives nothing and no page.
    void pickImagesReviewsThePictures() {
        test_image_views::Fixture f;
        const QString a = f.picture("a.png", Qt::red), b = f.picture("b.png", Qt::blue);
        // The answer must be set before pickImages, because the file dialog takes it in place of a
        // person's choice.
        app::DialogService::setNextAnswer(QStringList{a, b});
        // Empty means the callback hasn't run yet, which differs from a call with an empty list,
        // the result of a cancelled dialog.
        std::optional<QList<app::LocalFile>> picked;
        app::ImageServices::pickImages(f.top(), [&](const QList<app::LocalFile>& files) { picked = files; });
        QTRY_VERIFY(f.root->findChild<app::CropImageView*>());
        QCOMPARE(app::DialogService::asked().last().title, QString("Select images"));
        // Finishing the review runs the callback before finish returns, so the checks that follow
        // don't wait.
        f.root->findChild<app::CropImageView*>()->finish();
        QVERIFY(picked);
        QCOMPARE(picked->size(), 2);
        QCOMPARE((*picked)[1].path, b);

        app::DialogService::clearAsked();
        // An empty QVariant plays the cancelled dialog.
        app::DialogService::setNextAnswer(QVariant());
        // Without this the wait below would pass at once on the two pictures from the first round.
        picked.reset();
        // The last argument limits the choice to one picture, which also changes the dialog's
        // title to "Select image".
        app::ImageServices::pickImages(f.top(), [&](const QList<app::LocalFile>& files) { picked = files; }, 1);
        QTRY_VERIFY(picked);
        QVERIFY(picked->isEmpty());
        QCOMPARE(app::DialogService::asked().last().title, QString("Select image"));
        QCOMPARE(f.root->pageStack()->count(), 1);
    }

    void pickerStripAndThumbnails() {
        test_image_views::Fixture f;
        QList<app::ImageValue> images;
        int adds = 0;
        // The strip works on the caller's list through the pointer: removing a thumbnail changes
        // images itself. The list is declared first so that it outlives the strip.
        app::ImagePickerWidget strip(&images, [&] { ++adds; });
        // The strip is never shown, so isVisible would be false whatever its state; isVisibleTo
        // asks whether the label would appear if the strip did.
        QVERIFY(strip.findChild<QLabel*>("noImagesYet")->isVisibleTo(&strip));
        images << app::LocalFile{f.picture("a.png", Qt::red)} << QString("http://127.0.0.1:9/b.jpg");
        // The strip doesn't notice changes made to the list from outside; refresh rebuilds it from
        // the two entries.
        strip.refresh();
        QCOMPARE(strip.thumbnailCount(), 2);
        QTest::mouseClick(strip.findChild<QPushButton*>("addImagesButton"), Qt::LeftButton);
        QCOMPARE(adds, 1);
        QTest::mouseClick(strip.findChildren<app::SingleThumbnail*>()[0]->removeBadge(), Qt::LeftButton);
        QCOMPARE(images.size(), 1);
        // The first entry, the file, was removed, so the link is what remains.
        QVERIFY(std::holds_alternative<QString>(images[0]));
        // The list shrinks at once, but the thumbnails may follow later, so their number is
        // polled.
        QTRY_COMPARE(strip.thumbnailCount(), 1);

        app::SingleThumbnail plain({app::LocalFile{f.picture("c.png", Qt::green)}, std::nullopt, std::nullopt, {}});
        // With no width or height given, a thumbnail is 200 x 200.
        QCOMPARE(plain.size(), QSize(200, 200));
        QTest::mouseClick(plain.removeBadge(), Qt::LeftButton);  // nothing happens without onRemove
        app::SingleImage none({std::monostate{}, std::nullopt, std::nullopt, app::BoxFit::cover, false});
        // A null picture takes up no room at all.
        QCOMPARE(none.size(), QSize(0, 0));
        // A link shows the logo until its picture arrives (this one never does).
        app::SingleImage link({QString("http://127.0.0.1:9/missing.png"), 80, 80, app::BoxFit::cover, false});
        QVERIFY(link.waitingForNetwork());
        QVERIFY(!link.pictureShown());
    }

    void parallaxAlignment_data() {
        QTest::addColumn<double>("centreY");
        QTest::addColumn<double>("alignment");
        QTest::newRow("top") << 0.0 << -0.5;
        QTest::newRow("middle") << 400.0 << 0.0;
        QTest::newRow("bottom") << 800.0 << 0.5;
        // The expected value is centreY / 800 - 0.5, so -400 gives exactly -1.0, the lower limit.
        // In the next row -2000 would give -3.0 and is held at -1.0.
        QTest::newRow("half a screen above") << -400.0 << -1.0;
        QTest::newRow("far above") << -2000.0 << -1.0;
    }
    void parallaxAlignment() {
        QFETCH(double, centreY);
        QFETCH(double, alignment);
        // Only the scrolling axis counts: the tile's x of 100 in a screen 600 wide has no effect,
        // and the x alignment stays 0.
        const QPointF a = app::ParallaxImage::alignmentFor({100, centreY}, {600, 800}, Qt::Vertical);
        QCOMPARE(a.x(), 0.0);
        QCOMPARE(a.y(), alignment);
    }

    // In a scrolling list the tile repaints on each scroll step and places
    // its picture again only when its centre moved; a new picture before
    // any paint is harmless.
    void parallaxFollowsTheScroll() {
        test_image_views::Fixture f;
        QScrollArea area;
        area.resize(400, 400);
        auto column = new QWidget;
        auto layout = new QVBoxLayout(column);
        app::ImageSource first{app::ImageSource::Kind::File, f.picture("a.png", Qt::red)};
        auto tile = new app::ParallaxImage(first, 100);
        tile->setImage({app::ImageSource::Kind::File, f.picture("b.png", QColor(0x8E, 0x44, 0xAD))});
        // 300 points above the tile and 900 below make the column much taller than the 400-point
        // area, so there is room to scroll by 200.
        layout->addSpacing(300);
        layout->addWidget(tile);
        layout->addSpacing(900);
        area.setWidget(column);
        area.setWidgetResizable(true);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QCOMPARE(tile->height(), 100);
        QCOMPARE(tile->scrollAxis(), Qt::Vertical);
        // The placement is worked out when the tile is painted, so the count rises only some time
        // after the window appears.
        QTRY_VERIFY(tile->placementsWorkedOut() > 0);
        const QPointF before = tile->alignment();
        const int placed = tile->placementsWorkedOut();
        // repaint() paints before it returns, so the count can be compared right away: a paint
        // with the tile in the same spot must not add to it.
        tile->repaint();
        QCOMPARE(tile->placementsWorkedOut(), placed);  // nothing moved
        area.verticalScrollBar()->setValue(200);
        QTRY_VERIFY(tile->placementsWorkedOut() > placed);
        // Scrolling down by 200 moves the tile up on the screen, and a higher centre means a
        // smaller alignment, as in the rows of parallaxAlignment_data.
        QVERIFY(tile->alignment().y() < before.y());
        QVERIFY(area.grab().save(testsupport::screenshotPath("parallax_image")));
    }
};

TAVU_TEST_MAIN(TestImageViews)
}  // namespace test_image_views

#include "test_image_views.moc"
