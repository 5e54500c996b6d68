/*
 * Building the object starts the local back end, writes its address into the environment, then
 * reloads the settings and opens the preference store. The order matters: the base address is
 * known once the back end runs, and the settings are reloaded after both variables are set. The
 * destructor puts back the earlier toast presenter and the 5000 ms polling period. The presenter
 * holds a pointer to the object, so toasts land in the instance that installed it last.
 */
#pragma once
// A private world for the card and payment tests: a temporary home, the fake
// REST back end with a signed-in token, the preference store and captured
// toasts.

#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/payment_status_poller.h"
#include "services_and_utils/support/prefs_service.h"
#include "support/fake_backend.h"
#include "support/temp_environment.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QStringList>

#include <chrono>
#include <utility>

namespace testsupport {

class PaymentsWorld {
public:
    using Json = nlohmann::ordered_json;

    TempEnvironment env;
    FakeBackend backend;
    QList<std::pair<app::ToastKind, QString>> toasts;
    app::CommunicationServices::Presenter previousPresenter;

    PaymentsWorld() {
        backend.start();
        env.set("TAVU_API_BASE_URL", backend.baseUrl().toUtf8());
        env.set("TAVU_WEB_HOST", "https://korvo.example/");
        app::AppSettings::reload();
        app::BackendWebHost::setAddress("https://korvo.example/");
        app::PrefsService::init();
        previousPresenter = app::CommunicationServices::setPresenter(
            [this](app::ToastKind k, const QString& t) { toasts.append({k, t}); });
    }
    ~PaymentsWorld() {
        app::CommunicationServices::setPresenter(previousPresenter);
        app::PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds(5000));
        app::PrefsService::close();
    }
    // Installs the capture again after another presenter took its place; previousPresenter is left
    // alone, so the destructor still restores the first one.
    void captureToasts() {
        app::CommunicationServices::setPresenter([this](app::ToastKind k, const QString& t) { toasts.append({k, t}); });
    }
    QStringList toastTexts(app::ToastKind kind) const {
        QStringList out;
        for (const auto& [k, t] : toasts)
            if (k == kind) out << t;
        return out;
    }
    static QStringList keys(const Json& j) {
        QStringList out;
        for (auto it = j.begin(); it != j.end(); ++it) out << QString::fromStdString(it.key());
        return out;
    }
};

}  // namespace testsupport
