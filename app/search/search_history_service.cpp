/*
 * Keeps a user's search terms in a cloud collection, with one document per term and a time of last
 * use. Saving is a chain of replies: look for the same term and refresh its time, or else read the
 * user's terms, drop the oldest at the cap and add the new one. Every step that fails ends the
 * chain with done(false). The callbacks capture the store and plain values but not the service, so
 * the store must outlive a pending reply while the service need not.
 */
#include "search_history_service.h"

#include "auth/auth_service.h"
#include "services_and_utils/cloud/cloud_documents.h"
#include "services_and_utils/support/lenient_json.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace app {

namespace search_history_service_parts {

using Json = nlohmann::ordered_json;

// Builds one condition: field "text" and value "milk" give
// {"field":"text","op":"==","value":"milk"}.
Json whereEquals(const char* field, const QString& value) {
    return {{"field", field}, {"op", "=="}, {"value", value.toStdString()}};
}

// Callers may pass no callback; calling an empty std::function would throw.
void finish(const std::function<void(bool)>& done, bool ok) {
    if (done) done(ok);
}

}  // namespace search_history_service_parts

SearchHistoryService::SearchHistoryService(CloudDocuments* documents, std::function<std::optional<QString>()> uid)
    : documents_(documents), uid_(std::move(uid)) {}

CloudDocuments* SearchHistoryService::documents() const {
    return documents_ ? documents_ : CloudDocuments::instance();
}

// An empty uid counts as signed out, so the callers have one case to test.
std::optional<QString> SearchHistoryService::currentUid() const {
    auto uid = uid_ ? uid_() : AuthService::getCurrentUID();
    if (uid && uid->isEmpty()) return std::nullopt;
    return uid;
}

qint64 SearchHistoryService::nowMs() const {
    return (clock_ ? clock_() : QDateTime::currentDateTimeUtc()).toMSecsSinceEpoch();
}

void SearchHistoryService::saveSearchTerm(const QString& rawTerm, std::function<void(bool)> done) const {
    using search_history_service_parts::finish;
    using search_history_service_parts::Json;
    using search_history_service_parts::whereEquals;
    const auto uid = currentUid();
    const QString term = rawTerm.trimmed();
    // With nobody signed in or a blank term there is nothing to save, which is reported as success
    // without touching the store.
    if (!uid || term.isEmpty()) return finish(done, true);
    CloudDocuments* store = documents();
    // Taken once before the first request, so the stored time is that of the search and not of a
    // late reply.
    const qint64 now = nowMs();
    // Json::array is spelled out so that conditions stay a list; plain braces around string pairs
    // could be read as an object.
    const Json existing = {{"collection", kCollection},
                           {"where", Json::array({whereEquals("uid", *uid), whereEquals("text", term)})},
                           {"limit", 1}};
    const QString collection = QString::fromLatin1(kCollection);
    store->query(existing, [store, uid = *uid, term, now, collection, done](const CloudReply& found) {
        if (!found.ok()) return finish(done, false);
        const auto& docs = lenient::at(found.value(), "documents");
        if (docs.is_array() && !docs.empty()) {
            const QString path = lenient::textAt(docs.front(), "path");
            // A repeated term changes just its time, which moves it to the front of
            // getSearchHistoryQuery's order and adds no second document.
            return store->update(path, {{"updated_at", now}},
                                 [done](const CloudReply& r) { finish(done, r.ok()); });
        }
        // Ascending time puts the oldest term first, and the removal below relies on that by
        // taking docs.front().
        const Json all = {{"collection", kCollection},
                          {"where", Json::array({whereEquals("uid", uid)})},
                          {"orderBy", Json::array({{{"field", "updated_at"}, {"descending", false}}})}};
        store->query(all, [store, uid, term, now, collection, done](const CloudReply& mine) {
            if (!mine.ok()) return finish(done, false);
            const Json entry = {{"text", term.toStdString()}, {"uid", uid.toStdString()}, {"updated_at", now}};
            // Captures by value, because it may run from the removal's reply, after this callback
            // has returned.
            auto addNew = [store, collection, entry, done] {
                store->add(collection, entry, [done](const CloudReply& r) { finish(done, r.ok()); });
            };
            const auto& docs = lenient::at(mine.value(), "documents");
            // With exactly kMaxTerms stored, one goes and one comes, so the total stays at the
            // cap; with fewer, the term is added directly.
            if (docs.is_array() && int(docs.size()) >= kMaxTerms) {
                // Only the oldest goes, even when more than the cap are stored.
                return store->remove(lenient::textAt(docs.front(), "path"), [addNew, done](const CloudReply& r) {
                    // The add waits for a successful removal, so a failed one cannot push the
                    // total over the cap.
                    if (!r.ok()) return finish(done, false);
                    addNew();
                });
            }
            addNew();
        });
    });
}

// Returns the query's description without running it. The order is newest first, the reverse of
// the one used for trimming in saveSearchTerm.
nlohmann::ordered_json SearchHistoryService::getSearchHistoryQuery() const {
    using search_history_service_parts::Json;
    return {{"collection", kCollection},
            {"where", Json::array({search_history_service_parts::whereEquals("uid", currentUid().value_or(QString()))})},
            {"orderBy", Json::array({{{"field", "updated_at"}, {"descending", true}}})}};
}

// Expects the bare id that SearchHistory::fromMap yields, not a path; a refused id is reported as
// false and no request is made.
void SearchHistoryService::deleteSearchHistoryItem(const QString& id, std::function<void(bool)> done) const {
    // The id comes from a document of the store; it must stay one segment.
    if (id.isEmpty() || id.contains(u'/') || id == u"." || id == u"..")
        return search_history_service_parts::finish(done, false);
    documents()->remove(QString::fromLatin1(kCollection) + u'/' + id,
                        [done](const CloudReply& r) { search_history_service_parts::finish(done, r.ok()); });
}

void SearchHistoryService::clearAllHistory(std::function<void(bool)> done) const {
    using search_history_service_parts::finish;
    using search_history_service_parts::Json;
    const auto uid = currentUid();
    // Signed out, there is no history to clear, so this counts as success.
    if (!uid) return finish(done, true);
    CloudDocuments* store = documents();
    const Json mine = {{"collection", kCollection},
                       {"where", Json::array({search_history_service_parts::whereEquals("uid", *uid)})}};
    store->query(mine, [store, done](const CloudReply& found) {
        if (!found.ok()) return finish(done, false);
        // The deletes are collected and sent as one batch, so a single reply decides what `done`
        // hears. A user without terms sends an empty batch.
        Json writes = Json::array();
        const auto& docs = lenient::at(found.value(), "documents");
        if (docs.is_array())
            for (const auto& d : docs) writes.push_back({{"type", "delete"}, {"path", lenient::textAt(d, "path").toStdString()}});
        store->batch(writes, [done](const CloudReply& r) { finish(done, r.ok()); });
    });
}

}  // namespace app
