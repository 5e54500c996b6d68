#include "home_rules.h"

#include "lan/lan_api_interceptor.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/permission_checker.h"

namespace app {

ManagerMode HomeRules::getMode(const QString& slug) {
    if (slug == QLatin1String("restaurants")) return ManagerMode::restaurant;
    if (slug == QLatin1String("shops")) return ManagerMode::shop;
    if (slug == QLatin1String("services")) return ManagerMode::services;
    if (slug == QLatin1String("health")) return ManagerMode::health;
    if (slug == QLatin1String("sports")) return ManagerMode::sports;
    return ManagerMode::home;
}

QList<HomePage> HomeRules::pagesFor(const QString& roleSlug, const QString& type, const HomePermissions& held) {
    const QString role = PermissionChecker::normalisedRole(roleSlug);
    const bool boss =
        PermissionChecker::sameRole(role, QStringLiteral("manager")) || PermissionChecker::sameRole(role, QStringLiteral("director"));
    const bool sessions = boss || held.canViewSessions;
    const bool orders = boss || held.canViewOrderHistory;
    const bool payments = held.canViewPaymentHistory;
    QList<HomePage> pages;
    auto addIf = [&pages](bool on, HomePage p) {
        if (on) pages.append(p);
    };
    if (PermissionChecker::sameRole(role, QStringLiteral("starter")) && type == QLatin1String("sports")) {
        pages = {HomePage::starterHome};
        addIf(sessions, HomePage::sessions);
    } else if (PermissionChecker::sameRole(role, QStringLiteral("receptionist")) && type == QLatin1String("sports")) {
        pages = {HomePage::receptionistHome};
        addIf(sessions, HomePage::sessions);
    } else if (PermissionChecker::sameRole(role, QStringLiteral("kitchen")) && type == QLatin1String("restaurants")) {
        pages = {HomePage::kitchenHome};
        addIf(orders, HomePage::orders);
        addIf(payments, HomePage::payments);
    } else if (type == QLatin1String("procurement")) {
        return {HomePage::procurementHome};
    } else if (boss && type == QLatin1String("real_estate")) {
        pages = {HomePage::realEstateHome};
        addIf(payments, HomePage::payments);
    } else if (boss && type == QLatin1String("sports")) {
        pages = {HomePage::managerHome, HomePage::sessions};
        addIf(payments, HomePage::payments);
    } else if (boss) {
        pages = {HomePage::managerHome, HomePage::orders};
        addIf(payments, HomePage::payments);
    } else if (PermissionChecker::sameRole(role, QStringLiteral("sales"))) {
        // The sales role always may sell.
        pages = {HomePage::sale};
        addIf(orders, HomePage::orders);
        addIf(payments, HomePage::payments);
    } else {
        return {};
    }
    pages.append(HomePage::menu);
    return pages;
}

bool HomeRules::showsBar(const QList<HomePage>& pages) { return pages.size() >= 2; }

QString HomeRules::pageName(HomePage page) {
    switch (page) {
    case HomePage::starterHome: return QStringLiteral("StarterDashboard");
    case HomePage::receptionistHome: return QStringLiteral("ReceptionistDashboard");
    case HomePage::kitchenHome: return QStringLiteral("KitchenDashboard");
    case HomePage::procurementHome: return QStringLiteral("ProcurementDashboard");
    case HomePage::realEstateHome: return QStringLiteral("RealEstateManagerDashboard");
    case HomePage::managerHome: return QStringLiteral("ManagerView");
    case HomePage::sale: return QString::fromLatin1(pages::kProductsSaleView);
    case HomePage::sessions: return QStringLiteral("GamingSessionsListPage");
    case HomePage::orders: return QString::fromLatin1(pages::kOrdersView);
    case HomePage::payments: return QStringLiteral("PaymentsHistoryView");
    case HomePage::menu: return QString::fromLatin1(pages::kMenuPage);
    }
    return {};
}

HomeRules::UpdateOffer HomeRules::updateOffer(std::optional<qint64> latest, int build) {
    if (!latest || *latest <= build) return UpdateOffer::none;
    return *latest - build >= 2 ? UpdateOffer::mandatory : UpdateOffer::dialog;
}

LanApiMode dashboardNetworkMode() { return LanApiInterceptor::instance().mode(); }
bool dashboardInCloudMode() { return dashboardNetworkMode() == LanApiMode::cloud; }

}  // namespace app
