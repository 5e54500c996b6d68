// A till process for the crash test: opens the database file it is given,
// starts the upload service as start-up does (the internet is up) and exits
// once the upload run has ended.

#include "offline/connectivity_service.h"
#include "offline/database/database_helper.h"
#include "offline/sync_service.h"
#include "services_and_utils/prefs_service.h"

#include <QCoreApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2 || !app::DatabaseHelper::instance().openPath(QString::fromLocal8Bit(argv[1]))) return 2;
    app::PrefsService::init();
    app::ConnectivityService connectivity;
    app::SyncService sync(connectivity);
    sync.initialize();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (!sync.isSyncing()) app.quit();
    });
    // The run that initialize queued starts before the first poll.
    QTimer::singleShot(0, &app, [&] { poll.start(10); });
    const int code = app.exec();
    app::DatabaseHelper::instance().close();
    return code;
}
