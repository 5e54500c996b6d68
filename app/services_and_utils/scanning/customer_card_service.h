#pragma once
// Customer cards: QR links under the back end's web host naming a user by
// user name ("<host>/my/<name>" or "<host>/user/<name>", with or without a
// scheme).

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QDateTime;
class QObject;
class QWidget;

namespace app {

class ActionKey;
class BusinessUser;
class EntityManagement;
class PosSessionProvider;
class UserModel;

// The answer of a look-up by user name.
struct CustomerLookupResult {
    std::shared_ptr<const BusinessUser> businessUser;  // already a member here
    std::shared_ptr<const UserModel> user;
    std::shared_ptr<const nlohmann::ordered_json> userData;  // registered, not a member
    bool isExistingCustomer = false;
    bool notFound = false;
    std::optional<QString> error;
};

class CustomerCardService {
public:
    // False for an empty text, and while no web host is configured.
    static bool isCustomerCardInput(const QString& text);
    // The user name of a card link; any other text unchanged; nullopt for an
    // empty text.
    static std::optional<QString> extractUsernameFromQR(const QString& text);

    // The optional `context` is the calling screen: once it is gone the
    // callbacks are skipped. The current business is read at the call.

    // The member of the current business with that user name, else the
    // registered account. Never fails outward: a broken request comes back
    // in `error`. A name outside the user-name rule is asked of nobody and
    // comes back not found; a valid one travels as one path segment.
    static void lookupCustomerByUsername(const EntityManagement* entity, const QString& username,
                                         std::function<void(const CustomerLookupResult&)> done,
                                         QObject* context = nullptr);
    // The new member, or nullptr: a refusal is quiet, a broken request shows
    // "Error creating customer: ..." as an error toast. Sent under `key`
    // (see customerCreationKey), held until the answer.
    static void createCustomerFromUser(const EntityManagement* entity, int64_t userId, std::shared_ptr<ActionKey> key,
                                       std::function<void(std::shared_ptr<const BusinessUser>)> done,
                                       QObject* context = nullptr);
    // The key of "add as customer": the record of unsettled actions keeps it
    // by business and person, so a second press or scan after a lost answer,
    // on this screen or another, is the same creation.
    static std::shared_ptr<ActionKey> customerCreationKey(QObject* screen);

    // Whether whoever acts may grant a grace period: the desk operator while
    // a desk session is open and unlocked, else the membership (exactly
    // "manager", else "can_grant_grace_period").
    // The two sheets of a scanned card (built into the interface library).
    // `done` gets true for the sheet's button (its action then runs after the
    // sheet has closed), false for cancel, none when it was dismissed.
    using SheetDone = std::function<void(std::optional<bool>)>;
    static void showAddNewCustomerConfirmation(QWidget* context, std::function<void()> onConfirm,
                                               const nlohmann::ordered_json& userData, SheetDone done = {});
    static void showExistingCustomerSheet(QWidget* context, std::shared_ptr<const BusinessUser> member,
                                          std::function<void()> onAddToOrder, SheetDone done = {});

    static bool canGrantGracePeriod(const PosSessionProvider* session, const EntityManagement* entity);
    // Both report every outcome as a toast and answer whether it worked.
    // The grace period lasts to the local date of `until`.
    static void setGracePeriod(int64_t memberId, const QDateTime& until, std::function<void(bool)> done = {},
                               QObject* context = nullptr);
    static void removeGracePeriod(int64_t memberId, std::function<void(bool)> done = {}, QObject* context = nullptr);
};

}  // namespace app
