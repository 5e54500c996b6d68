#pragma once
// Who works at a desk terminal right now: the operator signed in with a PIN
// and whether the session is locked. One instance lives at the root. The
// acting operator is the current one only while the session is unlocked.

#include "pos_mode/models/pos_operator.h"

#include <QObject>

#include <optional>

namespace app {

class PosSessionProvider : public QObject {
    Q_OBJECT
public:
    explicit PosSessionProvider(QObject* parent = nullptr);

    const std::optional<PosOperator>& currentOperator() const { return currentOperator_; }
    bool isLocked() const { return isLocked_; }
    bool isLoggedIn() const { return currentOperator_.has_value(); }

    // The operator acts: unlocked.
    void loginWithOperator(const PosOperator& op);
    // Locked; the operator stays.
    void lock();
    // No operator, locked.
    void logout();

Q_SIGNALS:
    void changed();

private:
    std::optional<PosOperator> currentOperator_;
    bool isLocked_ = true;
};

}  // namespace app
