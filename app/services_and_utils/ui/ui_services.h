#pragma once
// Bottom sheets, the closable sign-in page, and image sources for stored
// image references.

#include "images/image_value.h"
#include "page_stack.h"

#include <QPixmap>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

class QPainter;

namespace app {

struct ImageSource {
    enum class Kind { None, File, Asset, Network };
    Kind kind = Kind::None;
    QString location;  // file path (File, Asset) or link (Network)

    bool isNull() const { return kind == Kind::None; }
    // The picture of a file or a built-in asset; network images come through
    // the image cache, so they give a null pixmap here.
    QPixmap load() const;
    // The same as an image, which for built-in pictures reads their file in
    // place (a picture scaled before it is shown needs no pixmap of its own).
    QImage loadImage() const;
    // The picture of any kind: at once for files, assets and links already
    // shown in this run; else once the download (through the disk cache)
    // ends. A null pixmap when there is none. Nothing is called after
    // `context` is gone.
    void fetch(QObject* context, std::function<void(const QPixmap&)> ready) const;
};

struct DecorationImage {
    ImageSource source;
    bool darken = false;
    // Scales the picture to cover the box; darkened by black at 60 %.
    void paint(QPainter& painter, const QRectF& box) const;
};

class UIServices {
public:
    using Completion = PageStack::Completion;

    // Opens the content in a modal sheet rising from the bottom of the page
    // area. Height: `height` when given, else 92 % of the area; capped at
    // nine sixteenths of it unless scroll-controlled. The completion receives
    // what the content passes to NavigationService::pop(content, result), or
    // none when the close button, a tap outside or Escape closes it.
    static bool showDatSheet(QWidget* content, bool isScrollControlled, QWidget* context,
                             std::optional<int> height = std::nullopt, Completion done = {});
    static int sheetHeight(int areaHeight, bool isScrollControlled, std::optional<int> height);
    // The same sheet, exactly as tall as its content (with its close button),
    // never taller than the page area.
    static bool showFittedSheet(QWidget* content, QWidget* context, Completion done = {});

    // Puts the closable sign-in page on top; the action runs once the user
    // has signed in.
    static void showLoginSheet(std::function<void()> afterSignIn, QWidget* context);

    static ImageSource getImageProvider(const ImageValue& value);
    static std::optional<DecorationImage> decorationImage(const ImageValue& value, bool darken);

    // The program's own assets folder (the engine's "<data>/assets"); built-in
    // images resolve only inside it.
    static void setAssetsDir(const QString& dir);
    static QString assetsDir();
    // The file of a built-in asset key such as "assets/images/korvo_logo.png";
    // empty when it would lie outside the assets folder.
    static QString assetPath(const QString& key);
};

}  // namespace app
