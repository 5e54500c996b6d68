#pragma once
// Figures of the benchmark programs: percentiles of a series of timings and
// the process's memory, and the check that a benchmark measured what it names.

#include <QByteArray>
#include <QFile>
#include <QList>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace testsupport {

// The exit status of a benchmark that measured nothing, whatever its main returned.
inline constexpr int kUnmeasuredExit = 1;

namespace bench_detail {
inline std::atomic<int> failedChecks{0};
inline std::atomic<int> passedChecks{0};

// Runs when main returns or exit() is called: a figure printed after a
// failed wait or an empty series is no figure, so the status says so.
inline void settleExitStatus() {
    const int failed = failedChecks.load(), passed = passedChecks.load();
    if (failed == 0 && passed > 0) return;
    if (failed == 0) std::printf("NOT MEASURED: the benchmark checked nothing it measured\n");
    else std::printf("NOT MEASURED: %d check(s) failed, exiting %d\n", failed, kUnmeasuredExit);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(kUnmeasuredExit);
}

// Registered while statics are set up, before main runs, so it is the last
// handler left when main returns.
inline const bool exitStatusSettled = (std::atexit(settleExitStatus), true);
}  // namespace bench_detail

// Records whether what a benchmark is about to report was really measured
// (a wait that ended in time, a fixture that was built, a series with
// samples). A failed check prints `what` and makes the process exit non-zero
// however main ends; a benchmark that never passed a check fails too.
// Returns `ok`, so a caller may stop early.
inline bool measured(bool ok, const char* what) {
    if (ok) {
        bench_detail::passedChecks.fetch_add(1);
    } else {
        bench_detail::failedChecks.fetch_add(1);
        std::printf("NOT MEASURED: %s\n", what);
        std::fflush(stdout);
    }
    return ok;
}

// The value below which the share `p` (0 to 1) of the samples lie; a series
// without samples fails the benchmark (and reads 0).
inline double percentile(std::vector<double> v, double p) {
    if (!measured(!v.empty(), "a series of timings has no samples")) return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(std::min<double>(double(v.size() - 1), p * double(v.size() - 1)))];
}

// The middle value; a series without samples fails the benchmark.
inline double median(std::vector<double> v) { return percentile(std::move(v), 0.5); }

// The largest value; a series without samples fails the benchmark.
inline double maximum(const std::vector<double>& v) {
    if (!measured(!v.empty(), "a series of timings has no samples")) return 0;
    return *std::max_element(v.begin(), v.end());
}

// The machine's load averages over 1, 5 and 15 minutes, as /proc/loadavg
// has them: figures of a busy machine say so.
inline QByteArray loadAverages() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return "unknown";
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() >= 3 ? parts[0] + ' ' + parts[1] + ' ' + parts[2] : QByteArray("unknown");
}

// A line of /proc/self/status in megabytes: "VmHWM:" the peak, "VmRSS:" now.
inline double processMegabytes(const char* key = "VmHWM:") {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const int n = int(std::strlen(key));
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(n).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// One line of a series of frame timings: count, p50, p99 and max.
inline void reportFrameTimes(const char* what, const std::vector<double>& v) {
    std::printf("%s: %zu samples, p50 %.2f ms, p99 %.2f ms, max %.2f ms (a frame is 16.7 ms)\n", what, v.size(), percentile(v, 0.5),
                percentile(v, 0.99), maximum(v));
}

}  // namespace testsupport
