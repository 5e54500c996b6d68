/*
 * Draws the buttons for an order's next steps and carries each one through to its request or page.
 * The rows are worked out once at construction from the order, the business, the clock and the
 * user's permission; later redraws only switch between those rows and a spinner. A click goes
 * through trigger(), which sends a status change, asks in a dialog first or opens another page.
 * Requests sent here end in finishRequest(), and the owner's callback runs when the order has
 * changed, as this widget does not refresh its own copy.
 */
#include "order/ui/order_control_buttons.h"

#include "order/models/order_texts.h"

#include "auth/ui/shared/auth_ui.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "order/ui/order_cancellation_reasons_page.h"
#include "order/ui/order_pages.h"
#include "order/ui/order_payment_confirmation_page.h"
#include "order/ui/select_delivery_person_page.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "theming/icons.h"
#include "widgets/loading_widget.h"
#include "theming/widget_colors.h"
#include "widgets/screen_context.h"
#include "widgets/clear_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace {

// Empty until setClock() fills it, and the constructor then falls back to the system time. Being
// static, it is shared by all instances.
std::function<QDateTime()>& orderButtonsClock() {
    static std::function<QDateTime()> c;
    return c;
}

// The colour fills a solid button; on an outlined one it paints the border, the text and the icon.
struct OrderButtonLook {
    QColor color;
    bool outlined;
    icons::Glyph glyph;
};

OrderButtonLook orderButtonLook(OrderAction a) {
    using A = OrderAction;
    switch (a) {
    // Both ways of turning an order down share the red outline, which sets them apart from the
    // filled buttons that move it forward.
    case A::cancelOnSite:
    case A::reject: return {QColor::fromRgba(0xFFE74C3Cu), true, icons::Glyph::Blocked};
    case A::collectPayment: return {widgets::brandGreen(), false, icons::Glyph::Wallet};
    case A::accept: return {widgets::brandGreen(), false, icons::Glyph::Check};
    case A::startProcessing: return {QColor::fromRgba(0xFF9B59B6u), false, icons::Glyph::Chevron};
    case A::assignDelivery: return {QColor::fromRgba(0xFF1ABC9Cu), false, icons::Glyph::PersonAdd};
    case A::assignMyself: return {QColor::fromRgba(0xFF3498DBu), false, icons::Glyph::Person};
    case A::startDelivery: return {QColor::fromRgba(0xFFF39C12u), false, icons::Glyph::Truck};
    case A::complete: return {QColor::fromRgba(0xFF2ECC71u), false, icons::Glyph::Check};
    }
    // Only a value outside the enum gets here; it is drawn like accept.
    return {widgets::brandGreen(), false, icons::Glyph::Check};
}

// The object name identifies the button from outside, and the parent given here owns it.
QPushButton* orderActionButton(const QString& name, const QString& label, const OrderButtonLook& look, QWidget* parent) {
    auto b = new QPushButton(icons::icon(look.glyph, look.outlined ? look.color : QColor(Qt::white), 18), label, parent);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(40);
    QFont f = b->font();
    f.setPixelSize(13);
    f.setBold(true);
    b->setFont(f);
    // %1 occurs twice in the outlined style, and a single arg() call replaces both.
    b->setStyleSheet(look.outlined
                         ? QStringLiteral("QPushButton { color: %1; border: 2px solid %1; border-radius: 8px; background: transparent; }")
                               .arg(look.color.name())
                         : QStringLiteral("QPushButton { color: white; border: none; border-radius: 8px; background: %1; }")
                               .arg(look.color.name()));
    return b;
}

}  // namespace

// Has to be called before a widget is constructed to affect it, since the clock is read once in
// the constructor. An empty function brings the system time back.
void OrderControlButtons::setClock(std::function<QDateTime()> now) { orderButtonsClock() = std::move(now); }

OrderControlButtons::OrderControlButtons(OrderModel order, std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent), order_(std::move(order)), onChanged_(std::move(onChanged)) {
    setObjectName(QStringLiteral("orderControlButtons"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(16, 8, 16, 8);
    column_->setSpacing(8);
    // The look-ups start at the parent if there is one, else at this widget.
    allowed_ = actingRights(parent ? parent : this).hasPermission(QStringLiteral("can_manage_pending_orders"));
    EntityManagement* entities = entitiesOf(parent ? parent : this);
    const auto business = entities ? entities->getCurrentBusiness() : nullptr;
    const QDateTime now = orderButtonsClock() ? orderButtonsClock()() : QDateTime::currentDateTime();
    // Without the permission the rows stay empty and rebuild() hides the widget. The rows are not
    // worked out again later, so the 30-minute limit on completed orders is measured at this
    // moment.
    rows_ = allowed_ ? OrderActions::actionsFor(order_, business.get(), now) : OrderActionRows{};
    rebuild();
}

void OrderControlButtons::rebuild() {
    widgets::clearLayout(column_);
    // A widget without rows hides itself, so its margins take no space on the screen.
    setVisible(!rows_.isEmpty());
    if (rows_.isEmpty()) return;
    // The spinner takes the place of the buttons, which leaves nothing to press while a request is
    // under way.
    if (busy_) {
        auto spinner = new LoadingWidget(widgets::brandGreen(), this);
        spinner->setObjectName(QStringLiteral("orderActionsBusy"));
        spinner->setFixedHeight(40);
        column_->addWidget(spinner);
        return;
    }
    auto row = new QHBoxLayout;
    row->setSpacing(10);
    for (OrderAction a : rows_.buttons) {
        // The name ends in the action's position in the enum, for example "orderAction_3" for
        // accept, so reordering the enum changes these names.
        auto b = orderActionButton(QStringLiteral("orderAction_%1").arg(int(a)), OrderActions::label(a), orderButtonLook(a), this);
        connect(b, &QPushButton::clicked, this, [this, a] { trigger(a); });
        // Equal stretch gives the buttons the same share of the width whatever their labels.
        row->addWidget(b, 1);
    }
    column_->addLayout(row);
    if (rows_.cancelRow) {
        // This button has no action of its own in the enum and so is wired to its own slot instead
        // of trigger().
        auto cancel = orderActionButton(QStringLiteral("orderActionCancelWithReason"), QStringLiteral("CANCEL ORDER"),
                                        {QColor::fromRgba(0xFFFF9800u), true, icons::Glyph::Close}, this);
        connect(cancel, &QPushButton::clicked, this, &OrderControlButtons::triggerCancelWithReason);
        column_->addWidget(cancel);
    }
}

void OrderControlButtons::setBusy(bool busy) {
    busy_ = busy;
    rebuild();
}

void OrderControlButtons::trigger(OrderAction action) {
    // Repeats the conditions under which buttons are drawn, so a direct call from code is held to
    // them as well.
    if (busy_ || !allowed_) return;
    using A = OrderAction;
    switch (action) {
    // The text sent is the status the order should move to. actionsFor() reads the same words to
    // choose the next buttons: accepted, processing, delivering.
    case A::accept: return updateStatus(QStringLiteral("accepted"), QStringLiteral("Order status updated successfully"),
                                        QStringLiteral("Failed to update order status"));
    case A::startProcessing:
        return updateStatus(QStringLiteral("processing"), QStringLiteral("Order status updated successfully"),
                            QStringLiteral("Failed to update order status"));
    case A::startDelivery:
        return updateStatus(QStringLiteral("delivering"), QStringLiteral("Order status updated successfully"),
                            QStringLiteral("Failed to update order status"));
    case A::complete: return completeOrder();
    case A::reject: return openReasons();
    case A::cancelOnSite: return cancelOnSite();
    case A::collectPayment: return collectPayment();
    case A::assignMyself: {
        EntityManagement* entities = entitiesOf(this);
        const auto member = entities ? entities->getCurrentBusinessUser() : nullptr;
        // The request needs the id of the user account, which a membership can lack; the
        // membership's own id would not do in its place.
        if (!member || !member->userId) {
            CommunicationServices::showErrorToast(QStringLiteral("Unable to get current user information"));
            return;
        }
        return assign(*member->userId);
    }
    case A::assignDelivery: {
        QPointer<OrderControlButtons> self(this);
        // Returns at once; the assignment goes on in the callback when the page closes.
        NavigationService::push(this, new SelectDeliveryPersonPage, [self](const QVariant& result) {
            // Leaving the page without a choice gives a result that is not a member, and nothing
            // is sent. The null check after it covers a result of the right type that points to
            // nobody.
            if (!self || !result.canConvert<std::shared_ptr<const BusinessUser>>()) return;
            const auto member = result.value<std::shared_ptr<const BusinessUser>>();
            if (!member) return;
            if (!member->userId) {
                // The back end delivers through the person's account.
                CommunicationServices::showErrorToast(
                    QStringLiteral("This member has no user account, so the order cannot be assigned to them"));
                return;
            }
            self->assign(*member->userId);
        });
        return;
    }
    }
}

// Same conditions as in trigger(), which this button bypasses.
void OrderControlButtons::triggerCancelWithReason() {
    if (!busy_ && allowed_) openReasons();
}

void OrderControlButtons::finishRequest(const ApiResponse& response, const QString& success, const QString& fallback) {
    // Comes first so that the buttons are back after a failure too and the action can be tried
    // again.
    setBusy(false);
    if (response.succeeded()) {
        CommunicationServices::showSuccessToast(success);
        // Called only after a success. The rows shown here are still the old ones, so it is up to
        // the owner to load the order again.
        if (onChanged_) onChanged_();
    } else {
        CommunicationServices::showErrorToast(OrderActions::failureText(response, fallback));
    }
}

void OrderControlButtons::updateStatus(const QString& status, const QString& success, const QString& fallback) {
    const auto business = currentBusinessId(this);
    // Both ids are needed for the request; if one is missing the user sees the same message as for
    // a failed request.
    if (!business || !order_.id) return CommunicationServices::showErrorToast(fallback);
    // Set before the request goes out, since finishRequest() clears it; the other way round an
    // early answer would leave the spinner standing.
    setBusy(true);
    // The widget may be gone by the time the answer arrives, for instance when the screen was
    // closed; the callback then does nothing.
    QPointer<OrderControlButtons> self(this);
    OrderActions::updateStatus(*business, *order_.id, status, std::nullopt, [self, success, fallback](const ApiResponse& r) {
        if (self) self->finishRequest(r, success, fallback);
    });
}

// Shared by both assignments: trigger() passes the current user's account id for one and that of
// the person picked for the other.
void OrderControlButtons::assign(int64_t userId) {
    const auto business = currentBusinessId(this);
    if (!business || !order_.id) return CommunicationServices::showErrorToast(QStringLiteral("Failed to assign delivery person"));
    setBusy(true);
    QPointer<OrderControlButtons> self(this);
    OrderActions::assignDeliveryPerson(*business, *order_.id, userId, [self](const ApiResponse& r) {
        if (self)
            self->finishRequest(r, QStringLiteral("Delivery person assigned successfully"),
                                QStringLiteral("Failed to assign delivery person"));
    });
}

void OrderControlButtons::completeOrder() {
    QPointer<OrderControlButtons> self(this);
    // A paid or cash-only order needs just a yes. Others go through the payment confirmation page,
    // which gets a copy of the order.
    if (OrderActions::completesDirectly(order_)) {
        EntityManagement* entities = entitiesOf(this);
        const auto business = entities ? entities->getCurrentBusiness() : nullptr;
        // A missing number is shown as "N/A" and a missing total as zero. The current business
        // serves only as the fallback for the currency and may be null.
        const QString text = QStringLiteral("Are you sure you want to mark this order as completed?\n\nOrder #%1\nTotal: %2")
                                 .arg(order_.orderNumber.value_or(QStringLiteral("N/A")))
                                 .arg(OrderTexts::detailsMoney(order_.grandTotal.value_or(0), OrderTexts::currencyOf(order_, business.get())));
        DialogService::confirm(this, QStringLiteral("Complete Order"), text, QStringLiteral("COMPLETE"),
                               QStringLiteral("CANCEL"), [self](bool yes) {
                                   // The request starts only after the yes, and updateStatus()
                                   // looks up the business and order ids at that point.
                                   if (self && yes)
                                       self->updateStatus(QStringLiteral("completed"),
                                                          QStringLiteral("Order completed successfully"),
                                                          QStringLiteral("Failed to complete order"));
                               });
        return;
    }
    NavigationService::push(this, new OrderPaymentConfirmationPage(order_), [self](const QVariant& result) {
        // Any valid result counts as a change here, unlike the two pages below, whose result has
        // to convert to true.
        if (self && result.isValid() && self->onChanged_) self->onChanged_();
    });
}

// Asks first and sends afterwards. The first function builds the dialog and reports an answer, the
// second reads that answer and makes the request; the type of the answer tells confirming from
// declining.
void OrderControlButtons::cancelOnSite() {
    QPointer<OrderControlButtons> self(this);
    const QString number = order_.orderNumber.value_or(QStringLiteral("N/A"));
    // The answer: the reason typed (maybe empty) when confirmed, else false.
    DialogService::ask(
        this, {QStringLiteral("cancel_walk_in"), QStringLiteral("Cancel Order"), number},
        [self, number](DialogService::Completion answer) {
            // With the widget gone there is nothing to show the dialog on, so the question is
            // answered with a refusal instead of staying open.
            if (!self) return answer(false);
            auto dialog = new QWidget;
            dialog->setObjectName(QStringLiteral("cancelWalkInDialog"));
            dialog->setAutoFillBackground(true);
            dialog->setMinimumWidth(420);
            auto column = new QVBoxLayout(dialog);
            column->setContentsMargins(20, 18, 20, 14);
            auto head = new QHBoxLayout;
            auto icon = new QLabel(dialog);
            icon->setPixmap(icons::pixmap(icons::Glyph::Blocked, QColor::fromRgba(0xFFE74C3Cu), 24));
            head->addWidget(icon);
            auto title = new QLabel(QStringLiteral("Cancel Order"), dialog);
            QFont tf = title->font();
            tf.setBold(true);
            tf.setPointSizeF(tf.pointSizeF() * 1.2);
            title->setFont(tf);
            head->addWidget(title, 1);
            column->addLayout(head);
            auto text = new QLabel(QStringLiteral("Are you sure you want to cancel this order?\n\nOrder #") + number, dialog);
            // The order number is data, so it is shown literally and not interpreted as rich text.
            text->setTextFormat(Qt::PlainText);
            column->addWidget(text);
            auto reasonLabel = new QLabel(QStringLiteral("Reason for cancellation (optional)"), dialog);
            column->addWidget(reasonLabel);
            auto reason = new QPlainTextEdit(dialog);
            reason->setObjectName(QStringLiteral("cancelReason"));
            reason->setFixedHeight(reason->fontMetrics().lineSpacing() * 2 + 16);
            column->addWidget(reason);
            auto buttons = new QHBoxLayout;
            buttons->addStretch(1);
            auto keep = new QPushButton(QStringLiteral("KEEP ORDER"), dialog);
            keep->setObjectName(QStringLiteral("keepOrder"));
            auto cancel = new QPushButton(QStringLiteral("CANCEL ORDER"), dialog);
            cancel->setObjectName(QStringLiteral("confirmCancelOrder"));
            cancel->setStyleSheet(QStringLiteral("QPushButton { background: #E74C3C; color: white; border: none; "
                                                 "border-radius: 6px; padding: 6px 14px; font-weight: bold; }"));
            // A bool is not a string, so the answer handler below drops it and the order stays as
            // it is.
            QObject::connect(keep, &QPushButton::clicked, dialog, [dialog] { NavigationService::pop(dialog, false); });
            // The text is passed back even when empty, because an empty string still means
            // confirmed.
            QObject::connect(cancel, &QPushButton::clicked, dialog,
                             [dialog, reason] { NavigationService::pop(dialog, reason->toPlainText()); });
            buttons->addWidget(keep);
            buttons->addWidget(cancel);
            column->addLayout(buttons);
            // If the dialog cannot be shown no button will ever answer, so the refusal is given
            // here.
            if (!DialogService::showDialog(self, dialog, answer)) answer(false);
        },
        [self](const QVariant& answer) {
            // Tests the type and not the content: "" cancels without a reason, while false or an
            // invalid answer ends here.
            if (!self || answer.typeId() != QMetaType::QString) return;
            const auto business = currentBusinessId(self);
            if (!business || !self->order_.id)
                return CommunicationServices::showErrorToast(QStringLiteral("Failed to cancel order"));
            self->setBusy(true);
            QPointer<OrderControlButtons> again(self);
            // The text goes on as typed; cancelWalkIn() trims it and leaves the reason out if
            // nothing remains.
            OrderActions::cancelWalkIn(*business, *self->order_.id, answer.toString(), [again](const ApiResponse& r) {
                if (again)
                    again->finishRequest(r, QStringLiteral("Order cancelled successfully"),
                                         QStringLiteral("Failed to cancel order"));
            });
        });
}

void OrderControlButtons::openReasons() {
    // The page takes the id as text and parses it back, so an order without an id opens nothing.
    if (!order_.id) return;
    QPointer<OrderControlButtons> self(this);
    NavigationService::push(this, new OrderCancellationReasonsPage(QString::number(*order_.id)),
                            [self](const QVariant& result) {
                                // The page closes with true only after its own request succeeded.
                                // It has shown the message already, so only the owner is told
                                // here.
                                if (self && result.toBool() && self->onChanged_) self->onChanged_();
                            });
}

// The payment flow is created by its page name, with its input as named values. It gets its own
// shared, read-only copy of the order, so it does not depend on this widget staying alive.
void OrderControlButtons::collectPayment() {
    QPointer<OrderControlButtons> self(this);
    QWidget* flow = PageFactory::create(pages::kOrderPaymentCollectionFlow, {{"title", QStringLiteral("Collect Payment")},
                                                                               {"orderId", QVariant::fromValue(order_.id.value_or(0))},
                                                                               {"order", QVariant::fromValue(std::make_shared<const OrderModel>(order_))}});
    NavigationService::push(this, flow, [self](const QVariant& result) {
        // Closing the flow early gives a result that does not convert to true, and the owner is
        // not told to reload.
        if (self && result.toBool() && self->onChanged_) self->onChanged_();
    });
}

}  // namespace app
