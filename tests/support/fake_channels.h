#pragma once
// Fake native handlers on the plug-in channels: a test answers the methods it
// cares about, every call is recorded, and events can be pushed to listeners.

#include "support/event_wait.h"
#include "support/state_deadline.h"
#include "embedding/method_channel.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// A method answer: a value, an error, or "not implemented".
struct FakeAnswer {
    enum class Kind { Success, Error, NotImplemented } kind = Kind::Success;
    embedding::EncodableValue value;
    std::string code, message;

    static FakeAnswer ok(embedding::EncodableValue v = {}) { return {Kind::Success, std::move(v), {}, {}}; }
    static FakeAnswer fail(std::string code, std::string message = {}) {
        return {Kind::Error, {}, std::move(code), std::move(message)};
    }
    static FakeAnswer missing() { return {Kind::NotImplemented, {}, {}, {}}; }
};

class FakeChannel {
public:
    using Handler = std::function<FakeAnswer(const embedding::EncodableValue& args)>;

    FakeChannel(embedding::BinaryMessenger* nativeEnd, std::string name);
    void on(const std::string& method, Handler handler);
    void on(const std::string& method, FakeAnswer answer);

    const std::vector<embedding::MethodCall>& calls() const { return state_->calls; }
    int callCount(const std::string& method) const;

private:
    struct State {
        std::map<std::string, Handler> handlers;
        std::vector<embedding::MethodCall> calls;
    };
    std::shared_ptr<State> state_;
};

// The native side of an event stream that a test drives.
class FakeEventSource {
public:
    FakeEventSource(embedding::BinaryMessenger* nativeEnd, std::string name);
    bool hasListener() const { return bool(state_->sink); }
    int listenCount() const { return state_->listens; }
    void send(const embedding::EncodableValue& event);
    void sendError(const std::string& code, const std::string& message);
    void end();

private:
    struct State {
        std::shared_ptr<embedding::EventSink> sink;
        int listens = 0;
    };
    std::shared_ptr<State> state_;
};

}  // namespace testsupport
