/*
 * Fills two tabs of the order page: the overview with its figures, and the timeline of updates.
 * The overview reads the order from the server and swaps one body widget between loading, error
 * and figures; a generation number lets only the newest read change it, and the last order shown
 * is kept for a reload that fails. The timeline builds a paged list on first use and turns each
 * item into an entry that draws its own piece of the connecting line. Both start their reading
 * when first shown and not in the constructor.
 */
#include "custom_orders/ui/custom_order_info_tabs.h"

#include "services_and_utils/money_text.h"

#include "business/business.h"
#include "custom_orders/ui/custom_order_ui.h"
#include "language/locale_controller.h"
#include "pagination/ui/api_list_states.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "payments/models/payment_display.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/communication_services.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/elided_label.h"
#include "widgets/shared_kit.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace app {

using namespace custom_order_ui;

namespace {

QString infoTabsCurrencyCode(const QWidget* context) {
    return MoneyText::currencyOf(custom_order_ui::coBusiness(context));
}

}  // namespace

// --- overview ---

CustomOrderOverviewTab::CustomOrderOverviewTab(const CustomOrderModel& order, QWidget* parent)
    : CustomOrderTabBase(order, parent), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("customOrderOverviewTab"));
    layout_->setContentsMargins(0, 0, 0, 0);
}

// Starts the first read and no other. refresh sets started_ too, so a refresh that comes before
// the tab is first shown is not followed by a second read.
void CustomOrderOverviewTab::ensureLoaded() {
    if (started_) return;
    started_ = true;
    refresh();
}

// The share is held between 0 and 1, and a worth of 0 or less gives 0 without dividing. 500 of
// 1500 gives 0.3333 and reads "33.3%"; 2000 of 1500 is cut to 1 and reads "100.0%".
QString CustomOrderOverviewTab::collectedText(double payments, double worth) {
    const double share = worth > 0 ? std::clamp(payments / worth, 0.0, 1.0) : 0.0;
    return QString::number(share * 100.0, 'f', 1) + QStringLiteral("% ") + translation().collected();
}

void CustomOrderOverviewTab::refresh(std::function<void()> finished) {
    started_ = true;
    // Numbers this read. If a second refresh starts before the first has answered, generation_ is
    // 2 while the first callback still holds 1, so the late answer is dropped and cannot overwrite
    // the newer one.
    const int generation = ++generation_;
    loading_ = true;
    // Deleted later and not at once, because refresh can be called from inside this very body:
    // from its Retry button or from the refresh indicator around the page.
    if (body_) body_->deleteLater();
    body_ = coCentred(QStringLiteral("customOrderOverviewLoading"), {}, {}, {}, true, this);
    layout_->addWidget(body_);
    const auto id = coBusinessId(this);
    // The order as it was when the read began, for the case where no request can be made.
    const CustomOrderModel given = order_;
    QPointer<CustomOrderOverviewTab> self(this);
    auto done = [self, generation, given, finished](const std::optional<CustomOrderModel>& read, const QString& error) {
        if (!self || generation != self->generation_) return;
        self->loading_ = false;
        // An empty error without an order means that nothing was asked, and then the order given
        // to the tab is shown. A read that failed therefore has to bring a text that is not empty,
        // or it would pass for this case.
        if (read || error.isEmpty()) self->present(read.value_or(given));
        else if (self->shown_) {
            // A failed reload keeps the figures read before and says so.
            self->present(*self->shown_);
            CommunicationServices::showErrorToast(AnswerReader::refreshFailedText(error));
        } else {
            // A failure is never figures: its text and Retry.
            if (self->body_) self->body_->deleteLater();
            auto failed = new APIErrorDisplay(error, [self] { if (self) self->refresh(); }, false, self);
            failed->setObjectName(QStringLiteral("customOrderOverviewError"));
            self->body_ = failed;
            self->layout_->addWidget(failed);
        }
        if (finished) finished();
    };
    // Without an open business or an order id there is nothing to ask for, so done runs at once,
    // within this call, and the loading body is replaced straight away.
    if (!id || !order_.id) {
        done(std::nullopt, {});
        return;
    }
    CustomOrderModel::show(this, *id, *order_.id, [done](const ApiResponse& r) {
        const AnswerReader answer = AnswerReader::record(r);
        if (!answer.ok()) return done(std::nullopt, answer.errorText());
        QString why;
        if (auto o = CustomOrderModel::fromAnswer(answer.value(), &why)) return done(o, {});
        // The reason the order could not be read goes to the log; the person sees a general text,
        // on the page or as a toast, depending on whether figures were shown before.
        qDebug().noquote() << "Error fetching custom order details: " + why;
        done(std::nullopt, AnswerReader::unreadableText());
    });
}

// The row is made without a parent and gets one when the caller adds it to a layout. The value
// label is named after the row with "Value" added, so it can be found on its own; the two builders
// below do the same.
QWidget* CustomOrderOverviewTab::_buildInfoRow(const QString& objectName, const QString& icon, const QString& text, const QString& value) {
    auto w = new QWidget;
    w->setObjectName(objectName);
    auto row = new QHBoxLayout(w);
    row->setContentsMargins(0, 2, 0, 2);
    row->addWidget(coIconLabel(icon, QColor(0x75, 0x75, 0x75), 18, w));
    row->addWidget(coLabel(text + QStringLiteral(": "), w, false, 0, QStringLiteral("color: #757575;")));
    auto v = coLabel(value, w, true);
    v->setObjectName(objectName + QStringLiteral("Value"));
    row->addWidget(v, 1);
    return w;
}

// isBold marks the closing row of the summary: the icon grows from 20 to 24 and both texts get
// larger. The value is bold in either case.
QWidget* CustomOrderOverviewTab::_buildFinancialRow(const QString& objectName, const QString& icon, const QString& text,
                                                    const QString& value, const QColor& colour, bool isBold) {
    auto w = new QWidget;
    w->setObjectName(objectName);
    auto row = new QHBoxLayout(w);
    row->setContentsMargins(0, 6, 0, 6);
    row->addWidget(coIconLabel(icon, colour, isBold ? 24 : 20, w));
    row->addWidget(coLabel(text, w, isBold, isBold ? 2 : 0), 1);
    auto v = coLabel(value, w, true, isBold ? 3 : 1, QStringLiteral("color: %1;").arg(colour.name()));
    v->setObjectName(objectName + QStringLiteral("Value"));
    v->setProperty("valueColor", colour.name());
    row->addWidget(v);
    return w;
}

QWidget* CustomOrderOverviewTab::_buildStatCard(const QString& objectName, const QString& icon, const QColor& colour, int64_t count,
                                                const QString& text) {
    auto w = coCard(nullptr, objectName);
    auto col = new QVBoxLayout(w);
    col->setContentsMargins(10, 12, 10, 12);
    auto i = coIconLabel(icon, colour, 26, w);
    i->setAlignment(Qt::AlignCenter);
    col->addWidget(i);
    auto n = coLabel(QString::number(count), w, true, 6);
    n->setObjectName(objectName + QStringLiteral("Value"));
    n->setAlignment(Qt::AlignCenter);
    col->addWidget(n);
    auto l = coLabel(text, w, false, -1, QStringLiteral("color: #757575;"));
    l->setAlignment(Qt::AlignCenter);
    col->addWidget(l);
    return w;
}

// Builds the whole page anew from one order and makes it the body; no widget is updated in place,
// so nothing of an earlier order can remain on it.
void CustomOrderOverviewTab::present(const CustomOrderModel& o) {
    // After a failed reload, o is the very order held in shown_, so this assigns it to itself.
    // Resetting shown_ first would destroy o before it is used below.
    shown_ = o;
    const auto& t = translation();
    if (body_) body_->deleteLater();
    const QString code = o.currencyCode(coBusiness(this).get());
    // A figure that did not read is said, never shown as 0.
    const std::optional<double> payments = o.receivedFigure();
    const std::optional<double> expenses = o.expensesFigure();
    const std::optional<double> profit = o.resultFigure();

    auto scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto page = new QWidget;
    page->setObjectName(QStringLiteral("customOrderOverviewPage"));
    auto col = new QVBoxLayout(page);
    col->setContentsMargins(16, 16, 16, 24);
    col->setSpacing(12);

    // The order card.
    auto oc = coCard(page, QStringLiteral("customOrderOverviewCard"));
    auto ol = new QVBoxLayout(oc);
    ol->setContentsMargins(16, 14, 16, 14);
    auto head = new QHBoxLayout;
    auto name = new ElidedLabel(o.name && !o.name->isEmpty() ? *o.name : QStringLiteral("-"), 1, oc);
    name->setObjectName(QStringLiteral("customOrderOverviewName"));
    QFont f = name->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 4);
    name->setFont(f);
    head->addWidget(name, 1);
    head->addWidget(coChip(o.getStatusLabel(), o.statusColor(), oc, 15, QStringLiteral("customOrderOverviewStatus")));
    ol->addLayout(head);
    if (o.description && !o.description->isEmpty()) {
        auto d = coLabel(*o.description, oc, false, 0, QStringLiteral("color: #616161;"));
        d->setObjectName(QStringLiteral("customOrderOverviewDescription"));
        d->setWordWrap(true);
        ol->addWidget(d);
    }
    if (o.totalWorth) ol->addWidget(_buildInfoRow(QStringLiteral("customOrderWorthRow"), QStringLiteral("money"), t.totalWorth(),
                                                  o.getFormattedTotalWorth(coBusiness(this).get())));
    if (o.creator) ol->addWidget(_buildInfoRow(QStringLiteral("customOrderCreatorRow"), QStringLiteral("person"), t.createdBy(),
                                               o.creator->name));
    col->addWidget(oc);

    // Financial summary.
    auto fc = coCard(page, QStringLiteral("customOrderFinancialCard"));
    auto fl = new QVBoxLayout(fc);
    fl->setContentsMargins(16, 14, 16, 14);
    fl->addWidget(coLabel(t.financialSummary(), fc, true, 2));
    fl->addWidget(_buildFinancialRow(QStringLiteral("customOrderPaymentsRow"), QStringLiteral("payments"), t.paymentsReceived(),
                                     coFigure(code, payments), kCoStdGreen));
    auto line = new QFrame(fc);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    fl->addWidget(line);
    fl->addWidget(_buildFinancialRow(QStringLiteral("customOrderExpensesRow"), QStringLiteral("receipt_long"), t.totalExpenses(),
                                     coFigure(code, expenses), kCoRed));
    auto thick = new QFrame(fc);
    thick->setFrameShape(QFrame::HLine);
    thick->setLineWidth(2);
    thick->setStyleSheet(QStringLiteral("color: #BDBDBD;"));
    fl->addWidget(thick);
    // A result of -200 gets the falling icon in red, and 0 or more the rising icon in green. A
    // missing result takes the rising icon as well, since value_or gives 0, but the grey colour
    // sets it apart.
    fl->addWidget(_buildFinancialRow(QStringLiteral("customOrderProfitRow"),
                                     profit.value_or(0) >= 0 ? QStringLiteral("trending_up") : QStringLiteral("trending_down"),
                                     t.profitLoss(), coFigure(code, profit), !profit ? kCoGrey : *profit >= 0 ? kCoStdGreen : kCoRed, true));
    col->addWidget(fc);

    // Collection, only against a worth above 0 and payments that read.
    if (o.totalWorth && *o.totalWorth > 0 && payments) {
        // The worth is above 0 here, so the division for the bar needs no test of its own.
        const double worth = *o.totalWorth;
        const double received = *payments;
        auto cc = coCard(page, QStringLiteral("customOrderCollectionCard"));
        auto cl = new QVBoxLayout(cc);
        cl->setContentsMargins(16, 14, 16, 14);
        cl->addWidget(coLabel(t.paymentsReceived(), cc, true, 1));
        auto bar = new QProgressBar(cc);
        bar->setObjectName(QStringLiteral("customOrderCollectionBar"));
        bar->setRange(0, 1000);
        // The range of 1000 gives steps of a tenth of a percent, the same precision as the text
        // below: 500 of 1500 is 0.3333, so the bar stands at 333 next to "33.3%". More than the
        // worth fills the bar and goes no further.
        bar->setValue(int(std::round(std::clamp(received / worth, 0.0, 1.0) * 1000)));
        bar->setTextVisible(false);
        bar->setFixedHeight(10);
        // The colour changes once the worth is reached, which the clamped bar could not show for a
        // sum just below it.
        const QColor fill = received >= worth ? kCoStdGreen : kCoGreen;
        bar->setStyleSheet(QStringLiteral("QProgressBar { background: #EEEEEE; border: none; border-radius: 5px; }"
                                          "QProgressBar::chunk { background: %1; border-radius: 5px; }")
                               .arg(fill.name()));
        bar->setProperty("fillColor", fill.name());
        cl->addWidget(bar);
        auto share = coLabel(collectedText(received, worth), cc, false, 0, QStringLiteral("color: #616161;"));
        share->setObjectName(QStringLiteral("customOrderCollected"));
        cl->addWidget(share);
        col->addWidget(cc);
    }

    auto counts = new QHBoxLayout;
    counts->setSpacing(10);
    // Counts have no text for a missing value, unlike the figures above; a missing one reads 0.
    counts->addWidget(_buildStatCard(QStringLiteral("customOrderExpensesCount"), QStringLiteral("receipt_long"), kCoRed,
                                     o.expensesCount.value_or(0), t.expenses()), 1);
    counts->addWidget(_buildStatCard(QStringLiteral("customOrderPaymentsCount"), QStringLiteral("payments"), kCoStdGreen,
                                     o.paymentsCount.value_or(0), t.payments()), 1);
    counts->addWidget(_buildStatCard(QStringLiteral("customOrderFilesCount"), QStringLiteral("file"), kCoBlue, o.filesCount.value_or(0),
                                     t.files()), 1);
    col->addLayout(counts);
    col->addStretch(1);
    scroll->setWidget(page);
    QPointer<CustomOrderOverviewTab> self(this);
    // The indicator hands over a callback to be run when the reload has ended. refresh runs it
    // after the new body is in place; if the tab is gone, it is run here so that the indicator is
    // not left waiting.
    body_ = new DesktopRefreshIndicator(scroll, [self](std::function<void()> done) {
        if (self) self->refresh(std::move(done));
        else done();
    }, kCoGreen, this);
    layout_->addWidget(body_);
    // Sent each time a page of figures is put up, also when a failed reload shows the earlier ones
    // again, but not for the loading or error body.
    Q_EMIT shownChanged();
}

// --- timeline ---

CustomOrderTimelineEntry::CustomOrderTimelineEntry(const CustomOrderUpdate& u, bool isLast, const QString& currencyCode, QWidget* parent)
    : QWidget(parent), colour_(u.getColor()), isLast_(isLast) {
    setObjectName(QStringLiteral("customOrderTimelineEntry"));
    setProperty("updateType", u.type.value_or(QString()));
    auto row = new QHBoxLayout(this);
    // No margin above or below: the rows have to touch, or the connector would show gaps between
    // them.
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(12);
    auto circle = new QLabel(this);
    circle->setObjectName(QStringLiteral("timelineCircle"));
    circle->setFixedSize(36, 36);
    circle->setAlignment(Qt::AlignCenter);
    circle->setPixmap(coIcon(u.getIcon(), colour_, 18));
    circle->setProperty("iconName", u.getIcon());
    // The radius of 18 is half of the fixed size of 36, which makes the label a circle. paintEvent
    // counts on the same size.
    circle->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 2px solid %2; border-radius: 18px; }")
                              .arg(coRgba(colour_, 12), colour_.name()));
    auto left = new QVBoxLayout;
    left->addWidget(circle);
    left->addStretch(1);
    row->addLayout(left);
    auto c = new QWidget(this);
    c->setObjectName(QStringLiteral("timelineCard"));
    c->setAttribute(Qt::WA_StyledBackground);
    c->setStyleSheet(QStringLiteral("#timelineCard { background: %1; border: 1px solid %2; border-radius: 10px; }")
                         .arg(coRgba(colour_, 6), coRgba(colour_, 30)));
    auto cl = new QVBoxLayout(c);
    cl->setContentsMargins(12, 10, 12, 10);
    auto head = new QHBoxLayout;
    auto title = new ElidedLabel(u.title && !u.title->isEmpty() ? *u.title : QStringLiteral("-"), 1, c);
    title->setObjectName(QStringLiteral("timelineTitle"));
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    head->addWidget(title, 1);
    if (u.amount) {
        auto badge = coChip(customOrderRounded(currencyCode, *u.amount), colour_, c, 15, QStringLiteral("timelineAmount"));
        head->addWidget(badge);
    }
    cl->addLayout(head);
    if (u.description && !u.description->isEmpty()) {
        auto d = coLabel(*u.description, c, false, 0, QStringLiteral("color: #757575;"));
        d->setObjectName(QStringLiteral("timelineDescription"));
        d->setWordWrap(true);
        cl->addWidget(d);
    }
    auto foot = new QHBoxLayout;
    if (u.creator) {
        foot->addWidget(coIconLabel(QStringLiteral("person"), kCoGrey, 14, c));
        auto who = coLabel(u.creator->name, c, false, -1, QStringLiteral("color: #757575;"));
        who->setObjectName(QStringLiteral("timelineCreator"));
        foot->addWidget(who);
        foot->addSpacing(10);
    }
    foot->addWidget(coIconLabel(QStringLiteral("clock"), kCoGrey, 14, c));
    auto when = coLabel(CustomOrderTimelineTab::timeText(u.createdAt), c, false, -1, QStringLiteral("color: #757575;"));
    when->setObjectName(QStringLiteral("timelineTime"));
    foot->addWidget(when);
    foot->addStretch(1);
    cl->addLayout(foot);
    auto right = new QVBoxLayout;
    // The space between two cards lies inside the row, under the card, so the row's own painting
    // can carry the line through it.
    right->setContentsMargins(0, 0, 0, 12);
    right->addWidget(c);
    row->addLayout(right, 1);
}

// Called for each row after a page arrives, so a row whose state is unchanged is not painted
// again.
void CustomOrderTimelineEntry::setLast(bool last) {
    if (last == isLast_) return;
    isLast_ = last;
    update();
}

void CustomOrderTimelineEntry::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (isLast_) return;
    // The connector from under the circle down to the next row's circle.
    QPainter p(this);
    p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 2));
    // The row's left margin of 16 plus half the circle's width of 36 gives 34, the middle of the
    // circle. The line starts at 38, 2 below the circle. Changing the margin or the circle size in
    // the constructor means changing these numbers too.
    const int x = 16 + 18;
    p.drawLine(x, 36 + 2, x, height());
}

// Uses local time and English month names whatever the language of the program; a missing time
// reads "-".
QString CustomOrderTimelineTab::timeText(const std::optional<QDateTime>& at) {
    if (!at) return QStringLiteral("-");
    return QLocale(QLocale::English).toString(at->toLocalTime(), QStringLiteral("dd MMM yyyy, HH:mm"));
}

// Sets up an empty layout and keeps the listener; the list itself and its first request wait for
// ensureList.
CustomOrderTimelineTab::CustomOrderTimelineTab(const CustomOrderModel& order, APIPaginateRefreshChangeListener* refreshListener,
                                               QWidget* parent)
    : CustomOrderTabBase(order, parent), refresh_(refreshListener) {
    setObjectName(QStringLiteral("customOrderTimelineTab"));
    auto col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
}

QWidget* CustomOrderTimelineTab::_buildEmptyState() {
    return coCentred(QStringLiteral("customOrderTimelineEmpty"), QStringLiteral("timeline"), translation().noTimelineUpdates(), {}, false);
}

void CustomOrderTimelineTab::ensureList() {
    // The list is built once. Later reloads go through the listener, so the address, the ids and
    // the currency taken below stay those of the first showing.
    if (list_) return;
    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("custom_order_updates/list"));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    o.perPage = 20;
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.loadingBehavior = LoadingBehavior::automatic;
    o.insets = QMargins(0, 12, 0, 12);
    // This is the listener the details page marks after a payment, an expense, an edit or a status
    // change.
    if (refresh_) o.listeners = {refresh_};
    const auto id = coBusinessId(this);
    using Json = nlohmann::ordered_json;
    // The ids are sent as text, so 42 goes out as "42", and a missing one as null and not as an
    // empty text.
    o.setExtraParams({{"custom_order_id", order_.id ? Json(QString::number(*order_.id).toStdString()) : Json(nullptr)},
                      {"business_id", id ? Json(QString::number(*id).toStdString()) : Json(nullptr)}});
    o.initialLoader = [] { return coCentred(QStringLiteral("customOrderTimelineLoading"), {}, {}, {}, true); };
    o.emptyView = [this] { return _buildEmptyState(); };
    const QString code = infoTabsCurrencyCode(this);
    o.itemBuilder = [this, code](const PagedItems& items, int index) -> QWidget* {
        QString why;
        auto u = CustomOrderUpdate::fromJson(items.at(index), &why);
        // An item that cannot be read still takes up a row with a message, so it does not vanish
        // unseen and the other entries remain visible.
        if (!u) return unreadableRow(QStringLiteral("This entry could not be read"), why);
        // The index counts from 0 and loaded_ is a total: with 20 items, index 19 gives 20 and is
        // the last row, which draws no connector.
        auto entry = new CustomOrderTimelineEntry(*u, index + 1 == loaded_, code);
        // Kept on the entry because onLoaded looks rows up as child widgets and has no other way
        // to learn their place.
        entry->setProperty("entryIndex", index);
        return entry;
    };
    // When a page arrives, the former last row gains its connector.
    o.onLoaded = [this](const APIPaginationLoaded& s) {
        // If the total goes from 20 to 35, the row with index 19 stops being the last and the one
        // with index 34 takes over.
        loaded_ = int(s.data.size());
        // list_ is still null while the constructor of the list runs. The total is stored before
        // this test, so rows built after such an early call compare with the right number.
        if (!list_) return;
        for (auto* e : list_->findChildren<CustomOrderTimelineEntry*>())
            e->setLast(e->property("entryIndex").toInt() + 1 == loaded_);
    };
    list_ = new PaginateLaravel(o, this);
    list_->setObjectName(QStringLiteral("customOrderTimelineList"));
    layout()->addWidget(list_);
}

}  // namespace app
