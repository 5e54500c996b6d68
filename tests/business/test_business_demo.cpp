// The account's businesses as in the running demo: the real set-up wizard
// driven step by step over the sample back end until the business is
// created and on the account's list, and a setting of the settings screen
// saved and read back; then the sample back end's own answers for the
// wizard's routes.

#include "app_start.h"
#include "business/business.h"
#include "business/business_settings_model.h"
#include "business/entity_management.h"
#include "business/setup/ui/step1_business_details.h"
#include "business/setup/ui/step4_additional_settings.h"
#include "business/ui/business_settings_view.h"
#include "currency/currency_model.h"
#include "sample_backend.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/unsettled_payments.h"
#include "support/sample_client.h"
#include "support/sample_sign_in.h"
#include "support/toast_recorder.h"
#include "widgets/single_select_tile.h"
#include "widgets/toggle_switch.h"

#include "support/qtest_kit.h"

#include <QDate>
#include <QDateTime>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <set>

namespace test_business_demo {

using namespace app;
using Json = nlohmann::ordered_json;
using testsupport::waitUntil;

namespace {

// The visible widget named `name` under `root` holding a label that reads `text`.
QWidget* cardReading(QWidget* root, const char* name, const QString& text) {
    for (QWidget* w : root->findChildren<QWidget*>(QString::fromLatin1(name))) {
        if (!w->isVisible()) continue;
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text() == text) return w;
    }
    return nullptr;
}

QStringList labelTexts(QWidget* root) {
    QStringList out;
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->isVisible() && !l->text().isEmpty()) out << l->text();
    return out;
}

QWidget* topPage(testsupport::SampleShopRoot& shop) { return shop.root->pageStack()->top(); }

bool toastSeen(const testsupport::ToastRecorder& toasts, ToastKind kind, const QString& text) {
    for (const auto& [k, t] : toasts.seen)
        if (k == kind && t == text) return true;
    return false;
}

// The account's list as the sample back end answers it now.
Json businessList(demo::SampleBackend& sample) {
    testsupport::SampleClient client(sample.rest().baseUrl());
    if (!client.signIn()) return Json();
    return client.call("GET", "business/list");
}

const Json* businessNamed(const Json& list, const std::string& name) {
    if (!list.is_array()) return nullptr;
    for (const Json& m : list)
        if (m.contains("business") && m["business"].value("name", std::string()) == name) return &m["business"];
    return nullptr;
}

// From a filled Step 1 to Step 4: Uganda and its shilling chosen, then a
// shop that is a supermarket.
bool toStep4(testsupport::SampleShopRoot& shop, Step1BusinessDetails* step1) {
    QTest::mouseClick(step1->findChild<QWidget*>("countryTile"), Qt::LeftButton);
    QWidget* uganda = nullptr;
    if (!waitUntil([&] {
            for (auto* tile : shop.root->findChildren<SingleSelectTile*>())
                for (QLabel* l : tile->findChildren<QLabel*>())
                    if (tile->isVisible() && tile != step1->findChild<QWidget*>("countryTile") && l->text() == "Uganda") uganda = tile;
            return uganda != nullptr;
        }))
        return false;
    QTest::mouseClick(uganda, Qt::LeftButton);
    if (!waitUntil([&] { return topPage(shop) == step1; })) return false;
    if (!waitUntil([&] { return cardReading(step1, "currencyTile", "Ugandan Shilling") != nullptr; })) {
        qWarning() << labelTexts(step1).join(" | ");
        return false;
    }
    QTest::mouseClick(step1->findChild<QWidget*>("proceedButton"), Qt::LeftButton);
    QWidget* shopType = nullptr;
    if (!waitUntil([&] { return (shopType = cardReading(shop.root.get(), "businessTypeCard", "Shop")) != nullptr; })) return false;
    if (!cardReading(shop.root.get(), "businessTypeCard", "Procurement")) return false;
    QTest::mouseClick(shopType, Qt::LeftButton);
    QWidget* supermarket = nullptr;
    if (!waitUntil([&] { return (supermarket = cardReading(shop.root.get(), "subTypeCard", "Supermarket")) != nullptr; }))
        return false;
    // Only the shop's own sub-types are offered.
    if (cardReading(shop.root.get(), "subTypeCard", "Cafe")) return false;
    QTest::mouseClick(supermarket, Qt::LeftButton);
    QTest::mouseClick(topPage(shop)->findChild<QWidget*>("proceedButton"), Qt::LeftButton);
    return waitUntil([&] { return topPage(shop)->objectName() == "step4AdditionalSettings"; });
}

}  // namespace

class TestBusinessDemo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        registerAllPages();
        // The restart after a creation shows this in place of the splash.
        PageFactory::registerPage(pages::kSplashScreenView, [](const PageArgs&) {
            auto w = new QWidget;
            w->setObjectName(QStringLiteral("splashStandIn"));
            return w;
        });
        Step4AdditionalSettings::setRestartDelay(std::chrono::milliseconds(10));
    }
    void cleanupTestCase() { Step4AdditionalSettings::setRestartDelay(std::chrono::milliseconds(1500)); }

    // Step 1 filled as a person fills it (the user name checked, Uganda
    // chosen and its shilling with it), a main type and a sub-type tapped,
    // and "Create My Business": the business is on the account's list with
    // what was chosen, and the program restarts to show it.
    void wizardCreatesABusiness() {
        testsupport::SampleShopRoot shop;
        QVERIFY(shop.ok);
        auto step1 = new Step1BusinessDetails;
        NavigationService::push(topPage(shop), step1);
        QTest::keyClicks(step1->findChild<QLineEdit*>("nameField"), "Nakato Hardware");
        QTest::keyClicks(step1->findChild<QLineEdit*>("phoneField"), "0772123456");
        // A name the sample back end already has is taken; a new one is free.
        QTest::keyClicks(step1->findChild<QLineEdit*>("userNameField"), "sampleshop");
        QVERIFY(waitUntil([&] { return step1->findChild<QLabel*>("userNameNote")->text() == "This username is already taken"; }));
        step1->findChild<QLineEdit*>("userNameField")->clear();
        QTest::keyClicks(step1->findChild<QLineEdit*>("userNameField"), "nakato_hardware");
        QVERIFY(waitUntil([&] { return step1->findChild<QLabel*>("userNameNote")->text() == "This username is available"; }));

        QVERIFY(toStep4(shop, step1));
        QTest::keyClicks(topPage(shop)->findChild<QLineEdit*>("websiteField"), " nakato.example ");
        shop.shoot("demo_wizard_last_step");
        QTest::mouseClick(topPage(shop)->findChild<QWidget*>("createBusinessButton"), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return topPage(shop)->objectName() == "splashStandIn"; }));
        QVERIFY2(toastSeen(*shop.toasts, ToastKind::Success, "Business created successfully!"),
                 qPrintable(shop.toasts->texts().join(" | ")));

        const Json list = businessList(shop.sample);
        const Json* made = businessNamed(list, "Nakato Hardware");
        QVERIFY2(made, list.dump().c_str());
        const auto business = Business::fromJson(*made);
        QVERIFY(business);
        QCOMPARE(business->userName.value_or(QString()), QStringLiteral("nakato_hardware"));
        QCOMPARE(business->phoneNumber.value_or(QString()), QStringLiteral("+256772123456"));
        QCOMPARE(business->website.value_or(QString()), QStringLiteral("nakato.example"));
        QVERIFY(business->currency && business->currency->code == QLatin1String("UGX"));
        QVERIFY(business->mainBusinessType && business->mainBusinessType->slug == std::optional<QString>("shops"));
        QCOMPARE(business->businessTypes.size(), 1);
        QCOMPARE(business->businessTypes.front().name.value_or(QString()), QStringLiteral("Supermarket"));
        QVERIFY(business->isCashEnabled.value_or(false) && business->enableOfflineMode);
        // The six sample businesses are still there, and the name is no longer free.
        QCOMPARE(int(list.size()), 7);
        testsupport::SampleClient client(shop.sample.rest().baseUrl());
        QVERIFY(client.signIn());
        QCOMPARE(client.post("business/check-username", {{"username", "Nakato_Hardware"}})["available"], Json(false));
    }

    // "Create My Business" whose answer is lost makes the business all the
    // same; the wizard left and filled in again the same way takes the name
    // as the person's own and finishes on that business, not on "taken".
    void wizardFilledInAgainAfterALostAnswerFinishesOnItsBusiness() {
        testsupport::SampleShopRoot shop;
        QVERIFY(shop.ok);
        const QString route = QStringLiteral("business/create");
        QList<QByteArray> keys;  // the sample back end keeps no requests
        connect(&shop.sample.rest(), &testsupport::FakeBackend::requestReceived, this, [&](const testsupport::RecordedRequest& r) {
            if (r.apiPath == route) keys << r.header("Idempotency-Key");
        });
        auto fill = [&]() -> bool {
            auto step1 = new Step1BusinessDetails;
            NavigationService::push(shop.root->pageStack()->at(0), step1);
            QTest::keyClicks(step1->findChild<QLineEdit*>("nameField"), "Okello Motors");
            QTest::keyClicks(step1->findChild<QLineEdit*>("phoneField"), "0772654321");
            QTest::keyClicks(step1->findChild<QLineEdit*>("userNameField"), "okello_motors");
            if (!waitUntil([&] { return !step1->usernameCheck()->isChecking(); })) return false;
            if (step1->findChild<QLabel*>("userNameNote")->text() != "This username is available") return false;
            if (!toStep4(shop, step1)) return false;
            QTest::mouseClick(topPage(shop)->findChild<QWidget*>("createBusinessButton"), Qt::LeftButton);
            return true;
        };
        shop.sample.rest().loseNextAnswer("POST", route);
        QVERIFY(fill());
        auto step4 = qobject_cast<Step4AdditionalSettings*>(topPage(shop));
        QVERIFY(step4);
        QVERIFY(waitUntil([&] { return !step4->isBusy(); }));
        QCOMPARE(shop.sample.rest().recordsMade(route), 1);
        // The wizard left, all of it.
        for (int page = 0; page < 4 && topPage(shop) != shop.root->pageStack()->at(0); ++page) {
            QWidget* top = topPage(shop);
            NavigationService::pop(top);
            QVERIFY(waitUntil([&] { return topPage(shop) != top; }));
        }
        QCOMPARE(topPage(shop), shop.root->pageStack()->at(0));

        QVERIFY(fill());
        QVERIFY2(waitUntil([&] { return topPage(shop)->objectName() == "splashStandIn"; }),
                 qPrintable(shop.toasts->texts().join(" | ")));
        QVERIFY(toastSeen(*shop.toasts, ToastKind::Success, "Business created successfully!"));
        QCOMPARE(keys.size(), 2);
        QCOMPARE(keys[0], keys[1]);
        QCOMPARE(shop.sample.rest().recordsMade(route), 1);
        const Json list = businessList(shop.sample);
        int named = 0;
        for (const Json& m : list) named += m["business"].value("name", std::string()) == "Okello Motors";
        QCOMPARE(named, 1);
        // Settled: the name is no longer this person's to go on with.
        QVERIFY(UnsettledPayments::instance().creations(0, route).isEmpty());
        auto again = new Step1BusinessDetails;
        NavigationService::push(topPage(shop), again);
        QTest::keyClicks(again->findChild<QLineEdit*>("userNameField"), "okello_motors");
        QVERIFY(waitUntil([&] { return again->findChild<QLabel*>("userNameNote")->text() == "This username is already taken"; }));
    }

    // A switch flipped and the copy count raised on the settings screen: each
    // is saved, the screen and the open business show it, and a fresh
    // sign-in reads both back from the account's list.
    void settingsAreSavedAndReadBack() {
        testsupport::SampleShopRoot shop;
        QVERIFY(shop.ok);
        auto view = new BusinessSettingsView;
        NavigationService::push(topPage(shop), view);
        auto cash = view->findChild<ToggleSwitch*>("is_cash_enabled");
        QVERIFY(cash && cash->isChecked());
        cash->click();
        // The screen draws its rows afresh from the saved business.
        auto cashNow = [&]() -> ToggleSwitch* {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the rows drawn before
            for (auto* t : view->findChildren<ToggleSwitch*>("is_cash_enabled"))
                if (t->isVisible()) return t;
            return nullptr;
        };
        QVERIFY2(waitUntil([&] { return !view->saver()->isSaving() && cashNow() && !cashNow()->isChecked(); }),
                 qPrintable(shop.toasts->texts().join(" | ")));
        QVERIFY(toastSeen(*shop.toasts, ToastKind::Success, "Setting updated successfully"));
        view->stepCopyCount(1);
        QVERIFY(waitUntil([&] { return !view->saver()->isSaving() && view->business()->receiptCopyCount == 2; }));
        const auto current = shop.root->holder<EntityManagement>()->getCurrentBusiness();
        QVERIFY(current && current->isCashEnabled == false);

        const Json* read = nullptr;
        const Json list = businessList(shop.sample);
        QVERIFY(read = businessNamed(list, "Sample Shop"));
        const auto again = Business::fromJson(*read);
        QVERIFY(again);
        QVERIFY(again->isCashEnabled == std::optional<bool>(false));
        QVERIFY(again->receiptCopyCount == std::optional<int64_t>(2));
        // Only that business changed.
        const auto branch = Business::fromJson(*businessNamed(list, "Sample Shop Ntinda"));
        QVERIFY(branch && branch->isCashEnabled.value_or(true) && !branch->receiptCopyCount);
        // A new screen over the business read back shows the saved values.
        shop.root->holder<EntityManagement>()->editBusinessModel(std::make_shared<const Business>(*again), false);
        auto fresh = new BusinessSettingsView;
        NavigationService::push(topPage(shop), fresh);
        QVERIFY(waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (auto* t : fresh->findChildren<ToggleSwitch*>("is_cash_enabled"))
                if (t->isVisible()) return !t->isChecked();
            return false;
        }));
        shop.shoot("demo_settings_read_back");
    }

    // A switch saved whose answer is lost on the way back: the screen says the
    // change is not confirmed, reads the business again and shows what the
    // back end holds; so does the open business, and a screen opened later.
    void aSettingSavedWithNoAnswerShowsTheBackEndsValue() {
        testsupport::SampleShopRoot shop;
        QVERIFY(shop.ok);
        auto view = new BusinessSettingsView;
        NavigationService::push(topPage(shop), view);
        auto shown = [](BusinessSettingsView* on) -> ToggleSwitch* {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the rows drawn before
            for (auto* t : on->findChildren<ToggleSwitch*>("is_cash_enabled"))
                if (t->isVisible()) return t;
            return nullptr;
        };
        QVERIFY(shown(view) && shown(view)->isChecked());
        shop.sample.rest().loseNextAnswer("POST", "business/update_my_settings");
        shown(view)->click();
        QVERIFY2(waitUntil([&] { return !view->saver()->isSaving() && shown(view) && !shown(view)->isChecked(); }),
                 qPrintable(shop.toasts->texts().join(" | ")));
        QVERIFY2(toastSeen(*shop.toasts, ToastKind::Warning,
                           "Setting not confirmed: no answer from the server, and it may have been saved. Reading the business again."),
                 qPrintable(shop.toasts->texts().join(" | ")));
        QVERIFY(!toastSeen(*shop.toasts, ToastKind::Success, "Setting updated successfully"));
        QVERIFY(shop.toasts->texts().filter("Error").isEmpty());
        const auto current = shop.root->holder<EntityManagement>()->getCurrentBusiness();
        QVERIFY(current && current->isCashEnabled == false);
        const auto held = Business::fromJson(*businessNamed(businessList(shop.sample), "Sample Shop"));
        QVERIFY(held && held->isCashEnabled == false);
        auto fresh = new BusinessSettingsView;
        NavigationService::push(topPage(shop), fresh);
        QVERIFY(shown(fresh) && !shown(fresh)->isChecked());
        shop.shoot("demo_settings_unconfirmed_read_again");
    }

    // The routes' own checks: a setting the screen has not, or a value of
    // the wrong kind, is refused and changes nothing; a creation sent twice
    // under one key makes one business.
    void sampleRoutesCheckWhatTheyKeep() {
        testsupport::TempEnvironment env;
        demo::SampleBackend sample;
        QVERIFY(sample.start());
        testsupport::SampleClient c(sample.rest().baseUrl());
        QVERIFY(c.signIn());
        int code = 0;
        struct Case {
            Json key, value;
            int status;
        };
        const Case cases[] = {{"is_cash_enabled", "no", 422},        {"name", "Other", 422},
                              {"receipt_copy_count", 11, 422},       {"stock_take_reminder_period", 10, 422},
                              {"stock_take_reminder_period", nullptr, 200}, {"default_selected_payment_method", "cash", 200}};
        for (const Case& k : cases) {
            c.call("POST", "business/update_my_settings", {{"business_id", 1}, {"key", k.key}, {"value", k.value}}, &code);
            QCOMPARE(code, k.status);
        }
        c.call("POST", "business/update_my_settings", {{"business_id", 77}, {"key", "is_cash_enabled"}, {"value", false}}, &code);
        QCOMPARE(code, 404);
        const Json listNow = c.call("GET", "business/list");
        const Json* shopNow = businessNamed(listNow, "Sample Shop");
        QVERIFY(shopNow);
        QCOMPARE((*shopNow)["default_selected_payment_method"], Json("cash"));
        QVERIFY(!shopNow->contains("receipt_copy_count"));

        const Json body{{"main_business_type_id", 5}, {"name", "Kato Cuts"}, {"user_name", "kato_cuts"},
                        {"phone_number", "+256701000000"}, {"country_code", "256"}, {"country_id", 1},
                        {"selected_business_types", {51}}, {"currency_id", 1}, {"is_cash_enabled", true}};
        const Json first = c.call("POST", "business/create", body, &code, "create-1");
        QCOMPARE(code, 200);
        QCOMPARE(c.call("POST", "business/create", body, &code, "create-1"), first);
        c.call("POST", "business/create", body, &code, "create-2");
        QCOMPARE(code, 422);  // the user name is now taken
        Json wrongType = body;
        wrongType["user_name"] = "kato_cuts_2";
        wrongType["selected_business_types"] = {11};  // a shop's sub-type
        c.call("POST", "business/create", wrongType, &code, "create-3");
        QCOMPARE(code, 422);
        QCOMPARE(int(c.call("GET", "business/list").size()), 7);
        // The business made here can be deleted; the sample ones cannot.
        const int made = first["data"].value("id", 0);
        c.call("DELETE", QStringLiteral("business/delete_my_business/%1").arg(made), Json(), &code);
        QCOMPARE(code, 200);
        QCOMPARE(int(c.call("GET", "business/list").size()), 6);
        c.call("DELETE", QStringLiteral("business/delete_my_business/%1").arg(made), Json(), &code);
        QCOMPARE(code, 404);
        c.call("DELETE", "business/delete_my_business/1", Json(), &code);
        QCOMPARE(code, 403);
        QVERIFY(businessNamed(c.call("GET", "business/list"), "Sample Shop"));
        // The roots, then one root's sub-types, a page at a time.
        const Json roots = c.call("GET", "business/business_types?page=1&per_page=3&fetch_root=true&parent_id=null");
        QCOMPARE(int(roots["data"].size()), 3);
        QCOMPARE(roots["meta"]["last_page"], Json(3));
        const Json subs = c.call("GET", "business/business_types?page=1&per_page=20&fetch_root=false&parent_id=5");
        for (const Json& t : subs["data"]) QCOMPARE(t["parent_id"], Json(5));
        QCOMPARE(int(subs["data"].size()), 2);
    }

    // The salon's home counts three services; its price list shows them.
    void salonListsItsServices() {
        testsupport::SampleShopRoot salon(3);
        QVERIFY(salon.ok);
        NavigationService::push(topPage(salon), PageFactory::create(pages::kAllMyBusinessPricesView, {{"title", "Services"}}));
        // The list draws its cards itself: its rows are the services.
        QAbstractItemView* list = nullptr;
        const bool listed = waitUntil([&] {
            for (auto* v : salon.root->findChildren<QAbstractItemView*>())
                if (v->isVisible() && v->model() && v->model()->rowCount() == 3) list = v;
            return list != nullptr;
        });
        QTest::qWait(50);
        salon.shoot("demo_salon_services");
        QVERIFY(listed);
    }

    // What one screen counts, another lists: the salon's services, the
    // month's expenses in the report and in the overview, a deposit in the
    // day's end; and the sample week does not move with a restart.
    void sampleFiguresAgree() {
        testsupport::TempEnvironment env;
        demo::SampleBackend sample;
        QVERIFY(sample.start());
        testsupport::SampleClient c(sample.rest().baseUrl());
        QVERIFY(c.signIn());
        const Json services = c.call("GET", "manager_stats/services?business_id=3");
        const Json listed = c.post("business_prices/list", {{"business_id", 3}, {"page", 1}, {"per_page", 20}});
        QCOMPARE(int(listed["data"].size()), services["services"].get<int>());
        QCOMPARE(listed["data"][0]["product"]["name"], Json("Hair braiding"));

        const QDate today = QDate::currentDate();
        const QString monthStart = QDate(today.year(), today.month(), 1).toString(Qt::ISODate);
        const Json report = c.call("GET", "reports/expenses?business_id=1&start_date=" + monthStart +
                                              "&end_date=" + today.toString(Qt::ISODate));
        double reported = 0;
        for (const Json& e : report["expenses"]) reported += QString::fromStdString(e["amount"].get<std::string>()).toDouble();
        const Json overview = c.post("expense_overview/stats", {{"business_id", 1}});
        QCOMPARE(reported, overview["summary"]["this_month"].get<double>());
        // Every slice of the overview's chart has its own colour, and so
        // would a dozen.
        std::set<std::string> colours;
        for (const Json& slice : overview["categories"]) colours.insert(slice["color"].get<std::string>());
        QCOMPARE(int(colours.size()), int(overview["categories"].size()));
        std::set<std::string> dozen;
        for (int i = 0; i < 12; ++i) dozen.insert(demo::sampleChartColour(i));
        QCOMPARE(int(dozen.size()), 12);

        int code = 0;
        c.call("POST", "wallets/update", {{"wallet_id", 60}, {"amount", 20000}}, &code);
        QCOMPARE(code, 200);
        const QString day = today.toString(Qt::ISODate);
        const Json summary = c.call("GET", "reports/end_of_day/summary?business_id=1&date=" + day);
        QCOMPARE(summary["data"]["entity_wallet_deposits"].get<double>(), 20000.0);
        const Json full = c.call("GET", "reports/end_of_day?business_id=1&date=" + day);
        double byStaff = 0;
        for (const Json& s : full["data"]["top_staff"]) byStaff += s["wallet_deposits"].get<double>();
        QCOMPARE(byStaff, 20000.0);
        const Json yesterday = c.call("GET", "reports/end_of_day/summary?business_id=1&date=" + today.addDays(-1).toString(Qt::ISODate));
        QCOMPARE(yesterday["data"]["entity_wallet_deposits"].get<double>(), 0.0);

        auto firstSample = [](testsupport::SampleClient& client) {
            const Json page = client.post("orders/list", {{"business_id", 1}, {"status", "all"}, {"page", 1}});
            for (const Json& o : page["data"])
                if (o["order_number"] == Json("SS-5000")) return o["created_at"].get<std::string>();
            return std::string();
        };
        const std::string at = firstSample(c);
        QVERIFY(!at.empty());
        QVERIFY(QDateTime::fromString(QString::fromStdString(at), Qt::ISODate) <= QDateTime::currentDateTime());
        demo::SampleBackend again;
        QVERIFY(again.start());
        testsupport::SampleClient c2(again.rest().baseUrl());
        QVERIFY(c2.signIn());
        QCOMPARE(firstSample(c2), at);
    }
};

TAVU_TEST_MAIN(TestBusinessDemo)
}  // namespace test_business_demo

#include "test_business_demo.moc"
