/*
 * Binds page names to functions that build the order pages from loosely typed navigation
 * arguments. Each function runs when its page is asked for, reads its arguments by key and turns
 * them into typed values. The two helpers at the top keep an absent argument distinct from a
 * present one, so optional filters stay unset. The payment pages first fill a description of what
 * is being paid, build a payment machine from it and hand that to one shared flow page.
 */
#include "order/ui/order_pages.h"

#include "auth/ui/shared/auth_ui.h"
#include "bluetooth/ui/usb_printer_dialogs.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "business_user/business_user.h"
#include "order/models/order_model.h"
#include "order/models/order_payment_machine.h"
#include "order/models/order_user.h"
#include "order/ui/order_details_page.h"
#include "order/ui/order_payment_flow_page.h"
#include "order/ui/orders_view.h"
#include "order/ui/shared/single_orders_list_page.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "users/user_model.h"
#include "widgets/screen_context.h"

#include <nlohmann/json.hpp>

namespace app {

namespace {

// Absent, null and non-numeric values all give nullopt, so a bad filter counts as no filter
// instead of as 0. "42" gives 42, "abc" gives nullopt, and a real 0 stays 0.
std::optional<int64_t> orderPagesInt(const PageArgs& args, const char* key) {
    const QVariant v = args.value(QString::fromLatin1(key));
    if (!v.isValid() || v.isNull()) return std::nullopt;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok ? std::optional<int64_t>(n) : std::nullopt;
}

// Only an absent or null value gives nullopt; an empty string is passed on as a present, empty
// text.
std::optional<QString> orderPagesText(const PageArgs& args, const char* key) {
    const QVariant v = args.value(QString::fromLatin1(key));
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toString();
}

}  // namespace

void registerOrderPages() {
    UsbPrinterDialogs::installPrinterChooser();
    // "embedded" (a home-shell tab) and "showBackButton".
    PageFactory::registerPage(pages::kOrdersView, [](const PageArgs& args) {
        // A missing key yields an invalid variant, which toBool() reads as false, so both flags
        // are off unless the caller sets them.
        return new OrdersView(args.value(QStringLiteral("embedded")).toBool(), args.value(QStringLiteral("showBackButton")).toBool());
    });
    // "orderId": the order's id as text.
    PageFactory::registerPage(pages::kOrderDetailsPage, [](const PageArgs& args) {
        return new OrderDetailsPage(args.value(QStringLiteral("orderId")).toString());
    });
    // "status" with the optional "userId", "productId", "orderSource", "createdByUserId".
    PageFactory::registerPage(pages::kSingleOrdersListPage, [](const PageArgs& args) {
        SingleOrdersListPage::Filters f;
        // The "all" default applies only when the key is absent; a status that is passed, even an
        // empty one, is used as it stands.
        f.status = args.value(QStringLiteral("status"), QStringLiteral("all")).toString();
        f.customerUserId = orderPagesInt(args, "userId");
        f.productId = orderPagesInt(args, "productId");
        f.orderSource = orderPagesText(args, "orderSource");
        f.creatorUserId = orderPagesInt(args, "createdByUserId");
        f.loadingText = orderPagesText(args, "loadingText");
        return new SingleOrdersListPage(f);
    });
    PageFactory::registerPage(pages::kSingleOrderHistoryPage, [](const PageArgs& args) {
        return new SingleOrderHistoryPage(args.value(QStringLiteral("status"), QStringLiteral("all")).toString(),
                                          orderPagesInt(args, "userId"), orderPagesText(args, "orderSource"),
                                          orderPagesInt(args, "createdByUserId"));
    });
    // Both order payment flows: paying while checkout creates the order, and
    // collecting an existing order's payment.
    PageFactory::registerPage(pages::kOrderPaymentFlow, [](const PageArgs& args) -> QWidget* {
        OrderPaymentMachine::Creation c;
        // The order travels as JSON text. With exceptions turned off, text that does not parse
        // becomes a discarded value instead of throwing out of the page builder.
        c.orderData = nlohmann::ordered_json::parse(args.value(QStringLiteral("orderData")).toString().toStdString(), nullptr, false);
        c.amount = args.value(QStringLiteral("amount")).toDouble();
        c.currencyCode = args.value(QStringLiteral("currencyCode")).toString();
        c.productCount = args.value(QStringLiteral("productCount")).toInt();
        c.customerNames = args.value(QStringLiteral("customerNames")).toStringList();
        // "saleSubject": what checkout pays for; "method": the method chosen there.
        if (args.contains(QStringLiteral("saleSubject")))
            c.subject = args.value(QStringLiteral("saleSubject")).value<PaymentSubject>();
        // Any other method, or none, leaves openedFor at its default.
        if (args.value(QStringLiteral("method")).toString() == QLatin1String("mobile_money"))
            c.openedFor = PaymentChoice::mobileMoney;
        return new OrderPaymentFlowPage(new OrderPaymentMachine(c));
    });
    PageFactory::registerPage(pages::kOrderPaymentCollectionFlow, [](const PageArgs& args) -> QWidget* {
        const auto order = args.value(QStringLiteral("order")).value<std::shared_ptr<const OrderModel>>();
        // The collection flow needs a saved order: with no order or no id there is nothing to
        // collect against, so no page is built and the caller gets null.
        if (!order || !order->id) return nullptr;
        OrderPaymentMachine::Collection c;
        c.orderId = *order->id;
        c.orderNumber = order->orderNumber;
        c.grandTotal = order->grandTotal.value_or(0);
        // Stays only when the order has no primary customer, or one with neither a contact name
        // nor a business user. A non-empty contact name wins over the business user's name.
        c.customerLine = QStringLiteral("Walk-in Customer");
        if (const OrderUser* u = order->primaryCustomer()) {
            if (u->contactName && !u->contactName->isEmpty())
                c.customerLine = *u->contactName;
            else if (u->businessUser)
                c.customerLine = u->businessUser->name;
            c.phone = u->contactPhoneNumber;
            // The number given on the order comes first; the account's number replaces it when it
            // is absent or empty.
            if ((!c.phone || c.phone->isEmpty()) && u->businessUser && u->businessUser->user)
                c.phone = u->businessUser->user->phoneNumber;
        }
        return new OrderPaymentFlowPage(new OrderPaymentMachine(c));
    });
}

}  // namespace app
