/*
 * Keeps a live list of the serving tills that announce themselves on the local network and makes
 * single HTTP calls to one of them. A browse stream delivers events to handleBrowseEvent,
 * handleServiceFound turns a found service into a row of table_, and a repeating sweep removes
 * rows not seen for a while; both end by emitting the whole list. The probe, the registration and
 * the ping use none of that state, so they work without a running discovery. Their results,
 * failures included, come back through callbacks.
 */
#include "lan/client/lan_discovery_client.h"

#include "embedding/channels.h"
#include "embedding/method_channel.h"
#include "lan/client/lan_api_response.h"
#include "lan/models/lan_config_service.h"
#include "lan/server/lan_discovery_server.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/platform_channels.h"
#include "services_and_utils/support/api_response.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QStringDecoder>
#include <QTcpSocket>

namespace app {

namespace lan_discovery_client {

using embedding::EncodableList;
using embedding::EncodableMap;
using embedding::EncodableValue;

void log(const QString& text) { qDebug().noquote() << "LanDiscoveryClient: " + text; }

// Strict UTF-8: nullopt for bytes that are not.
std::optional<QString> bytesToString(const EncodableValue* v, bool* invalid) {
    // A missing, null or differently typed value gives nullopt and leaves the flag alone, so the
    // caller can tell an absent entry from a broken one.
    if (!v || v->isNull()) return std::nullopt;
    QByteArray bytes;
    if (auto b = v->getIf<std::vector<uint8_t>>()) bytes = QByteArray(reinterpret_cast<const char*>(b->data()), qsizetype(b->size()));
    else if (auto s = v->getIf<std::string>()) bytes = QByteArray::fromStdString(*s);
    else return std::nullopt;
    // Stateless makes the decoder report a multi-byte character cut off at the end as an error,
    // instead of waiting for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        *invalid = true;
        return std::nullopt;
    }
    return text;
}

QString textOf(const EncodableValue& map, const char* key) {
    const EncodableValue* v = embedding::mapLookup(map, key);
    if (!v) return {};
    if (auto s = v->getIf<std::string>()) return QString::fromStdString(*s);
    return {};
}

QString errorText(const embedding::Envelope& reply) {
    if (reply.kind == embedding::Envelope::Kind::NotImplemented)
        return QStringLiteral("service discovery is not available on this computer");
    QString text = QString::fromStdString(reply.error.code);
    if (reply.error.message) text += QStringLiteral(": ") + QString::fromStdString(*reply.error.message);
    return text;
}

}  // namespace lan_discovery_client

LanDiscoveryClient::LanDiscoveryClient(embedding::BinaryMessenger* messenger, QObject* parent)
    : QObject(parent), messenger_(messenger) {
    // The timer is only set up here and runs between a start and a stop of discovery. With a sweep
    // every 30 s and a limit of 120 s, a till that falls silent leaves the list roughly two to two
    // and a half minutes after it was last seen.
    sweepTimer_.setInterval(30000);
    connect(&sweepTimer_, &QTimer::timeout, this, &LanDiscoveryClient::sweep);
}

LanDiscoveryClient::~LanDiscoveryClient() = default;

embedding::BinaryMessenger* LanDiscoveryClient::messenger() const {
    return messenger_ ? messenger_ : platformMessenger();
}

QDateTime LanDiscoveryClient::now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }

void LanDiscoveryClient::setSweepInterval(std::chrono::milliseconds interval) {
    sweepTimer_.setInterval(int(interval.count()));
}

QList<LanServerInfo> LanDiscoveryClient::servers() const {
    QList<LanServerInfo> out;
    for (const auto& [key, info] : table_) out.push_back(info);
    return out;
}

void LanDiscoveryClient::emitServers() { emit serversChanged(servers()); }

void LanDiscoveryClient::startDiscovery(Done done) {
    using namespace lan_discovery_client;
    if (discovering_) {
        log(QStringLiteral("Already discovering"));
        if (done) done(std::nullopt);
        return;
    }
    auto* m = messenger();
    if (!m) {
        log(QStringLiteral("Failed to start discovery: no platform channels"));
        if (done) done(QStringLiteral("no platform channels"));
        return;
    }
    // Each run begins with an empty table. Nothing is emitted here, so listeners keep their last
    // list until the first server is found or the first sweep runs.
    table_.clear();
    discovering_ = true;
    browse_ = std::make_unique<embedding::EventStream>(m, embedding::channels::kServiceDiscoveryBrowse);
    // If a callback arrives after this object is destroyed, the guarded pointer is null and the
    // callback does nothing, not even calling done.
    QPointer<LanDiscoveryClient> self(this);
    EncodableMap args{{EncodableValue("type"), EncodableValue(LanDiscoveryServer::kServiceType)}};
    browse_->listen(
        EncodableValue(std::move(args)),
        [self](const embedding::Envelope& event) {
            if (self && event.kind == embedding::Envelope::Kind::Success) self->handleBrowseEvent(event.value);
        },
        {},
        [self, done](const embedding::Envelope& reply) {
            if (!self) return;
            if (reply.kind != embedding::Envelope::Kind::Success) {
                const QString error = errorText(reply);
                log("Failed to start discovery: " + error);
                // A refused listen takes back what the start had set up; otherwise the next start
                // would report that discovery is already running.
                self->discovering_ = false;
                self->sweepTimer_.stop();
                self->browse_.reset();
                if (done) done(error);
                return;
            }
            if (done) done(std::nullopt);
        });
    sweepTimer_.start();
    log(QStringLiteral("Started discovery"));
}

// Stopping keeps the table, so servers() still gives the last list, but the timer no longer ages
// it.
void LanDiscoveryClient::stopDiscovery(Done done) {
    if (!discovering_) {
        lan_discovery_client::log(QStringLiteral("Not discovering"));
        if (done) done(std::nullopt);
        return;
    }
    sweepTimer_.stop();
    if (browse_) browse_->cancel();
    browse_.reset();
    discovering_ = false;
    lan_discovery_client::log(QStringLiteral("Stopped discovery"));
    if (done) done(std::nullopt);
}

// The age is counted in whole seconds and must exceed the limit: a till last seen at 12:00:00 is
// still listed at 12:02:00 and can be removed from 12:02:01 on. Removal keeps the order of the
// remaining rows.
void LanDiscoveryClient::sweep() {
    const QDateTime t = now();
    table_.erase(std::remove_if(table_.begin(), table_.end(),
                                [&](const auto& entry) { return entry.second.lastSeen().secsTo(t) > kStaleSeconds; }),
                 table_.end());
    emitServers();
}

void LanDiscoveryClient::handleBrowseEvent(const embedding::EncodableValue& event) {
    // "lost" is not acted on: a server leaves the list through the sweep.
    if (lan_discovery_client::textOf(event, "event") != QLatin1String("found")) return;
    const embedding::EncodableValue* service = embedding::mapLookup(event, "service");
    if (service) handleServiceFound(*service);
}

// Reads the fields leniently and logs them before any check, so a service that is then turned away
// can still be seen in the log. A service is listed only if it has at least one address and the
// TXT values used here are valid UTF-8.
void LanDiscoveryClient::handleServiceFound(const embedding::EncodableValue& service) {
    using namespace lan_discovery_client;
    const QString name = textOf(service, "name");
    const QString type = textOf(service, "type");
    const QString host = textOf(service, "host");
    const embedding::EncodableValue* portValue = embedding::mapLookup(service, "port");
    const int port = portValue && portValue->isInteger() ? int(portValue->longValue()) : 8080;
    QStringList addresses;
    if (auto list = embedding::mapLookup(service, "addresses"))
        if (auto items = list->getIf<EncodableList>())
            for (const auto& a : *items)
                if (auto s = a.getIf<std::string>()) addresses << QString::fromStdString(*s);
    const embedding::EncodableValue* txt = embedding::mapLookup(service, "txt");
    QStringList txtKeys;
    if (txt)
        if (auto m = txt->getIf<EncodableMap>())
            for (const auto& [k, v] : *m)
                if (auto s = k.getIf<std::string>()) txtKeys << QString::fromStdString(*s);

    log(QStringLiteral("========== SERVICE DISCOVERED =========="));
    log("Name: " + name);
    log("Type: " + type);
    log("Host: " + host);
    log("Port: " + QString::number(port));
    log("Addresses: [" + addresses.join(QStringLiteral(", ")) + "]");
    log("TXT records: [" + txtKeys.join(QStringLiteral(", ")) + "]");
    log(QStringLiteral("========================================"));

    if (addresses.isEmpty()) {
        log(QStringLiteral("WARNING - Service found but addresses list is null or empty"));
        log(QStringLiteral("This is a known issue of the service-discovery plug-in on some systems."));
        log(QStringLiteral("Use manual connection with the server IP address instead."));
        return;
    }
    // One flag is shared by the five lookups below, so a single undecodable value turns the whole
    // service away, while a missing one only leaves its field to a default.
    bool invalid = false;
    auto txtValue = [&](const char* key) {
        return bytesToString(txt ? embedding::mapLookup(*txt, key) : nullptr, &invalid);
    };
    const auto deviceId = txtValue("deviceId");
    const auto businessName = txtValue("businessName");
    const auto businessIdText = txtValue("businessId");
    const auto version = txtValue("version");
    const auto platform = txtValue("platform");
    if (invalid) {
        log("Service " + name + " has TXT values that are not UTF-8; not listed");
        return;
    }
    // The id travels as text: 12 is taken as a number, while 12a or an empty text leaves the id
    // unset and the till is still listed.
    std::optional<int64_t> businessId;
    if (businessIdText) {
        bool ok = false;
        const qlonglong id = businessIdText->toLongLong(&ok);
        if (ok) businessId = id;
    }
    // Of several addresses only the first is used. A missing business name falls back to the
    // service name, and an empty service name is shown as Unknown Server.
    LanServerInfo info(addresses.front(), businessName.value_or(name), deviceId.value_or(QString()),
                       name.isEmpty() ? QStringLiteral("Unknown Server") : name, port, version, businessId, platform);
    info.setLastSeen(now());
    const QString key = info.address() + QLatin1Char(':') + QString::number(info.port());
    // A till seen again replaces its own row in place, which keeps its position and refreshes its
    // data; two servers on one address but different ports are two rows.
    auto it = std::find_if(table_.begin(), table_.end(), [&](const auto& e) { return e.first == key; });
    if (it != table_.end()) it->second = info;
    else table_.emplace_back(key, info);
    emitServers();
    log("Found server: " + info.name() + " at " + info.url());
}

QStringList LanDiscoveryClient::troubleshootingLines(const QString& error, const QString& address, int port) {
    const QString p = QString::number(port);
    return {
        QStringLiteral("========== CONNECTION FAILED =========="),
        "Socket error - " + error,
        "Address: " + address,
        "Port: " + p,
        QString(),
        QStringLiteral("TROUBLESHOOTING:"),
        QStringLiteral("1. On SERVER PC, open a terminal and allow the port through the firewall:"),
        "   sudo ufw allow " + p + "/tcp comment 'Korvo LAN Server'   (or: sudo firewall-cmd --add-port=" + p +
            "/tcp --permanent && sudo firewall-cmd --reload)",
        "2. On SERVER PC, check that the server runs: open http://127.0.0.1:" + p + "/health in a browser",
        QStringLiteral("3. Check if both PCs are on the same network (same WiFi/router)"),
        "4. Try pinging " + address + " from this PC",
        QStringLiteral("========================================"),
    };
}

// Sends one bare HTTP request over a TCP socket and judges only the first line of the answer. A
// complete line, a socket error or a time-out ends the probe, whichever comes first, and done is
// called once.
void LanDiscoveryClient::testConnection(const QString& address, int port, std::function<void(bool)> done) {
    using namespace lan_discovery_client;
    auto* socket = new QTcpSocket(this);
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    auto buffer = std::make_shared<QByteArray>();
    // The flag is shared because finish is copied into three handlers; each copy must see that
    // another has already ended the probe, or done could run twice.
    auto finished = std::make_shared<bool>(false);
    auto finish = [socket, done, finished](bool ok) {
        if (*finished) return;
        *finished = true;
        socket->abort();
        // Deletion is put off because finish runs inside a signal of this socket or of its child
        // timer. The timer goes with its parent.
        socket->deleteLater();
        if (done) done(ok);
    };
    QObject::connect(timer, &QTimer::timeout, socket, [socket, finish] {
        log(QString("Timeout - ") + (socket->state() == QAbstractSocket::ConnectedState ? "Response timeout"
                                                                                         : "Connection timeout"));
        finish(false);
    });
    QObject::connect(socket, &QTcpSocket::connected, socket, [socket, timer, address, port] {
        timer->start();  // the answer gets its own time
        socket->write(QStringLiteral("GET /health HTTP/1.1\r\nHost: %1:%2\r\nConnection: close\r\n\r\n")
                          .arg(address)
                          .arg(port)
                          .toLatin1());
    });
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer, finish] {
        // The answer may arrive in pieces, so bytes are collected until the first line break.
        // HTTP/1.1 200 OK then splits at the blanks into three parts and the second is compared;
        // 204 or a line with a single part counts as a failure.
        buffer->append(socket->readAll());
        const auto end = buffer->indexOf("\r\n");
        if (end < 0) return;
        const QList<QByteArray> parts = buffer->left(end).split(' ');
        finish(parts.size() >= 2 && parts[1] == "200");
    });
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket, [socket, finish, address, port](QAbstractSocket::SocketError) {
        for (const QString& line : troubleshootingLines(socket->errorString(), address, port)) log(line);
        finish(false);
    });
    // Started before connecting, so that the connection phase is limited too. With the default
    // 5000 ms a probe can take up to 5 s to connect and another 5 s until the first line is
    // complete.
    timer->start(int(timeout_.count()));
    socket->connectToHost(address, quint16(port));
}

void LanDiscoveryClient::registerWithServer(const QString& address, const QString& deviceId,
                                            const QString& deviceName, int port, const QString& pairingCode,
                                            std::optional<int64_t> expectedBusinessId,
                                            std::function<void(const LanRegistration&)> done) {
    using namespace lan_discovery_client;
    if (!network_) network_ = new QNetworkAccessManager(this);
    QNetworkRequest request(QUrl(QStringLiteral("http://%1:%2/api/v1/lan/connect").arg(address).arg(port)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json; charset=utf-8"));
    request.setTransferTimeout(int(timeout_.count()));
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["device_id"] = deviceId.toStdString();
    body["device_name"] = deviceName.toStdString();
    body["platform"] = "windows";
    body["pairing_code"] = pairingCode.toStdString();
    QNetworkReply* reply = network_->post(request, QByteArray::fromStdString(body.dump()));
    QObject::connect(reply, &QNetworkReply::finished, this, [reply, done, expectedBusinessId] {
        reply->deleteLater();
        LanRegistration result;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // No HTTP status means that no answer came, for example when the connection was refused or
        // timed out. statusCode stays empty, which tells this case from a refusal by the server.
        if (!status.isValid()) {
            result.message = reply->errorString();
            log("Registration failed: " + result.message);
            if (done) done(result);
            return;
        }
        result.statusCode = status.toInt();
        if (!ApiResponse::successStatus(*result.statusCode)) {
            // The server's own reason ("Invalid or expired pairing code"...).
            result.message = LanApiResponse::parse(*result.statusCode, reply->readAll()).error.value_or(QString());
            log("Registration failed with status " + QString::number(*result.statusCode) + ": " + result.message);
            if (done) done(result);
            return;
        }
        const auto json = nlohmann::ordered_json::parse(reply->readAll().toStdString(), nullptr, false);
        if (json.is_discarded() || !json.is_object()) {
            result.message = QStringLiteral("the answer is not a JSON object");
            log("Registration failed: " + result.message);
            if (done) done(result);
            return;
        }
        result.businessId = lenient::optIntAt(json, "business_id");
        result.message = lenient::textAt(json, "message");
        // Two optionals are compared, so with 7 expected a server that names 7 passes, while one
        // that names 8 or no business at all is refused. Without an expected id this check is
        // skipped. The return comes before the token is read, so a refused result carries none.
        if (expectedBusinessId && result.businessId != expectedBusinessId) {
            result.otherBusiness = true;
            log(QStringLiteral("Registration refused: the server serves another business"));
            if (done) done(result);
            return;
        }
        result.accessToken = lenient::optTextAt(json, "access_token");
        // A success status is not enough: without a non-empty token ok stays false.
        result.ok = bool(result.accessToken) && !result.accessToken->isEmpty();
        log("Registered with server - " + result.message);
        if (done) done(result);
    });
}

// Every failure ends as nullopt without a reason; where a reason is known, it goes to the log
// only.
void LanDiscoveryClient::pingServer(const QString& address, const QString& deviceId, int port,
                                    std::optional<int64_t> businessId,
                                    std::function<void(const std::optional<nlohmann::ordered_json>&)> done) {
    using namespace lan_discovery_client;
    if (!network_) network_ = new QNetworkAccessManager(this);
    QNetworkRequest request(QUrl(QStringLiteral("http://%1:%2/api/v1/lan/status").arg(address).arg(port)));
    request.setRawHeader("X-Device-ID", deviceId.toUtf8());
    // The token is looked up in the business's configuration at each ping rather than kept here.
    // Without a business or a stored token the request goes out without the X-LAN-Auth header.
    if (businessId) {
        const auto token = LanConfigService::instance().getConfig(*businessId).serverPassword;
        if (token && !token->isEmpty()) request.setRawHeader("X-LAN-Auth", token->toUtf8());
    }
    request.setTransferTimeout(int(timeout_.count()));
    QNetworkReply* reply = network_->get(request);
    QObject::connect(reply, &QNetworkReply::finished, this, [reply, done] {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) {
            log("Ping failed: " + reply->errorString());
            if (done) done(std::nullopt);
            return;
        }
        if (!ApiResponse::successStatus(status.toInt())) {
            if (done) done(std::nullopt);
            return;
        }
        auto json = nlohmann::ordered_json::parse(reply->readAll().toStdString(), nullptr, false);
        if (json.is_discarded() || !json.is_object()) {
            log(QStringLiteral("Ping failed: the answer is not a JSON object"));
            if (done) done(std::nullopt);
            return;
        }
        if (done) done(json);
    });
}

}  // namespace app
