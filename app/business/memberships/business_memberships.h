#pragma once
// Loading the signed-in user's memberships for the business list: from the
// back end while a connection is up (cached for offline use), from a paired
// terminal's heartbeat when the account lists none of its own, and from the
// cache while offline or while the back end gives no answer at all.

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace app {

class BusinessUser;

class BusinessMemberships {
public:
    // None when the load failed; every membership carries its business.
    using Result = std::optional<QList<BusinessUser>>;
    // `error`: why there are none, for the list's error state (empty on
    // success and after a 401).
    // savedHere: the back end gave no answer and these are the businesses
    // saved on this computer, offered in its place.
    using Done = std::function<void(const Result& memberships, const QString& error, bool savedHere)>;

    // The list screen's load; `done` is skipped once `context` (when given)
    // is gone.
    static void getBusinesses(Done done, QObject* context = nullptr);
    // The businesses a paired terminal serves, from its heartbeat; none for
    // a computer that is not paired or an answer without businesses.
    using TerminalDone = std::function<void(const Result& memberships)>;
    static void getTerminalBusinesses(TerminalDone done, QObject* context = nullptr);
};

}  // namespace app
