#pragma once
// One invoice: overview with amount paid and balance due, its lines, the
// payments recorded against it, history and attachments; the grey
// "Overdue" badge before its status once the due day has begun and it is
// neither paid nor cancelled; the workflow row, and "Record Payment" while
// it is "sent".

#include "procurement/models/procurement_invoice.h"
#include "procurement/widgets/generic_procurement_detail_view.h"

#include <QDateTime>
#include <QPointer>

namespace app {

class RecordInvoicePaymentDialog;

class ProcurementInvoiceDetailView : public GenericProcurementDetailView {
    Q_OBJECT
public:
    // `now` gives the clock the overdue badge reads.
    explicit ProcurementInvoiceDetailView(int64_t invoiceId, QWidget* parent = nullptr,
                                          std::function<QDateTime()> now = {});

    const ProcurementInvoice* invoice() const;
    // Opens the payment dialog for the invoice shown (only while "sent").
    void recordPayment();
    RecordInvoicePaymentDialog* paymentDialog() const;

    // A payment card's parts: "UGX 250" and "n • Ref: r • 2025-03-01".
    static QString paymentTitle(const nlohmann::ordered_json& payment, const std::optional<QString>& currency);
    static QString paymentSubtitle(const nlohmann::ordered_json& payment);

private:
    QPointer<RecordInvoicePaymentDialog> dialog_;
};

}  // namespace app
