#include "picture_pages.h"

#include "images/ui/detailed_image.h"
#include "qr/ui/qr_code_display_page.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

namespace app {

void registerPicturePages() {
    PageFactory::registerPage(pages::kDetailedImage, [](const PageArgs& args) -> QWidget* {
        QList<ImageValue> images;
        for (const QString& text : args.value(QStringLiteral("images")).toStringList()) images << ImageValue(text);
        return new DetailedImage(images, args.value(QStringLiteral("initialIndex")).toInt());
    });
    PageFactory::registerPage(pages::kQRCodeDisplayPage, [](const PageArgs& args) -> QWidget* {
        QRCodeDisplayPage::Options o;
        o.data = args.value(QStringLiteral("data")).toString();
        o.title = args.value(QStringLiteral("title")).toString();
        if (args.contains(QStringLiteral("subtitle"))) o.subtitle = args.value(QStringLiteral("subtitle")).toString();
        if (args.contains(QStringLiteral("name"))) o.name = args.value(QStringLiteral("name")).toString();
        const QString picture = args.value(QStringLiteral("profileImage")).toString();
        if (!picture.isEmpty()) o.profileImage = picture;
        return new QRCodeDisplayPage(o);
    });
}

}  // namespace app
