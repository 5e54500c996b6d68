/*
 * Reads and writes one library file record, sorts it by file type, finds the document it is linked
 * to, and fetches or deletes it over the API. The field table serves fromJson, toJson and
 * linkedDocument alike, and the list of link keys sets the order for the last two. Documents read
 * their "library_items" through fromJson as well, so one unreadable item fails the whole document.
 */
#include "procurement/models/procurement_library_item.h"

#include "procurement/models/procurement_fields.h"
#include "services_and_utils/api_service.h"

#include <QSet>

namespace app {

using namespace procurement_fields;

namespace procurement_library_item_cpp {

using Item = ProcurementLibraryItem;

// The link keys in the order linkedDocument looks at them.
const std::initializer_list<const char*> kLinkKeys{
    "purchase_order_id", "rfq_id",          "invoice_id",   "proforma_invoice_id",
    "delivery_note_id",  "sales_order_id",  "quotation_id", "call_off_id",
    "credit_note_id",    "sales_return_id", "grn_id"};

// The link entries must point to whole-number members, because linkedDocument takes them out of
// the variant by that type. A new link needs an entry here and its key in kLinkKeys; without the
// second it is read but neither written nor found.
const Fields<Item>& itemFields() {
    static const Fields<Item> fields{
        {"id", &Item::id},
        {"business_id", &Item::businessId},
        {"name", &Item::name},
        {"description", &Item::description},
        {"file", &Item::file},
        {"provided_file", &Item::providedFile},
        {"file_type", &Item::fileType},
        {"file_extension", &Item::fileExtension},
        {"mime_type", &Item::mimeType},
        {"file_size", &Item::fileSize},
        {"uploaded_by", &Item::uploadedBy},
        {"created_at", &Item::createdAt},
        {"updated_at", &Item::updatedAt},
        {"purchase_order_id", &Item::purchaseOrderId},
        {"rfq_id", &Item::rfqId},
        {"invoice_id", &Item::invoiceId},
        {"proforma_invoice_id", &Item::proformaInvoiceId},
        {"delivery_note_id", &Item::deliveryNoteId},
        {"sales_order_id", &Item::salesOrderId},
        {"quotation_id", &Item::quotationId},
        {"call_off_id", &Item::callOffId},
        {"credit_note_id", &Item::creditNoteId},
        {"sales_return_id", &Item::salesReturnId},
        {"grn_id", &Item::grnId},
    };
    return fields;
}

// Compares the whole text, so "PNG" matches "png" but "image/png" does not. Only the type is
// lowered: the entries of `kinds` must already be in lower case.
bool typeIn(const std::optional<QString>& type, std::initializer_list<const char*> kinds) {
    if (!type) return false;
    const QString lower = type->toLower();
    for (const char* k : kinds) {
        if (lower == QLatin1String(k)) return true;
    }
    return false;
}

}  // namespace procurement_library_item_cpp

bool ProcurementLibraryItem::isPdf() const { return procurement_library_item_cpp::typeIn(fileType, {"pdf"}); }
// The type may be a general word or an extension, so both "image" and "jpg" count. Neither the
// file extension nor the MIME type is consulted.
bool ProcurementLibraryItem::isImage() const {
    return procurement_library_item_cpp::typeIn(fileType, {"image", "png", "jpg", "jpeg", "gif", "webp"});
}
bool ProcurementLibraryItem::isDocument() const {
    return procurement_library_item_cpp::typeIn(fileType, {"document", "doc", "docx", "txt", "rtf"});
}

QString ProcurementLibraryItem::fileSizeDisplay() const {
    if (!fileSize) return {};
    const int64_t size = *fileSize;
    // The unit is chosen from the exact size and the rounding comes after: 1023 gives "1023B",
    // 1536 gives "1.5KB", and 1048575 still gives "1024.0KB" because it lies below the MB limit.
    if (size < 1024) return QString::number(size) + QStringLiteral("B");
    if (size < 1048576) return QString::number(double(size) / 1024.0, 'f', 1) + QStringLiteral("KB");
    return QString::number(double(size) / 1048576.0, 'f', 1) + QStringLiteral("MB");
}

// With "rfq_id" 7 and "invoice_id" 9 both set the result is ("rfq_id", 7), as the key list and not
// the JSON decides. The keys are spelled as procurement_doc_type::linkKey gives them, so a result
// can be matched to a kind.
std::optional<std::pair<QString, int64_t>> ProcurementLibraryItem::linkedDocument() const {
    for (const char* key : procurement_library_item_cpp::kLinkKeys) {
        for (const Field<ProcurementLibraryItem>& f : procurement_library_item_cpp::itemFields()) {
            if (std::strcmp(f.key, key) != 0) continue;
            // std::get throws std::bad_variant_access if the field is not a whole-number member.
            const auto& value = this->*std::get<std::optional<int64_t> ProcurementLibraryItem::*>(f.member);
            if (value) return std::make_pair(QString::fromLatin1(key), *value);
        }
    }
    return std::nullopt;
}

std::optional<ProcurementLibraryItem> ProcurementLibraryItem::fromJson(const Json& json, QString* error) {
    FieldReader r(json);
    ProcurementLibraryItem item;
    readFields(r, item, procurement_library_item_cpp::itemFields());
    // The embedded objects are optional: a key that is absent or holds something other than an
    // object leaves a null pointer and does not fail the item. The link ids are read separately,
    // so an id can be set while its object is null.
    item.purchaseOrder = heldObject(r, "purchase_order");
    item.rfq = heldObject(r, "rfq");
    item.quotation = heldObject(r, "quotation");
    item.proformaInvoice = heldObject(r, "proforma_invoice");
    item.salesOrder = heldObject(r, "sales_order");
    item.invoice = heldObject(r, "invoice");
    item.deliveryNote = heldObject(r, "delivery_note");
    item.callOff = heldObject(r, "call_off");
    item.creditNote = heldObject(r, "credit_note");
    item.salesReturn = heldObject(r, "sales_return");
    item.uploadedByUser = heldObject(r, "uploaded_by_user");
    // A text key of the wrong kind does not stop the reads above; the failure is kept in the
    // reader and turns into nullopt here.
    return finish(r, std::move(item), "ProcurementLibraryItem", error);
}

Json ProcurementLibraryItem::toJson() const {
    Json o = Json::object();
    writeFields(o, *this, procurement_library_item_cpp::itemFields(),
                {"id", "business_id", "name", "description", "file", "provided_file", "file_type", "file_extension",
                 "mime_type", "file_size", "uploaded_by"});
    // The same list gives linkedDocument its priority, so reordering it changes both the lookup
    // and the order of the written keys.
    writeFields(o, *this, procurement_library_item_cpp::itemFields(), procurement_library_item_cpp::kLinkKeys);
    return o;
}

void ProcurementLibraryItem::getById(int64_t id, std::function<void(std::optional<ProcurementLibraryItem>)> done,
                                     QObject* context) {
    // Goes through fetch and passes on just the record, so the caller learns that there is no item
    // but not why.
    fetch(id, [done = std::move(done)](const ReadRecord<ProcurementLibraryItem>& read) { done(read.record); }, context);
}

void ProcurementLibraryItem::fetch(int64_t id, std::function<void(const ReadRecord<ProcurementLibraryItem>&)> done,
                                   QObject* context) {
    // `done` is moved into the callback because the answer may arrive after this function has
    // returned.
    ApiService(context).get(QStringLiteral("library-items/%1").arg(id), [done = std::move(done)](const ApiResponse& r) {
        done(readRecord<ProcurementLibraryItem>(r));
    });
}

// Hands over the answer without readRecord, as a deletion has no item to read; the caller judges
// success from the response.
void ProcurementLibraryItem::remove(int64_t id, std::function<void(const ApiResponse&)> done, QObject* context) {
    ApiService(context).del(QStringLiteral("library-items/%1").arg(id), std::move(done));
}

}  // namespace app
