/*
 * Drives the sign-in interface from end to end: clicks and keys go in through the real widgets,
 * and the checks read what comes out as requests, toasts, dialogs, stored preferences and visible
 * pages. A test first builds an AuthWorld, which holds the fake back end and the fake cloud
 * platform, then registers canned answers, and only then builds a Screen and taps its way along a
 * road. Replies arrive through the event loop, so results are polled for with waitUntil, while a
 * fixed short wait is used where nothing is supposed to happen. Dialog answers and the log of
 * asked dialogs are shared by the whole process and are emptied before each test.
 */
#include "auth_world.h"

#include "auth/ui/login_page.h"
#include "auth/ui/only_when_logged_in.h"
#include "auth/ui/otp_page.h"
#include "business/ui/all_my_businesses_view.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/my_app.h"
#include "offline/database/database_helper.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/toast_host.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/memory_preferences.h"
#include "support/temp_environment.h"
#include "widgets/proceed_button.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/page_names.h"
#include "support/qtest_kit.h"

#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QWidget>

namespace test_login_page {

using namespace app;
using testsupport::AuthWorld;
using testsupport::CannedResponse;
using testsupport::Json;
using testsupport::waitUntil;

namespace {

// The interface root around the business list, as the splash leaves it.
struct Screen {
    MyApp root{new AllMyBusinessesView};
    Screen() {
        // The size is set before the window is shown, so the first layout already has the room
        // that clicks and screenshots rely on.
        root.resize(900, 1000);
        root.show();
    }
    // Looked up afresh on each call and null when the view is not in the tree, which is why
    // waitShowing tests the pointer before it asks the guard.
    AllMyBusinessesView* list() { return root.findChild<AllMyBusinessesView*>(); }
    bool waitShowing(OnlyWhenLoggedIn::Showing s) {
        return waitUntil([&] { return list() && list()->guard()->showing() == s; });
    }
    // The page is looked up once, with no retry, so the guard must first have settled on the
    // signed-out side. The result is null if no login page is in the tree by then.
    LoginPage* login() {
        waitShowing(OnlyWhenLoggedIn::Showing::signedOut);
        return root.findChild<LoginPage*>();
    }
    // The sheet opens only after the back end has answered, so the lookup is repeated on each
    // poll. A page that exists but is still hidden does not end the wait. Null comes back when
    // none turned up in time.
    OtpPage* waitForCodePage() {
        OtpPage* page = nullptr;
        waitUntil([&] { return (page = root.findChild<OtpPage*>()) != nullptr && page->isVisible(); });
        return page;
    }
    // Pending layout and paint events are run first, so that the picture shows the current state.
    // QVERIFY returns only from this helper: a picture that can't be saved marks the test as
    // failed, but the caller carries on.
    void shoot(const QString& name) {
        QCoreApplication::processEvents();
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

// The click lands in the middle of the widget, in its own coordinates. The widget must not be
// null, as its rectangle is read here.
void tap(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

// Registers accepting answers for the three steps of the e-mail road: code sent, code checked,
// logged in. The 314 is the id that the page has to send back with the typed digits. The cloud
// sign-in succeeds only if the test has also given cloudToken to the fake cloud with
// addCustomToken.
void answerEmailCodeRoutes(testsupport::FakeBackend& b, const Json& user, const QString& cloudToken) {
    b.on("POST", "login/check_this_email", CannedResponse::json({{"otp", 314}, {"message", "Code sent"}}));
    b.on("POST", "login/check_this_otp", CannedResponse::json(Json::object()));
    b.on("POST", "auth/login", CannedResponse::json({{"token", "bearer-1"},
                                                     {"sign_in_token", cloudToken.toStdString()},
                                                     {"user", user}}));
}

QString lastMessage() {
    // Walks from the newest dialog to the oldest and passes over other kinds, so a question asked
    // after a message does not hide that message. With nothing asked the index starts at -1, the
    // loop is not entered and an empty string is returned, which simply fails the comparisons in
    // the polling callers.
    const auto asked = DialogService::asked();
    for (int i = int(asked.size()) - 1; i >= 0; --i)
        if (asked[i].kind == "message") return asked[i].text;
    return {};
}

}  // namespace

// Qt Test calls the private slots by itself: initTestCase once, init before each test and each
// data row. A slot ending in _data fills the table for the test of the same name, which then runs
// once per row and reads its values with QFETCH.
class TestLoginPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        UIServices::setAssetsDir(testsupport::builtAssetsDir());
        // Without animation time a sheet or dialog does not travel to its place, so a click aimed
        // at a button's centre does not depend on timing.
        ModalOverlay::setAnimationMs(0);
    }
    // An answer left unused by one test would otherwise be taken by the next one's dialog, and an
    // old message could satisfy a wait on lastMessage too early.
    void init() {
        DialogService::clearAnswers();
        DialogService::clearAsked();
    }
    void emailSignInReachesTheListAndSurvivesARestart();
    void codeSheetTakesTheKeyboardAndStepToastsGo();
    void enterInThePasswordFieldSignsIn();
    void phoneNumberLengths_data();
    void phoneNumberLengths();
    void failedCloudSignInLeavesNothingStored_data();
    void failedCloudSignInLeavesNothingStored();
    void refusalWithStatus200_data();
    void refusalWithStatus200();
    void closingTheCodeSheetStopsTheRoad_data();
    void closingTheCodeSheetStopsTheRoad();
    void unknownAddressTurnsToRegistration();
    void passwordResetThroughItsTwoDialogs();
    void deskModeSwitch_data();
    void deskModeSwitch();
    void signOutButton();
    void signInPageInLuganda();
};

// Goes through the whole e-mail road once, checks each request body on the way, and then restarts
// the world to prove that the session comes from storage and not from the page.
void TestLoginPage::emailSignInReachesTheListAndSurvivesARestart() {
    AuthWorld w;
    answerEmailCodeRoutes(w.backend, testsupport::backendUser(42), "ct-42");
    w.cloud.addCustomToken("ct-42", "uid-42");
    {
        // The inner block ends the life of this Screen and its widgets before the world is
        // restarted below.
        Screen s;
        testsupport::ToastLog toasts;
        LoginPage* page = s.login();
        QVERIFY(page);
        QCOMPARE(page->method(), QStringLiteral("phone"));
        QVERIFY(!page->phoneButton()->isActionEnabled());  // empty phone field
        s.shoot("login_phone_panel");

        tap(page->tab("email"));
        QCOMPARE(page->method(), QStringLiteral("email"));
        // The blanks around the address are typed on purpose: both the address check and the code
        // check must carry it without them.
        QTest::keyClicks(page->emailField(), " ann@example.com ");
        QTest::keyClicks(page->passwordField(), "secret1");
        QVERIFY(page->emailButton()->isActionEnabled());
        s.shoot("login_email_panel");
        tap(page->emailButton());

        OtpPage* code = s.waitForCodePage();
        QVERIFY(code);
        QVERIFY(page->emailBusy());
        s.shoot("login_email_code_sheet");
        // The code 314159 is typed in two parts. After 31415 the event loop gets a turn, so that a
        // sheet which accepts too few digits would have its chance to act.
        QTest::keyClicks(code->entry()->editor(), "31415");
        QCoreApplication::processEvents();
        QVERIFY(s.root.findChild<OtpPage*>());  // five digits keep it open
        // The sixth digit alone sends the code; no button is pressed.
        QTest::keyClicks(code->entry()->editor(), "9");

        QVERIFY(s.waitShowing(OnlyWhenLoggedIn::Showing::signedIn));
        // The two halves of the session have separate ids: 42 belongs to the back end and uid-42
        // to the cloud. Both must be set before the sign-in counts as complete.
        QCOMPARE(AuthService::getCurrentUID(), std::optional<QString>("42"));
        QCOMPARE(AuthService::getAuthBearerToken(), std::optional<QString>("bearer-1"));
        QCOMPARE(w.cloudUid(), QStringLiteral("uid-42"));
        // The whole list is compared, so a missing, additional or reordered step toast fails here.
        QCOMPARE(toasts.texts(ToastKind::Warning),
                 (QStringList{"Sending verification code to your email...", "Verifying...", "Signing you in..."}));

        const auto check = w.backend.requestsTo("login/check_this_email");
        QCOMPARE(check.size(), 1);
        // The address check may send the address and nothing else; the password goes out only with
        // auth/login.
        QCOMPARE(testsupport::keysOf(check[0].json), QStringList{"email"});
        QCOMPARE(check[0].json["email"], Json("ann@example.com"));
        const auto verify = w.backend.requestsTo("login/check_this_otp");
        QCOMPARE(verify.size(), 1);
        // otp_id is the number from the first answer, returned unchanged, while the typed code
        // travels as text, which would also keep a leading zero.
        QCOMPARE(verify[0].json, Json({{"email", "ann@example.com"}, {"otp_id", 314}, {"entered_otp", "314159"}}));
        const auto login = w.backend.requestsTo("auth/login");
        QCOMPARE(login.size(), 1);
        QCOMPARE(testsupport::keysOf(login[0].json), (QStringList{"provider", "email", "password", "fcm_token"}));
        QCOMPARE(login[0].json["provider"], Json("email"));
        QCOMPARE(login[0].json["password"], Json("secret1"));
        // The key has to be present with a null value; the key list above already fails if it is
        // left out.
        QVERIFY(login[0].json["fcm_token"].is_null());
    }

    // Started again: both halves are back without a new sign-in.
    // The new list loads the memberships again; nothing else is asked.
    auto signInRequests = [&] {
        int n = 0;
        // The comparison adds 0 or 1 for each request. With one call to login/check_this_email and
        // one to business/list, the count is 1.
        for (const auto& r : w.backend.requests()) n += r.apiPath != "business/list";
        return n;
    };
    // Both counts are taken before the restart and compared afterwards, so what matters is that
    // they do not grow, not how large they are.
    const int backendRequests = signInRequests();
    const int cloudSignIns = int(w.cloud.backend().requestsTo(testsupport::FakeCloud::signInPath()).size());
    w.restart();
    // Asked before any Screen exists, so the answer can't come from something the interface did.
    QVERIFY(AuthService::isSignedIn());
    Screen again;
    QVERIFY(again.waitShowing(OnlyWhenLoggedIn::Showing::signedIn));
    QCOMPARE(signInRequests(), backendRequests);
    QCOMPARE(int(w.cloud.backend().requestsTo(testsupport::FakeCloud::signInPath()).size()), cloudSignIns);
}

// Enter in the password field does what the e-mail button does, and nothing
// while the button cannot be pressed.
void TestLoginPage::enterInThePasswordFieldSignsIn() {
    AuthWorld w;
    answerEmailCodeRoutes(w.backend, testsupport::backendUser(42), "ct-42");
    w.cloud.addCustomToken("ct-42", "uid-42");
    Screen s;
    LoginPage* page = s.login();
    QVERIFY(page);
    tap(page->tab("email"));
    QTest::keyClicks(page->emailField(), "ann@example.com");
    // The password is still empty here, so the button is disabled and Return must do nothing.
    QTest::keyClick(page->passwordField(), Qt::Key_Return);
    // There is no event to wait for when nothing should happen; the pause gives an unwanted
    // request time to show up before the count is read.
    QTest::qWait(50);
    QVERIFY(w.backend.requestsTo("login/check_this_email").isEmpty());
    QVERIFY(!page->emailBusy());
    QTest::keyClicks(page->passwordField(), "secret1");
    QTest::keyClick(page->passwordField(), Qt::Key_Return);
    OtpPage* code = s.waitForCodePage();
    QVERIFY(code);
    // The road is now waiting for its code, and this busy state is what the next key press meets.
    QVERIFY(page->emailBusy());
    QCOMPARE(w.backend.requestsTo("login/check_this_email").size(), 1);
    // A second Enter while the road runs starts no second one.
    QTest::keyClick(page->passwordField(), Qt::Key_Enter);
    // The key went straight to the field although the sheet is open. The count must stay at 1: a
    // second request would mean a second road running beside the first.
    QTest::qWait(50);
    QCOMPARE(w.backend.requestsTo("login/check_this_email").size(), 1);
    QTest::keyClicks(code->entry()->editor(), "314159");
    QVERIFY(s.waitShowing(OnlyWhenLoggedIn::Showing::signedIn));
    QCOMPARE(w.backend.requestsTo("auth/login").size(), 1);
}

// What a new user meets: the digits typed go into the code sheet at once, and
// the toasts of the finished steps do not stay over the list and its sign-out bar.
void TestLoginPage::codeSheetTakesTheKeyboardAndStepToastsGo() {
    AuthWorld w;
    answerEmailCodeRoutes(w.backend, testsupport::backendUser(42), "ct-42");
    w.cloud.addCustomToken("ct-42", "uid-42");
    Screen s;
    // Qt reports a focus widget only while one of the application's windows is active, so the
    // focus check below needs an active window first.
    s.root.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.root));
    LoginPage* page = s.login();
    QVERIFY(page);
    tap(page->tab("email"));
    QTest::keyClicks(page->emailField(), "ann@example.com");
    QTest::keyClicks(page->passwordField(), "secret1");
    tap(page->emailButton());
    OtpPage* code = s.waitForCodePage();
    QVERIFY(code);
    // Focus may arrive a little after the sheet becomes visible, hence the retrying comparison.
    // The cast gives both sides of the macro the same pointer type.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(code->entry()->editor()));
    // Typed to whatever holds the keyboard, as a person types.
    QTest::keyClicks(QApplication::focusWidget(), "314159");
    QCOMPARE(code->entry()->code(), QStringLiteral("314159"));
    QVERIFY(s.waitShowing(OnlyWhenLoggedIn::Showing::signedIn));

    // Collects the toasts still held by the host once the list is showing. The step toasts must
    // have left it by then, whether or not they would cover anything.
    QStringList shown;
    for (Toast* t : s.root.toastHost()->toasts()) shown << t->text();
    for (const char* step : {"Sending verification code to your email...", "Verifying...", "Signing you in..."})
        QVERIFY2(!shown.contains(step), qPrintable(shown.join(" | ")));
    // The button and the label inside it have their own moment of settling after the list has
    // switched, so each gets its own wait before any geometry is measured.
    SignOutButton* button = nullptr;
    QVERIFY(waitUntil([&] { return (button = s.list()->findChild<SignOutButton*>()) != nullptr; }));
    QVERIFY(waitUntil([&] { return button->label()->showing() == OnlyWhenLoggedIn::Showing::signedIn; }));
    // The bar and the toast host have different parents, so both rectangles are mapped into the
    // root's coordinates; otherwise intersects would compare unrelated positions. A hidden host
    // passes whatever its rectangle.
    const QRect bar(button->mapTo(&s.root, QPoint()), button->size());
    const QRect toasts(s.root.toastHost()->mapTo(&s.root, QPoint()), s.root.toastHost()->size());
    QVERIFY(!s.root.toastHost()->isVisible() || !toasts.intersects(bar));
    // The label fills its bar readably.
    auto label = qobject_cast<QLabel*>(button->label()->current());
    QVERIFY(label);
    // Capital letters must reach at least a quarter of the button's height: a button 48 pixels
    // high needs a cap height of 12. Multiplying instead of dividing avoids losing a remainder.
    QVERIFY2(QFontMetrics(label->font()).capHeight() * 4 >= button->height(),
             qPrintable(QString::number(QFontMetrics(label->font()).capHeight())));
    s.shoot("login_signed_in_list");
}

// The table fixes the length rule: 9 or 10 digits are accepted, 8 and 11 are not. A leading 0 is
// dropped before the country code is put in front, but a 10-digit number without one is kept
// whole. The length is judged with the 0 still there: 07123456789 is refused, although the ten
// digits left without it would be accepted.
void TestLoginPage::phoneNumberLengths_data() {
    QTest::addColumn<QString>("typed");
    // Left empty, the row keeps the country the page starts with, whose prefix is +256.
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("sent");  // empty: no request
    QTest::newRow("8") << "71234567" << "" << "";
    QTest::newRow("9") << "712345678" << "" << "+256712345678";
    QTest::newRow("10 with 0") << "0712345678" << "" << "+256712345678";
    QTest::newRow("10 without 0") << "7123456789" << "" << "+2567123456789";
    QTest::newRow("11") << "07123456789" << "" << "";
    // Twelve characters are typed, but the blanks go before counting, which leaves 9 digits.
    QTest::newRow("9 after trimming") << "  712345678 " << "" << "+256712345678";
    QTest::newRow("other country") << "0712345678" << "KE" << "+254712345678";
}

void TestLoginPage::phoneNumberLengths() {
    QFETCH(QString, typed);
    QFETCH(QString, country);
    QFETCH(QString, sent);
    AuthWorld w;
    // The refusal ends the road right after its first request, so rows with a good number need no
    // code sheet.
    w.backend.on("POST", "login/check_this_number", CannedResponse::json({{"message", "No"}}, 422));
    Screen s;
    testsupport::ToastLog toasts;
    LoginPage* page = s.login();
    QVERIFY(page);
    if (!country.isEmpty()) {
        tap(page->countryButton());
        QListWidget* list = nullptr;
        // The list appears after the tap, so it is looked up by name until it is both present and
        // visible.
        QVERIFY(waitUntil([&] { return (list = s.root.findChild<QListWidget*>("countryList")) && list->isVisible(); }));
        QListWidgetItem* item = nullptr;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == country) item = list->item(i);
        QVERIFY(item);
        // Scrolling has to come before the rectangle is asked for. visualItemRect is relative to
        // the viewport, and for an entry further down the click would otherwise fall outside the
        // visible part.
        list->scrollToItem(item);
        // An item view takes its mouse events on the viewport, not on the list widget itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        QVERIFY(waitUntil([&] { return page->selectedCountry().countryCode == country; }));
        QVERIFY(page->countryButton()->text().endsWith("+ 254"));
    }
    QTest::keyClicks(page->phoneField(), typed);
    tap(page->phoneButton());
    // A number of the wrong length is still tappable and is answered by an error toast, with no
    // request and no busy state left behind.
    if (sent.isEmpty()) {
        QTest::qWait(100);
        QCOMPARE(w.requestsTo("login/check_this_number"), 0);
        QCOMPARE(toasts.texts(ToastKind::Error), QStringList{"Please provide a valid phone number"});
        QVERIFY(!page->phoneBusy());
        return;
    }
    QVERIFY(waitUntil([&] { return w.requestsTo("login/check_this_number") == 1; }));
    const auto r = w.backend.requestsTo("login/check_this_number");
    QCOMPARE(r.size(), 1);
    QCOMPARE(r[0].json, Json({{"phone_number", sent.toStdString()}}));
    // The error log is not looked at here; this road reports its refusal through a dialog.
    QCOMPARE(toasts.texts(ToastKind::Warning), QStringList{"Working on signing you in. Please hold.."});
    // The refusal comes back through the failure dialog, and the page is usable again.
    QVERIFY(waitUntil([&] { return lastMessage() == "Error checking phone. Please try again."; }));
    QVERIFY(!page->phoneBusy());
}

void TestLoginPage::failedCloudSignInLeavesNothingStored_data() {
    QTest::addColumn<QString>("road");
    QTest::newRow("e-mail sign-in") << "email";
    QTest::newRow("registration") << "register";
    QTest::newRow("phone") << "phone";
}

// Each row reaches the same point by another road: the back end has handed out bearer-1, and then
// the cloud sign-in fails. The token "forged" is never given to addCustomToken, which is what
// makes the cloud turn it down. A half-finished session must not be left behind.
void TestLoginPage::failedCloudSignInLeavesNothingStored() {
    QFETCH(QString, road);
    AuthWorld w;
    // The back end accepts; the cloud platform refuses its token.
    answerEmailCodeRoutes(w.backend, testsupport::backendUser(42), "forged");
    w.backend.on("POST", "auth/register-with-email",
                 CannedResponse::json({{"token", "bearer-1"}, {"sign_in_token", "forged"}, {"user", testsupport::backendUser(42)}}));
    // Only the first step of the phone road has a route of its own; the code check and the log-in
    // use the routes registered above.
    w.backend.on("POST", "login/check_this_number", CannedResponse::json({{"otp", 8}}));
    Screen s;
    testsupport::ToastLog toasts;
    LoginPage* page = s.login();
    QVERIFY(page);
    if (road == "phone") {
        QTest::keyClicks(page->phoneField(), "0712345678");
        tap(page->phoneButton());
        OtpPage* code = s.waitForCodePage();
        QVERIFY(code);
        QTest::keyClicks(code->entry()->editor(), "123456");
    } else {
        tap(page->tab("email"));
        if (road == "register") {
            // Registration mode shows the name field, which capitalises each word as it is typed.
            page->switchEmailMode();
            QTest::keyClicks(page->nameField(), "ann nakato");
            QCOMPARE(page->nameField()->text(), QStringLiteral("Ann Nakato"));
        }
        QTest::keyClicks(page->emailField(), "ann@example.com");
        QTest::keyClicks(page->passwordField(), "secret1");
        tap(page->emailButton());
        // Registration goes straight to its own route without asking for a code, so waiting for a
        // sheet here would only time out.
        if (road == "email") {
            OtpPage* code = s.waitForCodePage();
            QVERIFY(code);
            QTest::keyClicks(code->entry()->editor(), "123456");
        }
    }
    // Only the start and the closing full stop are checked; the reason in between is left open. If
    // the wait fails, the last message is printed to show what came instead.
    QVERIFY2(waitUntil([&] { return lastMessage().startsWith("Error signing in: "); }), qPrintable(lastMessage()));
    QVERIFY(lastMessage().endsWith("."));
    // The clean-up goes on after the dialog appears. Both conditions must hold in the same poll,
    // so the checks that follow see the settled state and not one in the middle of signing out.
    QVERIFY(waitUntil([&] { return !AuthService::isSigningOut() && !PrefsService::getString(AuthService::kTokenKey); }));
    QVERIFY(!PrefsService::getString(AuthService::kUserKey));
    QVERIFY(!page->phoneBusy() && !page->emailBusy());
    // Part of the clean-up is one call that has the back end clear the messaging token.
    QVERIFY(waitUntil([&] { return w.requestsTo("users/clear_fcm_token") == 1; }));
    // The typed texts stay for another try.
    if (road != "phone") QCOMPARE(page->emailField()->text(), QStringLiteral("ann@example.com"));
    if (road == "phone") {
        const auto login = w.backend.requestsTo("auth/login");
        QCOMPARE(login.size(), 1);
        QCOMPARE(testsupport::keysOf(login[0].json),
                 (QStringList{"provider", "email", "phone_number", "profile_image", "name", "country_code", "fcm_token",
                              "otp", "otp_id"}));
        // Typed as 0712345678, sent in the international form, as in the length table.
        QCOMPARE(login[0].json["phone_number"], Json("+256712345678"));
        QCOMPARE(login[0].json["otp"], Json("123456"));
        // The id came as the number 8 and goes out as text on this route, unlike the numeric
        // otp_id of the e-mail code check.
        QCOMPARE(login[0].json["otp_id"], Json("8"));
        QCOMPARE(toasts.texts(ToastKind::Success),
                 QStringList{"Successfully signed in. Welcome to Devid Avererud Adurave"});
    }
}

// The refusing path must lie on the road of its row, or the refusal would never be met. The code
// check and the log-in are shared by the e-mail and phone roads, so they appear with both.
void TestLoginPage::refusalWithStatus200_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("refusing");  // the path that answers 200 with "success" false
    QTest::newRow("e-mail code check") << "email" << "login/check_this_otp";
    QTest::newRow("e-mail log-in") << "email" << "auth/login";
    QTest::newRow("registration") << "register" << "auth/register-with-email";
    QTest::newRow("phone code check") << "phone" << "login/check_this_otp";
    QTest::newRow("phone log-in") << "phone" << "auth/login";
}

// A 200 whose body says "success" false is a refusal: its message is shown,
// the road stops and nothing is stored, even when the body carries tokens.
void TestLoginPage::refusalWithStatus200() {
    QFETCH(QString, road);
    QFETCH(QString, refusing);
    AuthWorld w;
    answerEmailCodeRoutes(w.backend, testsupport::backendUser(42), "ct-42");
    // The cloud knows this token, so a road that overlooked the "success" flag would complete its
    // sign-in and be caught by the checks at the end.
    w.cloud.addCustomToken("ct-42", "uid-42");
    w.backend.on("POST", "auth/register-with-email",
                 CannedResponse::json({{"token", "bearer-1"}, {"sign_in_token", "ct-42"}, {"user", testsupport::backendUser(42)}}));
    w.backend.on("POST", "login/check_this_number", CannedResponse::json({{"otp", 8}}));
    // Has to come after the accepting routes: for the path under test, this refusal must take the
    // place of the answer registered above.
    w.backend.on("POST", refusing,
                 CannedResponse::json({{"success", false},
                                       {"message", "Refused by the back end"},
                                       {"token", "bearer-refused"},
                                       {"sign_in_token", "ct-42"},
                                       {"user", testsupport::backendUser(42)}}));
    Screen s;
    LoginPage* page = s.login();
    QVERIFY(page);
    if (road == "phone") {
        QTest::keyClicks(page->phoneField(), "0712345678");
        tap(page->phoneButton());
    } else {
        tap(page->tab("email"));
        if (road == "register") {
            page->switchEmailMode();
            QTest::keyClicks(page->nameField(), "Ann Nakato");
        }
        QTest::keyClicks(page->emailField(), "ann@example.com");
        QTest::keyClicks(page->passwordField(), "secret1");
        tap(page->emailButton());
    }
    if (road != "register") {
        OtpPage* code = s.waitForCodePage();
        QVERIFY(code);
        QTest::keyClicks(code->entry()->editor(), "123456");
    }
    // The back end's text has no full stop; the dialog adds it.
    QVERIFY2(waitUntil([&] { return lastMessage() == "Refused by the back end."; }), qPrintable(lastMessage()));
    // Storage is read only once no sign-out is under way, so the result does not depend on how far
    // one has got.
    QVERIFY(waitUntil([&] { return !AuthService::isSigningOut(); }));
    QVERIFY(!PrefsService::getString(AuthService::kTokenKey));
    QVERIFY(!PrefsService::getString(AuthService::kUserKey));
    QVERIFY(w.cloudUid().isEmpty());
    QVERIFY(!page->phoneBusy() && !page->emailBusy());
    QCOMPARE(s.list()->guard()->showing(), OnlyWhenLoggedIn::Showing::signedOut);
    // A refused code check asks for no sign-in.
    if (refusing == "login/check_this_otp") QCOMPARE(w.requestsTo("auth/login"), 0);
}

void TestLoginPage::closingTheCodeSheetStopsTheRoad_data() {
    QTest::addColumn<QString>("road");
    QTest::newRow("e-mail") << "email";
    QTest::newRow("phone") << "phone";
}

// Giving up at the code sheet must end the road without a code check or a log-in, and leave the
// page usable.
void TestLoginPage::closingTheCodeSheetStopsTheRoad() {
    QFETCH(QString, road);
    AuthWorld w;
    answerEmailCodeRoutes(w.backend, testsupport::backendUser(42), "ct-42");
    w.backend.on("POST", "login/check_this_number", CannedResponse::json({{"otp", 8}}));
    Screen s;
    testsupport::ToastLog toasts;
    LoginPage* page = s.login();
    if (road == "phone") {
        QTest::keyClicks(page->phoneField(), "712345678");
        tap(page->phoneButton());
    } else {
        tap(page->tab("email"));
        QTest::keyClicks(page->emailField(), "ann@example.com");
        QTest::keyClicks(page->passwordField(), "secret1");
        tap(page->emailButton());
    }
    OtpPage* code = s.waitForCodePage();
    QVERIFY(code);
    // One digit short of a full code, so nothing is sent before the sheet is closed.
    QTest::keyClicks(code->entry()->editor(), "12345");
    // Searched from the root by object name, not below the code page.
    auto close = s.root.findChild<QToolButton*>("sheetCloseButton");
    QVERIFY(close);
    tap(close);
    // The two roads report the same event differently: the phone road through a message dialog,
    // the e-mail road through an error toast alone.
    if (road == "phone") {
        QVERIFY(waitUntil([&] { return lastMessage() == "Kindly enter the OTP you received to proceed.."; }));
    } else {
        QVERIFY(waitUntil([&] { return toasts.texts(ToastKind::Error).contains("Please enter the verification code to continue."); }));
        QVERIFY(lastMessage().isEmpty());  // no failure dialog, nobody signed out
        QCOMPARE(w.requestsTo("users/clear_fcm_token"), 0);
    }
    // The request counts below are read once the page is no longer busy, that is, after the road
    // has ended.
    QVERIFY(waitUntil([&] { return !page->phoneBusy() && !page->emailBusy(); }));
    QCOMPARE(w.requestsTo("login/check_this_otp"), 0);
    QCOMPARE(w.requestsTo("auth/login"), 0);
}

// A 400 that says the account does not exist is no failure for the user: the same page turns into
// the registration form, keeps the address and empties the password.
void TestLoginPage::unknownAddressTurnsToRegistration() {
    AuthWorld w;
    w.backend.on("POST", "login/check_this_email", CannedResponse::json({{"account_exists", false}}, 400));
    Screen s;
    testsupport::ToastLog toasts;
    LoginPage* page = s.login();
    tap(page->tab("email"));
    QTest::keyClicks(page->emailField(), "new@example.com");
    QTest::keyClicks(page->passwordField(), "secret1");
    tap(page->emailButton());
    QVERIFY(waitUntil([&] { return page->emailMode() == LoginPage::EmailMode::registration; }));
    QCOMPARE(page->emailField()->text(), QStringLiteral("new@example.com"));
    QVERIFY(page->passwordField()->text().isEmpty());
    QVERIFY(!page->emailBusy());
    // Only the last toast is compared, since the road shows its own step toasts before this one.
    QCOMPARE(toasts.texts(ToastKind::Warning).last(),
             QStringLiteral("Account not found. Enter your name to create a new account."));
    QVERIFY(!AuthService::getAuthBearerToken());

    QTest::keyClicks(page->nameField(), "new person");
    // Six characters are the least for a new password. keyClicks appends, so the "6" below
    // completes 123456; this works only because the field was emptied by the change of mode.
    QTest::keyClicks(page->passwordField(), "12345");
    QVERIFY(!page->emailButton()->isActionEnabled());  // five characters
    QTest::keyClicks(page->passwordField(), "6");
    QVERIFY(page->emailButton()->isActionEnabled());
    QCOMPARE(page->emailButton()->label(), QStringLiteral("Register with email"));
    s.shoot("login_registration_form");

    // The switch link empties the fields; the tabs keep them.
    tap(page->tab("phone"));
    tap(page->tab("email"));
    QCOMPARE(page->nameField()->text(), QStringLiteral("New Person"));
    // Switching back from registration also returns the form to sign-in, as checked below.
    page->switchEmailMode();
    QVERIFY(page->emailField()->text().isEmpty() && page->nameField()->text().isEmpty());
    QCOMPARE(page->emailMode(), LoginPage::EmailMode::signIn);
}

// The first dialog asks for the address and receives an otp_id; the second takes the code and the
// new password and sends them with that same id. Bad input is answered by a toast and leaves the
// dialog open.
void TestLoginPage::passwordResetThroughItsTwoDialogs() {
    AuthWorld w;
    w.backend.on("POST", "auth/request-password-reset", CannedResponse::json({{"otp_id", 21}}));
    w.backend.on("POST", "auth/reset-password-with-otp", CannedResponse::json({{"message", "Done"}}));
    Screen s;
    testsupport::ToastLog toasts;
    LoginPage* page = s.login();
    tap(page->tab("email"));
    // Put there so that the empty password field at the end proves it was cleared.
    QTest::keyClicks(page->passwordField(), "old");
    tap(page->findChild<QPushButton*>("forgotPassword"));

    // Waits for a dialog's input by object name, as the second dialog opens only after the back
    // end has replied. Returns null if the field never came into the tree.
    auto field = [&](const char* name) {
        QLineEdit* f = nullptr;
        waitUntil([&] { return (f = s.root.findChild<QLineEdit*>(name)) && f->isVisible(); });
        return f;
    };
    // Both dialogs give their confirm button the same name, so the search starts at the parent of
    // a known field; from the root it could find the other dialog's button.
    auto confirm = [&](QLineEdit* inDialog) {
        return inDialog->parentWidget()->findChild<QPushButton*>("resetDialogConfirm");
    };
    QLineEdit* email = field("resetEmailField");
    QVERIFY(email);
    // A dot stands where the @ belongs, which is enough for the address to be refused before any
    // request.
    QTest::keyClicks(email, "ann.example.com");
    tap(confirm(email));
    QCOMPARE(toasts.texts(ToastKind::Error), QStringList{"Please enter a valid email address"});
    QVERIFY(email->isVisible());  // the dialog stays
    // setText replaces the bad address, where keyClicks would add to it. The blanks must be gone
    // from the request, as the last body check shows.
    email->setText(" ann@example.com ");
    tap(confirm(email));

    QLineEdit* code = field("resetCodeField");
    QVERIFY(code);
    QLineEdit* password = code->parentWidget()->findChild<QLineEdit*>("resetPasswordField");
    QTest::keyClicks(code, "12345");
    QTest::keyClicks(password, "newpass");
    tap(confirm(code));
    // The log still holds the address error from the first dialog, so only the newest entry
    // counts.
    QCOMPARE(toasts.texts(ToastKind::Error).last(), QStringLiteral("Please enter a valid 6-digit OTP"));
    QTest::keyClicks(code, "6");
    tap(confirm(code));

    QVERIFY(waitUntil([&] { return toasts.texts(ToastKind::Success).contains("Password reset successfully. Please login."); }));
    const auto reset = w.backend.requestsTo("auth/reset-password-with-otp");
    QCOMPARE(reset.size(), 1);
    // The address was typed in the first dialog only and 21 came with its answer; both must be
    // carried into this request.
    QCOMPARE(reset[0].json,
             Json({{"email", "ann@example.com"}, {"otp_id", 21}, {"otp", "123456"}, {"new_password", "newpass"}}));
    // Afterwards the page is ready for the new password: sign-in mode on the e-mail tab, with the
    // address filled in.
    QCOMPARE(page->method(), QStringLiteral("email"));
    QCOMPARE(page->emailMode(), LoginPage::EmailMode::signIn);
    QCOMPARE(page->emailField()->text(), QStringLiteral("ann@example.com"));
    QVERIFY(page->passwordField()->text().isEmpty());
    QCOMPARE(w.requestsTo("users/clear_fcm_token"), 0);  // the reset signs nobody out
}

void TestLoginPage::deskModeSwitch_data() {
    QTest::addColumn<bool>("choose");
    QTest::newRow("cancel") << false;
    QTest::newRow("choose mode") << true;
}

void TestLoginPage::deskModeSwitch() {
    QFETCH(bool, choose);
    AuthWorld w;
    // A stored mode is needed to tell the rows apart: cancelling must keep it, choosing must
    // remove it.
    QVERIFY(DatabaseHelper::instance().saveDesktopConfig(Json{{"desktop_mode", "pos"}}).ok());
    Screen s;
    LoginPage* page = s.login();
    // The answer is queued before the tap, because the dialog takes it when it is asked.
    DialogService::setNextAnswer(choose);
    tap(page->findChild<ProceedButton*>("switchDesktopMode"));
    // No pending answer means that the dialog has been asked. The short wait after it lets the
    // consequences run, which the cancel row needs too, as it has no change to wait for.
    QVERIFY(waitUntil([&] { return DialogService::pendingAnswers() == 0; }));
    QTest::qWait(20);
    QCOMPARE(DialogService::asked().last().title, QStringLiteral("Switch Desktop Mode"));
    QVERIFY(DialogService::asked().last().text.contains("\u2022 POS Mode - Multi-operator point of sale"));
    QCOMPARE(DatabaseHelper::instance().getDesktopConfig().value.has_value(), !choose);
    // The cast gives null when the top page is of another type, so comparing "not null" with the
    // row's value covers both rows. A failed comparison leaves the test, so the page name is read
    // only from a valid pointer.
    auto top = qobject_cast<PlaceholderPage*>(s.root.pageStack()->top());
    QCOMPARE(top != nullptr, choose);
    if (choose) QCOMPARE(top->pageName(), QString(pages::kModeSelectionView));
}

void TestLoginPage::signOutButton() {
    AuthWorld w;
    // Starts with both halves of the session in place, so no sign-in page has to be worked
    // through.
    QVERIFY(w.signInEverywhere("uid-42", 42));
    Screen s;
    QVERIFY(s.waitShowing(OnlyWhenLoggedIn::Showing::signedIn));
    SignOutButton* button = nullptr;
    QVERIFY(waitUntil([&] { return (button = s.list()->findChild<SignOutButton*>()) != nullptr; }));
    // The label follows the session on its own, so the tap waits until it has settled on the
    // signed-in side.
    QVERIFY(waitUntil([&] { return button->label()->showing() == OnlyWhenLoggedIn::Showing::signedIn; }));

    DialogService::setNextAnswer(true);  // "Do it. Sign out"
    button->tap();
    // Read straight after the tap with no wait, so the question has to be asked within tap()
    // itself.
    QVERIFY(DialogService::asked().last().text.startsWith("You are about to sign out of "));
    // Signed out, the list gives way to the sign-in page.
    QVERIFY(s.waitShowing(OnlyWhenLoggedIn::Showing::signedOut));
    QVERIFY(s.root.findChild<LoginPage*>());
    QVERIFY(!AuthService::getCurrentUser());

    // Nobody signed in: the button (elsewhere) reads "Sign In" and opens the closable page.
    SignOutButton lone;
    // This button stands outside the Screen, which shows that its label finds the session state
    // without help from the page around it.
    QVERIFY(waitUntil([&] { return lone.label()->showing() == OnlyWhenLoggedIn::Showing::signedOut; }));
    auto label = qobject_cast<QLabel*>(lone.label()->current());
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Sign In"));
    const int pages = s.root.pageStack()->count();
    // The factory's table outlives this test, so the page is registered just for the call below
    // and taken out again at the end.
    PageFactory::registerPage(pages::kLoginPage, [](const PageArgs& a) {
        return new LoginPage({{}, a.value("closable").toBool()});
    });
    // With nobody signed in, this static call asks nothing and puts exactly one page, the sign-in
    // page, on top of the stack.
    SignOutButton::signOut(s.list());
    QCOMPARE(s.root.pageStack()->count(), pages + 1);
    QVERIFY(qobject_cast<LoginPage*>(s.root.pageStack()->top()));
    PageFactory::unregisterPage(pages::kLoginPage);
}

// The stored language is restored before the page is built; its texts are
// the Luganda ones and still fit the page.
void TestLoginPage::signInPageInLuganda() {
    AuthWorld w;
    // In place before the language is saved in the next line, so that the choice goes to memory.
    testsupport::MemoryPreferences prefs;
    saveLocaleToPrefs("ga");
    {
        Screen s;
        LoginPage* page = s.login();
        QVERIFY(page);
        // Checks the translation in force first; a wrong label further down then points to the
        // text and not to the language.
        QCOMPARE(translation().localeName(), QStringLiteral("ga"));
        s.shoot("login_phone_panel_ga");
        tap(page->tab("email"));
        QCOMPARE(page->emailButton()->label(), QStringLiteral("Yingira ne email"));
        s.shoot("login_email_panel_ga");
    }
    // The controller is a single shared instance that outlives the Screen, so the language is set
    // back for whatever runs later in this process. The Screen is already gone and does not have
    // to follow the change.
    LocaleController::instance().setLocale("en");
}

TAVU_TEST_MAIN(TestLoginPage)
}  // namespace test_login_page

#include "test_login_page.moc"
