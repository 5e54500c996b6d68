/*
 * Builds the goods received note list on the shared document list, giving it a title, a resource,
 * optional filters, a card for each row and a create action. Those options go to the base
 * constructor, so their callbacks are made before there is a list to point at. The public
 * constructor therefore hands the private one an empty shared pointer, the callbacks capture it,
 * and the private one's body sets it to the list; taps read it later.
 */
#include "procurement/grns/grns_list_view.h"

#include "procurement/models/goods_received_note.h"
#include "procurement/widgets/purchasing_parts.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

namespace app {

GrnsListView::GrnsListView(std::optional<int64_t> purchaseOrderId, std::optional<int64_t> businessPriceId, bool embedded,
                           QWidget* parent)
    : GrnsListView(purchaseOrderId, businessPriceId, embedded, std::make_shared<QPointer<QWidget>>(), parent) {}

GrnsListView::GrnsListView(std::optional<int64_t> purchaseOrderId, std::optional<int64_t> businessPriceId, bool embedded,
                           std::shared_ptr<QPointer<QWidget>> holder, QWidget* parent)
    : ProcurementDocumentList(
          [&] {
              Options o;
              o.title = QStringLiteral("Goods Received Notes");
              o.resource = QStringLiteral("goods-received-notes");
              o.embedded = embedded;
              o.showCreateButton = true;
              // An id that was not given adds no key: with neither, the list is not narrowed by
              // order or product.
              if (purchaseOrderId) o.extraFilters["purchase_order_id"] = *purchaseOrderId;
              if (businessPriceId) o.extraFilters["business_price_id"] = *businessPriceId;
              o.rowBuilder = [holder](const nlohmann::ordered_json& row) -> QWidget* {
                  // A row that does not parse still gets a card, with just its reference number
                  // and no id to open.
                  const auto note = GoodsReceivedNote::fromJson(row);
                  ProcurementDocumentCard::Data d;
                  if (note) d = purchasing::grnCardData(*note);
                  else d.referenceNumber = lenient::optTextAt(row, "reference_number");
                  const auto id = note ? note->id : std::nullopt;
                  d.onTap = [holder, id] { purchasing::openDetail(*holder, pages::kGrnDetailView, id); };
                  return new ProcurementDocumentCard(d);
              };
              o.createAction = [holder] {
                  if (*holder) NavigationService::push(*holder, PageFactory::create(pages::kGrnFormView, {}));
              };
              return o;
          }(),
          parent) {
    *holder = this;
    setObjectName(QStringLiteral("grnsListView"));
}

}  // namespace app
