// Figures of the card form and the payment list, run by hand:
//   cmake --build build --target bench_card_payments && QT_QPA_PLATFORM=offscreen build/tests/bench_card_payments
// 1. Each keystroke in the card form (format, validate, repaint): p99.
// 2. Scrolling 1,000 payments loaded page by page from a fake answering in
//    100 ms, frames over 16.7 ms counted, beside the same rows in a plain
//    QListView.

#include "payments/payments_world.h"

#include "bank_cards/widgets/card_input_form.h"
#include "pagination/ui/api_list_states.h"
#include "pagination/ui/paginate_laravel.h"
#include "payments/ui/shared/single_payment_history_item.h"
#include "payments/ui/shared/single_payment_history_view.h"
#include "support/bench_figures.h"
#include "support/fake_channels.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>

#include <algorithm>
#include <cstdio>

using Json = nlohmann::ordered_json;

namespace {

// All four values are in milliseconds.
struct Figures {
    double min = 0, median = 0, p99 = 0, max = 0;
};

Figures figures(const std::vector<double>& ms) {
    using testsupport::percentile;
    // The second argument is a fraction from 0 to 1, so 0 gives the minimum and 1 the maximum.
    return {percentile(ms, 0), percentile(ms, 0.5), percentile(ms, 0.99), percentile(ms, 1)};
}

void keystrokes() {
    std::vector<double> ms;
    // Each round types 16 + 4 + 3 = 23 characters into a new, empty form, which makes 460 samples
    // over 20 rounds.
    for (int round = 0; round < 20; ++round) {
        app::CardInputForm form([](const app::CardInputData&) {});
        form.resize(420, 600);
        form.show();
        // Handles the events of the first show before timing starts, so they don't count towards
        // the first key.
        QCoreApplication::processEvents();
        auto type = [&](QLineEdit* field, const QString& text) {
            for (QChar c : text) {
                QElapsedTimer t;
                t.start();
                QTest::keyClick(field, c.toLatin1());
                // repaint() paints at once, where update() would leave the painting for later and
                // outside the timer.
                form.repaint();
                ms.push_back(t.nsecsElapsed() / 1e6);
            }
        };
        type(form.numberField(), "4111111111111111");
        type(form.expiryField(), "1230");
        type(form.cvvField(), "123");
    }
    const Figures f = figures(ms);
    std::printf("card form keystroke (%zu): min %.3f ms, median %.3f ms, p99 %.3f ms, max %.3f ms\n", ms.size(), f.min,
                f.median, f.p99, f.max);
}

// Scrolls `bar` to its end in steps, one frame a step; counts slow frames.
std::pair<int, Figures> scrollFrames(QWidget* window, QScrollBar* bar, std::function<bool()> more) {
    std::vector<double> ms;
    int slow = 0;
    // The cap ends the loop even if the end of the bar is never reached: 4000 steps of 40 cover at
    // most 160,000 units.
    for (int step = 0; step < 4000; ++step) {
        QElapsedTimer t;
        t.start();
        bar->setValue(bar->value() + 40);
        window->repaint();
        QCoreApplication::processEvents();
        // Taken before more() is called, so waiting for the next page doesn't count as frame time.
        const double frame = t.nsecsElapsed() / 1e6;
        ms.push_back(frame);
        // 16.7 ms is the time of one frame at 60 frames a second.
        if (frame > 16.7) ++slow;
        // The maximum is read anew at each step because it grows as pages are added.
        if (bar->value() >= bar->maximum()) {
            // An empty function or a false answer ends the scroll; true means rows were added and
            // the loop goes on.
            if (!more || !more()) break;
        }
    }
    return {slow, figures(ms)};
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    keystrokes();

    testsupport::PaymentsWorld w;
    w.backend.on("POST", "payments/list", [](const testsupport::RecordedRequest& r) {
        // The page number arrives as text, so it is read as a string and then converted.
        const int page = QString::fromStdString(r.json.value("page", "1")).toInt();
        Json data = Json::array();
        // Page 1 holds ids 0 to 9 and page 100 ids 990 to 999; beyond that the loop doesn't run
        // and the page is empty.
        for (int i = (page - 1) * 10; i < std::min(1000, page * 10); ++i)
            data.push_back({{"id", i}, {"amount", 1000 + i}, {"status", i % 3 ? "successful" : "pending"},
                            {"reason", "Sale " + std::to_string(i)}, {"payer_name", "Grace"},
                            {"created_at", "2026-01-05T10:00:00"}, {"is_deposit", i % 2 == 0}});
        auto answer = testsupport::CannedResponse::json({{"data", data}, {"meta", {{"current_page", page}, {"last_page", 100}, {"total", 1000}}}});
        answer.delayMs = 100;
        return answer;
    });
    QWidget window;
    window.resize(900, 900);
    auto list = new app::SinglePaymentHistoryView(std::nullopt, 7, std::nullopt, nullptr, &window);
    list->resize(900, 900);
    window.show();
    // Without a first page there is no cell view to scroll, so the program stops with an error
    // code.
    if (!testsupport::measured(testsupport::waitUntil([&] { return list->list()->cellCount() > 0; }),
                               "the payment list's first page never arrived"))
        return 1;
    QScrollBar* bar = list->list()->cellView()->mainScrollBar();
    QElapsedTimer total;
    total.start();
    int pages = 1;
    // Called by scrollFrames() at the end of the bar. It clicks "Load More" and blocks until the
    // cell count grows; false means no visible button or no new rows.
    auto more = [&]() -> bool {
        // "Load More" at the end: wait for the next page's rows.
        const int before = list->list()->cellCount();
        QPushButton* button = nullptr;
        // More than one such button may exist among the children, so hidden ones are passed over.
        for (auto* b : list->findChildren<app::APILoadMoreButton*>())
            if (b->isVisible()) button = b->button();
        if (!button) return false;
        button->click();
        if (!testsupport::measured(testsupport::waitUntil([&] { return list->list()->cellCount() > before; }),
                                   "a page of payments never arrived"))
            return false;
        ++pages;
        return true;
    };
    const auto [slow, f] = scrollFrames(&window, bar, more);
    // A failed page or the step cap would leave fewer than 100 pages, and the figures would then
    // describe a shorter list.
    testsupport::measured(pages == 100, "not every page of payments was loaded");
    std::printf("payment list, %d pages loaded: slow frames %d; frame min %.3f ms, median %.3f ms, p99 %.3f ms, max %.3f ms (%.1f s)\n",
                pages, slow, f.min, f.median, f.p99, f.max, total.elapsed() / 1000.0);

    QStringList rows;
    for (int i = 0; i < 1000; ++i) rows << QStringLiteral("Sale %1   UGX %2.00   SUCCESSFUL").arg(i).arg(1000 + i);
    QStringListModel model(rows);
    QListView plain;
    plain.setModel(&model);
    // Makes a step of 40 mean 40 pixels; when scrolling by item it would jump 40 rows.
    plain.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    plain.resize(900, 900);
    plain.show();
    QCoreApplication::processEvents();
    // The model is complete from the start, so no loader is passed and the first arrival at the
    // end stops the run.
    const auto [plainSlow, pf] = scrollFrames(&plain, plain.verticalScrollBar(), {});
    std::printf("plain QListView, 1000 rows: slow frames %d; frame min %.3f ms, median %.3f ms, p99 %.3f ms, max %.3f ms\n",
                plainSlow, pf.min, pf.median, pf.p99, pf.max);
    return 0;
}
