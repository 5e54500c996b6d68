#pragma once
// The day as an A4 file: the header band with the logo, the eight sections
// this computer's preferences switch on, and on every page the footer with
// the generator line and "Page i of n" (the layout's two passes). Every
// block asks for its whole height before it is drawn, tables go on at the
// top of the next page, and long names wrap; nothing runs into the footer.
// Saved as "eod_report_<yyyyMMdd of the report's day>.pdf" and opened.

#include "end_of_day_report/eod_report_model.h"
#include "end_of_day_report/eod_report_print_service.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

namespace app {

class DocumentPdfLayout;

class EODReportPdfService {
public:
    static EODReportPdfService& instance();

    struct Input {
        EODReportBusiness business;
        const EODReportData* data = nullptr;
        EODReportPreferences preferences;
        QImage logo;  // null: the header texts start at the left
        bool pageNumbers = true;  // off only to measure what the numbering costs
        bool tellWhere = true;    // false once the screen that asked has closed
    };

    // The document's bytes, or none with the reason.
    static std::optional<QByteArray> buildPdf(const Input& input, QString* error = nullptr);
    // "eod_report_" + the report's day as "yyyyMMdd" + ".pdf".
    static QString fileName(const EODReportData& data);
    // Builds, saves (Downloads, else the documents folder; a file of the
    // same name is replaced) and hands the file to the opener; false when it
    // could not be built or saved.
    bool exportToPdf(const Input& input, QString* savedPath = nullptr);
    // The built-in logo, or a null image ("Error loading logo: ").
    static QImage loadLogo();

    // "#,###" of the whole amount, cut toward zero; "0" for none.
    static QString _formatNumber(std::optional<double> value);
    // The margin scale from the exact value: green from 30, orange from 15, red below.
    static QColor marginColor(double percent);

    static const QColor _primaryColor, _indigoColor, _greenColor, _redColor, _blueColor, _orangeColor, _tealColor,
        _amberColor, _purpleColor, _textDark, _textGrey, _alternateRow, _lightBg, _white;

private:
    EODReportPdfService() = default;
};

}  // namespace app
