#pragma once
// Figures of the benchmark programs: percentiles of a series of timings and
// the process's memory.

#include <QByteArray>
#include <QFile>
#include <QList>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace testsupport {

// The value below which the share `p` (0 to 1) of the samples lie; 0 without samples.
inline double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(std::min<double>(double(v.size() - 1), p * double(v.size() - 1)))];
}

// The middle value; 0 without samples.
inline double median(std::vector<double> v) { return percentile(std::move(v), 0.5); }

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
                percentile(v, 0.99), v.empty() ? 0 : *std::max_element(v.begin(), v.end()));
}

}  // namespace testsupport
