// Timing of the appointments and notifications lists. Not a test; run it by
// hand: bench_appointments (beside bench_listing_grid, on the same machine).
//
// appointments  2,000 appointments from the fake back end: the answer read
//               into records, then the list page drawn (one frame is 16.7 ms).
// notifications 5,000 notifications behind the paged list: a mark, then the
//               time from the reloaded first page's answer to its drawing.

#include "../auth/auth_world.h"
#include "appointment/appointment_service.h"
#include "appointment/ui/appointments_list_view.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "my_app.h"
#include "notifications/ui/notifications_view.h"
#include "notifications/ui/single_notification.h"
#include "pagination/paginate_laravel.h"
#include "services_and_utils/navigation_service.h"
#include "services_and_utils/page_stack.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace bench_appointments {

using namespace app;
using testsupport::CannedResponse;
using testsupport::Json;
using testsupport::waitUntil;

double ms(qint64 ns) { return ns / 1e6; }

Json appointment(int id) {
    return Json{{"id", id}, {"business_id", 7}, {"status", id % 3 ? "pending" : "accepted"},
                {"scheduled_start", QDate::currentDate().toString(Qt::ISODate).toStdString() + "T14:05:00"},
                {"total_price", 150000}, {"total_duration_minutes", 90},
                {"customer", {{"id", id}, {"name", "Customer " + std::to_string(id)}, {"phone_number", "+256700000000"}}},
                {"services", Json::array({{{"id", 31}, {"price", 100000}, {"product", {{"id", 9}, {"name", "Hair braiding"}}}}})}};
}

void appointments() {
    testsupport::AuthWorld world;
    Json list = Json::array();
    for (int i = 1; i <= 2000; ++i) list.push_back(appointment(i));
    world.backend.on("GET", "appointments", CannedResponse::json({{"data", list}}));
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 10; ++i) AppointmentService::readList(200, list);
    std::printf("appointments: reading 2,000 records: %.1f ms (mean of 10)\n", ms(t.nsecsElapsed()) / 10);
    MyApp root;
    auto b = Business::fromJson(Json{{"id", 7}, {"name", "Sample Salon"}, {"is_service", true}});
    root.holder<EntityManagement>()->editBusinessModel(std::make_shared<const Business>(*b), false);
    root.resize(900, 1200);
    root.show();
    auto view = new AppointmentsListView;
    NavigationService::push(root.pageStack()->at(0), view);
    waitUntil([&] { return view->state() == AppointmentsListView::State::rows; }, 30000);
    t.restart();
    root.repaint();
    std::printf("appointments: drawing the page of 2,000: %.1f ms (frame 16.7 ms)\n", ms(t.nsecsElapsed()));
    t.restart();
    view->_loadAppointments();
    waitUntil([&] { return view->state() == AppointmentsListView::State::rows; }, 30000);
    root.repaint();
    std::printf("appointments: reload, answer and drawing: %.1f ms\n", ms(t.nsecsElapsed()));
}

void notifications() {
    testsupport::AuthWorld world;
    world.signInEverywhere("uid-42", 42);
    world.backend.on("POST", "notifications/list", [](const testsupport::RecordedRequest& r) {
        const int page = std::stoi(r.json.value("page", std::string("1")));
        Json data = Json::array();
        for (int i = (page - 1) * 15; i < page * 15; ++i)
            data.push_back({{"id", i}, {"is_read", i % 2 == 0}, {"title", "Notification " + std::to_string(i)},
                            {"message", "A message long enough to wrap over two lines in the row of the list."},
                            {"created_at", "2026-01-05T10:00:00Z"}});
        return CannedResponse::json({{"data", data}, {"meta", {{"total", 5000}, {"last_page", 334}}}});
    });
    world.backend.on("POST", "notifications/mark_all_as_read", CannedResponse::json({{"message", "Done"}}));
    MyApp root;
    root.resize(900, 1200);
    root.show();
    auto view = new NotificationsView;
    NavigationService::push(root.pageStack()->at(0), view);
    waitUntil([&] { return view->list() && view->list()->showing() == PaginateLaravel::Showing::items; }, 30000);
    QElapsedTimer t;
    double worst = 0, total = 0;
    for (int run = 0; run < 20; ++run) {
        const int before = int(world.backend.requestsTo("notifications/list").size());
        view->_markAllAsRead();
        waitUntil([&] { return int(world.backend.requestsTo("notifications/list").size()) > before; }, 10000);
        t.restart();
        waitUntil([&] {
            const auto* loaded = view->list() ? std::get_if<APIPaginationLoaded>(&view->list()->cubit()->state()) : nullptr;
            return loaded && loaded->data.size() == 15 && !view->list()->isBusy();
        }, 10000);
        root.repaint();
        const double took = ms(t.nsecsElapsed());
        worst = std::max(worst, took);
        total += took;
    }
    std::printf("notifications: 5,000 behind the list; after a mark, the first page's answer to its drawing: "
                "mean %.1f ms, worst %.1f ms over 20 (frame 16.7 ms)\n", total / 20, worst);
}

}  // namespace bench_appointments

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    bench_appointments::appointments();
    bench_appointments::notifications();
    return 0;
}
