/*
 * Converts between storage paths and full links, and uploads local files to the cloud storage
 * through callbacks. uploadImages packs its arguments into a shared UploadRun, and step walks that
 * list, resuming at the next index once a file's download link has arrived. uploadFile makes the
 * same store-then-link round trip for a single file, without the shared run. Both begin on a later
 * turn of the event loop, so `done` is not called before they return, and both take object names
 * from nextUploadFileName.
 */
#include "image_services.h"

#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/cloud/cloud_storage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <memory>

namespace app {

namespace image_services_detail {

// One walk of uploadImages through its list.
struct UploadRun {
    QList<ImageValue> images;
    std::function<void()> onError;
    QString folder;
    ImageServices::Uploaded done;
    QPointer<QObject> context;
    // A QPointer is null both when no context was given and when the context was destroyed. This
    // flag tells the two apart, so a run without a context never counts as abandoned.
    bool hasContext = false;
    CloudStorage* storage = nullptr;
    QStringList links;

    bool abandoned() const { return hasContext && !context; }
    void finish(const QStringList& result) {
        if (!abandoned() && done) done(result);
    }
    // The result is all or nothing: links gathered so far are not reported, although files already
    // stored stay in the storage. onError runs before `done`.
    void fail(const QString& why) {
        qDebug().noquote() << "ImageServices: upload failed -" << why;
        if (abandoned()) return;
        if (onError) onError();
        if (done) done({});
    }
};

// Handles elements until one needs an upload, starts it and returns; the link callback calls step
// again with the next index. For text, null, file, text, the first call keeps element 0, skips 1
// and uploads 2, and the second starts at 3 and finishes. The callbacks hold `run` by value, which
// keeps the state alive between answers.
void step(const std::shared_ptr<UploadRun>& run, int index) {
    if (run->abandoned()) return;
    for (; index < run->images.size(); ++index) {
        const ImageValue& value = run->images[index];
        if (std::holds_alternative<std::monostate>(value)) continue;
        if (const auto* text = std::get_if<QString>(&value)) {
            // Built-in pictures are never stored; links and paths go as given.
            if (!text->trimmed().contains(QLatin1String("assets/images"))) run->links << *text;
            continue;
        }
        // std::get throws if the variant holds another alternative, so nulls and texts have to be
        // dealt with before this line.
        const QString path = std::get<LocalFile>(value).path;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return run->fail(QStringLiteral("cannot read ") + path + ": " + file.errorString());
        const QByteArray bytes = file.readAll();
        // The file keeps its own kind: a PNG is stored as a PNG.
        const QString object = run->folder + QLatin1Char('/') + ImageServices::nextUploadFileName(ImageServices::uploadExtension(path));
        const QString type = ImageServices::uploadContentType(path);
        run->storage->putData(object, bytes, [run, index, object](const CloudReply& put) {
            if (run->abandoned()) return;
            if (!put.ok()) return run->fail(put.errorCode() + ": " + put.errorMessage());
            run->storage->getDownloadURL(object, [run, index](const CloudReply& link) {
                if (run->abandoned()) return;
                // A successful reply is not enough, since get<std::string>() throws on JSON that
                // is not a string.
                if (!link.ok() || !link.value().is_string())
                    return run->fail(link.errorCode() + ": " + link.errorMessage());
                run->links << QString::fromStdString(link.value().get<std::string>());
                step(run, index + 1);
            });
        }, type);
        // Leaves the loop while the upload is pending. Going on would start the next files at once
        // and reach finish before the links are in.
        return;
    }
    run->finish(run->links);
}

// Grows for as long as the program runs, as nothing removes a name. There is no lock, so names
// must be requested from one thread.
QSet<QString>& issuedNames() {
    static QSet<QString> names;
    return names;
}

}  // namespace image_services_detail

QString ImageServices::getImageStorageLink(const QString& path) {
    if (path.contains(QStringLiteral("http"))) return path;
    // No separator is added after the address, so address() has to end in a slash itself.
    return BackendWebHost::address() + QStringLiteral("storage/") + path;
}

QString ImageServices::removeImageStorageLink(const QString& link) {
    const QString address = BackendWebHost::address();
    // Every string contains the empty string, so without the first test an unset address would let
    // a bare "storage/" be cut out of foreign links.
    if (address.isEmpty() || !link.contains(address)) return link;
    QString out = link;
    return out.remove(address + QStringLiteral("storage/"));
}

QString ImageServices::uploadFileName(const QDateTime& time, int microseconds, const QString& extension) {
    QString name = time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // Just the last three digits count, padded to keep their place: 12:30:05.042 with 7 and "png"
    // ends in "12:30:05.042007.png", while 0 or 1000 adds nothing.
    if (microseconds % 1000 != 0) name += QStringLiteral("%1").arg(microseconds % 1000, 3, 10, QLatin1Char('0'));
    return name + QLatin1Char('.') + (extension.isEmpty() ? QStringLiteral("jpg") : extension);
}

// Looks at the last suffix alone: "photo.PNG" gives "png", "a.tar.gz" gives "gz", and a suffix of
// six characters falls back to "jpg".
QString ImageServices::uploadExtension(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Only a plain short suffix becomes part of a stored name.
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9]{1,5}$"));
    return plain.match(suffix).hasMatch() ? suffix : QStringLiteral("jpg");
}

QString ImageServices::uploadContentType(const QString& path) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    return type.isValid() && !type.isDefault() ? type.name() : QStringLiteral("application/octet-stream");
}

QString ImageServices::nextUploadFileName(const QString& extension) {
    static QElapsedTimer monotonic;
    if (!monotonic.isValid()) monotonic.start();
    QDateTime time = QDateTime::currentDateTime();
    // QDateTime stops at milliseconds, so the further digits come from a running timer. They are
    // not the wall clock's true microseconds and serve to keep names apart.
    int micro = int((monotonic.nsecsElapsed() / 1000) % 1000);
    auto& issued = image_services_detail::issuedNames();
    QString name = uploadFileName(time, micro, extension);
    while (issued.contains(name)) {
        // Carries into the next millisecond: when .042 with 999 is taken, .043 with 0 is tried.
        // Without the carry, 1000 would format like 0 and repeat a name of the same millisecond.
        if (++micro >= 1000) {
            micro = 0;
            time = time.addMSecs(1);
        }
        name = uploadFileName(time, micro, extension);
    }
    issued.insert(name);
    return name;
}

// Allows eight characters where uploadExtension allows five, as any kind of file may come here:
// "report.docx" gives "docx", "README" gives "bin".
QString ImageServices::storedFileExtension(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9]{1,8}$"));
    return plain.match(suffix).hasMatch() ? suffix : QStringLiteral("bin");
}

void ImageServices::uploadFile(const QString& path, const QString& contentType, const QString& folder,
                               std::function<void(const std::optional<QString>&)> done, QObject* context,
                               CloudStorage* storage) {
    QPointer<QObject> guard(context);
    const bool guarded = context != nullptr;
    // The one exit for every outcome once the upload has begun. It logs a failure first, so the
    // reason is recorded even when the context has gone and `done` is skipped.
    auto finish = [guard, guarded, done](const std::optional<QString>& link, const QString& why) {
        if (!link) qDebug().noquote() << "Upload error:" << why;
        if (guarded && !guard) return;
        if (done) done(link);
    };
    CloudStorage* store = storage ? storage : CloudStorage::instance();
    // The file is opened in this deferred call, so it must still exist then. The lambda copies
    // `store` as a raw pointer, so the storage has to outlive the upload.
    QTimer::singleShot(0, QCoreApplication::instance(), [=] {
        if (guarded && !guard) return;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return finish(std::nullopt, QStringLiteral("cannot read ") + path);
        const QByteArray bytes = file.readAll();
        const QString object = folder + QLatin1Char('/') + nextUploadFileName(storedFileExtension(path));
        store->putData(object, bytes, [=](const CloudReply& put) {
            if (!put.ok()) return finish(std::nullopt, put.errorCode() + ": " + put.errorMessage());
            store->getDownloadURL(object, [=](const CloudReply& link) {
                if (!link.ok() || !link.value().is_string())
                    return finish(std::nullopt, link.errorCode() + ": " + link.errorMessage());
                finish(QString::fromStdString(link.value().get<std::string>()), {});
            });
        }, contentType.isEmpty() ? QStringLiteral("application/octet-stream") : contentType);
    });
}

void ImageServices::uploadImages(const QList<ImageValue>& images, std::function<void()> onError, const QString& folder,
                                 Uploaded done, QObject* context, CloudStorage* storage) {
    auto run = std::make_shared<image_services_detail::UploadRun>();
    run->images = images;
    run->onError = std::move(onError);
    run->folder = folder;
    run->done = std::move(done);
    run->context = context;
    run->hasContext = context != nullptr;
    run->storage = storage ? storage : CloudStorage::instance();
    QTimer::singleShot(0, QCoreApplication::instance(), [run] {
        // Only the first element is tested: null then file gives an empty list and uploads
        // nothing, while file then null uploads the file and skips the null.
        if (run->images.isEmpty() || std::holds_alternative<std::monostate>(run->images.first()))
            return run->finish({});
        image_services_detail::step(run, 0);
    });
}

// Keeps the input order and, unlike step, also keeps built-in picture texts, so the list can be
// longer than the uploaded links.
QStringList ImageServices::pickedNames(const QList<ImageValue>& images) {
    QStringList out;
    for (const ImageValue& v : images) {
        if (const auto* file = std::get_if<LocalFile>(&v)) out << file->path;
        else if (const auto* text = std::get_if<QString>(&v)) out << *text;
    }
    return out;
}

}  // namespace app
