#pragma once
// The signed-in user of the cloud platform: sign-in by custom token, the id
// token with its refresh, account look-up and sign-out. The refresh token and
// the user's profile are kept sealed on disk, so a restart is still signed in.
// Tokens never reach a log, an error text or the channel.

#include "cloud_platform.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace cloud {

class CloudSession : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const std::optional<CloudError>& error)>;
    using TokenDone = std::function<void(const std::optional<CloudError>& error, const QString& idToken)>;

    explicit CloudSession(CloudPlatform* platform);

    bool isSignedIn() const { return !refreshToken_.isEmpty(); }
    // The user map ("uid", "email", ...) or null when signed out.
    const Json& user() const;
    bool lastSignInWasNewUser() const { return lastNewUser_; }

    void signInWithCustomToken(const QString& token, Done done);
    // Reads the account again; a platform that no longer knows the user or
    // refuses its tokens signs it out.
    void reload(Done done);
    void signOut();
    // An id token that is valid for a while yet (refreshed first when it is
    // not); empty when nobody is signed in.
    void idToken(bool forceRefresh, TokenDone done);

    // Reads the stored session of the current project (at initialisation).
    void restore();
    static QString storePath();

Q_SIGNALS:
    // Signed in, signed out, or another user.
    void stateChanged();

private:
    void refresh();
    void finishRefresh(const std::optional<CloudError>& error);
    void lookup(const QString& idToken, std::function<void(const std::optional<CloudError>&, const Json& user)> done);
    void setSignedOut(bool notify);
    void save();
    QUrl authUrl(const QString& method) const;

    CloudPlatform* platform_;
    std::shared_ptr<Json> user_;
    QString idToken_;
    QString refreshToken_;
    qint64 idTokenExpiresAtMs_ = 0;
    bool lastNewUser_ = false;
    quint64 generation_ = 0;  // changes at every sign-in and sign-out
    bool refreshing_ = false;
    std::vector<TokenDone> refreshWaiters_;
};


}  // namespace cloud
