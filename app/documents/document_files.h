#pragma once
// Where report and document files go and how they are opened: the Downloads
// folder (made when missing), the documents folder only when the system
// names no Downloads folder; written whole or not at all (QSaveFile); opened
// with the default application through the link-launching plug-in. Names
// come only from a fixed prefix and the local time, never from records.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace app {

class DocumentFiles {
public:
    using FolderLookup = std::function<QString()>;
    using Opener = std::function<bool(const QString& link)>;

    // prefix + the local time "yyyyMMdd_HHmmss" + extension: "sales_report_20250131_174502.pdf".
    static QString timedName(const QString& prefix, const QDateTime& now, const QString& extension = QStringLiteral(".pdf"));
    // The folder a file goes to: Downloads, else the documents folder; empty
    // when neither can be had.
    static QString folder();
    // The full path of the written file, or none ("Error saving file: " in
    // the debug output).
    static std::optional<QString> save(const QByteArray& bytes, const QString& fileName);
    // Hands the file's link to the default application; false when it could
    // not be handed over. Either way the person is told where the file is
    // ("Saved to Downloads/…"), and that it did not open when it did not.
    // `tellWhere` false: nobody looks any more (the screen closed), so
    // nothing is said.
    static bool open(const QString& path, bool tellWhere = true);
    // "Downloads/sales_report_20250131_174502.pdf": the folder and the name.
    static QString shownPlace(const QString& path);

    // Tests: the system's Downloads and documents folders, and the opener.
    static void setFolderLookup(FolderLookup downloads, FolderLookup documents);
    static void setOpener(Opener opener);
};

}  // namespace app
