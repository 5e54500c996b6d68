/*
 * Maps page names to factory lambdas, so other code can open the home pages by name without
 * including their headers. Each lambda unpacks its page's constructor arguments from a PageArgs
 * map and returns a new widget without a parent. Nothing is built during registration itself;
 * registerHomePages has to run before a page is asked for by one of these names.
 */
#include "home_pages.h"

#include "dashboard/ui/dashboard.h"
#include "dashboard/ui/golf_club_manager_dashboard.h"
#include "dashboard/ui/kitchen_dashboard.h"
#include "dashboard/ui/kitchen_scan_result_page.h"
#include "dashboard/ui/manager_view.h"
#include "dashboard/ui/real_estate_manager_dashboard.h"
#include "dashboard/ui/sports_desk_dashboard.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

namespace app {

void registerHomePages() {
    PageFactory::registerPage(pages::kDashboard, [](const PageArgs& a) {
        return new Dashboard(a.value(QStringLiteral("roleSlug")).toString(), a.value(QStringLiteral("businessId")).toString(),
                             a.value(QStringLiteral("mainBusinessTypeSlug")).toString(),
                             a.value(QStringLiteral("showBackButton")).toBool());
    });
    PageFactory::registerPage(pages::kManagerView, [](const PageArgs& a) {
        // A missing mode means home, and the clamp makes home the highest value accepted, so the
        // cast gets a number from 0 to home: -3 becomes 0.
        const int mode = a.value(QStringLiteral("mode"), int(ManagerMode::home)).toInt();
        return new ManagerView(ManagerMode(std::clamp(mode, 0, int(ManagerMode::home))), a.value(QStringLiteral("showBackButton")).toBool());
    });
    PageFactory::registerPage(pages::kGolfClubManagerDashboard, [](const PageArgs& a) {
        return new GolfClubManagerDashboard(a.value(QStringLiteral("showBackButton")).toBool());
    });
    PageFactory::registerPage(pages::kKitchenDashboard, [](const PageArgs& a) {
        return new KitchenDashboard(a.value(QStringLiteral("showBackButton")).toBool());
    });
    PageFactory::registerPage(pages::kReceptionistDashboard, [](const PageArgs& a) {
        return new SportsDeskDashboard(SportsDeskDashboard::Desk::receptionist, a.value(QStringLiteral("showBackButton")).toBool());
    });
    PageFactory::registerPage(pages::kStarterDashboard, [](const PageArgs& a) {
        return new SportsDeskDashboard(SportsDeskDashboard::Desk::starter, a.value(QStringLiteral("showBackButton")).toBool());
    });
    PageFactory::registerPage(pages::kRealEstateManagerDashboard, [](const PageArgs& a) {
        return new RealEstateManagerDashboard(a.value(QStringLiteral("showBackButton")).toBool());
    });
    PageFactory::registerPage(pages::kKitchenScanResultPage, [](const PageArgs& a) {
        // The range 0 to 2 matches the three enumerators in their declared order, so 7 becomes 2,
        // which is error.
        const int type = std::clamp(a.value(QStringLiteral("resultType")).toInt(), 0, 2);
        std::optional<OrderModel> order;
        // The order travels as a shared pointer and is copied into the optional; a null or absent
        // pointer leaves it empty.
        if (auto o = a.value(QStringLiteral("order")).value<std::shared_ptr<const OrderModel>>()) order = *o;
        std::optional<QString> message;
        // Testing for the key keeps "no message" apart from an empty one: without the key the page
        // picks its own default text, while an empty string is shown as given.
        if (a.contains(QStringLiteral("message"))) message = a.value(QStringLiteral("message")).toString();
        return new KitchenScanResultPage(KitchenScanResultType(type), order, message,
                                         a.value(QStringLiteral("onScanAgain")).value<PageAction>());
    });
}

}  // namespace app
