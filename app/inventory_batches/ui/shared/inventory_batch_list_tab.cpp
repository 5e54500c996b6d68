/*
 * Lists a listing's stock batches as read-only cards, loaded page by page from the back end. A
 * stack of four pages shows loading, error, empty or the cards, chosen by showState() from
 * batches_, loading_ and error_. fetchBatches() sends each request and its answer updates those
 * fields first, then the cards, the stack and the trailing row. Scrolling, resizing and a changed
 * scroll range all lead to fetchMoreBatches(), whose guards decide whether a request goes out. The
 * card layout keeps a fixed order of cards, an optional trailing row and a closing stretch, and
 * the insert positions rely on it.
 */
#include "inventory_batches/ui/shared/inventory_batch_list_tab.h"

#include "services_and_utils/money_text.h"
#include "business_price/business_price.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/support/number_text.h"
#include "services_and_utils/support/text_service.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/clear_layout.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

namespace inventory_batch_list_tab_cpp {
// Stacks the items in the middle by means of equal stretches above and below. The items are
// reparented to the new widget, which owns them from then on.
QWidget* centred(const QList<QWidget*>& items, QWidget* parent) {
    auto w = new QWidget(parent);
    auto column = new QVBoxLayout(w);
    column->addStretch(1);
    for (QWidget* item : items) {
        item->setParent(w);
        column->addWidget(item, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    return w;
}
QWidget* detailItem(icons::Glyph glyph, const QString& label, const QString& value, const QColor& valueColor,
                    QWidget* parent) {
    auto w = new QWidget(parent);
    auto row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(look::iconLabel(glyph, look::argb(look::kGrey), 16, w), 0, Qt::AlignTop);
    auto column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(look::text(label, 9, 400, look::argb(look::kTextGrey), w));
    auto v = look::text(value, 10, 600, valueColor, w);
    // The object name is built from the label, as in "batchDetail_Original", so rewording a label
    // also changes the name the widget is found by.
    v->setObjectName(QStringLiteral("batchDetail_") + label);
    column->addWidget(v);
    row->addLayout(column, 1);
    return w;
}
// Made without a parent; the caller has to put it into a layout or give it an owner.
QWidget* badge(icons::Glyph glyph, const QString& text, unsigned color) {
    auto c = look::tintedCard(look::argb(color), 0.1, 1.0);
    c->setObjectName(QStringLiteral("batchBadge"));
    auto row = new QHBoxLayout(c);
    row->setContentsMargins(8, 3, 8, 3);
    row->setSpacing(4);
    row->addWidget(look::iconLabel(glyph, look::argb(color), 12, c));
    auto l = look::text(text, 10, 700, look::argb(color), c);
    l->setWordWrap(false);
    l->setObjectName(QStringLiteral("batchBadgeText"));
    row->addWidget(l);
    return c;
}
}  // namespace inventory_batch_list_tab_cpp

InventoryBatchListTab::InventoryBatchListTab(SharedBusinessPrice listing, QWidget* parent)
    : QWidget(parent), listing_(std::move(listing)) {
    using namespace inventory_batch_list_tab_cpp;
    setObjectName(QStringLiteral("inventoryBatchListTab"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    states_ = new QStackedWidget(this);
    column->addWidget(states_);

    auto loadingText = look::text(QStringLiteral("Loading batches..."));
    // The order of the addWidget() calls fixes the indexes that showState() uses: 0 loading, 1
    // error, 2 empty, 3 cards. As the first page added, this one is also current before anything
    // is fetched.
    states_->addWidget(centred({new CircularSpinner(32, 3, look::argb(look::kGreen)), loadingText}, states_));

    auto retry = look::filledButton(QStringLiteral("Try Again"), icons::Glyph::Refresh, look::argb(look::kGreen));
    retry->setObjectName(QStringLiteral("batchesTryAgain"));
    connect(retry, &QPushButton::clicked, this, [this] { fetchBatches(true); });
    errorLabel_ = look::text(QString(), 10, 400, look::argb(look::kTextGrey));
    errorLabel_->setAlignment(Qt::AlignCenter);
    states_->addWidget(centred({look::iconLabel(icons::Glyph::ErrorCircle, look::argb(look::kRed), 56),
                                look::text(QStringLiteral("Failed to load batches"), 14, 700), errorLabel_, retry},
                               states_));

    // The empty page sits in a scroll area of its own so that it can carry the same refresh
    // indicator as the cards.
    auto emptyScroll = new QScrollArea;
    emptyScroll->setWidgetResizable(true);
    emptyScroll->setFrameShape(QFrame::NoFrame);
    auto emptyBody = centred({look::iconLabel(icons::Glyph::Box, look::argb(look::kGrey), 80),
                              look::text(QStringLiteral("No Batches Yet"), 15, 700),
                              look::text(QStringLiteral("Add your first stock batch using the button below"), 10, 400,
                                         look::argb(look::kTextGrey))},
                             emptyScroll);
    emptyBody->setObjectName(QStringLiteral("noBatchesYet"));
    emptyScroll->setWidget(emptyBody);
    QPointer<InventoryBatchListTab> self(this);
    // Reports finished as soon as the fetch has started, not when the answer comes. The wait is
    // still visible, because a refresh empties batches_ and showState() turns to the loading page.
    // The callback is run even if the tab is gone, so the indicator is not left waiting.
    auto refresher = [self](std::function<void()> finished) {
        if (self) self->fetchBatches(true);
        finished();
    };
    states_->addWidget(new DesktopRefreshIndicator(emptyScroll, refresher));

    scroll_ = new QScrollArea;
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    cards_ = new QWidget(scroll_);
    cardsLayout_ = new QVBoxLayout(cards_);
    cardsLayout_->setContentsMargins(12, 8, 12, 96);
    cardsLayout_->setSpacing(10);
    // This stretch stays the last item for good. It pushes the cards to the top, and other code
    // inserts before it at count() - 1.
    cardsLayout_->addStretch(1);
    scroll_->setWidget(cards_);
    states_->addWidget(new DesktopRefreshIndicator(scroll_, refresher));
    // Can fire several times at the end of the range; fetchMoreBatches() ignores the calls made
    // while a page is loading.
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value >= scroll_->verticalScrollBar()->maximum()) fetchMoreBatches();
    });
    // The range changes when cards are added or the viewport changes its height, and either can
    // leave the list too short to scroll.
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { checkFill(); });
}

void InventoryBatchListTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Loading waits for the first time the tab is shown. fetchBatches() sets the flag too, so a
    // fetch made before that is not repeated here.
    if (started_) return;
    started_ = true;
    fetchBatches();
}

void InventoryBatchListTab::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    checkFill();
}

// With refresh set, starts over from page 1 and drops what was loaded; otherwise asks for page_,
// which is the first page, the next one or the one that failed last. State and spinner are updated
// before the request is sent, and once more when its answer arrives.
void InventoryBatchListTab::fetchBatches(bool refresh) {
    started_ = true;
    if (refresh) {
        page_ = 1;
        batches_.clear();
        hasMore_ = true;
        // Keeps the one closing stretch and removes the cards and the trailing row before it.
        widgets::clearLayout(cardsLayout_, {.keepLast = 1});
        // The row went with the cleared layout, so the pointer is dropped before updateTrailing()
        // could touch it.
        trailing_ = nullptr;
    }
    loading_ = true;
    error_ = false;
    showState();
    updateTrailing();
    // Numbers the requests so that a late answer can be told from the current one. If request 1 is
    // still open when a refresh sends request 2, the answer to 1 finds generation_ at 2 and is
    // ignored, and loading_ stays true for the second.
    const int generation = ++generation_;
    const int page = page_;
    const QString id = listing_ && listing_->id ? QString::number(*listing_->id) : QString();
    QPointer<InventoryBatchListTab> self(this);
    ApiService(this).get(
        QStringLiteral("inventory_batches?business_price_id=") + id + QStringLiteral("&page=") + QString::number(page),
        [self, generation, refresh](const ApiResponse& r) {
            // The pointer is tested first, since generation_ is read through it.
            if (!self || generation != self->generation_) return;
            self->loading_ = false;
            QString why;
            QList<InventoryBatchModel> read;
            // The batches are the list under "data" of an object body.
            const AnswerReader answer = AnswerReader::list(r, "data");
            if (!answer.ok()) {
                why = answer.errorTextOr(QStringLiteral("Failed to load batches"));
            } else {
                for (const auto& row : readRows<InventoryBatchModel>(answer.value())) {
                    if (!row.readable()) {
                        // One unreadable row fails the whole page. The rows before it sit in the
                        // local list and are not added, so a retry cannot produce them twice.
                        why = row.unreadable;
                        break;
                    }
                    read.append(*row.record);
                }
            }
            if (!why.isEmpty()) {
                // The same page is asked for again by the retry row or "Try Again".
                self->error_ = true;
                self->errorText_ = why;
                self->showState();
                self->updateTrailing();
                return;
            }
            if (refresh) self->batches_.clear();
            self->batches_.append(read);
            // A page of 16 rows or more promises another one; 15 or fewer ends the list. page_
            // moves on only in the first case.
            self->hasMore_ = read.size() > 15;
            if (self->hasMore_) ++self->page_;
            // Runs before updateTrailing(), while the spinner row of this load may still be in the
            // layout; appendCards() allows for it in its insert position.
            self->appendCards(read);
            self->showState();
            self->updateTrailing();
            // If the new cards still fit, the scroll range stays at 0 and rangeChanged does not
            // fire, so the check is made here. The zero timer lets the layout take in the cards
            // first.
            QTimer::singleShot(0, self, [self] {
                if (self) self->checkFill();
            });
        });
}

void InventoryBatchListTab::fetchMoreBatches() {
    // After an error nothing loads by itself: scrolling or resizing would otherwise repeat a
    // failing request, so it takes a retry button or a refresh. An empty list is left to the first
    // fetch or a refresh.
    if (!hasMore_ || loading_ || error_ || batches_.isEmpty()) return;
    fetchBatches(false);
}

void InventoryBatchListTab::checkFill() {
    // A hidden tab has no settled size, and judging by it could load page after page unseen.
    if (!isVisible() || batches_.isEmpty()) return;
    QScrollBar* bar = scroll_->verticalScrollBar();
    // Asks for more when all cards fit or the view stands at the end. With a maximum of 400, a
    // value of 400 asks and 120 does not.
    if (bar->maximum() == 0 || bar->value() >= bar->maximum()) fetchMoreBatches();
}

void InventoryBatchListTab::showState() {
    // The first three pages are for a list without batches. Once there are some, the cards stay on
    // show and the trailing row reports loading and errors.
    if (batches_.isEmpty()) {
        if (loading_) states_->setCurrentIndex(0);
        else if (error_) {
            errorLabel_->setText(errorText_.isEmpty() ? QStringLiteral("Unknown error") : errorText_);
            states_->setCurrentIndex(1);
        } else states_->setCurrentIndex(2);
        return;
    }
    states_->setCurrentIndex(3);
}

void InventoryBatchListTab::appendCards(const QList<InventoryBatchModel>& batches) {
    const QString unit = listing_ && listing_->unit ? *listing_->unit : QStringLiteral("units");
    // Inserts before the stretch and, if present, the trailing row. With three cards, a spinner
    // row and the stretch, count() is 5 and the new card goes to index 3; the next then finds 6
    // and goes to 4, so the order is kept.
    for (const InventoryBatchModel& b : batches)
        cardsLayout_->insertWidget(cardsLayout_->count() - 1 - (trailing_ ? 1 : 0), buildBatchCard(b, unit, cards_));
}

void InventoryBatchListTab::updateTrailing() {
    if (trailing_) {
        // Taken out of the layout at once, so that count() is right for the inserts that follow.
        cardsLayout_->removeWidget(trailing_);
        // Deleted later because this can run inside the click of the row's own "Try Again" button,
        // which must outlive its signal.
        trailing_->deleteLater();
        trailing_ = nullptr;
    }
    // Without batches the stack shows a full page for each state, and a row here would not be
    // seen.
    if (batches_.isEmpty()) return;
    if (error_) {
        auto retry = look::outlinedButton(QStringLiteral("Try Again"), icons::Glyph::Refresh, look::argb(look::kGreen));
        retry->setObjectName(QStringLiteral("batchesRetryRow"));
        // Fetches without refresh, so the loaded cards stay and only the failed page is asked for
        // again.
        connect(retry, &QPushButton::clicked, this, [this] { fetchBatches(false); });
        auto row = look::text(QStringLiteral("Failed to load batches"), 10, 400, look::argb(look::kRed));
        row->setAlignment(Qt::AlignCenter);
        trailing_ = inventory_batch_list_tab_cpp::centred({row, retry}, cards_);
    } else if (hasMore_) {
        trailing_ = inventory_batch_list_tab_cpp::centred({new CircularSpinner(24, 3, look::argb(look::kGreen))}, cards_);
        trailing_->setObjectName(QStringLiteral("batchesSpinnerRow"));
    }
    if (trailing_) cardsLayout_->insertWidget(cardsLayout_->count() - 1, trailing_);
}

QWidget* InventoryBatchListTab::buildBatchCard(const InventoryBatchModel& b, const QString& unit, QWidget* parent) {
    using namespace inventory_batch_list_tab_cpp;
    const bool expired = b.isExpired();
    const bool near = b.isNearExpiry();
    const bool out = b.isOutOfStock();
    // The first match wins: expired, near expiry, out of stock, then fine. An expired batch with
    // nothing left is therefore red, though it gets a badge for both. The colour is shared by the
    // tile, the remaining amount and the expiry date.
    const unsigned status = expired ? look::kRed : near ? look::kOrange : out ? look::kGrey : look::kOk;
    const QColor statusColor = look::argb(status);
    auto card = look::plainCard(parent);
    card->setObjectName(QStringLiteral("batchCard"));
    // Also kept as a property, so the status colour can be read from the card without taking its
    // style apart.
    card->setProperty("statusColor", statusColor);
    auto column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);

    auto header = new QHBoxLayout;
    auto tile = look::tintedCard(statusColor, 0.1, 0.0, card);
    tile->setFixedSize(44, 44);
    auto tileLayout = new QVBoxLayout(tile);
    tileLayout->addWidget(look::iconLabel(icons::Glyph::QrCode, statusColor, 24, tile), 0, Qt::AlignCenter);
    header->addWidget(tile);
    auto titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto title = look::text(QStringLiteral("Batch ") + b.batchNumber.value_or(QStringLiteral("N/A")), 12, 700, QColor(), card);
    title->setObjectName(QStringLiteral("batchTitle"));
    titles->addWidget(title);
    if (b.supplier) {
        auto name = look::text(b.supplier->name, 10, 400, look::argb(look::kTextGrey));
        name->setWordWrap(false);
        titles->addWidget(look::iconRow(icons::Glyph::Truck, look::argb(look::kTextGrey), name, card));
    }
    header->addLayout(titles, 1);
    auto amounts = new QVBoxLayout;
    amounts->setSpacing(0);
    auto remaining = look::text(decimalText(b.quantityRemaining.value_or(0)), 16, 700, statusColor, card);
    remaining->setObjectName(QStringLiteral("batchRemaining"));
    remaining->setAlignment(Qt::AlignRight);
    amounts->addWidget(remaining);
    auto unitLabel = look::text(unit, 9, 400, look::argb(look::kTextGrey), card);
    unitLabel->setAlignment(Qt::AlignRight);
    amounts->addWidget(unitLabel);
    header->addLayout(amounts);
    column->addLayout(header);
    // A light drawn line: a frame shape under a styled card paints black.
    auto rule = new QFrame(card);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: #E0E0E0; border: none;"));
    column->addWidget(rule);

    auto figures = new QHBoxLayout;
    // The amount first recorded, next to the remaining amount in the header; either one reads as 0
    // when absent.
    figures->addWidget(detailItem(icons::Glyph::Box, QStringLiteral("Original"), decimalText(b.quantity.value_or(0)), QColor(), card), 1);
    figures->addWidget(detailItem(icons::Glyph::Payments, QStringLiteral("Cost Price"),
                                  b.costPrice ? MoneyText::figure(*b.costPrice)
                                              : QStringLiteral("N/A"),
                                  QColor(), card),
                       1);
    column->addLayout(figures);
    // Either date is enough for the row, and both have the same stretch: two share the width,
    // while a single one takes all of it.
    if (b.manufactureDate || b.expiryDate) {
        auto dates = new QHBoxLayout;
        if (b.manufactureDate)
            dates->addWidget(detailItem(icons::Glyph::Clock, QStringLiteral("Manufactured"),
                                        InventoryBatchModel::dayMonthYear(*b.manufactureDate), QColor(), card), 1);
        if (b.expiryDate)
            dates->addWidget(detailItem(icons::Glyph::Alarm, QStringLiteral("Expires"),
                                        InventoryBatchModel::dayMonthYear(*b.expiryDate), statusColor, card), 1);
        column->addLayout(dates);
    }
    if (b.notes && !b.notes->isEmpty()) {
        auto box = look::tintedCard(look::argb(look::kGrey), 0.08, 0.0, card);
        auto row = new QHBoxLayout(box);
        row->setContentsMargins(8, 6, 8, 6);
        auto notes = look::text(*b.notes, 9, 400, look::argb(look::kTextGrey), box);
        // Appended to the label's existing style, which a plain setStyleSheet() would replace.
        notes->setStyleSheet(notes->styleSheet() + QStringLiteral(" font-style: italic;"));
        // Two lines and 6 pixels more, so a line spacing of 13 gives 32; longer notes are cut off.
        notes->setMaximumHeight(notes->fontMetrics().lineSpacing() * 2 + 6);
        row->addWidget(look::iconLabel(icons::Glyph::Document, look::argb(look::kGrey), 14, box), 0, Qt::AlignTop);
        row->addWidget(notes, 1);
        column->addWidget(box);
    }
    QList<QWidget*> badges;
    // Expired rules out the near-expiry badge, while out of stock is tested on its own, so a card
    // has at most two badges.
    if (expired) badges << badge(icons::Glyph::Warning, QStringLiteral("EXPIRED"), look::kRed);
    else if (near) badges << badge(icons::Glyph::Warning, QStringLiteral("NEAR EXPIRY"), look::kOrange);
    if (out) badges << badge(icons::Glyph::Blocked, QStringLiteral("OUT OF STOCK"), look::kGrey);
    if (!badges.isEmpty()) column->addWidget(look::wrap(badges, 8, card));
    return card;
}

}  // namespace app
