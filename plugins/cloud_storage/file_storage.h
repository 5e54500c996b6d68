#pragma once
// The cloud file storage's REST protocol: an object's bytes are sent in one
// request ("media" upload) and its download link is made from the object's
// download token. Requests carry the signed-in user's id token when there is
// one. Object names are checked and travel percent-encoded as one path part,
// so no name can reach another object, bucket or route.

#include "plugins/cloud_common/cloud_platform.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace cloud {

class FileStorage : public QObject {
    Q_OBJECT
public:
    // {"fullPath", "bucket", "name", "size"} for an upload, the link text
    // for a download link.
    using Reply = std::function<void(const std::optional<CloudError>& error, const Json& value)>;

    explicit FileStorage(CloudPlatform* platform, QObject* parent = nullptr);

    // An empty content type stores the object as application/octet-stream.
    void putData(const QString& path, const QByteArray& bytes, const QByteArray& contentType, Reply done);
    void getDownloadURL(const QString& path, Reply done);

    // An object name as the store accepts it: parts split by "/", none
    // empty, none "." or "..", no control characters, at most 1024 bytes.
    static bool isValidPath(const QString& path, QString* why = nullptr);

private:
    void send(const QByteArray& verb, const QUrl& url, const QByteArray& body,
              std::function<void(const HttpAnswer&)> onAnswer, Reply done, const QByteArray& contentType = {});
    QByteArray objectsUrl() const;

    CloudPlatform* platform_;
};

}  // namespace cloud
