/*
 * Turns a status into a styled label: ProcurementStatus supplies the display name and one colour,
 * and the style sheet uses that colour for the text, a 10% fill and a 40% border.
 */
#include "procurement/widgets/document_status_badge.h"

#include "procurement/models/procurement_status.h"

namespace app {

namespace {
QString rgba(const QColor& c, qreal alpha) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}
}  // namespace

DocumentStatusBadge::DocumentStatusBadge(const QString& status, qreal fontSize, QWidget* parent)
    : QLabel(ProcurementStatus::displayName(status), parent), status_(status) {
    setObjectName(QStringLiteral("documentStatusBadge"));
    const QColor color = ProcurementStatus::color(status);
    QFont f = font();
    f.setPointSizeF(fontSize);
    f.setWeight(QFont::DemiBold);
    setFont(f);
    // Keeps a layout from stretching the pill beyond its text and padding.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 6px;"
                                 " padding: 3px 8px; }")
                      .arg(color.name(), rgba(color, 0.1), rgba(color, 0.4)));
}

}  // namespace app
