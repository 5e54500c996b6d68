#pragma once
// The application's side of the cloud platform's authentication: sign-in by
// custom token, the signed-in user, reload, sign-out and the stream of
// sign-in states. One instance per messenger; every listener of the state
// stream shares its one channel stream.
//
// A user is a JSON object: "uid", "email", "displayName", "phoneNumber",
// "photoURL" (texts or null), "emailVerified", "isAnonymous" (booleans),
// "creationTime", "lastSignInTime" (epoch milliseconds or null).

#include "cloud_reply.h"

#include <nlohmann/json_fwd.hpp>

#include <QObject>

#include <map>
#include <memory>

namespace embedding {
class BinaryMessenger;
class EventStream;
}

namespace app {

class CloudAuth : public QObject {
    Q_OBJECT
public:
    using StateListener = std::function<void(const nlohmann::ordered_json& userOrNull)>;

    // On the application's messenger.
    static CloudAuth* instance();
    static CloudAuth* forMessenger(embedding::BinaryMessenger* messenger);
    ~CloudAuth() override;

    // Value {"user": user, "isNewUser": bool}.
    void signInWithCustomToken(const QString& token, CloudCallback done);
    // Value: the user or null.
    void currentUser(CloudCallback done);
    // Reads the account again. Value: the user. A platform that no longer
    // accepts the sign-in signs out (the state stream then reports null).
    void reload(CloudCallback done = {});
    void signOut(CloudCallback done = {});

    // `onState` gets the present state first, then each change, until the
    // subscription is dropped.
    [[nodiscard]] std::unique_ptr<CloudSubscription> authStateChanges(StateListener onState);

private:
    explicit CloudAuth(embedding::BinaryMessenger* messenger, QObject* parent);
    void onEvent(const nlohmann::ordered_json& state);
    void unsubscribe(int id);

    embedding::BinaryMessenger* messenger_;
    std::unique_ptr<embedding::EventStream> stream_;
    std::shared_ptr<const nlohmann::ordered_json> state_;  // none until the first event
    std::map<int, StateListener> listeners_;
    int nextId_ = 1;
};

}  // namespace app
