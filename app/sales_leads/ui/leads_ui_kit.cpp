/*
 * Supplies pieces shared by the lead screens: the business context of a widget, colours from
 * packed numbers, an avatar and a pill. Both labels take one colour, full for the text and
 * see-through for the ground. The caller's parent owns them.
 */
#include "sales_leads/ui/leads_ui_kit.h"

#include "sales_leads/models/sales_lead.h"
#include "widgets/screen_context.h"
#include "theming/icons.h"

#include <QLabel>
#include <QPainter>

namespace app {

LeadsContext LeadsContext::of(const QWidget* widget) {
    LeadsContext c;
    c.businessId = currentBusinessId(widget);
    c.business = currentBusiness(widget);
    c.acting = actingRights(widget);
    return c;
}

namespace leadsui {

// The top byte is the alpha: 0xFF009688 is opaque, while 0x009688 would be invisible.
QColor leadColor(unsigned value) { return QColor::fromRgba(value); }

QLabel* stateAvatar(const SalesLead& lead, int diameter, QWidget* parent) {
    const QColor colour = leadColor(lead.getStatusColor());
    // Drawn at double density to stay sharp: a diameter of 40 gives 80 by 80 pixels, yet painting
    // still uses 0 to 40.
    QPixmap pm(diameter * 2, diameter * 2);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the label.
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QColor tint = colour;
        tint.setAlphaF(0.18);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawEllipse(QRectF(0, 0, diameter, diameter));
        QFont f;
        f.setBold(true);
        f.setPixelSize(diameter * 4 / 10);
        p.setFont(f);
        p.setPen(colour);
        p.drawText(QRectF(0, 0, diameter, diameter), Qt::AlignCenter, lead.initial());
    }
    auto label = new QLabel(parent);
    label->setObjectName(QStringLiteral("leadAvatar"));
    label->setProperty("initial", lead.initial());
    label->setPixmap(pm);
    label->setFixedSize(diameter, diameter);
    return label;
}

QLabel* leadPill(const QString& text, const QColor& color, QWidget* parent, qreal fillAlpha) {
    auto label = new QLabel(text, parent);
    QColor fill = color;
    fill.setAlphaF(fillAlpha);
    // name() drops the alpha, so the text stays opaque.
    label->setStyleSheet(QStringLiteral("QLabel{color:%1;background:rgba(%2,%3,%4,%5);border-radius:10px;padding:2px 10px;"
                                        "font-weight:600;}")
                             .arg(color.name())
                             .arg(fill.red())
                             .arg(fill.green())
                             .arg(fill.blue())
                             .arg(fill.alphaF()));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace leadsui
}  // namespace app
