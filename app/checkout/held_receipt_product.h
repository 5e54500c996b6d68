#pragma once
// One parked line of a held receipt: the listing, how many and at which unit
// price it was parked, with the pack and batch choice of checkout.

#include <nlohmann/json.hpp>

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class BusinessPrice;

class HeldReceiptProduct {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> heldReceiptId;
    std::optional<int64_t> businessPriceId;
    std::shared_ptr<const BusinessPrice> businessPrice;  // when embedded
    std::optional<double> quantity;
    std::optional<double> price;
    std::optional<int64_t> bundleId;  // parked from checkout with a pack
    std::optional<nlohmann::ordered_json> batches;  // a list, when one was sent
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;

    static HeldReceiptProduct fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;
    // The quantity cut to a whole number, 1 when absent (or below 1).
    int wholeQuantity() const;
};

}  // namespace app
