// A card sale left "Payment Not Confirmed Yet" with the cart still holding
// it, then its payment found paid by a look again from another road than
// the checkout (the sign-out warning's Upload Now) or by the checkout's own
// Check again: either way the sale ends once, in the cart too, and the next
// customer's cart is a sale of its own. With the shell's start-up wiring, the
// interface root and the fake back end.

#include "checkout/checkout_screens.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "business_price/business_price.h"
#include "checkout/models/checkout_customer.h"
#include "checkout/models/checkout_items.h"
#include "checkout/models/open_sales.h"
#include "checkout/ui/checkout_pages.h"
#include "checkout/ui/finish_order_view.h"
#include "checkout/ui/selling_support.h"
#include "dashboard/ui/shared/sign_out_confirmation_dialog.h"
#include "sale_recorded_notice.h"
#include "services_and_utils/payment_status_poller.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/unsettled_payment_notice.h"
#include "services_and_utils/ui/ui_services.h"
#include "services_and_utils/unsettled_payments.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/toast_recorder.h"

#include "support/qtest_kit.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

namespace test_sale_found_made {

using Json = nlohmann::ordered_json;
using app::OpenSales;
using app::PaymentSubject;
using app::UnsettledPayments;
using testsupport::CannedResponse;
using testsupport::waitUntil;

const Json kUgx{{"id", 3}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}};

std::shared_ptr<const app::Business> shop() {
    return std::make_shared<const app::Business>(*app::Business::fromJson(
        {{"id", 7}, {"name", "Mama Nakato Stores"}, {"currency_id", 3}, {"currency", kUgx}, {"is_bank_enabled", true},
         {"enable_entity_wallets", false}, {"enforce_payment_before_service", true},
         {"default_selected_payment_method", "cash"}}));
}

std::shared_ptr<const app::BusinessPrice> listing(int id, double price) {
    return std::make_shared<const app::BusinessPrice>(*app::BusinessPrice::fromJson(
        {{"id", id}, {"price", price}, {"currency", kUgx}, {"unit", "pcs"},
         {"product", {{"id", 500 + id}, {"name", "Item " + std::to_string(id)}}}}));
}

struct Till : checkouttest::Till {
    Till() : checkouttest::Till(shop()) {}
    // The card's bank answered after the card page gave up; the cart still
    // holds the sale, its payment and order named as the card page leaves
    // them, its request ended without an answer.
    PaymentSubject cardSaleLeftUnsettled() {
        f.backend.on("GET", "payments/90/status",
                     CannedResponse::json({{"status", "successful"}, {"payment_id", 90}, {"order_id", 55}}));
        f.backend.on("GET", "orders/get_this_order",
                     CannedResponse::json({{"id", 55}, {"order_number", "MN-55"}, {"business_id", 7},
                                           {"status", "completed"}, {"grand_total", 6250}}));
        cart()->addProduct("12", listing(12, 6250));
        const PaymentSubject sale = PaymentSubject::sale(7, cart()->saleId());
        UnsettledPayments& record = UnsettledPayments::instance();
        record.show(sale, 6250, QStringLiteral("UGX"), QStringLiteral("bank_card"));
        UnsettledPayments::keyFor(sale)->take(QStringLiteral("orders/create"),
                                              Json{{"business_id", 7}, {"grand_total", 6250}});
        record.paymentNamed(sale, 90);
        record.orderNamed(sale, 55);
        waitUntil([&] { return !record.inFlight(sale); });
        return sale;
    }
    app::FinishOrderView* openCheckout() { return checkouttest::Till::openCheckout(true); }
};

// The words of the questions asked with this title.
QStringList askedTitled(const QString& title) {
    QStringList texts;
    for (const auto& q : app::DialogService::asked())
        if (q.title == title) texts << q.text;
    return texts;
}

class TestSaleFoundMade : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY(checkouttest::prepareScreens());
        app::PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds(10));
        // As the program's start wires it.
        app::installSaleRecordedNotice();
    }
    void cleanup() {
        app::DialogService::clearAnswers();
        app::DialogService::clearAsked();
    }

    // Found paid from the sign-out warning, the sale is recorded: the cart
    // is emptied and "Sale recorded" said once with the order the card page
    // named. Found paid by the checkout's own Check again, the checkout ends
    // it as a sale it recorded, with its one word.
    void aSaleFoundPaidEndsInTheCartOnce_data() {
        QTest::addColumn<QString>("road");
        QTest::newRow("the sign-out warning's Upload Now") << "sign-out";
        QTest::newRow("the checkout's own Check again") << "checkout";
    }
    void aSaleFoundPaidEndsInTheCartOnce() {
        QFETCH(QString, road);
        Till till;
        QVERIFY(till.f.ok);
        const PaymentSubject sale = till.cardSaleLeftUnsettled();
        const QString saleId = sale.id;
        UnsettledPayments& record = UnsettledPayments::instance();
        QVERIFY(OpenSales::isOpen(7, saleId));
        QVERIFY(!record.inFlight(sale));

        QSignalSpy said(&OpenSales::instance(), &OpenSales::saleRecorded);
        testsupport::ToastRecorder toasts;
        const bool fromCheckout = road == QLatin1String("checkout");
        if (fromCheckout) {
            QPointer<app::FinishOrderView> view = till.openCheckout();
            QVERIFY(view);
            auto* check = view->findChild<QPushButton*>("unsettledCheckAgain");
            QVERIFY(check && check->isVisible());
            QTest::mouseClick(check, Qt::LeftButton);
            QVERIFY(waitUntil([&] { return till.closed.has_value(); }));
            QCOMPARE(*till.closed, true);
        } else {
            auto* dialog = new app::SignOutConfirmationDialog(0, 0);
            QCOMPARE(dialog->unsettledPayments().size(), 1);
            QVERIFY(app::DialogService::showDialog(till.home(), dialog, {}));
            dialog->uploadPendingOrders();
            QVERIFY(waitUntil([&] { return !dialog->isUploading(); }));
            QVERIFY(dialog->unsettledPayments().isEmpty());
        }
        QVERIFY(till.cart()->isEmpty());
        QVERIFY(!OpenSales::isOpen(7, saleId));
        QVERIFY(!record.find(sale));
        QCOMPARE(till.f.backend.requestsTo("payments/90/status").size(), 1);
        QCOMPARE(till.f.backend.requestsTo("orders/create").size(), 0);
        // One word of the sale each way: the checkout's own, or the
        // recorded sale's with the number of the order the card paid for.
        QCOMPARE(said.size(), fromCheckout ? 0 : 1);
        if (fromCheckout) {
            QCOMPARE(till.f.backend.requestsTo("orders/get_this_order").size(), 0);
            QVERIFY(askedTitled(QStringLiteral("Sale recorded")).isEmpty());
        } else {
            QCOMPARE(said[0][1].toString(), saleId);
            QCOMPARE(said[0][2].toString(), QStringLiteral("55"));
            QVERIFY(waitUntil([&] { return !askedTitled(QStringLiteral("Sale recorded")).isEmpty(); }));
            QCOMPARE(askedTitled(QStringLiteral("Sale recorded")),
                     QStringList{QStringLiteral("The sale was recorded as order MN-55.")});
        }
        QCOMPARE(int(toasts.texts().filter(QStringLiteral("went through")).size()), fromCheckout ? 1 : 0);

        // The next customer's same cart is a new sale, with nothing earlier.
        till.cart()->addProduct("12", listing(12, 6250));
        QVERIFY(till.cart()->saleId() != saleId);
        QVERIFY(!record.find(PaymentSubject::sale(7, till.cart()->saleId())));
    }

    // A page over the open checkout (the card page's notice) finds the card
    // paid: that page tells the checkout, which ends the sale as one it
    // recorded; nothing else says the sale or empties the cart under it.
    void aPageOverTheOpenCheckoutLeavesItsSaleToIt() {
        Till till;
        QVERIFY(till.f.ok);
        const PaymentSubject sale = till.cardSaleLeftUnsettled();
        QPointer<app::FinishOrderView> view = till.openCheckout();
        QVERIFY(view);
        QSignalSpy said(&OpenSales::instance(), &OpenSales::saleRecorded);
        app::UnsettledPaymentNotice notice(sale);
        QSignalSpy made(&notice, &app::UnsettledPaymentNotice::earlierMade);
        notice.checkAgain();
        QVERIFY(waitUntil([&] { return made.size() == 1; }));
        QVERIFY(!UnsettledPayments::instance().find(sale));
        QCOMPARE(said.size(), 0);
        QVERIFY(!till.cart()->isEmpty());
        QVERIFY(OpenSales::isOpen(7, sale.id));
        QVERIFY(view && !till.closed);
    }
};

TAVU_TEST_MAIN(TestSaleFoundMade)

}  // namespace test_sale_found_made

#include "test_sale_found_made.moc"
