#pragma once
// A minimal VNC viewer for tests that run the real program on Qt's "vnc"
// platform: it sees the screen and presses keys as a person would.

#include "support/state_deadline.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QImage>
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

    void press(quint32 keysym) {
        for (char down : {'\1', '\0'})
            socket_.write(QByteArray(1, '\4') + QByteArray(1, down) + QByteArray(2, '\0') + be32(keysym));
        socket_.waitForBytesWritten(kStateDeadlineMs);
    }

private:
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

inline quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

}  // namespace testsupport
