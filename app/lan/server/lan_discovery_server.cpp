/*
 * Publishes and withdraws one service registration through the service-discovery channel. Both
 * requests are answered later in a callback, and the handle from a successful register is kept
 * because unregister needs it. starting_ covers the wait for the register reply and broadcasting_
 * the time after its success, so a second start in either state sends nothing. done receives no
 * value on success or the failure text, as long as this object still exists when the reply comes.
 */
#include "lan/server/lan_discovery_server.h"

#include "embedding/channels.h"
#include "embedding/method_channel.h"
#include "lan/models/lan_config_service.h"
#include "services_and_utils/support/platform_channels.h"

#include <QDebug>
#include <QPointer>

namespace app {

namespace lan_discovery_server {

void log(const QString& text) { qDebug().noquote() << "LanDiscoveryServer: " + text; }

// The values travel as UTF-8 bytes, not as text, so a business name with accents has more bytes
// than characters.
std::vector<uint8_t> stringToBytes(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::vector<uint8_t>(utf8.begin(), utf8.end());
}

QString platformName() { return QStringLiteral("desktop"); }

// For replies other than success. A code "denied" with the message "no access" gives "denied: no
// access"; without a message the code stands alone.
QString errorText(const embedding::Envelope& reply) {
    if (reply.kind == embedding::Envelope::Kind::NotImplemented)
        return QStringLiteral("service discovery is not available on this computer");
    QString text = QString::fromStdString(reply.error.code);
    if (reply.error.message) text += QStringLiteral(": ") + QString::fromStdString(*reply.error.message);
    return text;
}

}  // namespace lan_discovery_server

LanDiscoveryServer::LanDiscoveryServer(embedding::BinaryMessenger* messenger, QObject* parent)
    : QObject(parent), messenger_(messenger) {}

// Looked up on each call rather than stored, so the platform messenger need not exist when this
// object is built. The result can be null, which both callers check.
embedding::BinaryMessenger* LanDiscoveryServer::messenger() const {
    return messenger_ ? messenger_ : platformMessenger();
}

void LanDiscoveryServer::startBroadcasting(int64_t businessId, const QString& businessName, int port, Done done) {
    using namespace lan_discovery_server;
    using embedding::EncodableList;
    using embedding::EncodableMap;
    using embedding::EncodableValue;
    // A repeated start is answered without an error and its name and port are not used; to
    // advertise other values, wait for a stop to succeed first.
    if (broadcasting_ || starting_) {
        log(QStringLiteral("Already broadcasting"));
        if (done) done(std::nullopt);
        return;
    }
    auto* m = messenger();
    if (!m) {
        const QString error = QStringLiteral("no platform channels");
        log("Failed to start broadcasting: " + error);
        if (done) done(error);
        return;
    }
    // A missing device id does not prevent broadcasting; the placeholder is sent in its place.
    const QString deviceId =
        LanConfigService::instance().getConfig(businessId).deviceId.value_or(QStringLiteral("unknown_device"));
    // A list of pairs: the TXT values keep their order on the wire.
    EncodableList txt;
    const std::pair<const char*, QString> values[] = {{"deviceId", deviceId},
                                                      {"version", QString::fromLatin1(kVersion)},
                                                      {"businessName", businessName},
                                                      {"businessId", QString::number(businessId)},
                                                      {"platform", platformName()}};
    for (const auto& [key, value] : values) txt.push_back(EncodableList{EncodableValue(key), stringToBytes(value)});
    const QString name = QString::fromLatin1(kInstancePrefix) + businessName;
    EncodableMap args{{EncodableValue("name"), EncodableValue(name.toStdString())},
                      {EncodableValue("type"), EncodableValue(kServiceType)},
                      {EncodableValue("port"), EncodableValue(int64_t(port))},
                      {EncodableValue("txt"), EncodableValue(std::move(txt))}};
    // Set before the call: if the reply came while invokeMethod was still running, setting it
    // afterwards would leave it true and block later starts.
    starting_ = true;
    // Becomes null when this object is deleted, so a late reply touches no members and done is not
    // called.
    QPointer<LanDiscoveryServer> self(this);
    embedding::MethodChannel(m, embedding::channels::kServiceDiscovery)
        .invokeMethod("register", EncodableValue(std::move(args)), [self, done, name, port](const embedding::Envelope& reply) {
            if (!self) return;
            self->starting_ = false;
            if (reply.kind != embedding::Envelope::Kind::Success) {
                const QString error = errorText(reply);
                self->broadcasting_ = false;
                log("Failed to start broadcasting: " + error);
                if (done) done(error);
                return;
            }
            self->handle_ = reply.value.longValue();
            self->broadcasting_ = true;
            log(QStringLiteral("Broadcasting on port %1 as \"%2\"").arg(port).arg(name));
            if (done) done(std::nullopt);
        });
}

void LanDiscoveryServer::stopBroadcasting(Done done) {
    using namespace lan_discovery_server;
    auto* m = messenger();
    // Nothing to withdraw counts as success. The test of handle_ also protects the dereference
    // below.
    if (!broadcasting_ || !handle_ || !m) {
        log(QStringLiteral("Not broadcasting"));
        if (done) done(std::nullopt);
        return;
    }
    QPointer<LanDiscoveryServer> self(this);
    embedding::EncodableMap args{{embedding::EncodableValue("handle"), embedding::EncodableValue(*handle_)}};
    embedding::MethodChannel(m, embedding::channels::kServiceDiscovery)
        .invokeMethod("unregister", embedding::EncodableValue(std::move(args)), [self, done](const embedding::Envelope& reply) {
            if (!self) return;
            // After a failure handle_ and broadcasting_ keep their values, so isBroadcasting stays
            // true and the stop can be tried again with the same handle.
            if (reply.kind != embedding::Envelope::Kind::Success) {
                const QString error = errorText(reply);
                log("Failed to stop broadcasting: " + error);
                if (done) done(error);
                return;
            }
            self->handle_.reset();
            self->broadcasting_ = false;
            log(QStringLiteral("Stopped broadcasting"));
            if (done) done(std::nullopt);
        });
}

}  // namespace app
