#pragma once
// The one A4 page layout every report and document file is drawn on: a
// QPdfWriter at 72 dpi (one unit is one point), portrait 595 x 842 with
// 30-point margins, built in memory. Text boxes wrap and grow to hold every
// line; a page break runs the writer's continuation (a table's header band)
// and its footer; a row taller than the space left goes on under the
// repeated band. With page numbers the document is laid out twice: once to
// count its pages, once to draw them.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QPdfWriter;
class QTextLayout;

namespace app {

class DocumentPdfLayout {
public:
    enum class Face { regular, bold, italic, boldItalic };

    static constexpr qreal kPageWidth = 595;
    static constexpr qreal kPageHeight = 842;
    static constexpr qreal kMargin = 30;
    static constexpr qreal kWidth = kPageWidth - 2 * kMargin;    // 535
    static constexpr qreal kHeight = kPageHeight - 2 * kMargin;  // 782

    // One text stacked in a cell: drawn `gapBefore` below the previous one,
    // in a box at least `boxHeight` high; the next text starts `advance`
    // lower, or lower still when this one wraps onto more lines.
    struct TextBlock {
        QString text;
        QFont font;
        QColor color = Qt::black;
        qreal boxHeight = 0;
        qreal advance = -1;  // below 0: the box height
        qreal gapBefore = 0;
        Qt::Alignment align = Qt::AlignLeft;
    };
    // A cell of a table row: texts stacked from (x, row top + top).
    struct Cell {
        qreal x = 0;
        qreal width = 0;
        qreal top = 5;
        QList<TextBlock> blocks;
    };
    struct Column {
        QString title{};
        qreal x = 0;  // left edge of the title box
        qreal width = 0;
        Qt::Alignment align = Qt::AlignLeft;
    };
    // A table's look: the header band and its titles, shaded and outlined rows.
    struct Table {
        QList<Column> columns;
        QFont headerFont;
        QColor headerFill;
        QColor headerText = Qt::white;
        qreal headerHeight = 22;
        qreal titleTop = 5;
        qreal titleHeight = 14;
        qreal gapAfterHeader = 2;
        QColor headerOutline;  // invalid: the band is not outlined
        QColor alternateFill;  // invalid: no shading
        QColor outline;        // invalid: no outline
        qreal outlineWidth = 0.5;
        qreal bottomPadding = 5;  // below the last line of the tallest cell
    };

    // A titled box of "key: value" lines (a party's details, a document's terms).
    struct KeyValueBox {
        QString title{};
        QList<QPair<QString, QString>> rows;
    };
    struct BoxStyle {
        QColor titleFill = QColor(232, 245, 233);
        QColor titleText = QColor(33, 33, 33);
        QColor text = QColor(33, 33, 33);
        QColor outline = QColor(189, 189, 189);
        int titleSize = 10;
        int textSize = 9;
    };

    using Content = std::function<bool(DocumentPdfLayout& doc, QString* error)>;
    // Called as a page is finished: its number from 1, the page count (known
    // only with page numbers or counted pages, else 0) and whether it is the
    // last page.
    using Footer = std::function<void(DocumentPdfLayout& doc, int page, int pageCount, bool last)>;
    using Continuation = std::function<void(DocumentPdfLayout& doc)>;

    struct Options {
        bool pageNumbers = false;  // "Page X of Y" at the foot of each page; two passes
        // Two passes as well, so the footer knows the page count and writes
        // the number where its document wants it.
        bool countPages = false;
        QString title{};
    };

    // Lays the content out and returns the PDF bytes; none with the reason
    // when a font file is missing or the content fails.
    static std::optional<QByteArray> render(const Content& content, const Options& options, QString* error);

    // The four Nimbus Sans faces, loaded from their files; false (naming the
    // file) when one is missing. Loaded once per process.
    static bool loadFonts(QString* error);
    // The folder of the font files (tests point it elsewhere); empty: the system's.
    static void setFontDirectory(const QString& dir);
    static QFont font(Face face, int size);
    static QFont regular(int size) { return font(Face::regular, size); }
    static QFont bold(int size) { return font(Face::bold, size); }
    static QFont italic(int size) { return font(Face::italic, size); }

    // Width of a one-line text, and height of a text wrapped at `width`.
    static qreal textWidth(const QString& text, const QFont& font);
    static qreal textHeight(const QString& text, const QFont& font, qreal width);
    // Whether the document fonts can draw every character of the text.
    static bool canDraw(const QString& text, const QFont& font);

    // Drawing, in points from the top-left of the drawing area.
    qreal width() const { return kWidth; }
    qreal height() const { return kHeight; }
    void fillRect(const QRectF& rect, const QColor& color);
    void strokeRect(const QRectF& rect, const QColor& color, qreal penWidth);
    void drawImage(const QRectF& rect, const QImage& image);
    // Small pictures the embedded fonts have no glyph for, drawn as vector
    // shapes filling `rect` (a square reads best).
    enum class Mark { trophy, star };
    void drawMark(Mark mark, const QRectF& rect, const QColor& color);
    // Every line of the text wrapped at the box's width, from its top; the
    // box grows when the text needs more height. Returns the height used
    // (at least the box's).
    qreal drawText(const QRectF& box, const QString& text, const QFont& font, const QColor& color = Qt::black,
                   Qt::Alignment align = Qt::AlignLeft);

    // Page flow.
    qreal y() const { return y_; }
    void setY(qreal y) { y_ = y; }
    void advance(qreal dy) { y_ += dy; }
    qreal bottomLimit() const { return bottom_; }
    void setBottomLimit(qreal limit) { bottom_ = limit; }
    void setFooter(Footer footer) { footer_ = std::move(footer); }
    // Run after every page break; it places y (a table draws its band).
    void setContinuation(Continuation continuation) { continuation_ = std::move(continuation); }
    // Starts a new page when `height` does not fit above the bottom limit;
    // true when it did.
    bool ensureSpace(qreal height);
    // Finishes this page (its footer) and starts the next at y = 0, then
    // runs the continuation.
    void newPage();
    int pageNumber() const { return page_; }
    int pageCount() const { return pageCount_; }
    bool measuring() const { return measuring_; }

    // Tables: the header band at y, and rows under it. A row is as high as
    // its tallest cell, never lower than `minHeight`; one that does not fit
    // goes to the next page, and one taller than a page continues there
    // under the repeated band.
    void drawTableHeader(const Table& table);
    // Makes the table's band the continuation of every page break.
    void repeatTableHeader(const Table& table);
    qreal rowHeight(const QList<Cell>& cells, qreal minHeight, const Table& table) const;
    // `fill`, when valid, shades this row whatever its index (a section row,
    // a rejected line).
    void drawTableRow(const Table& table, int index, const QList<Cell>& cells, qreal minHeight, const QColor& fill = QColor());

    // Pieces of the document headers. Each starts at y and moves y below it.
    // A band across the page: an optional image at its left, fitted to the
    // band's height less 10, and a title with a line under it.
    void drawBand(qreal height, const QColor& fill, const QImage& image, const QString& title, const QString& subtitle,
                  const QColor& text = Qt::white);
    // Boxes side by side, of equal width with `gap` between them, all as
    // high as the tallest; one that does not fit goes to the next page.
    void drawKeyValueBoxes(const QList<KeyValueBox>& boxes, const BoxStyle& style, qreal gap = 10);
    void drawKeyValueBoxes(const QList<KeyValueBox>& boxes);
    // A titled box of wrapped text; a long text goes on across pages.
    void drawNotesBox(const QString& title, const QString& text, const BoxStyle& style);
    void drawNotesBox(const QString& title, const QString& text);

    ~DocumentPdfLayout();

private:
    struct LaidLine;
    DocumentPdfLayout(QPdfWriter* writer, QPainter* painter, bool measuring, int pageCount, bool pageNumbers);
    QList<LaidLine> layCells(const QList<Cell>& cells, qreal* bottom) const;
    void finishPage(bool last);
    void drawPageNumber();

    QPdfWriter* writer_;
    QPainter* painter_;  // null while measuring
    bool measuring_;
    bool pageNumbers_;
    int page_ = 1;
    int pageCount_ = 0;
    qreal y_ = 0;
    qreal pageTop_ = 0;  // where a page's content starts, below a repeated band
    qreal bottom_ = kHeight;
    Footer footer_;
    Continuation continuation_;
};

}  // namespace app
