#pragma once
// Sample Supplies Ltd's quotations, proforma invoices, sales orders and invoices after
// a create or an edit: the back end's share of the work.

#include <nlohmann/json.hpp>

namespace demo {

// For the store's kinds 3 to 6 (quotation, proforma invoice, sales order,
// invoice): lines get ids and totals, the document its subtotal, tax and
// grand total (an invoice also its balance); a created document keeps only
// the lines it was sent.
void completeSalesDocument(int kind, nlohmann::ordered_json& document, const nlohmann::ordered_json& body, bool created);

}  // namespace demo
