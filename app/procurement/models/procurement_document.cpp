/*
 * Reads the header shared by the document kinds and answers questions about the status and the
 * embedded customer. readDocument calls readHeader first and then reads the kind's own table
 * through the same reader, so a failure in either part fails the one record.
 */
#include "procurement/models/procurement_document.h"

#include "procurement/models/document_status_log.h"
#include "procurement/models/procurement_fields.h"
#include "procurement/models/procurement_status.h"

namespace app {

using namespace procurement_fields;

QString ProcurementDocument::displayStatus() const {
    return ProcurementStatus::displayName(status.value_or(QString()));
}

bool ProcurementDocument::statusIs(const char* wire) const { return status && *status == QLatin1String(wire); }

void ProcurementDocument::readHeader(FieldReader& r) {
    using D = ProcurementDocument;
    static const Fields<D> fields{
        {"id", &D::id},
        {"business_id", &D::businessId},
        {"reference_number", &D::referenceNumber},
        {"status", &D::status},
        {"rejected_reason", &D::rejectedReason},
        {"assigned_to", &D::assignedTo},
    };
    readFields(r, *this, fields);
    libraryItems = recordList<ProcurementLibraryItem>(r, "library_items");
    // Read by the same rules and dropped: the timeline loads the history itself.
    recordList<DocumentStatusLog>(r, "status_logs");
}

// The customer is kept as JSON, so the name is looked up on each call. A missing customer, a
// missing key and a null name all give "".
QString CustomerParty::customerName() const {
    if (!customer) return {};
    auto it = customer->find("name");
    if (it == customer->end() || it->is_null()) return {};
    return textForm(*it);
}

}  // namespace app
