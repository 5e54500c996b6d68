#pragma once
// The one toolkit of pictures in forms: picking (with a review and crop
// page), uploading local files to the cloud file storage, and converting
// between the back end's storage paths and full links.

#include "images/image_value.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace app {

class CloudStorage;

class ImageServices {
public:
    using Picked = std::function<void(const QList<LocalFile>& files)>;
    using Uploaded = std::function<void(const QStringList& links)>;

    // Unchanged when the text contains "http"; else the web address,
    // "storage/" and the path.
    static QString getImageStorageLink(const QString& path);
    // Every occurrence of the web address followed by "storage/" removed;
    // links of other hosts unchanged.
    static QString removeImageStorageLink(const QString& link);

    // Screens only (app_ui). One picture with `limit` 1, else any number;
    // the chosen files go through the crop page, whose list is handed back.
    // Empty when the dialog was cancelled or `context` has gone.
    static void pickImages(QWidget* context, Picked done, int limit = 10);
    static void goToMultiPicker(QWidget* context, int limit, Picked done);

    // Each local file is uploaded under folder + "/" + a new time-stamped
    // name, strictly one after the other, and replaced by its download link;
    // texts are kept as given except built-in pictures ("assets/images"),
    // which are dropped; nulls are skipped. An empty list or one whose first
    // element is null gives [] at once, without `onError`. A failure runs
    // `onError` once and gives []. Nothing more happens once `context`
    // (when given) has gone.
    static void uploadImages(const QList<ImageValue>& images, std::function<void()> onError, const QString& folder,
                             Uploaded done, QObject* context = nullptr, CloudStorage* storage = nullptr);
    // The pictures as picked (a file's path, a text as given), nulls
    // skipped: what a creation's key follows, since every upload makes new
    // links for the same pictures.
    static QStringList pickedNames(const QList<ImageValue>& images);

    // One local file of any kind stored under folder + "/" + a new
    // time-stamped name with the file's own extension (letters and digits
    // only, "bin" otherwise) and `contentType` as the object's type; `done`
    // gets its download link, or none when reading, storing or the link
    // failed. Nothing happens once `context` (when given) has gone.
    static void uploadFile(const QString& path, const QString& contentType, const QString& folder,
                           std::function<void(const std::optional<QString>& link)> done, QObject* context = nullptr,
                           CloudStorage* storage = nullptr);
    // The extension a stored file keeps: the lower-case suffix when it is
    // one to eight letters or digits, else "bin".
    static QString storedFileExtension(const QString& path);

    // "yyyy-MM-dd HH:mm:ss.zzz" of `time`, the three microsecond digits
    // when they are not zero, and "." with the extension ("jpg" when none).
    static QString uploadFileName(const QDateTime& time, int microseconds, const QString& extension = QStringLiteral("jpg"));
    // The name of the next upload: the local time with microsecond digits
    // from the monotonic clock, bumped while it would repeat a name given
    // earlier in this run, so two files never overwrite each other.
    static QString nextUploadFileName(const QString& extension = QStringLiteral("jpg"));
    // The file's own extension in lower case ("jpg" for none or an odd one)
    // and its content type, so an upload keeps its real kind.
    static QString uploadExtension(const QString& path);
    static QString uploadContentType(const QString& path);
};

}  // namespace app
