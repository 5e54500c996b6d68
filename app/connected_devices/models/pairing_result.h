#pragma once
// A terminal's view of one pairing outcome, and the businesses it was given.

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

struct PairedBusiness {
    int64_t id = 0;
    QString name = QStringLiteral("Unknown");
};

struct PairingResult {
    bool success = false;
    std::optional<QString> error;
    QString deviceName;
    int64_t terminalUserId = 0;
    QString terminalUserEmail;
    QString accessToken;
    std::optional<QString> signInToken;
    QList<PairedBusiness> businesses;
    QString mode;

    static PairingResult makeSuccess(QString deviceName, int64_t terminalUserId, QString email, QString accessToken,
                                     std::optional<QString> signInToken, QList<PairedBusiness> businesses, QString mode);
    static PairingResult makeError(QString message);

    // One per item; non-objects and unreadable ids give 0 / "Unknown".
    static QList<PairedBusiness> parseBusinesses(const nlohmann::ordered_json& value);
};

}  // namespace app
