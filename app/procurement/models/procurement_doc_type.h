#pragma once
// The eleven procurement document kinds, for places that choose a kind at
// run time: each with its REST resource, short code, label and the key under
// which a library file names a document of that kind.

#include <QString>

#include <array>

namespace app {

enum class ProcurementDocType {
    purchaseOrder,
    rfq,
    quotation,
    proformaInvoice,
    salesOrder,
    invoice,
    deliveryNote,
    callOff,
    creditNote,
    salesReturn,
    grn,
};

namespace procurement_doc_type {

// In the order menus list them.
inline constexpr std::array<ProcurementDocType, 11> kAll{
    ProcurementDocType::purchaseOrder,   ProcurementDocType::rfq,        ProcurementDocType::quotation,
    ProcurementDocType::proformaInvoice, ProcurementDocType::salesOrder, ProcurementDocType::invoice,
    ProcurementDocType::deliveryNote,    ProcurementDocType::callOff,    ProcurementDocType::creditNote,
    ProcurementDocType::salesReturn,     ProcurementDocType::grn,
};

QString resource(ProcurementDocType kind);  // "purchase-orders"
QString code(ProcurementDocType kind);      // "PO"
QString label(ProcurementDocType kind);     // "Purchase Order"
QString linkKey(ProcurementDocType kind);   // "purchase_order_id"

}  // namespace procurement_doc_type

}  // namespace app
