#include "../auth/auth_world.h"

#include "app_start.h"
#include "auth/ui/shared/auth_ui.h"
#include "auth/ui/login_page.h"
#include "auth/ui/only_when_logged_in.h"
#include "auth/ui/otp_page.h"
#include "business/ui/all_my_businesses_view.h"
#include "language/ui/language_page.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/my_app.h"
#include "onboarding/ui/shared/mandatory_update_view.h"
#include "services_and_utils/support/app_assets.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/memory_preferences.h"
#include "support/temp_environment.h"
#include "theming/app_theme.h"
#include "widgets/back_bar.h"
#include "widgets/elided_label.h"
#include "widgets/proceed_button.h"

#include "support/qtest_kit.h"

#include <QPushButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLatin1Char>
#include <QObject>
#include <QString>
#include <QStringLiteral>
#include <QToolButton>
#include <QVariant>

namespace test_language_page {

using namespace app;

namespace {
// An open page of another feature: it reads its texts again on a change.
class SamplePage : public QLabel {
public:
    // The text is set once by hand, since localeChanged only reports later changes. Passing this
    // as the context ends the connection when the page is destroyed, so the controller, which
    // outlives it, never calls into a dead label.
    SamplePage() {
        retranslate();
        connect(&LocaleController::instance(), &LocaleController::localeChanged, this, [this] { retranslate(); });
    }
    // Asks translation() anew on each call; a text kept from construction would stay in the old
    // language.
    void retranslate() { setText(translation().perUnit("kg")); }
};
}  // namespace

class TestLanguagePage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function. The controller is shared by the whole process,
    // so a test that ends in another language, as the one that sets "ga" does, would otherwise
    // pass it on to the next.
    void init() { LocaleController::instance().setLocale("en"); }

    void openingRecordsThePageWasSeen() {
        testsupport::MemoryPreferences prefs;
        LanguagePage page;
        // Nothing has been clicked yet: building the page is enough to record it as seen.
        QCOMPARE(prefs.values.value("language_done"), QVariant(true));
        QSignalSpy closed(&page, &LanguagePage::closeRequested);
        page.findChild<QToolButton*>("backButton")->click();
        QCOMPARE(closed.size(), 1);
        // Leaving by the back button must not count as a choice, so no language code is stored.
        QVERIFY(!prefs.values.contains("languageCode"));
    }

    void choosingSwitchesOpenPagesAtOnce() {
        testsupport::MemoryPreferences prefs;
        SamplePage open;
        QCOMPARE(open.text(), QStringLiteral("per kg"));
        LanguagePage page;
        QSignalSpy toast(&page, &LanguagePage::infoToastRequested);
        QSignalSpy closed(&page, &LanguagePage::closeRequested);
        // Created after init() has set English, so it counts just the changes made by this test.
        QSignalSpy changed(&LocaleController::instance(), &LocaleController::localeChanged);

        QCOMPARE(page.tiles().size(), 5);
        // Tiles are taken by position here; the check on the next line makes a reordered list fail
        // clearly instead of choosing another language.
        LanguageTile* somali = page.tiles().at(1);
        QCOMPARE(somali->language().languageCode, QStringLiteral("so"));
        QTest::mouseClick(somali, Qt::LeftButton);

        QCOMPARE(open.text(), QStringLiteral("kg kasta"));
        QCOMPARE(prefs.values.value("languageCode").toString(), QStringLiteral("so"));
        QCOMPARE(toast.size(), 1);
        QCOMPARE(toast.at(0).at(0).toString(), QStringLiteral("Somali selected"));
        QCOMPARE(closed.size(), 1);
        QCOMPARE(changed.size(), 1);

        // The same language again: stored, toasted and closed, nothing reloaded.
        prefs.writes = 0;
        // closeRequested is only a signal and nothing here acts on it, so the page is still alive
        // for a second choice. The spies keep their earlier entries: toast and closed go from 1 to
        // 2, while changed stays at 1.
        page.choose("so");
        QCOMPARE(prefs.writes, 1);
        QCOMPARE(toast.size(), 2);
        QCOMPARE(closed.size(), 2);
        QCOMPARE(changed.size(), 1);
    }

    void qtOwnTextsStayEnglish() {
        testsupport::MemoryPreferences prefs;
        LocaleController::instance().setLocale("ga");
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        // Button texts may carry an & that marks the keyboard shortcut, so it is removed before
        // comparing.
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancel"));
        QCOMPARE(translation().localeName(), QStringLiteral("ga"));
        QCOMPARE(translation().cancel(), QStringLiteral("Sazaamu"));
    }

    // Defined further down, because it uses the helpers that follow this class.
    void everyOpenPageSpeaksTheChosenLanguage();

    void screenshot() {
        testsupport::MemoryPreferences prefs;
        const QString assets = testsupport::builtAssetsDir();
        setAssetsDir(assets);
        AppTheme::registerFonts(assets);
        AppTheme::apply(Brightness::Light);
        LanguagePage page;
        page.resize(420, 560);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.grab().save(testsupport::screenshotPath("language_page")));
    }
};

namespace {

QString labelText(QWidget* in, const char* name) {
    // A missing parent or label gives a text such as "<no updateTitle>", so the comparison fails
    // and names what was missing instead of reading through a null pointer.
    auto l = in ? in->findChild<QLabel*>(name) : nullptr;
    return l ? l->text() : QStringLiteral("<no %1>").arg(name);
}

// The texts of the table on each open page, against the current language.
void checkOpenPages(MyApp& root) {
    // The expected texts come from whichever language is current, so the same checks serve before
    // and after the switch. A failed check returns from this helper alone; the caller has to ask
    // currentTestFailed() before going on.
    const auto& t = translation();
    auto login = root.findChild<LoginPage*>();
    QVERIFY(login);
    QCOMPARE(login->tab("phone")->text(), t.phone());
    QCOMPARE(login->tab("email")->text(), t.email());
    QCOMPARE(login->phoneField()->placeholderText(), t.phoneNumber());
    QCOMPARE(login->phoneButton()->label(), t.continueWithPhone());
    QCOMPARE(login->emailButton()->label(), t.loginWithEmail());
    QCOMPARE(login->passwordField()->placeholderText(), t.password());
    QCOMPARE(login->findChild<QPushButton*>("forgotPassword")->text(), t.forgotPassword());
    QCOMPARE(login->findChild<QPushButton*>("emailModeSwitch")->text(), t.dontHaveAccountRegister());
    QCOMPARE(login->findChild<QPushButton*>("privacyPolicy")->text(), t.privacyPolicy());

    auto update = root.findChild<MandatoryUpdateView*>();
    QVERIFY(update);
    QCOMPARE(labelText(update, "updateTitle"), t.updateRequired());
    QCOMPARE(update->updateButton()->text(), t.updateNow());

    auto notice = root.findChild<NotSignedInView*>();
    QVERIFY(notice);
    QCOMPARE(notice->findChild<QPushButton*>("notSignedInSignIn")->text(), t.signIn());

    auto code = root.findChild<OtpPage*>();
    QVERIFY(code);
    QCOMPARE(code->findChild<BackBar*>()->titleLabel()->text(), t.verifyEmail());
    QCOMPARE(labelText(code, "otpMessage"), t.otpSentToEmail());

    auto list = root.findChild<QWidget*>("businessList");
    QVERIFY(list);
    QCOMPARE(labelText(list, "businessListTitle"), t.myBusinesses());
    QCOMPARE(labelText(list, "signOutButtonLabel"), t.signOut());
}

}  // namespace

// The real pages on one stack, the language chosen on the sign-in page's own
// language button: every page, hidden or shown, takes the new texts.
void TestLanguagePage::everyOpenPageSpeaksTheChosenLanguage() {
    testsupport::AuthWorld w;
    const QString assets = testsupport::builtAssetsDir();
    UIServices::setAssetsDir(assets);
    AppTheme::registerFonts(assets);
    AppTheme::apply(Brightness::Light);
    ModalOverlay::setAnimationMs(0);
    registerOnboardingAndAuthPages();
    w.cloud.addCustomToken("ct-42", "uid-42");
    // Set by the sign-in callback, which may come later; the wait below runs until it has reported
    // success.
    bool in = false;
    w.engine->auth()->signInWithCustomToken("ct-42", [&](const CloudReply& r) { in = r.ok(); });
    QVERIFY(testsupport::waitUntil([&] { return in; }));
    w.storeSignedIn(42);

    MyApp root(new AllMyBusinessesView);
    root.resize(720, 900);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    auto shoot = [&](const QString& name) {
        // Lets pending layout and paint events run, so that the picture shows the page just
        // opened.
        QCoreApplication::processEvents();
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    };
    QVERIFY(testsupport::waitUntil([&] {
        auto list = root.findChild<QWidget*>("businessList");
        return list && list->isVisible() && list->findChild<QLabel*>("signOutButtonLabel");
    }));
    shoot("language_en_business_list");
    // The code page is given text keys, not finished strings, which lets it look up its title and
    // message again after the language changes.
    UIServices::showDatSheet(new OtpPage(L10nKey::verifyEmail, L10nKey::otpSentToEmail), true, &root, std::nullopt, {});
    shoot("language_en_code_page");
    NavigationService::push(&root, new NotSignedInView);
    shoot("language_en_not_signed_in");
    NavigationService::push(&root, new MandatoryUpdateView(77, 79));
    shoot("language_en_update_page");
    // Opened last so that sign-in is on top, with the other four pages beneath it.
    UIServices::showLoginSheet([] {}, &root);
    QVERIFY(qobject_cast<LoginPage*>(root.pageStack()->top()));
    shoot("language_en_login");
    checkOpenPages(root);
    if (QTest::currentTestFailed()) return;

    // Swahili from the sign-in page's language button.
    QTest::mouseClick(root.pageStack()->top()->findChild<QToolButton*>("loginLanguage"), Qt::LeftButton);
    auto languages = qobject_cast<LanguagePage*>(root.pageStack()->top());
    QVERIFY(languages);
    LanguageTile* swahili = languages->findChild<LanguageTile*>("languageTile_sw");
    QVERIFY(swahili);
    QTest::mouseClick(swahili, Qt::LeftButton);
    QCOMPARE(LocaleController::instance().currentCode(), QStringLiteral("sw"));
    // The language page closes itself after the choice; the checks wait until sign-in is on top
    // again.
    QVERIFY(testsupport::waitUntil([&] { return qobject_cast<LoginPage*>(root.pageStack()->top()); }));
    checkOpenPages(root);
    if (QTest::currentTestFailed()) return;
    // And the texts did change.
    const AppLocalizationsEn english;
    // checkOpenPages would also pass if the Swahili table merely repeated the English words.
    // Comparing with a fixed English table rules that out for these three texts.
    auto login = root.findChild<LoginPage*>();
    QVERIFY(login->tab("phone")->text() != english.phone());
    QVERIFY(labelText(root.findChild<QWidget*>("businessList"), "signOutButtonLabel") != english.signOut());
    QVERIFY(labelText(root.findChild<MandatoryUpdateView*>(), "updateTitle") != english.updateRequired());

    shoot("language_sw_login");
    for (const char* name : {"language_sw_update_page", "language_sw_not_signed_in", "language_sw_code_page",
                             "language_sw_business_list"}) {
        // Pages come off in the reverse of the order they were opened, so the names run from the
        // update page, under sign-in, down to the business list.
        QVERIFY(root.pageStack()->pop());
        QVERIFY(testsupport::waitUntil([&] { return root.pageStack()->top() && root.pageStack()->top()->isVisible(); }));
        shoot(name);
    }
    LocaleController::instance().setLocale("en");
}

TAVU_TEST_MAIN(TestLanguagePage)
}  // namespace test_language_page

#include "test_language_page.moc"
