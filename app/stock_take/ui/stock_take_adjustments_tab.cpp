/*
 * Shows the adjustments of one stock take, filtered by status and loaded page by page, and lets a
 * permitted user approve, modify, reject, approve all or apply them. State lives in the members,
 * and rebuild() throws the whole body away and draws it again from them, so code that changes
 * state calls rebuild() afterwards. loadFirstPage() starts each fresh load and raises generation_,
 * which makes replies to older loads drop out. Reviews go through a dialog, then sendReview(),
 * then a reload and a deferred notice to the owner. inFlight_ guards single adjustments,
 * processing_ the two bulk actions.
 */
#include "stock_take/ui/stock_take_adjustments_tab.h"

#include "widgets/details_look.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/confirm_with_warning.h"
#include "services_and_utils/ui/dialog_service.h"
#include "stock_take/stock_take_report.h"
#include "stock_take/stock_take_service.h"
#include "stock_take/ui/stock_take_review_dialogs.h"
#include "stock_take/ui/stock_take_ui_kit.h"
#include "widgets/card.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/elided_label.h"
#include "theming/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

using namespace stocktakeui;

namespace stock_take_adjustments_tab_cpp {

// The colour is a packed number that still has to go through rgb() before it reaches a widget.
struct StatusLook {
    unsigned color;
    icons::Glyph glyph;
};

// Modified shares the look of approved, as it does in the counts. A status that fits none of the
// tests gets the grey question look instead of being hidden.
StatusLook lookOf(const StockTakeAdjustment& a) {
    if (a.isPending()) return {kOrange, icons::Glyph::Hourglass};
    if (a.isApproved() || a.isModified()) return {kDone, icons::Glyph::SuccessCircle};
    if (a.isRejected()) return {kRed, icons::Glyph::Close};
    return {0xFF9E9E9E, icons::Glyph::Help};
}

// QLabel guesses the format of its text by default, so a product code or an error message
// containing tags would be rendered as markup. Plain text shows it literally; use this helper for
// texts that come from data.
QLabel* adjText(const QString& text, int points, int weight, const QColor& color, QWidget* parent) {
    auto l = look::text(text, points, weight, color, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

}  // namespace stock_take_adjustments_tab_cpp

using namespace stock_take_adjustments_tab_cpp;

// The first rebuild() gives the tab a body at once; loadFirstPage() then draws it again in the
// loading state and sends the requests.
StockTakeAdjustmentsTab::StockTakeAdjustmentsTab(StockTake stockTake, std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent), stockTake_(std::move(stockTake)), onChanged_(std::move(onChanged)) {
    setObjectName(QStringLiteral("stockTakeAdjustmentsTab"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    rebuild();
    loadFirstPage();
}

// Asked afresh at each call and not cached, so a change of rights takes effect at the next rebuild
// or the next press.
bool StockTakeAdjustmentsTab::canApprove() const {
    return StockTakeContext::of(this).rights.hasPermission(QStringLiteral("can_approve_stock_take_adjustments"));
}

// Totals come from counts_ once a load has filled it. Its four keys are set together, so it is
// non-empty even when every total is zero. Until then the loaded rows are counted, with modified
// ones under "approved", the same grouping as in the totals.
int StockTakeAdjustmentsTab::countOf(const QString& status) const {
    if (!counts_.isEmpty()) return counts_.value(status);
    int n = 0;
    for (const auto& a : adjustments_) {
        if (status == QLatin1String("all")) ++n;
        else if (status == QLatin1String("approved") ? (a.isApproved() || a.isModified()) : a.status == status) ++n;
    }
    return n;
}

// The value is the chip's own word: "pending", "approved", "rejected" or "all". Pressing the chip
// already selected is allowed and simply reloads.
void StockTakeAdjustmentsTab::setFilter(const QString& filter) {
    filter_ = filter;
    loadFirstPage();
}

// Starts over from page 1 and sends two requests side by side: the filtered page for the list, and
// the adjustments regardless of filter for the chip totals. The spinner stays until both have
// answered.
void StockTakeAdjustmentsTab::loadFirstPage() {
    // A stock take without an id has nothing to ask for, so the tab leaves the loading state and
    // draws with what it holds.
    if (!stockTake_.id) {
        loading_ = false;
        return rebuild();
    }
    loading_ = true;
    // A page request still under way will be dropped by its generation and so never clears this
    // flag itself. Left set, it would block loadMore() for good.
    loadingMore_ = false;
    error_.clear();
    moreError_.clear();
    keepScroll_ = -1;
    // rebuild() takes the scroll position from scroll_, so clearing it here makes the new list
    // start at the top.
    scroll_ = nullptr;
    rebuild();
    // Each reply compares this number with the member. If the filter goes from "pending" to "all"
    // while generation 4 is loading, the new load is 5 and both late replies of 4 are ignored.
    const int generation = ++generation_;
    QPointer<StockTakeAdjustmentsTab> self(this);
    // Both flags are raised before either request goes out, so the first answer cannot mistake the
    // other for finished.
    listPending_ = countsPending_ = true;
    // The tab shows once both the page and the counts are in; a failure of
    // either is never an empty list or a zero: the error with its retry.
    auto finish = [self](const QString& error) {
        // Only the first error is kept and shown, so when both requests fail for lack of a network
        // there is one toast, not two. The callers have already checked self, which this lambda
        // relies on.
        if (!error.isEmpty() && self->error_.isEmpty()) {
            self->error_ = error;
            CommunicationServices::showErrorToast(error);
        }
        if (self->listPending_ || self->countsPending_) return;
        self->loading_ = false;
        self->rebuild();
    };
    // "all" is a word of the chips only; the service is given no status for it.
    const std::optional<QString> status = filter_ == QLatin1String("all") ? std::nullopt : std::optional<QString>(filter_);
    StockTakeService::instance().getAdjustments(
        *stockTake_.id, 1, kPageSize, status,
        [self, generation, finish](const StockTakeAnswer<QList<StockTakeAdjustment>>& a) {
            if (!self || self->generation_ != generation) return;
            self->listPending_ = false;
            if (a.ok) {
                self->adjustments_ = a.value;
                self->currentPage_ = 1;
                // A full page is taken as a sign that more follow. When the last page happens to
                // be exactly full, one further request returns no rows and turns this off.
                self->hasMore_ = a.value.size() >= kPageSize;
            }
            finish(a.ok ? QString() : a.error);
        },
        this);
    // The filter is not passed on here, so the chip totals stay the same whichever chip is
    // selected.
    StockTakeReportLoader::loadAdjustments(
        stockTake_,
        [self, generation, finish](const StockTakeAnswer<QList<StockTakeAdjustment>>& a) {
            if (!self || self->generation_ != generation) return;
            self->countsPending_ = false;
            if (a.ok) {
                QHash<QString, int> counts{{QStringLiteral("pending"), 0}, {QStringLiteral("approved"), 0},
                                           {QStringLiteral("rejected"), 0}, {QStringLiteral("all"), int(a.value.size())}};
                // Three pending, one approved, two modified and one rejected give pending 3,
                // approved 3, rejected 1 and all 7. A row with another status is counted under
                // "all" alone.
                for (const auto& adj : a.value) {
                    if (adj.isPending()) ++counts[QStringLiteral("pending")];
                    else if (adj.isApproved() || adj.isModified()) ++counts[QStringLiteral("approved")];
                    else if (adj.isRejected()) ++counts[QStringLiteral("rejected")];
                }
                self->counts_ = counts;
            }
            finish(a.ok ? QString() : a.error);
        },
        this);
}

// Appends the next page to the rows. It is called from scrolling and from the retry button, and
// the guard lets one request run at a time and none during a first load.
void StockTakeAdjustmentsTab::loadMore() {
    if (!stockTake_.id || loading_ || loadingMore_ || !hasMore_) return;
    loadingMore_ = true;
    const bool retrying = !moreError_.isEmpty();
    moreError_.clear();
    // The generation is read, not raised: the new page belongs to the current load and must be
    // dropped when a newer one starts.
    const int generation = generation_;
    // currentPage_ moves on only after a success. If page 3 fails it stays at 2, and the retry
    // asks for page 3 again, so no page is skipped.
    const int page = currentPage_ + 1;
    QPointer<StockTakeAdjustmentsTab> self(this);
    const std::optional<QString> status = filter_ == QLatin1String("all") ? std::nullopt : std::optional<QString>(filter_);
    StockTakeService::instance().getAdjustments(
        *stockTake_.id, page, kPageSize, status,
        [self, generation, page](const StockTakeAnswer<QList<StockTakeAdjustment>>& a) {
            if (!self || self->generation_ != generation) return;
            self->loadingMore_ = false;
            if (a.ok) {
                self->adjustments_.append(a.value);
                self->currentPage_ = page;
                self->hasMore_ = a.value.size() >= kPageSize;
            } else {
                // The rows stay; the end of the list offers the retry.
                self->moreError_ = a.error;
            }
            self->rebuild();
        },
        this);
    // On a retry the error row is on screen and has to give way to the spinner. When scrolling
    // brought us here, the spinner is already at the end of the list.
    if (retrying) rebuild();
}

// Asks for the next page while kLoadAhead pixels are still left below, so that rows can arrive
// before the end is reached. After a failed page scrolling stays quiet, and only the retry button
// asks again; otherwise each movement would send another failing request.
void StockTakeAdjustmentsTab::onScroll(int value) {
    if (!scroll_) return;
    const int max = scroll_->verticalScrollBar()->maximum();
    if (max > 0 && value >= max - kLoadAhead && moreError_.isEmpty()) loadMore();
}

// Replaces the body with one drawn from the current members. The order of the tests decides what
// is seen: loading first, then the error, then chips, banner, list and apply bar.
void StockTakeAdjustmentsTab::rebuild() {
    // Rebuilding keeps the reader's place in the list.
    keepScroll_ = scroll_ ? scroll_->verticalScrollBar()->value() : -1;
    if (body_) {
        // This often runs inside a click on a button that belongs to the old body. Deleting the
        // body on the spot would destroy that button while its signal is still being delivered, so
        // it is hidden, detached and deleted once control is back in the event loop.
        body_->hide();
        body_->setParent(nullptr);
        body_->deleteLater();
    }
    // The old scroll area goes with the old body. The loading, error and empty states leave this
    // null, and onScroll() and the next rebuild() test for that.
    scroll_ = nullptr;
    body_ = new QWidget(this);
    auto v = new QVBoxLayout(body_);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    column_->addWidget(body_);
    if (loading_) {
        v->addStretch(1);
        v->addWidget(new CircularSpinner(28, 3, rgb(kGreen), body_), 0, Qt::AlignHCenter);
        v->addStretch(1);
        return;
    }
    if (!error_.isEmpty()) {
        auto box = new QWidget(body_);
        auto b = new QVBoxLayout(box);
        b->addStretch(1);
        b->addWidget(look::iconLabel(icons::Glyph::ErrorOutline, rgb(kRed), 48, box), 0, Qt::AlignHCenter);
        auto why = adjText(error_, 11, 400, QColor(), box);
        why->setObjectName(QStringLiteral("errorText"));
        why->setWordWrap(true);
        why->setAlignment(Qt::AlignCenter);
        b->addWidget(why);
        auto retry = look::filledButton(QStringLiteral("Retry"), icons::Glyph::Refresh, rgb(kGreen), box);
        retry->setObjectName(QStringLiteral("retryButton"));
        connect(retry, &QPushButton::clicked, this, &StockTakeAdjustmentsTab::loadFirstPage);
        b->addWidget(retry, 0, Qt::AlignHCenter);
        b->addStretch(1);
        v->addWidget(box, 1);
        return;
    }
    // Read once for the whole drawing, so the banner, cards and apply bar agree. The actions check
    // the permission again themselves.
    const bool approve = canApprove();
    // Chips over the loaded rows.
    auto chips = new QWidget(body_);
    auto ch = new QHBoxLayout(chips);
    ch->setContentsMargins(12, 8, 12, 0);
    struct Chip {
        const char* value;
        const char* text;
        unsigned color;
    };
    for (const Chip& c : {Chip{"pending", "Pending", kOrange}, Chip{"approved", "Approved", kDone},
                          Chip{"rejected", "Rejected", kRed}, Chip{"all", "All", kGreen}}) {
        const QString value = QString::fromLatin1(c.value);
        const bool selected = filter_ == value;
        auto b = new QPushButton(QString::fromLatin1(c.text) + QStringLiteral(" (") + QString::number(countOf(value)) +
                                     QLatin1Char(')'),
                                 chips);
        b->setObjectName(QStringLiteral("chip_") + value);
        b->setCheckable(true);
        b->setChecked(selected);
        if (selected) b->setIcon(icons::icon(icons::Glyph::Check, rgb(c.color), 16));
        const QColor col = rgb(c.color);
        b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 14px; padding: 4px 12px; background: %2; }")
                             .arg(look::css(col), selected ? look::css(look::withAlpha(col, 0.2)) : QStringLiteral("transparent")));
        // The value is captured by copy because the loop's string is gone by the time of the
        // click.
        connect(b, &QPushButton::clicked, this, [this, value] { setFilter(value); });
        ch->addWidget(b);
    }
    ch->addStretch(1);
    v->addWidget(chips);

    const int pending = countOf(QStringLiteral("pending"));
    const int approved = countOf(QStringLiteral("approved"));
    // The banner belongs to the approval stage alone; in other stages the chips still give the
    // totals.
    if (stockTake_.isPendingApproval()) {
        auto banner = new Card(body_);
        banner->setObjectName(QStringLiteral("reviewBanner"));
        banner->setFill(rgb(0xFFFFF8E1));
        auto bl = new QHBoxLayout(banner);
        bl->setContentsMargins(12, 8, 12, 8);
        bl->addWidget(look::iconLabel(icons::Glyph::Hourglass, rgb(0xFFFFA000), 22, banner));
        auto t = adjText(QString::number(pending) + QStringLiteral(" pending, ") + QString::number(approved) +
                           QStringLiteral(" approved"),
                       11, 600, QColor(), banner);
        t->setObjectName(QStringLiteral("bannerText"));
        bl->addWidget(t, 1);
        // Offered only to a permitted user with something left to approve. While a bulk action
        // runs, the button stays visible but disabled.
        if (approve && pending > 0) {
            auto all = new QPushButton(processing_ ? QStringLiteral("Approving...") : QStringLiteral("Approve All"), banner);
            all->setObjectName(QStringLiteral("approveAllButton"));
            all->setFlat(true);
            all->setEnabled(!processing_);
            connect(all, &QPushButton::clicked, this, &StockTakeAdjustmentsTab::approveAll);
            bl->addWidget(all);
            if (processing_) bl->addWidget(new CircularSpinner(16, 2, rgb(0xFFFFA000), banner));
        }
        auto wrapBanner = new QWidget(body_);
        auto wl = new QHBoxLayout(wrapBanner);
        wl->setContentsMargins(12, 0, 12, 0);
        wl->addWidget(banner);
        v->addWidget(wrapBanner);
    }

    // The list.
    QWidget* listPart;
    // The list can be empty while other chips have totals, since it holds only the rows of the
    // chosen filter.
    if (adjustments_.isEmpty()) {
        listPart = buildEmpty(body_);
    } else {
        scroll_ = new QScrollArea(body_);
        scroll_->setObjectName(QStringLiteral("adjustmentsList"));
        scroll_->setWidgetResizable(true);
        scroll_->setFrameShape(QFrame::NoFrame);
        auto inner = new QWidget(scroll_);
        auto il = new QVBoxLayout(inner);
        il->setContentsMargins(12, 4, 12, 12);
        il->setSpacing(10);
        for (const auto& a : adjustments_) il->addWidget(buildCard(a, approve, inner));
        if (!moreError_.isEmpty()) {
            auto row = new QWidget(inner);
            row->setObjectName(QStringLiteral("loadMoreError"));
            auto rl = new QHBoxLayout(row);
            auto why = adjText(QStringLiteral("Could not load more: ") + moreError_, 10, 400, rgb(kRed), row);
            why->setWordWrap(true);
            rl->addWidget(why, 1);
            auto retry = look::outlinedButton(QStringLiteral("Retry"), icons::Glyph::Refresh, rgb(kGreen), row);
            retry->setObjectName(QStringLiteral("retryMoreButton"));
            connect(retry, &QPushButton::clicked, this, &StockTakeAdjustmentsTab::loadMore);
            rl->addWidget(retry);
            il->addWidget(row);
        } else if (hasMore_) {
            // No request is tied to this spinner: it marks that more pages are expected, and
            // scrolling near it triggers loadMore().
            auto spinner = new CircularSpinner(22, 2, rgb(kGreen), inner);
            spinner->setObjectName(QStringLiteral("moreProgress"));
            il->addWidget(spinner, 0, Qt::AlignHCenter);
        }
        il->addStretch(1);
        scroll_->setWidget(inner);
        connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &StockTakeAdjustmentsTab::onScroll);
        if (keepScroll_ >= 0) {
            const int keep = keepScroll_;
            QPointer<QScrollArea> s(scroll_);
            // The scroll range is not known until the new contents have been laid out, and a value
            // set now would be cut to the old range. Waiting for the event loop solves that, and
            // the guarded pointer covers another rebuild happening first.
            QTimer::singleShot(0, this, [s, keep] {
                if (s) s->verticalScrollBar()->setValue(keep);
            });
        }
        listPart = scroll_;
    }
    // finished() is called straight away because the reload shows its own spinner. By then the
    // indicator's body has already been replaced, but it still exists, since rebuild() only
    // schedules its deletion.
    auto refresher = new DesktopRefreshIndicator(
        listPart,
        [self = QPointer<StockTakeAdjustmentsTab>(this)](std::function<void()> finished) {
            if (self) self->loadFirstPage();
            finished();
        },
        rgb(kGreen), body_);
    v->addWidget(refresher, 1);

    // Pending rows do not hold this back: with 3 approved and 2 pending the button reads "Apply 3
    // Adjustments to Inventory". Modified adjustments are included in that number.
    if (approve && stockTake_.isPendingApproval() && approved > 0) {
        auto bar = new QWidget(body_);
        auto bl = new QHBoxLayout(bar);
        bl->setContentsMargins(12, 4, 12, 12);
        auto apply = look::filledButton(processing_ ? QStringLiteral("Applying...")
                                                    : QStringLiteral("Apply ") + QString::number(approved) +
                                                          QStringLiteral(" Adjustments to Inventory"),
                                        icons::Glyph::Check, rgb(kGreen), bar);
        apply->setObjectName(QStringLiteral("applyButton"));
        apply->setEnabled(!processing_);
        connect(apply, &QPushButton::clicked, this, &StockTakeAdjustmentsTab::applyAdjustments);
        bl->addWidget(apply, 1);
        v->addWidget(bar);
    }
}

// Starts from the wording for "all" and replaces it when the filter matches one of the three
// others, so an unexpected filter still gets a sensible text.
QWidget* StockTakeAdjustmentsTab::buildEmpty(QWidget* parent) {
    struct Empty {
        const char* filter;
        icons::Glyph glyph;
        const char* title;
    };
    Empty e{"all", icons::Glyph::Transfer, "No adjustments found"};
    for (const Empty& x : {Empty{"pending", icons::Glyph::SuccessCircle, "No pending adjustments"},
                           Empty{"approved", icons::Glyph::ThumbUp, "No approved adjustments"},
                           Empty{"rejected", icons::Glyph::Blocked, "No rejected adjustments"}})
        if (filter_ == QLatin1String(x.filter)) e = x;
    auto box = new QWidget(parent);
    box->setObjectName(QStringLiteral("emptyState"));
    auto b = new QVBoxLayout(box);
    b->addStretch(1);
    b->addWidget(look::iconLabel(e.glyph, QColor(0x9E, 0x9E, 0x9E), 56, box), 0, Qt::AlignHCenter);
    // Wrapping texts take the whole width and centre their lines: a wrapped
    // label aligned in its layout gets the height of one line and is cut.
    auto t = adjText(QString::fromLatin1(e.title), 14, 700, QColor(), box);
    t->setObjectName(QStringLiteral("emptyTitle"));
    t->setAlignment(Qt::AlignHCenter);
    b->addWidget(t);
    auto line = adjText(QStringLiteral("Complete the stock take to generate adjustments"), 10, 400, QColor(0x75, 0x75, 0x75), box);
    line->setObjectName(QStringLiteral("emptyText"));
    line->setAlignment(Qt::AlignHCenter);
    b->addWidget(line);
    b->addStretch(1);
    return box;
}

// Draws one adjustment. The caller passes the permission in, so every card of a drawing follows
// the same answer; the review buttons appear only on pending rows.
QWidget* StockTakeAdjustmentsTab::buildCard(const StockTakeAdjustment& a, bool approve, QWidget* parent) {
    auto card = new Card(parent);
    card->setObjectName(QStringLiteral("adjustmentCard"));
    auto v = new QVBoxLayout(card);
    v->setContentsMargins(14, 12, 14, 12);
    v->setSpacing(8);
    auto top = new QHBoxLayout;
    auto names = new QVBoxLayout;
    auto name = new ElidedLabel(a.productName(), 1, card);
    name->setObjectName(QStringLiteral("productName"));
    QFont nf = name->font();
    nf.setBold(true);
    nf.setPointSizeF(12);
    name->setFont(nf);
    names->addWidget(name);
    if (auto code = a.barcode(); code && !code->isEmpty()) names->addWidget(adjText(*code, 9, 400, QColor(0x75, 0x75, 0x75), card));
    top->addLayout(names, 1);
    const StatusLook sl = lookOf(a);
    auto status = look::chip(sl.glyph, a.statusLabel(), rgb(sl.color), rgb(sl.color), 0.1, card);
    status->setObjectName(QStringLiteral("statusChip"));
    top->addWidget(status, 0, Qt::AlignTop);
    v->addLayout(top);

    // Expected -> counted, and the variance.
    const double variance = a.varianceQuantity.value_or(0);
    const bool up = variance > 0;
    // Takes one colour for the tint, the arrow and the figure: a variance of 3 is drawn in the
    // done colour with an arrow up, one of -2 in red with an arrow down.
    const QColor tone = rgb(up ? kDone : kRed);
    auto qty = look::tintedCard(tone, 0.05, 0.0, card);
    auto ql = new QHBoxLayout(qty);
    ql->setContentsMargins(10, 6, 10, 6);
    // Returns the small column without placing it, so that the variance column can still be
    // recoloured below. The object name ends up on the value label, not on the column.
    auto column = [&](const QString& caption, const QString& value, const char* object) {
        auto w = new QWidget(qty);
        auto l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        l->addWidget(adjText(caption, 9, 400, QColor(0x75, 0x75, 0x75), w));
        auto val = adjText(value, 12, 700, QColor(), w);
        val->setObjectName(QString::fromLatin1(object));
        l->addWidget(val);
        return w;
    };
    ql->addWidget(column(QStringLiteral("Expected"), stocktake::quantityText(a.expectedQuantity), "expectedValue"));
    ql->addWidget(look::iconLabel(icons::Glyph::Chevron, QColor(0x9E, 0x9E, 0x9E), 16, qty));
    ql->addWidget(column(QStringLiteral("Counted"), stocktake::quantityText(a.countedQuantity), "countedValue"));
    ql->addStretch(1);
    ql->addWidget(look::iconLabel(up ? icons::Glyph::ArrowUp : icons::Glyph::ArrowDown, tone, 18, qty));
    auto vw = column(QStringLiteral("Variance"), stocktake::signedWhole(variance), "varianceValue");
    // The label is found by the name given one line earlier. The two must stay equal, because
    // findChild() returns null for a name it does not find.
    vw->findChild<QLabel*>(QStringLiteral("varianceValue"))->setStyleSheet(QStringLiteral("color: %1;").arg(tone.name()));
    ql->addWidget(vw);
    v->addWidget(qty);

    if (auto reason = a.reasonCategoryLabel())
        v->addWidget(look::iconRow(icons::Glyph::Label, QColor(0x75, 0x75, 0x75), adjText(*reason, 10, 400, QColor(), card), card));

    if (a.isPending() && approve) {
        // Drawn from inFlight_, so the buttons of a row whose review is under way stay disabled
        // through any rebuild, while the other rows remain usable.
        const bool busy = a.id && inFlight_.contains(*a.id);
        auto row = new QHBoxLayout;
        row->addStretch(1);
        auto reject = look::outlinedButton(QStringLiteral("Reject"), icons::Glyph::Close, rgb(kRed), card);
        reject->setObjectName(QStringLiteral("rejectButton"));
        auto modify = look::outlinedButton(QStringLiteral("Modify"), icons::Glyph::Edit, QColor(0x61, 0x61, 0x61), card);
        modify->setObjectName(QStringLiteral("modifyButton"));
        auto ok = look::filledButton(QStringLiteral("Approve"), icons::Glyph::Check, rgb(kGreen), card);
        ok->setObjectName(QStringLiteral("approveButton"));
        for (QPushButton* b : {reject, modify, ok}) {
            b->setEnabled(!busy);
            row->addWidget(b);
        }
        // The adjustment is copied into each handler. The reference points into adjustments_,
        // which a reload replaces and a further page may move in memory.
        connect(reject, &QPushButton::clicked, this, [this, a] { rejectAdjustment(a); });
        connect(modify, &QPushButton::clicked, this, [this, a] { modifyAdjustment(a); });
        connect(ok, &QPushButton::clicked, this, [this, a] { approveAdjustment(a); });
        v->addLayout(row);
    }
    return card;
}

namespace stock_take_adjustments_tab_cpp {

// Opens a review dialog (or takes the test's answer) and hands a map on.
void askReview(QWidget* context, AdjustmentReviewDialog::Kind kind, const StockTakeAdjustment& a,
               std::function<void(const QVariantMap&)> done) {
    // The question can outlive the tab. If the tab is gone, or the dialog cannot be shown, an
    // empty answer is given so the question does not stay open.
    QPointer<QWidget> guard(context);
    DialogService::ask(
        context, {QStringLiteral("form"), AdjustmentReviewDialog::titleOf(kind), a.productName()},
        [guard, kind, a](DialogService::Completion answer) {
            if (!guard) return answer(QVariant());
            auto dialog = new AdjustmentReviewDialog(kind, a);
            if (!DialogService::showDialog(guard, dialog, answer)) answer(QVariant());
        },
        [done](const QVariant& answer) {
            // Only a filled-in form arrives as a map. A cancelled or unopened dialog gives
            // something else, and then done is not called and nothing is sent.
            if (answer.typeId() == QMetaType::QVariantMap) done(answer.toMap());
        });
}

// A missing key and an empty category both read as an empty string, and both become "no category".
std::optional<QString> categoryOf(const QVariantMap& m) {
    const QString c = m.value(QStringLiteral("category")).toString();
    return c.isEmpty() ? std::nullopt : std::optional<QString>(c);
}

}  // namespace stock_take_adjustments_tab_cpp

// The shared path of approve, modify and reject. The caller supplies the request as a function
// that receives the callback; this method marks the row busy, handles the answer and shows the
// matching toast.
void StockTakeAdjustmentsTab::sendReview(int64_t id, const QString& success, const QString& failure,
                                         const std::function<void(StockTakeCallback<bool>)>& send) {
    // One request per adjustment at a time, whatever is pressed meanwhile.
    if (inFlight_.contains(id)) return;
    // The id goes in before the rebuild, so the new drawing already has this row's buttons
    // disabled.
    inFlight_.insert(id);
    rebuild();
    QPointer<StockTakeAdjustmentsTab> self(this);
    send([self, id, success, failure](const StockTakeAnswer<bool>& a) {
        if (!self) return;
        // Taken out on success and failure alike and before any redrawing; otherwise the row would
        // stay locked.
        self->inFlight_.remove(id);
        // Both parts are needed: ok says that the request went through, value that the review was
        // accepted. An answer with ok true and value false is a failure, shown with the generic
        // text when it carries no message.
        if (a.ok && a.value) {
            CommunicationServices::showSuccessToast(success);
            self->loadFirstPage();
            return self->tellChanged();
        }
        // "success": false shows the back end's own message.
        CommunicationServices::showErrorToast(a.error.isEmpty() ? failure : a.error);
        self->rebuild();
    });
}

// Run after a successful review or bulk action, once the tab's own reload has started.
void StockTakeAdjustmentsTab::tellChanged() {
    // The details screen reads the stock take again, so its overview's
    // figures follow every review, not only the apply.
    auto changed = onChanged_;
    // The callback is copied and run from the event loop, without reference to this tab. The reply
    // handler can thus finish first, and the owner is free to replace the tab in response.
    if (changed) QTimer::singleShot(0, [changed] { changed(); });
}

// Checks the permission and the row, asks for notes and a category, then sends. Rows without an id
// are ignored, since there is nothing to address the request to.
void StockTakeAdjustmentsTab::approveAdjustment(const StockTakeAdjustment& a) {
    if (!canApprove())
        return CommunicationServices::showErrorToast(QStringLiteral("You don't have permission to approve adjustments"));
    if (!a.id || inFlight_.contains(*a.id)) return;
    // Only the id is kept for later; the reference may no longer be valid when the dialog is
    // answered.
    const int64_t id = *a.id;
    QPointer<StockTakeAdjustmentsTab> self(this);
    askReview(this, AdjustmentReviewDialog::Kind::approve, a, [self, id](const QVariantMap& m) {
        // The dialog may have been open for a while, so the tab's existence and the permission are
        // both checked again before anything is sent.
        if (!self || !self->canApprove()) return;
        const QString reason = m.value(QStringLiteral("notes")).toString().trimmed();
        const auto category = categoryOf(m);
        self->sendReview(id, QStringLiteral("Adjustment approved"), QStringLiteral("Failed to approve adjustment"),
                         [self, id, reason, category](StockTakeCallback<bool> cb) {
                             StockTakeService::instance().approveAdjustment(id, reason, category, std::move(cb), self);
                         });
    });
}

// Works like approving, with a new quantity that has to be readable before the request is made.
void StockTakeAdjustmentsTab::modifyAdjustment(const StockTakeAdjustment& a) {
    if (!canApprove())
        return CommunicationServices::showErrorToast(QStringLiteral("You don't have permission to modify adjustments"));
    if (!a.id || inFlight_.contains(*a.id)) return;
    const int64_t id = *a.id;
    QPointer<StockTakeAdjustmentsTab> self(this);
    askReview(this, AdjustmentReviewDialog::Kind::modify, a, [self, id](const QVariantMap& m) {
        if (!self || !self->canApprove()) return;
        const QVariant q = m.value(QStringLiteral("quantity"));
        // A number is taken as it is, and any other kind is read from its text: a double 7.5 is
        // used directly, while an integer 7 goes through readQuantity() as "7". When nothing can
        // be read, a toast appears and the adjustment stays untouched.
        const auto quantity = q.typeId() == QMetaType::Double ? std::optional<double>(q.toDouble())
                                                              : AdjustmentReviewDialog::readQuantity(q.toString());
        if (!quantity) return CommunicationServices::showErrorToast(QStringLiteral("Invalid quantity"));
        const QString reason = m.value(QStringLiteral("notes")).toString().trimmed();
        const auto category = categoryOf(m);
        const double value = *quantity;
        self->sendReview(id, QStringLiteral("Adjustment modified and approved"), QStringLiteral("Failed to modify adjustment"),
                         [self, id, reason, category, value](StockTakeCallback<bool> cb) {
                             StockTakeService::instance().modifyAdjustment(id, reason, category, value, std::move(cb), self);
                         });
    });
}

// Follows the same steps as approving, but sends only notes and no category.
void StockTakeAdjustmentsTab::rejectAdjustment(const StockTakeAdjustment& a) {
    if (!canApprove())
        return CommunicationServices::showErrorToast(QStringLiteral("You don't have permission to reject adjustments"));
    if (!a.id || inFlight_.contains(*a.id)) return;
    const int64_t id = *a.id;
    QPointer<StockTakeAdjustmentsTab> self(this);
    askReview(this, AdjustmentReviewDialog::Kind::reject, a, [self, id](const QVariantMap& m) {
        if (!self || !self->canApprove()) return;
        const QString notes = m.value(QStringLiteral("notes")).toString().trimmed();
        // Notes that are blank after trimming are sent as absent, not as an empty text.
        const std::optional<QString> sent = notes.isEmpty() ? std::nullopt : std::optional<QString>(notes);
        self->sendReview(id, QStringLiteral("Adjustment rejected"), QStringLiteral("Failed to reject adjustment"),
                         [self, id, sent](StockTakeCallback<bool> cb) {
                             StockTakeService::instance().rejectAdjustment(id, sent, std::move(cb), self);
                         });
    });
}

// Approves the waiting adjustments of the whole stock take in one request, whichever chip is
// selected. The number in the question comes from the loaded totals; the one in the success toast
// comes from the answer.
void StockTakeAdjustmentsTab::approveAll() {
    if (!canApprove())
        return CommunicationServices::showErrorToast(QStringLiteral("You don't have permission to approve adjustments"));
    if (processing_) return;
    const int pending = countOf(QStringLiteral("pending"));
    if (pending == 0) return CommunicationServices::showInfoToast(QStringLiteral("No pending adjustments"));
    QPointer<StockTakeAdjustmentsTab> self(this);
    DialogService::confirm(
        this, QStringLiteral("Approve All"),
        QStringLiteral("This will approve all ") + QString::number(pending) + QStringLiteral(" pending adjustments. Continue?"),
        QStringLiteral("Approve All"), QStringLiteral("Cancel"), [self](bool yes) {
            // processing_ is tested again, because another bulk action may have started while the
            // question was open.
            if (!self || !yes || self->processing_) return;
            if (!self->stockTake_.id) return CommunicationServices::showErrorToast(QStringLiteral("The stock take has no id"));
            // Shared with applyAdjustments(), so approving all and applying cannot run at the same
            // time. The rebuild that follows disables both buttons.
            self->processing_ = true;
            self->rebuild();
            StockTakeService::instance().approveAllAdjustments(*self->stockTake_.id, [self](const ApproveAllResult& r) {
                if (!self) return;
                // Cleared before the outcome is handled, so that the reload or the rebuild below
                // draws the buttons enabled again.
                self->processing_ = false;
                if (r.success) {
                    CommunicationServices::showSuccessToast(QStringLiteral("Approved ") + QString::number(r.approvedCount()) +
                                                            QStringLiteral(" adjustments"));
                    self->loadFirstPage();
                    return self->tellChanged();
                }
                // An empty message is treated like a missing one, so the toast always has some
                // text.
                CommunicationServices::showErrorToast(r.message && !r.message->isEmpty() ? *r.message : QStringLiteral("Failed to approve all"));
                self->rebuild();
            }, self);
        });
}

// Writes the approved differences to the inventory. As this cannot be undone, it asks through the
// confirmation with a warning instead of the plain one used for approving all.
void StockTakeAdjustmentsTab::applyAdjustments() {
    if (!canApprove())
        return CommunicationServices::showErrorToast(QStringLiteral("You don't have permission to apply adjustments"));
    if (processing_) return;
    // Modified adjustments count as approved here, so a stock take with two modified and no
    // plainly approved rows can still be applied.
    if (countOf(QStringLiteral("approved")) == 0)
        return CommunicationServices::showInfoToast(QStringLiteral("No approved adjustments to apply"));
    QPointer<StockTakeAdjustmentsTab> self(this);
    confirmWithWarning(
        this, QStringLiteral("Apply Adjustments"),
        QStringLiteral("This will update inventory levels based on approved adjustments."),
        QStringLiteral("This action cannot be undone."), QStringLiteral("Apply"), QStringLiteral("Cancel"), [self](bool yes) {
            // The same second check as for approving all: a closed tab, a "no" or a bulk action
            // already running ends it here without a request.
            if (!self || !yes || self->processing_) return;
            if (!self->stockTake_.id) return CommunicationServices::showErrorToast(QStringLiteral("The stock take has no id"));
            self->processing_ = true;
            self->rebuild();
            StockTakeService::instance().applyAdjustments(*self->stockTake_.id, [self](const ApplyResult& r) {
                if (!self) return;
                self->processing_ = false;
                if (r.success) {
                    CommunicationServices::showSuccessToast(QStringLiteral("Applied ") + QString::number(r.appliedCount()) +
                                                            QStringLiteral(" adjustments to inventory"));
                    // The reload fetches the rows and totals as they stand after applying, instead
                    // of adjusting them here.
                    self->loadFirstPage();
                    return self->tellChanged();
                }
                CommunicationServices::showErrorToast(r.message && !r.message->isEmpty() ? *r.message
                                                                                         : QStringLiteral("Failed to apply adjustments"));
                // After a failure nothing is reloaded; the rows stay and the buttons come back, so
                // the user can try again.
                self->rebuild();
            }, self);
        });
}

}  // namespace app
