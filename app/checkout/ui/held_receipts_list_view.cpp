/*
 * Shows the current member's held receipts and lets each be loaded into the cart or deleted.
 * rebuild() lays out the page for the connection state it finds and keeps that state in offline_:
 * online, a paginated list fetches its own rows; offline, cards are drawn from offlineReceipts_,
 * which loadOfflineReceiptsIfNeeded() fills. Both modes make their cards through card(), whose
 * callbacks lead to handleUseOrder() and handleDeleteOrder(). After a removal the online list is
 * told through refresh_, and the offline one reads the local store again.
 */
#include "checkout/ui/held_receipts_list_view.h"

#include "business/business.h"
#include "business_user/business_user.h"
#include "checkout/models/checkout_items.h"
#include "checkout/held_receipt_service.h"
#include "checkout/ui/choice_dialog.h"
#include "checkout/ui/held_receipt_list_item.h"
#include "checkout/ui/selling_support.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "offline/connectivity_service.h"
#include "offline/offline_service.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/permission_checker.h"
#include "widgets/clear_layout.h"
#include "widgets/back_bar.h"
#include "services_and_utils/ui/custom_dialog_box.h"
#include "widgets/desktop_refresh_indicator.h"
#include "theming/icons.h"
#include "widgets/loading_widget.h"
#include "theming/widget_colors.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {
using namespace app::widgets;

// The offline rows are read after rebuild(), because buildOfflineReceiptsList() needs the column
// that rebuild() makes. refresh_ is created once here rather than in rebuild(), so the same
// listener serves each online list made later.
HeldReceiptsListView::HeldReceiptsListView(QWidget* parent)
    : QWidget(parent), refresh_(new APIPaginateRefreshChangeListener(this)) {
    setObjectName(QStringLiteral("heldReceiptsListView"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    rebuild();
    // Only a change of mode rebuilds the page. With offline_ false and the service online, the
    // test is false != false, and the list on show is left alone.
    connect(&ConnectivityService::instance(), &ConnectivityService::onlineStatusChanged, this, [this] {
        if (offline_ != !ConnectivityService::instance().isOnline()) rebuild();
    });
    loadOfflineReceiptsIfNeeded();
}

HeldReceiptsListView::~HeldReceiptsListView() = default;

// Clears the column and lays it out again from the current connection and selling context. It
// reads no offline rows itself but draws those already in offlineReceipts_.
void HeldReceiptsListView::rebuild() {
    widgets::clearLayout(column_);
    // Both pointers refer to parts of the column just cleared. buildOfflineReceiptsList() takes a
    // null offlineColumn_ to mean that no offline list is on show, so it has to stay null on the
    // online and error paths.
    online_ = nullptr;
    offlineColumn_ = nullptr;
    const AppLocalizations& t = translation();
    const SellingContext c = SellingContext::of(this);
    offline_ = !ConnectivityService::instance().isOnline();
    BackBar::Options o;
    o.title = t.heldReceipts();
    if (offline_) {
        auto chip = new QLabel(QStringLiteral("Offline"));
        chip->setObjectName(QStringLiteral("offlineChip"));
        chip->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 10px; padding: 2px 10px;").arg(warningOrange().name()));
        o.trailing = chip;
    }
    column_->addWidget(new BackBar(o, this));
    const auto member = c.member();
    const auto businessId = c.businessId();
    // Both ids are needed from here on: the online list sends them as request parameters, and the
    // offline store is queried by them.
    if (!member || !member->id || !businessId) {
        auto error = new QLabel(t.error(), this);
        error->setObjectName(QStringLiteral("heldReceiptsError"));
        error->setAlignment(Qt::AlignCenter);
        column_->addWidget(error, 1);
        return;
    }
    if (offline_) {
        auto host = new QWidget;
        offlineColumn_ = new QVBoxLayout(host);
        column_->addWidget(host, 1);
        buildOfflineReceiptsList();
    } else {
        PaginateLaravel::Options po;
        po.url = PaginateLaravel::listUrl(QStringLiteral("held_receipts/list"));
        po.httpMethod = HttpMethod::post;
        po.headers = PaginateLaravel::apiHeaders();
        po.setExtraParams({{"business_id", *businessId}, {"business_user_id", *member->id}});
        po.perPage = 20;
        po.insets = QMargins(18, 8, 18, 8);  // as the offline list's cards sit
        po.dataKey = QStringLiteral("data");
        po.metaKey = QStringLiteral("meta");
        po.loadingBehavior = LoadingBehavior::manual;
        po.emptyText = t.noHeldReceiptsYet();
        // The list may call this after rebuild() has returned, so it fetches the translation
        // itself instead of capturing the local reference.
        po.initialLoader = [] {
            auto w = new QWidget;
            auto col = new QVBoxLayout(w);
            col->addStretch(1);
            col->addWidget(new LoadingWidget(brandGreen(), w), 0, Qt::AlignCenter);
            auto l = new QLabel(translation().loadingHeldReceipts(), w);
            l->setAlignment(Qt::AlignCenter);
            col->addWidget(l);
            col->addStretch(1);
            return w;
        };
        // The list keeps these builders, so they hold the view weakly and return a plain empty
        // widget once it is gone.
        QPointer<HeldReceiptsListView> self(this);
        po.emptyView = [self]() -> QWidget* { return self ? self->emptyPlaceholder() : new QWidget; };
        po.listeners = {refresh_};
        po.itemBuilder = [self](const PagedItems& items, int index) -> QWidget* {
            if (!self) return new QWidget;
            return self->card(HeldReceipt::fromJson(items.at(index)), false);
        };
        online_ = new PaginateLaravel(po, this);
        column_->addWidget(online_, 1);
    }
    // The layer is a child of the view but in no layout, so it can lie over the column and needs
    // its size set by hand. Its visibility comes from saving_, so a rebuild in the middle of a
    // save shows it again.
    savingLayer_ = new QLabel(translation().holdReceipt() + QStringLiteral("..."), this);
    savingLayer_->setObjectName(QStringLiteral("savingLayer"));
    savingLayer_->setStyleSheet(QStringLiteral("background: rgba(0,0,0,0.45); color: white; font-size: 15pt;"));
    static_cast<QLabel*>(savingLayer_)->setAlignment(Qt::AlignCenter);
    savingLayer_->setGeometry(rect());
    savingLayer_->setVisible(saving_);
}

QWidget* HeldReceiptsListView::emptyPlaceholder() {
    const AppLocalizations& t = translation();
    auto w = new QWidget;
    w->setObjectName(QStringLiteral("heldReceiptsEmpty"));
    auto col = new QVBoxLayout(w);
    col->addStretch(1);
    auto icon = new QLabel(w);
    icon->setPixmap(icons::pixmap(icons::Glyph::Receipt, QColor("#9E9E9E"), 64));
    icon->setAlignment(Qt::AlignCenter);
    col->addWidget(icon);
    auto title = new QLabel(t.noHeldReceiptsYet(), w);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt;"));
    col->addWidget(title);
    auto text = new QLabel(t.heldReceiptsWillAppearHere(), w);
    text->setAlignment(Qt::AlignCenter);
    col->addWidget(text);
    col->addStretch(2);
    return w;
}

// Makes the card for one receipt in either mode. isOffline is fixed here and later decides whether
// using or deleting goes to the local store or to the back end. Only the displayed copy gets the
// currency fallback; the callbacks carry the receipt unchanged.
QWidget* HeldReceiptsListView::card(const HeldReceipt& receipt, bool isOffline) {
    const SellingContext c = SellingContext::of(this);
    const auto member = c.member();
    const PermissionChecker rights = c.rights();
    const bool manager = rights.isRole(QStringLiteral("manager"));
    QPointer<HeldReceiptsListView> self(this);
    // A receipt kept without a currency shows its amounts in the business's.
    HeldReceipt shown = receipt;
    shown.currencyCode = c.currency(receipt.currencyCode);
    // The callbacks capture the receipt by value, because offlineReceipts_ is cleared on each
    // reload and a reference into it would dangle.
    return new HeldReceiptListItem(
        shown, HeldReceiptListItem::canDelete(receipt, member ? member->id : std::nullopt, manager),
        [self, receipt, isOffline] { if (self) self->handleUseOrder(receipt, isOffline); },
        [self, receipt, isOffline] { if (self) self->handleDeleteOrder(receipt, isOffline); });
}

// Reads the member's local receipts into offlineReceipts_ and redraws the list. It does nothing
// when online or without both ids, so callers need not check the mode first.
void HeldReceiptsListView::loadOfflineReceiptsIfNeeded() {
    const SellingContext c = SellingContext::of(this);
    const auto member = c.member();
    const auto businessId = c.businessId();
    if (ConnectivityService::instance().isOnline() || !member || !member->id || !businessId) return;
    loading_ = true;
    const auto rows = OfflineService::instance().getOfflineHeldReceipts(*businessId, *member->id);
    // Emptied before the result is looked at, so a reload replaces the rows instead of adding to
    // them; a failed read leaves the list empty.
    offlineReceipts_.clear();
    if (!rows) qDebug().noquote() << "Error loading offline held receipts: " + rows.error;
    else
        for (const auto& entry : rows.value) offlineReceipts_.append(HeldReceipt::fromOfflineEntry(entry));
    loading_ = false;
    buildOfflineReceiptsList();
}

void HeldReceiptsListView::buildOfflineReceiptsList() {
    if (!offlineColumn_) return;
    widgets::clearLayout(offlineColumn_);
    if (offlineReceipts_.isEmpty()) {
        offlineColumn_->addWidget(emptyPlaceholder(), 1);
        return;
    }
    auto content = new QWidget;
    auto list = new QVBoxLayout(content);
    for (const HeldReceipt& r : offlineReceipts_) list->addWidget(card(r, true));
    list->addStretch(1);
    auto area = new QScrollArea;
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    QPointer<HeldReceiptsListView> self(this);
    // The reload is synchronous, so finished() can follow directly. It is called even when the
    // view is gone, so that the refresh is still reported as ended.
    offlineColumn_->addWidget(new DesktopRefreshIndicator(area, [self](std::function<void()> finished) {
        if (self) self->loadOfflineReceiptsIfNeeded();
        finished();
    }), 1);
}

// findChildren() searches the whole tree below the view, so this one call finds the cards of the
// online and the offline list alike.
QList<QWidget*> HeldReceiptsListView::cards() const {
    QList<QWidget*> out;
    for (HeldReceiptListItem* c : findChildren<HeldReceiptListItem*>()) out << c;
    return out;
}

// The layer is resized and raised on each call, because no layout sizes it and widgets added after
// it would lie on top. Before the layer exists only saving_ is stored, and rebuild() applies it.
void HeldReceiptsListView::setSaving(bool saving) {
    saving_ = saving;
    if (savingLayer_) {
        savingLayer_->setGeometry(rect());
        savingLayer_->raise();
        savingLayer_->setVisible(saving);
    }
}

// Asks for confirmation, then deletes from the local store or through the back end, according to
// the card's mode. Without an id neither could be told which receipt is meant, so no dialog opens.
void HeldReceiptsListView::handleDeleteOrder(const HeldReceipt& receipt, bool isOffline) {
    if (!receipt.id) return;
    QPointer<HeldReceiptsListView> self(this);
    CustomDialogBoxOptions o;
    o.text = QStringLiteral("Are you sure you want to delete this held receipt? This action cannot be undone.");
    o.showButton = true;
    o.buttonText = QStringLiteral("Delete");
    const int64_t id = *receipt.id;
    DialogService::showMessage(this, o, [self, id, isOffline](const QVariant& answer) {
        if (!self || !answer.toBool()) return;
        if (isOffline) {
            if (const DbStatus s = OfflineService::instance().deleteOfflineHeldReceipt(id); !s)
                return CommunicationServices::showErrorToast(translation().error() + QStringLiteral(": ") + s.error);
            CommunicationServices::showInfoToast(translation().success());
            return self->loadOfflineReceiptsIfNeeded();
        }
        // The back end answers later, so the view is checked again, and the online list is
        // refreshed only once deleted() confirms the removal.
        HeldReceipt::remove(self, id, [self](const ApiResponse& r) {
            if (!self) return;
            if (r.deleted()) {
                CommunicationServices::showInfoToast(translation().success());
                self->refresh_->setRefreshed(true);
                return;
            }
            CommunicationServices::showErrorToast(translation().error() + QStringLiteral(": ") + r.messageToShow(QString()));
        });
    });
}

// Holds the cart and reports through done whether the caller may go on. An empty cart reports true
// at once, as there is nothing to lose; missing ids report false before anything is shown or
// stored. If the view is gone when the answer comes, done is not called.
void HeldReceiptsListView::saveCurrentCart(std::function<void(bool)> done) {
    const SellingContext c = SellingContext::of(this);
    if (c.cart->isEmpty()) return done(true);
    const auto member = c.member();
    const auto businessId = c.businessId();
    if (!member || !member->id || !businessId) return done(false);
    setSaving(true);
    HeldReceiptService::Hold h;
    h.businessId = *businessId;
    h.memberId = *member->id;
    const auto business = c.business();
    h.businessCurrencyId = business ? business->currencyId : std::nullopt;
    QPointer<HeldReceiptsListView> self(this);
    // The cart may be destroyed before the answer comes, so it gets a guarded pointer of its own.
    QPointer<CheckoutItems> cart(c.cart);
    HeldReceiptService::hold(this, *c.cart, h, [self, cart, done](const HeldReceiptService::Result& r) {
        if (!self) return;
        self->setSaving(false);
        // The cart is emptied only in the two held cases. A refusal leaves its lines in place, so
        // the sale can go on or be held again.
        switch (r.outcome) {
        case HeldReceiptService::Outcome::heldOffline:
            CommunicationServices::showInfoToast(QStringLiteral("Receipt held locally! Will sync when online."));
            if (cart) cart->clear(true);
            self->loadOfflineReceiptsIfNeeded();
            return done(true);
        case HeldReceiptService::Outcome::heldOnline:
            CommunicationServices::showInfoToast(translation().receiptHeldSuccessfully());
            if (cart) cart->clear(true);
            return done(true);
        case HeldReceiptService::Outcome::refused:
            CommunicationServices::showErrorToast(translation().error() + QStringLiteral(": ") + r.message);
            return done(false);
        }
    });
}

// Moves a receipt into the cart in order: settle a cart already in use, add the receipt's lines,
// then delete the stored receipt. Deletion comes last, so a failure while adding lines leaves the
// receipt stored. added records what went into the cart, which lets takeBack() undo just that. The
// page closes only when the deletion succeeds.
void HeldReceiptsListView::handleUseOrder(const HeldReceipt& receipt, bool isOffline) {
    QPointer<HeldReceiptsListView> self(this);
    // A closure, because it runs from three places: at once for an empty cart, after a discard, or
    // after a successful save. It holds its own copy of the receipt, since the dialog's answer may
    // come after this call has returned.
    auto load = [self, receipt, isOffline] {
        if (!self) return;
        // Looked up when the load runs, as a dialog or a save may lie between creating the closure
        // and calling it.
        CheckoutItems* cart = SellingContext::of(self).cart;
        HeldReceiptService::restoreLines(self, cart, receipt, isOffline, [self, receipt, isOffline](const HeldReceiptService::Added& added,
                                                                                                     const QString& failure) {
            if (!self || !receipt.id) return;
            // A line that could not be loaded keeps the receipt whole, and the cart as it was.
            if (!failure.isEmpty()) {
                HeldReceiptService::takeBack(SellingContext::of(self).cart, added);
                return CommunicationServices::showErrorToast(translation().error() + QStringLiteral(": ") + failure);
            }
            if (isOffline) {
                // A receipt that stays stored takes its lines back out of the cart.
                if (const DbStatus s = OfflineService::instance().deleteOfflineHeldReceipt(*receipt.id); !s) {
                    HeldReceiptService::takeBack(SellingContext::of(self).cart, added);
                    return CommunicationServices::showErrorToast(translation().error() + QStringLiteral(": ") + s.error);
                }
                CommunicationServices::showInfoToast(translation().success());
                self->loadOfflineReceiptsIfNeeded();
                NavigationService::pop(self);
                return;
            }
            HeldReceipt::remove(self, *receipt.id, [self, added](const ApiResponse& r) {
                if (!self) return;
                if (r.deleted()) {
                    CommunicationServices::showInfoToast(translation().success());
                    self->refresh_->setRefreshed(true);
                    NavigationService::pop(self);
                    return;
                }
                // The receipt is still parked: its lines leave the cart again,
                // so the same sale cannot be finished twice.
                HeldReceiptService::takeBack(SellingContext::of(self).cart, added);
                CommunicationServices::showErrorToast(translation().error() + QStringLiteral(": ") +
                                                      r.messageToShow(QStringLiteral("HTTP %1").arg(r.statusCode())));
            });
        });
    };
    CheckoutItems* cart = SellingContext::of(this).cart;
    if (cart->isEmpty()) return load();
    const AppLocalizations& t = translation();
    // Only "discard" and "save" are acted on; with any other value the cart and the held receipt
    // stay as they were.
    ChoiceDialog::ask(this, t.receiptAlreadyInProgress(), t.receiptAlreadyInProgress(),
                      {{t.discardOrder(), QStringLiteral("discard"), false},
                       {t.saveForLater(), QStringLiteral("save"), true},
                       {t.cancel(), QString(), false}},
                      [self, load](const QString& v) {
                          if (!self) return;
                          if (v == QLatin1String("discard")) {
                              SellingContext::of(self).cart->clear(false);
                              return load();
                          }
                          if (v == QLatin1String("save"))
                              // Two sales never merge: a failed save stops here.
                              self->saveCurrentCart([load](bool parked) {
                                  // False covers a refusal as well as missing ids; the chosen
                                  // receipt then stays held and the cart keeps its lines.
                                  if (parked) load();
                              });
                      });
}

}  // namespace app
