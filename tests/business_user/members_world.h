/*
 * Points process-wide services at a test's own resources while an instance lives: the environment,
 * settings, preferences, database and toast presenter. The constructor starts the back end first,
 * since its address must be in the environment before the settings are read again. open() then
 * builds the interface root, and push() and shoot() work on that root, so they need open() to have
 * run. Toasts raised meanwhile collect in one list, which toastTexts() filters by kind.
 */
#pragma once
// A private world for the people screens: a temporary home, the fake REST
// back end, the preference store, captured toasts, and an interface root
// with a business and a signed-in member.

#include "business/business.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "offline/database/database_helper.h"
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/unsettled_payments.h"
#include "support/fake_backend.h"
#include "support/temp_environment.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <QTest>

#include <memory>
#include <utility>

namespace testsupport {

class MembersWorld {
public:
    using Json = nlohmann::ordered_json;

    TempEnvironment env;
    FakeBackend backend;
    QList<std::pair<app::ToastKind, QString>> toasts;
    app::CommunicationServices::Presenter previousPresenter;
    std::unique_ptr<app::MyApp> root;

    MembersWorld() {
        backend.start();
        env.set("TAVU_API_BASE_URL", backend.baseUrl().toUtf8());
        env.set("TAVU_WEB_HOST", "https://korvo.example/");
        app::AppSettings::reload();
        app::BackendWebHost::setAddress("https://korvo.example/");
        app::PrefsService::init();
        // Money actions left unsettled belong to this world's database only.
        app::DatabaseHelper::instance().openPath(env.dataHome() + "/members_world.db");
        app::UnsettledPayments::instance().reload();
        capture();
    }
    ~MembersWorld() {
        // The widgets go first, while the presenter, the preferences and the database they may use
        // are still in place.
        root.reset();
        app::CommunicationServices::setPresenter(previousPresenter);
        app::PrefsService::close();
        app::UnsettledPayments::instance().reload();
        app::DatabaseHelper::instance().close();
    }
    void capture() {
        auto p = app::CommunicationServices::setPresenter([this](app::ToastKind k, const QString& t) { toasts.append({k, t}); });
        // open() runs capture() a second time, and the guard keeps that call from replacing a
        // presenter already saved for the destructor.
        if (!previousPresenter) previousPresenter = p;
    }

    // The root with this business and membership open.
    app::MyApp* open(const Json& business, std::shared_ptr<const app::BusinessUser> member) {
        root = std::make_unique<app::MyApp>();
        auto b = app::Business::fromJson(business);
        // A business that cannot be read becomes a null model instead of a dereferenced empty
        // optional.
        root->holder<app::EntityManagement>()->editBusinessModel(b ? std::make_shared<const app::Business>(*b) : nullptr, false);
        root->holder<app::EntityManagement>()->editBusinessUserModel(std::move(member), false);
        capture();
        root->resize(900, 1000);
        root->show();
        QCoreApplication::processEvents();
        return root.get();
    }
    template <class T>
    T* push(T* page, app::PageStack::Completion done = {}) {
        app::NavigationService::push(root->pageStack()->at(0), page, std::move(done));
        QCoreApplication::processEvents();
        return page;
    }
    void shoot(const QString& name) {
        QTest::qWait(40);
        // QVERIFY returns from shoot() alone: a failed save marks the test failed, but the caller
        // runs on.
        QVERIFY(root->grab().save(screenshotPath(name)));
    }

    QStringList toastTexts(app::ToastKind kind) const {
        QStringList out;
        for (const auto& [k, t] : toasts)
            if (k == kind) out << t;
        return out;
    }

    // Json keeps insertion order, so a test can compare the order of a body's fields as well as
    // their names.
    static QStringList keys(const Json& j) {
        QStringList out;
        for (auto it = j.begin(); it != j.end(); ++it) out << QString::fromStdString(it.key());
        return out;
    }
    static Json shop(Json extra = Json::object()) {
        Json j{{"id", 7}, {"name", "Kampala Golf Club"}};
        // Extra keys win over the defaults: {"id": 9} gives id 9 and keeps the name.
        for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
        return j;
    }
    static std::shared_ptr<const app::BusinessUser> person(const Json& j) {
        auto m = app::BusinessUser::fromJson(j);
        return m ? std::make_shared<const app::BusinessUser>(*m) : nullptr;
    }
};

}  // namespace testsupport
