// Times the gathering of one order's lists for its report against the fake
// back end answering every page after 200 ms: 1,000 and 5,000 timeline rows
// (10 and 50 pages of 100), beside the bound of pages x latency + 10 %, and
// the memory the process grew by. Run by hand:
//   build/tests/bench_custom_order_gather

#include "custom_orders/custom_order_gather.h"
#include "services_and_utils/api_service.h"
#include "services_and_utils/app_settings.h"
#include "services_and_utils/lenient_json.h"
#include "services_and_utils/prefs_service.h"
#include "support/bench_figures.h"
#include "support/fake_backend.h"
#include "support/temp_environment.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <cstdio>

namespace {

using Json = nlohmann::ordered_json;

// The field is passed with its colon, as in "VmRSS:". The figure comes in megabytes, is scaled by
// 1024 and loses its fraction in the cast, so 12.5 reads as 12800.
long residentKb(const char* field) { return long(testsupport::processMegabytes(field) * 1024.0); }

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testsupport::TempEnvironment env;
    testsupport::FakeBackend backend;
    if (!testsupport::measured(backend.start(), "the fake back end did not start")) return 1;
    // The address is known only after start() has succeeded, so the variable is set here, and the
    // settings are reloaded after it to take it up.
    env.set("TAVU_API_BASE_URL", backend.baseUrl().toUtf8());
    app::AppSettings::reload();
    app::PrefsService::init();
    constexpr int kLatencyMs = 200;
    int rows = 0;
    auto serve = [&](const testsupport::RecordedRequest& r, int count) {
        // A page below 1 is served as page 1, which keeps the loop's first index from going
        // negative.
        const int page = std::max<int>(1, int(lenient::intAt(r.json, "page")));
        Json data = Json::array();
        // Page 10 of 1,000 rows runs from index 900 to 999 and gives ids 901 to 1000. A page past
        // the end, or a count of 0, gives an empty list.
        for (int i = (page - 1) * 100; i < std::min(count, page * 100); ++i)
            data.push_back({{"id", i + 1},
                            {"type", i % 2 ? "payment_received" : "expense_created"},
                            {"title", "Deposit received from the customer"},
                            {"description", "Second instalment paid by mobile money"},
                            {"amount", 150000.5},
                            {"creator", {{"id", 4}, {"name", "Grace Kato"}}},
                            {"created_at", "2026-03-02T10:00:00.000000Z"}});
        // The page count rounds up and is at least 1: 1,000 rows give 1099 / 100 = 10 pages, and 0
        // rows give max(1, 0) = 1.
        testsupport::CannedResponse c = testsupport::CannedResponse::json(
            {{"data", data}, {"meta", {{"current_page", page}, {"last_page", std::max(1, (count + 99) / 100)}, {"total", count}}}});
        c.delayMs = kLatencyMs;
        return c;
    };
    backend.on("POST", "custom_order_expenses/list", [&](const testsupport::RecordedRequest& r) { return serve(r, 0); });
    backend.on("POST", "custom_order_payments/list", [&](const testsupport::RecordedRequest& r) { return serve(r, 0); });
    // rows is captured by reference and read at each request, so one handler serves both rounds of
    // the loop below.
    backend.on("POST", "custom_order_updates/list", [&](const testsupport::RecordedRequest& r) { return serve(r, rows); });
    std::printf("%-8s %-6s %-10s %-10s %-12s %-10s\n", "rows", "pages", "time ms", "bound ms", "requests", "RSS +KB");
    for (int count : {1000, 5000}) {
        rows = count;
        const long before = residentKb("VmRSS:");
        app::CustomOrderGather gather(7, 51);
        QEventLoop loop;
        // Connected before start(), so the end of the gathering cannot be signalled with nobody
        // listening.
        QObject::connect(&gather, &app::CustomOrderGather::finished, &loop, &QEventLoop::quit);
        QElapsedTimer t;
        t.start();
        gather.start();
        loop.exec();
        const qint64 ms = t.elapsed();
        const int requests = gather.result().requests;
        // The result is not used here: a short read does not end the run, and its row prints OVER.
        testsupport::measured(requests > 0 && int(gather.result().updates.size()) == count,
                              "the gathering did not read every timeline row");
        // The bound counts the requests really made, the empty lists included, as if they went one
        // after another: 12 requests would give 12 x 200 x 1.1 = 2,640 ms.
        const double bound = requests * kLatencyMs * 1.1;
        std::printf("%-8d %-6d %-10lld %-10.0f %-12d %-10ld %s\n", count, (count + 99) / 100, static_cast<long long>(ms), bound, requests,
                    residentKb("VmRSS:") - before, ms <= bound && int(gather.result().updates.size()) == count ? "ok" : "OVER");
    }
    app::PrefsService::close();
    return 0;
}
