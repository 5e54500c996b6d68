// The USB printing plug-in on a real print scheduler: a private cupsd with
// raw queues whose devices are sockets of this test. The plug-in lists only
// queues that can print, sends the test page and an order receipt as raw
// jobs whose bytes arrive unchanged (the golden files), and cancels a job
// the printer does not take within the limit.

#include "order/orders_world.h"
#include "order/private_cupsd.h"

#include "bluetooth/services/usb_print_service.h"
#include "business/business.h"
#include "embedding/plugin_registrar.h"
#include "order/models/order_model.h"
#include "plugins/usb_printing/usb_printing_plugin.h"

#include "support/qtest_kit.h"

#include <cups/cups.h>

#include <nlohmann/json.hpp>

#include <QFile>

namespace test_cups_printing {

namespace cups_printing_test {

inline QByteArray golden(const QString& name) {
    QFile f(qEnvironmentVariable("TAVU_SOURCE_DIR") + "/tests/order/golden/" + name + ".bin");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The last job of the queue and its state, as the scheduler tells it.
inline int lastJobState(const char* queue) {
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
    int state = 0, id = 0;
    for (int i = 0; i < n; ++i)
        if (jobs[i].id > id) id = jobs[i].id, state = jobs[i].state;
    cupsFreeJobs(n, jobs);
    return state;
}

}  // namespace cups_printing_test

class TestCupsPrinting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void printsThroughAPrivateScheduler();
};

void TestCupsPrinting::printsThroughAPrivateScheduler() {
    if (!testsupport::PrivateCupsd::available()) QSKIP("cupsd (cups-daemon) or python3 is not installed");
    testsupport::OrdersWorld w;
    testsupport::RawPrinterListener printer;
    testsupport::SilentPrinterListener silent;
    testsupport::PrivateCupsd cupsd;
    QString error;
    QVERIFY2(cupsd.start({{"ReceiptRaw", printer.deviceUri()},
                          {"Stopped", printer.deviceUri(), true},
                          {"Silent", silent.deviceUri()}},
                         &error),
             qPrintable(error));

    // The real plug-in on the printing channel in place of the fake.
    embedding::MessengerHub hub;
    embedding::PluginRegistrar registrar("usb_printing", hub.nativeEnd(), nullptr, &hub);
    registerUsbPrintingPlugin(&registrar);
    app::UsbPrintService::setMessenger(hub.appEnd());
    // Jobs that must come out get all the time a busy machine needs.
    setUsbPrintingJobLimit(std::chrono::milliseconds(testsupport::kStateDeadlineMs));
    app::UsbPrintService::setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)); });

    std::optional<QList<app::UsbPrinter>> listed;
    app::UsbPrintService::getAvailablePrinters([&](const QList<app::UsbPrinter>& p) { listed = p; });
    QVERIFY(testsupport::waitUntil([&] { return listed.has_value(); }));
    QStringList names;
    for (const auto& p : *listed) names << p.name + "|" + p.model;
    names.sort();
    QCOMPARE(names, (QStringList{"ReceiptRaw|Local Raw Printer", "Silent|Local Raw Printer"}));

    auto run = [&](const std::function<void(app::UsbPrintService&, app::UsbPrintService::Done)>& print) {
        std::optional<bool> done;
        QObject screen;
        auto business = app::Business::fromJson({{"id", 7}, {"name", "Mama Nakato Stores"}, {"phone_number", "0700123456"},
                                                 {"currency", {{"id", 1}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}}});
        app::UsbPrintService service(&screen, std::make_shared<const app::Business>(*business));
        print(service, [&](bool ok) { done = ok; });
        testsupport::waitUntil([&] { return done.has_value(); }, 2 * testsupport::kStateDeadlineMs);
        return done;
    };

    // The remembered queue takes the test page and an order receipt.
    app::UsbPrintService::savePrinterName("ReceiptRaw");
    QCOMPARE(run([](auto& s, auto done) { s.printTestReceipt(done); }), std::optional<bool>(true));
    QVERIFY(testsupport::waitUntil([&] { return printer.jobs.size() == 1; }));
    QCOMPARE(printer.jobs[0], cups_printing_test::golden("test_page"));

    nlohmann::ordered_json order = {
        {"id", 123}, {"order_number", "ORD-123"}, {"status", "pending"}, {"created_at", "2026-03-05T09:05:00"},
        {"note", "Table 4"}, {"discount", 500}, {"delivery_fee", 2000}, {"grand_total", 1240567.5},
        {"order_products",
         {{{"business_price_id", 11}, {"quantity", 2}, {"price", 1500}, {"product", {{"name", "Rolex"}}}},
          {{"business_price_id", 12}, {"quantity", 1}, {"price", 1234567.5},
           {"product", {{"name", "Premium roasted coffee beans 1kg"}}}},
          {{"business_price_id", 13}, {"quantity", 1}, {"total", 2800}, {"product", {{"name", "Tea\x1b\x40 cup\x1dV"}}}},
          {{"quantity", 1}, {"price", 1000}, {"product", {{"name", "Cake \xF0\x9F\x8E\x82"}}}}}},
        {"order_users",
         {{{"id", 1}, {"business_user", {{"id", 5}, {"name", "Ann Nakato"}}}},
          {{"id", 2}, {"business_user", {{"id", 5}, {"name", "Ann Nakato"}}}},
          {{"id", 3}, {"contact_name", "Walk_In_Customer"}}}}};
    const auto model = app::OrderModel::fromJson(order);
    QVERIFY(model);
    QCOMPARE(run([&](auto& s, auto done) { s.printOrderReceipt(*model, done); }), std::optional<bool>(true));
    QVERIFY(testsupport::waitUntil([&] { return printer.jobs.size() == 2; }));
    QCOMPARE(printer.jobs[1], cups_printing_test::golden("full_receipt"));

    // A stopped queue cannot be opened by name either.
    std::optional<bool> opened;
    app::UsbPrintService::connect("Stopped", [&](bool ok) { opened = ok; });
    QVERIFY(testsupport::waitUntil([&] { return opened.has_value(); }));
    QVERIFY(!*opened);

    // A printer that never takes the bytes: the send fails at the limit and
    // the job is cancelled, so it cannot come out later beside a retry.
    app::UsbPrintService::savePrinterName("Silent");
    setUsbPrintingJobLimit(std::chrono::milliseconds(1500));
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(run([](auto& s, auto done) { s.feedPaper(done); }), std::optional<bool>(false));
    QVERIFY2(timer.elapsed() >= 1400, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(w.toastTexts(app::ToastKind::Error).last(), QStringLiteral("Failed to feed paper"));
    QCOMPARE(cups_printing_test::lastJobState("Silent"), int(IPP_JSTATE_CANCELED));

    app::UsbPrintService::setClock({});
    app::UsbPrintService::setMessenger(nullptr);
}

TAVU_TEST_GUILESS_MAIN(TestCupsPrinting)
}  // namespace test_cups_printing

#include "test_cups_printing.moc"
