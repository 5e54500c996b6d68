/*
 * Reads the back end's JSON into alerts and summary counts, and holds the small formatting and
 * colour rules that go with them. Numbers are read through a text form, so 12 and "12" mean the
 * same. A value that can't be read becomes an empty optional, or 0 for a count, so one odd field
 * does not cost the rest of the alert.
 */
#include "inventory_alerts/inventory_alert.h"

#include "images/image_services.h"
#include "services_and_utils/support/date_service.h"
#include "services_and_utils/support/lenient_json.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace app {

namespace inventory_alert_cpp {
using Json = nlohmann::ordered_json;

// Booleans, objects, arrays and null give an empty text, which the number readers then refuse.
// Fractions keep their JSON form, so 3.0 becomes "3.0".
QString scalarText(const Json& v) {
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    if (v.is_number_integer()) return QString::number(v.get<int64_t>());
    if (v.is_number()) return QString::fromStdString(v.dump());
    return QString();
}

// Takes 12 and " 12 " alike, but not 12.0: its text has a decimal point, which toLongLong()
// refuses, so the result is empty.
std::optional<int64_t> integer(const Json& o, const char* key) {
    const Json& v = lenient::at(o, key);
    if (v.is_null()) return std::nullopt;
    bool ok = false;
    const qlonglong n = scalarText(v).trimmed().toLongLong(&ok);
    return ok ? std::optional<int64_t>(n) : std::nullopt;
}

std::optional<double> decimal(const Json& o, const char* key) {
    const Json& v = lenient::at(o, key);
    if (v.is_null()) return std::nullopt;
    bool ok = false;
    const double d = scalarText(v).trimmed().toDouble(&ok);
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

// Text keys take only text: another kind reads as none.
std::optional<QString> text(const Json& o, const char* key) {
    const Json& v = lenient::at(o, key);
    if (!v.is_string()) return std::nullopt;
    return QString::fromStdString(v.get<std::string>());
}
}  // namespace inventory_alert_cpp

using namespace inventory_alert_cpp;

// The comparison is case-sensitive: "Expired" with a capital falls through to low stock.
InventoryAlertType InventoryAlert::typeFromWire(const QString& t) {
    if (t == QLatin1String("expiring_soon")) return InventoryAlertType::expiringSoon;
    if (t == QLatin1String("expired")) return InventoryAlertType::expired;
    return InventoryAlertType::lowStock;
}

InventoryAlert InventoryAlert::fromJson(const Json& j) {
    InventoryAlert a;
    a.id = integer(j, "id");
    a.productId = integer(j, "product_id");
    a.productName = text(j, "product_name");
    if (auto p = text(j, "photo")) a.photo = ImageServices::getImageStorageLink(*p);
    a.currentQuantity = decimal(j, "current_quantity");
    a.reorderLevel = decimal(j, "reorder_level");
    if (const Json& e = lenient::at(j, "expiry_date"); !e.is_null()) a.expiryDate = DateService::calendarDay(scalarText(e));
    a.daysUntilExpiry = integer(j, "days_until_expiry");
    a.batchNumber = text(j, "batch_number");
    const Json& type = lenient::at(j, "alert_type");
    // A missing type is read as low stock by name; an object or array gives an empty text and ends
    // up there too, through the fallback of typeFromWire().
    a.alertType = typeFromWire(type.is_null() ? QStringLiteral("low_stock") : scalarText(type));
    a.unitName = text(j, "unit_name");
    (void)integer(j, "business_price_id");  // read, kept nowhere
    return a;
}

QString InventoryAlert::formattedExpiryDate() const {
    // A date that was given but is not valid is treated like no date at all.
    if (!expiryDate || !expiryDate->isValid()) return QString();
    const QDate d = expiryDate->date();
    return QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year());
}

QString InventoryAlert::wholeNumber(const std::optional<double>& value) {
    if (!value) return QStringLiteral("0");
    return QString::number(static_cast<qlonglong>(std::round(*value)));
}

QColor InventoryAlert::colourOf(InventoryAlertType type) {
    switch (type) {
    case InventoryAlertType::expired: return QColor::fromRgba(0xFFD32F2F);
    case InventoryAlertType::expiringSoon: return QColor::fromRgba(0xFFF57C00);
    // Low stock leaves the switch and shares the return below, so the function has a colour for a
    // value outside the enum as well.
    case InventoryAlertType::lowStock: break;
    }
    return QColor::fromRgba(0xFFFF9800);
}

InventoryAlertCounts InventoryAlertCounts::fromJson(const Json& summary) {
    InventoryAlertCounts c;
    // Reads like integer() above but gives 0 where that gives none, so total() can add the counts
    // without a check.
    auto count = [&](const char* key) -> int64_t {
        const Json& v = lenient::at(summary, key);
        if (v.is_null()) return 0;
        bool ok = false;
        const qlonglong n = scalarText(v).trimmed().toLongLong(&ok);
        return ok ? n : 0;
    };
    c.lowStock = count("low_stock_count");
    c.expiringSoon = count("expiring_soon_count");
    return c;
}

}  // namespace app
