/*
 * Keeps an internet flag and a local-network flag and announces changes in them. The first check
 * sets the internet flag, and only then does the change stream start; its reports pass through the
 * same update step, which compares the state before and after. Status signals are queued for a
 * later turn of the event loop, while the restored handler runs at once, inside the handling of
 * the report.
 */
#include "offline/connectivity_service.h"

#include "embedding/channels.h"
#include "embedding/method_channel.h"
#include "services_and_utils/support/platform_channels.h"

#include <QDebug>
#include <QPointer>

namespace app {

namespace {

// A list of texts from a channel value; anything else is an empty list.
QStringList kindsOf(const embedding::EncodableValue& value) {
    QStringList kinds;
    const auto* list = value.getIf<embedding::EncodableList>();
    if (!list) return kinds;
    for (const auto& entry : *list) {
        const auto* text = entry.getIf<std::string>();
        // An entry that is not text stays in the list as an empty string, so it counts as a kind
        // other than "none". A value that is no list gives an empty result, which reads as
        // offline.
        kinds << (text ? QString::fromStdString(*text) : QString());
    }
    return kinds;
}

const char* onOff(bool online) { return online ? "Online" : "Offline"; }

}  // namespace

ConnectivityService& ConnectivityService::instance() {
    // Allocated once and never deleted, so no destructor runs for it at program exit.
    static ConnectivityService* service = new ConnectivityService();
    return *service;
}

ConnectivityService::ConnectivityService(embedding::BinaryMessenger* messenger, QObject* parent)
    : QObject(parent), messenger_(messenger) {}

// Defined here because the header only forward-declares EventStream, and the unique_ptr needs the
// complete type to delete it.
ConnectivityService::~ConnectivityService() = default;

embedding::BinaryMessenger* ConnectivityService::messenger() const {
    // Looked up on each call, so a platform messenger that appears after construction is still
    // found. The result can be null, and callers check for it.
    return messenger_ ? messenger_ : platformMessenger();
}

// ["none", "wifi"] is online; ["none"] and an empty list are offline.
bool ConnectivityService::isOnlineReport(const QStringList& kinds) {
    for (const QString& kind : kinds)
        if (kind != QLatin1String("none")) return true;
    return false;
}

void ConnectivityService::initialize(std::function<void()> done) {
    if (initialized_) {
        if (done) done();
        return;
    }
    if (done) waiting_.push_back(std::move(done));
    // A call made while the first check is still running only joins the queue; its callback runs
    // with the others when the check ends.
    if (initializing_) return;
    initializing_ = true;
    QPointer<ConnectivityService> self(this);
    checkConnectivity([self] {
        if (!self) return;
        if (auto* m = self->messenger()) {
            self->changes_ = std::make_unique<embedding::EventStream>(m, embedding::channels::kConnectivityChanges);
            self->changes_->listen({}, [self](const embedding::Envelope& event) {
                if (self && event.kind == embedding::Envelope::Kind::Success)
                    self->onConnectivityChanged(kindsOf(event.value));
            });
        }
        self->initialized_ = true;
        self->initializing_ = false;
        // The flags are set and the queue is emptied before any callback runs, so a callback that
        // calls initialize again is answered at once and does not alter the list being walked.
        auto waiting = std::move(self->waiting_);
        self->waiting_.clear();
        for (auto& fn : waiting) fn();
    });
}

void ConnectivityService::checkConnectivity(std::function<void()> done) {
    auto* m = messenger();
    QPointer<ConnectivityService> self(this);
    // A failed check counts as online and still calls `done`, otherwise the callers waiting in
    // initialize would never be answered. The status is emitted even if it was online already.
    auto failed = [self, done](const QString& error) {
        if (!self) return;
        qDebug().noquote() << "Error checking connectivity: " + error;
        self->internet_ = true;
        self->emitStatus(true);
        done();
    };
    if (!m) {
        failed(QStringLiteral("no connectivity channel"));
        return;
    }
    embedding::MethodChannel(m, embedding::channels::kConnectivity)
        .invokeMethod("check", {}, [self, done, failed](const embedding::Envelope& reply) {
            if (!self) return;
            switch (reply.kind) {
            case embedding::Envelope::Kind::Success:
                self->updateConnectivityStatus(kindsOf(reply.value));
                done();
                break;
            case embedding::Envelope::Kind::Error:
                failed(QString::fromStdString(reply.error.code + ": " + reply.error.message.value_or("")));
                break;
            default:
                failed(QStringLiteral("check is not implemented"));
                break;
            }
        });
}

void ConnectivityService::updateConnectivityStatus(const QStringList& kinds) {
    // Both old values must be read before the flag is overwritten. With the local link up, a
    // report of ["none"] turns the internet flag off and queues internetChanged(false), but the
    // effective status stays true, so the method returns without a status signal.
    const bool was = isEffectivelyOnline();
    const bool internetWas = internet_;
    internet_ = isOnlineReport(kinds);
    if (internet_ != internetWas) {
        const bool online = internet_;
        QMetaObject::invokeMethod(this, [this, online] { Q_EMIT internetChanged(online); }, Qt::QueuedConnection);
    }
    const bool now = isEffectivelyOnline();
    if (was == now) return;
    emitStatus(now);
    qDebug().noquote() << QStringLiteral("Internet connectivity: ") + onOff(internet_);
    qDebug().noquote() << QStringLiteral("Effective status: %1 (LAN: %2)")
                              .arg(onOff(now), lan_ ? QStringLiteral("true") : QStringLiteral("false"));
}

void ConnectivityService::onConnectivityChanged(const QStringList& kinds) {
    const bool was = isEffectivelyOnline();
    updateConnectivityStatus(kinds);
    if (!was && isEffectivelyOnline()) {
        qDebug().noquote() << "Connectivity restored - triggering sync";
        if (restoredHandler_) restoredHandler_();
    }
}

void ConnectivityService::setLanConnected(bool connected) {
    if (connected == lan_) return;
    lan_ = connected;
    // Emitted on every change of the link, also when the effective status
    // stays the same.
    emitStatus(isEffectivelyOnline());
    qDebug().noquote() << QStringLiteral("ConnectivityService: LAN connectivity changed - ") +
                              (connected ? "Connected" : "Disconnected");
    qDebug().noquote() << QStringLiteral("ConnectivityService: Effective online status - ") +
                              onOff(isEffectivelyOnline());
}

void ConnectivityService::setRestoredHandler(std::function<void()> handler) { restoredHandler_ = std::move(handler); }

void ConnectivityService::emitStatus(bool online) {
    // The value is captured now, so two quick changes arrive as two signals in order, each with
    // its own value. With `this` as context, Qt drops the pending call if the service is destroyed
    // first.
    QMetaObject::invokeMethod(this, [this, online] { Q_EMIT onlineStatusChanged(online); }, Qt::QueuedConnection);
}

}  // namespace app
