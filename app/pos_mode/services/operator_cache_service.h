#pragma once
// The till operators this computer keeps for a business in its local table
// pos_operators: the only access to them. Holds no state of its own; every
// database failure comes back as the result's error.

#include "offline/database/db_result.h"
#include "pos_mode/models/pos_operator.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace app {

class OperatorCacheService {
public:
    static OperatorCacheService& instance();

    // Active operators of the business, by name.
    DbResult<QList<PosOperator>> getOperators(int64_t businessId) const;
    // Active or not, by name; operators deleted here are left out.
    DbResult<QList<PosOperator>> getAllOperators(int64_t businessId) const;
    // Active or not, never reached the back end, by name.
    DbResult<QList<PosOperator>> getPendingSyncOperators(int64_t businessId) const;
    // Deleted here while the back end did not confirm it.
    DbResult<QList<PosOperator>> getDeletedOperators(int64_t businessId) const;
    // Active operators of the business; 0 when the table cannot be read.
    static int getOperatorCount(int64_t businessId);
    DbResult<std::optional<PosOperator>> getOperator(int64_t localId) const;
    // Exactly that name (case and spaces count), active only.
    DbResult<std::optional<PosOperator>> findOperatorByName(int64_t businessId, const QString& name) const;
    DbResult<bool> isNameTaken(int64_t businessId, const QString& name,
                               std::optional<int64_t> excludeId = std::nullopt) const;

    struct NewOperator {
        int64_t businessId = 0;
        QString operatorName;
        QStringList permissions;
        QString pin;
        QString roleSlug;
    };
    DbResult<PosOperator> createOperator(const NewOperator& values) const;

    struct Changes {
        std::optional<bool> isActive;
        std::optional<QString> operatorName;
        std::optional<QStringList> permissions;
        std::optional<QString> pin;
        std::optional<QString> roleSlug;
    };
    // The PIN hash covers the name, so a rename without the PIN is refused
    // (kRenameNeedsPin) and nothing is written.
    DbStatus updateOperator(int64_t localId, const Changes& changes) const;
    DbStatus deleteOperator(int64_t localId) const;
    DbStatus deactivateOperator(int64_t localId) const;

    static constexpr const char* kRenameNeedsPin = "Enter the PIN again to rename this operator";
};

}  // namespace app
