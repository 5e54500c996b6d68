/*
 * Loads the business-wide custom order figures and shows them as cards and a status ring. The
 * first ensureLoaded or a refresh puts up a spinner, then one answer handler replaces it with
 * either an error panel or the built figures. Exactly one body widget is current at a time, and
 * the state changes only after that body is in the layout, so a listener to stateChanged finds the
 * matching content. A generation counter ties each answer to the read that asked for it. The chart
 * pointers are valid only while a ring is shown.
 */
#include "custom_orders/ui/custom_orders_overview_tab.h"

#include "services_and_utils/money_text.h"

#include "business/business.h"
#include "charts/charts.h"
#include "custom_orders/models/custom_order_model.h"
#include "custom_orders/ui/custom_order_ui.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/api_response.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/elided_label.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

using namespace custom_order_ui;

namespace {

// The currency comes from the open business, not from the fetched figures, so it is looked up
// again with each rebuild.
QString overviewCurrencyCode(const QWidget* context) {
    return MoneyText::currencyOf(custom_order_ui::coBusiness(context));
}

// The value label is named after its card, for example "totalRevenueCardValue". An invalid
// valueColour, which is what {} gives, leaves the theme's text colour in place; only the profit
// card passes a real one.
QWidget* overviewSummaryCard(const QString& objectName, const QString& icon, const QColor& colour, const QString& title,
                             const QString& value, const QColor& valueColour, QWidget* parent) {
    auto w = coCard(parent, objectName);
    auto col = new QVBoxLayout(w);
    col->setContentsMargins(14, 14, 14, 14);
    col->addWidget(coIconSquare(icon, colour, 40, 22, w));
    col->addWidget(coLabel(title, w, false, -1, QStringLiteral("color: #757575;")));
    // A long amount is cut to one line, so it cannot stretch its column of the grid.
    auto v = new ElidedLabel(value, 1, w);
    v->setObjectName(objectName + QStringLiteral("Value"));
    QFont f = v->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 3);
    v->setFont(f);
    if (valueColour.isValid()) v->setStyleSheet(QStringLiteral("color: %1;").arg(valueColour.name()));
    col->addWidget(v);
    return w;
}

}  // namespace

// Creates an empty tab with no request: the state stays idle until ensureLoaded or refresh is
// called.
CustomOrdersOverviewTab::CustomOrdersOverviewTab(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("customOrdersOverviewTab"));
    layout_->setContentsMargins(0, 0, 0, 0);
}

// The flag is also set by refresh, so a refresh made before the tab is first shown counts as the
// first read. A failed read does not clear it; after an error the data is read again only through
// refresh, for example by the Retry button.
void CustomOrdersOverviewTab::ensureLoaded() {
    if (started_) return;
    started_ = true;
    refresh();
}

// Records the state and signals it even if it has not changed, as when a refresh starts during
// loading. It hides QWidget::show() by name and does not make the tab visible.
void CustomOrdersOverviewTab::show(State s) {
    state_ = s;
    Q_EMIT stateChanged();
}

// Starts a new read and makes earlier ones obsolete. The finished callback is optional and runs
// after the new body and state are in place.
void CustomOrdersOverviewTab::refresh(std::function<void()> finished) {
    started_ = true;
    // Each read remembers its own number: if a second refresh raises the counter from 1 to 2, the
    // answer carrying 1 no longer matches and is dropped.
    const int generation = ++generation_;
    // deleteLater rather than delete, because the call may come from a widget inside this body,
    // such as the Retry button or the refresh indicator, whose code is still running.
    if (body_) body_->deleteLater();
    // Both point into the body that is going away, so they are cleared first and the accessors
    // give null until a new ring is built.
    chart_ = nullptr;
    series_ = nullptr;
    body_ = coCentred(QStringLiteral("customOrdersOverviewLoading"), {}, {}, {}, true, this);
    layout_->addWidget(body_);
    show(State::loading);
    const auto id = coBusinessId(this);
    QPointer<CustomOrdersOverviewTab> self(this);
    auto answer = [self, generation, finished](const ApiResponse& r) {
        // The tab may be destroyed before the answer arrives, so the pointer must be tested before
        // generation_ is read through it.
        if (!self || generation != self->generation_) return;  // a later read is under way
        const auto& t = translation();
        if (self->body_) self->body_->deleteLater();
        // The earlier figures stay readable while loading and are replaced here; after a failed
        // read figures() is empty.
        self->figures_ = CustomOrdersOverview::fromResponse(r);
        if (!self->figures_) {
            qDebug().noquote() << "Error fetching custom orders overview: " + r.messageToShow(QString::number(r.statusCode()));
            auto panel = coCentred(QStringLiteral("customOrdersOverviewError"), QStringLiteral("error"), t.networkError(), {}, false, self);
            auto retry = new QPushButton(coIcon(QStringLiteral("refresh"), kCoGreen, 18), t.refresh(), panel);
            retry->setObjectName(QStringLiteral("customOrdersOverviewRetry"));
            retry->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #00AD30; color: #00AD30; border-radius: 8px; padding: 8px 18px; }"));
            // The panel has no text line, so its layout holds stretch, icon, title, stretch at
            // indexes 0 to 3. Inserting at 3 puts the button below the title and ahead of the last
            // stretch.
            static_cast<QVBoxLayout*>(panel->layout())->insertWidget(3, retry, 0, Qt::AlignCenter);
            QObject::connect(retry, &QPushButton::clicked, self, [self] { self->refresh(); });
            self->body_ = panel;
            self->layout_->addWidget(panel);
            self->show(State::error);
        } else {
            QPointer<CustomOrdersOverviewTab> me(self);
            self->body_ = new DesktopRefreshIndicator(self->buildFigures(*self->figures_),
                                                      [me](std::function<void()> done) {
                                                          // If the tab is already gone, done is called
                                                          // directly so that the indicator is not left
                                                          // waiting.
                                                          if (me) me->refresh(std::move(done));
                                                          else done();
                                                      },
                                                      kCoGreen, self);
            self->layout_->addWidget(self->body_);
            self->show(self->figures_->hasOrders() ? State::chart : State::empty);
        }
        if (finished) finished();
    };
    // Without a business no request is made. A made-up failure goes through the same handler, so
    // the error panel, the state and the finished callback work as after a failed request, only
    // before refresh returns.
    if (!id) {
        ApiResponse none = ApiResponse::failure(QStringLiteral("No business is open"));
        answer(none);
        return;
    }
    CustomOrdersOverview::fetch(this, *id, answer);
}

// Builds the scrolling page without a parent; the caller passes it to the refresh indicator. The
// cards appear even when there are no orders, and only the part below them switches between the
// empty panel and the ring.
QWidget* CustomOrdersOverviewTab::buildFigures(const CustomOrdersOverview& o) {
    const auto& t = translation();
    const QString code = overviewCurrencyCode(this);
    auto scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto page = new QWidget;
    page->setObjectName(QStringLiteral("customOrdersOverviewFigures"));
    auto col = new QVBoxLayout(page);
    col->setContentsMargins(16, 16, 16, 24);
    col->setSpacing(12);
    auto grid = new QGridLayout;
    grid->setSpacing(12);
    grid->addWidget(overviewSummaryCard(QStringLiteral("totalCustomOrdersCard"), QStringLiteral("folder_star"), kCoIndigo,
                                        t.totalCustomOrders(), QString::number(o.totalProjects), {}, page), 0, 0);
    grid->addWidget(overviewSummaryCard(QStringLiteral("totalRevenueCard"), QStringLiteral("payments"), kCoStdGreen, t.totalRevenue(),
                                        coFigure(code, o.totalRevenue), {}, page), 0, 1);
    grid->addWidget(overviewSummaryCard(QStringLiteral("totalExpensesCard"), QStringLiteral("receipt_long"), kCoRed, t.totalExpenses(),
                                        coFigure(code, o.totalExpenses), {}, page), 1, 0);
    // Grey marks a profit that could not be read, which is different from zero: 0 counts as green
    // and -1 as red.
    const QColor profitColour = !o.overallProfit ? kCoGrey : *o.overallProfit >= 0 ? kCoStdGreen : kCoRed;
    grid->addWidget(overviewSummaryCard(QStringLiteral("overallProfitCard"), QStringLiteral("trending_up"), profitColour,
                                        t.overallProfit(), coFigure(code, o.overallProfit), profitColour, page), 1, 1);
    col->addLayout(grid);
    if (!o.hasOrders()) {
        col->addWidget(coCentred(QStringLiteral("customOrdersOverviewEmpty"), QStringLiteral("analytics"), t.noCustomOrdersFound(),
                               t.startTrackingCustomOrders(), false, page));
    } else {
        col->addWidget(coLabel(t.customOrderStatusDistribution(), page, true, 2));
        auto box = coCard(page, QStringLiteral("customOrdersStatusCard"));
        box->setFixedHeight(280);
        auto bl = new QVBoxLayout(box);
        bl->setContentsMargins(4, 4, 4, 4);
        // Set only in this branch, so chartView() stays null when there are no orders.
        chart_ = buildChart(o, box);
        bl->addWidget(chart_);
        col->addWidget(box);
    }
    col->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

// Describes the status ring for the shared chart code and receives its series through series_.
QWidget* CustomOrdersOverviewTab::buildChart(const CustomOrdersOverview& o, QWidget* parent) {
    const auto& t = translation();
    charts::PieChart plan;
    plan.objectName = QStringLiteral("customOrdersStatusChart");
    plan.seriesObjectName = QStringLiteral("customOrdersStatusSeries");
    plan.hole = 0.6;
    plan.size = 0.8;
    plan.armLength = 0.2;
    plan.legend = charts::Legend::Bottom;
    plan.animationMs = 1500;
    plan.keepMargins = true;
    // The order of the slices is part of the contract of statusSeries(): ongoing, completed,
    // failed.
    const struct {
        QString label;
        int64_t count;
        QColor colour;
    } slices[] = {{t.customOrderStatusOngoing(), o.ongoing, kCoOrange},
                  {t.completed(), o.completed, kCoStdGreen},
                  {t.customOrderStatusFailed(), o.failed, kCoRed}};
    for (const auto& s : slices) {
        charts::Slice slice;
        slice.name = s.label;
        // A negative count is drawn as 0, since a slice cannot have a negative size; slice.count
        // still carries the number as it was read. A count of -2 gives value 0 and no label.
        slice.value = double(std::max<int64_t>(0, s.count));
        slice.color = s.colour;
        slice.border = Qt::white;
        slice.count = qlonglong(s.count);
        // The count beside its slice, nothing for an empty one.
        slice.labelVisible = s.count >= 1;
        slice.label = s.count >= 1 ? QString::number(s.count) : QString();
        plan.slices << slice;
    }
    return charts::pie(plan, parent, &series_);
}

}  // namespace app
