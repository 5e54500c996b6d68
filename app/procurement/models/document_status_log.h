#pragma once
// One entry of a procurement document's status history, as the timeline
// shows it. Entries are only read, never written.

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class DocumentStatusLog {
public:
    std::optional<int64_t> id;
    std::optional<QString> eventType;
    std::optional<QString> toStatus;
    std::optional<QString> title;
    std::optional<QString> description;
    std::shared_ptr<const nlohmann::ordered_json> creator;
    std::optional<QDateTime> createdAt;

    // The text form of the creator's "name"; "System" without one.
    QString createdByName() const;

    // nullopt (with the reason) when a text key holds another kind.
    static std::optional<DocumentStatusLog> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
};

}  // namespace app
