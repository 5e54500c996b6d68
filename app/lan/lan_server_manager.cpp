#include "lan/lan_server_manager.h"

#include "lan/models/lan_config_service.h"
#include "lan/server/lan_discovery_server.h"
#include "lan/server/lan_server.h"
#include "offline/database/database_helper.h"
#include "services_and_utils/support/lenient_json.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QNetworkInterface>
#include <QPointer>

namespace app {

namespace lan_server_manager {

void log(const QString& text) { qDebug().noquote() << "LanServerManager: " + text; }

std::vector<LanNetworkInterface> systemInterfaces() {
    std::vector<LanNetworkInterface> out;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        LanNetworkInterface i;
        i.name = iface.humanReadableName().isEmpty() ? iface.name() : iface.humanReadableName();
        for (const QNetworkAddressEntry& e : iface.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol) i.ipv4Addresses << e.ip().toString();
        out.push_back(std::move(i));
    }
    return out;
}

bool isVirtualInterface(const QString& name) {
    const QString n = name.toLower();
    for (const char* word : {"vethernet", "wsl", "docker", "vmware", "virtualbox", "hyper-v", "veth", "virbr",
                             "vboxnet", "vmnet"})
        if (n.contains(QLatin1String(word))) return true;
    return false;
}

bool inVirtualRange(const QString& address) {
    if (!address.startsWith(QLatin1String("172."))) return false;
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() < 2) return false;
    bool ok = false;
    int second = parts[1].toInt(&ok);
    if (!ok) second = 0;
    return second >= 16 && second <= 31;
}

}  // namespace lan_server_manager

LanServerManager& LanServerManager::instance() {
    static LanServerManager* manager =
        new LanServerManager(LanServer::instance(), new LanDiscoveryServer(), DatabaseHelper::instance());
    return *manager;
}

LanServerManager::LanServerManager(LanServer& server, LanDiscoveryServer* advertiser, DatabaseHelper& db,
                                   QObject* parent)
    : QObject(parent), server_(server), advertiser_(advertiser), db_(db) {
    if (advertiser_ && !advertiser_->parent()) advertiser_->setParent(this);
    sweep_.setInterval(kSweepMs);
    connect(&sweep_, &QTimer::timeout, this, [this] {
        db_.removeStaleClients();
        emit changed();
    });
}

LanServerManager::~LanServerManager() = default;

bool LanServerManager::isRunning() const { return server_.isRunning(); }

void LanServerManager::setSweepInterval(std::chrono::milliseconds interval) { sweep_.setInterval(int(interval.count())); }

void LanServerManager::initialize(std::function<void()> done) {
    const auto businessId = LanConfigService::instance().getAutoStartServerBusinessId();
    if (!businessId) {
        if (done) done();
        return;
    }
    lan_server_manager::log("Auto-starting server for business " + QString::number(*businessId));
    startServer(*businessId, std::nullopt, [done](bool) {
        if (done) done();
    });
}

void LanServerManager::startServer(int64_t businessId, std::optional<int> port, std::function<void(bool)> done) {
    if (server_.isRunning()) {
        if (currentBusinessId_ == businessId) {
            lan_server_manager::log(QStringLiteral("Server already running for this business"));
            if (done) done(true);
            return;
        }
        QPointer<LanServerManager> self(this);
        stopServer([self, businessId, port, done] {
            if (self) self->startAfterStop(businessId, port, done);
        });
        return;
    }
    startAfterStop(businessId, port, std::move(done));
}

void LanServerManager::startAfterStop(int64_t businessId, std::optional<int> port, std::function<void(bool)> done) {
    if (starting_) {
        lan_server_manager::log(QStringLiteral("Server is already starting"));
        if (done) done(false);
        return;
    }
    starting_ = true;
    emit changed();

    const LanConfig config = LanConfigService::instance().getConfig(businessId);
    const int usedPort = port.value_or(config.serverPort);
    QString name;
    if (auto business = db_.getBusiness(businessId); business && business.value)
        name = lenient::textAt(*business.value, "name");
    if (name.isEmpty()) name = QString::fromLatin1(kFallbackBusinessName);

    if (!server_.start(businessId, usedPort)) {
        starting_ = false;
        emit changed();
        if (done) done(false);
        return;
    }
    const int generation = ++startGeneration_;
    if (!advertiser_) {
        finishStart(businessId, usedPort, QStringLiteral("no advertiser"), std::move(done));
        return;
    }
    // The answer or the end of the wait, whichever comes first.
    auto settled = std::make_shared<bool>(false);
    QPointer<LanServerManager> self(this);
    auto settle = [self, settled, generation, businessId, usedPort, done](const std::optional<QString>& error) {
        if (!self || *settled || generation != self->startGeneration_) return;
        *settled = true;
        self->finishStart(businessId, usedPort, error, done);
    };
    QTimer::singleShot(advertiseWait_, this, [settle] { settle(QStringLiteral("no answer from the service-discovery daemon")); });
    advertiser_->startBroadcasting(businessId, name, server_.port().value_or(usedPort),
                                   [self, settle, settled, generation](const std::optional<QString>& error) {
                                       if (!self) return;
                                       if (*settled) {
                                           // A late success still counts.
                                           if (!error && generation == self->startGeneration_ && self->isRunning()) {
                                               self->advertised_ = true;
                                               self->advertisementError_.clear();
                                               emit self->changed();
                                           }
                                           return;
                                       }
                                       settle(error);
                                   });
}

void LanServerManager::finishStart(int64_t businessId, int port, const std::optional<QString>& advertiseError,
                                   std::function<void(bool)> done) {
    advertised_ = !advertiseError;
    advertisementError_ = advertiseError.value_or(QString());
    if (advertiseError)
        lan_server_manager::log("Server not advertised (" + *advertiseError +
                                "); other tills must type its address");
    currentBusinessId_ = businessId;
    sweep_.start();
    const LanConfig config = LanConfigService::instance().getConfig(businessId);
    LanConfigService::instance().saveConfig(
        config.copyWith({.role = LanRole::server, .serverPort = server_.port().value_or(port)}));
    lan_server_manager::log("Server started successfully at " + server_.url().value_or(QString()));
    starting_ = false;
    emit changed();
    if (done) done(true);
}

void LanServerManager::stopServer(std::function<void()> done) {
    if (!server_.isRunning()) {
        lan_server_manager::log(QStringLiteral("Server not running"));
        if (done) done();
        return;
    }
    if (stopping_) {
        lan_server_manager::log(QStringLiteral("Server is already stopping"));
        if (done) done();
        return;
    }
    stopping_ = true;
    emit changed();
    sweep_.stop();
    ++startGeneration_;
    QPointer<LanServerManager> self(this);
    auto rest = [self, done](const std::optional<QString>& error) {
        if (!self) return;
        // The server stops even when the advertisement could not be withdrawn.
        if (error) lan_server_manager::log("Error stopping server: " + *error);
        self->server_.stop();
        if (self->currentBusinessId_) LanConfigService::instance().setRole(*self->currentBusinessId_, LanRole::none);
        self->currentBusinessId_.reset();
        self->advertised_ = false;
        self->advertisementError_.clear();
        lan_server_manager::log(QStringLiteral("Server stopped"));
        self->stopping_ = false;
        emit self->changed();
        if (done) done();
    };
    if (advertiser_) advertiser_->stopBroadcasting(rest);
    else rest(std::nullopt);
}

std::vector<nlohmann::ordered_json> LanServerManager::getConnectedClients() {
    auto rows = db_.getConnectedClients();
    if (!rows) return {};
    for (auto& row : rows.value) row.erase("token_hash");
    return rows.value;
}

bool LanServerManager::forgetClient(const QString& deviceId) {
    const bool ok = server_.forgetClient(deviceId);
    emit changed();
    return ok;
}

QString LanServerManager::pairingCode() { return server_.pairing().current(); }

QDateTime LanServerManager::pairingCodeExpiresAt() { return server_.pairing().expiresAt(); }

QString LanServerManager::newPairingCode() {
    const QString code = server_.pairing().renew();
    emit changed();
    return code;
}

QStringList LanServerManager::orderAddresses(const std::vector<LanNetworkInterface>& interfaces) {
    using namespace lan_server_manager;
    QStringList first, second;
    for (const auto& iface : interfaces) {
        const bool isVirtual = isVirtualInterface(iface.name);
        for (const QString& a : iface.ipv4Addresses) {
            if (a.startsWith(QLatin1String("127.")) || a.startsWith(QLatin1String("169.254."))) continue;
            const bool preferred = a.startsWith(QLatin1String("192.168.")) || a.startsWith(QLatin1String("10."));
            if (preferred && !isVirtual) first << a;
            else if (inVirtualRange(a) || isVirtual) second << a;
            else first << a;
        }
    }
    return first + second;
}

QStringList LanServerManager::getLocalIpAddresses() const {
    return orderAddresses(lister_ ? lister_() : lan_server_manager::systemInterfaces());
}

void LanServerManager::dispose() { sweep_.stop(); }

}  // namespace app
