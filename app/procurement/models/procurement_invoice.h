#pragma once
// An invoice billing a sales order, with the payments recorded against it.

#include "procurement/models/document_calls.h"
#include "procurement/models/financial_line_item.h"
#include "procurement/models/procurement_document.h"

#include <QDateTime>

namespace app {

class ProcurementInvoice : public ProcurementDocument,
                           public DocumentTotals,
                           public DocumentAdjustments,
                           public CustomerParty,
                           public DocumentCallsOf<ProcurementInvoice, ProcurementDocType::invoice> {
public:
    std::optional<int64_t> salesOrderId;
    std::optional<int64_t> marketCategoryId;
    std::optional<double> amountPaid;
    std::optional<double> balanceDue;
    std::optional<QString> paymentTerms;
    std::optional<int64_t> paymentMethodId;
    std::optional<QDateTime> dueDate;
    std::optional<QDateTime> invoiceDate;
    std::optional<QString> customerNote;
    std::optional<QList<FinancialLineItem>> items;
    // The payments recorded against it, each as the back end made it.
    std::optional<QList<nlohmann::ordered_json>> payments;

    bool isSent() const { return statusIs("sent"); }
    bool isPaid() const { return statusIs("paid"); }
    bool isCancelled() const { return statusIs("cancelled"); }

    // nullopt (with the reason) when a text key holds another kind or a line
    // cannot be read; numbers and dates never fail.
    static std::optional<ProcurementInvoice> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // The keys a client may set, in the kind's order, each only when set.
    nlohmann::ordered_json toJson() const;

    // "due_date" lies before `now` (a due day counts from its first moment)
    // and the invoice is neither paid nor cancelled.
    bool isOverdue(const QDateTime& now) const;
    bool isOverdue() const { return isOverdue(QDateTime::currentDateTime()); }
    // A payment entry's amount: "amount", else "paid_amount", else 0.
    static double paymentAmount(const nlohmann::ordered_json& payment);

    // POST invoices/<id>/record-payment; `idempotencyKey` is the one key of
    // this confirmed payment, kept by the caller across its resends.
    static void recordPayment(int64_t id, double amount, const std::optional<QString>& notes,
                              const std::optional<QString>& paymentReference, const QString& idempotencyKey, Done done,
                              QObject* context = nullptr) {
        DocumentCalls::recordPayment(id, amount, notes, paymentReference, idempotencyKey, std::move(done), context);
    }
};

}  // namespace app
