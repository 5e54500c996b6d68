#pragma once
// One received lot of a batch-tracked listing, with its two expiry tests.
// Dates keep the zone of their text (UTC for "Z" or an offset, local
// otherwise); the calendar fields shown are the ones held.

#include "suppliers/supplier_model.h"

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace app {

class InventoryBatchModel {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> businessPriceId;
    std::optional<QString> batchNumber;
    std::optional<double> quantity;
    std::optional<double> quantityRemaining;
    std::optional<QDateTime> expiryDate;
    std::optional<QDateTime> manufactureDate;
    std::optional<int64_t> supplierId;
    std::optional<double> costPrice;
    std::optional<QString> notes;
    std::shared_ptr<const SupplierModel> supplier;

    static std::optional<InventoryBatchModel> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    nlohmann::ordered_json toJson() const;
    QString toString() const;

    bool isExpired() const { return isExpired(now()); }
    bool isNearExpiry() const { return isNearExpiry(now()); }
    // Whole days from now to the expiry, cut toward zero; 0 without one.
    int64_t daysToExpiry() const { return daysToExpiry(now()); }
    // The same at a given moment: a report reads the clock once for all.
    bool isExpired(const QDateTime& at) const;
    bool isNearExpiry(const QDateTime& at) const;
    int64_t daysToExpiry(const QDateTime& at) const;
    bool isOutOfStock() const { return quantityRemaining.value_or(0) <= 0; }

    // "Now" of the expiry tests; tests fix it. Empty: the local clock.
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock);
    static QDateTime now();

    // "5/3/2025": day/month/year of the date as held, no leading zeros.
    // Whole calendar days from `at`'s day to `expiry`'s day, in local time
    // (negative once it has passed): every count of days to an expiry.
    static int64_t calendarDaysTo(const QDateTime& expiry, const QDateTime& at);
    static QString dayMonthYear(const QDateTime& date);
    static QString dayMonthYear(const QDate& date);
};

}  // namespace app
