#pragma once
// The business cache for selling without a network.

#include <QObject>

namespace app {

class OfflineService : public QObject {
    Q_OBJECT
public:
    static OfflineService& instance();

    // Stops running downloads and keeps automatic ones from starting until
    // clearDownloadsCancelled (sign-out, then the next sign-in).
    void cancelAllDownloads();
    void clearDownloadsCancelled();
    bool downloadsCancelled() const { return downloadsCancelled_; }

private:
    OfflineService() = default;
    bool downloadsCancelled_ = false;
};

}  // namespace app
