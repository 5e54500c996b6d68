/*
 * Counts marks per key and per payment, so two marks on one key keep it listed until both have
 * ended.
 */
#include "services_and_utils/support/requests_in_flight.h"

namespace app {

RequestsInFlight& RequestsInFlight::instance() {
    static RequestsInFlight* one = new RequestsInFlight;
    return *one;
}

std::shared_ptr<RequestsInFlight::Mark> RequestsInFlight::send(const QString& key) {
    auto mark = std::make_shared<Mark>();
    if (key.isEmpty()) {
        // Nothing was counted for an empty key, so the mark starts out ended and its destructor
        // takes nothing off.
        mark->ended_ = true;
        return mark;
    }
    mark->key_ = key;
    ++instance().keys_[key];
    Q_EMIT instance().changed();
    return mark;
}

std::shared_ptr<RequestsInFlight::Mark> RequestsInFlight::follow(int64_t paymentId) {
    auto mark = std::make_shared<Mark>();
    mark->payment_ = paymentId;
    ++instance().payments_[paymentId];
    Q_EMIT instance().changed();
    return mark;
}

void RequestsInFlight::Mark::end() {
    if (ended_) return;
    // Set before changed() goes out, so ending the mark again, from a slot or the destructor,
    // cannot count down twice.
    ended_ = true;
    RequestsInFlight& all = instance();
    if (payment_) {
        if (--all.payments_[*payment_] <= 0) all.payments_.remove(*payment_);
    } else if (--all.keys_[key_] <= 0) {
        all.keys_.remove(key_);
    }
    Q_EMIT all.changed();
}

}  // namespace app
