// What the wait for a mobile-money payment costs. Not a test; run it by hand:
// bench_payment_wait [seconds]   (default 185, the whole wait)
//
// wait   the custom order payment page waiting for a prompt (the pulse
//        running, the status asked every 5 s of the fake back end, which
//        answers "pending"), in an offscreen window of 760 x 1100;
// idle   an empty window of the same size for the same time.
// Each line gives the CPU time as a share of one core and the wake-ups
// (context switches of the process) a second.

#include "order/orders_world.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "custom_orders/models/custom_order_model.h"
#include "custom_orders/custom_order_payment_flow.h"
#include "custom_orders/ui/custom_order_payment_flow_page.h"
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/bench_figures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <sys/resource.h>

#include <cstdio>

namespace bench_payment_wait {

using Json = nlohmann::ordered_json;

struct Usage {
    double cpuSeconds = 0;
    long switches = 0;
    static Usage now() {
        rusage r{};
        getrusage(RUSAGE_SELF, &r);
        Usage u;
        u.cpuSeconds = double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
        u.switches = r.ru_nvcsw + r.ru_nivcsw;
        return u;
    }
};

void report(const char* what, const Usage& a, const Usage& b, double seconds) {
    std::printf("%-5s %.0f s: CPU %.2f %% of one core, %.1f wake-ups a second\n", what, seconds,
                100.0 * (b.cpuSeconds - a.cpuSeconds) / seconds, double(b.switches - a.switches) / seconds);
}

void measure(QWidget* shownWindow, const char* what, int seconds) {
    QTest::qWait(1500);  // settled after opening
    const Usage a = Usage::now();
    QElapsedTimer t;
    t.start();
    QTest::qWait(seconds * 1000);
    const Usage b = Usage::now();
    report(what, a, b, double(t.elapsed()) / 1000.0);
    Q_UNUSED(shownWindow);
}

}  // namespace bench_payment_wait

int main(int argc, char** argv) {
    using namespace bench_payment_wait;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const int seconds = argc > 1 ? std::max(5, atoi(argv[1])) : 185;
    testsupport::OrdersWorld w;
    app::UIServices::setAssetsDir(testsupport::builtAssetsDir());
    w.backend.on("POST", "payment_methods/list",
                 testsupport::CannedResponse::json({{"data", Json::array({{{"id", 2}, {"slug", "mobile_money"}, {"name", "Mobile Money"}}})}}));
    w.backend.on("POST", "custom_order_payments/record", testsupport::CannedResponse::json({{"payment_id", 57}}, 201));
    w.backend.on("GET", "payments/57/status", testsupport::CannedResponse::json({{"status", "pending"}}));
    {
        app::MyApp root;
        auto b = app::Business::fromJson(Json{{"id", 7}, {"name", "Sweet Crumbs Bakery"}});
        root.holder<app::EntityManagement>()->editBusinessModel(std::make_shared<const app::Business>(*b), false);
        root.resize(760, 1100);
        root.show();
        QString why;
        auto order = app::CustomOrderModel::fromJson(Json{{"id", 41}, {"name", "Wedding cake"}, {"status", "ongoing"}}, &why);
        auto page = new app::CustomOrderPaymentFlowPage(*order, {});
        app::NavigationService::push(root.pageStack()->at(0), page);
        page->amountField()->setText("50000");
        page->flow()->proceedToPaymentMethod();
        page->flow()->selectMethod(app::PaymentChoice::mobileMoney);
        page->flow()->handlePaymentMethodSelected();
        page->flow()->initiateMobileMoney("0772123456", "256");
        const bool waiting = testsupport::waitUntil(
            [&] { return page->flow()->step() == app::CustomOrderPaymentStep::waitingForPayment; }, 30000);
        if (!testsupport::measured(waiting, "wait: the page is not waiting for the payment")) return 1;
        measure(&root, "wait", seconds);
        const int checks = int(w.backend.requestsTo("payments/57/status").size());
        std::printf("      status checks asked: %d\n", checks);
        testsupport::measured(checks > 0, "wait: the page never asked for the payment's status");
    }
    {
        QWidget idle;
        idle.resize(760, 1100);
        idle.show();
        measure(&idle, "idle", seconds);
    }
    return 0;
}
