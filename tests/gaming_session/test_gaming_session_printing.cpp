// A session's ticket on a real print scheduler: "Print QR" on the session
// page sends one raw job to a private cupsd queue whose device is a socket of
// this test; the bytes carry the session code, a second press while the
// first job runs prints nothing more, and a name the printer cannot write
// comes out with "?".

#include "order/private_cupsd.h"

#include "bluetooth/services/usb_print_service.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "embedding/plugin_registrar.h"
#include "gaming_session/models/gaming_session_model.h"
#include "gaming_session/ui/gaming_session_details_page.h"
#include "gaming_session/ui/shared/single_gaming_session_widget.h"
#include "services_and_utils/ui/my_app.h"
#include "plugins/usb_printing/usb_printing_plugin.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/support/prefs_service.h"
#include "support/fake_channels.h"
#include "support/temp_environment.h"
#include "support/toast_recorder.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QPushButton>

namespace test_gaming_session_printing {

using testsupport::waitUntil;

class TestGamingSessionPrinting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void printsOneTicketPerPress();
};

void TestGamingSessionPrinting::printsOneTicketPerPress() {
    if (!testsupport::PrivateCupsd::available()) QSKIP("cupsd (cups-daemon) or python3 is not installed");
    testsupport::TempEnvironment env;
    app::PrefsService::init();
    testsupport::RawPrinterListener printer;
    testsupport::PrivateCupsd cupsd;
    QString error;
    QVERIFY2(cupsd.start({{"TicketRaw", printer.deviceUri()}}, &error), qPrintable(error));
    embedding::MessengerHub hub;
    embedding::PluginRegistrar registrar("usb_printing", hub.nativeEnd(), nullptr, &hub);
    registerUsbPrintingPlugin(&registrar);
    app::UsbPrintService::setMessenger(hub.appEnd());
    app::UsbPrintService::savePrinterName("TicketRaw");

    app::MyApp root;
    testsupport::ToastRecorder toasts;  // after the root, which shows toasts itself
    auto business = app::Business::fromJson({{"id", 7}, {"name", "Lakeside Golf Club"}});
    root.holder<app::EntityManagement>()->editBusinessModel(std::make_shared<const app::Business>(*business), false);
    root.resize(480, 900);
    root.show();
    auto session = app::GamingSessionModel::fromJson(
        {{"id", 42}, {"user_name", "Grace \xF0\x9F\x8F\x8C Namutebi"}, {"is_green_fees_paid", true}, {"total_amount", 50000}});
    QVERIFY(session);
    auto page = new app::GamingSessionDetailsPage(42, std::make_shared<const app::GamingSessionModel>(*session));
    app::NavigationService::push(root.pageStack()->at(0), page);
    QVERIFY(waitUntil([&] { return page->isVisible(); }));
    auto print = page->findChild<QPushButton*>("printQrButton");
    QVERIFY(print);
    print->click();
    print->click();  // while the first job runs
    QVERIFY(waitUntil([&] { return printer.jobs.size() == 1; }));
    QVERIFY(waitUntil([&] { return print->isEnabled(); }));
    QTest::qWait(1500);
    QCOMPARE(printer.jobs.size(), 1);
    const QByteArray ticket = printer.jobs[0];
    QVERIFY(ticket.contains(R"({"type":"session","id":"42"})"));
    QVERIFY(ticket.contains("Player: Grace ? Namutebi"));
    QVERIFY(!ticket.contains("\xF0\x9F"));
    QVERIFY(toasts.has(app::ToastKind::Success, "Session QR printed successfully"));
    QVERIFY(!toasts.has("Failed to print QR code"));

    // The list's row prints the same way, once per press.
    auto row = new app::SingleGamingSessionWidget(std::make_shared<const app::GamingSessionModel>(*session), true);
    row->setParent(page);
    row->findChild<QPushButton*>("printQrButton")->click();
    row->findChild<QPushButton*>("printQrButton")->click();
    QVERIFY(waitUntil([&] { return printer.jobs.size() == 2; }));
    QVERIFY(waitUntil([&] { return !row->printing(); }));
    QTest::qWait(1000);
    QCOMPARE(printer.jobs.size(), 2);
    app::UsbPrintService::setMessenger(nullptr);
    app::PrefsService::close();
}

TAVU_TEST_MAIN(TestGamingSessionPrinting)
}  // namespace test_gaming_session_printing

#include "test_gaming_session_printing.moc"
