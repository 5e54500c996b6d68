#pragma once
// The HTTP client of one serving till. Paths are relative to "api/v1/";
// every request carries this till's registered device id and the access
// token of the served business's own configuration, and waits at most the
// service's time-out. Nothing is thrown: every failure is an answer.

#include "lan/client/lan_api_response.h"
#include "lan/models/lan_server_info.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace app {

class LanClientApiService {
public:
    using Json = nlohmann::ordered_json;
    using Done = std::function<void(const LanApiResponse&)>;
    using Query = QList<QPair<QString, QString>>;
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    static constexpr std::chrono::milliseconds kRequestTimeout{30000};
    static constexpr std::chrono::milliseconds kProbeTimeout{5000};

    // businessId: whose configuration gives the device id and token; none
    // takes the configuration loaded last.
    LanClientApiService(LanServerInfo server, std::chrono::milliseconds timeout,
                        std::optional<int64_t> businessId = std::nullopt);

    const LanServerInfo& server() const { return server_; }
    std::chrono::milliseconds timeout() const { return timeout_; }

    void get(const QString& endpoint, const Query& query, Done done) const;
    void post(const QString& endpoint, const std::optional<Json>& body, Done done,
              const QString& idempotencyKey = {}) const;
    void put(const QString& endpoint, const std::optional<Json>& body, Done done) const;
    void del(const QString& endpoint, Done done) const;
    // GET "lan/status": yes for 200 only.
    void isServerReachable(std::function<void(bool)> done) const;

    QUrl buildUrl(const QString& endpoint, const Query& query = {}) const;
    Headers headers() const;

private:
    void send(const QByteArray& method, const QUrl& url, const std::optional<QByteArray>& body,
              const QString& idempotencyKey, Done done) const;

    LanServerInfo server_;
    std::chrono::milliseconds timeout_;
    std::optional<int64_t> businessId_;
};

}  // namespace app
