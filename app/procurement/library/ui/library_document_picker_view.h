#pragma once
// Chooses the document a library file is linked to: the kind's paged list
// with its search, each row with the kind's code, the reference and the
// status. Closes with {"id", "reference"}, or nothing when left.

#include "procurement/models/procurement_doc_type.h"

#include <nlohmann/json_fwd.hpp>

#include <QWidget>

namespace app {

class ProcurementDocumentList;

class LibraryDocumentPickerView : public QWidget {
    Q_OBJECT
public:
    explicit LibraryDocumentPickerView(ProcurementDocType kind, QWidget* parent = nullptr);
    ProcurementDocumentList* list() const { return list_; }
    // The title a row shows and returns: "reference_number", "reference",
    // "name", else "ID: " and the id.
    static QString rowTitle(const nlohmann::ordered_json& row);

private:
    ProcurementDocType kind_;
    ProcurementDocumentList* list_;
};

}  // namespace app
