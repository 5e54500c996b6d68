/*
 * Copies the acting desk operator out of the session once, so a later lock or change of operator
 * does not alter an attribution already taken.
 */
#include "pos_operator_attribution.h"

#include "pos_mode/providers/pos_session_provider.h"

#include <nlohmann/json.hpp>

namespace app {

PosOperatorAttribution PosOperatorAttribution::fromContext(const PosSessionProvider* session) {
    PosOperatorAttribution a;
    // A locked session counts like none: the fields keep their defaults, and toApiParams() then
    // gives {}.
    if (session && session->currentOperator() && !session->isLocked()) {
        a.isInPosMode = true;
        a.operatorServerId = session->currentOperator()->serverId;
        a.operatorName = session->currentOperator()->operatorName;
    }
    return a;
}

nlohmann::ordered_json PosOperatorAttribution::toApiParams() const {
    // Starts as an object because a default-made json is null, which callers could not merge as
    // entries.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    if (isInPosMode && operatorServerId) params["pos_operator_id"] = *operatorServerId;
    return params;
}

QString PosOperatorAttribution::toString() const {
    return QStringLiteral("PosOperatorAttribution(isInPosMode: %1, operatorServerId: %2, operatorName: %3)")
        .arg(isInPosMode ? QStringLiteral("true") : QStringLiteral("false"),
             operatorServerId ? QString::number(*operatorServerId) : QStringLiteral("null"),
             operatorName.value_or(QStringLiteral("null")));
}

}  // namespace app
