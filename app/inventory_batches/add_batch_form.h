#pragma once
// What the add-stock form checks and sends: the four checks in their order
// and the cost price's, the date pickers' ranges and the create body.

#include "services_and_utils/amount_input.h"
#include "suppliers/supplier_model.h"

#include <nlohmann/json_fwd.hpp>

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

struct DateRange {
    QDate initial, first, last;
};

class AddBatchForm {
public:
    QString batchNumber, quantity, costPrice, notes;
    std::optional<QDate> manufactureDate;
    std::optional<QDate> expiryDate;
    std::optional<SupplierModel> supplier;
    QString currencyCode;  // the cost price's currency, for its decimals

    // A quantity more than 0, up to three decimals.
    static AmountRules quantityRules();
    // An optional cost of one unit in `currencyCode`.
    static AmountRules costRules(const QString& currencyCode);

    // The message of the first failed check, nullopt when all pass.
    std::optional<QString> firstError() const;
    nlohmann::ordered_json body(std::optional<int64_t> businessPriceId) const;
    DateRange manufactureRange(const QDate& today) const;
    DateRange expiryRange(const QDate& today) const;
    // "2025-06-30T00:00:00.000": local midnight without a zone.
    static QString dayText(const QDate& day);
};

}  // namespace app
