#include "checkout/ui/checkout_pages.h"

#include "widgets/listing_context.h"
#include "checkout/ui/finish_order_view.h"
#include "business_user/business_user.h"
#include "order/models/order_model.h"
#include "order/models/order_payment_machine.h"
#include "order/models/order_user.h"
#include "order/ui/order_payment_flow_page.h"
#include "users/user_model.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

#include <nlohmann/json.hpp>

namespace app {

void registerCheckoutPages() {
    PageFactory::registerPage(pages::kFinishOrderView, [](const PageArgs& args) -> QWidget* {
        return new FinishOrderView(args.value(QStringLiteral("walkIn")).toBool(), args.value(QStringLiteral("kiosk")).toBool());
    });
    PageFactory::registerPage(pages::kOrderPaymentFlow, [](const PageArgs& args) -> QWidget* {
        OrderPaymentMachine::Creation c;
        c.orderData = nlohmann::ordered_json::parse(args.value(QStringLiteral("orderData")).toString().toStdString(), nullptr, false);
        c.amount = args.value(QStringLiteral("amount")).toDouble();
        c.currencyCode = args.value(QStringLiteral("currencyCode")).toString();
        c.productCount = args.value(QStringLiteral("productCount")).toInt();
        c.customerNames = args.value(QStringLiteral("customerNames")).toStringList();
        c.idempotencyKey = args.value(QStringLiteral("idempotencyKey")).toString();
        return new OrderPaymentFlowPage(new OrderPaymentMachine(c));
    });
    PageFactory::registerPage(pages::kOrderPaymentCollectionFlow, [](const PageArgs& args) -> QWidget* {
        const auto order = args.value(QStringLiteral("order")).value<std::shared_ptr<const OrderModel>>();
        if (!order || !order->id) return nullptr;
        OrderPaymentMachine::Collection c;
        c.orderId = *order->id;
        c.orderNumber = order->orderNumber;
        c.grandTotal = order->grandTotal.value_or(0);
        c.customerLine = QStringLiteral("Walk-in Customer");
        if (const OrderUser* u = order->primaryCustomer()) {
            if (u->contactName && !u->contactName->isEmpty())
                c.customerLine = *u->contactName;
            else if (u->businessUser)
                c.customerLine = u->businessUser->name;
            c.phone = u->contactPhoneNumber;
            if ((!c.phone || c.phone->isEmpty()) && u->businessUser && u->businessUser->user)
                c.phone = u->businessUser->user->phoneNumber;
        }
        return new OrderPaymentFlowPage(new OrderPaymentMachine(c));
    });
}

}  // namespace app
