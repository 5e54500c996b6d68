// Figures for receipt printing (run by hand; prints them): building a
// 200-line order receipt, and delivering it through a private cupsd as a raw
// job beside writing the same bytes straight to the printer's socket.

#include "order/private_cupsd.h"

#include "bluetooth/services/receipt_layouts.h"
#include "order/models/order_model.h"
#include "plugins/usb_printing/cups_queues.h"
#include "support/bench_figures.h"
#include "support/fake_channels.h"
#include "support/temp_environment.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

// Prints the build time first, so that this figure appears even where cupsd is missing or does not
// start; both cases then end with exit code 1.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testsupport::TempEnvironment env;
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    // Quantities cycle through 1, 2 and 3, and prices rise from 1500 to 51250, so the lines differ
    // from one another.
    for (int i = 0; i < 200; ++i)
        lines.push_back({{"business_price_id", i + 1}, {"quantity", 1 + i % 3}, {"price", 1500 + 250 * i},
                         {"product", {{"name", "Item number " + std::to_string(i) + " with a long name"}}}});
    const auto order = app::OrderModel::fromJson({{"id", 1}, {"status", "pending"}, {"order_products", lines}});
    const app::ReceiptLayouts::Context context{nullptr, "example.com", QDateTime::currentDateTime()};

    QElapsedTimer t;
    constexpr int kBuilds = 200;
    t.start();
    QByteArray bytes;
    for (int i = 0; i < kBuilds; ++i) bytes = app::ReceiptLayouts::orderReceipt(*order, context);
    // Nanoseconds become milliseconds and are shared among the builds: 400 ms in total would give
    // 2 ms each. The last receipt built is also the job delivered below.
    const double buildMs = t.nsecsElapsed() / 1e6 / kBuilds;
    testsupport::measured(!bytes.isEmpty(), "the receipt was not built");
    std::printf("200-line receipt: %lld bytes, built in %.3f ms\n", (long long)bytes.size(), buildMs);

    if (!testsupport::PrivateCupsd::available()) {
        testsupport::measured(false, "cupsd not installed: delivery not measured");
        return 1;
    }
    // Declared before the scheduler and therefore destroyed after it, so the queue's device exists
    // for as long as cupsd runs.
    testsupport::RawPrinterListener printer;
    testsupport::PrivateCupsd cupsd;
    QString error;
    if (!cupsd.start({{"Bench", printer.deviceUri()}}, &error)) {
        std::printf("cupsd: %s\n", qPrintable(error));
        testsupport::measured(false, "the private cupsd did not start");
        return 1;
    }
    const std::vector<uint8_t> raw(bytes.begin(), bytes.end());
    constexpr int kRounds = 10;
    std::vector<double> viaCups, direct;
    for (int i = 0; i < kRounds; ++i) {
        const int before = int(printer.jobs.size());
        t.restart();
        bool ok = false, finished = false;
        // The listener lives in this thread and takes bytes only while its events are processed.
        // Sending from a worker leaves this thread free to do that inside waitUntil.
        std::thread worker([&] {
            std::string why;
            ok = plugins::cups_queues::sendRaw("Bench", raw, std::chrono::seconds(20), &why);
            finished = true;
        });
        // The 30 s limit lies above the 20 s given to sendRaw, so the sender's own time limit runs
        // out first.
        const bool arrived = testsupport::waitUntil([&] { return finished && printer.jobs.size() > before; }, 30000);
        worker.join();
        // Only a job that arrived byte for byte adds a time; a failed round leaves no figure.
        if (testsupport::measured(arrived && ok && printer.jobs.last() == bytes, "a job through cupsd did not arrive intact"))
            viaCups.push_back(t.nsecsElapsed() / 1e6);

        const int seen = int(printer.jobs.size());
        t.restart();
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, printer.port());
        s.waitForConnected(2000);
        s.write(bytes);
        s.flush();
        // The listener records a job when the sender closes its side, so this close is what
        // completes the job. Qt sends bytes still waiting before it closes.
        s.disconnectFromHost();
        if (testsupport::measured(testsupport::waitUntil([&] { return printer.jobs.size() > seen; }),
                                  "a job straight to the socket did not arrive"))
            direct.push_back(t.nsecsElapsed() / 1e6);
    }
    // With medians a single slow round hardly moves the result. What CUPS adds is their
    // difference: 12 ms against 2 ms would print 10 ms.
    const double cupsMs = testsupport::median(viaCups), directMs = testsupport::median(direct);
    std::printf("delivery, median of %d: through cupsd %.1f ms, straight to the socket %.1f ms; CUPS adds %.1f ms\n",
                kRounds, cupsMs, directMs, cupsMs - directMs);
    return 0;
}
