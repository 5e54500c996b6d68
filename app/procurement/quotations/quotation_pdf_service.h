#pragma once
// Writes one quotation as an A4 PDF in Downloads and opens it; answers once, on
// the event loop, with whether the file was written and handed to the opener.
// The details, the customer, every priced line, the summary with the grand
// total, the note for the customer and the internal notes, on as many pages
// as the lines take.

#include "procurement/pdf/procurement_pdf_export.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace app {

class ProcurementQuotation;

class QuotationPdfService {
public:
    using Done = std::function<void(bool written, const QString& error)>;
    static void exportToPdf(QObject* context, const ProcurementQuotation& document, Done done);

    static std::optional<QByteArray> buildPdf(const ProcurementQuotation& document, const ProcurementPdfExport::Header& header,
                                              QString* error = nullptr);
    // The reference made safe, else "QTN-" + the id; ".pdf".
    static QString fileName(const ProcurementQuotation& document);
};

}  // namespace app
