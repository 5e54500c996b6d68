// The screen side of ImageServices: picking goes through the file dialog
// and then the review and crop page (app_ui only).
#include "images/image_services.h"

#include "images/ui/image_picker.h"
#include "images/ui/crop_image_view.h"
#include "services_and_utils/ui/navigation_service.h"

#include <QPointer>
#include <QWidget>

namespace app {

void ImageServices::pickImages(QWidget* context, Picked done, int limit) { goToMultiPicker(context, limit, std::move(done)); }

void ImageServices::goToMultiPicker(QWidget* context, int limit, Picked done) {
    // The dialog answers later, when the context may already be deleted; the QPointer is then null
    // and done gets an empty list.
    QPointer<QWidget> guard(context);
    auto review = [guard, done](const QStringList& paths) {
        if (paths.isEmpty() || !guard) {
            if (done) done({});
            return;
        }
        QList<LocalFile> files;
        for (const QString& p : paths) files << LocalFile{p};
        // The page closes with a list of paths. A result that holds none converts to an empty
        // list, so done is called with no files.
        const bool pushed = NavigationService::push(guard, new CropImageView(files), [done](const QVariant& result) {
            QList<LocalFile> out;
            for (const QString& p : result.toStringList()) out << LocalFile{p};
            if (done) done(out);
        });
        // When the page could not be pushed, the caller still hears back, with an empty list.
        if (!pushed && done) done({});
    };
    // A limit of 1 opens the dialog for a single picture, whose optional path is wrapped as a list
    // of one or none so that both branches share review.
    if (limit == 1)
        ImagePicker::pickImage(context, [review](const std::optional<QString>& path) {
            review(path ? QStringList{*path} : QStringList());
        });
    else
        ImagePicker::pickMultiImage(context, review);
}

}  // namespace app
