/*
 * Draws the page that pairs this till with a serving till, and carries the pairing through. Its
 * state (the servers found, whether a search runs, why one failed, which server is being connected
 * to) lives in a few fields, and redraw rebuilds the middle of the page from them after a change.
 * A server picked from the list or typed by hand ends in connectToServer, which tests the address,
 * registers with the pairing code and stores the client configuration. Those steps answer through
 * callbacks that may outlive the page, so they hold it through a QPointer and check it first.
 */
#include "lan/ui/lan_client_setup_view.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"

#include "lan/client/lan_discovery_client.h"
#include "lan/models/lan_config_service.h"
#include "lan/ui/lan_ui_parts.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/back_bar.h"
#include "widgets/retire_widget.h"

#include <QDateTime>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {
namespace lan_client_setup_view {

// The pairing code field shared by both dialogs. The pattern accepts zero to six digits so that
// the user can type and delete freely; a short code such as 123 is therefore valid here, and the
// dialogs check for exactly six on Connect.
QLineEdit* codeField(QWidget* parent) {
    auto* code = new QLineEdit(parent);
    code->setObjectName(QStringLiteral("pairingCodeField"));
    code->setPlaceholderText(QStringLiteral("6 digits"));
    code->setMaxLength(6);
    code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), code));
    return code;
}

}  // namespace lan_client_setup_view

// Builds the fixed frame once: the bar with refresh on top, body_ in the middle, the manual entry
// button below. redraw replaces just what is inside body_, so the frame keeps its widgets through
// a search.
LanClientSetupView::LanClientSetupView(int64_t businessId, QWidget* parent)
    : QWidget(parent), businessId_(businessId), discovery_(new LanDiscoveryClient(nullptr, this)) {
    setObjectName(QStringLiteral("lanClientSetupView"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    BackBar::Options bar;
    bar.title = QStringLiteral("Connect to Server");
    auto* refresh = new QToolButton(this);
    refresh->setObjectName(QStringLiteral("refreshButton"));
    refresh->setText(QStringLiteral("↻"));
    refresh->setToolTip(translation().refresh());
    connect(refresh, &QToolButton::clicked, this, &LanClientSetupView::startDiscovery);
    bar.action = refresh;
    column->addWidget(new BackBar(bar, this));
    auto* holder = new QWidget(this);
    body_ = new QVBoxLayout(holder);
    body_->setContentsMargins(16, 16, 16, 16);
    column->addWidget(holder, 1);
    auto* manual = lan_ui::outlinedButton(QStringLiteral("Enter Server Address Manually"), this,
                                          [this] { showManualEntryDialog(); }, QStringLiteral("manualEntryButton"));
    auto* bottom = new QVBoxLayout;
    bottom->setContentsMargins(16, 0, 16, 16);
    bottom->addWidget(manual);
    column->addLayout(bottom);
    // The list in the signal replaces servers_ whole, so a server missing from it leaves the page
    // at the next redraw.
    connect(discovery_, &LanDiscoveryClient::serversChanged, this, [this](const QList<LanServerInfo>& servers) {
        servers_ = servers;
        redraw();
    });
    // Comes last because it ends in redraw, which needs body_, and because the signal must be
    // connected before servers are reported.
    startDiscovery();
}

// searching_ is true from startDiscovery until a stop or a failed start, so a search that has
// already ended is not stopped again. discovery_ is a child of this view and is still alive here,
// since QObject deletes children after this body has run.
LanClientSetupView::~LanClientSetupView() {
    if (searching_) discovery_->stopDiscovery();
}

// Starts afresh for the first showing, the refresh button and Search Again: old servers and the
// old error are dropped before the search begins, so the page shows nothing left from an earlier
// one.
void LanClientSetupView::startDiscovery() {
    searching_ = true;
    discoveryError_.reset();
    servers_.clear();
    QPointer<LanClientSetupView> self(this);
    discovery_->startDiscovery([self](const std::optional<QString>& error) {
        // A start without an error changes nothing here: searching_ stays true until the user
        // stops the search. An error ends the searching state and keeps its text for the strip and
        // the hints.
        if (!self || !error) return;
        self->searching_ = false;
        self->discoveryError_ = *error;
        self->redraw();
    });
    // Shows the state whether or not the callback has already run: if it reported an error during
    // the call, searching_ is false by now and the error is drawn again. self is checked in case
    // the view went away meanwhile.
    if (self) redraw();
}

// Keeps servers_, so servers already found stay on the page with their Connect buttons, and the
// strip changes from searching to the count.
void LanClientSetupView::stopDiscovery() {
    discovery_->stopDiscovery();
    searching_ = false;
    redraw();
}

// Rebuilds the content from the fields alone. Nothing is kept in the old widgets, so a change must
// be made in a field first and then drawn by calling this.
void LanClientSetupView::redraw() {
    using namespace lan_ui;
    // Stop and Search Again sit inside the content retired here and reach this line from their own
    // click, so the old widgets can still be in use while the new ones are built.
    widgets::retire(content_);
    auto* content = new QWidget(body_->parentWidget());
    content_ = content;
    auto* l = new QVBoxLayout(content);
    l->setContentsMargins(0, 0, 0, 0);
    auto* strip = new QWidget(content);
    strip->setObjectName(QStringLiteral("discoveryStatus"));
    // The colour is in Qt's alpha-first form: 1A is 26 of 255, about a tenth opaque. The id
    // selector keeps the background and radius off the labels and the button inside the strip.
    strip->setStyleSheet(QStringLiteral("#discoveryStatus{background:#1A00AD30;border-radius:8px;}"));
    auto* sl = new QHBoxLayout(strip);
    // The order matters: a running search comes before an error, and an error before the count.
    // With no search and no error, two servers give "Found 2 server(s)" and an empty list gives
    // "Found 0 server(s)".
    if (searching_) {
        sl->addWidget(new QLabel(QStringLiteral("Searching for servers on your network..."), strip));
        sl->addStretch(1);
        auto* stop = new QPushButton(QStringLiteral("Stop"), strip);
        stop->setObjectName(QStringLiteral("stopButton"));
        stop->setFlat(true);
        connect(stop, &QPushButton::clicked, this, &LanClientSetupView::stopDiscovery);
        sl->addWidget(stop);
    } else if (discoveryError_) {
        auto* said = new QLabel(QStringLiteral("Could not search for servers: ") + *discoveryError_, strip);
        said->setObjectName(QStringLiteral("discoveryError"));
        said->setWordWrap(true);
        sl->addWidget(said, 1);
    } else {
        sl->addWidget(new QLabel(QStringLiteral("Found %1 server(s)").arg(servers_.size()), strip));
    }
    l->addWidget(strip);
    // With no servers there are three cases. While searching there is text and no button; after a
    // stop, Search Again appears; after a failed start, searching_ is false and discoveryError_ is
    // set, so both the manual entry button and Search Again appear.
    if (servers_.isEmpty()) {
        l->addStretch(1);
        auto* t = heading(searching_ ? QStringLiteral("Looking for servers...") : QStringLiteral("No servers found"),
                          content, 18);
        t->setAlignment(Qt::AlignCenter);
        l->addWidget(t);
        auto* n = note(discoveryError_ ? QStringLiteral("This computer cannot search the network; enter the server's "
                                                        "address shown on its LAN settings instead")
                                       : QStringLiteral("Make sure a server is running on your network"),
                       content, 14);
        n->setAlignment(Qt::AlignCenter);
        n->setWordWrap(true);
        l->addWidget(n);
        if (discoveryError_)
            l->addWidget(button(QStringLiteral("Enter Server Address Manually"), QColor(kBrandGreen), content,
                                [this] { showManualEntryDialog(); }, QStringLiteral("typedAddressButton")));
        if (!searching_)
            l->addWidget(button(QStringLiteral("Search Again"), QColor(kBrandGreen), content,
                                [this] { startDiscovery(); }, QStringLiteral("searchAgainButton")));
        l->addStretch(1);
    } else {
        for (const LanServerInfo& server : servers_) {
            QVBoxLayout* cl = nullptr;
            QWidget* c = card(content, &cl);
            auto* row = new QHBoxLayout;
            auto* texts = new QVBoxLayout;
            texts->addWidget(heading(server.businessName().isEmpty() ? server.name() : server.businessName(), c, 13));
            texts->addWidget(note(server.address() + ":" + QString::number(server.port()), c, 12, "#424242"));
            if (server.appVersion()) texts->addWidget(note("Version: " + *server.appVersion(), c, 11));
            row->addLayout(texts, 1);
            // The server being connected to shows a label in place of its button; the other cards
            // keep theirs.
            if (connecting_ && *connecting_ == server) {
                row->addWidget(note(QStringLiteral("Connecting..."), c, 12));
            } else {
                // The handler holds its own copy of the server, because servers_ may be replaced
                // by a later signal before the click.
                row->addWidget(button(QStringLiteral("Connect"), QColor(kBrandGreen), c,
                                      [this, server] { askCodeAndConnect(server); }, QStringLiteral("connectButton")));
            }
            cl->addLayout(row);
            l->addWidget(c);
        }
        l->addStretch(1);
    }
    body_->addWidget(content);
}

// Opens the dialog without blocking and returns it while it is still open. The checks run on
// Connect, in the order address, port, code; the first that fails shows a toast and leaves the
// dialog open with what was typed.
QDialog* LanClientSetupView::showManualEntryDialog() {
    QVBoxLayout* l = nullptr;
    auto* dialog = lan_ui::titledDialog(QStringLiteral("manualEntryDialog"), QStringLiteral("Enter Server Address"), this, &l);
    auto* form = new QFormLayout;
    auto* address = new QLineEdit(dialog);
    address->setObjectName(QStringLiteral("addressField"));
    address->setPlaceholderText(QStringLiteral("192.168.1.100"));
    auto* port = new QLineEdit(QStringLiteral("8080"), dialog);
    port->setObjectName(QStringLiteral("portField"));
    port->setPlaceholderText(QStringLiteral("8080"));
    QLineEdit* code = lan_client_setup_view::codeField(dialog);
    form->addRow(QStringLiteral("IP Address"), address);
    form->addRow(QStringLiteral("Port"), port);
    form->addRow(QStringLiteral("Pairing code"), code);
    l->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* cancel = lan_ui::outlinedButton(translation().cancel(), dialog, [dialog] { dialog->reject(); },
                                          QStringLiteral("cancelButton"));
    auto* connectButton = lan_ui::button(
        QStringLiteral("Connect"), QColor(lan_ui::kBrandGreen), dialog,
        [this, dialog, address, port, code] {
            const QString host = address->text().trimmed();
            // An empty port is the usual one; a port typed wrong is said, never replaced.
            const std::optional<int> typed =
                port->text().trimmed().isEmpty() ? std::optional<int>(8080) : lan_ui::portFrom(port->text());
            if (host.isEmpty()) {
                CommunicationServices::showErrorToast(QStringLiteral("Please enter an IP address"));
                return;
            }
            if (!typed) {
                CommunicationServices::showErrorToast(QStringLiteral("Please enter a port from 1 to 65535"));
                return;
            }
            const int p = *typed;
            if (code->text().trimmed().size() != 6) {
                CommunicationServices::showErrorToast(QStringLiteral("Please enter the pairing code shown on the server"));
                return;
            }
            // Address, port and code are all in local values before the dialog is accepted, so
            // nothing is read from its fields after it closes.
            const QString pairing = code->text().trimmed();
            dialog->accept();
            // A typed address comes with no details from the network, so fixed texts fill the
            // other fields; just the host and port are the user's.
            connectToServer(LanServerInfo(host, QStringLiteral("Manual Server"), QStringLiteral("manual"),
                                          QStringLiteral("Manual Server"), p),
                            pairing);
        },
        QStringLiteral("connectButton"));
    buttons->addWidget(cancel);
    buttons->addWidget(connectButton);
    l->addLayout(buttons);
    dialog->open();
    return dialog;
}

// Returns as soon as the dialog is open. The Connect handler therefore keeps a copy of the server,
// as the caller's reference may be gone by the time the code is entered. Cancel closes the dialog
// without connecting.
void LanClientSetupView::askCodeAndConnect(const LanServerInfo& server) {
    QVBoxLayout* l = nullptr;
    auto* dialog = lan_ui::titledDialog(QStringLiteral("pairingCodeDialog"), QStringLiteral("Pairing code"), this, &l);
    l->addWidget(lan_ui::note(QStringLiteral("Enter the code shown on the server's LAN settings"), dialog, 12));
    QLineEdit* code = lan_client_setup_view::codeField(dialog);
    l->addWidget(code);
    auto* go = lan_ui::button(QStringLiteral("Connect"), QColor(lan_ui::kBrandGreen), dialog, [this, dialog, code, server] {
        if (code->text().trimmed().size() != 6) {
            CommunicationServices::showErrorToast(QStringLiteral("Please enter the pairing code shown on the server"));
            return;
        }
        const QString pairing = code->text().trimmed();
        dialog->accept();
        connectToServer(server, pairing);
    }, QStringLiteral("connectButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lan_ui::outlinedButton(translation().cancel(), dialog, [dialog] { dialog->reject(); },
                                              QStringLiteral("cancelButton")));
    buttons->addWidget(go);
    l->addLayout(buttons);
    dialog->open();
}

// Tests the connection, registers, saves, then closes the page, each step starting from the
// success of the one before. connecting_ marks the server from here until success or failure; the
// first check makes a second request for the same server do nothing in between.
void LanClientSetupView::connectToServer(const LanServerInfo& server, const QString& pairingCode) {
    if (connecting_ && *connecting_ == server) return;  // this server's attempt is under way
    connecting_ = server;
    redraw();
    QPointer<LanClientSetupView> self(this);
    const int64_t business = businessId_;
    // The shared way out for failures: it shows the reason, then clears connecting_ and redraws,
    // which brings the Connect button back and lets the same server be tried again. If the view is
    // gone it does nothing.
    auto fail = [self](const QString& text) {
        if (!self) return;
        CommunicationServices::showErrorToast(QStringLiteral("Failed to connect: ") + text);
        self->connecting_.reset();
        self->redraw();
    };
    // The test comes first, so a server that cannot be reached gets its own message and the
    // pairing code is not handed on for registration.
    discovery_->testConnection(server.address(), server.port(), [self, server, pairingCode, business, fail](bool ok) {
        if (!self) return;
        if (!ok) return fail(QStringLiteral("Exception: Could not connect to server"));
        const QString host = QHostInfo::localHostName();
        // Host name plus the current time in milliseconds, so a till that pairs again gets a new
        // id: host TILL2 at 1700000000000 gives client_TILL2_1700000000000.
        const QString deviceId = QStringLiteral("client_%1_%2").arg(host).arg(QDateTime::currentMSecsSinceEpoch());
        self->discovery_->registerWithServer(
            server.address(), deviceId, host, server.port(), pairingCode, business,
            [self, server, deviceId, business, fail](const LanRegistration& r) {
                if (!self) return;
                // Checked before the general failure, so that the wrong business is named as the
                // reason whatever message came with the answer.
                if (r.otherBusiness) return fail(QStringLiteral("This server serves another business"));
                // An answer that is ok but has no token counts as a failure too, because the token
                // is what gets stored below as serverPassword. The server's own message is shown
                // if there is a status code and the text is not empty; otherwise the general one
                // is.
                if (!r.ok || !r.accessToken)
                    return fail(r.statusCode && !r.message.isEmpty() ? r.message
                                                                     : QStringLiteral("Could not register with server"));
                // Starts from the defaults and not from the stored configuration, so earlier
                // settings of this business, a server role included, are not carried over.
                LanConfig config = LanConfig::defaults(business);
                config.role = LanRole::client;
                config.serverPort = LanConfig::kDefaultPort;
                config.serverAddress = server.address() + ":" + QString::number(server.port());
                config.deviceId = deviceId;
                config.serverPassword = r.accessToken;
                config.autoStartServer = false;
                config.cloudSyncIntervalMinutes = LanConfig::kDefaultSyncMinutes;
                // Saving must succeed before the server is remembered and success is announced. If
                // it fails the page stays open, and a new attempt registers again under another
                // device id.
                if (!LanConfigService::instance().saveConfig(config))
                    return fail(LanConfigService::instance().lastError());
                LanConfigService::instance().saveLastConnectedServer(server);
                CommunicationServices::showSuccessToast(
                    "Connected to " + (server.businessName().isEmpty() ? server.name() : server.businessName()));
                self->connecting_.reset();
                NavigationService::pop(self);
            });
    });
}

}  // namespace app
