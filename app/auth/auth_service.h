#pragma once
// Who is signed in, and the back end's sign-in endpoints. Signed in has two
// halves: the back end's bearer token and user, kept here in the preference
// store ("server_access_token", sealed; "laravel_user_data"), and the cloud
// platform's user, signed in by custom token with the "sign_in_token" that
// the back end returns.
//
// Holds no state of its own beyond the cloud authentication it was made
// with: create it where it is needed. Results are JSON maps; the e-mail
// operations carry "success" (and "message" when false), the phone ones
// "all_good". Nothing throws.

#include "users/user_model.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace app {

class CloudAuth;
class CloudReply;
class CloudSubscription;
class EntityManagement;

class AuthService {
public:
    using Json = nlohmann::ordered_json;
    using ResultCallback = std::function<void(const Json& result)>;
    // A phone step's result, or the failure text when an answer could not be read.
    using PhoneCallback = std::function<void(const Json& result, const std::optional<QString>& failure)>;
    // Asks the person for the code sent by SMS; nullopt when none was entered.
    using CodeAsker = std::function<void(std::function<void(const std::optional<QString>& code)> answer)>;
    using Done = std::function<void(const std::optional<QString>& error)>;

    // What a sign-out removes of the work done on this till. A sign-out the
    // person did not choose (an expired sign-in, an inactive account, a
    // failed sign-in step) keeps orders and held receipts not yet uploaded.
    enum class SignOutScope { keepUnsyncedWork, everything };

    // The default cloud app's authentication when none is given.
    explicit AuthService(CloudAuth* cloudAuth = nullptr);

    // ---- stored sign-in ----
    static std::optional<QString> getAuthBearerToken();
    static void setAuthBearerToken(const QString& token, Done done = {});
    static std::optional<UserModel> getCurrentUser();
    // A stored user whose "is_active" is true.
    static bool isSignedIn();
    static std::optional<QString> getCurrentUID();
    // The signed-in user's id while a sign-in is held (a stored token and a
    // stored user with an id), else nullopt. Work queued offline is kept
    // under this id and uploads only under it.
    static std::optional<int64_t> signedInUserId();
    // Stores the user as the JSON text of UserModel::toJson.
    static void saveUser(const UserModel& user, Done done = {});

    // The cloud platform's sign-in states (a user object or null): the present
    // one first, then each change, while the subscription lives.
    std::unique_ptr<CloudSubscription> onAuthStateChanged(std::function<void(const Json& userOrNull)> onState) const;
    // The cloud sign-in with the back end's "sign_in_token".
    void signInWithCustomToken(const QString& token, std::function<void(const CloudReply&)> done) const;

    // ---- e-mail ----
    void loginWithEmail(const QString& email, const QString& password, ResultCallback done) const;
    void registerWithEmail(const QString& email, const QString& name, const QString& password,
                           ResultCallback done) const;
    void sendEmailLoginOtp(const QString& email, ResultCallback done) const;
    void verifyEmailOtp(const QString& email, const QString& enteredOtp, const Json& otpId,
                        ResultCallback done) const;
    void requestPasswordReset(const QString& email, ResultCallback done) const;
    void resetPasswordWithOtp(const QString& email, const QString& newPassword, const QString& otp,
                              const Json& otpId, ResultCallback done) const;

    // ---- phone ----
    // Checks the number, asks for the SMS code and checks it; stores nothing.
    // Result "all_good", and "otp_id" and "otp" (the entered code) when true.
    void checkPhone(const QString& phoneNumber, CodeAsker askCode, PhoneCallback done) const;
    // Signs in with the checked code. On failure `onError` has run with the
    // message; on success "token" is the cloud sign-in token.
    void checkWithServer(std::function<void(const QString& message)> onError, const QString& otp,
                         const QString& otpId, const QString& phoneNumber, ResultCallback done) const;

    // ---- refresh and sign-out ----
    // The refresh at start: the stored user and the update information of
    // "auth/reload_my_shii"; signs out a user who is not (or no longer)
    // active. `done` runs when the refresh has nothing more to do.
    void reloadAccount(EntityManagement* entities, std::function<void()> done = {}) const;
    // Clears the stored sign-in, the current business (when given), the
    // offline data and the desk-mode cache, and signs out of the cloud
    // platform. `done` gets the error of a step that must not fail, else
    // nullopt once the cloud sign-out has completed. Does not navigate.
    void signOut(EntityManagement* entities, SignOutScope scope = SignOutScope::keepUnsyncedWork,
                 Done done = {}) const;
    // Whether a sign-out is running its clearing steps right now.
    static bool isSigningOut();

    // Every 401 "Unauthenticated." answer of the REST client signs out, keeping
    // unsynced work; `signedOut` then runs (the interface leaves the screen
    // whose session is gone). Start-up calls this once.
    static void installUnauthenticatedSignOut(std::function<void()> signedOut = {});

    // Runs after each sign-in has stored its token and user (the sync
    // service uploads the work kept for that account). One handler.
    static void setSignedInHandler(std::function<void()> handler);

    // What a sign-in or sign-out does to the services that sit above this one
    // (the offline downloads, the desk-mode cache): each sets its part once,
    // when the library loads; the parts run in the order set.
    struct SessionHooks {
        std::function<void()> signedIn;     // a sign-in has stored its token
        std::function<void()> signingOut;   // the stored sign-in is removed
        std::function<void()> dataCleared;  // a sign-out cleared this computer's data
    };
    static void addSessionHooks(SessionHooks hooks);

    static constexpr const char* kTokenKey = "server_access_token";
    static constexpr const char* kUserKey = UserModel::kStoreKey;

private:
    void signedIn(const Json& body, Json result, ResultCallback done, const QString& toast = {}) const;
    // The answer of an e-mail sign-in or registration: both tokens.
    void signedInWithTokens(const Json& body, ResultCallback done) const;
    CloudAuth* cloud_;
};

}  // namespace app
