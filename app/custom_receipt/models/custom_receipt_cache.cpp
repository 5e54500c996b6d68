/*
 * Holds the custom receipt groups of one business in a static entry shared by the whole process. A
 * request for that business is answered at once, before the call returns; one for another business
 * is loaded and, on success, replaces what was held. `clear` empties the entry and moves its
 * generation on, which a finishing load compares with the one it began under.
 */
#include "custom_receipt/models/custom_receipt_cache.h"

namespace app {

namespace {

struct CustomReceiptCacheEntry {
    std::optional<int64_t> businessId;
    CustomReceipt::Rows receipts;
    int generation = 0;  // bumped by clear(), so a load begun before it is not kept
};

CustomReceiptCacheEntry& customReceiptCacheEntry() {
    static CustomReceiptCacheEntry e;
    return e;
}

}  // namespace

void CustomReceiptCache::getForBusiness(int64_t businessId, Done done) {
    auto& e = customReceiptCacheEntry();
    if (e.businessId && *e.businessId == businessId) return done(e.receipts, QString());
    const int generation = e.generation;
    CustomReceipt::list(businessId, [businessId, generation, done](bool ok, const CustomReceipt::Rows& receipts,
                                                                   const QString& error) {
        auto& entry = customReceiptCacheEntry();
        // If a load begins at generation 4 and `clear` runs meanwhile, the entry stands at 5: the
        // caller still gets the groups, but they are not kept.
        if (ok && entry.generation == generation) {
            entry.businessId = businessId;
            entry.receipts = receipts;
        }
        // The error must not be empty here, since an empty one means success to the caller.
        if (!ok) return done({}, error.isEmpty() ? QStringLiteral("The custom receipts could not be loaded") : error);
        done(receipts, QString());
    });
}

void CustomReceiptCache::clear() {
    auto& e = customReceiptCacheEntry();
    e.businessId.reset();
    e.receipts.clear();
    ++e.generation;
}

std::optional<int64_t> CustomReceiptCache::cachedBusinessId() { return customReceiptCacheEntry().businessId; }

}  // namespace app
