#pragma once
// Sample Supplies Ltd's quotations, proforma invoices and sales orders after
// a create or an edit: the back end's share of the work.

#include <nlohmann/json.hpp>

namespace demo {

// For the store's kinds 3, 4 and 5 (quotation, proforma invoice, sales
// order): lines get ids and totals, the document its subtotal, tax and
// grand total; a created document keeps only the lines it was sent.
void completeSalesDocument(int kind, nlohmann::ordered_json& document, const nlohmann::ordered_json& body, bool created);

}  // namespace demo
