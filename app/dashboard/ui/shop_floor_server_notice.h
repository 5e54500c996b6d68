#pragma once
// On a serving till's home: says when this till is the shop floor's server
// but its server is not running, so the other tills have nothing to sell
// through. Hidden otherwise; follows the server's starts and stops.

#include <QWidget>

#include <cstdint>

class QLabel;

namespace app {

class ShopFloorServerNotice : public QWidget {
    Q_OBJECT
public:
    ShopFloorServerNotice(int64_t businessId, QWidget* parent = nullptr);

    // The serving till of the business has no server running (tests).
    bool says() const { return says_; }

private:
    void refresh();

    int64_t businessId_;
    bool says_ = false;
};

}  // namespace app
