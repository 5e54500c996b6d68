/*
 * Names, writes and opens document files. save() asks folder() for the place and writes there,
 * giving back the full path; open() turns such a path into a link, hands it to the system's
 * launcher and tells the person the outcome. Both go through one shared set of hooks, where an
 * empty hook means the real system is used.
 */
#include "documents/document_files.h"

#include "documents/report_figures.h"
#include "services_and_utils/support/app_paths.h"
#include "services_and_utils/support/utils.h"
#include "services_and_utils/support/communication_services.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <memory>

namespace app {

namespace {

struct DocumentFileHooks {
    DocumentFiles::FolderLookup downloads;
    DocumentFiles::FolderLookup documents;
    DocumentFiles::Opener opener;
};

// Built at the first call and shared by the whole process, so a hook stays in force until it is
// replaced.
DocumentFileHooks& documentFileHooks() {
    static DocumentFileHooks hooks;
    return hooks;
}

}  // namespace

// Passing empty functions brings the system folders back.
void DocumentFiles::setFolderLookup(FolderLookup downloads, FolderLookup documents) {
    documentFileHooks().downloads = std::move(downloads);
    documentFileHooks().documents = std::move(documents);
}

void DocumentFiles::setOpener(Opener opener) { documentFileHooks().opener = std::move(opener); }

// Nothing is put between the parts: the prefix brings its own trailing underscore and the
// extension its dot.
QString DocumentFiles::timedName(const QString& prefix, const QDateTime& now, const QString& extension) {
    return prefix + ReportFigures::fileStamp(now) + extension;
}

// Each lookup falls back by itself, so a hook may be set for one folder and not the other.
QString DocumentFiles::folder() {
    const auto& hooks = documentFileHooks();
    const QString downloads = hooks.downloads ? hooks.downloads() : AppPaths::downloadsDir();
    if (!downloads.isEmpty()) return downloads;
    return hooks.documents ? hooks.documents() : AppPaths::documentsDir();
}

namespace {

std::optional<QString> documentFilesWrite(const QByteArray& bytes, const QString& dir, const QString& fileName);

}  // namespace

std::optional<QString> DocumentFiles::save(const QByteArray& bytes, const QString& fileName) {
    return documentFilesWrite(bytes, folder(), fileName);
}

namespace {

std::optional<QString> documentFilesWrite(const QByteArray& bytes, const QString& dir, const QString& fileName) {
    if (dir.isEmpty()) {
        qDebug().noquote() << QStringLiteral("Error saving file: no folder to save into");
        return std::nullopt;
    }
    // mkpath() also makes missing parent folders.
    if (!QDir(dir).exists() && !QDir().mkpath(dir)) {
        qDebug().noquote() << QStringLiteral("Error saving file: cannot create ") + dir;
        return std::nullopt;
    }
    const QString path = dir + QLatin1Char('/') + fileName;
    QSaveFile file(path);
    // The bytes go to a temporary file that takes the real name only at commit(). When an earlier
    // step fails, commit() is not reached and a file already there under that name stays as it
    // was; on success it is replaced.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qDebug().noquote() << QStringLiteral("Error saving file: ") + file.errorString();
        return std::nullopt;
    }
    return path;
}

}  // namespace

// Works on the text of the path alone, so the file need not exist.
QString DocumentFiles::shownPlace(const QString& path) {
    const QFileInfo info(path);
    return info.dir().dirName() + u'/' + info.fileName();
}

bool DocumentFiles::open(const QString& path, bool tellWhere) {
    // Encoded because names may hold spaces or other characters a link cannot carry; a space
    // becomes %20.
    const QString link = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    const auto& hooks = documentFileHooks();
    // The person asked for the file: they hear where it went, and that it
    // stayed closed when nothing on this computer opens it.
    const QString place = shownPlace(path);
    // Holds copies, as the launcher may call it after open() has returned.
    auto tell = [place, tellWhere](bool opened) {
        if (!tellWhere) return;
        if (opened) CommunicationServices::showInfoToast(QStringLiteral("Saved to ") + place);
        else
            CommunicationServices::showWarningToast(QStringLiteral("Saved to ") + place +
                                                    QStringLiteral(". No application on this computer could open it."));
    };
    if (hooks.opener) {
        const bool opened = hooks.opener(link);
        tell(opened);
        return opened;
    }
    // The launcher answers later; without one the answer is at once.
    auto answered = std::make_shared<std::optional<bool>>();
    Utils().launchTheThing(link, nullptr, [tell, answered](bool opened) {
        *answered = opened;
        tell(opened);
    });
    // With no answer yet, the file counts as handed over. A refusal that comes later reaches the
    // person through the toast only, not the caller.
    return answered->value_or(true);
}

}  // namespace app
