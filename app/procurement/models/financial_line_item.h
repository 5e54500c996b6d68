#pragma once
// One line of a priced sales document (quotation to credit note): a product
// line, a section header or a free note, in the order the document shows them.
// A purchase-order line is the same line with what has been received so far.

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class FinancialLineItem {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> businessPriceId;
    std::optional<QString> productName;
    std::optional<QString> description;
    std::optional<double> quantity;
    std::optional<QString> unit;
    std::optional<double> unitPrice;
    std::optional<QString> discountType;
    std::optional<double> discountValue;
    std::optional<double> taxRate;  // percent
    std::optional<double> lineTotal;
    std::optional<int64_t> sortOrder;
    bool isSection = false;
    bool isNote = false;

    // nullopt (with the reason) when a text key holds another kind.
    static std::optional<FinancialLineItem> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // The settable keys when set, then "sort_order", "is_section" and
    // "is_note" always; never "id", "tax_amount" or "line_total".
    nlohmann::ordered_json toJson() const;
};

class PurchaseOrderItem : public FinancialLineItem {
public:
    std::optional<double> qtyReceived;  // read, never sent back

    static std::optional<PurchaseOrderItem> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
};

}  // namespace app
