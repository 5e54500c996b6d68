/*
 * Turns a document kind into its four fixed texts, using the enumeration's value as the index into
 * one constant table. Each function of the header fetches its row through textsOf and copies one
 * column into a new QString, so nothing here changes at run time.
 */
#include "procurement/models/procurement_doc_type.h"

namespace app::procurement_doc_type {

namespace procurement_doc_type_cpp {

struct KindTexts {
    const char* resource;
    const char* code;
    const char* label;
    const char* linkKey;
};

// Indexed by the enumeration's value.
constexpr KindTexts kTexts[] = {
    {"purchase-orders", "PO", "Purchase Order", "purchase_order_id"},
    {"rfqs", "RFQ", "Request for Quotation", "rfq_id"},
    {"quotations", "QT", "Quotation", "quotation_id"},
    {"proforma-invoices", "PI", "Proforma Invoice", "proforma_invoice_id"},
    {"sales-orders", "SO", "Sales Order", "sales_order_id"},
    {"invoices", "INV", "Invoice", "invoice_id"},
    {"delivery-notes", "DN", "Delivery Note", "delivery_note_id"},
    {"call-offs", "CO", "Call-Off", "call_off_id"},
    {"credit-notes", "CN", "Credit Note", "credit_note_id"},
    {"sales-returns", "SR", "Sales Return", "sales_return_id"},
    {"goods-received-notes", "GRN", "Goods Received Note", "grn_id"},
};

// `kind` must be a declared enumerator, because its value is the index as it stands. Row and
// enumerator are tied by position alone: rfq has the value 1 and so gets the second row, and a
// kind added or moved in the enumeration needs the same change in kTexts.
const KindTexts& textsOf(ProcurementDocType kind) { return kTexts[static_cast<int>(kind)]; }

}  // namespace procurement_doc_type_cpp

QString resource(ProcurementDocType kind) {
    return QString::fromLatin1(procurement_doc_type_cpp::textsOf(kind).resource);
}
QString code(ProcurementDocType kind) { return QString::fromLatin1(procurement_doc_type_cpp::textsOf(kind).code); }
QString label(ProcurementDocType kind) { return QString::fromLatin1(procurement_doc_type_cpp::textsOf(kind).label); }
QString linkKey(ProcurementDocType kind) {
    return QString::fromLatin1(procurement_doc_type_cpp::textsOf(kind).linkKey);
}

}  // namespace app::procurement_doc_type
