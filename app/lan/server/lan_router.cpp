/*
 * Keeps routes in the order they were added and runs the first one whose method, segment count and
 * segments fit, otherwise the catch-all or a plain 404.
 */
#include "lan/server/lan_router.h"

namespace app {

void LanRouter::add(const QString& method, const QString& pattern, Handler handler) {
    routes_.push_back({method, pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts), std::move(handler)});
}

LanHttpResponse LanRouter::route(LanHttpRequest& request) const {
    const QString method = request.method == QLatin1String("HEAD") ? QStringLiteral("GET") : request.method;
    // A trailing or doubled "/" makes an empty segment, which no route has.
    const QStringList raw = request.path.split(QLatin1Char('/'));
    // The leading slash makes the first piece empty, so it is skipped; "/a/" splits into "", "a",
    // "" and the last piece rules out every route.
    const bool hasEmptySegment = raw.size() > 1 && raw.mid(1).contains(QString());
    for (const auto& r : routes_) {
        if (r.method != method || hasEmptySegment || r.pattern.size() != request.segments.size()) continue;
        QStringList params;
        bool match = true;
        for (qsizetype i = 0; i < r.pattern.size() && match; ++i) {
            if (r.pattern[i].startsWith(QLatin1Char('<'))) {
                if (request.segments[i].isEmpty()) match = false;
                else params << request.segments[i];
            } else if (r.pattern[i] != request.segments[i]) {
                match = false;
            }
        }
        if (!match) continue;
        // Set only after a full match, so values gathered from a route that failed on a later
        // segment never reach a handler.
        request.params = params;
        return r.handler(request);
    }
    return catchAll_ ? catchAll_(request) : LanHttpResponse::error(404, QStringLiteral("Endpoint not found"));
}

}  // namespace app
