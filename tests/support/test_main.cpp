// The one test program: `tavu_tests test_a[,test_b...] [Qt Test arguments]`
// runs the classes registered by those files (a class name works too) in
// this process, as each test's own main would.

#include "support/test_registry.h"

#include <QApplication>
#include <QFileInfo>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace {

void listTests() {
    std::fprintf(stderr, "usage: tavu_tests test_file|TestClass[,...] [Qt Test arguments]\ntests:\n");
    for (const auto& t : testsupport::registeredTests()) std::fprintf(stderr, "  %s (%s)\n", qPrintable(QFileInfo(QString::fromUtf8(t.file)).baseName()), t.name);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') {
        listTests();
        return 2;
    }
    std::vector<const testsupport::RegisteredTest*> chosen;
    bool widgets = false;
    for (const QString& name : QString::fromLocal8Bit(argv[1]).split(',', Qt::SkipEmptyParts)) {
        bool found = false;
        for (const auto& t : testsupport::registeredTests()) {
            if (name != QLatin1String(t.name) && name != QFileInfo(QString::fromUtf8(t.file)).baseName()) continue;
            found = true;
            chosen.push_back(&t);
            widgets = widgets || t.application == testsupport::TestApplication::Widgets;
        }
        if (!found) {
            std::fprintf(stderr, "no test registered as %s\n", qPrintable(name));
            listTests();
            return 2;
        }
    }

    // Qt Test sees the program name and what follows the class names.
    std::vector<char*> args{argv[0]};
    for (int i = 2; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    int testArgc = int(args.size()) - 1;

    // No test plays sound through JACK: its shared lock, left held by a
    // test process that was killed, makes every later player wait forever.
    if (!qEnvironmentVariableIsSet("GST_PLUGIN_FEATURE_RANK")) qputenv("GST_PLUGIN_FEATURE_RANK", "jackaudiosink:NONE");

    // TAVU_TEST_ZONE runs the tests in another zone than their environment
    // names: a test that holds only in that zone pins it itself.
    if (const QByteArray zone = qgetenv("TAVU_TEST_ZONE"); !zone.isEmpty()) {
        qputenv("TZ", zone);
        tzset();
    }

    // As Qt's own test mains set them up.
    std::unique_ptr<QCoreApplication> app;
    if (widgets)
        app = std::make_unique<QApplication>(testArgc, args.data());
    else
        app = std::make_unique<QCoreApplication>(testArgc, args.data());
    app->setAttribute(Qt::AA_Use96Dpi, true);

    int failed = 0;
    for (const auto* t : chosen) failed += t->run(testArgc, args.data());
    // The shared network managers (and what holds them) belong to the
    // application; they go while it is whole, not after its own teardown has
    // begun, so their request thread never ends on a half-destroyed program.
    QList<QPointer<QObject>> holders;
    for (QObject* child : app->children())
        if (qobject_cast<QNetworkAccessManager*>(child) || child->findChild<QNetworkAccessManager*>())
            holders << child;
    for (const QPointer<QObject>& h : holders) delete h.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return failed;
}
