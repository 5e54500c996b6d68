/*
 * Shows the hub's report cards and starts the flow behind each of them. The constructor lays out
 * only the back bar and an empty scroll area; showEvent() asks for admission the first time and
 * then has build() fill the area from the current business. A card's click runs one of the open
 * methods. Sales, payments and expenses first push a filter page and push the results only when a
 * filter comes back, while stock and customers open directly.
 */
#include "reports/ui/reports_dashboard_view.h"

#include "auth/ui/shared/auth_ui.h"
#include "business/business.h"
#include "business/business_type.h"
#include "business/entity_management.h"
#include "language/locale_controller.h"
#include "reports/ui/report_pages.h"
#include "reports/ui/sales_report_filter_bottom_sheet.h"
#include "reports/ui/sales_report_results_view.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "theming/app_theme.h"
#include "widgets/back_bar.h"
#include "widgets/shared_kit.h"
#include "widgets/elided_label.h"
#include "theming/icons.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace app {

namespace {

QPushButton* reportsHubCard(const QString& name, icons::Glyph glyph, QColor accent, const QString& title,
                            const QString& subtitle, QWidget* parent) {
    auto card = new QPushButton(parent);
    // The name serves twice: card() finds the button by it, and the style sheet below selects by
    // it, so the border and hover rules reach this button and not the labels inside.
    card->setObjectName(QStringLiteral("reportCard_") + name);
    card->setCursor(Qt::PointingHandCursor);
    card->setFlat(true);
    card->setStyleSheet(QStringLiteral("QPushButton#reportCard_%1 { background: palette(base); border: 1px solid rgba(0,0,0,30);"
                                       " border-radius: 12px; text-align: left; }"
                                       "QPushButton#reportCard_%1:hover { border-color: %2; }")
                            .arg(name, accent.name()));
    card->setMinimumHeight(78);
    auto row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(14);
    auto tile = new QLabel(card);
    tile->setFixedSize(48, 48);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(icons::pixmap(glyph, accent, 26));
    // An alpha of 38 out of 255 leaves about 15 percent of the accent behind the glyph, which is
    // itself drawn in the full colour.
    QColor tint = accent;
    tint.setAlpha(38);
    tile->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,%4); border-radius: 10px;")
                            .arg(tint.red()).arg(tint.green()).arg(tint.blue()).arg(tint.alpha()));
    // The labels let the mouse through, so a press anywhere on the card, its icon and texts
    // included, lands on the button.
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(tile);
    auto texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto head = new QLabel(title, card);
    head->setObjectName(QStringLiteral("reportCardTitle"));
    QFont bold = head->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 1);
    head->setFont(bold);
    auto sub = new QLabel(subtitle, card);
    sub->setWordWrap(true);
    sub->setStyleSheet(QStringLiteral("color: grey;"));
    for (QLabel* l : {head, sub}) l->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(head);
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    auto arrow = new QLabel(card);
    arrow->setPixmap(icons::pixmap(icons::Glyph::Chevron, QColor(0x9E9E9E), 18));
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(arrow);
    return card;
}

}  // namespace

ReportsDashboardView::ReportsDashboardView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("reportsDashboardView"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto backBar = topBar(translation().reports(), this);
    QFont bold = backBar->titleLabel()->font();
    bold.setBold(true);
    backBar->titleLabel()->setFont(bold);
    column->addWidget(backBar);
    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The host is made once and stays; build() replaces only its layout and children.
    cards_ = new QWidget(scroll);
    scroll->setWidget(cards_);
    column->addWidget(scroll, 1);
}

bool ReportsDashboardView::hideSalesReport(const QString& slug) {
    // An empty slug matches neither name, so a business without a known type keeps its sales card.
    return slug == QLatin1String("sports") || slug == QLatin1String("procurement");
}

QAbstractButton* ReportsDashboardView::card(const QString& name) const {
    // Null when no card of that name has been built, as before the first showing.
    return findChild<QAbstractButton*>(QStringLiteral("reportCard_") + name);
}

void ReportsDashboardView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The flag is set before the check, so admission is asked once in the page's life and not at
    // each showing. A refusal returns before any card is built.
    if (!admitted_) {
        admitted_ = true;
        if (!admitReportPage(this)) return;
    }
    build();  // drawn afresh from the current business each time it shows
}

void ReportsDashboardView::build() {
    // The old layout must go first, because Qt does not install a second layout on a widget that
    // still has one. On the first showing there is none, and deleting null does nothing.
    delete cards_->layout();
    // Deleting a layout leaves its widgets alive, so they are removed here. Direct children are
    // enough: each takes its own labels with it.
    for (QWidget* child : cards_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) child->deleteLater();
    auto column = new QVBoxLayout(cards_);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    const auto& t = translation();

    auto header = new QWidget(cards_);
    header->setObjectName(QStringLiteral("reportsHeader"));
    const QColor green = AppTheme::brandGreen();
    header->setStyleSheet(QStringLiteral("QWidget#reportsHeader { background: rgba(%1,%2,%3,25); border-radius: 12px; }")
                              .arg(green.red()).arg(green.green()).arg(green.blue()));
    auto headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 16, 16, 16);
    auto chart = new QLabel(header);
    chart->setPixmap(icons::pixmap(icons::Glyph::Chart, green, 36));
    headerRow->addWidget(chart);
    auto headerTexts = new QVBoxLayout;
    auto title = new QLabel(t.reportsAndAnalytics(), header);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() + 4);
    title->setFont(big);
    auto line = new QLabel(t.generateDetailedReportsForYourBusiness(), header);
    line->setWordWrap(true);
    headerTexts->addWidget(title);
    headerTexts->addWidget(line);
    headerRow->addLayout(headerTexts, 1);
    column->addWidget(header);

    EntityManagement* entities = entitiesOf(this);
    const auto business = entities ? entities->getCurrentBusiness() : nullptr;
    // The type and its slug may each be missing, so every step is tested before it is read; any
    // gap leaves the slug empty.
    const QString slug = business && business->mainBusinessType && business->mainBusinessType->slug
                             ? *business->mainBusinessType->slug
                             : QString();
    QPointer<ReportsDashboardView> self(this);
    // Cards appear in the order of the calls below. The open method is passed as a member pointer
    // and connected with this page as receiver, so the connection ends when either the card or the
    // page is destroyed.
    auto add = [&](const QString& name, icons::Glyph glyph, QRgb accent, const QString& title, const QString& sub,
                   void (ReportsDashboardView::*open)()) {
        auto card = reportsHubCard(name, glyph, QColor::fromRgb(accent), title, sub, cards_);
        connect(card, &QPushButton::clicked, this, open);
        column->addWidget(card);
    };
    if (!hideSalesReport(slug))
        add(QStringLiteral("sales"), icons::Glyph::Chart, 0xFF9800, t.salesReport(), t.viewDetailedSalesAnalytics(),
            &ReportsDashboardView::openSalesReport);
    add(QStringLiteral("payments"), icons::Glyph::Payments, 0x00BCD4, t.paymentsReport(), t.trackDepositsAndPayments(),
        &ReportsDashboardView::openPaymentsReport);
    add(QStringLiteral("stock"), icons::Glyph::Warehouse, 0x3F51B5, t.stockReport(), t.trackInventoryLevelsAndStockValue(),
        &ReportsDashboardView::openStockReport);
    add(QStringLiteral("expenses"), icons::Glyph::Wallet, 0xF44336, t.expensesReport(), t.trackAndAnalyzeExpenses(),
        &ReportsDashboardView::openExpensesReport);
    add(QStringLiteral("customers"), icons::Glyph::People, 0x2196F3, t.customersReport(), t.analyzeCustomerDataAndTrends(),
        &ReportsDashboardView::openCustomersReport);
    // Takes up the spare height, so that on a tall window the cards stay together at the top.
    column->addStretch(1);
}

void ReportsDashboardView::openSalesReport() {
    QPointer<ReportsDashboardView> self(this);
    // The two empty optionals are the customer's id and name: from the hub the filter covers no
    // particular customer.
    SalesReportFilterBottomSheet::show(this, std::nullopt, std::nullopt, [self](const std::optional<SalesReportFilter>& filter) {
        // The answer comes after the filter page has closed, when the hub itself may be gone; the
        // QPointer is then null. An empty filter means the user left without generating a report.
        if (!self || !filter) return;
        NavigationService::push(self, new SalesReportResultsView(*filter, std::nullopt));
    });
}

namespace {

// A report opened by name through its filter page: the results page only
// when the filter page closed with a filter and the hub is still shown.
void reportsHubFilterThenResults(ReportsDashboardView* hub, const char* filterPage, const char* resultsPage) {
    QPointer<ReportsDashboardView> self(hub);
    // Turned into a QString here so that the handler holds its own copy of the name until the
    // filter page closes.
    const QString results = QString::fromLatin1(resultsPage);
    NavigationService::push(hub, PageFactory::create(QString::fromLatin1(filterPage)), [self, results](const QVariant& filter) {
        // A page closed without a result gives an invalid QVariant. A valid one is passed on
        // unopened under the key "filter", so this function needs no knowledge of either report's
        // filter type.
        if (!self || !filter.isValid()) return;
        NavigationService::push(self, PageFactory::create(results, {{QStringLiteral("filter"), filter}}));
    });
}

}  // namespace

void ReportsDashboardView::openPaymentsReport() {
    reportsHubFilterThenResults(this, pages::kUserPaymentsReportFilterBottomSheet, pages::kUserPaymentsReportResultsView);
}

void ReportsDashboardView::openStockReport() {
    openReportPage(this, pages::kStockReportView);
}

void ReportsDashboardView::openExpensesReport() {
    reportsHubFilterThenResults(this, pages::kExpensesReportFilterBottomSheet, pages::kExpensesReportResultsView);
}

void ReportsDashboardView::openCustomersReport() {
    // There is no filter step here, so the page is pushed without arguments and without a result
    // handler.
    NavigationService::push(this, PageFactory::create(QString::fromLatin1(pages::kCustomersReportView)));
}

}  // namespace app
