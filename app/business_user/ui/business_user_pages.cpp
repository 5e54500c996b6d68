/*
 * Connects page names to the widgets behind them. Each registered function turns a loose map of
 * arguments into the typed parameters of its screen and returns a new widget without a parent. Two
 * small helpers read the map, so that one value can arrive under several names and a missing one
 * falls back to a default.
 */
#include "business_user/ui/business_user_pages.h"

#include "business_user/ui/add_member_payment_flow.h"
#include "business_user/ui/add_new_business_user_view.h"
#include "business_user/ui/add_subscription_payment_flow.h"
#include "business_user/ui/all_business_users_view.h"
#include "business_user/ui/user_role_selection_view.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

namespace app {

namespace business_user_pages_args {

// The first of the names that is present.
QVariant pick(const PageArgs& args, std::initializer_list<const char*> names) {
    // Names are tried in the order given, and presence decides, not truth: customersOnly = false
    // is taken even if singleList is true. An absent or null entry lets the next name have its
    // turn.
    for (const char* n : names) {
        const QVariant v = args.value(QString::fromLatin1(n));
        if (v.isValid() && !v.isNull()) return v;
    }
    return {};
}

std::optional<QString> text(const PageArgs& args, std::initializer_list<const char*> names) {
    const QVariant v = pick(args, names);
    // Only a missing value gives nullopt. An empty string that was passed stays an empty string,
    // so callers that treat the two alike must check for it themselves.
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

}  // namespace business_user_pages_args

void registerBusinessUserPages() {
    using namespace business_user_pages_args;
    PageFactory::registerPage(pages::kAllBusinessUsersView, [](const PageArgs& args) -> QWidget* {
        AllBusinessUsersView::Params p;
        // An invalid variant converts to false, 0 or an empty list, so a call without arguments
        // opens the ordinary tabbed view on its first tab.
        p.employeesOnly = pick(args, {"employeesOnly"}).toBool();
        p.customersOnly = pick(args, {"customersOnly", "singleList"}).toBool();
        p.selectionMode = pick(args, {"selectionMode", "picker"}).toBool();
        p.initialTabIndex = pick(args, {"initialTabIndex", "initialTab"}).toInt();
        p.membershipStatus = text(args, {"membershipStatus"});
        // An empty status counts as no status, so it isn't handed on as a value to filter by.
        if (p.membershipStatus && p.membershipStatus->isEmpty()) p.membershipStatus.reset();
        p.permittedRoles = pick(args, {"permittedRoles", "roleFilter"}).toStringList();
        return new AllBusinessUsersView(p);
    });
    PageFactory::registerPage(pages::kAddMemberPaymentFlow, [](const PageArgs& args) -> QWidget* {
        MemberPaymentPerson p;
        bool ok = false;
        const qlonglong id = pick(args, {"userId"}).toLongLong(&ok);
        // A missing or unreadable id converts to 0 with ok false. Only a number from 1 up is kept;
        // otherwise the person goes on without a user id.
        if (ok && id >= 1) p.userId = id;
        p.name = text(args, {"name"}).value_or(QStringLiteral("No name"));
        p.userName = text(args, {"userName"});
        p.profileImage = text(args, {"profileImage"});
        p.email = text(args, {"email"});
        p.phoneNumber = text(args, {"phoneNumber"});
        p.gender = text(args, {"gender"});
        p.providedProfileImage = text(args, {"providedProfileImage"});
        p.providedImage = text(args, {"providedImage"});
        return new AddMemberPaymentFlow(p);
    });
    PageFactory::registerPage(pages::kAddNewBusinessUserView, [](const PageArgs& args) -> QWidget* {
        AddUserWizard::Inputs in;
        bool ok = false;
        const qlonglong id = pick(args, {"userId"}).toLongLong(&ok);
        if (ok) in.userId = id;
        in.name = text(args, {"name"});
        in.email = text(args, {"email"});
        in.phoneNumber = text(args, {"phoneNumber", "phone_number"});
        in.profileImage = text(args, {"profileImage", "profile_image"});
        in.gender = text(args, {"gender"});
        return new AddNewBusinessUserView(in);
    });
    PageFactory::registerPage(pages::kUserRoleSelectionView, [](const PageArgs&) -> QWidget* { return new UserRoleSelectionView; });
    PageFactory::registerPage(pages::kAddSubscriptionPaymentFlow, [](const PageArgs& args) -> QWidget* {
        return new AddSubscriptionPaymentFlow(pick(args, {"businessUserId"}).toLongLong(),
                                              text(args, {"memberName"}).value_or(QStringLiteral("No name")),
                                              text(args, {"memberImage"}));
    });
}

}  // namespace app
