#include "device_identity.h"

#include "services_and_utils/support/lenient_json.h"

#include <nlohmann/json.hpp>

namespace app {

namespace device_identity_cpp {

using Json = nlohmann::ordered_json;

QString textOf(const Json& v) {
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
}

std::optional<int64_t> integerOf(const Json& v) {
    if (v.is_null()) return std::nullopt;
    if (v.is_number_integer()) return v.get<int64_t>();
    bool ok = false;
    const qlonglong n = textOf(v).trimmed().toLongLong(&ok);
    return ok ? std::optional<int64_t>(n) : std::nullopt;
}

// Items of a list: each one's text as an integer, 0 when it is not one.
std::vector<int64_t> idsOf(const Json& list) {
    std::vector<int64_t> ids;
    for (const Json& item : list) ids.push_back(integerOf(item).value_or(0));
    return ids;
}

// A list, a JSON array text, or the stored comma-separated text.
std::vector<int64_t> assignedIds(const Json& v) {
    if (v.is_array()) return idsOf(v);
    if (!v.is_string()) return {};
    const QString text = QString::fromStdString(v.get<std::string>());
    if (text.isEmpty()) return {};
    const Json decoded = Json::parse(text.toStdString(), nullptr, false);
    if (decoded.is_array()) return idsOf(decoded);
    std::vector<int64_t> ids;
    for (const QString& piece : text.split(QLatin1Char(','))) {
        bool ok = false;
        const qlonglong n = piece.trimmed().toLongLong(&ok);
        ids.push_back(ok ? n : 0);
    }
    return ids;
}

}  // namespace device_identity_cpp

DeviceIdentity DeviceIdentity::fromJson(const nlohmann::ordered_json& row) {
    using namespace device_identity_cpp;
    DeviceIdentity d;
    d.id = integerOf(lenient::at(row, "id"));
    d.deviceUuid = lenient::optTextAt(row, "device_uuid").value_or(QString());
    d.deviceName = lenient::optTextAt(row, "device_name");
    d.deviceMode = lenient::optTextAt(row, "device_mode");
    d.terminalUserId = integerOf(lenient::at(row, "terminal_user_id"));
    d.terminalUserEmail = lenient::optTextAt(row, "terminal_user_email");
    d.accessToken = lenient::optTextAt(row, "access_token");
    d.assignedBusinessIds = assignedIds(lenient::at(row, "assigned_business_ids"));
    d.pairedAt = lenient::optTextAt(row, "paired_at");
    // Only the integer 1 or true: the text "1" is not a paired flag.
    const Json& paired = lenient::at(row, "is_paired");
    d.isPaired = (paired.is_boolean() && paired.get<bool>()) || (paired.is_number_integer() && paired.get<int64_t>() == 1);
    return d;
}

QString DeviceIdentity::toString() const {
    return QStringLiteral("DeviceIdentity(uuid: %1, paired: %2, businesses: %3)")
        .arg(deviceUuid, isPaired ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(assignedBusinessIds.size());
}

}  // namespace app
