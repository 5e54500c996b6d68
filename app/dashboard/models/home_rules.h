#pragma once
// What the home shell shows for a member: the pages of a role in a business
// type, the manager page's mode, and what a newer published build asks for.
// Kept free of widgets so the rules can be checked without a window.

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

enum class LanApiMode;

enum class ManagerMode { shop, restaurant, services, health, sports, home };

enum class HomePage { starterHome, receptionistHome, kitchenHome, procurementHome, realEstateHome, managerHome,
                      sale, sessions, orders, payments, menu };

// The permissions the table reads, already resolved for the membership.
struct HomePermissions {
    bool canViewSessions = false;      // "can_view_sessions"
    bool canViewOrderHistory = false;  // "can_view_order_history"
    bool canViewPaymentHistory = false;
    bool canMakeSale = false;          // "can_make_sale"
};

class HomeRules {
public:
    static ManagerMode getMode(const QString& businessTypeSlug);
    // The pages in order; the bar has one item per page except for the
    // procurement home, which stands alone without a bar.
    static QList<HomePage> pagesFor(const QString& roleSlug, const QString& typeSlug, const HomePermissions& held);
    static bool showsBar(const QList<HomePage>& pages);
    // The page-factory name of each page (for pages built elsewhere).
    static QString pageName(HomePage page);

    enum class UpdateOffer { none, dialog, mandatory };
    static constexpr int kBuildNumber = 77;
    static UpdateOffer updateOffer(std::optional<qint64> latest, int build = kBuildNumber);
};

// The routing the dashboards read: one place to read it from.
LanApiMode dashboardNetworkMode();
bool dashboardInCloudMode();

}  // namespace app
