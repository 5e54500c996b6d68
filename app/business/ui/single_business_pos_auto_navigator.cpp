/*
 * Puts the list and a green loading page in one stack, and on the first show queues navigate().
 * That method first makes the business current in the shared checkout, entity and local network
 * state, because the next page is created after it. The number of cached operators then decides
 * the way on: with operators this page is replaced, without them the manager set-up is pushed on
 * top and the list returns when it closes. setNavigating ties the guard flag to the visible page
 * throughout.
 */
#include "single_business_pos_auto_navigator.h"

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
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "widgets/circular_spinner.h"
#include "theming/widget_colors.h"

#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

SingleBusinessPosAutoNavigator::SingleBusinessPosAutoNavigator(std::shared_ptr<const BusinessUser> membership,
                                                               QWidget* list, QWidget* parent)
    : QWidget(parent), membership_(std::move(membership)), list_(list) {
    setObjectName(QStringLiteral("posAutoNavigator"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(list_);
    loading_ = new QWidget(this);
    loading_->setObjectName(QStringLiteral("autoNavigatorLoading"));
    // A plain child widget does not fill its own background by default; with this on, it is filled
    // with the palette's Window colour set below.
    loading_->setAutoFillBackground(true);
    QPalette p = loading_->palette();
    p.setColor(QPalette::Window, widgets::brandGreen());
    loading_->setPalette(p);
    auto column = new QVBoxLayout(loading_);
    column->addStretch(1);
    column->addWidget(new CircularSpinner(36, 3, Qt::white, loading_), 0, Qt::AlignCenter);
    column->addStretch(1);
    stack_->addWidget(loading_);
    stack_->setCurrentWidget(list_);
}

// Show events also arrive when the page comes back into view, so scheduled_ lets only the first
// one start the opening. It is never reset, which keeps a return from the set-up from opening the
// business again.
void SingleBusinessPosAutoNavigator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (scheduled_) return;
    scheduled_ = true;
    // After the list's first frame.
    QPointer<SingleBusinessPosAutoNavigator> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) self->navigate();
    });
}

// Flag and visible page change together here; going back to false also lets navigate() run again.
void SingleBusinessPosAutoNavigator::setNavigating(bool navigating) {
    navigating_ = navigating;
    stack_->setCurrentWidget(navigating ? loading_ : list_);
}

void SingleBusinessPosAutoNavigator::navigate() {
    if (navigating_) return;
    setNavigating(true);
    // All three are needed below, where the id is dereferenced; if one is missing the user simply
    // stays on the list.
    if (!membership_ || !membership_->businessId || !membership_->business) {
        setNavigating(false);
        return;
    }
    const int64_t businessId = *membership_->businessId;
    // Without an application root this state is left as it is and the opening still goes on.
    if (MyApp* root = MyApp::of(this)) {
        // Items and a customer left from an earlier checkout would otherwise carry over into this
        // business.
        root->holder<CheckoutItems>()->clear(true);
        root->holder<CheckoutCustomer>()->clear();
        auto* entities = root->holder<EntityManagement>();
        entities->editBusinessModel(membership_->business, true);
        entities->editBusinessUserModel(membership_, false);
    }
    LanApiInterceptor::instance().initialize(businessId);
    const DesktopMode mode = DesktopModeService::instance().getMode();
    const int operators = OperatorCacheService::getOperatorCount(businessId);
    const auto user = AuthService::getCurrentUser();
    // 0 stands for no signed-in user.
    const int64_t managerId = user ? user->id : 0;

    QPointer<SingleBusinessPosAutoNavigator> self(this);
    // Leaving a pushed set-up brings the list back, never a loading screen
    // with nothing behind it.
    auto back = [self](const QVariant&) {
        if (self) self->setNavigating(false);
    };
    const bool kiosk = mode == DesktopMode::kiosk;
    // With 2 cached operators a kiosk goes straight to ordering, and any other mode goes to the
    // operator login without a back button. With 0 both modes go to the manager set-up.
    if (operators > 0) {
        DesktopModeService::instance().configurePosMode(businessId, managerId);
        QWidget* next = kiosk ? PageFactory::create(pages::kKioskOrderingView,
                                                    {{"title", QStringLiteral("Kiosk Ordering")},
                                                     {"businessId", qlonglong(businessId)}})
                              : PageFactory::create(pages::kOperatorLoginView,
                                                    {{"title", QStringLiteral("Operator Login")},
                                                     {"businessId", qlonglong(businessId)},
                                                     {"showBackButton", false}});
        // The loading state is not reset on this path, since this page is being replaced.
        NavigationService::pushReplacement(this, next);
        return;
    }
    QWidget* setup = PageFactory::create(pages::kManagerSetupView,
                                         {{"title", QStringLiteral("Manager Setup")},
                                          {"membership", QVariant::fromValue(membership_)},
                                          {"backToSelection", false},
                                          {"kiosk", kiosk}});
    // If the push reports failure, the list is restored here at once, not left to the callback.
    if (!NavigationService::push(this, setup, back)) setNavigating(false);
}

}  // namespace app
