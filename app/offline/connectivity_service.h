#pragma once
// Whether this computer can reach the internet (or the serving till), as the
// rest of the program sees it.

#include <QObject>

#include <functional>

namespace app {

class ConnectivityService : public QObject {
    Q_OBJECT
public:
    static ConnectivityService& instance();

    // Asks the platform for the current state and starts listening for
    // changes; `done` runs once the first state is known.
    void initialize(std::function<void()> done);

private:
    ConnectivityService() = default;
};

}  // namespace app
