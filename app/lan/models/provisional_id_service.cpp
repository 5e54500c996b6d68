#include "lan/models/provisional_id_service.h"

#include <QHash>
#include <QStringList>
#include <QUuid>

namespace app {

namespace provisional_id_service {

std::function<QDateTime()>& clock() {
    static std::function<QDateTime()> c;
    return c;
}

}  // namespace provisional_id_service

QString ProvisionalIdComponents::toString() const {
    return QStringLiteral("ProvisionalIdComponents(uuid: %1, timestamp: %2, businessId: %3, entityType: %4)")
        .arg(uuid)
        .arg(timestamp)
        .arg(businessId)
        .arg(entityType);
}

size_t qHash(const ProvisionalIdComponents& c, size_t seed) {
    return ::qHash(c.uuid, seed) ^ ::qHash(c.timestamp, seed) ^ ::qHash(c.businessId, seed) ^
           ::qHash(c.entityType, seed);
}

void ProvisionalIdService::setClock(std::function<QDateTime()> clock) {
    provisional_id_service::clock() = std::move(clock);
}

QString ProvisionalIdService::generate(int64_t businessId, const QString& entityType) {
    const auto& clock = provisional_id_service::clock();
    const qint64 ms = (clock ? clock() : QDateTime::currentDateTime()).toMSecsSinceEpoch();
    return QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('_') + QString::number(ms) +
           QLatin1Char('_') + QString::number(businessId) + QLatin1Char('_') + entityType;
}

bool ProvisionalIdService::isProvisional(const std::optional<QString>& text) {
    return text && text->contains(QLatin1Char('_')) && text->size() > 30 && text->contains(QLatin1Char('-'));
}

std::optional<ProvisionalIdComponents> ProvisionalIdService::parse(const QString& text) {
    if (!isProvisional(text)) return std::nullopt;
    const QStringList pieces = text.split(QLatin1Char('_'));
    if (pieces.size() < 4) return std::nullopt;
    bool okTime = false, okBusiness = false;
    ProvisionalIdComponents c;
    c.uuid = pieces[0];
    c.timestamp = pieces[1].toLongLong(&okTime);
    c.businessId = pieces[2].toLongLong(&okBusiness);
    if (!okTime || !okBusiness) return std::nullopt;
    c.entityType = pieces.mid(3).join(QLatin1Char('_'));
    return c;
}

}  // namespace app
