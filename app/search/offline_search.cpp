#include "offline_search.h"

#include "business_user/business_user.h"
#include "offline/database/database_helper.h"
#include "offline/offline_service.h"
#include "services_and_utils/lenient_json.h"
#include "users/user_model.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace app {

namespace offline_search_keys {

struct Key {
    int64_t id = 0;
    std::optional<QString> shownName;  // as stored
    QString name;     // lower-cased; empty without a product
    QString barcode;  // lower-cased
    bool hasProduct = false;
};

struct Table {
    int64_t businessId = -1;
    int64_t changeCount = -1;
    QString databasePath;
    std::vector<Key> keys;
};

Table& cache() {
    static Table table;
    return table;
}

// The key table of the business, read again when the database has changed.
const std::vector<Key>* keysOf(int64_t businessId, QString* error) {
    DatabaseHelper& db = DatabaseHelper::instance();
    Table& t = cache();
    const int64_t changes = db.changeCount();
    if (t.businessId == businessId && t.changeCount == changes && t.databasePath == db.path()) return &t.keys;
    auto rows = db.getBusinessPriceSearchKeys(businessId);
    if (!rows) {
        *error = rows.error;
        t = Table{};
        return nullptr;
    }
    std::vector<Key> keys;
    keys.reserve(rows.value.size());
    for (const auto& row : rows.value) {
        Key k;
        k.id = lenient::intAt(row, "id");
        const auto& name = lenient::at(row, "name");
        const auto& barcode = lenient::at(row, "barcode");
        k.hasProduct = !name.is_null() || !barcode.is_null();
        k.shownName = lenient::optText(name);
        k.name = k.shownName.value_or(QString()).toLower();
        k.barcode = lenient::optText(barcode).value_or(QString()).toLower();
        keys.push_back(std::move(k));
    }
    t.businessId = businessId;
    t.changeCount = changes;
    t.databasePath = db.path();
    t.keys = std::move(keys);
    return &t.keys;
}

}  // namespace offline_search_keys

void OfflineSearch::forgetKeys() { offline_search_keys::cache() = offline_search_keys::Table{}; }

QList<SearchResult> OfflineSearch::searchListings(int64_t businessId, const QString& loweredQuery, bool* failed) {
    QList<SearchResult> hits;
    QString error;
    const auto* keys = offline_search_keys::keysOf(businessId, &error);
    if (!keys) {
        if (failed) *failed = true;
        return hits;
    }
    std::vector<int64_t> ids;
    std::vector<const offline_search_keys::Key*> found;
    for (const auto& k : *keys)
        if (k.hasProduct && (k.name.contains(loweredQuery) || k.barcode.contains(loweredQuery))) {
            ids.push_back(k.id);
            found.push_back(&k);
        }
    if (ids.empty()) return hits;
    auto texts = DatabaseHelper::instance().getBusinessPriceTextsByIds(businessId, ids);
    // Both lists are by id; a row deleted in between would break the pairing.
    if (!texts || texts.value.size() != found.size()) {
        if (failed) *failed = true;
        return hits;
    }
    hits.reserve(int(found.size()));
    for (size_t i = 0; i < found.size(); ++i) {
        SearchResult r;
        r.id = found[i]->id;
        r.name = found[i]->shownName.value_or(QStringLiteral("Unknown"));
        r.description = found[i]->shownName;
        r.resultType = QStringLiteral("business_price");
        // The cached listing is the listing's own JSON form, as stored.
        r.setRawText(std::move(texts.value[i]));
        hits.append(std::move(r));
    }
    return hits;
}

QList<SearchResult> OfflineSearch::search(int64_t businessId, const QString& query, const QStringList& permittedTypes,
                                          bool* failed) const {
    const QString lowered = query.trimmed().toLower();
    QList<SearchResult> hits;
    bool broke = false;
    if (permittedTypes.isEmpty() || permittedTypes.contains(QStringLiteral("business_price")))
        hits = searchListings(businessId, lowered, &broke);
    if (!broke && (permittedTypes.isEmpty() || permittedTypes.contains(QStringLiteral("business_user")))) {
        const auto members = offline_.searchOfflineCustomers(businessId, lowered);
        if (!members) {
            broke = true;
        } else {
            for (const BusinessUser& m : members.value) {
                SearchResult r;
                r.id = m.id.value_or(0);
                r.name = m.name;
                r.description = m.user ? m.user->phoneNumber : std::nullopt;
                r.resultType = QStringLiteral("business_user");
                r.setRaw(m.toJson());
                hits.append(std::move(r));
            }
        }
    }
    if (failed) *failed = broke;
    return hits;
}

}  // namespace app
