#pragma once
// A plain text laid out once for a width, answering what
// QFontMetrics::boundingRect(QRect(0, 0, width, h), flags, text) answers and
// drawing what QPainter::drawText(rect, flags, text) draws. Qt lays the text
// out (and shapes it) anew for every such call, and a word-wrapped label
// makes several per size question and one per paint; rows and cards that
// keep one of these per text pay for one layout a width.
//
// Laid out here is what handles() accepts: left-to-right text without tabs
// or length variants, with no flags but alignment, Qt::TextWordWrap,
// Qt::TextExpandTabs and Qt::TextForceLeftToRight. Anything else goes to
// Qt's own calls, each time.

#include <QFont>
#include <QRect>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPainter;

namespace app {

class FormattedText {
public:
    static bool handles(const QString& text, int flags);

    FormattedText() = default;
    FormattedText(const QString& text, const QFont& font, int flags) { set(text, font, flags); }

    // Keeps the layout while the text, the font and wrapping stay.
    void set(const QString& text, const QFont& font, int flags);
    const QString& text() const { return text_; }
    const QFont& font() const { return font_; }
    int flags() const { return flags_; }

    // As QFontMetrics(font).boundingRect(QRect(0, 0, width, 2000), flags, text).
    QRect boundingRect(int width);
    int heightForWidth(int width) { return size(width).height(); }
    // boundingRect(width)'s size without its alignment: the same but for
    // centred flags, whose half pixels can round it one larger.
    QSize size(int width);
    // As painter->drawText(rect, flags, text) in font(), with the painter's
    // pen already set.
    void draw(QPainter* painter, const QRect& rect);

private:
    void layOut(int width);

    QString text_;   // as given
    QString shown_;  // line breaks as the layout takes them
    QFont font_;
    int flags_ = 0;
    bool fast_ = false;
    int laidFor_ = -1;     // the line width of the present layout; -1: none
    qreal leading_ = 0;
    qreal height_ = 0;     // of all lines, from the first line's top
    qreal width_ = 0;      // the widest line's natural width
    std::unique_ptr<QTextLayout> layout_;
};

}  // namespace app
