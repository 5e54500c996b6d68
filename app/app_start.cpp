/*
 * Builds the start-up as a list of named steps and runs it on the event loop, each step waiting
 * for the one before it. A set afterNextFrame puts the splash first: the root goes up right after
 * the preference store, and the slower steps run behind its first frame. Without it, the root is
 * created in the last step. startFromHost() fills the context from the host's view and messenger,
 * startApplication() takes one ready made. Both send a failed step to showStartupError(), which
 * shows the error and ends the program with code 1.
 */
#include "app_start.h"

#include "services_and_utils/support/app_assets.h"

#include "app_startup.h"
#include "services_and_utils/support/startup_state.h"
#include "bank_cards/ui/bank_card_pages.h"
#include "payments/ui/payment_pages.h"
#include "procurement/ui/procurement_pages.h"
#include "startup_checks.h"
#include "auth/auth_service.h"
#include "checkout/ui/selling_pages.h"
#include "auth/ui/shared/auth_ui.h"
#include "auth/ui/login_page.h"
#include "business/ui/all_my_businesses_view.h"
#include "onboarding/splash_screen_view.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_factory.h"
#include "business/ui/business_pages.h"
#include "modules/ui/all_modules_view.h"
#include "business_price/ui/catalogue_pages.h"
#include "business_price/ui/price_form_pages.h"
#include "products/ui/product_details_pages.h"
#include "bundles/ui/bundle_pages.h"
#include "categories/ui/category_pages.h"
#include "inventory_batches/ui/inventory_batch_pages.h"
#include "reminders/ui/reminder_pages.h"
#include "sales_leads/ui/sales_leads_pages.h"
#include "custom_orders/ui/custom_order_pages.h"
#include "real_estate/ui/real_estate_pages.h"
#include "stock_take/ui/stock_take_pages.h"
#include "warehouse/ui/warehouse_pages.h"
#include "inventory_alerts/ui/inventory_alert_pages.h"
#include "stock_transfer/ui/stock_transfer_pages.h"
#include "suppliers/ui/supplier_pages.h"
#include "constants/app_constants.h"
#include "dashboard/ui/home_pages.h"
#include "dashboard/ui/menu_pages.h"
#include "end_of_day_report/ui/eod_report_pages.h"
#include "embedding/app_entry.h"
#include "embedding/channels.h"
#include "embedding/engine_view.h"
#include "embedding/json_values.h"
#include "embedding/method_channel.h"
#include "images/ui/picture_pages.h"
#include "qr/ui/qr_code_display_page.h"
#include "country/ui/all_countries_view.h"
#include "currency/ui/all_currencies_view.h"
#include "lan/lan_server_manager.h"
#include "lan/sync/cloud_sync_scheduler.h"
#include "lan/sync/shop_floor_catalogue.h"
#include "lan/lan_api_interceptor.h"
#include "lan/ui/lan_pages.h"
#include "modules/registry/module_registry.h"
#include "services_and_utils/ui/my_app.h"
#include "offline/connectivity_service.h"
#include "offline/database/database_helper.h"
#include "services_and_utils/unsettled_payments.h"
#include "offline/ui/offline_pages.h"
#include "notifications/ui/notification_pages.h"
#include "order/ui/order_pages.h"
#include "custom_receipt/ui/custom_receipts_list_view.h"
#include "reports/ui/report_pages.h"
#include "pos_mode/ui/desk_pages.h"
#include "connected_devices/ui/connected_devices_list_view.h"
#include "appointment/ui/appointment_pages.h"
#include "business_user/ui/business_user_pages.h"
#include "expense_management/ui/expense_pages.h"
#include "gaming_session/ui/gaming_session_pages.h"
#include "users/ui/user_pages.h"
#include "search/ui/search_utils.h"
#include "offline/sync_service.h"
#include "sale_recorded_notice.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/cloud/cloud_core.h"
#include "services_and_utils/cloud/cloud_documents.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/support/platform_channels.h"
#include "services_and_utils/support/preference_hooks.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/support/secret_box.h"
#include "services_and_utils/ui/ui_services.h"
#include "theming/app_theme.h"
#include "wallet/ui/wallet_pages.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <cstdio>

namespace app {
namespace {

using Done = StartupSequence::Done;

// A window-manager call whose error ends the step.
void windowCall(const std::string& method, const embedding::EncodableValue& args, Done done) {
    // The reply may come after this function has returned, so the callback keeps its own copies of
    // done and method. The messenger has to be set before the first call; startFromHost() does
    // that before it builds the sequence.
    embedding::MethodChannel(platformMessenger(), embedding::channels::kWindowManager)
        .invokeMethod(method, args, [done, method](const embedding::Envelope& reply) {
            if (reply.kind == embedding::Envelope::Kind::Success) return done(true, {});
            // An error reply gives its message, or its code when it has no message. A reply that
            // is neither success nor error is reported as a plug-in that does not answer, with the
            // method's name.
            const QString why = reply.kind == embedding::Envelope::Kind::Error
                                    ? QString::fromStdString(reply.error.message.value_or(reply.error.code))
                                    : QStringLiteral("the window plug-in does not answer \"%1\"")
                                          .arg(QString::fromStdString(method));
            done(false, why);
        });
}

// Called once PrefsService::init() has succeeded, so no hook installed here reaches a store that
// failed to load.
void wirePreferences() {
    setPreferenceHooks({
        [](const QString& key) { return PrefsService::getString(key); },
        [](const QString& key, const QString& value) { PrefsService::setString(key, value); },
        [](const QString& key) { return PrefsService::getBool(key); },
        [](const QString& key, bool value) { PrefsService::setBool(key, value); },
    });
}

void exitWithFailure() {
    // Without the window plug-in the program still must not linger.
    windowCall("exit", embedding::toEncodable({{"code", 1}}), [](bool ok, const QString&) {
        // QCoreApplication::exit() acts on a running event loop, which is the case here because
        // the reply arrives through it.
        if (!ok) QCoreApplication::exit(1);
    });
}

void showStartupError(const StartupContext& context, const QString& step, const QString& error) {
    AppTheme::releaseStyleSheet();  // a step before the splash's frame failed: the window is themed all the same
    const QString text = QStringLiteral("The program could not start.\n\nStep: %1\n%2").arg(step, error);
    // Written before any window is touched, so the failure can be read in a terminal even when the
    // dialog does not appear.
    std::fprintf(stderr, "tavu: start-up failed at \"%s\": %s\n", qPrintable(step), qPrintable(error));
    // The error window is the only window: closing it must not end the
    // program with 0 before the exit with 1 gets there.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // An empty std::function throws when called, and a context may come without this callback.
    if (context.hideWindow) context.hideWindow();
    // The answer carries no value: that the box was closed is all that counts, and the last
    // callback then ends the program.
    DialogService::ask(
        nullptr, {QStringLiteral("startup_error"), constants::kAppTitle, text},
        [text](DialogService::Completion answer) {
            // The box has no parent that would free it, so it deletes itself on closing.
            auto box = new QMessageBox(QMessageBox::Critical, constants::kAppTitle, text, QMessageBox::Close);
            box->setAttribute(Qt::WA_DeleteOnClose);
            // finished is emitted however the box is dismissed, by its button, the Escape key or
            // the window frame, so each of these ways leads on to the exit.
            QObject::connect(box, &QMessageBox::finished, box, [answer](int) { answer(QVariant()); });
            // open() returns at once, where exec() would run a nested event loop inside the
            // sequence's failed signal.
            box->open();
        },
        [](const QVariant&) { exitWithFailure(); });
}

}  // namespace

void registerOnboardingAndAuthPages() {
    PageFactory::registerPage(pages::kSplashScreenView, [](const PageArgs&) { return new SplashScreenView; });
    // The arguments are read each time the page is made. An invalid QVariant turns into false and
    // into a default-constructed PageAction, so neither conversion can fail.
    PageFactory::registerPage(pages::kLoginPage, [](const PageArgs& args) {
        LoginPage::Options o;
        o.closable = args.value(QStringLiteral("closable")).toBool();
        o.onSignedIn = args.value(QStringLiteral("onSignedIn")).value<PageAction>();
        return new LoginPage(o);
    });
    PageFactory::registerPage(pages::kAllMyBusinessesView, [](const PageArgs&) { return new AllMyBusinessesView; });
}

// Registers both halves in one call. The start-up sequence calls them apart, because the splash
// needs the first half before its frame and the second can wait.
void registerAllPages() {
    registerOnboardingAndAuthPages();
    registerPagesBeyondSplash();
}

// With the splash first this runs in the last step, so a longer list does not delay the first
// frame. A new feature's registration belongs here, unless the splash or the sign-in needs its
// page.
void registerPagesBeyondSplash() {
    registerMenuPages();
    registerOfflinePages();
    registerLanPages();
    registerOrderPages();
    registerCustomReceiptPages();
    registerReportPages();
    registerHomePages();
    registerBusinessPages();
    registerModulePages();
    registerPicturePages();
    registerQrCodePages();
    registerCountryPages();
    registerCurrencyPages();
    registerSearchPages();
    registerCataloguePages();
    registerPriceFormPages();
    registerProductDetailsPages();
    registerBundlePages();
    registerCategoryPages();
    registerInventoryBatchPages();
    registerSupplierPages();
    registerStockTakePages();
    registerSalesLeadsPages();
    registerReminderPages();
    registerSellingPages();
    registerBusinessUserPages();
    registerDeskPages();
    registerConnectedDevicesPages();
    registerBankCardPages();
    registerPaymentPages();
    registerWarehousePages();
    registerInventoryAlertPages();
    registerStockTransferPages();
    registerExpensePages();
    registerCustomOrderPages();
    registerUserPages();
    registerEndOfDayReportPages();
    registerNotificationPages();
    registerAppointmentPages();
    registerRealEstatePages();
    registerProcurementPages();
    registerWalletPages();
    registerGamingSessionPages();
}

// The steps run after this function has returned, so their lambdas capture the context or its
// fields by value; a reference to the caller's context would dangle. The order of the add calls is
// the order of running, and several steps rely on what an earlier one prepared.
StartupSequence* buildStartupSequence(const StartupContext& context, QObject* parent) {
    auto seq = new StartupSequence(parent);

    const bool splashFirst = bool(context.afterNextFrame);
    // Asks for an application object first, since the fonts and the stylesheet set up here and
    // later belong to a running Qt application.
    seq->addImmediate(QStringLiteral("interface toolkit"), [assets = context.assetsDir, splashFirst](QString* error) {
        if (!QCoreApplication::instance()) {
            *error = QStringLiteral("no application object");
            return false;
        }
        setAssetsDir(assets);
        // The splash draws no text and uses no rule of the stylesheet: its
        // frame waits for neither the fonts nor the stylesheet, which come
        // after it.
        if (splashFirst) {
            AppTheme::assumeBundledFamily(assets);
            // Every hold needs its release: the splash step lifts it after the first frame, and
            // showStartupError() lifts it when a step fails before that.
            AppTheme::holdStyleSheet();
        } else {
            AppTheme::registerFonts(assets);
        }
        // The back end's web address: storage links of pictures and the host
        // that customer-card links must name.
        BackendWebHost::setAddress(AppSettings::current().webHostUrl());
        return true;
    });
    // Before any store is read: a folder that cannot be written would leave
    // the program running on stores it cannot save to, and a second copy on
    // the same home would take over the first one's uploads.
    seq->addImmediate(QStringLiteral("writable folders"),
                      [](QString* error) { return StartupChecks::checkWritableFolders(error); });
    // Three ways out: the claim succeeds and the start goes on; it fails with no socket file,
    // which is an ordinary failure; or it fails with a socket file, and the copy behind it is
    // asked to show itself.
    seq->add(QStringLiteral("single instance"), [context](Done done) {
        QString error;
        if (StartupChecks::claimSingleInstance(&error)) {
            // Lets this copy answer a later one that asks it to come forward. The reply is
            // ignored, because a window that cannot take the focus is no reason to disturb the
            // running program.
            StartupChecks::setRaiseHandler([] { windowCall("focus", {}, [](bool, const QString&) {}); });
            return done(true, {});
        }
        // Without a socket file there is no copy to ask, so the claim's own error is the one to
        // show.
        if (!QFile::exists(StartupChecks::raiseSocketPath())) return done(false, error);
        // Another copy runs here: bring its window to the front and leave;
        // when it does not answer, say why this start stops.
        StartupChecks::askRunningCopyToRaise([context, done, error](bool raised) {
            if (!raised) return done(false, error);
            std::fprintf(stderr, "tavu: the program already runs for this user; its window was brought to the front\n");
            // From here on done stays uncalled: the sequence neither advances nor fails, and this
            // copy gets no further than this step, so it does not open the database or start the
            // sync. Quitting on the last closed window is off so that the exit request below ends
            // the program, not the hiding of its window.
            QGuiApplication::setQuitOnLastWindowClosed(false);
            if (context.hideWindow) context.hideWindow();
            windowCall("exit", embedding::toEncodable({{"code", 0}}), [](bool ok, const QString&) {
                if (!ok) QCoreApplication::exit(0);
            });
        });
    });
    // The key file is checked before the store is opened, so a key that does not pass stops the
    // start before PrefsService reads anything. The hooks come last, when there is a store behind
    // them.
    seq->addImmediate(QStringLiteral("preference store"), [](QString* error) {
        if (!SecretBox::checkKeyFile(error)) return false;
        if (!PrefsService::init(error)) return false;
        wirePreferences();
        return true;
    });
    // Shared by the splash step and the last step. splashFirst decides which of the two calls it,
    // so one start creates a single MyApp. The callback takes over the new root.
    auto showRoot = [context](QString* error) {
        if (!context.showRoot) {
            *error = QStringLiteral("nowhere to show the interface");
            return false;
        }
        context.showRoot(new MyApp());
        return true;
    };
    if (splashFirst) {
        // The splash's own page, the root around it, and its first frame.
        seq->add(QStringLiteral("splash"), [context, showRoot](Done done) {
            // The page names must be known before MyApp is created, because the root opens with
            // one of these pages.
            registerOnboardingAndAuthPages();
            QString error;
            if (!showRoot(&error)) return done(false, error);
            // The sequence rests here until the frame callback runs. Stylesheet and fonts are
            // handled before done, so the steps behind the splash start with the theme released.
            context.afterNextFrame([done, assets = context.assetsDir] {
                AppTheme::releaseStyleSheet();
                AppTheme::prepareFonts(assets);
                done(true, {});
            });
        });
    }
    // Has to precede the local database step, which opens a file through this library. The error
    // text is copied on success too, where the sequence ignores it.
    seq->addImmediate(QStringLiteral("database library"), [](QString* error) {
        const DbStatus s = DatabaseHelper::initializeFfi();
        *error = s.error;
        return s.ok();
    });
    seq->add(QStringLiteral("local database"), [](Done done) {
        const DbStatus s = DatabaseHelper::instance().open();
        if (s.ok()) {
            // Money actions an earlier run sent without a certain answer
            // are asked about before any other payment for the same thing.
            UnsettledPayments::instance().reload();
            if (const int open = UnsettledPayments::instance().count(); open > 0)
                qInfo().noquote() << open << "payments sent before are not confirmed yet";
            return done(true, {});
        }
        // The path is added so that the error window names the file to look at.
        done(false, s.error + QStringLiteral("\nFile: ") + DatabaseHelper::defaultPath());
    });
    // initialize() reports no result, so this step cannot fail: being offline does not stop the
    // start.
    seq->add(QStringLiteral("connectivity"),
             [](Done done) { ConnectivityService::instance().initialize([done] { done(true, {}); }); });
    seq->addImmediate(QStringLiteral("sync service"), [](QString*) {
        // Before the first upload: a sale it records is said.
        installSaleRecordedNotice();
        SyncService::instance().initialize();
        return true;
    });
    seq->add(QStringLiteral("cloud platform"), [](Done done) {
        const CloudOptions& options = AppSettings::current().cloud;
        const QStringList missing = options.missingKeys();
        // Stored even when the list is empty, because the document store step below reads it to
        // learn whether the cloud was set up.
        CloudCore::setMissingOptions(missing);
        if (!missing.isEmpty()) {
            // The program still starts: the sign-in page says what is missing
            // and where, with its sign-in buttons off.
            std::fprintf(stderr, "tavu: no cloud options (%s) in %s; sign-in is off\n",
                         qPrintable(missing.join(", ")), qPrintable(AppSettings::filePath()));
            return done(true, {});
        }
        CloudCore::initializeApp(options, [done](const CloudReply& reply) {
            if (reply.ok()) return done(true, {});
            done(false, reply.errorMessage() + QStringLiteral("\nSettings: ") + AppSettings::filePath());
        });
    });
    // An empty list means that initializeApp() also succeeded, since its failure would have ended
    // the sequence one step earlier. With options missing, the document store is left alone.
    seq->addImmediate(QStringLiteral("document store settings"), [](QString*) {
        if (CloudCore::missingOptions().isEmpty()) CloudDocuments::instance()->applySettings(true);
        return true;
    });
    // The first request whose failure shows that the window plug-in is absent, so such a start
    // ends here and not at the title. done goes straight through, as windowCall() answers in the
    // same form.
    seq->add(QStringLiteral("window manager"), [](Done done) { windowCall("ensureInitialized", {}, done); });
    seq->add(QStringLiteral("window title"), [](Done done) {
        windowCall("setTitle", embedding::toEncodable({{"title", constants::windowTitle().toStdString()}}), done);
    });
    seq->addImmediate(QStringLiteral("module registry"), [](QString*) {
        ModuleRegistry::instance().initialize();
        return true;
    });
    seq->add(QStringLiteral("local network server"),
             [](Done done) {
                 // Both services start inside the callback, when the server manager has finished
                 // initializing, and before done lets the last step run.
                 LanServerManager::instance().initialize([done] {
                     // A serving till syncs with the back end on its own schedule.
                     CloudSyncScheduler::instance().start(&LanServerManager::instance());
                     // Every till of the shop floor keeps the catalogue here.
                     ShopFloorCatalogue::instance().start(LanApiInterceptor::instance());
                     done(true, {});
                 });
             });
    // Both orders meet here. With the splash first, the root is already up, so the step adds the
    // remaining pages and marks the start as done. Otherwise it registers all pages and then
    // creates the root, which finds every page name in place.
    seq->addImmediate(QStringLiteral("application root"), [splashFirst, showRoot, assets = context.assetsDir](QString* error) {
        if (splashFirst)
            AppTheme::registerFonts(assets);  // read since the splash's frame; the pages beyond it write text
        else
            registerOnboardingAndAuthPages();
        registerPagesBeyondSplash();
        AuthService::installUnauthenticatedSignOut(&MyApp::leaveForSignIn);
        if (splashFirst) {
            StartupState::setStartupDone(true);
            return true;
        }
        return showRoot(error);
    });
    return seq;
}

StartupSequence* startApplication(const StartupContext& context, QObject* parent) {
    StartupSequence* seq = buildStartupSequence(context, parent);
    // Connected before run(), because the first step runs inside that call: with no application
    // object it fails at once, and a later connection would miss the signal.
    QObject::connect(seq, &StartupSequence::failed, seq,
                     [context](const QString& step, const QString& error) { showStartupError(context, step, error); });
    // The first step has run by the time this returns; each later one starts on a fresh turn of
    // the event loop.
    seq->run();
    return seq;
}

StartupSequence* startFromHost(const embedding::AppStartContext* context) {
    if (!context || !context->messenger || !context->view) return nullptr;
    setPlatformMessenger(context->messenger);
    // The callbacks below can outlive the view. QPointer turns null when the view is destroyed,
    // where a plain pointer would dangle.
    QPointer<embedding::EngineView> view(context->view);
    StartupContext start;
    start.assetsDir = QString::fromStdString(context->assetsDir);
    // The root arrives without a parent, so if the view is gone nobody else would free it.
    start.showRoot = [view](QWidget* root) {
        if (view) view->setContent(root);
        else delete root;
    };
    start.hideWindow = [view] {
        // window() is the top-level window around the view; hiding the view alone would leave an
        // empty frame on the screen.
        if (view && view->window()) view->window()->hide();
    };
    // The splash is the first frame: the host shows the window on it, and
    // the steps the splash does not need run after it.
    start.afterNextFrame = [view](std::function<void()> then) {
        if (!view) return;
        // The zero timer moves the work out of the frame callback to a later turn of the loop, so
        // releasing the stylesheet and preparing the fonts do not hold up the frame being
        // finished.
        view->addNextFrameCallback([then = std::move(then)] { QTimer::singleShot(0, then); });
    };
    // Cleared before the sequence exists; its last step sets it to true once the remaining pages
    // are registered.
    StartupState::setStartupDone(false);
    // The application object is the parent, so the sequence lives until the program ends unless it
    // is deleted earlier.
    StartupSequence* seq = buildStartupSequence(start, QCoreApplication::instance());
    QObject::connect(seq, &StartupSequence::failed, seq,
                     [start](const QString& step, const QString& error) { showStartupError(start, step, error); });
    seq->run();
    return seq;
}

}  // namespace app
