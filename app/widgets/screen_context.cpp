/*
 * Finds the MyApp root for a widget and asks the providers it holds about the signed-in context.
 * Nothing is cached here, so each call looks the root up again and reads the state of that moment.
 * A missing root or holder turns into a null pointer or an empty optional instead of a failure.
 */
#include "widgets/screen_context.h"

#include "business/entity_management.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/money_text.h"
#include "services_and_utils/ui/my_app.h"

namespace app {

namespace {

EntityManagement* contextEntities(const QWidget* context) {
    MyApp* root = MyApp::of(context);
    return root ? root->holder<EntityManagement>() : nullptr;
}

}  // namespace

std::shared_ptr<const Business> currentBusiness(const QWidget* context) {
    EntityManagement* e = contextEntities(context);
    return e ? e->getCurrentBusiness() : nullptr;
}

std::optional<int64_t> currentBusinessId(const QWidget* context) {
    EntityManagement* e = contextEntities(context);
    return e ? e->getCurrentBusinessID() : std::nullopt;
}

std::shared_ptr<const BusinessUser> currentMember(const QWidget* context) {
    EntityManagement* e = contextEntities(context);
    return e ? e->getCurrentBusinessUser() : nullptr;
}

QString currencyCode(const QWidget* context) { return MoneyText::currencyOf(currentBusiness(context)); }

// Either argument may be null here. Both are passed on as they are, and fromContext decides whose
// rights count.
PermissionChecker actingRights(const QWidget* context) {
    MyApp* root = MyApp::of(context);
    return PermissionChecker::fromContext(root ? root->holder<PosSessionProvider>() : nullptr, contextEntities(context));
}

PosOperatorAttribution actingOperator(const QWidget* context) {
    MyApp* root = MyApp::of(context);
    return PosOperatorAttribution::fromContext(root ? root->holder<PosSessionProvider>() : nullptr);
}

}  // namespace app
