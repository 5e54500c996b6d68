#include "images/network_image_cache.h"

#include "services_and_utils/app_paths.h"

#include <QCoreApplication>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace app {

NetworkImageCache& NetworkImageCache::instance() {
    static QPointer<NetworkImageCache> cache;
    if (!cache) cache = new NetworkImageCache(QCoreApplication::instance());
    return *cache;
}

NetworkImageCache::NetworkImageCache(QObject* parent) : QObject(parent), network_(new QNetworkAccessManager(this)) {}

namespace {
int& requestTimeoutMs() {
    static int ms = NetworkImageCache::kTimeoutMs;
    return ms;
}
}  // namespace

void NetworkImageCache::setTimeoutMs(int ms) { requestTimeoutMs() = ms > 0 ? ms : kTimeoutMs; }

int NetworkImageCache::timeoutMs() { return requestTimeoutMs(); }

QString NetworkImageCache::cacheFolder() { return AppPaths::cacheDir() + QStringLiteral("/images"); }

// Follows the cache folder of the moment (a test's home changes it).
void NetworkImageCache::ensureCache() {
    const QString folder = cacheFolder();
    if (cache_ && cache_->cacheDirectory().startsWith(folder)) return;
    AppPaths::ensure(AppPaths::cacheDir());
    cache_ = new QNetworkDiskCache(network_);
    cache_->setCacheDirectory(folder);
    cache_->setMaximumCacheSize(kMaxCacheBytes);
    network_->setCache(cache_);  // takes it over, dropping the previous one
}

void NetworkImageCache::fetch(const QString& link, QObject* context, Done done) {
    const QUrl url(link.trimmed());
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        if (done) done(std::nullopt);
        return;
    }
    ensureCache();
    const QString key = url.toString();
    auto& waiters = pending_[key];
    waiters.push_back({context, std::move(done)});
    if (waiters.size() > 1) return;  // already on its way
    // A link on the disk is not asked for again: the network layer would
    // revalidate answers that carry no freshness headers.
    toLookUp_.push_back(url);
    if (toLookUp_.size() == 1) QMetaObject::invokeMethod(this, &NetworkImageCache::lookUpOnDisk, Qt::QueuedConnection);
}

namespace {
struct Stored {
    QUrl url;
    std::optional<QByteArray> bytes;
};
}  // namespace

// One task for the lot: a cache of its own over the same folder reads the
// files the program's cache wrote (each put in place whole).
void NetworkImageCache::lookUpOnDisk() {
    auto urls = std::exchange(toLookUp_, {});
    if (urls.empty()) return;
    QPointer<NetworkImageCache> self(this);
    QThreadPool::globalInstance()->start([self, urls = std::move(urls), folder = cache_->cacheDirectory()] {
        std::vector<Stored> found;
        found.reserve(urls.size());
        {
            QNetworkDiskCache disk;
            disk.setCacheDirectory(folder);
            for (const QUrl& url : urls) {
                std::optional<QByteArray> bytes;
                if (std::unique_ptr<QIODevice> stored{disk.data(url)}) bytes = stored->readAll();
                found.push_back({url, std::move(bytes)});
            }
        }
        // The application object outlives the pool's work; `self` is looked
        // at on its own thread only.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, found = std::move(found)] {
                if (!self) return;
                for (const Stored& s : found) {
                    if (s.bytes) self->deliver(s.url.toString(), s.bytes);
                    else self->download(s.url);
                }
            },
            Qt::QueuedConnection);
    });
}

void NetworkImageCache::deliver(const QString& key, const std::optional<QByteArray>& bytes) {
    auto waiting = pending_.take(key);
    for (auto& w : waiting)
        if (w.context && w.done) w.done(bytes);
}

void NetworkImageCache::download(const QUrl& url) {
    const QString key = url.toString();
    // Every requester went while the disk was looked at.
    auto it = pending_.find(key);
    if (it == pending_.end()) return;
    if (std::none_of(it->begin(), it->end(), [](const Waiter& w) { return bool(w.context); })) {
        pending_.erase(it);
        return;
    }
    ensureCache();
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs());
    QNetworkReply* reply = network_->get(request);
    // A picture that keeps trickling is ended all the same, and one past the
    // cap is not read to its end.
    auto tooLarge = std::make_shared<bool>(false);
    QTimer::singleShot(timeoutMs(), reply, [reply] {
        if (reply->isRunning()) reply->abort();
    });
    const auto cap = [reply, tooLarge](qint64 received, qint64 total) {
        if (received > kMaxPictureBytes || total > kMaxPictureBytes) {
            *tooLarge = true;
            if (reply->isRunning()) reply->abort();
        }
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap] {
        cap(0, reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, cap);
    connect(reply, &QNetworkReply::finished, this, [this, reply, key, tooLarge] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        std::optional<QByteArray> bytes;
        if (!*tooLarge && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
            // In one piece: read bit by bit, the bytes are copied over as they grow.
            QByteArray all(reply->bytesAvailable(), Qt::Uninitialized);
            all.resize(std::max<qint64>(0, reply->read(all.data(), all.size())));
            all += reply->readAll();
            bytes = std::move(all);
            if (bytes->size() > kMaxPictureBytes) bytes.reset();
        }
        else qDebug().noquote() << "NetworkImageCache: could not load" << key << "-" << reply->errorString();
        deliver(key, bytes);
    });
}

}  // namespace app
