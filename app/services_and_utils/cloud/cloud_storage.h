#pragma once
// The application's side of the cloud file storage: the bytes of a file put
// under a name from the storage root, and the download link of a stored
// file. One instance per messenger.

#include "cloud_reply.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace embedding { class BinaryMessenger; }

namespace app {

class CloudStorage : public QObject {
    Q_OBJECT
public:
    static CloudStorage* instance();  // on the application's messenger
    static CloudStorage* forMessenger(embedding::BinaryMessenger* messenger);

    // Value {"fullPath", "bucket", "name", "size"}. No metadata is sent.
    // `contentType` travels with the object when given ("image/png").
    void putData(const QString& path, const QByteArray& bytes, CloudCallback done, const QString& contentType = {});
    // Value: the link text.
    void getDownloadURL(const QString& path, CloudCallback done);

private:
    explicit CloudStorage(embedding::BinaryMessenger* messenger, QObject* parent);
    embedding::BinaryMessenger* messenger_;
};

}  // namespace app
