#pragma once
// The review of freshly picked pictures before they are handed back: one
// page per picture on black (zoomable), a tap shows or hides the controls;
// close and "Done" (and Escape) end the page with the pictures as they are
// now; the crop button crops the picture in view; from two pictures on, a
// counter and a strip whose X removes a picture. Removing the last one ends
// the page with none. The caller's list is never changed: the page's result
// is the list of paths (QStringList).

#include "images/image_value.h"

#include <QList>
#include <QWidget>

class QLabel;

namespace app {

class ImagePageView;
class ImageThumbnailStrip;

class CropImageView : public QWidget {
    Q_OBJECT
public:
    explicit CropImageView(const QList<LocalFile>& images, QWidget* parent = nullptr);

    const QList<LocalFile>& images() const { return images_; }
    int currentIndex() const { return current_; }
    bool controlsShown() const { return controlsShown_; }
    QString counterText() const;
    ImagePageView* pageView() const { return pages_; }
    ImageThumbnailStrip* strip() const { return strip_; }

    void removeAt(int index);
    // Opens the crop step for the picture in view.
    void cropCurrent();
    // Puts a cropped file in place of the picture at `index`.
    void replaceAt(int index, const QString& path);
    void finish();

    static QStringList paths(const QList<LocalFile>& files);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    void layoutOverlays();

    QList<LocalFile> images_;
    int current_ = 0;
    bool controlsShown_ = true;
    bool finished_ = false;
    ImagePageView* pages_;
    QWidget* top_;
    QLabel* counter_;
    ImageThumbnailStrip* strip_;
};

}  // namespace app
