// The setup wizard, the business settings screen, the details page and the
// edit form against the fake back end, with the current business held by a
// real root.

#include "offline/offline_test_util.h"

#include "business/business.h"
#include "business/business_edit.h"
#include "business/business_settings_model.h"
#include "business/entity_management.h"
#include "business/setup/business_creation.h"
#include "business/setup/ui/step1_business_details.h"
#include "business/setup/ui/step2_business_types.h"
#include "business/setup/ui/step3_more_business_types.h"
#include "business/setup/ui/step4_additional_settings.h"
#include "business/setup/ui/new_no_businesses_page.h"
#include "business/ui/business_details_page.h"
#include "business/ui/business_settings_view.h"
#include "business/ui/edit_business_view.h"
#include "business_user/business_user.h"
#include "embedding/channels.h"
#include "pos_mode/models/pos_operator.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/prefs_service.h"
#include "widgets/single_image.h"
#include "services_and_utils/support/platform_channels.h"
#include "support/fake_channels.h"
#include "widgets/toggle_switch.h"
#include "support/qtest_kit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPushButton>

namespace test_business_setup {

using offlinetest::CannedResponse;
using offlinetest::Fixture;
using offlinetest::Json;
using offlinetest::RecordedRequest;
using testsupport::waitUntil;

// The smallest record the screens need. The id 7 matches the membership built below, and a copy
// count of 1 gives the settings test a known start. Without a slug the record has no main business
// type at all, which is not the same as an empty one.
Json businessJson(const std::optional<std::string>& slug, int id = 7) {
    Json b{{"id", id}, {"name", "Mama Nakato Stores"}, {"enable_offline_mode", false}, {"receipt_copy_count", 1},
           {"enable_entity_wallets", true}};
    if (slug) b["main_business_type"] = {{"id", 1}, {"name", "Type"}, {"slug", *slug}};
    return b;
}

// Goes through the real reader, so the tests work on what the app would hold. A record that cannot
// be read gives a null pointer.
std::shared_ptr<const app::Business> business(const Json& j) {
    auto b = app::Business::fromJson(j);
    return b ? std::make_shared<const app::Business>(*b) : nullptr;
}

// The role text serves as both name and slug. With the default business id the member belongs to
// the business from businessJson; the details page test passes another business to show the
// difference.
std::shared_ptr<const app::BusinessUser> member(const std::string& role, int businessId = 7) {
    auto m = app::BusinessUser::fromJson({{"id", 41}, {"business_id", businessId}, {"user_id", 42}, {"name", "Ann"},
                                          {"role", {{"id", 1}, {"name", role}, {"slug", role}}}});
    return m ? std::make_shared<const app::BusinessUser>(*m) : nullptr;
}

// Takes over the toasts for as long as it lives and gives the earlier presenter back at the end.
// The installed lambda points at this object, so it must not be copied or moved while it is
// installed.
struct Toasts {
    QList<std::pair<app::ToastKind, QString>> seen;
    app::CommunicationServices::Presenter previous;
    Toasts() {
        previous = app::CommunicationServices::setPresenter([this](app::ToastKind k, const QString& t) { seen.append({k, t}); });
    }
    ~Toasts() { app::CommunicationServices::setPresenter(previous); }
    // Looks through all the toasts so far for the exact kind and text. It ignores how many there
    // were and in which order.
    bool has(app::ToastKind kind, const QString& text) const {
        for (auto& [k, t] : seen)
            if (k == kind && t == text) return true;
        return false;
    }
};

// A root with a stand-in splash page, so a restart shows on the stack.
struct World {
    // Declared first, so the fake back end and the local store outlive the app root that uses
    // them.
    Fixture f;
    std::unique_ptr<app::MyApp> root = std::make_unique<app::MyApp>(new QWidget);
    Toasts toasts;  // after the root, whose toast host would take the toasts
    World() {
        // A restart asks the page factory for the splash page. The object name given here is what
        // restarted() looks for, and each call builds a new widget.
        app::PageFactory::registerPage(app::pages::kSplashScreenView, [](const app::PageArgs&) {
            auto w = new QWidget;
            w->setObjectName(QStringLiteral("splashStandIn"));
            return w;
        });
        root->resize(420, 900);
        // Dialog answers are set through static calls, so one left by an earlier test could answer
        // a dialog in this one.
        app::DialogService::clearAnswers();
    }
    ~World() {
        app::PageFactory::unregisterPage(app::pages::kSplashScreenView);
    }
    // Makes a business current, with a member in the given role. Both edits pass false, so no
    // change is announced; pages are built after this call and read the state then.
    void open(const Json& businessJson, const std::string& role) {
        root->holder<app::EntityManagement>()->editBusinessModel(business(businessJson), false);
        root->holder<app::EntityManagement>()->editBusinessUserModel(member(role), false);
    }
    void push(QWidget* page) { app::NavigationService::push(root->pageStack()->top(), page); }
    bool restarted() const {
        QWidget* top = root->pageStack()->top();
        // The stack may be empty, so the page is checked before its name is read.
        return top && top->objectName() == QLatin1String("splashStandIn");
    }
};

// The name follows from the id, 11 giving "Type 11". Tests tell types apart by id and change the
// slug when behaviour depends on it.
app::BusinessType type(int id, const std::string& slug = "shops") {
    return *app::BusinessType::fromJson({{"id", id}, {"name", "Type " + std::to_string(id)}, {"slug", slug}});
}

// Turns sections into one line that can be compared, as "id:key,key" or the id alone. A section
// without rows still gets its colon, which is why "desktopAppMode:" appears that way in the
// expected texts.
QString sectionsText(const QList<app::SettingsSection>& sections, bool withRows) {
    QStringList out;
    for (const auto& s : sections) out << (withRows ? s.id + ":" + s.rowKeys.join(',') : s.id);
    return out.join(' ');
}

class TestBusinessSetup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void step1Checks_data();
    void step1Checks();
    void usernameCheckDropsOlderAnswers();
    void usernameCheckFailureIsNoVerdict();
    void usernameCheckReadsItsVerdict();
    void creationBody();
    void creationAnswers_data();
    void creationAnswers();
    void settingsSections_data();
    void settingsSections();
    void settingsSaves();
    void offlineModeOff();
    void cashierSeesReadOnlySettings();
    void editBody();
    void editSaves_data();
    void editSaves();
    void publicUsernameRequest_data();
    void publicUsernameRequest();
    void editDelete();
    void detailsPage();
    void detailsPageFollowsTheDeskOperator();
    void detailsLinks_data();
    void detailsLinks();
    void screenshots();
};

// An empty error means the input is accepted, and the last column is then the phone number that
// must be sent.
void TestBusinessSetup::step1Checks_data() {
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("phoneSent");
    // The blanks around the user name go and capitals become small. In the phone number the
    // leading zero gives way to the dial code: "0772123456" with 256 becomes "+256772123456", the
    // same as the nine digits without the zero.
    QTest::newRow("zero and nine") << " Shop_1 " << "0772123456" << "" << "+256772123456";
    QTest::newRow("nine digits") << "shop_1" << "772123456" << "" << "+256772123456";
    // Eight and eleven digits lie on either side of the accepted lengths, nine digits or ten with
    // a leading zero.
    QTest::newRow("eight") << "shop_1" << "77212345" << "Please provide a phone number" << "";
    QTest::newRow("eleven") << "shop_1" << "07721234567" << "Please provide a phone number" << "";
    // Blanks at the ends are trimmed, but one in the middle is an error of its own. In the next
    // row nothing is left after trimming, so the name counts as missing.
    QTest::newRow("blank inside") << "shop 1" << "772123456" << "Username can only contain letters, numbers, and underscores" << "";
    QTest::newRow("no user name") << "  " << "772123456" << "Please provide a username" << "";
}

void TestBusinessSetup::step1Checks() {
    QFETCH(QString, userName);
    QFETCH(QString, phone);
    QFETCH(QString, error);
    QFETCH(QString, phoneSent);
    app::Step1Input in;
    in.name = " Nakato ";
    in.userName = userName;
    in.phone = phone;
    in.dialCode = "256";
    // With the name already found free, the outcome depends on the row's user name and phone
    // alone.
    in.availability = app::UsernameAvailability::available;
    in.email = "  ";
    in.phone2 = " 0700000000 ";
    const app::Step1Result r = app::checkStep1(in);
    QCOMPARE(r.error.value_or(QString()), error);
    // A refused input has no values worth checking.
    if (!error.isEmpty()) return;
    QCOMPARE(r.values.phoneNumber, phoneSent);
    QCOMPARE(r.values.userName, QStringLiteral("shop_1"));
    // The business name keeps its outer blanks at this step, unlike the user name.
    QCOMPARE(r.values.businessName, QStringLiteral(" Nakato "));
    // An e-mail of nothing but blanks becomes none. The second phone number is trimmed and
    // otherwise left as typed, with no dial code added.
    QVERIFY(!r.values.email);
    QCOMPARE(r.values.phoneNumber2.value_or(QString()), QStringLiteral("0700000000"));
    // The same input that just passed is now refused: an "available" on record does not count
    // while a newer check is under way.
    in.checking = true;  // a check still running
    QCOMPARE(app::checkStep1(in).error.value_or(QString()), QStringLiteral("Please provide a username"));
}

// Two checks overlap and the older one answers last. Its verdict is for a name no longer in the
// field and must not replace the newer one.
void TestBusinessSetup::usernameCheckDropsOlderAnswers() {
    Fixture f;
    QVERIFY(f.ok);
    // "shop" is free but takes 300 ms to say so, and any other name is refused at once. The
    // answers therefore arrive in the opposite order to the requests.
    f.backend.on("POST", "business/check-username", [](const RecordedRequest& r) {
        const std::string name = r.json.value("username", "");
        CannedResponse c = CannedResponse::json({{"available", name == "shop"}});
        c.delayMs = name == "shop" ? 300 : 0;
        return c;
    });
    app::UsernameCheck check;
    check.check(" Shop ");
    check.check("shop_1");
    // Both requests must have reached the server, otherwise the late answer this test is about
    // might never come.
    QVERIFY(f.backend.waitForRequests(2));
    // The newer answer alone ends the checking state, while the older one is still on its way.
    QVERIFY(waitUntil([&] { return !check.isChecking(); }));
    QTest::qWait(400);  // the slow "available" for "shop" has come and gone
    // Would read available if the late answer for "shop" had been applied.
    QCOMPARE(check.availability(), app::UsernameAvailability::notAvailable);
    // " Shop " was trimmed and put in small letters before it was sent.
    QCOMPARE(f.backend.requests().at(0).json.value("username", ""), std::string("shop"));
    check.check("ab");  // too short: no request, not available
    QCOMPARE(check.availability(), app::UsernameAvailability::notAvailable);
    QCOMPARE(f.backend.requests().size(), 2);
}

// A check that gets no verdict never reads as a taken name: it says why, and
// the step refuses to go on until a check answers.
void TestBusinessSetup::usernameCheckFailureIsNoVerdict() {
    Fixture f;
    QVERIFY(f.ok);
    // The handler holds a reference to this, so one registration serves all the passes of the loop
    // below.
    int status = 500;
    f.backend.on("POST", "business/check-username", [&status](const RecordedRequest&) {
        return CannedResponse::json({{"message", "Server Error"}}, status);
    });
    app::UsernameCheck check;
    // Server fault, unknown route and refused input are treated alike: the server's message is
    // kept and no verdict is given. The name of the last pass, "shop_422", is the one used in the
    // step below.
    for (int s : {500, 404, 422}) {
        status = s;
        check.check(QStringLiteral("shop_%1").arg(s));
        QVERIFY(waitUntil([&] { return !check.isChecking(); }));
        QCOMPARE(check.availability(), app::UsernameAvailability::checkFailed);
        QCOMPARE(check.failure(), QString("Server Error"));
    }
    // No phone number is filled in, yet the answer is about the user name, so that check comes
    // before the phone check.
    app::Step1Input in;
    in.name = "Nakato";
    in.userName = "shop_422";
    in.availability = check.availability();
    QCOMPARE(app::checkStep1(in).error.value_or(QString()), QStringLiteral("The username could not be checked. Please try again."));
    // The next answer with a verdict clears the failure.
    f.backend.on("POST", "business/check-username", CannedResponse::json({{"available", true}}));
    // Both the state and the failure text must change; a message left over would stand beside a
    // free name.
    check.check("shop_ok");
    QVERIFY(waitUntil([&] { return check.availability() == app::UsernameAvailability::available; }));
    QVERIFY(check.failure().isEmpty());
}

// Only an object's "available": true frees a name; a success whose body is
// no object is no verdict, never a taken name.
void TestBusinessSetup::usernameCheckReadsItsVerdict() {
    Fixture f;
    QVERIFY(f.ok);
    using A = app::UsernameAvailability;
    // Taken from ApiResponse and not spelled out, so the test does not depend on the wording.
    const QString unreadable = app::ApiResponse::unreadableText();
    // Bodies sent with status 200 and what each must lead to. An object without a real true means
    // taken, even with the text "true". An array, a bare string or text that is not JSON leaves
    // the question open.
    const struct {
        QByteArray body;
        A verdict;
        QString failure;
    } answers[] = {
        {R"({"available":true})", A::available, {}},
        {R"({"available":false})", A::notAvailable, {}},
        {R"({"available":"true"})", A::notAvailable, {}},
        {R"({})", A::notAvailable, {}},
        {R"([{"available":true}])", A::checkFailed, unreadable},
        {R"("available")", A::checkFailed, unreadable},
        {"<html>", A::checkFailed, unreadable},
    };
    app::UsernameCheck check;
    int n = 0;
    // Each pass registers the route again, and the new answer takes the place of the one before.
    // The counter gives each pass a user name of its own, "shop_1" onwards.
    for (const auto& a : answers) {
        f.backend.on("POST", "business/check-username", CannedResponse::raw(a.body, 200, "application/json"));
        check.check(QStringLiteral("shop_%1").arg(++n));
        QVERIFY(waitUntil([&] { return !check.isChecking(); }));
        // The body is the failure message, as it tells which entry of the table went wrong.
        QVERIFY2(check.availability() == a.verdict, a.body.constData());
        QCOMPARE(check.failure(), a.failure);
    }
}

// Carries values through steps 3 and 4 without pressing anything, then looks at the body that
// would be sent: its keys, their order, and what becomes of empty fields.
void TestBusinessSetup::creationBody() {
    Fixture f;
    QVERIFY(f.ok);
    // An empty list answers any request for business types made along the way; the types used here
    // are toggled by hand.
    f.backend.on("GET", "business/business_types", CannedResponse::json({{"data", Json::array()}}));
    app::WizardValues v;
    v.businessName = "Nakato";
    v.userName = "shop_1";
    v.phoneNumber = "+256772123456";
    v.countryCode = "256";
    v.countryId = 3;
    v.currency = *app::CurrencyModel::fromJson({{"id", 5}, {"name", "Shilling"}, {"code", "UGX"}, {"symbol", "USh"}});
    app::Step3MoreBusinessTypes step3(type(1), v);
    // Toggling adds a type at the end or takes it out. 11, 12 and 13 go in, the second 11 removes
    // it and the third puts it back last, which gives 12, 13, 11.
    for (int id : {11, 12, 13, 11, 11}) step3.toggle(type(id));
    app::Step4AdditionalSettings step4(step3.selection(), type(1), v);
    // The blanks around the address must be gone from the body.
    step4.findChild<QLineEdit*>("websiteField")->setText("  https://nakato.example  ");
    const Json body = step4.body();
    // The full list of keys in sending order. Fields left empty are listed too, because they are
    // sent as null and not left out.
    const QStringList keys{"main_business_type_id", "name", "user_name", "phone_number", "country_code", "country_id",
                           "selected_business_types", "latitude", "longitude", "currency_id", "address",
                           "is_cash_enabled", "is_mobile_money_enabled", "is_bank_enabled", "enable_entity_wallets",
                           "is_external_payment_enabled", "enable_credit_system", "enforce_payment_before_service",
                           "print_receipt_on_every_order", "enable_offline_mode", "allow_selling_when_out_of_stock",
                           "email", "email_2", "phone_number_2", "website", "facebook_link", "instagram_link", "x_link",
                           "linkedin_link"};
    // Collected in the order of the body, so a key that is added, missing or moved fails the
    // comparison.
    QStringList sent;
    for (auto it = body.begin(); it != body.end(); ++it) sent << QString::fromStdString(it.key());
    QCOMPARE(sent, keys);
    QCOMPARE(body["selected_business_types"], Json::array({12, 13, 11}));
    QCOMPARE(body["website"], Json("https://nakato.example"));
    // An empty field goes out as null and not as empty text.
    QVERIFY(body["facebook_link"].is_null());
    QVERIFY(body["email"].is_null());
    QVERIFY(body["latitude"].is_null());
    QCOMPARE(body["currency_id"], Json(5));
    QCOMPARE(body["is_mobile_money_enabled"], Json(true));
    // Procurement: mobile money starts off and no payment cards show.
    app::Step4AdditionalSettings procurement({type(11)}, type(1, "procurement"), v);
    // The main type's slug decides the starting values: the same switch was true for the "shops"
    // type above.
    QCOMPARE(procurement.body()["is_mobile_money_enabled"], Json(false));
    // The switch does not exist on this page, so there is nothing to press and the body relies on
    // the starting values.
    QVERIFY(!procurement.findChild<app::ToggleSwitch*>("enableCash"));
    QCOMPARE(procurement.body()["enforce_payment_before_service"], Json(true));
}

// Both 200 and 201 mean created. "success": false outweighs a status of 200 and has the same
// outcome as the 422.
void TestBusinessSetup::creationAnswers_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("created");
    QTest::newRow("201") << 201 << QByteArray(R"({"id":9})") << true;
    QTest::newRow("200") << 200 << QByteArray(R"({"id":9})") << true;
    QTest::newRow("422") << 422 << QByteArray(R"({"message":"The user name has been taken."})") << false;
    QTest::newRow("success false") << 200 << QByteArray(R"({"success":false,"message":"The user name has been taken."})") << false;
}

void TestBusinessSetup::creationAnswers() {
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(bool, created);
    World w;
    QVERIFY(w.f.ok);
    w.f.backend.on("POST", "business/create", CannedResponse::raw(answer, status, "application/json"));
    // The success path waits before it restarts the app. The short delay lets the restart happen
    // soon, and the last line of the test puts the longer one back, since the setting is static
    // and shared.
    app::Step4AdditionalSettings::setRestartDelay(std::chrono::milliseconds(10));
    auto step4 = new app::Step4AdditionalSettings({type(11)}, type(1), app::WizardValues{});
    w.push(step4);
    // A value to look for after a refusal, when the form must still hold what was typed.
    step4->findChild<QLineEdit*>("xField")->setText("x.com/nakato");
    step4->createBusiness();
    step4->createBusiness();  // a second press while busy sends nothing
    QVERIFY(w.f.backend.waitForRequests(1));
    if (created) {
        QVERIFY(waitUntil([&] { return w.restarted(); }));
        QVERIFY(w.toasts.has(app::ToastKind::Success, "Business created successfully!"));
    } else {
        // The busy state must end after a refusal, so that the person can try again.
        QVERIFY(waitUntil([&] { return !step4->isBusy(); }));
        // The message has a fixed beginning followed by the server's own text. Both refusal rows
        // send the same text, so one expectation covers them.
        QVERIFY(w.toasts.has(app::ToastKind::Error, "Error creating your business: The user name has been taken."));
        QCOMPARE(step4->findChild<QLineEdit*>("xField")->text(), QStringLiteral("x.com/nakato"));
        QVERIFY(!w.restarted());
    }
    // One request in total, although createBusiness was called twice.
    QCOMPARE(w.f.backend.requestsTo("business/create").size(), 1);
    app::Step4AdditionalSettings::setRestartDelay(std::chrono::milliseconds(1500));
}

// The rows without a search list each visible section with its setting keys, in order. The rows
// with a search list the section ids alone. The pieces shared between categories are kept in the
// strings below.
void TestBusinessSetup::settingsSections_data() {
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("expected");
    const QString printing = "printingAndReceipts:print_receipt_on_every_order,receipt_copy_count,custom_receipts,receipt_text_size";
    const QString payments = "paymentMethods:is_cash_enabled,is_bank_enabled,is_mobile_money_enabled,is_external_payment_enabled,enable_credit_system";
    const QString sales = "salesAndPayments:enforce_payment_before_service,require_notes_on_pay_later_orders,play_beep_on_successful_scanning,use_qb_style_sales_page,default_selected_payment_method";
    // These two sections have no setting keys and show up in every row without a search, even for
    // a business with no type.
    const QString fixed = "desktopAppMode: lanServerMode:";
    const QString inventory = "inventoryManagement:allow_selling_when_out_of_stock";
    QTest::newRow("none") << "" << "" << fixed;
    QTest::newRow("shops") << "shops" << ""
                           << "offlineMode:enable_offline_mode " + fixed + " " + payments + " " + sales +
                                  " notifications:notify_managers_on_every_walk_in_order,notify_on_product_changes,send_welcome_message,notify_managers_on_member_update " +
                                  inventory + " " + printing;
    // The same as for shops, with the kitchen section added between sales and notifications.
    QTest::newRow("restaurants") << "restaurants" << ""
                                 << "offlineMode:enable_offline_mode " + fixed + " " + payments + " " + sales +
                                        " kitchenSettings:enable_kitchen_qr_verification notifications:notify_managers_on_every_walk_in_order,notify_on_product_changes,send_welcome_message,notify_managers_on_member_update " +
                                        inventory + " " + printing;
    // Differs most from shops: no offline or inventory section, three of the five sales rows, and
    // subscription notices among the notifications.
    QTest::newRow("sports") << "sports" << ""
                            << fixed + " " + payments +
                                   " salesAndPayments:play_beep_on_successful_scanning,use_qb_style_sales_page,default_selected_payment_method"
                                   " notifications:send_welcome_message,notify_managers_on_unpaid_annual_subscription,send_weekly_subscription_reminders,send_welcome_message_to_members,notify_managers_on_member_update " +
                                   printing;
    // Like shops, but without the notice about walk-in orders.
    QTest::newRow("procurement") << "procurement" << ""
                                 << "offlineMode:enable_offline_mode " + fixed + " " + payments + " " + sales +
                                        " notifications:notify_on_product_changes,send_welcome_message,notify_managers_on_member_update " +
                                        inventory + " " + printing;
    // Like shops, but without the offline section.
    QTest::newRow("health") << "health" << ""
                            << fixed + " " + payments + " " + sales +
                                   " notifications:notify_managers_on_every_walk_in_order,notify_on_product_changes,send_welcome_message,notify_managers_on_member_update " +
                                   inventory + " " + printing;
    // Six categories with four searches each add 24 rows to the six above.
    const QStringList categories{"", "shops", "restaurants", "sports", "procurement", "health"};
    for (const QString& c : categories) {
        const bool any = !c.isEmpty();
        const bool offline = c == "shops" || c == "restaurants" || c == "procurement";
        const QString name = c.isEmpty() ? QStringLiteral("none") : c;
        // One setting whose words match is enough to bring up its whole section. Without a
        // business type that section is not there to be found.
        QTest::newRow(qPrintable(name + " text size")) << c << "text size" << (any ? "printingAndReceipts" : "");
        // "lanServerMode" is not expected although its id contains the word, so a match on section
        // ids would give a different result.
        QTest::newRow(qPrintable(name + " mode")) << c << "mode" << (offline ? "offlineMode desktopAppMode" : "desktopAppMode");
        // Capitals make no difference to the search.
        QTest::newRow(qPrintable(name + " CASH")) << c << "CASH" << (any ? "paymentMethods" : "");
        QTest::newRow(qPrintable(name + " zzz")) << c << "zzz" << "";
    }
}

void TestBusinessSetup::settingsSections() {
    QFETCH(QString, category);
    QFETCH(QString, search);
    QFETCH(QString, expected);
    // An empty category becomes a record without a type, not one with an empty slug.
    auto b = business(businessJson(category.isEmpty() ? std::nullopt : std::optional<std::string>(category.toStdString())));
    QVERIFY(b);
    // Setting keys are compared when there is no search; with one, just the sections that remain.
    QCOMPARE(sectionsText(app::BusinessSettingsModel::visibleSections(b.get(), search), search.isEmpty()), expected);
}

// Follows saves through the settings screen: a refusal, the lock while a save runs, two quick
// steps in a row, a null value, and the text size, which is kept locally.
void TestBusinessSetup::settingsSaves() {
    World w;
    QVERIFY(w.f.ok);
    // Plays the server's copy of the business. The handler changes it with each accepted save and
    // answers with the whole record, and the screen takes its new state from that.
    Json current = businessJson("shops");
    current["enable_credit_system"] = false;
    w.open(current, "manager");
    // Counted inside the handler, so it rises when a request arrives and not when its answer comes
    // back. The waits below therefore also look at the saver.
    int calls = 0;
    w.f.backend.on("POST", "business/update_my_settings", [&](const RecordedRequest& r) {
        ++calls;
        const std::string key = r.json.value("key", "");
        if (key == "is_cash_enabled") {
            CannedResponse refused = CannedResponse::json({{"message", "Not allowed"}}, 422);
            refused.delayMs = 150;  // long enough to look at the screen while it waits
            return refused;
        }
        current[key] = r.json["value"];
        CannedResponse c = CannedResponse::json(current);
        c.delayMs = calls == 2 ? 200 : 0;  // the first copy-count save answers slowly
        return c;
    });
    auto view = new app::BusinessSettingsView;
    w.push(view);
    // A refused switch keeps its position.
    auto cash = view->findChild<app::ToggleSwitch*>("is_cash_enabled");
    // The record has no "is_cash_enabled", and the missing key reads as true, so the switch starts
    // on.
    QVERIFY(cash && cash->isChecked());
    cash->click();
    // One save at a time: while it runs every switch and choice is locked.
    QTest::qWait(30);
    // After 30 ms the refusal, held back for 150 ms, has not arrived and the lock can be seen.
    QVERIFY(view->saver()->isSaving());
    for (auto* t : view->findChildren<app::ToggleSwitch*>()) QVERIFY2(!t->isEnabled(), qPrintable(t->objectName()));
    for (auto* c : view->findChildren<QComboBox*>()) QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
    // A click on a locked switch must start no second save, so the count in the next line has to
    // stay at 1.
    view->findChild<app::ToggleSwitch*>("is_mobile_money_enabled")->click();
    QVERIFY(waitUntil([&] { return !view->saver()->isSaving() && calls == 1; }));
    QTest::qWait(30);
    // The switch is looked up again and not reached through the earlier pointer, so the check also
    // holds if the view has rebuilt its rows.
    QVERIFY(view->findChild<app::ToggleSwitch*>("is_cash_enabled")->isEnabled());
    QVERIFY(w.toasts.has(app::ToastKind::Error, "Error: Not allowed"));
    QVERIFY(view->findChild<app::ToggleSwitch*>("is_cash_enabled")->isChecked());
    // Two quick "+" taps go one after the other and the screen ends on the last.
    view->stepCopyCount(1);
    // This step comes before the first has been answered. It must count on from 2 and send 3;
    // counting from the stored 1 would send 2 twice.
    view->stepCopyCount(1);
    QVERIFY(waitUntil([&] { return calls == 3 && !view->saver()->isSaving(); }));
    // The refused cash save is at index 0, so the two copy-count saves follow at 1 and 2.
    const auto saves = w.f.backend.requestsTo("business/update_my_settings");
    QCOMPARE(saves.at(1).json["value"], Json(2));
    QCOMPARE(saves.at(2).json["value"], Json(3));
    QCOMPARE(view->business()->receiptCopyCount.value_or(0), 3);
    // The new record must reach the shared root as well, or other pages would go on with the old
    // count.
    QCOMPARE(w.root->holder<app::EntityManagement>()->getCurrentBusiness()->receiptCopyCount.value_or(0), 3);
    // "Disabled" sends null (the reminders module shows the field).
    view->changeChoice("stock_take_reminder_period", QVariant());
    // The fourth request, at index 3. A choice without a value is sent as an explicit null.
    QVERIFY(waitUntil([&] { return calls == 4 && !view->saver()->isSaving(); }));
    QVERIFY(w.f.backend.requestsTo("business/update_my_settings").at(3).json["value"].is_null());
    // The text size stays within 1 to 5 and sends nothing.
    for (int i = 0; i < 6; ++i) view->stepTextSize(1);
    // Six steps up from any size within the range reach the top and must stop at 5. The way down
    // stops at 1 in the same manner.
    QCOMPARE(view->receiptTextSize(), 5);
    // The size is stored in the local preferences; the last line confirms that the server heard
    // nothing of it.
    QCOMPARE(app::PrefsService::getInt("receipt_text_size").value_or(0), 5);
    for (int i = 0; i < 6; ++i) view->stepTextSize(-1);
    QCOMPARE(view->receiptTextSize(), 1);
    QCOMPARE(calls, 4);
}

// Switching offline mode off asks first and then deletes local data. The test fixes which data
// goes and which stays.
void TestBusinessSetup::offlineModeOff() {
    World w;
    QVERIFY(w.f.ok);
    Json current = businessJson("shops");
    // The shared record has offline mode off, so it is switched on here to give the change
    // something to do.
    current["enable_offline_mode"] = true;
    w.open(current, "manager");
    w.f.backend.on("POST", "business/update_my_settings", [&](const RecordedRequest& r) {
        current[r.json.value("key", "")] = r.json["value"];
        return CannedResponse::json(current);
    });
    auto& db = w.f.db();
    // One record of each kind for the same business: a price, a held receipt and a pending order.
    // The last checks tell them apart.
    QVERIFY(db.insertBusinessPricesBatch({{{"id", 1}, {"business_id", 7}}}).ok());
    QVERIFY(db.insertHeldReceipt(7, 41, false, {{"grand_total", 5}}, std::nullopt).ok());
    QVERIFY(db.insertPendingOrder(7, "N-1", {{"note", "x"}}, nullptr, nullptr, nullptr, false).ok());
    auto view = new app::BusinessSettingsView;
    w.push(view);
    // The answer is set in advance, because the dialog comes up inside the call below.
    app::DialogService::setNextAnswer(false);  // "Cancel"
    view->changeSetting("enable_offline_mode", false);
    QTest::qWait(50);
    // Declining must send nothing. The short wait before this gives a wrong request time to show
    // up.
    QCOMPARE(w.f.backend.requests().size(), 0);
    app::DialogService::setNextAnswer(true);  // "Disable"
    view->changeSetting("enable_offline_mode", false);
    // Waits for the end of the save as well as for the request, since the local data is checked
    // right after.
    QVERIFY(waitUntil([&] { return w.f.backend.requests().size() == 1 && !view->saver()->isSaving(); }));
    QCOMPARE(w.f.backend.requests().at(0).json["value"], Json(false));
    // The prices go, but the pending order and the held receipt must survive.
    QCOMPARE(db.getBusinessPricesCount(7).value, int64_t(0));
    QCOMPARE(db.getPendingOrdersForBusiness(7).value.size(), size_t(1));
    QCOMPARE(db.getHeldReceipts(7, 41).value.size(), size_t(1));
}

// A cashier may look at the settings but not change them, and the screen says so with a notice.
void TestBusinessSetup::cashierSeesReadOnlySettings() {
    World w;
    QVERIFY(w.f.ok);
    w.open(businessJson("shops"), "cashier");
    auto view = new app::BusinessSettingsView;
    w.push(view);
    QVERIFY(view->isReadOnly());
    QVERIFY(view->findChild<QLabel*>("readOnlyNotice"));
    QVERIFY(!view->findChild<app::ToggleSwitch*>("is_cash_enabled")->isEnabled());
    // Calls the methods directly, past the disabled switches, so the refusal has to come from the
    // view itself.
    view->changeSetting("is_cash_enabled", false);
    view->stepCopyCount(1);
    QTest::qWait(50);
    // Checked after a short wait, as a request sent by mistake would arrive a little later.
    QCOMPARE(w.f.backend.requests().size(), 0);
}

// Looks at the update body on its own, without a form. It works on a procurement business, for
// which the credit setting is not sent.
void TestBusinessSetup::editBody() {
    Json j = businessJson("procurement");
    j["phone_number"] = "+256772123456";
    auto b = business(j);
    // Takes the stored number apart into country and local part: "+256772123456" gives UG and
    // "772123456". The body puts the two together again.
    const app::StoredPhone split = app::BusinessEdit::splitStoredPhone(b->phoneNumber);
    QCOMPARE(split.text, QStringLiteral("772123456"));
    QCOMPARE(split.country.countryCode, QStringLiteral("UG"));
    app::EditBusinessInput in;
    in.name = " Nakato ";
    in.phone = split.text;
    in.phone2 = "77212345";  // eight digits: left out
    // The code is trimmed and put in capitals before it is sent, so " abc " counts as three
    // characters.
    in.documentCode = " abc ";
    const Json body = app::BusinessEdit::updateBody(*b, in);
    // No result means no complaint. The short second phone number is not an error; it is dropped
    // from the body.
    QVERIFY(!app::BusinessEdit::check(*b, in));
    QVERIFY(!body.contains("enable_credit_system"));
    QVERIFY(!body.contains("phone_number_2"));
    QVERIFY(!body.contains("email_2"));
    QCOMPARE(body["phone_number"], Json("+256772123456"));
    QCOMPARE(body["document_code"], Json("ABC"));
    QCOMPARE(body["name"], Json("Nakato"));
    // Two and six characters, just outside the allowed three to five at either end.
    for (const char* code : {"AB", "ABCDEF"}) {
        in.documentCode = code;
        QCOMPARE(app::BusinessEdit::check(*b, in).value_or(QString()), QStringLiteral("Document code must be 3-5 characters"));
    }
}

// The form sends what the person changed: a stored number left alone goes
// back exactly as stored, an edited one in E.164, an emptied field as null;
// nothing changed sends nothing; a failed upload sends no update.
void TestBusinessSetup::editSaves_data() {
    QTest::addColumn<QString>("storedPhone");  // "" none
    QTest::addColumn<QString>("edit");         // what the person does
    QTest::addColumn<QString>("key");          // the body key looked at; "" no request
    QTest::addColumn<QString>("sent");         // its value as JSON
    // The edit touches the name, but the key looked at is the phone number: saving something else
    // must not rewrite a foreign number.
    QTest::newRow("foreign number untouched") << "+2348031234567" << "name" << "phone_number" << R"("+2348031234567")";
    // With no stored number the form falls back on Uganda, so the leading zero gives way to 256.
    QTest::newRow("number typed with Uganda") << "" << "phone 0700123456" << "phone_number" << R"("+256700123456")";
    QTest::newRow("secondary e-mail emptied") << "+2348031234567" << "clear email2" << "email_2" << "null";
    QTest::newRow("description emptied") << "" << "clear description" << "description" << "null";
    QTest::newRow("nothing changed") << "+2348031234567" << "" << "" << "";
    // The key is empty, as for the row where nothing changed: a logo that fails to upload must
    // stop the whole update.
    QTest::newRow("logo upload fails") << "" << "logo" << "" << "";
}

void TestBusinessSetup::editSaves() {
    QFETCH(QString, storedPhone);
    QFETCH(QString, edit);
    QFETCH(QString, key);
    QFETCH(QString, sent);
    World w;
    QVERIFY(w.f.ok);
    Json j = businessJson("shops");
    j["description"] = "Fresh every day";
    j["email_2"] = "orders@nakato.example";
    // Rows without a stored number leave the key out, so the form starts with an empty phone
    // field.
    if (!storedPhone.isEmpty()) j["phone_number"] = storedPhone.toStdString();
    w.open(j, "manager");
    w.f.backend.on("POST", "business/update", CannedResponse::json({{"message", "Updated"}}));
    w.root->show();
    auto view = new app::EditBusinessView(business(j));
    w.push(view);
    QCoreApplication::processEvents();
    auto line = [&](const char* name) { return view->findChild<QLineEdit*>(name); };
    if (!storedPhone.isEmpty()) {
        // Splitting "+2348031234567" must give 234 and "8031234567". Assuming the Ugandan code
        // here would spoil the number on the next save.
        QCOMPARE(line("phoneField")->text(), QStringLiteral("8031234567"));  // split by its real code
        QVERIFY(view->findChild<QToolButton*>("phoneFieldPrefix")->text().endsWith(" + 234"));
    }
    if (edit == "name") line("nameField")->setText("Mama Nakato Stores Ltd");
    // The number follows the six characters of "phone ", so "phone 0700123456" types "0700123456".
    if (edit.startsWith("phone ")) line("phoneField")->setText(edit.mid(6));
    if (edit == "clear email2") line("email2Field")->clear();
    if (edit == "clear description") view->findChild<QPlainTextEdit*>("descriptionField")->clear();
    // A file that does not exist makes the upload fail, with no need for a refusing route.
    if (edit == "logo") view->setPickedLogo(app::LocalFile{QStringLiteral("/nonexistent/logo.jpg")});
    view->updateBusiness();
    // Gives a request that should not be sent time to arrive, before the rows without a key check
    // that there was none.
    QTest::qWait(100);
    const auto updates = w.f.backend.requestsTo("business/update");
    if (key.isEmpty()) {
        QCOMPARE(updates.size(), 0);
        // With nothing to save the form just closes. After the failed logo it reports the error.
        if (edit.isEmpty()) QVERIFY(w.root->pageStack()->top() != view);  // the form closed
        if (edit == "logo") QVERIFY(w.toasts.has(app::ToastKind::Error, "Failed to upload logo"));
        return;
    }
    QVERIFY(waitUntil([&] { return w.f.backend.requestsTo("business/update").size() == 1; }));
    const Json body = w.f.backend.requestsTo("business/update").first().json;
    // Compared as JSON text, which keeps null apart from empty text and shows strings with their
    // quotes.
    QCOMPARE(QString::fromStdString(body[key.toStdString()].dump()), sent);
    // Fields left alone keep their stored values.
    if (key != "description") QCOMPARE(body["description"], Json("Fresh every day"));
    if (key != "email_2") QCOMPARE(body["email_2"], Json("orders@nakato.example"));
}

// "Request Public Username" is recorded on 200 and on 201; "success": false
// is a refusal with its message.
void TestBusinessSetup::publicUsernameRequest_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("toast");  // "+" success, else the error text
    QTest::newRow("200") << 200 << R"({"message":"ok"})" << "+";
    QTest::newRow("201") << 201 << R"({"id":5})" << "+";
    QTest::newRow("success false") << 200 << R"({"success":false,"message":"Already asked"})" << "Already asked";
}

// The page is used without being put on the stack, since just the request and its toast matter
// here.
void TestBusinessSetup::publicUsernameRequest() {
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(QString, toast);
    World w;
    QVERIFY(w.f.ok);
    Json j = businessJson("shops");
    // The request is about a user name, so the business needs one.
    j["user_name"] = "nakato";
    w.open(j, "manager");
    w.f.backend.on("POST", "suggestions/create", CannedResponse::json(Json::parse(body.toStdString()), status));
    app::BusinessDetailsPage page(business(j));
    page.requestPublicUsername();
    QVERIFY(w.f.backend.waitForRequests(1));
    // "+" stands for the success message, the same for 200 and 201. Any other text must appear as
    // the error toast word for word.
    if (toast == "+")
        QVERIFY(waitUntil([&] { return w.toasts.has(app::ToastKind::Success, "Request submitted successfully! We will review your request."); }));
    else
        QVERIFY(waitUntil([&] { return w.toasts.has(app::ToastKind::Error, toast); }));
}

// Deleting asks first, names the business in the path and restarts the app afterwards.
void TestBusinessSetup::editDelete() {
    World w;
    QVERIFY(w.f.ok);
    w.open(businessJson("shops"), "manager");
    // The 7 is the id from businessJson. The answer is a 204 without a body, which must count as
    // success.
    w.f.backend.on("DELETE", "business/delete_my_business/7", CannedResponse::raw({}, 204, {}));
    auto view = new app::EditBusinessView(business(businessJson("shops")));
    w.push(view);
    app::DialogService::setNextAnswer(false);
    view->deleteBusiness();
    QTest::qWait(50);
    // After "no" the server must not have heard anything.
    QCOMPARE(w.f.backend.requests().size(), 0);
    app::DialogService::setNextAnswer(true);
    view->deleteBusiness();
    QVERIFY(w.f.backend.waitForRequests(1));
    QCOMPARE(w.f.backend.requests().at(0).method, QStringLiteral("DELETE"));
    // The deleted business was the current one, and the app starts again from the splash page
    // instead of going on with it.
    QVERIFY(waitUntil([&] { return w.restarted(); }));
    QVERIFY(w.toasts.has(app::ToastKind::Success, "Business deleted successfully"));
}

// Covers a missing business, the edit button for the own business and for another, the two forms
// of the avatar, and the link helpers behind the rows.
void TestBusinessSetup::detailsPage() {
    World w;
    QVERIFY(w.f.ok);
    // A page without a business shows a notice in place of its content.
    app::BusinessDetailsPage none(nullptr);
    QVERIFY(none.findChild<QLabel*>("businessNotFound"));
    w.open(businessJson("shops"), "manager");
    // The current member is a manager, but of business 7. For business 8 the role does not count
    // and the button is missing.
    app::BusinessDetailsPage other(business(businessJson("shops", 8)));
    QVERIFY(!other.findChild<QPushButton*>("editBusinessButton"));
    app::BusinessDetailsPage mine(business(businessJson("shops", 7)));
    QVERIFY(mine.findChild<QPushButton*>("editBusinessButton"));
    // The avatar: the logo as a picture, else the first letter.
    QCOMPARE(mine.findChild<QPushButton*>("businessAvatar")->text(), QStringLiteral("M"));
    QVERIFY(!mine.findChild<app::SingleImage*>("businessLogo"));
    Json withLogo = businessJson("shops");
    // The logo comes from this key. Once it is set, the letter on the avatar must go, so that the
    // two do not lie on top of each other.
    withLogo["provided_logo"] = "https://cdn.example/logo.png";
    app::BusinessDetailsPage logo(business(withLogo));
    QVERIFY(logo.findChild<QPushButton*>("businessAvatar")->text().isEmpty());
    auto picture = logo.findChild<app::SingleImage*>("businessLogo");
    QVERIFY(picture);
    // The image is a variant; a logo from the web is held in it as its link.
    QCOMPARE(std::get<QString>(picture->image()), QStringLiteral("https://cdn.example/logo.png"));
    // An address without a scheme gets https, and one with http keeps it. A script address gives
    // no link at all.
    QCOMPARE(app::BusinessEdit::webLink("example.org").value_or(QString()), QStringLiteral("https://example.org"));
    QCOMPARE(app::BusinessEdit::webLink("http://example.org").value_or(QString()), QStringLiteral("http://example.org"));
    QVERIFY(!app::BusinessEdit::webLink("javascript:alert(1)"));
    // The characters are encoded so that the whole text stays an address: "?cc=c" becomes
    // "%3Fcc%3Dc" and cannot add a recipient of its own.
    QCOMPARE(app::BusinessEdit::mailtoLink("a b@x.org?cc=c"), QStringLiteral("mailto:a%20b@x.org%3Fcc%3Dc"));
}

// On a manager's terminal the desk operator's rights decide Edit Business
// and Manage my people; locked, the terminal's own account decides again.
void TestBusinessSetup::detailsPageFollowsTheDeskOperator() {
    World w;
    QVERIFY(w.f.ok);
    w.open(businessJson("shops"), "manager");
    // Builds a new page for each call, so each list shows the rights in force at that moment. The
    // names come back in the order of the loop.
    auto buttons = [] {
        app::BusinessDetailsPage page(business(businessJson("shops", 7)));
        QStringList out;
        for (const char* name : {"editBusinessButton", "manageMyPeopleButton"})
            if (page.findChild<QPushButton*>(name)) out << name;
        return out;
    };
    QCOMPARE(buttons(), (QStringList{"editBusinessButton", "manageMyPeopleButton"}));
    auto* session = w.root->holder<app::PosSessionProvider>();
    // An operator with a single sales right. Neither button may show, although the account below
    // is a manager.
    app::PosOperator cashier;
    cashier.operatorName = "Bob";
    cashier.roleSlug = "cashier";
    cashier.permissions = {"can_make_sale"};
    session->loginWithOperator(cashier);
    QCOMPARE(buttons(), QStringList());
    // The added right brings back the people button but not the edit button, so the two depend on
    // different rights. Logging in again replaces the operator without a lock in between.
    cashier.permissions = {"can_make_sale", "can_edit_customers"};
    session->loginWithOperator(cashier);
    QCOMPARE(buttons(), QStringList{"manageMyPeopleButton"});
    // Locking takes the operator off the desk, and the manager's own buttons return.
    session->lock();
    QCOMPARE(buttons(), (QStringList{"editBusinessButton", "manageMyPeopleButton"}));
}

// Each row puts a text under one JSON key, presses the button with the given object name and says
// what must reach the launcher.
void TestBusinessSetup::detailsLinks_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("launched");  // empty: nothing opens
    QTest::addColumn<QString>("toast");
    QTest::newRow("bare host") << "website" << "example.org" << "websiteRow" << "https://example.org" << "";
    QTest::newRow("http kept") << "website" << "http://example.org/a" << "websiteRow" << "http://example.org/a" << "";
    // A refused link must not reach the launcher, and the person is told so by a toast.
    QTest::newRow("script") << "website" << "javascript:alert(1)" << "websiteRow" << "" << "Could not open website";
    // Both social row names here are in small letters and end after thirteen characters. The test
    // has to use them in that form to find the buttons.
    QTest::newRow("social") << "facebook_link" << "fb.com/nakato" << "social_facebo" << "https://fb.com/nakato" << "";
    QTest::newRow("social script") << "x_link" << "javascript:alert(1)" << "social_x (twi" << "" << "Could not open X (Twitter)";
    QTest::newRow("mail") << "email" << "a b@x.org?cc=c" << "emailRow" << "mailto:a%20b@x.org%3Fcc%3Dc" << "";
}

// The page's own rows hand their links to the launcher.
void TestBusinessSetup::detailsLinks() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, row);
    QFETCH(QString, launched);
    QFETCH(QString, toast);
    World w;
    QVERIFY(w.f.ok);
    // The hub joins two ends: the fake launcher answers on the native end, and the app talks
    // through the other.
    embedding::MessengerHub hub;
    testsupport::FakeChannel links(hub.nativeEnd(), embedding::channels::kLinkLauncher);
    // Reports success for each launch, so an error toast in these rows must come from the page
    // refusing the link.
    links.on("launch", testsupport::FakeAnswer::ok(embedding::EncodableValue(true)));
    // This pointer is process-wide. It is cleared on the last line because the hub is a local and
    // ends with the test.
    app::setPlatformMessenger(hub.appEnd());
    Json j = businessJson("shops");
    j[field.toStdString()] = text.toStdString();
    auto page = new app::BusinessDetailsPage(business(j));
    w.push(page);
    auto button = page->findChild<QPushButton*>(row);
    QVERIFY2(button, qPrintable(row));
    button->click();
    QTest::qWait(50);
    QStringList seen;
    // Just calls with a text argument are collected; that text is the link handed over.
    for (const auto& call : links.calls())
        if (const auto* l = call.arguments.getIf<std::string>()) seen << QString::fromStdString(*l);
    // An exact list: one link, or none when the row expects no launch. A second launch would fail
    // here too.
    QCOMPARE(seen, launched.isEmpty() ? QStringList() : QStringList{launched});
    if (!toast.isEmpty()) QVERIFY(w.toasts.has(app::ToastKind::Error, toast));
    app::setPlatformMessenger(nullptr);
}

// Pictures of each screen for a person to look at, written only when
// TAVU_SHOT_DIR names a folder.
void TestBusinessSetup::screenshots() {
    const QString dir = qEnvironmentVariable("TAVU_SHOT_DIR");
    if (dir.isEmpty()) QSKIP("TAVU_SHOT_DIR not set");
    World w;
    QVERIFY(w.f.ok);
    // Two types for the wizard's lists, one with a description and one without, so both kinds of
    // row can be seen.
    w.f.backend.on("GET", "business/business_types",
                   CannedResponse::json({{"data", Json::array({{{"id", 1}, {"name", "Shops"}, {"slug", "shops"},
                                                                {"description", "Retail shops and supermarkets"}},
                                                               {{"id", 2}, {"name", "Restaurants"}, {"slug", "restaurants"}}})}}));
    // The page goes on the stack, gets 300 ms to load and settle, and the whole window is then
    // saved.
    auto shot = [&](QWidget* page, const QString& name) {
        w.push(page);
        QTest::qWait(300);
        w.root->grab().save(dir + "/" + name + ".png");
    };
    shot(new app::NewNoBusinessesPage, "0_no_businesses");
    auto s1 = new app::Step1BusinessDetails;
    shot(s1, "1_step1");
    shot(new app::Step2BusinessTypes(app::WizardValues{}), "2_step2");
    auto s3 = new app::Step3MoreBusinessTypes(type(1), app::WizardValues{});
    // Selected before the page is shown, so the picture has a chosen type in it.
    s3->toggle(type(2));
    shot(s3, "3_step3");
    shot(new app::Step4AdditionalSettings({type(2)}, type(1), app::WizardValues{}), "4_step4");
    // The settings screen takes its business and rights from the root, so they are set before each
    // settings picture.
    w.open(businessJson("shops"), "manager");
    shot(new app::BusinessSettingsView, "5_settings_shop");
    w.open(businessJson("sports"), "manager");
    shot(new app::BusinessSettingsView, "6_settings_sports");
    Json full = businessJson("shops");
    // Lays further fields over the small base record, so the details and edit pages have their
    // rows filled.
    full.update({{"user_name", "nakato"}, {"is_username_public", true}, {"is_verified", true},
                 {"description", "Groceries and household goods"}, {"email", "info@nakato.example"},
                 {"phone_number", "+256772123456"}, {"website", "nakato.example"}, {"facebook_link", "fb.com/nakato"}});
    shot(new app::BusinessDetailsPage(business(full)), "7_details");
    shot(new app::EditBusinessView(business(full)), "8_edit");
}

TAVU_TEST_MAIN(TestBusinessSetup)

}  // namespace test_business_setup

#include "test_business_setup.moc"
