/*
 * Fills an empty key with a random UUID in take(), and empties it in settle() on a settling
 * answer.
 */
#include "services_and_utils/action_key.h"

#include "services_and_utils/api_response.h"

#include <QUuid>

namespace app {

QString ActionKey::take() {
    if (key_.isEmpty()) key_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return key_;
}

void ActionKey::settle(const ApiResponse& response) {
    if (response.settled()) key_.clear();
}

}  // namespace app
