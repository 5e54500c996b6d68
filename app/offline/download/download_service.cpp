#include "offline/download/download_service.h"
#include "offline/download/listing_batches.h"
#include "offline/download/listing_page_reader.h"
#include "offline/database/offline_log.h"

#include "offline/database/database_helper.h"
#include "pagination/page_loop_end.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/off_thread.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <exception>
#include <limits>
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
    explicit Page(int perPage) : perPage(perPage), end(perPage) {}
    int perPage;
    int page = 1;
    int lastPage = 1;
    int64_t total = 0;
    JsonList receipts;
    PageLoopEnd end;
};

DownloadService::DownloadService(QObject* parent) : QObject(parent) {}

void DownloadService::report(const QString& phase, double value, const QString& message) {
    if (onProgress) onProgress(phase, value, message);
}

void DownloadService::downloadAllDataForBusiness(int64_t businessId, int64_t memberId, Done done) {
    cancelled_ = false;
    wantBatches_.clear();
    listed_.clear();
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
        case 0:
            // The listings' batches ride with the prices: a batch that cannot
            // be read never fails the download.
            downloadPrices([self, next](bool ok) {
                if (!self || !ok || self->cancelled_) return next(ok);
                self->downloadBatches([next](bool) { next(true); });
            });
            break;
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

// ---------------------------------------------------------------- batches

// The batch-tracked listings the pages brought without batches of their own
// are asked for theirs.
void DownloadService::downloadBatches(PhaseDone done) {
    ListingBatchesAsk ask;
    ask.context = this;
    ask.db = &DatabaseHelper::instance();
    ask.listings = std::move(wantBatches_);
    wantBatches_.clear();
    // The listings the pages told of are known; only those the cache held
    // beside them are read (none, as a rule).
    const auto rows = ask.db->getBusinessPricesBesides(businessId_, listed_);
    listed_.clear();
    if (!rows) {
        debugLine("Error downloading batches: " + rows.error);
        return done(false);
    }
    for (const Json& l : rows.value)
        if (listingWantsBatches(l) && lenient::optIntAt(l, "id")) ask.listings.push_back(lenient::intAt(l, "id"));
    std::sort(ask.listings.begin(), ask.listings.end());
    QPointer<DownloadService> self(this);
    ask.stop = [self] { return !self || self->cancelled_; };
    askListingBatches(std::move(ask), [done = std::move(done)](const ListingBatchesEnd& end) {
        if (!end.ok) debugLine(end.error);
        done(end.ok);
    });
}

// ---------------------------------------------------------------- listings

// Several pages are in flight at once; each answer is read as it comes and
// the pages are written in page order, all inside the phase's one long
// write, so the disk sees one commit instead of one per page. Page 1 is
// awaited before any other is asked for: it says how many there are.

namespace {
constexpr int kPerPage = 100;

// What a page's rows are, to tell a page that repeats the one before.
QByteArray fingerprintOf(const std::vector<DatabaseHelper::StoredListing>& listings) {
    QByteArray print;
    for (const auto& l : listings) {
        if (l.id) print += QByteArray::number(qlonglong(*l.id));
        else print += QByteArray::fromStdString(l.text);
        print += ',';
    }
    return print;
}
}  // namespace

struct DownloadService::PricesRun {
    int lastPage = 1;
    int nextToRequest = 1;
    int nextToWrite = 1;
    int inFlight = 0;
    int reading = 0;  // answers being read on the pool
    int64_t total = 0;
    bool firstRead = false;
    bool failed = false;
    // The first page that failed: the pages before it that are still on
    // their way are written when they come, as if they had come one by one.
    int failedAt = std::numeric_limits<int>::max();
    // The first page past the end the pages themselves showed (a short or
    // repeated page, or the total's count): not asked for, nor written.
    int endAt = std::numeric_limits<int>::max();
    PageLoopEnd end{kPerPage};
    bool finished = false;
    bool bulk = false;
    std::map<int, ListingPage> ready;  // read, waiting for the pages before them
    // The stored listings in the order written: whether their batches are
    // to be asked for.
    std::vector<std::pair<int64_t, bool>> batchKey;
    PhaseDone done;

    DbStatus endBulk() {
        if (!bulk) return DbStatus::success();
        bulk = false;
        return DatabaseHelper::instance().endBulkWrite();
    }
    ~PricesRun() { endBulk(); }
};

// A page's answer as read, or why it could not be.
struct DownloadService::ReadOutcome {
    ListingPage page;
    std::optional<QString> error;
};

namespace {
constexpr int kPagesInFlight = 4;
// Pages read ahead of the one being waited for, at most.
constexpr int kPagesAhead = 2 * kPagesInFlight;
}  // namespace

void DownloadService::downloadPrices(PhaseDone done) {
    auto run = std::make_shared<PricesRun>();
    run->done = std::move(done);
    DatabaseHelper::instance().beginBulkWrite();
    run->bulk = true;
    requestPricesPages(run);
}

void DownloadService::requestPricesPages(std::shared_ptr<PricesRun> run) {
    while (!cancelled_ && !run->failed && !run->finished && run->inFlight < kPagesInFlight &&
           run->nextToRequest <= run->lastPage && run->nextToRequest < run->endAt &&
           run->nextToRequest - run->nextToWrite < kPagesAhead) {
        if (run->nextToRequest > 1 && !run->firstRead) break;  // page 1 first
        fetchPricesPage(run, run->nextToRequest++);
    }
}

void DownloadService::fetchPricesPage(std::shared_ptr<PricesRun> run, int page) {
    ++run->inFlight;
    const Json body = {{"business_id", businessId_}, {"per_page", kPerPage}, {"page", page}};
    QPointer<DownloadService> self(this);
    ApiService::PostOptions options;
    options.keepRawBody = true;
    auto answered = [self, run, page](const ApiResponse& r) {
        --run->inFlight;
        if (!self || run->finished) return;
        auto broke = [self, run, page](bool) { self->failPricesAt(run, page); };
        guarded("business prices", broke, [&] {
            if (self->cancelled_ || page > run->failedAt || page >= run->endAt) {
                self->settlePrices(run);
                return;
            }
            auto fetchFailed = [&](int status) {
                debugLine(QStringLiteral("Failed to fetch business prices page %1: %2").arg(page).arg(status));
                broke(false);
            };
            if (!r.succeeded()) return fetchFailed(statusOf(r));
            if (const QByteArray* raw = r.rawBody()) {
                // Read on the pool while this thread stores the pages before
                // it; the run waits for the reading as for an answer.
                ++run->reading;
                const int64_t businessId = self->businessId_;
                const int lastPage = run->lastPage;
                off_thread::run(
                    self,
                    [bytes = *raw, businessId, lastPage]() -> ReadOutcome {
                        try {
                            return {readListingPage(bytes, businessId, lastPage), {}};
                        } catch (const std::exception& e) {
                            return {{}, QString::fromUtf8(e.what())};
                        }
                    },
                    [self, run, page](ReadOutcome outcome) {
                        --run->reading;
                        if (!self || run->finished) return;
                        self->takePricesPage(run, page, std::move(outcome));
                    });
                return;
            }
            self->takePricesPage(run, page, {readListingPage(r.data(), self->businessId_, run->lastPage), {}});
        });
    };
    ApiService(this).skipLanDiversionWhenServing().post("business_prices/list", body, answered, options);
}

void DownloadService::takePricesPage(std::shared_ptr<PricesRun> run, int page, ReadOutcome outcome) {
    auto broke = [this, run, page] { failPricesAt(run, page); };
    if (outcome.error) {
        debugLine(QStringLiteral("Error downloading business prices: %1").arg(*outcome.error));
        return broke();
    }
    guarded("business prices", [broke](bool) { broke(); }, [&] {
        if (cancelled_ || page > run->failedAt || page >= run->endAt) {
            settlePrices(run);
            return;
        }
        ListingPage& read = outcome.page;
        // What a decoded answer would have been: a failure (500), or a 200
        // that says it did not succeed.
        if (read.messageNotText || read.successFalse) {
            const int status = read.messageNotText ? 500 : 200;
            debugLine(QStringLiteral("Failed to fetch business prices page %1: %2").arg(page).arg(status));
            return broke();
        }
        debugLine(QStringLiteral("Business prices page %1 of %2 (got %3 items)")
                      .arg(page)
                      .arg(read.lastPage)
                      .arg(read.listings.size()));
        if (run->endAt == std::numeric_limits<int>::max()) run->lastPage = read.lastPage;
        run->firstRead = true;
        run->ready[page] = std::move(read);
        // The next pages are asked for before this one is written; page 1
        // is written and reported first, so a cancellation at its report
        // asks for nothing more.
        if (page > 1) requestPricesPages(run);
        writePricesPages(run);
        settlePrices(run);
    });
}

// A page that failed: the pages before it are still written as they come.
void DownloadService::failPricesAt(std::shared_ptr<PricesRun> run, int page) {
    run->failed = true;
    run->failedAt = std::min(run->failedAt, page);
    settlePrices(run);
}

void DownloadService::writePricesPages(std::shared_ptr<PricesRun> run) {
    DatabaseHelper& db = DatabaseHelper::instance();
    while (!run->ready.empty() && run->ready.begin()->first == run->nextToWrite &&
           run->nextToWrite < run->failedAt && run->nextToWrite < run->endAt) {
        auto node = run->ready.extract(run->ready.begin());
        ListingPage& read = node.mapped();
        const auto verdict = run->end.afterPage(node.key(), int64_t(read.listings.size()), read.lastPage, read.total,
                                                fingerprintOf(read.listings), read.perPage);
        if (verdict != PageLoopEnd::Verdict::More) {
            // Pages asked for beyond this one are dropped as they come.
            run->endAt = verdict == PageLoopEnd::Verdict::Repeat ? node.key() : node.key() + 1;
            run->lastPage = run->endAt - 1;
            run->ready.clear();
            if (verdict == PageLoopEnd::Verdict::Repeat) {
                report(QStringLiteral("prices"), 1.0,
                       QStringLiteral("Downloaded %1 products (page %2 of %2)...").arg(run->total).arg(run->lastPage));
                return;
            }
        }
        // A listing of several pages keeps the text of its last.
        for (size_t i = 0; i < read.listings.size(); ++i)
            if (read.listings[i].id) run->batchKey.emplace_back(*read.listings[i].id, read.wantsBatches.at(i));
        const size_t count = read.listings.size();
        // Listings are replaced by id: a later failure still leaves every
        // listing the cache had, and every page written before it.
        if (count > 0) {
            if (const DbStatus s = db.insertStoredListings(businessId_, std::move(read.listings)); !s) {
                debugLine(QStringLiteral("Error downloading business prices: %1").arg(s.error));
                run->failed = true;
                run->failedAt = std::min(run->failedAt, node.key());
                run->ready.clear();
                return;
            }
        }
        run->total += int64_t(count);
        ++run->nextToWrite;
        const int pages = verdict == PageLoopEnd::Verdict::Last ? node.key() : read.lastPage;
        report(QStringLiteral("prices"), fraction(node.key(), pages),
               QStringLiteral("Downloaded %1 products (page %2 of %3)...").arg(run->total).arg(node.key()).arg(pages));
    }
}

void DownloadService::settlePrices(std::shared_ptr<PricesRun> run) {
    if (run->finished) return;
    if (!run->failed && !cancelled_) requestPricesPages(run);
    // Stopped or not, the answers on their way are awaited; a stopped run
    // keeps what it wrote and asks for nothing more.
    if (run->inFlight > 0 || run->reading > 0) return;
    run->finished = true;
    if (const DbStatus committed = run->endBulk(); !committed) {
        debugLine(QStringLiteral("Error downloading business prices: %1").arg(committed.error));
        run->failed = true;
    }
    if (run->failed) {
        run->done(false);
        return;
    }
    wantBatches_.clear();
    listed_.clear();
    std::stable_sort(run->batchKey.begin(), run->batchKey.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    listed_.reserve(run->batchKey.size());
    for (size_t i = 0; i < run->batchKey.size(); ++i) {
        const bool last = i + 1 == run->batchKey.size() || run->batchKey[i + 1].first != run->batchKey[i].first;
        if (!last) continue;
        listed_.push_back(run->batchKey[i].first);
        if (run->batchKey[i].second) wantBatches_.push_back(run->batchKey[i].first);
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
            // A body that is no list is no answer: it must not empty the cache.
            // The back end sends the list bare, the shop floor under "data".
            const AnswerReader answer = r.fromShopFloor() ? AnswerReader::listMaybeUnder(r, "data") : AnswerReader::list(r);
            if (!answer.ok()) throw std::runtime_error(answer.errorText().toStdString());
            const Json& categories = answer.value();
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
            const AnswerReader answer = r.fromShopFloor() ? AnswerReader::listMaybeUnder(r, "data") : AnswerReader::list(r);
            if (!answer.ok()) throw std::runtime_error(answer.errorText().toStdString());
            JsonList methods;
            for (const Json& m : answer.value()) methods.push_back(m);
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
    heldReceiptsPage(std::make_shared<Page>(20), std::move(done));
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
    const Json body = {{"business_id", businessId_}, {"business_user_id", memberId_}, {"page", state->page}, {"per_page", state->perPage}};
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
            if (const Json& meta = AnswerReader::beside(r, "meta"); !meta.is_null()) {
                const Json& last = lenient::at(meta, "last_page");
                if (last.is_null()) state->lastPage = 1;
                else if (last.is_number()) state->lastPage = int(lenient::toInt(last));
                else throw std::runtime_error("\"last_page\" is not a number");
            }
            const auto verdict = state->end.afterPage(state->page, int64_t(items.size()), state->lastPage,
                                                      readPaging(r.data(), "total"), QByteArray::fromStdString(items.dump()),
                                                      readPaging(r.data(), "per_page"));
            if (verdict == PageLoopEnd::Verdict::Repeat) {
                state->lastPage = state->page - 1;
                self->heldReceiptsPage(state, done);
                return;
            }
            if (verdict == PageLoopEnd::Verdict::Last) state->lastPage = state->page;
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

void DownloadService::downloadCustomers(PhaseDone done) { customersPage(std::make_shared<Page>(100), std::move(done)); }

void DownloadService::customersPage(std::shared_ptr<Page> state, PhaseDone done) {
    const int page = state->page, lastPage = state->lastPage;
    const int64_t total = state->total;
    if (page > lastPage || cancelled_) {
        report(QStringLiteral("customers"), 1.0, QStringLiteral("Downloaded %1 customers").arg(total));
        debugLine(QStringLiteral("Downloaded %1 customers for business %2").arg(total).arg(businessId_));
        done(true);
        return;
    }
    const Json body = {{"business_id", businessId_}, {"page", page}, {"per_page", state->perPage}};
    QPointer<DownloadService> self(this);
    ApiService(this).skipLanDiversionWhenServing().post("business_users/list", body, [self, state, page, lastPage, total, done](const ApiResponse& r) {
        if (!self) return;
        guarded("customers", done, [&] {
            if (!r.succeeded()) {
                debugLine(QStringLiteral("Failed to fetch customers page %1: %2").arg(page).arg(statusOf(r)));
                done(false);
                return;
            }
            const Json& items = itemsOf(r.data());
            int last = readLastPage(r.data(), lastPage);
            const auto verdict = state->end.afterPage(page, int64_t(items.size()), last, readPaging(r.data(), "total"),
                                                      QByteArray::fromStdString(items.dump()),
                                                      readPaging(r.data(), "per_page"));
            if (verdict == PageLoopEnd::Verdict::Repeat) {
                state->lastPage = page - 1;
                self->customersPage(state, done);
                return;
            }
            if (verdict == PageLoopEnd::Verdict::Last) last = page;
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
            state->page = page + 1;
            state->lastPage = last;
            state->total = sum;
            self->customersPage(state, done);
        });
    });
}

}  // namespace app
