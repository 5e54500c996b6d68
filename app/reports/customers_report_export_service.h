#pragma once
// The customers report as a PDF on the report frame: a summary page (cards,
// insights, who owes the business) and the list of every customer. It
// prints the figures of the export map the screen shows; wallet figures
// only for a business that keeps customer wallets.

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <optional>

namespace app {

class CustomersReportExportService {
public:
    struct Input {
        nlohmann::ordered_json exportMap;
        bool wallets = false;
        QString businessName = QStringLiteral("Business");
        QString currency;  // none: amounts stand without a code
        QImage logo;
        QDateTime now;
    };

    static std::optional<QByteArray> buildPdf(const Input& input, QString* error);
    // Saved into Downloads (else documents) and opened; the path when asked.
    static bool exportToPdf(const Input& input, QString* savedPath = nullptr);
};

}  // namespace app
