#pragma once
// The process-wide router between the cloud and the local network. A request
// is diverted only when its method and path name a route that the local
// network actually serves; every other request goes to the cloud.

#include <QString>

#include <cstdint>
#include <optional>

namespace app {

enum class LanApiMode { cloud, lanServer, lanClient };

class LanApiInterceptor {
public:
    // Created on first use, in cloud mode.
    static LanApiInterceptor& instance();

    LanApiMode mode() const { return mode_; }
    // The business whose routing was chosen last, none before the first.
    std::optional<int64_t> businessId() const { return businessId_; }

    // Chooses the routing for the business being opened from its
    // local-network configuration; a business without one stays on the
    // cloud road. Completes before it returns.
    void initialize(int64_t businessId);

    // True when the request should leave the cloud road. Cloud mode never
    // diverts; the local server and client bring the routes they serve.
    bool shouldUseLan(const QString& method, const QString& path) const;

private:
    LanApiInterceptor() = default;
    LanApiMode mode_ = LanApiMode::cloud;
    std::optional<int64_t> businessId_;
};

}  // namespace app
