// Sample Supplies Ltd's document library: four files (a delivery photo, a
// price list linked to a purchase order, a stock sheet and a note) whose
// bytes sit in the sample storage, and the list, create, update, read and
// delete routes of the library.

#include "sample_backend.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

namespace demo {

namespace sample_procurement_library_cpp {

using Json = SampleBackend::Json;
using testsupport::CannedResponse;

// Also caps creation: the create route refuses once the next id passes 200, since an item with id
// 201 would have no read, update or delete route. Deleting does not lower the next id, so with
// four seeded items at most 196 more can be made in one run.
constexpr int kMaxLibraryItems = 200;  // the fake matches whole paths: one route per id

// Draws the picture in memory and answers it as PNG bytes, so the sample needs no image file on
// disk.
QByteArray deliveryPhoto() {
    QImage img(800, 600, QImage::Format_RGB32);
    img.fill(QColor(0xFFECEFF1));
    QPainter p(&img);
    p.fillRect(QRect(0, 420, 800, 180), QColor(0xFF8D6E63));
    p.fillRect(QRect(120, 180, 360, 260), QColor(0xFF2E7D32));
    p.fillRect(QRect(480, 260, 200, 180), QColor(0xFF388E3C));
    p.setBrush(QColor(0xFF263238));
    p.drawEllipse(QRect(170, 400, 80, 80));
    p.drawEllipse(QRect(520, 400, 80, 80));
    // Four windows starting at x = 150, 225, 300 and 375; the last one ends at 435, inside the
    // body, which spans 120 to 480.
    for (int i = 0; i < 4; ++i) p.fillRect(QRect(150 + i * 75, 300, 60, 60), QColor(0xFFD7CCC8));
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(36);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(120, 190, 360, 60), Qt::AlignCenter, QStringLiteral("SAMPLE SUPPLIES"));
    // The painter has to let go of the image before it is saved; painting must be finished when
    // the pixels are encoded.
    p.end();
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return out;
}

// Writes a one-page A4 PDF into a byte array through a buffer. Positions are in the writer's own
// units, 1200 to the inch by default, so the left margin of 400 is a third of an inch, while the
// font sizes are in points.
QByteArray priceListPdf() {
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    QPdfWriter w(&b);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setTitle(QStringLiteral("Price list 2026"));
    QPainter p(&w);
    QFont f(QStringLiteral("Helvetica"), 18, QFont::Bold);
    p.setFont(f);
    p.drawText(QPointF(400, 600), QStringLiteral("Sample Supplies Ltd - Price list 2026"));
    p.setFont(QFont(QStringLiteral("Helvetica"), 11));
    const char* rows[] = {"A4 paper ream            UGX 28,000", "Toner cartridge          UGX 185,000",
                          "Cement 50kg              UGX 34,000", "Surgical gloves (box)    UGX 21,000"};
    int y = 1200;
    for (const char* r : rows) {
        p.drawText(QPointF(400, y), QString::fromLatin1(r));
        y += 400;
    }
    // Ending the painter is what completes the PDF in the buffer; taking the bytes earlier would
    // give a cut-off document.
    p.end();
    return out;
}

}  // namespace sample_procurement_library_cpp

using namespace sample_procurement_library_cpp;

// The stored object's link as the storage hands it out, at answer time.
SampleBackend::Json SampleBackend::libraryItemAnswer(Json item) const {
    // "object" is the storage's internal name for the bytes and must not reach the client. The
    // item came in by value, so erasing the key here leaves the stored record intact. An item
    // without the key, such as one whose "provided_file" came from a request, goes out with the
    // link it holds.
    if (item.contains("object")) {
        const QString link = storage_.downloadLinkOf(QString::fromStdString(item["object"].get<std::string>()));
        if (!link.isEmpty()) item["provided_file"] = link.toStdString();
        item.erase("object");
    }
    return item;
}

// Finds the library items attached to one document by turning the resource's path name into the
// link key the items carry: "purchase-orders" with id 1 looks for "purchase_order_id" equal to 1
// and finds the seeded price list. A resource missing from the table gives an empty array.
SampleBackend::Json SampleBackend::libraryItemsOf(const QString& resource, int64_t documentId) const {
    static const std::pair<const char*, const char*> kLinkKeys[] = {
        {"rfqs", "rfq_id"}, {"purchase-orders", "purchase_order_id"}, {"goods-received-notes", "grn_id"},
        {"quotations", "quotation_id"}, {"proforma-invoices", "proforma_invoice_id"}, {"sales-orders", "sales_order_id"},
        {"invoices", "invoice_id"}, {"delivery-notes", "delivery_note_id"}, {"call-offs", "call_off_id"},
        {"credit-notes", "credit_note_id"}, {"sales-returns", "sales_return_id"}};
    Json out = Json::array();
    for (const auto& [res, key] : kLinkKeys) {
        if (resource != QLatin1String(res)) continue;
        // The integer check comes before the read because a link arrives as the client sent it,
        // and reading a string as a number would throw.
        for (const Json& i : libraryItems_)
            if (i.contains(key) && i[key].is_number_integer() && i[key].get<int64_t>() == documentId)
                out.push_back(libraryItemAnswer(i));
    }
    return out;
}

// Fills the storage and the item list first, then registers the routes. The small lambdas are
// shared by the handlers and copied into them, because the handlers run long after this method has
// returned.
void SampleBackend::addProcurementLibraryRoutes() {
    const QString folder = QStringLiteral("library-items/%1/").arg(kSuppliesBusinessId);
    struct Seed {
        const char* object;
        QByteArray bytes;
        const char* contentType;
        Json item;
    };
    const QByteArray sheet = "Item,On hand,Reorder at\nA4 paper ream,40,10\nToner cartridge,6,2\nCement 50kg,120,30\n";
    const QByteArray note = "Deliveries to the clinic go through the side gate before 10 am.\nCall the store keeper on arrival.\n";
    const QList<Seed> seeds{
        {"delivery_photo.png", sample_procurement_library_cpp::deliveryPhoto(), "image/png",
         {{"name", "Delivery at the clinic"}, {"description", "Boxes unloaded at Mulago Clinic"}, {"file_type", "image"},
          {"file_extension", "png"}, {"mime_type", "image/png"}}},
        {"price_list_2026.pdf", sample_procurement_library_cpp::priceListPdf(), "application/pdf",
         {{"name", "Price list 2026"}, {"description", "Supplier prices agreed for the year"}, {"file_type", "pdf"},
          {"file_extension", "pdf"}, {"mime_type", "application/pdf"}, {"purchase_order_id", 1},
          {"purchase_order", {{"id", 1}, {"reference_number", "SMPL-PO-2026-0001"}}}}},
        {"stock_levels.csv", sheet, "text/csv",
         {{"name", "Stock levels"}, {"file_type", "spreadsheet"}, {"file_extension", "csv"}, {"mime_type", "text/csv"}}},
        {"delivery_note.txt", note, "text/plain",
         {{"name", "Delivery instructions"}, {"file_type", "document"}, {"file_extension", "txt"}, {"mime_type", "text/plain"}}},
    };
    Json objects = Json::object();
    const QDateTime now = QDateTime::currentDateTime();
    int n = 0;
    for (const Seed& s : seeds) {
        // The same full name keys the bytes in the storage and goes into the item's "object";
        // libraryItemAnswer can only find a link while the two agree.
        const QString object = folder + QString::fromLatin1(s.object);
        // The counter rises here, before the item is built, so the first file gets token
        // "sample-1" and id 1.
        objects[object.toStdString()] = {{"token", "sample-" + std::to_string(++n)},
                                         {"bytes", s.bytes.toBase64().toStdString()},
                                         {"content_type", s.contentType}};
        Json item{{"id", n}, {"business_id", kSuppliesBusinessId}};
        // The file's own fields are laid over the common ones; size, uploader and dates follow,
        // taken from the real bytes and the clock.
        for (const auto& [k, v] : s.item.items()) item[k] = v;
        item["file_size"] = s.bytes.size();
        item["uploaded_by"] = 1;
        item["uploaded_by_user"] = {{"id", 1}, {"name", "Sample Owner"}};
        item["object"] = object.toStdString();
        // Spreads the dates two days apart: item 1 is 8 days old and item 4 is 2 days old, so a
        // higher id is also a newer item.
        const std::string at = now.addDays(-10 + 2 * n).toUTC().toString(Qt::ISODate).toStdString();
        item["created_at"] = at;
        item["updated_at"] = at;
        libraryItems_.append(item);
    }
    // The first id free after the seeds, here 5.
    nextLibraryItemId_ = n + 1;
    storage_.restoreState(objects);

    auto answerOf = [this](Json item) { return libraryItemAnswer(std::move(item)); };
    // The pointer leads into the list itself, so a handler can edit through it, but it holds only
    // until the list gains or loses an item.
    auto find = [this](int64_t id) -> Json* {
        for (Json& i : libraryItems_)
            if (i.value("id", int64_t(0)) == id) return &i;
        return nullptr;
    };
    onSignedIn("POST", QStringLiteral("library-items/list"), [this, answerOf](const Account&, const Request& r) {
        // Takes a number or a string of digits. A missing key or another type gives the fallback,
        // while text that is no number gives 0, which the lower bounds below lift to 1 for the
        // paging values.
        const auto intOf = [&r](const char* key, int64_t fallback) {
            if (!r.json.is_object() || !r.json.contains(key)) return fallback;
            const Json& v = r.json[key];
            if (v.is_number_integer()) return v.get<int64_t>();
            if (v.is_string()) return int64_t(QString::fromStdString(v.get<std::string>()).toLongLong());
            return fallback;
        };
        const int64_t business = intOf("business_id", 0);
        QList<Json> all;
        // Walks backwards so the newest item comes first.
        for (auto it = libraryItems_.crbegin(); it != libraryItems_.crend(); ++it)
            if (it->value("business_id", int64_t(0)) == business) all.append(answerOf(*it));
        const int64_t perPage = std::max<int64_t>(1, intOf("per_page", 20));
        const int64_t page = std::max<int64_t>(1, intOf("page", 1));
        // Rounds up: 4 items at 3 a page give (4 + 2) / 3 = 2 pages. An empty library still
        // reports one page.
        const int64_t last = std::max<int64_t>(1, (int64_t(all.size()) + perPage - 1) / perPage);
        Json data = Json::array();
        // Page 2 at 3 a page runs from index 3 up to min(6, 4), one row; a page past the end gives
        // an empty list.
        for (int64_t i = (page - 1) * perPage; i < std::min<int64_t>(page * perPage, all.size()); ++i) data.push_back(all[i]);
        return CannedResponse::json(
            {{"data", data}, {"meta", {{"current_page", page}, {"last_page", last}, {"per_page", perPage}, {"total", all.size()}}}});
    });
    // Keys the form sends; anything else stays as the store has it.
    static const char* const kKeys[] = {"name", "description", "provided_file", "file_extension", "file_size", "uploaded_by",
                                        "file_type", "mime_type", "purchase_order_id", "rfq_id", "quotation_id",
                                        "proforma_invoice_id", "sales_order_id", "invoice_id", "delivery_note_id",
                                        "call_off_id", "credit_note_id", "sales_return_id", "grn_id"};
    // Shared by create and update: an absent key leaves the field alone, null removes it and any
    // other value replaces it. It can use kKeys without a capture because the array is static,
    // which also keeps it alive for later requests.
    auto apply = [](Json& item, const Json& body) {
        for (const char* k : kKeys) {
            if (!body.contains(k)) continue;
            if (body[k].is_null())
                item.erase(k);
            else
                item[k] = body[k];
        }
        // A file sent by the client replaces the stored one; if "object" stayed, the answer would
        // overwrite the new link with the old.
        if (body.contains("provided_file")) item.erase("object");
        // A link changed: the embedded document no longer matches.
        for (const char* nested : {"purchase_order", "rfq", "quotation", "proforma_invoice", "sales_order", "invoice",
                                   "delivery_note", "call_off", "credit_note", "sales_return"})
            if (body.contains(std::string(nested) + "_id")) item.erase(nested);
        item["updated_at"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
    };
    onSignedIn("POST", QStringLiteral("library-items/create"), [this, apply, answerOf](const Account& a, const Request& r) {
        // The type is checked before the text is read, and a name of blanks alone counts as
        // missing.
        if (!r.json.is_object() || !r.json.contains("name") || !r.json["name"].is_string() ||
            QString::fromStdString(r.json["name"].get<std::string>()).trimmed().isEmpty())
            return CannedResponse::json({{"message", "The name field is required."}}, 422);
        if (nextLibraryItemId_ > kMaxLibraryItems)
            return CannedResponse::json({{"message", "The sample library is full"}}, 422);
        Json item{{"id", nextLibraryItemId_++}, {"business_id", r.json.value("business_id", int64_t(0))}};
        apply(item, r.json);
        item["uploaded_by_user"] = {{"id", a.id}, {"name", a.name.toStdString()}};
        // Copied after apply has set "updated_at", so a new item shows the same moment in both.
        item["created_at"] = item["updated_at"];
        libraryItems_.append(item);
        return CannedResponse::json({{"message", "Created"}, {"id", item["id"]}, {"data", answerOf(item)}}, 201);
    });
    // Routes exist for ids that have no item yet. Each handler looks its id up at request time, so
    // a created item is reachable at once and a deleted one turns into a 404.
    for (int id = 1; id <= kMaxLibraryItems; ++id) {
        const QString path = QStringLiteral("library-items/%1").arg(id);
        onSignedIn("GET", path, [find, answerOf, id](const Account&, const Request&) {
            if (Json* i = find(id)) return CannedResponse::json(answerOf(*i));
            return CannedResponse::json({{"message", "Library item not found"}}, 404);
        });
        onSignedIn("POST", path + QStringLiteral("/update"), [find, apply, answerOf, id](const Account&, const Request& r) {
            Json* i = find(id);
            if (!i) return CannedResponse::json({{"message", "Library item not found"}}, 404);
            // A body that is not an object changes nothing and is still answered as an update.
            if (r.json.is_object()) apply(*i, r.json);
            return CannedResponse::json({{"message", "Updated"}, {"data", answerOf(*i)}});
        });
        onSignedIn("DELETE", path, [this, id](const Account&, const Request&) {
            for (int k = 0; k < libraryItems_.size(); ++k)
                if (libraryItems_[k].value("id", int64_t(0)) == id) {
                    // Returns straight after the removal, since the loop's index no longer fits
                    // the shortened list.
                    libraryItems_.removeAt(k);
                    return CannedResponse::raw({}, 204);
                }
            return CannedResponse::json({{"message", "Library item not found"}}, 404);
        });
    }
}

}  // namespace demo
