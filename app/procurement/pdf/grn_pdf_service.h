#pragma once
// Writes one goods received note as an A4 PDF in Downloads and opens it; answers once, on
// the event loop, with whether the file was written and handed to the opener.
// The details, the supplier, the delivery, every received line with what was
// ordered, received and rejected, the rejection details and the notes, on as
// many pages as the lines take.

#include "procurement/pdf/procurement_pdf_export.h"

#include <QByteArray>
#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace app {

class GoodsReceivedNote;

class GrnPdfService {
public:
    using Done = std::function<void(bool written, const QString& error)>;
    static void exportToPdf(QObject* context, const GoodsReceivedNote& document, Done done);

    static std::optional<QByteArray> buildPdf(const GoodsReceivedNote& document, const ProcurementPdfExport::Header& header,
                                              QString* error = nullptr);
    // The reference made safe, else "GRN-" + the id; ".pdf".
    static QString fileName(const GoodsReceivedNote& document);
    // The rejected product lines as the rejection details list them:
    // "Cement: 2 rejected — Damaged".
    static QStringList rejectionLines(const GoodsReceivedNote& document);

    static const QColor _rejectBg, _rejectRed;
};

}  // namespace app
