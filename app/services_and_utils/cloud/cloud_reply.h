#pragma once
// What the cloud clients hand back: a value or a failure (code and text),
// never an exception; and subscriptions that end their stream when dropped.

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace embedding { class BinaryMessenger; }

namespace app {

class CloudReply {
public:
    static CloudReply success(const nlohmann::ordered_json& value);
    static CloudReply failure(const QString& code, const QString& message);

    bool ok() const { return ok_; }
    // "not-found", "network-request-failed", "invalid-custom-token", ...
    const QString& errorCode() const { return code_; }
    const QString& errorMessage() const { return message_; }
    // The result (null when there is none or the call failed).
    const nlohmann::ordered_json& value() const;

private:
    bool ok_ = false;
    QString code_, message_;
    std::shared_ptr<const nlohmann::ordered_json> value_;
};

using CloudCallback = std::function<void(const CloudReply& reply)>;

// Ends a stream subscription when destroyed (or at cancel()).
class CloudSubscription {
public:
    explicit CloudSubscription(std::function<void()> onCancel) : onCancel_(std::move(onCancel)) {}
    ~CloudSubscription() { cancel(); }
    CloudSubscription(const CloudSubscription&) = delete;
    CloudSubscription& operator=(const CloudSubscription&) = delete;
    void cancel() {
        if (auto f = std::move(onCancel_)) {
            onCancel_ = nullptr;
            f();
        }
    }

private:
    std::function<void()> onCancel_;
};

// One method call on a cloud channel; `done` (may be empty) runs later on
// the event loop, also when there is no messenger or no plug-in.
void invokeCloudMethod(embedding::BinaryMessenger* messenger, const char* channel, const std::string& method,
                       const nlohmann::ordered_json& arguments, CloudCallback done);

}  // namespace app
