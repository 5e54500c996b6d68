#pragma once
// What the listing screens read of the interface root: the current business
// and member, the cart, and the rights of whoever acts (every role and
// permission check goes through PermissionChecker, so at a desk the
// operator's rights count).

#include "services_and_utils/permission_checker.h"

#include <nlohmann/json_fwd.hpp>

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <optional>

class QWidget;

namespace app {

class Business;
class BusinessPrice;
class CheckoutItems;
class EntityManagement;
class PosSessionProvider;

struct ListingContext {
    EntityManagement* entity = nullptr;
    CheckoutItems* cart = nullptr;
    PosSessionProvider* session = nullptr;

    static ListingContext of(const QWidget* widget);

    PermissionChecker rights() const;
    std::shared_ptr<const Business> business() const;
    std::optional<int64_t> businessId() const;
    // The main business type's slug, lower-cased; empty without one.
    QString businessTypeSlug() const;
    bool isRestaurant() const { return businessTypeSlug() == QLatin1String("restaurants"); }
    bool isProcurement() const { return businessTypeSlug() == QLatin1String("procurement"); }
    bool isDirector() const { return rights().isDirector(); }
    // A manager, a "sales" member, or one holding "can_make_sale".
    bool canSell() const;
    // The acting person's role slug, lower case ("manager" opens the product form on a miss).
    QString roleSlug() const { return rights().roleSlug(); }
};

// A listing passed to another page in its arguments ("businessPrice").
using SharedBusinessPrice = std::shared_ptr<const BusinessPrice>;

}  // namespace app

Q_DECLARE_METATYPE(app::SharedBusinessPrice)
