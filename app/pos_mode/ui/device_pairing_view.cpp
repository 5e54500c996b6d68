#include "device_pairing_view.h"
#include "services_and_utils/support/personal_log.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"

#include "auth/auth_service.h"
#include "connected_devices/services/device_identity_service.h"
#include "connected_devices/services/device_pairing_service.h"
#include "connected_devices/services/heartbeat_service.h"
#include "pos_mode/services/desktop_mode_service.h"
#include "pos_mode/ui/mode_selection_view.h"
#include "qr/ui/qr_code_display_widget.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/cloud/cloud_auth.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "theming/icons.h"
#include "widgets/loading_widget.h"
#include "widgets/proceed_button.h"

#include <nlohmann/json.hpp>

#include <QClipboard>
#include <QDebug>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

// What a completion may change, as it was before.
struct DevicePairingView::Snapshot {
    std::optional<DeviceIdentity> identity;
    std::optional<DesktopConfig> config;
    std::optional<QString> token, user;
};

namespace device_pairing_view_cpp {

QLabel* label(const QString& text, const QString& style, QWidget* parent) {
    auto l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(style);
    return l;
}

QPushButton* button(const QString& text, icons::Glyph glyph, QWidget* parent) {
    auto b = new QPushButton(icons::icon(glyph, QColor(0x424242)), text, parent);
    b->setMinimumHeight(40);
    return b;
}

}  // namespace device_pairing_view_cpp

DevicePairingView::DevicePairingView(DesktopMode mode, QWidget* parent) : QWidget(parent), mode_(mode) {
    setObjectName(QStringLiteral("devicePairingView"));
    stack_ = new QStackedLayout(this);
    QTimer::singleShot(0, this, [this] { _initialize(); });
    rebuild();
}

DevicePairingView::~DevicePairingView() = default;

void DevicePairingView::_initialize() {
    initializing_ = true;
    error_.reset();
    rebuild();
    const auto uuid = DeviceIdentityService::getOrCreateDeviceUuid();
    if (!uuid.ok()) {
        initializing_ = false;
        error_ = QStringLiteral("Failed to initialize: ") + uuid.error;
        rebuild();
        return;
    }
    const QString deviceId = uuid.value;
    QPointer<DevicePairingView> self(this);
    DevicePairingService::instance().createPairingRequest(requestMode(), [self, deviceId](std::optional<QString> text, QString error) {
        if (!self) return;
        if (!text) {
            self->initializing_ = false;
            self->error_ = QStringLiteral("Failed to initialize: ") + error;
            self->rebuild();
            return;
        }
        // One watch: the one of an earlier attempt ends here.
        self->subscription_.reset();
        QPointer<DevicePairingView> view(self);
        self->subscription_ = DevicePairingService::instance().listenForPairingApproval(
            deviceId,
            [view](const std::optional<PairingResult>& result) {
                if (!view || !result) return;
                if (result->success) view->_handlePairingSuccess(*result);
                else view->_handlePairingError(result->error.value_or(QStringLiteral("Pairing failed")));
            },
            [view](const QString& error) {
                if (view) view->_handlePairingError(QStringLiteral("Connection error: ") + error);
            });
        self->pairingText_ = text;
        self->deviceId_ = deviceId;
        self->initializing_ = false;
        self->rebuild();
    });
}

void DevicePairingView::_handlePairingSuccess(const PairingResult& result) {
    if (handling_ || completed_ || !deviceId_) return;
    handling_ = true;
    qDebug().noquote() << "PAIRING: approval received for" << personal_log::text(result.terminalUserEmail) << "with"
                       << result.businesses.size() << "businesses";
    // The token must be one the back end accepts for this device before
    // anything is stored.
    QPointer<DevicePairingView> self(this);
    const QString deviceId = *deviceId_;
    DevicePairingService::instance().checkTerminalToken(deviceId, result.accessToken, [self, result](const ApiResponse& r) {
        if (!self) return;
        if (!r.succeeded()) {
            self->fail(QStringLiteral("The back end did not accept this terminal's sign-in (status %1)").arg(r.statusCode()),
                       nullptr, false);
            return;
        }
        self->complete(result);
    });
}

void DevicePairingView::complete(const PairingResult& result) {
    auto before = std::make_shared<Snapshot>();
    before->identity = DeviceIdentityService::getDeviceIdentity();
    if (auto c = DesktopModeService::instance().getConfig(); c.ok()) before->config = c.value;
    before->token = PrefsService::getString(AuthService::kTokenKey);
    before->user = PrefsService::getString(AuthService::kUserKey);

    std::vector<int64_t> ids;
    for (const PairedBusiness& b : result.businesses) ids.push_back(b.id);
    const DbStatus saved = DeviceIdentityService::saveIdentityAfterPairing(result.accessToken, ids, result.mode,
                                                                           result.deviceName, result.terminalUserEmail,
                                                                           result.terminalUserId);
    if (!saved.ok()) return fail(saved.error, before, false);
    if (const DbStatus m = DesktopModeService::instance().setMode(mode_); !m.ok()) return fail(m.error, before, false);
    _loginWithTerminalCredentials(result);

    const QString deviceId = *deviceId_;
    QPointer<DevicePairingView> self(this);
    DevicePairingService::instance().cancelPairingRequest(deviceId, [self, result, before, deviceId](const QString& error) {
        if (!self) return;
        if (!error.isEmpty()) return self->fail(error, before, true);
        self->completed_ = true;
        self->handling_ = false;
        self->subscription_.reset();
        HeartbeatService::instance().start(deviceId, [] {});
        QStringList names;
        for (const PairedBusiness& b : result.businesses) names << b.name;
        CommunicationServices::showSuccessToast(QStringLiteral("Successfully paired with: ") + names.join(QStringLiteral(", ")));
        self->_navigateToBusinesses();
    });
}

void DevicePairingView::_loginWithTerminalCredentials(const PairingResult& result) {
    AuthService::setAuthBearerToken(result.accessToken);
    const nlohmann::ordered_json user{{"id", result.terminalUserId},
                                      {"email", result.terminalUserEmail.toStdString()},
                                      {"name", result.deviceName.toStdString()},
                                      {"is_terminal", true},
                                      {"is_active", true},
                                      {"is_admin", false},
                                      {"is_agent", false}};
    PrefsService::setString(AuthService::kUserKey, QString::fromStdString(user.dump()));
    if (!result.signInToken || result.signInToken->isEmpty()) {
        qWarning().noquote() << "PAIRING: no cloud sign-in token; the cloud sign-in is skipped";
        return;
    }
    const QString email = personal_log::text(result.terminalUserEmail);
    CloudAuth::instance()->signInWithCustomToken(*result.signInToken, [email](const CloudReply& reply) {
        if (reply.ok()) qDebug().noquote() << "PAIRING: cloud sign-in done for" << email;
        else qWarning().noquote() << "PAIRING: cloud sign-in failed:" << reply.errorMessage();
    });
}

void DevicePairingView::fail(const QString& error, const std::shared_ptr<Snapshot>& before, bool documentDeleted) {
    if (before) {
        // Put back what this completion changed.
        if (before->identity && before->identity->isPaired && before->identity->accessToken) {
            const DeviceIdentity& i = *before->identity;
            DeviceIdentityService::saveIdentityAfterPairing(*i.accessToken, i.assignedBusinessIds, i.deviceMode.value_or(QString()),
                                                            i.deviceName.value_or(QString()),
                                                            i.terminalUserEmail.value_or(QString()), i.terminalUserId.value_or(0));
        } else if (before->identity) {
            DeviceIdentityService::clearPairing();
        }
        if (before->config) DesktopModeService::instance().setMode(before->config->mode);
        else DesktopModeService::instance().reset();
        if (before->token) PrefsService::setString(AuthService::kTokenKey, *before->token);
        else PrefsService::remove(AuthService::kTokenKey);
        if (before->user) PrefsService::setString(AuthService::kUserKey, *before->user);
        else PrefsService::remove(AuthService::kUserKey);
    }
    // The credentials leave the store either way.
    if (!documentDeleted && deviceId_) DevicePairingService::instance().cancelPairingRequest(*deviceId_);
    handling_ = false;
    _handlePairingError(QStringLiteral("Failed to complete pairing: ") + error);
}

void DevicePairingView::_handlePairingError(const QString& message) {
    if (completed_) return;
    error_ = message;
    rebuild();
    CommunicationServices::showErrorToast(message);
}

void DevicePairingView::_cancelPairing() {
    QPointer<DevicePairingView> self(this);
    DialogService::confirm(this, QStringLiteral("Cancel Pairing?"),
                           QStringLiteral("Are you sure you want to cancel? You will return to the mode selection screen."),
                           translation().cancel(), QStringLiteral("Continue Pairing"), [self](bool confirmed) {
        if (!self || !confirmed) return;
        if (self->deviceId_) DevicePairingService::instance().cancelPairingRequest(*self->deviceId_);
        self->subscription_.reset();
        DesktopModeService::instance().reset();
        NavigationService::pushReplacement(self, new ModeSelectionView());
    }, true);
}

void DevicePairingView::_restartApp() { NavigationService::restartApp(this); }

void DevicePairingView::_navigateToBusinesses() {
    NavigationService::pushReplacement(this, PageFactory::create(pages::kAllMyBusinessesView));
}

void DevicePairingView::rebuild() {
    while (stack_->count() > 0) {
        QWidget* w = stack_->widget(0);
        stack_->removeWidget(w);
        w->deleteLater();
    }
    QWidget* view = nullptr;
    if (initializing_) {
        view = new QWidget(this);
        view->setObjectName(QStringLiteral("pairingInitializing"));
        auto column = new QVBoxLayout(view);
        column->addStretch();
        column->addWidget(new LoadingWidget(view), 0, Qt::AlignCenter);
        column->addWidget(device_pairing_view_cpp::label(QStringLiteral("Initializing ") + modeWord() + QStringLiteral(" Mode..."),
                                                         QStringLiteral("font-size:18pt;font-weight:bold;"), view));
        column->addWidget(device_pairing_view_cpp::label(QStringLiteral("Preparing your device for pairing"),
                                                         QStringLiteral("color:grey;"), view));
        column->addStretch();
    } else if (!error_) {
        view = buildCodeView();
    } else {
        view = buildErrorView();
    }
    stack_->addWidget(view);
    stack_->setCurrentWidget(view);
}

QWidget* DevicePairingView::buildCodeView() {
    using namespace device_pairing_view_cpp;
    auto scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("pairingCodeView"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto content = new QWidget;
    scroll->setWidget(content);
    auto outer = new QHBoxLayout(content);
    auto box = new QWidget(content);
    box->setMaximumWidth(560);
    outer->addWidget(box);
    auto column = new QVBoxLayout(box);
    auto icon = new QLabel(box);
    icon->setPixmap(icons::pixmap(mode_ == DesktopMode::kiosk ? icons::Glyph::Business : icons::Glyph::PointOfSale,
                                  QColor(0x00AD30), 64));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto title = label(QStringLiteral("Pair This ") + modeWord() + QStringLiteral(" Terminal"),
                       QStringLiteral("font-size:22pt;font-weight:bold;"), box);
    title->setObjectName(QStringLiteral("pairingTitle"));
    column->addWidget(title);
    column->addWidget(label(QStringLiteral("Scan this QR code with the Korvo mobile app"), QStringLiteral("color:grey;"), box));
    if (pairingText_) {
        auto card = new QFrame(box);
        card->setObjectName(QStringLiteral("pairingCard"));
        card->setStyleSheet(QStringLiteral("#pairingCard{background:white;border-radius:16px;}"));
        auto cardColumn = new QVBoxLayout(card);
        auto logo = new QLabel(card);
        const QPixmap pm = UIServices::getImageProvider(QStringLiteral("assets/images/korvo_logo.png")).load();
        if (!pm.isNull()) logo->setPixmap(pm.scaled(140, 50, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        logo->setAlignment(Qt::AlignCenter);
        cardColumn->addWidget(logo);
        QRCodeDisplayWidget::Options qr;
        qr.data = *pairingText_;
        qr.title = modeWord() + QStringLiteral(" Terminal");
        qr.subtitle = QStringLiteral("Device: ") + deviceId_.value_or(QString()).left(8) + QStringLiteral("...");
        qr.showShareButton = false;
        auto code = new QRCodeDisplayWidget(qr, card);
        code->setObjectName(QStringLiteral("pairingQr"));
        cardColumn->addWidget(code, 0, Qt::AlignHCenter);
        // The same payload as text, for a manager's program without a camera:
        // copied here and pasted into its "Add Device".
        auto textHint = new QLabel(QStringLiteral("No camera? Copy this code into \"Add Device\" instead:"), card);
        textHint->setStyleSheet(QStringLiteral("color:grey;"));
        textHint->setAlignment(Qt::AlignCenter);
        cardColumn->addWidget(textHint);
        auto textRow = new QHBoxLayout;
        auto text = new QLineEdit(*pairingText_, card);
        text->setObjectName(QStringLiteral("pairingCodeText"));
        text->setReadOnly(true);
        text->setCursorPosition(0);
        text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        textRow->addWidget(text, 1);
        auto copy = new QPushButton(icons::icon(icons::Glyph::Document, QColor(0x00AD30)), QStringLiteral("Copy"), card);
        copy->setObjectName(QStringLiteral("pairingCodeCopy"));
        connect(copy, &QPushButton::clicked, this, [payload = *pairingText_] {
            QGuiApplication::clipboard()->setText(payload);
            CommunicationServices::showInfoToast(QStringLiteral("Pairing code copied to clipboard"));
        });
        textRow->addWidget(copy);
        cardColumn->addLayout(textRow);
        column->addWidget(card);
    }
    auto steps = new QFrame(box);
    steps->setObjectName(QStringLiteral("pairingSteps"));
    steps->setStyleSheet(QStringLiteral("#pairingSteps{background:rgba(0,173,48,20);border-radius:12px;}"));
    auto stepColumn = new QVBoxLayout(steps);
    const std::pair<icons::Glyph, QString> stepTexts[] = {
        {icons::Glyph::Phone, QStringLiteral("Open Korvo on your phone")},
        {icons::Glyph::ListView, QStringLiteral("Go to Menu → Connected Devices")},
        {icons::Glyph::QrScanner, QStringLiteral("Tap \"Add Device\" and scan this QR code")},
        {icons::Glyph::Business, QStringLiteral("Select which businesses this terminal can access")},
    };
    int n = 1;
    for (const auto& [glyph, text] : stepTexts) {
        auto row = new QHBoxLayout;
        auto number = new QLabel(QString::number(n++), steps);
        number->setFixedSize(24, 24);
        number->setAlignment(Qt::AlignCenter);
        number->setStyleSheet(QStringLiteral("background:#00AD30;color:white;border-radius:12px;"));
        row->addWidget(number);
        auto i = new QLabel(steps);
        i->setPixmap(icons::pixmap(glyph, QColor(0x00AD30), 20));
        row->addWidget(i);
        row->addWidget(new QLabel(text, steps), 1);
        stepColumn->addLayout(row);
    }
    column->addWidget(steps);
    auto waiting = new QHBoxLayout;
    waiting->addStretch();
    auto spinner = new LoadingWidget(box);
    spinner->setFixedSize(20, 20);
    waiting->addWidget(spinner);
    waiting->addWidget(label(QStringLiteral("Waiting for mobile app to scan..."), QStringLiteral("font-style:italic;color:grey;"), box));
    waiting->addStretch();
    column->addLayout(waiting);
    auto buttons = new QHBoxLayout;
    auto cancel = button(translation().cancel(), icons::Glyph::Back, box);
    cancel->setObjectName(QStringLiteral("pairingCancel"));
    connect(cancel, &QPushButton::clicked, this, &DevicePairingView::_cancelPairing);
    auto restart = button(QStringLiteral("Restart App"), icons::Glyph::Refresh, box);
    restart->setObjectName(QStringLiteral("pairingRestart"));
    connect(restart, &QPushButton::clicked, this, &DevicePairingView::_restartApp);
    buttons->addWidget(cancel);
    buttons->addWidget(restart);
    column->addLayout(buttons);
    column->addStretch();
    return scroll;
}

QWidget* DevicePairingView::buildErrorView() {
    using namespace device_pairing_view_cpp;
    auto view = new QWidget(this);
    view->setObjectName(QStringLiteral("pairingErrorView"));
    auto column = new QVBoxLayout(view);
    column->addStretch();
    auto icon = new QLabel(view);
    icon->setPixmap(icons::pixmap(icons::Glyph::ErrorCircle, QColor(0xD32F2F), 64));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    column->addWidget(label(QStringLiteral("Pairing Error"), QStringLiteral("font-size:20pt;font-weight:bold;"), view));
    auto text = label(error_.value_or(QString()), QString(), view);
    text->setObjectName(QStringLiteral("pairingErrorText"));
    column->addWidget(text);
    auto buttons = new QHBoxLayout;
    buttons->addStretch();
    auto cancel = button(translation().cancel(), icons::Glyph::Back, view);
    cancel->setObjectName(QStringLiteral("pairingCancel"));
    connect(cancel, &QPushButton::clicked, this, &DevicePairingView::_cancelPairing);
    auto retry = button(translation().retry(), icons::Glyph::Refresh, view);
    retry->setObjectName(QStringLiteral("pairingRetry"));
    connect(retry, &QPushButton::clicked, this, &DevicePairingView::_initialize);
    buttons->addWidget(cancel);
    buttons->addWidget(retry);
    buttons->addStretch();
    column->addLayout(buttons);
    column->addStretch();
    return view;
}

}  // namespace app
