// Figures for sales queued without internet (run by hand; prints them):
// 1,000 sales from Submit to closed checkout with the commits each one
// makes, beside a bare one-row insert per transaction on the same file.

#include "offline/offline_test_util.h"

#include "business/business.h"
#include "business_price/business_price.h"
#include "checkout/models/checkout_customer.h"
#include "checkout/models/checkout_items.h"
#include "checkout/checkout_state.h"
#include "support/bench_figures.h"
#include "support/fake_connectivity.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sqlite3.h>

#include <cstdio>

// Times sales queued offline against plain inserts on one database connection. The till has to be
// signed in and offline before the first sale. Both halves share the commit counter, so the first
// count is copied out and the counter zeroed before the second half. The exit code is 1 when the
// set-up fails, 3 when the commits of the sales do not add up to one for each sale, and 0
// otherwise.
int main(int argc, char** argv) {
    using Json = nlohmann::ordered_json;
    QCoreApplication qapp(argc, argv);
    constexpr int kSales = 1000;
    offlinetest::Fixture f;
    if (!testsupport::measured(f.ok, "the fixture failed")) return 1;
    offlinetest::Fixture::signIn(42);
    if (!testsupport::measured(testsupport::FakeConnectivity::instance().set(false, true), "the till could not go offline"))
        return 1;
    const auto business = std::make_shared<const app::Business>(*app::Business::fromJson(
        {{"id", 7}, {"name", "Bench Shop"}, {"currency_id", 3}, {"enforce_payment_before_service", true},
         {"default_selected_payment_method", "cash"}}));
    const auto listing = std::make_shared<const app::BusinessPrice>(*app::BusinessPrice::fromJson(
        {{"id", 12}, {"price", 2500}, {"product", {{"id", 512}, {"name", "Soda"}}}}));
    app::CheckoutItems cart;
    app::CheckoutCustomer customers;
    cart.addProduct("12", listing);
    cart.addProduct("12", listing);
    int commits = 0;
    sqlite3* db = f.database.raw();
    // The hook returns 0 because SQLite turns a commit into a rollback on any other answer.
    sqlite3_commit_hook(db, [](void* n) { return ++*static_cast<int*>(n), 0; }, &commits);

    int closed = 0;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kSales; ++i) {
        app::CheckoutState state(true, false, &cart, &customers);
        state.bind(business, 7);
        // The loop processes no events itself, so a sale counts as closed only if finished arrives
        // before its state is destroyed at the end of the pass.
        QObject::connect(&state, &app::CheckoutState::finished, [&] { ++closed; });
        state.submit();
    }
    const double saleMs = t.nsecsElapsed() / 1e6 / kSales;
    const int saleCommits = commits;

    sqlite3_exec(db, "CREATE TABLE bench_rows(id INTEGER PRIMARY KEY, body TEXT)", nullptr, nullptr, nullptr);
    // CREATE TABLE commits a transaction of its own, which would otherwise be counted with the
    // inserts.
    commits = 0;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO bench_rows(body) VALUES (?)", -1, &st, nullptr);
    const std::string body(600, 'x');
    t.restart();
    for (int i = 0; i < kSales; ++i) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        // SQLITE_STATIC makes SQLite read the text in place without copying it, so body has to
        // outlive the loop. The reset below is needed before the next bind, which SQLite refuses
        // on a statement still in use.
        sqlite3_bind_text(st, 1, body.c_str(), int(body.size()), SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    const double bareMs = t.nsecsElapsed() / 1e6 / kSales;
    sqlite3_finalize(st);
    sqlite3_commit_hook(db, nullptr, nullptr);
    std::printf("%d queued sales: %.3f ms per sale, %.2f commits per sale, %d checkouts closed\n", kSales, saleMs,
                double(saleCommits) / kSales, closed);
    std::printf("bare one-row insert per transaction: %.3f ms, %.2f commits per insert\n", bareMs,
                double(commits) / kSales);
    testsupport::measured(closed == kSales, "not every queued sale closed its checkout");
    return saleCommits == kSales ? 0 : 3;
}
