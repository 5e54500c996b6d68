// The offline caches: listings and their barcodes, categories and their
// links, members and customers, payment methods, and the clearing of them.

#include "db_test_util.h"
#include "support/qtest_kit.h"

#include <QFileInfo>

namespace test_database_caches {

using namespace dbtest;

namespace {

// A null barcode or alt leaves that key out of the nested product, so a test can store a listing
// that lacks it. The product object itself is still written, even with both null. listing(11, 1,
// "333", "alt-222") gives id 11, business_id 1, name "x" and a product holding barcode "333" and
// alt_barcode "alt-222".
Json listing(int64_t id, int64_t business, const char* barcode, const char* alt, const char* name = "x") {
    Json product = Json::object();
    if (barcode) product["barcode"] = barcode;
    if (alt) product["alt_barcode"] = alt;
    return Json{{"id", id}, {"business_id", business}, {"name", name}, {"product", product}};
}

}  // namespace

// Each test builds its own OpenDatabase, so no rows pass from one to the next and the slots can
// run in any order. Qt Test finds the tests through the meta-object, so a method runs only if it
// is declared among these private slots; one ending in _data feeds rows to its namesake. Q_OBJECT
// in a .cpp is also why the .moc is included at the end.
class TestDatabaseCaches : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listingByBarcode_data();
    void listingByBarcode();
    void listingByBarcodeGoesThroughTheBarcodeIndexes();
    void listingWrittenTwiceKeepsTheLater();
    void batchIsAllOrNothing();
    void aPageThatRewritesMegabytesInTheLongWrite();
    void aLongLogIsCopiedIntoTheFileOffTheCommit();
    void theLongWriteOnAConnectionOfItsOwn();
    void withoutALogTheLongWriteStaysOnTheConnection();
    void categoryLinks();
    void customerSearch_data();
    void customerSearch();
    void lastListingDownload();
    void removeStaleBusinesses();
    void clearOneBusiness();
    void clearAllKeepsLocalNetworkAndDeviceId();
    void undecodableRecordFailsTheRead();
};

// The found column holds the id expected back, with 0 meaning no record, so the page stored by the
// test must not use 0 as an id. The code "dup" is the barcode of 12 and the alternative barcode of
// 13; the lookup has to give 12, the earlier of the two in the page.
void TestDatabaseCaches::listingByBarcode_data() {
    QTest::addColumn<int64_t>("business");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int64_t>("found");  // 0: none
    QTest::newRow("barcode") << int64_t(1) << "111" << int64_t(10);
    QTest::newRow("alternative barcode") << int64_t(1) << "alt-222" << int64_t(11);
    QTest::newRow("letter case counts") << int64_t(1) << "ALT-222" << int64_t(0);
    QTest::newRow("spaces count") << int64_t(1) << " 111" << int64_t(0);
    QTest::newRow("other business") << int64_t(2) << "111" << int64_t(0);
    QTest::newRow("shared code: first stored") << int64_t(1) << "dup" << int64_t(12);
    QTest::newRow("no product is never found") << int64_t(1) << "" << int64_t(0);
}

// Runs once for each row of the data function, storing the same page afresh each time. A code that
// matches nothing is a successful read with an empty value, so ok() is checked before the value is
// looked at.
void TestDatabaseCaches::listingByBarcode() {
    QFETCH(int64_t, business);
    QFETCH(QString, code);
    QFETCH(int64_t, found);
    OpenDatabase t;
    QVERIFY(t.open());
    // Record 14 has neither a name nor a product object, and the page must still be stored whole:
    // a listing without any barcode is valid input, not a reason to refuse the batch.
    JsonList page = {listing(10, 1, "111", nullptr), listing(11, 1, "333", "alt-222"), listing(12, 1, "dup", nullptr),
                     listing(13, 1, "444", "dup"), Json{{"id", 14}, {"business_id", 1}}};
    QVERIFY(t.db().insertBusinessPricesBatch(page).ok());
    auto r = t.db().getBusinessPriceByBarcode(business, code);
    QVERIFY2(r.ok(), qPrintable(r.error));
    if (found == 0) {
        QVERIFY(!r.value);
    } else {
        QVERIFY(r.value);
        QCOMPARE((*r.value)["id"], Json(found));
    }
}

// One shop holds every cached listing, so a plan through the business index
// reads the whole catalogue at every scan.
void TestDatabaseCaches::listingByBarcodeGoesThroughTheBarcodeIndexes() {
    OpenDatabase t;
    QVERIFY(t.open());
    QVERIFY(t.db().insertBusinessPricesBatch({listing(10, 1, "111", "alt-1")}).ok());
    // The lookup is run before its plan is asked for, and the plan is then picked by a fragment of
    // the statement's text. If the query's wording changes, the fragment has to follow it.
    QVERIFY(t.db().getBusinessPriceByBarcode(1, "111").value);
    const QString plan = planOfPrepared(t.raw(), "alt_barcode = ?");
    // The expected text is SQLite's own wording for a query plan. Both indexes must appear in the
    // one plan, because a scanned code may match either column and a plan that served only one of
    // them would scan for the other.
    QVERIFY2(plan.contains("USING INDEX idx_business_prices_barcode (barcode=?)"), qPrintable(plan));
    QVERIFY2(plan.contains("USING INDEX idx_business_prices_alt_barcode (alt_barcode=?)"), qPrintable(plan));
    QVERIFY2(!plan.contains("idx_business_prices_business_id"), qPrintable(plan));
}

// Both batches carry id 10, so the second has to replace the first: the count stays 1, the name
// reads "new", and the lookup by the old code "111" comes back empty because the barcode is now
// "999".
void TestDatabaseCaches::listingWrittenTwiceKeepsTheLater() {
    OpenDatabase t;
    QVERIFY(t.open());
    QVERIFY(t.db().insertBusinessPricesBatch({listing(10, 1, "111", nullptr, "old")}).ok());
    QVERIFY(t.db().insertBusinessPricesBatch({listing(10, 1, "999", nullptr, "new")}).ok());
    QCOMPARE(t.db().getBusinessPricesCount(1).value, 1);
    QCOMPARE((*t.db().getBusinessPrice(10).value)["name"], Json("new"));
    QVERIFY(!t.db().getBusinessPriceByBarcode(1, "111").value);  // the copied barcode follows the record
    // An empty page counts as success, so a caller need not test for one before storing it.
    QVERIFY(t.db().insertBusinessPricesBatch({}).ok());
}

// Covers three ways of writing a list: adding a page, replacing the payment methods and replacing
// the listings of one business. The first two are made to fail halfway, and the rows from before
// must then still be there unchanged.
void TestDatabaseCaches::batchIsAllOrNothing() {
    OpenDatabase t;
    QVERIFY(t.open());
    QVERIFY(t.db().insertBusinessPricesBatch({listing(1, 1, "a", nullptr)}).ok());
    // A page whose last listing breaks a constraint writes nothing.
    JsonList page;
    // Ids 100 to 199 make a hundred listings, and only the last one loses its business_id. The 99
    // good ones come before the bad one, so a batch that kept what it had already written would
    // show a count of 100 here and not 1.
    for (int i = 100; i < 200; ++i) page.push_back(listing(i, 1, "b", nullptr));
    page.back().erase("business_id");
    QVERIFY(!t.db().insertBusinessPricesBatch(page).ok());
    QCOMPARE(t.db().getBusinessPricesCount(1).value, 1);

    // Replacing the cached methods with a list that cannot be stored keeps the old ones.
    QVERIFY(t.db().insertPaymentMethodsBatch({Json{{"id", 1}, {"name", "Cash"}}}).ok());
    // The first record could be stored and the second is a JSON string, not an object. The failure
    // must undo both the new row and the removal of the old ones, or the till would be left with a
    // partial list of methods.
    QVERIFY(!t.db().replacePaymentMethods({Json{{"id", 2}}, Json("not a record")}).ok());
    QCOMPARE(t.db().getPaymentMethods().value.size(), size_t(1));
    // The same call with a valid list does replace: "Card" is now the first method, where "Cash"
    // stood.
    QVERIFY(t.db().replacePaymentMethods({Json{{"id", 2}, {"name", "Card"}}}).ok());
    QCOMPARE(t.db().getPaymentMethods().value.at(0)["name"], Json("Card"));

    // A full replacement of a business's listings drops the ones not sent.
    QVERIFY(t.db().replaceBusinessPrices(1, {listing(5, 0, "c", nullptr)}).ok());
    auto all = t.db().getBusinessPrices(1);
    QCOMPARE(all.value.size(), size_t(1));
    // The listing was sent with business_id 0, yet it reads back with 1: the business named in the
    // call wins over the one in the record.
    QCOMPARE(all.value[0]["business_id"], Json(1));
}

// A page of a download is a savepoint inside the long write, and keeps a
// copy of every stored page it changes until it ends: a refresh page that
// rewrites megabytes of stored listings (as an index merge may) is stored
// like any other.
void TestDatabaseCaches::aPageThatRewritesMegabytesInTheLongWrite() {
    OpenDatabase t;
    QVERIFY(t.open());
    // With 1000 bytes of filler in each listing, 6000 of them make at least 6 MB of text, which
    // the second round has to rewrite inside a single page.
    constexpr int kListings = 6000;
    // The two rounds differ only in the filler, so ids, names and barcodes stay the same and the
    // second round is a pure rewrite. The JSON is put together by hand, which works because n
    // holds digits alone and the filler plain letters. Id 7 gives the name "Item 7" and the
    // barcode "B7", both as fields and inside the text.
    auto listings = [](const std::string& filler) {
        std::vector<DatabaseHelper::StoredListing> out;
        for (int id = 1; id <= kListings; ++id) {
            const std::string n = std::to_string(id);
            out.push_back({id, "Item " + n, "B" + n, std::nullopt,
                           R"({"id":)" + n + R"(,"product":{"name":"Item )" + n + R"(","barcode":"B)" + n +
                               R"("},"description":")" + filler + R"("})"});
        }
        return out;
    };
    DatabaseHelper& db = t.db();
    // The first long write only fills the table and is ended before the second begins, so the
    // second finds 6000 stored rows to change rather than rows of its own.
    db.beginBulkWrite();
    QVERIFY(db.insertStoredListings(1, listings(std::string(1000, 'a'))).ok());
    QVERIFY(db.endBulkWrite().ok());
    db.beginBulkWrite();
    const DbStatus page = db.insertStoredListings(1, listings(std::string(1000, 'b')));
    QVERIFY2(page.ok(), qPrintable(page.error));
    QVERIFY(db.endBulkWrite().ok());
    QCOMPARE(db.getBusinessPricesCount(1).value, int64_t(kListings));
    // The last id is looked at because a page cut short would leave its end with the old filler of
    // 'a's.
    QVERIFY(db.getBusinessPriceText(kListings).value->find(std::string(1000, 'b')) != std::string::npos);
    // Every name starts with "Item ", so the search must return all 6000 rows. A cap on the number
    // of hits in this search would fail here.
    QCOMPARE(db.searchBusinessPrices(1, QStringLiteral("item ")).value.size(), size_t(kListings));
    // Asks the full-text index to check itself. With rank 1, FTS5 also compares the index with the
    // content it was built from, so entries left behind by the rewrite would be reported. An empty
    // result from execRaw means that the statement raised no error.
    QCOMPARE(execRaw(db.database().value,
                     "INSERT INTO business_price_search (business_price_search, rank) VALUES ('integrity-check', 1)"),
             QString());
}

// The commit of a long write returns before its log is copied into the
// file; the copier's own connection copies it, and the file then holds the
// rows by itself.
void TestDatabaseCaches::aLongLogIsCopiedIntoTheFileOffTheCommit() {
    OpenDatabase t;
    QVERIFY(t.open());
    DatabaseHelper& db = t.db();
    // The number is read before the write, so that the later comparison counts only the copies
    // made since then. Opening the database may already have caused one.
    const int before = db.waitForLogCopy();
    // Measures the database file alone, without its log. The growth seen later can then come only
    // from pages copied into it.
    const qint64 emptyFile = QFileInfo(t.file).size();
    constexpr int kListings = 3000;
    std::vector<DatabaseHelper::StoredListing> listings;
    for (int id = 1; id <= kListings; ++id) {
        const std::string n = std::to_string(id);
        // The description alone is 1500 bytes, so 3000 listings need more than 4,500,000 bytes in
        // the file. The rest of each record comes on top, which keeps the size check below what a
        // full copy takes.
        listings.push_back({id, "Item " + n, "B" + n, std::nullopt,
                            R"({"id":)" + n + R"(,"description":")" + std::string(1500, 'a') + R"("})"});
    }
    db.beginBulkWrite();
    QVERIFY(db.insertStoredListings(1, listings).ok());
    QVERIFY(db.endBulkWrite().ok());
    // Once or twice: a commit made during the copy sends it round again.
    QVERIFY(db.waitForLogCopy() > before);
    QVERIFY2(QFileInfo(t.file).size() > emptyFile + kListings * 1500,
             qPrintable(QStringLiteral("the file holds %1 bytes").arg(QFileInfo(t.file).size())));
    // The file and its log are left whole for the next connection.
    db.close();
    // The same helper is opened again on the same file, so the reference db stays usable across
    // the close. The rows, the search and the integrity check are then read through a new
    // connection.
    QVERIFY(t.open());
    QCOMPARE(db.getBusinessPricesCount(1).value, int64_t(kListings));
    QCOMPARE(db.searchBusinessPrices(1, QStringLiteral("item 2999")).value.size(), size_t(1));
    QCOMPARE(scalar(db.database().value, "PRAGMA integrity_check"), QString("ok"));
}

// The long write stores its pages on a connection of its own. A write here,
// even one that changes nothing, commits what it holds first, and the reads
// here then see those pages (the search's kept keys read anew); a close in the middle commits what was
// queued; a page that fails is told once, and nothing of that write stays.
void TestDatabaseCaches::theLongWriteOnAConnectionOfItsOwn() {
    OpenDatabase t;
    QVERIFY(t.open());
    DatabaseHelper& db = t.db();
    // Makes 100 listings starting at the given id. The callers pass 1 + p * 100, so p = 0 covers 1
    // to 100 and p = 4 covers 401 to 500: the pages never overlap, and the expected counts are
    // simply pages times 100.
    auto page = [](int first, const std::string& filler) {
        std::vector<DatabaseHelper::StoredListing> out;
        for (int id = first; id < first + 100; ++id) {
            const std::string n = std::to_string(id);
            out.push_back({id, "Apple " + n, "B" + n, std::nullopt,
                           R"({"id":)" + n + R"(,"product":{"name":"Apple )" + n + R"("},"note":")" + filler + R"("})"});
        }
        return out;
    };
    // Searching before anything is stored makes the search load its kept keys while the table is
    // empty. The same search after the write must find 500, which it could not do from those old
    // keys.
    QVERIFY(db.searchBusinessPrices(1, QStringLiteral("apple")).value.empty());
    db.beginBulkWrite();
    for (int p = 0; p < 5; ++p) QVERIFY(db.insertStoredListings(1, page(1 + p * 100, "a")).ok());
    QVERIFY(db.endBulkWrite().ok());
    QCOMPARE(db.searchBusinessPrices(1, QStringLiteral("apple")).value.size(), size_t(500));
    db.beginBulkWrite();
    // Pages 5 to 9 hold ids 501 to 1000. This long write is not ended before the delete and the
    // reads that follow, so the count of 1000 depends on the delete having committed them.
    for (int p = 5; p < 10; ++p) QVERIFY(db.insertStoredListings(1, page(1 + p * 100, "a")).ok());
    // A write that changes nothing still commits the pages first.
    QVERIFY(db.deleteBusinessPrice(99999).ok());
    QCOMPARE(db.getBusinessPricesCount(1).value, int64_t(1000));
    QCOMPARE(db.searchBusinessPrices(1, QStringLiteral("apple")).value.size(), size_t(1000));
    // No new beginBulkWrite is needed after the commit in the middle: the long write goes on and
    // takes ids 1001 to 2000. The close then comes without an endBulkWrite, with pages possibly
    // still waiting.
    for (int p = 10; p < 20; ++p) QVERIFY(db.insertStoredListings(1, page(1 + p * 100, "a")).ok());
    db.close();
    QVERIFY(t.open());
    // Ending a long write after the close has already finished it must succeed and change nothing.
    // The count of 2000 shows that the close stored all ten pages.
    QVERIFY(db.endBulkWrite().ok());
    QCOMPARE(db.getBusinessPricesCount(1).value, int64_t(2000));
    QCOMPARE(db.searchBusinessPrices(1, QStringLiteral("apple 1999")).value.size(), size_t(1));

    // The file may not grow: the first page of the next write fails.
    sqlite3* handle = db.database().value;
    const QString pages = scalar(handle, "PRAGMA page_count");
    // Making the present size the upper limit leaves no room for new pages, and each coming
    // listing carries a 1000-byte note, so storing them has to ask for more.
    QCOMPARE(execRaw(handle, "PRAGMA max_page_count = " + pages.toStdString()), QString());
    db.beginBulkWrite();
    QStringList failures;
    // A page may be stored after its insert has returned, so the error can come from a later
    // insert or only from endBulkWrite. Both places are collected, the loop stops at the first
    // error, and exactly one must be found: an error already told by an insert is not told again
    // at the end.
    for (int p = 20; p < 25 && failures.isEmpty(); ++p)
        if (const DbStatus s = db.insertStoredListings(1, page(1 + p * 100, std::string(1000, 'b'))); !s) failures << s.error;
    if (const DbStatus s = db.endBulkWrite(); !s) failures << s.error;
    // The limit is lifted before the results are judged, so that it does not weigh on the reads
    // below.
    QCOMPARE(execRaw(handle, "PRAGMA max_page_count = 4294967294"), QString());
    QCOMPARE(failures.size(), 1);
    QVERIFY2(failures[0].startsWith("database or disk is full"), qPrintable(failures[0]));
    // Still 2000: the failed write leaves no listing from id 2001 on, not even from pages that
    // were stored before the one that failed.
    QCOMPARE(db.getBusinessPricesCount(1).value, int64_t(2000));
    QCOMPARE(scalar(handle, "PRAGMA integrity_check"), QString("ok"));
}

// A file without a write-ahead log cannot be written by a second
// connection while the first reads: the pages go into this connection's
// own long write, and a write here still commits them first.
void TestDatabaseCaches::withoutALogTheLongWriteStaysOnTheConnection() {
    OpenDatabase t;
    QVERIFY(t.open());
    DatabaseHelper& db = t.db();
    QCOMPARE(scalar(db.database().value, "PRAGMA journal_mode=DELETE"), QString("delete"));
    std::vector<DatabaseHelper::StoredListing> page;
    for (int id = 1; id <= 100; ++id)
        page.push_back({id, "Pear " + std::to_string(id), std::nullopt, std::nullopt, R"({"id":)" + std::to_string(id) + "}"});
    db.beginBulkWrite();
    QVERIFY(db.insertStoredListings(1, page).ok());
    QVERIFY(db.deleteBusinessPrice(99999).ok());
    // Moves only the id field, to 101 to 200; names and texts stay as they were. "Pear 1" is then
    // stored under ids 1 and 101, and the search has to return both, 200 rows in all.
    for (auto& l : page) *l.id += 100;
    // Stored after the delete has committed the first hundred and without a new beginBulkWrite, so
    // the long write must still be open on this connection.
    QVERIFY(db.insertStoredListings(1, page).ok());
    QVERIFY(db.endBulkWrite().ok());
    QCOMPARE(db.getBusinessPricesCount(1).value, int64_t(200));
    QCOMPARE(db.searchBusinessPrices(1, QStringLiteral("pear ")).value.size(), size_t(200));
}

void TestDatabaseCaches::categoryLinks() {
    OpenDatabase t;
    QVERIFY(t.open());
    QVERIFY(t.db().insertBusinessPricesBatch({listing(1, 7, "a", nullptr), listing(2, 7, "b", nullptr),
                                              listing(3, 7, "c", nullptr)})
                .ok());
    QVERIFY(t.db().insertOrUpdateCatalog(50, 7, Json{{"name", "Drinks"}}).ok());
    // Reads the listings linked to a category and keeps just their ids, in the order the read
    // returns them, so the comparisons below check the order as well as the content.
    auto ids = [&](int64_t category) {
        QList<int64_t> out;
        for (const auto& p : t.db().getBusinessPricesForCategory(category).value) out << p["id"].get<int64_t>();
        return out;
    };
    // Listing 3 is sent twice and must be linked once. The result reads 1, 3 although 3 was sent
    // first, so callers cannot count on getting the order they sent.
    QVERIFY(t.db().insertCatalogueBusinessPricesBatch(50, {3, 1, 3}).ok());
    QCOMPARE(ids(50), (QList<int64_t>{1, 3}));
    QVERIFY(t.db().insertCatalogueBusinessPricesBatch(50, {}).ok());  // nothing sent: links kept
    QCOMPARE(ids(50), (QList<int64_t>{1, 3}));
    // Sending 2 and 1 leaves no link to 3: a list that is not empty replaces the category's links
    // and is not merged with them.
    QVERIFY(t.db().insertCatalogueBusinessPricesBatch(50, {2, 1}).ok());  // replaced
    QCOMPARE(ids(50), (QList<int64_t>{1, 2}));
    QVERIFY(t.db().deleteBusinessPrice(2).ok());  // a link to a deleted listing is skipped
    QCOMPARE(ids(50), (QList<int64_t>{1}));
    QVERIFY(ids(51).isEmpty());

    // Both clears go by business 7 and not by category 50, which was stored under that business.
    QVERIFY(t.db().deleteCatalogueBusinessPricesForBusiness(7).ok());
    QVERIFY(t.db().deleteCatalogs(7).ok());
    QVERIFY(ids(50).isEmpty());
    QVERIFY(t.db().getCatalogs(7).value.empty());
}

// Each query is run against the same customers. "MEIK" must hit once: a second customer with a
// matching name belongs to business 8, and the search is made for business 7.
void TestDatabaseCaches::customerSearch_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("hits");
    QTest::newRow("part of a name, other case") << "MEIK" << 1;
    QTest::newRow("e-mail") << "anna@example" << 1;
    QTest::newRow("phone") << "0401234" << 1;
    QTest::newRow("quote in the text is plain data") << "x' OR '1'='1" << 0;
    QTest::newRow("empty: the first 20") << "" << 20;
}

void TestDatabaseCaches::customerSearch() {
    QFETCH(QString, query);
    QFETCH(int, hits);
    OpenDatabase t;
    QVERIFY(t.open());
    QVERIFY(t.db().insertOrUpdateBusinessUser(1, 7, Json{{"name", "Meikäläinen"}, {"phone", "+358"}}).ok());
    QVERIFY(t.db().insertOrUpdateBusinessUser(2, 7, Json{{"name", "Anna"}, {"email", "anna@example.com"}}).ok());
    QVERIFY(t.db().insertOrUpdateBusinessUser(3, 7, Json{{"name", "Ben"}, {"phone", "0401234567"}}).ok());
    // Thirty guests with only a name join the three customers above, which gives 33 for business 7
    // and 34 with the one from business 8. That is more than the 20 a search returns, while the
    // two full reads must give every row.
    for (int i = 10; i < 40; ++i) QVERIFY(t.db().insertOrUpdateBusinessUser(i, 7, Json{{"name", "Guest"}}).ok());
    QVERIFY(t.db().insertOrUpdateBusinessUser(99, 8, Json{{"name", "Meikä"}}).ok());  // another business
    auto found = t.db().searchBusinessUsersByName(7, query);
    QVERIFY2(found.ok(), qPrintable(found.error));
    QCOMPARE(int(found.value.size()), hits);
    QCOMPARE(t.db().getBusinessUsers(7).value.size(), size_t(33));
    QCOMPARE(t.db().getAllOfflineBusinessUsers().value.size(), size_t(34));
}

void TestDatabaseCaches::lastListingDownload() {
    OpenDatabase t;
    QVERIFY(t.open());
    QVERIFY(!t.db().getLastBusinessPricesSyncTime(1).value);
    QVERIFY(t.db().insertBusinessPricesBatch({listing(1, 1, "a", nullptr)}).ok());
    // Moves the test clock on by 90,000 ms, a minute and a half, so the second write gets a time
    // of its own. The clock is copied right after, as the time the read must report.
    t.tick(90'000);
    const QDateTime later = t.clock;
    QVERIFY(t.db().insertBusinessPricesBatch({listing(2, 1, "b", nullptr)}).ok());
    t.tick();
    // Written one tick later for business 2. If the read took the newest row of the whole table,
    // it would return this time and not the one expected for business 1.
    QVERIFY(t.db().insertBusinessPricesBatch({listing(3, 2, "c", nullptr)}).ok());  // another business
    auto last = t.db().getLastBusinessPricesSyncTime(1);
    QVERIFY(last.ok() && last.value);
    QCOMPARE(*last.value, later);
}

void TestDatabaseCaches::removeStaleBusinesses() {
    // Gives businesses 1 and 2 one row each in seven tables, with ids worked out from b: business
    // 2 gets user 20 and listing 200. The single payment method belongs to neither. The lambda
    // returns nothing because QVERIFY leaves the function it stands in with a bare return.
    auto fill = [](DatabaseHelper& db) {
        for (int64_t b : {1, 2}) {
            QVERIFY(db.insertOrUpdateBusiness(b, Json{{"id", b}}, true).ok());
            QVERIFY(db.insertOrUpdateBusinessUser(b * 10, b, Json{{"id", b * 10}}).ok());
            QVERIFY(db.insertBusinessPricesBatch({listing(b * 100, b, "x", nullptr)}).ok());
            QVERIFY(db.insertOrUpdateCatalog(b, b, Json::object()).ok());
            QVERIFY(db.insertHeldReceipt(b, 1, false, Json::object(), std::nullopt).ok());
            QVERIFY(db.insertPendingOrder(b, QString("L-%1").arg(b), Json::object(), Json(), Json(), Json(), false).ok());
            QVERIFY(db.insertOrUpdateStockTake(b, b, Json::object()).ok());
        }
        QVERIFY(db.insertPaymentMethodsBatch({Json{{"id", 1}}}).ok());
    };
    {
        OpenDatabase t;
        QVERIFY(t.open());
        fill(t.db());
        // The list names the businesses to keep; 3 is not stored, and naming it does no harm. The
        // cached users go for both businesses, the kept one included, so the count is 0 and not 1.
        QVERIFY(t.db().removeStaleBusinesses({2, 3}).ok());
        QVERIFY(!t.db().getBusiness(1).value);
        QVERIFY(t.db().getBusiness(2).value);
        QCOMPARE(count(t.raw(), "business_users"), 0);
        QCOMPARE(count(t.raw(), "business_prices"), 2);  // nothing else is touched
        QCOMPARE(count(t.raw(), "pending_orders"), 2);
    }
    {
        OpenDatabase t;
        QVERIFY(t.open());
        fill(t.db());
        // An empty list keeps no business and also reaches the tables that the call above left
        // alone. Payment methods stay, as they are not tied to a business. This needs a newly
        // filled database because the first call has already removed rows.
        QVERIFY(t.db().removeStaleBusinesses({}).ok());
        for (const char* table : {"businesses", "business_users", "business_prices", "catalogs", "held_receipts",
                                  "pending_orders", "stock_takes"})
            QCOMPARE(count(t.raw(), table), 0);
        QCOMPARE(count(t.raw(), "payment_methods"), 1);
    }
}

void TestDatabaseCaches::clearOneBusiness() {
    OpenDatabase t;
    QVERIFY(t.open());
    // Both businesses get one row in each of the six tables, so a count of 1 after clearing tells
    // both errors apart: 2 would mean a table was missed, 0 that the other business was hit too.
    for (int64_t b : {1, 2}) {
        QVERIFY(t.db().insertOrUpdateBusiness(b, Json::object()).ok());
        QVERIFY(t.db().insertBusinessPricesBatch({listing(b, b, "x", nullptr)}).ok());
        QVERIFY(t.db().insertOrUpdateCatalog(b, b, Json::object()).ok());
        // The links are stored by category and the products below by stock take; neither call
        // names a business. Clearing one has to find these rows through their parents.
        QVERIFY(t.db().insertCatalogueBusinessPricesBatch(b, {b}).ok());
        QVERIFY(t.db().insertOrUpdateStockTake(b, b, Json::object()).ok());
        QVERIFY(t.db().insertStockTakeProductsBatch(b, {Json{{"business_price_id", b}}}).ok());
    }
    QVERIFY(t.db().insertPaymentMethodsBatch({Json{{"id", 1}}}).ok());
    QVERIFY(t.db().clearAllDataForBusiness(1).ok());
    for (const char* table : {"businesses", "business_prices", "catalogs", "catalogue_business_prices", "stock_takes",
                              "stock_take_products"})
        QCOMPARE(count(t.raw(), table), 1);
    QVERIFY(t.db().getBusiness(2).value);
    QCOMPARE(count(t.raw(), "payment_methods"), 1);
}

// Puts a row into every table checked below, so that an empty table afterwards proves a deletion
// and a count of 1 proves that the row was spared.
void TestDatabaseCaches::clearAllKeepsLocalNetworkAndDeviceId() {
    OpenDatabase t;
    QVERIFY(t.open());
    auto& db = t.db();
    QVERIFY(db.insertOrUpdateBusiness(1, Json::object()).ok());
    QVERIFY(db.insertOrUpdateBusinessUser(1, 1, Json::object()).ok());
    QVERIFY(db.insertBusinessPricesBatch({listing(1, 1, "x", nullptr)}).ok());
    QVERIFY(db.insertOrUpdateCatalog(1, 1, Json::object()).ok());
    QVERIFY(db.insertCatalogueBusinessPricesBatch(1, {1}).ok());
    QVERIFY(db.insertHeldReceipt(1, 1, true, Json::object(), 5).ok());
    QVERIFY(db.insertPendingOrder(1, "L-1", Json::object(), Json(), Json(), Json(), false).ok());
    QVERIFY(db.insertPaymentMethodsBatch({Json{{"id", 1}}}).ok());
    QVERIFY(db.insertOrUpdateStockTake(1, 1, Json::object()).ok());
    QVERIFY(db.insertStockTakeProductsBatch(1, {Json{{"business_price_id", 1}}}).ok());
    app::StockTakeItemInput item;
    item.syncId = "s-1";
    item.stockTakeId = 1;
    QVERIFY(db.insertStockTakeItem(item).ok());
    QVERIFY(db.saveDesktopConfig(Json{{"desktop_mode", "pos"}, {"auto_lock_timeout_seconds", 600}}).ok());
    QVERIFY(db.insertOrUpdatePosOperator(Json{{"business_id", 1}, {"operator_name", "A"}, {"login_pin_hash", "h"}}).ok());
    QCOMPARE(execRaw(t.raw(), "INSERT INTO lan_config (business_id) VALUES (1)"), QString());
    QVERIFY(db.insertProvisionalIdMapping(1, "order", "p-1").ok());
    QVERIFY(db.insertLanSyncQueueItem(1, "{}", "order", "p-1").ok());
    QVERIFY(db.upsertConnectedClient("dev-1", "10.0.0.2").ok());
    // The UUID has to exist before the pairing, which is refused without one. It is kept to be
    // compared after the clearing.
    const QString uuid = db.getOrCreateDeviceUuid().value;
    QVERIFY(db.updateDeviceIdentityAfterPairing("token", {1}, "pos", "Till 1", "t@example.com", 9).ok());

    QVERIFY(db.clearAllData().ok());
    for (const char* table : {"catalogue_business_prices", "stock_take_items", "stock_take_products", "stock_takes",
                              "business_prices", "catalogs", "held_receipts", "pending_orders", "payment_methods",
                              "business_users", "businesses", "desktop_config", "pos_operators"})
        QVERIFY2(count(t.raw(), table) == 0, table);
    for (const char* table : {"lan_config", "provisional_id_mappings", "lan_sync_queue", "connected_clients"})
        QVERIFY2(count(t.raw(), table) == 1, table);
    // The identity row outlives the clearing with the same UUID, but its pairing is undone and its
    // token is gone. The terminal stays the same device and has to be paired again.
    auto identity = db.getDeviceIdentity();
    QVERIFY(identity.ok() && identity.value);
    QCOMPARE(QString::fromStdString((*identity.value)["device_uuid"].get<std::string>()), uuid);
    QCOMPARE((*identity.value)["is_paired"], Json(0));
    QVERIFY((*identity.value)["access_token"].is_null());
    QCOMPARE(db.getOrCreateDeviceUuid().value, uuid);
}

void TestDatabaseCaches::undecodableRecordFailsTheRead() {
    OpenDatabase t;
    QVERIFY(t.open());
    QVERIFY(t.db().insertOrUpdateBusinessUser(1, 7, Json{{"name", "Anna"}}).ok());
    // Valid JSON, but an array where a record must be an object. It is written with raw SQL to get
    // it into the table without going through the helper.
    QCOMPARE(execRaw(t.raw(), "INSERT INTO business_users (id, business_id, user_data) VALUES (2, 7, '[1,2]')"),
             QString());
    auto users = t.db().getBusinessUsers(7);
    // One bad row fails the whole read: the error names the column, and Anna's good row is not
    // returned either, so a caller cannot take a shortened list for the full one.
    QVERIFY(!users.ok());
    QVERIFY(users.error.contains("user_data"));
    QVERIFY(users.value.empty());
}

TAVU_TEST_GUILESS_MAIN(TestDatabaseCaches)
}  // namespace test_database_caches

#include "test_database_caches.moc"
