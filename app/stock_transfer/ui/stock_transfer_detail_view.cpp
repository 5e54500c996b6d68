/*
 * Shows one stock transfer in full and lets the user approve, reject or cancel it when its status
 * and direction allow. The constructor picks an id and load fetches the record; the answer settles
 * loading_, transfer_ and loadError_, and rebuild redraws the whole screen from those fields and
 * busy_. Each action asks first, checks its conditions again, marks the view busy and sends the
 * request. Success closes the view with true, while failure brings the buttons back. Callbacks
 * hold the view through a QPointer, because it can be closed while a dialog or request is pending.
 */
#include "stock_transfer/ui/stock_transfer_detail_view.h"

#include "images/image_services.h"
#include "widgets/single_image.h"
#include "widgets/details_look.h"
#include "pagination/ui/api_list_states.h"
#include "search/ui/search_button.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/support/number_text.h"
#include "stock_transfer/stock_transfer_service.h"
#include "stock_transfer/ui/stock_transfer_ui_kit.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "theming/icons.h"
#include "widgets/clear_layout.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using namespace transferui;

namespace stock_transfer_detail_view_cpp {

// Qt reads these values as alpha, red, green, blue, so the leading FF makes each colour opaque:
// 0xFFD32F2F is red 211, green 47, blue 47 at full alpha.
const QColor kRejectFill = QColor::fromRgba(0xFFFFEBEE);
const QColor kRejectLabel = QColor::fromRgba(0xFFD32F2F);
const QColor kRejectText = QColor::fromRgba(0xFFB71C1C);

// The given name goes on the row, while the value label is called "value" in each row. To find one
// value, look up the row first and then its child.
QWidget* infoRow(icons::Glyph glyph, const QString& label, const QString& value, const QString& name, QWidget* parent) {
    auto row = new QWidget(parent);
    row->setObjectName(name);
    auto h = new QHBoxLayout(row);
    h->setContentsMargins(0, 6, 0, 6);
    h->addWidget(look::iconLabel(glyph, look::argb(look::kTextGrey), 18, row));
    h->addWidget(look::text(label, 10, 400, look::argb(look::kTextGrey), row));
    // The stretch takes up the spare width, which pushes the value to the right edge.
    h->addStretch(1);
    auto v = look::text(value, 10, 600, QColor(), row);
    v->setObjectName(QStringLiteral("value"));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(v);
    return row;
}

// The reason dialog: a three-line field and Cancel / Reject.
class ReasonDialog : public QWidget {
public:
    // Closes itself through NavigationService with one of two results: an invalid QVariant for
    // Cancel, or the trimmed reason text for Reject. Whoever opens it has to tell these apart.
    explicit ReasonDialog(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("rejectReasonDialog"));
        setMinimumWidth(380);
        auto card = look::plainCard(this);
        card->setRadius(16);
        auto outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(card);
        auto column = new QVBoxLayout(card);
        column->setContentsMargins(20, 18, 20, 16);
        column->setSpacing(10);
        column->addWidget(look::text(words("rejectTransfer", "Reject"), 13, 700, QColor(), card));
        column->addWidget(look::text(words("rejectionReason", "Rejection reason"), 10, 600, look::argb(look::kTextGrey), card));
        field_ = new QPlainTextEdit(card);
        field_->setObjectName(QStringLiteral("rejectReasonField"));
        field_->setPlaceholderText(words("enterRejectionReason", "Please enter a reason for rejection"));
        field_->setFixedHeight(field_->fontMetrics().lineSpacing() * 3 + 16);
        column->addWidget(field_);
        auto buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto no = look::outlinedButton(words("cancel", "Cancel"), icons::Glyph::Close, look::argb(look::kTextGrey), card);
        auto yes = look::filledButton(words("rejectTransfer", "Reject"), icons::Glyph::Close, look::argb(look::kRed), card);
        yes->setObjectName(QStringLiteral("confirmRejectButton"));
        buttons->addWidget(no);
        buttons->addWidget(yes);
        column->addLayout(buttons);
        connect(no, &QPushButton::clicked, this, [this] { NavigationService::pop(this, QVariant()); });
        connect(yes, &QPushButton::clicked, this, [this] {
            const QString reason = field_->toPlainText().trimmed();
            // A blank reason leaves the dialog open, with whatever was typed, so the user can
            // correct it instead of starting again.
            if (reason.isEmpty()) {
                CommunicationServices::showErrorToast(words("enterRejectionReason", "Please enter a reason for rejection"));
                return;
            }
            NavigationService::pop(this, reason);
        });
    }

private:
    QPlainTextEdit* field_;
};

}  // namespace stock_transfer_detail_view_cpp

using namespace stock_transfer_detail_view_cpp;

// Takes either a transfer already at hand, such as one from a list, or just an id. The given
// transfer is kept in opened_ as a fallback and is not shown straight away; transfer_ is filled by
// load.
StockTransferDetailView::StockTransferDetailView(std::optional<StockTransfer> transfer, std::optional<int64_t> id,
                                                 QWidget* parent)
    : QWidget(parent), opened_(std::move(transfer)) {
    setObjectName(QStringLiteral("stockTransferDetailView"));
    setAutoFillBackground(true);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    const TransferContext ctx = TransferContext::of(this);
    // Read once here, and used from then on to decide whether the transfer is incoming. The view
    // does not follow a later change of business.
    businessId_ = ctx.businessIdOrZero();
    if (!ctx.mayOpen()) {
        // Nothing will be fetched on this path, so loading_ must not stay set. The bar is built
        // here because rebuild, which normally adds it, is not called.
        loading_ = false;
        BackBar::Options bar;
        bar.title = words("transferDetails", "Transfer Details");
        column_->addWidget(new BackBar(bar, this));
        column_->addWidget(noRightView(this), 1);
        setProperty("refused", true);
        return;
    }
    // A given transfer takes precedence over the separate id. With a transfer whose id is 7 and an
    // id of 9, record 7 is loaded; with a transfer that has no id, nothing is loaded and the 9 is
    // ignored.
    const std::optional<int64_t> toLoad = opened_ && opened_->id ? opened_->id : (opened_ ? std::nullopt : id);
    if (!toLoad) {
        loading_ = false;
        // With no id to ask for, the screen goes straight to its "Transfer not found" state.
        transfer_.reset();
        rebuild();
        return;
    }
    // Draws the screen before the request goes out, so it is not blank while the answer is
    // awaited.
    rebuild();
    load(*toLoad);
}

// Fetches the record and maps the answer to what the screen shows. A good answer replaces
// transfer_, a "not found" empties it, and any other failure keeps what there is and sets
// loadError_.
void StockTransferDetailView::load(int64_t id) {
    // Remembered so that Retry can repeat the same request.
    loadingId_ = id;
    QPointer<StockTransferDetailView> self(this);
    StockTransferService::instance().getTransferDetails(this, id, [self](const ReadRecord<StockTransfer>& read) {
        if (!self) return;
        self->loading_ = false;
        self->loadError_.clear();
        if (read.ok()) self->transfer_ = read.record;
        else if (read.notFound()) self->transfer_.reset();
        else {
            // A failed or unreadable answer keeps what the screen shows (the
            // summary it was given) and says so, with Retry.
            if (!self->transfer_) self->transfer_ = self->opened_;
            // The wording depends on the fallback just above. With a transfer to show, the message
            // says that the refresh failed; with none, the plain error is used and fills the
            // screen.
            self->loadError_ = self->transfer_ ? AnswerReader::refreshFailedText(read.error) : read.error;
        }
        self->rebuild();
    });
}

// Builds the error panel from loadError_ as it stands now. The compact form sits above a transfer
// that is still shown; the full one takes the place of the content.
QWidget* StockTransferDetailView::loadFailure(bool compact) {
    QPointer<StockTransferDetailView> self(this);
    auto retry = [self] {
        if (!self || !self->loadingId_) return;
        // The spinner returns only when there is nothing to show. If a summary is on screen, it
        // stays there during the retry and just the error strip goes away.
        self->loading_ = !self->transfer_;
        self->loadError_.clear();
        self->rebuild();
        self->load(*self->loadingId_);
    };
    auto panel = new APIErrorDisplay(loadError_, retry, compact, this);
    panel->setObjectName(QStringLiteral("transferLoadError"));
    return panel;
}

// Without a loaded transfer this is false, which does not mean outgoing. Callers that care test
// transfer_ as well.
bool StockTransferDetailView::isIncoming() const { return transfer_ && transfer_->isIncomingFor(businessId_); }

bool StockTransferDetailView::isPending() const { return transfer_ && transfer_->isPending(); }

// The sender may take back a pending transfer, and a draft can be cancelled whatever its
// direction. busy_ is left out on purpose of this test: rebuild keeps the button visible and
// disables it instead.
bool StockTransferDetailView::offersCancel() const {
    return transfer_ && ((isPending() && !isIncoming()) || transfer_->isDraft());
}

// The counterpart of cancelling: a pending transfer offers approval to the receiving side and
// cancelling to the other. Because busy_ is part of this test, the action bar disappears while a
// request runs.
bool StockTransferDetailView::offersApproveAndReject() const { return transfer_ && isPending() && isIncoming() && !busy_; }

// Throws away the whole column and builds it again from the current fields, so any change to them
// needs a call here to become visible. The states are tested in a fixed order: loading, failed
// with nothing to show, not found, then the transfer itself. The scroll area is new each time, so
// the page starts at its top again.
void StockTransferDetailView::rebuild() {
    widgets::clearLayout(column_);
    // The old buttons go with the cleared column, so these pointers are reset. They stay null
    // unless this pass creates the button, which makes null mean "not offered".
    cancel_ = nullptr;
    approve_ = nullptr;
    reject_ = nullptr;

    BackBar::Options bar;
    bar.title = words("transferDetails", "Transfer Details");
    bar.showNotifications = true;
    auto actions = new QWidget;
    auto ah = new QHBoxLayout(actions);
    ah->setContentsMargins(0, 0, 0, 0);
    // Loading is tested too, since the status that decides this may be about to change with the
    // answer.
    if (!loading_ && offersCancel()) {
        cancel_ = new QToolButton(actions);
        cancel_->setObjectName(QStringLiteral("cancelTransferButton"));
        cancel_->setAutoRaise(true);
        cancel_->setIcon(icons::icon(icons::Glyph::ErrorOutline, look::argb(look::kRed), 24));
        cancel_->setIconSize(QSize(24, 24));
        cancel_->setToolTip(words("cancelTransfer", "Cancel Transfer"));
        cancel_->setEnabled(!busy_);
        connect(cancel_, &QToolButton::clicked, this, &StockTransferDetailView::cancelTransfer);
        ah->addWidget(cancel_);
    }
    ah->addWidget(new SearchButton(actions));
    bar.action = actions;
    column_->addWidget(new BackBar(bar, this));

    if (loading_) {
        auto box = new QWidget(this);
        auto l = new QVBoxLayout(box);
        l->addStretch(1);
        l->addWidget(new CircularSpinner(32, 3, rgb(kBrand), box), 0, Qt::AlignCenter);
        l->addStretch(1);
        column_->addWidget(box, 1);
        return;
    }
    // Must come before the next test: transfer_ is empty in both cases, and a failed request would
    // otherwise be reported as a transfer that does not exist.
    if (!transfer_ && !loadError_.isEmpty()) {
        column_->addWidget(loadFailure(false), 1);
        return;
    }
    if (!transfer_) {
        auto l = look::text(QStringLiteral("Transfer not found"), 12, 600, look::argb(look::kTextGrey), this);
        l->setObjectName(QStringLiteral("transferNotFound"));
        l->setAlignment(Qt::AlignCenter);
        column_->addWidget(l, 1);
        return;
    }
    auto scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("transferDetailScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body());
    // Reached with an error only when a transfer is still shown, so the strip goes above it and
    // its details stay readable.
    if (!loadError_.isEmpty()) column_->addWidget(loadFailure(true));
    column_->addWidget(scroll, 1);
    if (offersApproveAndReject()) column_->addWidget(bottomBar());
}

// Needs transfer_ to be set, since it is dereferenced at once; rebuild returns earlier when it is
// empty. The page has no parent until the scroll area takes it over. Optional sections are left
// out entirely when their data is absent.
QWidget* StockTransferDetailView::body() {
    const StockTransfer& t = *transfer_;
    const bool incoming = isIncoming();
    auto page = new QWidget;
    auto column = new QVBoxLayout(page);
    column->setContentsMargins(16, 12, 16, 24);
    column->setSpacing(12);

    // Header
    auto header = look::plainCard(page);
    header->setObjectName(QStringLiteral("transferHeaderCard"));
    header->setRadius(12);
    auto hh = new QHBoxLayout(header);
    hh->setContentsMargins(14, 14, 14, 14);
    hh->setSpacing(12);
    hh->addWidget(directionBadge(incoming, 52, header));
    auto names = new QVBoxLayout;
    auto ref = look::text(t.referenceNumber.value_or(QStringLiteral("Transfer")), 13, 700, QColor(), header);
    ref->setObjectName(QStringLiteral("transferReference"));
    names->addWidget(ref);
    names->addWidget(look::text(incoming ? words("incoming", "Incoming") : words("outgoing", "Outgoing"), 10, 400,
                                look::argb(look::kTextGrey), header));
    hh->addLayout(names, 1);
    hh->addWidget(statusChip(t, header), 0, Qt::AlignTop);
    column->addWidget(header);

    // Information
    auto info = look::plainCard(page);
    info->setObjectName(QStringLiteral("transferInfoCard"));
    info->setRadius(12);
    auto il = new QVBoxLayout(info);
    il->setContentsMargins(14, 8, 14, 8);
    il->setSpacing(0);
    // Puts a divider before each row except the first, so optional rows leave no stray line. From
    // is added to an empty layout and gets none; To finds one item and adds a divider and itself,
    // making three.
    auto addRow = [&](QWidget* row) {
        if (il->count() > 0) il->addWidget(divider(info));
        il->addWidget(row);
    };
    addRow(infoRow(icons::Glyph::Back, QStringLiteral("From"), t.senderName.value_or(QStringLiteral("Unknown")),
                   QStringLiteral("fromRow"), info));
    addRow(infoRow(icons::Glyph::Chevron, QStringLiteral("To"), t.recipientName.value_or(QStringLiteral("Unknown")),
                   QStringLiteral("toRow"), info));
    // Both branches show the same creator name under the same object name. Only the icon and the
    // label depend on whether a point-of-sale operator is recorded.
    if (t.posOperatorId)
        addRow(infoRow(icons::Glyph::PointOfSale, QStringLiteral("Processed By"), t.effectiveCreatorName(),
                       QStringLiteral("creatorRow"), info));
    else
        addRow(infoRow(icons::Glyph::Person, words("sentBy", "Sent by"), t.effectiveCreatorName(), QStringLiteral("creatorRow"),
                       info));
    if (t.processedBy)
        addRow(infoRow(icons::Glyph::SuccessCircle,
                       t.status == QStringLiteral("approved") ? words("approvedBy", "Approved by") : words("rejectedBy", "Rejected by"),
                       t.processedBy->name.value_or(QString()), QStringLiteral("processedByRow"), info));
    // The date is that of submission, so a transfer that has not been submitted has no such row.
    if (t.submittedAt)
        addRow(infoRow(icons::Glyph::Clock, QStringLiteral("Date"), stock_transfer_text::dateAndTime(*t.submittedAt),
                       QStringLiteral("dateRow"), info));
    column->addWidget(info);

    // Products
    const QList<StockTransferProduct> lines = t.stockTransferProducts.value_or(QList<StockTransferProduct>());
    // A missing product list is treated as an empty one, and the heading then reads 0.
    auto heading = look::text(words("products", "Products") + QStringLiteral(" (") + QString::number(lines.size()) +
                                  QStringLiteral(")"),
                              12, 700, QColor(), page);
    heading->setObjectName(QStringLiteral("productsHeading"));
    column->addWidget(heading);
    for (const StockTransferProduct& p : lines) {
        auto card = look::plainCard(page);
        card->setObjectName(QStringLiteral("transferProductCard"));
        card->setRadius(12);
        auto cl = new QVBoxLayout(card);
        cl->setContentsMargins(12, 10, 12, 10);
        auto top = new QHBoxLayout;
        top->setSpacing(10);
        // The photo list itself may be absent, so both its presence and its size are checked
        // before first() is called, which needs a non-empty list.
        const auto photos = p.productPhotos();
        top->addWidget(look::productThumb(photos && !photos->isEmpty()
                                              ? std::optional<QString>(ImageServices::getImageStorageLink(photos->first()))
                                              : std::nullopt,
                                          40, 6, 22, card));
        auto nameColumn = new QVBoxLayout;
        auto name = look::text(p.productName(), 11, 700, QColor(), card);
        name->setObjectName(QStringLiteral("productName"));
        name->setWordWrap(true);
        nameColumn->addWidget(name);
        if (auto barcode = p.productBarcode())
            nameColumn->addWidget(look::text(*barcode, 8, 400, look::argb(look::kTextGrey), card));
        top->addLayout(nameColumn, 1);
        auto numbers = new QVBoxLayout;
        // A missing quantity is shown as 0, whereas a missing cost below leaves its label out, so
        // an unknown cost is not mistaken for a free item.
        auto qty = look::text(QStringLiteral("Qty: ") + realToText(p.quantity.value_or(0)), 10, 700, QColor(), card);
        qty->setObjectName(QStringLiteral("productQuantity"));
        qty->setAlignment(Qt::AlignRight);
        numbers->addWidget(qty);
        if (p.unitCost) {
            auto cost = look::text(QStringLiteral("Cost: ") + realToText(*p.unitCost), 9, 400, look::argb(look::kTextGrey), card);
            cost->setAlignment(Qt::AlignRight);
            numbers->addWidget(cost);
        }
        top->addLayout(numbers);
        cl->addLayout(top);
        const QList<StockTransferBatch> batches = p.stockTransferBatches.value_or(QList<StockTransferBatch>());
        // Batches are listed only when the line is marked as batch-tracked and has some. The
        // divider is inside the test, so it never stands alone.
        if (p.usesBatchTracking.value_or(false) && !batches.isEmpty()) {
            cl->addWidget(divider(card));
            for (const StockTransferBatch& b : batches) {
                auto row = new QWidget(card);
                row->setObjectName(QStringLiteral("transferBatchRow"));
                auto rh = new QHBoxLayout(row);
                rh->setContentsMargins(0, 2, 0, 2);
                rh->addWidget(look::iconLabel(icons::Glyph::Category, rgb(kBrand), 16, row));
                rh->addWidget(look::text(b.batchNumber.value_or(QStringLiteral("Batch")), 9, 600, QColor(), row));
                rh->addStretch(1);
                rh->addWidget(look::text(QStringLiteral("Qty: ") + realToText(b.quantity.value_or(0)), 9, 400, QColor(), row));
                if (b.expiryDate)
                    rh->addWidget(look::text(QStringLiteral("Exp: ") + *b.expiryDate, 9, 400, look::argb(look::kTextGrey), row));
                cl->addWidget(row);
            }
        }
        column->addWidget(card);
    }

    // Rejection
    if (t.rejectionReason) {
        auto card = new Card(page);
        card->setObjectName(QStringLiteral("rejectionCard"));
        card->setFill(kRejectFill);
        card->setRadius(12);
        auto rl = new QHBoxLayout(card);
        rl->setContentsMargins(14, 12, 14, 12);
        rl->addWidget(look::iconLabel(icons::Glyph::ErrorCircle, kRejectLabel, 22, card), 0, Qt::AlignTop);
        auto texts = new QVBoxLayout;
        texts->addWidget(look::text(words("rejectionReason", "Rejection reason"), 10, 700, kRejectLabel, card));
        auto reason = look::text(*t.rejectionReason, 10, 400, kRejectText, card);
        reason->setObjectName(QStringLiteral("rejectionText"));
        reason->setWordWrap(true);
        texts->addWidget(reason);
        rl->addLayout(texts, 1);
        column->addWidget(card);
    }

    // Photos
    if (t.photos && !t.photos->isEmpty()) {
        column->addWidget(look::text(words("addPhotos", "Add Photos"), 12, 700, QColor(), page));
        auto strip = new QScrollArea(page);
        strip->setObjectName(QStringLiteral("transferPhotoStrip"));
        strip->setFrameShape(QFrame::NoFrame);
        // The pictures are 120 high, which leaves 16 pixels for a horizontal scroll bar. The
        // vertical bar is turned off so it cannot take width from the strip.
        strip->setFixedHeight(136);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto row = new QWidget;
        auto rh = new QHBoxLayout(row);
        rh->setContentsMargins(0, 0, 0, 0);
        rh->setSpacing(8);
        for (const QString& photo : *t.photos) {
            SingleImage::Options o;
            o.image = ImageServices::getImageStorageLink(photo);  // a stored path or a full link
            o.width = 120;
            o.height = 120;
            o.cornerRadius = 10;
            o.fit = BoxFit::cover;
            auto img = new SingleImage(o, row);
            img->setFixedSize(120, 120);
            rh->addWidget(img);
        }
        rh->addStretch(1);
        // Comes after the pictures are added: this scroll area does not resize its content, so the
        // row takes the size its layout asks for at this moment. An empty row set first would stay
        // too small.
        strip->setWidget(row);
        column->addWidget(strip);
    }

    // Notes
    if (t.notes && !t.notes->isEmpty()) {
        auto card = look::plainCard(page);
        card->setObjectName(QStringLiteral("notesCard"));
        card->setRadius(12);
        auto nl = new QVBoxLayout(card);
        nl->setContentsMargins(14, 8, 8, 12);
        auto head = new QHBoxLayout;
        head->addWidget(look::text(QStringLiteral("Notes"), 9, 600, look::argb(look::kTextGrey), card));
        head->addStretch(1);
        auto copy = new QToolButton(card);
        copy->setObjectName(QStringLiteral("copyNotesButton"));
        copy->setAutoRaise(true);
        copy->setIcon(icons::icon(icons::Glyph::Document, look::argb(look::kTextGrey), 18));
        copy->setToolTip(QStringLiteral("Copy"));
        connect(copy, &QToolButton::clicked, this, &StockTransferDetailView::copyNotes);
        head->addWidget(copy);
        nl->addLayout(head);
        auto notes = look::text(*t.notes, 10, 400, QColor(), card);
        notes->setObjectName(QStringLiteral("notesText"));
        notes->setWordWrap(true);
        // Lets the user select part of the notes by mouse or keyboard, while the copy button takes
        // the whole text.
        notes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        nl->addWidget(notes);
        column->addWidget(card);
    }
    column->addStretch(1);
    return page;
}

// Called by rebuild only when approving and rejecting are offered. It sets approve_ and reject_,
// which are valid until the next rebuild clears the column.
QWidget* StockTransferDetailView::bottomBar() {
    auto bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("transferActionBar"));
    auto h = new QHBoxLayout(bar);
    h->setContentsMargins(16, 10, 16, 14);
    h->setSpacing(12);
    reject_ = look::outlinedButton(words("rejectTransfer", "Reject"), icons::Glyph::Close, look::argb(look::kRed), bar);
    reject_->setObjectName(QStringLiteral("rejectTransferButton"));
    reject_->setMinimumHeight(44);
    approve_ = look::filledButton(words("approveTransfer", "Approve"), icons::Glyph::Check, rgb(kBrand), bar);
    approve_->setObjectName(QStringLiteral("approveTransferButton"));
    approve_->setMinimumHeight(44);
    h->addWidget(reject_, 1);
    h->addWidget(approve_, 1);
    connect(reject_, &QPushButton::clicked, this, &StockTransferDetailView::reject);
    connect(approve_, &QPushButton::clicked, this, &StockTransferDetailView::approve);
    return bar;
}

// The redraw is what makes the change visible: going busy disables the cancel button and removes
// the approve and reject bar, and ending it brings them back if the transfer still allows them.
void StockTransferDetailView::setBusy(bool busy) {
    busy_ = busy;
    rebuild();
}

// Asks for confirmation, sends the approval and closes the view with true once it succeeds. The
// opening test repeats what the button's presence implies, because the method can also be called
// without the button.
void StockTransferDetailView::approve() {
    if (!transfer_ || !transfer_->id || busy_ || !offersApproveAndReject()) return;
    QPointer<StockTransferDetailView> self(this);
    DialogService::confirm(
        this, words("approveTransfer", "Approve"), QStringLiteral("Approve this stock transfer and add the items to your inventory?"),
        words("approveTransfer", "Approve"), words("cancel", "Cancel"), [self](bool yes) {
            // Checked again because time has passed while the dialog was open: the view may be
            // gone, another action may have started, or a load may have emptied transfer_.
            if (!self || !yes || self->busy_ || !self->transfer_ || !self->transfer_->id) return;
            // The id is copied out before the screen is redrawn and the request sent, so the
            // request does not depend on transfer_ staying as it is.
            const int64_t id = *self->transfer_->id;
            const auto op = TransferContext::of(self).operatorId;
            self->setBusy(true);
            StockTransferService::instance().approveTransfer(nullptr, id, op, [self](const ApiResponse& r) {
                // Done before the result is looked at, so a failed request leaves the buttons
                // usable for another try.
                if (self) self->setBusy(false);
                if (StockTransferService::succeeded(r)) {
                    // The toast does not depend on the view, so the outcome is reported even if
                    // the user has left; only the pop needs self.
                    CommunicationServices::showSuccessToast(
                        words("transferApprovedSuccessfully", "Transfer approved. Stock has been updated."));
                    if (self) NavigationService::pop(self, true);
                } else {
                    CommunicationServices::showErrorToast(StockTransferService::failureText(r, QStringLiteral("Error approving transfer")));
                }
            });
        });
}

// Works like approve, except that the question must bring back a text. The first callback opens
// the reason dialog and hands it the completion, and the second receives whatever answer was given
// and sends it.
void StockTransferDetailView::reject() {
    if (!transfer_ || !transfer_->id || busy_ || !offersApproveAndReject()) return;
    QPointer<StockTransferDetailView> self(this);
    DialogService::ask(
        this, {QString::fromLatin1(kReasonQuestion), words("rejectTransfer", "Reject"), words("rejectionReason", "Rejection reason")},
        [self](DialogService::Completion answer) {
            // The question is still answered when the view is gone, with an empty value, so that
            // the asker is not left waiting for a reply.
            if (!self) return answer(QVariant());
            DialogService::showDialog(self, new ReasonDialog, answer, true);
        },
        [self](const QVariant& answer) {
            if (!self || self->busy_ || !self->transfer_ || !self->transfer_->id) return;
            // An invalid or null answer means the dialog was cancelled. A bool is dropped too,
            // because toString would turn it into "true" or "false" and send that word as the
            // reason.
            if (!answer.isValid() || answer.isNull() || answer.typeId() == QMetaType::Bool) return;
            const QString reason = answer.toString().trimmed();
            // The dialog already refuses a blank reason, but the answer is tested here again so
            // that no request goes out without one, whatever produced the answer.
            if (reason.isEmpty()) {
                CommunicationServices::showErrorToast(words("enterRejectionReason", "Please enter a reason for rejection"));
                return;
            }
            const int64_t id = *self->transfer_->id;
            self->setBusy(true);
            StockTransferService::instance().rejectTransfer(nullptr, id, reason, [self](const ApiResponse& r) {
                if (self) self->setBusy(false);
                if (StockTransferService::succeeded(r)) {
                    CommunicationServices::showSuccessToast(words("transferRejected", "Transfer rejected. Sender stock has been restored."));
                    if (self) NavigationService::pop(self, true);
                } else {
                    CommunicationServices::showErrorToast(StockTransferService::failureText(r, QStringLiteral("Error rejecting transfer")));
                }
            });
        });
}

// Follows the same path as approve. busy_ has to be tested separately here, because offersCancel
// stays true while a request is running.
void StockTransferDetailView::cancelTransfer() {
    if (!transfer_ || !transfer_->id || busy_ || !offersCancel()) return;
    QPointer<StockTransferDetailView> self(this);
    DialogService::confirm(
        this, words("cancelTransfer", "Cancel Transfer"), QStringLiteral("Are you sure you want to cancel this transfer?"),
        words("cancelTransfer", "Cancel Transfer"), words("cancel", "Cancel"),
        [self](bool yes) {
            // An answer of no ends here with nothing changed; the view has not been marked busy
            // yet, so there is nothing to undo.
            if (!self || !yes || self->busy_ || !self->transfer_ || !self->transfer_->id) return;
            const int64_t id = *self->transfer_->id;
            self->setBusy(true);
            StockTransferService::instance().cancelTransfer(nullptr, id, [self](const ApiResponse& r) {
                if (self) self->setBusy(false);
                if (StockTransferService::succeeded(r)) {
                    CommunicationServices::showSuccessToast(words("transferCancelled", "Transfer cancelled"));
                    // Closing with true gives the screen below the same result as an approval or a
                    // rejection, so it need not know which action was taken.
                    if (self) NavigationService::pop(self, true);
                } else {
                    CommunicationServices::showErrorToast(StockTransferService::failureText(r, QStringLiteral("Error cancelling transfer")));
                }
            });
        },
        true);
}

// Copies the full stored text, not the part selected on screen. Absent notes leave the clipboard
// as it was.
void StockTransferDetailView::copyNotes() {
    if (!transfer_ || !transfer_->notes) return;
    QApplication::clipboard()->setText(*transfer_->notes);
    CommunicationServices::showSuccessToast(QStringLiteral("Notes copied"));
}

}  // namespace app
