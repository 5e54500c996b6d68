#pragma once
// What the library item form decides without a window: the kind of a picked
// file (type, content type, icon, size text), the 20 MB limit, the document
// link of an item, and the body a save sends.

#include "procurement/models/procurement_doc_type.h"
#include "procurement/models/procurement_library_item.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace app::library_item {

inline constexpr qint64 kMaxFileBytes = 20971520;  // 20 MB; exactly this is accepted
inline constexpr const char* kTooLarge = "File exceeds 20 MB limit";

// By lower-case extension: "image", "pdf", "document", "spreadsheet", "file".
QString inferFileType(const QString& extension);
// By lower-case extension; "application/octet-stream" for any other.
QString inferMimeType(const QString& extension);
// Icon name of a picked file: "picture_as_pdf", "image", "description", "table_chart", "insert_drive_file".
QString fileIconName(const QString& extension);
// "512B", "1.5 KB", "2.0 MB" (a blank before the larger units).
QString formatSize(qint64 bytes);
// The extensions the document dialog offers.
QStringList documentExtensions();

struct PickedFile {
    QString path;
    QString name;
    std::optional<qint64> size;
    QString extension;  // lower case
};
// The file at `path` as the form keeps it: its own name, its size and the
// part after the last dot (the whole name when it has none), lower-cased.
// nullopt when the file cannot be read.
std::optional<PickedFile> pickedFile(const QString& path);
bool withinLimit(const PickedFile& file);

// A document a file is linked to; the reference is only what the form shows.
struct Link {
    std::optional<ProcurementDocType> kind;
    std::optional<int64_t> documentId;
    QString reference;
    bool operator==(const Link& o) const { return kind == o.kind && documentId == o.documentId; }
};
// The first link set, in the order purchase order, request for quotation,
// quotation, proforma invoice, sales order, invoice, delivery note, call-off,
// credit note, sales return, goods received note; no reference.
Link linkOf(const ProcurementLibraryItem& item);

// What a finished upload gives the body.
struct StoredFile {
    QString link;
    QString extension;
    std::optional<qint64> size;
    std::optional<int64_t> uploadedBy;
};

struct FormValues {
    QString name;         // as typed
    QString description;  // as typed
    Link link;
    std::optional<StoredFile> file;
};

// "Required" for an empty or blank name, else nothing.
std::optional<QString> nameError(const QString& name);

// The create body: "name", "description" (when not empty), "business_id",
// the file keys when a file was stored, the link key when kind and id are set.
nlohmann::ordered_json createBody(const FormValues& v, int64_t businessId);
// The update body of `item`: only what changed. A description emptied is
// sent as null, a link changed or cleared sends the old key as null; an
// empty object when nothing changed.
nlohmann::ordered_json updateBody(const FormValues& v, const ProcurementLibraryItem& item);

// The item's file link: provided_file, else file; none when both are
// missing or empty.
std::optional<QString> fileLink(const ProcurementLibraryItem& item);
// "PDF • 1.5KB": the upper-cased file type and the size text, those present.
QString detailLine(const ProcurementLibraryItem& item);
// Whether a link may be handed to the link launcher or fetched: http(s) with a host.
bool isWebLink(const QString& link);
// The extension a downloaded copy is saved with: the item's own, else the
// link's, kept to letters and digits (".pdf"); ".bin" when neither has one.
QString savedExtension(const ProcurementLibraryItem& item, const QString& link);

// The linked document as the detail screen shows it.
struct LinkedDocumentInfo {
    QString key;        // "purchase_order_id"
    int64_t id = 0;
    QString kindText;   // "Purchase Order"; "grn" for a goods received note
    QString reference;  // the nested document's "reference_number", else "PO #7"
    QString iconName;   // "shopping_cart", ..., "link"
    std::optional<ProcurementDocType> opens;  // none: a tap does nothing
};
std::optional<LinkedDocumentInfo> linkedDocumentInfo(const ProcurementLibraryItem& item);
// "Uploaded By": the uploader's "name", else "first_name", else "Unknown";
// none without an uploader object.
std::optional<QString> uploaderName(const ProcurementLibraryItem& item);

}  // namespace app::library_item
