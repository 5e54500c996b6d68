/*
 * Shows the counted items of one stock take page by page, with filter chips, summary figures, a
 * lazily built card list and a details panel in the lower half of a splitter. The loaded items
 * stay in items_ in arrival order, shown_ holds the indexes that pass the filter, and rows_
 * carries one blank model row per shown index plus at times a trailing progress or retry row. A
 * load fills items_, then rebuilds or extends shown_ and rows_ together, then the header; the list
 * asks buildCard() for a widget by row number. Answers that belong to an older load are dropped by
 * comparing generation_.
 */
#include "stock_take/ui/stock_take_items_tab.h"
#include "widgets/shared_kit.h"

#include "services_and_utils/money_text.h"
#include "business_price/business_price.h"
#include "business_user/business_user.h"
#include "pagination/ui/lazy_cell_view.h"
#include "products/product_model.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/text_service.h"
#include "stock_take/stock_take_report.h"
#include "stock_take/stock_take_service.h"
#include "stock_take/ui/stock_take_ui_kit.h"
#include "widgets/card.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/elided_label.h"
#include "theming/icons.h"
#include "widgets/thumbnail.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace app {

using namespace stocktakeui;

namespace stock_take_items_tab_cpp {

const QColor kItemHint(0x75, 0x75, 0x75);

// Names, notes and error messages come from data, and a QLabel left to itself would read something
// like "<b>" in them as markup; forcing plain text shows them as typed.
QLabel* itemText(const QString& text, int points, int weight, const QColor& color, QWidget* parent) {
    auto l = look::text(text, points, weight, color, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

using CountedItemCard = TapTarget<Card>;

// The product's first photo, else an inventory mark on light grey.
class CountedItemPicture : public QWidget {
public:
    CountedItemPicture(QString reference, QWidget* parent) : QWidget(parent), reference_(std::move(reference)) { setFixedSize(56, 56); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // An empty reference takes the drawn fallback below instead, a grey rounded square with a
        // 24 pixel mark centred in the 56 pixel widget: (56 - 24) / 2 = 16 on each side.
        if (!reference_.isEmpty()) return paintThumbnail(p, QRectF(rect()), reference_, icons::Glyph::Box, 8, this);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF5, 0xF5, 0xF5));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
        p.drawPixmap(QRect(16, 16, 24, 24), icons::pixmap(icons::Glyph::Box, QColor(0x9E, 0x9E, 0x9E), 24));
    }

private:
    QString reference_;
};

// Empty when nobody is recorded as counter, "No name" when there is a person without a name. Both
// callers test countedBy first, so the empty result does not reach the screen.
QString counterName(const StockTakeItem& i) {
    if (!i.countedBy) return {};
    return i.countedBy->name.isEmpty() ? QStringLiteral("No name") : i.countedBy->name;
}

// Each link on the way to the photo may be absent: price, product, photo list or its first entry.
// Any gap gives an empty string, which the picture widget takes as "draw the fallback".
QString firstPhoto(const StockTakeItem& i) {
    if (!i.businessPrice || !i.businessPrice->product) return {};
    const auto& photos = i.businessPrice->product->photos;
    return photos && !photos->isEmpty() ? photos->first() : QString();
}

// The product's own barcode wins over the one scanned during the count. An item marked as a new
// product looks at newProductBarcode and not at the linked product; in both cases an empty code
// counts as none and falls through to barcodeScanned. With product code "123" and scanned code
// "456" the result is "123"; with an empty product code it is "456".
std::optional<QString> barcodeOf(const StockTakeItem& i) {
    if (i.isNewProduct) {
        if (i.newProductBarcode && !i.newProductBarcode->isEmpty()) return i.newProductBarcode;
    } else if (i.businessPrice && i.businessPrice->product && i.businessPrice->product->barcode &&
               !i.businessPrice->product->barcode->isEmpty()) {
        return i.businessPrice->product->barcode;
    }
    if (i.barcodeScanned && !i.barcodeScanned->isEmpty()) return i.barcodeScanned;
    return std::nullopt;
}

}  // namespace stock_take_items_tab_cpp

using namespace stock_take_items_tab_cpp;

// Serves both the row list and the counts on the chips, so the two agree. "all" has no test of its
// own: it, like any unknown word, reaches the last line and lets everything through. An item with
// variance -2 passes "variance" and "negative" but not "positive".
bool StockTakeItemsTab::passes(const StockTakeItem& item, const QString& filter) {
    const double v = item.variance();
    if (filter == QLatin1String("variance")) return v != 0;
    if (filter == QLatin1String("positive")) return v > 0;
    if (filter == QLatin1String("negative")) return v < 0;
    return true;
}

// Builds the four pages (spinner, empty, failed, content) once and later just switches between
// them. The load comes last because its answer writes to the chips, the summary labels, the list
// and the error text, which must exist by then.
StockTakeItemsTab::StockTakeItemsTab(StockTake stockTake, QWidget* parent) : QWidget(parent), stockTake_(std::move(stockTake)) {
    setObjectName(QStringLiteral("stockTakeItemsTab"));
    states_ = new QStackedLayout(this);
    spinner_ = new QWidget(this);
    {
        auto l = new QVBoxLayout(spinner_);
        l->addStretch(1);
        l->addWidget(new CircularSpinner(28, 3, rgb(kGreen), spinner_), 0, Qt::AlignHCenter);
        l->addStretch(1);
    }
    empty_ = new QWidget(this);
    empty_->setObjectName(QStringLiteral("emptyState"));
    {
        auto l = new QVBoxLayout(empty_);
        l->addStretch(1);
        l->addWidget(look::iconLabel(icons::Glyph::Box, kItemHint, 64, empty_), 0, Qt::AlignHCenter);
        // Full width with centred lines, so a wrapped text keeps its height.
        for (QLabel* text : {itemText(QStringLiteral("No items counted yet"), 14, 700, QColor(), empty_),
                             itemText(QStringLiteral("Start counting to see items here"), 10, 400, kItemHint, empty_)}) {
            text->setAlignment(Qt::AlignHCenter);
            l->addWidget(text);
        }
        l->addStretch(1);
    }
    failed_ = new QWidget(this);
    failed_->setObjectName(QStringLiteral("errorState"));
    {
        auto l = new QVBoxLayout(failed_);
        l->addStretch(1);
        l->addWidget(look::iconLabel(icons::Glyph::ErrorOutline, rgb(kRed), 48, failed_), 0, Qt::AlignHCenter);
        failedText_ = itemText(QString(), 11, 400, QColor(), failed_);
        failedText_->setObjectName(QStringLiteral("errorText"));
        failedText_->setWordWrap(true);
        failedText_->setAlignment(Qt::AlignCenter);
        l->addWidget(failedText_);
        auto retry = look::filledButton(QStringLiteral("Retry"), icons::Glyph::Refresh, rgb(kGreen), failed_);
        retry->setObjectName(QStringLiteral("retryButton"));
        connect(retry, &QPushButton::clicked, this, &StockTakeItemsTab::loadItems);
        l->addWidget(retry, 0, Qt::AlignHCenter);
        l->addStretch(1);
    }

    content_ = new QWidget(this);
    auto column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto chips = new QWidget(content_);
    auto ch = new QHBoxLayout(chips);
    ch->setContentsMargins(12, 8, 12, 0);
    // refreshHeader() pairs these buttons with its own table by position, so the order here and
    // the order there must stay the same. The words are also the filter values that passes()
    // compares.
    for (const char* value : {"all", "variance", "positive", "negative"}) {
        auto b = new QPushButton(chips);
        b->setObjectName(QStringLiteral("chip_") + QString::fromLatin1(value));
        b->setCheckable(true);
        // A click toggles a checkable button by itself, so clicking the selected chip would
        // uncheck it; setFilter() ends in refreshHeader(), which sets the checked state again from
        // filter_.
        connect(b, &QPushButton::clicked, this, [this, value] { setFilter(QString::fromLatin1(value)); });
        ch->addWidget(b);
        chips_ << b;
    }
    ch->addStretch(1);
    column->addWidget(chips);

    auto summary = look::tintedCard(rgb(kGreen), 0.05, 0.0, content_);
    summary->setObjectName(QStringLiteral("summaryBar"));
    auto sl = new QHBoxLayout(summary);
    sl->setContentsMargins(12, 8, 12, 8);
    // The value label is handed back through the pointer, so the three members are set only after
    // the entry() calls below; the object names have to follow them.
    auto entry = [&](icons::Glyph g, const QString& caption, QLabel** value) {
        auto w = new QWidget(summary);
        auto l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        l->addWidget(look::iconLabel(g, rgb(kGreen), 20, w), 0, Qt::AlignHCenter);
        *value = itemText(QString(), 13, 700, QColor(), w);
        l->addWidget(*value, 0, Qt::AlignHCenter);
        l->addWidget(itemText(caption, 9, 400, kItemHint, w), 0, Qt::AlignHCenter);
        sl->addWidget(w, 1);
    };
    entry(icons::Glyph::SuccessCircle, QStringLiteral("Total Counted"), &totalValue_);
    entry(icons::Glyph::Warning, QStringLiteral("With Variance"), &varianceValue_);
    entry(icons::Glyph::Transfer, QStringLiteral("Net Variance"), &netValue_);
    totalValue_->setObjectName(QStringLiteral("totalCounted"));
    varianceValue_->setObjectName(QStringLiteral("withVariance"));
    netValue_->setObjectName(QStringLiteral("netVariance"));
    auto sw = new QWidget(content_);
    auto swl = new QHBoxLayout(sw);
    swl->setContentsMargins(12, 0, 12, 0);
    swl->addWidget(summary);
    column->addWidget(sw);

    split_ = new QSplitter(Qt::Vertical, content_);
    // Dragging the handle cannot squeeze the list or the panel down to nothing.
    split_->setChildrenCollapsible(false);
    auto listHolder = new QWidget(split_);
    auto lh = new QVBoxLayout(listHolder);
    lh->setContentsMargins(0, 0, 0, 0);
    // The model items stay blank: their number tells the list how many rows there are, and
    // buildCard() takes the content from items_ by way of shown_.
    rows_ = new QStandardItemModel(this);
    list_ = new LazyCellView(rows_, [this](int row) { return buildCard(row); }, listHolder);
    list_->setObjectName(QStringLiteral("itemsList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setInsets(QMargins(12, 4, 12, 12));
    connect(list_, &LazyCellView::positionChanged, this, &StockTakeItemsTab::onScroll);
    noMatch_ = itemText(QStringLiteral("No items match the filter"), 11, 400, kItemHint, listHolder);
    noMatch_->setObjectName(QStringLiteral("noMatch"));
    noMatch_->setAlignment(Qt::AlignCenter);
    lh->addWidget(list_, 1);
    // The list and this text share the same place; resetRows() shows one and hides the other.
    lh->addWidget(noMatch_, 1);
    split_->addWidget(listHolder);
    // Moves by the user's drag arrive here and are corrected. setSizes() does not emit
    // splitterMoved, so the correction does not call itself again.
    connect(split_, &QSplitter::splitterMoved, this, [this] { keepDetailsInBounds(); });
    auto refresher = new DesktopRefreshIndicator(
        split_,
        [self = QPointer<StockTakeItemsTab>(this)](std::function<void()> finished) {
            if (self) self->loadItems();
            finished();
        },
        rgb(kGreen), content_);
    column->addWidget(refresher, 1);

    states_->addWidget(spinner_);
    states_->addWidget(empty_);
    states_->addWidget(failed_);
    states_->addWidget(content_);
    showState();
    loadItems();
}

// Copies of the loaded items that pass the filter, in list order. Items on pages not yet fetched
// are not included, and the trailing row has no entry here.
QList<StockTakeItem> StockTakeItemsTab::filteredItems() const {
    QList<StockTakeItem> out;
    for (int i : shown_) out << items_[i];
    return out;
}

QString StockTakeItemsTab::netVarianceText() const {
    double sum = 0;
    for (const auto& i : items_) sum += i.variance();
    const double r = std::round(sum);
    // Rounding -0.4 gives negative zero, which prints as "-0" and still passes r >= 0, so the text
    // would be "+-0". Replacing it with plain 0.0 gives "+0".
    const QString digits = QString::number(r == 0 ? 0.0 : r, 'f', 0);
    return r >= 0 ? QStringLiteral("+") + digits : digits;
}

// Filters what is already loaded, without a new request. The panel closes because row numbers take
// on a new meaning, and filter_ must be set before the two calls that read it.
void StockTakeItemsTab::setFilter(const QString& filter) {
    filter_ = filter;
    closeDetails();
    resetRows();
    refreshHeader();
}

// The order of the tests matters. loadItems() leaves the previous items in place while it waits
// and when it fails, so loading and error have to be checked before items_; an error with no items
// must also win over the empty page.
void StockTakeItemsTab::showState() {
    if (loading_) states_->setCurrentWidget(spinner_);
    else if (!error_.isEmpty()) states_->setCurrentWidget(failed_);
    else if (items_.isEmpty()) states_->setCurrentWidget(empty_);
    else states_->setCurrentWidget(content_);
}

// Recomputes the chip counts and summary from items_, so it has to run after every change to
// items_ or filter_. All figures cover the pages loaded so far and grow as further pages arrive.
void StockTakeItemsTab::refreshHeader() {
    struct Chip {
        const char* value;
        const char* text;
        unsigned color;
    };
    static const Chip chips[] = {{"all", "All", kGreen}, {"variance", "Variance", kOrange}, {"positive", "Surplus", kDone},
                                 {"negative", "Shortage", kRed}};
    for (int c = 0; c < 4; ++c) {
        const QString value = QString::fromLatin1(chips[c].value);
        int n = 0;
        // The bool from passes() adds 1 or 0.
        for (const auto& i : items_) n += passes(i, value);
        const bool selected = filter_ == value;
        const QColor col = rgb(chips[c].color);
        QPushButton* b = chips_[c];
        b->setText(QString::fromLatin1(chips[c].text) + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')'));
        b->setChecked(selected);
        b->setIcon(selected ? icons::icon(icons::Glyph::Check, col, 16) : QIcon());
        b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 14px; padding: 4px 12px; background: %2; }")
                             .arg(look::css(col), selected ? look::css(look::withAlpha(col, 0.2)) : QStringLiteral("transparent")));
    }
    int withVariance = 0;
    // This figure follows the item's own hasVariance(), while the "variance" chip follows
    // passes(); a change to what counts as a variance concerns both places.
    for (const auto& i : items_) withVariance += i.hasVariance();
    totalValue_->setText(QString::number(items_.size()));
    varianceValue_->setText(QString::number(withVariance));
    netValue_->setText(netVarianceText());
}

// Rebuilds the row mapping from nothing: row r shows items_[shown_[r]]. If items 0, 3 and 7 pass,
// shown_ is {0, 3, 7} and row 1 is item 3.
void StockTakeItemsTab::resetRows() {
    shown_.clear();
    for (int i = 0; i < items_.size(); ++i)
        if (passes(items_[i], filter_)) shown_ << i;
    rows_->clear();
    // One extra row is added at the end when more pages may follow or the last request for one
    // failed, but not below an empty list. Three matches with hasMore_ set give four rows, and row
    // 3 is the progress row.
    const int count = shown_.size() + ((hasMore_ || !moreError_.isEmpty()) && !shown_.isEmpty() ? 1 : 0);
    for (int r = 0; r < count; ++r) rows_->appendRow(new QStandardItem);
    list_->setVisible(!shown_.isEmpty());
    noMatch_->setVisible(shown_.isEmpty());
}

// Starts again from page 1, for the first load, the retry button and the refresh gesture alike. A
// stock take without an id has nothing to ask for and leaves the state as it is.
void StockTakeItemsTab::loadItems() {
    if (!stockTake_.id) return;
    loading_ = true;
    currentPage_ = 1;
    // A request for a further page may still be out. Its answer will be dropped by the generation
    // test before it can clear this flag, so without the reset here loadMoreItems() would stay
    // blocked.
    loadingMore_ = false;
    error_.clear();
    moreError_.clear();
    closeDetails();
    showState();
    // Raising the number makes the answers to all earlier requests stale, first page and further
    // pages alike.
    const int generation = ++generation_;
    QPointer<StockTakeItemsTab> self(this);
    StockTakeService::instance().getCountedItems(
        *stockTake_.id, 1, kPageSize,
        [self, generation](const StockTakeAnswer<QList<StockTakeItem>>& a) {
            // The tab may have been destroyed, or a newer load started, before the answer came;
            // then nothing may be touched.
            if (!self || self->generation_ != generation) return;
            self->loading_ = false;
            if (a.ok) {
                self->items_ = a.value;
                // A full page is taken as a sign that more follow. If the total is an exact
                // multiple of kPageSize, one further request brings an empty page and ends it.
                self->hasMore_ = a.value.size() >= kPageSize;
                self->resetRows();
                self->refreshHeader();
            } else {
                // A failure is never "No items counted yet".
                self->error_ = a.error;
                self->failedText_->setText(a.error);
                CommunicationServices::showErrorToast(a.error);
            }
            self->showState();
        },
        this);
}

// Fetches the page after the last one loaded, from scrolling or from the retry in the last row.
// The guards allow one such request at a time and none while a full reload runs. Items are
// appended, so existing rows keep their numbers.
void StockTakeItemsTab::loadMoreItems() {
    if (!stockTake_.id || loading_ || loadingMore_ || !hasMore_) return;
    loadingMore_ = true;
    const bool retrying = !moreError_.isEmpty();
    // Has to be cleared before the row is replaced, since buildCard() picks retry or spinner by
    // this text.
    moreError_.clear();
    if (retrying && rows_->rowCount() > shown_.size()) {
        // The trailing row shows the progress again.
        rows_->removeRow(rows_->rowCount() - 1);
        // The new row is as blank as the old one; swapping it makes the list see a changed row and
        // ask for its widget anew.
        rows_->appendRow(new QStandardItem);
    }
    // Taken over without raising it: a further page belongs to the current load and becomes stale
    // only when a reload starts.
    const int generation = generation_;
    // currentPage_ moves on only when the page has arrived. If page 3 fails, it stays at 2 and the
    // retry asks for page 3 again.
    const int page = currentPage_ + 1;
    QPointer<StockTakeItemsTab> self(this);
    StockTakeService::instance().getCountedItems(
        *stockTake_.id, page, kPageSize,
        [self, generation, page](const StockTakeAnswer<QList<StockTakeItem>>& a) {
            if (!self || self->generation_ != generation) return;
            // The page counts as loaded before the rows change: a row removed
            // at the end moves the view, and that must not ask this page again.
            const int from = self->items_.size();
            if (a.ok) {
                self->items_.append(a.value);
                self->currentPage_ = page;
                self->hasMore_ = a.value.size() >= kPageSize;
            } else {
                // The rows stay; the last row offers the retry.
                self->moreError_ = a.error;
            }
            // Must be worked out before shown_ grows. With 20 matches and 21 rows there is a
            // trailing row; after 8 more matches the same test would compare 21 with 28 and miss
            // it. It is removed first so that the new rows follow directly after the old ones.
            const bool trailing = self->rows_->rowCount() > self->shown_.size();
            if (trailing) self->rows_->removeRow(self->rows_->rowCount() - 1);
            // With no matches so far the list is hidden behind the "no match" text, so adding rows
            // would not be enough; resetRows() then rebuilds the mapping and rows and also
            // switches the visibility.
            const bool wasEmpty = self->shown_.isEmpty();
            for (int i = from; i < self->items_.size(); ++i)
                if (passes(self->items_[i], self->filter_)) {
                    self->shown_ << i;
                    if (!wasEmpty) self->rows_->appendRow(new QStandardItem);
                }
            if (wasEmpty) {
                self->resetRows();
            } else if ((self->hasMore_ || !self->moreError_.isEmpty()) && !self->shown_.isEmpty()) {
                // Puts the last row back below the new ones, as a spinner while pages remain or as
                // the retry after a failure.
                self->rows_->appendRow(new QStandardItem);
            }
            self->refreshHeader();
            // Cleared last: the row changes above can move the view and call onScroll(), and until
            // here that call returns at the guard in loadMoreItems().
            self->loadingMore_ = false;
        },
        this);
}

// Asks for the next page a little before the end is reached. After a failed page, scrolling no
// longer triggers a request, so a failing server is not asked again on each movement; the retry
// button is the way on.
void StockTakeItemsTab::onScroll(int pixels, int maximum) {
    if (maximum > 0 && pixels >= maximum - kLoadAhead && moreError_.isEmpty()) loadMoreItems();
}

// Makes the widget for one row when the list asks for it. A row number at or past the end of
// shown_ is the trailing row, which shows the retry if moreError_ is set and the spinner
// otherwise.
QWidget* StockTakeItemsTab::buildCard(int row) {
    if (row >= shown_.size()) {
        auto w = new QWidget;
        auto l = new QHBoxLayout(w);
        l->setContentsMargins(0, 8, 0, 8);
        if (!moreError_.isEmpty()) {
            w->setObjectName(QStringLiteral("loadMoreError"));
            auto why = itemText(QStringLiteral("Could not load more: ") + moreError_, 10, 400, rgb(kRed), w);
            why->setWordWrap(true);
            l->addWidget(why, 1);
            auto retry = look::outlinedButton(QStringLiteral("Retry"), icons::Glyph::Refresh, rgb(kGreen), w);
            retry->setObjectName(QStringLiteral("retryMoreButton"));
            connect(retry, &QPushButton::clicked, this, &StockTakeItemsTab::loadMoreItems);
            l->addWidget(retry);
        } else {
            w->setObjectName(QStringLiteral("moreProgress"));
            l->addWidget(new CircularSpinner(22, 2, rgb(kGreen), w), 0, Qt::AlignHCenter);
        }
        return w;
    }
    const StockTakeItem& item = items_[shown_[row]];
    QPointer<StockTakeItemsTab> self(this);
    // Keeps the row number and not the item: a reference into items_ could dangle once another
    // page is appended. The number stays right because pages add rows at the end.
    auto card = new CountedItemCard([self, row] { if (self) self->showItemDetails(row); }, nullptr);
    card->setObjectName(QStringLiteral("itemCard"));
    auto h = new QHBoxLayout(card);
    h->setContentsMargins(12, 10, 12, 10);
    h->setSpacing(12);
    h->addWidget(new CountedItemPicture(firstPhoto(item), card));
    auto texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto name = new ElidedLabel(stocktake::itemDisplayName(item), 1, card);
    name->setObjectName(QStringLiteral("itemName"));
    QFont nf = name->font();
    nf.setBold(true);
    name->setFont(nf);
    texts->addWidget(name);
    auto q = new QLabel(card);
    q->setObjectName(QStringLiteral("quantities"));
    // The bold part needs markup, which itemText() turns off, so this label is made directly.
    q->setTextFormat(Qt::RichText);
    q->setText(QStringLiteral("System: ") + stocktake::quantityText(item.snapshotQuantity) + QStringLiteral("  <b>Counted: ") +
               stocktake::quantityText(item.countedQuantity) + QStringLiteral("</b>"));
    texts->addWidget(q);
    if (item.countedBy) texts->addWidget(itemText(QStringLiteral("By: ") + counterName(item), 9, 400, kItemHint, card));
    h->addLayout(texts, 1);
    const double v = item.variance();
    // A surplus gets an upward arrow in the done colour and a shortage a downward one in red; an
    // exact match gets the mark in the other branch instead of a zero.
    if (v != 0) {
        const QColor tone = rgb(v > 0 ? kDone : kRed);
        auto pill = new QFrame(card);
        pill->setObjectName(QStringLiteral("variancePill"));
        pill->setStyleSheet(QStringLiteral("QFrame#variancePill { background: %1; border-radius: 14px; }").arg(look::css(look::withAlpha(tone, 0.1))));
        auto pl = new QHBoxLayout(pill);
        pl->setContentsMargins(10, 4, 12, 4);
        pl->addWidget(look::iconLabel(v > 0 ? icons::Glyph::ArrowUp : icons::Glyph::ArrowDown, tone, 16, pill));
        auto t = itemText(stocktake::signedWhole(v), 11, 700, tone, pill);
        t->setObjectName(QStringLiteral("varianceText"));
        pl->addWidget(t);
        h->addWidget(pill, 0, Qt::AlignVCenter);
    } else {
        auto ok = look::iconLabel(icons::Glyph::SuccessCircle, rgb(0xFF81C784), 24, card);
        ok->setObjectName(QStringLiteral("noVarianceMark"));
        h->addWidget(ok, 0, Qt::AlignVCenter);
    }
    // Rows stand apart inside the list.
    auto outer = new QWidget;
    auto ol = new QVBoxLayout(outer);
    ol->setContentsMargins(0, 0, 0, 8);
    card->setParent(outer);
    ol->addWidget(card);
    return outer;
}

// Does nothing when no panel is open, so callers need not check.
void StockTakeItemsTab::closeDetails() {
    if (!details_) return;
    details_->hide();
    // The panel's own close button leads here, so the panel must not be deleted while that button
    // is still delivering its click; deletion waits for the event loop, and hide() takes it off
    // the screen meanwhile.
    details_->deleteLater();
    details_ = nullptr;
}

// With a height of 600 the panel may take 240 to 540. Dragged down to 200 it is set back to 240
// and the list gets 360.
void StockTakeItemsTab::keepDetailsInBounds() {
    if (!details_) return;
    const int total = split_->height();
    if (total <= 0) return;
    // The panel stays between 40 and 90 % of the height.
    const int want = std::clamp(split_->sizes().value(1), total * 40 / 100, total * 90 / 100);
    split_->setSizes({total - want, want});
}

void StockTakeItemsTab::showItemDetails(int row) {
    // The upper bound also keeps out the trailing row, which has no item behind it.
    if (row < 0 || row >= shown_.size()) return;
    closeDetails();
    // The reference is needed only while the panel is built; the labels get their own text, so a
    // later change to items_ does not reach an open panel.
    const StockTakeItem& item = items_[shown_[row]];
    auto panel = new Card(split_);
    panel->setObjectName(QStringLiteral("itemDetails"));
    auto outer = new QVBoxLayout(panel);
    outer->setContentsMargins(16, 6, 16, 12);
    auto grip = new QFrame(panel);
    grip->setFixedSize(40, 4);
    grip->setStyleSheet(QStringLiteral("background: #BDBDBD; border-radius: 2px;"));
    outer->addWidget(grip, 0, Qt::AlignHCenter);
    auto head = new QHBoxLayout;
    auto title = itemText(stocktake::itemDisplayName(item), 15, 700, QColor(), panel);
    title->setObjectName(QStringLiteral("detailsTitle"));
    title->setWordWrap(true);
    head->addWidget(title, 1);
    auto close = new QPushButton(panel);
    close->setObjectName(QStringLiteral("closeDetails"));
    close->setFlat(true);
    close->setToolTip(QStringLiteral("Close"));
    close->setIcon(icons::icon(icons::Glyph::Close, QColor(0x61, 0x61, 0x61), 20));
    connect(close, &QPushButton::clicked, this, &StockTakeItemsTab::closeDetails);
    head->addWidget(close, 0, Qt::AlignTop);
    outer->addLayout(head);
    // The title and close button lie outside the scroll area and stay in view while long notes are
    // scrolled.
    auto scroll = new QScrollArea(panel);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto body = new QWidget(scroll);
    auto v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    if (auto code = barcodeOf(item)) v->addWidget(itemText(QStringLiteral("Barcode: ") + *code, 10, 400, kItemHint, body));
    auto detailRow = [&](const QString& caption, const QString& value, const QColor& color = QColor()) {
        auto r = new QWidget(body);
        r->setObjectName(QStringLiteral("detailRow"));
        auto l = new QHBoxLayout(r);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(itemText(caption, 10, 400, kItemHint, r));
        l->addStretch(1);
        auto val = itemText(value, 10, 700, color, r);
        val->setObjectName(QStringLiteral("value"));
        l->addWidget(val);
        // Joins caption and value for screen readers, which would otherwise meet two separate
        // labels.
        r->setAccessibleName(caption + QStringLiteral(": ") + value);
        v->addWidget(r);
    };
    detailRow(QStringLiteral("System Quantity"), stocktake::quantityText(item.snapshotQuantity));
    detailRow(QStringLiteral("Counted Quantity"), stocktake::quantityText(item.countedQuantity));
    const double var = item.variance();
    detailRow(QStringLiteral("Variance"), stocktake::signedWhole(var), var > 0 ? rgb(kDone) : var < 0 ? rgb(kRed) : QColor());
    // From here on, a detail that was not recorded gets no row at all.
    if (item.observedPrice)
        detailRow(QStringLiteral("Price at Count"), MoneyText::figure(*item.observedPrice));
    if (item.countedBy) detailRow(QStringLiteral("Counted By"), counterName(item));
    if (item.countedAt)
        detailRow(QStringLiteral("Counted At"), QLocale(QLocale::English).toString(item.countedAt->toLocalTime(), QStringLiteral("MMM d, yyyy h:mm AP")));
    if (item.locationDescription && !item.locationDescription->isEmpty()) detailRow(QStringLiteral("Location"), *item.locationDescription);
    if (item.notes && !item.notes->isEmpty()) {
        v->addWidget(itemText(QStringLiteral("Notes"), 11, 700, QColor(), body));
        auto notes = itemText(*item.notes, 10, 400, QColor(), body);
        notes->setWordWrap(true);
        notes->setStyleSheet(QStringLiteral("background: #F5F5F5; border-radius: 8px; padding: 8px;"));
        v->addWidget(notes);
    }
    v->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    split_->addWidget(panel);
    details_ = panel;
    const int total = std::max(split_->height(), 100);
    split_->setSizes({total * 40 / 100, total * 60 / 100});
}

}  // namespace app
