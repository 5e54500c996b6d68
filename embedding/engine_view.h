#pragma once
// The surface the application draws into. The application puts its root
// widget into the view; the host places the view in its window.

#include <QWidget>

#include <functional>
#include <vector>

namespace embedding {

class EngineView : public QWidget {
    Q_OBJECT
public:
    explicit EngineView(QWidget* parent = nullptr);

    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    // Runs once, on the event loop, after the next frame with content has been
    // drawn (also while the view is still hidden).
    void addNextFrameCallback(std::function<void()> callback);
    // Schedules a new frame.
    void forceRedraw();
    int framesDrawn() const { return frames_; }

Q_SIGNALS:
    void frameDrawn();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void frameDone();
    void renderHidden();

    QWidget* content_ = nullptr;
    std::vector<std::function<void()>> nextFrame_;
    bool redrawQueued_ = false;
    int frames_ = 0;
};

}  // namespace embedding
