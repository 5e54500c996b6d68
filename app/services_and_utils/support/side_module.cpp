/*
 * Finds the folder of the loaded library that holds `anchor`, tries two paths there in order, and
 * calls the entry function of the first module that resolves `symbol`.
 */
#include "services_and_utils/support/side_module.h"

#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace app {

const void* loadSideModule(const char* file, const char* symbol, const void* anchor, QString* why) {
    Dl_info info{};
    if (!dladdr(anchor, &info) || !info.dli_fname) {
        if (why) *why = QStringLiteral("the program's own folder is not known");
        return nullptr;
    }
    const QString folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    const QString name = QString::fromLatin1(file);
    // Stays the reason only while no file is found; a file that exists but fails to resolve
    // replaces it with the library's own error.
    QString error = QStringLiteral("no %1 beside the program").arg(name);
    for (const QString& path : {folder + "/" + name, folder + "/data/" + name}) {
        if (!QFileInfo(path).isFile()) continue;
        // Never unloaded: widgets made by the module outlive any one caller.
        QLibrary lib(path);
        auto entry = reinterpret_cast<const void* (*)()>(lib.resolve(symbol));
        if (entry) return entry();
        error = lib.errorString();
    }
    if (why) *why = error;
    return nullptr;
}

}  // namespace app
