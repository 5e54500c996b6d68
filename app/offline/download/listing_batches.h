#pragma once
// The stock batches of listings asked of the back end, one listing after the
// other and every page of each, and saved in each listing's stored record,
// so the batch picker has them when the back end is silent. The first
// request that fails ends the asking: the back end is not answering, and
// the rest would fail as well.

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace app {

class DatabaseHelper;

struct ListingBatchesEnd {
    bool ok = true;
    QString error;  // why the asking stopped, for the log
};

struct ListingBatchesAsk {
    QObject* context = nullptr;   // the asking ends unheard when it goes
    DatabaseHelper* db = nullptr;  // where the batches are saved
    std::vector<int64_t> listings;
    // Always to the back end (the cloud sync), or only while this till
    // serves the shop floor (a download, which a client till makes through
    // its serving till).
    bool alwaysToTheBackEnd = false;
    std::function<bool()> stop;  // checked before each request; may be empty
};

void askListingBatches(ListingBatchesAsk ask, std::function<void(ListingBatchesEnd)> done);

}  // namespace app
