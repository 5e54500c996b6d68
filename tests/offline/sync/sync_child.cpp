// A till process for the crash test: opens the database file it is given,
// starts the upload service as start-up does (the internet is up, a sign-in
// is held) and exits once the upload run has ended. Given a step and a
// number, it kills itself at that step of that order's upload.

#include "offline/connectivity_service.h"
#include "offline/database/database_helper.h"
#include "offline/sync_service.h"
#include "services_and_utils/support/prefs_service.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2 || !app::DatabaseHelper::instance().openPath(QString::fromLocal8Bit(argv[1]))) return 2;
    app::PrefsService::init();
    app::ConnectivityService connectivity;
    app::SyncService sync(connectivity);

    using Step = app::SyncService::Step;
    const QString stepName = argc >= 4 ? QString::fromLocal8Bit(argv[2]) : QString();
    const int killAt = argc >= 4 ? QString::fromLocal8Bit(argv[3]).toInt() : 0;
    const Step step = stepName == "answered" ? Step::answered : stepName == "settled" ? Step::settled : Step::claimed;
    int seen = 0;
    if (killAt > 0)
        QObject::connect(&sync, &app::SyncService::uploadStep, &app,
                         [&](app::SyncService::Queue queue, qint64, Step s) {
                             if (queue == app::SyncService::Queue::orders && s == step && ++seen == killAt)
                                 ::kill(::getpid(), SIGKILL);
                         });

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
