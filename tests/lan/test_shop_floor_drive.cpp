// The shop floor against the sample back end run as a program of its own, so
// that it can be frozen (SIGSTOP) and thawed (SIGCONT) as an outage: this
// process is the serving till (its HTTP server on loopback, its cloud sync
// screen); the paired till speaks to it over HTTP as another program would,
// with the pairing code the serving till shows.

#include "dashboard/ui/shared/sign_out_confirmation_dialog.h"
#include "lan/lan_api_interceptor.h"
#include "lan/lan_tills.h"
#include "lan/models/lan_config_service.h"
#include "lan/models/provisional_id_service.h"
#include "lan/server/lan_server.h"
#include "lan/sync/cloud_sync_service.h"
#include "lan/ui/lan_sync_progress_view.h"
#include "lan_http_client.h"
#include "offline/database/db_test_util.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/prefs_service.h"
#include "support/sample_program.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

namespace test_shop_floor_drive {

using Json = nlohmann::ordered_json;
using testsupport::waitUntil;

constexpr int64_t kBusiness = 1;  // the sample shop

class TestShopFloorDrive : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void aPairedTillsSaleInAnOutageReachesTheBackEndOnce();
    void aSyncDuringAnOutageEndsWithItsReason();

private:
    Json call(const QByteArray& verb, const QString& route, const Json& body);
    void freeze(bool frozen);
    QString finishedSync(const char* shot, QStringList* steps = nullptr);

    QTemporaryDir dir_;
    QProcess backend_;
    QString base_;
    QByteArray token_;
    std::unique_ptr<dbtest::OpenDatabase> db_;
};

void TestShopFloorDrive::initTestCase() {
    QVERIFY(dir_.isValid());
    const QString envFile = dir_.filePath("env");
    backend_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    testsupport::startInItsOwnProcessGroup(backend_);
    backend_.start(qEnvironmentVariable("TAVU_BUILD_DIR") + "/bin/tavu_sample_backend",
                   {"--env-file", envFile, "--log", dir_.filePath("requests.log")});
    QVERIFY(backend_.waitForStarted());
    QVERIFY(waitUntil([&] { return QFile::exists(envFile); }));
    QFile env(envFile);
    QVERIFY(env.open(QIODevice::ReadOnly));
    for (const QByteArray& line : env.readAll().split('\n'))
        if (line.startsWith("TAVU_API_BASE_URL=")) base_ = QString::fromUtf8(line.mid(18)).trimmed();
    QVERIFY(!base_.isEmpty());

    db_ = std::make_unique<dbtest::OpenDatabase>();
    db_->env.set("TAVU_API_BASE_URL", base_.toUtf8());
    app::AppSettings::reload();
    QVERIFY(app::PrefsService::init());
    // The owner's sign-in, as the sign-in page leaves it.
    // The sample shop owner's account, as the sample back end prints it.
    const Json in = call("POST", "auth/login", {{"email", "owner@sample-shop.example"}, {"password", "sample123"}});
    token_ = QByteArray::fromStdString(in.value("token", std::string()));
    QVERIFY2(!token_.isEmpty(), in.dump().c_str());
    app::PrefsService::setString("server_access_token", QString::fromUtf8(token_));
    app::PrefsService::setString("laravel_user_data", QString::fromStdString(in["user"].dump()));
}

void TestShopFloorDrive::cleanupTestCase() {
    freeze(false);
    testsupport::serveLocally(kBusiness, false);
    backend_.kill();
    backend_.waitForFinished();
    app::PrefsService::close();
    app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
}

Json TestShopFloorDrive::call(const QByteArray& verb, const QString& route, const Json& body) {
    QNetworkAccessManager net;
    QNetworkRequest request(QUrl(base_ + route));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    request.setRawHeader("Accept", "application/json");
    if (!token_.isEmpty()) request.setRawHeader("Authorization", "Bearer " + token_);
    QNetworkReply* reply = net.sendCustomRequest(request, verb, QByteArray::fromStdString(body.dump()));
    waitUntil([&] { return reply->isFinished(); });
    const QByteArray answer = reply->readAll();
    reply->deleteLater();
    return Json::parse(answer.toStdString(), nullptr, false);
}

void TestShopFloorDrive::freeze(bool frozen) {
    if (backend_.state() == QProcess::Running) ::kill(pid_t(backend_.processId()), frozen ? SIGSTOP : SIGCONT);
}

// A cloud sync run from its screen to its end: the end's message.
QString TestShopFloorDrive::finishedSync(const char* shot, QStringList* steps) {
    app::LanSyncProgressView view(kBusiness);
    view.resize(480, 900);
    view.show();
    if (!waitUntil([&] { return view.isComplete(); }, 120000)) return QStringLiteral("(not finished)");
    QCoreApplication::processEvents();
    view.grab().save(testsupport::screenshotPath(QString::fromLatin1(shot)));
    if (steps) *steps = view.steps();
    return view.findChild<QLabel*>("statusTitle")->text() + QStringLiteral(" | ") +
           view.findChild<QLabel*>("statusMessage")->text();
}

// A paired till sells while the back end is frozen; the sale waits on the
// serving till; once the back end is back, the serving till's sync makes it
// there once, resolves its provisional id and leaves nothing owed.
void TestShopFloorDrive::aPairedTillsSaleInAnOutageReachesTheBackEndOnce() {
    QVERIFY(testsupport::serveLocally(kBusiness, true));
    app::LanServer server(db_->db());
    QVERIFY(server.start(kBusiness, 0));
    const quint16 port = *server.port();

    // Paired by the code the serving till shows.
    lan_http_client::Request pair;
    pair.method = "POST";
    pair.path = "/api/v1/lan/connect";
    pair.body = QByteArray::fromStdString(Json{{"device_id", "till-2"}, {"device_name", "Till 2"}, {"platform", "linux"},
                                               {"pairing_code", server.pairing().current().toStdString()}}
                                              .dump());
    const auto paired = lan_http_client::send(port, pair);
    QCOMPARE(paired.status, 200);
    const QByteArray lanToken = QByteArray::fromStdString(paired.json().value("access_token", std::string()));
    QVERIFY(!lanToken.isEmpty());

    freeze(true);
    lan_http_client::Request sale;
    sale.method = "POST";
    sale.path = "/api/v1/orders/create";
    sale.headers = {{"X-Device-ID", "till-2"}, {"X-LAN-Auth", lanToken}, {"Idempotency-Key", "till-2-sale-1"}};
    sale.body = QByteArray::fromStdString(
        Json{{"business_id", kBusiness}, {"payment_method_slug", "cash"}, {"sub_total", 3000}, {"grand_total", 3000},
             {"note", "paired till sale"}, {"products", {{{"business_price_id", 300}, {"quantity", 2}, {"price", 1500}}}}}
            .dump());
    const auto made = lan_http_client::send(port, sale);
    QCOMPARE(made.status, 200);
    const QString pid = QString::fromStdString(made.json()["data"].value("provisional_id", std::string()));
    QVERIFY(app::ProvisionalIdService::isProvisional(pid));
    QCOMPARE(db_->db().countUnsentSales(kBusiness).value, 1);
    freeze(false);

    QStringList steps;
    const QString end = finishedSync("shop_floor_drive_sync_completed", &steps);
    QCOMPARE(end, QStringLiteral("Sync Complete | Sync completed successfully"));
    QVERIFY2(steps.contains("Pushing orders to cloud...") && steps.contains("Pulling catalogs from cloud..."),
             qPrintable(steps.join(" / ")));
    // One order in the back end: the one the sync made, under the id it resolved.
    app::CloudSyncService stats(kBusiness, db_->db());
    const std::optional<int64_t> serverId = stats.resolver().getServerId(pid);
    QVERIFY(serverId.has_value());
    const Json order = call("GET", QStringLiteral("orders/get_this_order?order_id=%1").arg(*serverId), Json());
    QCOMPARE(order.value("note", Json()), Json("paired till sale"));
    QCOMPARE(order.value("grand_total", Json()), Json(3000.0));
    // The back end's own log: the order was created once.
    QFile log(dir_.filePath("requests.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll().count("POST /api/v1/orders/create 201"), 1);
    // The queue is empty, the id resolved, the warning has nothing to count.
    QCOMPARE(stats.getSyncStats()["total_pending"], Json(0));
    QCOMPARE(db_->db().countUnsentSales().value, 0);
    app::SignOutConfirmationDialog warning(int(db_->db().countUnsentSales().value), 0);
    QCOMPARE(warning.pendingOrders(), 0);
    server.stop();
}

// With the back end frozen a sync ends after the time-out of its first
// silent step, says so, and names the steps it went through.
void TestShopFloorDrive::aSyncDuringAnOutageEndsWithItsReason() {
    QVERIFY(testsupport::serveLocally(kBusiness, true));
    app::ApiService::setRequestTimeout(std::chrono::milliseconds(2000));
    freeze(true);
    QStringList steps;
    const QString end = finishedSync("shop_floor_drive_sync_outage", &steps);
    freeze(false);
    app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
    QVERIFY2(end.startsWith("Sync Failed | Pull from cloud failed: the back end did not answer the pull of business users: "),
             qPrintable(end));
    QCOMPARE(steps.last(), QStringLiteral("Pulling business users from cloud..."));
}

TAVU_TEST_MAIN(TestShopFloorDrive)

}  // namespace test_shop_floor_drive

#include "test_shop_floor_drive.moc"
