/*
 * Converts the desk configuration between its database row and a typed value. Reading replaces
 * unreadable values with fallbacks instead of failing, and writing uses the same column names, so
 * a written row reads back alike. Updates go through copies that carry a new update time.
 */
#include "desktop_config.h"

#include "services_and_utils/support/lenient_json.h"

#include <nlohmann/json.hpp>

#include <QDateTime>

namespace app {

namespace desktop_config_cpp {

using Json = nlohmann::ordered_json;

// The value's text read as a whole integer; none otherwise.
std::optional<int64_t> integerOf(const Json& v) {
    if (v.is_null()) return std::nullopt;
    if (v.is_number_integer()) return v.get<int64_t>();
    bool ok = false;
    // Values that are not strings are judged by their JSON text: " 42 " gives 42, while 4.5, 600.0
    // and true give none.
    const QString text = v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<int64_t>(n) : std::nullopt;
}

Json optionalJson(const std::optional<int64_t>& v) { return v ? Json(*v) : Json(); }

}  // namespace desktop_config_cpp

DesktopConfig DesktopConfig::fromRow(const nlohmann::ordered_json& row) {
    using namespace desktop_config_cpp;
    DesktopConfig c;
    c.id = integerOf(lenient::at(row, "id"));
    const Json& mode = lenient::at(row, "desktop_mode");
    // A value that is not text ends in the same fallback as an unknown name.
    c.mode = mode.is_string() ? desktopModeFromName(QString::fromStdString(mode.get<std::string>()))
                              : DesktopMode::notConfigured;
    c.posManagerUserId = integerOf(lenient::at(row, "pos_manager_user_id"));
    c.posBusinessId = integerOf(lenient::at(row, "pos_business_id"));
    // The default replaces only a missing or unreadable value: "300" gives 300, "5 min" gives 600,
    // and a stored 0 stays 0.
    c.autoLockTimeoutSeconds = int(integerOf(lenient::at(row, "auto_lock_timeout_seconds")).value_or(kDefaultAutoLockSeconds));
    const auto created = lenient::optTextAt(row, "created_at");
    // A row without a creation time takes the moment of reading, so createdAt is filled either
    // way; updatedAt may stay none.
    c.createdAt = created ? *created : QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    c.updatedAt = lenient::optTextAt(row, "updated_at");
    return c;
}

nlohmann::ordered_json DesktopConfig::toRow() const {
    using namespace desktop_config_cpp;
    // Each inner pair starts with a string, which is what makes the library build an object here
    // rather than an array.
    return Json{{"id", optionalJson(id)},
                {"desktop_mode", desktopModeName(mode).toStdString()},
                {"pos_manager_user_id", optionalJson(posManagerUserId)},
                {"pos_business_id", optionalJson(posBusinessId)},
                {"auto_lock_timeout_seconds", autoLockTimeoutSeconds},
                {"created_at", createdAt.toStdString()},
                {"updated_at", updatedAt ? Json(updatedAt->toStdString()) : Json()}};
}

DesktopConfig DesktopConfig::copyWith(const QString& updated, const Changes& changes) const {
    // An empty change means keep, so this cannot clear a field: changing only the mode leaves
    // business 7 at 7. Clearing takes a newly built config.
    DesktopConfig c = *this;
    if (changes.mode) c.mode = *changes.mode;
    if (changes.posManagerUserId) c.posManagerUserId = changes.posManagerUserId;
    if (changes.posBusinessId) c.posBusinessId = changes.posBusinessId;
    if (changes.autoLockTimeoutSeconds) c.autoLockTimeoutSeconds = *changes.autoLockTimeoutSeconds;
    c.updatedAt = updated;
    return c;
}

QString DesktopConfig::toString() const {
    return QStringLiteral("DesktopConfig(mode: %1, posBusinessId: %2, autoLock: %3s)")
        .arg(desktopModeDebugText(mode), posBusinessId ? QString::number(*posBusinessId) : QStringLiteral("null"))
        .arg(autoLockTimeoutSeconds);
}

}  // namespace app
