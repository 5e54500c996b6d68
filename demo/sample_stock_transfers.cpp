// The sample shop's stock transfers: a pending one from the Ntinda branch
// (a batch-tracked line with two batches and a plain line), a pending one
// the shop sent to the branch, an approved one
// from a supplier with photos and notes, and a rejected outgoing one; and
// what the stock-in flow reads: the shop's batches, its suppliers and its
// franchise branch. A receipt is recorded approved and adds to the stock.

#include "sample_backend.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QPainter>

#include <memory>

namespace demo {

namespace {

using Json = SampleBackend::Json;
using testsupport::CannedResponse;

constexpr int kShop = 1;
constexpr int kBranch = 2;

struct TransfersState {
    // The seeds are appended from the latest created_at to the earliest and quick_receive puts its
    // own in front; the list route relies on this order and does not sort.
    QList<Json> transfers;  // newest first
    // Starts above the seeded ids 55 to 58, so that find cannot meet one id twice.
    int nextId = 60;
    // Numbers transfer lines and received lots alike. The five seeded lines take 900 to 904, so
    // the first receipt starts at 905.
    int nextLine = 900;
};

// Gives the UTC time as ISO text, adding the hours to the days: when(-2, 3) is 48 - 3 = 45 hours
// ago. The first ten characters are the date alone, which the seeds cut out for expiry dates.
std::string when(int daysFromNow, int hours = 0) {
    return QDateTime::currentDateTimeUtc().addDays(daysFromNow).addSecs(3600 * hours).toString(Qt::ISODate).toStdString();
}

// Reads an id or a count sent as a number or as text: 12 and "12" both give 12. A missing key,
// null, a fraction or unreadable text gives 0, so a caller cannot tell a sent 0 from a missing
// value.
int64_t wholeOf(const Json& body, const char* key) {
    const Json& v = body.contains(key) ? body[key] : Json();
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_string()) return QString::fromStdString(v.get<std::string>()).toLongLong();
    return 0;
}

// Takes the value itself, so the caller must deal with a missing key first. Null and unreadable
// text count as 0.
double realOf(const Json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return QString::fromStdString(v.get<std::string>()).toDouble();
    return 0;
}

// Cuts one page, counted from 1, out of the filtered list. With 20 transfers and 16 a page, page 2
// takes indexes 16 to 19 and last_page is (20 + 15) / 16 = 2. A page past the end has empty data,
// and an empty list still reports one page.
Json page(const QList<Json>& all, const Json& body) {
    // A per_page that is 0, negative or unreadable becomes 1, which keeps the division for
    // last_page away from zero; only a missing key gives 16.
    const int per = std::max<int64_t>(1, body.contains("per_page") ? wholeOf(body, "per_page") : 16);
    const int at = std::max<int64_t>(1, body.contains("page") ? wholeOf(body, "page") : 1);
    Json data = Json::array();
    for (int i = (at - 1) * per; i < all.size() && i < at * per; ++i) data.push_back(all[i]);
    const int last = std::max(1, int((all.size() + per - 1) / per));
    return {{"data", data}, {"meta", {{"current_page", at}, {"per_page", per}, {"total", all.size()}, {"last_page", last}}}};
}

// A crate of bottles, drawn: the delivery's photos.
QByteArray deliveryPicture(const QColor& crate, const QString& label) {
    QImage image(240, 240, QImage::Format_RGB32);
    image.fill(QColor(0xEC, 0xEF, 0xF1));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(crate);
    p.drawRoundedRect(QRect(30, 90, 180, 110), 10, 10);
    p.setBrush(QColor(0x4F, 0xC3, 0xF7));
    for (int i = 0; i < 4; ++i) p.drawRoundedRect(QRect(44 + 42 * i, 40, 26, 60), 8, 8);
    // The shapes were drawn without a pen to have no outline; text needs one, or nothing would
    // show.
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(26);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(30, 90, 180, 110), Qt::AlignCenter, label);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file name to take the format from, so it is named here; it has to match the
    // image/png type the photo route answers with.
    image.save(&buffer, "PNG");
    return bytes;
}

CannedResponse failed(const char* text, int status) { return CannedResponse::json({{"error", text}}, status); }

}  // namespace

// Seeds four transfers, then registers the routes that share them. items_ must already hold at
// least six items, since the seeds read indexes 0, 1, 3 and 5 right here, while suppliers_ and
// batches_ are read only when a request comes in.
void SampleBackend::addStockTransferRoutes() {
    auto state = std::make_shared<TransfersState>();
    const Json owner = {{"id", 1}, {"name", "Sam Owner"}};
    const Json branchManager = {{"id", 8}, {"name", "Brian Okello"}};
    // Ids are built from the index into items_: item 3 is product 203 and business price 303. The
    // routes find the item again by subtracting 300, so the offsets must stay the same throughout
    // this function.
    auto product = [this](int index) {
        const Item& it = items_[index];
        return Json{{"id", 200 + index}, {"name", it.name}, {"barcode", it.barcode}, {"photos", Json::array()}};
    };
    // Captures by reference, so it may only be used while this function runs. Copied into a
    // handler, its references to state and product would dangle.
    auto line = [&](int index, double quantity, bool batches, const Json& lots) {
        Json l{{"id", state->nextLine++}, {"product_id", 200 + index}, {"quantity", quantity},
               {"unit_cost", items_[index].price * 0.7}, {"uses_batch_tracking", batches ? 1 : 0},
               {"sender_business_price_id", 300 + index}, {"recipient_business_price_id", 300 + index},
               {"product", product(index)}, {"stock_transfer_batches", lots}};
        return l;
    };
    // Pending, from the branch: two lots of water and a plain line of crisps.
    state->transfers << Json{{"id", 58}, {"reference_number", "ST-2026-0058"}, {"sender_type", "business"}, {"sender_id", kBranch},
                             {"recipient_type", "business"}, {"recipient_id", kShop}, {"status", "pending"},
                             {"notes", "Weekend top-up from Ntinda"}, {"photos", Json::array()},
                             {"submitted_at", when(0, -3)}, {"created_at", when(0, -3)},
                             {"sender_name", "Sample Shop Ntinda"}, {"recipient_name", "Sample Shop"}, {"products_count", 2},
                             {"created_by_user", branchManager},
                             {"stock_transfer_products",
                              Json::array({line(0, 30, true,
                                                Json::array({{{"id", 1}, {"quantity", 18}, {"batch_number", "LOT-100"},
                                                              {"expiry_date", when(10).substr(0, 10)}},
                                                             {{"id", 2}, {"quantity", 12}, {"batch_number", "LOT-101"},
                                                              {"expiry_date", when(180).substr(0, 10)}}})),
                                           line(3, 20, false, Json::array())})}};
    // Pending, sent by the shop to the branch yesterday: the shop may still cancel it.
    state->transfers << Json{{"id", 55}, {"reference_number", "ST-2026-0055"}, {"sender_type", "business"}, {"sender_id", kShop},
                             {"recipient_type", "business"}, {"recipient_id", kBranch}, {"status", "pending"},
                             {"notes", "Spare soap for the branch"}, {"photos", Json::array()},
                             {"submitted_at", when(-1)}, {"created_at", when(-1)},
                             {"sender_name", "Sample Shop"}, {"recipient_name", "Sample Shop Ntinda"}, {"products_count", 1},
                             {"created_by_user", owner},
                             {"stock_transfer_products", Json::array({line(5, 6, false, Json::array())})}};
    // Approved, from a supplier, with the delivery's photos.
    state->transfers << Json{{"id", 57}, {"reference_number", "ST-2026-0057"}, {"sender_type", "supplier"}, {"sender_id", 1},
                             {"recipient_type", "business"}, {"recipient_id", kShop}, {"status", "approved"},
                             {"notes", "Delivered by Ruth; two crates checked and counted."},
                             {"photos", Json::array({"stock_transfers/delivery_1.png", "stock_transfers/delivery_2.png"})},
                             {"submitted_at", when(-2, 2)}, {"created_at", when(-2, 2)}, {"actioned_at", when(-2, 3)},
                             {"sender_name", "Kampala Beverages Ltd"}, {"recipient_name", "Sample Shop"}, {"products_count", 1},
                             {"created_by_user", owner}, {"actioned_by_user", owner},
                             {"stock_transfer_products", Json::array({line(1, 48, false, Json::array())})}};
    // Rejected, sent by the shop to the branch.
    state->transfers << Json{{"id", 56}, {"reference_number", "ST-2026-0056"}, {"sender_type", "business"}, {"sender_id", kShop},
                             {"recipient_type", "business"}, {"recipient_id", kBranch}, {"status", "rejected"},
                             {"rejection_reason", "Soap cartons arrived crushed; please resend."}, {"photos", Json::array()},
                             {"submitted_at", when(-5, 1)}, {"created_at", when(-5, 1)}, {"actioned_at", when(-4)},
                             {"sender_name", "Sample Shop"}, {"recipient_name", "Sample Shop Ntinda"}, {"products_count", 1},
                             {"created_by_user", owner}, {"actioned_by_user", branchManager},
                             {"stock_transfer_products", Json::array({line(5, 12, false, Json::array())})}};

    // The names must match the photos of transfer 57, with /storage/ in front. Each picture is
    // drawn once here and its handler keeps a copy.
    for (int i = 1; i <= 2; ++i) {
        const QByteArray picture = deliveryPicture(i == 1 ? QColor(0xE5, 0x39, 0x35) : QColor(0x43, 0xA0, 0x47),
                                                   QStringLiteral("CRATE %1").arg(i));
        rest_.on("GET", QStringLiteral("/storage/stock_transfers/delivery_%1.png").arg(i),
                 [picture](const Request&) { return CannedResponse::raw(picture, 200, "image/png"); });
    }

    // Returns a pointer into the shared list so that decide can change the transfer in place. Use
    // it within one request and do not store it: quick_receive's push_front may move the elements.
    // Null means there is no such id; a missing id reads as 0, which no transfer has.
    auto find = [state](const Json& body) -> Json* {
        const int64_t id = wholeOf(body, "stock_transfer_id");
        for (Json& t : state->transfers)
            if (t["id"].get<int64_t>() == id) return &t;
        return nullptr;
    };
    // The list's own form of a transfer: no lines.
    auto summary = [](Json t) {
        // t is a copy, so dropping the lines leaves the stored transfer whole for details and
        // approve.
        t.erase("stock_transfer_products");
        return t;
    };

    onSignedIn("POST", "stock_transfers/list", [state, summary](const Account&, const Request& r) -> CannedResponse {
        const int64_t business = wholeOf(r.json, "business_id");
        const std::string status = r.json.value("status", std::string());
        const std::string direction = r.json.value("direction", std::string());
        // A product page asks for the transfers that carry its product.
        const int64_t product = r.json.contains("product_id") && !r.json["product_id"].is_null() ? wholeOf(r.json, "product_id") : 0;
        auto carries = [product](const Json& t) {
            if (!product) return true;
            for (const Json& l : t.value("stock_transfer_products", Json::array()))
                if (l.value("product_id", int64_t(0)) == product) return true;
            return false;
        };
        QList<Json> mine;
        for (const Json& t : state->transfers) {
            const bool in = t["recipient_id"].get<int64_t>() == business;
            // The type check matters because a supplier and the shop can share an id: without it,
            // transfer 57 from supplier 1 would also count as sent by shop 1.
            const bool out = t["sender_type"] == "business" && t["sender_id"].get<int64_t>() == business;
            if (!in && !out) continue;
            if (!status.empty() && t["status"] != status) continue;
            if (direction == "incoming" && !in) continue;
            if (direction == "outgoing" && !out) continue;
            // Has to look at the stored transfer, since summary removes the lines it searches.
            if (!carries(t)) continue;
            mine << summary(t);
        }
        // Paging comes after the filters, so total counts the matches and not all stored
        // transfers.
        return CannedResponse::json(page(mine, r.json));
    });
    onSignedIn("POST", "stock_transfers/details", [find](const Account&, const Request& r) -> CannedResponse {
        if (Json* t = find(r.json)) return CannedResponse::json(*t);
        return failed("Transfer not found", 404);
    });
    // Builds the handler for one change of status. from and to are kept as bare pointers, so pass
    // string literals, which live as long as the program. receiver limits the decision to
    // transfers that the shop receives.
    auto decide = [this, find](const char* from, const char* to, bool receiver) {
        return [this, find, from, to, receiver](const Account& a, const Request& r) -> CannedResponse {
            Json* t = find(r.json);
            if (!t) return failed("Transfer not found", 404);
            // Only a transfer still in the from status goes on, except that a draft may be
            // cancelled too. This also keeps a second approval from adding the stock twice: after
            // the first, the status is approved and the answer is 422.
            if ((*t)["status"] != from && !(std::string(to) == "cancelled" && (*t)["status"] == "draft"))
                return failed("This transfer can no longer be changed", 422);
            // Compares with the shop's fixed id, not with the account. Transfer 55 goes to the
            // branch, so approving it gives 403; transfer 56 is already rejected and gets 422
            // before this check.
            if (receiver && (*t)["recipient_id"].get<int64_t>() != kShop) return failed("Only the receiver can do this", 403);
            (*t)["status"] = to;
            (*t)["actioned_at"] = when(0);
            (*t)["actioned_by_user"] = Json{{"id", a.id}, {"name", a.name.toStdString()}};
            if (std::string(to) == "rejected") (*t)["rejection_reason"] = r.json.value("reason", std::string());
            if (std::string(to) == "approved")
                for (const Json& l : (*t)["stock_transfer_products"]) {
                    // Turns price 303 back into item 3. A line without a price id gives 0 - 300 =
                    // -300, which the range check skips. Approving transfer 58 adds 30 to item 0
                    // and 20 to item 3.
                    const int index = int(wholeOf(l, "recipient_business_price_id")) - 300;
                    if (index >= 0 && index < int(items_.size())) items_[index].stock += realOf(l["quantity"]);
                }
            return CannedResponse::json({{"message", "Done"}, {"data", *t}});
        };
    };
    onSignedIn("POST", "stock_transfers/approve", decide("pending", "approved", true));
    onSignedIn("POST", "stock_transfers/reject", decide("pending", "rejected", true));
    // Passes false, so the recipient is not checked; otherwise the shop could not cancel transfer
    // 55, which the branch receives.
    onSignedIn("POST", "stock_transfers/cancel", decide("pending", "cancelled", false));

    // Records goods as received in one step: it finds the sender's name, turns the products into
    // lines, adds their stock and stores the transfer as approved. The approve route refuses that
    // status, so the stock is not added again.
    onSignedIn("POST", "stock_transfers/quick_receive", [this, state, product](const Account& a, const Request& r) -> CannedResponse {
        const Json& products = r.json.contains("products") ? r.json["products"] : Json();
        if (!products.is_array() || products.empty()) return failed("Choose at least one product", 422);
        const std::string type = r.json.value("sender_type", std::string());
        const int64_t senderId = wholeOf(r.json, "sender_id");
        std::string sender;
        // sender stays empty unless type and id fit the branch or a listed supplier, and an empty
        // name is refused below. A business sender with the shop's own id is therefore unknown.
        if (type == "business" && senderId == kBranch) sender = "Sample Shop Ntinda";
        for (const Json& s : suppliers_)
            if (type == "supplier" && wholeOf(s, "id") == senderId) sender = s.value("name", std::string());
        if (sender.empty()) return failed("Unknown sender", 422);
        Json lines = Json::array();
        for (const Json& p : products) {
            const int index = int(wholeOf(p, "business_price_id")) - 300;
            if (index < 0 || index >= int(items_.size())) return failed("Unknown product", 422);
            // Starts from the product's own quantity and adds each lot to it: with no quantity and
            // lots of 18 and 12, the line and the stock get 30.
            double quantity = p.contains("quantity") ? realOf(p["quantity"]) : 0;
            Json lots = Json::array();
            if (p.contains("batches") && p["batches"].is_array())
                for (const Json& b : p["batches"]) {
                    quantity += realOf(b.value("quantity", Json(0)));
                    lots.push_back({{"id", state->nextLine++}, {"quantity", b.value("quantity", Json(0))},
                                    {"batch_number", b.value("batch_number", Json("LOT"))},
                                    {"expiry_date", b.value("expiry_date", Json())}});
                    // Only a lot sent with a batch number goes into batches_; one without it shows
                    // as LOT on the transfer and nowhere else. The full quantity starts as
                    // remaining, so available_batches can offer the batch at once.
                    if (b.contains("batch_number"))
                        batches_.push_back({{"id", ++nextBatchId_}, {"business_price_id", 300 + index},
                                            {"batch_number", b["batch_number"]}, {"quantity", b.value("quantity", Json(0))},
                                            {"quantity_remaining", b.value("quantity", Json(0))},
                                            {"expiry_date", b.value("expiry_date", Json())},
                                            {"manufacture_date", b.value("manufacture_date", Json())},
                                            {"cost_price", b.value("cost_price", Json())}, {"created_at", when(0)}});
                }
            items_[index].stock += quantity;
            lines.push_back({{"id", state->nextLine++}, {"product_id", 200 + index}, {"quantity", quantity},
                             {"uses_batch_tracking", !lots.empty()}, {"product", product(index)},
                             {"stock_transfer_batches", lots}});
        }
        // The first receipt gets id 60 and the reference ST-2026-0060.
        const int id = state->nextId++;
        Json t{{"id", id}, {"reference_number", "ST-2026-00" + std::to_string(id)}, {"sender_type", type}, {"sender_id", senderId},
               {"recipient_type", "business"}, {"recipient_id", wholeOf(r.json, "recipient_business_id")}, {"status", "approved"},
               {"notes", r.json.value("notes", Json())}, {"photos", Json::array()}, {"submitted_at", when(0)},
               {"created_at", when(0)}, {"actioned_at", when(0)}, {"sender_name", sender}, {"recipient_name", "Sample Shop"},
               {"products_count", lines.size()}, {"created_by_user", {{"id", a.id}, {"name", a.name.toStdString()}}},
               {"actioned_by_user", {{"id", a.id}, {"name", a.name.toStdString()}}}, {"stock_transfer_products", lines}};
        state->transfers.push_front(t);
        return CannedResponse::json(t, 201);
    });
    onSignedIn("POST", "stock_transfers/available_batches", [this](const Account&, const Request& r) -> CannedResponse {
        Json out = Json::array();
        // Keeps the batches of the asked price that have something left; one without
        // quantity_remaining counts as used up. Prices are compared as whole numbers, so 300 and
        // "300" match.
        for (const Json& b : batches_)
            if (wholeOf(b, "business_price_id") == wholeOf(r.json, "business_price_id") && realOf(b.value("quantity_remaining", Json(0))) > 0)
                out.push_back({{"id", b["id"]}, {"business_price_id", b["business_price_id"]}, {"batch_number", b.value("batch_number", Json())},
                               {"quantity_remaining", b.value("quantity_remaining", Json())},
                               {"expiry_date", b.value("expiry_date", Json())}});
        return CannedResponse::json(out);
    });
    onSignedIn("POST", "stock_transfers/suppliers", [this](const Account&, const Request& r) -> CannedResponse {
        Json out = Json::array();
        for (const Json& s : suppliers_)
            if (wholeOf(s, "business_id") == wholeOf(r.json, "business_id")) out.push_back(s);
        return CannedResponse::json(out);
    });
    onSignedIn("POST", "stock_transfers/franchise_businesses", [this](const Account&, const Request& r) -> CannedResponse {
        Json out = Json::array();
        if (wholeOf(r.json, "business_id") == kShop) {
            // b is const, and reading a missing key from a const JSON object is undefined, so
            // branchJson has to provide both id and name.
            const Json b = branchJson();
            out.push_back({{"id", b["id"]}, {"name", b["name"]}, {"address", "Plot 4, Ntinda Road, Kampala"}, {"logo", nullptr}});
        }
        return CannedResponse::json(out);
    });
}

}  // namespace demo
