#pragma once
// The one desktop_config row: the desk mode, the business and manager the
// terminal was set up for, and its auto-lock time.

#include "pos_mode/models/desktop_mode.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <optional>

namespace app {

// What DesktopConfig::copyWith replaces; outside the class so that its
// members' defaults are known where copyWith's default argument needs them.
struct DesktopConfigChanges {
    std::optional<DesktopMode> mode{};
    std::optional<int64_t> posManagerUserId{};
    std::optional<int64_t> posBusinessId{};
    std::optional<int> autoLockTimeoutSeconds{};
};

struct DesktopConfig {
    static constexpr int kDefaultAutoLockSeconds = 600;

    std::optional<int64_t> id;
    DesktopMode mode = DesktopMode::notConfigured;
    std::optional<int64_t> posManagerUserId;
    std::optional<int64_t> posBusinessId;
    int autoLockTimeoutSeconds = kDefaultAutoLockSeconds;
    QString createdAt;
    std::optional<QString> updatedAt;

    // Lenient: unreadable ids are none, an unreadable auto-lock time is 600,
    // an unknown mode is notConfigured.
    static DesktopConfig fromRow(const nlohmann::ordered_json& row);
    // All seven columns; absent values as null.
    nlohmann::ordered_json toRow() const;

    using Changes = DesktopConfigChanges;
    // Keeps id and createdAt; given values replace, the others stay.
    DesktopConfig copyWith(const QString& updatedAt, const Changes& changes = {}) const;

    QString toString() const;
};

}  // namespace app
