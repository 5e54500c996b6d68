/*
 * Draws the blocks that procurement documents are built from and holds their shared rules for
 * text, money and file names. The blocks share the layout's current height: a typical one measures
 * itself, asks keepTogether for room, draws its title and box and then moves the height past a
 * gap. Measuring and drawing must use the same fonts, widths and paddings, or a block may be split
 * or overlap the next. The header band is placed from the top of the page, so it has to be drawn
 * first.
 */
#include "procurement/pdf/procurement_pdf_page.h"

#include "documents/report_figures.h"
#include "procurement/models/document_view_rules.h"
#include "procurement/models/financial_line_item.h"
#include "procurement/models/procurement_document.h"
#include "services_and_utils/app_settings.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace app {

const QColor ProcurementPdfPage::_primaryColor(76, 175, 80);
const QColor ProcurementPdfPage::_white(255, 255, 255);
const QColor ProcurementPdfPage::_textDark(33, 33, 33);
const QColor ProcurementPdfPage::_textGrey(117, 117, 117);
const QColor ProcurementPdfPage::_borderColor(189, 189, 189);
const QColor ProcurementPdfPage::_headerBg(232, 245, 233);
const QColor ProcurementPdfPage::_sectionBg(240, 248, 241);
const QColor ProcurementPdfPage::_alternateRow(245, 245, 245);
const QColor ProcurementPdfPage::_boxFill(250, 250, 250);
const QColor ProcurementPdfPage::_notesFill(255, 253, 231);
// White at an alpha of 200 out of 255, so the green of the band shows through a little.
const QColor ProcurementPdfPage::_businessName(255, 255, 255, 200);

namespace procurement_pdf_page_cpp {

using Doc = DocumentPdfLayout;
constexpr qreal kW = Doc::kWidth;
constexpr qreal kPen = 0.5;

// How much taller than one line a text laid out at `width` is.
qreal extraHeight(const QString& text, const QFont& font, qreal width) {
    // Empty text needs no more than the one line its row already reserves.
    if (text.isEmpty()) return 0;
    // One sample letter gives the height of a single line in this font, so a text that fits on one
    // line adds 0 and a wrapped one adds just its further lines.
    const qreal one = Doc::textHeight(QStringLiteral("X"), font, width);
    return std::max<qreal>(0, Doc::textHeight(text, font, width) - one);
}

Doc::Table outlined(const QColor& outline, qreal padding) {
    Doc::Table t;
    t.outline = outline;
    t.outlineWidth = kPen;
    t.bottomPadding = padding;
    return t;
}

Doc::TextBlock block(const QString& text, const QFont& font, const QColor& color, qreal box,
                     Qt::Alignment align = Qt::AlignLeft) {
    return Doc::TextBlock{text, font, color, box, -1, 0, align};
}

}  // namespace procurement_pdf_page_cpp

namespace ppage = procurement_pdf_page_cpp;

// The values are matched to the fields by position, so this order must follow the order of the
// fields in Fonts.
ProcurementPdfPage::Fonts ProcurementPdfPage::_initFonts() {
    return {DocumentPdfLayout::bold(18), DocumentPdfLayout::bold(12), DocumentPdfLayout::bold(10), DocumentPdfLayout::bold(9), DocumentPdfLayout::regular(10), DocumentPdfLayout::regular(9), DocumentPdfLayout::italic(9)};
}

// Sets the layout up for the whole document, so it must run before anything is drawn. The footer
// rule starts half a pen above kFooterRule to be centred on it. Its lambda captures nothing, so it
// does not depend on this object still being alive.
ProcurementPdfPage::ProcurementPdfPage(Doc& doc) : doc_(doc), f_(_initFonts()) {
    doc_.setBottomLimit(kContentBottom);
    doc_.setContinuation({});
    doc_.setFooter([](Doc& d, int, int, bool) { d.fillRect(QRectF(0, kFooterRule - ppage::kPen / 2, ppage::kW, ppage::kPen), _borderColor); });
}

// Must be called before the block's title is drawn, with the title's height included, or the title
// could be left alone at the foot of a page. A block of 900 points is taller than A4, so just 80
// points are asked for.
void ProcurementPdfPage::keepTogether(qreal height) {
    // What is taller than a page starts where it is and goes on across the break.
    doc_.ensureSpace(height <= kContentBottom ? height : 80);
}

void ProcurementPdfPage::_drawHeader(const QImage& logo, const QString& businessName, const QString& title,
                                     const QString& reference) {
    const bool hasLogo = !logo.isNull();
    // The logo takes 15 to 59 across, so text beside it starts at 70; without a logo it moves left
    // to 15.
    const qreal x0 = hasLogo ? 70 : 15;
    const qreal tw = ppage::kW - 15 - x0;
    // Capitals are wider and may wrap sooner, so the name is changed before it is measured.
    const QString name = businessName.toUpper();
    // A title or name too long for one line pushes the band down, not out.
    const qreal titleHeight = 24 + ppage::extraHeight(title, f_.bold18, tw);
    const qreal nameHeight = 15 + ppage::extraHeight(name, f_.normal10, tw);
    // With a one-line title and name this is 18 + 24 + 15 + 1 = 58, and 58 + 22 gives the least
    // band height, 80. A title that wraps by 20 points more moves the reference to 78 and the band
    // to 100.
    const qreal refTop = 18 + titleHeight + nameHeight + 1;
    const qreal band = std::max<qreal>(80, refTop + 22);
    doc_.fillRect(QRectF(0, 0, ppage::kW, band), _primaryColor);
    if (hasLogo) doc_.drawImage(QRectF(15, 18, 44, 44), logo);
    doc_.drawText(QRectF(x0, 18, tw, titleHeight), title, f_.bold18, _white);
    doc_.drawText(QRectF(x0, 18 + titleHeight, tw, 15), name, f_.normal10, _businessName);
    doc_.drawText(QRectF(0, refTop, ppage::kW - 15, 15), reference, f_.bold10, _white, Qt::AlignRight);
    // The band was drawn at fixed coordinates, so the height for the next block is set outright.
    doc_.setY(band + 15);
}

// A one-line title takes 22 points, the figure the blocks below add when they call keepTogether.
void ProcurementPdfPage::sectionTitle(const QString& title, const QColor& color) {
    const qreal used = doc_.drawText(QRectF(0, y(), ppage::kW, 18), title, f_.bold12, color);
    doc_.advance(std::max<qreal>(22, used + 4));
}

void ProcurementPdfPage::drawInfoGrid(const QString& title, QList<InfoEntry> entries, const GridStyle& style) {
    if (entries.size() % 2 == 1) entries.append(InfoEntry());  // holds its place, draws nothing
    const qreal valueWidth = ppage::kW / 2 - style.valueTrim;
    QList<qreal> rowHeights;
    // Both entries of a row share the height of the tallest text among their labels and values. If
    // one value wraps and adds 12 points, the whole row becomes 34, so the next row starts level
    // on both sides.
    for (int i = 0; i + 1 < entries.size(); i += 2) {
        qreal extra = 0;
        for (const InfoEntry& e : {entries[i], entries[i + 1]})
            extra = std::max({extra, ppage::extraHeight(e.label, f_.bold9, style.labelWidth), ppage::extraHeight(e.value, f_.normal10, valueWidth)});
        rowHeights.append(22 + extra);
    }
    // The 20 points are the inset of 10 above the rows and as much below. Three one-line rows give
    // 20 + 66 = 86.
    qreal boxHeight = 20;
    for (qreal h : rowHeights) boxHeight += h;
    boxHeight = std::max(boxHeight, style.minHeight);

    QList<DocumentPdfLayout::Cell> cells;
    // The whole grid is one table row of four cells, labels and values for each half, so a single
    // outline surrounds it.
    for (int side = 0; side < 2; ++side) {
        const qreal x = side == 0 ? 12 : ppage::kW / 2 + 12;
        DocumentPdfLayout::Cell labels{x, style.labelWidth, 10, {}};
        DocumentPdfLayout::Cell values{x + style.valueOffset, valueWidth, 10, {}};
        for (int r = 0; r < rowHeights.size(); ++r) {
            // Even entries go left and odd ones right: row 1 takes entries 2 and 3.
            const InfoEntry& e = entries[2 * r + side];
            labels.blocks.append({e.label, f_.bold9, _textGrey, 12, rowHeights[r]});
            values.blocks.append({e.value, f_.normal10, _textDark, 12, rowHeights[r]});
        }
        cells << labels << values;
    }
    keepTogether(22 + boxHeight);
    sectionTitle(title);
    // The bottom padding is 0 because boxHeight already includes the space under the last row.
    doc_.drawTableRow(ppage::outlined(_borderColor, 0), 0, cells, boxHeight, _boxFill);
    doc_.advance(15);
}

void ProcurementPdfPage::drawPartyBox(const QString& title, const QString& name, const QString& email, const QString& phone) {
    const QString contact = contactLine(email, phone);
    DocumentPdfLayout::Cell cell{12, ppage::kW - 24, 10, {ppage::block(name, f_.bold10, _textDark, 14)}};
    if (!contact.isEmpty()) {
        DocumentPdfLayout::TextBlock line = ppage::block(contact, f_.normal9, _textGrey, 14);
        line.gapBefore = 4;
        cell.blocks.append(line);
    }
    const DocumentPdfLayout::Table box = ppage::outlined(_borderColor, 8);
    // Measured with the same cell, least height and table as the drawing below, plus 22 for the
    // title.
    keepTogether(22 + doc_.rowHeight({cell}, 50, box));
    sectionTitle(title);
    doc_.drawTableRow(box, 0, {cell}, 50, _boxFill);
    doc_.advance(15);
}

void ProcurementPdfPage::drawLineTable(const QString& title, const QList<Column>& columns, const QList<Line>& lines,
                                       qreal inset) {
    // Past this point the first line and the first column are read without further checks.
    if (lines.isEmpty() || columns.isEmpty()) return;
    QList<qreal> xs;
    qreal x = 0;
    // A one-line row is 22 points high, whatever the face's line height.
    const qreal line = DocumentPdfLayout::textHeight(QStringLiteral("X"), f_.normal9, 100);
    // The bottom padding fills the row up to 22: a line height of 11 gives 5 + 11 + 6. A line
    // taller than 17 gets no padding and the row grows instead.
    DocumentPdfLayout::Table table = ppage::outlined(_borderColor, std::max<qreal>(0, 22 - 5 - line));
    table.headerFont = f_.bold9;
    table.headerFill = _headerBg;
    table.headerText = _textDark;
    table.headerOutline = _borderColor;
    table.headerHeight = 22;
    table.titleTop = 5;
    table.titleHeight = 12;
    table.gapAfterHeader = 0;
    for (const Column& c : columns) {
        xs.append(x);
        table.columns.append({c.title, x + inset, c.width - 2 * inset, c.align});
        x += c.width;
    }
    // Section and note text starts 8 points after the number column and runs across all the
    // others, leaving the number column blank.
    const qreal textX = columns.first().width + 8;

    int number = 0;
    // Builds the cells of a line and picks its fill. It also moves the running number on, so it
    // must run once per drawn line, in order.
    auto rowOf = [&](const Line& line, QColor* fill) {
        QList<DocumentPdfLayout::Cell> cells;
        if (line.kind == Line::Kind::section) {
            *fill = _sectionBg;
            const QString text = line.text.isEmpty() ? QStringLiteral("Section") : line.text;
            cells.append({textX, ppage::kW - 8 - textX, 5, {ppage::block(text, f_.bold9, _textDark, 12)}});
            return cells;
        }
        if (line.kind == Line::Kind::note) {
            *fill = QColor();
            cells.append({textX, ppage::kW - 8 - textX, 5, {ppage::block(line.text, f_.italic9, _textGrey, 12)}});
            return cells;
        }
        // Sections and notes have returned by now, so they take no number: product, note, product
        // is numbered 1 and 2. Shading follows this number too, which keeps the stripes
        // alternating between products. A fill set on the line itself wins over the stripe, and an
        // invalid colour means no fill.
        ++number;
        *fill = line.fill.isValid() ? line.fill : number % 2 == 0 ? _alternateRow : QColor();
        cells.append({inset, columns[0].width - 2 * inset, 5,
                      {ppage::block(QString::number(number), f_.normal9, _textDark, 12, columns[0].align)}});
        // Column 0 holds the number, so cell i belongs to column i + 1. Cells beyond the last
        // column are dropped, and missing ones leave their column blank. A default QFont or an
        // invalid colour stands for "not set" and gets the table's usual one.
        for (int i = 0; i < line.cells.size() && i + 1 < columns.size(); ++i) {
            const CellText& c = line.cells[i];
            const Column& col = columns[i + 1];
            cells.append({xs[i + 1] + inset, col.width - 2 * inset, 5,
                          {ppage::block(c.text, c.font == QFont() ? f_.normal9 : c.font, c.color.isValid() ? c.color : _textDark, 12,
                                 col.align)}});
        }
        return cells;
    };

    // The title, the header row and the first row stay together.
    {
        // Measuring the first line counts it as well, so the number is put back; otherwise the
        // table would start at 2.
        const int before = number;
        QColor fill;
        const qreal first = doc_.rowHeight(rowOf(lines.first(), &fill), 22, table);
        number = before;
        keepTogether(22 + 22 + first);
    }
    sectionTitle(title);
    doc_.drawTableHeader(table);
    doc_.repeatTableHeader(table);
    for (const Line& line : lines) {
        QColor fill;
        const QList<DocumentPdfLayout::Cell> cells = rowOf(line, &fill);
        doc_.drawTableRow(table, 0, cells, 22, fill);
    }
    // Ends the repeating of this table's header, which would otherwise also appear above later
    // blocks that run on to a new page.
    doc_.setContinuation({});
    doc_.advance(15);
}

ProcurementPdfPage::Line ProcurementPdfPage::lineOf(bool isSection, bool isNote, const std::optional<QString>& productName,
                                                   const std::optional<QString>& description, QList<CellText> cells) {
    Line line;
    // If both flags are set the line is a section. Prices and quantities passed in for either kind
    // are discarded.
    if (isSection || isNote) {
        line.kind = isSection ? Line::Kind::section : Line::Kind::note;
        line.text = description.value_or(QString());
        return line;
    }
    // The description stands in only when there is no product name; with a name present it is not
    // shown.
    const QString name = productName && !productName->isEmpty() ? *productName : description.value_or(QString());
    line.cells = std::move(cells);
    // The name goes in front because the cells must follow the columns after the number.
    line.cells.prepend({name, QFont(), QColor()});
    return line;
}

// The fixed widths 30 + 55 + 50 + 75 + 80 make 290, and the description takes the rest. Changing a
// width means changing that 290 too, and the order must match the cells made by pricedLine.
QList<ProcurementPdfPage::Column> ProcurementPdfPage::pricedColumns() {
    return {{QStringLiteral("#"), 30, Qt::AlignHCenter},       {QStringLiteral("Product / Description"), ppage::kW - 290, Qt::AlignLeft},
            {QStringLiteral("Qty"), 55, Qt::AlignHCenter},     {QStringLiteral("Unit"), 50, Qt::AlignHCenter},
            {QStringLiteral("Price"), 75, Qt::AlignRight},     {QStringLiteral("Total"), 80, Qt::AlignRight}};
}

ProcurementPdfPage::Line ProcurementPdfPage::pricedLine(const FinancialLineItem& item) const {
    // A stored total wins, even when it is 0. Without one, 3 at 2.5 gives 7.5, and a missing
    // quantity or price counts as 0.
    const double total = item.lineTotal ? *item.lineTotal : item.quantity.value_or(0) * item.unitPrice.value_or(0);
    return lineOf(item.isSection, item.isNote, item.productName, item.description,
                  {{quantityText(item.quantity), QFont(), QColor()},
                   {item.unit.value_or(QString()), QFont(), _textGrey},
                   {procurement_view::number(item.unitPrice.value_or(0)), f_.normal9, QColor()},
                   {procurement_view::number(total), f_.bold9, QColor()}});
}

// A subtotal is shown whenever it is present, even at 0, while discount, shipping and tax need a
// value above 0.
QList<ProcurementPdfPage::MoneyRow> ProcurementPdfPage::moneyRows(const DocumentTotals& totals, const DocumentAdjustments& adjustments) {
    const auto money = [&totals](const std::optional<double>& v) { return procurement_view::money(v.value_or(0), totals.currency); };
    QList<MoneyRow> rows;
    if (totals.subtotal) rows.append({QStringLiteral("Subtotal"), money(totals.subtotal)});
    if (adjustments.discountValue.value_or(0) > 0) {
        // The amount taken off, beside its rate: the figure the screen's totals show.
        const double value = *adjustments.discountValue;
        // A percentage puts its rate in the label, any other named type puts its name there, and
        // without a type the label stays bare. The amount beside it is worked out from the
        // subtotal in each case.
        const bool percentage = adjustments.discountType && *adjustments.discountType == QLatin1String("percentage");
        QString label = QStringLiteral("Discount");
        if (percentage)
            label += QStringLiteral(" (") + procurement_view::number(value) + QStringLiteral("%)");
        else if (adjustments.discountType && !adjustments.discountType->isEmpty())
            label += QStringLiteral(" (") + *adjustments.discountType + QLatin1Char(')');
        const auto amount = procurement_view::calculatedDiscount(totals.subtotal, value, adjustments.discountType);
        rows.append({label, QStringLiteral("- ") + money(amount)});
    }
    if (adjustments.shippingCost.value_or(0) > 0) rows.append({QStringLiteral("Shipping"), money(adjustments.shippingCost)});
    if (totals.taxTotal.value_or(0) > 0) rows.append({QStringLiteral("Tax"), money(totals.taxTotal)});
    return rows;
}

QString ProcurementPdfPage::grandTotalText(const DocumentTotals& totals) {
    // The stored grand total is printed as it is, not added up from the rows; a missing one shows
    // as zero.
    return procurement_view::money(totals.grandTotal.value_or(0), totals.currency);
}

void ProcurementPdfPage::_drawTotals(const QList<MoneyRow>& rows, const QString& grandTotal) {
    constexpr qreal kLabelX = ppage::kW - 248, kLabelW = 120, kValueX = ppage::kW - 130, kValueW = 115;
    auto heightOf = [&](const QString& label, const QString& value, const QFont& labelFont, const QFont& valueFont) {
        return 22 + std::max(ppage::extraHeight(label, labelFont, kLabelW), ppage::extraHeight(value, valueFont, kValueW));
    };
    QList<qreal> heights;
    // The 10 points are split into 5 above the first row and 5 under the green band. With three
    // one-line rows the box is 10 + 66 + 22 = 98 high.
    qreal boxHeight = 10;
    for (const MoneyRow& r : rows) {
        heights.append(heightOf(r.label, r.value, f_.normal9, f_.normal10));
        boxHeight += heights.last();
    }
    const qreal band = heightOf(QStringLiteral("Grand Total"), grandTotal, f_.bold10, f_.bold10);
    boxHeight += band;
    keepTogether(22 + boxHeight);
    sectionTitle(QStringLiteral("Summary"));
    // Read only now, because keepTogether may start a new page and the title moves the height
    // down.
    const qreal boxTop = y();
    const QRectF box(ppage::kW - 260, boxTop, 260, boxHeight);
    doc_.fillRect(box, _boxFill);
    doc_.strokeRect(box, _borderColor, ppage::kPen);
    qreal top = boxTop + 5;
    for (int k = 0; k < rows.size(); ++k) {
        doc_.drawText(QRectF(kLabelX, top + 4, kLabelW, 14), rows[k].label, f_.normal9, _textGrey);
        doc_.drawText(QRectF(kValueX, top + 4, kValueW, 14), rows[k].value, f_.normal10, _textDark, Qt::AlignRight);
        // Each row moves on by the height measured for it above, so a wrapped label or amount does
        // not run into the next row.
        top += heights[k];
    }
    doc_.fillRect(QRectF(ppage::kW - 260, top, 260, band), _primaryColor);
    doc_.drawText(QRectF(kLabelX, top + 4, kLabelW, 14), QStringLiteral("Grand Total"), f_.bold10, _white);
    doc_.drawText(QRectF(kValueX, top + 4, kValueW, 14), grandTotal, f_.bold10, _white, Qt::AlignRight);
    // The box was drawn at fixed coordinates, so the height is set to 15 points under it by hand.
    doc_.setY(boxTop + boxHeight + 15);
}

void ProcurementPdfPage::_drawNotesSection(const QString& title, const std::optional<QString>& text) {
    // Without text the title is left out as well.
    if (!text || text->isEmpty()) return;
    const QList<DocumentPdfLayout::Cell> cells{{12, ppage::kW - 24, 10, {ppage::block(*text, f_.normal9, _textDark, 25)}}};
    const DocumentPdfLayout::Table box = ppage::outlined(_borderColor, 5);
    keepTogether(22 + doc_.rowHeight(cells, 40, box));
    sectionTitle(title);
    doc_.drawTableRow(box, 0, cells, 40, _notesFill);
    doc_.advance(15);
}

// One colour serves the title, the outlines and the text. Each entry is a table row of its own,
// and room is reserved only for the title and the first of them, so a long list can break between
// entries.
void ProcurementPdfPage::drawRowList(const QString& title, const QColor& color, const QColor& fill, const QStringList& rows) {
    if (rows.isEmpty()) return;
    const DocumentPdfLayout::Table table = ppage::outlined(color, 5);
    auto cellsOf = [&](const QString& text) { return QList<DocumentPdfLayout::Cell>{{12, ppage::kW - 24, 5, {ppage::block(text, f_.normal9, color, 12)}}}; };
    keepTogether(22 + doc_.rowHeight(cellsOf(rows.first()), 22, table));
    sectionTitle(title, color);
    for (const QString& r : rows) doc_.drawTableRow(table, 0, cellsOf(r), 22, fill);
    doc_.advance(15);
}

QString ProcurementPdfPage::_fmtDate(const std::optional<QDateTime>& date) {
    if (!date || !date->isValid()) return QStringLiteral("—");
    return ReportFigures::day(*date);
}

QString ProcurementPdfPage::quantityText(std::optional<double> quantity) {
    if (!quantity || !std::isfinite(*quantity)) return QStringLiteral("—");
    const double q = *quantity;
    // Whole numbers lose their decimals, so 3.0 prints as "3", while 2.5 stays "2.5" in the
    // shortest form that reads back the same. Whole numbers from 1e15 up also take that form,
    // which may use an exponent.
    if (q == std::trunc(q) && std::fabs(q) < 1e15) return QString::number(q, 'f', 0);
    return QString::number(q, 'g', QLocale::FloatingPointShortest);
}

QString ProcurementPdfPage::contactLine(const QString& email, const QString& phone) {
    const QString domain = AppSettings::current().placeholderEmailDomain.trimmed();
    QStringList parts;
    // An email that contains the placeholder domain, in any letter case, is left out. The test for
    // an empty domain is needed because every string contains the empty one, and without it no
    // email would ever be shown.
    if (!email.isEmpty() && (domain.isEmpty() || !email.contains(domain, Qt::CaseInsensitive))) parts << email;
    if (!phone.isEmpty()) parts << phone;
    return parts.join(QStringLiteral("  |  "));
}

QString ProcurementPdfPage::headerReference(const std::optional<QString>& reference, const QString& fallback) {
    return reference && !reference->isEmpty() ? *reference : fallback;
}

// A reference "PO/17 a" becomes "PO_17_a.pdf". Without a reference, prefix "PO-" and id 42 give
// "PO-42.pdf", and with no id either just "PO-.pdf".
QString ProcurementPdfPage::fileName(const std::optional<QString>& reference, const QString& prefix, std::optional<int64_t> id) {
    // An empty reference counts as missing: never a hidden ".pdf".
    const QString stem = reference && !reference->isEmpty() ? *reference : prefix + (id ? QString::number(*id) : QString());
    QString safe;
    // Going by whole code points turns a character outside the basic plane into one underscore
    // instead of two. Only ASCII is kept, so the limit of 150 characters is also 150 bytes in
    // UTF-8, before the ending is added.
    for (char32_t c : stem.toUcs4()) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        safe += keep ? QChar(char16_t(c)) : QLatin1Char('_');
        if (safe.size() >= 150) break;  // a file name the system accepts
    }
    return safe + QStringLiteral(".pdf");
}

}  // namespace app
