/*
 * Shows the expenses report for one filter as a stack of loading, error and tabbed report pages
 * above a bar of export and print buttons. The first show event asks for admission and then loads;
 * the answer is kept in result_, from which the overview, the expense list and the category tab
 * are built as plain widgets. Refresh and retry go through the same load, and a generation number
 * makes sure that only the latest answer is used. Exporting and printing work from result_ as
 * well, each behind its own busy flag that greys out its buttons. At the end the filter page and
 * this view are registered with the page factory.
 */
#include "reports/ui/expenses_report_results_view.h"

#include "auth/ui/shared/auth_ui.h"
#include "business/entity_management.h"
#include "documents/report_figures.h"
#include "language/locale_controller.h"
#include "reports/expenses_report_export_service.h"
#include "reports/expenses_report_print_service.h"
#include "reports/services/report_document_frame.h"
#include "reports/sales_report_service.h"
#include "reports/ui/expenses_report_charts.h"
#include "reports/ui/expenses_report_filter_bottom_sheet.h"
#include "reports/ui/report_pages.h"
#include "reports/ui/report_state_pages.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/date_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "theming/app_theme.h"
#include "widgets/elided_label.h"
#include "theming/icons.h"
#include "widgets/clear_layout.h"

#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace app {

namespace {

// The style sheets below spell the same red as #F44336, so a change here has to be made there too.
const QColor kResultsRed(0xF44336);

// The style sheet selects by object name, so the border and radius stay on the card and are not
// inherited by the labels inside it. WA_StyledBackground is what makes a bare QWidget paint them.
// Cards may share a name, as the list's cards do, since each carries its own sheet.
QWidget* expensesCard(QWidget* parent, const QString& objectName, const QString& background = QStringLiteral("palette(base)")) {
    auto card = new QWidget(parent);
    card->setObjectName(objectName);
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; border: 1px solid rgba(0,0,0,25); border-radius: 12px; }")
                            .arg(objectName, background));
    return card;
}

// grow is added to the default point size: 3 gives the large figures, -1 the small grey lines, and
// 0 leaves the size alone.
QLabel* expensesLabel(const QString& text, QWidget* parent, bool bold = false, int grow = 0, const QString& style = {}) {
    auto l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(bold);
    if (grow) f.setPointSizeF(f.pointSizeF() + grow);
    l->setFont(f);
    if (!style.isEmpty()) l->setStyleSheet(style);
    return l;
}

// The parent may be null when the caller hands the label to a card afterwards, as the overview's
// charts do.
QLabel* expensesNoData(QWidget* parent, int height) {
    auto l = new QLabel(translation().noDataAvailable(), parent);
    l->setObjectName(QStringLiteral("noDataAvailable"));
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color: grey;"));
    l->setMinimumHeight(height);
    return l;
}

// The glyph takes half the side, so a tile of 40 holds a 20 pixel icon. When round, the radius is
// also half the side (20 of 40), which makes a circle; otherwise the corners are 8. The background
// is the icon's own colour at alpha 30 of 255.
QLabel* expensesIconTile(icons::Glyph glyph, const QColor& color, QWidget* parent, int size = 40, bool round = false) {
    auto tile = new QLabel(parent);
    tile->setFixedSize(size, size);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(icons::pixmap(glyph, color, size / 2));
    tile->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,30); border-radius: %4px;")
                            .arg(color.red()).arg(color.green()).arg(color.blue()).arg(round ? size / 2 : 8));
    return tile;
}

// A widget holds one layout at a time and Qt refuses a second, so the old one must be deleted
// before a rebuild installs its own. Deleting a layout leaves its widgets behind on the parent,
// which is why it is emptied first.
void clearLayoutOf(QWidget* w) {
    if (auto old = w->layout()) {
        widgets::clearLayout(old);
        delete old;
    }
}

}  // namespace

// Builds the widgets that last for the life of the view, with no data in them; loading waits for
// the first show event. The body must read filter_, since the parameter has already been moved
// from.
ExpensesReportResultsView::ExpensesReportResultsView(ExpensesReportFilter filter, QWidget* parent)
    : QWidget(parent), filter_(std::move(filter)) {
    setObjectName(QStringLiteral("expensesReportResultsView"));
    setAutoFillBackground(true);
    const auto& t = translation();
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto host = new QWidget(this);
    // The stack sits in its own host so that the export bar can lie below it, outside the pages,
    // and stay in place when they switch.
    pages_ = new QStackedLayout(host);
    column->addWidget(host, 1);
    auto titled = [&](QWidget* page, QWidget* action = nullptr) { return titledReportPage(page, t.expensesReport(), action); };
    loadingPage_ = new QWidget(host);
    {
        // A back button while loading: a slow back end traps nobody.
        auto c = titled(loadingPage_);
        addReportSpinner(c, loadingPage_);
    }
    errorPage_ = new QWidget(host);
    {
        auto c = titled(errorPage_);
        c->addStretch(1);
        auto icon = new QLabel(errorPage_);
        icon->setPixmap(icons::pixmap(icons::Glyph::ErrorOutline, QColor(0x9E9E9E), 64));
        c->addWidget(icon, 0, Qt::AlignHCenter);
        auto head = expensesLabel(t.errorLoadingData(), errorPage_, false, 2);
        head->setObjectName(QStringLiteral("errorLoadingData"));
        c->addWidget(head, 0, Qt::AlignHCenter);
        auto retry = reportRetryButton(t.retry(), QStringLiteral("retryReport"), errorPage_);
        connect(retry, &QPushButton::clicked, this, &ExpensesReportResultsView::loadReport);
        c->addWidget(retry, 0, Qt::AlignHCenter);
        c->addStretch(2);
    }
    reportPage_ = new QWidget(host);
    {
        auto refresh = reportRefreshButton(reportPage_);
        connect(refresh, &QToolButton::clicked, this, &ExpensesReportResultsView::loadReport);
        auto c = titled(reportPage_, refresh);
        // The period and category names are written once, from the filter the view was opened
        // with; a refresh does not touch this card.
        auto summary = expensesCard(reportPage_, QStringLiteral("filterSummary"), QStringLiteral("rgba(244,67,54,20)"));
        auto sr = new QHBoxLayout(summary);
        sr->setContentsMargins(14, 10, 14, 10);
        sr->addWidget(expensesIconTile(icons::Glyph::Receipt, kResultsRed, summary));
        auto texts = new QVBoxLayout;
        auto period = expensesLabel(ReportFigures::day(filter_.dateRange.start) + QStringLiteral(" - ") + ReportFigures::day(filter_.dateRange.end),
                                    summary, true);
        period->setObjectName(QStringLiteral("filterPeriod"));
        texts->addWidget(period);
        auto cats = expensesLabel(t.categories() + QStringLiteral(": ") + filter_.getCategoryNames(), summary, false, 0,
                                  QStringLiteral("color: grey;"));
        cats->setObjectName(QStringLiteral("filterCategories"));
        texts->addWidget(cats);
        sr->addLayout(texts, 1);
        auto wrap = new QVBoxLayout;
        wrap->setContentsMargins(12, 10, 12, 4);
        wrap->addWidget(summary);
        c->addLayout(wrap);
        tabs_ = new QTabWidget(reportPage_);
        tabs_->setObjectName(QStringLiteral("reportTabs"));
        c->addWidget(tabs_, 1);
    }
    for (QWidget* p : {loadingPage_, errorPage_, reportPage_}) pages_->addWidget(p);
    // Needs tabs_, created just above, and must come before the first load, whose answer fills the
    // widgets made here.
    buildTabs();

    exportBar_ = new QWidget(this);
    exportBar_->setObjectName(QStringLiteral("exportBar"));
    auto bar = reportExportRow(exportBar_);
    // Adds a button to the bar at once, so the order of the calls is the order on screen. The
    // equal stretch gives the three the same share of the width.
    auto action = [&](const char* name, const QString& text, icons::Glyph glyph, const QString& style, const QColor& iconColor) {
        auto b = new QPushButton(icons::icon(glyph, iconColor, 20), text, exportBar_);
        b->setObjectName(QLatin1String(name));
        b->setMinimumHeight(48);
        b->setStyleSheet(style);
        bar->addWidget(b, 1);
        return b;
    };
    // One arg() call fills both places of %1, so text and border get the same colour.
    const QString outlined = QStringLiteral("QPushButton { background: palette(base); color: %1; border: 1.5px solid %1; border-radius: 10px;"
                                            " font-weight: bold; } QPushButton:disabled { color: #9E9E9E; border-color: #BDBDBD; }");
    pdfButton_ = action("exportPdf", t.exportToPdf(), icons::Glyph::Document, outlined.arg(QStringLiteral("#F44336")), kResultsRed);
    excelButton_ = action("exportExcel", t.exportToExcel(), icons::Glyph::ListView, outlined.arg(QStringLiteral("#2E7D32")), QColor(0x2E7D32));
    printButton_ = action("printUsb", QStringLiteral("Print USB"), icons::Glyph::Usb,
                          QStringLiteral("QPushButton { background: #3F51B5; color: white; border-radius: 10px; font-weight: bold; }"
                                         "QPushButton:disabled { background: #9E9E9E; }"),
                          Qt::white);
    connect(pdfButton_, &QPushButton::clicked, this, &ExpensesReportResultsView::exportToPdf);
    connect(excelButton_, &QPushButton::clicked, this, &ExpensesReportResultsView::exportToExcel);
    connect(printButton_, &QPushButton::clicked, this, &ExpensesReportResultsView::printReport);
    column->addWidget(exportBar_);
    // Both calls read widgets made above, so they stay last. With no result yet, the second one
    // hides the export bar.
    show(Showing::loading);
    refreshExportBar();
}

// The overview and category tabs scroll as a whole. The expenses tab scrolls only its list, so the
// search field and the count stay in view.
void ExpensesReportResultsView::buildTabs() {
    auto scrolled = [this](QWidget* inner) {
        auto scroll = new QScrollArea(tabs_);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(inner);
        return scroll;
    };
    const auto& t = translation();
    // Created without a parent because the scroll area takes ownership in setWidget; list_ and
    // categoriesTab_ are handled the same way.
    overview_ = new QWidget;
    overview_->setObjectName(QStringLiteral("expensesOverview"));
    tabs_->addTab(scrolled(overview_), QStringLiteral("Overview"));

    expensesTab_ = new QWidget(tabs_);
    auto ec = new QVBoxLayout(expensesTab_);
    ec->setContentsMargins(12, 10, 12, 0);
    search_ = new QLineEdit(expensesTab_);
    search_->setObjectName(QStringLiteral("expensesSearch"));
    search_->setPlaceholderText(t.search());
    search_->addAction(icons::icon(icons::Glyph::Search, QColor(0x9E9E9E), 18), QLineEdit::LeadingPosition);
    search_->setMinimumHeight(38);
    // Rebuilds the list on each change of the text. The signal's argument is dropped because
    // buildExpensesList reads the field itself, which also keeps a typed search in force after a
    // refresh. Typing before the first report has arrived is harmless: there is no result and the
    // list stays empty.
    connect(search_, &QLineEdit::textChanged, this, [this] { buildExpensesList(); });
    ec->addWidget(search_);
    listCount_ = expensesLabel(QString(), expensesTab_, false, 0, QStringLiteral("color: grey;"));
    listCount_->setObjectName(QStringLiteral("expensesCount"));
    ec->addWidget(listCount_);
    list_ = new QWidget;
    list_->setObjectName(QStringLiteral("expensesList"));
    auto listScroll = new QScrollArea(expensesTab_);
    listScroll->setWidgetResizable(true);
    listScroll->setFrameShape(QFrame::NoFrame);
    listScroll->setWidget(list_);
    ec->addWidget(listScroll, 1);
    tabs_->addTab(expensesTab_, QStringLiteral("All Expenses"));

    categoriesTab_ = new QWidget;
    categoriesTab_->setObjectName(QStringLiteral("expensesByCategory"));
    tabs_->addTab(scrolled(categoriesTab_), QStringLiteral("By Category"));
}

// Show events can come more than once, for instance when a minimised window is restored, so the
// flag limits admission and the first load to a single run. It is set before the check, so a show
// event arriving during that check cannot start a second one. A refusal also counts: later show
// events do not ask again.
void ExpensesReportResultsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (admitted_) return;
    admitted_ = true;
    if (admitReportPage(this)) loadReport();
}

QString ExpensesReportResultsView::currency() const { return reportCurrency(this); }

QString ExpensesReportResultsView::businessName() const { return reportBusinessName(this); }

// Switches the page in the stack and records which one is up. It shares its name with
// QWidget::show() but does not make the view visible.
void ExpensesReportResultsView::show(Showing what) {
    showing_ = what;
    pages_->setCurrentWidget(what == Showing::loading ? loadingPage_ : what == Showing::error ? errorPage_ : reportPage_);
}

// Has to be called after any change to result_, exporting_ or printing_, as the buttons do not
// follow them by themselves. PDF and Excel share one flag, so one export blocks the other, while
// printing has its own and may overlap with an export.
void ExpensesReportResultsView::refreshExportBar() {
    exportBar_->setVisible(result_.has_value());
    pdfButton_->setEnabled(!exporting_);
    excelButton_->setEnabled(!exporting_);
    printButton_->setEnabled(!printing_);
    printButton_->setText(printing_ ? translation().processing() : QStringLiteral("Print USB"));
}

// Serves the first load, the refresh button and the retry button. result_ is left alone until the
// answer comes, so during a refresh the export bar stays up and still works on the previous
// report.
void ExpensesReportResultsView::loadReport() {
    // Two quick refreshes start loads 2 and 3; when the answer to 2 arrives it finds generation_
    // at 3 and is dropped, whichever order the answers come in.
    const int generation = ++generation_;
    show(Showing::loading);
    EntityManagement* entities = entitiesOf(this);
    // The answer may come after the page has been closed, so the callback holds a guarded pointer
    // and tests it before touching a member.
    QPointer<ExpensesReportResultsView> self(this);
    // Without an entity manager the fetch is made with no business id rather than skipped.
    ExpensesReportService::fetchExpensesReport(this, entities ? entities->getCurrentBusinessID() : std::nullopt, filter_,
                                               [self, generation](const ExpensesReportFetch& r) {
        if (!self || generation != self->generation_) return;  // a later load answers
        // A failure, or an answer without a result, throws away the earlier report too. That hides
        // the export bar, so old figures cannot be exported from the error page.
        if (r.failed || !r.result) {
            self->result_.reset();
            self->show(Showing::error);
            self->refreshExportBar();
            return;
        }
        // Must be stored before the builders run: buildOverview and buildCategories dereference
        // result_ without a test. The report page is shown only after they are done, so it never
        // appears half filled or with the old figures.
        self->result_ = r.result;
        self->buildOverview();
        self->buildExpensesList();
        self->buildCategories();
        self->show(Showing::report);
        self->refreshExportBar();
    });
}

// Requires a result. The tab is rebuilt from nothing on each load, so no widget pointer from an
// earlier build may be kept.
void ExpensesReportResultsView::buildOverview() {
    clearLayoutOf(overview_);
    const auto& t = translation();
    // A reference into result_, good only while this build runs; nothing below may replace
    // result_.
    const auto& r = *result_;
    const QString cur = currency();
    auto c = new QVBoxLayout(overview_);
    c->setContentsMargins(12, 12, 12, 12);
    c->setSpacing(12);
    auto cards = new QHBoxLayout;
    cards->setSpacing(10);
    auto stat = [&](const char* name, icons::Glyph glyph, QRgb color, const QString& label, const QString& value) {
        // The colours are passed as 0xRRGGBB with no alpha byte. fromRgb ignores alpha and gives
        // an opaque colour, so 0xF44336 does not turn out transparent.
        const QColor col = QColor::fromRgb(color);
        auto card = expensesCard(overview_, QLatin1String(name),
                                 QStringLiteral("rgba(%1,%2,%3,22)").arg(col.red()).arg(col.green()).arg(col.blue()));
        auto v = new QVBoxLayout(card);
        v->setContentsMargins(12, 10, 12, 10);
        auto icon = new QLabel(card);
        icon->setPixmap(icons::pixmap(glyph, col, 22));
        v->addWidget(icon);
        auto l = new ElidedLabel(label, 1, card);
        l->setStyleSheet(QStringLiteral("color: grey;"));
        v->addWidget(l);
        auto val = expensesLabel(value, card, true, 3);
        val->setObjectName(QStringLiteral("value"));
        v->addWidget(val);
        cards->addWidget(card, 1);
    };
    stat("totalExpensesCard", icons::Glyph::Payments, 0xF44336, t.totalExpenses(), cur + QLatin1Char(' ') + ReportFigures::money(r.totalAmount));
    stat("expenseCountCard", icons::Glyph::Receipt, 0xFF9800, t.numberOfExpenses(), QString::number(r.expenseCount));
    stat("averageCard", icons::Glyph::Chart, 0x9C27B0, t.average(), ReportFigures::money(r.averageAmount));
    c->addLayout(cards);

    // One of the two is enough for the card to appear, and each line has its own test, so the card
    // is never empty.
    if (r.topCategory || r.largestExpense) {
        auto card = expensesCard(overview_, QStringLiteral("insightsCard"));
        auto v = new QVBoxLayout(card);
        v->setContentsMargins(14, 12, 14, 12);
        v->addWidget(expensesLabel(t.performanceInsights(), card, true, 1));
        auto line = [&](icons::Glyph glyph, QRgb color, const QString& label, const QString& value) {
            auto row = new QHBoxLayout;
            row->addWidget(expensesIconTile(glyph, QColor::fromRgb(color), card, 32));
            auto texts = new QVBoxLayout;
            texts->setSpacing(0);
            texts->addWidget(expensesLabel(label, card, false, 0, QStringLiteral("color: grey;")));
            auto val = expensesLabel(value, card, true);
            val->setWordWrap(true);
            texts->addWidget(val);
            row->addLayout(texts, 1);
            v->addLayout(row);
        };
        if (r.topCategory)
            line(icons::Glyph::Chart, 0x2196F3, t.topCategory(),
                 r.topCategory->categoryName + QStringLiteral(" - ") + cur + QLatin1Char(' ') + ReportFigures::money(r.topCategory->totalAmount));
        // An expense without a name is shown as Unknown and one without an amount as zero, the
        // same fallbacks as in the expense list.
        if (r.largestExpense)
            line(icons::Glyph::ArrowUp, 0xF44336, t.largestExpense(),
                 r.largestExpense->name.value_or(QStringLiteral("Unknown")) + QStringLiteral(" - ") + cur + QLatin1Char(' ') +
                     ReportFigures::money(r.largestExpense->amount.value_or(0)));
        c->addWidget(card);
    }
    // The chart is built as an argument, before its card exists, so it arrives without a parent
    // and is handed to the card here, which then owns it.
    auto chartCard = [&](const char* name, const QString& title, QWidget* chart) {
        auto card = expensesCard(overview_, QLatin1String(name));
        auto v = new QVBoxLayout(card);
        v->setContentsMargins(14, 12, 14, 12);
        v->addWidget(expensesLabel(title, card, true, 1));
        chart->setParent(card);
        v->addWidget(chart);
        c->addWidget(card);
    };
    // An empty series gets a placeholder at least 200 pixels high instead of a chart with nothing
    // to draw; the category chart below does the same.
    chartCard("trendCard", t.expensesTrend(),
              r.dailyExpenses.isEmpty() ? expensesNoData(nullptr, 200) : makeExpensesTrendChart(r.dailyExpenses, cur, nullptr));
    chartCard("categoryChartCard", t.expensesByCategory(),
              r.categorySummaries.isEmpty() ? expensesNoData(nullptr, 200)
                                            : makeExpensesCategoryDoughnut(r.categorySummaries, cur, nullptr));
    c->addStretch(1);
}

// Keeps the order of the input and ignores case; a match in the name, the categories or the
// creator's name is enough. The query is not trimmed, so a trailing space has to match as well. An
// empty query returns the whole list.
QList<Expense> ExpensesReportResultsView::filterExpenses(const QList<Expense>& expenses, const QString& query) {
    if (query.isEmpty()) return expenses;
    const QString q = query.toLower();
    QList<Expense> out;
    for (const Expense& e : expenses) {
        QStringList names;
        if (e.expenseCategories)
            for (const ExpenseCategory& c : *e.expenseCategories)
                if (c.name) names.append(*c.name);
        // The category names are searched as one string joined by spaces, so for Fuel and Travel
        // the query "fuel tr" matches across the two. Absent names count as empty text, and an
        // expense without a creator is simply not matched on that part.
        if (e.name.value_or(QString()).toLower().contains(q) || names.join(QLatin1Char(' ')).toLower().contains(q) ||
            (e.creator && e.creator->name.toLower().contains(q)))
            out.append(e);
    }
    return out;
}

// Called after a load and on each change of the search text. The cards are made anew every time,
// so the cost grows with the number of matches.
void ExpensesReportResultsView::buildExpensesList() {
    clearLayoutOf(list_);
    // A search typed before the first report, or after a failed load, ends here with the list
    // cleared.
    if (!result_) return;
    const auto& t = translation();
    const QString cur = currency();
    const QList<Expense> shown = filterExpenses(result_->expenses, search_->text());
    // Counts the matches, not the whole report: with 40 expenses and 3 that fit the search, it
    // reads 3.
    listCount_->setText(QString::number(shown.size()) + QLatin1Char(' ') + t.expenses());
    auto c = new QVBoxLayout(list_);
    c->setContentsMargins(0, 4, 0, 12);
    c->setSpacing(8);
    if (shown.isEmpty()) c->addWidget(expensesNoData(list_, 200));
    for (int i = 0; i < shown.size(); ++i) {
        const Expense& e = shown[i];
        auto card = expensesCard(list_, QStringLiteral("expenseCard"));
        auto row = new QHBoxLayout(card);
        row->setContentsMargins(12, 8, 12, 8);
        row->addWidget(expensesIconTile(icons::Glyph::Receipt, kResultsRed, card, 40, true));
        auto texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(new ElidedLabel(e.name.value_or(QStringLiteral("Unknown")), 1, card));
        const QString cats = e.categoryNames().join(QStringLiteral(", "));
        if (!cats.isEmpty()) texts->addWidget(expensesLabel(cats, card, false, -1, QStringLiteral("color: grey;")));
        // The date line is left out when the creation time is missing or cannot be parsed, as the
        // category line above is when there are no names.
        if (auto when = DateService::parseToLocal(e.createdAt))
            texts->addWidget(expensesLabel(ReportFigures::day(*when), card, false, -1, QStringLiteral("color: #9E9E9E;")));
        row->addLayout(texts, 1);
        auto amount = expensesLabel(cur + QLatin1Char(' ') + ReportFigures::money(e.amount.value_or(0)), card, true, 0,
                                    QStringLiteral("color: #F44336;"));
        amount->setObjectName(QStringLiteral("expenseAmount"));
        row->addWidget(amount);
        c->addWidget(card);
    }
    // The stretch takes up the spare height, so a few cards stay at the top instead of spreading
    // over the page.
    c->addStretch(1);
}

// Requires a result, like buildOverview. The cards keep the order in which the summaries arrive.
void ExpensesReportResultsView::buildCategories() {
    clearLayoutOf(categoriesTab_);
    const auto& t = translation();
    const QString cur = currency();
    auto c = new QVBoxLayout(categoriesTab_);
    c->setContentsMargins(12, 12, 12, 12);
    c->setSpacing(8);
    const auto& list = result_->categorySummaries;
    if (list.isEmpty()) c->addWidget(expensesNoData(categoriesTab_, 200));
    // Shares are taken of the sum over the listed categories, not of the report's totalAmount, so
    // they add up to 100 apart from rounding even where the two differ. Amounts of 300 and 100
    // give a sum of 400 and shares of 75 and 25.
    double sum = 0;
    for (const auto& s : list) sum += s.totalAmount;
    for (const auto& s : list) {
        // With a sum of zero the share is set to 0, which avoids a division by zero and keeps the
        // value given to the bar a valid number.
        const double share = sum > 0 ? s.totalAmount / sum * 100 : 0;
        auto card = expensesCard(categoriesTab_, QStringLiteral("categoryCard"));
        auto v = new QVBoxLayout(card);
        v->setContentsMargins(12, 10, 12, 10);
        auto row = new QHBoxLayout;
        row->addWidget(expensesIconTile(icons::Glyph::Category, kResultsRed, card, 40));
        auto texts = new QVBoxLayout;
        texts->addWidget(expensesLabel(s.categoryName, card, true));
        texts->addWidget(expensesLabel(QString::number(s.expenseCount) + QLatin1Char(' ') + t.expenses(), card, false, 0,
                                       QStringLiteral("color: grey;")));
        row->addLayout(texts, 1);
        auto right = new QVBoxLayout;
        auto amount = expensesLabel(cur + QLatin1Char(' ') + ReportFigures::money(s.totalAmount), card, true, 0, QStringLiteral("color: #F44336;"));
        amount->setAlignment(Qt::AlignRight);
        right->addWidget(amount);
        auto pct = expensesLabel(ReportFigures::percent(share, 1), card, false, 0, QStringLiteral("color: grey;"));
        pct->setObjectName(QStringLiteral("categoryShare"));
        pct->setAlignment(Qt::AlignRight);
        right->addWidget(pct);
        row->addLayout(right);
        v->addLayout(row);
        auto bar = new QProgressBar(card);
        // A range of 1000 lets the bar move in tenths of a percent, in step with the one decimal
        // in the label: a share of 33.333 becomes 333.
        bar->setRange(0, 1000);
        bar->setValue(int(std::lround(share * 10)));
        bar->setTextVisible(false);
        bar->setFixedHeight(6);
        bar->setStyleSheet(QStringLiteral("QProgressBar { background: #EEEEEE; border: none; border-radius: 3px; }"
                                          "QProgressBar::chunk { background: #F44336; border-radius: 3px; }"));
        v->addWidget(bar);
        c->addWidget(card);
    }
    c->addStretch(1);
}

void ExpensesReportResultsView::exportToPdf() { runExport(true); }

void ExpensesReportResultsView::exportToExcel() { runExport(false); }

// A press without a result, or while another export is running, does nothing. The flag is set
// before the work is put off, so a second press in between is stopped as well.
void ExpensesReportResultsView::runExport(bool pdf) {
    if (!result_ || exporting_) return;
    exporting_ = true;
    refreshExportBar();
    ExpensesReportExportService::Input in;
    // The input is filled now and captured by value, so the export covers the report as it was at
    // the press, even if a reload replaces or clears result_ before the timer fires.
    in.result = *result_;
    in.filter = filter_;
    in.businessName = businessName();
    in.currency = currency();
    in.now = SalesReportService::now();
    QPointer<ExpensesReportResultsView> self(this);
    // The writer runs once the buttons have shown their state.
    QTimer::singleShot(0, this, [self, in, pdf]() mutable {
        if (!self) return;
        // Only the PDF gets the logo. It is set on the lambda's own copy of the input, which is
        // why the lambda is mutable.
        if (pdf) in.logo = ReportDocumentFrame::loadLogo();
        const bool ok = pdf ? ExpensesReportExportService::exportToPdf(in) : ExpensesReportExportService::exportToExcel(in);
        // Tested a second time because the view may have been destroyed while the export call ran.
        if (!self) return;
        if (ok) CommunicationServices::showSuccessToast(translation().reportExportedSuccessfully());
        else CommunicationServices::showErrorToast(translation().errorExportingReport());
        // Reached on success and on failure alike, so a failed export can be tried again.
        self->exporting_ = false;
        self->refreshExportBar();
    });
}

// Works like runExport with its own flag. The callback is the only place that clears printing_, so
// until the service calls back the button stays disabled and reads as processing.
void ExpensesReportResultsView::printReport() {
    if (!result_ || printing_) return;
    printing_ = true;
    refreshExportBar();
    QPointer<ExpensesReportResultsView> self(this);
    // The outcome passed to the callback is ignored: the button is released either way and no
    // toast is shown from here.
    ExpensesReportPrintService::instance().printReport(this, businessName(), currency(), filter_, *result_, [self](bool) {
        if (!self) return;
        self->printing_ = false;
        self->refreshExportBar();
    });
}

// Has to run before either page is opened by name.
void registerExpensesReportPages() {
    PageFactory::registerPage(pages::kExpensesReportFilterBottomSheet, [](const PageArgs&) { return new ExpensesReportFilterPage; });
    PageFactory::registerPage(pages::kExpensesReportResultsView, [](const PageArgs& args) {
        // The caller passes the filter under the key "filter", stored as an ExpensesReportFilter.
        // If it is absent or of another type, value() yields a default-constructed filter and the
        // view opens with that.
        return new ExpensesReportResultsView(args.value(QStringLiteral("filter")).value<ExpensesReportFilter>());
    });
}

}  // namespace app
