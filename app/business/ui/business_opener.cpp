/*
 * Takes a tapped membership to the page its desk mode calls for. open() makes its refusals first,
 * then empties the cart and customer, makes the business and membership current in the shared
 * EntityManagement holder, and pushes one page from the list screen. The opening_ flag spans that
 * whole run and the life of the pushed page. homeShellForOnlyBusiness() is the shorter path: it
 * sets the same context but leaves the cart alone and hands the home shell back to its caller
 * instead of pushing it.
 */
#include "business_opener.h"

#include "auth/auth_service.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "checkout/models/checkout_customer.h"
#include "checkout/models/checkout_items.h"
#include "lan/lan_api_interceptor.h"
#include "services_and_utils/ui/my_app.h"
#include "pos_mode/services/desktop_mode_service.h"
#include "pos_mode/services/operator_cache_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "users/user_role.h"

namespace app {
namespace business_opener_impl {

// A missing role, a role without a slug and an empty slug all count as no role, because the home
// shell is given the slug to work from.
bool hasRole(const BusinessUser& m) { return m.role && m.role->slug && !m.role->slug->isEmpty(); }

std::optional<int64_t> businessIdOf(const BusinessUser& m) {
    if (m.businessId) return m.businessId;
    return m.business ? m.business->id : std::nullopt;
}

}  // namespace business_opener_impl

BusinessOpener::BusinessOpener(QWidget* list) : QObject(list), list_(list) {}

QString BusinessOpener::noRoleMessage() {
    return QStringLiteral("This business has no role for you on this computer: it opens on a point-of-sale or kiosk desk.");
}

QWidget* BusinessOpener::createHomeShell(const BusinessUser& membership, bool showBackButton) {
    PageArgs args;
    args.insert(QStringLiteral("title"), QStringLiteral("Dashboard"));
    args.insert(QStringLiteral("roleSlug"), membership.role && membership.role->slug ? *membership.role->slug : QString());
    const auto id = business_opener_impl::businessIdOf(membership);
    // The id travels as text here, so 42 becomes "42", while the desk pages in open() get it as a
    // number. An absent id becomes an empty string, so the key is present either way.
    args.insert(QStringLiteral("businessId"), id ? QString::number(*id) : QString());
    const auto& business = membership.business;
    args.insert(QStringLiteral("mainBusinessTypeSlug"),
                business && business->mainBusinessType && business->mainBusinessType->slug
                    ? *business->mainBusinessType->slug
                    : QString());
    args.insert(QStringLiteral("showBackButton"), showBackButton);
    return PageFactory::create(pages::kDashboard, args);
}

QWidget* BusinessOpener::homeShellForOnlyBusiness(QWidget* context, std::shared_ptr<const BusinessUser> membership) {
    if (!membership || !business_opener_impl::hasRole(*membership)) {
        CommunicationServices::showErrorToast(noRoleMessage());
        return nullptr;
    }
    // With no MyApp found the context stays as it was, and the shell is still built and returned.
    if (MyApp* root = MyApp::of(context)) {
        auto* entities = root->holder<EntityManagement>();
        entities->editBusinessModel(membership->business, false);
        entities->editBusinessUserModel(membership, false);
    }
    return createHomeShell(*membership, false);
}

void BusinessOpener::open(std::shared_ptr<const BusinessUser> membership) {
    if (opening_ || !membership || !list_) return;
    const DesktopMode mode = DesktopModeService::instance().getMode();
    const bool desk = mode == DesktopMode::pos || mode == DesktopMode::kiosk;
    // A home shell needs the member's role; nothing is changed for one that
    // cannot be built.
    if (!desk && !business_opener_impl::hasRole(*membership)) {
        CommunicationServices::showErrorToast(noRoleMessage());
        return;
    }
    // A desk serves only an active business: the record says so itself.
    if (desk && membership->business && membership->business->isActive == false) {
        CommunicationServices::showErrorToast(QStringLiteral("This business is not active"));
        return;
    }
    // Set only after the refusals above, so a refused tap leaves the opener ready for the next
    // one.
    opening_ = true;
    QPointer<BusinessOpener> self(this);
    // Handed to push() to release the opener once the page is done. The guarded pointer matters
    // because this callback may run after the opener has been destroyed.
    auto reopened = [self](const QVariant&) {
        if (self) self->opening_ = false;
    };

    MyApp* root = MyApp::of(list_);
    if (root) {
        // Emptied before the business changes, so goods and a customer picked for the previous
        // business do not carry over.
        root->holder<CheckoutItems>()->clear(true);
        root->holder<CheckoutCustomer>()->clear();
        auto* entities = root->holder<EntityManagement>();
        entities->editBusinessModel(membership->business, true);
        entities->editBusinessUserModel(membership, false);
    }
    const std::optional<int64_t> businessId = business_opener_impl::businessIdOf(*membership);
    if (membership->businessId) LanApiInterceptor::instance().initialize(*membership->businessId);
    if (!list_) return;

    if (!desk) {
        // A failed push leaves no page to report back, so the flag is cleared here; otherwise
        // later taps would be ignored.
        if (!NavigationService::push(list_, createHomeShell(*membership, true), reopened)) opening_ = false;
        return;
    }
    const int64_t id = businessId.value_or(0);
    const int operators = OperatorCacheService::getOperatorCount(id);
    const auto user = AuthService::getCurrentUser();
    DesktopModeService::instance().configurePosMode(id, user ? user->id : 0);
    if (!list_) return;
    QWidget* next = nullptr;
    // Only pos and kiosk get this far. With 3 operators stored, pos goes to the operator login and
    // kiosk straight to ordering; with 0 operators both go to the manager set-up, which is told by
    // its "kiosk" argument which of the two it serves.
    if (operators > 0 && mode == DesktopMode::pos) {
        next = PageFactory::create(pages::kOperatorLoginView,
                                   {{"title", QStringLiteral("Operator Login")}, {"businessId", qlonglong(id)},
                                    {"showBackButton", true}});
    } else if (operators > 0) {
        next = PageFactory::create(pages::kKioskOrderingView,
                                   {{"title", QStringLiteral("Kiosk Ordering")}, {"businessId", qlonglong(id)}});
    } else {
        next = PageFactory::create(pages::kManagerSetupView,
                                   {{"title", QStringLiteral("Manager Setup")},
                                    {"membership", QVariant::fromValue(membership)},
                                    {"backToSelection", true},
                                    {"kiosk", mode == DesktopMode::kiosk}});
    }
    if (!NavigationService::push(list_, next, reopened)) opening_ = false;
}

}  // namespace app
