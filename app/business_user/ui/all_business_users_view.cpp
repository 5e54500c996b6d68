/*
 * Builds the people screen as a back bar above one replaceable body widget. The constructor calls
 * buildLists, which reads the current business, records what it was built for, and fills the body
 * with a single list or with tabs. When the entity manager reports a change, the new business id
 * and sports flag are compared with the recorded pair, and the body is replaced only if one of
 * them differs. A member picked in a list closes the screen with that member as its result.
 */
#include "business_user/ui/all_business_users_view.h"

#include "auth/ui/shared/auth_ui.h"
#include "business/business.h"
#include "business/business_type.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "business_user/ui/single_business_users_page.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "widgets/back_bar.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace app {

// The order of the checks is the rule: employeesOnly wins if both single-list flags are set, and
// either flag hides the sports tabs. With no flag set, a sports business gets three kinds and
// another business two, so the result is never empty.
QStringList AllBusinessUsersView::tabKindsFor(const Params& p, bool sports) {
    if (p.employeesOnly) return {QStringLiteral("employees")};
    if (p.customersOnly) return {QStringLiteral("customers")};
    if (sports) return {QStringLiteral("customers"), QStringLiteral("members"), QStringLiteral("employees")};
    return {QStringLiteral("customers"), QStringLiteral("employees")};
}

AllBusinessUsersView::AllBusinessUsersView(Params params, QWidget* parent) : QWidget(parent), p_(std::move(params)) {
    setObjectName(QStringLiteral("allBusinessUsersView"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = p_.employeesOnly ? translation().employees() : translation().myPeople();
    bar.trailing = PageFactory::createOptional(pages::kSearchButton);
    column->addWidget(new BackBar(bar, this));
    buildLists();
    if (EntityManagement* entities = entitiesOf(this)) {
        connect(entities, &EntityManagement::changed, this, [this] {
            EntityManagement* e = entitiesOf(this);
            auto business = e ? e->getCurrentBusiness() : nullptr;
            const bool sports =
                business && business->mainBusinessType && business->mainBusinessType->slug == QStringLiteral("sports");
            const auto id = business ? business->id : std::nullopt;
            // The change signal may come for reasons that don't touch these lists. Rebuilding each
            // time would drop the open tab and load new pages, so only a different id or sports
            // flag counts.
            if (id != builtFor_ || sports != builtSports_) buildLists();
        });
    }
}

void AllBusinessUsersView::buildLists() {
    EntityManagement* entities = entitiesOf(this);
    auto business = entities ? entities->getCurrentBusiness() : nullptr;
    const bool sports = business && business->mainBusinessType && business->mainBusinessType->slug == QStringLiteral("sports");
    builtFor_ = business ? business->id : std::nullopt;
    builtSports_ = sports;
    kinds_ = tabKindsFor(p_, sports);
    // These pointers refer to children of the old body, so they are dropped before it goes. The
    // tab pointer must be null as well, because the single-list path below returns without making
    // tabs.
    lists_.clear();
    tabs_ = nullptr;
    if (body_) {
        // Out of the layout at once, so the new lists get the whole screen.
        layout()->removeWidget(body_);
        body_->hide();
        body_->deleteLater();
    }
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("businessUsersBody"));
    auto column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    static_cast<QVBoxLayout*>(layout())->addWidget(body_, 1);

    // Adds what the lists have in common to the given parameters, ties the picked member to
    // closing the screen, and records the page. The body is the parent, so replacing the body
    // removes the pages too.
    auto make = [&](SingleBusinessUsersPage::Params lp) {
        lp.permittedRoles = p_.permittedRoles;
        lp.selectionMode = p_.selectionMode;
        lp.isSportsBusiness = sports;
        auto page = new SingleBusinessUsersPage(lp, body_);
        connect(page, &SingleBusinessUsersPage::memberPicked, this,
                [this](std::shared_ptr<const BusinessUser> m) { NavigationService::pop(this, QVariant::fromValue(m)); });
        lists_ << page;
        return page;
    };
    if (p_.employeesOnly || p_.customersOnly) {
        SingleBusinessUsersPage::Params lp;
        lp.employeeMode = p_.employeesOnly;
        column->addWidget(make(lp), 1);
        return;
    }
    tabs_ = new QTabWidget(body_);
    tabs_->setObjectName(QStringLiteral("businessUsersTabs"));
    // Two tabs stretch over the full width; the three of a sports business keep their own widths.
    tabs_->tabBar()->setExpanding(!sports);
    for (const QString& kind : kinds_) {
        SingleBusinessUsersPage::Params lp;
        QString label;
        if (kind == QLatin1String("employees")) {
            lp.employeeMode = true;
            label = translation().employees();
        } else if (kind == QLatin1String("members")) {
            lp.roleSlug = QStringLiteral("member");
            lp.membershipStatus = p_.membershipStatus;
            label = translation().members();
        } else if (sports) {
            lp.roleSlug = QStringLiteral("customer");
            label = translation().customers();
        } else {
            lp.employeeMode = false;
            label = translation().customers();
        }
        tabs_->addTab(make(lp), label.toUpper());
    }
    // Keeps a requested index within the tabs that exist: with two kinds, 5 becomes 1 and -1
    // becomes 0. A rebuild comes through here too and returns to the initial tab.
    tabs_->setCurrentIndex(std::clamp(p_.initialTabIndex, 0, int(kinds_.size()) - 1));
    column->addWidget(tabs_, 1);
}

int AllBusinessUsersView::currentTab() const { return tabs_ ? tabs_->currentIndex() : 0; }

}  // namespace app
