// The window icon's property bytes, and the icon an X display holds for the
// program's window from the moment the window is mapped; on the same kind of
// display, the host window keeps a field's focus across a window switch.

#include "assets/tools/pixel_file.h"
#include "host/host_window.h"
#include "host/start_preload.h"
#include "host/x11_window_icon.h"

#include "support/qtest_kit.h"
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace test_window_icon {

namespace {

QString buildDir() { return qEnvironmentVariable("TAVU_BUILD_DIR"); }

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the display must hold: every window size, built here from the PNGs
// (which hold ARGB that is not premultiplied), not by the program's encoder.
QByteArray expectedProperty() {
    QByteArray out;
    for (int s : host::StartPreload::iconSizes()) {
        const QImage png =
            QImage(QStringLiteral("%1/generated/icons/app_icon_%2.png").arg(buildDir()).arg(s)).convertToFormat(QImage::Format_ARGB32);
        const uint32_t wh[2] = {uint32_t(png.width()), uint32_t(png.height())};
        out.append(reinterpret_cast<const char*>(wh), sizeof wh);
        for (int y = 0; y < png.height(); ++y) out.append(reinterpret_cast<const char*>(png.constScanLine(y)), png.width() * 4);
    }
    return out;
}

// The sizes a property holds, in order.
std::vector<int> sizesOf(const QByteArray& property) {
    std::vector<int> sizes;
    for (qsizetype at = 0; at + 8 <= property.size();) {
        uint32_t wh[2];
        std::memcpy(wh, property.constData() + at, sizeof wh);
        sizes.push_back(int(wh[0]));
        at += 8 + qsizetype(wh[0]) * wh[1] * 4;
    }
    return sizes;
}

QByteArray word(uint32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); }

// An X server of its own, on the display number it chose.
struct XServer {
    QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    QProcess process;
    QByteArray display;

    bool start() {
        // The server writes the display number it took on the pipe it is given.
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return false;
        process.setProgram(program);
        process.setArguments({"-displayfd", QString::number(pipeFds[1]), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"});
        process.setChildProcessModifier([fd = pipeFds[1]] { ::fcntl(fd, F_SETFD, 0); });
        process.start();
        ::close(pipeFds[1]);
        QByteArray number;
        char c = 0;
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && ::read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(pipeFds[0]);
        if (number.isEmpty()) return false;
        display = ":" + number;
        return true;
    }
    ~XServer() {
        if (process.state() == QProcess::NotRunning) return;
        process.terminate();
        if (!process.waitForFinished(3000)) process.kill();
        process.waitForFinished(2000);
    }
};

// The environment of a program on `display`, with a home of its own.
QProcessEnvironment displayEnvironment(const QByteArray& display, const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromLatin1(display));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_CACHE_HOME", home + "/.cache");
    QDir().mkpath(home + "/run");
    QFile::setPermissions(home + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert("XDG_RUNTIME_DIR", home + "/run");
    // The X keyboard library copies its keymap names with strndup out of
    // buffers without an end mark, which strict string checks of a sanitizer
    // build take for reads past the buffer.
    if (QString asan = env.value("ASAN_OPTIONS"); !asan.isEmpty())
        env.insert("ASAN_OPTIONS", asan.replace("strict_string_checks=1", "strict_string_checks=0"));
    return env;
}

}  // namespace

class TestWindowIcon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void propertyHoldsEveryWindowSize();
    void damagedPropertiesAreRefused_data();
    void damagedPropertiesAreRefused();
    void applicationIconComesBeforeAnotherWindowShows();
    void displayHoldsTheIconWhenTheWindowIsMapped();
    void aFieldKeepsItsFocusAcrossAWindowSwitch();
};

void TestWindowIcon::propertyHoldsEveryWindowSize() {
    const QByteArray property = readFile(buildDir() + "/generated/icons/app_icon.netwm");
    QVERIFY(host::isIconProperty(property));
    QCOMPARE(sizesOf(property), host::StartPreload::iconSizes());
    QCOMPARE(host::StartPreload::iconSizes().back(), pixelfile::kLargestWindowIcon);
    // The same pictures as the icon the toolkit is given, edges included:
    // the anti-aliased rim is where premultiplied pixels would show dark.
    QCOMPARE(property, expectedProperty());
    // The rim of the largest picture is partly transparent, so the test
    // above does tell the two forms apart.
    const QImage big = pixelfile::read(buildDir() + "/generated/icons/app_icon_128.png.pixels");
    int partial = 0;
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x) partial += qAlpha(big.pixel(x, y)) % 255 != 0;
    QVERIFY(partial > 0);
    // Off an X display (these tests run offscreen) nothing is set and the
    // toolkit's path is taken.
    QWidget w;
    QVERIFY(!host::setX11WindowIcon(&w, property));
}

void TestWindowIcon::damagedPropertiesAreRefused_data() {
    QTest::addColumn<QByteArray>("property");
    const QByteArray one = word(2) + word(1) + word(0xFF00AD30) + word(0x8000AD30);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("whole") << one;  // the control: accepted
    QTest::newRow("not whole words") << one + "x";
    QTest::newRow("pixels cut short") << one.left(one.size() - 4);
    QTest::newRow("size without pixels") << one + word(4) + word(4);
    QTest::newRow("zero width") << word(0) + word(1);
    QTest::newRow("size too large") << word(100000) + word(1) + word(0);
}

void TestWindowIcon::damagedPropertiesAreRefused() {
    QFETCH(QByteArray, property);
    QCOMPARE(host::isIconProperty(property), QByteArrayView(QTest::currentDataTag()) == "whole");
}

// A start that fails before the main window is revealed shows its error
// window first: that window has the application's icon as it is shown.
void TestWindowIcon::applicationIconComesBeforeAnotherWindowShows() {
    QApplication::setWindowIcon(QIcon());
    QPixmap pixels(16, 16);
    pixels.fill(Qt::green);
    int made = 0;
    QWidget mainWindow;
    auto* giver = new host::ApplicationIconGiver(&mainWindow, [&] {
        ++made;
        return QIcon(pixels);
    });
    QPointer<host::ApplicationIconGiver> alive(giver);
    mainWindow.show();  // the main window's own show gives nothing
    QCOMPARE(made, 0);
    QVERIFY(QApplication::windowIcon().isNull());

    struct ErrorWindow : QWidget {
        bool hadIcon = false;
        void showEvent(QShowEvent*) override { hadIcon = !QApplication::windowIcon().isNull(); }
    } errorWindow;
    errorWindow.show();
    QVERIFY(errorWindow.hadIcon);
    QCOMPARE(made, 1);
    giver->give();  // the reveal, later: the icon is not made again
    QCOMPARE(made, 1);
    QTRY_VERIFY(!alive);
    QApplication::setWindowIcon(QIcon());
}

// The real program on a display of its own: when its window is mapped, the
// window already carries the whole icon property, and the pixels are sent
// once. The test takes the window manager's part, so the window is mapped
// only when the test maps it, and every reading is a state of the display,
// not a matter of which process was first.
void TestWindowIcon::displayHoldsTheIconWhenTheWindowIsMapped() {
    XServer server;
    if (server.program.isEmpty()) QSKIP("no Xvfb on this machine");
    QVERIFY2(server.start(), "Xvfb did not start");
    const QByteArray display = server.display;
    QTemporaryDir home;
    QVERIFY(home.isValid());

    xcb_connection_t* conn = xcb_connect(display.constData(), nullptr);
    QVERIFY(!xcb_connection_has_error(conn));
    auto closeConn = qScopeGuard([conn] { xcb_disconnect(conn); });
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
    auto atomNamed = [conn](const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    };
    const xcb_atom_t iconAtom = atomNamed("_NET_WM_ICON");
    const xcb_atom_t protocolsAtom = atomNamed("WM_PROTOCOLS");
    const xcb_atom_t pingAtom = atomNamed("_NET_WM_PING");
    QVERIFY(iconAtom && protocolsAtom && pingAtom);
    // Before the program starts: its windows' creation is reported, and its
    // map and configure requests come to the test instead of being carried out.
    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    xcb_generic_error_t* selectError =
        xcb_request_check(conn, xcb_change_window_attributes_checked(conn, root, XCB_CW_EVENT_MASK, &rootMask));
    std::free(selectError);
    QVERIFY2(!selectError, "another client manages the display's windows");

    QProcess tavu;
    const QProcessEnvironment env = displayEnvironment(display, home.path());
    tavu.setProcessEnvironment(env);
    tavu.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tavu.start(buildDir() + "/bin/tavu", {});
    QVERIFY(tavu.waitForStarted());
    auto stopTavu = qScopeGuard([&tavu] {
        tavu.terminate();
        if (!tavu.waitForFinished(5000)) tavu.kill();
        tavu.waitForFinished(2000);
    });

    auto iconOf = [&](xcb_window_t window) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            conn, xcb_get_property(conn, 0, window, iconAtom, XCB_ATOM_CARDINAL, 0, 1 << 20), nullptr);
        QByteArray bytes;
        if (reply) {
            bytes = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
            std::free(reply);
        }
        return bytes;
    };
    // Icon writes per window: one when the icon was already there as its
    // changes began to be watched (the server is held so that nothing comes
    // between the two), then one per change reported.
    std::map<xcb_window_t, int> iconSends;
    QByteArray held;
    xcb_window_t mainWindow = 0;
    uint32_t pongs = 0;
    auto handle = [&](xcb_generic_event_t* e) {
        switch (e->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const xcb_window_t window = reinterpret_cast<xcb_create_notify_event_t*>(e)->window;
            const uint32_t watch = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_grab_server(conn);
            xcb_change_window_attributes(conn, window, XCB_CW_EVENT_MASK, &watch);
            iconSends[window] += !iconOf(window).isEmpty();
            xcb_ungrab_server(conn);
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
            if (p->atom == iconAtom && p->state == XCB_PROPERTY_NEW_VALUE) ++iconSends[p->window];
            break;
        }
        case XCB_CONFIGURE_REQUEST: {
            auto* r = reinterpret_cast<xcb_configure_request_event_t*>(e);
            std::vector<uint32_t> values;
            const std::pair<uint16_t, uint32_t> fields[] = {
                {XCB_CONFIG_WINDOW_X, uint32_t(r->x)},
                {XCB_CONFIG_WINDOW_Y, uint32_t(r->y)},
                {XCB_CONFIG_WINDOW_WIDTH, r->width},
                {XCB_CONFIG_WINDOW_HEIGHT, r->height},
                {XCB_CONFIG_WINDOW_BORDER_WIDTH, r->border_width},
                {XCB_CONFIG_WINDOW_SIBLING, r->sibling},
                {XCB_CONFIG_WINDOW_STACK_MODE, r->stack_mode},
            };
            for (const auto& [bit, value] : fields)
                if (r->value_mask & bit) values.push_back(value);
            xcb_configure_window(conn, r->window, r->value_mask, values.data());
            break;
        }
        case XCB_MAP_REQUEST: {
            const xcb_window_t window = reinterpret_cast<xcb_map_request_event_t*>(e)->window;
            xcb_grab_server(conn);
            if (!mainWindow) {
                mainWindow = window;
                held = iconOf(window);
            }
            xcb_map_window(conn, window);
            xcb_ungrab_server(conn);
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
            if (m->window == root && m->type == protocolsAtom && m->data.data32[0] == pingAtom &&
                m->data.data32[2] == mainWindow)
                pongs = std::max(pongs, m->data.data32[1]);
            break;
        }
        }
        std::free(e);
        xcb_flush(conn);
    };
    auto pollUntil = [&](auto done, int ms) {
        QDeadlineTimer deadline(ms);
        xcb_flush(conn);
        while (!done() && !deadline.hasExpired()) {
            if (xcb_generic_event_t* e = xcb_poll_for_event(conn)) handle(e);
            else QTest::qWait(2);
        }
        return done();
    };
    QVERIFY2(pollUntil([&] { return mainWindow != 0; }, 60000), "the window was not mapped");
    QCOMPARE(sizesOf(held), host::StartPreload::iconSizes());
    QVERIFY(held == expectedProperty());

    // The application's icon is made in the program's turn after the reveal.
    // A ping the program answers after that turn has passed orders every
    // icon write it sent before it; each ping goes only once the last is
    // answered, so the last answer comes from a later turn than the reveal's.
    for (uint32_t ping = 1; ping <= 3; ++ping) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = mainWindow;
        message.type = protocolsAtom;
        message.data.data32[0] = pingAtom;
        message.data.data32[1] = ping;
        message.data.data32[2] = mainWindow;
        xcb_send_event(conn, 0, mainWindow, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        QVERIFY2(pollUntil([&] { return pongs >= ping; }, 60000), "the program did not answer a ping");
    }
    // The application's icon does not send the pixels to the main window a
    // second time.
    QCOMPARE(iconSends[mainWindow], 1);
}

// The host window on the X display, in a child run of this program: a field
// of the application holds the focus, another window takes it, and when the
// host window is active again the next keys still reach that field.
void TestWindowIcon::aFieldKeepsItsFocusAcrossAWindowSwitch() {
    XServer server;
    if (server.program.isEmpty()) QSKIP("no Xvfb on this machine");
    QVERIFY2(server.start(), "Xvfb did not start");
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment env = displayEnvironment(server.display, home.path());
    env.insert("TAVU_FOCUS_CHILD", "1");
    env.insert("TAVU_PROBE_FORM", "1");
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"test_window_icon"});
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForFinished(testsupport::kProcessDeadlineMs));
    QCOMPARE(child.exitCode(), 0);
}

namespace {

// The child's part: 0 when the field kept its focus and its text, else a
// code that says which step failed.
int focusChild() {
    const auto until = [](const std::function<bool()>& state) { return testsupport::waitUntil(state, testsupport::kStateDeadlineMs, testsupport::DeferredDeletes::run); };
    embedding::EngineProject probe;
    probe.projectFolder = buildDir() + "/tests/probe";
    probe.assetsFolder = probe.projectFolder + "/assets";
    probe.applicationFile = probe.projectFolder + "/app.so";
    host::HostWindow window(probe);
    bool revealed = false;
    QObject::connect(&window, &host::HostWindow::revealed, [&] { revealed = true; });
    QString error;
    if (!window.openWindow(QStringLiteral("Focus"), QPoint(0, 0), QSize(600, 400), &error)) {
        qWarning().noquote() << "focus child:" << error;
        return 2;
    }
    if (!until([&] { return revealed; })) return 3;
    window.activateWindow();
    if (!until([&] { return window.isActiveWindow(); })) return 4;
    auto field = window.findChild<QLineEdit*>(QStringLiteral("second"));
    if (!field) return 5;
    field->setFocus();
    if (!until([&] { return QApplication::focusWidget() == field; })) return 6;
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));

    QWidget other;
    other.resize(200, 100);
    other.move(700, 0);
    other.show();
    other.activateWindow();
    if (!until([&] { return other.isActiveWindow(); })) return 7;
    window.activateWindow();
    if (!until([&] { return window.isActiveWindow(); })) return 8;
    if (QApplication::focusWidget() != field) {
        qWarning() << "focus child: the focus is on" << QApplication::focusWidget();
        return 9;
    }
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("34"));
    if (field->text() != QLatin1String("1234")) return 10;
    return 0;
}

int runWindowIconTests(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("TAVU_FOCUS_CHILD")) return focusChild();
    TestWindowIcon test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace

TAVU_TEST_CUSTOM_MAIN(TestWindowIcon, testsupport::TestApplication::Widgets, &runWindowIconTests)

}  // namespace test_window_icon

#include "test_window_icon.moc"
