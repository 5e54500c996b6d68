#pragma once
// Method calls and event streams over a BinaryMessenger.

#include "binary_messenger.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace embedding {

// The reply to one call. The first of success/error/notImplemented counts.
class MethodResult {
public:
    explicit MethodResult(BinaryMessenger::Reply reply) : reply_(std::move(reply)) {}
    void success(const EncodableValue& result = EncodableValue());
    void error(const std::string& code, const std::optional<std::string>& message = std::nullopt,
               const EncodableValue& details = EncodableValue());
    void notImplemented();

private:
    void send(ByteBuffer b);
    BinaryMessenger::Reply reply_;
    bool done_ = false;
};

using MethodCallHandler = std::function<void(const MethodCall& call, std::shared_ptr<MethodResult> result)>;
using MethodReplyHandler = std::function<void(const Envelope& reply)>;

class MethodChannel {
public:
    MethodChannel(BinaryMessenger* messenger, std::string name) : messenger_(messenger), name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    // Undecodable calls are answered with the error "malformed_call".
    void setMethodCallHandler(MethodCallHandler handler);
    void invokeMethod(const std::string& method, const EncodableValue& arguments = EncodableValue(),
                      MethodReplyHandler onReply = {});

private:
    BinaryMessenger* messenger_;
    std::string name_;
};

// Native side of an event stream. After the other end's "listen" call the
// sink delivers events until "cancel" or endOfStream().
class EventSink {
public:
    EventSink(QPointer<BinaryMessenger> messenger, std::string channel) : messenger_(std::move(messenger)), channel_(std::move(channel)) {}
    void success(const EncodableValue& event);
    void error(const std::string& code, const std::optional<std::string>& message = std::nullopt,
               const EncodableValue& details = EncodableValue());
    void endOfStream();

private:
    QPointer<BinaryMessenger> messenger_;
    std::string channel_;
    bool ended_ = false;
};

struct StreamHandler {
    // Return an error to refuse the listen call.
    std::function<std::optional<MethodError>(const EncodableValue& args, std::shared_ptr<EventSink> sink)> onListen;
    std::function<std::optional<MethodError>(const EncodableValue& args)> onCancel;
};

class EventChannel {
public:
    EventChannel(BinaryMessenger* messenger, std::string name) : messenger_(messenger), name_(std::move(name)) {}
    void setStreamHandler(StreamHandler handler);

private:
    BinaryMessenger* messenger_;
    std::string name_;
};

// Listening end of an event stream. Events arrive on the event loop.
class EventStream {
public:
    using EventHandler = std::function<void(const Envelope& event)>;  // success or error
    using EndHandler = std::function<void()>;

    EventStream(BinaryMessenger* messenger, std::string name) : messenger_(messenger), name_(std::move(name)) {}
    ~EventStream();
    void listen(const EncodableValue& args, EventHandler onEvent, EndHandler onEnd = {},
                MethodReplyHandler onListenReply = {});
    void cancel();
    bool isListening() const { return listening_; }

private:
    QPointer<BinaryMessenger> messenger_;
    std::string name_;
    bool listening_ = false;
};

}  // namespace embedding
