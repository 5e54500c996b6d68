// Time from exec to the first window being mapped, for tavu and for a
// minimal Qt window of the same size, on an X server (run under xvfb-run).
// Five alternated runs of each, in a fresh home and on a second start; prints
// the medians and the spread of the ratio. Not a test; run it by hand, with
// a session bus as on a desktop:
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1920x1080x24" build/tests/bench_first_frame [runs]
//
// Without a session bus the bus library starts one the first time a program
// asks for it, by forking that program: tavu asks while it starts (the
// accessibility bridge does so before the first frame), the minimal window
// only once its window is mapped, so such a run measures that fork too.
//
// With "--reference" it is itself the minimal window.

#include "support/bench_figures.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

int showReference(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.resize(1280, 720);
    w.show();
    return app.exec();
}

// Watches the root window for top-level windows being mapped.
class MapWatcher {
public:
    MapWatcher() {
        conn_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(conn_)) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(conn_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(conn_);
        ok_ = true;
    }
    ~MapWatcher() {
        if (conn_) xcb_disconnect(conn_);
    }
    bool ok() const { return ok_; }
    void drain() {
        while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) free(e);
    }
    // Waits for a MapNotify of a child of the root; false after the timeout.
    bool waitForMap(Clock::time_point deadline) {
        const int fd = xcb_get_file_descriptor(conn_);
        while (Clock::now() < deadline) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) {
                const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                                    reinterpret_cast<xcb_map_notify_event_t*>(e)->event == root_;
                free(e);
                if (mapped) return true;
            }
            fd_set set;
            FD_ZERO(&set);
            FD_SET(fd, &set);
            timeval tv{0, 2000};
            select(fd + 1, &set, nullptr, nullptr, &tv);
        }
        return false;
    }

private:
    xcb_connection_t* conn_ = nullptr;
    xcb_window_t root_ = 0;
    bool ok_ = false;
};

// Starts the program with HOME and the XDG folders inside `home`, waits for
// its window, then ends it (after `linger` ms). Milliseconds to the map, or -1.
double timeOnce(MapWatcher& watch, const std::string& program, const std::vector<std::string>& args,
                const QString& home, int lingerMs) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        if (kv.rfind("HOME=", 0) == 0 || kv.rfind("XDG_", 0) == 0 || kv.rfind("TAVU_", 0) == 0) continue;
        env.push_back(kv);
    }
    const std::string h = home.toStdString();
    env.push_back("HOME=" + h);
    env.push_back("XDG_CONFIG_HOME=" + h + "/.config");
    env.push_back("XDG_DATA_HOME=" + h + "/.local/share");
    env.push_back("XDG_CACHE_HOME=" + h + "/.cache");
    env.push_back("XDG_RUNTIME_DIR=" + h + "/run");
    QDir().mkpath(home + "/run");
    QFile::setPermissions(home + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    std::vector<char*> envp, argv;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string prog = program;
    argv.push_back(prog.data());
    std::vector<std::string> a = args;
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);

    // The previous program's exit settles first (the X server frees its
    // windows, the system its memory): a start is measured on a quiet
    // desktop, not in the wake of the program that ran just before.
    usleep(1000 * 1000);
    watch.drain();
    pid_t pid = 0;
    const auto t0 = Clock::now();
    if (posix_spawn(&pid, prog.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    const bool mapped = watch.waitForMap(t0 + std::chrono::seconds(20));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (lingerMs > 0) usleep(useconds_t(lingerMs) * 1000);
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(10000);
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    return mapped ? ms : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--reference") == 0) return showReference(argc, argv);
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    MapWatcher watch;
    if (!watch.ok()) {
        testsupport::measured(false, "no X display (run it under xvfb-run)");
        return 2;
    }
    using testsupport::median;
    const std::string self = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath().toStdString();
    const QString buildDir = QFileInfo(QString::fromStdString(self)).absolutePath() + "/..";
    const std::string tavu = QDir::cleanPath(buildDir + "/bin/tavu").toStdString();

    struct Subject {
        const char* name;
        std::string program;
        std::vector<std::string> args;
        std::vector<double> fresh, second;
    } subjects[] = {{"minimal Qt window", self, {"--reference"}, {}, {}}, {"tavu", tavu, {}, {}, {}}};

    for (int i = 0; i < runs; ++i)
        for (auto& s : subjects) {
            QTemporaryDir fresh;
            // A window never mapped is no figure: it is left out and fails the run.
            const double first = timeOnce(watch, s.program, s.args, fresh.path(), 0);
            if (testsupport::measured(first >= 0, "a fresh start never mapped its window")) s.fresh.push_back(first);
            // A second start: the home after one complete earlier run.
            QTemporaryDir used;
            testsupport::measured(timeOnce(watch, s.program, s.args, used.path(), 3000) >= 0,
                                  "a first start never mapped its window");
            const double again = timeOnce(watch, s.program, s.args, used.path(), 0);
            if (testsupport::measured(again >= 0, "a second start never mapped its window")) s.second.push_back(again);
        }

    for (const auto& s : subjects) {
        std::printf("%-18s fresh home: median %6.0f ms  [", s.name, median(s.fresh));
        for (double v : s.fresh) std::printf(" %.0f", v);
        std::printf(" ]\n%-18s second start: median %6.0f ms  [", "", median(s.second));
        for (double v : s.second) std::printf(" %.0f", v);
        std::printf(" ]\n");
    }
    const double rf = median(subjects[0].fresh), rs = median(subjects[0].second);
    std::printf("ratio tavu/reference: fresh %.2f, second %.2f\n", median(subjects[1].fresh) / rf,
                median(subjects[1].second) / rs);
    // Each run beside the reference run just before it.
    auto spread = [&](const char* what, const std::vector<double>& t, const std::vector<double>& r) {
        std::vector<double> ratios;
        for (size_t i = 0; i < t.size() && i < r.size(); ++i)
            if (t[i] > 0 && r[i] > 0) ratios.push_back(t[i] / r[i]);
        if (ratios.empty()) return;
        std::sort(ratios.begin(), ratios.end());
        std::printf("ratio per run, %s: min %.2f, median %.2f, max %.2f\n", what, ratios.front(),
                    ratios[ratios.size() / 2], ratios.back());
    };
    spread("fresh home", subjects[1].fresh, subjects[0].fresh);
    spread("second start", subjects[1].second, subjects[0].second);
    return 0;
}
