// The global search against the fake back end, the local database and the
// document-store fake: the request, paging and duplicates, late answers,
// the offline fallback, where a hit leads, the recent searches, and the
// page as a shop owner sees it.

#include "business_user/business_user.h"
#include "offline/connectivity_service.h"
#include "offline/offline_service.h"
#include "offline/offline_test_util.h"
#include "search/offline_search.h"
#include "search/search_history_service.h"
#include "search/search_service.h"
#include "search/search_session.h"
#include "search/ui/search_history_area.h"
#include "search/ui/search_page.h"
#include "search/ui/single_search_history.h"
#include "services_and_utils/cloud/cloud_harness.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/permission_checker.h"
#include "support/temp_environment.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QPushButton>
#include <QToolButton>

#include "support/qtest_kit.h"

namespace test_search {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using testsupport::RecordedRequest;
using testsupport::waitUntil;

// The business that the sessions search in. Listings of business 99 are stored beside its own to
// show that they stay out of the hits.
constexpr int64_t kBusiness = 7;

// Fields in extra are written last, so they replace a default of the same key or are added after
// the defaults.
Json hit(int id, const char* type, const char* name, Json extra = Json::object()) {
    Json h = {{"id", id}, {"name", name}, {"description", nullptr}, {"result_type", type}};
    for (auto it = extra.begin(); it != extra.end(); ++it) h[it.key()] = it.value();
    return h;
}

// The two page numbers decide whether a session may ask for more: page 1 of 3 leaves more to load,
// page 1 of 1 ends the paging.
Json page(Json data, int current, int last) { return {{"data", data}, {"current_page", current}, {"last_page", last}}; }

// A session over the fake back end and the given reachability.
struct World {
    // Members are built in this order and destroyed in reverse, so the connectivity service exists
    // before the offline service that is given it, and the fixture outlives both.
    offlinetest::Fixture fixture;
    app::ConnectivityService connectivity;
    app::OfflineService offline{connectivity};
    // Read through a lambda each time the session asks, so a test can go offline in the middle,
    // after the session or page was made.
    bool online = true;
    QStringList saved;

    // The callbacks hold this World's address and offline points at its member, so a World must
    // stay where it is and outlive the session. The tests declare it first for that reason.
    app::SearchSession::Deps deps() {
        app::SearchSession::Deps d;
        d.businessId = [] { return std::optional<int64_t>(kBusiness); };
        d.saveTerm = [this](const QString& term) { saved << term; };
        d.online = [this] { return online; };
        d.offline = &offline;
        return d;
    }

    // Two listings that can be found, one without a product that has no text to match, and one of
    // business 99 whose name also holds "Sugar". A failed QVERIFY in here leaves only this helper;
    // the calling test runs on, though Qt Test has recorded the failure.
    void cacheListings() {
        QVERIFY(fixture.db()
                    .insertBusinessPricesBatch(
                        {{{"id", 1}, {"business_id", kBusiness}, {"price", 4500},
                          {"product", {{"id", 11}, {"name", "Sugar 1kg"}, {"barcode", "ABC123"}}}},
                         {{"id", 2}, {"business_id", kBusiness}, {"price", 3000},
                          {"product", {{"id", 12}, {"name", "Milk 500ml"}, {"barcode", "600400"}}}},
                         {{"id", 3}, {"business_id", kBusiness}, {"price", 100}},
                         {{"id", 4}, {"business_id", 99}, {"product", {{"name", "Sugar elsewhere"}}}}})
                    .ok());
        // The phone number sits only in the nested user record. offlineSearch expects it as the
        // hit's description.
        QVERIFY(fixture.db()
                    .insertOrUpdateBusinessUser(31, kBusiness,
                                                {{"id", 31}, {"business_id", kBusiness}, {"user_id", 501},
                                                 {"name", "Grace Nakato"},
                                                 {"user", {{"id", 501}, {"name", "Grace Nakato"},
                                                           {"phone_number", "+256772000111"}}}})
                    .ok());
    }
};

// Kind and name in one text, such as "order:A", so that one comparison covers the hits, their
// kinds and their order.
QStringList names(const QList<app::SearchResult>& hits) {
    QStringList out;
    for (const auto& h : hits) out << h.resultType + ":" + h.name;
    return out;
}

// ---- the index against a plain scan ----

// A catalogue made by a fixed seed: names in several scripts and cases,
// with query syntax and wildcards among them, barcodes of digits and
// letters, listings without a name, a barcode or a product, and another
// business's listings with the same names.
Json generatedListing(QRandomGenerator& random, int id, int64_t business) {
    // Texts that are hard to match: FTS operators, SQL and FTS wildcards, quotes, and letters
    // whose case change is not one to one, such as ß and İ.
    static const QStringList words{"Sugar",   "MILK",  "bread",   "Café",     "Crème brûlée", "Ñandú",  "Øl",
                                   "Straße",  "ÉCLAIR", "Молоко", "Σαπούνι", "tea \"gold\"", "50% off", "a_b",
                                   "x*y",     "OR",    "NEAR",    "AND",      "Œuf",          "İnci",   "Ärger",
                                   "soap-bar", "1kg",  "500 ML",  "pack (6)", "Ω-3",          "jus d'orange"};
    Json listing{{"id", id}, {"business_id", business}, {"price", 100 + id}};
    // One listing in twenty for each odd shape: 0 has no product, 1 no name, 2 no barcode, 3 a
    // barcode with letters. The other sixteen have a name and a barcode of digits.
    const int shape = int(random.bounded(20));
    if (shape == 0) return listing;  // no product
    Json product = Json::object();
    if (shape != 1) {
        QStringList parts;
        const int count = 1 + int(random.bounded(3));
        // Each draw moves the shared generator on, so one draw added or removed here changes every
        // later listing and query of the seed.
        for (int i = 0; i < count; ++i) parts << words[int(random.bounded(words.size()))];
        parts << QString::number(random.bounded(1000));
        product["name"] = parts.join(u' ').toStdString();
    }
    if (shape != 2) {
        // Seven digits from 6000000 to 9999999. A code cannot start with 0, so the fixed query
        // "0000000" is found nowhere.
        std::string code = std::to_string(6000000 + random.bounded(4000000));
        if (shape == 3) code = "AB-" + code;
        product["barcode"] = code;
    }
    listing["product"] = product;
    return listing;
}

// The rule itself: every stored listing of the business whose product's
// name or barcode, lower-cased, contains the query, by id.
std::vector<int64_t> plainScan(const app::JsonList& stored, const QString& lowered) {
    std::vector<int64_t> ids;
    for (const Json& listing : stored) {
        const Json& product = lenient::at(listing, "product");
        const auto name = lenient::optTextAt(product, "name");
        const auto barcode = lenient::optTextAt(product, "barcode");
        // This matters for the empty query: an empty text is contained in any text, so a listing
        // with neither name nor barcode would otherwise count as a hit.
        if (!name && !barcode) continue;
        // Name and barcode are searched one at a time, so a query cannot match across the end of
        // one and the start of the other. The caller passes the query already lower-cased.
        if (name.value_or(QString()).toLower().contains(lowered) || barcode.value_or(QString()).toLower().contains(lowered))
            ids.push_back(lenient::intAt(listing, "id"));
    }
    // The index's hits are compared with this list in order, so the order by id is part of what is
    // tested.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Pieces of stored names and barcodes in other cases, and texts found nowhere.
QStringList generatedQueries(QRandomGenerator& random, const app::JsonList& stored, int count) {
    // The fixed queries hold the empty one, texts shorter than three characters, bare operators
    // and wildcards, which must be taken literally, and an e with a separate combining accent,
    // which is a different text from the single letter é.
    QStringList queries{"", "a", "ß", "\"", "%", "_", "*", "or", "and", "\"gold\"", "e\u0301", "zzzz", "0000000"};
    // The fixed queries count too: for 200, the loop adds 187. A listing without the chosen text
    // is skipped and another drawn, so stored must hold at least one listing with a text or the
    // loop would not end.
    while (queries.size() < count) {
        const Json& listing = stored[size_t(random.bounded(int(stored.size())))];
        const Json& product = lenient::at(listing, "product");
        const auto text = lenient::optTextAt(product, random.bounded(3) == 0 ? "barcode" : "name");
        if (!text || text->isEmpty()) continue;
        const int from = int(random.bounded(text->size()));
        // The length is 1 to 8, cut off at the end of the text: from place 6 of "Sugar 417" a
        // length of 8 gives "417".
        QString piece = text->mid(from, 1 + int(random.bounded(8)));
        // Upper case does not always lead back: "Straße" turns into "STRASSE" and, lower-cased,
        // "strasse", which its own listing does not contain. The index must then miss it just as
        // the scan does.
        if (random.bounded(3) == 0) piece = piece.toUpper();
        if (random.bounded(10) == 0) piece += QStringLiteral("q");  // most often found nowhere
        queries << piece;
    }
    return queries;
}


// Qt Test runs each slot as a test, and a slot ending in _data supplies the rows for its namesake.
// The class has no fields, and each test that needs a back end or a database builds its own, so
// the tests can run singly or in another order.
class TestGlobalSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requestBody_data();
    void requestBody();
    void pagingAndDuplicates();
    void lateAnswerDoesNotReplaceNewerHits();
    void failedLoadMoreKeepsHits();
    void offlineSearch_data();
    void offlineSearch();
    void failedOnlineSearchFallsBackOffline();
    void offlineIndexAgreesWithAPlainScan();
    void unreadableAnswers_data();
    void unreadableAnswers();
    void undecodableAnswersSayItPlainly_data();
    void undecodableAnswersSayItPlainly();
    void groupsAndChips();
    void destinations_data();
    void destinations();
    void historyKeepsTenAndOnePerTerm();
    void pageShowsGroupedHits();
};

// permitted_types is a JSON array written as text inside the JSON body, hence the escaped quotes.
// With no types the key is left out rather than sent empty. The bodies are compared as text, so
// the order of the keys counts too.
void TestGlobalSearch::requestBody_data() {
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QString>("expected");
    QTest::newRow("four defaults") << QStringList{"business_price", "business_user", "order", "payment"}
                                   << R"({"search_term":"sugar","page":2,"per_page":15,"business_id":7,)"
                                      R"("permitted_types":"[\"business_price\",\"business_user\",\"order\",\"payment\"]"})";
    QTest::newRow("no restriction") << QStringList{}
                                    << R"({"search_term":"sugar","page":2,"per_page":15,"business_id":7})";
}

void TestGlobalSearch::requestBody() {
    QFETCH(QStringList, types);
    QFETCH(QString, expected);
    // The blanks around the term must be gone from the body, while page 2 and the fixed page size
    // go in as numbers.
    QCOMPARE(QString::fromStdString(app::SearchService::requestBody(test_search::kBusiness, 2, types, "  sugar ").dump()),
             expected);
    QCOMPARE(app::SearchService::requestBody(std::nullopt, 1, {}, "x")["business_id"], test_search::Json());
}

void TestGlobalSearch::pagingAndDuplicates() {
    World w;
    QVERIFY(w.fixture.ok);
    // Page 1 repeats hit 1 within itself and page 2 repeats hit 2 from the page before. Page 3 is
    // empty and carries no page numbers.
    w.fixture.backend.on("POST", "search", [](const RecordedRequest& r) {
        if (r.json["page"] == 1)
            return CannedResponse::json(page({hit(1, "order", "A"), hit(2, "order", "B"), hit(1, "order", "A again")}, 1, 3));
        if (r.json["page"] == 2) return CannedResponse::json(page({hit(2, "order", "B"), hit(3, "order", "C")}, 2, 3));
        return CannedResponse::json({{"data", Json::array()}});
    });
    app::SearchSession s({"order"}, w.deps());
    s.performSearch("  bread ");
    QCOMPARE(w.saved, QStringList{"bread"});
    // Loading must be on as soon as the call returns. The waits in these tests look only for its
    // end and would otherwise pass before the answer came.
    QVERIFY(s.isLoading());
    QVERIFY(waitUntil([&] { return !s.isLoading(); }));
    // The first hit with an id stays, so "A again" is dropped and does not replace "A".
    QCOMPARE(names(s.results()), (QStringList{"order:A", "order:B"}));
    QVERIFY(s.hasMore());
    QCOMPARE(w.fixture.backend.requests().last().json["per_page"], Json(15));
    // 95 of 100 is near enough to the end for the session to ask for the next page by itself.
    s.onScrolled(95, 100);
    QVERIFY(waitUntil([&] { return !s.isLoading(); }));
    QCOMPARE(w.fixture.backend.requests().last().json["page"], Json(2));
    QCOMPARE(names(s.results()), (QStringList{"order:A", "order:B", "order:C"}));
    QCOMPARE(s.currentPage(), 2);
    // The second argument asks for the next page, so the blank text is not taken as a cleared
    // search. The same kind of blank without it, further down, brings the history back.
    s.performSearch("", true);
    QVERIFY(waitUntil([&] { return !s.isLoading(); }));
    // An empty page: nothing added, paging ends, the page number stays.
    QCOMPARE(s.results().size(), 3);
    QVERIFY(!s.hasMore());
    QCOMPARE(s.currentPage(), 2);
    // Blanks send nothing and bring the history back.
    const int sent = w.fixture.backend.requests().size();
    s.performSearch("   ");
    QCOMPARE(w.fixture.backend.requests().size(), sent);
    QCOMPARE(s.showing(""), app::SearchSession::Showing::history);
}

void TestGlobalSearch::lateAnswerDoesNotReplaceNewerHits() {
    World w;
    QVERIFY(w.fixture.ok);
    w.fixture.backend.on("POST", "search", [](const RecordedRequest& r) {
        const bool slow = r.json["search_term"] == "slow";
        CannedResponse c = CannedResponse::json(page({hit(slow ? 1 : 2, "order", slow ? "A" : "B")}, 1, 1));
        // The first search is answered 400 ms late, so its answer comes after that of the second,
        // which was started while the first was still open.
        c.delayMs = slow ? 400 : 0;
        return c;
    });
    app::SearchSession s({}, w.deps());
    s.performSearch("slow");
    s.performSearch("fast");
    QVERIFY(waitUntil([&] { return !s.isLoading(); }));
    QCOMPARE(names(s.results()), QStringList{"order:B"});
    // Without this the test could pass although the slow request had never reached the back end.
    QVERIFY(w.fixture.backend.waitForRequests(2));
    // 600 ms is longer than the 400 ms delay, so the old answer has had its time to arrive before
    // the hits are looked at again.
    QTest::qWait(600);
    QCOMPARE(names(s.results()), QStringList{"order:B"});
}

void TestGlobalSearch::failedLoadMoreKeepsHits() {
    World w;
    QVERIFY(w.fixture.ok);
    // "Sugar 1kg" is cached and matches the query. If a failed second page fell back to the local
    // search as a failed first page does, it would show up among the hits.
    w.cacheListings();
    w.fixture.backend.on("POST", "search", [](const RecordedRequest& r) {
        if (r.json["page"] == 1) return CannedResponse::json(page({hit(5, "order", "Online order")}, 1, 2));
        return CannedResponse::json({{"message", "Server Error"}}, 500);
    });
    app::SearchSession s({}, w.deps());
    s.performSearch("sugar");
    QVERIFY(waitUntil([&] { return !s.isLoading(); }));
    s.performSearch("", true);
    QVERIFY(waitUntil([&] { return !s.isLoading(); }));
    QCOMPARE(names(s.results()), QStringList{"order:Online order"});
    // The answer had promised a second page, yet the failure ends the paging. Otherwise each
    // scroll near the end would send the failing request again.
    QVERIFY(!s.hasMore());
    QVERIFY2(s.failure().contains("Server Error"), qPrintable(s.failure()));
    // Paging ended: the list no longer asks.
    const int sent = w.fixture.backend.requests().size();
    s.onScrolled(100, 100);
    QCOMPARE(w.fixture.backend.requests().size(), sent);
}

void TestGlobalSearch::offlineSearch_data() {
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");
    // The showing column is an int because the enum is not declared to Qt's type system here; the
    // test casts back in the same way.
    QTest::addColumn<int>("showing");
    using S = app::SearchSession::Showing;
    QTest::newRow("barcode, any case") << QStringList{"business_price"} << "abc1" << QStringList{"business_price:Sugar 1kg"}
                                       << int(S::results);
    QTest::newRow("name") << QStringList{"business_price"} << "MILK" << QStringList{"business_price:Milk 500ml"}
                          << int(S::results);
    QTest::newRow("members too") << QStringList{} << "grace" << QStringList{"business_user:Grace Nakato"}
                                 << int(S::results);
    // One letter matches both kinds: "Sugar 1kg" and "Grace Nakato". "Milk 500ml" with barcode
    // 600400 has no a, and the listing without a product has no text at all.
    QTest::newRow("listings first") << QStringList{} << "a" << QStringList{"business_price:Sugar 1kg", "business_user:Grace Nakato"}
                                    << int(S::results);
    // An empty result has two faces: a search for listings alone says that no product was found,
    // while other kinds get the general message.
    QTest::newRow("no listing found") << QStringList{"business_price"} << "rice" << QStringList{} << int(S::noProductFound);
    QTest::newRow("kinds never cached") << QStringList{"country"} << "uganda" << QStringList{} << int(S::noResults);
}

void TestGlobalSearch::offlineSearch() {
    QFETCH(QStringList, types);
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    QFETCH(int, showing);
    World w;
    QVERIFY(w.fixture.ok);
    w.cacheListings();
    w.online = false;
    app::SearchSession s(types, w.deps());
    // Offline the hits are there when the call returns, so there is no wait. No answer is set up
    // on the back end either, and the test checks that no request reached it.
    s.performSearch(query);
    QCOMPARE(names(s.results()), expected);
    QCOMPARE(int(s.showing(query)), showing);
    QVERIFY(!s.hasMore());
    QVERIFY(w.fixture.backend.requests().isEmpty());
    for (const auto& h : s.results())
        if (h.resultType == "business_user") {
            // The member's stored form, with its phone for a select-mode caller.
            QCOMPARE(h.description, std::optional<QString>("+256772000111"));
            QCOMPARE(h.raw()["user_id"], Json(501));
        }
}

void TestGlobalSearch::failedOnlineSearchFallsBackOffline() {
    World w;
    QVERIFY(w.fixture.ok);
    w.cacheListings();
    // The session believes it is online, so the request is really sent and only its 503 leads to
    // the local search.
    w.fixture.backend.on("POST", "search", CannedResponse::json({{"message", "Down"}}, 503));
    app::SearchSession s({"business_price"}, w.deps());
    s.performSearch("sugar");
    QVERIFY(waitUntil([&] { return !s.isLoading(); }));
    QCOMPARE(names(s.results()), QStringList{"business_price:Sugar 1kg"});
    // The saved hits come with the failure beside them, never as all there is.
    QVERIFY2(s.failure().contains("Down"), qPrintable(s.failure()));

    // The key table follows changes of the cache.
    QVERIFY(w.fixture.db().insertBusinessPricesBatch(
        {{{"id", 9}, {"business_id", kBusiness}, {"product", {{"name", "Brown sugar"}, {"barcode", "X"}}}}}).ok());
    // The new listing must be found without rebuilding anything. It comes second because hits are
    // ordered by id, 1 before 9, and not by name.
    s.performSearch("sugar");
    QVERIFY(waitUntil([&] { return !s.isLoading(); }));
    QCOMPARE(names(s.results()), (QStringList{"business_price:Sugar 1kg", "business_price:Brown sugar"}));
}

void TestGlobalSearch::offlineIndexAgreesWithAPlainScan() {
    offlinetest::Fixture f;
    QVERIFY(f.ok);
    // A fixed seed makes a failure repeatable: the same listings and queries come up in each run.
    QRandomGenerator random(20240517);
    app::JsonList listings;
    for (int id = 1; id <= 5000; ++id) listings.push_back(generatedListing(random, id, kBusiness));
    app::JsonList others;
    for (int id = 5001; id <= 5300; ++id) others.push_back(generatedListing(random, id, 99));
    // The two businesses are stored by different write paths, batch insert and replacement, and
    // the index has to follow both.
    QVERIFY(f.db().insertBusinessPricesBatch(listings).ok());
    QVERIFY(f.db().replaceBusinessPrices(99, others).ok());

    // A failed check inside leaves only the lambda, so the rest of the test still runs. The
    // generator is captured by reference, and the second call therefore draws other queries than
    // the first.
    auto compare = [&](const char* phase) {
        const auto stored = f.db().getBusinessPrices(kBusiness);
        QVERIFY(stored.ok());
        int found = 0;
        for (const QString& query : generatedQueries(random, stored.value, 200)) {
            // searchListings is given text that is already trimmed and lower-cased, and the scan
            // gets the very same text. A piece that was only a blank becomes the empty query here.
            const QString lowered = query.trimmed().toLower();
            bool failed = false;
            const auto hits = app::OfflineSearch::searchListings(kBusiness, lowered, &failed);
            // An error and a search without hits both give an empty list; the flag tells them
            // apart.
            QVERIFY(!failed);
            std::vector<int64_t> ids;
            for (const auto& h : hits) ids.push_back(h.id);
            const auto expected = plainScan(stored.value, lowered);
            QVERIFY2(ids == expected, qPrintable(QStringLiteral("%1, query \"%2\": %3 hits, the scan finds %4")
                                                     .arg(phase, query).arg(ids.size()).arg(expected.size())));
            found += int(!ids.empty());
        }
        // Most queries are pieces of stored texts, so most find something.
        QVERIFY2(found > 150, phase);
    };
    compare("as written");

    // Later writes: names changed and products dropped in place, listings
    // deleted one by one, another business's catalogue replaced.
    app::JsonList changed;
    // Every seventh id is written again under the same id: 1, 8, 15 and so on. Those divisible by
    // 3, such as 15 and 36, lose their product, so their old names and barcodes must no longer be
    // found.
    for (int id = 1; id <= 5000; id += 7) {
        Json l = generatedListing(random, id, kBusiness);
        if (id % 3 == 0) l.erase("product");
        changed.push_back(l);
    }
    QVERIFY(f.db().insertBusinessPricesBatch(changed).ok());
    // Ids 2, 25, 48 and so on. Some were rewritten just before, such as 71, so a changed listing
    // is also deleted.
    for (int id = 2; id <= 5000; id += 23) QVERIFY(f.db().deleteBusinessPrice(id).ok());
    // One listing takes the place of 300, so the index has to drop the rest of business 99 without
    // touching business 7.
    QVERIFY(f.db().replaceBusinessPrices(99, {generatedListing(random, 5001, 99)}).ok());
    compare("after changes");

    // A hit's record is read when asked for, as stored then.
    const auto hits = app::OfflineSearch::searchListings(kBusiness, "", nullptr);
    QVERIFY(hits.size() > 100);
    const auto stored = f.db().getBusinessPrice(hits[3].id);
    QVERIFY(stored.ok() && stored.value);
    QCOMPARE(hits[3].raw(), *stored.value);
    // The hit was found before the deletion, yet its record is now empty: a hit held for a while
    // may outlive its listing, and callers of raw() must expect that.
    QVERIFY(f.db().deleteBusinessPrice(hits[4].id).ok());
    QVERIFY(hits[4].raw().empty());
}

// Each row spoils one thing: an id given as text, a missing result type, missing page numbers
// beside a hit.
void TestGlobalSearch::unreadableAnswers_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("id as text") << R"({"data":[{"id":"4","result_type":"order"}],"current_page":1,"last_page":1})";
    QTest::newRow("no type") << R"({"data":[{"id":4}],"current_page":1,"last_page":1})";
    QTest::newRow("no paging") << R"({"data":[{"id":4,"result_type":"order"}]})";
}

void TestGlobalSearch::unreadableAnswers() {
    QFETCH(QString, answer);
    QVERIFY(!app::SearchService::readAnswer(test_search::Json::parse(answer.toStdString())));
    // With no hits the page numbers may be missing. pagingAndDuplicates relies on this for its
    // last page.
    const auto empty = app::SearchService::readAnswer(test_search::Json::parse(R"({"data":[]})"));
    QVERIFY(empty && empty->dataEmpty);
}

// Two ways to fail, each with its own wording: the first body is no JSON at all, the second parses
// but its hit has no type.
void TestGlobalSearch::undecodableAnswersSayItPlainly_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("said");
    QTest::newRow("not JSON") << QByteArray("<html>Bad gateway</html>")
                              << "Search error: Exception: Failed to search: The server's answer could not be read";
    QTest::newRow("a hit unreadable") << QByteArray(R"({"data":[{"id":4}],"current_page":1,"last_page":1})")
                                      << "Search error: The server's answer could not be read";
}

// An answer the program cannot read is said in plain words beside Retry,
// never with the decoder's own.
void TestGlobalSearch::undecodableAnswersSayItPlainly() {
    QFETCH(QByteArray, body);
    QFETCH(QString, said);
    World w;
    QVERIFY(w.fixture.ok);
    // Status 200 and a JSON content type, so nothing but the body itself can cause the failure.
    w.fixture.backend.on("POST", "search", CannedResponse::raw(body, 200, "application/json"));
    // With no document store and no user id, the page has a history service but no saved terms.
    app::SearchHistoryService noHistory(nullptr, [] { return std::optional<QString>(); });
    app::SearchPage page(app::SearchMode::navigate, app::SearchSession::searchButtonTypes({}), "Search", w.deps(), noHistory);
    page.show();
    page.queryField()->setText("sugar");
    QTest::keyClick(page.queryField(), Qt::Key_Return);
    // The failure text is waited for as well as the end of loading, so the checks below do not
    // start on a page that has not searched yet.
    QVERIFY(waitUntil([&] { return !page.session()->failure().isEmpty() && !page.session()->isLoading(); }));
    QCOMPARE(page.session()->failure(), said);
    QVERIFY(page.findChild<QWidget*>("searchFailure")->isVisible());
    QCOMPARE(page.findChild<QLabel*>("searchFailureText")->text(), said);
    QVERIFY(page.findChild<QPushButton*>("searchRetry")->isVisible());
}

void TestGlobalSearch::groupsAndChips() {
    World w;
    QVERIFY(w.fixture.ok);
    // The two orders are apart in the answer, and the kinds come in another order than the groups
    // are expected in.
    w.fixture.backend.on("POST", "search",
                         CannedResponse::json(page({hit(1, "order", "O1"), hit(2, "country", "Kenya"), hit(3, "business_user", "P"),
                                                    hit(4, "order", "O2"), hit(5, "amenity", "Z")},
                                                   1, 1)));
    app::SearchSession s({}, w.deps());
    s.performSearch("x");
    QVERIFY(waitUntil([&] { return !s.isLoading(); }));
    QStringList order;
    for (const auto& g : s.groups()) order << g.type + QString::number(g.hits.size());
    // Groups follow an order of their own, not that of the answer: the business user was third
    // there and comes first here, and orders 1 and 4 share one group.
    QCOMPARE(order, (QStringList{"business_user1", "order2", "amenity1", "country1"}));
    // Each group adds a heading row: 4 headings and 5 hits make 9 rows.
    QCOMPARE(s.totalRows(), 4 + 5);
    // business_price and product share one chip, so four types give three chips.
    QCOMPARE(app::SearchSession::displayFilterTypes({"business_price", "product", "library_item", "customer"}),
             (QStringList{"product", "library", "customer"}));
    QCOMPARE(app::SearchSession::searchButtonTypes({}).size(), 4);
    QCOMPARE(app::SearchSession::searchButtonTypes("Procurement").size(), 12);
    QVERIFY(!app::SearchSession::procurementDashboardTypes().contains("grn"));
}

// Each row expects either a page or a toast, and the other stays empty. Payment without its right
// is tried with the order right held, which shows that one right does not stand in for the other.
void TestGlobalSearch::destinations_data() {
    QTest::addColumn<QString>("hitJson");
    QTest::addColumn<QStringList>("permissions");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("toast");
    const QString order = R"({"id":8,"name":"#8","result_type":"order"})";
    const QString payment = R"({"id":9,"name":"Pay","result_type":"payment","amount":"500"})";
    const QString person = R"({"id":3,"name":"Ann","result_type":"business_user","user_id":77})";
    QTest::newRow("order, no right") << order << QStringList{} << "" << "You don't have permission to view order details";
    QTest::newRow("order") << order << QStringList{"can_view_order_history"} << "OrderDetailsPage" << "";
    QTest::newRow("payment, no right") << payment << QStringList{"can_view_order_history"} << ""
                                       << "You don't have permission to view payment details";
    QTest::newRow("payment") << payment << QStringList{"can_view_payment_history"} << "PaymentDetailsPage" << "";
    QTest::newRow("person, no right") << person << QStringList{} << "" << "You don't have permission to view customer details";
    QTest::newRow("person") << person << QStringList{"can_view_customer_details"} << "NewUserDetailsPage" << "";
    QTest::newRow("customer") << R"({"id":1,"name":"C","result_type":"customer"})" << QStringList{} << ""
                              << "No details are available for this customer";
    QTest::newRow("rfq without id in record") << R"({"id":1,"name":"R","result_type":"rfq"})" << QStringList{}
                                              << "RfqDetailView" << "";
    QTest::newRow("listing") << R"({"id":1,"name":"L","result_type":"business_price","product_id":44})" << QStringList{}
                             << "ProductDetailsView" << "";
}

void TestGlobalSearch::destinations() {
    QFETCH(QString, hitJson);
    QFETCH(QStringList, permissions);
    QFETCH(QString, page);
    QFETCH(QString, toast);
    const auto hit = app::SearchResult::fromJson(test_search::Json::parse(hitJson.toStdString()));
    QVERIFY(hit);
    // The member has a role but no permissions of its own, so what is allowed comes only from the
    // row's list.
    test_search::Json member = {{"id", 1}, {"business_id", 7}, {"user_id", 5}, {"role", {{"slug", "sales"}}},
                                {"permissions", test_search::Json::array()}};
    for (const QString& p : permissions) member["permissions"].push_back({{"slug", p.toStdString()}});
    const auto m = app::BusinessUser::fromJson(member);
    QVERIFY(m);
    app::PermissionChecker acting;
    acting.businessUser = std::make_shared<const app::BusinessUser>(*m);
    // The destination is worked out as a value with page name, arguments and toast. No window is
    // opened, which is why this test needs no page.
    const auto d = app::SearchSession::destinationFor(*hit, acting);
    QCOMPARE(d.pageName, page);
    QCOMPARE(d.errorToast, toast);
    // The product page must get the product's id, 44, and not the listing's own id, 1.
    if (page == "ProductDetailsView") QCOMPARE(d.args.value("productId").toLongLong(), 44);
    if (page == "OrderDetailsPage") QCOMPARE(d.args.value("orderId").toString(), QString("8"));
}

void TestGlobalSearch::historyKeepsTenAndOnePerTerm() {
    testsupport::TempEnvironment env;
    testsupport::FakeCloud cloud;
    QVERIFY(cloud.start());
    cloud.addCustomToken("t", "uid-1");
    testsupport::CloudHarness harness;
    QVERIFY(harness.initialize(testsupport::fakeOptions(cloud, 50)).ok());
    QVERIFY(harness.signIn("t").ok());
    // The entries carry this id, not the "uid-1" of the sign-in. The service reads it through a
    // reference, so the reset near the end signs the user out for it.
    std::optional<QString> uid = QStringLiteral("42");
    app::SearchHistoryService service(harness.documents(), [&] { return uid; });
    // Time moves only when the test moves it. Each save comes a second after the one before, so
    // newest and oldest are certain however fast the test runs.
    qint64 clock = 1'700'000'000'000;
    service.setClock([&] { return QDateTime::fromMSecsSinceEpoch(clock); });
    auto save = [&](const QString& term) {
        // Empty until the callback has run, so a save that reports failure differs from one that
        // reports nothing. Both make the helper return false.
        std::optional<bool> done;
        service.saveSearchTerm(term, [&](bool ok) { done = ok; });
        return waitUntil([&] { return done.has_value(); }) && *done;
    };
    // Reads the fake store's documents directly, not through the service, so the checks see what
    // was really written for user 42.
    auto mine = [&] {
        QStringList out;
        for (const QString& p : cloud.documentPaths())
            if (auto f = cloud.documentFields(p); f && (*f)["uid"]["stringValue"] == "42")
                out << QString::fromStdString((*f)["text"]["stringValue"].get<std::string>());
        return out;
    };
    // Eleven terms are one more than is kept: the eleventh save pushes out "term 1", the oldest.
    for (int i = 1; i <= 11; ++i) {
        clock += 1000;
        QVERIFY(save(QStringLiteral("term %1").arg(i)));
    }
    QCOMPARE(mine().size(), 10);
    QVERIFY(!mine().contains("term 1"));
    clock += 1000;
    // Blanks are trimmed before the term is looked up, so the existing entry is renewed with the
    // new time and the count stays at ten.
    QVERIFY(save("  term 5 "));
    QCOMPARE(mine().count("term 5"), 1);
    QCOMPARE(mine().size(), 10);
    // The store gives 64-bit integers as text, so the clock is compared as a string.
    for (const QString& p : cloud.documentPaths())
        if (auto f = cloud.documentFields(p); f && (*f)["text"]["stringValue"] == "term 5")
            QCOMPARE((*f)["updated_at"]["integerValue"], Json(std::to_string(clock)));
    clock += 1000;
    QVERIFY(save("Term 5"));  // another letter case is another term
    QCOMPARE(mine().size(), 10);

    // The history area lists them newest first; Clear empties it.
    app::SearchHistoryArea area(service, {});
    QVERIFY(waitUntil([&] { return area.shownTerms().size() == 10; }));
    QCOMPARE(area.shownTerms().first(), QString("Term 5"));
    QCOMPARE(area.shownTerms().at(1), QString("term 5"));
    // The list is live: a new search lands at its top without a refresh.
    clock += 1000;
    QVERIFY(save("flour"));
    QVERIFY(waitUntil([&] { return !area.shownTerms().isEmpty() && area.shownTerms().first() == "flour"; }));
    QCOMPARE(area.shownTerms().size(), 10);
    // A row's cross forgets its term.
    area.resize(400, 900);
    area.show();
    // The row widgets are waited for in their own right: the list of terms alone does not give the
    // test a button to click.
    QVERIFY(waitUntil([&] { return area.findChildren<app::SingleSearchHistory*>().size() >= 10; }));
    app::SingleSearchHistory* flour = nullptr;
    for (auto* row : area.findChildren<app::SingleSearchHistory*>())
        if (row->history().text == "flour") flour = row;
    QVERIFY(flour);
    flour->deleteButton()->click();
    // Both sides are waited for, the stored document and the live list, as the deletion reaches
    // them separately.
    QVERIFY(waitUntil([&] { return !mine().contains("flour") && !area.shownTerms().contains("flour"); }));
    area.clearButton()->click();
    QVERIFY(waitUntil([&] { return mine().isEmpty() && area.shownTerms().isEmpty(); }));

    // Signed out: nothing saved, and the area only invites a search.
    uid.reset();
    // Signed out, the save still reports success, so a caller has no error to show although
    // nothing was written.
    QVERIFY(save("nobody"));
    QVERIFY(mine().isEmpty());
    app::SearchHistoryArea signedOut(service, {});
    QVERIFY(!signedOut.clearButton());
}

void TestGlobalSearch::pageShowsGroupedHits() {
    World w;
    QVERIFY(w.fixture.ok);
    // These listings serve the second half of the test, where the page goes offline. The first
    // half is answered by the back end.
    w.cacheListings();
    w.fixture.backend.on(
        "POST", "search",
        CannedResponse::json(page(
            {hit(31, "business_user", "Grace Nakato",
                 {{"business_id", 7}, {"user_id", 501}, {"user", {{"id", 501}, {"name", "Grace Nakato"}, {"phone_number", "+256772000111"}}},
                  {"role", {{"slug", "customer"}, {"name", "Customer"}}}}),
             hit(1, "business_price", "Sugar 1kg", {{"product_id", 11}, {"price", 4500}, {"product", {{"id", 11}, {"name", "Sugar 1kg"}}}}),
             hit(501, "order", "#A-501",
                 {{"order_number", "A-501"}, {"status", "completed"}, {"grand_total", "125000"},
                  {"created_at", QDateTime::currentDateTime().addSecs(-7200).toString(Qt::ISODate).toStdString()},
                  {"payments", {{{"status", "successful"}, {"amount", 125000}}}}}),
             hit(77, "payment", "Payment",
                 {{"status", "successful"}, {"amount", 125000}, {"reason", "Order A-501"}, {"payer_name", "Grace Nakato"},
                  {"currency", {{"symbol", "USh"}}}})},
            1, 1)));
    app::SearchHistoryService noHistory(nullptr, [] { return std::optional<QString>(); });
    app::SearchPage page(app::SearchMode::navigate, app::SearchSession::searchButtonTypes({}), "Search", w.deps(), noHistory);
    page.resize(720, 820);
    page.show();
    QCOMPARE(page.showing(), app::SearchSession::Showing::history);
    // Four types stand behind these labels; the listing type is shown as products and the member
    // type as people.
    QCOMPARE(page.chipLabels(), (QStringList{"products", "people", "order", "payment"}));
    page.queryField()->setText("sugar");
    QTest::keyClick(page.queryField(), Qt::Key_Return);
    QVERIFY(waitUntil([&] { return page.showing() == app::SearchSession::Showing::results; }));
    QVERIFY(page.floatingButton()->isVisible());
    QTest::qWait(100);
    page.grab().save(testsupport::screenshotPath("search_results_online"));

    // The page already exists; its session asks for the reachability anew at the next search.
    w.online = false;
    page.queryField()->setText("a");
    page.searchButton()->click();
    // Two hits prove that the cache answered, "Sugar 1kg" and "Grace Nakato": the back end gives
    // four for any query. The search starts from the button this time, where the first used the
    // Return key.
    QVERIFY(waitUntil([&] { return page.session()->results().size() == 2; }));
    QTest::qWait(100);
    page.grab().save(testsupport::screenshotPath("search_results_offline"));

    // Emptying the field is enough to bring the history back and hide the floating button; no
    // search has to be started.
    page.queryField()->clear();
    QCOMPARE(page.showing(), app::SearchSession::Showing::history);
    QVERIFY(!page.floatingButton()->isVisible());

    // The hint's "Ctrl+F to clear" is a key that clears.
    QVERIFY(page.queryField()->placeholderText().endsWith("(Ctrl+F to clear)"));
    page.queryField()->setText("sugar");
    // Window and field take the focus first, so that the key sequence is delivered to a page in
    // use.
    page.activateWindow();
    page.queryField()->setFocus();
    QTest::keySequence(page.queryField(), QKeySequence("Ctrl+F"));
    QCOMPARE(page.queryField()->text(), QString());
    QCOMPARE(page.showing(), app::SearchSession::Showing::history);
}

TAVU_TEST_MAIN(TestGlobalSearch)

}  // namespace test_search

#include "test_search.moc"
