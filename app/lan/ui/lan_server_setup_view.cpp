/*
 * Shows the form that makes this till the LAN server of one business, and stores the choice. The
 * fields are filled from the stored configuration, and both buttons go through save, which checks
 * the port and writes the configuration before anything else happens. Starting the server follows
 * a successful write and answers through a callback. While either action runs, saving_ blocks a
 * second one; success closes the page, and failure leaves it open with the buttons enabled again.
 */
#include "lan/ui/lan_server_setup_view.h"

#include "lan/models/lan_config_service.h"
#include "lan/lan_server_manager.h"
#include "lan/ui/lan_ui_parts.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/back_bar.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

LanServerSetupView::LanServerSetupView(int64_t businessId, QWidget* parent) : QWidget(parent), businessId_(businessId) {
    using namespace lan_ui;
    setObjectName(QStringLiteral("lanServerSetupView"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    BackBar::Options bar;
    bar.title = QStringLiteral("Server Setup");
    column->addWidget(new BackBar(bar, this));
    auto* form = new QWidget(this);
    auto* l = new QVBoxLayout(form);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(16);
    column->addWidget(form, 1);

    QVBoxLayout* cl = nullptr;
    QWidget* info = card(form, &cl);
    auto* title = heading(QStringLiteral("Server Configuration"), info);
    title->setStyleSheet(QStringLiteral("color:#00AD30;"));
    cl->addWidget(title);
    cl->addWidget(note(QStringLiteral("Configure this device as a LAN server. Other POS terminals on the same network "
                                      "will be able to connect and sync data."),
                       info, 13, "#424242"));
    auto* warn = note(QStringLiteral("⚠ Only one device should be the server. All other devices should connect as clients."),
                      info, 13, "#8D6E00");
    warn->setStyleSheet(QStringLiteral("color:#8D6E00;background:#FFF8E1;padding:8px;border-radius:6px;"));
    cl->addWidget(warn);
    l->addWidget(info);

    // cl is reused: it now stands for this card's layout, so the widgets added below land here and
    // not in the card before.
    QWidget* portCard = card(form, &cl);
    cl->addWidget(heading(QStringLiteral("Server Port"), portCard));
    cl->addWidget(note(QStringLiteral("The port number clients will use to connect. Default is 8080."), portCard, 13));
    port_ = new QLineEdit(QStringLiteral("8080"), portCard);
    port_->setObjectName(QStringLiteral("portField"));
    port_->setPlaceholderText(QStringLiteral("8080"));
    port_->setMaxLength(5);
    // Limits typing to five digits but not the value: 99999 can be typed and is dealt with by
    // validatePort on saving. Zero digits are allowed so the field can be cleared.
    port_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), port_));
    cl->addWidget(note(QStringLiteral("Port"), portCard, 12));
    cl->addWidget(port_);
    portError_ = note(QString(), portCard, 12, "#D32F2F");
    portError_->setObjectName(QStringLiteral("portError"));
    portError_->hide();
    cl->addWidget(portError_);
    l->addWidget(portCard);

    QWidget* options = card(form, &cl);
    cl->addWidget(heading(QStringLiteral("Options"), options));
    autoStart_ = new QCheckBox(QStringLiteral("Auto-start server"), options);
    autoStart_->setObjectName(QStringLiteral("autoStartSwitch"));
    cl->addWidget(autoStart_);
    cl->addWidget(note(QStringLiteral("Automatically start the server when the app opens"), options, 12));
    l->addWidget(options);

    QPointer<LanServerSetupView> self(this);
    start_ = button(QStringLiteral("Save & Start Server"), QColor(kBrandGreen), form,
                    [self] { if (self) self->saveAndStart(); }, QStringLiteral("saveAndStartButton"));
    saveOnly_ = outlinedButton(QStringLiteral("Save Settings Only"), form, [self] { if (self) self->saveOnly(); },
                               QStringLiteral("saveOnlyButton"));
    l->addWidget(start_);
    l->addWidget(saveOnly_);
    l->addStretch(1);
    // Runs last because it writes into port_ and autoStart_; the stored port replaces the 8080 put
    // in above.
    loadConfig();
}

// Returns the message to show, or an empty string when the port will do. portFrom reads the number
// and the lower bound is added here: 80 is refused, 1024 passes.
QString LanServerSetupView::validatePort(const QString& text) {
    if (text.trimmed().isEmpty()) return QStringLiteral("Please enter a port number");
    const auto port = lan_ui::portFrom(text);
    if (!port || *port < 1024) return QStringLiteral("Port must be between 1024 and 65535");
    return {};
}

void LanServerSetupView::loadConfig() {
    const LanConfig config = LanConfigService::instance().getConfig(businessId_);
    port_->setText(QString::number(config.serverPort));
    autoStart_->setChecked(config.autoStartServer);
}

// Both buttons go off together, so a save cannot overlap a start. The start button reads
// "Starting..." during a plain save as well.
void LanServerSetupView::setSaving(bool saving) {
    saving_ = saving;
    start_->setEnabled(!saving);
    saveOnly_->setEnabled(!saving);
    start_->setText(saving ? QStringLiteral("Starting...") : QStringLiteral("Save & Start Server"));
}

// Returns true once the configuration is written. A bad port is reported under the field and a
// failed write by a toast, so callers need no message of their own. thenStart affects just the
// wording of that toast.
bool LanServerSetupView::save(bool thenStart) {
    const QString message = validatePort(port_->text());
    portError_->setText(message);
    // An empty message also hides the error left by an earlier try.
    portError_->setVisible(!message.isEmpty());
    if (!message.isEmpty()) return false;
    const int port = lan_ui::portFrom(port_->text()).value_or(0);  // checked by validatePort
    // The stored configuration stays, with the role, port and switch changed.
    LanConfig config = LanConfigService::instance().getConfig(businessId_).copyWith(
        {.role = LanRole::server, .serverPort = port, .autoStartServer = autoStart_->isChecked()});
    // Ties what is saved to this page's business, whatever id the loaded configuration carries.
    config.businessId = businessId_;
    if (!LanConfigService::instance().saveConfig(config)) {
        CommunicationServices::showErrorToast((thenStart ? QStringLiteral("Failed to start server: ")
                                                         : QStringLiteral("Failed to save settings: ")) +
                                              QStringLiteral("the settings could not be written"));
        return false;
    }
    return true;
}

// Stores the settings and closes the page without starting the server. The pop comes last, after
// the buttons are restored, because it may take the view away.
void LanServerSetupView::saveOnly() {
    if (saving_) return;
    setSaving(true);
    if (!save(false)) return setSaving(false);
    CommunicationServices::showSuccessToast(QStringLiteral("Settings saved"));
    setSaving(false);
    NavigationService::pop(this);
}

// The settings are written before the start, so they stay stored even if the server does not come
// up.
void LanServerSetupView::saveAndStart() {
    if (saving_) return;
    setSaving(true);
    if (!save(true)) return setSaving(false);
    const int port = lan_ui::portFrom(port_->text()).value_or(0);  // checked by validatePort
    QPointer<LanServerSetupView> self(this);
    LanServerManager::instance().startServer(businessId_, port, [self, port](bool ok) {
        // The answer may come after the page was closed; then neither toast is shown and nothing
        // is popped.
        if (!self) return;
        // Done for both outcomes, so after a failed start the user can change the port and try
        // again.
        self->setSaving(false);
        if (!ok) {
            CommunicationServices::showErrorToast(
                QStringLiteral("Failed to start server: Failed to start HTTP server on port %1").arg(port));
            return;
        }
        CommunicationServices::showSuccessToast(QStringLiteral("Server started successfully"));
        NavigationService::pop(self);
    });
}

}  // namespace app
