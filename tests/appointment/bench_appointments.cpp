// Timing of the appointments and notifications lists. Not a test; run it by
// hand: bench_appointments (beside bench_listing_grid, on the same machine).
//
// appointments  2,000 appointments from the fake back end: the records read,
//               the time from the answer to the first page drawn, each page
//               drawn while paging down, and reloads (one frame is 16.7 ms).
// notifications 5,000 notifications behind the paged list: a mark, then the
//               time from the reloaded first page's answer to its drawing.
// An argument "appointments" or "notifications" runs only that part.

#include "../auth/auth_world.h"
#include "support/bench_figures.h"
#include "appointment/appointment_service.h"
#include "appointment/ui/appointments_list_view.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "notifications/ui/notifications_view.h"
#include "notifications/ui/single_notification.h"
#include "pagination/ui/paginate_laravel.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/toast_host.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace bench_appointments {

using namespace app;
using testsupport::CannedResponse;
using testsupport::Json;
using testsupport::waitUntil;

double ms(qint64 ns) { return ns / 1e6; }

// This thread's processor time (ms): on a shared machine the wall clock also
// counts the time other programs held the processor.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Starts `t` when an answer from `route` has come in, before the screen's
// own handler runs (the manager's signal is connected first).
QMetaObject::Connection timeAnswers(const char* route, QElapsedTimer& t, int& answers) {
    return QObject::connect(ApiService::networkAccessManager(), &QNetworkAccessManager::finished,
                            [route, &t, &answers](QNetworkReply* reply) {
                                if (!reply->url().path().endsWith(QLatin1String(route))) return;
                                t.restart();
                                ++answers;
                            });
}

Json appointment(int id) {
    return Json{{"id", id}, {"business_id", 7}, {"status", id % 3 ? "pending" : "accepted"},
                {"scheduled_start", QDate::currentDate().toString(Qt::ISODate).toStdString() + "T14:05:00"},
                {"total_price", 150000}, {"total_duration_minutes", 90},
                {"customer", {{"id", id}, {"name", "Customer " + std::to_string(id)}, {"phone_number", "+256700000000"}}},
                {"services", Json::array({{{"id", 31}, {"price", 100000}, {"product", {{"id", 9}, {"name", "Hair braiding"}}}}})},
                {"assigned_staff", {{"id", 61}, {"user", {{"id", 8}, {"name", "Sarah Namuli"}}}}}};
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
    int answers = 0;
    const auto timing = timeAnswers("/appointments", t, answers);
    auto view = new AppointmentsListView;
    NavigationService::push(root.pageStack()->at(0), view);
    testsupport::measured(waitUntil([&] { return answers > 0 && view->state() == AppointmentsListView::State::rows; }, 60000),
                          "appointments: the first page was never shown");
    root.repaint();
    std::printf("appointments: 2,000 in the answer, the answer (read and shown) to the first page drawn: %.1f ms\n",
                ms(t.nsecsElapsed()));
    // A page down at a time, each drawn at once.
    std::vector<double> pages, pagesCpu;
    auto* scroll = view->findChild<QAbstractScrollArea*>("appointmentsScroll");
    QScrollBar* bar = scroll ? scroll->verticalScrollBar() : nullptr;
    for (int i = 0; bar && i < 60 && bar->value() < bar->maximum(); ++i) {
        t.restart();
        const double c0 = cpuMs();
        bar->setValue(bar->value() + scroll->viewport()->height());
        root.repaint();
        pages.push_back(ms(t.nsecsElapsed()));
        pagesCpu.push_back(cpuMs() - c0);
    }
    std::printf("appointments: a page down and drawn, over %d pages: p50 %.2f ms, worst %.2f ms; processor p50 %.2f ms, "
                "worst %.2f ms (frame 16.7 ms)\n",
                int(pages.size()), testsupport::percentile(pages, 0.5), testsupport::percentile(pages, 1.0), testsupport::percentile(pagesCpu, 0.5),
                testsupport::percentile(pagesCpu, 1.0));
    std::vector<double> reloads;
    for (int run = 0; run < 10; ++run) {
        const int before = answers;
        view->_loadAppointments();
        testsupport::measured(
            waitUntil([&] { return answers > before && view->state() == AppointmentsListView::State::rows; }, 60000),
            "appointments: a reload was never shown");
        root.repaint();
        reloads.push_back(ms(t.nsecsElapsed()));
    }
    std::printf("appointments: reload, the answer to the first page drawn: p50 %.1f ms, worst %.1f ms over 10\n",
                testsupport::percentile(reloads, 0.5), testsupport::percentile(reloads, 1.0));
    QObject::disconnect(timing);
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
    QElapsedTimer t;
    int answers = 0;
    const auto timing = timeAnswers("/notifications/list", t, answers);
    auto view = new NotificationsView;
    NavigationService::push(root.pageStack()->at(0), view);
    testsupport::measured(
        waitUntil([&] { return view->list() && view->list()->showing() == PaginateLaravel::Showing::items; }, 30000),
        "notifications: the first page was never shown");
    auto firstPageShown = [&] {
        const auto* loaded = view->list() ? std::get_if<APIPaginationLoaded>(&view->list()->cubit()->state()) : nullptr;
        return loaded && loaded->data.size() == 15 && !view->list()->isBusy() &&
               view->list()->showing() == PaginateLaravel::Showing::items;
    };
    // The processor time from the answer counts this thread only, so a busy
    // machine does not blur the figure; the wall clock is printed beside it.
    double answeredCpu = 0;
    const auto cpuTiming = QObject::connect(ApiService::networkAccessManager(), &QNetworkAccessManager::finished,
                                            [&answeredCpu](QNetworkReply* reply) {
                                                if (reply->url().path().endsWith(QLatin1String("/notifications/list")))
                                                    answeredCpu = cpuMs();
                                            });
    std::vector<double> runs, shownAt, runsCpu, shownAtCpu, inView;
    // TAVU_BENCH_RUNS: fewer runs, as under callgrind (instruction counts
    // stay honest on a busy machine where times do not).
    const int count = qEnvironmentVariableIsSet("TAVU_BENCH_RUNS") ? qEnvironmentVariableIntValue("TAVU_BENCH_RUNS") : 100;
    for (int run = 0; run < count; ++run) {
        // One mark's toast on screen, as after a person's one mark.
        root.toastHost()->closeToasts(ToastKind::Success, QStringLiteral("All notifications marked as read"));
        const int before = answers;
        view->_markAllAsRead();
        testsupport::measured(waitUntil([&] { return answers > before && firstPageShown(); }),
                              "notifications: the first page after a mark was never shown");
        shownAt.push_back(ms(t.nsecsElapsed()));
        shownAtCpu.push_back(cpuMs() - answeredCpu);
        root.repaint();
        runs.push_back(ms(t.nsecsElapsed()));
        runsCpu.push_back(cpuMs() - answeredCpu);
        // What that frame showed: the rows inside the list's viewport.
        auto* cells = view->list()->findChild<QAbstractScrollArea*>();
        int seen = 0;
        for (auto* row : view->findChildren<SingleNotification*>())
            if (cells && row->isVisible() && row->parentWidget() == cells->viewport() &&
                cells->viewport()->rect().intersects(row->geometry()))
                ++seen;
        inView.push_back(seen);
        QTest::qWait(20);
    }
    // The list as the last run left it, to look at beside an earlier build.
    root.grab().save(testsupport::screenshotPath(QStringLiteral("bench_notifications")));
    testsupport::reportFrameTimes("notifications: 5,000 behind the list; after a mark, the first page's answer to its drawing", runs);
    testsupport::reportFrameTimes("notifications: the same, this thread's processor time", runsCpu);
    testsupport::reportFrameTimes("notifications: of which the answer to the rows built", shownAt);
    testsupport::reportFrameTimes("notifications: of which the rows built, processor time", shownAtCpu);
    std::printf("notifications: rows drawn in the list's viewport in that frame: fewest %.0f, most %.0f\n",
                testsupport::percentile(inView, 0), testsupport::percentile(inView, 1.0));
    QObject::disconnect(cpuTiming);
    QObject::disconnect(timing);
}

}  // namespace bench_appointments

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // "appointments" or "notifications" runs only that part.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (only.isEmpty() || only == QLatin1String("appointments")) bench_appointments::appointments();
    if (only.isEmpty() || only == QLatin1String("notifications")) bench_appointments::notifications();
    return 0;
}
