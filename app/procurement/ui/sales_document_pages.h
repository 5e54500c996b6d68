#pragma once
// The quotation, proforma invoice and sales order screens in the page
// factory: their lists, details, forms and the quotation picker.

#include <nlohmann/json_fwd.hpp>

#include <functional>

class QWidget;

namespace app {

void registerSalesDocumentPages();
// The three forms (sales_document_form_pages.cpp).
void registerSalesDocumentFormPages();

// A list card of a quotation, proforma invoice or sales order row, tapping
// through to its detail; `picked` in place of the detail when given.
QWidget* salesDocumentCard(int kind, const nlohmann::ordered_json& row,
                           std::function<void(QWidget* card, const nlohmann::ordered_json& row)> picked = nullptr);

}  // namespace app
