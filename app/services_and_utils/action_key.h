#pragma once
// The "Idempotency-Key" of one confirmed money action. The same key goes
// with every resend of the action until the back end has answered it for
// certain (a record made, or a refusal), so a repeat after a lost answer
// never makes a second record; the next action gets a new key.

#include <QString>

namespace app {

class ApiResponse;

class ActionKey {
public:
    // The key of the action under way; a new one when none is.
    QString take();
    const QString& current() const { return key_; }
    // After an answer: one that settles the action (ApiResponse::settled)
    // ends the key; otherwise the key stays for the resend.
    void settle(const ApiResponse& response);
    void clear() { key_.clear(); }
    // A key given from outside (checkout's own for the sale).
    void set(const QString& key) { key_ = key; }

private:
    QString key_;
};

}  // namespace app
