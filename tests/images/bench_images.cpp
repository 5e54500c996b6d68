// Not a test: figures for picture uploads and the viewer's capture, run by
// hand (cmake --build build --target bench_images; build/tests/bench_images).
#include "images/image_services.h"
#include "images/ui/detailed_image.h"
#include "images/ui/image_page_view.h"
#include "services_and_utils/cloud/cloud_harness.h"
#include "support/bench_figures.h"
#include "support/fake_storage.h"
#include "support/temp_environment.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>

#include <sys/resource.h>

#include <cstdio>

namespace bench_images {

// ru_maxrss is a high-water mark for the whole process, in kilobytes on Linux. It never falls, so
// a difference of two readings shows only growth beyond the earlier peak.
long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Times one batch of ten files from the call to uploadImages until its result callback has run.
// Sign-in and writing the files come before the timer starts, so they don't count.
void uploads() {
    testsupport::TempEnvironment env;
    testsupport::FakeCloud cloud;
    testsupport::FakeStorage storage(&cloud);
    if (!testsupport::measured(cloud.start() && storage.start(), "the fake cloud did not start")) return;
    storage.setLatencyMs(50);
    cloud.addCustomToken("t", "uid-1");
    testsupport::CloudHarness h;
    h.initialize(testsupport::fakeOptions(cloud, storage));
    h.signIn("t");
    QList<app::ImageValue> files;
    QByteArray bytes(5 * 1024 * 1024, '\0');
    // Random bytes can't be compressed; all ten files share the same content, and only their names
    // differ.
    for (auto& b : bytes) b = char(QRandomGenerator::global()->bounded(256));
    for (int i = 0; i < 10; ++i) {
        const QString path = env.root() + QString("/p%1.jpg").arg(i);
        QFile f(path);
        // The QFile goes out of scope at the end of each pass, which flushes and closes it before
        // any upload reads it.
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        files << app::LocalFile{path};
    }
    QElapsedTimer t;
    t.start();
    bool done = false;
    QStringList links;
    app::ImageServices::uploadImages(files, [] {}, "bench", [&](const QStringList& l) {
        links = l;
        done = true;
    }, nullptr, h.storage());
    testsupport::measured(testsupport::waitUntil([&] { return done; }, 120000), "the uploads never finished");
    testsupport::measured(links.size() == files.size(), "not every picture was uploaded");
    std::printf("ten 5 MB uploads at 50 ms latency: %lld ms (%d links, %d objects)\n", t.elapsed(), int(links.size()),
                int(storage.objectNames().size()));
}

void capture() {
    testsupport::TempEnvironment env;
    QImage picture(3000, 2000, QImage::Format_RGB32);
    picture.fill(QColor(0xE6, 0x7E, 0x22));
    // The temporary painter ends with this statement, so nothing is painting on the picture when
    // it is saved below.
    QPainter(&picture).fillRect(500, 500, 2000, 1000, Qt::white);
    const QString path = env.root() + "/big.png";
    picture.save(path);
    app::DetailedImage viewer({app::LocalFile{path}}, 0);
    viewer.resize(1920, 1080);
    viewer.show();
    QApplication::processEvents();
    // Read after the viewer has been shown and its events handled, so the later difference leaves
    // out the cost of loading and first painting.
    const long before = peakKb();
    QElapsedTimer t;
    t.start();
    const QImage shot = viewer.pageView()->capture(3);
    const qint64 captureMs = t.elapsed();
    testsupport::measured(!shot.isNull(), "the viewer captured nothing");
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    shot.save(&buffer, "PNG", 80);
    // The same timer runs on, so this figure is rendering plus PNG encoding, not encoding alone.
    const qint64 totalMs = t.elapsed();
    std::printf("3x capture of a 1920x1080 viewer: %dx%d px, render %lld ms, with PNG %lld ms (%lld KB), "
                "peak memory %ld MB (+%ld MB)\n",
                shot.width(), shot.height(), captureMs, totalMs, png.size() / 1024, peakKb() / 1024,
                (peakKb() - before) / 1024);
}

}  // namespace bench_images

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plug-in while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The capture goes first because the peak covers the whole process: the upload buffers would
    // raise it beforehand and hide the capture's own growth.
    bench_images::capture();
    bench_images::uploads();
    return 0;
}
