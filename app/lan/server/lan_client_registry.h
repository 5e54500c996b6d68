#pragma once
// The tills paired with this serving till: each known by the SHA-256 hash of
// its access token and the business the token was issued for (the token
// itself is never kept). Loaded from connected_clients at start; a request's
// sighting is written at most every 30 seconds per till.

#include <QDateTime>
#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace app {

class DatabaseHelper;

class LanClientRegistry {
public:
    static constexpr int kRecordEverySeconds = 30;

    struct Client {
        QString deviceId;
        int64_t businessId = 0;
    };

    // A new random token (43 characters, URL-safe base64 of 32 bytes).
    static QString newToken();
    // Lower-case hexadecimal SHA-256 of the token's UTF-8 bytes.
    static QString tokenHash(const QString& token);

    // Reads the paired tills; false with the reason on a database failure.
    bool load(DatabaseHelper& db, QString* error);
    void add(const QString& deviceId, const QString& tokenHash, int64_t businessId);
    void remove(const QString& deviceId);
    void clear();

    // The till the token belongs to. Every known hash is compared, in
    // constant time each, whatever matches.
    std::optional<Client> authenticate(const QByteArray& token) const;
    // Paired tills of the business.
    int countFor(int64_t businessId) const;

    // true when the till's sighting should be written now (first sighting,
    // new address, or 30 seconds since the last write); notes it.
    bool shouldRecord(const QString& deviceId, const QString& address);

    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

private:
    struct Entry {
        QString deviceId;
        QByteArray hash;  // hex text
        int64_t businessId = 0;
    };
    struct Sighting {
        QString address;
        QDateTime at;
    };
    std::vector<Entry> entries_;
    QHash<QString, Sighting> sightings_;
    std::function<QDateTime()> clock_;
};

}  // namespace app
