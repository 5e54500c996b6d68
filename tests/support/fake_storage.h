#pragma once
// A loopback fake of the cloud file storage: media uploads, object
// metadata with download tokens, and downloads by link. Objects are kept in
// memory by name. Requests that carry an id token must carry a valid one of
// the FakeCloud it is joined to.

#include "fake_backend.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace testsupport {

class FakeCloud;

class FakeStorage : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kBucket = "tavu-test.appspot.com";

    explicit FakeStorage(const FakeCloud* cloud = nullptr, QObject* parent = nullptr);
    bool start(quint16 port = 0);
    FakeBackend& backend() { return backend_; }
    const FakeBackend& backend() const { return backend_; }
    // The stored objects, to keep them across a restart.
    nlohmann::ordered_json state() const;
    void restoreState(const nlohmann::ordered_json& state);

    // The storage endpoint of the cloud options ("http://127.0.0.1:<port>/v0").
    QString endpoint() const { return backend_.origin() + "/v0"; }

    // Every answer waits this long (a slow network).
    void setLatencyMs(int ms) { latencyMs_ = ms; }
    // Uploads for which `fail` (given the upload's number from 1 and the
    // object's name) is true are refused with 503 and store nothing.
    void setUploadFailure(std::function<bool(int number, const QString& name)> fail) { fail_ = std::move(fail); }

    int uploadCount() const { return uploads_; }
    QStringList objectNames() const;
    QByteArray objectBytes(const QString& name) const;
    // The Content-Type the object was uploaded with.
    QByteArray objectContentType(const QString& name) const;
    // The download link the storage hands out for a stored object.
    QString downloadLinkOf(const QString& name) const;

private:
    struct Object {
        QByteArray bytes;
        QString token;
        QByteArray contentType;
    };
    CannedResponse handle(const RecordedRequest& r);
    bool authorized(const RecordedRequest& r) const;

    const FakeCloud* cloud_;
    FakeBackend backend_;
    std::map<QString, Object> objects_;
    int uploads_ = 0;
    int latencyMs_ = 0;
    std::function<bool(int, const QString&)> fail_;
};

}  // namespace testsupport
