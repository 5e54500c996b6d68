#pragma once
// Records the back end's id for a provisional one and rewrites the local
// records of the business that still refer to the provisional id.

#include <nlohmann/json.hpp>

#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class DatabaseHelper;

class ProvisionalIdResolver {
public:
    ProvisionalIdResolver(int64_t businessId, DatabaseHelper& db);

    void resolve(const QString& provisionalId, int64_t serverId);
    std::optional<int64_t> getServerId(const QString& provisionalId) const;
    // {"total", "resolved", "unresolved", "by_type": {type: {"resolved", "unresolved"}}}
    nlohmann::ordered_json getResolutionStats() const;

private:
    int64_t businessId_;
    DatabaseHelper& db_;
};

}  // namespace app
