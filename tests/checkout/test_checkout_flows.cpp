// Checkout's screens and flows with the interface root over the fake back
// end: the confirmation dialog, the batch picker, the order payment flow
// with a short poll interval, printing after a sale with a fake printer,
// the kiosk administrator's PIN door, and pictures of each screen.

#include "checkout/checkout_screens.h"
#include "offline/offline_test_util.h"
#include "order/orders_world.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "business_price/business_price.h"
#include "business_user/business_user.h"
#include "checkout/models/checkout_customer.h"
#include "checkout/models/checkout_items.h"
#include "checkout/checkout_state.h"
#include "checkout/kiosk_admin_gate.h"
#include "checkout/ui/checkout_pages.h"
#include "checkout/ui/finish_order_view.h"
#include "checkout/ui/held_receipts_list_view.h"
#include "dashboard/models/home_rules.h"
#include "dashboard/models/menu_model.h"
#include "checkout/ui/kiosk_admin_pin_dialog.h"
#include "pos_mode/widgets/pin_input_widget.h"
#include "checkout/ui/order_confirmation_dialog.h"
#include "checkout/ui/sale_receipt_printer.h"
#include "inventory_batches/batch_selection.h"
#include "inventory_batches/inventory_batch_model.h"
#include "inventory_batches/ui/select_batches_view.h"
#include "lan/lan_api_interceptor.h"
#include "lan/lan_tills.h"
#include "lan/sync/cloud_sync_service.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/ui/my_app.h"
#include "offline/database/database_helper.h"
#include "order/models/order_model.h"
#include "order/models/order_payment_machine.h"
#include "order/ui/order_payment_flow_page.h"
#include "pos_mode/models/pos_operator.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "pos_mode/services/pin_attempt_guard.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/payment_status_poller.h"
#include "services_and_utils/permission_checker.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/temp_environment.h"
#include "support/toast_recorder.h"
#include "support/qtest_kit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>

namespace test_checkout_flows {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;

// Runs the checkout screens, the payment machine, the receipt printer and the PIN door against
// canned answers. Each test makes its own Fixture, registers the answers it needs, then builds a
// Till or the bare object under test and waits with the QTRY macros for the asynchronous part to
// settle. The small builders below make the listing, shop and batch records the tests sell from.
// The printer function, the dialog answers, the poll interval and the shared PIN guard are static
// state that outlives a test, so tests that change them put them back or clear them.
Json currency() { return {{"id", 3}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}; }

// The product id is derived from the listing id, so listing 12 carries product 512, the pair that
// the catalogue rows of the receipt tests use. The JSON must be readable because the result of
// fromJson is dereferenced unchecked.
std::shared_ptr<const app::BusinessPrice> listing(int id, double price, bool batches = false) {
    Json j{{"id", id}, {"price", price}, {"currency", currency()}, {"unit", "pcs"},
           {"product", {{"id", 500 + id}, {"name", "Item " + std::to_string(id)}}}};
    if (batches) j["track_inventory"] = true, j["use_batch_tracking"] = true;
    return std::make_shared<const app::BusinessPrice>(*app::BusinessPrice::fromJson(j));
}

// The flags are written after the base fields, so a flag with the same key replaces the base
// value: passing "name" would rename the shop.
std::shared_ptr<const app::Business> shop(const Json& flags = Json::object()) {
    Json j{{"id", 7}, {"name", "Mama Nakato Stores"}, {"currency_id", 3}, {"currency", currency()}};
    for (auto it = flags.begin(); it != flags.end(); ++it) j[it.key()] = it.value();
    return std::make_shared<const app::Business>(*app::Business::fromJson(j));
}

// Without expiryDays the "expiry_date" key is left out altogether, which stands for a batch that
// does not expire. The days count from the present moment, so -1 gives a batch that expired a day
// ago.
Json batch(int id, double left, std::optional<int> expiryDays) {
    Json b{{"id", id}, {"batch_number", "B-" + std::to_string(id)}, {"quantity_remaining", left}, {"cost_price", 1200}};
    if (expiryDays) b["expiry_date"] = QDateTime::currentDateTime().addDays(*expiryDays).toString(Qt::ISODate).toStdString();
    return b;
}

// Unlike the till in checkouttest this one holds no Fixture, signs nobody in and leaves the
// preferences alone. A test declares its Fixture before the Till, so that the window is destroyed
// first and the environment it runs in last.
struct Till {
    app::MyApp root;
    Till(const Json& flags = Json::object(), int width = 1200) {
        root.holder<app::EntityManagement>()->editBusinessModel(shop(flags), false);
        root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member("manager"), false);
        root.holder<app::CheckoutItems>()->clear(false);
        root.holder<app::CheckoutCustomer>()->clear();
        root.resize(width, 800);
        root.show();
    }
    app::CheckoutItems* cart() { return root.holder<app::CheckoutItems>(); }
    template <class T>
    T* open(T* page, app::PageStack::Completion done = {}) {
        // Pages are pushed from the bottom page of the stack, so a second page can be opened
        // without closing the first. The events are processed once so that work posted by the push
        // is done before the test looks at the page.
        app::NavigationService::push(root.pageStack()->at(0), page, std::move(done));
        QCoreApplication::processEvents();
        return page;
    }
    void shoot(const QString& name) {
        // Several rounds are run because handling one event, such as a layout request, can post
        // others that change the picture. A failed QVERIFY here returns from shoot alone: the test
        // is marked as failed but carries on after the call.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

using ClientTill = testsupport::PairedClientTill;

// A cash sale of `quantity` of listing 12 at 2,500 checked out on the client
// till; true once checkout closed after printing.
bool sellOnClientTill(app::CheckoutItems& cart, app::CheckoutCustomer& customers, app::SaleReceiptPrinter& printer,
                      int quantity = 1) {
    app::CheckoutState s(true, false, &cart, &customers);
    if (!testsupport::FakeConnectivity::instance().set(true, false)) return false;
    // Payment before service with cash preselected lets submit go through without the test
    // choosing a method.
    s.bind(shop({{"enforce_payment_before_service", true}, {"default_selected_payment_method", "cash"}}), 7);
    cart.addProduct("12", listing(12, 2500));
    // Each further unit is added under the same cart key "12", so the units belong to one line. A
    // quantity of 2 makes 2 x 2,500 = 5,000, the amount the receipt tests look for.
    for (int i = 1; i < quantity; ++i) cart.addProduct("12", listing(12, 2500));
    app::CheckoutState::Hooks h;
    // The sale's id goes to the printer along with the callback that lets checkout go on, so
    // checkout does not finish before the printer has called done. The printer is held by
    // reference and has to outlive the state.
    h.printRecorded = [&](const QString& id, std::function<void()> done) { printer.printRecorded(id, done); };
    s.setHooks(h);
    // The spy is set up before submit, since a finish that came during submit would be missed
    // otherwise.
    QSignalSpy finished(&s, &app::CheckoutState::finished);
    s.submit();
    return testsupport::waitUntil([&] { return finished.size() == 1; });
}

// Gathers the text of the labels at any depth below w, hidden ones included, one after another on
// lines of their own. Text on buttons and in input fields is not part of it, so a check that
// something is absent covers labels only.
QString texts(const QWidget* w) {
    QStringList out;
    for (const QLabel* l : w->findChildren<QLabel*>()) out << l->text();
    return out.join('\n');
}

// Qt Test runs each private slot as a test, except initTestCase, cleanup and the slots ending in
// _data, which supply the rows for the test of the same name.
class TestCheckoutFlows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY(checkouttest::prepareScreens());
        // The interval is a process-wide default, so it holds for each payment followed in this
        // run. At 10 ms the 36 checks of the time-out test need about 0.4 s plus the answers, well
        // inside the wait of a QTRY macro.
        app::PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds(10));
    }
    // Runs after each test, failed ones too, so an answer queued for a question that never came
    // cannot answer one in the next test.
    void cleanup() {
        app::DialogService::clearAnswers();
        app::DialogService::clearAsked();
    }

    void confirmationDialog() {
        offlinetest::Fixture f;
        app::OrderConfirmationDialog::Sale sale;
        sale.currencyCode = "UGX";
        // Five lines of two units each, at 1,000 to 5,000 a unit, so the first row has to show the
        // line amount 2 x 1,000 = 2,000 and not the unit price.
        for (int i = 1; i <= 5; ++i) {
            app::CartLine line;
            line.model = listing(i, 1000 * i);
            line.quantity = 2;
            line.cartKey = QString::number(i);
            sale.lines << line;
        }
        const QStringList rows = app::OrderConfirmationDialog::productRows(sale);
        // Three product rows and a closing row stand for the five lines: 5 - 3 = 2 are left for
        // "... and 2 more".
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.first(), QString("Item 1 x2  2,000 UGX"));
        QCOMPARE(rows.last(), QString("... and 2 more"));
        sale.isKiosk = true;
        // A kiosk's dialog offers no checkbox, so its customer cannot switch the confirmation off
        // for the till.
        QVERIFY(!app::OrderConfirmationDialog(sale, {}).findChild<QCheckBox*>());
        sale.isKiosk = false;
        Till till;
        auto dialog = new app::OrderConfirmationDialog(sale, {});
        // The starting text tells a dialog that has not answered from one that answered false.
        QVariant answer = "unset";
        app::DialogService::showDialog(till.root.pageStack()->top(), dialog, [&](const QVariant& r) { answer = r; });
        // The box is ticked and the dialog then cancelled: the preference must stay unset, so a
        // cancelled dialog does not store the choice.
        dialog->findChild<QCheckBox*>()->setChecked(true);
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == "Cancel") b->click();
        QTRY_COMPARE(answer, QVariant(false));
        QCOMPARE(app::PrefsService::getBool("show_order_confirmation_dialog"), std::nullopt);
    }

    // The payment choice in words on the confirmation: a sale paid later is
    // "Pay Later", and a kiosk's customer is told it is paid at pickup.
    void confirmationSaysThePaymentInWords_data() {
        QTest::addColumn<QString>("slug");
        QTest::addColumn<bool>("kiosk");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("pickup");
        // The pickup words need both conditions, a kiosk and "pay_later". The rows take the four
        // combinations, and the badge depends on the slug alone.
        QTest::newRow("cash") << "cash" << false << "Cash" << false;
        QTest::newRow("pay later") << "pay_later" << false << "Pay Later" << false;
        QTest::newRow("kiosk pay later") << "pay_later" << true << "Pay Later" << true;
        QTest::newRow("kiosk cash") << "cash" << true << "Cash" << false;
    }
    void confirmationSaysThePaymentInWords() {
        QFETCH(QString, slug);
        QFETCH(bool, kiosk);
        QFETCH(QString, badge);
        QFETCH(bool, pickup);
        offlinetest::Fixture f;
        app::OrderConfirmationDialog::Sale sale;
        sale.currencyCode = "UGX";
        sale.walkIn = true;
        sale.isKiosk = kiosk;
        sale.methodSlug = slug;
        app::OrderConfirmationDialog dialog(sale, {});
        auto shown = dialog.findChild<QLabel*>("methodBadge");
        QVERIFY(shown);
        QCOMPARE(shown->text(), badge);
        auto words = dialog.findChild<QLabel*>("payAtPickup");
        // The label must be missing, not merely hidden, when the words do not apply, because
        // findChild also returns hidden widgets.
        QCOMPARE(words != nullptr, pickup);
        if (words) QCOMPARE(words->text(), QString("No worries! You can pay when you pick up your order."));
    }

    // The confirmation and print-receipt dialogs over a busy page: inside
    // each, the page behind does not show through.
    void dialogsAreOpaque_data() {
        QTest::addColumn<QString>("which");
        QTest::newRow("order confirmation") << "confirm";
        QTest::newRow("print receipt") << "print";
    }
    void dialogsAreOpaque() {
        QFETCH(QString, which);
        offlinetest::Fixture f;
        // With this preference on, the printer is expected to ask before it prints, and that
        // question is the dialog the second row looks at.
        app::PrefsService::setBool("show_print_confirmation_dialog", true);
        Till till;
        auto busy = new QWidget;
        busy->setObjectName("busyPage");
        // Background and text share one loud colour, so whichever part of the page shows through a
        // dialog gives pixels that can be counted.
        busy->setStyleSheet("QWidget#busyPage { background: #FF00FF; } QLabel { font-size: 22px; color: #FF00FF; }");
        busy->setAttribute(Qt::WA_StyledBackground, true);
        auto grid = new QGridLayout(busy);
        // Fills 20 rows of 3 columns: label 59 lands in row 59 / 3 = 19, column 59 % 3 = 2. The
        // text therefore reaches behind the dialog wherever it is placed.
        for (int i = 0; i < 60; ++i) grid->addWidget(new QLabel("Busy page text " + QString::number(i)), i / 3, i % 3);
        till.open(busy);
        QWidget* dialog = nullptr;
        if (which == "confirm") {
            app::OrderConfirmationDialog::Sale sale;
            sale.currencyCode = "UGX";
            app::CartLine line;
            line.model = listing(1, 2500);
            line.quantity = 2;
            line.cartKey = "1";
            sale.lines << line;
            app::OrderConfirmationDialog::show(busy, sale, [](bool) {});
            // The assignment sits inside the condition, so each retry repeats the search and
            // dialog is set once the widget exists.
            QTRY_VERIFY((dialog = busy->window()->findChild<app::OrderConfirmationDialog*>()));
        } else {
            f.backend.on("GET", "orders/get_this_order",
                         CannedResponse::json({{"id", 5}, {"status", "completed"}, {"grand_total", 5000}}));
            auto printer = new app::SaleReceiptPrinter(busy, shop());
            // The page owns the printer, which has to live on after this block while its question
            // is on the screen.
            printer->setParent(busy);
            printer->printRecorded("5", [] {});
            QTRY_VERIFY((dialog = busy->window()->findChild<QWidget*>("PrintReceiptQuestion")));
        }
        till.shoot("dialog_over_busy_page_" + which);
        const QImage shot = till.root.grab().toImage();
        // The rectangle is mapped into the root's coordinates because the picture was taken of the
        // root, not of the dialog.
        const QRect inside(dialog->mapTo(&till.root, QPoint(0, 0)), dialog->size());
        int magenta = 0;
        // The outer two pixels are left out, since a border or a rounded corner may blend with the
        // page there. Sampling each third pixel both ways reads about one in nine, which is enough
        // to meet large text.
        for (int y = inside.top() + 2; y < inside.bottom() - 2; y += 3)
            for (int x = inside.left() + 2; x < inside.right() - 2; x += 3) {
                const QColor c = shot.pixelColor(x, y);
                // The limits also catch the page's colour when a backdrop dims it: at half
                // strength 255, 0, 255 becomes about 127, 0, 127, which still passes 120 and stays
                // under 60.
                if (c.red() > 120 && c.blue() > 120 && c.green() < 60) ++magenta;
            }
        QCOMPARE(magenta, 0);
    }

    // The hold button's "(Ctrl+H)" is bound: the key holds the cart.
    void ctrlHHoldsTheReceipt() {
        offlinetest::Fixture f;
        offlinetest::Fixture::signIn(42);
        f.backend.on("POST", "held_receipts/create", CannedResponse::json({{"message", "Receipt held"}, {"data", {{"id", 5}}}}));
        Till till;
        // There has to be something in the cart to hold.
        till.cart()->addProduct("1", listing(1, 2500));
        auto view = till.open(new app::FinishOrderView(true, false));
        // A shortcut is only delivered to a window that is on the screen, so the key press has to
        // wait for it.
        QVERIFY(QTest::qWaitForWindowExposed(&till.root));
        QVERIFY(view->findChild<QWidget*>("holdButton"));
        // The keys go to the window and not to the button, so the request can only come from the
        // bound shortcut. Exactly one is expected: a key bound twice would hold the cart twice or
        // not at all.
        QTest::keySequence(&till.root, QKeySequence("Ctrl+H"));
        QTRY_COMPARE(f.backend.requestsTo("held_receipts/create").size(), 1);
    }

    void batchesFirstExpiryFirst() {
        offlinetest::Fixture f;
        // Five units are wanted. Batch 4 has nothing left and batch 5 has expired, which leaves
        // three. By expiry they come as 3 (2 days), 1 (10 days) and then 2, which has no expiry
        // and so goes last. They give 1 + 3 + 1 = 5, and the last unit is all that is taken from
        // the ten of batch 2.
        f.backend.on("GET", "inventory_batches", CannedResponse::json(
            {{"data", Json::array({batch(1, 3, 10), batch(2, 10, std::nullopt), batch(3, 1, 2), batch(4, 0, 5), batch(5, 9, -1)})}}));
        Till till;
        auto view = till.open(new app::SelectBatchesView(listing(40, 500, true), 5, nullptr));
        QTRY_VERIFY(!view->selection()->isLoading());
        const Json r = view->selection()->result();
        QCOMPARE(r.size(), size_t(3));
        QCOMPARE(r[0]["inventory_batch_id"], Json(3));
        QCOMPARE(r[0]["quantity"], Json(1.0));
        QCOMPARE(r[1]["inventory_batch_id"], Json(1));
        QCOMPARE(r[1]["quantity"], Json(3.0));
        QCOMPARE(r[2]["inventory_batch_id"], Json(2));
        QCOMPARE(r[2]["quantity"], Json(1.0));
        // The list offered holds the three usable batches, so the empty and the expired one are
        // dropped from view and not just passed over in the choice.
        QCOMPARE(view->selection()->batches().size(), 3);
        QVERIFY(view->findChild<QLabel*>("summary")->text().contains("5.0 / 5"));
        till.shoot("checkout_batch_picker");
    }

    // The batches are the list under "data", or the body itself; a body of
    // another shape, or a batch that does not read, fails the page with its
    // error rather than offer fewer batches.
    void batchAnswersThatDoNotRead() {
        offlinetest::Fixture f;
        const QString unreadable = app::ApiResponse::unreadableText();
        // Each row pairs an answer with what the page should make of it. An empty list under
        // "data" is a valid answer with no batches, while an object there, a missing "data" or a
        // bare text is an error. In the last two rows one good batch stands beside one that cannot
        // be read, and the good one does not rescue the answer.
        const struct {
            Json body;
            QString outcome;  // "N batches", else the error shown
        } answers[] = {
            {{{"data", Json::array({batch(1, 5, 30), batch(2, 3, 40)})}, {"meta", {{"current_page", 1}, {"last_page", 1}}}}, "2 batches"},
            {Json::array({batch(1, 5, 30)}), "1 batches"},
            {{{"data", Json::array()}}, "0 batches"},
            {{{"data", {{"id", 1}}}}, unreadable},
            {{{"message", "ok"}}, unreadable},
            {Json("ok"), unreadable},
            {{{"data", Json::array({batch(1, 5, 30), Json{{"id", 2}, {"batch_number", Json::array()}}})}},
             "Failed to create InventoryBatchModel from JSON"},
            {{{"data", Json::array({batch(1, 5, 30), 7})}}, "Failed to create InventoryBatchModel from JSON: not an object"},
        };
        for (const auto& a : answers) {
            f.backend.on("GET", "inventory_batches", CannedResponse::json(a.body));
            app::BatchSelection s(40, 3, nullptr);
            s.fetch();
            QTRY_VERIFY(!s.isLoading());
            const QString got = s.hasError() ? s.errorMessage() : QStringLiteral("%1 batches").arg(s.batches().size());
            // Only the beginning is compared, because an error text may go on with details after
            // the part the row gives. The failure message prints the body, since the rows have no
            // names.
            QVERIFY2(got.startsWith(a.outcome), qPrintable(QString::fromStdString(a.body.dump()) + " -> " + got));
            // An outcome ending in "batches" is a success and any other is an error text, so the
            // row needs no separate flag.
            QCOMPARE(s.hasError(), !a.outcome.endsWith("batches"));
        }
    }

    void batchPaging() {
        offlinetest::Fixture f;
        int page2Calls = 0;
        f.backend.on("GET", "inventory_batches", [&](const testsupport::RecordedRequest& r) {
            Json data = Json::array();
            if (r.query.queryItemValue("page") == "1") {
                // Batches 1 to 5 expired two days ago and 6 to 20 are good, expiring in 36 to 50
                // days, so a page of 20 records leaves 15 to offer.
                for (int i = 1; i <= 20; ++i) data.push_back(batch(i, 5, i <= 5 ? -2 : 30 + i));
                return CannedResponse::json({{"data", data}});
            }
            // The first request for the second page fails and later ones succeed with batch 100,
            // so the count tells a failed load from its repeat.
            if (++page2Calls == 1) return CannedResponse::json({{"message", "busy"}}, 500);
            data.push_back(batch(100, 5, 90));
            return CannedResponse::json({{"data", data}});
        });
        app::BatchSelection s(40, 3, nullptr);
        s.fetch();
        QTRY_VERIFY(!s.isLoading());
        QCOMPARE(s.batches().size(), 15);
        // Whether more pages exist has to be judged by the 20 records received. Judged by the 15
        // kept, the page would look short and the remaining batches could never be reached.
        QVERIFY(s.hasMore());  // 20 records came, 5 of them expired
        s.fetchMore();
        QTRY_VERIFY(!s.isLoading());
        QCOMPARE(page2Calls, 1);
        // The page number moves only after a page has loaded. Had it moved on the failure, the
        // next call would ask for page 3 and batch 100 would be skipped.
        QCOMPARE(s.page(), 1);
        s.fetchMore();  // the failed page is asked for again
        // The request count is awaited first, so the check of the loading state below looks at
        // this load after its request has gone out.
        QTRY_COMPARE(page2Calls, 2);
        QTRY_VERIFY(!s.isLoading());
        QCOMPARE(s.batches().size(), 16);
        // A refresh during a load: the older answer is dropped.
        s.fetch(false);
        s.fetch(true);
        QTRY_VERIFY(!s.isLoading());
        // The pause gives the older answer time to arrive, since isLoading may already be false
        // when it does. If it were added to the list, the same ids would appear twice and the set
        // of ids would be smaller than the list.
        QTest::qWait(50);
        QSet<int64_t> ids;
        for (const auto& b : s.batches()) ids.insert(*b.id);
        QCOMPARE(ids.size(), s.batches().size());
    }

    void paymentTimesOutAfter36Checks() {
        offlinetest::Fixture f;
        testsupport::ToastRecorder toasts;
        int checks = 0;
        // The answer below captures this flag by reference, so the test can change the fate of the
        // payment while it is being polled.
        bool succeedNow = false;
        f.backend.on("POST", "orders/initiate-payment", CannedResponse::json({{"payment_id", "77"}}, 201));
        f.backend.on("GET", "payments/77/status", [&](const testsupport::RecordedRequest&) {
            ++checks;
            return CannedResponse::json(succeedNow ? Json{{"status", "SUCCESSFUL"}, {"order_id", 991}} : Json{{"status", "pending"}});
        });
        Till till;
        app::OrderPaymentMachine::Creation c;
        c.orderData = {{"payment_method_slug", "mobile_money"}};
        c.amount = 10000;
        c.currencyCode = "UGX";
        c.productCount = 2;
        // The subject names the sale being paid for. The key of an unsettled payment is kept under
        // it, which is how the test finds that key further down.
        c.subject = app::PaymentSubject::of(7, "sale", "two-items");
        auto page = till.open(new app::OrderPaymentFlowPage(new app::OrderPaymentMachine(c)));
        app::OrderPaymentMachine* m = page->machine();
        m->selectMethod(app::OrderPaymentMethod::mobileMoney);
        m->continueWithMethod();
        QCOMPARE(m->step(), app::OrderPaymentStep::enterPhone);
        till.shoot("checkout_payment_phone");
        m->initiateMobileMoney("0772123456", "256");
        QTRY_COMPARE(m->step(), app::OrderPaymentStep::waitingForPayment);
        const auto sent = f.backend.requestsTo("orders/initiate-payment");
        // The number typed with its leading 0 and the country code 256 become one international
        // number: 0772123456 loses the 0 and gains +256.
        QCOMPARE(sent.first().json["phone_number"], Json("+256772123456"));
        // Under the key of the sale it pays for, kept until its status settles it.
        QCOMPARE(QString::fromUtf8(sent.first().header("Idempotency-Key")),
                 app::UnsettledPayments::instance().find(*c.subject)->key);
        till.shoot("checkout_payment_waiting");
        QTRY_COMPARE(m->step(), app::OrderPaymentStep::failed);
        // The count must stop at exactly 36: the machine has given up by itself, as the answers
        // said "pending" to the end.
        QCOMPARE(checks, 36);
        // No answer is not a failure: the outcome is said as unknown, the order pending.
        QVERIFY(m->outcomeUnknown());
        QCOMPARE(m->failureReason(), QString("The outcome of this payment is not known yet: it may still go through. The order stays pending. Press Try Again to check it again, or look in the payment history before taking another payment."));
        QCOMPARE(page->findChild<QLabel*>("failedTitle")->text(), QString("\u231B\nPayment Not Confirmed Yet"));
        till.shoot("checkout_payment_failed");
        // Try Again looks at the same payment: still open, it is followed again.
        m->retry();
        QTRY_COMPARE(m->step(), app::OrderPaymentStep::waitingForPayment);
        // Check 37 is the look that Try Again makes itself. More than 37 shows that regular
        // polling has started again after it.
        QTRY_VERIFY(checks > 37);
        // It went through meanwhile: paid, with no second prompt.
        succeedNow = true;
        QTRY_COMPARE(m->step(), app::OrderPaymentStep::success);
        // One request to start a payment in the whole test: following the payment again after the
        // time-out must not ask the customer to pay twice.
        QCOMPARE(f.backend.requestsTo("orders/initiate-payment").size(), 1);
        // The order id arrives as the number 991 and is handed on as text.
        QCOMPARE(m->doneResult(), QVariant(QString("991")));
        till.shoot("checkout_payment_success");
    }

    void acceptedWithoutPaymentIdFails() {
        offlinetest::Fixture f;
        f.backend.on("POST", "orders/initiate-payment", CannedResponse::json({{"message", "ok"}}, 200));
        app::OrderPaymentMachine::Creation c;
        c.amount = 500;
        // The machine is used without its page here, so the test binds the shop and the business
        // id itself before it chooses a method.
        app::OrderPaymentMachine m(c);
        m.bind(shop(), 7);
        m.selectMethod(app::OrderPaymentMethod::mobileMoney);
        m.continueWithMethod();
        m.initiateMobileMoney("772123456", "256");
        // A status of 200 does not suffice: without a payment id there is nothing to poll, so
        // waiting could never end. The machine has to fail at once.
        QTRY_COMPARE(m.step(), app::OrderPaymentStep::failed);
        QCOMPARE(f.backend.requestsTo("payments/77/status").size(), 0);
    }

    void printingAfterASale() {
        offlinetest::Fixture f;
        f.backend.on("GET", "orders/get_this_order", CannedResponse::json({{"id", 88}, {"status", "pending"}}));
        // Unplugged at the first try; the cashier plugs it in while the
        // failure question is up.
        bool plugged = false;
        QList<int64_t> printed;
        app::SaleReceiptPrinter::setPrinter([&](QWidget*, const app::OrderModel& o, auto, std::function<void(bool)> done) {
            if (plugged) printed << o.id.value_or(0);
            // The outcome is copied and plugged is set before done is called, because done may
            // lead straight into a second try. The first try thus reports failure and records
            // nothing, and the retry records order 88 once.
            const bool ok = plugged;
            plugged = true;
            done(ok);
        });
        // Short limits keep the slow case below brief. They are static like the printer function,
        // so both are put back at the end of the test.
        app::SaleReceiptPrinter::setLimits(std::chrono::milliseconds(300), std::chrono::milliseconds(300));
        Till till;
        testsupport::ToastRecorder toasts;  // after the window, which installs its own toasts
        QWidget* screen = till.root.pageStack()->top();
        app::SaleReceiptPrinter p(screen, shop({{"print_receipt_on_every_order", true}}));
        bool done = false;
        app::DialogService::clearAsked();
        // The answer is queued before printing starts, since the question is answered as soon as
        // it is asked.
        app::DialogService::setNextAnswer(true);  // Retry
        p.printRecorded("88", [&] { done = true; });
        QTRY_VERIFY(done);
        QCOMPARE(app::DialogService::asked().size(), 1);
        QCOMPARE(app::DialogService::asked().first().title, QString("Printing Failed"));
        QCOMPARE(printed, QList<int64_t>{88});
        // Printing switched off on this computer: nothing is fetched.
        f.backend.clearRequests();
        app::PrefsService::setBool("disable_printing_on_device", true);
        done = false;
        p.printRecorded("88", [&] { done = true; });
        QTRY_VERIFY(done);
        QCOMPARE(f.backend.requestsTo("orders/get_this_order").size(), 0);
        // Printing has to be on again, or the next print would end before its fetch and the time
        // limit would not be tested.
        app::PrefsService::setBool("disable_printing_on_device", false);
        // A fetch slower than the limit.
        f.backend.on("GET", "orders/get_this_order", [](const testsupport::RecordedRequest&) {
            CannedResponse r = CannedResponse::json({{"id", 88}});
            // 1,500 ms is well over the 300 ms limit, so the printer has to give up by itself. It
            // must still call done, or the checkout would stay open after a sale that has already
            // been made.
            r.delayMs = 1500;
            return r;
        });
        app::DialogService::setNextAnswer(false);  // Skip
        done = false;
        p.printRecorded("88", [&] { done = true; });
        QTRY_VERIFY(done);
        QVERIFY(toasts.has(app::ToastKind::Warning, "Order created but couldn't fetch details for printing"));
        app::SaleReceiptPrinter::setPrinter({});
        app::SaleReceiptPrinter::setLimits(std::chrono::seconds(10), std::chrono::seconds(30));
    }

    // A kiosk's screen faces its customer: no printer question, no failure
    // question and no notice about the USB printer; the receipt still
    // prints when the business prints every order.
    void aKioskCustomerIsAskedNothingAboutThePrinter() {
        offlinetest::Fixture f;
        f.backend.on("GET", "orders/get_this_order", CannedResponse::json({{"id", 88}, {"status", "pending"}}));
        QList<int64_t> printed;
        bool works = false;
        app::SaleReceiptPrinter::setPrinter([&](QWidget*, const app::OrderModel& o, auto, std::function<void(bool)> done) {
            if (works) printed << o.id.value_or(0);
            done(works);
        });
        // This preference makes a printer at a staffed till ask first. It is on here so that the
        // silence below comes from facing a customer and not from the setting.
        app::PrefsService::setBool("show_print_confirmation_dialog", true);
        Till till(Json{{"print_receipt_on_every_order", true}});
        till.cart()->addProduct("1", listing(1, 2500));
        QWidget* screen = till.root.pageStack()->top();
        app::DialogService::clearAsked();
        // Four prints are run, with every-order printing off and on and with the printer failing
        // and working. Only the last, with both on, may record order 88. The other three still
        // have to call done, so that a customer is never left waiting on a printer.
        for (const bool everyOrder : {false, true}) {
            app::SaleReceiptPrinter p(screen, shop({{"print_receipt_on_every_order", everyOrder}}));
            p.faceCustomer();
            for (const bool ok : {false, true}) {
                works = ok;
                bool done = false;
                p.printRecorded("88", [&] { done = true; });
                QTRY_VERIFY(done);
            }
        }
        QVERIFY(app::DialogService::asked().isEmpty());
        QVERIFY(!till.root.findChild<QWidget*>("PrintReceiptQuestion"));
        QCOMPARE(printed, QList<int64_t>{88});  // every order printed, the printer working
        auto kiosk = till.open(new app::FinishOrderView(true, true));
        QVERIFY(!kiosk->findChild<QWidget*>("receiptNotice"));
        // The staff's page must show the notice under the same settings, otherwise its absence at
        // the kiosk would prove nothing.
        auto staff = till.open(new app::FinishOrderView(true, false));
        QVERIFY(staff->findChild<QWidget*>("receiptNotice"));
        app::SaleReceiptPrinter::setPrinter({});
    }

    // A client till sells against a real serving till: the created order
    // comes back under "data", and its receipt is fetched from the serving
    // till and reaches the printer.
    void clientTillSalePrintsItsReceipt() {
        offlinetest::Fixture f;
        offlinetest::Fixture::signIn(5);
        // The serving till of the pair works on the fixture's database, so the test can look there
        // for what the client till sold.
        ClientTill pair(f.db());
        QVERIFY(pair.connect());

        QList<app::OrderModel> printed;
        app::SaleReceiptPrinter::setPrinter([&](QWidget*, const app::OrderModel& o, auto, std::function<void(bool)> done) {
            printed << o;
            done(true);
        });
        Till till;
        app::SaleReceiptPrinter printer(till.root.pageStack()->top(), shop({{"print_receipt_on_every_order", true}}));
        app::CheckoutItems cart;
        app::CheckoutCustomer customers;
        QVERIFY(sellOnClientTill(cart, customers, printer));
        QCOMPARE(printed.size(), 1);
        // The order has only been taken by the serving till and not by the cloud, so a provisional
        // id is what identifies it on the receipt.
        QVERIFY(printed.first().provisionalId && !printed.first().provisionalId->isEmpty());
        QCOMPARE(printed.first().grandTotal.value_or(0), 2500.0);
        QCOMPARE(f.backend.requestsTo("orders/create").size(), 0);  // the serving till took it
        // The sale is held once in the serving till's database, waiting for the cloud.
        QCOMPARE(f.db().getPendingOrders().value.size(), size_t(1));

        app::SaleReceiptPrinter::setPrinter({});
        offlinetest::Fixture::signOut();
    }

    // The same sale on the real printing road: the serving till answers the
    // fetch, the receipt is laid out and its bytes reach the USB printer.
    void clientTillSaleReceiptReachesThePrinter() {
        offlinetest::Fixture f;
        offlinetest::Fixture::signIn(5);
        // No printer function is set in this test, so the receipt passes through the real layout
        // code and only the device at the end is a fake.
        testsupport::FakeUsbPrinter usb;
        // The serving till's catalogue, which the client till sells from.
        QVERIFY(f.db().insertBusinessPricesBatch({Json{{"id", 12}, {"business_id", 7}, {"price", 2500}, {"name", "Item 12"},
                                                       {"product", {{"id", 512}, {"name", "Item 12"}}}}}).ok());
        ClientTill pair(f.db());
        QVERIFY(pair.connect());

        Till till;
        app::SaleReceiptPrinter printer(till.root.pageStack()->top(), shop({{"print_receipt_on_every_order", true}}));
        app::CheckoutItems cart;
        app::CheckoutCustomer customers;
        QVERIFY(sellOnClientTill(cart, customers, printer, 2));
        QCOMPARE(f.backend.requestsTo("orders/create").size(), 0);
        QCOMPARE(f.db().getPendingOrders().value.size(), size_t(1));
        QCOMPARE(usb.printed.size(), 1);
        const QByteArray& receipt = usb.printed.first();
        QByteArray shown = receipt;  // the texts, the printer commands as dots
        for (char& c : shown)
            if (uchar(c) < 0x20 && c != '\n') c = '.';
        // ESC a 1 centres, ESC E 1 turns bold on and GS ! 0x11 doubles width and height, after
        // which the shop's name follows in capitals. The literals are split because a hex escape
        // takes in all hex digits after it: unsplit, the "a" and the "E" would be read as part of
        // the escape.
        QVERIFY2(receipt.startsWith("\x1b" "a\x01\x1b" "E\x01\x1d!\x11" "MAMA NAKATO STORES\n"), shown.constData());
        QVERIFY2(receipt.contains("(2) ITEM 12\x1b$"), shown.constData());  // the line, then its amount's column
        QVERIFY2(receipt.contains("GRANDTOTAL\x1b$"), shown.constData());
        QCOMPARE(receipt.count("5,000"), 2);  // the line and the total
        // The length is given because the command ends in a zero byte, which would otherwise be
        // taken for the end of the string and left out of the comparison.
        QVERIFY(receipt.endsWith(QByteArray("\x1dV\0", 3)));  // cut
        offlinetest::Fixture::signOut();
    }

    // The serving till's own sale: the order it holds under its provisional
    // id is laid out and printed, without asking the cloud; the cloud sync
    // then takes it up, and nothing is left owed.
    void servingTillPrintsItsOwnSale() {
        offlinetest::Fixture f;
        offlinetest::Fixture::signIn(5);
        testsupport::FakeUsbPrinter usb;
        QVERIFY(f.db().insertBusinessPricesBatch({Json{{"id", 12}, {"business_id", 7}, {"price", 2500}, {"name", "Item 12"},
                                                       {"product", {{"id", 512}, {"name", "Item 12"}}}}}).ok());
        QVERIFY(testsupport::serveLocally(7, true));
        // The guard stops the serving till even when a check fails and returns early, so that
        // later tests do not find this process still serving.
        auto stopServing = qScopeGuard([] { testsupport::serveLocally(7, false); });

        Till till;
        app::SaleReceiptPrinter printer(till.root.pageStack()->top(), shop({{"print_receipt_on_every_order", true}}));
        app::CheckoutItems cart;
        app::CheckoutCustomer customers;
        QVERIFY(sellOnClientTill(cart, customers, printer, 2));
        QCOMPARE(f.backend.requestsTo("orders/create").size(), 0);
        // Neither creating the order nor fetching it for the receipt may reach the cloud: this
        // till holds the order itself and prints from its own copy.
        QCOMPARE(f.backend.requestsTo("orders/get_this_order").size(), 0);
        QCOMPARE(usb.printed.size(), 1);
        const QByteArray& receipt = usb.printed.first();
        QByteArray shown = receipt;
        for (char& c : shown)
            if (uchar(c) < 0x20 && c != '\n') c = '.';
        QVERIFY2(receipt.startsWith("\x1b" "a\x01\x1b" "E\x01\x1d!\x11" "MAMA NAKATO STORES\n"), shown.constData());
        QVERIFY2(receipt.contains("(2) ITEM 12\x1b$"), shown.constData());
        QVERIFY2(receipt.contains("GRANDTOTAL\x1b$"), shown.constData());
        QCOMPARE(receipt.count("5,000"), 2);
        QVERIFY(receipt.endsWith(QByteArray("\x1dV\0", 3)));
        // One sale is owed to the cloud at this point, which makes the 0 after the sync
        // meaningful.
        QCOMPARE(f.db().countUnsentSales().value, 1);

        // The sample back end's answer to the upload.
        const Json order{{"id", 5101}, {"business_id", 7}, {"status", "pending"}};
        f.backend.on("POST", "orders/create",
                     CannedResponse::json({{"message", "Order created"}, {"order", order}, {"data", order}}, 201));
        app::CloudSyncService sync(7, f.db());
        // The result is empty until the callback runs, which tells a sync that has not ended from
        // one that ended in failure.
        std::optional<app::LanSyncResult> pushed;
        sync.syncToCloud({}, [&](const app::LanSyncResult& r) { pushed = r; });
        QVERIFY(testsupport::waitUntil([&] { return pushed.has_value(); }));
        QVERIFY2(pushed->success, qPrintable(pushed->message));
        QCOMPARE(f.backend.requestsTo("orders/create").size(), 1);
        QCOMPARE(f.db().countUnsentSales().value, 0);
        // One id was resolved: the provisional id of the sale now stands for the order the cloud
        // returned.
        QCOMPARE(sync.getSyncStats()["id_resolution"]["resolved"], Json(1));
        offlinetest::Fixture::signOut();
    }

    void cardSalePrintsNothing() {
        offlinetest::Fixture f;
        app::CheckoutItems cart;
        app::CheckoutCustomer customers;
        app::CheckoutState s(true, false, &cart, &customers);
        s.bind(shop({{"is_bank_enabled", true}, {"enforce_payment_before_service", true}}), 7);
        cart.addProduct("12", listing(12, 3000));
        // Bank cards are enabled in the shop's flags above, and the choice is made after the cart
        // is filled.
        s.setSelectedPaymentMethod("bank_card");
        bool printed = false;
        app::CheckoutState::Hooks h;
        // The card hook takes the place of the card screen and reports success at once, so
        // finished can be checked right after submit without waiting. If the check on the body
        // fails, the lambda returns before done and the checkout does not finish either.
        h.card = [](const Json& body, double, const QString&, std::function<void(bool)> done) {
            QVERIFY(!body.contains("payment_method_slug"));
            done(true);
        };
        h.printRecorded = [&](const QString&, std::function<void()> done) { printed = true, done(); };
        s.setHooks(h);
        QSignalSpy finished(&s, &app::CheckoutState::finished);
        s.submit();
        QCOMPARE(finished.size(), 1);
        QVERIFY(!printed);
        // No request of any kind leaves the checkout itself: with a card the order body is handed
        // to the hook instead.
        QCOMPARE(f.backend.requests().size(), 0);
    }

    void pinDoorWaitsAfterFiveWrongPins() {
        offlinetest::Fixture f;
        QDateTime now = QDateTime::currentDateTime();
        // The guard reads the time through this function, so moving now forward lets the wait pass
        // without sleeping.
        const auto clock = [&] { return now; };
        app::PinAttemptGuard guard(app::PrefsService::filePath(), clock);
        const Json row{{"business_id", 7}, {"operator_name", "Grace"}, {"role_slug", "manager"}, {"is_active", 1}, {"created_at", "2026-01-01T00:00:00"},
                       {"login_pin_hash", app::PosOperator::hashPin("2468", "Grace").toStdString()}};
        QVERIFY(f.db().insertOrUpdatePosOperator(row).ok());
        app::KioskAdminGate gate(7, guard);
        // The fifth try is still answered as a wrong PIN. The wait it sets off is met by the try
        // after it.
        for (int i = 0; i < 5; ++i) QCOMPARE(gate.tryPin("1111").verdict, app::KioskAdminGate::Verdict::wrongPin);
        QCOMPARE(gate.secondsToWait(), 30);
        QCOMPARE(guard.failureCount(7, app::KioskAdminGate::kGuardName), 5);  // the one count of every PIN pad
        {
            app::PinAttemptGuard restarted(app::PrefsService::filePath(), clock);  // a restart
            // The right PIN is refused while the wait runs, also by a new guard. The new guard
            // knows of the wait from the shared file, so restarting the till does not shorten it.
            QCOMPARE(app::KioskAdminGate(7, restarted).tryPin("2468").verdict, app::KioskAdminGate::Verdict::waiting);
        }
        QVERIFY(!guard.secondsToWait(8, app::KioskAdminGate::kGuardName));  // per business
        // 31 seconds take the clock just past the wait of 30.
        now = now.addSecs(31);
        QCOMPARE(app::KioskAdminGate(7, guard).tryPin("2468").verdict, app::KioskAdminGate::Verdict::opened);
        // The success went through another gate object, and this one reads 0 as well: the count
        // belongs to the guard and not to the gate.
        QCOMPARE(gate.wrongInARow(), 0);
    }

    // The dialog on the shared guard: the texts of each wrong try, then the wait.
    void pinDialogShowsTheWait() {
        offlinetest::Fixture f;
        // The shared guard lives as long as the process and may hold failures from an earlier
        // test. Recording a success sets the count back to zero, and the same is done at the end
        // for the tests that follow.
        app::PinAttemptGuard::instance().recordSuccess(7, app::KioskAdminGate::kGuardName);
        app::KioskAdminPinDialog dialog(nullptr, 7);
        auto* pad = dialog.pad();  // the shared PIN pad, typed on as a person would
        QStringList errors;
        for (int i = 0; i < 6; ++i) {
            QTest::keyClicks(pad, "1111");
            QTest::keyClick(pad, Qt::Key_Return);
            // The pad empties itself after each refused try, otherwise the next digits would be
            // added to the old ones.
            QVERIFY(pad->pin().isEmpty());
            errors << pad->errorText();
            if (i == 0) {
                dialog.resize(380, 560);
                QVERIFY(dialog.grab().save(testsupport::screenshotPath("kiosk_admin_pin")));
            }
        }
        // Four tries give the plain text, the fifth adds the wait it has started, and the sixth is
        // turned away without its PIN being judged. The seconds in the sixth text depend on the
        // real clock, so only its beginning is compared.
        QCOMPARE(errors.mid(0, 4), QStringList(4, "Incorrect PIN"));
        QCOMPARE(errors[4], QString("Incorrect PIN. Try again in 30 s."));
        QVERIFY2(errors[5].startsWith("Too many wrong PINs. Try again in "), qPrintable(errors[5]));
        QCOMPARE(app::PinAttemptGuard::instance().failureCount(7, app::KioskAdminGate::kGuardName), 5);  // a try while waiting is not heard
        app::PinAttemptGuard::instance().recordSuccess(7, app::KioskAdminGate::kGuardName);
    }

    // One role test everywhere: a role slug counts whatever its case, for a
    // signed-in member and for a desk operator (the manager set-up makes
    // "MANAGER").
    void roleSlugsCountAlike_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("asOperator");
        QTest::addColumn<bool>("manager");
        QTest::addColumn<QString>("firstPage");
        // Each slug is tried twice, once held by the signed-in member and once by a desk operator
        // on a "sales" terminal. An empty slug has no manager rights and no first page at all.
        for (bool op : {false, true}) {
            const char* who = op ? "operator " : "member ";
            QTest::newRow(qPrintable(who + QString("manager"))) << "manager" << op << true << "ManagerView";
            QTest::newRow(qPrintable(who + QString("Manager"))) << "Manager" << op << true << "ManagerView";
            QTest::newRow(qPrintable(who + QString("MANAGER"))) << "MANAGER" << op << true << "ManagerView";
            QTest::newRow(qPrintable(who + QString("sales"))) << "sales" << op << false << "ProductsSaleView";
            QTest::newRow(qPrintable(who + QString("empty"))) << "" << op << false << "";
        }
    }
    void roleSlugsCountAlike() {
        QFETCH(QString, role);
        QFETCH(bool, asOperator);
        QFETCH(bool, manager);
        QFETCH(QString, firstPage);
        offlinetest::Fixture f;
        // Someone else's receipt: only a manager may delete it.
        const Json receipt{{"id", 90}, {"business_id", 7}, {"business_user_id", 99}, {"grand_total", 2500},
                           {"currency", currency()}, {"held_receipt_products", Json::array()}};
        f.backend.on("POST", "held_receipts/list", CannedResponse::json({{"data", {receipt}}, {"meta", {{"last_page", 1}, {"total", 1}}}}));
        Till till;
        auto* entities = till.root.holder<app::EntityManagement>();
        auto* session = till.root.holder<app::PosSessionProvider>();
        // The member is the terminal's "sales" account while an operator acts.
        entities->editBusinessUserModel(testsupport::member(asOperator ? QString("sales") : role), false);
        if (asOperator) {
            app::PosOperator op;
            op.operatorName = "Desk";
            op.serverId = 5;
            op.roleSlug = role;
            // From here on the operator's role has to count and not the member's, in both
            // directions: a manager at the desk gains rights over the "sales" account, and an
            // operator with an empty role gets none from it.
            session->loginWithOperator(op);
        }
        const app::PermissionChecker rights = app::PermissionChecker::fromContext(session, entities);
        QCOMPARE(rights.isManager(), manager);
        QCOMPARE(rights.isRole("manager"), manager);
        // The permission is granted to neither role by name, so a manager passes for being a
        // manager and the others fail.
        QCOMPARE(rights.hasPermission("can_anything_new"), manager);
        // Skipped for an operator, because the member behind the terminal stays "sales" whatever
        // the operator's role is.
        if (!asOperator) QCOMPARE(entities->getCurrentBusinessUser()->hasPermission("can_anything_new"), manager);

        // Menu tiles as for the lower-case slug.
        app::MenuInputs in;
        in.business = testsupport::business("shops");  // one the member may manage
        in.member = entities->getCurrentBusinessUser();
        in.rights = rights;
        const app::MenuContent menu = app::MenuModel::build(in);
        QCOMPARE(menu.showAddBusiness, manager);
        QStringList tiles;
        for (const app::MenuSection& s : menu.sections)
            for (const app::MenuTile& t : s.tiles) tiles << t.id;
        QCOMPARE(tiles.contains("connectedDevices"), manager);

        // The home shell's first page.
        const auto pages = app::HomeRules::pagesFor(rights.roleSlug(), "shops", {});
        // A role without pages gives an empty list, on which first() must not be called, so it is
        // compared as an empty name.
        QCOMPARE(pages.isEmpty() ? QString() : app::HomeRules::pageName(pages.first()), firstPage);

        // Held-receipt delete and checkout's manager-only "Change default".
        auto list = till.open(new app::HeldReceiptsListView);
        QTRY_COMPARE(list->cards().size(), 1);
        // The button has to be missing for other roles, not just disabled.
        QCOMPARE(bool(list->cards().first()->findChild<QPushButton*>("deleteReceiptButton")), manager);
        app::NavigationService::pop(list);
        till.cart()->addProduct("12", listing(12, 2500));
        auto view = till.open(new app::FinishOrderView(true, false));
        QCOMPARE(bool(view->findChild<QWidget*>("changeDefault")), manager);
        session->logout();
    }

    void screens_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("kiosk");
        QTest::addColumn<QString>("name");
        // The page changes its layout at a width of 800, so 1200 and 700 lie on either side of it.
        QTest::newRow("wide") << 1200 << false << "checkout_1200";
        QTest::newRow("narrow") << 700 << false << "checkout_700";
        QTest::newRow("kiosk") << 1200 << true << "checkout_kiosk";
    }
    void screens() {
        QFETCH(int, width);
        QFETCH(bool, kiosk);
        QFETCH(QString, name);
        offlinetest::Fixture f;
        Till till({{"enforce_payment_before_service", false}, {"is_bank_enabled", true}, {"print_receipt_on_every_order", true}}, width);
        till.cart()->addProduct("12", listing(12, 2500));
        till.cart()->addProduct("12", listing(12, 2500));
        // Listing 40 is batch-tracked, and it is this line that brings up the batch box and its
        // texts. Listing 12 stands beside it as an ordinary line of two units.
        till.cart()->addProduct("40", listing(40, 8000, true));
        auto view = till.open(new app::FinishOrderView(!kiosk, kiosk));
        QCOMPARE(view->isWideLayout(), width >= 800);
        // A kiosk's customer never picks batches: they are chosen for the line.
        QCOMPARE(texts(view).contains("Select Batches Required"), !kiosk);
        QCOMPARE(bool(view->findChild<QWidget*>("batchBox")), !kiosk);
        QCOMPARE(bool(view->findChild<QWidget*>("discountField")), !kiosk);
        QCOMPARE(bool(view->findChild<QWidget*>("kioskAdminButton")), kiosk);
        // The member set up by Till is a manager, so the button's absence at the kiosk comes from
        // the kiosk and not from missing rights.
        QCOMPARE(bool(view->findChild<QWidget*>("changeDefault")), !kiosk);
        // The batches are set on the state directly, without the picker page. One unit covers the
        // one unit in the cart, so the staff's page changes its text to "Batches Selected", and
        // the kiosk's page shows nothing about it.
        view->state()->setBatches("40", Json::parse(R"([{"inventory_batch_id":3,"quantity":1.0,"batch_number":"B-3","expiry_date":null,"cost_price":null,"supplier_name":"Kampala Wholesale","notes":null}])"));
        QCOMPARE(texts(view).contains("Batches Selected"), !kiosk);
        if (kiosk) QVERIFY(!view->findChild<QWidget*>("kioskStockNote"));
        till.shoot(name);
    }

    // The kiosk chooses a batch-tracked line's batches for its customer, by
    // the rule the till pre-selects (nearest expiry first, until the quantity
    // is covered), and shows no batch page, cost, stock or "+ Add Stock";
    // when the stock cannot cover the line it says so and the sale waits.
    void kioskChoosesBatchesForItsCustomer_data() {
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QString>("sent");
        // Batch 8 expires first and has 2 left, batch 9 has 4. One unit comes from batch 8 alone,
        // and three take 2 + 1. Nine are more than the 6 in stock, so nothing is chosen. The
        // expired batch 7 holds 5 more and would make 11, so counting it would wrongly cover the
        // nine.
        QTest::newRow("covered by the nearest expiry") << 1 << "8x1";
        QTest::newRow("two batches") << 3 << "8x2,9x1";
        QTest::newRow("more than the stock") << 9 << "";
    }
    void kioskChoosesBatchesForItsCustomer() {
        QFETCH(int, quantity);
        QFETCH(QString, sent);
        offlinetest::Fixture f;
        // Expiries are calendar days of this computer's zone: yesterday's
        // batch is expired in every zone.
        auto day = [](int d) { return QDate::currentDate().addDays(d).toString(Qt::ISODate).toStdString(); };
        // The answer puts the latest expiry first, so the expected order, 8 before 9, can only
        // come from sorting by date.
        f.backend.on("GET", "inventory_batches", CannedResponse::json({{"data", Json::array({
            {{"id", 9}, {"batch_number", "LOT-LATE"}, {"quantity_remaining", 4}, {"expiry_date", day(60)}, {"cost_price", 1234}},
            {{"id", 8}, {"batch_number", "LOT-SOON"}, {"quantity_remaining", 2}, {"expiry_date", day(8)}, {"cost_price", 1234}},
            {{"id", 7}, {"batch_number", "LOT-OLD"}, {"quantity_remaining", 5}, {"expiry_date", day(-1)}, {"cost_price", 1234}},
        })}, {"meta", {{"current_page", 1}, {"last_page", 1}}}}));
        Till till;
        for (int i = 0; i < quantity; ++i) till.cart()->addProduct("40", listing(40, 8000, true));
        auto view = till.open(new app::FinishOrderView(false, true));
        auto chosen = [&] {
            QStringList out;
            // A line without a choice reads as an empty list and gives an empty text. Whole
            // quantities are written without decimals, so 2.0 units of batch 8 become "8x2".
            for (const Json& e : view->state()->selectedBatches().value("40", Json::array()))
                out << QStringLiteral("%1x%2").arg(e["inventory_batch_id"].get<int64_t>()).arg(e["quantity"].get<double>());
            return out.join(',');
        };
        if (sent.isEmpty()) {
            // An empty choice is also what the page has before its batches arrive, so this row
            // waits for the note instead, which appears only once the stock is known to be short.
            QTRY_VERIFY(texts(view).contains("Not enough in stock"));
        } else {
            QTRY_COMPARE(chosen(), sent);
            QTRY_VERIFY(!view->findChild<QWidget*>("kioskStockNote"));
        }
        QCOMPARE(chosen(), sent);
        // One fetch serves the line, however many units it has.
        QCOMPARE(f.backend.requestsTo("inventory_batches").size(), 1);
        const QString shown = texts(view);
        // The texts to look for include pieces of the answer itself: 1,234 is the cost price as it
        // would be displayed, and LOT- begins each batch number.
        for (const char* never : {"Select Batches", "Batches Selected", "Cost", "1,234", "LOT-", "Available", "Add Stock"})
            QVERIFY2(!shown.contains(QLatin1String(never)), never);
        QVERIFY(!till.root.findChild<QWidget*>("SelectBatchesView"));
        QVERIFY(!view->findChild<QWidget*>("batchBox"));
        if (quantity == 3) till.shoot("kiosk_batch_tracked_sale");
    }
};

TAVU_TEST_MAIN(TestCheckoutFlows)

}  // namespace test_checkout_flows

#include "test_checkout_flows.moc"
