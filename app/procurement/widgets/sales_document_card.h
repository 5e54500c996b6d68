#pragma once
// The list card of a quotation, proforma invoice or sales order row, tapping
// through to its detail: the sales lists, the quotation picker and the
// invoice's sales-order picker all show it.

#include <nlohmann/json_fwd.hpp>

#include <functional>

class QWidget;

namespace app {

// `kind` is an int of ProcurementDocType; `picked` runs in place of the
// detail when given.
QWidget* salesDocumentCard(int kind, const nlohmann::ordered_json& row,
                           std::function<void(QWidget* card, const nlohmann::ordered_json& row)> picked = nullptr);

}  // namespace app
