/*
 * Reads a stock transfer out of a JSON object and turns its status into a label and a colour. The
 * fields go through one RecordReader whose error state is checked once, after the last field.
 */
#include "notifications/stock_transfer.h"

#include "services_and_utils/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

std::optional<StockTransfer> StockTransfer::fromJson(const Json& json, QString* error) {
    auto failed = [error](const QString& why) -> std::optional<StockTransfer> {
        if (error) *error = QStringLiteral("Failed to create StockTransfer from JSON: ") + why;
        return std::nullopt;
    };
    if (!json.is_object()) return failed(QStringLiteral("not an object"));
    RecordReader r(json);
    StockTransfer t;
    t.id = r.whole("id");
    t.referenceNumber = r.text("reference_number");
    t.senderName = r.text("sender_name");
    t.recipientName = r.text("recipient_name");
    t.status = r.text("status");
    // Without a list productCount stays empty, while an empty list gives 0.
    if (const Json* lines = r.list("stock_transfer_products")) t.productCount = int(lines->size());
    if (!r.ok()) return failed(r.error());
    // A shared const copy, so it outlives the caller's json and copies of the transfer share it.
    t.raw = std::make_shared<const Json>(json);
    return t;
}

QString StockTransfer::statusLabel() const {
    const QString s = status.value_or(QString());
    if (s == QLatin1String("draft")) return QStringLiteral("Draft");
    if (s == QLatin1String("pending")) return QStringLiteral("Pending");
    if (s == QLatin1String("approved")) return QStringLiteral("Approved");
    if (s == QLatin1String("rejected")) return QStringLiteral("Rejected");
    if (s == QLatin1String("cancelled")) return QStringLiteral("Cancelled");
    return s;
}

unsigned StockTransfer::statusColor() const {
    const QString s = status.value_or(QString());
    // "draft" and a missing status have no line here and end in the last grey.
    if (s == QLatin1String("pending")) return 0xFFFF9800;
    if (s == QLatin1String("approved")) return 0xFF4CAF50;
    if (s == QLatin1String("rejected")) return 0xFFF44336;
    if (s == QLatin1String("cancelled")) return 0xFF616161;
    return 0xFF9E9E9E;
}

}  // namespace app
