#pragma once
// Writes one request for quotation as an A4 PDF in Downloads and opens it; answers once, on
// the event loop, with whether the file was written and handed to the opener.
// The details, the supplier, every requested line and the internal notes, on
// as many pages as the lines take.

#include "procurement/pdf/procurement_pdf_export.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace app {

class ProcurementRfq;

class RfqPdfService {
public:
    using Done = std::function<void(bool written, const QString& error)>;
    static void exportToPdf(QObject* context, const ProcurementRfq& document, Done done);

    static std::optional<QByteArray> buildPdf(const ProcurementRfq& document, const ProcurementPdfExport::Header& header,
                                              QString* error = nullptr);
    // The reference made safe, else "RFQ-" + the id; ".pdf".
    static QString fileName(const ProcurementRfq& document);
};

}  // namespace app
