/*
 * Runs a send at once or holds it, one at a time, until answer() decides.
 */
#include "services_and_utils/support/earlier_action_gate.h"

#include "services_and_utils/support/action_key.h"

#include <nlohmann/json.hpp>

namespace app {

bool EarlierActionGate::pass(const ActionKey& key, const QString& route, const nlohmann::ordered_json& body,
                             std::function<void()> send) {
    if (key.pendingWithOther(route, body)) {
        held_ = std::move(send);
        return false;
    }
    held_ = nullptr;
    send();
    return true;
}

void EarlierActionGate::answer(ActionKey& key, bool sendNew) {
    // Emptied before the send runs, so a pass() made from inside it can hold a new send without
    // losing it.
    auto send = std::move(held_);
    held_ = nullptr;
    if (!send || !sendNew) return;
    release_ = key.release();
    send();
}

}  // namespace app
