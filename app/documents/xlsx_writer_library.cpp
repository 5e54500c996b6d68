/*
 * Opens libxlsxwriter at run time and fills a table of function pointers for the workbook writers.
 * The first call to get loads the library and looks up each function; later calls reuse that
 * result. The table is handed out only when every lookup succeeded.
 */
#include "documents/xlsx_writer_library.h"

#include <dlfcn.h>

#include <mutex>

namespace app {

namespace {

struct Loaded {
    XlsxWriterLibrary library;
    bool ok = false;
    QString why;
};

// F comes from the field, so the signature is the header's; dlsym matches the name alone. An
// earlier reason in why is kept.
template <typename F>
bool bind(void* handle, const char* name, F& into, QString& why) {
    into = reinterpret_cast<F>(::dlsym(handle, name));
    if (!into && why.isEmpty()) why = QStringLiteral("libxlsxwriter has no %1").arg(QString::fromLatin1(name));
    return into != nullptr;
}

Loaded load() {
    Loaded l;
    void* handle = nullptr;
    for (const char* name : {TAVU_XLSXWRITER_FILE, "libxlsxwriter.so"}) {
        // RTLD_NOW makes an unresolved symbol fail here, not in the middle of writing a workbook.
        handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (handle) break;
    }
    if (!handle) {
        // dlerror describes the latest failure, so the reason given is that of the last name
        // tried.
        l.why = QStringLiteral("libxlsxwriter could not be loaded: %1").arg(QString::fromLocal8Bit(::dlerror()));
        return l;
    }
    // Kept loaded for the rest of the run.
    XlsxWriterLibrary& x = l.library;
    // A single & does not short-circuit, so every lookup runs even after one has failed.
    l.ok = bind(handle, "workbook_new", x.workbookNew, l.why) & bind(handle, "workbook_add_format", x.addFormat, l.why) &
           bind(handle, "workbook_add_worksheet", x.addWorksheet, l.why) & bind(handle, "workbook_close", x.close, l.why) &
           bind(handle, "worksheet_write_string", x.writeString, l.why) &
           bind(handle, "worksheet_write_number", x.writeNumber, l.why) &
           bind(handle, "worksheet_set_column", x.setColumn, l.why) & bind(handle, "format_set_bold", x.setBold, l.why) &
           bind(handle, "format_set_font_size", x.setFontSize, l.why) &
           bind(handle, "format_set_bg_color", x.setBgColor, l.why) &
           bind(handle, "format_set_font_color", x.setFontColor, l.why) &
           bind(handle, "format_set_pattern", x.setPattern, l.why) & bind(handle, "lxw_strerror", x.strerror, l.why);
    return l;
}

}  // namespace

const XlsxWriterLibrary* XlsxWriterLibrary::get(QString* error) {
    static std::once_flag once;
    static Loaded loaded;
    // A failed load is remembered too: later calls return null with the same reason, without
    // another try.
    std::call_once(once, [] { loaded = load(); });
    if (!loaded.ok) {
        if (error) *error = loaded.why;
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace app
