/*
 * Draws the building blocks that several report PDFs share and takes a finished report from layout
 * to an opened file. exportPdf is the full route: render wraps a DocumentPdfLayout in a frame,
 * hands that frame to the caller's content callback, and the resulting bytes go through
 * saveAndOpen under a name from fileName. Headings, cards, insight lines and compact tables are
 * placed where the caller says, while ruled rows flow from the document's own y position.
 * beginRuledTable must therefore run before ruledRow or columnX, which read the column layout it
 * leaves in table_. The frame also owns the page footer, which closer_ can replace while a ruled
 * table runs.
 */
#include "reports/services/report_document_frame.h"

#include "documents/document_files.h"
#include "documents/report_figures.h"
#include "reports/services/report_export_service.h"

#include <QDebug>
#include <QRegularExpression>

namespace app {

// The one configuration here that moves the logo to the right corner; footerOn then puts the time
// stamp on the left. The other four keep the default logoLeft.
ReportFrameMember ReportFrameMember::customers() {
    ReportFrameMember m;
    m.primary = m.band = QColor(33, 150, 243);
    m.title = QStringLiteral("Customers Report");
    m.footer = FooterSide::logoRight;
    m.filePrefix = QStringLiteral("customers_report_");
    m.failureText = QStringLiteral("Error exporting PDF: ");
    return m;
}

// Cards and footer side are left at their defaults: standard cards with bold 18 values, logo on
// the left.
ReportFrameMember ReportFrameMember::expenses() {
    ReportFrameMember m;
    m.primary = m.band = QColor(244, 67, 54);
    m.title = QStringLiteral("Expenses Report");
    m.filePrefix = QStringLiteral("expenses_report_");
    m.failureText = QStringLiteral("Error exporting PDF: ");
    return m;
}

ReportFrameMember ReportFrameMember::payments() {
    ReportFrameMember m;
    m.primary = m.band = QColor(33, 150, 243);
    m.title = QStringLiteral("Payments Report");
    // Same card box as the standard style, but the value is bold 16 and starts 30 below the card's
    // top instead of bold 18 at 28.
    m.cards = Cards::standardValue16;
    m.filePrefix = QStringLiteral("payments_report_");
    m.failureText = QStringLiteral("Error exporting PDF: ");
    return m;
}

ReportFrameMember ReportFrameMember::customerInformation() {
    ReportFrameMember m;
    m.primary = m.band = QColor(156, 39, 176);
    m.title = QStringLiteral("Customer Information");
    m.cards = Cards::none;
    m.filePrefix = QStringLiteral("customer_info_");
    m.failureText = QStringLiteral("Error exporting PDF: ");
    return m;
}

ReportFrameMember ReportFrameMember::stockTake() {
    ReportFrameMember m;
    m.primary = m.band = QColor(76, 175, 80);
    m.title = QStringLiteral("Stock Take Report");
    // Small cards are 50 high with rows 60 apart, against 60 and 75 for the other styles.
    m.cards = Cards::small;
    m.filePrefix = QStringLiteral("stock_take_report_");
    m.failureText = QStringLiteral("Error generating PDF: ");
    return m;
}

ReportDocumentFrame::ReportDocumentFrame(Doc& doc, const ReportFrameMember& member, const QImage& logo, const QDateTime& now)
    : doc_(doc), member_(member), logo_(logo), now_(now) {
    // The lambda holds `this`, so the frame must stay at its address for as long as the document
    // may call this footer; render swaps it out before the frame is destroyed.
    doc_.setFooter([this](Doc& d, int, int, bool last) {
        // The closer only takes over pages that are not the last, so the document's final page
        // ends with the logo and time even when a ruled table is still open.
        if (closer_ && !last)
            closer_(d);
        else
            drawFooter();
    });
}

void ReportDocumentFrame::drawBand(const QString& businessName, const QString& line3) {
    const qreal w = doc_.width();
    doc_.fillRect(QRectF(0, 0, w, 80), member_.band);
    doc_.drawText(QRectF(20, 15, w - 40, 30), businessName, Doc::bold(22), Qt::white);
    doc_.drawText(QRectF(20, 45, w - 40, 20), member_.title, Doc::regular(14), QColor(255, 255, 255, 200));
    if (!line3.isEmpty()) doc_.drawText(QRectF(20, 62, w - 40, 15), line3, Doc::regular(9), QColor(255, 255, 255, 180));
}

// An invalid colour, which is what the default argument gives, falls back to the member's dark
// text colour.
void ReportDocumentFrame::sectionHeading(qreal y, const QString& text, const QColor& color) {
    doc_.drawText(QRectF(0, y, doc_.width(), 25), text, Doc::bold(16), color.isValid() ? color : member_.textDark);
}

// Even indexes go left and odd ones right, two cards to a row. With a page width of 520, cw is
// 250, so standard card 3 stands at x = 270 and y = top + 75; a small one would stand at top + 60.
void ReportDocumentFrame::card(int i, qreal top, const QString& label, const QString& value, const QColor& color) {
    const qreal cw = (doc_.width() - 20) / 2;
    const bool small = member_.cards == ReportFrameMember::Cards::small;
    const qreal x = (i % 2) * (cw + 20);
    const qreal y = top + (i / 2) * (small ? 60 : 75);
    const qreal h = small ? 50 : 60;
    // The white fill must come first, as it would cover the outline and the coloured strip on the
    // left edge if drawn after them.
    doc_.fillRect(QRectF(x, y, cw, h), Qt::white);
    doc_.strokeRect(QRectF(x, y, cw, h), QColor(220, 220, 220), 1);
    doc_.fillRect(QRectF(x, y, 4, h), color);
    if (small) {
        doc_.drawText(QRectF(x + 12, y + 8, cw - 16, 12), label, Doc::regular(9), QColor(117, 117, 117));
        doc_.drawText(QRectF(x + 12, y + 24, cw - 16, 20), value, Doc::bold(14), QColor(33, 33, 33));
        return;
    }
    doc_.drawText(QRectF(x + 15, y + 10, cw - 20, 15), label, Doc::regular(10), member_.textGrey);
    if (member_.cards == ReportFrameMember::Cards::standardValue16)
        doc_.drawText(QRectF(x + 15, y + 30, cw - 20, 25), value, Doc::bold(16), member_.textDark);
    else
        doc_.drawText(QRectF(x + 15, y + 28, cw - 20, 25), value, Doc::bold(18), member_.textDark);
}

// The step is the taller of the two texts plus 4, but at least 22. Texts 18 high give y + 22; a
// value that wraps to 30 gives y + 34.
qreal ReportDocumentFrame::insightLine(qreal y, qreal labelWidth, const QString& label, const QString& value, const QColor& color) {
    const qreal w = doc_.width();
    const qreal a = doc_.drawText(QRectF(0, y, labelWidth, 18), label, Doc::regular(11), member_.textGrey);
    const qreal b = doc_.drawText(QRectF(labelWidth, y, w - labelWidth, 18), value, Doc::bold(11), color);
    // A wrapped value pushes the next line down.
    return y + std::max<qreal>(22, std::max(a, b) + 4);
}

// Rows start 22 below y, which is the 20 high header band plus a gap of 2. Rows after the tenth
// are left out without a mark, and cells beyond the column count are ignored.
void ReportDocumentFrame::compactTable(qreal y, const QList<CompactColumn>& columns, const QList<QStringList>& rows, const QColor& text) {
    const qreal w = doc_.width();
    doc_.fillRect(QRectF(0, y, w, 20), member_.headerBg);
    for (const CompactColumn& c : columns) doc_.drawText(QRectF(c.x, y + 4, c.width, 16), c.title, Doc::bold(10), Qt::black);
    qreal top = y + 22;
    const QFont f = Doc::regular(10);
    for (int i = 0; i < rows.size() && i < 10; ++i) {
        qreal rh = 18;
        // The row is measured over its cells before anything is drawn, because the stripe needs
        // the final height and has to lie under the text.
        for (int c = 0; c < columns.size() && c < rows[i].size(); ++c)
            rh = std::max(rh, Doc::textHeight(rows[i][c], f, columns[c].width) + 2);
        if (i % 2 == 1) doc_.fillRect(QRectF(0, top, w, rh), member_.alternateRow);
        for (int c = 0; c < columns.size() && c < rows[i].size(); ++c)
            doc_.drawText(QRectF(columns[c].x, top + 3, columns[c].width, 16), rows[i][c], f,
                          columns[c].color.isValid() ? columns[c].color : text);
        top += rh;
    }
}

// Resets the whole table description, so nothing from an earlier ruled table carries over. The
// title takes the top 25 of the new page and the header band starts at 35.
void ReportDocumentFrame::beginRuledTable(const QString& title, const QList<RuledColumn>& columns, std::function<void(Doc&)> closer) {
    doc_.newPage();  // the page before closes with the footer
    doc_.drawText(QRectF(0, 0, doc_.width(), 25), title, Doc::bold(16), member_.textDark);
    table_ = Doc::Table();
    qreal x = 0;
    for (const RuledColumn& c : columns) {
        // Text is inset by 5 on both sides of a column. Widths 30 and 100 give text at x = 5,
        // width 20, and at x = 35, width 90.
        table_.columns.append({c.title, x + 5, c.width - 10});
        x += c.width;
    }
    table_.headerFont = Doc::bold(9);
    table_.headerFill = member_.primary;
    table_.headerHeight = 22;
    table_.titleTop = 5;
    table_.titleHeight = 14;
    table_.gapAfterHeader = 2;
    table_.alternateFill = member_.alternateRow;
    table_.outline = member_.border;
    table_.outlineWidth = 0.5;
    table_.bottomPadding = 3;
    doc_.setY(35);
    doc_.drawTableHeader(table_);
    doc_.repeatTableHeader(table_);
    // Keeps rows out of the bottom 60 of the page; the footer's logo and text occupy the lowest
    // 30.
    doc_.setBottomLimit(doc_.height() - 60);
    // Set last on purpose: newPage above closes the previous page with whatever closer_ holds at
    // that moment, and that page does not belong to this table. It stays in force until
    // endRuledTable or the next beginRuledTable.
    closer_ = std::move(closer);
}

// Undoes the text inset to give the column's left edge. An index at or past the column count gives
// the page width, so columnX(i + 1) also works as the right edge of the last column.
qreal ReportDocumentFrame::columnX(int i) const {
    return i < table_.columns.size() ? table_.columns[i].x - 5 : doc_.width();
}

// The caller passes k from 0 and the printed number is k + 1. The row is at least 20 high.
void ReportDocumentFrame::ruledRow(int k, const QList<RuledCell>& cells) {
    QList<Doc::Cell> laid;
    laid.append({table_.columns.value(0).x, table_.columns.value(0).width, 5,
                 {{QString::number(k + 1), Doc::regular(8), member_.textDark, 12}}});
    // cells[i] lands in column i + 1, since column 0 holds the number. Surplus cells are dropped
    // and missing ones leave their columns blank.
    for (int i = 0; i < cells.size() && i + 1 < table_.columns.size(); ++i) {
        const auto& col = table_.columns[i + 1];
        laid.append({col.x, col.width, 5,
                     {{cells[i].text, Doc::regular(8), cells[i].color.isValid() ? cells[i].color : member_.textDark, 12}}});
    }
    doc_.drawTableRow(table_, k, laid, 20);
}

void ReportDocumentFrame::drawFooter() { footerOn(doc_, member_, logo_, now_); }

// Static and fed only by its parameters, so it can draw a footer when no frame exists any more.
void ReportDocumentFrame::footerOn(Doc& doc, const ReportFrameMember& member, const QImage& logo, const QDateTime& now) {
    const qreal w = doc.width(), h = doc.height();
    const bool right = member.footer == ReportFrameMember::FooterSide::logoRight;
    const QString text = QStringLiteral("Generated on ") + ReportFigures::footerStamp(now);
    const QFont f = Doc::regular(9);
    if (!logo.isNull() && logo.height() > 0) {
        // Scales the logo to a height of 25 and keeps its proportions: 200 by 100 pixels becomes
        // 50 wide. The height check above prevents a division by zero.
        const qreal lw = 25.0 * logo.width() / logo.height();
        doc.drawImage(right ? QRectF(w - lw - 5, h - 30, lw, 25) : QRectF(0, h - 30, lw, 25), logo);
    }
    if (right) {
        doc.drawText(QRectF(0, h - 15, 200, 15), text, f, member.textGrey);
    } else {
        // The box is one unit wider than the measured text and ends at the page's right edge.
        const qreal tw = Doc::textWidth(text, f) + 1;
        doc.drawText(QRectF(w - tw, h - 15, tw, 15), text, f, member.textGrey, Qt::AlignRight);
    }
}

QString ReportDocumentFrame::businessNameOf(const Business* business) { return ReportExportService::businessNameOf(business); }

QString ReportDocumentFrame::currencyOf(const Business* business) { return ReportExportService::currencyOf(business); }

QImage ReportDocumentFrame::loadLogo() { return ReportExportService::loadLogo(); }

QString ReportDocumentFrame::fileName(const ReportFrameMember& member, const QDateTime& now, const QString& extension,
                                      const QString& middle) {
    QString prefix = member.filePrefix;
    if (!middle.isEmpty()) {
        // A record's name in a file name keeps only safe characters.
        QString safe = middle;
        // A run of other characters becomes one underscore, so "Ada & Co. Ltd" turns into
        // "Ada_Co_Ltd". Letters outside A-Z, such as accented ones, are replaced too. The result
        // is then cut to 60 characters.
        safe.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_"));
        prefix += safe.left(60) + QLatin1Char('_');
    }
    return DocumentFiles::timedName(prefix, now, extension);
}

// The frame lives only inside the layout callback, so content must not keep a reference to it. A
// false return from content is passed on to the layout together with the reason in `why`.
std::optional<QByteArray> ReportDocumentFrame::render(const std::function<bool(ReportDocumentFrame&, QString*)>& content,
                                                      const ReportFrameMember& member, const QImage& logo, const QDateTime& now,
                                                      QString* error) {
    DocumentPdfLayout::Options options;
    options.title = member.title;
    return DocumentPdfLayout::render(
        [&](Doc& doc, QString* why) {
            ReportDocumentFrame frame(doc, member, logo, now);
            const bool ok = content(frame, why);
            // The last page's footer runs after the frame has gone.
            doc.setFooter([member, logo, now](Doc& d, int, int, bool) { footerOn(d, member, logo, now); });
            return ok;
        },
        options, error);
}

bool ReportDocumentFrame::saveAndOpen(const QByteArray& bytes, const QString& fileName, const QString& failureText, QString* savedPath) {
    const auto path = DocumentFiles::save(bytes, fileName);
    if (!path) return false;
    // Written only once the save has succeeded; on failure the caller's string is left as it was.
    if (savedPath) *savedPath = *path;
    // The file is written: that is the export. Whether an application took
    // it the person is told by DocumentFiles.
    if (!DocumentFiles::open(*path)) qDebug().noquote() << failureText + QStringLiteral("the file could not be handed to the opener");
    return true;
}

// The same `now` goes into the footer and the file name, so both show one moment.
bool ReportDocumentFrame::exportPdf(const std::function<bool(ReportDocumentFrame&, QString*)>& content, const ReportFrameMember& member,
                                    const QImage& logo, const QDateTime& now, QString* savedPath, const QString& nameMiddle) {
    QString why;
    const auto bytes = render(content, member, logo, now, &why);
    if (!bytes) {
        qDebug().noquote() << member.failureText + why;
        return false;
    }
    return saveAndOpen(*bytes, fileName(member, now, QStringLiteral(".pdf"), nameMiddle), member.failureText, savedPath);
}

}  // namespace app
