/*
 * Fetches two short lists side by side and redraws the whole card whenever its state changes. The
 * constructor draws the loading look and queues loadData(), which sends both requests and leaves
 * the lists alone until both have answered. look() boils loading_, error_ and the lists down to
 * one word, and rebuild() replaces the old card with the one for that word, so the fields must be
 * set before rebuild() is called. Refresh and retry lead back to loadData(), and generation_ lets
 * the newest load win. Rows and "View All" leave the card through NavigationService.
 */
#include "stock_take/ui/stock_takes_dashboard_widget.h"
#include "widgets/shared_kit.h"
#include "language/locale_controller.h"

#include "widgets/details_look.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "stock_take/stock_take_service.h"
#include "stock_take/ui/stock_take_ui_kit.h"
#include "widgets/card.h"
#include "widgets/circular_spinner.h"
#include "widgets/elided_label.h"
#include "theming/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace app {

using namespace stocktakeui;

namespace stock_takes_dashboard_widget_cpp {

// A whole row as one tap target.
using TapRow = TapTarget<QWidget>;

// Only builds the button; the caller connects its click, which rebuild() does for the empty and
// the full card alike.
QToolButton* refreshButton(QWidget* parent) {
    auto b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("refreshButton"));
    b->setIcon(icons::icon(icons::Glyph::Refresh, QColor(0x75, 0x75, 0x75), 20));
    b->setToolTip(QStringLiteral("Refresh"));
    b->setAutoRaise(true);
    return b;
}

}  // namespace stock_takes_dashboard_widget_cpp

using namespace stock_takes_dashboard_widget_cpp;

StockTakesDashboardWidget::StockTakesDashboardWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("stockTakesDashboardWidget"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    // loading_ starts as true, so this first call draws the spinner and the card has a body before
    // any request is made.
    rebuild();
    QPointer<StockTakesDashboardWidget> self(this);
    // Once placed, so the card knows its business.
    QMetaObject::invokeMethod(this, [self] { if (self) self->loadData(); }, Qt::QueuedConnection);
}

// The order of the tests matters. A reload keeps the old rows in the lists, so loading and error
// must be asked before them, or a failed reload would still count as "full".
QString StockTakesDashboardWidget::look() const {
    if (loading_) return QStringLiteral("loading");
    if (error_) return QStringLiteral("error");
    if (inProgress_.isEmpty() && pending_.isEmpty()) return QStringLiteral("empty");
    return QStringLiteral("full");
}

// Without a business nothing is asked and the card keeps the look it has. Otherwise the old error
// is dropped and the spinner drawn before the requests go out.
void StockTakesDashboardWidget::loadData() {
    const auto businessId = StockTakeContext::of(this).businessId;
    if (!businessId) return;
    loading_ = true;
    error_.reset();
    rebuild();
    // Each load takes the next number and its answers compare it with the current one. When
    // refresh is pressed during load 1, load 2 raises generation_ to 2 and the late answers of
    // load 1 are ignored.
    const int generation = ++generation_;
    struct Pair {
        std::optional<StockTakeAnswer<QList<ReadRow<StockTake>>>> inProgress, pending;
    };
    // Both callbacks and settle share this one Pair, which lives as long as any of them holds it.
    // An empty optional means that this half has not answered yet.
    auto both = std::make_shared<Pair>();
    QPointer<StockTakesDashboardWidget> self(this);
    auto settle = [self, both, generation] {
        // Runs after each answer and passes only on the second, whichever request that was. It
        // also stops when the card is gone or a newer load has started.
        if (!self || self->generation_ != generation || !both->inProgress || !both->pending) return;
        self->loading_ = false;
        // One failed half puts the whole card in the error look, and the lists keep what they
        // held. If both failed, the error of the in-progress request is the one stored.
        if (!both->inProgress->ok || !both->pending->ok) {
            self->error_ = !both->inProgress->ok ? both->inProgress->error : both->pending->error;
        } else {
            // The request already asks for kPerSection rows; the cut keeps the card at five a
            // section even if an answer brings more.
            self->inProgress_ = both->inProgress->value.mid(0, kPerSection);
            self->pending_ = both->pending->value.mid(0, kPerSection);
        }
        self->rebuild();
    };
    auto& service = StockTakeService::instance();
    service.listStockTakes(*businessId, QStringLiteral("in_progress"), 1, kPerSection,
                           [both, settle](const auto& a) { both->inProgress = a; settle(); }, this);
    service.listStockTakes(*businessId, QStringLiteral("pending_approval"), 1, kPerSection,
                           [both, settle](const auto& a) { both->pending = a; settle(); }, this);
}

void StockTakesDashboardWidget::openList() {
    NavigationService::push(this, PageFactory::create(pages::kStockTakesListView, {{"title", QStringLiteral("Stock Takes")}}));
}

void StockTakesDashboardWidget::rebuild() {
    // The click that led here may come from a button inside the old card, whose signal is still
    // being delivered. deleteLater() lets that call return before the button dies, while taking
    // away the parent removes the card from the column at once.
    if (body_) {
        body_->hide();
        body_->setParent(nullptr);
        body_->deleteLater();
    }
    auto card = new Card(this);
    card->setObjectName(QStringLiteral("stockTakesCard_") + look());
    body_ = card;
    column_->addWidget(card);
    auto c = new QVBoxLayout(card);
    c->setContentsMargins(14, 12, 14, 12);
    c->setSpacing(8);
    // look() is the member function, while look::text and its like are drawing helpers. Both can
    // stand in one function because C++ skips functions when it looks up a name before "::".
    const QString state = look();
    if (state == QLatin1String("loading")) {
        auto row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(new CircularSpinner(18, 2, rgb(kGreen), card));
        row->addWidget(look::text(QStringLiteral("Loading stock takes..."), 11, 400, QColor(), card));
        row->addStretch(1);
        c->addLayout(row);
        return;
    }
    if (state == QLatin1String("error")) {
        auto row = new QHBoxLayout;
        row->addWidget(look::iconLabel(icons::Glyph::ErrorCircle, rgb(kRed), 24, card));
        row->addWidget(look::text(QStringLiteral("Error loading stock takes"), 11, 600, QColor(), card), 1);
        auto retry = new QPushButton(translation().retry(), card);
        retry->setObjectName(QStringLiteral("retryButton"));
        retry->setFlat(true);
        connect(retry, &QPushButton::clicked, this, &StockTakesDashboardWidget::loadData);
        row->addWidget(retry);
        c->addLayout(row);
        return;
    }
    // Loading and error have returned by now, so these two buttons are made once for the two
    // remaining looks, which place them in a different order.
    auto viewAll = new QPushButton(QStringLiteral("View All"), card);
    viewAll->setObjectName(QStringLiteral("viewAllButton"));
    viewAll->setFlat(true);
    viewAll->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(rgb(kGreen).name()));
    connect(viewAll, &QPushButton::clicked, this, &StockTakesDashboardWidget::openList);
    auto refresh = refreshButton(card);
    connect(refresh, &QToolButton::clicked, this, &StockTakesDashboardWidget::loadData);
    if (state == QLatin1String("empty")) {
        auto row = new QHBoxLayout;
        row->addWidget(look::iconLabel(icons::Glyph::Box, QColor(0x9E, 0x9E, 0x9E), 32, card));
        auto texts = new QVBoxLayout;
        texts->addWidget(look::text(QStringLiteral("No ongoing stock takes"), 12, 700, QColor(), card));
        texts->addWidget(look::text(QStringLiteral("Conduct inventory counts and reconcile stock"), 10, 400,
                                    QColor(0x75, 0x75, 0x75), card));
        row->addLayout(texts, 1);
        row->addWidget(refresh);
        // The only road to the list, and so to a first stock take.
        row->addWidget(viewAll);
        c->addLayout(row);
        return;
    }
    auto head = new QHBoxLayout;
    auto icon = look::iconLabel(icons::Glyph::Box, rgb(kGreen), 22, card);
    icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 6px;").arg(look::css(look::withAlpha(rgb(kGreen), 0.1))));
    head->addWidget(icon);
    auto texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(look::text(QStringLiteral("Stock Takes"), 13, 700, QColor(), card));
    texts->addWidget(look::text(QStringLiteral("Inventory counting & reconciliation"), 10, 400, QColor(0x75, 0x75, 0x75), card));
    head->addLayout(texts, 1);
    head->addWidget(refresh);
    head->addWidget(viewAll);
    c->addLayout(head);
    auto divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    c->addWidget(divider);
    // "full" promises rows in at least one list, not in both, so each section is tested on its own
    // and an empty one leaves no heading behind.
    if (!inProgress_.isEmpty())
        c->addWidget(buildSection(QStringLiteral("In Progress"), kBlue, 0xFF1976D2, 0xFFBBDEFB, inProgress_, card));
    if (!pending_.isEmpty())
        c->addWidget(buildSection(QStringLiteral("Pending Approval"), kOrange, 0xFFF57C00, 0xFFFFE0B2, pending_, card));
}

// `square` colours the small mark before the title, while `text` and `fill` colour the count
// badge. The caller passes the pairs that statusChip() uses for the same statuses.
QWidget* StockTakesDashboardWidget::buildSection(const QString& title, unsigned square, unsigned text, unsigned fill,
                                                 const QList<ReadRow<StockTake>>& list, QWidget* parent) {
    auto w = new QWidget(parent);
    // The object name hangs on the exact title: any wording other than "In Progress" is named as
    // the pending section. A reworded title must be changed here as well.
    w->setObjectName(title == QLatin1String("In Progress") ? QStringLiteral("inProgressSection")
                                                            : QStringLiteral("pendingApprovalSection"));
    auto c = new QVBoxLayout(w);
    c->setContentsMargins(0, 4, 0, 0);
    c->setSpacing(4);
    auto head = new QHBoxLayout;
    auto sq = new QWidget(w);
    sq->setFixedSize(10, 10);
    sq->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(rgb(square).name()));
    head->addWidget(sq);
    head->addWidget(look::text(title, 11, 600, QColor(), w));
    // Counts the rows shown, not all that exist: with 12 stock takes in progress the list was cut
    // to 5 and the badge says 5. Unreadable rows count too.
    auto count = badge(QString::number(list.size()), text, fill, w);
    count->setObjectName(QStringLiteral("sectionBadge"));
    head->addWidget(count);
    head->addStretch(1);
    c->addLayout(head);
    // A row without a record still takes its place as a notice, so one bad entry neither hides the
    // others nor vanishes unseen.
    for (const ReadRow<StockTake>& row : list)
        c->addWidget(row.record ? buildRow(*row.record, w)
                                : unreadableRow(QStringLiteral("This stock take could not be read"), row.unreadable, w));
    return w;
}

QWidget* StockTakesDashboardWidget::buildRow(const StockTake& st, QWidget* parent) {
    QPointer<StockTakesDashboardWidget> self(this);
    // The tap handler needs its own copy: `st` refers to an entry of a list that the next load
    // replaces.
    const StockTake shown = st;
    auto row = new TapRow([self, shown] {
        if (!self) return;
        // The record travels to the details page as JSON text beside its title, the same two
        // arguments that StockTakesListView::openDetails() sends. The two must change together.
        NavigationService::push(self, PageFactory::create(pages::kStockTakeDetailView,
                                                          {{"title", nameOf(shown)},
                                                           {"json", QString::fromStdString(shown.toJson().dump())}}));
    }, parent);
    row->setObjectName(QStringLiteral("stockTakeRow"));
    auto h = new QHBoxLayout(row);
    h->setContentsMargins(4, 6, 4, 6);
    auto texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto name = new ElidedLabel(nameOf(st), 1, row);
    QFont f = name->font();
    f.setBold(true);
    name->setFont(f);
    texts->addWidget(name);
    auto figures = new QHBoxLayout;
    figures->addWidget(look::iconLabel(icons::Glyph::Box, QColor(0x75, 0x75, 0x75), 14, row));
    // Reads as counted of total, such as "3/20 items". Missing figures show as 0, so a record with
    // neither reads "0/0 items".
    figures->addWidget(look::text(figure(st.itemsCounted) + "/" + figure(st.totalProducts) + " items", 10, 400,
                                  QColor(0x75, 0x75, 0x75), row));
    figures->addSpacing(10);
    figures->addWidget(look::iconLabel(icons::Glyph::People, QColor(0x75, 0x75, 0x75), 14, row));
    figures->addWidget(look::text(figure(st.participantCount), 10, 400, QColor(0x75, 0x75, 0x75), row));
    figures->addStretch(1);
    texts->addLayout(figures);
    h->addLayout(texts, 1);
    // Small form without tooltips: four 10 px dots, three 8 px connectors and six 2 px gaps take
    // 76 px, and the name gets the width that is left.
    h->addWidget(stepper(st, 10, 8, false, row));
    h->addWidget(look::iconLabel(icons::Glyph::Chevron, QColor(0x9E, 0x9E, 0x9E), 16, row));
    return row;
}

}  // namespace app
