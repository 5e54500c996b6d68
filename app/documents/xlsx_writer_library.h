#pragma once
// libxlsxwriter, opened on the first workbook written: it brings OpenSSL's
// crypto library with it, and neither belongs in the program's start.

#include <xlsxwriter.h>

#include <QString>

namespace app {

struct XlsxWriterLibrary {
    decltype(&::workbook_new) workbookNew = nullptr;
    decltype(&::workbook_add_format) addFormat = nullptr;
    decltype(&::workbook_add_worksheet) addWorksheet = nullptr;
    decltype(&::workbook_close) close = nullptr;
    decltype(&::worksheet_write_string) writeString = nullptr;
    decltype(&::worksheet_write_number) writeNumber = nullptr;
    decltype(&::worksheet_set_column) setColumn = nullptr;
    decltype(&::format_set_bold) setBold = nullptr;
    decltype(&::format_set_font_size) setFontSize = nullptr;
    decltype(&::format_set_bg_color) setBgColor = nullptr;
    decltype(&::format_set_font_color) setFontColor = nullptr;
    decltype(&::format_set_pattern) setPattern = nullptr;
    decltype(&::lxw_strerror) strerror = nullptr;

    // The loaded library, or null with why in *error.
    static const XlsxWriterLibrary* get(QString* error = nullptr);
};

}  // namespace app
