/*
 * Shows pictures as pages under a bar of controls, and turns the page in view into a PNG to save
 * or to share. Both buttons go through captureThen(), which shows a progress dialog, waits, grabs
 * the page and hands the bytes to a function given by the caller; that function returns an error
 * text, empty on success. The picture list is fixed at construction. With an empty list the
 * constructor stops early, so pages_, top_, counter_ and strip_ stay null, and the viewer closes
 * itself after its first show.
 */
#include "detailed_image.h"

#include "constants/app_constants.h"
#include "image_page_view.h"
#include "image_thumbnail_strip.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"
#include "services_and_utils/support/app_paths.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/support/share_service.h"
#include "services_and_utils/ui/custom_dialog_box.h"
#include "widgets/loading_widget.h"
#include "zoomable_image_page.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace detailed_image_detail {

// The static lives in a function that returns a reference, so one delay in milliseconds is shared
// by all viewers and setCaptureDelayMs() can write to it.
int& captureDelay() {
    static int ms = 1000;
    return ms;
}

QToolButton* roundButton(const char* name, const QString& glyph, const QString& label, QWidget* parent) {
    auto b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(glyph);
    b->setAccessibleName(label);
    b->setToolTip(label);
    b->setFixedSize(40, 40);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton{background:rgba(0,0,0,110);color:white;border:none;"
                                    "border-radius:20px;font-size:18px;}"));
    return b;
}

// The dark gradient behind the top controls.
class TopBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0, 0, 0, 170));
        g.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(rect(), g);
    }
};

// Built without a parent; captureThen() passes it to the dialog as its content.
QWidget* progressContent() {
    auto box = new QWidget;
    auto column = new QVBoxLayout(box);
    auto title = new QLabel(QStringLiteral("Downloading the Image"), box);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addWidget(new LoadingWidget(box), 0, Qt::AlignCenter);
    return box;
}

}  // namespace detailed_image_detail

void DetailedImage::setCaptureDelayMs(int ms) { detailed_image_detail::captureDelay() = ms; }

QString DetailedImage::downloadFolder() {
    const QString downloads = AppPaths::downloadsDir();
    // The platform may name a Downloads folder that is not there, so its existence is checked and
    // not just the path.
    if (!downloads.isEmpty() && QDir(downloads).exists()) return downloads;
    return AppPaths::documentsDir();
}

DetailedImage::DetailedImage(const QList<ImageValue>& images, int initialIndex, QWidget* parent)
    : QWidget(parent), images_(images) {
    namespace d = detailed_image_detail;
    setObjectName(QStringLiteral("detailedImage"));
    setAutoFillBackground(false);
    // Everything below relies on at least one picture. Methods that can run on an empty viewer
    // test the pointers for null because of this return.
    if (images_.isEmpty()) {
        auto column = new QVBoxLayout(this);
        column->addWidget(new LoadingWidget(this), 0, Qt::AlignCenter);
        return;
    }
    pages_ = new ImagePageView(this);
    std::vector<QWidget*> pages;
    for (const auto& image : images_) pages.push_back(new ZoomableImagePage(image));
    pages_->setPages(pages, initialIndex);
    connect(pages_, &ImagePageView::tapped, this, [this] { setControlsShown(!controlsShown_); });

    top_ = new d::TopBar(this);
    top_->setObjectName(QStringLiteral("viewerTopBar"));
    auto row = new QHBoxLayout(top_);
    row->setContentsMargins(16, 16, 16, 24);
    auto close = d::roundButton("viewerCloseButton", QStringLiteral("\u2715"), QStringLiteral("Close"), top_);
    connect(close, &QToolButton::clicked, this, [this] { NavigationService::pop(this); });
    row->addWidget(close);
    row->addStretch(1);
    if (images_.size() > 1) {
        counter_ = new QLabel(top_);
        counter_->setObjectName(QStringLiteral("viewerCounter"));
        counter_->setStyleSheet(QStringLiteral("color:white;background:rgba(0,0,0,110);border-radius:12px;"
                                               "padding:4px 12px;font-weight:bold;"));
        row->addWidget(counter_);
        row->addStretch(1);
    }
    auto share = d::roundButton("viewerShareButton", QStringLiteral("\u2934"), QStringLiteral("Share"), top_);
    connect(share, &QToolButton::clicked, this, &DetailedImage::shareImage);
    row->addWidget(share);
    auto download = d::roundButton("viewerDownloadButton", QStringLiteral("\u2B07"), QStringLiteral("Download"), top_);
    connect(download, &QToolButton::clicked, this, &DetailedImage::downloadImage);
    row->addWidget(download);

    if (images_.size() > 1) {
        strip_ = new ImageThumbnailStrip(false, this);
        // The index is asked back from the pages, so the strip marks what they settled on and not
        // the raw initialIndex.
        strip_->setImages(images_, pages_->currentIndex());
        connect(strip_, &ImageThumbnailStrip::chosen, pages_, [this](int i) { pages_->animateTo(i, 300); });
    }
    // Connected after setPages(), so a change reported during that call is not seen here; the
    // counter gets its first text by hand below.
    connect(pages_, &ImagePageView::currentChanged, this, [this](int i) {
        if (strip_) strip_->setCurrent(i);
        if (counter_) counter_->setText(counterText());
    });
    if (counter_) counter_->setText(counterText());
}

int DetailedImage::currentIndex() const { return pages_ ? pages_->currentIndex() : 0; }

QString DetailedImage::counterText() const {
    if (images_.size() < 2) return {};
    return QStringLiteral("%1 / %2").arg(currentIndex() + 1).arg(images_.size());
}

void DetailedImage::setControlsShown(bool shown) {
    controlsShown_ = shown;
    if (top_) top_->setVisible(shown);
    if (strip_) strip_->setVisible(shown);
}

void DetailedImage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events can come more than once, for example after minimising; the flag keeps it to one
    // toast and one pop.
    if (!images_.isEmpty() || emptyHandled_) return;
    emptyHandled_ = true;
    QPointer<DetailedImage> self(this);
    QTimer::singleShot(1000, this, [self] {
        if (!self) return;
        CommunicationServices::showErrorToast(translation().noImagesYet());
        NavigationService::pop(self);
    });
}

void DetailedImage::resizeEvent(QResizeEvent*) { layoutOverlays(); }

void DetailedImage::layoutOverlays() {
    // Resize events also reach an empty viewer, which has no pages or bar to place.
    if (!pages_) return;
    pages_->setGeometry(rect());
    top_->setGeometry(0, 0, width(), top_->sizeHint().height());
    top_->raise();
    if (strip_) {
        // A strip 80 high in a window 600 high starts at 600 - 80 - 12 = 508, leaving 12 free
        // below it.
        strip_->setGeometry(0, height() - strip_->height() - 12, width(), strip_->height());
        strip_->raise();
    }
}

void DetailedImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
}

// The given function runs while the dialog is still up, and the dialog is closed before any error
// toast. The capture takes pages_ alone; the bar and the strip are its siblings, so they do not
// appear in the picture.
void DetailedImage::captureThen(std::function<QString(const QByteArray&)> use) {
    auto content = detailed_image_detail::progressContent();
    CustomDialogBoxOptions o;
    o.content = content;
    auto box = new CustomDialogBox(o);
    box->setObjectName(QStringLiteral("downloadProgressDialog"));
    // A guarded pointer, because the dialog may be gone by the time the timer fires.
    QPointer<CustomDialogBox> dialog(box);
    DialogService::showDialog(this, box, {}, false);
    QPointer<DetailedImage> self(this);
    QTimer::singleShot(detailed_image_detail::captureDelay(), this, [self, dialog, use] {
        if (!self) return;
        QString error;
        QByteArray png;
        const QImage picture = self->pages_ ? self->pages_->capture(3) : QImage();
        QBuffer buffer(&png);
        // The order matters: a test runs only if the ones before it passed, so the buffer is open
        // before save() writes through it into png. PNG is lossless, so 80 affects the compression
        // and not the look.
        if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG", 80) || png.isEmpty())
            error = QStringLiteral("the picture could not be captured");
        else
            error = use(png);
        if (dialog) NavigationService::pop(dialog);
        if (!error.isEmpty())
            CommunicationServices::showErrorToast(QStringLiteral("There was an error downloading the image: ") + error);
    });
}

void DetailedImage::downloadImage() {
    // Captures nothing from the viewer, so it needs no check for a live one.
    captureThen([](const QByteArray& png) -> QString {
        const QString folder = downloadFolder();
        if (folder.isEmpty() || !AppPaths::ensure(folder)) return QStringLiteral("no folder to save into");
        const QString path = folder + QStringLiteral("/korvo_image_") +
                             QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".png");
        QFile file(path);
        // A short write counts as a failure too; the returned text ends up in the toast shown by
        // captureThen().
        if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size()) return file.errorString();
        file.close();
        CommunicationServices::showInfoToast(QStringLiteral("Image saved to ") + path);
        return {};
    });
}

void DetailedImage::shareImage() {
    captureThen([](const QByteArray& png) -> QString {
        const QString path =
            AppPaths::tempDir() + QLatin1Char('/') + QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".png");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size()) return file.errorString();
        // Closed first, so the bytes are flushed before another program may open the file by its
        // path.
        file.close();
        const QString text = QStringLiteral("Hey. Check out this image I found on ") + constants::kAppTitle;
        // The file stays in the temp folder, since the share can go on after this function returns
        // and still need it.
        ShareService::share({path}, text, text);  // not waited for
        return {};
    });
}

}  // namespace app
