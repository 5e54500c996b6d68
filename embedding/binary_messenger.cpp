/*
 * Carries bytes between two paired ends by posting queued Qt calls to the receiving object. send()
 * posts deliver() to the peer, which looks up the channel's handler and passes it a reply function
 * built on a shared ReplyOnce; that object posts the answer back to the sender. The handler map
 * has no lock and is read on the receiver's thread, so handlers must be registered on that thread.
 */
#include "binary_messenger.h"

#include <QMetaObject>

#include <atomic>

namespace embedding {
namespace {

// Delivers a reply once, on the sender's thread, and an empty reply when the
// handler dropped it.
class ReplyOnce {
public:
    ReplyOnce(QPointer<BinaryMessenger> to, BinaryMessenger::ReplyHandler h) : to_(std::move(to)), h_(std::move(h)) {}
    ~ReplyOnce() { send({}); }
    void send(ByteBuffer bytes) {
        // The atomic exchange lets one caller through, even when two threads reply together. After
        // a real reply the destructor's empty one stops here.
        if (done_.exchange(true)) return;
        if (!h_) return;
        QPointer<BinaryMessenger> to = to_;
        auto h = std::move(h_);
        if (!to) return;
        QMetaObject::invokeMethod(
            to.data(), [to, h = std::move(h), bytes = std::move(bytes)]() { if (to) h(bytes); },
            Qt::QueuedConnection);
    }

private:
    QPointer<BinaryMessenger> to_;
    BinaryMessenger::ReplyHandler h_;
    std::atomic<bool> done_{false};
};

}  // namespace

void BinaryMessenger::send(const std::string& channel, ByteBuffer message, ReplyHandler onReply) {
    QPointer<BinaryMessenger> from(this);
    QPointer<BinaryMessenger> to(peer_);
    if (!to) return;
    QMetaObject::invokeMethod(
        to.data(),
        [to, from, channel, message = std::move(message), onReply = std::move(onReply)]() mutable {
            if (to) to->deliver(channel, std::move(message), from, std::move(onReply));
        },
        Qt::QueuedConnection);
}

void BinaryMessenger::deliver(const std::string& channel, ByteBuffer message, QPointer<BinaryMessenger> from,
                              ReplyHandler onReply) {
    auto once = std::make_shared<ReplyOnce>(from, std::move(onReply));
    auto it = handlers_.find(channel);
    if (it == handlers_.end()) return;  // `once` dies here: empty reply
    // The map entry may be erased or replaced during the call, so this copy of the shared pointer
    // owns the running function.
    auto handler = it->second;          // keep it alive even if it unregisters itself
    (*handler)(message, [once](ByteBuffer bytes) { once->send(std::move(bytes)); });
}

// An empty handler unregisters the channel; a second one replaces the first.
void BinaryMessenger::setMessageHandler(const std::string& channel, MessageHandler handler) {
    if (handler)
        handlers_[channel] = std::make_shared<MessageHandler>(std::move(handler));
    else
        handlers_.erase(channel);
}

bool BinaryMessenger::hasMessageHandler(const std::string& channel) const {
    return handlers_.count(channel) > 0;
}

MessengerHub::MessengerHub(QObject* parent)
    : QObject(parent), app_(new BinaryMessenger(this)), native_(new BinaryMessenger(this)) {
    // The ends can be linked only once both exist. Both are children of the hub and go with it.
    app_->peer_ = native_;
    native_->peer_ = app_;
}

}  // namespace embedding
