#pragma once
// The first page of every start: the pulsing logo on the brand green, then,
// once its first frame is drawn, the start sound unless muted and the account
// refresh; and
// after a few seconds the hand-over to the desk-mode gate around the list of
// the user's businesses.

#include <QPixmap>
#include <QTimer>
#include <QWidget>

class QToolButton;

namespace app {

class SplashScreenView : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreenView(QWidget* parent = nullptr);

    bool isSoundOn() const { return soundOn_; }
    QToolButton* muteButton() const { return mute_; }
    // The mute button's action.
    void toggleSound();

    // How long the splash stays (5 seconds; tests shorten it).
    static void setHandOverDelayMs(int ms);
    static int handOverDelayMs();
    static constexpr int kDefaultHandOverDelayMs = 5000;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void firstFrameDrawn();
    void handOver();
    void refreshMuteIcon();

    bool soundOn_ = true;
    bool framed_ = false;
    QWidget* logo_;     // draws logoImage_ scaled to its size
    QImage logoImage_;  // read once, in place
    QToolButton* mute_;
    QTimer handOver_;
};

}  // namespace app
