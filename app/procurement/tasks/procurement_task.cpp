/*
 * Turns the back end's task JSON into a ProcurementTask and derives from it what a task list
 * needs: the document to open, the page for its kind, the priority's colour and label, and the
 * age. documentTarget picks the kind and id, and detailPageOf maps that kind to a page name. Apart
 * from this, it asks for the number of pending tasks and reduces the answer to a count with an
 * optional error text.
 */
#include "procurement/tasks/procurement_task.h"

#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/support/answer_reader.h"
#include "theming/palette.h"

#include <nlohmann/json.hpp>

#include <QLocale>

#include <array>

namespace app {

// Reads all the fields first and asks the reader once at the end whether any failed, so a bad
// field discards the whole task instead of returning a partly filled one. The error pointer may be
// null.
std::optional<ProcurementTask> ProcurementTask::fromJson(const nlohmann::ordered_json& json, QString* error) {
    if (!json.is_object()) {
        if (error) *error = QStringLiteral("a task is not an object");
        return std::nullopt;
    }
    RecordReader r(json);
    ProcurementTask t;
    t.id = r.whole("id");
    t.title = r.text("title");
    t.description = r.text("description");
    t.taskType = r.text("task_type");
    t.status = r.text("status");
    t.priority = r.text("priority");
    (void)r.text("assigned_to_role");
    // Without created_at the time stays unset, which readers of createdAt must allow for.
    if (const auto created = r.text("created_at")) t.createdAt = isoDateTime(*created, true);
    t.purchaseOrderId = r.whole("purchase_order_id");
    t.rfqId = r.whole("rfq_id");
    t.invoiceId = r.whole("invoice_id");
    t.proformaInvoiceId = r.whole("proforma_invoice_id");
    t.deliveryNoteId = r.whole("delivery_note_id");
    t.salesOrderId = r.whole("sales_order_id");
    t.quotationId = r.whole("quotation_id");
    t.callOffId = r.whole("call_off_id");
    t.creditNoteId = r.whole("credit_note_id");
    t.salesReturnId = r.whole("sales_return_id");
    if (!r.ok()) {
        if (error) *error = r.error();
        return std::nullopt;
    }
    return t;
}

std::optional<ProcurementTask::DocumentTarget> ProcurementTask::documentTarget() const {
    using K = ProcurementDocType;
    // The array order is the priority when several ids are set: rfqId 7 with invoiceId 9 gives the
    // request 7. It holds pointers to the members, so nothing is copied; a new document id needs a
    // row here and a larger array size.
    const std::array<std::pair<const std::optional<int64_t>*, K>, 10> order{{
        {&purchaseOrderId, K::purchaseOrder},
        {&rfqId, K::rfq},
        {&invoiceId, K::invoice},
        {&proformaInvoiceId, K::proformaInvoice},
        {&deliveryNoteId, K::deliveryNote},
        {&salesOrderId, K::salesOrder},
        {&quotationId, K::quotation},
        {&callOffId, K::callOff},
        {&creditNoteId, K::creditNote},
        {&salesReturnId, K::salesReturn},
    }};
    // The first star reaches the optional, the second its number. Presence decides, not the value,
    // so an id of 0 would count as present.
    for (const auto& [id, kind] : order)
        if (*id) return DocumentTarget{kind, **id};
    return std::nullopt;
}

QString ProcurementTask::detailPageOf(ProcurementDocType kind) {
    // There is no default case, so compilers that check enum switches can point out a kind added
    // later. A value outside the enum falls through to the empty name.
    switch (kind) {
    case ProcurementDocType::purchaseOrder: return pages::kPurchaseOrderDetailView;
    case ProcurementDocType::rfq: return pages::kRfqDetailView;
    case ProcurementDocType::quotation: return pages::kQuotationDetailView;
    case ProcurementDocType::proformaInvoice: return pages::kProformaInvoiceDetailView;
    case ProcurementDocType::salesOrder: return pages::kSalesOrderDetailView;
    case ProcurementDocType::invoice: return pages::kProcurementInvoiceDetailView;
    case ProcurementDocType::deliveryNote: return pages::kDeliveryNoteDetailView;
    case ProcurementDocType::callOff: return pages::kCallOffDetailView;
    case ProcurementDocType::creditNote: return pages::kCreditNoteDetailView;
    case ProcurementDocType::salesReturn: return pages::kSalesReturnDetailView;
    case ProcurementDocType::grn: return pages::kGrnDetailView;
    }
    return {};
}

QColor ProcurementTask::priorityColor() const {
    if (priority && *priority == QLatin1String("high")) return palette::fromArgb(0xFFF44336);
    if (priority && *priority == QLatin1String("low")) return palette::fromArgb(0xFF2196F3);
    return palette::fromArgb(0xFF9E9E9E);
}

QString ProcurementTask::priorityLabel() const {
    return priority ? priority->toUpper() : QStringLiteral("NORMAL");
}

QString ProcurementTask::timeAgo(const QDateTime& then, const QDateTime& now) {
    // Clock skew can put a fresh task ahead of this clock: it is new, not negative.
    const qint64 d = std::max<qint64>(0, then.msecsTo(now)) * 1000;
    // d is in microseconds and each division rounds down: 90 seconds is 90000000, so m is 1 and
    // the text "1m ago". At 60 minutes the hours take over, and 25 hours read "1d ago".
    const qint64 m = d / 60000000LL;
    if (m < 60) return QStringLiteral("%1m ago").arg(m);
    const qint64 h = d / 3600000000LL;
    if (h < 24) return QStringLiteral("%1h ago").arg(h);
    const qint64 n = d / 86400000000LL;
    if (n < 7) return QStringLiteral("%1d ago").arg(n);
    // From seven full days on the date is shown, in local time. The fixed US English locale keeps
    // the month names the same whatever the system language.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(then.toLocalTime(), QStringLiteral("MMM dd"));
}

// A failed answer gives 0 with its error text. A good answer with no "count", or one that is not a
// usable number, gives 0 without an error, so ok() stays true.
ProcurementTask::PendingCount ProcurementTask::pendingCountOf(const ApiResponse& response) {
    const AnswerReader answer = AnswerReader::record(response);
    if (!answer.ok()) return {0, answer.errorText()};
    const auto& body = answer.value();
    const auto it = body.find("count");
    if (it == body.end()) return {};
    const auto count = wholeNumber(*it);
    // The upper bound is 2 to the power 31, so the cast to int cannot overflow; 5 stays 5, while
    // -1 and 3000000000 both become 0.
    return {count && *count > 0 && *count < (1LL << 31) ? int(*count) : 0, {}};
}

// done gets failures as well as counts, through pendingCountOf, and must not be empty because it
// is called unchecked. It is moved into the callback so that it outlives this call.
void ProcurementTask::getPendingCount(int64_t businessId, std::function<void(const PendingCount&)> done,
                                      QObject* context) {
    ApiService(context).get(QStringLiteral("tasks/count-pending?business_id=%1").arg(businessId),
                            [done = std::move(done)](const ApiResponse& r) { done(pendingCountOf(r)); });
}

}  // namespace app
