#pragma once
// The application's side of the cloud document store. One instance per
// messenger. Paths are "collection/id" (documents) and "collection"
// (collections), nested as deep as needed; each part is one segment.
//
// A document: {"id", "path", "exists", "data": object or null}.
// Values in data: null, booleans, integers, reals, texts, lists, objects,
// time stamps as {"$timestamp": "2024-05-01T10:00:00.000Z"}; in a write,
// serverTimestamp() becomes the store's time when the write lands.
//
// A query: {"collection": path,
//           "where": [{"field": name, "op": "==", "value": v}, ...],
//           "orderBy": [{"field": name, "descending": bool}, ...],
//           "limit": n,
//           "startAfter": a document of an earlier answer}
// answers {"documents": [document, ...]}.
//
// A batch: a list of {"type": "set", "path", "data", "merge": bool},
// {"type": "update", "path", "data"} and {"type": "delete", "path"}; all
// land or none.

#include "cloud_reply.h"

#include <nlohmann/json_fwd.hpp>

#include <QObject>

#include <memory>

class QDateTime;
namespace embedding { class BinaryMessenger; }

namespace app {

class CloudDocuments : public QObject {
    Q_OBJECT
public:
    static CloudDocuments* instance();  // on the application's messenger
    static CloudDocuments* forMessenger(embedding::BinaryMessenger* messenger);

    static nlohmann::ordered_json serverTimestamp();
    static nlohmann::ordered_json timestamp(const QDateTime& time);

    // A missing document is no failure: "exists" is false.
    // The store's settings ("persistenceEnabled").
    void applySettings(bool persistenceEnabled, CloudCallback done = {});

    void get(const QString& path, CloudCallback done);
    // Writes the whole document, or with `merge` only the given fields.
    void set(const QString& path, const nlohmann::ordered_json& data, bool merge, CloudCallback done = {});
    // Changes the given top-level fields of an existing document ("not-found" else).
    void update(const QString& path, const nlohmann::ordered_json& data, CloudCallback done = {});
    void remove(const QString& path, CloudCallback done = {});
    // A new document under a generated id. Value {"id", "path"}.
    void add(const QString& collection, const nlohmann::ordered_json& data, CloudCallback done = {});
    void query(const nlohmann::ordered_json& query, CloudCallback done);
    void batch(const nlohmann::ordered_json& writes, CloudCallback done = {});

    // Polls the document (or query) and calls `onChange` with its first
    // answer and then whenever the answer changes; a failed poll is reported
    // once per run of failures. `intervalMs` 0 takes the configured interval.
    [[nodiscard]] std::unique_ptr<CloudSubscription> watchDocument(const QString& path, CloudCallback onChange,
                                                                   int intervalMs = 0);
    [[nodiscard]] std::unique_ptr<CloudSubscription> watchQuery(const nlohmann::ordered_json& query,
                                                                CloudCallback onChange, int intervalMs = 0);

private:
    explicit CloudDocuments(embedding::BinaryMessenger* messenger, QObject* parent);
    std::unique_ptr<CloudSubscription> watch(const nlohmann::ordered_json& target, CloudCallback onChange);

    embedding::BinaryMessenger* messenger_;
};

}  // namespace app
