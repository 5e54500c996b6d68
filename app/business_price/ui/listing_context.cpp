/*
 * Collects the app-wide holders found from a widget's root and answers questions about the current
 * business and the user's rights from them. The context keeps pointers to the holders, so each
 * accessor reads their state at the time of the call. searchHitData stands apart and brings a
 * search result into one JSON form.
 */
#include "business_price/ui/listing_context.h"

#include "business/business.h"
#include "business/business_type.h"
#include "business/entity_management.h"
#include "checkout/checkout_items.h"
#include "my_app.h"
#include "pos_mode/providers/pos_session_provider.h"

#include <nlohmann/json.hpp>

#include <QJsonDocument>
#include <QVariantMap>

namespace app {

ListingContext ListingContext::of(const QWidget* widget) {
    ListingContext c;
    if (MyApp* root = MyApp::of(widget)) {
        c.entity = root->holder<EntityManagement>();
        c.cart = root->holder<CheckoutItems>();
        c.session = root->holder<PosSessionProvider>();
    }
    return c;
}

PermissionChecker ListingContext::rights() const { return PermissionChecker::fromContext(session, entity); }

std::shared_ptr<const Business> ListingContext::business() const { return entity ? entity->getCurrentBusiness() : nullptr; }

std::optional<int64_t> ListingContext::businessId() const {
    return entity ? entity->getCurrentBusinessID() : std::nullopt;
}

// The business, its main type and the slug may each be missing; the result is then empty.
// Otherwise it is lower case, so compare it with lower-case text.
QString ListingContext::businessTypeSlug() const {
    const auto b = business();
    if (!b || !b->mainBusinessType || !b->mainBusinessType->slug) return {};
    return b->mainBusinessType->slug->toLower();
}

// One match is enough: a role slug of "Sales" passes after lowering, even without the
// can_make_sale permission.
bool ListingContext::canSell() const {
    const PermissionChecker r = rights();
    const QString slug = r.roleSlug().toLower();
    return r.isManager() || slug == QLatin1String("manager") || slug == QLatin1String("sales") ||
           r.hasPermission(QStringLiteral("can_make_sale"));
}

std::optional<nlohmann::ordered_json> searchHitData(const QVariant& result) {
    if (!result.isValid()) return std::nullopt;
    QVariant data = result;
    // A map with a "data" entry is unwrapped; one without it is taken as the data itself.
    if (result.typeId() == QMetaType::QVariantMap && result.toMap().contains(QStringLiteral("data")))
        data = result.toMap().value(QStringLiteral("data"));
    QByteArray text;
    if (data.typeId() == QMetaType::QString || data.typeId() == QMetaType::QByteArray) text = data.toByteArray();
    else if (data.typeId() == QMetaType::QVariantMap) text = QJsonDocument::fromVariant(data).toJson(QJsonDocument::Compact);
    else return std::nullopt;
    auto j = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
    // Only an object counts as a hit: the text {"id":7} is returned, while [1,2] parses but gives
    // nullopt.
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

}  // namespace app
