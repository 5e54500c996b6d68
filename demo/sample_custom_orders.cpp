// The sample shop's custom orders: a wedding cake (ongoing, two payments of
// which one pending, three expenses, five timeline entries and two
// pictures), a tailoring job (completed, at a profit), a printing job
// (failed, at a loss) and an embroidery job without a worth; the module's
// overview over them, the paged lists of each order, and the changes the
// program makes (create, edit, status, delete, files, payments).

#include "sample_backend.h"

#include "app/services_and_utils/payment_status.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QPainter>

#include <map>

namespace demo {

namespace {

using Json = SampleBackend::Json;
using testsupport::CannedResponse;

// Keeps the sample shop's custom orders in memory and answers the signed-in requests that read and
// change them. The handlers reach one shared CustomOrderBook through get(), so what one request
// changes the next one sees. Totals, profit and counts are not stored: full() works them out
// whenever an order is sent. A handler that works on one order looks it up by id first and answers
// 404 when it is gone. Payments, new files and status changes also put an entry at the front of
// the order's timeline.
const Json kCustomOrderCurrency = {{"id", 1}, {"name", "Ugandan Shilling"}, {"code", "UGX"}, {"symbol", "USh"}};
// The sample shop's owner (the sample account that signs in) made the seeded
// orders; an order made while the back end runs names whoever made it.
const Json kCustomOrderOwner = {{"id", 1}, {"name", "Sam Owner"}};

// Gives the same shape as kCustomOrderOwner, so seeded orders and those made by a signed-in
// account read alike.
Json customOrderCreator(int id, const QString& name) { return {{"id", id}, {"name", name.toStdString()}}; }

// Counts back from the present moment in UTC, so the seeded orders look equally recent whenever
// the program runs; 0 gives the time now. The hours are widened to qint64 before the
// multiplication, so a large count can't overflow an int.
QString customOrderAgo(int hours) {
    return QDateTime::currentDateTimeUtc().addSecs(-qint64(hours) * 3600).toString(Qt::ISODate);
}

// Paints the picture in memory and returns it as PNG bytes, so the sample needs no image files.
// Drawing text with QPainter needs a running QGuiApplication, so this can't be called before there
// is one.
QByteArray customOrderPicture(const QColor& cake, const QString& caption) {
    QImage image(320, 320, QImage::Format_RGB32);
    image.fill(QColor(0xFD, 0xF6, 0xEC));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The tiers are drawn from the bottom up and overlap by 4 pixels: the middle one ends at 130 +
    // 64 = 194 while the bottom one starts at 190. Drawn in this order, the upper tier covers the
    // seam.
    p.setBrush(cake.darker(110));
    p.drawRoundedRect(QRectF(60, 190, 200, 70), 12, 12);
    p.setBrush(cake);
    p.drawRoundedRect(QRectF(85, 130, 150, 64), 12, 12);
    p.setBrush(cake.lighter(115));
    p.drawRoundedRect(QRectF(110, 80, 100, 54), 12, 12);
    p.setBrush(QColor(0xE9, 0x1E, 0x63));
    p.drawEllipse(QPointF(160, 70), 12, 12);
    p.setPen(QColor(0x5D, 0x40, 0x37));
    QFont f = p.font();
    f.setPixelSize(22);
    f.setBold(true);
    p.setFont(f);
    // The caption's band starts at 268, clear of the bottom tier, which ends at 190 + 70 = 260.
    p.drawText(QRectF(0, 268, 320, 40), Qt::AlignCenter, caption);
    // Painting is finished before the image is read for saving.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into bytes and has to be open before save() can use it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Reads a whole number that a client may send as a number or as text. A missing key, null, text
// that isn't a whole number and other types such as a boolean or a list give the fallback, so
// callers choose a fallback that means "not given".
int customOrderNumber(const Json& body, const char* key, int fallback) {
    const auto it = body.find(key);
    if (it == body.end() || it->is_null()) return fallback;
    // A fraction is cut off, not rounded: 2.9 becomes 2.
    if (it->is_number()) return int(it->get<double>());
    if (it->is_string()) {
        bool ok = false;
        // toInt() takes the whole text or nothing: "12" gives 12, while "2.5" clears ok and leads
        // to the fallback.
        const int n = QString::fromStdString(it->get<std::string>()).toInt(&ok);
        return ok ? n : fallback;
    }
    return fallback;
}

// Cuts one page out of rows that are already filtered and in order, so the total counts the
// matches and not the whole book. The body's "per_page" and "page" win over the defaults.
Json customOrderPage(const QList<Json>& all, const Json& body, int defaultPerPage) {
    // At least 1, since last_page below divides by it; a zero or negative size from the client
    // would otherwise break the sum.
    const int perPage = std::max(1, customOrderNumber(body, "per_page", defaultPerPage));
    const int page = std::max(1, customOrderNumber(body, "page", 1));
    Json data = Json::array();
    // With 45 rows, 20 to a page, page 3 runs from 40 to 44. A page past the end starts beyond the
    // bound, so its data is an empty array and not an error.
    for (int i = (page - 1) * perPage; i < std::min<int>(all.size(), page * perPage); ++i) data.push_back(all[i]);
    // The division rounds up: 45 rows give (45 + 19) / 20 = 3 pages and 40 rows give 2. An empty
    // list still reports one page.
    return {{"data", data},
            {"meta", {{"current_page", page}, {"last_page", std::max<int>(1, (all.size() + perPage - 1) / perPage)},
                      {"per_page", perPage}, {"total", all.size()}}}};
}

// One order with its child rows. Sums and counts are left out of the record because full() adds
// them; the rows go out in the order the lists hold them, with no sorting later.
struct SampleCustomOrder {
    // An order without a worth has no "total_worth" key here, rather than a zero.
    Json record;  // the plain fields
    Json creator = kCustomOrderOwner;
    // Payments and expenses wrap their figures in a nested object of that name, which sumOf()
    // relies on; updates and files are flat.
    QList<Json> payments, expenses, updates, files;
};

// The orders while the sample back end runs, newest first.
class CustomOrderBook {
public:
    // Has to hold the same ids as the order list below: the map finds an order, the list gives the
    // sequence. Change both together, as add() and the delete route do.
    std::map<int, SampleCustomOrder> orders;
    QList<int> order;  // ids, newest first
    // nextId follows the seeded ids 51 to 54. nextChild is shared by payments, expenses, updates
    // and files and is raised before use, so the first child row gets 5001.
    int nextId = 55, nextChild = 5000;

    // The book is built and seeded on the first call and then lives until the program ends. It is
    // shared by the whole process, not held by one SampleBackend, so a second back end sees the
    // first one's changes.
    static CustomOrderBook& get() {
        static CustomOrderBook book;
        return book;
    }

    // Builds a payment row with two ids: the outer one is the row's own, from nextChild, and the
    // nested one is the payment's, sent as text. The status is kept as given, because sumOf()
    // decides later whether it counts.
    Json payment(int id, double amount, const char* status, const char* method, const char* payer, const char* notes, int hoursAgo) {
        return {{"id", ++nextChild},
                {"payment", {{"id", QString::number(id).toStdString()},
                             {"amount", amount},
                             {"status", status},
                             {"currency", kCustomOrderCurrency},
                             {"payment_method", {{"id", "2"}, {"name", method}, {"slug", "mobile_money"}}},
                             {"payer_name", payer},
                             {"notes", notes},
                             {"created_at", customOrderAgo(hoursAgo).toStdString()}}}};
    }
    // Same two-level shape as payment(), but the nested id stays a number and there is no status,
    // so sumOf() has to be called for expenses without its paid check.
    Json expense(int id, const char* name, double amount, const char* category, int hoursAgo) {
        return {{"id", ++nextChild},
                {"expense", {{"id", id},
                             {"name", name},
                             {"amount", amount},
                             {"currency", kCustomOrderCurrency},
                             {"expense_categories", Json::array({{{"id", 8}, {"name", category}}})},
                             {"created_at", customOrderAgo(hoursAgo).toStdString()}}}};
    }
    // Builds a timeline entry but does not store it; the caller puts it in the order's list, at
    // the front once the order is running.
    Json update(const char* type, const std::string& title, const std::string& description, std::optional<double> amount, int hoursAgo,
                const Json& creator = kCustomOrderOwner) {
        Json u{{"id", ++nextChild}, {"type", type}, {"title", title}, {"description", description}};
        // Without an amount the key is left out, so an entry about files or a status doesn't show
        // a payment of 0.
        if (amount) u["amount"] = *amount;
        u["creator"] = creator;
        u["created_at"] = customOrderAgo(hoursAgo).toStdString();
        return u;
    }

    void add(SampleCustomOrder o) {
        // The id is read before the order is moved into the map, since the record is empty or
        // unspecified afterwards.
        const int id = o.record["id"].get<int>();
        order.prepend(id);
        orders[id] = std::move(o);
    }

    // Seeds the orders from oldest id to newest: add() puts each one in front, so the list ends up
    // as 54, 53, 52, 51.
    CustomOrderBook() {
        SampleCustomOrder cake;
        cake.record = {{"id", 51}, {"name", "Wedding cake for the Kato family"},
                       {"description", "Three tiers, vanilla and red velvet, white fondant with pink roses; delivery Saturday 10:00"},
                       {"total_worth", 450000}, {"status", "ongoing"}, {"created_at", customOrderAgo(96).toStdString()}};
        cake.payments = {payment(801, 300000, "COMPLETED", "Mobile Money", "Grace Kato", "Deposit", 90),
                         payment(802, 100000, "pending", "Mobile Money", "Grace Kato", "Second instalment", 4)};
        // The expenses come to 240000 + 30000 + 10000 = 280000. Against the 300000 deposit alone,
        // with the pending instalment left out, that is a profit of 20000.
        cake.expenses = {expense(1011, "Cake ingredients", 240000, "Stock Purchases", 5),
                         expense(1021, "Fondant and sugar roses", 30000, "Stock Purchases", 30),
                         expense(1022, "Cake board and box", 10000, "Office Supplies", 28)};
        // Written newest first, from 4 to 96 hours ago, because later entries are prepended and
        // the list route doesn't sort.
        cake.updates = {update("payment_received", "Payment pending", "Second instalment of USh 100,000", 100000, 4),
                        update("expense_created", "Expense added", "Cake ingredients", 240000, 5),
                        update("file_uploaded", "Pictures added", "Two design pictures", std::nullopt, 60),
                        update("payment_received", "Payment received", "Deposit from Grace Kato", 300000, 90),
                        update("custom_order_created", "Custom order created", "Wedding cake for the Kato family", std::nullopt, 96)};
        add(std::move(cake));

        SampleCustomOrder suits;
        suits.record = {{"id", 52}, {"name", "Tailored suits for the Mukasa wedding"}, {"description", "Four suits, navy wool"},
                        {"total_worth", 1200000}, {"status", "completed"}, {"created_at", customOrderAgo(400).toStdString()}};
        suits.payments = {payment(803, 1200000, "successful", "Cash", "Peter Mukasa", "Paid in full", 200)};
        // 600000 + 100000 spent against 1200000 received gives the profit of 500000.
        suits.expenses = {expense(1023, "Wool fabric", 600000, "Stock Purchases", 380),
                          expense(1024, "Tailor's wages", 100000, "Salaries", 250)};
        suits.updates = {update("status_changed", "Status changed", "Ongoing to completed", std::nullopt, 190),
                         update("custom_order_created", "Custom order created", "Tailored suits", std::nullopt, 400)};
        add(std::move(suits));

        SampleCustomOrder printing;
        printing.record = {{"id", 53}, {"name", "Printing: church event programmes"}, {"description", "500 programmes, two colours"},
                           {"total_worth", 300000}, {"status", "failed"}, {"created_at", customOrderAgo(300).toStdString()}};
        printing.payments = {payment(804, 50000, "successful", "Mobile Money", "St. Mary's", "Deposit", 290)};
        // 120000 spent against a deposit of 50000 gives the loss of 70000.
        printing.expenses = {expense(1025, "Paper and ink", 120000, "Office Supplies", 280)};
        printing.updates = {update("status_changed", "Status changed", "Ongoing to failed: the event was cancelled", std::nullopt, 150),
                            update("custom_order_created", "Custom order created", "Church programmes", std::nullopt, 300)};
        add(std::move(printing));

        SampleCustomOrder badges;
        // With no "total_worth", no payments and no expenses, this order shows a client how
        // missing worth and zero totals look.
        badges.record = {{"id", 54}, {"name", "Embroidered school badges"}, {"description", "Waiting for the school's design"},
                         {"status", "ongoing"}, {"created_at", customOrderAgo(20).toStdString()}};
        badges.updates = {update("custom_order_created", "Custom order created", "Embroidered school badges", std::nullopt, 20)};
        add(std::move(badges));
    }

    // Only paid payments add up, as the program reads a payment's status.
    static double sumOf(const QList<Json>& rows, const char* nested, bool paidOnly) {
        // The rows must have the named nested object. The status is looked at only when paidOnly
        // is set, and a row without an amount adds nothing.
        double s = 0;
        for (const Json& r : rows) {
            const Json& n = r[nested];
            if (paidOnly && !app::PaymentStatus::isPaid(QString::fromStdString(n.value("status", std::string())))) continue;
            s += n.value("amount", 0.0);
        }
        return s;
    }

    // The order as the back end sends it, with its totals and counts.
    Json full(const SampleCustomOrder& o) const {
        // Works on a copy, so the derived fields don't get into the stored record and can't go
        // stale there.
        Json j = o.record;
        j["business_id"] = 1;
        j["currency_id"] = 1;
        j["currency"] = kCustomOrderCurrency;
        j["creator"] = o.creator;
        // The sum takes paid payments alone, while payments_count below counts every row: the cake
        // reports two payments even though one of them is pending.
        const double paid = sumOf(o.payments, "payment", true), spent = sumOf(o.expenses, "expense", false);
        j["total_expenses"] = spent;
        j["total_payments_received"] = paid;
        j["profit_or_loss"] = paid - spent;
        j["expenses_count"] = o.expenses.size();
        j["payments_count"] = o.payments.size();
        j["files_count"] = o.files.size();
        return j;
    }

    // Returns a pointer into the map, or null when there is no such order. It stays good while
    // other orders are added, but not after this one is erased, so it must not be kept for later.
    SampleCustomOrder* find(const Json& body, const char* key) {
        // -1 stands for a missing or unreadable id; order ids start at 51, so it matches none.
        const int id = customOrderNumber(body, key, -1);
        const auto it = orders.find(id);
        return it == orders.end() ? nullptr : &it->second;
    }
};

CannedResponse customOrderMissing() { return CannedResponse::json({{"message", "Custom order not found"}}, 404); }

}  // namespace

// Registers the pictures, completes the cake's files and then registers the handlers. The handlers
// fetch the book anew on each request instead of holding a reference to an order.
void SampleBackend::addCustomOrderRoutes() {
    // The wedding cake's two design pictures.
    rest_.on("GET", "/storage/custom_orders/1/51/design_front.png",
             CannedResponse::raw(customOrderPicture(QColor(0xF8, 0xBB, 0xD0), "Front"), 200, "image/png"));
    rest_.on("GET", "/storage/custom_orders/1/51/design_side.png",
             CannedResponse::raw(customOrderPicture(QColor(0xFF, 0xE0, 0xB2), "Side"), 200, "image/png"));
    {
        auto& book = CustomOrderBook::get();
        auto& cake = book.orders[51];
        // The files are seeded here because their links come from storageLink(), which the book
        // has no access to. The book may outlive a back end, so the check keeps a second
        // registration from adding the pictures twice.
        if (cake.files.isEmpty())
            for (const char* name : {"design_front.png", "design_side.png"})
                cake.files.append(Json{{"id", ++book.nextChild}, {"custom_order_id", 51},
                                   {"file_url", storageLink(QStringLiteral("custom_orders/1/51/") + name).toStdString()},
                                   {"file_type", "image"}, {"file_name", name}, {"description", "The design the Katos chose"},
                                   {"created_at", customOrderAgo(60).toStdString()}});
    }

    onSignedIn("POST", "custom_orders/list", [](const Account&, const Request& r) {
        auto& book = CustomOrderBook::get();
        const std::string status = r.json.value("status", std::string());
        // The book is Sample Shop's; the expense form's picker searches it by name.
        const Json& business = r.json.value("business_id", Json());
        // The id is accepted as a number or as text. For another business, or none, the answer is
        // an empty page and not an error.
        const bool shops = business == Json(1) || business == Json("1");
        const QString search = QString::fromStdString(r.json.value("search", std::string())).trimmed();
        QList<Json> all;
        for (int id : shops ? book.order : QList<int>()) {
            const Json j = book.full(book.orders[id]);
            // The search matches part of the name in either case, so "CAKE" finds the wedding
            // cake; a blank search lets everything through.
            if (!search.isEmpty() && !QString::fromStdString(j.value("name", std::string())).contains(search, Qt::CaseInsensitive))
                continue;
            // An empty status means no filter. Filtering comes before paging, so the page counts
            // fit what the client asked for.
            if (status.empty() || j["status"] == status) all.append(j);
        }
        return CannedResponse::json(customOrderPage(all, r.json, 15));
    });
    onSignedIn("POST", "custom_orders/overview", [](const Account&, const Request&) {
        auto& book = CustomOrderBook::get();
        int ongoing = 0, completed = 0, failed = 0;
        double revenue = 0, expenses = 0;
        // Adds up full() for each order, so these figures agree with the single orders. The seeded
        // expenses come to 280000 + 700000 + 120000 = 1100000.
        for (const auto& [id, o] : book.orders) {
            const Json j = book.full(o);
            // A status other than completed or failed counts as ongoing, which keeps the three
            // counts adding up to total_projects.
            const std::string s = j.value("status", "");
            (s == "completed" ? completed : s == "failed" ? failed : ongoing)++;
            revenue += j["total_payments_received"].get<double>();
            expenses += j["total_expenses"].get<double>();
        }
        return CannedResponse::json({{"data", {{"status_counts", {{"ongoing", ongoing}, {"completed", completed}, {"failed", failed}}},
                                               {"total_projects", int(book.orders.size())},
                                               {"total_revenue", revenue},
                                               {"total_expenses", expenses},
                                               {"overall_profit", revenue - expenses}}}});
    });
    onSignedIn("POST", "custom_orders/show", [](const Account&, const Request& r) {
        auto& book = CustomOrderBook::get();
        SampleCustomOrder* o = book.find(r.json, "id");
        return o ? CannedResponse::json({{"data", book.full(*o)}}) : customOrderMissing();
    });
    onSignedIn("POST", "custom_orders/create", [this](const Account& a, const Request& r) {
        auto& book = CustomOrderBook::get();
        const std::string name = r.json.value("name", std::string());
        // A name of spaces alone is refused too. The check comes before an id is taken, so a
        // refused request uses none up.
        if (QString::fromStdString(name).trimmed().isEmpty())
            return CannedResponse::json({{"message", "The name field is required."}}, 422);
        SampleCustomOrder o;
        o.creator = customOrderCreator(a.id, a.name);
        const int id = book.nextId++;
        o.record = {{"id", id}, {"name", name}, {"status", "ongoing"}, {"created_at", customOrderAgo(0).toStdString()}};
        if (r.json.contains("description")) o.record["description"] = r.json["description"];
        if (r.json.contains("total_worth")) o.record["total_worth"] = r.json["total_worth"];
        if (r.json.contains("file_urls") && r.json["file_urls"].is_array())
            for (const Json& url : r.json["file_urls"]) {
                // The file name is the link's last part without its query:
                // "orders/front.png?size=2" gives "front.png".
                const QString link = QString::fromStdString(url.get<std::string>());
                o.files.append(Json{{"id", ++book.nextChild}, {"custom_order_id", id}, {"file_url", url}, {"file_type", "image"},
                                {"file_name", link.section('/', -1).section('?', 0, 0).toStdString()},
                                {"created_at", customOrderAgo(0).toStdString()}});
            }
        // Has to come before the move below, as it reads the creator from the order and adds to
        // its updates.
        o.updates.append(book.update("custom_order_created", "Custom order created", name, std::nullopt, 0, o.creator));
        book.add(std::move(o));
        Q_UNUSED(this);
        // The order was moved into the book, so the answer is built from the stored one.
        return CannedResponse::json({{"message", "Custom order created"}, {"data", book.full(book.orders[id])}}, 201);
    });
    onSignedIn("POST", "custom_orders/update", [](const Account& a, const Request& r) {
        auto& book = CustomOrderBook::get();
        SampleCustomOrder* o = book.find(r.json, "id");
        if (!o) return customOrderMissing();
        // A key that isn't sent leaves the field as it is, while an explicit null removes it; that
        // is how a client takes an order's worth away again.
        for (const char* key : {"name", "description", "total_worth"})
            if (r.json.contains(key)) {
                if (r.json[key].is_null()) o->record.erase(key);
                else o->record[key] = r.json[key];
            }
        // Sending the status the order already has adds no timeline entry, so saving an unchanged
        // form leaves the history alone.
        if (r.json.contains("status") && r.json["status"].is_string() && r.json["status"] != o->record["status"]) {
            // The old status is copied before it is overwritten, for a text such as "ongoing to
            // completed".
            const std::string from = o->record.value("status", "ongoing"), to = r.json["status"].get<std::string>();
            o->record["status"] = to;
            o->updates.prepend(book.update("status_changed", "Status changed", from + " to " + to, std::nullopt, 0, customOrderCreator(a.id, a.name)));
        }
        return CannedResponse::json({{"message", "Custom order updated"}, {"data", book.full(*o)}});
    });
    onSignedIn("POST", "custom_orders/delete", [](const Account&, const Request& r) {
        auto& book = CustomOrderBook::get();
        const int id = customOrderNumber(r.json, "id", -1);
        // erase() returns how many orders it removed, so 0 means the id was unknown. The id then
        // leaves the list as well; otherwise the list route would look up an order that is gone.
        if (!book.orders.erase(id)) return customOrderMissing();
        book.order.removeAll(id);
        return CannedResponse::json({{"message", "Custom order deleted"}});
    });
    // The four child lists differ just in path, member and page size, so one handler takes a
    // pointer to the member. It captures that pointer and the size by value, since it runs long
    // after this function has returned.
    auto list = [this](const char* path, QList<Json> SampleCustomOrder::*rows, int perPage) {
        onSignedIn("POST", path, [rows, perPage](const Account&, const Request& r) {
            SampleCustomOrder* o = CustomOrderBook::get().find(r.json, "custom_order_id");
            if (!o) return customOrderMissing();
            return CannedResponse::json(customOrderPage(o->*rows, r.json, perPage));
        });
    };
    list("custom_order_updates/list", &SampleCustomOrder::updates, 20);
    list("custom_order_payments/list", &SampleCustomOrder::payments, 16);
    list("custom_order_expenses/list", &SampleCustomOrder::expenses, 16);
    list("custom_order_files/list", &SampleCustomOrder::files, 20);
    onSignedIn("POST", "custom_order_files/create", [](const Account& a, const Request& r) {
        auto& book = CustomOrderBook::get();
        SampleCustomOrder* o = book.find(r.json, "custom_order_id");
        if (!o) return customOrderMissing();
        const Json files = r.json.value("files", Json::array());
        if (!files.is_array() || files.empty()) return CannedResponse::json({{"message", "The files field is required."}}, 422);
        for (const Json& f : files) {
            // The client's fields are kept as sent, but the id, order and time are set here and
            // replace any it sent. Each file is prepended, so the last one sent ends up first.
            Json stored = f;
            stored["id"] = ++book.nextChild;
            stored["custom_order_id"] = o->record["id"];
            stored["created_at"] = customOrderAgo(0).toStdString();
            o->files.prepend(stored);
        }
        // One entry covers the whole upload, for example "3 file(s)".
        o->updates.prepend(book.update("file_uploaded", "Files uploaded", std::to_string(files.size()) + " file(s)", std::nullopt, 0,
                                         customOrderCreator(a.id, a.name)));
        return CannedResponse::json({{"message", "Files added"}}, 201);
    });
    onSignedIn("POST", "custom_order_payments/record", [](const Account& a, const Request& r) {
        auto& book = CustomOrderBook::get();
        SampleCustomOrder* o = book.find(r.json, "custom_order_id");
        if (!o) return customOrderMissing();
        const double amount = r.json.value("amount", 0.0);
        // A missing amount reads as 0 and is refused here as well.
        if (amount <= 0) return CannedResponse::json({{"message", "The amount must be greater than 0."}}, 422);
        const int id = 900 + book.nextChild;
        const std::string payer = r.json.value("payer_name", std::string("Walk-in customer"));
        const std::string notes = r.json.value("notes", std::string());
        // The methods of "payment_methods/list": 1 cash, 2 mobile money, 4 external.
        const int method = customOrderNumber(r.json, "payment_method_id", 0);
        // A missing method reads as 0 and is refused. Past this check just 1, 2 and 4 remain,
        // which the choice of name below relies on.
        if (method != 1 && method != 2 && method != 4)
            return CannedResponse::json({{"message", "The selected payment method id is invalid."}}, 422);
        const char* methodName = method == 1 ? "Cash" : method == 2 ? "Mobile Money" : "External Payment";
        if (method == 2) {
            // A prompt on the payer's phone: recorded once the phone approves it.
            const int orderId = o->record["id"].get<int>();
            const Json by = customOrderCreator(a.id, a.name);
            // Everything is captured by value, and the order by its id instead of the pointer,
            // because the order may be deleted before the prompt is approved.
            const int payment = startSamplePayment([orderId, amount, payer, notes, id, by] {
                auto& b = CustomOrderBook::get();
                auto it = b.orders.find(orderId);
                // The order was deleted in the meantime, so there is nothing to record the payment
                // on.
                if (it == b.orders.end()) return Json::object();
                it->second.payments.prepend(b.payment(id, amount, "successful", "Mobile Money", payer.c_str(), notes.c_str(), 0));
                it->second.updates.prepend(b.update("payment_received", "Payment received", payer, amount, 0, by));
                return Json::object();
            });
            // The id returned is the prompt's, from startSamplePayment(), not the id the payment
            // will have on the order. No payment data is sent, as none is recorded by this handler
            // itself.
            return CannedResponse::json({{"message", "Payment prompt sent"}, {"payment_id", std::to_string(payment)}}, 201);
        }
        // Cash and external payments have nothing to wait for, so they are recorded at once and
        // the stored row is sent back.
        Json p = book.payment(id, amount, "successful", methodName, payer.c_str(), notes.c_str(), 0);
        o->payments.prepend(p);
        o->updates.prepend(book.update("payment_received", "Payment received", payer, amount, 0, customOrderCreator(a.id, a.name)));
        return CannedResponse::json({{"message", "Payment recorded"}, {"data", p}}, 201);
    });
}

}  // namespace demo
