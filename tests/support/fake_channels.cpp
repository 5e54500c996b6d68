/*
 * Registers scripted handlers on the native end of method and event channels, so that calls get
 * prepared answers and tests can push events. The handlers capture a shared State, not the fake
 * object, so they remain usable after the fake is gone and see answers that on() adds later.
 * Sending an event works only between a listen, which stores the sink, and a cancel or end().
 */
#include "fake_channels.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace testsupport {
using namespace embedding;

FakeChannel::FakeChannel(BinaryMessenger* nativeEnd, std::string name) : state_(std::make_shared<State>()) {
    auto state = state_;
    MethodChannel(nativeEnd, std::move(name))
        .setMethodCallHandler([state](const MethodCall& call, std::shared_ptr<MethodResult> result) {
            // Recorded before the lookup, so a call to a method without a handler is counted too.
            state->calls.push_back(call);
            auto it = state->handlers.find(call.method);
            if (it == state->handlers.end()) return result->notImplemented();
            FakeAnswer a = it->second(call.arguments);
            switch (a.kind) {
            case FakeAnswer::Kind::Success: result->success(a.value); break;
            // An empty message is passed on as no message.
            case FakeAnswer::Kind::Error: result->error(a.code, a.message.empty() ? std::nullopt : std::optional(a.message)); break;
            case FakeAnswer::Kind::NotImplemented: result->notImplemented(); break;
            }
        });
}

void FakeChannel::on(const std::string& method, Handler handler) { state_->handlers[method] = std::move(handler); }

void FakeChannel::on(const std::string& method, FakeAnswer answer) {
    state_->handlers[method] = [answer](const EncodableValue&) { return answer; };
}

int FakeChannel::callCount(const std::string& method) const {
    int n = 0;
    for (const auto& c : state_->calls) n += c.method == method;
    return n;
}

FakeEventSource::FakeEventSource(BinaryMessenger* nativeEnd, std::string name) : state_(std::make_shared<State>()) {
    auto state = state_;
    EventChannel(nativeEnd, std::move(name))
        .setStreamHandler({[state](const EncodableValue&, std::shared_ptr<EventSink> sink) -> std::optional<MethodError> {
                               state->sink = std::move(sink);
                               ++state->listens;
                               return std::nullopt;
                           },
                           [state](const EncodableValue&) -> std::optional<MethodError> {
                               state->sink.reset();
                               return std::nullopt;
                           }});
}

// Without a listener the event is dropped, not queued for a later one.
void FakeEventSource::send(const EncodableValue& event) {
    if (state_->sink) state_->sink->success(event);
}

void FakeEventSource::sendError(const std::string& code, const std::string& message) {
    if (state_->sink) state_->sink->error(code, message);
}

void FakeEventSource::end() {
    if (state_->sink) state_->sink->endOfStream();
    // Later sends do nothing until a new listen brings another sink.
    state_->sink.reset();
}

}  // namespace testsupport
