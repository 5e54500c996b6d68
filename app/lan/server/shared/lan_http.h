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

#include <cstdint>
#include <optional>
#include <utility>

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

// A value read from a peer's request. A fault in it is the peer's, not the
// route's: the route refuses it with 400 and the reason, never a 500.
template <typename T>
struct LanInput {
    T value{};
    QString fault;  // empty when the value was read

    explicit operator bool() const { return fault.isEmpty(); }
    LanHttpResponse refusal() const { return LanHttpResponse::error(400, fault); }

    static LanInput of(T v) {
        LanInput in;
        in.value = std::move(v);
        return in;
    }
    static LanInput bad(QString why) {
        LanInput in;
        in.fault = std::move(why);
        return in;
    }
};

// The body as a JSON object. An empty body is {} when allowed; anything else
// that is not an object (or nests too deeply) is the fault.
LanInput<nlohmann::ordered_json> lanJsonObjectBody(const QByteArray& body, bool emptyIsObject);

// A body value that must be a JSON integer when present (none when absent or
// null), and one that must be a text.
LanInput<std::optional<int64_t>> lanIntegerValue(const nlohmann::ordered_json& body, const char* key);
LanInput<std::optional<QString>> lanTextValue(const nlohmann::ordered_json& body, const char* key);

// A body value that must read as a finite number when present: a JSON
// number or numeric text.
LanInput<std::optional<double>> lanNumberValue(const nlohmann::ordered_json& body, const char* key);

// An order as a till's checkout sends it: at least one line, each naming a
// listing with a quantity above 0 and a price of 0 or more (and its batches
// likewise), and a total that reads. Anything else is refused whole.
LanInput<nlohmann::ordered_json> lanOrderBody(nlohmann::ordered_json order);

// The JSON text of a list of records.
nlohmann::ordered_json lanJsonList(const std::vector<nlohmann::ordered_json>& items);

}  // namespace app
