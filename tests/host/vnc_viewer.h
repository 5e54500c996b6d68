#pragma once
// A minimal VNC viewer for tests that run the real program on Qt's "vnc"
// platform: it sees the screen and presses keys as a person would.

#include "support/state_deadline.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QtEndian>

#include <cstring>

namespace testsupport {

// Just enough of a VNC viewer for the screen that Qt's "vnc" platform serves
// (protocol 3.3, raw pixels): the test sees what the program shows and
// presses keys as a person would.
class VncViewer {
public:
    bool connect(quint16 port, int timeoutMs) {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            socket_.connectToHost(QHostAddress::LocalHost, port);
            if (socket_.waitForConnected(200)) break;
            socket_.abort();
            QThread::msleep(100);
        }
        if (socket_.state() != QAbstractSocket::ConnectedState) return false;
        QByteArray version = read(12, timeoutMs);
        if (!version.startsWith("RFB ")) return false;
        socket_.write("RFB 003.003\n");
        if (number(read(4, timeoutMs), 0, 4) != 1) return false;  // no password
        socket_.write(QByteArray(1, '\1'));                                              // shared
        const QByteArray init = read(24, timeoutMs);
        if (init.size() != 24) return false;
        width_ = number(init, 0, 2);
        height_ = number(init, 2, 2);
        read(number(init, 20, 4), timeoutMs);  // the name
        // 32-bit true colour, little-endian, 0x00RRGGBB: QImage::Format_RGB32.
        QByteArray format = QByteArray::fromHex("00000000" "2018000100ff00ff00ff100800" "000000");
        socket_.write(format);
        socket_.write(QByteArray::fromHex("0200000100000000"));  // raw pixels only
        return socket_.waitForBytesWritten(timeoutMs);
    }

    // A frame may be slow to come on a busy machine.
    QImage grab(int timeoutMs = kStateDeadlineMs) {
        QByteArray request = QByteArray::fromHex("0300") + be16(0) + be16(0) + be16(width_) + be16(height_);
        socket_.write(request);
        QImage screen(width_, height_, QImage::Format_RGB32);
        screen.fill(Qt::black);
        const QByteArray head = read(4, timeoutMs);
        if (head.size() != 4 || head[0] != 0) return {};
        const int rects = number(head, 2, 2);
        for (int i = 0; i < rects; ++i) {
            const QByteArray r = read(12, timeoutMs);
            if (r.size() != 12 || qint32(number(r, 8, 4)) != 0) return {};
            const int x = number(r, 0, 2), y = number(r, 2, 2);
            const int w = number(r, 4, 2), h = number(r, 6, 2);
            const QByteArray pixels = read(qint64(w) * h * 4, timeoutMs);
            if (pixels.size() != qint64(w) * h * 4) return {};
            for (int row = 0; row < h; ++row)
                memcpy(screen.scanLine(y + row) + x * 4, pixels.constData() + qint64(row) * w * 4, size_t(w) * 4);
        }
        return screen;
    }

    // The screen once something is drawn on it and two frames in a row are
    // the same; a null image when the program stops serving frames.
    QImage settled(int timeoutMs = kStateDeadlineMs) {
        QImage screen;
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            QThread::msleep(150);
            const QImage next = grab();
            if (next.isNull()) return {};
            if (next == screen && !blank(next)) return screen;
            screen = next;
        }
        return screen;
    }

    // Presses a key until the program ends. A key that comes before the
    // window has the focus goes nowhere, and a settled screen does not say
    // that the focus has come.
    bool pressUntilEnded(QProcess& p, quint32 keysym, int timeoutMs = kProcessDeadlineMs) {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            if (p.state() == QProcess::NotRunning) return true;
            press(keysym);
            if (p.waitForFinished(1000)) return true;
        }
        return p.state() == QProcess::NotRunning;
    }

    void press(quint32 keysym) {
        for (char down : {'\1', '\0'})
            socket_.write(QByteArray(1, '\4') + QByteArray(1, down) + QByteArray(2, '\0') + be32(keysym));
        socket_.waitForBytesWritten(kStateDeadlineMs);
    }

private:
    static bool blank(const QImage& screen) {
        for (int y = 0; y < screen.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
            for (int x = 0; x < screen.width(); ++x)
                if (line[x] & 0xFFFFFF) return false;
        }
        return true;
    }
    // The big-endian number of n bytes at `at`.
    static quint32 number(const QByteArray& b, int at, int n) {
        quint32 v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | quint8(at + i < b.size() ? b[at + i] : 0);
        return v;
    }
    static QByteArray be16(quint16 v) {
        char b[2];
        qToBigEndian(v, b);
        return QByteArray(b, 2);
    }
    static QByteArray be32(quint32 v) {
        char b[4];
        qToBigEndian(v, b);
        return QByteArray(b, 4);
    }
    QByteArray read(qint64 n, int timeoutMs) {
        QByteArray out;
        QDeadlineTimer deadline(timeoutMs);
        while (out.size() < n && !deadline.hasExpired()) {
            if (!socket_.bytesAvailable() && !socket_.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
                break;
            out += socket_.read(n - out.size());
        }
        return out;
    }

    QTcpSocket socket_;
    int width_ = 0, height_ = 0;
};

// Starts a program on the "vnc" platform with a screen of the given size
// and returns the port it serves, or 0. A port picked beforehand may be taken
// before the program binds it (by a listener of another test, or as the local
// end of any connection), so the port counts only once the program says it
// listens there, and a taken one means another start on another port. Nothing
// connects before that: a connection to a port nobody listens on can reach
// the connecting socket itself. What the program logged meanwhile goes to *log.
inline quint16 startUnderVnc(QProcess& p, const QString& program, QProcessEnvironment env, const QString& size,
                             QByteArray* log) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        quint16 port = 0;
        {
            QTcpServer probe;
            if (probe.listen(QHostAddress::Any, 0)) port = probe.serverPort();
        }
        if (!port) continue;
        env.insert("QT_QPA_PLATFORM", QStringLiteral("vnc:size=%1:port=%2").arg(size).arg(port));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(program, {});
        if (!p.waitForStarted()) return 0;
        QByteArray err;
        QDeadlineTimer deadline(kProcessDeadlineMs);
        const QByteArray listening = "QVncServer created on port " + QByteArray::number(port);
        while (!err.contains(listening) && !err.contains("QVncServer could not connect") && !deadline.hasExpired() &&
               p.state() == QProcess::Running) {
            p.waitForReadyRead(100);
            err += p.readAllStandardError();
        }
        *log += err;
        if (err.contains(listening)) return port;
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
        if (!err.contains("QVncServer could not connect")) return 0;  // ended or hung for another reason
    }
    return 0;
}

}  // namespace testsupport
