#include "only_when_logged_in.h"

#include "auth/auth_service.h"
#include "auth/ui/shared/auth_ui.h"
#include "constants/app_constants.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"
#include "services_and_utils/cloud/cloud_auth.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "services_and_utils/ui/custom_dialog_box.h"
#include "widgets/loading_widget.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace app {

OnlyWhenLoggedIn::OnlyWhenLoggedIn(Options options, QWidget* parent) : QWidget(parent), o_(std::move(options)) {
    setObjectName(QStringLiteral("onlyWhenLoggedIn"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    waiting_ = o_.waitingView ? o_.waitingView() : new LoadingWidget;
    stack_->addWidget(waiting_);
    QPointer<OnlyWhenLoggedIn> self(this);
    authStream_ = AuthService(o_.cloudAuth).onAuthStateChanged([self](const nlohmann::ordered_json& user) {
        if (!self) return;
        self->active_ = true;
        self->cloudUser_ = user.is_object();
        self->redraw();
    });
}

OnlyWhenLoggedIn::~OnlyWhenLoggedIn() = default;

QWidget* OnlyWhenLoggedIn::current() const { return stack_->currentWidget(); }

void OnlyWhenLoggedIn::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    redraw();
}

void OnlyWhenLoggedIn::redraw() {
    if (!active_) {
        showing_ = Showing::waiting;
        stack_->setCurrentWidget(waiting_);
        return;
    }
    const auto user = cloudUser_ ? AuthService::getCurrentUser() : std::nullopt;
    if (user && signedOut_) {
        // A fresh signed-out view next time: the sign-in page starts anew.
        signedOut_->deleteLater();
        signedOut_ = nullptr;
    }
    if (user && o_.builder) {
        const QString uid = QString::number(user->id);
        if (!content_ || uid != contentUid_) {
            if (content_) content_->deleteLater();
            content_ = o_.builder(uid);
            contentUid_ = uid;
            if (content_) stack_->addWidget(content_);
        }
        if (content_) {
            showing_ = Showing::signedIn;
            stack_->setCurrentWidget(content_);
            return;
        }
    }
    if (user && !o_.builder) {
        // Nothing to build: an empty signed-in view.
        if (!content_) {
            content_ = new QWidget;
            stack_->addWidget(content_);
        }
        showing_ = Showing::signedIn;
        stack_->setCurrentWidget(content_);
        return;
    }
    // Signed out: whatever was built for the last user goes with the sign-in.
    if (content_) {
        content_->deleteLater();
        content_ = nullptr;
        contentUid_.clear();
    }
    if (!signedOut_) {
        signedOut_ = o_.signedOutView ? o_.signedOutView() : new NotSignedInView;
        stack_->addWidget(signedOut_);
    }
    showing_ = Showing::signedOut;
    stack_->setCurrentWidget(signedOut_);
}

// ---- NotSignedInView ----

NotSignedInView::NotSignedInView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("notSignedInView"));
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto body = new QWidget;
    scroll->setWidget(body);
    auto column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addStretch(1);

    auto picture = new QLabel(body);
    const int screenHeight = qGuiApp->primaryScreen() ? qGuiApp->primaryScreen()->availableGeometry().height() : 800;
    const QPixmap pm = UIServices::getImageProvider(QStringLiteral("assets/images/login.png")).load();
    if (!pm.isNull()) picture->setPixmap(pm.scaledToHeight(std::max(1, screenHeight / 10), Qt::SmoothTransformation));
    picture->setAlignment(Qt::AlignCenter);
    column->addWidget(picture);

    auto text = new QLabel(
        QStringLiteral("The rest of this page is only accessible when signed in. Press here to sign in."), body);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    QFont f = text->font();
    f.setPointSizeF(16);
    f.setBold(true);
    text->setFont(f);
    column->addWidget(text);

    auto button = signIn_ = new QPushButton(body);
    button->setObjectName(QStringLiteral("notSignedInSignIn"));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { font-size: 16pt; border: 1px solid #BDBDBD;"
                                         " border-radius: %1px; padding: 8px 24px; background: transparent; }")
                              .arg(constants::kStandardBorderRadius));
    connect(button, &QPushButton::clicked, this, [this] { UIServices::showLoginSheet([] {}, this); });
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
    retranslate();
}

void NotSignedInView::retranslate() { signIn_->setText(translation().signIn()); }

// ---- SignOutButton ----

namespace {
// The button's label: one text of the table, bold, sized for the bar.
class ButtonLabel : public QLabel, public Retranslatable {
public:
    ButtonLabel(L10nKey key, const QColor& color) : key_(key) {
        setObjectName(QStringLiteral("signOutButtonLabel"));
        setAlignment(Qt::AlignCenter);
        QFont f = font();
        f.setBold(true);
        f.setPointSizeF(13);
        setFont(f);
        QPalette p = palette();
        if (color.isValid()) p.setColor(QPalette::WindowText, color);
        setPalette(p);
        retranslate();
    }
    void retranslate() override { setText(translation().text(key_)); }

private:
    L10nKey key_;
};
}  // namespace

SignOutButton::SignOutButton(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("signOutButton"));
    setCursor(Qt::PointingHandCursor);
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    OnlyWhenLoggedIn::Options o;
    o.builder = [](const QString&) -> QWidget* { return new ButtonLabel(L10nKey::signOut, Qt::white); };
    o.signedOutView = []() -> QWidget* { return new ButtonLabel(L10nKey::signIn, QColor()); };
    o.waitingView = [] {
        auto w = new LoadingWidget(Qt::white);
        w->setWaveSize(14);
        return static_cast<QWidget*>(w);
    };
    label_ = new OnlyWhenLoggedIn(o, this);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(label_);
    setMinimumHeight(48);
}

void SignOutButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xBD, 0xBD, 0xBD), 1));
    p.setBrush(QColor(0xE5, 0x39, 0x35));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), constants::kStandardBorderRadius,
                      constants::kStandardBorderRadius);
}

void SignOutButton::mouseReleaseEvent(QMouseEvent* event) {
    if (rect().contains(event->position().toPoint())) tap();
}

void SignOutButton::tap() {
    CustomDialogBoxOptions o;
    o.text = "You are about to sign out of " + constants::kAppTitle +
             ". You will be required to sign in again to use this app. Are you sure you want to proceed?";
    o.showButton = true;
    o.buttonText = QStringLiteral("Do it. Sign out");
    QPointer<SignOutButton> self(this);
    o.onPressed = [self] {
        if (self) signOut(self);
    };
    DialogService::showMessage(this, o);
}

void SignOutButton::signOut(QWidget* context) {
    if (!AuthService::isSignedIn()) {
        UIServices::showLoginSheet([] {}, context);
        return;
    }
    // The button's notice does not warn of unsynced work: it stays for the next sign-in.
    AuthService().signOut(entitiesOf(context), AuthService::SignOutScope::keepUnsyncedWork,
                          [](const std::optional<QString>& error) {
                              if (error)
                                  CommunicationServices::showErrorToast("There was an error logging you out. " + *error);
                          });
}

}  // namespace app
