#include "business_price/ui/single_business_price.h"

#include "services_and_utils/money_text.h"
#include "business_price/business_price.h"
#include "business_price/services/business_price_service.h"
#include "services_and_utils/support/api_response.h"
#include "business_price/ui/shared/listing_actions.h"
#include "widgets/listing_context.h"
#include "checkout/models/checkout_items.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/communication_services.h"
#include "widgets/circular_spinner.h"
#include "theming/widget_colors.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

namespace app {

SingleBusinessPrice::SingleBusinessPrice(Options options, QWidget* parent) : QWidget(parent), o_(std::move(options)) {
    setObjectName(QStringLiteral("singleBusinessPrice"));
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The tick follows the cart.
    if (!o_.isManagementView)
        if (CheckoutItems* cart = ListingContext::of(parent ? parent : this).cart)
            connect(cart, &CheckoutItems::changed, this, qOverload<>(&QWidget::update));
}

ListingLook SingleBusinessPrice::look() const {
    const ListingContext ctx = ListingContext::of(this);
    ListingLook l;
    l.listing = o_.businessPrice.get();
    l.management = o_.isManagementView;
    l.selected = o_.isSelected;
    l.deleting = deleting_;
    l.restaurant = ctx.isRestaurant();
    l.businessCurrency = MoneyText::currencyOf(ctx.business());
    l.showTick = !o_.isManagementView;
    if (l.showTick && ctx.cart && l.listing && l.listing->id) l.inCart = ctx.cart->checkProduct(QString::number(*l.listing->id));
    l.actionBar = o_.isManagementView && !ctx.isDirector();
    if (l.actionBar && l.listing) {
        l.sell = ctx.canSell() && !ctx.isProcurement();
        l.stockIn = l.listing->trackInventory || l.listing->useBatchTracking;
        l.edit = true;
        l.remove = true;
    }
    return l;
}

int SingleBusinessPrice::heightForWidth(int width) const { return ListingCardLook::cardHeight(look(), width, font()); }

QSize SingleBusinessPrice::sizeHint() const {
    const int w = width() > 0 ? width() : 420;
    return {w, heightForWidth(w)};
}

void SingleBusinessPrice::paintEvent(QPaintEvent*) {
    QPainter p(this);
    ListingCardLook::paintCard(p, rect(), look(), palette(), font(), this);
}

void SingleBusinessPrice::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (spinner_) spinner_->move(width() / 2 - spinner_->width() / 2, 60 - spinner_->height() / 2);
}

void SingleBusinessPrice::mouseMoveEvent(QMouseEvent* e) {
    const ListingAction a = ListingCardLook::cardActionAt(rect(), look(), font(), e->position().toPoint());
    setCursor(a == ListingAction::none || deleting_ ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

bool SingleBusinessPrice::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto help = static_cast<QHelpEvent*>(e);
        for (const auto& [a, r] : ListingCardLook::cardButtons(rect(), look(), font()))
            if (r.contains(help->pos())) {
                QToolTip::showText(help->globalPos(), ListingCardLook::actionLabel(a), this, r);
                return true;
            }
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

void SingleBusinessPrice::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    trigger(ListingCardLook::cardActionAt(rect(), look(), font(), e->position().toPoint()));
}

void SingleBusinessPrice::trigger(ListingAction action) {
    if (deleting_ || !o_.businessPrice) return;
    const auto refresh = [self = QPointer<SingleBusinessPrice>(this)] {
        if (self && self->o_.onRefresh) self->o_.onRefresh();
    };
    switch (action) {
    case ListingAction::tap:
        if (o_.onTap) o_.onTap(o_.businessPrice);
        else ListingActions::openDetails(this, o_.businessPrice);
        break;
    case ListingAction::sell: ListingActions::sellWithBundleChoice(this, o_.businessPrice); break;
    case ListingAction::stockIn: ListingActions::stockIn(this, o_.businessPrice, refresh); break;
    case ListingAction::edit: ListingActions::edit(this, o_.businessPrice, refresh); break;
    case ListingAction::remove: {
        QPointer<SingleBusinessPrice> self(this);
        ListingActions::confirmDelete(this, [self] {
            if (self) self->deletePrice();
        });
        break;
    }
    case ListingAction::tick:
        // A click on the box answers as the owner answers a tap (a picker
        // chooses, the till toggles the cart); without an owner it does nothing.
        if (o_.onTap) o_.onTap(o_.businessPrice);
        break;
    default: break;
    }
}

void SingleBusinessPrice::setDeleting(bool deleting) {
    deleting_ = deleting;
    if (deleting && !spinner_) {
        spinner_ = new CircularSpinner(28, 3, widgets::brandGreen(), this);
        spinner_->move(width() / 2 - spinner_->width() / 2, 60 - spinner_->height() / 2);
        spinner_->show();
    } else if (!deleting && spinner_) {
        delete spinner_;
        spinner_ = nullptr;
    }
    updateGeometry();
    update();
}

void SingleBusinessPrice::deletePrice() {
    setDeleting(true);
    QPointer<SingleBusinessPrice> self(this);
    BusinessPriceService::deletePriceAnswered(this, o_.businessPrice->id, ListingContext::of(this).businessId(), [self](const ApiResponse& r) {
        if (!self) return;
        if (!r.deleted()) {
            self->setDeleting(false);
            CommunicationServices::showErrorToast(r.messageToShow(translation().errorDeletingPrice()));
            return;
        }
        // Deleting stays shown: the owner's reload removes the card.
        if (self->o_.onRefresh) self->o_.onRefresh();
        CommunicationServices::showSuccessToast(translation().successfullyDeletedPrice());
    });
}

}  // namespace app
