/*
 * Shows the custom receipt groups of the current business and lets the user add, edit and delete
 * them. `loadCustomReceipts` empties the cache, asks it for the groups and puts the outcome into
 * `loading_`, `error_` and `receipts_`. `showList` rebuilds the body from these three, so they
 * must be up to date before it is called. A save in the editor and a successful deletion both lead
 * back to `loadCustomReceipts`, so the screen shows what the back end holds and does not patch its
 * own rows.
 */
#include "custom_receipt/ui/custom_receipts_list_view.h"

#include "custom_receipt/models/custom_receipt_cache.h"
#include "custom_receipt/ui/add_edit_custom_receipt_view.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/api_response.h"
#include "widgets/back_bar.h"
#include "widgets/card.h"
#include "widgets/desktop_refresh_indicator.h"
#include "theming/icons.h"
#include "widgets/loading_widget.h"
#include "theming/widget_colors.h"
#include "widgets/screen_context.h"
#include "widgets/shared_kit.h"
#include "widgets/clear_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

// Counts the entries themselves, also those with no product name. One entry gives "1 product",
// none gives "0 products".
QString CustomReceiptsListView::countText(const CustomReceipt& receipt) {
    const auto n = receipt.entries.size();
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? QStringLiteral("product") : QStringLiteral("products"));
}

// Lists the first three product names found, passing over entries that have none. Five named
// entries give "A, B, C +2 more", and three give "A, B, C". With no names at all the text is
// empty, and the card then leaves the line out.
QString CustomReceiptsListView::namesText(const CustomReceipt& receipt) {
    QStringList names;
    for (const auto& e : receipt.entries) {
        if (names.size() == 3) break;
        if (const auto name = e.productName()) names << *name;
    }
    if (names.isEmpty()) return {};
    QString text = names.join(QStringLiteral(", "));
    if (receipt.entries.size() >= 4) text += QStringLiteral(" +%1 more").arg(receipt.entries.size() - 3);
    return text;
}

CustomReceiptsListView::CustomReceiptsListView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("customReceiptsListView"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = translation().customReceipts();
    column->addWidget(new BackBar(bar, this));
    body_ = new QWidget(this);
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(body_, 1);
    auto addRow = new QHBoxLayout;
    addRow->setContentsMargins(16, 8, 16, 16);
    addRow->addStretch(1);
    auto add = new QPushButton(icons::icon(icons::Glyph::Plus, Qt::white, 22), QString(), this);
    add->setObjectName(QStringLiteral("addCustomReceipt"));
    add->setFixedSize(56, 56);
    add->setIconSize(QSize(26, 26));
    add->setToolTip(translation().addCustomReceipt());
    add->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 28px; }").arg(widgets::brandGreen().name()));
    // With no receipt given, the editor opens for a new group.
    connect(add, &QPushButton::clicked, this, [this] { openEditor(std::nullopt); });
    addRow->addWidget(add);
    column->addLayout(addRow);
    // Comes last because it draws the loading state into `bodyLayout_` straight away, so the body
    // must already be built.
    loadCustomReceipts();
}

// Gives copies of the readable groups only. The rows left out are the ones `unreadableCount`
// counts, so the two together account for all of `receipts_`.
QList<CustomReceipt> CustomReceiptsListView::receipts() const {
    QList<CustomReceipt> out;
    for (const auto& r : receipts_)
        if (r.readable()) out.append(*r.record);
    return out;
}

int CustomReceiptsListView::unreadableCount() const {
    int n = 0;
    for (const auto& r : receipts_) n += r.readable() ? 0 : 1;
    return n;
}

void CustomReceiptsListView::loadCustomReceipts() {
    const auto business = currentBusinessId(this);
    loading_ = true;
    // Draws the loading state at once, in place of whatever was shown, before any answer can
    // arrive.
    showList();
    if (!business) return;  // no business: the list stays loading
    // Without this the cache would answer from what it holds for the same business, and a refresh
    // would show nothing new.
    CustomReceiptCache::clear();
    // Numbers the loads so that only the latest may change the screen. If load 2 starts while load
    // 1 is still running, the answer to load 1 finds `generation_` at 2 and is dropped, whichever
    // of them comes in first.
    const int generation = ++generation_;
    QPointer<CustomReceiptsListView> self(this);
    CustomReceiptCache::getForBusiness(*business, [self, generation](const CustomReceipt::Rows& list, const QString& error) {
        if (!self || generation != self->generation_) return;
        self->loading_ = false;
        // A success hands over an empty text, which also wipes the error of an earlier load.
        self->error_ = error;
        // A failed refresh keeps the groups already shown.
        if (error.isEmpty()) self->receipts_ = list;
        self->showList();
    });
}

// Clears the body and builds one of four states, tested in this order: loading, failed with
// nothing to show, empty, and the list. The failure is tested before the empty state, so a first
// load that fails is not shown as having no receipts.
void CustomReceiptsListView::showList() {
    widgets::clearLayout(bodyLayout_);
    if (loading_) {
        bodyLayout_->addWidget(new LoadingWidget(widgets::brandGreen()));
        return;
    }
    if (!error_.isEmpty() && receipts_.isEmpty()) {
        auto box = new QWidget;
        box->setObjectName(QStringLiteral("customReceiptsError"));
        auto c = new QVBoxLayout(box);
        c->addStretch(1);
        auto icon = new QLabel(box);
        icon->setPixmap(icons::pixmap(icons::Glyph::ErrorOutline, widgets::errorRed(), 56));
        icon->setAlignment(Qt::AlignCenter);
        c->addWidget(icon);
        auto title = new QLabel(QStringLiteral("Custom receipts could not be loaded"), box);
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        title->setAlignment(Qt::AlignCenter);
        c->addWidget(title);
        auto why = new QLabel(error_, box);
        why->setObjectName(QStringLiteral("customReceiptsErrorText"));
        why->setProperty("muted", true);
        why->setWordWrap(true);
        why->setAlignment(Qt::AlignCenter);
        c->addWidget(why);
        auto retry = new QPushButton(translation().retry(), box);
        retry->setObjectName(QStringLiteral("customReceiptsRetry"));
        // Runs the same load as on opening; its loading state takes the place of this box.
        connect(retry, &QPushButton::clicked, this, &CustomReceiptsListView::loadCustomReceipts);
        c->addWidget(retry, 0, Qt::AlignHCenter);
        c->addStretch(2);
        bodyLayout_->addWidget(box);
        return;
    }
    // An error gets this far only while groups from an earlier load are still held. It is shown as
    // a toast, and the list is drawn below as before.
    if (!error_.isEmpty()) CommunicationServices::showErrorToast(error_);
    if (receipts_.isEmpty()) {
        auto empty = new QWidget;
        empty->setObjectName(QStringLiteral("customReceiptsEmpty"));
        auto c = new QVBoxLayout(empty);
        c->addStretch(1);
        auto icon = new QLabel(empty);
        icon->setPixmap(icons::pixmap(icons::Glyph::Receipt, widgets::disabledGrey(), 72));
        icon->setAlignment(Qt::AlignCenter);
        c->addWidget(icon);
        auto title = new QLabel(QStringLiteral("No custom receipts yet"), empty);
        QFont f = title->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.2);
        title->setFont(f);
        title->setAlignment(Qt::AlignCenter);
        c->addWidget(title);
        auto text = new QLabel(QStringLiteral("Create custom receipts to automatically print separate receipts for specific "
                                              "products in an order."),
                               empty);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        text->setProperty("muted", true);
        c->addWidget(text);
        c->addStretch(2);
        bodyLayout_->addWidget(empty);
        return;
    }
    auto list = new QWidget;
    auto rows = new QVBoxLayout(list);
    rows->setContentsMargins(16, 12, 16, 12);
    rows->setSpacing(10);
    // The card is built only for a readable row, since `record` is dereferenced for it. Other rows
    // show the reason they could not be read.
    for (const auto& r : receipts_)
        rows->addWidget(r.readable() ? buildReceiptCard(*r.record)
                                     : unreadableRow(QStringLiteral("This custom receipt could not be read"), r.unreadable));
    // Takes up the spare height, so that a few cards stay together at the top instead of spreading
    // over the screen.
    rows->addStretch(1);
    auto scroll = new QScrollArea;
    // Lets the list follow the width of the scroll area; otherwise it would keep its own size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(list);
    QPointer<CustomReceiptsListView> self(this);
    // `finished` is called as soon as the load has been started, not when its answer arrives. From
    // then on the loading state drawn by `loadCustomReceipts` shows that work is going on.
    bodyLayout_->addWidget(new DesktopRefreshIndicator(scroll, [self](std::function<void()> finished) {
        if (self) self->loadCustomReceipts();
        finished();
    }));
}

// The card is made without a parent and belongs to the list widget once `showList` adds it to that
// widget's layout. A group without an id gets the object name ending in 0.
QWidget* CustomReceiptsListView::buildReceiptCard(const CustomReceipt& receipt) {
    auto card = new Card;
    card->setObjectName(QStringLiteral("customReceiptCard_%1").arg(receipt.id.value_or(0)));
    auto row = new QHBoxLayout(card);
    row->setContentsMargins(14, 10, 8, 10);
    auto icon = new QLabel(card);
    icon->setFixedSize(40, 40);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(icons::pixmap(icons::Glyph::Receipt, widgets::brandGreen(), 22));
    icon->setStyleSheet(QStringLiteral("background: rgba(0,173,48,0.12); border-radius: 8px;"));
    row->addWidget(icon);
    auto texts = new QVBoxLayout;
    texts->setSpacing(2);
    // A missing name and an empty one both show as "Unnamed Receipt".
    auto name = new QLabel(receipt.name && !receipt.name->isEmpty() ? *receipt.name : QStringLiteral("Unnamed Receipt"), card);
    name->setObjectName(QStringLiteral("receiptName"));
    QFont f = name->font();
    f.setBold(true);
    name->setFont(f);
    texts->addWidget(name);
    auto count = new QLabel(countText(receipt), card);
    count->setObjectName(QStringLiteral("receiptCount"));
    count->setProperty("muted", true);
    texts->addWidget(count);
    const QString names = namesText(receipt);
    if (!names.isEmpty()) {
        auto list = new QLabel(card);
        list->setObjectName(QStringLiteral("receiptProducts"));
        list->setProperty("fullText", names);
        // Cut to a fixed 420 pixels with the font of the label, whatever the width of the window.
        // The whole text stays available in the tooltip and in the `fullText` property.
        list->setText(list->fontMetrics().elidedText(names, Qt::ElideRight, 420));
        list->setToolTip(names);
        texts->addWidget(list);
    }
    row->addLayout(texts, 1);
    auto more = new QToolButton(card);
    more->setObjectName(QStringLiteral("receiptMenu"));
    more->setText(QStringLiteral("\u22ee"));
    more->setAutoRaise(true);
    // Opens the menu as soon as the button is pressed; the button has no action of its own.
    more->setPopupMode(QToolButton::InstantPopup);
    // The button is the menu's parent and so deletes it with the card. `setMenu` alone does not
    // take ownership.
    auto menu = new QMenu(more);
    auto edit = menu->addAction(translation().edit());
    auto del = menu->addAction(translation().delete_());
    del->setObjectName(QStringLiteral("deleteAction"));
    QFont df = menu->font();
    menu->setStyleSheet(QStringLiteral("QMenu::item:last { color: #E53935; }"));
    Q_UNUSED(df);
    more->setMenu(menu);
    // The handlers keep their own copy of the group, because the reference passed in points into
    // `receipts_`, which a later load replaces.
    connect(edit, &QAction::triggered, this, [this, receipt] { openEditor(receipt); });
    connect(del, &QAction::triggered, this, [this, receipt] { deleteCustomReceipt(receipt); });
    row->addWidget(more);
    return card;
}

// Pushes the editor and waits for its result. Only a result that reads as true, which the editor
// gives after a save, loads the list again; otherwise the list stays as it is.
void CustomReceiptsListView::openEditor(const std::optional<CustomReceipt>& receipt) {
    QPointer<CustomReceiptsListView> self(this);
    NavigationService::push(this, new AddEditCustomReceiptView(receipt), [self](const QVariant& result) {
        if (self && result.toBool()) self->loadCustomReceipts();
    });
}

// Asks for confirmation, sends the deletion and loads the list again after a success. The card is
// not removed locally, so it stays in view until that load starts. Both callbacks hold a guarded
// pointer, as the screen may be closed while the dialog or the request is open.
void CustomReceiptsListView::deleteCustomReceipt(const CustomReceipt& receipt) {
    QPointer<CustomReceiptsListView> self(this);
    const auto& t = translation();
    DialogService::confirm(
        this, t.delete_(),
        QStringLiteral("Are you sure you want to delete \"%1\"?").arg(receipt.name.value_or(QString())), t.delete_(),
        t.cancel(),
        [self, receipt](bool yes) {
            // No request is sent when the screen is gone, the user declined, or the group has no
            // id to send.
            if (!self || !yes || !receipt.id) return;
            CustomReceipt::remove(
                *receipt.id,
                [self](const ApiResponse& r) {
                    if (!self) return;
                    // A refused deletion leaves the list untouched and shows the message of the
                    // answer, with fixed words given for the case that it has none.
                    if (r.deleted()) {
                        CommunicationServices::showSuccessToast(QStringLiteral("Deleted successfully"));
                        self->loadCustomReceipts();
                    } else {
                        CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Failed to delete")));
                    }
                },
                self);
        },
        true);
}

// Has to run before the page can be opened by its name. The factory makes a new screen each time
// and ignores the page arguments, so each opening starts with a load of its own.
void registerCustomReceiptPages() {
    PageFactory::registerPage(pages::kCustomReceiptsListView, [](const PageArgs&) { return new CustomReceiptsListView; });
}

}  // namespace app
