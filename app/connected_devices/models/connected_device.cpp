/*
 * Converts a connected device between JSON and ConnectedDevice. Reading is strict about texts and
 * the active flag, where a wrong kind fails the whole device, but lenient about ids, which may
 * come as numbers or strings, flat or inside nested objects. Writing uses the flat keys alone,
 * which reading tries first, so a written device can be read back.
 */
#include "connected_device.h"

#include <nlohmann/json.hpp>

#include <QDateTime>

namespace app {

namespace connected_device_cpp {

using Json = nlohmann::ordered_json;

// A missing key gives a shared null, so callers treat missing and null alike. The reference
// otherwise points into the object passed in and must not outlive it.
const Json& field(const Json& o, const char* key) {
    static const Json none;
    auto it = o.find(key);
    return it == o.end() ? none : *it;
}

// Takes 42 and "42" alike. Anything else is tried as its JSON text, so 42.5 or true gives nullopt,
// not a rounded or converted number.
std::optional<int64_t> integerOf(const Json& v) {
    if (v.is_null()) return std::nullopt;
    if (v.is_number_integer()) return v.get<int64_t>();
    bool ok = false;
    const QString text = v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
    const qlonglong n = text.toLongLong(&ok);
    return ok ? std::optional<int64_t>(n) : std::nullopt;
}

// A text of the object; a value of another kind is a failure.
bool textField(const Json& o, const char* key, std::optional<QString>& out, QString* why) {
    const Json& v = field(o, key);
    // Null succeeds and leaves `out` untouched, so the caller can still apply a default or try
    // another key.
    if (v.is_null()) return true;
    if (!v.is_string()) {
        if (why) *why = QStringLiteral("%1 is not a text").arg(QLatin1String(key));
        return false;
    }
    out = QString::fromStdString(v.get<std::string>());
    return true;
}

std::vector<int64_t> idList(const Json& list) {
    std::vector<int64_t> ids;
    // An unreadable entry becomes 0 and keeps its position: ["5", null, 7] gives 5, 0, 7.
    for (const Json& item : list) ids.push_back(integerOf(item).value_or(0));
    return ids;
}

// An unset value is written as null, so its key stays in the object.
Json opt(const std::optional<int64_t>& v) { return v ? Json(*v) : Json(); }
Json opt(const std::optional<QString>& v) { return v ? Json(v->toStdString()) : Json(); }

}  // namespace connected_device_cpp

std::optional<ConnectedDevice> ConnectedDevice::fromJson(const nlohmann::ordered_json& json, QString* why) {
    using namespace connected_device_cpp;
    if (!json.is_object()) {
        if (why) *why = QStringLiteral("a device is not an object");
        return std::nullopt;
    }
    ConnectedDevice d;
    d.id = integerOf(field(json, "id"));
    std::optional<QString> uuid, name, platform, mode, email, pairedByName, status, lastSeen, pairedAt, created;
    // Stops at the first text of a wrong kind, and `why` names it: a platform of 5 gives "platform
    // is not a text".
    if (!textField(json, "device_uuid", uuid, why) || !textField(json, "device_name", name, why) ||
        !textField(json, "platform", platform, why) || !textField(json, "mode", mode, why) ||
        !textField(json, "status", status, why) || !textField(json, "last_seen_at", lastSeen, why) ||
        !textField(json, "paired_at", pairedAt, why) || !textField(json, "created_at", created, why))
        return std::nullopt;
    d.deviceUuid = uuid.value_or(QString());
    // A missing text leaves the default the member was constructed with.
    if (name) d.deviceName = *name;
    if (platform) d.platform = *platform;
    if (mode) d.mode = *mode;
    if (status) d.status = *status;
    d.lastSeenAt = lastSeen;
    d.pairedAt = pairedAt;
    // Without a creation time the moment of reading is used, so reading the same record twice
    // gives different values.
    d.createdAt = created ? *created : QDateTime::currentDateTime().toString(Qt::ISODateWithMs);

    const Json& terminalUser = field(json, "terminal_user");
    d.terminalUserId = integerOf(field(json, "terminal_user_id"));
    // The nested user is asked when the flat id is missing or unreadable: a null terminal_user_id
    // beside a terminal_user with id 9 gives 9. The e-mail and the pairing user below follow the
    // same order.
    if (!d.terminalUserId && terminalUser.is_object()) d.terminalUserId = integerOf(field(terminalUser, "id"));
    if (!textField(json, "terminal_user_email", email, why)) return std::nullopt;
    if (!email && terminalUser.is_object() && !textField(terminalUser, "email", email, why)) return std::nullopt;
    d.terminalUserEmail = email;

    const Json& pairedBy = field(json, "paired_by");
    d.pairedByUserId = integerOf(field(json, "paired_by_user_id"));
    if (!d.pairedByUserId && pairedBy.is_object()) d.pairedByUserId = integerOf(field(pairedBy, "id"));
    if (!textField(json, "paired_by_user_name", pairedByName, why)) return std::nullopt;
    if (!pairedByName && pairedBy.is_object() && !textField(pairedBy, "name", pairedByName, why)) return std::nullopt;
    d.pairedByUserName = pairedByName;

    const Json& ids = field(json, "business_ids");
    if (ids.is_array()) d.businessIds = idList(ids);
    else if (ids.is_string()) {
        // The list may come as JSON inside a string, such as "[1,2]". With exceptions off, bad
        // text gives a discarded value, which is not an array, so the ids stay empty and the
        // device still reads.
        const Json decoded = Json::parse(ids.get<std::string>(), nullptr, false);
        if (decoded.is_array()) d.businessIds = idList(decoded);
    }
    const Json& businesses = field(json, "businesses");
    // Also used when business_ids was an empty list. Entries may be objects or bare ids: [{"id":
    // 3}, "4"] gives 3, 4.
    if (d.businessIds.empty() && businesses.is_array())
        for (const Json& b : businesses)
            d.businessIds.push_back(b.is_object() ? integerOf(field(b, "id")).value_or(0) : integerOf(b).value_or(0));

    const Json& active = field(json, "is_active");
    // Missing or null leaves the flag unset, which is distinct from false; a number such as 1 is
    // refused.
    if (!active.is_null()) {
        if (!active.is_boolean()) {
            if (why) *why = QStringLiteral("is_active is not a truth value");
            return std::nullopt;
        }
        d.activeFlag = active.get<bool>();
    }
    return d;
}

nlohmann::ordered_json ConnectedDevice::toJson() const {
    using namespace connected_device_cpp;
    // Each entry must stay a pair that starts with a string, or the library builds an array
    // instead of an object.
    return Json{{"id", opt(id)},
                {"device_uuid", deviceUuid.toStdString()},
                {"device_name", deviceName.toStdString()},
                {"platform", platform.toStdString()},
                {"mode", mode.toStdString()},
                {"terminal_user_id", opt(terminalUserId)},
                {"terminal_user_email", opt(terminalUserEmail)},
                {"business_ids", businessIds},
                {"paired_by_user_id", opt(pairedByUserId)},
                {"paired_by_user_name", opt(pairedByUserName)},
                {"status", status.toStdString()},
                {"is_active", activeFlag ? Json(*activeFlag) : Json()},
                {"last_seen_at", opt(lastSeenAt)},
                {"paired_at", opt(pairedAt)},
                {"created_at", createdAt.toStdString()}};
}

QString ConnectedDevice::toString() const {
    return QStringLiteral("ConnectedDevice(uuid: %1, name: %2, mode: %3, status: %4)").arg(deviceUuid, deviceName, mode, status);
}

}  // namespace app
