/*
 * Shows the report of one stock take as a scrolling page of cards and pies, with a button that
 * exports the same figures to PDF. A load sets the loading state, calls rebuild(), and calls it
 * again when the answer arrives; rebuild() replaces the whole body from loading_, error_ and
 * report_, so those fields must be set before it runs. The _build… methods read report_ without
 * checking it and depend on rebuild() having done so. Export draws from the report in memory and
 * does not load again.
 */
#include "stock_take/ui/stock_take_report_view.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "charts/charts.h"
#include "services_and_utils/ui/my_app.h"
#include "widgets/details_look.h"
#include "reports/services/report_document_frame.h"
#include "services_and_utils/support/communication_services.h"
#include "stock_take/ui/stock_take_ui_kit.h"
#include "widgets/back_bar.h"
#include "widgets/card.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/elided_label.h"
#include "widgets/flow_layout.h"
#include "theming/icons.h"

#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <exception>

namespace app {

using namespace stocktakeui;

namespace stock_take_report_view_cpp {

// Grey of the secondary texts: captions, the description, the clock icon and the error detail.
const QColor kRepHint(0x75, 0x75, 0x75);
const unsigned kAmber = 0xFFFFA000;

// Plain text is forced because a QLabel otherwise guesses the format, and a product or staff name
// containing something like <b> would be drawn as markup instead of shown as typed.
QLabel* repText(const QString& text, int points, int weight, const QColor& color, QWidget* parent) {
    auto l = look::text(text, points, weight, color, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Builds a titled card and hands its layout back through inner, with the heading already in it, so
// callers just append below. The icon depends on iconColor alone: with the default, invalid colour
// no icon is drawn, whatever glyph is passed. The card is returned without being placed in any
// layout; the caller does that.
QWidget* reportSection(const QString& title, QWidget* parent, QVBoxLayout** inner, icons::Glyph glyph = icons::Glyph::Chart,
                 QColor iconColor = QColor()) {
    auto card = new Card(parent);
    auto v = new QVBoxLayout(card);
    v->setContentsMargins(16, 14, 16, 14);
    v->setSpacing(10);
    auto head = new QHBoxLayout;
    if (iconColor.isValid()) head->addWidget(look::iconLabel(glyph, iconColor, 22, card));
    head->addWidget(repText(title, 14, 700, QColor(), card), 1);
    v->addLayout(head);
    *inner = v;
    return card;
}

// A pie whose slices carry a two-line label (name, then figure) outside,
// the names in a wrapping legend below.
QWidget* reportPie(const QList<QPair<QString, double>>& slices, double hole, int height, bool twoLineLabels,
                  const QString& object, QWidget* parent) {
    // The entries have no alpha byte, which is fine for QColor::fromRgb because it ignores alpha
    // and gives an opaque colour. There are ten, so colours repeat from the eleventh slice on:
    // index 12 takes entry 2, the same orange as the third slice.
    static const QRgb palette[] = {0x4CAF50, 0x2196F3, 0xFF9800, 0x9C27B0, 0xF44336, 0x00BCD4, 0xFFC107, 0x795548, 0x607D8B, 0xE91E63};
    auto box = new QWidget(parent);
    box->setObjectName(object);
    auto v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    charts::PieChart plan;
    plan.hole = hole;
    plan.size = 0.6;
    plan.labelPointSize = 10;
    plan.fixedHeight = height;
    auto legend = new QWidget(box);
    auto flow = new FlowLayout(legend, 8);
    for (int i = 0; i < slices.size(); ++i) {
        const QColor color = QColor::fromRgb(palette[i % 10]);
        // Rounded to whole units for display, while the slice keeps the full value for its angle:
        // 12.7 is labelled 13 but drawn as 12.7.
        const QString figure = QString::number(slices[i].second, 'f', 0);
        charts::Slice slice;
        slice.name = slices[i].first;
        slice.value = slices[i].second;
        slice.label = twoLineLabels ? slices[i].first + QLatin1Char('\n') + figure : figure;
        slice.color = color;
        // A slice of zero has no area to point at, so its label is hidden to keep it from
        // overlapping its neighbours. It still gets its entry in the legend.
        slice.labelVisible = slices[i].second > 0;
        slice.tip = slices[i].first + QStringLiteral(": ") + figure;
        plan.slices << slice;
        auto item = new QWidget(legend);
        auto il = new QHBoxLayout(item);
        il->setContentsMargins(0, 0, 0, 0);
        il->setSpacing(4);
        auto dot = new QLabel(item);
        dot->setFixedSize(10, 10);
        // A radius of half the 10 pixel side turns the square label into a round dot. The two
        // numbers must change together.
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(color.name()));
        il->addWidget(dot);
        auto t = repText(slices[i].first, 11, 400, QColor(), item);
        il->addWidget(t);
        flow->addWidget(item);
    }
    // The plan is complete at this point: slices are gathered in the loop above, in the same order
    // and colours as the legend entries.
    QWidget* view = charts::pie(plan, box);
    v->addWidget(view);
    v->addWidget(legend);
    return box;
}

}  // namespace stock_take_report_view_cpp

using namespace stock_take_report_view_cpp;

// Builds the fixed frame once: the top bar, the empty body holder and the export button. The
// button and bodyLayout_ must exist before the calls at the end, since rebuild() uses both without
// a check. Loading starts from here, so the creator need not call anything else.
StockTakeReportView::StockTakeReportView(StockTake stockTake, QWidget* parent) : QWidget(parent), stockTake_(std::move(stockTake)) {
    setObjectName(QStringLiteral("stockTakeReportView"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto refresh = new QToolButton(this);
    refresh->setObjectName(QStringLiteral("refreshButton"));
    refresh->setIcon(icons::icon(icons::Glyph::Refresh, QColor(0x61, 0x61, 0x61), 22));
    refresh->setToolTip(QStringLiteral("Refresh"));
    refresh->setAutoRaise(true);
    connect(refresh, &QToolButton::clicked, this, &StockTakeReportView::_loadReportData);
    BackBar::Options bar;
    bar.title = QStringLiteral("Stock Take Report");
    bar.trailing = refresh;
    column->addWidget(new BackBar(bar, this));
    auto area = new QWidget(this);
    auto grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    auto holder = new QWidget(area);
    bodyLayout_ = new QVBoxLayout(holder);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    // The holder and the button's wrapper go into the same grid cell, which makes the button float
    // over the page instead of taking a row of its own. rebuild() keeps the wrapper on top.
    grid->addWidget(holder, 0, 0);
    export_ = look::filledButton(QStringLiteral("Export PDF"), icons::Glyph::Document, rgb(kGreen), area);
    export_->setObjectName(QStringLiteral("exportPdfButton"));
    export_->setMinimumHeight(44);
    connect(export_, &QPushButton::clicked, this, &StockTakeReportView::_exportToPdf);
    auto fl = new QWidget(area);
    auto fll = new QVBoxLayout(fl);
    fll->setContentsMargins(0, 0, 16, 16);
    fll->addWidget(export_);
    // The alignment shrinks the wrapper to the button's size in the corner. Without it the wrapper
    // would fill the cell and take the mouse from the report underneath.
    grid->addWidget(fl, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    column->addWidget(area, 1);
    rebuild();
    _loadReportData();
}

// Looks up the current business through the app root on every call, so a change of business shows
// at the next rebuild or export. A missing root or holder leads to a null pointer being passed on
// instead of a crash here. The get() stays inside the call so that a temporary smart pointer lives
// until currencyOf() has returned.
QString StockTakeReportView::currency() const {
    MyApp* root = MyApp::of(this);
    EntityManagement* e = root ? root->holder<EntityManagement>() : nullptr;
    return ReportDocumentFrame::currencyOf(e ? e->getCurrentBusiness().get() : nullptr);
}

// Same lookup as currency(), with the same null path; used for the PDF, not for the page.
QString StockTakeReportView::businessName() const {
    MyApp* root = MyApp::of(this);
    EntityManagement* e = root ? root->holder<EntityManagement>() : nullptr;
    return ReportDocumentFrame::businessNameOf(e ? e->getCurrentBusiness().get() : nullptr);
}

// Runs at construction and again from the refresh button, the retry button and the pull to
// refresh. It may be called while another load is running: the newer one wins. The old report_
// stays in memory during a reload, but loading_ hides it and blocks the export button's handler.
void StockTakeReportView::_loadReportData() {
    // Without an id there is nothing to ask for, so the page goes straight to the error state and
    // no request is sent.
    if (!stockTake_.id) {
        loading_ = false;
        error_ = QStringLiteral("The stock take has no id");
        return rebuild();
    }
    loading_ = true;
    error_.clear();
    // Draws the spinner before the request goes out, and removes any earlier error or report from
    // view.
    rebuild();
    // Numbers this load so that a late answer can be told apart. With two quick refreshes the
    // calls hold 1 and 2; when the answer to 1 arrives generation_ is already 2, and it is dropped
    // even if it comes last.
    const int generation = ++generation_;
    // The view may be closed before the answer comes; the guarded pointer then reads as null,
    // where a captured raw this would dangle.
    QPointer<StockTakeReportView> self(this);
    StockTakeReportLoader::load(
        stockTake_,
        [self, generation](const StockTakeAnswer<StockTakeReport>& a) {
            // Only the latest load counts.
            if (!self || self->generation_ != generation) return;
            self->loading_ = false;
            if (a.ok) {
                self->report_ = a.value;
            } else {
                // A report of part of the count would mislead: no figures, no export.
                self->report_.reset();
                self->error_ = a.error;
                CommunicationServices::showErrorToast(a.error);
            }
            self->rebuild();
        },
        this);
}

// Throws the current body away and builds a new one for the present state: spinner, error or
// report. It can be called at any time after the constructor has made the frame, and it also
// brings the export button in line with the flags.
void StockTakeReportView::rebuild() {
    if (body_) {
        body_->hide();
        body_->setParent(nullptr);
        // Deletion is deferred because the call may come from inside the old body, through its
        // retry button or its refresh indicator. Deleting at once would destroy the sender while
        // its signal or callback is still running. Hiding and detaching first takes the old body
        // off the page immediately.
        body_->deleteLater();
    }
    auto* holder = bodyLayout_->parentWidget();
    // The button appears just for a report that was read in full, the same condition under which
    // _exportToPdf() goes ahead.
    export_->setVisible(!loading_ && report_ && error_.isEmpty());
    // State and text are derived from exporting_ again, so a rebuild during an export does not
    // make the button clickable too early.
    export_->setEnabled(!exporting_);
    export_->setText(exporting_ ? QStringLiteral("Exporting...") : QStringLiteral("Export PDF"));
    if (loading_ || !report_ || !error_.isEmpty()) {
        auto box = new QWidget(holder);
        auto l = new QVBoxLayout(box);
        l->addStretch(1);
        if (loading_) {
            l->addWidget(new CircularSpinner(28, 3, rgb(kGreen), box), 0, Qt::AlignHCenter);
        } else {
            box->setObjectName(QStringLiteral("errorState"));
            l->addWidget(look::iconLabel(icons::Glyph::ErrorOutline, rgb(kRed), 48, box), 0, Qt::AlignHCenter);
            auto t = repText(QStringLiteral("The report could not be read in full"), 13, 700, QColor(), box);
            t->setAlignment(Qt::AlignCenter);
            l->addWidget(t);
            auto why = repText(error_, 11, 400, kRepHint, box);
            why->setObjectName(QStringLiteral("errorText"));
            why->setWordWrap(true);
            why->setAlignment(Qt::AlignCenter);
            l->addWidget(why);
            auto retry = look::filledButton(QStringLiteral("Retry"), icons::Glyph::Refresh, rgb(kGreen), box);
            retry->setObjectName(QStringLiteral("retryButton"));
            connect(retry, &QPushButton::clicked, this, &StockTakeReportView::_loadReportData);
            l->addWidget(retry, 0, Qt::AlignHCenter);
        }
        l->addStretch(1);
        body_ = box;
    } else {
        auto scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("reportBody"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto content = new QWidget(scroll);
        auto c = new QVBoxLayout(content);
        c->setContentsMargins(16, 12, 16, 80);  // room for the export button
        c->setSpacing(14);
        c->addWidget(_buildHeader(content));
        c->addWidget(_buildSummaryCards(content));
        c->addWidget(_buildDiscrepancyAnalysis(content));
        // These three sections are left out when their list is empty. For the staff section this
        // is also a precondition, as it reads the first entry.
        if (!report_->performance.isEmpty()) c->addWidget(_buildStaffPerformanceChart(content));
        if (!report_->categories.isEmpty()) c->addWidget(_buildVarianceByCategoryChart(content));
        if (!report_->discrepancies.isEmpty()) c->addWidget(_buildTopDiscrepancies(content));
        c->addStretch(1);
        scroll->setWidget(content);
        body_ = new DesktopRefreshIndicator(
            scroll,
            [self = QPointer<StockTakeReportView>(this)](std::function<void()> finished) {
                // The reload replaces the indicator that is calling this. finished() can still be
                // called afterwards because the old body is deleted later, from the event loop. It
                // is called as soon as the load has started, since the page's own spinner shows
                // the rest of the wait.
                if (self) self->_loadReportData();
                finished();
            },
            rgb(kGreen), holder);
    }
    body_->setParent(holder);
    bodyLayout_->addWidget(body_);
    // A child added to a parent that is already on screen stays hidden until it is shown, which is
    // the case for each rebuild after the page has opened.
    body_->show();
    // The new body was added last and would otherwise cover the export button in the shared grid
    // cell.
    export_->parentWidget()->raise();
}

// Title, status, description and dates. The status is taken from r.current(), not from the
// stockTake_ the view was opened with, so the chip follows the report.
QWidget* StockTakeReportView::_buildHeader(QWidget* parent) {
    const StockTakeReport& r = *report_;
    auto card = new Card(parent);
    card->setObjectName(QStringLiteral("reportHeader"));
    auto v = new QVBoxLayout(card);
    v->setContentsMargins(16, 14, 16, 14);
    auto top = new QHBoxLayout;
    auto name = repText(r.title(), 18, 700, QColor(), card);
    name->setObjectName(QStringLiteral("reportTitle"));
    name->setWordWrap(true);
    top->addWidget(name, 1);
    // The status chip of the report: approved green, pending orange, else grey.
    const StockTake& st = r.current();
    // Grey is the starting value and stays for any status that is neither approved nor pending.
    // The comma in the lines below sets text and background in one statement, so a new status must
    // set both.
    QString fg = QStringLiteral("#616161"), bg = QStringLiteral("#EEEEEE");
    if (st.isApproved()) fg = QStringLiteral("#388E3C"), bg = QStringLiteral("#C8E6C9");
    else if (st.isPendingApproval()) fg = QStringLiteral("#F57C00"), bg = QStringLiteral("#FFE0B2");
    auto chip = new QLabel(st.statusLabel(), card);
    chip->setObjectName(QStringLiteral("statusChip"));
    chip->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 12px; padding: 4px 12px; font-weight: 600; }").arg(fg, bg));
    top->addWidget(chip, 0, Qt::AlignTop);
    v->addLayout(top);
    // The description needs both a loaded record and a text that is not empty; otherwise the row
    // is skipped and leaves no gap.
    if (r.loaded && r.loaded->description && !r.loaded->description->isEmpty()) {
        auto d = repText(*r.loaded->description, 10, 400, kRepHint, card);
        d->setWordWrap(true);
        v->addWidget(d);
    }
    auto dates = repText(r.dateRangeText(), 10, 400, QColor(), card);
    dates->setObjectName(QStringLiteral("dateRange"));
    v->addWidget(look::iconRow(icons::Glyph::Clock, kRepHint, dates, card));
    return card;
}

QWidget* StockTakeReportView::_buildSummaryCards(QWidget* parent) {
    const StockTakeReportStats& s = report_->stats;
    auto box = new QWidget(parent);
    auto v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(repText(QStringLiteral("Summary"), 14, 700, QColor(), box));
    auto grid = new QGridLayout;
    grid->setSpacing(12);
    // Places card i in a grid of two columns: index 3 goes to row 1, column 1. The object name
    // belongs to the number, so each figure can be found on its own while the cards share one
    // name.
    auto stat = [&](int i, const QString& caption, int64_t value, unsigned color, icons::Glyph g, const char* object) {
        auto card = new Card(box);
        card->setObjectName(QStringLiteral("statCard"));
        card->setMinimumHeight(90);
        auto l = new QVBoxLayout(card);
        l->setContentsMargins(12, 10, 12, 10);
        l->addWidget(look::iconLabel(g, rgb(color), 24, card), 0, Qt::AlignHCenter);
        auto val = repText(QString::number(value), 18, 700, QColor(), card);
        val->setObjectName(QString::fromLatin1(object));
        l->addWidget(val, 0, Qt::AlignHCenter);
        l->addWidget(repText(caption, 10, 400, kRepHint, card), 0, Qt::AlignHCenter);
        grid->addWidget(card, i / 2, i % 2);
    };
    stat(0, QStringLiteral("Total Counted"), s.totalCounted, kBlue, icons::Glyph::SuccessCircle, "totalCounted");
    stat(1, QStringLiteral("With Variance"), s.withVariance, kOrange, icons::Glyph::Warning, "withVariance");
    stat(2, QStringLiteral("Surplus Items"), s.surplusItems, kDone, icons::Glyph::ArrowUp, "surplusItems");
    stat(3, QStringLiteral("Shortage Items"), s.shortageItems, kRed, icons::Glyph::ArrowDown, "shortageItems");
    v->addLayout(grid);
    return box;
}

// Surplus and shortage values side by side, the net below. All three use one currency text, read
// once at the top.
QWidget* StockTakeReportView::_buildDiscrepancyAnalysis(QWidget* parent) {
    const StockTakeReportStats& s = report_->stats;
    const QString cur = currency();
    QVBoxLayout* v;
    auto card = reportSection(QStringLiteral("Discrepancy Analysis"), parent, &v);
    auto row = new QHBoxLayout;
    auto value = [&](const QString& caption, double amount, unsigned color, icons::Glyph g, const char* object) {
        auto b = look::tintedCard(rgb(color), 0.1, 0.0, card);
        auto l = new QVBoxLayout(b);
        l->setContentsMargins(12, 10, 12, 10);
        l->addWidget(look::iconRow(g, rgb(color), repText(caption, 10, 400, QColor(), b), b));
        auto t = repText(stocktake::moneyText(amount, cur), 16, 700, rgb(color), b);
        t->setObjectName(QString::fromLatin1(object));
        l->addWidget(t);
        row->addWidget(b, 1);
    };
    value(QStringLiteral("Total Surplus Value"), s.totalSurplusValue, kDone, icons::Glyph::ArrowUp, "surplusValue");
    value(QStringLiteral("Total Shortage Value"), s.totalShortageValue, kRed, icons::Glyph::ArrowDown, "shortageValue");
    v->addLayout(row);
    auto net = look::tintedCard(rgb(kGreen), 0.1, 0.0, card);
    auto nl = new QHBoxLayout(net);
    nl->setContentsMargins(12, 10, 12, 10);
    nl->addWidget(repText(QStringLiteral("Net Variance"), 12, 700, QColor(), net));
    // The stretch pushes the amount added after it to the right edge.
    nl->addStretch(1);
    // Green only when the surplus outweighs the shortage; equal is red.
    const bool ahead = s.totalSurplusValue > s.totalShortageValue;
    auto amount = repText(stocktake::moneyText(s.netVariance(), cur), 18, 700, rgb(ahead ? kDone : kRed), net);
    amount->setObjectName(QStringLiteral("netVariance"));
    // Keeps the outcome readable without comparing colours. A surplus of 500 against a shortage of
    // 500 gives false, and so does 0 against 0.
    amount->setProperty("positive", ahead);
    nl->addWidget(amount);
    v->addWidget(net);
    return card;
}

// Needs at least one entry in performance, because list.first() is invalid on an empty list;
// rebuild() checks this. The list is not sorted here, so the first entry must already be the one
// with the most items for the heading to be right.
QWidget* StockTakeReportView::_buildStaffPerformanceChart(QWidget* parent) {
    const auto& list = report_->performance;
    QVBoxLayout* v;
    auto card = reportSection(QStringLiteral("Staff Performance"), parent, &v, icons::Glyph::Star, rgb(kAmber));
    auto top = repText(QStringLiteral("Top Performer: ") + list.first().name + QStringLiteral(" (") +
                         QString::number(list.first().itemsCounted) + QStringLiteral(" items)"),
                     11, 700, rgb(kAmber), card);
    top->setObjectName(QStringLiteral("topPerformer"));
    v->addWidget(top);
    QList<QPair<QString, double>> slices;
    // The counts become double because the pie takes doubles; they are shown again without
    // decimals.
    for (const auto& p : list) slices.append({p.name, double(p.itemsCounted)});
    v->addWidget(reportPie(slices, 0.0, 280, true, QStringLiteral("staffChart"), card));
    return card;
}

// Drawn as a ring with half the radius cut out and bare figures as labels; the names are in the
// legend alone.
QWidget* StockTakeReportView::_buildVarianceByCategoryChart(QWidget* parent) {
    QVBoxLayout* v;
    auto card = reportSection(QStringLiteral("Variance by Category"), parent, &v);
    QList<QPair<QString, double>> slices;
    for (const auto& c : report_->categories) slices.append({c.label, c.total});
    v->addWidget(reportPie(slices, 0.5, 250, false, QStringLiteral("categoryChart"), card));
    return card;
}

// Shows the first ten entries in the order given, without sorting, so the report has to deliver
// them largest first. With 14 entries, indexes 0 to 9 are drawn and the rest are left out.
QWidget* StockTakeReportView::_buildTopDiscrepancies(QWidget* parent) {
    const QString cur = currency();
    QVBoxLayout* v;
    auto card = reportSection(QStringLiteral("Top Discrepancies by Value"), parent, &v);
    card->setObjectName(QStringLiteral("topDiscrepancies"));
    const auto& list = report_->discrepancies;
    for (int i = 0; i < list.size() && i < 10; ++i) {
        const auto& d = list[i];
        // Colour, arrow and badge background all follow the surplus flag, not the sign of the
        // variance, so the three agree within a row.
        const QColor tone = rgb(d.surplus ? kDone : kRed);
        auto row = new QWidget(card);
        row->setObjectName(QStringLiteral("discrepancyRow"));
        auto h = new QHBoxLayout(row);
        h->setContentsMargins(0, 4, 0, 4);
        auto badge = new QLabel(row);
        badge->setFixedSize(32, 32);
        badge->setAlignment(Qt::AlignCenter);
        badge->setPixmap(icons::pixmap(d.surplus ? icons::Glyph::ArrowUp : icons::Glyph::ArrowDown, tone, 18));
        badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 16px;").arg(d.surplus ? "#C8E6C9" : "#FFCDD2"));
        h->addWidget(badge);
        auto texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto n = new ElidedLabel(d.name, 1, row);
        QFont nf = n->font();
        nf.setBold(true);
        n->setFont(nf);
        texts->addWidget(n);
        texts->addWidget(repText(QStringLiteral("Variance: ") + stocktake::signedWhole(d.variance) + QStringLiteral(" units"), 9, 400, kRepHint, row));
        h->addLayout(texts, 1);
        auto amount = repText(stocktake::moneyText(d.value, cur), 11, 700, tone, row);
        amount->setObjectName(QStringLiteral("discrepancyValue"));
        h->addWidget(amount);
        // The line goes above each row but the first, so three rows have two lines and none trails
        // at the end.
        if (i > 0) {
            auto line = new QFrame(card);
            line->setFrameShape(QFrame::HLine);
            line->setStyleSheet(QStringLiteral("color: #EEEEEE;"));
            v->addWidget(line);
        }
        v->addWidget(row);
    }
    return card;
}

// Draws the PDF in one blocking call and returns whether it was written. It is public and may be
// called without _exportToPdf(), hence its own check of the report. It touches neither the button
// nor exporting_; an exception passes through to the caller.
bool StockTakeReportView::_generatePdfReport() {
    if (!report_ || !error_.isEmpty()) return false;
    StockTakeReportPdf::Input in;
    // A pointer into report_, not a copy: the report must not be reset or replaced until
    // exportPdf() has returned.
    in.report = &*report_;
    in.businessName = businessName();
    in.currency = currency();
    in.logo = ReportDocumentFrame::loadLogo();
    in.now = QDateTime::currentDateTime();
    // Cleared first so that after a failed export lastSavedPath() does not still give the file of
    // an earlier one.
    savedPath_.clear();
    return StockTakeReportPdf::exportPdf(in, &savedPath_);
}

// Runs the export behind the button and reports the outcome in a toast. exporting_ is set before
// the work is queued, so a second click in between returns at the guard.
void StockTakeReportView::_exportToPdf() {
    if (exporting_ || loading_ || !report_ || !error_.isEmpty()) return;
    exporting_ = true;
    export_->setEnabled(false);
    export_->setText(QStringLiteral("Exporting..."));
    QPointer<StockTakeReportView> self(this);
    // The button shows its state before the file is drawn.
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        bool ok = false;
        // An exception must not leave a handler called by the Qt event loop, so it ends here as a
        // toast.
        try {
            ok = self->_generatePdfReport();
        } catch (const std::exception& e) {
            CommunicationServices::showErrorToast(QString::fromUtf8(e.what()));
            // The flag has to fall before rebuild(), which reads it for the button; in the other
            // order the button would stay disabled on "Exporting...".
            self->exporting_ = false;
            return self->rebuild();
        }
        if (ok) CommunicationServices::showSuccessToast(QStringLiteral("Report exported successfully"));
        else CommunicationServices::showErrorToast(QStringLiteral("Failed to export report"));
        self->exporting_ = false;
        // The button is reset directly instead of through rebuild(), so the page keeps its scroll
        // position after an export.
        self->export_->setEnabled(true);
        self->export_->setText(QStringLiteral("Export PDF"));
    });
}

}  // namespace app
