#pragma once
// The full-screen viewer of pictures on black: swipe between them, zoom
// (0.5 to 4), tap to show or hide the controls; from two pictures on a
// counter and a thumbnail strip. Download saves the page in view (zoom
// included, controls left out) at three pixels a point as
// "korvo_image_<ms>.png" in Downloads, else the documents folder; share
// hands the same picture to the share sheet.

#include "images/image_value.h"

#include <QList>
#include <QWidget>

class QLabel;
class QToolButton;

namespace app {

class ImagePageView;
class ImageThumbnailStrip;

class DetailedImage : public QWidget {
    Q_OBJECT
public:
    explicit DetailedImage(const QList<ImageValue>& images, int initialIndex = 0, QWidget* parent = nullptr);

    int currentIndex() const;
    bool controlsShown() const { return controlsShown_; }
    void setControlsShown(bool shown);
    // "1 / 2", or empty with one picture.
    QString counterText() const;
    ImagePageView* pageView() const { return pages_; }
    ImageThumbnailStrip* strip() const { return strip_; }

    void downloadImage();
    void shareImage();
    // The wait before capturing (one second; tests shorten it).
    static void setCaptureDelayMs(int ms);
    // Downloads when that folder exists, else the documents folder.
    static QString downloadFolder();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void layoutOverlays();
    // Shows the progress dialog, waits, captures; `use` gets the PNG bytes
    // and answers an error text ("" when done).
    void captureThen(std::function<QString(const QByteArray& png)> use);

    QList<ImageValue> images_;
    ImagePageView* pages_ = nullptr;
    QWidget* top_ = nullptr;
    QLabel* counter_ = nullptr;
    ImageThumbnailStrip* strip_ = nullptr;
    bool controlsShown_ = true;
    bool emptyHandled_ = false;
};

}  // namespace app
