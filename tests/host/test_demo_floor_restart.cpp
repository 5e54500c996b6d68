// The shop floor's two tills as two copies of the real program, each a
// process of its own with its own home, on the sample back end run as a
// program of its own: the tills paired through their screens, then killed
// (SIGKILL) and started again while the back end is stopped (SIGSTOP), a
// client's sale while its serving till is stopped, and a client's sale the
// serving till takes while the back end answers. Each reads the back end's
// records afterwards: every sale is one order. And a sale the back end
// refuses, listed on the serving till with the back end's reason.

#include "host/host_window.h"
#include "support/demo_drive.h"
#include "support/sample_client.h"
#include "support/sample_program.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>

#include <signal.h>

namespace test_demo_floor_restart {

using Json = nlohmann::ordered_json;
using namespace testsupport;

// --- In a till's copy ----------------------------------------------------

// This copy's database, in the home it was given.
QString ownDatabase() { return qEnvironmentVariable("XDG_DATA_HOME") + "/tavu/databases/korvo_offline.db"; }

// The selling screen with its listings: those the back end (or the serving
// till) gives, or, when that gets no answer, the saved prices it offers.
bool openTillOnWhatIsSaved(QWidget& window, const QString& picture) {
    QWidget* tile = shownSoon(window, "makeASaleTile");
    if (!tile) return stuck(window, "the Make a Sale tile");
    clickCentre(tile);
    // Offered by the grid, or by the whole screen when its categories too
    // would ask the back end.
    QWidget* offer = nullptr;
    if (!waitUntil([&] { return listingAt(window, kCrisps).isValid() || (offer = shown(window, "useSavedPricesButton")); },
                   150000))
        return stuck(window, "the listings or the saved prices");
    if (!offer) return true;
    QTest::qWait(100);  // a frame for the picture
    window.grab().save(screenshotPath(picture));
    clickCentre(offer);
    return waitUntil([&] { return listingAt(window, kCrisps).isValid(); }) || stuck(window, "the saved listings");
}

// A start while the back end is stopped: the business list of the
// businesses saved on this computer, said so; Sample Shop opened from it.
bool openSavedSampleShop(QWidget& window, const QString& picture) {
    if (!waitUntil([&] { return shown(window, "savedBusinessesNotice") != nullptr; }, 180000))
        return stuck(window, "the saved businesses");
    QWidget* card = nullptr;
    if (!waitUntil([&] {
            for (QWidget* c : window.findChildren<QWidget*>("singleBusiness")) {
                auto label = c->findChild<QLabel*>("businessName");
                if (c->isVisible() && label && label->text() == QLatin1String("Sample Shop")) card = c;
            }
            return card != nullptr;
        }))
        return stuck(window, "Sample Shop among the saved businesses");
    QTest::qWait(500);  // the page drawn whole, for the picture
    window.grab().save(screenshotPath(picture));
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(40, card->height() / 2));
    return waitUntil([&] { return shown(window, "managerView") != nullptr; }) || stuck(window, "the saved home");
}

// Until the orchestrating drive writes `word` (a copy waits there until it is
// killed or told to end).
bool told(const QString& file, const QString& word, int deadlineMs = 600000) {
    return waitUntil([&] { return readShared(file) == word; }, deadlineMs);
}

// --- In the drive ----------------------------------------------------------

// What a till still owes for its sales: unsent rows of its own queue, of the
// shop-floor queue, and payments not yet confirmed (-1 when it cannot tell).
int owedHere(const QString& dbPath) {
    const QString n = readOne(dbPath,
                              "SELECT (SELECT COUNT(*) FROM pending_orders WHERE sync_status IN "
                              "('pending', 'failed', 'syncing', 'sending')) + (SELECT COUNT(*) FROM lan_sync_queue "
                              "WHERE entity_type = 'order' AND sync_status IN ('pending', 'failed', 'syncing', "
                              "'sending')) + (SELECT COUNT(*) FROM unsettled_payments)");
    return n.isEmpty() ? -1 : n.toInt();
}

// One till of the floor: a copy of this test program in its own home, kept
// over its restarts, and the file it says its steps in.
struct FloorTill {
    QTemporaryDir home;
    std::unique_ptr<SecondCopy> copy;
    QString file() const { return home.filePath("steps.txt"); }
    QString db() const { return home.filePath("data/tavu/databases/korvo_offline.db"); }
    bool start(const SampleProgram& sample, const QString& role, const QString& road, const QString& code = {}) {
        QProcessEnvironment e = environmentFor(sample.env);
        for (const char* sub : {"config", "data", "cache"}) QDir().mkpath(home.filePath(sub));
        e.insert("HOME", home.path());
        e.insert("XDG_CONFIG_HOME", home.filePath("config"));
        e.insert("XDG_DATA_HOME", home.filePath("data"));
        e.insert("XDG_CACHE_HOME", home.filePath("cache"));
        e.insert("TAVU_TILL_FILE", file());
        e.insert("TAVU_TILL_ROLE", role);
        e.insert("TAVU_FLOOR_ROAD", road);
        e.insert("TAVU_FLOOR_CODE", code);
        writeShared(file(), "starting");
        copy = std::make_unique<SecondCopy>();
        // Stopped on purpose, a till must not share the test's process group
        // (see startInItsOwnProcessGroup).
        startInItsOwnProcessGroup(copy->process);
        return copy->start("test_demo_floor_restart", "tillCopy", e);
    }
    // The step the till said, once it says it.
    bool says(const QString& step, int deadlineMs = 300000) {
        const bool said = waitUntil([&] { return readShared(file()) == step || !copy || copy->process.state() == QProcess::NotRunning; },
                                    deadlineMs) &&
                          readShared(file()) == step;
        if (!said) qWarning("the till said \"%s\", not \"%s\"", qPrintable(readShared(file())), qPrintable(step));
        return said;
    }
    void tell(const QString& word) { writeShared(file(), word); }
    bool kill() {
        signalProcess(copy->process, SIGKILL);
        return copy->process.waitForFinished(kStateDeadlineMs) && copy->process.exitStatus() == QProcess::CrashExit;
    }
    bool isStopped() const {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(copy->process.processId()));
        if (!stat.open(QIODevice::ReadOnly)) return false;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        return close > 0 && line.size() > close + 2 && line[close + 2] == 'T';
    }
    bool stop() {
        signalProcess(copy->process, SIGSTOP);
        return waitUntil([&] { return isStopped(); });
    }
    void resume() { signalProcess(copy->process, SIGCONT); }
};

// The back end started; the serving till started, serving, its catalogue
// saved; the client till paired with the code it showed, its selling screen
// showing the listings. The serving till's port in *port when asked.
bool pairedFloor(SampleProgram& sample, FloorTill& serving, FloorTill& client, const QString& road, quint16* port = nullptr) {
    if (!sample.start() || !serving.start(sample, "serve", road)) return false;
    QString code;
    if (!waitUntil([&] {
            return (code = readShared(serving.file())).startsWith("code ") || serving.copy->process.state() == QProcess::NotRunning;
        }, 300000) || !code.startsWith("code ")) {
        qWarning("the serving till said \"%s\"", qPrintable(code));
        return false;
    }
    if (port) *port = quint16(code.section(' ', 2, 2).toUInt());
    return client.start(sample, "client", road, code.section(' ', 1)) && client.says("ready");
}

// Both tills told the drive has seen all it looks at; each then ends well.
bool endedWell(FloorTill& serving, FloorTill& client) {
    serving.tell("seen");
    client.tell("seen");
    return serving.copy->endedWell(kProcessDeadlineMs) && client.copy->endedWell(kProcessDeadlineMs);
}

// The reason the sample back end gives for a sale whose first line names a
// listing it no longer has.
const QString kDeletedListingRefusal = QStringLiteral("The selected products.0.business_price_id is invalid.");

// A connection to the serving till's port is taken: its server runs.
bool serves(quint16 port) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return socket.waitForConnected(5000);
}

class TestDemoFloorRestart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Both tills killed and started again while the back end is stopped:
    // each opens the business saved on it (the serving till serving again,
    // as it was set to start), and sells from its saved prices, the
    // client's sale through the serving till. Once the back end goes on,
    // each sale is one order, and nothing is owed on either till.
    void restartsDuringAnOutage() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_floor_restarts");
        SampleProgram sample;
        FloorTill serving, client;
        quint16 port = 0;
        QVERIFY(pairedFloor(sample, serving, client, "restart", &port));
        QVERIFY(sample.stop());
        auto resume = qScopeGuard([&] { sample.signal(SIGCONT); });
        QVERIFY(serving.kill());
        QVERIFY(client.kill());

        QVERIFY(serving.start(sample, "serve again", "restart"));
        QVERIFY(serving.says("serving"));
        QVERIFY(serves(port));
        QVERIFY(client.start(sample, "client again", "restart"));
        serving.tell("go");
        QVERIFY(serving.says("sold"));
        QVERIFY(client.says("sold"));
        // The client's sale waits on the serving till with the serving till's own.
        QVERIFY(waitUntil([&] { return lanOrders(serving.db()) == 1 && ownLanOrders(serving.db()) == 1; }));
        QVERIFY(sample.isStopped());
        sample.signal(SIGCONT);
        resume.dismiss();

        // Up by themselves: nothing is pressed on either till.
        const std::string servingNote = "restarted serving till", clientNote = "restarted client till";
        QVERIFY2(waitUntil([&] { return !sample.ordersNoted(servingNote).isEmpty() && !sample.ordersNoted(clientNote).isEmpty(); },
                           240000),
                 sample.state().dump().substr(0, 2000).c_str());
        QVERIFY2(waitUntil([&] { return owedHere(serving.db()) == 0 && owedHere(client.db()) == 0; }),
                 qPrintable(QStringLiteral("%1 / %2").arg(owedHere(serving.db())).arg(owedHere(client.db()))));
        QCOMPARE(sample.ordersNoted(servingNote).size(), 1);
        QCOMPARE(sample.ordersNoted(clientNote).size(), 1);
        QVERIFY(endedWell(serving, client));
    }

    // The client sells while its serving till is stopped (SIGSTOP): the
    // cashier saves the sale on the client ("Save on this computer"), or the
    // client is killed during "Processing" and started again. The serving
    // till then goes on and takes the sale it was sent; the back end holds
    // one order, and neither till owes anything.
    void clientSaleWhileServingTillStopped_data() {
        QTest::addColumn<bool>("killed");
        QTest::newRow("saved on the client") << false;
        QTest::newRow("the client killed") << true;
    }
    void clientSaleWhileServingTillStopped() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_floor_serving_stopped_*");
        QFETCH(bool, killed);
        const QString road = killed ? "client killed" : "saved here";
        SampleProgram sample;
        FloorTill serving, client;
        QVERIFY(pairedFloor(sample, serving, client, road));
        QVERIFY(serving.stop());
        auto resume = qScopeGuard([&] { serving.resume(); });
        client.tell("go");
        const std::string note = "sold while the serving till stopped";
        if (killed) {
            QVERIFY(client.says("processing"));
            QVERIFY(client.kill());
            QVERIFY(client.start(sample, "client again", road));
            // The start uploads the sale it found, and says it with its order.
            QVERIFY(client.says("said"));
            QCOMPARE(sample.ordersNoted(note).size(), 1);
        } else {
            QVERIFY(client.says("saved"));
        }
        QVERIFY(serving.isStopped());
        serving.resume();
        resume.dismiss();
        // The serving till goes on: the sale it was sent while its client
        // waited is taken and uploaded (one from a client killed meanwhile
        // may be let go), and neither till holds anything of it once either
        // upload is answered.
        serving.tell("shoot");
        QVERIFY(serving.says("shot"));
        QVERIFY2(waitUntil([&] { return owedHere(serving.db()) == 0 && owedHere(client.db()) == 0; }),
                 qPrintable(QStringLiteral("%1 / %2 owed").arg(owedHere(serving.db())).arg(owedHere(client.db()))));
        QVERIFY(killed ? lanOrders(serving.db()) <= 1 : lanOrders(serving.db()) == 1);
        QVERIFY2(sample.ordersNoted(note).size() == 1, sample.state().dump().substr(0, 2000).c_str());
        const Json order = sample.ordersNoted(note).first();
        QCOMPARE(order["order_products"].size(), size_t(1));
        QVERIFY(endedWell(serving, client));
    }

    // The client sells while the back end answers: the serving till takes
    // the sale and uploads it by itself, long before its periodic run (an
    // hour, as configured), with nothing pressed on either till.
    void clientSaleGoesUpSoon() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_floor_upload_soon");
        SampleProgram sample;
        FloorTill serving, client;
        QVERIFY(pairedFloor(sample, serving, client, "soon"));
        client.tell("go");
        QVERIFY(client.says("sold"));
        // The serving till took it (its queue row), and it goes up.
        const std::string note = "sold while all answer";
        QVERIFY(waitUntil([&] { return lanOrders(serving.db()) == 1; }));
        QVERIFY2(waitUntil([&] { return !sample.ordersNoted(note).isEmpty(); }, 90000),
                 qPrintable(QString::number(owedHere(serving.db()))));
        QVERIFY(waitUntil([&] { return owedHere(serving.db()) == 0 && owedHere(client.db()) == 0; }));
        QCOMPARE(sample.ordersNoted(note).size(), 1);
        serving.tell("shoot");
        QVERIFY(serving.says("shot"));
        QVERIFY(endedWell(serving, client));
    }

    // The owner deletes a listing on the back end while both tills have it
    // saved; the back end stops, and the client sells it from what it has.
    // The serving till takes the sale, and once the back end goes on, its
    // upload is refused: its LAN settings list the sale with the back end's
    // reason and count nothing waiting. The back end made no order of it.
    void aRefusedSaleIsListed() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_floor_refused_listed");
        SampleProgram sample;
        FloorTill serving, client;
        QVERIFY(pairedFloor(sample, serving, client, "refused"));
        SampleClient owner(sample.envValue("TAVU_API_BASE_URL"));
        QVERIFY(owner.signIn());
        int code = 0;
        owner.call("POST", "business_prices/delete_this_price", {{"business_price_id", 303}}, &code);  // the crisps
        QCOMPARE(code, 200);
        QVERIFY(sample.stop());
        auto resume = qScopeGuard([&] { sample.signal(SIGCONT); });
        client.tell("go");
        QVERIFY(client.says("sold"));
        QVERIFY(waitUntil([&] { return lanOrders(serving.db()) == 1; }));
        QVERIFY(sample.isStopped());
        sample.signal(SIGCONT);
        resume.dismiss();

        // Refused for good, by itself.
        const auto refusedRows = [&] {
            return readOne(serving.db(), "SELECT count(*) FROM lan_sync_queue WHERE entity_type = 'order' AND "
                                         "sync_status = 'failed' AND sync_attempts >= 3");
        };
        QVERIFY2(waitUntil([&] { return refusedRows() == QLatin1String("1"); }, 180000), qPrintable(refusedRows()));
        serving.tell("shoot");
        QVERIFY(serving.says("shot"));
        QVERIFY(sample.requestsTo("orders/create 422 \"" + kDeletedListingRefusal + "\"") >= 1);
        QVERIFY2(sample.ordersNoted("sold from a deleted listing").isEmpty(), sample.state().dump().substr(0, 2000).c_str());
        // The client's own record of the sale ended with the serving till's answer.
        QVERIFY2(waitUntil([&] { return owedHere(client.db()) == 0; }), qPrintable(QString::number(owedHere(client.db()))));
        QVERIFY(endedWell(serving, client));
    }

    // A till of the drives above, in its own process and home; its role
    // and the drive's road come from the environment.
    void tillCopy() {
        const QString file = qEnvironmentVariable("TAVU_TILL_FILE");
        if (file.isEmpty()) QSKIP("a till of test_demo_floor_*");
        const QString role = qEnvironmentVariable("TAVU_TILL_ROLE");
        const QString road = qEnvironmentVariable("TAVU_FLOOR_ROAD");
        host::HostWindow window(realProject());
        QVERIFY(openProgram(window));
        const QString shot = QStringLiteral("demo_floor_%1_%2_").arg(QString(road).replace(' ', '_'), QString(role).replace(' ', '_'));

        if (role == QLatin1String("serve")) {
            QVERIFY(openBusiness(window, QStringLiteral("Sample Shop"), "managerView"));
            QVERIFY(openLanSettings(window));
            // Started again after a stop, the till serves again by itself.
            const quint16 port = serveOnAFreePort(window, true);
            QVERIFY(port != 0);
            QVERIFY2(waitUntil([&] { return listingsSavedWithBatches(ownDatabase()) == 3; }, 120000),
                     qPrintable(QString::number(listingsSavedWithBatches(ownDatabase()))));
            const QString digits = pairingDigits(window);
            QCOMPARE(digits.size(), 6);
            QTest::qWait(100);
            QVERIFY(window.grab().save(screenshotPath(shot + "serving")));
            writeShared(file, QStringLiteral("code %1 %2").arg(digits).arg(port));
            // Told to, its settings opened again count nothing waiting; as
            // it answers, it has run since it was stopped and went on.
            QVERIFY(waitUntil([&] { return readShared(file) == QLatin1String("shoot") || readShared(file) == QLatin1String("seen"); },
                              600000));
            if (readShared(file) == QLatin1String("shoot")) {
                QVERIFY(leavePage(window, "lanSettingsView"));
                tapInView(shown(window, "openLanSettingsButton"));
                QVERIFY(waitUntil([&] { return pendingItems(window) == QLatin1String("0"); }, 120000));
                if (road == QLatin1String("refused")) {
                    // The one refused sale, named by its number, with the back end's reason.
                    QString listed;
                    QVERIFY2(waitUntil([&] {
                        QStringList lines;  // the page left before may not be gone yet
                        for (QLabel* l : window.findChildren<QLabel*>("refusedItem"))
                            if (l->isVisible()) lines << l->text();
                        listed = lines.size() == 1 ? lines.first() : lines.join(" / ");
                        return lines.size() == 1;
                    }),
                             qPrintable(QStringLiteral("listed: %1; queue: %2")
                                            .arg(listed)
                                            .arg(readOne(ownDatabase(), "SELECT group_concat(business_id || ' ' || sync_status || ' ' || "
                                                                        "sync_attempts || ' ' || error_message, ' | ') FROM lan_sync_queue"))));
                    QVERIFY2(listed.startsWith(QStringLiteral("Order ")) &&
                                 listed.endsWith(QStringLiteral(": Failed after 3 attempts: ") + kDeletedListingRefusal),
                             qPrintable(listed));
                    QCOMPARE(pendingItems(window), QStringLiteral("0"));
                }
                bringIntoView(shown(window, "syncCard"));
                QTest::qWait(100);
                QVERIFY(window.grab().save(screenshotPath(shot + (road == QLatin1String("refused") ? "refused_listed" : "nothing_waits"))));
                writeShared(file, "shot");
            }
            QVERIFY(told(file, "seen"));
            return;
        }
        if (role == QLatin1String("serve again")) {
            QVERIFY(openSavedSampleShop(window, shot + "saved_businesses"));
            writeShared(file, "serving");
            QVERIFY(told(file, "go"));
            QVERIFY(openTillOnWhatIsSaved(window, shot + "saved_prices_offer"));
            QVERIFY(submitSale(window, "cash", {.note = QStringLiteral("restarted serving till")}));
            QVERIFY(skipReceiptToTill(window));
            QVERIFY(waitUntil([&] { return ownLanOrders(ownDatabase()) == 1; }));
            QVERIFY(window.grab().save(screenshotPath(shot + "sold")));
            writeShared(file, "sold");
            QVERIFY(told(file, "seen"));
            return;
        }
        if (role == QLatin1String("client")) {
            const QStringList code = qEnvironmentVariable("TAVU_FLOOR_CODE").split(' ');
            QCOMPARE(code.size(), 2);
            QVERIFY(openBusiness(window, QStringLiteral("Sample Shop"), "managerView"));
            QVERIFY(openLanSettings(window));
            QVERIFY(pairByTypedAddress(window, code[1], code[0]));
            QVERIFY(reopenBusiness(window, QStringLiteral("Sample Shop")));
            // The catalogue kept here through the serving till, for a start without the back end.
            QVERIFY2(waitUntil([&] { return listingsSavedWithBatches(ownDatabase()) == 3; }, 120000),
                     qPrintable(QString::number(listingsSavedWithBatches(ownDatabase()))));
            QVERIFY(openSaleScreen(window));
            QVERIFY(waitUntil([&] { return listingAt(window, kCrisps).isValid(); }, 60000) || stuck(window, "the listings"));
            writeShared(file, "ready");
            QVERIFY(told(file, "go"));
            if (road == QLatin1String("saved here")) {
                QVERIFY(submitSale(window, "cash", {.note = QStringLiteral("sold while the serving till stopped")}));
                QWidget* save = nullptr;
                QVERIFY(waitUntil([&] { return (save = shown(window, "saveHereButton")) != nullptr; }, 120000) ||
                        stuck(window, "the offer to save here"));
                QTest::qWait(100);
                QVERIFY(window.grab().save(screenshotPath(shot + "save_here_offer")));
                tapInView(save);
                QVERIFY(waitUntil([&] { return shown(window, "FinishOrderView") == nullptr; }) || stuck(window, "saved"));
                writeShared(file, "saved");
            } else if (road == QLatin1String("client killed")) {
                QVERIFY(submitSale(window, "cash", {.note = QStringLiteral("sold while the serving till stopped")}));
                QVERIFY(waitUntil([&] { return labelShown(window, QStringLiteral("Processing")); }) || stuck(window, "processing"));
                writeShared(file, "processing");
            } else if (road == QLatin1String("refused")) {
                QVERIFY(submitSale(window, "cash", {.note = QStringLiteral("sold from a deleted listing")}));
                QVERIFY(skipReceiptToTill(window));
                writeShared(file, "sold");
            } else if (road == QLatin1String("soon")) {
                QVERIFY(submitSale(window, "cash", {.note = QStringLiteral("sold while all answer")}));
                QVERIFY(skipReceiptToTill(window));
                writeShared(file, "sold");
            }
            QVERIFY(told(file, "seen"));
            return;
        }
        if (role == QLatin1String("client again")) {
            if (road == QLatin1String("restart")) {
                QVERIFY(openSavedSampleShop(window, shot + "saved_businesses"));
                QVERIFY(openTillOnWhatIsSaved(window, shot + "saved_prices_offer"));
                QVERIFY(submitSale(window, "cash", {.note = QStringLiteral("restarted client till")}));
                QVERIFY(skipReceiptToTill(window));
                QVERIFY(window.grab().save(screenshotPath(shot + "sold")));
                writeShared(file, "sold");
            } else {
                // The sale the kill cut off, once its upload is answered.
                const QString said = saleSaid(window, 120000);
                QVERIFY2(said.contains(QStringLiteral("order SS-")), qPrintable(said));
                QVERIFY(window.grab().save(screenshotPath(shot + "sale_said")));
                writeShared(file, "said");
            }
            QVERIFY(told(file, "seen"));
            return;
        }
        QFAIL(qPrintable("no such till: " + role));
    }
};

TAVU_TEST_MAIN(TestDemoFloorRestart)
}  // namespace test_demo_floor_restart

#include "test_demo_floor_restart.moc"
