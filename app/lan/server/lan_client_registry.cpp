/*
 * Keeps the paired clients in memory and finds which one a presented token belongs to. load
 * replaces the list from the database; add and remove then change only the memory copy, so a
 * caller must keep the stored rows in step. Sightings are kept per device and go when its entry
 * goes, so a client added again counts as first seen.
 */
#include "lan/server/lan_client_registry.h"

#include "offline/database/database_helper.h"
#include "services_and_utils/support/lenient_json.h"

#include <nlohmann/json.hpp>

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>

namespace app {

QString LanClientRegistry::newToken() {
    QByteArray bytes(32, Qt::Uninitialized);
    // fillRange works in 32-bit words, here 32 / 4 = 8; a size that is not a multiple of 4 would
    // leave uninitialized bytes at the end.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString LanClientRegistry::tokenHash(const QString& token) {
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool LanClientRegistry::load(DatabaseHelper& db, QString* error) {
    auto rows = db.getClientTokens();
    if (!rows) {
        if (error) *error = rows.error;
        return false;
    }
    // Cleared only once the query has succeeded: a failed load leaves the earlier entries in use.
    entries_.clear();
    sightings_.clear();
    for (const auto& row : rows.value)
        add(lenient::textAt(row, "device_id"), lenient::textAt(row, "token_hash"), lenient::intAt(row, "business_id"));
    return true;
}

void LanClientRegistry::add(const QString& deviceId, const QString& hash, int64_t businessId) {
    // One entry per device: adding it again replaces the old hash, so its earlier token no longer
    // matches.
    remove(deviceId);
    entries_.push_back({deviceId, hash.toLatin1().toLower(), businessId});
}

void LanClientRegistry::remove(const QString& deviceId) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.deviceId == deviceId; }),
                   entries_.end());
    sightings_.remove(deviceId);
}

void LanClientRegistry::clear() {
    entries_.clear();
    sightings_.clear();
}

std::optional<LanClientRegistry::Client> LanClientRegistry::authenticate(const QByteArray& token) const {
    if (token.isEmpty()) return std::nullopt;
    const QByteArray presented = QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex();
    const Entry* found = nullptr;
    for (const auto& e : entries_) {
        // Also keeps the index below within both hashes.
        if (e.hash.size() != presented.size()) continue;
        unsigned diff = 0;
        for (qsizetype i = 0; i < presented.size(); ++i) diff |= unsigned(uchar(presented[i]) ^ uchar(e.hash[i]));
        if (diff == 0 && !found) found = &e;
    }
    if (!found) return std::nullopt;
    return Client{found->deviceId, found->businessId};
}

int LanClientRegistry::countFor(int64_t businessId) const {
    return int(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.businessId == businessId; }));
}

bool LanClientRegistry::shouldRecord(const QString& deviceId, const QString& address) {
    const QDateTime now = clock_ ? clock_() : QDateTime::currentDateTimeUtc();
    auto it = sightings_.find(deviceId);
    // A refused sighting does not move the stored time: written at second 0, refused at 29,
    // written again at 30.
    if (it != sightings_.end() && it->address == address && it->at.secsTo(now) < kRecordEverySeconds) return false;
    sightings_.insert(deviceId, {address, now});
    return true;
}

}  // namespace app
