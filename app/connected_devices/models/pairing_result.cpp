#include "pairing_result.h"

#include <nlohmann/json.hpp>

namespace app {

PairingResult PairingResult::makeSuccess(QString deviceName, int64_t terminalUserId, QString email, QString accessToken,
                                         std::optional<QString> signInToken, QList<PairedBusiness> businesses,
                                         QString mode) {
    PairingResult r;
    r.success = true;
    r.deviceName = std::move(deviceName);
    r.terminalUserId = terminalUserId;
    r.terminalUserEmail = std::move(email);
    r.accessToken = std::move(accessToken);
    r.signInToken = std::move(signInToken);
    r.businesses = std::move(businesses);
    r.mode = std::move(mode);
    return r;
}

PairingResult PairingResult::makeError(QString message) {
    PairingResult r;
    r.error = std::move(message);
    return r;
}

QList<PairedBusiness> PairingResult::parseBusinesses(const nlohmann::ordered_json& value) {
    QList<PairedBusiness> out;
    if (!value.is_array()) return out;
    for (const auto& item : value) {
        PairedBusiness b;
        if (item.is_object()) {
            if (auto id = item.find("id"); id != item.end()) {
                bool ok = false;
                const QString text = id->is_string() ? QString::fromStdString(id->get<std::string>())
                                                     : QString::fromStdString(id->dump());
                const qlonglong n = text.toLongLong(&ok);
                b.id = ok ? n : 0;
            }
            if (auto name = item.find("name"); name != item.end() && name->is_string())
                b.name = QString::fromStdString(name->get<std::string>());
        }
        out.append(b);
    }
    return out;
}

}  // namespace app
