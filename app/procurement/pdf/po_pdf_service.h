#pragma once
// Writes one purchase order as an A4 PDF in Downloads and opens it; answers once, on
// the event loop, with whether the file was written and handed to the opener.
// The details, the supplier, the shipping references, every line with its
// price and total, the summary with the grand total and the notes, on as
// many pages as the lines take.

#include "procurement/pdf/procurement_pdf_export.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace app {

class ProcurementPurchaseOrder;

class PoPdfService {
public:
    using Done = std::function<void(bool written, const QString& error)>;
    static void exportToPdf(QObject* context, const ProcurementPurchaseOrder& document, Done done);

    // The document's bytes, or none with the reason.
    static std::optional<QByteArray> buildPdf(const ProcurementPurchaseOrder& document, const ProcurementPdfExport::Header& header,
                                              QString* error = nullptr);
    // The reference made safe, else "PO-" + the id; ".pdf".
    static QString fileName(const ProcurementPurchaseOrder& document);
};

}  // namespace app
