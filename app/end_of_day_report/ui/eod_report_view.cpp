#include "end_of_day_report/ui/eod_report_view.h"

#include "documents/report_figures.h"
#include "end_of_day_report/eod_report_service.h"
#include "end_of_day_report/ui/eod_report_settings_view.h"
#include "end_of_day_report/ui/eod_ui_kit.h"
#include "end_of_day_report/ui/widgets/eod_custom_orders_card.h"
#include "end_of_day_report/ui/widgets/eod_date_selector.h"
#include "end_of_day_report/ui/widgets/eod_expenses_card.h"
#include "end_of_day_report/ui/widgets/eod_margin_card.h"
#include "end_of_day_report/ui/widgets/eod_pending_orders_card.h"
#include "end_of_day_report/ui/widgets/eod_stock_transfers_card.h"
#include "end_of_day_report/ui/widgets/eod_summary_card.h"
#include "end_of_day_report/ui/widgets/eod_top_products_card.h"
#include "end_of_day_report/ui/widgets/eod_top_staff_card.h"
#include "language/locale_controller.h"
#include "reports/report_export_service.h"
#include "services_and_utils/navigation_service.h"
#include "widgets/back_bar.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/loading_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

using namespace eodui;

QString EODReportView::dayLine(const QDateTime& selected, const QDateTime& now) {
    if (EODDateSelector::_isSameDay(selected, now))
        return QStringLiteral("Today, ") + ReportFigures::format(selected, QStringLiteral("d MMMM yyyy")) + QStringLiteral(", ") +
               ReportFigures::format(now, QStringLiteral("h:mm AP"));
    return ReportFigures::format(selected, QStringLiteral("dddd, d MMMM yyyy")) + QStringLiteral(", 12:00 AM midnight");
}

EODReportView::EODReportView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("eodReportView"));
    selected_ = EODReportService::now();
    preferences_ = EODReportService::loadPreferences();
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = translation().endOfDayReport();
    column->addWidget(new BackBar(bar, this));
    QPointer<EODReportView> self(this);
    selector_ = new EODDateSelector(selected_, [self](const QDateTime& d) {
        if (self) self->_onDateSelected(d);
    }, this);
    column->addWidget(selector_);
    bodyHolder_ = new QVBoxLayout;
    bodyHolder_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(bodyHolder_, 1);
    _loadReport();
}

void EODReportView::_onDateSelected(const QDateTime& date) {
    selected_ = date;
    selector_->setSelectedDate(date);
    _loadReport();
}

void EODReportView::_loadReport() {
    const int generation = ++generation_;
    showing_ = Showing::loading;
    report_.reset();
    redraw();
    QPointer<EODReportView> self(this);
    EODReportService::instance().fetchEODReport(this, currentBusinessId(this), selected_, [self, generation](const EODReportFetch& f) {
        // A later load replaced this one, or the screen is gone.
        if (!self || self->generation_ != generation) return;
        self->report_ = f.report;
        self->showing_ = f.ok() ? Showing::report : Showing::error;
        self->redraw();
    });
}

void EODReportView::reloadPreferences() {
    preferences_ = EODReportService::loadPreferences();
    redraw();
}

void EODReportView::openSettings() {
    QPointer<EODReportView> self(this);
    NavigationService::push(this, new EODReportSettingsView, [self](const QVariant& result) {
        if (self && result.isValid() && result.toBool()) self->reloadPreferences();
    });
}

void EODReportView::redraw() {
    if (body_) {
        body_->hide();
        body_->setParent(nullptr);
        body_->deleteLater();
    }
    scroll_ = nullptr;
    // The strip starts on the day of this redraw.
    selector_->setSelectedDate(selected_);
    switch (showing_) {
    case Showing::loading: {
        auto w = new QWidget(this);
        w->setObjectName(QStringLiteral("eodLoading"));
        auto c = new QVBoxLayout(w);
        c->addStretch(1);
        c->addWidget(new LoadingWidget(indigo(), w), 0, Qt::AlignCenter);
        c->addStretch(1);
        body_ = w;
        break;
    }
    case Showing::report:
        body_ = buildReportBody();
        break;
    case Showing::error:
        body_ = buildError();
        break;
    }
    bodyHolder_->addWidget(body_);
}

QWidget* EODReportView::buildError() {
    auto w = new QWidget(this);
    w->setObjectName(QStringLiteral("eodError"));
    auto c = new QVBoxLayout(w);
    c->setSpacing(10);
    c->addStretch(1);
    c->addWidget(look::iconLabel(icons::Glyph::ErrorOutline, grey(), 64, w), 0, Qt::AlignCenter);
    auto title = look::text(translation().networkError(), 13, 600, QColor(), w);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    c->addWidget(title);
    auto line = look::text(translation().pleaseCheckYourInternetConnectionAndTryAgain(), 11, 400, textGrey(), w);
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    c->addWidget(line);
    auto refresh = new QPushButton(icons::icon(icons::Glyph::Refresh, Qt::white, 18), translation().refresh(), w);
    refresh->setObjectName(QStringLiteral("eodErrorRefresh"));
    refresh->setCursor(Qt::PointingHandCursor);
    refresh->setStyleSheet(QStringLiteral("QPushButton { background:%1; color:white; border:none; border-radius:8px; padding:8px 18px; "
                                          "font-weight:600; }").arg(indigo().name()));
    connect(refresh, &QPushButton::clicked, this, &EODReportView::_loadReport);
    c->addWidget(refresh, 0, Qt::AlignCenter);
    c->addStretch(2);
    return w;
}

QWidget* EODReportView::buildBanner(QWidget* parent) {
    QPointer<EODReportView> self(this);
    auto banner = new TapFrame([self] {
        if (self) self->openSettings();
    }, parent);
    banner->setObjectName(QStringLiteral("customizeBanner"));
    banner->setStyleSheet(QStringLiteral("QFrame#customizeBanner { background:%1; border:1px solid %2; border-radius:12px; }")
                              .arg(look::css(look::withAlpha(indigo(), 0.08)), look::css(look::withAlpha(indigo(), 0.3))));
    auto h = new QHBoxLayout(banner);
    h->setContentsMargins(12, 10, 12, 10);
    h->setSpacing(10);
    h->addWidget(look::iconLabel(icons::Glyph::Settings, indigo(), 20, banner));
    auto texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(look::text(translation().customizeYourReport(), 11, 700, indigo(), banner));
    auto line = look::text(translation().chooseWhatAppearsInYourReport(), 10, 400, textGrey(), banner);
    line->setWordWrap(true);
    texts->addWidget(line);
    h->addLayout(texts, 1);
    h->addWidget(chevron(indigo(), banner));
    return banner;
}

QWidget* EODReportView::buildHeader(QWidget* parent) {
    auto card = new Card(parent);
    card->setObjectName(QStringLiteral("eodHeader"));
    card->setBorder(look::withAlpha(indigo(), 0.3));
    auto c = new QVBoxLayout(card);
    c->setContentsMargins(16, 14, 16, 14);
    c->setSpacing(4);
    c->addWidget(look::text(QStringLiteral("End of Day Report"), 15, 700, indigo(), card));
    c->addWidget(look::text(ReportExportService::businessNameOf(currentBusiness(this)), 12, 600, QColor(), card));
    auto row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(look::iconLabel(icons::Glyph::Clock, textGrey(), 14, card));
    auto day = look::text(dayLine(selected_, EODReportService::now()), 10, 400, textGrey(), card);
    day->setObjectName(QStringLiteral("eodDayLine"));
    row->addWidget(day, 1);
    c->addLayout(row);
    return card;
}

QWidget* EODReportView::buildReportBody() {
    const EODReportData& d = *report_;
    const EODReportPreferences& p = preferences_;
    const QString code = currencyCode(this);
    auto content = new QWidget;
    content->setObjectName(QStringLiteral("eodBody"));
    auto c = new QVBoxLayout(content);
    c->setContentsMargins(12, 10, 12, 20);
    c->setSpacing(10);
    c->addWidget(buildBanner(content));
    c->addWidget(buildHeader(content));
    if (p.showSummary) c->addWidget(new EODSummaryCard(d.summary, code, selected_, content));
    if (p.showMarginAnalysis && d.marginAnalysis && d.marginAnalysis->hasCostPriceData)
        c->addWidget(new EODMarginCard(*d.marginAnalysis, code, content));
    if (p.showTopStaff && !d.topStaff.isEmpty()) c->addWidget(new EODTopStaffCard(d.topStaff, code, content));
    if (p.showTopProducts && !d.topProducts.isEmpty()) c->addWidget(new EODTopProductsCard(d.topProducts, code, content));
    if (p.showExpenses) c->addWidget(new EODExpensesCard(d.expenses, p.topExpensesCount, code, content));
    if (p.showStockTransfers && (d.stockTransfers.incomingCount > 0 || d.stockTransfers.outgoingCount > 0))
        c->addWidget(new EODStockTransfersCard(d.stockTransfers, code, content));
    if (p.showPendingOrders && !d.pendingOrders.isEmpty()) c->addWidget(new EODPendingOrdersCard(d.pendingOrders, code, content));
    if (p.showCustomOrders && d.customOrders && d.customOrders->hasData())
        c->addWidget(new EODCustomOrdersCard(*d.customOrders, code, content));
    c->addStretch(1);
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("eodScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(content);
    QPointer<EODReportView> self(this);
    auto pull = new DesktopRefreshIndicator(scroll_, [self](std::function<void()> finished) {
        // The indicator closes at once; the body shows the loading state.
        finished();
        if (self) QMetaObject::invokeMethod(self, [self] { if (self) self->_loadReport(); }, Qt::QueuedConnection);
    }, indigo(), this);
    pull->setObjectName(QStringLiteral("eodPull"));
    return pull;
}

QStringList EODReportView::shownParts() const {
    QStringList out;
    if (!scroll_ || !scroll_->widget()) return out;
    auto* layout = scroll_->widget()->layout();
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget* w = layout->itemAt(i)->widget()) out << w->objectName();
    return out;
}

QString EODReportView::headerDayLine() const {
    auto l = findChild<QLabel*>(QStringLiteral("eodDayLine"));
    return l ? l->text() : QString();
}

QPushButton* EODReportView::errorRefreshButton() const { return findChild<QPushButton*>(QStringLiteral("eodErrorRefresh")); }

QWidget* EODReportView::banner() const { return findChild<QWidget*>(QStringLiteral("customizeBanner")); }

}  // namespace app
