/*
 * Writes one request as text to a port on loopback, then collects bytes until the announced length
 * has arrived and cuts them into an Answer. Each call to send opens its own connection and blocks
 * until the answer is complete or the wait runs out. Failure shows as status 0, not as an
 * exception.
 */
#pragma once
// A plain HTTP/1.1 client on a raw socket, for talking to the local-network
// server exactly as another program would: any Host, any method, and the
// answer's status line, headers and body as they came.

#include "support/fake_channels.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QTcpSocket>

#include <nlohmann/json.hpp>

namespace lan_http_client {

struct Answer {
    int status = 0;  // 0: no answer
    // Kept in the order received, repeats included; header() returns the first match.
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // An absent header and one with an empty value look alike here; hasHeader tells them apart.
    QByteArray header(const QByteArray& name) const {
        for (const auto& [k, v] : headers)
            if (k.compare(name, Qt::CaseInsensitive) == 0) return v;
        return {};
    }
    bool hasHeader(const QByteArray& name) const {
        for (const auto& [k, v] : headers)
            if (k.compare(name, Qt::CaseInsensitive) == 0) return true;
        return false;
    }
    // Parsing without exceptions: a malformed body yields a discarded value, so test
    // is_discarded() before use.
    nlohmann::ordered_json json() const {
        return nlohmann::ordered_json::parse(body.toStdString(), nullptr, false);
    }
};

struct Request {
    QByteArray method = "GET";
    QByteArray path = "/health";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray host;  // default: 127.0.0.1:<port>
};

inline Answer send(quint16 port, const Request& r) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!testsupport::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; })) return {};
    QByteArray text = r.method + " " + r.path + " HTTP/1.1\r\n";
    // Only a null host takes the default; an empty but non-null one sends a blank Host header.
    text += "Host: " + (r.host.isNull() ? "127.0.0.1:" + QByteArray::number(port) : r.host) + "\r\n";
    for (const auto& [k, v] : r.headers) text += k + ": " + v + "\r\n";
    if (!r.body.isEmpty() || r.method == "POST") {
        text += "Content-Type: application/json\r\n";
        text += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
    }
    text += "Connection: close\r\n\r\n" + r.body;
    socket.write(text);

    QByteArray in;
    Answer a;
    qsizetype headerEnd = -1;
    qsizetype length = -1;
    // Runs repeatedly while waiting. Headers are parsed once, when the blank line arrives; with
    // that at offset 100 and a length of 5, the answer is complete at 109 bytes.
    auto complete = [&] {
        in += socket.readAll();
        if (headerEnd < 0) {
            headerEnd = in.indexOf("\r\n\r\n");
            if (headerEnd < 0) return false;
            const QList<QByteArray> lines = in.left(headerEnd).split('\n');
            a.status = lines.value(0).split(' ').value(1).toInt();
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines[i].trimmed();
                const auto colon = line.indexOf(':');
                if (colon > 0) a.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
            }
            length = a.header("Content-Length").isEmpty() ? 0 : a.header("Content-Length").toLongLong();
            // A HEAD answer may announce a length but carries no body, so waiting for one would
            // time out.
            if (r.method == "HEAD") length = 0;
        }
        return in.size() - (headerEnd + 4) >= length;
    };
    if (!testsupport::waitUntil(complete)) return {};
    a.body = in.mid(headerEnd + 4, length);
    // Anything past the announced length would be a second answer or junk.
    if (in.size() > headerEnd + 4 + length) a.body += "<extra>";
    return a;
}

}  // namespace lan_http_client
