#include "services_and_utils/support/action_key.h"

#include "services_and_utils/support/api_response.h"

#include <QUuid>

namespace app {

QString ActionKey::take() {
    if (key_.isEmpty()) key_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return key_;
}

bool ActionKey::endsTheAction(int code) {
    if (code >= 200 && code < 300) return true;
    return code >= 400 && code < 500 && code != 408 && code != 429;
}

void ActionKey::settle(const ApiResponse& response) {
    if (endsTheAction(response.statusCode())) key_.clear();
}

}  // namespace app
