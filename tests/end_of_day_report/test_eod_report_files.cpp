// The end-of-day report's files: the printout's bytes against golden files
// through the fake printer, the day's PDF parsed back with poppler (page
// numbers, sections, the file's name, colours read from a render, long
// lists that never run into the footer), and the report screen's bottom
// bar, settings entry and link to the other reports against the fake back
// end. Screenshots of the bar and of pages of a long day.

#include "order/orders_world.h"
#include "reports/pdf_probe.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "dashboard/ui/manager_view.h"
#include "documents/document_files.h"
#include "documents/document_pdf_layout.h"
#include "documents/report_figures.h"
#include "end_of_day_report/eod_report_pdf_service.h"
#include "end_of_day_report/eod_report_print_service.h"
#include "end_of_day_report/eod_report_service.h"
#include "end_of_day_report/ui/eod_report_dashboard_widget.h"
#include "end_of_day_report/ui/eod_report_pages.h"
#include "end_of_day_report/ui/eod_report_settings_view.h"
#include "end_of_day_report/ui/eod_report_view.h"
#include "end_of_day_report/ui/shared/eod_ui_kit.h"
#include "services_and_utils/ui/my_app.h"
#include "order/ui/order_pages.h"
#include "pos_mode/models/pos_operator.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "reports/ui/report_pages.h"
#include "reports/ui/reports_dashboard_view.h"
#include "services_and_utils/support/app_assets.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "widgets/proceed_button.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace test_eod_report_files {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using testsupport::waitUntil;
using namespace app;

// The report is of 5 March; it is printed and exported on 9 March.
const QDateTime kDay(QDate(2025, 3, 5), QTime(0, 0));
// The hour shows in the printout as "Generated: 03:07 PM". The date names files exported from the
// screen, eod_report_20250309.pdf, while reports parsed through dayOf carry kDay and give
// eod_report_20250305.pdf. Keep the two days apart, or a mix-up of report day and clock would pass
// unseen.
const QDateTime kNow(QDate(2025, 3, 9), QTime(15, 7));

// Parses through the service's own reader, so the fixtures take the same path as an answer from
// the back end. A day that can't be read logs the reason and gives an empty report, so the test
// fails at its next check and not here.
EODReportData dayOf(const Json& json) {
    QString why;
    auto d = EODReportService::parseEODReportData(json, kDay, &why);
    if (!d) qWarning().noquote() << "fixture not read:" << why;
    return d.value_or(EODReportData{});
}

// Sets the name and currency and leaves the other members at the struct's defaults. Tests that
// need wallets, payment first or external payment switch them on in their own copy.
EODReportBusiness shopSettings() {
    EODReportBusiness b;
    b.name = QStringLiteral("Mama Nakato Stores");
    b.currency = QStringLiteral("UGX");
    return b;
}

// Every section has something; names that test the cuts and the encoding.
Json fullDay() {
    // Each name has a job. The first is too long for a printout row, the second just fits, the
    // third has a letter outside Latin-1, and the last holds ESC followed by "@", which ESC/POS
    // printers take as a reset command.
    Json products = Json::array();
    const struct {
        const char* name;
        int sold;
        // A cost below zero stands for no cost price: the loop below then leaves the cost_price
        // key out instead of sending a number.
        double revenue, cost;
    } items[] = {{"Fresh Orange Juice 1L", 24, 48000, 1300}, {"Sugar Brown 1 kg", 10, 52000, 4000},
                 {"Ma\u014Bgo juice", 5, 17500, 2600}, {"Milk\x1b@ 500ml", 8, 12000, -1}};
    for (const auto& it : items) {
        Json p{{"name", it.name}, {"quantity_sold", it.sold}, {"total_revenue", it.revenue}};
        if (it.cost >= 0) p["cost_price"] = it.cost;
        products.push_back(p);
    }
    // The figures are chosen for the checks. The revenue ends in .75, so cutting (1,500,000)
    // differs from rounding (1,500,001). Cash 25 and mobile money 15 make the 40 completed orders.
    // Order 1043 has no grand_total and must read as 0, and Idle Ivan has no order_count. Changing
    // a number here changes the golden files and several text checks.
    return {{"summary", {{"completed", 40}, {"total_revenue", 1500000.75}, {"average_order_value", 4787.5},
                         {"new_pending_today_count", 1}, {"new_pending_today_amount", 8500},
                         {"debts_collected_count", 2}, {"debts_collected_amount", 12000},
                         {"debts_lost_count", 1}, {"debts_lost_amount", 3000},
                         {"completed_by_cash_count", 25}, {"completed_by_cash_amount", 118730},
                         {"completed_by_mobile_money_count", 15}, {"completed_by_mobile_money_amount", 72770},
                         {"new_pending_by_cash_count", 1}, {"new_pending_by_cash_amount", 8500},
                         {"debts_collected_by_bank_count", 2}, {"debts_collected_by_bank_amount", 12000}}},
            {"top_products", products},
            {"top_staff", Json::array({{{"user_id", 42}, {"name", "Christopher Mugisha"}, {"total_sales", 191500}, {"order_count", 39},
                                        {"wallet_deposits", 20000}, {"wallet_reductions", 5000}},
                                       {{"name", "Grace Auma"}, {"total_sales", 2500}, {"order_count", 1}},
                                       {{"name", "Idle Ivan"}, {"total_sales", 0}}})},
            {"expenses", {{"total", 25000},
                          {"top_expenses", Json::array({{{"id", 990}, {"name", "Generator fuel for the week"}, {"amount", 15000}, {"category_name", "Fuel"}},
                                                        {{"id", 992}, {"name", "Water bill"}, {"amount", 10000}}})},
                          {"category_breakdown", {{"Fuel", 15000}, {"Utilities and municipal rates", 10000}}}}},
            {"stock_transfers", {{"incoming_count", 0}, {"outgoing_count", 2}, {"incoming_value", 0}, {"outgoing_value", 96000}}},
            {"pending_orders", Json::array({{{"id", 1042}, {"grand_total", 35000}}, {{"id", 1043}}})},
            {"custom_orders", {{"active_count", 2}, {"total_payments_today", 40000}, {"total_expenses_today", 5000},
                               {"recent_activity", Json::array({{{"custom_order_name", "Wedding cake"}, {"type", "payment"}, {"amount", 40000}},
                                                                {{"custom_order_name", "Curtains"}, {"type", "note"}, {"description", "Fabric chosen"}}})}}}};
}

// Puts fixed margins over the parsed ones, so the rounding checks don't depend on how margins are
// worked out from cost and revenue. The two guards keep a fixture that failed to parse from being
// indexed or dereferenced.
EODReportData fullData() {
    EODReportData d = dayOf(fullDay());
    // 35.6 must show as 36% in the product row, which has no decimals.
    if (d.topProducts.size() == 4) d.topProducts[0].marginPercent = 35.6;
    // 32.456 must show as 32.5% in the margin section, which keeps one decimal.
    if (d.marginAnalysis) d.marginAnalysis->marginPercentage = 32.456;
    return d;
}

// A long day: products, staff and expenses by number.
Json longDay(int products, int staff, int expenses, const std::string& longName = {}) {
    // Starts from fullDay and replaces just the three lists, so the summary, transfers, pending
    // orders and custom orders still take their room on the pages. The totals aren't recalculated
    // from the new rows.
    Json day = fullDay();
    day["top_products"] = Json::array();
    for (int i = 1; i <= products; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Product %02d", i);
        // Row 7 gets the long name in front of its number, not instead of it. "Product 07" is then
        // still in the text, and a loop that looks for each number works with or without a long
        // name.
        day["top_products"].push_back({{"name", i == 7 && !longName.empty() ? longName + " " + name : std::string(name)},
                                       {"quantity_sold", i}, {"total_revenue", 1000.0 * i}, {"cost_price", 500}});
    }
    day["top_staff"] = Json::array();
    for (int i = 1; i <= staff; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Clerk %02d", i);
        day["top_staff"].push_back({{"name", name}, {"order_count", i}, {"total_sales", 2000.0 * i}, {"wallet_deposits", 100 * i}});
    }
    day["expenses"]["top_expenses"] = Json::array();
    for (int i = 1; i <= expenses; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Expense %02d", i);
        day["expenses"]["top_expenses"].push_back({{"id", i}, {"name", name}, {"amount", 100 * i}, {"category_name", "Supplies"}});
    }
    return day;
}

// The keys of extra replace whole top-level values and aren't merged into nested ones: a new
// "currency" object must bring its own id, code and symbol. The id 7 is the one the cashier
// operator uses further down. A record that Business::fromJson turns down gives a null pointer.
std::shared_ptr<const Business> shop(const Json& extra = Json::object()) {
    Json j{{"id", 7}, {"name", "Mama Nakato Stores"}, {"currency", {{"id", 1}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}}};
    j["main_business_type"] = {{"id", 1}, {"name", "shops"}, {"slug", "shops"}};
    for (const auto& [k, v] : extra.items()) j[k] = v;
    auto b = Business::fromJson(j);
    return b ? std::make_shared<const Business>(*b) : nullptr;
}

// Words of one page with their boxes, in points.
struct PdfWord {
    // The text is as pdftotext writes it in its HTML output, with entities left undecoded, so an
    // ampersand would read as "&amp;". Search for plain words.
    QString text;
    QRectF box;
};
// Runs pdftotext on a single page, with -f and -l set to the same number and "-" sending the
// result to standard output. Coordinates count from the top left corner, so a box can be laid
// straight over the image from pageImage. If the tool fails or times out the list is empty.
QList<PdfWord> wordsOf(const QString& pdf, int page) {
    QProcess p;
    p.start("pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    p.waitForFinished(testsupport::kProcessDeadlineMs);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<PdfWord> out;
    // Groups 1 to 4 are the left, top, right and bottom edges and group 5 is the word. A phrase
    // comes back as several entries, so callers look for single words such as "End" or "15%".
    static const QRegularExpression word(
        "<word xMin=\"([^\"]+)\" yMin=\"([^\"]+)\" xMax=\"([^\"]+)\" yMax=\"([^\"]+)\">([^<]*)</word>");
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                          QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return out;
}

// One page rendered at 72 dpi: a pixel is a point.
QImage pageImage(const testsupport::PdfProbe& pdf, int page) {
    // The folder goes away with dir when the function returns, so the image is loaded before that.
    // If the render fails the result is a null image, which callers can test with isNull.
    QTemporaryDir dir;
    const QString stem = dir.path() + "/page";
    // With -singlefile the tool writes exactly stem.png. Without it the page number would be added
    // to the name and the load below would find nothing.
    QProcess::execute("pdftoppm", {"-png", "-r", "72", "-singlefile", "-f", QString::number(page), "-l", QString::number(page),
                                   pdf.path(), stem});
    // One fixed format makes two renders comparable with ==, as the footer check does, and drops
    // any alpha channel.
    return QImage(stem + ".png").convertToFormat(QImage::Format_RGB32);
}

// The most saturated pixel inside a box: the colour of text drawn there.
QColor inkIn(const QImage& image, const QRectF& box) {
    // White is also the answer when the box lies wholly outside the image, since then no pixel is
    // ever looked at.
    QColor best(Qt::white);
    int bestSaturation = -1;
    for (int y = int(box.top()); y <= int(box.bottom()); ++y)
        for (int x = int(box.left()); x <= int(box.right()); ++x) {
            if (!image.rect().contains(x, y)) continue;
            const QColor c = image.pixelColor(x, y);
            // Grey, black and white have saturation 0 and so lose to any colour. The second factor
            // prefers the darker of two pixels, which is the core of a stroke and not its blended
            // edge. Saturation 255 at value 200 scores 255 * 155 = 39525, while an edge pixel with
            // 100 at 230 scores 100 * 140 = 14000.
            const int s = c.hsvSaturation() * (255 - c.value() / 2);
            if (s > bestSaturation) bestSaturation = s, best = c;
        }
    return best;
}

// Compares channel by channel, because small text at 72 dpi is blended with its background and
// seldom reaches the exact colour. With the default tolerance 200 against 248 passes and 200
// against 249 doesn't.
bool near(const QColor& a, const QColor& b, int tolerance = 48) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Builds the bytes in memory without saving or opening a file, which is enough for the layout
// tests. The export path is tested on its own through exportToPdf. An empty result means the build
// failed, and the reason is in the log.
std::optional<QByteArray> pdfOf(const EODReportData& d, const EODReportBusiness& b = shopSettings(),
                                const EODReportPreferences& p = {}, const QImage& logo = {}) {
    EODReportPdfService::Input in;
    in.business = b;
    // The input holds a pointer and not a copy, so the report must stay alive until buildPdf has
    // returned.
    in.data = &d;
    in.preferences = p;
    in.logo = logo;
    QString why;
    auto bytes = EODReportPdfService::buildPdf(in, &why);
    if (!bytes) qWarning().noquote() << "PDF not built:" << why;
    return bytes;
}

// The application window with a business and a member signed in, for the tests that press buttons.
// Build it after the OrdersWorld, whose toasts it captures. A null world is accepted and then no
// toasts are recorded.
struct Office {
    MyApp root;
    Office(testsupport::OrdersWorld* w, std::shared_ptr<const BusinessUser> m = testsupport::member("manager"),
           std::shared_ptr<const Business> b = shop(), QSize size = {760, 1100}) {
        // The business and the member go in before the window is shown, so the first pages are
        // already built for this shop and this role.
        root.holder<EntityManagement>()->editBusinessModel(std::move(b), false);
        root.holder<EntityManagement>()->editBusinessUserModel(std::move(m), false);
        if (w) w->captureToasts();
        root.resize(size);
        root.show();
        QCoreApplication::processEvents();
    }
    QWidget* top() { return root.pageStack()->top(); }
    // Pushes from the bottom page of the stack and lets events run once, so the page is in place
    // when it is returned. Data it asks for may still be on its way, which is why callers go on to
    // waitForReport.
    template <typename T>
    T* open(T* page) {
        NavigationService::push(root.pageStack()->at(0), page);
        QCoreApplication::processEvents();
        return page;
    }
};

// Waits for the end of loading and not for success: a failed load ends the wait too. The result of
// the wait isn't passed on, so callers that depend on the report check showing() or the bottom bar
// next.
EODReportView* waitForReport(EODReportView* v) {
    waitUntil([&] { return v->showing() != EODReportView::Showing::loading; });
    return v;
}

// Sends a real mouse press to the middle of the widget, so a disabled button ignores it as it
// would for a user. QVERIFY returns from this helper alone: with a null widget the test is marked
// as failed but the calling function runs on.
void click(QWidget* w) {
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// The services under test are singletons or hold static hooks, so state could leak from one test
// to the next. Each test therefore builds its own OrdersWorld, and init and cleanup set and clear
// the clock, the document hooks and the dialog answers.
class TestEodReportFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test. The asset folders and page registrations are kept for the
    // whole run, unlike the hooks that cleanup takes away.
    void initTestCase() {
        UIServices::setAssetsDir(testsupport::builtAssetsDir());
        setAssetsDir(testsupport::builtAssetsDir());
        registerOrderPages();
        registerReportPages();
        registerEndOfDayReportPages();
    }
    // A fixed clock keeps the printed time and the names of files exported from the screen the
    // same on every run. Without it the golden files would differ by the minute.
    void init() { EODReportService::setClock([] { return kNow; }); }
    // Runs after a failed test too, and after each data row. The folder and opener hooks are
    // lambdas that hold references to locals of the test, so leaving one installed would let a
    // later test call into variables that are gone.
    void cleanup() {
        EODReportService::setClock({});
        DocumentFiles::setFolderLookup({}, {});
        DocumentFiles::setOpener({});
        DialogService::clearAnswers();
    }

    // ---- the printout ----
    void printoutBytes_data() {
        // Each row names its golden file and gives the business switches as JSON holding just what
        // differs from the ordinary shop. "{}" means cash on, wallets off and payment after
        // service.
        QTest::addColumn<QString>("golden");
        QTest::addColumn<bool>("allOff");
        QTest::addColumn<QByteArray>("business");
        QTest::newRow("full day") << "eod_report_full" << false << QByteArray("{}");
        QTest::newRow("all switches off") << "eod_report_all_off" << true << QByteArray("{}");
        QTest::newRow("payment before service") << "eod_report_enforce_payment" << false
                                                << QByteArray(R"({"enforcePaymentBeforeService":true})");
        QTest::newRow("cash off, wallets on") << "eod_report_wallets_no_cash" << false << QByteArray(R"({"cash":false,"wallets":true})");
    }
    void printoutBytes() {
        QFETCH(QString, golden);
        QFETCH(bool, allOff);
        QFETCH(QByteArray, business);
        testsupport::OrdersWorld w;
        // The saved name has to match a listed printer for the bytes to go there. What happens
        // when it doesn't is the subject of printerChoiceAndFailures.
        PrefsService::setString(UsbPrintService::kSelectedPrinterKey, "XP-80C");
        const Json flags = Json::parse(business.toStdString());
        EODReportBusiness b = shopSettings();
        b.enforcePaymentBeforeService = flags.value("enforcePaymentBeforeService", false);
        b.cash = flags.value("cash", true);
        b.entityWallets = flags.value("wallets", false);
        EODReportPreferences p;
        if (allOff)
            p.showSummary = p.showTopProducts = p.showTopStaff = p.showExpenses = p.showStockTransfers = p.showPendingOrders =
                p.showMarginAnalysis = p.showCustomOrders = false;
        p.topProductsCount = 1;  // never applied to the printout
        const EODReportData d = fullData();
        // Three states are needed here: empty means the callback hasn't run yet, and false means
        // that it ran and the print failed. screen and printed are locals, so the test must wait
        // for the callback before it leaves.
        std::optional<bool> printed;
        QObject screen;
        EODReportPrintService::instance().printEODReport(&screen, b, d, p, [&](bool ok) { printed = ok; });
        QVERIFY(waitUntil([&] { return printed.has_value(); }));
        QVERIFY(*printed);  // "ŋ" and the ESC byte never stop the printout
        QCOMPARE(w.printed.size(), 1);
        QCOMPARE(w.toastTexts(ToastKind::Success), QStringList{"Printed successfully"});
        QString why;
        // The golden file holds every byte, control codes included. The text checks after it name
        // the rules one by one, so a golden file that was regenerated with a wrong figure still
        // fails.
        QVERIFY2(testsupport::matchesGolden(golden, w.printed.first(), &why), qPrintable(why));

        // Latin-1 turns each byte into one character, so control codes stay in place and can't
        // spoil the decoding of the text around them.
        const QString text = QString::fromLatin1(w.printed.first());
        QVERIFY(text.contains("END OF DAY REPORT") && text.contains("MAMA NAKATO STORES"));
        QVERIFY(text.contains("Date: 05 Mar 2025") && text.contains("Generated: 03:07 PM"));
        QVERIFY(text.contains("Devid Avererud Adurave") && text.contains("example.com"));
        const bool pay = !b.enforcePaymentBeforeService;
        // The header and footer lines were checked just above, so this row shows that they are
        // printed even with every section off. The other checks need the sections and are skipped.
        if (allOff) {
            for (const char* heading : {"SUMMARY", "PRODUCTS SOLD", "STAFF ACTIVITY", "EXPENSES", "CUSTOM ORDERS", "STOCK TRANSFERS",
                                        "PENDING ORDERS", "MARGIN ANALYSIS"})
                QVERIFY2(!text.contains(heading), heading);
            return;
        }
        // QCOMPARE against pay tests both directions: the four blocks must be there when orders
        // may be paid later and must be gone when payment comes first.
        QCOMPARE(text.contains("NEW UNPAID ORDERS"), pay);
        QCOMPARE(text.contains("DEBTS CLEARED"), pay);
        QCOMPARE(text.contains("*** LOST REVENUE ***"), pay);
        QCOMPARE(text.contains("PENDING ORDERS (2)"), pay);
        if (pay) {
            // The pattern wants "1 order" with no "s" after it, as for the one new unpaid order.
            // The word boundary keeps a number such as 21 from matching. The two cleared debts
            // give the plural.
            QVERIFY(text.contains(QRegularExpression("\\b1 order[^s]")) && text.contains("2 orders"));
            QVERIFY(text.contains("#1042 - 35,000 UGX") && text.contains("#1043 - 0 UGX"));
        }
        // The fixture's 1500000.75 loses its decimals and isn't rounded up.
        QVERIFY(text.contains("1,500,000 UGX"));
        // Every product, whatever the row count; the cuts and the encoding.
        QVERIFY(text.contains("1. Fresh Orange J.. x24") && text.contains("2. Sugar Brown 1 kg x10"));
        // Product names are cut to 16 characters: "Fresh Orange Juice 1L" becomes 14 characters
        // and two dots, while "Sugar Brown 1 kg" is exactly 16 and stays whole. A letter the
        // encoding lacks turns into "?". The ESC byte is dropped and its "@" stays as plain text.
        QVERIFY(text.contains("3. Ma?go juice x5") && text.contains("4. Milk@ 500ml x8"));
        // Holds for the whole output, so a name from the data can't bring a reset command into the
        // byte stream.
        QVERIFY(!text.contains("\x1b@"));
        // The three leading spaces mark the product row. They set this margin apart from the one
        // in the margin section, which is checked next with its decimal.
        QVERIFY(text.contains("   Margin: 36%"));
        QVERIFY(text.contains("Margin: 32.5%"));
        // Staff names have a wider limit than products: "Christopher Mugi.." is 16 characters and
        // two dots, 18 in all. The expense category "Utilities and mu.." below is cut at the same
        // length.
        QVERIFY(text.contains("1. Christopher Mugi..") && text.contains("   1 orders") && text.contains("   39 orders"));
        // Idle Ivan has no orders, and a staff member without any gets no such line.
        QVERIFY(!text.contains("   0 orders"));
        QVERIFY(text.contains("EXPENSES (25,000 UGX)") && text.contains("Utilities and mu.."));
        QVERIFY(text.contains("In: 0 (0 UGX)") && text.contains("Out: 2 (96,000 UGX)"));
        QCOMPARE(text.contains("   Deposits:"), b.entityWallets);
        // The breakdown rows by the business's switches, count 0 included.
        if (!b.cash) {
            // The fixture still holds 25 cash orders, so this shows that the switch of the
            // business decides on the row and not the data.
            QVERIFY(!text.contains("  Cash ("));
            // Searches for the three rows by their exact counts and then compares positions, which
            // fixes their order as well as their presence. Wallet and Bank appear with 0 because
            // their methods are switched on.
            const qsizetype mobile = text.indexOf("  Mobile (15):"), wallet = text.indexOf("  Wallet (0):"), bank = text.indexOf("  Bank (0):");
            QVERIFY(mobile >= 0 && wallet > mobile && bank > wallet);
        } else {
            QVERIFY(text.contains("  Cash (25):") && text.contains("  Bank (0):") && !text.contains("  Wallet ("));
        }
    }

    void printerChoiceAndFailures() {
        const EODReportData d = fullData();
        // Prints once with the ordinary shop and waits for the answer. The short extra wait lets a
        // late toast or a second send arrive before the caller counts them. If the callback never
        // comes, the result is false, the same as a failed print.
        auto printOnce = [&](testsupport::OrdersWorld& w) {
            std::optional<bool> printed;
            QObject screen;
            EODReportPrintService::instance().printEODReport(&screen, shopSettings(), d, {}, [&](bool ok) { printed = ok; });
            waitUntil([&] { return printed.has_value(); });
            QTest::qWait(20);
            Q_UNUSED(w);
            return printed.value_or(false);
        };
        {
            // The saved printer is gone: the first one listed takes the bytes.
            testsupport::OrdersWorld w;
            // This name isn't among the printers listed on the next line, which is what forces the
            // fallback.
            PrefsService::setString(UsbPrintService::kSelectedPrinterKey, "Kitchen-58");
            w.setPrinters({{"Front-80", true}, {"Back-80", true}});
            QVERIFY(printOnce(w));
            QCOMPARE(w.printed.size(), 1);
            QString connected;
            // Reads the printer's name from the recorded calls to the USB plugin. The last connect
            // wins, and a call without a text "name" argument leaves the value as it was, so an
            // unexpected call shows up as a mismatch below.
            for (const auto& c : w.usb.calls())
                if (c.method == "connect")
                    if (auto name = embedding::mapLookup(c.arguments, "name"))
                        if (auto text = name->getIf<std::string>()) connected = QString::fromStdString(*text);
            const bool toFront = connected == "Front-80";
            QVERIFY(toFront);
        }
        {
            // None saved: the message and nothing sent.
            testsupport::OrdersWorld w;
            QVERIFY(!printOnce(w));
            QVERIFY(w.printed.isEmpty());
            QCOMPARE(w.toastTexts(ToastKind::Error), QStringList{"Please select a printer"});
            // Looks at the plugin calls as well as the captured bytes: with no printer chosen the
            // send must not even be tried.
            QCOMPARE(w.usb.callCount("printBytes"), 0);
        }
        {
            // The printer refuses the bytes.
            testsupport::OrdersWorld w;
            PrefsService::setString(UsbPrintService::kSelectedPrinterKey, "XP-80C");
            // Lets the send itself fail. The printer is found this time, so the message is about
            // printing and not about choosing a printer.
            w.sendAnswers = {false};
            QVERIFY(!printOnce(w));
            QCOMPARE(w.toastTexts(ToastKind::Error), QStringList{"Printing failed"});
        }
    }

    // ---- the file ----
    void pdfPageNumbers() {
        testsupport::OrdersWorld w;  // the web host
        // A day with nothing but a summary keeps the other sections short enough for a single
        // page.
        const EODReportData small = dayOf({{"summary", {{"completed", 3}, {"total_revenue", 4500}}}});
        auto one = pdfOf(small);
        QVERIFY(one);
        testsupport::PdfProbe first(*one);
        QCOMPARE(first.pages(), 1);
        QVERIFY(first.text(1).contains("Page 1 of 1"));
        // Text extraction may keep the double space before the bullet or change the spacing, so
        // either form is accepted.
        QVERIFY(first.text(1).contains("Generated by Devid Avererud Adurave  \u2022  example.com") ||
                first.text(1).simplified().contains("Generated by Devid Avererud Adurave \u2022 example.com"));
        QVERIFY(first.info().simplified().contains("Page size: 595 x 842 pts (A4)"));

        // A day long enough for three pages.
        const EODReportData long3 = dayOf(longDay(15, 7, 7));
        // The counts 15, 7 and 7 are picked to fill exactly three pages. A change to row heights,
        // margins or the fixture's other sections can move this, and then the counts need choosing
        // again.
        auto three = pdfOf(long3);
        QVERIFY(three);
        testsupport::PdfProbe pdf(*three);
        QCOMPARE(pdf.pages(), 3);
        for (int p = 1; p <= 3; ++p) {
            const QString page = pdf.text(p);
            QVERIFY2(page.contains(QStringLiteral("Page %1 of 3").arg(p)), qPrintable(page.right(300)));
            // Also looks for the other pages' numbers, which would catch a page whose footer was
            // drawn twice or copied from its neighbour.
            for (int q = 1; q <= 3; ++q)
                if (q != p) QVERIFY(!page.contains(QStringLiteral("Page %1 of 3").arg(q)));
        }
        // The header on the first page only; the date is the report's day.
        QVERIFY(pdf.text(1).contains("End of Day Report") && pdf.text(1).contains("Wednesday, 05 March 2025"));
        QVERIFY(!pdf.text(2).contains("End of Day Report"));
        // chopped(4) takes the file extension off, because render is given the path without it.
        QVERIFY(pdf.render(1, testsupport::screenshotPath("eod_pdf_long_page1").chopped(4)));
        QVERIFY(pdf.render(2, testsupport::screenshotPath("eod_pdf_long_page2").chopped(4)));
        QVERIFY(pdf.render(3, testsupport::screenshotPath("eod_pdf_long_page3").chopped(4)));
    }

    void pdfSectionsInOrder() {
        testsupport::OrdersWorld w;
        const EODReportData d = fullData();
        testsupport::PdfProbe pdf(*pdfOf(d));
        const QString text = pdf.rawText();
        // The shaper joins "ff" into one ligature glyph; poppler reads it back as U+FB00.
        const QStringList order{"Summary", "Products Sold", QStringLiteral("Sta\uFB00 Activity"), "Expenses", "Custom Orders", "Stock Transfers",
                                "Pending Orders (2)", "Margin Analysis"};
        // Each search starts where the last title ended. A title that stands too early in the
        // document is then not found, so this one loop checks both presence and order.
        qsizetype at = 0;
        for (const QString& title : order) {
            const qsizetype found = text.indexOf(title, at);
            QVERIFY2(found >= 0, qPrintable(title));
            at = found + title.size();
        }
        // Joins lines and runs of spaces, so a phrase that wraps in its cell still matches. The
        // list below asks for "Gross Pro" and stops before the "fi", which the font may join into
        // one glyph just as it does with "ff".
        const QString flat = text.simplified();
        for (const char* want : {"1,500,000", "Average Order Value", "New Unpaid Orders", "Debts Cleared", "Lost Revenue",
                                 "Defaulted or cancelled", "Fresh Orange Juice 1L", "36%", "Generator fuel for the week", "(Fuel)",
                                 "Utilities and municipal rates", "Wedding cake", "Fabric chosen", "Incoming (0)", "Outgoing (2)",
                                 "#1042", "35,000 UGX", "32.5% margin", "Gross Pro"})
            QVERIFY2(flat.contains(QLatin1String(want)), want);
        // Staff without wallets: sales carry the currency and no note.
        QVERIFY(!flat.contains("All amounts in"));
        // With wallets on, the staff table has more columns and the currency moves into a note
        // above it. The next lines check that other form.
        QVERIFY(flat.contains("191,500 UGX"));
        EODReportBusiness wallets = shopSettings();
        wallets.entityWallets = true;
        const QString withWallets = testsupport::PdfProbe(*pdfOf(d, wallets)).rawText().simplified();
        QVERIFY(withWallets.contains("All amounts in UGX") && withWallets.contains("Deposits") && withWallets.contains("Reductions"));
        QVERIFY(withWallets.contains("Customer Wallets"));
        // Paying first: none of the owed blocks, no pending orders.
        EODReportBusiness first = shopSettings();
        // The PDF must leave out the same blocks as the printout does with this switch.
        first.enforcePaymentBeforeService = true;
        const QString paid = testsupport::PdfProbe(*pdfOf(d, first)).rawText();
        for (const char* gone : {"New Unpaid Orders", "Debts Cleared", "Lost Revenue", "Pending Orders"})
            QVERIFY2(!paid.contains(QLatin1String(gone)), gone);
        // All switches off: the header alone.
        EODReportPreferences off;
        off.showSummary = off.showTopProducts = off.showTopStaff = off.showExpenses = off.showStockTransfers = off.showPendingOrders =
            off.showMarginAnalysis = off.showCustomOrders = false;
        const QString bare = testsupport::PdfProbe(*pdfOf(d, shopSettings(), off)).rawText();
        QVERIFY(bare.contains("End of Day Report") && !bare.contains("Summary") && !bare.contains("Margin Analysis"));
    }

    void pdfFileNameReplaceAndFallbacks() {
        testsupport::OrdersWorld w;
        QStringList opened;
        // Sends the download folder into the test's own directory. It is asked for at the time of
        // the export, so later lines can change it between two exports.
        DocumentFiles::setFolderLookup([&] { return w.env.root() + "/Downloads"; }, {});
        // Records the link in place of starting a viewer, and answers true as if one had opened.
        DocumentFiles::setOpener([&](const QString& link) {
            opened << link;
            return true;
        });
        const EODReportData d = fullData();
        EODReportPdfService::Input in;
        in.business = shopSettings();
        in.data = &d;
        in.logo = EODReportPdfService::loadLogo();
        // A missing logo wouldn't stop the export but would move the title to the left, so it is
        // ruled out before the position is measured.
        QVERIFY(!in.logo.isNull());
        QString path;
        QVERIFY(EODReportPdfService::instance().exportToPdf(in, &path));
        // The name comes from the report's day, 5 March, though the clock stands at 9 March.
        QCOMPARE(path, w.env.root() + "/Downloads/eod_report_20250305.pdf");
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened.first().startsWith("file://") && opened.first().endsWith("eod_report_20250305.pdf"));
        QVERIFY(testsupport::PdfProbe(path).rawText().contains("MAMA NAKATO STORES"));
        // With the logo the title stands right of it.
        for (const PdfWord& word : wordsOf(path, 1))
            if (word.text == "End") QVERIFY2(std::abs(word.box.left() - 100) < 3, qPrintable(QString::number(word.box.left())));

        // A second export of the day replaces the file; no business: the fallbacks.
        in.business = EODReportBusiness();
        // Without a logo the title moves from x = 100 back to the left edge at x = 45, which the
        // loop below measures.
        in.logo = QImage();
        QVERIFY(EODReportPdfService::instance().exportToPdf(in, &path));
        // Exactly one file is left, so the second export wrote over the first and didn't add a
        // numbered copy.
        QCOMPARE(QDir(w.env.root() + "/Downloads").entryList({"eod_report_*"}), QStringList{"eod_report_20250305.pdf"});
        const QString text = testsupport::PdfProbe(path).rawText();
        QVERIFY(text.contains("BUSINESS") && !text.contains("MAMA NAKATO"));
        QVERIFY(!text.contains("UGX"));  // no business, no currency: no made-up code
        QVERIFY(text.contains("Pending Orders"));  // pay-later counts as allowed
        // The loop below would pass without checking anything if the word were never found, so
        // finding it is checked on its own.
        bool sawTitle = false;
        for (const PdfWord& word : wordsOf(path, 1))
            if (word.text == "End") {
                sawTitle = true;
                QVERIFY2(std::abs(word.box.left() - 45) < 3, qPrintable(QString::number(word.box.left())));
            }
        QVERIFY(sawTitle);

        // Nowhere to save: false, and nothing opened.
        DocumentFiles::setFolderLookup([] { return QStringLiteral("/proc/tavu-no-such/Downloads"); }, [] { return QString(); });
        QVERIFY(!EODReportPdfService::instance().exportToPdf(in, &path));
        // Two links come from the two exports that worked. The third had no folder to write to and
        // must not have opened anything.
        QCOMPARE(opened.size(), 2);
    }

    void pdfMarginColours() {
        testsupport::OrdersWorld w;
        Json day{{"top_products", Json::array()}};
        const char* names[] = {"Thirty", "Fifteen", "Under", "Rounded"};
        for (const char* n : names) day["top_products"].push_back({{"name", n}, {"quantity_sold", 1}, {"total_revenue", 1000}, {"cost_price", 1}});
        EODReportData d = dayOf(day);
        QCOMPARE(d.topProducts.size(), 4);
        // Two values lie just under a limit but round up to it. 14.9 shows as 15% and must be red,
        // and 29.6 shows as 30% and must be orange. This proves that the colour is chosen from the
        // exact margin and not from the shown number.
        const double margins[] = {30, 15, 14.9, 29.6};
        for (int i = 0; i < 4; ++i) d.topProducts[i].marginPercent = margins[i];
        testsupport::PdfProbe pdf(*pdfOf(d));
        const QImage page = pageImage(pdf, 1);
        QVERIFY(!page.isNull());
        const QList<PdfWord> words = wordsOf(pdf.path(), 1);
        // Gives the box of the first word equal to the name, or a null box when there is none. The
        // product names are single words because the list holds words and not phrases.
        auto rowTop = [&](const QString& name) {
            for (const PdfWord& word : words)
                if (word.text == name) return word.box;
            return QRectF();
        };
        // names, margins, want and shown run in parallel: index i is the same product in each.
        const QColor want[] = {EODReportPdfService::_greenColor, EODReportPdfService::_orangeColor, EODReportPdfService::_redColor,
                               EODReportPdfService::_orangeColor};
        const char* shown[] = {"30%", "15%", "15%", "30%"};
        for (int i = 0; i < 4; ++i) {
            const QRectF nameBox = rowTop(names[i]);
            QVERIFY2(!nameBox.isNull(), names[i]);
            // The margin cell of the row: x from 30 + W - 130, 40 wide.
            QRectF chip;
            // "15%" and "30%" each stand in two rows, so the text alone isn't enough. A word
            // counts if its middle lies within 4 points of the middle of the product's name.
            for (const PdfWord& word : words)
                if (word.text == shown[i] && std::abs(word.box.center().y() - nameBox.center().y()) < 4) chip = word.box;
            QVERIFY2(!chip.isNull(), shown[i]);
            // The cell runs from 30 + 535 - 130 = 435 to 435 + 40 = 475, with one point of slack
            // on either side.
            QVERIFY(chip.left() > 30 + 535 - 130 - 1 && chip.right() < 30 + 535 - 90 + 1);
            const QColor ink = inkIn(page, chip);
            QVERIFY2(near(ink, want[i]), qPrintable(QStringLiteral("%1: %2").arg(names[i], ink.name())));
        }
        page.copy(QRect(30, 90, 535, 160)).save(testsupport::screenshotPath("eod_pdf_margins"));
    }

    // Long lists flow over pages; nothing lies in the footer band.
    void pdfLongListsNeverRunIntoTheFooter() {
        testsupport::OrdersWorld w;
        const std::string longName = "Extra long product name that wraps across two lines of its box";
        const EODReportData d = dayOf(longDay(80, 40, 30, longName));
        EODReportBusiness five = shopSettings();
        // Cash, mobile money and bank are there already; wallets and external payment bring the
        // breakdown to its longest form, which is the hardest to fit above the footer.
        five.entityWallets = five.externalPayment = true;  // a five-method breakdown in each group
        auto bytes = pdfOf(d, five);
        QVERIFY(bytes);
        testsupport::PdfProbe pdf(*bytes);
        const int pages = pdf.pages();
        QVERIFY(pages >= 4);
        const QString all = pdf.rawText().simplified();
        // The number is padded to two digits as the fixture does it, so "Product 1" can't pass by
        // matching "Product 10". A row lost at a page break shows up here.
        for (int i = 1; i <= 80; ++i) QVERIFY2(all.contains(QStringLiteral("Product %1").arg(i, 2, 10, QLatin1Char('0'))), qPrintable(QString::number(i)));
        for (int i = 1; i <= 40; ++i) QVERIFY(all.contains(QStringLiteral("Clerk %1").arg(i, 2, 10, QLatin1Char('0'))));
        for (int i = 1; i <= 30; ++i) QVERIFY(all.contains(QStringLiteral("Expense %1").arg(i, 2, 10, QLatin1Char('0'))));
        QVERIFY(all.contains(QString::fromStdString(longName)));
        // One row for each breakdown: completed orders, new unpaid orders and collected debts.
        QCOMPARE(all.count("External Payment"), 3);

        // An empty day with the same business gives a page whose footer is known to have no body
        // text near it. Its footer serves as the model for every page of the long report.
        const EODReportData empty = dayOf(Json::object());
        testsupport::PdfProbe bare(*pdfOf(empty, five));
        const QImage emptyPage = pageImage(bare, 1);
        // In page pixels: the body stops at 30 + 732; the rule is at 30 + 752.
        const QRect gap(0, 30 + 732 + 1, 595, 752 - 732 - 2);
        // Starts two pixels below the rule and ends at x = 405. The page number stands further
        // right and differs from page to page, so it has to stay out of the comparison.
        const QRect footerLeft(0, 30 + 752 + 2, 30 + 535 - 60 - 100, 842 - 30 - 752 - 2);
        for (int p = 1; p <= pages; ++p) {
            const QImage page = pageImage(pdf, p);
            QCOMPARE(page.size(), QSize(595, 842));
            for (int y = gap.top(); y <= gap.bottom(); ++y)
                for (int x = gap.left(); x <= gap.right(); ++x)
                    QVERIFY2(page.pixelColor(x, y) == QColor(Qt::white), qPrintable(QStringLiteral("page %1 at %2,%3").arg(p).arg(x).arg(y)));
            // Body text drawn over the footer would change pixels here even if it lay on top of
            // the footer's own words.
            QCOMPARE(page.copy(footerLeft), emptyPage.copy(footerLeft));
            for (const PdfWord& word : wordsOf(pdf.path(), p)) {
                if (word.box.top() >= 30 + 752) continue;  // the footer's own texts
                // The same limit is checked on the text boxes, with one point allowed for
                // rounding. A failure then names the word that came too low, which the pixel
                // checks can't do.
                QVERIFY2(word.box.bottom() <= 30 + 732 + 1,
                         qPrintable(QStringLiteral("page %1: %2 ends at %3").arg(p).arg(word.text).arg(word.box.bottom())));
            }
        }
        // The shading goes on by row number across the break: one of each
        // two rows shaded on every page of the products.
        QVERIFY(pdf.render(2, testsupport::screenshotPath("eod_pdf_flow_page2").chopped(4)));
    }

    // ---- the screen's actions ----
    void settingsEntryReloadsPreferencesOnly() {
        testsupport::OrdersWorld w;
        w.backend.on("GET", "reports/end_of_day", CannedResponse::json({{"data", fullDay()}}));
        Office o(&w);
        auto v = waitForReport(o.open(new EODReportView));
        QCOMPARE(v->showing(), EODReportView::Showing::report);
        QVERIFY(v->bottomBar()->isVisible());
        QVERIFY(v->shownParts().contains("eodSummaryCard"));
        // One request for the first load. The same count is asked for again at the end, so saving
        // the settings must not fetch the report anew.
        QCOMPARE(w.backend.requestsTo("reports/end_of_day").size(), 1);
        QCOMPARE(v->settingsButton()->toolTip(), QStringLiteral("Settings"));

        // The banner, left without saving: nothing changes.
        click(v->banner());
        QVERIFY(waitUntil([&] { return qobject_cast<EODReportSettingsView*>(o.top()) != nullptr; }));
        // Leaves the settings page by the back route, without the save button, so the preferences
        // of the report must stay as they were.
        NavigationService::pop(o.top());
        QVERIFY(waitUntil([&] { return o.top() == v; }));
        QVERIFY(v->shownParts().contains("eodSummaryCard"));

        // The tune icon, Summary off and saved: the card goes, no request.
        click(v->settingsButton());
        EODReportSettingsView* s = nullptr;
        // The assignment inside the condition keeps the page found by the last poll, so s is set
        // once the wait succeeds.
        QVERIFY(waitUntil([&] { return (s = qobject_cast<EODReportSettingsView*>(o.top())) != nullptr; }));
        click(s->toggle("showSummary"));
        // Waits until the switch has reached the page's working copy. Saving earlier could store
        // the old value.
        QVERIFY(waitUntil([&] { return !s->workingCopy().showSummary; }));
        click(s->saveButton());
        QVERIFY(waitUntil([&] { return o.top() == v; }));
        QVERIFY(waitUntil([&] { return !v->shownParts().contains("eodSummaryCard"); }));
        QVERIFY(!v->preferences().showSummary);
        // The other cards stay: the report already held is laid out again with the new
        // preferences.
        QVERIFY(v->shownParts().contains("eodMarginCard"));
        // Gives a request sent by mistake time to arrive before the count is taken.
        QTest::qWait(100);
        QCOMPARE(w.backend.requestsTo("reports/end_of_day").size(), 1);
        QVERIFY(v->bottomBar()->isVisible());
    }

    void exportAndPrintRunTogetherOncePerPress() {
        testsupport::OrdersWorld w;
        PrefsService::setString(UsbPrintService::kSelectedPrinterKey, "XP-80C");
        w.backend.on("GET", "reports/end_of_day", CannedResponse::json({{"data", fullDay()}}));
        QStringList opened;
        DocumentFiles::setFolderLookup([&] { return w.env.root() + "/Downloads"; }, {});
        DocumentFiles::setOpener([&](const QString& link) {
            opened << link;
            return true;
        });
        Office o(&w);
        auto v = waitForReport(o.open(new EODReportView));
        QVERIFY(v->bottomBar()->isVisible());
        QCOMPARE(EODReportView::buttonText(v->exportButton()), QStringLiteral("Export PDF"));
        QCOMPARE(EODReportView::buttonText(v->printButton()), QStringLiteral("Print USB"));
        QCOMPARE(EODReportView::buttonText(v->otherReportsButton()), QStringLiteral("Tap here to see other reports"));
        QTest::qWait(50);
        QVERIFY(v->bottomBar()->grab().save(testsupport::screenshotPath("eod_bottom_bar")));

        // Print, then export while the print runs; a second press of each.
        v->printButton()->click();
        v->exportButton()->click();
        QVERIFY(v->isPrinting() && v->isExporting());
        QVERIFY(!v->printButton()->isEnabled() && !v->exportButton()->isEnabled());
        QCOMPARE(EODReportView::buttonText(v->exportButton()), QStringLiteral("processing"));
        QCOMPARE(EODReportView::buttonText(v->printButton()), QStringLiteral("processing"));
        QVERIFY(v->exportButton()->findChild<QWidget*>("buttonSpinner")->isVisible());
        QVERIFY(v->printButton()->findChild<QWidget*>("buttonSpinner")->isVisible());
        QVERIFY(v->bottomBar()->grab().save(testsupport::screenshotPath("eod_bottom_bar_busy")));
        // Calls the handlers directly, since the disabled buttons would swallow a second click.
        // The guards inside the handlers are tested this way, and the counts of one print and one
        // opened file below prove that they hold.
        v->_exportPdf();
        v->_printReport();
        QVERIFY(waitUntil([&] { return !v->isPrinting() && !v->isExporting(); }));
        QTest::qWait(100);
        QCOMPARE(w.printed.size(), 1);
        QCOMPARE(opened.size(), 1);
        // The screen opens on the day the clock gives, so this file is named for 9 March.
        QCOMPARE(QDir(w.env.root() + "/Downloads").entryList({"*.pdf"}), QStringList{"eod_report_20250309.pdf"});
        QVERIFY(w.toastTexts(ToastKind::Success).contains("Success"));
        QVERIFY(w.toastTexts(ToastKind::Success).contains("Printed successfully"));
        QCOMPARE(EODReportView::buttonText(v->exportButton()), QStringLiteral("Export PDF"));
        QVERIFY(v->exportButton()->isEnabled() && v->printButton()->isEnabled());

        // A file that cannot be written: the error toast, the bar usable.
        DocumentFiles::setFolderLookup([] { return QStringLiteral("/proc/tavu-no-such/Downloads"); }, [] { return QString(); });
        v->exportButton()->click();
        QVERIFY(waitUntil([&] { return !v->isExporting(); }));
        QVERIFY(w.toastTexts(ToastKind::Error).contains("Error exporting report"));
        QVERIFY(v->exportButton()->isEnabled());

        // Closed while the file is written: it is still written, no toast.
        DocumentFiles::setFolderLookup([&] { return w.env.root() + "/Later"; }, {});
        // The count is taken after the earlier toasts, so any toast from the closed screen would
        // make it differ.
        const int toastsBefore = int(w.toasts.size());
        v->exportButton()->click();
        // Follows the click at once, while the export is still running. v may be gone from here on
        // and isn't touched again.
        NavigationService::pop(v);
        QVERIFY(waitUntil([&] { return QFile::exists(w.env.root() + "/Later/eod_report_20250309.pdf"); }));
        // The file can exist before the export has reported its end, so a little more time is
        // given for a toast that shouldn't come.
        QTest::qWait(100);
        QCOMPARE(int(w.toasts.size()), toastsBefore);
    }

    void reachedFromTheDashboardCardWithTheHubLink() {
        testsupport::OrdersWorld w;
        QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
        PrefsService::setString(UsbPrintService::kSelectedPrinterKey, "XP-80C");
        w.backend.on("GET", "reports/end_of_day/summary", CannedResponse::json({{"cash_revenue", 118730}, {"total_revenue", 191500}}));
        w.backend.on("GET", "reports/end_of_day", CannedResponse::json({{"data", fullDay()}}));
        QStringList opened;
        DocumentFiles::setFolderLookup([&] { return w.env.root() + "/Downloads"; }, {});
        DocumentFiles::setOpener([&](const QString& link) {
            opened << link;
            return true;
        });
        {
            // The inner block ends this window before the second one below is built. Both use the
            // same world and the same holders of business state.
            Office o(&w, testsupport::member("manager"), shop(), {900, 1000});
            o.open(new ManagerView(ManagerMode::shop, true));
            EODReportDashboardWidget* card = nullptr;
            // The card is looked up afresh on each turn, because it may not exist yet when the
            // wait begins.
            QVERIFY(waitUntil([&] {
                card = o.root.findChild<EODReportDashboardWidget*>();
                return card && card->showing() == EODReportDashboardWidget::Showing::content;
            }));
            click(card->findChild<QWidget*>(QStringLiteral("viewFullReport")));
            // The click must have pushed the report by now, as there is no wait before this line.
            // Its data may still be loading, hence the wait two lines further on.
            auto v = qobject_cast<EODReportView*>(o.top());
            QVERIFY(v);
            waitForReport(v);
            click(v->exportButton());
            // Waits for both the opened file and the end of the busy state, so the print that
            // follows starts from an idle bar.
            QVERIFY(waitUntil([&] { return opened.size() == 1 && !v->isExporting(); }));
            click(v->printButton());
            QVERIFY(waitUntil([&] { return w.printed.size() == 1 && !v->isPrinting(); }));
            QTest::qWait(50);
            QVERIFY(o.root.grab().save(testsupport::screenshotPath("eod_report_with_bar")));
            click(v->otherReportsButton());
            QVERIFY(waitUntil([&] { return qobject_cast<ReportsDashboardView*>(o.top()) != nullptr; }));
        }
        // A cashier operator on a manager's desk: refused, no page.
        Office o(&w, testsupport::member("manager"));
        auto v = waitForReport(o.open(new EODReportView));
        PosOperator cashier;
        // Must be the id given by shop(), so the operator belongs to the open business.
        cashier.businessId = 7;
        cashier.operatorName = "Till Joe";
        cashier.roleSlug = "cashier";
        // The operator signs in after the report has loaded. The right to see other reports has to
        // be checked at the press and not just when the screen is built.
        o.root.holder<PosSessionProvider>()->loginWithOperator(cashier);
        const int before = o.root.pageStack()->count();
        click(v->otherReportsButton());
        QTest::qWait(50);
        // An unchanged count and the same top page show that nothing was pushed, not even a page
        // that closed itself again.
        QCOMPARE(o.root.pageStack()->count(), before);
        QCOMPARE(o.top(), static_cast<QWidget*>(v));
        QVERIFY(w.toastTexts(ToastKind::Error).contains("You don't have permission to generate reports"));
    }

    // Not a timed test: the figures are printed for the report.
    void benchmarkBigDayPdf() {
        if (!qEnvironmentVariableIsSet("TAVU_BENCH")) QSKIP("set TAVU_BENCH to measure");
        testsupport::OrdersWorld w;
        const EODReportData d = dayOf(longDay(500, 100, 300));
        // Reads the highest resident memory of the process from procfs, which gives it in kB:
        // "VmHWM: 204800 kB" becomes 200. The figure never falls, so tests run earlier in the same
        // process count too. The LL on the last return keeps both return types equal, as the
        // lambda needs.
        auto peakMb = [] {
            QFile f("/proc/self/status");
            f.open(QIODevice::ReadOnly);
            for (const QByteArray& line : f.readAll().split('\n'))
                if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong() / 1024;
            return 0LL;
        };
        EODReportPdfService::Input in;
        in.business = shopSettings();
        in.data = &d;
        in.logo = EODReportPdfService::loadLogo();
        QElapsedTimer t;
        qint64 numbered = 0, plain = 0;
        int pages = 0;
        // Takes the best of seven runs for each variant, which filters out pauses caused by other
        // work on the machine. The first run sets the starting value, since a minimum that began
        // at 0 would stay there.
        for (int run = 0; run < 7; ++run) {
            in.pageNumbers = true;
            t.start();
            auto bytes = EODReportPdfService::buildPdf(in);
            numbered = run == 0 ? t.elapsed() : std::min(numbered, t.elapsed());
            QVERIFY(bytes);
            // Counting pages starts outside tools and is kept out of the measured time.
            if (run == 0) pages = testsupport::PdfProbe(*bytes).pages();
            in.pageNumbers = false;
            t.start();
            QVERIFY(EODReportPdfService::buildPdf(in));
            plain = run == 0 ? t.elapsed() : std::min(plain, t.elapsed());
        }
        // The bare loop: the same texts drawn one by one into a writer.
        QStringList texts;
        // Three texts for each product and staff member and two for each expense: 1500 + 300 + 600
        // = 2400 when all rows are kept.
        for (const EODTopProduct& p : d.topProducts) texts << p.name << QString::number(p.quantitySold) << ReportFigures::money(p.totalRevenue, "UGX");
        for (const EODTopStaff& s : d.topStaff) texts << s.name << QString::number(s.orderCount) << ReportFigures::money(s.totalSales, "UGX");
        for (const EODExpenseItem& e : d.expenses.topExpenses) texts << e.name << ReportFigures::money(e.amount, "UGX");
        t.start();
        QByteArray raw;
        {
            // Declaration order matters: the painter is destroyed first, then the writer, then the
            // buffer they write to. The block ends before the time is read, so finishing the PDF
            // is part of the measurement.
            QBuffer buffer(&raw);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            // At 72 dpi one unit is one point, so the rectangles below are in the same measure as
            // the report's layout.
            writer.setResolution(72);
            QPainter painter(&writer);
            painter.setFont(DocumentPdfLayout::regular(9));
            qreal y = 0;
            for (const QString& s : texts) {
                painter.drawText(QRectF(0, y, 180, 15), s);
                // Steps of 5 under boxes 15 high make the lines overlap. This loop measures the
                // cost of drawing and isn't meant to be read. With y from 0 to 720 a page takes
                // 145 texts.
                y += 5;
                if (y > 720) {
                    writer.newPage();
                    y = 0;
                }
            }
        }
        const qint64 bare = t.elapsed();
        qInfo().noquote() << QStringLiteral("EOD PDF, 500 products, 100 staff, 300 expenses: %1 pages; with page numbers %2 ms, "
                                            "without %3 ms; bare QPainter::drawText loop of the same %4 texts %5 ms; peak %6 MB")
                                 .arg(pages).arg(numbered).arg(plain).arg(texts.size()).arg(bare).arg(peakMb());
        // The limits are wide and apply just when the benchmark is switched on, so an ordinary run
        // can't fail on a slow machine.
        QVERIFY(numbered < 2000);
        QVERIFY(peakMb() < 250);
    }
};

// The class is declared in a source file and not in a header, so the moc output has to be included
// at the end, after the class is complete.
TAVU_TEST_MAIN(TestEodReportFiles)
}  // namespace test_eod_report_files

#include "test_eod_report_files.moc"
