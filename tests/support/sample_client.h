#pragma once
// A script's calls to the sample back end over loopback: JSON both ways, the
// account's bearer once signed in, and each write under a key of its own, as
// the program sends it; a resend passes the first key again.

#include "sample_backend.h"
#include "support/event_wait.h"
#include "support/state_deadline.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTest>
#include <QUrl>
#include <QUuid>

namespace testsupport {

struct SampleClient {
    using Json = demo::SampleBackend::Json;
    explicit SampleClient(QString base, QByteArray token = {}) : base(std::move(base)), bearer(std::move(token)) {}

    // The answer parsed (a discarded value when it is not JSON or never came);
    // *code takes the status.
    Json call(const QByteArray& verb, const QString& route, const Json& body = Json(), int* code = nullptr,
              const QByteArray& key = {}) {
        return send(verb, route, body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump()), code, key);
    }
    // The same with the body as bytes, as another program may send it.
    Json send(const QByteArray& verb, const QString& route, const QByteArray& payload, int* code = nullptr,
              const QByteArray& key = {}) {
        QNetworkRequest request(QUrl(base + route));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader("Accept", "application/json");
        if (!bearer.isEmpty()) request.setRawHeader("Authorization", "Bearer " + bearer);
        if (!key.isEmpty()) request.setRawHeader("Idempotency-Key", key);
        else if (verb == "POST") request.setRawHeader("Idempotency-Key", QUuid::createUuid().toByteArray(QUuid::WithoutBraces));
        QNetworkReply* reply = net.sendCustomRequest(request, verb, payload);
        const bool finished = testsupport::waitUntil([&] { return reply->isFinished(); }, kStateDeadlineMs, testsupport::DeferredDeletes::run);
        if (code) *code = finished ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
        const QByteArray answer = finished ? reply->readAll() : QByteArray();
        reply->deleteLater();
        return Json::parse(answer.toStdString(), nullptr, false);
    }
    Json post(const QString& route, const Json& body) { return call("POST", route, body); }
    // The sample account's sign-in; its bearer goes with every later call.
    bool signIn() {
        const Json answer = call("POST", "auth/login",
                                 {{"email", demo::SampleBackend::kEmail}, {"password", demo::SampleBackend::kPassword}});
        bearer = QByteArray::fromStdString(answer.value("token", std::string()));
        return !bearer.isEmpty();
    }

    QString base;
    QByteArray bearer;
    QNetworkAccessManager net;
};

// The ports a sample back end listens on: REST first, then cloud sign-in
// and pictures.
inline QList<quint16> listeningPorts(const demo::SampleBackend& backend) {
    QList<quint16> ports;
    for (const QString& line : backend.environment())
        if (const int p = QUrl(line.section('=', 1)).port(); p > 0 && !ports.contains(quint16(p))) ports << quint16(p);
    return ports;
}

// A back end started again from its state file takes its old ports back
// (`old`, as listeningPorts gave them). Free ones are right only when another
// program took one of the old ones while none listened, as any program on a
// busy machine may.
inline bool tookItsPortsBack(const demo::SampleBackend& again, const QList<quint16>& old) {
    if (!old.isEmpty() && again.port() == old.first()) return true;
    for (quint16 p : old) {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, p)) return true;
    }
    return false;
}

}  // namespace testsupport
