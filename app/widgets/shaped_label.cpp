/*
 * Measures and paints plain text through one cached QStaticText, and leaves rich text, Markdown
 * and pixmaps to QLabel. The size hints and paintEvent share shaped(), which lays the text out
 * again only when text, font, width or alignment differ from the last call. The cache holds a
 * single entry, so asking for two widths in turn reshapes each time.
 */
#include "widgets/shaped_label.h"

#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QTextOption>
#include <QtMath>

namespace app {

QStaticText shapedText(const QString& text, const QFont& font, const QTextOption& option, qreal width) {
    QStaticText t(text);
    t.setTextFormat(Qt::PlainText);
    t.setPerformanceHint(QStaticText::AggressiveCaching);
    t.setTextOption(option);
    t.setTextWidth(width);
    // Lays the text out now in this font; without it size() would measure in the default font.
    t.prepare(QTransform(), font);
    return t;
}

// `width` is the wrapping width, or -1 for one line.
const QStaticText& ShapedLabel::shaped(int width) const {
    // The width starts at -2, neither a wrapping width nor the -1 for one line, so the first such
    // call shapes even an empty text.
    if (shapedText_ == text() && shapedFont_ == font() && shapedWidth_ == width && shapedAlign_ == alignment()) return text_;
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(width >= 0 ? QTextOption::WordWrap : QTextOption::NoWrap);
    text_ = shapedText(text(), font(), option, width);
    shapedText_ = text();
    shapedFont_ = font();
    shapedWidth_ = width;
    shapedAlign_ = alignment();
    return text_;
}

bool ShapedLabel::plain() const {
    if (!pixmap().isNull() || textFormat() == Qt::RichText || textFormat() == Qt::MarkdownText) return false;
    return textFormat() == Qt::PlainText || !Qt::mightBeRichText(text());
}

QSize ShapedLabel::sizeHint() const {
    if (wordWrap() || !plain()) return QLabel::sizeHint();
    const QSizeF s = shaped(-1).size();
    const QMargins m = contentsMargins();
    const int around = 2 * margin();
    // Rounded up so that no fraction of a pixel is cut off: a text 40.2 wide with margin() 3 and
    // no contents margins asks for 41 + 6 = 47.
    return {qCeil(s.width()) + m.left() + m.right() + around, qCeil(s.height()) + m.top() + m.bottom() + around};
}

QSize ShapedLabel::minimumSizeHint() const {
    if (wordWrap() || !plain()) return QLabel::minimumSizeHint();
    return sizeHint();
}

void ShapedLabel::paintEvent(QPaintEvent* event) {
    if (!plain()) return QLabel::paintEvent(event);
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QStaticText& t = shaped(wordWrap() ? r.width() : -1);
    const QSizeF s = t.size();
    const Qt::Alignment a = QStyle::visualAlignment(layoutDirection(), alignment());
    qreal x = r.left();
    if (!wordWrap()) {
        // QRect::right() is left + width - 1, hence the + 1: in a rect from 0 that is 100 wide, a
        // text of 40 starts at 60.
        if (a & Qt::AlignRight) x = r.right() + 1 - s.width();
        else if (a & Qt::AlignHCenter) x = r.left() + (r.width() - s.width()) / 2;
    }
    qreal y = r.top();
    if (a & Qt::AlignBottom) y = r.bottom() + 1 - s.height();
    else if (a & Qt::AlignVCenter) y = r.top() + (r.height() - s.height()) / 2;
    QPainter p(this);
    drawFrame(&p);
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    p.drawStaticText(QPointF(x, y), t);
}

}  // namespace app
