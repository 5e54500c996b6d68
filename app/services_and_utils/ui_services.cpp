/*
 * Builds bottom sheets and opens them on the page stack, opens the sign-in page, and turns stored
 * image values into pictures. Both kinds of sheet go through pushSheet(), which wraps the content
 * in a SheetBody inside a ModalOverlay; they differ only in the height rule they hand over. On the
 * image side, getImageProvider() sorts a value into file, asset or network, and ImageSource then
 * loads it at once or, for a link, through fetch(). DecorationImage paints only what can be loaded
 * at once.
 */
#include "ui_services.h"

#include "app_assets.h"

#include "modal_overlay.h"
#include "navigation_service.h"
#include "page_factory.h"
#include "page_names.h"

#include "images/network_image_cache.h"

#include "assets/tools/pixel_file.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace {


// The sheet: a round close button, a gap, and the content on the canvas
// colour with its two top corners rounded.
class SheetBody : public QWidget {
public:
    explicit SheetBody(QWidget* content) {
        setObjectName(QStringLiteral("sheetBody"));
        setAutoFillBackground(false);
        auto layout = new QVBoxLayout(this);
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        auto close = new QToolButton(this);
        close->setObjectName(QStringLiteral("sheetCloseButton"));
        close->setText(QStringLiteral("\u2715"));
        close->setAccessibleName(QStringLiteral("Close"));
        close->setCursor(Qt::PointingHandCursor);
        close->setAutoRaise(true);
        QFont f = close->font();
        f.setPointSizeF(f.pointSizeF() * 1.3);
        close->setFont(f);
        // Twice the font's height, as a minimum both ways, leaves room for the disc that
        // paintEvent() draws behind the cross.
        const int d = close->fontMetrics().height() * 2;
        close->setMinimumSize(d, d);
        layout->addWidget(close, 0, Qt::AlignHCenter);
        layout->addSpacing(10);
        frame_ = new QWidget(this);
        frame_->setObjectName(QStringLiteral("sheetContent"));
        auto inner = new QVBoxLayout(frame_);
        inner->setContentsMargins(0, 16, 0, 0);
        // The frame becomes the content's parent, so the content is destroyed together with the
        // sheet.
        content->setParent(frame_);
        inner->addWidget(content);
        // Typing reaches the content at once (its field, when it names one
        // as its focus proxy), not the close button.
        setFocusProxy(content);
        layout->addWidget(frame_, 1);
        connect(close, &QToolButton::clicked, this, [this] { NavigationService::pop(this); });
        close_ = close;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(palette().color(QPalette::Window));
        QRectF r = close_->geometry();
        p.drawEllipse(r.center(), r.width() / 2, r.height() / 2);
        QPainterPath path;
        QRectF f = frame_->geometry();
        // The shape reaches 16 pixels below the frame and is clipped to it, which cuts off the
        // lower rounded corners. With a frame 400 high the lower curves lie between 400 and 416,
        // so the visible bottom edge is square.
        path.addRoundedRect(f.adjusted(0, 0, 0, 16), 16, 16);
        p.setClipRect(f);
        p.drawPath(path);
    }

private:
    QWidget* frame_ = nullptr;
    QToolButton* close_ = nullptr;
};

}  // namespace

// The cap applies to an explicit height too. For an area of 1000 the default is 920, which stays
// 920 when scroll-controlled and becomes 562 otherwise; a requested 300 stays 300, and a negative
// request gives 0. The area height must not be negative, since std::clamp needs its lower bound to
// be no greater than its upper.
int UIServices::sheetHeight(int areaHeight, bool isScrollControlled, std::optional<int> height) {
    int h = height ? *height : int(std::lround(areaHeight * 0.92));
    int cap = isScrollControlled ? areaHeight : areaHeight * 9 / 16;
    return std::clamp(h, 0, cap);
}

namespace {

// The sheet's frame around the content, with its height rule made from it.
bool pushSheet(QWidget* content, QWidget* context, const std::function<ModalOverlay::HeightRule(SheetBody*)>& rule,
               PageStack::Completion done) {
    if (!content) return false;
    auto stack = NavigationService::stackOf(context);
    if (!stack) {
        // The sheet takes over the content from the moment of the call, so it is deleted here when
        // there is no stack to show it on. The caller must not use it after a false return, and
        // the completion is not run.
        delete content;
        return false;
    }
    auto body = new SheetBody(content);
    auto overlay = new ModalOverlay(body, ModalOverlay::Placement::Bottom);
    overlay->setObjectName(QStringLiteral("bottomSheet"));
    overlay->setHeightRule(rule(body));
    // The context also serves as the guard: once it is destroyed, the completion is dropped and
    // not called.
    return stack->pushOverlay(overlay, std::move(done), context);
}

}  // namespace

bool UIServices::showDatSheet(QWidget* content, bool isScrollControlled, QWidget* context,
                              std::optional<int> height, Completion done) {
    return pushSheet(content, context, [isScrollControlled, height](SheetBody*) -> ModalOverlay::HeightRule {
        return [isScrollControlled, height](int h) { return sheetHeight(h, isScrollControlled, height); };
    }, std::move(done));
}

bool UIServices::showFittedSheet(QWidget* content, QWidget* context, Completion done) {
    return pushSheet(content, context, [](SheetBody* body) -> ModalOverlay::HeightRule {
        // The overlay holds the rule while the body is a widget with a lifetime of its own, so the
        // rule watches it through a QPointer and falls back to the full height once it is gone.
        QPointer<SheetBody> b(body);
        return [b](int h) {
            if (!b) return h;
            // Wrapped lines are measured at the width the sheet really has
            // (the covered area's); a size hint guesses a width of its own.
            const int w = b->parentWidget() ? b->parentWidget()->width() : b->width();
            // Before the parent has a width, or when the content's height does not depend on
            // width, the size hint is used. The clamp below then limits a tall sheet to the area.
            const int want = b->hasHeightForWidth() && w > 0 ? b->heightForWidth(w) : b->sizeHint().height();
            return std::clamp(want, 0, h);
        };
    }, std::move(done));
}

void UIServices::showLoginSheet(std::function<void()> afterSignIn, QWidget* context) {
    PageArgs args;
    args.insert(QStringLiteral("closable"), true);
    args.insert(QStringLiteral("onSignedIn"), QVariant::fromValue(PageAction(std::move(afterSignIn))));
    NavigationService::push(context, PageFactory::create(pages::kLoginPage, args));
}

void UIServices::setAssetsDir(const QString& dir) { app::setAssetsDir(dir); }
QString UIServices::assetsDir() { return app::assetsDir(); }
QString UIServices::assetPath(const QString& key) { return app::assetPath(key); }

// The order of the tests matters: std::get throws unless the value holds a string, so the empty
// and local file cases have to be dealt with first. Any string without "assets/images" in it
// counts as a link, even an empty one.
ImageSource UIServices::getImageProvider(const ImageValue& value) {
    if (std::holds_alternative<std::monostate>(value)) return {};
    if (auto file = std::get_if<LocalFile>(&value)) return {ImageSource::Kind::File, file->path};
    const QString& text = std::get<QString>(value);
    if (text.trimmed().contains(QLatin1String("assets/images"))) return {ImageSource::Kind::Asset, text};
    return {ImageSource::Kind::Network, text};
}

// No value gives no decoration, but a value whose picture cannot be loaded still gives one;
// paint() then draws nothing.
std::optional<DecorationImage> UIServices::decorationImage(const ImageValue& value, bool darken) {
    if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
    return DecorationImage{getImageProvider(value), darken};
}

QPixmap ImageSource::load() const {
    if (kind == Kind::File) return QPixmap(location);
    if (kind != Kind::Asset) return {};
    QImage image = loadImage();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(std::move(image));
}

QImage ImageSource::loadImage() const {
    switch (kind) {
    case Kind::File: return QImage(location);
    case Kind::Asset: {
        const QString path = UIServices::assetPath(location);
        if (path.isEmpty()) return {};
        // The pictures shown before the first frame have their bare pixels
        // beside them, which need no image reader (see pixel_file.h).
        if (const QString pixels = path + QStringLiteral(".pixels"); QFileInfo::exists(pixels)) {
            QImage image = pixelfile::map(pixels);
            // A null result from the pixel file is not final; the ordinary picture file is read
            // instead.
            if (!image.isNull()) return image;
        }
        return QImage(path);
    }
    case Kind::None:
    case Kind::Network: break;
    }
    return {};
}

// For files, assets and cached links, `ready` runs before this call returns, so callers must have
// their state set up beforehand. The download callback holds copies of the key and of `ready` and
// does not use this ImageSource, which may therefore be a temporary.
void ImageSource::fetch(QObject* context, std::function<void(const QPixmap&)> ready) const {
    if (!ready) return;
    if (kind != Kind::Network) return ready(load());
    const QString key = QStringLiteral("tavu-link:") + location.trimmed();
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) return ready(cached);
    NetworkImageCache::instance().fetch(location, context, [key, ready](const std::optional<QByteArray>& bytes) {
        QPixmap pm;
        // Only a picture that decodes is cached. After a failure `ready` gets a null pixmap, and
        // the next fetch asks the network cache again.
        if (bytes && pm.loadFromData(*bytes)) QPixmapCache::insert(key, pm);
        ready(pm);
    });
}

void DecorationImage::paint(QPainter& painter, const QRectF& box) const {
    const QPixmap pm = source.load();
    if (pm.isNull() || box.isEmpty()) return;
    const QSizeF scaled = QSizeF(pm.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    // The part of the picture that fills the box, centred and converted back to the picture's own
    // pixels. A 400x200 picture in a 100x100 box scales to 200x100, so 50 scaled pixels are cut
    // from each side; the source is then x 100, y 0, size 200x200.
    const QRectF src(QPointF((scaled.width() - box.width()) / 2 * pm.width() / scaled.width(),
                             (scaled.height() - box.height()) / 2 * pm.height() / scaled.height()),
                     QSizeF(box.width() * pm.width() / scaled.width(), box.height() * pm.height() / scaled.height()));
    painter.save();
    painter.drawPixmap(box, pm, src);
    if (darken) {
        // Darken with black at alpha 153 of 255 leaves 40 % of each channel of an opaque picture,
        // so 200 becomes 80. The mode would affect whatever the caller paints next, hence the save
        // and restore around it.
        painter.setCompositionMode(QPainter::CompositionMode_Darken);
        painter.fillRect(box, QColor(0, 0, 0, 153));
    }
    painter.restore();
}

}  // namespace app
