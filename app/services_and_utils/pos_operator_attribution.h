#pragma once
// The acting desk operator, and the request parameter "pos_operator_id" that
// stamps sales, expenses and stock records with it.

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class PosSessionProvider;

class PosOperatorAttribution {
public:
    bool isInPosMode = false;  // an operator is logged in and the session unlocked
    std::optional<int64_t> operatorServerId;
    std::optional<QString> operatorName;

    static PosOperatorAttribution fromContext(const PosSessionProvider* session);
    // {"pos_operator_id": id} in desk mode with a known server id; else {}.
    // Callers merge the entries into the body they are about to send.
    nlohmann::ordered_json toApiParams() const;
    QString toString() const;
};

}  // namespace app
