/*
 * Hands the page factory a builder that turns loosely typed page arguments into a picture viewer;
 * missing arguments give an empty picture list and index 0.
 */
#include "picture_pages.h"

#include "images/ui/detailed_image.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

namespace app {

void registerPicturePages() {
    PageFactory::registerPage(pages::kDetailedImage, [](const PageArgs& args) -> QWidget* {
        QList<ImageValue> images;
        for (const QString& text : args.value(QStringLiteral("images")).toStringList()) images << ImageValue(text);
        return new DetailedImage(images, args.value(QStringLiteral("initialIndex")).toInt());
    });
}

}  // namespace app
