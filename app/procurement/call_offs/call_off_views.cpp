#include "procurement/call_offs/call_off_views.h"

#include "procurement/models/procurement_call_off.h"
#include "procurement/widgets/document_overview.h"
#include "procurement/widgets/line_items_table.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

#include <nlohmann/json.hpp>

#include <QLabel>

namespace app {

namespace call_off_views_cpp {

GenericProcurementForm::Config formConfig(std::optional<int64_t> id) {
    auto c = GenericProcurementForm::callOff();
    c.documentId = id;
    return c;
}

}  // namespace call_off_views_cpp

CallOffFormView::CallOffFormView(std::optional<int64_t> documentId, QWidget* parent, std::function<QDate()> today)
    : GenericProcurementFormView(call_off_views_cpp::formConfig(documentId), parent, std::move(today)) {
    setObjectName(QStringLiteral("callOffFormView"));
}

QWidget* CallOffDetailView::overviewOf(const ProcurementCallOff& c) {
    DocumentOverview::Content o;
    o.rows = {{QStringLiteral("Reference"), c.referenceNumber.value_or(QString())},
              {QStringLiteral("Status"), c.displayStatus()},
              {QStringLiteral("Customer"), QString(), true},
              {QStringLiteral("Release Date"), DocumentOverview::dateOf(c.releaseDate)},
              {QStringLiteral("Deadline"), DocumentOverview::dateOf(c.deadline)},
              {QStringLiteral("Contract Ref"), c.parentContractReference.value_or(QString())},
              {QStringLiteral("Call-Off #"), c.callOffNumber.value_or(QString())},
              {QStringLiteral("Currency"), c.currency.value_or(QString())}};
    o.customerName = c.customerName();
    o.customerId = c.customerId;
    o.rejectedReason = c.rejectedReason.value_or(QString());
    DocumentTotalsFooter::Values v;
    v.subtotal = c.subtotal;
    v.discountType = c.discountType;
    v.discountValue = c.discountValue;
    v.shippingCost = c.shippingCost;
    v.taxTotal = c.taxTotal;
    v.grandTotal = c.grandTotal;
    v.currency = c.currency;
    o.totals = v;
    return new DocumentOverview(std::move(o));
}

GenericProcurementDetailView::Config CallOffDetailView::configFor(int64_t documentId) {
    constexpr auto kind = ProcurementDocType::callOff;
    auto c = Config::forKind(kind, documentId, [](const nlohmann::ordered_json& body) -> Record {
        auto r = ProcurementCallOff::fromJson(body);
        return r ? std::make_shared<const ProcurementCallOff>(std::move(*r)) : nullptr;
    });
    c.title = QStringLiteral("Call-Off");
    c.advanceLabel = QStringLiteral("Mark Fulfilled");
    c.advanceTarget = QStringLiteral("fulfilled");
    c.overviewBuilder = [](const Record& r) { return overviewOf(static_cast<const ProcurementCallOff&>(*r)); };
    c.linesBuilder = [](const Record& r) -> QWidget* {
        const auto& d = static_cast<const ProcurementCallOff&>(*r);
        if (!d.items) {
            auto none = new QLabel(QStringLiteral("No items"));
            none->setAlignment(Qt::AlignCenter);
            return none;
        }
        return new LineItemsTable(*d.items, d.currency);
    };
    c.formBuilder = [](const Record& r) -> QWidget* {
        return r && r->id ? new CallOffFormView(*r->id) : nullptr;
    };
    return c;
}

CallOffDetailView::CallOffDetailView(int64_t documentId, QWidget* parent)
    : GenericProcurementDetailView(configFor(documentId), parent) {}

}  // namespace app
