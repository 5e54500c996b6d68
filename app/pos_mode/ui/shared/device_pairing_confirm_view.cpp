#include "device_pairing_confirm_view.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"

#include "auth/auth_service.h"
#include "business/business.h"
#include "business/business_type.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "connected_devices/services/device_pairing_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/permission_checker.h"
#include "users/user_role.h"
#include "services_and_utils/ui/ui_services.h"
#include "theming/icons.h"
#include "widgets/loading_widget.h"
#include "widgets/shared_kit.h"
#include "widgets/clear_layout.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

namespace device_pairing_confirm_view_cpp {

QString platformWordForName(const std::optional<QString>& platform) {
    const QString p = platform.value_or(QString()).toLower();
    if (p == QLatin1String("windows")) return QStringLiteral("Windows");
    if (p == QLatin1String("macos")) return QStringLiteral("Mac");
    if (p == QLatin1String("linux")) return QStringLiteral("Linux");
    return QStringLiteral("Desktop");
}

QString platformWordForCard(const std::optional<QString>& platform) {
    const QString p = platform.value_or(QString()).toLower();
    if (p == QLatin1String("windows")) return QStringLiteral("Windows");
    if (p == QLatin1String("macos")) return QStringLiteral("macOS");
    if (p == QLatin1String("linux")) return QStringLiteral("Linux");
    return QStringLiteral("Desktop");
}

}  // namespace device_pairing_confirm_view_cpp

DevicePairingConfirmView::DevicePairingConfirmView(Code code, std::optional<int64_t> currentBusinessId, QWidget* parent)
    : QWidget(parent), code_(std::move(code)), currentBusinessId_(currentBusinessId) {
    using namespace device_pairing_confirm_view_cpp;
    setObjectName(QStringLiteral("devicePairingConfirmView"));
    const bool kiosk = code_.mode == QStringLiteral("kiosk");
    auto outer = new QVBoxLayout(this);
    auto bar = new QHBoxLayout;
    close_ = new QPushButton(icons::icon(icons::Glyph::Close, QColor(0x424242)), QString(), this);
    close_->setFlat(true);
    connect(close_, &QPushButton::clicked, this, [this] { NavigationService::pop(this, false); });
    bar->addWidget(close_);
    auto title = new QLabel(QStringLiteral("Pair ") + (kiosk ? QStringLiteral("Kiosk") : QStringLiteral("POS Terminal")), this);
    title->setObjectName(QStringLiteral("confirmTitle"));
    title->setStyleSheet(QStringLiteral("font-size:18pt;font-weight:bold;"));
    bar->addWidget(title, 1);
    outer->addLayout(bar);

    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto content = new QWidget;
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    auto column = new QVBoxLayout(content);

    auto card = new QFrame(content);
    card->setObjectName(QStringLiteral("deviceCard"));
    card->setStyleSheet(QStringLiteral("#deviceCard{background:rgba(0,173,48,20);border-radius:12px;}"));
    auto cardRow = new QHBoxLayout(card);
    auto icon = new QLabel(card);
    icon->setPixmap(icons::pixmap(kiosk ? icons::Glyph::Business : icons::Glyph::PointOfSale, QColor(0x00AD30), 40));
    cardRow->addWidget(icon);
    auto cardTexts = new QVBoxLayout;
    auto cardTitle = new QLabel(platformWordForCard(code_.platform) + QStringLiteral(" Device"), card);
    cardTitle->setObjectName(QStringLiteral("deviceCardTitle"));
    cardTitle->setStyleSheet(QStringLiteral("font-weight:bold;"));
    auto idLabel = new QLabel(QStringLiteral("Device ID: ") + code_.deviceId.left(8) + QStringLiteral("..."), card);
    idLabel->setObjectName(QStringLiteral("deviceCardId"));
    idLabel->setStyleSheet(QStringLiteral("font-family:monospace;"));
    cardTexts->addWidget(cardTitle);
    cardTexts->addWidget(idLabel);
    cardRow->addLayout(cardTexts, 1);
    column->addWidget(card);

    auto info = new QLabel(kiosk ? QStringLiteral("This device will allow customers to browse and place orders.")
                                 : QStringLiteral("This device will allow operators to log in with PINs and process orders."),
                           content);
    info->setWordWrap(true);
    info->setStyleSheet(QStringLiteral("background:#E3F2FD;border-radius:8px;padding:8px;"));
    column->addWidget(info);
    auto nameTitle = new QLabel(QStringLiteral("Device Name"), content);
    nameTitle->setStyleSheet(QStringLiteral("font-weight:bold;"));
    column->addWidget(nameTitle);
    name_ = new QLineEdit(platformWordForName(code_.platform) + (kiosk ? QStringLiteral(" Kiosk") : QStringLiteral(" Terminal")), content);
    name_->setObjectName(QStringLiteral("deviceName"));
    name_->setPlaceholderText(QStringLiteral("e.g., Front Desk Terminal"));
    column->addWidget(name_);
    auto selectTitle = new QLabel(QStringLiteral("Select Businesses"), content);
    selectTitle->setStyleSheet(QStringLiteral("font-weight:bold;"));
    column->addWidget(selectTitle);
    column->addWidget(new QLabel(QStringLiteral("This device will have access to the selected businesses"), content));
    listBox_ = new QWidget(content);
    listLayout_ = new QVBoxLayout(listBox_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(listBox_);
    column->addStretch();

    auto bottom = new QHBoxLayout;
    cancel_ = new QPushButton(translation().cancel(), this);
    connect(cancel_, &QPushButton::clicked, this, [this] { NavigationService::pop(this, false); });
    pair_ = new QPushButton(icons::icon(icons::Glyph::Share, Qt::white), QStringLiteral("Pair Device"), this);
    pair_->setObjectName(QStringLiteral("pairDevice"));
    pair_->setStyleSheet(QStringLiteral("QPushButton{background:#00AD30;color:white;border-radius:8px;padding:10px;}"
                                        "QPushButton:disabled{background:#BDBDBD;}"));
    connect(pair_, &QPushButton::clicked, this, &DevicePairingConfirmView::_confirmPairing);
    bottom->addWidget(cancel_, 1);
    bottom->addWidget(pair_, 2);
    outer->addLayout(bottom);

    _loadUserBusinesses();
}

void DevicePairingConfirmView::show(QWidget* context, const Code& code, std::function<void(bool)> done) {
    std::optional<int64_t> current;
    if (MyApp* root = MyApp::of(context))
        if (auto* entities = root->holder<EntityManagement>()) current = entities->getCurrentBusinessID();
    NavigationService::push(context, new DevicePairingConfirmView(code, current),
                            [done](const QVariant& result) {
        if (done) done(result.isValid() && result.toBool());
    });
}

void DevicePairingConfirmView::_loadUserBusinesses() {
    QPointer<DevicePairingConfirmView> self(this);
    loading_ = true;
    loadError_.reset();
    rebuildList();
    Business::getMyBusinesses([self](const std::optional<QList<BusinessUser>>& list, const QString& error) {
        if (!self) return;
        // Only a business this person manages may be given a terminal.
        self->memberships_.clear();
        // A failed read is no verdict on what the person manages.
        if (!list)
            self->loadError_ = error.isEmpty() ? QStringLiteral("Your businesses could not be loaded") : error;
        for (const BusinessUser& m : list.value_or(QList<BusinessUser>()))
            if (m.role && m.role->slug && PermissionChecker::sameRole(*m.role->slug, QStringLiteral("manager")))
                self->memberships_.append(m);
        self->loading_ = false;
        if (self->currentBusinessId_)
            for (const BusinessUser& m : self->memberships_)
                if (m.businessId.value_or(m.business && m.business->id ? *m.business->id : 0) == *self->currentBusinessId_)
                    self->setSelected(*self->currentBusinessId_, true);
        self->rebuildList();
    }, this);
}

void DevicePairingConfirmView::setSelected(int64_t businessId, bool on) {
    auto it = std::find(selected_.begin(), selected_.end(), businessId);
    if (on && it == selected_.end()) selected_.push_back(businessId);
    if (!on && it != selected_.end()) selected_.erase(it);
    refreshControls();
}

void DevicePairingConfirmView::rebuildList() {
    widgets::clearLayout(listLayout_);
    if (loading_) {
        listLayout_->addWidget(new LoadingWidget(listBox_), 0, Qt::AlignCenter);
    } else if (loadError_) {
        QPointer<DevicePairingConfirmView> self(this);
        listLayout_->addWidget(errorView(*loadError_, [self] {
            if (self) self->_loadUserBusinesses();
        }, listBox_));
    } else if (!error_ || !memberships_.isEmpty()) {
        if (memberships_.isEmpty() && !error_) {
            auto none = new QLabel(QStringLiteral("You manage no business that this device could serve"), listBox_);
            none->setObjectName(QStringLiteral("noManagedBusiness"));
            none->setWordWrap(true);
            listLayout_->addWidget(none);
        }
        for (const BusinessUser& m : memberships_) {
            const int64_t id = m.businessId.value_or(m.business && m.business->id ? *m.business->id : 0);
            const QString name = m.business && m.business->name ? *m.business->name : QStringLiteral("Unnamed Business");
            auto box = new QCheckBox(name, listBox_);
            box->setObjectName(QStringLiteral("business_%1").arg(id));
            if (m.business && m.business->mainBusinessType && m.business->mainBusinessType->name)
                box->setToolTip(*m.business->mainBusinessType->name);
            box->setChecked(std::find(selected_.begin(), selected_.end(), id) != selected_.end());
            connect(box, &QCheckBox::toggled, this, [this, id](bool on) { setSelected(id, on); });
            listLayout_->addWidget(box);
        }
        if (error_) {
            auto banner = new QLabel(*error_, listBox_);
            banner->setObjectName(QStringLiteral("confirmError"));
            banner->setStyleSheet(QStringLiteral("color:#D32F2F;"));
            listLayout_->addWidget(banner);
        }
    } else {
        auto text = new QLabel(*error_, listBox_);
        text->setObjectName(QStringLiteral("confirmError"));
        text->setAlignment(Qt::AlignCenter);
        text->setStyleSheet(QStringLiteral("color:#D32F2F;"));
        listLayout_->addWidget(text);
    }
    refreshControls();
}

void DevicePairingConfirmView::refreshControls() {
    pair_->setEnabled(!pairing_ && !loading_ && !selected_.empty());
    pair_->setText(pairing_ ? QStringLiteral("Pairing...") : QStringLiteral("Pair Device"));
    for (QWidget* w : {static_cast<QWidget*>(name_), static_cast<QWidget*>(cancel_), static_cast<QWidget*>(close_), listBox_})
        w->setEnabled(!pairing_);
}

void DevicePairingConfirmView::failWith(const QString& text) {
    pairing_ = false;
    error_ = text;
    CommunicationServices::showErrorToast(QStringLiteral("Pairing failed: ") + text);
    rebuildList();
}

void DevicePairingConfirmView::_confirmPairing() {
    if (selected_.empty()) {
        CommunicationServices::showWarningToast(QStringLiteral("Please select at least one business"));
        return;
    }
    pairing_ = true;
    error_.reset();
    refreshControls();
    const auto user = AuthService::getCurrentUser();
    if (!user) return failWith(QStringLiteral("Exception: Not logged in"));
    const QString deviceName = name_->text().trimmed();
    // A business missing from the loaded list is named "Business".
    nlohmann::ordered_json businesses = nlohmann::ordered_json::array();
    for (int64_t id : selected_) {
        const BusinessUser* match = nullptr;
        for (const BusinessUser& m : memberships_)
            if (m.businessId == id || (m.business && m.business->id == id)) match = &m;
        const QString name = match && match->business && match->business->name ? *match->business->name : QStringLiteral("Business");
        businesses.push_back({{"id", id}, {"name", name.toStdString()}});
    }
    QPointer<DevicePairingConfirmView> self(this);
    const Code code = code_;
    DevicePairingService::instance().pairDevice(
        selected_, deviceName, code.deviceId, code.mode.value_or(QStringLiteral("pos")), user->id,
        code.platform.value_or(QStringLiteral("unknown")), pairKey_, this,
        [self, code, deviceName, businesses](const ApiResponse& r) {
        if (!self) return;
        // A registration is recorded on 200 and on 201; "success": false is a refusal.
        if (!r.created() || r.data().is_null())
            return self->failWith(QStringLiteral("Exception: ") + r.messageToShow(QStringLiteral("Failed to pair device")));
        const nlohmann::ordered_json& body = r.data();
        const nlohmann::ordered_json& holder = body.is_object() && body.contains("data") && body["data"].is_object() ? body["data"] : body;
        const bool hasAccount = holder.is_object() && holder.contains("terminal_user") && holder["terminal_user"].is_object();
        qDebug().noquote() << "PAIRING: registration answered; terminal account:" << (hasAccount ? "yes" : "no");
        if (!hasAccount) {
            CommunicationServices::showWarningToast(
                QStringLiteral("Device registered, but credentials not returned. Desktop may need manual setup."));
            CommunicationServices::showSuccessToast(QStringLiteral("Device paired successfully!"));
            NavigationService::pop(self, true);
            return;
        }
        const nlohmann::ordered_json& account = holder["terminal_user"];
        auto pick = [&account](const char* key) { return account.contains(key) ? account[key] : nlohmann::ordered_json(); };
        const nlohmann::ordered_json credentials{{"user_id", pick("id")},
                                                 {"email", pick("email")},
                                                 {"access_token", pick("access_token")},
                                                 {"sign_in_token", pick("sign_in_token")},
                                                 {"businesses", businesses}};
        DevicePairingService::instance().writeApproval(code.deviceId, deviceName, credentials, code.publicKey,
                                                       [self](const QString& error) {
            if (!self) return;
            if (!error.isEmpty()) {
                qWarning().noquote() << "PAIRING: the approval was not written:" << error;
                CommunicationServices::showWarningToast(
                    QStringLiteral("Paired, but the terminal did not receive its sign-in. Ask it to show a new code."));
            } else {
                CommunicationServices::showSuccessToast(QStringLiteral("Device paired successfully!"));
            }
            NavigationService::pop(self, true);
        });
    });
}

}  // namespace app
