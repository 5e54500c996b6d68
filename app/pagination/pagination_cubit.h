#pragma once
// The loader of a live document list: reads a document-store query ten
// documents at a time, keeps a watch open on every window it has read, and
// merges what the watches report by document id. The first window's reports
// replace the list; a later window's reports add its new documents after
// the list. An empty report ends the list until a watch reports documents
// again. Failures leave the list as it is.
//
// Documents are the store's maps {"id", "path", "exists", "data"}.

#include <nlohmann/json.hpp>

#include <QObject>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace app {

class CloudDocuments;
class CloudSubscription;

struct PaginationState {
    bool loaded = false;  // false: PaginationInitial
    std::vector<nlohmann::ordered_json> documents;
    bool hasReachedEnd = false;
    bool operator==(const PaginationState&) const = default;
};

class PaginationCubit : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;

    // `query` is a query of CloudDocuments (collection, where, orderBy);
    // the cubit adds the window's "limit" and "startAfter". `watchIntervalMs`
    // 0 takes the store's configured interval.
    explicit PaginationCubit(nlohmann::ordered_json query, CloudDocuments* documents = nullptr,
                             int watchIntervalMs = 0, QObject* parent = nullptr);
    ~PaginationCubit() override;

    const PaginationState& state() const { return state_; }
    const std::optional<nlohmann::ordered_json>& lastDocument() const { return lastDocument_; }
    int subscriptionCount() const { return int(subscriptions_.size()); }

    // Starts again from the first window (earlier watches stay open).
    void refreshPaginatedList();
    // The next window, or the first when nothing is loaded yet; nothing once
    // the end is reached. A window already watched is not watched twice:
    // asked for again, it gives its watch's latest report once more.
    void getLiveDocuments();
    // Closes every watch.
    void dispose();

    // The previous list followed by the reported documents whose id it
    // does not hold yet (each id once).
    static std::vector<nlohmann::ordered_json> mergeSnapshots(const std::vector<nlohmann::ordered_json>& previous,
                                                              const std::vector<nlohmann::ordered_json>& reported);

Q_SIGNALS:
    void stateChanged();

private:
    nlohmann::ordered_json windowQuery(const std::optional<nlohmann::ordered_json>& after) const;
    void watchWindow(const std::optional<nlohmann::ordered_json>& after, bool first);
    void emitPaginatedState(const std::vector<nlohmann::ordered_json>& reported,
                            const std::vector<nlohmann::ordered_json>& previousList = {});

    nlohmann::ordered_json query_;
    CloudDocuments* documents_;
    int watchIntervalMs_;
    PaginationState state_;
    std::optional<nlohmann::ordered_json> lastDocument_;
    std::vector<std::unique_ptr<CloudSubscription>> subscriptions_;
    // Later windows by the id they start after: their watch's latest
    // report, none while the first is awaited.
    std::map<std::string, std::optional<std::vector<nlohmann::ordered_json>>> windows_;
};

}  // namespace app
