#pragma once
// This till's local-network server: started at start-up for a business that
// is configured to serve automatically.

#include <QObject>

#include <functional>

namespace app {

class LanServerManager : public QObject {
    Q_OBJECT
public:
    static LanServerManager& instance();

    // Starts the server for the first business configured as server with
    // automatic start; `done` runs when that start has finished (at once
    // when no business is so configured).
    void initialize(std::function<void()> done);

private:
    LanServerManager() = default;
};

}  // namespace app
