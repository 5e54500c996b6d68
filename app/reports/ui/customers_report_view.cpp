/*
 * Shows a business's customers report in tabs, lets the reader search it and open a customer, and
 * exports it as a PDF. The constructor builds four stacked pages, and show() picks one of them.
 * The first showEvent asks for admission and then calls loadReport, which the refresh and retry
 * buttons run too; its answer fills report_, from which buildTabs makes the tabs. The tabs, the
 * search and the export all read report_, so buildTabs must run only once it is set. generation_
 * ties an answer to the load that asked for it, and supportsEntityWallets decides whether balances
 * appear.
 */
#include "reports/ui/customers_report_view.h"
#include "widgets/shared_kit.h"

#include "auth/ui/shared/auth_ui.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "documents/report_figures.h"
#include "language/locale_controller.h"
#include "reports/customers_report_export_service.h"
#include "reports/services/report_document_frame.h"
#include "reports/ui/report_pages.h"
#include "reports/ui/report_state_pages.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/ui_services.h"
#include "widgets/avatar.h"
#include "widgets/elided_label.h"
#include "theming/icons.h"
#include "widgets/screen_context.h"
#include "widgets/clear_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace app {

namespace {

// The literals hold no alpha byte. QColor's constructor from a QRgb ignores alpha and makes the
// colour opaque; going through fromRgba instead would make them fully transparent.
const QColor kBlue(0x2196F3), kGreen(0x4CAF50), kRed(0xF44336), kOrange(0xFF9800), kGrey(0x9E9E9E);

// Alpha runs from 0 to 255, so the 28 used for the overview cards is a tint of about 11 percent.
// With kBlue that gives rgba(33,150,243,28).
QString rgba(const QColor& c, int alpha) { return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha); }

// grow is added to the default point size: 6 enlarges the text, -1 shrinks it and 0 leaves it
// alone. Being a difference and not a size, it lets the label follow the application's font.
QLabel* label(const QString& text, QWidget* parent, bool bold = false, int grow = 0, const QString& style = {}) {
    auto l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(bold);
    if (grow) f.setPointSizeF(f.pointSizeF() + grow);
    l->setFont(f);
    if (!style.isEmpty()) l->setStyleSheet(style);
    return l;
}

// The sheet is tied to the object name, so border and background stay on the box and do not spread
// to the labels inside it. The name therefore has to work as a style sheet id, without spaces, and
// a box that is renamed later loses its frame. WA_StyledBackground makes a plain QWidget paint
// what the sheet describes.
QWidget* box(QWidget* parent, const QString& name, const QString& background, const QString& border = QStringLiteral("rgba(0,0,0,25)")) {
    auto w = new QWidget(parent);
    w->setObjectName(name);
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }").arg(name, background, border));
    return w;
}

// A row that runs its action on a click anywhere in it.
using TapRow = TapTarget<QWidget>;

// The scroll area takes ownership of inner, which callers may create without a parent. Because the
// widget is resizable, inner follows the width of the viewport.
QScrollArea* scrolled(QWidget* inner, QWidget* parent) {
    auto scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(inner);
    return scroll;
}

// Only a missing name becomes Unknown; a name that is present but empty is returned as it is.
QString nameOf(const CustomerReportData& c) { return c.name.value_or(QStringLiteral("Unknown")); }

// The customer's picture over what the label shows, once it has loaded; a
// picture that cannot be had leaves the label as it is.
void showPictureWhenLoaded(QLabel* label, const QString& link, int diameter) {
    // Turns true only after the picture has been set, so it tells a label that still shows its
    // fallback from one that shows the picture.
    label->setProperty("avatarLoaded", false);
    // The tabs may be rebuilt while the fetch runs, which deletes the label. The guarded pointer
    // is then null and the answer is dropped instead of being written to a destroyed widget.
    QPointer<QLabel> target(label);
    UIServices::getImageProvider(ImageValue(link)).fetch(label, [target, diameter](const QPixmap& picture) {
        if (!target || picture.isNull()) return;
        target->setText(QString());
        target->setPixmap(circleAvatar(picture, {}, diameter));
        target->setProperty("avatarLoaded", true);
    });
}

}  // namespace

// Builds the four pages once and keeps them in the stack; a load only makes the contents of the
// tabs anew. No data is asked for here, as that waits for the first showEvent.
CustomersReportView::CustomersReportView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("customersReportView"));
    setAutoFillBackground(true);
    const auto& t = translation();
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto host = new QWidget(this);
    pages_ = new QStackedLayout(host);
    column->addWidget(host, 1);

    loadingPage_ = new QWidget(host);
    addReportSpinner(titledReportPage(loadingPage_, t.customersReport()), loadingPage_);

    // Makes the upper part that the error and no-data pages share: title, icon and headline. The
    // column is returned so that each page can append its own text, retry button and closing
    // stretch.
    const auto statePage = [&](QWidget* page, icons::Glyph glyph, const QColor& color, const QString& head, const char* retryName) {
        auto c = titledReportPage(page, t.customersReport());
        c->addStretch(1);
        auto icon = new QLabel(page);
        icon->setPixmap(icons::pixmap(glyph, color, 64));
        c->addWidget(icon, 0, Qt::AlignHCenter);
        c->addWidget(label(head, page, false, 2), 0, Qt::AlignHCenter);
        return c;
    };
    errorPage_ = new QWidget(host);
    {
        auto c = statePage(errorPage_, icons::Glyph::ErrorOutline, kRed, t.errorLoadingData(), "retryReport");
        errorLabel_ = label(QString(), errorPage_, false, 0, QStringLiteral("color: grey;"));
        errorLabel_->setObjectName(QStringLiteral("errorText"));
        errorLabel_->setAlignment(Qt::AlignCenter);
        errorLabel_->setWordWrap(true);
        c->addWidget(errorLabel_);
        auto retry = reportRetryButton(t.retry(), QStringLiteral("retryReport"), errorPage_);
        connect(retry, &QPushButton::clicked, this, &CustomersReportView::loadReport);
        c->addWidget(retry, 0, Qt::AlignHCenter);
        // Together with the stretch of 1 that statePage put above the icon, this leaves a third of
        // the spare height above the block and two thirds below it.
        c->addStretch(2);
    }
    noDataPage_ = new QWidget(host);
    {
        auto c = statePage(noDataPage_, icons::Glyph::People, kGrey, t.noDataAvailable(), "retryNoData");
        auto retry = reportRetryButton(t.retry(), QStringLiteral("retryNoData"), noDataPage_);
        connect(retry, &QPushButton::clicked, this, &CustomersReportView::loadReport);
        c->addWidget(retry, 0, Qt::AlignHCenter);
        c->addStretch(2);
    }
    reportPage_ = new QWidget(host);
    {
        auto refresh = reportRefreshButton(reportPage_);
        refresh->setToolTip(t.refresh());
        connect(refresh, &QToolButton::clicked, this, &CustomersReportView::loadReport);
        auto c = titledReportPage(reportPage_, t.customersReport(), refresh);
        tabs_ = new QTabWidget(reportPage_);
        tabs_->setObjectName(QStringLiteral("reportTabs"));
        tabs_->setUsesScrollButtons(true);
        c->addWidget(tabs_, 1);
    }
    // The order in the stack carries no meaning, since show() selects a page by its pointer and
    // not by index.
    for (QWidget* p : {loadingPage_, errorPage_, noDataPage_, reportPage_}) pages_->addWidget(p);

    exportBar_ = new QWidget(this);
    exportBar_->setObjectName(QStringLiteral("exportBar"));
    auto bar = reportExportRow(exportBar_);
    exportButton_ = new QPushButton(icons::icon(icons::Glyph::Document, kRed, 20), t.exportToPdf(), exportBar_);
    exportButton_->setObjectName(QStringLiteral("exportPdf"));
    exportButton_->setMinimumHeight(48);
    exportButton_->setStyleSheet(QStringLiteral("QPushButton { background: palette(base); color: #F44336; border: 1.5px solid #F44336;"
                                                " border-radius: 10px; font-weight: bold; } QPushButton:disabled { color: #9E9E9E;"
                                                " border-color: #BDBDBD; }"));
    connect(exportButton_, &QPushButton::clicked, this, &CustomersReportView::exportToPdf);
    bar->addWidget(exportButton_, 1);
    // The bar belongs to the outer column and not to a stacked page, so it can stay in place while
    // the pages above it change.
    column->addWidget(exportBar_);
    exportBar_->hide();
    // Comes last because show() uses the stacked pages and the export bar, which must all exist by
    // then.
    show(Showing::loading);
}

void CustomersReportView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (admitted_) return;
    // Set before the check, so the check runs once in the life of the page. Hiding and showing the
    // page again, or a show event that arrives while the check is still running, neither asks
    // again nor starts another load.
    admitted_ = true;
    if (admitReportPage(this)) loadReport();
}

// Answers false when there is no entity management, no current business or no value for the
// option, so balances appear only where the business has turned them on. The answer is read at
// each call and is not stored with the report.
bool CustomersReportView::supportsEntityWallets() const {
    EntityManagement* entities = entitiesOf(this);
    const auto business = entities ? entities->getCurrentBusiness() : nullptr;
    return business && business->enableEntityWallets.value_or(false);
}

// The order is relied on elsewhere: buildTabs takes the titles by position, and the overview's
// button jumps to index 3. The wallet tab comes last, so its absence does not shift the other
// three.
QStringList CustomersReportView::tabTitles() const {
    QStringList titles{QStringLiteral("Overview"), QStringLiteral("All Customers"), QStringLiteral("Inactive")};
    if (supportsEntityWallets()) titles << QStringLiteral("Negative Balances");
    return titles;
}

QString CustomersReportView::currency() const { return reportCurrency(this); }

// A state other than loading, error and noData falls through to the report page, so a new state
// needs a branch of its own here.
void CustomersReportView::show(Showing what) {
    showing_ = what;
    QWidget* page = what == Showing::loading  ? loadingPage_
                    : what == Showing::error  ? errorPage_
                    : what == Showing::noData ? noDataPage_
                                              : reportPage_;
    pages_->setCurrentWidget(page);
    // The export bar stays under whatever shows while a report is held.
    exportBar_->setVisible(report_.has_value());
}

// An answer has three outcomes, a failure, no report or a report, and each ends in show(). The
// held report is not cleared at the start, so it can still be exported while the next one loads.
void CustomersReportView::loadReport() {
    // Each load takes the next number, and its answer counts only while that number is the latest.
    // If load 1 is still running when refresh starts load 2, generation_ is 2, so the answer
    // carrying 1 is dropped and cannot overwrite the newer one, even if it arrives last.
    const int generation = ++generation_;
    error_.clear();
    show(Showing::loading);
    EntityManagement* entities = entitiesOf(this);
    // The answer may come after the page has been deleted, and the pointer is then null. It has to
    // be tested before generation_, which is read through it.
    QPointer<CustomersReportView> self(this);
    CustomersReportService::fetchCustomersReport(this, entities ? entities->getCurrentBusinessID() : std::nullopt,
                                                 [self, generation](const CustomersReportFetch& r) {
        if (!self || generation != self->generation_) return;  // a later load answers
        if (r.failed) {
            // The held report stays; the failure is shown as one.
            self->error_ = r.error;
            self->errorLabel_->setText(r.error);
            self->show(Showing::error);
            return;
        }
        // An answer without a report also replaces what was held. Unlike after a failure, the old
        // figures are then gone and show() hides the export bar.
        self->report_ = r.result;
        if (!self->report_) {
            self->show(Showing::noData);
            return;
        }
        // The tabs are replaced before the page is switched, so the report page does not come up
        // with the figures of the previous load.
        self->buildTabs();
        self->show(Showing::report);
    });
}

// Throws away the tabs of the previous load and builds them again from report_, which must hold a
// report by now.
void CustomersReportView::buildTabs() {
    // removeTab only detaches a page and does not delete it, so each one is released here. Taking
    // index 0 every time works because the remaining tabs move down by one.
    while (tabs_->count() > 0) {
        QWidget* w = tabs_->widget(0);
        tabs_->removeTab(0);
        w->deleteLater();
    }
    // The old field belongs to a tab that is now due for deletion; buildAllCustomers sets the
    // pointer to the new one.
    search_ = nullptr;
    const QStringList titles = tabTitles();
    tabs_->addTab(buildOverview(), titles[0]);
    tabs_->addTab(buildAllCustomers(), titles[1]);

    const auto& r = *report_;
    // Read in the same call as the titles, so titles[3] exists whenever the wallet branch below
    // runs.
    const bool wallets = supportsEntityWallets();
    auto inactive = new QWidget;
    {
        auto c = new QVBoxLayout(inactive);
        c->setContentsMargins(12, 10, 12, 10);
        auto banner = box(inactive, QStringLiteral("inactiveBanner"), rgba(kOrange, 30));
        auto row = new QHBoxLayout(banner);
        auto clock = new QLabel(banner);
        clock->setPixmap(icons::pixmap(icons::Glyph::Clock, kOrange, 22));
        row->addWidget(clock);
        auto text = label(QStringLiteral("Customers who haven't placed any orders in the past 30 days"), banner);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        c->addWidget(banner);
        c->addWidget(label(QString::number(r.inactiveCount) + QStringLiteral(" inactive customers"), inactive, true));
        if (r.inactiveCustomers.isEmpty()) {
            c->addStretch(1);
            auto icon = new QLabel(inactive);
            icon->setPixmap(icons::pixmap(icons::Glyph::Star, kGreen, 56));
            c->addWidget(icon, 0, Qt::AlignHCenter);
            c->addWidget(label(QStringLiteral("Great! All customers are active"), inactive), 0, Qt::AlignHCenter);
            c->addStretch(2);
        } else {
            // The first flag turns the order line of each tile orange to mark inactivity; the
            // second one, for the red border, stays off.
            c->addWidget(scrolled(buildCustomerList(r.inactiveCustomers, true, false, nullptr), inactive), 1);
        }
    }
    tabs_->addTab(inactive, titles[2]);

    if (wallets) {
        auto negative = new QWidget;
        auto c = new QVBoxLayout(negative);
        c->setContentsMargins(12, 10, 12, 10);
        double owed = 0;
        // Adds the amounts without their sign, so balances of -50 and -20 read as 70 owed.
        for (const auto& n : r.negativeBalances) owed += std::abs(n->walletBalance);
        auto banner = box(negative, QStringLiteral("owedBanner"), rgba(kRed, 30));
        auto v = new QVBoxLayout(banner);
        v->addWidget(label(QStringLiteral("Total Owed to You"), banner, false, 0, QStringLiteral("color: #C62828;")));
        auto total = label(ReportFigures::money(owed, currency()), banner, true, 6, QStringLiteral("color: #C62828;"));
        total->setObjectName(QStringLiteral("totalOwed"));
        v->addWidget(total);
        c->addWidget(banner);
        c->addWidget(label(QString::number(r.negativeBalances.size()) + QStringLiteral(" customers with negative balances"), negative, true));
        if (r.negativeBalances.isEmpty()) {
            c->addStretch(1);
            auto icon = new QLabel(negative);
            icon->setPixmap(icons::pixmap(icons::Glyph::SuccessCircle, kGreen, 56));
            c->addWidget(icon, 0, Qt::AlignHCenter);
            c->addWidget(label(QStringLiteral("No customers with negative balances"), negative), 0, Qt::AlignHCenter);
            c->addStretch(2);
        } else {
            c->addWidget(scrolled(buildCustomerList(r.negativeBalances, false, true, nullptr), negative), 1);
        }
        tabs_->addTab(negative, titles[3]);
    }
    // Each load ends on the overview, whichever tab was open before.
    tabs_->setCurrentIndex(0);
}

// The returned widget has no parent until buildTabs adds it to the tab widget. The labels take
// copies of the figures and the rows take copies of the ids, so nothing built here refers into
// report_, which the next load replaces.
QWidget* CustomersReportView::buildOverview() {
    const auto& r = *report_;
    const bool wallets = supportsEntityWallets();
    const QString cur = currency();
    auto inner = new QWidget;
    inner->setObjectName(QStringLiteral("customersOverview"));
    auto c = new QVBoxLayout(inner);
    c->setContentsMargins(12, 12, 12, 12);
    c->setSpacing(12);

    // Adds one figure card to the given row; the equal stretch gives the cards of a row the same
    // share of the width. The value label is named the same in every card, so a lookup has to
    // start from the card's own name.
    const auto card = [&](QHBoxLayout* row, const char* name, icons::Glyph glyph, const QColor& color, const QString& title,
                          const QString& value, const QString& subtitle) {
        auto w = box(inner, QLatin1String(name), rgba(color, 28));
        auto v = new QVBoxLayout(w);
        v->setContentsMargins(12, 10, 12, 10);
        auto head = new QHBoxLayout;
        auto icon = new QLabel(w);
        icon->setPixmap(icons::pixmap(glyph, color, 18));
        head->addWidget(icon);
        auto t = new ElidedLabel(title, 1, w);
        head->addWidget(t, 1);
        v->addLayout(head);
        auto val = label(value, w, true, 5, QStringLiteral("color: %1;").arg(color.name()));
        val->setObjectName(QStringLiteral("value"));
        v->addWidget(val);
        v->addWidget(label(subtitle, w, false, -1, QStringLiteral("color: grey;")));
        row->addWidget(w, 1);
    };
    const QString inactiveSub = QStringLiteral("no recent orders");
    auto first = new QHBoxLayout;
    card(first, "totalCustomersCard", icons::Glyph::People, kBlue, translation().totalCustomers(), QString::number(r.totalCustomers),
         QStringLiteral("registered"));
    // Each row holds two cards. With wallets the balance stands beside the customer total and the
    // inactive count moves to a second row next to the negative count; without them the inactive
    // count takes the free place in the first row.
    if (wallets) {
        card(first, "totalBalanceCard", icons::Glyph::Wallet, r.totalWalletBalance >= 0 ? kGreen : kRed, QStringLiteral("Total Balance"),
             ReportFigures::money(r.totalWalletBalance), cur);
    } else {
        card(first, "inactiveCard", icons::Glyph::Clock, kOrange, QStringLiteral("Inactive (30 days)"), QString::number(r.inactiveCount), inactiveSub);
    }
    c->addLayout(first);
    if (wallets) {
        auto second = new QHBoxLayout;
        card(second, "negativeCard", icons::Glyph::Warning, kRed, QStringLiteral("Negative Balances"), QString::number(r.negativeBalanceCount),
             QStringLiteral("customers owe you"));
        card(second, "inactiveCard", icons::Glyph::Clock, kOrange, QStringLiteral("Inactive (30 days)"), QString::number(r.inactiveCount),
             inactiveSub);
        c->addLayout(second);
    }

    // Insights: balances only with wallets, loyalty whenever there is a winner.
    const bool balances = wallets && (r.highestBalance || r.lowestBalance);
    // The box is made only when at least one insight will go into it, so its heading never stands
    // alone.
    if (balances || r.mostLoyal) {
        auto insights = box(inner, QStringLiteral("insightsCard"), QStringLiteral("palette(base)"));
        auto v = new QVBoxLayout(insights);
        v->setContentsMargins(14, 12, 14, 12);
        v->addWidget(label(translation().performanceInsights(), insights, true, 1));
        bool any = false;
        const auto insight = [&](const char* name, icons::Glyph glyph, const QColor& color, const QString& title, const CustomerRecord& who,
                                 const QString& value) {
            // The divider goes in front of each insight except the first, so it lies between two
            // rows whichever of the three are present.
            if (any) {
                auto line = new QFrame(insights);
                line->setFrameShape(QFrame::HLine);
                line->setStyleSheet(QStringLiteral("color: rgba(0,0,0,30);"));
                v->addWidget(line);
            }
            any = true;
            // The id is copied into the row's action because the tap comes after this call has
            // returned, and perhaps after a reload has replaced the record.
            const auto uid = who->userId;
            QPointer<CustomersReportView> self(this);
            auto row = new TapRow([self, uid] { if (self) self->navigateToCustomerDetails(uid); }, insights);
            row->setObjectName(QLatin1String(name));
            auto h = new QHBoxLayout(row);
            h->setContentsMargins(0, 4, 0, 4);
            auto icon = new QLabel(row);
            icon->setPixmap(icons::pixmap(glyph, color, 22));
            h->addWidget(icon);
            auto texts = new QVBoxLayout;
            texts->setSpacing(0);
            texts->addWidget(label(title, row, false, -1, QStringLiteral("color: grey;")));
            texts->addWidget(label(nameOf(*who), row, true));
            h->addLayout(texts, 1);
            h->addWidget(label(value, row, true, 0, QStringLiteral("color: %1;").arg(color.name())));
            auto chevron = new QLabel(row);
            chevron->setPixmap(icons::pixmap(icons::Glyph::Chevron, kGrey, 16));
            h->addWidget(chevron);
            v->addWidget(row);
        };
        // Wallets are tested again because a loyalty winner alone is enough to open the box.
        // Without this test a balance held in the result would also show for a business that has
        // wallets turned off.
        if (wallets && r.highestBalance)
            insight("highestBalance", icons::Glyph::ArrowUp, kGreen, QStringLiteral("Highest Wallet Balance"), r.highestBalance,
                    ReportFigures::money(r.highestBalance->walletBalance, cur));
        if (wallets && r.lowestBalance)
            insight("lowestBalance", icons::Glyph::ArrowDown, kRed, QStringLiteral("Lowest Wallet Balance"), r.lowestBalance,
                    ReportFigures::money(r.lowestBalance->walletBalance, cur));
        if (r.mostLoyal)
            insight("mostLoyal", icons::Glyph::Star, kBlue, QStringLiteral("Most Loyal Customer"), r.mostLoyal,
                    QString::number(r.mostLoyal->orderCount) + QStringLiteral(" orders placed"));
        c->addWidget(insights);
    }

    if (wallets && !r.negativeBalances.isEmpty()) {
        auto section = box(inner, QStringLiteral("negativeSection"), rgba(kRed, 22));
        auto v = new QVBoxLayout(section);
        v->setContentsMargins(14, 12, 14, 12);
        auto heading = label(QStringLiteral("Customers with Negative Balances (%1)").arg(r.negativeBalances.size()), section, true, 1,
                             QStringLiteral("color: #C62828;"));
        heading->setObjectName(QStringLiteral("negativeHeading"));
        v->addWidget(heading);
        // Shows the first five in the order of the list. Six customers give five rows and a button
        // for all 6 below them; five give five rows and no button.
        for (int i = 0; i < r.negativeBalances.size() && i < 5; ++i) {
            const CustomerReportData& n = *r.negativeBalances[i];
            const auto uid = n.userId;
            QPointer<CustomersReportView> self(this);
            auto row = new TapRow([self, uid] { if (self) self->navigateToCustomerDetails(uid); }, section);
            row->setObjectName(QStringLiteral("negativeRow"));
            auto h = new QHBoxLayout(row);
            h->setContentsMargins(0, 3, 0, 3);
            auto icon = new QLabel(row);
            icon->setObjectName(QStringLiteral("avatar"));
            icon->setFixedSize(28, 28);
            icon->setAlignment(Qt::AlignCenter);
            // Stands in until a picture arrives, and stays for a customer who has no link or whose
            // picture cannot be loaded.
            icon->setPixmap(icons::pixmap(icons::Glyph::Person, kGrey, 22));
            if (n.profilePic) showPictureWhenLoaded(icon, *n.profilePic, 28);
            h->addWidget(icon);
            auto texts = new QVBoxLayout;
            texts->setSpacing(0);
            texts->addWidget(label(nameOf(n), row, true));
            texts->addWidget(label(n.phoneNumber.value_or(QString()), row, false, -1, QStringLiteral("color: grey;")));
            h->addLayout(texts, 1);
            h->addWidget(label(ReportFigures::money(n.walletBalance, cur), row, true, 0, QStringLiteral("color: #B71C1C;")));
            v->addWidget(row);
        }
        if (r.negativeBalances.size() > 5) {
            auto all = new QPushButton(QStringLiteral("View all %1 customers").arg(r.negativeBalances.size()), section);
            all->setObjectName(QStringLiteral("viewAllNegative"));
            all->setFlat(true);
            all->setStyleSheet(QStringLiteral("color: #C62828; font-weight: bold;"));
            // The complete list is the "Negative Balances" tab.
            connect(all, &QPushButton::clicked, this, [this] { tabs_->setCurrentIndex(3); });
            v->addWidget(all, 0, Qt::AlignLeft);
        }
        c->addWidget(section);
    }

    // With no customers all three slices would be zero, so the chart is left out.
    if (wallets && r.totalCustomers > 0) {
        auto chartBox = box(inner, QStringLiteral("distributionCard"), QStringLiteral("palette(base)"));
        auto v = new QVBoxLayout(chartBox);
        v->addWidget(label(QStringLiteral("Wallet Balance Distribution"), chartBox, true, 1));
        // Whoever is neither negative nor positive counts as zero: 10 customers with 2 negative
        // and 5 positive leave 3. The three slices therefore add up to the total.
        const int zero = r.totalCustomers - r.negativeBalanceCount - r.positiveBalanceCount;
        v->addWidget(makeCustomersBalanceDoughnut(r.positiveBalanceCount, zero, r.negativeBalanceCount, chartBox));
        c->addWidget(chartBox);
    }
    c->addStretch(1);
    return scrolled(inner, nullptr);
}

QWidget* CustomersReportView::buildAllCustomers() {
    auto tab = new QWidget;
    auto c = new QVBoxLayout(tab);
    c->setContentsMargins(12, 10, 12, 0);
    search_ = new QLineEdit(tab);
    search_->setObjectName(QStringLiteral("customersSearch"));
    search_->setPlaceholderText(translation().search());
    search_->addAction(icons::icon(icons::Glyph::Search, kGrey, 18), QLineEdit::LeadingPosition);
    search_->setClearButtonEnabled(true);
    search_->setMinimumHeight(38);
    // Fires on every change of the text, the clear button included, so the list follows each
    // keystroke.
    connect(search_, &QLineEdit::textChanged, this, &CustomersReportView::filterAll);
    c->addWidget(search_);
    countLine_ = label(QString(), tab, true);
    countLine_->setObjectName(QStringLiteral("customersCount"));
    c->addWidget(countLine_);
    auto listHost = new QWidget;
    allList_ = new QVBoxLayout(listHost);
    allList_->setContentsMargins(0, 0, 0, 0);
    c->addWidget(scrolled(listHost, tab), 1);
    // filterAll reads the search field and writes to the count line and the list, so it can run
    // only after all three are made. As the field is still empty, this first run lists every
    // customer.
    filterAll();
    return tab;
}

// Looks for the query as a part of the name, the phone number or the email, ignoring case and the
// blanks around it, and keeps the order of the input. The query "  ANN " becomes "ann" and finds
// Joanna. A field without a value does not match, and a query of nothing but blanks returns the
// whole list.
QList<CustomerRecord> CustomersReportView::filterCustomers(const QList<CustomerRecord>& all, const QString& query) {
    const QString q = query.trimmed().toLower();
    if (q.isEmpty()) return all;
    QList<CustomerRecord> out;
    const auto has = [&q](const std::optional<QString>& v) { return v && v->toLower().contains(q); };
    for (const auto& c : all)
        if (has(c->name) || has(c->phoneNumber) || has(c->email)) out.append(c);
    return out;
}

void CustomersReportView::filterAll() {
    if (!report_ || !allList_) return;
    const QString query = search_->text();
    const auto shown = filterCustomers(report_->allCustomers, query);
    QString count = QString::number(shown.size()) + QLatin1Char(' ') + translation().customers();
    // With 120 customers held and 7 found, the line starts with 7 and ends in (120 total). An
    // empty field leaves the total out, since both numbers would be the same.
    if (!query.isEmpty()) count += QStringLiteral(" (%1 total)").arg(report_->allCustomers.size());
    countLine_->setText(count);
    // The old rows have to go before new ones are added, otherwise each search would append to the
    // last. The tiles are built again from nothing, so their pictures are asked for again too.
    widgets::clearLayout(allList_);
    // Reached by a search without a match and also by a report that holds no customers.
    if (shown.isEmpty()) {
        auto icon = new QLabel;
        icon->setPixmap(icons::pixmap(icons::Glyph::SearchOff, kGrey, 48));
        allList_->addWidget(icon, 0, Qt::AlignHCenter);
        auto none = label(translation().noResultsFound(), nullptr, false, 0, QStringLiteral("color: grey;"));
        none->setObjectName(QStringLiteral("noResultsFound"));
        allList_->addWidget(none, 0, Qt::AlignHCenter);
        allList_->addStretch(1);
        return;
    }
    allList_->addWidget(buildCustomerList(shown, false, false, nullptr));
    allList_->addStretch(1);
}

// Places the tiles in the order of the given list, without sorting, and passes both flags
// unchanged to each of them.
QWidget* CustomersReportView::buildCustomerList(const QList<CustomerRecord>& list, bool inactiveHighlight, bool negativeHighlight,
                                                QWidget* parent) {
    auto host = new QWidget(parent);
    host->setObjectName(QStringLiteral("customerList"));
    auto v = new QVBoxLayout(host);
    v->setContentsMargins(0, 4, 0, 8);
    v->setSpacing(8);
    for (const auto& c : list) v->addWidget(customerTile(*c, inactiveHighlight, negativeHighlight, host));
    // Takes up the spare height, so a few tiles stay at the top instead of spreading over the tab.
    v->addStretch(1);
    return host;
}

QWidget* CustomersReportView::customerTile(const CustomerReportData& c, bool inactiveHighlight, bool negativeHighlight, QWidget* parent) {
    const bool wallets = supportsEntityWallets();
    // The tap needs only the id. Copying it frees the tile from the record behind c, which a later
    // load may replace.
    const auto uid = c.userId;
    QPointer<CustomersReportView> self(this);
    auto tile = new TapRow([self, uid] { if (self) self->navigateToCustomerDetails(uid); }, parent);
    tile->setObjectName(QStringLiteral("customerTile"));
    tile->setAttribute(Qt::WA_StyledBackground);
    // A negative balance alone is not enough: at -20 the tile gets a red border in the negative
    // tab but the plain one under All Customers, where only the amount is red.
    const bool redBorder = negativeHighlight && c.walletBalance < 0;
    tile->setStyleSheet(QStringLiteral("QWidget#customerTile { background: palette(base); border: 1px solid %1; border-radius: 10px; }")
                            .arg(redBorder ? QStringLiteral("#F44336") : QStringLiteral("rgba(0,0,0,30)")));
    auto h = new QHBoxLayout(tile);
    h->setContentsMargins(12, 8, 12, 8);
    auto avatar = new QLabel(tile);
    avatar->setObjectName(QStringLiteral("avatar"));
    avatar->setFixedSize(40, 40);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setStyleSheet(QStringLiteral("background: rgba(33,150,243,40); border-radius: 20px; font-weight: bold; color: #1976D2;"));
    // With a link the person icon stands in until the picture arrives, and remains if it does not.
    // Without one the first letter of the name is shown, so ali gives A, while a missing or empty
    // name gives U.
    if (c.profilePic) {
        avatar->setPixmap(icons::pixmap(icons::Glyph::Person, kBlue, 24));
        showPictureWhenLoaded(avatar, *c.profilePic, 40);
    } else {
        avatar->setText(c.name && !c.name->isEmpty() ? c.name->left(1).toUpper() : QStringLiteral("U"));
    }
    h->addWidget(avatar);
    auto texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto name = new ElidedLabel(nameOf(c), 1, tile);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    texts->addWidget(name);
    if (c.phoneNumber) texts->addWidget(label(*c.phoneNumber, tile, false, -1, QStringLiteral("color: grey;")));
    if (const auto email = c.displayEmail(); email && !email->isEmpty()) texts->addWidget(new ElidedLabel(*email, 1, tile));
    QString orders = QString::number(c.orderCount) + QStringLiteral(" orders");
    // The time is made local before the day is taken, since an order stamped 23:30 UTC already
    // falls on the next day for a reader two hours ahead. A customer without a last order gets the
    // count alone.
    if (c.lastOrderDate) orders += QStringLiteral("  •  ") + ReportFigures::day(c.lastOrderDate->time.toLocalTime());
    texts->addWidget(label(orders, tile, false, -1, QStringLiteral("color: %1;").arg(inactiveHighlight ? QStringLiteral("#FF9800") : QStringLiteral("grey"))));
    h->addLayout(texts, 1);
    if (wallets) {
        auto money = new QVBoxLayout;
        const QString tone = c.walletBalance > 0 ? QStringLiteral("#4CAF50") : c.walletBalance < 0 ? QStringLiteral("#F44336") : QStringLiteral("#9E9E9E");
        // Formatted without a code, because the code stands on its own smaller line below the
        // amount.
        auto amount = label(ReportFigures::money(c.walletBalance), tile, true, 1, QStringLiteral("color: %1;").arg(tone));
        amount->setObjectName(QStringLiteral("balance"));
        amount->setAlignment(Qt::AlignRight);
        money->addWidget(amount);
        auto code = label(currency(), tile, false, -2, QStringLiteral("color: grey;"));
        code->setAlignment(Qt::AlignRight);
        money->addWidget(code);
        h->addLayout(money);
    }
    auto chevron = new QLabel(tile);
    chevron->setPixmap(icons::pixmap(icons::Glyph::Chevron, kGrey, 16));
    h->addWidget(chevron);
    return tile;
}

// The tiles, the insight rows and the overview's negative rows all end here. The right is checked
// at the moment of the tap, so the rows look the same for a person who may not open the details.
void CustomersReportView::navigateToCustomerDetails(std::optional<int64_t> userId) {
    // A record without an id makes the tap do nothing, and no message is shown.
    if (!userId) return;
    // The acting person decides: the desk operator on a desk.
    if (!actingRights(this).hasPermission(QStringLiteral("can_view_customer_details"))) {
        CommunicationServices::showErrorToast(QStringLiteral("You don't have permission to view customer details"));
        return;
    }
    // int64_t is plain long on some platforms, for which QVariant has no constructor of its own;
    // qlonglong matches one on all of them.
    NavigationService::push(this, PageFactory::create(QString::fromLatin1(pages::kNewUserDetailsPage),
                                                      {{QStringLiteral("userId"), qlonglong(*userId)}}));
}

void CustomersReportView::exportToPdf() {
    // Works from the held report, also while a reload is running or after one has failed. The flag
    // refuses a second entry even when the call does not come through the button, which is
    // disabled below.
    if (!report_ || exporting_) return;  // one file per press
    exporting_ = true;
    exportButton_->setEnabled(false);
    CommunicationServices::showInfoToast(translation().exportingReport());
    CustomersReportExportService::Input in;
    in.exportMap = report_->toExportMap();
    // The wallet option, the business name and the currency are read at the press and not at the
    // load, so they can be newer than the figures they accompany.
    in.wallets = supportsEntityWallets();
    in.businessName = reportBusinessName(this);
    in.currency = currency();
    in.logo = ReportDocumentFrame::loadLogo();
    in.now = QDateTime::currentDateTime();
    const bool ok = CustomersReportExportService::exportToPdf(in);
    // Reset on success and on failure alike, so a failed export can be tried again without
    // reloading the report.
    exporting_ = false;
    exportButton_->setEnabled(true);
    if (ok) CommunicationServices::showSuccessToast(translation().reportExportedSuccessfully());
    else CommunicationServices::showErrorToast(translation().errorExportingReport());
}

}  // namespace app
