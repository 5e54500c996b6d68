#include "warehouse/ui/warehouse_ui_kit.h"
#include "widgets/no_right_view.h"

#include "business/entity_management.h"
#include "widgets/single_image.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/my_app.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "widgets/details_look.h"
#include "services_and_utils/pos_operator_attribution.h"
#include "warehouse/warehouse_calls.h"
#include "warehouse/warehouse_item.h"
#include "theming/icons.h"

#include <QLabel>
#include <QVBoxLayout>

namespace app {

WarehouseContext WarehouseContext::of(const QWidget* widget) {
    WarehouseContext c;
    MyApp* root = widget ? MyApp::of(widget) : nullptr;
    EntityManagement* entities = root ? root->holder<EntityManagement>() : nullptr;
    PosSessionProvider* session = root ? root->holder<PosSessionProvider>() : nullptr;
    if (entities) c.businessId = entities->getCurrentBusinessID();
    c.rights = PermissionChecker::fromContext(session, entities);
    c.operatorParams = PosOperatorAttribution::fromContext(session).toApiParams();
    return c;
}

bool WarehouseContext::mayOpen() const { return rights.holdsRight(QString::fromLatin1(warehouse_calls::kRight)); }

namespace warehouseui {

QColor rgb(unsigned argb) { return QColor::fromRgba(argb); }

QString noRightText() { return QStringLiteral("You don't have permission to manage the warehouse"); }

QWidget* noRightView(QWidget* parent) {
    return makeNoRightView(noRightText(), QStringLiteral("warehouseNoRight"), parent);
}

QWidget* pictureBox(const WarehouseItem& item, int width, int height, int glyphSize, qreal radius, QWidget* parent) {
    if (auto link = item.getImageUrl()) {
        SingleImage::Options o;
        o.image = *link;
        o.width = width;
        o.height = height;
        o.fit = BoxFit::cover;
        o.cornerRadius = radius;
        auto image = new SingleImage(o, parent);
        image->setObjectName(QStringLiteral("warehousePicture"));
        if (width > 0) image->setFixedWidth(width);
        image->setFixedHeight(height);
        return image;
    }
    auto box = look::tintedCard(rgb(kBrand), 0.1, 0.0, parent);
    box->setObjectName(QStringLiteral("warehouseGlyphBox"));
    box->setRadius(radius);
    if (width > 0) box->setFixedWidth(width);
    box->setFixedHeight(height);
    auto l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(look::iconLabel(icons::Glyph::Warehouse, rgb(kBrand), glyphSize, box), 0, Qt::AlignCenter);
    return box;
}

QString words(const char* key, const char* english) {
    return translation().textOf(QString::fromLatin1(key)).value_or(QString::fromUtf8(english));
}

}  // namespace warehouseui
}  // namespace app
