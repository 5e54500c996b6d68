/*
 * Collects the business, rights and operator parameters that apply to a widget, and supplies the
 * refusal page, picture box, colours and texts for the warehouse screens. A screen takes a
 * WarehouseContext from itself and asks mayOpen() before it builds its content.
 */
#include "warehouse/ui/warehouse_ui_kit.h"
#include "widgets/no_right_view.h"

#include "widgets/single_image.h"
#include "language/locale_controller.h"
#include "theming/palette.h"
#include "widgets/card.h"
#include "widgets/shared_kit.h"
#include "warehouse/warehouse_calls.h"
#include "warehouse/warehouse_item.h"
#include "theming/icons.h"
#include "widgets/screen_context.h"

#include <QLabel>
#include <QVBoxLayout>

namespace app {

WarehouseContext WarehouseContext::of(const QWidget* widget) {
    WarehouseContext c;
    if (!widget) return c;  // no screen yet: no business, no rights
    c.businessId = currentBusinessId(widget);
    c.rights = actingRights(widget);
    c.operatorParams = actingOperator(widget).toApiParams();
    return c;
}

bool WarehouseContext::mayOpen() const { return rights.holdsRight(QString::fromLatin1(warehouse_calls::kRight)); }

namespace warehouseui {

// fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb ignores.
QColor rgb(unsigned argb) { return QColor::fromRgba(argb); }

QString noRightText() { return QStringLiteral("You don't have permission to manage the warehouse"); }

QWidget* noRightView(QWidget* parent) {
    return makeNoRightView(noRightText(), QStringLiteral("warehouseNoRight"), parent);
}

// A width of 0 or less leaves the width to the layout. The height is fixed in both branches, so a
// caller that needs the box to shrink must reset its bounds. The branch depends on whether the
// item has a link, not on whether the picture loads.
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
    auto box = tintedCard(rgb(kBrand), 0.1, 0.0, parent);
    box->setObjectName(QStringLiteral("warehouseGlyphBox"));
    box->setRadius(radius);
    if (width > 0) box->setFixedWidth(width);
    box->setFixedHeight(height);
    auto l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(iconLabel(icons::Glyph::Warehouse, rgb(kBrand), glyphSize, box), 0, Qt::AlignCenter);
    return box;
}

// The English text serves only when the table gives nothing for the key.
QString words(const char* key, const char* english) {
    return translation().textOf(QString::fromLatin1(key)).value_or(QString::fromUtf8(english));
}

}  // namespace warehouseui
}  // namespace app
