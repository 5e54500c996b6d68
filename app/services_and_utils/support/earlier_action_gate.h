#pragma once
// Holds back a repeatable write that would go out as another action (another
// body or route) while an earlier one's outcome is unknown: that one may have
// been made, so the person is asked first. A machine keeps one gate beside
// its key (a money road's: its subject) and emits its question when pass() holds a send; the screen
// answers with answer().

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <functional>
#include <memory>

namespace app {

class ActionKey;
struct PaymentSubject;

class EarlierActionGate {
public:
    // True (and `send` run) when this body on this route is the action under
    // way or no action is, or the person already chose to send another;
    // false when `send` is held for the person's answer.
    bool pass(const ActionKey& key, const QString& route, const nlohmann::ordered_json& body,
              std::function<void()> send);
    // Yes runs the held send; the earlier action ends only when that send
    // takes the key for its own action, so a send given up on the way (a
    // confirmation cancelled, a page closed) keeps it. The choice lasts
    // while this gate does, until drop(). No drops the held send. Nothing
    // happens when nothing is held.
    void answer(ActionKey& key, bool sendNew);
    // The same for a money action, by what it pays for: the record of
    // unsettled payments holds its key (defined beside that record).
    bool pass(const PaymentSubject& subject, const QString& route, const nlohmann::ordered_json& body,
              std::function<void()> send);
    void answer(const PaymentSubject& subject, bool sendNew);
    bool holding() const { return static_cast<bool>(held_); }
    void drop() {
        held_ = nullptr;
        release_.reset();
    }

private:
    std::function<void()> held_;
    std::shared_ptr<const void> release_;
};

}  // namespace app
