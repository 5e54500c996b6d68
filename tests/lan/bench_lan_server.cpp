// Serves the local-network server for a wrk run: a business with 5,000
// listings (TAVU_BENCH_LISTINGS others) and one paired till whose token is
// printed. With "same" it serves a minimal Qt HTTP server that answers the
// listings route and the status route with the bytes given in two files,
// for the side-by-side figure (tests/lan/bench_lan_server.sh runs both);
// with "hello" a minimal Qt HTTP server answering "hello".
//
//   bench_lan_server lan <port> [request time-out in ms]
//                                   prints the token and the port, serves until killed
//                                   (one address may hold all the server's connections)
//   bench_lan_server same <port> <listings answer file> <status answer file>
//   bench_lan_server hello <port>

#include "lan/server/lan_client_registry.h"
#include "lan/server/lan_server.h"
#include "offline/database/database_helper.h"
#include "support/bench_figures.h"
#include "support/temp_environment.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>

#include <cstdio>

namespace {

QByteArray readAll(const char* path) {
    QFile f(QString::fromLocal8Bit(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("lan");
    const int port = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 8080;

    if (mode == QLatin1String("hello")) {
        QHttpServer server;
        server.route("/", [] { return QStringLiteral("hello"); });
        if (!testsupport::measured(server.listen(QHostAddress::AnyIPv4, quint16(port)), "the server could not listen")) return 1;
        std::printf("hello on %d\n", port);
        std::fflush(stdout);
        return app.exec();
    }
    if (mode == QLatin1String("same")) {
        if (argc < 5) return 2;
        const QByteArray listings = readAll(argv[3]), status = readAll(argv[4]);
        if (!testsupport::measured(!listings.isEmpty() && !status.isEmpty(), "an answer file is missing or empty")) return 2;
        QHttpServer server;
        server.route("/api/v1/business_prices/list", QHttpServerRequest::Method::Post,
                     [listings] { return QHttpServerResponse("application/json", listings); });
        server.route("/api/v1/lan/status", QHttpServerRequest::Method::Get,
                     [status] { return QHttpServerResponse("application/json", status); });
        if (!testsupport::measured(server.listen(QHostAddress::AnyIPv4, quint16(port)), "the server could not listen")) return 1;
        std::printf("same on %d\n", port);
        std::fflush(stdout);
        return app.exec();
    }

    testsupport::TempEnvironment env;
    auto& db = app::DatabaseHelper::instance();
    if (!testsupport::measured(db.openPath(env.root() + "/bench.db").ok(), "the database did not open")) return 1;
    const int count = qEnvironmentVariableIntValue("TAVU_BENCH_LISTINGS") > 0
                          ? qEnvironmentVariableIntValue("TAVU_BENCH_LISTINGS")
                          : 5000;
    std::vector<nlohmann::ordered_json> listings;
    for (int i = 1; i <= count; ++i)
        listings.push_back({{"id", i},
                            {"business_id", 1},
                            {"name", "Listing " + std::to_string(i)},
                            {"price", 1.5 * i},
                            {"product", {{"id", i}, {"name", "Product " + std::to_string(i)},
                                         {"barcode", "600" + std::to_string(100000 + i)}}}});
    if (!testsupport::measured(db.insertBusinessPricesBatch(listings).ok(), "the listings were not stored")) return 1;
    const QString token = app::LanClientRegistry::newToken();
    if (!testsupport::measured(bool(db.registerConnectedClient("bench", "127.0.0.1", QString("Bench"), QString("linux"),
                                                                app::LanClientRegistry::tokenHash(token), 1)),
                               "the till was not paired"))
        return 1;
    app::LanServer server(db);
    // The load tool's connections all come from one address, where the
    // per-address cap would refuse all but the first of them and have the
    // rest reconnect; tills each have their own. The cap here is the
    // server's overall one, as 64 tills on 64 addresses meet it.
    app::LanHttpLimits limits;
    limits.maxConnectionsPerPeer = limits.maxConnections;
    if (argc > 3) limits.requestTimeoutMs = QString::fromLatin1(argv[3]).toInt();
    server.setLimits(limits);
    if (!testsupport::measured(bool(server.start(1, port)), "the server did not start")) return 1;
    std::printf("%s\n%d\n", qPrintable(token), *server.port());
    std::fflush(stdout);
    return app.exec();
}
