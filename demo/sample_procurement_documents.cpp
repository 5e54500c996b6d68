// Sample Supplies Ltd's documents: one in-memory store for the eleven kinds,
// answering their lists, records, workflow steps and histories, and the
// approval tasks that point at them.

#include "sample_backend.h"
#include "sample_purchasing.h"
#include "sample_procurement_invoices.h"
#include "sample_sales_documents.h"

#include <QDateTime>

#include <algorithm>
#include <array>

namespace demo {

namespace sample_procurement_documents_cpp {

using Json = SampleBackend::Json;
using testsupport::CannedResponse;

// Rows of this type steer add() and the routes. resource is both the route prefix and the first
// half of a timeline key, code goes into the reference number, supplierSide picks a supplier or a
// customer block, and priced decides whether lines and totals carry money.
struct Kind {
    const char* resource;
    const char* code;
    const char* approvedStatus;  // where approval moves a document
    bool supplierSide;
    bool priced;
};

// A row's position is the kind number k used throughout: documents, nextId and tests such as k ==
// 2 or k == 9 depend on it, as do kInvoices = 6 and kDeliveryNotes = 7 in the invoice seeder.
// Moving a row would attach those rules to another kind, and adding one also means raising the
// literal 11s.
const std::array<Kind, 11> kKinds{{
    {"rfqs", "RFQ", "sent", true, false},
    {"purchase-orders", "PO", "sent", true, true},
    {"goods-received-notes", "GRN", "approved", true, false},
    {"quotations", "QT", "approved", false, true},
    {"proforma-invoices", "PFI", "approved", false, true},
    {"sales-orders", "SO", "confirmed", false, true},
    {"invoices", "INV", "sent", false, true},
    {"delivery-notes", "DN", "approved", false, false},
    {"call-offs", "CO", "approved", false, true},
    {"credit-notes", "CN", "approved", false, true},
    {"sales-returns", "SR", "approved", false, false},
}};

// Ids 1 to 60 get their routes whether or not a document exists yet. The handlers look the
// document up at request time, so an id answers 404 until something is stored under it.
constexpr int kIdsPerKind = 60;  // the fake matches whole paths: one route per id

// Accepts 12 and "12" alike. A missing key, a fraction, "1.5", null or a body that is no object
// gives -1, so callers test for > 0 to tell whether an id or filter was given.
int64_t wholeOf(const Json& body, const char* key) {
    if (!body.is_object()) return -1;
    const auto it = body.find(key);
    if (it == body.end()) return -1;
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_string()) {
        bool ok = false;
        const qlonglong n = QString::fromStdString(it->get<std::string>()).toLongLong(&ok);
        return ok ? n : -1;
    }
    return -1;
}

// nlohmann's const operator[] must not be asked for a missing key, so contains() has to come
// first. A missing key and a value that is not a string both read as empty text.
std::string textOf(const Json& body, const char* key) {
    if (!body.is_object() || !body.contains(key) || !body[key].is_string()) return {};
    return body[key].get<std::string>();
}

// Converted to UTC first, so the text ends in Z and does not depend on the machine's time zone.
std::string stamp(const QDateTime& t) { return t.toUTC().toString(Qt::ISODate).toStdString(); }

CannedResponse failure(const std::string& text, int status) { return CannedResponse::json({{"message", text}}, status); }

// name and unit are borrowed pointers, so whoever fills a Line keeps the text alive until add()
// has copied it into JSON. tax is a percentage: 18 on a line total of 1000 adds 180.
struct Line {
    const char* name;
    double quantity;
    const char* unit;
    double price;
    double tax;
    int listing;  // 0: none
};

}  // namespace sample_procurement_documents_cpp

using namespace sample_procurement_documents_cpp;

// The route handlers share one instance through a shared_ptr. Documents are kept in the order they
// were appended, which the list route relies on to show the latest first.
struct ProcurementDocumentStore {
    QList<Json> documents[11];
    QHash<QString, QList<Json>> timelines;  // by "resource/id"
    // The last id handed out for each kind, raised before use, so the first document gets 1. The
    // outside seeders receive this array too and must count on from it, or ids would clash.
    int nextId[11]{};
    QList<Json> tasks;

    static int kindOf(const QString& resource) {
        for (int k = 0; k < 11; ++k)
            if (resource == QLatin1String(kKinds[k].resource)) return k;
        return -1;
    }
    // The pointer goes into the list itself, so changes through it are stored. It holds until a
    // document of the same kind is appended, since that may move the elements.
    Json* find(int k, int64_t id) {
        for (Json& d : documents[k])
            if (d.value("id", int64_t(0)) == id) return &d;
        return nullptr;
    }
    // Appends one history entry, creating the document's list on first use. An empty status or
    // description and a null name are written as JSON null. Nothing checks that the document
    // exists, so the caller must pass a valid kind and id. The strings are copied, so temporaries
    // may be passed.
    void log(int k, int64_t id, const std::string& type, const std::string& to, const std::string& title,
             const std::string& description, const QDateTime& at, const char* by = "Sample Owner") {
        timelines[QStringLiteral("%1/%2").arg(QLatin1String(kKinds[k].resource)).arg(id)].append(
            Json{{"id", timelines.size() + 1},
                 {"event_type", type},
                 {"to_status", to.empty() ? Json() : Json(to)},
                 {"title", title},
                 {"description", description.empty() ? Json() : Json(description)},
                 {"creator", by ? Json{{"id", 1}, {"name", by}} : Json()},
                 {"created_at", stamp(at)}});
    }

    // A document of kind k with a section and its lines; totals worked out
    // as the back end would.
    Json& add(int k, const char* status, const char* party, const QList<Line>& lines, const QDateTime& created,
              double discountPercent = 0, double shipping = 0) {
        const Kind& kind = kKinds[k];
        const int64_t id = ++nextId[k];
        Json items = Json::array();
        int order = 0;
        // A section heading opens the items even when no lines are passed. A caller that wants an
        // empty document must clear items afterwards, as seedSales() does.
        items.push_back({{"id", id * 100}, {"description", "Supplies"}, {"is_section", true}, {"is_note", false},
                         {"sort_order", order++}});
        double subtotal = 0, tax = 0;
        // Tax is summed line by line on the undiscounted total. For the office lines the subtotal
        // is 1120000 + 1110000 + 186000 = 2416000, and the tax is 18% of the first two, 401400.
        for (const Line& l : lines) {
            const double total = l.quantity * l.price;
            subtotal += total;
            tax += total * l.tax / 100.0;
            // Braced initialisers run left to right, so the id uses order before the order++
            // further down: the first line gets id * 100 + 1 and sort_order 1.
            Json item{{"id", id * 100 + order},
                      {"business_price_id", l.listing ? Json(l.listing) : Json()},
                      {"product_name", l.name},
                      {"description", Json()},
                      {"quantity", l.quantity},
                      {"unit", l.unit},
                      {"sort_order", order++},
                      {"is_section", false},
                      {"is_note", false}};
            // Kinds without prices leave these keys out altogether rather than sending zeros.
            if (kind.priced) {
                item["unit_price"] = l.price;
                item["tax_rate"] = l.tax;
                item["line_total"] = total;
            }
            // Samples count as received in full: the ordered and received quantities match and
            // nothing is rejected.
            if (k == 2) {  // received lines
                item["ordered_quantity"] = l.quantity;
                item["received_quantity"] = l.quantity;
                item["rejected_quantity"] = 0;
            }
            if (k == 7) item["qty_delivered"] = l.quantity;
            // order was already raised while item was built, so it is 2, not 1, while the first
            // line is being handled.
            if (k == 10) {  // returned lines: the count returned and, for the first, its condition
                item["quantity_returned"] = l.quantity;
                if (order == 2) item["condition"] = "damaged";
            }
            items.push_back(item);
        }
        const double discount = subtotal * discountPercent / 100.0;
        // The id is padded to four digits, so purchase order 1 becomes SMPL-PO-2026-0001. The task
        // titles in seed() spell such references out and must agree with this format.
        Json d{{"id", id},
               {"business_id", 5},
               {"reference_number", QStringLiteral("SMPL-%1-2026-%2").arg(QLatin1String(kind.code)).arg(id, 4, 10, QLatin1Char('0')).toStdString()},
               {"status", status},
               {"created_at", stamp(created)},
               {"items", items},
               {"library_items", Json::array()}};
        // Supplier documents share supplier id 11 whatever name is passed, while customer ids are
        // looked up from the name.
        if (kind.supplierSide) {
            d["supplier_id"] = 11;
            d["supplier"] = {{"id", 11}, {"business_id", 5}, {"name", party}};
        } else {
            d["customer_id"] = sampleProcurementCustomerIdOf(party);
            d["customer"] = {{"id", d["customer_id"]}, {"business_id", 5}, {"name", party}};
        }
        // Requests for quotation have no prices but still state a currency.
        if (kind.priced || k == 0) d["currency"] = "UGX";
        // The discount comes off the subtotal and leaves the tax as it was. The clinic lines with
        // 10% off and 50000 shipping give 2425000 - 242500 + 50000 + 180000 = 2412500.
        if (kind.priced) {
            d["exchange_rate_to_ugx"] = 1;
            d["subtotal"] = subtotal;
            d["tax_total"] = tax;
            d["grand_total"] = subtotal - discount + shipping + tax;
            // Credit notes carry no discount or shipping fields, so the seeds pass neither for
            // them.
            if (k != 9) {
                d["discount_type"] = "percentage";
                d["discount_value"] = discountPercent;
                d["shipping_cost"] = shipping;
            }
        }
        // A new invoice owes its whole total. Recording payments starts from these two figures.
        if (k == 6) {
            d["amount_paid"] = 0;
            d["balance_due"] = d["grand_total"];
        }
        const QString date = created.date().toString(Qt::ISODate);
        // All five date keys are set whatever the kind, so a reader finds the one it expects. They
        // hold the local date, while created_at is in UTC, so the two can differ by a day around
        // midnight.
        for (const char* key : {"issue_date", "order_date", "request_date", "received_date", "invoice_date"})
            d[key] = date.toStdString();
        documents[k].append(d);
        // The first history entry says draft even when the document is added with a later status.
        // Seeds log the later steps themselves.
        log(k, id, "created", "draft", "Document created", "", created);
        // This reference is good until the next add() of the same kind, which may move the list's
        // elements. Read what you need from it before then.
        return documents[k].last();
    }

    // The sales chain's own samples: quotations to two customers (one
    // approved with its proforma invoice, one sent without lines, one draft)
    // and a sales order in processing.
    template <class Day>
    void seedSales(const QList<Line>& office, const QList<Line>& clinic, Day day) {
        // By the customer store's own ids, so a customer's lists hold its documents.
        const auto toCustomer = [](Json& d, const char* name, const char* terms = nullptr) {
            // Replaces the customer block add() wrote with a fuller one that has a default
            // currency and, where given, payment terms.
            const int64_t id = sampleProcurementCustomerIdOf(name);
            d["customer_id"] = id;
            d["customer"] = {{"id", id}, {"business_id", 5}, {"name", name}, {"default_currency", "UGX"}};
            if (terms) d["customer"]["payment_terms"] = terms;
        };
        // day() counts backwards, so -30 is thirty days ahead.
        const QString validUntil = day(-30).date().toString(Qt::ISODate);
        Json& approved = add(3, "approved", "Mulago Clinic", clinic, day(6), 5);
        toCustomer(approved, "Mulago Clinic", "Net 30");
        approved["valid_until"] = validUntil.toStdString();
        approved["customer_note"] = "Prices hold for thirty days.";
        log(3, approved["id"], "status_change", "approved", "Approved", "", day(5));
        // Copied out now because the next add() of kind 3 may leave approved dangling, and the
        // proforma invoice below still needs the id.
        const int64_t approvedId = approved["id"];
        Json& sent = add(3, "sent", "Acacia Offices", {}, day(4));
        toCustomer(sent, "Acacia Offices");
        // Drops the section heading that add() puts in, leaving a quotation with no items at all.
        // Its totals are already zero.
        sent["items"] = Json::array();
        Json& draft = add(3, "draft", "Acacia Offices", office, day(1));
        toCustomer(draft, "Acacia Offices");
        Json& pfi = add(4, "draft", "Mulago Clinic", clinic, day(3), 5);
        toCustomer(pfi, "Mulago Clinic", "Net 30");
        // Links the proforma invoice to its quotation, so a list request with that quotation_id
        // finds it.
        pfi["quotation_id"] = approvedId;
        pfi["payment_terms"] = "Net 30";
        pfi["valid_until"] = validUntil.toStdString();
        Json& processing = add(5, "processing", "Mulago Clinic", clinic, day(7));
        toCustomer(processing, "Mulago Clinic", "Net 30");
        processing["payment_terms"] = "Net 30";
        processing["delivery_date"] = day(-3).date().toString(Qt::ISODate).toStdString();
    }

    void seed() {
        // Lists, histories, tasks and counters are reset together. Ids then restart at 1, which
        // the fixed ids in the tasks and in the log() call for order 1 depend on.
        for (auto& list : documents) list.clear();
        timelines.clear();
        tasks.clear();
        std::fill(std::begin(nextId), std::end(nextId), 0);
        // Read once, so all dates worked out from it keep their distance from each other however
        // long seeding takes.
        const QDateTime now = QDateTime::currentDateTime();
        const QList<Line> office{{"A4 paper ream", 40, "reams", 28000, 18, 300},
                                 {"Toner cartridge", 6, "pcs", 185000, 18, 301},
                                 {"Desk organiser", 12, "pcs", 15500, 0, 0}};
        const QList<Line> site{{"Cement 50kg", 120, "bags", 34000, 0, 302}, {"Steel bar 12mm", 80, "bars", 42000, 18, 0}};
        const QList<Line> clinic{{"Surgical gloves", 50, "boxes", 21000, 0, 303},
                                 {"Face masks", 30, "boxes", 12500, 0, 0},
                                 {"Hand sanitiser 5L", 10, "cans", 64000, 18, 0},
                                 {"Thermometer", 8, "pcs", 45000, 18, 0}};
        // Counts back from now: day(1, 3) is one day and three hours ago, day(-3) is three days
        // ahead. A larger hours value means earlier, so day(1, 1) falls two hours after day(1, 3).
        auto day = [&now](int days, int hours = 0) { return now.addDays(-days).addSecs(-hours * 3600); };
        seedPurchasingDocuments(documents, nextId, 5);
        // These documents did not come through add(), so their first history entry is written
        // here. The loop must run before the add(1, ...) below, or that order would be logged as
        // created twice.
        for (int k = 0; k < 3; ++k)
            for (const Json& d : documents[k]) log(k, d["id"], "created", "draft", "Document created", "", day(12));
        // Order 1 is the one the first approval task points at. 5400 seconds puts the step an hour
        // and a half after day(9).
        log(1, 1, "status_change", "pending_approval", "Submitted for approval", "", day(9).addSecs(5400));
        // A sent order long enough that its PDF runs to a second page.
        const char* const kinds[] = {"Exercise book", "Ballpoint pen", "Box file", "Stapler", "Marker"};
        QList<QByteArray> names;  // held until add() has copied them
        QList<Line> restock;
        for (int i = 0; i < 25; ++i) names.append(QStringLiteral("%1 no. %2").arg(QLatin1String(kinds[i % 5])).arg(i + 1).toUtf8());
        // Quantities climb from 10 to 130 and prices from 1500 to 7500, so no two lines have the
        // same total.
        for (int i = 0; i < 25; ++i) restock.append({names[i].constData(), double(10 + i * 5), "pcs", 1500.0 + 250 * i, 18, 0});
        add(1, "sent", "Kampala Paper Mills", restock, day(3), 10);
        add(3, "sent", "Mulago Clinic", clinic, day(8), 10);
        // The second quotation added here, which the third task refers to by id. Keep it after the
        // one above. The reference stays good through log(), which touches timelines and not
        // documents.
        auto& qt = add(3, "pending_approval", "Acacia Offices", office, day(1, 3));
        log(3, qt["id"], "status_change", "pending_approval", "Submitted for approval", "", day(1, 1));
        auto& pfi = add(4, "pending_approval", "Mulago Clinic", clinic, day(5), 10, 50000);
        log(4, pfi["id"], "status_change", "pending_approval", "Submitted for approval", "Please check the prices", day(5).addSecs(5400));
        // An upload changes no status, so the empty text becomes a null to_status.
        log(4, pfi["id"], "file_uploaded", "", "File uploaded", "Signed price list", day(4));
        add(5, "confirmed", "Acacia Offices", office, day(4));
        add(5, "draft", "Lakeside Builders", site, day(2));
        add(6, "sent", "Mulago Clinic", clinic, day(20));
        // The invoice stays "sent" with a due date five days past. The reference must be used
        // before the next add() of kind 6.
        auto& overdue = documents[6].last();
        overdue["due_date"] = now.addDays(-5).date().toString(Qt::ISODate).toStdString();
        add(6, "pending_approval", "Acacia Offices", office, day(1));
        add(7, "approved", "Acacia Offices", office, day(3));
        add(8, "draft", "Lakeside Builders", site, day(2));
        add(9, "draft", "Mulago Clinic", {clinic[0], clinic[1]}, day(1));
        add(10, "draft", "Acacia Offices", {office[0], office[2]}, day(1));
        seedSales(office, clinic, day);
        // Runs after the add() calls and counts on from the same nextId, so its invoices and
        // delivery notes take the ids that follow.
        seedInvoicesAndDeliveryNotes(documents, nextId, 5);
        // The ids and titles are written out by hand and must match the adds above: order 1,
        // proforma invoice 1 and quotation 2. Changing the order of those adds would point a task
        // at another document.
        tasks = {Json{{"id", 1}, {"business_id", 5}, {"title", "Approve purchase order SMPL-PO-2026-0001"},
                      {"description", "Paper and toner for the head office"}, {"task_type", "approval"},
                      {"status", "pending"}, {"priority", "high"}, {"created_at", stamp(now.addSecs(-40 * 60))},
                      {"purchase_order_id", 1}},
                 Json{{"id", 2}, {"business_id", 5}, {"title", "Approve proforma invoice SMPL-PFI-2026-0001"},
                      {"description", "Clinic restock"}, {"task_type", "approval"}, {"status", "pending"},
                      {"priority", "normal"}, {"created_at", stamp(now.addSecs(-5 * 3600))}, {"proforma_invoice_id", 1}},
                 Json{{"id", 3}, {"business_id", 5}, {"title", "Approve quotation SMPL-QT-2026-0002"},
                      {"task_type", "approval"}, {"status", "pending"}, {"priority", "low"},
                      {"created_at", stamp(now.addDays(-2))}, {"quotation_id", 2}}};
    }
};

void SampleBackend::addProcurementDocumentRoutes() {
    documents_ = std::make_shared<ProcurementDocumentStore>();
    // Seeded before any route is registered, so the first request already finds data.
    documents_->seed();
    // Handlers capture this shared pointer by value, so the store lives as long as any of them
    // does.
    auto store = documents_;
    for (int k = 0; k < 11; ++k) {
        const QString res = QString::fromLatin1(kKinds[k].resource);
        onSignedIn("POST", res + QStringLiteral("/list"), [store, k](const Account&, const Request& r) {
            // One status, or several separated by commas.
            const QStringList statuses = QString::fromStdString(textOf(r.json, "status")).split(u',', Qt::SkipEmptyParts);
            const QString search = QString::fromStdString(textOf(r.json, "search")).trimmed();
            const int64_t listing = wholeOf(r.json, "business_price_id");
            const int64_t quotation = wholeOf(r.json, "quotation_id");
            const int64_t customer = wholeOf(r.json, "customer_id");
            QList<Json> all;
            // Walks backwards so the latest document added comes first.
            for (auto it = store->documents[k].crbegin(); it != store->documents[k].crend(); ++it) {
                const Json& d = *it;
                // Requests for quotation, purchase orders and goods received notes leave their
                // filtering to purchasingRowMatches(), which gets the whole body. The other kinds
                // are filtered here, and an absent filter lets a row through.
                if (k <= 2) {
                    if (!purchasingRowMatches(d, r.json)) continue;
                } else {
                    if (!statuses.isEmpty() && !statuses.contains(QString::fromStdString(d.value("status", std::string()))))
                        continue;
                    if (quotation > 0 && wholeOf(d, "quotation_id") != quotation) continue;
                    if (customer > 0 && wholeOf(d, "customer_id") != customer) continue;
                }
                // Search looks at the reference number alone, ignoring case, so "qt-2026" finds
                // quotations but a customer's name finds nothing.
                if (!search.isEmpty() &&
                    !QString::fromStdString(d.value("reference_number", std::string())).contains(search, Qt::CaseInsensitive))
                    continue;
                // Covers the first three kinds as well. A document without a customer_id reads as
                // -1 and drops out once a customer is asked for.
                if (customer > 0 && wholeOf(d, "customer_id") != customer) continue;
                // One matching item is enough. Headings and lines without a listing read as -1 and
                // cannot match a positive id.
                if (listing > 0) {
                    bool names = false;
                    for (const Json& i : d["items"]) names = names || wholeOf(i, "business_price_id") == listing;
                    if (!names) continue;
                }
                all.append(d);
            }
            // A missing, zero or negative per_page falls back to 20, which also keeps the division
            // below from dividing by zero.
            const int64_t perPage = std::max<int64_t>(1, wholeOf(r.json, "per_page") > 0 ? wholeOf(r.json, "per_page") : 20);
            const int64_t page = std::max<int64_t>(1, wholeOf(r.json, "page"));
            // Rounds up: 41 rows at 20 a page give 60 / 20 = 3 pages. An empty result still
            // reports one page.
            const int64_t last = std::max<int64_t>(1, (int64_t(all.size()) + perPage - 1) / perPage);
            Json data = Json::array();
            // Page 3 of those 41 rows runs from index 40 up to 41, a single row. A page past the
            // end starts beyond the size and returns no data.
            for (int64_t i = (page - 1) * perPage; i < std::min<int64_t>(page * perPage, all.size()); ++i)
                data.push_back(all[i]);
            return CannedResponse::json({{"data", data},
                                         {"meta", {{"current_page", page}, {"last_page", last}, {"per_page", perPage}, {"total", all.size()}}}});
        });
        onSignedIn("POST", res, [this, store, k](const Account&, const Request& r) {
            if (!r.json.is_object()) return failure("The given data was invalid.", 422);
            // add() supplies the id, reference, defaults and first history entry. "New customer"
            // merely fills the party until the body or the steps below replace it.
            Json& d = store->add(k, "draft", "New customer", {}, QDateTime::currentDateTime());
            // The store decides the id, status and reference number, so those three keys in the
            // body are ignored. Other keys overwrite the defaults.
            for (const auto& [key, value] : r.json.items())
                if (key != "id" && key != "status" && key != "reference_number") d[key] = value;
            completePurchasingDocument(k, d, store->documents, 5);
            if (k == 1) nameMarketCategory(d, marketCategories_);
            completeSalesDocument(k, d, r.json, true);
            // The body may have brought a different customer_id, which would leave the block add()
            // embedded describing somebody else.
            if (wholeOf(d, "customer_id") > 0) d["customer"] = procurementCustomerEmbed(wholeOf(d, "customer_id"));
            return CannedResponse::json({{"message", "Created"}, {"id", d["id"]}, {"data", d}}, 201);
        });
        for (int id = 1; id <= kIdsPerKind; ++id) {
            const QString path = res + QStringLiteral("/%1").arg(id);
            onSignedIn("GET", path, [this, store, k, id, res](const Account&, const Request&) {
                if (Json* d = store->find(k, id)) {
                    // Works on a copy, so the library items are looked up afresh for each answer
                    // and are not written into the store.
                    Json answer = *d;
                    answer["library_items"] = libraryItemsOf(res, id);
                    return CannedResponse::json(answer);
                }
                return failure("Document not found", 404);
            });
            onSignedIn("PUT", path, [this, store, k, id](const Account&, const Request& r) {
                Json* d = store->find(k, id);
                if (!d) return failure("Document not found", 404);
                const std::string status = d->value("status", std::string());
                // A rejected document can be corrected, and it stays rejected until it is
                // submitted again. In any other status its contents are closed to this route.
                if (status != "draft" && status != "rejected") return failure("Only drafts can be edited", 422);
                if (r.json.is_object())
                    for (const auto& [key, value] : r.json.items())
                        if (key != "id" && key != "status" && key != "reference_number") (*d)[key] = value;
                // Runs after the merge, so it works from the edited values.
                completePurchasingDocument(k, *d, store->documents, 5);
                if (k == 1) nameMarketCategory(*d, marketCategories_);
                completeSalesDocument(k, *d, r.json, false);
                // The customer block is rebuilt when the body names a customer_id. Otherwise the
                // stored block stays.
                if (r.json.is_object() && r.json.contains("customer_id"))
                    (*d)["customer"] = procurementCustomerEmbed(wholeOf(*d, "customer_id"));
                return CannedResponse::json({{"message", "Updated"}, {"data", *d}});
            });
            // One workflow step: the statuses it starts from, where it goes, its history line.
            auto step = [store, k, id](const char* route, std::function<std::string(const Json& doc, const Json& body, std::string* why)> next,
                                       const char* title) {
                // next() decides the step: it returns the new status, or empty text with the
                // reason in why. It runs before anything is changed, so a refused step leaves the
                // document and its history untouched and answers 422.
                return [store, k, id, next, title](const Account& a, const Request& r) {
                    Json* d = store->find(k, id);
                    if (!d) return failure("Document not found", 404);
                    std::string why;
                    const std::string to = next(*d, r.json, &why);
                    if (to.empty()) return failure(why, 422);
                    (*d)["status"] = to;
                    // Goods received against an order move the order on.
                    if (k == 2 && to == "approved" && receiveIntoPurchaseOrder(store->documents, *d))
                        store->log(1, wholeOf(*d, "purchase_order_id"), "status_change", "completed", "Received in full", "",
                                   QDateTime::currentDateTime(), a.name.toUtf8().constData());
                    // The reason is kept on the document as well as in the history entry below.
                    if (to == "rejected") (*d)["rejected_reason"] = textOf(r.json, "reason");
                    // The temporary from toUtf8() lives until the whole call ends, and log()
                    // copies the name before that.
                    store->log(k, id, "status_change", to, title, to == "rejected" ? textOf(r.json, "reason") : std::string(),
                               QDateTime::currentDateTime(), a.name.toUtf8().constData());
                    return CannedResponse::json({{"message", "Done"}, {"data", *d}});
                };
            };
            onSignedIn("POST", path + QStringLiteral("/submit"), step("submit", [](const Json& d, const Json&, std::string* why) {
                const std::string s = d.value("status", std::string());
                if (s == "draft" || s == "rejected") return std::string("pending_approval");
                *why = "Only drafts and rejected documents can be submitted";
                return std::string();
            }, "Submitted for approval"));
            onSignedIn("POST", path + QStringLiteral("/approve"), step("approve", [k](const Json& d, const Json&, std::string* why) {
                // The target depends on the kind: a purchase order goes to "sent", a sales order
                // to "confirmed", a delivery note to "approved".
                if (d.value("status", std::string()) == "pending_approval") return std::string(kKinds[k].approvedStatus);
                *why = "Only documents pending approval can be approved";
                return std::string();
            }, "Approved"));
            onSignedIn("POST", path + QStringLiteral("/reject"), step("reject", [](const Json& d, const Json& body, std::string* why) {
                // Status is checked before the reason, so a draft rejected without a reason gets
                // the message about its status.
                if (d.value("status", std::string()) != "pending_approval") {
                    *why = "Only documents pending approval can be rejected";
                    return std::string();
                }
                // A reason made of spaces counts as missing.
                if (QString::fromStdString(textOf(body, "reason")).trimmed().isEmpty()) {
                    *why = "The reason field is required.";
                    return std::string();
                }
                return std::string("rejected");
            }, "Rejected"));
            onSignedIn("POST", path + QStringLiteral("/status"), step("status", [k](const Json&, const Json& body, std::string* why) {
                if (k == 1) return std::string("completed");  // a purchase order only completes
                // For the other kinds, the text sent becomes the status as it stands. A goods
                // received note set to "approved" this way also goes through the receiving check
                // in step.
                const std::string to = textOf(body, "status");
                if (to.empty()) *why = "The status field is required.";
                return to;
            }, "Status changed"));
            onSignedIn("POST", path + QStringLiteral("/duplicate"), [store, k, id](const Account&, const Request& r) {
                Json* d = store->find(k, id);
                if (!d) return failure("Document not found", 404);
                // Must be copied before add(), which appends to the same list and may leave d
                // dangling.
                Json copy = *d;
                // add() is called for its new id, reference, list entry and history. Its contents
                // are then overwritten by the copy, so the id and reference are saved first and
                // put back after.
                Json& made = store->add(k, "draft", "", {}, QDateTime::currentDateTime());
                const Json newId = made["id"];
                const Json ref = made["reference_number"];
                made = copy;
                made["id"] = newId;
                made["reference_number"] = ref;
                made["status"] = "draft";
                made["created_at"] = stamp(QDateTime::currentDateTime());
                // A request for quotation can be duplicated for another supplier. Other kinds
                // ignore supplier_id here.
                if (k == 0 && wholeOf(r.json, "supplier_id") > 0) made["supplier_id"] = wholeOf(r.json, "supplier_id");
                completePurchasingDocument(k, made, store->documents, 5);
                return CannedResponse::json({{"message", "Duplicated"}, {"id", newId}, {"data", made}});
            });
            onSignedIn("GET", path + QStringLiteral("/timeline"), [store, res, id, k](const Account&, const Request&) {
                if (!store->find(k, id)) return failure("Document not found", 404);
                Json data = Json::array();
                // The key must be built just as log() builds it. value() returns an empty list for
                // an unknown key without inserting one.
                for (const Json& e : store->timelines.value(QStringLiteral("%1/%2").arg(res).arg(id))) data.push_back(e);
                return CannedResponse::json({{"data", data}});
            });
        }
    }
    // The aliasing constructor points at the invoice list but shares ownership of the whole store,
    // so the payment handlers keep that store alive. 6 is the invoices row of kKinds.
    addInvoicePaymentRoutes(std::shared_ptr<QList<Json>>(store, &store->documents[6]));
    onSignedIn("POST", "tasks/list", [store](const Account&, const Request& r) {
        Json data = Json::array();
        const std::string status = textOf(r.json, "status");
        // Without a status all tasks are returned. The result is not paged, so meta reports a
        // single page.
        for (const Json& t : store->tasks)
            if (status.empty() || t.value("status", std::string()) == status) data.push_back(t);
        return CannedResponse::json({{"data", data}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", data.size()}}}});
    });
    onSignedIn("GET", "tasks/count-pending", [store](const Account&, const Request&) {
        int n = 0;
        // Each comparison adds 1 or 0.
        for (const Json& t : store->tasks) n += t.value("status", std::string()) == "pending";
        return CannedResponse::json({{"count", n}});
    });
}

}  // namespace demo
