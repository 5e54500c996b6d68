#pragma once
// The global search without a network: the business's cached listings
// whose product name or barcode contains the query (any letter case), then
// up to 20 cached members. Listings are matched against a small in-memory
// key table (id, name, barcode) that is read again whenever the local
// database has changed, so a query over tens of thousands of listings reads
// and decodes only the listings it finds.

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
    // Forgets the key table (tests, after writing behind the helper's back).
    static void forgetKeys();

private:
    OfflineService& offline_;
};

}  // namespace app
