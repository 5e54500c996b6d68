// Timing of the reminders list. Not a test; run it by hand:
// bench_reminders_list
//
// 1,000 reminders from the fake back end, 15 a page (67 pages) with 200 ms
// latency, loaded automatically as the list is scrolled to its end: for
// each answer, the time from its arrival to its cards drawn (the event that
// hands the answer to the list, the events it left pending, and a
// synchronous repaint), p50/p99/max beside the 16.7 ms of a frame; then one
// card alone, built and drawn, how many rows the list keeps built and how
// many cards the delivering event builds.

#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/lazy_cell_view.h"
#include "pagination/ui/paginate_laravel.h"
#include "reminders/ui/reminders_view.h"
#include "reminders/ui/single_reminder_card.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "support/bench_figures.h"
#include "support/fake_backend.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/temp_environment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace bench_reminders_list {

using Json = nlohmann::ordered_json;

// Times each outermost event, so the one that delivers an answer is measured
// without the waiting around it.
class TimedApp : public QApplication {
public:
    using QApplication::QApplication;
    // Called after an outermost event has returned, with its duration in nanoseconds. An empty
    // function means no report, which the measuring loop uses to keep its own drawing out of the
    // figures.
    std::function<void(qint64 ns)> afterEvent;
    // Qt sends Polish to a widget once, before it is first shown, so this running total stands for
    // cards built.
    int cardsPolished = 0;
    int polishedAtStart = 0;
    // Every event of the application passes through here, including those sent from inside another
    // handler. Timing the nested ones as well would count the same work twice, so depth_ lets just
    // the outermost be measured.
    bool notify(QObject* receiver, QEvent* event) override {
        // Counted before the depth test, because cards are usually polished while another event is
        // being handled. The exact class name is compared, so a renamed or derived card would no
        // longer count.
        if (event->type() == QEvent::Polish && qstrcmp(receiver->metaObject()->className(), "app::SingleReminderCard") == 0)
            ++cardsPolished;
        if (depth_ > 0) return QApplication::notify(receiver, event);
        ++depth_;
        // The difference between this mark and cardsPolished, taken in afterEvent, is the number
        // of cards polished during this one event.
        polishedAtStart = cardsPolished;
        QElapsedTimer t;
        t.start();
        const bool done = QApplication::notify(receiver, event);
        --depth_;
        if (afterEvent) afterEvent(t.nsecsElapsed());
        return done;
    }

private:
    int depth_ = 0;
};

int run() {
    testsupport::TempEnvironment env;
    testsupport::FakeBackend backend;
    if (!testsupport::measured(backend.start(), "the fake back end did not start")) return 1;
    // Set before the app object is made, so that code reading the variable from then on finds the
    // fake back end.
    env.set("TAVU_API_BASE_URL", backend.baseUrl().toUtf8());
    const QDateTime now = QDateTime::currentDateTime();
    std::vector<Json> all;
    const char* types[] = {"custom", "payment_due", "customer_birthday", "license_renewal", "stock_take"};
    // The remainders mix the cards: reminder 0 is completed and weekly, with a lead and no
    // description, while reminder 1 is pending with a description and no lead. Due times run
    // hourly from 100 hours ago to 899 hours ahead.
    for (int i = 0; i < 1000; ++i)
        all.push_back({{"id", i + 1}, {"business_id", 7}, {"title", "Reminder number " + std::to_string(i + 1)},
                       {"description", i % 3 ? Json("Call the supplier about the next delivery") : Json()},
                       {"type", types[i % 5]}, {"status", i % 4 ? "pending" : "completed"},
                       {"reminder_date_time", now.addSecs(qint64(i - 100) * 3600).toUTC().toString(Qt::ISODateWithMs).toStdString()},
                       {"repeat_period", i % 6 == 0 ? Json("weekly") : Json()}, {"is_auto_generated", i % 5 == 4},
                       {"lead", i % 7 == 0 ? Json{{"id", i}, {"name", "Lead " + std::to_string(i)}, {"phone_number", "+256771234567"}} : Json()}});
    // The status asked for is ignored, so any tab would get the same thousand records. Page
    // numbers come as text; page 67 covers indexes 990 to 999, and last_page is (1000 + 14) / 15 =
    // 67.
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
    std::vector<double> deliveries;
    int pages = 0;
    QElapsedTimer total;
    total.start();
    int lastCount = 0;
    // Sound only because main creates a TimedApp. The variable shares its name with the namespace,
    // but a name before :: is looked up among namespaces and types, so app::Reminder further down
    // still compiles.
    auto* app = static_cast<TimedApp*>(QCoreApplication::instance());
    std::optional<qint64> delivered;  // the event that changed the list
    int polishedAtDelivery = 0;
    std::vector<double> newCards;
    std::vector<double> builtInTurn;
    // Takes the first event after which the row count differs from the last one noted. Later
    // events are ignored until the loop has used the figure and reset it.
    app->afterEvent = [&](qint64 ns) {
        if (!delivered && list->cellCount() != lastCount) delivered = ns, polishedAtDelivery = app->cardsPolished - app->polishedAtStart;
    };
    // The delay alone makes 67 pages last about 13.4 s; the limit of two minutes ends a run in
    // which the pages stop coming.
    while (pages < 67 && total.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (delivered) {
            QElapsedTimer t;
            t.start();
            // Unhooked while the leftovers are handled, so that none of them is taken for the next
            // delivery.
            app->afterEvent = {};
            QCoreApplication::processEvents();  // what the answer left pending
            list->repaint();
            int built = 0;
            // A row without a widget is one the list has not built or no longer keeps.
            for (int r = 0; r < list->cellView()->cellCount(); ++r) built += list->cellView()->cellWidget(r) != nullptr;
            builtInTurn.push_back(built);
            newCards.push_back(polishedAtDelivery);
            // Nanoseconds to milliseconds: a delivery of 4,000,000 ns followed by 6,000,000 ns of
            // leftovers and drawing gives 10 ms.
            samples.push_back((*delivered + t.nsecsElapsed()) / 1e6);
            deliveries.push_back(*delivered / 1e6);
            delivered.reset();
            // The same hook again. It is set before lastCount is updated, which does no harm as no
            // event is processed in between.
            app->afterEvent = [&](qint64 ns) {
                if (!delivered && list->cellCount() != lastCount) delivered = ns, polishedAtDelivery = app->cardsPolished - app->polishedAtStart;
            };
            const int count = list->cellCount();
            lastCount = count;
            ++pages;
            // Going to the end makes the list ask for its next page. It comes after lastCount is
            // noted, so rows added from here on count as the next answer.
            for (auto* bar : list->findChildren<QScrollBar*>())
                if (bar->orientation() == Qt::Vertical) bar->setValue(bar->maximum());
        }
    }
    // The result is not used: the figures below are still printed from the pages that did arrive.
    testsupport::measured(pages >= 67, "not every page of reminders arrived in time");
    std::printf("reminders list: %d pages, %d rows (cards and separators), %.1f s in all (200 ms a page)\n", pages, lastCount, total.elapsed() / 1000.0);
    std::printf("answer to drawn cards: p50 %.2f ms, p99 %.2f ms, max %.2f ms (frame 16.7 ms)\n", testsupport::percentile(samples, 0.5),
                testsupport::percentile(samples, 0.99), testsupport::maximum(samples));
    // One card alone: built, laid out and drawn.
    {
        std::vector<double> one;
        for (int i = 0; i < 60; ++i) {
            QElapsedTimer t;
            t.start();
            // Reading the record is part of the time, as it is when a page arrives.
            auto r = app::Reminder::fromJson(all[size_t(i)]);
            app::SingleReminderCard card(r.value_or(app::Reminder{}), [] {}, [] {});
            // heightForWidth gives -1 for a widget whose height does not depend on its width; the
            // size hint then decides.
            card.resize(960, card.heightForWidth(960) > 0 ? card.heightForWidth(960) : card.sizeHint().height());
            card.ensurePolished();
            // Draws into a pixmap, so the card needs no window of its own.
            card.grab();
            one.push_back(t.nsecsElapsed() / 1e6);
        }
        std::printf("one card built and drawn: p50 %.2f ms\n", testsupport::percentile(one, 0.5));
    }
    std::printf("cells alive after an answer: p50 %.0f of %d rows; viewport %d px\n", testsupport::percentile(builtInTurn, 0.5),
                list->cellView()->cellCount(), list->cellView()->viewport()->height());
    std::printf("cards built in the delivering event: p50 %.0f\n", testsupport::percentile(newCards, 0.5));
    std::printf("of which the delivering event: p50 %.2f ms, p99 %.2f ms\n", testsupport::percentile(deliveries, 0.5),
                testsupport::percentile(deliveries, 0.99));
    return 0;
}

}  // namespace bench_reminders_list

int main(int argc, char** argv) {
    // Qt reads the platform when the application object is constructed, so this has to come first.
    // With offscreen no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench_reminders_list::TimedApp app(argc, argv);
    return bench_reminders_list::run();
}
