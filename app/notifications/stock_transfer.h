#pragma once
// The least a stock transfer needs to be shown on a notification's card: its
// reference, sender, recipient, status and product lines. The transfer's own
// screens read the whole record from the JSON kept here.

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class StockTransfer {
public:
    using Json = nlohmann::ordered_json;

    std::optional<int64_t> id;
    std::optional<QString> referenceNumber;
    std::optional<QString> senderName;
    std::optional<QString> recipientName;
    std::optional<QString> status;
    // Number of "stock_transfer_products"; none when the list is absent.
    std::optional<int> productCount;
    // The object as the server sent it, for the transfer's own page.
    std::shared_ptr<const Json> raw;

    // nullopt (with the reason) when a text field holds another kind or the
    // product lines are no list.
    static std::optional<StockTransfer> fromJson(const Json& json, QString* error = nullptr);

    // "Draft", "Pending", "Approved", "Rejected", "Cancelled"; any other
    // status unchanged, "" when missing.
    QString statusLabel() const;
    // ARGB: draft grey, pending orange, approved green, rejected red,
    // cancelled a darker grey, anything else grey.
    unsigned statusColor() const;
};

}  // namespace app
