#include "cloud_auth_plugin.h"

#include "plugins/cloud_common/cloud_platform.h"
#include "plugins/cloud_common/cloud_session.h"
#include "plugins/cloud_common/encodable_json.h"
#include "plugins/common/plugin_support.h"

#include <QObject>

#include <nlohmann/json.hpp>

// Channel "tavu/cloud_auth":
//   signInWithCustomToken {token} -> {user, isNewUser}
//   currentUser -> user or null      reload -> user
//   signOut -> null
// Stream "tavu/cloud_auth/state": the user or null, first the present state
// (once the platform is initialised), then at every sign-in and sign-out.
// A user: {uid, email, displayName, phoneNumber, photoURL, emailVerified,
// isAnonymous, creationTime, lastSignInTime} (absent texts are null, times
// are epoch milliseconds).

namespace {
using namespace embedding;
using cloud::CloudError;
using cloud::CloudSession;

EncodableValue userValue(CloudSession* s) { return cloud::toEncodable(s->user()); }

}  // namespace

void registerCloudAuthPlugin(embedding::PluginRegistrar* registrar) {
    BinaryMessenger* messenger = registrar->messenger();
    auto platform = cloud::CloudPlatform::forMessenger(messenger);
    CloudSession* session = platform->session();

    MethodChannel(messenger, channels::kCloudAuth)
        .setMethodCallHandler([platform, session](const MethodCall& call, std::shared_ptr<MethodResult> result) {
            auto fail = [result](const CloudError& e) { result->error(e.code, e.message); };
            if (call.method == "signInWithCustomToken") {
                const auto token = plugins::stringArg(call.arguments, "token");
                if (!token) return fail({"invalid-argument", "The call needs \"token\""});
                session->signInWithCustomToken(QString::fromStdString(*token),
                                               [result, session, fail](const std::optional<CloudError>& err) {
                    if (err) return fail(*err);
                    result->success(plugins::makeMap(
                        {{"user", userValue(session)}, {"isNewUser", session->lastSignInWasNewUser()}}));
                });
            } else if (call.method == "currentUser") {
                if (!platform->isInitialized()) return fail({"no-app", "The cloud platform has not been initialised"});
                result->success(userValue(session));
            } else if (call.method == "reload") {
                if (!platform->isInitialized()) return fail({"no-app", "The cloud platform has not been initialised"});
                session->reload([result, session, fail](const std::optional<CloudError>& err) {
                    if (err) return fail(*err);
                    result->success(userValue(session));
                });
            } else if (call.method == "signOut") {
                session->signOut();
                result->success();
            } else {
                result->notImplemented();
            }
        });

    // The state stream. Until the platform is initialised nobody knows who is
    // signed in, so the first event waits for it; a repeated initialisation
    // reports only a state that differs from the last one sent.
    struct Stream {
        std::shared_ptr<EventSink> sink;
        std::optional<EncodableValue> lastSent;
        void send(const EncodableValue& v) {
            if (!sink) return;
            lastSent = v;
            sink->success(v);
        }
    };
    auto stream = std::make_shared<Stream>();
    auto owner = new QObject(platform);
    QObject::connect(session, &CloudSession::stateChanged, owner, [stream, session] { stream->send(userValue(session)); });
    QObject::connect(platform, &cloud::CloudPlatform::initialized, owner, [stream, session] {
        const EncodableValue now = userValue(session);
        if (!stream->lastSent || *stream->lastSent != now) stream->send(now);
    });
    EventChannel(messenger, channels::kCloudAuthState)
        .setStreamHandler(StreamHandler{
            [stream, platform, session](const EncodableValue&, std::shared_ptr<EventSink> s) -> std::optional<MethodError> {
                stream->sink = std::move(s);
                stream->lastSent.reset();
                if (platform->isInitialized()) stream->send(userValue(session));
                return std::nullopt;
            },
            [stream](const EncodableValue&) -> std::optional<MethodError> {
                stream->sink.reset();
                return std::nullopt;
            }});
}
