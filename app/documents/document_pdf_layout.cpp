/*
 * Lays out A4 documents from top to bottom and returns them as PDF bytes. render() loads the fonts
 * and runs the caller's content function, twice when the page total is needed: first without a
 * painter, only to count pages, then drawing. y_ is the shared cursor: bands, table headers, rows
 * and boxes start at it and move it down, and newPage() sets it back to the top. Both passes must
 * break pages alike, so heights are computed the same way with or without a painter. Table rows,
 * notes and key-value lines all end in drawTableRow(), which can split them over pages.
 */
#include "documents/document_pdf_layout.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>

namespace app {

namespace {

// Empty means the default directory in loadFonts().
QString& documentFontDir() {
    static QString dir;
    return dir;
}

struct DocumentFonts {
    bool loaded = false;
    QString family;
};

DocumentFonts& documentFonts() {
    static DocumentFonts fonts;
    return fonts;
}

// The regular face comes first because loadFonts() takes the family name from the first file.
const char* const kDocumentFontFiles[] = {"NimbusSans-Regular.otf", "NimbusSans-Bold.otf", "NimbusSans-Italic.otf",
                                          "NimbusSans-BoldItalic.otf"};

// Lays a text out at a width: every line, wrapped at word boundaries (and
// inside a word longer than the width, so nothing runs out of its box).
std::shared_ptr<QTextLayout> documentLayText(const QString& text, const QFont& font, qreal width, Qt::Alignment align,
                                             qreal* height) {
    // Shared ownership lets layCells() keep the layout alive for as long as one of its lines waits
    // to be drawn.
    auto layout = std::make_shared<QTextLayout>(text, font);
    if (text.contains(QLatin1Char('\n'))) {
        QString lines = text;
        // One character replaces one character, so positions in the text stay the same.
        lines.replace(QLatin1Char('\n'), QChar::LineSeparator);  // a line feed starts a new line
        layout->setText(lines);
    }
    QTextOption option(align | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    qreal y = 0;
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid()) break;
        // At least 1, so that a column with no width, or a negative one, still gives lines that
        // can be stacked.
        line.setLineWidth(std::max<qreal>(1, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    *height = y;
    return layout;
}

}  // namespace

// One line of a cell, placed but not yet drawn. Rows are kept as single lines so that
// drawTableRow() can share them out between pages; the layout pointer is held because a QTextLine
// is only a view into its layout.
struct DocumentPdfLayout::LaidLine {
    std::shared_ptr<QTextLayout> layout;
    int line = 0;
    qreal x = 0;
    qreal top = 0;  // from the row's top
    qreal height = 0;
    QColor color;
};

void DocumentPdfLayout::setFontDirectory(const QString& dir) {
    documentFontDir() = dir;
    // Forgets the loaded family, so the next loadFonts() reads from the new directory and font()
    // empties its cache once the family changes.
    documentFonts() = {};
}

// All four files must load, otherwise the result is false and nothing is marked as loaded, so a
// later call tries again. After a success the call returns at once. error may be null.
bool DocumentPdfLayout::loadFonts(QString* error) {
    DocumentFonts& fonts = documentFonts();
    if (fonts.loaded) return true;
    const QString dir = documentFontDir().isEmpty() ? QStringLiteral("/usr/share/fonts/opentype/urw-base35") : documentFontDir();
    QString family;
    for (const char* name : kDocumentFontFiles) {
        const QString path = dir + QLatin1Char('/') + QLatin1String(name);
        // A missing file and one that cannot be read both end as -1, and so as an empty family
        // list.
        const int id = QFile::exists(path) ? QFontDatabase::addApplicationFont(path) : -1;
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            if (error) *error = QStringLiteral("the font file %1 is missing").arg(path);
            qDebug().noquote() << QStringLiteral("DocumentPdfLayout: cannot load the font file ") + path;
            return false;
        }
        if (family.isEmpty()) family = families.first();
    }
    fonts.family = family;
    fonts.loaded = true;
    return true;
}

QFont DocumentPdfLayout::font(Face face, int size) {
    // Made once per face and size: a document asks for the same few
    // thousands of times.
    static QHash<int, QFont> made;
    static QString madeFor;
    if (madeFor != documentFonts().family) {
        made.clear();
        madeFor = documentFonts().family;
    }
    // Face number and size share one integer: face 1 at size 18 gives 1018. Sizes must stay below
    // 1000, or two faces would meet in one key.
    const int key = int(face) * 1000 + size;
    if (auto it = made.constFind(key); it != made.constEnd()) return *it;
    QFont f(documentFonts().family);
    f.setPixelSize(size);  // one pixel is one point at 72 dpi
    f.setBold(face == Face::bold || face == Face::boldItalic);
    f.setItalic(face == Face::italic || face == Face::boldItalic);
    // Hinting would fit glyph widths to whole pixels, which at 72 dpi are whole points, and spoil
    // the measured widths.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    // Keeps Qt from borrowing a missing glyph from another font. canDraw() is the way to find out
    // beforehand whether a text has such characters.
    f.setStyleStrategy(QFont::NoFontMerging);
    made.insert(key, f);
    return f;
}

qreal DocumentPdfLayout::textWidth(const QString& text, const QFont& font) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

// Lays the text out just as drawText() does, so a height measured here is the height later drawn
// at the same width.
qreal DocumentPdfLayout::textHeight(const QString& text, const QFont& font, qreal width) {
    qreal h = 0;
    documentLayText(text, font, width, Qt::AlignLeft, &h);
    return h;
}

bool DocumentPdfLayout::canDraw(const QString& text, const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid()) return false;
    // Checked as whole code points, because a character outside the basic plane takes two QChars.
    // Spaces and control characters such as line feeds pass without a glyph.
    const auto ucs = text.toUcs4();
    for (char32_t c : ucs)
        if (c > 0x20 && !raw.supportsCharacter(c)) return false;
    return true;
}

DocumentPdfLayout::DocumentPdfLayout(QPdfWriter* writer, QPainter* painter, bool measuring, int pageCount, bool pageNumbers)
    : writer_(writer), painter_(painter), measuring_(measuring), pageNumbers_(pageNumbers), pageCount_(pageCount) {}

DocumentPdfLayout::~DocumentPdfLayout() = default;

// content may be run twice, so it must give the same layout each time and must not use up its data
// in the first run. A false from it, in either pass, ends the whole render with no bytes and its
// reason in error.
std::optional<QByteArray> DocumentPdfLayout::render(const Content& content, const Options& options, QString* error) {
    QString why;
    if (!loadFonts(&why)) {
        if (error) *error = why;
        return std::nullopt;
    }
    auto setUp = [&options](QPdfWriter& writer) {
        // At 72 dots per inch one unit is one point, so the sizes and positions in this class are
        // points.
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Point));
        writer.setCreator(QStringLiteral("Devid Avererud Adurave"));
        if (!options.title.isEmpty()) writer.setTitle(options.title);
    };
    int pageCount = 0;
    if (options.pageNumbers || options.countPages) {
        // First pass: the same layout without drawing, to count the pages.
        QByteArray scratch;
        QBuffer buffer(&scratch);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        setUp(writer);
        // No painter and a page total of 0: content and footers that read the total see 0 in this
        // pass, so their height must not depend on it.
        DocumentPdfLayout doc(&writer, nullptr, true, 0, false);
        if (!content(doc, &why)) {
            if (error) *error = why;
            return std::nullopt;
        }
        // The last page has no newPage() after it, so its footer is run here; page_ then holds the
        // total.
        doc.finishPage(true);
        pageCount = doc.page_;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        setUp(writer);
        QPainter painter;
        if (!painter.begin(&writer)) {
            if (error) *error = QStringLiteral("the PDF writer could not start");
            return std::nullopt;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        DocumentPdfLayout doc(&writer, &painter, false, pageCount, options.pageNumbers);
        const bool ok = content(doc, &why);
        if (ok) doc.finishPage(true);
        // Ended on both paths, while the writer still exists. This completes the PDF, and the
        // block around it destroys the writer before the buffer is closed.
        painter.end();
        if (!ok) {
            if (error) *error = why;
            return std::nullopt;
        }
    }
    buffer.close();
    return bytes;
}

void DocumentPdfLayout::fillRect(const QRectF& rect, const QColor& color) {
    if (painter_) painter_->fillRect(rect, color);
}

void DocumentPdfLayout::strokeRect(const QRectF& rect, const QColor& color, qreal penWidth) {
    if (!painter_) return;
    // Saved and restored so that the pen and brush set here do not leak into what is drawn next.
    painter_->save();
    QPen pen(color);
    pen.setWidthF(penWidth);
    painter_->setPen(pen);
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(rect);
    painter_->restore();
}

void DocumentPdfLayout::drawImage(const QRectF& rect, const QImage& image) {
    if (painter_ && !image.isNull()) painter_->drawImage(rect, image);
}

// Shapes are given in fractions of the rectangle, so they stretch with it. For a 20 by 10
// rectangle at (100, 50), at(0.5, 0.2) is the point (110, 52).
void DocumentPdfLayout::drawMark(Mark mark, const QRectF& r, const QColor& color) {
    if (!painter_) return;
    painter_->save();
    painter_->setRenderHint(QPainter::Antialiasing);
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(color);
    const qreal w = r.width(), h = r.height();
    auto at = [&](qreal x, qreal y) { return QPointF(r.left() + x * w, r.top() + y * h); };
    if (mark == Mark::star) {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const qreal angle = M_PI / 2 + i * M_PI / 5;  // from the top point, points and notches in turn
            const qreal radius = i % 2 == 0 ? 0.5 : 0.2;
            // The sine is subtracted because y grows downwards. Step 0 has the angle 90 degrees
            // and radius 0.5, giving the top point (0.5, 0); step 1 has 126 degrees and radius
            // 0.2, giving the notch at about (0.38, 0.34).
            star << at(0.5 + radius * std::cos(angle), 0.5 - radius * std::sin(angle));
        }
        painter_->drawPolygon(star);
    } else {
        // A cup on a stem and a base, with a handle each side.
        QPainterPath cup;
        cup.moveTo(at(0.22, 0.08));
        cup.lineTo(at(0.78, 0.08));
        cup.cubicTo(at(0.78, 0.45), at(0.66, 0.58), at(0.5, 0.6));
        cup.cubicTo(at(0.34, 0.58), at(0.22, 0.45), at(0.22, 0.08));
        painter_->drawPath(cup);
        painter_->drawRect(QRectF(at(0.44, 0.58), at(0.56, 0.78)));
        painter_->drawRect(QRectF(at(0.28, 0.78), at(0.72, 0.92)));
        QPen handle(color);
        handle.setWidthF(std::max<qreal>(0.8, w * 0.08));
        painter_->setPen(handle);
        painter_->setBrush(Qt::NoBrush);
        // Qt counts arcs in sixteenths of a degree, counter-clockwise. From 90 over 180 degrees is
        // the left half of the circle; the next line starts at 270 and draws the right half.
        painter_->drawArc(QRectF(at(0.04, 0.14), at(0.34, 0.44)), 90 * 16, 180 * 16);
        painter_->drawArc(QRectF(at(0.66, 0.14), at(0.96, 0.44)), 270 * 16, 180 * 16);
    }
    painter_->restore();
}

// Does not clip: text taller than its box runs on below, and the returned height says how far. A
// 22 point text in a 15 point box returns 22; a box of height 0 returns the text's own height. The
// result is the same when measuring.
qreal DocumentPdfLayout::drawText(const QRectF& box, const QString& text, const QFont& font, const QColor& color,
                                  Qt::Alignment align) {
    qreal h = 0;
    auto layout = documentLayText(text, font, box.width(), align, &h);
    if (painter_) {
        painter_->setPen(color);
        layout->draw(painter_, box.topLeft());
    }
    return std::max(h, box.height());
}

void DocumentPdfLayout::drawPageNumber() {
    if (!pageNumbers_ || !painter_) return;
    const QString text = QStringLiteral("Page %1 of %2").arg(page_).arg(pageCount_);
    const QFont f = regular(9);
    const qreal w = textWidth(text, f);
    // One point wider than measured, so that rounding cannot wrap the text onto a second line.
    drawText(QRectF((kWidth - w) / 2, kHeight - 15, w + 1, 15), text, f, QColor(117, 117, 117));
}

void DocumentPdfLayout::finishPage(bool last) {
    if (footer_) footer_(*this, page_, pageCount_, last);
    drawPageNumber();
}

// The order matters. The old page's footer and number are drawn while page_ still names it; only
// then does the writer turn the page and the cursor go back. The continuation draws what repeats,
// and pageTop_ records where free space starts below it. A continuation must not call newPage()
// itself, since that would start it again.
void DocumentPdfLayout::newPage() {
    finishPage(false);
    if (!measuring_) writer_->newPage();
    ++page_;
    y_ = 0;
    if (continuation_) continuation_(*this);
    pageTop_ = y_;
}

// True when a page was turned. An exact fit stays: with bottom_ at 740 and y_ at 700, a height of
// 40 stays and 41 turns the page. At most one page is turned, even for a height no page can hold.
bool DocumentPdfLayout::ensureSpace(qreal height) {
    if (y_ + height <= bottom_) return false;
    newPage();
    return true;
}

// Does not check for space, since it also runs as the continuation inside newPage(); a caller
// placing it in mid-page calls ensureSpace() first.
void DocumentPdfLayout::drawTableHeader(const Table& table) {
    fillRect(QRectF(0, y_, kWidth, table.headerHeight), table.headerFill);
    if (table.headerOutline.isValid()) strokeRect(QRectF(0, y_, kWidth, table.headerHeight), table.headerOutline, table.outlineWidth);
    for (const Column& c : table.columns)
        drawText(QRectF(c.x, y_ + table.titleTop, c.width, table.titleHeight), c.title, table.headerFont, table.headerText,
                 c.align);
    y_ += table.headerHeight + table.gapAfterHeader;
}

void DocumentPdfLayout::repeatTableHeader(const Table& table) {
    // The table is captured as a copy because this runs at later page breaks, when the caller's
    // own may be gone.
    setContinuation([table](DocumentPdfLayout& doc) { doc.drawTableHeader(table); });
}

// Places the lines of all cells relative to the row's top without drawing, so rows can be measured
// and drawn from the same numbers. bottom receives the lowest line end over all cells, before any
// padding.
QList<DocumentPdfLayout::LaidLine> DocumentPdfLayout::layCells(const QList<Cell>& cells, qreal* bottom) const {
    QList<LaidLine> lines;
    qreal lowest = 0;
    for (const Cell& cell : cells) {
        qreal y = cell.top;
        for (const TextBlock& block : cell.blocks) {
            y += block.gapBefore;
            qreal h = 0;
            auto layout = documentLayText(block.text, block.font, cell.width, block.align, &h);
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                lines.append({layout, i, cell.x, y + line.y(), line.height(), block.color});
            }
            lowest = std::max(lowest, y + h);  // the lines themselves; an empty box adds nothing
            const qreal step = block.advance < 0 ? block.boxHeight : block.advance;
            // A block moves the next one down by its step or by its real text height, whichever is
            // larger. With a step of 20, a 12 point text advances 20 and a wrapped one of 26
            // advances 26, so blocks do not overlap.
            y += std::max(step, h);
        }
    }
    *bottom = lowest;
    return lines;
}

// Uses the same sum as drawTableRow(), for planning ahead: cells ending at 30 with a padding of 6
// and a minimum of 24 give 36.
qreal DocumentPdfLayout::rowHeight(const QList<Cell>& cells, qreal minHeight, const Table& table) const {
    qreal bottom = 0;
    layCells(cells, &bottom);
    return std::max(minHeight, bottom + table.bottomPadding);
}

// Draws one row at y_ and leaves y_ at its end, on whichever page that is. A valid fill wins over
// the table's alternate fill, which goes to odd indexes, so to the second row, the fourth and so
// on.
void DocumentPdfLayout::drawTableRow(const Table& table, int index, const QList<Cell>& cells, qreal minHeight,
                                     const QColor& fill) {
    qreal bottom = 0;
    const QList<LaidLine> lines = layCells(cells, &bottom);
    const qreal rh = std::max(minHeight, bottom + table.bottomPadding);
    auto drawBox = [&](qreal top, qreal height) {
        if (fill.isValid()) fillRect(QRectF(0, top, kWidth, height), fill);
        else if (index % 2 == 1 && table.alternateFill.isValid()) fillRect(QRectF(0, top, kWidth, height), table.alternateFill);
        if (table.outline.isValid()) strokeRect(QRectF(0, top, kWidth, height), table.outline, table.outlineWidth);
    };
    auto drawLine = [&](const LaidLine& l, qreal rowTop) {
        if (!painter_) return;
        painter_->setPen(l.color);
        const QTextLine line = l.layout->lineAt(l.line);
        // draw() adds the line's own position in its layout, which l.top already contains, so it
        // is taken off here.
        line.draw(painter_, QPointF(l.x, rowTop + l.top - line.y()));
    };
    // A row that fits a page goes whole to the next one when it does not fit
    // here; one taller than any page starts here, unless hardly a line fits.
    const bool fitsAPage = rh <= bottom_ - pageTop_;
    // With bottom_ at 740 and pageTop_ at 30, a page has room for 710. A row of 200 at y_ 600
    // moves whole to the next page. One of 900 starts at y_ 650, where 90 is left, but turns the
    // page first at y_ 710, where only 30 is.
    if (y_ + rh > bottom_ && (fitsAPage || bottom_ - y_ < 40)) newPage();
    if (y_ + rh <= bottom_) {
        drawBox(y_, rh);
        for (const LaidLine& l : lines) drawLine(l, y_);
        y_ += rh;
        return;
    }
    // Taller than a page: slices, each ending above the first line that
    // does not fit, each page under the repeated band.
    qreal offset = 0;  // of the row drawn so far
    QList<bool> done(lines.size(), false);
    while (true) {
        const qreal room = bottom_ - y_;
        // Measured from the row's top, not the page's. In a row with one cell, offset 0 and 90
        // left, a line from 84 to 96 crosses the cut; the cut moves up to 84 and that line opens
        // the next slice.
        qreal cut = offset + room;
        // The slice ends above the first pending line that crosses the cut.
        for (int i = 0; i < lines.size(); ++i)
            if (!done[i] && lines[i].top + lines[i].height > cut && lines[i].top < cut) cut = std::min(cut, lines[i].top);
        if (cut <= offset) cut = offset + room;  // one line taller than a page: drawn as it is
        const bool lastSlice = rh <= cut;
        const qreal sliceEnd = lastSlice ? rh : cut;
        // Each slice gets its own fill and outline, so the row looks closed on both sides of a
        // page break.
        drawBox(y_, sliceEnd - offset);
        for (int i = 0; i < lines.size(); ++i) {
            if (done[i] || lines[i].top >= sliceEnd) continue;
            if (lines[i].top + lines[i].height > sliceEnd && !lastSlice && lines[i].top > offset) continue;
            // y_ - offset is where the row's top would be, above this page after the first slice.
            // A line at 84 with offset 84 lands exactly at y_.
            drawLine(lines[i], y_ - offset);
            done[i] = true;
        }
        y_ += sliceEnd - offset;
        offset = sliceEnd;
        if (lastSlice) break;
        newPage();
    }
}

void DocumentPdfLayout::drawBand(qreal height, const QColor& fill, const QImage& image, const QString& title,
                                 const QString& subtitle, const QColor& text) {
    const QFont titleFont = bold(18), lineFont = regular(10);
    // Taken from the asked height, not the grown one, so long text makes the band taller but not
    // the picture. Height 60 with a 200 by 100 image gives 50 by 100 wide, and the text starts at
    // 5 + 100 + 12 = 117.
    const qreal imageHeight = image.isNull() || image.height() <= 0 ? 0 : std::max<qreal>(0, height - 10);
    const qreal imageWidth = imageHeight > 0 ? imageHeight * image.width() / image.height() : 0;
    const qreal textX = imageWidth > 0 ? 5 + imageWidth + 12 : 12;
    const qreal textWidth = kWidth - textX - 12;
    // Measured before anything is drawn, because the page break and the fill both need the final
    // height: 8 above, the title, 2 and the subtitle if there is one, 8 below.
    const qreal needed = std::max(height, 8 + textHeight(title, titleFont, textWidth) +
                                              (subtitle.isEmpty() ? 0 : 2 + textHeight(subtitle, lineFont, textWidth)) + 8);
    ensureSpace(needed);
    fillRect(QRectF(0, y_, kWidth, needed), fill);
    if (imageWidth > 0) drawImage(QRectF(5, y_ + 5, imageWidth, imageHeight), image);
    qreal ty = y_ + 8;
    // The zero-height box makes drawText() return the title's own height, which places the
    // subtitle under it.
    ty += drawText(QRectF(textX, ty, textWidth, 0), title, titleFont, text);
    if (!subtitle.isEmpty()) drawText(QRectF(textX, ty + 2, textWidth, 0), subtitle, lineFont, text);
    y_ += needed;
}

void DocumentPdfLayout::drawKeyValueBoxes(const QList<KeyValueBox>& boxes, const BoxStyle& style, qreal gap) {
    // Also keeps the division by the number of boxes below from meeting zero.
    if (boxes.isEmpty()) return;
    // Equal widths with gaps only between boxes: three boxes with a gap of 10 share kWidth less
    // 20.
    const qreal bw = (kWidth - gap * (boxes.size() - 1)) / boxes.size();
    const QFont titleFont = bold(style.titleSize), textFont = regular(style.textSize);
    // One line of title plus 8, the same for all boxes, so their lines start at one height.
    const qreal titleBand = textHeight(QStringLiteral("X"), titleFont, bw) + 8;
    QList<Cell> cells;
    for (int i = 0; i < boxes.size(); ++i) {
        Cell c{i * (bw + gap) + 6, bw - 12, titleBand + 5, {}};
        // A row without a key shows its value alone, with no colon.
        for (const auto& [key, value] : boxes[i].rows)
            c.blocks.append({key.isEmpty() ? value : key + QStringLiteral(": ") + value, textFont, style.text, 0, 0});
        cells.append(c);
    }
    qreal bottom = 0;
    layCells(cells, &bottom);
    // This 6 must equal the bottomPadding set below. drawTableRow() then arrives at the same
    // height and does not turn the page after the titles and outlines are already drawn here.
    const qreal h = bottom + 6;
    if (y_ + h > bottom_) newPage();
    const bool fits = y_ + h <= bottom_;
    for (int i = 0; i < boxes.size(); ++i) {
        const qreal x = i * (bw + gap);
        // Title bands are drawn first because drawTableRow() moves y_ to the end of the boxes.
        fillRect(QRectF(x, y_, bw, titleBand), style.titleFill);
        drawText(QRectF(x + 6, y_ + 4, bw - 12, titleBand - 4), boxes[i].title, titleFont, style.titleText);
        if (fits) strokeRect(QRectF(x, y_, bw, h), style.outline, 0.75);
    }
    // The lines; boxes taller than a page go on across the break, outlined
    // as one.
    Table plain;
    plain.bottomPadding = 6;
    if (!fits) plain.outline = style.outline;
    // The lines of all boxes go as the cells of one row, so they share the page-splitting there.
    // Index 0 keeps the alternate fill off the title bands.
    drawTableRow(plain, 0, cells, h);
}

void DocumentPdfLayout::drawKeyValueBoxes(const QList<KeyValueBox>& boxes) { drawKeyValueBoxes(boxes, BoxStyle()); }

void DocumentPdfLayout::drawNotesBox(const QString& title, const QString& text) { drawNotesBox(title, text, BoxStyle()); }

void DocumentPdfLayout::drawNotesBox(const QString& title, const QString& text, const BoxStyle& style) {
    Table t;
    t.outline = style.outline;
    t.outlineWidth = 0.75;
    t.bottomPadding = 6;
    // Title and text are two blocks of one cell, the text 4 points below the title, so long notes
    // grow the box and continue over pages like any tall row. The box is at least 24 high.
    drawTableRow(t, 0,
                 {{6, kWidth - 12, 6,
                   {{title, bold(style.titleSize), style.titleText, 0, -1, 0},
                    {text, regular(style.textSize), style.text, 0, -1, 4}}}},
                 24);
}

}  // namespace app
