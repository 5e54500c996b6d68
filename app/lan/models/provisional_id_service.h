#pragma once
// Identifiers the serving till gives to the orders and held receipts it
// makes before the back end knows them: "<uuid v4>_<epoch ms>_<business
// id>_<entity type>". Told apart from a back-end id (an integer) by form.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace app {

struct ProvisionalIdComponents {
    QString uuid;
    int64_t timestamp = 0;
    int64_t businessId = 0;
    QString entityType;

    QDateTime createdAt() const { return QDateTime::fromMSecsSinceEpoch(timestamp); }
    bool operator==(const ProvisionalIdComponents& o) const {
        return uuid == o.uuid && timestamp == o.timestamp && businessId == o.businessId && entityType == o.entityType;
    }
    QString toString() const;
};

size_t qHash(const ProvisionalIdComponents& c, size_t seed = 0);

class ProvisionalIdService {
public:
    static QString generate(int64_t businessId, const QString& entityType);
    static bool isProvisional(const std::optional<QString>& text);
    static std::optional<ProvisionalIdComponents> parse(const QString& text);

    // Tests: the clock that stamps new identifiers (nullptr resets).
    static void setClock(std::function<QDateTime()> clock);
};

}  // namespace app
