/*
 * Builds a list card from one JSON row in three steps: the row is parsed as the record of its
 * kind, the record is reduced to card data, and a tap handler is attached before the card is made.
 * A row that fails the first step becomes an error row instead.
 */
#include "procurement/widgets/sales_document_card.h"

#include "procurement/models/procurement_doc_type.h"
#include "procurement/models/procurement_proforma_invoice.h"
#include "procurement/models/procurement_quotation.h"
#include "procurement/models/procurement_sales_order.h"
#include "procurement/widgets/procurement_document_card.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "widgets/shared_kit.h"

#include <nlohmann/json.hpp>

#include <QPointer>

#include <optional>

namespace app {

namespace sales_document_card_cpp {

using Json = nlohmann::ordered_json;

// Fills what the three record types have in common; the date and its label are left to readCard,
// since their source differs by kind. An empty customer name leaves partyName unset.
template <class R>
ProcurementDocumentCard::Data cardData(const R& r) {
    ProcurementDocumentCard::Data d;
    d.referenceNumber = r.referenceNumber;
    d.status = r.status;
    d.partyLabel = QStringLiteral("Customer");
    const QString name = r.customerName();
    if (!name.isEmpty()) d.partyName = name;
    d.amount = r.grandTotal;
    d.currency = r.currency;
    return d;
}

// Gives none both when parsing fails and for a kind not handled here; in the second case `why` is
// left untouched.
std::optional<ProcurementDocumentCard::Data> readCard(ProcurementDocType kind, const Json& row, QString* why) {
    switch (kind) {
    case ProcurementDocType::quotation:
        if (auto q = ProcurementQuotation::fromJson(row, why)) {
            auto d = cardData(*q);
            d.date = q->issueDate;
            d.dateLabel = QStringLiteral("Issue Date");
            return d;
        }
        break;
    case ProcurementDocType::proformaInvoice:
        if (auto p = ProcurementProformaInvoice::fromJson(row, why)) {
            auto d = cardData(*p);
            d.date = p->issueDate;
            d.dateLabel = QStringLiteral("Issue Date");
            return d;
        }
        break;
    case ProcurementDocType::salesOrder:
        if (auto s = ProcurementSalesOrder::fromJson(row, why)) {
            auto d = cardData(*s);
            d.date = s->orderDate;
            d.dateLabel = QStringLiteral("Order Date");
            return d;
        }
        break;
    default: break;
    }
    return std::nullopt;
}

// Sales orders share the default branch. Other kinds do not get this far, as readCard has already
// turned them away.
const char* detailPageOf(ProcurementDocType kind) {
    switch (kind) {
    case ProcurementDocType::quotation: return pages::kQuotationDetailView;
    case ProcurementDocType::proformaInvoice: return pages::kProformaInvoiceDetailView;
    default: return pages::kSalesOrderDetailView;
    }
}

}  // namespace sales_document_card_cpp

using namespace sales_document_card_cpp;

QWidget* salesDocumentCard(int kindValue, const Json& row, std::function<void(QWidget*, const Json&)> picked) {
    const auto kind = ProcurementDocType(kindValue);
    QString why;
    auto data = readCard(kind, row, &why);
    // A row that cannot be read keeps its place, so the list never hides one.
    if (!data) return unreadableRow(QStringLiteral("This document could not be read"), why);
    // The checks run in this order because a const lookup of a missing key is undefined in
    // nlohmann::json. An id of 12 is taken; "12" or 12.0 gives none.
    const auto id = row.is_object() && row.contains("id") && row["id"].is_number_integer()
                        ? std::optional<int64_t>(row["id"].get<int64_t>())
                        : std::nullopt;
    // The handler needs the card, but the card is built from data that already contains the
    // handler. The shared holder starts empty and is filled once the card exists; its QPointer
    // owns nothing and turns null when the card is deleted.
    auto holder = std::make_shared<QPointer<QWidget>>();
    data->onTap = [holder, kind, id, row, picked] {
        if (!*holder) return;
        // Comes before the id check, so a row without an id can still be picked; without `picked`,
        // tapping it does nothing.
        if (picked) return picked(*holder, row);
        if (!id) return;
        NavigationService::push(*holder, PageFactory::create(QLatin1String(detailPageOf(kind)), {{QStringLiteral("id"), qlonglong(*id)}}));
    };
    auto card = new ProcurementDocumentCard(*data);
    *holder = card;
    return card;
}

}  // namespace app
