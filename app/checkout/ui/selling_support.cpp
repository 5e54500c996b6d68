/*
 * Looks up the shared sale holders from a widget and drives the steps around a sale: choosing
 * customers, adding listings, opening checkout. A search ends in addListingForSale, which may ask
 * about bundles before addProductToCart fills the cart. Pages and pickers answer later, so their
 * callbacks watch the calling widget with QPointer and look the holders up again instead of
 * keeping pointers. A result that arrives after the widget has gone is ignored, except a recorded
 * sale, which still empties the holders.
 */
#include "checkout/ui/selling_support.h"

#include "bluetooth/services/bluetooth_service.h"
#include "bundles/models/bundle_model.h"
#include "bundles/ui/shared/bundle_selection_bottom_sheet.h"
#include "business/business.h"
#include "business/business_type.h"
#include "business/entity_management.h"
#include "business_price/business_price.h"
#include "business_user/business_user.h"
#include "checkout/models/checkout_customer.h"
#include "checkout/models/checkout_items.h"
#include "checkout/ui/shared/add_to_cart.h"
#include "services_and_utils/ui/my_app.h"
#include "offline/widgets/offline_customer_picker_dialog.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "search/ui/search_utils.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/money_text.h"
#include "services_and_utils/permission_checker.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QWidget>

namespace app {

SellingContext SellingContext::of(const QWidget* widget) {
    // Without an interface root all four pointers stay null, and the accessors for business, id
    // and member then answer with nothing.
    SellingContext c;
    if (MyApp* root = MyApp::of(widget)) {
        c.entity = root->holder<EntityManagement>();
        c.cart = root->holder<CheckoutItems>();
        c.customers = root->holder<CheckoutCustomer>();
        c.session = root->holder<PosSessionProvider>();
    }
    return c;
}

std::shared_ptr<const Business> SellingContext::business() const { return entity ? entity->getCurrentBusiness() : nullptr; }
std::optional<int64_t> SellingContext::businessId() const { return entity ? entity->getCurrentBusinessID() : std::nullopt; }
std::shared_ptr<const BusinessUser> SellingContext::member() const { return entity ? entity->getCurrentBusinessUser() : nullptr; }
PermissionChecker SellingContext::rights() const { return PermissionChecker::fromContext(session, entity); }
bool SellingContext::canMakeSale() const { return PermissionChecker::canMakeSaleFromContext(session, entity); }

QString SellingContext::currency(const QString& recordCode) const {
    return MoneyText::currency(recordCode, MoneyText::currencyOf(business()));
}

bool SellingContext::isRestaurant() const {
    const auto b = business();
    // Each link may be missing; then the answer is false and the pack question is still asked for
    // a listing with bundles.
    return b && b->mainBusinessType && b->mainBusinessType->slug && *b->mainBusinessType->slug == QLatin1String("restaurants");
}

void openCheckout(QWidget* from, bool walkIn, bool kiosk, std::function<void(bool)> closed) {
    PageArgs args;
    args.insert(QStringLiteral("title"), QStringLiteral("Finish your order"));
    args.insert(QStringLiteral("walkIn"), walkIn);
    args.insert(QStringLiteral("kiosk"), kiosk);
    QPointer<QWidget> self(from);
    NavigationService::push(from, PageFactory::create(pages::kFinishOrderView, args), [self, closed](const QVariant& r) {
        const bool sold = r.toBool();
        // The holders outlive this screen: a recorded sale empties them even
        // when the cashier has left the selling screen meanwhile.
        if (sold) {
            SellingContext c = SellingContext::of(self);
            // With the selling screen gone there is no widget to start from, so the two holders
            // that need emptying come from the application instance.
            if (!self) {
                if (MyApp* root = MyApp::instance()) {
                    c.customers = root->holder<CheckoutCustomer>();
                    c.cart = root->holder<CheckoutItems>();
                }
            }
            if (c.customers) c.customers->clear();
            if (c.cart) c.cart->clear(true);
        }
        // Runs after the emptying, so closed sees a cleared sale, and not at all once the selling
        // screen has gone; work that must follow every sale belongs above. On false the customers
        // and the cart stay as they were.
        if (self && closed) closed(sold);
    });
}

void pickCustomerForSale(QWidget* from, bool offlineByBothLinks) {
    QPointer<QWidget> self(from);
    const SellingContext c = SellingContext::of(from);
    if (offlineByBothLinks) {
        const auto businessId = c.businessId();
        // The cached members are looked up by business, so without one the picker does not open.
        if (!businessId) return;
        OfflineCustomerPickerDialog::show(from, *businessId, [self](const std::optional<BusinessUser>& member) {
            if (!self || !member) return;
            SellingContext::of(self).customers->addCustomer(std::make_shared<const BusinessUser>(*member));
        });
        return;
    }
    openSearchPageForSelection(from, {QStringLiteral("business_user")}, [self](std::optional<SearchResult> hit) {
        if (!self || !hit) return;
        // A hit that cannot be read as a member adds nobody.
        if (auto member = BusinessUser::fromJson(hit->raw()))
            SellingContext::of(self).customers->addCustomer(std::make_shared<const BusinessUser>(*member));
    });
}

void addListingForSale(QWidget* from, std::shared_ptr<const BusinessPrice> listing, bool askBundle) {
    if (!listing) return;
    QPointer<QWidget> self(from);
    // One path for both cases: run at once, or after the bundle sheet closes, when the widget may
    // be gone and the cart has to be looked up anew.
    auto add = [self, listing](std::shared_ptr<const BundleModel> bundle) {
        if (!self) return;
        const SellingContext c = SellingContext::of(self);
        // The key is the listing id as text, so id 42 gives "42" and a listing without an id gives
        // an empty key.
        addProductToCart(self, c.cart, listing->id ? QString::number(*listing->id) : QString(), listing, std::move(bundle));
    };
    if (askBundle && !SellingContext::of(from).isRestaurant() && listing->hasBundles()) {
        BundleSelectionBottomSheet::show(from, *listing, [add](const BundleChoice& choice) {
            // Closing the sheet still adds the single item.
            add(choice.bundle ? std::make_shared<const BundleModel>(*choice.bundle) : nullptr);
        });
        // Without this return the single item would be added now and the sheet's choice again
        // later.
        return;
    }
    add(nullptr);
}

void searchListingForSale(QWidget* from) {
    QPointer<QWidget> self(from);
    openSearchPageForSelection(from, {QStringLiteral("business_price")}, [self](std::optional<SearchResult> hit) {
        if (!self || !hit) return;
        if (auto listing = BusinessPrice::fromJson(hit->raw()))
            addListingForSale(self, std::make_shared<const BusinessPrice>(*listing), true);
    });
}

void feedPaperFrom(QWidget* from) { BluetoothService(from, SellingContext::of(from).business()).feedPaper(); }

void openNewCustomerWizard(QWidget* from) {
    PageArgs args;
    args.insert(QStringLiteral("title"), QStringLiteral("New Customer"));
    NavigationService::push(from, PageFactory::create(pages::kAddNewBusinessUserView, args));
}

void openCustomerDetails(QWidget* from, const BusinessUser& customer) {
    const SellingContext c = SellingContext::of(from);
    // The right is checked before the id, so a person without it gets the same message for any
    // customer; with it, a customer without a user id opens nothing.
    if (!c.member() || !c.rights().hasPermission(QStringLiteral("can_view_customer_details"))) {
        CommunicationServices::showErrorToast(QStringLiteral("You don't have permission to view customer details"));
        return;
    }
    if (!customer.userId) return;
    PageArgs args;
    args.insert(QStringLiteral("userId"), qlonglong(*customer.userId));
    NavigationService::push(from, PageFactory::create(pages::kNewUserDetailsPage, args));
}

}  // namespace app
