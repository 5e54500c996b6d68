// tavu: opens the main window, starts the application code from the folder
// "data" beside the program, registers the native plug-ins and runs the event
// loop until the window is closed.

#include "command_line.h"
#include "host_window.h"
#include "start_preload.h"
#include "x11_window_icon.h"

#include <QApplication>
#include <QDBusConnection>
#include <QTimer>

#include <cstdio>
#include <thread>

int main(int argc, char** argv) {
    // Copied first: QApplication removes the options it understands.
    auto arguments = host::CommandLineArgsUtf8(argc, argv);
    host::StartPreload preload(host::StartPreload::programFolder());

    QApplication::setApplicationName("tavu");
    QApplication::setApplicationVersion("77.0.0+77");
    QApplication::setDesktopFileName("tavu");
    QApplication app(argc, argv);
    // The accessibility bridge connects to the session bus when the event
    // loop starts and waits for the answer; asked here, the answer comes
    // while the window is being made.
    std::jthread bus([] { QDBusConnection::sessionBus(); });

    auto project = embedding::EngineProject::fromFolder("data");
    project.entryArguments = std::move(arguments);

    host::HostWindow window(project);
    QString error;
    if (!window.openWindow("tavu", QPoint(10, 10), QSize(1280, 720), &error)) {
        std::fprintf(stderr, "tavu: %s\n", qPrintable(error));
        return 1;
    }
    int code = 0;
    QObject::connect(&window, &host::HostWindow::startFailed, &app, [&](const QString& message) {
        std::fprintf(stderr, "tavu: %s\n", qPrintable(message));
        code = 1;
        QApplication::exit(1);
    });
    app.setQuitOnLastWindowClosed(true);
    // The native window is made (still hidden) while the bus answers; the
    // reveal then only maps it.
    window.winId();
    // The window carries its icon from the moment it is shown. On an X
    // display the icon property's bytes go from the program's resources as
    // they are; the application's icon, for the windows opened later, is
    // made once the window is up, or before any other window shows.
    // Elsewhere the toolkit gives the icon to the window.
    preload.wait();
    if (host::setX11WindowIcon(&window, host::windowIconProperty())) {
        // The main window keeps the property it was given: the application's
        // icon does not send the same pixels to it again.
        window.setAttribute(Qt::WA_SetWindowIcon);
        // A start that fails before the reveal shows its error window first.
        auto* giver = new host::ApplicationIconGiver(&window, &host::StartPreload::windowIcon);
        QObject::connect(&window, &host::HostWindow::revealed, giver, [giver] {
            QTimer::singleShot(0, giver, [giver] { giver->give(); });
        }, Qt::SingleShotConnection);
    } else {
        QApplication::setWindowIcon(host::StartPreload::windowIcon());
    }
    bus.join();
    const int loop = app.exec();
    return code ? code : loop;
}
