#include "pos_session_provider.h"

namespace app {

PosSessionProvider::PosSessionProvider(QObject* parent) : QObject(parent) {}

void PosSessionProvider::loginWithOperator(const PosOperator& op) {
    currentOperator_ = op;
    isLocked_ = false;
    Q_EMIT changed();
}

void PosSessionProvider::lock() {
    isLocked_ = true;
    Q_EMIT changed();
}

void PosSessionProvider::logout() {
    currentOperator_.reset();
    isLocked_ = true;
    Q_EMIT changed();
}

}  // namespace app
