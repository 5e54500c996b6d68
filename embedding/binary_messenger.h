#pragma once
// Named byte channels between the application and the native plug-ins.
//
// A MessengerHub joins two ends: the application end and the native end. A
// message sent on one end reaches the handler that the other end registered
// for that channel name, always later on the event loop, never inside send().
// The reply travels back the same way. A channel without a handler answers
// with an empty reply, which the method layer reads as "not implemented".

#include "standard_codec.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace embedding {

class MessengerHub;

class BinaryMessenger : public QObject {
    Q_OBJECT
public:
    // May be called from any thread, at most once counts; when a handler lets
    // every copy go without calling it, the sender gets an empty reply.
    using Reply = std::function<void(ByteBuffer)>;
    using ReplyHandler = std::function<void(const ByteBuffer&)>;
    using MessageHandler = std::function<void(const ByteBuffer& message, Reply reply)>;

    void send(const std::string& channel, ByteBuffer message, ReplyHandler onReply = {});
    void setMessageHandler(const std::string& channel, MessageHandler handler);
    bool hasMessageHandler(const std::string& channel) const;

private:
    friend class MessengerHub;
    explicit BinaryMessenger(QObject* parent) : QObject(parent) {}
    void deliver(const std::string& channel, ByteBuffer message, QPointer<BinaryMessenger> from, ReplyHandler onReply);

    BinaryMessenger* peer_ = nullptr;
    std::unordered_map<std::string, std::shared_ptr<MessageHandler>> handlers_;
};

class MessengerHub : public QObject {
    Q_OBJECT
public:
    explicit MessengerHub(QObject* parent = nullptr);
    BinaryMessenger* appEnd() const { return app_; }
    BinaryMessenger* nativeEnd() const { return native_; }

private:
    BinaryMessenger* app_;
    BinaryMessenger* native_;
};

}  // namespace embedding
