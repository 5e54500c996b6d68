/*
 * Draws the batches held by a BatchSelection as cards with plus and minus buttons, under a summary
 * of how much of the line is covered. The selection owns the data and the loading; its changed
 * signal leads to rebuild(), which redraws the summary and the list from the current state. Button
 * clicks, scrolling and the refresh button go back into the selection and do not edit the widgets
 * themselves. Further pages load at the end of the scroll range, or at once while the list is too
 * short to scroll.
 */
#include "inventory_batches/ui/select_batches_view.h"
#include "services_and_utils/money_text.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"

#include "business_price/business_price.h"
#include "widgets/listing_context.h"
#include "inventory_batches/batch_selection.h"
#include "offline/offline_service.h"
#include "offline/widgets/saved_prices_offer.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/text_service.h"
#include "suppliers/supplier_model.h"
#include "theming/app_theme.h"
#include "widgets/back_bar.h"
#include "widgets/proceed_button.h"
#include "widgets/clear_layout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <cmath>

namespace app {

namespace select_batches_view {

QString oneDecimal(double v) {
    QString t = QString::number(v, 'f', 6);
    while (t.endsWith('0')) t.chop(1);
    if (t.endsWith('.')) t += '0';
    return t;
}

QLabel* text(const QString& t, const QString& style = {}) {
    auto l = new QLabel(t);
    l->setWordWrap(true);
    if (!style.isEmpty()) l->setStyleSheet(style);
    return l;
}

}  // namespace select_batches_view

using namespace select_batches_view;

SelectBatchesView::SelectBatchesView(std::shared_ptr<const BusinessPrice> listing, int lineQuantity,
                                     const nlohmann::ordered_json& previous, QWidget* parent)
    : QWidget(parent), listing_(std::move(listing)) {
    setObjectName("SelectBatchesView");
    // Reads the member listing_, because the parameter of nearly the same name was moved from in
    // the initialiser list. A listing that is null or has no id is passed on as id 0.
    selection_ = new BatchSelection(listing_ && listing_->id ? *listing_->id : 0, lineQuantity, previous, this);
    auto col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    BackBar::Options o;
    o.title = QStringLiteral("Select Batches");
    o.showNotifications = true;
    auto refresh = new QToolButton;
    refresh->setText(QStringLiteral("\u21BB"));
    refresh->setToolTip(translation().refresh());
    connect(refresh, &QToolButton::clicked, this, [this] { selection_->fetch(true); });
    o.action = refresh;
    col->addWidget(new BackBar(o));
    summary_ = text(QString());
    summary_->setObjectName("summary");
    summary_->setContentsMargins(16, 8, 16, 8);
    col->addWidget(summary_);
    scroll_ = new QScrollArea;
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    auto inner = new QWidget;
    list_ = new QVBoxLayout(inner);
    list_->setAlignment(Qt::AlignTop);
    scroll_->setWidget(inner);
    col->addWidget(scroll_, 1);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &SelectBatchesView::onScrolled);
    auto bottom = new QHBoxLayout;
    bottom->setContentsMargins(16, 8, 16, 8);
    // The add-stock page is built from the listing and its product, so the button exists only when
    // both are there. Otherwise addStock_ stays null.
    if (listing_ && listing_->product) {
        ProceedButton::Options a;
        a.label = QStringLiteral("+ Add Stock");
        a.outlined = true;
        a.onTap = [this] {
            // The result arrives when the pushed page closes, by which time this view may be gone;
            // the guarded pointer turns null in that case.
            QPointer<SelectBatchesView> self(this);
            NavigationService::push(this, PageFactory::create(pages::kAddInventoryBatchView,
                                                              {{"title", QStringLiteral("Add Stock Batch")},
                                                               {"businessPrice", QVariant::fromValue<SharedBusinessPrice>(listing_)}}),
                                    [self](const QVariant& r) {
                                        // Only a true result reloads the batches; leaving the form
                                        // without saving keeps the list as it is.
                                        if (self && r.toBool()) self->selection_->fetch(true);
                                    });
        };
        addStock_ = new ProceedButton(a);
        addStock_->setObjectName("addStock");
        bottom->addWidget(addStock_);
    }
    ProceedButton::Options c;
    c.label = QStringLiteral("Confirm Selection");
    c.onTap = [this] { confirmSelection(); };
    confirm_ = new ProceedButton(c);
    confirm_->setObjectName("confirmSelection");
    bottom->addWidget(confirm_, 1);
    col->addLayout(bottom);
    // Connected before the first fetch so that no change is missed. The direct rebuild() then
    // draws the starting state without waiting for a signal, and needs summary_, list_ and
    // confirm_ to exist by now.
    connect(selection_, &BatchSelection::changed, this, &SelectBatchesView::rebuild);
    rebuild();
    // Selling from the prices saved here: the batches saved with the listing.
    const auto businessId = listing_ ? listing_->businessId : std::nullopt;
    if (OfflineService::instance().readsSavedData(businessId)) selection_->fetchSaved();
    else selection_->fetch(false);
}

void SelectBatchesView::confirmSelection() {
    // The button is hidden while the choice is not valid, but this method is public and can be
    // called without it, so the test is repeated here.
    if (!selection_->isValid()) return;
    NavigationService::pop(this, QString::fromStdString(selection_->result().dump()));
}

void SelectBatchesView::onScrolled(int value) {
    // The slider can reach the end again while a page is still on its way; the isLoading() test
    // keeps that from asking twice.
    if (value == scroll_->verticalScrollBar()->maximum() && selection_->hasMore() && !selection_->isLoading())
        selection_->fetchMore();
}

// A list that does not fill the view can never be scrolled to its end.
void SelectBatchesView::loadOnWhileShort() {
    QPointer<SelectBatchesView> self(this);
    // The cards were added a moment ago and the scroll range still describes the old content. A
    // zero timer runs after control returns to the event loop, when the layout has had a chance to
    // settle.
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->isVisible()) return;
        BatchSelection* s = self->selection_;
        // A maximum of 0 means that all cards fit and no scrolling can ask for more. The
        // hasError() test matters: without it, a failed load that reports a change would rebuild,
        // come back here and ask again without end.
        if (s->hasMore() && !s->isLoading() && !s->hasError() && !s->batches().isEmpty() &&
            self->scroll_->verticalScrollBar()->maximum() == 0)
            s->fetchMore();
    });
}

// Redraws everything from the selection's state and keeps nothing of the old cards, so it can be
// called at any time once the constructor has made the widgets.
void SelectBatchesView::rebuild() {
    const QString unit = listing_ && listing_->unit && !listing_->unit->isEmpty() ? *listing_->unit : QStringLiteral("units");
    const bool valid = selection_->isValid();
    // With 2 chosen out of 3 and no unit set, this reads "2.0 / 3 units". The four values go into
    // a single arg() call, so a unit that happens to contain a percent sign and a digit is not
    // taken for a placeholder.
    summary_->setText(QStringLiteral("%1 Selected Quantity   %2 / %3 %4")
                          .arg(valid ? QStringLiteral("\u2714") : QStringLiteral("\u23F3"),
                               oneDecimal(selection_->totalSelected()), QString::number(selection_->lineQuantity()), unit));
    summary_->setStyleSheet(valid ? "background:#E8F5E9;color:#2E7D32;font-weight:bold;padding:8px;"
                                  : "background:#FFF3E0;color:#E65100;font-weight:bold;padding:8px;");
    confirm_->setVisible(valid);
    widgets::clearLayout(list_);
    const auto& batches = selection_->batches();
    // The loading, error and empty texts stand in for a list without batches. When there are
    // batches their cards are drawn, even during a further load. Loading is tested first, so a
    // retry shows its progress rather than the last error.
    if (batches.isEmpty()) {
        if (selection_->isLoading()) {
            list_->addWidget(text(QStringLiteral("Loading......"), "color:#777;"), 0, Qt::AlignHCenter);
        } else if (selection_->hasError()) {
            list_->addWidget(text(QStringLiteral("\u26A0 Failed to load batches"), "font-weight:bold;"), 0, Qt::AlignHCenter);
            list_->addWidget(text(selection_->errorMessage().isEmpty() ? QStringLiteral("Unknown error") : selection_->errorMessage()),
                             0, Qt::AlignHCenter);
            auto again = new QPushButton(QStringLiteral("\u21BB Try Again"));
            again->setObjectName("tryAgain");
            connect(again, &QPushButton::clicked, this, [this] { selection_->fetch(true); });
            list_->addWidget(again, 0, Qt::AlignHCenter);
            // No answer at all: the batches saved with the listing may be sold from.
            if (selection_->failedUnheard()) {
                QPointer<SelectBatchesView> self(this);
                const auto businessId = ListingContext::of(this).businessId();
                // The offer may be null, and then no button is added. Its callback goes through
                // the guarded pointer because it can run after this view is gone.
                if (QPushButton* saved = savedPricesOffer(nullptr, businessId, [self] {
                        if (self) self->selection_->fetchSaved();
                    }))
                    list_->addWidget(saved, 0, Qt::AlignHCenter);
            }
        } else {
            list_->addWidget(text(QStringLiteral("\U0001F4E6 No available batches"), "font-weight:bold;"), 0, Qt::AlignHCenter);
            list_->addWidget(text(QStringLiteral("There are no batches with available stock for this product")), 0,
                             Qt::AlignHCenter);
        }
        return;
    }
    for (const InventoryBatchModel& b : batches) list_->addWidget(batchCard(b));
    if (selection_->hasMore()) list_->addWidget(text(QStringLiteral("Loading more..."), "color:#777;"), 0, Qt::AlignHCenter);
    // Closes the loop for short lists: a loaded page signals a change, which rebuilds and checks
    // again, until the scroll bar has a range or no pages remain.
    loadOnWhileShort();
}

// Builds one card as a snapshot of the batch and its chosen amount. A click changes the selection,
// and the new figure appears through the next rebuild().
QWidget* SelectBatchesView::batchCard(const InventoryBatchModel& b) {
    // Left empty when missing, since the fallback differs by place: "units" after the available
    // amount, "unit" after the cost.
    const QString unit = listing_ && listing_->unit && !listing_->unit->isEmpty() ? *listing_->unit : QString();
    // A batch without an id cannot be looked up in the selection, so it is drawn as not selected
    // with amount 0.
    const bool selected = b.id && selection_->isSelected(*b.id);
    const double qty = b.id ? selection_->selectedQuantity(*b.id) : 0;
    auto card = new QFrame;
    card->setObjectName("batchCard");
    const QString green = AppTheme::brandGreen().name();
    // The object name in the selector keeps the border on the card itself. A plain QFrame rule
    // would also reach the labels inside, as QLabel derives from QFrame.
    card->setStyleSheet(selected ? QStringLiteral("QFrame#batchCard{background:#E8F5E9;border:2px solid %1;border-radius:8px;}").arg(green)
                                 : QStringLiteral("QFrame#batchCard{border:1px solid #E0E0E0;border-radius:8px;}"));
    auto col = new QVBoxLayout(card);
    auto head = new QHBoxLayout;
    head->addWidget(text(QStringLiteral("Batch ") + b.batchNumber.value_or(QStringLiteral("N/A")), "font-weight:bold;"), 1);
    if (b.isNearExpiry()) head->addWidget(text(QStringLiteral("\u26A0 NEAR EXPIRY"), "color:white;background:#FF9800;border-radius:4px;padding:2px 6px;"));
    col->addLayout(head);
    col->addWidget(text(QStringLiteral("Available: ") + oneDecimal(b.quantityRemaining.value_or(0)) + ' ' +
                        (unit.isEmpty() ? QStringLiteral("units") : unit)));
    if (b.supplier) col->addWidget(text(QStringLiteral("\U0001F69A ") + b.supplier->name, "color:#555;"));
    if (b.notes && !b.notes->isEmpty()) {
        auto n = text(QStringLiteral("\U0001F4CD ") + *b.notes, "font-style:italic;color:#555;");
        // Room for two lines and 4 pixels more: a line spacing of 15 gives 34. Longer notes are
        // cut off at that height.
        n->setMaximumHeight(2 * n->fontMetrics().lineSpacing() + 4);
        col->addWidget(n);
    }
    QStringList facts;
    if (b.expiryDate) facts << QStringLiteral("Exp: ") + InventoryBatchModel::dayMonthYear(*b.expiryDate);
    // What the business paid is for its managers only.
    const PermissionChecker rights = ListingContext::of(this).rights();
    if (b.costPrice && (rights.isManager() || rights.isDirector()))
        facts << QStringLiteral("Cost: ") + MoneyText::figure(*b.costPrice) + '/' +
                     (unit.isEmpty() ? QStringLiteral("unit") : unit);
    // With neither an expiry date nor a cost to show, the row is left out instead of taking up
    // space.
    if (!facts.isEmpty()) col->addWidget(text(facts.join(QStringLiteral("   ")), "color:#555;"));
    auto line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    col->addWidget(line);
    auto row = new QHBoxLayout;
    row->addWidget(text(QStringLiteral("Select Quantity")), 1);
    auto minus = new QPushButton(QStringLiteral("\u2212"));
    minus->setObjectName("minus");
    auto plus = new QPushButton(QStringLiteral("+"));
    plus->setObjectName("plus");
    // The theme's side padding would leave no room for the sign.
    for (QPushButton* b : {minus, plus}) {
        // Within this loop b is the button and hides the batch parameter of the same name.
        b->setFixedWidth(36);
        b->setStyleSheet(QStringLiteral("padding-left:0px;padding-right:0px;"));
    }
    // Shown as a whole number, rounded to the nearest with halves away from zero: 1.4 reads 1 and
    // 2.5 reads 3.
    auto amount = text(QString::number(std::llround(qty)), selected ? QStringLiteral("background:%1;color:white;padding:4px 10px;border-radius:4px;").arg(green)
                                                                    : QStringLiteral("padding:4px 10px;"));
    amount->setObjectName("selectedQuantity");
    // The click handlers run long after this call, when the reference b may no longer point at a
    // live batch, so they capture a copy.
    const InventoryBatchModel copy = b;
    connect(minus, &QPushButton::clicked, this, [this, copy] { selection_->minus(copy); });
    connect(plus, &QPushButton::clicked, this, [this, copy] { selection_->plus(copy); });
    row->addWidget(minus);
    row->addWidget(amount);
    row->addWidget(plus);
    col->addLayout(row);
    return card;
}

}  // namespace app
