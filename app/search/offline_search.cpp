/*
 * Answers a search from the local database alone. search normalises the query, gathers listings
 * through searchListings and then members from the offline service, and stops at the first failed
 * read while keeping earlier hits. Listing hits carry a loader and an id instead of their record,
 * and member hits carry their JSON at once.
 */
#include "offline_search.h"

#include "business_user/business_user.h"
#include "offline/database/database_helper.h"
#include "offline/offline_service.h"
#include "services_and_utils/lenient_json.h"
#include "users/user_model.h"

#include <nlohmann/json.hpp>

namespace app {

namespace offline_search_parts {

// A hit's record as stored now; none (an empty map) once it is gone.
std::string storedListingText(int64_t id) {
    auto text = DatabaseHelper::instance().getBusinessPriceText(id);
    // A failed read and a deleted record both come back as empty text, so the caller cannot tell
    // them apart.
    return text && text.value ? std::move(*text.value) : std::string();
}

}  // namespace offline_search_parts

// `failed` is set to true on an error and otherwise left alone, so the caller must start it at
// false, as search does with `broke`.
QList<SearchResult> OfflineSearch::searchListings(int64_t businessId, const QString& loweredQuery, bool* failed) {
    QList<SearchResult> hits;
    auto found = DatabaseHelper::instance().searchBusinessPrices(businessId, loweredQuery);
    if (!found) {
        if (failed) *failed = true;
        return hits;
    }
    hits.reserve(qsizetype(found.value.size()));
    const QString type = QStringLiteral("business_price");
    for (auto& listing : found.value) {
        SearchResult r;
        r.id = listing.id;
        r.name = listing.name.value_or(QStringLiteral("Unknown"));
        // Must stay after the line above: the name is copied there and moved away here. A listing
        // without a name is shown as "Unknown" with no description.
        r.description = std::move(listing.name);
        r.resultType = type;
        // The cached listing is the listing's own JSON form, as stored.
        r.setRawLoader(&offline_search_parts::storedListingText, listing.id);
        hits.append(std::move(r));
    }
    return hits;
}

QList<SearchResult> OfflineSearch::search(int64_t businessId, const QString& query, const QStringList& permittedTypes,
                                          bool* failed) const {
    // "  Milk " becomes "milk"; both reads below get this form.
    const QString lowered = query.trimmed().toLower();
    QList<SearchResult> hits;
    bool broke = false;
    // An empty list of types means no restriction. With just "business_user" in it, listings are
    // skipped and the members are still read.
    if (permittedTypes.isEmpty() || permittedTypes.contains(QStringLiteral("business_price")))
        hits = searchListings(businessId, lowered, &broke);
    // After a failed listings read the members are not tried.
    if (!broke && (permittedTypes.isEmpty() || permittedTypes.contains(QStringLiteral("business_user")))) {
        const auto members = offline_.searchOfflineCustomers(businessId, lowered);
        if (!members) {
            broke = true;
        } else {
            for (const BusinessUser& m : members.value) {
                SearchResult r;
                // A member without an id gets 0, so 0 here does not name a stored member.
                r.id = m.id.value_or(0);
                r.name = m.name;
                r.description = m.user ? m.user->phoneNumber : std::nullopt;
                r.resultType = QStringLiteral("business_user");
                r.setRaw(m.toJson());
                hits.append(std::move(r));
            }
        }
    }
    // Written on success too, so a caller's old value is always replaced.
    if (failed) *failed = broke;
    return hits;
}

}  // namespace app
