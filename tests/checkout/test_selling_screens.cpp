// The selling screens over the fake back end, a seeded local database and the
// interface root: the price question, the selling screen's pages and sell
// button, the barcode till and held receipts online and offline.

#include "offline/offline_test_util.h"
#include <atomic>
#include <thread>
#include "support/toast_recorder.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "business_price/business_price.h"
#include "business_price/listing_texts.h"
#include "business_price/ui/shared/listing_card_look.h"
#include "business_price/ui/shared/listing_grid_view.h"
#include "checkout/checkout_state.h"
#include "checkout/models/checkout_customer.h"
#include "checkout/models/checkout_items.h"
#include "checkout/held_receipt_service.h"
#include "checkout/sale_rules.h"
#include "checkout/ui/actual_make_a_sale_view.h"
#include "checkout/ui/shared/add_to_cart.h"
#include "checkout/ui/cashier_action_buttons.h"
#include "checkout/ui/held_receipt_list_item.h"
#include "checkout/ui/held_receipts_list_view.h"
#include "checkout/ui/make_a_sale_view.h"
#include "checkout/ui/minimal_sales_page_view.h"
#include "checkout/ui/selling_pages.h"
#include "checkout/ui/single_select_products_page.h"
#include "checkout/ui/till_cart_line.h"
#include "bundles/models/bundle_model.h"
#include "inventory_batches/batch_selection.h"
#include "lan/models/lan_config_service.h"
#include "lan/lan_api_interceptor.h"
#include "inventory_batches/ui/select_batches_view.h"
#include "pagination/api_pagination_cubit.h"
#include "business_user/business_user.h"
#include "services_and_utils/ui/my_app.h"
#include "offline/database/database_helper.h"
#include "offline/offline_service.h"
#include "offline/sync_service.h"
#include "offline/connectivity_service.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/date_service.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/ui/ui_services.h"

#include <QScopeGuard>
#include "embedding/binary_messenger.h"
#include "embedding/channels.h"
#include "services_and_utils/support/platform_channels.h"
#include "support/fake_channels.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/temp_environment.h"
#include "support/qtest_kit.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <limits>
#include <cstdio>

namespace test_selling_screens {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
// The id shared by the seeded rows, the JSON builders and the expected request bodies. The reads
// by business find the inserted rows only because saleBusiness gives the shop this same id.
constexpr int64_t kBusiness = 7;

// Records toasts by taking the presenter's place for its own lifetime. The presenter it found is
// kept and put back at the end, so recorders may nest as long as they are destroyed in the reverse
// of the order they were built.
struct SaleToasts {
    QList<std::pair<app::ToastKind, QString>> seen;
    app::CommunicationServices::Presenter previous;
    SaleToasts() {
        // The callback holds this object's address, so a SaleToasts must stay where it was built
        // until its destructor has put the former presenter back.
        previous = app::CommunicationServices::setPresenter([this](app::ToastKind k, const QString& t) { seen.append({k, t}); });
    }
    ~SaleToasts() { app::CommunicationServices::setPresenter(previous); }
    // Matches the whole text and ignores the kind. Where only the start of a message is known, as
    // in tillTakesCodes, the test walks through seen itself.
    bool has(const QString& text) const {
        for (const auto& [k, t] : seen)
            if (t == text) return true;
        return false;
    }
};

// Its id is 1 while saleBusiness names currency 3. The difference is on purpose useful: when
// holdFromCheckout expects currency_id 1 in the request, the number can only have come from the
// listing.
Json saleCurrency() { return {{"id", 1}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}; }

// One number gives the whole listing: id 5 makes product 505, named "Item 5", with the barcode
// "B5" that tillTakesCodes types. The price matters as well, because it becomes part of the cart
// key: listing 5 at 1000 is the line "5_1000".
Json saleListing(int id, double price, const Json& bundles = Json::array()) {
    return {{"id", id}, {"business_id", kBusiness}, {"product_id", 500 + id}, {"price", price},
            {"currency", saleCurrency()}, {"bundles", bundles},
            {"product", {{"id", 500 + id}, {"name", "Item " + std::to_string(id)}, {"barcode", "B" + std::to_string(id)}}}};
}

// Builds the shop the screens sell for. It carries only a currency_id and no currency record, so
// unless a test passes one in extra, no currency code can come from the business.
std::shared_ptr<const app::Business> saleBusiness(const Json& extra, const QString& type = "shops") {
    Json j{{"id", kBusiness}, {"name", "Mama Nakato Stores"}, {"is_product", true}, {"currency_id", 3},
           {"main_business_type", {{"id", 1}, {"name", type.toStdString()}, {"slug", type.toStdString()}}}};
    // Copied last, so a key in extra replaces the default of the same name. The replacement is of
    // the whole top-level value; nested objects are not merged.
    for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
    return std::make_shared<const app::Business>(*app::Business::fromJson(j));
}

// Pages of other features: what was opened, and a result to close with.
struct SalePages {
    // In the order they were opened, which is why tests can read first() and last() to get the
    // arguments of a given hand-over.
    QList<std::pair<QString, app::PageArgs>> opened;
    QStringList names{app::pages::kFinishOrderView, app::pages::kBusinessSettingsView, app::pages::kSearchPage,
                      app::pages::kAddNewProductOrBusinessPriceView};
    SalePages() {
        for (const QString& n : names)
            app::PageFactory::registerPage(n, [this, n](const app::PageArgs& args) {
                opened.append({n, args});
                auto w = new QWidget;
                w->setObjectName(n);
                return w;
            });
    }
    ~SalePages() {
        for (const QString& n : names) app::PageFactory::unregisterPage(n);
    }
    // Only the names, for comparing a whole navigation at once. The trailing underscore keeps it
    // apart from the field names, which lists what is registered and not what was opened.
    QStringList names_() const {
        QStringList out;
        for (const auto& o : opened) out << o.first;
        return out;
    }
};

// The interface root with a shop, a signed-in member and two empty holders, ready for pages to be
// pushed. The toast recorder is declared after the root, so it is built once the root exists and
// has put the former presenter back before the root goes. A width of 700 gives the narrow layout,
// the default 1200 the wide one.
struct SaleScreen {
    app::MyApp root;
    SaleToasts toasts;
    SaleScreen(const QString& role = "manager", const Json& flags = Json::object(), const QString& type = "shops",
               const QStringList& permissions = {}, int width = 1200) {
        root.holder<app::EntityManagement>()->editBusinessModel(saleBusiness(flags, type), false);
        root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member(role, permissions), false);
        // Both holders are emptied so that the line and card counts in a test start from nothing,
        // whatever the root put in them when it was built.
        root.holder<app::CheckoutItems>()->clear(false);
        root.holder<app::CheckoutCustomer>()->clear();
        root.resize(width, 800);
        // The root has to be shown, because a Qt widget reports isVisible() only when its
        // ancestors are shown too, and several checks look for the visible one among widgets of
        // the same name.
        root.show();
    }
    template <class T>
    T* open(T* page, app::PageStack::Completion done = {}) {
        // Pushes from the bottom page of the stack, whatever lies on top at the time, so pages can
        // be stacked by calling open repeatedly. One round of events follows, and the same pointer
        // comes back with its own type for the test to use.
        app::NavigationService::push(root.pageStack()->at(0), page, std::move(done));
        QCoreApplication::processEvents();
        return page;
    }
    app::CheckoutItems* cart() { return root.holder<app::CheckoutItems>(); }
    app::CheckoutCustomer* customers() { return root.holder<app::CheckoutCustomer>(); }
    QWidget* top() { return root.pageStack()->top(); }
    // Closes the top page as its user would, with a result. The value goes to whoever opened the
    // page: true from the finish-order page, for instance, tells the selling screen that the sale
    // was recorded.
    void closeTop(const QVariant& result) { app::NavigationService::pop(top(), result); }
    void shoot(const QString& name) {
        // One round is not enough, as handling a layout request can post further events; a few
        // rounds let the page settle before it is grabbed. A failed save marks the test as failed,
        // but QVERIFY returns from this helper only, so the calling test goes on.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
    // Adds one unit without a bundle. A custom price takes the place of the listing's own and so
    // changes the line's key: listing 4 at 4000 added with 5000 becomes "4_5000".
    void add(const Json& listing, std::optional<double> custom = std::nullopt) {
        cart()->addProduct(QString::number(listing["id"].get<int>()),
                           std::make_shared<const app::BusinessPrice>(*app::BusinessPrice::fromJson(listing)), nullptr, custom);
    }
};

// The side panel's sell label shows whole: every word fits its width and
// the wrapped lines its height.
bool sideLabelFits(QWidget* screen) {
    QLabel* label = nullptr;
    // Several labels can share this name, so the visible one is looked for. With none visible the
    // function answers false, which makes a missing label a failure and not a pass.
    for (QLabel* l : screen->findChildren<QLabel*>("sideSellLabel"))
        if (l->isVisible()) label = l;
    if (!label) return false;
    const QRect box = label->contentsRect();
    // Text wraps between words, so a single word wider than the box would be cut off at the side.
    // The height check below cannot notice that, hence each word is measured on its own.
    for (const QString& word : label->text().split(' ', Qt::SkipEmptyParts))
        if (label->fontMetrics().horizontalAdvance(word) > box.width()) return false;
    // Two conditions: the wrapped lines fit the label's own height, and the label's lower edge,
    // translated into the screen's coordinates, is not below the bottom of the screen.
    return label->heightForWidth(box.width()) <= label->height() &&
           label->mapTo(screen, QPoint(0, label->height())).y() <= screen->height();
}

// Two categories, one with children, make five pages: 0 for all, 1 Drinks, 2 Soda, 3 Juice, 4
// Food. A parent comes directly before its children, which is why choosing "20" leads to page 4.
Json drinksAndFood() {
    return Json::array({{{"id", 10}, {"name", "Drinks"}, {"children", {{{"id", 11}, {"name", "Soda"}}, {{"id", 12}, {"name", "Juice"}}}}},
                        {{"id", 20}, {"name", "Food"}}});
}

// A valid answer with nothing in it. Saying that page 1 is the last leaves the grid nothing more
// to fetch, so each visited page costs one request and requests can be counted.
Json emptyPage() { return {{"data", Json::array()}, {"meta", {{"last_page", 1}, {"total", 0}}}}; }

// ---- the large-catalogue benchmark ----
constexpr int kListings = 50000;
// One frame at sixty a second, 1000 / 60 ms. The 99th percentile of a scan, of a cart change and
// of a scroll step must each stay within it.
constexpr double kFrameMs = 16.7;
// A scan's line on screen on a small till computer that is busy elsewhere.
constexpr double kTillMs = 4;
// Compared with the memory resident after the scrolling, while the root and the selling screen are
// still alive. The peak is printed beside it but not held to this number.
constexpr double kMemoryMb = 120;

// The price depends on the id alone and stays between 1000 and 14176: id 1 costs 1013.5, and id
// 977 starts again at 1000. For ids 1 to 50000 the number after the barcode's prefix runs from
// 100001 to 150000, so the codes are distinct and equally long.
Json benchListing(int id) {
    return {{"id", id}, {"business_id", kBusiness}, {"price", 1000 + (id % 977) * 13.5},
            {"currency", {{"id", 1}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}}, {"bundles", Json::array()},
            {"product", {{"id", 100000 + id}, {"name", "Product " + std::to_string(id)},
                         {"barcode", "6001" + std::to_string(100000 + id)}}}};
}
// Must build the same text as the barcode in benchListing, for example "6001100001" for id 1. If
// the two drifted apart, the timed look-ups would find no row.
QString barcodeOf(int id) { return QStringLiteral("6001%1").arg(100000 + id); }

// A set of timings in milliseconds, kept in the order they were taken. The benchmark fills one per
// measured step, prints them all, and only at the end holds some of them to a limit.
struct Figures {
    std::vector<double> ms;
    // A figure of no sample measured nothing: the bench fails on it.
    bool measured() const { return !ms.empty(); }
    // The value at position q times the count of the sorted samples, cut to a whole number. With
    // 500 samples p(0.99) is the one at index 495, so at most four samples can be slower. The
    // clamp covers q = 1, which would point one past the end.
    double p(double q) const {
        // Infinity is above any limit, so a set without samples cannot pass a check of the form p
        // <= limit.
        if (ms.empty()) return std::numeric_limits<double>::infinity();
        // The sort works on a copy, so the samples themselves stay in the order of measurement.
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
    }
    void print(const char* what) const {
        // Besides giving a clear message, this return protects the line below, where the result of
        // max_element is dereferenced; for an empty vector that would be its end.
        if (ms.empty()) {
            std::printf("%s: no samples\n", what);
            return;
        }
        std::printf("%s: %zu samples, p50 %.3f ms, p99 %.3f ms, max %.3f ms\n", what, ms.size(), p(0.5), p(0.99),
                    *std::max_element(ms.begin(), ms.end()));
    }
};

// Paints anywhere in the program, to tell a sample that drew from one that
// did not.
struct PaintCounter : QObject {
    // Counts for whatever it is installed on: with qApp it sees the paint events of all widgets,
    // with a single line of the till only those of that line. The benchmark sets it to zero before
    // each sample.
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        // Returning false lets the event go on to its receiver. The counter watches the drawing
        // without holding it back.
        return false;
    }
};

// The processor time this thread has used, and how often the scheduler
// took the processor from it while it could still run: a scan's wall time
// beyond its own processor time is time spent waiting for other work.
double threadCpuMs() {
    // Reads the clock of the calling thread, which stands still while the thread waits and does
    // not count the busy loops running in others. Seconds and nanoseconds are joined into
    // milliseconds: 2 s and 500000 ns give 2000.5.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}
long threadPreemptions() {
    rusage u{};
    // RUSAGE_THREAD limits the figure to the calling thread. ru_nivcsw counts involuntary switches
    // only, so the till's voluntary sleep in its event loop between paced scans does not show up
    // here.
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nivcsw;
}

// Finds a line such as "VmRSS:   123456 kB" by its key, takes the first word after the key and
// divides by 1024, here 120.6 MB. The file exists on Linux; without it, or without the key, the
// answer is 0.
double residentMb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Where a test has both, the Fixture is built before the screen, so the screen is torn down while
// the database and the fake back end still stand. Routes, seeded rows and the network state a page
// reads on opening have to be in place before that page is opened.
class TestSellingScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        app::UIServices::setAssetsDir(testsupport::builtAssetsDir());
        // Without animation, dialogs and overlays open and close at once, and no test has to wait
        // for them.
        app::ModalOverlay::setAnimationMs(0);
        // The customer card typed in tillTakesCodes is a link on this host, so the two texts have
        // to be changed together.
        app::BackendWebHost::setAddress("https://korvo.example");
        app::registerSellingPages();
        QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    }
    // Qt Test runs this after each data row, also after one that failed half way. An answer still
    // queued would otherwise reply to the next row's question, and a row that went offline would
    // leave the next one offline.
    void cleanup() {
        app::DialogService::clearAnswers();
        app::DialogService::clearAsked();
        QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    }

    // A row with a key expects a line and no toast; a row with a refusal expects a toast and no
    // line. The cancelled question has neither: nothing is added and nothing is said about it.
    void priceQuestionThroughTheSeam_data() {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("refusal");  // how the toast that refuses it begins
        const QString digits = "Enter the amount as a number";
        QTest::newRow("not a number") << QVariant("abc") << "" << digits;
        QTest::newRow("zero") << QVariant(0.0) << "" << "Please enter a valid price";
        QTest::newRow("7,500") << QVariant(7500.0) << "12_7500" << "";
        // Typed text may carry the thousands separator. The exponent in the next row is refused
        // although it could be read as the number 1000, so the parser is stricter than a plain
        // conversion to double.
        QTest::newRow("12,000 typed") << QVariant("12,000") << "12_12000" << "";
        QTest::newRow("an exponent") << QVariant("1e3") << "" << digits;
        QTest::newRow("negative") << QVariant("-30") << "" << "The amount cannot be negative.";
        QTest::newRow("cancelled") << QVariant() << "" << "";
    }
    void priceQuestionThroughTheSeam() {
        QFETCH(QVariant, answer);
        QFETCH(QString, key);
        QFETCH(QString, refusal);
        offlinetest::Fixture f;
        SaleScreen s;
        testsupport::ToastRecorder toasts;
        Json l = saleListing(12, 8000);
        // This flag is what makes adding the listing ask for a price; the answer queued below
        // takes the place of the cashier's typing. It is queued before the call so that it is
        // there whenever the question comes.
        l["customizable_price"] = true;
        app::DialogService::setNextAnswer(answer);
        // Two flags are needed because false is also a proper result: finished says that the
        // callback came, added what it said. A refused price and a cancelled question both end
        // with added false.
        bool finished = false, added = false;
        app::addProductToCart(s.top(), s.cart(), "12", std::make_shared<const app::BusinessPrice>(*app::BusinessPrice::fromJson(l)),
                              nullptr, std::nullopt, [&](bool a) { finished = true, added = a; });
        QTRY_VERIFY(finished);
        // A refused amount ends the attempt. The question is put once and is not repeated by the
        // program.
        QCOMPARE(app::DialogService::asked().size(), 1);
        QCOMPARE(app::DialogService::asked().first().title, QString("Enter Price"));
        QCOMPARE(added, !key.isEmpty());
        QCOMPARE(s.cart()->products().size(), key.isEmpty() ? 0 : 1);
        if (!key.isEmpty()) QCOMPARE(s.cart()->products().first().cartKey, key);
        if (refusal.isEmpty()) QVERIFY2(toasts.seen.isEmpty(), qPrintable(toasts.texts().join("; ")));
        else QVERIFY2(toasts.texts().size() == 1 && toasts.texts().first().startsWith(refusal), qPrintable(toasts.texts().join("; ")));
    }

    // Walks through the pages by tile and chip, then changes the cart. Both halves are judged by
    // the number of requests: a page asks for its listings when first shown, and neither returning
    // to it nor a cart change asks again.
    void pagesFollowTilesAndChips() {
        offlinetest::Fixture f;
        f.backend.on("POST", "categories/get_my_categories", CannedResponse::json(drinksAndFood()));
        f.backend.on("POST", "business_prices/list", CannedResponse::json(emptyPage()));
        SaleScreen s;
        auto entry = s.open(new app::MakeASaleView(true, false));
        QTRY_COMPARE(entry->showing(), app::MakeASaleView::Showing::layout);
        QCOMPARE(f.backend.requestsTo("categories/get_my_categories").first().json, Json({{"business_id", kBusiness}}));
        auto layout = qobject_cast<app::ActualMakeASaleView*>(entry->shown());
        QVERIFY(layout);
        QCOMPARE(layout->pageCount(), 5);
        QCOMPARE(layout->currentPage(), 0);
        QVERIFY(layout->builtPage(0) && !layout->builtPage(1));  // pages are built when first shown
        layout->selectTile("20");
        QCOMPARE(layout->currentPage(), 4);
        QVERIFY(layout->chipLabels().isEmpty());
        QCOMPARE(*layout->builtPage(4)->categoryId(), int64_t(20));
        layout->selectTile("10");
        QCOMPARE(layout->currentPage(), 1);
        QCOMPARE(layout->chipLabels(), (QStringList{"ALL DRINKS", "SODA", "JUICE"}));
        QCOMPARE(layout->selectedChipLabel(), QString("ALL DRINKS"));
        // The second argument is false for a child category. It is true below, where the chip
        // carries the parent's own id and leads to the page of all drinks.
        layout->selectChip("12", false);
        QCOMPARE(layout->currentPage(), 3);
        QCOMPARE(layout->selectedChipLabel(), QString("JUICE"));
        layout->selectChip("10", true);
        QCOMPARE(layout->currentPage(), 1);
        layout->selectTile("all");
        QCOMPARE(layout->currentPage(), 0);
        QVERIFY(layout->chipLabels().isEmpty());
        // An id that is in no category falls back to page 0, the page of all listings, and is not
        // an error.
        QCOMPARE(app::SaleRules::pageIndex(app::Category::readCategoryList(drinksAndFood()).categories.value(), "99"), 0);

        // A cart change redraws the strip only: no page reloads.
        QVERIFY(f.backend.waitForRequests(5));  // the categories and four visited pages, once each
        // The pause gives an unwanted reload time to arrive before the requests are counted. Pages
        // 0, 4, 1 and 3 were shown, making four; page 2 was not shown and asked nothing, and the
        // second visits to 1 and 0 added none.
        QTest::qWait(50);
        QCOMPARE(int(f.backend.requestsTo("business_prices/list").size()), 4);
        const int requests = f.backend.requests().size();
        // The same listing at the same price joins its line, so three additions make two cards and
        // a total of 2 x 1000 + 500.5 = 2,500.5. The key drops the fraction of the price, hence
        // "2_500".
        s.add(saleListing(1, 1000));
        s.add(saleListing(1, 1000));
        s.add(saleListing(2, 500.5));
        QCOMPARE(layout->cartCards().size(), 2);
        QCOMPARE(layout->cartCards().first()->property("cartKey").toString(), QString("2_500"));  // newest first
        QCOMPARE(layout->sellLabel(), QString("Sell 2,500.5 UGX"));
        // New cards go in front, so the last one belongs to the first line added. Its address is
        // kept to show later that the card was updated in place and not built anew.
        QWidget* first = layout->cartCards().last();
        // A large amount brings the total to 1,237,068 and makes the sell label long, which is
        // what the fit check after it needs.
        s.add(saleListing(3, 1234567.5));
        QCoreApplication::processEvents();
        QVERIFY(sideLabelFits(layout));
        // Kept lines keep their cards; the new one goes in front.
        QCOMPARE(layout->cartCards().size(), 3);
        QCOMPARE(layout->cartCards().first()->property("cartKey").toString(), QString("3_1234567"));
        QCOMPARE(layout->cartCards().last(), first);
        s.cart()->increaseQuantity("1_1000");
        QCOMPARE(layout->cartCards().last(), first);
        // Two units from the additions and one from increaseQuantity. The number is read through
        // the old pointer, so it also shows that the kept card follows its line.
        QCOMPARE(first->findChild<QLabel*>("cartCardQuantity")->text(), QString("3"));
        QTest::qWait(30);
        QCOMPARE(f.backend.requests().size(), requests);
        s.customers()->addCustomer(testsupport::member("customer"));
        QCOMPARE(layout->customerCards().size(), 1);
        QTest::qWait(900);  // the empty page's entrance animation is over
        s.shoot("selling_screen_wide");
    }

    void narrowWindowShowsTheGrandTotal() {
        offlinetest::Fixture f;
        f.backend.on("POST", "categories/get_my_categories", CannedResponse::json(drinksAndFood()));
        f.backend.on("POST", "business_prices/list", CannedResponse::json(emptyPage()));
        SaleScreen s("manager", Json::object(), "shops", {}, 700);
        auto entry = s.open(new app::MakeASaleView(false, false));
        QTRY_COMPARE(entry->showing(), app::MakeASaleView::Showing::layout);
        auto layout = qobject_cast<app::ActualMakeASaleView*>(entry->shown());
        QVERIFY(!layout->sellEnabled());
        Json l = saleListing(3, 1000);
        // The listing loses its currency, and the shop has only a currency_id without a record.
        // With no code from either side, the total is a bare number.
        l.erase("currency");
        s.add(l);
        s.add(l);
        QVERIFY(!layout->wide());
        QCOMPARE(layout->grandTotalText(), QString("Grand total: 2,000.0"));  // no currency anywhere: no code
        QVERIFY(layout->sellEnabled());
        s.customers()->addCustomer(testsupport::member("customer"));
        s.shoot("selling_screen_narrow");
    }

    void categoriesComeFromTheCacheOrFail_data() {
        // Five things decide a row: the network flag, the cache, the status, the requests counted
        // and what is said. When offline with an empty cache the screen still asks once, and the
        // fake back end answers it. A 422 shows the server's message as a toast; a 500 shows the
        // error page alone.
        QTest::addColumn<bool>("offline");
        QTest::addColumn<bool>("cached");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("showing");
        QTest::addColumn<QString>("toast");
        QTest::newRow("offline, cached") << true << true << 200 << 0 << "layout" << "";
        QTest::newRow("offline, empty cache") << true << false << 200 << 1 << "layout" << "";
        QTest::newRow("server error") << false << false << 500 << 1 << "error" << "";
        QTest::newRow("refused") << false << false << 422 << 1 << "error" << "Error Nope";
    }
    void categoriesComeFromTheCacheOrFail() {
        QFETCH(bool, offline);
        QFETCH(bool, cached);
        QFETCH(int, status);
        QFETCH(int, requests);
        QFETCH(QString, showing);
        QFETCH(QString, toast);
        offlinetest::Fixture f;
        if (cached) QVERIFY(f.db().insertOrUpdateCatalog(20, kBusiness, {{"id", 20}, {"name", "Food"}, {"business_id", kBusiness}}));
        f.backend.on("POST", "categories/get_my_categories",
                     CannedResponse::json(status == 200 ? drinksAndFood() : Json{{"message", "Nope"}}, status));
        // Set before the screen is built, because the entry page decides between the cache and the
        // back end as soon as it is opened.
        QVERIFY(testsupport::FakeConnectivity::instance().set(!offline, false));
        SaleScreen s;
        auto entry = s.open(new app::MakeASaleView(false, false));
        QTRY_VERIFY(entry->showing() != app::MakeASaleView::Showing::loading);
        QCOMPARE(entry->showing() == app::MakeASaleView::Showing::layout ? QString("layout") : QString("error"), showing);
        QCOMPARE(int(f.backend.requestsTo("categories/get_my_categories").size()), requests);
        QCOMPARE(s.toasts.seen.isEmpty(), toast.isEmpty());
        if (!toast.isEmpty()) QVERIFY(s.toasts.has(toast));
        // The cache holds one category, which makes two pages: all, and Food. The back end's
        // answer would have made five, so the count tells where the categories came from.
        if (offline && cached) QCOMPARE(qobject_cast<app::ActualMakeASaleView*>(entry->shown())->pageCount(), 2);
    }

    // D44: the server does not answer at all (refused, timed out) while the
    // computer's network is up: the saved prices are offered when there are any.
    void savedPricesWhenTheServerDoesNotAnswer_data() {
        // The rows separate silence from an answer. Saved prices are offered only if nothing came
        // back and something is cached; a 500 or a 422 is an answer, and then the button stays
        // away even with a filled cache.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("cached");
        QTest::addColumn<bool>("offered");
        QTest::newRow("refused, cached") << "refused" << true << true;
        QTest::newRow("refused, nothing cached") << "refused" << false << false;
        QTest::newRow("timed out, cached") << "hang" << true << true;
        QTest::newRow("timed out, nothing cached") << "hang" << false << false;
        QTest::newRow("500 with a body, cached") << "500" << true << false;
        QTest::newRow("422, cached") << "422" << true << false;
    }
    void savedPricesWhenTheServerDoesNotAnswer() {
        QFETCH(QString, answer);
        QFETCH(bool, cached);
        QFETCH(bool, offered);
        offlinetest::Fixture f;
        if (cached) QVERIFY(f.db().insertOrUpdateCatalog(20, kBusiness, {{"id", 20}, {"name", "Food"}, {"business_id", kBusiness}}));
        CannedResponse r = CannedResponse::json({{"message", "Nope"}}, answer == "422" ? 422 : 500);
        // For "hang" the request is accepted and left open, so the client's own timeout has to end
        // it. For "refused" the back end is stopped further down and the prepared reply is not
        // sent at all.
        r.neverAnswer = answer == "hang";
        f.backend.on("POST", "categories/get_my_categories", r);
        if (answer == "refused") f.backend.stop();
        // Short only while the read is meant to hear nothing.
        if (answer == "hang") app::ApiService::setRequestTimeout(std::chrono::milliseconds(300));
        SaleScreen s;
        auto entry = s.open(new app::MakeASaleView(true, false));
        QTRY_VERIFY(entry->showing() != app::MakeASaleView::Showing::loading);
        // The default goes back before the checks, because a failed QCOMPARE returns from the test
        // and would leave the short timeout to the tests after it.
        app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
        QCOMPARE(entry->showing(), app::MakeASaleView::Showing::error);
        auto saved = entry->findChild<QPushButton*>("useSavedPricesButton");
        QCOMPARE(saved != nullptr, offered);
        QVERIFY(entry->findChild<QPushButton*>("retryButton"));
        QVERIFY(entry->findChild<QPushButton*>("goBackButton"));  // opened as a page: a way back
        QVERIFY(app::ConnectivityService::instance().isOnline());  // the flags stay as they are
        if (!offered) return;
        if (answer == "hang") s.shoot("selling_no_answer_saved_prices");
        QTest::mouseClick(saved, Qt::LeftButton);
        // Compared without waiting: the saved categories come from the local database, so the
        // layout is there when the click returns.
        QCOMPARE(entry->showing(), app::MakeASaleView::Showing::layout);
        QCOMPARE(qobject_cast<app::ActualMakeASaleView*>(entry->shown())->pageCount(), 2);
    }

    // The back end gave no answer to the last request (a start while it is
    // silent): what would ask it offers the saved prices at once instead:
    // a single till's selling screen, and a serving till's grid (its
    // categories are its own). Try Again asks the back end.
    void silentBackEndOffersTheSavedPricesAtOnce_data() {
        QTest::addColumn<bool>("serving");
        QTest::newRow("a single till") << false;
        QTest::newRow("a serving till") << true;
    }
    void silentBackEndOffersTheSavedPricesAtOnce() {
        QFETCH(bool, serving);
        offlinetest::Fixture f;
        QVERIFY(f.db().insertOrUpdateCatalog(20, kBusiness, {{"id", 20}, {"name", "Food"}, {"business_id", kBusiness}}));
        QVERIFY(f.db().insertBusinessPricesBatch({saleListing(31, 2500)}));
        // The role is the only difference between the two rows. A serving till answers the
        // categories itself and so gets as far as its grid; a single till has to ask the back end
        // for them and stops at the error page.
        app::LanConfig config = app::LanConfig::defaults(kBusiness);
        config.role = serving ? app::LanRole::server : app::LanRole::none;
        QVERIFY(app::LanConfigService::instance().saveConfig(config));
        // Called again after the configuration is saved, so that the interceptor works with the
        // new role. The guard below repeats the same two steps in the same order to undo it.
        app::LanApiInterceptor::instance().initialize(kBusiness);
        // Runs on each way out, a failed check included. The role is stored and the timeout is
        // shared by the whole program, so both would otherwise reach the following tests.
        auto restore = qScopeGuard([] {
            app::LanConfigService::instance().saveConfig(app::LanConfig::defaults(kBusiness));
            app::LanApiInterceptor::instance().initialize(kBusiness);
            app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
        });
        CannedResponse silent = CannedResponse::json(Json::object());
        silent.neverAnswer = true;
        f.backend.on("GET", "business/list", silent);
        app::ApiService::setRequestTimeout(std::chrono::milliseconds(300));
        bool ended = false;
        // One request that times out is what puts the back end into the silent state. It has
        // nothing to do with selling, which shows that the state belongs to the back end and not
        // to one route.
        app::ApiService().get("business/list", [&](const app::ApiResponse&) { ended = true; });
        QTRY_VERIFY(ended);
        app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
        QVERIFY(app::ApiService::isBackEndSilent());
        // From here on both routes would answer. A count of zero further down therefore means that
        // the screen did not ask, and not that its question was lost.
        f.backend.on("POST", "categories/get_my_categories", CannedResponse::json(drinksAndFood()));
        f.backend.on("POST", "business_prices/list", CannedResponse::json(emptyPage()));
        f.backend.clearRequests();

        SaleScreen s;
        auto entry = s.open(new app::MakeASaleView(true, false));
        QPushButton* offer = nullptr;
        QTRY_VERIFY((offer = entry->findChild<QPushButton*>("useSavedPricesButton")) != nullptr);
        QCOMPARE(entry->showing(), serving ? app::MakeASaleView::Showing::layout : app::MakeASaleView::Showing::error);
        QCOMPARE(int(f.backend.requestsTo("categories/get_my_categories").size()), 0);
        QCOMPARE(int(f.backend.requestsTo("business_prices/list").size()), 0);
        if (serving) s.shoot("selling_serving_till_silent_back_end");
        QPushButton* retry = nullptr;
        // The two pages name their retry buttons differently: the grid's is "tryAgainButton", the
        // entry page's "retryButton". Looking for the exact name makes sure that the right page is
        // asking again.
        for (QPushButton* b : entry->findChildren<QPushButton*>())
            if (b->objectName() == QLatin1String(serving ? "tryAgainButton" : "retryButton")) retry = b;
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_VERIFY(f.backend.requestsTo(serving ? "business_prices/list" : "categories/get_my_categories").size() == 1);
    }

    // The categories came (a serving till answered them) but the grid and the
    // batch picker hear nothing from the back end: the grid offers the saved
    // prices; chosen, it shows them, and the batch picker takes the batches
    // saved with the listing (usable ones only, nearest expiry first) without
    // asking the back end. Unchosen, the picker offers the same road itself.
    void gridAndBatchesFromSavedPrices() {
        offlinetest::Fixture f;
        // Expiry dates are counted from the current day, so the batches stay late, soon or expired
        // whenever the test is run.
        auto day = [](int d) { return QDateTime::currentDateTimeUtc().addDays(d).toString(Qt::ISODate).toStdString(); };
        Json tracked = saleListing(31, 2500);
        tracked["use_batch_tracking"] = true;
        // The batches are stored inside the listing's own row under this key, and there the picker
        // finds them when it must not ask. Of the four, LOT-GONE expired three days ago and
        // LOT-EMPTY has nothing left, so two remain.
        tracked[app::DatabaseHelper::kSavedBatchesKey] = Json::array({
            {{"id", 1}, {"batch_number", "LOT-LATE"}, {"quantity_remaining", 5}, {"expiry_date", day(40)}, {"cost_price", 900}},
            {{"id", 2}, {"batch_number", "LOT-SOON"}, {"quantity_remaining", 1}, {"expiry_date", day(10)}, {"cost_price", 900}},
            {{"id", 3}, {"batch_number", "LOT-GONE"}, {"quantity_remaining", 9}, {"expiry_date", day(-3)}},
            {{"id", 4}, {"batch_number", "LOT-EMPTY"}, {"quantity_remaining", 0}, {"expiry_date", day(5)}},
        });
        QVERIFY(f.db().insertBusinessPricesBatch({tracked}));
        f.backend.on("POST", "categories/get_my_categories", CannedResponse::json(drinksAndFood()));
        CannedResponse silent = CannedResponse::json(Json::object());
        silent.neverAnswer = true;
        f.backend.on("POST", "business_prices/list", silent);
        f.backend.on("GET", "inventory_batches", silent);
        // Lists and single requests have a timeout each: the grid reads through the pagination
        // cubit, the batch picker through ApiService. Both are shortened, and the guard sets both
        // back.
        app::APIPaginationCubit::setTransferTimeout(std::chrono::milliseconds(300));
        app::ApiService::setRequestTimeout(std::chrono::milliseconds(300));
        auto restore = qScopeGuard([] {
            app::APIPaginationCubit::setTransferTimeout(app::ApiService::kDefaultRequestTimeout);
            app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
        });
        SaleScreen s;
        auto entry = s.open(new app::MakeASaleView(false, false));
        QTRY_VERIFY(entry->showing() == app::MakeASaleView::Showing::layout);
        QPushButton* offer = nullptr;
        QTRY_VERIFY((offer = entry->findChild<QPushButton*>("useSavedPricesButton")) != nullptr && offer->isVisible());
        s.shoot("selling_grid_no_answer_saved_prices");
        QTest::mouseClick(offer, Qt::LeftButton);
        QVERIFY(app::OfflineService::instance().sellsFromSavedPrices(kBusiness));
        // Rows of the listings view that is visible at the moment, or -1 when there is none. The
        // two cases stay apart: an empty grid gives 0.
        auto rows = [&] {
            for (auto* v : entry->findChildren<QAbstractItemView*>("listingsView"))
                if (v->isVisible()) return v->model()->rowCount();
            return -1;
        };
        QTRY_COMPARE(rows(), 1);
        const auto listing = std::make_shared<const app::BusinessPrice>(*app::BusinessPrice::fromJson(tracked));
        auto chosen = [](app::SelectBatchesView* p) {
            QStringList out;
            for (const Json& e : p->selection()->result())
                out << QStringLiteral("%1x%2").arg(QString::fromStdString(e["batch_number"].get<std::string>())).arg(e["quantity"].get<double>());
            return out.join(',');
        };
        // Three units are asked for. LOT-SOON expires first but has one left, so it gives 1 and
        // LOT-LATE gives the other 2.
        auto picker = s.open(new app::SelectBatchesView(listing, 3, Json(nullptr)));
        QTRY_COMPARE(picker->selection()->batches().size(), 2);
        QCOMPARE(chosen(picker), QStringLiteral("LOT-SOONx1,LOT-LATEx2"));
        QVERIFY(picker->selection()->isValid());
        QVERIFY(f.backend.requestsTo("inventory_batches").isEmpty());
        s.closeTop(QVariant());

        // Without the choice, the picker asks, hears nothing, and offers the saved batches.
        app::OfflineService::instance().dropSavedPrices();
        picker = s.open(new app::SelectBatchesView(listing, 1, Json(nullptr)));
        QPushButton* saved = nullptr;
        QTRY_VERIFY((saved = picker->findChild<QPushButton*>("useSavedPricesButton")) != nullptr);
        QCOMPARE(f.backend.requestsTo("inventory_batches").size(), 1);
        QTest::mouseClick(saved, Qt::LeftButton);
        QTRY_COMPARE(picker->selection()->batches().size(), 2);
        QCOMPARE(chosen(picker), QStringLiteral("LOT-SOONx1"));
        s.closeTop(QVariant());
        // The first close takes away the picker, this one the selling screen under it. The end of
        // the choice is tied to the selling screen, which is why both have to go before the check.
        s.closeTop(QVariant());
        // The selling screen closed, the choice ends with it.
        QTRY_VERIFY(!app::OfflineService::instance().sellsFromSavedPrices(kBusiness));
    }

    // What the business paid for a batch is for its managers: a Sales
    // operator's batch page shows the batch without its cost.
    void batchCostIsForManagers_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("cost");
        QTest::newRow("manager") << "manager" << true;
        QTest::newRow("sales") << "sales" << false;
    }
    void batchCostIsForManagers() {
        QFETCH(QString, role);
        QFETCH(bool, cost);
        offlinetest::Fixture f;
        f.backend.on("GET", "inventory_batches", CannedResponse::json({{"data", Json::array({
            {{"id", 5}, {"batch_number", "LOT-5"}, {"quantity_remaining", 4}, {"cost_price", 1234},
             {"expiry_date", QDateTime::currentDateTimeUtc().addDays(50).toString(Qt::ISODate).toStdString()}}})},
            {"meta", {{"current_page", 1}, {"last_page", 1}}}}));
        // Both rows get the same permission, so the role alone can make the difference in what is
        // shown.
        SaleScreen s(role, Json::object(), "shops", {"can_make_sale"});
        Json l = saleListing(31, 2500);
        l["use_batch_tracking"] = true;
        auto picker = s.open(new app::SelectBatchesView(std::make_shared<const app::BusinessPrice>(*app::BusinessPrice::fromJson(l)), 1, Json(nullptr)));
        QTRY_VERIFY(picker->findChild<QWidget*>("batchCard") != nullptr);
        QStringList shown;
        for (QLabel* label : picker->findChildren<QLabel*>()) shown << label->text();
        // Proves that the batch's details are on the page. Without it, a card that drew nothing
        // would pass as a card without the cost.
        QVERIFY(shown.join('\n').contains("Exp: "));
        QCOMPARE(shown.join('\n').contains("Cost: "), cost);
        QCOMPARE(shown.join('\n').contains("1,234"), cost);
    }

    // The till's tile shows the price the cart charges (the discounted one).
    void tileShowsWhatTheCartCharges_data() {
        // The flag decides, not the price that comes with it: a listing with a discounted price
        // but is_discounted false costs its regular 8000. A discounted price that arrives as text,
        // "6500", counts as a number.
        QTest::addColumn<bool>("discounted");
        QTest::addColumn<Json>("discountedPrice");
        QTest::addColumn<double>("charged");
        QTest::newRow("discounted") << true << Json(6000) << 6000.0;
        QTest::newRow("regular") << false << Json(6000) << 8000.0;
        QTest::newRow("discount ended, its price left behind") << false << Json(7500.5) << 8000.0;
        QTest::newRow("discount as text") << true << Json("6500") << 6500.0;
    }
    void tileShowsWhatTheCartCharges() {
        QFETCH(bool, discounted);
        QFETCH(Json, discountedPrice);
        QFETCH(double, charged);
        offlinetest::Fixture f;
        SaleScreen s;
        Json l = saleListing(12, 8000);
        l["is_discounted"] = discounted;
        l["discounted_price"] = discountedPrice;
        const app::BusinessPrice listing = *app::BusinessPrice::fromJson(l);
        s.add(l);
        // The cart and the tile work out the price by separate routes, CheckoutState::unitPrice
        // and ListingCardLook::tilePriceText. Both are held to the same expected figure so that
        // they cannot drift apart.
        QCOMPARE(app::CheckoutState::unitPrice(s.cart()->products().first()), charged);
        QCOMPARE(app::ListingCardLook::tilePriceText(listing), app::ListingTexts::amountWithCode(charged, listing.currencyCode()));
        // The cart's total for two reads what two tiles would say.
        s.add(l);
        // The second addition joined the line, so the total is twice the unit price, 12,000 for
        // the first row.
        QCOMPARE(s.cart()->total(), 2 * charged);
    }

    // Every key badge of the cashier buttons is bound to its button's action,
    // and no badge is shown without its key.
    void shortcutBadgesWork_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("action");
        QTest::newRow("Ctrl+P") << "Ctrl+P" << "products";
        QTest::newRow("Ctrl+C") << "Ctrl+C" << "customers";
    }
    void shortcutBadgesWork() {
        QFETCH(QString, key);
        QFETCH(QString, action);
        // The buttons stand in a plain window with callbacks that only write their name. No page
        // or database is needed to see which action a key starts.
        QWidget window;
        QStringList ran;
        auto buttons = new app::CashierActionButtons([&] { ran << "feed"; }, [&] { ran << "products"; },
                                                     [&] { ran << "customers"; }, [&] { ran << "new"; }, true, &window);
        (new QVBoxLayout(&window))->addWidget(buttons);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Qt delivers a shortcut of this kind only within the active window. Being exposed is not
        // enough for the key sequence to arrive.
        window.activateWindow();
        QTest::keySequence(&window, QKeySequence(key));
        // The whole list is compared, so a key that also started a second action, or the same one
        // twice, would fail.
        QCOMPARE(ran, QStringList{action});
        // Badges and keys, one for one.
        QStringList badges, keys;
        for (QLabel* l : buttons->findChildren<QLabel*>())
            if (l->text().startsWith("Ctrl+")) badges << l->text();
        // Labels and shortcuts are both collected from the buttons' children. They may come in
        // different orders, so the two lists are sorted before they are compared.
        for (QShortcut* k : buttons->findChildren<QShortcut*>()) keys << k->key().toString();
        badges.sort();
        keys.sort();
        QCOMPARE(keys, badges);
        QCOMPARE(badges, (QStringList{"Ctrl+C", "Ctrl+P"}));
    }

    // The expected end is either "checkout:" followed by the walk-in flag or the title of the
    // dialog that stops the sale. A chosen customer goes on to checkout even when no payment
    // method is enabled.
    void sellButtonLeadsOn_data() {
        QTest::addColumn<bool>("customer");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("ends");
        QTest::addColumn<bool>("settingsOffered");
        // Left without its closing brace on purpose: a row adds "}" alone, or another key and then
        // the brace, to make valid JSON.
        const QString off = R"({"is_cash_enabled":false,"is_mobile_money_enabled":false,"is_bank_enabled":false)";
        QTest::newRow("customer chosen, nothing enabled") << true << off + "}" << "sales" << "checkout:false" << false;
        QTest::newRow("defaults") << false << "{}" << "sales" << "checkout:true" << false;
        // Only cash and mobile money are switched off. The bank flag is not given, and its default
        // is enough to let a walk-in customer through.
        QTest::newRow("bank only") << false << R"({"is_cash_enabled":false,"is_mobile_money_enabled":false})" << "sales" << "checkout:true" << false;
        QTest::newRow("credit system") << false << off + R"(,"enable_credit_system":true})" << "sales" << "Customer Required" << false;
        QTest::newRow("nothing, cashier") << false << off + "}" << "sales" << "No Payment Methods Enabled" << false;
        QTest::newRow("nothing, manager") << false << off + "}" << "manager" << "No Payment Methods Enabled" << true;
    }
    void sellButtonLeadsOn() {
        QFETCH(bool, customer);
        QFETCH(QString, flags);
        QFETCH(QString, role);
        QFETCH(QString, ends);
        QFETCH(bool, settingsOffered);
        offlinetest::Fixture f;
        SalePages pages;
        f.backend.on("POST", "business_prices/list", CannedResponse::json(emptyPage()));
        SaleScreen s(role, Json::parse(flags.toStdString()));
        auto layout = s.open(new app::ActualMakeASaleView({}, true, false));
        s.add(saleListing(1, 1000));
        if (customer) s.customers()->addCustomer(testsupport::member("customer"));
        // Queued only where the dialog is expected to offer the way to the settings. The cashier's
        // row has no answer waiting, and there the settings page must not be opened.
        if (settingsOffered) app::DialogService::setNextAnswer(QStringLiteral("settings"));
        layout->sell();
        QCoreApplication::processEvents();
        QTest::qWait(10);
        if (ends.startsWith("checkout")) {
            QCOMPARE(pages.names_(), QStringList{app::pages::kFinishOrderView});
            QCOMPARE(pages.opened.first().second.value("walkIn").toBool(), ends.endsWith("true"));
            // A recorded sale empties both holders.
            s.closeTop(true);
            QTRY_VERIFY(s.cart()->isEmpty() && s.customers()->isEmpty());
        } else {
            QCOMPARE(app::DialogService::asked().first().title, ends);
            QCOMPARE(pages.names_().contains(app::pages::kBusinessSettingsView), settingsOffered);
            // A sale that was stopped keeps its lines, so the cashier can go on once the reason is
            // dealt with.
            QVERIFY(!s.cart()->isEmpty());
        }
    }

    void columnsPersistAndKioskHidesCustomers() {
        offlinetest::Fixture f;
        f.backend.on("POST", "business_prices/list", CannedResponse::json(emptyPage()));
        SaleScreen s("sales");
        auto first = s.open(new app::ActualMakeASaleView({}, false, false));
        QCOMPARE(first->gridColumns(), 3);
        first->setGridView(false);
        first->setGridColumns(5);
        // The preference is waited for before the second screen is built, since that screen reads
        // its number of columns from there when it starts.
        QTRY_COMPARE(app::PrefsService::getInt("selling_page_grid_columns").value_or(0), qint64(5));
        QVERIFY(!first->actionButtons()->button("New Customer"));
        QVERIFY(first->actionButtons()->button("Customers"));
        auto second = s.open(new app::ActualMakeASaleView({}, false, true));
        QCOMPARE(second->gridColumns(), 5);
        // Of the two settings changed on the first screen only the number of columns is carried
        // over. The switch to the list view is not, and the new screen begins with the grid.
        QVERIFY(second->useGridView());
        // The third constructor argument makes this one a kiosk: the customers' button is gone and
        // the sell button reads "Place Order".
        QVERIFY(!second->actionButtons()->button("Customers"));
        QCOMPARE(second->sellLabel(), QString("Place Order"));
    }

    // The cart key in each row shows where the listing came from. The back end's copy costs 1000
    // and the local one 5000, so "5_5000" can only have been read offline. A chosen bundle brings
    // its own price and id, as in "5_24000_b7".
    void tillTakesCodes_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("codes");     // typed, one per ";"
        QTest::addColumn<QString>("answer");    // identify answer: "listing", "bundles", "product", "none", "silent"
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("identifies");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("beeps");
        QTest::newRow("blank") << "shops" << false << "   " << "listing" << "sales" << 0 << "" << "" << 0;
        QTest::newRow("customer card") << "shops" << false << "https://korvo.example/my/amina" << "listing" << "sales" << 0 << ""
                                       << "Customer not found in system" << 1;
        QTest::newRow("two bundles in a shop") << "shops" << false << "B5" << "bundles" << "sales" << 1 << "5_24000_b7x1" << "" << 1;
        // A restaurant takes the listing at its own price and ignores the bundles the answer
        // carries, so the queued choice of a bundle goes unused.
        QTest::newRow("two bundles in a restaurant") << "restaurants" << false << "B5" << "bundles" << "sales" << 1 << "5_1000x1" << "" << 1;
        QTest::newRow("offline") << "shops" << true << "B5" << "bundles" << "sales" << 0 << "5_5000x1" << "" << 1;
        QTest::newRow("product only") << "shops" << false << "B5" << "product" << "sales" << 1 << ""
                                      << "Product found! Please set your price." << 1;
        QTest::newRow("not found, manager") << "shops" << false << "B5" << "none" << "manager" << 1 << ""
                                            << "Product not found. Let's add it!" << 1;
        QTest::newRow("not found, sales") << "shops" << false << "B5" << "none" << "sales" << 1 << "" << "" << 1;
        QTest::newRow("no answer") << "shops" << false << "B5" << "silent" << "manager" << 1 << "" << "Error identifying product: " << 1;
        QTest::newRow("same code twice") << "shops" << false << "B5;B5" << "listing" << "sales" << 2 << "5_1000x2" << "" << 2;
    }
    void tillTakesCodes() {
        QFETCH(QString, type);
        QFETCH(bool, offline);
        QFETCH(QString, codes);
        QFETCH(QString, answer);
        QFETCH(QString, role);
        QFETCH(int, identifies);
        QFETCH(QString, lines);
        QFETCH(QString, toast);
        QFETCH(int, beeps);
        offlinetest::Fixture f;
        SalePages pages;
        // Declared before the object that restores the messenger. Locals go in reverse order, so
        // the program has its former messenger back before this hub and the fake audio channel
        // disappear.
        embedding::MessengerHub hub;
        testsupport::FakeChannel audio{hub.nativeEnd(), embedding::channels::kAudio};
        audio.on("play", testsupport::FakeAnswer::ok());
        audio.on("stop", testsupport::FakeAnswer::ok());
        auto* previousMessenger = app::platformMessenger();
        app::setPlatformMessenger(hub.appEnd());
        struct Restore {
            embedding::BinaryMessenger* m;
            ~Restore() { app::setPlatformMessenger(m); }
        } restore{previousMessenger};
        const Json bundles = Json::array({{{"id", 7}, {"name", "Tray"}, {"regular_price", 24000}},
                                          {{"id", 8}, {"name", "Half"}, {"regular_price", 12000}}});
        Json offlineRow = saleListing(5, 5000);
        QVERIFY(f.db().insertBusinessPricesBatch({offlineRow}));
        // Four kinds of answer share one route: a dropped connection, a 404, a product without a
        // listing, and a listing with or without bundles. The last branch serves the rows
        // "listing" and "bundles".
        if (answer == "silent") f.backend.on("POST", "products/identify_barcode", [](const testsupport::RecordedRequest&) {
            CannedResponse r;
            r.dropConnection = true;
            return r;
        });
        else if (answer == "none") f.backend.on("POST", "products/identify_barcode", CannedResponse::json({{"message", "No"}}, 404));
        else if (answer == "product") f.backend.on("POST", "products/identify_barcode", CannedResponse::json({{"product", {{"id", 9}, {"name", "Soap"}}}}));
        else f.backend.on("POST", "products/identify_barcode",
                          CannedResponse::json({{"business_price", saleListing(5, 1000, answer == "bundles" ? bundles : Json::array())}}));
        // A customer card is looked up in two places, among the business's users and among all
        // users. Both say 404 here, so the till has to report the customer as not found.
        f.backend.on("GET", "business_users/by-username/amina", CannedResponse::json({{"message", "no"}}, 404));
        f.backend.on("GET", "users/by-username/amina", CannedResponse::json({{"message", "no"}}, 404));
        QVERIFY(testsupport::FakeConnectivity::instance().set(!offline, false));
        SaleScreen s(role, {{"play_beep_on_successful_scanning", true}}, type);
        // Also queued for rows that ask nothing. What is left over is thrown away by cleanup.
        app::DialogService::setNextAnswer(0);  // the first bundle, when asked
        auto till = s.open(new app::MinimalSalesPageView(true, false));
        for (const QString& code : codes.split(';')) {
            till->barcodeField()->setText(code);
            till->submitBarcode();
            // Lets the event loop turn between two codes, as it would between two scans. Offline
            // there is no request to send off, so there is no pause.
            if (identifies > 0) QTest::qWait(1);
        }
        // Rows that expect no line and no toast have no event to wait for. A fixed pause gives
        // something unwanted time to happen before the counts are taken.
        QTest::qWait(identifies > 0 ? 300 : 50);
        // The expected lines are separated by blanks, so the number of blanks plus one is the
        // number of lines. An empty text would give 1, which is why it is left out here.
        if (!lines.isEmpty()) QTRY_COMPARE(s.cart()->products().size(), lines.count(' ') + 1);
        QStringList got;
        for (const app::CartLine& l : s.cart()->products()) got << l.cartKey + "x" + QString::number(l.quantity);
        QCOMPARE(got.join(' '), lines);
        QCOMPARE(int(f.backend.requestsTo("products/identify_barcode").size()), identifies);
        if (!toast.isEmpty()) {
            // The card road asks the back end too; a busy machine answers late.
            auto seen = [&] {
                for (const auto& t : s.toasts.seen)
                    if (t.second.startsWith(toast)) return true;
                return false;
            };
            QTRY_VERIFY2(seen(), qPrintable(toast));
        }
        // The beep answers the reading of a code and not its success: codes that are not found or
        // get no reply sound as well, and only the blank entry is silent.
        QTRY_COMPARE(audio.callCount("play"), beeps);
        for (const embedding::MethodCall& call : audio.calls()) {
            // Every beep is the built sound on the till's own player; nothing stops the shared one.
            QVERIFY(call.method == "play");
            const auto* args = call.arguments.getIf<embedding::EncodableMap>();
            QVERIFY(args);
            QVERIFY(args->at(embedding::EncodableValue("asset")) == embedding::EncodableValue("audio/beep.mp3"));
            QVERIFY(args->at(embedding::EncodableValue("player")) == embedding::EncodableValue("beep"));
        }
        QVERIFY(QFileInfo(testsupport::builtAssetsDir() + "/audio/beep.mp3").size() > 0);
        // A product without a listing leads to the page where its price is set, for a cashier too.
        // An unknown code leads there only for a manager, and a lost connection for nobody, as it
        // says nothing about the code.
        QCOMPARE(pages.names_().contains(app::pages::kAddNewProductOrBusinessPriceView), answer == "product" || (answer == "none" && role == "manager"));
        // A blank entry is not treated as a code, and the field is left as it was typed.
        if (codes == "   ") QCOMPARE(till->barcodeField()->text(), QString("   "));
        if (QTest::currentDataTag() == QByteArray("same code twice")) {
            QVERIFY(sideLabelFits(till));
            s.shoot("barcode_till_lines");
        }
    }

    // Every amount of the selling screens carries the listing's currency,
    // else the business's, else none; never a code of its own.
    void amountsCarryTheListingsElseTheBusinesssCurrency_data() {
        QTest::addColumn<bool>("listingCurrency");
        QTest::addColumn<bool>("businessCurrency");
        QTest::addColumn<QString>("code");  // with its leading blank; empty: none
        QTest::newRow("the listing's own") << true << true << " UGX";
        QTest::newRow("the business's") << false << true << " KES";
        QTest::newRow("neither") << false << false << "";
    }
    void amountsCarryTheListingsElseTheBusinesssCurrency() {
        QFETCH(bool, listingCurrency);
        QFETCH(bool, businessCurrency);
        QFETCH(QString, code);
        offlinetest::Fixture f;
        f.backend.on("POST", "categories/get_my_categories", CannedResponse::json(drinksAndFood()));
        f.backend.on("POST", "business_prices/list", CannedResponse::json(emptyPage()));
        const Json kes{{"id", 3}, {"name", "Kenyan Shilling"}, {"code", "KES"}, {"symbol", "KSh"}};
        // The currency record travels through extra into the business. Without it the shop has
        // only its currency_id, which is the case where no code may appear.
        SaleScreen s("manager", businessCurrency ? Json{{"currency", kes}} : Json::object(), "shops", {}, 700);
        Json l = saleListing(3, 1000);
        // Taking the currency from the listing makes the program fall back to the business. The
        // same JSON is used for the cart, the tile and the held receipt, so one row covers all of
        // them.
        if (!listingCurrency) l.erase("currency");
        const app::BusinessPrice listing = *app::BusinessPrice::fromJson(l);
        auto till = s.open(new app::MinimalSalesPageView(false, true));
        s.add(l);
        s.add(l);
        QCOMPARE(till->grandTotalText(), "Grand total: 2,000.0" + code);
        QCOMPARE(qobject_cast<app::TillCartLine*>(till->cartItems().first())->priceText(), "1,000.0 x 2 = 2,000.0" + code);
        s.closeTop({});
        auto entry = s.open(new app::MakeASaleView(false, false));
        QTRY_COMPARE(entry->showing(), app::MakeASaleView::Showing::layout);
        auto layout = qobject_cast<app::ActualMakeASaleView*>(entry->shown());
        QCOMPARE(layout->grandTotalText(), "Grand total: 2,000.0" + code);
        QCOMPARE(app::ListingCardLook::tilePriceText(listing, businessCurrency ? QString("KES") : QString()), "1,000.0" + code);
        // Looks through all labels of a page for a code that has no business there: the dollar's
        // in no case, the listing's only where the listing has one. A failed check inside the
        // lambda ends the lambda, not the test, but it still counts as a failure.
        auto noOtherCode = [&](QWidget* w) {
            for (auto* label : w->findChildren<QLabel*>())
                QVERIFY2(!label->text().contains("USD") && (listingCurrency || !label->text().contains("UGX")), qPrintable(label->text()));
        };
        noOtherCode(layout);
        s.closeTop({});
        // A kept receipt named without a currency reads in the business's.
        Json receipt{{"id", 90}, {"business_id", kBusiness}, {"business_user_id", 41}, {"grand_total", 2000},
                     {"created_at", QDateTime::currentDateTime().addSecs(-3000).toString(Qt::ISODate).toStdString()},
                     {"held_receipt_products", {{{"business_price_id", 3}, {"quantity", 2}, {"price", 1000}, {"business_price", l}}}}};
        // The receipt gets a currency of its own only together with the listing. In the other rows
        // its total has to find the business's code or go without one.
        if (listingCurrency) receipt["currency"] = saleCurrency();
        f.backend.on("POST", "held_receipts/list", CannedResponse::json({{"data", {receipt}}, {"meta", {{"last_page", 1}, {"total", 1}}}}));
        auto list = s.open(new app::HeldReceiptsListView);
        QTRY_COMPARE(list->cards().size(), 1);
        QCOMPARE(list->cards().first()->findChild<QLabel*>("heldReceiptTotal")->text(), "2,000.0" + code);
        noOtherCode(list);
        if (QTest::currentDataTag() == QByteArray("the business's")) s.shoot("held_receipt_business_currency");
    }

    // The till's lines as a sale shows them: a long name over two lines, a
    // unit, a bundle; their buttons change the cart.
    void tillLineButtonsChangeTheCart() {
        offlinetest::Fixture f;
        SaleScreen s("sales", Json::object(), "shops", {}, 700);
        auto till = s.open(new app::MinimalSalesPageView(false, true));
        Json longName = saleListing(7, 250);
        longName["product"]["name"] = "Golden harvest long grain rice, family sack with a resealable top and handle, 25 kg";
        Json perKilo = saleListing(8, 3200);
        perKilo["unit"] = "kg";
        s.add(longName);
        s.add(perKilo);
        const Json tray{{"id", 7}, {"name", "Tray of 30"}, {"regular_price", 24000}};
        // Goes to the cart directly because SaleScreen::add has no place for a bundle. The tray's
        // 24000 is charged in place of the listing's own 800.
        s.cart()->addProduct("9", std::make_shared<const app::BusinessPrice>(*app::BusinessPrice::fromJson(saleListing(9, 800))),
                             std::make_shared<const app::BundleModel>(*app::BundleModel::fromJson(tray)));
        QCoreApplication::processEvents();
        s.shoot("barcode_till_several_lines");
        QCOMPARE(till->cartItems().size(), 3);
        // The till keeps its lines in the order they were added, unlike the cards of the selling
        // screen, where the newest comes first. The middle one is therefore listing 8.
        auto line = qobject_cast<app::TillCartLine*>(till->cartItems().at(1));
        QVERIFY(line);
        QCOMPARE(line->accessibleName(), QString("Item 8"));
        // The line is a single widget that draws its own buttons, so there is no child to click.
        // The press goes to the centre of the rectangle the line reports for that button.
        auto click = [&](app::TillCartLine::Button b) { QTest::mouseClick(line, Qt::LeftButton, {}, line->buttonRect(b).center()); };
        click(app::TillCartLine::Button::Increase);
        QCOMPARE(s.cart()->line("8_3200")->quantity, 2);
        QCOMPARE(line->priceText(), QString("3,200.0 x 2 = 6,400.0 UGX"));
        QCOMPARE(line->quantity(), 2);
        QCOMPARE(till->grandTotalText(), QString("Grand total: 30,650.0 UGX"));
        click(app::TillCartLine::Button::Reduce);
        QCOMPARE(s.cart()->line("8_3200")->quantity, 1);
        // A press that leaves the button before its release does nothing.
        QTest::mousePress(line, Qt::LeftButton, {}, line->buttonRect(app::TillCartLine::Button::Remove).center());
        QTest::mouseRelease(line, Qt::LeftButton, {}, line->buttonRect(app::TillCartLine::Button::Increase).center());
        QCOMPARE(s.cart()->products().size(), 3);
        // The keyboard reaches the line as it reached the buttons.
        QVERIFY(line->focusPolicy() & Qt::TabFocus);
        QTest::keyClick(line, Qt::Key_Plus);
        QCOMPARE(s.cart()->line("8_3200")->quantity, 2);
        QTest::keyClick(line, Qt::Key_Minus);
        QCOMPARE(s.cart()->line("8_3200")->quantity, 1);
        // The last one asks first.
        app::DialogService::setNextAnswer(true);
        // At a quantity of one, taking a unit away would remove the line, so the till asks first
        // and the answer queued above agrees.
        click(app::TillCartLine::Button::Reduce);
        QTRY_VERIFY(!s.cart()->line("8_3200"));
        // The earlier pointer belonged to the line that has just gone and must not be used again.
        // The first line left is listing 7.
        line = qobject_cast<app::TillCartLine*>(till->cartItems().first());
        click(app::TillCartLine::Button::Remove);
        QCOMPARE(s.cart()->products().size(), 1);
        QCOMPARE(till->cartItems().size(), 1);
    }

    // A line's measures follow what it shows, and the lines a scan adds are
    // shown in rows of their own, one under the other.
    void tillLinesFollowTheirContent() {
        app::TillCartLine line({"Tea", {}, "500.0 x 1 = 500.0 UGX", {}, 1}, {});
        // The line stands alone without a layout, so it has to be given a size. The button
        // rectangles read below are worked out from that size.
        line.resize(320, line.heightForWidth(320));
        const int shortHeight = line.heightForWidth(320);
        const QSize shortHint = line.sizeHint();
        const QRect shortRemove = line.buttonRect(app::TillCartLine::Button::Remove);
        line.setContent({"Tea of the highlands, loose leaf, in the large tin of the season", "Box of six", "500.0 x 1000 = 500,000.0 UGX",
                         "per tin", 1000});
        QVERIFY(line.heightForWidth(320) > shortHeight);
        QVERIFY(line.sizeHint().width() > shortHint.width());
        QVERIFY(line.minimumSizeHint().height() > shortHint.height());
        // Longer content makes the line higher but not wider, since nobody resized it. The remove
        // button has to stay at the right edge and must not be pushed along by the text.
        QCOMPARE(line.buttonRect(app::TillCartLine::Button::Remove).right(), shortRemove.right());
        line.setContent({"Tea", {}, "500.0 x 1 = 500.0 UGX", {}, 1});
        // Going back to the first content gives exactly the first measures, so nothing of the
        // longer text is kept in a stored size.
        QCOMPARE(line.heightForWidth(320), shortHeight);
        QCOMPARE(line.sizeHint(), shortHint);

        offlinetest::Fixture f;
        SaleScreen s("sales", Json::object(), "shops", {}, 700);
        auto till = s.open(new app::MinimalSalesPageView(false, true));
        for (int id = 4; id <= 7; ++id) s.add(saleListing(id, 1000 * id));
        QCoreApplication::processEvents();
        const QList<QWidget*> lines = till->cartItems();
        QCOMPARE(lines.size(), 4);
        for (int i = 0; i < lines.size(); ++i) {
            QVERIFY(lines[i]->isVisible());
            // Each line gets just the height it asks for at its width. Less would cut its text,
            // more would stretch it when the list is short.
            QCOMPARE(lines[i]->height(), lines[i]->heightForWidth(lines[i]->width()));
            // A line begins below the bottom edge of the one before it, so no two share any
            // pixels.
            if (i > 0) QVERIFY(lines[i]->y() > lines[i - 1]->geometry().bottom());
        }
        // The scroll bar takes a gutter kept for it: when the sale outgrows
        // the list, the lines shown keep their width and are not drawn again.
        QWidget* list = lines[0];
        while (list && !qobject_cast<QScrollArea*>(list)) list = list->parentWidget();
        QVERIFY(list);
        auto bar = static_cast<QScrollArea*>(list)->verticalScrollBar();
        QVERIFY(!bar->isVisible());
        const QRect first = lines[0]->geometry();
        PaintCounter painted;
        // Installed on the first line alone, so the count speaks of that line and not of those
        // being added. The counter is destroyed before the screen, and Qt drops a destroyed event
        // filter by itself.
        lines[0]->installEventFilter(&painted);
        // Adds lines until the scroll bar appears. The limit on the id ends the loop after 32
        // lines should the bar not come, and the check after it then fails.
        for (int id = 8; id < 40 && !bar->isVisible(); ++id) {
            s.add(saleListing(id, 1000 * id));
            QCoreApplication::processEvents();
        }
        QVERIFY(bar->isVisible());
        QCOMPARE(lines[0]->geometry(), first);
        QCOMPARE(painted.paints, 0);
        // The bar's left edge is translated into the till's coordinates. Even the last line added
        // ends before it, so the bar covers no price or button.
        QVERIFY(till->cartItems().last()->geometry().right() < bar->mapTo(till, QPoint(0, 0)).x());
        // And gives it back when the list is short again.
        s.cart()->clear(true);
        s.add(saleListing(4, 4000));
        QCoreApplication::processEvents();
        QVERIFY(!bar->isVisible());
        QCOMPARE(till->cartItems().first()->width(), first.width());
    }

    void tillShowsPricesAndKeepsItsMode() {
        offlinetest::Fixture f;
        SaleScreen s("sales", Json::object(), "shops", {}, 700);
        auto till = s.open(new app::MinimalSalesPageView(false, true));
        QVERIFY(!till->sellEnabled());
        // The listing costs 4000 but is sold at 5000, and the total has to follow the price that
        // was given.
        s.add(saleListing(4, 4000), 5000);
        QCOMPARE(till->grandTotalText(), QString("Grand total: 5,000.0 UGX"));
        QVERIFY(till->sellEnabled());
        // A change updates the lines it concerns; the others keep their rows.
        s.add(saleListing(6, 300));
        QCOMPARE(till->cartItems().size(), 2);
        // The widgets themselves are remembered. Comparing the lists of pointers later shows that
        // a change of quantity leaves both rows standing, and that removing one line leaves the
        // other's row as it was.
        QWidget* kept = till->cartItems().first();
        QWidget* second = till->cartItems().last();
        s.cart()->increaseQuantity("6_300");
        QCOMPARE(till->cartItems(), (QList<QWidget*>{kept, second}));
        QCOMPARE(qobject_cast<app::TillCartLine*>(second)->priceText(), QString("300.0 x 2 = 600.0 UGX"));
        QCOMPARE(till->findChild<QLabel*>("tillGrandTotal")->text(), QString("Grand total: 5,600.0 UGX"));
        s.cart()->remove("4_5000");
        QCOMPARE(till->cartItems(), QList<QWidget*>{second});
        // isVisibleTo asks whether the widget would show if the till did, so the answer does not
        // depend on whether the window is on screen.
        QVERIFY(!till->findChild<QWidget*>("tillEmptyState")->isVisibleTo(till));
        s.cart()->clear(true);
        QVERIFY(till->cartItems().isEmpty());
        QVERIFY(till->findChild<QWidget*>("tillEmptyState")->isVisibleTo(till));
        QVERIFY(!till->sellEnabled());
        s.shoot("barcode_till_empty");
        s.add(saleListing(4, 4000), 5000);
        till->toggleBarcodeTextField();
        // The preference is written before the next till is opened, because that one reads from it
        // whether to show the barcode field.
        QTRY_COMPARE(app::PrefsService::getBool("show_barcode_text_field").value_or(true), false);
        auto again = s.open(new app::MinimalSalesPageView(false, false));
        QVERIFY(!again->barcodeEntry());
        SalePages pages;
        again->proceedWithWalkinCustomer();
        QCOMPARE(pages.opened.first().second.value("walkIn").toBool(), true);
        // The kiosk's till hands its flag on to checkout.
        s.closeTop(QVariant());
        // This till was made with the kiosk flag on, the one closed before it with the flag off.
        // The argument is read from the last page opened, which belongs to this call.
        till->proceedWithWalkinCustomer();
        QCOMPARE(pages.opened.last().second.value("kiosk").toBool(), true);
    }

    // Either success status counts as parked; a refusal has to reach the caller as false.
    void holdFromCheckout_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("parked");
        QTest::newRow("200") << 200 << true;
        QTest::newRow("201") << 201 << true;
        QTest::newRow("refused") << 422 << false;
    }
    void holdFromCheckout() {
        QFETCH(int, status);
        QFETCH(bool, parked);
        offlinetest::Fixture f;
        f.backend.on("POST", "held_receipts/create", CannedResponse::json({{"message", "Held"}}, status));
        SaleScreen s;
        s.add(saleListing(12, 8000), 7500);
        // Stays empty until the callback comes, so a hold that was refused is not confused with
        // one that is still on its way.
        std::optional<bool> result;
        app::HeldReceiptService::holdFromCheckout(s.top(), s.cart(), s.root.holder<app::EntityManagement>(), "  till 2 ", {},
                                                  [&](bool p) { result = p; });
        QTRY_VERIFY(result);
        QCOMPARE(*result, parked);
        QVERIFY(!f.backend.requestsTo("held_receipts/create").first().header("Idempotency-Key").isEmpty());
        Json body = f.backend.requestsTo("held_receipts/create").first().json;
        // The sale it parks, as the cart knows it.
        QVERIFY(!s.cart()->saleId().isEmpty());
        QCOMPARE(QString::fromStdString(body.value("sale_id", std::string())), s.cart()->saleId());
        // The sale's id is new in each run and has been compared with the cart's already. It is
        // taken out so that the rest can be held to a fixed body.
        body.erase("sale_id");
        // Shows three things the request is made of: the price the cart charges, 7500 and not the
        // listing's 8000; the listing's currency 1, not the shop's 3; and the note without its
        // outer blanks. ordered_json compares keys in their order too.
        QCOMPARE(body, Json::parse(R"({"business_id":7,"business_user_id":41,"products":[{"business_price_id":12,"quantity":1,"price":7500.0}],
                                       "grand_total":7500.0,"currency_id":1,"note":"till 2"})"));
    }

    void useOnlineReceipt_data() {
        QTest::addColumn<int>("deleteStatus");
        QTest::addColumn<QString>("lines");
        // The quantity 2.7 is cut to 2, and 7500.4 has the same key as 7500, so the two entries
        // for listing 12 join to 2 + 1 = 3. Listing 13 keeps the receipt's price of 2000, although
        // the fetched listing now says 2500.
        QTest::newRow("consumed") << 200 << "12_7500x3 13_2000x1";
        // The receipt is deleted on the back end before its lines reach the cart. If the delete
        // fails the cart stays empty; otherwise the same goods could be sold from the cart and
        // again from the receipt.
        QTest::newRow("delete refused") << 500 << "";
    }
    void useOnlineReceipt() {
        QFETCH(int, deleteStatus);
        QFETCH(QString, lines);
        offlinetest::Fixture f;
        const Json receipt{{"id", 90}, {"business_id", kBusiness}, {"business_user_id", 41}, {"grand_total", 24500},
                           {"currency", saleCurrency()}, {"created_at", QDateTime::currentDateTime().addSecs(-3000).toString(Qt::ISODate).toStdString()},
                           {"held_receipt_products", {{{"business_price_id", 12}, {"quantity", 2.7}, {"price", 7500}, {"business_price", saleListing(12, 8000)}},
                                                      {{"business_price_id", 12}, {"quantity", 1}, {"price", 7500.4}, {"business_price", saleListing(12, 8000)}},
                                                      {{"business_price_id", 13}, {"quantity", 1}, {"price", 2000}}}}};
        f.backend.on("POST", "held_receipts/list", CannedResponse::json({{"data", {receipt}}, {"meta", {{"last_page", 1}, {"total", 1}}}}));
        f.backend.on("GET", "business_prices/fetch_this_one", CannedResponse::json(saleListing(13, 2500)));
        f.backend.on("POST", "held_receipts/delete", CannedResponse::json({{"message", "Gone"}}, deleteStatus));
        SaleScreen s;
        auto list = s.open(new app::HeldReceiptsListView);
        QTRY_COMPARE(list->cards().size(), 1);
        if (deleteStatus == 200) s.shoot("held_receipts_online");
        // Called directly with the parsed receipt in place of pressing a button on its card. The
        // second argument says whether the receipt comes from the local store; here it does not.
        list->handleUseOrder(app::HeldReceipt::fromJson(receipt), false);
        QTRY_COMPARE(int(f.backend.requestsTo("held_receipts/delete").size()), 1);
        QCOMPARE(f.backend.requestsTo("held_receipts/delete").first().json, Json({{"id", 90}}));
        // The request counted above has only been sent. The pause lets its answer come back and
        // fill the cart, or, in the refused row, gives a wrong filling the time to show.
        QTest::qWait(50);
        QStringList got;
        for (const app::CartLine& l : s.cart()->products()) got << l.cartKey + "x" + QString::number(l.quantity);
        QCOMPARE(got.join(' '), lines);
        // Only the entry without its listing inside is fetched; listing 12 came with the receipt.
        QCOMPARE(f.backend.requestsTo("business_prices/fetch_this_one").first().query.queryItemValue("id"), QString("13"));
    }

    // A line whose listing cannot be fetched keeps the receipt on the back
    // end and the cart as it was; a listing that is gone skips its line.
    void useOnlineReceiptWithAListingUnread_data() {
        // A 500 says nothing about the listing, so the whole receipt is left alone: no delete, no
        // line. A 404 says the listing is gone, so its entry is skipped and the rest is used, with
        // one delete.
        QTest::addColumn<int>("fetchStatus");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("deletes");
        QTest::newRow("refused") << 500 << "" << 0;
        QTest::newRow("gone") << 404 << "12_7500x1" << 1;
    }
    void useOnlineReceiptWithAListingUnread() {
        QFETCH(int, fetchStatus);
        QFETCH(QString, lines);
        QFETCH(int, deletes);
        offlinetest::Fixture f;
        const Json receipt{{"id", 90}, {"business_id", kBusiness}, {"business_user_id", 41}, {"grand_total", 9500},
                           {"currency", saleCurrency()}, {"created_at", QDateTime::currentDateTime().addSecs(-3000).toString(Qt::ISODate).toStdString()},
                           {"held_receipt_products", {{{"business_price_id", 12}, {"quantity", 1}, {"price", 7500}, {"business_price", saleListing(12, 8000)}},
                                                      {{"business_price_id", 13}, {"quantity", 1}, {"price", 2000}}}}};
        f.backend.on("POST", "held_receipts/list", CannedResponse::json({{"data", {receipt}}, {"meta", {{"last_page", 1}, {"total", 1}}}}));
        f.backend.on("GET", "business_prices/fetch_this_one", CannedResponse::json({{"message", "Listing store down"}}, fetchStatus));
        f.backend.on("POST", "held_receipts/delete", CannedResponse::json({{"message", "Gone"}}));
        SaleScreen s;
        auto list = s.open(new app::HeldReceiptsListView);
        QTRY_COMPARE(list->cards().size(), 1);
        list->handleUseOrder(app::HeldReceipt::fromJson(receipt), false);
        // Waits for the event that ends each road, the delete in one and the error toast in the
        // other. Only then can the count of deletes mean something, above all where it has to be
        // zero.
        if (deletes) QTRY_COMPARE(int(f.backend.requestsTo("held_receipts/delete").size()), 1);
        else QTRY_VERIFY(s.toasts.has("Error: Listing store down"));
        QCOMPARE(int(f.backend.requestsTo("held_receipts/delete").size()), deletes);
        QStringList got;
        for (const app::CartLine& l : s.cart()->products()) got << l.cartKey + "x" + QString::number(l.quantity);
        QCOMPARE(got.join(' '), lines);
    }

    void offlineHoldAndDownloadedReceiptDeletes() {
        offlinetest::Fixture f;
        offlinetest::Fixture::signIn(42);
        f.backend.on("POST", "held_receipts/delete", CannedResponse::json({{"message", "ok"}}));
        f.backend.on("POST", "held_receipts/create", CannedResponse::json({{"id", 300}}));
        // The receipt's entry carries no listing, and nothing can be fetched while offline. The
        // local copy of listing 12 is what lets the downloaded receipt be used below.
        QVERIFY(f.db().insertBusinessPricesBatch({saleListing(12, 8000)}));
        // A receipt downloaded from the back end.
        const Json downloaded{{"id", 91}, {"business_id", kBusiness}, {"business_user_id", 41}, {"grand_total", 8000},
                              {"held_receipt_products", {{{"business_price_id", 12}, {"quantity", 1}, {"price", 8000}}}}};
        // Stored as already synced and with the back end's id 91. That id is what later makes a
        // delete for the back end necessary.
        QVERIFY(f.db().insertHeldReceipt(kBusiness, 41, true, downloaded, 91));
        QVERIFY(testsupport::FakeConnectivity::instance().set(false, false));
        SaleScreen s;
        s.add(saleListing(12, 8000), 7500);
        auto list = s.open(new app::HeldReceiptsListView);
        QVERIFY(list->isOffline());
        QCOMPARE(list->offlineReceipts().size(), 1);
        // Parked offline: a row not yet synced, keyed by its local id.
        bool parked = false;
        // Offline the hold is only a row in the local database, so the callback has come by the
        // time the call returns and the next line may check it without waiting.
        list->saveCurrentCart([&](bool p) { parked = p; });
        QVERIFY(parked && s.cart()->isEmpty());
        QCOMPARE(list->offlineReceipts().size(), 2);
        const auto rows = app::OfflineService::instance().getOfflineHeldReceipts(kBusiness, 41);
        QVERIFY(rows);
        // The newest receipt comes first, so the front is the one just parked, and its price is
        // the 7500 the cart charged.
        const Json newest = rows.value.front();
        QCOMPARE(newest["is_synced"], Json(false));
        QCOMPARE(newest["products"][0]["price"], Json(7500.0));
        QVERIFY(!newest.contains("note"));
        s.shoot("held_receipts_offline");
        // The downloaded one is used offline: gone from the list, its server
        // delete waits for the internet.
        app::HeldReceipt used;
        // The receipt is found by the back end's id, because its local row id was given by the
        // database and is not known here.
        for (const auto& r : list->offlineReceipts())
            if (r.serverId == 91) used = r;
        QVERIFY(used.id);
        list->handleUseOrder(used, true);
        QTRY_COMPARE(s.cart()->products().size(), 1);
        QCOMPARE(s.cart()->products().first().cartKey, QString("12_8000"));
        QCOMPARE(app::OfflineService::instance().getOfflineHeldReceipts(kBusiness, 41).value.size(), size_t(1));
        // While offline the use of the receipt is finished locally, and nothing is tried on the
        // network. The delete is sent only once syncAll runs with the network back.
        QVERIFY(f.backend.requests().isEmpty());
        QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
        bool synced = false;
        app::SyncService::instance().syncAll([&](const app::SyncResult&) { synced = true; });
        QTRY_VERIFY(synced);
        QCOMPARE(f.backend.requestsTo("held_receipts/delete").size(), 1);
        QCOMPARE(f.backend.requestsTo("held_receipts/delete").first().json, Json({{"id", 91}}));
        // After the back end has confirmed the delete its entry leaves the queue, so the next sync
        // does not send it again.
        const auto left = f.db().getHeldReceiptDeletes();
        QVERIFY(left && left.value.empty());
        offlinetest::Fixture::signOut();
    }

    // Deleting a stored receipt by its local row id: one parked here goes at
    // once; a downloaded one waits for its server delete.
    void deleteOfflineReceiptByLocalId_data() {
        QTest::addColumn<bool>("downloaded");
        QTest::newRow("parked here") << false;
        QTest::newRow("downloaded") << true;
    }
    void deleteOfflineReceiptByLocalId() {
        QFETCH(bool, downloaded);
        offlinetest::Fixture f;
        offlinetest::Fixture::signIn(42);
        f.backend.on("POST", "held_receipts/delete", CannedResponse::json({{"message", "ok"}}));
        // A second receipt that must survive. It is stored first and has another total, so a
        // delete that took the wrong row would be noticed below.
        const Json kept{{"business_id", kBusiness}, {"business_user_id", 41}, {"grand_total", 500},
                        {"products", {{{"business_price_id", 3}, {"quantity", 1}, {"price", 500}}}}};
        const Json body{{"business_id", kBusiness}, {"business_user_id", 41}, {"grand_total", 8000},
                        {"products", {{{"business_price_id", 12}, {"quantity", 1}, {"price", 8000}}}}};
        const auto keptId = f.db().insertHeldReceipt(kBusiness, 41, false, kept, std::nullopt);
        // The two rows differ in the synced flag and in the back end's id, 91 or none. Whether a
        // delete has to be sent later follows from these.
        const auto localId = f.db().insertHeldReceipt(kBusiness, 41, downloaded, body,
                                                      downloaded ? std::optional<int64_t>(91) : std::nullopt);
        QVERIFY(keptId && localId && keptId.value != localId.value);
        QVERIFY(testsupport::FakeConnectivity::instance().set(false, false));
        SaleScreen s;
        auto list = s.open(new app::HeldReceiptsListView);
        QCOMPARE(list->offlineReceipts().size(), 2);
        app::HeldReceipt target;
        for (const auto& r : list->offlineReceipts())
            if (r.grandTotal == 8000) target = r;
        // The receipt shown in the list has to carry the local row id, since that is what the
        // delete goes by.
        QCOMPARE(target.id.value_or(0), localId.value);
        app::DialogService::setNextAnswer(true);
        list->handleDeleteOrder(target, true);
        QTRY_VERIFY(s.toasts.has("Success"));
        QCOMPARE(list->offlineReceipts().size(), 1);
        QCOMPARE(list->offlineReceipts().first().id.value_or(0), keptId.value);
        const auto left = app::OfflineService::instance().getOfflineHeldReceipts(kBusiness, 41);
        QVERIFY(left && left.value.size() == 1);
        QVERIFY(f.backend.requests().isEmpty());
        QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
        bool synced = false;
        app::SyncService::instance().syncAll([&](const app::SyncResult&) { synced = true; });
        QTRY_VERIFY(synced);
        // A receipt that was parked here is unknown to the back end, so its delete ends in the
        // local database. For the downloaded one the request names 91 and not the local id.
        QCOMPARE(int(f.backend.requestsTo("held_receipts/delete").size()), downloaded ? 1 : 0);
        if (downloaded) QCOMPARE(f.backend.requestsTo("held_receipts/delete").first().json, Json({{"id", 91}}));
        offlinetest::Fixture::signOut();
    }

    void ageAndCards_data() {
        // The column holds qint64, and Qt Test insists on the exact type when a row is filled,
        // hence the casts; the rows with day have the type already. 364 days still read as 12
        // months, as the phrase does not turn to years that early.
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("phrase");
        const qint64 day = 86400;
        QTest::newRow("44 s") << qint64(44) << "a moment ago";
        QTest::newRow("89 s") << qint64(89) << "a minute ago";
        QTest::newRow("44 min") << qint64(44 * 60) << "44 minutes ago";
        QTest::newRow("23 h") << qint64(23 * 3600) << "23 hours ago";
        QTest::newRow("29 d") << 29 * day << "29 days ago";
        QTest::newRow("364 d") << 364 * day << "12 months ago";
        QTest::newRow("2 y") << 730 * day << "2 years ago";
    }
    void ageAndCards() {
        QFETCH(qint64, seconds);
        QFETCH(QString, phrase);
        const QDateTime now = QDateTime::currentDateTime();
        // The clock is passed in and returns the same moment the age is counted back from. A slow
        // run can therefore not push 44 seconds over into the next phrase.
        QCOMPARE(app::DateService([now] { return now; }).timeAgo(now.addSecs(-seconds)), phrase);
        app::HeldReceipt empty;
        empty.businessUserId = 50;
        QCOMPARE(app::HeldReceiptListItem::summary(empty), QString("0 items"));
        // The receipt belongs to user 50. User 41 may delete it only when the last argument is
        // true; its owner may without it.
        QVERIFY(!app::HeldReceiptListItem::canDelete(empty, 41, false));
        QVERIFY(app::HeldReceiptListItem::canDelete(empty, 41, true));
        QVERIFY(app::HeldReceiptListItem::canDelete(empty, 50, false));
    }

    // Frame times with 50,000 listings in the local store: a typed code to
    // its cart line drawn at the till (offline) beside the bare barcode
    // query, a cart change and grid scrolling on the selling screen, and the
    // memory held meanwhile. Slow to set up, so it runs only on request:
    //   TAVU_BENCH_SELLING=1 build/tests/tavu_tests test_selling_screens benchFramesWithALargeCatalogue
    // TAVU_BENCH_BUSY_LOOPS=4 spins that many threads while the till is
    // timed, as a busy till shares its processor; the till's time is then
    // also split into the look-up with the line built, the layouts, and
    // the frame (polish and paint). The till is timed twice: scan after
    // scan, and with the pause of a scanner before each one.
    void benchFramesWithALargeCatalogue() {
        if (!qEnvironmentVariableIsSet("TAVU_BENCH_SELLING")) QSKIP("set TAVU_BENCH_SELLING=1 to run the benchmark");
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // Cached a page at a time, as a download stores them.
        for (int first = 1; first <= kListings; first += 500) {
            app::JsonList rows;
            for (int id = first; id < first + 500 && id <= kListings; ++id) rows.push_back(benchListing(id));
            QVERIFY(f.db().insertBusinessPricesBatch(rows));
        }
        QCOMPARE(f.db().getBusinessPricesCount(kBusiness).value, int64_t(kListings));
        // Offline, a typed code is looked up in the local store within the call, so the figures
        // hold no network time.
        QVERIFY(testsupport::FakeConnectivity::instance().set(false, false));

        app::MyApp root;
        Json business{{"id", kBusiness}, {"name", "Bench Stores"}, {"is_product", true}, {"currency_id", 1},
                      {"main_business_type", {{"id", 1}, {"name", "Shops"}, {"slug", "shops"}}}};
        root.holder<app::EntityManagement>()->editBusinessModel(
            std::make_shared<const app::Business>(*app::Business::fromJson(business)), false);
        root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member("sales"), false);
        app::CheckoutItems* cart = root.holder<app::CheckoutItems>();
        cart->clear(false);
        root.resize(1280, 800);
        root.show();
        QCoreApplication::processEvents();
        // A fixed seed draws the same listings in each run, which keeps runs comparable and the
        // line counts below the same.
        QRandomGenerator random(2024);
        // One frame as the event loop runs it: the posted layout, polish and
        // paint of what changed, then the retired widgets go. A sample that
        // painted nothing would measure nothing, so none may.
        PaintCounter counter;
        // On the application object the filter sees the events of all widgets, so a sample counts
        // as drawn whichever widget painted.
        qApp->installEventFilter(&counter);
        int blank = 0;
        auto drawn = [&] {
            counter.paints = 0;
            QCoreApplication::processEvents();
            // processEvents leaves deferred deletes alone, so they are sent here. Otherwise the
            // retired widgets would pile up, and the cost of removing them would be missing from
            // the samples.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (counter.paints == 0) ++blank;
        };

        // The bare indexed query on the same file.
        Figures query;
        for (int i = 0; i < 2000; ++i) {
            // Draws from 1 to 50000, as bounded excludes its limit. Each id was stored above, so a
            // look-up that finds nothing is an error.
            const int id = 1 + int(random.bounded(kListings));
            QElapsedTimer t;
            t.start();
            const auto row = f.db().getBusinessPriceByBarcode(kBusiness, barcodeOf(id));
            query.ms.push_back(double(t.nsecsElapsed()) / 1e6);
            QVERIFY(row && row.value);
        }
        query.print("bare barcode query");
        // Prints how the database runs the look-up, so a slow figure can be told apart from a
        // query that does not use its index.
        std::printf("its plan:\n%s\n", qPrintable(dbtest::planOfPrepared(f.database.raw(), "alt_barcode = ?")));

        // Typed code to the cart line drawn, offline; a sale of 25 lines at most.
        auto till = new app::MinimalSalesPageView(false, false);
        app::NavigationService::push(root.pageStack()->at(0), till);
        QCoreApplication::processEvents();
        // Declared before the threads that read it, and cleared before they are joined further
        // down. Without TAVU_BENCH_BUSY_LOOPS the loop count is 0 and no thread starts.
        std::atomic<bool> spin{true};
        std::vector<std::thread> loops;
        for (int n = 0; n < qEnvironmentVariableIntValue("TAVU_BENCH_BUSY_LOOPS"); ++n)
            loops.emplace_back([&spin] {
                volatile unsigned long turns = 0;
                while (spin.load(std::memory_order_relaxed)) turns = turns + 1;
            });
        // Sales of 25 lines; with a pause, the till waits for each scan in
        // its event loop as it waits for a scanner.
        // Beside the wall times: the till's own processor time per scan, and
        // the scans during which the scheduler gave the processor to others.
        struct Shares {
            Figures cpu, waited;
            int preempted = 0;
            void print(const char* mode) const {
                const std::string m(mode);
                cpu.print((m + ": the till's own processor time").c_str());
                waited.print((m + ": waiting off the processor").c_str());
                std::printf("%s: %d of %zu scans preempted\n", mode, preempted, cpu.ms.size());
            }
        };
        // Times one scan after another and splits each into look-up, layout and paint. It reports
        // trouble by returning false and not through a test macro, since the busy threads have to
        // be joined before the test may end.
        auto sell = [&](int samples, int pauseMs, Figures& scan, Figures& submitted, Figures& laidOut, Figures& painted,
                        Shares& shares) {
            for (int i = 0; i < samples; ++i) {
                // Starts a new sale after each 25 scans, outside the timed part. 500 samples thus
                // end with a full sale of 25 lines; a listing drawn twice within one sale would
                // join its line and give fewer.
                if (i % 25 == 0) {
                    cart->clear(true);
                    QCoreApplication::processEvents();
                }
                // The pause comes before the clocks are read, so it is not part of the sample.
                // Only its effect is, such as a processor that has gone to other work in the
                // meantime.
                if (pauseMs > 0) QTest::qWait(pauseMs);
                const int id = 1 + int(random.bounded(kListings));
                const int before = int(cart->products().size());
                const long switchesBefore = threadPreemptions();
                const double cpuBefore = threadCpuMs();
                QElapsedTimer t;
                t.start();
                till->barcodeField()->setText(barcodeOf(id));
                till->submitBarcode();
                const qint64 found = t.nsecsElapsed();
                // Layout requests are sent ahead of everything else so that they get a figure of
                // their own. What drawn() handles afterwards is then mostly polish and paint.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                const qint64 placed = t.nsecsElapsed();
                drawn();
                const qint64 done = t.nsecsElapsed();
                const double cpu = threadCpuMs() - cpuBefore;
                if (threadPreemptions() != switchesBefore) ++shares.preempted;
                shares.cpu.ms.push_back(cpu);
                // Wall time less processor time. The two clocks are read one after the other, so
                // the difference can fall slightly below zero and is held at 0.
                shares.waited.ms.push_back(std::max(0.0, double(done) / 1e6 - cpu));
                scan.ms.push_back(double(done) / 1e6);
                submitted.ms.push_back(double(found) / 1e6);
                // The readings add up from the same start, so the parts are differences: found at
                // 2 ms, placed at 3 and done at 5 give 2, 1 and 2 ms.
                laidOut.ms.push_back(double(placed - found) / 1e6);
                painted.ms.push_back(double(done - placed) / 1e6);
                if (int(cart->products().size()) < before) return false;
            }
            return true;
        };
        Figures scan, submitted, laidOut, painted;
        Shares shares;
        bool sold = sell(500, 0, scan, submitted, laidOut, painted, shares);
        // Read here because the paced run empties the cart and fills it again.
        const int lines = int(cart->products().size());
        // A scanner reads a code every 50 ms at the fastest.
        Figures pacedScan, pacedSubmitted, pacedLaidOut, pacedPainted;
        Shares pacedShares;
        sold = sold && sell(300, 50, pacedScan, pacedSubmitted, pacedLaidOut, pacedPainted, pacedShares);
        // The threads are stopped and joined before the first check after they were started. A
        // failed check returns, and destroying a thread that was not joined would end the whole
        // program.
        spin = false;
        for (std::thread& loop : loops) loop.join();
        QVERIFY2(sold, "a scan took a line away");
        QCOMPARE(lines, 25);
        std::printf("till timed beside %d busy loops\n", int(loops.size()));
        submitted.print("till: look-up and line built");
        laidOut.print("till: layouts");
        painted.print("till: polish and paint");
        scan.print("till: typed code to the drawn line");
        shares.print("till");
        pacedSubmitted.print("till, a scan every 50 ms: look-up and line built");
        pacedLaidOut.print("till, a scan every 50 ms: layouts");
        pacedPainted.print("till, a scan every 50 ms: polish and paint");
        pacedScan.print("till, a scan every 50 ms: typed code to the drawn line");
        pacedShares.print("till, a scan every 50 ms");
        // This goal is only printed. The pass or fail at the end uses the limit of one frame,
        // since the goal holds for a certain machine and load.
        std::printf("till goal beside four busy loops on two processors: p99 %.0f ms\n", kTillMs);
        QCOMPARE(int(cart->products().size()), 25);
        app::NavigationService::pop(till, QVariant());
        QCoreApplication::processEvents();
        cart->clear(true);

        // The selling screen's page of all listings, read from the local store.
        auto layout = new app::ActualMakeASaleView({}, false, false);
        app::NavigationService::push(root.pageStack()->at(0), layout);
        QTRY_VERIFY_WITH_TIMEOUT(layout->builtPage(0), 60000);
        auto grid = layout->builtPage(0)->findChild<app::ListingGridView*>();
        QVERIFY(grid);
        // Read a window at a time as the list scrolls: the first one is shown.
        QTRY_VERIFY_WITH_TIMEOUT(grid->model()->rowCount() > 0, 60000);
        std::printf("listings read for the first screen: %d of %d\n", grid->model()->rowCount(), kListings);
        // The first full drawing is done before the timing starts, so that the first sample
        // measures a cart change and not the page's opening.
        root.repaint();
        Figures change;
        for (int i = 0; i < 500; ++i) {
            if (i % 25 == 0) {
                cart->clear(true);
                QCoreApplication::processEvents();
            }
            const int id = 1 + int(random.bounded(kListings));
            // The listing is parsed before the timer starts. The sample then covers the cart's
            // change and its drawing only.
            const auto parsed = app::BusinessPrice::fromJson(benchListing(id));
            QVERIFY(parsed);
            auto listing = std::make_shared<const app::BusinessPrice>(*parsed);
            QElapsedTimer t;
            t.start();
            cart->addProduct(QString::number(id), listing, nullptr, std::nullopt);
            drawn();
            change.ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        change.print("selling screen: cart change drawn");

        Figures scroll;
        QScrollBar* bar = grid->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        for (int i = 0; i < 600; ++i) {
            QElapsedTimer t;
            t.start();
            // Down the list (back to the top at its end), then jumps; every sample moves.
            int to = i < 300 ? bar->value() + bar->singleStep() * 3 : int(random.bounded(bar->maximum() + 1));
            // Past the end the list starts again at the top. Setting the bar to its maximum
            // repeatedly would not move anything.
            if (to > bar->maximum()) to = 0;
            // A step to the present position would paint nothing and count as blank, so it is
            // moved by one: up, or from 0 down to 1.
            if (to == bar->value()) to = to > 0 ? to - 1 : 1;
            bar->setValue(to);
            drawn();
            scroll.ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        scroll.print("selling screen: grid scrolled and drawn");
        std::printf("listings read by the end of the scrolling: %d\n", grid->model()->rowCount());

        // Read while the root, the selling screen and the listings it has loaded are alive;
        // afterwards the figure would no longer be that of a working till.
        const double busy = residentMb("VmRSS:"), peak = residentMb("VmHWM:");
        std::printf("memory: %.1f MB resident while busy, %.1f MB peak (goal %.0f MB)\n", busy, peak, kMemoryMb);
        // glibc's own account of the heap. Memory that was freed but not given back still counts
        // as resident, and this line shows how much of the figure above that is.
        const struct mallinfo2 heap = mallinfo2();
        std::printf("heap: %.1f MB in use, %.1f MB free but held\n", double(heap.uordblks) / 1048576.0,
                    double(heap.fordblks) / 1048576.0);

        qApp->removeEventFilter(&counter);
        // Covers all samples drawn since the filter was installed, the till's, the cart's and the
        // grid's. One that painted nothing would have made the figures look better than they are.
        QCOMPARE(blank, 0);
        // Checked ahead of the limits so that a set without samples fails with its own message.
        // The bare query and the processor times have no limit and would otherwise pass empty.
        for (const Figures* f : {&query, &scan, &pacedScan, &shares.cpu, &pacedShares.cpu, &change, &scroll})
            QVERIFY2(f->measured(), "a figure measured nothing");
        QVERIFY2(scan.p(0.99) <= kFrameMs, "till p99 over one frame");
        QVERIFY2(change.p(0.99) <= kFrameMs, "cart change p99 over one frame");
        QVERIFY2(scroll.p(0.99) <= kFrameMs, "scrolling p99 over one frame");
        QVERIFY2(busy <= kMemoryMb, "busy memory over the goal");
        QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    }
};

TAVU_TEST_MAIN(TestSellingScreens)
}  // namespace test_selling_screens

#include "test_selling_screens.moc"
