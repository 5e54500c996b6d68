/*
 * Sets up the shared document list as a picker for quotations. The filters are fixed when the view
 * is built, and each row becomes a sales document card. A tap turns the row's JSON into a
 * quotation and closes the view with it, so the caller gets the data of the list row without
 * another fetch here.
 */
#include "procurement/quotations/select_quotation_view.h"

#include "procurement/models/procurement_doc_type.h"
#include "procurement/models/procurement_quotation.h"
#include "procurement/widgets/sales_document_card.h"
#include "procurement/widgets/sales_document_detail.h"
#include "widgets/details_look.h"
#include "services_and_utils/ui/navigation_service.h"
#include "theming/icons.h"

#include <QLabel>
#include <QVBoxLayout>

namespace app {

namespace select_quotation_view_cpp {

ProcurementDocumentList::Options pickerOptions(std::optional<int64_t> customerId) {
    ProcurementDocumentList::Options o;
    o.title = QStringLiteral("Select Quotation");
    o.resource = QStringLiteral("quotations");
    // The filter below already fixes the statuses, so the list's own status menu is off.
    o.statusMenu = false;
    if (customerId) o.extraFilters["customer_id"] = *customerId;
    // The three statuses travel as one comma-separated value; the hint in the empty view names the
    // same three and has to change with them.
    o.extraFilters["status"] = "approved,sent,accepted";
    o.rowBuilder = [](const nlohmann::ordered_json& row) {
        return salesDocumentCard(int(ProcurementDocType::quotation), row, [](QWidget* card, const nlohmann::ordered_json& picked) {
            auto q = ProcurementQuotation::fromJson(picked);
            // A row that can't be read as a quotation ignores the tap, and the picker stays open.
            if (!q) return;
            // Wrapped as the shared base document, because a QVariant keeps the exact type it is
            // given and the receiver has to ask for that one.
            NavigationService::pop(card, QVariant::fromValue(SharedProcurementDocument(std::make_shared<const ProcurementQuotation>(std::move(*q)))));
        });
    };
    o.emptyView = [] {
        auto w = new QWidget;
        auto v = new QVBoxLayout(w);
        v->addStretch(1);
        v->addWidget(look::iconLabel(icons::Glyph::Folder, look::argb(0xFFBDBDBD), 64, w), 0, Qt::AlignHCenter);
        auto t = look::text(QStringLiteral("No Quotations found"), 12, 600, look::argb(look::kTextGrey), w);
        t->setObjectName(QStringLiteral("noQuotations"));
        v->addWidget(t, 0, Qt::AlignHCenter);
        v->addWidget(look::text(QStringLiteral("Only approved, sent or accepted quotations are shown"), 10, 400,
                                look::argb(look::kGrey), w),
                     0, Qt::AlignHCenter);
        v->addStretch(1);
        return w;
    };
    return o;
}

}  // namespace select_quotation_view_cpp

SelectQuotationView::SelectQuotationView(std::optional<int64_t> customerId, QWidget* parent)
    : ProcurementDocumentList(select_quotation_view_cpp::pickerOptions(customerId), parent) {
    setObjectName(QStringLiteral("selectQuotationView"));
}

}  // namespace app
