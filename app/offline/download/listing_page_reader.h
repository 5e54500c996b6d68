#pragma once
// Reads one answer of the listings list for the local database without
// building a JSON tree: every listing keeps its own bytes from the page as
// its stored text, with only "business_id" put in. Anything the fast reader
// does not take (a malformed page, numbers beyond its range) is read again
// by the general JSON reader, so both roads accept and refuse the same
// answers.

#include "offline/database/database_helper.h"

#include <nlohmann/json_fwd.hpp>

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

namespace app {

// A listing's own word on whether its stock is kept in batches.
inline constexpr const char* kBatchTrackingKey = "use_batch_tracking";

struct ListingPage {
    std::vector<DatabaseHelper::StoredListing> listings;
    int lastPage = 1;
    std::optional<int64_t> total;    // "meta"."total", else a top-level "total"
    std::optional<int64_t> perPage;  // the same for "per_page"
    bool successFalse = false;    // the body's "success" is false
    bool messageNotText = false;  // a "message" that is neither text nor null
    // By listing: batch-tracked ("use_batch_tracking" true as the listing
    // itself reads) and carrying no batches of its own, so its batches are
    // asked for once the listings are stored.
    std::vector<bool> wantsBatches;
};

// Whether a listing's batches are to be asked for: batch-tracked as the
// listing itself reads ("use_batch_tracking" true) and carrying no batches
// of its own.
bool listingWantsBatches(const nlohmann::ordered_json& listing);

// The last page an answer names: "meta"."last_page", else a top-level
// "last_page", else the one known so far. Text that is no number gives 1.
int readLastPage(const nlohmann::ordered_json& answer, int current);
// A paging figure of an answer ("total", "per_page"): in "meta", else at
// the top level, if any.
std::optional<int64_t> readPaging(const nlohmann::ordered_json& answer, const char* key);

// Throws std::runtime_error for a page that cannot be read: not JSON, a
// "data" that is not a list, a listing that is not an object.
ListingPage readListingPage(const QByteArray& utf8, int64_t businessId, int currentLastPage);
// The same for an answer already decoded (the serving till's road).
ListingPage readListingPage(const nlohmann::ordered_json& answer, int64_t businessId, int currentLastPage);

}  // namespace app
