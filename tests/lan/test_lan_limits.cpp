// The serving till under hostile or broken peers, on real sockets: bodies
// and headers too big, requests framed two ways, foreign Host forms, crowds
// of idle connections and a byte-a-second sender. After each, a paired
// till's status request is still answered at once; in a server process of
// its own, its memory stays where it was.

#include "lan/server/lan_server.h"
#include "lan_http_client.h"
#include "offline/database/db_test_util.h"
#include "support/qtest_kit.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace test_lan_limits {

using lan_http_client::Answer;
using lan_http_client::Request;
using Json = nlohmann::ordered_json;

// A raw connection from a chosen loopback address.
struct Raw {
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    QByteArray in;

    bool connect(quint16 port, const QString& from = "127.0.0.1") {
        socket->bind(QHostAddress(from), 0);
        socket->connectToHost(QHostAddress::LocalHost, port);
        return testsupport::waitUntil([&] { return socket->state() == QAbstractSocket::ConnectedState; });
    }
    // The status of the first answer, 0 when none came; -1 when the
    // connection closed without one.
    int status(int timeoutMs = 3000) {
        testsupport::waitUntil(
            [&] {
                in += socket->readAll();
                return in.contains("\r\n\r\n") || socket->state() == QAbstractSocket::UnconnectedState;
            },
            timeoutMs);
        in += socket->readAll();
        if (!in.startsWith("HTTP/1.1 ")) return socket->state() == QAbstractSocket::UnconnectedState ? -1 : 0;
        return in.mid(9, 3).toInt();
    }
    bool closedByServer(int timeoutMs = 3000) {
        return testsupport::waitUntil(
            [&] {
                socket->readAll();
                return socket->state() == QAbstractSocket::UnconnectedState;
            },
            timeoutMs);
    }
};

QByteArray statusRequest(quint16 port, const QString& token) {
    return "GET /api/v1/lan/status HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
           "\r\nX-LAN-Auth: " + token.toUtf8() + "\r\nConnection: close\r\n\r\n";
}

// A paired till's status request from its own address: the time it took,
// or -1 when it was not answered 200. The time is reported, never judged:
// on a busy machine any bound on it is a bound on the machine.
qint64 validRequestMs(quint16 port, const QString& token, const QString& from = "127.0.0.250") {
    QElapsedTimer timer;
    timer.start();
    Raw r;
    if (!r.connect(port, from)) return -1;
    r.socket->write(statusRequest(port, token));
    if (r.status(testsupport::kStateDeadlineMs) != 200) return -1;
    return timer.elapsed();
}

qint64 residentKb(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The open-file limit of this process raised, so its own 1,100 client
// sockets fit; the server process keeps the usual 1,024.
void raiseOwnFileLimit(rlim_t want) {
    rlimit l{};
    if (getrlimit(RLIMIT_NOFILE, &l) != 0) return;
    if (l.rlim_cur >= want) return;
    l.rlim_cur = std::min(want, l.rlim_max);
    setrlimit(RLIMIT_NOFILE, &l);
}

struct Served {
    dbtest::OpenDatabase t;
    std::unique_ptr<app::LanServer> server;
    quint16 port = 0;
    QString token;

    bool start(int requestTimeoutMs = 30000) {
        if (!t.open()) return false;
        server = std::make_unique<app::LanServer>(t.db());
        app::LanHttpLimits limits;
        limits.requestTimeoutMs = requestTimeoutMs;
        server->setLimits(limits);
        if (!server->start(1, 0)) return false;
        port = quint16(*server->port());
        Request r{"POST", "/api/v1/lan/connect",
                  QByteArray::fromStdString(Json{{"device_id", "till-2"}, {"device_name", "Till 2"},
                                                 {"platform", "linux"},
                                                 {"pairing_code", server->pairing().current().toStdString()}}
                                                .dump()),
                  {}, {}};
        const Answer a = lan_http_client::send(port, r);
        token = QString::fromStdString(a.json().value("access_token", ""));
        return !token.isEmpty();
    }
};

class TestLanLimits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requestForms_data();
    void requestForms();
    void declaredHugeBodyIsNotRead();
    void idleConnectionsFromOnePeer();
    void turnedAwayTillsHearWhy_data();
    void turnedAwayTillsHearWhy();
    void aBurstOfTillsAllHearAnAnswer();
    void slowSenderTimesOut();
    void peersThatResetAtOnce_data();
    void peersThatResetAtOnce();
    void pipelinedFloodThatNeverReads();
    void serverProcessUnderAttack();
};

void TestLanLimits::requestForms_data() {
    QTest::addColumn<QByteArray>("text");  // "{host}" is the till's own address
    QTest::addColumn<int>("status");
    const QByteArray tail = "Connection: close\r\n\r\n";
    QTest::newRow("plain health") << "GET /health HTTP/1.1\r\nHost: {host}\r\n" + tail << 200;
    QTest::newRow("no Host") << "GET /health HTTP/1.1\r\n" + tail << 400;
    QTest::newRow("two Host headers") << "GET /health HTTP/1.1\r\nHost: {host}\r\nHost: {host}\r\n" + tail << 400;
    QTest::newRow("user-info in Host") << "GET /health HTTP/1.1\r\nHost: 127.0.0.1:1@evil.example\r\n" + tail << 400;
    QTest::newRow("path in Host") << "GET /health HTTP/1.1\r\nHost: 127.0.0.1/x\r\n" + tail << 400;
    QTest::newRow("foreign Host") << "GET /health HTTP/1.1\r\nHost: evil.example\r\n" + tail << 403;
    QTest::newRow("absolute URI of another host")
        << "GET http://evil.example/health HTTP/1.1\r\nHost: {host}\r\n" + tail << 400;
    QTest::newRow("absolute URI of this host") << "GET http://{host}/health HTTP/1.1\r\nHost: {host}\r\n" + tail << 200;
    QTest::newRow("two Content-Length")
        << "POST /health HTTP/1.1\r\nHost: {host}\r\nContent-Length: 2\r\nContent-Length: 2\r\n" + tail + "{}" << 400;
    QTest::newRow("Content-Length with Transfer-Encoding")
        << "POST /health HTTP/1.1\r\nHost: {host}\r\nContent-Length: 2\r\nTransfer-Encoding: chunked\r\n" + tail +
               "0\r\n\r\n"
        << 400;
    QTest::newRow("chunked body") << "POST /health HTTP/1.1\r\nHost: {host}\r\nTransfer-Encoding: chunked\r\n" + tail +
                                         "0\r\n\r\n"
                                  << 411;
    QTest::newRow("Content-Length not a number")
        << "POST /health HTTP/1.1\r\nHost: {host}\r\nContent-Length: +2\r\n" + tail + "{}" << 400;
    QTest::newRow("folded header") << "GET /health HTTP/1.1\r\nHost: {host}\r\nX-A: a\r\n b\r\n" + tail << 400;
    QTest::newRow("20 KB of headers")
        << "GET /health HTTP/1.1\r\nHost: {host}\r\nX-Pad: " + QByteArray(20 * 1024, 'a') + "\r\n" + tail << 431;
    QTest::newRow("5 MB body") << "POST /api/v1/orders/create HTTP/1.1\r\nHost: {host}\r\nContent-Length: " +
                                      QByteArray::number(5 * 1024 * 1024) + "\r\n" + tail +
                                      QByteArray(5 * 1024 * 1024, 'x')
                               << 413;
}

void TestLanLimits::requestForms() {
    QFETCH(QByteArray, text);
    QFETCH(int, status);
    Served s;
    QVERIFY(s.start());
    Raw r;
    QVERIFY(r.connect(s.port));
    r.socket->write(text.replace("{host}", "127.0.0.1:" + QByteArray::number(s.port)));
    QCOMPARE(r.status(), status);
    if (status != 200) {
        QVERIFY(r.in.contains("Connection: close"));
        QVERIFY(r.closedByServer());
    }
    QVERIFY(validRequestMs(s.port, s.token) >= 0);
}

// 4 GB announced without a token: refused from the headers alone; what
// follows is never buffered and the connection ends.
void TestLanLimits::declaredHugeBodyIsNotRead() {
    Served s;
    QVERIFY(s.start());
    Raw r;
    QVERIFY(r.connect(s.port));
    r.socket->write("POST /api/v1/orders/create HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(s.port) +
                    "\r\nContent-Length: 4294967296\r\n\r\n");
    r.socket->write(QByteArray(128 * 1024, 'x'));
    QCOMPARE(r.status(), 413);
    QVERIFY(r.in.contains("Request body is too large"));
    const QByteArray chunk(1024 * 1024, 'x');
    for (int i = 0; i < 64 && r.socket->state() == QAbstractSocket::ConnectedState; ++i) {
        r.socket->write(chunk);
        r.socket->waitForBytesWritten(50);
        QCoreApplication::processEvents();
    }
    QVERIFY(r.closedByServer());
    QVERIFY(validRequestMs(s.port, s.token) >= 0);
}

// One peer holds 16 connections at most; the rest are told 503 and closed.
void TestLanLimits::idleConnectionsFromOnePeer() {
    Served s;
    QVERIFY(s.start());
    std::vector<std::unique_ptr<Raw>> idle;
    for (int i = 0; i < 100; ++i) {
        idle.push_back(std::make_unique<Raw>());
        idle.back()->socket->bind(QHostAddress("127.0.0.7"), 0);
        idle.back()->socket->connectToHost(QHostAddress::LocalHost, s.port);
        QTest::qWait(1);  // in order, so the first sixteen are the ones kept
    }
    int refused = 0, open = 0;
    testsupport::waitUntil([&] {
        refused = open = 0;
        for (auto& r : idle) {
            r->in += r->socket->readAll();
            if (r->in.startsWith("HTTP/1.1 503")) ++refused;
            else if (r->socket->state() == QAbstractSocket::ConnectedState) ++open;
        }
        return refused >= 84;
    });
    QCOMPARE(refused, 84);
    QCOMPARE(open, 16);
    QVERIFY(validRequestMs(s.port, s.token) >= 0);
}

// Tills over the cap send their requests at once, with a body the server
// never reads; each one reads its 503 rather than a reset. When the cap is
// held by silent connections, those that make room hear the 503 too.
void TestLanLimits::turnedAwayTillsHearWhy_data() {
    QTest::addColumn<int>("holders");      // silent connections made first
    QTest::addColumn<int>("holderPeers");  // over this many addresses
    QTest::addColumn<bool>("samePeer");    // the 80 come from the first holder's address
    QTest::newRow("one peer over its share") << 16 << 1 << true;
    QTest::newRow("server full of silent connections") << 64 << 4 << false;
}

void TestLanLimits::turnedAwayTillsHearWhy() {
    QFETCH(int, holders);
    QFETCH(int, holderPeers);
    QFETCH(bool, samePeer);
    Served s;
    QVERIFY(s.start());
    std::vector<std::unique_ptr<Raw>> held;
    for (int i = 0; i < holders; ++i) {
        held.push_back(std::make_unique<Raw>());
        QVERIFY(held.back()->connect(s.port, QStringLiteral("127.0.0.%1").arg(10 + i % holderPeers)));
    }
    QVERIFY(testsupport::waitUntil([&] { return s.server->openConnections() == holders; }));

    const QByteArray request = "POST /api/v1/orders/create HTTP/1.1\r\nHost: 127.0.0.1:" +
                               QByteArray::number(s.port) + "\r\nContent-Length: 8192\r\n\r\n" +
                               QByteArray(8192, 'x');
    std::vector<std::unique_ptr<Raw>> tills;
    for (int i = 0; i < 80; ++i) {
        tills.push_back(std::make_unique<Raw>());
        const QString from = samePeer ? QStringLiteral("127.0.0.10") : QStringLiteral("127.0.1.%1").arg(1 + i % 5);
        tills.back()->socket->bind(QHostAddress(from), 0);
        tills.back()->socket->connectToHost(QHostAddress::LocalHost, s.port);
        tills.back()->socket->write(request);
    }
    int busy = 0;
    for (auto& t : tills) {
        const int status = t->status(10000);
        if (samePeer) QCOMPARE(status, 503);
        else QVERIFY2(status >= 200, qPrintable(QString::number(status)));  // served, or told 503
        if (status == 503) {
            ++busy;
            QVERIFY(t->in.contains("try again shortly"));
        }
    }
    if (samePeer) QCOMPARE(busy, 80);
    if (!samePeer) {
        int evicted = 0;
        for (auto& h : held) {
            // The server wrote every eviction's answer before the tills were
            // answered; on loopback it is already here.
            const bool heard = h->socket->bytesAvailable() > 0 ||
                               h->socket->state() != QAbstractSocket::ConnectedState || h->socket->waitForReadyRead(0);
            if (!heard) continue;  // still held
            QCOMPARE(h->status(), 503);
            ++evicted;
        }
        QVERIFY(evicted > 0);
    }
}

// A thousand tills connect at once, each with its request: every one is
// answered, served or told 503, and none is closed without a word, however
// many are being turned away at the same moment.
void TestLanLimits::aBurstOfTillsAllHearAnAnswer() {
    raiseOwnFileLimit(4096);
    rlimit own{};
    getrlimit(RLIMIT_NOFILE, &own);
    if (own.rlim_cur < 2400) QSKIP("this process cannot hold both ends of 1,000 connections");
    Served s;
    QVERIFY(s.start());
    const QByteArray request = statusRequest(s.port, s.token);
    std::vector<std::unique_ptr<Raw>> tills;
    for (int i = 0; i < 1000; ++i) {
        tills.push_back(std::make_unique<Raw>());
        tills.back()->socket->bind(QHostAddress(QStringLiteral("127.0.2.%1").arg(1 + i % 250)), 0);
        tills.back()->socket->connectToHost(QHostAddress::LocalHost, s.port);
        tills.back()->socket->write(request);
    }
    int served = 0, busy = 0;
    QStringList silent;
    for (size_t i = 0; i < tills.size(); ++i) {
        const int status = tills[i]->status(testsupport::kStateDeadlineMs);
        if (status == 200) ++served;
        else if (status == 503) ++busy;
        else silent << QStringLiteral("%1: %2").arg(i).arg(status);
    }
    qInfo().noquote() << QStringLiteral("served %1, told 503 %2").arg(served).arg(busy);
    QVERIFY2(silent.isEmpty(), qPrintable(silent.mid(0, 20).join(", ")));
    QCOMPARE(served + busy, 1000);
    // The crowd gone, a paired till is served again.
    tills.clear();
    QVERIFY(testsupport::waitUntil([&] { return s.server->openConnections() == 0; }, testsupport::kStateDeadlineMs));
    QVERIFY(validRequestMs(s.port, s.token) >= 0);
}

// A request that has not arrived whole in time is answered 408; others
// are served meanwhile.
void TestLanLimits::slowSenderTimesOut() {
    Served s;
    QVERIFY(s.start(800));
    Raw slow;
    QVERIFY(slow.connect(s.port));
    const QByteArray text = statusRequest(s.port, s.token);
    QElapsedTimer timer;
    timer.start();
    // Each byte of the slow request is followed by a paired till's request:
    // while the slow one is still open and unanswered, the others are served.
    int sent = 0, servedMeanwhile = 0;
    while (slow.socket->state() == QAbstractSocket::ConnectedState && sent < text.size() && timer.elapsed() < 3000) {
        slow.socket->write(text.mid(sent++, 1));
        QVERIFY(validRequestMs(s.port, s.token) >= 0);
        slow.in += slow.socket->readAll();
        if (!slow.in.isEmpty() || slow.socket->state() != QAbstractSocket::ConnectedState) break;
        ++servedMeanwhile;
        QTest::qWait(100);
    }
    QVERIFY(servedMeanwhile > 0);
    QCOMPARE(slow.status(testsupport::kStateDeadlineMs), 408);
    QVERIFY(slow.closedByServer());
}

// A peer that sends its bytes and resets the connection at once (linger 0:
// the kernel answers the server's reply with a reset). Blocking calls on a
// plain socket, as a hostile program would make them.
bool sendAndReset(quint16 port, const QByteArray& bytes) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    if (ok && !bytes.isEmpty()) ok = ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    const linger now{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    ::close(fd);
    return ok;
}

void TestLanLimits::peersThatResetAtOnce_data() {
    QTest::addColumn<QByteArray>("text");  // "{host}" is the till's own address
    QTest::newRow("malformed request line") << QByteArray("GET /health\r\n\r\n");
    QTest::newRow("no Host") << QByteArray("GET /health HTTP/1.1\r\n\r\n");
    QTest::newRow("garbage") << QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n\xff\xfe", 17);
    QTest::newRow("half-sent head") << QByteArray("POST /api/v1/orders/create HTTP/1.1\r\nHost: {host}\r\nContent-Le");
    QTest::newRow("half-sent body")
        << QByteArray("POST /api/v1/orders/create HTTP/1.1\r\nHost: {host}\r\nContent-Length: 400\r\n\r\n{\"lines\":");
    QTest::newRow("well formed, without a token")
        << QByteArray("GET /api/v1/lan/status HTTP/1.1\r\nHost: {host}\r\n\r\n");
    QTest::newRow("health, kept open") << QByteArray("GET /health HTTP/1.1\r\nHost: {host}\r\n\r\n");
    QTest::newRow("connect only") << QByteArray();
}

// Each kind of request 2,000 times, the sender resetting as soon as it has
// sent: every one ends only its own connection, and the server then still
// answers a paired till and "/health".
void TestLanLimits::peersThatResetAtOnce() {
    QFETCH(QByteArray, text);
    Served s;
    QVERIFY(s.start());
    text.replace("{host}", "127.0.0.1:" + QByteArray::number(s.port));
    constexpr int kTries = 2000;
    constexpr int kBatch = 20;  // the listen queue never fills between turns of the server's loop
    for (int i = 0; i < kTries; i += kBatch) {
        for (int j = 0; j < kBatch; ++j) QVERIFY(sendAndReset(s.port, text));
        // Every connection of the batch accepted, and each ended.
        QVERIFY(testsupport::waitUntil([&] {
            QCoreApplication::processEvents();
            return s.server->openConnections() == 0;
        }));
    }
    QVERIFY(validRequestMs(s.port, s.token) >= 0);
    const Answer health = lan_http_client::send(s.port, Request{});
    QCOMPARE(health.status, 200);
    QCOMPARE(health.json().value("status", ""), "ok");
}

// One connection sends 20,000 pipelined requests and reads nothing: the
// server stops taking them while its answers wait, ends that connection
// in time, and serves the others meanwhile.
void TestLanLimits::pipelinedFloodThatNeverReads() {
    Served s;
    QVERIFY(s.start(800));
    Raw flood;
    QVERIFY(flood.connect(s.port));
    flood.socket->setReadBufferSize(1);  // this side reads nothing either
    const QByteArray one = "GET /health HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(s.port) + "\r\n\r\n";
    QByteArray many;
    for (int i = 0; i < 20000; ++i) many += one;
    flood.socket->write(many);
    QVERIFY(validRequestMs(s.port, s.token) >= 0);
    QVERIFY(testsupport::waitUntil([&] { return s.server->openConnections() == 0; }));
    QVERIFY(validRequestMs(s.port, s.token) >= 0);
}

// The whole list in a server process of its own with the usual open-file
// limit: its resident memory before and after, and a paired till answered
// after each.
void TestLanLimits::serverProcessUnderAttack() {
    const QString build = qEnvironmentVariable("TAVU_BUILD_DIR");
    const QString program = build + "/tests/bench_lan_server";
    if (build.isEmpty() || !QFile::exists(program)) QSKIP("the server program is not built");
    raiseOwnFileLimit(4096);
    rlimit own{};
    getrlimit(RLIMIT_NOFILE, &own);
    if (own.rlim_cur < 1400) QSKIP("this process cannot open 1,100 connections");

    QProcess server;
    server.setProgram(program);
    server.setArguments({"lan", "0", "2000"});
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer keeps freed memory aside (256 MB by default), so
    // the server's resident size would count what it has let go. A small
    // quarantine keeps the measure about live memory.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":quarantine_size_mb=4");
    server.setProcessEnvironment(env);
#endif
    server.setChildProcessModifier([] {
        rlimit l{1024, 1024};
        setrlimit(RLIMIT_NOFILE, &l);
    });
    server.start();
    QVERIFY(server.waitForStarted(testsupport::kStateDeadlineMs));
    // Its token and port, once the program is up: as long as a program start may take.
    QVERIFY(testsupport::waitUntil([&] { return server.canReadLine() && QByteArray(server.peek(4096)).count('\n') >= 2; },
                                   testsupport::kProcessDeadlineMs));
    const QString token = QString::fromUtf8(server.readLine().trimmed());
    const quint16 port = quint16(server.readLine().trimmed().toInt());
    QVERIFY(port > 0);
    QTest::qWait(300);
    const qint64 before = residentKb(server.processId());
    QVERIFY(before > 0);
    QList<qint64> times;
    auto valid = [&] {
        const qint64 ms = validRequestMs(port, token);
        times << ms;
        QVERIFY(ms >= 0);
    };
    valid();

    // 4 GB declared, 768 MB offered without a token.
    {
        Raw r;
        QVERIFY(r.connect(port));
        r.socket->write("POST /api/v1/orders/create HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                        "\r\nContent-Length: 4294967296\r\n\r\n");
        const QByteArray chunk(1024 * 1024, 'x');
        qint64 offered = 0;
        while (offered < 768LL * 1024 * 1024 && r.socket->state() == QAbstractSocket::ConnectedState) {
            if (r.socket->bytesToWrite() < 4 * chunk.size()) {
                r.socket->write(chunk);
                offered += chunk.size();
            }
            r.socket->waitForBytesWritten(20);
            r.in += r.socket->readAll();
        }
        QVERIFY(r.in.startsWith("HTTP/1.1 413") || r.closedByServer());
        QVERIFY2(offered < 768LL * 1024 * 1024, "the server kept reading");
    }
    valid();

    // 1,100 idle connections over eleven addresses: sixteen each are kept
    // until 64 in all, then the longest silent ones make room.
    std::vector<std::unique_ptr<Raw>> crowd;
    for (int i = 0; i < 1100; ++i) {
        crowd.push_back(std::make_unique<Raw>());
        crowd.back()->socket->bind(QHostAddress(QStringLiteral("127.0.1.%1").arg(1 + i % 11)), 0);
        crowd.back()->socket->connectToHost(QHostAddress::LocalHost, port);
    }
    testsupport::waitUntil(
        [&] {
            for (auto& r : crowd)
                if (r->socket->state() == QAbstractSocket::ConnectingState) return false;
            return true;
        });
    QTest::qWait(200);
    valid();
    QTest::qWait(500);
    valid();
    crowd.clear();
    QTest::qWait(300);
    valid();

    const qint64 after = residentKb(server.processId());
    qInfo().noquote() << QStringLiteral("server resident memory: %1 KB before, %2 KB after; valid answers in ms:")
                             .arg(before)
                             .arg(after)
                      << times;
    QVERIFY2(after - before < 20 * 1024, qPrintable(QString::number(after - before)));
    server.kill();
    server.waitForFinished(3000);
}

TAVU_TEST_GUILESS_MAIN(TestLanLimits)
}  // namespace test_lan_limits

#include "test_lan_limits.moc"
