#pragma once
// Loading the signed-in user's memberships for the business list: from the
// back end while a connection is up (cached for offline use), from a paired
// terminal's heartbeat when the account lists none of its own, and from the
// cache while offline.

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

namespace app {

class BusinessUser;

class BusinessMemberships {
public:
    // None when the load failed; every membership carries its business.
    using Result = std::optional<QList<BusinessUser>>;
    using Done = std::function<void(const Result& memberships)>;

    // The list screen's load. Never fails with an error; `done` is skipped
    // once `context` (when given) is gone.
    static void getBusinesses(Done done, QObject* context = nullptr);
    // The businesses a paired terminal serves, from its heartbeat; none for
    // a computer that is not paired or an answer without businesses.
    static void getTerminalBusinesses(Done done, QObject* context = nullptr);
};

}  // namespace app
