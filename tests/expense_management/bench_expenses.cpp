// Timing of the expense screens. Not a test; run it by hand: bench_expenses
//
// overview  the two charts of an answer with 24 trend points and 50
//           categories, built and drawn, beside the same charts of an empty
//           answer (p50 of 20 rounds);
// list      1,000 expenses, 100 pages of 10 through "Load More" (scrolled
//           to as a person does), from the fake back end answering after
//           200 ms: the time from each answer leaving the back end to its
//           cards drawn, and from the event that delivers it to the cards
//           drawn (p50/p99 beside the 16.7 ms of a frame).

#include "order/orders_world.h"

#include "business/entity_management.h"
#include "expense_management/ui/expense_overview_charts.h"
#include "expense_management/ui/expenses_list_tab.h"
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/support/lenient_json.h"
#include "pagination/ui/lazy_cell_view.h"
#include "pagination/ui/paginate_laravel.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "support/bench_figures.h"
#include "support/sample_records.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace bench_expenses {

using Json = nlohmann::ordered_json;

// Times each outermost event, so the one that delivers an answer is measured
// without the waiting around it.
class TimedApp : public QApplication {
public:
    using QApplication::QApplication;
    std::function<void(qint64 ns)> afterEvent;
    bool notify(QObject* receiver, QEvent* event) override {
        if (depth_ > 0) return QApplication::notify(receiver, event);
        ++depth_;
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

double drawCharts(const app::ExpenseOverviewStats& s) {
    QElapsedTimer t;
    t.start();
    QWidget box;
    auto col = new QVBoxLayout(&box);
    col->addWidget(app::makeExpenseTrendChart(s.monthlyTrend, QStringLiteral("UGX"), &box));
    col->addWidget(app::makeExpenseCategoryRing(s.categories, &box));
    box.resize(720, 560);
    box.grab();
    return t.nsecsElapsed() / 1e6;
}

void overview() {
    app::ExpenseOverviewStats full;
    for (int i = 0; i < 24; ++i) full.monthlyTrend.append({QStringLiteral("M%1").arg(i + 1), 500000.0 + (i * 7919 % 13) * 90000.0});
    for (int i = 0; i < 50; ++i)
        full.categories.append({QStringLiteral("Category %1").arg(i + 1), 1000.0 * (i + 1), 2.0, QStringLiteral("#2196F3")});
    const app::ExpenseOverviewStats empty;
    drawCharts(full);  // fonts and styles loaded once
    std::vector<double> a, b;
    for (int round = 0; round < 20; ++round) {
        a.push_back(drawCharts(full));
        b.push_back(drawCharts(empty));
    }
    std::printf("overview: 24 points + 50 categories %.1f ms (p50), empty answer %.1f ms (p50); goal 100 ms\n",
                testsupport::percentile(a, 0.5), testsupport::percentile(b, 0.5));
}

void list() {
    testsupport::OrdersWorld w;
    QList<Json> all;
    for (int i = 1; i <= 1000; ++i)
        all << Json{{"id", i}, {"name", "Expense " + std::to_string(i)}, {"amount", 1000 + i},
                    {"expense_categories", Json::array({{{"id", 1 + i % 6}, {"name", i % 2 ? "Fuel" : "Office Rent"}}})},
                    {"created_at", "2026-03-10T08:00:00Z"}, {"creator", {{"id", 1}, {"name", "Ann"}}}};
    QElapsedTimer clock;
    clock.start();
    qint64 answerLeaves = 0;
    w.backend.on("POST", "expenses/list", [&](const testsupport::RecordedRequest& r) {
        const int p = std::max<int>(1, int(lenient::intAt(r.json, "page")));
        Json data = Json::array();
        for (int i = (p - 1) * 10; i < std::min<int>(all.size(), p * 10); ++i) data.push_back(all[i]);
        auto answer = testsupport::CannedResponse::json(
            {{"data", data}, {"meta", {{"current_page", p}, {"last_page", 100}, {"total", 1000}}}});
        answer.delayMs = 200;
        answerLeaves = clock.nsecsElapsed() + 200'000'000;
        return answer;
    });
    app::MyApp root;
    root.holder<app::EntityManagement>()->editBusinessModel(testsupport::business("shops"), false);
    root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member("manager"), false);
    root.resize(760, 1100);
    root.show();
    auto tab = new app::ExpensesListTab(nullptr);
    app::NavigationService::push(root.pageStack()->at(0), tab);
    std::vector<double> gaps, turns;
    auto* app = static_cast<TimedApp*>(QCoreApplication::instance());
    std::optional<qint64> delivered;  // the event that put the page's rows in the list
    int want = 10;
    app->afterEvent = [&](qint64 ns) {
        if (!delivered && tab->list()->cellCount() >= want) delivered = ns;
    };
    for (int pageNo = 1; pageNo <= 100; ++pageNo) {
        want = pageNo * 10;
        if (!testsupport::measured(testsupport::waitUntil([&] { return tab->list()->cellCount() >= want; }),
                                   "list: a page of expenses never arrived"))
            break;
        QElapsedTimer t;
        t.start();
        QCoreApplication::processEvents();  // what the answer left pending
        tab->list()->repaint();
        gaps.push_back((clock.nsecsElapsed() - answerLeaves) / 1e6);
        if (delivered) turns.push_back((*delivered + t.nsecsElapsed()) / 1e6);
        delivered.reset();
        if (pageNo == 100) break;
        // As a person does: scroll to the end, where the button is built.
        QAbstractButton* more = nullptr;
        testsupport::waitUntil([&] {
            app::LazyCellView* cells = tab->list()->cellView();
            if (cells && cells->scrollPixels() < cells->maxScrollExtent()) cells->jumpTo(cells->maxScrollExtent());
            for (auto b : tab->findChildren<QAbstractButton*>())
                if (b->text() == QLatin1String("Load More") && b->isVisible()) more = b;
            return more != nullptr;
        }, 5000);
        if (!testsupport::measured(more != nullptr, "list: no \"Load More\" after a page")) break;
        more->click();
    }
    app->afterEvent = {};
    std::printf("list: %zu pages, answer leaving the back end to cards drawn p50 %.1f ms, p99 %.1f ms (includes the loopback)\n",
                gaps.size(), testsupport::percentile(gaps, 0.5), testsupport::percentile(gaps, 0.99));
    std::printf("list: answer's event to cards drawn p50 %.1f ms, p99 %.1f ms, max %.1f ms (a frame is 16.7 ms)\n",
                testsupport::percentile(turns, 0.5), testsupport::percentile(turns, 0.99), testsupport::maximum(turns));
}

}  // namespace bench_expenses

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench_expenses::TimedApp app(argc, argv);
    bench_expenses::overview();
    bench_expenses::list();
    return 0;
}
