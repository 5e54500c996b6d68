#pragma once
// The page pieces the four procurement documents share, drawn on the one
// document layer: the green header band with the logo and the reference,
// section titles, the two-column info grid, the party box, the line table
// with its running numbers, the money summary with its grand-total band, the
// notes box and the footer rule. Every piece starts at the layer's y and
// leaves y where the next one starts; a piece that does not fit goes to the
// next page, a line table goes on under its repeated header row, and a text
// longer than its box grows the box.

#include "documents/document_pdf_layout.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

struct DocumentTotals;
struct DocumentAdjustments;
class FinancialLineItem;

class ProcurementPdfPage {
public:
    using Doc = DocumentPdfLayout;

    static const QColor _primaryColor, _white, _textDark, _textGrey, _borderColor, _headerBg, _sectionBg, _alternateRow,
        _boxFill, _notesFill, _businessName;

    // The seven faces of every procurement document.
    struct Fonts {
        QFont bold18, bold12, bold10, bold9, normal10, normal9, italic9;
    };
    static Fonts _initFonts();

    // Content stays this far above the page's foot, clear of the footer rule.
    static constexpr qreal kFooterRule = Doc::kHeight - 30;
    static constexpr qreal kContentBottom = Doc::kHeight - 40;

    // Sets the page flow up: the footer rule on every page, content above it.
    explicit ProcurementPdfPage(Doc& doc);

    Doc& doc() { return doc_; }
    const Fonts& fonts() const { return f_; }
    qreal y() const { return doc_.y(); }

    // The header band at the top of the first page; y below it + 15.
    void _drawHeader(const QImage& logo, const QString& businessName, const QString& title, const QString& reference);
    // A section title at y; y at its content (22 lower).
    void sectionTitle(const QString& title, const QColor& color = _textDark);

    struct InfoEntry {
        QString label;
        QString value;
    };
    struct GridStyle {
        qreal labelWidth = 100;
        qreal valueOffset = 105;  // from the entry's x
        qreal valueTrim = 125;    // the value is w/2 - this wide
        qreal minHeight = 0;      // of the box
    };
    // A titled box of (label, value) pairs in two columns, rows every 22 pt
    // (higher when a value wraps); y 15 below the box.
    void drawInfoGrid(const QString& title, QList<InfoEntry> entries, const GridStyle& style);
    void drawInfoGrid(const QString& title, const QList<InfoEntry>& entries) { drawInfoGrid(title, entries, GridStyle()); }

    // The party box: the name and the contact line (an e-mail on the
    // placeholder domain is left out); y 15 below the box.
    void drawPartyBox(const QString& title, const QString& name, const QString& email, const QString& phone);

    struct Column {
        QString title;
        qreal width = 0;
        Qt::Alignment align = Qt::AlignLeft;
    };
    struct CellText {
        QString text;
        QFont font;
        QColor color;
    };
    struct Line {
        enum class Kind { product, section, note };
        Kind kind = Kind::product;
        QString text;           // a section's or a note's text
        QList<CellText> cells;  // a product's cells after the number
        QColor fill;            // a product row's own shading (a rejected line)
    };
    // The titled line table: product lines numbered 1, 2, 3 (sections and
    // notes get no number), every second product row shaded, the header row
    // repeated on each page the table reaches; y 15 below the last row.
    void drawLineTable(const QString& title, const QList<Column>& columns, const QList<Line>& lines, qreal inset = 6);

    // The priced line table of purchase orders and quotations: its columns,
    // and a line's cells (the total is the line's own, else quantity x price).
    static QList<Column> pricedColumns();
    Line pricedLine(const FinancialLineItem& item) const;
    // A section, a note, or a product line with these cells.
    static Line lineOf(bool isSection, bool isNote, const std::optional<QString>& productName,
                       const std::optional<QString>& description, QList<CellText> cells);

    struct MoneyRow {
        QString label;
        QString value;
    };
    // The "Summary" box against the right edge with the green "Grand Total"
    // band as its last row; y 15 below the box.
    void _drawTotals(const QList<MoneyRow>& rows, const QString& grandTotal);
    // The rows of a priced document's summary: the discount as the amount it
    // takes off, as the screen's totals show it.
    static QList<MoneyRow> moneyRows(const DocumentTotals& totals, const DocumentAdjustments& adjustments);
    static QString grandTotalText(const DocumentTotals& totals);

    // A titled notes box; nothing for an empty text.
    void _drawNotesSection(const QString& title, const std::optional<QString>& text);

    // A titled list of shaded, outlined rows (the rejection details).
    void drawRowList(const QString& title, const QColor& color, const QColor& fill, const QStringList& rows);

    // "dd MMM yyyy" in English; "—" without a date.
    static QString _fmtDate(const std::optional<QDateTime>& date);
    // "—" without one, 3 for 3.0, 2.5 for 2.5.
    static QString quantityText(std::optional<double> quantity);
    // "0" without one, 1,234,567 for a whole value, 1,234.50 otherwise.
    // The e-mail (unless on the placeholder domain) and the phone, joined by "  |  ".
    static QString contactLine(const QString& email, const QString& phone);
    // The header's reference: the document's, or the fallback code.
    static QString headerReference(const std::optional<QString>& reference, const QString& fallback);
    // The reference, else prefix + id; every character other than ASCII
    // letters, digits, "_" and "-" as "_"; ".pdf".
    static QString fileName(const std::optional<QString>& reference, const QString& prefix, std::optional<int64_t> id);

private:
    void keepTogether(qreal height);
    Doc& doc_;
    Fonts f_;
};

}  // namespace app
