/*
 * Provides two screens over the same "purchase-orders" resource, both drawing rows with one shared
 * card: a browsing list and a picker that hands back one order. Each constructor assembles an
 * options value in a lambda called on the spot and passes it to its base class, so the behaviour
 * sits in the callbacks stored there. A tap in the list opens the detail page, while a tap in the
 * picker runs the choose callback it was given.
 */
#include "procurement/purchase_orders/purchase_orders_list_view.h"

#include "procurement/models/procurement_purchase_order.h"
#include "procurement/widgets/purchasing_parts.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

#include <QPointer>

namespace app {

namespace purchase_orders_list_view_cpp {

// A row that does not parse as an order still gets a card, showing just its reference number, and
// its tap passes on nullopt. The id is copied into the tap closure because both the row reference
// and the parsed order are gone by the time anyone taps.
ProcurementDocumentCard* orderCard(const nlohmann::ordered_json& row, std::function<void(std::optional<int64_t>)> tap) {
    const auto order = ProcurementPurchaseOrder::fromJson(row);
    ProcurementDocumentCard::Data d;
    if (order) d = purchasing::purchaseOrderCardData(*order);
    else d.referenceNumber = lenient::optTextAt(row, "reference_number");
    const auto id = order ? order->id : std::nullopt;
    d.onTap = [tap = std::move(tap), id] { tap(id); };
    return new ProcurementDocumentCard(d);
}

ProcurementDocumentList::Options listOptions(std::optional<int64_t> rfqId, std::optional<int64_t> listing, bool embedded) {
    ProcurementDocumentList::Options o;
    o.title = QStringLiteral("Purchase Orders");
    o.resource = QStringLiteral("purchase-orders");
    o.embedded = embedded;
    o.showCreateButton = true;
    // A filter key exists only when its id was given: rfqId 7 with no listing leaves rfq_id = 7
    // and no business_price_id entry.
    if (rfqId) o.extraFilters["rfq_id"] = *rfqId;
    if (listing) o.extraFilters["business_price_id"] = *listing;
    return o;
}

}  // namespace purchase_orders_list_view_cpp

using namespace purchase_orders_list_view_cpp;

PurchaseOrdersListView::PurchaseOrdersListView(std::optional<int64_t> rfqId, std::optional<int64_t> businessPriceId,
                                               bool embedded, QWidget* parent)
    : PurchaseOrdersListView(rfqId, businessPriceId, embedded, std::make_shared<QPointer<QWidget>>(), parent) {}

// The callbacks are built before the base class exists, so they reach the screen through the
// shared holder, which is filled in the body below. Each closure copies the shared_ptr, keeping
// the holder alive; the QPointer inside reads null before that assignment and again once the
// screen is destroyed.
PurchaseOrdersListView::PurchaseOrdersListView(std::optional<int64_t> rfqId, std::optional<int64_t> businessPriceId,
                                               bool embedded, std::shared_ptr<QPointer<QWidget>> holder, QWidget* parent)
    : ProcurementDocumentList(
          [&] {
              auto o = listOptions(rfqId, businessPriceId, embedded);
              o.rowBuilder = [holder](const nlohmann::ordered_json& row) -> QWidget* {
                  return orderCard(row, [holder](std::optional<int64_t> id) {
                      purchasing::openDetail(*holder, pages::kPurchaseOrderDetailView, id);
                  });
              };
              o.createAction = [holder] {
                  if (*holder) NavigationService::push(*holder, PageFactory::create(pages::kPurchaseOrderFormView, {}));
              };
              return o;
          }(),
          parent) {
    *holder = this;
    setObjectName(QStringLiteral("purchaseOrdersListView"));
}

SelectPurchaseOrderView::SelectPurchaseOrderView(QWidget* parent)
    : PurchasingPicker(
          [] {
              Options o;
              o.title = QStringLiteral("Select Purchase Order");
              o.resource = QStringLiteral("purchase-orders");
              // The hint text below names these two statuses, so change them together.
              o.filters = {{"status", "sent,completed"}};
              o.emptyText = QStringLiteral("No Purchase Orders found");
              o.emptyHint = QStringLiteral("Only sent or completed POs are shown");
              o.addPage = QString::fromLatin1(pages::kPurchaseOrderFormView);
              o.rowBuilder = [](const Json& row, std::function<void()> choose) -> QWidget* {
                  return orderCard(row, [choose](std::optional<int64_t>) { choose(); });
              };
              // Parses the row afresh and yields an invalid QVariant if that fails. A reader must
              // ask the variant for SharedPurchaseOrder, the exact type stored.
              o.result = [](const Json& row) -> QVariant {
                  auto order = ProcurementPurchaseOrder::fromJson(row);
                  if (!order) return {};
                  return QVariant::fromValue(SharedPurchaseOrder(std::make_shared<const ProcurementPurchaseOrder>(std::move(*order))));
              };
              return o;
          }(),
          parent) {
    setObjectName(QStringLiteral("selectPurchaseOrderView"));
}

}  // namespace app
