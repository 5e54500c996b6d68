#pragma once
// What the search page knows and does, without a window: the hits on
// screen, loading and paging, online search with the offline search as its
// fallback, grouping by kind, and where a tapped hit leads.
//
// Each new search is a numbered run: an answer of a run that a later one has
// replaced is dropped, so a slow first answer never overwrites the hits of a
// later search. A load more that fails (or finds the network gone) keeps the
// hits on screen and ends paging.

#include "search_result.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <optional>

namespace app {

class OfflineService;
class PermissionChecker;

class SearchSession : public QObject {
    Q_OBJECT
public:
    struct Deps {
        std::function<std::optional<int64_t>()> businessId;
        // Called with the trimmed term at the start of every new search; not awaited.
        std::function<void(const QString&)> saveTerm;
        // Whether the internet or the serving till is reachable; default: the
        // process-wide connectivity watch.
        std::function<bool()> online;
        OfflineService* offline = nullptr;            // default: the process-wide one
    };

    struct Group {
        QString type;
        QList<SearchResult> hits;
    };

    // What the results area shows, in this order of precedence.
    enum class Showing { spinner, results, history, noProductFound, noResults };

    SearchSession(QStringList permittedTypes, Deps deps, QObject* parent = nullptr);

    // A new search (loadMore false) or the next page of the current one.
    void performSearch(const QString& query, bool loadMore = false);
    // The clear button, an emptied query or a search of blanks: back to the history.
    void clearResults();
    // The grouped list reports its scroll position: at 90 % of the extent
    // the next page is asked for, unless a request runs or nothing is left.
    void onScrolled(int position, int maximum);

    const QStringList& permittedTypes() const { return permittedTypes_; }
    const QList<SearchResult>& results() const { return results_; }
    bool isLoading() const { return isLoading_; }
    bool hasSearched() const { return hasSearched_; }
    int currentPage() const { return currentPage_; }
    bool hasMore() const { return hasMore_; }
    QString query() const { return query_; }
    // Why the last online search failed (its hits, if any, are those saved
    // on this computer); empty when it was answered.
    const QString& failure() const { return failure_; }
    Showing showing(const QString& fieldText) const;

    QList<Group> groups() const;
    // Header rows, hits and, while more may come, one trailing row.
    int totalRows() const;

    // The type order of the groups on screen.
    static const QStringList& groupOrder();
    // The kinds the search button asks for: the procurement list for a
    // business whose main type is "procurement", else the four defaults.
    static QStringList searchButtonTypes(const QString& mainTypeSlug);
    // The procurement dashboard's tile: the procurement list without "grn".
    static QStringList procurementDashboardTypes();
    // Chip labels of the permitted types.
    static QStringList displayFilterTypes(const QStringList& permittedTypes);

    // Where a tapped hit leads in navigate mode: a page by name with its
    // arguments, or an error toast, or nothing.
    struct Destination {
        QString pageName;
        QVariantMap args;
        QString errorToast;
    };
    static Destination destinationFor(const SearchResult& hit, const PermissionChecker& acting);

Q_SIGNALS:
    void changed();

private:
    void runOffline(int run, bool loadMore);
    void apply(int run, const QList<SearchResult>& hits, bool loadMore, bool hasMore, int pageAsked);

    QStringList permittedTypes_;
    Deps deps_;
    QList<SearchResult> results_;
    bool isLoading_ = false;
    bool hasSearched_ = false;
    int currentPage_ = 1;
    bool hasMore_ = true;
    QString query_;
    QString failure_;
    int run_ = 0;
    bool loadMoreRunning_ = false;
};

}  // namespace app
