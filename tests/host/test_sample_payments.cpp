// The sample back end's payment list keeps only what a report or a person's
// page asks for (customer, recorder, payment types, days), and its summary
// adds up the very payments the list gives for the same body.

#include "sample_backend.h"
#include "support/qtest_kit.h"
#include "support/sample_client.h"

#include <QDate>
#include <QDateTime>

#include <functional>

namespace test_sample_payments {
using Json = demo::SampleBackend::Json;

using Client = testsupport::SampleClient;


// The payment is const, so [] cannot add a missing key: each payment passed in must have
// "payment_method". A missing slug inside it gives an empty text.
QString slugOf(const Json& p) { return QString::fromStdString(p["payment_method"].value("slug", std::string())); }
// The time is turned into local time before its day is taken, because the filters are built from
// the local current date. At UTC+3, a payment stamped 22:30 UTC belongs to the next day. A missing
// or unreadable time gives an invalid date, which matches neither date row.
QDate dayOf(const Json& p) {
    return QDateTime::fromString(QString::fromStdString(p.value("created_at", std::string())), Qt::ISODate).toLocalTime().date();
}

using Keeps = std::function<bool(const Json&)>;

}  // namespace test_sample_payments

// This macro specialises a Qt template and must stand outside any other namespace, so the test's
// namespace is closed and reopened around it. It has to come before Keeps is used as a data
// column.
Q_DECLARE_METATYPE(test_sample_payments::Keeps)

namespace test_sample_payments {

class TestSamplePayments : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row adds its filters to a common request. Every payment answered must satisfy "keeps",
    // and "narrower" tells whether their number must be below the unfiltered count or equal to it.
    void listKeepsWhatIsAsked_data() {
        QTest::addColumn<QByteArray>("filters");
        QTest::addColumn<Keeps>("keeps");
        QTest::addColumn<bool>("narrower");  // fewer than the whole month
        const Keeps all = [](const Json&) { return true; };
        QTest::newRow("the whole month") << QByteArray("{}") << all << false;
        // Naming all the types must give the same list as naming none.
        QTest::newRow("all seven types") << QByteArray(R"({"payment_types":"deposits,reductions,order_payments,cash,mobile_money,bank,entity_wallet"})")
                                         << all << false;
        // The customer's id is sent as text here and as a number in the next row, and both forms
        // must filter.
        QTest::newRow("one customer") << QByteArray(R"({"user_id":"800"})")
                                      << Keeps([](const Json& p) { return p.value("sender_user_id", 0) == 800; }) << true;
        QTest::newRow("a customer as a number") << QByteArray(R"({"user_id":801})")
                                                << Keeps([](const Json& p) { return p.value("sender_user_id", 0) == 801; }) << true;
        QTest::newRow("no customer named") << QByteArray(R"({"user_id":null})") << all << false;
        QTest::newRow("deposits only") << QByteArray(R"({"payment_types":"deposits"})")
                                       << Keeps([](const Json& p) { return p.value("is_deposit", false) && !p.contains("order_id"); })
                                       << true;
        // A wallet payment is kept whatever its method, since "entity_wallet" is still named.
        // Others must be mobile money.
        QTest::newRow("cash and bank off")
            << QByteArray(R"({"payment_types":"deposits,reductions,order_payments,mobile_money,entity_wallet"})")
            << Keeps([](const Json& p) {
                   return p.value("is_entity_wallet_payment", false) || slugOf(p) == QLatin1String("mobile_money");
               })
            << true;
        // An order paid from the wallet is left out even if its method is cash, because
        // "entity_wallet" is not among the types asked for.
        QTest::newRow("order payments by cash")
            << QByteArray(R"({"payment_types":"order_payments,cash"})")
            << Keeps([](const Json& p) {
                   return p.contains("order_id") && slugOf(p) == QLatin1String("cash") && !p.value("is_entity_wallet_payment", false);
               })
            << true;
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // Start and end are the same day, so the end day has to be included for the row to find
        // today's payments.
        QTest::newRow("today") << QStringLiteral(R"({"start_date":"%1","end_date":"%1"})").arg(today).toUtf8()
                               << Keeps([](const Json& p) { return dayOf(p) == QDate::currentDate(); }) << true;
        const QString weekAgo = QDate::currentDate().addDays(-7).toString(Qt::ISODate);
        QTest::newRow("the last week") << QStringLiteral(R"({"start_date":"%1","end_date":"%2"})").arg(weekAgo, today).toUtf8()
                                       << Keeps([](const Json& p) { return dayOf(p) >= QDate::currentDate().addDays(-7); }) << true;
        // The predicate refuses every payment, so the row passes only with an empty list: a total
        // of 0 and a summary of zeros.
        QTest::newRow("someone else's recordings") << QByteArray(R"({"created_by_user_id":"2"})")
                                                   << Keeps([](const Json&) { return false; }) << true;
        QTest::newRow("one customer's deposits") << QByteArray(R"({"user_id":"800","is_deposit":true})")
                                                 << Keeps([](const Json& p) {
                                                        return p.value("sender_user_id", 0) == 800 && p.value("is_deposit", false);
                                                    })
                                                 << true;
    }

    void listKeepsWhatIsAsked() {
        QFETCH(QByteArray, filters);
        QFETCH(Keeps, keeps);
        QFETCH(bool, narrower);
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());

        const QString monthAgo = QDate::currentDate().addDays(-40).toString(Qt::ISODate);
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        Json body{{"business_id", "1"}, {"start_date", monthAgo.toStdString()}, {"end_date", today.toStdString()}, {"app_mode", "business"}};
        const Json extra = Json::parse(filters.toStdString());
        // Laid over the common request last, so a row's own dates replace the 40-day range.
        for (auto it = extra.begin(); it != extra.end(); ++it) body[it.key()] = it.value();

        // Every page, 10 at a time, as the report's list reads it.
        Json kept = Json::array();
        // The first page is always asked for, and its answer then sets how many follow: 23
        // payments at 10 a page make 3 pages. A total that never arrives stays -1 and fails the
        // comparison after the loop.
        int lastPage = 1, total = -1;
        for (int page = 1; page <= lastPage; ++page) {
            Json ask = body;
            ask["page"] = std::to_string(page);
            ask["per_page"] = "10";
            const Json answer = c.post("payments/list", ask);
            QVERIFY2(answer.contains("data"), answer.dump().c_str());
            lastPage = answer["meta"].value("last_page", 1);
            for (const Json& p : answer["data"]) kept.push_back(p);
            total = answer["meta"].value("total", -1);
        }
        // A payment lost or repeated between pages would make the two counts differ.
        QCOMPARE(total, int(kept.size()));
        // The yardstick is the same request without the row's filters. The end date needs no
        // reset, as each row that sets one uses today. It is read as one page, so the sample month
        // has to fit into 100 payments.
        Json whole = body;
        whole.erase("user_id");
        for (const char* k : {"payment_types", "created_by_user_id", "is_deposit"}) whole.erase(k);
        whole["start_date"] = monthAgo.toStdString();
        whole["per_page"] = "100";
        const int everything = int(c.post("payments/list", whole)["data"].size());
        // With 20 or more payments, the unfiltered rows need at least two pages of 10, so the
        // paging above is really used.
        QVERIFY(everything >= 20);
        for (const Json& p : kept) QVERIFY2(keeps(p), p.dump().c_str());
        if (narrower) QVERIFY2(int(kept.size()) < everything, qPrintable(QString::number(kept.size())));
        else QCOMPARE(int(kept.size()), everything);

        // The summary of the same body adds up the paid ones the list kept,
        // and counts those it adds.
        double deposits = 0, deductions = 0, orders = 0;
        int paid = 0;
        for (const Json& p : kept) {
            const QString status = QString::fromStdString(p.value("status", std::string())).toLower();
            if (status != u"successful" && status != u"completed") continue;
            const double amount = p.value("amount", 0.0);
            // The order of the branches matters: a payment with an order counts as an order
            // payment even if it is also marked as a deposit, and no amount is added twice. One
            // that is none of the three kinds is left out of the count too.
            if (p.contains("order_id")) orders += amount;
            else if (p.value("is_deposit", false)) deposits += amount;
            else if (p.value("is_deduction", false)) deductions += amount;
            else continue;
            ++paid;
        }
        const Json summary = c.post("payments/summary", body)["data"];
        // The defaults of -1 keep a missing field from passing as 0 where nothing is expected, as
        // with someone else's recordings.
        QCOMPARE(summary.value("total_count", -1), paid);
        QCOMPARE(summary.value("total_deposits", -1.0), deposits);
        QCOMPARE(summary.value("total_deductions", -1.0), deductions);
        QCOMPARE(summary.value("total_order_payments", -1.0), orders);
    }

    // A customer of the sample shop has payments of her own to look at.
    void sampleCustomersHavePayments() {
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl()};
        QVERIFY(c.signIn());
        for (int user : {800, 801, 802}) {
            // No dates are sent, so this also covers a request that names only the shop and the
            // customer.
            const Json answer = c.post("payments/list", {{"business_id", 1}, {"user_id", user}, {"per_page", 50}});
            // The size is checked first because the next line reads the first payment.
            QVERIFY2(answer["data"].size() >= 3, qPrintable(QString::number(user)));
            // Looks at the nested sender, whereas the filter rows above compare only
            // "sender_user_id".
            QCOMPARE(answer["data"][0]["sender_user"].value("id", 0), user);
        }
    }
};

TAVU_TEST_MAIN(TestSamplePayments)
}  // namespace test_sample_payments

#include "test_sample_payments.moc"
