// The document line model without a window: lines as added, the stepper and
// the dialogs' entries, the card texts, pre-filling from a stored document
// and the "items" a form sends.
#include "business_price/business_price.h"
#include "procurement/widgets/line_items_model.h"
#include "products/product_model.h"
#include "support/amount_table.h"
#include "support/qtest_kit.h"

#include <QSignalSpy>
#include <QTest>

namespace test_line_items_model {

using Json = nlohmann::ordered_json;
using app::LineItemsModel;

class TestLineItemsModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A listing becomes a product line with the keys in the form's order;
    // a form without currency gives it no price and no tax rate.
    void productLineKeys_data() {
        QTest::addColumn<bool>("priced");
        QTest::addColumn<bool>("withProduct");
        QTest::addColumn<QString>("expected");
        QTest::newRow("priced") << true << true
                                << R"({"business_price_id":31,"product_name":"Cement 50kg","description":"","quantity":1,"unit":"pcs","unit_price":34000.0,"tax_rate":0,"sort_order":0,"is_section":false,"is_note":false})";
        QTest::newRow("quantities only") << false << true
                                         << R"({"business_price_id":31,"product_name":"Cement 50kg","description":"","quantity":1,"unit":"pcs","sort_order":0,"is_section":false,"is_note":false})";
        QTest::newRow("no product") << false << false
                                    << R"({"business_price_id":31,"product_name":"Product","description":"","quantity":1,"unit":"pcs","sort_order":0,"is_section":false,"is_note":false})";
    }
    void productLineKeys() {
        QFETCH(bool, priced);
        QFETCH(bool, withProduct);
        QFETCH(QString, expected);
        app::BusinessPrice listing;
        listing.id = 31;
        listing.price = 34000;
        if (withProduct) listing.product = std::make_shared<const app::ProductModel>(QStringLiteral("Cement 50kg"));
        LineItemsModel m(priced);
        QCOMPARE(m.addProduct(listing), 0);
        QCOMPARE(QString::fromStdString(m.line(0).dump()), expected);
        QVERIFY(m.line(0)["quantity"].is_number_integer());
        if (priced) QVERIFY(m.line(0)["unit_price"].is_number_float());
        QCOMPARE(m.unit(0), QString("pcs"));
        QCOMPARE(m.quantityText(0), QString("1"));
        QCOMPARE(m.subText(0), priced ? QString("Sub: 34,000") : QString());
        // An empty unit stays empty.
        listing.unit = QString();
        m.addProduct(listing);
        QCOMPARE(QString::fromStdString(m.line(1)["unit"].get<std::string>()), QString());
    }

    // Quantity and price entries, and what the card then shows.
    void entries_data() {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantityError");
        QTest::addColumn<QString>("priceError");
        QTest::addColumn<QString>("shown");  // quantity | price | sub
        QTest::newRow("half away from zero") << "2.5" << "1001" << "" << "" << "2.5 | 1,001 | Sub: 2,503";
        QTest::newRow("grouped decimals") << "3" << "1234.5678" << "" << "" << "3 | 1,234.5678 | Sub: 3,704";
        QTest::newRow("a typed point reads whole") << "3.0" << "5000.0" << "" << "" << "3 | 5,000 | Sub: 15,000";
        QTest::newRow("price 0 accepted") << "1000" << "0" << "" << "" << "1,000 | 0 | Sub: 0";
        const QString qtyDigits = "Enter the quantity as a number, such as 1500 or 1,500.50.";
        const QString priceDigits = "Enter the unit price as a number, such as 1500 or 1,500.50.";
        QTest::newRow("1.2.3 refused") << "1.2.3" << "1.2.3" << qtyDigits << priceDigits << "1 | 10 | Sub: 10";
        QTest::newRow("0 quantity refused") << "0" << "" << "Invalid quantity" << "Please enter a price" << "1 | 10 | Sub: 10";
        QTest::newRow("lone point") << "." << "." << qtyDigits << priceDigits << "1 | 10 | Sub: 10";
        QTest::newRow("other characters") << "2,5" << "-3" << "Group the digits in threes, such as 1,500."
                                          << "The unit price cannot be negative." << "1 | 10 | Sub: 10";
    }
    void entries() {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, quantityError);
        QFETCH(QString, priceError);
        QFETCH(QString, shown);
        LineItemsModel m(true);
        m.addProduct(5, QStringLiteral("Paper"), std::nullopt, 10.0);
        QSignalSpy changed(&m, &LineItemsModel::lineChanged);
        QCOMPARE(m.setQuantityText(0, quantity).value_or(QString()), quantityError);
        QCOMPARE(m.setPriceText(0, price).value_or(QString()), priceError);
        QCOMPARE(m.quantityText(0) + " | " + m.priceText(0) + " | " + m.subText(0), shown);
        QCOMPARE(changed.size(), int(quantityError.isEmpty()) + int(priceError.isEmpty()));
        if (quantityError.isEmpty())
            QCOMPARE(m.line(0)["quantity"].is_number_integer(), !quantity.contains('.'));
    }

    // A four-decimal unit price goes into the line, and so into the body,
    // exactly as typed; one past the ceiling is refused with its sentence.
    void unitPricesNearTheCeiling_data() { testsupport::addNumberRows(4); }
    void unitPricesNearTheCeiling() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(QString, problem);
        LineItemsModel m(true);
        m.addProduct(5, QStringLiteral("Paper"), std::nullopt, 10.0);
        const auto refused = m.setPriceText(0, typed);
        if (sent.isEmpty()) {
            QCOMPARE(refused.value_or(QString()), testsupport::sentenceFor(problem, "The unit price", ""));
            QCOMPARE(m.line(0)["unit_price"], nlohmann::ordered_json(10.0));
            return;
        }
        QVERIFY(!refused);
        const QByteArray body = QByteArray::fromStdString(nlohmann::ordered_json{{"items", m.lines()}}.dump());
        QVERIFY2(testsupport::sameDecimal(testsupport::rawNumberAt(body, "unit_price"), sent), body.constData());
    }

    // Plus has no bound; minus lowers above 1 and asks at 1 or less (the
    // line stays until the caller removes it).
    void stepper() {
        LineItemsModel m(true);
        m.addProduct(5, QStringLiteral("Paper"), QStringLiteral("reams"), 100.0);
        QVERIFY(m.decreaseNeedsRemoval(0));
        QCOMPARE(m.count(), 1);
        m.increase(0);
        m.increase(0);
        QCOMPARE(m.line(0)["quantity"], Json(3));
        QVERIFY(m.line(0)["quantity"].is_number_integer());
        QVERIFY(!m.decreaseNeedsRemoval(0));
        QCOMPARE(m.quantityText(0), QString("2"));
        QVERIFY(!m.setQuantityText(0, "1.5"));
        QVERIFY(!m.decreaseNeedsRemoval(0));
        QCOMPARE(m.quantityText(0), QString("0.5"));
        QVERIFY(m.decreaseNeedsRemoval(0));
        m.increase(0);
        QCOMPARE(m.quantityText(0), QString("1.5"));
    }

    // Sections and notes are trimmed and empty ones add nothing; the saved
    // order is the order shown: add three, remove the first, add one.
    void sortOrderRenumberedOnSave() {
        LineItemsModel m(true);
        QSignalSpy counts(&m, &LineItemsModel::countChanged);
        QCOMPARE(m.addSection("   "), -1);
        QCOMPARE(m.addSection("  Site works "), 0);
        m.addProduct(1, QStringLiteral("Cement"), QStringLiteral("bags"), 34000.0);
        QCOMPARE(m.addNote("Deliver by noon"), 2);
        m.remove(0);
        m.addProduct(2, QStringLiteral("Steel"), std::nullopt, 42000.0);
        QCOMPARE(counts.last().first().toInt(), 3);
        const Json lines = m.lines();
        QCOMPARE(lines.size(), size_t(3));
        for (int i = 0; i < 3; ++i) QCOMPARE(lines[i]["sort_order"], Json(i));
        QCOMPARE(lines[1]["description"], Json("Deliver by noon"));
        QCOMPARE(QString::fromStdString(lines[1].dump()),
                 QString(R"({"description":"Deliver by noon","sort_order":1,"is_section":false,"is_note":true})"));
        QCOMPARE(lines[2]["product_name"], Json("Steel"));
    }

    // One reading of a quantity whatever form a document stored it in: a
    // quotation's 12 reads 12 on the proforma made from it, 12.0 or "12.00".
    void aQuantityReadsTheSameHoweverStored_data() {
        QTest::addColumn<QByteArray>("quantity");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole number") << QByteArray("12") << "12";
        QTest::newRow("real") << QByteArray("12.0") << "12";
        QTest::newRow("text with cents") << QByteArray(R"("12.00")") << "12";
        QTest::newRow("a thousand") << QByteArray("1200.0") << "1,200";
        QTest::newRow("a fraction") << QByteArray(R"("2.50")") << "2.5";
    }
    void aQuantityReadsTheSameHoweverStored() {
        QFETCH(QByteArray, quantity);
        QFETCH(QString, shown);
        Json line = Json::parse(R"({"business_price_id":300,"product_name":"Gloves","unit":"boxes","unit_price":1000,"tax_rate":0,"sort_order":0,"is_section":false,"is_note":false})");
        line["quantity"] = Json::parse(quantity.toStdString());
        LineItemsModel m(true);
        m.setStoredLines(Json::array({line}));
        QCOMPARE(m.quantityText(0), shown);
    }

    // A stored document's lines come back key for key, less what the back end
    // computes; untouched they are unchanged, a stepper press changes them.
    // A stored sales-return line keeps "quantity_returned" in step.
    void storedLines() {
        const Json stored = Json::parse(R"([
            {"id":801,"description":"Supplies","is_section":true,"is_note":false,"sort_order":4},
            {"id":802,"business_price_id":300,"product_name":"A4 paper ream","description":null,"quantity":"40.00",
             "unit":"reams","unit_price":28000,"discount_type":"percentage","discount_value":5,"tax_rate":18,
             "tax_amount":201600,"line_total":1321600,"sort_order":7,"is_section":false,"is_note":false},
            {"id":803,"business_price_id":301,"product_name":"Toner","quantity_returned":2,"condition":"damaged",
             "sort_order":9}])");
        LineItemsModel m(true);
        m.setStoredLines(stored);
        QCOMPARE(m.count(), 3);
        QVERIFY(!m.changed());
        const Json lines = m.lines();
        QVERIFY(!lines[1].contains("id") && !lines[1].contains("line_total") && !lines[1].contains("tax_amount"));
        QCOMPARE(lines[1]["discount_value"], Json(5));
        QCOMPARE(lines[1]["quantity"], Json("40.00"));
        QCOMPARE(lines[1]["sort_order"], Json(1));
        QCOMPARE(m.quantityText(1), QString("40"));  // "40.00" as stored: the document's reading
        QCOMPARE(m.subText(1), QString("Sub: 1,120,000"));
        QCOMPARE(m.quantityText(2), QString("2"));
        m.increase(2);
        QVERIFY(m.changed());
        QCOMPARE(m.lines()[2]["quantity"], Json(3));
        QCOMPARE(m.lines()[2]["quantity_returned"], Json(3));
        QCOMPARE(m.lines()[2]["condition"], Json("damaged"));
    }
};

TAVU_TEST_GUILESS_MAIN(TestLineItemsModel)
}  // namespace test_line_items_model

#include "test_line_items_model.moc"
