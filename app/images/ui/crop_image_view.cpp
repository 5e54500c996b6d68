/*
 * Holds a working copy of the picked files and shows it as pages, as a thumbnail strip and as a
 * counter, with images_ and current_ as the state behind all three. Removing or replacing a
 * picture changes images_ and then calls rebuild(), which makes the pages anew and refreshes the
 * strip, the counter and the overlays. Cropping opens a second page and comes back through a
 * callback, which can arrive after this view has changed or gone. Close, Done, Escape and the
 * removal of the last picture all end in finish(), which hands over the paths once.
 */
#include "crop_image_view.h"

#include "image_cropper.h"
#include "image_page_view.h"
#include "image_thumbnail_strip.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "zoomable_image_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QToolButton>

namespace app {

namespace crop_image_view_detail {

QToolButton* circle(const char* name, const QString& glyph, const QString& label, QWidget* parent) {
    auto b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(glyph);
    b->setAccessibleName(label);
    b->setToolTip(label);
    b->setFixedSize(40, 40);
    b->setCursor(Qt::PointingHandCursor);
    // The radius of 20 is half the fixed side of 40, which makes the button round; a change to one
    // needs the other.
    b->setStyleSheet(QStringLiteral("QToolButton{background:rgba(0,0,0,110);color:white;border:none;"
                                    "border-radius:20px;font-size:18px;}"));
    return b;
}

class Gradient : public QWidget {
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

}  // namespace crop_image_view_detail

QStringList CropImageView::paths(const QList<LocalFile>& files) {
    QStringList out;
    for (const auto& f : files) out << f.path;
    return out;
}

CropImageView::CropImageView(const QList<LocalFile>& images, QWidget* parent) : QWidget(parent), images_(images) {
    namespace d = crop_image_view_detail;
    setObjectName(QStringLiteral("cropImageView"));
    setFocusPolicy(Qt::StrongFocus);
    pages_ = new ImagePageView(this);
    connect(pages_, &ImagePageView::tapped, this, [this] {
        controlsShown_ = !controlsShown_;
        layoutOverlays();
    });
    // This handler uses strip_ and counter_, which are created further down, so the pages are not
    // filled before rebuild() at the end of the constructor.
    connect(pages_, &ImagePageView::currentChanged, this, [this](int i) {
        current_ = i;
        strip_->setCurrent(i);
        counter_->setText(counterText());
    });
    top_ = new d::Gradient(this);
    auto row = new QHBoxLayout(top_);
    row->setContentsMargins(16, 16, 16, 24);
    auto close = d::circle("cropCloseButton", QStringLiteral("\u2715"), QStringLiteral("Close"), top_);
    connect(close, &QToolButton::clicked, this, &CropImageView::finish);
    row->addWidget(close);
    row->addStretch(1);
    counter_ = new QLabel(top_);
    counter_->setObjectName(QStringLiteral("cropCounter"));
    counter_->setStyleSheet(QStringLiteral("color:white;background:rgba(0,0,0,110);border-radius:12px;"
                                           "padding:4px 12px;font-weight:bold;"));
    row->addWidget(counter_);
    row->addStretch(1);
    auto crop = d::circle("cropButton", QStringLiteral("\u2702"), QStringLiteral("Crop"), top_);
    connect(crop, &QToolButton::clicked, this, &CropImageView::cropCurrent);
    row->addWidget(crop);
    auto done = new QToolButton(top_);
    done->setObjectName(QStringLiteral("cropDoneButton"));
    done->setText(QStringLiteral("\u2713  Done"));
    done->setCursor(Qt::PointingHandCursor);
    done->setFixedHeight(40);
    done->setStyleSheet(QStringLiteral("QToolButton{background:#00AD30;color:white;border:none;border-radius:20px;"
                                       "padding:0 18px;font-weight:bold;}"));
    connect(done, &QToolButton::clicked, this, &CropImageView::finish);
    row->addWidget(done);
    strip_ = new ImageThumbnailStrip(true, this);
    connect(strip_, &ImageThumbnailStrip::chosen, this, [this](int i) { pages_->animateTo(i, 300); });
    connect(strip_, &ImageThumbnailStrip::removeRequested, this, &CropImageView::removeAt);
    rebuild();
}

QString CropImageView::counterText() const {
    if (images_.size() < 2) return {};
    return QStringLiteral("%1 / %2").arg(current_ + 1).arg(images_.size());
}

void CropImageView::rebuild() {
    std::vector<QWidget*> pages;
    for (const auto& f : images_) pages.push_back(new ZoomableImagePage(f));
    pages_->setPages(pages, current_);
    strip_->setImages(QList<ImageValue>(images_.begin(), images_.end()), current_);
    counter_->setText(counterText());
    layoutOverlays();
}

void CropImageView::removeAt(int index) {
    if (index < 0 || index >= images_.size()) return;
    images_.removeAt(index);
    // With nothing left to show, the page ends here with an empty list, before current_ could
    // become -1.
    if (images_.isEmpty()) return finish();
    // Dropping the last of three while it is in view leaves size 2, so current_ goes from 2 to 1.
    if (current_ >= images_.size()) current_ = int(images_.size()) - 1;
    rebuild();
    pages_->jumpTo(current_);
}

void CropImageView::cropCurrent() {
    if (images_.isEmpty()) return CommunicationServices::showErrorToast(translation().noImagesYet());
    // Index and path are both remembered, since the list may be different when the crop page
    // answers.
    const int index = current_;
    const QString path = images_[index].path;
    auto page = new ImageCropPage(path);
    // A picture that cannot be read has no crop; it stays as it was.
    if (!page->cropper()->hasPicture()) {
        // Never pushed and without a parent, the page has no other owner to free it.
        delete page;
        return;
    }
    QPointer<CropImageView> self(this);
    // A crop that could not be written answers with an empty QVariant, whose text is empty, so
    // nothing is replaced.
    NavigationService::push(this, page, [self, index, path](const QVariant& result) {
        // Applied only while the page is still shown and the picture is
        // still where it was.
        if (!self || self->finished_ || result.toString().isEmpty()) return;
        if (index < self->images_.size() && self->images_[index].path == path) self->replaceAt(index, result.toString());
    });
}

void CropImageView::replaceAt(int index, const QString& path) {
    if (index < 0 || index >= images_.size()) return;
    images_[index] = LocalFile{path};
    rebuild();
    pages_->jumpTo(current_);
}

void CropImageView::finish() {
    if (finished_) return;
    // Set before the pop, so a second click or Escape while the page is closing does not pop again
    // or send another result.
    finished_ = true;
    NavigationService::pop(this, paths(images_));
}

void CropImageView::keyPressEvent(QKeyEvent* event) {
    // Returning without the base call leaves the key event accepted, so it does not travel on to
    // the parent.
    if (event->key() == Qt::Key_Escape) return finish();
    QWidget::keyPressEvent(event);
}

void CropImageView::resizeEvent(QResizeEvent*) { layoutOverlays(); }

// The overlays are placed by hand over the full-size pages and raised to stay above them. This
// runs after a resize, a tap and a rebuild, as each can change what is visible or where.
void CropImageView::layoutOverlays() {
    pages_->setGeometry(rect());
    top_->setGeometry(0, 0, width(), top_->sizeHint().height());
    top_->setVisible(controlsShown_);
    top_->raise();
    // The counter sits inside top_, so it disappears with the bar whatever is set here.
    counter_->setVisible(images_.size() > 1);
    const bool strip = controlsShown_ && images_.size() > 1;
    strip_->setVisible(strip);
    strip_->setGeometry(0, height() - strip_->height() - 12, width(), strip_->height());
    strip_->raise();
}

void CropImageView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
}

}  // namespace app
