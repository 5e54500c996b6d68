/*
 * Runs one sales report for a fixed filter and shows it as an overview, a paged order list and two
 * outputs, PDF and USB print. The first show event starts loadReport(), whose answer picks one of
 * four stacked pages: loading, error, no data or the report. A good answer is kept in answer_,
 * which buildOverview(), the PDF export and the print all read, and its presence decides whether
 * the export bar is visible. The order list is built when its tab is first opened, while the
 * export fetches the orders again behind a progress dialog before it writes the file. Late
 * callbacks hold the view through a QPointer, because each may arrive after the page was closed.
 */
#include "reports/ui/sales_report_results_view.h"
#include "widgets/shared_kit.h"

#include "auth/ui/shared/auth_ui.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "documents/report_figures.h"
#include "language/locale_controller.h"
#include "order/models/order_model.h"
#include "order/ui/shared/empty_orders_state.h"
#include "order/ui/shared/open_order_details.h"
#include "order/ui/shared/single_order_card.h"
#include "pagination/ui/api_list_states.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "reports/services/report_export_service.h"
#include "reports/sales_orders_fetch.h"
#include "reports/sales_report_print_service.h"
#include "reports/sales_report_service.h"
#include "reports/ui/report_pages.h"
#include "reports/ui/report_state_pages.h"
#include "reports/ui/sales_report_chart.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "theming/app_theme.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/elided_label.h"
#include "widgets/flow_layout.h"
#include "theming/icons.h"
#include "widgets/screen_context.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace app {

namespace {

// The object name goes into an ID selector, so the border and background stay on this card and do
// not cascade to the widgets inside it. It must therefore be usable as a style sheet ID, like
// "summaryCard_totalSales". WA_StyledBackground makes a plain QWidget paint what the style sheet
// describes.
QWidget* resultsCard(QWidget* parent, const QString& objectName) {
    auto card = new QWidget(parent);
    card->setObjectName(objectName);
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("QWidget#%1 { background: palette(base); border: 1px solid rgba(0,0,0,25); border-radius: 12px; }")
                            .arg(objectName));
    return card;
}

// Enlarges whatever font the label starts with, so 9 points become 11. This expects a font sized
// in points, since pointSizeF() is -1 for one sized in pixels.
QLabel* resultsTitle(const QString& text, QWidget* parent) {
    auto l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 2);
    l->setFont(f);
    return l;
}

// A height of 0 leaves the label at its natural size, as in the product card; the empty chart
// passes 200 to hold its place on the page.
QLabel* resultsNoData(QWidget* parent, int height) {
    auto l = new QLabel(translation().noDataAvailable(), parent);
    l->setObjectName(QStringLiteral("noDataAvailable"));
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color: grey;"));
    if (height > 0) l->setMinimumHeight(height);
    return l;
}

// The fetch of every order before the file is written: progress and Cancel.
class SalesOrdersFetchDialog : public QWidget {
public:
    // The Cancel button just calls onCancel and leaves the dialog open. Closing it is the job of
    // the handler in exportToPdf() that hears the fetch finish, so a cancelled fetch ends on the
    // same path as a complete one.
    explicit SalesOrdersFetchDialog(std::function<void()> onCancel) {
        setObjectName(QStringLiteral("salesOrdersFetchDialog"));
        setAutoFillBackground(true);
        setMinimumWidth(360);
        auto column = new QVBoxLayout(this);
        column->setContentsMargins(20, 18, 20, 14);
        column->setSpacing(10);
        column->addWidget(resultsTitle(QStringLiteral("Preparing PDF Export"), this));
        bar_ = new QProgressBar(this);
        bar_->setObjectName(QStringLiteral("fetchProgress"));
        bar_->setTextVisible(false);
        // A range of 0 to 0 turns the bar into a moving busy indicator, which stands until
        // setProgress() hears a usable total.
        bar_->setRange(0, 0);
        bar_->setStyleSheet(QStringLiteral("QProgressBar { background: #E0E0E0; border: none; border-radius: 3px; max-height: 6px; }"
                                           "QProgressBar::chunk { background: #00AD30; border-radius: 3px; }"));
        column->addWidget(bar_);
        text_ = new QLabel(QStringLiteral("Fetching orders... 0"), this);
        text_->setObjectName(QStringLiteral("fetchText"));
        column->addWidget(text_);
        percent_ = new QLabel(this);
        percent_->setObjectName(QStringLiteral("fetchPercent"));
        percent_->setStyleSheet(QStringLiteral("color: grey; font-size: 11px;"));
        percent_->hide();
        column->addWidget(percent_);
        auto cancel = new QPushButton(translation().cancel(), this);
        cancel->setObjectName(QStringLiteral("fetchCancel"));
        cancel->setStyleSheet(QStringLiteral("QPushButton { color: #D32F2F; border: none; font-weight: bold; }"));
        connect(cancel, &QPushButton::clicked, this, [onCancel] { onCancel(); });
        column->addWidget(cancel, 0, Qt::AlignRight);
    }
    // With a total of at least 1 the bar, the text and the percentage follow the count: 25 of 200
    // puts the bar at 125 of 1000, the text at "25 / 200" and the percentage at 13%, as lround
    // takes 12.5 up. With no total, or a total of 0, nothing is divided; the bar goes back to busy
    // and the percentage is hidden.
    void setProgress(int count, std::optional<int64_t> total) {
        if (total && *total >= 1) {
            // A fixed scale of 1000 steps keeps a 64-bit total out of setRange(), which takes int.
            bar_->setRange(0, 1000);
            // QProgressBar ignores a value outside its range, so the cap keeps the bar full when
            // more orders arrive than the total announced.
            bar_->setValue(int(std::min<double>(1000, 1000.0 * count / double(*total))));
            text_->setText(QStringLiteral("Fetching orders... %1 / %2").arg(count).arg(*total));
        } else {
            bar_->setRange(0, 0);
            text_->setText(QStringLiteral("Fetching orders... %1").arg(count));
        }
        percent_->setVisible(total && *total > 0);
        if (total && *total > 0) percent_->setText(QString::number(std::lround(100.0 * count / double(*total))) + QLatin1Char('%'));
    }

private:
    // The three widgets are children of the dialog and go with it, so none of them is deleted by
    // hand.
    QProgressBar* bar_;
    QLabel* text_;
    QLabel* percent_;
};

}  // namespace

// Builds all four pages and the export bar at once but fetches nothing; loading waits for
// showEvent(). The filter is set here for the life of the page, so another filter means going back
// and opening a new results page.
SalesReportResultsView::SalesReportResultsView(SalesReportFilter filter, std::optional<QString> customerName, QWidget* parent)
    : QWidget(parent), filter_(std::move(filter)), customerName_(std::move(customerName)) {
    setObjectName(QStringLiteral("salesReportResultsView"));
    setAutoFillBackground(true);
    refresh_ = new APIPaginateRefreshChangeListener(this);
    const auto& t = translation();
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto host = new QWidget(this);
    pages_ = new QStackedLayout(host);
    column->addWidget(host, 1);

    // Gives a page its title bar and hands back the layout its content goes into. The optional
    // action sits with the title; of the four pages, the report page is the one that passes it,
    // for its refresh button.
    auto titled = [&](QWidget* page, QWidget* action = nullptr) { return titledReportPage(page, t.salesReportResults(), action); };

    loadingPage_ = new QWidget(host);
    {
        // A back button even while loading: a slow back end never traps anyone.
        auto c = titled(loadingPage_);
        addReportSpinner(c, loadingPage_);
    }
    errorPage_ = new QWidget(host);
    {
        auto c = titled(errorPage_);
        c->addStretch(1);
        auto icon = new QLabel(errorPage_);
        icon->setPixmap(icons::pixmap(icons::Glyph::ErrorOutline, QColor(0xD32F2F), 64));
        c->addWidget(icon, 0, Qt::AlignHCenter);
        auto head = new QLabel(t.errorGeneratingReport(), errorPage_);
        head->setObjectName(QStringLiteral("errorGeneratingReport"));
        QFont f = head->font();
        f.setPixelSize(16);
        head->setFont(f);
        c->addWidget(head, 0, Qt::AlignHCenter);
        errorText_ = new QLabel(errorPage_);
        errorText_->setObjectName(QStringLiteral("reportErrorText"));
        errorText_->setWordWrap(true);
        errorText_->setAlignment(Qt::AlignCenter);
        errorText_->setStyleSheet(QStringLiteral("color: grey; padding: 0 24px;"));
        c->addWidget(errorText_);
        auto retry = reportRetryButton(t.retry(), QStringLiteral("retryReport"), errorPage_);
        // Retry and the refresh button of the report page both run the same loadReport(), so a
        // retry repeats the request with the unchanged filter.
        connect(retry, &QPushButton::clicked, this, &SalesReportResultsView::loadReport);
        c->addWidget(retry, 0, Qt::AlignHCenter);
        c->addStretch(2);
    }
    noDataPage_ = new QWidget(host);
    {
        auto c = titled(noDataPage_);
        c->addStretch(1);
        auto icon = new QLabel(noDataPage_);
        icon->setPixmap(icons::pixmap(icons::Glyph::Receipt, QColor(0x9E9E9E), 64));
        c->addWidget(icon, 0, Qt::AlignHCenter);
        auto head = new QLabel(t.noOrdersInPeriod(), noDataPage_);
        head->setObjectName(QStringLiteral("noOrdersInPeriod"));
        c->addWidget(head, 0, Qt::AlignHCenter);
        auto line = new QLabel(t.tryDifferentFilters(), noDataPage_);
        line->setStyleSheet(QStringLiteral("color: grey;"));
        c->addWidget(line, 0, Qt::AlignHCenter);
        auto change = new QPushButton(icons::icon(icons::Glyph::Filter, AppTheme::brandGreen(), 18), QStringLiteral("Change Filters"), noDataPage_);
        change->setObjectName(QStringLiteral("changeFilters"));
        // Nothing is edited on this page: the button pops it off the navigation stack, and the
        // filter is changed on the way back in.
        connect(change, &QPushButton::clicked, this, [this] { NavigationService::pop(this); });
        c->addWidget(change, 0, Qt::AlignHCenter);
        c->addStretch(2);
    }
    reportPage_ = new QWidget(host);
    {
        auto refresh = reportRefreshButton(reportPage_);
        connect(refresh, &QToolButton::clicked, this, &SalesReportResultsView::loadReport);
        auto c = titled(reportPage_, refresh);
        tabs_ = new QTabWidget(reportPage_);
        tabs_->setObjectName(QStringLiteral("reportTabs"));
        auto scroll = new QScrollArea(tabs_);
        // Lets the scroll area size overview_ to its content and width, which it has to do again
        // after each buildOverview(), as that replaces the whole layout.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        overview_ = new QWidget(scroll);
        overview_->setObjectName(QStringLiteral("reportOverview"));
        scroll->setWidget(overview_);
        tabs_->addTab(scroll, QStringLiteral("Overview"));
        ordersTab_ = new QWidget(tabs_);
        ordersTab_->setObjectName(QStringLiteral("reportOrders"));
        // Constructing the layout with ordersTab_ as its parent installs it there, so no pointer
        // is kept. ensureOrdersList() later reaches it through layout().
        new QVBoxLayout(ordersTab_);
        ordersTab_->layout()->setContentsMargins(0, 0, 0, 0);
        tabs_->addTab(ordersTab_, QStringLiteral("Orders"));
        // Index 1 is the Orders tab because it is added second; a tab placed before it would need
        // this number changed. Waiting for the tab to be opened spares the order request for a
        // user who reads just the overview.
        connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
            if (index == 1) ensureOrdersList();
        });
        c->addWidget(tabs_, 1);
    }
    for (QWidget* p : {loadingPage_, errorPage_, noDataPage_, reportPage_}) pages_->addWidget(p);

    exportBar_ = new QWidget(this);
    exportBar_->setObjectName(QStringLiteral("exportBar"));
    auto bar = reportExportRow(exportBar_);
    exportButton_ = addReportExportButton(bar, exportBar_, "exportPdf", QStringLiteral("Export PDF"), icons::Glyph::Document, 0xD32F2F);
    printButton_ = addReportExportButton(bar, exportBar_, "printUsb", QStringLiteral("Print USB"), icons::Glyph::Usb, 0x303F9F);
    connect(exportButton_, &QPushButton::clicked, this, &SalesReportResultsView::exportToPdf);
    connect(printButton_, &QPushButton::clicked, this, &SalesReportResultsView::printReport);
    column->addWidget(exportBar_);
    // These two calls come last because they touch the stacked pages, the export bar and both
    // buttons, which must exist by then. With no answer yet, the second one hides the export bar.
    show(Showing::loading);
    refreshExportBar();
}

SalesReportResultsView::~SalesReportResultsView() = default;

// Qt sends a show event each time the page becomes visible again, so admitted_ limits the
// admission check and the first load to one run. It is set before the check, so a show event that
// arrives during it does not start a second one. If the check returns false, nothing is loaded and
// later show events do not ask again.
void SalesReportResultsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (admitted_) return;
    admitted_ = true;
    if (admitReportPage(this)) loadReport();
}

QString SalesReportResultsView::currency() const { return reportCurrency(this); }

QString SalesReportResultsView::businessName() const { return reportBusinessName(this); }

// Switches the visible page and records the state in showing_. It leaves the export bar alone, so
// a caller that also changed answer_ has to call refreshExportBar() itself.
void SalesReportResultsView::show(Showing what) {
    showing_ = what;
    QWidget* page = what == Showing::loading ? loadingPage_
                    : what == Showing::error ? errorPage_
                    : what == Showing::noData ? noDataPage_
                                              : reportPage_;
    pages_->setCurrentWidget(page);
}

// Derives the bar entirely from answer_, exporting_ and printing_, so it must be called after a
// change to any of them. The two busy flags are independent: while a print runs, "Print USB" is
// disabled and shows the busy text, but "Export PDF" can still be pressed.
void SalesReportResultsView::refreshExportBar() {
    exportBar_->setVisible(answer_.has_value());
    const QString busy = translation().processing();
    exportButton_->setEnabled(!exporting_);
    exportButton_->setText(exporting_ ? busy : QStringLiteral("Export PDF"));
    printButton_->setEnabled(!printing_);
    printButton_->setText(printing_ ? busy : QStringLiteral("Print USB"));
}

// Starts a load and gives it a number, so that just the newest one may change the page. If refresh
// is pressed while load 1 is under way, generation_ becomes 2, and the answer to load 1 is dropped
// when it arrives, whatever order the two come back in. The callback then has three outcomes:
// failed, no report, or a report.
void SalesReportResultsView::loadReport() {
    const int generation = ++generation_;
    error_.clear();
    show(Showing::loading);
    EntityManagement* entities = entitiesOf(this);
    QPointer<SalesReportResultsView> self(this);
    SalesReportService::fetchSalesReport(this, entities ? entities->getCurrentBusinessID() : std::nullopt, filter_,
                                         [self, generation](const SalesReportFetch& r) {
                                             // The null test has to come first, as the second half
                                             // reads generation_ through self.
                                             if (!self || generation != self->generation_) return;  // a later load answers
                                             if (r.failed) {
                                                 self->error_ = r.error;
                                                 // answer_ is left as it was, so after a failed
                                                 // refresh the export bar still follows the last
                                                 // report that did load. After a failed first load
                                                 // there is no answer and the bar stays hidden.
                                                 self->errorText_->setText(r.error);
                                                 self->show(Showing::error);
                                                 self->refreshExportBar();
                                                 return;
                                             }
                                             if (!r.report) {
                                                 // An empty period is an answer of its own: the
                                                 // earlier report is dropped, which makes
                                                 // refreshExportBar() hide the bar, as there is
                                                 // nothing to export.
                                                 self->answer_.reset();
                                                 self->show(Showing::noData);
                                                 self->refreshExportBar();
                                                 return;
                                             }
                                             // Must be set before the next calls: buildOverview()
                                             // dereferences it and refreshExportBar() shows the
                                             // bar because of it.
                                             self->answer_ = SalesReportAnswer::fromJson(*r.report);
                                             self->buildOverview();
                                             self->show(Showing::report);
                                             self->refreshExportBar();
                                         });
}

// Rebuilds the overview from scratch out of answer_, which must hold a value. The sections are
// laid out from top to bottom in the order of the numbered comments below, and those without data
// are either left out or replaced by a "no data" label.
void SalesReportResultsView::buildOverview() {
    // A widget takes no second layout while it still has one, so the old one goes first. Deleting
    // a layout does not delete the widgets it arranged, hence the loop that follows. On the first
    // run there is no layout, and deleting null does nothing.
    delete overview_->layout();
    // Direct children are enough, since each one takes its own children along. A recursive search
    // would also list those nested widgets, and the loop would then delete pointers that had
    // already died with their parent.
    for (QWidget* child : overview_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete child;
    const auto& t = translation();
    const auto& r = *answer_;
    const QString cur = currency();
    auto column = new QVBoxLayout(overview_);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    // 1. The filter.
    auto filterCard = resultsCard(overview_, QStringLiteral("filterCard"));
    {
        auto c = new QVBoxLayout(filterCard);
        auto head = new QHBoxLayout;
        auto icon = new QLabel(filterCard);
        icon->setPixmap(icons::pixmap(icons::Glyph::Filter, AppTheme::brandGreen(), 18));
        head->addWidget(icon);
        head->addWidget(resultsTitle(QStringLiteral("Report Filters"), filterCard), 1);
        c->addLayout(head);
        auto chipsBox = new QWidget(filterCard);
        auto chips = new FlowLayout(chipsBox, 6);
        // Adds one chip to the flow layout, which wraps the row when the window is narrow. The
        // period, sources and statuses are shown for every report; sales person and customer get a
        // chip just when the report was narrowed to them.
        auto chip = [&](icons::Glyph glyph, const QString& text) {
            auto l = new QToolButton(chipsBox);
            l->setObjectName(QStringLiteral("filterChip"));
            l->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            l->setIcon(icons::icon(glyph, AppTheme::brandGreen(), 14));
            l->setText(text);
            l->setStyleSheet(QStringLiteral("QToolButton { font-size: 12px; background: rgba(0,173,48,20); border-radius: 10px; padding: 3px 8px; border: none; }"));
            chips->addWidget(l);
        };
        chip(icons::Glyph::Clock, ReportFigures::dayMonth(filter_.dateRange.start) + QStringLiteral(" - ") + ReportFigures::day(filter_.dateRange.end));
        chip(icons::Glyph::ShoppingBag, SalesReportService::getOrderSourcesSummary(filter_.orderSources));
        chip(icons::Glyph::Receipt, SalesReportService::getOrderStatusesSummary(filter_.orderStatuses));
        if (filter_.staffMember)
            chip(icons::Glyph::Person, filter_.staffMember->name.isEmpty() ? QStringLiteral("No name") : filter_.staffMember->name);
        if (customerName_) chip(icons::Glyph::People, t.forCustomer() + QStringLiteral(": ") + *customerName_);
        c->addWidget(chipsBox);
    }
    column->addWidget(filterCard);

    // 2. Four cards.
    auto cards = new QGridLayout;
    cards->setSpacing(10);
    // Builds one summary card and places it in the grid by row and column, so the calls below form
    // two rows of two. The name is appended to "summaryCard_" and has to differ per card, because
    // resultsCard() uses the result as its style sheet selector.
    auto card = [&](const QString& name, QRgb color, icons::Glyph glyph, const QString& title, const QString& value,
                    const QString& line, int row, int col) {
        auto w = resultsCard(overview_, QStringLiteral("summaryCard_") + name);
        auto c = new QVBoxLayout(w);
        auto head = new QHBoxLayout;
        auto icon = new QLabel(w);
        icon->setPixmap(icons::pixmap(glyph, QColor::fromRgb(color), 18));
        head->addWidget(icon);
        auto titleLabel = new ElidedLabel(title, 1, w);
        head->addWidget(titleLabel, 1);
        c->addLayout(head);
        auto v = new QLabel(value, w);
        v->setObjectName(QStringLiteral("cardValue"));
        QFont f = v->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() + 6);
        v->setFont(f);
        v->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgb(color).name()));
        c->addWidget(v);
        auto sub = new QLabel(line, w);
        sub->setObjectName(QStringLiteral("cardLine"));
        sub->setStyleSheet(QStringLiteral("color: grey; font-size: 11px;"));
        c->addWidget(sub);
        cards->addWidget(w, row, col);
    };
    card(QStringLiteral("totalSales"), 0x4CAF50, icons::Glyph::Payments, t.totalSales(), ReportFigures::money(r.summary.totalSales), cur, 0, 0);
    card(QStringLiteral("totalOrders"), 0x2196F3, icons::Glyph::Receipt, t.totalOrders(), ReportFigures::count(r.summary.totalOrders),
         t.successfulOrdersCount() + QStringLiteral(": ") + ReportFigures::count(r.summary.successfulOrders), 0, 1);
    card(QStringLiteral("averageOrderValue"), 0xFF9800, icons::Glyph::Chart, t.averageOrderValue(),
         ReportFigures::money(r.summary.averageOrderValue), cur, 1, 0);
    card(QStringLiteral("failedOrders"), 0xF44336, icons::Glyph::ErrorOutline, t.failedOrdersCount(),
         ReportFigures::count(r.summary.failedOrders), QStringLiteral("orders"), 1, 1);
    column->addLayout(cards);

    // 3. Insights, the server's own.
    if (r.hasInsights()) {
        // The section can hold one tile or two. Each tile checks its own value below, since either
        // the best performer or the most bought product may be missing.
        auto box = resultsCard(overview_, QStringLiteral("insightsSection"));
        auto c = new QVBoxLayout(box);
        c->addWidget(resultsTitle(t.performanceInsights(), box));
        auto tile = [&](const char* name, icons::Glyph glyph, QRgb color, const QString& label, const QString& main, const QString& detail) {
            auto w = new QWidget(box);
            w->setObjectName(QLatin1String(name));
            auto row = new QHBoxLayout(w);
            row->setContentsMargins(0, 4, 0, 4);
            auto icon = new QLabel(w);
            icon->setFixedSize(40, 40);
            icon->setAlignment(Qt::AlignCenter);
            icon->setPixmap(icons::pixmap(glyph, QColor::fromRgb(color), 22));
            // Tints the tile with the icon's own colour at low opacity. For 0xFFC107 the parts are
            // 255, 193 and 7, giving rgba(255,193,7,40), where 40 counts out of 255, about 16
            // percent.
            icon->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,40); border-radius: 8px;")
                                    .arg(qRed(color)).arg(qGreen(color)).arg(qBlue(color)));
            row->addWidget(icon);
            auto texts = new QVBoxLayout;
            texts->setSpacing(0);
            auto l = new QLabel(label, w);
            l->setStyleSheet(QStringLiteral("color: grey; font-size: 11px;"));
            auto m = new QLabel(main, w);
            m->setObjectName(QStringLiteral("insightMain"));
            QFont f = m->font();
            f.setBold(true);
            m->setFont(f);
            auto d = new QLabel(detail, w);
            d->setStyleSheet(QStringLiteral("color: #00AD30; font-size: 11px;"));
            texts->addWidget(l);
            texts->addWidget(m);
            texts->addWidget(d);
            row->addLayout(texts, 1);
            c->addWidget(w);
        };
        if (r.bestPerformer)
            tile("bestPerformer", icons::Glyph::Trophy, 0xFFC107, t.bestPerformer(), r.bestPerformer->employeeName,
                 ReportFigures::money(r.bestPerformer->totalSales, cur));
        // The line separates two tiles, so it is drawn when both exist; with one tile it would
        // hang at the edge of the box.
        if (r.bestPerformer && r.mostBoughtProduct) {
            auto line = new QFrame(box);
            line->setObjectName(QStringLiteral("insightsDivider"));
            line->setFrameShape(QFrame::HLine);
            c->addWidget(line);
        }
        if (r.mostBoughtProduct)
            tile("mostBoughtProduct", icons::Glyph::Star, 0x9C27B0, t.mostBoughtProduct(), r.mostBoughtProduct->productName,
                 ReportFigures::count(r.mostBoughtProduct->quantitySold) + QLatin1Char(' ') + t.unitsSold());
        column->addWidget(box);
    }

    // 4. The daily chart.
    if (r.dailySales.isEmpty()) {
        // The placeholder takes the chart's place without a card or a title around it.
        column->addWidget(resultsNoData(overview_, 200));
    } else {
        auto box = resultsCard(overview_, QStringLiteral("dailySales"));
        auto c = new QVBoxLayout(box);
        c->addWidget(resultsTitle(t.dailySalesBreakdown(), box));
        c->addWidget(makeSalesReportChart(r.dailySales, cur, box));
        column->addWidget(box);
    }
    // Tells the reader how many days are absent from the breakdown, so a gap in the chart is not
    // taken for a day without sales. It is checked apart from the chart and can therefore also
    // appear under the "no data" label, when none of the days could be read.
    if (r.unreadableDays > 0) {
        auto days = unreadableRow(
            r.unreadableDays == 1 ? QStringLiteral("1 day of the breakdown could not be read")
                                  : QStringLiteral("%1 days of the breakdown could not be read").arg(r.unreadableDays),
            QStringLiteral("no object, or a date that does not read"), overview_);
        days->setObjectName(QStringLiteral("unreadableDays"));
        column->addWidget(days);
    }

    // 5. Top products.
    {
        auto box = resultsCard(overview_, QStringLiteral("topProducts"));
        auto c = new QVBoxLayout(box);
        c->addWidget(resultsTitle(t.topProducts(), box));
        if (r.topProducts.isEmpty()) c->addWidget(resultsNoData(box, 0));
        // Takes the first five entries in the order the answer lists them; nothing is sorted here.
        // An unreadable entry uses up one of the five places: with eight products of which the
        // third is unreadable, the card shows four product rows and one notice, and the last three
        // products are not reached.
        for (int i = 0; i < r.topProducts.size() && i < 5; ++i) {
            const auto& p = r.topProducts[i];
            if (!p.readable()) {
                c->addWidget(unreadableRow(p.productName, p.unreadable, box));
                continue;
            }
            auto row = new QWidget(box);
            row->setObjectName(QStringLiteral("topProductRow"));
            auto h = new QHBoxLayout(row);
            h->setContentsMargins(0, 4, 0, 4);
            auto icon = new QLabel(row);
            icon->setFixedSize(36, 36);
            icon->setAlignment(Qt::AlignCenter);
            icon->setPixmap(icons::pixmap(icons::Glyph::Box, QColor(0x00AD30), 18));
            icon->setStyleSheet(QStringLiteral("background: rgba(0,173,48,30); border-radius: 18px;"));
            h->addWidget(icon);
            auto texts = new QVBoxLayout;
            texts->setSpacing(0);
            texts->addWidget(new ElidedLabel(p.productName, 1, row));
            auto qty = new QLabel(t.quantitySold() + QStringLiteral(": ") + ReportFigures::count(p.quantitySold), row);
            qty->setStyleSheet(QStringLiteral("color: grey; font-size: 11px;"));
            texts->addWidget(qty);
            h->addLayout(texts, 1);
            auto amount = new QLabel(ReportFigures::money(p.totalRevenue, cur), row);
            amount->setObjectName(QStringLiteral("rowAmount"));
            QFont f = amount->font();
            f.setBold(true);
            amount->setFont(f);
            h->addWidget(amount);
            c->addWidget(row);
        }
        column->addWidget(box);
    }

    // 6. Sales by employee, only for the whole staff.
    if (!filter_.staffMember && !r.salesByEmployee.isEmpty()) {
        auto box = resultsCard(overview_, QStringLiteral("salesByEmployee"));
        auto c = new QVBoxLayout(box);
        c->addWidget(resultsTitle(t.salesByEmployee(), box));
        // Same rule as for the products, with a limit of ten: the order of the answer is kept and
        // an unreadable employee counts towards the limit.
        for (int i = 0; i < r.salesByEmployee.size() && i < 10; ++i) {
            const auto& e = r.salesByEmployee[i];
            if (!e.readable()) {
                c->addWidget(unreadableRow(e.employeeName, e.unreadable, box));
                continue;
            }
            auto row = new QWidget(box);
            row->setObjectName(QStringLiteral("employeeRow"));
            auto h = new QHBoxLayout(row);
            h->setContentsMargins(0, 4, 0, 4);
            // The name is trimmed first, so " maria" gives "M" and not a blank. A name that is
            // empty or just spaces falls back to "U", so the circle is not left empty.
            const QString initial = e.employeeName.trimmed().isEmpty() ? QStringLiteral("U") : e.employeeName.trimmed().left(1).toUpper();
            auto avatar = new QLabel(initial, row);
            avatar->setFixedSize(36, 36);
            avatar->setAlignment(Qt::AlignCenter);
            avatar->setStyleSheet(QStringLiteral("background: #2196F3; color: white; border-radius: 18px; font-weight: bold;"));
            h->addWidget(avatar);
            auto texts = new QVBoxLayout;
            texts->setSpacing(0);
            texts->addWidget(new ElidedLabel(e.employeeName, 1, row));
            auto count = new QLabel(ReportFigures::count(e.orderCount) + QLatin1Char(' ') + t.orders(), row);
            count->setStyleSheet(QStringLiteral("color: grey; font-size: 11px;"));
            texts->addWidget(count);
            h->addLayout(texts, 1);
            auto amount = new QLabel(ReportFigures::money(e.totalSales, cur), row);
            QFont f = amount->font();
            f.setBold(true);
            amount->setFont(f);
            h->addWidget(amount);
            c->addWidget(row);
        }
        column->addWidget(box);
    }
    // Takes up the spare height below the last section, so that on a tall window the cards keep
    // their natural height instead of being stretched.
    column->addStretch(1);
}

// Shared by the Orders tab and the PDF export, so both ask for orders by the same filter and
// business. A change to the query here affects both. Without an EntityManagement the business ID
// is passed on as absent.
nlohmann::ordered_json SalesReportResultsView::buildOrdersQueryParams() const {
    EntityManagement* entities = entitiesOf(this);
    return filter_.toOrdersQuery(entities ? entities->getCurrentBusinessID() : std::nullopt);
}

// Creates the paged order list on the first visit to the tab; orders_ then makes later visits
// return at once, so the list keeps its pages and scroll position when the user switches tabs.
void SalesReportResultsView::ensureOrdersList() {
    if (orders_) return;
    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("orders/list"));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    // Evaluated once, when the list is created: the business ID current at that moment goes into
    // the parameters, and a later visit to the tab does not read it again.
    o.setExtraParams(buildOrdersQueryParams());
    o.perPage = 10;
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.loadingBehavior = LoadingBehavior::manual;
    o.listeners = {refresh_};
    o.emptyText = translation().noOrdersInPeriod();
    // Like the loaders below, this is a factory: it makes a new widget without a parent on each
    // call and keeps no pointer to it, so whoever calls it has to take ownership. It captures
    // nothing and so does not depend on this view being alive.
    o.emptyView = [] {
        auto w = new QWidget;
        w->setObjectName(QStringLiteral("ordersEmpty"));
        auto c = new QVBoxLayout(w);
        c->addStretch(1);
        auto icon = new QLabel(w);
        icon->setPixmap(icons::pixmap(icons::Glyph::Receipt, QColor(0x9E9E9E), 48));
        c->addWidget(icon, 0, Qt::AlignHCenter);
        auto l = new QLabel(translation().noOrdersInPeriod(), w);
        l->setAlignment(Qt::AlignCenter);
        c->addWidget(l);
        c->addStretch(1);
        return w;
    };
    o.bottomLoader = [] { return new APIBottomLoader; };
    o.initialLoader = [] {
        auto w = new QWidget;
        auto c = new QVBoxLayout(w);
        c->addStretch(1);
        c->addWidget(new APIInitialLoader(w), 0, Qt::AlignHCenter);
        auto l = new QLabel(translation().loading() + QStringLiteral("..."), w);
        l->setAlignment(Qt::AlignCenter);
        c->addWidget(l);
        c->addStretch(1);
        return w;
    };
    QPointer<SalesReportResultsView> self(this);
    // The builder is stored in the list's options and runs later, for each row, so it holds a
    // QPointer and not a bare this.
    o.itemBuilder = [self](const PagedItems& items, int index) -> QWidget* {
        return SingleOrderCard::forElement(items.at(index), self);
    };
    orders_ = new PaginateLaravel(o);
    orders_->setObjectName(QStringLiteral("salesReportOrders"));
    // Pulling to refresh raises the flag on refresh_, the listener handed to the list in its
    // options. finished() is called as soon as that returns, and also when the view is gone, so
    // the indicator is released in either case and does not wait for the new orders.
    ordersTab_->layout()->addWidget(new DesktopRefreshIndicator(orders_, [self](std::function<void()> finished) {
        if (self) self->refresh_->setRefreshed(true);
        finished();
    }));
}

// Works in two stages: fetch every order behind a dialog, then let finishExport() write the file.
// exporting_ is raised before anything else, so a second click returns at the guard. While the
// view lives, each way out of the finished handler lowers it again: cancelled, failed, or through
// finishExport(). A new exit must do the same, or the button stays disabled.
void SalesReportResultsView::exportToPdf() {
    if (!answer_ || exporting_) return;
    exporting_ = true;
    refreshExportBar();
    // The view is the parent, so a fetch still under way is destroyed along with the page.
    fetch_ = new SalesOrdersFetch(buildOrdersQueryParams(), this);
    QPointer<SalesReportResultsView> self(this);
    // The lambdas keep this guarded copy and not fetch_, because fetch_ is set to null when the
    // fetch ends, while the Cancel button may outlive the object it refers to.
    QPointer<SalesOrdersFetch> fetch(fetch_);
    auto dialog = new SalesOrdersFetchDialog([fetch] {
        if (fetch) fetch->cancel();
    });
    QPointer<QWidget> dialogGuard(dialog);
    DialogService::showDialog(this, dialog, {}, false);
    // The dialog is the context object, so Qt drops this connection when the dialog is destroyed.
    // That is why the lambda may hold it as a bare pointer.
    connect(fetch_, &SalesOrdersFetch::progress, dialog, [dialog](int count, std::optional<int64_t> total) {
        dialog->setProgress(count, total);
    });
    // Runs once the fetch is over, whether complete, cancelled or failed, and cleans up before it
    // looks at the result. The dialog is closed first, so no toast appears behind it.
    connect(fetch_, &SalesOrdersFetch::finished, this, [self, dialogGuard, fetch](const SalesOrdersFetch::Result& r) {
        if (dialogGuard) NavigationService::pop(dialogGuard);
        // The fetch is still emitting this signal, so it must not be deleted on the spot;
        // deleteLater() waits until control is back in the event loop.
        if (fetch) fetch->deleteLater();
        if (!self) return;
        self->fetch_ = nullptr;
        // Cancelling was the user's own choice, so it ends without a toast; the failure below
        // shows one.
        if (r.cancelled) {
            self->exporting_ = false;
            self->refreshExportBar();
            return;
        }
        if (r.failed) {
            // Some orders missing: no file that would pass for the whole report.
            CommunicationServices::showErrorToast(translation().errorExportingReport());
            self->exporting_ = false;
            self->refreshExportBar();
            return;
        }
        self->finishExport(r.orders);
    });
    // Comes after the connections, so that a signal emitted during start() itself still finds its
    // handlers.
    fetch_->start();
}

// Second stage of exportToPdf(), reached with the complete list of orders. It expects answer_ to
// hold a value, as the figures come from there and not from adding up the orders. The export call
// returns its result directly, so the view waits here until the file is written or has failed.
void SalesReportResultsView::finishExport(const QList<OrderModel>& orders) {
    CommunicationServices::showInfoToast(translation().exportingReport());
    ReportExportService::Input in;
    in.businessName = businessName();
    in.currency = currency();
    in.report = *answer_;
    in.filter = filter_;
    in.customerName = customerName_;
    in.orders = orders;
    in.logo = ReportExportService::loadLogo();
    in.now = SalesReportService::now();
    const bool ok = ReportExportService::exportToPdf(in);
    if (ok) CommunicationServices::showSuccessToast(translation().reportExportedSuccessfully());
    else CommunicationServices::showErrorToast(translation().errorExportingReport());
    // Reached after success and failure alike, so the button comes back and the user can try
    // again.
    exporting_ = false;
    refreshExportBar();
}

// Prints from the figures already in answer_, so unlike the export it fetches no orders and shows
// no dialog. printing_ blocks a second print until the service calls back.
void SalesReportResultsView::printReport() {
    if (!answer_ || printing_) return;
    printing_ = true;
    refreshExportBar();
    QPointer<SalesReportResultsView> self(this);
    // The callback ignores the outcome it is given: the button is enabled again after a failed
    // print just as after a good one. If the page was closed meanwhile, there is no button left to
    // update and it returns.
    SalesReportPrintService::instance().printReport(this, businessName(), currency(), customerName_, filter_, *answer_,
                                                    [self](bool) {
                                                        if (!self) return;
                                                        self->printing_ = false;
                                                        self->refreshExportBar();
                                                    });
}

}  // namespace app
