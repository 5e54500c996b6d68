/*
 * Classifies files by extension, builds the JSON bodies that create or update a library item, and
 * prepares an item's texts and links for display. pickedFile() describes a local file and
 * withinLimit() checks its size; a stored file then enters either body through putStoredFile(),
 * which derives its types from the extension. updateBody() works by difference, using linkOf() to
 * learn the item's present link. The functions keep no state between calls beyond constant tables.
 */
#include "procurement/library/library_item_rules.h"

#include <QRegularExpression>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

#include <nlohmann/json.hpp>

namespace app::library_item {

using Json = nlohmann::ordered_json;

// Expects the extension without its dot, in any case: "PDF" gives "pdf", but ".pdf" matches
// nothing and gives "file".
QString inferFileType(const QString& extension) {
    const QString e = extension.toLower();
    static const QStringList images{"jpg", "jpeg", "png", "gif", "webp"};
    static const QStringList documents{"doc", "docx", "txt", "rtf"};
    static const QStringList sheets{"xls", "xlsx", "csv"};
    if (images.contains(e)) return QStringLiteral("image");
    if (e == u"pdf") return QStringLiteral("pdf");
    if (documents.contains(e)) return QStringLiteral("document");
    if (sheets.contains(e)) return QStringLiteral("spreadsheet");
    return QStringLiteral("file");
}

// Covers the same extensions as inferFileType(). Add a new one to both, or a body could pair the
// type "image" with the generic octet-stream.
QString inferMimeType(const QString& extension) {
    static const QHash<QString, QString> types{
        {"pdf", "application/pdf"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"png", "image/png"},
        {"gif", "image/gif"},
        {"webp", "image/webp"},
        {"doc", "application/msword"},
        {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"xls", "application/vnd.ms-excel"},
        {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {"csv", "text/csv"},
        {"txt", "text/plain"},
        {"rtf", "application/rtf"},
    };
    return types.value(extension.toLower(), QStringLiteral("application/octet-stream"));
}

// "txt" and "rtf" get the generic file icon here, although inferFileType() calls them documents.
QString fileIconName(const QString& extension) {
    const QString e = extension.toLower();
    if (e == u"pdf") return QStringLiteral("picture_as_pdf");
    if (QStringList{"jpg", "jpeg", "png", "gif", "webp"}.contains(e)) return QStringLiteral("image");
    if (e == u"doc" || e == u"docx") return QStringLiteral("description");
    if (QStringList{"xls", "xlsx", "csv"}.contains(e)) return QStringLiteral("table_chart");
    return QStringLiteral("insert_drive_file");
}

// Units are powers of 1024: 1023 gives "1023B", 1536 gives "1.5 KB" and 1048576 is the first size
// shown in MB, as "1.0 MB".
QString formatSize(qint64 bytes) {
    if (bytes < 1024) return QString::number(bytes) + QStringLiteral("B");
    if (bytes > 1048575) return QString::number(double(bytes) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
    return QString::number(double(bytes) / 1024.0, 'f', 1) + QStringLiteral(" KB");
}

QStringList documentExtensions() { return {"pdf", "doc", "docx", "xls", "xlsx", "csv", "txt", "rtf"}; }

// Gives nothing for a missing path, a directory or an unreadable file, so a returned record
// described a readable file at the time of the call.
std::optional<PickedFile> pickedFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) return std::nullopt;
    PickedFile f;
    f.path = path;
    f.name = info.fileName();
    f.size = info.size();
    const int dot = f.name.lastIndexOf(QLatin1Char('.'));
    // Only the part after the last dot counts: "a.tar.gz" gives "gz". A name without a dot is
    // taken whole, so "README" gives "readme", which the type lookups treat as unknown.
    f.extension = (dot < 0 ? f.name : f.name.mid(dot + 1)).toLower();
    return f;
}

// The limit itself is allowed; a file of unknown size is refused.
bool withinLimit(const PickedFile& file) { return file.size && *file.size <= kMaxFileBytes; }

namespace library_item_rules_cpp {

// The switch has no default, so a compiler that checks enum switches can point out a kind added
// later; a value outside the cases gives nothing.
std::optional<int64_t> linkIdOfKind(const ProcurementLibraryItem& i, ProcurementDocType kind) {
    switch (kind) {
    case ProcurementDocType::purchaseOrder: return i.purchaseOrderId;
    case ProcurementDocType::rfq: return i.rfqId;
    case ProcurementDocType::quotation: return i.quotationId;
    case ProcurementDocType::proformaInvoice: return i.proformaInvoiceId;
    case ProcurementDocType::salesOrder: return i.salesOrderId;
    case ProcurementDocType::invoice: return i.invoiceId;
    case ProcurementDocType::deliveryNote: return i.deliveryNoteId;
    case ProcurementDocType::callOff: return i.callOffId;
    case ProcurementDocType::creditNote: return i.creditNoteId;
    case ProcurementDocType::salesReturn: return i.salesReturnId;
    case ProcurementDocType::grn: return i.grnId;
    }
    return std::nullopt;
}

// Unknown size, uploader or extension leave their keys out, but both types are always written: an
// empty extension yields "file" and "application/octet-stream".
void putStoredFile(Json& body, const StoredFile& f) {
    body["provided_file"] = f.link.toStdString();
    if (!f.extension.isEmpty()) body["file_extension"] = f.extension.toStdString();
    if (f.size) body["file_size"] = *f.size;
    if (f.uploadedBy) body["uploaded_by"] = *f.uploadedBy;
    body["file_type"] = inferFileType(f.extension).toStdString();
    body["mime_type"] = inferMimeType(f.extension).toStdString();
}

}  // namespace library_item_rules_cpp

using namespace library_item_rules_cpp;

// The first kind in kAll order that has an id wins, so an item carrying several ids reports just
// one link. Without any id the result is an empty Link.
Link linkOf(const ProcurementLibraryItem& item) {
    for (const auto kind : procurement_doc_type::kAll)
        if (const auto id = linkIdOfKind(item, kind)) return Link{kind, id, {}};
    return {};
}

std::optional<QString> nameError(const QString& name) {
    if (name.trimmed().isEmpty()) return QStringLiteral("Required");
    return std::nullopt;
}

// Writes the trimmed name even when it is empty, so nameError() has to be asked first. A link
// needs both its kind and its document id, otherwise no link key is sent.
Json createBody(const FormValues& v, int64_t businessId) {
    Json body = Json::object();
    body["name"] = v.name.trimmed().toStdString();
    const QString description = v.description.trimmed();
    if (!description.isEmpty()) body["description"] = description.toStdString();
    body["business_id"] = businessId;
    if (v.file) putStoredFile(body, *v.file);
    if (v.link.kind && v.link.documentId)
        body[procurement_doc_type::linkKey(*v.link.kind).toStdString()] = *v.link.documentId;
    return body;
}

// Holds only what differs from the item, so an empty object means there is nothing to save. Texts
// are compared trimmed, and a missing one equals an empty one; a cleared description is sent as
// null, since leaving it out would mean unchanged.
Json updateBody(const FormValues& v, const ProcurementLibraryItem& item) {
    Json body = Json::object();
    const QString name = v.name.trimmed();
    if (name != item.name.value_or(QString()).trimmed()) body["name"] = name.toStdString();
    const QString description = v.description.trimmed();
    if (description != item.description.value_or(QString()).trimmed())
        body["description"] = description.isEmpty() ? Json(nullptr) : Json(description.toStdString());
    if (v.file) putStoredFile(body, *v.file);
    const Link before = linkOf(item);
    Link now = v.link;
    // A kind chosen without a document counts as no link, which on a linked item removes the old
    // link.
    if (!now.kind || !now.documentId) now = {};
    if (!(now == before)) {
        // The old key is cleared before the new one is written. Moving from invoice 7 to quotation
        // 3 sends null for the invoice key and 3 for the quotation key. Moving from invoice 7 to
        // invoice 9 uses one key twice, so the 9 must come last to replace the null.
        if (before.kind) body[procurement_doc_type::linkKey(*before.kind).toStdString()] = nullptr;
        if (now.kind) body[procurement_doc_type::linkKey(*now.kind).toStdString()] = *now.documentId;
    }
    return body;
}

// providedFile goes before file, and an empty string counts as missing, so it does not hide the
// other field.
std::optional<QString> fileLink(const ProcurementLibraryItem& item) {
    if (item.providedFile && !item.providedFile->isEmpty()) return item.providedFile;
    if (item.file && !item.file->isEmpty()) return item.file;
    return std::nullopt;
}

// A missing part takes its separator with it: type and size give "PDF • 1.5 MB", a type alone
// gives "PDF".
QString detailLine(const ProcurementLibraryItem& item) {
    QStringList parts;
    if (item.fileType && !item.fileType->isEmpty()) parts << item.fileType->toUpper();
    const QString size = item.fileSizeDisplay();
    if (!size.isEmpty()) parts << size;
    return parts.join(QStringLiteral(" \u2022 "));
}

// Strict parsing rejects malformed links instead of repairing them, and the host test rejects
// relative paths and bare schemes.
bool isWebLink(const QString& link) {
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

// Returns the extension with its leading dot, unlike the functions above. The item's own value is
// tried first, with dots removed: ".PDF" gives ".pdf". If it is empty, longer than ten characters
// or holds anything but ASCII letters and digits, the suffix of the link's path is tried, without
// any query, and ".bin" is the last resort.
QString savedExtension(const ProcurementLibraryItem& item, const QString& link) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,10}$"));
    const QString own = item.fileExtension.value_or(QString()).trimmed().remove(QLatin1Char('.'));
    if (plain.match(own).hasMatch()) return u'.' + own.toLower();
    const QString fromLink = QFileInfo(QUrl(link.trimmed()).path()).suffix();
    if (plain.match(fromLink).hasMatch()) return u'.' + fromLink.toLower();
    return QStringLiteral(".bin");
}

std::optional<LinkedDocumentInfo> linkedDocumentInfo(const ProcurementLibraryItem& item) {
    const auto link = item.linkedDocument();
    if (!link) return std::nullopt;
    struct Row {
        const char* key;
        const char* kindText;
        // A pointer to member lets one loop read a different nested document for each row.
        std::shared_ptr<const Json> ProcurementLibraryItem::*nested;
        const char* code;
        const char* icon;
        std::optional<ProcurementDocType> opens;
    };
    using K = ProcurementDocType;
    static const Row rows[] = {
        {"purchase_order_id", "Purchase Order", &ProcurementLibraryItem::purchaseOrder, "PO #", "shopping_cart", K::purchaseOrder},
        {"rfq_id", "Request for Quotation", &ProcurementLibraryItem::rfq, "RFQ #", "request_quote", K::rfq},
        {"quotation_id", "Quotation", &ProcurementLibraryItem::quotation, "QT #", "description", K::quotation},
        {"proforma_invoice_id", "Proforma Invoice", &ProcurementLibraryItem::proformaInvoice, "PI #", "article", K::proformaInvoice},
        {"sales_order_id", "Sales Order", &ProcurementLibraryItem::salesOrder, "SO #", "point_of_sale", K::salesOrder},
        {"invoice_id", "Invoice", &ProcurementLibraryItem::invoice, "INV #", "receipt", K::invoice},
        {"delivery_note_id", "Delivery Note", &ProcurementLibraryItem::deliveryNote, "DN #", "local_shipping", K::deliveryNote},
        {"call_off_id", "Call-Off", &ProcurementLibraryItem::callOff, "CO #", "call_split", K::callOff},
        {"credit_note_id", "Credit Note", &ProcurementLibraryItem::creditNote, "CN #", "money_off", K::creditNote},
        {"sales_return_id", "Sales Return", &ProcurementLibraryItem::salesReturn, "SR #", "assignment_return", K::salesReturn},
    };
    LinkedDocumentInfo info;
    info.key = link->first;
    info.id = link->second;
    for (const Row& r : rows) {
        if (info.key != QLatin1String(r.key)) continue;
        info.kindText = QString::fromLatin1(r.kindText);
        info.iconName = QString::fromLatin1(r.icon);
        info.opens = r.opens;
        // A fallback such as "INV #12", replaced below when the nested document carries a string
        // "reference_number".
        info.reference = QString::fromLatin1(r.code) + QString::number(info.id);
        if (const auto& nested = item.*(r.nested); nested && nested->is_object()) {
            const auto it = nested->find("reference_number");
            if (it != nested->end() && it->is_string()) info.reference = QString::fromStdString(it->get<std::string>());
        }
        return info;
    }
    // A key without a row still gets a readable text: "goods_receipt_id" becomes "goods receipt"
    // with the reference "#5" for id 5. `opens` is not set on this path.
    QString kind = info.key;
    if (kind.endsWith(QLatin1String("_id"))) kind.chop(3);
    info.kindText = kind.replace(QLatin1Char('_'), QLatin1Char(' '));
    info.reference = QStringLiteral("#") + QString::number(info.id);
    info.iconName = QStringLiteral("link");
    return info;
}

// No user object gives nothing, while a user without a usable name gives "Unknown". "name" is
// preferred to "first_name", and an empty or non-string value is passed over.
std::optional<QString> uploaderName(const ProcurementLibraryItem& item) {
    if (!item.uploadedByUser || !item.uploadedByUser->is_object()) return std::nullopt;
    for (const char* key : {"name", "first_name"}) {
        const auto it = item.uploadedByUser->find(key);
        if (it != item.uploadedByUser->end() && it->is_string() && !it->get<std::string>().empty())
            return QString::fromStdString(it->get<std::string>());
    }
    return QStringLiteral("Unknown");
}

}  // namespace app::library_item
