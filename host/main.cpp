// tavu: opens the main window, starts the application code from the folder
// "data" beside the program, registers the native plug-ins and runs the event
// loop until the window is closed.

#include "command_line.h"
#include "host_window.h"

#include "assets/tools/pixel_file.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    // Copied first: QApplication removes the options it understands.
    auto arguments = host::CommandLineArgsUtf8(argc, argv);

    QApplication::setApplicationName("tavu");
    QApplication::setApplicationVersion("77.0.0+77");
    QApplication::setDesktopFileName("tavu");
    QApplication app(argc, argv);

    auto project = embedding::EngineProject::fromFolder("data");
    project.entryArguments = std::move(arguments);

    // The window carries its icon from the moment it is shown, read from its
    // bare pixels (see pixel_file.h); the PNG only if those are missing.
    QIcon icon;
    for (int s : {16, 24, 32, 48, 64, 128, 256}) {
        const QString png = QStringLiteral(":/icons/app_icon_%1.png").arg(s);
        QImage image = pixelfile::read(png + ".pixels");
        if (image.isNull()) image = QImage(png, "png");
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    QApplication::setWindowIcon(icon);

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
    const int loop = app.exec();
    return code ? code : loop;
}
