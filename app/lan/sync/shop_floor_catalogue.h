#pragma once
// A till of the shop floor keeps the business's catalogue on this computer,
// so it can sell from saved prices on the day the back end does not answer:
// a client till downloads it through its serving till each time the link to
// that till comes up; the serving till refreshes its own from the back end
// when it takes that role. The download is the offline download of every
// till, over the REST client and its local-network diversion.

#include <QObject>

#include <cstdint>
#include <optional>

namespace app {

class LanApiInterceptor;

class ShopFloorCatalogue : public QObject {
    Q_OBJECT
public:
    static ShopFloorCatalogue& instance();
    // Follows the interceptor from now on (once, at start-up).
    void start(LanApiInterceptor& interceptor);

private:
    static constexpr int kRetry = 2000;  // ms, while another download runs
    void check();
    void refresh(int64_t businessId);

    LanApiInterceptor* interceptor_ = nullptr;
    // What the last check saw: the business and whether a download was due.
    std::optional<int64_t> businessId_;
    bool clientLinked_ = false;
    bool serving_ = false;
};

}  // namespace app
