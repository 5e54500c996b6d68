#pragma once
// One request of the local-network protocol as the routes see it, and its
// answer. Every answer is JSON.

#include "offline/database/db_result.h"

#include <nlohmann/json_fwd.hpp>

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <optional>

namespace app {

struct LanHttpRequest {
    QString method;           // "GET", "HEAD", "POST", ...
    QString path;             // from the root as requested, still encoded
    QStringList segments;     // the path's segments, each decoded
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QHostAddress peer;        // the connection's remote address

    // Filled on the way in: the paired till the token names, and the
    // values of the route's "<id>" segments.
    std::optional<QString> clientDeviceId;
    QStringList params;

    // The first header of that name (case-insensitive), or none.
    std::optional<QByteArray> header(const QByteArray& name) const;
    QString peerText() const;
};

// What the listener admits before a body is buffered or a token looked at.
struct LanHttpLimits {
    qint64 maxBodyBytes = 1024 * 1024;  // more: 413
    int maxHeaderBytes = 16 * 1024;     // request line and headers; more: 431
    int maxConnections = 64;            // in all; more: 503
    int maxConnectionsPerPeer = 16;     // from one address; more: 503
    int requestTimeoutMs = 30000;       // a whole request, from its first wait; then 408
};

struct LanHttpResponse {
    int status = 200;
    QByteArray body;

    static LanHttpResponse json(int status, const nlohmann::ordered_json& body);
    // {"error": text}
    static LanHttpResponse error(int status, const QString& text);
    // 500 {"success": false, "error": lead-in + text}
    static LanHttpResponse failure(const QString& leadIn, const QString& text);
};

// The body as a JSON object. An empty body is {} when allowed; anything else
// that is not an object (or nests too deeply) is the error text.
DbResult<nlohmann::ordered_json> lanJsonObjectBody(const QByteArray& body, bool emptyIsObject);

// The JSON text of a list of records.
nlohmann::ordered_json lanJsonList(const std::vector<nlohmann::ordered_json>& items);

}  // namespace app
