/*
 * Takes the mnemonic flags off before a text is painted and widens the matching controls by the
 * "&" characters that then appear. The two overrides depend on each other: changed alone, one
 * would leave a text wider or narrower than its control.
 */
#include "theming/literal_text_style.h"

#include <QStyleOptionButton>
#include <QStyleOptionToolButton>

namespace app {

LiteralTextStyle::LiteralTextStyle(QStyle* base) : QProxyStyle(base) {}

void LiteralTextStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                                    const QString& text, QPalette::ColorRole textRole) const {
    // Without either mnemonic flag the painter draws "&" as it is.
    QProxyStyle::drawItemText(painter, rect, flags & ~(Qt::TextShowMnemonic | Qt::TextHideMnemonic), pal, enabled, text,
                              textRole);
}

QSize LiteralTextStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                         const QWidget* widget) const {
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    QString text;
    if (auto* b = qstyleoption_cast<const QStyleOptionButton*>(option)) text = b->text;
    else if (auto* t = qstyleoption_cast<const QStyleOptionToolButton*>(option)) text = t->text;
    // "Accept & Assign Staff" counts one and gains one "&" width. The count is above zero only
    // after one of the casts succeeded, so option is not null where its font metrics are read.
    const int amps = int(text.count(u'&'));
    // The widget measured its text with the "&" taken away.
    if (amps > 0 && (type == CT_PushButton || type == CT_CheckBox || type == CT_RadioButton || type == CT_ToolButton))
        s.rwidth() += amps * option->fontMetrics.horizontalAdvance(u'&');
    return s;
}

}  // namespace app
