#pragma once
// The route table of the local-network server: exact method and path, with
// "<id>" segments that match one non-empty segment. A GET route also answers
// HEAD; a request no route matches goes to the catch-all.

#include "lan/server/shared/lan_http.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace app {

class LanRouter {
public:
    using Handler = std::function<LanHttpResponse(LanHttpRequest&)>;

    void add(const QString& method, const QString& pattern, Handler handler);
    void setCatchAll(Handler handler) { catchAll_ = std::move(handler); }

    // Fills the request's params from the matched route.
    LanHttpResponse route(LanHttpRequest& request) const;

private:
    struct Route {
        QString method;
        QStringList pattern;  // "<id>" marks a parameter
        Handler handler;
    };
    std::vector<Route> routes_;
    Handler catchAll_;
};

}  // namespace app
