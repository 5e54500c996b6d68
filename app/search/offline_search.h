#pragma once
// The global search without a network: the business's cached listings
// whose product name or barcode contains the query (any letter case), then
// up to 20 cached members. Listings are found through the local database's
// full-text index of their names and barcodes; a hit's stored record is
// read only when its row is drawn or tapped.

#include "search_result.h"

#include <QList>
#include <QStringList>

#include <cstdint>

namespace app {

class OfflineService;

class OfflineSearch {
public:
    explicit OfflineSearch(OfflineService& offline) : offline_(offline) {}

    // Hits gathered before a failed read are kept; `failed` tells of one.
    QList<SearchResult> search(int64_t businessId, const QString& query, const QStringList& permittedTypes,
                               bool* failed = nullptr) const;

    // The listings part alone.
    static QList<SearchResult> searchListings(int64_t businessId, const QString& loweredQuery, bool* failed);

private:
    OfflineService& offline_;
};

}  // namespace app
