#pragma once
// Pictures given by a link: downloaded once through an on-disk cache in the
// user's cache folder (capped in size), so a link already fetched is read
// from the disk, also after a restart. Requests for the same link while one
// is under way share it. An answer whose requester is gone is dropped.
// Only http(s) links are asked for, with no token, for at most 30 s and
// 20 MB.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QNetworkAccessManager;
class QNetworkDiskCache;

namespace app {

class NetworkImageCache : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const std::optional<QByteArray>& bytes)>;
    static constexpr qint64 kMaxCacheBytes = 100ll * 1024 * 1024;
    static constexpr int kTimeoutMs = 30000;
    // A picture larger than this is dropped unread.
    static constexpr qint64 kMaxPictureBytes = 20ll * 1024 * 1024;

    static NetworkImageCache& instance();

    // `done` gets the bytes of a 2xx answer, else none (also at once for a
    // text that is no http(s) link). It is called only while `context`, which
    // must be given, is alive.
    void fetch(const QString& link, QObject* context, Done done);

    // The folder the disk cache lives in: AppPaths::cacheDir() + "/images".
    static QString cacheFolder();

    // The whole request's time limit (tests shorten it); 0 restores 30 s.
    static void setTimeoutMs(int ms);
    static int timeoutMs();

private:
    explicit NetworkImageCache(QObject* parent = nullptr);
    void ensureCache();

    struct Waiter {
        QPointer<QObject> context;
        Done done;
    };
    QNetworkAccessManager* network_;
    QNetworkDiskCache* cache_ = nullptr;
    QHash<QString, std::vector<Waiter>> pending_;
};

}  // namespace app
