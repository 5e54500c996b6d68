// The application library with a probe around it: the program's own entry
// (startFromHost) runs the real start-up; once the root is shown, the probe
// types TAVU_PROBE_SCAN into the code-entry dialog of a sales scan, as a
// person would, and writes what the flow did to TAVU_PROBE_OUT:
//   {"started": true, "card_road": <user name looked up>, "member": <name>,
//    "logo": <the member's business logo as read>, "product_road": <code>}
// Then it closes the window. Without TAVU_PROBE_SCAN it closes the window
// as soon as the start-up is through.

#include "app_start.h"
#include "app_startup.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "checkout/models/checkout_customer.h"
#include "embedding/app_entry.h"
#include "embedding/channels.h"
#include "embedding/method_channel.h"
#include "services_and_utils/ui/my_app.h"
#include "onboarding/splash_screen_view.h"
#include "widgets/scan/customer_card_sheets.h"
#include "services_and_utils/support/platform_channels.h"
#include "services_and_utils/scanning/unified_scan_service.h"

#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>

#include <nlohmann/json.hpp>

#include <memory>

namespace {

using Json = nlohmann::ordered_json;

void finish(const std::shared_ptr<Json>& report) {
    QFile f(qEnvironmentVariable("TAVU_PROBE_OUT"));
    if (f.open(QIODevice::WriteOnly)) f.write(QByteArray::fromStdString(report->dump()));
    embedding::MethodChannel(app::platformMessenger(), embedding::channels::kWindowManager).invokeMethod("close");
}

// Types the text into the code-entry dialog once it is shown.
void typeWhenAsked(const QString& text, int triesLeft) {
    auto root = app::MyApp::instance();
    auto field = root ? root->findChild<QLineEdit*>(QStringLiteral("codeEntryField")) : nullptr;
    if (field && field->isVisible()) {
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        return;
    }
    if (triesLeft > 0) QTimer::singleShot(50, [text, triesLeft] { typeWhenAsked(text, triesLeft - 1); });
}

void scan(const std::shared_ptr<Json>& report) {
    app::MyApp* root = app::MyApp::instance();
    if (!root) return finish(report);
    (*report)["started"] = true;
    // Without a code to scan the probe only tells that the start-up got through.
    if (qEnvironmentVariableIsEmpty("TAVU_PROBE_SCAN")) return finish(report);
    app::ScanEnvironment env = app::UnifiedScanService::serviceEnvironment(
        root->holder<app::EntityManagement>(), root->holder<app::CheckoutCustomer>(), root);
    app::attachScanScreens(env, root);
    auto lookup = env.lookupCustomerByUsername;
    env.lookupCustomerByUsername = [report, lookup](const QString& name, auto done) {
        (*report)["card_road"] = name.toStdString();
        if (lookup) lookup(name, done);
    };
    app::ScanOptions options;
    options.onCustomerFound = [report](std::shared_ptr<const app::BusinessUser> member) {
        (*report)["member"] = member->name.toStdString();
        if (member->business && member->business->logo) (*report)["logo"] = member->business->logo->toStdString();
    };
    options.onProductFound = [report](const Json&) { (*report)["product_road"] = "found"; };
    options.onProductNotFound = [report](const QString& code) { (*report)["product_road"] = code.toStdString(); };
    app::UnifiedScanService::scanAndHandle(env, app::ScanContext::sales, QStringLiteral("Scan"), options,
                                           [report] { finish(report); });
    typeWhenAsked(qEnvironmentVariable("TAVU_PROBE_SCAN"), 200);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) bool tavu_app_main(const embedding::AppStartContext* ctx) {
    app::SplashScreenView::setHandOverDelayMs(60000);  // the splash stays while the probe works
    app::StartupSequence* seq = app::startFromHost(ctx);
    if (!seq) return false;
    auto report = std::make_shared<Json>(Json{{"started", false}});
    QObject::connect(seq, &app::StartupSequence::finished, seq, [report] {
        QTimer::singleShot(0, [report] { scan(report); });
    });
    QObject::connect(seq, &app::StartupSequence::failed, seq, [report](const QString& step, const QString& error) {
        (*report)["failed"] = (step + QStringLiteral(": ") + error).toStdString();
        finish(report);
    });
    return true;
}
