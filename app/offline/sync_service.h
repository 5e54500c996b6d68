#pragma once
// Uploads the work queued while offline once the internet is back.

#include <QObject>

namespace app {

class SyncService : public QObject {
    Q_OBJECT
public:
    static SyncService& instance();

    // Registers for the return of the network; returns at once.
    void initialize();

private:
    SyncService() = default;
};

}  // namespace app
