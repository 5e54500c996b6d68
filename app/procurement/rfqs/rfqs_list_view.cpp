/*
 * Sets up two views of the same requests: a list that opens details and the form, and a picker
 * that returns one request. Both draw their rows with rfqCard and differ in what a tap does. The
 * list's callbacks are made before the view itself exists, so they reach it through a shared
 * holder that the constructor fills afterwards.
 */
#include "procurement/rfqs/rfqs_list_view.h"

#include "procurement/models/procurement_rfq.h"
#include "procurement/widgets/purchasing_parts.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

namespace app {

namespace rfqs_list_view_cpp {

// Makes a card even from a row that can't be read as a request: it then shows just the reference
// number, and tap receives no id.
ProcurementDocumentCard* rfqCard(const nlohmann::ordered_json& row, std::function<void(std::optional<int64_t>)> tap) {
    const auto rfq = ProcurementRfq::fromJson(row);
    ProcurementDocumentCard::Data d;
    if (rfq) d = purchasing::rfqCardData(*rfq);
    else d.referenceNumber = lenient::optTextAt(row, "reference_number");
    const auto id = rfq ? rfq->id : std::nullopt;
    d.onTap = [tap = std::move(tap), id] { tap(id); };
    return new ProcurementDocumentCard(d);
}

}  // namespace rfqs_list_view_cpp

using namespace rfqs_list_view_cpp;

// Creates the empty holder and passes it on, so that the callbacks and the constructor body share
// the same one.
RfqsListView::RfqsListView(std::optional<int64_t> businessPriceId, bool embedded, QWidget* parent)
    : RfqsListView(businessPriceId, embedded, std::make_shared<QPointer<QWidget>>(), parent) {}

// The options are built as an argument to the base class, before this object is ready. The
// callbacks therefore copy the holder and look at it when the user acts, by which time it points
// to the view; once the view is destroyed, the QPointer inside reads as null.
RfqsListView::RfqsListView(std::optional<int64_t> businessPriceId, bool embedded,
                           std::shared_ptr<QPointer<QWidget>> holder, QWidget* parent)
    : ProcurementDocumentList(
          [&] {
              Options o;
              o.title = QStringLiteral("Requests for Quotation");
              o.resource = QStringLiteral("rfqs");
              o.embedded = embedded;
              o.showCreateButton = true;
              // Limits the list to requests for one listing; without an id no such filter is sent.
              if (businessPriceId) o.extraFilters["business_price_id"] = *businessPriceId;
              o.rowBuilder = [holder](const nlohmann::ordered_json& row) -> QWidget* {
                  return rfqCard(row, [holder](std::optional<int64_t> id) {
                      purchasing::openDetail(*holder, pages::kRfqDetailView, id);
                  });
              };
              o.createAction = [holder] {
                  if (*holder) NavigationService::push(*holder, PageFactory::create(pages::kRfqFormView, {}));
              };
              return o;
          }(),
          parent) {
    *holder = this;
    setObjectName(QStringLiteral("rfqsListView"));
}

// With a supplier id, offers just that supplier's requests. The options are built at once from the
// arguments, and their callbacks keep no reference to them.
SelectRfqView::SelectRfqView(std::optional<int64_t> supplierId, QWidget* parent)
    : PurchasingPicker(
          [&] {
              Options o;
              o.title = QStringLiteral("Select RFQ");
              o.resource = QStringLiteral("rfqs");
              if (supplierId) o.filters["supplier_id"] = *supplierId;
              o.emptyText = QStringLiteral("No RFQs found");
              o.addPage = QString::fromLatin1(pages::kRfqFormView);
              o.rowBuilder = [](const Json& row, std::function<void()> choose) -> QWidget* {
                  // The card's id is not needed: choose already stands for this row.
                  return rfqCard(row, [choose](std::optional<int64_t>) { choose(); });
              };
              o.result = [](const Json& row) -> QVariant {
                  auto rfq = ProcurementRfq::fromJson(row);
                  // An unreadable row gives an empty result instead of a null request.
                  if (!rfq) return {};
                  return QVariant::fromValue(SharedRfq(std::make_shared<const ProcurementRfq>(std::move(*rfq))));
              };
              return o;
          }(),
          parent) {
    setObjectName(QStringLiteral("selectRfqView"));
}

}  // namespace app
