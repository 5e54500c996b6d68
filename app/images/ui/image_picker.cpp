/*
 * Turns each kind of picking into one question for DialogService: the first callback asks the file
 * dialogs channel, the second passes the chosen paths to the caller. In between, the answer
 * travels as a QVariant, invalid when nothing was chosen or the call failed. The single-file
 * methods share pick() with the multiple one and keep the first path.
 */
#include "image_picker.h"

#include "embedding/channels.h"
#include "embedding/method_channel.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/support/platform_channels.h"

#include <QDebug>
#include <QVariant>

namespace app {

namespace {

// Takes either shape of answer: a string list is returned as it is, and the single string "a.jpg"
// becomes {"a.jpg"}. Invalid, null and empty answers give an empty list, which callers read as
// cancelled.
QStringList pickedPaths(const QVariant& answer) {
    if (!answer.isValid() || answer.isNull()) return {};
    if (answer.typeId() == QMetaType::QStringList) return answer.toStringList();
    const QString one = answer.toString();
    return one.isEmpty() ? QStringList() : QStringList{one};
}

}  // namespace

void ImagePicker::pick(QWidget* context, bool multiple, std::function<void(const QStringList&)> done,
                       const QStringList& extensions) {
    // A non-empty extension list is what makes this a document question; it decides the title, the
    // type sent and the filter, where {"pdf", "txt"} is joined to "pdf,txt".
    const bool documents = !extensions.isEmpty();
    const QString title = documents ? QStringLiteral("Select file")
                          : multiple ? QStringLiteral("Select images")
                                     : QStringLiteral("Select image");
    DialogService::ask(
        context, {QStringLiteral("file"), title, documents ? extensions.join(QLatin1Char(',')) : QString()},
        [multiple, documents, extensions](DialogService::Completion answer) {
            auto* messenger = platformMessenger();
            // With no messenger the question is still answered, as if cancelled, so the caller is
            // not left waiting.
            if (!messenger) return answer(QVariant());
            embedding::EncodableMap args{{embedding::EncodableValue("allowMultiple"), embedding::EncodableValue(multiple)},
                                         {embedding::EncodableValue("type"), embedding::EncodableValue(documents ? "any" : "image")}};
            // The extensions are sent for documents only; pictures are narrowed by the type
            // "image" instead.
            if (documents) {
                embedding::EncodableList list;
                for (const QString& e : extensions) list.emplace_back(e.toStdString());
                args.insert_or_assign(embedding::EncodableValue("allowedExtensions"), embedding::EncodableValue(list));
            }
            embedding::MethodChannel(messenger, embedding::channels::kFileDialogs)
                .invokeMethod("pickFiles", embedding::EncodableValue(args), [answer](const embedding::Envelope& reply) {
                    // A failed call is logged and then looks to the caller just like a cancelled
                    // dialog.
                    if (reply.kind != embedding::Envelope::Kind::Success) {
                        qDebug().noquote() << "Picking pictures failed:" << QString::fromStdString(reply.error.code + ": " + reply.error.message.value_or(""));
                        return answer(QVariant());
                    }
                    QStringList paths;
                    // A reply that is not a list, and entries that are not strings, add no path.
                    // If none remain, the answer is an invalid QVariant, the same as for a
                    // cancelled dialog.
                    if (const auto* list = reply.value.getIf<embedding::EncodableList>())
                        for (const auto& v : *list)
                            if (const auto* s = v.getIf<std::string>()) paths << QString::fromStdString(*s);
                    answer(paths.isEmpty() ? QVariant() : QVariant(paths));
                });
        },
        [done = std::move(done)](const QVariant& answer) {
            if (done) done(pickedPaths(answer));
        });
}

void ImagePicker::pickImage(QWidget* context, std::function<void(const std::optional<QString>&)> done) {
    // An empty list becomes nullopt here, so the caller has one test for "no picture".
    pick(context, false, [done = std::move(done)](const QStringList& paths) {
        if (!done) return;
        if (paths.isEmpty())
            done(std::nullopt);
        else
            done(paths.first());
    });
}

// Empty extensions are replaced by "*", because pick() would take an empty list as a question for
// pictures.
void ImagePicker::pickDocument(QWidget* context, const QStringList& extensions,
                               std::function<void(const std::optional<QString>&)> done) {
    pick(context, false, [done = std::move(done)](const QStringList& paths) {
        if (!done) return;
        if (paths.isEmpty())
            done(std::nullopt);
        else
            done(paths.first());
    }, extensions.isEmpty() ? QStringList{QStringLiteral("*")} : extensions);
}

void ImagePicker::pickMultiImage(QWidget* context, std::function<void(const QStringList&)> done) {
    // No check of done is needed here, as pick() tests it before calling.
    pick(context, true, std::move(done));
}

}  // namespace app
