/*
 * Checks the two in-memory holders behind a checkout, the cart lines and the chosen customers,
 * with plain values and no server. The table-driven cart test turns a compact text into adds
 * through addAll and reads the result back through linesOf, so a whole scenario fits in one row.
 * The direct tests call the holders step by step, and there each block of checks depends on the
 * state the previous one left. Signal spies count change notifications alongside the contents.
 */
#include "bundles/models/bundle_model.h"
#include "business_price/business_price.h"
#include "business_user/business_user.h"
#include "checkout/models/checkout_customer.h"
#include "checkout/models/checkout_items.h"

#include <QSignalSpy>
#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>
#include <QList>
#include <QObject>
#include <QString>

namespace test_checkout_holders {

using Json = nlohmann::ordered_json;
using namespace app;

// One add per ";": "listing,price[,discounted[,bundleId@bundlePrice[,custom]]]".
void addAll(CheckoutItems& cart, const QString& adds) {
    // Empty parts are skipped, so a trailing ";" would add nothing, yet addProductKeys counts
    // separators to get the expected notifications; rows must not end in one.
    for (const QString& add : adds.split(';', Qt::SkipEmptyParts)) {
        // Empty fields are kept here, which holds the positions: "12,8000,,,7999.99" gives five
        // fields, with the custom price at index 4.
        const QStringList f = add.split(',');
        Json j{{"id", f[0].toInt()}, {"price", f[1].toDouble()}};
        // The comma operator puts both assignments under the one if, so the flag and the
        // discounted price are set together or not at all.
        if (f.size() > 2 && !f[2].isEmpty()) j["is_discounted"] = true, j["discounted_price"] = f[2].toDouble();
        std::shared_ptr<const BundleModel> bundle;
        if (f.size() > 3 && !f[3].isEmpty()) {
            const QStringList b = f[3].split('@');
            bundle = std::make_shared<const BundleModel>(
                *BundleModel::fromJson(Json{{"id", b[0].toInt()}, {"name", "Pack"}, {"regular_price", b[1].toDouble()}}));
        }
        std::optional<double> custom;
        if (f.size() > 4 && !f[4].isEmpty()) custom = f[4].toDouble();
        cart.addProduct(f[0], std::make_shared<const BusinessPrice>(*BusinessPrice::fromJson(j)), bundle, custom);
    }
}

// Lines come out in cart order, so a comparison also pins the order: two adds of "12,5000" read
// "12_5000x2".
QString linesOf(const CheckoutItems& cart) {
    QStringList out;
    for (const CartLine& l : cart.products()) out << l.cartKey + "x" + QString::number(l.quantity);
    return out.join(' ');
}

class TestCheckoutHolders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs cartKeys once per row here, and QFETCH finds the columns by these names and
    // types.
    void cartKeys_data() {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("key");
        QTest::newRow("whole") << 5000.0 << "12_5000";
        QTest::newRow("cents cut") << 5000.75 << "12_5000";
        // The fraction is cut, not rounded: 7999.99 gives 7999, where rounding would give 8000.
        QTest::newRow("custom") << 7999.99 << "12_7999";
        QTest::newRow("free") << 0.0 << "12_0";
    }
    void cartKeys() {
        QFETCH(double, price);
        QFETCH(QString, key);
        QCOMPARE(CheckoutItems::generateCartKey("12", price), key);
    }

    void addProductKeys_data() {
        QTest::addColumn<QString>("adds");
        QTest::addColumn<QString>("lines");
        QTest::newRow("same listing twice") << "12,5000;12,5000" << "12_5000x2";
        // 7999.99 and 7999.50 both cut to 7999, so the second add raises the quantity of the first
        // line instead of opening another.
        QTest::newRow("custom prices, one whole price") << "12,8000,,,7999.99;12,8000,,,7999.50" << "12_7999x2";
        QTest::newRow("discounted") << "12,6000,5000" << "12_5000x1";
        // A bundle's price replaces the listing's 1000 in the key and its id follows as a suffix,
        // so one listing can hold three separate lines.
        QTest::newRow("two bundles and the item") << "12,1000,,7@24000;12,1000,,8@12000;12,1000"
                                                  << "12_24000_b7x1 12_12000_b8x1 12_1000x1";
        QTest::newRow("two bundles at one price") << "12,1000,,7@24000;12,1000,,9@24000;12,1000,,7@24000"
                                                  << "12_24000_b7x2 12_24000_b9x1";
        // Both keys carry 24000; only the "_b7" suffix keeps the bundle from merging with the
        // plain item.
        QTest::newRow("bundle and item at one price") << "12,24000;12,1000,,7@24000" << "12_24000x1 12_24000_b7x1";
        QTest::newRow("prefix 12 against 123") << "123,500;12,500" << "123_500x1 12_500x1";
    }
    void addProductKeys() {
        QFETCH(QString, adds);
        QFETCH(QString, lines);
        CheckoutItems cart;
        QSignalSpy changed(&cart, &CheckoutItems::changed);
        addAll(cart, adds);
        QCOMPARE(linesOf(cart), lines);
        QCOMPARE(changed.count(), int(adds.count(';')) + 1);  // one notification per add
        // The first line keeps its own custom price.
        if (QTest::currentDataTag() == QByteArray("custom prices, one whole price"))
            QCOMPARE(cart.total(), 7999.99 * 2);
        // Taking listing 12 out leaves listing 123.
        cart.removeByProductId("12");
        // The expectation looks only at the start of the text, so a row that uses listing 123 must
        // name it first.
        QCOMPARE(cart.checkProduct("123"), adds.startsWith("123"));
        QVERIFY(!cart.checkProduct("12"));
    }

    void linesByListingAndWholePrice() {
        CheckoutItems cart;
        QSignalSpy changed(&cart, &CheckoutItems::changed);
        cart.addLine("12", 12, 7999.99, nullptr, nullptr, 7999.99);
        cart.addLine("12", 12, 7999.50, nullptr, nullptr, 7999.50);
        cart.addLine("12", 12, 24000, nullptr);
        cart.addLine("123", 123, 500, nullptr);
        QCOMPARE(changed.count(), 4);
        const QList<CartLine> lines = cart.products();
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0].cartKey, QString("12_7999"));
        QCOMPARE(lines[0].quantity, 2);
        QCOMPARE(lines[0].customPrice, std::optional<double>(7999.99));  // the first line keeps its price
        QVERIFY(!lines[1].customPrice);

        // "1" begins both ids in the cart but is neither, so the lookup has to match the whole
        // listing id.
        QVERIFY(cart.checkProduct("12") && cart.checkProduct("123") && !cart.checkProduct("1"));
        cart.reduceQuantity("12_7999");
        QCOMPARE(cart.line("12_7999")->quantity, 1);
        // The quantity is 1 by now, so this second reduction removes the line rather than leaving
        // it at 0.
        cart.reduceQuantity("12_7999");
        QVERIFY(!cart.line("12_7999"));
        // A key with no line is ignored: no line appears, as the size check below shows.
        cart.increaseQuantity("missing");
        cart.removeByProductId("12");
        QCOMPARE(cart.products().size(), 1);
        QCOMPARE(cart.products()[0].cartKey, QString("123_500"));
        QVERIFY(!cart.checkProduct("12"));

        // The steps above notified too, so the checks below compare with a baseline taken here.
        // clear(false) empties the cart silently; clear(true) notifies once even though the cart
        // is already empty.
        const int before = changed.count();
        cart.clear(false);
        QVERIFY(cart.isEmpty());
        QCOMPARE(changed.count(), before);
        cart.clear(true);
        QCOMPARE(changed.count(), before + 1);
    }

    void customersAndAmounts() {
        CheckoutCustomer customers;
        QSignalSpy changed(&customers, &CheckoutCustomer::changed);
        auto amina = std::make_shared<const BusinessUser>(*BusinessUser::fromJson(Json{{"id", 5}, {"name", "Amina"}}));
        // This id arrives as text and there is no name; the amounts below still find the customer
        // under the number 6.
        auto ali = std::make_shared<const BusinessUser>(*BusinessUser::fromJson(Json{{"id", "6"}}));
        customers.addCustomer(amina);
        customers.addCustomer(amina);
        QCOMPARE(customers.customers().size(), 1);
        // The repeated add keeps one customer but still notifies, hence two signals for one entry.
        QCOMPARE(changed.count(), 2);
        // With no amounts set the result is JSON null, not an empty array.
        QVERIFY(customers.buildCustomerAmountsForApi().is_null());
        QVERIFY(!customers.hasCustomAmounts());

        customers.addCustomer(ali);
        // This zero comes before customer 5's amount, and the expected array lists 6 first
        // although 5 joined earlier: the first setting fixes the place, and the later 1500 only
        // replaces the value.
        customers.setCustomerAmount(6, 0);
        customers.setCustomerAmount(5, 3000);
        customers.setCustomerAmount(6, 1500);
        QVERIFY(customers.hasCustomAmounts());
        QCOMPARE(customers.totalCustomAmounts(), 4500.0);
        QCOMPARE(customers.buildCustomerAmountsForApi(),
                 Json::parse(R"([{"business_user_id":6,"amount":1500.0},{"business_user_id":5,"amount":3000.0}])"));

        // Removing a customer must drop the amount too, or it would outlive the person it belongs
        // to.
        customers.removeItem(6);
        QCOMPARE(customers.customers().size(), 1);
        QVERIFY(!customers.getCustomerAmount(6));
        customers.clear();
        QVERIFY(customers.isEmpty() && !customers.hasCustomAmounts());
    }
};

TAVU_TEST_GUILESS_MAIN(TestCheckoutHolders)
}  // namespace test_checkout_holders

#include "test_checkout_holders.moc"
