/*
 * Connects a method channel to ShareDialog. The handler checks the arguments before it creates any
 * widget, then opens the dialog and returns. The result object lives on in the connection to the
 * finished signal, which answers with the dialog's outcome, so the caller waits for as long as the
 * dialog is open.
 */
#include "sharing_plugin.h"

#include "plugins/common/plugin_support.h"
#include "share_dialog.h"

#include <QFileInfo>
#include <QPointer>

// Method "share", arguments {files: [paths], text, subject}: shows the share
// dialog over the program's window without blocking, and answers
// {"status": "shared" | "dismissed"} when it closes. Every file must be an
// existing regular file given by its absolute path.

void registerSharingPlugin(embedding::PluginRegistrar* registrar) {
    using namespace embedding;
    QPointer<QWidget> window(registrar->window());
    MethodChannel(registrar->messenger(), channels::kSharing)
        .setMethodCallHandler([window](const MethodCall& call, std::shared_ptr<MethodResult> result) {
            if (call.method != "share") return result->notImplemented();
            QStringList files;
            if (const EncodableValue* list = mapLookup(call.arguments, "files"))
                if (const auto* items = list->getIf<EncodableList>())
                    for (const auto& item : *items) {
                        const auto* path = item.getIf<std::string>();
                        // An entry that is not a string gives an empty QFileInfo and is rejected
                        // below. One bad entry fails the whole call, so a partial list is never
                        // shown.
                        const QFileInfo info(path ? QString::fromStdString(*path) : QString());
                        if (!path || !info.isAbsolute() || !info.isFile())
                            return result->error("invalid-argument", std::string("Only existing files can be shared"));
                        files << info.absoluteFilePath();
                    }
            const QString text = QString::fromStdString(plugins::stringArg(call.arguments, "text").value_or(""));
            const QString subject = QString::fromStdString(plugins::stringArg(call.arguments, "subject").value_or(""));
            // Text or at least one file is needed; a subject alone is not enough.
            if (files.isEmpty() && text.isEmpty())
                return result->error("invalid-argument", std::string("Nothing to share"));
            auto dialog = new plugins::ShareDialog(files, text, subject, window);
            // Without this, each call would leave a closed dialog behind as a child of the window.
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
            QObject::connect(dialog, &QDialog::finished, dialog, [dialog, result](int) {
                result->success(EncodableValue(plugins::makeMap({{"status", dialog->outcome().toStdString()}})));
            });
            dialog->open();
        });
}
