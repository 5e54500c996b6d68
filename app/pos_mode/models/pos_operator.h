#pragma once
// A till operator: a name, a role and a PIN hash, without an account of its
// own; the terminal stays signed in while operators take turns.

#include <nlohmann/json_fwd.hpp>

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace app {

class PosOperator {
public:
    std::optional<int64_t> id;        // local row id
    std::optional<int64_t> serverId;  // none: never reached the back end
    int64_t businessId = 0;
    QString operatorName = QStringLiteral("Unknown");
    QString loginPinHash;
    QString roleSlug = QStringLiteral("sales");  // compared without regard to case
    QStringList permissions;
    std::optional<QString> profileImage;
    bool isActive = true;
    QString createdAt;  // local ISO 8601
    std::optional<QString> syncedAt;

    // SHA-256 of name + ":" + pin (UTF-8), 64 lower-case hex characters.
    static QString hashPin(const QString& pin, const QString& operatorName);
    bool verifyPin(const QString& pin) const;
    bool isManager() const;
    bool hasPermission(const QString& permission) const;

    // A local pos_operators row; unreadable values take their fallbacks.
    static PosOperator fromJson(const nlohmann::ordered_json& row);
    // An operator object of the back end.
    static PosOperator fromServerJson(const nlohmann::ordered_json& json);
    // The local row: permissions as "permissions_json" text, is_active 1/0.
    nlohmann::ordered_json toJson() const;
    PosOperator copyWith(std::optional<int64_t> id, std::optional<int64_t> serverId,
                         std::optional<QString> syncedAt) const;
    QString toString() const;
};

}  // namespace app

Q_DECLARE_METATYPE(app::PosOperator)
