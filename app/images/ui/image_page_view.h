#pragma once
// Pages side by side, one in view: swiped with the pointer, moved with the
// arrow keys, or animated to a page (300 ms, ease in and out). A tap that
// does not swipe is reported, so the viewer can show or hide its controls.

#include <QWidget>

#include <vector>

class QVariantAnimation;

namespace app {

class ImagePageView : public QWidget {
    Q_OBJECT
public:
    explicit ImagePageView(QWidget* parent = nullptr);

    void setPages(const std::vector<QWidget*>& pages, int current);
    int count() const { return int(pages_.size()); }
    int currentIndex() const { return current_; }
    QWidget* page(int index) const;
    QWidget* currentPage() const { return page(current_); }
    void jumpTo(int index);
    void animateTo(int index, int durationMs = 300);
    // The page in view as it is drawn now (zoom included), at `dpr`.
    QImage capture(qreal dpr) const;

Q_SIGNALS:
    void currentChanged(int index);
    void tapped();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void place();
    void setCurrent(int index);

    std::vector<QWidget*> pages_;
    int current_ = 0;
    double position_ = 0;  // in pages
    QVariantAnimation* animation_;
    QPointF pressAt_;
    bool pressed_ = false, swiping_ = false;
};

}  // namespace app
