/*
 * Answers a link from the disk cache, from a request already under way, or from a new GET, in that
 * order. pending_ joins the steps: fetch() adds a waiter under the link, and the finished handler
 * takes the whole list out and answers the waiters whose context still lives. A timer and a size
 * check can abort the reply, which ends in that same handler, so failures reach the waiters too. A
 * refused link or a cache hit is answered before fetch() returns, so callers must be ready for
 * that.
 */
#include "images/network_image_cache.h"

#include "services_and_utils/support/app_paths.h"
#include "services_and_utils/support/api_response.h"

#include <QCoreApplication>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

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
    // Qt keeps the directory with a trailing slash, so a test for equality would fail and rebuild
    // the cache on every fetch.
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
    // A link on the disk is not asked for again: the network layer would
    // revalidate answers that carry no freshness headers.
    if (std::unique_ptr<QIODevice> stored{cache_->data(url)}) {
        const QByteArray bytes = stored->readAll();
        if (done) done(bytes);
        return;
    }
    const QString key = url.toString();
    auto& waiters = pending_[key];
    waiters.push_back({context, std::move(done)});
    // The first waiter sends the request: three quick calls for one link make the list 1, 2, then
    // 3 long, with one GET.
    if (waiters.size() > 1) return;  // already on its way

    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs());
    QNetworkReply* reply = network_->get(request);
    // A picture that keeps trickling is ended all the same, and one past the
    // cap is not read to its end.
    auto tooLarge = std::make_shared<bool>(false);
    // The transfer timeout above starts over whenever data arrives; this timer bounds the total
    // time. With the reply as its context it dies with the reply.
    QTimer::singleShot(timeoutMs(), reply, [reply] {
        if (reply->isRunning()) reply->abort();
    });
    // The total is -1 when the length is unknown, so the received count has to be checked as well.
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
        if (!*tooLarge && reply->error() == QNetworkReply::NoError && ApiResponse::successStatus(status)) {
            bytes = reply->readAll();
            if (bytes->size() > kMaxPictureBytes) bytes.reset();
        }
        else qDebug().noquote() << "NetworkImageCache: could not load" << key << "-" << reply->errorString();
        // Taken out before the callbacks run, so one that fetches the same link again starts a new
        // entry instead of changing the list being walked.
        auto waiting = pending_.take(key);
        for (auto& w : waiting)
            if (w.context && w.done) w.done(bytes);
    });
}

}  // namespace app
