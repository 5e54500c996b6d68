// Timing of the reminders list. Not a test; run it by hand:
// bench_reminders_list
//
// 1,000 reminders from the fake back end, 15 a page (67 pages) with 200 ms
// latency, loaded automatically as the list is scrolled to its end: for
// each answer, the time from its arrival to its cards drawn (the event-loop
// turn that handles it plus a synchronous repaint), p50/p99/max beside the
// 16.7 ms of a frame.

#include "business/entity_management.h"
#include "my_app.h"
#include "pagination/paginate_laravel.h"
#include "reminders/ui/reminders_view.h"
#include "services_and_utils/navigation_service.h"
#include "services_and_utils/page_stack.h"
#include "support/fake_backend.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/temp_environment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench_reminders_list {

using Json = nlohmann::ordered_json;

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[size_t(std::min<double>(v.size() - 1, p * (v.size() - 1)))];
}

int run() {
    testsupport::TempEnvironment env;
    testsupport::FakeBackend backend;
    if (!backend.start()) return 1;
    env.set("TAVU_API_BASE_URL", backend.baseUrl().toUtf8());
    const QDateTime now = QDateTime::currentDateTime();
    std::vector<Json> all;
    const char* types[] = {"custom", "payment_due", "customer_birthday", "license_renewal", "stock_take"};
    for (int i = 0; i < 1000; ++i)
        all.push_back({{"id", i + 1}, {"business_id", 7}, {"title", "Reminder number " + std::to_string(i + 1)},
                       {"description", i % 3 ? Json("Call the supplier about the next delivery") : Json()},
                       {"type", types[i % 5]}, {"status", i % 4 ? "pending" : "completed"},
                       {"reminder_date_time", now.addSecs(qint64(i - 100) * 3600).toUTC().toString(Qt::ISODateWithMs).toStdString()},
                       {"repeat_period", i % 6 == 0 ? Json("weekly") : Json()}, {"is_auto_generated", i % 5 == 4},
                       {"lead", i % 7 == 0 ? Json{{"id", i}, {"name", "Lead " + std::to_string(i)}, {"phone_number", "+256771234567"}} : Json()}});
    backend.on("POST", "reminders/list", [&all](const testsupport::RecordedRequest& r) {
        const int page = std::stoi(r.json.value("page", "1"));
        const int per = std::stoi(r.json.value("per_page", "15"));
        Json data = Json::array();
        for (int i = (page - 1) * per; i < int(all.size()) && i < page * per; ++i) data.push_back(all[i]);
        auto c = testsupport::CannedResponse::json(
            {{"data", data}, {"meta", {{"current_page", page}, {"last_page", (int(all.size()) + per - 1) / per}}}});
        c.delayMs = 200;
        return c;
    });
    testsupport::FakeConnectivity::instance().set(true, false);
    app::MyApp root;
    root.holder<app::EntityManagement>()->editBusinessModel(testsupport::business("shops", true, {"reminders"}), false);
    root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member("manager"), false);
    root.resize(1000, 900);
    root.show();
    QCoreApplication::processEvents();
    auto view = new app::RemindersView;
    app::NavigationService::push(root.pageStack()->at(0), view);
    view->showTab(QStringLiteral("all"));
    app::PaginateLaravel* list = view->tab(QStringLiteral("all"))->list();
    std::vector<double> samples;
    int pages = 0;
    QElapsedTimer total;
    total.start();
    int lastCount = 0;
    while (pages < 67 && total.elapsed() < 120000) {
        QElapsedTimer t;
        t.start();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const int count = list->cellCount();
        if (count != lastCount) {
            list->repaint();
            samples.push_back(t.nsecsElapsed() / 1e6);
            lastCount = count;
            ++pages;
            for (auto* bar : list->findChildren<QScrollBar*>())
                if (bar->orientation() == Qt::Vertical) bar->setValue(bar->maximum());
        }
    }
    std::printf("reminders list: %d pages, %d cards, %.1f s in all (200 ms a page)\n", pages, lastCount, total.elapsed() / 1000.0);
    std::printf("answer to drawn cards: p50 %.2f ms, p99 %.2f ms, max %.2f ms (frame 16.7 ms)\n", percentile(samples, 0.5),
                percentile(samples, 0.99), samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end()));
    return 0;
}

}  // namespace bench_reminders_list

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench_reminders_list::run();
}
