// Timing of the stock-transfer screens. Not a test; run it by hand:
// bench_stock_transfers (cmake --build build --target bench_stock_transfers)
//
//   picker   the batch picker opened over 500 batches: built, shown and
//            painted, beside 500 rows of text in a bare QListView; median
//            of 7, and the memory the picker adds;
//   paging   400 transfers in 25 pages of 16 from the fake back end, each
//            answered after 200 ms, loaded by scrolling to the end: the time
//            from each page's answer to its cards drawn.
// Beside the 16.7 ms of a frame; the listing grid's page comes from
// bench_listing_grid on the same machine.

#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/api_list_states.h"
#include "pagination/api_pagination_cubit.h"
#include "pagination/ui/paginate_laravel.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/support/prefs_service.h"
#include "stock_transfer/models/stock_transfer.h"
#include "stock_transfer/ui/select_products_for_transfer_view.h"
#include "stock_transfer/ui/stock_transfers_list_view.h"
#include "support/bench_figures.h"
#include "support/fake_backend.h"
#include "support/fake_channels.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/temp_environment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardItemModel>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench_stock_transfers {

using Json = nlohmann::ordered_json;
// The total is derived from the page count and size, 25 x 16 = 400, so the last page is full and
// the paging loop can expect exactly 16 more transfers from each page.
constexpr int kBatches = 500, kPages = 25, kPerPage = 16, kTransfers = kPages * kPerPage, kLatencyMs = 200;

// Batch 1 becomes LOT-1001 with 1.5 left, expiring 2027-02-15. Quantities run from 0.5 to 39.5 and
// every third batch has no expiry. The month is 1 + i % 9, so it stays a single digit after the
// written "0".
QList<app::AvailableTransferBatch> batches() {
    QList<app::AvailableTransferBatch> out;
    for (int i = 1; i <= kBatches; ++i) {
        const auto b = app::AvailableTransferBatch::fromJson(
            Json{{"id", i}, {"batch_number", "LOT-" + std::to_string(1000 + i)}, {"quantity_remaining", (i % 40) + 0.5},
                 {"expiry_date", i % 3 ? Json("2027-0" + std::to_string(1 + i % 9) + "-15") : Json(nullptr)}});
        // A record that fromJson turns down is left out, which makes the list shorter; main
        // compares its size with kBatches for that reason.
        if (b) out << *b;
    }
    return out;
}

// Built, shown in the window and painted once.
template <typename Make>
double openTime(QWidget& window, Make make) {
    QElapsedTimer t;
    t.start();
    QWidget* w = make(&window);
    w->resize(window.size());
    w->show();
    window.repaint();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    delete w;
    return ms;
}

// Fields vary with the id so that the cards differ: transfer 12 is ST-10012, approved, for
// recipient 9, with 1 product and null notes, while 13 is pending, for recipient 7, with 2
// products and a note.
Json transfer(int id) {
    return {{"id", id},
            {"reference_number", "ST-" + std::to_string(10000 + id)},
            {"status", id % 3 ? "pending" : "approved"},
            {"recipient_id", id % 2 ? 7 : 9},
            {"sender_name", "Ntinda Branch"},
            {"recipient_name", "Mama Nakato Stores"},
            {"products_count", 1 + id % 6},
            {"notes", id % 4 ? Json("Handle with care") : Json(nullptr)},
            {"created_at", "2026-03-05T09:30:00Z"},
            {"created_by_user", {{"id", 3}, {"name", "Brian"}}}};
}

}  // namespace bench_stock_transfers

int main(int argc, char** argv) {
    using namespace bench_stock_transfers;
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::TempEnvironment env;
    testsupport::FakeBackend backend;
    if (!testsupport::measured(backend.start(), "the fake back end did not start")) return 1;
    // The address is put in the environment before the settings are reloaded; the other way round,
    // the reload could not see it.
    env.set("TAVU_API_BASE_URL", backend.baseUrl().toUtf8());
    app::AppSettings::reload();
    app::PrefsService::init();
    testsupport::FakeConnectivity::instance().set(true, false);

    // Declared after the application object, so it is destroyed before it, as widgets must be.
    app::MyApp root;
    root.holder<app::EntityManagement>()->editBusinessModel(testsupport::business("shops"), false);
    root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member("manager"), false);
    root.resize(900, 1000);
    root.show();

    // ------------------------------------------------------------- picker
    const QList<app::AvailableTransferBatch> list = batches();
    QWidget window;
    window.resize(900, 1000);
    window.show();
    std::vector<double> picker, bare;
    // Read once the batch list exists, so the list's own memory is not charged to the picker.
    const double before = testsupport::processMegabytes("VmRSS:");
    double held = 0;
    // The two widgets take turns within each run, so a change in the machine's load falls on both
    // sets of figures.
    for (int run = 0; run < 7; ++run) {
        picker.push_back(openTime(window, [&](QWidget* parent) {
            return new app::TransferBatchPickerDialog(list, QStringLiteral("Select batches of Water"), {}, parent);
        }));
        bare.push_back(openTime(window, [&](QWidget* parent) {
            auto v = new QListView(parent);
            // The view does not own a model given to setModel(). Parenting the model to the view
            // lets openTime's single delete free view, model and rows.
            auto model = new QStandardItemModel(v);
            for (const auto& b : list)
                model->appendRow(new QStandardItem(b.batchNumber.value_or(QString()) + QStringLiteral("  ") +
                                                  QString::number(b.quantityRemaining.value_or(0))));
            v->setModel(model);
            return v;
        }));
    }
    {
        // The steps of openTime are repeated by hand because the picker must still be alive when
        // memory is read.
        auto kept = new app::TransferBatchPickerDialog(list, QStringLiteral("Select batches of Water"), {}, &window);
        kept->resize(window.size());
        kept->show();
        window.repaint();
        held = testsupport::processMegabytes("VmRSS:") - before;
        delete kept;
    }
    testsupport::measured(list.size() == kBatches, "not every batch was read");
    std::printf("batch picker, %d batches: open to first paint median %.2f ms [min %.2f, max %.2f]\n", kBatches,
                testsupport::percentile(picker, 0.5), testsupport::percentile(picker, 0), testsupport::maximum(picker));
    std::printf("bare QListView, %d rows: median %.2f ms [min %.2f, max %.2f]\n", kBatches, testsupport::percentile(bare, 0.5),
                testsupport::percentile(bare, 0), testsupport::maximum(bare));
    std::printf("picker open: about %.1f MB more resident memory\n", held);

    // ------------------------------------------------------------- paging
    backend.on("POST", "stock_transfers/list", [](const testsupport::RecordedRequest& r) {
        // A page below 1 counts as 1. Page 2 gives ids 17 to 32; a page past 25 gives an empty
        // array, since its first id is already above 400.
        const int page = std::max(1, int(lenient::toInt(lenient::at(r.json, "page"))));
        Json rows = Json::array();
        for (int i = (page - 1) * kPerPage + 1; i <= std::min(kTransfers, page * kPerPage); ++i) rows.push_back(transfer(i));
        auto c = testsupport::CannedResponse::json(
            {{"data", rows}, {"meta", {{"current_page", page}, {"last_page", kPages}, {"per_page", kPerPage}, {"total", kTransfers}}}});
        c.delayMs = kLatencyMs;
        return c;
    });
    auto view = new app::StockTransfersListView;
    app::NavigationService::push(root.pageStack()->at(0), view);
    app::PaginateLaravel* paged = view->list(0);

    QElapsedTimer clock;
    clock.start();
    // Time of the latest list answer not yet drawn, or -1 when there is none. The network handler
    // below sets it and the state handler clears it.
    qint64 answeredAt = -1;
    std::vector<double> loads;
    QObject::connect(app::ApiService::networkAccessManager(), &QNetworkAccessManager::finished, &root, [&](QNetworkReply* reply) {
        // Replies to other requests must not move the stamp.
        if (reply->url().path().endsWith(QLatin1String("stock_transfers/list"))) answeredAt = clock.nsecsElapsed();
    });
    QObject::connect(paged->cubit(), &app::APIPaginationCubit::stateChanged, &root, [&] {
        // State changes with no answer waiting, or while something other than the items is
        // showing, are not page loads.
        if (answeredAt < 0 || paged->showing() != app::PaginateLaravel::Showing::items) return;
        root.repaint();  // the cards on screen, drawn now
        loads.push_back(double(clock.nsecsElapsed() - answeredAt) / 1e6);
        // Cleared so that a further state change for the same answer is not counted as a second
        // load.
        answeredAt = -1;
    });
    // Counts 0 in every state but the loaded one, so the waits below simply go on through the
    // others.
    auto items = [&] {
        const auto* loaded = std::get_if<app::APIPaginationLoaded>(&paged->cubit()->state());
        return loaded ? loaded->data.size() : 0;
    };
    QElapsedTimer total;
    total.start();
    if (!testsupport::measured(testsupport::waitUntil([&] { return items() > 0; }),
                               "the transfers' first page never arrived"))
        return 1;
    for (int page = 2; page <= kPages; ++page) {
        // Scrolled to the end, the next page is asked for by itself.
        const bool arrived = testsupport::waitUntil([&] {
            // Jumped again at each check, because the end moves down as cards are added.
            if (paged->cellView()) paged->cellView()->jumpTo(paged->cellView()->maxScrollExtent());
            return items() >= page * kPerPage;
        }, 10000);
        // Leaves the loop without ending the program, so the pages that did arrive are still
        // reported.
        if (!testsupport::measured(arrived, "a page of transfers never arrived")) break;
        // main never enters exec(), and deleteLater() objects are otherwise left waiting for an
        // event loop; this deletes them after each page.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // With the pages fetched one after another, the delay alone takes 25 x 200 ms = 5.0 s. The
    // answers counted are those that were timed to a drawing.
    std::printf("transfers list: %d transfers in %zu answers, %.1f s in all (%d pages x %d ms is %.1f s)\n", int(items()),
                loads.size(), total.elapsed() / 1000.0, kPages, kLatencyMs, kPages * kLatencyMs / 1000.0);
    testsupport::reportFrameTimes("paging: answer to cards drawn", loads);
    // VmHWM is the peak of the whole process, so the picker runs are included.
    std::printf("peak memory: %.0f MB\n", testsupport::processMegabytes("VmHWM:"));
    app::PrefsService::close();
    return 0;
}
