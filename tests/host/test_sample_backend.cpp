// The sample back end keeps what the program makes: in its lists while it
// runs, across a restart with its state file, and once per Idempotency-Key.

#include "sample_backend.h"
#include "support/qtest_kit.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>

#include <memory>

namespace test_sample_backend {
using Json = demo::SampleBackend::Json;

struct Client {
    QString base;
    QByteArray bearer;
    QNetworkAccessManager net;

    Json call(const QByteArray& verb, const QString& route, const Json& body = Json(), int* code = nullptr,
              const QByteArray& key = {}) {
        QNetworkRequest request(QUrl(base + route));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        if (!bearer.isEmpty()) request.setRawHeader("Authorization", "Bearer " + bearer);
        if (!key.isEmpty()) request.setRawHeader("Idempotency-Key", key);
        QNetworkReply* reply =
            net.sendCustomRequest(request, verb, body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump()));
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 5000)) return Json();
        if (code) *code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray answer = reply->readAll();
        reply->deleteLater();
        return Json::parse(answer.toStdString(), nullptr, false);
    }
    bool signIn() {
        const Json answer = call("POST", "auth/login",
                                 {{"email", demo::SampleBackend::kEmail}, {"password", demo::SampleBackend::kPassword}});
        bearer = QByteArray::fromStdString(answer.value("token", std::string()));
        return !bearer.isEmpty();
    }
};

QStringList names(const Json& page) {
    QStringList out;
    for (const Json& l : page.value("data", Json::array()))
        out << QString::fromStdString(l.value("product", Json::object()).value("name", std::string()));
    return out;
}

const Json kSale{{"payment_method_slug", "cash"}, {"sub_total", 2000}, {"business_id", 1},
                 {"products", {{{"business_price_id", 300}, {"quantity", 2}, {"price", 1000}}}}, {"grand_total", 2000}};

class TestSampleBackend : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsWhatIsMade() {
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl(), {}, {}};
        QVERIFY(c.signIn());
        int code = 0;
        c.call("POST", "products/create",
               {{"price", "4500"}, {"business_id", 1}, {"unit", "Pieces"}, {"track_inventory", false},
                {"category_ids", {51}}, {"name", "Ginger biscuits"}},
               &code);
        QCOMPARE(code, 201);
        const Json listings = c.call("POST", "business_prices/list", {{"business_id", 1}, {"page", 1}});
        QVERIFY2(names(listings).contains("Ginger biscuits"), listings.dump().c_str());
        const Json snacks = c.call("POST", "business_prices/list", {{"business_id", 1}, {"page", 1}, {"category_id", 51}});
        QVERIFY(names(snacks).contains("Ginger biscuits"));

        const Json first = c.call("POST", "orders/create", kSale, &code, "sale-1");
        QCOMPARE(code, 201);
        const Json again = c.call("POST", "orders/create", kSale, &code, "sale-1");
        QCOMPARE(again, first);
        const Json orders = c.call("POST", "orders/list", {{"business_id", 1}, {"status", "all"}, {"page", 1}});
        QCOMPARE(orders["data"][0]["id"], first["order"]["id"]);
        QCOMPARE(orders["data"][1]["order_number"], Json("SS-5000"));  // one made, then the sample history
        QCOMPARE(orders["data"][0]["status"], Json("completed"));
    }

    void refusesPricesThatAreNotNumbers_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("status");
        QTest::newRow("letters") << "abc12x" << 422;
        QTest::newRow("negative") << "-500" << 422;
        QTest::newRow("empty") << "" << 422;
        QTest::newRow("decimal") << "1500.50" << 201;
    }
    void refusesPricesThatAreNotNumbers() {
        QFETCH(QString, price);
        QFETCH(int, status);
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl(), {}, {}};
        QVERIFY(c.signIn());
        int code = 0;
        c.call("POST", "products/create", {{"price", price.toStdString()}, {"business_id", 1}, {"name", "Tea"}}, &code);
        QCOMPARE(code, status);
    }

    void restartsWithItsStateFile() {
        QTemporaryDir dir;
        const QString file = dir.filePath("state.json");
        QString error;
        QByteArray bearer;
        Json sale;
        quint16 port = 0;
        {
            auto backend = std::make_unique<demo::SampleBackend>();
            QVERIFY2(backend->useStateFile(file, &error), qPrintable(error));
            QVERIFY(backend->start());
            port = backend->port();
            Client c{backend->rest().baseUrl(), {}, {}};
            QVERIFY(c.signIn());
            bearer = c.bearer;
            c.call("POST", "products/create", {{"price", "800"}, {"business_id", 1}, {"name", "Chapati"}});
            sale = c.call("POST", "orders/create", kSale, nullptr, "sale-2");
            c.call("POST", "held_receipts/create",
                   {{"business_id", 1}, {"business_user_id", 11}, {"grand_total", 1000},
                    {"products", {{{"business_price_id", 300}, {"quantity", 1}, {"price", 1000}}}}});
            QTest::qWait(20);  // the state is written once each answer is out
        }
        QVERIFY(QFile(file).permissions() & QFileDevice::ReadOwner);
        QVERIFY(!(QFile(file).permissions() & QFileDevice::ReadOther));

        demo::SampleBackend again;
        QVERIFY2(again.useStateFile(file, &error), qPrintable(error));
        QVERIFY(again.start());
        QCOMPARE(again.port(), port);  // a program still running finds it again
        Client c{again.rest().baseUrl(), bearer, {}};
        int code = 0;
        const Json businesses = c.call("GET", "business/list", Json(), &code);
        QCOMPARE(code, 200);  // the same sign-in
        QVERIFY(!businesses.empty());
        QVERIFY(names(c.call("POST", "business_prices/list", {{"business_id", 1}, {"page", 1}})).contains("Chapati"));
        // An upload of the same sale makes no second order.
        QCOMPARE(c.call("POST", "orders/create", kSale, &code, "sale-2"), sale);
        const Json orders = c.call("POST", "orders/list", {{"business_id", 1}, {"status", "all"}, {"page", 1}});
        int made = 0;
        for (const Json& o : orders["data"]) made += o["id"] == sale["order"]["id"] ? 1 : 0;
        QCOMPARE(made, 1);
        const Json held = c.call("POST", "held_receipts/list", {{"business_id", 1}, {"business_user_id", 11}});
        QCOMPARE(held["data"].size(), size_t(1));
    }

    void refusesAStateFileItCannotRead() {
        QTemporaryDir dir;
        QFile f(dir.filePath("state.json"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not json");
        f.close();
        demo::SampleBackend backend;
        QString error;
        QVERIFY(!backend.useStateFile(f.fileName(), &error));
        QVERIFY(error.contains("state.json"));
    }
};

TAVU_TEST_MAIN(TestSampleBackend)
}  // namespace test_sample_backend

#include "test_sample_backend.moc"
