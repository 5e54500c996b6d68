#include "services_and_utils/scanning/customer_card_service.h"

#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/backend_web_host.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "services_and_utils/support/communication_services.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/permission_checker.h"
#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/support/text_service.h"
#include "users/user_model.h"
#include "users/user_role.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace app {
namespace {

// The text as a link of the configured web host: http(s), and its host and
// port (when one is written) equal to the configured ones (a text that merely contains the host, in
// its query or as part of a longer host, is no such link). A text without a
// scheme is read as https.
std::optional<QUrl> webHostLink(const QString& text) {
    const QString address = BackendWebHost::address();
    if (text.isEmpty() || address.isEmpty()) return std::nullopt;
    const QUrl host(address);
    const QString full = text.startsWith(QLatin1String("http")) ? text : QStringLiteral("https://") + text;
    const QUrl url(full, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) return std::nullopt;
    if (url.host().compare(host.host(), Qt::CaseInsensitive) != 0) return std::nullopt;
    if (url.port(-1) != host.port(-1)) return std::nullopt;  // an explicit port is part of the host
    return url;
}

// The path's segments as sent, each not yet decoded.
QStringList rawSegments(const QUrl& url) {
    QString path = url.path(QUrl::FullyEncoded);
    if (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
    return path.split(QLatin1Char('/'));
}

// The card link's path begins with "/my/" or "/user/".
bool isCardPath(const QUrl& url) {
    const QString path = url.path(QUrl::FullyEncoded);
    return path.startsWith(QLatin1String("/my/")) || path.startsWith(QLatin1String("/user/"));
}

// The segment after `marker` when the marker directly follows the host
// ("/user/my/x" names "my"), decoded once, or nullopt.
std::optional<QString> segmentAfter(const QUrl& url, const QString& marker) {
    const QStringList segments = rawSegments(url);
    if (segments.size() < 2 || segments.first() != marker) return std::nullopt;
    return QUrl::fromPercentEncoding(segments.at(1).toUtf8());
}

// A user name as one path segment: "?", "#", "/" and "%" cannot reach the
// query, another route or a decoded step up.
QString businessIdText(const EntityManagement* entity) {
    const std::optional<int64_t> id = entity ? entity->getCurrentBusinessID() : std::nullopt;
    return id ? QString::number(*id) : QString();
}

CustomerLookupResult lookupFailure(const QString& why) {
    CustomerLookupResult r;
    r.error = QStringLiteral("Error looking up customer: ") + why;
    return r;
}

// A body that is present but no object, or that the record cannot read.
std::optional<QString> unreadable(const ApiResponse& response) {
    if (!response.data().is_object()) return QStringLiteral("the answer is not a JSON object");
    return std::nullopt;
}

void lookupAccount(const QString& username, const std::function<void(const CustomerLookupResult&)>& done,
                   QObject* context) {
    ApiService(context).get(*TextService::userNamePath(QStringLiteral("users/by-username/"), username),
                            [done](const ApiResponse& response) {
        // Only a 404 says there is no such account.
        const AnswerReader account = AnswerReader::record(response);
        if (account.notFound()) {
            CustomerLookupResult r;
            r.notFound = true;
            return done(r);
        }
        if (!account.ok()) return done(lookupFailure(account.errorText()));
        QString why;
        auto user = UserModel::fromJson(account.value(), &why);
        if (!user) return done(lookupFailure(why));
        CustomerLookupResult r;
        r.user = std::make_shared<const UserModel>(std::move(*user));
        r.userData = std::make_shared<const Json>(response.data());
        done(r);
    });
}

}  // namespace

bool CustomerCardService::isCustomerCardInput(const QString& text) {
    const auto url = webHostLink(text);
    return url && isCardPath(*url);
}

std::optional<QString> CustomerCardService::extractUsernameFromQR(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    const auto url = webHostLink(text);
    if (!url || !isCardPath(*url)) return text;
    if (auto name = segmentAfter(*url, QStringLiteral("my"))) return name;
    if (auto name = segmentAfter(*url, QStringLiteral("user"))) return name;
    return text;
}

void CustomerCardService::lookupCustomerByUsername(const EntityManagement* entity, const QString& username,
                                                   std::function<void(const CustomerLookupResult&)> done,
                                                   QObject* context) {
    if (!done) done = [](const CustomerLookupResult&) {};
    const std::optional<QString> memberPath = TextService::userNamePath(QStringLiteral("business_users/by-username/"), username);
    if (!memberPath) {
        // "", "." and ".." name nobody: as a path they would reach another route.
        CustomerLookupResult r;
        r.notFound = true;
        QTimer::singleShot(0, context ? context : QCoreApplication::instance(), [done, r] { done(r); });
        return;
    }
    ApiService::GetOptions options;
    options.queryParams = ApiService::QueryParams{{QStringLiteral("business_id"), businessIdText(entity)}};
    QPointer<QObject> guard(context);
    const bool guarded = context != nullptr;
    ApiService(context).get(
        *memberPath,
        [username, done, guard, guarded](const ApiResponse& response) {
            // Only a 404 says the person is no member; the account is then
            // looked up. Any other failure is shown as it is.
            const AnswerReader found = AnswerReader::record(response);
            if (!found.ok() && !found.notFound()) return done(lookupFailure(found.errorText()));
            if (found.ok()) {
                QString why;
                auto member = BusinessUser::fromJson(found.value(), &why);
                if (!member) return done(lookupFailure(why));
                CustomerLookupResult r;
                r.businessUser = std::make_shared<const BusinessUser>(std::move(*member));
                r.user = r.businessUser->user;
                r.isExistingCustomer = true;
                return done(r);
            }
            if (guarded && !guard) return;
            lookupAccount(username, done, guard.data());
        },
        options);
}

// The record of unsettled actions keeps the key by business and person: any
// screen that adds the same person as a customer goes under it.
std::shared_ptr<ActionKey> CustomerCardService::customerCreationKey(QObject*) {
    return std::make_shared<ActionKey>(ActionKey::creation());
}

void CustomerCardService::createCustomerFromUser(const EntityManagement* entity, int64_t userId,
                                                 std::shared_ptr<ActionKey> key,
                                                 std::function<void(std::shared_ptr<const BusinessUser>)> done,
                                                 QObject* context) {
    if (!done) done = [](std::shared_ptr<const BusinessUser>) {};
    if (!key) key = std::make_shared<ActionKey>(ActionKey::creation());
    const std::optional<int64_t> business = entity ? entity->getCurrentBusinessID() : std::nullopt;
    const Json body = {{"user_id", userId}, {"business_id", jsonOf(business)}};
    const QString route = QStringLiteral("business_users/create_customer");
    ApiService::PostOptions options;
    options.idempotencyKey = key->take(route, body);
    ApiService(context).post(route, body, [done, key](const ApiResponse& response) {
        key->settle(response);
        auto fail = [&done](const QString& why) {
            CommunicationServices::showErrorToast(QStringLiteral("Error creating customer: ") + why);
            done(nullptr);
        };
        if (response.error()) return fail(*response.error());
        // A 201 is an accepted creation too: asking again would add a second one.
        if (!response.created() || !response.hasData()) return done(nullptr);
        if (auto why = unreadable(response)) return fail(*why);
        QString why;
        auto member = BusinessUser::fromJson(response.data(), &why);
        if (!member) return fail(why);
        done(std::make_shared<const BusinessUser>(std::move(*member)));
    }, options);
}

bool CustomerCardService::canGrantGracePeriod(const PosSessionProvider* session, const EntityManagement* entity) {
    static const QString kPermission = QStringLiteral("can_grant_grace_period");
    return PermissionChecker::fromContext(session, entity).hasPermission(kPermission);
}

void CustomerCardService::setGracePeriod(int64_t memberId, const QDateTime& until, std::function<void(bool)> done,
                                         QObject* context) {
    const Json body = {{"grace_period_until", until.date().toString(QStringLiteral("yyyy-MM-dd")).toStdString()}};
    ApiService(context).post(QStringLiteral("business_users/%1/set-grace-period").arg(memberId), body,
                             [done](const ApiResponse& response) {
        bool ok = false;
        if (response.error()) {
            CommunicationServices::showErrorToast(QStringLiteral("Error: ") + *response.error());
        } else if (response.succeeded()) {
            CommunicationServices::showSuccessToast(translation().gracePeriodGranted());
            ok = true;
        } else {
            CommunicationServices::showErrorToast(response.messageToShow(QStringLiteral("Failed to set grace period")));
        }
        if (done) done(ok);
    });
}

void CustomerCardService::removeGracePeriod(int64_t memberId, std::function<void(bool)> done, QObject* context) {
    ApiService(context).del(QStringLiteral("business_users/%1/grace-period").arg(memberId),
                            [done](const ApiResponse& response) {
        bool ok = false;
        if (response.error()) {
            CommunicationServices::showErrorToast(QStringLiteral("Error: ") + *response.error());
        } else if (response.succeeded()) {
            CommunicationServices::showSuccessToast(translation().gracePeriodRemoved());
            ok = true;
        } else {
            CommunicationServices::showErrorToast(response.messageToShow(QStringLiteral("Failed to remove grace period")));
        }
        if (done) done(ok);
    });
}

}  // namespace app
