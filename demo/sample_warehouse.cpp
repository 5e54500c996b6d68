// The sample shop's warehouse (six items, one with a picture, each with its
// history) and its inventory alerts (the shop's two lowest listings, and the
// batches that expire within two weeks or have expired), for the warehouse
// screens and the manager home's alerts card.

#include "sample_backend.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>

namespace demo {

namespace {

using Json = SampleBackend::Json;
using testsupport::CannedResponse;

constexpr int kWarehouseBusiness = 1;
// Listings at or under this many count as low on stock.
constexpr double kReorderLevel = 30;

// One instance is shared by the warehouse handlers below. Both counters only go up, so an id freed
// by a delete is not given out again.
struct WarehouseState {
    QList<Json> items;
    QList<Json> updates;  // newest last
    int nextItem = 1;
    int nextUpdate = 1;
};

// UTC time in ISO form, shifted by whole days and then back by hours: stamp(-2, 3) is 51 hours
// before now.
std::string stamp(int daysFromNow, int hours = 0) {
    return QDateTime::currentDateTimeUtc().addDays(daysFromNow).addSecs(-3600 * hours).toString(Qt::ISODate).toStdString();
}

CannedResponse said(const char* text, int status) { return CannedResponse::json({{"message", text}}, status); }

// Reads an amount sent either as a JSON number or as text, so 12.5 and "12.5" give the same
// result. Text is read with a decimal point whatever the system locale, so "12,5" gives nothing,
// as do null, a missing value and empty text. Callers can therefore tell "no amount" from a real
// 0.
std::optional<double> number(const Json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) {
        bool ok = false;
        const double d = QString::fromStdString(v.get<std::string>()).toDouble(&ok);
        if (ok) return d;
    }
    return std::nullopt;
}

// Reads an id or a count sent as an integer or as text. A missing key, a fraction such as 3.0 or
// unreadable text comes back as 0. Seeded and created ids start at 1, so 0 matches no item.
int64_t whole(const Json& body, const char* key) {
    const Json& v = body.contains(key) ? body[key] : Json();
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_string()) return QString::fromStdString(v.get<std::string>()).toLongLong();
    return 0;
}

QByteArray sugarPicture() {
    QImage image(256, 256, QImage::Format_RGB32);
    // A new QImage starts with undefined pixels, so the fill has to come before the drawing.
    image.fill(QColor(0xF5, 0xE6, 0xC8));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x8D, 0x6E, 0x63));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRect(64, 40, 128, 176), 18, 18);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRect(80, 96, 96, 60), 8, 8);
    p.setPen(QColor(0x5D, 0x40, 0x37));
    QFont f = p.font();
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    // Drawing text needs a running QGuiApplication, and the picture is made while the routes are
    // added, so the application object must exist by then.
    p.drawText(QRect(80, 96, 96, 60), Qt::AlignCenter, QStringLiteral("SUGAR"));
    // Painting ends before the image is read for the PNG.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Cuts one page out of a full list and adds the counts a pager needs. With 6 entries, per_page 4
// and page 2, the loop takes indexes 4 and 5, and last_page is (6 + 3) / 4 = 2. A page past the
// end gives empty data with the true total.
Json page(const QList<Json>& all, const Json& body) {
    // Zero, negative or unreadable sizes become 1, which also keeps the division for the last page
    // away from zero.
    const int per = std::max<int64_t>(1, body.contains("per_page") ? whole(body, "per_page") : 15);
    const int at = std::max<int64_t>(1, body.contains("page") ? whole(body, "page") : 1);
    Json data = Json::array();
    for (int i = (at - 1) * per; i < all.size() && i < at * per; ++i) data.push_back(all[i]);
    // Rounds up, and an empty list still reports one page.
    const int last = std::max(1, int((all.size() + per - 1) / per));
    return {{"data", data}, {"meta", {{"current_page", at}, {"per_page", per}, {"total", all.size()}, {"last_page", last}}}};
}

}  // namespace

void SampleBackend::addWarehouseRoutes() {
    // The handlers outlive this call. Each one that needs the state holds its own shared pointer
    // to it, so they all work on the same lists.
    auto state = std::make_shared<WarehouseState>();
    struct Seed {
        const char* name;
        double quantity;
        const char* unit;
        const char* description;
        bool picture;
    };
    // The rows cover the cases a screen has to draw: stock below zero, none at all, fractions, and
    // a missing unit or description. A nullptr here becomes a JSON null in the item.
    const Seed seeds[] = {
        {"Carrier bags", -2, "pcs", "Counted short at the last delivery", false},
        {"Printer rolls", 0, nullptr, "Till receipt rolls, 80 mm", false},
        {"Cleaning cloths", 4, "pcs", nullptr, false},
        {"Sugar for the café", 9.5, "Kg", "Brown sugar for the tea corner", true},
        {"Mop", 25, "pcs", nullptr, false},
        {"Ink", 12.5, "l", "Price-gun ink", false},
    };
    for (const Seed& s : seeds) {
        const int id = state->nextItem++;
        // The photo is a path relative to /storage/, so it has to agree with the picture route
        // registered below.
        state->items.push_back({{"id", id},
                                {"business_id", kWarehouseBusiness},
                                {"name", s.name},
                                {"quantity", s.quantity},
                                {"photo", s.picture ? Json("warehouse_items/sugar.png") : Json()},
                                {"provided_photo", nullptr},
                                {"description", s.description ? Json(s.description) : Json()},
                                {"unit", s.unit ? Json(s.unit) : Json()},
                                {"created_at", stamp(-40)},
                                {"updated_at", stamp(-2)}});
        // Its history: one delivery, then what was used since.
        const double used = s.quantity < 0 ? 12 - s.quantity : 3;
        state->updates.push_back({{"id", state->nextUpdate++}, {"warehouse_item_id", id}, {"type", "increment"},
                                  {"quantity", s.quantity + used}, {"notes", "Opening stock"}, {"created_at", stamp(-40)},
                                  {"creator", {{"id", 1}, {"name", "Sam Owner"}}}});
        state->updates.push_back({{"id", state->nextUpdate++}, {"warehouse_item_id", id}, {"type", "decrement"},
                                  {"quantity", used}, {"notes", nullptr}, {"created_at", stamp(-2, 3)},
                                  {"creator", {{"id", 1}, {"name", "Sam Owner"}}}});
    }
    // Drawn once here; the handler keeps its own copy of the bytes and answers each request from
    // it.
    const QByteArray sugar = sugarPicture();
    rest_.on("GET", "/storage/warehouse_items/sugar.png", [sugar](const Request&) {
        return CannedResponse::raw(sugar, 200, "image/png");
    });

    // Accepts the business id as 1 or "1". A body without one reads as 0 and so does not match.
    auto ours = [](const Request& r) { return whole(r.json, "business_id") == kWarehouseBusiness; };
    onSignedIn("POST", "warehouse_items/list", [state, ours](const Account&, const Request& r) -> CannedResponse {
        // Another business sees an empty warehouse here, while the handlers that change something
        // answer 422.
        if (!ours(r)) return CannedResponse::json(page({}, r.json));
        return CannedResponse::json(page(state->items, r.json));
    });
    // A key the body leaves out keeps what the item holds.
    auto fill = [](Json& item, const Json& body) {
        for (const char* k : {"name", "unit", "description", "provided_photo"})
            if (body.contains(k)) item[k] = body[k];
        item["updated_at"] = stamp(0);
    };
    onSignedIn("POST", "warehouse_items/create", [this, state, ours, fill](const Account& a, const Request& r) -> CannedResponse {
        if (!ours(r)) return said("The warehouse is kept for Sample Shop only", 422);
        // The type is tested first because reading a number or null as a string would throw. A
        // missing name falls back to empty text and is caught by the second test.
        if (!r.json.value("name", Json("")).is_string() || r.json.value("name", std::string()).empty())
            return said("The name field is required.", 422);
        // Starts with every key present, so the answer has the same shape however little the body
        // sends.
        Json item{{"id", state->nextItem++}, {"business_id", kWarehouseBusiness}, {"name", ""}, {"quantity", 0},
                  {"photo", nullptr}, {"provided_photo", nullptr}, {"description", nullptr}, {"unit", nullptr},
                  {"created_at", stamp(0)}, {"updated_at", stamp(0)}};
        fill(item, r.json);
        // An opening amount is optional. Without a positive one the item stays at 0 and gets no
        // history entry; with one, the quantity and its matching increment are stored together.
        if (auto q = number(r.json.value("initial_quantity", Json())); q && *q > 0) {
            item["quantity"] = *q;
            state->updates.push_back({{"id", state->nextUpdate++}, {"warehouse_item_id", item["id"]}, {"type", "increment"},
                                      {"quantity", *q}, {"notes", "Initial quantity"}, {"created_at", stamp(0)},
                                      {"creator", {{"id", a.id}, {"name", a.name.toStdString()}}}});
        }
        // New items go to the front, so the list shows them before the seeded ones. The lookups
        // below go by id and do not depend on this order.
        state->items.push_front(item);
        scheduleSave();
        return CannedResponse::json({{"message", "Item created"}, {"data", item}}, 201);
    });
    onSignedIn("POST", "warehouse_items/update", [state, ours, fill](const Account&, const Request& r) -> CannedResponse {
        if (!ours(r)) return said("The warehouse is kept for Sample Shop only", 422);
        // The loop variable is a reference, so the change lands in the stored item and not in a
        // copy.
        for (Json& item : state->items)
            if (item["id"].get<int64_t>() == whole(r.json, "id")) {
                fill(item, r.json);
                return CannedResponse::json({{"message", "Item updated"}, {"data", item}});
            }
        return said("Item not found", 404);
    });
    onSignedIn("POST", "warehouse_items/delete", [state, ours](const Account&, const Request& r) -> CannedResponse {
        if (!ours(r)) return said("The warehouse is kept for Sample Shop only", 422);
        for (int i = 0; i < state->items.size(); ++i)
            if (state->items[i]["id"].get<int64_t>() == whole(r.json, "id")) {
                // Only the item goes. Its history entries stay in the updates list, and since ids
                // are not reused, a later item cannot pick them up. Returning at once also means
                // the shifted indexes are never walked.
                state->items.removeAt(i);
                return said("Deleted", 200);
            }
        return said("Item not found", 404);
    });
    // Books a delivery or a use: checks the amount, finds the item, changes its quantity and
    // appends the history entry. Its own refusals carry their text under "error", while those made
    // with said() use "message".
    onSignedIn("POST", "storage_updates/create", [state, ours](const Account& a, const Request& r) -> CannedResponse {
        if (!ours(r)) return said("The warehouse is kept for Sample Shop only", 422);
        const auto q = number(r.json.value("quantity", Json()));
        // The amount is always positive; the direction comes from the type alone. A missing or
        // unreadable amount is refused the same way as 0.
        if (!q || *q <= 0) return CannedResponse::json({{"error", "The quantity must be greater than 0"}}, 422);
        const std::string type = r.json.value("type", std::string("increment"));
        for (Json& item : state->items)
            if (item["id"].get<int64_t>() == whole(r.json, "warehouse_item_id")) {
                const double held = item["quantity"].get<double>();
                // Taking exactly what is held is allowed and leaves 0. An item already below zero
                // refuses every decrement, but an increment of 5 on -2 brings it to 3.
                if (type == "decrement" && *q > held)
                    return CannedResponse::json({{"error", "Cannot remove more than available"}}, 422);
                const double now = type == "decrement" ? held - *q : held + *q;
                item["quantity"] = now;
                item["updated_at"] = stamp(0);
                // One object serves both the history and the answer, so the client sees exactly
                // the entry that was stored.
                Json u{{"id", state->nextUpdate++}, {"warehouse_item_id", item["id"]}, {"type", type}, {"quantity", *q},
                       {"notes", r.json.value("notes", Json())}, {"created_at", stamp(0)},
                       {"creator", {{"id", a.id}, {"name", a.name.toStdString()}}}};
                state->updates.push_back(u);
                return CannedResponse::json({{"message", "Stock updated"}, {"data", u}, {"new_quantity", now}}, 201);
            }
        return CannedResponse::json({{"error", "Item not found"}}, 404);
    });
    onSignedIn("POST", "storage_updates/list", [state, ours](const Account&, const Request& r) -> CannedResponse {
        QList<Json> mine;
        // Walks the history backwards because entries are appended, so the item's newest entry
        // comes first. For another business the list stays empty and an empty page is returned.
        if (ours(r))
            for (auto it = state->updates.crbegin(); it != state->updates.crend(); ++it)
                if ((*it)["warehouse_item_id"].get<int64_t>() == whole(r.json, "warehouse_item_id")) mine.push_back(*it);
        return CannedResponse::json(page(mine, r.json));
    });

    // ---- inventory alerts, from the shop's listings and batches ----
    auto alerts = [this](const QString& filter) {
        QList<Json> out;
        const QDate today = QDate::currentDate();
        if (filter != QLatin1String("expiring_soon"))
            for (int i = 0; i < int(items_.size()); ++i) {
                const Item& it = items_[i];
                if (it.deleted || !it.trackInventory || it.stock > kReorderLevel) continue;
                // The ids are made from the listing's index: index 4 gives alert 504, price 304
                // and product 204. The batch half below relies on the same 300 offset.
                out.push_back({{"id", 500 + i}, {"business_price_id", 300 + i}, {"product_id", 200 + i},
                               {"product_name", it.name}, {"photo", nullptr}, {"current_quantity", it.stock},
                               {"reorder_level", kReorderLevel}, {"alert_type", "low_stock"}, {"unit_name", it.unit}});
            }
        if (filter != QLatin1String("low_stock"))
            for (const Json& b : batches_) {
                const QDate expiry = sampleCalendarDate(b, "expiry_date");
                if (!expiry.isValid()) continue;
                // Negative once the date has passed. An expiry 14 days ahead is still listed and
                // 15 is not; today counts as 0 and is still "expiring_soon", while yesterday is -1
                // and "expired".
                const int days = int(today.daysTo(expiry));
                if (days > 14) continue;
                // Turns the price id back into a listing index, so 304 becomes 4. A batch without
                // a price id reads as 0, gives -300 and is skipped by the range check.
                const int index = int(whole(b, "business_price_id")) - 300;
                if (index < 0 || index >= int(items_.size())) continue;
                out.push_back({{"id", 700 + whole(b, "id")}, {"business_price_id", 300 + index}, {"product_id", 200 + index},
                               {"product_name", items_[index].name}, {"photo", nullptr},
                               {"current_quantity", b.value("quantity_remaining", Json(0))},
                               {"expiry_date", expiry.toString(Qt::ISODate).toStdString()}, {"days_until_expiry", days},
                               {"batch_number", b.value("batch_number", Json())},
                               {"alert_type", days < 0 ? "expired" : "expiring_soon"}, {"unit_name", items_[index].unit}});
            }
        return out;
    };
    onSignedIn("GET", "manager_stats/inventory_alerts_summary", [alerts](const Account&, const Request& r) -> CannedResponse {
        // A GET carries its business id in the query string, so the body check used by the other
        // handlers does not apply.
        if (r.query.queryItemValue("business_id").toInt() != kWarehouseBusiness)
            return CannedResponse::json({{"low_stock_count", 0}, {"expiring_soon_count", 0}});
        // Counts come from the same function as the list, so the card and the list agree. The
        // expiring count includes batches that have already expired.
        return CannedResponse::json({{"low_stock_count", alerts(QStringLiteral("low_stock")).size()},
                                     {"expiring_soon_count", alerts(QStringLiteral("expiring_soon")).size()}});
    });
    onSignedIn("POST", "inventory_alerts/list", [alerts, ours](const Account&, const Request& r) -> CannedResponse {
        if (!ours(r)) return CannedResponse::json(page({}, r.json));
        // A body without a filter gets the low stock alerts.
        return CannedResponse::json(page(alerts(QString::fromStdString(r.json.value("filter", std::string("low_stock")))), r.json));
    });
}

}  // namespace demo
