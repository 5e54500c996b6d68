#include "offline/download/download_service.h"
#include "offline/offline_log.h"

#include "offline/database/database_helper.h"
#include "services_and_utils/api_service.h"
#include "services_and_utils/lenient_json.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QPointer>

#include <exception>
#include <map>

namespace app {

namespace {

using Json = nlohmann::ordered_json;

struct PhaseInfo {
    const char* key;
    const char* startMessage;
    const char* failureMessage;
};

constexpr PhaseInfo kPhases[] = {
    {"prices", "Starting download of products...", "Failed to download products"},
    {"catalogs", "Downloading catalogs...", "Failed to download catalogs"},
    {"payment_methods", "Downloading payment methods...", "Failed to download payment methods"},
    {"held_receipts", "Downloading held receipts...", "Failed to download held receipts"},
    {"customers", "Downloading customers...", "Failed to download customers"},
};


int statusOf(const ApiResponse& r) { return r.statusCode() ? r.statusCode() : 500; }

// The last page an answer names: "meta"."last_page", else a top-level
// "last_page", else the one known so far. Text that is no number gives 1.
int readLastPage(const Json& answer, int current) {
    const Json* value = nullptr;
    const Json& meta = lenient::at(answer, "meta");
    if (meta.is_object() && meta.contains("last_page")) value = &meta["last_page"];
    else if (answer.is_object() && answer.contains("last_page")) value = &answer["last_page"];
    if (!value) return current;
    if (value->is_number()) return int(lenient::toInt(*value));
    if (value->is_string()) return int(lenient::optInt(*value).value_or(1));
    return current;
}

// The "data" list of a page; a missing one is empty, any other kind breaks
// the phase.
const Json& itemsOf(const Json& answer) {
    static const Json empty = Json::array();
    const Json& data = lenient::at(answer, "data");
    if (data.is_null()) return empty;
    if (!data.is_array()) throw std::runtime_error("\"data\" is not a list");
    return data;
}

double fraction(int page, int lastPage) { return lastPage < 1 ? 1.0 : double(page) / double(lastPage); }

// Runs `body`; anything it throws fails the phase with the phase's line.
template <typename Body>
void guarded(const char* what, const std::function<void(bool)>& done, Body&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        debugLine(QStringLiteral("Error downloading %1: %2").arg(QLatin1String(what), QString::fromUtf8(e.what())));
        done(false);
    }
}

bool failedWrite(const char* what, const DbStatus& status, const std::function<void(bool)>& done) {
    if (status) return false;
    debugLine(QStringLiteral("Error downloading %1: %2").arg(QLatin1String(what), status.error));
    done(false);
    return true;
}

}  // namespace

struct DownloadService::Page {
    int page = 1;
    int lastPage = 1;
    int64_t total = 0;
    JsonList receipts;
};

DownloadService::DownloadService(QObject* parent) : QObject(parent) {}

void DownloadService::report(const QString& phase, double value, const QString& message) {
    if (onProgress) onProgress(phase, value, message);
}

void DownloadService::downloadAllDataForBusiness(int64_t businessId, int64_t memberId, Done done) {
    cancelled_ = false;
    businessId_ = businessId;
    memberId_ = memberId;
    runPhase(0, std::move(done));
}

void DownloadService::runPhase(size_t index, Done done) {
    if (index >= std::size(kPhases)) {
        report(QStringLiteral("complete"), 1.0, QStringLiteral("Download complete!"));
        if (done) done(true);
        return;
    }
    const PhaseInfo& phase = kPhases[index];
    report(QLatin1String(phase.key), 0.0, QLatin1String(phase.startMessage));
    QPointer<DownloadService> self(this);
    PhaseDone next = [self, index, done](bool ok) {
        if (!self) return;
        if (self->cancelled_) {
            if (done) done(false);
            return;
        }
        if (!ok) {
            if (self->onError) self->onError(QLatin1String(kPhases[index].failureMessage));
            if (done) done(false);
            return;
        }
        self->runPhase(index + 1, done);
    };
    try {
        switch (index) {
        case 0: downloadPrices(next); break;
        case 1: downloadCatalogs(next); break;
        case 2: downloadPaymentMethods(next); break;
        case 3: downloadHeldReceipts(next); break;
        default: downloadCustomers(next); break;
        }
    } catch (const std::exception& e) {
        const QString error = QString::fromUtf8(e.what());
        debugLine("Error downloading offline data: " + error);
        if (onError) onError("Download failed: " + error);
        if (done) done(false);
    }
}

// ---------------------------------------------------------------- listings

// Pages are fetched one ahead: the next request is in flight while a page
// is parsed and written. Parsed pages are written several at a time, each
// batch in one transaction with one prepared statement, so the per-commit
// cost is paid once per batch instead of once per page. The first page is
// written and reported before any other is asked for: it says how many
// there are.

struct DownloadService::PricesRun {
    int lastPage = 1;
    int nextToRequest = 1;
    int nextToWrite = 1;
    int inFlight = 0;
    int64_t total = 0;
    bool failed = false;
    bool finished = false;
    std::map<int, std::pair<JsonList, int>> ready;  // page: listings, last page it named
    PhaseDone done;
};

namespace {
constexpr int kPagesInFlight = 1;
constexpr int kPagesPerWrite = 10;
}  // namespace

void DownloadService::downloadPrices(PhaseDone done) {
    auto run = std::make_shared<PricesRun>();
    run->done = std::move(done);
    requestPricesPages(run);
}

void DownloadService::requestPricesPages(std::shared_ptr<PricesRun> run) {
    while (!cancelled_ && !run->failed && !run->finished && run->inFlight < kPagesInFlight &&
           run->nextToRequest <= run->lastPage &&
           run->nextToRequest - run->nextToWrite < kPagesPerWrite + kPagesInFlight) {
        if (run->nextToRequest > 1 && run->nextToWrite == 1) break;  // page 1 first
        fetchPricesPage(run, run->nextToRequest++);
    }
}

void DownloadService::fetchPricesPage(std::shared_ptr<PricesRun> run, int page) {
    ++run->inFlight;
    const Json body = {{"business_id", businessId_}, {"per_page", 100}, {"page", page}};
    QPointer<DownloadService> self(this);
    ApiService(this).skipLanDiversionWhenServing().post("business_prices/list", body, [self, run, page](const ApiResponse& r) {
        --run->inFlight;
        if (!self || run->finished) return;
        auto broke = [self, run](bool) {
            run->failed = true;
            self->writePricesPages(run);
            self->settlePrices(run);
        };
        guarded("business prices", broke, [&] {
            if (self->cancelled_ || run->failed) {
                self->settlePrices(run);
                return;
            }
            if (!r.succeeded()) {
                debugLine(QStringLiteral("Failed to fetch business prices page %1: %2").arg(page).arg(statusOf(r)));
                broke(false);
                return;
            }
            const Json& items = itemsOf(r.data());
            const int last = readLastPage(r.data(), run->lastPage);
            debugLine(QStringLiteral("Business prices page %1 of %2 (got %3 items)").arg(page).arg(last).arg(items.size()));
            run->lastPage = last;
            // The next page is asked for before this one is parsed and written.
            self->requestPricesPages(run);
            JsonList listings;
            listings.reserve(items.size());
            for (const Json& item : items) {
                if (!item.is_object()) throw std::runtime_error("a listing is not an object");
                listings.push_back(item);
                listings.back()["business_id"] = self->businessId_;
            }
            run->ready[page] = {std::move(listings), last};
            const bool allFetched = run->nextToRequest > run->lastPage && run->inFlight == 0;
            if (page == 1 || int(run->ready.size()) >= kPagesPerWrite || allFetched) self->writePricesPages(run);
            self->settlePrices(run);
        });
    });
}

void DownloadService::writePricesPages(std::shared_ptr<PricesRun> run) {
    std::vector<std::pair<int, std::pair<size_t, int>>> pages;  // page, (count, last)
    JsonList listings;
    while (!run->ready.empty() && run->ready.begin()->first == run->nextToWrite + int(pages.size())) {
        auto node = run->ready.extract(run->ready.begin());
        JsonList& part = node.mapped().first;
        pages.push_back({node.key(), {part.size(), node.mapped().second}});
        listings.insert(listings.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    }
    if (pages.empty()) return;
    // Listings are replaced by id: a later failure still leaves every
    // listing the cache had, and every page written before it.
    if (!listings.empty()) {
        const DbStatus s = DatabaseHelper::instance().insertBusinessPricesBatch(listings);
        if (!s) {
            debugLine(QStringLiteral("Error downloading business prices: %1").arg(s.error));
            run->failed = true;
            run->ready.clear();
            return;
        }
    }
    for (const auto& [page, info] : pages) {
        run->total += int64_t(info.first);
        ++run->nextToWrite;
        report(QStringLiteral("prices"), fraction(page, info.second),
               QStringLiteral("Downloaded %1 products (page %2 of %3)...").arg(run->total).arg(page).arg(info.second));
    }
}

void DownloadService::settlePrices(std::shared_ptr<PricesRun> run) {
    if (run->finished) return;
    if (!run->failed && !cancelled_) {
        requestPricesPages(run);
        if (run->inFlight > 0) return;  // the next answer carries on
        writePricesPages(run);
        if (!run->failed && run->nextToWrite <= run->lastPage) {
            requestPricesPages(run);
            if (run->inFlight > 0) return;
        }
    } else {
        // Stopped: what was fetched is kept, nothing more is asked for.
        if (!run->failed) writePricesPages(run);
        if (run->inFlight > 0) return;
    }
    run->finished = true;
    if (run->failed) {
        run->done(false);
        return;
    }
    // A cancellation ends here too; the caller sees the flag.
    debugLine(QStringLiteral("Downloaded %1 business prices for business %2").arg(run->total).arg(businessId_));
    run->done(true);
}

// ---------------------------------------------------------------- categories

void DownloadService::downloadCatalogs(PhaseDone done) {
    QPointer<DownloadService> self(this);
    const Json body = {{"business_id", businessId_}};
    ApiService(this).skipLanDiversionWhenServing().post("categories/get_my_categories", body, [self, done](const ApiResponse& r) {
        if (!self) return;
        guarded("catalogs", done, [&] {
            if (!r.succeeded()) {
                // The cached categories stay until a download succeeds.
                debugLine(QStringLiteral("Failed to fetch catalogs: %1").arg(statusOf(r)));
                done(false);
                return;
            }
            const Json categories = r.data().is_array() ? r.data() : Json::array();
            const int64_t businessId = self->businessId_;
            const size_t count = categories.size();
            DatabaseHelper& db = DatabaseHelper::instance();
            QString broken;
            const DbStatus written = db.inTransaction([&]() -> DbStatus {
                if (auto s = db.deleteCatalogueBusinessPricesForBusiness(businessId); !s) return s;
                if (auto s = db.deleteCatalogs(businessId); !s) return s;
                size_t position = 0;
                for (const Json& element : categories) {
                    ++position;
                    if (!element.is_object()) return DbStatus::failure(QStringLiteral("a category is not an object"));
                    const std::optional<int64_t> id = lenient::optIntAt(element, "id");
                    if (!id) continue;
                    std::vector<int64_t> links;
                    const Json& listed = lenient::at(element, "business_prices");
                    if (listed.is_array())
                        for (const Json& listing : listed)
                            if (auto linkId = lenient::optIntAt(listing, "id")) links.push_back(*linkId);
                    Json category = element;
                    category.erase("business_prices");
                    category["business_id"] = businessId;
                    if (auto s = db.insertOrUpdateCatalog(*id, businessId, category); !s) return s;
                    if (!links.empty())
                        if (auto s = db.insertCatalogueBusinessPricesBatch(*id, links); !s) return s;
                    self->report(QStringLiteral("catalogs"), double(position) / double(count),
                                 QStringLiteral("Downloaded %1 of %2 catalogs...").arg(position).arg(count));
                }
                return DbStatus::success();
            });
            if (failedWrite("catalogs", written, done)) return;
            self->report(QStringLiteral("catalogs"), 1.0, QStringLiteral("Downloaded %1 catalogs").arg(count));
            debugLine(QStringLiteral("Downloaded %1 catalogs for business %2").arg(count).arg(businessId));
            done(true);
        });
    });
}

// ---------------------------------------------------------------- payment methods

void DownloadService::downloadPaymentMethods(PhaseDone done) {
    QPointer<DownloadService> self(this);
    ApiService(this).skipLanDiversionWhenServing().post("payment_methods/list", [self, done](const ApiResponse& r) {
        if (!self) return;
        guarded("payment methods", done, [&] {
            if (!r.succeeded()) {
                debugLine(QStringLiteral("Failed to fetch payment methods: %1").arg(statusOf(r)));
                done(false);
                return;
            }
            JsonList methods;
            if (r.data().is_array())
                for (const Json& m : r.data()) methods.push_back(m);
            if (failedWrite("payment methods", DatabaseHelper::instance().replacePaymentMethods(methods), done)) return;
            const QString text = QStringLiteral("Downloaded %1 payment methods").arg(methods.size());
            self->report(QStringLiteral("payment_methods"), 1.0, text);
            debugLine(text);
            done(true);
        });
    });
}

// ---------------------------------------------------------------- held receipts

void DownloadService::downloadHeldReceipts(PhaseDone done) {
    heldReceiptsPage(std::make_shared<Page>(), std::move(done));
}

void DownloadService::heldReceiptsPage(std::shared_ptr<Page> state, PhaseDone done) {
    if (cancelled_) {
        done(true);  // the cache keeps the earlier download's copies
        return;
    }
    if (state->page > state->lastPage) {
        // Every page is in: the member's synced copies are replaced as a
        // whole, so a second download does not add them again.
        DatabaseHelper& db = DatabaseHelper::instance();
        const int64_t businessId = businessId_, memberId = memberId_;
        const DbStatus written = db.inTransaction([&]() -> DbStatus {
            if (auto s = db.deleteSyncedHeldReceipts(businessId, memberId); !s) return s;
            for (const Json& receipt : state->receipts)
                if (auto s = db.insertHeldReceipt(businessId, memberId, true, receipt, lenient::optIntAt(receipt, "id")); !s)
                    return s.status();
            return db.dropHeldReceiptsPendingDelete();
        });
        if (failedWrite("held receipts", written, done)) return;
        debugLine(QStringLiteral("Downloaded %1 held receipts for business %2").arg(state->total).arg(businessId));
        done(true);
        return;
    }
    const Json body = {{"business_id", businessId_}, {"business_user_id", memberId_}, {"page", state->page}, {"per_page", 20}};
    QPointer<DownloadService> self(this);
    ApiService(this).skipLanDiversionWhenServing().post("held_receipts/list", body, [self, state, done](const ApiResponse& r) {
        if (!self) return;
        guarded("held receipts", done, [&] {
            if (!r.succeeded()) {
                debugLine(QStringLiteral("Failed to fetch held receipts page %1: %2").arg(state->page).arg(statusOf(r)));
                done(false);
                return;
            }
            const Json& items = itemsOf(r.data());
            if (r.data().is_object() && r.data().contains("meta")) {
                const Json& last = lenient::at(r.data()["meta"], "last_page");
                if (last.is_null()) state->lastPage = 1;
                else if (last.is_number()) state->lastPage = int(lenient::toInt(last));
                else throw std::runtime_error("\"last_page\" is not a number");
            }
            for (const Json& receipt : items) {
                if (!receipt.is_object()) throw std::runtime_error("a held receipt is not an object");
                state->receipts.push_back(receipt);
                ++state->total;
            }
            self->report(QStringLiteral("held_receipts"), fraction(state->page, state->lastPage),
                         QStringLiteral("Downloaded %1 held receipts...").arg(state->total));
            ++state->page;
            self->heldReceiptsPage(state, done);
        });
    });
}

// ---------------------------------------------------------------- members

void DownloadService::downloadCustomers(PhaseDone done) { customersPage(1, 1, 0, std::move(done)); }

void DownloadService::customersPage(int page, int lastPage, int64_t total, PhaseDone done) {
    if (page > lastPage || cancelled_) {
        report(QStringLiteral("customers"), 1.0, QStringLiteral("Downloaded %1 customers").arg(total));
        debugLine(QStringLiteral("Downloaded %1 customers for business %2").arg(total).arg(businessId_));
        done(true);
        return;
    }
    const Json body = {{"business_id", businessId_}, {"page", page}, {"per_page", 100}};
    QPointer<DownloadService> self(this);
    ApiService(this).skipLanDiversionWhenServing().post("business_users/list", body, [self, page, lastPage, total, done](const ApiResponse& r) {
        if (!self) return;
        guarded("customers", done, [&] {
            if (!r.succeeded()) {
                debugLine(QStringLiteral("Failed to fetch customers page %1: %2").arg(page).arg(statusOf(r)));
                done(false);
                return;
            }
            const Json& items = itemsOf(r.data());
            const int last = readLastPage(r.data(), lastPage);
            debugLine(QStringLiteral("Customers page %1 of %2 (got %3 items)").arg(page).arg(last).arg(items.size()));
            int64_t stored = 0;
            DatabaseHelper& db = DatabaseHelper::instance();
            const int64_t businessId = self->businessId_;
            const DbStatus written = db.inTransaction([&]() -> DbStatus {
                for (const Json& member : items) {
                    if (!member.is_object()) return DbStatus::failure(QStringLiteral("a member is not an object"));
                    const std::optional<int64_t> id = lenient::optIntAt(member, "id");
                    if (!id) continue;
                    // The signed-in user's own membership keeps the record the
                    // business list stored (with its business): the offline
                    // business list is read from it.
                    if (*id == self->memberId_) {
                        ++stored;
                        continue;
                    }
                    if (auto s = db.insertOrUpdateBusinessUser(*id, businessId, member); !s) return s;
                    ++stored;
                }
                return DbStatus::success();
            });
            if (failedWrite("customers", written, done)) return;
            const int64_t sum = total + stored;
            self->report(QStringLiteral("customers"), fraction(page, last),
                         QStringLiteral("Downloaded %1 customers (page %2 of %3)...").arg(sum).arg(page).arg(last));
            self->customersPage(page + 1, last, sum, done);
        });
    });
}

}  // namespace app
