/*
 * Fetches one day's figures and shows them on a page with three states: loading, report and error.
 * Picking a day, the refresh button and a pull on the page lead to _loadReport, which drops the
 * held report and lets the answer set the next state; redraw then swaps the whole body and
 * refreshes the bottom bar. A saved settings change skips the fetch and redraws what is held.
 * Export and print take their own share of the report, so a load started meanwhile cannot free the
 * figures they use. Callbacks reach the view through a QPointer, since they can arrive after it is
 * gone.
 */
#include "end_of_day_report/ui/eod_report_view.h"

#include "documents/report_figures.h"
#include "end_of_day_report/eod_report_pdf_service.h"
#include "end_of_day_report/eod_report_print_service.h"
#include "end_of_day_report/eod_report_service.h"
#include "end_of_day_report/ui/eod_report_settings_view.h"
#include "end_of_day_report/ui/shared/eod_ui_kit.h"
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
#include "services_and_utils/ui/my_app.h"
#include "reports/services/report_export_service.h"
#include "reports/ui/shared/report_access.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/loading_widget.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace app {

using namespace eodui;

namespace {

// A bar button whose icon and label give way to a small spinner and
// "processing" while its action runs.
QPushButton* eodActionButton(const char* name, const QString& label, icons::Glyph glyph, const QColor& fill, bool outlined,
                             QWidget* parent) {
    // The button's own text stays empty: icon, spinner and label are child widgets, found again by
    // object name in eodSetBusy. A name changed in one place alone breaks the switch silently, as
    // a child that is not found is skipped.
    auto b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(outlined ? 44 : 50);
    b->setProperty("label", label);
    b->setStyleSheet(outlined ? QStringLiteral("QPushButton { background: transparent; border: 1.5px solid %1; border-radius: 10px; }")
                                    .arg(fill.name())
                              : QStringLiteral("QPushButton { background: %1; border: none; border-radius: 10px; }"
                                               "QPushButton:disabled { background: %2; }")
                                    .arg(fill.name(), palette::css(palette::withAlpha(fill, 0.6))));
    const QColor ink = outlined ? fill : QColor(Qt::white);
    auto row = new QHBoxLayout(b);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);
    row->addStretch(1);
    auto icon = iconLabel(glyph, ink, 20, b);
    icon->setObjectName(QStringLiteral("buttonIcon"));
    row->addWidget(icon);
    auto spinner = new CircularSpinner(16, 2, ink, b);
    spinner->setObjectName(QStringLiteral("buttonSpinner"));
    spinner->hide();
    row->addWidget(spinner);
    auto text = styledText(label, 11, 700, ink, b);
    text->setObjectName(QStringLiteral("buttonLabel"));
    text->setWordWrap(false);
    // Clicks on the text and the icon pass through to the button beneath. The spinner needs no
    // such flag, as it shows only while the button is disabled.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(text);
    row->addStretch(1);
    return b;
}

// The parts are set from busy rather than toggled, so repeating a call with the same value is
// harmless; refreshBottomBar does that at each redraw. The idle label comes back from the "label"
// property, since the visible text is overwritten while the action runs.
void eodSetBusy(QPushButton* b, bool busy) {
    if (!b) return;
    b->setEnabled(!busy);
    if (auto icon = b->findChild<QWidget*>(QStringLiteral("buttonIcon"))) icon->setVisible(!busy);
    if (auto spinner = b->findChild<QWidget*>(QStringLiteral("buttonSpinner"))) spinner->setVisible(busy);
    if (auto text = b->findChild<QLabel*>(QStringLiteral("buttonLabel")))
        text->setText(busy ? translation().processing() : b->property("label").toString());
    if (b->layout()) b->layout()->activate();  // the new label is laid out before the next paint
}

}  // namespace

// Reads the child label, because the button's own text is empty. A null button, or one without
// that label, gives an empty string.
QString EODReportView::buttonText(const QPushButton* button) {
    auto text = button ? button->findChild<QLabel*>(QStringLiteral("buttonLabel")) : nullptr;
    return text ? text->text() : QString();
}

// On the same day the date comes from selected but the time from now. A different day, a later one
// included, gets the weekday form with a fixed ending: 4 March at 16:07 still reads 12:00 AM
// midnight.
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
    QPointer<EODReportView> self(this);
    auto tune = new QToolButton(this);
    tune->setObjectName(QStringLiteral("eodSettingsButton"));
    tune->setToolTip(translation().settings());
    tune->setIcon(icons::icon(icons::Glyph::Settings, indigo(), 22));
    tune->setAutoRaise(true);
    tune->setCursor(Qt::PointingHandCursor);
    connect(tune, &QToolButton::clicked, this, [self] {
        if (self) self->openSettings();
    });
    settingsButton_ = tune;
    BackBar::Options bar;
    bar.title = translation().endOfDayReport();
    bar.action = tune;
    column->addWidget(new BackBar(bar, this));
    selector_ = new EODDateSelector(selected_, [self](const QDateTime& d) {
        if (self) self->_onDateSelected(d);
    }, this);
    column->addWidget(selector_);
    bodyHolder_ = new QVBoxLayout;
    bodyHolder_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(bodyHolder_, 1);
    bottomBar_ = buildBottomBar();
    column->addWidget(bottomBar_);
    // Toasts stand above the bar's buttons.
    setProperty(kToastClearanceProperty, 130);
    // Must come after the widgets are built: _loadReport redraws at once, and redraw uses
    // selector_ and bodyHolder_ without a null check.
    _loadReport();
}

QWidget* EODReportView::buildBottomBar() {
    auto bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("eodBottomBar"));
    // The name selector keeps the background and top border on this frame. A plain QFrame rule
    // would also reach the labels inside, as QLabel is a QFrame.
    bar->setStyleSheet(QStringLiteral("QFrame#eodBottomBar { background: %1; border-top: 1px solid %2; }")
                           .arg(palette::css(palette().color(QPalette::Window)), palette::css(palette::withAlpha(grey(), 0.3))));
    auto c = new QVBoxLayout(bar);
    c->setContentsMargins(16, 10, 16, 12);
    c->setSpacing(8);
    auto row = new QHBoxLayout;
    row->setSpacing(12);
    exportButton_ = eodActionButton("eodExportPdf", QStringLiteral("Export PDF"), icons::Glyph::Document, QColor(0xD3, 0x2F, 0x2F), false, bar);
    printButton_ = eodActionButton("eodPrintUsb", QStringLiteral("Print USB"), icons::Glyph::Usb, indigo(), false, bar);
    row->addWidget(exportButton_, 1);
    row->addWidget(printButton_, 1);
    c->addLayout(row);
    otherReports_ = eodActionButton("eodOtherReports", QStringLiteral("Tap here to see other reports"), icons::Glyph::Report, indigo(),
                                    true, bar);
    c->addWidget(otherReports_);
    connect(exportButton_, &QPushButton::clicked, this, &EODReportView::_exportPdf);
    connect(printButton_, &QPushButton::clicked, this, &EODReportView::_printReport);
    connect(otherReports_, &QPushButton::clicked, this, &EODReportView::openOtherReports);
    bar->hide();
    return bar;
}

// Derives the bar from showing_, report_ and the two busy flags, so a change to one of them shows
// only after this call. An export that outlasts a change of day is still drawn as busy when the
// bar returns with the new report.
void EODReportView::refreshBottomBar() {
    if (!bottomBar_) return;
    bottomBar_->setVisible(showing_ == Showing::report && report_);
    eodSetBusy(exportButton_, exporting_);
    eodSetBusy(printButton_, printing_);
}

// Business, preferences and logo are gathered at the press, so a settings change during the wait
// does not alter the file. held shares ownership of the report: _loadReport may reset report_
// before the timer fires, and the export still works on the figures that were on screen.
void EODReportView::_exportPdf() {
    if (exporting_ || !report_) return;
    exporting_ = true;
    refreshBottomBar();
    EODReportPdfService::Input in;
    in.business = EODReportBusiness::of(currentBusiness(this).get());
    in.preferences = preferences_;
    in.logo = EODReportPdfService::loadLogo();
    std::shared_ptr<const EODReportData> held = report_;
    QPointer<EODReportView> self(this);
    // A turn of the event loop first, so the spinner shows; no context
    // object, so a closed screen does not stop the file.
    QTimer::singleShot(0, [self, held, in]() mutable {
        // in.data is a plain pointer into held, which the lambda keeps alive until the export
        // returns. Both fields are filled here, because whether the screen is still open is known
        // only when the timer fires.
        in.data = held.get();
        in.tellWhere = self && self->stillOpen();
        bool ok = false;
        try {
            ok = EODReportPdfService::instance().exportToPdf(in);
        } catch (const std::exception& e) {
            qDebug().noquote() << QStringLiteral("Error exporting EOD PDF: ") + QString::fromUtf8(e.what());
        }
        if (!self) return;
        if (!self->stillOpen()) {  // closed meanwhile: no toast
            self->exporting_ = false;
            return;
        }
        if (ok) CommunicationServices::showSuccessToast(translation().success());
        else CommunicationServices::showErrorToast(translation().errorExportingReport());
        self->exporting_ = false;
        self->refreshBottomBar();
    });
}

void EODReportView::_printReport() {
    if (printing_ || !report_) return;
    printing_ = true;
    refreshBottomBar();
    std::shared_ptr<const EODReportData> held = report_;
    QPointer<EODReportView> self(this);
    // The callback captures held so that the report lives as long as the service keeps the
    // callback, even if a new load resets report_. Its bool is ignored: success and failure alike
    // just end the busy state.
    auto finished = [self, held](bool) {
        if (!self) return;
        self->printing_ = false;
        self->refreshBottomBar();
    };
    try {
        EODReportPrintService::instance().printEODReport(this, EODReportBusiness::of(currentBusiness(this).get()), *held, preferences_, finished);
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("USB print error: ") + QString::fromUtf8(e.what());
        CommunicationServices::showErrorToast(translation().printingFailed());
        // Without this call a throw would leave printing_ true, and later presses would return at
        // the first check.
        finished(false);
    }
}

// A page covered by another can be hidden and yet open, so its route on the stack decides.
// Visibility counts only when the view has no stack.
bool EODReportView::stillOpen() const {
    const PageStack* stack = NavigationService::stackOf(this);
    return stack ? stack->routeOf(this) != nullptr : isVisible();
}

void EODReportView::openOtherReports() { openReportPage(this, pages::kReportsDashboardView); }

void EODReportView::_onDateSelected(const QDateTime& date) {
    selected_ = date;
    selector_->setSelectedDate(date);
    _loadReport();
}

void EODReportView::_loadReport() {
    // Each load takes a new number, and its answer is used only while that number is current. Two
    // quick picks after the first load take 2 and 3; if the answer to 2 arrives last, it meets
    // generation_ 3 and is dropped.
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

// No fetch is needed: the preferences are not part of the fetch call, they choose what is drawn
// from the report already held.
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
    // The old body may hold the button whose click led here, such as Refresh on the error page, so
    // it is deleted later and not during its own signal. Detaching it first takes it out of the
    // layout and out of reach of findChild, so lookups by name find the parts of the new body.
    if (body_) {
        body_->hide();
        body_->setParent(nullptr);
        body_->deleteLater();
    }
    // The scroll area goes with the old body, so the pointer must not outlive it. Only
    // buildReportBody sets it again, which leaves it null while loading and on error.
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
    refreshBottomBar();
}

// Stands for each fetch whose answer is not ok, with one text whatever the cause. Stretch 1 above
// and 2 below sets the block higher than centre: of 300 spare pixels, about 100 lie above it and
// 200 below.
QWidget* EODReportView::buildError() {
    auto w = new QWidget(this);
    w->setObjectName(QStringLiteral("eodError"));
    auto c = new QVBoxLayout(w);
    c->setSpacing(10);
    c->addStretch(1);
    c->addWidget(iconLabel(icons::Glyph::ErrorOutline, grey(), 64, w), 0, Qt::AlignCenter);
    auto title = styledText(translation().networkError(), 13, 600, QColor(), w);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    c->addWidget(title);
    auto line = styledText(translation().pleaseCheckYourInternetConnectionAndTryAgain(), 11, 400, textGrey(), w);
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

// Belongs to the report body, so it is rebuilt with it and absent while loading and on error;
// there the button in the top bar is the way to the settings.
QWidget* EODReportView::buildBanner(QWidget* parent) {
    QPointer<EODReportView> self(this);
    auto banner = new TapFrame([self] {
        if (self) self->openSettings();
    }, parent);
    banner->setObjectName(QStringLiteral("customizeBanner"));
    banner->setStyleSheet(QStringLiteral("QFrame#customizeBanner { background:%1; border:1px solid %2; border-radius:12px; }")
                              .arg(palette::css(palette::withAlpha(indigo(), 0.08)), palette::css(palette::withAlpha(indigo(), 0.3))));
    auto h = new QHBoxLayout(banner);
    h->setContentsMargins(12, 10, 12, 10);
    h->setSpacing(10);
    h->addWidget(iconLabel(icons::Glyph::Settings, indigo(), 20, banner));
    auto texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(styledText(translation().customizeYourReport(), 11, 700, indigo(), banner));
    auto line = styledText(translation().chooseWhatAppearsInYourReport(), 10, 400, textGrey(), banner);
    line->setWordWrap(true);
    texts->addWidget(line);
    h->addLayout(texts, 1);
    h->addWidget(chevron(indigo(), banner));
    return banner;
}

QWidget* EODReportView::buildHeader(QWidget* parent) {
    auto card = new Card(parent);
    card->setObjectName(QStringLiteral("eodHeader"));
    card->setBorder(palette::withAlpha(indigo(), 0.3));
    auto c = new QVBoxLayout(card);
    c->setContentsMargins(16, 14, 16, 14);
    c->setSpacing(4);
    c->addWidget(styledText(QStringLiteral("End of Day Report"), 15, 700, indigo(), card));
    c->addWidget(styledText(ReportExportService::businessNameOf(currentBusiness(this).get()), 12, 600, QColor(), card));
    auto row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(iconLabel(icons::Glyph::Clock, textGrey(), 14, card));
    // The time is read once per redraw, so today's line does not tick on while the page stays
    // open.
    auto day = styledText(dayLine(selected_, EODReportService::now()), 10, 400, textGrey(), card);
    day->setObjectName(QStringLiteral("eodDayLine"));
    row->addWidget(day, 1);
    c->addLayout(row);
    return card;
}

// report_ must be set, as it is dereferenced unchecked; redraw calls this in the report state
// alone. The cards stand in the order they are added here, and shownParts reads that order back.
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
    // The summary and expenses cards depend on their switch alone, so a day without figures still
    // shows them. The other sections need data as well.
    if (p.showSummary) c->addWidget(new EODSummaryCard(d.summary, code, selected_, content));
    if (p.showMarginAnalysis && d.marginAnalysis && d.marginAnalysis->hasCostPriceData)
        c->addWidget(new EODMarginCard(*d.marginAnalysis, code, content));
    if (p.showTopStaff && !d.topStaff.isEmpty()) c->addWidget(new EODTopStaffCard(d.topStaff, code, content));
    if (p.showTopProducts && !d.topProducts.isEmpty()) c->addWidget(new EODTopProductsCard(d.topProducts, code, content));
    if (p.showExpenses) c->addWidget(new EODExpensesCard(d.expenses, p.topExpensesCount, code, content));
    // One direction is enough: 0 incoming and 2 outgoing show the card, 0 and 0 leave it out.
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
    // content was made without a parent; from here the scroll area owns it and deletes it. Qt
    // wants its layout set before this call.
    scroll_->setWidget(content);
    QPointer<EODReportView> self(this);
    auto pull = new DesktopRefreshIndicator(scroll_, [self](std::function<void()> finished) {
        // The indicator closes at once; the body shows the loading state.
        finished();
        // Queued because the redraw in _loadReport takes away this very indicator, so its callback
        // has to return first. With self as context, Qt drops the waiting call if the view is
        // destroyed before it runs.
        if (self) QMetaObject::invokeMethod(self, [self] { if (self) self->_loadReport(); }, Qt::QueuedConnection);
    }, indigo(), this);
    pull->setObjectName(QStringLiteral("eodPull"));
    return pull;
}

// Empty while loading and on error, when scroll_ is null. The stretch at the end is a layout item
// without a widget, so it adds no name.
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

// Null unless the error body is up. A redraw replaces that body, so ask again instead of keeping
// the pointer.
QPushButton* EODReportView::errorRefreshButton() const { return findChild<QPushButton*>(QStringLiteral("eodErrorRefresh")); }

QWidget* EODReportView::banner() const { return findChild<QWidget*>(QStringLiteral("customizeBanner")); }

}  // namespace app
