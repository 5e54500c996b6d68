#pragma once
// The frame the customers, expenses, payments, customer information and
// stock-take files are drawn on: a coloured band, section headings, summary
// cards in two columns, insight lines, a ruled table that flows onto new
// pages under its repeated header band, a compact table, and the footer
// with the logo and the time. Each writer is one member configuration;
// saving and opening go through DocumentFiles. Texts wrap and rows grow;
// nothing is cut.

#include "documents/document_pdf_layout.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace app {

class Business;

struct ReportFrameMember {
    enum class Cards { standard, standardValue16, small, none };
    enum class FooterSide { logoLeft, logoRight };

    QColor band;
    QString title;  // band line 2
    Cards cards = Cards::standard;
    FooterSide footer = FooterSide::logoLeft;
    QString filePrefix;
    QString failureText;

    QColor primary;
    QColor textDark = QColor(33, 33, 33);
    QColor textGrey = QColor(117, 117, 117);
    QColor border = QColor(189, 189, 189);
    QColor alternateRow = QColor(245, 245, 245);
    QColor headerBg = QColor(255, 235, 238);

    static ReportFrameMember customers();
    static ReportFrameMember expenses();
    static ReportFrameMember payments();
    static ReportFrameMember customerInformation();
    static ReportFrameMember stockTake();
};

class ReportDocumentFrame {
public:
    using Doc = DocumentPdfLayout;
    struct RuledColumn {
        QString title;
        qreal width = 0;
    };
    struct RuledCell {
        QString text;
        QColor color;
    };
    struct CompactColumn {
        QString title;
        qreal x = 0;
        qreal width = 0;
        QColor color = QColor();  // the table's text colour when not given
    };

    ReportDocumentFrame(Doc& doc, const ReportFrameMember& member, const QImage& logo, const QDateTime& now);

    const ReportFrameMember& member() const { return member_; }
    Doc& doc() { return doc_; }

    // The band of the first page; line 3 only when given.
    void drawBand(const QString& businessName, const QString& line3 = {});
    void sectionHeading(qreal y, const QString& text, const QColor& color = QColor());
    // Card i of the grid whose first row stands at `top`.
    void card(int i, qreal top, const QString& label, const QString& value, const QColor& color);
    // One insight line; returns the next line's top.
    qreal insightLine(qreal y, qreal labelWidth, const QString& label, const QString& value, const QColor& color);
    // Header band at y, at most ten rows under it.
    void compactTable(qreal y, const QList<CompactColumn>& columns, const QList<QStringList>& rows, const QColor& text = Qt::black);

    // A new page with the table's title and header band; further pages
    // repeat the band. `closer` finishes a full page instead of the footer.
    void beginRuledTable(const QString& title, const QList<RuledColumn>& columns, std::function<void(Doc&)> closer = {});
    // Row k from 0; the first cell is the row number.
    void ruledRow(int k, const QList<RuledCell>& cells);
    // The x of column i of the ruled table.
    qreal columnX(int i) const;
    // Ends the page flow of the table: later pages get the footer again.
    void endRuledTable() { closer_ = {}; }

    void drawFooter();
    static void footerOn(Doc& doc, const ReportFrameMember& member, const QImage& logo, const QDateTime& now);

    // The band's values: "Business" and no code without a business.
    static QString businessNameOf(const Business* business);
    static QString currencyOf(const Business* business);
    // The built-in logo; a null image ("Error loading logo: ") when missing.
    static QImage loadLogo();
    // prefix + `middle` (made safe) + "_" + "yyyyMMdd_HHmmss" + extension.
    static QString fileName(const ReportFrameMember& member, const QDateTime& now, const QString& extension = QStringLiteral(".pdf"),
                            const QString& middle = {});

    // Lays the document out on the frame; none with the reason on failure.
    static std::optional<QByteArray> render(const std::function<bool(ReportDocumentFrame&, QString*)>& content,
                                            const ReportFrameMember& member, const QImage& logo, const QDateTime& now,
                                            QString* error);
    // The export road: render, save, open; the member's failure text in the
    // debug output on failure. The saved path when asked.
    static bool exportPdf(const std::function<bool(ReportDocumentFrame&, QString*)>& content, const ReportFrameMember& member,
                          const QImage& logo, const QDateTime& now, QString* savedPath = nullptr, const QString& nameMiddle = {});
    // Saves the bytes under the name and opens the file; false when either fails.
    static bool saveAndOpen(const QByteArray& bytes, const QString& fileName, const QString& failureText, QString* savedPath);

private:
    Doc& doc_;
    ReportFrameMember member_;
    QImage logo_;
    QDateTime now_;
    Doc::Table table_;
    std::function<void(Doc&)> closer_;
};

}  // namespace app
