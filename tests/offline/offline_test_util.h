#pragma once
// Shared set-up of the offline-mode tests: a private home with the local
// database on a file, the preference store, and the REST client pointed at a
// fake back end on loopback.

#include "offline/database/db_test_util.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/unsettled_payments.h"
#include "support/fake_backend.h"
#include "support/fake_channels.h"

#include <nlohmann/json.hpp>

#include "support/qtest_kit.h"

namespace offlinetest {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using testsupport::RecordedRequest;

class Fixture {
public:
    Fixture() {
        ok = backend.start() && database.open();
        database.env.set("TAVU_API_BASE_URL", backend.baseUrl().toUtf8());
        app::AppSettings::reload();
        ok = ok && app::PrefsService::init();
        // Money actions left unsettled belong to this fixture's database only.
        app::UnsettledPayments::instance().reload();
        app::ApiService::setRequestTimeout(std::chrono::milliseconds(5000));
    }
    ~Fixture() {
        app::UnsettledPayments::instance().reload();
        app::PrefsService::close();
        app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
    }
    app::DatabaseHelper& db() { return database.db(); }

    // A sign-in held as the sign-in page leaves it: a token and the user.
    static void signIn(int64_t userId, const QString& token = QStringLiteral("1|till-token")) {
        app::PrefsService::setString("server_access_token", token);
        app::PrefsService::setString("laravel_user_data",
                                     QString::fromStdString(Json({{"id", userId}, {"name", "Till user"},
                                                                  {"is_active", true}}).dump()));
    }
    static void signOut() {
        app::PrefsService::remove("server_access_token");
        app::PrefsService::remove("laravel_user_data");
    }

    dbtest::OpenDatabase database;
    testsupport::FakeBackend backend;
    bool ok = false;
};

// A listing page answer: `perPage` listings numbered from the page.
inline Json listingsPage(int page, int perPage, const Json& lastPage) {
    Json data = Json::array();
    for (int i = 0; i < perPage; ++i) {
        const int id = (page - 1) * perPage + i + 1;
        data.push_back({{"id", id},
                        {"price", 1000 + id},
                        {"product", {{"id", 5000 + id}, {"name", "Item " + std::to_string(id)},
                                     {"barcode", "B" + std::to_string(id)}}}});
    }
    return {{"data", data}, {"meta", {{"last_page", lastPage}, {"per_page", perPage}}}};
}

}  // namespace offlinetest
