#pragma once
// The document store's REST protocol: reads, queries and atomic commits of
// writes, sent with the signed-in user's id token as bearer.
//
// Channel shapes it works with:
//   document   {"id", "path", "exists", "data": map or null}
//   query      {"collection": path, "where": [{"field", "op": "==", "value"}],
//               "orderBy": [{"field", "descending": bool}], "limit": n,
//               "startAfter": a document map (its "path" and "data")}
//   write      {"type": "set" | "update" | "delete", "path", "data",
//               "merge": bool}
// Field names in "where", "orderBy" and the keys of an update are single
// names, never dotted paths.

#include "plugins/cloud_common/cloud_platform.h"

#include "embedding/encodable_value.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>

namespace cloud {

class DocumentStore : public QObject {
    Q_OBJECT
public:
    using Reply = std::function<void(const std::optional<CloudError>& error, const embedding::EncodableValue& value)>;

    explicit DocumentStore(CloudPlatform* platform, QObject* parent = nullptr);

    // A missing document is no failure: its map says "exists" false.
    void get(const std::string& path, Reply done);
    // {"documents": [document maps]}
    void runQuery(const embedding::EncodableValue& request, Reply done);
    // All writes land or none; null on success.
    void commit(const embedding::EncodableList& writes, Reply done);
    // A new document under a generated id: {"id", "path"}.
    void add(const std::string& collection, const embedding::EncodableValue& data, Reply done);

    static std::string newDocumentId();

private:
    void send(const QByteArray& verb, const QByteArray& suffix, const QByteArray& body,
              std::function<void(const HttpAnswer&)> onAnswer, std::function<void(const CloudError&)> onError);
    std::string databaseName() const;
    std::string documentName(const std::vector<std::string>& segments) const;

    CloudPlatform* platform_;
};

}  // namespace cloud
