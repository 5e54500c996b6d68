// Every page the program can open can be left: each registered page name is
// opened over a first page and left with Escape, and the stack is back where
// it started. The language page opened from the menu closes on its own back
// arrow; Alt+Left and the Back key go back too.

#include "offline/offline_test_util.h"

#include "app_start.h"
#include "auth/ui/otp_page.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "language/ui/language_page.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/temp_environment.h"
#include "support/toast_recorder.h"
#include "support/visible_area.h"
#include "pos_mode/services/operator_cache_service.h"

#include "support/qtest_kit.h"

#include <QAbstractButton>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace test_page_walk {
using Json = nlohmann::ordered_json;

// Pages that are a whole mode of the program rather than a step into one;
// the program opens them as the only page, and Escape must not drop them:
// the splash hands over by itself, the kiosk's customers never go back to
// the page beneath, and the business list asks for a second Back to end the
// program.
const QStringList kStays = {
    app::pages::kSplashScreenView,
    app::pages::kKioskOrderingView,
    app::pages::kAllMyBusinessesView,
};
// Leaving the manager set-up ends the set-up: the program goes back to its
// first screen, so the page is gone but what is under it is replaced.
const QStringList kLeavesToTheStart = {
    app::pages::kManagerSetupView,
};

// Labels that show a record as it stands (the desk operator's name and the
// role the back end gave them), which may equal a table's English word.
const QStringList kRecordLabels = {
    QStringLiteral("operatorName"),
    QStringLiteral("operatorRole"),
    // The procurement screens' texts are fixed English in every language.
    QStringLiteral("createDocument"),
    QStringLiteral("purchasingSection"),
    QStringLiteral("libraryFieldLabel"),
};
// The procurement forms, whose texts are fixed English in every language.
const QStringList kFixedEnglishPages = {
    QStringLiteral("AddEditProcurementCustomerView"),
    QStringLiteral("CallOffFormView"),
    QStringLiteral("CreditNoteFormView"),
    QStringLiteral("SalesReturnFormView"),
    QStringLiteral("DeliveryNoteFormView"),
    QStringLiteral("ProcurementInvoiceFormView"),
    QStringLiteral("QuotationFormView"),
    QStringLiteral("ProformaInvoiceFormView"),
    QStringLiteral("SalesOrderFormView"),
    // The custom order form's texts read the same in every language too.
    QStringLiteral("CreateCustomOrderView"),
};
// The sign-in's code sheet, which no page name opens.
const QString kCodeSheet = QStringLiteral("code sheet");

std::shared_ptr<const app::Business> shop() {
    Json j{{"id", 7}, {"name", "Corner Shop"}, {"is_product", true}, {"can_manage_own_products", true},
           {"modules", Json::array()},
           {"main_business_type", {{"id", 1}, {"name", "Corner shop"}, {"slug", "shops"}}},
           {"currency", {{"id", 1}, {"code", "UGX"}, {"name", "Uganda Shilling"}, {"symbol", "USh"}}}};
    return std::make_shared<const app::Business>(*app::Business::fromJson(j));
}

QWidget* firstPage() {
    auto w = new QWidget;
    w->setObjectName("firstPage");
    return w;
}

class TestPageWalk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        app::UIServices::setAssetsDir(testsupport::builtAssetsDir());
        app::ModalOverlay::setAnimationMs(0);
        app::registerAllPages();
        QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    }
    void cleanup() {
        app::DialogService::clearAnswers();
        app::DialogService::clearAsked();
    }

    void everyPageCanBeLeft_data() {
        QTest::addColumn<QString>("name");
        const QStringList names = app::PageFactory::registeredNames();
        QVERIFY(names.size() > 20);
        for (const QString& name : names)
            if (!kStays.contains(name) || name == app::pages::kKioskOrderingView) QTest::newRow(qPrintable(name)) << name;
    }
    void everyPageCanBeLeft() {
        QFETCH(QString, name);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.setFallback([](const testsupport::RecordedRequest&) {
            return testsupport::CannedResponse::json({{"message", "Not here"}}, 404);
        });
        app::MyApp root(firstPage());
        testsupport::ToastRecorder toasts;
        root.holder<app::EntityManagement>()->editBusinessModel(shop(), false);
        root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member("manager"), false);
        root.resize(1200, 800);
        root.show();
        app::PageStack* stack = root.pageStack();
        QPointer<QWidget> page = app::PageFactory::create(name, {{"title", name}, {"businessId", 7}});
        QVERIFY(page);
        QVERIFY(app::NavigationService::push(stack->at(0), page));
        QVERIFY(testsupport::waitUntilSettled(app::ApiService::networkAccessManager()));
        // A page that asks before it closes is told yes.
        for (int i = 0; i < 3; ++i) app::DialogService::setNextAnswer(true);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && page && page->isAncestorOf(focus) ? focus : static_cast<QWidget*>(page.data()), Qt::Key_Escape);
        const auto confirmShown = [&]() -> QAbstractButton* {
            if (page)
                for (QDialog* d : page->findChildren<QDialog*>())
                    if (d->isVisible())
                        for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
                            if (b->objectName().startsWith("confirm")) return b;
            return nullptr;
        };
        if (kStays.contains(name)) {
            // A page that rightly stays sends nothing to wait for: a fixed look.
            QTest::qWait(150);
            if (QAbstractButton* confirm = confirmShown()) confirm->click();
            QCOMPARE(stack->top(), page.data());
            return;
        }
        // A page busy with work asks before it stops it: the answer is yes.
        QAbstractButton* confirm = nullptr;
        testsupport::waitUntil([&] { return !page || (confirm = confirmShown()) != nullptr; }, testsupport::kStateDeadlineMs,
                               testsupport::DeferredDeletes::run);
        if (confirm) confirm->click();
        QTRY_VERIFY(!page);
        QCOMPARE(stack->count(), 1);
        if (!kLeavesToTheStart.contains(name)) QCOMPARE(stack->top()->objectName(), QString("firstPage"));
    }

    // At the two smallest common window sizes every page keeps its controls
    // within reach (inside the window, or in a region that scrolls) and no
    // floating button lies over text. The operator login is looked at with
    // its PIN pad, whose Login button is the lowest control of the desk.
    void everyPageFitsSmallWindows_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        for (const QString& name : app::PageFactory::registeredNames())
            if (!kStays.contains(name) || name == app::pages::kKioskOrderingView)
                for (const QSize size : {QSize(1280, 720), QSize(1366, 768)})
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2x%3").arg(name).arg(size.width()).arg(size.height())))
                        << name << size;
    }
    void everyPageFitsSmallWindows() {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.setFallback([](const testsupport::RecordedRequest&) {
            return testsupport::CannedResponse::json({{"message", "Not here"}}, 404);
        });
        f.backend.on("GET", "manager_stats/customers_and_employees",
                     testsupport::CannedResponse::json({{"customers", 1240}, {"employees", 36}}));
        f.backend.on("GET", "manager_stats/products_and_categories",
                     testsupport::CannedResponse::json({{"products", 512}, {"categories", 24}}));
        if (name == app::pages::kOperatorLoginView) {
            f.db().insertOrUpdateBusiness(7, {{"id", 7}, {"name", "Corner Shop"}});
            app::OperatorCacheService::instance().createOperator({7, "Grace", {}, "1234", "manager"});
        }
        app::MyApp root(firstPage());
        testsupport::ToastRecorder toasts;
        root.holder<app::EntityManagement>()->editBusinessModel(shop(), false);
        root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member("manager"), false);
        root.resize(size);
        root.show();
        QPointer<QWidget> page = app::PageFactory::create(name, {{"title", name}, {"businessId", 7}});
        QVERIFY(page);
        QVERIFY(app::NavigationService::push(root.pageStack()->at(0), page));
        QVERIFY(testsupport::waitUntilSettled(app::ApiService::networkAccessManager()));
        if (name == app::pages::kOperatorLoginView) {
            QWidget* tile = root.findChild<QWidget*>("operatorTile");
            QVERIFY(tile);
            QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
            QTRY_VERIFY(root.findChild<QWidget*>("pinSubmit") && root.findChild<QWidget*>("pinSubmit")->isVisible());
        }
        // The page settles (its figures arrive, its floating buttons take
        // their place) in its own time on a busy machine: wait for the state.
        QStringList outOfReach, covered;
        testsupport::waitUntil([&] {
            outOfReach = testsupport::controlsOutOfReach(&root);
            covered = testsupport::floatingOverText(&root, {QStringLiteral("floatingButtons")});
            return outOfReach.isEmpty() && covered.isEmpty();
        });
        QVERIFY2(outOfReach.isEmpty(), qPrintable(outOfReach.join("; ")));
        QVERIFY2(covered.isEmpty(), qPrintable(covered.join("; ")));
        if (size == QSize(1280, 720) && (name == app::pages::kOperatorLoginView || name == app::pages::kManagerView))
            QVERIFY(root.grab().save(testsupport::screenshotPath("small_window_" + name)));
    }

    // In every language, no text on a page equals a table's English text
    // where that language has its own: such a text is read through the table.
    void wordsFollowTheLanguage_data() {
        QTest::addColumn<QString>("name");
        for (const QString& name : app::PageFactory::registeredNames())
            if (!kFixedEnglishPages.contains(name)) QTest::newRow(qPrintable(name)) << name;
        QTest::newRow("code sheet") << kCodeSheet;
    }
    void wordsFollowTheLanguage() {
        QFETCH(QString, name);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        const auto english = app::lookupAppLocalizations("en");
        QStringList offenders;
        for (const QString& code : app::supportedLanguageCodes()) {
            if (code == "en") continue;
            const auto table = app::lookupAppLocalizations(code);
            QHash<QString, QString> untranslated;  // English text -> key, where this language differs
            for (int k = 0; k < app::kL10nKeyCount; ++k) {
                const auto key = app::L10nKey(k);
                if (app::AppLocalizations::takesArgument(key)) continue;
                const QString en = english->text(key), own = table->text(key);
                if (own != en && en.size() > 1) untranslated.insert(en, app::AppLocalizations::keyName(key));
            }
            app::MyApp root(firstPage());
            // After the root, which restores the stored choice.
            app::LocaleController::instance().setLocale(code);
            root.holder<app::EntityManagement>()->editBusinessModel(shop(), false);
            root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member("manager"), false);
            root.resize(1200, 800);
            root.show();
            // A flow opened without what it needs closes itself at once: the
            // member flows get their person.
            QPointer<QWidget> page = name == kCodeSheet ? new app::OtpPage(app::L10nKey::verifyEmail, app::L10nKey::otpSentToEmail)
                                               : app::PageFactory::create(name, {{"businessId", 7}, {"userId", 5},
                                                                                 {"businessUserId", 5}, {"name", "Ann"},
                                                                                 {"memberName", "Ann"}});
            QVERIFY(app::NavigationService::push(root.pageStack()->at(0), page));
            QVERIFY(testsupport::waitUntilSettled(app::ApiService::networkAccessManager()));
            if (!page) continue;
            for (QWidget* w : page->findChildren<QWidget*>()) {
                if (!w->isVisibleTo(page) || kRecordLabels.contains(w->objectName())) continue;
                QStringList texts;
                if (auto l = qobject_cast<QLabel*>(w)) texts << l->text();
                if (auto b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
                if (auto e = qobject_cast<QLineEdit*>(w)) texts << e->placeholderText();
                for (const QString& t : texts)
                    if (untranslated.contains(t.trimmed()))
                        offenders << code + ": \"" + t.trimmed() + "\" (" + untranslated.value(t.trimmed()) + ")";
            }
        }
        app::LocaleController::instance().setLocale("en");
        offenders.removeDuplicates();
        QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join("; ")));
    }

    void backKeysLeaveAPage_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Alt+Left") << int(Qt::Key_Left) << int(Qt::AltModifier);
        QTest::newRow("Back") << int(Qt::Key_Back) << int(Qt::NoModifier);
    }
    void backKeysLeaveAPage() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        offlinetest::Fixture f;
        app::MyApp root(firstPage());
        root.resize(800, 600);
        root.show();
        auto page = new QWidget;
        QVERIFY(app::NavigationService::push(root.pageStack()->at(0), page));
        // Nothing focused inside the page: the window has the key.
        QTest::keyClick(&root, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(root.pageStack()->count(), 1);
        // The first page is never left.
        QTest::keyClick(&root, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(root.pageStack()->count(), 1);
    }

    // The language page as the menu, the desk and the kiosk panel open it:
    // its back arrow and a choice close it, and the choice is announced.
    void languagePageFromTheMenuCloses() {
        offlinetest::Fixture f;
        app::MyApp root(firstPage());
        testsupport::ToastRecorder toasts;  // after the root, which sets its own
        root.resize(800, 900);
        root.show();
        app::PageStack* stack = root.pageStack();
        QVERIFY(app::NavigationService::push(stack->at(0), app::PageFactory::create(app::pages::kLanguagePage)));
        auto page = qobject_cast<app::LanguagePage*>(stack->top());
        QVERIFY(page);
        auto back = page->findChild<QAbstractButton*>();
        QVERIFY(back);
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
            if (b->objectName().contains("back", Qt::CaseInsensitive)) back = b;
        back->click();
        QTRY_COMPARE(stack->count(), 1);

        QVERIFY(app::NavigationService::push(stack->at(0), app::PageFactory::create(app::pages::kLanguagePage)));
        page = qobject_cast<app::LanguagePage*>(stack->top());
        page->choose("en");
        QTRY_COMPARE(stack->count(), 1);
        QVERIFY2(toasts.has("English selected"), qPrintable(toasts.texts().join(" | ")));
    }

    // An opener that closes the page on its request itself closes it once:
    // the page under it stays.
    void closeRequestHandledByTheOpenerClosesOnce() {
        offlinetest::Fixture f;
        app::MyApp root(firstPage());
        root.show();
        app::PageStack* stack = root.pageStack();
        auto middle = new QWidget;
        QVERIFY(app::NavigationService::push(stack->at(0), middle));
        auto page = new app::LanguagePage;
        QVERIFY(app::NavigationService::push(middle, page));
        connect(page, &app::LanguagePage::closeRequested, page, [page] { app::NavigationService::pop(page); });
        page->choose("en");
        QVERIFY(testsupport::waitUntilSettled(app::ApiService::networkAccessManager()));
        QCOMPARE(stack->count(), 2);
        QCOMPARE(stack->top(), middle);
    }
};

TAVU_TEST_MAIN(TestPageWalk)
}  // namespace test_page_walk

#include "test_page_walk.moc"
