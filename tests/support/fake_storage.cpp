/*
 * Keeps uploaded objects in memory by name and serves upload, metadata and download over HTTP.
 * Every request reaches one fallback handler, which checks the bucket path, then the
 * authorization, then picks the action from the method and the rest of the path. An upload gives
 * its object a token, and a download must present that token. The cloud passed in is held as a
 * plain pointer and asked about id tokens during requests, so it must outlive this object unless
 * it is null.
 */
#include "fake_storage.h"

#include "fake_cloud.h"

#include <QUrl>
#include <QUuid>

namespace testsupport {
using Json = nlohmann::ordered_json;

namespace fake_storage_detail {

CannedResponse storageError(int status, const QString& message) {
    return CannedResponse::json({{"error", {{"code", status}, {"message", message.toStdString()}}}}, status);
}

}  // namespace fake_storage_detail

FakeStorage::FakeStorage(const FakeCloud* cloud, QObject* parent) : QObject(parent), cloud_(cloud) {
    backend_.setFallback([this](const RecordedRequest& r) {
        // The latency is set on every answer, errors included, and read per request, so a change
        // applies from the next one.
        CannedResponse answer = handle(r);
        answer.delayMs = latencyMs_;
        return answer;
    });
}

bool FakeStorage::start(quint16 port) { return backend_.start(port); }

// Bytes go out as Base64 because JSON strings must be valid UTF-8 and an object may hold arbitrary
// data.
nlohmann::ordered_json FakeStorage::state() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [name, o] : objects_)
        out[name.toStdString()] = {{"token", o.token.toStdString()},
                                   {"bytes", o.bytes.toBase64().toStdString()},
                                   {"content_type", o.contentType.toStdString()}};
    return out;
}

// Merges into the present objects: a name found in the state is replaced, others stay. Entries
// that aren't objects are skipped, and missing fields become empty.
void FakeStorage::restoreState(const nlohmann::ordered_json& state) {
    if (!state.is_object()) return;
    for (auto it = state.begin(); it != state.end(); ++it) {
        const auto& v = it.value();
        if (!v.is_object()) continue;
        // Positional initialization: bytes, token, content type must follow the member order of
        // the stored type.
        objects_[QString::fromStdString(it.key())] = {
            QByteArray::fromBase64(QByteArray::fromStdString(v.value("bytes", std::string()))),
            QString::fromStdString(v.value("token", std::string())),
            QByteArray::fromStdString(v.value("content_type", std::string()))};
    }
}

QStringList FakeStorage::objectNames() const {
    QStringList out;
    for (const auto& [name, _] : objects_) out << name;
    return out;
}

QByteArray FakeStorage::objectBytes(const QString& name) const {
    auto it = objects_.find(name);
    return it == objects_.end() ? QByteArray() : it->second.bytes;
}

QByteArray FakeStorage::objectContentType(const QString& name) const {
    auto it = objects_.find(name);
    return it == objects_.end() ? QByteArray() : it->second.contentType;
}

QString FakeStorage::downloadLinkOf(const QString& name) const {
    auto it = objects_.find(name);
    if (it == objects_.end()) return {};
    // Encoding turns slashes in the name into %2F, so "a/b.jpg" travels as the single segment
    // "a%2Fb.jpg"; `handle` decodes it again.
    return endpoint() + "/b/" + QString::fromLatin1(QUrl::toPercentEncoding(kBucket)) + "/o/" +
           QString::fromLatin1(QUrl::toPercentEncoding(name)) + "?alt=media&token=" + it->second.token;
}

bool FakeStorage::authorized(const RecordedRequest& r) const {
    const QByteArray auth = r.header("Authorization");
    // A request with no header passes here; downloads are checked by the token in their query
    // instead.
    if (auth.isEmpty()) return true;
    if (!auth.startsWith("Firebase ")) return false;
    // Skips the 9 characters of "Firebase " to reach the id token. With no cloud, any token after
    // that prefix is accepted.
    return !cloud_ || cloud_->uidOfIdToken(QString::fromUtf8(auth.mid(9))).has_value();
}

CannedResponse FakeStorage::handle(const RecordedRequest& r) {
    using fake_storage_detail::storageError;
    const QString root = QStringLiteral("/v0/b/") + QString::fromLatin1(QUrl::toPercentEncoding(kBucket)) + "/o";
    if (!r.path.startsWith(root)) return storageError(404, "Not Found.");
    if (!authorized(r)) return storageError(401, "Invalid HTTP method/URL pair or credentials.");
    // Empty for an upload, "/" plus the encoded name for a single object.
    const QString tail = r.path.mid(root.size());
    if (r.method == "POST" && tail.isEmpty()) {
        if (r.query.queryItemValue("uploadType") != "media") return storageError(400, "Unsupported upload");
        const QString name = r.query.queryItemValue("name", QUrl::FullyDecoded);
        if (name.isEmpty()) return storageError(400, "No object name");
        // Counted before the failure hook runs, so a failed attempt uses up a number: if the hook
        // fails number 1, the retry arrives as number 2. Uploads refused with 400 above aren't
        // counted.
        const int number = ++uploads_;
        if (fail_ && fail_(number, name)) return storageError(503, "The storage is not available");
        Object& o = objects_[name];
        o.bytes = r.body;
        o.contentType = r.header("Content-Type");
        // Uploading to an existing name replaces its token too, so links handed out earlier then
        // get 403.
        o.token = QUuid::createUuid().toString(QUuid::WithoutBraces);
        return CannedResponse::json({{"name", name.toStdString()},
                                     {"bucket", kBucket},
                                     {"size", std::to_string(o.bytes.size())},
                                     {"contentType", o.contentType.toStdString()},
                                     {"downloadTokens", o.token.toStdString()}});
    }
    if (r.method == "GET" && tail.startsWith('/')) {
        const QString name = QUrl::fromPercentEncoding(tail.mid(1).toUtf8());
        auto it = objects_.find(name);
        if (it == objects_.end()) return storageError(404, "Not Found.");
        if (r.query.queryItemValue("alt") == "media") {
            if (r.query.queryItemValue("token") != it->second.token) return storageError(403, "Permission denied.");
            // Sent with a fixed type; the type given at upload is read through
            // `objectContentType`.
            return CannedResponse::raw(it->second.bytes, 200, "application/octet-stream");
        }
        // Without alt=media the answer is the metadata, with the size as text ("5" for five bytes)
        // and the token needed to build a download link.
        return CannedResponse::json({{"name", name.toStdString()},
                                     {"bucket", kBucket},
                                     {"size", std::to_string(it->second.bytes.size())},
                                     {"downloadTokens", it->second.token.toStdString()}});
    }
    return storageError(400, "Unsupported request");
}

}  // namespace testsupport
