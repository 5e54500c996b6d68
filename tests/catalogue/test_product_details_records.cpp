// The records and rules behind the product details page, the batch list,
// the add-stock form and the supplier editor: which tabs and buttons a page
// shows, the video link, the expiry tests, the batch and supplier records,
// the add-stock checks and body, and the supplier save body.

#include "inventory_batches/add_batch_form.h"
#include "inventory_batches/inventory_batch_model.h"
#include "products/product_details_layout.h"
#include "products/video_link.h"
#include "suppliers/supplier_form.h"
#include "suppliers/supplier_model.h"

#include <nlohmann/json.hpp>

#include <QTimeZone>

#include <ctime>

#include "support/amount_table.h"
#include "support/qtest_kit.h"
#include "support/zone_scope.h"

namespace test_product_details_records {

using Json = nlohmann::ordered_json;
using app::ProductDetailsLayout;

// The keys come out in the order they were added, because ordered_json keeps insertion order, so a
// comparison with this list checks both the names and their order. The argument has to be an
// object; an empty one gives an empty list.
QStringList keysOf(const Json& j) {
    QStringList out;
    for (auto it = j.begin(); it != j.end(); ++it) out << QString::fromStdString(it.key());
    return out;
}

// The values are filled by position, so swapping two of them would still compile. The last one is
// the host in the thumbnail address the rows expect.
app::VideoHosts hosts() { return {"youtube.com", "youtu.be", "youtu", "i.ytimg.com"}; }

// Qt Test finds the tests through the private slots: a slot X runs once per row of X_data when
// that slot exists, and QFETCH reads a row's cells by column name. Renaming one slot of a pair
// therefore means renaming the other.
class TestProductDetailsRecords : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and data row, also after a failed one. The
    // clock set by expiry() is shared by the whole model class, so without this reset the later
    // tests would still be living on 5 March 2025.
    void cleanup() { app::InventoryBatchModel::setClock({}); }

    // Cells are matched to columns by position, so the four flags in a row read track, batches,
    // orderHistory, director. Tabs and buttons are compared as whole lists, which fixes their
    // order as well as their presence.
    void tabMatrix_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("track");
        QTest::addColumn<bool>("batches");
        QTest::addColumn<bool>("orderHistory");
        QTest::addColumn<bool>("director");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QStringList>("fabs");
        // Procurement lists both stock tabs even with tracking off, and has no Orders tab even
        // with history on. The row with batches spells out its own list because Batches goes in
        // right after Details.
        const QStringList procurementTabs{"Details", "Stock In", "Stock Out", "Bundles", "GRNs", "POs", "Quotations", "RFQs"};
        QTest::newRow("shop, nothing tracked, no history") << "shops" << false << false << false << false
                                                           << QStringList{"Details", "Bundles"} << QStringList{"Sell", "Bundles"};
        QTest::newRow("shop, history") << "shops" << false << false << true << false
                                       << QStringList{"Details", "Orders", "Bundles"} << QStringList{"Sell", "Bundles"};
        QTest::newRow("shop, stock tracked") << "shops" << true << false << true << false
                                             << QStringList{"Details", "Orders", "Stock In", "Stock Out", "Bundles"}
                                             << QStringList{"Sell", "Stock In", "Bundles"};
        // Batches alone are enough to bring the stock tabs and the Stock In button, although the
        // track flag is false here.
        QTest::newRow("shop, batches") << "shops" << false << true << false << false
                                       << QStringList{"Details", "Batches", "Stock In", "Stock Out", "Bundles"}
                                       << QStringList{"Sell", "Stock In", "Bundles"};
        // A director sees every tab these flags can bring to a shop, but gets no buttons at all.
        QTest::newRow("shop, director") << "shops" << true << true << true << true
                                        << QStringList{"Details", "Orders", "Batches", "Stock In", "Stock Out", "Bundles"} << QStringList{};
        // This row yields a single tab, so it is the one that checks hasTabs() being false.
        QTest::newRow("restaurant, bare") << "restaurants" << false << false << false << false << QStringList{"Details"}
                                          << QStringList{};
        // For a restaurant, order history or tracked stock is what brings the Sell label; the bare
        // row above has neither. Bundles does not appear in any restaurant row.
        QTest::newRow("restaurant, history") << "restaurants" << false << false << true << false
                                             << QStringList{"Details", "Orders"} << QStringList{"Sell"};
        QTest::newRow("restaurant, tracked") << "restaurants" << true << false << false << false
                                             << QStringList{"Details", "Stock In", "Stock Out"} << QStringList{"Sell", "Stock In"};
        QTest::newRow("procurement") << "procurement" << false << false << true << false << procurementTabs
                                     << QStringList{"New Document", "Bundles"};
        QTest::newRow("procurement, batches")
            << "procurement" << false << true << true << false
            << QStringList{"Details", "Batches", "Stock In", "Stock Out", "Bundles", "GRNs", "POs", "Quotations", "RFQs"}
            << QStringList{"New Document", "Bundles"};
        QTest::newRow("procurement, director") << "procurement" << true << false << true << true << procurementTabs
                                               << QStringList{};
        // An empty type gives the same page as an untracked shop without history.
        QTest::newRow("no business type") << "" << false << false << false << false << QStringList{"Details", "Bundles"}
                                          << QStringList{"Sell", "Bundles"};
    }
    void tabMatrix() {
        QFETCH(QString, type);
        QFETCH(bool, track);
        QFETCH(bool, batches);
        QFETCH(bool, orderHistory);
        QFETCH(bool, director);
        QFETCH(QStringList, tabs);
        QFETCH(QStringList, fabs);
        // The first flag is fixed at true for the whole matrix; unlistedPageHasOnlyDetails covers
        // false. The middle values go in by position and three of them are neighbouring bools, so
        // a changed order would compile and quietly test something else.
        const ProductDetailsLayout layout({true, track, batches, type, orderHistory, director});
        QCOMPARE(layout.tabTitles(), tabs);
        QCOMPARE(layout.fabLabels(), fabs);
        QCOMPARE(layout.hasTabs(), tabs.size() > 1);
        // Outgoing transfers are listed, but no button sends stock out.
        QVERIFY(!layout.fabLabels().contains("Stock Out"));
        // This answer is separate from the button labels: for the bare restaurant fabLabels() is
        // empty, yet showSellButton() is true.
        QCOMPARE(layout.showSellButton(), !director && type != "procurement");
    }
    void unlistedPageHasOnlyDetails() {
        // The flags that would add tabs are all on and director is off, so the short result can
        // come from the first flag alone. With director on, the empty button list would prove
        // nothing.
        const ProductDetailsLayout layout({false, true, true, "procurement", true, false});
        QCOMPARE(layout.tabTitles(), QStringList{"Details"});
        QVERIFY(layout.fabLabels().isEmpty());
        QVERIFY(!layout.showInventorySection());
        QVERIFY(!layout.showBatchDashboard());
    }

    // The three answers are checked apart because they can differ for one text: an id may be found
    // while no thumbnail or page address is given. The "-" cells match the value_or("-") fallbacks
    // in videoLinks().
    void videoLinks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("id");         // "-" for none
        QTest::addColumn<QString>("thumbnail");  // "-" for none
        QTest::addColumn<QString>("opens");      // "-" for nothing
        const QString thumb = "https://i.ytimg.com/vi_webp/dQw4w9WgXcQ/hqdefault.webp";
        QTest::newRow("watch with parameters") << "https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=42s&list=x"
                                               << "dQw4w9WgXcQ" << thumb
                                               << "https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=42s&list=x";
        QTest::newRow("mobile watch") << "https://m.youtube.com/watch?v=dQw4w9WgXcQ" << "dQw4w9WgXcQ" << thumb
                                      << "https://m.youtube.com/watch?v=dQw4w9WgXcQ";
        QTest::newRow("embed") << "https://www.youtube.com/embed/dQw4w9WgXcQ?autoplay=1" << "dQw4w9WgXcQ" << thumb
                               << "https://www.youtube.com/embed/dQw4w9WgXcQ?autoplay=1";
        QTest::newRow("no-cookie embed") << "https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ" << "dQw4w9WgXcQ" << thumb
                                         << "https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ";
        QTest::newRow("short link with query") << "https://youtu.be/dQw4w9WgXcQ?si=abc" << "dQw4w9WgXcQ" << thumb
                                               << "https://youtu.be/dQw4w9WgXcQ?si=abc";
        // A bare id carries no address, so there is no thumbnail, but opening it builds a full
        // watch address around the id. The link rows above open exactly as typed, parameters
        // included.
        QTest::newRow("bare id") << "dQw4w9WgXcQ" << "dQw4w9WgXcQ" << "-"
                                 << "https://www.youtube.com/watch?v=dQw4w9WgXcQ";
        // The host is right here, but the scheme is http, and that alone refuses all three
        // answers.
        QTest::newRow("http link") << "http://www.youtube.com/watch?v=dQw4w9WgXcQ" << "-" << "-" << "-";
        QTest::newRow("file link") << "file:///x" << "-" << "-" << "-";
        // The real host is only the beginning of this one, so a test for "starts with youtube.com"
        // would wrongly accept it.
        QTest::newRow("other host") << "https://youtube.com.evil.example/watch?v=dQw4w9WgXcQ" << "-" << "-" << "-";
        // The text comes back unchanged as the id, but neither a thumbnail nor a page address is
        // built from it. A caller that has an id can therefore not assume there is something to
        // open.
        QTest::newRow("id with a slash") << "youtu/../.x" << "youtu/../.x" << "-" << "-";
        // The known host stands in the path, not in the host position, so it must not count.
        QTest::newRow("lookalike host by text") << "https://evil.example/youtu.be/dQw4w9WgXcQ" << "-" << "-" << "-";
    }
    void videoLinks() {
        QFETCH(QString, text);
        QFETCH(QString, id);
        QFETCH(QString, thumbnail);
        QFETCH(QString, opens);
        const app::VideoLink link(hosts());
        QCOMPARE(link.convertUrlToId(text).value_or("-"), id);
        QCOMPARE(link.thumbnail(text).value_or("-"), thumbnail);
        const auto url = link.launchLink(text);
        QCOMPARE(url ? url->toString() : QString("-"), opens);
    }
    void videoHostsAreEscaped() {
        // A "." of a host matches only a dot.
        const app::VideoLink link(hosts());
        // Left unescaped in a regular expression, the dot would match the X in both of these
        // addresses and an id would be found.
        QVERIFY(!link.convertUrlToId("https://www.youtubeXcom/watch?v=dQw4w9WgXcQ"));
        QVERIFY(!link.convertUrlToId("https://youtuXbe/dQw4w9WgXcQ"));
    }

    // Offsets count from 10:00 on 5 March 2025. For example, -12 h is 22:00 on 4 March, so day -1,
    // and +15 h is 01:00 on 6 March, so day 1 although less than 24 hours have passed. Near expiry
    // runs from day 0 to day 30 inclusive.
    void expiry_data() {
        QTest::addColumn<qint64>("offsetSeconds");
        QTest::addColumn<bool>("expired");
        QTest::addColumn<bool>("near");
        QTest::addColumn<qint64>("days");
        // Expiry is a day: counted in calendar days from today.
        QTest::newRow("-12 h, yesterday evening") << qint64(-12 * 3600) << true << false << qint64(-1);
        QTest::newRow("-25 h") << qint64(-25 * 3600) << true << false << qint64(-1);
        QTest::newRow("-2 h, earlier today") << qint64(-2 * 3600) << false << true << qint64(0);
        QTest::newRow("+2 h, later today") << qint64(2 * 3600) << false << true << qint64(0);
        QTest::newRow("now") << qint64(0) << false << true << qint64(0);
        QTest::newRow("+15 h, tomorrow") << qint64(15 * 3600) << false << true << qint64(1);
        QTest::newRow("+1 d") << qint64(86400) << false << true << qint64(1);
        QTest::newRow("+30 d") << qint64(30 * 86400) << false << true << qint64(30);
        // This moment is 01:00 on 5 April, 31 calendar days on, so it is no longer near. Counting
        // whole 24-hour spans would give 30 and call it near.
        QTest::newRow("+30 d 15 h, the 31st day") << qint64(30 * 86400 + 15 * 3600) << false << false << qint64(31);
        QTest::newRow("+31 d") << qint64(31 * 86400) << false << false << qint64(31);
    }
    void expiry() {
        QFETCH(qint64, offsetSeconds);
        QFETCH(bool, expired);
        QFETCH(bool, near);
        QFETCH(qint64, days);
        // Local time: a batch's day is the day of this computer.
        const QDateTime now(QDate(2025, 3, 5), QTime(10, 0));
        // The lambda copies now, because the clock stays installed after this function returns,
        // until cleanup() clears it. The calls without an argument below depend on it.
        app::InventoryBatchModel::setClock([now] { return now; });
        app::InventoryBatchModel b;
        b.expiryDate = now.addSecs(offsetSeconds);
        QCOMPARE(b.isExpired(), expired);
        QCOMPARE(b.isNearExpiry(), near);
        QCOMPARE(qint64(b.daysToExpiry()), days);
        // With no expiry date a batch is neither expired nor near expiry, and with no quantity set
        // it counts as out of stock.
        app::InventoryBatchModel none;
        QVERIFY(!none.isExpired());
        QVERIFY(!none.isNearExpiry());
        QVERIFY(none.isOutOfStock());
    }

    // The zones lie on both sides of UTC, so a shift in either direction shows. Midnight UTC on 5
    // March is still 16:00 on 4 March in Los Angeles, while 23:30 at +03:00 is already 05:30 on 6
    // March in Tokyo.
    void batchDatesKeepTheirCalendar_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("Los Angeles") << QByteArray("America/Los_Angeles");
        QTest::newRow("New York") << QByteArray("America/New_York");
        QTest::newRow("Tokyo") << QByteArray("Asia/Tokyo");
    }
    // An expiry is a day: the one written, whatever the zone; a batch that
    // expires today is usable until today ends here.
    void batchDatesKeepTheirCalendar() {
        QFETCH(QByteArray, zone);
        // The scope needs a name so that it lasts to the end of the function; an unnamed one would
        // end with this statement. It also has to come before the dates below, which are built in
        // local time.
        testsupport::ZoneScope inZone(zone.constData());
        // The forms are UTC, no zone, an offset on either side of UTC, and a plain date. All of
        // them must read as 5 March: the written day wins and the offset does not move it.
        for (const char* text : {"2025-03-05T00:00:00.000000Z", "2025-03-05 00:00:00", "2025-03-05T23:30:00+03:00",
                                 "2025-03-05T01:00:00-05:00", "2025-03-05"}) {
            auto b = app::InventoryBatchModel::fromJson(Json{{"expiry_date", text}});
            QVERIFY2(b && b->expiryDate, text);
            QCOMPARE(app::InventoryBatchModel::dayMonthYear(*b->expiryDate), QString("5/3/2025"));
            for (const QTime at : {QTime(0, 1), QTime(9, 0), QTime(23, 59)}) {
                const QDateTime now(QDate(2025, 3, 5), at);
                QVERIFY2(!b->isExpired(now), qPrintable(QString(text) + " at " + at.toString()));
                QCOMPARE(qint64(b->daysToExpiry(now)), qint64(0));
            }
            // One minute into the next local day the batch is expired, while 23:59 in the loop
            // above was still in time.
            QVERIFY2(b->isExpired(QDateTime(QDate(2025, 3, 6), QTime(0, 1))), text);
            // From 23:00 on 3 March to the start of 5 March is 25 hours, which whole 24-hour spans
            // would count as one day. The calendar count is two.
            QCOMPARE(qint64(b->daysToExpiry(QDateTime(QDate(2025, 3, 3), QTime(23, 0)))), qint64(2));
        }
    }

    // The input mixes number forms on purpose: whole numbers and quantities are also accepted as
    // text, so "12" reads as 12 and "10" as 10.0.
    void batchRecord() {
        const Json j{{"id", "12"},
                     {"business_price_id", 7},
                     {"batch_number", "B1"},
                     {"quantity", "10"},
                     {"quantity_remaining", 2.5},
                     {"expiry_date", "2025-03-05T00:00:00.000000Z"},
                     {"supplier_id", 12.0},
                     {"cost_price", 2500},
                     {"notes", nullptr},
                     {"supplier", {{"id", 3}, {"name", "Kampala Foods"}}},
                     {"created_at", "2025-01-01T00:00:00Z"}};
        const auto b = app::InventoryBatchModel::fromJson(j);
        QVERIFY(b);
        QCOMPARE(*b->id, 12);
        // A whole-number field written as 12.0 is left empty, and the rest of the record is still
        // read.
        QVERIFY(!b->supplierId);
        QCOMPARE(*b->quantity, 10.0);
        QCOMPARE(b->supplier->name, QString("Kampala Foods"));
        const Json out = b->toJson();
        // Writing is not a mirror of reading: the nested supplier and created_at are dropped, and
        // manufacture_date appears as null though the input lacked it.
        QCOMPARE(keysOf(out), (QStringList{"id", "business_price_id", "batch_number", "quantity", "quantity_remaining",
                                           "expiry_date", "manufacture_date", "supplier_id", "cost_price", "notes"}));
        // A day is written as its local start: the same day for every reader.
        QCOMPARE(out["expiry_date"].get<std::string>(), std::string("2025-03-05T00:00:00.000"));
        QVERIFY(out["manufacture_date"].is_null());
        // Text with a decimal part is no id either, but it leaves the id empty instead of refusing
        // the record.
        QVERIFY(app::InventoryBatchModel::fromJson(Json{{"id", "12.0"}})->id == std::nullopt);
        QString why;
        // A wrong type in a text field is stricter than an unreadable id: the whole record is
        // refused, and the reason names the key.
        QVERIFY(!app::InventoryBatchModel::fromJson(Json{{"batch_number", 5}}, &why));
        QVERIFY(why.contains("batch_number"));
        // A fault inside the nested supplier refuses the batch around it too.
        QVERIFY(!app::InventoryBatchModel::fromJson(Json{{"supplier", {{"name", 3}}}}));
    }

    void supplierRecord() {
        const auto s = app::SupplierModel::fromJson(Json{{"id", "17"}, {"business_id", 7.0}, {"payment_terms", "Net 30"}});
        QVERIFY(s);
        QCOMPARE(*s->id, 17);
        QVERIFY(!s->businessId);
        // A missing name becomes an empty string, while the missing contact, phone and email stay
        // null, as the toString() check below shows.
        QCOMPARE(s->name, QString());
        QCOMPARE(keysOf(s->toJson()),
                 (QStringList{"id", "business_id", "name", "contact_person", "phone", "email", "address", "payment_terms"}));
        // A phone sent as a number is refused, not turned into text.
        QVERIFY(!app::SupplierModel::fromJson(Json{{"phone", 772123456}}));
        QCOMPARE(s->toString(), QString("SupplierModel(id: 17, name: , contactPerson: null, phone: null, email: null)"));
    }

    // The checks run in the order batch number, quantity, expiry, and the first failure is
    // reported. The first row fails all three, yet only the batch number is named.
    void addStockChecks_data() {
        QTest::addColumn<QString>("batch");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("expiry");
        QTest::addColumn<QString>("error");
        QTest::newRow("blank batch, nothing else") << "   " << "" << false << "Please enter a batch number";
        QTest::newRow("no quantity") << "B1" << "  " << true << "Please enter the quantity";
        QTest::newRow("0") << "B1" << "0" << true << "Please enter a valid quantity";
        QTest::newRow("0.0") << "B1" << "0.0" << true << "Please enter a valid quantity";
        QTest::newRow("1.2.3") << "B1" << "1.2.3" << true << "Please enter a valid quantity";
        QTest::newRow("no expiry") << "B1" << "5" << false << "Please select an expiry date";
        // A missing leading zero is fine, and the empty cell means no error, matching the empty
        // fallback in addStockChecks().
        QTest::newRow(".5 passes") << "B1" << ".5" << true << "";
    }
    void addStockChecks() {
        QFETCH(QString, batch);
        QFETCH(QString, quantity);
        QFETCH(bool, expiry);
        QFETCH(QString, error);
        app::AddBatchForm f;
        f.batchNumber = batch;
        f.quantity = quantity;
        if (expiry) f.expiryDate = QDate(2025, 6, 30);
        QCOMPARE(f.firstError().value_or(QString()), error);
    }
    void addStockBodyAndRanges() {
        app::AddBatchForm f;
        f.batchNumber = " B1 ";
        f.quantity = " .5 ";
        f.expiryDate = QDate(2025, 6, 30);
        f.notes = "   ";
        Json b = f.body(9);
        // Comparing the dumped text pins key order and number format. Batch number and quantity
        // are trimmed, so " .5 " becomes 0.5, and blank notes are left out entirely, as are the
        // unset optional fields; none is sent as null.
        QCOMPARE(QString::fromStdString(b.dump()),
                 QString(R"({"business_price_id":9,"batch_number":"B1","quantity":0.5,"expiry_date":"2025-06-30T00:00:00.000"})"));
        f.manufactureDate = QDate(2025, 5, 10);
        // A cost that does not read is refused with its sentence, never sent as typed.
        f.costPrice = "1.2.3";
        QCOMPARE(f.firstError().value_or(QString()), QString("Enter the cost price as a number, such as 1500 or 1,500.50."));
        f.costPrice = "1,250.50";
        QVERIFY(!f.firstError());
        f.supplier = app::SupplierModel{.id = 4};
        b = f.body(9);
        // The optional keys take fixed places when filled: manufacture_date follows expiry_date,
        // whatever order the form was filled in. The chosen supplier is sent by its id alone.
        QCOMPARE(keysOf(b), (QStringList{"business_price_id", "batch_number", "quantity", "expiry_date", "manufacture_date",
                                        "cost_price", "supplier_id"}));
        // The thousands comma is removed, and the cost goes out as a number, not as text.
        QCOMPARE(b["cost_price"], Json(1250.5));
        const QDate today(2025, 5, 1);
        // The manufacture date, 10 May, is later than today, 1 May, so it becomes the earliest
        // expiry that can be picked. Without one, today is the limit, as checked below.
        QCOMPARE(f.expiryRange(today).first, QDate(2025, 5, 10));
        app::AddBatchForm empty;
        // The suggested expiry is 30 days ahead: 1 May plus 30 days is 31 May.
        QCOMPARE(empty.expiryRange(today).initial, QDate(2025, 5, 31));
        QCOMPARE(empty.expiryRange(today).first, today);
        QCOMPARE(empty.manufactureRange(today).first, QDate(2000, 1, 1));
    }

    void supplierNameOnly() {
        app::SupplierForm f;
        f.name = "  Kampala Foods ";
        const Json b = f.body(7, std::nullopt);
        // Unlike the add-stock body, this one sends every key even when its field is empty. There
        // is no id key, because no id was passed.
        QCOMPARE(keysOf(b), (QStringList{"business_id", "name", "contact_person", "phone", "email", "address",
                                        "mailing_address", "shipping_address", "tax_id", "default_currency",
                                        "payment_terms", "usual_manufacturing_days", "usual_shipping_days"}));
        QCOMPARE(b["name"].get<std::string>(), std::string("Kampala Foods"));
        int nulls = 0;
        for (const auto& [k, v] : b.items()) nulls += v.is_null();
        // Of the 13 keys, business_id and name have values, which leaves 11 nulls. Each null adds
        // 1 to the sum, since the bool converts to int.
        QCOMPARE(nulls, 11);
        f.manufacturingDays = "14";
        f.shippingDays = "a week";
        // Passing an id appends it as the last key. The body is built even though the shipping
        // days do not read, so callers have to ask isValid() before sending.
        const Json edited = f.body(7, 5);
        QCOMPARE(keysOf(edited).last(), QString("id"));
        QCOMPARE(edited["usual_manufacturing_days"].get<int>(), 14);
        // A day count that does not read is refused with its sentence, not sent as null.
        QCOMPARE(f.shippingDaysError().value_or(QString()), QString("Enter the shipping days as a number, such as 1500 or 1,500."));
        QVERIFY(!f.isValid());
    }
    // The shared rows supply the columns typed, sent and problem that the test fetches.
    void supplierTypedDays_data() { testsupport::addNumberRows(0); }
    void supplierTypedDays() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(QString, problem);
        app::SupplierForm f;
        f.name = "Kampala Foods";
        f.manufacturingDays = typed;
        // An empty sent cell marks input that must be refused. The test then stops, as there is no
        // value to compare in the body.
        if (sent.isEmpty()) {
            QCOMPARE(f.manufacturingDaysError().value_or(QString()), testsupport::sentenceFor(problem, "The manufacturing days", ""));
            QVERIFY(!f.isValid());
            return;
        }
        QVERIFY(f.isValid());
        // The value is read as int64_t and compared as text, so a large count is not narrowed on
        // the way.
        QCOMPARE(QString::number(f.body(7, std::nullopt)["usual_manufacturing_days"].get<int64_t>()), sent);
    }
    // A new form uses the +256 prefix. A leading 0 is dropped before it is added, so 0772123456
    // and 772123456 give the same number. A blank phone is valid and is sent as null.
    void supplierPhone_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");  // "-" refused
        QTest::newRow("ten with 0") << "0772123456" << "+256772123456";
        QTest::newRow("nine") << "772123456" << "+256772123456";
        QTest::newRow("eight") << "77212345" << "-";
        QTest::newRow("blank") << "  " << "null";
    }
    void supplierPhone() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        app::SupplierForm f;
        f.name = "S";
        f.phone = typed;
        if (sent == "-") {
            QCOMPARE(f.phoneError().value_or(QString()), QString("Please enter a valid phone number"));
            return;
        }
        QVERIFY(f.isValid());
        const Json b = f.body(7, std::nullopt);
        QCOMPARE(b["phone"].is_null() ? QString("null") : QString::fromStdString(b["phone"].get<std::string>()), sent);
    }
    void supplierStoredPhones() {
        app::SupplierModel ug{.id = 1, .name = "A", .phone = QString("+256772123456")};
        // A stored number is split into its country and the local part for editing, and body()
        // joins them again, so an untouched record is saved with the same number.
        app::SupplierForm f = app::SupplierForm::forSupplier(ug);
        QCOMPARE(f.phone, QString("772123456"));
        QCOMPARE(f.country.countryCode, QString("UG"));
        QCOMPARE(QString::fromStdString(f.body(7, 1)["phone"].get<std::string>()), QString("+256772123456"));

        // This number is not split: it stays in the field whole, passes while untouched, and is
        // sent back with its spaces.
        app::SupplierModel uk{.id = 2, .name = "B", .phone = QString("+44 20 7946 0958")};
        f = app::SupplierForm::forSupplier(uk);
        QCOMPARE(f.phone, QString("+44 20 7946 0958"));
        QVERIFY(f.isValid());
        QCOMPARE(QString::fromStdString(f.body(7, 2)["phone"].get<std::string>()), QString("+44 20 7946 0958"));
        // Once changed, the number is checked and sent in the chosen country's form.
        f.phone = "0772123456";
        QCOMPARE(QString::fromStdString(f.body(7, 2)["phone"].get<std::string>()), QString("+256772123456"));

        app::SupplierModel ke{.id = 3, .name = "C", .phone = QString("+254712345678")};
        f = app::SupplierForm::forSupplier(ke);
        QCOMPARE(f.phone, QString("712345678"));
        QCOMPARE(f.country.countryCode, QString("KE"));
    }
    // The ending after the last dot decides several rows: two, three or four characters pass,
    // digits included, while one or five are refused. An empty address passes because the field is
    // optional.
    void supplierEmail_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valid");
        QTest::newRow("a@b.c") << "a@b.c" << false;
        QTest::newRow("a@b.com") << "a@b.com" << true;
        QTest::newRow("dotted, dashed") << "ann.n-k@mail-x.co.ug" << true;
        QTest::newRow("digits tail") << "a@b.c0m1" << true;
        QTest::newRow("five letters") << "a@b.comms" << false;
        QTest::newRow("no at") << "ab.com" << false;
        QTest::newRow("empty passes") << "" << true;
    }
    void supplierEmail() {
        QFETCH(QString, email);
        QFETCH(bool, valid);
        app::SupplierForm f;
        // The name is filled so that isValid() depends on the e-mail alone.
        f.name = "S";
        f.email = email;
        QCOMPARE(f.isValid(), valid);
        if (!valid) QCOMPARE(*f.emailError(), QString("Please enter a valid email"));
    }
    // An e-mail the record holds stays valid while untouched, even one the
    // typed pattern refuses; a change to it is checked again.
    void supplierStoredEmail() {
        // The ending "example" has seven letters, too long for the typed pattern, so this address
        // passes only because the record already holds it.
        app::SupplierModel s{.id = 4, .name = "Kampala Wholesale", .email = QString("orders@wholesale.example")};
        auto f = app::SupplierForm::forSupplier(s);
        QVERIFY(f.isValid());
        QCOMPARE(f.body(1, 4)["email"], Json("orders@wholesale.example"));
        // The ending is the same as before, but the text now differs from the stored one, so the
        // pattern applies and refuses it.
        f.email = "sales@wholesale.example";
        QCOMPARE(*f.emailError(), QString("Please enter a valid email"));
        f.email = "sales@wholesale.com";
        QVERIFY(f.isValid());
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the .moc include below must stay. Without it the
// meta-object code that lists the test slots would be missing and the program would not link.
TAVU_TEST_GUILESS_MAIN(TestProductDetailsRecords)
}  // namespace test_product_details_records

#include "test_product_details_records.moc"
