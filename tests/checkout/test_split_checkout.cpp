// The checkout of a sale charged to several customers while its holders
// change under it: customers added, removed and emptied with the screen
// open, the sale finished and the customers emptied by the opener, and a
// screen closed while its holders change. Nothing may crash or rebuild a
// screen that has closed (the sanitizer build runs this too).

#include "checkout/checkout_screens.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "business_price/business_price.h"
#include "business_user/business_user.h"
#include "checkout/checkout_state.h"
#include "checkout/models/checkout_customer.h"
#include "checkout/models/checkout_items.h"
#include "checkout/ui/checkout_pages.h"
#include "checkout/ui/finish_order_view.h"
#include "checkout/ui/selling_support.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"

#include "support/qtest_kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>

namespace test_split_checkout {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using testsupport::waitUntil;

std::shared_ptr<const app::BusinessUser> person(int id, const std::string& name) {
    return std::make_shared<const app::BusinessUser>(*app::BusinessUser::fromJson({{"id", id}, {"name", name}}));
}

// A shop whose customer sales may be paid in cash.
std::shared_ptr<const app::Business> shop() {
    const Json currency{{"id", 3}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}};
    return std::make_shared<const app::Business>(*app::Business::fromJson(
        {{"id", 7}, {"name", "Mama Nakato Stores"}, {"currency_id", 3}, {"currency", currency},
         {"enable_entity_wallets", false}, {"is_cash_enabled", true}, {"enforce_payment_before_service", true},
         {"default_selected_payment_method", "cash"}}));
}

std::shared_ptr<const app::BusinessPrice> listing(int id, double price) {
    const Json currency{{"id", 3}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}};
    return std::make_shared<const app::BusinessPrice>(*app::BusinessPrice::fromJson(
        {{"id", id}, {"price", price}, {"currency", currency}, {"unit", "pcs"},
         {"product", {{"id", 500 + id}, {"name", "Item " + std::to_string(id)}}}}));
}

// The amount fields the screen shows now, by name.
QStringList amountFields(const QWidget* view) {
    QStringList names;
    for (const QLineEdit* f : view->findChildren<QLineEdit*>(QRegularExpression("^amount_"))) names << f->objectName();
    names.sort();
    return names;
}

bool shows(const QWidget* view, const QString& text) {
    for (const QLabel* l : view->findChildren<QLabel*>())
        if (l->text() == text) return true;
    return false;
}

// Lets deferred deletes run, so a freed widget would be met at once.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

struct Till : checkouttest::Till {
    QPointer<app::FinishOrderView> view;
    Till() : checkouttest::Till(shop()) {}
    bool open() {
        view = openCheckout(false);
        return view != nullptr;
    }
};

class TestSplitCheckout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY(checkouttest::prepareScreens());
    }

    // Two customers chosen, then every change of them the cashier or the
    // opener makes, the sale split 6,000 + 4,000 and finished.
    void customersChangeUnderAnOpenCheckout() {
        Till till;
        QVERIFY(till.f.ok);
        till.f.backend.on("POST", "orders/create", [](const testsupport::RecordedRequest& r) {
            Json users = Json::array();
            for (const Json& share : r.json.value("customer_amounts", Json::array()))
                users.push_back({{"business_user_id", share["business_user_id"]}, {"total", share["amount"]}});
            const Json order{{"id", 93}, {"order_number", "SS-93"}, {"status", "completed"},
                             {"grand_total", r.json["grand_total"]}, {"order_users", users}};
            return CannedResponse::json({{"message", "Order created"}, {"order", order}, {"data", order}}, 201);
        });
        till.cart()->addProduct("12", listing(12, 5000));
        till.cart()->addProduct("12", listing(12, 5000));
        till.customers()->addCustomer(person(1, "Ann"));
        till.customers()->addCustomer(person(2, "Ben"));
        QVERIFY(till.open());
        QCOMPARE(amountFields(till.view), (QStringList{"amount_1", "amount_2"}));
        QVERIFY(till.view->findChild<QWidget*>("splitInfo"));

        struct Step {
            const char* what;
            std::function<void(app::CheckoutCustomer&)> change;
            QStringList fields;
        };
        const Step steps[] = {
            {"a third", [](auto& c) { c.addCustomer(person(3, "Cy")); }, {"amount_1", "amount_2", "amount_3"}},
            {"one removed", [](auto& c) { c.removeItem(2); }, {"amount_1", "amount_3"}},
            {"down to one", [](auto& c) { c.removeItem(3); }, {}},
            {"emptied", [](auto& c) { c.clear(); }, {}},
            {"two again", [](auto& c) { c.addCustomer(person(1, "Ann")), c.addCustomer(person(2, "Ben")); }, {"amount_1", "amount_2"}},
            {"emptied and two again at once",
             [](auto& c) { c.clear(), c.addCustomer(person(1, "Ann")), c.addCustomer(person(2, "Ben")); },
             {"amount_1", "amount_2"}},
        };
        for (const Step& s : steps) {
            s.change(*till.customers());
            settle();
            QVERIFY2(till.view, s.what);
            QCOMPARE(amountFields(till.view), s.fields);
            QCOMPARE(bool(till.view->findChild<QWidget*>("splitInfo")), s.fields.size() >= 2);
            QCOMPARE(shows(till.view, "No customer selected"), till.customers()->isEmpty());
        }

        QTest::keyClicks(till.view->findChild<QLineEdit*>("amount_1"), "6000");
        QTest::keyClicks(till.view->findChild<QLineEdit*>("amount_2"), "4000");
        settle();
        QVERIFY(till.view->state()->submitEnabled());
        till.view->state()->submit();
        QVERIFY(waitUntil([&] { return till.closed.has_value(); }));
        QCOMPARE(*till.closed, true);
        settle();
        // The opener emptied the holders; the screen is gone, nothing rebuilt it.
        QVERIFY(till.customers()->isEmpty());
        QVERIFY(till.cart()->isEmpty());
        QVERIFY(!till.view);
        const auto sent = till.f.backend.requestsTo("orders/create");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json["customer_amounts"],
                 Json::parse(R"([{"business_user_id":1,"amount":6000.0},{"business_user_id":2,"amount":4000.0}])"));
    }

    // A screen that has closed, not yet deleted, while its holders change
    // (the opener empties them, or a sign-out does): it stays as it was.
    void aClosedCheckoutNoLongerListens() {
        Till till;
        QVERIFY(till.f.ok);
        till.cart()->addProduct("12", listing(12, 5000));
        till.customers()->addCustomer(person(1, "Ann"));
        till.customers()->addCustomer(person(2, "Ben"));
        QVERIFY(till.open());
        QPointer<app::CheckoutState> state = till.view->state();
        QSignalSpy rebuilt(state.data(), &app::CheckoutState::changed);
        app::NavigationService::pop(till.view);
        QVERIFY(till.view);  // deleted on the next turn
        till.customers()->clear();
        till.customers()->addCustomer(person(3, "Cy"));
        till.cart()->clear(true);
        QCOMPARE(rebuilt.size(), 0);
        QCOMPARE(amountFields(till.view), (QStringList{"amount_1", "amount_2"}));
        settle();
        QVERIFY(!till.view);
        QVERIFY(!state);
        till.customers()->clear();
    }
};

TAVU_TEST_MAIN(TestSplitCheckout)

}  // namespace test_split_checkout

#include "test_split_checkout.moc"
