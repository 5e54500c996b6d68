// A sale is one thing from its cart's first line to its record: the cart
// keeps its id through every edit and a stop of the program, and the next
// customer's cart is another sale; the answer that records a sale, heard by
// nobody or by the upload of its row, ends its unsettled record and says it.

#include "offline/offline_test_util.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "business_price/business_price.h"
#include "business_user/business_user.h"
#include "checkout/held_receipt_service.h"
#include "checkout/checkout_state.h"
#include "checkout/models/checkout_customer.h"
#include "checkout/models/checkout_items.h"
#include "checkout/models/open_sales.h"
#include "offline/connectivity_service.h"
#include "offline/database/database_helper.h"
#include "offline/offline_service.h"
#include "offline/sync_service.h"
#include "services_and_utils/unsettled_payments.h"
#include "support/fake_connectivity.h"
#include "support/qtest_kit.h"

#include <QSignalSpy>

#include <memory>

namespace test_sale_identity {

using Json = nlohmann::ordered_json;
using app::DatabaseHelper;
using app::OpenSales;
using app::PaymentSubject;
using app::UnsettledPayments;
using testsupport::CannedResponse;
using testsupport::RecordedRequest;

Json currency() { return {{"id", 3}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}; }

std::shared_ptr<const app::Business> shop() {
    Json b{{"id", 7}, {"name", "Mama Nakato Stores"}, {"currency_id", 3}, {"currency", currency()},
           {"enforce_payment_before_service", true}, {"enable_entity_wallets", false},
           {"default_selected_payment_method", "cash"}};
    return std::make_shared<const app::Business>(*app::Business::fromJson(b));
}

std::shared_ptr<const app::BusinessPrice> listing(int id) {
    Json j{{"id", id}, {"price", 1500}, {"currency", currency()},
           {"product", {{"id", 500 + id}, {"name", "Item " + std::to_string(id)}}}};
    return std::make_shared<const app::BusinessPrice>(*app::BusinessPrice::fromJson(j));
}

// The till's root with its shared holders, as the program keeps them, in
// Mama Nakato Stores.
struct Till {
    QObject root;
    app::EntityManagement* entity = new app::EntityManagement(&root);
    app::CheckoutItems* cart = new app::CheckoutItems(&root);
    app::CheckoutCustomer* customers = new app::CheckoutCustomer(&root);
    Till() { entity->editBusinessModel(shop(), false); }
    void add(int id) { cart->addProduct(QString::number(id), listing(id)); }
    QString keyOf(int id) const {
        for (const app::CartLine& l : cart->products())
            if (l.products == id) return l.cartKey;
        return {};
    }
    std::unique_ptr<app::CheckoutState> checkout() {
        auto s = std::make_unique<app::CheckoutState>(true, false, cart, customers);
        s->bind(shop(), 7);
        return s;
    }
};

// The upload as a start of the program runs it.
struct Upload {
    app::SyncService sync{app::ConnectivityService::instance()};
    Upload() {
        sync.setRetryInterval(std::chrono::milliseconds(20));
        sync.setMaxRetryDelay(std::chrono::milliseconds(20));
        sync.initialize();
    }
    ~Upload() { app::ApiService::setAnsweredHandler({}); }
};

Json made(int id) { return {{"message", "Order created"}, {"order", {{"id", id}, {"order_number", "MN-" + std::to_string(id)}}}}; }

class TestSaleIdentity : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(testsupport::FakeConnectivity::instance().set(true, false)); }

    // Started by its first line, the sale lasts through every edit and a
    // stop of the program; emptied, the cart's next line is a new sale.
    void theCartKeepsItsSaleUntilEmptied_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("sameSale");
        QTest::newRow("a line added") << "add" << true;
        QTest::newRow("a quantity changed") << "quantity" << true;
        QTest::newRow("a line removed") << "remove" << true;
        QTest::newRow("the program stopped and started") << "restart" << true;
        QTest::newRow("emptied by the cashier") << "clear" << false;
        QTest::newRow("its last line removed") << "removeAll" << false;
    }
    void theCartKeepsItsSaleUntilEmptied() {
        QFETCH(QString, step);
        QFETCH(bool, sameSale);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        auto till = std::make_unique<Till>();
        QVERIFY(till->cart->saleId().isEmpty());
        till->add(12);
        till->add(13);
        const QString sale = till->cart->saleId();
        QVERIFY(!sale.isEmpty());
        QVERIFY(OpenSales::isOpen(7, sale));
        if (step == "add") till->add(14);
        if (step == "quantity") till->cart->setQuantity(till->keyOf(12), 3);
        if (step == "remove") till->cart->remove(till->keyOf(12));
        if (step == "restart") {
            till = std::make_unique<Till>();
            till->add(12);
        }
        // An emptied cart's sale ends, and the next sale's id is kept with
        // that end, for the next first line to take.
        std::optional<QString> next;
        if (step == "clear") {
            till->cart->clear(true);
            QVERIFY(till->cart->saleId().isEmpty());
            QVERIFY(!OpenSales::isOpen(7, sale));
            next = DatabaseHelper::instance().getOpenSale(7).value;
            till->add(12);
        }
        if (step == "removeAll") {
            till->cart->remove(till->keyOf(12));
            till->cart->remove(till->keyOf(13));
            next = DatabaseHelper::instance().getOpenSale(7).value;
            till->add(12);
        }
        if (!sameSale) {
            QVERIFY(next && !next->isEmpty() && *next != sale);
            QCOMPARE(till->cart->saleId(), *next);
        }
        QCOMPARE(till->cart->saleId() == sale, sameSale);
        QVERIFY(OpenSales::isOpen(7, till->cart->saleId()));
        QCOMPARE(till->checkout()->saleSubject(), PaymentSubject::sale(7, till->cart->saleId()));
    }

    // The checkout left while its sale is on its way; the answer then comes:
    // the sale is said with its order and ends, its record and row with it.
    // The next customer's same cart is a sale of its own: its own key, no
    // question, a second order.
    void aSaleAnsweredAfterItsCheckoutWasLeftIsSaid() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        offlinetest::Fixture::signIn(42);
        int next = 95;
        f.backend.on("POST", "orders/create", [&](const RecordedRequest&) {
            CannedResponse r = CannedResponse::json(made(next++), 201);
            r.held = next == 96;  // the first answer waits for the test
            return r;
        });
        Till till;
        till.add(12);
        const QString sale = till.cart->saleId();
        QSignalSpy said(&OpenSales::instance(), &OpenSales::saleRecorded);
        {
            auto checkout = till.checkout();
            checkout->submit();
            QTRY_COMPARE(f.backend.requestsTo("orders/create").size(), 1);
            QVERIFY(UnsettledPayments::instance().find(PaymentSubject::sale(7, sale)));
        }  // left during "Processing"
        f.backend.releaseHeld();
        QTRY_COMPARE(said.size(), 1);
        QCOMPARE(said[0][1].toString(), sale);
        QCOMPARE(said[0][2].toString(), QStringLiteral("95"));
        QCOMPARE(said[0][3].toString(), QStringLiteral("MN-95"));
        QVERIFY(!OpenSales::isOpen(7, sale));
        QVERIFY(!UnsettledPayments::instance().find(PaymentSubject::sale(7, sale)));
        QCOMPARE(f.db().getPendingOrdersCount().value, 0);

        // What the shell does with the word; then the next customer.
        till.cart->clear(true);
        till.add(12);
        QVERIFY(till.cart->saleId() != sale);
        auto checkout = till.checkout();
        QSignalSpy finished(checkout.get(), &app::CheckoutState::finished);
        app::CheckoutState::Hooks hooks;
        int asked = 0;
        hooks.confirmAnotherSale = [&](const PaymentSubject&, std::function<void(bool)>, std::function<void()>) { ++asked; };
        checkout->setHooks(hooks);
        checkout->submit();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(asked, 0);
        const auto sent = f.backend.requestsTo("orders/create");
        QCOMPARE(sent.size(), 2);
        QVERIFY(sent[1].header("Idempotency-Key") != sent[0].header("Idempotency-Key"));
        QCOMPARE(f.backend.recordsMade("orders/create"), 2);
        QCOMPARE(said.size(), 1);  // heard by its checkout: nothing more is said
    }

    // A sale whose answer a stop cut off is uploaded at the next start:
    // an answer that settles it ends its unsettled record (and the key kept
    // in memory for it), a recorded one is said; no answer keeps both.
    void theUploadAtStartEndsTheSalesRecord_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<bool>("saidRecorded");
        QTest::newRow("recorded") << 201 << true << true;
        QTest::newRow("refused") << 422 << true << false;
        QTest::newRow("a server fault") << 503 << false << false;
    }
    void theUploadAtStartEndsTheSalesRecord() {
        QFETCH(int, status);
        QFETCH(bool, ends);
        QFETCH(bool, saidRecorded);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        offlinetest::Fixture::signIn(42);
        f.backend.on("POST", "orders/create", [&](const RecordedRequest&) {
            return status == 201 ? CannedResponse::json(made(95), 201)
                                 : CannedResponse::json({{"message", "The products field is required."}}, status);
        });
        Till till;
        till.add(12);
        const QString sale = till.cart->saleId();
        const PaymentSubject subject = PaymentSubject::sale(7, sale);
        // Where a stop during "Processing" leaves the sale: its record, and
        // its row on its way.
        const Json body = till.checkout()->onlineBody();
        const std::shared_ptr<app::ActionKey> key = UnsettledPayments::keyFor(subject);
        const QString sent = key->take(QStringLiteral("orders/create"), body);
        QVERIFY(app::OfflineService::instance()
                    .recordOrderInFlight(7, app::CheckoutState::storedForUpload(body), QStringLiteral("n-1"), nullptr,
                                         nullptr, sent, sale)
                    .ok());
        QSignalSpy said(&OpenSales::instance(), &OpenSales::saleRecorded);
        Upload upload;
        QTRY_VERIFY(!f.backend.requestsTo("orders/create").isEmpty());
        QCOMPARE(f.backend.requestsTo("orders/create").first().header("Idempotency-Key"), sent.toUtf8());
        QTRY_COMPARE(UnsettledPayments::instance().find(subject).has_value(), !ends);
        QCOMPARE(key->pending(), !ends);
        QCOMPARE(UnsettledPayments::keyFor(subject)->pending(), !ends);
        QTRY_COMPARE(said.size(), saidRecorded ? 1 : 0);
        if (saidRecorded) {
            QCOMPARE(said[0][1].toString(), sale);
            QCOMPARE(said[0][3].toString(), QStringLiteral("MN-95"));
            QCOMPARE(f.db().getPendingOrdersCount().value, 0);
        }
        QCOMPARE(OpenSales::isOpen(7, sale), !saidRecorded);
    }

    // A hold whose answer was lost, checkout opened again on the same sale:
    // the hold goes under the same key, so the back end parks it once.
    void aHoldSentAgainIsTheSameHold() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "held_receipts/create", [&](const RecordedRequest&) {
            CannedResponse r = CannedResponse::json({{"message", "Receipt held"}, {"data", {{"id", 4}}}}, 200);
            r.dropConnection = f.backend.requestsTo("held_receipts/create").size() == 1;
            return r;
        });
        Till till;
        auto member = app::BusinessUser::fromJson({{"id", 41}, {"name", "Till user"}});
        till.entity->editBusinessUserModel(std::make_shared<const app::BusinessUser>(*member), false);
        till.add(12);
        QList<bool> parked;
        for (int checkout = 0; checkout < 2; ++checkout) {
            QObject screen;
            app::HeldReceiptService::holdFromCheckout(&screen, till.cart, till.entity, QString(), {},
                                                      [&](bool p) { parked << p; });
            QTRY_COMPARE(parked.size(), checkout + 1);
        }
        QCOMPARE(parked, (QList<bool>{false, true}));
        const auto sent = f.backend.requestsTo("held_receipts/create");
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
        QCOMPARE(QString::fromStdString(sent[0].json.value("sale_id", std::string())), till.cart->saleId());
        QCOMPARE(f.backend.recordsMade("held_receipts/create"), 1);
    }
};

TAVU_TEST_GUILESS_MAIN(TestSaleIdentity)
}  // namespace test_sale_identity

#include "test_sale_identity.moc"
