#pragma once
// What the selling screens share: the holders and rights of the interface
// root, opening checkout, picking a customer, finding a listing to sell and
// the paper feed.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace app {

class Business;
class BusinessPrice;
class BusinessUser;
class CheckoutCustomer;
class CheckoutItems;
class EntityManagement;
class PermissionChecker;
class PosSessionProvider;

struct SellingContext {
    EntityManagement* entity = nullptr;
    CheckoutItems* cart = nullptr;
    CheckoutCustomer* customers = nullptr;
    PosSessionProvider* session = nullptr;

    static SellingContext of(const QWidget* widget);
    std::shared_ptr<const Business> business() const;
    std::optional<int64_t> businessId() const;
    std::shared_ptr<const BusinessUser> member() const;
    PermissionChecker rights() const;
    bool canMakeSale() const;
    bool isRestaurant() const;
    // The code a sale's amounts carry: the record's (a listing's, a kept
    // receipt's), else the business's.
    QString currency(const QString& recordCode) const;
};

// Pushes checkout; a result of true (a sale recorded or parked) empties the
// chosen customers, then the cart. `closed` gets the result.
void openCheckout(QWidget* from, bool walkIn, bool kiosk, std::function<void(bool)> closed = {});
// Offline (no internet and no local network) the cached members, else the
// search; the chosen member joins the sale while `from` is still shown.
void pickCustomerForSale(QWidget* from, bool offlineByBothLinks);
// The search limited to listings, the pack question (not in restaurants),
// then the cart.
void searchListingForSale(QWidget* from);
// Adds a listing as a tap, a search or a scan does: the pack question for a
// listing with bundles unless `askBundle` is false, then the cart.
void addListingForSale(QWidget* from, std::shared_ptr<const BusinessPrice> listing, bool askBundle);
void feedPaperFrom(QWidget* from);
void openNewCustomerWizard(QWidget* from);
void openCustomerDetails(QWidget* from, const BusinessUser& customer);

}  // namespace app
