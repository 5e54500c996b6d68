#include "business/memberships/business_memberships.h"

#include "business/business.h"
#include "business_user/business_user.h"
#include "connected_devices/services/device_identity_service.h"
#include "offline/connectivity_service.h"
#include "offline/offline_service.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/lenient_json.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QPointer>

namespace app {
namespace business_memberships_impl {

using Json = nlohmann::ordered_json;

bool isNonEmpty(const BusinessMemberships::Result& r) { return r && !r->isEmpty(); }

// A membership for a business this terminal serves: no id and no role, so
// it opens only through the desk modes.
BusinessUser terminalMembership(int64_t businessId, const std::optional<QString>& name) {
    auto business = std::make_shared<Business>();
    business->id = businessId;
    business->name = name.value_or(QStringLiteral("Business"));
    BusinessUser m;
    m.businessId = businessId;
    m.business = std::move(business);
    m.isFranchiseMember = false;
    m.isSynced = true;
    return m;
}

BusinessMemberships::Result readHeartbeat(const ApiResponse& r) {
    if (!r.succeeded() || !r.hasData()) return std::nullopt;
    const Json& body = r.data();
    if (body.is_null() || (body.is_object() && body.empty())) return std::nullopt;
    const Json& data = (body.is_object() && body.contains("data")) ? body["data"] : body;
    const Json& list = lenient::at(data, "businesses");
    if (!list.is_array() || list.empty()) {
        qDebug().noquote() << "Terminal heartbeat returned no businesses";
        return std::nullopt;
    }
    QList<BusinessUser> out;
    for (const Json& element : list) {
        const std::optional<int64_t> id = lenient::optIntAt(element, "id");
        if (!id) continue;
        out.append(terminalMembership(*id, lenient::optTextAt(element, "name")));
    }
    qDebug().noquote() << QStringLiteral("Loaded %1 businesses for terminal").arg(out.size());
    return out;
}

}  // namespace business_memberships_impl

void BusinessMemberships::getTerminalBusinesses(Done done, QObject* context) {
    const std::optional<DeviceIdentity> identity = DeviceIdentityService::getDeviceIdentity();
    const bool guarded = context != nullptr;
    QPointer<QObject> guard(context);
    auto finish = [done, guard, guarded](const Result& r) {
        if (guarded && !guard) return;
        if (done) done(r);
    };
    if (!identity || !identity->isPaired) return finish(std::nullopt);
    const nlohmann::ordered_json body{{"device_uuid", identity->deviceUuid.toStdString()}};
    // A refused heartbeat only leaves the list empty: a disconnected terminal
    // is handled by the heartbeat's own disconnection road, which keeps the
    // queued sales, never by a bare sign-out from here.
    ApiService::PostOptions options;
    options.keepSignInOn401 = true;
    ApiService().post(QStringLiteral("connected-devices/heartbeat"), body, [finish](const ApiResponse& r) {
        Result result;
        try {
            result = business_memberships_impl::readHeartbeat(r);
        } catch (const std::exception& e) {
            qDebug().noquote() << "Error loading terminal businesses: " + QString::fromUtf8(e.what());
            result.reset();
        }
        finish(result);
    }, options);
}

void BusinessMemberships::getBusinesses(Done done, QObject* context) {
    const bool guarded = context != nullptr;
    QPointer<QObject> guard(context);
    auto finish = [done, guard, guarded](const Result& r) {
        if (guarded && !guard) return;
        if (done) done(r);
    };
    if (ConnectivityService::instance().isEffectivelyOnline()) {
        Business::getMyBusinesses([finish](const Result& answer) {
            if (business_memberships_impl::isNonEmpty(answer)) {
                OfflineService::instance().cacheBusinessesIfNeeded(*answer);
                return finish(answer);
            }
            getTerminalBusinesses([finish, answer](const Result& terminal) {
                finish(business_memberships_impl::isNonEmpty(terminal) ? terminal : answer);
            });
        });
        return;
    }
    const Result cached = OfflineService::instance().getOfflineBusinesses();
    if (business_memberships_impl::isNonEmpty(cached)) return finish(cached);
    Business::getMyBusinesses([finish](const Result& answer) { finish(answer); });
}

// The business record sits below the member's, so its read of the signed-in
// user's memberships is kept here, with the memberships.
void Business::getMyBusinesses(MembershipsCallback done, QObject* context) {
    using Json = nlohmann::ordered_json;
    ApiService(context).get(QStringLiteral("business/list"), [done = std::move(done)](const ApiResponse& r) {
        auto finish = [&done](const std::optional<QList<BusinessUser>>& result) {
            if (done) done(result);
        };
        const int status = r.statusCode();
        if (status == 401 || status == 500 || status == 0) return finish(std::nullopt);
        if (!r.succeeded()) {
            CommunicationServices::showErrorToast(QStringLiteral("Error ") + r.messageToShow(QString()));
            return finish(std::nullopt);
        }
        const Json& body = r.data();
        if (!body.is_array()) {
            CommunicationServices::showErrorToast(QStringLiteral("Error the list of businesses is not a list"));
            return finish(std::nullopt);
        }
        QList<BusinessUser> memberships;
        memberships.reserve(qsizetype(body.size()));
        for (const Json& element : body) {
            QString why;
            auto member = BusinessUser::fromJson(element, &why);
            if (!member) {
                CommunicationServices::showErrorToast(QStringLiteral("Error ") + why);
                return finish(std::nullopt);
            }
            memberships.append(std::move(*member));
        }
        finish(memberships);
    });
}

}  // namespace app
