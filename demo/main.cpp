// tavu_sample_backend: the sample back end as a program. Prints how to sign
// in, writes the environment that points tavu at it ("NAME=value" lines) to
// the file given with --env-file, and runs until it is stopped.

#include "sample_backend.h"

#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>
#include <memory>

namespace {

// Goes to stdout for --help and to stderr after an unknown option. The option names, the default
// outcome and the port numbering are repeated from the code below, so change them together.
const char* const kUsage =
    "usage: tavu_sample_backend [options]\n"
    "\n"
    "A local back end for trying tavu without a real one: one sample shop and\n"
    "its owner's sign-in. What the program creates is kept while it runs, and\n"
    "with --state also across restarts.\n"
    "\n"
    "  --env-file PATH  write the settings that point tavu at this back end\n"
    "                   (NAME=value lines) to PATH once it listens\n"
    "  --port N         listen on 127.0.0.1 port N (REST), N+1 (cloud sign-in)\n"
    "                   and N+2 (pictures); without it the ports of the state\n"
    "                   file, else free ones\n"
    "  --state FILE     keep sign-ins, products, prices, categories, orders and\n"
    "                   held receipts in FILE: read at start, written after\n"
    "                   each change, so a restart carries on where it stopped\n"
    "  --log FILE       append each request's time, method, path and status\n"
    "                   code (and a refusal's message) to FILE\n"
    "                   (default: print them)\n"
    "  --card-outcome WHAT\n"
    "                   how card payments end: successful (the default),\n"
    "                   failed or never; each stays pending for 3 seconds\n"
    "                   first (never: for good)\n"
    "  --help           show this text\n";

}  // namespace

// Ends with 2 for a bad command line, with 1 when a port or a file fails, and otherwise with the
// event loop's status. The order matters: the state is read before the back end listens, and the
// environment is written after.
int main(int argc, char** argv) {
    // It draws its pictures without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString envFile, stateFile, logFile;
    quint16 port = 0;
    demo::CardOutcome cardOutcome = demo::CardOutcome::successful;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option that needs a value but comes last matches no branch and is reported as
        // unknown. A following word is taken as the value even if it starts with dashes.
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::printf("%s", kUsage);
            return 0;
        } else if (a == QLatin1String("--env-file") && hasValue) {
            envFile = args[++i];
        } else if (a == QLatin1String("--state") && hasValue) {
            stateFile = args[++i];
        } else if (a == QLatin1String("--log") && hasValue) {
            logFile = args[++i];
        } else if (a == QLatin1String("--card-outcome") && hasValue) {
            const auto outcome = demo::cardOutcomeOf(args[++i]);
            if (!outcome) {
                std::fprintf(stderr, "tavu_sample_backend: --card-outcome takes successful, failed or never\n");
                return 2;
            }
            cardOutcome = *outcome;
        } else if (a == QLatin1String("--port") && hasValue) {
            bool ok = false;
            const uint n = args[++i].toUInt(&ok);
            // Two more ports are counted up from this one: 65533 leads to 65535, the highest there
            // is. 0 is refused because `port` uses it for "none given".
            if (!ok || n < 1 || n > 65533) {
                std::fprintf(stderr, "tavu_sample_backend: --port takes a number from 1 to 65533\n");
                return 2;
            }
            port = quint16(n);
        } else {
            std::fprintf(stderr, "tavu_sample_backend: unknown option %s\n\n%s", qPrintable(a), kUsage);
            return 2;
        }
    }

    demo::SampleBackend backend;
    backend.setCardOutcome(cardOutcome);
    QString error;
    // Comes before start, because without --port the ports are taken from the state file.
    if (!stateFile.isEmpty() && !backend.useStateFile(stateFile, &error)) {
        std::fprintf(stderr, "tavu_sample_backend: %s\n", qPrintable(error));
        return 1;
    }
    if (!backend.start(port)) {
        // Just a port asked for by number can be named in the message; otherwise `port` is still
        // 0.
        if (port)
            std::fprintf(stderr, "tavu_sample_backend: could not listen on 127.0.0.1 ports %u to %u (in use?)\n", port,
                         port + 2);
        else
            std::fprintf(stderr, "tavu_sample_backend: could not listen on 127.0.0.1\n");
        return 1;
    }
    // The ports are part of the state: write them at once.
    if (!stateFile.isEmpty() && !backend.saveState(&error)) {
        std::fprintf(stderr, "tavu_sample_backend: %s\n", qPrintable(error));
        return 1;
    }

    // Stays null without --log, which the handler below takes as the sign to print. The handler
    // holds its own copy of the pointer, so the file stays open as long as the connection does.
    std::shared_ptr<QFile> log;
    if (!logFile.isEmpty()) {
        log = std::make_shared<QFile>(logFile);
        if (!log->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            std::fprintf(stderr, "tavu_sample_backend: could not open %s\n", qPrintable(logFile));
            return 1;
        }
    }
    QObject::connect(&backend, &demo::SampleBackend::requestSeen,
                     [log](const QString& method, const QString& path, int status, const QString& why) {
        QString line = QStringLiteral("%1 %2 %3").arg(method, path).arg(status);
        // The reason is added in quotes when there is one, so a plain request has three fields and
        // a refused one can have a fourth.
        if (!why.isEmpty()) line += QStringLiteral(" \"%1\"").arg(why);
        if (log) {
            log->write((QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + ' ' + line + '\n').toUtf8());
            // Flushed after each request, so the log can be followed while the program runs and
            // loses little if it is killed.
            log->flush();
            return;
        }
        std::printf("sample back end: %s\n", qPrintable(line));
        // Output to a pipe or a file is held back in a buffer; without the flush, requests would
        // show up late.
        std::fflush(stdout);
    });
    std::printf("%s\n", qPrintable(backend.signInHelp()));
    if (log) std::printf("Requests are logged to %s\n", qPrintable(logFile));
    // exec below doesn't return until the program stops, so the sign-in help has to be pushed out
    // now.
    std::fflush(stdout);
    if (!envFile.isEmpty()) {
        // Written whole or not at all: the starter reads it as soon as it exists.
        QSaveFile f(envFile);
        // commit puts the finished file in place under its real name. If opening, writing or
        // committing fails, a file already there is left as it was.
        if (!f.open(QIODevice::WriteOnly) || f.write((backend.environment().join('\n') + '\n').toUtf8()) < 0 ||
            !f.commit()) {
            std::fprintf(stderr, "tavu_sample_backend: could not write %s\n", qPrintable(envFile));
            return 1;
        }
    }
    const int status = app.exec();
    // Reached when the event loop ends normally, not when a signal kills the process. The result
    // is not looked at, so the exit status stays the loop's.
    backend.saveState();
    return status;
}
