#include "device_pairing_service.h"

#include "connected_devices/services/device_identity_service.h"
#include "services_and_utils/cloud/cloud_documents.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include <QUrl>

namespace app {

namespace device_pairing_service_cpp {

using Json = nlohmann::ordered_json;

const Json& field(const Json& o, const char* key) {
    static const Json none;
    if (!o.is_object()) return none;
    auto it = o.find(key);
    return it == o.end() ? none : *it;
}

// A text or absent; another kind is an unreadable update.
bool readText(const Json& o, const char* key, std::optional<QString>& out, QString* error) {
    const Json& v = field(o, key);
    if (v.is_null()) return true;
    if (!v.is_string()) {
        if (error) *error = QStringLiteral("%1 is not a text").arg(QLatin1String(key));
        return false;
    }
    out = QString::fromStdString(v.get<std::string>());
    return true;
}

int64_t integerOrZero(const Json& v) {
    if (v.is_number_integer()) return v.get<int64_t>();
    bool ok = false;
    const qlonglong n = (v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump()))
                            .toLongLong(&ok);
    return ok ? n : 0;
}

}  // namespace device_pairing_service_cpp

DevicePairingService& DevicePairingService::instance() {
    static DevicePairingService service;
    return service;
}

QString DevicePairingService::documentPath(const QString& deviceId) {
    return QStringLiteral("device_pairings/") + deviceId;
}

CloudDocuments* DevicePairingService::documents() const {
    return documents_ ? documents_ : CloudDocuments::instance();
}

void DevicePairingService::createPairingRequest(const QString& mode,
                                                std::function<void(std::optional<QString>, QString)> done) {
    const auto payload = DeviceIdentityService::generatePairingQrData(mode);
    if (!payload.ok()) {
        if (done) done(std::nullopt, payload.error);
        return;
    }
    Json code = payload.value;
    const QString deviceId = QString::fromStdString(code["device_id"].get<std::string>());
    auto keys = std::make_shared<PairingKeyPair>();
    code["public_key"] = keys->publicKeyText().toStdString();
    const Json document{{"status", "pending"},
                        {"platform", code["platform"]},
                        {"mode", mode.toStdString()},
                        {"created_at", CloudDocuments::serverTimestamp()}};
    documents()->set(documentPath(deviceId), document, false,
                     [this, done, keys, deviceId, text = QString::fromStdString(code.dump())](const CloudReply& reply) {
        if (!reply.ok()) {
            if (done) done(std::nullopt, reply.errorMessage());
            return;
        }
        keys_.insert(deviceId, keys);  // an older request's key no longer opens anything
        if (done) done(text, QString());
    });
}

std::optional<PairingResult> DevicePairingService::mapUpdate(const QString& deviceId, const Json& document,
                                                             QString* error) const {
    using namespace device_pairing_service_cpp;
    if (!document.is_object() || !field(document, "exists").is_boolean() || !document["exists"].get<bool>())
        return std::nullopt;
    const Json& data = field(document, "data");
    std::optional<QString> status, deviceName, mode, failure;
    if (!readText(data, "status", status, error) || !readText(data, "device_name", deviceName, error) ||
        !readText(data, "mode", mode, error) || !readText(data, "error", failure, error))
        return std::nullopt;
    if (status == QLatin1String("rejected")) return PairingResult::makeError(failure.value_or(QStringLiteral("Rejected")));
    if (status != QLatin1String("approved")) return std::nullopt;

    Json credentials = field(data, "credentials");
    std::optional<QString> sealed;
    if (!readText(data, "sealed_credentials", sealed, error)) return std::nullopt;
    if (sealed) {
        const auto key = keys_.value(deviceId);
        const auto plain = key ? key->open(*sealed) : std::nullopt;
        credentials = plain ? Json::parse(plain->toStdString(), nullptr, false) : Json();
    }
    if (!credentials.is_object()) return PairingResult::makeError(QStringLiteral("Pairing approved but no credentials"));
    std::optional<QString> token, signIn, email;
    if (!readText(credentials, "access_token", token, error) || !readText(credentials, "sign_in_token", signIn, error) ||
        !readText(credentials, "email", email, error))
        return std::nullopt;
    return PairingResult::makeSuccess(deviceName.value_or(QStringLiteral("Terminal")),
                                      integerOrZero(field(credentials, "user_id")), email.value_or(QString()),
                                      token.value_or(QString()), signIn,
                                      PairingResult::parseBusinesses(field(credentials, "businesses")),
                                      mode.value_or(QStringLiteral("pos")));
}

std::unique_ptr<CloudSubscription> DevicePairingService::listenForPairingApproval(
    const QString& deviceId, std::function<void(const std::optional<PairingResult>&)> onUpdate,
    std::function<void(const QString&)> onError) {
    return documents()->watchDocument(
        documentPath(deviceId),
        [this, deviceId, onUpdate, onError](const CloudReply& reply) {
            if (!reply.ok()) {
                if (onError) onError(reply.errorMessage());
                return;
            }
            QString error;
            const auto result = mapUpdate(deviceId, reply.value(), &error);
            if (!error.isEmpty()) {
                if (onError) onError(error);
                return;
            }
            if (onUpdate) onUpdate(result);
        },
        watchIntervalMs_);
}

void DevicePairingService::cancelPairingRequest(const QString& deviceId, ErrorDone done) {
    keys_.remove(deviceId);
    documents()->remove(documentPath(deviceId), [done](const CloudReply& reply) {
        if (done) done(reply.ok() ? QString() : reply.errorMessage());
    });
}

void DevicePairingService::sendHeartbeat(const QString& deviceUuid, std::function<void(bool)> done) {
    ApiService::PostOptions options;
    options.keepSignInOn401 = true;  // a disconnection unpairs; it never signs out
    ApiService().post(QStringLiteral("connected-devices/heartbeat"), Json{{"device_uuid", deviceUuid.toStdString()}},
                      [done](const ApiResponse& r) {
        if (done) done(r.statusCode() != 401);
    }, options);
}

void DevicePairingService::checkTerminalToken(const QString& deviceUuid, const QString& token,
                                              std::function<void(const ApiResponse&)> done) {
    ApiService::PostOptions options;
    options.bearerToken = token;
    options.keepSignInOn401 = true;
    ApiService().post(QStringLiteral("connected-devices/heartbeat"), Json{{"device_uuid", deviceUuid.toStdString()}},
                      [done](const ApiResponse& r) {
        if (done) done(r);
    }, options);
}

std::optional<nlohmann::ordered_json> DevicePairingService::parsePairingQR(const QString& scanned) {
    const QString text = scanned.trimmed();
    if (!text.startsWith(QLatin1Char('{'))) return std::nullopt;
    const Json code = Json::parse(text.toStdString(), nullptr, false);
    if (!code.is_object()) return std::nullopt;
    auto type = code.find("type");
    if (type == code.end() || !type->is_string() || type->get<std::string>() != "device_pairing") return std::nullopt;
    auto id = code.find("device_id");
    if (id == code.end() || id->is_null()) return std::nullopt;
    Json out = Json::object();
    out["type"] = "device_pairing";
    out["device_id"] = id->is_string() ? id->get<std::string>() : id->dump();
    std::optional<QString> platform, mode, publicKey;
    if (!device_pairing_service_cpp::readText(code, "platform", platform, nullptr) ||
        !device_pairing_service_cpp::readText(code, "mode", mode, nullptr) ||
        !device_pairing_service_cpp::readText(code, "public_key", publicKey, nullptr))
        return std::nullopt;
    out["platform"] = platform.value_or(QStringLiteral("unknown")).toStdString();
    out["mode"] = mode.value_or(QStringLiteral("pos")).toStdString();
    if (publicKey) out["public_key"] = publicKey->toStdString();
    return out;
}

void DevicePairingService::pairDevice(const std::vector<int64_t>& businessIds, const QString& deviceName,
                                      const QString& deviceUuid, const QString& mode, int64_t pairedByUserId,
                                      const QString& platform, ActionKey& key, QObject* context,
                                      ApiService::Callback done) {
    const Json body{{"device_uuid", deviceUuid.toStdString()}, {"platform", platform.toStdString()},
                    {"mode", mode.toStdString()},              {"device_name", deviceName.toStdString()},
                    {"business_ids", businessIds},             {"paired_by_user_id", pairedByUserId}};
    ActionKey::post(context, QStringLiteral("connected-devices/pair"), body, key, std::move(done));
}

void DevicePairingService::writeApproval(const QString& deviceId, const QString& deviceName, const Json& credentials,
                                         const std::optional<QString>& publicKey, ErrorDone done) {
    Json approval{{"status", "approved"},
                  {"device_name", deviceName.toStdString()},
                  {"approved_at", CloudDocuments::serverTimestamp()}};
    if (publicKey) {
        const auto sealed = sealForPairing(QByteArray::fromStdString(credentials.dump()), *publicKey);
        if (!sealed) {
            if (done) done(QStringLiteral("The terminal's key is not readable"));
            return;
        }
        approval["sealed_credentials"] = sealed->toStdString();
    } else {
        approval["credentials"] = credentials;
    }
    // update() refuses a document that no longer exists: a cancelled request
    // gets nothing.
    documents()->update(documentPath(deviceId), approval, [done](const CloudReply& reply) {
        if (done) done(reply.ok() ? QString() : (reply.errorCode() == QLatin1String("not-found") ? QStringLiteral("not-found")
                                                                                              : reply.errorMessage()));
    });
}

void DevicePairingService::getDevicesForBusiness(
    int64_t businessId, std::function<void(const QList<ConnectedDevice>&, const QString&)> done) {
    ApiService().get(QStringLiteral("connected-devices/list?business_id=") + QString::number(businessId),
                     [done](const ApiResponse& r) {
        QList<ConnectedDevice> devices;
        // A refusal is never an empty list: it is said, with the back end's words.
        if (!r.created())
            return done(devices, r.messageToShow(QStringLiteral("The server answered with status %1").arg(r.statusCode())));
        if (r.data().is_null()) return done(devices, QString());
        const Json& body = r.data();
        const Json* list = &body;
        if (body.is_object()) list = &device_pairing_service_cpp::field(body, "data");
        if (!list->is_array()) return done({}, QStringLiteral("The list of devices is not a list"));
        for (const Json& item : *list) {
            QString why;
            auto device = ConnectedDevice::fromJson(item, &why);
            if (!device) return done({}, why);
            // One row per computer: a computer paired again (a desk made a
            // kiosk) is its newest pairing, where its first row stood.
            auto same = std::find_if(devices.begin(), devices.end(), [&](const ConnectedDevice& d) {
                return !device->deviceUuid.isEmpty() && d.deviceUuid == device->deviceUuid;
            });
            if (same == devices.end()) devices.append(*device);
            else if (device->pairedAt.value_or(QString()) >= same->pairedAt.value_or(QString())) *same = *device;
        }
        done(devices, QString());
    });
}

void DevicePairingService::disconnectDevice(int64_t id, ApiService::Callback done) {
    ApiService().del(QStringLiteral("connected-devices/%1/disconnect").arg(id), std::move(done));
}

}  // namespace app
