#pragma once
// Pairing of desk terminals through the cloud document "device_pairings"/
// device id, and the back end's connected-devices calls.
//
// The approval carries the terminal account's sign-in, so the terminal adds
// a one-time public key ("public_key") to its pairing code; a manager seals
// the credentials to it ("sealed_credentials"). Plain "credentials" from a
// manager that does not seal are still accepted.

#include "connected_devices/models/connected_device.h"
#include "connected_devices/models/pairing_result.h"
#include "connected_devices/services/pairing_seal.h"
#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/cloud/cloud_reply.h"

#include <nlohmann/json_fwd.hpp>

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace app {

class ApiResponse;

class CloudDocuments;

class DevicePairingService {
public:
    using Json = nlohmann::ordered_json;
    using ErrorDone = std::function<void(const QString& error)>;  // empty on success

    static DevicePairingService& instance();
    static QString documentPath(const QString& deviceId);

    // The store (the application's one when none) and the watch's poll.
    void setDocuments(CloudDocuments* documents) { documents_ = documents; }
    void setWatchIntervalMs(int ms) { watchIntervalMs_ = ms; }

    // ---- terminal ----
    // Replaces the document with a pending request; the code's text, or the error.
    void createPairingRequest(const QString& mode, std::function<void(std::optional<QString> text, QString error)> done);
    // Each update: none (nothing to act on) or a result; a watch failure or an
    // unreadable document goes to onError.
    [[nodiscard]] std::unique_ptr<CloudSubscription> listenForPairingApproval(
        const QString& deviceId, std::function<void(const std::optional<PairingResult>&)> onUpdate,
        std::function<void(const QString& error)> onError);
    void cancelPairingRequest(const QString& deviceId, ErrorDone done = {});
    // false only for a 401 (disconnected); never signs anybody out.
    void sendHeartbeat(const QString& deviceUuid, std::function<void(bool)> done);
    // The heartbeat's status code sent with a token not yet stored.
    void checkTerminalToken(const QString& deviceUuid, const QString& token, std::function<void(const ApiResponse&)> done);
    // One update of the document mapped (error set for an unreadable one).
    std::optional<PairingResult> mapUpdate(const QString& deviceId, const Json& document, QString* error) const;

    // ---- manager ----
    // {"type", "device_id", "platform", "mode"} and "public_key" when the
    // code has one; none for anything else.
    static std::optional<Json> parsePairingQR(const QString& scanned);
    // Makes the terminal's account: sent under `key`, which belongs to
    // `context` (the confirming screen), so a resend after a lost answer
    // gets the same account.
    void pairDevice(const std::vector<int64_t>& businessIds, const QString& deviceName, const QString& deviceUuid,
                    const QString& mode, int64_t pairedByUserId, const QString& platform, ActionKey& key,
                    QObject* context, ApiService::Callback done);
    // Merges the approval into the terminal's existing document, its
    // credentials sealed when a public key is given. Error "not-found" when
    // the document is gone (nothing written).
    void writeApproval(const QString& deviceId, const QString& deviceName, const Json& credentials,
                       const std::optional<QString>& publicKey, ErrorDone done);
    // None and the error when the answer was refused (any status but 2xx)
    // or unreadable; an empty 2xx answer is an empty list.
    void getDevicesForBusiness(int64_t businessId,
                               std::function<void(const QList<ConnectedDevice>& devices, const QString& error)> done);
    void disconnectDevice(int64_t id, ApiService::Callback done);

private:
    DevicePairingService() = default;
    CloudDocuments* documents() const;

    CloudDocuments* documents_ = nullptr;
    int watchIntervalMs_ = 0;
    // One key pair per device's open request, in memory only.
    QHash<QString, std::shared_ptr<PairingKeyPair>> keys_;
};

}  // namespace app
