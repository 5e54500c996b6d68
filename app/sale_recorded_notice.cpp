/*
 * Listens for recorded sales, empties the cart that still holds such a sale and tells the cashier.
 * When the OpenSales signal names an order but carries no number, the order is fetched first and
 * the notice follows from that callback. The root may be gone by the time a dialog or fetch
 * answers, so those callbacks check a QPointer before using it.
 */
#include "sale_recorded_notice.h"

#include "business/business_service.h"
#include "checkout/checkout_state.h"
#include "checkout/models/checkout_customer.h"
#include "checkout/models/checkout_items.h"
#include "checkout/models/open_sales.h"
#include "checkout/ui/sale_receipt_printer.h"
#include "order/models/order_model.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/my_app.h"

#include <QCoreApplication>
#include <QPointer>

namespace app {

namespace {

void say(MyApp* root, const QString& orderId, const QString& number) {
    const QString text = number.isEmpty() ? QStringLiteral("The sale was recorded.")
                                          : QStringLiteral("The sale was recorded as order %1.").arg(number);
    QPointer<MyApp> guard(root);
    DialogService::confirm(root, QStringLiteral("Sale recorded"), text, QStringLiteral("Print"), QStringLiteral("Close"),
                           [guard, orderId](bool print) {
                               // Print needs an order id; without one the answer has no effect.
                               if (!guard || !print || orderId.isEmpty()) return;
                               auto printer = new SaleReceiptPrinter(guard, BusinessService::of(guard).getBusiness());
                               // The printer must outlive this lambda, so its completion callback
                               // deletes it.
                               printer->printChosen(orderId, [printer] { printer->deleteLater(); });
                           });
}

}  // namespace

void installSaleRecordedNotice() {
    static bool installed = false;
    // A second connection would announce each sale twice, so later calls stop here.
    if (installed) return;
    installed = true;
    CheckoutState::endSalesFoundMade();
    QObject::connect(
        &OpenSales::instance(), &OpenSales::saleRecorded, qApp,
        [](qint64, const QString& saleId, const QString& orderId, const QString& number) {
            MyApp* root = MyApp::instance();
            if (!root) return;
            // The next customer's cart is never the recorded sale's.
            if (auto* cart = root->holder<CheckoutItems>(); cart->saleId() == saleId) {
                cart->clear(true);
                root->holder<CheckoutCustomer>()->clear();
            }
            // With a number, or with no order to look one up in, the notice is shown at once.
            if (!number.isEmpty() || orderId.isEmpty()) return say(root, orderId, number);
            // Only a payment named the order: its number is the order's own.
            QPointer<MyApp> guard(root);
            OrderModel::getThisOrder(
                orderId,
                [guard, orderId](const OrderFetch& fetched) {
                    if (!guard) return;
                    const auto& order = fetched.order;
                    // A fetch without an order, or an order without a number, still gives a
                    // notice, worded without the number.
                    say(guard, orderId, order && order->orderNumber ? *order->orderNumber : QString());
                },
                root);
        });
}

}  // namespace app
