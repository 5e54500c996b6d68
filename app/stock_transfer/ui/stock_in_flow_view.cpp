/*
 * Leads the user through receiving stock by pushing one screen for the source and one for the
 * products, then showing its own review page and sending the receipt. The first show starts the
 * chain, and each step's result callback stores its answer in source_ or lines_ and opens the next
 * step. Leaving the product step returns to the source step, while leaving the source step closes
 * the whole flow. Until the review replaces it, the view itself shows only a spinner. Callbacks
 * hold the view through a QPointer, since it may be destroyed before they run.
 */
#include "stock_transfer/ui/stock_in_flow_view.h"

#include "business_price/business_price.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "stock_transfer/stock_transfer_service.h"
#include "stock_transfer/ui/select_products_for_transfer_view.h"
#include "stock_transfer/ui/select_transfer_party_view.h"
#include "stock_transfer/ui/stock_transfer_ui_kit.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "theming/icons.h"
#include "widgets/proceed_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

using namespace transferui;
using Json = nlohmann::ordered_json;

// Builds the frame that the later steps fill: a title bar, a body holding a spinner, and a hidden
// save button. Without the right to open it, the constructor stops early and body_ and save_ stay
// null, so refused_ has to keep the steps from starting.
StockInFlowView::StockInFlowView(std::shared_ptr<const BusinessPrice> listing, QWidget* parent)
    : QWidget(parent), listing_(std::move(listing)) {
    setObjectName(QStringLiteral("stockInFlowView"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = words("stockIn", "Stock In");
    column->addWidget(new BackBar(bar, this));
    if (!TransferContext::of(this).mayOpen()) {
        refused_ = true;
        column->addWidget(noRightView(this), 1);
        return;
    }
    auto holder = new QWidget(this);
    body_ = new QVBoxLayout(holder);
    body_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(holder, 1);
    auto spinnerBox = new QWidget(holder);
    auto sl = new QVBoxLayout(spinnerBox);
    sl->addStretch(1);
    sl->addWidget(new CircularSpinner(32, 3, rgb(kBrand), spinnerBox), 0, Qt::AlignCenter);
    sl->addStretch(1);
    shown_ = spinnerBox;
    body_->addWidget(spinnerBox, 1);

    ProceedButton::Options o;
    o.label = words("saveAndApprove", "Save & Approve");
    o.busyLabel = QStringLiteral("Saving...");
    // The button keeps this callback, so it captures a guarded pointer instead of a bare this.
    QPointer<StockInFlowView> self(this);
    o.onTap = [self] {
        if (self) self->_submitStockIn();
    };
    save_ = new ProceedButton(o, this);
    save_->setObjectName(QStringLiteral("saveAndApproveButton"));
    // Hidden until showReview has lines to send; there is nothing to save while the source and
    // products are being chosen.
    save_->hide();
    auto bottom = new QWidget(this);
    auto bl = new QVBoxLayout(bottom);
    bl->setContentsMargins(16, 8, 16, 14);
    bl->addWidget(save_);
    column->addWidget(bottom);
}

void StockInFlowView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget gets a show event each time it is shown again, for example when uncovered by
    // another screen, so started_ lets the flow begin only once.
    if (started_ || refused_) return;
    started_ = true;
    QPointer<StockInFlowView> self(this);
    // A zero timer puts the first push off until control returns to the event loop, so that no
    // other screen is opened from inside this show event.
    QTimer::singleShot(0, this, [self] {
        if (self) self->_selectSource();
    });
}

bool StockInFlowView::fromSupplier() const {
    return source_ && source_->value(QStringLiteral("type")).toString() == QLatin1String("supplier");
}

void StockInFlowView::_selectSource() {
    // sourceStep_ stays set after a source is picked, through the product step and the review, so
    // a second call cannot stack another source screen. Only a product step that ends without a
    // selection clears it.
    if (sourceStep_ || refused_) return;
    sourceStep_ = true;
    QPointer<StockInFlowView> self(this);
    NavigationService::push(this, new SelectTransferPartyView, [self](const QVariant& r) {
        if (!self) return;
        // A chosen party arrives as a map. Any other result means the step was left, and the flow
        // then closes with an empty result.
        if (r.typeId() != QMetaType::QVariantMap) {
            NavigationService::pop(self, QVariant());
            return;
        }
        self->source_ = r.toMap();
        self->_selectProducts();
    });
}

void StockInFlowView::_selectProducts() {
    if (!source_) return;
    const TransferContext ctx = TransferContext::of(this);
    // A supplier's codes are looked up here; a branch's in the branch.
    const int64_t lookIn = fromSupplier() ? ctx.businessIdOrZero() : source_->value(QStringLiteral("id")).toLongLong();
    std::optional<AvailableTransferProduct> initial;
    // The listing the flow was opened with is offered again each time this step opens, also after
    // the user went back and chose another source.
    if (listing_) initial = AvailableTransferProduct::fromBusinessPrice(*listing_);
    QPointer<StockInFlowView> self(this);
    NavigationService::push(this, new SelectProductsForTransferView(lookIn, fromSupplier(), initial), [self](const QVariant& r) {
        if (!self) return;
        // A result of another type and an empty list are treated alike: no products were chosen,
        // so the user goes back a step.
        if (!r.canConvert<QList<TransferProductSelection>>() || r.value<QList<TransferProductSelection>>().isEmpty()) {
            // The flag must be cleared first, or _selectSource would return at its guard and leave
            // the user on the spinner.
            self->sourceStep_ = false;
            self->_selectSource();
            return;
        }
        self->lines_ = r.value<QList<TransferProductSelection>>();
        self->showReview();
    });
}

// Swaps the body for a page built from source_ and lines_, which must both be set by now. The page
// is a snapshot: it is built anew on each call, with an empty notes field.
void StockInFlowView::showReview() {
    if (shown_) {
        body_->removeWidget(shown_);
        // Deletion waits for the event loop, so the old widget is not destroyed while one of its
        // own events may still be running.
        shown_->deleteLater();
    }
    auto scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("stockInReview"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget below takes ownership of it.
    auto page = new QWidget;
    auto column = new QVBoxLayout(page);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(10);

    auto source = look::plainCard(page);
    source->setObjectName(QStringLiteral("reviewSourceCard"));
    source->setRadius(12);
    auto sh = new QHBoxLayout(source);
    sh->setContentsMargins(14, 12, 14, 12);
    sh->setSpacing(12);
    sh->addWidget(look::iconLabel(fromSupplier() ? icons::Glyph::Truck : icons::Glyph::Business, rgb(kBrand), 28, source));
    auto st = new QVBoxLayout;
    st->addWidget(look::text(words("selectSource", "Select Source"), 8, 400, look::argb(look::kTextGrey), source));
    auto name = look::text(source_ ? source_->value(QStringLiteral("name")).toString() : QString(), 12, 700, QColor(), source);
    name->setObjectName(QStringLiteral("reviewSourceName"));
    st->addWidget(name);
    sh->addLayout(st, 1);
    column->addWidget(source);

    column->addWidget(look::text(words("products", "Products") + QStringLiteral(" (") + QString::number(lines_.size()) + QStringLiteral(")"),
                                 12, 700, QColor(), page));
    for (const TransferProductSelection& line : lines_) {
        auto card = look::plainCard(page);
        card->setObjectName(QStringLiteral("reviewLineCard"));
        card->setRadius(12);
        auto h = new QHBoxLayout(card);
        h->setContentsMargins(12, 10, 12, 10);
        h->setSpacing(10);
        h->addWidget(look::productThumb(line.product.images && !line.product.images->isEmpty()
                                            ? std::optional<QString>(line.product.images->first()) : std::nullopt,
                                        40, 6, 20, card));
        auto texts = new QVBoxLayout;
        texts->addWidget(look::text(line.product.productName.value_or(QStringLiteral("Unknown")), 11, 700, QColor(), card));
        auto status = look::text(line.statusText(), 9, 400, look::argb(look::kTextGrey), card);
        status->setObjectName(QStringLiteral("reviewLineStatus"));
        texts->addWidget(status);
        h->addLayout(texts, 1);
        column->addWidget(card);
    }
    column->addWidget(look::text(words("transferNotes", "Notes (optional)"), 10, 600, look::argb(look::kTextGrey), page));
    notes_ = new QPlainTextEdit(page);
    notes_->setObjectName(QStringLiteral("transferNotesField"));
    // Room for three lines of text plus 16 pixels for the frame and margins: with a line spacing
    // of 15 the field is 61 pixels high.
    notes_->setFixedHeight(notes_->fontMetrics().lineSpacing() * 3 + 16);
    column->addWidget(notes_);
    column->addStretch(1);
    // Called after the page has its layout, as QScrollArea requires; a layout added later would
    // leave the page invisible.
    scroll->setWidget(page);
    shown_ = scroll;
    body_->addWidget(scroll, 1);
    save_->show();
}

void StockInFlowView::_submitStockIn() {
    // Ignores a second tap while a request is out, and a call made before both earlier steps have
    // given their answers.
    if (submitting_ || lines_.isEmpty() || !source_) return;
    submitting_ = true;
    save_->setBusy(true);
    const bool supplier = fromSupplier();
    Json products = Json::array();
    // Each line is told whether the source is a supplier, because its payload is built according
    // to that.
    for (const TransferProductSelection& line : lines_) products.push_back(line.toTransferPayload(supplier));
    const QString typed = notes_ ? notes_->toPlainText().trimmed() : QString();
    // Notes holding only spaces count as none: "  " trims to an empty string and is sent as no
    // value.
    const std::optional<QString> notes = typed.isEmpty() ? std::nullopt : std::optional<QString>(typed);
    const QVariant id = source_->value(QStringLiteral("id"));
    // An absent or null id becomes no sender; without this test toLongLong would turn it into 0,
    // which reads like a real id.
    const std::optional<int64_t> senderId = id.isValid() && !id.isNull() ? std::optional<int64_t>(id.toLongLong()) : std::nullopt;
    const TransferContext ctx = TransferContext::of(this);
    QPointer<StockInFlowView> self(this);
    // The key follows the receipt: a resend after a lost answer is received
    // once; other lines are another receipt.
    StockTransferService::instance().quickReceive(
        this, notes, products, ctx.businessIdOrZero(), senderId, source_->value(QStringLiteral("type")).toString(), receiptKey_,
        [self](const ApiResponse& r) {
            // The busy state ends on success and failure alike. After a failure the lines and the
            // typed notes are still in place, so the user can simply tap again.
            if (self) {
                self->submitting_ = false;
                self->save_->setBusy(false);
            }
            if (StockTransferService::received(r)) {
                // The toasts stand outside the check on self, so the user learns the outcome even
                // when the view was closed during the request.
                CommunicationServices::showSuccessToast(words("stockReceivedSuccessfully", "Stock received and approved successfully"));
                if (self) NavigationService::pop(self, true);
                return;
            }
            CommunicationServices::showErrorToast(StockTransferService::failureText(r, words("errorCreatingTransfer", "Error creating transfer")));
        });
}

}  // namespace app
