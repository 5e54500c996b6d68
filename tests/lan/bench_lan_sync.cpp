// Times the serving till's push of 1,000 queued orders, queued under the
// signed-in account, to a fake back end that answers each after 50 ms.
// The floor is the back end's own time, one answer after another; the push
// is reported against that floor and its bound. Exits 1 when it pushed
// less than it queued (nothing measured), 3 when the bound is missed.
//
//   bench_lan_sync [orders] [latency ms]

#include "lan/models/provisional_id_service.h"
#include "lan/sync/cloud_sync_service.h"
#include "offline/database/database_helper.h"
#include "offline/offline_test_util.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/prefs_service.h"
#include "support/bench_figures.h"
#include "support/fake_backend.h"
#include "support/temp_environment.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int orders = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1000;
    const int latency = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 50;
    // Pushes go one after another, so each costs the back end's answer and
    // little more.
    constexpr double kBound = 1.25;
    constexpr int64_t kUser = 5;
    if (!testsupport::measured(orders > 0, "no order to push")) return 1;
    testsupport::TempEnvironment env;
    testsupport::FakeBackend backend;
    if (!testsupport::measured(backend.start(), "the fake back end did not start")) return 1;
    env.set("TAVU_API_BASE_URL", backend.baseUrl().toUtf8());
    app::AppSettings::reload();
    app::PrefsService::init();
    // The queue uploads only under the account that queued it.
    offlinetest::Fixture::signIn(kUser, QStringLiteral("1|bench"));
    auto& db = app::DatabaseHelper::instance();
    if (!testsupport::measured(db.openPath(env.root() + "/bench.db").ok(), "the database did not open")) return 1;
    std::printf("load averages at the start: %s\n", testsupport::loadAverages().constData());
    int next = 1;
    backend.on("POST", "orders/create", [&next, latency](const testsupport::RecordedRequest&) {
        testsupport::CannedResponse r =
            testsupport::CannedResponse::json({{"success", true}, {"data", {{"id", next++}}}}, 201);
        r.delayMs = latency;
        return r;
    });
    backend.setFallback([](const testsupport::RecordedRequest&) {
        return testsupport::CannedResponse::json({{"success", true}, {"data", nlohmann::ordered_json::array()}});
    });
    for (int i = 0; i < orders; ++i) {
        const QString pid = app::ProvisionalIdService::generate(1, "order");
        nlohmann::ordered_json body{{"note", i}, {"provisional_id", pid.toStdString()}};
        db.insertProvisionalIdMapping(1, "order", pid);
        if (!testsupport::measured(bool(db.insertLanSyncQueueItem(1, QString::fromStdString(body.dump()), "order", pid,
                                                                  std::nullopt, kUser)),
                                   "an order could not be queued"))
            return 1;
    }
    app::CloudSyncService sync(1);
    QElapsedTimer clock;
    clock.start();
    qint64 pushMs = 0;
    QObject::connect(&sync, &app::CloudSyncService::statusChanged, &app, [&](const app::CloudSyncStatus& s) {
        if (s.phase == app::CloudSyncPhase::pulling && pushMs == 0) pushMs = clock.elapsed();
    });
    int result = 1;
    sync.performFullSync({}, [&](const app::CloudSyncStatus& s) {
        const int sent = int(backend.requestsTo("orders/create").size());
        const double floorMs = double(orders) * latency;
        const double ratio = floorMs > 0 ? double(pushMs) / floorMs : 0;
        std::printf("%d orders, %d ms latency: %d pushes sent, push %lld ms, full sync %lld ms, %s\n", orders, latency,
                    sent, static_cast<long long>(pushMs), static_cast<long long>(clock.elapsed()), qPrintable(s.message));
        std::printf("push against the back end's own time: %.3f (bound: <= %.2f) %s\n", ratio, kBound,
                    ratio <= kBound ? "ok" : "OVER");
        std::printf("load averages at the end: %s\n", testsupport::loadAverages().constData());
        // Every push must have met the timed route, not some other answer.
        const bool timed = next - 1 == orders;
        result = testsupport::measured(sent >= orders && pushMs > 0, "not every queued order was pushed") &&
                         testsupport::measured(timed, "the pushes were not answered by the timed route")
                     ? (ratio <= kBound ? 0 : 3)
                     : 1;
        app.quit();
    });
    // A sync that never ends measured nothing.
    QTimer::singleShot(std::max(600000, orders * latency * 4), &app, [&app] {
        testsupport::measured(false, "the sync never finished");
        app.quit();
    });
    app.exec();
    return result;
}
