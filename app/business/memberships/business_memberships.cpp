#include "business/memberships/business_memberships.h"

#include "business/business.h"
#include "business_user/business_user.h"
#include "connected_devices/services/device_identity_service.h"
#include "offline/connectivity_service.h"
#include "offline/offline_service.h"
#include "services_and_utils/support/answer_reader.h"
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
    const AnswerReader read = AnswerReader::recordMaybeUnder(r, "data");
    if (!read.ok()) {
        qDebug().noquote() << "Terminal heartbeat not read: " + read.errorText();
        return std::nullopt;
    }
    const Json& list = lenient::at(read.value(), "businesses");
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

void BusinessMemberships::getTerminalBusinesses(TerminalDone done, QObject* context) {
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
    auto finish = [done, guard, guarded](const Result& r, const QString& error, bool savedHere = false) {
        if (guarded && !guard) return;
        if (done) done(r, error, savedHere);
    };
    if (ConnectivityService::instance().isEffectivelyOnline()) {
        // A start while the back end is silent opens what was saved here
        // without another minute's wait for it.
        if (ApiService::isBackEndSilent()) {
            const Result saved = OfflineService::instance().getOfflineBusinesses();
            if (business_memberships_impl::isNonEmpty(saved)) return finish(saved, QString(), true);
        }
        Business::getMyBusinessesHeard([finish](const Result& answer, const QString& error, bool unanswered) {
            if (business_memberships_impl::isNonEmpty(answer)) {
                OfflineService::instance().cacheBusinessesIfNeeded(*answer);
                return finish(answer, QString());
            }
            // No answer at all: the heartbeat would only wait as long again.
            if (unanswered) {
                const Result saved = OfflineService::instance().getOfflineBusinesses();
                if (business_memberships_impl::isNonEmpty(saved)) return finish(saved, QString(), true);
                return finish(answer, error);
            }
            getTerminalBusinesses([finish, answer, error](const Result& terminal) {
                if (business_memberships_impl::isNonEmpty(terminal)) return finish(terminal, QString());
                finish(answer, error);
            });
        });
        return;
    }
    const Result cached = OfflineService::instance().getOfflineBusinesses();
    if (business_memberships_impl::isNonEmpty(cached)) return finish(cached, QString());
    Business::getMyBusinesses([finish](const Result& answer, const QString& error) { finish(answer, error); });
}

// The business record sits below the member's, so its read of the signed-in
// user's memberships is kept here, with the memberships.
void Business::getMyBusinesses(MembershipsCallback done, QObject* context) {
    getMyBusinessesHeard(
        [done = std::move(done)](const std::optional<QList<BusinessUser>>& result, const QString& error, bool) {
            if (done) done(result, error);
        },
        context);
}

void Business::getMyBusinessesHeard(MembershipsHeard done, QObject* context) {
    using Json = nlohmann::ordered_json;
    ApiService(context).get(QStringLiteral("business/list"), [done = std::move(done)](const ApiResponse& r) {
        const bool unanswered = r.gotNoAnswer();
        auto finish = [&done, unanswered](const std::optional<QList<BusinessUser>>& result, const QString& error) {
            if (done) done(result, error, unanswered);
        };
        const int status = r.statusCode();
        if (status == 401) return finish(std::nullopt, QString());
        const AnswerReader answer = AnswerReader::list(r);
        if (!answer.ok()) {
            const QString why = answer.errorText();
            // A 500 or no answer says nothing of the account: no toast, the
            // screen's error state says why.
            if (!r.saysSuccessFalse() && (status == 500 || status == 0)) return finish(std::nullopt, why);
            CommunicationServices::showErrorToast(QStringLiteral("Error ") + why);
            return finish(std::nullopt, why);
        }
        QList<BusinessUser> memberships;
        memberships.reserve(qsizetype(answer.value().size()));
        for (const Json& element : answer.value()) {
            QString why;
            auto member = BusinessUser::fromJson(element, &why);
            if (!member) {
                CommunicationServices::showErrorToast(QStringLiteral("Error ") + why);
                return finish(std::nullopt, why);
            }
            memberships.append(std::move(*member));
        }
        finish(memberships, QString());
    });
}

}  // namespace app
