#include "splash_screen_view.h"

#include "theming/icons.h"
#include "assets/tools/pixel_file.h"
#include "auth/auth_service.h"
#include "business/ui/all_my_businesses_view.h"
#include "business/entity_management.h"
#include "services_and_utils/support/startup_state.h"
#include "services_and_utils/ui/my_app.h"
#include "pos_mode/ui/desktop_mode_gate.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/music_controller.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "theming/app_theme.h"
#include "widgets/pulser.h"

#include <QPainter>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace {
// The 50 pixels below the mute button, a little air above it and above the logo.
constexpr int kMuteRoom = 50 + 16 + 24;

// The logo drawn straight from its picture at the size it is given: no scaled
// copy is made before the first frame, and the pulse's effect keeps what
// it drew.
class LogoPicture : public QWidget {
public:
    LogoPicture(const QImage* image, QWidget* parent = nullptr) : QWidget(parent), image_(image) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (image_->isNull()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSize size = image_->size().scaled(this->size(), Qt::KeepAspectRatio);
        p.drawImage(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size), *image_);
    }

private:
    const QImage* image_;
};

// The mute button draws its picture and nothing else, in every state and
// under any stylesheet. A style rule of its own would give it a style object
// of its own, made and polished before the splash's first frame.
class MuteButton : public QToolButton {
public:
    using QToolButton::QToolButton;
    // What a tool button without a border measures around its picture.
    QSize sizeHint() const override { return iconSize() + QSize(3, 3); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QPixmap picture =
            icon().pixmap(iconSize(), p.device()->devicePixelRatio(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
        style()->drawItemPixmap(&p, rect(), Qt::AlignCenter, picture);
    }
};

// The mute button's picture: the one drawn at build time where the screen
// needs no more pixels than it holds (no painting before the first frame),
// else drawn here.
QIcon soundIcon(bool on) {
    const QScreen* screen = qGuiApp ? qGuiApp->primaryScreen() : nullptr;
    if (!screen || screen->devicePixelRatio() <= pixelfile::kSplashSoundIconScale) {
        QImage picture = pixelfile::map(UIServices::assetPath(on ? QStringLiteral("images/splash_sound_on.pixels")
                                                                  : QStringLiteral("images/splash_sound_off.pixels")));
        if (picture.width() == pixelfile::kSplashSoundIconSize * pixelfile::kSplashSoundIconScale) {
            picture.setDevicePixelRatio(pixelfile::kSplashSoundIconScale);
            return QIcon(QPixmap::fromImage(std::move(picture)));
        }
    }
    return icons::icon(on ? icons::Glyph::Speaker : icons::Glyph::SpeakerMuted, Qt::white,
                       pixelfile::kSplashSoundIconSize);
}

int& delayMs() {
    static int ms = SplashScreenView::kDefaultHandOverDelayMs;
    return ms;
}
}  // namespace

void SplashScreenView::setHandOverDelayMs(int ms) { delayMs() = std::max(0, ms); }
int SplashScreenView::handOverDelayMs() { return delayMs(); }

SplashScreenView::SplashScreenView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("splashScreenView"));
    soundOn_ = PrefsService::boolOrDefault(QStringLiteral("play_sound")).value_or(true);

    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    logoImage_ = UIServices::getImageProvider(QStringLiteral("assets/images/korvo_logo_light.png")).loadImage();
    logo_ = new LogoPicture(&logoImage_);
    logo_->setObjectName(QStringLiteral("splashLogo"));
    column->addWidget(new Pulser(logo_, 800, this), 0, Qt::AlignHCenter);
    column->addStretch(1);
    mute_ = new MuteButton(this);
    mute_->setObjectName(QStringLiteral("splashMuteButton"));
    // Not auto-raised: it paints its picture alone, and the sheet's rule for
    // auto-raised buttons would give it a style object before the first frame.
    mute_->setCursor(Qt::PointingHandCursor);
    mute_->setIconSize(QSize(pixelfile::kSplashSoundIconSize, pixelfile::kSplashSoundIconSize));
    connect(mute_, &QToolButton::clicked, this, &SplashScreenView::toggleSound);
    column->addWidget(mute_, 0, Qt::AlignHCenter);
    column->addSpacing(50);
    refreshMuteIcon();
    // Toasts ("Muted") appear above the mute button, not over it.
    setProperty(kToastClearanceProperty, mute_->sizeHint().height() + 50 + 12);

    // A child by name, so a test can end the wait when it has seen the splash.
    handOver_.setParent(this);
    handOver_.setObjectName(QStringLiteral("splashHandOver"));
    handOver_.setSingleShot(true);
    handOver_.setInterval(handOverDelayMs());
    connect(&handOver_, &QTimer::timeout, this, &SplashScreenView::handOver);
    handOver_.start();
}

void SplashScreenView::toggleSound() {
    if (soundOn_) {
        CommunicationServices::showSuccessToast(QStringLiteral("Muted"));
        MusicController::stop();
        soundOn_ = false;
        PrefsService::setBool(QStringLiteral("play_sound"), false);
    } else {
        CommunicationServices::showSuccessToast(QStringLiteral("Un-muted"));
        soundOn_ = true;
        PrefsService::setBool(QStringLiteral("play_sound"), true);
    }
    refreshMuteIcon();
}

void SplashScreenView::refreshMuteIcon() {
    mute_->setIcon(soundIcon(soundOn_));
    mute_->setAccessibleName(soundOn_ ? QStringLiteral("Mute") : QStringLiteral("Un-mute"));
}

void SplashScreenView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::brandGreen());
    if (!framed_) {
        framed_ = true;
        // Right after the frame that drew the page.
        QTimer::singleShot(0, this, &SplashScreenView::firstFrameDrawn);
    }
}

void SplashScreenView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QImage& pm = logoImage_;
    // Half the window's width; only a window too low for that and the mute
    // button below gets a smaller logo, so nothing is pushed out of sight.
    const int side = std::max(1, width() / 2);
    const int room = std::max(1, height() - kMuteRoom - mute_->sizeHint().height());
    const QSize box = pm.isNull() ? QSize(side, std::min(side, room))
                                  : pm.size().scaled(side, std::min(room, side * pm.height() / std::max(1, pm.width())),
                                                     Qt::KeepAspectRatio);
    logo_->setFixedSize(box);
}

void SplashScreenView::firstFrameDrawn() {
    if (!isVisible()) return;
    // After the frame: bringing up the sound system takes a while (much longer
    // on a first start), and the page should be on screen by then.
    // The start-up steps after the splash (database, cloud platform, the
    // other pages) come first; a start they refuse plays no tune.
    StartupState::whenStartupDone(this, [this] {
        if (soundOn_) MusicController::playSplash();
        MyApp* root = MyApp::of(this);
        EntityManagement* entities = root ? root->holder<EntityManagement>() : nullptr;
        AuthService().reloadAccount(entities);
    });
}

void SplashScreenView::handOver() {
    StartupState::whenStartupDone(this, [this] {
        NavigationService::pushReplacement(this, new DesktopModeGate(new AllMyBusinessesView()));
    });
}

}  // namespace app
