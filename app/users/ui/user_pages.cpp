/*
 * Links four page names to functions that read what the page needs from the loosely typed
 * arguments and return a new widget.
 */
#include "users/ui/user_pages.h"

#include "auth/ui/shared/auth_ui.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "business_user/business_user.h"
#include "users/ui/edit_customer_view.h"
#include "users/ui/edit_user_role_view.h"
#include "users/ui/new_user_details_page.h"
#include "users/ui/non_member_user_view.h"
#include "users/ui/user_profile_page.h"
#include "widgets/screen_context.h"

namespace app {

void registerUserPages() {
    // "userId": the person's user id.
    PageFactory::registerPage(pages::kNewUserDetailsPage, [](const PageArgs& args) -> QWidget* {
        // A missing or non-numeric value leaves ok false and opens the page with id 0: "42" gives
        // 42, "abc" gives 0.
        bool ok = false;
        const qlonglong id = args.value(QStringLiteral("userId")).toLongLong(&ok);
        return new NewUserDetailsPage(ok ? id : 0);
    });
    PageFactory::registerPage(pages::kUserProfilePage, [](const PageArgs&) -> QWidget* { return new UserProfilePage; });
    // "member": the std::shared_ptr<const BusinessUser> being edited.
    PageFactory::registerPage(pages::kEditCustomerView, [](const PageArgs& args) -> QWidget* {
        // With no "member" argument the view receives a null pointer, because value()
        // default-constructs the requested type when there is nothing to convert. The role view
        // below reads its argument the same way.
        return new EditCustomerView(args.value(QStringLiteral("member")).value<std::shared_ptr<const BusinessUser>>());
    });
    PageFactory::registerPage(pages::kEditUserRoleView, [](const PageArgs& args) -> QWidget* {
        return new EditUserRoleView(args.value(QStringLiteral("member")).value<std::shared_ptr<const BusinessUser>>());
    });
}

}  // namespace app
