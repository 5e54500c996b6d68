// Every mobile-money prompt the sample back end starts is followed as a
// phone answers it: "pending" twice, then "successful", so the program's
// wait shows in the demo whichever screen started the payment.

#include "sample_backend.h"
#include "support/qtest_kit.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace test_sample_payment_status {
using Json = demo::SampleBackend::Json;

struct Client {
    QString base;
    QByteArray bearer;
    QNetworkAccessManager net;

    Json call(const QByteArray& verb, const QString& route, const Json& body, int* code) {
        QNetworkRequest request(QUrl(base + route));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        if (!bearer.isEmpty()) request.setRawHeader("Authorization", "Bearer " + bearer);
        QNetworkReply* reply =
            net.sendCustomRequest(request, verb, body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump()));
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 5000)) return Json();
        *code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray answer = reply->readAll();
        reply->deleteLater();
        return Json::parse(answer.toStdString(), nullptr, false);
    }
};

std::string idText(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    return {};
}

class TestSamplePaymentStatus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void promptsWaitForThePhone_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("member's fee") << "business_users/initiate-membership-payment"
                                      << QByteArray(R"({"business_id":1,"user_id":800,"amount":150000,"phone_number":"+256772123456"})");
        QTest::newRow("sale") << "orders/initiate-payment"
                              << QByteArray(R"({"business_id":1,"payment_method_slug":"mobile_money","sub_total":2000,"grand_total":2000,)"
                                            R"("products":[{"business_price_id":300,"quantity":2,"price":1000}],"phone_number":"+256772123456"})");
        QTest::newRow("custom order") << "custom_order_payments/record"
                                      << QByteArray(R"({"custom_order_id":51,"business_id":1,"amount":50000,"payment_method_id":2,)"
                                                    R"("payer_phone":"+256772123456"})");
        QTest::newRow("check-in") << "gaming_sessions/initiate-payment"
                                  << QByteArray(R"({"business_id":6,"business_user_id":601,"payment_method_slug":"mobile_money",)"
                                                R"("total_amount":50000,"phone_number":"+256772100200"})");
    }
    void promptsWaitForThePhone() {
        QFETCH(QString, route);
        QFETCH(QByteArray, body);
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl(), {}, {}};
        int code = 0;
        const Json login = c.call("POST", "auth/login",
                                  {{"email", demo::SampleBackend::kEmail}, {"password", demo::SampleBackend::kPassword}}, &code);
        c.bearer = QByteArray::fromStdString(login.value("token", std::string()));
        QVERIFY(!c.bearer.isEmpty());

        const Json started = c.call("POST", route, Json::parse(body.toStdString()), &code);
        QCOMPARE(code, 201);
        const std::string id = idText(started.value("payment_id", Json()));
        QVERIFY2(!id.empty(), started.dump().c_str());
        const QString status = QStringLiteral("payments/%1/status").arg(QString::fromStdString(id));
        QStringList answers;
        for (int i = 0; i < 4; ++i) {
            const Json s = c.call("GET", status, Json(), &code);
            QCOMPARE(code, 200);
            answers << QString::fromStdString(s.value("status", std::string()));
        }
        QCOMPARE(answers, QStringList({"pending", "pending", "successful", "successful"}));

        // A sale is paid once the phone approved it, not before.
        if (route == QLatin1String("orders/initiate-payment")) {
            const Json order = c.call("GET", "orders/get_this_order?order_id=" + QString::fromStdString(idText(started["order_id"])),
                                      Json(), &code);
            QCOMPARE(code, 200);
            QCOMPARE(QString::fromStdString(order.value("status", std::string())), QStringLiteral("completed"));
        }
    }

    // Two prompts are followed apart: the second starts at "pending".
    void eachPromptHasItsOwnAnswers() {
        demo::SampleBackend backend;
        QVERIFY(backend.start());
        Client c{backend.rest().baseUrl(), {}, {}};
        int code = 0;
        const Json login = c.call("POST", "auth/login",
                                  {{"email", demo::SampleBackend::kEmail}, {"password", demo::SampleBackend::kPassword}}, &code);
        c.bearer = QByteArray::fromStdString(login.value("token", std::string()));
        const Json fee{{"business_id", 1}, {"user_id", 800}, {"amount", 150000}};
        const std::string first = idText(c.call("POST", "business_users/initiate-membership-payment", fee, &code)["payment_id"]);
        for (int i = 0; i < 3; ++i) c.call("GET", QStringLiteral("payments/%1/status").arg(QString::fromStdString(first)), Json(), &code);
        const std::string second = idText(c.call("POST", "business_users/initiate-membership-payment", fee, &code)["payment_id"]);
        QVERIFY(second != first);
        const Json s = c.call("GET", QStringLiteral("payments/%1/status").arg(QString::fromStdString(second)), Json(), &code);
        QCOMPARE(QString::fromStdString(s.value("status", std::string())), QStringLiteral("pending"));
    }
};

TAVU_TEST_MAIN(TestSamplePaymentStatus)
}  // namespace test_sample_payment_status

#include "test_sample_payment_status.moc"
