// Times the serving till's push of 1,000 queued orders to a fake back end
// that answers each after 50 ms. Prints the push time and the whole sync.
//
//   bench_lan_sync [orders] [latency ms]

#include "lan/provisional_id_service.h"
#include "lan/sync/cloud_sync_service.h"
#include "offline/database/database_helper.h"
#include "services_and_utils/app_settings.h"
#include "services_and_utils/prefs_service.h"
#include "support/fake_backend.h"
#include "support/temp_environment.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int orders = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1000;
    const int latency = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 50;
    testsupport::TempEnvironment env;
    testsupport::FakeBackend backend;
    if (!backend.start()) return 1;
    env.set("TAVU_API_BASE_URL", backend.baseUrl().toUtf8());
    app::AppSettings::reload();
    app::PrefsService::init();
    app::PrefsService::setString("server_access_token", "1|bench");
    auto& db = app::DatabaseHelper::instance();
    if (!db.openPath(env.root() + "/bench.db")) return 1;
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
        db.insertLanSyncQueueItem(1, QString::fromStdString(body.dump()), "order", pid);
    }
    app::CloudSyncService sync(1);
    QElapsedTimer clock;
    clock.start();
    qint64 pushMs = 0;
    QObject::connect(&sync, &app::CloudSyncService::statusChanged, &app, [&](const app::CloudSyncStatus& s) {
        if (s.phase == app::CloudSyncPhase::pulling) pushMs = clock.elapsed();
    });
    sync.performFullSync({}, [&](const app::CloudSyncStatus& s) {
        std::printf("%d orders, %d ms latency: push %lld ms, full sync %lld ms, %s, %d requests\n", orders, latency,
                    static_cast<long long>(pushMs), static_cast<long long>(clock.elapsed()), qPrintable(s.message),
                    int(backend.requestsTo("orders/create").size()));
        app.quit();
    });
    return app.exec();
}
