#pragma once
// Writes one quotation as an A4 PDF in Downloads and opens it; answers once, on
// the event loop, with whether the file was written and handed to the opener.
// Until its writer is built it writes nothing and answers false.

#include <QString>

#include <functional>

class QObject;

namespace app {

class ProcurementQuotation;

class QuotationPdfService {
public:
    using Done = std::function<void(bool written, const QString& error)>;
    static void exportToPdf(QObject* context, const ProcurementQuotation& document, Done done);
};

}  // namespace app
