// Serves the local-network server for a wrk run: a business with 5,000
// listings and one paired till whose token is printed. With "hello" it
// serves a minimal Qt HTTP server instead, for the side-by-side figure.
//
//   bench_lan_server lan <port> [request time-out in ms]
//                                   prints the token and the port, serves until killed
//   bench_lan_server hello <port>

#include "lan/server/lan_client_registry.h"
#include "lan/server/lan_server.h"
#include "offline/database/database_helper.h"
#include "support/temp_environment.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QHttpServer>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("lan");
    const int port = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 8080;

    if (mode == QLatin1String("hello")) {
        QHttpServer server;
        server.route("/", [] { return QStringLiteral("hello"); });
        if (!server.listen(QHostAddress::AnyIPv4, quint16(port))) return 1;
        std::printf("hello on %d\n", port);
        std::fflush(stdout);
        return app.exec();
    }

    testsupport::TempEnvironment env;
    auto& db = app::DatabaseHelper::instance();
    if (!db.openPath(env.root() + "/bench.db")) return 1;
    std::vector<nlohmann::ordered_json> listings;
    for (int i = 1; i <= 5000; ++i)
        listings.push_back({{"id", i},
                            {"business_id", 1},
                            {"name", "Listing " + std::to_string(i)},
                            {"price", 1.5 * i},
                            {"product", {{"id", i}, {"name", "Product " + std::to_string(i)},
                                         {"barcode", "600" + std::to_string(100000 + i)}}}});
    if (!db.insertBusinessPricesBatch(listings)) return 1;
    const QString token = app::LanClientRegistry::newToken();
    if (!db.registerConnectedClient("bench", "127.0.0.1", QString("Bench"), QString("linux"),
                                    app::LanClientRegistry::tokenHash(token), 1))
        return 1;
    app::LanServer server(db);
    if (argc > 3) {
        app::LanHttpLimits limits;
        limits.requestTimeoutMs = QString::fromLatin1(argv[3]).toInt();
        server.setLimits(limits);
    }
    if (!server.start(1, port)) return 1;
    std::printf("%s\n%d\n", qPrintable(token), *server.port());
    std::fflush(stdout);
    return app.exec();
}
