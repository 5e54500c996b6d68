#pragma once
// A private home whose settings point at a fake back end over loopback, with
// the preferences open; `openDatabase` adds a database file there and reads
// the record of unsettled payments from it. `close` undoes it all.

#include "offline/database/database_helper.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/unsettled_payments.h"
#include "support/fake_backend.h"
#include "support/temp_environment.h"

#include <QString>

#include <memory>

namespace testsupport {

struct BackendHome {
    std::unique_ptr<TempEnvironment> env;
    std::unique_ptr<FakeBackend> backend;

    // False when the back end does not listen or the preferences do not open.
    bool open() {
        env = std::make_unique<TempEnvironment>();
        backend = std::make_unique<FakeBackend>();
        if (!backend->start()) return false;
        env->set("TAVU_API_BASE_URL", backend->baseUrl().toUtf8());
        app::AppSettings::reload();
        return app::PrefsService::init();
    }

    bool openDatabase(const QString& fileName) {
        hasDatabase_ = true;
        if (!app::DatabaseHelper::instance().openPath(env->root() + "/" + fileName).ok()) return false;
        app::UnsettledPayments::instance().reload();
        return true;
    }

    void close() {
        if (hasDatabase_) {
            app::UnsettledPayments::instance().reload();
            app::DatabaseHelper::instance().close();
            hasDatabase_ = false;
        }
        app::PrefsService::close();
        backend.reset();
        env.reset();
    }

private:
    bool hasDatabase_ = false;
};

}  // namespace testsupport
