/*
 * Draws the LAN page of one business as a column of cards and rebuilds the whole column whenever
 * its state moves. loadConfig reads the stored configuration, replaces the sync service and calls
 * redraw, which picks the cards by role and fills them from config_, busy_ and the live state of
 * LanServerManager. An action that has to wait sets busy_ and redraws so that the mode, start,
 * stop and test buttons go grey, then clears busy_ in its callback and draws again. The setup and
 * sync pages are pushed on top, and the configuration is read again when they hand back control.
 * The sync card alone also updates in place, from the signals of the queue and the scheduler.
 */
#include "lan/ui/lan_settings_view.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"

#include "lan/client/lan_discovery_client.h"
#include "lan/models/lan_config_service.h"
#include "lan/lan_server_manager.h"
#include "lan/sync/cloud_sync_scheduler.h"
#include "lan/sync/cloud_sync_service.h"
#include "offline/sync_service.h"
#include "lan/ui/lan_ui_parts.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "widgets/back_bar.h"
#include "widgets/retire_widget.h"
#include "theming/palette.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <QLocale>
#include <QTimer>

namespace app {
namespace lan_settings_view {

using namespace lan_ui;
using Json = nlohmann::ordered_json;

// A missing key and a JSON null both give an empty string, so callers test isEmpty() once for
// their fallback text. A value that is not a string is written as JSON: 5 becomes "5" and true
// becomes "true".
QString textOf(const Json& row, const char* key) {
    auto it = row.find(key);
    if (it == row.end() || it->is_null()) return {};
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

// Differs from textOf in that an absent or null value reads "null", so a line of the result dialog
// never ends after its label. A port of 9000 gives "9000", no port at all gives "null".
QString shown(const Json& answer, const char* key) {
    auto it = answer.find(key);
    if (it == answer.end() || it->is_null()) return QStringLiteral("null");
    return it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
}

}  // namespace lan_settings_view

// Builds the parts that stay for the life of the view: the back bar, the scroll area and body_,
// the layout in which redraw swaps a single content widget.
LanSettingsView::LanSettingsView(int64_t businessId, QString businessName, QWidget* parent)
    : QWidget(parent), businessId_(businessId), businessName_(std::move(businessName)) {
    setObjectName(QStringLiteral("lanSettingsView"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    BackBar::Options bar;
    bar.title = QStringLiteral("LAN Mode Settings");
    column->addWidget(new BackBar(bar, this));
    auto* scroll = new QScrollArea(this);
    // Lets the holder follow the width of the scroll area; otherwise it would keep its own size
    // and the cards would not stretch with the page.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget(scroll);
    body_ = new QVBoxLayout(holder);
    body_->setContentsMargins(16, 16, 16, 16);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);
    // The manager can change without a click on this page, so its signal redraws too. With this as
    // receiver, Qt drops the connection when the view is destroyed.
    connect(&LanServerManager::instance(), &LanServerManager::changed, this, &LanSettingsView::redraw);
    // Has to come last, because it redraws at once and redraw needs body_.
    loadConfig();
}

// The service is a child of this view, so Qt deletes it after this body has run; dispose() is
// called first, while the view's own members still exist.
LanSettingsView::~LanSettingsView() {
    if (sync_) sync_->dispose();
}

// Whole units, rounded down: 59 s is "Just now", 119 s is "1m ago", 3599 s is "59m ago", and 90000
// s is 1500 minutes, 25 hours, so "1d ago". A moment later than now gives a negative count and
// also reads "Just now", which covers a clock that runs slightly ahead.
QString LanSettingsView::formatDateTime(const QDateTime& moment, const QDateTime& now) {
    const qint64 seconds = moment.secsTo(now);
    const qint64 minutes = seconds / 60;
    if (minutes < 1) return QStringLiteral("Just now");
    if (minutes < 60) return QStringLiteral("%1m ago").arg(minutes);
    if (minutes / 60 < 24) return QStringLiteral("%1h ago").arg(minutes / 60);
    return QStringLiteral("%1d ago").arg(minutes / 60 / 24);
}

// Active means seen less than five whole minutes ago: 299 s divides to 4 and is active, 300 s
// divides to 5 and is idle. A client with no time, or an invalid one, counts as idle; a time ahead
// of now counts as active.
bool LanSettingsView::isClientActive(const std::optional<QDateTime>& lastSeen, const QDateTime& now) {
    if (!lastSeen || !lastSeen->isValid()) return false;
    return lastSeen->secsTo(now) / 60 < 5;
}

// Reads the configuration again and gives the page a fresh sync service. It is the way back from
// each change to the stored settings, so the page shows what was stored and not what was clicked.
void LanSettingsView::loadConfig() {
    // Keeps redraw away from config_, which is still null during the first load; the section
    // builders dereference it.
    loading_ = true;
    redraw();
    config_ = std::make_unique<LanConfig>(LanConfigService::instance().getConfig(businessId_));
    if (sync_) {
        // The old service is disposed before its successor is made, so two are not at work for one
        // business. deleteLater leaves the object alive until control is back in the event loop,
        // in case one of its calls is still on the stack.
        sync_->dispose();
        sync_->deleteLater();
    }
    sync_ = new CloudSyncService(businessId_, this);
    loading_ = false;
    // Must follow the replacement of sync_, since the sync card captures the service it finds at
    // that moment.
    redraw();
}

// Replaces the content widget as a whole instead of patching it, so anything held only in a
// widget, such as an unfolded address list, is lost. With no role the page has the info card and
// the mode selector; a server or client role adds its own card and the sync card.
void LanSettingsView::redraw() {
    // redraw is often reached from a click on a button inside this very content (New code,
    // refresh, Forget), so the old widget must not be destroyed on the spot, before that click has
    // returned.
    widgets::retire(content_);
    auto* content = new QWidget(body_->parentWidget());
    // The card builders take content_ as parent, so it must point to the new widget before the
    // first of them runs.
    content_ = content;
    auto* l = new QVBoxLayout(content);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(16);
    if (loading_) {
        auto* spinner = new QLabel(QStringLiteral("Loading..."), content);
        spinner->setObjectName(QStringLiteral("loadingIndicator"));
        spinner->setAlignment(Qt::AlignCenter);
        l->addWidget(spinner);
    } else {
        l->addWidget(buildInfoCard());
        l->addWidget(buildModeSelector());
        if (config_->role == LanRole::server) l->addWidget(buildServerSection());
        if (config_->role == LanRole::client) l->addWidget(buildClientSection());
        if (config_->role != LanRole::none) l->addWidget(buildSyncSection());
    }
    // Takes up the spare height, so the cards keep to the top when they are shorter than the page.
    l->addStretch(1);
    body_->addWidget(content);
}

QWidget* LanSettingsView::buildInfoCard() {
    using namespace lan_ui;
    QVBoxLayout* l = nullptr;
    QWidget* c = card(content_, &l);
    auto* title = heading(QStringLiteral("About LAN Mode"), c);
    title->setStyleSheet(QStringLiteral("color:#00AD30;"));
    l->addWidget(title);
    l->addWidget(new QLabel(QStringLiteral("LAN Mode allows multiple POS terminals to operate on the same local network "
                                           "without requiring constant internet connection."),
                            c));
    // Item 0 is the title and item 1 the paragraph just added. The unchecked cast relies on card()
    // handing over an empty layout and on nothing being inserted ahead of the paragraph.
    static_cast<QLabel*>(l->itemAt(1)->widget())->setWordWrap(true);
    // The bullet is a multi-byte character, so these lines go through fromUtf8; read as Latin-1 it
    // would show as several stray characters.
    for (const char* line : {"• Server Mode: This device stores all data locally and serves other POS terminals",
                             "• Client Mode: This device connects to a LAN server for data",
                             "• Cloud sync happens periodically when internet is available"})
        l->addWidget(note(QString::fromUtf8(line), c, 13, "#424242"));
    return c;
}

// One table row describes each button. Disabled stores its role straight away through setRole,
// while Server and Client only open their setup page; their mark moves once loadConfig has read
// the new role on return.
QWidget* LanSettingsView::buildModeSelector() {
    using namespace lan_ui;
    QVBoxLayout* l = nullptr;
    QWidget* c = card(content_, &l);
    l->addWidget(heading(QStringLiteral("Select Mode"), c));
    // name becomes the object name of the button, role decides whether it is marked, and action is
    // the member function its click calls. title is a QString because one of the titles is
    // translated at run time.
    struct Option {
        const char* name;
        QString title;
        const char* subtitle;
        LanRole role;
        void (LanSettingsView::*action)();
    };
    const Option options[] = {
        {"modeDisabled", translation().disabled(), "Use cloud-only mode (requires internet)", LanRole::none, &LanSettingsView::setRole},
        {"modeServer", QStringLiteral("Server Mode"), "This device will be the local server", LanRole::server,
         &LanSettingsView::navigateToServerSetup},
        {"modeClient", QStringLiteral("Client Mode"), "Connect to a LAN server", LanRole::client, &LanSettingsView::navigateToClientSetup},
    };
    QPointer<LanSettingsView> self(this);
    for (const Option& o : options) {
        // Compared with the stored role and not with the last click, so leaving a setup page
        // without saving keeps the old mark.
        const bool selected = config_->role == o.role;
        auto* box = new QPushButton(c);
        box->setObjectName(QLatin1String(o.name));
        box->setProperty("selected", selected);
        box->setEnabled(!busy_);
        // A QPushButton takes its size from its own text, which is empty here, and not from the
        // layout inside it. Without a minimum height the two lines of text would be squeezed.
        box->setMinimumHeight(56);
        box->setStyleSheet(selected ? QStringLiteral("QPushButton{border:2px solid #00AD30;background:#1A00AD30;"
                                                     "border-radius:8px;text-align:left;}")
                                    : QStringLiteral("QPushButton{border:1px solid #E0E0E0;background:white;"
                                                     "border-radius:8px;text-align:left;}"));
        // The labels lie inside the button. A plain QLabel does not handle mouse presses, so they
        // pass up to the button and a click on the text counts as well.
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(12, 6, 12, 6);
        auto* texts = new QVBoxLayout;
        auto* t = heading(o.title, box, 13);
        if (selected) t->setStyleSheet(QStringLiteral("color:#00AD30;background:transparent;border:none;"));
        else t->setStyleSheet(QStringLiteral("background:transparent;border:none;"));
        texts->addWidget(t);
        auto* s = note(QLatin1String(o.subtitle), box, 12);
        s->setStyleSheet(QStringLiteral("color:#757575;background:transparent;border:none;"));
        texts->addWidget(s);
        row->addLayout(texts, 1);
        if (selected) {
            auto* check = new QLabel(QStringLiteral("✓"), box);
            check->setStyleSheet(QStringLiteral("color:#00AD30;font-weight:700;background:transparent;border:none;"));
            row->addWidget(check);
        }
        // Copied out of the table because options is a local array, gone by the time of the click;
        // the handler must not hold a reference to o.
        auto action = o.action;
        connect(box, &QPushButton::clicked, this, [self, action] {
            if (self) (self.data()->*action)();
        });
        l->addWidget(box);
    }
    return c;
}

// Whether the server runs is asked of the manager at each redraw, not remembered here. Addresses,
// pairing and the client list appear only while it runs; the start or stop button, the settings
// button and the auto-start box are there in both states.
QWidget* LanSettingsView::buildServerSection() {
    using namespace lan_ui;
    using lan_settings_view::textOf;
    LanServerManager& manager = LanServerManager::instance();
    const bool running = manager.isRunning();
    const int port = config_ ? config_->serverPort : LanConfig::kDefaultPort;
    QVBoxLayout* l = nullptr;
    QWidget* c = card(content_, &l);
    c->setObjectName(QStringLiteral("serverCard"));
    auto* head = new QHBoxLayout;
    head->addWidget(heading(QStringLiteral("Server Status"), c));
    head->addStretch(1);
    auto* state = badge(running ? QStringLiteral("Running") : QStringLiteral("Stopped"),
                        running ? QColor(0x2E7D32) : QColor(0x9E9E9E), Qt::white, c);
    state->setObjectName(QStringLiteral("serverStateBadge"));
    head->addWidget(state);
    l->addLayout(head);
    QPointer<LanSettingsView> self(this);

    if (running) {
        if (!manager.isAdvertised())
            l->addWidget(note(QStringLiteral("Server not advertised: other tills must type its address"), c, 12,
                              "#E65100"));
        // The first address becomes the large one to type, the others go behind a toggle. With
        // three addresses the toggle reads "(2)". With none, the address block is left out but the
        // port and the pairing code still show.
        const QStringList addresses = manager.getLocalIpAddresses();
        if (!addresses.isEmpty()) {
            auto* top = new QHBoxLayout;
            top->addWidget(note(QStringLiteral("Server Address"), c, 12));
            top->addStretch(1);
            const QString main = QStringLiteral("http://%1:%2").arg(addresses.front()).arg(port);
            auto* copy = new QToolButton(c);
            copy->setText(QStringLiteral("Copy"));
            copy->setToolTip(QStringLiteral("Copy address"));
            copy->setObjectName(QStringLiteral("copyMainAddress"));
            connect(copy, &QToolButton::clicked, this, [main] {
                QApplication::clipboard()->setText(main);
                CommunicationServices::showSuccessToast(QStringLiteral("Address copied to clipboard"));
            });
            top->addWidget(copy);
            l->addLayout(top);
            auto* address = new QLabel(main, c);
            address->setObjectName(QStringLiteral("mainAddress"));
            address->setTextInteractionFlags(Qt::TextSelectableByMouse);
            address->setStyleSheet(QStringLiteral("font-family:monospace;font-size:16pt;font-weight:700;"
                                                  "background:#1A00AD30;padding:8px;border-radius:6px;"));
            l->addWidget(address);
            l->addWidget(note(QStringLiteral("Enter this address on other devices to connect"), c, 12));
            if (addresses.size() > 1) {
                auto* toggle = new QToolButton(c);
                toggle->setObjectName(QStringLiteral("otherAddressesToggle"));
                toggle->setText(QStringLiteral("Other available addresses (%1)").arg(addresses.size() - 1));
                toggle->setCheckable(true);
                toggle->setToolButtonStyle(Qt::ToolButtonTextOnly);
                auto* others = new QWidget(c);
                others->setObjectName(QStringLiteral("otherAddresses"));
                auto* ol = new QVBoxLayout(others);
                ol->setContentsMargins(8, 0, 0, 0);
                // Starts at 1 because address 0 is already shown above.
                for (qsizetype i = 1; i < addresses.size(); ++i) {
                    const QString text = QStringLiteral("http://%1:%2").arg(addresses[i]).arg(port);
                    auto* row = new QHBoxLayout;
                    auto* label = new QLabel(text, others);
                    label->setStyleSheet(QStringLiteral("font-family:monospace;font-size:13pt;"));
                    row->addWidget(label, 1);
                    auto* b = new QToolButton(others);
                    b->setText(QStringLiteral("Copy"));
                    b->setToolTip(QStringLiteral("Copy address"));
                    // text is captured by value, so each button copies the address of its own row
                    // and not the last one of the loop.
                    connect(b, &QToolButton::clicked, this, [text] {
                        QApplication::clipboard()->setText(text);
                        CommunicationServices::showSuccessToast(QStringLiteral("Address copied"));
                    });
                    row->addWidget(b);
                    ol->addLayout(row);
                }
                // Hidden to match the unchecked toggle. From then on the toggled signal hands its
                // bool directly to setVisible, so the two stay in step.
                others->setVisible(false);
                connect(toggle, &QToolButton::toggled, others, &QWidget::setVisible);
                l->addWidget(toggle);
                l->addWidget(others);
            }
        }
        l->addWidget(infoRow(QStringLiteral("Port"), QString::number(port), c));

        // Pairing: the one-time code a till types to join.
        auto* pairing = new QHBoxLayout;
        auto* code = new QLabel(QStringLiteral("Pairing code: %1").arg(manager.pairingCode()), c);
        code->setObjectName(QStringLiteral("pairingCode"));
        code->setStyleSheet(QStringLiteral("font-family:monospace;font-size:14pt;font-weight:700;"));
        pairing->addWidget(code);
        pairing->addStretch(1);
        // The code and its expiry are plain text read while drawing, so a new code has to be
        // followed by a redraw; otherwise the old pair would stay on screen.
        auto* fresh = outlinedButton(QStringLiteral("New code"), c, [self] {
            if (!self) return;
            LanServerManager::instance().newPairingCode();
            self->redraw();
        }, QStringLiteral("newPairingCode"));
        pairing->addWidget(fresh);
        l->addLayout(pairing);
        // Only the time of day is shown, in the short form of the user's locale, without the date.
        l->addWidget(note(QStringLiteral("Valid until %1, for one till")
                              .arg(QLocale().toString(manager.pairingCodeExpiresAt().time(), QLocale::ShortFormat)),
                          c, 12));
        l->addWidget(buildConnectedClientsList());
    }

    auto* actions = new QHBoxLayout;
    // Start and stop share one place, so just one of them exists at a time. Their object names
    // differ and tell which one was built.
    QPushButton* toggle =
        running ? button(QStringLiteral("Stop Server"), QColor(0xD32F2F), c, [self] { if (self) self->stopServer(); },
                         QStringLiteral("stopServerButton"))
                : button(QStringLiteral("Start Server"), QColor(kBrandGreen), c,
                         [self] { if (self) self->startServer(); }, QStringLiteral("startServerButton"));
    // The grey button is for the user; startServer and stopServer test busy_ again themselves, so
    // a click that still gets through does nothing.
    toggle->setEnabled(!busy_);
    actions->addWidget(toggle, 1);
    auto* settings = new QToolButton(c);
    settings->setObjectName(QStringLiteral("serverSettingsButton"));
    settings->setText(QStringLiteral("⚙"));
    settings->setToolTip(QStringLiteral("Server Settings"));
    connect(settings, &QToolButton::clicked, this, [self] { if (self) self->navigateToServerSetup(); });
    actions->addWidget(settings);
    l->addLayout(actions);

    auto* autoStart = new QCheckBox(QStringLiteral("Auto-start server"), c);
    autoStart->setObjectName(QStringLiteral("autoStartSwitch"));
    autoStart->setChecked(config_ && config_->autoStartServer);
    autoStart->setEnabled(!busy_);
    l->addWidget(autoStart);
    l->addWidget(note(QStringLiteral("Start server when app opens"), c, 12));
    // Connected after setChecked on purpose. In the other order, drawing a stored "on" would fire
    // toggled, which saves and reloads, which draws the box again, and so on without end.
    connect(autoStart, &QCheckBox::toggled, this, [self](bool on) {
        if (!self) return;
        const int64_t id = self->businessId_;
        // Waits for the next turn of the event loop, because loadConfig replaces the card that
        // holds this checkbox while its signal is still being delivered. With the view as context
        // the timer is dropped if the view goes first. The reload runs after a failed save too,
        // and puts the box back to the stored value.
        QTimer::singleShot(0, self, [self, id, on] {
            if (!LanConfigService::instance().setAutoStartServer(id, on))
                CommunicationServices::showErrorToast(QStringLiteral("Failed to save settings"));
            if (self) self->loadConfig();
        });
    });
    return c;
}

// Draws a snapshot: the ages and the Active or Idle state are worked out now and do not move on by
// themselves. The refresh button redraws the whole page, which asks the manager for the rows
// again.
QWidget* LanSettingsView::buildConnectedClientsList() {
    using namespace lan_ui;
    using lan_settings_view::textOf;
    const auto rows = LanServerManager::instance().getConnectedClients();
    auto* box = new QWidget(content_);
    box->setObjectName(QStringLiteral("connectedClients"));
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 8, 0, 0);
    auto* head = new QHBoxLayout;
    head->addWidget(note(QStringLiteral("Connected Clients"), box, 13));
    head->addWidget(badge(QString::number(rows.size()), rows.empty() ? QColor(0x9E9E9E) : QColor(0x2E7D32), Qt::white, box));
    head->addStretch(1);
    QPointer<LanSettingsView> self(this);
    auto* refresh = new QToolButton(box);
    refresh->setText(QStringLiteral("↻"));
    refresh->setToolTip(translation().refresh());
    connect(refresh, &QToolButton::clicked, this, [self] { if (self) self->redraw(); });
    head->addWidget(refresh);
    l->addLayout(head);
    // An empty list still has its header, with a grey 0 and the refresh button, so the user can
    // look again.
    if (rows.empty()) {
        auto* none = note(QStringLiteral("No clients connected"), box, 13);
        none->setStyleSheet(QStringLiteral("color:#757575;font-style:italic;"));
        l->addWidget(none);
        return box;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        auto* entry = new QFrame(box);
        entry->setObjectName(QStringLiteral("clientEntry"));
        entry->setStyleSheet(QStringLiteral("#clientEntry{border:1px solid #E0E0E0;border-radius:6px;}"));
        auto* el = new QHBoxLayout(entry);
        // A missing or empty platform becomes "Unknown", which matches no case below and gets the
        // phone glyph. Matching is done on the lower-case form while the name itself is kept as
        // sent.
        const QString platform = textOf(row, "platform").isEmpty() ? QStringLiteral("Unknown") : textOf(row, "platform");
        const QString p = platform.toLower();
        const char* glyph = p == "windows" ? "🖥" : p == "linux" ? "💻" : p == "macos" ? "💻" : "📱";
        const char* color = p == "windows" ? "#1976D2" : p == "linux" ? "#F57C00" : "#757575";
        auto* icon = new QLabel(QString::fromUtf8(glyph), entry);
        icon->setObjectName(QStringLiteral("platformBadge"));
        // Holds the platform reduced to one of four values: "Windows" gives "windows", and
        // "Android" gives "other".
        icon->setProperty("platformKind", p == "windows" || p == "linux" || p == "macos" ? p : QStringLiteral("other"));
        icon->setStyleSheet(QStringLiteral("color:%1;").arg(QLatin1String(color)));
        el->addWidget(icon);
        auto* texts = new QVBoxLayout;
        const QString name = textOf(row, "device_name");
        texts->addWidget(heading(name.isEmpty() ? QStringLiteral("Unknown Device") : name, entry, 12));
        const QString ip = textOf(row, "ip_address");
        auto* ipLabel = new QLabel(ip.isEmpty() ? QStringLiteral("Unknown IP") : ip, entry);
        ipLabel->setStyleSheet(QStringLiteral("font-family:monospace;font-size:12pt;"));
        texts->addWidget(ipLabel);
        std::optional<QDateTime> seen;
        // An absent or unreadable time leaves seen empty, so the row has no "Last seen" line and
        // shows Idle. A text without a zone is taken as local time, which matters for the
        // five-minute limit.
        const QDateTime parsed = QDateTime::fromString(textOf(row, "last_seen"), Qt::ISODateWithMs);
        if (parsed.isValid()) {
            seen = parsed;
            texts->addWidget(note(QStringLiteral("Last seen: ") + formatDateTime(parsed), entry, 11));
        }
        el->addLayout(texts, 1);
        const bool active = isClientActive(seen);
        // A tint of the text's own colour: a tenth of it behind the word.
        const QColor tone = active ? palette::fromArgb(0xFF2E7D32) : palette::fromArgb(0xFFF57C00);
        auto* state = badge(active ? QStringLiteral("Active") : QStringLiteral("Idle"), palette::withAlpha(tone, 0.1),
                            tone, entry);
        state->setObjectName(QStringLiteral("clientState"));
        el->addWidget(state, 0, Qt::AlignVCenter);
        const QString device = textOf(row, "device_id");
        auto* forget = new QToolButton(entry);
        forget->setObjectName(QStringLiteral("forgetClient"));
        forget->setText(QStringLiteral("Forget"));
        // The device id is the key by which a client is forgotten, so a row without one cannot
        // offer it.
        forget->setEnabled(!device.isEmpty());
        // Keeps its own copy of the id, as the rows are gone once the list is built. The page is
        // redrawn after a failure as well, so the list shows what the manager holds now.
        connect(forget, &QToolButton::clicked, this, [self, device] {
            if (!self) return;
            if (LanServerManager::instance().forgetClient(device))
                CommunicationServices::showSuccessToast(QStringLiteral("Till forgotten"));
            else
                CommunicationServices::showErrorToast(QStringLiteral("Could not forget the till"));
            self->redraw();
        });
        el->addWidget(forget);
        l->addWidget(entry);
    }
    return box;
}

// "Connected to" is the stored address, not a proven connection; only the test asks the server.
// Without an address both the line and the test button are left out, and Find Servers is what
// remains.
QWidget* LanSettingsView::buildClientSection() {
    using namespace lan_ui;
    QVBoxLayout* l = nullptr;
    QWidget* c = card(content_, &l);
    c->setObjectName(QStringLiteral("clientCard"));
    l->addWidget(heading(QStringLiteral("Client Status"), c));
    QPointer<LanSettingsView> self(this);
    if (config_->serverAddress && !config_->serverAddress->isEmpty()) {
        l->addWidget(infoRow(QStringLiteral("Connected to"), *config_->serverAddress, c));
        auto* test = button(QStringLiteral("Test Connection"), QColor(0x1976D2), c,
                            [self] { if (self) self->testClientConnection(); }, QStringLiteral("testConnectionButton"));
        test->setEnabled(!busy_);
        l->addWidget(test);
    }
    l->addWidget(button(QStringLiteral("Find Servers"), QColor(kBrandGreen), c,
                        [self] { if (self) self->navigateToClientSetup(); }, QStringLiteral("findServersButton")));
    return c;
}

// Unlike the other cards, this one keeps itself current: tell writes into the labels made here, so
// a moving queue does not redraw the page. The "Last:" time is outside tell and changes only when
// loadConfig has read the configuration again.
QWidget* LanSettingsView::buildSyncSection() {
    using namespace lan_ui;
    QVBoxLayout* l = nullptr;
    QWidget* c = card(content_, &l);
    c->setObjectName(QStringLiteral("syncCard"));
    auto* head = new QHBoxLayout;
    head->addWidget(heading(QStringLiteral("Cloud Sync"), c));
    head->addStretch(1);
    if (config_->lastCloudSyncAt) head->addWidget(note("Last: " + formatDateTime(*config_->lastCloudSyncAt), c, 12));
    l->addLayout(head);
    if (sync_) {
        // Created with an empty value; tell fills it in before the card is shown.
        QWidget* row = infoRow(QStringLiteral("Pending Items"), QString(), c);
        row->setObjectName(QStringLiteral("pendingItemsRow"));
        l->addWidget(row);
        // While items wait, when the upload tries on its own next.
        auto* next = note(QString(), c, 12);
        next->setObjectName(QStringLiteral("nextTryNote"));
        l->addWidget(next);
        // What the back end refused, each with its reason; not waiting.
        auto* refused = new QWidget(c);
        refused->setObjectName(QStringLiteral("refusedItems"));
        auto* refusedColumn = new QVBoxLayout(refused);
        refusedColumn->setContentsMargins(0, 4, 0, 0);
        l->addWidget(refused);
        // Finds the value label by the object name infoRow gives it. Were that name to change,
        // count would be null and tell would return at its first line, leaving the card blank.
        const QPointer<QLabel> count(row->findChild<QLabel*>(QStringLiteral("infoValue")));
        const QPointer<QLabel> nextLabel(next);
        const QPointer<QWidget> refusedBox(refused);
        const QPointer<CloudSyncService> service(sync_);
        // Read again whenever the queue or the schedule moves, so the count
        // is what waits now.
        auto tell = [service, count, nextLabel, refusedBox, refusedColumn] {
            // A signal may arrive when a redraw has already taken the card or loadConfig has
            // replaced the service; the guarded pointers are then null. refusedColumn is a raw
            // pointer, but it belongs to the refused box and lives as long as that does.
            if (!service || !count || !nextLabel || !refusedBox) return;
            const auto stats = service->getSyncStats();
            const auto total = stats.find("total_pending");
            // A missing or non-integer total counts as 0, which also hides the note about the next
            // try.
            const int pending = total != stats.end() && total->is_number_integer() ? total->get<int>() : 0;
            count->setText(QString::number(pending));
            const CloudSyncScheduler& scheduler = CloudSyncScheduler::instance();
            const auto at = scheduler.nextTryAt();
            // All three must hold: something waits, the scheduler is armed and it has a time. With
            // 3 items waiting and the scheduler not armed, the count shows 3 and the note stays
            // hidden.
            const bool show = pending > 0 && scheduler.isArmed() && at;
            nextLabel->setVisible(show);
            if (show)
                nextLabel->setText(QStringLiteral("Uploads on its own when the back end answers; next try at ") +
                                   QLocale().toString(at->time(), QStringLiteral("HH:mm:ss")));
            // takeAt hands over the layout item but not its widget, so both are released here. The
            // old lines are cleared before the test for an empty list, so that a list which has
            // become empty does not keep its last entries.
            while (QLayoutItem* item = refusedColumn->takeAt(0)) {
                if (item->widget()) item->widget()->deleteLater();
                delete item;
            }
            const std::vector<LanRefusal> refusals = service->refusedItems();
            refusedBox->setVisible(!refusals.empty());
            if (refusals.empty()) return;
            refusedColumn->addWidget(
                note(QStringLiteral("Failed (%1), not uploaded:").arg(refusals.size()), refusedBox, 12, "#D32F2F"));
            for (const LanRefusal& r : refusals) {
                QLabel* line = note(r.what + QStringLiteral(": ") + r.reason, refusedBox, 12, "#D32F2F");
                line->setObjectName(QStringLiteral("refusedItem"));
                line->setWordWrap(true);
                refusedColumn->addWidget(line);
            }
        };
        // The first fill; the two signals below only report later changes.
        tell();
        // The receiver is the note label and not the view. Both connections thus end with this
        // card, and repeated redraws do not pile up handlers for cards that are gone.
        connect(&CloudSyncScheduler::instance(), &CloudSyncScheduler::scheduleChanged, next, tell);
        connect(&SyncService::instance(), &SyncService::queueChanged, next, tell);
    }
    QPointer<LanSettingsView> self(this);
    l->addWidget(button(QStringLiteral("Sync Now"), QColor(kBrandGreen), c, [self] { if (self) self->syncNow(); },
                        QStringLiteral("syncNowButton")));
    return c;
}

// Serves the Disabled button alone and stores LanRole::none. A running server is stopped first and
// the role is written in the stop callback, so the configuration does not say "none" while the
// server is still closing down.
void LanSettingsView::setRole() {
    if (busy_) return;
    busy_ = true;
    redraw();
    QPointer<LanSettingsView> self(this);
    auto store = [self] {
        if (!self) return;
        LanConfigService::instance().setRole(self->businessId_, LanRole::none);
        // Cleared before loadConfig, whose redraws would otherwise build the buttons disabled.
        self->busy_ = false;
        self->loadConfig();
    };
    if (LanServerManager::instance().isRunning()) LanServerManager::instance().stopServer(store);
    else store();
}

void LanSettingsView::navigateToServerSetup() {
    QPointer<LanSettingsView> self(this);
    // The id is cast because int64_t is long on some platforms, which QVariant has no exact
    // constructor for. The callback ignores the page's result and reloads in any case, so a save
    // made there cannot be missed.
    NavigationService::push(this, PageFactory::create(pages::kLanServerSetupView, {{"businessId", qlonglong(businessId_)}}),
                            [self](const QVariant&) { if (self) self->loadConfig(); });
}

void LanSettingsView::navigateToClientSetup() {
    QPointer<LanSettingsView> self(this);
    NavigationService::push(this, PageFactory::create(pages::kLanClientSetupView, {{"businessId", qlonglong(businessId_)}}),
                            [self](const QVariant&) { if (self) self->loadConfig(); });
}

// Starts the server on the stored port and reports the outcome in a toast. After a failure the
// redraw asks the manager again and so offers Start once more.
void LanSettingsView::startServer() {
    if (busy_) return;
    const int port = config_ ? config_->serverPort : LanConfig::kDefaultPort;
    busy_ = true;
    redraw();
    QPointer<LanSettingsView> self(this);
    // port is captured so that the error names the port that was tried, even if the configuration
    // has been read again meanwhile.
    LanServerManager::instance().startServer(businessId_, port, [self, port](bool ok) {
        if (!self) return;
        self->busy_ = false;
        self->redraw();
        if (ok) CommunicationServices::showSuccessToast(QStringLiteral("Server started"));
        else
            CommunicationServices::showErrorToast(QStringLiteral("Failed to start server: Failed to start HTTP server on port %1")
                                                      .arg(port));
    });
}

void LanSettingsView::stopServer() {
    if (busy_) return;
    busy_ = true;
    redraw();
    QPointer<LanSettingsView> self(this);
    // busy_ is cleared before the redraw, so the Start button that takes the place of Stop can be
    // clicked at once.
    LanServerManager::instance().stopServer([self] {
        if (!self) return;
        self->busy_ = false;
        self->redraw();
        CommunicationServices::showSuccessToast(QStringLiteral("Server stopped"));
    });
}

// Pings the stored server once, with a modal notice in between, and shows either the server's
// figures or an error toast.
void LanSettingsView::testClientConnection() {
    if (busy_) return;
    // The ping sends the device id along with the address, so both must be present; the card
    // itself checks only the address before it offers the button.
    if (!config_ || !config_->serverAddress || config_->serverAddress->isEmpty() || !config_->deviceId ||
        config_->deviceId->isEmpty()) {
        CommunicationServices::showErrorToast(QStringLiteral("Not connected to any server"));
        return;
    }
    // Expects host or host:port with no scheme in front, as piece 0 is used as the host.
    // "till-1:9000" gives port 9000; "till-1" and "till-1:abc" both fall back to the default port.
    // A non-empty text always splits into at least one piece, so pieces[0] exists.
    const QStringList pieces = config_->serverAddress->split(QLatin1Char(':'));
    int port = LanConfig::kDefaultPort;
    if (pieces.size() >= 2) {
        bool ok = false;
        const int parsed = pieces[1].toInt(&ok, 10);
        if (ok) port = parsed;
    }
    busy_ = true;
    redraw();
    auto* waiting = new QDialog(this);
    waiting->setObjectName(QStringLiteral("testProgress"));
    waiting->setModal(true);
    (new QVBoxLayout(waiting))->addWidget(new QLabel(QStringLiteral("Testing connection..."), waiting));
    // show() returns at once, so the ping below can start; the modal flag still keeps the user off
    // the page until the answer is in.
    waiting->show();
    // Made for a single ping: a child of the view, released by the callback below.
    auto* discovery = new LanDiscoveryClient(nullptr, this);
    QPointer<LanSettingsView> self(this);
    QPointer<QDialog> dialog(waiting);
    discovery->pingServer(pieces[0], *config_->deviceId, port, businessId_,
                          [self, dialog, discovery](const std::optional<nlohmann::ordered_json>& answer) {
        // deleteLater and not delete, because the client may still be running the call that led
        // here.
        discovery->deleteLater();
        // The notice goes in both outcomes and before any message, so it cannot stay in front of
        // the result.
        if (dialog) dialog->deleteLater();
        if (!self) return;
        self->busy_ = false;
        self->redraw();
        // An empty optional means that no usable answer came back; below this point *answer may be
        // read.
        if (!answer) {
            CommunicationServices::showErrorToast(QStringLiteral("Could not reach server"));
            return;
        }
        using lan_settings_view::shown;
        auto* ok = new QDialog(self);
        ok->setObjectName(QStringLiteral("connectionSuccessDialog"));
        ok->setWindowTitle(QStringLiteral("Connection Successful"));
        auto* l = new QVBoxLayout(ok);
        l->addWidget(lan_ui::heading(QStringLiteral("✓ Connection Successful"), ok));
        l->addWidget(new QLabel("Server Status: " + shown(*answer, "status"), ok));
        l->addWidget(new QLabel("Server Port: " + shown(*answer, "port"), ok));
        l->addWidget(new QLabel("Connected Clients: " + shown(*answer, "connected_clients"), ok));
        l->addWidget(new QLabel("Pending Sync Items: " + shown(*answer, "pending_sync_items"), ok));
        l->addWidget(lan_ui::note("Server Time: " + shown(*answer, "timestamp"), ok, 11));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, ok);
        QObject::connect(buttons, &QDialogButtonBox::accepted, ok, &QDialog::accept);
        l->addWidget(buttons);
        // open() does not block and nobody keeps the pointer, so the dialog has to free itself
        // when it is closed.
        ok->setAttribute(Qt::WA_DeleteOnClose);
        ok->open();
    });
}

// Starts no sync in this view; it only opens the progress page for the business.
void LanSettingsView::syncNow() {
    // The count of what waits and the time of the last sync change with the run.
    QPointer<LanSettingsView> self(this);
    NavigationService::push(this, PageFactory::create(pages::kLanSyncProgressView, {{"businessId", qlonglong(businessId_)}}),
                            [self](const QVariant&) { if (self) self->loadConfig(); });
}

}  // namespace app
